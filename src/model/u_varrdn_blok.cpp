/*
 * Fills a TBlok from its database records and answers questions about its neighbours, exits, links
 * and occupation. LeesBlok sets the basic data and defaults and marks the block as loading;
 * LeesBlokEigenschappen lays the property record over them and ends the loading. Exits, follow
 * rules and routes refer to other objects by number and look them up through f_mdi, so those must
 * be known there first; a block that is not found is skipped. LeesWisselstraten only adds routes
 * to exits that LeesUitgang already made. All blocks share one table that tells which blocks use
 * an action record; property changes and the destructor keep it up to date.
 */
#include "u_varrdn_blok.h"

#include <QWidget>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "U_basis.h"
#include "Draaischijf.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

// A whole number, or 0 for a missing or bad one.
int GetalOf0(const std::string& Tekst) {
  try {
    return platform::StriktGetal(Tekst);
  } catch (const std::exception&) {
    return 0;
  }
}

// A whole number, or nothing.
std::optional<int> BlokGetal(const std::string& Tekst) {
  // Unlike with GetalOf0, the caller can tell a bad text from a real 0; LeesWisselstraten needs
  // this to refuse a line.
  try {
    return platform::StriktGetal(Tekst);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Gives null as long as there is no model, so the readers below treat that like an unknown block.
TBlok* Zoek(int32_t Id) { return f_mdi ? f_mdi->ZoekBlok(Id) : nullptr; }

using hulp::Tekst;

// Seconds to milliseconds, computed in 64 bits and clamped: 3000000 s would be 3000000000 ms,
// which does not fit, and becomes 2147483647.
int32_t Maal1000(int32_t Seconden) {
  const int64_t ms = static_cast<int64_t>(Seconden) * 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}

// The table is made on first use and holds plain pointers to records and blocks. It owns neither,
// so a block has to take itself out before it disappears.
std::map<const u_varfil::TFileAclo*, std::vector<TBlok*>>& ActieBlokken() {
  static std::map<const u_varfil::TFileAclo*, std::vector<TBlok*>> lijsten;
  return lijsten;
}

// Uses find, so that looking for an action without blocks does not create an empty list. A null
// action does no harm: ZetInActie files nothing under it.
void HaalUitActie(const u_varfil::TFileAclo* Actie, TBlok* Blok) {
  auto& lijsten = ActieBlokken();
  auto it = lijsten.find(Actie);
  if (it == lijsten.end()) return;
  auto& v = it->second;
  v.erase(std::remove(v.begin(), v.end(), Blok), v.end());
  // Dropping the empty list ends the life of any reference to it that GeefActieBlokken gave out
  // earlier.
  if (v.empty()) lijsten.erase(it);
}

// Adds the block at most once, also when several of its settings name the same action.
// HaalUitActie can therefore take it out in one go.
void ZetInActie(const u_varfil::TFileAclo* Actie, TBlok* Blok) {
  if (!Actie) return;
  auto& v = GeefActieBlokken(Actie);
  if (std::find(v.begin(), v.end(), Blok) == v.end()) v.push_back(Blok);
}

// Ids below 1 mean that no action is chosen and are not searched for.
u_varfil::TFileAclo* ZoekActie(int32_t Id) {
  if (Id < 1) return nullptr;
  return u_varfil::ZoekRecord(Id, u_varfil::LijstAclo);
}

// One signal of a route's signal text, read before anything is built.
struct TSeinItem {
  Wissels::TSein* Sein = nullptr;
  // Down to -9999 this is the number of an occupancy point; from -10000 on it carries a coded
  // release value, see LeesWisselstraten. The 64 bits leave room for the shift by 10000.
  int64_t Vrijgave = 0;
  int16_t Stand = -1;
  bool Vlag = false;
  std::string Tekst;
};

}  // namespace

// Creates an empty list when the action has none yet, so the result can be filled at once.
std::vector<TBlok*>& GeefActieBlokken(const u_varfil::TFileAclo* Actie) { return ActieBlokken()[Actie]; }

// ===========================================================================

TBlok::TBlok() { StatusTijd = u_tick::GeefTickCount(); }

TBlok::~TBlok() {
  VerwijderPaneel();
  // The routes and block-card links are emptied while all origins and exits still exist; only then
  // are the origins freed.
  for (auto& h : Herkomsten)
    for (auto& u : h->Uitgangen) VerwijderUitgang(u.get());
  Herkomsten.clear();
  // The shared table holds plain pointers to this block; without these calls it would keep
  // pointing to a destroyed one.
  for (auto* a : DynSnelheidActie) HaalUitActie(a, this);
  for (auto* a : TypeSnelheidActie) HaalUitActie(a, this);
  for (auto* a : {ActieGeenVoorrangNa, ActieGeenKeerVertraging, ActieGeenVrijeTijd, ActieGeenWachttijd})
    HaalUitActie(a, this);
}

// Resets the block to defaults, most of which LeesBlokEigenschappen overwrites later.
// KortLangLengte must be set here before LeesBinnenkomst runs, because that puts it into the entry
// texts.
void TBlok::LeesBlok(const u_varfilbaan::TFileBlok& Record) {
  Id = Record.BlokID;
  Nummer = static_cast<uint16_t>(Record.BlokNr);
  Omschrijving = Record.Omschrijving;
  BlokkaartNummer = Record.Blokkaart;
  Bovenleiding = Record.Elektrisch;
  GroepNummer = static_cast<int16_t>(Record.RichtingGroep);
  Netwerk = Record.NetwerkOvergang;
  // The two stop points of the block file drive the short/long switching.
  KortLangUitgang = static_cast<int16_t>(Record.StopAdres);
  KortLangOmgekeerd = Record.StopFout;
  KortLangVlag = Record.StopFuncType != 0;
  KortLangLengte = static_cast<int16_t>(Record.MaxKort);
  DinamoBlokkaart = u_varia::DigitaalSysteem == 7 && Record.GeenOke;
  BlokType = u_varfil::ZoekRecord(Record.BtypID, u_varfil::LijstBtyp);
  Bezetmeldpunt = (Record.ExternBezet == 0 || Record.ExternBezet == -1) ? std::string() : Tekst(Record.ExternBezet);

  Lengte = 999;
  MaxSnelheid = 120;
  MaxSnelheidDecoder = 2;
  KeerVertraging = 5;
  MinVrijeTijd = 0;
  VrijNa = 0;
  VoorrangNa = 0;
  NetjesOptrekken = NetjesAfremmen = LeerRemmen = VrijgaveOpLengte = true;
  NietBeveiligd = BelgischKopspoor = VertrekEenRichting = LichtUit = NegeerExtraReservering = false;
  StopverbodTeLang = LangerBezetVorigBlok = LangerBezetWisselstraat = KortVoorSeinStop = false;
  NooitLangerDanBlok = GeluidDempen = RookUit = AlleLocsKeren = Opstelblok = false;
  AlleenVertrekBijBestemming = GeenVervolgVerwijderLok = ClaimEnigVervolg = EersteBijKeuzeLengte = false;
  BerekendeStopplaats = u_varia::VarMinSnel >= 1;
  KortLangDecoder = nullptr;
  KortLangSchakelaar = nullptr;
  Pagina = 255;
  VrijgaveAfstand = 0;
  VrijgaveNummer = 255;
  OpstelblokGenomen = false;
  VoorrangsIndicatie = 0;
  Controle = nullptr;
  KnipperId = 0;
  BezetBijPlaatsen = false;
  // Makes the next LeesBlokEigenschappen read the speed actions of the block type even though the
  // type is already the right one.
  Laden = true;
}

// Used both for loading and for later changes. The result only tells whether the priority
// indication changed, not whether any other property did.
bool TBlok::LeesBlokEigenschappen(const u_varfil::TFileBlav& R) {
  // Must be compared before the field is overwritten below. The field is signed: a record value of
  // 65535 is stored as -1, and the cast turns it back into 65535 for the comparison.
  const bool indicatieGewijzigd = R.voorrangsindi != static_cast<uint16_t>(VoorrangsIndicatie);
  // A new length repaints the block unless it is loading (the display does so).
  if (R.bloklengte != static_cast<uint16_t>(Lengte)) Lengte = static_cast<int16_t>(R.bloklengte);
  MinVrijeTijd = Maal1000(R.vrijetijd);
  MaxSnelheid = static_cast<int16_t>(R.maxsnlhd);
  MaxSnelheidDecoder = R.maxsnlhddec;
  KeerVertraging = R.minwtijdkeren;
  VoorrangNa = Maal1000(R.voorrangnasec);
  VoorrangsIndicatie = static_cast<int16_t>(R.voorrangsindi);
  NietBeveiligd = R.nietbeveiligd;
  BelgischKopspoor = R.belgkopspoor;
  VertrekEenRichting = R.eenricht;
  LichtUit = R.lichtuit;
  NegeerExtraReservering = R.negeerresv;
  VrijgaveOpLengte = R.vrijgaveobvlengte;
  StopverbodTeLang = R.stopverbodtelang;
  LangerBezetVorigBlok = R.bztblktelang;
  LangerBezetWisselstraat = R.bztwstrtelang;
  KortVoorSeinStop = R.stopaltijdkort;
  NooitLangerDanBlok = R.hardtelang;
  NetjesAfremmen = R.netstop;
  LeerRemmen = R.leerremmen;
  NetjesOptrekken = R.netoptrek;
  GeluidDempen = R.nosound;
  RookUit = R.nosmoke;
  AlleLocsKeren = R.allelocskeren;
  Opstelblok = R.opstelblok;
  AlleenVertrekBijBestemming = R.alleenvertrekbest;
  GeenVervolgVerwijderLok = R.blokvrijloc;
  Bovenleiding = R.elektrisch;
  BerekendeStopplaats = R.berstop;
  ClaimEnigVervolg = R.claimbijeen;
  EersteBijKeuzeLengte = R.eerstekeus;

  bool typeGewijzigd = false;
  // A block whose type was not found keeps a null type, so each later call searches again.
  if (!BlokType || BlokType->id != R.btypid) {
    BlokType = u_varfil::ZoekRecord(R.btypid, u_varfil::LijstBtyp);
    typeGewijzigd = true;
  }
  // Comes after VoorrangNa was read, since the record may just have put it back to 0. Record
  // values are whole seconds in milliseconds, so 500 cannot come from there; ZetOpstelSpoor
  // recognises it as the value set for the group.
  if (OpstelSpoor && VoorrangNa == 0 && f_mdi && f_mdi->IsOpstelVrijerVertrek(OpstelSpoor)) VoorrangNa = 500;

  // Run-on corrections: "key|cm forward|cm backward|s forward|s backward", ...
  Doorrijden.reset();
  // For example "AB|10|20" gives the key "AB" with kind "A", 10 cm forward, 20 cm backward and 0
  // for both times, because missing or bad parts count as 0. An item without a key is dropped.
  if (!R.doorrijden.empty()) {
    Doorrijden = std::make_unique<std::vector<std::pair<std::string, TCorrDoor>>>();
    for (const std::string& item : platform::Splits(R.doorrijden, ',')) {
      const auto delen = platform::Splits(item, '|');
      if (delen[0].empty()) continue;
      auto deel = [&](size_t i) { return i < delen.size() ? GetalOf0(delen[i]) : 0; };
      TCorrDoor c;
      c.Soort = delen[0].substr(0, 1);
      c.CmVoor = deel(1);
      c.CmAchter = deel(2);
      c.SecVoor = deel(3);
      c.SecAchter = deel(4);
      Doorrijden->emplace_back(delen[0], c);
    }
  }

  if (u_varia::Uitgebreid) {
    // Take the block out of the lists of the actions it used, then into the
    // lists of the actions it uses now (a block is listed once per action).
    std::vector<u_varfil::TFileAclo*> oud(DynSnelheidActie.begin(), DynSnelheidActie.end());
    // A slot without a known action gets 999, whatever the record says for it.
    for (int i = 0; i < 4; ++i) {
      DynSnelheidActie[i] = ZoekActie(R.acloid[i]);
      DynSnelheid[i] = DynSnelheidActie[i] ? static_cast<int16_t>(R.aclomax[i]) : 999;
    }
    // With an unchanged type the type's actions are not read again and are not added to the old
    // list either.
    if (BlokType && (typeGewijzigd || Laden)) {
      oud.insert(oud.end(), TypeSnelheidActie.begin(), TypeSnelheidActie.end());
      for (int i = 0; i < 4; ++i) {
        TypeSnelheidActie[i] = ZoekActie(BlokType->acloid[i]);
        TypeSnelheid[i] = TypeSnelheidActie[i] ? static_cast<int16_t>(BlokType->aclomax[i]) : 999;
      }
    }
    // The old pointers are collected before the next lines overwrite them; afterwards the table
    // could no longer be cleaned up.
    oud.insert(oud.end(), {ActieGeenVoorrangNa, ActieGeenKeerVertraging, ActieGeenVrijeTijd, ActieGeenWachttijd});
    ActieGeenVoorrangNa = ZoekActie(R.acloidoptvoorrangnasec);
    ActieGeenKeerVertraging = ZoekActie(R.acloidoptminwtijdkeren);
    ActieGeenVrijeTijd = ZoekActie(R.acloidoptvrijetijd);
    ActieGeenWachttijd = ZoekActie(R.acloidoptgeenwachttijd);
    // First everything old goes out, then everything current goes in. The other way round, an
    // action that was used before and still is would lose the block.
    for (auto* a : oud) HaalUitActie(a, this);
    for (auto* a : DynSnelheidActie) ZetInActie(a, this);
    // Needed even when the type did not change: one of its actions may also have been in the old
    // list through another setting, and was then just taken out.
    for (auto* a : TypeSnelheidActie) ZetInActie(a, this);
    for (auto* a : {ActieGeenVoorrangNa, ActieGeenKeerVertraging, ActieGeenVrijeTijd, ActieGeenWachttijd})
      ZetInActie(a, this);
    // A locomotive standing in the block is reported to the engine, as the limits that apply to it
    // may have changed.
    if (Lok) LokDiensten->ZetBlokGegevensGewijzigd(Lok);
  }
  Laden = false;
  return indicatieGewijzigd;
}

void TBlok::ZetPartner(TBlok* Partner, u_varfil::TFileBdyn* Regel) {
  PartnerBlok = Partner;
  DynBlok = Regel;
}

// Finds the origin for a block id. With a list, two special values collect instead: -1 gathers the
// destinations the locomotive Lok may go to, -2 the origin blocks. The loop then runs through all
// origins and gives null, provided no origin has such an id. The pointer returned stays owned by
// Herkomsten.
TBlokHerkomst* TBlok::ZoekHerkomst(int32_t VanId, std::vector<TBlok*>* Lijst) {
  // Keeps the list free of duplicates, as the same destination can be reached from several
  // origins. It is called only when there is a list.
  auto voegToe = [Lijst](TBlok* b) {
    if (b && std::find(Lijst->begin(), Lijst->end(), b) == Lijst->end()) Lijst->push_back(b);
  };
  for (auto& h : Herkomsten) {
    if (Lijst && VanId == -1) {
      for (auto& u : h->Uitgangen)
        if (u->Naar && LokDiensten->ControleerBlokVerbod(Lok, u->Naar, this, 1)) voegToe(u->Naar);
    } else if (Lijst && VanId == -2) {
      voegToe(h->Van);
    }
    if (h->Van && h->Van->Id == VanId) return h.get();
  }
  return nullptr;
}

// One record is one exit for trains that came from a given block. The first record for an origin
// creates it, and it stays even if the destination then proves unknown; BepaalEindeKeten counts
// such an origin too.
void TBlok::LeesUitgang(const u_varfilbaan::TFileBlri& Record) {
  TBlokHerkomst* herkomst = ZoekHerkomst(Record.UitBlokID);
  if (!herkomst) {
    if (TBlok* van = Zoek(Record.UitBlokID)) {
      auto h = std::make_unique<TBlokHerkomst>();
      h->Van = van;
      // The bases "chance" and "optimal length" keep the line order reversed;
      // the basis of a fixed order (0) ascends by order number.
      h->Volgorde = h->VolgordeStandaard = Record.Basis != 0;
      h->Basis = Record.Basis;
      herkomst = h.get();
      Herkomsten.push_back(std::move(h));
    }
  }
  TBlok* naar = Zoek(Record.NaarBlokID);
  if (!naar || !herkomst) return;
  auto u = std::make_unique<TBlokUitgang>();
  u->Blok = this;
  u->Naar = naar;
  u->Kans = u->KansStandaard = Record.Waarde;
  u->Keren = Record.KeerLoc ? 1 : 0;
  u->Gekozen = 0;
  auto& lijst = herkomst->Uitgangen;
  auto plek = lijst.begin();
  // With a fixed order the exits stay ascending: adding 20 to 10, 20, 30 puts it before the
  // existing 20, so of equal numbers the last one read comes first. Otherwise the new exit goes to
  // the front.
  if (!herkomst->Volgorde)
    plek = std::find_if(lijst.begin(), lijst.end(), [&](const auto& x) { return x->Kans >= u->Kans; });
  lijst.insert(plek, std::move(u));
}

// The rules alternate between an origin and its rule text. "12,1|15|A3|16|A4" with types "G,P"
// gives one rule for origin 12 with Volgorde true, value "3" for block 15 and "4" for block 16,
// the first character being cut off. It is indexed as "G|12" and "P|12".
void TBlok::LeesVolgRegels(const u_varfil::TFileBlar& Record) {
  if (!VolgRegels) VolgRegels = std::make_unique<std::vector<std::unique_ptr<TVolgRegel>>>();
  if (!VolgRegelIndex) VolgRegelIndex = std::make_unique<std::vector<std::pair<std::string, TVolgRegel*>>>();
  const auto items = platform::Splits(Record.regels, ',');
  const auto types = platform::Splits(Record.types, ',');
  for (size_t i = 0; Record.regels.size() > 0 && i + 1 < items.size(); i += 2) {
    TBlok* van = Zoek(GetalOf0(items[i]));
    if (!van) continue;
    const auto delen = platform::Splits(items[i + 1], '|');
    auto regel = std::make_unique<TVolgRegel>();
    regel->Volgorde = GetalOf0(delen[0]) != 0;
    for (size_t j = 1; j + 1 < delen.size(); j += 2) {
      TBlok* naar = Zoek(GetalOf0(delen[j]));
      if (!naar) continue;
      regel->Waarden.emplace_back(delen[j + 1].empty() ? std::string() : delen[j + 1].substr(1), naar);
    }
    // The plain pointer is taken before ownership moves to VolgRegels. The index only borrows the
    // rule, so several types can share it, and it stays valid while the list grows.
    TVolgRegel* r = regel.get();
    VolgRegels->push_back(std::move(regel));
    for (const std::string& type : types)
      if (!type.empty()) VolgRegelIndex->emplace_back(type + "|" + Tekst(van->Id), r);
  }
}

// Each record is one element of a route. The first record of a route number also creates the route
// in each matching exit, with its speed, signals, release list and block cards; later records only
// add their element. Those route-wide fields are therefore taken from the first record alone.
void TBlok::LeesWisselstraten(const u_varfilbaan::TFileWstr& R, int Versie) {
  if (!f_mdi) return;
  // The exits that lead to the line's block, and whether one of them still
  // lacks the line's route.
  std::vector<TBlokUitgang*> uitgangen;
  // The signal text is only needed, and only checked, when at least one exit still has to get the
  // route.
  bool nieuweRoute = false;
  for (auto& h : Herkomsten)
    for (auto& u : h->Uitgangen)
      if (u->Naar && u->Naar->Id == R.NaarBlokID) {
        uitgangen.push_back(u.get());
        const bool heeft = std::any_of(u->Wisselstraten.begin(), u->Wisselstraten.end(),
                                       [&](const auto& s) { return s->Nummer == static_cast<uint8_t>(R.StraatNr); });
        nieuweRoute = nieuweRoute || !heeft;
      }
  if (uitgangen.empty()) return;

  Wissels::TWisselPre* element = nullptr;
  u_bnvar::TLijnen* lijn = nullptr;
  // The lists are searched in this order and the first hit counts. Without a number of 1 or more
  // the record means a track line instead.
  if (R.WisselID >= 1) {
    element = f_mdi->ZoekWissel(R.WisselID);
    if (!element) element = f_mdi->ZoekOntkoppel(R.WisselID);
    if (!element) element = f_mdi->ZoekSchakelaar(R.WisselID);
    if (!element) element = f_mdi->ZoekDraaischijf(R.WisselID);
    if (!element) element = f_mdi->ZoekPijl(R.WisselID);
  } else {
    lijn = f_mdi->ZoekLijn(R.LijnNr);
  }
  // Leaves before anything is built, so an unknown element does not create an empty route.
  if (!element && !lijn) return;

  TBlok* naarBlok = uitgangen.front()->Naar;
  const std::string context = "Vrijgave wisselstraat van " + Tekst(Nummer) + " -> " + Tekst(naarBlok->Nummer);

  // The signal text, read first: a signal number or release value that is no
  // number skips the whole line (with a message), so the rest still builds.
  std::vector<TSeinItem> seinen;
  // An item reads "signal|release|state|flag", for instance "12|45|2|J". The last two may be
  // missing.
  if (nieuweRoute && !R.Rangeer.empty()) {
    for (const std::string& item : platform::Splits(R.Rangeer, ',')) {
      if (item.empty()) continue;
      const auto delen = platform::Splits(item, '|');
      auto overslaan = [&](const std::string& waarde) {
        f_mdi->ToonMelding("Blok " + Tekst(Nummer) + ", wisselstraat " + Tekst(R.StraatNr) + " naar blok " +
                           Tekst(naarBlok->Nummer) + ": de waarde '" + waarde +
                           "' in de seinen is geen getal. Deze regel van de wisselstraat is overgeslagen.");
      };
      const auto seinNr = BlokGetal(delen[0]);
      if (!seinNr) return overslaan(delen[0]);
      Wissels::TSein* sein = f_mdi->ZoekSeinBesturing(*seinNr, 0);
      // An unknown signal drops only this item, while a text that is no number drops the whole
      // record.
      if (!sein) continue;
      const std::string waarde = delen.size() > 1 ? delen[1] : std::string();
      const auto vrijgave = BlokGetal(waarde);
      if (!vrijgave) return overslaan(waarde);
      TSeinItem s;
      s.Sein = sein;
      s.Vrijgave = *vrijgave;
      // Older versions wrote the coded release values without the offset: 0 becomes -10000 and -5
      // becomes -10005, which are turned back into 0 and 5 when the route is built.
      if (Versie < 2 && s.Vrijgave < 1) s.Vrijgave -= 10000;
      // A missing or bad state is no reason to refuse the record; it becomes -1.
      const auto stand = delen.size() > 2 ? BlokGetal(delen[2]) : std::nullopt;
      s.Stand = stand ? static_cast<int16_t>(*stand) : -1;
      s.Vlag = delen.size() > 3 && delen[3] == "J";
      s.Tekst = waarde;
      seinen.push_back(s);
    }
  }

  // Every matching exit gets its own copy of the route and of the element, as each exit owns its
  // routes.
  for (TBlokUitgang* uitgang : uitgangen) {
    auto& routes = uitgang->Wisselstraten;
    auto it = std::find_if(routes.begin(), routes.end(),
                           [&](const auto& s) { return s->Nummer == static_cast<uint8_t>(R.StraatNr); });
    TWisselStraat* straat = it != routes.end() ? it->get() : nullptr;
    if (!straat) {
      auto nieuw = std::make_unique<TWisselStraat>();
      straat = nieuw.get();
      straat->Nummer = static_cast<uint8_t>(R.StraatNr);
      straat->Vlag1 = R.BelgischKeper;
      straat->Vlag2 = R.RemwegTeKort;
      straat->SnelheidVlag = R.Toepassing;
      straat->WdqStand = u_varia::IsWdqDatabase ? R.Voorrang : 0;
      // A speed counts from 1 to 998. With Vast15 set the block is entered for other values too,
      // and the speed is then stored as 0.
      if (((R.Snelheid >= 1 && R.Snelheid <= 998) || R.Vast15) && R.OpheffenBij < 255) {
        straat->SnelheidGeldig = R.Vast15;
        straat->Snelheid = (R.Snelheid >= 1 && R.Snelheid <= 998) ? R.Snelheid : 0;
        straat->SnelheidSoort = R.SnelheidKeuze;
        straat->SnelheidPunt = R.OpheffenBij;
      }
      if (R.VolgendSein != 0) straat->Sein = f_mdi->ZoekSeinBesturing(R.VolgendSein, 0);
      for (const TSeinItem& s : seinen) {
        auto r = std::make_unique<TWisselStraatRangeer>();
        r->Sein = s.Sein;
        r->SeinStand = s.Stand;
        r->Vlag = s.Vlag;
        r->Tekst = s.Tekst;
        // Negative numbers down to -9999 are still passed on as point numbers; only lower ones are
        // release values, so -10005 gives 5.
        if (s.Vrijgave >= -9999)
          r->Melder = f_mdi->GeefBezet(static_cast<int>(s.Vrijgave), context);
        else
          r->Vrijgave = static_cast<uint8_t>(-(s.Vrijgave + 10000));
        straat->Seinen.push_back(std::move(r));
      }
      // The release list.
      if (u_varia::DigitaalSysteem == 3) {
        if (R.Vrijgave == "*") {
          straat->VrijgaveTekst = "*";
        } else {
          for (const std::string& item : platform::Splits(R.Vrijgave, '|')) {
            // Only items ending in "1*" are kept: "121*" is module 12, while "120*" is passed
            // over. An item of just "1*" stands for module 0. Modules that are not found are left
            // out of the text.
            if (item.size() < 2 || item.compare(item.size() - 2, 2, "1*") != 0) continue;
            std::string nr = item.substr(0, item.size() - 2);
            if (nr.empty()) nr = "0";
            if (f_mdi->ZoekBezetmelder(GetalOf0(nr), 0)) {
              if (!straat->VrijgaveTekst.empty()) straat->VrijgaveTekst += "|";
              straat->VrijgaveTekst += nr + "1*";
            }
          }
        }
      } else {
        for (const std::string& item : platform::Splits(R.Vrijgave, '|')) {
          if (item.empty()) continue;
          // This word sets a flag and does not enter the text; other items are kept only when
          // their point is found.
          if (item == "ALTIJD") {
            straat->Altijd = true;
          } else if (f_mdi->GeefBezet(GetalOf0(item), context)) {
            if (!straat->VrijgaveTekst.empty()) straat->VrijgaveTekst += "|";
            straat->VrijgaveTekst += item;
          }
        }
      }
      // Block cards driven by the route.
      if (u_varia::BlokSysteem && R.Blokkaarten != "|") {
        // A block at a network transition without a card of its own uses the card of the
        // destination. If the number is then -1, a block in a storage group tries the group's
        // card, which only replaces it when it is 0 or higher.
        int kaart = (Netwerk && BlokkaartNummer < 0) ? uitgang->Naar->BlokkaartNummer : BlokkaartNummer;
        if (kaart == -1 && OpstelSpoor) {
          const int schaduw = f_mdi->GeefOpstelBlokkaart(OpstelSpoor);
          if (schaduw >= 0) kaart = schaduw;
        }
        MaakBlokkaartLinks(uitgang, R.Blokkaarten, straat->Nummer, kaart);
      }
      // Keeps the routes ascending by number. The pointer straat stays valid after the move,
      // because only the ownership changes and not the object's place.
      auto plek = std::find_if(routes.begin(), routes.end(), [&](const auto& s) { return s->Nummer >= straat->Nummer; });
      routes.insert(plek, std::move(nieuw));
    }
    auto item = std::make_unique<TWisselStraatItem>();
    item->Element = element;
    item->Lijn = lijn;
    item->Stand = element ? R.Stand : 0;
    item->Stand2 = element ? static_cast<uint8_t>(R.BezetSpoor) : 0;
    // Values outside 0 to 255 count as 0, so 300 is stored as 0.
    item->Vrijgave = static_cast<int16_t>(R.Waarde1 >= 0 && R.Waarde1 < 256 ? R.Waarde1 : 0);
    item->Lengte = static_cast<int16_t>(R.Waarde2);
    straat->Items.push_back(std::move(item));
  }
}

// The text has two halves: "3,4|5" links modules 3 and 4 with the last field false and module 5
// with it true. Unknown modules are skipped, and nothing is linked when the block's own card is
// not found.
void MaakBlokkaartLinks(TBlokUitgang* Uitgang, const std::string& Tekst, int Route, int Kaart) {
  if (!Uitgang || !f_mdi) return;
  // A route that already has links on this exit is left alone, so a second call adds no
  // duplicates.
  for (const TBlokkaartLink& l : Uitgang->Blokkaarten)
    if (l.Route == Route) return;
  TBezetmelder* module = f_mdi->ZoekBezetmelder(Kaart, 1);
  if (!module) return;
  const auto delen = platform::Splits(Tekst, '|');
  for (size_t d = 0; d < delen.size() && d < 2; ++d)
    for (const std::string& nr : platform::Splits(delen[d], ',')) {
      if (nr.empty()) continue;
      if (TBezetmelder* m = f_mdi->ZoekBezetmelder(GetalOf0(nr), 1))
        Uitgang->Blokkaarten.push_back({static_cast<uint8_t>(Route), module, m, d == 1});
    }
}

// Only empties the exit; the object itself remains with the origin that owns it.
void VerwijderUitgang(TBlokUitgang* Uitgang) {
  if (!Uitgang) return;
  Uitgang->Wisselstraten.clear();
  Uitgang->Blokkaarten.clear();
}

void TBlok::LeesBinnenkomst(const u_varfilbaan::TFileBlvn& Record) {
  std::string punten, tweede, kop;
  u_varfilbaan::LeesBlokOpties(Record.BezetPunten, punten, tweede, kop);
  std::string uit = Record.Getallen;
  // A second number of 0 is replaced by the short length: "40,0,7" becomes "40,85,7" when
  // KortLangLengte is 85. Without a short length the whole text is dropped. Texts containing "|"
  // are left as they are.
  if (!uit.empty() && uit.find('|') == std::string::npos) {
    auto delen = platform::Splits(uit, ',');
    if (delen.size() >= 2 && delen[1] == "0") {
      // The length of the short stop point of this block, where the
      // alternative stop place lies (the block editor shows the same).
      if (KortLangLengte == 0) {
        uit.clear();
      } else {
        delen[1] = Tekst(KortLangLengte);
        uit.clear();
        for (size_t i = 0; i < delen.size(); ++i) uit += (i ? "," : "") + delen[i];
      }
    }
  }
  // Each entry takes exactly five texts, empty ones included. GeefBuurblokken and HeeftBinnenkomst
  // step through the list by five and would go wrong if one were left out.
  Binnenkomsten.push_back("K" + Tekst(Record.VanBlokID));
  Binnenkomsten.push_back(punten);
  Binnenkomsten.push_back(tweede);
  Binnenkomsten.push_back(uit);
  Binnenkomsten.push_back(kop);
}

void TBlok::LeesInrijden(const u_varfilbaan::TFileInbv& Record) {
  if (Record.Groepen.empty()) return;
  // Groups have no fixed size here: the text starting with "B" opens one, and the items up to the
  // next such text belong to it.
  Inrijden.push_back("B" + Tekst(Record.BlokIDNaast));
  for (const std::string& item : platform::Splits(Record.Groepen, '|')) Inrijden.push_back(item);
}

void TBlok::VoegNetwerkBlokToe(TBlok* Blok) {
  if (!Blok) return;
  if (!NetwerkBlokken) NetwerkBlokken = std::make_unique<std::vector<TBlok*>>();
  if (std::find(NetwerkBlokken->begin(), NetwerkBlokken->end(), Blok) == NetwerkBlokken->end())
    NetwerkBlokken->push_back(Blok);
}

// The 500 ms are given only when no other value was set, and taken away again when the block
// leaves such a group. A value from the property record is never 500 and thus survives.
void TBlok::ZetOpstelSpoor(TOpstelSpoor* Groep) {
  if (Groep == OpstelSpoor) return;
  OpstelSpoor = Groep;
  if (Groep && f_mdi && f_mdi->IsOpstelVrijerVertrek(Groep)) {
    if (VoorrangNa == 0) VoorrangNa = 500;
  } else if (VoorrangNa == 500) {
    VoorrangNa = 0;
  }
}

void TBlok::ZetDraaischijf(Wissels::TDraaischijf* Schijf) {
  // The first turntable stays; later calls change nothing.
  if (!Draaischijf) Draaischijf = Schijf;
}

void TBlok::VoegPijlToe(QWidget* Pijl) {
  if (!Pijlen) Pijlen = std::make_unique<std::vector<QWidget*>>();
  Pijlen->push_back(Pijl);
}

void TBlok::VoegLijnToe(u_bnvar::TLijnen* Lijn) {
  if (Lijn) Lijnen.push_back(Lijn);
}

void TBlok::VoegTekstToe(QWidget* Label) {
  if (!Teksten) Teksten = std::make_unique<std::vector<QWidget*>>();
  Teksten->push_back(Label);
}

// Stores the condition as texts with positions in UitrijBlokken. "11,12|2~13" for block 20, with
// both lists empty, gives the blocks 11, 12, 13 and the texts "b20", "0", "1", "2", "2", "2".
// Without a "~" part the texts end with "-1" after the first range, so a condition has six or four
// texts.
void TBlok::VoegUitrijVoorwaardeToe(TBlok* Naar, const std::string& Voorwaarde) {
  const auto delen = platform::Splits(Voorwaarde, '|');
  if (!Naar || Voorwaarde.empty() || delen.size() != 2) return;
  if (!UitrijVoorwaarden) UitrijVoorwaarden = std::make_unique<std::vector<std::string>>();
  if (!UitrijBlokken) UitrijBlokken = std::make_unique<std::vector<TBlok*>>();
  UitrijVoorwaarden->push_back("b" + Tekst(Naar->Id));
  auto voegLijstToe = [&](const std::string& lijst) {
    // A list without known blocks gives the range -1, -1. The positions only hold as long as
    // UitrijBlokken grows at its end.
    int eerste = -1, laatste = -1;
    for (const std::string& id : platform::Splits(lijst, ','))
      if (TBlok* b = Zoek(GetalOf0(id))) {
        UitrijBlokken->push_back(b);
        laatste = static_cast<int>(UitrijBlokken->size()) - 1;
        if (eerste < 0) eerste = laatste;
      }
    UitrijVoorwaarden->push_back(Tekst(eerste));
    UitrijVoorwaarden->push_back(Tekst(laatste));
  };
  voegLijstToe(delen[0]);
  const auto minimaal = platform::Splits(delen[1], '~');
  if (minimaal.size() == 2) {
    UitrijVoorwaarden->push_back(minimaal[0]);
    voegLijstToe(minimaal[1]);
  } else {
    UitrijVoorwaarden->push_back("-1");
  }
}

// Counts the lines before the first escape character: "5\n6" followed by an escape and more text
// gives 2. The empty text is handled apart, as it would otherwise count as one line.
int TBlok::TelMeldpunten() {
  if (!f_mdi) return 0;
  std::string tekst = f_mdi->GeefInfoBezetmeldpunten(this, 1);
  const size_t esc = tekst.find('\x1B');
  if (esc != std::string::npos) tekst.resize(esc);
  if (tekst.empty()) return 0;
  return static_cast<int>(std::count(tekst.begin(), tekst.end(), '\n')) + 1;
}

// Walks back through the origins to find where a chain without choices begins. In A to B to C,
// each with one detection point and one destination, the chain of C ends at A; if A also leads
// elsewhere, it ends at B. A block with several origins or not exactly one point is its own end.
void TBlok::BepaalEindeKeten() {
  EindeKeten = this;
  if (Herkomsten.size() != 1 || TelMeldpunten() != 1) return;
  std::vector<TBlok*> bezocht{this};
  TBlok* huidig = this;
  while (!huidig->Herkomsten.empty()) {
    TBlok* van = huidig->Herkomsten.front()->Van;
    // The list of visited blocks stops the walk on a circular track.
    if (!van || std::find(bezocht.begin(), bezocht.end(), van) != bezocht.end()) break;
    bezocht.push_back(van);
    TBlok* volgend = nullptr;
    bool eenUitgang = false, gelijk = true;
    for (auto& h : van->Herkomsten)
      for (auto& u : h->Uitgangen) {
        if (!eenUitgang) {
          volgend = u->Naar;
          eenUitgang = true;
        } else if (u->Naar != volgend) {
          gelijk = false;
        }
      }
    // All exits of the previous block, whatever their origin, must lead to the same destination;
    // otherwise that block does not belong to the chain.
    if (!eenUitgang || !gelijk) break;
    EindeKeten = van;
    // A block with more or fewer points than one still becomes the end, but the walk does not go
    // past it.
    if (van->Herkomsten.empty() || van->TelMeldpunten() != 1) break;
    huidig = van;
  }
}

std::vector<int32_t> TBlok::GeefBuurblokken() const {
  std::vector<int32_t> ids;
  for (size_t i = 0; i + 1 < Binnenkomsten.size(); i += 5)
    if (!Binnenkomsten[i + 1].empty()) ids.push_back(GetalOf0(Binnenkomsten[i].substr(1)));
  return ids;
}

bool TBlok::HeeftBinnenkomst(int32_t BlokId) const {
  const std::string sleutel = "K" + Tekst(BlokId);
  for (size_t i = 0; i < Binnenkomsten.size(); i += 5)
    if (Binnenkomsten[i] == sleutel) return true;
  return false;
}

bool TBlok::IsUitgangObject(const TBlok* Object) const {
  for (auto& h : Herkomsten) {
    // An origin with a single exit offers no choice and is not considered, even if that exit leads
    // to the object.
    if (h->Uitgangen.size() < 2) continue;
    for (auto& u : h->Uitgangen)
      if (u->Naar == Object) return true;
  }
  return false;
}

// ---- Occupation

void TBlok::ZetMelder(bool Bezet, int Melder) {
  // The marks on both sides keep numbers apart: point 1 is searched as ">1*" and is not found in
  // ">12*".
  const std::string regel = ">" + Tekst(Melder) + "*";
  const size_t plek = BezetMelders.find(regel);
  if (plek == std::string::npos) {
    if (Bezet) BezetMelders += regel;
    // Reached for any report of a point that was not listed as occupied, a free report included.
    if (SpookStatus == 2) SpookStatus = 0;
  } else if (!Bezet) {
    BezetMelders.erase(plek, regel.size());
    // On this system the last point becoming free is the moment when the module chain of the
    // locomotive may have to be updated.
    if (BezetMelders.empty() && u_varia::DigitaalSysteem == 7) BijwerkenModule();
  }
  Herteken();
}

void TBlok::BijwerkenModule() {
  // Nothing happens unless the card holds a locomotive, the status is 0 or 9 and no point is
  // occupied any more.
  if (BlokModule && BlokModule->Lok && (Status == 0 || Status == 9) && BezetMelders.empty())
    LokDiensten->BijwerkenBlokmoduleKeten(BlokModule->Lok, BlokModule);
}

bool TBlok::IsAlleenMelding() const {
  if (HandBlok || GroepDicht) return false;
  // A saved length counts only while the status is 0; a manual block or a closed group rules out
  // the result beforehand.
  return HeeftBezetMelding() || (Status == 0 && BewaardeLengte != 0);
}

bool TBlok::IsGekoppeld(const TGekoppeldItem& Item, bool Diep) const {
  // The block itself counts as visited from the start, so links that lead back to it do not cause
  // endless recursion.
  std::vector<const TBlok*> bezocht{this};
  return IsGekoppeldIn(Item, Diep, bezocht);
}

void TBlok::VerwijderGekoppeld(const TGekoppeldItem& Item) {
  std::erase_if(Gekoppeld, [&Item](const TGekoppeld& g) { return g.Item == Item; });
}

// The block's own links are checked first, whatever their text. The deep search then follows only
// links to blocks with the text "-1". All levels share one visited list, so each block is searched
// at most once.
bool TBlok::IsGekoppeldIn(const TGekoppeldItem& Item, bool Diep, std::vector<const TBlok*>& Bezocht) const {
  for (const TGekoppeld& g : Gekoppeld)
    if (g.Item == Item) return true;
  if (!Diep) return false;
  for (const TGekoppeld& g : Gekoppeld) {
    auto* b = std::get_if<TBlok*>(&g.Item);
    if (!b || !*b || g.Tekst != "-1") continue;
    if (std::find(Bezocht.begin(), Bezocht.end(), *b) != Bezocht.end()) continue;
    Bezocht.push_back(*b);
    if ((*b)->IsGekoppeldIn(Item, true, Bezocht)) return true;
  }
  return false;
}

std::string TBlok::GeefNaam() const {
  if (Omschrijving.empty()) return "Bloknummer: " + Tekst(Nummer);
  return Omschrijving + " (=bloknummer " + Tekst(Nummer) + ")";
}

std::string TBlok::GeefOmschrijving() const {
  return Omschrijving.empty() ? "Bloknummer: " + Tekst(Nummer) : Omschrijving;
}

// Builds one flat list of pairs, for instance "15,R,16,L"; a reader has to take the parts two by
// two.
void TBlok::VoegVBlokToe(const TBlok* Blok, bool Rechts) {
  if (!Blok) return;
  if (!VBuren.empty()) VBuren += ",";
  VBuren += Tekst(Blok->Id) + (Rechts ? ",R" : ",L");
}

void ZetWdqMarkeringen(TBlok* Blok) {
  if (!Blok) return;
  if (u_varia::IsWdqDatabase) {
    Blok->WdqOnderhoud = U_basis::ZoekItem(u_varia::VexlyBlokken, Tekst(Blok->Id), ",") > 0;
    Blok->WdqOnderhoudAct = U_basis::ZoekItem(u_varia::VexlyBlokkenAct, Tekst(Blok->Id), ",") > 0;
  } else {
    // Clears both marks, so that nothing remains from an earlier call with another kind of
    // database.
    Blok->WdqOnderhoud = Blok->WdqOnderhoudAct = false;
  }
}

}  // namespace u_varrdn
