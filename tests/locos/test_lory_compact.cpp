// The driving window's compact view: each speed is followed directly by its
// unit, and the two block numbers stand apart from the speeds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_centrale.h"
#include "u_varia.h"

namespace {

class CompactCentrale : public u_lok::TCentraleDiensten {
 public:
  CompactCentrale() { u_lok::ZetCentraleDiensten(this); }
  ~CompactCentrale() override { u_lok::ZetCentraleDiensten(nullptr); }
  CompactCentrale(const CompactCentrale&) = delete;
  CompactCentrale& operator=(const CompactCentrale&) = delete;
  int GetStapAant(const std::string&) const override { return 28; }
  bool IsStroomAan() const override { return true; }
};

TEST(LoryCompact, EachUnitFollowsItsSpeedAndTheBlocksStandApart) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  auto mdi = std::make_unique<TestMdi>();
  CompactCentrale centrale;
  u_lok::TLokRij* r = u_lok::MaakLokRij();
  r->Naam = "Kraai";
  r->LokId = 3;
  r->SnelheidsModus = 1;
  r->StapMax = r->StapMaxAc = 28;
  r->MaxStap = r->MaxStapAc = 28;
  for (size_t i = 0; i < r->Snelheid.size(); ++i) r->Snelheid[i] = static_cast<int16_t>(4 * i);
  mdi->LokRijen.push_back(r);
  auto* w = new u_f_lory::Tf_lory(mdi.get());
  mdi->Rijwindows.push_back(w);
  w->ZetLok(r);
  w->mb_compact->setChecked(true);
  w->ZetWeergave();
  w->show();
  w->VerversGegevens();
  QApplication::processEvents();

  const auto rechts = [w](const QLabel* l) { return l->mapTo(w, QPoint(0, 0)).x() + l->sizeHint().width(); };
  const auto links = [w](const QLabel* l) { return l->mapTo(w, QPoint(0, 0)).x(); };
  const auto rect = [w](const QLabel* l) { return QRect(l->mapTo(w, QPoint(0, 0)), l->size()); };
  for (auto [getal, eenheid] : {std::pair{w->lbl_ingesteld_com, w->lbl_kmpu3}, std::pair{w->lbl_werkelijk_com, w->lbl_kmpu4}}) {
    ASSERT_TRUE(getal->isVisible());
    ASSERT_TRUE(eenheid->isVisible());
    const int gat = links(eenheid) - rechts(getal);
    EXPECT_GE(gat, 0) << eenheid->text().toStdString();
    EXPECT_LE(gat, 8) << eenheid->text().toStdString();
    // The unit reads on the number's line.
    EXPECT_LT(std::abs(rect(eenheid).center().y() - rect(getal).center().y()), 4);
  }
  // The blocks: on a line of their own, apart from each other.
  for (const QLabel* blok : {w->lbl_inblok_com, w->lbl_volgendblok_com})
    for (const QLabel* snelheid : {w->lbl_ingesteld_com, w->lbl_kmpu3, w->lbl_werkelijk_com, w->lbl_kmpu4})
      EXPECT_FALSE(rect(blok).intersects(rect(snelheid))) << blok->objectName().toStdString();
  EXPECT_GT(links(w->lbl_volgendblok_com) - rechts(w->lbl_inblok_com), 8);
  mdi.reset();
  u_lok::VernietigLokRij(r);
}

// A loco that stands sends no change: switching the view over shows its
// speeds at once, both ways.
TEST(LoryCompact, SwitchingTheViewShowsTheSpeedsOfALocoThatStands) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  auto mdi = std::make_unique<TestMdi>();
  CompactCentrale centrale;
  u_lok::TLokRij* r = u_lok::MaakLokRij();
  r->Naam = "Kraai";
  r->LokId = 3;
  r->SnelheidsModus = 1;
  r->StapMax = r->StapMaxAc = 28;
  r->MaxStap = r->MaxStapAc = 28;
  for (size_t i = 0; i < r->Snelheid.size(); ++i) r->Snelheid[i] = static_cast<int16_t>(4 * i);
  mdi->LokRijen.push_back(r);
  auto* w = new u_f_lory::Tf_lory(mdi.get());
  mdi->Rijwindows.push_back(w);
  w->ZetLok(r);
  w->show();
  w->VerversGegevens();
  QApplication::processEvents();
  ASSERT_EQ(w->lbl_werkelijk->text().toStdString(), "0");

  w->mb_compact->trigger();
  ASSERT_TRUE(w->mb_compact->isChecked());
  EXPECT_EQ(w->lbl_ingesteld_com->text().toStdString(), "0");
  EXPECT_EQ(w->lbl_werkelijk_com->text().toStdString(), "0");

  // Back in the full view, which shows what the loco does now.
  r->GewensteStap = 5;
  w->mb_compact->trigger();
  ASSERT_FALSE(w->mb_compact->isChecked());
  EXPECT_EQ(w->lbl_ingesteld->text().toStdString(), "20");
  mdi.reset();
  u_lok::VernietigLokRij(r);
}

}  // namespace
