// Field texts of the train routes: variable, fixed (with their steps) and
// manual routes.
#include <algorithm>
#include <cctype>

#include "U_basis.h"
#include "Wissels.h"
#include "u_bztvar.h"
#include "u_prcfil.h"
#include "u_varfillees_intern.h"
#include "u_varia.h"

namespace u_varfillees::intern {

namespace {

// "a|b" items: number of b + " (uit " + number of a + ")".
std::string RichtingParen(const std::string& Lijst) {
  std::vector<std::string> t;
  for (const std::string& item : Splits(Lijst, ',')) {
    const std::vector<std::string> p = Splits(item, '|');
    // An item without exactly two parts is skipped without notice. LeesDrgl passes the result
    // through RouteOfNvt, so a list that yields no text ends up as "N.v.t." on screen.
    if (p.size() == 2) t.push_back(BlokNr(p[1]) + " (uit " + BlokNr(p[0]) + ")");
  }
  return Samen(t, ", ");
}

// "a|b|c" items: a + ">" + b + "(uit:" + c + ")".
std::string RichtingDrietallen(const std::string& Lijst) {
  std::vector<std::string> t;
  for (const std::string& item : Splits(Lijst, ',')) {
    const std::vector<std::string> p = Splits(item, '|');
    // The same tolerance as in RichtingParen, but with three parts: "4|5|6" gives "4>5(uit:6)"
    // when BlokNr returns those same numbers, and an item of any other length is left out.
    if (p.size() == 3) t.push_back(BlokNr(p[0]) + ">" + BlokNr(p[1]) + "(uit:" + BlokNr(p[2]) + ")");
  }
  return Samen(t, ", ");
}

// Replaces an empty text by "N.v.t.", so callers can build their list first and need no separate
// test for a list with nothing in it.
std::string RouteOfNvt(const std::string& Tekst) { return Tekst.empty() ? "N.v.t." : Tekst; }

// Takes the reader as a function pointer and lets it fill a local list of lines. Both a false
// result and a true result without lines come out as "-", so the field is never blank for lack of
// data. The reader has to run before the empty test, which the order of the && ensures.
std::string Info(bool (*Lees)(int, std::vector<std::string>*), int32_t Id) {
  std::vector<std::string> regels;
  return Lees(Id, &regels) && !regels.empty() ? Regels(regels) : "-";
}

}  // namespace

// ---- Variable train routes ----

void LeesDrgl(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  // Headings by field key, used when LeesDrgl is called without a record. A new field needs an
  // entry here as well as a branch in the chain below.
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"soort", "Geldt voor"}, {"bestblok", "Bestemmingsblok"},
      {"dvheook", "Ook tijdens vaste route"}, {"wachtin", "Blijf wachten in bestemming"},
      {"hogeprio", "Hoge prioriteit"}, {"invers", "Geldt altijd tenzij geselecteerd"},
      {"logacti", "Logische actie"}, {"geldtwanneer", "Geldt wanneer"}, {"treinlengte", "Treinlengte"},
      {"nietgeldiglangzaam", "Meestal wel soms niet"}, {"uitgesloten", "Welke blokken zijn uitgesloten"},
      {"bestemming", "Toegang alleen bij bestemming"}, {"stopverbod", "Stopverbod"},
      {"stopvannaar", "Richtingsafhankelijk stopverbod"}, {"normaalvannaar", "Eventuele stopkans opheffen"},
      {"geenvertrek", "Niet vertrekken uit blok"}, {"vannaar", "Richtingsverbod (van/via/naar)"},
      {"stopstilvanvianaar", "Richtingsafhankelijk stopverbod bij stilstand"},
      {"uitgwissels", "Uitgesloten wissels"}, {"gecomb", "Gecombineerd verbod"}, {"info", "Info"},
      {"waarloko", "Bij welke locomotief in gebruik"}, {"waartype", "Bij welk treintype in gebruik"},
  };
  // A null Record asks for the heading of the field instead of its value. This test has to stay
  // ahead of the cast, because the code after it dereferences the record.
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  // The void pointer carries no type information, so the caller must pass a TFileDrgl here;
  // nothing checks it.
  const auto& r = *static_cast<const u_varfil::TFileDrgl*>(Record);
  const std::string& s = r.soort;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "soort") {
    static const std::pair<const char*, const char*> soorten[] = {
        {"L", "Rijwindow"}, {"T", "Treintype"}, {"A", "Alle locomotieven"}, {"O", "Naar opstelsporen"},
        {"S", "Treinstel"}, {"G", "Getrokken trein"}, {"R", "Treintype/Rijwindow"}, {"C", "Locomotief"},
        {"D", "Digitaal"}, {"N", "Analoog"}};
    // There is no fallback: a code that is not in the table leaves w as the caller supplied it.
    // The comparison is on the whole string, so a code with extra characters does not match.
    for (const auto& [code, tekst] : soorten)
      if (s == code) w = tekst;
  } else if (k == "bestblok") {
    // A destination block only counts for kind "L" with a number of zero or higher. If BlokNr then
    // gives no text, "Onb!" is shown to keep that case apart from "-", which stands for no
    // destination at all.
    if (s == "L" && r.bestblok >= 0) {
      const std::string nr = BlokNr(r.bestblok);
      w = nr.empty() ? "Onb!" : nr;
    } else {
      w = "-";
    }
  } else if (k == "dvheook") {
    w = JaNee(r.dvheook);
  } else if (k == "wachtin") {
    w = JaNee(r.wachtin);
  } else if (k == "hogeprio") {
    w = JaNee(r.hogeprio);
  } else if (k == "invers") {
    w = JaNee(r.invers);
  } else if (k == "logacti") {
    // Value 3 is the entry "Logische actie" in the table of the next branch, so the action is only
    // named when the condition really uses it. Changing the order of that table means changing
    // this test too.
    w = r.geldtwanneer == 3 ? NaamVan(r.logacti, u_varfil::LijstAclo, "Onbekend!") : "-";
  } else if (k == "geldtwanneer") {
    static const char* const t[] = {"Altijd", "Vooruit", "Achteruit", "Logische actie", "Logisch waar"};
    w = Uit(t, r.geldtwanneer, "Altijd");
  } else if (k == "treinlengte") {
    // Zero means no length condition. Otherwise treinlengtesoort picks the sign: length 120 with
    // kind 0 gives ">= 120", with another kind "<= 120". The std::string around the sign is needed
    // because two character pointers cannot be added.
    w = r.treinlengte == 0 ? "-" : std::string(r.treinlengtesoort == 0 ? ">" : "<") + "= " + Getal(r.treinlengte);
  } else if (k == "nietgeldiglangzaam") {
    w = JaNee(r.nietgeldiglangzaam);
  } else if (k == "uitgesloten") {
    w = RouteOfNvt(BlokNrs(r.uitgesloten));
  } else if (k == "bestemming") {
    w = RouteOfNvt(BlokNrs(r.bestemming));
  } else if (k == "stopverbod") {
    w = RouteOfNvt(BlokNrs(r.stopverbod));
  } else if (k == "stopvannaar") {
    w = RouteOfNvt(RichtingParen(r.stopvannaar));
  } else if (k == "normaalvannaar") {
    // The setting for all blocks wins over the list: with normaalalle at 1 the stored pairs are
    // not shown, even if there are some.
    w = r.normaalalle == 1 ? "Geldt in alle blokken" : RouteOfNvt(RichtingParen(r.normaalvannaar));
  } else if (k == "geenvertrek") {
    std::string t = RichtingParen(r.geenvertrek);
    // The extra line is only added to a list that has content. Added to an empty text it would
    // make the text non-empty, and RouteOfNvt would no longer turn it into "N.v.t.".
    if (!t.empty() && r.welvertrekdvhe)
      t += "\nWel vertrek indien locomotief rijdt met vaste treinroute (of deze kan starten)";
    w = RouteOfNvt(t);
  } else if (k == "vannaar") {
    w = RouteOfNvt(RichtingDrietallen(r.vannaar));
  } else if (k == "stopstilvanvianaar") {
    w = RouteOfNvt(RichtingDrietallen(r.stopstilvanvianaar));
  } else if (k == "uitgwissels") {
    std::vector<std::string> namen;
    // The lookup in Omgeving() may be unset, so it is tested before each call. A number without a
    // turnout is skipped, and if no name remains the field shows "N.v.t.".
    for (const std::string& nr : Splits(r.uitgwissels, ','))
      if (const Wissels::TWissel* ws = Omgeving().ZoekWissel ? Omgeving().ZoekWissel(static_cast<int>(NaarGetal(nr)))
                                                            : nullptr)
        namen.push_back(ws->GeefOmschrijving());
    w = RouteOfNvt(Regels(namen));
  } else if (k == "gecomb") {
    std::vector<std::string> regels;
    // Groups are separated by ";", items in a group by "," and alternatives in an item by "|". The
    // first item is the kind, the rest are blocks. "K,12|13,*,15" becomes "K 12|13, *, 15" when
    // BlokNr returns the same numbers.
    for (const std::string& groep : Splits(r.gecomb, ';')) {
      const std::vector<std::string> items = Splits(groep, ',');
      if (items.empty()) continue;
      std::vector<std::string> delen;
      for (size_t i = 1; i < items.size(); ++i) {
        // The star is copied as it stands, because it is not a block id and must not go through
        // BlokNr.
        if (items[i] == "*") {
          delen.push_back("*");
          continue;
        }
        std::vector<std::string> nrs;
        for (const std::string& id : Splits(items[i], '|')) nrs.push_back(BlokNr(id));
        delen.push_back(Samen(nrs, "|"));
      }
      // Only a first item that starts with a capital K gives "K "; anything else, an empty item
      // included, gives "G ". The empty test protects the access to the first character.
      const std::string regel = std::string(!items[0].empty() && items[0][0] == 'K' ? "K " : "G ") + Samen(delen, ", ");
      // The prefix is two characters long, so a line of that size holds no blocks and is dropped.
      // A group "K" without further items therefore leaves no trace.
      if (regel.size() > 2) regels.push_back(regel);
    }
    w = RouteOfNvt(Regels(regels));
  } else if (k == "info") {
    w = Info(U_basis::LeesTreinrouteInfo, r.id);
  } else if (k == "waarloko") {
    std::vector<std::string> namen;
    // For kinds "L" and "R" the link is stored on the locomotive side, so the whole list is
    // searched for records whose Dienstregeling holds this id. Kind "C" keeps its locomotives in
    // the route itself, in lokos. Other kinds, or a locomotive list that is not loaded, give an
    // empty text.
    if ((s == "L" || s == "R") && u_varfil::LijstLoko) {
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
        const auto* l = u_varfil::LijstLoko->Records(i);
        for (const std::string& id : Splits(l->Dienstregeling, ','))
          if (NaarGetal(id) == r.id) {
            namen.push_back(l->naam);
            // Stops at the first match, so a locomotive that lists the same id twice is still
            // named once.
            break;
          }
      }
      w = Regels(namen);
    } else {
      w = s == "C" ? Namen(r.lokos, u_varfil::LijstLoko) : std::string();
    }
  } else if (k == "waartype") {
    std::vector<std::string> namen;
    // The same reverse search as for waarloko, now over the drgl field of the train types. Kind
    // "R" appears in both searches because it combines train type and "Rijwindow".
    if ((s == "T" || s == "R") && u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        const auto* t = u_varfil::LijstType->Records(i);
        for (const std::string& id : Splits(t->drgl, ','))
          if (NaarGetal(id) == r.id) {
            namen.push_back(t->omschrijving);
            break;
          }
      }
    w = Regels(namen);
  }
}

// ---- Fixed train routes and their steps ----

namespace {

// The behaviours for which StapTekst shows the length, the alternative stop and the extra distance
// or time. Left out are 0 (block default), 1 (never stop), 6 (as open track) and 9 (a departure
// condition without a stop). A new behaviour in StopGedrag needs a decision here too.
bool InStopSet(int Gedrag) {
  return Gedrag == 2 || Gedrag == 3 || Gedrag == 4 || Gedrag == 5 || Gedrag == 7 || Gedrag == 8 || Gedrag == 10;
}

// Turns Rijgedrag into text. The meaning and the separators of VerderAls differ per behaviour, so
// each case parses it in its own way. A parameter with too few parts, or with a reference that
// cannot be found, mostly gives an empty text rather than half a sentence.
std::string StopGedrag(const u_varfil::TFileDvre& s) {
  const std::string& par = s.VerderAls;
  switch (s.Rijgedrag) {
    case 0: return "Default rijgedrag blok";
    case 1: return "Stop nooit";
    case 2: return "Alleen obv. tijd";
    case 3: return "Op tijdstip van uur: " + par;
    case 4: {
      std::string modus = "Allemaal bezet: ";
      std::string lijst = par;
      // An optional prefix of a star, a mode character and one separator comes before the detector
      // list. "*2,12,13" gives mode 2 and the list "12,13". Without a star the whole text is the
      // list and the mode stays "Allemaal bezet".
      if (par.size() >= 2 && par[0] == '*') {
        // The two \xE9 escapes are single-byte e-acute characters, not UTF-8. The "n" after them
        // is no hexadecimal digit and so ends the escape; a letter from a to f in that place would
        // be read as part of it.
        modus = par[1] == '2' ? "Minimaal \xE9\xE9n bezet: " : par[1] == '3' ? "Allemaal bezet en weer vrij: "
                                                                         : "Allemaal bezet: ";
        // A text of three characters or fewer has no list after the prefix. The size test gives an
        // empty list in that case.
        lijst = par.size() > 3 ? par.substr(3) : std::string();
      }
      std::vector<std::string> melders;
      for (const std::string& m : Splits(lijst, ',')) melders.push_back(Bezet(NaarGetal(m)));
      return "Na bezetmelding(en): " + modus + Samen(melders, ", ");
    }
    case 5: {
      const std::vector<std::string> d = Splits(par, ',');
      // The first part holds train types separated by "|", the second is not shown, and blocks
      // start at the third. "3|5,0,12,14" has types 3 and 5 and blocks 12 and 14. With two parts
      // or fewer there is no block to name.
      if (d.size() <= 2) return {};
      std::vector<std::string> types, blokken;
      for (const std::string& id : Splits(d[0], '|'))
        if (const auto* t = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(id)), u_varfil::LijstType))
          types.push_back(t->omschrijving);
      // Types that no longer exist are skipped above. If none is left the whole text is dropped,
      // since blocks without a type would say nothing.
      if (types.empty()) return {};
      for (size_t i = 2; i < d.size(); ++i) blokken.push_back(BlokNr(d[i]));
      return "Treintype in blok(ken): " + Samen(types, ", ") + " (blokken: " + Samen(blokken, ", ") + ")";
    }
    case 6: return "Gedrag als vrije baan";
    case 7: return "Vertrektijden volgens combinatie treintype / bloktype";
    case 8:
    case 9: {
      const std::vector<std::string> d = Splits(par, ',');
      if (d.size() != 2) return {};
      const auto* a = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(d[0])), u_varfil::LijstAclo);
      if (!a) return {};
      static const char* const t[] = {"is waar", "is niet waar", "wordt waar", "wordt niet waar"};
      return std::string(s.Rijgedrag == 8 ? "Stop; vertrek na logische actie \"" : "Vertrek indien logische actie \"") +
             a->omschrijving + "\" " + Uit(t, NaarGetal(d[1]), "??onbekend??");
    }
    case 10: {
      const std::vector<std::string> d = Splits(par, '|');
      if (d.size() < 5) return {};
      // The stop time is stored in thousandths of a second. Adding 500 before the division rounds
      // to the nearest second: 2600 becomes 3, 2400 becomes 2.
      std::string t = "Wagenlading; bezetmeldpunten " + Bezet(NaarGetal(d[0])) + " stoptijd " +
                      Getal((NaarGetal(d[1]) + 500) / 1000) + "sec";
      bool eerste = true;
      // Action ids start at the seventh part, while five parts are enough for the text above. With
      // five or six parts the loop does not run and no actions are listed.
      for (size_t i = 6; i < d.size(); ++i) {
        const auto* a = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(d[i])), u_varfil::LijstAclo);
        if (!a) continue;
        t += (eerste ? " Logische acties: " : ", ") + ("\"" + a->omschrijving + "\"");
        // Only cleared once an action has really been added, so a missing first action does not
        // swallow the words "Logische acties:".
        eerste = false;
      }
      return t;
    }
    default: return {};
  }
}

// Reads the switching list in groups of four: moment letter with number, kind letter with
// position, time with an optional "C", and a mark. "B12,W1,0,0" gives "Wissel 12 / afbuigend /
// Binnenkomst" for a two-way turnout that exists. Groups that cannot be resolved are left out.
std::string SchakelItems(const std::string& Lijst) {
  const std::vector<std::string> d = Splits(Lijst, ',');
  std::vector<std::string> groepen;
  for (size_t g = 0; g < d.size(); g += 4) {
    // Gives an empty text for a part beyond the end, so an incomplete last group can be read
    // without going outside the list.
    auto item = [&](size_t n) { return g + n < d.size() ? d[g + n] : std::string(); };
    const std::string eerste = item(0), type = item(1), derde = item(2), merk = item(3);
    // The code below reads the first character of both parts, so they must not be empty. Only this
    // group is skipped; the next one still starts four parts further on.
    if (eerste.empty() || type.empty()) continue;
    const char moment = eerste[0];
    const int64_t nummer = NaarGetal(eerste.substr(1));
    const int64_t stand = NaarGetal(type.substr(1));
    // The cast to unsigned char is required: toupper is undefined for a negative char value.
    const char soort = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    const Wissels::TWisselBasis* object =
        Omgeving().ZoekSchakelObject ? Omgeving().ZoekSchakelObject(static_cast<int>(nummer)) : nullptr;
    std::string blok;
    // Without a switching object the group can still refer to a block, written with a "B" after
    // the moment letter: "BB12" is moment B and block id 12. If neither an object nor a block is
    // found, the group is dropped.
    if (!object && eerste.size() > 1 && eerste[1] == 'B') {
      blok = BlokNr(eerste.substr(2));
      if (blok.empty()) continue;
    } else if (!object) {
      continue;
    }
    // A leading "C" means claim always, and the time follows it: "C5" is claim always with 5
    // seconds, "5" is just 5 seconds.
    const bool altijd = !derde.empty() && derde[0] == 'C';
    const int64_t seconden = NaarGetal(altijd ? derde.substr(1) : derde);
    std::string toestand = altijd ? "claim altijd" : "";
    std::string tekst;
    // Null when there is no object or when it is not a TWissel, so it must be tested before the
    // three-way details are read.
    const auto* wissel = dynamic_cast<const Wissels::TWissel*>(object);
    // Every kind except "B" also requires the object. A block reference combined with such a kind
    // ends in the last else and is left out.
    if (soort == 'O' && object) {
      tekst = "Ontkoppelrail " + Getal(nummer);
    } else if (soort == 'S' && object) {
      tekst = "Schakelaar " + Getal(nummer);
      // For a switch the on or off state replaces "claim altijd", while the other kinds keep that
      // text unless a position is shown.
      toestand = stand != 0 ? "aan" : "uit";
    } else if (soort == 'V' && object) {
      tekst = "Vaste kruising (nr: " + Getal(object->Id) + ")";
      if (!altijd) toestand = "claim";
    } else if (soort == 'W' && object) {
      tekst = "Wissel " + Getal(nummer);
      if (wissel && wissel->HeeftMeerDanTweeStanden()) tekst += "/" + Getal(wissel->NummerDrieweg);
      // The search is case-sensitive: a capital moment letter comes with a turnout position, a
      // lower-case one only with a claim. The switch further down ignores case, so "b12,W1" has
      // the same moment text as "B12,W1" but shows "claim" instead of "afbuigend".
      if (std::string("BSVWEM").find(moment) != std::string::npos) {
        static const char* const t[] = {"rechtdoor", "afbuigend", "drieweg", "rechtdoor",
                                        "rechtdoor", "afbuigend", "afbuigend"};
        toestand = Uit(t, stand, "???");
      } else if (!altijd) {
        toestand = "claim";
      }
    } else if (soort == 'B') {
      // The block text found through the "B" form has priority; otherwise the number after the
      // moment letter is used as block id.
      tekst = "Blok " + (blok.empty() ? BlokNr(nummer) : blok);
      if (!altijd) toestand = merk == "M" ? "claim + maak plaats" : "claim";
    } else {
      continue;
    }
    std::string momentTekst;
    switch (std::toupper(static_cast<unsigned char>(moment))) {
      case 'B': momentTekst = "Binnenkomst"; break;
      case 'S': momentTekst = "Gestopt"; break;
      case 'V': momentTekst = "Gaat weer rijden (gewenst)"; break;
      case 'W': momentTekst = "Gaat weer rijden (werkelijk)"; break;
      case 'E':
        momentTekst = "Einde stoptijd";
        // The time is only shown with the end of the stop, as seconds before it: "E7,S0,5,0" gives
        // "Schakelaar 7 / uit / Einde stoptijd (-5sec)".
        if (seconden > 0) momentTekst += " (-" + Getal(seconden) + "sec)";
        break;
      default: momentTekst = type; break;
    }
    groepen.push_back(tekst + (toestand.empty() ? "" : " / " + toestand) + " / " + momentTekst);
  }
  return Samen(groepen, ", ");
}

std::string Sec(int64_t Waarde) { return Getal(Waarde) + " sec"; }

// Gives the text of one field for one step. Fields that have no meaning for the chosen Rijgedrag
// return "-", even if the record still holds a value for them. A key that is not handled gives an
// empty text.
std::string StapTekst(const u_varfil::TFileDvre& s, const std::string& k) {
  const int g = s.Rijgedrag;
  const bool S = InStopSet(g);
  // Shared by the four braking and pulling-away times. They only count with an own mass
  // simulation, and -1 means not filled in; zero is a real value and is shown as "0 sec".
  auto massa = [&](int v) { return s.EigenMassasimulatie && v != -1 ? Sec(v) : std::string("-"); };
  if (k == "dvreblokid") return BlokNr(s.BlokID);
  if (k == "dvreleerremopnul") return JaNee(s.LeerRemmenVanafNul);
  if (k == "dvreinrijbezet")
    return s.Inrijden == 1 ? "bezetmelding(en)"
           : s.Inrijden == 2 ? "bezetmelding(en) en geen lengte opgeslagen"
                             : "N.v.t.";
  if (k == "dvrenietdoorrijden") return JaNee(s.NegeerDoorrijden);
  if (k == "dvremagkeren") return JaNee(s.MagKeren);
  if (k == "dvrereserveerlaat") return JaNee(s.ReserveerLaat);
  if (k == "dvrerangeer") return JaNee(s.Rangeer);
  if (k == "dvreopties") {
    std::vector<std::string> o;
    // Value 2 must be tested first, because it also satisfies the test for higher than zero.
    if (s.Inrijden == 2) o.push_back("Inrijden + opgeslagen lengte");
    else if (s.Inrijden > 0) o.push_back("Inrijden");
    if (s.NegeerDoorrijden) o.push_back("Niet doorrijden");
    if (s.MagKeren) o.push_back("Mag keren");
    if (s.Rangeer) o.push_back(u_varia::IsWdqDatabase ? "Zwaailicht" : "Rangeer");
    if (s.ReserveerLaat) o.push_back("Reserveer laat");
    if (s.EigenMassasimulatie) o.push_back("afwijkende massasimulatie");
    return Samen(o, ", ");
  }
  if (k == "dvreafwmassasim") return JaNee(s.EigenMassasimulatie);
  if (k == "dvreafremgeijkt") return massa(s.StopGeijkt);
  if (k == "dvreafremdecoder") return massa(s.StopDecoder);
  if (k == "dvreoptrekgeijkt") return massa(s.StartGeijkt);
  if (k == "dvreoptrekdecoder") return massa(s.StartDecoder);
  if (k == "dvreblokalt") return BlokNrs(s.AlternatieveBlokken);
  if (k == "dvreinaclo") {
    // Id 0 means no action, so nothing is looked up. An id without a record gives the same "-".
    const auto* a = s.NietInrijdenActie != 0 ? u_varfil::ZoekRecord(s.NietInrijdenActie, u_varfil::LijstAclo) : nullptr;
    if (!a) return "-";
    return a->omschrijving + (s.NietInrijdenStand == 0   ? " (is waar)"
                              : s.NietInrijdenStand == 1 ? " (is niet waar)"
                                                         : "(-)");
  }
  // Three outcomes: "ja" when the ban is set, blank when the step has no alternative blocks, and
  // "-" when it has them without a ban.
  if (k == "dvrealtstopverbod") return s.StopverbodAlternatief ? "ja" : s.AlternatieveBlokken.empty() ? "" : "-";
  if (k == "dvrestopgedrag") return StopGedrag(s);
  if (k == "dvrestoptijd") {
    // Behaviours 2, 4 and 5 have a minimum and a maximum in seconds. Behaviour 3 departs at a
    // clock time and shows only the minimum.
    if (g == 2 || g == 4 || g == 5) return Getal(s.StopTijdMin) + "/" + Sec(s.StopTijdMax);
    return g == 3 ? Getal(s.StopTijdMin) : "-";
  }
  if (k == "dvreextravoorrang") return s.ExtraVoorrang ? "ja" : "-";
  if (k == "dvrevertraag") return g == 4 || g == 5 ? Getal(s.VertraagMin) + "/" + Sec(s.VertraagMax) : "-";
  if (k == "dvretreintype")
    return g >= 2 && g <= 6 && s.WijzigTreintype > 0 ? NaamVan(s.WijzigTreintype, u_varfil::LijstType, "-") : "-";
  if (k == "dvreontkoppel") {
    static const char* const t[] = {"-", "Getrokken (gewenst)", "Getrokken (werkelijk)", "Geduwd (gewenst)",
                                    "Geduwd (werkelijk)"};
    return Uit(t, s.Ontkoppelen);
  }
  if (k == "dvrelengte") {
    if (!S) return "-";
    static const char* const t[] = {"N.v.t.",
                                    "Opslaan",
                                    "Ophalen",
                                    "Opslaan + treintype",
                                    "Ophalen + treintype",
                                    "Opslaan + stuurstand",
                                    "Ophalen + stuurstand",
                                    "Opslaan + treintype + stuurstand",
                                    "Ophalen + treintype + stuurstand"};
    std::string l = s.TreinlengteActie < 9 ? t[s.TreinlengteActie] : "?? " + Getal(s.TreinlengteActie);
    if (s.VanuitKant == 1) l += " / Kant A";
    if (s.VanuitKant == 2) l += " / Kant B";
    return l;
  }
  // KadeeTijd is stored in thousandths and shown with one decimal, so 2500 is shown as two and a
  // half. The decoder step follows it.
  if (k == "dvrekadee")
    return g >= 2 && g <= 6 && s.KadeeTijd != 0 ? Vast(s.KadeeTijd * 0.001, 1) + " op stap " + Getal(s.KadeeStap)
                                                : "-";
  if (k == "dvreschakelitem") return SchakelItems(s.Schakelacties);
  // A value of 999 or more stands for no limit. The branch for dvremaxsnelgeldig uses the same
  // boundary, so the two must change together.
  if (k == "dvremaxsnel") return s.MaxSnelheid < 999 ? Getal(s.MaxSnelheid) : "-";
  if (k == "dvreminsnel") return s.MaxSnelheid != 0 ? Getal(s.MinSnelheid) : "-";
  if (k == "dvremaxsnelloc") {
    static const char* const t[] = {"-", "1e stap", "2e stap", "3e stap", "Minimum", "Gemiddelde"};
    return Uit(t, s.MaxSnelheidStap, "");
  }
  if (k == "dvremaxsnelgeldig") {
    static const char* const t[] = {"", "Tot het bereiken van de stopsectie", "Na het bereiken van de stopsectie",
                                    "Na stoppen gedurende afstand of tijd"};
    // Values 1 to 3 have their own text. Any other value means the whole block, but only if there
    // is a limit at all, either as a speed below 999 or as a decoder step; otherwise the field
    // shows "-".
    if (s.MaxGeldigheid >= 1 && s.MaxGeldigheid <= 3) return t[s.MaxGeldigheid];
    return s.MaxSnelheid < 999 || s.MaxSnelheidStap != 0 ? "In het gehele blok" : "-";
  }
  if (k == "dvremaxsnelkortcm") return s.MaxGeldigheid == 3 ? Getal(s.MaxGeldigCm) + " cm" : "-";
  if (k == "dvremaxsnelkortsec") return s.MaxGeldigheid == 3 ? Sec(s.MaxGeldigSec) : "-";
  if (k == "dvrealtstop") {
    if (!S || s.AlternatieveStopplaats == 0) return "-";
    // Value 11 is no detector number but the choice for deviating detectors, which the branch for
    // dvrealtbztpunten then lists.
    return s.AlternatieveStopplaats == 11 ? "Anders" : Getal(s.AlternatieveStopplaats);
  }
  // Stored in millimetres and shown in centimetres with one decimal: 125 is shown as twelve and a
  // half.
  if (k == "dvrealtdoorcm") return S && s.DoorrijdenMm != 0 ? Trim(Vast(s.DoorrijdenMm / 10.0, 1)) : "-";
  if (k == "dvrealtdoorsec") return S && s.DoorrijdenSec > 0 ? Getal(s.DoorrijdenSec) : "-";
  if (k == "dvrealtbztpunten") {
    if (s.AlternatieveStopplaats != 11) return "-";
    std::string t;
    u_bztvar::GeefBezetPuntenTekst(s.AlternatieveBezetmelders, t);
    return t;
  }
  return {};
}

// Decides in LeesDvhe whether a key belongs to a step or to the route itself. Each key that
// StapTekst handles must be here; a missing one would fall through to the route fields and leave w
// unset.
const char* const kStapSleutels[] = {
    "dvreblokid",        "dvreleerremopnul",  "dvreinrijbezet",    "dvrenietdoorrijden", "dvremagkeren",
    "dvrereserveerlaat", "dvrerangeer",       "dvreopties",        "dvreafwmassasim",    "dvreblokalt",
    "dvreinaclo",        "dvrealtstopverbod", "dvrestopgedrag",    "dvrestoptijd",       "dvreextravoorrang",
    "dvrevertraag",      "dvretreintype",     "dvreontkoppel",     "dvrelengte",         "dvrekadee",
    "dvreschakelitem",   "dvremaxsnel",       "dvreminsnel",       "dvremaxsnelloc",     "dvremaxsnelgeldig",
    "dvremaxsnelkortcm", "dvremaxsnelkortsec", "dvreafremgeijkt",  "dvreafremdecoder",   "dvreoptrekgeijkt",
    "dvreoptrekdecoder", "dvrealtstop",       "dvrealtdoorcm",     "dvrealtdoorsec",     "dvrealtbztpunten",
};

}  // namespace

// Serves both the route and its steps: with a step key the record is not used and the values come
// from Extra.Stappen, with any other key they come from the TFileDvhe.
void LeesDvhe(const void* Record, const std::string& k, const TExtra& Extra, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"blokidstart", "Richtingsblok"}, {"eindactie", "Na laatste blok"},
      {"keernastop", "Einde route: keer locomotief"}, {"ophefclaim", "Einde route: opheffen claims"},
      {"eenmalig", "Eenmalige route"}, {"zwaailicht", "Zwaailicht (gehele route)"},
      {"blokaanvrij", "Aantal blokken vrij"}, {"blokclaim", "Claim blokken meteen"},
      {"inclwissels", "Wisselstraat ook vrij"}, {"aclo", "Logische actie is waar"},
      {"alleenvoor", "Geldig bij locomotief"}, {"netwerkid", "Netwerk identificatie"},
      {"netwerkvervolg", "Vervolg op andere Pc"}, {"dvreblokid", "Blokken"},
      {"dvreleerremopnul", "Leer remmen vanaf 0 sec"}, {"dvreinrijbezet", "Inrijden bij"},
      {"dvrenietdoorrijden", "Niet doorrijden in blok"}, {"dvremagkeren", "Ontheffing keerverbod"},
      {"dvrereserveerlaat", "Reserveer laat"}, {"dvreopties", "Diverse opties"},
      {"dvreafwmassasim", "Afw.massasimulatie"}, {"dvreafremgeijkt", "Geijkt: 50 -> 0"},
      {"dvreafremdecoder", "Decoder: max -> 0"}, {"dvreoptrekgeijkt", "Geijkt: 0 -> 50"},
      {"dvreoptrekdecoder", "Decoder: 0 -> max"}, {"dvreblokalt", "Alternatief"},
      {"dvreinaclo", "Niet inrijden als logische actie"}, {"dvrealtstopverbod", "Stopverbod alternatieve blok(ken)"},
      {"dvrestopgedrag", "Stopgedrag"}, {"dvrestoptijd", "Stoptijd min/max"},
      {"dvreextravoorrang", "Verhoog voorrang"}, {"dvrevertraag", "Extra stoptijd min/max"},
      {"dvretreintype", "Wijzig in treintype"}, {"dvreontkoppel", "Ontkoppelen"}, {"dvrelengte", "Lengte in blok"},
      {"dvrekadee", "Kadee"}, {"dvreschakelitem", "Diverse opties"}, {"dvremaxsnel", "Max.snelheid geijkt"},
      {"dvreminsnel", "Min.snelheid geijkt"}, {"dvremaxsnelloc", "Max.snelheid decoderstap"},
      {"dvremaxsnelgeldig", "Geldigheid snelheidsbeperking"}, {"dvremaxsnelkortcm", "Afstand"},
      {"dvremaxsnelkortsec", "Tijd"}, {"dvrealtstop", "Alternatieve stopmelder"},
      {"dvrealtdoorcm", "Doorrijden centimeters"}, {"dvrealtdoorsec", "Doorrijden seconden"},
      {"dvrealtbztpunten", "Afwijkende bezetmelder(s)"},
  };
  if (!Record) {
    // This heading depends on the kind of database and therefore cannot be in the fixed table.
    // StapTekst makes the same choice for dvreopties.
    if (k == "dvrerangeer")
      w = u_varia::IsWdqDatabase ? "Zwaailicht aan" : "Rangeerbeweging";
    else
      w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileDvhe*>(Record);
  // A step key is a whole item of the list, never a part of one.
  if (std::find(std::begin(kStapSleutels), std::end(kStapSleutels), k) != std::end(kStapSleutels)) {
    std::vector<std::string> regels;
    // The list of steps may be absent, in which case there are no lines. Each step adds one entry
    // in list order, even when its text is empty.
    if (Extra.Stappen)
      for (const u_varfil::TFileDvre& s : *Extra.Stappen) regels.push_back(StapTekst(s, k));
    w = Regels(regels);
    return;
  }
  // Claiming at once and including the turnouts only have meaning when more than one block must be
  // free. With 0 or 1 both fields show "-", whatever is stored.
  const bool vrij = r.blokaanvrij > 1;
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "blokidstart") {
    w = BlokNr(r.blokidstart);
  } else if (k == "eindactie") {
    static const char* const t[] = {"Automatisch verder rijden", "Wacht in dit blok", "Herhaal route",
                                    "Stop automatisch rijden"};
    // The bound protects the table of four; a higher value leaves w as it was. Entry 3, stop
    // automatic running, is also the value that the next branch tests before it shows keernastop.
    if (r.eindactie < 4) w = t[r.eindactie];
  } else if (k == "keernastop") {
    w = r.eindactie == 3 ? JaNee(r.keernastop) : "-";
  } else if (k == "ophefclaim") {
    w = JaNee(r.ophefclaim);
  } else if (k == "eenmalig") {
    w = JaNee(r.eenmalig);
  } else if (k == "zwaailicht") {
    w = JaNee(r.zwaailicht);
  } else if (k == "blokaanvrij") {
    w = Getal(r.blokaanvrij);
  } else if (k == "blokclaim") {
    w = vrij ? JaNee(r.blokclaim) : "-";
  } else if (k == "inclwissels") {
    w = vrij ? JaNee(r.inclwissels) : "-";
  } else if (k == "aclo") {
    w = NaamVan(r.aclo, u_varfil::LijstAclo, "-");
  } else if (k == "alleenvoor") {
    const std::string namen = Namen(r.alleenvoor, u_varfil::LijstLoko);
    // An empty list of locomotives means no restriction, so it is shown as all locomotives and not
    // as a blank.
    w = namen.empty() ? "Alle locomotieven" : namen;
  } else if (k == "netwerkid") {
    w = r.netwerkid == 0 ? std::string("n.v.t.") : Getal(r.netwerkid);
  } else if (k == "netwerkvervolg") {
    w = r.netwerkvervolg == 0 ? std::string("n.v.t.") : Getal(r.netwerkvervolg);
  }
}

// ---- Manual train routes ----

void LeesHatr(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"vrij", "Indien bezet: zet in blok en geef straat vrij"},
      {"geluid", "Straat geselecteerd"}, {"geluidfout", "Straat bezet"},
      {"verwijderhandregelaar", "Verwijder handregelaar na laatste opdracht"}, {"vannaar", "Start van / naar"},
      {"hatrpuntnr", "Punt wisselstraat"}, {"hatropdracht", "Verklarende opdracht"},
  };
  // As in the other two readers, a null Record asks for the heading, and the cast below relies on
  // this early return.
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileHatr*>(Record);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "vrij") {
    w = JaNee(r.vrij);
  } else if (k == "geluid") {
    w = r.geluid;
  } else if (k == "geluidfout") {
    w = r.geluidfout;
  } else if (k == "verwijderhandregelaar") {
    w = JaNee(r.verwijderhandregelaar);
  } else if (k == "vannaar") {
    w = r.vannaar.empty() ? std::string("-") : VanNaar(r.vannaar, " -> ");
  } else if (k == "hatrpuntnr" || k == "hatropdracht") {
    std::vector<std::string> regels;
    // Points are separated by character 0x1B and the fields within a point by 0x1C, so ordinary
    // punctuation in a description does not split it.
    for (const std::string& punt : Splits(r.punten, '\x1B')) {
      const std::vector<std::string> d = Splits(punt, '\x1C');
      const size_t n = k == "hatrpuntnr" ? 0 : 1;
      // Field 0 is the point, field 1 the explanation. A point without that field adds an empty
      // entry instead of being skipped, so both keys produce the same number of entries in the
      // same order.
      regels.push_back(n < d.size() ? d[n] : std::string());
    }
    w = Regels(regels);
  }
}

}  // namespace u_varfillees::intern
