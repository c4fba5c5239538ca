// The toolbars of the main window, the menu "Vensters" with its list of open
// windows, the buttons that follow the active child window, and the guard
// around the modal dialogs of the menus.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QProcess>
#include <QStyle>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QTimer>
#include <QToolBar>

#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_wlbk.h"
#include "u_lok.h"
#include "u_netwerkclient.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace u_f_mdi {

namespace {

namespace vw = u_varia;

// Makes the action, stores it in the member passed by reference and returns it, so that a caller
// can chain setEnabled or connect on it. Hint serves as caption and tooltip at once. Ouder owns
// the action; the member is a plain pointer to it.
QAction* Knop(QObject* Ouder, QAction*& Item, const char* Hint, bool Tweestands) {
  Item = new QAction(platform::NaarQString(Hint), Ouder);
  Item->setToolTip(platform::NaarQString(Hint));
  Item->setCheckable(Tweestands);
  return Item;
}

// A button's picture: from the desktop's icon theme (freedesktop names),
// else the style's own. Its caption stays as the tooltip.
struct TKnopIcoon {
  // May be null: ZetIconen skips such an entry.
  QAction* Knop;
  const char* Thema;
  QStyle::StandardPixmap Standaard;
};

// fromTheme gives the second icon when the desktop's theme has no picture under that name, so a
// button gets a picture on a desktop without an icon theme too. The list holds the pointers as
// they are at the moment of the call; a button made later would get no icon from it.
void ZetIconen(const QStyle* Stijl, std::initializer_list<TKnopIcoon> Iconen) {
  for (const TKnopIcoon& i : Iconen)
    if (i.Knop) i.Knop->setIcon(QIcon::fromTheme(QString::fromLatin1(i.Thema), Stijl->standardIcon(i.Standaard)));
}

// A group of two-state buttons; Optioneel: all may be up.
QActionGroup* Groep(QObject* Ouder, std::initializer_list<QAction*> Knoppen, bool Optioneel) {
  // The group is a child of Ouder and goes with it; adding an action to a group does not hand over
  // ownership of the action.
  auto* g = new QActionGroup(Ouder);
  g->setExclusionPolicy(Optioneel ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                  : QActionGroup::ExclusionPolicy::Exclusive);
  for (QAction* k : Knoppen) g->addAction(k);
  return g;
}

// Releases every button of a group (also of an exclusive one).
void LaatAllesLos(QAction* Een) {
  // Een stands for its whole group: handing in one button releases its neighbours as well. A
  // button without a group is released by itself, and null does nothing.
  QActionGroup* g = Een ? Een->actionGroup() : nullptr;
  if (!g) {
    if (Een) Een->setChecked(false);
    return;
  }
  // The policy is lifted while the buttons go up and put back afterwards, so an exclusive group
  // can end with no button down. Releasing emits toggled but not triggered: connected states
  // follow, while the click handlers stay quiet.
  const auto beleid = g->exclusionPolicy();
  g->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  for (QAction* k : g->actions()) k->setChecked(false);
  g->setExclusionPolicy(beleid);
}

// A window caption as a menu text: "&" stays an ampersand.
QString MenuTekst(const QString& Tekst) {
  // In a Qt menu text a single "&" marks the shortcut letter and disappears, so "Spoor & Co" has
  // to go in as "Spoor && Co" to be shown as written.
  QString t = Tekst;
  return t.replace("&", "&&");
}

}  // namespace

// ---- The buttons, made with the window ----

void Tf_mdi::MaakKnoppen() {
  // "Algemeen": the driving modes mirror their items.
  Knop(this, tbb_nietrijden, "Niet rijden (F6)", true);
  Knop(this, tbb_opstelblokken, "Naar opstelblokken (F7)", true);
  Knop(this, tbb_bestemming, "Rijden volgens bestemming (Ctrl+F7)", true);
  Knop(this, tbb_automatisch, "Automatisch rijden (F8)", true);
  Groep(this, {tbb_nietrijden, tbb_opstelblokken, tbb_bestemming, tbb_automatisch}, false);
  // Each button is paired with the menu item that holds the real state. State runs from item to
  // button through toggled, and a click runs from button to item through triggered. As setChecked
  // does not emit triggered, the two directions cannot set each other off in a circle.
  for (auto [knop, item] : {std::pair{tbb_nietrijden, mr_nietrijden}, std::pair{tbb_opstelblokken, mr_opstelblokken},
                            std::pair{tbb_bestemming, mr_bestemming}, std::pair{tbb_automatisch, mr_automatisch}}) {
    // toggled reports later changes only, so the state the item has now is copied by hand.
    knop->setChecked(item->isChecked());
    connect(item, &QAction::toggled, knop, &QAction::setChecked);
    // Live exactly when the item can be chosen: the item itself and its
    // submenu "&Rijden volgens" enabled.
    const auto volg = [this, knop = knop, item = item] {
      // Two conditions, as disabling the submenu need not change the enabled state of the item
      // inside it. With the item enabled and mr_soortrijden disabled the button is grey.
      knop->setEnabled(item->isEnabled() && mr_soortrijden->isEnabled());
    };
    // Run once for the state at the start; after that the changed signals of the item and of the
    // submenu both call it, since either one can alter the outcome.
    volg();
    connect(item, &QAction::changed, knop, volg);
    connect(mr_soortrijden, &QAction::changed, knop, volg);
    connect(knop, &QAction::triggered, this, [this, knop = knop] { tbbHoeRijdenClick(knop); });
  }
  Knop(this, tbb_spookniet, "Detectie spooktreinen niet actief", true);
  Knop(this, tbb_spookbeperkt, "Detectie spooktreinen beperkt", true);
  Knop(this, tbb_spookactief, "Detectie spooktreinen volledig", true);
  // Optional, unlike the group of driving modes: a click on the button that is down lets it come
  // up, which leaves all three up. The clicks go to MenuSpookClick with the menu item, not with
  // the button.
  Groep(this, {tbb_spookniet, tbb_spookbeperkt, tbb_spookactief}, true);
  tbb_spookniet->setChecked(true);
  for (auto [knop, item] : {std::pair{tbb_spookniet, mr_spookniet}, std::pair{tbb_spookbeperkt, mr_spookbeperkt},
                            std::pair{tbb_spookactief, mr_spookactief}})
    connect(knop, &QAction::triggered, this, [this, item = item] { MenuSpookClick(item); });
  // Starts grey; ZetActiefWindow enables it once a drive window with a locomotive has been active.
  Knop(this, tbb_ohlok, "Onderhouden gegevens van locomotief (F2)", false)->setEnabled(false);
  connect(tbb_ohlok, &QAction::triggered, this, [this] { tbb_ohlokClick(); });
  // This action is not made here, so it must exist before MaakKnoppen runs.
  connect(tbb_stopknipper, &QAction::triggered, this, [this] { tbb_stopknipperClick(); });
  tbb_stopknipper->setToolTip(platform::NaarQString("Stop knipperen"));
  Knop(this, tbb_mute, "Geluid aan-/uitzetten", true);
  Knop(this, tbb_nosmoke, "Rook generatoren aan-/uitzetten", true);
  Knop(this, tbb_nostop, "Negeer stop- en wachttijd", true);
  Knop(this, tbb_noklok, "Toon klok wel/niet", true);
  // Each runs its item's own handler: the item toggles, the button follows.
  for (auto [knop, item] : {std::pair{tbb_mute, ma_mute}, std::pair{tbb_nosmoke, ma_nosmoke},
                            std::pair{tbb_nostop, mr_nostop}, std::pair{tbb_noklok, ma_noklok}})
    connect(knop, &QAction::triggered, this, [knop = knop, item = item] {
      // Qt has already flipped the button by the time triggered arrives. It is first put back to
      // the item's state and then the item is triggered, so the item's handler decides the
      // outcome. With the item on, a click raises the button, this line presses it again, and the
      // handler starts from a button and an item that agree.
      knop->setChecked(item->isChecked());
      item->trigger();
    });
  Knop(this, tbb_test, "Simuleer bezetmelding", false)->setEnabled(false);
  connect(tbb_test, &QAction::triggered, this, [this] { Simulatie().VerwerkSimulatieMeldingen(); });
  Knop(this, tbb_html, "Exporteer alle records naar browser (html)", false);
  Knop(this, tbb_html1, "Exporteer huidig record naar browser (html)", false);
  Knop(this, tbb_excel, "Exporteer naar Excel", false);
  Knop(this, tbb_print, "Print", false);
  connect(tbb_html, &QAction::triggered, this, [this] { tbb_htmlClick(true); });
  connect(tbb_html1, &QAction::triggered, this, [this] { tbb_htmlClick(false); });
  connect(tbb_excel, &QAction::triggered, this, [this] { tbb_excelClick(); });
  connect(tbb_print, &QAction::triggered, this, [this] { tbb_printClick(); });
  // True when the system knows at least one printer at this moment. ZetExportKnoppen combines it
  // with PrintToegestaan, so without a printer the print button stays grey on a printable window
  // too.
  PrintTag = !QPrinterInfo::availablePrinterNames().isEmpty();
  // No child window has been judged yet; ZetActiefWindow and ZetExportKnoppen enable these later
  // according to the active window.
  for (QAction* k : {tbb_html, tbb_html1, tbb_excel, tbb_print}) k->setEnabled(false);

  // "Onderhouden": state requests to the active table window.
  const std::pair<QAction**, std::pair<const char*, uint8_t>> oh[] = {
      {&Btn_edit, {"Wijzig record (F2)", u_f_childini::kStatusWijzigen}},
      {&Btn_oke, {"Wijziging oke (F4)", u_f_childini::kStatusVerwerken}},
      {&btn_noke, {"Annuleer wijziging(en) (F3)", u_f_childini::kStatusAnnuleren}},
      {&btn_kopie, {"Kopieer record (ALT+BACKSPACE)", u_f_childini::kStatusKopie}},
      {&btn_new, {"Nieuw record (CTRL+INSERT)", u_f_childini::kStatusNieuw}},
      {&btn_delete, {"Verwijder record (CTRL+DELETE)", u_f_childini::kStatusVerwijderen}}};
  // The table holds the addresses of the members, because Knop still has to fill them in. The
  // status is copied into a local value for the lambda, which lives on after this table is gone.
  for (const auto& [item, tekst] : oh) {
    const uint8_t status = tekst.second;
    connect(Knop(this, *item, tekst.first, false), &QAction::triggered, this,
            [this, status] { SetChildIniStatusClick(status); });
  }

  // "Baanontwerp": the drawing modes 1..14.
  static const char* const tekenen[] = {"Ontwerp tekenen",
                                        "Gegevens koppelen aan blok",
                                        "Wissel/Waar in blok/Lijn bezet bij ...",
                                        "Vastleggen wisselstraten",
                                        "Sein eigenschappen",
                                        "Vastleggen 'waar in blok'",
                                        "Vastleggen handmatige wisselstraten",
                                        "Vastleggen overloopwissels",
                                        "Ontkoppelrail eigenschappen",
                                        "Wissel eigenschappen",
                                        "Stootblok eigenschappen",
                                        "Schakelaar eigenschappen",
                                        "Perron eigenschappen",
                                        "Pijl eigenschappen"};
  auto* tekenGroep = new QActionGroup(this);
  // The index ties three things together: the place in BaanTekenKnoppen, the text in tekenen and
  // the mode number. The texts must therefore be at least as many as the buttons, and in the same
  // order.
  for (size_t i = 0; i < BaanTekenKnoppen.size(); ++i) {
    QAction* k = Knop(this, BaanTekenKnoppen[i], tekenen[i], true);
    // The mode number travels with the button: the first holds 1, the fourteenth 14.
    // BaanTekenenClick reads it back and passes it to the designer, so a changed order here
    // changes the mode a button selects.
    k->setData(static_cast<int>(i + 1));
    tekenGroep->addAction(k);
    connect(k, &QAction::triggered, this, [this, k] { BaanTekenenClick(k); });
  }
  tbb_tekenen = BaanTekenKnoppen[0];
  // The designer's group starts in the drawing mode, which matches tbb_baandel, an action that is
  // enabled when it is made.
  tbb_tekenen->setChecked(true);
  connect(Knop(this, tbb_baandel, "Verwijder geselecteerd item", false), &QAction::triggered, this,
          [this] { tbb_baandelClick(); });
  // Deleting belongs to the drawing mode only.
  connect(tbb_tekenen, &QAction::toggled, tbb_baandel, &QAction::setEnabled);
  connect(Knop(this, tbb_saveba, "Save de wijzigingen", false), &QAction::triggered, this,
          [this] { tbb_savebaClick(tbb_saveba); });

  // "Blokken".
  Knop(this, tbb_newblok, "Nieuw blok", true);
  Knop(this, tbb_verbindblok, "Verbind met ander blok", true);
  Knop(this, tbb_moveblok, "Verplaatsen \xe9\xe9n blok", true);
  Knop(this, tbb_moveallblok, "Verplaats alle blokken", true);
  Knop(this, tbb_blok_one, "Toon verbindingen van 1 blok", true);
  Groep(this, {tbb_newblok, tbb_verbindblok, tbb_moveblok, tbb_moveallblok, tbb_blok_one}, false);
  tbb_newblok->setChecked(true);
  // These clicks end in tbb_blokClick; the button is captured by value because the lambda outlives
  // the loop.
  for (QAction* k : {tbb_newblok, tbb_verbindblok, tbb_moveblok, tbb_moveallblok, tbb_blok_one})
    connect(k, &QAction::triggered, this, [this, k] { tbb_blokClick(k); });
  connect(Knop(this, tbb_blokdel, "Verwijder geselecteerd item", false), &QAction::triggered, this,
          [this] { tbb_blokdelClick(); });
  connect(Knop(this, tbb_savebl, "Save de wijzigingen", false), &QAction::triggered, this,
          [this] { tbb_saveblClick(tbb_savebl); });
  connect(Knop(this, tbb_propblok, "Eigenschappen van een blok", false), &QAction::triggered, this,
          [this] { tbb_propblokClick(); });

  // "Vensters verplaatsen".
  Knop(this, tbb_cascade, "Schik vensters op titels", false);
  Knop(this, tbb_normal, "Normale grootte", false);
  Knop(this, tbb_minimized, "Minimaliseer vensters", false);
  Knop(this, tbb_arrangeicons, "Schik icons", false);
  for (QAction* k : {tbb_cascade, tbb_normal, tbb_minimized, tbb_arrangeicons})
    connect(k, &QAction::triggered, this, [this, k] { mw_click(k); });
  Knop(this, tbb_lory_klein, "Rijwindow groot/klein", true);
  // A group of one button, optional so that the button can also come up again.
  Groep(this, {tbb_lory_klein}, true);
  connect(tbb_lory_klein, &QAction::triggered, this, [this] {
    // The click has flipped the button already. It returns to the item's state first;
    // mw_lory_Click then flips the item and sets the button to match.
    tbb_lory_klein->setChecked(mw_lory_klein->isChecked());
    mw_lory_Click();
  });
}

// Needs the actions of MaakKnoppen, and also the two communication buttons and the emergency stop,
// which are not made there. The pictures are set first; then the bars are filled, and the order of
// the calls gives the order of the buttons and of the bars in the top row.
void Tf_mdi::MaakWerkbalken() {
  auto balk = [this](const char* naam) {
    QToolBar* b = addToolBar(platform::NaarQString(naam));
    // The object name is what QMainWindow uses to recognise a toolbar when it saves and restores
    // the layout of its bars, so it should stay unique and unchanged.
    b->setObjectName(platform::NaarQString(naam));
    return b;
  };
  tbb_centraleAan->setText(platform::NaarQString("Start communicatie (F5)"));
  tbb_centraleUit->setText(platform::NaarQString("Stop communicatie (F5)"));
  tbb_noodstop->setText(platform::NaarQString("Noodstop (=Esc)"));
  // Pictures on the buttons: as text, half the row would stand behind the
  // overflow arrow.
  ZetIconen(style(), {
      {tbb_centraleUit, "network-offline", QStyle::SP_MediaStop},
      {tbb_centraleAan, "network-transmit-receive", QStyle::SP_MediaPlay},
      {tbb_noodstop, "process-stop", QStyle::SP_BrowserStop},
      {tbb_nietrijden, "media-playback-pause", QStyle::SP_MediaPause},
      {tbb_opstelblokken, "go-bottom", QStyle::SP_ArrowDown},
      {tbb_bestemming, "go-jump", QStyle::SP_ArrowRight},
      {tbb_automatisch, "media-playlist-repeat", QStyle::SP_BrowserReload},
      {tbb_spookniet, "dialog-ok", QStyle::SP_DialogNoButton},
      {tbb_spookbeperkt, "dialog-warning", QStyle::SP_MessageBoxWarning},
      {tbb_spookactief, "dialog-error", QStyle::SP_MessageBoxCritical},
      {tbb_ohlok, "document-properties", QStyle::SP_FileDialogInfoView},
      {tbb_stopknipper, "dialog-information", QStyle::SP_MessageBoxInformation},
      {tbb_mute, "audio-volume-muted", QStyle::SP_MediaVolumeMuted},
      {tbb_nosmoke, "weather-fog", QStyle::SP_DialogDiscardButton},
      {tbb_nostop, "media-skip-forward", QStyle::SP_MediaSkipForward},
      {tbb_noklok, "appointment-new", QStyle::SP_TitleBarContextHelpButton},
      {tbb_test, "system-run", QStyle::SP_ComputerIcon},
      {tbb_html, "text-html", QStyle::SP_FileDialogContentsView},
      {tbb_html1, "text-x-generic", QStyle::SP_FileIcon},
      {tbb_excel, "x-office-spreadsheet", QStyle::SP_FileDialogListView},
      {tbb_print, "document-print", QStyle::SP_DriveFDIcon},
      {Btn_edit, "document-edit", QStyle::SP_FileDialogDetailedView},
      {Btn_oke, "dialog-ok-apply", QStyle::SP_DialogApplyButton},
      {btn_noke, "dialog-cancel", QStyle::SP_DialogCancelButton},
      {btn_kopie, "edit-copy", QStyle::SP_FileLinkIcon},
      {btn_new, "document-new", QStyle::SP_FileIcon},
      {btn_delete, "edit-delete", QStyle::SP_TrashIcon},
      {tbb_cascade, "window-duplicate", QStyle::SP_TitleBarNormalButton},
      {tbb_normal, "view-restore", QStyle::SP_TitleBarMaxButton},
      {tbb_minimized, "go-down", QStyle::SP_TitleBarMinButton},
      {tbb_arrangeicons, "view-grid", QStyle::SP_FileDialogListView},
      {tbb_lory_klein, "zoom-fit-best", QStyle::SP_TitleBarShadeButton},
      // The block editor's tools.
      {tbb_newblok, "list-add", QStyle::SP_FileDialogNewFolder},
      {tbb_blokdel, "edit-delete", QStyle::SP_TrashIcon},
      {tbb_savebl, "document-save", QStyle::SP_DialogSaveButton},
      {tbb_verbindblok, "insert-link", QStyle::SP_FileLinkIcon},
      {tbb_moveblok, "go-next", QStyle::SP_ArrowForward},
      {tbb_moveallblok, "go-last", QStyle::SP_MediaSeekForward},
      {tbb_blok_one, "edit-find", QStyle::SP_FileDialogContentsView},
      {tbb_propblok, "document-properties", QStyle::SP_FileDialogInfoView},
      // The designer's modes, then deleting and saving.
      {BaanTekenKnoppen[0], "applications-graphics", QStyle::SP_FileDialogDetailedView},
      {BaanTekenKnoppen[1], "insert-link", QStyle::SP_FileLinkIcon},
      {BaanTekenKnoppen[2], "dialog-information", QStyle::SP_MessageBoxInformation},
      {BaanTekenKnoppen[3], "media-playlist-shuffle", QStyle::SP_BrowserReload},
      {BaanTekenKnoppen[4], "media-record", QStyle::SP_DialogYesButton},
      {BaanTekenKnoppen[5], "mark-location", QStyle::SP_DirHomeIcon},
      {BaanTekenKnoppen[6], "input-mouse", QStyle::SP_TitleBarContextHelpButton},
      {BaanTekenKnoppen[7], "go-jump", QStyle::SP_ArrowRight},
      {BaanTekenKnoppen[8], "edit-cut", QStyle::SP_DialogResetButton},
      {BaanTekenKnoppen[9], "view-sort-ascending", QStyle::SP_ToolBarHorizontalExtensionButton},
      {BaanTekenKnoppen[10], "process-stop", QStyle::SP_BrowserStop},
      {BaanTekenKnoppen[11], "system-shutdown", QStyle::SP_DialogApplyButton},
      {BaanTekenKnoppen[12], "user-home", QStyle::SP_ComputerIcon},
      {BaanTekenKnoppen[13], "go-up", QStyle::SP_ArrowUp},
      {tbb_baandel, "edit-delete", QStyle::SP_TrashIcon},
      {tbb_saveba, "document-save", QStyle::SP_DialogSaveButton},
  });
  tb_algemeen = balk("Algemeen");
  for (QAction* a : {tbb_centraleUit, tbb_centraleAan, tbb_noodstop}) tb_algemeen->addAction(a);
  tb_algemeen->addSeparator();
  for (QAction* a : {tbb_nietrijden, tbb_opstelblokken, tbb_bestemming, tbb_automatisch}) tb_algemeen->addAction(a);
  tb_algemeen->addSeparator();
  for (QAction* a : {tbb_spookniet, tbb_spookbeperkt, tbb_spookactief}) tb_algemeen->addAction(a);
  tb_algemeen->addSeparator();
  for (QAction* a : {tbb_ohlok, tbb_stopknipper, tbb_mute, tbb_nosmoke, tbb_nostop, tbb_noklok, tbb_test})
    tb_algemeen->addAction(a);
  tb_algemeen->addSeparator();
  for (QAction* a : {tbb_html, tbb_html1, tbb_excel, tbb_print}) tb_algemeen->addAction(a);
  tb_onderhouden = balk("Onderhouden");
  for (QAction* a : {Btn_edit, Btn_oke, btn_noke, btn_kopie, btn_new, btn_delete}) tb_onderhouden->addAction(a);
  tb_vensters = balk("Vensters verplaatsen");
  for (QAction* a : {tbb_cascade, tbb_normal, tbb_minimized, tbb_arrangeicons, tbb_lory_klein})
    tb_vensters->addAction(a);
  // The bar is filled in either case; the setting decides just whether it shows at the start.
  tb_vensters->setVisible(Instellingen().ToolbarVensters);
  // The block editor's tools likewise in view along the left side (the
  // editor and the designer are never open together).
  tb_blokken = balk("Blokken");
  // The lambda has put the bar in the top row. Adding it again with an area moves the same bar to
  // the left side and makes no second one.
  addToolBar(Qt::LeftToolBarArea, tb_blokken);
  for (QAction* a : {tbb_newblok, tbb_blokdel, tbb_savebl, tbb_verbindblok, tbb_moveblok, tbb_moveallblok,
                     tbb_blok_one, tbb_propblok})
    tb_blokken->addAction(a);
  // The designer's sixteen buttons along the left side: there they all
  // stand in view, where the top row would hide some behind its overflow
  // arrow.
  tb_baanontwerp = balk("Baanontwerp");
  addToolBar(Qt::LeftToolBarArea, tb_baanontwerp);
  for (QAction* a : BaanTekenKnoppen) tb_baanontwerp->addAction(a);
  tb_baanontwerp->addSeparator();
  for (QAction* a : {tbb_baandel, tbb_saveba}) tb_baanontwerp->addAction(a);
  // The designer's and the block editor's toolbars cannot be closed.
  for (QToolBar* b : {tb_blokken, tb_baanontwerp}) b->toggleViewAction()->setEnabled(false);
}

// ---- Toolbar handlers ----

void Tf_mdi::tbbCentraleClick(QAction* Knop) {
  // The toolbar buttons do not go grey with the menu by themselves, so a disabled menu "Algemeen"
  // is tested here to block the same command from the toolbar.
  if (m_algemeen && !m_algemeen->menuAction()->isEnabled()) return;
  const bool loopt = ma_centrale->isChecked();
  // Start and stop share one handler, so the button must fit the present state: stop counts while
  // communication runs, start while it does not. A click on start during communication therefore
  // does nothing instead of reaching that handler.
  if ((Knop == tbb_centraleUit && loopt) || (Knop == tbb_centraleAan && !loopt)) ma_centraleClick(Knop);
}

void Tf_mdi::tbbHoeRijdenClick(QAction* Knop) {
  const std::pair<QAction*, QAction*> paren[] = {{tbb_nietrijden, mr_nietrijden},
                                                 {tbb_opstelblokken, mr_opstelblokken},
                                                 {tbb_bestemming, mr_bestemming},
                                                 {tbb_automatisch, mr_automatisch}};
  // A disabled item is passed over, so the button cannot reach a mode that the menu refuses.
  for (const auto& [knop, item] : paren)
    if (knop == Knop && item->isEnabled()) SoortRijdenClick(item);
  // The click has pressed the button whether or not the mode was accepted, so all four are set
  // back to their items. If automatic driving is refused while "Niet rijden" holds,
  // tbb_automatisch comes up and tbb_nietrijden goes down again.
  for (const auto& [knop, item] : paren) knop->setChecked(item->isChecked());
}

void Tf_mdi::tbb_stopknipperClick() {
  // The driving windows stop their own blinking with their next refresh:
  // they follow the run record's blink time.
  for (u_lok::TLokRij* rij : LokRijen)
    if (rij) rij->KnipperTijd = u_tick::kNietGewapend;
  // Like the run records above, the block list may have empty places, hence the test before the
  // call.
  for (u_varrdn::TBlok* blok : Blokken)
    if (blok) blok->StopKnipperen();
  Cyclusstappen().ResetControleblokken(false);
  tbb_stopknipper->setEnabled(false);
}

// Works on the last drive window kept by ZetActiefWindow, which need not be the window that has
// the focus now.
void Tf_mdi::tbb_ohlokClick() {
  if (ActiefRijwindow && ActiefRijwindow->Lok) ToonLokRecord(ActiefRijwindow->Lok->LokId);
}

// Gives the window inside the MDI frame, not the frame. The result is null without an area,
// without an active window or with an empty frame; the callers' dynamic_cast turns null into null
// again, so they need one test.
QWidget* Tf_mdi::ActiefKind() {
  QMdiSubWindow* sub = MdiArea ? MdiArea->activeSubWindow() : nullptr;
  return sub ? sub->widget() : nullptr;
}

// A request to the active window if it is a table window; for another window, or none, the click
// has no effect.
void Tf_mdi::SetChildIniStatusClick(uint8_t Status) {
  if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(ActiefKind())) tabel->ZetStatus(Status);
}

void Tf_mdi::BaanTekenenClick(QAction* Knop) {
  // The designer reads the mode from the button that is down.
  if (!Knop) return;
  // The handler may also be called from code rather than by a click, so the button is pressed
  // here; on a real click this changes nothing.
  Knop->setChecked(true);
  if (tbb_baandel && tbb_tekenen) tbb_baandel->setEnabled(tbb_tekenen->isChecked());
  // The button works on the open designer also while its tools window or
  // another child has the focus: the designer comes to the front first.
  u_baanontwerp::TBaanOntwerp* ontwerp = ActiefOntwerp();
  // Without an active designer the first one in the list takes the mode; with none open, the
  // button stays down and nothing else happens.
  if (!ontwerp && !Ontwerpen.empty()) {
    ontwerp = Ontwerpen.front();
    if (QWidget* w = ontwerp->OntwerpVenster()) {
      // A window in the MDI area has its QMdiSubWindow as parent and is activated through the
      // area. When the cast gives null the window does not stand in a frame, and it is raised and
      // activated as an ordinary window.
      auto* sub = MdiArea ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
      if (sub) {
        if (sub->isMinimized()) sub->showNormal();
        MdiArea->setActiveSubWindow(sub);
      } else {
        w->raise();
        w->activateWindow();
      }
    }
  }
  if (ontwerp) ontwerp->ZetTekenModus(Knop->data().toInt());
}

// The block editor connects the buttons of "Blokken" itself (its modes,
// delete and properties); the main window has nothing to add.
void Tf_mdi::tbb_blokClick(QAction* /*Knop*/) {}

void Tf_mdi::tbb_baandelClick() {
  // The designer deletes its selection as on its own Delete key.
  if (u_baanontwerp::TBaanOntwerp* ontwerp = ActiefOntwerp()) {
    // sendEvent delivers at once and does not take ownership, so the event may stand on the stack;
    // postEvent would need one on the heap. Without an active designer nothing is deleted, unlike
    // BaanTekenenClick, which looks for another open designer.
    QKeyEvent toets(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(ontwerp->OntwerpVenster(), &toets);
  }
}

void Tf_mdi::tbb_blokdelClick() {}

void Tf_mdi::tbb_propblokClick() {}

void Tf_mdi::ToonToolbarBlokken(bool Zichtbaar) {
  if (!tb_blokken) return;
  // The bar comes up with no tool pressed, although its group is exclusive: tbb_newblok serves
  // here to reach the whole group. Hiding the bar leaves the buttons as they are.
  if (Zichtbaar) LaatAllesLos(tbb_newblok);
  tb_blokken->setVisible(Zichtbaar);
}

void Tf_mdi::ToonToolbarBaan(bool Zichtbaar) {
  if (!tb_baanontwerp) return;
  if (Zichtbaar) {
    // Releasing comes first, pressing second: letting tbb_tekenen go also disables tbb_baandel
    // through toggled, and pressing it enables that button again. As no click is involved,
    // BaanTekenenClick does not run and no mode is passed to the designer from here.
    LaatAllesLos(tbb_tekenen);
    tbb_tekenen->setChecked(true);
    if (tbb_baandel) tbb_baandel->setEnabled(true);
  }
  tb_baanontwerp->setVisible(Zichtbaar);
}

// Releases the whole group of the button, not just the button itself.
void Tf_mdi::ZetKnopOmhoog(QAction* Knop) { LaatAllesLos(Knop); }

void Tf_mdi::ToonToolbarOnderhouden(bool Tonen) {
  if (tb_onderhouden) tb_onderhouden->setVisible(Tonen);
}

// ---- The active child window ----

namespace {

// Qt merges no menus: the active window's own "&Bewerken" (a menu of its own
// named "m_edit") stands in the bar in place of the main window's empty one,
// which comes back when no such window is active. A stand-in goes from the
// bar by itself when its window is freed.
void ZetBewerkMenu(QMenuBar* Balk, QMenu* Eigen, QWidget* Venster) {
  if (!Balk || !Eigen) return;
  // Just the direct children are searched, so a menu of the same name deeper in the window is not
  // taken for its own.
  QMenu* ander = Venster ? Venster->findChild<QMenu*>("m_edit", Qt::FindDirectChildrenOnly) : nullptr;
  for (QAction* a : Balk->actions())
    if (a->menu() && a->menu() != Eigen && a->menu() != ander && a->menu()->objectName() == "m_edit")
      Balk->removeAction(a);
  if (ander && !Balk->actions().contains(ander->menuAction())) Balk->insertAction(Eigen->menuAction(), ander->menuAction());
  Eigen->menuAction()->setVisible(!ander);
}

}  // namespace

// Run this when another child window becomes active, with null when there is none. It settles the
// edit menu, the drive window that is remembered and the table buttons, and records what may be
// printed and exported; ZetExportKnoppen turns those flags into buttons.
void Tf_mdi::ZetActiefWindow(QWidget* Venster) {
  if (m_edit) ZetBewerkMenu(menuBar(), m_edit, Venster);
  auto* rij = dynamic_cast<TRijwindow*>(Venster);
  // Three cases: no window clears the pointer, a drive window with a locomotive takes its place,
  // and another window leaves it alone. Going from a drive window to a table thus keeps the drive
  // window, and so does a drive window without a locomotive.
  if (!Venster || (rij && rij->Lok)) ActiefRijwindow = rij;
  QAction* knoppen[] = {Btn_edit, Btn_oke, btn_noke, btn_kopie, btn_new, btn_delete};
  QWidget* baan = Baanoverzicht ? Baanoverzicht->Venster() : nullptr;
  if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(Venster)) {
    // Same order as knoppen, since the two arrays are walked by one index. A button is enabled
    // exactly when the table's item exists and is enabled, so the rules stay with the table
    // window.
    QAction* items[] = {tabel->me_edit, tabel->me_oke, tabel->me_noke, tabel->me_kopie, tabel->me_new, tabel->me_del};
    for (size_t i = 0; i < std::size(knoppen); ++i)
      if (knoppen[i]) knoppen[i]->setEnabled(items[i] && items[i]->isEnabled());
    PrintToegestaan = false;
    ExportAllesToegestaan = ExportHuidigToegestaan = tabel->HeeftExport();
    ExcelTag = true;
  } else {
    for (QAction* k : knoppen)
      if (k) k->setEnabled(false);
    const QString naam = Venster ? Venster->objectName() : QString();
    const bool isBaan = Venster && Venster == baan;
    // tbb_printClick tests for the same three windows; a new printable window has to be added in
    // both places.
    PrintToegestaan = isBaan || naam == "f_blok" || naam == "f_baan";
    ExportAllesToegestaan = isBaan || (f_over && Venster && Venster == f_over->Venster());
    ExportHuidigToegestaan = false;
    ExcelTag = isBaan;
  }
  // The last drive window active stays the one the button works on.
  if (tbb_ohlok) tbb_ohlok->setEnabled(ActiefRijwindow && ActiefRijwindow->Lok);
  ZetExportKnoppen();
}

void Tf_mdi::ZetExportKnoppen() {
  if (!tbb_print) return;
  // While communication runs, export and print are off for every window. The flags are kept, so a
  // call after communication has stopped brings the right buttons back.
  if (ma_centrale->isChecked()) {
    for (QAction* k : {tbb_print, tbb_excel, tbb_html, tbb_html1}) k->setEnabled(false);
    return;
  }
  tbb_print->setEnabled(PrintToegestaan && PrintTag);
  // Before the first test the program counts as present, so the button can be clicked and the test
  // can take place. After a failed test ExcelGetest is true and ExcelGevonden false, and the
  // button stays grey.
  tbb_excel->setEnabled(ExportAllesToegestaan && ExcelTag && !(ExcelGetest && !ExcelGevonden));
  tbb_html->setEnabled(ExportAllesToegestaan);
  tbb_html1->setEnabled(ExportHuidigToegestaan);
}

// ---- "&Vensters" ----

void Tf_mdi::mw_click(QAction* Item) {
  if (!MdiArea) return;
  QWidget* baan = Baanoverzicht ? Baanoverzicht->Venster() : nullptr;
  // Between two windows the pending messages run: a window may go meanwhile.
  std::vector<QPointer<QMdiSubWindow>> lijst;
  for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) lijst.emplace_back(sub);
  // True means that minimising and restoring leave the window alone: the track overview, hidden
  // windows, drive windows without a locomotive, tables that are not shown, and windows whose
  // object name begins with "f_drac".
  auto blijft = [&](QMdiSubWindow* sub) {
    QWidget* w = sub->widget();
    if (!w || w == baan || !sub->isVisible()) return true;
    if (auto* rij = dynamic_cast<TRijwindow*>(w); rij && !rij->Lok) return true;
    if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(w); tabel && !tabel->Getoond) return true;
    return w->objectName().startsWith("f_drac");
  };
  if (Item == mw_minimized || Item == tbb_minimized || Item == mw_normal || Item == tbb_normal) {
    const bool minimaal = Item == mw_minimized || Item == tbb_minimized;
    // Minimising goes from the newest window to the oldest, restoring from the oldest to the
    // newest.
    if (minimaal) std::reverse(lijst.begin(), lijst.end());
    for (const QPointer<QMdiSubWindow>& sub : lijst) {
      QApplication::processEvents();
      // The pointer is tested after the messages have run, because a window may have been freed by
      // them; its QPointer is then null.
      if (!sub || blijft(sub)) continue;
      if (minimaal)
        sub->showMinimized();
      else
        sub->showNormal();
      QApplication::processEvents();
    }
  } else if (Item == mw_cascade || Item == tbb_cascade) {
    MdiArea->cascadeSubWindows();
  } else if (Item == mw_arrangeicons || Item == tbb_arrangeicons) {
    // The minimised windows in a row along the bottom of the area.
    int x = 0;
    // Each window stands against the right edge of the one before. With two icons 160 wide and 30
    // high in an area 600 high, they land at x 0 and 160, both at y 570.
    for (const QPointer<QMdiSubWindow>& sub : lijst) {
      if (!sub || !sub->isMinimized()) continue;
      sub->move(x, MdiArea->viewport()->height() - sub->height());
      x += sub->width();
    }
    ArrangeerIconen();
  }
}

// The item is flipped here and is the source for the rest: the setting, the button, the ini file
// and the drive windows all take its new state. A failed write is logged, but the choice still
// holds for this run.
void Tf_mdi::mw_lory_Click() {
  mw_lory_klein->setChecked(!mw_lory_klein->isChecked());
  Instellingen().LoryKlein = mw_lory_klein->isChecked();
  if (tbb_lory_klein) tbb_lory_klein->setChecked(Instellingen().LoryKlein);
  if (vw::IniFile && !vw::IniFile->WriteBool("Instellingen", "loryklein", Instellingen().LoryKlein))
    SchrijfLog(64, "Schrijven " + vw::IniFile->FileName() + " mislukt: " + vw::IniFile->Fout());
  // Walks a copy of the list, so a change to Rijwindows during ZetKlein cannot upset the loop.
  // Hidden windows and windows without a locomotive are passed over.
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && w->Lok && w->isVisible()) w->ZetKlein(Instellingen().LoryKlein);
}

// Rebuilds the list of windows in the menu from what is open now. Vensterlijst keeps the order
// between calls, and the menu items are made afresh from it.
void Tf_mdi::m_windowClick() {
  if (!m_vensters) return;
  QMdiSubWindow* actief = MdiArea ? MdiArea->activeSubWindow() : nullptr;
  std::vector<QWidget*> open;
  if (MdiArea)
    for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
      QWidget* w = sub->widget();
      if (!w) continue;
      if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(w)) {
        // For a table its own flag Getoond decides and the visibility of its frame is not
        // consulted; other windows count when their frame is visible.
        if (!tabel->Getoond) continue;
      } else if (!sub->isVisible()) {
        continue;
      }
      open.push_back(sub);
    }
  // The order of first appearance stays; a window that went leaves the list.
  std::erase_if(Vensterlijst, [&](const QPointer<QWidget>& w) {
    return !w || std::find(open.begin(), open.end(), w.data()) == open.end();
  });
  // New windows join at the end. With A, B and C in the list, closing B and opening D gives A, C,
  // D, so C moves from number 3 to 2.
  for (QWidget* w : open)
    if (std::none_of(Vensterlijst.begin(), Vensterlijst.end(), [w](const QPointer<QWidget>& p) { return p == w; }))
      Vensterlijst.emplace_back(w);
  // The old items leave the menu at once but are freed later by the event loop, so an item whose
  // signal is still being handled is not destroyed under it.
  for (QAction* a : vensterItems_) {
    m_vensters->removeAction(a);
    a->deleteLater();
  }
  vensterItems_.clear();
  for (size_t i = 0; i < Vensterlijst.size(); ++i) {
    QWidget* w = Vensterlijst[i];
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    // The list holds the MDI frames; the title is taken from the window inside, and from the frame
    // itself when it is empty.
    const QString titel = sub && sub->widget() ? sub->widget()->windowTitle() : w->windowTitle();
    QAction* item = m_vensters->addAction(QString::number(i + 1) + " " + MenuTekst(titel));
    item->setCheckable(true);
    item->setChecked(w == actief);
    // The item keeps the place in Vensterlijst, not a pointer to the window. KiesVenster looks the
    // window up at the click and finds null if it has gone.
    const int index = static_cast<int>(i);
    connect(item, &QAction::triggered, this, [this, index] { KiesVenster(index); });
    vensterItems_.push_back(item);
  }
}

void Tf_mdi::KiesVenster(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Vensterlijst.size())) return;
  QWidget* w = Vensterlijst[static_cast<size_t>(Index)];
  if (!w) return;  // gone while the menu was open
  if (w->isMinimized()) w->showNormal();
  w->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && MdiArea) MdiArea->setActiveSubWindow(sub);
}

// ---- Modal dialogs of the menus ----

namespace {
// DialoogActief for as long as a dialog shows, also when it raises; the
// end of the outermost dialog runs what waited for it.
class TDialoogVlag {
 public:
  // Remembers the earlier state, so dialogs can be nested. The outer one finds false and the inner
  // one true; when the inner one ends the flag stays true, and the end of the outer one clears it
  // and calls NaDialoog.
  explicit TDialoogVlag(Tf_mdi& Mdi) : mdi_(Mdi), was_(Mdi.DialoogActief) { mdi_.DialoogActief = true; }
  ~TDialoogVlag() {
    // Must come before NaDialoog, which tests this flag: if it were still true, the waiting
    // commands would be put back on the list instead of carried out.
    mdi_.DialoogActief = was_;
    if (!was_) mdi_.NaDialoog();
  }
  // A copy would restore the flag a second time and could run NaDialoog too early.
  TDialoogVlag(const TDialoogVlag&) = delete;
  TDialoogVlag& operator=(const TDialoogVlag&) = delete;

 private:
  Tf_mdi& mdi_;
  bool was_;
};
}  // namespace

int Tf_mdi::ToonModaal(QWidget& Venster) {
  TDialoogVlag vlag(*this);
  // Set beforehand, so a dialog that ends in an exception leaves Rejected and not the result of
  // the dialog before it.
  LaatsteModaalResultaat = QDialog::Rejected;
  LaatsteModaalResultaat = ToonModaalVenster(Venster);
  return LaatsteModaalResultaat;
}

bool Tf_mdi::OpenDialoog(const std::string& Naam, const char* /*Venster*/) {
  auto opener = u_vensterfabriek::ZoekOpener(Naam);
  // An unknown name gives the same false as a dialog that was cancelled; the caller cannot tell
  // them apart.
  if (!opener) return false;
  // An opener that shows nothing, or does not set a result, therefore counts as cancelled.
  LaatsteModaalResultaat = QDialog::Rejected;
  {
    TDialoogVlag vlag(*this);
    opener(*this);
  }
  return LaatsteModaalResultaat == QDialog::Accepted;
}

void Tf_mdi::NaDialoog() {
  // Commands of the network that came while the dialog showed.
  std::vector<uint8_t> opdrachten;
  // The list is emptied into a local one first, because VoerNetwerkOpdrachtUit may append to
  // UitgesteldeOpdrachten while this loop runs.
  opdrachten.swap(UitgesteldeOpdrachten);
  for (uint8_t o : opdrachten) {
    // If one of the commands leaves a dialog open, the ones after it go back on the list in their
    // order and wait for the end of that dialog.
    if (DialoogActief) {
      UitgesteldeOpdrachten.push_back(o);
      continue;
    }
    VoerNetwerkOpdrachtUit(o);
  }
  // A reload or an automatic start that waited comes at the next tick.
  if (tim_melding && !Hoofdtimers().Meldingen.empty()) tim_melding->start();
}

void Tf_mdi::VoerNetwerkOpdrachtUit(uint8_t Opdracht) {
  if (DialoogActief) {
    // A start, a stop or the end of the program under an open dialog would
    // change what the dialog is about to write: it waits for the dialog.
    UitgesteldeOpdrachten.push_back(Opdracht);
    return;
  }
  const bool loopt = ma_centrale && ma_centrale->isChecked();
  QAction* modi[] = {mr_nietrijden, mr_opstelblokken, mr_bestemming, mr_automatisch};
  // Commands 1 to 4 choose a driving mode by their place in modi: 1 gives mr_nietrijden and 4
  // gives mr_automatisch. They count only while communication runs; otherwise they are dropped,
  // not kept.
  if (Opdracht >= 1 && Opdracht <= 4) {
    if (loopt && modi[Opdracht - 1]) {
      SoortRijdenClick(modi[Opdracht - 1]);
      // The start of communication ends in "Niet rijden": while it still
      // runs, the choice is kept for its end.
      if (!vw::BesturingLoopt) NetwerkClient().RijdenNaStart = modi[Opdracht - 1];
    }
  } else if (Opdracht == 5) {
    // Commands 5 and 6 make the same call, so the test of loopt gives each its direction: 5 counts
    // while communication runs, 6 while it does not. A command that arrives twice does not undo
    // itself once the state has changed.
    if (loopt && ma_centrale->isEnabled()) ma_centraleClick(nullptr);
  } else if (Opdracht == 6) {
    if (!loopt && ma_centrale && ma_centrale->isEnabled()) ma_centraleClick(nullptr);
  } else if (Opdracht == 7) {
    if (!loopt) {
      // Refused while communication runs. The window closes from the event loop and not from here,
      // so the code that delivered the command has returned before the window starts to close.
      PcAfsluiten = true;
      QTimer::singleShot(0, this, [this] { close(); });
    }
  }
}

// ---- Export and print of the active window ----

bool Tf_mdi::HeeftSpreadsheetProgramma() {
  // The desktop names an application for the spreadsheet type.
  QProcess vraag;
  vraag.start("xdg-mime", {"query", "default", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"});
  // The window waits at most three seconds for the answer. A query that could not start also ends
  // here and counts as no program; one that still runs is killed and waited for, so that it has
  // ended before its QProcess goes.
  if (!vraag.waitForFinished(3000)) {
    vraag.kill();
    vraag.waitForFinished(1000);
    return false;
  }
  // An exit code of 0 is not enough: without a default application the answer can be empty, so
  // there must be a name in the output too.
  return vraag.exitCode() == 0 && !vraag.readAllStandardOutput().trimmed().isEmpty();
}

bool Tf_mdi::OpenMetBureaublad(const std::string& Bestand) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
}

namespace {
// The export folder as the global settings give it; empty when it names no
// existing folder.
std::string ExportMap() {
  // A folder that is not filled in and one that does not exist give the same empty text.
  // tbb_htmlClick stops on it with a message, whereas tbb_excelClick passes it on to the table.
  const std::string& map = vw::HtmlExport;
  return !map.empty() && platform::BestaatMap(map) ? map : std::string();
}
}  // namespace

void Tf_mdi::tbb_printClick() {
  QWidget* actief = ActiefKind();
  QWidget* baan = Baanoverzicht ? Baanoverzicht->Venster() : nullptr;
  const QString naam = actief ? actief->objectName() : QString();
  if (actief && (actief == baan || naam == "f_blok" || naam == "f_baan")) {
    DrukVensterAf(actief);
    return;
  }
  platform::Bericht("Printen wordt niet ondersteund op dit venster!", platform::BerichtSoort::Fout, platform::mbOK);
}

void Tf_mdi::tbb_excelClick() {
  // The search for a spreadsheet program takes place at the first click and its outcome is kept,
  // as it may hold up the window for some seconds. When it fails, the button goes grey at once,
  // before the message shows.
  if (!ExcelGevonden && !ExcelGetest) {
    ExcelGetest = true;
    ExcelGevonden = HeeftSpreadsheetProgramma();
    if (!ExcelGevonden) {
      ZetExportKnoppen();
      platform::Bericht("Excel is niet gevonden op deze Pc!", platform::BerichtSoort::Fout, platform::mbOK);
      return;
    }
  }
  if (!ExcelGevonden) return;
  QPointer<u_f_childini::Tf_childini> tabel = dynamic_cast<u_f_childini::Tf_childini*>(ActiefKind());
  if (!tabel) {
    // Kind 0 is for Excel and kind 1 for html; it has to be set before the dialog opens, since
    // OpenDialoog passes nothing but the name.
    u_vensterfabriek::ZetExportSoort(0);
    OpenDialoog("prke", "Tf_prke");
    return;
  }
  // A folder that cannot be written is reported; the program goes on.
  try {
    tabel->ExporteerExcel(ExportMap());
  } catch (const std::exception& e) {
    SchrijfLog(64, std::string("Export naar Excel mislukt: ") + e.what());
    ToonMelding(std::string("Het exporteren is mislukt: ") + e.what());
  }
}

// Alles is true for the button with all records and false for the one with the current record. A
// table handles both; the window of f_over and the export dialog serve just the first, so without
// a table a click for one record does nothing.
void Tf_mdi::tbb_htmlClick(bool Alles) {
  const std::string map = ExportMap();
  if (map.empty()) {
    platform::Bericht("In globale instellingen dient nog een export directory opgegeven te worden",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  QWidget* actief = ActiefKind();
  QPointer<u_f_childini::Tf_childini> tabel = dynamic_cast<u_f_childini::Tf_childini*>(actief);
  try {
    // The second argument asks for the current record only, hence the negation of Alles.
    if (tabel)
      tabel->ExporteerHtml(map, !Alles);
    else if (Alles && f_over && actief == f_over->Venster())
      f_over->ExporteerHtml();
    else if (Alles) {
      u_vensterfabriek::ZetExportSoort(1);
      OpenDialoog("prke", "Tf_prke");
    }
  } catch (const std::exception& e) {
    SchrijfLog(64, std::string("Export naar html mislukt: ") + e.what());
    ToonMelding(std::string("Het exporteren is mislukt: ") + e.what());
  }
}

}  // namespace u_f_mdi
