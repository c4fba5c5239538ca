// Special actions: building an action from its record, evaluating its
// condition lines and crossing series, carrying out its kind and queueing its
// jobs, clock times, the per-cycle step and the run state.
#include "u_varrdn_acti.h"

#include <algorithm>
#include <charconv>

#include "Wissels.h"
#include "ansi.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_opstel.h"
#include "u_willekeur.h"
#include "wisselopdracht.h"

namespace u_varrdn {

namespace {

// The whole text as a decimal number (leading and trailing blanks allowed).
bool LeesGetal(const std::string& Tekst, int& Waarde) {
  // Trimming first means a text of blanks counts as no number rather than as zero.
  const std::string t = platform::Trim(Tekst);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over by
  // hand.
  if (*b == '+') ++b;
  auto [p, fout] = std::from_chars(b, e, Waarde);
  // The whole text has to be consumed: "12a" fails, although Waarde has already been set to 12 by
  // then. Callers must therefore test the result before using Waarde.
  return fout == std::errc() && p == e;
}

// Works on a local copy, so a half-read text such as "12a" gives Standaard and not 12.
int GetalOf(const std::string& Tekst, int Standaard) {
  int w = 0;
  return LeesGetal(Tekst, w) ? w : Standaard;
}

// Inverse of Samen: "2,4,6" becomes 2, 4, 6. Elements that are not numbers are dropped without a
// message, and an empty text gives an empty list.
std::vector<int> Posities(const std::string& Lijst) {
  std::vector<int> uit;
  if (Lijst.empty()) return uit;
  for (const std::string& s : platform::Splits(Lijst, ','))
    if (int p = 0; LeesGetal(s, p)) uit.push_back(p);
  return uit;
}

// Writes the text form in which TActiReeks keeps its Reeks and Open. An empty list gives an empty
// text, which BepaalWaar tests for with Open.empty().
std::string Samen(const std::vector<int>& Lijst) {
  std::string uit;
  for (int p : Lijst) uit += (uit.empty() ? "" : ",") + std::to_string(p);
  return uit;
}

// Kinds whose Blok the constructor looks up from blokid. Kind 16 also uses Blok but is absent
// here, because it takes its two blocks from vannaar.
bool IsBlokSoort(uint8_t Soort) {
  switch (Soort) {
    case 5: case 6: case 7: case 15: case 22: case 24: case 25: case 26: case 27:
    case 31: case 32: case 33: case 34: case 38: case 39: case 40:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A text is tied to its meaning by position alone, so inserting one in the middle shifts all that
// follow. With fewer than 61 entries the last elements would be null pointers.
const std::array<const char*, 61> LogischeActieTeksten = {
    "(N.v.t.)",
    "Locomotief rijdt",
    "Locomotief staat stil",
    "Locomotief is in blok",
    "Locomotief is niet in blok",
    "Locomotief rijdt van/naar blok",
    "Locomotief rijdt in tractie",
    "Locomotief is in blok en rijdt in tractie",
    "Locomotief rijdt zonder wagens",
    "Locomotief rijdt met wagens",
    "Treintype rijdt van/naar blok",
    "Blok is vrij",
    "Blok is bezet",
    "Blok is geclaimd",
    "Blok is bezet komend uit blok (alle locomotieven)",
    "Blok is bezet door trein (alle locomotieven)",
    "Blok is bezet door locomotief komend uit blok",
    "Blok is bezet door trein en eerste in blokgroep",
    "Blok is gereserveerd",
    "Blok is gereserveerd door getrokken trein",
    "Blok is gereserveerd door treinstel/trekduw",
    "Blok is vrij doch wel treinlengte",
    "Blok heeft foutstatus",
    "Blok rijdt trein van/naar",
    "Blok trein rijdt",
    "Blok trein staat stil",
    "Blok is bezet en trein rijdt verder",
    "Blok is bezet en trein kan niet verder",
    "Blok is bezet en trein kan niet verder + variabele treinroute",
    "Blok is bezet door treintype",
    "Blok is bezet maar niet door treintype",
    "Blok is bezet door getrokken trein",
    "Blok is bezet door treinstel/trekduw",
    "Blok is bezet door locomotief die vooruit rijdt",
    "Blok is bezet door locomotief die achteruit rijdt",
    "Blok is bezet door trein en voorrang is verhoogd",
    "Blok is bezet door digitale locomotief",
    "Blok is bezet door analoge locomotief",
    "Aantal blokken bezet: stilstaande trein(en)",
    "Aantal blokken bezet: treinen",
    "Aantal blokken bezet: treintype",
    "Aantal blokken bezet: treintype of opgeslagen",
    "Locomotief is digitaal",
    "Locomotief is analoog",
    "Rijden: niet",
    "Rijden: naar opstelblokken",
    "Rijden: volgens bestemming",
    "Rijden: automatisch",
    "Poort: AND",
    "Poort: OR",
    "Bezetmeldpunt is bezet",
    "Noodstop vanuit digitale centrale",
    "Stilstand melden van een trein",
    "Voorrang: willekeurig",
    "Voorrang: op basis van lijst",
    "Voorrang: minst gereden afstand",
    "Voorrang: minst gereden tijd",
    "Nieuwe dag",
    "Extern tableau (aan/uit)",
    "Vergelijk twee telfuncties",
    "10 seconde na opheffen noodstop: 1 seconde waar"};

// The position of a text equals the Soort value handled in VoerUit: position 8 is the emergency
// stop button and case 8 carries it out. Keep the order of this table and the case numbers in
// step.
const std::array<const char*, 42> TActiObject::SoortNamen = {
    "Zet adres in stand: recht",
    "Zet adres in stand: afbuigend",
    "Afspelen van een geluid of video",
    "Adres: recht (waar) of afbuigend (niet waar)",
    "Adres: afbuigend (waar) of recht (niet waar)",
    "Laat trein stoppen in het blok",
    "Koppel handregelaar aan locomotief/blok",
    "Loskoppelen handregelaar van locomotief",
    "Externe knop: 'noodstop'",
    "Externe knop: 'rijden naar opstelsporen'",
    "Externe knop: 'automatisch rijden'",
    "Externe knop: 'stop automatisch rijden'",
    "Externe knop: 'rijden volgens bestemming'",
    "Logische indicatie",
    "Kraanmacro",
    "Start automatisch rijden in blok",
    "Blokkeer rijden van/naar blok",
    "Ontvang bezetmelding binnen 'interval .. seconde'",
    "Externe knop: toggle 'geen geluid'",
    "Externe knop: toggle 'geen rokende schoorstenen'",
    "Externe knop: geen geluid",
    "Externe knop: geen rokende schoorstenen",
    "Activeer vaste treinroute bij locomotief",
    "Aansturing rijwindow",
    "\"GO\" uitvoeren bij locomotief",
    "Toon rijwindow van locomotief",
    "Toon rijwindow van locomotief (zolang waar)",
    "Verberg rijwindow van locomotief",
    "Rijwindow: stop loc aan",
    "Rijwindow: stop loc aan (zolang waar)",
    "Rijwindow: stop loc uit",
    "Zet blok handmatig geblokkeerd",
    "Blok handmatig geblokkeerd (zolang waar)",
    "Ophef handmatige blokkade bij blok",
    "Noodstop uitvoeren bij locomotief",
    "Alle wissels defect",
    "Alle wissels defect (zolang waar)",
    "Ophef alle defecte wissels",
    "Opslaan treinlengte bij blok",
    "Ophalen treinlengte uit blok",
    "Claim blokken en/of wissels",
    "",
};

// ---- Creation ----

TActiObject::TActiObject(u_varfil::TFileActi* Record, TWisselDec* Dec) : Decoder(Dec) {
  if (!Record) return;
  const u_varfil::TFileActi& r = *Record;
  Naam = r.omschrijving;
  Conditie = r.actiesoort;
  Id = r.id;
  Tijden = r.tijdstipmodel;
  AantalWaar = r.aantlog;
  DecoderSoort = r.functype;
  PulsTijd = r.functijd;
  NietNaar = r.nietnaar;
  NoodstopOpheffen = r.noodophef;
  VerhoogVoorrang = r.verhoogvoorrang;
  AdresNummer = r.adres;
  Vertraging = r.vertraag;
  Interval = r.interval;
  TijdensNoodstop = r.tijdensnoodstop;
  Soort = static_cast<uint8_t>(r.aansturing);
  Geluid = r.sound;
  Kans = r.sndkns;
  GeluidHerhalen = r.sndherhaal;
  AlleenInOpstel = r.stoplocopstel;
  KraanSoort = r.kraanid;
  KraanMacro = r.kraanmacro;
  KraanSluiten = r.kraanafsluiten;
  EerstKeren = r.keren;
  // Condition 5 repeats by time; starting at 0 makes it due in the first cycle whose tick is above
  // 0. Other conditions start unarmed, as VolgendeTijd also serves the Opstelspoor step in
  // VerwerkCyclus.
  VolgendeTijd = Conditie == 5 ? 0 : u_tick::kNietGewapend;
  if (Conditie == 5 && Interval == 0) {
    // The editor never writes it; a file may. Every cycle would be too often.
    Interval = kStandaardInterval;
    if (f_mdi)
      f_mdi->VoegMeldingToe("Speciale actie \"" + Naam + "\": herhaalinterval 0 ms, " +
                            std::to_string(kStandaardInterval) + " ms wordt gebruikt.");
  }

  // Condition 4 works on clock times, the others on condition lines. Naam, Id, Tijden and Soort
  // must be filled before this point because both readers use them, and Regels must exist before
  // LeesOverweg looks up its keys in it.
  if (Conditie != 4)
    LeesConditie(r);
  else
    LeesKlokTijden();

  // Everything below resolves ids through the main window. Without it the pointers keep their
  // defaults and no series are read.
  if (!f_mdi) return;
  if (IsBlokSoort(Soort)) Blok = f_mdi->ZoekBlok(r.blokid);
  switch (Soort) {
    case 6:
    case 7: {
      Handregelaar = r.handid >= 0 ? u_varfil::ZoekRecord(r.handid, u_varfil::LijstHand) : nullptr;
      Lok = r.lokoid > 0 ? f_mdi->ZoekLok(r.lokoid) : nullptr;
      LokId = r.lokoid;
      TreintypeId = r.TypeID;
      // A handheld coupling is kept whole or dropped whole. If lokoid is 12 and that locomotive
      // cannot be found, the controller, locomotive, id and train type are all cleared, so no half
      // coupling is left. A negative handid does not count as a broken reference. Kind 7 skips
      // this check and keeps whatever was found.
      if (Soort == 6) {
        const bool regelaarWeg = r.handid >= 0 && !Handregelaar;
        const bool niets = r.lokoid <= 0 && r.blokid < 0;
        const bool lokWeg = r.lokoid > 0 && !Lok;
        const bool typeWeg = r.TypeID > 0 && !u_varfil::ZoekRecord(r.TypeID, u_varfil::LijstType);
        if (regelaarWeg || niets || lokWeg || typeWeg) {
          Handregelaar = nullptr;
          Lok = nullptr;
          LokId = -1;
          TreintypeId = -1;
        }
      }
      break;
    }
    case 13:
      LogischeActie = u_varfil::ZoekRecord(r.acloid, u_varfil::LijstAclo);
      LogischGebruik = static_cast<uint8_t>(r.aclozet);
      break;
    case 15:
      Handregelaar = r.handid >= 0 ? u_varfil::ZoekRecord(r.handid, u_varfil::LijstHand) : nullptr;
      break;
    // The pair comes from vannaar: "12|15" gives Blok 12 and NaarBlok 15. They are set together or
    // not at all, matching the test on both in VoerUit.
    case 16: {
      const std::vector<std::string> d = platform::Splits(r.vannaar, '|');
      TBlok* van = d.size() >= 2 ? f_mdi->ZoekBlok(GetalOf(d[0], -1)) : nullptr;
      TBlok* naar = d.size() >= 2 ? f_mdi->ZoekBlok(GetalOf(d[1], -1)) : nullptr;
      if (van && naar) {
        Blok = van;
        NaarBlok = naar;
      }
      break;
    }
    case 22:
      Lok = r.lokoid > 0 ? f_mdi->ZoekLok(r.lokoid) : nullptr;
      LokId = r.lokoid;
      TreintypeId = r.TypeID;
      OpstelspoorId = r.opstid;
      VasteRoute = u_varfil::ZoekRecord(r.dvheid, u_varfil::LijstDvhe);
      break;
    // No Lok pointer is looked up for this kind; VoerUit tests LokId alone.
    case 23:
      LokId = r.lokoid;
      Stap = r.loksnelheid;
      Richting = r.lokrichting;
      Functies = r.lokfunc;
      Licht = r.loklicht;
      break;
    case 24: case 25: case 26: case 27: case 34: case 40:
      Lok = r.lokoid > 0 ? f_mdi->ZoekLok(r.lokoid) : nullptr;
      LokId = r.lokoid;
      // Claims mix two sorts of item: "B12,7" means block 12 and turnout 7. Items that are
      // unreadable or not found are left out of the lists.
      if (Soort == 40 && !r.claims.empty()) {
        for (const std::string& item : platform::Splits(r.claims, ',')) {
          if (!item.empty() && (item[0] == 'B' || item[0] == 'b')) {
            if (TBlok* b = f_mdi->ZoekBlok(GetalOf(item.substr(1), -1))) ClaimBlokken.push_back(b);
          } else if (int n = 0; LeesGetal(item, n)) {
            if (Wissels::TWissel* w = f_mdi->ZoekWissel(n)) ClaimWissels.push_back(w);
          }
        }
      }
      break;
    case 28: case 29: case 30:
      StopLokken = r.stoplokos;
      StopTypes = r.stoptypes;
      break;
    default:
      break;
  }
  LeesOverweg(r.overweg);
}

TActiObject::~TActiObject() = default;

// Fills Regels in pairs: an even index holds the key, the next odd index its state, "B" for
// occupied or true and "V" for free or false. "12,L3" gives "12", "V", "L3" and then "B" or "V".
// The other methods step through Regels by two, so a line must be added together with its state.
void TActiObject::LeesConditie(const u_varfil::TFileActi& r) {
  if (r.bezetmelders.empty()) return;
  for (const std::string& ruw : platform::Splits(r.bezetmelders, ',')) {
    const std::string item = platform::Trim(ruw);
    if (item.empty()) continue;
    if (item[0] == 'L' || item[0] == 'l') {
      u_varfil::TFileAclo* aclo = u_varfil::ZoekRecord(GetalOf(item.substr(1), -1), u_varfil::LijstAclo);
      if (!aclo) continue;
      // The coupling stores the address of this object, as the detection point does further down,
      // so the object has to stay where it was built.
      if (f_mdi) f_mdi->Koppeling(aclo).Acties.push_back(this);
      Regels.push_back({"L" + std::to_string(aclo->id), nullptr, aclo});
      // A logical action starts with its present value, whereas a detection point starts as "V"
      // until BezetWijziging reports on it.
      Regels.push_back({aclo->waarde ? "B" : "V", nullptr, nullptr});
      continue;
    }
    int nummer = 0;
    if (!LeesGetal(item, nummer)) continue;
    TBezet* punt = f_mdi ? f_mdi->GeefBezet(nummer, "Speciale actie: " + Naam) : nullptr;
    if (punt) {
      punt->VoegActieToe(TBezetDoel(static_cast<TBezetVolger*>(this)));
      // Kinds 8 to 12 and 18 to 21 are the external buttons and 17 waits for a report within an
      // interval; their points get this setting, and kind 17 also has its reports watched.
      if ((Soort >= 8 && Soort <= 12) || (Soort >= 17 && Soort <= 21)) punt->ZetGeenSpookControle();
      if (Soort == 17) punt->ZetMeldingBewaakt();
    }
    // The pair is added even when there is no point. The key can then still be found by
    // LeesOverweg, but the state stays "V" because BezetWijziging matches on a non-null pointer.
    Regels.push_back({std::to_string(nummer), punt, nullptr});
    Regels.push_back({"V", nullptr, nullptr});
  }
}

// Reads items of exactly six characters: hour, a separator, minutes and a letter. "08:15A"
// registers minute 8 * 60 + 15 = 495 with letter A. The keys handed back are collected in
// KlokTijden, where VerwerkKlokTijd looks for them.
void TActiObject::LeesKlokTijden() {
  if (!f_mdi || !ActiDiensten->HeeftKlok() || Tijden.empty()) return;
  std::string fout;
  for (const std::string& item : platform::Splits(Tijden, ',')) {
    // An item of another length is passed over silently; one of the right length with a bad hour
    // or minute ends up in the message below.
    if (item.size() != 6) continue;
    const std::string uur = item.substr(0, 2);
    const std::string letter = item.substr(5, 1);
    int min = -1;
    int u = -1;
    const bool minGoed = LeesGetal(item.substr(3, 2), min) && min >= 0 && min <= 59;
    const bool uurGoed = uur == "**" || (LeesGetal(uur, u) && u >= 0 && u <= 23);
    if (!minGoed || !uurGoed) {
      fout += (fout.empty() ? "" : ", ") + item;
      continue;
    }
    if (uur == "**") {
      // Two asterisks stand for every hour: "**:15A" registers 24 times, from minute 15 to minute
      // 1395.
      for (int h = 0; h < 24; ++h) KlokTijden += ActiDiensten->VoegKlokTijdToe(h * 60 + min, Id, letter) + ",";
    } else {
      KlokTijden += ActiDiensten->VoegKlokTijdToe(u * 60 + min, Id, letter) + ",";
    }
  }
  if (!fout.empty())
    f_mdi->VoegMeldingToe("Speciale actie \"" + Naam + "\": onjuiste tijden overgeslagen: " + fout);
}

// The first four fields, split at "|", are series; the options follow as hold time, "h", "f" and
// "2". Each option is read at index 4 and then erased, so the next one moves into that place and
// the order of these blocks is fixed. "1,2,3||||5|h|f|2" gives one series, a hold time of 5000 and
// all three switches on.
void TActiObject::LeesOverweg(const std::string& Tekst) {
  if (Tekst.empty()) return;
  std::vector<std::string> items = platform::Splits(Tekst, '|');
  if (items.size() >= 5) {
    const std::string t = platform::Trim(items[4]);
    items.erase(items.begin() + 4);
    int sec = 0;
    if (t.empty()) {
      VasthoudTijd = 0;
    } else if (!LeesGetal(t, sec) || sec < 0) {
      if (f_mdi)
        f_mdi->VoegMeldingToe("Speciale actie \"" + Naam + "\": vasthoudtijd \"" + t +
                              "\" is geen getal en wordt overgeslagen.");
    } else {
      // The limit is applied in seconds, before multiplying, so a very large number cannot
      // overflow the product.
      VasthoudTijd = static_cast<uint16_t>(std::min(sec, kMaxVasthoudTijd / 1000) * 1000);
    }
  }
  if (items.size() >= 5) {
    VolgOpen = items[4] == "h";
    items.erase(items.begin() + 4);
  }
  if (items.size() >= 5) {
    WachtOpVrij = items[4] == "f";
    items.erase(items.begin() + 4);
  }
  if (items.size() >= 5) {
    TweeMelders = items[4] == "2";
    items.erase(items.begin() + 4);
  }
  for (const std::string& reeks : items) {
    if (reeks.empty()) continue;
    // Series beyond the fixed number of slots are dropped.
    if (ReeksAantal >= Reeksen.size()) break;
    std::vector<int> posities;
    std::vector<TBlok*> paren;
    for (const std::string& el : platform::Splits(reeks, ',')) {
      // "12~15" is a block pair, from 12 to 15, and not a sensor. Pairs are stored flat, two
      // pointers at a time, and only when both blocks exist, so the list keeps an even length.
      if (const size_t t = el.find('~'); t != std::string::npos) {
        TBlok* a = f_mdi ? f_mdi->ZoekBlok(GetalOf(el.substr(0, t), -1)) : nullptr;
        TBlok* b = f_mdi ? f_mdi->ZoekBlok(GetalOf(el.substr(t + 1), -1)) : nullptr;
        if (a && b) {
          paren.push_back(a);
          paren.push_back(b);
        }
        continue;
      }
      int nummer = 0;
      if (!LeesGetal(el, nummer)) continue;
      const std::string sleutel = std::to_string(nummer);
      for (size_t i = 0; i + 1 < Regels.size(); i += 2)
        if (Regels[i].Tekst == sleutel) {
          // Stores the one-based position of the state line, not of the key: a key at index 2 has
          // its state at index 3, which is position 4. When a key occurs twice, the first one is
          // used.
          posities.push_back(static_cast<int>(i) + 2);
          break;
        }
    }
    // A series needs a first sensor and at least one after it. A shorter one is skipped before a
    // slot is taken, so the slots in use stay contiguous.
    if (posities.size() < 2) continue;
    TActiReeks& r = Reeksen[ReeksAantal++];
    r.Reeks = Samen(posities);
    // A null Paren means that the series has no direction condition; BepaalWaar then treats it as
    // ready as soon as it closes.
    if (!paren.empty()) r.Paren = std::make_unique<std::vector<TBlok*>>(std::move(paren));
  }
}

// ---- Condition lines ----

bool TActiObject::IsRegelBezet(int Positie) const {
  // Positions are one-based, and anything out of range counts as not occupied.
  return Positie >= 1 && static_cast<size_t>(Positie) <= Regels.size() && Regels[Positie - 1].Tekst == "B";
}

std::string TActiObject::GeefSleutel(int Positie) const {
  // Takes the position of a state line and returns the key just before it: position 4 gives the
  // text at index 2. Position 1 has no key and gives an empty text.
  if (Positie < 2 || static_cast<size_t>(Positie) > Regels.size()) return {};
  return Regels[Positie - 2].Tekst;
}

std::vector<u_varfil::TFileAclo*> TActiObject::GeefLogischeActies() const {
  std::vector<u_varfil::TFileAclo*> uit;
  for (size_t i = 0; i < Regels.size(); i += 2)
    if (Regels[i].Logisch) uit.push_back(Regels[i].Logisch);
  return uit;
}

void TActiObject::BezetWijziging(TBezet* Punt, bool Bezet) {
  bool gevonden = false;
  // All lines of this point are updated before the condition is evaluated, so a point listed twice
  // leads to one evaluation on consistent states.
  for (size_t i = 0; i + 1 < Regels.size(); i += 2)
    if (Punt && Regels[i].Punt == Punt) {
      Regels[i + 1].Tekst = Bezet ? "B" : "V";
      gevonden = true;
    }
  if (gevonden) VerwerkBezetmelder();
}

// The new state is read from the record itself, so the caller must change waarde before calling
// this.
void TActiObject::LogischeActieWijziging(u_varfil::TFileAclo* Record) {
  bool gevonden = false;
  for (size_t i = 0; i + 1 < Regels.size(); i += 2)
    if (Record && Regels[i].Logisch == Record) {
      Regels[i + 1].Tekst = Record->waarde ? "B" : "V";
      gevonden = true;
    }
  if (gevonden) VerwerkBezetmelder();
}

// Counts the occupied states and applies the condition: 0 is any, 1 not all, 2 all, 3 none, 6 at
// least AantalWaar. With two of three lines occupied, 0 and 1 hold, 2 and 3 do not, and 6 holds
// for AantalWaar up to 2.
void TActiObject::VerwerkBezetmelder() {
  bool bezet = false;
  bool alle = true;
  int aantal = 0;
  for (size_t i = 1; i < Regels.size(); i += 2) {
    if (Regels[i].Tekst == "B") {
      bezet = true;
      ++aantal;
    } else {
      alle = false;
    }
  }
  // For a kind that follows or inverts a logical action, the comparison is also made with the
  // value that action has now. If something else changed it, the job is queued again although the
  // own result stayed the same. With LogischGebruik 1 and waarde false the reference is true, so a
  // false result runs again.
  bool referentie = Waar;
  if (Soort == 13 && LogischeActie && LogischGebruik <= 1)
    referentie = LogischGebruik == 0 ? LogischeActie->waarde : !LogischeActie->waarde;
  bool w = false;
  switch (Conditie) {
    case 0:
      // With series present the order of occupation decides. BepaalWaar then does its own change
      // detection in ReeksWaar, and Waar is left alone here.
      if (ReeksAantal > 0) {
        BepaalWaar();
        return;
      }
      w = bezet;
      break;
    case 1: w = !alle; break;
    case 2: w = alle; break;
    case 3: w = !bezet; break;
    case 6: w = aantal >= AantalWaar; break;
    // Conditions 4 and 5 are driven by time, so a changed line does not carry them out.
    default: return;
  }
  // Waar still holds the previous result while VoerUit runs.
  if (w != referentie || w != Waar) VoerUit(w);
  Waar = w;
}

// ---- Crossing series ----

void TActiObject::BepaalWaar() {
  // Set again below while a series waits for its block pair. It makes VerwerkCyclus repeat this
  // evaluation, and clearing it here ends the repetition once nothing waits.
  Herhaal = false;
  bool resultaat = false;
  for (int i = 0; i < ReeksAantal; ++i) {
    TActiReeks& r = Reeksen[static_cast<size_t>(i)];
    const std::vector<int> pos = Posities(r.Reeks);
    if (pos.size() < 2) continue;
    const bool e1 = IsRegelBezet(pos[0]);
    const bool e2 = IsRegelBezet(pos[1]);
    // True when any sensor after the first is occupied.
    bool rest = e2;
    for (size_t k = 2; k < pos.size(); ++k) rest = rest || IsRegelBezet(pos[k]);
    // With VolgOpen, Open lists the sensors the train has yet to reach. Each evaluation strikes
    // out those occupied now, and the series cannot reopen until the list is empty. This bridges
    // gaps between sensors where nothing is occupied for a moment.
    auto werkOpenBij = [&] {
      if (!VolgOpen || r.Open.empty()) return;
      std::vector<int> open = Posities(r.Open);
      std::erase_if(open, [this](int p) { return IsRegelBezet(p); });
      r.Open = Samen(open);
    };
    werkOpenBij();
    // In two-sensor mode, the second sensor becoming occupied while the first is occupied restarts
    // the series from whatever state it was in. State 1 then goes on to 3 in the same pass.
    if (TweeMelders && e1 && e2 && !r.VorigeTweede) r.Toestand = 1;
    // States: 0 is idle, 1 first sensor occupied, 3 closed, 4 entered from the far side. For
    // "1,2,3", sensor 1 gives 1, sensor 2 while 1 is still occupied gives 3, and all clear gives
    // 0. A train from the other end occupies sensor 3 first, gets 4 and does not close the
    // crossing.
    switch (r.Toestand) {
      // The far side goes first: if both sides are found occupied from idle, the series goes to 4
      // and not to 1.
      case 0:
        if (rest)
          r.Toestand = 4;
        else if (e1)
          r.Toestand = 1;
        break;
      case 1:
        if ((rest && e1 && !TweeMelders) || (e1 && e2 && TweeMelders)) {
          r.Toestand = 3;
          // Starts with the whole series and strikes out the occupied sensors at once: "2,4,6"
          // with 2 and 4 occupied leaves "6".
          if (VolgOpen) {
            r.Open = r.Reeks;
            werkOpenBij();
          }
          // Without block pairs the series counts at once; with them it has to wait for a matching
          // train below.
          r.Klaar = r.Paren == nullptr;
        } else if (!e1) {
          // The first sensor cleared before the series closed. Anything still occupied further on
          // is then handled as far-side traffic.
          r.Toestand = rest ? 4 : 0;
        }
        break;
      case 3:
      case 4:
        // With WachtOpVrij the series is released once the later sensors are clear, even if the
        // first is still occupied. Otherwise the first must be clear as well.
        if (WachtOpVrij) {
          if (!rest && r.Open.empty()) r.Toestand = 0;
        } else if (!rest && !e1 && r.Open.empty()) {
          r.Toestand = 0;
        }
        break;
      default:
        // Not a state of the series: it starts again.
        r.Toestand = 0;
        break;
    }
    // A closed series with pairs counts once a locomotive in the first block of a pair runs to the
    // second. That can become true without any sensor changing, hence the repetition through
    // Herhaal.
    if (r.Toestand == 3 && !r.Klaar && r.Paren) {
      const std::vector<TBlok*>& p = *r.Paren;
      for (size_t k = 0; k + 1 < p.size(); k += 2) {
        TBlok* a = p[k];
        TBlok* b = p[k + 1];
        if (a && a->Lok && LokDiensten->RijdtVanNaar(a->Lok, a, b)) {
          r.Klaar = true;
          a->ZetWachtEinde(VasthoudTijd);
          break;
        }
      }
      Herhaal = Herhaal || !r.Klaar;
    }
    resultaat = resultaat || (r.Toestand == 3 && r.Klaar);
    r.VorigeEerste = e1;
    r.VorigeTweede = e2;
  }
  // The series are combined with OR, so the crossing stays closed while at least one of them is
  // closed. Only a change of that combined result has effects.
  if (resultaat == ReeksWaar) return;
  ReeksWaar = resultaat;
  VoerUit(resultaat);
  if (resultaat) {
    if (f_mdi) f_mdi->SchrijfLog(64, Naam + " (=gesloten)");
    // Passing true plays the sound now, without the Vertraging that jobs otherwise get.
    VoegGeluidToe(true);
  } else {
    if (f_mdi) f_mdi->SchrijfLog(64, Naam + " (=open)");
    if (GeluidLoopt) {
      VoegStopGeluidToe();
      GeluidLoopt = false;
    }
  }
}

// ---- Carrying out ----

int64_t TActiObject::Due() const { return u_tick::GeefTickCount() + Vertraging; }

void TActiObject::VoegGeluidToe(bool Direct) {
  if (Geluid.empty() || !f_mdi) return;
  // A draw equal to Kans already means no sound, and then GeluidLoopt is not set either.
  if (u_willekeur::Random(100) >= Kans) return;
  const int64_t d = Direct ? u_tick::GeefTickCount() : Due();
  std::string regel = std::to_string(d) + "\t";
  // "H" queues a repeating sound and "S" a single one. Only the repeating one is remembered in
  // GeluidLoopt, so that the false side later queues a stop for it.
  if (GeluidHerhalen) {
    regel += "H";
    GeluidLoopt = true;
  } else {
    regel += "S";
  }
  regel += Geluid + "\t" + platform::KleineLetters(Naam);
  ActiDiensten->VoegActieJobToe(regel, nullptr);
}

// Ends with the same lower-case name as the job from VoegGeluidToe and is due at once, without
// Vertraging.
void TActiObject::VoegStopGeluidToe() {
  if (!f_mdi) return;
  ActiDiensten->VoegActieJobToe(std::to_string(u_tick::GeefTickCount()) + "\tXStop geluid\t" + platform::KleineLetters(Naam),
                         nullptr);
}

// Passes this object along with the job, unlike the sound jobs, which carry all they need in their
// text.
void TActiObject::VoegLetterToe(char Letter) {
  if (!f_mdi) return;
  ActiDiensten->VoegActieJobToe(std::to_string(Due()) + "\t" + std::string(1, Letter), this);
}

void TActiObject::ZetAdres(uint8_t Stand) {
  if (!f_mdi) return;
  auto op = std::make_unique<TWisselOpdracht>();
  op->Decoder = Decoder;
  op->Nummer = AdresNummer;
  op->Prioriteit = 1;
  // Clamped before the cast, as a value outside 16 bits would otherwise wrap: 70000 becomes 65535
  // and not 4464.
  op->PulsTijd = static_cast<uint16_t>(std::clamp(PulsTijd, 0, 65535));
  op->Stand = Stand;
  op->Schakelaar = Schakelaar;
  op->Code = 255;
  op->EcosStand = 255;
  f_mdi->VoegVertraagdeOpdrachtToe(std::to_string(Due()), std::move(op));
}

void TActiObject::VoerUit(bool W) {
  if (!f_mdi) return;
  // Kinds 28 to 30 queue nothing when neither locomotives nor train types are listed.
  const bool stopLijst = !StopLokken.empty() || !StopTypes.empty();
  switch (Soort) {
    case 0:
    case 1:
      // The kind number doubles as the position: 0 is straight and 1 is diverging.
      if (W) ZetAdres(Soort);
      break;
    case 2:
      if (W) VoegGeluidToe(false);
      break;
    case 3:
    case 4: {
      // Kind 3 plays its sound when true, kind 4 when false.
      const bool geluidKant = Soort == 3 ? W : !W;
      // Kind 3 gives 0 when true and 1 when false; kind 4 gives 1 when true and 0 when false.
      ZetAdres(W == (Soort == 3) ? 0 : 1);
      if (geluidKant) {
        VoegGeluidToe(false);
      } else if (GeluidLoopt) {
        VoegStopGeluidToe();
        GeluidLoopt = false;
      }
      break;
    }
    case 5: case 6: case 7: case 15: case 38: case 39: case 40:
      // These kinds go to the services directly instead of through a timed job.
      if (W) ActiDiensten->VoerActieEffectUit(this, true);
      break;
    case 8:
      // An HSI-88 that has not reported all its modules again since the
      // last switch may still show the press that caused it.
      if (W && !f_mdi->IsNoodstop() && ActiDiensten->NoodstopToegestaan() && ActiDiensten->IsHsi88Bijgewerkt()) {
        f_mdi->WisselNoodstop();
        VoegGeluidToe(false);
      }
      break;
    case 9: case 10: case 11: case 12: {
      if (!W) break;
      const bool gekozen = Soort == 9    ? f_mdi->IsNaarOpstelblokken()
                           : Soort == 10 ? f_mdi->IsGeheelAutomatisch()
                           : Soort == 11 ? f_mdi->IsNietRijden()
                                         : f_mdi->IsVolgensBestemming();
      // Nothing is queued, and no sound is played, when the chosen running mode is already in
      // force. The job text carries the kind, for example "R10".
      if (!gekozen) {
        ActiDiensten->VoegActieJobToe(std::to_string(Due()) + "\tR" + std::to_string(Soort), nullptr);
        VoegGeluidToe(false);
      }
      break;
    }
    case 13: {
      if (!LogischeActie) break;
      // Stays -1 when there is nothing to set. Use 0 follows the result and 1 inverts it, both on
      // either side; 2 sets and 3 clears, both on a true result alone.
      int waarde = -1;
      switch (LogischGebruik) {
        case 0: waarde = W; break;
        case 1: waarde = !W; break;
        case 2: if (W) waarde = 1; break;
        case 3: if (W) waarde = 0; break;
        default: break;
      }
      if (waarde >= 0)
        ActiDiensten->VoegLogischeJobToe(std::to_string(Due()) + "\tL" + std::to_string(waarde), LogischeActie,
                                  Vertraging <= 25);
      break;
    }
    case 14:
      if (!W) break;
      VoegGeluidToe(false);
      // The sound above is queued even when no macro or crane has been chosen.
      if (!KraanMacro.empty() && KraanSoort != -1)
        ActiDiensten->VoegActieJobToe(std::to_string(Due()) + "\tK" + KraanMacro + "\t" + std::to_string(KraanSoort) + "\t" +
                                   (KraanSluiten ? "1" : "0") + "\t" + platform::KleineLetters(Naam),
                               nullptr);
      break;
    case 16:
      // Called for true and for false, so the same action that takes hold of the block also lets
      // go of it.
      if (Blok && NaarBlok) Blok->ZetActieHouder(W, NaarBlok, this);
      break;
    case 17:
      ActiDiensten->VerlengMeldingControle(Interval);
      break;
    case 18:
      if (W && !ActiDiensten->WisselGeenGeluid()) VoegGeluidToe(false);
      break;
    case 19:
      if (W) {
        ActiDiensten->WisselGeenRook();
        VoegGeluidToe(false);
      }
      break;
    case 20:
      ActiDiensten->ZetGeenGeluid(W);
      if (!W) VoegGeluidToe(false);
      break;
    case 21:
      ActiDiensten->ZetGeenRook(W);
      VoegGeluidToe(false);
      break;
    case 22:
      if (W) {
        if (VasteRoute) VoegLetterToe('D');
      } else {
        // Disarms the timer, so that the Opstelspoor step in VerwerkCyclus stops repeating letter
        // D.
        VolgendeTijd = u_tick::kNietGewapend;
      }
      break;
    case 23:
      if (W && LokId > 0) VoegLetterToe('W');
      break;
    // From here on kinds come in sets sharing letters: one acts on true, one undoes it, and the
    // "while true" kind queues both. Kind 31 queues "B", 33 queues "C", and 32 queues "B" on true
    // and "C" on false. The same holds for A and a, and for Z and z.
    case 24: if (W) VoegLetterToe('Y'); break;
    case 25: if (W) VoegLetterToe('P'); break;
    case 26: VoegLetterToe(W ? 'P' : 'Q'); break;
    case 27: if (W) VoegLetterToe('T'); break;
    case 28: if (W && stopLijst) VoegLetterToe('A'); break;
    case 29: if (stopLijst) VoegLetterToe(W ? 'A' : 'a'); break;
    case 30: if (W && stopLijst) VoegLetterToe('a'); break;
    case 31: if (W) VoegLetterToe('B'); break;
    case 32: VoegLetterToe(W ? 'B' : 'C'); break;
    case 33: if (W) VoegLetterToe('C'); break;
    case 34: if (W) VoegLetterToe('E'); break;
    case 35: if (W) VoegLetterToe('Z'); break;
    case 36: VoegLetterToe(W ? 'Z' : 'z'); break;
    case 37: if (W) VoegLetterToe('z'); break;
    default:
      f_mdi->SchrijfLog(1024, "TActiObject.VoerUit: aanvullen! (" + std::to_string(Soort) + ")");
      break;
  }
}

// ---- Per cycle and clock times ----

void TActiObject::VerwerkCyclus() {
  if (Herhaal) BepaalWaar();
  const int64_t t = u_varia::TickNu;
  if (Conditie == 5 && VolgendeTijd < t) {
    // TijdensNoodstop 1 allows the action outside an emergency stop, 2 during one, and other
    // values at either time.
    bool mag = true;
    if (f_mdi && TijdensNoodstop == 1) mag = !f_mdi->IsNoodstop();
    if (f_mdi && TijdensNoodstop == 2) mag = f_mdi->IsNoodstop();
    if (mag) VoerUit(true);
    // Rearmed even when the action was held back, so a missed turn is not made up later. Counting
    // from now also prevents a backlog: due at 10000 with Interval 5000, a cycle at 10040 sets
    // 15040.
    VolgendeTijd = t + Interval;
  }
  // VolgendeTijd is not moved here; as long as it lies in the past, letter D is carried out again
  // each cycle.
  if (Opstelspoor && VolgendeTijd < t && f_mdi && !f_mdi->IsNoodstop()) ActiDiensten->VoerActieLetterUit(this, 'D');
}

void TActiObject::VerwerkKlokTijd(const std::string& Sleutel, int ActieId) {
  // The empty key is refused because KlokTijden ends in a comma, so splitting it may yield an
  // empty piece.
  if (ActieId != Id || Sleutel.empty()) return;
  for (const std::string& k : platform::Splits(KlokTijden, ','))
    if (k == Sleutel) {
      VoerUit(true);
      // Returns after the first match, so a time listed twice runs the action once.
      return;
    }
}

// The constructor stores just the id; this turns it into a pointer once the block groups exist.
// Run it before HerstelStand, which restores the remaining time only when Opstelspoor is set.
void TActiObject::KoppelOpstelspoor() {
  Opstelspoor = nullptr;
  if (OpstelspoorId <= 0 || !f_mdi) return;
  for (TOpstelSpoor* g : f_mdi->Blokgroepen)
    if (g && g->Id == OpstelspoorId) {
      Opstelspoor = g;
      return;
    }
}

// Drops the pointers to a row but keeps LokId, so GeefActieLok can look the locomotive up again.
void TActiObject::VergeetLok(u_lok::TLokRij* Rij) {
  if (!Rij) return;
  if (Lok == Rij) Lok = nullptr;
  if (RijwindowLok == Rij) RijwindowLok = nullptr;
}

// Reads and clears in one go: a second call returns false until a repeating sound is queued again.
bool TActiObject::NeemGeluidLoopt() {
  const bool w = GeluidLoopt;
  GeluidLoopt = false;
  return w;
}

u_lok::TLokRij* TActiObject::GeefActieLok() {
  // A block takes precedence over the action's own locomotive. When LokId is set as well, it acts
  // as a filter: with LokId 12 and locomotive 15 in the block, the result is null.
  if (Blok) {
    u_lok::TLokRij* l = Blok->Lok;
    if (l && LokId > 0 && LokDiensten->GeefLokId(l) != LokId) return nullptr;
    return l;
  }
  // The stored pointer is renewed when it is empty or no longer active, so the result may differ
  // between calls.
  if ((!Lok || !LokDiensten->IsActief(Lok)) && f_mdi) Lok = LokId > 0 ? f_mdi->ZoekLok(LokId) : nullptr;
  return Lok;
}

// ---- Run state ----

u_varfilbaan::TFileASav TActiObject::GeefStand() const {
  u_varfilbaan::TFileASav rec;
  rec.ActieId = Id;
  rec.Actief = Waar;
  // Progress is the overall result followed by one part per slot: ready, state, open sensors.
  // "1|1,3,12*14" is a closed crossing whose first series still waits for sensors 12 and 14. Keys
  // are written instead of positions, so the text does not depend on the order of the lines.
  if (ReeksAantal > 0) {
    std::string tekst = ReeksWaar ? "1" : "0";
    for (const TActiReeks& r : Reeksen) {
      std::string open;
      for (int p : Posities(r.Open)) open += (open.empty() ? "" : "*") + GeefSleutel(p);
      tekst += "|" + std::string(r.Klaar ? "1" : "0") + "," + std::to_string(r.Toestand) + "," + open;
    }
    rec.Voortgang = tekst;
  }
  if (Opstelspoor && VolgendeTijd != u_tick::kNietGewapend) {
    const int64_t rest = VolgendeTijd - u_varia::TickNu;
    // Saves the time left and not the tick itself. An overdue time becomes 100 because
    // HerstelStand ignores a remainder of 0.
    rec.RestTijd = rest > 0 ? static_cast<int32_t>(std::min<int64_t>(rest, INT32_MAX)) : 100;
  }
  return rec;
}

void TActiObject::BewaarStand() { u_varfilbaan::SchrijfAsav(GeefStand()); }

void TActiObject::HerstelStand(const u_varfilbaan::TFileASav& Record) {
  // Puts the result back without carrying the action out again.
  Waar = Record.Actief;
  if (!Record.Voortgang.empty()) {
    const std::vector<std::string> delen = platform::Splits(Record.Voortgang, '|');
    ReeksWaar = GetalOf(delen[0], 0) != 0;
    // Stops at the number of series read from the present record, as GeefStand also writes the
    // unused slots. Series without a saved part keep their state.
    for (size_t i = 1; i < delen.size() && i <= ReeksAantal; ++i) {
      TActiReeks& r = Reeksen[i - 1];
      const std::vector<std::string> v = platform::Splits(delen[i], ',');
      // A missing ready field counts as ready, and a missing state as 0.
      r.Klaar = GetalOf(v.size() > 0 ? v[0] : std::string(), 1) != 0;
      const int toestand = GetalOf(v.size() > 1 ? v[1] : std::string(), 0);
      // A state the series never takes would never leave: it starts open.
      r.Toestand = (toestand == 0 || toestand == 1 || toestand == 3 || toestand == 4) ? static_cast<uint8_t>(toestand) : 0;
      // Translates the keys back to state positions, using the same plus 2 as LeesOverweg. A key
      // that no longer occurs in the lines is dropped, so it cannot keep the series closed.
      std::vector<int> open;
      if (v.size() > 2 && !v[2].empty())
        for (const std::string& sleutel : platform::Splits(v[2], '*'))
          for (size_t k = 0; k + 1 < Regels.size(); k += 2)
            if (Regels[k].Tekst == sleutel) {
              open.push_back(static_cast<int>(k) + 2);
              break;
            }
      r.Open = Samen(open);
    }
  }
  if (Opstelspoor && Interval > 0 && Record.RestTijd > 0) VolgendeTijd = u_varia::TickNu + Record.RestTijd;
  // A blockade lives in the block and not in this object, so it has to be applied again, for false
  // as well as for true.
  if (Soort == 16) VoerUit(Waar);
}

// ---- The main window's services ----

TActiDiensten::~TActiDiensten() = default;

namespace {
TActiDiensten standaardDiensten;
}  // namespace

// Points to the default services from the start, because the methods above use it without a null
// test.
TActiDiensten* ActiDiensten = &standaardDiensten;

// Null brings the default services back. The pointer is stored without being deleted here, so the
// caller has to keep the object alive while it is in use.
void ZetActiDiensten(TActiDiensten* Diensten) { ActiDiensten = Diensten ? Diensten : &standaardDiensten; }

}  // namespace u_varrdn
