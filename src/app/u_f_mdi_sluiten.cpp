// Closing the main window, the end of the run and the teardown of the model.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <exception>

#include "U_basis.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_mdi {

namespace {

// How long a teardown waits for the end of the control thread after the stop.
constexpr int kEindeWachtTijd = 5000;

// Command stations that should be switched off through this program: their
// trains are stopped before the state is saved.
bool IsUitzettenAanbevolen(uint8_t ds) {
  switch (ds) {
    case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 12: return true;
    default: return false;
  }
}

bool IsBekendSysteem(uint8_t ds) {
  switch (ds) {
    case 0: case 1: case 4: case 5: case 11: case 13: case 15: return true;
    default: return IsUitzettenAanbevolen(ds);
  }
}

}  // namespace

void Tf_mdi::FormClose(QObject*, bool& Vrijgeven) {
  Vrijgeven = true;
  const uint8_t ds = u_varia::DigitaalSysteem;
  if (ma_centrale->isChecked()) {
    std::string vraag;
    if (IsUitzettenAanbevolen(ds)) {
      vraag = "Het verdient aanbeveling bij jouw digitaal systeem om de centrale eenheid met behulp van Zorvalen uit "
              "te zetten. Als je toch afsluiten, dan worden de gegevens over automatisch rijden NIET weggeschreven. "
              "Alleen het eventuele huidige blok wordt weggeschreven.\n\nDe volgende keer als je Zorvalen start, "
              "moet je het automatisch rijden geheel weer opstarten";
      if (!u_varia::BlokSysteem) vraag += " en checken of de rijrichting van de locomotieven juist is";
      vraag += ".\n\nWil je toch afsluiten?";
    } else {
      if (!IsBekendSysteem(ds)) ToonMelding("Tf_mdi.FormClose: aanvullen!");
      vraag = "Je treinbaan is nog actief. Wil je toch afsluiten?";
    }
    if (platform::Bericht(vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo, 96010) != platform::mrYes) {
      Vrijgeven = false;
      return;
    }
    ma_centraleClick(ma_centrale);
  }
  if (IsUitzettenAanbevolen(ds)) StopAlleLokRijen(true);
  // A failing save is reported by the save itself; the close goes on.
  try {
    BewaarStand();
  } catch (const std::exception& e) {
    SchrijfLog(64, std::string("BewaarStand: ") + e.what());
  }
  // What the blocks, release rules and turnouts hold is let go only now: the
  // save itself leaves the model as it was.
  VrijgevenNaBewaren();
  if (com_digitaal && IsVerbonden(TPoort::Digitaal)) {
    SysteemUit(TPoort::Digitaal);
    com_digitaal->SluitVerbinding();
  }
  SluitKlokEnNoodstopVenster();
  SluitInfoDienst();
  MaakAutomatischeBackup();
}

// Nothing to close until the clock and emergency-stop windows exist.
void Tf_mdi::SluitKlokEnNoodstopVenster() {}

bool Tf_mdi::VerwijderModel(bool HoudVensters) {
  // A call of the control thread under way returns into the model: it can
  // neither end nor be waited for from here.
  if (inBesturingStap_ > 0) {
    SchrijfLog(64, "VerwijderModel: een stap van de besturing is nog bezig; het model blijft bestaan");
    modelVastgehouden_ = true;
    return false;
  }
  if (BesturingBezig()) {
    // The bounded stop of the communication switch, then what is left of the wait.
    if (ma_centrale->isChecked() && CentraleTag() == 0) ma_centraleClick(ma_centrale);
    if (BesturingBezig() && !WachtOpBesturing(kEindeWachtTijd)) {
      SchrijfLog(64, "VerwijderModel: einde besturing niet afgewacht; het model blijft bestaan");
      modelVastgehouden_ = true;
      return false;
    }
  }
  RuimBesturingOp();
  SluitCommPoorten(false);
  ActiefRijwindow = nullptr;
  std::vector<TRijwindow*> rijwindows;
  if (HoudVensters) {
    // The drive windows stay, let go of their locomotives.
    for (TRijwindow* w : Rijwindows) w->ZetLok(nullptr);
    rijwindows.swap(Rijwindows);
  }
  VrijgevenModel();
  if (HoudVensters)
    Rijwindows = std::move(rijwindows);
  else
    u_varfil::SluitAlleFiles();
  modelVastgehouden_ = false;
  return true;
}

void Tf_mdi::FormDestroy(QObject*) {
  tim_divers->stop();
  setAcceptDrops(false);
  qApp->removeEventFilter(this);
  if (!VerwijderModel(false)) return;
  if (MdiArea) MdiArea->closeAllSubWindows();
  u_varia::ThreadKlaarEvent.Reset();
  u_varia::IniFile.reset();
  StatistiekIni.reset();
}

}  // namespace u_f_mdi
