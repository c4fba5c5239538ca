// The run state on its own, without a main window: the block side of the
// ring database's model (blocks 101..104) and a diagram with one line group
// (7). A state written at close comes back in a fresh model; a damaged line
// in "save.txt" is reported and skipped, and the rest of the state still
// comes back.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "../app/databasehulp.h"
#include "../app/nepbaanoverzicht.h"
#include "../app/runhulp.h"
#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_loopstand.h"
#include "u_modelhouder.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace {

// The model's lookups of the diagram's line groups go to the diagram.
class RingModel : public u_modelhouder::TModelHouder {
 public:
  explicit RingModel(u_baanoverzicht::TBaanoverzicht& Baan) : baan_(Baan) {}
  u_bnvar::TLijnen* ZoekLijn(int Nummer) override { return baan_.ZoekLijnen(Nummer); }

 private:
  u_baanoverzicht::TBaanoverzicht& baan_;
};

// The rest of the program as the run state sees it: it keeps the day's
// counters and records what it is told.
class StandOmgeving : public u_loopstand::TLoopstandOmgeving {
 public:
  u_baanoverzicht::TBaanoverzicht* baan = nullptr;
  const u_loopstand::TLoopstand* stand = nullptr;
  u_loopstand::TDagTellers tellers;
  bool herstellenBijTellers = false;  // the restore was in progress when the counters came back
  int dagStatistiek = 0;
  std::vector<std::string> meldingen;

  void SchrijfLog(uint32_t, const std::string&) override {}
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  bool VraagJaNee(const std::string&) override { return true; }
  u_baanoverzicht::TBaanoverzicht* Baanoverzicht() override { return baan; }
  u_loopstand::TDagTellers GeefDagTellers() override { return tellers; }
  void ZetDagTellers(const u_loopstand::TDagTellers& Tellers) override {
    tellers = Tellers;
    herstellenBijTellers = stand && stand->StandHerstellen();
  }
  void BewaarActieStanden() override {}
  void BewaarLogischeActies() override {}
  void BewaarTelfuncties() override {}
  void BewaarSequensen() override {}
  void HerstelActieStand(const u_varfilbaan::TFileASav&) override {}
  void HerstelTelfunctie(const u_varfilbaan::TFileTels&) override {}
  void HerstelSequens(const u_varfilbaan::TFileSseq&) override {}
  bool IsRemgegevensOnvolledig() override { return true; }
  bool SchrijfRemgegevens(const std::string&) override { return true; }
  void StopAlleLokkenBijBegin() override {}
  void VerwerkDagStatistiek() override { ++dagStatistiek; }
  void WisSimulatieBezig() override {}
  void BaanoverzichtWisStanden() override {}
};

class Loopstand : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  QWidget ouder;
  NepBaanoverzicht baan{&ouder};
  StandOmgeving omgeving;
  std::unique_ptr<RingModel> model;
  std::unique_ptr<u_loopstand::TLoopstand> stand;

  void SetUp() override {
    u_varia::DatabaseGeldig = true;
    u_varia::CrashProt = false;
    u_varia::ZelfdeSave = false;
    u_varia::BeginStop = false;
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    omgeving.baan = &baan;
    NieuwModel();
  }
  void TearDown() override {
    stand.reset();
    model.reset();
    u_varrdn::f_mdi = nullptr;
    u_varia::CrashProt = true;
  }

  // A fresh model of the ring's blocks with its run state, as at a start.
  void NieuwModel() {
    stand.reset();
    model.reset();
    model = std::make_unique<RingModel>(baan);
    u_varrdn::f_mdi = model.get();
    model->Aanmaken_Blokken();
    ASSERT_EQ(model->Blokken.size(), 4u);
    stand = std::make_unique<u_loopstand::TLoopstand>(*model, omgeving);
    omgeving.stand = stand.get();
    omgeving.tellers = {};
    baan.Lijn()->ZetToestand(0);
  }

  std::string Map() { return u_varia::BasisDir + "/ring/"; }
  std::string Lees(const char* naam) { return platform::LeesBestand(Map() + naam).value_or("<geen>"); }
  bool Bestaat(const char* naam) { return platform::BestaatBestand(Map() + naam); }
  u_varrdn::TBlok* Blok(int nummer) { return model->ZoekBlok(100 + nummer); }
  // The release number under which block 3 holds the line group; -1 none.
  int LijnKoppeling() {
    for (const u_varrdn::TGekoppeld& g : Blok(3)->Gekoppeld)
      if (const auto* l = std::get_if<u_bnvar::TLijnen*>(&g.Item); l && *l == baan.Lijn()) return std::stoi(g.Tekst);
    return -1;
  }

  // A run of today: block 3 blocked by hand, holding line group 7 under
  // release number 3; block 2 keeps a stored train of 120; the counters of
  // the day.
  void LopendeBaan() {
    stand->StandDatum = U_basis::GeefDatumTekst();
    Blok(3)->ZetHandBlok(true);
    baan.Lijn()->ZetToestand(1);
    Blok(3)->VoegGekoppeldToe(3, baan.Lijn());
    Blok(2)->BewaarLengte(120);
    omgeving.tellers = {4000, 12, 345};
  }
  void ControleerHersteld() {
    EXPECT_TRUE(Blok(3)->HandBlok);
    EXPECT_EQ(LijnKoppeling(), 3);
    EXPECT_EQ(baan.Lijn()->Toestand, 1);
    EXPECT_EQ(Blok(2)->BewaardeLengte, 120);
    EXPECT_FALSE(Blok(1)->HandBlok);
    EXPECT_FALSE(Blok(4)->HandBlok);
    EXPECT_EQ(omgeving.tellers.DagTijd, 4000);
    EXPECT_EQ(omgeving.tellers.CycliAutomatisch, 12);
    EXPECT_EQ(omgeving.tellers.TijdAutomatisch, 345);
  }
};

TEST_F(Loopstand, TheSavedStateComesBackInAFreshModel) {
  LopendeBaan();
  stand->BewaarStand();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  ASSERT_TRUE(Bestaat("save.txt"));
  // The save leaves the running model as it was.
  EXPECT_EQ(LijnKoppeling(), 3);

  ASSERT_NO_FATAL_FAILURE(NieuwModel());
  EXPECT_FALSE(Blok(3)->HandBlok);
  stand->LeesVorigeStand(false);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_TRUE(omgeving.meldingen.empty()) << ::testing::PrintToString(omgeving.meldingen);
  ControleerHersteld();
  EXPECT_TRUE(omgeving.herstellenBijTellers);
  EXPECT_FALSE(stand->StandHerstellen());
  EXPECT_FALSE(stand->AllesOpnieuwZetten);
  EXPECT_EQ(stand->StandDatum, U_basis::GeefDatumTekst());
  EXPECT_EQ(omgeving.dagStatistiek, 1);
  // The restored state is put aside.
  EXPECT_FALSE(Bestaat("save.txt"));
  EXPECT_TRUE(Bestaat("save_oud.txt"));
}

// Without a diagram nothing is written; without "save.txt" the start follows
// a crash and every turnout and signal is sent again.
TEST_F(Loopstand, WithoutADiagramNothingIsSavedAndWithoutAStateAllIsSetAgain) {
  LopendeBaan();
  omgeving.baan = nullptr;
  stand->BewaarStand();
  EXPECT_FALSE(Bestaat("save.txt"));
  omgeving.baan = &baan;

  ASSERT_NO_FATAL_FAILURE(NieuwModel());
  stand->LeesVorigeStand(false);
  EXPECT_TRUE(stand->AllesOpnieuwZetten);
  EXPECT_FALSE(Blok(3)->HandBlok);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

struct BeschadigdGeval {
  const char* naam;
  const char* regel;   // the damaged line added to "save.txt"
  const char* reden;   // part of the message; nullptr: only the count
};
void PrintTo(const BeschadigdGeval& g, std::ostream* os) { *os << g.naam; }

class LoopstandBeschadigd : public Loopstand, public ::testing::WithParamInterface<BeschadigdGeval> {};

TEST_P(LoopstandBeschadigd, ADamagedLineIsReportedAndTheRestComesBack) {
  const BeschadigdGeval& g = GetParam();
  LopendeBaan();
  stand->BewaarStand();
  const std::string inhoud = Lees("save.txt");
  ASSERT_NE(inhoud.find("WSAV\t103\t"), std::string::npos) << inhoud;
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "save.txt", inhoud + g.regel + "\r\n"));

  ASSERT_NO_FATAL_FAILURE(NieuwModel());
  stand->LeesVorigeStand(false);
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("In het bestand save.txt is 1 regel overgeslagen")) << vanger.Teksten();
  if (g.reden) {
    EXPECT_TRUE(vanger.Bevat(g.reden)) << vanger.Teksten();
  }
  ControleerHersteld();
  // The file is kept for inspection, out of the way of the next start.
  EXPECT_FALSE(Bestaat("save.txt"));
  EXPECT_TRUE(Bestaat("save_fout.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Gevallen, LoopstandBeschadigd,
    ::testing::Values(
        BeschadigdGeval{"LijngroepWeg", "WSAV\t103\t4\tL\t8\t0\t0\tFALSE\tFALSE\t\t", "lijngroep 8 bestaat niet meer"},
        BeschadigdGeval{"BlokWeg", "WSAV\t999\t4\tL\t7\t0\t0\tFALSE\tFALSE\t\t", "blok 999 bestaat niet meer"},
        BeschadigdGeval{"WisselWeg", "WSAV\t103\t5\tS\t1\t0\t0\tFALSE\tFALSE\t\t", "wissel 1 bestaat niet meer"},
        BeschadigdGeval{"GeenGetal", "BSAV\tx\tFALSE", nullptr}),
    [](const ::testing::TestParamInfo<BeschadigdGeval>& i) { return std::string(i.param.naam); });

}  // namespace
