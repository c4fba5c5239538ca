// Field texts of the block tables and the digital components.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "U_basis.h"
#include "u_prcfil.h"
#include "u_varfillees_intern.h"
#include "u_varia.h"

namespace u_varfillees::intern {

namespace {

// A stored real text as a number; a text that is no number reads 0.
std::string GetalTekst(const std::string& Tekst) {
  // std::from_chars skips no leading blanks and ignores the locale, so the text is trimmed first
  // and only a point counts as the decimal sign.
  const std::string t = Trim(Tekst);
  double d = 0;
  const auto [p, fout] = std::from_chars(t.data(), t.data() + t.size(), d);
  // The number counts only when the whole text was used: "12.5" gives 12.5, while "12.5x" stops at
  // the x and gives 0, although d already holds 12.5 by then. An empty text fails in from_chars
  // and gives 0 too.
  return Reeel(fout == std::errc() && p == t.data() + t.size() ? d : 0.0);
}

// The lines of the four dynamic-speed slots whose logical action exists.
std::string DynamischeSnelheid(const std::array<int32_t, 4>& Acties, const std::array<uint16_t, 4>& Max,
                               bool Namen) {
  // Called once for the names and once for the speeds. Both calls skip the same slots, so the two
  // columns of an export stay level: with actions in slots 0 and 2 only, the lines are the names
  // of those two actions and Max[0], Max[2].
  std::vector<std::string> regels;
  for (size_t i = 0; i < Acties.size(); ++i)
    if (const auto* a = u_varfil::ZoekRecord(Acties[i], u_varfil::LijstAclo))
      regels.push_back(Namen ? a->omschrijving : Getal(Max[i]));
  // With no existing action in the four slots the result is a dash, not an empty text, whichever
  // column was asked for.
  return regels.empty() ? std::string("-") : Regels(regels);
}

// The position in the array is the stored step code, 0 to 2, so the order must not change. The
// block properties and the train type by block type readers share it.
const char* const kDecoderStap[] = {"Minimum snelheid", "Gemiddelde snelheid", "Maximum snelheid"};

// Whether a code is one of a ","-list, letter case ignored (an empty item
// stands for the empty code).
bool InCodes(const std::string& Code, const std::string& Codes) {
  // The sizes are compared first because std::equal is given no end for Code and would read past
  // it. It also keeps "W" from matching "WP": only whole codes count.
  for (const std::string& c : Splits(Codes, ','))
    if (c.size() == Code.size() && std::equal(c.begin(), c.end(), Code.begin(), [](char a, char b) {
          // std::toupper is undefined for negative values, and a plain char above 127 can be
          // negative, hence the casts to unsigned char.
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      return true;
  return false;
}

// Meant for texts where empty means "nothing chosen". The default is spelled without a closing
// dot, while several readers write "N.v.t." themselves; the two are different texts in an export.
std::string OfNvt(const std::string& Tekst, const char* Geen = "N.v.t") { return Tekst.empty() ? Geen : Tekst; }

bool BlokBestaat(int32_t Id) {
  // ZoekBlok is a replaceable service that may be unset, so it is tested before the call. When it
  // is set its answer decides: it must report success and also hand back a block.
  if (u_prcfil::ZoekBlok) {
    int32_t nummer = 0;
    const void* blok = nullptr;
    return u_prcfil::ZoekBlok(Id, nummer, blok) && blok;
  }
  // Without that service a block counts as existing when it has a number to show.
  return !BlokNr(Id).empty();
}

}  // namespace

// ---- Dynamic block length rules ----

void LeesBdyn(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  // The caption table serves the calls without a record. The keys are in lower case and the
  // comparisons further down are exact, so k has to arrive in lower case here and in the other
  // readers. A new field needs a row here as well as a branch below.
  static const TKop koppen[] = {
      {"vannaar", "Van/naar blok"}, {"dynamisch", "Dynamisch"}, {"margecm", "Marge in cm"},
      {"combwachttijd", "Gecombineerde wachttijd"}, {"percdoorrijden", "Percentage doorrijden"},
      {"controle", "Controle resterende lengte"},
  };
  // This test has to stay ahead of the cast: below it the record is used through a reference,
  // which may not come from a null pointer. The other readers are built the same way.
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  // The cast is unchecked, since a void pointer carries no type. The caller must pair each table
  // code with a record of exactly that table; here TFileBdyn.
  const auto& r = *static_cast<const u_varfil::TFileBdyn*>(Record);
  const bool d = r.dynamisch;
  if (k == "vannaar") {
    // Both blocks must exist, otherwise w stays as it came in and the field counts as having no
    // text; half a pair such as "12->" is never shown.
    if (BlokBestaat(r.BlokIdVan) && BlokBestaat(r.BlokIdNaar)) w = BlokNr(r.BlokIdVan) + "->" + BlokNr(r.BlokIdNaar);
  } else if (k == "dynamisch") {
    w = JaNee(d);
  } else if (k == "margecm") {
    // The remaining settings only mean something while the dynamic length is on. When it is off
    // the stored value is still in the record but a dash is shown for it.
    w = d ? Getal(r.margecm) : "-";
  } else if (k == "combwachttijd") {
    w = d ? JaNee(r.combwachttijd) : "-";
  } else if (k == "percdoorrijden") {
    w = d ? Getal(r.percdoorrijden) + "%" : "-";
  } else if (k == "controle") {
    w = d ? JaNee(r.controle) : "-";
  }
}

// ---- Block exit order and chance ----

void LeesBlar(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"toonoms", "Blok + Omschrijving"}, {"oms", "Omschrijving"}, {"bloknr", "Bloknummer"},
      {"uitblok", "Uit blok"}, {"naarblok", "Naar blok"}, {"volgkans", "Volgorde/Kans"}, {"waarde", "Waarde"},
      {"types", "Geldig bij treintype"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  // The texts toonoms and oms are taken from the record as they stand; the four line columns are
  // taken apart from the single text in regels.
  const auto& r = *static_cast<const u_varfil::TFileBlar*>(Record);
  if (k == "toonoms") {
    w = r.toonoms;
  } else if (k == "oms") {
    w = r.oms;
  } else if (k == "bloknr") {
    w = Getal(r.bloknr);
  } else if (k == "types") {
    w = Namen(r.types, u_varfil::LijstType);
  } else if (k == "uitblok" || k == "naarblok" || k == "volgkans" || k == "waarde") {
    // The text in regels alternates a from-block and its "|"-list: first the kind, then pairs of
    // to-block and value. For "5,1|7|@30|9|70" the columns are: uit blok 5 and an empty line; naar
    // blok 7 and 9; "Kans" and an empty line; values 30 and 70. Each column makes the same walk
    // and adds one line per to-block, which keeps the four columns level.
    std::vector<std::string> regels;
    const std::vector<std::string> d = Splits(r.regels, ',');
    // Steps by pairs; a last item without a partner is ignored. Writing i + 1 on the left avoids
    // size() - 1, which would wrap to a huge number for an empty list.
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
      const std::vector<std::string> regel = Splits(d[i + 1], '|');
      // Guards regel[0], which the kind column reads.
      if (regel.empty()) continue;
      // Index 0 is the kind, so the to-blocks sit at 1, 3, 5 and so on, each with its value
      // directly behind it. A list with only a kind adds no lines.
      for (size_t j = 1; j < regel.size(); j += 2) {
        const bool eerste = j == 1;
        if (k == "uitblok") {
          // The from-block is written on its first line only; the following lines are left empty
          // on purpose, so that they still take up a line.
          regels.push_back(eerste ? BlokNr(d[i]) : std::string());
        } else if (k == "naarblok") {
          regels.push_back(BlokNr(regel[j]));
        } else if (k == "volgkans") {
          // Like the from-block, the kind is given once per group. Only 1 reads as chance; every
          // other number reads as order.
          regels.push_back(!eerste ? "" : NaarGetal(regel[0]) == 1 ? "Kans" : "Volgorde");
        } else {
          // A to-block at the very end may lack a value; it then gets an empty line instead of a
          // read past the end.
          std::string waarde = j + 1 < regel.size() ? regel[j + 1] : std::string();
          // One leading "@" is storage notation and is not shown: "@30" reads 30. The emptiness
          // test must come first, as waarde[0] is looked at next.
          if (!waarde.empty() && waarde[0] == '@') waarde.erase(0, 1);
          regels.push_back(waarde);
        }
      }
    }
    w = Regels(regels);
  }
}

// ---- Block properties ----

void LeesBlav(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  // The accented letters are written as single-byte Latin-1 escapes, so the text does not depend
  // on the encoding of the source. A hex escape runs on through every following hex digit; it ends
  // properly here because a backslash or an "n" follows.
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"btypid", "Bloktype"}, {"voorrangnasec", "Voorrang verhogen na sec"},
      {"minwtijdkeren", "Keervertraging in sec"}, {"bloklengte", "Treinlengte maximaal in cm"},
      {"voorrangsindi", "Voorrangsindicatie"}, {"nietbeveiligd", "Niet beveiligd gebied"},
      {"stopverbodtelang", "Te lang: stopverbod"}, {"bztblktelang", "Te lang: bezet vorig blok"},
      {"bztwstrtelang", "Te lang: bezet wisselstraat"}, {"hardtelang", "Te lang: nooit langer dan bloklengte"},
      {"leerremmen", "Leer remmen"}, {"netstop", "Netjes afremmen"}, {"netoptrek", "Netjes optrekken"},
      {"opstelblok", "Opstelblok"}, {"alleenvertrekbest", "Alleen vertrek bij bestemming"},
      {"allelocskeren", "Alle locomotieven mogen keren"}, {"eenricht", "Vertrek is naar 1 richting"},
      {"lichtuit", "Licht uit als trein stilstaat"}, {"stopaltijdkort", "Kort voor sein: stop dan altijd"},
      {"vrijgaveobvlengte", "Vorig blok vrijgeven obv lengte"}, {"maxsnlhd", "Max snelheid geijkte snelheden"},
      {"maxsnlhddec", "Max snelheid voor decoderstappen"}, {"blokvrijloc", "Geen vervolg blok; verwijder loc"},
      {"belgkopspoor", "Belgisch: kopspoor op hoofdbaan"}, {"negeerresv", "Negeer extra blokken reservering"},
      {"vrijetijd", "Minimale vrije tijd"}, {"nosound", "Dempen geluidsfuncties"},
      {"nosmoke", "Stop rookgenerator"}, {"elektrisch", "Bovenleiding"}, {"berstop", "Berekende stopplaats"},
      {"claimbijeen", "Slechts \xE9\xE9n vervolg blok: claim dat blok"}, {"eerstekeus", "Eerste bij keuze lengte"},
      {"doorrijdenactie", "Wanneer actie"}, {"doorrijdenoms", "Omschrijving (geldig wanneer)"},
      {"doorrijdentijdvoor", "Correctie vooruit"}, {"doorrijdentijdacht", "Correctie achteruit"},
      {"info", "Info"}, {"acloid", "Logische actie (dynamische snelheid)"}, {"aclomax", "Maximum snelheid km/uur"},
      {"acloidoptvoorrangnasec", "Uitschakelen: voorrang verhogen na"},
      {"acloidoptminwtijdkeren", "Uitschakelen: keer vertraging"},
      {"acloidoptvrijetijd", "Uitschakelen: minimale vrije tijd"},
      {"acloidoptgeenwachttijd", "Uitschakelen: wachttijden"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileBlav*>(Record);
  // Pairs a key with a pointer to the bool member it shows, so that the yes/no fields need one
  // loop instead of a branch each.
  struct TJaNee {
    const char* Sleutel;
    bool u_varfil::TFileBlav::*Veld;
  };
  // A new yes/no property takes a row here and a caption above. A key listed here never reaches
  // the branches below the loop.
  static const TJaNee vlaggen[] = {
      {"nietbeveiligd", &u_varfil::TFileBlav::nietbeveiligd},
      {"stopverbodtelang", &u_varfil::TFileBlav::stopverbodtelang},
      {"bztblktelang", &u_varfil::TFileBlav::bztblktelang},
      {"bztwstrtelang", &u_varfil::TFileBlav::bztwstrtelang},
      {"hardtelang", &u_varfil::TFileBlav::hardtelang},
      {"leerremmen", &u_varfil::TFileBlav::leerremmen},
      {"netstop", &u_varfil::TFileBlav::netstop},
      {"netoptrek", &u_varfil::TFileBlav::netoptrek},
      {"opstelblok", &u_varfil::TFileBlav::opstelblok},
      {"alleenvertrekbest", &u_varfil::TFileBlav::alleenvertrekbest},
      {"allelocskeren", &u_varfil::TFileBlav::allelocskeren},
      {"eenricht", &u_varfil::TFileBlav::eenricht},
      {"lichtuit", &u_varfil::TFileBlav::lichtuit},
      {"stopaltijdkort", &u_varfil::TFileBlav::stopaltijdkort},
      {"vrijgaveobvlengte", &u_varfil::TFileBlav::vrijgaveobvlengte},
      {"blokvrijloc", &u_varfil::TFileBlav::blokvrijloc},
      {"belgkopspoor", &u_varfil::TFileBlav::belgkopspoor},
      {"negeerresv", &u_varfil::TFileBlav::negeerresv},
      {"nosound", &u_varfil::TFileBlav::nosound},
      {"nosmoke", &u_varfil::TFileBlav::nosmoke},
      {"elektrisch", &u_varfil::TFileBlav::elektrisch},
      {"berstop", &u_varfil::TFileBlav::berstop},
      {"claimbijeen", &u_varfil::TFileBlav::claimbijeen},
      {"eerstekeus", &u_varfil::TFileBlav::eerstekeus},
  };
  // A plain search from the top; the first match sets the text and leaves the reader.
  for (const TJaNee& v : vlaggen)
    if (k == v.Sleutel) {
      w = JaNee(r.*v.Veld);
      return;
    }
  if (k == "omschrijving") {
    w = "Blok: " + r.omschrijving;
  } else if (k == "btypid") {
    // A block type that cannot be found is reported in words, so a dangling reference stands out
    // in the export.
    w = NaamVan(r.btypid, u_varfil::LijstBtyp, "Onbekend!");
  } else if (k == "voorrangnasec") {
    w = Getal(r.voorrangnasec);
  } else if (k == "minwtijdkeren") {
    w = Getal(r.minwtijdkeren);
  } else if (k == "bloklengte") {
    w = Getal(r.bloklengte);
  } else if (k == "voorrangsindi") {
    // Zero stands for no indication, so it is not shown as a number.
    w = r.voorrangsindi == 0 ? std::string("N.v.t.") : Getal(r.voorrangsindi);
  } else if (k == "maxsnlhd") {
    w = Getal(r.maxsnlhd);
  } else if (k == "maxsnlhddec") {
    w = Uit(kDecoderStap, r.maxsnlhddec, "Onbekend");
  } else if (k == "vrijetijd") {
    w = Getal(r.vrijetijd);
  } else if (k == "info") {
    std::vector<std::string> regels;
    // The order inside the condition matters: LeesBlokInfo fills regels, and only then is it
    // tested for being empty. A failed read and an empty info text both give a dash.
    w = U_basis::LeesBlokInfo(r.id, &regels) && !regels.empty() ? Regels(regels) : "-";
  } else if (k == "acloid" || k == "aclomax") {
    // One call serves both keys; the last argument chooses between the names of the actions and
    // the speeds of the same slots.
    w = DynamischeSnelheid(r.acloid, r.aclomax, k == "acloid");
  } else if (k == "acloidoptvoorrangnasec") {
    // This switch-off field and the three after it hold the id of a logical action; the dash
    // stands for no such action.
    w = NaamVan(r.acloidoptvoorrangnasec, u_varfil::LijstAclo, "-");
  } else if (k == "acloidoptminwtijdkeren") {
    w = NaamVan(r.acloidoptminwtijdkeren, u_varfil::LijstAclo, "-");
  } else if (k == "acloidoptvrijetijd") {
    w = NaamVan(r.acloidoptvrijetijd, u_varfil::LijstAclo, "-");
  } else if (k == "acloidoptgeenwachttijd") {
    w = NaamVan(r.acloidoptgeenwachttijd, u_varfil::LijstAclo, "-");
  } else if (k.rfind("doorrijden", 0) == 0) {
    // Each item of doorrijden reads who|forward|backward|forward seconds|backward seconds, where
    // who is an optional T or L with an id, and an optional "*" with a block.
    // "T3*12|150|155|1.5|2" is for train type 3 coming from block 12: 15 cm and 1.5 sec forward,
    // 15.5 cm and 2 sec backward.
    std::vector<std::string> regels;
    for (const std::string& item : Splits(r.doorrijden, ',')) {
      const std::vector<std::string> d = Splits(item, '|');
      const std::string wie = d.empty() ? std::string() : d[0];
      // An item without a who part is skipped for all four columns alike.
      if (wie.empty()) continue;
      const size_t ster = wie.find('*');
      // Without a "*" find gives npos, and substr then takes the whole text. For "*12" the part
      // before the star is empty and the item stays "Algemeen".
      const std::string ding = wie.substr(0, ster);
      std::string oms = "Algemeen";
      if (!ding.empty() && (ding[0] == 'T' || ding[0] == 'L')) {
        const int64_t id = NaarGetal(ding.substr(1));
        const bool type = ding[0] == 'T';
        const std::string naam = type ? NaamVan(id, u_varfil::LijstType, "") : NaamVan(id, u_varfil::LijstLoko, "");
        // Existence is asked apart from the name, because NaamVan gives an empty text for a
        // missing record and could do so for a record with an empty description as well.
        const bool bestaat = type ? u_varfil::ZoekRecord(static_cast<int32_t>(id), u_varfil::LijstType) != nullptr
                                  : u_varfil::ZoekRecord(static_cast<int32_t>(id), u_varfil::LijstLoko) != nullptr;
        // An item for a deleted train type or locomotive is dropped. This happens before anything
        // is added, so it disappears from each of the four columns and the lines stay level.
        if (!bestaat) continue;
        oms = (type ? "Typ: " : "Loc: ") + naam;
      }
      // Shorter items are accepted: a part that is not there reads as an empty text instead of
      // running past the end of d.
      auto deel = [&](size_t n) { return n < d.size() ? d[n] : std::string(); };
      // The distance is stored in tenths of a centimetre. Dividing by 10.0 and not by 10 keeps the
      // decimal: 155 gives 15.5. Parts 1 and 3 belong to forward, 2 and 4 to backward.
      const std::string voor = Reeel(NaarGetal(deel(1)) / 10.0) + " cm / " + GetalTekst(deel(3)) + " sec";
      const std::string acht = Reeel(NaarGetal(deel(2)) / 10.0) + " cm / " + GetalTekst(deel(4)) + " sec";
      // The backward column compares the finished texts: when they equal the forward ones it shows
      // "N.v.t", meaning there is no separate backward correction.
      if (k == "doorrijdenactie")
        regels.push_back(ster == std::string::npos ? "alle richtingen" : "uit " + BlokNr(wie.substr(ster + 1)));
      else if (k == "doorrijdenoms")
        regels.push_back(oms);
      else if (k == "doorrijdentijdvoor")
        regels.push_back(voor);
      else if (k == "doorrijdentijdacht")
        regels.push_back(acht == voor ? "N.v.t" : acht);
    }
    // The branch was entered on the prefix "doorrijden" alone. Any other key with that beginning
    // must leave w untouched, so that it counts as a key without text and not as an empty list.
    if (k == "doorrijdenactie" || k == "doorrijdenoms" || k == "doorrijdentijdvoor" || k == "doorrijdentijdacht")
      w = Regels(regels);
  }
}

// ---- Train type by block type ----

void LeesBttt(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"typeid", "Treintype"}, {"btypid", "Bloktype"}, {"wtmin", "Wachttijd minimaal"},
      {"wtmax", "Wachttijd maximaal"}, {"stopkans", "Stopkans%"}, {"extravert", "Extra vertrekvertraging"},
      {"overrule", "Overschrijf snelheden"}, {"minsnelheid", "Minimale snelheid"},
      {"gemsnelheid", "Gemiddelde snelheid"}, {"maxsnelheid", "Maximale snelheid"},
      {"minstap", "Minimum snelheid (decoder)"}, {"maxstap", "Maximum snelheid (decoder)"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileBttt*>(Record);
  const auto* btyp = u_varfil::ZoekRecord(r.btypid, u_varfil::LijstBtyp);
  // Waiting times and the stop chance apply only to a block type that exists and is not open line;
  // otherwise their three columns show a dash.
  const bool wachten = btyp && !btyp->vrijebaan;
  // There is no stored flag for overruling; it follows from the maximum or average speed being
  // set. The minimum does not count: with 0, 0 and a minimum of 20 the answer is no, and the
  // minimum itself shows a dash.
  const bool overrule = r.maxsnelheid != 0 || r.gemsnelheid != 0;
  if (k == "typeid") {
    // When the train type is gone w stays unset, so the caller sees a field without text. The
    // block type below is treated the same way.
    if (const auto* t = u_varfil::ZoekRecord(r.TypeID, u_varfil::LijstType)) w = t->omschrijving;
  } else if (k == "btypid") {
    if (btyp) w = btyp->omschrijving;
  } else if (k == "wtmin") {
    w = wachten ? Getal(r.wtmin) : "-";
  } else if (k == "wtmax") {
    w = wachten ? Getal(r.wtmax) : "-";
  } else if (k == "stopkans") {
    w = wachten ? Getal(r.stopkans) : "-";
  } else if (k == "extravert") {
    // Unlike the waiting times this delay is shown for every block type, open line included.
    w = Getal(r.extravert);
  } else if (k == "overrule") {
    w = JaNee(overrule);
  } else if (k == "minsnelheid") {
    w = overrule ? Getal(r.minsnelheid) : "-";
  } else if (k == "gemsnelheid") {
    w = overrule ? Getal(r.gemsnelheid) : "-";
  } else if (k == "maxsnelheid") {
    w = overrule ? Getal(r.maxsnelheid) : "-";
  } else if (k == "minstap") {
    // A code outside the three steps gives "Onbekend".
    w = Uit(kDecoderStap, r.minstap, "Onbekend");
  } else if (k == "maxstap") {
    w = Uit(kDecoderStap, r.maxstap, "Onbekend");
  }
}

// ---- Block types ----

void LeesBtyp(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"vrijebaan", "Blok in vrije baan"}, {"altijdstop", "Altijd korte stop"},
      {"spookbeperkt", "Ook beperkte spooktrein detectie"}, {"magkeren", "Keren treinstel/trekduw toegestaan"},
      {"negeeroptrek", "Negeer vertrekvertraging"}, {"overrule", "Overschrijf snelheden treintype"},
      {"maxsnlhd", "Maximum snelheid geijkt"}, {"gemsnlhd", "Gemiddelde snelheid geijkt"},
      {"minsnlhd", "Minimum snelheid geijkt"}, {"maxsnlhddec", "Maximum snelheid (decoder)"},
      {"voorrangnasec", "Voorrang verhogen na sec"}, {"vrijetijd", "Minimale vrije tijd in sec"},
      {"minwtijdkeren", "Keervertraging in sec"}, {"acloid", "Logische actie"},
      {"aclomax", "Maximum snelheid km/uur"}, {"dynsnel", "Dynamische snelheid"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileBtyp*>(Record);
  // True when neither an average nor a minimum speed is set; the maximum is left out of the test.
  // It decides the overrule column and whether the calibrated speeds are shown.
  const bool geen = r.gemsnlhd == 0 && r.minsnlhd == 0;
  // Here -1 is the mark for "not set". Zero is a real value and is shown as 0.
  auto ofStreep = [](int32_t v) { return v == -1 ? std::string("-") : Getal(v); };
  // The maximum speed is a dash only if it is 999 and no other speed is set: 999 with an average
  // of 60 shows 999, and 80 without other speeds shows 80. For the decoder step 0 and 1 have their
  // own word, and every other code reads as the maximum.
  if (k == "omschrijving") w = r.omschrijving;
  else if (k == "vrijebaan") w = JaNee(r.vrijebaan);
  else if (k == "altijdstop") w = JaNee(r.altijdstop);
  else if (k == "spookbeperkt") w = JaNee(r.spookbeperkt);
  else if (k == "magkeren") w = JaNee(r.magkeren);
  else if (k == "negeeroptrek") w = JaNee(r.negeeroptrek);
  else if (k == "overrule") w = JaNee(!geen);
  else if (k == "maxsnlhd") w = r.maxsnlhd == 999 && geen ? "-" : Getal(r.maxsnlhd);
  else if (k == "gemsnlhd") w = geen ? "-" : Getal(r.gemsnlhd);
  else if (k == "minsnlhd") w = geen ? "-" : Getal(r.minsnlhd);
  else if (k == "maxsnlhddec") w = r.maxsnlhddec == 0 ? "Minimum" : r.maxsnlhddec == 1 ? "Gemiddelde" : "Maximum";
  else if (k == "voorrangnasec") w = ofStreep(r.voorrangnasec);
  else if (k == "vrijetijd") w = ofStreep(r.vrijetijd);
  else if (k == "minwtijdkeren") w = ofStreep(r.minwtijdkeren);
  else if (k == "acloid" || k == "aclomax") w = DynamischeSnelheid(r.acloid, r.aclomax, k == "acloid");
}

// ---- Digital components ----

void LeesBztm(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"adres", "Adres"}, {"soort", "Type onderdeel"},
      {"decserie", "Serienummer"}, {"par63via", "Aansturen via"}, {"eerstenr", "Nummer reeks"},
      {"aantal", "Aantal"}, {"kanallesbezet", "Kan alles bezet"}, {"checkhand", "Check handmatig"},
      {"lenz16", "Lenz 16 uitgangen"}, {"ddwelektuur", "Nummering volgens Elektuur"},
      {"hsi-l", "HSI aantal links"}, {"hsi-m", "HSI aantal midden"}, {"hsi-r", "HSI aantal rechts"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileBztm*>(Record);
  const std::string& s = r.Soort;
  // These two kinds get an address and a number range only from DinVersie 30 on; below that both
  // columns show a dash.
  const bool dinamoNieuw = (s == "DRM" || s == "DBL") && u_varia::DinVersie >= 30;
  if (k == "omschrijving" || k == "soort") {
    // The description is not stored: both keys give the display name of the kind code.
    w = GeefOnderdeelSoortNaam(s);
  } else if (k == "adres") {
    // The two commas in a row are deliberate: the empty item lets a component without a kind code
    // show its address.
    if (!(InCodes(s, "B,F,W,WP,HS,2BK,IOK,LKK,,DOM16,DOM32,SOM,DBA,DBS,WL2,WL4,WL6,BL") || dinamoNieuw)) {
      w = "-";
    } else if (s == "DBS" && r.Nummer == 0) {
      // For this kind number 0 is no address of its own; the number range column shows 1 -> 256
      // for the same case.
      w = "-";
    } else {
      std::string t = Getal(r.Nummer);
      // For a WP the same number is read in two ways, depending on par63via, so the text says
      // which one applies. The column "Aansturen via" makes the same choice.
      if (s == "WP") t += r.par63via == "O" ? " (= Adres OM32/OC32)" : " (= LPT-poortnummer)";
      if (s == "HS") t += " (= Commpoort)";
      w = t;
    }
  } else if (k == "decserie") {
    w = s == "WP" ? Getal(r.DecSerie) : "-";
  } else if (k == "par63via") {
    w = s != "WP" ? "-" : r.par63via == "O" ? "OM32/OC32" : "Parallel";
  } else if (k == "eerstenr") {
    // The width is how many numbers one unit takes. It stays 0 for the other kinds, which is
    // harmless because those end in the dash below before it is used.
    int breedte = 0;
    // The width is part of the code itself: "DOM16" gives 16. The WL codes do the same with their
    // third character, where '4' - '0' is 4.
    if (s.rfind("DOM", 0) == 0) breedte = static_cast<int>(NaarGetal(s.substr(3)));
    else if (s == "SOM") breedte = 32;
    else if (s == "DBA" || s == "BL" || s == "F") breedte = 8;
    else if (s == "WL2" || s == "WL4" || s == "WL6") breedte = s[2] - '0';
    else if (s == "WP" || s == "W") breedte = 63;
    else if (s == "IOK") breedte = 16;
    else if (s == "LKK") breedte = 256;
    else if (s == "DRM") breedte = 32;
    else if (s == "DBL") breedte = 128;
    // Having a width is not enough to show a range: DRM and DBL have one, but pass only with the
    // newer DinVersie.
    const bool past = InCodes(s, "F,W,WP,IOK,LKK,DOM16,DOM32,SOM,DBA,WL2,WL4,WL6,BL") || dinamoNieuw;
    // Has to come before the test on past, since DBS is not in that list and would otherwise
    // always get a dash.
    if (s == "DBS" && r.Nummer == 0) {
      w = "1 -> 256";
    } else if (!past) {
      w = "-";
    } else {
      // Widened to 64 bits before the multiplication, so that a large series number cannot
      // overflow in it.
      const int64_t serie = r.EersteNr;
      // A BL with sixteen outputs takes 8 numbers more at the end; its start is still counted in
      // steps of 8.
      const int extra = s == "BL" && r.Lenz16 ? 8 : 0;
      // Series count from 1. A W with series 2 gives (2 - 1) * 63 + 1 = 64 up to 2 * 63 = 126. A
      // BL with series 3 and Lenz16 set gives 17 up to 24 + 8 = 32.
      w = Getal((serie - 1) * breedte + 1) + " -> " + Getal(serie * breedte + extra);
    }
  } else if (k == "aantal") {
    if (InCodes(s, "WE,WM,WO,WD,WLC")) {
      int64_t aantal = r.Aantal;
      // A count of 0 means the standard count of the digital system in use, which is filled in for
      // the range only.
      if (aantal == 0) {
        const int ds = u_varia::DigitaalSysteem;
        aantal = ds == 6 || ds == 10 || ds == 13 ? 512 : ds == 12 ? (s == "WO" ? 81 : 1024) : 64;
      }
      // Each counted item stands for four numbers. The count is shown as stored, the range uses
      // the filled-in value: 0 on system 6 reads "0 ==> nrs: 1 t/m 2048", and a WO with 0 on
      // system 12 ends at 324.
      w = Getal(r.Aantal) + " ==> nrs: 1 t/m " + Getal(4 * aantal);
    } else if (InCodes(s, "BM,BE,BLC")) {
      w = Getal(r.Aantal);
    } else {
      w = "-";
    }
  } else if (k == "kanallesbezet") {
    // From here on each setting belongs to a single kind of component; for the other kinds the
    // stored value is passed over and a dash is shown.
    w = s == "B" ? JaNee(r.KanAllesBezet) : "-";
  } else if (k == "checkhand") {
    w = s == "F" ? JaNee(r.CheckHand) : "-";
  } else if (k == "lenz16") {
    w = s == "BL" ? JaNee(r.Lenz16) : "-";
  } else if (k == "ddwelektuur") {
    w = s == "WO" ? JaNee(r.ddwelektuur) : "-";
  } else if (k == "hsi-l") {
    w = s == "HS" ? Getal(r.hsil) : "-";
  } else if (k == "hsi-m") {
    w = s == "HS" ? Getal(r.hsim) : "-";
  } else if (k == "hsi-r") {
    w = s == "HS" ? Getal(r.hsir) : "-";
  }
}

// ---- Block checks ----

void LeesCont(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"blokken", "Blokken"}, {"melding", "Te melden"},
      {"tijdstat", "Maximale tijd tussen wijzigingen"}, {"meldstil", "Meld ten onrechte stilstand na"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileCont*>(Record);
  // In both time fields 0 means that the check is off, so it reads "N.v.t." and not "0 sec".
  if (k == "omschrijving") w = r.omschrijving;
  else if (k == "blokken") w = BlokNrs(r.blokken);
  else if (k == "melding") w = r.melding;
  else if (k == "tijdstat") w = r.tijdstat == 0 ? "N.v.t." : Getal(r.tijdstat) + " sec";
  else if (k == "meldstil") w = r.meldstil == 0 ? "N.v.t." : Getal(r.meldstil) + " sec";
}

// ---- Road crossings ----

void LeesKpnt(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"blokid1", "Blok 1"}, {"blokid2", "Blok 2"}, {"blokid3", "Blok 3"},
      {"blokid4", "Blok 4"}, {"acloiduit", "Uitschakelen"}, {"tijduitgeel", "Tijd geel"},
      {"tijduitrust", "Tijd rust"}, {"regelsmacro", "Regel macro"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileKpnt*>(Record);
  // Put in an array because both the key digit and the position in the macro text choose a block
  // by index.
  const int32_t blokken[] = {r.blokid1, r.blokid2, r.blokid3, r.blokid4};
  // The two switch-off times depend on the action that does the switching off; without an existing
  // action they show a dash.
  const bool uit = u_varfil::ZoekRecord(r.acloiduit, u_varfil::LijstAclo) != nullptr;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k.size() == 7 && k.rfind("blokid", 0) == 0 && k[6] >= '1' && k[6] <= '4') {
    // The last character chooses the block: "blokid3" takes index 2. The tests on length and on
    // '1' to '4' keep that index inside the array.
    w = OfNvt(BlokNr(blokken[k[6] - '1']), "-");
  } else if (k == "acloiduit") {
    w = NaamVan(r.acloiduit, u_varfil::LijstAclo, "-");
  } else if (k == "tijduitgeel") {
    w = uit ? Getal(r.tijduitgeel) : "-";
  } else if (k == "tijduitrust") {
    w = uit ? Getal(r.tijduitrust) : "-";
  } else if (k == "regelsmacro") {
    static const char* const namen[] = {" Rood/Oranje: ", " Groen: ", " Oranje: ", " Rust: "};
    std::vector<std::string> regels;
    // Each "|"-part is a fixed layout: four characters, one per block, where "j" means it takes
    // part, then four times of three characters. "jnnj030015000000" names B1 and B4 with their
    // block numbers, then Rood/Oranje 30 and Groen 15; the two zero times are left out.
    for (const std::string& m : Splits(r.regelsmacro, '|')) {
      std::string t;
      // The second bound lets a part shorter than four characters pass.
      for (size_t b = 0; b < 4 && b < m.size(); ++b)
        if (m[b] == 'j') t += " B" + std::to_string(b + 1) + " (= blok " + BlokNr(blokken[b]) + ")";
      for (size_t i = 0; i < 4; ++i) {
        // The times start behind the four block characters, at positions 4, 7, 10 and 13.
        const size_t p = 4 + 3 * i;
        // Tested first because substr throws when its start lies beyond the end of the text; a
        // missing time counts as 0.
        const int64_t tijd = p < m.size() ? NaarGetal(m.substr(p, 3)) : 0;
        if (tijd <= 0) continue;
        char getal[24];
        // Pads to three places so that times line up. The cast matches the format, as int64_t is
        // not long long on every platform, and 24 characters hold any 64-bit number with its sign
        // and closing zero.
        std::snprintf(getal, sizeof getal, "%3lld", static_cast<long long>(tijd));
        t += namen[i] + std::string(getal);
      }
      // Each piece begins with a blank, so the first one is taken off again. A part without blocks
      // or times is then empty and adds no line.
      t = Trim(t);
      if (!t.empty()) regels.push_back(t);
    }
    w = Regels(regels);
  }
}

// ---- Length and speed measurement points ----

void LeesLmet(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"bztpunt", "Bezetpunt (lengtemeting)"},
      {"lengterail", "Lengte rail (in mm)"}, {"actief", "Actief"},
      {"wijzigbijloc", "Lengte bijwerken in rijwindow"}, {"volgendblok", "Alleen als volgend blok is gereserveerd"},
      {"findlocblok", "Vind locomotief in blok"}, {"findlocvannaar", "Vind locomotief van/naar blok"},
      {"huidigblok", "Bezetmeldpunt lengtemeting ligt na 1e bezetmeldpunt \"naar blok\""},
      {"snelmeet", "Bezetpunt (snelheidsmeting)"}, {"lengtesnel", "Afstand snelheidsmeting (in mm)"},
      {"maxtreinlengte", "Maximale treinlengte (in cm)"}, {"afwijking", "Afwijking toegestaan (in cm)"},
      {"meldlanger", "Meld als langer"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileLmet*>(Record);
  // The measuring point is stored as text; the number 0 means there is no speed measurement, and
  // then the distance has no meaning either.
  const bool snel = NaarGetal(r.snelmeet) != 0;
  // Splitting on "|" alone is only used to tell the two forms apart: one part is a single block,
  // two or more mean from/to pairs.
  const std::vector<std::string> vind = Splits(r.findloc, '|');
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "bztpunt") {
    w = Bezet(NaarGetal(r.bztpunt));
  } else if (k == "lengterail") {
    w = Getal(r.lengterail);
  } else if (k == "actief") {
    w = JaNee(r.actief);
  } else if (k == "wijzigbijloc") {
    w = JaNee(r.wijzigbijloc);
  } else if (k == "volgendblok") {
    w = JaNee(r.volgendblok);
  } else if (k == "findlocblok") {
    w = vind.size() == 1 ? BlokNr(vind[0]) : "-";
  } else if (k == "findlocvannaar") {
    if (vind.size() < 2) {
      w = "-";
    } else {
      std::vector<std::string> paren;
      // The pairs are split again, now on the comma first. "3|4,5|6" has three parts when cut on
      // "|" alone, but gives the pairs 3>4 and 5>6 here, each id shown as its block number.
      for (const std::string& item : Splits(r.findloc, ',')) {
        const std::vector<std::string> p = Splits(item, '|');
        // An item that is not exactly a pair is left out of the list.
        if (p.size() == 2) paren.push_back(BlokNr(p[0]) + ">" + BlokNr(p[1]));
      }
      w = Samen(paren, ", ");
    }
  } else if (k == "huidigblok") {
    // Not a bool but a three-way code: 1 is no, 2 is yes, and anything else means no choice was
    // made.
    w = r.huidigblok == 1 ? "Nee" : r.huidigblok == 2 ? "Ja" : "-";
  } else if (k == "snelmeet") {
    w = snel ? Bezet(NaarGetal(r.snelmeet)) : "N.v.t.";
  } else if (k == "lengtesnel") {
    w = snel ? Getal(r.lengtesnel) : "-";
  } else if (k == "maxtreinlengte") {
    // Zero means no maximum length. The column "Meld als langer" follows this same field and shows
    // a dash when there is nothing to exceed.
    w = r.maxtreinlengte == 0 ? std::string("N.v.t") : Getal(r.maxtreinlengte);
  } else if (k == "afwijking") {
    w = Getal(r.afwijking);
  } else if (k == "meldlanger") {
    w = r.maxtreinlengte != 0 ? JaNee(r.meldlanger) : "-";
  }
}

// ---- Block groups ----

void LeesOpst(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"blokken", "Blokken"}, {"blokkenmee", "Meetellende blokken"},
      {"fifo", "FIFO (Eerst in -> Eerste uit)"}, {"vrijervertrek", "Vertrekken vrijer interpreteren"},
      {"wanneermee", "Wanneer tel mee"}, {"vertrekaantal", "Vertrek bij .. bezetting"},
      {"geenvertrekvan", "Doch niet vanuit blokken"}, {"enkeletrein", "Enkele treinbeweging"},
      {"vertraag", "Vertraging vrijgave na enkele treinbeweging"}, {"hccmblokkaart", "HCCM Blokkaart"},
      {"hccmblok", "Geselecteerde blokken met bijbehorende uitgang"},
      {"locminperc", "% treinlengte voor automatische stop"}, {"minbzt", "Bezetting minimaal"},
      {"maxbzt", "Bezetting maximaal"}, {"combstop", "Gecombineerde stopmelder"},
      {"inrijden", "Inrijden vanuit blok(ken)"}, {"welvertrekuit", "Negeer \"Bezetting minimaal\""},
      {"acloid", "Altijd vertrekken"}, {"aclovertid", "E\xE9n trein vertrekken"}, {"maakplaats", "Maak plaats"},
      {"keuzevert", "Keuze vertrekken"}, {"vertrekobv", "Vertrek op basis van"},
      {"vertrekmin", "Minimaal .. seconde tussen vertrek"}, {"vertrek", "Rustpauze vertrek"},
      {"vertrektelf", "Telfunctie"}, {"acloplaats", "Blokkeer plaatsmaken"}, {"leegrijden", "Sporen leegrijden"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileOpst*>(Record);
  // These three conditions decide which dependent columns have a meaning; a dash is shown where
  // the setting they hang on is off.
  const bool enkel = r.enkeletrein;
  // The block card needs three things together: the block system in use, single train movement on,
  // and a card chosen, where -1 stands for none.
  const bool kaart = u_varia::BlokSysteem && enkel && r.hccmblokkaart != -1;
  const bool inrij = !r.inrijden.empty();
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "blokken") {
    w = BlokNrs(r.blokken);
  } else if (k == "blokkenmee") {
    w = BlokNrs(r.blokkenmee);
  } else if (k == "fifo") {
    w = JaNee(r.fifo);
  } else if (k == "vrijervertrek") {
    // The condition is (fifo or vertrekobv > 0); the choice between the texts comes after it. In
    // the standard priority order without FIFO this setting has no effect to show.
    w = r.fifo || r.vertrekobv > 0 ? JaNee(r.vrijervertrek) : "-";
  } else if (k == "wanneermee") {
    // Only 0 and 1 have a text; another code leaves w unset.
    if (r.wanneermee == 0) w = "Als de trein stilstaat in het blok";
    else if (r.wanneermee == 1) w = "Als geen vervolg blok is gereserveerd";
  } else if (k == "vertrekaantal") {
    w = r.vertrekaantal == 0 ? std::string("-") : Getal(r.vertrekaantal);
  } else if (k == "geenvertrekvan") {
    w = OfNvt(BlokNrs(r.geenvertrekvan));
  } else if (k == "enkeletrein") {
    w = JaNee(enkel);
  } else if (k == "vertraag") {
    w = enkel ? Getal(r.vertraag) + " sec" : "-";
  } else if (k == "hccmblokkaart") {
    w = kaart ? Getal(r.hccmblokkaart) : "-";
  } else if (k == "hccmblok") {
    if (!kaart) {
      w = "-";
    } else {
      // The list alternates a block and its output, written as kind|address|mark. "12,3|45|*"
      // gives the number of block 12, the name of decoder kind 3, "adres = 45" and the note "(fout
      // aangesloten)".
      std::vector<std::string> regels;
      const std::vector<std::string> d = Splits(r.hccmblok, ',');
      for (size_t i = 0; i + 1 < d.size(); i += 2) {
        const std::vector<std::string> u = Splits(d[i + 1], '|');
        auto deel = [&](size_t n) { return n < u.size() ? u[n] : std::string(); };
        // The kind is an index into DecoderSoorten; the range test below turns a number outside 0
        // to 15 into a dash instead of reading outside the table.
        const int64_t soort = NaarGetal(deel(0));
        regels.push_back(BlokNr(d[i]) + ", " +
                         (soort >= 0 && soort < 16 ? u_varia::DecoderSoorten[soort].Naam : std::string("-")) +
                         " adres = " + deel(1) + (deel(2) == "*" ? " (fout aangesloten)" : ""));
      }
      w = Regels(regels);
    }
  } else if (k == "locminperc") {
    w = Getal(r.locminperc);
  } else if (k == "minbzt") {
    w = Getal(r.minbzt);
  } else if (k == "maxbzt") {
    w = r.maxbzt == 0 ? std::string("-") : Getal(r.maxbzt);
  } else if (k == "combstop") {
    w = enkel ? JaNee(r.combstop) : "-";
  } else if (k == "inrijden") {
    // A dash here goes together with the columns about making room, which show a dash as well when
    // no entry blocks are given.
    w = OfNvt(BlokNrs(r.inrijden), "-");
  } else if (k == "welvertrekuit") {
    w = OfNvt(BlokNrs(r.welvertrekuit));
  } else if (k == "acloid") {
    w = NaamVan(r.acloid, u_varfil::LijstAclo, "N.v.t.");
  } else if (k == "aclovertid") {
    w = NaamVan(r.aclovertid, u_varfil::LijstAclo, "N.v.t.");
  } else if (k == "maakplaats") {
    static const char* const t[] = {"Alleen bij volledige bezetting", "Altijd plaatsmaken"};
    // Making room is about trains that want to enter, so this choice counts only when entry blocks
    // are given. The same holds for keuzevert and acloplaats.
    w = inrij ? Uit(t, r.maakplaats, "N.v.t.") : "-";
  } else if (k == "keuzevert") {
    static const char* const t[] = {"Wachttijd", "Wachttijd & minste treinen", "Lengte", "Lengte & minste treinen",
                                    "Lengte optmaal (dynamisch)"};
    w = inrij ? Uit(t, r.keuzevert, "N.v.t.") : "-";
  } else if (k == "vertrekobv") {
    static const char* const t[] = {"Standaard voorrangsregeling", "Minst gereden afstand", "Minst gereden tijd"};
    // The test keeps the index inside the three texts; a higher code leaves w unset.
    if (r.vertrekobv < 3) w = t[r.vertrekobv];
  } else if (k == "vertrekmin") {
    w = r.vertrekobv > 0 && r.vertrekmin > 0 ? Getal(r.vertrekmin) : "-";
  } else if (k == "vertrek") {
    // The order of the cases is the rule: a fixed time goes before the counting function. With
    // vertrekmin 30 and a counting function both set this reads "Vast". Without an own departure
    // basis there is no pause to describe.
    w = r.vertrekobv == 0    ? "-"
        : r.vertrekmin > 0   ? "Vast"
        : r.vertrektelf != 0 ? "Telfunctie"
                             : "Geen";
  } else if (k == "vertrektelf") {
    w = r.vertrekobv > 0 && r.vertrektelf != 0 ? NaamVan(r.vertrektelf, u_varfil::LijstTelf, "N.v.t.") : "-";
  } else if (k == "acloplaats") {
    w = inrij ? NaamVan(r.acloplaats, u_varfil::LijstAclo, "N.v.t.") : "-";
  }
}

// ---- Ghost-report texts ----

void LeesSpkb(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {{"bztpunt", "Bezetmeldpunt"}, {"oms1", "Omschrijving-1"}, {"oms2", "Omschrijving-2"}};
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileSpkb*>(Record);
  // The detection point is shown through Bezet, the two descriptions exactly as stored.
  if (k == "bztpunt") w = Bezet(r.bztpunt);
  else if (k == "oms1") w = r.oms1;
  else if (k == "oms2") w = r.oms2;
}

// ---- Station tracks ----

void LeesSpst(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"blok1", "Blok 1"}, {"blok2", "Blok 2"},
      {"getrokken1", "Getrokken trein naar blok 2"}, {"getrokken2", "Getrokken trein naar blok 1"},
      {"lengte", "Extra lengte"}, {"stopverbod", "Stopverbod als trein langer is dan spoor"},
      {"geendubbelestop", "Geen dubbele stop op het spoor"}, {"snelheidbep", "Soort snelheidsbeperking"},
      {"snelheidwan", "Wanneer geldig"}, {"snelheidkm", "Snelheid .. km/uur"}, {"stopverbodenblk1", "Vanuit blok"},
      {"stopverbodenblk2", "Naar blok"}, {"stopverbodenaant", "Aantal"},
      {"treintypesaltijd", "Overlopen toegestaan (altijd)"}, {"treintypesstil", "Overlopen toegestaan (stilstand)"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileSpst*>(Record);
  // One set of texts for both directions: getrokken1 is about running on to block 2, getrokken2
  // about running on to block 1.
  static const char* const getrokken[] = {"Niet doorrijden", "Doorrijden indien lengte past", "Altijd doorrijden"};
  if (k == "omschrijving") {
    // A station track has no description of its own; the text is built from its two blocks.
    w = "Van blok " + BlokNr(r.blok1) + " naar blok " + BlokNr(r.blok2);
  } else if (k == "blok1") {
    w = BlokNr(r.blok1);
  } else if (k == "blok2") {
    w = BlokNr(r.blok2);
  } else if (k == "getrokken1") {
    // Codes from 3 up have no text and would index past the array, so w is left alone.
    if (r.getrokken1 < 3) w = getrokken[r.getrokken1];
  } else if (k == "getrokken2") {
    if (r.getrokken2 < 3) w = getrokken[r.getrokken2];
  } else if (k == "lengte") {
    w = Getal(r.lengte);
  } else if (k == "stopverbod") {
    w = JaNee(r.stopverbod);
  } else if (k == "geendubbelestop") {
    w = JaNee(r.geendubbelestop);
  } else if (k == "snelheidbep") {
    static const char* const t[] = {"Geen beperking", "Gemiddelde snelheid", "Op te geven snelheid"};
    if (r.snelheidbep < 3) w = t[r.snelheidbep];
  } else if (k == "snelheidwan") {
    static const char* const t[] = {"Altijd", "Bij stop"};
    w = Uit(t, r.snelheidwan);
  } else if (k == "snelheidkm") {
    // Only code 2, the speed to be filled in, uses the stored speed; for the other restrictions it
    // is a dash.
    w = r.snelheidbep == 2 ? Getal(r.snelheidkm) : "-";
  } else if (k == "stopverbodenblk1" || k == "stopverbodenblk2" || k == "stopverbodenaant") {
    std::vector<std::string> regels;
    // The list alternates a from|to pair and a count. "3|7,2" gives block 3, block 7 and 2 in the
    // three columns.
    const std::vector<std::string> d = Splits(r.stopverboden, ',');
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
      const std::vector<std::string> paar = Splits(d[i], '|');
      // Each pair adds a line to whichever column is asked for, even if one of its halves is
      // missing, so that the three columns stay level.
      if (k == "stopverbodenaant")
        regels.push_back(d[i + 1]);
      else
        regels.push_back(BlokNr(paar.size() > (k == "stopverbodenblk1" ? 0u : 1u) ? paar[k == "stopverbodenblk1" ? 0 : 1]
                                                                                 : std::string()));
    }
    w = Regels(regels);
  } else if (k == "treintypesaltijd") {
    w = Namen(r.treintypesaltijd, u_varfil::LijstType);
  } else if (k == "treintypesstil") {
    w = Namen(r.treintypesstil, u_varfil::LijstType);
  }
}

// ---- External loco start keypads ----

void LeesStrt(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"vannaar", "Start van/naar"}, {"vlgnr", "Volgnummer"},
      {"reset", "Reset"}, {"akkoord", "Akkoord"}, {"test", "Test"}, {"keren", "Keren"},
      {"cijf0", "Cijfer 0"}, {"cijf1", "Cijfer 1"}, {"cijf2", "Cijfer 2"}, {"cijf3", "Cijfer 3"},
      {"cijf4", "Cijfer 4"}, {"cijf5", "Cijfer 5"}, {"cijf6", "Cijfer 6"}, {"cijf7", "Cijfer 7"},
      {"cijf8", "Cijfer 8"}, {"cijf9", "Cijfer 9"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileStrt*>(Record);
  // For vlgnr, test and keren 0 means not in use; reset and akkoord go to Bezet without that test.
  // The digit keys use their last character as index, so "cijf7" reads cijf[7], and the tests on
  // length and digit keep it within 0 to 9.
  if (k == "omschrijving") w = r.omschrijving;
  else if (k == "vannaar") w = VanNaar(r.vannaar, " -> ");
  else if (k == "vlgnr") w = r.vlgnr == 0 ? std::string("N.v.t.") : Getal(r.vlgnr);
  else if (k == "reset") w = Bezet(r.reset);
  else if (k == "akkoord") w = Bezet(r.akkoord);
  else if (k == "test") w = r.test == 0 ? std::string("N.v.t.") : Bezet(r.test);
  else if (k == "keren") w = r.keren == 0 ? std::string("N.v.t.") : Bezet(r.keren);
  else if (k.size() == 5 && k.rfind("cijf", 0) == 0 && k[4] >= '0' && k[4] <= '9') w = Bezet(r.cijf[k[4] - '0']);
}

// ---- External panels ----

void LeesTabl(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"bediening", "Bediening"}, {"resettijd", "Resettijd in seconde"},
      {"bztpunt", "Bezetmeldpunt"}, {"maxblok", "Maximaal aantal blokken routezoeken"},
      {"blokken", "Geen automatisch vertrek uit blok(ken)"}, {"blkextra", "Extra blokken voor uitrijden"},
      {"blokkenuit", "Geen automatisch vertrek op basis van richting(en)"},
      {"treinroute", "Uit te schakelen variabele treinroutes"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileTabl*>(Record);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "bediening") {
    static const char* const t[] = {"Alleen stopopheffen", "1 knop bediening", "2 knops bediening"};
    w = Uit(t, r.bediening, "Onbekend");
  } else if (k == "resettijd") {
    // Only the one-button control uses a reset time; for the other two kinds it reads "N.v.t".
    w = r.bediening == 1 ? Getal(r.resettijd) : "N.v.t";
  } else if (k == "bztpunt") {
    // Zero is a choice of its own here, "Lijst", and not a missing detection point.
    w = r.bztpunt == 0 ? std::string("Lijst") : Bezet(r.bztpunt);
  } else if (k == "maxblok") {
    w = Getal(r.maxblok);
  } else if (k == "blokken") {
    w = OfNvt(BlokNrs(r.blokken));
  } else if (k == "blkextra") {
    w = OfNvt(BlokNrs(r.blkextra));
  } else if (k == "blokkenuit") {
    std::vector<std::string> paren;
    // Each item is stored as from|to but read the other way round: "3|7" gives block 7 "uit" block
    // 3. Items with fewer than two parts are skipped.
    for (const std::string& item : Splits(r.blokkenuit, ',')) {
      const std::vector<std::string> p = Splits(item, '|');
      if (p.size() >= 2) paren.push_back(BlokNr(p[1]) + " uit " + BlokNr(p[0]));
    }
    // Tested after joining, so a stored text without one usable pair also reads "N.v.t".
    w = OfNvt(Samen(paren, ", "));
  } else if (k == "treinroute") {
    // An empty choice is caught before the names are looked up, so that it reads as not
    // applicable.
    w = r.treinroute.empty() ? "N.v.t" : Namen(r.treinroute, u_varfil::LijstDrgl);
  }
}

}  // namespace u_varfillees::intern
