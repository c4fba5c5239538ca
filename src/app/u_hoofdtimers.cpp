// The work of the main window's message, test and blink timers.
#include "u_hoofdtimers.h"

#include <QTimer>
#include <algorithm>
#include <cctype>
#include <utility>

#include "Wissels.h"
#include "berichten.h"
#include "u_lok.h"
#include "u_lok_zoekroute.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "wm.h"

namespace u_hoofdtimers {

namespace {
constexpr int kHelpStilstaandeLok = 96020;
}  // namespace

THoofdtimers::THoofdtimers(u_varrdn::TMdiModel& Model, std::unique_ptr<THoofdtimersOmgeving> Omgeving,
                           QTimer& MeldingTimer, QTimer& TestTimer)
    : model_(Model), omgeving_(std::move(Omgeving)), meldingTimer_(MeldingTimer), testTimer_(TestTimer) {}

THoofdtimers::~THoofdtimers() = default;

void THoofdtimers::ZetOmgeving(std::unique_ptr<THoofdtimersOmgeving> Omgeving) { omgeving_ = std::move(Omgeving); }

void THoofdtimers::VoegMeldingToe(const std::string& Tekst) {
  Meldingen.push_back(Tekst);
  if (!omgeving_->IsCommunicatieAan()) meldingTimer_.start();
  // A reload command: the loco overview waits for the reload to switch it on.
  if (Tekst.rfind("$$", 0) == 0) omgeving_->ZetOverzichtBijwerken(false);
}

void THoofdtimers::MeldStilstaandeLok(u_lok::TLokRij* Lok) {
  StilstaandeLok = Lok;
  if (!omgeving_->IsCommunicatieAan()) meldingTimer_.start();
}

// StilstaandeLok is a plain pointer that the next tick of the message timer reads the name from,
// so this must run before the record is freed. Another locomotive's report stays.
void THoofdtimers::VergeetLok(u_lok::TLokRij* Lok) {
  if (StilstaandeLok == Lok) StilstaandeLok = nullptr;
}

// Starting a running QTimer begins its interval anew, so without the isActive test frequent calls
// could keep postponing the tick.
void THoofdtimers::ZetMeldingTimer() {
  if ((!Meldingen.empty() || StilstaandeLok || omgeving_->IsStartGevraagd()) && !meldingTimer_.isActive())
    meldingTimer_.start();
}

// The interval is taken from the lock state at this call only. The plain start() calls in
// TestTimer keep it, so a later change of the lock shows after the next call here.
void THoofdtimers::ZetTestKnop(bool Aan) {
  testTimer_.setInterval(model_.BedieningGeblokkeerd ? 25 : u_varia::TestTijd);
  if (Aan)
    testTimer_.start();
  else
    testTimer_.stop();
}

void THoofdtimers::ToonStilstaandeLok(u_lok::TLokRij* Lok) {
  omgeving_->SpeelGeluid("", 0, "");
  std::string tekst = "Locomotief " + Lok->Naam + " staat ten onrechte stil";
  if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(Lok)) {
    std::string naam = blok->Omschrijving;
    std::transform(naam.begin(), naam.end(), naam.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    tekst += " in " + naam;
    blok->StartKnipperen();
  }
  tekst += ".";
  // The question blocks until it is answered, and the run records may change meanwhile. The
  // pointer is therefore looked up in LokRijen after the answer, without being dereferenced,
  // before a drive window opens for it.
  if (u_varia::MeldWin) {
    omgeving_->ToonMelding(tekst);
  } else if (platform::Bericht(tekst + "\nWil je de locomotief oproepen?", platform::BerichtSoort::Fout,
                               platform::mbYesNo, kHelpStilstaandeLok) == platform::mrYes &&
             std::find(model_.LokRijen.begin(), model_.LokRijen.end(), Lok) != model_.LokRijen.end()) {
    omgeving_->ToonRijwindow(Lok);
  }
}

void THoofdtimers::ToonMeldingUitRij(const std::string& Melding) {
  if (Melding.rfind("$$", 0) == 0) {
    if (!omgeving_->WordtVernietigd()) omgeving_->HerlaadGegevens(Melding.size() > 2 && Melding[2] == '1');
    return;
  }
  if (Melding.empty()) return;
  std::string tekst = Melding;
  int context = 0;
  // "helpid=12345Text" gives context 12345 and "Text". Without digits only, the context is 0 but
  // the first twelve characters still go. The test for an empty number matters because all_of
  // accepts an empty range and stoi would throw on it.
  if (Melding.rfind("helpid=", 0) == 0) {
    const std::string nummer = Melding.substr(7, 5);
    context = std::all_of(nummer.begin(), nummer.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                      !nummer.empty()
                  ? std::stoi(nummer)
                  : 0;
    tekst = Melding.size() > 12 ? Melding.substr(12) : std::string();
  }
  if (!u_varia::MeldWin || context != 0)
    omgeving_->ToonInformatie(tekst, context);
  else
    omgeving_->MeldingNaarVenster(tekst);
}

void THoofdtimers::MeldingTimer() {
  // Stopped first, since the boxes shown below can let timers tick while they are open. For the
  // same reason the locomotive and the message are taken out of their fields before they are
  // shown, so a nested tick cannot show them twice.
  meldingTimer_.stop();
  if (u_lok::TLokRij* lok = StilstaandeLok) {
    StilstaandeLok = nullptr;
    ToonStilstaandeLok(lok);
  }
  if (omgeving_->IsStartGevraagd()) omgeving_->StartGevraagd();
  // A reload waits while a route search holds the model: it comes again
  // at the next tick of this timer.
  // It waits as well while a dialog of the menus shows: the dialog may hold
  // records the reload frees.
  const bool herladenWacht = !Meldingen.empty() && Meldingen.front().rfind("$$", 0) == 0 &&
                             (u_lok::IsRouteZoekenBezig() || omgeving_->IsDialoogActief());
  // The waiting reload stays at the front, so messages queued behind it wait too and the order is
  // kept.
  if (herladenWacht) {
    meldingTimer_.start();
  } else if (!Meldingen.empty()) {
    const std::string melding = Meldingen.front();
    Meldingen.erase(Meldingen.begin());
    ToonMeldingUitRij(melding);
  }
  if (!omgeving_->IsCommunicatieAan() && !Meldingen.empty()) meldingTimer_.start();
}

void THoofdtimers::TestTimer() {
  if (omgeving_->IsAutostartBezig()) {
    // The start waits (the timer stays on) while a dialog of the menus shows.
    if (omgeving_->IsDialoogActief()) return;
    testTimer_.stop();
    // With system 3 each retry opens the ports itself; the others just wait for an answer. The
    // connection is tested again below because opening may have established it.
    if (omgeving_->IsPoortIngesteld() && u_varia::DigitaalSysteem == 3 && !omgeving_->IsStationVerbonden())
      omgeving_->OpenPoorten();
    if (omgeving_->IsPoortIngesteld() && !omgeving_->IsStationVerbonden()) {
      testTimer_.start();
      return;
    }
    omgeving_->BeeindigAutostart();
    // Without a port there is no station to wait for: the autostart ends at once and the timer
    // runs on for the simulation.
    if (!omgeving_->IsPoortIngesteld()) testTimer_.start();
    omgeving_->StartCommunicatie();
    return;
  }
  const int64_t vanaf = omgeving_->EventsVanaf();
  if (vanaf != u_tick::kNietGewapend && vanaf <= u_tick::GeefTickCount()) omgeving_->TestSimulatieStap();
}

void THoofdtimers::DiversTimer() {
  if (KnipperAftelling != 0) {
    --KnipperAftelling;
  } else {
    KnipperFase = KnipperFase == 1 ? 2 : 1;
    for (QObject* w : omgeving_->KnipperVensters()) platform::SendMessage(w, Wissels::WM_Knipper, KnipperFase);
    u_varrdn::KnipperBlokken(model_, KnipperFase);
    for (QObject* baan : omgeving_->BaanEditors())
      platform::SendMessage(baan, Wissels::WM_KnipperZichtbaar, KnipperFase);
    KnipperAftelling = 1;
  }
  omgeving_->LokOverzichtVerversen();
  omgeving_->RijwindowsVerversen();
  // The first attempt comes as soon as the countdown is 0; each attempt sets it to 8, so eight
  // ticks pass before the next. The countdown stands still while the connection holds, and what is
  // left delays the first attempt after a later loss.
  if (u_varia::NetwerkModus && !omgeving_->IsNetwerkActief() && NetwerkAfgebroken) {
    if (NetwerkHerstelAftelling != 0) {
      --NetwerkHerstelAftelling;
    } else {
      omgeving_->VerbindNetwerk();
      NetwerkHerstelAftelling = 8;
    }
  }
}

}  // namespace u_hoofdtimers
