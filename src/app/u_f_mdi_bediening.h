#pragma once
// The main window's controls: its menus and their items, its toolbars and
// their buttons, the status bar and the test panel. The window derives from
// this, so its code names every control as a field of its own; making them
// and what they do stay with the window (u_f_mdi_menus.cpp and neighbours).

#include <array>

class QAction;
class QDockWidget;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QWidget;

namespace u_f_mdi {

struct TMdiBediening {
  // ---- Menu items and buttons that the run reads or sets ----
  QAction* ma_centrale = nullptr;      // "&Centrale eenheid": communication on
  QAction* ma_noodstop = nullptr;      // "&Noodstop": emergency stop on
  QAction* mr_nostop = nullptr;        // "Negeer &stop- en wachttijden"
  QAction* mr_nietrijden = nullptr;    // the driving modes (one checked)
  QAction* mr_opstelblokken = nullptr;
  QAction* mr_bestemming = nullptr;
  QAction* mr_automatisch = nullptr;
  QAction* tbb_centraleAan = nullptr;  // start and stop buttons; checked = down
  QAction* tbb_centraleUit = nullptr;
  QAction* tbb_noodstop = nullptr;     // the emergency-stop button
  QAction* tbb_stopknipper = nullptr;  // stops the blinking of blocks
  QAction* m_netwerk = nullptr;        // the network menu
  QAction* mr_soortrijden = nullptr;   // the driving-mode menu
  QAction* mn_actief = nullptr;        // "&Netwerk": "&Actief"
  QAction* mn_instel = nullptr;        // "&Instellingen"
  QAction* ma_mute = nullptr;          // "Geen gel&uid of video's": checked = muted
  QAction* ma_nosmoke = nullptr;       // "Geen rokende schoorstenen"
  QAction* ma_noklok = nullptr;        // "Verberg klok"
  QAction* ma_einde = nullptr;         // "&Einde"
  QAction* tbb_mute = nullptr;         // the toolbar buttons of the three switches
  QAction* tbb_nosmoke = nullptr;
  QAction* tbb_noklok = nullptr;
  // The buttons "Save de wijzigingen" of the block and layout toolbars.
  QAction* tbb_savebl = nullptr;
  QAction* tbb_saveba = nullptr;

  // ---- The menu bar ----
  // Every item is a field; the rules and handlers use the fields, never the
  // captions.
  QMenu* m_algemeen = nullptr;        // "&Algemeen"
  QMenu* m_rijden = nullptr;          // "&Rijden"
  QMenu* m_vensters = nullptr;        // "&Vensters"
  QMenu* m_netwerkMenu = nullptr;     // "&Netwerk"
  QMenu* m_edit = nullptr;            // "&Bewerken": empty; a table window's own stands in for it
  QMenu* m_onderhouden = nullptr;     // "&Onderhouden"
  QMenu* m_help = nullptr;            // "&Help"
  QMenu* ma_toolbar = nullptr;        // "Toolbars"
  QMenu* mr_spook = nullptr;          // "Spooktreinen"
  QMenu* mr_stoplocindi = nullptr;    // "Stop loc 'indicatie'"
  QMenu* mr_snelheid = nullptr;       // "Correctie snelheid"
  QMenu* mo_banen = nullptr;          // "&Baan definities"
  QMenu* mo_subsein = nullptr;        // "S&einen"
  // The main window's own "Positie venster" popup. A top-level window has no
  // system menu this program can add to, so it stands at the top of the
  // "Vensters" menu; its items carry the commands 100, 101 and 105.
  QMenu* mnu_positie = nullptr;
  // "&Algemeen"
  QAction *ma_kiesdb = nullptr, *ma_newdb = nullptr, *ma_deldb = nullptr, *ma_bare = nullptr, *ma_inex = nullptr,
          *ma_insg = nullptr, *ma_instel = nullptr, *ma_insr = nullptr, *ma_init = nullptr,
          *ma_toolbaralg = nullptr, *ma_toolbaroh = nullptr, *ma_toolbarwindow = nullptr, *ma_test = nullptr,
          *ma_log = nullptr, *ma_lenz = nullptr, *ma_ecos = nullptr, *ma_info = nullptr, *ma_stat = nullptr,
          *ma_extr = nullptr, *ma_dsta = nullptr, *ma_ecsy = nullptr, *ma_mccdb = nullptr, *ma_edits = nullptr,
          *ma_selectrix = nullptr, *ma_massoth = nullptr, *ma_opnieuw = nullptr, *ma_locstand = nullptr,
          *ma_eindexit = nullptr, *ma_eindeScheiding = nullptr;
  // "&Help"
  QAction *mh_help = nullptr, *mh_actief = nullptr, *mh_about = nullptr;
  // "&Rijden" (besides the items the run sets)
  QAction *mr_spookniet = nullptr, *mr_spookbeperkt = nullptr, *mr_spookactief = nullptr, *mr_startloc = nullptr,
          *mr_stoploc = nullptr, *mr_snelheid0 = nullptr, *mr_snelheidm = nullptr, *mr_snelheidp = nullptr,
          *mr_wtijd = nullptr, *mr_deftab = nullptr, *mr_volgen = nullptr, *mr_niethidden = nullptr,
          *mr_dagreset = nullptr, *mr_volg = nullptr, *mr_taov = nullptr, *mr_loac = nullptr, *mr_telu = nullptr;
  // "&Onderhouden" and its submenus
  QAction *mo_type = nullptr, *mo_lofu = nullptr, *mo_loko = nullptr, *mo_stuu = nullptr, *mo_drgl = nullptr,
          *mo_dvhe = nullptr, *mo_hatr = nullptr, *mo_bttt = nullptr, *mo_hand = nullptr, *mo_bztm = nullptr,
          *mo_hs88 = nullptr, *mo_bzom = nullptr, *mo_btyp = nullptr, *mo_blok = nullptr, *mo_bdyn = nullptr,
          *mo_blar = nullptr, *mo_spst = nullptr, *mo_sebe = nullptr, *mo_sein = nullptr, *mo_seinaan = nullptr,
          *mo_seinaanScheiding = nullptr, *mo_baan = nullptr, *mo_aclo = nullptr, *mo_telf = nullptr,
          *mo_lseq = nullptr, *mo_acti = nullptr, *mo_kpnt = nullptr, *mo_opst = nullptr, *mo_cont = nullptr,
          *mo_spkm = nullptr, *mo_spkb = nullptr, *mo_tabl = nullptr, *mo_strt = nullptr, *mo_lmet = nullptr,
          *mo_blav = nullptr, *mo_wlbk = nullptr, *mo_wlbkScheiding = nullptr, *mo_banenScheiding = nullptr;
  // "&Vensters": the fixed items
  QAction *mw_cascade = nullptr, *mw_normal = nullptr, *mw_minimized = nullptr, *mw_arrangeicons = nullptr,
          *mw_lory_klein = nullptr;

  // ---- The toolbars ----
  QToolBar* tb_algemeen = nullptr;
  QToolBar* tb_onderhouden = nullptr;
  QToolBar* tb_blokken = nullptr;
  QToolBar* tb_baanontwerp = nullptr;
  QToolBar* tb_vensters = nullptr;
  // Toolbar "Algemeen" (besides the buttons the run sets)
  QAction *tbb_nietrijden = nullptr, *tbb_opstelblokken = nullptr, *tbb_bestemming = nullptr,
          *tbb_automatisch = nullptr, *tbb_spookniet = nullptr, *tbb_spookbeperkt = nullptr,
          *tbb_spookactief = nullptr, *tbb_ohlok = nullptr, *tbb_nostop = nullptr, *tbb_test = nullptr,
          *tbb_html = nullptr, *tbb_html1 = nullptr, *tbb_excel = nullptr, *tbb_print = nullptr;
  // Toolbar "Onderhouden"
  QAction *Btn_edit = nullptr, *Btn_oke = nullptr, *btn_noke = nullptr, *btn_kopie = nullptr, *btn_new = nullptr,
          *btn_delete = nullptr;
  // Toolbar "Baanontwerp": the drawing modes 1..14 in order, then the delete button
  std::array<QAction*, 14> BaanTekenKnoppen{};
  QAction *tbb_tekenen = nullptr, *tbb_baandel = nullptr;
  // Toolbar "Blokken"
  QAction *tbb_newblok = nullptr, *tbb_blokdel = nullptr, *tbb_verbindblok = nullptr, *tbb_moveblok = nullptr,
          *tbb_moveallblok = nullptr, *tbb_blok_one = nullptr, *tbb_propblok = nullptr;
  // Toolbar "Vensters verplaatsen"
  QAction *tbb_cascade = nullptr, *tbb_normal = nullptr, *tbb_minimized = nullptr, *tbb_arrangeicons = nullptr,
          *tbb_lory_klein = nullptr;

  // ---- The status bar and the test panel ----
  QStatusBar* StatusBar1 = nullptr;
  QWidget* NetwerkPaneel = nullptr;       // panel 5, painted by StatusBar1DrawPanel
  // The test panel at the left edge, shown only in test mode; its dock's
  // edge is the splitter.
  QDockWidget* spl_test = nullptr;
  QWidget* pan_test = nullptr;
  QListWidget* lst_testlog = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* but_clean = nullptr;       // "Schoon"
  QPushButton* but_divers = nullptr;      // "Divers"
  QLineEdit* Edit1 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
};

}  // namespace u_f_mdi
