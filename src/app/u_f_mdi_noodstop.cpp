// The emergency stop (switching it on and off, requests of the cycle, the
// command station's own stop), locking the run controls and the driving
// modes.
//
// A switch of the stop is a chain of steps on many neighbours. Each step is
// guarded: when one fails, the switch still ends whole (the controls, the
// driving mode and the locomotives follow the new state) and the failures are
// queued as one message. A lift that is refused leaves the stop on and is
// logged.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <exception>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_hulp.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

namespace {

using hulp::Nu;
using hulp::DS;

constexpr uint32_t kLogNoodstop = 0x40000;

// A whole number with nothing else around it.
bool IsGetal(const std::string& Tekst, int32_t& Waarde) {
  const char* eind = Tekst.data() + Tekst.size();
  auto [p, fout] = std::from_chars(Tekst.data(), eind, Waarde);
  return !Tekst.empty() && fout == std::errc() && p == eind;
}

}  // namespace

void Tf_mdi::NoodstopStap(std::vector<std::string>& Fouten, const char* Naam, const std::function<void()>& Stap) {
  try {
    Stap();
  } catch (const std::exception& e) {
    Fouten.push_back(std::string(Naam) + ": " + e.what());
  } catch (...) {
    Fouten.push_back(std::string(Naam) + ": onbekende fout");
  }
}

void Tf_mdi::NoodstopAan(std::vector<std::string>& Fouten) {
  // What pauses the model work comes first: it cannot fail.
  ma_noodstop->setChecked(true);
  besturingsloop_->NoodstopOpheffenVanaf = Nu() + 5000;
  MeldingControleMoment = u_tick::kNietGewapend;
  EventsVanaf = u_tick::kNietGewapend;
  besturingsloop_->BedieningWasGeblokkeerd = BedieningGeblokkeerd;
  besturingsloop_->RijdenVoorNoodstop = mr_automatisch->isChecked()    ? 1
                       : mr_bestemming->isChecked()   ? 2
                       : mr_opstelblokken->isChecked() ? 3
                                                       : 0;
  NoodstopStap(Fouten, "Bediening blokkeren", [this] { ZetBedieningGeblokkeerd(true); });
  if (u_varia::BlokSysteem)
    NoodstopStap(Fouten, "Bezetmeldingen lezen", [this] {
      PollMoment = u_varia::TickNu - 1;
      cyclusstappen_->LeesEvents();
    });
  NoodstopStap(Fouten, "Draaischijven", [this] {
    const int draaiend = AantalDraaiendeDraaischijven();
    if (draaiend <= 0) return;
    const int64_t tot = Nu() + 1000LL * draaiend;
    QElapsedTimer echt;  // should the tick clock stand still
    echt.start();
    while (GeefAantalTeVerwerken() > 0 && Nu() < tot && echt.elapsed() < 1000LL * draaiend) {
      u_varia::TickNu = Nu();
      VerwerkWisselOpdrachten();
      QCoreApplication::processEvents();
    }
  });
  NoodstopStap(Fouten, "Digitaal systeem", [this] {
    switch (DS()) {
      case 0:
      case 1:
        besturingsloop_->SysteemNoodstopControle = u_tick::kMeteen;
        if (u_varia::RautenhausAuto) PollNu = true;
        break;
      case 2:
      case 8:
        MarklinWissel(0, true);
        break;
      case 4:
        LenzGeefWisselVrij();
        break;
      case 7:
        DinamoNoodstop(true);
        break;
      default:
        break;
    }
  });
  SchrijfLog(kLogNoodstop, "Noodstop systeem aan");
  NoodstopStap(Fouten, "Centrale uit", [this] { SysteemUit(TPoort::Digitaal); });
  NoodstopStap(Fouten, "HCCM uit", [this] { SysteemUit(TPoort::Hccm); });
  NoodstopStap(Fouten, "HSI-88 uit", [this] { SysteemUit(TPoort::Hsi88); });
  NoodstopStap(Fouten, "Parallelle uitgangen", [this] { ParallelUitgangenUit(); });
  StatusPaneel[6] = "!!!   N O O D S T O P   !!!";
  NoodstopStap(Fouten, "Noodstopvenster", [this] { ToonNoodstopVenster(true); });
  const std::vector<u_lok::TLokRij*> lokken = LokRijen;
  for (u_lok::TLokRij* rij : lokken) {
    if (std::find(LokRijen.begin(), LokRijen.end(), rij) == LokRijen.end()) continue;
    NoodstopStap(Fouten, "Locomotief", [this, rij] {
      WisLokTimers(rij);
      u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(rij);
      SchrijfLog(kLogNoodstop, "Noodstop \"" + rij->Naam + "\"\tblok: " + (blok ? std::to_string(blok->Nummer) : "-") +
                                   "\tSnelheid: " + std::to_string(rij->Stap));
    });
  }
  NoodstopStap(Fouten, "Extra functies", [this] { ExtraVenstersBeginstand(); });
  NoodstopStap(Fouten, "Lengtemetingen", [this] { StopLengteMetingen(); });
}

bool Tf_mdi::NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) {
  // Until the power is on again every failure refuses the lift.
  try {
    if (ParallelHerstel && IsPoortIngesteld()) {
      if (!HervatParallel()) {
        Reden = "parallelle kaarten niet gereed";
        return false;
      }
      ParallelHerstel = false;
    }
    if (IsVerbonden(TPoort::Digitaal) && DS() != 4 && !GetVerbindingOke(TPoort::Digitaal)) {
      ParallelUitgangenUit();
      std::string tekst = "Er is geen communicatie met je digitale systeem!";
      if (DS() == 6) {
        tekst += "\nNa opheffen noodstop wordt geprobeerd de communicatie te herstellen.";
        IbStatusWissen();
      }
      ToonMelding(tekst);
      Reden = "geen communicatie met het digitale systeem";
      return false;
    }
    if (DS() <= 1 && u_varia::RautenhausAuto) {
      PollNu = true;
      PollMoment = Nu() + 250;
    } else if (DS() == 6 && u_varia::IbP50xOnly) {
      IbEigenModus();
    }
    if (!SysteemAan(TPoort::Digitaal) || !SysteemAan(TPoort::Hccm)) {
      Reden = "stroom niet aan";
      return false;
    }
  } catch (const std::exception& e) {
    Reden = e.what();
    return false;
  } catch (...) {
    Reden = "onbekende fout";
    return false;
  }

  NoodstopStap(Fouten, "Digitaal systeem", [this] {
    if (DS() == 3) VernieuwBezetmelders();
    if (DS() == 7) DinamoNoodstop(false);
  });
  if (u_varia::InitLocOpn) NoodstopStap(Fouten, "Locfuncties", [this] { WisLocFuncties(); });
  ma_noodstop->setChecked(false);
  SchrijfLog(kLogNoodstop, "Noodstop systeem uit");
  const int64_t nu = Nu();
  EventsVanaf = nu + 500;
  besturingsloop_->NoodstopOpgeheven = nu;
  besturingsloop_->NoodstopPulsTot = u_tick::kNietGewapend;
  if (IsVerbonden(TPoort::Digitaal) && MeldingControleTijd > 0)
    MeldingControleMoment = nu + 2 * static_cast<int64_t>(MeldingControleTijd);
  if (DS() == 13) {
    // The point reports kept during the stop, in their order.
    while (!IbPuntMeldingen.empty()) {
      const std::string regel = IbPuntMeldingen.front();
      IbPuntMeldingen.erase(IbPuntMeldingen.begin());
      const size_t komma = regel.find(',');
      int32_t punt = 0, stand = 0;
      if (komma == std::string::npos || !IsGetal(regel.substr(0, komma), punt) ||
          !IsGetal(regel.substr(komma + 1), stand))
        continue;
      NoodstopStap(Fouten, "Bezetmelding", [this, punt, stand] {
        com_digitaalIBDoeIets(ToviComm::iaLNMelder, static_cast<uint16_t>(punt),
                              static_cast<uint16_t>(stand), 0, 0);
      });
    }
  }
  NoodstopStap(Fouten, "HCCM", [this] { HccmBezigWissen(); });
  StatusPaneel[6].clear();
  NoodstopStap(Fouten, "Noodstopvenster", [this] { ToonNoodstopVenster(false); });
  if ((u_varia::InitWisOpn || u_varia::InitSeinOpn || StandenGewijzigd) && !WachtOpWissels) {
    WachtOpWissels = true;
    NoodstopStap(Fouten, "Wissels en seinen", [this] {
      MaakWisselsVrij(false);
      InitWisselsEnSeinen(2);
      // Only what was sent counts as sent.
      StandenGewijzigd = false;
    });
  }
  if (u_varia::BlokSysteem && !Blokgroepen.empty())
    NoodstopStap(Fouten, "Blokgroepen", [this] { BijwerkenBlokgroepen(); });
  if (!besturingsloop_->BedieningWasGeblokkeerd) {
    NoodstopStap(Fouten, "Bediening vrijgeven", [this] { ZetBedieningGeblokkeerd(false); });
    NoodstopStap(Fouten, "Soort rijden",
                 [this] { SoortRijdenClick(RijdenItem(besturingsloop_->RijdenVoorNoodstop)); });
  }
  NoodstopStap(Fouten, "Standaard tabblad", [this] { ZetDefaultTabTijd(); });
  if (IsVerbonden(TPoort::Hsi88)) NoodstopStap(Fouten, "HSI-88", [this] { HsiMeldStand(); });
  if (u_varia::SpookRust != 0) {
    u_varia::SpookActief = false;
    SpookRustTot = Nu() + u_varia::SpookRust;
  }
  return true;
}

void Tf_mdi::NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) {
  if (Snelheidsmeting && RijwindowOpen()) {
    if (!Aan) NoodstopStap(Fouten, "Snelheidsmeting", [this] { KlikMeetknop(); });
    return;
  }
  const std::vector<u_lok::TLokRij*> lokken = LokRijen;
  for (u_lok::TLokRij* rij : lokken) {
    if (std::find(LokRijen.begin(), LokRijen.end(), rij) == LokRijen.end()) continue;
    NoodstopStap(Fouten, "Locomotief", [this, rij, Aan] { VerwerkNoodstop(rij, Aan); });
  }
}

int Tf_mdi::AantalDraaiendeDraaischijven() {
  const auto* elementen = BaanoverzichtElementen();
  if (!elementen) return 0;
  int aantal = 0;
  for (::Wissels::TWisselPre* e : *elementen)
    if (auto* schijf = dynamic_cast<::Wissels::TDraaischijf*>(e); schijf && schijf->IsDraaiend()) ++aantal;
  return aantal;
}

void Tf_mdi::ExtraVenstersBeginstand() {
  // The crane windows live above this unit; their opener puts every open one back.
  if (auto o = u_vensterfabriek::ZoekOpener("extr_beginstand")) o(*this);
}

bool Tf_mdi::EcosLokkenKloppen(std::string& LokTekst) {
  std::vector<ToviComm::PEcosLoc> lijst;
  com_digitaal->EcosGeefLocs(&lijst);
  // Every loco of the ECoS belongs to an active loco, a cab car or a hand controller.
  if (u_varia::EcosActieveLocs) {
    std::set<int32_t> bekend;
    for (const u_lok::TLokRij* rij : LokRijen)
      if (rij) {
        bekend.insert(rij->EcosId);
        bekend.insert(rij->EcosId2);
      }
    if (u_varfil::LijstStuu)
      for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) bekend.insert(u_varfil::LijstStuu->Records(i)->ecosid);
    if (u_varfil::LijstHand)
      for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) bekend.insert(u_varfil::LijstHand->Records(i)->ecosid);
    for (const ToviComm::PEcosLoc loc : lijst)
      if (loc && !bekend.count(loc->Id)) return false;
  }
  // Every run record has its loco there, with the same protocol (MFX: also address and name).
  for (const u_lok::TLokRij* rij : LokRijen) {
    if (!rij) continue;
    const auto gelijk = [rij](const ToviComm::PEcosLoc loc) {
      if (!loc || loc->Id != rij->EcosId || loc->Protocol != rij->Protocol) return false;
      return rij->Protocol != "MFX" || (loc->Adres == rij->DecoderAdres && loc->Naam == rij->Naam);
    };
    if (rij->EcosId <= 0 || std::none_of(lijst.begin(), lijst.end(), gelijk)) {
      LokTekst = "Fout bij locomotief: " + rij->Naam;
      return false;
    }
  }
  return true;
}

std::vector<u_lok::TLokRij*> Tf_mdi::LokkenInOpstelRegels() {
  // The pairs "from|to" (block ids) of the rules of kind "O" the operator did not switch off.
  std::set<std::pair<int32_t, int32_t>> paren;
  if (u_varfil::LijstDrgl)
    for (const std::string& id : platform::Splits(OpstelVarRoutes, ',')) {
      const std::string naam = platform::Trim(id);
      if (naam.empty() || U_basis::ZoekItem(UitgeschakeldeVarRoutes, naam) != 0) continue;
      int32_t nummer = 0;
      if (!IsGetal(naam, nummer)) continue;
      const u_varfil::TFileDrgl* regel = u_varfil::ZoekRecord(nummer, u_varfil::LijstDrgl);
      if (!regel) continue;
      for (const std::string& paar : platform::Splits(regel->vannaar, ',')) {
        const size_t streep = paar.find('|');
        int32_t van = 0, naar = 0;
        if (streep != std::string::npos && IsGetal(platform::Trim(paar.substr(0, streep)), van) &&
            IsGetal(platform::Trim(paar.substr(streep + 1)), naar))
          paren.emplace(van, naar);
      }
    }
  std::vector<u_lok::TLokRij*> lokken;
  if (paren.empty()) return lokken;
  for (u_lok::TLokRij* rij : LokRijen)
    if (rij && rij->HuidigBlok && rij->VorigBlok && paren.count({rij->VorigBlok->Id, rij->HuidigBlok->Id}))
      lokken.push_back(rij);
  return lokken;
}

void Tf_mdi::StopLengteMetingen() {
  for (u_varrdn::TBezet* punt : Bezetmeldpunten)
    if (punt) punt->StopLengteMeting(nullptr);
}

void Tf_mdi::ControleerSysteemNoodstop() {
  if (u_varia::TickNu < besturingsloop_->SysteemNoodstopControle) return;
  if (GetSysteemNoodstop()) {
    besturingsloop_->SysteemNoodstopControle = Nu() + 1000;
    return;
  }
  besturingsloop_->SysteemNoodstopControle = u_tick::kNietGewapend;
  ZetNoodstop(false);
}

// ---- Run controls and driving modes ----

void Tf_mdi::ZetBedieningGeblokkeerd(bool Geblokkeerd) {
  if (Geblokkeerd == BedieningGeblokkeerd) return;
  BedieningGeblokkeerd = Geblokkeerd;
  const bool vrij = !Geblokkeerd;
  ma_centrale->setEnabled(vrij);
  m_netwerk->setEnabled(vrij);
  mr_soortrijden->setEnabled(vrij);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_automatisch}) item->setEnabled(vrij);
  mr_bestemming->setEnabled(vrij && DS() != 5 && CommGereed);
  tbb_centraleAan->setEnabled(vrij);
  tbb_centraleUit->setEnabled(vrij);
  ZetNoodstopKnop(ma_centrale->isChecked());
  if (tim_test) tim_test->setInterval(Geblokkeerd ? 25 : u_varia::TestTijd);
  SoortRijdenClick(mr_nietrijden);
}

void Tf_mdi::ZetRijdenMenu() {
  const bool aan = DS() != 5 && CommGereed;
  mr_bestemming->setEnabled(aan);
  if (mr_bestemming->isChecked()) mr_nietrijden->setChecked(true);
  mr_soortrijden->setEnabled(CommGereed);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_automatisch}) item->setEnabled(aan);
  ZetNoodstopKnop(aan);
}

QAction* Tf_mdi::RijdenItem(uint8_t Soort) const {
  switch (Soort) {
    case 1: return mr_automatisch;
    case 2: return mr_bestemming;
    case 3: return mr_opstelblokken;
    default: return mr_nietrijden;
  }
}

bool Tf_mdi::RijdtErEenTrein() {
  return std::any_of(LokRijen.begin(), LokRijen.end(), [this](u_lok::TLokRij* r) { return IsRijdend(r, 2); });
}

void Tf_mdi::VulAlleTreinroutes() { VulTreinroutes(nullptr, false); }

void Tf_mdi::SoortRijdenClick(QAction* Item) {
  if (!Item) return;
  const bool wasNietRijden = mr_nietrijden->isChecked();
  const bool wasOpstel = mr_opstelblokken->isChecked();
  Item->setChecked(true);
  if (Item != mr_nietrijden && wasNietRijden) {
    if (DS() == 10 && IsVerbonden(TPoort::Digitaal)) {
      std::string lokTekst;
      if (!EcosLokkenKloppen(lokTekst)) {
        mr_nietrijden->setChecked(true);
        std::string tekst =
            "Er zijn verschillen geconstateerd voor locomotieven tussen Zorvalen en de digitale centrale!\n"
            "Synchroniseer eerst de verschillen vanuit menu algemeen / \"Synchronisatie digitale systeem\".";
        if (!lokTekst.empty()) tekst += "\n\n" + lokTekst;
        VoegMeldingToe(tekst);
        return;
      }
    }
    if (!RijdtErEenTrein()) {
      WisselsVrijMaken = true;
      WisselsVrijMoment = Nu() + 1000;
    }
    ToonAlleBlokken();
  }
  const bool nietRijden = mr_nietrijden->isChecked();
  if (nietRijden != wasNietRijden) {
    if (u_varia::NetwerkModus) u_varnet::StuurNaarServer(15, std::string(1, nietRijden ? '\x01' : '\x00'));
    ModelklokPauze(nietRijden);
  }
  const bool opstel = mr_opstelblokken->isChecked();
  if (opstel != wasOpstel) {
    VulAlleTreinroutes();
    if (opstel)
      for (u_lok::TLokRij* rij : LokkenInOpstelRegels()) OpheffenStop(rij);
    if (u_varia::OpstelNegeer && mr_nostop->isChecked() != opstel) mr_nostop->trigger();
  }
}

void Tf_mdi::ZetNoodstopKnop(bool Aan) {
  const bool aan = Aan && DS() != 5;
  ma_noodstop->setEnabled(aan);
  tbb_noodstop->setEnabled(aan);
}

}  // namespace u_f_mdi
