// Signals being edited: a press with Shift drags a signal of the drawing
// instead of selecting it, and the tools window's signal combos take the
// dragged signal (or, on the block combo, a dragged block panel).
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include "ansi.h"
#include "ontwerphulp.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;
using u_f_baan::TSeinPlus;

class OntwerpSeinSlepen : public OntwerpTest {
 protected:
  // Blocks 1, 2 and 6 with pairs 1 -> 2, 1 -> 6 and 6 -> 1; signal 30
  // (number 21) stands in block 1 and leads to 6, signal 31 (number 22)
  // stands in block 6. Both are main signals with three aspects.
  Tf_baan& Tekening() {
    for (const char* soort : {"W", "SOM"}) {
      auto d = std::make_unique<u_varfil::TFileBztm>();
      d->Soort = soort;
      d->Nummer = 1;
      u_varfil::LijstBztm->Append("", std::move(d));
    }
    for (int32_t id : {1, 2, 3}) {
      auto b = std::make_unique<u_varfil::TFileSeBe>();
      b->id = id;
      u_varfil::LijstSebe->Append("", std::move(b));
    }
    auto d = std::make_unique<u_varfil::TFileSein>();
    d->id = 2;
    d->oms = "Hoofdsein";
    d->aansturing = 1;
    d->seinbeeld = {1, 2, 3};
    u_varfil::LijstSein->Append("", std::move(d));
    SchrijfBlokken([] {
      SchrijfBlok(Blok(101, 1));
      SchrijfBlok(Blok(102, 2));
      SchrijfBlok(Blok(106, 6));
      SchrijfBlvn(Buren(101, 102));
      SchrijfBlvn(Buren(101, 106));
      SchrijfBlvn(Buren(106, 101));
    });
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een", true));
      TFileWiss a = Wiss(30, "S2B00", 21, "0,40,100,S2B00");
      a.SeinID = 2;
      a.Waarde10 = 101;
      a.Tekst9 = "106";
      SchrijfWiss(a);
      TFileWiss b = Wiss(31, "S2B00", 22, "0,80,100,S2B00");
      b.SeinID = 2;
      b.Waarde10 = 106;
      SchrijfWiss(b);
    });
    Tf_baan& b = Laad();
    b.resize(300, 300);
    b.show();
    return b;
  }

  static std::unique_ptr<QMimeData> Ontwerp(const QByteArray& Inhoud) {
    auto m = std::make_unique<QMimeData>();
    m->setData(u_f_baan::kOntwerpSleepType, Inhoud);
    return m;
  }
  // Drags the data over the combo and, when it is taken, drops it there.
  static bool LaatVallen(QComboBox* Doel, const QMimeData* Data) {
    QDragEnterEvent over(QPoint(3, 3), Qt::MoveAction, Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Doel, &over);
    if (!over.isAccepted()) return false;
    QDropEvent neer(QPointF(3, 3), Qt::MoveAction, Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Doel, &neer);
    return neer.isAccepted();
  }
};

TEST_F(OntwerpSeinSlepen, ShiftSleeptHetSeinEnLaatDeKeuzeStaan) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaSeinen);
  auto* a = dynamic_cast<TSeinPlus*>(b.WisselObject(30));
  auto* c = dynamic_cast<TSeinPlus*>(b.WisselObject(31));
  ASSERT_TRUE(a && c);

  // Without Shift a press selects the signal and fills the page.
  QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_EQ(b.ActSeinWisselBlok, a);
  EXPECT_EQ(t.spn_seinnr->value(), 21);
  ASSERT_EQ(t.cmb_seinkoppel->count(), 2);
  EXPECT_EQ(t.cmb_seinkoppel->currentIndex(), 0);

  // With Shift the press starts a drag of the other signal at once; the
  // selection and the page stay with the first.
  QTest::mousePress(c, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
  QPointer<QDrag> sleep = c->findChild<QDrag*>();
  ASSERT_FALSE(sleep.isNull());
  EXPECT_EQ(b.ActSeinWisselBlok, a);
  EXPECT_FALSE(c->Geselecteerd);
  EXPECT_EQ(t.spn_seinnr->value(), 21);
  const std::unique_ptr<QMimeData> data = Ontwerp(sleep->mimeData()->data(u_f_baan::kOntwerpSleepType));
  QTest::mouseRelease(c, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
  EXPECT_EQ(b.SleepBron(data.get()), c);

  // Dropped on "Volgend (hoofd)sein" it becomes the next signal at once.
  EXPECT_TRUE(LaatVallen(t.cmb_seinkoppel, data.get()));
  EXPECT_EQ(t.cmb_seinkoppel->currentIndex(), 1);
  EXPECT_EQ(a->Koppeling, c);
  EXPECT_TRUE(bewaar->isEnabled());
}

TEST_F(OntwerpSeinSlepen, WatDeSeinkeuzesAannemen) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaSeinen);
  auto* a = dynamic_cast<TSeinPlus*>(b.WisselObject(30));
  auto* c = dynamic_cast<TSeinPlus*>(b.WisselObject(31));
  ASSERT_TRUE(a && c);
  a->OnMouseDown(a, platform::TMouseButton::mbLeft, {}, 1, 1);
  ASSERT_EQ(b.ActSeinWisselBlok, a);
  ASSERT_TRUE(LaatVallen(t.cmb_seinkoppel, Ontwerp("sein:31").get()));
  ASSERT_EQ(a->Koppeling, c);

  QMimeData vreemd;
  vreemd.setText("sein:31");
  struct Geval {
    const char* naam;
    QComboBox* doel;
    const QMimeData* data;
    bool genomen;
  };
  const auto eigen = Ontwerp("sein:30"), weg = Ontwerp("sein:999"), blok = Ontwerp("blok:106");
  const Geval gevallen[] = {
      // Taken over the combo, but not listed there: nothing changes.
      {"a signal not in the list", t.cmb_seinkoppel, eigen.get(), true},
      {"a signal freed during the drag", t.cmb_seinkoppel, weg.get(), false},
      {"a block panel on a signal combo", t.cmb_seinkoppel, blok.get(), false},
      {"another program's drag", t.cmb_seinkoppel, &vreemd, false},
      {"a signal on the block combo", t.cmb_seininblokid, eigen.get(), false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(LaatVallen(g.doel, g.data), g.genomen);
    EXPECT_EQ(a->Koppeling, c);
    EXPECT_EQ(t.GeefSeinBlokId(), 101);
    EXPECT_EQ(a->InBlokId, 101);
  }

  // A block panel on the block combo: the signal now stands in that block.
  EXPECT_TRUE(LaatVallen(t.cmb_seininblokid, blok.get()));
  EXPECT_EQ(t.GeefSeinBlokId(), 106);
  EXPECT_EQ(a->InBlokId, 106);
}

}  // namespace
