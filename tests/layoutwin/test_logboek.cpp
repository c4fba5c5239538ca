// "Logboek" from the popup of a turnout, a signal and a switch on the live
// diagram: each reaches the main window's log book with that very element,
// also when the element's id is another element's number.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "baovhulp.h"

using namespace baovhulp;

namespace {

class LogboekMdi : public u_f_mdi::Tf_mdi {
 public:
  std::vector<::Wissels::TWisselBasis*> logboeken;
  void ToonLogboek(::Wissels::TWisselBasis* Object) override { logboeken.push_back(Object); }
};

class Logboek : public BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    mdi.reset();
    mdi = std::make_unique<LogboekMdi>();
    mdi->BaanGeladen = true;
  }
  LogboekMdi& Mdi() { return static_cast<LogboekMdi&>(*mdi); }
  platform::BerichtVanger vanger;
};

TEST_F(Logboek, TheItemOfATurnoutASignalAndASwitchOpensThatElementsLogBook) {
  // The signal's id 2 is the number of turnout 4 as well, and the switch's
  // id 3 the first output of the signal.
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 21));
    TFileWiss sein = Wiss(2, "S**R", 0, "0,40,10,");
    sein.Nummer = 3;
    SchrijfWiss(sein);
    SchrijfWiss(Wiss(3, "@", 9, "0,70,10,"));
    SchrijfWiss(Wiss(4, "13", 2, "0,100,10,"));
  });
  u_f_baov::Tf_baov& b = Bouw();
  // At run time: the elements work the main window's switching queue.
  b.ZetInBedrijf(&mdi->WisselOpdrachten);
  struct Geval {
    const char* soort;
    int32_t id;
  };
  const Geval gevallen[] = {{"wissel", 1}, {"sein", 2}, {"schakelaar", 3}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.soort);
    Wissels::TWisselBasis* element = nullptr;
    for (Wissels::TWisselPre* e : b.Elementen())
      if (e->Id == g.id) element = dynamic_cast<Wissels::TWisselBasis*>(e);
    ASSERT_NE(element, nullptr);
    if (!element->Popup()) element->MaakPopupMenu();
    element->VoorbereidenPopup();
    ASSERT_NE(element->Items().Logboek, nullptr);
    EXPECT_TRUE(element->Items().Logboek->isVisible());
    Mdi().logboeken.clear();
    element->VerwerkMenuKlik(element->Items().Logboek);
    // The item posts: the log book opens once the message is handled.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(Mdi().logboeken, std::vector<Wissels::TWisselBasis*>{element});
  }
}

}  // namespace
