// The ECoS and Massoth state reports of a hand-driven locomotive reach the
// common decoding through the engine services' default, and a waiting
// fixed-route step takes the next departure minute again on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_handrijden.h"
#include "u_lok_klein.h"
#include "u_lok_klok.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace {

using u_lok::TLokRij;
using namespace u_systemen;

// Gives 28 steps for any system name, the count to which the speeds in the ECoS cases are scaled
// and limited.
class Ext21Centrale : public u_lok::TCentraleDiensten {
 public:
  int GetStapAant(const std::string&) const override { return 28; }
};

// Only the light is caught; the report itself goes through the default.
class Ext21LokDiensten : public u_lok::TLokDiensten {
 public:
  // Stores the wish directly in the run record instead of running the base service, so the tests
  // read back exactly the light that the report led to.
  void ZetLicht(TLokRij& Rij, bool Aan) override { Rij.LichtAan = Aan; }
  void StuurStapNaarStuurstand(TLokRij&) override {}
  // Keeps the calls in order, so that a test can compare the whole list and also notice a call too
  // many.
  void ZetFunctieGewenst(TLokRij&, int Nummer, bool Aan) override { functies.emplace_back(Nummer, Aan); }
  std::vector<std::pair<int, bool>> functies;
};

class Ext21Mdi : public u_varrdn::TMdiModel {
 public:
  void SchrijfLog(uint32_t, const std::string&) override {}
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  std::vector<std::string> meldingen;
};

// Installs the three fakes and a hand-driven run record. The tests choose the digital system
// themselves, because the report routines look at it to decide whether a report is theirs.
class StationsMeldingen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system kind is a global that the tests overwrite; it is kept here and put back in
    // TearDown, so that later tests find it unchanged.
    oudSysteem_ = u_varia::DigitaalSysteem;
    u_varrdn::f_mdi = &mdi;
    u_lok::ZetCentraleDiensten(&centrale);
    u_lok::ZetLokDiensten(&diensten);
    // Starting forwards makes a report of backwards visible as a change.
    lok.Vooruit = true;
  }
  void TearDown() override {
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    u_lok::ZetLokDiensten(nullptr);
    u_lok::ZetCentraleDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
    u_varia::DigitaalSysteem = oudSysteem_;
  }

  Ext21Mdi mdi;
  Ext21Centrale centrale;
  Ext21LokDiensten diensten;
  TLokRij lok;
  uint8_t oudSysteem_ = 0;
};

// One run record passes through all the cases in turn, so each report has to replace the step,
// direction and light left by the one before: the step goes 28, 14, 9, 0 and 28 again.
TEST_F(StationsMeldingen, EcosLocoStatusSetsStepDirectionAndLight) {
  struct Geval {
    const char* protocol;
    int snelheid;
    bool vooruit, licht;
    int stap;
  };
  // For the 126-speed protocols the step is speed x 28 / 126, so 63 gives 14. DCC28 passes 9 on as
  // it is, and 40 is cut to 28.
  const Geval gevallen[] = {
      {"DCC128", 126, false, true, 28},  // 126 speeds scale to 28 steps
      {"MFX", 63, true, false, 14},
      {"DCC28", 9, true, true, 9},       // a step protocol reports the step itself
      {"DCC128", 0, true, false, 0},
      {"DCC28", 40, false, false, 28},   // never past the step count
  };
  u_varia::DigitaalSysteem = kEcos;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.protocol) + " " + std::to_string(g.snelheid));
    u_lok::TEcosLokStatus status;
    status.Protocol = g.protocol;
    status.Snelheid = g.snelheid;
    status.Vooruit = g.vooruit;
    status.Licht = g.licht;
    u_lok::VerwerkEcosLocStatus(&lok, status);
    EXPECT_EQ(lok.HuidigeStap(), g.stap);
    EXPECT_EQ(lok.Vooruit, g.vooruit);
    EXPECT_EQ(lok.LichtAan, g.licht);
    // The call also writes the direction back into the status record it was given.
    EXPECT_EQ(status.GemeldVooruit, g.vooruit);
  }
  // Another station's kind: the ECoS report is not taken.
  u_varia::DigitaalSysteem = kLoconet;
  u_lok::TEcosLokStatus status;
  status.Protocol = "DCC28";
  status.Snelheid = 3;
  u_lok::VerwerkEcosLocStatus(&lok, status);
  // Still 28 from the last case; had the report been taken, the step would be 3.
  EXPECT_EQ(lok.HuidigeStap(), 28);
}

TEST_F(StationsMeldingen, MassothDriveStateAndLightComeApart) {
  u_varia::DigitaalSysteem = kMassoth;
  u_lok::VerwerkMassothRijstand(&lok, 7, false);
  EXPECT_EQ(lok.HuidigeStap(), 7);
  EXPECT_FALSE(lok.Vooruit);
  // The drive state carries no light of its own, so the light is still off here.
  EXPECT_FALSE(lok.LichtAan);

  // Function 0 is the light: the step and direction stay.
  u_lok::VerwerkMassothFunctie(&lok, 0, true);
  EXPECT_TRUE(lok.LichtAan);
  EXPECT_EQ(lok.HuidigeStap(), 7);
  EXPECT_FALSE(lok.Vooruit);
  // The drive state keeps the light the station reported last.
  lok.LichtUitgang() = true;
  u_lok::VerwerkMassothRijstand(&lok, 3, true);
  EXPECT_EQ(lok.HuidigeStap(), 3);
  EXPECT_TRUE(lok.Vooruit);
  // The light was already on from function 0, so this checks that a new drive state does not
  // switch it off.
  EXPECT_TRUE(lok.LichtAan);
  // Other functions are wishes of their own.
  u_lok::VerwerkMassothFunctie(&lok, 4, true);
  // The whole list is compared, which also shows that function 0 did not arrive here as an
  // ordinary function.
  EXPECT_EQ(diensten.functies, (std::vector<std::pair<int, bool>>{{4, true}}));
  EXPECT_TRUE(mdi.meldingen.empty());
}

// Each report is sent with its own system selected, so the automatic mode is the only thing left
// to hold it back. The step stays 0 instead of 7 or 5, and the direction stays forwards although
// the Massoth report says backwards.
TEST_F(StationsMeldingen, AnAutomaticLocoIgnoresTheReports) {
  lok.Automatisch = true;
  u_varia::DigitaalSysteem = kMassoth;
  u_lok::VerwerkMassothRijstand(&lok, 7, false);
  u_varia::DigitaalSysteem = kEcos;
  u_lok::TEcosLokStatus status;
  status.Protocol = "DCC28";
  status.Snelheid = 5;
  u_lok::VerwerkEcosLocStatus(&lok, status);
  EXPECT_EQ(lok.HuidigeStap(), 0);
  EXPECT_TRUE(lok.Vooruit);
}

// ---- The departure minute of a waiting fixed-route step ----

class VertrektijdOpnieuw : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varrdn::f_mdi = &mdi;
    route.id = 7;
    // The run record only points at the fixture's route, which is declared before lok and
    // therefore outlives it.
    lok.VasteRoute = &route;
    lok.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>();
    u_varfil::TFileDvre stap;
    stap.BlokID = 1;
    stap.Rijgedrag = 3;
    stap.VerderAls = "15,45";
    lok.VasteRouteStappen->push_back(stap);
    lok.VasteRouteIndex = 0;
    // Points into the list's own copy, not at the local stap, so a test can change VerderAls
    // through it. It is taken after the step has been added.
    lok.VasteRouteStap = &lok.VasteRouteStappen->front();
    // The waiting minute is held as one character whose code is the minute; an empty string means
    // no minute.
    lok.VertrekTijd = std::string(1, static_cast<char>(15));
  }
  void TearDown() override {
    // The clock function is global too; an empty one means that no clock runs.
    u_lok::ZetKlokVolgendeWaarde({});
    u_varrdn::f_mdi = nullptr;
  }
  // A model clock at Minuut: the first minute of the list above it, else the first.
  static void Klok(int Minuut) {
    // Minuut is captured by value because the function is called after Klok has returned.
    u_lok::ZetKlokVolgendeWaarde([Minuut](const std::string& Lijst) {
      // 9999 means that no number has been seen yet, and is also the answer for a list without
      // one, such as "x".
      int eerste = 9999;
      size_t begin = 0;
      while (begin <= Lijst.size()) {
        // Without a further comma find gives npos, so the minimum makes the last item end at the
        // end of the list. The next begin then lies past the end and stops the loop.
        const size_t eind = std::min(Lijst.find(',', begin), Lijst.size());
        const std::string item = Lijst.substr(begin, eind - begin);
        begin = eind + 1;
        // Items that are not purely digits are skipped before stoi could throw on them; a space
        // counts too, so " 45" is passed over.
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos) continue;
        const int n = std::stoi(item);
        if (eerste == 9999) eerste = n;
        // With "15,45" at minute 20, 15 is kept as the first and 45 is returned; at minute 50 the
        // loop runs out and 15 is returned.
        if (n > Minuut) return n;
      }
      return eerste;
    });
  }
  int Minuut() const { return lok.VertrekTijd.empty() ? -1 : static_cast<unsigned char>(lok.VertrekTijd[0]); }

  Ext21Mdi mdi;
  u_varfil::TFileDvhe route;
  TLokRij lok;
};

TEST_F(VertrektijdOpnieuw, TakesTheNextMinuteOfTheStepWhileTheClockRuns) {
  struct Geval {
    const char* naam;
    bool klok;
    int klokMinuut;
    const char* lijst;
    bool wacht;      // the locomotive waits for a minute
    bool opRoute;
    int minuut;      // expected; -1 none
  };
  // With the list "75" the clock does answer 75, so it is the engine that has to turn a value
  // outside the hour into no minute.
  const Geval gevallen[] = {
      {"next minute of the list", true, 20, "15,45", true, true, 45},
      {"past the last: the first", true, 50, "15,45", true, true, 15},
      {"no clock: unchanged", false, 20, "15,45", true, true, 15},
      {"not waiting: stays without", true, 20, "15,45", false, true, -1},
      {"off the route: unchanged", true, 20, "15,45", true, false, 15},
      {"no minute in the list: none", true, 20, "x", true, true, -1},
      {"no minute of the hour: none", true, 20, "75", true, true, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Cleared for each case, since the clock of the case before would otherwise still run in the
    // one without a clock.
    u_lok::ZetKlokVolgendeWaarde({});
    if (g.klok) Klok(g.klokMinuut);
    lok.VasteRouteStap->VerderAls = g.lijst;
    lok.VertrekTijd = g.wacht ? std::string(1, static_cast<char>(15)) : std::string();
    // Only the route is taken away; the step and its list stay, so the missing route alone must
    // keep the minute at 15.
    lok.VasteRoute = g.opRoute ? &route : nullptr;
    u_lok::HerberekenVertrektijd(lok);
    EXPECT_EQ(Minuut(), g.minuut);
  }
}

}  // namespace
