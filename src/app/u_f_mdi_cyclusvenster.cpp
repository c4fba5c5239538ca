// The main window's answers to the cycle's work steps. The reading and the
// loco order ask them in every control cycle: each reads the window's state,
// or the unit that holds it, directly. The log line and the message are the
// window's own services, which tests replace there; the block's blinking is
// the model side's (TModelVenster), where a test watches it.
#include "u_besturingsloop.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <memory>
#include <string>

#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_f_log.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_modelvenster.h"
#include "u_handregelaars.h"
#include "u_kindvensters.h"
#include "u_lokrijen.h"
#include "u_loopstatistiek.h"
#include "u_noodstop.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"

namespace u_f_mdi {

// Answers what the cycle's work steps ask in each control cycle, mostly by passing the question to
// the unit that holds the state. The loco count does more: it updates the day's distance, enables
// or disables the station controls and arms the automatic stop. The station's readings can set the
// program's emergency stop through the control loop. The steps keep working with the object set by
// ZetCyclusVenster, so replacing it also means telling them.
bool Tf_mdi::TCyclusVenster::IsHandmatigeStop(u_lok::TLokRij* Rij) {
  return mdi_.onderdelen_->lokRijen_->IsHandmatigeStop(Rij);
}

using TVenster = Tf_mdi::TCyclusVenster;

// ---- The window's setter ----

void Tf_mdi::ZetCyclusVenster(std::unique_ptr<TCyclusVenster> Venster) {
  // Null brings the default back. The assignment destroys the old object while the steps may still
  // refer to it, so they get the new one right after and nothing may run a cycle in between.
  // Without steps yet there is nothing to redirect.
  onderdelen_->cyclusVenster_ = Venster ? std::move(Venster) : std::make_unique<TCyclusVenster>(*this);
  if (onderdelen_->cyclusstappen_) Cyclusstappen().ZetOmgeving(CyclusVenster());
}

// ---- The loco order ----

void TVenster::MaakVoorrangMelding() {
  // With the window closed, or of a type without this list, the cast gives null and nothing
  // happens.
  if (auto* venster = dynamic_cast<u_kindvensters::TVoorrangVenster*>(mdi_.ZoekKindWindow("f_volg")))
    venster->VulVoorrangLijst();
}

void TVenster::LocsGeteld(int Rijdend, double Afstand, bool NietsWachtend) {
  Tf_mdi& m = mdi_;
  LokOverzichtZichtbaar();
  m.LokHaken().ZetAantalRijdend(Rijdend);
  m.Loopstatistiek().DagAfstand = Afstand;
  m.ZetDagKilometers(Afstand);
  // 2147483647 marks a start distance that is not set yet. The first count replaces it and notes
  // the moment; later counts leave both alone until the mark is put back.
  if (m.Loopstatistiek().AfstandStart == 2147483647.0) {
    m.Loopstatistiek().AfstandStart = Afstand;
    m.Loopstatistiek().AfstandMoment = hulp::Nu();
  }
  // One running loco (Rijdend 1) or one waiting is enough to disable all four controls below and
  // to disarm the automatic stop.
  const bool centraleVrij = m.CentraleTag() == 0 && !m.BedieningGeblokkeerd && Rijdend == 0 && NietsWachtend;
  m.ma_centrale->setEnabled(centraleVrij);
  m.tbb_centraleAan->setEnabled(centraleVrij);
  m.tbb_centraleUit->setEnabled(centraleVrij);
  m.m_netwerk->setEnabled(centraleVrij);
  m.ZetNoodstopKnop(m.ma_centrale->isChecked());
  // With AutoUit 60 and TickNu 1000 the moment becomes 1060, and later idle cycles do not move it.
  // From 1060 on, MeldingTimerNodig is set; the stop itself is not made here. A loco running at
  // 1030 disarms it, and idle again at 1040 it is armed for 1100. An AutoUit below 1 keeps it
  // disarmed.
  if (centraleVrij && u_varia::AutoUit >= 1) {
    if (m.AutomatischStopMoment == u_tick::kNietGewapend)
      m.AutomatischStopMoment = u_varia::TickNu + u_varia::AutoUit;
    else if (u_varia::TickNu >= m.AutomatischStopMoment)
      m.MeldingTimerNodig = true;
  } else {
    m.AutomatischStopMoment = u_tick::kNietGewapend;
  }
}

void TVenster::LokOverzichtZichtbaar() {
  TLokOverzicht* overzicht = mdi_.f_over;
  if (overzicht && mdi_.OverzichtBijwerken && overzicht->IsRegelGebiedVerborgen()) overzicht->ToonRegels();
}

// ---- The station's reading ----

bool TVenster::GetSysteemNoodstop() { return mdi_.CentraleStappen().GetSysteemNoodstop(); }
bool TVenster::IBLeesEvents() { return mdi_.CentraleStappen().IBLeesEvents(); }
void TVenster::EPLeesEvents() { mdi_.CentraleStappen().EPLeesEvents(); }
// Without a module there is nothing to read and the answer is true.
bool TVenster::BezetmelderLeesStand(u_varrdn::TBezetmelder* Module) { return Module ? Module->LeesStand() : true; }
void TVenster::HandregelaarsPerCyclus() { mdi_.Handregelaars().HandregelaarsPerCyclus(); }
// Asks the link itself, not CentraleHaken(), so hooks that script IsVerbonden have no influence on
// this answer.
bool TVenster::IsVerbonden(u_centralelink::TPoort Poort) const { return mdi_.onderdelen_->centraleLink_->IsVerbonden(Poort); }

void TVenster::SysteemNoodstopGelezen() {
  // A stop that already stands is not set again, and event 51 is not reported for it a second
  // time.
  if (mdi_.ma_noodstop->isChecked()) return;
  mdi_.Besturingsloop().ZetNoodstop(true);
  mdi_.MeldLogischeGebeurtenis(51);
}

// Unlike the stop read from the station, this has no check on ma_noodstop: each call sets the
// stop, clears the status and adds the message.
void TVenster::CentraleGereset() {
  mdi_.Besturingsloop().ZetNoodstop(true);
  mdi_.Noodstop().Omgeving().IbStatusWissen();
  mdi_.VoegMeldingToe("De digitale centrale is zeer waarschijnlijk gereset!");
}

// ---- The windows ----

bool TVenster::LogVensterOpen() { return mdi_.LogWindow != nullptr; }

void TVenster::ToonHccmMonitor() {
  if (mdi_.LogWindow) mdi_.LogWindow->ToonBlokkaarten();
}

void TVenster::TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) {
  mdi_.TestVensterMelding(Bron, Data1, Data2, Data3);
}
void TVenster::SchrijfLog(uint32_t Categorie, const std::string& Tekst) { mdi_.SchrijfLog(Categorie, Tekst); }
void TVenster::VoegMeldingToe(const std::string& Tekst) { mdi_.VoegMeldingToe(Tekst); }
void TVenster::BlokStopKnipperen(u_varrdn::TBlok* Blok) { mdi_.ModelVenster().BlokStopKnipperen(Blok); }

bool TVenster::BlokControleActief() {
  // The emergency stop overrules both modes; without it, either one is enough.
  return !mdi_.ma_noodstop->isChecked() && (mdi_.mr_bestemming->isChecked() || mdi_.mr_automatisch->isChecked());
}

}  // namespace u_f_mdi
