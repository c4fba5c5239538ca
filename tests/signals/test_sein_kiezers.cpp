// The picture choosers: every grid builds from pictures of the library,
// preselection and clicks, hints from the database's aspects, the board
// types of the semaphore chooser and blinking pictures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "Sein.h"
#include "ansi.h"
#include "seinhulp.h"
#include "u_f_seke.h"

using u_f_seke::Tf_seke;

namespace {

class SeinKiezer : public SeinDatabaseTest {};

TEST_F(SeinKiezer, EveryGridShowsLibraryPicturesOnly) {
  const size_t aantallen[] = {24, 48, 34, 31, 28, 77, 7};
  for (int s = 0; s < 7; ++s) {
    SCOPED_TRACE(s);
    auto k = u_f_seke::MaakKiezer(s);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Plaatjes.size(), aantallen[s]);
    for (Wissels::TSein* p : k->Plaatjes) {
      const std::string code = platform::NaarAnsi(p->property("Code").toString());
      EXPECT_NE(p->GeladenBeeld, "ONB") << code;
      EXPECT_EQ(k->Zoek(code), p) << code << " staat dubbel in het rooster";
    }
    EXPECT_FALSE(k->BitBtn1->isEnabled());
  }
  EXPECT_EQ(u_f_seke::MaakKiezer(7), nullptr);
  EXPECT_EQ(u_f_seke::MaakKiezer(-1), nullptr);
}

TEST_F(SeinKiezer, PreselectionAndClickChooseThePicture) {
  u_f_seke::Tf_seke1 k;
  k.ZetGekozenPlaatje("N3BGE0K");
  EXPECT_TRUE(k.BitBtn1->isEnabled());
  EXPECT_TRUE(k.Bevel1->isVisibleTo(&k));
  EXPECT_EQ(k.GekozenCode, "N3BGE0K");
  EXPECT_EQ(k.Sein00->GeladenBeeld, "N3BGE");
  // A code of another system: nothing chosen until a picture is clicked.
  u_f_seke::Tf_seke1 ander;
  ander.ZetGekozenPlaatje("D8B00");
  EXPECT_FALSE(ander.BitBtn1->isEnabled());
  EXPECT_FALSE(ander.Bevel1->isVisibleTo(&ander));
  Wissels::TSein* groen = ander.Zoek("N2BGR");
  ASSERT_NE(groen, nullptr);
  ander.show();
  QTest::mouseClick(groen, Qt::LeftButton);
  EXPECT_TRUE(ander.BitBtn1->isEnabled());
  EXPECT_EQ(ander.GekozenCode, "N2BGR");
  EXPECT_EQ(ander.Bevel1->parentWidget(), groen->parentWidget());
}

TEST_F(SeinKiezer, HintsNameTheDatabasesAspectElseTheGridCaption) {
  SeinStandRec(15)->defpict = "F8BRS0K";
  struct Geval {
    int stelsel;
    const char* code;
    const char* hint;
  };
  const Geval gevallen[] = {
      {0, "N8BGE0K", "Geel knipper\n\nRijden op zicht"},  // the aspect of that default picture
      {0, "N3BGE0K", "Geel knipper\n\nRijden op zicht"},  // looked up as its type-8 picture
      {0, "N8BRO", "Rood"},
      {0, "N2BRO", "Rood"},
      {0, "N9BLI", ""},
      {2, "F8BRS", "Stoppen"},
      {2, "F8BRS0K", "Rijden op zicht"},
      {2, "F6BWI", "Rijden op zicht"},
      {2, "F3BRS", "Stoppen"},
      {6, "C3BRO", "Rood"},
      {5, "A1BST", "Verwacht: stop"},
      {5, "A0BC2", "Veilig + middenspoor + stop"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.code);
    auto k = u_f_seke::MaakKiezer(g.stelsel);
    Wissels::TSein* p = k->Zoek(g.code);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Tf_seke::Hint(p), g.hint);
  }
}

TEST_F(SeinKiezer, SemaphoreChooserFollowsTheBoardLetter) {
  struct Geval {
    const char* code;
    char onthouden;  // the caller's remembered letter
    int soort;       // the board type chosen, -1 none
  };
  const Geval gevallen[] = {
      {"A0BF3", 'H', 9},  // "3 palen: links en rechts voorsein"
      {"A2BST", 'C', 6},  // no board code: the remembered letter holds
      {"A2BST", 'X', -1},
      {"A0BI1", 'C', 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.code);
    u_f_seke::Tf_seke6 k;
    EXPECT_EQ(k.ZichtbaarPaneel(), nullptr);
    k.ZetGekozenPlaatje(g.code);
    k.ZetBordesLetter(g.onthouden);
    EXPECT_EQ(k.cmb_bordestype->currentIndex(), g.soort);
    if (g.soort >= 0) {
      EXPECT_EQ(k.ZichtbaarPaneel(), k.pan_bordes[static_cast<size_t>(g.soort)]);
      EXPECT_TRUE(k.ZichtbaarPaneel()->isVisibleTo(&k));
    }
  }
  // Another type hides the panel shown before.
  u_f_seke::Tf_seke6 k;
  k.cmb_bordestype->setCurrentIndex(0);
  QWidget* eerste = k.ZichtbaarPaneel();
  k.cmb_bordestype->setCurrentIndex(11);
  EXPECT_FALSE(eerste->isVisibleTo(&k));
  EXPECT_TRUE(k.pan_bordes[11]->isVisibleTo(&k));
}

TEST_F(SeinKiezer, BlinkingPicturesBlinkInGridAndPreview) {
  u_f_seke::Tf_seke7 k;
  k.ZetGekozenPlaatje("C3BGE0K");
  Wissels::TSein* knipper = k.Zoek("C3BGE0K");
  ASSERT_NE(knipper, nullptr);
  platform::SendMessage(&k, Wissels::WM_SeinKnipper, 1);
  EXPECT_EQ(knipper->GeladenBeeld, "C3B");
  EXPECT_EQ(k.Sein00->GeladenBeeld, "C3B");
  EXPECT_EQ(k.Zoek("C3BRO")->GeladenBeeld, "C3BRO");
  platform::SendMessage(&k, Wissels::WM_SeinKnipper, 2);
  EXPECT_EQ(knipper->GeladenBeeld, "C3BGE");
  EXPECT_EQ(k.Sein00->GeladenBeeld, "C3BGE");
}

}  // namespace
