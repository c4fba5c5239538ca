// Switching the communication on and off: the checks before a start, the
// wait for the end of the control thread, and a stop after an error. The
// window's work in the run itself is u_f_mdi_runwerk.cpp's.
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
#include "u_f_mdi_centralestappen.h"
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
// The name of a fixed train route the route editor has not saved yet; empty
// when there is none.
std::string OnbewaardeVasteTreinroute() {
  if (!u_varfil::LijstDvhe) return {};
  for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i)
    if (const u_varfil::TFileDvhe* r = u_varfil::LijstDvhe->Records(i); r && !r->editorversie) return r->omschrijving;
  return {};
}

// The loco-function kinds window edits a record: it is brought forward.
bool IsLofuInBewerking(const Tf_mdi& Mdi) {
  auto* lofu = dynamic_cast<u_f_childini::Tf_childini*>(Mdi.ZoekKindWindow("f_lofu"));
  if (!lofu || !lofu->Getoond) return false;
  const uint8_t status = lofu->Status;
  if (status != u_f_childini::kStatusWijzigen && status != u_f_childini::kStatusNieuw) return false;
  lofu->Toon();
  return true;
}

}  // namespace

// ---- Starting and stopping ----

bool Tf_mdi::IsBaanonderhoudOpen(bool Alleen) { return !BaanGeladen || IsOnderhoudVensterOpen(Alleen); }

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
    std::string route = OnbewaardeVasteTreinroute();
    if (!route.empty()) {
      weiger("Vaste treinroute " + route + " is nog niet weggeschreven in de nieuwe Zorvalenversie!");
      return;
    }
    if (IsLofuInBewerking(*this)) {
      weiger("In het programma \"soorten functies locomotieven\" wordt nog een record onderhouden. Maak eerst "
             "dit onderhouden af. Pas hierna kan de communicatie worden gestart!");
      return;
    }
    if (BaanoverzichtOud) {
      weiger("Het baanoverzicht dient eerst nog opnieuw opgebouwd te worden. Kijk hiervoor in menu algemeen.\n"
             "Pas hierna kan de communicatie worden gestart!");
      return;
    }
    if (int blok = EersteBlokZonderType(); blok != 0) {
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
    if (Besturingsloop().InBesturingStap() > 0) {
      // Clicked while a step of the thread waits with messages running: the
      // end of the thread can only come after that step, so the rest of the
      // click runs when the thread has ended.
      Besturingsloop().StopAfrondenBijEinde = true;
      return;
    }
    const int64_t deadline = Nu() + kStopWachtTijd;
    QElapsedTimer echt;  // should the tick clock stand still
    echt.start();
    while (BesturingBezig() && !u_varia::ThreadKlaarEvent.IsGezet()) {
      int64_t nu = Nu();
      if (nu > deadline || nu > Besturingsloop().WachtDeadline || echt.elapsed() > kStopWachtTijd) {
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

  if (Besturingsloop().Besturing != nullptr || (BesturingBezig() && !WachtOpBesturing(1000))) {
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
  Besturingsloop().RuimBesturingOp();
  u_varia::ThreadKlaarEvent.Reset();
  Besturingsloop().StartBesturing();
  if (u_varia::NetwerkModus && !NetwerkClient().IsNetwerkPcActief() && HeeftNetwerkBlok())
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

}  // namespace u_f_mdi
