// The work steps of a control cycle: reading the feedback, the order in
// which the locos take their step, the freed blocks and the block checks.
//
// The loco order walks lists that the steps themselves may change (a step
// can raise another loco's priority, take one out of the list or free a run
// record): every walk goes over a copy and passes over what has left the live
// list meanwhile, so nothing is skipped, nothing is worked twice and nothing
// freed is touched.
#include "u_cyclusstappen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "U_basis.h"
#include "u_centralelink.h"
#include "u_f_mdi_hulp.h"
#include "u_leenlijst.h"
#include "u_lok.h"
#include "u_lok_stap.h"
#include "u_netwerkclient.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_opstel.h"
#include "u_willekeur.h"

namespace u_cyclusstappen {

namespace {

using u_f_mdi::hulp::Nu;
using u_f_mdi::hulp::DS;

// Log category of the one line written when a loco leaves the raised-priority list.
constexpr uint32_t kLogVoorrang = 0x20000;

// Compares addresses only and never looks into Item, so it may be asked about a record that has
// been freed meanwhile.
template <class T>
bool Bevat(const std::vector<T*>& Lijst, const T* Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

// The copies the loco order walks are made in every cycle: their room is
// kept (see u_leenlijst).
template <class T>
std::vector<T>& Bewaarde() {
  // One list per element type and per thread: the copies of locos, blocks and siding groups and
  // the sort list each have their own storage.
  thread_local std::vector<T> lijst;
  return lijst;
}

// A copy of Lijst in a kept list, lent for as long as it lives.
template <class T>
class TKopie : public u_leenlijst::TLeenLijst<T*> {
 public:
  // Only the pointers are copied. What they point to can disappear during the walk, so a walk
  // whose steps can free records tests the live list before it uses an entry.
  explicit TKopie(const std::vector<T*>& Lijst) : u_leenlijst::TLeenLijst<T*>(Bewaarde<T*>()) {
    (*this)->assign(Lijst.begin(), Lijst.end());
  }
};

}  // namespace

// ---- The engine's steps ----

bool TCyclusOmgeving::VerwerkLok(u_lok::TLokRij* Rij) { return Rij && u_lok::VerwerkLok(*Rij); }

bool TCyclusOmgeving::IsRijdend(u_lok::TLokRij* Rij, int Modus) { return u_varrdn::LokDiensten->IsRijdend(Rij, Modus); }

double TCyclusOmgeving::GeefDagAfstand(u_lok::TLokRij* Rij) {
  // A negative reading on either side means unknown and gives -1. With 12.5 now and 10 at the
  // start of the day the answer is 2.5.
  if (!Rij || Rij->Kilometers < 0 || Rij->KilometersStart < 0) return -1;
  return Rij->Kilometers - Rij->KilometersStart;
}

double TCyclusOmgeving::GeefRijtijd(u_lok::TLokRij* Rij) {
  if (!Rij || Rij->Rijtijd() < 0 || Rij->RijtijdDagStart < 0) return -1;
  return Rij->Rijtijd() - Rij->RijtijdDagStart;
}

bool TCyclusOmgeving::HeeftNetwerkOverdracht(u_lok::TLokRij* Rij) {
  return u_netwerkclient::TNetwerkClient::HeeftNetwerkOverdracht(Rij);
}

void TCyclusOmgeving::VerwerkNetwerkOverdracht(u_lok::TLokRij* Rij) {
  u_netwerkclient::TNetwerkClient::VerwerkNetwerkOverdracht(Rij);
}

bool TCyclusOmgeving::IsBlokgroepKlaar(u_varrdn::TOpstelSpoor* Groep) { return Groep && Groep->GeefEerste() != nullptr; }

// The locos come back in a list of their own, so a step that changes the group does not disturb
// the caller's walk.
std::vector<u_lok::TLokRij*> TCyclusOmgeving::BlokgroepLokken(u_varrdn::TOpstelSpoor* Groep) {
  std::vector<u_lok::TLokRij*> lokken;
  if (Groep) Groep->GeefLokken(lokken);
  return lokken;
}

void TCyclusOmgeving::BlokgroepKiesVolgendeTrein(u_varrdn::TOpstelSpoor* Groep) {
  if (Groep) Groep->KiesVolgendeTrein();
}

TCyclusStappen::TCyclusStappen(TCyclusOmgeving& Omgeving, u_varrdn::TMdiModel& Model, const TLoopVelden& Velden)
    : omgeving_(&Omgeving), model_(Model), velden_(Velden) {}

// ---- Reading the feedback ----

void TCyclusStappen::LogLezen(bool Start, int64_t Ms) {
  const std::string woord = BezetmeldersPollen() ? " bezetmelding " : " lees events ";
  const int64_t interval = velden_.PollInterval;
  if (Start) {
    omgeving_->LogLeesEvents(1, "- Start" + woord + "na (" + std::to_string(Ms) + ")");
    // Ms is the time between the starts of two readings, and 15 ms of delay is tolerated. With an
    // interval of 200, 218 gives level 2 (under 110%), 230 gives level 6 and 250 or more (125%)
    // gives 14.
    if (interval != 0 && Ms > interval + 15) {
      uint8_t niveau = Ms * 10 < interval * 11 ? 2 : 6;
      if (Ms * 4 >= interval * 5) niveau += 8;
      omgeving_->LogLeesEvents(niveau, "- ## Fout:" + woord + "(te lang gewacht) (" + std::to_string(Ms) + ")");
    }
    return;
  }
  omgeving_->LogLeesEvents(1, "- Klaar" + woord + "(" + std::to_string(Ms) + ")");
  if (interval != 0 && Ms > interval) {
    // The line appears when the reading itself outlasted the interval, but its level follows from
    // the time since LeesStart. With an interval of 100, 105 gives level 2, 120 gives 6 and 125
    // gives 14.
    const int64_t sindsStart = Nu() - velden_.LeesStart;
    uint8_t niveau = interval * 11 > sindsStart * 10 ? 2 : 6;
    if (sindsStart * 4 >= interval * 5) niveau += 8;
    omgeving_->LogLeesEvents(niveau, "- ## Fout:" + woord + "(te lang geduurd) (" + std::to_string(Ms) + ")");
  }
}

void TCyclusStappen::LenzPolBezetmeldersNu() {
  if (u_varia::DigitaalSysteem != 4) return;
  // Makes the poll due, so that LeesEvents does not wait for the interval.
  velden_.PollMoment = u_tick::kMeteen;
  LeesEvents();
  // Without an interval LeesEvents leaves the poll moment alone; it would stay due and every later
  // call would read again.
  if (velden_.PollInterval == 0) velden_.PollMoment = u_tick::kNietGewapend;
}

void TCyclusStappen::LeesEvents() {
  const uint8_t ds = DS();
  const bool eventSysteem = ds == 4 || ds == 10 || ds == 12 || ds == 13 || ds == 15;
  const bool pollen = BezetmeldersPollen();
  const bool loggen = omgeving_->LogVensterOpen() && (pollen || ds == 6 || ds == 8);
  bool gelezen = false;
  TLoopVelden& v = velden_;
  // A reading waits only while its poll moment has not passed, and then only for an event system
  // or for an interval without PollNu. PollNu therefore skips the interval but not the wait of an
  // event system; any other system without an interval reads on every call.
  if (!(((v.PollInterval != 0 && !v.PollNu) || eventSysteem) && v.PollMoment >= u_varia::TickNu)) {
    gelezen = true;
    const int64_t start = Nu();
    if (loggen) LogLezen(true, start - vorigeLeesStart_);
    vorigeLeesStart_ = start;
    ++v.LeesAantal;
    v.LeesStart = start;
    // The branches exclude each other: when the station reports its own stop, no feedback module
    // is read in this pass.
    if ((ds <= 2 || ds == 8) && omgeving_->GetSysteemNoodstop()) {
      v.SysteemNoodstopControle = u_tick::kMeteen;
      omgeving_->SysteemNoodstopGelezen();
    } else if (ds == 6) {
      if (omgeving_->IBLeesEvents()) {
        v.IbResetControle = u_tick::kNietGewapend;
      } else if (omgeving_->IBResetBewaking()) {
        // The first silent reading arms the watch 2000 ms ahead: silent at 10000, it expires after
        // 12000. The reset is then reported once, because kResetGemeld blocks a repeat until
        // events are read again and the watch is disarmed.
        if (v.IbResetControle == u_tick::kNietGewapend) {
          v.IbResetControle = Nu() + 2000;
        } else if (v.IbResetControle != kResetGemeld && v.IbResetControle < Nu()) {
          v.IbResetControle = kResetGemeld;
          omgeving_->CentraleGereset();
        }
      }
    } else if (ds == 8) {
      omgeving_->EPLeesEvents();
    } else if ((pollen || (ds <= 1 && v.PollNu)) && (ds >= 2 || !u_varia::RautenhausAuto || v.PollNu)) {
      // The walk uses a copy, so a read that changes the module list cannot upset it. A module
      // that returns false ends the round, and the modules after it wait for the next reading.
      const std::vector<u_varrdn::TBezetmelder*> modules = model_.Bezetmelders;
      for (u_varrdn::TBezetmelder* m : modules) {
        if (ds == 3 && omgeving_->HccmPoortBezig()) break;
        if (!omgeving_->BezetmelderLeesStand(m)) break;
      }
      // With RautenhausAuto on, systems 0 and 1 read their modules only on request; clearing the
      // flag makes one request good for one round.
      if (ds <= 1 && u_varia::RautenhausAuto) v.PollNu = false;
    }
    if (v.PollInterval != 0 && v.PollMoment != u_tick::kNietGewapend) {
      // The next moment is counted from the planned one, so small delays do not add up. With
      // moment 1000 and interval 100, a reading at 1030 plans 1100; at 1250 the moment 1100 is
      // already past and 1300 is taken, without catching up on missed polls.
      v.PollMoment += v.PollInterval;
      if (v.PollMoment < Nu()) v.PollMoment = Nu() + 50;
    }
    v.LeesDuur = Nu() - v.LeesStart;
    v.LeesDuurTotaal += v.LeesDuur;
    if (v.PollInterval != 0 && v.LeesDuur > v.PollInterval) ++v.LeesTeLang;
    if (loggen) {
      LogLezen(false, v.LeesDuur);
      if (ds == 3) omgeving_->ToonHccmMonitor();
    }
    omgeving_->HandregelaarsPerCyclus();
  }
  // Runs on every call, also when nothing was read, because hold times expire by the clock and not
  // by a report.
  BezetpuntenPerCyclus();
  // Needs both the end of the rest time and a reading after it; an event system needs no reading
  // of its own here. This step only switches the flag on.
  if (!u_varia::SpookActief && v.SpookRustTot <= Nu() && (gelezen || eventSysteem)) u_varia::SpookActief = true;
  if ((ds == 6 && !omgeving_->IsVerbonden(u_centralelink::TPoort::Digitaal)) || eventSysteem)
    omgeving_->HandregelaarsPerCyclus();
}

void TCyclusStappen::BezetpuntenPerCyclus() {
  for (u_varrdn::TBezet* punt : model_.Bezetmeldpunten)
    if (punt) punt->ControleerVasthouden();
}

void TCyclusStappen::VerwerkIbMelding(int Module, int Waarde, int Masker) {
  // As a report that comes in: taken only while feedback modules exist.
  if (!model_.ZoekBezetmelder(0, 0)) return;
  // Only the low eight bits of value and mask are kept: 257 arrives as 1.
  u_varrdn::VerwerkTerugmeldModule(Module, static_cast<uint8_t>(Waarde), static_cast<uint8_t>(Masker));
}

// Handles one line per call. IbMeldingBezig stays true after the last line and drops at the next
// call, which finds the list empty.
void TCyclusStappen::VerwerkTestMelding() {
  std::vector<std::string>& meldingen = velden_.IbMeldingen;
  if (meldingen.empty()) {
    velden_.IbMeldingBezig = false;
    return;
  }
  velden_.IbMeldingBezig = true;
  const std::string regel = meldingen.front();
  // The line is copied and removed before it is processed, so the processing may change the list.
  meldingen.erase(meldingen.begin());
  int waarden[3] = {0, 0, 0};
  size_t begin = 0;
  for (int i = 0; i < 3 && begin <= regel.size(); ++i) {
    size_t eind = regel.find(',', begin);
    if (eind == std::string::npos) eind = regel.size();
    try {
      size_t gebruikt = 0;
      const std::string deel = regel.substr(begin, eind - begin);
      const int w = std::stoi(deel, &gebruikt);
      // A field must be a number to its end, otherwise it counts as 0. "3,255,1" gives 3, 255 and
      // 1; "3,2x" gives 3, 0 and 0. Missing fields stay 0 and a fourth is ignored.
      waarden[i] = gebruikt == deel.size() ? w : 0;
    } catch (...) {
      waarden[i] = 0;
    }
    begin = eind + 1;
  }
  VerwerkIbMelding(waarden[0], waarden[1], waarden[2]);
  omgeving_->TestVensterMelding("IB", waarden[0], waarden[1], waarden[2]);
}

// ---- The loco steps ----

TCyclusStappen::TLaatsteCycli::iterator TCyclusStappen::ZoekLaatsteCyclus(const u_lok::TLokRij* Rij) {
  // Gives the place where the record stands or should be inserted, so callers must still compare
  // the pointer found. std::less orders pointers to unrelated objects too, which a plain < does
  // not guarantee.
  return std::lower_bound(laatsteCyclus_.begin(), laatsteCyclus_.end(), Rij,
                          [](const auto& p, const u_lok::TLokRij* r) { return std::less<>()(p.first, r); });
}

int64_t TCyclusStappen::GeefLaatsteCyclus(const u_lok::TLokRij* Rij) {
  auto it = ZoekLaatsteCyclus(Rij);
  return it == laatsteCyclus_.end() || it->first != Rij ? -1 : it->second;
}

void TCyclusStappen::ZetLaatsteCyclus(const u_lok::TLokRij* Rij, int64_t Cyclus) {
  auto it = ZoekLaatsteCyclus(Rij);
  if (it != laatsteCyclus_.end() && it->first == Rij)
    it->second = Cyclus;
  else
    laatsteCyclus_.insert(it, {Rij, Cyclus});
}

void TCyclusStappen::VergeetLok(const u_lok::TLokRij* Rij) {
  // Must happen when a record is freed: a new record at the same address would otherwise inherit
  // the mark and could miss its step in this cycle.
  if (auto it = ZoekLaatsteCyclus(Rij); it != laatsteCyclus_.end() && it->first == Rij) laatsteCyclus_.erase(it);
}

bool TCyclusStappen::VerwerkLokInCyclus(u_lok::TLokRij* Rij) {
  // This guard lets VerwerkLocs offer the same loco in several walks: the first walk that reaches
  // it decides its turn, and later offers return false.
  if (!Rij || GeefLaatsteCyclus(Rij) == velden_.CyclusNummer) return false;
  bool antwoord;
  if (omgeving_->VerwerkLok(Rij)) {
    // lopendeLocs_ is null when the step is made outside VerwerkLocs; then there are no totals to
    // keep.
    if (lopendeLocs_) ++lopendeLocs_->Rijdend;
    antwoord = true;
  } else {
    // A loco that stands still but has a next block counts as waiting, so the run is not reported
    // as idle.
    if (u_lok::GeefVolgendBlok(Rij) && (!omgeving_->IsBlokReserverend(Rij) || u_varia::BlokSysteem) && lopendeLocs_)
      lopendeLocs_->NietsWachtend = false;
    // With this role the answer is true although the loco does not count as moving; in the
    // raised-priority walk that also takes it off the list.
    antwoord = Rij->TractieRol == 2;
  }
  // The step may have freed the record: nothing of it is read then.
  if (!Bevat<u_lok::TLokRij>(model_.LokRijen, Rij)) return antwoord;
  // 999 stands for no maximum, and then the counter is not kept up here.
  if (u_varia::MaxRijdendeTreinen != 999 && omgeving_->IsRijdend(Rij, 1)) ++RijdendTeller;
  const double afstand = omgeving_->GeefDagAfstand(Rij);
  if (afstand > 0 && lopendeLocs_) lopendeLocs_->Afstand += afstand;
  ZetLaatsteCyclus(Rij, velden_.CyclusNummer);
  if (omgeving_->IsHandmatigeStop(Rij)) ++StopLocTeller;
  return antwoord;
}

void TCyclusStappen::VerwerkLocs() {
  TLocsStand stand;
  // A block still waiting for its tail time already counts as something waiting.
  stand.NietsWachtend = VertraagdeBlokvrijgaven.empty();
  TLocsStand* vorige = lopendeLocs_;
  lopendeLocs_ = &stand;
  // Puts the earlier pointer back on every way out, also after an exception; otherwise
  // lopendeLocs_ would point to a local that no longer exists.
  struct Terug {
    TLocsStand*& p;
    TLocsStand* v;
    ~Terug() { p = v; }
  } terug{lopendeLocs_, vorige};
  RijdendTeller = 0;
  StopLocTeller = 0;
  model_.WijzigendeLok = 0;
  std::vector<u_lok::TLokRij*>& lokRijen = model_.LokRijen;
  std::vector<u_lok::TLokRij*>& verhoogd = model_.VerhoogdeVoorrang;
  auto nogActief = [&lokRijen](u_lok::TLokRij* r) { return Bevat<u_lok::TLokRij>(lokRijen, r); };

  if (u_varia::MaxRijdendeTreinen != 999) {
    // This count is complete before the first loco takes its step.
    TKopie<u_lok::TLokRij> kopie(lokRijen);
    for (u_lok::TLokRij* r : *kopie)
      if (omgeving_->IsRijdend(r, 0)) ++RijdendTeller;
  }

  if (u_varia::NetwerkModus) {
    TKopie<u_lok::TLokRij> kopie(lokRijen);
    for (u_lok::TLokRij* r : *kopie)
      if (nogActief(r) && omgeving_->HeeftNetwerkOverdracht(r)) omgeving_->VerwerkNetwerkOverdracht(r);
  }

  // Raised priority, in its order as it stood when the walk began.
  {
    TKopie<u_lok::TLokRij> kopie(verhoogd);
    for (u_lok::TLokRij* r : *kopie) {
      if (!Bevat<u_lok::TLokRij>(verhoogd, r) || !nogActief(r)) continue;
      // A loco that did not move keeps its raised priority for the next cycle, but its turn in
      // this one is used.
      if (!VerwerkLokInCyclus(r)) continue;
      // Searched anew because the step may have changed the list, which makes earlier positions
      // invalid.
      auto it = std::find(verhoogd.begin(), verhoogd.end(), r);
      if (it == verhoogd.end()) continue;
      verhoogd.erase(it);
      // The step may have freed the record, so its name and block are read only after this test.
      if (!nogActief(r)) continue;
      std::string regel = "Loc \"" + r->Naam + "\" uit verhoogde voorrang";
      if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(r)) regel += " (blok " + std::to_string(blok->Nummer) + ")";
      omgeving_->SchrijfLog(kLogVoorrang, regel);
      omgeving_->MaakVoorrangMelding();
    }
  }

  // Locos whose last reserved block has an order number, by that number.
  {
    TKopie<u_varrdn::TBlok> kopie(GenummerdeBlokken);
    for (u_varrdn::TBlok* blok : *kopie) {
      if (!Bevat<u_varrdn::TBlok>(GenummerdeBlokken, blok)) continue;
      u_lok::TLokRij* r = blok->Lok;
      // Only the last reserved block gives a loco its place, so a loco holding several numbered
      // blocks is not moved forward by an earlier one.
      if (r && nogActief(r) && u_lok::GeefLaatsteGereserveerdBlok(r) == blok) VerwerkLokInCyclus(r);
    }
  }

  // Siding groups in random order.
  if (!model_.Blokgroepen.empty()) {
    TKopie<u_varrdn::TOpstelSpoor> kopie(model_.Blokgroepen);
    std::vector<u_varrdn::TOpstelSpoor*>& groepen = *kopie;
    while (!groepen.empty()) {
      const int i = u_willekeur::Random(static_cast<int>(groepen.size()));
      u_varrdn::TOpstelSpoor* groep = groepen[static_cast<size_t>(i)];
      // A drawn group leaves the copy, so each group is drawn once: with three groups the draws
      // are from three, two and one.
      groepen.erase(groepen.begin() + i);
      if (!Bevat<u_varrdn::TOpstelSpoor>(model_.Blokgroepen, groep) || !omgeving_->IsBlokgroepKlaar(groep)) continue;
      for (u_lok::TLokRij* r : omgeving_->BlokgroepLokken(groep))
        if (nogActief(r)) VerwerkLokInCyclus(r);
    }
  }

  // The rest, by the priority rule.
  TKopie<u_lok::TLokRij> kopie(lokRijen);
  const std::vector<u_lok::TLokRij*>& lokken = *kopie;
  if (u_varia::VoorrangType == 1) {
    for (u_lok::TLokRij* r : lokken)
      if (nogActief(r)) VerwerkLokInCyclus(r);
  } else {
    // Type 0 draws at random, type 2 puts the smallest distance of the day first and type 3 the
    // shortest driving time. Other values leave all keys empty, which keeps the list order.
    u_leenlijst::TLeenLijst<std::pair<std::string, u_lok::TLokRij*>> sorteerLijst(
        Bewaarde<std::pair<std::string, u_lok::TLokRij*>>());
    std::vector<std::pair<std::string, u_lok::TLokRij*>>& sorteer = *sorteerLijst;
    sorteer.reserve(lokken.size());
    double totaal = 0;
    auto waarde = [this](u_lok::TLokRij* r) {
      // An unknown value (-1) counts as 0, so such a loco sorts among the first and does not lower
      // the total.
      return u_varia::VoorrangType == 2 ? std::max(0.0, omgeving_->GeefDagAfstand(r))
                                        : std::max(0.0, omgeving_->GeefRijtijd(r));
    };
    if (u_varia::VoorrangType == 2 || u_varia::VoorrangType == 3)
      for (u_lok::TLokRij* r : lokken) totaal += waarde(r);
    for (u_lok::TLokRij* r : lokken) {
      std::string sleutel;
      if (u_varia::VoorrangType == 2 || u_varia::VoorrangType == 3)
        sleutel = U_basis::FormatteerGetal(10, 10, totaal > 0 ? waarde(r) / totaal * 0.01 : 0.0);
      sorteer.emplace_back(std::move(sleutel), r);
    }
    if (u_varia::VoorrangType != 0)
      std::stable_sort(sorteer.begin(), sorteer.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    while (!sorteer.empty()) {
      const int i = u_varia::VoorrangType == 0 ? u_willekeur::Random(static_cast<int>(sorteer.size())) : 0;
      u_lok::TLokRij* r = sorteer[static_cast<size_t>(i)].second;
      sorteer.erase(sorteer.begin() + i);
      if (nogActief(r)) VerwerkLokInCyclus(r);
    }
  }

  omgeving_->LocsGeteld(stand.Rijdend, stand.Afstand, stand.NietsWachtend);
}

void TCyclusStappen::ZetBlokInNummerLijst(u_varrdn::TBlok* Blok) {
  if (!Blok) return;
  // Removing the block first prevents duplicates and makes a second call move it. Call this after
  // each change of VoorrangsIndicatie, since the search below relies on a sorted list. An
  // indication of 0 only removes the block.
  std::erase(GenummerdeBlokken, Blok);
  if (Blok->VoorrangsIndicatie == 0) return;
  // A block goes behind those with the same number: a new 3 in 1, 3, 3, 5 lands just before the 5.
  auto plek = std::upper_bound(GenummerdeBlokken.begin(), GenummerdeBlokken.end(), Blok,
                               [](const u_varrdn::TBlok* a, const u_varrdn::TBlok* b) {
                                 return a->VoorrangsIndicatie < b->VoorrangsIndicatie;
                               });
  GenummerdeBlokken.insert(plek, Blok);
}

// ---- The smaller per-cycle steps ----

void TCyclusStappen::VerwerkOpstelsporen() {
  TKopie<u_varrdn::TOpstelSpoor> kopie(model_.Blokgroepen);
  for (u_varrdn::TOpstelSpoor* groep : *kopie) omgeving_->BlokgroepKiesVolgendeTrein(groep);
}

void TCyclusStappen::ControleerHandmatigeWissels() {
  bool bewaakt = false;
  if (omgeving_->IsVerbonden(u_centralelink::TPoort::Digitaal))
    bewaakt = u_varrdn::ControleerHandmatigeDecoders(model_.WisselDecoders);
  // Without a connection, or with nothing left to watch, the check is disarmed and does not plan
  // itself again.
  velden_.VolgendeHandCheck = bewaakt ? Nu() + u_varia::ActueelCheckHand : u_tick::kNietGewapend;
}

// ---- Freed blocks ----

void TCyclusStappen::MeldBlokVrij(u_varrdn::TBlok* Blok) {
  // The block is not cleaned here; it gets the tick from which VerwerkVertraagdeBlokvrijgaven may
  // do so.
  if (Blok) VertraagdeBlokvrijgaven.push_back({Blok, u_varia::TickNu + u_varia::StaartTijd});
}

void TCyclusStappen::VerwerkVertraagdeBlokvrijgaven() {
  // Cleaning a block may hand another block in: the list is walked by index.
  for (size_t i = 0; i < VertraagdeBlokvrijgaven.size();) {
    // Taken as a copy, since the entry is erased below and cleaning may make the list grow and
    // move.
    const TBlokvrijgave v = VertraagdeBlokvrijgaven[i];
    if (v.Tijd > u_varia::TickNu) {
      ++i;
      continue;
    }
    // The entry goes before the cleaning, while the index is still right. The index then stays
    // put, because the next entry has moved into this place.
    VertraagdeBlokvrijgaven.erase(VertraagdeBlokvrijgaven.begin() + static_cast<std::ptrdiff_t>(i));
    // A block whose status changed during the wait is no longer to be cleaned; its entry simply
    // lapses.
    if (v.Blok && v.Blok->Status == 9) {
      v.Blok->MaakSchoon();
      if (u_varia::NetwerkModus && v.Blok->Netwerk) v.Blok->StuurBlokStand(false);
    }
  }
}

// ---- Block checks ----

void TCyclusStappen::VerwerkControleblokken() {
  if (!u_varia::Uitgebreid || !omgeving_->BlokControleActief() || u_varia::TickNu < VolgendeBlokControle) return;
  // One round per 1000 ms at most, which makes the countdown below one of seconds.
  VolgendeBlokControle = u_varia::TickNu + 1000;
  for (TControleblok& c : Controleblokken) {
    if (c.Blokken.empty() || c.Tijd <= 0) continue;
    // A check switched off for now from the block menu neither counts nor
    // blinks; switched on again it counts its full time.
    if (c.Record && c.Record->tijdelijkUit) {
      if (c.Alarm != 0) {
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) omgeving_->BlokStopKnipperen(b);
        c.Alarm = 0;
      }
      c.Aftelling = c.Tijd;
      continue;
    }
    bool gewijzigd = false;
    // Every block is asked: the question clears its change flag.
    for (u_varrdn::TBlok* b : c.Blokken)
      if (b && b->IsStatusGewijzigd()) gewijzigd = true;
    // Until the first real change after the start the check is treated as changed in every round,
    // so its countdown stays full and no alarm comes.
    if (c.StartMerk) {
      if (gewijzigd) c.StartMerk = false;
      gewijzigd = true;
    }
    if (gewijzigd) {
      c.Aftelling = c.Tijd;
      if (c.Alarm != 0) {
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) omgeving_->BlokStopKnipperen(b);
        c.Alarm = 0;
      }
    } else if (c.Aftelling < 2) {
      // With a time of 3, quiet rounds bring the countdown from 3 to 2 and to 1, and the third
      // gives this message.
      omgeving_->VoegMeldingToe("Controle blok: " + c.Omschrijving);
      // The blinking starts only with the first message of an alarm; all blocks of the check share
      // its tick as their blink id.
      if (c.Alarm == 0) {
        c.Alarm = u_varia::TickNu;
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) {
            b->KnipperId = static_cast<int32_t>(c.Alarm);
            b->StartKnipperen();
          }
      }
      // The full time starts again, so the message returns every Tijd rounds while nothing
      // changes.
      c.Aftelling = c.Tijd;
    } else {
      --c.Aftelling;
    }
    if (c.Record) c.Record->teller = c.Aftelling;
  }
}

void TCyclusStappen::ResetControleblokken(bool Alles) {
  for (TControleblok& c : Controleblokken) {
    if (c.Blokken.empty()) continue;
    c.Aftelling = c.Tijd;
    if (c.Record) c.Record->teller = c.Aftelling;
    c.Alarm = 0;
    // Without the start mark a check counts down from the next round, even if none of its blocks
    // has changed yet.
    if (Alles) c.StartMerk = false;
  }
}

}  // namespace u_cyclusstappen
