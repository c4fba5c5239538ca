// Reading the feedback of the command station, the order in which the locos
// take their step, and the smaller per-cycle steps of the main window.
//
// The loco order walks lists that the steps themselves may change (a step
// can raise another loco's priority, take one out of the list or free a run
// record): every walk goes over a copy and passes over what has left the live
// list meanwhile, so nothing is skipped, nothing is worked twice and nothing
// freed is touched.
#include <QAction>
#include <algorithm>
#include <cmath>
#include <functional>

#include "U_basis.h"
#include "u_f_log.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_lok_stap.h"
#include "u_lok.h"
#include "u_loopstatistiek.h"
#include "u_noodstop.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_willekeur.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

using hulp::Nu;
using hulp::DS;

constexpr uint32_t kLogVoorrang = 0x20000;

template <class T>
bool Bevat(const std::vector<T*>& Lijst, const T* Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

}  // namespace

// ---- Reading the feedback ----

void Tf_mdi::LogLeesEvents(uint8_t Niveau, const std::string& Tekst) {
  SchrijfLog(Niveau, Tekst);
}

void Tf_mdi::LogLezen(bool Start, int64_t Ms) {
  const std::string woord = BezetmeldersPollen() ? " bezetmelding " : " lees events ";
  const int64_t interval = PollInterval;
  if (Start) {
    LogLeesEvents(1, "- Start" + woord + "na (" + std::to_string(Ms) + ")");
    if (interval != 0 && Ms > interval + 15) {
      uint8_t niveau = Ms * 10 < interval * 11 ? 2 : 6;
      if (Ms * 4 >= interval * 5) niveau += 8;
      LogLeesEvents(niveau, "- ## Fout:" + woord + "(te lang gewacht) (" + std::to_string(Ms) + ")");
    }
    return;
  }
  LogLeesEvents(1, "- Klaar" + woord + "(" + std::to_string(Ms) + ")");
  if (interval != 0 && Ms > interval) {
    const int64_t sindsStart = Nu() - LeesStart;
    uint8_t niveau = interval * 11 > sindsStart * 10 ? 2 : 6;
    if (sindsStart * 4 >= interval * 5) niveau += 8;
    LogLeesEvents(niveau, "- ## Fout:" + woord + "(te lang geduurd) (" + std::to_string(Ms) + ")");
  }
}

void Tf_mdi::LeesEvents() {
  const uint8_t ds = DS();
  const bool eventSysteem = ds == 4 || ds == 10 || ds == 12 || ds == 13 || ds == 15;
  const bool pollen = BezetmeldersPollen();
  const bool loggen = LogVensterOpen() && (pollen || ds == 6 || ds == 8);
  bool gelezen = false;
  if (!(((PollInterval != 0 && !PollNu) || eventSysteem) && PollMoment >= u_varia::TickNu)) {
    gelezen = true;
    const int64_t start = Nu();
    if (loggen) LogLezen(true, start - vorigeLeesStart_);
    vorigeLeesStart_ = start;
    ++LeesAantal;
    LeesStart = start;
    if ((ds <= 2 || ds == 8) && GetSysteemNoodstop()) {
      besturingsloop_->SysteemNoodstopControle = u_tick::kMeteen;
      if (!ma_noodstop->isChecked()) {
        ZetNoodstop(true);
        MeldLogischeGebeurtenis(51);
      }
    } else if (ds == 6) {
      if (IBLeesEvents()) {
        IbResetControle = u_tick::kNietGewapend;
      } else if (IBResetBewaking()) {
        if (IbResetControle == u_tick::kNietGewapend) {
          IbResetControle = Nu() + 2000;
        } else if (IbResetControle != kResetGemeld && IbResetControle < Nu()) {
          IbResetControle = kResetGemeld;
          ZetNoodstop(true);
          noodstop_->Omgeving().IbStatusWissen();
          VoegMeldingToe("De digitale centrale is zeer waarschijnlijk gereset!");
        }
      }
    } else if (ds == 8) {
      EPLeesEvents();
    } else if ((pollen || (ds <= 1 && PollNu)) && (ds >= 2 || !u_varia::RautenhausAuto || PollNu)) {
      const std::vector<u_varrdn::TBezetmelder*> modules = Bezetmelders;
      for (u_varrdn::TBezetmelder* m : modules) {
        if (ds == 3 && HccmPoortBezig()) break;
        if (!BezetmelderLeesStand(m)) break;
      }
      if (ds <= 1 && u_varia::RautenhausAuto) PollNu = false;
    }
    if (PollInterval != 0 && PollMoment != u_tick::kNietGewapend) {
      PollMoment += PollInterval;
      if (PollMoment < Nu()) PollMoment = Nu() + 50;
    }
    LeesDuur = Nu() - LeesStart;
    LeesDuurTotaal += LeesDuur;
    if (PollInterval != 0 && LeesDuur > PollInterval) ++LeesTeLang;
    if (loggen) {
      LogLezen(false, LeesDuur);
      if (ds == 3) ToonHccmMonitor();
    }
    HandregelaarsPerCyclus();
  }
  BezetpuntenPerCyclus();
  if (!u_varia::SpookActief && SpookRustTot <= Nu() && (gelezen || eventSysteem)) u_varia::SpookActief = true;
  if ((ds == 6 && !IsVerbonden(TPoort::Digitaal)) || eventSysteem) HandregelaarsPerCyclus();
}

void Tf_mdi::ToonHccmMonitor() {
  if (LogWindow) LogWindow->ToonBlokkaarten();
}

void Tf_mdi::ToonKaartMonitor(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t /*Licht*/) {
  if (LogWindow && Module) LogWindow->ToonBlokkaart(Module->Nummer, Stap, Richting != 0);
}

void Tf_mdi::VerwerkIbMelding(int Module, int Waarde, int Masker) {
  // As a report that comes in: taken only while feedback modules exist.
  if (!ZoekBezetmelder(0, 0)) return;
  u_varrdn::VerwerkTerugmeldModule(Module, static_cast<uint8_t>(Waarde), static_cast<uint8_t>(Masker));
}

void Tf_mdi::VerwerkTestMelding() {
  if (IbMeldingen.empty()) {
    IbMeldingBezig = false;
    return;
  }
  IbMeldingBezig = true;
  const std::string regel = IbMeldingen.front();
  IbMeldingen.erase(IbMeldingen.begin());
  int waarden[3] = {0, 0, 0};
  size_t begin = 0;
  for (int i = 0; i < 3 && begin <= regel.size(); ++i) {
    size_t eind = regel.find(',', begin);
    if (eind == std::string::npos) eind = regel.size();
    try {
      size_t gebruikt = 0;
      const std::string deel = regel.substr(begin, eind - begin);
      const int w = std::stoi(deel, &gebruikt);
      waarden[i] = gebruikt == deel.size() ? w : 0;
    } catch (...) {
      waarden[i] = 0;
    }
    begin = eind + 1;
  }
  VerwerkIbMelding(waarden[0], waarden[1], waarden[2]);
  TestVensterMelding("IB", waarden[0], waarden[1], waarden[2]);
}

// ---- The loco steps ----

bool Tf_mdi::VerwerkLok(u_lok::TLokRij* Rij) { return Rij && u_lok::VerwerkLok(*Rij); }

bool Tf_mdi::IsRijdend(u_lok::TLokRij* Rij, int Modus) { return u_varrdn::LokDiensten->IsRijdend(Rij, Modus); }

double Tf_mdi::GeefDagAfstand(u_lok::TLokRij* Rij) {
  if (!Rij || Rij->Kilometers < 0 || Rij->KilometersStart < 0) return -1;
  return Rij->Kilometers - Rij->KilometersStart;
}

double Tf_mdi::GeefRijtijd(u_lok::TLokRij* Rij) {
  if (!Rij || Rij->Rijtijd() < 0 || Rij->RijtijdDagStart < 0) return -1;
  return Rij->Rijtijd() - Rij->RijtijdDagStart;
}

std::vector<std::pair<const u_lok::TLokRij*, int64_t>>::iterator Tf_mdi::ZoekLaatsteCyclus(const u_lok::TLokRij* Rij) {
  return std::lower_bound(laatsteCyclus_.begin(), laatsteCyclus_.end(), Rij,
                          [](const auto& p, const u_lok::TLokRij* r) { return std::less<>()(p.first, r); });
}

int64_t Tf_mdi::GeefLaatsteCyclus(u_lok::TLokRij* Rij) {
  auto it = ZoekLaatsteCyclus(Rij);
  return it == laatsteCyclus_.end() || it->first != Rij ? -1 : it->second;
}

void Tf_mdi::ZetLaatsteCyclus(u_lok::TLokRij* Rij, int64_t Cyclus) {
  auto it = ZoekLaatsteCyclus(Rij);
  if (it != laatsteCyclus_.end() && it->first == Rij)
    it->second = Cyclus;
  else
    laatsteCyclus_.insert(it, {Rij, Cyclus});
}

void Tf_mdi::VergeetLokRij(u_lok::TLokRij* Lok) {
  Model().u_varrdn::TMdiModel::VergeetLokRij(Lok);
  if (StilstaandeLok == Lok) StilstaandeLok = nullptr;
  if (auto it = ZoekLaatsteCyclus(Lok); it != laatsteCyclus_.end() && it->first == Lok) laatsteCyclus_.erase(it);
  // A simulated report in force is freed by the next simulation step.
  for (TSimulatieMelding& m : SimulatieBezig)
    if (m.Lok == Lok) m.Lok = nullptr;
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) std::erase(u_varfil::LijstType->Records(i)->ActieveLokken, Lok);
  // The priority window lists the active and the raised-priority
  // locomotives: it shows its lists anew without the one that went.
  if (!WordtVernietigd) PostVoorrangVolgorde();
}

namespace {
// The state of one VerwerkLocs, shared with the guarded steps it makes.
struct TLocsStand {
  int Rijdend = 0;
  double Afstand = 0;
  bool NietsWachtend = true;
};
TLocsStand* lopendeLocs = nullptr;
}  // namespace

bool Tf_mdi::VerwerkLokInCyclus(u_lok::TLokRij* Rij) {
  if (!Rij || GeefLaatsteCyclus(Rij) == besturingsloop_->CyclusNummer) return false;
  bool antwoord;
  if (VerwerkLok(Rij)) {
    if (lopendeLocs) ++lopendeLocs->Rijdend;
    antwoord = true;
  } else {
    if (u_lok::GeefVolgendBlok(Rij) && (!IsBlokReserverend(Rij) || u_varia::BlokSysteem) && lopendeLocs)
      lopendeLocs->NietsWachtend = false;
    antwoord = Rij->TractieRol == 2;
  }
  // The step may have freed the record: nothing of it is read then.
  if (!Bevat<u_lok::TLokRij>(LokRijen, Rij)) return antwoord;
  if (u_varia::MaxRijdendeTreinen != 999 && IsRijdend(Rij, 1)) ++RijdendTeller;
  const double afstand = GeefDagAfstand(Rij);
  if (afstand > 0 && lopendeLocs) lopendeLocs->Afstand += afstand;
  ZetLaatsteCyclus(Rij, besturingsloop_->CyclusNummer);
  if (IsHandmatigeStop(Rij)) ++StopLocTeller;
  return antwoord;
}

void Tf_mdi::VerwerkLocs() {
  TLocsStand stand;
  stand.NietsWachtend = VertraagdeBlokvrijgaven.empty();
  TLocsStand* vorige = lopendeLocs;
  lopendeLocs = &stand;
  struct Terug {
    TLocsStand* v;
    ~Terug() { lopendeLocs = v; }
  } terug{vorige};
  RijdendTeller = 0;
  StopLocTeller = 0;
  WijzigendeLok = 0;
  auto nogActief = [this](u_lok::TLokRij* r) { return Bevat<u_lok::TLokRij>(LokRijen, r); };

  if (u_varia::MaxRijdendeTreinen != 999)
    for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen))
      if (IsRijdend(r, 0)) ++RijdendTeller;

  if (u_varia::NetwerkModus)
    for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen))
      if (nogActief(r) && HeeftNetwerkOverdracht(r)) VerwerkNetwerkOverdracht(r);

  // Raised priority, in its order as it stood when the walk began.
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(VerhoogdeVoorrang)) {
    if (!Bevat<u_lok::TLokRij>(VerhoogdeVoorrang, r) || !nogActief(r)) continue;
    if (!VerwerkLokInCyclus(r)) continue;
    auto it = std::find(VerhoogdeVoorrang.begin(), VerhoogdeVoorrang.end(), r);
    if (it == VerhoogdeVoorrang.end()) continue;
    VerhoogdeVoorrang.erase(it);
    if (!nogActief(r)) continue;
    std::string regel = "Loc \"" + r->Naam + "\" uit verhoogde voorrang";
    if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(r)) regel += " (blok " + std::to_string(blok->Nummer) + ")";
    SchrijfLog(kLogVoorrang, regel);
    MaakVoorrangMelding();
  }

  // Locos whose last reserved block has an order number, by that number.
  for (u_varrdn::TBlok* blok : std::vector<u_varrdn::TBlok*>(GenummerdeBlokken)) {
    if (!Bevat<u_varrdn::TBlok>(GenummerdeBlokken, blok)) continue;
    u_lok::TLokRij* r = blok->Lok;
    if (r && nogActief(r) && u_lok::GeefLaatsteGereserveerdBlok(r) == blok) VerwerkLokInCyclus(r);
  }

  // Siding groups in random order.
  if (!Blokgroepen.empty()) {
    std::vector<u_varrdn::TOpstelSpoor*> groepen = Blokgroepen;
    while (!groepen.empty()) {
      const int i = u_willekeur::Random(static_cast<int>(groepen.size()));
      u_varrdn::TOpstelSpoor* groep = groepen[static_cast<size_t>(i)];
      groepen.erase(groepen.begin() + i);
      if (!Bevat<u_varrdn::TOpstelSpoor>(Blokgroepen, groep) || !IsBlokgroepKlaar(groep)) continue;
      for (u_lok::TLokRij* r : BlokgroepLokken(groep))
        if (nogActief(r)) VerwerkLokInCyclus(r);
    }
  }

  // The rest, by the priority rule.
  const std::vector<u_lok::TLokRij*> lokken = LokRijen;
  if (u_varia::VoorrangType == 1) {
    for (u_lok::TLokRij* r : lokken)
      if (nogActief(r)) VerwerkLokInCyclus(r);
  } else {
    std::vector<std::pair<std::string, u_lok::TLokRij*>> sorteer;
    double totaal = 0;
    auto waarde = [this](u_lok::TLokRij* r) {
      return u_varia::VoorrangType == 2 ? std::max(0.0, GeefDagAfstand(r)) : std::max(0.0, GeefRijtijd(r));
    };
    if (u_varia::VoorrangType == 2 || u_varia::VoorrangType == 3)
      for (u_lok::TLokRij* r : lokken) totaal += waarde(r);
    for (u_lok::TLokRij* r : lokken) {
      std::string sleutel;
      if (u_varia::VoorrangType == 2 || u_varia::VoorrangType == 3)
        sleutel = U_basis::FormatteerGetal(10, 10, totaal > 0 ? waarde(r) / totaal * 0.01 : 0.0);
      sorteer.emplace_back(sleutel, r);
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

  LokOverzichtZichtbaar();
  ZetAantalRijdend(stand.Rijdend);
  loopstatistiek_->DagAfstand = stand.Afstand;
  ZetDagKilometers(stand.Afstand);
  if (loopstatistiek_->AfstandStart == 2147483647.0) {
    loopstatistiek_->AfstandStart = stand.Afstand;
    loopstatistiek_->AfstandMoment = Nu();
  }
  const bool centraleVrij = CentraleTag() == 0 && !BedieningGeblokkeerd && stand.Rijdend == 0 && stand.NietsWachtend;
  ma_centrale->setEnabled(centraleVrij);
  tbb_centraleAan->setEnabled(centraleVrij);
  tbb_centraleUit->setEnabled(centraleVrij);
  m_netwerk->setEnabled(centraleVrij);
  ZetNoodstopKnop(ma_centrale->isChecked());
  if (centraleVrij && u_varia::AutoUit >= 1) {
    if (AutomatischStopMoment == u_tick::kNietGewapend)
      AutomatischStopMoment = u_varia::TickNu + u_varia::AutoUit;
    else if (u_varia::TickNu >= AutomatischStopMoment)
      MeldingTimerNodig = true;
  } else {
    AutomatischStopMoment = u_tick::kNietGewapend;
  }
}

// ---- The smaller per-cycle steps ----

void Tf_mdi::VerwerkOpstelsporen() {
  for (u_varrdn::TOpstelSpoor* groep : std::vector<u_varrdn::TOpstelSpoor*>(Blokgroepen))
    BlokgroepKiesVolgendeTrein(groep);
}

void Tf_mdi::VerwerkExterneTableaus() { ExterneTableausPerCyclus(); }

bool Tf_mdi::DecodersCheckHandmatig() { return u_varrdn::ControleerHandmatigeDecoders(WisselDecoders); }

void Tf_mdi::ControleerHandmatigeWissels() {
  bool bewaakt = false;
  if (IsVerbonden(TPoort::Digitaal)) bewaakt = DecodersCheckHandmatig();
  VolgendeHandCheck = bewaakt ? Nu() + u_varia::ActueelCheckHand : u_tick::kNietGewapend;
}

void Tf_mdi::MeldBlokVrij(u_varrdn::TBlok* Blok) {
  if (Blok) VertraagdeBlokvrijgaven.push_back({Blok, u_varia::TickNu + u_varia::StaartTijd});
}

void Tf_mdi::VerwerkVertraagdeBlokvrijgaven() {
  // Cleaning a block may hand another block in: the list is walked by index.
  for (size_t i = 0; i < VertraagdeBlokvrijgaven.size();) {
    const TBlokvrijgave v = VertraagdeBlokvrijgaven[i];
    if (v.Tijd > u_varia::TickNu) {
      ++i;
      continue;
    }
    VertraagdeBlokvrijgaven.erase(VertraagdeBlokvrijgaven.begin() + static_cast<std::ptrdiff_t>(i));
    if (v.Blok && v.Blok->Status == 9) {
      v.Blok->MaakSchoon();
      if (u_varia::NetwerkModus && v.Blok->Netwerk) v.Blok->StuurBlokStand(false);
    }
  }
}

void Tf_mdi::ZetBlokInNummerLijst(u_varrdn::TBlok* Blok) {
  if (!Blok) return;
  std::erase(GenummerdeBlokken, Blok);
  if (Blok->VoorrangsIndicatie == 0) return;
  auto plek = std::upper_bound(GenummerdeBlokken.begin(), GenummerdeBlokken.end(), Blok,
                               [](const u_varrdn::TBlok* a, const u_varrdn::TBlok* b) {
                                 return a->VoorrangsIndicatie < b->VoorrangsIndicatie;
                               });
  GenummerdeBlokken.insert(plek, Blok);
}

void Tf_mdi::VerwerkControleblokken() {
  if (!u_varia::Uitgebreid || ma_noodstop->isChecked() ||
      !(mr_bestemming->isChecked() || mr_automatisch->isChecked()) || u_varia::TickNu < VolgendeBlokControle)
    return;
  VolgendeBlokControle = u_varia::TickNu + 1000;
  for (TControleblok& c : Controleblokken) {
    if (c.Blokken.empty() || c.Tijd <= 0) continue;
    // A check switched off for now from the block menu neither counts nor
    // blinks; switched on again it counts its full time.
    if (c.Record && c.Record->tijdelijkUit) {
      if (c.Alarm != 0) {
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) BlokStopKnipperen(b);
        c.Alarm = 0;
      }
      c.Aftelling = c.Tijd;
      continue;
    }
    bool gewijzigd = false;
    // Every block is asked: the question clears its change flag.
    for (u_varrdn::TBlok* b : c.Blokken)
      if (b && b->IsStatusGewijzigd()) gewijzigd = true;
    if (c.StartMerk) {
      if (gewijzigd) c.StartMerk = false;
      gewijzigd = true;
    }
    if (gewijzigd) {
      c.Aftelling = c.Tijd;
      if (c.Alarm != 0) {
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) BlokStopKnipperen(b);
        c.Alarm = 0;
      }
    } else if (c.Aftelling < 2) {
      VoegMeldingToe("Controle blok: " + c.Omschrijving);
      if (c.Alarm == 0) {
        c.Alarm = u_varia::TickNu;
        for (u_varrdn::TBlok* b : c.Blokken)
          if (b) {
            b->KnipperId = static_cast<int32_t>(c.Alarm);
            b->StartKnipperen();
          }
      }
      c.Aftelling = c.Tijd;
    } else {
      --c.Aftelling;
    }
    if (c.Record) c.Record->teller = c.Aftelling;
  }
}

void Tf_mdi::ResetControleblokken(bool Alles) {
  for (TControleblok& c : Controleblokken) {
    if (c.Blokken.empty()) continue;
    c.Aftelling = c.Tijd;
    if (c.Record) c.Record->teller = c.Aftelling;
    c.Alarm = 0;
    if (Alles) c.StartMerk = false;
  }
}

}  // namespace u_f_mdi
