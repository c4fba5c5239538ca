// The main window's learned braking records (lookup, creation, renaming,
// forgetting and resetting), the burn-out guard of the parallel-port output
// cards and the save buttons of the editors.
#include <gtest/gtest.h>

#include <QAction>

#include "mdihulp.h"
#include "u_f_info.h"
#include "u_parallel.h"
#include "u_varfilsnel.h"
#include "u_varrdn_dec.h"

namespace {

// The window stands in for the parallel-port cards the model host commands.
struct RemMdi : TestMdi, u_parallel::TParallelUitvoer {
  // The model host sends card commands through Delen.Parallel, so pointing it at this object makes
  // StuurParallelOpdracht below receive them.
  RemMdi() { Model().Delen.Parallel = this; }
  std::vector<std::pair<uint32_t, std::string>> log;
  std::vector<std::string> getoond;
  std::vector<std::string> parallel;
  bool blokEditor = false, baanEditor = false;
  int blokkenGeschreven = 0, baanGeschreven = 0;
  void SchrijfLog(uint32_t c, const std::string& t) override { log.emplace_back(c, t); }
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  // Keeps each command as port/series/command text, so "3/0/0" is command 0 for port 3. Returning
  // true tells the caller that the command went out.
  bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) override {
    parallel.push_back(std::to_string(Poort) + "/" + std::to_string(Serie) + "/" + std::to_string(Opdracht));
    return true;
  }
  bool BlokOnderhoudActief() override { return blokEditor; }
  bool BaanEditorActief() override { return baanEditor; }
  void SchrijfBlokken() override { ++blokkenGeschreven; }
  void SchrijfBaan() override { ++baanGeschreven; }

  // The defaults (learned, 3 good stops, 40 percent) all differ from the values of a reset record
  // (not learned, 0, 100), so a reset shows in every field. The list owns the record through a
  // unique_ptr; the returned pointer stays valid while other records are added, but not after the
  // record is removed.
  u_varfilsnel::TFileSnel* Voeg(const std::string& sleutel, bool geleerd = true, uint8_t goed = 3,
                                uint8_t procent = 40) {
    auto r = std::make_unique<u_varfilsnel::TFileSnel>();
    r->Sleutel = sleutel;
    r->Geleerd = geleerd;
    r->GoedTeller() = goed;
    r->Percentage() = procent;
    Remgegevens.push_back(std::move(r));
    return Remgegevens.back().get();
  }
  // Keeps the order of the list, so a comparison also fails when records change places.
  std::vector<std::string> Sleutels() const {
    std::vector<std::string> s;
    for (const auto& r : Remgegevens) s.push_back(r->Sleutel);
    return s;
  }
};

class MdiRemgegevens : public ::testing::Test {
 protected:
  void SetUp() override { u_varia::LeerRemInit = 60000; }
  // Runs while mdi still exists. The decoders are plain pointers made with new by a test, so they
  // are deleted here and the list is emptied, leaving the window no dangling pointers. The
  // intervals and the learning time are globals that would otherwise leak into the next test.
  void TearDown() override {
    for (auto& poort : mdi.ParallelKaarten().LptPoorten) poort = {};
    u_varia::WisInterval = wis;
    u_varia::SeinInterval = sein;
    u_varia::LeerRemInit = 60000;
    for (u_varrdn::TWisselDec* d : mdi.WisselDecoders) delete d;
    mdi.WisselDecoders.clear();
  }
  // Read while the fixture is being built, before a test body can change the globals, so TearDown
  // can put the old values back.
  int wis = u_varia::WisInterval, sein = u_varia::SeinInterval;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  RemMdi mdi;
};

TEST_F(MdiRemgegevens, TheKeyGetsItsDirectionOnlyWhenItDoesNotEndInOne) {
  // The lookups below are not forced (second argument false), and such a lookup returns nothing
  // without a connection.
  mdi.Verbonden = true;
  struct Geval {
    const char* sleutel;
    const char* extra;
    const char* verwacht;
  } gevallen[] = {
      {"1~0~5~4~20", "", "1~0~5~4~20~v"},
      {"1~0~5~4~20~a", "", "1~0~5~4~20~a"},
      {"1~0~5~4~20~v", "", "1~0~5~4~20~v"},
      {"1~0~5~v~20", "", "1~0~5~v~20~v"},  // "~v" in the middle is no direction
      {"1~0~5~4~20", "x*k*~a", "1~0~5~4~20~x*k*~a"},
  };
  // The list is not emptied between cases, so the third case finds the record that the first one
  // made. In the last case the suffix itself ends in a direction, "~a", so no "~v" is added after
  // it.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.sleutel);
    u_varfilsnel::TFileSnel* r = mdi.Model().ZoekRemgegeven(g.sleutel, false, true, 12, g.extra);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Sleutel, g.verwacht);
  }
}

TEST_F(MdiRemgegevens, ANewRecordStartsFromTheSettingsAndAFoundOneLosesItsScratchStep) {
  // Differs from the 60000 of SetUp, so the 45000 read back below must come from the setting as it
  // stood when the record was made.
  u_varia::LeerRemInit = 45000;
  EXPECT_EQ(mdi.Model().ZoekRemgegeven("3~0~7~6~9", true, false, 9, ""), nullptr) << "not made without Aanmaken";
  u_varfilsnel::TFileSnel* r = mdi.Model().ZoekRemgegeven("3~0~7~6~9", true, true, 9, "");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->DoorrijTijd(), 45000);
  EXPECT_EQ(r->Percentage(), 100);
  EXPECT_EQ(r->TeHardTeller(), 0);
  EXPECT_FALSE(r->Geleerd);
  EXPECT_EQ(r->GoedTeller(), 0);
  EXPECT_EQ(r->Stap, 9);
  EXPECT_EQ(r->Nieuw(), 1);
  // A value other than 0, so that the 0 checked after the next lookup can only come from that
  // lookup. The lookup also passes step 4 instead of 9, to show that the step of an existing
  // record is not overwritten.
  r->LaatStap() = 14;
  r->Nieuw() = 0;
  // Asks with the full key where the creation used the bare one; both must lead to the same
  // record.
  EXPECT_EQ(mdi.Model().ZoekRemgegeven("3~0~7~6~9~v", true, true, 4, ""), r);
  EXPECT_EQ(r->LaatStap(), 0);
  EXPECT_EQ(r->Stap, 9) << "a found record keeps its step";
  EXPECT_EQ(mdi.Remgegevens.size(), 1u);
}

TEST_F(MdiRemgegevens, WithoutACommandStationOnlyAForcedAskAnswers) {
  u_varfilsnel::TFileSnel* r = mdi.Voeg("1~0~5~4~20~v");
  mdi.Verbonden = false;
  // The record exists and creation is allowed, yet the answer is null: a missing connection blocks
  // finding as well as making.
  EXPECT_EQ(mdi.Model().ZoekRemgegeven("1~0~5~4~20", false, true, 20, ""), nullptr);
  EXPECT_EQ(mdi.Remgegevens.size(), 1u) << "nothing made while not connected";
  // Creation is off here, so the answer must be the existing record, found under the bare key plus
  // "~v".
  EXPECT_EQ(mdi.Model().ZoekRemgegeven("1~0~5~4~20", true, false, 20, ""), r);
  mdi.Verbonden = true;
  EXPECT_EQ(mdi.Model().ZoekRemgegeven("1~0~5~4~20", false, false, 20, ""), r);
}

TEST_F(MdiRemgegevens, ARecordUnderTheBareKeyTakesTheKeyWithItsSuffix) {
  u_varfilsnel::TFileSnel* oud = mdi.Voeg("1~0~5~4~20");
  u_varfilsnel::TFileSnel* r = mdi.Model().ZoekRemgegeven("1~0~5~4~20", true, true, 20, "x~v");
  // The same object comes back under the longer key, so what was learned under the bare key is
  // kept and no second record appears.
  EXPECT_EQ(r, oud);
  EXPECT_EQ(oud->Sleutel, "1~0~5~4~20~x~v");
  EXPECT_EQ(mdi.Remgegevens.size(), 1u);
}

TEST_F(MdiRemgegevens, ForgettingAndResettingByLocoAndBlock) {
  // Loco 1 and 2; blocks 5 and 6; a key without a loco item matches loco 0.
  const std::vector<std::string> alle = {"1~0~5~4~20~v", "1~0~6~5~20~v", "2~0~5~4~20~a", "~0~5~4~20~v"};
  // The first item of a key is the loco and the third the block. L removes by loco, B by block and
  // V by both; A resets by block and Z by both; an unknown letter does nothing. In "1~0~6~5~20~v"
  // the 5 is the fourth item, so block 5 leaves that record alone. Loco 0 is no wildcard: V with 0
  // and 5 removes only the key whose loco item is empty.
  struct Geval {
    char modus;
    int lok, blok;
    std::vector<std::string> blijven;
    std::vector<std::string> hersteld;
  } gevallen[] = {
      {'L', 1, 0, {"2~0~5~4~20~a", "~0~5~4~20~v"}, {}},
      {'B', 0, 5, {"1~0~6~5~20~v"}, {}},
      {'V', 1, 5, {"1~0~6~5~20~v", "2~0~5~4~20~a", "~0~5~4~20~v"}, {}},
      {'V', 0, 5, {"1~0~5~4~20~v", "1~0~6~5~20~v", "2~0~5~4~20~a"}, {}},
      {'A', 0, 5, alle, {"1~0~5~4~20~v", "2~0~5~4~20~a", "~0~5~4~20~v"}},
      {'Z', 2, 5, alle, {"2~0~5~4~20~a"}},
      {'Q', 1, 5, alle, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(1, g.modus) + " " + std::to_string(g.lok) + " " + std::to_string(g.blok));
    mdi.Remgegevens.clear();
    for (const std::string& s : alle) mdi.Voeg(s);
    mdi.WisRemgegevens(g.modus, g.lok, g.blok);
    EXPECT_EQ(mdi.Sleutels(), g.blijven);
    for (const auto& r : mdi.Remgegevens) {
      // Resetting keeps the record and its key but returns its learned values to the start;
      // records outside the selection must still hold the defaults of Voeg.
      const bool hersteld = std::find(g.hersteld.begin(), g.hersteld.end(), r->Sleutel) != g.hersteld.end();
      EXPECT_EQ(r->Geleerd, !hersteld) << r->Sleutel;
      EXPECT_EQ(r->GoedTeller(), hersteld ? 0 : 3) << r->Sleutel;
      EXPECT_EQ(r->Percentage(), hersteld ? 100 : 40) << r->Sleutel;
    }
  }
}

TEST_F(MdiRemgegevens, TheInformationWindowShowsTheCountAtOnceAfterForgetting) {
  mdi.MaakMdiArea();
  auto* info = new u_f_info::Tf_info(mdi.MdiArea, mdi);
  mdi.InfoWindow = info;
  for (const char* s : {"1~0~5~4~20~v", "2~0~5~4~20~a", "3~0~6~4~20~v"}) mdi.Voeg(s);
  info->Vernieuw();
  EXPECT_EQ(info->lbl_leerremmen->text(), "3");
  // Two of the three records have block 5, so the label must drop from 3 to 1 through the
  // forgetting itself.
  mdi.WisRemgegevens('B', 0, 5);  // no timer tick in between
  EXPECT_EQ(info->lbl_leerremmen->text(), "1");
  delete info;
  // The window pointer turns null by itself when the window is deleted, which lets the next call
  // skip the refresh instead of touching a deleted object.
  EXPECT_TRUE(mdi.InfoWindow.isNull());
  mdi.WisRemgegevens('L', 3, 0);  // a closed window is not refreshed
  EXPECT_TRUE(mdi.Remgegevens.empty());
}

TEST_F(MdiRemgegevens, TheBurnOutGuardStopsEachOpenParallelCardOnceAfterTheLongestPulse) {
  u_varia::CommPort = 3;
  u_varia::WisInterval = 250;
  u_varia::SeinInterval = 400;
  auto decoder = [this](uint8_t soort, const char* aansluiting, uint16_t kaart) {
    auto* d = new u_varrdn::TWisselDec();
    d->Soort = soort;
    d->Aansluiting = aansluiting;
    d->Adres = kaart;
    mdi.WisselDecoders.push_back(d);
  };
  decoder(6, "P", 3);
  decoder(6, "O", 1);  // through an OM32 module
  decoder(5, "P", 2);  // another kind
  decoder(6, "P", 1);
  decoder(6, "P", 3);
  decoder(6, "P", 4);
  // Cards 1 to 3 have an open port, card 4 has none.
  u_parallel::TParallelKaarten& kaarten = mdi.ParallelKaarten();
  // Ports are indexed from 0 and cards numbered from 1, hence the minus 1.
  for (int kaart : {1, 2, 3}) kaarten.LptPoorten[kaart - 1].Adres = 888;
  std::vector<std::string> volgorde;
  // Replaces the real wait and notes how many commands had gone out by then. "wacht 400 na 0"
  // means one wait, for the larger of 250 and 400, before the first stop command.
  kaarten.WachtZonderBerichten = [&](int ms) { volgorde.push_back("wacht " + std::to_string(ms) + " na " +
                                                                 std::to_string(mdi.parallel.size())); };
  kaarten.VoorkomDoorbranden();
  EXPECT_EQ(volgorde, std::vector<std::string>{"wacht 400 na 0"});
  // The order follows the decoder list: card 3 comes first and its second decoder adds no command.
  // Card 2 drops out by its kind and card 4 for lack of an open port.
  EXPECT_EQ(mdi.parallel, (std::vector<std::string>{"3/0/0", "1/0/0"}));
  ASSERT_EQ(mdi.log.size(), 2u);
  // The second log line appears only when there are cards to stop; without them the guard ends
  // after the first, as the next test shows.
  EXPECT_EQ(mdi.log[0], (std::pair<uint32_t, std::string>{16, "voorkom doorbranden-1"}));
  EXPECT_EQ(mdi.log[1], (std::pair<uint32_t, std::string>{16, "voorkom doorbranden-2"}));
}

TEST_F(MdiRemgegevens, TheBurnOutGuardWithoutCardsOrPortWaitsNothing) {
  int gewacht = 0;
  u_parallel::TParallelKaarten& kaarten = mdi.ParallelKaarten();
  kaarten.WachtZonderBerichten = [&](int) { ++gewacht; };
  u_varia::CommPort = 3;
  kaarten.VoorkomDoorbranden();
  ASSERT_EQ(mdi.log.size(), 1u);
  EXPECT_EQ(mdi.log[0].second, "voorkom doorbranden-1");
  mdi.log.clear();
  // With this flag set the guard returns before its first log line.
  u_varia::NoCommPrt = true;
  kaarten.VoorkomDoorbranden();
  EXPECT_TRUE(mdi.log.empty());
  EXPECT_EQ(gewacht, 0);
}

TEST_F(MdiRemgegevens, TheSaveButtonsWriteOnlyForTheirEditorAndNeverInTheDemoDatabase) {
  QAction blok, baan;
  mdi.tbb_savebl = &blok;
  mdi.tbb_saveba = &baan;
  mdi.tbb_saveblClick(nullptr);
  mdi.tbb_savebaClick(nullptr);
  EXPECT_EQ(mdi.blokkenGeschreven + mdi.baanGeschreven, 0) << "no editor active";
  mdi.blokEditor = mdi.baanEditor = true;
  mdi.tbb_saveblClick(nullptr);
  mdi.tbb_savebaClick(nullptr);
  EXPECT_EQ(mdi.blokkenGeschreven, 1);
  EXPECT_EQ(mdi.baanGeschreven, 1);
  u_varia::DemoDatabase = true;
  // The editor is still active, so only the demo setting holds back the write. The click shows the
  // message and disables its own button; the other save button stays enabled until it is clicked
  // itself.
  mdi.tbb_saveblClick(nullptr);
  EXPECT_EQ(mdi.blokkenGeschreven, 1);
  EXPECT_FALSE(blok.isEnabled());
  EXPECT_TRUE(baan.isEnabled());
  ASSERT_EQ(mdi.getoond.size(), 1u);
  EXPECT_EQ(mdi.getoond[0],
            "In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
}

}  // namespace
