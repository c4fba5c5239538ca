// Copying and pasting in the designer, its keys, Ctrl+Tab through the
// objects of a mode, shifting a page, and the address search.
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>

#include "ansi.h"
#include "ontwerphulp.h"
#include "u_f_zoek.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

class OntwerpPlakken : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    auto d = std::make_unique<u_varfil::TFileBztm>();
    d->Soort = "W";
    d->Nummer = 1;
    u_varfil::LijstBztm->Append("", std::move(d));
  }

  // Two pages; turnouts 3, 0, 1 on page 0 and turnout 2 only on page 1;
  // line 4 and line 1 (so the line list does not ascend), a signal.
  Tf_baan& Tekening() {
    SeinDefinitie(1, "S1B00", false);
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een"));
      SchrijfBaan(Pagina("Twee"));
      SchrijfWiss(Wiss(10, "35", 3, "0,40,40,35"));
      SchrijfWiss(Wiss(11, "35", 0, "0,80,40,35"));
      SchrijfWiss(Wiss(12, "35", 1, "0,120,40,35"));
      SchrijfWiss(Wiss(13, "35", 2, "1,40,40,35"));
      TFileWiss s = Wiss(30, "S1B00", 12, "0,40,100,S1B00");
      s.SeinID = 1;
      s.DrieStands = "B12|70012|0|0|0|0";
      SchrijfWiss(s);
      SchrijfLijn(Lijn(4, 0, 38, 198));
      SchrijfLijn(Lijn(4, 1, 98, 198));
      SchrijfLijn(Lijn(1, 0, 38, 298));
      SchrijfLijn(Lijn(1, 1, 98, 298));
    });
    Tf_baan& b = Laad();
    b.resize(800, 600);
    b.SetSoortActie(u_f_baan::oaTekenen);
    return b;
  }
};

TEST_F(OntwerpPlakken, LijnPlakkenKrijgtNummerBovenHetHoogste) {
  Tf_baan& b = Tekening();
  u_bnvar::TLijnen* vier = b.ZoekLijnen(4);
  ASSERT_NE(vier, nullptr);
  const size_t punten = vier->Punten.size();
  b.ActieveLijn = {vier};
  b.PopDeleteObject = nullptr;
  b.pop_deletekopieerClick();
  b.KopieerPositie = QPoint(40, 200);
  b.PopupTag = 40 * 10000 + 400;
  b.Plakken();
  // Not line 4 + 1 of the list's end (1 + 1 = 2 would be new too, but the
  // highest in use is 4): the copy is line 5, and line 4 keeps its points.
  u_bnvar::TLijnen* nieuw = b.ZoekLijnen(5);
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->Punten.size(), punten);
  EXPECT_EQ(vier->Punten.size(), punten);
  // A paste that would put a point left of the first grid line is refused.
  b.PopupTag = 0 * 10000 + 400;
  vanger.berichten.clear();
  b.Plakken();
  EXPECT_TRUE(vanger.Bevat("Lijn mag niet buiten venster komen!"));
  EXPECT_EQ(b.ZoekLijnen(6), nullptr);
}

TEST_F(OntwerpPlakken, CtrlVLinksVanHetVensterPlaktOpDeRand) {
  Tf_baan& b = Tekening();
  b.GekopieerdObject = b.LijstMetSeinen[0];
  const size_t voor = b.LijstMetSeinen.size();
  b.PlakOp(QPoint(-5, 20));
  ASSERT_EQ(b.LijstMetSeinen.size(), voor + 1);
  u_f_baan::TSeinPlus* s = b.LijstMetSeinen.back();
  const std::vector<std::string> d = platform::Splits(s->GeefPlaatsingTekst(), ',');
  ASSERT_GE(d.size(), 3u);
  EXPECT_GE(std::stoi(d[1]), 0);
  EXPECT_GE(std::stoi(d[2]), 0);
  EXPECT_EQ(b.PopupTag, 0 * 10000 + 20);
  // Without anything copied Ctrl+V does nothing; outside drawing mode neither.
  b.GekopieerdObject = nullptr;
  b.GekopieerdeLijnen.clear();
  b.PlakOp(QPoint(50, 50));
  EXPECT_EQ(b.LijstMetSeinen.size(), voor + 1);
}

TEST_F(OntwerpPlakken, PlakkenPerSoort) {
  Tf_baan& b = Tekening();
  b.PopupTag = 300 * 10000 + 300;
  b.GekopieerdObject = b.WisselObject(10);
  b.Plakken();
  ASSERT_EQ(b.LijstMetWissels.size(), 5u);
  auto* w = dynamic_cast<Wissels::TWissel*>(b.LijstMetWissels.back());
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->Id, 10);
  EXPECT_EQ(b.ActSeinWisselBlok, w);
  // A marker is never copied: a fresh one with its own id is made.
  u_f_baan::TInBlokOH* m = b.MaakInBlok(0, 0, 50, 50);
  b.GekopieerdObject = m;
  b.Plakken();
  ASSERT_EQ(b.InBlokLijst.size(), 2u);
  EXPECT_NE(b.InBlokLijst[1]->InblID, m->InblID);
}

TEST_F(OntwerpPlakken, CtrlTabLooptDoorDeWisselsOpNummer) {
  Tf_baan& b = Tekening();
  b.SetSoortActie(u_f_baan::oaWissel);
  // Without a number first, then 1, 2, 3; it stays at the ends.
  const int32_t verwacht[] = {11, 12, 13, 10, 10};
  for (int32_t id : verwacht) {
    b.FormKeyDown(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(b.ActSeinWisselBlok, b.WisselObject(id));
    EXPECT_TRUE(static_cast<Wissels::TWisselPre*>(b.ActSeinWisselBlok)->Knippert);
  }
  // Turnout 2 stands only on page 1: stepping back to it shows that page.
  b.FormKeyDown(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(b.ActSeinWisselBlok, b.WisselObject(13));
  EXPECT_EQ(b.HuidigePagina(), 1);
  // The tools page follows the element.
  EXPECT_EQ(b.FormTool->spn_wisselnr->value(), 2);
  // A mode with nothing to step through does nothing.
  b.SetSoortActie(u_f_baan::oaPijl);
  b.TabSchuifOp(true);
  EXPECT_EQ(b.ActSeinWisselBlok, nullptr);
}

TEST_F(OntwerpPlakken, PaginaSchuivenPieptBijDeRand) {
  Tf_baan& b = Tekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  b.Gewijzigd();
  bewaar->setEnabled(false);
  // Line 4 starts at x 40: 50 to the left would put it past its bound.
  EXPECT_FALSE(b.SchuifPaginaOp(-50, 0));
  EXPECT_FALSE(bewaar->isEnabled());
  EXPECT_EQ(b.ZoekLijnen(4)->Punten[0].x(), 40);
  EXPECT_TRUE(b.SchuifPaginaOp(10, 5));
  EXPECT_EQ(b.ZoekLijnen(4)->Punten[0].x(), 50);
  EXPECT_TRUE(bewaar->isEnabled());
  // The turnout on page 1 did not move; the one on page 0 did.
  EXPECT_EQ(b.WisselObject(13)->GeefPlaatsingTekst().substr(0, 7), "1,40,40");
  EXPECT_EQ(b.WisselObject(10)->GeefPlaatsingTekst().substr(0, 7), "0,50,45");
}

TEST_F(OntwerpPlakken, ZoekAdresPerSoort) {
  Tf_baan& b = Tekening();
  struct Geval {
    int adres, soort;
    bool gevonden;
    int pagina;
  };
  const Geval gevallen[] = {
      {3, -1, true, 0},     // a turnout
      {2, -1, true, 1},     // only on page 1: that page shows
      {12, -1, true, 0},    // the signal's first output
      {70012, -1, false, 0},   // a further output of a two-aspect signal counts not
      {65548, -1, false, 0},   // 65536 + 12 must not wrap to 12
      {3, 5, false, 0},     // another decoder kind
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.adres);
    b.tab_pagina->setCurrentIndex(0);
    for (auto* e : b.AlleElementen()) e->Knippert = false;
    EXPECT_EQ(b.ZoekAdresOp(g.adres, g.soort), g.gevonden);
    EXPECT_EQ(b.HuidigePagina(), g.pagina);
  }
  // Found only on page 1: that page shows and the turnout blinks there.
  b.tab_pagina->setCurrentIndex(0);
  ASSERT_TRUE(b.ZoekAdresOp(2, -1));
  EXPECT_EQ(b.HuidigePagina(), 1);
  EXPECT_TRUE(b.WisselObject(13)->Knippert);
  EXPECT_TRUE(b.WisselObject(13)->IsZichtbaar());
  // Through the dialog: a miss says so and asks again; Cancel ends silently.
  int keer = 0;
  b.ToonDialoogHaak = [&keer](QDialog& d) {
    auto& z = static_cast<u_f_zoek::Tf_zoek&>(d);
    if (++keer == 1) {
      z.TvSpin1->setValue(999);
      return static_cast<int>(QDialog::Accepted);
    }
    return static_cast<int>(QDialog::Rejected);
  };
  vanger.berichten.clear();
  // From the designer's own "&Bewerken" (the main window's bar shows it).
  auto* bewerken = b.findChild<QMenu*>("m_edit", Qt::FindDirectChildrenOnly);
  ASSERT_NE(bewerken, nullptr);
  QAction* me_zoek = bewerken->findChild<QAction*>("me_zoek");
  ASSERT_NE(me_zoek, nullptr);
  EXPECT_EQ(me_zoek->text().toStdString(), "Zoeken adres");
  me_zoek->trigger();
  EXPECT_EQ(keer, 2);
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst, "Dit adres wordt niet gebruikt in het baanoverzicht");
  // The dialog refuses address 0 itself.
  u_f_zoek::Tf_zoek z;
  vanger.berichten.clear();
  z.OKBtnClick();
  EXPECT_TRUE(vanger.Bevat("Er is nog geen adres opgegeven!"));
  EXPECT_NE(z.result(), QDialog::Accepted);
  EXPECT_EQ(z.GeefFunctieSoort(), -1);
}

}  // namespace
