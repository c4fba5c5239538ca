// The day statistics of the demo as the operator opens them before a run
// and reads them after it: today's distance and cycles in the day charts,
// the pager over their one page, and a distance axis that reads under 1 km.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QTest>
#include <QToolBar>
#include <QValueAxis>
#include <set>
#include <string>

#include "ansi.h"
#include "schermrit.h"
#include "u_f_dsta.h"
#include "u_loopstatistiek.h"
#include "u_statvensters.h"

namespace {

using schermrit::TRitBasis;

class SchermDagstat : public TRitBasis {
 protected:
  void SetUp() override {
    TRitBasis::SetUp();
    // As the program's main() does: the statistics windows open by name.
    u_statvensters::RegistreerStatistiekVensters();
  }
  // The visible toolbar button of the action.
  QAbstractButton* WerkbalkKnop(QAction* Actie) {
    for (QToolBar* balk : mdi->findChildren<QToolBar*>())
      if (auto* k = qobject_cast<QAbstractButton*>(balk->widgetForAction(Actie)); k && k->isVisible()) return k;
    return nullptr;
  }
  // The chart kind chosen from the combo box "T&oon" with the keyboard.
  static void KiesSoort(u_f_dsta::Tf_dsta* w, const char* Tekst) {
    const int doel = w->cmb_type->findText(platform::NaarQString(Tekst));
    ASSERT_GE(doel, 0) << Tekst;
    w->cmb_type->setFocus();
    for (int i = 0; i < w->cmb_type->count() && w->cmb_type->currentIndex() != doel; ++i)
      QTest::keyClick(w->cmb_type, w->cmb_type->currentIndex() < doel ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(w->cmb_type->currentIndex(), doel);
  }
  // The values of the day chart's bars (both colours) or line, on its page.
  static std::vector<double> DagWaarden(QChartView* Chart, const QString& Reeks) {
    std::vector<double> uit;
    for (QAbstractSeries* s : Chart->chart()->series()) {
      if (s->name() != Reeks) continue;
      if (auto* staven = qobject_cast<QStackedBarSeries*>(s)) {
        const QList<QBarSet*> sets = staven->barSets();
        for (int i = 0; !sets.isEmpty() && i < sets.front()->count(); ++i) {
          double som = 0;
          for (QBarSet* set : sets) som += set->at(i);
          uit.push_back(som);
        }
      } else if (auto* lijn = qobject_cast<QLineSeries*>(s)) {
        for (const QPointF& p : lijn->points()) uit.push_back(p.y());
      }
    }
    return uit;
  }
};

TEST_F(SchermDagstat, OpenBeforeARunTheDayChartsShowTodayAfterIt) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(Kies("&Dagstatistiek locomotieven && treintypes"));
  auto* w = dynamic_cast<u_f_dsta::Tf_dsta*>(mdi->ZoekKindWindow("f_dsta"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(PompTot([&] { return w->isVisible(); }, 3000));

  // A run of the demo until the trains drove some way, then communication
  // stops: both from the toolbar.
  QAbstractButton* start = WerkbalkKnop(mdi->tbb_centraleAan);
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  ASSERT_NO_FATAL_FAILURE(Kies("Geheel automatisch"));
  ASSERT_TRUE(RijdTot([&] { return mdi->Loopstatistiek().DagAfstand > 0.005; }, 200000)) << Toestand();
  // Communication stops once no train runs any more.
  ASSERT_NO_FATAL_FAILURE(Kies("Niet rijden"));
  QAbstractButton* stop = WerkbalkKnop(mdi->tbb_centraleUit);
  ASSERT_NE(stop, nullptr);
  ASSERT_TRUE(RijdTot([&] { return stop->isEnabled(); }, 100000)) << Toestand();
  QTest::mouseClick(stop, Qt::LeftButton);
  ASSERT_TRUE(RijdTot([&] { return !u_varia::BesturingLoopt && !mdi->ma_centrale->isChecked(); }, 2000, 3000))
      << Toestand();
  const double km = mdi->Loopstatistiek().DagAfstand;

  ASSERT_NO_FATAL_FAILURE(KiesSoort(w, "Totaal gereden per dag"));
  Pomp(300);
  EXPECT_EQ(platform::NaarAnsi(w->lbl_page->text()), "1 van 1");
  const std::vector<double> dagen = DagWaarden(w->Chart2, "Gegevens per dag");
  ASSERT_EQ(dagen.size(), 1u);
  EXPECT_NEAR(dagen[0], km, 1e-9);

  ASSERT_NO_FATAL_FAILURE(KiesSoort(w, "Informatie cycli per dag"));
  Pomp(300);
  EXPECT_EQ(platform::NaarAnsi(w->lbl_page->text()), "1 van 1");
  const std::vector<double> cycli = DagWaarden(w->Chart3, "Gemiddeld aantal cycli");
  ASSERT_EQ(cycli.size(), 1u);
  EXPECT_GT(cycli[0], 0);

  // The locos drove well under 1 km: the distance axis still tells its ticks apart.
  ASSERT_NO_FATAL_FAILURE(KiesSoort(w, "Totaal gereden per locomotief"));
  Pomp(300);
  QValueAxis* as = nullptr;
  for (QAbstractAxis* a : w->Chart1->chart()->axes(Qt::Horizontal)) as = qobject_cast<QValueAxis*>(a);
  ASSERT_NE(as, nullptr);
  ASSERT_GT(as->max(), 0.0);
  ASSERT_LT(as->max(), 1.0);
  std::set<QString> labels;
  const QByteArray formaat = as->labelFormat().toLatin1();
  for (int i = 0; i < as->tickCount(); ++i)
    labels.insert(QString::asprintf(formaat.constData(), as->min() + (as->max() - as->min()) * i / (as->tickCount() - 1)));
  EXPECT_EQ(labels.size(), static_cast<size_t>(as->tickCount())) << formaat.constData();
}

}  // namespace
