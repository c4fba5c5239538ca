// The main window's menu bar and toolbars: what each menu enables and shows
// when it opens, the handlers of the items and buttons, the window list of
// "Vensters", and the modal dialogs with what waits for them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

#include "u_centralelink.h"
#include "U_basis.h"
#include "instellinghulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "test_kind_hulp.h"
#include "tijdelijkemap.h"
#include "u_f_child.h"
#include "u_f_childini.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_f_mdi_wdq.h"
#include "u_vensterfabriek.h"

namespace {

namespace vt = u_varia;
using u_f_mdi::Tf_mdi;

class MenuTabel : public u_f_childini::Tf_childini {
 public:
  using Tf_childini::Tf_childini;
  std::vector<int32_t> gezocht;
  void Zoek(int32_t id) { gezocht.push_back(id); }
};

// The main window with its bar and toolbars, the table windows made as
// plain tables, the log and the server messages recorded.
class MenuMdi : public TestMdi {
 public:
  // The companion never runs here.
  class GeenWdq : public TWdqStart {
   public:
    using TWdqStart::TWdqStart;
    bool IsWdqActief() override { return false; }
  };
  MenuMdi() {
    ZetWdqStart(std::make_unique<GeenWdq>(*this));
    MaakMdiArea();
    MaakHoofdmenu();
  }
  using Tf_mdi::ZetActiefWindow;
  std::vector<std::string> log;
  std::vector<std::string> gemaakt;
  std::vector<std::string> naarServer;
  std::vector<bool> herladen;
  int antwoord = QDialog::Accepted;
  void SchrijfLog(uint32_t, const std::string& t) override { log.push_back(t); }
  bool Gelogd(const std::string& t) const { return std::find(log.begin(), log.end(), t) != log.end(); }

 protected:
  u_f_childini::Tf_childini* MaakTabelWindow(const std::string& code) override {
    gemaakt.push_back(code);
    auto* t = new MenuTabel(MdiArea);
    t->setObjectName(QString::fromStdString("f_" + code));
    t->setWindowTitle(QString::fromStdString("Onderhouden " + code));
    return t;
  }
  void StuurNaarServerTekst(uint8_t code, const std::string& t) override {
    naarServer.push_back(std::to_string(code) + ":" + t);
  }
  void HerlaadGegevens(bool Houden) override { herladen.push_back(Houden); }
  // A dialog is answered at once: OK unless the test says otherwise.
  int ToonModaalVenster(QWidget&) override { return antwoord; }
};

class Menus : public ::testing::Test {
 protected:
  Menus() {
    platform::ZetGebruikersDataMap(gebruiker.Pad());
    vt::DatabaseGeldig = true;
    mdi = std::make_unique<MenuMdi>();
  }
  ~Menus() override {
    mdi.reset();
    platform::ZetGebruikersDataMap("");
    u_vensterfabriek::WisAlles();
    u_varfil::LijstWlbk.reset();
    u_varfil::LijstKpnt.reset();
  }
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  testhulp::TijdelijkeMap gebruiker;
  platform::BerichtVanger vanger;
  KindIni ini;
  std::unique_ptr<MenuMdi> mdi;

  // Communication on, as the start leaves the item.
  void CommunicatieAan(bool Aan) {
    QSignalBlocker stil(mdi->ma_centrale);
    mdi->ma_centrale->setChecked(Aan);
  }
};

using MenuLid = QAction* Tf_mdi::*;

}  // namespace

// The bar holds the six menus in their order, "Netwerk" only in network
// mode, and every item the run sets is in its menu.
TEST_F(Menus, TheBarHoldsEveryMenuInItsOrder) {
  std::vector<std::string> menus;
  for (QAction* a : mdi->menuBar()->actions())
    if (a->isVisible()) menus.push_back(a->text().toStdString());
  EXPECT_EQ(menus, (std::vector<std::string>{"&Algemeen", "&Bewerken", "&Rijden", "&Onderhouden", "&Vensters",
                                             "&Help"}));
  EXPECT_FALSE(mdi->m_edit->menuAction()->isEnabled()) << "a table window's own edit menu stands in for it";
  EXPECT_TRUE(mdi->m_rijden->actions().contains(mdi->ma_centrale));
  EXPECT_EQ(mdi->OnderhoudenMenu(), mdi->m_onderhouden->menuAction());
  EXPECT_EQ(mdi->ma_centrale->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(mdi->mo_blok->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
}

// The active table window's own "&Bewerken" stands in the bar in place of
// the main window's empty one; without it, or once it is freed, the empty
// one is back.
TEST_F(Menus, TheActiveTableWindowsEditMenuStandsInTheBar) {
  auto zichtbaar = [this] {
    std::vector<QMenu*> uit;
    for (QAction* a : mdi->menuBar()->actions())
      if (a->isVisible() && a->menu() && a->text() == "&Bewerken") uit.push_back(a->menu());
    return uit;
  };
  auto* a = new MenuTabel(mdi->MdiArea);
  auto* b = new MenuTabel(mdi->MdiArea);
  mdi->ZetActiefWindow(a);
  EXPECT_EQ(zichtbaar(), std::vector<QMenu*>{a->m_edit});
  EXPECT_EQ(mdi->menuBar()->actions().indexOf(a->m_edit->menuAction()), 1) << "where the main window's stood";
  mdi->ZetActiefWindow(b);
  EXPECT_EQ(zichtbaar(), std::vector<QMenu*>{b->m_edit});
  EXPECT_FALSE(mdi->menuBar()->actions().contains(a->m_edit->menuAction()));
  delete b;
  EXPECT_TRUE(zichtbaar().empty());
  mdi->ZetActiefWindow(nullptr);
  EXPECT_EQ(zichtbaar(), std::vector<QMenu*>{mdi->m_edit});
  mdi->ZetActiefWindow(a);
  delete a;
  mdi->ZetActiefWindow(nullptr);
  EXPECT_EQ(zichtbaar(), std::vector<QMenu*>{mdi->m_edit});
}

// "Algemeen" shows the items of the command station in use.
TEST_F(Menus, AlgemeenShowsTheItemsOfTheCommandStation) {
  struct Geval {
    uint8_t systeem;
    MenuLid item;
    bool zichtbaar;
  };
  const Geval gevallen[] = {
      {0, &Tf_mdi::ma_selectrix, true},  {4, &Tf_mdi::ma_selectrix, false}, {4, &Tf_mdi::ma_lenz, true},
      {6, &Tf_mdi::ma_lenz, false},      {8, &Tf_mdi::ma_edits, true},      {15, &Tf_mdi::ma_massoth, true},
      {10, &Tf_mdi::ma_ecsy, true},      {6, &Tf_mdi::ma_ecsy, false},      {2, &Tf_mdi::ma_extr, true},
      {15, &Tf_mdi::ma_extr, false},     {13, &Tf_mdi::ma_ecos, true},      {2, &Tf_mdi::ma_ecos, false},
  };
  for (const Geval& g : gevallen) {
    vt::DigitaalSysteem = g.systeem;
    mdi->m_algemeenClick();
    EXPECT_EQ((mdi.get()->*g.item)->isVisible(), g.zichtbaar)
        << "system " << int(g.systeem) << ": " << (mdi.get()->*g.item)->text().toStdString();
  }
}

// Items that need a usable database are off while communication is being
// started, and a database named on the command line cannot be changed.
TEST_F(Menus, AlgemeenKeepsTheDatabaseAndToolsWhileTheyMayNotChange) {
  mdi->m_algemeenClick();
  EXPECT_TRUE(mdi->ma_info->isEnabled());
  EXPECT_TRUE(mdi->ma_kiesdb->isEnabled());
  EXPECT_TRUE(mdi->ma_instel->isEnabled());

  mdi->ZetCentraleTag(1);
  mdi->m_algemeenClick();
  for (QAction* a : {mdi->ma_info, mdi->ma_log, mdi->ma_kiesdb, mdi->ma_instel, mdi->ma_eindexit})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  mdi->ZetCentraleTag(0);

  vt::OptieDatabaseDir = "ander";
  mdi->m_algemeenClick();
  for (QAction* a : {mdi->ma_kiesdb, mdi->ma_newdb, mdi->ma_deldb, mdi->ma_insg})
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_TRUE(mdi->ma_instel->isEnabled());

  mdi->DialoogActief = true;
  mdi->m_algemeenClick();
  EXPECT_FALSE(mdi->ma_instel->isEnabled()) << "no second settings dialog";
  mdi->DialoogActief = false;

  vt::DatabaseGeldig = false;
  mdi->m_algemeenClick();
  EXPECT_FALSE(mdi->ma_info->isEnabled());
  EXPECT_FALSE(mdi->ma_instel->isEnabled());
}

// Decoder63 parallel and the network rights switch maintenance and driving
// items off.
TEST_F(Menus, RijdenAndOnderhoudenFollowTheStationAndTheRights) {
  mdi->m_rijdenClick();
  EXPECT_TRUE(mdi->mr_volg->isEnabled());
  EXPECT_FALSE(mdi->mr_loac->isEnabled()) << "no logical actions";
  EXPECT_TRUE(mdi->mr_volgen->isEnabled());
  vt::DigitaalSysteem = 5;
  mdi->m_rijdenClick();
  EXPECT_FALSE(mdi->mr_volg->isEnabled());
  EXPECT_FALSE(mdi->mr_snelheid->menuAction()->isEnabled());
  mdi->m_onderhoudenClick();
  EXPECT_FALSE(mdi->mo_loko->isEnabled());
  EXPECT_TRUE(mdi->mo_banen->menuAction()->isEnabled());

  vt::DigitaalSysteem = 0;
  vt::NetwerkModus = true;
  mdi->NetwerkClient().RechtTreingegevens = false;
  mdi->m_rijdenClick();
  EXPECT_FALSE(mdi->mr_volgen->isEnabled()) << "no train following in network mode";
  mdi->m_onderhoudenClick();
  EXPECT_FALSE(mdi->mo_loko->isEnabled());
  EXPECT_FALSE(mdi->mo_type->isEnabled());
  EXPECT_FALSE(mdi->mo_drgl->isEnabled()) << "nor the routes without their right";
  EXPECT_FALSE(mdi->mo_banen->menuAction()->isVisible()) << "nor the layout without its right";
}

// "Baan definities": the log book only with entries; the crossings need
// records while communication runs.
TEST_F(Menus, BaanDefinitiesFollowTheTablesAndTheCommunication) {
  u_varfil::LijstKpnt = std::make_unique<u_varfil::TLijst<u_varfil::TFileKpnt>>();
  mdi->mo_banenClick();
  EXPECT_FALSE(mdi->mo_wlbk->isVisible());
  EXPECT_TRUE(mdi->mo_kpnt->isEnabled());
  EXPECT_TRUE(mdi->mo_blok->isEnabled());
  CommunicatieAan(true);
  mdi->mo_banenClick();
  EXPECT_FALSE(mdi->mo_kpnt->isEnabled());
  EXPECT_FALSE(mdi->mo_blok->isEnabled());
  EXPECT_FALSE(mdi->mo_baan->isEnabled());
  CommunicatieAan(false);

  u_varfil::LijstWlbk = std::make_unique<u_varfil::TLijst<u_varfil::TFileWlbk>>();
  u_varfil::LijstWlbk->Add("Algemeen", std::make_unique<u_varfil::TFileWlbk>());
  mdi->mo_banenClick();
  EXPECT_TRUE(mdi->mo_wlbk->isVisible());
  EXPECT_TRUE(mdi->mo_wlbk->isEnabled());
}

// The detection level: a toolbar button runs its item's handler, the other
// buttons come up, the level is kept in memory and in the settings file.
TEST_F(Menus, AGhostTrainButtonSetsAndStoresTheLevel) {
  mdi->tbb_spookbeperkt->trigger();
  EXPECT_TRUE(mdi->mr_spookbeperkt->isChecked());
  EXPECT_TRUE(mdi->tbb_spookbeperkt->isChecked());
  EXPECT_FALSE(mdi->tbb_spookniet->isChecked());
  EXPECT_FALSE(mdi->tbb_spookactief->isChecked());
  EXPECT_EQ(vt::SpookTrein, 2);
  EXPECT_EQ(ini.Ini().ReadInteger("Instellingen", "spooktrein", -1), 2);
  mdi->tbb_spookbeperkt->trigger();
  EXPECT_TRUE(mdi->tbb_spookbeperkt->isChecked()) << "a second click leaves it down";

  mdi->ZetSpookBediening(false);
  EXPECT_EQ(vt::SpookTrein, 0);
  EXPECT_TRUE(mdi->mr_spookniet->isChecked());
  EXPECT_TRUE(mdi->tbb_spookniet->isChecked());
  EXPECT_FALSE(mdi->tbb_spookactief->isEnabled());
  EXPECT_EQ(ini.Ini().ReadInteger("Instellingen", "spooktrein", -1), 2) << "the stored level stays";
}

// The program-wide switches: item and button agree, "Alg" keeps the state.
TEST_F(Menus, TheSwitchesKeepItemButtonAndSettingTogether) {
  mdi->tbb_nosmoke->trigger();
  EXPECT_TRUE(mdi->ma_nosmoke->isChecked());
  EXPECT_TRUE(mdi->tbb_nosmoke->isChecked());
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "nosmoke", false));
  EXPECT_TRUE(mdi->Model().IsGeenRook());
  mdi->ma_nosmoke->trigger();
  EXPECT_FALSE(mdi->ma_nosmoke->isChecked());
  EXPECT_FALSE(mdi->tbb_nosmoke->isChecked());
  EXPECT_FALSE(U_basis::LeesInstelling("Alg", "nosmoke", true));
  EXPECT_FALSE(mdi->Model().IsGeenRook());

  mdi->ma_mute->trigger();
  EXPECT_TRUE(mdi->Model().IsGeenGeluid());
  EXPECT_TRUE(U_basis::LeesInstelling("Alg", "mute", false));
  mdi->mr_volgen->trigger();
  EXPECT_TRUE(mdi->Model().IsTreinVolgen());
  mdi->mr_niethidden->trigger();
  EXPECT_TRUE(mdi->Model().IsNietsVerbergen());
}

// Speed corrections stay within the limit; stop and start only touch the
// locos that run automatically; the day counters go back after Yes.
TEST_F(Menus, DrivingCommandsActOnTheRunRecords) {
  Lokken lokken({"Arend", "Buizerd"});
  mdi->LokRijen = lokken.rijen;
  mdi->Automatisch = {lokken.rijen[0]};
  vt::MaxSnelheidCorrectie = 5;
  for (int i = 0; i < 7; ++i) mdi->mr_snelheidp->trigger();
  EXPECT_EQ(lokken.rijen[0]->StapAfwijking(), 5);
  EXPECT_EQ(lokken.rijen[1]->StapAfwijking(), 5);
  for (int i = 0; i < 12; ++i) mdi->mr_snelheidm->trigger();
  EXPECT_EQ(lokken.rijen[0]->StapAfwijking(), -5);
  mdi->mr_snelheid0->trigger();
  EXPECT_EQ(lokken.rijen[1]->StapAfwijking(), 0);

  mdi->mr_stoploc->trigger();
  EXPECT_TRUE(lokken.rijen[0]->HandmatigeStop);
  EXPECT_FALSE(lokken.rijen[1]->HandmatigeStop) << "not running automatically";
  mdi->mr_startloc->trigger();
  EXPECT_FALSE(lokken.rijen[0]->HandmatigeStop);

  lokken.rijen[0]->DagTeller() = 12;
  lokken.rijen[0]->Kilometers = 40;
  vanger.antwoorden = {platform::mrNo};
  mdi->mr_dagreset->trigger();
  EXPECT_EQ(lokken.rijen[0]->DagTeller(), 12);
  vanger.antwoorden = {platform::mrYes};
  mdi->mr_dagreset->trigger();
  EXPECT_EQ(lokken.rijen[0]->DagTeller(), 0);
  EXPECT_EQ(lokken.rijen[0]->KilometersDagStart(), 40);
  mdi->LokRijen.clear();
}

// A table window from the menu: made once with its list, shown again later;
// a guarded item is refused while a layout window is open; a warned item
// asks first.
TEST_F(Menus, MaintenanceItemsOpenTheirTableWindows) {
  mdi->mo_btyp->trigger();
  mdi->mo_btyp->trigger();
  EXPECT_EQ(mdi->gemaakt, std::vector<std::string>{"btyp"});
  ASSERT_TRUE(mdi->f_btyp);
  EXPECT_TRUE(mdi->f_btyp->Getoond);
  EXPECT_FALSE(mdi->mo_btyp->isChecked()) << "a click is no check mark";

  mdi->BaanGeladen = false;  // a layout window is open
  mdi->mo_drgl->trigger();
  EXPECT_TRUE(vanger.Bevat("Een programma inzake het baandefinities is actief. Sluit dit programma eerst af!"));
  EXPECT_EQ(mdi->gemaakt.size(), 1u);
  mdi->BaanGeladen = true;

  // "Blokken: volgorde keuze": No opens nothing; Ignore opens and is kept.
  vanger.antwoorden = {platform::mrNo};
  mdi->mo_blar->trigger();
  EXPECT_EQ(mdi->gemaakt.size(), 1u);
  vanger.antwoorden = {platform::mrIgnore};
  mdi->mo_blar->trigger();
  vanger.berichten.clear();
  mdi->mo_blar->trigger();
  EXPECT_EQ(mdi->gemaakt, (std::vector<std::string>{"btyp", "blar", "blar"})) << "a new window each time";
  EXPECT_TRUE(vanger.berichten.empty()) << "the warning is not shown again";

  // A window that does not exist yet logs its seam (the model stays). The
  // designer waits until the maintenance windows opened above are closed.
  for (const char* naam : {"f_btyp", "f_blar"})
    for (u_f_child::Tf_child* kind : mdi->findChildren<u_f_child::Tf_child*>(naam)) delete kind->Kader();
  u_vensterfabriek::WisAlles();
  vt::BaanOh = 2;
  mdi->mo_baan->trigger();
  EXPECT_TRUE(mdi->Gelogd("Tf_baan: aanvullen!"));
}

// Network mode: a menu click asks the server (or is refused without it);
// the server's code 1 opens the window on its record without asking again.
TEST_F(Menus, TheServerHandsOutTheLocoWindow) {
  vt::NetwerkModus = true;
  mdi->mo_loko->trigger();
  EXPECT_TRUE(vanger.Bevat("In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden "
                           "locomotieven op te mogen starten!"));
  EXPECT_TRUE(mdi->gemaakt.empty());
  mdi->NetwerkClient().ServerActief = true;
  mdi->mo_loko->trigger();
  EXPECT_EQ(mdi->naarServer, std::vector<std::string>{"1:loko"});
  EXPECT_TRUE(mdi->gemaakt.empty());

  mdi->NetwerkClient().VerwerkNetwerkBericht(1, "loko12");
  EXPECT_EQ(mdi->gemaakt, std::vector<std::string>{"loko"});
  EXPECT_EQ(mdi->TeTonenRecord, -1) << "the record was taken";
  EXPECT_EQ(mdi->naarServer.size(), 1u) << "no second request";
}

// While a dialog of the menus shows, a command of the network, the automatic
// start and a reload wait; they run once it is gone, also when the dialog
// raised.
TEST_F(Menus, WhatComesDuringADialogWaitsForItsEnd) {
  CommunicatieAan(true);
  std::vector<std::string> tijdens;
  u_vensterfabriek::RegistreerOpener("datk", [&](Tf_mdi& m) {
    tijdens.push_back(m.DialoogActief ? "dialoog" : "geen dialoog");
    m.NetwerkClient().VerwerkNetwerkBericht(101, std::string(1, '\x02'));  // "Naar opstelblokken"
    if (m.mr_opstelblokken->isChecked()) tijdens.push_back("rijmodus gewijzigd");
    m.VoegMeldingToe("$$0");
    m.tim_meldingTimer();
    if (!mdi->herladen.empty()) tijdens.push_back("herladen");
    m.Centralelink().AutostartBezig = true;
    m.tim_testTimer();
    if (!m.Centralelink().AutostartBezig) tijdens.push_back("autostart");
    throw std::runtime_error("kapot");
  });
  EXPECT_THROW(mdi->ma_kiesdbClick(), std::runtime_error);
  EXPECT_EQ(tijdens, std::vector<std::string>{"dialoog"}) << "nothing ran under the dialog";
  EXPECT_FALSE(mdi->DialoogActief) << "cleared when the dialog raised";
  EXPECT_TRUE(mdi->mr_opstelblokken->isChecked()) << "the network's choice ran after the dialog";
  EXPECT_TRUE(mdi->UitgesteldeOpdrachten.empty());
  mdi->tim_meldingTimer();
  EXPECT_EQ(mdi->herladen, std::vector<bool>{false}) << "the reload came after the dialog";
  mdi->Centralelink().AutostartBezig = false;
}

// "Vensters": the open windows in the order they first appeared, "&" shown
// as itself, a window that went while the menu was open is skipped.
TEST_F(Menus, TheWindowListKeepsItsOrderAndSkipsWindowsThatWent) {
  mdi->resize(800, 600);
  mdi->show();
  auto maak = [&](const char* naam, const char* titel) {
    auto* k = new u_f_child::Tf_child(mdi->MdiArea);
    k->setObjectName(naam);
    k->setWindowTitle(titel);
    k->Toon();
    return k;
  };
  maak("f_a", "Trein & rijtuig");
  auto* b = maak("f_b", "Blokken");
  QApplication::processEvents();
  mdi->m_windowClick();
  QList<QAction*> items = mdi->m_vensters->actions().mid(mdi->VasteVensterItems);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "1 Trein && rijtuig");
  EXPECT_EQ(items[1]->text().toStdString(), "2 Blokken");

  // The window goes while its item is on offer: the item does nothing.
  QPointer<QMdiSubWindow> sub = b->SubWindow();
  sub->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  items[1]->trigger();
  mdi->m_windowClick();
  items = mdi->m_vensters->actions().mid(mdi->VasteVensterItems);
  ASSERT_EQ(items.size(), 1);
  maak("f_c", "Cijfers");
  QApplication::processEvents();
  mdi->m_windowClick();
  items = mdi->m_vensters->actions().mid(mdi->VasteVensterItems);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1]->text().toStdString(), "2 Cijfers");
}

// The record and export buttons follow the active window; communication
// switches the exports off.
TEST_F(Menus, TheButtonsFollowTheActiveWindow) {
  auto* tabel = new MenuTabel(mdi->MdiArea);
  tabel->TabelCode = "btyp";
  mdi->ZetActiefWindow(tabel);
  EXPECT_TRUE(mdi->tbb_html->isEnabled());
  EXPECT_TRUE(mdi->tbb_html1->isEnabled());
  EXPECT_EQ(mdi->tbb_print->isEnabled(), false);
  EXPECT_FALSE(mdi->tbb_ohlok->isEnabled());
  CommunicatieAan(true);
  mdi->ZetExportKnoppen();
  EXPECT_FALSE(mdi->tbb_html->isEnabled());
  CommunicatieAan(false);
  mdi->ZetActiefWindow(nullptr);
  EXPECT_FALSE(mdi->tbb_html->isEnabled());
  EXPECT_FALSE(mdi->Btn_edit->isEnabled());
}

// "Instellingen per database": what the dialog reports is applied after OK
// only; a cancel changes nothing.
TEST_F(Menus, TheSettingsDialogsChangesApplyAfterOk) {
  u_vensterfabriek::RegistreerOpener("inst", [](Tf_mdi& m) {
    QDialog dialoog;
    if (m.ToonModaal(dialoog) != QDialog::Accepted) return;
    vt::SpookVt = false;
    m.Instellingen().InstGewijzigd.SpookGewijzigd = true;
  });
  vt::SpookVt = true;
  mdi->ZetSpookBediening(true);
  mdi->antwoord = QDialog::Rejected;
  mdi->ma_instel->trigger();
  EXPECT_TRUE(mdi->tbb_spookactief->isEnabled()) << "cancelled";
  mdi->antwoord = QDialog::Accepted;
  mdi->ma_instel->trigger();
  EXPECT_FALSE(mdi->tbb_spookactief->isEnabled());
  EXPECT_TRUE(mdi->mr_spookniet->isChecked());
  EXPECT_FALSE(mdi->DialoogActief);

  // Without the dialog the item changes nothing.
  u_vensterfabriek::WisAlles();
  vt::SpookVt = true;
  mdi->ZetSpookBediening(true);
  mdi->ma_instel->trigger();
  EXPECT_TRUE(mdi->tbb_spookactief->isEnabled());
  EXPECT_FALSE(mdi->DialoogActief);
}
