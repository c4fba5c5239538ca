// The designer's slowed pointer: Ctrl+Shift slows it, and every way out of
// that state gives the pointer its speed back. The pointer controls are a
// stand-in that records what the display would be told.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "ontwerphulp.h"
#include "wijzer.h"

namespace {

// Pointer controls that remember the acceleration they were given.
class NepWijzer : public platform::TWijzerRegeling {
 public:
  explicit NepWijzer(std::vector<platform::TWijzerVersnelling>* Gezet) : gezet_(Gezet) {}
  bool Lees(platform::TWijzerVersnelling& V) override {
    V = kBegin;
    return true;
  }
  bool Zet(const platform::TWijzerVersnelling& V) override {
    gezet_->push_back(V);
    return true;
  }
  static constexpr platform::TWijzerVersnelling kBegin{3, 1, 5};

 private:
  std::vector<platform::TWijzerVersnelling>* gezet_;
};

class OntwerpTraagMuis : public ontwerphulp::OntwerpTest {
 protected:
  void SetUp() override {
    ontwerphulp::OntwerpTest::SetUp();
    platform::ZetWijzerRegeling(std::make_unique<NepWijzer>(&gezet));
  }
  void TearDown() override {
    platform::ZetWijzerRegeling(nullptr);
    ontwerphulp::OntwerpTest::TearDown();
  }
  std::vector<platform::TWijzerVersnelling> gezet;
};

TEST_F(OntwerpTraagMuis, CtrlShiftSlowsThePointerAndEveryWayOutRestoresIt) {
  const platform::TWijzerVersnelling traag = platform::VersnellingVanSnelheid(platform::kWijzerTraagst);
  struct Geval {
    const char* naam;
    std::function<void(u_f_baan::Tf_baan&)> uit;
  };
  const Geval gevallen[] = {
      {"Shift losgelaten",
       [](u_f_baan::Tf_baan& b) { QTest::keyRelease(&b, Qt::Key_Shift, Qt::ControlModifier); }},
      {"muis bewogen zonder beide",
       [](u_f_baan::Tf_baan& b) {
         QMouseEvent beweeg(QEvent::MouseMove, QPointF(20, 20), QPointF(b.mapToGlobal(QPoint(20, 20))), Qt::NoButton,
                            Qt::NoButton, Qt::ControlModifier);
         QCoreApplication::sendEvent(&b, &beweeg);
       }},
      {"ander venster actief",
       [](u_f_baan::Tf_baan& b) {
         QEvent weg(QEvent::WindowDeactivate);
         QCoreApplication::sendEvent(&b, &weg);
       }},
      {"venster gesloten",
       [this](u_f_baan::Tf_baan&) {
         // Closed by the user: the window frees itself.
         u_f_baan::Tf_baan* b = baan.release();
         b->close();
         Opruimen();
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    platform::ZetWijzerRegeling(std::make_unique<NepWijzer>(&gezet));
    gezet.clear();
    u_f_baan::Tf_baan& b = Laad();
    b.show();
    // Ctrl held, then Shift pressed: the pointer slows once.
    QTest::keyPress(&b, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(&b, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyPress(&b, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);  // auto-repeat
    ASSERT_EQ(gezet.size(), 1u);
    EXPECT_EQ(gezet[0], traag);
    // Moving with both held keeps it slow.
    QMouseEvent beide(QEvent::MouseMove, QPointF(10, 10), QPointF(b.mapToGlobal(QPoint(10, 10))), Qt::NoButton,
                      Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&b, &beide);
    EXPECT_EQ(gezet.size(), 1u);

    g.uit(b);
    ASSERT_EQ(gezet.size(), 2u);
    EXPECT_EQ(gezet[1], NepWijzer::kBegin);
    if (baan) {
      EXPECT_FALSE(baan->MuisTraag);
      // Once restored, the same way out tells the display nothing more.
      g.uit(*baan);
      EXPECT_EQ(gezet.size(), 2u);
    }
  }
}

}  // namespace
