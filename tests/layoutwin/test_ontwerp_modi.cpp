// What a press does per edit mode: the points in blocks (markers toggled
// into the chosen point's group, by press and by their popup), the marked
// block pair, coupling turntables and arrows to a block, an arrow's route
// membership, hand routes chosen by dragging one point onto another, the
// grid at the release of a drawn element, and the page tab per mode.
#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "Draaischijf.h"
#include "ansi.h"
#include "ontwerphulp.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

class OntwerpModi : public OntwerpTest {
 protected:
  // Blocks 1 (id 101) and 2 (id 102) with the pair 1 -> 2 passing detectors
  // 11 and 12; markers 1, 2, 3 on page 0 and 4 on page 1; turnout 10,
  // turntables 20 and 21, arrows 40 and 41, signal 30 (number 5).
  Tf_baan& ModiTekening(const std::string& Groepen = {}) {
    SchrijfBlokken([] {
      SchrijfBlok(Blok(101, 1));
      SchrijfBlok(Blok(102, 2));
      SchrijfBlvn(Buren(101, 102, "11#0#0|12#0#1"));
    });
    SchrijfBaanBestand([&Groepen] {
      SchrijfBaan(ontwerphulp::Pagina("Een", true));
      SchrijfBaan(ontwerphulp::Pagina("Twee"));
      for (int32_t id : {101, 102}) {
        TFilePblk p;
        p.BlokID = id;
        p.Left = id == 101 ? 200 : 300;
        p.Top = 20;
        SchrijfPblk(p);
      }
      const struct {
        uint16_t id;
        int x, y;
        uint8_t pagina;
      } markers[] = {{1, 50, 150, 0}, {2, 80, 150, 0}, {3, 110, 150, 0}, {4, 50, 150, 1}};
      for (const auto& m : markers) {
        TFileInbl r;
        r.InblID = m.id;
        r.MidLeft = m.x;
        r.MidTop = m.y;
        r.Pagina = m.pagina;
        SchrijfInbl(r);
      }
      SchrijfWiss(ontwerphulp::Wiss(10, "35", 7, "0,40,200,35"));
      SchrijfWiss(ontwerphulp::Wiss(20, "*", 1, "0,100,200,*"));
      SchrijfWiss(ontwerphulp::Wiss(21, "*", 2, "0,160,200,*"));
      SchrijfWiss(ontwerphulp::Wiss(40, "P", 0, "0,40,260,P"));
      SchrijfWiss(ontwerphulp::Wiss(41, "P", 0, "0,80,260,P"));
      SchrijfWiss(ontwerphulp::Wiss(30, "S2B00", 5, "0,140,260,S2B00"));
      if (!Groepen.empty()) {
        TFileInbv v;
        v.BlokIDNaast = 101;
        v.BlokID = 102;
        v.Groepen = Groepen;
        SchrijfInbv(v);
      }
    });
    Tf_baan& b = Laad();
    b.resize(500, 400);
    b.show();
    return b;
  }
  static void ModiDruk(QWidget* w, Qt::KeyboardModifiers m = Qt::NoModifier, Qt::MouseButton k = Qt::LeftButton) {
    QTest::mousePress(w, k, m, QPoint(2, 2));
    QTest::mouseRelease(w, k, m, QPoint(2, 2));
  }
  static std::vector<int> Actief(const Tf_baan& b) {
    std::vector<int> v;
    for (const u_f_baan::TInBlokOH* m : b.InBlokLijst)
      if (m->Actief) v.push_back(m->InblID);
    return v;
  }
  static std::unique_ptr<QMimeData> ModiSleep(const QByteArray& Inhoud) {
    auto m = std::make_unique<QMimeData>();
    m->setData(u_f_baan::kOntwerpSleepType, Inhoud);
    return m;
  }
};

TEST_F(OntwerpModi, WaarInBlokMarkersPerPuntKiezen) {
  Tf_baan& b = ModiTekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaInBlok);
  // The first pair is chosen: "V" and "N" on its panels, its points listed.
  EXPECT_EQ(b.BepaalBlok(101)->Caption, "V");
  EXPECT_EQ(b.BepaalBlok(102)->Caption, "N");
  ASSERT_EQ(t.lst_inbvlijst->count(), 2);
  ASSERT_EQ(t.lst_inbvlijst->currentRow(), 0);
  u_f_baan::TInBlokOH* m1 = b.GetInBlokOH(1);
  u_f_baan::TInBlokOH* m2 = b.GetInBlokOH(2);
  u_f_baan::TInBlokOH* m3 = b.GetInBlokOH(3);
  ASSERT_TRUE(m1 && m2 && m3);
  ASSERT_TRUE(m1->isVisible());

  struct Stap {
    const char* naam;
    u_f_baan::TInBlokOH* marker;
    Qt::KeyboardModifiers mods;
    const char* groep;   // of the first point afterwards
    std::vector<int> actief;
  };
  const Stap stappen[] = {
      {"eerste marker erbij", m1, Qt::NoModifier, "1", {1}},
      {"derde marker erbij", m3, Qt::NoModifier, "1,3", {1, 3}},
      {"met Shift: niets", m2, Qt::ShiftModifier, "1,3", {1, 3}},
      {"met Ctrl: niets", m2, Qt::ControlModifier, "1,3", {1, 3}},
      {"eerste marker weer eruit", m1, Qt::NoModifier, "3", {3}},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.naam);
    ModiDruk(s.marker, s.mods);
    EXPECT_EQ(t.GeefPuntGroep(), s.groep);
    EXPECT_EQ(Actief(b), s.actief);
  }
  EXPECT_TRUE(bewaar->isEnabled());

  // The second point has its own group; the first point's markers go dark.
  t.lst_inbvlijst->setCurrentRow(1);
  t.lst_inbvlijstClick();
  EXPECT_TRUE(Actief(b).empty());
  ModiDruk(m2);
  EXPECT_EQ(t.GeefBlokPaar()->InBlokGroepen, "3|2");

  // The popup lists both points, ticked where the marker belongs; its item
  // chooses that point and toggles the marker there.
  ASSERT_TRUE(b.pop_inblokPopup(m3));
  b.pop_inblok->hide();
  std::vector<QAction*> items;
  for (QAction* a : b.pop_inblok->actions())
    if (a->isVisible()) items.push_back(a);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->text(), t.lst_inbvlijst->item(0)->text());
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isChecked());
  items[1]->trigger();
  EXPECT_EQ(t.lst_inbvlijst->currentRow(), 1);
  EXPECT_EQ(t.GeefBlokPaar()->InBlokGroepen, "3|2,3");
  EXPECT_EQ(Actief(b), (std::vector<int>{2, 3}));
  // Outside this mode the popup holds nothing.
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_FALSE(b.pop_inblokPopup(m3));

  Bewaar();
  EXPECT_EQ(Regels("INBV"), std::vector<std::string>{"INBV\t101\t102\t\t\t\t3|2,3\t"});
}

TEST_F(OntwerpModi, BlokPaarMarkerenPerModusEnMeekleuren) {
  Tf_baan& b = ModiTekening();
  u_f_baan::TBlokBaanOH* een = b.BepaalBlok(101);
  u_f_baan::TBlokBaanOH* twee = b.BepaalBlok(102);
  struct Geval {
    const char* naam;
    u_f_baan::ohactie modus;
    bool meekleuren;
    bool vanMetLijnen, naarMetLijnen;
  };
  const Geval gevallen[] = {
      {"wisselstraten", u_f_baan::oaWisselStraten, false, false, false},
      {"wisselstraten, meekleuren", u_f_baan::oaWisselStraten, true, true, true},
      {"waar in blok", u_f_baan::oaInBlok, false, false, true},
      {"waar in blok, meekleuren", u_f_baan::oaInBlok, true, false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    b.SetSoortActie(g.modus);
    b.pop_lijnentijdenswis->setChecked(g.meekleuren);
    b.SelekteerBlokken(101, 102);
    EXPECT_EQ(een->Caption, "V");
    EXPECT_EQ(twee->Caption, "N");
    EXPECT_TRUE(een->Aan);
    EXPECT_TRUE(twee->Aan);
    EXPECT_EQ(een->ZonderLijnen, !g.vanMetLijnen);
    EXPECT_EQ(twee->ZonderLijnen, !g.naarMetLijnen);
    // Released: off, their numbers back.
    b.SelekteerBlokken(-1, -1);
    EXPECT_EQ(een->Caption, "1");
    EXPECT_EQ(twee->Caption, "2");
    EXPECT_FALSE(een->Aan);
    EXPECT_FALSE(twee->Aan);
    b.SetSoortActie(u_f_baan::oaTekenen);
  }
  // One block as both ends shows "N".
  b.SelekteerBlokken(101, 101);
  EXPECT_EQ(een->Caption, "N");
  b.SelekteerBlokken(-1, -1);
  EXPECT_EQ(een->Caption, "1");
  // The panel shows its caption: pixels nearer its font colour than its
  // panel colour, none without a caption.
  auto letters = [een] {
    const QImage beeld = een->grab().toImage();
    const QColor f = platform::NaarQColor(een->FontKleur), p = platform::NaarQColor(een->PanelKleur);
    auto afstand = [](QColor a, QColor b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    int n = 0;
    const QRect r = een->contentsRect();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = beeld.pixelColor(x, y);
        n += afstand(c, f) < afstand(c, p);
      }
    return n;
  };
  ASSERT_NE(platform::NaarQColor(een->FontKleur), platform::NaarQColor(een->PanelKleur));
  EXPECT_GE(letters(), 3);
  een->ZetCaption("");
  EXPECT_EQ(letters(), 0);
  een->ZetCaption("1");
}

TEST_F(OntwerpModi, DraaischijfEnPijlKoppelenAanHetActieveBlok) {
  Tf_baan& b = ModiTekening();
  b.SetSoortActie(u_f_baan::oaLijnenInBlok);
  u_f_baan::TBlokBaanOH* een = b.BepaalBlok(101);
  u_f_baan::TBlokBaanOH* twee = b.BepaalBlok(102);
  auto* d20 = dynamic_cast<Wissels::TDraaischijf*>(b.WisselObject(20));
  auto* d21 = dynamic_cast<Wissels::TDraaischijf*>(b.WisselObject(21));
  auto* p40 = dynamic_cast<Wissels::TPijl*>(b.WisselObject(40));
  ASSERT_TRUE(d20 && d21 && p40);
  QTest::mousePress(een, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseRelease(een, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(b.ActiefBlok(), een);

  struct Stap {
    const char* naam;
    Wissels::TWisselPre* element;
    Qt::KeyboardModifiers mods;
    const char* melding;   // "" for none
    bool d20In, d21In, p40In;
  };
  const Stap stappen[] = {
      {"draaischijf erbij", d20, Qt::NoModifier, "", true, false, false},
      {"met Shift: niets", d21, Qt::ShiftModifier, "", true, false, false},
      {"tweede draaischijf geweigerd", d21, Qt::NoModifier, "Er is al een draaischijf gekoppeld aan dit blok!", true,
       false, false},
      {"pijl erbij", p40, Qt::NoModifier, "", true, false, true},
      {"draaischijf eraf", d20, Qt::NoModifier, "", false, false, true},
      {"nu mag de tweede", d21, Qt::NoModifier, "", false, true, true},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.naam);
    vanger.berichten.clear();
    ModiDruk(s.element, s.mods);
    if (*s.melding) {
      ASSERT_FALSE(vanger.berichten.empty());
      EXPECT_EQ(vanger.berichten.back().tekst, s.melding);
    } else {
      EXPECT_TRUE(vanger.berichten.empty());
    }
    EXPECT_EQ(een->HeeftElement(d20), s.d20In);
    EXPECT_EQ(een->HeeftElement(d21), s.d21In);
    EXPECT_EQ(een->HeeftElement(p40), s.p40In);
    EXPECT_EQ(d20->Bezet, s.d20In);
    EXPECT_EQ(d21->Bezet, s.d21In);
  }
  // The arrow of block 1 is refused to block 2.
  QTest::mousePress(twee, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseRelease(twee, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(b.ActiefBlok(), twee);
  vanger.berichten.clear();
  ModiDruk(p40);
  ASSERT_FALSE(vanger.berichten.empty());
  EXPECT_EQ(vanger.berichten.back().tekst, "Deze pijl is al gekoppeld aan blok 1");
  EXPECT_FALSE(twee->HeeftElement(p40));
  EXPECT_TRUE(een->HeeftElement(p40));

  // Saved with block 1: a LIBL line per coupled turntable and arrow
  // (block, line, hand point, turntable, arrow).
  Bewaar();
  std::vector<std::string> draai, pijl;
  for (const std::string& r : Regels("LIBL")) {
    const std::vector<std::string> v = platform::Splits(r, '\t');
    ASSERT_GE(v.size(), 6u) << r;
    if (v[4] != "0") draai.push_back(v[1] + ":" + v[4]);
    if (v[5] != "0") pijl.push_back(v[1] + ":" + v[5]);
  }
  EXPECT_EQ(draai, std::vector<std::string>{"101:21"});
  EXPECT_EQ(pijl, std::vector<std::string>{"101:40"});
}

TEST_F(OntwerpModi, PijlInDeRouteMetShiftEnDubbelklik) {
  Tf_baan& b = ModiTekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  ASSERT_NE(t.GeefBlokPaar(), nullptr);
  auto* p41 = dynamic_cast<Wissels::TPijl*>(b.WisselObject(41));
  ASSERT_NE(p41, nullptr);
  auto lid = [&b] {
    u_f_baan::TWisselStr* s = b.GetWisselStraatObject(-1);
    if (!s) return false;
    for (const u_f_baan::TStraatItem* i : s->StraatItems)
      if (i->ElementId() == 41) return true;
    return false;
  };
  // A plain press or a double click outside the route changes nothing.
  ModiDruk(p41);
  QTest::mouseDClick(p41, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(p41->Bezet);
  EXPECT_FALSE(p41->Spiegelen);
  EXPECT_FALSE(lid());
  // Shift: in the route; a double click mirrors it there.
  ModiDruk(p41, Qt::ShiftModifier);
  EXPECT_TRUE(p41->Bezet);
  EXPECT_TRUE(lid());
  EXPECT_TRUE(bewaar->isEnabled());
  QTest::mouseDClick(p41, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_TRUE(p41->Spiegelen);

  // With the route there, a press on a turnout shows the route's items, one
  // on a signal its signals.
  ASSERT_TRUE(t.rbt_straatohwissel->isEnabled());
  t.rbt_straatohrangeer->setChecked(true);
  ModiDruk(b.WisselObject(10));
  EXPECT_TRUE(t.rbt_straatohwissel->isChecked());
  ModiDruk(b.WisselObject(30));
  EXPECT_TRUE(t.rbt_straatohrangeer->isChecked());

  // Shift again: out of the route, no longer mirrored.
  ModiDruk(p41, Qt::ShiftModifier);
  EXPECT_FALSE(p41->Bezet);
  EXPECT_FALSE(p41->Spiegelen);
  EXPECT_FALSE(lid());
}

TEST_F(OntwerpModi, HandroutesDoorEenPuntOpEenAnderTeSlepen) {
  Tf_baan& b = ModiTekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  u_bnvar::THandPunt* acht = b.MaakHandPunt(8, 0, {}, 50, 300);
  u_bnvar::THandPunt* drie = b.MaakHandPunt(3, 0, {}, 90, 300);
  const auto acht8 = ModiSleep("hand:8"), weg = ModiSleep("hand:99"), blok = ModiSleep("blok:101");

  // Only in the hand-route mode does a drop choose the pair.
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_FALSE(b.HandPuntDragDrop(drie, acht8.get()));
  EXPECT_EQ(t.HandPunt1.data(), nullptr);

  b.SetSoortActie(u_f_baan::oaHandStraten);
  struct Geval {
    const char* naam;
    u_bnvar::THandPunt* doel;
    const QMimeData* data;
    bool aangenomen;
  };
  const Geval gevallen[] = {
      {"op zichzelf", acht, acht8.get(), false},
      {"een punt dat er niet meer is", drie, weg.get(), false},
      {"een blok", drie, blok.get(), false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(b.HandPuntDragOver(g.doel, g.data), g.aangenomen);
    EXPECT_EQ(b.HandPuntDragDrop(g.doel, g.data), g.aangenomen);
    EXPECT_EQ(t.HandPunt1.data(), nullptr);
  }
  EXPECT_TRUE(b.HandPuntDragOver(drie, acht8.get()));
  EXPECT_TRUE(b.HandPuntDragDrop(drie, acht8.get()));
  // The lower number is the first end; both shown chosen.
  EXPECT_EQ(t.HandPunt1.data(), drie);
  EXPECT_EQ(t.HandPunt2.data(), acht);
  EXPECT_TRUE(drie->Gekozen);
  EXPECT_TRUE(acht->Gekozen);

  // A press and a move beyond the drag distance start the drag of the
  // point; a press with Shift does not.
  QTest::mousePress(acht, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
  QMouseEvent met(QEvent::MouseMove, QPointF(30, 30), QPointF(acht->mapToGlobal(QPoint(30, 30))), Qt::NoButton,
                  Qt::LeftButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(acht, &met);
  QTest::mouseRelease(acht, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 30));
  EXPECT_EQ(acht->findChild<QDrag*>(), nullptr);
  QTest::mousePress(acht, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(30, 30), QPointF(acht->mapToGlobal(QPoint(30, 30))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(acht, &beweeg);
  QPointer<QDrag> sleep = acht->findChild<QDrag*>();
  ASSERT_FALSE(sleep.isNull());
  EXPECT_EQ(sleep->mimeData()->data(u_f_baan::kOntwerpSleepType), QByteArray("hand:8"));
  QTest::mouseRelease(acht, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
}

TEST_F(OntwerpModi, LoslatenVolgtHetRasterZoalsHetNuStaat) {
  Tf_baan& b = ModiTekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  Wissels::TWisselPre* w = b.WisselObject(10);
  Wissels::TWisselPre* sein = b.WisselObject(30);
  ASSERT_TRUE(w && sein);
  auto sleep = [](Wissels::TWisselPre* e, QPoint Naar) {
    QTest::mousePress(e, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QMouseEvent beweeg(QEvent::MouseMove, QPointF(Naar), QPointF(e->mapToGlobal(Naar)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(e, &beweeg);
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, Naar);
  };
  struct Geval {
    const char* naam;
    bool raster;
    QPoint verschuiving;
    QPoint verwacht;   // the turnout's place afterwards
  };
  // The loaded turnout stands at (40, 200).
  const Geval gevallen[] = {
      {"raster aan: op het raster", true, QPoint(15, 12), QPoint(59, 209)},
      {"raster uit: waar losgelaten", false, QPoint(4, 3), QPoint(63, 212)},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    b.FormTool->chk_raster->setChecked(g.raster);
    sleep(w, QPoint(1, 1) + g.verschuiving);
    EXPECT_EQ(w->pos(), g.verwacht);
    EXPECT_EQ(w->OpRaster, g.raster);
  }
  // A signal dragged off the drawing stays at its edge.
  sleep(sein, QPoint(1, 1) - sein->pos() - QPoint(20, 20));
  EXPECT_EQ(sein->pos(), QPoint(0, 0));
}

TEST_F(OntwerpModi, TabbladKlikToontWatDeModusToont) {
  Tf_baan& b = ModiTekening("1,4|");
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  // Drawing: the selection of the page left goes.
  b.SetSoortActie(u_f_baan::oaTekenen);
  ModiDruk(b.WisselObject(10));
  ASSERT_EQ(b.ActSeinWisselBlok, b.WisselObject(10));
  b.tab_pagina->setCurrentIndex(1);
  EXPECT_EQ(b.ActSeinWisselBlok, nullptr);
  EXPECT_FALSE(b.WisselObject(10)->Geselecteerd);
  b.tab_pagina->setCurrentIndex(0);

  // Points in blocks: the chosen point's markers show again on the new page.
  b.SetSoortActie(u_f_baan::oaInBlok);
  ASSERT_EQ(t.lst_inbvlijst->currentRow(), 0);
  EXPECT_EQ(Actief(b), (std::vector<int>{1, 4}));
  b.WisGekozenInBlokken();
  ASSERT_TRUE(Actief(b).empty());
  b.tab_pagina->setCurrentIndex(1);
  EXPECT_TRUE(b.GetInBlokOH(4)->isVisible());
  EXPECT_TRUE(b.GetInBlokOH(4)->Actief);
  EXPECT_EQ(b.BepaalBlok(101)->Caption, "V");
  b.tab_pagina->setCurrentIndex(0);

  // Coupling to a block: the active block's elements show on the new page.
  b.SetSoortActie(u_f_baan::oaLijnenInBlok);
  u_f_baan::TBlokBaanOH* een = b.BepaalBlok(101);
  ModiDruk(een);
  ModiDruk(b.WisselObject(40));
  b.SchoonAktieveLijn();
  ASSERT_FALSE(static_cast<Wissels::TPijl*>(b.WisselObject(40))->Bezet);
  b.tab_pagina->setCurrentIndex(1);
  EXPECT_TRUE(static_cast<Wissels::TPijl*>(b.WisselObject(40))->Bezet);
}

// Crossovers: only numbers that two plain turnouts of the same decoder kind
// share are offered, in ascending order.
TEST_F(OntwerpModi, OverloopBiedtGedeeldeNummersVanGewoneWisselsAan) {
  SchrijfBaanBestand([] {
    SchrijfBaan(ontwerphulp::Pagina("Een", true));
    const struct {
      int32_t id;
      uint16_t nummer;
    } wissels[] = {{10, 7}, {11, 7}, {12, 0}, {13, 0}, {14, 9}, {15, 9}, {16, 4}, {17, 4}, {18, 4}};
    for (const auto& w : wissels)
      SchrijfWiss(ontwerphulp::Wiss(w.id, "35", w.nummer, "0,20," + std::to_string(20 * w.id) + ",35"));
  });
  Tf_baan& b = Laad();
  // 15 drives another decoder kind than 14.
  auto* w14 = dynamic_cast<Wissels::TWissel*>(b.WisselObject(14));
  auto* w15 = dynamic_cast<Wissels::TWissel*>(b.WisselObject(15));
  ASSERT_TRUE(w14 && w15);
  ASSERT_EQ(w15->WisselType, Wissels::wtNormaal);
  w15->FunctieDecoderSoort = static_cast<uint8_t>(w14->FunctieDecoderSoort + 1);
  b.SetSoortActie(u_f_baan::oaOverloop);
  std::vector<std::string> nummers;
  for (int i = 0; i < b.FormTool->cmb_overgelijkenummers->count(); ++i)
    nummers.push_back(b.FormTool->cmb_overgelijkenummers->itemText(i).toStdString());
  EXPECT_EQ(nummers, (std::vector<std::string>{"4", "7"}));
}

// Drawing: only exactly the left button picks a marker or hand point; the
// right button makes it the chosen one and opens its popup.
TEST_F(OntwerpModi, TekenenKiestMarkerEnPuntAlleenMetDeJuisteKnop) {
  Tf_baan& b = ModiTekening();
  b.SetSoortActie(u_f_baan::oaTekenen);
  u_f_baan::TInBlokOH* m = b.GetInBlokOH(2);
  u_bnvar::THandPunt* h = b.MaakHandPunt(8, 0, {}, 50, 300);
  ASSERT_TRUE(m && h);
  struct Geval {
    const char* naam;
    QWidget* doel;
    Qt::MouseButton knop;
    Qt::KeyboardModifiers mods;
    bool gekozen;
    QMenu* popup;   // opened by the press, none for a left press
  };
  const Geval gevallen[] = {
      {"marker met Shift", m, Qt::LeftButton, Qt::ShiftModifier, false, nullptr},
      {"marker met Ctrl", m, Qt::LeftButton, Qt::ControlModifier, false, nullptr},
      {"marker links", m, Qt::LeftButton, Qt::NoModifier, true, nullptr},
      {"punt met Shift", h, Qt::LeftButton, Qt::ShiftModifier, false, nullptr},
      {"punt links", h, Qt::LeftButton, Qt::NoModifier, true, nullptr},
      {"punt rechts", h, Qt::RightButton, Qt::NoModifier, true, b.pop_handpunt},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    b.ClearItems();
    ASSERT_EQ(b.ActSeinWisselBlok, nullptr);
    QTest::mousePress(g.doel, g.knop, g.mods, QPoint(2, 2));
    EXPECT_EQ(b.ActSeinWisselBlok == g.doel, g.gekozen);
    if (g.doel == m) EXPECT_EQ(m->Actief, g.gekozen);
    if (g.doel == h) EXPECT_EQ(h->Gekozen, g.gekozen);
    if (g.popup) {
      EXPECT_TRUE(g.popup->isVisible());
      g.popup->hide();
    }
    QTest::mouseRelease(g.doel, g.knop, g.mods, QPoint(2, 2));
  }
  // The right button on a marker: chosen, with the popup that deletes it.
  b.ClearItems();
  QTest::mousePress(m, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(b.ActSeinWisselBlok, m);
  ASSERT_NE(b.pop_delete, nullptr);
  EXPECT_TRUE(b.pop_delete->isVisible());
  EXPECT_EQ(b.PopDeleteObject.data(), m);
  b.pop_delete->hide();
}

// Entering a mode: the caption (the hint of its button, lower case), the
// tools window's page and caption, the markers and line handles shown, and
// outside drawing the block and route line lists holding every line.
TEST_F(OntwerpModi, ModusBepaaltBijschriftPaginaEnWatZichtbaarIs) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] {
    SchrijfBaan(ontwerphulp::Pagina("Een", true));
    SchrijfLijn(Lijn(1, 0, 18, 48));
    SchrijfLijn(Lijn(1, 1, 98, 48));
    SchrijfLijn(Lijn(4, 0, 18, 98));
    SchrijfLijn(Lijn(4, 1, 98, 98));
    TFileInbl r;
    r.InblID = 1;
    r.MidLeft = 50;
    r.MidTop = 150;
    SchrijfInbl(r);
  });
  Tf_baan& b = Laad();
  b.resize(400, 300);
  b.show();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  const std::string titel = b.Titel;
  struct Geval {
    u_f_baan::ohactie modus;
    const char* bijschrift;
    const char* pagina;
    const char* tool;
    bool markers, handvatten;
  };
  const Geval gevallen[] = {
      {u_f_baan::oaLijnenInBlok, "gegevens koppelen aan blok", "Algemeen", "Tool: algemeen", false, false},
      {u_f_baan::oaWisselStraten, "vastleggen wisselstraten", "WisselStraten", "Tool: wisselstraten", false, false},
      {u_f_baan::oaInBlok, "vastleggen 'waar in blok'", "WisselStraten", "Tool: waar in blokken", true, false},
      {u_f_baan::oaHandStraten, "vastleggen handmatige wisselstraten", "HandStraten",
       "Tool: handmatige wisselstraten", false, false},
      {u_f_baan::oaTekenen, "ontwerp tekenen", "Algemeen", "Tool: algemeen", true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.bijschrift);
    // The line lists of blocks and routes start empty.
    t.lst_lijnnrs->clear();
    t.lst_lijnnrswissel->clear();
    b.SetSoortActie(g.modus);
    EXPECT_EQ(platform::NaarAnsi(b.windowTitle()), titel + g.bijschrift);
    EXPECT_EQ(t.Notebook1->currentWidget()->objectName().toStdString(), g.pagina);
    EXPECT_EQ(platform::NaarAnsi(t.windowTitle()), g.tool);
    EXPECT_EQ(b.GetInBlokOH(1)->isVisible(), g.markers);
    for (const u_bnvar::TLijnen* l : b.LijnLijst) EXPECT_EQ(l->MetPunten, g.handvatten);
    const int lijnen = g.modus == u_f_baan::oaTekenen ? 0 : t.lst_lijnen->count();
    EXPECT_EQ(t.lst_lijnnrs->count(), lijnen);
    EXPECT_EQ(t.lst_lijnnrswissel->count(), lijnen);
  }
  ASSERT_EQ(t.lst_lijnen->count(), 2);
  // A slowed mouse goes back to its speed at the first move without both
  // Ctrl and Shift.
  b.MuisTraag = true;
  QMouseEvent beide(QEvent::MouseMove, QPointF(201, 201), QPointF(b.mapToGlobal(QPoint(201, 201))), Qt::NoButton,
                    Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::sendEvent(&b, &beide);
  EXPECT_TRUE(b.MuisTraag);
  QMouseEvent los(QEvent::MouseMove, QPointF(202, 202), QPointF(b.mapToGlobal(QPoint(202, 202))), Qt::NoButton,
                  Qt::NoButton, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&b, &los);
  EXPECT_FALSE(b.MuisTraag);
  // The same mode again changes nothing, not even the caption.
  b.setWindowTitle("x");
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_EQ(platform::NaarAnsi(b.windowTitle()), "x");
}

}  // namespace
