// Field texts of the signal, action and logic tables: logical actions,
// special actions, sequences, signal aspects, signals and counter functions.
#include <set>

#include "u_prcfil.h"
#include "u_varfillees_intern.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"

namespace u_varfillees::intern {

namespace {

// Linear search over a short literal list of kind numbers. An empty list gives false. The callers
// below use it for loose numbers and Tussen for runs of them.
bool InSoorten(int Soort, std::initializer_list<int> Soorten) {
  for (int s : Soorten)
    if (s == Soort) return true;
  return false;
}

// Both ends count: Tussen(s, 17, 22) accepts 17 and 22 and refuses 23. When Van is greater than
// Tot nothing matches.
bool Tussen(int Soort, int Van, int Tot) { return Soort >= Van && Soort <= Tot; }

// The position in this table is the stored number of the signalling system. LeesSebe tests those
// numbers directly (0 for the first entry up to 5 for the sixth) and LeesSein indexes the same
// table, so a new system can only go at the end. The escape \xEB is one ANSI byte and stands last
// in its literal, so no following letter can be read as part of it.
const char* const kStelsels[] = {"Nederland",   "Duitsland", "Frankrijk",
                                  "Belgi\xEB",   "Zwitserland", "\"Nederlands armseinstelsel\"",
                                  "Verkeerslichten"};

// An aspect reference: "n.v.t." for -1, "Onbekend!" when missing.
std::string SeinStandVan(int32_t Id) {
  // Tested before the lookup, so that a reference left open on purpose reads differently from an
  // id whose record is no longer found.
  if (Id == -1) return "n.v.t.";
  const u_varfil::TFileSeBe* s = u_varfil::ZoekRecord(Id, u_varfil::LijstSebe);
  return s ? u_prcfil::GeefSeinStandNaam(s) : "Onbekend!";
}

}  // namespace

// ---- Logical actions ----

void LeesAclo(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  // The first member of each pair is the key that the chain of comparisons below tests, the second
  // the heading shown for it. A new field needs both an entry here and a branch below. A key
  // without a branch leaves w as the caller passed it.
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"basisoms", "Basis omschrijving"}, {"actie", "Wanneer waar"},
      {"groep", "Tonen in groep"}, {"startwaarde", "Startwaarde"}, {"inverteer", "Inverteer uitkomst"},
      {"locomotief", "Locomotief"}, {"treintype", "Treintype"}, {"blok", "Blok"},
      {"blokvannaar", "Blok van/naar"}, {"telf", "Telfunctie"}, {"telf2", "2 de telfunctie"},
      {"soortcorr", "Correctie 2de"}, {"telfcorr", "Correctie"}, {"telf3", "Telfunctie correctie"},
      {"tabl", "Extern tableau"}, {"bztpunt", "Bezetmeldpunt"}, {"andor", "And/Or poort"},
  };
  // A null record asks for the heading of field k instead of its value. This has to come before
  // the cast and dereference below; the other readers in this file start the same way.
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileAclo*>(Record);
  // The kind of action decides which of the fields apply. A field that does not belong to the kind
  // reads "-", even if the record still holds a value for it.
  const int s = r.actie;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "basisoms") {
    w = r.basisoms;
  } else if (k == "actie") {
    w = s < static_cast<int>(u_varrdn::LogischeActieTeksten.size()) ? u_varrdn::LogischeActieTeksten[s] : "-";
  } else if (k == "groep") {
    // Any negative group means no group; group 0 is a real one and is shown as a number.
    w = r.groep < 0 ? std::string("Geen") : Getal(r.groep);
  } else if (k == "startwaarde") {
    static const char* const t[] = {"-", "Opgeslagen (vorige) waarde", "Waar (laden database)",
                                    "Waar (start communicatie)", "Niet waar (laden database)",
                                    "Niet waar (start communicatie)"};
    w = Uit(t, r.startwaarde);
  } else if (k == "inverteer") {
    w = JaNee(r.inverteer);
  } else if (k == "locomotief") {
    // Kinds 1 to 9 and the five loose numbers refer to locomotives. For these an empty list leaves
    // w untouched, except for 33 and 34, which write "-" themselves.
    if (!(Tussen(s, 1, 9) || InSoorten(s, {16, 33, 34, 42, 43}))) {
      w = "-";
    } else if (!r.locomotief.empty()) {
      w = Namen(r.locomotief, u_varfil::LijstLoko, std::string("Onbekend!"));
    } else if (s == 33 || s == 34) {
      w = "-";
    }
  } else if (k == "treintype") {
    // Kinds 10, 29, 30, 40 and 41 refer to train types. As with the locomotives, an empty list for
    // such a kind leaves w as it came in.
    if (!InSoorten(s, {10, 29, 30, 40, 41}))
      w = "-";
    else if (!r.treintype.empty())
      w = Namen(r.treintype, u_varfil::LijstType, std::string("Onbekend!"));
  } else if (k == "blok") {
    // These kinds work on a list of blocks. They do not overlap with the kinds of "blokvannaar"
    // below (5, 10, 14, 16, 23), so a record shows either blocks or a from/to pair. Keep the two
    // sets apart when adding a kind.
    const bool past = InSoorten(s, {3, 4, 7, 11, 12, 13, 15}) || Tussen(s, 17, 22) || Tussen(s, 24, 41);
    w = past ? BlokNrs(r.blok) : "-";
  } else if (k == "blokvannaar") {
    w = InSoorten(s, {5, 10, 14, 16, 23}) ? BlokNr(r.blokvan) + " -> " + BlokNr(r.bloknaar) : "-";
  } else if (k == "telf") {
    // Kinds 38 to 41 name a counter beside their blocks; kind 59 uses this as the first of the two
    // counters it names.
    w = Tussen(s, 38, 41) || s == 59 ? NaamVan(r.telf, u_varfil::LijstTelf, "Onbekend!") : "-";
  } else if (k == "telf2") {
    w = s == 59 ? NaamVan(r.telf2, u_varfil::LijstTelf, "Onbekend!") : "-";
  } else if (k == "soortcorr") {
    static const char* const t[] = {"Handmatig", "Positief", "Negatief"};
    // The correction applies to kind 59 only, and its sort selects which of the next two fields is
    // filled: 0 shows the fixed number in telfcorr, 1 and 2 show the counter in telf3. The other
    // one reads "-".
    w = s == 59 ? Uit(t, r.soortcorr) : "-";
  } else if (k == "telfcorr") {
    w = s == 59 && r.soortcorr == 0 ? Getal(r.telfcorr) : "-";
  } else if (k == "telf3") {
    w = s == 59 && (r.soortcorr == 1 || r.soortcorr == 2) ? NaamVan(r.telf3, u_varfil::LijstTelf, "Onbekend!")
                                                         : "-";
  } else if (k == "tabl") {
    w = s == 58 ? NaamVan(r.tabl, u_varfil::LijstTabl, "Onbekend!") : "-";
  } else if (k == "bztpunt") {
    if (s != 50) {
      w = "-";
    } else if (!r.bztpunt.empty()) {
      std::vector<std::string> punten;
      // The record keeps the detectors as numbers separated by commas; each is turned into its
      // display text before they are joined again.
      for (const std::string& p : Splits(r.bztpunt, ',')) punten.push_back(Bezet(NaarGetal(p)));
      w = Samen(punten, ", ");
    }
  } else if (k == "andor") {
    if (s != 48 && s != 49) {
      w = "-";
    } else {
      const std::vector<std::string> d = Splits(r.andor, ',');
      std::vector<std::string> regels;
      // The list holds pairs of an action id and a flag, hence the step of two. For example
      // "12,I,15" gives a line for action 12 marked as inverted and a line for action 15 without
      // the mark. The condition also admits a last id that has no flag after it.
      for (size_t i = 0; i + 1 <= d.size(); i += 2) {
        if (d[i].empty()) continue;
        std::string regel = NaamVan(NaarGetal(d[i]), u_varfil::LijstAclo, "Onbekend!");
        // The size is checked first, because the last id may stand without a flag and d[i + 1]
        // would then lie past the end.
        if (i + 1 < d.size() && d[i + 1] == "I") regel += " (geinverteerd!)";
        regels.push_back(regel);
      }
      w = Regels(regels);
    }
  }
}

// ---- Special actions ----

namespace {

// Unpacks the level crossing settings from one string with '|' between its parts: parts 0 to 3 are
// the series of detectors, part 4 is the delay and parts 5 to 7 are single-character options. An
// empty string gives an empty text, without the delay line.
std::string OverwegTekst(const std::string& Overweg) {
  if (Overweg.empty()) return {};
  const std::vector<std::string> delen = Splits(Overweg, '|');
  // A string with fewer parts is allowed: a part that is absent reads as empty, so its series is
  // skipped or its option counts as not set.
  auto deel = [&](size_t n) { return n < delen.size() ? delen[n] : std::string(); };
  std::string t;
  for (size_t serie = 0; serie < 4; ++serie) {
    std::vector<std::string> melders, richtingen;
    for (const std::string& item : Splits(deel(serie), ',')) {
      if (item.empty()) continue;
      // An item with '~' is a direction, stored as from~to; without it, it is a detector number.
      // The text turns the order round: "5~7" becomes block 7 "uit" block 5.
      const size_t golf = item.find('~');
      if (golf == std::string::npos)
        melders.push_back(Bezet(NaarGetal(item)));
      else
        richtingen.push_back(BlokNr(item.substr(golf + 1)) + " uit " + BlokNr(item.substr(0, golf)));
    }
    // A series without detectors is left out together with its directions. The number in the text
    // comes from the position, so if only the second part has detectors the line still says
    // "Serie: 2".
    if (melders.empty()) continue;
    if (!t.empty()) t += '\n';
    t += "Serie: " + std::to_string(serie + 1) + ": " + Samen(melders, ", ");
    if (!richtingen.empty()) t += ", richting(en): " + Samen(richtingen, ", ");
  }
  t += "\nVertraging: " + deel(4) + " sec";
  if (deel(5) == "h") t += "\nHiaat tussen bezetmelders is toegestaan (behalve eerste twee)";
  if (deel(6) == "f") t += "\nEerste bezetmelder doet niet mee bij controle \"gesloten\"";
  if (deel(7) == "2") t += "\nSluit overweg: alleen controle eerste twee bezetmeldpunten";
  return t;
}

}  // namespace

// The condition (actiesoort) and the thing to do (aansturing) are independent numbers. Most
// branches test one or both of them first, so that only the settings that play a part in this
// action are shown.
void LeesActi(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"actiesoort", "Conditie"}, {"bezetmelders", "Bezetmelder(s)"},
      {"logischeacties", "Logische actie(s)"}, {"aantlog", "Aantal logische acties waar"},
      {"tijdstipmodel", "Tijdstip(pen)"}, {"actief", "Actief"}, {"overweg", "Uitgebreide overweg"},
      {"nietnaar", "Niet naar blok"}, {"noodophef", "Opheffen noodstop toestaan"},
      {"sndherhaal", "Actie waar: herhaal geluid"}, {"aansturing", "Wat te doen"},
      {"vertraag", "Vertraging in seconde"}, {"interval", "Interval in seconde"},
      {"tijdensnoodstop", "Opsturen repeterende opdracht"}, {"functype", "Decoder"},
      {"functijd", "Bekrachtingstijd"}, {"adres", "Adres"}, {"acloid", "Logische actie"},
      {"aclozet", "Zet waarde logische actie"}, {"kraanid", "Kraantype"}, {"kraanmacro", "Kraan macro"},
      {"kraanafsluiten", "Kraanvenster afsluiten"}, {"blokid", "Bloknummer"},
      {"sound", "Geluids- of videobestand"}, {"sndkns", "Kans in % "}, {"handid", "Handregelaar"},
      {"lokoid", "Locomotief"}, {"typeid", "Treintype"}, {"dvheid", "Vaste treinroute"}, {"opstid", "Blokgroep"},
      {"keren", "Keer locomotief"}, {"vannaar", "Blokkeer van / naar"}, {"loksnelheid", "Snelheid"},
      {"lokrichting", "Rijrichting"}, {"loklicht", "Licht"}, {"lokfunc", "Functies"},
      {"stoplocopstel", "Stop loc: uitvoeren in opstel blok"}, {"stoplokos", "Stop loc: locomotieven"},
      {"stoptypes", "Stop loc: treintypes"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileActi*>(Record);
  const int c = r.actiesoort;  // condition
  const int a = r.aansturing;  // what to do
  // The kinds that address a decoder. Decoder type, switching time and address all depend on this
  // one flag, so they appear and disappear together.
  const bool decoder = InSoorten(a, {0, 1, 3, 4});
  // The kinds that play a file, the editor's as well (10-14, 18-21, 34-37, 40).
  const bool geluid = (Tussen(a, 2, 4) || InSoorten(a, {8, 9, 31, 32, 33, 38, 39, 40}) || Tussen(a, 24, 27) ||
                       Tussen(a, 10, 14) || Tussen(a, 18, 21) || Tussen(a, 34, 37)) &&
                      !r.sound.empty();
  // A crane id of -1 means no crane is chosen. Crane 0 is a valid choice, since the id is an index
  // into the list of types.
  const bool kraan = r.kraanid != -1;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "actiesoort") {
    static const char* const t[] = {"1 of meer bezetmelders bezet/logische actie waar",
                                    "1 of meer bezetmelders vrij/logische actie niet waar",
                                    "Alle bezetmelders bezet/logische actie waar",
                                    "Alle bezetmelders vrij/logische actie niet waar",
                                    "Tijd obv. model- of PC-klok",
                                    "Repeterende wisselopdracht",
                                    "Een aantal logische acties waar"};
    w = Uit(t, c, "Onbekend");
  } else if (k == "bezetmelders" || k == "logischeacties") {
    // One stored list serves both fields. Items that start with 'L' are logical actions, the
    // others detectors: "12,L5,14" gives detectors 12 and 14 and logical action 5.
    std::vector<std::string> melders, namen;
    for (const std::string& item : Splits(r.bezetmelders, ',')) {
      // An empty item has to be skipped here, otherwise it would fall through to the detector
      // branch and add a detector that was never entered.
      if (item.empty()) continue;
      if (item[0] == 'L') {
        const auto* l = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(item.substr(1))), u_varfil::LijstAclo);
        // A logical action that cannot be found is dropped from the list; no "Onbekend!" is
        // written for it here.
        if (l) namen.push_back(l->omschrijving);
      } else {
        melders.push_back(Bezet(NaarGetal(item)));
      }
    }
    w = k == "bezetmelders" ? Samen(melders, ", ") : Regels(namen);
  } else if (k == "aantlog") {
    // Only condition 6 (a number of logical actions true) uses a count. For the other conditions
    // the field stays empty instead of showing "-".
    w = c == 6 ? Getal(r.aantlog) : std::string();
  } else if (k == "tijdstipmodel") {
    w = Samen(Splits(r.tijdstipmodel, ','), ", ");
  } else if (k == "actief") {
    w = JaNee(r.actief);
  } else if (k == "overweg") {
    w = OverwegTekst(r.overweg);
  } else if (k == "nietnaar") {
    // Three outcomes: "-" when the action is not kind 15, "N.v.t." when it is but no block is
    // excluded, else the excluded blocks.
    w = a != 15 ? "-" : r.nietnaar.empty() ? "N.v.t." : BlokNrs(r.nietnaar);
  } else if (k == "noodophef") {
    w = a == 8 ? JaNee(r.noodophef) : "-";
  } else if (k == "sndherhaal") {
    // Repeating the sound needs condition 0 and kind 3, 4 or 13. Kind 13 counts only if the
    // logical action follows the condition or its reverse (aclozet 0 or 1), not if it is set to a
    // fixed value.
    w = c == 0 && (a == 3 || a == 4 || (a == 13 && (r.aclozet == 0 || r.aclozet == 1))) ? JaNee(r.sndherhaal)
                                                                                        : "-";
  } else if (k == "aansturing") {
    // The range check keeps the index inside the table of names. When a kind is added there, the
    // 41 here has to go up with it, or the new kind reads "-".
    w = a >= 0 && a <= 41 ? std::string(u_varrdn::TActiObject::SoortNamen[static_cast<size_t>(a)]) : "-";
  } else if (k == "vertraag") {
    // Kind 17 has no delay to show; its time is in the interval field below.
    w = a == 17 ? "-" : Seconden(r.vertraag);
  } else if (k == "interval") {
    // The interval belongs to the repeating condition (5) or to kinds 17 and 22, whatever their
    // condition is.
    w = c == 5 || a == 17 || a == 22 ? Seconden(r.interval) : "-";
  } else if (k == "tijdensnoodstop") {
    static const char* const t[] = {"Altijd opsturen", "Niet tijdens noodstop", "Alleen tijdens noodstop"};
    w = c == 5 ? Uit(t, r.tijdensnoodstop, "??") : "-";
  } else if (k == "functype") {
    // A kind outside the decoder table (-1 or a later number) reads "-".
    w = decoder && r.functype >= 0 && r.functype < 16 ? u_varia::DecoderSoorten[r.functype].Naam : "-";
  } else if (k == "functijd") {
    // A stored time of 0 means that the default is used, so it is not shown as zero seconds.
    w = !decoder ? "-" : r.functijd == 0 ? "default" : Seconden(r.functijd);
  } else if (k == "adres") {
    w = decoder ? Getal(r.adres) : "-";
  } else if (k == "acloid") {
    w = NaamVan(r.acloid, u_varfil::LijstAclo, "-");
  } else if (k == "aclozet") {
    static const char* const t[] = {"Conditie", "Andersom", "Waar", "Niet waar"};
    // How to set the action has a meaning only when an action is chosen, so acloid is tested and
    // not aclozet, whose 0 is a valid choice ("Conditie").
    w = r.acloid > 0 ? Uit(t, r.aclozet) : "-";
  } else if (k == "kraanid") {
    std::vector<std::string> types;
    u_varfil::GeefKraanTypes(&types);
    // The id is checked against the list as it is now: an id beyond its end, or below zero, reads
    // "-" instead of indexing outside the vector.
    w = kraan && r.kraanid >= 0 && r.kraanid < static_cast<int>(types.size()) ? types[r.kraanid] : "-";
  } else if (k == "kraanmacro") {
    w = kraan ? r.kraanmacro : "-";
  } else if (k == "kraanafsluiten") {
    w = kraan ? JaNee(r.kraanafsluiten) : "-";
  } else if (k == "blokid") {
    // Kinds 5 and 15 always show their block. For the other kinds in this list the block is
    // optional, and a number of 0 or less means that none was chosen.
    const bool blok = a == 5 || a == 15 ||
                      (r.blokid > 0 && (InSoorten(a, {6, 7, 22, 38, 39, 40}) || Tussen(a, 24, 27) || Tussen(a, 31, 34)));
    w = blok ? BlokNr(r.blokid) : "-";
  } else if (k == "sound") {
    w = geluid ? r.sound : "-";
  } else if (k == "sndkns") {
    // The chance follows the same flag as the file name. Since that flag also requires a file
    // name, a record without one shows "-" here too, whatever chance it holds.
    w = geluid ? Getal(r.sndkns) : "-";
  } else if (k == "handid") {
    w = a == 6 || a == 7 ? NaamVan(r.handid, u_varfil::LijstHand, "Onbekend!") : "-";
  } else if (k == "lokoid") {
    // The locomotive is optional for these kinds, so 0 or less reads "-" and "Onbekend!" is left
    // for an id that is filled in but cannot be found.
    w = (InSoorten(a, {6, 7, 34, 40}) || Tussen(a, 22, 27)) && r.lokoid > 0
            ? NaamVan(r.lokoid, u_varfil::LijstLoko, "Onbekend!")
            : "-";
  } else if (k == "typeid") {
    w = InSoorten(a, {6, 7, 22}) && r.TypeID > 0 ? NaamVan(r.TypeID, u_varfil::LijstType, "Onbekend!") : "-";
  } else if (k == "dvheid") {
    w = a == 22 && r.dvheid > 0 ? NaamVan(r.dvheid, u_varfil::LijstDvhe, "Onbekend!") : "-";
  } else if (k == "opstid") {
    // Kind 22 can be narrowed down by locomotive, train type, fixed route, block group and block.
    // Each has its own field and is shown only if its id is above 0.
    w = a == 22 && r.opstid > 0 ? NaamVan(r.opstid, u_varfil::LijstOpst, "Onbekend!") : "-";
  } else if (k == "keren") {
    w = a == 15 ? JaNee(r.keren) : "-";
  } else if (k == "vannaar") {
    w = a == 16 ? VanNaar(r.vannaar, " -> ") : "-";
  } else if (k == "loksnelheid") {
    // A negative speed means that the speed is not set by this action; 0 is a real speed and is
    // printed.
    w = a != 23 ? "-" : r.loksnelheid < 0 ? "N.v.t." : Getal(r.loksnelheid);
  } else if (k == "lokrichting") {
    // The direction is stored as a letter. Anything other than V or A, an empty text included,
    // reads "-", just as for another kind of action.
    w = a == 23 && r.lokrichting == "V" ? "Vooruit" : a == 23 && r.lokrichting == "A" ? "Achteruit" : "-";
  } else if (k == "loklicht") {
    w = a == 23 && r.loklicht == "A" ? "Aan" : a == 23 && r.loklicht == "U" ? "Uit" : "-";
  } else if (k == "lokfunc") {
    if (a != 23) {
      w = "-";
    } else {
      std::vector<std::string> f;
      // The position in the string is the function number, counted from 1. A space means the
      // function is not mentioned, J switches it on and any other character off: "J N" gives "1
      // aan, 3 uit".
      for (size_t i = 0; i < r.lokfunc.size(); ++i)
        if (r.lokfunc[i] != ' ') f.push_back(std::to_string(i + 1) + (r.lokfunc[i] == 'J' ? " aan" : " uit"));
      w = Samen(f, ", ");
    }
  } else if (k == "stoplocopstel") {
    // Kinds 28 to 30 are the ones that stop locomotives; this field and the two lists after it are
    // shown for them alone.
    w = Tussen(a, 28, 30) ? JaNee(r.stoplocopstel) : "-";
  } else if (k == "stoplokos") {
    w = Tussen(a, 28, 30) ? Namen(r.stoplokos, u_varfil::LijstLoko) : "-";
  } else if (k == "stoptypes") {
    w = Tussen(a, 28, 30) ? Namen(r.stoptypes, u_varfil::LijstType) : "-";
  }
}

// ---- Sequences ----

void LeesLseq(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"acloid_in1", "Inschakelen"}, {"aclo_waar1", "Waar"},
      {"acloid_in2", "of bij"}, {"aclo_waar2", "Waar"}, {"herhalend", "Herhalend"},
      {"acloid_af", "Afbreken"}, {"sequens", "Regels sequens"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileLseq*>(Record);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "acloid_in1") {
    // The second switch-on action and the break-off action are read in the same way, so an action
    // that is not chosen shows "-".
    w = NaamVan(r.acloid_in1, u_varfil::LijstAclo, "-");
  } else if (k == "aclo_waar1") {
    w = JaNee(r.aclo_waar1);
  } else if (k == "acloid_in2") {
    w = NaamVan(r.acloid_in2, u_varfil::LijstAclo, "-");
  } else if (k == "aclo_waar2") {
    w = JaNee(r.aclo_waar2);
  } else if (k == "herhalend") {
    w = JaNee(r.herhalend);
  } else if (k == "acloid_af") {
    w = NaamVan(r.acloid_af, u_varfil::LijstAclo, "-");
  } else if (k == "sequens") {
    std::vector<std::string> regels;
    // The steps are separated by '|' and the parts of a step by the escape character, which leaves
    // commas and other plain characters free for use inside a part.
    for (const std::string& stap : Splits(r.sequens, '|')) {
      if (stap.empty()) continue;
      const std::vector<std::string> d = Splits(stap, '\x1B');
      // A part that is missing from a step reads as empty, so a short step does not index past the
      // end of d.
      auto deel = [&](size_t n) { return n < d.size() ? d[n] : std::string(); };
      // Stored order is action id, text, time; shown order is time, text, action name. The time is
      // stored in thousandths, so 1500 is shown as 1.5 units before the text between brackets.
      regels.push_back(Vast(static_cast<double>(NaarGetal(deel(2))) * 0.001, 1, 3) + " (" + deel(1) + "): " +
                       NaamVan(NaarGetal(deel(0)), u_varfil::LijstAclo, "-"));
    }
    w = Regels(regels);
  }
}

// ---- Signal aspects ----

void LeesSebe(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"oms", "Omschrijving"}, {"verklaring", "Verklaring"}, {"typestelsel", "Type stelsel"},
      {"betekenis", "Betekenis"}, {"defpict", "Default plaatje"},
      {"nietbeveiligd", "Nederlands: inrijden niet beveiligd gebied"},
      {"nedvertakking", "Nederlands: Stand richtingaanwijzer"}, {"duitssh1", "Duits: Rangeerstand Sh1"},
      {"duitshp", "Duits: Hoofdsein"}, {"duitsvr", "Duits: Voorsein"},
      {"frnietbeveiligd", "Frans: inrijden niet beveiligd gebied"},
      {"frextrageel", "Frans: toon extra geel op voorafgaand sein"},
      {"belgsebeid", "Belgisch: bij snelheidsbeperking"}, {"belgsebeidkeper", "Belgisch: met keper toon"},
      {"belgsebeidkopsp", "Belgisch: naar kopspoor toon"},
      {"belgnietbeveiligd", "Belgisch: inrijden niet beveiligd gebied"},
      {"chfahrbegriff6", "Zwitsers: fahrbegriff 6 (40km en na volgend sein stoppen)"},
      {"chdwergje", "Zwitsers: stand van een dwergsein (behalve stoppen)"},
      {"nedarmbeperkt", "Volgend sein beperkt"}, {"nedarmmax", "Volgend sein veilig"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileSeBe*>(Record);
  const int st = r.typestelsel;
  // For the yes/no fields that belong to one system: the answer if the aspect is of that system,
  // else "-". This prevents a "no" from appearing for a setting that does not exist there.
  auto alleen = [&](int Stelsel, bool Ja) { return st == Stelsel ? JaNee(Ja) : std::string("-"); };
  if (k == "oms") {
    // The description is composed from the whole record by the same function that names an aspect
    // elsewhere in this file, so references and the aspect itself read alike.
    w = u_prcfil::GeefSeinStandNaam(&r);
  } else if (k == "verklaring") {
    w = r.verklaring;
  } else if (k == "typestelsel") {
    w = Uit(kStelsels, st, "Onbekend!");
  } else if (k == "betekenis") {
    static const char* const t[] = {"Stoppen", "Beperkte snelheid", "Maximum snelheid", "Wisselstraat",
                                    "Bijzonder"};
    w = Uit(t, r.betekenis, "Onbekend");
  } else if (k == "defpict") {
    w = r.defpict;
  } else if (k == "nietbeveiligd") {
    w = alleen(0, r.nietbeveiligd);
  } else if (k == "nedvertakking") {
    w = alleen(0, r.nedvertakking);
  } else if (k == "duitssh1") {
    w = alleen(1, r.duitssh1);
  } else if (k == "duitshp") {
    static const char* const t[] = {"Hp0", "Hp1", "Hp2"};
    // A German aspect with Sh1 set has no main or distant signal position, so Hp and Vr are both
    // shown only when Sh1 is off.
    w = st == 1 && !r.duitssh1 ? Uit(t, r.duitshp, "n.v.t") : "-";
  } else if (k == "duitsvr") {
    static const char* const t[] = {"Vr0", "Vr1", "Vr2"};
    w = st == 1 && !r.duitssh1 ? Uit(t, r.duitsvr, "n.v.t.") : "-";
  } else if (k == "frnietbeveiligd") {
    w = alleen(2, r.frnietbeveiligd);
  } else if (k == "frextrageel") {
    w = alleen(2, r.frextrageel);
  } else if (k == "belgsebeid") {
    // The three Belgian references point to other aspects in the same table; -1 there means that
    // no replacement aspect is set.
    w = st == 3 ? SeinStandVan(r.belgsebeid) : "-";
  } else if (k == "belgsebeidkeper") {
    w = st == 3 ? SeinStandVan(r.belgsebeidkeper) : "-";
  } else if (k == "belgsebeidkopsp") {
    w = st == 3 ? SeinStandVan(r.belgsebeidkopsp) : "-";
  } else if (k == "belgnietbeveiligd") {
    w = alleen(3, r.belgnietbeveiligd);
  } else if (k == "chfahrbegriff6") {
    w = alleen(4, r.chfahrbegriff6);
  } else if (k == "chdwergje") {
    w = alleen(4, r.chdwergje);
  } else if (k == "nedarmbeperkt") {
    // Systems 5 (the Dutch semaphores) also refers to other aspects, one for a next signal at
    // restricted speed and one for a next signal at clear.
    w = st == 5 ? SeinStandVan(r.nedarmbeperkt) : "-";
  } else if (k == "nedarmmax") {
    w = st == 5 ? SeinStandVan(r.nedarmmax) : "-";
  }
}

// ---- Signals ----

void LeesSein(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"oms", "Omschrijving"}, {"aansturing", "Aansturing"}, {"seinstelsel", "Seinstelsel"},
      {"islosvoor", "Los voorsein"}, {"isvertakking", "Richtingaanwijzer"}, {"baanont", "Waarde"},
      {"seinbeeld", "Seinstand"}, {"vorig", "Seinbeeld voorafgaand sein"},
      {"snelheidbeperkt", "Wisselstraatsnelheid vanaf"}, {"vrijebaan", "In vrij baanvaak"},
      {"netwerkid", "Netwerk identificatie"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileSein*>(Record);
  if (k == "oms") {
    w = r.oms;
  } else if (k == "aansturing") {
    static const char* const t[] = {"HCCM", "1 adres", "2 adressen", "3 adressen", "4 adressen", "5 adressen"};
    w = Uit(t, r.aansturing);
  } else if (k == "seinstelsel") {
    w = Uit(kStelsels, r.seinstelsel);
  } else if (k == "islosvoor") {
    w = JaNee(r.islosvoor);
  } else if (k == "isvertakking") {
    w = JaNee(r.isvertakking);
  } else if (k == "netwerkid") {
    w = Getal(r.netwerkid);
  } else if (k == "baanont" || k == "seinbeeld" || k == "vorig" || k == "snelheidbeperkt" || k == "vrijebaan") {
    // These five fields are columns of one table, with seinbeeld, vorig, snelheidbeperkt and
    // vrijebaan running parallel by index. Each call builds one column.
    std::vector<std::string> regels;
    for (size_t i = 0; i < r.seinbeeld.size(); ++i) {
      // An unused slot is skipped for every column by the same test. That keeps line n of one
      // column beside line n of the others; a test that differed per column would shift them.
      if (r.seinbeeld[i] <= 0) continue;
      if (k == "baanont") {
        // The star compares with the slot index, not with the line number. With seinbeeld {4, 0,
        // 9} and baanont 2 the column has two lines, and the star is on the second.
        regels.push_back(i == r.baanont ? "*" : " ");
      } else if (k == "seinbeeld") {
        const auto* s = u_varfil::ZoekRecord(r.seinbeeld[i], u_varfil::LijstSebe);
        regels.push_back(s ? u_prcfil::GeefSeinStandNaam(s) : "Onbekend!");
      } else if (k == "vorig") {
        const auto* s = u_varfil::ZoekRecord(r.vorig[i], u_varfil::LijstSebe);
        // A preceding aspect is optional, so one that is not found reads "-", while the aspect of
        // the slot itself reads "Onbekend!".
        regels.push_back(s ? u_prcfil::GeefSeinStandNaam(s) : "-");
      } else if (k == "snelheidbeperkt") {
        regels.push_back(Getal(r.snelheidbeperkt[i]));
      } else {
        regels.push_back(r.vrijebaan[i] ? "Niet geldig" : "-");
      }
    }
    w = Regels(regels);
  }
}

// ---- Counter functions ----

void LeesTelf(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  // The \xE9 escapes are ANSI bytes. A hex escape runs on as long as hex digits follow; the "n"
  // after the last one is not a hex digit, so it ends there.
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"groep", "Groep"}, {"minwaarde", "Minimum waarde"},
      {"mincycl", "Kleiner -> maximum waarde"}, {"maxwaarde", "Maximum waarde"},
      {"maxcycl", "Groter -> minimum waarde"}, {"startwaarde", "Start waarde"},
      {"saveuitkomst", "Opslaan uitkomst"}, {"acloidreset", "Reset uitkomst"}, {"acloidplus", "Verhogen"},
      {"acloidmin", "Verlagen"}, {"acloidtogplus", "Telling plus \xE9\xE9n"},
      {"acloidtogmin", "Telling min \xE9\xE9n"}, {"optie", "Rekenen: Bereken"},
      {"telfid", "Rekenen: telfunctie"}, {"waarde", "Rekenen: waarde"}, {"resultwanneer", "Wanneer waar"},
      {"resultacloid", "Aansturen van"}, {"waardebep", "Waarde bepaling"}, {"waardebepcor", "Correctie waarde"},
      {"waardebewerk", "Bewerk resultaat"}, {"tellengte", "Tel obv treinlengte"},
      {"bloksel", "Manier selecteren blokken"}, {"blokken", "Blokken die meedoen"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileTelf*>(Record);
  // Sources 7 to 15 count blocks with a train in them. Only for these are the way of selecting
  // blocks and the list of blocks shown; sources 17 and 18 fall outside the range.
  const bool blokBron = r.waardebep >= 7 && r.waardebep <= 15;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "groep") {
    w = r.groep < 0 ? std::string("Geen") : Getal(r.groep);
  } else if (k == "minwaarde") {
    w = Getal(r.minwaarde);
  } else if (k == "mincycl") {
    w = JaNee(r.mincycl);
  } else if (k == "maxwaarde") {
    w = Getal(r.maxwaarde);
  } else if (k == "maxcycl") {
    w = JaNee(r.maxcycl);
  } else if (k == "startwaarde") {
    w = Getal(r.startwaarde);
  } else if (k == "saveuitkomst") {
    w = JaNee(r.saveuitkomst);
  } else if (k == "acloidreset") {
    w = NaamVan(r.acloidreset, u_varfil::LijstAclo, "-");
  } else if (k == "acloidplus") {
    // Increase and decrease can each have several actions, so these fields hold a list of ids,
    // whereas the reset above holds a single id.
    w = Namen(r.acloidplus, u_varfil::LijstAclo);
  } else if (k == "acloidmin") {
    w = Namen(r.acloidmin, u_varfil::LijstAclo);
  } else if (k == "acloidtogplus") {
    w = Namen(r.acloidtogplus, u_varfil::LijstAclo);
  } else if (k == "acloidtogmin") {
    w = Namen(r.acloidtogmin, u_varfil::LijstAclo);
  } else if (k == "optie" || k == "telfid" || k == "waarde") {
    std::vector<std::string> regels;
    for (size_t i = 0; i < r.optie.size(); ++i) {
      // Operator 0 marks an unused row. The three calculation columns skip by this same test, so
      // that operator, counter and value stay on the same line.
      if (r.optie[i] == 0) continue;
      if (k == "optie") {
        // The empty first entry is never shown, because rows with 0 are skipped above; it is there
        // to let 1 to 4 land on the right sign.
        static const char* const t[] = {"", "+", "-", "*", "/"};
        regels.push_back(Uit(t, r.optie[i], ""));
      } else if (k == "telfid") {
        // A row works with a counter or a number, and 0 means not filled in. A row with operator
        // 1, counter 0 and value 5 reads "+", "-" and "5" in the three columns.
        regels.push_back(r.telfid[i] == 0 ? std::string("-")
                                          : NaamVan(r.telfid[i], u_varfil::LijstTelf, "!!! Onbekend !!!"));
      } else {
        regels.push_back(r.waarde[i] == 0 ? std::string("-") : Getal(r.waarde[i]));
      }
    }
    w = regels.empty() ? std::string("-") : Regels(regels);
  } else if (k == "resultwanneer" || k == "resultacloid") {
    std::vector<std::string> regels;
    for (size_t i = 0; i < r.resultacloid.size(); ++i) {
      if (r.resultacloid[i] <= 0) continue;
      const auto* l = u_varfil::ZoekRecord(r.resultacloid[i], u_varfil::LijstAclo);
      // The action is looked up for both columns, although only one of them shows its name.
      // Dropping a missing action from one column alone would put the conditions beside the wrong
      // actions.
      if (!l) continue;
      // The condition is the stored comparison text followed by its number, for example "> 5".
      regels.push_back(k == "resultacloid" ? l->omschrijving
                                           : r.resultwanneer[i] + " " + Getal(r.resultwaarde[i]));
    }
    w = Regels(regels);
  } else if (k == "waardebep") {
    static const char* const t[] = {"N.v.t.",
                                    "Actieve locomotieven",
                                    "Automatisch rijdende locomotieven",
                                    "Handmatige locomotieven",
                                    "Getrokken treinen",
                                    "Treinstellen/trekduw treinen",
                                    "Waarde vanuit tabblad telling",
                                    "Blokken met trein",
                                    "Blokken met rijdende trein",
                                    "Blokken met stilstaande trein",
                                    "Blokken met trein (automatisch)",
                                    "Blokken met rijdende trein (automatisch)",
                                    "Blokken met stilstaande trein (automatisch)",
                                    "Blokken met trein (excl. stop loc)",
                                    "Blokken met rijdende trein (excl. stop loc)",
                                    "Blokken met stilstaande trein (excl. stop loc)",
                                    "Rekenen met telfuncties",
                                    "Blokken die niet vrij zijn",
                                    "Blokken die wel vrij zijn"};
    w = Uit(t, r.waardebep, "???");
  } else if (k == "waardebepcor") {
    // Source 0 is "N.v.t.", so there is no outcome to correct and the stored correction is not
    // shown.
    w = r.waardebep > 0 ? Getal(r.waardebepcor) : "-";
  } else if (k == "waardebewerk") {
    w = r.waardebewerk.empty() ? std::string("-") : r.waardebewerk;
  } else if (k == "tellengte") {
    // 0 counts all trains, 1 those up to the given length and 2 those from it; both include the
    // length itself. With 120 stored, 1 gives "<= 120 cm". Another number leaves w unchanged.
    if (r.tellengte == 0)
      w = "alle treinen";
    else if (r.tellengte == 1)
      w = "<= " + Getal(r.tellengtecm) + " cm";
    else if (r.tellengte == 2)
      w = ">= " + Getal(r.tellengtecm) + " cm";
  } else if (k == "bloksel") {
    static const char* const t[] = {"Handmatig opgeven", "Alle blokken", "Indicatie \"Opstelspoor\"",
                                    "Geen indicatie \"Opstelspoor\""};
    if (!blokBron)
      w = "-";
    else if (r.bloksel < 4)
      w = t[r.bloksel];
  } else if (k == "blokken") {
    // The list matters only when the blocks are picked by hand (selection 0); the other selections
    // derive the blocks themselves. An empty list leaves w unchanged.
    if (!(blokBron && r.bloksel == 0))
      w = "-";
    else if (!r.blokken.empty())
      w = BlokNrs(r.blokken);
  }
}

}  // namespace u_varfillees::intern
