// Switching the communication on and off, the work of a control cycle and
// the end of a run; the control run (u_besturingsloop) frames them.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <exception>
#include <string>

#include "U_basis.h"
#include "berichten.h"
#include "systeembronnen.h"
#include "u_besturingsloop.h"
#include "u_f_childini.h"
#include "u_f_log.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_noodstop.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

using hulp::Nu;
using hulp::DS;
using hulp::SI;

// How long the stop click waits for the end of the control thread.
constexpr int kStopWachtTijd = 10000;
// How long each queue of the command station may take to drain at the end.
constexpr int kLeegTijd = 5000;

}  // namespace

// ---- Starting and stopping ----

bool Tf_mdi::IsBaanonderhoudOpen(bool Alleen) { return !BaanGeladen || IsOnderhoudVensterOpen(Alleen); }

int Tf_mdi::ControleerBloktypes() { return EersteBlokZonderType(); }

bool Tf_mdi::HeeftNetwerkBlokken() { return HeeftNetwerkBlok(); }

std::string Tf_mdi::ControleerVasteTreinroutesBewaard() {
  if (!u_varfil::LijstDvhe) return {};
  for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i)
    if (const u_varfil::TFileDvhe* r = u_varfil::LijstDvhe->Records(i); r && !r->editorversie) return r->omschrijving;
  return {};
}

bool Tf_mdi::IsLofuInBewerking() {
  auto* lofu = dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow("f_lofu"));
  if (!lofu || !lofu->Getoond) return false;
  const uint8_t status = lofu->Status;
  if (status != u_f_childini::kStatusWijzigen && status != u_f_childini::kStatusNieuw) return false;
  lofu->Toon();
  return true;
}

void Tf_mdi::WisLokSnelheden() {
  for (u_lok::TLokRij* rij : LokRijen)
    if (rij) rij->Stap = 0;
}

void Tf_mdi::ma_centraleClick(QObject*) {
  if (CentraleTag() != 0) return;
  if (!ma_centrale->isChecked()) {
    // A start: the checks first. Stopping is always possible.
    auto weiger = [this](const std::string& tekst) {
      if (!tekst.empty()) ToonMelding(tekst);
      tbb_centraleUit->setChecked(true);
      tbb_centraleAan->setChecked(false);
    };
    if (IsBaanonderhoudOpen(false)) {
      weiger("Eerst alle programma's inzake het baanonderhoud afsluiten. \nPas hierna kan de communicatie worden gestart!");
      return;
    }
    std::string route = ControleerVasteTreinroutesBewaard();
    if (!route.empty()) {
      weiger("Vaste treinroute " + route + " is nog niet weggeschreven in de nieuwe Zorvalenversie!");
      return;
    }
    if (IsLofuInBewerking()) {
      weiger("In het programma \"soorten functies locomotieven\" wordt nog een record onderhouden. Maak eerst "
             "dit onderhouden af. Pas hierna kan de communicatie worden gestart!");
      return;
    }
    if (BaanoverzichtOud) {
      weiger("Het baanoverzicht dient eerst nog opnieuw opgebouwd te worden. Kijk hiervoor in menu algemeen.\n"
             "Pas hierna kan de communicatie worden gestart!");
      return;
    }
    if (int blok = ControleerBloktypes(); blok != 0) {
      ToonMelding("In bloknummer " + std::to_string(blok) +
                  " is geen bloktype opgegeven. Herstel dit in onderhouden blokken!");
      if (u_varia::StartBlokkade.empty())
        u_varia::StartBlokkade = "3";
      else
        u_varia::StartBlokkade[0] = '3';
    }
    if (!CommStartMogelijk) {
      weiger("Zorvalen MOET afgesloten worden in verband met conversie van de database!");
      return;
    }
    const char blokkade = u_varia::StartBlokkade.empty() ? '0' : u_varia::StartBlokkade[0];
    if (blokkade == '1') {
      weiger("In verband met een conversie moet je eerst onderhouden blokken opstarten en de gegevens "
             "wegschrijven!");
      return;
    }
    if (blokkade == '2') {
      weiger("Er is iets gewijzigd in onderhouden digitale onderdelen. Start nu eerst een keer onderhouden "
             "blokken om te checken of alle gegevens nog juist zijn!");
      return;
    }
    if (blokkade != '0') {
      weiger("");
      return;
    }
    int64_t nu = Nu();
    if (nu < StartNietVoor && nu > 0) {
      weiger("Te snel weer communicatie gestart! Probeer opnieuw...");
      return;
    }
  }

  ma_centrale->setEnabled(false);
  tbb_centraleUit->setEnabled(false);
  tbb_centraleAan->setEnabled(false);
  ZetNoodstopKnop(false);
  ZetCentraleTag(1);
  ma_centrale->setChecked(!ma_centrale->isChecked());
  setAcceptDrops(!ma_centrale->isChecked());

  if (!ma_centrale->isChecked()) {
    u_varia::ThreadKlaarEvent.Reset();
    StatusPaneel[6] = "Bezig met afsluiten communicatie tussen PC & interface!";
    SoortRijdenClick(mr_nietrijden);
    if (besturingsloop_->InBesturingStap() > 0) {
      // Clicked while a step of the thread waits with messages running: the
      // end of the thread can only come after that step, so the rest of the
      // click runs when the thread has ended.
      besturingsloop_->StopAfrondenBijEinde = true;
      return;
    }
    const int64_t deadline = Nu() + kStopWachtTijd;
    QElapsedTimer echt;  // should the tick clock stand still
    echt.start();
    while (BesturingBezig() && !u_varia::ThreadKlaarEvent.IsGezet()) {
      int64_t nu = Nu();
      if (nu > deadline || nu > besturingsloop_->WachtDeadline || echt.elapsed() > kStopWachtTijd) {
        SchrijfLog(0x40, "Einde besturing niet afgewacht");
        break;
      }
      QCoreApplication::processEvents();
      if (!u_varia::ThreadKlaarEvent.IsGezet()) u_varia::ThreadKlaarEvent.Wacht(50);
    }
    // The thread sets the event as its last act but one: let it finish.
    if (u_varia::ThreadKlaarEvent.IsGezet()) WachtOpBesturing(1000);
    StopKlikAfronden();
    return;
  }

  if (besturingsloop_->Besturing != nullptr || (BesturingBezig() && !WachtOpBesturing(1000))) {
    // The previous thread has not ended.
    ma_centrale->setEnabled(true);
    tbb_centraleAan->setEnabled(true);
    tbb_centraleUit->setEnabled(true);
    ZetCentraleTag(0);
    ma_centrale->setChecked(false);
    tbb_centraleUit->setChecked(true);
    tbb_centraleAan->setChecked(false);
    ZetNoodstopKnop(false);
    QApplication::beep();
    return;
  }
  besturingsloop_->RuimBesturingOp();
  u_varia::ThreadKlaarEvent.Reset();
  besturingsloop_->StartBesturing();
  if (u_varia::NetwerkModus && !netwerkclient_->IsNetwerkPcActief() && HeeftNetwerkBlokken())
    platform::Bericht("Netwerk is (nog) niet geactiveerd op deze PC!", platform::BerichtSoort::Waarschuwing,
                      platform::mbOK, 96100);
  tbb_centraleAan->setChecked(true);
  tbb_centraleUit->setChecked(false);
}

void Tf_mdi::StopKlikAfronden() {
  u_varia::ThreadKlaarEvent.Reset();
  ZetCentraleTag(0);
  ma_centrale->setEnabled(true);
  tbb_centraleAan->setEnabled(true);
  tbb_centraleUit->setEnabled(true);
  m_netwerk->setEnabled(u_varia::NetwerkModus);
  ZetNoodstopKnop(false);
  StatusPaneel[6].clear();
  if (mr_nostop->isChecked()) mr_nostop->trigger();
  tbb_centraleUit->setChecked(true);
  tbb_centraleAan->setChecked(false);
}

void Tf_mdi::StopCommunicatieMetFout(const std::string& Tekst) {
  ma_centrale->setChecked(false);
  ma_centrale->setEnabled(true);
  tbb_centraleUit->setChecked(true);
  tbb_centraleAan->setChecked(false);
  tbb_centraleAan->setEnabled(true);
  tbb_centraleUit->setEnabled(true);
  if (!Tekst.empty()) platform::Bericht(Tekst, platform::BerichtSoort::Fout, platform::mbOK);
  SoortRijdenClick(mr_nietrijden);
}

bool Tf_mdi::StuurAlleLocs(bool Start) {
  LocsGestuurd = Start;
  bool gestuurd = false;
  for (u_lok::TLokRij* rij : LokRijen)
    if (StuurStartStopStand(rij, Start)) gestuurd = true;
  return gestuurd;
}

// ---- One control cycle ----

void Tf_mdi::CyclusWerk() {
  if ((u_varia::IsWdqDatabase || u_varia::WdqComb == 3) && u_varia::WdqComb != 0 &&
      KruisingStartMoment < u_varia::TickNu) {
    StartKruisingVerbinding();
    KruisingStartMoment = u_tick::kNietGewapend;
  }
  if (DS() == 15) centraleStappen_->MassothVerwerkLocOpdrachten();
  if (!CommGereed) HandshakeStap();
  if (CommGereed) HoofdWerk();
  TekenGewijzigd();
}

void Tf_mdi::CyclusAfronden() {
  if (u_varia::NetwerkModus) NetwerkServerWacht();
}

void Tf_mdi::HandshakeStap() {
  const bool gereed = !IsPoortIngesteld() || centraleStappen_->CentraleGereed();
  if (gereed) {
    switch (DS()) {
      case 6:
      case 13:
        CommGereed = true;
        SlotVoortgang = -1;
        VerbergVoortgang();
        centraleStappen_->CentraleGereedStappen();
        break;
      case 7:
        centraleStappen_->CentraleGereedStappen();
        if (!u_varia::IsWdqDatabase) CommGereed = true;
        break;
      case 10:
        CommGereed = true;
        StuurAlleLocs(true);
        ControleerLokDecoders();
        ControleerCentraleWissels();
        EcosKoppelen = true;
        centraleStappen_->CentraleGereedStappen();
        break;
      case 12:
      case 15:
        CommGereed = true;
        centraleStappen_->CentraleGereedStappen();
        break;
      default:
        ToonMelding("Tf_mdi.BVerwerkRun: aanvullen!");
        break;
    }
    if (CommGereed) {
      ZetRijdenMenu();
      InitWisselsEnSeinen(0);
    }
  } else {
    centraleStappen_->CentraleHandshakeStap();
    if (Nu() > CommStartLimiet) StopCommunicatieMetFout("Er is geen communicatie met het digitale systeem!");
  }
  if (CommGereed && u_varia::AutoStart) {
    SoortRijdenClick(mr_automatisch);
    u_varia::AutoStart = false;
  }
}

void Tf_mdi::HoofdWerk() {
  const bool verbonden = IsVerbonden(TPoort::Digitaal);
  if (SlotVoortgang > 0) {
    while (SlotVoortgang > 0 && centraleStappen_->LNAantalInZendrij() < SlotVoortgang) --SlotVoortgang;
    if (SlotVoortgang == 0) VerbergVoortgang();
  }
  if (verbonden && besturingsloop_->IsSysteemNoodstopAan()) noodstop_->ControleerSysteemNoodstop();
  if ((DS() == 6 || DS() == 7) && verbonden && ma_noodstop->isChecked()) cyclusstappen_->LeesEvents();
  // The Intellibox's delayed loco commands, the LocoNet and Massoth send queues.
  centraleStappen_->CentraleLopendeStappen();

  if (!ma_noodstop->isChecked() && besturingsloop_->NoodstopBezig == 0) {
    cyclusstappen_->VerwerkOpstelsporen();
    BaanoverzichtPerCyclus();
    if (EventsVanaf < u_varia::TickNu && !ma_noodstop->isChecked()) {
      u_varia::KnipperenActief = false;
      cyclusstappen_->LeesEvents();
      if (LogWindow) LogWindow->ToonBlokkaarten();
      VerwerkExterneTableaus();
      if (!ma_noodstop->isChecked()) {
        if (WachtOpWissels) WachtOpWissels = GeefAantalTeVerwerken() > 0;
        u_varrdn::TBezet* gemist = nullptr;
        if (DS() == 7) {
          while (!GemisteBezetmeldingen.empty()) {
            u_varrdn::TBezet* punt = GemisteBezetmeldingen.front();
            GemisteBezetmeldingen.erase(GemisteBezetmeldingen.begin());
            if (!BezetIsBezet(punt)) {
              gemist = punt;
              BezetZet(punt, true);
              break;
            }
          }
        }
        if (DS() == 6 && (IbMeldingBezig || !IbMeldingen.empty())) cyclusstappen_->VerwerkTestMelding();
        VerwerkWisselstraatVrijgaven();
        cyclusstappen_->VerwerkLocs();
        StartKnipperenIndienNodig();
        CyclusActies();
        if (gemist) BezetZet(gemist, false);
        if (DS() == 6 && SlotVoortgang == -1) {
          SlotVoortgang = centraleStappen_->LNAantalInZendrij();
          if (SlotVoortgang > 10)
            ToonVoortgang("Initialiseer locomotieven", SlotVoortgang);
          else
            SlotVoortgang = 0;
        }
      }
      if (!u_varia::KnipperenActief && tbb_stopknipper->isEnabled()) {
        MeldingvensterBeurt();
        mr_deftabClick();
      }
      tbb_stopknipper->setEnabled(u_varia::KnipperenActief);
      if (SI() == 13 && Nu() > centraleLink_->CtsControleMoment && centraleStappen_->LnCheckCts() &&
          !ma_noodstop->isChecked()) {
        StopCommunicatieMetFout("De communicatie met de digitale centrale is verbroken!");
        centraleStappen_->LNWisSlots();
        SluitCommPoorten(false);
        LnStroomHerstel = true;
        WisLokSnelheden();
      }
    }
    if (u_varia::ActueelCheckHand > 0 && VolgendeHandCheck < u_varia::TickNu) cyclusstappen_->ControleerHandmatigeWissels();
    cyclusstappen_->VerwerkVertraagdeBlokvrijgaven();
    cyclusstappen_->VerwerkControleblokken();
    if (!(DS() == 3 && HccmPoortBezig())) {
      if (!ma_noodstop->isChecked() && besturingsloop_->NoodstopBezig == 0) VerwerkWisselOpdrachten();
      if (DS() != 5) {
        if (u_varia::IsWdqDatabase)
          seinstanden_->VerwerkVerkeerslichten();
        else
          seinstanden_->BepaalSeinstanden();
      }
      if (WisselsVrijMaken && TeVerwerkenAantal == 0 && u_varia::TickNu >= WisselsVrijMoment)
        MaakWisselsVrij(true);
    }
    if ((DS() == 3 || u_varia::HccmWisProt) && HccmVernieuwen()) VernieuwWisseldecoders(false);
    DecodersParallel63();
    if (DS() == 2) centraleStappen_->CheckMarklin();
    LokonderhoudPerCyclus();
    centraleStappen_->HCCMHouBezig();
    if (StartPaginaMoment < u_varia::TickNu) {
      ToonStartPagina();
      StartPaginaMoment = u_tick::kNietGewapend;
    }
    if (MeldingControleTijd > 0 && Nu() > MeldingControleMoment) {
      ZetNoodstop(true);
      VoegMeldingToe("Waarschijnlijk werkt de ontvangst van de bezetmeldingen niet meer!");
    }
  }
  centraleStappen_->CentraleZendrijStap();
  if (HeeftVertraagdeActies()) CyclusActieVertraag();
  WisselTimingStap();
  if (StartWachtOpWissels && GeefAantalTeVerwerken() == 0) StartWachtOpWissels = false;
  BlokkenPerCyclus();
  if (EcosKoppelen) {
    EcosKoppelHandregelaars();
    EcosKoppelen = false;
  }
  CyclusActies();
  std::erase_if(WachtendeDecoders, [this](u_varrdn::TWisselDec* d) { return DecoderKlaar(d); });
}

// ---- End of a run ----

void Tf_mdi::LeegMetDeadline(const std::function<bool()>& Stap, int Ms, const char* Naam) {
  const int64_t deadline = Nu() + Ms;
  QElapsedTimer echt;  // should the tick clock stand still
  echt.start();
  while (Stap()) {
    if (Nu() > deadline || echt.elapsed() > Ms) {
      SchrijfLog(0x40, std::string(Naam) + ": niet leeg na " + std::to_string(Ms) + " ms");
      return;
    }
    QCoreApplication::processEvents();
  }
}

void Tf_mdi::StopRun() {
  try {
    mr_bestemming->setEnabled(false);
    mr_bestemming->setChecked(false);
    mr_soortrijden->setEnabled(false);
    SoortRijdenClick(mr_nietrijden);
    ZetTestKnop(false);
    StopJoystick();
    if (LocsGestuurd) {
      bool gestuurd = StuurAlleLocs(false);
      if (IsVerbonden(TPoort::Digitaal)) {
        if (DS() == 2) {
          LeegMetDeadline([this] { return centraleStappen_->CheckMarklin(); }, kLeegTijd, "CheckMarklin");
          U_basis::Wacht(500, true);
        } else if (DS() == 6) {
          LeegMetDeadline([this] { return centraleStappen_->IBVerwerkVertraagdeLocs(); }, kLeegTijd, "IBVerwerkVertraagdeLocs");
          if (gestuurd && u_varia::IbMinKeer != 0) U_basis::Wacht(2 * u_varia::IbMinKeer, true);
        }
      }
    }
    // DINAMO acknowledgements; Massoth mode off and its reservations released.
    centraleStappen_->CentraleAfsluitPerSoort();
    if (DS() != 5) {
      centraleStappen_->SRCPSlaStroomOver();
      SysteemUit(TPoort::Digitaal);
      SysteemUit(TPoort::Hccm);
      SysteemUit(TPoort::Hsi88);
    }
    if (IsVerbonden(TPoort::Digitaal))
      LeegMetDeadline([this] { return CentraleAfsluitStap(); }, kLeegTijd, "Zendrij centrale");
    EventsVanaf = u_tick::kNietGewapend;
    StatusPaneel[3] = "Rijdend: -";
    StatusPaneel[4].clear();
    if (IsPoortIngesteld()) SluitParallel();
    if (IsVerbonden(TPoort::Digitaal) && (DS() == 10 || DS() == 12 || DS() == 15 || IsNT) && SI() != 14) {
      SluitCommPoorten(false);
      if (DS() == 10) LeegMetDeadline([this] { return EcosSluitBezig(); }, kLeegTijd, "Ecos sluiten");
    }
    WisLocFuncties();
    if (DS() == 12) StartNietVoor = Nu() + 2500;
    SpecialeActies().SpeelGeluidStop();
    if (u_varia::WdqComb != 0) SluitKruisingVerbinding();
    DagStatistiek();
  } catch (const std::exception& e) {
    SchrijfLog(0x40, std::string("Tf_mdi.BStopProgramma: ") + e.what());
  } catch (...) {
    SchrijfLog(0x40, "Tf_mdi.BStopProgramma: onbekende fout");
  }
}

}  // namespace u_f_mdi
