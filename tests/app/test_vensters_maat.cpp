// Windows as the operator first sees them, opened from the menus on a
// writable copy of the demo in a main window of 1280 x 1024:
// - a table window's edit pane is as wide as its captions need, on every page;
// - a label whose text has a mnemonic has the control it names as its buddy
//   (without one the "&" shows as it stands);
// - a window opens whole inside the visible area, at least at its layout's
//   minimum size, also when the stored place lies outside it;
// - Qt's own texts are Dutch once the program's start has loaded them;
// - a cell of the loco overview shows the start of a text wider than it,
//   the status bar's panels keep their order and room in a narrow main
//   window, and the fields of "Initialisaties" are labelled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QImage>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTextDocument>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ansi.h"
#include "berichten.h"
#include "demohulp.h"
#include "inifile.h"
#include "maathulp.h"
#include "mdihulp.h"
#include "u_f_mdi_opbouw.h"
#include "u_actievensters.h"
#include "u_beheervensters.h"
#include "u_f_blok.h"
#include "u_f_baov.h"
#include "u_f_childini.h"
#include "u_f_datk.h"
#include "u_f_init.h"
#include "u_f_nwdb.h"
#include "u_f_over.h"
#include "u_f_spkm.h"
#include "u_lok_rij.h"
#include "u_lokvensters.h"
#include "u_programma.h"
#include "u_seinvensters.h"
#include "u_statvensters.h"
#include "u_tabelvensters.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace {


TEST_F(VenstersMaat, TheEditPaneOfATableWindowGivesEveryCaptionItsRoom) {
  const std::pair<const char*, QAction*> vensters[] = {
      {"variabele treinroute", mdi->mo_drgl}, {"vaste treinroute", mdi->mo_dvhe},
      {"aanvulling blokgegevens", mdi->mo_blav}, {"tel functies", mdi->mo_telf},
      {"sequensen", mdi->mo_lseq},           {"treintypes", mdi->mo_type},
      {"speciale acties", mdi->mo_acti},
      {"locomotieven", mdi->mo_loko},        {"sporen station", mdi->mo_spst},
      {"blokgroepen", mdi->mo_opst},         {"digitale onderdelen", mdi->mo_bztm},
  };
  for (const auto& [wat, item] : vensters) {
    SCOPED_TRACE(wat);
    ASSERT_NE(item, nullptr);
    auto* venster = dynamic_cast<u_f_childini::Tf_childini*>(Open(item));
    ASSERT_NE(venster, nullptr) << vanger_.Teksten();
    QTabWidget* paneel = venster->PageControl1;
    EXPECT_GE(paneel->width(), 289);
    // The list beside it keeps room too.
    EXPECT_GT(venster->lst_records->width(), 50);
    for (int i = 0; i < paneel->count(); ++i) {
      if (!paneel->isTabVisible(i)) continue;
      paneel->setCurrentIndex(i);
      QApplication::processEvents();
      EXPECT_EQ(AfgeknipteTeksten(paneel->widget(i)), std::vector<std::string>{})
          << platform::NaarAnsi(paneel->tabText(i));
    }
    venster->Kader()->close();
    QApplication::processEvents();
  }
}

TEST_F(VenstersMaat, ALabelWithAMnemonicNamesItsControl) {
  const std::pair<const char*, QAction*> vensters[] = {
      {"locomotieven", mdi->mo_loko},        {"handregelaars", mdi->mo_hand},
      {"soorten functies", mdi->mo_lofu},    {"speciale acties", mdi->mo_acti},
      {"tel functies", mdi->mo_telf},        {"sequensen", mdi->mo_lseq},
      {"communicatie logging", mdi->ma_log}, {"sporen station", mdi->mo_spst},
      {"blokgroepen", mdi->mo_opst},         {"digitale onderdelen", mdi->mo_bztm},
  };
  for (const auto& [wat, item] : vensters) {
    SCOPED_TRACE(wat);
    ASSERT_NE(item, nullptr);
    Tf_child* venster = Open(item);
    ASSERT_NE(venster, nullptr) << vanger_.Teksten();
    EXPECT_EQ(LosseAmpersands(venster), std::vector<std::string>{});
  }
  // The dialogs the menus show modally.
  u_f_datk::Tf_datk kies;
  EXPECT_EQ(LosseAmpersands(&kies), std::vector<std::string>{}) << "Selecteer database";
  u_f_nwdb::Tf_nwdb nieuw({"COM1", "COM2"});
  EXPECT_EQ(LosseAmpersands(&nieuw), std::vector<std::string>{}) << "Nieuwe database";
}

TEST_F(VenstersMaat, AWindowOpensWholeInsideTheArea) {
  // Stored places past the right and bottom edges and above the area, and
  // sizes that would leave only a title bar.
  platform::TIniFile& ini = *u_varia::IniFile;
  ini.WriteString("Forms", "f_stat", "-40,1200,20,120");
  ini.WriteString("Forms", "f_dsta", "900,1100,20,120");
  ini.WriteString("Forms", "f_loko", "800,1100");
  ini.WriteString("Forms", "f_log", "700,-30");
  const std::pair<const char*, QAction*> vensters[] = {
      {"statistieken", mdi->ma_stat},       {"dagstatistiek", mdi->ma_dsta},
      {"locomotieven", mdi->mo_loko},
      {"treintypes", mdi->mo_type},         {"vaste treinroute", mdi->mo_dvhe},
      {"logische acties", mdi->mo_aclo},
      {"aanvulling blokgegevens", mdi->mo_blav}, {"communicatie logging", mdi->ma_log},
      {"logboek", mdi->mo_wlbk},            {"sporen station", mdi->mo_spst},
      {"blokgroepen", mdi->mo_opst},        {"digitale onderdelen", mdi->mo_bztm},
  };
  std::vector<std::string> geopend;
  for (const auto& [wat, item] : vensters) {
    SCOPED_TRACE(wat);
    ASSERT_NE(item, nullptr);
    Tf_child* venster = Open(item);
    ASSERT_NE(venster, nullptr) << vanger_.Teksten();
    geopend.push_back(wat);
    const QRect kader = Kader(venster);
    EXPECT_TRUE(Gebied().contains(kader)) << kader.x() << "," << kader.y() << " " << kader.width() << "x"
                                          << kader.height();
    const QSize minimum = venster->Kader()->minimumSizeHint();
    EXPECT_GE(kader.width(), minimum.width());
    EXPECT_GE(kader.height(), minimum.height());
    // More than a title bar: the window's own content shows.
    EXPECT_GE(venster->height(), 100);
    EXPECT_GE(venster->width(), 200);
  }
  // "Status bezetmeldpunten" as its menu item makes it.
  auto* bezet = new u_f_spkm::Tf_spkm(mdi.get(), mdi->MdiArea, true);
  geopend_.emplace_back(bezet);
  bezet->Toon();
  QApplication::processEvents();
  EXPECT_TRUE(Gebied().contains(Kader(bezet)));
  EXPECT_GE(bezet->Kader()->width(), bezet->Kader()->minimumSizeHint().width());
  EXPECT_GE(bezet->Kader()->height(), bezet->Kader()->minimumSizeHint().height());
  EXPECT_GE(bezet->height(), 100);
  std::printf("Geopend: %zu vensters\n", geopend.size() + 1);
}

// Clicks a button of the title bar of Sub where the style draws it.
void KlikTitelKnop(QMdiSubWindow* Sub, QStyle::SubControl Knop) {
  QStyleOptionTitleBar opt;
  opt.initFrom(Sub);
  opt.titleBarFlags = Sub->windowFlags();
  opt.titleBarState = Sub->windowState();
  opt.subControls = QStyle::SC_All;
  opt.rect = QRect(0, 0, Sub->width(), Sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, Sub));
  const QRect knop = Sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, Knop, Sub);
  // The pointer comes over the button before it is pressed.
  QTest::mouseMove(Sub, knop.center());
  QTest::mouseClick(Sub, Qt::LeftButton, {}, knop.center());
  QApplication::processEvents();
}

TEST_F(VenstersMaat, AWindowOpensAtItsOwnPlaceWhileAnotherIsMaximised) {
  // The operator maximises "Treintypes" with its title bar's button.
  Tf_child* types = Open(mdi->mo_type);
  ASSERT_NE(types, nullptr) << vanger_.Teksten();
  QMdiSubWindow* sub = types->SubWindow();
  ASSERT_NE(sub, nullptr);
  KlikTitelKnop(sub, QStyle::SC_TitleBarMaxButton);
  ASSERT_TRUE(sub->isMaximized());
  // Windows opened from the menu then: one at the place it stored, one at
  // a stored place past the edges, one that stored none.
  platform::TIniFile& ini = *u_varia::IniFile;
  ini.WriteString("Forms", "f_log", "120,160");
  ini.WriteString("Forms", "f_loko", "900,1200");
  struct TGeval {
    const char* Wat;
    QAction* Item;
    QPoint Plaats;  // (-1, -1): anywhere inside the area
  };
  const TGeval gevallen[] = {
      {"communicatie logging", mdi->ma_log, {160, 120}},
      {"locomotieven", mdi->mo_loko, {-1, -1}},
      {"dagstatistiek", mdi->ma_dsta, {-1, -1}},
  };
  for (const TGeval& g : gevallen) {
    SCOPED_TRACE(g.Wat);
    Tf_child* venster = Open(g.Item);
    ASSERT_NE(venster, nullptr) << vanger_.Teksten();
    EXPECT_FALSE(venster->Kader()->isMaximized()) << "opens maximised as the active window was";
    const QRect kader = Kader(venster);
    EXPECT_TRUE(Gebied().contains(kader)) << kader.x() << "," << kader.y() << " " << kader.width() << "x"
                                          << kader.height();
    EXPECT_GE(kader.width(), venster->Kader()->minimumSizeHint().width());
    EXPECT_GE(kader.height(), venster->Kader()->minimumSizeHint().height());
    if (g.Plaats.x() >= 0) EXPECT_EQ(kader.topLeft(), g.Plaats);
  }
  // The maximised window stays as the operator left it, behind them.
  EXPECT_TRUE(sub->isMaximized());
}

// The number of colours in the picture of W.
int Kleuren(QWidget* W) {
  const QImage beeld = W->grab().toImage();
  std::set<QRgb> kleuren;
  for (int y = 0; y < beeld.height(); ++y)
    for (int x = 0; x < beeld.width(); ++x) kleuren.insert(beeld.pixel(x, y));
  return static_cast<int>(kleuren.size());
}

TEST_F(VenstersMaat, ToolbarAndRecordButtonsShowPicturesAndFitTheRow) {
  // Every button of the shown toolbars stands in view, none behind the
  // overflow arrow, and shows a picture; its caption is the tooltip.
  int knoppen = 0;
  for (QToolBar* balk : {mdi->tb_algemeen, mdi->tb_onderhouden}) {
    ASSERT_NE(balk, nullptr);
    // Both bars shown, as with a table window active.
    balk->show();
    QApplication::processEvents();
    for (QAction* a : balk->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      SCOPED_TRACE(platform::NaarAnsi(a->toolTip()));
      QWidget* knop = balk->widgetForAction(a);
      ASSERT_NE(knop, nullptr);
      EXPECT_TRUE(knop->isVisible());
      EXPECT_FALSE(a->icon().isNull());
      EXPECT_FALSE(a->toolTip().isEmpty());
      EXPECT_GT(Kleuren(knop), 2) << "a blank button";
      ++knoppen;
    }
  }
  EXPECT_GE(knoppen, 20);
  // The record buttons under a table list.
  auto* venster = dynamic_cast<u_f_childini::Tf_childini*>(Open(mdi->mo_type));
  ASSERT_NE(venster, nullptr) << vanger_.Teksten();
  for (QToolButton* b : {venster->tbb_edit, venster->tbb_oke, venster->tbb_noke, venster->tbb_kopie, venster->tbb_new,
                         venster->tbb_del}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_FALSE(b->toolTip().isEmpty());
    if (b->isVisible()) EXPECT_GT(Kleuren(b), 2) << "a blank button";
  }
}

TEST_F(VenstersMaat, TheOverviewsStatusCellShowsTheStartOfALongText) {
  mdi->MaakLokVensters();
  ASSERT_NE(mdi->f_over, nullptr);
  mdi->OpbouwVenster().LokOverzichtVullen();
  ASSERT_FALSE(mdi->LokRijen.empty());
  u_lok::TLokRij* lok = mdi->LokRijen.front();
  mdi->f_over->ZetZichtbaar(true);
  QWidget* venster = mdi->f_over->Venster();
  // The cell that shows a text.
  auto cel = [&](const QString& Tekst) -> QLineEdit* {
    for (QLineEdit* e : venster->findChildren<QLineEdit*>())
      if (e->isVisible() && e->text() == Tekst) return e;
    return nullptr;
  };
  const QString lang = "Vertrek over: 0:12 min, daarna naar het opstelspoor";
  lok->StatusbalkTekst = platform::NaarAnsi(lang);
  mdi->f_over->VerversRegels(true);
  QApplication::processEvents();
  QLineEdit* status = cel(lang);
  ASSERT_NE(status, nullptr);
  ASSERT_GT(status->fontMetrics().horizontalAdvance(lang), status->width()) << "the text is wider than its cell";
  const QImage heel = status->grab().toImage();
  // The same cell with only the first word: the letters at the left edge
  // are the same.
  lok->StatusbalkTekst = "Vertrek";
  mdi->f_over->VerversRegels(true);
  QApplication::processEvents();
  ASSERT_EQ(cel("Vertrek"), status);
  const QImage begin = status->grab().toImage();
  const int breedte = status->fontMetrics().horizontalAdvance("Vertr");
  EXPECT_EQ(heel.copy(0, 0, breedte, heel.height()), begin.copy(0, 0, breedte, begin.height()))
      << "the cell shows the end of the text, not its start";
}

TEST_F(VenstersMaat, TheStatusBarPanelsKeepTheirOrderAndRoomInANarrowMainWindow) {
  // Long texts in every panel that takes one.
  const char* teksten[] = {"Zorvalen", "Maatdemo met een lange naam", "Intellibox / TWIN-Center", "Rijdend: 12",
                           "Te verwerken: 345", nullptr, "Moment geduld a.u.b. Het programma wordt gestart!"};
  for (int i : {1, 2, 3, 4, 6}) mdi->ZetStatusPaneel(i, teksten[i]);
  QApplication::processEvents();
  QStatusBar* balk = mdi->statusBar();
  // The panels as they stand in the bar, left to right.
  auto panelen = [&] {
    std::vector<QWidget*> p;
    for (QLabel* l : balk->findChildren<QLabel*>())
      if (l->isVisible()) p.push_back(l);
    p.push_back(mdi->NetwerkPaneel);
    std::sort(p.begin(), p.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return p;
  };
  // Just room for the first six panels; and a main window of 800 pixels.
  const QWidget* zesde = panelen().at(5);
  const int krap = zesde->mapTo(mdi.get(), QPoint(zesde->width(), 0)).x() + 20;
  for (int breedte : {krap, 800}) {
    SCOPED_TRACE(breedte);
    mdi->setGeometry(0, 0, breedte, 600);
    QApplication::processEvents();
    EXPECT_EQ(mdi->width(), breedte);
    const std::vector<QWidget*> p = panelen();
    ASSERT_EQ(p.size(), 7u);
    const QRect bar(balk->mapToGlobal(QPoint()), balk->size());
    for (size_t i = 0; i < p.size(); ++i) {
      SCOPED_TRACE(i);
      const QRect r(p[i]->mapToGlobal(QPoint()), p[i]->size());
      if (auto* l = qobject_cast<QLabel*>(p[i])) {
        ASSERT_NE(teksten[i], nullptr) << "the network panel moved";
        EXPECT_EQ(platform::NaarAnsi(l->text()), teksten[i]);
      }
      if (i > 0) {
        const QRect vorige(p[i - 1]->mapToGlobal(QPoint()), p[i - 1]->size());
        EXPECT_GT(r.left(), vorige.right()) << "over the panel before it";
      }
      // Every panel but the last one stands whole and shows its whole text;
      // the last one gives way.
      if (i + 1 < p.size()) {
        EXPECT_TRUE(bar.contains(r));
        EXPECT_GE(p[i]->width(), p[i]->sizeHint().width());
      }
    }
  }
}

TEST_F(VenstersMaat, TheResetsWindowLabelsItsTimeAndAxisFields) {
  auto* init = dynamic_cast<u_f_init::Tf_init*>(Open(mdi->ma_init));
  ASSERT_NE(init, nullptr) << vanger_.Teksten();
  // Page, label, and what its field holds.
  const struct {
    QWidget* pagina;
    const char* label;
    QWidget* veld;
  } velden[] = {
      {init->tab_klok, "Uur", init->cmb_uur},          {init->tab_klok, "Minuut", init->cmb_min},
      {init->tab_joystick, "X-as", init->edt_xas},     {init->tab_joystick, "Y-as", init->edt_yas},
      {init->tab_joystick, "Z-as", init->edt_zas},
  };
  for (const auto& v : velden) {
    SCOPED_TRACE(v.label);
    init->PageControl1->setCurrentWidget(v.pagina);
    QApplication::processEvents();
    QLabel* label = nullptr;
    for (QLabel* l : v.pagina->findChildren<QLabel*>())
      if (l->isVisible() && l->text() == v.label) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), v.veld);
    // The field stands right of its label, on the same line.
    const QRect l(label->mapTo(init, QPoint(0, 0)), label->size());
    const QRect f(v.veld->mapTo(init, QPoint(0, 0)), v.veld->size());
    EXPECT_TRUE(v.veld->isVisible());
    EXPECT_GE(f.left(), l.right());
    EXPECT_TRUE(f.top() <= l.center().y() && l.center().y() <= f.bottom());
  }
  EXPECT_EQ(init->cmb_uur->count(), 24);
  EXPECT_EQ(init->cmb_min->count(), 12);
}

TEST(QtTeksten, QtsOwnButtonsSpeakDutchOnceTheStartLoadedThem) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
  QTranslator* vertaling = u_programma::LaadQtVertaling();
  ASSERT_NE(vertaling, nullptr) << "de Qt-vertalingen (qt6-translations-l10n) ontbreken";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Annuleren");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Zoeken in:");
  // The other tests of this program read Qt's English texts.
  QCoreApplication::removeTranslator(vertaling);
  delete vertaling;
}

}  // namespace

// The main window may go while windows that report to it are still open,
// and a window's frame may be deleted by hand: neither takes a window that
// is half gone for the one it was.
TEST_F(VenstersMaat, WindowsGoWithTheMainWindowAndWithTheirOwnFrame) {
  auto* diagram = new u_f_baov::Tf_baov(&mdi->Model(), mdi->MdiArea);
  diagram->Toon();
  QApplication::processEvents();
  QPointer<QWidget> kader = diagram->Kader();
  QPointer<u_f_baov::Tf_baov> bewaakt = diagram;
  ASSERT_NE(kader.data(), static_cast<QWidget*>(diagram)) << "the diagram stands in a frame of the area";
  delete kader.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bewaakt.isNull()) << "the diagram went with its frame";

  QPointer<Tf_child> stat = Open(mdi->ma_stat);
  QPointer<Tf_child> dagstat = Open(mdi->ma_dsta);
  ASSERT_FALSE(stat.isNull());
  ASSERT_FALSE(dagstat.isNull());
  mdi.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(stat.isNull());
  EXPECT_TRUE(dagstat.isNull());
}
