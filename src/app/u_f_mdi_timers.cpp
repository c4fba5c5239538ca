// The main window's three timers beside the control cycle and what their work
// (u_hoofdtimers) asks of the windows.
#include "u_f_mdi_timers.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "berichten.h"
#include "u_baanontwerp.h"
#include "u_centralelink.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_geluiden.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_hoofdtimers.h"
#include "u_kindvensters.h"

namespace u_f_mdi {

// The order matters: THoofdtimers takes references to tim_melding and tim_test, so the timers must
// exist before it is made. Those two are set up but left stopped here; tim_divers alone is
// started, and only at the end, when the object its handler calls is in place.
void Tf_mdi::MaakTimers() {
  // Makes one timer with its interval and ties it to a member function. The window is the timer's
  // parent, so Qt deletes the timer with it, and as the connection's context object it also ends
  // the connection.
  auto maak = [this](int ms, void (Tf_mdi::*handler)()) {
    auto* t = new QTimer(this);
    t->setInterval(ms);
    connect(t, &QTimer::timeout, this, [this, handler] { (this->*handler)(); });
    return t;
  };
  tim_melding = maak(50, &Tf_mdi::tim_meldingTimer);
  tim_test = maak(750, &Tf_mdi::tim_testTimer);
  tim_divers = maak(250, &Tf_mdi::tim_diversTimer);
  // The environment object is handed over for good, while the model and the two timers are only
  // referred to and must outlive this object.
  onderdelen_->hoofdtimers_ = std::make_unique<u_hoofdtimers::THoofdtimers>(Model(), std::make_unique<THoofdtimersOmgeving>(*this),
                                                               *tim_melding, *tim_test);
  // The model gets a plain pointer; onderdelen_ stays the owner. Replacing or resetting
  // hoofdtimers_ means setting this pointer again too, or the model keeps an address that is no
  // longer valid.
  Model().Delen.Hoofdtimers = onderdelen_->hoofdtimers_.get();
  // The blink phase and the refreshes run as long as the window lives.
  tim_divers->start();
}

// The three handlers only pass the tick on. The work is done in THoofdtimers, which comes back to
// the window through the THoofdtimersOmgeving methods below.
void Tf_mdi::tim_meldingTimer() { Hoofdtimers().MeldingTimer(); }

void Tf_mdi::tim_testTimer() { Hoofdtimers().TestTimer(); }

void Tf_mdi::tim_diversTimer() { Hoofdtimers().DiversTimer(); }

// ---- What the timers ask of the windows ----

bool Tf_mdi::THoofdtimersOmgeving::IsCommunicatieAan() { return mdi_.ma_centrale->isChecked(); }

void Tf_mdi::THoofdtimersOmgeving::ZetOverzichtBijwerken(bool Aan) { mdi_.ZetOverzichtBijwerken(Aan); }

void Tf_mdi::THoofdtimersOmgeving::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen,
                                               const std::string& Omschrijving) {
  mdi_.GeluidOmgeving().SpeelGeluid(Bestand, Vlaggen, Omschrijving);
}

void Tf_mdi::THoofdtimersOmgeving::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }

void Tf_mdi::THoofdtimersOmgeving::ToonInformatie(const std::string& Tekst, int HelpContext) {
  platform::Bericht(Tekst, platform::BerichtSoort::Informatie, platform::mbOK, HelpContext);
}

void Tf_mdi::THoofdtimersOmgeving::MeldingNaarVenster(const std::string& Tekst) { mdi_.MeldingNaarVenster(Tekst); }

void Tf_mdi::THoofdtimersOmgeving::ToonRijwindow(u_lok::TLokRij* Lok) { mdi_.ToonRijwindow(Lok, 0); }

bool Tf_mdi::THoofdtimersOmgeving::IsStartGevraagd() { return mdi_.MeldingTimerNodig; }

// The request is withdrawn before the click is carried out. Should the click open a dialog, timers
// go on firing inside it, and a tick that asks IsStartGevraagd must not find the same request a
// second time.
void Tf_mdi::THoofdtimersOmgeving::StartGevraagd() {
  mdi_.MeldingTimerNodig = false;
  mdi_.ma_centraleClick(mdi_.ma_centrale);
}

bool Tf_mdi::THoofdtimersOmgeving::IsDialoogActief() { return mdi_.DialoogActief; }

bool Tf_mdi::THoofdtimersOmgeving::WordtVernietigd() { return mdi_.WordtVernietigd; }

void Tf_mdi::THoofdtimersOmgeving::HerlaadGegevens(bool Houden) { mdi_.HerlaadGegevens(Houden); }

// Reads the same flag of the station link that BeeindigAutostart clears, so the end of the
// autostart is seen by whatever else looks at the link.
bool Tf_mdi::THoofdtimersOmgeving::IsAutostartBezig() { return mdi_.Centralelink().AutostartBezig; }

void Tf_mdi::THoofdtimersOmgeving::BeeindigAutostart() { mdi_.Centralelink().AutostartBezig = false; }

bool Tf_mdi::THoofdtimersOmgeving::IsPoortIngesteld() { return u_centralelink::TCentraleLink::IsPoortIngesteld(); }

bool Tf_mdi::THoofdtimersOmgeving::IsStationVerbonden() { return mdi_.CentraleHaken().GetVerbindingOke(TPoort::Digitaal); }

void Tf_mdi::THoofdtimersOmgeving::OpenPoorten() { mdi_.CentraleHaken().InitCommPoorten(true); }

// The same click as in StartGevraagd, but a request waiting in MeldingTimerNodig is left standing.
void Tf_mdi::THoofdtimersOmgeving::StartCommunicatie() { mdi_.ma_centraleClick(mdi_.ma_centrale); }

int64_t Tf_mdi::THoofdtimersOmgeving::EventsVanaf() { return mdi_.EventsVanaf; }

void Tf_mdi::THoofdtimersOmgeving::TestSimulatieStap() { mdi_.Simulatie().VerwerkSimulatieMeldingen(); }

// Qt also lists hidden top-level windows here. Windows inside the MDI area are not top-level and
// are therefore reached only through the window that holds them. The pointers keep nothing alive,
// so the list is meant for use at once and not for storing.
std::vector<QObject*> Tf_mdi::THoofdtimersOmgeving::KnipperVensters() {
  std::vector<QObject*> v;
  for (QWidget* w : QApplication::topLevelWidgets()) v.push_back(w);
  return v;
}

// Built anew from the open designs at each call, so a design opened or closed since the last tick
// is taken into account.
std::vector<QObject*> Tf_mdi::THoofdtimersOmgeving::BaanEditors() {
  std::vector<QObject*> v;
  for (u_baanontwerp::TBaanOntwerp* o : mdi_.Ontwerpen) v.push_back(o->OntwerpVenster());
  return v;
}

// Without an open overview there is nothing to refresh.
void Tf_mdi::THoofdtimersOmgeving::LokOverzichtVerversen() {
  if (mdi_.f_over) mdi_.f_over->VerversRegels(false);
}

void Tf_mdi::THoofdtimersOmgeving::RijwindowsVerversen() {
  // A refresh may close a drive window: only those still open are refreshed.
  std::vector<TRijwindow*>& open = mdi_.Rijwindows;
  for (TRijwindow* w : std::vector<TRijwindow*>(open))
    if (w && w->Lok && std::find(open.begin(), open.end(), w) != open.end()) w->VerversGegevens();
}

bool Tf_mdi::THoofdtimersOmgeving::IsNetwerkActief() { return mdi_.NetwerkActief(); }

void Tf_mdi::THoofdtimersOmgeving::VerbindNetwerk() { mdi_.VerbindNetwerk(); }

}  // namespace u_f_mdi
