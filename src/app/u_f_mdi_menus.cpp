// The main window's menu bar: every item is made with the window, the bar
// and the toolbars are assembled at its creation, and each menu applies its
// enabling and visibility rules when it opens.
#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "U_basis.h"
#include "u_f_mdi_onderdelen.h"
#include "ansi.h"
#include "mappen.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_wdq.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_tableau.h"

namespace u_f_mdi {

namespace {

namespace vm = u_varia;

// Makes one action and stores it through the reference, so the window's own member points to it
// afterwards. Ouder becomes the Qt parent and deletes it; a second call for the same member would
// overwrite the pointer while the first action lives on under the window. An empty Toets leaves
// the item without a shortcut.
QAction* MaakItem(QObject* Ouder, QAction*& Item, const char* Tekst, bool Aanvinkbaar = false,
                  const QKeySequence& Toets = {}) {
  Item = new QAction(platform::NaarQString(Tekst), Ouder);
  Item->setCheckable(Aanvinkbaar);
  if (!Toets.isEmpty()) Item->setShortcut(Toets);
  return Item;
}

// Works for any pointer-like list with a Count(). A list that is not there counts as 0 records, so
// the rules below need no null check of their own.
template <class L>
int AantalIn(const L& Lijst) {
  return Lijst ? Lijst->Count() : 0;
}

// True when Waarde is in the list; an empty list gives false. The menu rules use it for sets of
// system numbers, for example IsEen(10, {6, 10, 12}) is true and IsEen(5, {6, 10, 12}) is false.
bool IsEen(int Waarde, std::initializer_list<int> Lijst) {
  for (int w : Lijst)
    if (w == Waarde) return true;
  return false;
}

}  // namespace

// ---- The items, made with the window ----

void Tf_mdi::MaakMenusAlgemeen() {
  // Item is a reference to the window's member pointer, not a copy of it. A plain QAction* here
  // would leave the members unset after the loop.
  struct TItem {
    QAction*& Item;
    const char* Tekst;
    QKeySequence Toets;
  };
  // In a caption a single & marks the access key, while && shows one ampersand. The items in this
  // table are made not checkable; the ones with a check mark follow separately below.
  const TItem items[] = {
      {ma_kiesdb, "Selecteer database", {}},
      {ma_newdb, "Nieuwe database", {}},
      {ma_deldb, "Verwijder database", {}},
      {ma_bare, "Back-up / Restore", {}},
      {ma_inex, "Locomotieven exporteren / importeren", {}},
      {ma_insg, "&Globale instellingen", {}},
      {ma_instel, "&Instellingen per database", {}},
      {ma_insr, "Instellingen WDQ database", {}},
      {ma_init, "Initialisaties", {}},
      {ma_test, "&Testprogramma", {}},
      {ma_log, "&Communicatie logging", {}},
      {ma_lenz, "Communicatie Lenz (specifiek)", {}},
      {ma_ecos, "Communicatie digitaal (specifiek)", {}},
      {ma_info, "&Systeem informatie", {}},
      {ma_stat, "Statistieken", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
      {ma_dsta, "&Dagstatistiek locomotieven && treintypes", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
      {ma_extr, "E&xtra functies", {}},
      {ma_ecsy, "Synchronisatie digitaal systeem", {}},
      {ma_mccdb, "Opstarten WDQ database", {}},
      {ma_edits, "Programmering EDiTS-Pro handregelaars", {}},
      {ma_selectrix, "Programmering SelecTrix", {}},
      {ma_massoth, "Programmering Massoth onderdelen", {}},
      {ma_opnieuw, "&Baanoverzicht opbouwen", {}},
      {ma_locstand, "Lees oude stand locomotieven", {}},
      {ma_eindexit, "Einde en &Pc afsluiten", {}},
      {ma_einde, "&Einde", {}},
      {mh_help, "&Help", {}},
      {mh_actief, "Help actief window", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
      {mh_about, "&Info...", {}},
  };
  // The items must exist before the connections further down, because those take the pointer
  // values as they are at that moment.
  for (const TItem& i : items) MaakItem(this, i.Item, i.Tekst, false, i.Toets);
  MaakItem(this, ma_mute, "Geen gel&uid of video's", true);
  MaakItem(this, ma_nosmoke, "Geen rokende schoorstenen", true);
  MaakItem(this, ma_noklok, "Verberg klok", true);
  MaakItem(this, ma_toolbaralg, "Algemeen", true);
  MaakItem(this, ma_toolbaroh, "Onderhouden", true);
  MaakItem(this, ma_toolbarwindow, "Vensters", true);
  // Kept as a member instead of an anonymous addSeparator(), because m_algemeenClick hides this
  // line together with ma_eindexit.
  ma_eindeScheiding = new QAction(this);
  ma_eindeScheiding->setSeparator(true);

  // The window is the context object, so a connection ends when the window is destroyed. The
  // handlers take no argument; Qt then drops the checked state that triggered carries.
  auto bij = [this](QAction* Item, auto Handler) { connect(Item, &QAction::triggered, this, Handler); };
  bij(ma_kiesdb, [this] { ma_kiesdbClick(); });
  bij(ma_newdb, [this] { ma_newdbClick(); });
  bij(ma_deldb, [this] { ma_deldbClick(); });
  bij(ma_bare, [this] { ma_bareClick(); });
  bij(ma_inex, [this] { ma_inexClick(); });
  bij(ma_insg, [this] { ma_insgClick(); });
  bij(ma_instel, [this] { ma_instelClick(); });
  bij(ma_insr, [this] { ma_insrClick(); });
  bij(ma_init, [this] { ma_initClick(); });
  bij(ma_test, [this] { ma_testClick(); });
  // These items share one handler and pass themselves along, so m_StartWindow can tell by the
  // action which one was chosen. The pointer is captured by value, since the loop variable is gone
  // by the time of the click.
  for (QAction* a : {ma_log, ma_lenz, ma_ecos, ma_info, ma_stat, ma_extr})
    bij(a, [this, a] { m_StartWindow(a); });
  bij(ma_dsta, [this] { ma_dstaClick(); });
  bij(ma_ecsy, [this] { ma_ecsyClick(); });
  bij(ma_mccdb, [this] { ma_mccdbClick(); });
  bij(ma_edits, [this] { ma_editsClick(); });
  bij(ma_selectrix, [this] { ma_selectrixClick(); });
  bij(ma_massoth, [this] { ma_massothClick(); });
  bij(ma_opnieuw, [this] { ma_opnieuwClick(ma_opnieuw); });
  bij(ma_locstand, [this] { ma_locstandClick(); });
  bij(ma_eindexit, [this] { ma_eindexitClick(); });
  bij(ma_einde, [this] { ma_eindeClick(); });
  bij(mh_help, [this] { mh_helpClick(); });
  bij(mh_actief, [this] { mh_actiefClick(); });
  bij(mh_about, [this] { mh_aboutClick(); });
  // The three switches: the item's own toggle is the click.
  bij(ma_mute, [this] { ma_muteClick(); });
  bij(ma_nosmoke, [this] { ma_nosmokeClick(); });
  bij(ma_noklok, [this] { ma_noklokClick(); });
  // By the time ma_toolbarsClick runs, Qt has already flipped the item's check mark, and that
  // method reads it as the wanted state.
  for (QAction* a : {ma_toolbaralg, ma_toolbaroh, ma_toolbarwindow}) bij(a, [this, a] { ma_toolbarsClick(a); });
}

// The station, emergency stop and driving mode items are used here without being made, so they
// must exist before this call. The remaining items of the driving menu are made here.
void Tf_mdi::MaakMenusRijden() {
  ma_centrale->setShortcut(QKeySequence(Qt::Key_F5));
  ma_noodstop->setShortcut(QKeySequence(Qt::Key_F9));
  mr_soortrijden->setText(platform::NaarQString("&Rijden volgens"));
  // Starts disabled. ZetMenusAan can disable it again but does not enable it.
  mr_soortrijden->setEnabled(false);
  mr_nietrijden->setShortcut(QKeySequence(Qt::Key_F6));
  mr_opstelblokken->setShortcut(QKeySequence(Qt::Key_F7));
  mr_bestemming->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
  mr_automatisch->setShortcut(QKeySequence(Qt::Key_F8));
  // In an exclusive group, checking one detection level unchecks the other two, so exactly one is
  // in force once the first has been checked.
  auto* spookGroep = new QActionGroup(this);
  spookGroep->setExclusive(true);
  // The pairs hold the address of each member pointer, because MaakItem has to write the new
  // action into the member itself.
  for (auto [item, tekst] : {std::pair{&mr_spookniet, "Detectie uitgeschakeld"},
                             std::pair{&mr_spookbeperkt, "Detectie: beperkt"},
                             std::pair{&mr_spookactief, "Detectie: volledig"}}) {
    MaakItem(this, *item, tekst, true);
    spookGroep->addAction(*item);
    // A plain copy of the pointer for the lambda to capture, instead of the structured binding.
    QAction* a = *item;
    connect(a, &QAction::triggered, this, [this, a] { MenuSpookClick(a); });
  }
  // setChecked does not emit triggered, so setting this starting state does not run
  // MenuSpookClick.
  mr_spookniet->setChecked(true);
  MaakItem(this, mr_startloc, "St&arten", false, QKeySequence(Qt::Key_F11));
  MaakItem(this, mr_stoploc, "St&oppen", false, QKeySequence(Qt::Key_F12));
  connect(mr_startloc, &QAction::triggered, this, [this] { mr_locStartStopClick(false); });
  connect(mr_stoploc, &QAction::triggered, this, [this] { mr_stoplocClick(); });
  MaakItem(this, mr_snelheid0, "Geen", false, QKeySequence(Qt::CTRL | Qt::Key_F11));
  MaakItem(this, mr_snelheidm, "Snelheid -1", false, QKeySequence(Qt::CTRL | Qt::Key_F10));
  MaakItem(this, mr_snelheidp, "Snelheid +1", false, QKeySequence(Qt::CTRL | Qt::Key_F12));
  // The three items differ only in the argument: 0 for no correction, -1 and 1 for one step down
  // or up.
  connect(mr_snelheid0, &QAction::triggered, this, [this] { mr_snelheidClick(0); });
  connect(mr_snelheidm, &QAction::triggered, this, [this] { mr_snelheidClick(-1); });
  connect(mr_snelheidp, &QAction::triggered, this, [this] { mr_snelheidClick(1); });
  MaakItem(this, mr_wtijd, "Opnieuw wachttijd", false, QKeySequence(Qt::CTRL | Qt::Key_O));
  MaakItem(this, mr_deftab, "Default tabblad baanoverzicht", false, QKeySequence(Qt::CTRL | Qt::Key_D));
  // Checkable, so Qt flips the mark before mr_volgenClick runs; the same holds for mr_niethidden
  // and its handler.
  MaakItem(this, mr_volgen, "Trein volgen", true, QKeySequence(Qt::CTRL | Qt::Key_T));
  MaakItem(this, mr_niethidden, "Tijdelijk niets verbergen", true, QKeySequence(Qt::CTRL | Qt::Key_V));
  MaakItem(this, mr_dagreset, "Reset alle dagtellers", false, QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(mr_wtijd, &QAction::triggered, this, [this] { mr_wtijdClick(); });
  connect(mr_deftab, &QAction::triggered, this, [this] { mr_deftabClick(); });
  connect(mr_volgen, &QAction::triggered, this, [this] { mr_volgenClick(); });
  connect(mr_niethidden, &QAction::triggered, this, [this] { mr_niethiddenClick(); });
  connect(mr_dagreset, &QAction::triggered, this, [this] { mr_dagresetClick(); });
  MaakItem(this, mr_volg, "&Voorrangsregeling", false, QKeySequence(Qt::SHIFT | Qt::Key_F10));
  MaakItem(this, mr_taov, "&Aan/uitzetten extern tableau");
  MaakItem(this, mr_loac, "&Uitkomst logische acties");
  MaakItem(this, mr_telu, "Uitkomst telfuncties");
  for (QAction* a : {mr_volg, mr_taov, mr_loac, mr_telu})
    connect(a, &QAction::triggered, this, [this, a] { m_StartWindow(a); });
}

// Makes the items for the tables and track definitions. Their check marks are an indication set by
// m_onderhoudenClick, not a switch for the user, and the connections below are built around that.
void Tf_mdi::MaakMenusOnderhouden() {
  struct TItem {
    QAction*& Item;
    const char* Tekst;
    QKeySequence Toets;
  };
  const TItem items[] = {
      {mo_type, "&Treintypes", {}},
      {mo_lofu, "Soorten functies locomotief", {}},
      {mo_loko, "&Locomotieven", {}},
      {mo_stuu, "&Stuurstands", {}},
      {mo_drgl, "V&ariabele treinroute", {}},
      {mo_dvhe, "Vast&e treinroute", {}},
      {mo_hatr, "Handmatige treinroute", {}},
      {mo_bttt, "&Gegevens treintype / bloktype", {}},
      {mo_hand, "&Handregelaars", {}},
      {mo_bztm, "&Digitale onderdelen", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
      {mo_hs88, "Hernummer S&88", {}},
      {mo_bzom, "Status be&zetmeldpunten", {}},
      {mo_btyp, "Blok&types", QKeySequence(Qt::SHIFT | Qt::Key_F6)},
      {mo_blok, "&Blokken", QKeySequence(Qt::SHIFT | Qt::Key_F7)},
      {mo_bdyn, "Blokken: dynamische lengte", {}},
      {mo_blar, "Blokken: volgorde keuze", {}},
      {mo_spst, "Blokken: sporen station", {}},
      {mo_sebe, "&Seinstanden", {}},
      {mo_sein, "Sei&nen", {}},
      {mo_seinaan, "Generatie seinstelsel", {}},
      {mo_baan, "Baan&ontwerp", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
      {mo_aclo, "&Logische acties", {}},
      {mo_telf, "Tel functies", {}},
      {mo_lseq, "Sequensen", {}},
      {mo_acti, "&Speciale acties", {}},
      {mo_kpnt, "Kruispunten", {}},
      {mo_opst, "Blok&groepen", {}},
      {mo_cont, "Blok&controles", {}},
      {mo_spkm, "Spook&meldingen", {}},
      {mo_spkb, "Spookmeldingen beschrijvingen", {}},
      {mo_tabl, "E&xtern tableau", {}},
      {mo_strt, "Extern starten locomotief", {}},
      {mo_lmet, "Lengtemetingen", {}},
      {mo_blav, "&Aanvulling blokgegevens", {}},
      {mo_wlbk, "Logboek", {}},
  };
  for (const TItem& i : items) {
    QAction* a = MaakItem(this, i.Item, i.Tekst, false, i.Toets);
    // In test mode an item is checked when its table holds records.
    a->setCheckable(true);
    // Unchecked until m_onderhoudenClick has counted the records for the first time.
    a->setChecked(false);
  }
  // Separators kept as members because each disappears with what it sets apart: mo_seinaan in
  // mo_subseinClick, mo_wlbk in mo_banenClick and the mo_banen submenu in m_onderhoudenClick.
  for (QAction** s : {&mo_seinaanScheiding, &mo_wlbkScheiding, &mo_banenScheiding}) {
    *s = new QAction(this);
    (*s)->setSeparator(true);
  }
  // A check mark is no toggle: the click leaves it as the rule set it.
  auto bij = [this](QAction* Item, auto Handler) {
    // Qt flips a checkable item before it emits triggered, and aan is the new state. A checked
    // item that is clicked arrives with aan false, so setChecked(true) puts the mark back. This
    // happens before the handler, which therefore sees the mark as the rule left it, and
    // setChecked emits no new triggered.
    connect(Item, &QAction::triggered, this, [Item, Handler](bool aan) {
      Item->setChecked(!aan);
      Handler();
    });
  };
  bij(mo_loko, [this] { mo_lokoClick(true); });
  bij(mo_type, [this] { mo_typeClick(true); });
  bij(mo_lofu, [this] { mo_lofuClick(true); });
  bij(mo_stuu, [this] { mo_stuuClick(true); });
  bij(mo_acti, [this] { mo_actiClick(); });
  bij(mo_bztm, [this] { mo_bztmClick(); });
  bij(mo_blok, [this] { mo_blokClick(); });
  bij(mo_baan, [this] { mo_baanClick(); });
  bij(mo_hs88, [this] { mo_hs88Click(); });
  // OnderhoudClick receives the action itself to tell these items apart; the items connected above
  // each have a method of their own. A new item in the table needs a place in one of the two
  // groups, or its click does nothing.
  for (QAction* a : {mo_drgl, mo_dvhe, mo_hatr, mo_bttt, mo_hand, mo_bzom, mo_btyp, mo_bdyn, mo_blar, mo_spst, mo_sebe,
                     mo_sein, mo_seinaan, mo_aclo, mo_telf, mo_lseq, mo_kpnt, mo_opst, mo_cont, mo_spkm, mo_spkb,
                     mo_tabl, mo_strt, mo_lmet, mo_blav, mo_wlbk})
    bij(a, [this, a] { OnderhoudClick(a); });
}

// The four arranging items share mw_click, which gets the chosen action.
void Tf_mdi::MaakMenusVensters() {
  MaakItem(this, mw_cascade, "Schik vensters op titels");
  MaakItem(this, mw_normal, "Normale grootte");
  MaakItem(this, mw_minimized, "Minimaliseer");
  MaakItem(this, mw_arrangeicons, "Schik icons");
  MaakItem(this, mw_lory_klein, "Klein rijwindow", true);
  for (QAction* a : {mw_cascade, mw_normal, mw_minimized, mw_arrangeicons})
    connect(a, &QAction::triggered, this, [this, a] { mw_click(a); });
  // The click's own flip is undone first, so mw_lory_Click starts with the mark as it was before
  // the click.
  connect(mw_lory_klein, &QAction::triggered, this, [this](bool aan) {
    mw_lory_klein->setChecked(!aan);
    mw_lory_Click();
  });
}

// ---- The bar ----

void Tf_mdi::MaakHoofdmenu() {
  // The bar is built once; a later call returns here, as a second pass would add each menu again.
  // The MaakMenus methods must have run before the first call, because the menus take over the
  // action pointers as they are now.
  if (m_algemeen) return;
  auto menu = [this](const char* tekst) {
    QMenu* m = menuBar()->addMenu(platform::NaarQString(tekst));
    return m;
  };
  auto sub = [](QMenu* Ouder, const char* tekst) { return Ouder->addMenu(platform::NaarQString(tekst)); };

  m_algemeen = menu("&Algemeen");
  for (QAction* a : {ma_kiesdb, ma_newdb, ma_deldb, ma_bare, ma_inex}) m_algemeen->addAction(a);
  m_algemeen->addSeparator();
  for (QAction* a : {ma_insg, ma_instel, ma_insr, ma_init}) m_algemeen->addAction(a);
  ma_toolbar = sub(m_algemeen, "Toolbars");
  for (QAction* a : {ma_toolbaralg, ma_toolbaroh, ma_toolbarwindow}) ma_toolbar->addAction(a);
  // aboutToShow fires before the menu is drawn, so the marks are brought up to date at each
  // opening. The other menus with rules are hooked up in the same way.
  connect(ma_toolbar, &QMenu::aboutToShow, this, [this] { ma_toolbarClick(); });
  m_algemeen->addSeparator();
  for (QAction* a : {ma_test, ma_log, ma_lenz, ma_ecos, ma_info, ma_stat, ma_dsta, ma_extr, ma_ecsy})
    m_algemeen->addAction(a);
  m_algemeen->addSeparator();
  for (QAction* a : {ma_mute, ma_nosmoke, ma_noklok}) m_algemeen->addAction(a);
  m_algemeen->addSeparator();
  for (QAction* a : {ma_mccdb, ma_edits, ma_selectrix, ma_massoth, ma_opnieuw, ma_locstand}) m_algemeen->addAction(a);
  // This separator can be hidden with ma_eindexit; the one added after it stays in front of
  // ma_einde.
  m_algemeen->addAction(ma_eindeScheiding);
  m_algemeen->addAction(ma_eindexit);
  m_algemeen->addSeparator();
  m_algemeen->addAction(ma_einde);
  connect(m_algemeen, &QMenu::aboutToShow, this, [this] { m_algemeenClick(); });

  // Empty and disabled: the active table window's own edit menu stands in
  // its place.
  m_edit = menu("&Bewerken");
  m_edit->menuAction()->setEnabled(false);
  // Disabled as a widget too: a menu enabled again with its window (after
  // loading) would enable its item with it.
  m_edit->setEnabled(false);

  m_rijden = menu("&Rijden");
  for (QAction* a : {ma_centrale, ma_noodstop, mr_nostop}) m_rijden->addAction(a);
  m_rijden->addSeparator();
  // Made with the window as parent because setMenu does not hand ownership of the menu to the
  // action.
  QMenu* volgens = new QMenu(this);
  for (QAction* a : {mr_nietrijden, mr_opstelblokken, mr_bestemming, mr_automatisch}) volgens->addAction(a);
  mr_soortrijden->setMenu(volgens);
  // The submenu keeps the item's state, so that the window enabled again
  // after loading does not enable "&Rijden volgens" with it.
  volgens->setEnabled(mr_soortrijden->isEnabled());
  // QAction::changed also fires for other properties, such as the text or the check mark; the copy
  // then just repeats the same state.
  connect(mr_soortrijden, &QAction::changed, volgens, [this, volgens] { volgens->setEnabled(mr_soortrijden->isEnabled()); });
  m_rijden->addAction(mr_soortrijden);
  mr_spook = sub(m_rijden, "Spooktreinen");
  for (QAction* a : {mr_spookniet, mr_spookbeperkt, mr_spookactief}) mr_spook->addAction(a);
  mr_stoplocindi = sub(m_rijden, "Stop loc 'indicatie'");
  for (QAction* a : {mr_startloc, mr_stoploc}) mr_stoplocindi->addAction(a);
  mr_snelheid = sub(m_rijden, "Correctie snelheid");
  for (QAction* a : {mr_snelheid0, mr_snelheidm, mr_snelheidp}) mr_snelheid->addAction(a);
  m_rijden->addSeparator();
  for (QAction* a : {mr_wtijd, mr_deftab, mr_volgen, mr_niethidden, mr_dagreset}) m_rijden->addAction(a);
  m_rijden->addSeparator();
  for (QAction* a : {mr_volg, mr_taov, mr_loac, mr_telu}) m_rijden->addAction(a);
  connect(m_rijden, &QMenu::aboutToShow, this, [this] { m_rijdenClick(); });

  m_onderhouden = menu("&Onderhouden");
  for (QAction* a : {mo_type, mo_lofu, mo_loko, mo_stuu}) m_onderhouden->addAction(a);
  m_onderhouden->addSeparator();
  for (QAction* a : {mo_drgl, mo_dvhe, mo_hatr, mo_bttt, mo_hand}) m_onderhouden->addAction(a);
  m_onderhouden->addAction(mo_banenScheiding);
  mo_banen = sub(m_onderhouden, "&Baan definities");
  for (QAction* a : {mo_bztm, mo_hs88, mo_bzom}) mo_banen->addAction(a);
  mo_banen->addSeparator();
  for (QAction* a : {mo_btyp, mo_blok, mo_bdyn, mo_blar, mo_spst}) mo_banen->addAction(a);
  mo_banen->addSeparator();
  mo_subsein = sub(mo_banen, "S&einen");
  for (QAction* a : {mo_sebe, mo_sein}) mo_subsein->addAction(a);
  // The separator and mo_seinaan are added as a pair, and mo_subseinClick shows or hides them as a
  // pair.
  mo_subsein->addAction(mo_seinaanScheiding);
  mo_subsein->addAction(mo_seinaan);
  connect(mo_subsein, &QMenu::aboutToShow, this, [this] { mo_subseinClick(); });
  for (QAction* a : {mo_baan, mo_aclo, mo_telf, mo_lseq, mo_acti, mo_kpnt}) mo_banen->addAction(a);
  mo_banen->addSeparator();
  for (QAction* a : {mo_opst, mo_cont, mo_spkm, mo_spkb, mo_tabl, mo_strt, mo_lmet, mo_blav}) mo_banen->addAction(a);
  mo_banen->addAction(mo_wlbkScheiding);
  mo_banen->addAction(mo_wlbk);
  connect(mo_banen, &QMenu::aboutToShow, this, [this] { mo_banenClick(); });
  connect(m_onderhouden, &QMenu::aboutToShow, this, [this] { m_onderhoudenClick(); });

  m_netwerkMenu = menu("&Netwerk");
  // Network mode is read here once, when the bar is built. ZetMenusAan later changes whether this
  // menu is enabled, not whether it is visible.
  m_netwerkMenu->menuAction()->setVisible(vm::NetwerkModus);
  MaakNetwerkMenu();
  connect(m_netwerkMenu, &QMenu::aboutToShow, this, [this] { m_netwerkClick(); });

  m_vensters = menu("&Vensters");
  for (QAction* a : {mw_cascade, mw_normal, mw_minimized, mw_arrangeicons}) m_vensters->addAction(a);
  m_vensters->addSeparator();
  m_vensters->addAction(mw_lory_klein);
  m_vensters->addSeparator();
  // The main window's own "Positie venster" popup (a top-level window has
  // no system menu this program can add to).
  mnu_positie = m_vensters->addMenu(platform::NaarQString("Positie venster"));
  // The numbers are the commands that VerwerkSysteemCommando handles. Each is also stored as the
  // item's data, so that an item can be found by its command.
  for (auto [commando, tekst] : {std::pair{100, "Opslaan bij afsluiten"}, std::pair{101, "Bewaar huidige positie"},
                                 std::pair{105, "Bewaar huidige positie alle vensters"}}) {
    QAction* item = mnu_positie->addAction(platform::NaarQString(tekst));
    item->setData(commando);
    // Command 100 is an on/off choice and gets a check mark; the other two act once per click.
    item->setCheckable(commando == 100);
    connect(item, &QAction::triggered, this, [this, commando = commando] { VerwerkSysteemCommando(commando); });
  }
  m_vensters->addSeparator();
  // Counts the fixed entries, separators and submenu included: 4 arranging items, a separator,
  // mw_lory_klein, a separator, the position submenu and a separator make 9. Entries appended
  // later start at that index, so a new fixed item has to be added above this line.
  VasteVensterItems = static_cast<int>(m_vensters->actions().size());
  connect(m_vensters, &QMenu::aboutToShow, this, [this] { m_windowClick(); });

  m_help = menu("&Help");
  for (QAction* a : {mh_help, mh_actief, mh_about}) m_help->addAction(a);

  MaakWerkbalken();
}

// ---- Rules applied when a menu opens ----

void Tf_mdi::m_algemeenClick() {
  // The rules run in order and later steps may take away what earlier ones allowed, so the order
  // of the steps matters. Enabling and visibility are set separately: a hidden item may still have
  // its enabling rule applied.
  const bool aan = ma_centrale->isChecked();
  // Any non-zero tag counts as busy. With the station on and the tag at 0, bruikbaar can still be
  // true while gevraagd is true as well: the tools stay available, but changing the database does
  // not.
  const bool bezig = CentraleTag() != 0;
  const bool bruikbaar = !bezig && vm::DatabaseGeldig;
  const int ds = vm::DigitaalSysteem;
  const bool gevraagd = aan || bezig;
  // 1. The end with switching off.
  ma_eindexit->setVisible(vm::ZetPcUit);
  ma_eindeScheiding->setVisible(vm::ZetPcUit);
  // Waits until the station is off and no longer busy.
  ma_eindexit->setEnabled(!gevraagd);
  // 2. The usual tools.
  for (QAction* a : {ma_info, ma_lenz, ma_ecos, ma_test, ma_stat, ma_dsta, ma_edits, ma_extr, ma_init, ma_log, ma_mute,
                     ma_nosmoke})
    a->setEnabled(bruikbaar);
  if (ma_toolbar) ma_toolbar->menuAction()->setEnabled(bruikbaar);
  // Both statistics items depend on the setting for being shown; their enabling was handled in the
  // loop above.
  ma_stat->setVisible(vm::Statistiek);
  ma_dsta->setVisible(vm::Statistiek);
  // 3, 4.
  ma_opnieuw->setEnabled(BaanoverzichtOud && !aan);
  // The two programming items need opposite station states: this one requires it off, the next one
  // requires it on, with no speed measurement running and the not-driving mode chosen.
  ma_selectrix->setEnabled(bruikbaar && !aan);
  ma_massoth->setEnabled(bruikbaar && aan && !Snelheidsmeting && mr_nietrijden->isChecked());
  // 5. Only with "/zelfdesave" and an older state to go back to.
  ma_locstand->setEnabled(bruikbaar && !aan && !IsBaanonderhoudOpen(false));
  // The conditions are evaluated from left to right, so the disk is searched for the file only
  // with ZelfdeSave and a valid database. The check is repeated at each opening, so a file that
  // appears or vanishes in between is noticed.
  ma_locstand->setVisible(vm::ZelfdeSave && vm::DatabaseGeldig &&
                          platform::BestaatBestand(platform::ZoekInMap(
                              U_basis::GeefDatabaseMap(vm::DatabaseNaam, vm::DemoDatabase), "save_oud.txt")));
  // 6. The database commands.
  const bool netwerkVrij = !vm::NetwerkModus || (!NetwerkActief() && NetwerkClient().RechtAlgemeen);
  // No valid database is required here, otherwise none could be chosen when the current one is
  // invalid. In network mode the network must be inactive and the client must hold the general
  // right; outside it netwerkVrij is simply true.
  ma_kiesdb->setEnabled(!gevraagd && netwerkVrij);
  // These follow the result just set on ma_kiesdb, so this line has to stay below it.
  for (QAction* a : {ma_newdb, ma_deldb, ma_bare}) a->setEnabled(ma_kiesdb->isEnabled());
  // Export and import need an open, valid database on top of the conditions for choosing one.
  ma_inex->setEnabled(ma_kiesdb->isEnabled() && bruikbaar);
  ma_inex->setVisible(ds != 5);
  // 7. The WDQ companion.
  ma_mccdb->setEnabled(bruikbaar && !onderdelen_->wdq_->IsWdqActief());
  // Both an empty name and the text "N.v.t." mean that no companion database is set, and then the
  // item is hidden.
  ma_mccdb->setVisible(!vm::WdqDatabaseNaam.empty() && vm::WdqDatabaseNaam != "N.v.t.");
  // 8.
  ma_noklok->setEnabled(bruikbaar && vm::ToonKlok);
  // 9. The settings.
  const bool rechtAlgemeen = !vm::NetwerkModus || NetwerkClient().RechtAlgemeen;
  // Milder than netwerkVrij: with the general right the settings stay available while the network
  // is active.
  for (QAction* a : {ma_insg, ma_instel, ma_insr}) a->setEnabled(bruikbaar && rechtAlgemeen);
  ma_insr->setVisible(vm::IsWdqDatabase);
  // 10. A database named on the command line stays.
  if (!vm::OptieDatabaseDir.empty() || !vm::OptieWdq.empty())
    for (QAction* a : {ma_kiesdb, ma_newdb, ma_deldb, ma_insg}) a->setEnabled(false);
  // 11. No second settings dialog, no second test window.
  if (DialoogActief) ma_instel->setEnabled(false);
  // These two lines can only disable. They must stay below steps 2, 9 and 10, since an earlier
  // false would be overwritten there.
  if (IsTestVensterOpen()) ma_test->setEnabled(false);
  // 12. The synchronisation with the ECoS: once the station has finished its
  // start-up handshake (CommGereed). The flag of ids still to be looked up
  // (EcosKoppelen) lives only from the start to the next cycle, so no
  // operator would ever find the item offered under it.
  const auto inBewerking = [](u_f_childini::Tf_childini* w) {
    // A window that does not exist is not being edited. The three statuses are changing, adding
    // and copying a record; any other status leaves the synchronisation free.
    return w && (w->Status == u_f_childini::kStatusWijzigen || w->Status == u_f_childini::kStatusNieuw ||
                 w->Status == u_f_childini::kStatusKopie);
  };
  // Every condition must hold at once: station on, not-driving mode, no speed measurement,
  // handshake done, and no record being edited in f_loko or f_stuu.
  ma_ecsy->setEnabled(aan && mr_nietrijden->isChecked() && !Snelheidsmeting && CommGereed && !inBewerking(f_loko) &&
                      !inBewerking(f_stuu));
  ma_ecsy->setVisible(ds == 10 && vm::DatabaseGeldig);
  // 13. By command station.
  const bool db = vm::DatabaseGeldig;
  // From here on the system number decides what is shown, and without a valid database all of
  // these are hidden. A new system number has to be added to each set it belongs to.
  ma_edits->setVisible(db && ds == 8);
  ma_selectrix->setVisible(db && ds < 2);
  ma_massoth->setVisible(db && ds == 15);
  ma_lenz->setVisible(db && ds == 4);
  // Two numbers are tested: the system in use and the one configured. With 15 for both, the item
  // shows in test mode only; with 10 for both it shows in either mode.
  ma_ecos->setVisible(db && IsEen(ds, {6, 10, 12, 13, 15}) &&
                      (vm::TestModus || !IsEen(vm::IngesteldDigitaalSysteem, {11, 14, 15})));
  ma_extr->setVisible(db && IsEen(ds, {2, 4, 6, 8, 10, 12, 13}));
}

// Sets the enabling of the driving menu. Unlike m_algemeenClick it does not look at
// DatabaseGeldig; being busy or having system number 5 is what blocks most items here.
void Tf_mdi::m_rijdenClick() {
  if (!mr_volg) return;  // no menu bar made yet
  const bool bruikbaar = CentraleTag() == 0 && vm::DigitaalSysteem != 5;
  mr_volg->setEnabled(bruikbaar);
  mr_stoplocindi->menuAction()->setEnabled(bruikbaar);
  mr_snelheid->menuAction()->setEnabled(bruikbaar);
  // Disabled while there are no logic actions, as there is no outcome to show; the next line does
  // the same for the counting functions.
  mr_loac->setEnabled(bruikbaar && AantalIn(u_varfil::LijstAclo) > 0);
  mr_telu->setEnabled(bruikbaar && AantalIn(u_varfil::LijstTelf) > 0);
  mr_niethidden->setEnabled(bruikbaar && vm::FormOverAutoHide != 0);
  // Depends on network mode alone, so this item stays available while the station is busy.
  mr_volgen->setEnabled(!vm::NetwerkModus);
  // A panel without an occupancy point of its own is switched by hand.
  bool handTableau = false;
  // Empty entries are skipped, and one panel without an occupancy point is enough. With no panels
  // at all the flag stays false and mr_taov is disabled.
  for (const u_varrdn::TExternTableau* t : ExterneTableaus)
    if (t && !t->Meldpunt) handTableau = true;
  mr_taov->setEnabled(bruikbaar && handTableau);
}

// Handles enabling, visibility, check marks and network rights in that order. The rights come last
// because they only take away, and the enabling loop would undo them if it ran later.
void Tf_mdi::m_onderhoudenClick() {
  const bool bezig = CentraleTag() != 0;
  const bool d63 = vm::DigitaalSysteem == 5;
  if (mo_banen) mo_banen->menuAction()->setEnabled(!bezig);
  for (QAction* a : {mo_type, mo_loko, mo_stuu, mo_drgl, mo_dvhe, mo_bttt, mo_hand, mo_hatr, mo_lofu})
    a->setEnabled(!bezig && !d63);
  // Shown without a block system, or with system 7 from DinVersie 30 on: with a block system,
  // version 29 hides it and version 30 shows it.
  mo_stuu->setVisible(!vm::BlokSysteem || (vm::DigitaalSysteem == 7 && vm::DinVersie >= 30));
  mo_kpnt->setVisible(vm::IsWdqDatabase);
  const bool baanOk = IsNetwerkBaanOk();
  if (mo_banen) {
    QAction* banen = mo_banen->menuAction();
    banen->setEnabled(banen->isEnabled() && banen->isVisible() && baanOk);
    banen->setVisible(baanOk);
    // The separator follows the submenu, so no loose line remains when the submenu is hidden.
    mo_banenScheiding->setVisible(baanOk);
  }
  // These belong to the extended mode. Hiding leaves their enabled state and check marks to the
  // other rules.
  for (QAction* a : {mo_lofu, mo_hatr, mo_bdyn, mo_spst, mo_blar, mo_lmet, mo_strt, mo_cont, mo_telf, mo_bzom, mo_lseq,
                     mo_spkb})
    a->setVisible(vm::Uitgebreid);
  // 5. In test mode a table with records is checked.
  const bool merk = vm::TestModus && vm::DatabaseGeldig && !ma_centrale->isChecked();
  namespace f = u_varfil;
  // Pairs each item with its record count at this moment. The last two have no list: blocks are
  // counted from the container itself, and a loaded track plan counts as 1.
  const std::pair<QAction*, int> tabellen[] = {
      {mo_type, AantalIn(f::LijstType)}, {mo_lofu, AantalIn(f::LijstLofu)}, {mo_loko, AantalIn(f::LijstLoko)},
      {mo_stuu, AantalIn(f::LijstStuu)}, {mo_drgl, AantalIn(f::LijstDrgl)}, {mo_dvhe, AantalIn(f::LijstDvhe)},
      {mo_hatr, AantalIn(f::LijstHatr)}, {mo_bttt, AantalIn(f::LijstBttt)}, {mo_hand, AantalIn(f::LijstHand)},
      {mo_bztm, AantalIn(f::LijstBztm)}, {mo_btyp, AantalIn(f::LijstBtyp)}, {mo_bdyn, AantalIn(f::LijstBdyn)},
      {mo_blar, AantalIn(f::LijstBlar)}, {mo_spst, AantalIn(f::LijstSpst)}, {mo_sebe, AantalIn(f::LijstSebe)},
      {mo_sein, AantalIn(f::LijstSein)}, {mo_aclo, AantalIn(f::LijstAclo)}, {mo_telf, AantalIn(f::LijstTelf)},
      {mo_lseq, AantalIn(f::LijstLseq)}, {mo_acti, AantalIn(f::LijstActi)}, {mo_kpnt, AantalIn(f::LijstKpnt)},
      {mo_opst, AantalIn(f::LijstOpst)}, {mo_cont, AantalIn(f::LijstCont)}, {mo_spkb, AantalIn(f::LijstSpkb)},
      {mo_tabl, AantalIn(f::LijstTabl)}, {mo_strt, AantalIn(f::LijstStrt)}, {mo_lmet, AantalIn(f::LijstLmet)},
      {mo_wlbk, AantalIn(f::LijstWlbk)},
      {mo_blok, static_cast<int>(Blokken.size())}, {mo_baan, BaanGeladen ? 1 : 0}};
  // Runs outside test mode too, where merk is false, so that marks from an earlier opening are
  // cleared. setChecked does not emit triggered, so no window is opened by it.
  for (const auto& [item, aantal] : tabellen) item->setChecked(merk && aantal > 0);
  // mo_blav has no count in the table and takes over the mark of mo_blok, which must therefore be
  // set first.
  mo_blav->setChecked(mo_blok->isChecked());
  // 6. The network rights.
  if (vm::NetwerkModus) {
    // Two separate rights: this one covers the three train route items, the next one the items for
    // train types, locomotives and controllers. Both only disable, so an item blocked above stays
    // blocked.
    if (!IsNetwerkOnderhoudOk())
      for (QAction* a : {mo_drgl, mo_dvhe, mo_hatr}) a->setEnabled(false);
    if (!IsNetwerkLokOk())
      for (QAction* a : {mo_type, mo_lofu, mo_loko, mo_stuu, mo_bttt, mo_hand}) a->setEnabled(false);
  }
}

// Builds the enabling from nested conditions. Example with system 10, no blocking window and the
// parts check passed: with the station off A, B and C are all true; with it on A and B are false,
// but C stays true.
void Tf_mdi::mo_banenClick() {
  const int ds = vm::DigitaalSysteem;
  const bool d63 = ds == 5;
  // A window counts only when its frame is visible; one that exists but is hidden does not block
  // the menu.
  auto getoond = [](u_f_child::Tf_child* w) { return w && w->Kader() && w->Kader()->isVisible(); };
  bool vrij = true;
  // For system 5 these windows are not looked at; f_wlbk and the track maintenance check below
  // count for every system.
  if (!d63)
    for (const char* naam : {"f_blav", "f_spst", "f_btyp", "f_opst", "f_lmet", "f_lseq", "f_telf", "f_kpnt", "f_cont"})
      if (getoond(ZoekKindWindow(naam))) vrij = false;
  if (getoond(ZoekKindWindow("f_wlbk"))) vrij = false;
  if (IsBaanonderhoudOpen(false)) vrij = false;
  const bool aan = ma_centrale->isChecked();
  const bool onderdelenOk = TRunWerk::ControleerDigitaleOnderdelen();
  // Does not ask for onderdelenOk, so the digital parts can still be opened when their check fails
  // and the items below are blocked.
  mo_bztm->setEnabled(vrij && !aan);
  const bool A = vrij && !aan && onderdelenOk;
  mo_baan->setEnabled(A);
  // Disabling the submenu's entry closes off the signal items as a group; mo_sebe also has its own
  // rule at the end.
  if (mo_subsein) mo_subsein->menuAction()->setEnabled(A);
  const bool B = A && !d63;
  for (QAction* a : {mo_blok, mo_bdyn, mo_blar, mo_acti, mo_aclo, mo_spkm, mo_tabl, mo_strt, mo_bzom}) a->setEnabled(B);
  // For systems outside the set, a non-zero Hsi88Actief also opens this item, provided B holds.
  mo_hs88->setEnabled(B && (IsEen(ds, {2, 6, 8, 10, 12, 13}) || Hsi88Actief != 0));
  // The log book stays available with the station on and with system 5.
  mo_wlbk->setEnabled(vrij && onderdelenOk);
  // Leaves out the station state, unlike A and B, so the items under C can be opened while the
  // station is on.
  const bool C = vrij && onderdelenOk && !d63;
  for (QAction* a : {mo_blav, mo_btyp, mo_opst, mo_cont}) a->setEnabled(C);
  namespace f = u_varfil;
  const std::pair<QAction*, int> metRecords[] = {{mo_lmet, AantalIn(f::LijstLmet)},
                                                 {mo_telf, AantalIn(f::LijstTelf)},
                                                 {mo_kpnt, AantalIn(f::LijstKpnt)},
                                                 {mo_spkb, AantalIn(f::LijstSpkb)},
                                                 {mo_spst, AantalIn(f::LijstSpst)}};
  // With the station off an empty table may be opened too. With it on there must be records: 0
  // length measurements disable mo_lmet, 3 leave it enabled.
  for (const auto& [item, aantal] : metRecords) item->setEnabled(C && (!aan || aantal > 0));
  // Sequences additionally need at least one logic action, even with the station off: 4 sequences
  // and 0 actions still give a disabled item.
  mo_lseq->setEnabled(C && AantalIn(f::LijstAclo) > 0 && (!aan || AantalIn(f::LijstLseq) > 0));
  const bool logboek = AantalIn(f::LijstWlbk) > 0;
  mo_wlbk->setVisible(logboek);
  mo_wlbkScheiding->setVisible(logboek);
  mo_sebe->setEnabled(vm::TestModus);
}

// The separator goes with the item, so a WDQ database shows no trailing line in this submenu.
void Tf_mdi::mo_subseinClick() {
  mo_seinaan->setVisible(!vm::IsWdqDatabase);
  mo_seinaanScheiding->setVisible(!vm::IsWdqDatabase);
}

void Tf_mdi::m_netwerkClick() {
  // The pointer is tested because the item may not have been made. Changing the network state has
  // to wait until the station is off and not busy.
  if (mn_actief) mn_actief->setEnabled(!ma_centrale->isChecked() && CentraleTag() == 0);
}

// Reads the real visibility of the bars instead of remembering the last click, because a toolbar
// can also be hidden in other ways. A bar that does not exist shows as unchecked.
void Tf_mdi::ma_toolbarClick() {
  ma_toolbaralg->setChecked(tb_algemeen && tb_algemeen->isVisible());
  ma_toolbaroh->setChecked(tb_onderhouden && tb_onderhouden->isVisible());
  ma_toolbarwindow->setChecked(tb_vensters && tb_vensters->isVisible());
}

void Tf_mdi::ma_toolbarsClick(QAction* Item) {
  // Any item other than the first two ends up at the windows bar, so a fourth toolbar needs its
  // own case here.
  QToolBar* balk = Item == ma_toolbaralg ? tb_algemeen : Item == ma_toolbaroh ? tb_onderhouden : tb_vensters;
  if (balk) balk->setVisible(Item->isChecked());
  // The choice is stored even when the bar itself does not exist. The maintenance bar has no
  // setting written here.
  if (Item == ma_toolbaralg) Instellingen().ToolbarAlgemeen = Item->isChecked();
  if (Item == ma_toolbarwindow) Instellingen().ToolbarVensters = Item->isChecked();
}

// ---- Enabling by the database (no caption is looked up) ----

void Tf_mdi::ZetMenusAan(bool Aan) {
  // The general and help menus are not in this list, so a database can still be chosen while the
  // rest is off. The null tests allow a call before the bar or the toolbars exist.
  for (QMenu* m : {m_rijden, m_onderhouden, m_vensters, m_netwerkMenu, ma_toolbar})
    if (m) m->menuAction()->setEnabled(Aan);
  for (QAction* a : {mh_actief, ma_init, tbb_mute, tbb_nosmoke})
    if (a) a->setEnabled(Aan);
  // One way only: with Aan true these items keep their state. ma_edits, ma_selectrix and
  // ma_massoth get theirs from m_algemeenClick when that menu opens.
  if (!Aan)
    for (QAction* a : {tbb_noklok, ma_edits, ma_selectrix, ma_massoth, mr_spookactief, mr_spookbeperkt, mr_spookniet})
      if (a) a->setEnabled(false);
  for (QAction* a : {ma_centrale, tbb_centraleAan, tbb_centraleUit, m_netwerk})
    if (a) a->setEnabled(Aan);
  // "&Rijden volgens" waits for the command station (ZetRijdenMenu).
  if (mr_soortrijden && !Aan) mr_soortrijden->setEnabled(false);
  // Corrects the loop above, which enabled m_netwerk along with the station items: outside network
  // mode it has to be off again, so this line must come after the loop.
  if (m_netwerk && Aan) m_netwerk->setEnabled(vm::NetwerkModus);
  // The emergency stop is on only when the menus are on and the station-on button exists and is
  // checked; ZetMenusAan(false) therefore turns it off in every case.
  ZetNoodstopKnop(Aan && tbb_centraleAan && tbb_centraleAan->isChecked());
}

}  // namespace u_f_mdi
