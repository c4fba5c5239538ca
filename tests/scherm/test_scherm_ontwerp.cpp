// The track-plan designer on a real X server (Xvfb): every page of its tools
// window, the extended signal properties dialog, the route release dialog,
// a found address blinking in the drawing, the drawing with its grid, a
// selected element and the tools window beside it, and the live diagram
// that the reload after a save builds from what was drawn. Each screen is read back and
// judged: a caption of the page shown found in its pixels, a table cell's
// text, the turnout's lines there in one blink phase and gone in the other.
// The screens are kept beside the test program as "scherm_ontwerp_*.png".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QThread>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "../layoutwin/ontwerphulp.h"
#include "ansi.h"
#include "schermhulp.h"
#include "u_f_baov.h"
#include "u_f_bnvs.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_suit.h"
#include "u_vensterfabriek.h"
#include "wm.h"
#include "u_hoofdtimers.h"

namespace {

using namespace ontwerphulp;

void OntwerpSchermPomp(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

QImage OntwerpScherm() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

void OntwerpBewaar(const QImage& beeld, const std::string& naam) {
  beeld.save(QFileInfo(QString(ZORV_SCHERMBEELD)).dir().filePath(QString::fromStdString("scherm_ontwerp_" + naam + ".png")));
}

// True when the widget's text stands on the screen inside the widget.
bool TekstOpScherm(const QImage& scherm, const QWidget* w, const QString& tekst) {
  const schermhulp::TGrijs grijs = schermhulp::NaarGrijs(scherm);
  const QRect gebied(w->mapToGlobal(QPoint(0, 0)) - QPoint(4, 4), w->size() + QSize(8, 8));
  QColor achter = w->palette().color(w->backgroundRole());
  return schermhulp::Zoek(grijs, schermhulp::TekstBeeld(tekst, w->font(), achter), gebied).Gevonden();
}

// Greyed text of a disabled caption: pixels clearly darker than the
// background inside the widget.
bool GrijzeTekstOpScherm(const QImage& scherm, const QWidget* w) {
  const QRect vak(w->mapToGlobal(QPoint(0, 0)), w->size());
  const int achter = qGray(w->palette().color(w->backgroundRole()).rgb());
  int n = 0;
  for (int y = vak.top(); y <= vak.bottom(); ++y)
    for (int x = vak.left(); x <= vak.right(); ++x)
      if (qGray(scherm.pixel(x, y)) < achter - 40) ++n;
  return n > 10;
}

// A caption of a page: the first visible label or button with a text, an
// enabled one when there is one.
const QWidget* Opschrift(QWidget* Pagina, QString& Tekst) {
  const QWidget* grijs = nullptr;
  QString grijsTekst;
  for (QWidget* w : Pagina->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->width() < 20) continue;
    QString t;
    if (auto* l = qobject_cast<QLabel*>(w)) t = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) t = b->text();
    t.remove('&');
    if (t.trimmed().size() < 4 || t.contains('\n')) continue;
    if (w->isEnabled()) {
      Tekst = t;
      return w;
    }
    if (!grijs) {
      grijs = w;
      grijsTekst = t;
    }
  }
  Tekst = grijsTekst;
  return grijs;
}

// The caption stands on the screen: as text when enabled, greyed otherwise.
bool OpschriftOpScherm(const QImage& scherm, const QWidget* w, const QString& tekst) {
  return w->isEnabled() ? TekstOpScherm(scherm, w, tekst) : GrijzeTekstOpScherm(scherm, w);
}

class SchermOntwerp : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
  }
  u_f_baan::Tf_baan& Tekening() {
    SeinDefinitie(1, "N2BRO0", false);
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een"));
      SchrijfBaan(Pagina("Twee"));
      SchrijfWiss(Wiss(10, "35", 3, "0,60,60,35"));
      SchrijfWiss(Wiss(11, "13", 7, "1,200,100,13"));
      TFileWiss s = Wiss(30, "S1B00", 12, "0,60,140,B");
      s.SeinID = 1;
      SchrijfWiss(s);
      SchrijfLijn(Lijn(1, 0, 38, 198));
      SchrijfLijn(Lijn(1, 1, 198, 198));
    });
    u_f_baan::Tf_baan& b = Laad();
    b.setGeometry(300, 20, 700, 500);
    b.show();
    b.FormTool->FormShow();
    b.FormTool->move(10, 20);
    b.FormTool->show();
    b.SetSoortActie(u_f_baan::oaTekenen);
    OntwerpSchermPomp(400);
    return b;
  }
};

TEST_F(SchermOntwerp, ElkeGereedschapsPaginaToontZichZelf) {
  u_f_baan::Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  struct Geval {
    u_f_baan::ohactie Modus;
    const char* Pagina;
  };
  const Geval gevallen[] = {{u_f_baan::oaTekenen, "Algemeen"},          {u_f_baan::oaBezetWisLijn, "BezetWisLijn"},
                            {u_f_baan::oaWisselStraten, "WisselStraten"}, {u_f_baan::oaSeinen, "SeinenProp"},
                            {u_f_baan::oaHandStraten, "HandStraten"},   {u_f_baan::oaOverloop, "Overloop"},
                            {u_f_baan::oaOntkoppel, "OntkoppelProp"},   {u_f_baan::oaWissel, "WisselProp"},
                            {u_f_baan::oaStootBlok, "StootProp"},       {u_f_baan::oaSchakelaar, "SchakelaarProp"},
                            {u_f_baan::oaPerron, "PerronProp"},         {u_f_baan::oaPijl, "PijlProp"}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.Pagina);
    b.SetSoortActie(g.Modus);
    t.adjustSize();
    OntwerpSchermPomp(300);
    QWidget* pagina = t.Notebook1->currentWidget();
    ASSERT_EQ(pagina->objectName().toStdString(), g.Pagina);
    const QImage scherm = OntwerpScherm();
    OntwerpBewaar(scherm.copy(QRect(t.mapToGlobal(QPoint(0, 0)), t.size())), g.Pagina);
    QString tekst;
    const QWidget* w = Opschrift(pagina, tekst);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(OpschriftOpScherm(scherm, w, tekst)) << tekst.toStdString();
  }
  // The palette: a turnout sample stands in the line colour.
  b.SetSoortActie(u_f_baan::oaTekenen);
  OntwerpSchermPomp(300);
  const QImage scherm = OntwerpScherm();
  Wissels::TWissel* monster = t.pal_wissels.front();
  const QRect vak(monster->mapToGlobal(QPoint(0, 0)), monster->size());
  const QRgb lijn = platform::NaarQColor(static_cast<platform::TColor>(u_varia::Kleuren[0])).rgb() & 0xFFFFFF;
  int punten = 0;
  for (int y = vak.top(); y <= vak.bottom(); ++y)
    for (int x = vak.left(); x <= vak.right(); ++x)
      if ((scherm.pixel(x, y) & 0xFFFFFF) == lijn) ++punten;
  EXPECT_GT(punten, 5);
}

TEST_F(SchermOntwerp, UitgebreideSeinEigenschappen) {
  u_f_suit::Tf_suit d;
  d.ZetSeinType(1);
  d.move(100, 100);
  d.show();
  OntwerpSchermPomp(400);
  const QImage scherm = OntwerpScherm();
  OntwerpBewaar(scherm.copy(QRect(d.mapToGlobal(QPoint(0, 0)), d.size())), "suit");
  EXPECT_EQ(platform::NaarAnsi(d.windowTitle()), "Seineigenschappen (uitgebreid)");
  QString opschrift;
  const QWidget* w = Opschrift(&d, opschrift);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(OpschriftOpScherm(scherm, w, opschrift)) << opschrift.toStdString();
}

TEST_F(SchermOntwerp, VrijgaveVensterToontZijnRegels) {
  u_f_baan::Tf_baan& b = Tekening();
  u_f_baan::TWisselStr s;
  s.StraatNummer = 0;
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  w->Setbezet(true);
  s.ZetElement(w);
  u_f_bnvs::Tf_bnvs d;
  d.ZetPunten("");
  d.ZetStraat(&s, 1, 2);
  d.move(100, 100);
  d.show();
  OntwerpSchermPomp(400);
  const QImage scherm = OntwerpScherm();
  OntwerpBewaar(scherm.copy(QRect(d.mapToGlobal(QPoint(0, 0)), d.size())), "bnvs");
  ASSERT_EQ(d.sgr_vrijop->rowCount(), 1);
  ASSERT_EQ(platform::NaarAnsi(d.sgr_vrijop->item(0, 0)->text()), "Wissel 3");
  // The cell's text stands in the table on the screen.
  const QRect cel = d.sgr_vrijop->visualItemRect(d.sgr_vrijop->item(0, 0));
  const QRect gebied(d.sgr_vrijop->viewport()->mapToGlobal(cel.topLeft()) - QPoint(3, 3), cel.size() + QSize(6, 6));
  const schermhulp::TGrijs grijs = schermhulp::NaarGrijs(scherm);
  EXPECT_TRUE(schermhulp::Zoek(grijs,
                               schermhulp::TekstBeeld("Wissel 3", d.sgr_vrijop->font(),
                                                      d.sgr_vrijop->palette().color(QPalette::Base)),
                               gebied)
                  .Gevonden());
}

// The address of the turnout on the second page: the page comes forward and
// the turnout blinks there, its lines shown in one phase and gone in the
// other.
TEST_F(SchermOntwerp, GevondenAdresKnippert) {
  u_f_baan::Tf_baan& b = Tekening();
  ASSERT_EQ(b.HuidigePagina(), 0);
  ASSERT_TRUE(b.ZoekAdresOp(7, -1));
  OntwerpSchermPomp(200);
  EXPECT_EQ(b.HuidigePagina(), 1);
  Wissels::TWisselPre* e = b.WisselObject(11);
  ASSERT_TRUE(e->Knippert);
  const QRgb lijn = platform::NaarQColor(static_cast<platform::TColor>(u_varia::Kleuren[0])).rgb() & 0xFFFFFF;
  auto lijnPunten = [&](const QImage& scherm) {
    const QRect vak(e->mapToGlobal(QPoint(0, 0)), e->size());
    int n = 0;
    for (int y = vak.top(); y <= vak.bottom(); ++y)
      for (int x = vak.left(); x <= vak.right(); ++x)
        if ((scherm.pixel(x, y) & 0xFFFFFF) == lijn) ++n;
    return n;
  };
  platform::SendMessage(&b, Wissels::WM_KnipperZichtbaar, 1);
  OntwerpSchermPomp(300);
  const QImage aan = OntwerpScherm();
  platform::SendMessage(&b, Wissels::WM_KnipperZichtbaar, 0);
  OntwerpSchermPomp(300);
  const QImage uit = OntwerpScherm();
  OntwerpBewaar(aan.copy(QRect(b.mapToGlobal(QPoint(0, 0)), b.size())), "zoek_aan");
  OntwerpBewaar(uit.copy(QRect(b.mapToGlobal(QPoint(0, 0)), b.size())), "zoek_uit");
  EXPECT_GT(lijnPunten(aan), 5);
  EXPECT_LT(lijnPunten(uit), lijnPunten(aan));
}


// The drawing: its grid in the grid colour on the lines of the pitch, the
// background between them; the selected turnout framed in grey; the tools
// window beside it on its general page, its grid option readable.
TEST_F(SchermOntwerp, TekeningMetRasterGekozenElementEnGereedschap) {
  u_f_baan::Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.RasterKleur = 0xE0A070;   // apart from the grey of the selection frame
  // The drawing beside the tools window, not under it.
  b.move(t.frameGeometry().right() + 20, 20);
  ASSERT_TRUE(t.chk_raster->isChecked());
  ASSERT_TRUE(t.chk_toonraster->isChecked());
  Wissels::TWisselPre* w = b.WisselObject(10);
  ASSERT_NE(w, nullptr);
  const QColor grijs = platform::NaarQColor(platform::clGray);
  auto kader = [&](const QImage& scherm) {
    const QRect vak(w->mapToGlobal(QPoint(0, 0)), w->size());
    int n = 0;
    for (int x = vak.left(); x <= vak.right(); ++x)
      n += (scherm.pixelColor(x, vak.top()) == grijs) + (scherm.pixelColor(x, vak.bottom()) == grijs);
    for (int y = vak.top() + 1; y < vak.bottom(); ++y)
      n += (scherm.pixelColor(vak.left(), y) == grijs) + (scherm.pixelColor(vak.right(), y) == grijs);
    return n;
  };
  const int omtrek = 2 * w->width() + 2 * w->height() - 4;
  b.update();
  OntwerpSchermPomp(300);
  EXPECT_LT(kader(OntwerpScherm()), omtrek / 2) << "framed before it was chosen";

  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_EQ(b.ActSeinWisselBlok, w);
  OntwerpSchermPomp(300);
  const QImage scherm = OntwerpScherm();
  const QRect beide = QRect(b.mapToGlobal(QPoint(0, 0)), b.size()).united(QRect(t.mapToGlobal(QPoint(0, 0)), t.size()));
  OntwerpBewaar(scherm.copy(beide), "tekening");

  EXPECT_EQ(kader(scherm), omtrek);
  // The grid, in an empty part of the drawing: on the line of a multiple of
  // the pitch, and not between two lines.
  const QColor raster = platform::NaarQColor(b.RasterKleur);
  const int r = b.RasterMaat;
  ASSERT_GT(r, 2);
  const QPoint op = b.mapToGlobal(QPoint(40 * r + r / 2, 40 * r));
  const QPoint tussen = b.mapToGlobal(QPoint(40 * r + r / 2, 40 * r + r / 2));
  ASSERT_LT(40 * r + r, std::min(b.width(), b.height()));
  EXPECT_EQ(scherm.pixelColor(op).name().toStdString(), raster.name().toStdString());
  EXPECT_NE(scherm.pixelColor(tussen).name().toStdString(), raster.name().toStdString());
  // The tools window on its general page.
  EXPECT_TRUE(t.isVisible());
  EXPECT_EQ(t.Notebook1->currentWidget()->objectName().toStdString(), "Algemeen");
  EXPECT_TRUE(TekstOpScherm(scherm, t.chk_raster, t.chk_raster->text().remove('&')));
}

// The demo under another name in the main window: a page added in the
// designer, a turnout, a line and a text drawn on it, saved and closed. The
// live diagram of the reload shows that page with the turnout's leg, the
// line and the text in their colours where they were drawn.
class SchermOntwerpHerlaad : public ::testing::Test {
 protected:
  class Mdi : public u_f_mdi::Tf_mdi {
   public:
  };
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap gebruiker;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  std::unique_ptr<Mdi> mdi;

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    std::string map;
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(demo::BronMap(), gebruiker.Pad() + "databases", "Proefbaan", map));
    u_varia::BaanOh = 1;
    u_varfil::LeesAlleFiles();
    u_vensterfabriek::WisAlles();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_baan::RegistreerBaanontwerp();
    mdi = std::make_unique<Mdi>();
    mdi->MaakMdiArea();
    mdi->setGeometry(20, 20, 1200, 900);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    mdi->show();
  }
  void TearDown() override {
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  QAction* Item(u_f_baan::Tf_baan& b, const std::string& tekst) {
    for (QAction* a : b.NieuwItems)
      if (platform::NaarAnsi(a->text()) == tekst) return a;
    ADD_FAILURE() << tekst;
    return nullptr;
  }
};

TEST_F(SchermOntwerpHerlaad, LevendOverzichtToontWatGetekendIs) {
  QAction* menu = nullptr;
  for (QAction* a : mdi->findChildren<QAction*>())
    if (a->text() == "Baan&ontwerp") menu = a;
  ASSERT_TRUE(menu);
  menu->trigger();
  ASSERT_EQ(mdi->Ontwerpen.size(), 1u);
  QPointer<u_f_baan::Tf_baan> b = dynamic_cast<u_f_baan::Tf_baan*>(mdi->Ontwerpen[0]->OntwerpVenster());
  ASSERT_TRUE(b);
  b->SetSoortActie(u_f_baan::oaTekenen);

  // A page after the last one, and on it a turnout, a line and a text.
  b->tab_pagina->setCurrentIndex(b->tab_pagina->count() - 1);
  b->pop_newpagClick(false);
  const int pagina = b->tab_pagina->count() - 1;
  b->tab_pagina->setCurrentIndex(pagina);
  b->PopupTag = 200 * 10000 + 150;
  b->pop_baanpopup(Item(*b, "Nieuwe wissel"));
  const int32_t wisselId = b->LijstMetWissels.back()->Id;
  b->PopupTag = 200 * 10000 + 250;
  b->pop_baanpopup(Item(*b, "Nieuwe lijn"));
  ASSERT_FALSE(b->LijnLijst.empty());
  const std::vector<QPoint> punten = b->LijnLijst.back()->Punten;
  ASSERT_EQ(punten.size(), 2u);
  b->PopupTag = 200 * 10000 + 320;
  b->pop_baanpopup(Item(*b, "Nieuwe tekst"));
  u_f_baan::TTekst* tekst = b->Teksten.back();
  b->TekstDubbelKlik(tekst);
  b->edt_tekst->setText("Perron 3");
  QTest::keyClick(b->edt_tekst, Qt::Key_Return);
  ASSERT_EQ(tekst->InvoerTekst, "Perron 3");
  const QPoint tekstPlek = tekst->pos();

  // Saved and closed: the reload builds the live diagram anew.
  ASSERT_TRUE(b->WegSchrijven());
  b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(b);
  while (!mdi->Hoofdtimers().Meldingen.empty()) mdi->tim_meldingTimer();
  auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
  ASSERT_TRUE(baov);
  ASSERT_EQ(baov->tab_pagina->count(), pagina + 1);
  baov->show();
  baov->tab_pagina->setCurrentIndex(pagina);
  Wissels::TWissel* wissel = nullptr;
  for (Wissels::TWissel* w : mdi->Wissels)
    if (w->Id == wisselId) wissel = w;
  ASSERT_TRUE(wissel);
  const auto t = std::find_if(baov->Teksten.begin(), baov->Teksten.end(),
                              [](const u_f_baov::TTekst* x) { return x->Caption == "Perron 3"; });
  ASSERT_NE(t, baov->Teksten.end());

  const QColor lr = platform::NaarQColor(u_f_baov::Kleur("lr"));
  const QColor lv = platform::NaarQColor(u_f_baov::Kleur("lv"));
  const QColor ba = platform::NaarQColor(u_f_baov::Kleur("ba"));
  const QColor letter = (*t)->palette().color(QPalette::WindowText);
  ASSERT_NE(letter, ba);
  const QPoint midden = baov->mapToGlobal((punten[0] + punten[1]) / 2);
  auto tel = [](const QImage& scherm, const QWidget* w, const QColor& kleur) {
    const QRect vak(w->mapToGlobal(QPoint(0, 0)), w->size());
    int n = 0;
    for (int y = vak.top(); y <= vak.bottom(); ++y)
      for (int x = vak.left(); x <= vak.right(); ++x) n += scherm.pixelColor(x, y) == kleur;
    return n;
  };
  QImage scherm;
  QElapsedTimer klaar;
  klaar.start();
  do {
    OntwerpSchermPomp(100);
    scherm = OntwerpScherm();
  } while (klaar.elapsed() < 10000 &&
           !(wissel->isVisible() && tel(scherm, wissel, lr) >= 3 && scherm.pixelColor(midden) == lv));
  OntwerpBewaar(scherm.copy(QRect(baov->mapToGlobal(QPoint(0, 0)), baov->size())), "overzicht");

  EXPECT_EQ(baov->tab_pagina->currentIndex(), pagina);
  EXPECT_TRUE(wissel->isVisible());
  EXPECT_GE(tel(scherm, wissel, lr), 3) << "the turnout's leg is not in \"lr\"";
  EXPECT_EQ(scherm.pixelColor(wissel->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3)).name().toStdString(),
            ba.name().toStdString());
  // The line from its first to its second point, in the colour of a free line.
  EXPECT_EQ(scherm.pixelColor(midden).name().toStdString(), lv.name().toStdString());
  const QPoint kwart = punten[0] + (punten[1] - punten[0]) / 4;
  EXPECT_EQ(scherm.pixelColor(baov->mapToGlobal(kwart)).name().toStdString(), lv.name().toStdString());
  // The text where it was drawn, its letters in its colour.
  EXPECT_EQ((*t)->pos(), tekstPlek);
  EXPECT_TRUE((*t)->isVisible());
  // Its letters: pixels nearer the text's colour than the background's (the
  // glyphs' edges are smoothed).
  auto afstand = [](QColor a, QColor c) {
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue());
  };
  const QRect vak((*t)->mapToGlobal(QPoint(0, 0)), (*t)->size());
  int letters = 0;
  for (int y = vak.top(); y <= vak.bottom(); ++y)
    for (int x = vak.left(); x <= vak.right(); ++x)
      letters += afstand(scherm.pixelColor(x, y), letter) < afstand(scherm.pixelColor(x, y), ba);
  EXPECT_GE(letters, 20);
  // Beside the text the background.
  EXPECT_EQ(scherm.pixelColor(vak.topLeft() - QPoint(3, 3)).name().toStdString(), ba.name().toStdString());
}

}  // namespace
