// A layout made from nothing by a person with the mouse and the keyboard, on
// a real X server, in this process: the program starts on the demo as it
// always does; then everything goes through what the windows show. A new
// Selectrix database without a port from the wizard of "Nieuwe database"; an
// occupancy module and a function decoder in "Digitale onderdelen"; four
// blocks placed by right clicks anywhere on the block editor's empty window,
// one deleted from its own menu and placed again, saved with the toolbar;
// the designer from its menu item with the toolbar "Baanontwerp" beside it,
// the two turnouts of a passing loop dragged from the tools window's palette
// and numbered in the turnout properties mode, two lines and a buffer stop
// from the drawing's popup, the route mode from the toolbar, saved with the
// toolbar's save button; opened and closed again without a change, the
// layout file is the same byte for byte; the exits of the oval dragged from
// block to block; a train type and a locomotive in their table windows; the
// locomotive's row of the overview dragged onto block 1 of the live diagram;
// the detector of every block from its properties' "Bezetmeldingen" page and
// the points dialog behind the cell's "..." button, its exits allowed on the
// first page from every block it is entered from; a route for every pair of
// blocks in the designer's route mode, those over the loop through its
// turnouts, straight on or over the branch; communication on from the menu,
// "Geheel automatisch", the locomotive started from its driving window: it
// runs the oval round after round until it has gone over both tracks of the
// loop; "Einde" and a new start: database, layout, locomotive and its block
// are back. Every stage leaves its screen beside the test program as
// "scherm_nieuwebaan_*.png".
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QCheckBox>
#include <QTableWidget>
#include <QToolButton>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <QContextMenuEvent>

#include "schermhulp.h"
#include "schermmuis.h"
#include "schermrit.h"
#include "schermtekst.h"
#include "u_allevensters.h"
#include "u_baanoverzicht.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_f_baan.h"
#include "u_blkvar.h"
#include "u_f_childini.h"
#include "u_f_over.h"
#include "u_rijmodus.h"
#include "u_varrdn_blokbeeld.h"
#include "u_f_blok.h"
#include "u_f_bntl.h"
#include "Wissels.h"
#include "u_hoofdtimers.h"

namespace {

using namespace schermmuis;

class SchermNieuweBaan : public schermrit::TRitBasis {
 protected:
  void SetUp() override {
    TRitBasis::SetUp();
    // Every window the program itself makes, registered as its start does.
    u_allevensters::RegistreerAlleVensters();
  }

  // The whole screen kept under the stage's name.
  void Bewaar(const char* Stap) { schermhulp::Bewaar(schermhulp::Beeld(), QString("scherm_nieuwebaan_%1.png").arg(Stap)); }

  QMdiSubWindow* Venster(const QString& Titel) {
    for (QMdiSubWindow* sub : mdi->MdiArea->subWindowList())
      if (sub->isVisible() && sub->widget() && sub->widget()->windowTitle().startsWith(Titel)) return sub;
    return nullptr;
  }
  // The titles of the windows shown in the area, for a failure's message.
  std::string Titels() {
    std::string t;
    for (QMdiSubWindow* sub : mdi->MdiArea->subWindowList())
      if (sub->widget()) t += sub->widget()->windowTitle().toStdString() + (sub->isVisible() ? "; " : " (verborgen); ");
    return t;
  }
  QToolBar* Werkbalk(const QString& Naam) {
    for (QToolBar* b : mdi->findChildren<QToolBar*>())
      if (b->windowTitle() == Naam) return b;
    return nullptr;
  }
  // The edit field to the right of a label, on its row (of any label that
  // shows the text: a window may show it more than once).
  template <class T>
  T* VeldNaast(const QString& Label, QWidget* Binnen) {
    for (QLabel* l : Binnen->findChildren<QLabel*>()) {
      if (!l->isVisible() || TekstVan(l) != Label) continue;
      const QRect lv(l->mapToGlobal(QPoint(0, 0)), l->size());
      for (T* v : Binnen->findChildren<T*>()) {
        if (!v->isVisible()) continue;
        const QRect vv(v->mapToGlobal(QPoint(0, 0)), v->size());
        if (vv.left() > lv.left() && vv.top() <= lv.center().y() && vv.bottom() >= lv.center().y()) return v;
      }
    }
    return nullptr;
  }
  // The same, once the window has laid it out (at most two seconds).
  template <class T>
  T* WachtOpVeld(const QString& Label, QWidget* Binnen) {
    T* v = nullptr;
    Wacht([&] { return (v = VeldNaast<T>(Label, Binnen)) != nullptr; }, 2000);
    return v;
  }
  // Where the passing loop's turnouts are put on the drawing.
  static constexpr QPoint kWisselLinks{100, 380}, kWisselRechts{440, 380};
  // The Nr-th sample (in reading order) of the palette's turnouts whose
  // hint says "straight on: horizontal", dragged onto the drawing at Plek.
  bool WisselUitPalet(u_f_baan::Tf_baan* Baan, size_t Nr, QPoint Plek) {
    std::vector<QWidget*> monsters;
    for (QWidget* w : Baan->FormTool->findChildren<QWidget*>())
      if (w->isVisible() && w->toolTip() == "Normale wissel (rechtdoor: horizontaal)") monsters.push_back(w);
    std::sort(monsters.begin(), monsters.end(), [](QWidget* a, QWidget* b) {
      const QPoint pa = a->mapToGlobal(QPoint(0, 0)), pb = b->mapToGlobal(QPoint(0, 0));
      return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    if (Nr >= monsters.size()) {
      ADD_FAILURE() << "the palette shows " << monsters.size() << " such turnouts";
      return false;
    }
    const size_t voor = Baan->LijstMetWissels.size();
    QWidget* monster = monsters[Nr];
    if (!*SleepMetLus(monster, monster->rect().center(), Baan, Plek)) return false;
    return Wacht([&] { return Baan->LijstMetWissels.size() == voor + 1; }, 3000);
  }
  // The turnout of the drawing that stands at Plek.
  Wissels::TWissel* WisselOp(u_f_baan::Tf_baan* Baan, QPoint Plek) {
    for (QWidget* w = Baan->childAt(Plek); w && w != Baan; w = w->parentWidget())
      if (auto* t = dynamic_cast<Wissels::TWissel*>(w)) return t;
    return nullptr;
  }
  std::string Bestand(const std::string& Naam) {
    return platform::LeesBestand(U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, false) + Naam).value_or("");
  }
  // A right click on the empty drawing or canvas at Plek and the item of
  // the popup it opens.
  bool Popup(QWidget* Op, QPoint Plek, const QString& Item) {
    Wacht([] { return OpenMenu() == nullptr; }, 2000);
    auto gedaan = KiesStraks(mdi, Item);
    QPointer<QWidget> doel = Op->childAt(Plek) ? Op->childAt(Plek) : Op;
    const QPoint binnen = doel->mapFrom(Op, Plek);
    Klik(Op, Plek, Qt::RightButton);
    // QTest hands the press to the widget itself; the menu request that the
    // window system sends with a right press follows here.
    if (!Wacht([&] { return *gedaan || OpenMenu() != nullptr; }, 300) && doel) {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, binnen, doel->mapToGlobal(binnen));
      QApplication::sendEvent(doel, &menu);
    }
    if (Wacht([&] { return *gedaan; }, 5000)) return true;
    if (QMenu* m = OpenMenu()) {
      std::string items;
      for (QAction* a : m->actions()) items += ZonderAmp(a->text()).toStdString() + (a->isEnabled() ? "" : " (uit)") + "; ";
      ADD_FAILURE() << "het menu toont: " << items;
      m->close();
    }
    return false;
  }
};

TEST_F(SchermNieuweBaan, EenBaanVanNietsMetDeMuis) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());

  // ---- A new database: Selectrix, no port ----
  auto wizard = OpModaal<QDialog>(mdi, [&](QDialog& w) {
    Klik(Zoek<QPushButton>("Volgende >", &w));
    QLineEdit* naam = VeldNaast<QLineEdit>("Naam database", &w);
    ASSERT_TRUE(naam);
    Klik(naam);
    QTest::keyClicks(naam, "Ovaal");
    QComboBox* systeem = VeldNaast<QComboBox>("Digitaal systeem", &w);
    ASSERT_TRUE(systeem);
    ASSERT_TRUE(systeem->currentText().startsWith("Selectrix")) << systeem->currentText().toStdString();
    Bewaar("wizard");
    Klik(Zoek<QPushButton>("Volgende >", &w));
    QPushButton* einde = nullptr;
    ASSERT_TRUE(Wacht([&] { return (einde = Zoek<QPushButton>("Einde", &w)) != nullptr; })) << vanger.Teksten();
    Klik(einde);
  });
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Algemeen", "Nieuwe database"}));
  ASSERT_TRUE(Wacht([&] { return *wizard; }));
  ASSERT_TRUE(Wacht([&] { return u_varia::DatabaseNaam == "Ovaal" && mdi->isEnabled(); }, 20000))
      << u_varia::DatabaseNaam << "\n" << vanger.Teksten();
  EXPECT_FALSE(u_varia::DemoDatabase);
  Pauze(300);
  Bewaar("database");

  // ---- The digital parts: an occupancy module at address 10 and a
  // function decoder at address 20, each a new record ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Digitale onderdelen"}));
  QMdiSubWindow* delen = nullptr;
  ASSERT_TRUE(Wacht([&] { return (delen = Venster("Onderhouden digitale onderdelen")) != nullptr; })) << Titels();
  auto* delenTabel = dynamic_cast<u_f_childini::Tf_childini*>(delen->widget());
  ASSERT_TRUE(delenTabel);
  Pauze(200);
  for (auto [soort, adres] : {std::pair{"Bezetmelder", "10"}, std::pair{"Functiedecoder", "20"}}) {
    SCOPED_TRACE(soort);
    ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Nieuw record"}));
    ASSERT_TRUE(Wacht([&] { return delenTabel->Status == u_f_childini::kStatusNieuw; }));
    QComboBox* type = WachtOpVeld<QComboBox>("Type onderdeel", delenTabel);
    ASSERT_TRUE(type);
    if (type->currentText() != soort) {
      ASSERT_TRUE(KiesInCombo(type, soort)) << type->currentText().toStdString();
    }
    QSpinBox* veld = WachtOpVeld<QSpinBox>("Adres", delenTabel);
    ASSERT_TRUE(veld);
    Klik(veld);
    QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(veld, adres);
    ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Verwerken"}));
    ASSERT_TRUE(Wacht([&] { return delenTabel->Status == u_f_childini::kStatusBladeren; })) << vanger.Teksten();
  }
  // The list names both by their addresses.
  std::string regels;
  for (int i = 0; i < delenTabel->lst_records->count(); ++i)
    regels += delenTabel->lst_records->item(i)->text().toStdString() + "; ";
  ASSERT_EQ(delenTabel->lst_records->count(), 2) << regels;
  EXPECT_NE(regels.find("010 (= bezetmelder)"), std::string::npos) << regels;
  EXPECT_NE(regels.find("020 (functie: "), std::string::npos) << regels;
  Bewaar("digitaal");
  delen->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden digitale onderdelen") == nullptr; })) << vanger.Teksten();

  // ---- The block editor: four blocks where the hand puts them ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Blokken"}));
  QMdiSubWindow* blokken = nullptr;
  ASSERT_TRUE(Wacht([&] { return (blokken = Venster("Onderhouden blokken")) != nullptr; }));
  blokken->showMaximized();
  Pauze(300);
  QWidget* binnen = blokken->widget();
  // The empty window everywhere takes a right click: at its far corner too.
  auto canvasOp = [&](QPoint p) { return binnen->childAt(p); };
  const QSize vak = binnen->size();
  const QPoint plekken[] = {{60, 60}, {vak.width() / 2, 60}, {vak.width() / 2, vak.height() / 2},
                            {vak.width() - 150, vak.height() - 120}};
  for (const QPoint& p : plekken) {
    QWidget* doek = canvasOp(p);
    ASSERT_TRUE(doek) << p.x() << "," << p.y();
    ASSERT_TRUE(Popup(doek, doek->mapFrom(binnen, p), "Nieuw blok")) << p.x() << "," << p.y();
    Pauze(50);
  }
  auto* editor = dynamic_cast<u_f_blok::Tf_blok*>(binnen);
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->Blokken.size(), 4u);
  // "Verwijder" from a block's own menu: no other popup follows.
  QWidget* vierde = editor->Blokken.back();
  const QPoint vierdePlek = binnen->mapFromGlobal(vierde->mapToGlobal(vierde->rect().center()));
  ASSERT_TRUE(Popup(vierde, vierde->rect().center(), "Verwijder"));
  Pauze(200);
  EXPECT_EQ(OpenMenu(), nullptr) << "a popup came after \"Verwijder\"";
  ASSERT_EQ(editor->Blokken.size(), 3u);
  if (QMenu* m = OpenMenu()) m->close();
  QWidget* doek = canvasOp(vierdePlek);
  ASSERT_TRUE(doek);
  ASSERT_TRUE(Popup(doek, doek->mapFrom(binnen, vierdePlek), "Nieuw blok"));
  ASSERT_EQ(editor->Blokken.size(), 4u);
  Pauze(200);
  Bewaar("blokken");
  QToolBar* blokBalk = Werkbalk("Blokken");
  ASSERT_TRUE(blokBalk && blokBalk->isVisible());
  Klik(KnopVan(blokBalk, "Save de wijzigingen"));
  ASSERT_TRUE(Wacht([&] { return Bestand("Blok.dba").find("BLOK") != std::string::npos; })) << vanger.Teksten();
  blokken->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden blokken") == nullptr && mdi->Hoofdtimers().Meldingen.empty(); }, 20000));

  // ---- The designer: its toolbar, two turnouts, two lines, the route mode ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Baanontwerp"}));
  QMdiSubWindow* ontwerp = nullptr;
  ASSERT_TRUE(Wacht([&] { return (ontwerp = Venster("Baanoverzicht: ")) != nullptr; }));
  auto* baan = dynamic_cast<u_f_baan::Tf_baan*>(ontwerp->widget());
  ASSERT_TRUE(baan);
  QToolBar* balk = Werkbalk("Baanontwerp");
  ASSERT_TRUE(balk);
  ASSERT_TRUE(Wacht([&] { return balk->isVisible(); })) << "the toolbar \"Baanontwerp\" did not appear";
  Pauze(300);
  Bewaar("ontwerp");
  // The drawing whole in the area, the tools window beside it.
  EXPECT_GE(ontwerp->width(), 400);
  EXPECT_GE(ontwerp->height(), 300);
  const QRect tekening(ontwerp->mapToGlobal(QPoint(0, 0)), ontwerp->size());
  const QRect gereedschap = baan->FormTool->frameGeometry();
  EXPECT_FALSE(gereedschap.intersects(tekening))
      << gereedschap.x() << "," << gereedschap.y() << " " << gereedschap.width() << "x" << gereedschap.height() << " / "
      << tekening.x() << "," << tekening.y() << " " << tekening.width() << "x" << tekening.height();
  EXPECT_LE(baan->FormTool->frameGeometry().height(), baan->FormTool->screen()->availableGeometry().height());
  // Every mode's button stands on the screen, none behind an overflow arrow.
  const QRect scherm = balk->screen()->geometry();
  for (QAction* a : balk->actions()) {
    if (a->isSeparator()) continue;
    QWidget* knop = balk->widgetForAction(a);
    ASSERT_TRUE(knop) << a->text().toStdString();
    EXPECT_TRUE(knop->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(scherm.contains(QRect(knop->mapToGlobal(QPoint(0, 0)), knop->size()))) << a->text().toStdString();
  }
  // A mode's button shows its picture and names the mode in its tooltip
  // (the screen test of the toolbars checks that the screen shows the
  // pictures).
  for (const char* modus : {"Ontwerp tekenen", "Vastleggen wisselstraten", "Sein eigenschappen"}) {
    auto* knop = qobject_cast<QToolButton*>(KnopVan(balk, modus));
    ASSERT_TRUE(knop) << modus;
    EXPECT_FALSE(knop->icon().isNull()) << modus;
    EXPECT_EQ(knop->toolButtonStyle(), Qt::ToolButtonIconOnly) << modus;
    EXPECT_EQ(knop->toolTip().toStdString(), modus);
  }
  EXPECT_EQ(baan->SoortActie, u_f_baan::oaTekenen);
  ASSERT_EQ(baan->BlokLijst.size(), 4u);

  // The two turnouts of the passing loop, each a sample of the tools
  // window's palette dragged onto the drawing: the loop's left end before
  // the lines, its right end after them (the function decoder made above
  // lets the palette give turnouts).
  ASSERT_GE(baan->width(), 480);
  ASSERT_TRUE(WisselUitPalet(baan, 0, kWisselLinks));
  ASSERT_TRUE(WisselUitPalet(baan, 1, kWisselRechts));
  ASSERT_EQ(baan->LijstMetWissels.size(), 2u);
  // Each its number, outputs 1 and 2 of the function decoder at address
  // 20: in the turnout properties mode the turnout clicked, its number
  // typed on the tools window's page and confirmed with Enter.
  Klik(KnopVan(balk, "Wissel eigenschappen"));
  ASSERT_EQ(baan->SoortActie, u_f_baan::oaWissel);
  for (auto [plek, nummer] : {std::pair{kWisselLinks, 201}, std::pair{kWisselRechts, 202}}) {
    SCOPED_TRACE(nummer);
    Wissels::TWissel* w = WisselOp(baan, plek);
    ASSERT_TRUE(w) << "no turnout where it was put";
    Klik(w, w->rect().center());
    QSpinBox* veld = WachtOpVeld<QSpinBox>("Wisselnummer", baan->FormTool);
    ASSERT_TRUE(veld);
    ASSERT_TRUE(Wacht([&] { return veld->isEnabled(); }, 2000));
    Klik(veld);
    QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(veld, QString::number(nummer));
    QTest::keyClick(veld, Qt::Key_Return);
    ASSERT_TRUE(Wacht([&, &nummer = nummer] { return w->WisselNummer == nummer; }, 2000)) << w->WisselNummer;
  }
  Bewaar("wisselnummers");
  Klik(KnopVan(balk, "Ontwerp tekenen"));
  ASSERT_EQ(baan->SoortActie, u_f_baan::oaTekenen);
  // Two lines and a buffer stop from the popup of the empty drawing.
  ASSERT_TRUE(Popup(baan, {200, 320}, "Nieuwe lijn"));
  ASSERT_TRUE(Popup(baan, {350, 320}, "Nieuwe lijn"));
  ASSERT_TRUE(Popup(baan, {300, 200}, "Nieuw stootblok"));
  EXPECT_EQ(baan->LijnLijst.size(), 2u);
  EXPECT_EQ(baan->LijstMetStootblok.size(), 1u);
  EXPECT_EQ(baan->LijstMetWissels.size(), 2u);
  Pauze(200);
  Bewaar("tekening");

  // The route mode from the toolbar: its page in the tools window.
  Klik(KnopVan(balk, "Vastleggen wisselstraten"));
  EXPECT_EQ(baan->SoortActie, u_f_baan::oaWisselStraten);
  EXPECT_EQ(baan->FormTool->Notebook1->currentWidget()->objectName().toStdString(), "WisselStraten");
  EXPECT_FALSE(KnopVan(balk, "Verwijder geselecteerd item")->isEnabled());
  Pauze(200);
  Bewaar("routemodus");
  Klik(KnopVan(balk, "Ontwerp tekenen"));
  EXPECT_EQ(baan->SoortActie, u_f_baan::oaTekenen);
  EXPECT_TRUE(KnopVan(balk, "Verwijder geselecteerd item")->isEnabled());

  // Saved with the toolbar's button.
  QWidget* bewaar = KnopVan(balk, "Save de wijzigingen");
  ASSERT_TRUE(bewaar && bewaar->isEnabled());
  Klik(bewaar);
  ASSERT_TRUE(Wacht([&] { return !bewaar->isEnabled(); })) << vanger.Teksten();
  const std::string geschreven = Bestand("Baan.dba");
  ASSERT_FALSE(geschreven.empty());
  EXPECT_NE(geschreven.find("WISS"), std::string::npos);
  EXPECT_NE(geschreven.find("LIJN"), std::string::npos);
  ontwerp->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Baanoverzicht: ") == nullptr && !balk->isVisible(); }, 20000));
  ASSERT_TRUE(Wacht([&] { return mdi->Hoofdtimers().Meldingen.empty() && mdi->isEnabled(); }, 20000));

  // ---- Opened and closed without a change: the file as it was ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Baanontwerp"}));
  ASSERT_TRUE(Wacht([&] { return (ontwerp = Venster("Baanoverzicht: ")) != nullptr && balk->isVisible(); }));
  Pauze(300);
  Bewaar("weer_open");
  ontwerp->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Baanoverzicht: ") == nullptr && !balk->isVisible(); }, 20000));
  EXPECT_EQ(Bestand("Baan.dba"), geschreven);

  // ---- The exits: the oval 1 -> 2 | 3 -> 4 -> 1, each an arrow dragged
  // from block to block in the connecting mode ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Blokken"}));
  ASSERT_TRUE(Wacht([&] { return (blokken = Venster("Onderhouden blokken")) != nullptr; }));
  blokken->showMaximized();
  Pauze(300);
  editor = dynamic_cast<u_f_blok::Tf_blok*>(blokken->widget());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->Blokken.size(), 4u);
  auto blok = [&](int Nummer) -> u_blkvar::TBlokOH* {
    for (u_blkvar::TBlokOH* b : editor->Blokken)
      if (b->Nummer == Nummer) return b;
    return nullptr;
  };
  Klik(KnopVan(blokBalk, "Verbind met ander blok"));
  const std::pair<int, int> uitgangen[] = {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 1}};
  for (auto [van, naar] : uitgangen) {
    u_blkvar::TBlokOH *a = blok(van), *b = blok(naar);
    ASSERT_TRUE(a && b) << van << " -> " << naar;
    ASSERT_TRUE(*SleepMetLus(a, a->rect().center(), b, b->rect().center())) << van << " -> " << naar;
    ASSERT_TRUE(Wacht([&] { return a->GeefNaar(b) != nullptr; }, 2000)) << van << " -> " << naar;
  }
  // Nothing else: no arrow back, none that the hand did not draw.
  size_t pijlen = 0;
  for (u_blkvar::TBlokOH* b : editor->Blokken) pijlen += b->Naars.size();
  EXPECT_EQ(pijlen, std::size(uitgangen));
  EXPECT_EQ(blok(2)->GeefNaar(blok(1)), nullptr);
  Pauze(200);
  Bewaar("uitgangen");
  Klik(KnopVan(blokBalk, "Save de wijzigingen"));
  ASSERT_TRUE(Wacht([&] { return !KnopVan(blokBalk, "Save de wijzigingen")->isEnabled(); })) << vanger.Teksten();
  blokken->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden blokken") == nullptr && mdi->Hoofdtimers().Meldingen.empty(); }, 20000));

  // ---- A train type and a locomotive, each a new record of its table
  // window, through the menu "Bewerken" ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Treintypes"}));
  QMdiSubWindow* types = nullptr;
  ASSERT_TRUE(Wacht([&] { return (types = Venster("Onderhouden treintypes")) != nullptr; })) << Titels();
  auto* typeTabel = dynamic_cast<u_f_childini::Tf_childini*>(types->widget());
  ASSERT_TRUE(typeTabel);
  Pauze(200);
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Nieuw record"}));
  ASSERT_TRUE(Wacht([&] { return typeTabel->Status == u_f_childini::kStatusNieuw; }));
  QLineEdit* omschrijving = WachtOpVeld<QLineEdit>("Omschrijving", typeTabel);
  ASSERT_TRUE(omschrijving);
  Klik(omschrijving);
  QTest::keyClicks(omschrijving, "Sneltrein");
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Verwerken"}));
  ASSERT_TRUE(Wacht([&] { return typeTabel->Status == u_f_childini::kStatusBladeren; })) << vanger.Teksten();
  EXPECT_EQ(typeTabel->lst_records->findItems("Sneltrein", Qt::MatchExactly).size(), 1);
  Bewaar("treintype");
  types->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden treintypes") == nullptr; }));

  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Locomotieven"}));
  QMdiSubWindow* lokken = nullptr;
  ASSERT_TRUE(Wacht([&] { return (lokken = Venster("Onderhouden locomotieven")) != nullptr; })) << Titels();
  auto* lokTabel = dynamic_cast<u_f_childini::Tf_childini*>(lokken->widget());
  ASSERT_TRUE(lokTabel);
  Pauze(200);
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Nieuw record"}));
  ASSERT_TRUE(Wacht([&] { return lokTabel->Status == u_f_childini::kStatusNieuw; }));
  for (auto [label, tekst] : {std::pair{"Naam", "Ovaallok"}, std::pair{"Kenmerk", "OL1"}}) {
    QLineEdit* veld = WachtOpVeld<QLineEdit>(label, lokTabel);
    ASSERT_TRUE(veld) << label;
    Klik(veld);
    QTest::keyClicks(veld, tekst);
  }
  // The list of train types fills as it drops down.
  QComboBox* treintype = WachtOpVeld<QComboBox>("Treintype", lokTabel);
  ASSERT_TRUE(treintype);
  Klik(treintype);
  ASSERT_TRUE(Wacht([&] { return treintype->view()->isVisible() && treintype->findText("Sneltrein") >= 0; }, 3000));
  // The open list ignores a release for a double-click interval after it
  // shows (the release of the click that opened it).
  Pauze(QApplication::doubleClickInterval() + 100);
  {
    QAbstractItemView* lijst = treintype->view();
    const QRect vak = lijst->visualRect(treintype->model()->index(treintype->findText("Sneltrein"), 0));
    QTest::mouseClick(lijst->viewport(), Qt::LeftButton, Qt::NoModifier, vak.center());
  }
  ASSERT_TRUE(Wacht([&] { return treintype->currentText() == "Sneltrein"; }, 2000));
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Bewerken", "Verwerken"}));
  ASSERT_TRUE(Wacht([&] { return lokTabel->Status == u_f_childini::kStatusBladeren; })) << vanger.Teksten();
  ASSERT_TRUE(Wacht([&] { return Lok("Ovaallok") != nullptr; })) << Toestand();
  Bewaar("locomotief");
  lokken->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden locomotieven") == nullptr; }));

  // ---- The locomotive onto block 1 of the live diagram ----
  // The diagram came up maximised (as the windows before it): its restore
  // button in the menu bar's corner, then the overview in front.
  QMdiSubWindow* diagram = Venster("Baanoverzicht");
  ASSERT_TRUE(diagram) << Titels();
  if (diagram->isMaximized()) {
    QWidget* hoek = mdi->menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(hoek && hoek->isVisible());
    Klik(hoek, QPoint(hoek->width() / 2, hoek->height() / 2));
    ASSERT_TRUE(Wacht([&] { return !diagram->isMaximized(); }, 2000));
  }
  // The row of the locomotive, found by what it shows, dragged onto the
  // panel of block 1.
  QMdiSubWindow* overzicht = Venster("Overzicht locomotieven");
  ASSERT_TRUE(overzicht) << Titels();
  // (The overview builds its rows again when the layout is rebuilt.)
  auto lokRij = [&]() -> QLineEdit* {
    QMdiSubWindow* o = Venster("Overzicht locomotieven");
    if (o)
      for (QLineEdit* cel : o->findChildren<QLineEdit*>())
        if (cel->isVisible() && cel->text() == "(0) OL1") return cel;
    return nullptr;
  };
  QLineEdit* rij = lokRij();
  ASSERT_TRUE(rij);
  u_varrdn::TBlok* blok1 = nullptr;
  for (u_varrdn::TBlok* b : mdi->Blokken)
    if (b && b->Nummer == 1) blok1 = b;
  ASSERT_TRUE(blok1 && blok1->Paneel && blok1->Paneel->isVisible());
  QWidget* paneel1 = blok1->Paneel;
  ASSERT_TRUE(*SleepMetLus(rij, rij->rect().center(), paneel1, paneel1->rect().center()));
  // The overview and the block say where the locomotive stands.
  u_lok::TLokRij* lok = Lok("Ovaallok");
  ASSERT_TRUE(lok);
  ASSERT_TRUE(Wacht([&] { return lok->HuidigBlok && lok->HuidigBlok->Nummer == 1; }, 3000)) << Toestand();
  QLineEdit* inBlok = Cel(lok, u_f_over::kBlok);
  ASSERT_TRUE(inBlok);
  EXPECT_TRUE(Wacht([&] { return schermtekst::ToontTekst(inBlok, "1"); }, 3000));
  Bewaar("lok_op_blok");

  // ---- The detectors: each block's properties, page "Bezetmeldingen",
  // the cell of every incoming block, its "..." button and the first point
  // chosen in "Bezetmeldpunten": block n reports on 10.n ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Blokken"}));
  ASSERT_TRUE(Wacht([&] { return (blokken = Venster("Onderhouden blokken")) != nullptr; }));
  blokken->showMaximized();
  Pauze(300);
  editor = dynamic_cast<u_f_blok::Tf_blok*>(blokken->widget());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->Blokken.size(), 4u);
  for (int nummer = 1; nummer <= 4; ++nummer) {
    SCOPED_TRACE("blok " + std::to_string(nummer));
    const QString melder = QString("10.%1").arg(nummer);
    int rijen = 0, uitgangenAan = 0;
    auto eigenschappen = OpModaal<QDialog>(
        mdi,
        [&](QDialog& d) {
          auto sluit = qScopeGuard([&] {
            // Whatever went wrong, the dialog does not stay open.
            if (d.isVisible())
              if (QPushButton* weg = Zoek<QPushButton>("Annuleren", &d)) Klik(weg);
          });
          // Page "Algemeen/Richtingen": from every incoming block (a tab
          // of "Uit blok:") every exit allowed, each a box captioned with
          // the number of the block it leads to.
          QTabBar* uitBlok = nullptr;
          for (QTabBar* t : d.findChildren<QTabBar*>()) {
            bool ok = t->isVisible() && t->count() > 0;
            for (int i = 0; ok && i < t->count(); ++i) t->tabText(i).toInt(&ok);
            if (ok) uitBlok = t;
          }
          ASSERT_TRUE(uitBlok);
          for (int i = 0; i < uitBlok->count(); ++i) {
            Klik(uitBlok, uitBlok->tabRect(i).center());
            ASSERT_TRUE(Wacht([&] { return uitBlok->currentIndex() == i; }, 2000));
            for (QCheckBox* naar : d.findChildren<QCheckBox*>()) {
              bool getal = false;
              naar->text().toInt(&getal);
              if (!getal || !naar->isVisible() || naar->isChecked()) continue;
              Klik(naar);
              EXPECT_TRUE(Wacht([&] { return naar->isChecked(); }, 2000)) << naar->text().toStdString();
              ++uitgangenAan;
            }
          }
          QTabWidget* paginas = d.findChild<QTabWidget*>();
          ASSERT_TRUE(paginas);
          for (int i = 0; i < paginas->count(); ++i)
            if (ZonderAmp(paginas->tabText(i)) == "Bezetmeldingen")
              Klik(paginas->tabBar(), paginas->tabBar()->tabRect(i).center());
          QTableWidget* grid = nullptr;
          for (QTableWidget* t : d.findChildren<QTableWidget*>())
            if (t->isVisible() && t->horizontalHeaderItem(1) &&
                t->horizontalHeaderItem(1)->text() == "Te verwachten bezetmelders")
              grid = t;
          ASSERT_TRUE(grid) << "page \"Bezetmeldingen\" not shown";
          for (int r = 0; r < grid->rowCount(); ++r) {
            if (!grid->item(r, 0) || grid->item(r, 0)->text().isEmpty()) continue;
            ++rijen;
            Klik(grid->viewport(), grid->visualRect(grid->model()->index(r, 1)).center());
            QToolButton* knop = nullptr;
            ASSERT_TRUE(Wacht([&] { return (knop = Zoek<QToolButton>("...", &d)) != nullptr; }, 2000))
                << "no editor with \"...\" over row " << r;
            auto punten = OpModaal<QDialog>(
                mdi,
                [&](QDialog& p) {
                  auto weg = qScopeGuard([&] {
                    if (p.isVisible())
                      if (QPushButton* annuleer = Zoek<QPushButton>("Annuleren", &p)) Klik(annuleer);
                  });
                  QTableWidget* punt = p.findChild<QTableWidget*>();
                  ASSERT_TRUE(punt);
                  Klik(punt->viewport(), punt->visualRect(punt->model()->index(0, 0)).center());
                  QComboBox* keuze = nullptr;
                  ASSERT_TRUE(Wacht([&] {
                    for (QComboBox* c : punt->viewport()->findChildren<QComboBox*>())
                      if (c->isVisible()) keuze = c;
                    return keuze != nullptr;
                  }, 2000));
                  ASSERT_TRUE(KiesInCombo(keuze, melder)) << keuze->count();
                  ASSERT_TRUE(Wacht([&] { return punt->item(0, 0) && punt->item(0, 0)->text() == melder; }, 2000));
                  Klik(Zoek<QPushButton>("OK", &p));
                  ASSERT_TRUE(Wacht([&] { return !p.isVisible(); }, 2000)) << vanger.Teksten();
                },
                20000, "Bezetmeldpunten");
            Klik(knop);
            ASSERT_TRUE(Wacht([&] { return *punten; }, 3000));
            ASSERT_TRUE(Wacht([&] { return grid->item(r, 1) && grid->item(r, 1)->text().contains(melder); }, 2000))
                << (grid->item(r, 1) ? grid->item(r, 1)->text().toStdString() : "");
          }
          Pauze(100);
          Bewaar(QString("bezetmelders_%1").arg(nummer).toLatin1().constData());
          Klik(Zoek<QPushButton>("OK", &d));
          ASSERT_TRUE(Wacht([&] { return !d.isVisible(); }, 3000)) << vanger.Teksten();
        },
        20000, "Eigenschappen");
    u_blkvar::TBlokOH* b = blok(nummer);
    ASSERT_TRUE(b);
    ASSERT_TRUE(Popup(b, b->rect().center(), "Eigenschappen"));
    ASSERT_TRUE(Wacht([&] { return *eigenschappen; }, 5000));
    EXPECT_EQ(rijen, nummer == 4 ? 2 : 1);
    EXPECT_EQ(uitgangenAan, nummer == 1 || nummer == 4 ? 2 : 1);
  }
  Klik(KnopVan(blokBalk, "Save de wijzigingen"));
  ASSERT_TRUE(Wacht([&] { return !KnopVan(blokBalk, "Save de wijzigingen")->isEnabled(); })) << vanger.Teksten();
  // One entry per incoming block, each with its point: 10.4 from 2 and from 3.
  {
    const std::string bestand = Bestand("Blok.dba");
    auto keer = [&](const std::string& t) {
      int n = 0;
      for (size_t p = bestand.find(t); p != std::string::npos; p = bestand.find(t, p + 1)) ++n;
      return n;
    };
    EXPECT_EQ(keer("BLVN\t"), 5);
    EXPECT_EQ(keer("BLRI\t"), 6);
    for (auto [punt, aantal] : {std::pair{"@101#", 1}, std::pair{"@102#", 1}, std::pair{"@103#", 1}, std::pair{"@104#", 2}})
      EXPECT_EQ(keer(punt), aantal) << punt;
  }
  blokken->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Onderhouden blokken") == nullptr && mdi->Hoofdtimers().Meldingen.empty(); }, 20000));


  // ---- The routes: in the designer's route mode each pair of blocks
  // chosen in the tools window, a line of the drawing clicked into its
  // route; the loop's turnouts taken into the routes over it from their
  // popup ("Geselecteerd"), a click setting the branch; saved with the
  // toolbar ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Baanontwerp"}));
  ASSERT_TRUE(Wacht([&] { return (ontwerp = Venster("Baanoverzicht: ")) != nullptr && balk->isVisible(); })) << Titels();
  baan = dynamic_cast<u_f_baan::Tf_baan*>(ontwerp->widget());
  ASSERT_TRUE(baan);
  Pauze(300);
  // A line of its own for every route (two routes over one line could
  // never be set at once).
  for (QPoint p : {QPoint(200, 450), QPoint(350, 450), QPoint(200, 580)}) ASSERT_TRUE(Popup(baan, p, "Nieuwe lijn"));
  ASSERT_EQ(baan->LijnLijst.size(), 5u);
  Klik(KnopVan(balk, "Vastleggen wisselstraten"));
  ASSERT_EQ(baan->SoortActie, u_f_baan::oaWisselStraten);
  QComboBox* paren = nullptr;
  ASSERT_TRUE(Wacht([&] {
    for (QComboBox* c : baan->FormTool->findChildren<QComboBox*>())
      if (c->isVisible() && c->count() > 0 && c->itemText(0).startsWith("Van: ")) paren = c;
    return paren != nullptr;
  }, 2000)) << "no list of block pairs in the tools window";
  ASSERT_EQ(paren->count(), 5);
  // Each pair with the turnout its route goes over (none for 4 -> 1) and
  // whether over the branch.
  struct Route {
    const char* paar;
    const QPoint* wissel;
    bool afbuigend;
  };
  const Route routesDoorLus[] = {{"Van: 1 naar: 2", &kWisselLinks, false},
                                 {"Van: 1 naar: 3", &kWisselLinks, true},
                                 {"Van: 2 naar: 4", &kWisselRechts, false},
                                 {"Van: 3 naar: 4", &kWisselRechts, true},
                                 {"Van: 4 naar: 1", nullptr, false}};
  for (size_t i = 0; i < std::size(routesDoorLus); ++i) {
    const Route& r = routesDoorLus[i];
    SCOPED_TRACE(r.paar);
    const u_bnvar::TLijnen* lijn = baan->LijnLijst[i];
    ASSERT_GE(lijn->Punten.size(), 2u);
    const QPoint opLijn = (lijn->Punten[0] + lijn->Punten[1]) / 2;
    ASSERT_TRUE(KiesInCombo(paren, r.paar));
    QWidget* doel = baan->childAt(opLijn) ? baan->childAt(opLijn) : baan;
    Klik(doel, doel->mapFrom(baan, opLijn));
    Pauze(100);
    if (!r.wissel) continue;
    Wissels::TWissel* w = WisselOp(baan, *r.wissel);
    ASSERT_TRUE(w) << "no turnout where it was put";
    ASSERT_TRUE(Popup(w, w->rect().center(), "Geselecteerd"));
    ASSERT_TRUE(Wacht([&] { return w->Getbezet(); }, 2000));
    // The route's list in the tools window names the turnout by its number.
    const QString nummer = QString::number(w->WisselNummer);
    EXPECT_TRUE(Wacht([&] {
      for (QListWidget* l : baan->FormTool->findChildren<QListWidget*>())
        if (l->isVisible() && !l->findItems(nummer, Qt::MatchExactly).isEmpty()) return true;
      return false;
    }, 2000)) << nummer.toStdString();
    if (r.afbuigend != (w->GeefStand() == 1)) Klik(w, w->rect().center());
    EXPECT_EQ(w->GeefStand(), r.afbuigend ? 1 : 0);
    Pauze(100);
    Bewaar(QString("route_%1").arg(i + 1).toLatin1().constData());
  }
  Bewaar("routes");
  Klik(KnopVan(balk, "Ontwerp tekenen"));
  bewaar = KnopVan(balk, "Save de wijzigingen");
  ASSERT_TRUE(bewaar && bewaar->isEnabled());
  Klik(bewaar);
  ASSERT_TRUE(Wacht([&] { return !bewaar->isEnabled(); })) << vanger.Teksten();
  {
    // Five routes (by their pair of blocks); each turnout in two of them,
    // straight on in one and over its branch in the other.
    const std::string tekening = Bestand("Baan.dba");
    std::set<std::pair<std::string, std::string>> paarSet;
    std::map<std::string, std::multiset<std::string>> standen;
    for (const QString& regel : QString::fromLatin1(tekening).split('\n')) {
      const QStringList v = regel.trimmed().split('\t');
      if (v.size() < 10 || v[0] != "WSTR") continue;
      paarSet.insert({v[2].toStdString(), v[1].toStdString()});
      if (v[8] != "0" && !v[8].isEmpty()) standen[v[8].toStdString()].insert(v[9].toStdString());
    }
    EXPECT_EQ(paarSet.size(), 5u) << tekening;
    ASSERT_EQ(standen.size(), 2u) << tekening;
    for (const auto& [wissel, s] : standen) EXPECT_EQ(s, (std::multiset<std::string>{"0", "1"})) << wissel;
  }
  ontwerp->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Baanoverzicht: ") == nullptr && !balk->isVisible(); }, 20000));
  ASSERT_TRUE(Wacht([&] { return mdi->Hoofdtimers().Meldingen.empty() && mdi->isEnabled(); }, 20000));

  // ---- Communication on, then "Geheel automatisch" ----
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Rijden", "Centrale eenheid"}));
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Rijden", "Rijden volgens", "Geheel automatisch"}));
  ASSERT_TRUE(Wacht([&] { return mdi->Rijmodus().IsGeheelAutomatisch(); }, 2000));
  // The locomotive stands "Handmatig": its driving window from a double
  // click on its row, and there "Start" (automatic running).
  rij = lokRij();
  ASSERT_TRUE(rij) << Titels();
  QTest::mouseDClick(rij, Qt::LeftButton, Qt::NoModifier, rij->rect().center());
  u_f_lory::Tf_lory* rijwindow = nullptr;
  ASSERT_TRUE(Wacht([&] { return (rijwindow = Rijwindow(lok)) != nullptr; }, 3000)) << Titels();
  QToolButton* start = nullptr;
  ASSERT_TRUE(Wacht([&] { return (start = Zoek<QToolButton>("Start", rijwindow)) != nullptr && start->isEnabled(); }, 3000))
      << (start ? "\"Start\" disabled" : "no \"Start\"") << "\n" << Toestand();
  Klik(start);
  // The train runs the oval: out of block 1 over one track of the loop
  // (2 or 3, as the chance of the exits gives it), through 4 and back into
  // 1, its driving window saying where it is. The first time on each track
  // of the loop the clock waits until the driving window shows it, and the
  // screen is kept.
  std::vector<int> bezocht;
  std::set<int> lus;
  auto volg = [&] {
    const int nu = lok->HuidigBlok ? lok->HuidigBlok->Nummer : 0;
    if (!nu || (!bezocht.empty() && bezocht.back() == nu)) return;
    bezocht.push_back(nu);
    if ((nu != 2 && nu != 3) || !lus.insert(nu).second) return;
    EXPECT_TRUE(Wacht([&] {
      u_f_lory::Tf_lory* r = Rijwindow(lok);
      return r && schermtekst::ToontTekst(r->lbl_inblok, QString::number(nu));
    }, 3000)) << nu;
    Bewaar(nu == 2 ? "lus_2" : "lus_3");
  };
  const bool rond = RijdTot([&] {
    volg();
    return bezocht.size() >= 4;
  }, 30000);
  std::string pad;
  for (int b : bezocht) pad += std::to_string(b) + " ";
  ASSERT_TRUE(rond) << pad << "\n" << Toestand();
  EXPECT_TRUE(pad == "1 2 4 1 " || pad == "1 3 4 1 ") << pad;
  ASSERT_TRUE(rijwindow = Rijwindow(lok));
  EXPECT_TRUE(Wacht([&] { return schermtekst::ToontTekst(rijwindow->lbl_inblok, "1"); }, 3000));
  Bewaar("rondje");
  // It goes on round after round, until it has gone over both tracks of
  // the loop and is back in block 1; every step one of the oval's.
  const bool beideSporen = RijdTot([&] {
    volg();
    return lus.size() == 2 && bezocht.back() == 1;
  }, 400000);
  pad.clear();
  for (int b : bezocht) pad += std::to_string(b) + " ";
  ASSERT_TRUE(beideSporen) << pad << "\n" << Toestand();
  const std::set<std::pair<int, int>> ovaal = {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 1}};
  for (size_t i = 1; i < bezocht.size(); ++i)
    EXPECT_EQ(ovaal.count({bezocht[i - 1], bezocht[i]}), 1u) << pad;
  Bewaar("beide_sporen");

  // ---- "Einde" from the menu and the program started again: the
  // database, its layout, the locomotive and where it stands are back ----
  const std::string baanVoor = Bestand("Baan.dba"), blokVoor = Bestand("Blok.dba");
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Algemeen", "Einde"}));
  ASSERT_TRUE(Wacht([&] { return !mdi->isVisible(); }, 20000)) << vanger.Teksten();
  Sluit();
  vanger.berichten.clear();
  testhulp::AlsNieuwProces(map);
  u_programma::ZetStandaardOpties();
  vensters = u_programma::MaakVensters();
  mdi = vensters.Mdi.get();
  mdi->show();
  ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && !mdi->LokRijen.empty(); }, 20000))
      << vanger.Teksten();
  volgendeSimulatie = 0;
  EXPECT_EQ(u_varia::DatabaseNaam, "Ovaal");
  EXPECT_EQ(Bestand("Baan.dba"), baanVoor);
  EXPECT_EQ(Bestand("Blok.dba"), blokVoor);
  lok = Lok("Ovaallok");
  ASSERT_TRUE(lok) << Toestand();
  ASSERT_TRUE(lok->HuidigBlok) << Toestand();
  EXPECT_EQ(lok->HuidigBlok->Nummer, 1);
  int panelen = 0;
  for (u_varrdn::TBlok* b : mdi->Blokken) panelen += b && b->Paneel && b->Paneel->isVisible();
  EXPECT_EQ(panelen, 4);
  inBlok = Cel(lok, u_f_over::kBlok);
  ASSERT_TRUE(inBlok);
  EXPECT_TRUE(Wacht([&] { return schermtekst::ToontTekst(inBlok, "1"); }, 3000));
  Pauze(300);
  Bewaar("weer_gestart");
  // The drawing in the designer as it was left.
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Baanontwerp"}));
  ASSERT_TRUE(Wacht([&] { return (ontwerp = Venster("Baanoverzicht: ")) != nullptr; })) << Titels();
  baan = dynamic_cast<u_f_baan::Tf_baan*>(ontwerp->widget());
  ASSERT_TRUE(baan);
  EXPECT_EQ(baan->BlokLijst.size(), 4u);
  EXPECT_EQ(baan->LijnLijst.size(), 5u);
  EXPECT_EQ(baan->LijstMetStootblok.size(), 1u);
  EXPECT_EQ(baan->LijstMetWissels.size(), 2u);
  // The turnouts where they were put, with their numbers.
  for (auto [plek, nummer] : {std::pair{kWisselLinks, 201}, std::pair{kWisselRechts, 202}}) {
    Wissels::TWissel* w = WisselOp(baan, plek);
    ASSERT_TRUE(w) << nummer;
    EXPECT_EQ(w->WisselNummer, nummer);
  }
  ontwerp->close();
  ASSERT_TRUE(Wacht([&] { return Venster("Baanoverzicht: ") == nullptr; }, 20000));
  EXPECT_EQ(Bestand("Baan.dba"), baanVoor);
}

}  // namespace
