// Closing the main window, the end of the run and the teardown of the model.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "U_basis.h"
#include "U_exporthtml.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_child.h"
#include "u_f_childini.h"
#include "u_f_klok.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_wdq.h"
#include "u_f_meld.h"
#include "u_f_nstp.h"
#include "u_lok_herbouw.h"
#include "u_lok_rij.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_logica.h"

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
    Loopstand().BewaarStand();
  } catch (const std::exception& e) {
    SchrijfLog(64, std::string("BewaarStand: ") + e.what());
  }
  Loopstand().StandBewaardBijSluiten = true;
  // The window settings that go with the state: the toolbars and the model
  // time (while the clock window exists). A failure here stops nothing.
  if (u_varia::IniFile) {
    try {
      u_varia::IniFile->WriteBool("Toolbars", "tlbalg", tb_algemeen ? !tb_algemeen->isHidden() : Instellingen().ToolbarAlgemeen);
      u_varia::IniFile->WriteBool("Toolbars", "tlbwin", Instellingen().ToolbarVensters);
      if (u_f_klok::f_klok) u_varia::IniFile->WriteInteger("Klok", "Tijd", u_f_klok::f_klok->GeefSeconden());
    } catch (const std::exception& e) {
      SchrijfLog(64, std::string("Vensterinstellingen niet opgeslagen: ") + e.what());
    }
  }
  // What the blocks, release rules and turnouts hold is let go only now: the
  // save itself leaves the model as it was.
  Loopstand().VrijgevenNaBewaren();
  if (com_digitaal && CentraleHaken().IsVerbonden(TPoort::Digitaal)) {
    CentraleHaken().SysteemUit(TPoort::Digitaal);
    com_digitaal->SluitVerbinding();
  }
  SluitKlokEnNoodstopVenster();
  SluitInfoDienst();
  MaakAutomatischeBackup();
}

void Tf_mdi::SluitKlokEnNoodstopVenster() {
  if (u_f_klok::Tf_klok* klok = u_f_klok::f_klok) {
    klok->ZetGestopt(true);
    // Freed, not closed: closing it by hand would count as "Verberg klok".
    if (klok->OpslaanBijAfsluiten && u_varia::IniFile) klok->BewaarPositie();
    delete klok;
  }
  delete NoodstopWindow;
  NoodstopWindow = nullptr;
}

bool Tf_mdi::VerwijderModel(bool HoudVensters) {
  // A call of the control thread under way returns into the model: it can
  // neither end nor be waited for from here.
  if (Besturingsloop().InBesturingStap() > 0) {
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
  Besturingsloop().RuimBesturingOp();
  // The hourglass; an overview that was updating stops for the duration and
  // the window counts as loading. Both come back however the teardown ends.
  ZetZandloper();
  const bool overzichtBijwerken = OverzichtBijwerken;
  const bool wasLaden = BezigMetLaden;
  if (overzichtBijwerken) {
    ZetOverzichtBijwerken(false);
    ZetLaden(true);
  }
  struct TTerugzetten {
    Tf_mdi* Mdi;
    bool Overzicht, Laden;
    ~TTerugzetten() {
      if (!Overzicht) return;
      Mdi->ZetLaden(Laden);
      Mdi->ZetOverzichtBijwerken(true);
    }
  } terugzetten{this, overzichtBijwerken, wasLaden};

  if (Baanoverzicht) Baanoverzicht->StopTekenen();
  // The state of a standing model is saved, unless the close just did (it
  // let go of what the blocks held after its save) or the first showing,
  // which restores the previous state, has not ended.
  if (f_over && !ModelVrijgegeven() && !Loopstand().StandBewaardBijSluiten && !OpstartBezig) {
    try {
      Loopstand().BewaarStand();
    } catch (const std::exception& e) {
      SchrijfLog(64, std::string("BewaarStand: ") + e.what());
    }
  }
  // A floating loco overview keeps its place.
  if (f_over && u_varia::IniFile) {
    auto* kind = dynamic_cast<u_f_child::Tf_child*>(f_over->Venster());
    if (kind && kind->LosGekoppeld) kind->BewaarPositie();
  }
  CentraleHaken().SluitCommPoorten(false);
  ActiefRijwindow = nullptr;

  // The run records: kept for a rebuild, off the layout and free of the old
  // model; otherwise they go with it.
  std::vector<u_lok::TLokRij*> lokken;
  if (HoudVensters) {
    if (!ModelVrijgegeven())
      for (u_lok::TLokRij* rij : LokRijen)
        if (rij) u_lok::HaalVanModel(*rij);
    lokken.swap(LokRijen);
  }
  std::vector<TRijwindow*> rijwindows;
  if (HoudVensters) {
    // The drive windows stay, let go of their locomotives.
    for (TRijwindow* w : Rijwindows) w->ZetLok(nullptr);
    rijwindows.swap(Rijwindows);
  } else {
    // The drive windows go with the model; the editors of locomotives and
    // their functions close without offering to cancel.
    if (!u_varia::NetwerkModus)
      for (const char* naam : {"f_loko", "f_lofu"})
        if (auto* editor = dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow(naam))) {
          editor->VerbiedAnnuleren();
          SluitKindVenster(editor);
        }
    Loopstatistiek().StatSeconden.clear();
  }
  // The run values the database records hold for the old model.
  Model().WisDatabaseLooptijd();
  LogischeActies().WisLooptijd();
  VrijgevenModel();
  // The kept records' rows left the overview with the model; they come back
  // with the rebuild.
  LokRijen = std::move(lokken);
  if (HoudVensters) Rijwindows = std::move(rijwindows);
  SluitKindVensters(HoudVensters);
  if (!HoudVensters) u_varfil::SluitAlleFiles();
  modelVastgehouden_ = false;
  return true;
}

void Tf_mdi::SluitKindVensters(bool HoudVensters) {
  // Closed with the model in both cases: they show its run.
  static const std::set<std::string> kAltijd = {"f_taov", "f_loac", "f_telu"};
  // Closed at a full teardown: windows over the running layout.
  static const std::set<std::string> kSluiten = {
      "f_lenz", "f_ecos", "f_log",  "f_extr", "f_rset", "f_spkm", "f_bzom", "f_voor", "f_taov",
      "f_loac", "f_telu", "f_stat", "f_dsta", "f_spkb", "f_blok", "f_ontw"};
  // Stay: the loco overview and the system information; the clock, the
  // emergency-stop notice, the progress and start-up windows are the main
  // window's own, not children of the area.
  static const std::set<std::string> kBlijven = {"f_over", "f_info", "f_klok", "f_nstp", "f_perc", "f_mome"};
  std::vector<QPointer<u_f_child::Tf_child>> kinderen;
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* kind = dynamic_cast<u_f_child::Tf_child*>(w)) kinderen.emplace_back(kind);
  for (const QPointer<u_f_child::Tf_child>& kind : kinderen) {
    if (!kind || kind->WordtVernietigd()) continue;
    const std::string naam = platform::KleineLetters(kind->objectName().toStdString());
    if (HoudVensters) {
      if (kAltijd.count(naam)) SluitKindVenster(kind);
      continue;
    }
    if (kBlijven.count(naam)) continue;
    if (kind == MeldWindow) {
      MeldWindow->ZetZichtbaar(false);
    } else if (LokInfoWindow && dynamic_cast<TLokInfoVenster*>(kind.data()) == LokInfoWindow) {
      LokInfoWindow->ToonVenster(false);
    } else if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind.data())) {
      tabel->VerbiedAnnuleren();
      SluitKindVenster(tabel);
    } else if (kSluiten.count(naam)) {
      // The window knows it goes because the database closes: it asks no Cancel.
      kind->setProperty("SluitDoorProgramma", true);
      SluitKindVenster(kind);
    } else {
      SchrijfTestLog(std::string("-Window niet afgesloten: ") + kind->metaObject()->className());
    }
    // A window may close others while it goes.
    QCoreApplication::processEvents();
  }
}

void Tf_mdi::FormDestroy(QObject*) {
  if (tim_divers) tim_divers->stop();
  setAcceptDrops(false);
  qApp->removeEventFilter(this);
  // A model the control thread may still call stays, with all it reaches.
  if (!VerwijderModel(false)) return;
  // Each step runs whatever the steps before it met: a window whose start
  // failed half-way is torn down as well.
  auto stap = [this](const char* Naam, auto&& Doe) {
    try {
      Doe();
    } catch (const std::exception& e) {
      SchrijfLog(64, std::string("FormDestroy (") + Naam + "): " + e.what());
    } catch (...) {
      SchrijfLog(64, std::string("FormDestroy (") + Naam + "): onbekende fout");
    }
  };
  // The layout overview normally went with the model; one still there stores
  // its place (while the settings file is open) and goes.
  stap("baanoverzicht", [this] {
    if (!Baanoverzicht) return;
    auto* kind = dynamic_cast<u_f_child::Tf_child*>(Baanoverzicht->Venster());
    if (kind && u_varia::IniFile && kind->OpslaanBijAfsluiten) kind->BewaarPositie();
    Baanoverzicht.reset();
  });
  stap("vensters", [this] {
    if (m_vensters) m_vensters->clear();
  });
  Loopstatistiek().StatSeconden.clear();
  // The message and loco information windows learn that the program ends.
  stap("meldvenster", [this] {
    if (MeldWindow) {
      MeldWindow->StaSluitenToe();
      SluitKindVenster(MeldWindow);
    }
  });
  stap("lokinfo", [this] {
    if (!LokInfoWindow) return;
    LokInfoWindow->SluitDefinitief();
    if (auto* kind = dynamic_cast<u_f_child::Tf_child*>(LokInfoWindow)) SluitKindVenster(kind);
  });
  NetwerkBitmap = QPixmap();
  // Every child window, before the settings file goes: each can still store
  // its own place.
  stap("kindvensters", [this] {
    // Tf_child has no meta-object of its own: the type is checked here.
    std::vector<QPointer<u_f_child::Tf_child>> kinderen;
    for (QWidget* w : findChildren<QWidget*>())
      if (auto* kind = dynamic_cast<u_f_child::Tf_child*>(w)) kinderen.emplace_back(kind);
    for (const QPointer<u_f_child::Tf_child>& kind : kinderen)
      if (kind) SluitKindVenster(kind);
    if (MdiArea)
      for (QMdiSubWindow* sub : MdiArea->subWindowList()) delete sub;
  });
  u_varia::ThreadKlaarEvent.Reset();
  stap("posities", [this] {
    if (Instellingen().PositiesBewarenBijSluiten) BewaarPosities();
  });
  u_varia::IniFile.reset();
  Loopstatistiek().StatistiekIni.reset();
  stap("html", [] {
    if (u_varia::HtmlClear == 1 || u_varia::HtmlClear == 2) U_exporthtml::VerwijderHtmlBestanden(u_varia::HtmlClear == 2);
  });
  stap("pc afsluiten", [this] {
    if (!PcAfsluiten) return;
    // The network server program on this PC needs the PC.
    if (IsNetwerkServerActief()) {
      SchrijfLog(64, "Pc afsluiten: het netwerkserverprogramma is actief; de pc blijft aan");
      return;
    }
    EindigSessie(!u_varia::NetwerkModus || u_varia::NetwerkAfsluiten == 1);
  });
}

void Tf_mdi::SluitKindVenster(u_f_child::Tf_child* Kind) {
  if (!Kind) return;
  Kind->VoorVrijgeven();
  // The subwindow goes with its widget; a floating window goes itself.
  if (QMdiSubWindow* sub = Kind->SubWindow())
    delete sub;
  else
    delete Kind;
}

bool Tf_mdi::IsNetwerkServerActief() { return TWdqStart::IsSlotBezet(U_basis::BepaalDataMap(), kServerSlotNaam); }

void Tf_mdi::EindigSessie(bool Afsluiten) { U_basis::SluitWindowsAf(Afsluiten ? kSessieAfsluiten : kSessieAfmelden); }

}  // namespace u_f_mdi
