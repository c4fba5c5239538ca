// Limits the applied speed level takes from where the train is: the speed
// rule of a station track and the step limit of the active route speed
// points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "snelheidhulp.h"
#include "u_lok_snelheid.h"
#include "u_lok_stop.h"
#include "u_varfil_overig.h"

namespace {

using snelheidhulp::SnelheidTest;

class NiveauLimiet : public SnelheidTest {
 protected:
  void SetUp() override {
    SnelheidTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      blok_[i].Id = 100 + i;
      blok_[i].Nummer = static_cast<uint16_t>(i);
    }
    rij.HuidigBlok = &blok_[1];
    rij.VolgendBlok = &blok_[2];
    rij.Vooruit = true;
    diensten.stop[5] = 3;
    diensten.stop[6] = 10;
    diensten.stop[7] = 20;
  }
  void TearDown() override {
    u_varia::SeinExtra = 0;
    rij.VirtuelePunten.clear();
    rij.VirtueleSnelheidspunten.clear();
    SnelheidTest::TearDown();
  }
  // Applies level "maximum" as a new choice.
  void Maximum() {
    rij.SnelheidHerberekenen = true;
    u_lok::PasSnelheidNiveauToe(rij, {false, u_lok::kNiveauMaximum, "Maximum"});
  }
  // An active route speed limit from Van into Naar.
  u_lok::TSnelheidsPunt* Punt(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, int Limiet, uint8_t Soort,
                              uint8_t StapCode, uint8_t Altijd = 0) {
    u_lok::TSnelheidsPunt* p =
        u_lok::VoegSnelheidsbeperkingToe(&rij, Limiet, 3, Naar, Van, Altijd, Soort, StapCode);
    rij.VirtueleSnelheidspunten.push_back(std::move(rij.VirtuelePunten.back()));
    rij.VirtuelePunten.pop_back();
    return p;
  }

  u_varrdn::TBlok blok_[4];
};

// A station track with a speed limit holds the train to average (decoder
// steps, or the kind "Gemiddelde snelheid") or to the track's own speed.
// "Bij stop" applies only when the last reserved block is on the same
// track; coming from another track the rule waits for the tail to clear
// and a next block, and once in force it stays for the stay.
TEST_F(NiveauLimiet, TheStationTrackRule) {
  struct Geval {
    const char* naam;
    bool geijkt;
    uint8_t soort;      // snelheidbep
    int8_t wanneer;     // snelheidwan
    bool vorigAnder;    // the previous block is on another track
    uint8_t vrijgave;   // the block's release number (255 none)
    bool reedsActief;   // StationSnelheid already set
    bool laatsteZelfde; // the last reserved block is on the same track
    int stap;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {"average", false, 1, 0, false, 255, false, false, 10, "Gemiddelde (spoor station)"},
      {"own speed on decoder steps", false, 2, 0, false, 255, false, false, 10, "Gemiddelde (spoor station)"},
      {"own speed calibrated", true, 2, 0, false, 255, false, false, 5, "Maximum van spoor station"},
      {"average calibrated", true, 1, 0, false, 255, false, false, 10, "Gemiddelde (spoor station)"},
      {"no limit", false, 0, 0, false, 255, false, false, 20, "Maximum"},
      {"at a stop, way leaves the track", false, 1, 1, false, 255, false, false, 20, "Maximum"},
      {"at a stop, way stays on the track", false, 1, 1, false, 255, false, true, 10,
       "Gemiddelde (spoor station)"},
      {"from another track, tail not clear", false, 1, 0, true, 255, false, false, 20, "Maximum"},
      {"from another track, tail clear", false, 1, 0, true, 0, false, false, 10, "Gemiddelde (spoor station)"},
      {"from another track, already in force", false, 1, 0, true, 255, true, false, 10,
       "Gemiddelde (spoor station)"},
  };
  u_varfil::TFileSpst spoor, ander;
  spoor.snelheidkm = 50;
  ander.snelheidbep = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (g.geijkt) GeijkteLok(rij);
    spoor.snelheidbep = g.soort;
    spoor.snelheidwan = g.wanneer;
    blok_[1].StationSpoor = &spoor;
    blok_[1].VrijgaveNummer = g.vrijgave;
    blok_[0].StationSpoor = g.vorigAnder ? &ander : &spoor;
    blok_[3].StationSpoor = g.laatsteZelfde ? &spoor : nullptr;
    rij.VorigBlok = &blok_[0];
    rij.GereserveerdeBlokken = {&blok_[3]};
    rij.StationSnelheid = g.reedsActief;
    rij.GewensteStap = 0;
    Maximum();
    EXPECT_EQ(rij.GewensteStap, g.stap);
    EXPECT_EQ(rij.RijTekst, g.tekst);
    EXPECT_EQ(rij.StationSnelheid, g.reedsActief || g.stap != 20 || (g.soort != 0 && g.wanneer == 0 && !g.vorigAnder));
    rij.SnelheidsModus = 2;
  }
  // A block without a limited track ends the stay's rule.
  blok_[1].StationSpoor = nullptr;
  rij.StationSnelheid = true;
  Maximum();
  EXPECT_FALSE(rij.StationSnelheid);
  EXPECT_EQ(rij.GewensteStap, 20);
}

// The step limit of the active route speed points: the lowest value of the
// entries that count here (always, leaving the current block with nothing
// reserved beyond, or entering it with no next block); released entries
// and others are ignored; the "Wisselstraat beperking" caps the step.
TEST_F(NiveauLimiet, TheStepLimitOfTheRouteSpeedPoints) {
  u_varrdn::TBlok* C = &blok_[1];
  u_varrdn::TBlok* N = &blok_[2];
  u_varrdn::TBlok* A = &blok_[0];
  rij.StartStap = 2;
  struct Geval {
    const char* naam;
    u_varrdn::TBlok* van;
    u_varrdn::TBlok* naar;
    uint8_t stapCode;
    uint8_t altijd;
    bool gereserveerd;  // a block reserved beyond the next one
    bool volgend;       // a next block
    bool vrijgegeven;
    uint8_t limiet;     // 255 none
  };
  const Geval gevallen[] = {
      {"always, code 1: minimum", A, N, 1, 1, true, true, false, 3},
      {"code 0: average", C, N, 0, 0, false, true, false, 10},
      {"code 4: start step + 2", C, N, 4, 0, false, true, false, 4},
      {"code 9: maximum", C, N, 9, 0, false, true, false, 20},
      {"from here, but more reserved", C, N, 1, 0, true, true, false, 255},
      {"into here without a next block", A, C, 1, 0, false, false, false, 3},
      {"into here with a next block", A, C, 1, 0, false, true, false, 255},
      {"released", C, N, 1, 1, false, true, true, 255},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.VirtueleSnelheidspunten.clear();
    rij.GereserveerdeBlokken.clear();
    if (g.gereserveerd) rij.GereserveerdeBlokken = {&blok_[3]};
    rij.VolgendBlok = g.volgend ? N : nullptr;
    Punt(g.van, g.naar, 40, 0, g.stapCode, g.altijd)->Vrijgegeven = g.vrijgegeven;
    rij.GewensteStap = 0;
    Maximum();
    EXPECT_EQ(rij.StapLimiet, g.limiet);
    EXPECT_EQ(rij.GewensteStap, g.limiet == 255 ? 20 : g.limiet);
    EXPECT_EQ(rij.RijTekst, g.limiet == 255 || g.limiet == 20 ? "Maximum" : "Wisselstraat beperking");
  }
  // Two entries: the lower one counts; none left: no limit.
  rij.VirtueleSnelheidspunten.clear();
  rij.GereserveerdeBlokken.clear();
  rij.VolgendBlok = N;
  Punt(C, N, 40, 0, 0, 1);
  Punt(C, N, 40, 0, 1, 1);
  Maximum();
  EXPECT_EQ(rij.StapLimiet, 3);
  rij.VirtueleSnelheidspunten.clear();
  Maximum();
  EXPECT_EQ(rij.StapLimiet, 255);
}

// Calibrated speeds: an entry's own limit in km/h, and with "seinextra" the
// signal kinds 1 and 2 take the block's minimum or average speed, skipped
// where the block ahead ignores extra reservations.
TEST_F(NiveauLimiet, CalibratedRouteSpeedPointsAndTheSignalKinds) {
  GeijkteLok(rij);
  rij.GereserveerdeBlokken.clear();
  struct Geval {
    const char* naam;
    int seinExtra;
    uint8_t soort;
    bool negeer;
    uint8_t limiet;
  };
  const Geval gevallen[] = {
      {"own km/h", 0, 0, false, 4},
      {"kind 1 without seinextra: own km/h", 0, 1, false, 4},
      {"kind 1: minimum of the block", 1, 1, false, 3},
      {"kind 2: average of the block", 1, 2, false, 10},
      {"kind 2, block ignores extra reservation", 1, 2, true, 255},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::SeinExtra = g.seinExtra;
    blok_[2].NegeerExtraReservering = g.negeer;
    rij.VirtueleSnelheidspunten.clear();
    Punt(&blok_[1], &blok_[2], 40, g.soort, 0, 1);
    Maximum();
    EXPECT_EQ(rij.StapLimiet, g.limiet);
  }
  blok_[2].NegeerExtraReservering = false;
}

}  // namespace
