// The creation of the main window and its first showing: the menus and
// toolbars, the program-wide settings and the choice of the database, then
// the loading of the database and the build of the model in their fixed order.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QAbstractScrollArea>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_childini.h"
#include "u_f_child.h"
#include "u_f_klok.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_logica.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_modelvenster.h"
#include "u_f_meld.h"
#include "u_loopstand.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "systeembronnen.h"
#include "u_vensterfabriek.h"
#include "u_willekeur.h"

namespace u_f_mdi {

namespace {

// Runs one protected stage: an error is reported and the caller goes on.
template <typename F>
void Beschermd(const char* Naam, F&& Stap) {
  try {
    Stap();
  } catch (const std::exception& e) {
    platform::LogRegel(std::string(Naam) + ": " + e.what());
    platform::Bericht(e.what(), platform::BerichtSoort::Fout, platform::mbOK);
  } catch (...) {
    platform::LogRegel(std::string(Naam) + ": onbekende fout");
    platform::Bericht(std::string(Naam) + ": onbekende fout", platform::BerichtSoort::Fout, platform::mbOK);
  }
}

}  // namespace

// ---- The windows made at the first showing ----
void Tf_mdi::MaakVasteVensters() {
  // The loco overview and the loco information window come with the
  // locomotive windows; the emergency-stop notice is made when first needed.
  MaakLokVensters();
  if (!MeldWindow) {
    MaakMdiArea();
    MeldWindow = new u_f_meld::Tf_meld(MdiArea);
    MeldWindow->ZetZichtbaar(false);
  }
  if (!u_f_klok::f_klok) {
    auto* klok = new u_f_klok::Tf_klok(this);
    klok->VerbergItem = ma_noklok;
  }
}
void Tf_mdi::MaakOnderhoudVensters() {
  // Made in advance, hidden, without their record list (the database gives
  // it when it is opened); kept when closed. In network mode the first group
  // is always there: it receives the records of the other PCs.
  const bool alles = u_varia::GeenMinMem && u_varia::CreateAll;
  std::vector<std::string> codes;
  if (alles || u_varia::NetwerkModus) codes = {"loko", "lofu", "type", "stuu", "blav", "spst", "wlbk"};
  if (u_varia::GeenMinMem && (u_varia::CreateAll || u_varia::StartDrgl)) codes.push_back("drgl");
  if (alles)
    for (const char* c : {"dvhe", "bttt", "hand", "hatr"}) codes.push_back(c);
  const std::pair<const char*, QPointer<u_f_childini::Tf_childini>*> bewaard[] = {
      {"loko", &f_loko}, {"type", &f_type}, {"stuu", &f_stuu}, {"drgl", &f_drgl}, {"dvhe", &f_dvhe},
      {"blav", &f_blav}, {"bttt", &f_bttt}, {"wlbk", &f_wlbk}, {"spst", &f_spst}};
  bool eerste = true;
  for (const std::string& code : codes) {
    if (ZoekKindWindow("f_" + code)) continue;
    if (!eerste) OpbouwVenster().ToonOpstartStap({});
    eerste = false;
    u_f_childini::Tf_childini* venster = MaakTabelWindow(code);
    if (!venster) continue;
    venster->VrijgevenBijSluiten = false;
    venster->Getoond = false;
    venster->Kader()->hide();
    for (const auto& [naam, plek] : bewaard)
      if (code == naam) *plek = venster;
  }
}

// ---- The main window's position ----

std::string Tf_mdi::PositieSleutel() const {
  const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize maat = scherm ? scherm->size() : QSize(0, 0);
  return "f_mdi" + std::to_string(maat.width()) + "*" + std::to_string(maat.height());
}

void Tf_mdi::ZetOpslaanBijAfsluiten(bool Aan) {
  Instellingen().PositiesBewarenBijSluiten = Aan;
  if (mnu_positie)
    for (QAction* a : mnu_positie->actions()) {
      if (a->data().toInt() == 100) a->setChecked(Aan);
      if (a->data().toInt() == 101) a->setEnabled(!Aan);
    }
  if (u_varia::IniFile) u_varia::IniFile->WriteBool("Forms", "f_mdi_sav", Aan);
}

void Tf_mdi::BewaarPosities() {
  if (!u_varia::IniFile || isMinimized()) return;
  const std::string waarde = isMaximized() ? std::string("#,#")
                                           : std::to_string(y()) + "," + std::to_string(x()) + "," +
                                                 std::to_string(width()) + "," + std::to_string(height());
  u_varia::IniFile->WriteString("Forms", PositieSleutel(), waarde);
}

void Tf_mdi::HerstelPosities() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) {
    ZetOpslaanBijAfsluiten(false);
    return;
  }
  ZetOpslaanBijAfsluiten(ini->ReadBool("Forms", "f_mdi_sav", true));
  const std::string sleutel = PositieSleutel();
  // The one position of older versions moves to this screen size, once.
  const std::string oud = ini->ReadString("Forms", "f_mdi", "*");
  if (oud != "*") {
    ini->WriteString("Forms", sleutel, oud);
    ini->DeleteKey("Forms", "f_mdi");
  }
  const std::string waarde = ini->ReadString("Forms", sleutel, "#,#");
  std::vector<std::string> items;
  for (size_t begin = 0;;) {
    const size_t komma = waarde.find(',', begin);
    items.push_back(waarde.substr(begin, komma == std::string::npos ? std::string::npos : komma - begin));
    if (komma == std::string::npos) break;
    begin = komma + 1;
  }
  if (waarde.empty() || (items.size() != 2 && items.size() != 4) || waarde[0] == '*' || u_varia::HerstelModus) return;
  if (waarde[0] == '#') {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // A stored item that is no number leaves the window where it is.
  std::vector<int> getallen;
  for (const std::string& item : items) {
    bool goed = false;
    const int getal = QString::fromStdString(item).trimmed().toInt(&goed);
    if (!goed) {
      SchrijfLog(64, "Positie hoofdvenster (" + sleutel + "=" + waarde + ") is geen getal en is overgeslagen");
      return;
    }
    getallen.push_back(getal);
  }
  if (isMaximized()) setWindowState(windowState() & ~Qt::WindowMaximized);
  move(getallen[1], getallen[0]);
  if (getallen.size() == 4) resize(std::max(getallen[2], 1), std::max(getallen[3], 1));
}

void Tf_mdi::VerwerkSysteemCommando(int Commando) {
  switch (Commando) {
    case 100:
      ZetOpslaanBijAfsluiten(!Instellingen().PositiesBewarenBijSluiten);
      return;
    case 101:
      BewaarPosities();
      return;
    case 105:
      break;
    default:
      return;
  }
  // Every window that is shown stores its place; the layout view and the
  // loco overview only when they are set to.
  static const std::set<std::string> kStil = {"f_baov", "f_over", "f_init", "f_log",  "f_ecos", "f_info",
                                              "f_stat", "f_dsta", "f_extr", "f_volg", "f_loac", "f_telu",
                                              "f_taov", "f_spkm", "f_bzom", "f_spkb"};
  u_f_child::Tf_child* overzicht = f_over ? dynamic_cast<u_f_child::Tf_child*>(f_over->Venster()) : nullptr;
  u_f_child::Tf_child* baan =
      Baanoverzicht ? dynamic_cast<u_f_child::Tf_child*>(Baanoverzicht->Venster()) : nullptr;
  for (u_f_child::Tf_child* kind : findChildren<u_f_child::Tf_child*>()) {
    if (kind->WordtVernietigd() || kind == overzicht || kind == baan) continue;
    if (!kind->Kader()->isVisible()) continue;
    const std::string naam = platform::KleineLetters(kind->objectName().toStdString());
    if (naam.rfind("f_lory", 0) == 0 && !kind->OpslaanBijAfsluiten) continue;
    kind->BewaarPositie();
    if (!kStil.count(naam)) SchrijfTestLog("Systeemenu: " + naam);
  }
  if (u_f_klok::f_klok) u_f_klok::f_klok->BewaarPositie();
  for (u_f_child::Tf_child* eigen : {baan, overzicht})
    if (eigen && eigen->OpslaanBijAfsluiten) eigen->BewaarPositie();
}

void Tf_mdi::MaakAutomatischeBackup() {
  if (u_varia::AutoBck.empty()) return;
  if (!platform::BestaatMap(u_varia::AutoBck)) {
    platform::Bericht("De automatische back-up kan niet worden gemaakt. Controleer dit bij de globale instellingen!",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  // The back-up window registers itself at the program's start.
  if (auto opener = u_vensterfabriek::ZoekOpener("bare_auto")) opener(*this);
}

// A back-up named on the command line: the wizard restores it before the
// window first shows (no database is open yet, so a cancel still opens one).
void Tf_mdi::HerstelBackupBestand() {
  HerstelBackup();
  if (Instellingen().EersteKeer) Instellingen().LeesAlgInstellingen();
}

// ---- Creation ----

void Tf_mdi::FormCreate(QObject*) {
  formCreateGedaan_ = true;
  OpstartBezig = true;
  Beschermd("Tf_mdi.FormCreate", [this] {
    OpbouwVenster().MaakStartWindow();
    OpbouwVenster().ToonOpstartStap("Initialisatie programma");
    u_varia::ThreadKlaarEvent.Reset();
    qApp->installEventFilter(this);
    setWindowTitle(platform::NaarQString("Zorvalen " + U_basis::GeefVersie()));
    MaakMdiArea();
    MaakHoofdmenu();
    // The Windows-version flag describes Windows; this platform is not.
    u_varia::WinVersieAanpassing = false;
    WisLogVenster();
    m_netwerk->setVisible(u_varia::NetwerkModus);
    // The settings file, the databases folder and the settings of older versions.
    U_basis::StartInstellingen(u_varia::BasisDirSleutel != "basisdir");
    Instellingen().EersteKeer = true;
    if (!u_varia::HerstelBestand.empty()) {
      TeHerstellenBestand = u_varia::HerstelBestand;
      u_varia::HerstelBestand.clear();
      HerstelBackupBestand();
    } else {
      Instellingen().LeesAlgInstellingen();
      TeHerstellenBestand.clear();
    }
  });
  // What follows runs in every case, so that the rest never meets a half-made window.
  MaakHoofdmenu();
  ma_mute->setChecked(U_basis::LeesInstelling("Alg", "Mute", false));
  ma_nosmoke->setChecked(U_basis::LeesInstelling("Alg", "nosmoke", false));
  ma_noklok->setChecked(U_basis::LeesInstelling("Alg", "noklok", false) || !u_varia::DatabaseGeldig);
  u_varia::AutoStart = U_basis::LeesInstelling("Alg", "autostart", false);
  Loopstand().StandDatum = U_basis::GeefDatumTekst();
  if (com_hccm) com_hccm->SetDigitaalSysteem(3);
  u_willekeur::ZetZaad(static_cast<uint32_t>(u_tick::GeefTickCount()));
  u_varia::TickNu = u_tick::GeefTickCount();
  u_varia::FormOverAutoHide = 0;
  u_varia::FormOverAutoHideNib = false;
  u_varia::FormOverAutoHideHstp = false;
  u_varia::OverHideNaut = false;
  ZoekWdqDatabases();
  setAcceptDrops(true);
  // The processor usage is measured only where it can be read.
  u_varia::CpuMonitorActief = platform::ProbeerProcessorMeter();
}

// ---- The application's message hook ----

namespace {

// The widget of the active child window in the area; nil when none.
QWidget* HaakActiefKind(const Tf_mdi& Mdi) {
  QMdiSubWindow* sub = Mdi.MdiArea ? Mdi.MdiArea->activeSubWindow() : nullptr;
  return sub ? sub->widget() : nullptr;
}

// Tab and Shift+Tab step the active live diagram through its pages; the
// block editor and the designer take Ctrl+Tab themselves (eventFilter).
void TabInActiefVenster(Tf_mdi& Mdi, bool Terug) {
  QWidget* actief = HaakActiefKind(Mdi);
  if (!actief || !Mdi.Baanoverzicht || actief != Mdi.Baanoverzicht->Venster()) return;
  auto* tabs = actief->findChild<QTabBar*>();
  if (!tabs || tabs->count() < 2) return;
  const int n = tabs->count();
  Mdi.ModelVenster().KiesBaanoverzichtPagina((tabs->currentIndex() + (Terug ? n - 1 : 1)) % n);
}

// Over the active loco overview the wheel scrolls its list (a page with
// Ctrl), never the value of the cell under the mouse. True when handled.
bool WielNaarOverzicht(Tf_mdi& Mdi, QObject* Object, QWheelEvent* Wiel) {
  QWidget* actief = HaakActiefKind(Mdi);
  auto* doel = qobject_cast<QWidget*>(Object);
  if (!actief || actief->objectName() != "f_over" || !doel || (doel != actief && !actief->isAncestorOf(doel)))
    return false;
  auto* lijst = actief->findChild<QAbstractScrollArea*>();
  const int dy = Wiel->angleDelta().y();
  if (!lijst || dy == 0) return false;
  const bool pagina = Wiel->modifiers() & Qt::ControlModifier;
  QScrollBar* balk = lijst->verticalScrollBar();
  if (dy > 0)
    balk->triggerAction(pagina ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub);
  else
    balk->triggerAction(pagina ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderSingleStepAdd);
  return true;
}

}  // namespace

bool Tf_mdi::eventFilter(QObject* Object, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape &&
      !static_cast<QKeyEvent*>(Event)->isAutoRepeat() && u_varia::DigitaalSysteem != 5 && ma_centrale &&
      ma_centrale->isChecked() && !ma_noodstop->isChecked()) {
    // Only the key press of the window that has the focus; the key still
    // goes on to its window.
    if (Object == QApplication::focusWidget() || (!QApplication::focusWidget() && Object == this)) WisselNoodstop();
  }
  if (Event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(Event);
    const bool tab = toets->key() == Qt::Key_Tab || toets->key() == Qt::Key_Backtab;
    if (tab && !(toets->modifiers() & Qt::ControlModifier) && !DialoogActief && !ZoekKindWindow("f_test") &&
        (Object == QApplication::focusWidget() || (!QApplication::focusWidget() && Object == this)))
      TabInActiefVenster(*this, toets->key() == Qt::Key_Backtab || (toets->modifiers() & Qt::ShiftModifier));
    // Ctrl+(Shift+)Tab steps the designer through the objects of its mode;
    // the area would take it to switch windows.
    if (tab && (toets->modifiers() & Qt::ControlModifier) && !DialoogActief &&
        (Object == QApplication::focusWidget() || (!QApplication::focusWidget() && Object == this) ||
         Object == MdiArea->activeSubWindow()))
      if (u_baanontwerp::TBaanOntwerp* o = ActiefOntwerp()) {
        QApplication::sendEvent(o->OntwerpVenster(), Event);
        return true;
      }
    // Ctrl+(Shift+)Tab moves the block editor's selection; the area would
    // take it to switch windows, so the editor gets it first.
    if (tab && (toets->modifiers() & Qt::ControlModifier) && BlokOnderhoudActief() &&
        (Object == QApplication::focusWidget() || (!QApplication::focusWidget() && Object == this) ||
         Object == MdiArea->activeSubWindow())) {
      QApplication::sendEvent(HaakActiefKind(*this), Event);
      return true;
    }
  } else if (Event->type() == QEvent::Wheel) {
    if (WielNaarOverzicht(*this, Object, static_cast<QWheelEvent*>(Event))) return true;
  }
  return QMainWindow::eventFilter(Object, Event);
}

// ---- First showing ----

void Tf_mdi::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!formCreateGedaan_ || formShowGedaan_ || e->spontaneous()) return;
  formShowGedaan_ = true;
  FormShow(this);
}

void Tf_mdi::LaadDatabase() {
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  if (u_varia::DatabaseNaam.empty() || !platform::BestaatMap(map) || !u_varia::DatabaseGeldig) {
    for (QAction* a : {m_vensters->menuAction(), ma_centrale, m_netwerkMenu->menuAction(), tbb_centraleAan,
                       tbb_centraleUit})
      a->setEnabled(false);
    ZetNoodstopKnop(false);
    return;
  }
  setEnabled(false);
  ZetLaden(true);
  LogischeActies().VoorEersteStart = true;
  OpbouwVenster().ToonOpstartStap("Lezen inifile");
  Instellingen().LeesInifile();
  CentraleHaken().InitCommPoorten(false);
  OpbouwVenster().ToonOpstartStap("Openen van de database");
  OpenenDatabase();
  OpbouwVenster().ToonOpstartStap("Aanmaken locomotieven");
  Aanmaken_Locomotieven();
  BaanGeladen = true;
  Aanmaken_Blokgegevens();
  OpbouwVenster().ToonOpstartStap({});
  OpbouwVenster().LeesLokFuncties();
  OpbouwVenster().ToonOpstartStap({});
  VulTreinroutes(nullptr, false);
  OpbouwVenster().ToonOpstartStap({});
  LogischeActies().BijwerkenTreintypeLijsten();
  LeesRemgegevens();
}

void Tf_mdi::FormShow(QObject*) {
  Beschermd("Tf_mdi.FormShow", [this] {
    ZetOverzichtBijwerken(false);
    ZetLaden(true);
    OpbouwVenster().ToonOpstartStap("Aanmaken windows");
    MaakVasteVensters();
    if ((u_varia::GeenMinMem && (u_varia::CreateAll || u_varia::StartDrgl)) || u_varia::NetwerkModus)
      MaakOnderhoudVensters();
    LaadDatabase();
  });
  // Each of the remaining steps runs whatever happened before it.
  Beschermd("Tf_mdi.FormShow", [this] { CentraleHaken().InitCommPoorten(false); });
  if (u_varia::DatabaseGeldig)
    Beschermd("Tf_mdi.FormShow", [this] {
      OpbouwVenster().ToonOpstartStap("Bijlezen vorige stand");
      Loopstand().LeesVorigeStand(true);
    });
  Centralelink().AutostartBezig = u_varia::AutoStart && u_varia::DatabaseGeldig;
  if (Centralelink().AutostartBezig) tim_test->start();
  for (QToolBar* b : {tb_onderhouden, tb_blokken, tb_baanontwerp})
    if (b) b->hide();
  if (QScreen* scherm = screen()) setGeometry(scherm->availableGeometry());
  OpbouwVenster().ToonOpstartStap({});
  Beschermd("Tf_mdi.FormShow", [this] { VerwijderBtttRecords(); });
  OpbouwVenster().VrijStartWindow();
  OpstartBezig = false;
  ZetOverzichtBijwerken(true);
  ZetLaden(false);
  ZetNormaleCursor();
  setEnabled(true);
  activateWindow();
  if (!tim_divers->isActive()) tim_divers->start();
  if (u_varia::HerstelModus) {
    tbb_centraleAan->setEnabled(false);
    ma_centrale->setEnabled(false);
    platform::Bericht("Je draait in herstelmode. De communicatie met je treinbaan kan niet worden gestart!",
                      platform::BerichtSoort::Waarschuwing, platform::mbOK);
  }
  Beschermd("Tf_mdi.FormShow", [this] { HerstelPosities(); });
  ToonKlok();
}

void Tf_mdi::OpenenDatabase() {
  // The tables are read once; a reload after a teardown reads them again.
  if (!u_varfil::LijstLoko) u_varfil::LeesAlleFiles();
  // An open table window shows the lists now loaded, never those of before.
  auto geef = [this](const char* Naam, const auto& Lijst) {
    if (auto* venster = dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow(Naam))) venster->ZetLijst(Lijst.get());
  };
  namespace f = u_varfil;
  geef("f_loko", f::LijstLoko);
  geef("f_lofu", f::LijstLofu);
  geef("f_drgl", f::LijstDrgl);
  geef("f_blav", f::LijstBlav);
  geef("f_wlbk", f::LijstWlbk);
  geef("f_spst", f::LijstSpst);
  geef("f_dvhe", f::LijstDvhe);
  geef("f_type", f::LijstType);
  geef("f_btyp", f::LijstBtyp);
  geef("f_opst", f::LijstOpst);
  geef("f_spkb", f::LijstSpkb);
  geef("f_cont", f::LijstCont);
  geef("f_kpnt", f::LijstKpnt);
  geef("f_lseq", f::LijstLseq);
  geef("f_lmet", f::LijstLmet);
  geef("f_telf", f::LijstTelf);
  geef("f_bttt", f::LijstType);
  geef("f_stuu", f::LijstStuu);
  geef("f_hand", f::LijstHand);
  geef("f_hatr", f::LijstHatr);
  // The signal and action windows may be open more than once: every one of
  // them shows the new list.
  // (The table-window base has no meta-object of its own: find the child
  // windows, then ask which are table windows.)
  auto geefAlle = [this](const char* Naam, const auto& Lijst) {
    for (auto* w : findChildren<u_f_child::Tf_child*>())
      if (auto* kind = dynamic_cast<u_f_childini::Tf_childini*>(w))
        if (kind->objectName() == Naam && !kind->WordtVernietigd()) kind->ZetLijst(Lijst.get());
  };
  geefAlle("f_sein", f::LijstSein);
  geefAlle("f_sebe", f::LijstSebe);
  geefAlle("f_acti", f::LijstActi);
  geefAlle("f_aclo", f::LijstAclo);
  MaakStandaardSeinen();
}

}  // namespace u_f_mdi
