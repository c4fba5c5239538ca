// The track-plan designer on a real X server (Xvfb): every page of its tools
// window, the extended signal properties dialog, the route release dialog,
// and a found address blinking in the drawing. Each screen is read back and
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
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>

#include "../layoutwin/ontwerphulp.h"
#include "ansi.h"
#include "schermhulp.h"
#include "u_f_bnvs.h"
#include "u_f_suit.h"
#include "wm.h"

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

}  // namespace
