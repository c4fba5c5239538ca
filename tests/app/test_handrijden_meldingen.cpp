// A hand-driven locomotive follows what the command station reports of its
// throttle: the main window's report handlers reach the run record through
// the engine's report operations; an automatic locomotive ignores them.
#include <gtest/gtest.h>

#include <memory>

#include "test_meldingen_hulp.h"
#include "u_lok_rij.h"
#include "u_systemen.h"

using namespace ToviComm;

namespace {

class HandrMeldingen : public ::testing::Test {
 protected:
  // The record is made by hand, so TearDown has to take it off the window's list before destroying
  // it.
  void SetUp() override {
    lok = u_lok::MaakLokRij();
    lok->Naam = "Br 23";
    lok->DecoderAdres = 3;
    lok->Vooruit = true;
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Letter = 'E';  // function 5
    // Borrowed pointer, taken before the move; the record's Functies owns the function, so it is
    // valid until the record is destroyed.
    functie5 = f.get();
    lok->Functies.emplace("E", std::move(f));
    mdi.LokRijen.push_back(lok);
  }
  void TearDown() override {
    mdi.LokRijen.clear();
    u_lok::VernietigLokRij(lok);
    u_varia::DigitaalSysteem = systeem;
  }

  meldtest::MeldInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestMdi mdi;
  u_lok::TLokRij* lok = nullptr;
  u_lok::TLokFunc* functie5 = nullptr;
  // Read when the fixture is built, before a test changes the global system, and restored in
  // TearDown.
  uint8_t systeem = u_varia::DigitaalSysteem;
};

TEST_F(HandrMeldingen, ASelectrixLocoFollowsItsStateByte) {
  u_varia::DigitaalSysteem = u_systemen::kSelectrix;
  // 0x25 is 32 plus 5: backward at step 5. The raw byte is kept as well, as a one-character
  // string.
  mdi.com_digitaalSelDoeIets(3, 0x25);
  EXPECT_EQ(lok->HuidigeStap(), 5);
  EXPECT_FALSE(lok->Vooruit);
  EXPECT_EQ(lok->LaatsteLocStand, std::string(1, '\x25'));

  mdi.Automatisch.push_back(lok);
  lok->Automatisch = true;
  // Step 9 forward would change the record if it were still driven by hand; the step stays 5.
  mdi.com_digitaalSelDoeIets(3, 0x09);
  EXPECT_EQ(lok->HuidigeStap(), 5);
}

TEST_F(HandrMeldingen, ALocoNetThrottleSetsSpeedDirectionAndFunctions) {
  u_varia::DigitaalSysteem = u_systemen::kLoconet;
  mdi.com_digitaalIBDoeIets(iaLNSnelheid, 3, 6, 0, 0);
  EXPECT_EQ(lok->HuidigeStap(), 6);
  EXPECT_TRUE(lok->Vooruit);
  // Direction travels apart from speed here: 0x20 turns the locomotive backward and the step of 6
  // stays.
  mdi.com_digitaalIBDoeIets(iaLNRichtingF0F4, 3, 0x20, 0, 0);
  EXPECT_FALSE(lok->Vooruit);
  EXPECT_EQ(lok->HuidigeStap(), 6);
  // The lowest bit of this group is function 5, stored under letter E.
  mdi.com_digitaalIBDoeIets(iaLNF5F8, 3, 0x01, 0, 0);
  EXPECT_TRUE(functie5->Gewenst());
}

TEST_F(HandrMeldingen, ALenzStateSetsStepAndProtocol) {
  u_varia::DigitaalSysteem = u_systemen::kLenz;
  // 0x8A is 0x80 plus 10, and the step becomes 10; the same report also sets the protocol and
  // marks it as changed.
  mdi.com_digitaalLenzDoeIets(laLocInfo, 3, 0x8A, 0x50, 0);
  EXPECT_EQ(lok->HuidigeStap(), 10);
  EXPECT_EQ(lok->Protocol, "28");
  EXPECT_TRUE(lok->ProtocolGewijzigd);
  EXPECT_TRUE(lok->Vooruit);
}

}  // namespace
