// The toolbar's driving-mode buttons against their items of "&Rijden
// volgens", and the main window's empty "&Bewerken", on the demo as the
// operator starts communication from the toolbar, stops an emergency, lifts
// it and stops communication again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <string>
#include <utility>
#include <vector>

#include "ansi.h"
#include "schermrit.h"
#include "u_f_nstp.h"

namespace {

using schermrit::TRitBasis;

class SchermWerkbalk : public TRitBasis {
 protected:
  // The visible toolbar button of the action.
  QAbstractButton* WerkbalkKnop(QAction* Actie) {
    for (QToolBar* balk : mdi->findChildren<QToolBar*>())
      if (auto* k = qobject_cast<QAbstractButton*>(balk->widgetForAction(Actie)); k && k->isVisible()) return k;
    return nullptr;
  }
  std::vector<std::pair<QAction*, QAction*>> RijdKnoppen() const {
    return {{mdi->tbb_nietrijden, mdi->mr_nietrijden},
            {mdi->tbb_opstelblokken, mdi->mr_opstelblokken},
            {mdi->tbb_bestemming, mdi->mr_bestemming},
            {mdi->tbb_automatisch, mdi->mr_automatisch}};
  }
  // Empty when every button is live exactly when its item can be chosen
  // from the menu; else the buttons that differ.
  std::string WijktAf() {
    std::string fout;
    for (const auto& [knop, item] : RijdKnoppen()) {
      QAbstractButton* k = WerkbalkKnop(knop);
      if (!k) {
        fout += "geen knop " + platform::NaarAnsi(knop->text()) + "; ";
        continue;
      }
      const bool kiesbaar = item->isEnabled() && mdi->mr_soortrijden->isEnabled();
      if (k->isEnabled() != kiesbaar)
        fout += platform::NaarAnsi(knop->text()) + (k->isEnabled() ? " aan" : " uit") + "; ";
    }
    return fout;
  }
  bool KnopAan(QAction* Actie) {
    QAbstractButton* k = WerkbalkKnop(Actie);
    return k && k->isEnabled();
  }
};

TEST_F(SchermWerkbalk, DrivingModeButtonsAreLiveExactlyWhenTheirItemsCanBeChosen) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  EXPECT_EQ(WijktAf(), "");
  EXPECT_FALSE(KnopAan(mdi->tbb_automatisch));

  // "Start communicatie" on the toolbar.
  QAbstractButton* start = WerkbalkKnop(mdi->tbb_centraleAan);
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  Pomp(200);
  EXPECT_EQ(WijktAf(), "");
  // F7 and F8 from the toolbar choose what the menu would.
  for (const auto& [knop, item] : {std::pair{mdi->tbb_opstelblokken, mdi->mr_opstelblokken},
                                   std::pair{mdi->tbb_automatisch, mdi->mr_automatisch}}) {
    SCOPED_TRACE(platform::NaarAnsi(knop->text()));
    QAbstractButton* k = WerkbalkKnop(knop);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isEnabled());
    QTest::mouseClick(k, Qt::LeftButton);
    Pomp(200);
    EXPECT_TRUE(item->isChecked());
  }

  // The emergency stop locks them; lifted, they are live again.
  QAbstractButton* noodstop = WerkbalkKnop(mdi->tbb_noodstop);
  ASSERT_NE(noodstop, nullptr);
  QTest::mouseClick(noodstop, Qt::LeftButton);
  ASSERT_TRUE(mdi->IsNoodstop());
  ASSERT_NE(mdi->NoodstopWindow, nullptr);
  ASSERT_TRUE(PompTot([&] { return mdi->NoodstopWindow->isVisible(); }, 3000));
  EXPECT_EQ(WijktAf(), "");
  EXPECT_FALSE(KnopAan(mdi->tbb_automatisch));
  QTest::mouseClick(mdi->NoodstopWindow->but_stopnood, Qt::LeftButton);
  ASSERT_FALSE(mdi->IsNoodstop()) << Toestand();
  Pomp(200);
  EXPECT_EQ(WijktAf(), "");
  EXPECT_TRUE(KnopAan(mdi->tbb_automatisch));

  // Communication stopped (once "Niet rijden" stopped the trains): grey,
  // with the menu.
  QAbstractButton* niet = WerkbalkKnop(mdi->tbb_nietrijden);
  ASSERT_NE(niet, nullptr);
  QTest::mouseClick(niet, Qt::LeftButton);
  QAbstractButton* stop = WerkbalkKnop(mdi->tbb_centraleUit);
  ASSERT_NE(stop, nullptr);
  ASSERT_TRUE(RijdTot([&] { return stop->isEnabled(); }, 100000)) << Toestand();
  QTest::mouseClick(stop, Qt::LeftButton);
  ASSERT_TRUE(RijdTot([&] { return !u_varia::BesturingLoopt && !mdi->ma_centrale->isChecked(); }, 2000, 3000))
      << Toestand();
  Pomp(200);
  EXPECT_EQ(WijktAf(), "");
  for (const auto& [knop, item] : RijdKnoppen()) EXPECT_FALSE(KnopAan(knop)) << platform::NaarAnsi(knop->text());
}

// The main window's own "&Bewerken" is empty and cannot be opened.
TEST_F(SchermWerkbalk, TheEmptyEditMenuIsDisabled) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  Pomp(200);
  QAction* bewerken = nullptr;
  for (QAction* a : mdi->menuBar()->actions())
    if (a->isVisible() && a->menu() && a->text() == "&Bewerken") bewerken = a;
  ASSERT_NE(bewerken, nullptr);
  EXPECT_TRUE(bewerken->menu()->actions().isEmpty());
  EXPECT_FALSE(bewerken->isEnabled());
}

}  // namespace
