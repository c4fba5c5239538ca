// The work of a control cycle and the end of a run, as the window does them;
// the control run (u_besturingsloop) frames them.
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "U_basis.h"
#include "u_baanoverzicht.h"
#include "u_besturingsloop.h"
#include "u_bijzondereacties.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_f_log.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_meld.h"
#include "u_joystick.h"
#include "u_kindvensters.h"
#include "u_hoofdtimers.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_loopstatistiek.h"
#include "u_netwerkclient.h"
#include "u_noodstop.h"
#include "u_parallel.h"
#include "u_seinstanden.h"
#include "u_tableaus.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

namespace {

using hulp::DS;
using hulp::Nu;
using hulp::SI;

// How long each queue of the command station may take to drain at the end.
constexpr int kLeegTijd = 5000;

}  // namespace

// The window owns the object. The move assignment destroys the one it held before, so a reference
// taken to that one dies here.
void Tf_mdi::ZetRunWerk(std::unique_ptr<TRunWerk> Werk) { onderdelen_->runWerk_ = std::move(Werk); }

// ---- One control cycle ----

void Tf_mdi::TRunWerk::CyclusWerk() {
  // StartRun arms KruisingStartMoment under the same database and WdqComb condition. In other
  // cases with a WdqComb other than 0 it opens the connection itself, and the moment stays out of
  // play here.
  if ((u_varia::IsWdqDatabase || u_varia::WdqComb == 3) && u_varia::WdqComb != 0 &&
      mdi_.KruisingStartMoment < u_varia::TickNu) {
    mdi_.Kruising().StartKruisingVerbinding();
    // Disarmed after the first try, otherwise every later cycle would start the connection again.
    mdi_.KruisingStartMoment = u_tick::kNietGewapend;
  }
  // Stands before the handshake test, so the Massoth loco commands are also handled while the
  // station is not yet ready.
  if (DS() == 15) mdi_.CentraleStappen().MassothVerwerkLocOpdrachten();
  // CommGereed is tested twice on purpose: the cycle in which the handshake completes goes
  // straight on with the main work.
  if (!mdi_.CommGereed) HandshakeStap();
  if (mdi_.CommGereed) HoofdWerk();
  mdi_.TekenGewijzigd();
}

void Tf_mdi::TRunWerk::CyclusAfronden() {
  if (u_varia::NetwerkModus) mdi_.NetwerkClient().NetwerkServerWacht();
}

// Takes its turn in each cycle until CommGereed is set. StartRun leaves that flag false for
// systems 7, 10, 12, 13 and 15, and for 6 with LocoNet through the Intellibox. Each of them needs
// a case in the switch, since the default only shows a message and would do so again in the next
// cycle.
void Tf_mdi::TRunWerk::HandshakeStap() {
  u_centralestappen::TCentraleStappen& stappen = mdi_.CentraleStappen();
  // Without a configured port there is nothing to wait for: the run counts as ready and
  // CentraleGereed is not asked.
  const bool gereed = !u_centralelink::TCentraleLink::IsPoortIngesteld() || stappen.CentraleGereed();
  if (gereed) {
    switch (DS()) {
      case 6:
      case 13:
        mdi_.CommGereed = true;
        // The -1 asks HoofdWerk to measure the slot queue after its first loco step; only system 6
        // acts on it there.
        mdi_.SlotVoortgang = -1;
        mdi_.VerbergVoortgang();
        stappen.CentraleGereedStappen();
        break;
      case 7:
        stappen.CentraleGereedStappen();
        // With a Wdq database this case does not set CommGereed itself. If the flag is still false
        // after the steps above, the next cycle comes back here.
        if (!u_varia::IsWdqDatabase) mdi_.CommGereed = true;
        break;
      case 10:
        mdi_.CommGereed = true;
        // StartRun sends the directions at once for systems 2, 6 and 8 only. The ECoS gets them
        // here, after it has reported ready; this also sets LocsGestuurd, which StopRun needs to
        // send them again at the end.
        StuurAlleLocs(true);
        mdi_.LokHaken().ControleerLokDecoders();
        ControleerCentraleWissels();
        // Only a request: HoofdWerk carries out the coupling near its end, in this same cycle.
        mdi_.EcosKoppelen = true;
        stappen.CentraleGereedStappen();
        break;
      case 12:
      case 15:
        mdi_.CommGereed = true;
        stappen.CentraleGereedStappen();
        break;
      default:
        mdi_.ToonMelding("Tf_mdi.BVerwerkRun: aanvullen!");
        break;
    }
    // StartRun skipped the stored turnout and signal states because the station was not ready, so
    // they are sent now. The driving menu is set again because it was last set with CommGereed
    // false.
    if (mdi_.CommGereed) {
      mdi_.ZetRijdenMenu();
      InitWisselsEnSeinen(0);
    }
  } else {
    stappen.CentraleHandshakeStap();
    // StartRun arms this limit at 5 seconds for systems 7, 10 and 12 and at 2 seconds for 13. For
    // 6 and 15 it leaves the limit unarmed.
    if (Nu() > mdi_.CommStartLimiet) mdi_.StopCommunicatieMetFout("Er is geen communicatie met het digitale systeem!");
  }
  // The automatic start that StartRun put off for a station that still had to report. Clearing the
  // flag makes it happen once.
  if (mdi_.CommGereed && u_varia::AutoStart) {
    mdi_.SoortRijdenClick(mdi_.mr_automatisch);
    u_varia::AutoStart = false;
  }
}

// The order matters: events are read before the locos take their step, and turnout commands and
// signals follow from that step. Layout work sits inside the emergency stop test; sending, delayed
// actions and turnout timers stand outside it and go on during a stop.
void Tf_mdi::TRunWerk::HoofdWerk() {
  Tf_mdi& m = mdi_;
  u_centralestappen::TCentraleStappen& stappen = m.CentraleStappen();
  u_cyclusstappen::TCyclusStappen& cyclus = m.Cyclusstappen();
  u_besturingsloop::TBesturingsloop& loop = m.Besturingsloop();
  const bool verbonden = m.CentraleHaken().IsVerbonden(TPoort::Digitaal);
  // The progress count follows the send queue down but never up: at 14 with 11 left in the queue
  // it drops to 11, and if the queue then grows to 13 it stays at 11. At 0 the progress display
  // disappears.
  if (m.SlotVoortgang > 0) {
    while (m.SlotVoortgang > 0 && stappen.LNAantalInZendrij() < m.SlotVoortgang) --m.SlotVoortgang;
    if (m.SlotVoortgang == 0) m.VerbergVoortgang();
  }
  if (verbonden && loop.IsSysteemNoodstopAan()) m.Noodstop().ControleerSysteemNoodstop();
  // During an emergency stop the reading further down is not reached, so systems 6 and 7 read
  // their events here.
  if ((DS() == 6 || DS() == 7) && verbonden && m.ma_noodstop->isChecked()) cyclus.LeesEvents();
  // The Intellibox's delayed loco commands, the LocoNet and Massoth send queues.
  stappen.CentraleLopendeStappen();

  if (!m.ma_noodstop->isChecked() && loop.NoodstopBezig == 0) {
    cyclus.VerwerkOpstelsporen();
    // The layout overview's per-cycle turn: the hand routes that wait.
    if (m.Baanoverzicht) m.Baanoverzicht->VerwerkWachtendeHandStraten();
    // StartRun sets EventsVanaf half a second ahead and StopRun disarms it. The emergency stop
    // button is tested anew after each group of steps, so a stop that falls halfway holds back the
    // rest of the same cycle.
    if (m.EventsVanaf < u_varia::TickNu && !m.ma_noodstop->isChecked()) {
      // Blinking must be proved again in every cycle: the flag drops here and
      // StartKnipperenIndienNodig raises it when a block still asks for it.
      u_varia::KnipperenActief = false;
      cyclus.LeesEvents();
      if (m.LogWindow) m.LogWindow->ToonBlokkaarten();
      m.Tableaus().ExterneTableausPerCyclus();
      if (!m.ma_noodstop->isChecked()) {
        if (m.WachtOpWissels) m.WachtOpWissels = m.GeefAantalTeVerwerken() > 0;
        // DINAMO: the first missed occupancy report that is not occupied
        // now counts as occupied while the locos take their step.
        u_varrdn::TBezet* gemist = nullptr;
        if (DS() == 7) {
          // Points that are occupied by now are dropped, and the first one that is not ends the
          // search. With A occupied and B and C free, A disappears, B counts as occupied in this
          // cycle and C waits for the next.
          while (!m.GemisteBezetmeldingen.empty()) {
            u_varrdn::TBezet* punt = m.GemisteBezetmeldingen.front();
            m.GemisteBezetmeldingen.erase(m.GemisteBezetmeldingen.begin());
            if (!punt || !punt->IsBezet()) {
              gemist = punt;
              if (punt) punt->ZetBezet(true);
              break;
            }
          }
        }
        if (DS() == 6 && (m.IbMeldingBezig || !m.IbMeldingen.empty())) cyclus.VerwerkTestMelding();
        m.VerwerkWisselstraatVrijgaven();
        cyclus.VerwerkLocs();
        StartKnipperenIndienNodig();
        m.LogischeActies().CyclusActies();
        // Put back only after the logical actions, so they see the same occupied point as the
        // locos did. Without this the point would stay occupied with no report behind it.
        if (gemist) gemist->ZetBezet(false);
        // Measured after VerwerkLocs, so what the locos just queued counts too. With 25 waiting
        // the progress starts at 25; with 10 or fewer it becomes 0 and nothing is shown. Either
        // way the -1 is gone and this runs once per handshake.
        if (DS() == 6 && m.SlotVoortgang == -1) {
          m.SlotVoortgang = stappen.LNAantalInZendrij();
          if (m.SlotVoortgang > 10)
            m.ToonVoortgang("Initialiseer locomotieven", m.SlotVoortgang);
          else
            m.SlotVoortgang = 0;
        }
      }
      // The button still holds the state of an earlier cycle, which is how the end of the blinking
      // is noticed. It must therefore be updated after this test, not before.
      if (!u_varia::KnipperenActief && m.tbb_stopknipper->isEnabled()) {
        MeldingvensterBeurt();
        m.mr_deftabClick();
      }
      m.tbb_stopknipper->setEnabled(u_varia::KnipperenActief);
      if (SI() == 13 && Nu() > m.Centralelink().CtsControleMoment && stappen.LnCheckCts() &&
          !m.ma_noodstop->isChecked()) {
        m.StopCommunicatieMetFout("De communicatie met de digitale centrale is verbroken!");
        stappen.LNWisSlots();
        m.CentraleHaken().SluitCommPoorten(false);
        // Read by the next StartRun: system 13 then begins with LNStroomUit instead of switching
        // the system on.
        m.LnStroomHerstel = true;
        WisLokSnelheden();
      }
    }
    // An ActueelCheckHand of 0 turns this check off.
    if (u_varia::ActueelCheckHand > 0 && m.VolgendeHandCheck < u_varia::TickNu) cyclus.ControleerHandmatigeWissels();
    cyclus.VerwerkVertraagdeBlokvrijgaven();
    cyclus.VerwerkControleblokken();
    // While the HCCM port of system 3 is busy, turnout commands, signals and the release of
    // turnouts skip this cycle and get their chance in a later one.
    if (!(DS() == 3 && m.CyclusVenster().HccmPoortBezig())) {
      if (!m.ma_noodstop->isChecked() && loop.NoodstopBezig == 0) m.VerwerkWisselOpdrachten();
      if (DS() != 5) {
        if (u_varia::IsWdqDatabase)
          m.Seinstanden().VerwerkVerkeerslichten();
        else
          m.Seinstanden().BepaalSeinstanden();
      }
      // Turnouts are released no sooner than one second after the start and only when no command
      // is pending, so none is let go while it still has to be set.
      if (m.WisselsVrijMaken && m.TeVerwerkenAantal == 0 && u_varia::TickNu >= m.WisselsVrijMoment)
        m.Model().MaakWisselsVrij(true);
    }
    if ((DS() == 3 || u_varia::HccmWisProt) && HccmVernieuwen()) m.VernieuwWisseldecoders(false);
    DecodersParallel63();
    if (DS() == 2) stappen.CheckMarklin();
    LokonderhoudPerCyclus();
    stappen.HCCMHouBezig();
    // A one-time moment: without disarming, the start page would come back in every cycle.
    if (m.StartPaginaMoment < u_varia::TickNu) {
      ToonStartPagina();
      m.StartPaginaMoment = u_tick::kNietGewapend;
    }
    // Runs out when the moment is not moved on in time. The emergency stop also keeps later cycles
    // out of this branch, so the message is not added over and over.
    if (m.MeldingControleTijd > 0 && Nu() > m.MeldingControleMoment) {
      m.Besturingsloop().ZetNoodstop(true);
      m.VoegMeldingToe("Waarschijnlijk werkt de ontvangst van de bezetmeldingen niet meer!");
    }
  }
  // Outside the emergency stop test, so that commands already queued still reach the station
  // during a stop.
  stappen.CentraleZendrijStap();
  if (loop.HeeftVertraagdeActies()) loop.CyclusActieVertraag();
  // The turnouts' rest and return timers.
  m.Model().VerwerkWisselTijden();
  // Raised by StartRun. It drops the first time no turnout command is pending, and this line does
  // not raise it again.
  if (m.StartWachtOpWissels && m.GeefAantalTeVerwerken() == 0) m.StartWachtOpWissels = false;
  BlokkenPerCyclus();
  if (m.EcosKoppelen) {
    EcosKoppelHandregelaars();
    m.EcosKoppelen = false;
  }
  // The second pass of a normal cycle, which picks up what the steps since the first one changed.
  // During an emergency stop the first is skipped and this is the only one.
  m.LogischeActies().CyclusActies();
  // Asking DecoderKlaar is also the decoder's turn: one that has ended leaves the list, the others
  // are asked again next cycle.
  std::erase_if(m.WachtendeDecoders, [](u_varrdn::TWisselDec* d) { return DecoderKlaar(d); });
}

// ---- The cycle's smaller turns ----

void Tf_mdi::TRunWerk::BlokkenPerCyclus() { mdi_.BlokkenCyclus(); }

bool Tf_mdi::TRunWerk::BlokKnippert(u_varrdn::TBlok* Blok) { return Blok && Blok->Knipperen; }

// ---- What the delayed jobs carry out ----

bool Tf_mdi::TRunWerk::VoerExtraFunctieUit(const std::string& Tekst) {
  // Looks for the window through the hook, then by name, and only then opens it and looks both
  // ways again. The lambda asks the window directly, so it also works when a derived class
  // replaces the hook.
  Tf_mdi& m = mdi_;
  u_kindvensters::TExtraFunctiesVenster* venster = ZoekExtraFunctiesVenster();
  // The registered crane window is found by its name.
  auto kraanVenster = [&m] {
    // The cast gives null both when no such window is open and when the one found is of another
    // class.
    return dynamic_cast<u_kindvensters::TExtraFunctiesVenster*>(m.ZoekKindWindow("f_extr"));
  };
  if (!venster) venster = kraanVenster();
  if (!venster) {
    m.OpenWindowOpNaam("ma_extr");
    venster = ZoekExtraFunctiesVenster();
    if (!venster) venster = kraanVenster();
  }
  return venster ? venster->VoerUit(Tekst) : true;
}

u_kindvensters::TExtraFunctiesVenster* Tf_mdi::TRunWerk::ZoekExtraFunctiesVenster() {
  return dynamic_cast<u_kindvensters::TExtraFunctiesVenster*>(mdi_.ZoekKindWindow("f_extr"));
}

void Tf_mdi::TRunWerk::VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) {
  mdi_.LogischeActies().VerwerkLogischeActie(Actie, Waarde);
}

void Tf_mdi::TRunWerk::VoerActieLetterUit(char Letter, u_varrdn::TActiObject* Actie) {
  mdi_.SpecialeActies().VoerActieLetterUit(Actie, Letter);
}

// The layout overview's element messages set a logical action here.
void Tf_mdi::BaovLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) {
  // Goes through the virtual method and not straight to LogischeActies, so a derived TRunWerk sees
  // these changes too.
  RunWerk().VerwerkLogischeActie(Actie, Waarde);
}

void Tf_mdi::TRunWerk::ToonStartPagina() {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->ToonStartPagina();
}

void Tf_mdi::TRunWerk::LokonderhoudPerCyclus() {
  // Without a speed measurement, or without a registered opener, the turn passes without effect.
  if (!mdi_.Snelheidsmeting) return;
  if (auto o = u_vensterfabriek::ZoekOpener("loko_meetcyclus")) o(mdi_);
}

void Tf_mdi::TRunWerk::EcosKoppelHandregelaars() {
  if (auto o = u_vensterfabriek::ZoekOpener("ecos_koppel_ids")) o(mdi_);
}

void Tf_mdi::TRunWerk::MeldingvensterBeurt() {
  if (mdi_.MeldWindow) mdi_.MeldWindow->NaOphef();
}

bool Tf_mdi::TRunWerk::HccmVernieuwen() { return u_varia::HccmRefreshLkk != 0 || u_varia::HccmRefreshIok != 0; }

void Tf_mdi::TRunWerk::DecodersParallel63() {
  // Only the cards on the parallel port hold a pulse that the cycle ends.
  for (u_varrdn::TWisselDec* d : mdi_.ParallelDecoders)
    if (d) d->Parallel63();
}

// A null entry counts as finished, so it disappears from the waiting list.
bool Tf_mdi::TRunWerk::DecoderKlaar(u_varrdn::TWisselDec* Decoder) { return !Decoder || Decoder->OM32Einde(); }

// Only the records change and nothing is sent: the caller has already closed the ports.
void Tf_mdi::TRunWerk::WisLokSnelheden() {
  for (u_lok::TLokRij* rij : mdi_.LokRijen)
    if (rij) rij->Stap = 0;
}

// ---- End of a run ----

void Tf_mdi::TRunWerk::DagStatistiek() { mdi_.Loopstatistiek().DagStatistiek(); }

bool Tf_mdi::TRunWerk::EcosSluitBezig() { return mdi_.CentraleStappen().EcosSluitBezig(); }

// Stap does the work itself and answers whether more is left, so an empty queue returns at once.
// With Ms 5000 and the clock at 20000, the wait ends after 25000 on the tick clock or after 5000
// real milliseconds, whichever comes first. Window messages are handled in between, so other
// handlers can run halfway through the caller.
void Tf_mdi::TRunWerk::LeegMetDeadline(const std::function<bool()>& Stap, int Ms, const char* Naam) {
  const int64_t deadline = Nu() + Ms;
  QElapsedTimer echt;  // should the tick clock stand still
  echt.start();
  while (Stap()) {
    if (Nu() > deadline || echt.elapsed() > Ms) {
      mdi_.SchrijfLog(0x40, std::string(Naam) + ": niet leeg na " + std::to_string(Ms) + " ms");
      return;
    }
    QCoreApplication::processEvents();
  }
}

// Driving stops first, then the directions and queues go out, then the system goes off, and ports
// close last, because each step needs the link of the one after it to be still open. An exception
// is logged and skips the steps that were left; it does not reach the caller.
void Tf_mdi::TRunWerk::StopRun() {
  Tf_mdi& m = mdi_;
  u_centralestappen::TCentraleStappen& stappen = m.CentraleStappen();
  try {
    m.mr_bestemming->setEnabled(false);
    m.mr_bestemming->setChecked(false);
    m.mr_soortrijden->setEnabled(false);
    m.SoortRijdenClick(m.mr_nietrijden);
    m.Hoofdtimers().ZetTestKnop(false);
    m.Joystick().StopJoystick();
    // False when the start sent no directions. StuurAlleLocs(false) clears the flag, so a second
    // stop does not send them again.
    if (m.LocsGestuurd) {
      bool gestuurd = StuurAlleLocs(false);
      if (m.CentraleHaken().IsVerbonden(TPoort::Digitaal)) {
        if (DS() == 2) {
          LeegMetDeadline([&stappen] { return stappen.CheckMarklin(); }, kLeegTijd, "CheckMarklin");
          U_basis::Wacht(500, true);
        } else if (DS() == 6) {
          LeegMetDeadline([&stappen] { return stappen.IBVerwerkVertraagdeLocs(); }, kLeegTijd,
                          "IBVerwerkVertraagdeLocs");
          // Only needed when a direction really went out. An IbMinKeer of 250 gives a wait of 500
          // ms.
          if (gestuurd && u_varia::IbMinKeer != 0) U_basis::Wacht(2 * u_varia::IbMinKeer, true);
        }
      }
    }
    // DINAMO acknowledgements; Massoth mode off and its reservations released.
    stappen.CentraleAfsluitPerSoort();
    if (DS() != 5) {
      stappen.SRCPSlaStroomOver();
      m.CentraleHaken().SysteemUit(TPoort::Digitaal);
      m.CentraleHaken().SysteemUit(TPoort::Hccm);
      m.CentraleHaken().SysteemUit(TPoort::Hsi88);
    }
    // Stands after the off commands and before the closing of the ports, so what still waits for
    // the station can leave first, for at most five seconds.
    if (m.CentraleHaken().IsVerbonden(TPoort::Digitaal))
      LeegMetDeadline([&m] { return m.CentraleHaken().CentraleAfsluitStap(); }, kLeegTijd, "Zendrij centrale");
    m.EventsVanaf = u_tick::kNietGewapend;
    m.StatusPaneel[3] = "Rijdend: -";
    m.StatusPaneel[4].clear();
    if (u_centralelink::TCentraleLink::IsPoortIngesteld()) m.ParallelKaarten().SluitParallel();
    // For other stations the link stays open here; StartRun then finds it connected and does not
    // open the ports again.
    if (m.CentraleHaken().IsVerbonden(TPoort::Digitaal) && (DS() == 10 || DS() == 12 || DS() == 15 || m.IsNT) && SI() != 14) {
      m.CentraleHaken().SluitCommPoorten(false);
      if (DS() == 10) LeegMetDeadline([this] { return EcosSluitBezig(); }, kLeegTijd, "Ecos sluiten");
    }
    m.CentraleHaken().WisLocFuncties();
    if (DS() == 12) m.StartNietVoor = Nu() + 2500;
    m.SpecialeActies().SpeelGeluidStop();
    if (u_varia::WdqComb != 0) m.Kruising().SluitKruisingVerbinding();
    DagStatistiek();
  } catch (const std::exception& e) {
    m.SchrijfLog(0x40, std::string("Tf_mdi.BStopProgramma: ") + e.what());
  } catch (...) {
    m.SchrijfLog(0x40, "Tf_mdi.BStopProgramma: onbekende fout");
  }
}

}  // namespace u_f_mdi
