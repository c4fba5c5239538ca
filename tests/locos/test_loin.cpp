// "Info van:": which kind of text is offered and shown for a loco.
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "U_basis.h"
#include "overhulp.h"
#include "u_f_loin.h"

namespace {

// Checks which text the information window offers for a locomotive: its own, or that of its train
// type. The tests write texts under a temporary directory, connect a locomotive row to type_ and
// let the main window fill the form through ToonLokInfo. The directory and database names are
// globals, so the fixture changes them after the base SetUp and puts them back after the base
// TearDown.
class InfoTest : public OverzichtTest {
 protected:
  void SetUp() override {
    OverzichtTest::SetUp();
    u_varia::BasisDir = db_.Pad() + "databases";
    u_varia::DatabaseNaam = "t";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/t/")));
    info = new u_f_loin::Tf_loin(mdi->MdiArea);
    // Makes this form the one ToonLokInfo fills, so the tests can read its widgets directly.
    mdi->LokInfoWindow = info;
    type_.id = 7;
    type_.omschrijving = "Sneltrein";
  }
  void TearDown() override {
    OverzichtTest::TearDown();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  u_f_loin::Tf_loin* info = nullptr;
  // Locomotive rows point at this object, so it lives in the fixture and outlasts them.
  u_varfil::TFileType type_;

 private:
  testhulp::TijdelijkeMap db_;
  // Filled when the fixture is constructed, which is before SetUp overwrites the globals.
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
};

TEST_F(InfoTest, TrainTypeTextShownWhenTheLocoHasNone) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  a->Naam = "Locomotief A";
  a->Treintype = &type_;
  const std::vector<std::string> tekst = {"Alleen op", "de hoofdbaan"};
  // The text is stored under id 7, the same as type_.id; that is how the form finds it.
  ASSERT_TRUE(U_basis::SchrijfTypeInfo(7, &tekst));
  mdi->ToonLokInfo(a);
  EXPECT_FALSE(info->rbt_loko->isEnabled());
  EXPECT_TRUE(info->rbt_type->isChecked());
  EXPECT_FALSE(info->rbt_drgl->isEnabled());
  EXPECT_EQ(info->lbl_oms->text().toStdString(), "Treintype: Sneltrein");
  EXPECT_EQ(info->mem_info->toPlainText().toStdString(), "Alleen op\nde hoofdbaan");
  EXPECT_EQ(info->windowTitle().toStdString(), "Info van: a");
  // With a text of its own the loco comes first.
  const std::vector<std::string> eigen = {"Eigen tekst"};
  ASSERT_TRUE(U_basis::SchrijfLokInfo(2, &eigen));
  u_lok::TLokRij* b = Lok(2, 4, "b");
  b->Treintype = &type_;
  b->Naam = "Locomotief B";
  mdi->ToonLokInfo(b);
  EXPECT_TRUE(info->rbt_loko->isChecked());
  EXPECT_EQ(info->lbl_oms->text().toStdString(), "Locomotief: Locomotief B");
  EXPECT_EQ(info->mem_info->toPlainText().toStdString(), "Eigen tekst");
}

TEST_F(InfoTest, ClosingHidesAndAChoiceAfterTheLocoWentDoesNothing) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  a->Treintype = &type_;
  const std::vector<std::string> tekst = {"x"};
  ASSERT_TRUE(U_basis::SchrijfTypeInfo(7, &tekst));
  mdi->ToonLokInfo(a);
  EXPECT_TRUE(info->IsGetoond());
  info->close();
  EXPECT_FALSE(info->IsGetoond());
  EXPECT_EQ(mdi->LokInfoWindow, info);  // hidden, not freed
  mdi->LokNonActief(a);
  // Empties the text first, so that anything found afterwards must come from the click.
  info->mem_info->clear();
  // Calls the handler directly, as if the user still pressed the choice after the locomotive was
  // made inactive.
  info->rbt_lokoClick();  // the loco is gone: nothing is read from it
  EXPECT_TRUE(info->mem_info->toPlainText().isEmpty());
  EXPECT_EQ(info->Lok(), nullptr);
}

}  // namespace
