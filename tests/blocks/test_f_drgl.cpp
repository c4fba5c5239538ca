// The variable train route window on the ring database (blocks 101..104 with
// numbers 1..4 in a ring).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "../app/tabelhulp.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_f_drgl.h"
#include "u_varfil.h"
#include "veilig.h"

using u_f_drgl::Tf_drgl;
namespace ci = u_f_childini;

namespace {

// Block ids are the numbers plus 100.
u_f_drgl::TBlokNummers DrglRing() {
  u_f_drgl::TBlokNummers b;
  b.Nummer = [](int32_t id) { return id > 100 && id <= 104 ? id - 100 : 0; };
  b.Id = [](int n) -> int32_t { return n >= 1 && n <= 4 ? n + 100 : 0; };
  return b;
}

class DrglVenster : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    mdi->ZetNamenLijstenOud(true);  // the block pairs and triples
    Maak();
  }
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    delete w.data();
    u_varia::Uitgebreid = uitgebreid_;
    u_varia::IsWdqDatabase = wdq_;
    u_varia::VexlyDrgl = vexly_;
    RingModelTest::TearDown();
  }
  void Maak() {
    delete w.data();
    w = new Tf_drgl(nullptr, mdi.get());
    mdi->f_drgl = w;
    w->ZetLijst(u_varfil::LijstDrgl.get());
    w->ToonWindow(true);
  }
  void Nieuw(const char* naam = "Route") {
    w->ZetStatus(ci::kStatusNieuw);
    ASSERT_EQ(w->Status, ci::kStatusNieuw);
    w->edi_omschrijving->setText(naam);
  }
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  void Wanneer(int i) {
    w->cmb_geldtwanneer->setCurrentIndex(i);
    w->ZetInvoerVelden();
  }
  std::vector<std::string> Bans() const {
    std::vector<std::string> r;
    for (int i = 0; i < w->lst_gecomb->count(); ++i) r.push_back(platform::NaarAnsi(w->lst_gecomb->item(i)->text()));
    return r;
  }
  void VoegBanToe(bool keren, const char* tekst) {
    (keren ? w->rbt_keren : w->rbt_gecomb)->setChecked(true);
    w->edt_gecomb->setText(tekst);
    w->but_gecombokeClick();
  }
  QPointer<Tf_drgl> w;
  const bool uitgebreid_ = u_varia::Uitgebreid, wdq_ = u_varia::IsWdqDatabase;
  const int vexly_ = u_varia::VexlyDrgl;
};

}  // namespace

TEST(DrglGecombineerd, StoredBansAndEditorLines) {
  struct Geval {
    const char* opgeslagen;
    std::vector<std::string> regels;
    const char* terug;
  } gevallen[] = {
      {"G4,101,102,103,104;K3,101|102,*,104", {"G 1,2,3,4", "K 1|2,*,4"}, "G4,101,102,103,104;K3,101|102,*,104"},
      // A block that is gone reads as no number; storing leaves such alternatives out.
      {"G4,101,109,103,104", {"G 1,?,3,4"}, "G4,101,,103,104"},
      {"", {}, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.opgeslagen);
    const auto regels = u_f_drgl::LeesGecombineerd(g.opgeslagen, DrglRing());
    EXPECT_EQ(regels, g.regels);
    EXPECT_EQ(u_f_drgl::SchrijfGecombineerd(regels, DrglRing()), g.terug);
  }
}

TEST_F(DrglVenster, NewRouteDefaultsAndStoredKind) {
  Nieuw();
  EXPECT_TRUE(w->chk_dvheook->isChecked());
  EXPECT_EQ(w->cmb_bestblok->currentIndex(), 0);
  EXPECT_TRUE(w->rbt_soort['L']->isChecked());
  w->lst_uitgesloten->item(1)->setCheckState(Qt::Checked);
  w->cmb_bestblok->setCurrentIndex(3);
  w->ZetInvoerVelden();
  w->chk_wachtin->setChecked(true);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileDrgl* r = w->Route();
  EXPECT_EQ(r->soort, "L");
  EXPECT_EQ(r->uitgesloten, "102");
  EXPECT_EQ(r->bestblok, 103);
  EXPECT_TRUE(r->wachtin);
  EXPECT_TRUE(r->dvheook);

  // Train type routes have no destination.
  w->ZetStatus(ci::kStatusWijzigen);
  w->rbt_soort['T']->setChecked(true);
  EXPECT_EQ(w->cmb_bestblok->currentIndex(), 0);
  EXPECT_FALSE(w->chk_wachtin->isEnabled());
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(w->Route()->bestblok, -1);
  EXPECT_FALSE(w->Route()->wachtin);
}

TEST_F(DrglVenster, CommitRefusalsInOrder) {
  TabelVervanger<u_varfil::TFileAclo> acties(u_varfil::LijstAclo);
  acties.Voeg(7)->omschrijving = "Brug open";
  u_varia::Uitgebreid = true;
  Maak();
  Nieuw("");
  struct Stap {
    std::function<void()> zet;
    const char* melding;
  } stappen[] = {
      {[] {}, "Ingave omschrijving verplicht!"},
      {[&] {
         w->edi_omschrijving->setText("Brugroute");
         Wanneer(3);
       },
       "Selectie van logische actie is verplicht!"},
      {[&] {
         Wanneer(0);
         w->rbt_normaal_all->setChecked(true);
         Wanneer(4);
       },
       "De optie \"Geldt voor alle blokken\" mag in dit geval niet worden gebruikt!"},
      {[&] {
         Wanneer(0);
         w->rbt_normaal_spec->setChecked(true);
         w->edt_gecomb->setText("1,2,3");
       },
       "De wijziging in het gecombineerde item zijn nog niet opgeslagen!"},
  };
  for (const Stap& s : stappen) {
    s.zet();
    EXPECT_FALSE(Verwerk()) << s.melding;
    EXPECT_TRUE(vanger.Bevat(s.melding)) << vanger.Teksten();
  }
  w->edt_gecomb->clear();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
}

TEST_F(DrglVenster, CombinedBansAreCheckedWhenAddedAndStoredAsIds) {
  u_varia::Uitgebreid = true;
  Maak();
  Nieuw();
  VoegBanToe(false, "1,2,3");
  EXPECT_TRUE(vanger.Bevat("Minimaal 4 blokken opgeven bij gecombineerd verbod!")) << vanger.Teksten();
  EXPECT_TRUE(Bans().empty());
  vanger.berichten.clear();
  VoegBanToe(true, "1,*,4");
  EXPECT_EQ(Bans(), std::vector<std::string>{"K 1,*,4"}) << vanger.Teksten();
  VoegBanToe(false, "1,2|9,3,4");
  EXPECT_TRUE(vanger.Bevat("Het bloknummer (9) op positie 2 komt niet voor!")) << vanger.Teksten();
  // The refused line is still in the box: no save until it is dealt with.
  EXPECT_FALSE(Verwerk());
  w->but_gecombnieuwClick();
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->gecomb, "K3,101,*,104");

  // A stored entry whose block is gone is not shown, and goes at the next save.
  w->Route()->gecomb = "K3,101,*,104;G4,101,109,103,104";
  w->ToonGegevens();
  EXPECT_EQ(Bans(), std::vector<std::string>{"K 1,*,4"});
  w->ZetStatus(ci::kStatusWijzigen);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->gecomb, "K3,101,*,104");

  // Deleting the line and saving leaves no bans.
  w->ZetStatus(ci::kStatusWijzigen);
  w->lst_gecomb->setCurrentRow(0);
  w->lst_gecombClick();
  w->but_gecombdelClick();
  EXPECT_TRUE(Bans().empty());
  ASSERT_TRUE(Verwerk());
  EXPECT_EQ(w->Route()->gecomb, "");
}

TEST_F(DrglVenster, LogicallyTrueStoresDepartureRulesOnly) {
  u_varia::Uitgebreid = true;
  Maak();
  Nieuw();
  VoegBanToe(true, "1,*,4");
  Wanneer(4);
  EXPECT_TRUE(w->chk_welvertrekdvhe->isChecked());
  EXPECT_FALSE(w->chk_welvertrekdvhe->isEnabled());
  EXPECT_FALSE(w->chk_dvheook->isChecked());
  ASSERT_GT(w->chk_geenvertrek->count(), 0);
  w->chk_geenvertrek->item(0)->setCheckState(Qt::Checked);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileDrgl* r = w->Route();
  EXPECT_TRUE(r->welvertrekdvhe);
  EXPECT_EQ(r->gecomb, "");
  EXPECT_EQ(r->uitgwissels, "");
  EXPECT_FALSE(r->dvheook);
  EXPECT_FALSE(r->geenvertrek.empty());
  EXPECT_EQ(r->geldtwanneer, 4);
}

TEST_F(DrglVenster, WdqReturnRouteIsKept) {
  Nieuw("Terug");
  ASSERT_TRUE(Verwerk());
  const int32_t id = w->Route()->id;
  u_varia::IsWdqDatabase = true;
  u_varia::VexlyDrgl = id;
  w->ZetStatus(ci::kStatusWijzigen);
  w->rbt_soort['A']->setChecked(true);
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("De optie \"geldt voor\" moet rijwindow zijn!")) << vanger.Teksten();
  w->ZetStatus(ci::kStatusAnnuleren);
  vanger.berichten.clear();
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_TRUE(vanger.Bevat("deze route is nog in gebruik bij \"Instellingen WDQ database\"!")) << vanger.Teksten();
  EXPECT_NE(u_varfil::ZoekRecord(id, u_varfil::LijstDrgl), nullptr);
}

TEST_F(DrglVenster, AFailedWriteKeepsTheRecordAndTheEdit) {
  Nieuw("Eerst");
  ASSERT_TRUE(Verwerk());
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Daarna");
  w->lst_stopverbod->item(0)->setCheckState(Qt::Checked);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  EXPECT_FALSE(Verwerk());
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(w->Route()->omschrijving, "Eerst");
  EXPECT_EQ(w->Route()->stopverbod, "");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Route()->stopverbod, "101");
}
