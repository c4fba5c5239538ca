// Learned braking: the step interval by kind, block and record, the key of
// the braking record, its first values from the block length, good stops,
// faster braking, the arrival faster than the minimum, and the log line.
#include <gtest/gtest.h>

#include "snelheidhulp.h"
#include "u_lok_blok.h"
#include "u_lok_remmen.h"
#include "u_lok_snelheid.h"
#include "u_varfil.h"

namespace {

using snelheidhulp::SnelheidTest;

// Follows a braking record through its life, with rij.Remgegeven as the link between the
// functions. ZoekRemgegevenVoorLok builds a key and attaches the record, BerekenEersteRemwaarden
// fills a new one from the block length, GeefStapInterval applies its percentage, and
// TelGoedGeremd, VerhoogRemsnelheid and PasSnelheidNiveauToe adjust it after a stop. The fake mdi
// hands out the record and collects the log lines. Settings in u_varia are global, so a test sets
// those it depends on.
class Remmen : public SnelheidTest {
 protected:
  void SetUp() override {
    SnelheidTest::SetUp();
    // Eight different numbers, so a result shows which entry was read: the tens give the kind (10
    // for kind 0 up to 40 for kind 3) and the last digit the direction, 0 backwards and 1
    // forwards.
    rij.StapTijden = {{{10, 11}, {20, 21}, {30, 31}, {40, 41}}};
    rec.Sleutel = "7~0~3~2~10~v";
    rec.Stap = 10;
    blok.Id = 3;
    blok.Nummer = 103;
    van.Id = 2;
  }
  u_varfilsnel::TFileSnel rec;
  u_varrdn::TBlok blok, van;
};

// A block without NetjesAfremmen moves braking from kind 3 to kind 2. A block without
// NetjesOptrekken moves accelerating from kind 0 to kind 1, but only while AfwijkendOptrekken is
// set. The record's percentage shortens the interval only when braking with points still expected:
// 50% of 41 is 20.5, rounded to 21.
TEST_F(Remmen, TheStepIntervalByKindDirectionBlockAndRecord) {
  struct Geval {
    const char* naam;
    int soort;
    bool vooruit = true;
    bool blok = false, netjesAf = true, netjesOp = true, afwijkend = false;
    bool record = false, punten = false;
    int verwacht;
  } gevallen[] = {
      {"optrekken", 0, true, false, true, true, false, false, false, 11},
      {"optrekken achteruit", 0, false, false, true, true, false, false, false, 10},
      {"afremmen", 3, true, false, true, true, false, false, false, 41},
      {"blok zonder netjes afremmen", 3, true, true, false, true, false, false, false, 31},
      {"blok zonder netjes optrekken, afwijkend", 0, true, true, true, false, true, false, false, 21},
      {"blok zonder netjes optrekken, niet afwijkend", 0, true, true, true, false, false, false, false, 11},
      {"remgegeven 50%, punten verwacht", 3, true, false, true, true, false, true, true, 21},
      {"remgegeven 50%, geen punten", 3, true, false, true, true, false, true, false, 41},
      {"remgegeven bij optrekken", 0, true, false, true, true, false, true, true, 11},
  };
  rec.Percentage() = 50;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.Vooruit = g.vooruit;
    blok.NetjesAfremmen = g.netjesAf;
    blok.NetjesOptrekken = g.netjesOp;
    // Without a block the two block settings have no effect, so those rows show the plain kinds.
    rij.HuidigBlok = g.blok ? &blok : nullptr;
    rij.AfwijkendOptrekken = g.afwijkend;
    rij.Remgegeven = g.record ? &rec : nullptr;
    rij.VerwachtePunten.clear();
    if (g.punten) rij.VerwachtePunten = {"8"};
    EXPECT_EQ(u_lok::GeefStapInterval(rij, g.soort), g.verwacht);
  }
  rij.Remgegeven = nullptr;
}

// A start time in seconds is divided over the steps it has to cover. Decoder mode counts from the
// minimum to the maximum step: 5000 ms over 20 steps is 250, and over steps 2 to 20, which are 19,
// it is 263. Calibrated mode divides by StappenTot50: 4000 / 8 = 500. A count of 0 gives 0 instead
// of a division by zero.
TEST_F(Remmen, StartTimesSpreadOverTheStepRangeAndAnEmptyRangeGivesZero) {
  struct Geval {
    const char* naam;
    uint8_t modus;
    uint8_t startStap, maxStap, stappenTot50;
    int32_t geijkt, decoder;
    int verwacht;
  } gevallen[] = {
      {"decoder, geen minimum", 2, 0, 20, 0, 0, 5, 250},
      {"decoder, minimum 2", 2, 2, 20, 0, 0, 5, 263},  // 19 steps
      {"decoder, geen stappen", 2, 0, 0, 0, 0, 5, 0},
      {"geijkt", 1, 0, 20, 8, 4, 0, 500},
      {"geijkt, StappenTot50 0", 1, 0, 20, 0, 4, 0, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.SnelheidsModus = g.modus;
    rij.StartStap = g.startStap;
    rij.MaxStap = g.maxStap;
    rij.StappenTot50() = g.stappenTot50;
    // The second value belongs to calibrated mode and the third to decoder mode; each row fills
    // only the one its mode reads.
    rij.StartWaarden = {true, g.geijkt, g.decoder};
    EXPECT_EQ(u_lok::GeefStapInterval(rij, u_lok::kStapOptrekken), g.verwacht);
    EXPECT_EQ(u_lok::GeefStapInterval(rij, u_lok::kStapAfremmen), 41) << "start times are for accelerating only";
  }
  // Being negative, both times are skipped and the interval comes from StapTijden again.
  rij.StartWaarden = {true, -1, -1};
  EXPECT_EQ(u_lok::GeefStapInterval(rij, u_lok::kStapOptrekken), 11) << "a negative time does not apply";
  u_varia::IsWdqDatabase = true;
  u_varia::VexlySnelh = true;
  EXPECT_EQ(u_lok::GeefStapInterval(rij, u_lok::kStapOptrekken), 0) << "model cars without mass simulation";
  u_varia::VexlyMassaSim = true;
  EXPECT_EQ(u_lok::GeefStapInterval(rij, u_lok::kStapOptrekken), 11);
}

// The key is loco, train type, block, approach and step, joined by "~". The train type is 0 in
// decoder mode. The approach is the block the train came from, or, when learning per detector with
// more than one point, the first and last point: 4, 6, 5 gives "bz4@5". The extra part gains "*k*"
// for a short train and ends in "~a" only when driving backwards with learning per direction on;
// otherwise it ends in "~v".
TEST_F(Remmen, TheRecordKeyNamesLocoTypeBlockApproachAndStep) {
  rij.HuidigBlok = &blok;
  rij.RemPunt = 2;
  rij.Stap = 10;
  rij.TreintypeId = 9;
  // The fake answers with this record whatever key it gets, so the key itself is checked through
  // what mdi remembered.
  mdi.antwoord = &rec;
  struct Geval {
    const char* naam;
    uint8_t modus;
    bool leerComp, kort, vooruit, richting;
    std::vector<std::string> punten;
    const char* sleutel;
    const char* extra;
  } gevallen[] = {
      {"decoder, per blok", 2, true, false, true, false, {"4", "5"}, "7~0~3~2~10", "x~v"},
      {"geijkt: het treintype", 1, true, false, true, false, {"4", "5"}, "7~9~3~2~10", "x~v"},
      {"per melder", 2, false, false, true, false, {"4", "6", "5"}, "7~0~3~bz4@5~10", "x~v"},
      {"per melder, een punt", 2, false, false, true, false, {"4"}, "7~0~3~2~10", "x~v"},
      {"korte trein, achteruit per richting", 2, true, true, false, true, {}, "7~0~3~2~10", "x*k*~a"},
      {"achteruit zonder richting", 2, true, false, false, false, {}, "7~0~3~2~10", "x~v"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rij.SnelheidsModus = g.modus;
    u_varia::LeerComp = g.leerComp;
    rij.KortTrein = g.kort;
    rij.Vooruit = g.vooruit;
    u_varia::LeerRemRicht = g.richting;
    rij.VerwachtePunten = g.punten;
    rec.Nieuw() = 0;
    u_lok::ZoekRemgegevenVoorLok(rij, &van, "x");
    EXPECT_EQ(mdi.sleutel, g.sleutel);
    EXPECT_EQ(mdi.extra, g.extra);
    EXPECT_EQ(mdi.soort, 10);
    EXPECT_TRUE(mdi.aanmaken);
    EXPECT_EQ(rij.Remgegeven, &rec);
  }
}

TEST_F(Remmen, LearningThatDoesNotApplyClearsTheBrakingState) {
  rij.HuidigBlok = &blok;
  rij.RemPunt = 2;
  mdi.antwoord = &rec;
  // Each case first fills the three fields with old values, so the checks prove that they are
  // cleared and not merely empty from the start.
  auto geval = [&](const char* naam, const std::function<void()>& zet) {
    SCOPED_TRACE(naam);
    rij.Remgegeven = &rec;
    rij.RemStartTijd = 5;
    rij.RemTeller = 9;
    zet();
    // Still empty after the call means the lookup was not even tried, which matters because a
    // lookup may create a record.
    mdi.sleutel.clear();
    u_lok::ZoekRemgegevenVoorLok(rij, &van, "x");
    EXPECT_EQ(rij.Remgegeven, nullptr);
    EXPECT_EQ(rij.RemStartTijd, u_tick::kNietGewapend);
    EXPECT_EQ(rij.RemTeller, 0);
    EXPECT_TRUE(mdi.sleutel.empty());
  };
  geval("volgend blok", [&] { rij.VolgendBlok = &van; });
  // Every condition is restored before the next case, so each case is refused for its own reason
  // alone.
  rij.VolgendBlok = nullptr;
  geval("geen rempunt", [&] { rij.RemPunt = 0; });
  rij.RemPunt = 2;
  geval("blok leert niet", [&] { blok.LeerRemmen = false; });
  blok.LeerRemmen = true;
  geval("leren uit", [&] { u_varia::LeerRemmen = 0; });
}

// A calibrated train at step 10 (100 km/h) entering a block of free length
// F: average step 6, minimum step 3, 100 ms per step.
class EersteWaarden : public Remmen {
 protected:
  // Gives the same free length for any block, in centimetres: the test with 200 counts it as 2000
  // mm.
  struct Vrij : u_lok::TBlokDiensten {
    int lengte = 0;
    int GeefVrijeLengteZonderLok(u_varrdn::TBlok*) override { return lengte; }
  } vrij;
  void SetUp() override {
    Remmen::SetUp();
    u_lok::ZetBlokDiensten(&vrij);
    GeijkteLok(rij);
    // Equal times for all kinds and both directions keep the ramp length independent of the kind
    // chosen.
    for (auto& soort : rij.StapTijden) soort = {100, 100};
    rij.HuidigBlok = &blok;
    rij.Stap = 10;
    rij.VerwachtePunten = {"4", "5"};
    diensten.stop[5] = 3;
    diensten.stop[6] = 6;
    u_varia::LeerLengte = true;
    // A value the calculation does not produce in these tests, so an untouched record can be told
    // from a filled one.
    rec.DoorrijTijd() = 60000;
    rec.Nieuw() = 1;
    rij.Remgegeven = &rec;
  }
  void TearDown() override {
    // The registration is global while the object belongs to this fixture, so it must be withdrawn
    // before the fixture is destroyed.
    u_lok::ZetBlokDiensten(nullptr);
    Remmen::TearDown();
  }
};

TEST_F(EersteWaarden, TheDriveOnTimeComesFromTheFreeLengthInMillimetres) {
  // 2000 mm minus 105.4 mm ramp and 478.9 mm at the minimum over the stop
  // window, at 19.16 cm/s: 7.39 s.
  vrij.lengte = 200;
  u_lok::BerekenEersteRemwaarden(rij);
  // The minimum of 30 km/h is 95.8 mm/s at 1:87, so the 478.9 mm stand for 5 s. What remains is
  // 2000 - 105.4 - 478.9 = 1415.7 mm, and at 191.6 mm/s that takes 7.39 s.
  EXPECT_EQ(rec.DoorrijTijd(), 7390);
  EXPECT_EQ(rec.Nieuw(), 0);
  EXPECT_EQ(mdi.Teksten(128),
            std::vector<std::string>{"Loc 42(snl: 10), blk 103 leer remmen: initi\xEB" "le tijd doorrijden 7.39 sec"});
  // A stored scale of 0 counts as 1:87.
  u_varia::SnelSchaal = 0;
  // Undoes what the first call wrote, so the second result has to be calculated again.
  rec.DoorrijTijd() = 60000;
  rec.Nieuw() = 1;
  u_lok::BerekenEersteRemwaarden(rij);
  EXPECT_EQ(rec.DoorrijTijd(), 7390);
}

// When a case does not apply, both the time and the Nieuw mark must stay, which leaves the record
// open for a later attempt. The average speed is the divisor, so 0 has to be refused. A block that
// is too short does count as calculated: 200 - 105.4 - 478.9 mm is negative, the time becomes 0
// and the mark is cleared.
TEST_F(EersteWaarden, CasesWithoutFirstValues) {
  struct Geval {
    const char* naam;
    int lengte;
    int kmhGemiddeld;  // km/h of the average step
    bool leerLengte;
    size_t punten;
    int32_t tijd;
    uint8_t nieuw;
  } gevallen[] = {
      {"vrije lengte 0", 0, 60, true, 2, 60000, 1},
      {"vrije lengte 999", 999, 60, true, 2, 60000, 1},
      {"leerlengte uit", 200, 60, false, 2, 60000, 1},
      {"andere puntenaantallen", 200, 60, true, 3, 60000, 1},
      {"gemiddelde stap zonder snelheid", 200, 0, true, 2, 60000, 1},
      {"te kort: negatief wordt 0", 20, 60, true, 2, 0, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vrij.lengte = g.lengte;
    rij.Snelheid[6] = static_cast<int16_t>(g.kmhGemiddeld);
    u_varia::LeerLengte = g.leerLengte;
    // Only the number of points matters here, so the same point is repeated.
    rij.VerwachtePunten.assign(g.punten, "4");
    rec.DoorrijTijd() = 60000;
    rec.Nieuw() = 1;
    u_lok::BerekenEersteRemwaarden(rij);
    EXPECT_EQ(rec.DoorrijTijd(), g.tijd);
    EXPECT_EQ(rec.Nieuw(), g.nieuw);
  }
}

// When the braking distance does not fit, no drive-on time remains and the percentage drops
// instead, which shortens the step interval. The shorter the block, the lower the percentage, and
// the shortest one shows the floor of 10.
TEST_F(EersteWaarden, ABlockShorterThanTheBrakingDistanceBrakesFasterButNotBelowTenPercent) {
  struct Geval {
    double remweg;  // mm at step 10
    int lengte;
    int procent;
  } gevallen[] = {{5000, 1, 10}, {5000, 10, 60}, {5000, 200, 90}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.lengte);
    rij.Afstanden[10] = g.remweg;
    vrij.lengte = g.lengte;
    rec.Percentage() = 100;
    rec.DoorrijTijd() = 60000;
    rec.Nieuw() = 1;
    u_lok::BerekenEersteRemwaarden(rij);
    EXPECT_EQ(rec.Percentage(), g.procent);
    EXPECT_EQ(rec.DoorrijTijd(), 0);
    EXPECT_EQ(rec.Nieuw(), 0);
  }
}

TEST_F(Remmen, GoodStopsAreCountedAndLoggedOnceAtTheThird) {
  rij.Remgegeven = &rec;
  rij.HuidigBlok = &blok;
  // The fourth good stop neither raises the counter above 3 nor logs a second time.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(u_lok::TelGoedGeremd(rij, true, ""));
  EXPECT_TRUE(rec.Geleerd);
  EXPECT_EQ(rec.GoedTeller(), 3);
  EXPECT_EQ(mdi.Teksten(128), std::vector<std::string>{"Loc 42(snl: 10), blk 103 leer remmen: 3x goed geremd!"});
  // A learned record keeps its time for three bad stops.
  EXPECT_FALSE(u_lok::TelGoedGeremd(rij, false, "Harder dan"));
  EXPECT_EQ(rec.GoedTeller(), 2);
  EXPECT_EQ(mdi.Teksten(128).back(),
            "Loc 42(snl: 10), blk 103 leer remmen: Harder dan minimumsnelheid; is goed geleerd (3)!");
  // Without the learned mark a single bad stop resets the counter to 0, and true allows the
  // correction.
  rec.Geleerd = false;
  EXPECT_TRUE(u_lok::TelGoedGeremd(rij, false, "Harder dan"));
  EXPECT_EQ(rec.GoedTeller(), 0);
  rij.Remgegeven = nullptr;
  EXPECT_TRUE(u_lok::TelGoedGeremd(rij, false, "x")) << "without a record";
}

// The step depends on the current percentage: above 50 it is 25, above 20 it is 10, below that 5,
// with 5 as the floor. So 51 becomes 26 but 50 becomes 40, and 7 becomes 5 rather than 2. A
// percentage of 120 is left as it is.
TEST_F(Remmen, FasterBrakingStepsThePercentageDownToFive) {
  struct Geval {
    int van, naar;
  } gevallen[] = {{100, 75}, {51, 26}, {50, 40}, {21, 11}, {20, 15}, {7, 5}, {6, 5}, {5, 5}, {120, 120}};
  rij.Remgegeven = &rec;
  rij.HuidigBlok = &blok;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.van);
    rec.Percentage() = static_cast<uint8_t>(g.van);
    // Emptied for each row, so the count of one line belongs to this call alone.
    mdi.log.clear();
    u_lok::VerhoogRemsnelheid(rij);
    EXPECT_EQ(rec.Percentage(), g.naar);
    ASSERT_EQ(mdi.log.size(), 1u);
    EXPECT_EQ(mdi.log[0].second, g.van <= 5 ? "Loc 42(snl: 10), blk 103 leer remmen: Onmogelijk netjes te remmen!"
                                            : "Loc 42(snl: 10), blk 103 leer remmen: verhoog snelheid afremmen " +
                                                  std::to_string(100 - g.naar) + "%");
  }
  // With the learned mark and a full counter the call costs a point at most; otherwise 50 would
  // have gone to 40.
  rec.Geleerd = true;
  rec.GoedTeller() = 3;
  rec.Percentage() = 50;
  u_lok::VerhoogRemsnelheid(rij);
  EXPECT_EQ(rec.Percentage(), 50) << "a learned record is not changed by one late stop";
}

TEST_F(Remmen, TheLogLineNamesTheDirectionWhenLearnedPerDirection) {
  rij.Remgegeven = &rec;
  rij.HuidigBlok = &blok;
  u_varia::LeerRemRicht = true;
  rij.Vooruit = false;
  u_lok::LogRemmen(rij, "t");
  // Logging without a record must write nothing, so the single expected line comes from the call
  // before.
  rij.Remgegeven = nullptr;
  u_lok::LogRemmen(rij, "zonder record");
  EXPECT_EQ(mdi.Teksten(128), std::vector<std::string>{"Loc 42(snl: 10-a), blk 103 leer remmen: t"});
}

// At the stop detector (level 0, no point left) faster than the minimum.
class TeHard : public Remmen {
 protected:
  void SetUp() override {
    Remmen::SetUp();
    rij.HuidigBlok = &blok;
    rij.RemPunt = 1;
    rij.Stap = 5;  // minimum 3
    rij.GewensteStap = 5;
    rij.SnelheidNiveau = 2;
    rij.Remgegeven = &rec;
    // With an interval of 0 the step jumps, so one call already shows the final step.
    for (auto& soort : rij.StapTijden) soort = {0, 0};
  }
};

// Drive-on time that had not run out yet is taken off directly: 4000 - 1500 = 2500. When nothing
// was left, the correction is 1000 divided by the raised counter, so it fades: 1000 the first
// time, 4 at the 250th. At 250 it stops, which also keeps the counter within its byte.
TEST_F(TeHard, TheDriveOnTimeIsShortenedAndTheTrainCreeps) {
  struct Geval {
    const char* naam;
    int32_t tijd;
    int64_t restNaNu;  // RemTeller - TickNu
    uint8_t teHard;
    int32_t verwacht;
    uint8_t teHardNa;
  } gevallen[] = {
      {"ongebruikte rest eraf", 4000, 1500, 0, 2500, 0},
      {"onveranderd: 1000 eraf", 4000, 0, 0, 3000, 1},
      {"onveranderd, teller 249", 4000, -5, 249, 3996, 250},
      {"onveranderd, teller 250: niets meer", 4000, 0, 250, 4000, 250},
      {"niet onder 0", 800, 0, 0, 0, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The previous row made the train creep and detached the record, so the whole starting
    // position is set up again.
    rij.Stap = 5;
    rij.GewensteStap = 5;
    rij.SnelheidNiveau = 2;
    rij.Remgegeven = &rec;
    rec.DoorrijTijd() = g.tijd;
    rec.TeHardTeller() = g.teHard;
    // A learned record would refuse the correction through TelGoedGeremd, so each row starts as
    // not learned.
    rec.Geleerd = false;
    rec.GoedTeller() = 0;
    rij.RemTeller = u_varia::TickNu + g.restNaNu;
    // Keeps the value off 0, which is what the field holds when no drive-on time is running.
    if (rij.RemTeller < 1) rij.RemTeller = 1;
    u_lok::TSnelheidKeuze keuze;
    u_lok::PasSnelheidNiveauToe(rij, keuze);
    EXPECT_EQ(rec.DoorrijTijd(), g.verwacht);
    EXPECT_EQ(rec.TeHardTeller(), g.teHardNa);
    EXPECT_EQ(rij.Stap, 1) << "creeps at step 1";
    EXPECT_EQ(rij.Remgegeven, nullptr) << "learning stops for this approach";
    EXPECT_EQ(mdi.Teksten(512).back(), "Loc 42, blok 103: op stopmelder > minimum");
  }
}

// With the time already at 0 there is nothing left to shorten, so the percentage is lowered as in
// VerhoogRemsnelheid: 100 becomes 75, and 5 stays at its floor.
TEST_F(TeHard, ARecordWithoutDriveOnTimeBrakesFaster) {
  rec.DoorrijTijd() = 0;
  rec.Percentage() = 100;
  u_lok::PasSnelheidNiveauToe(rij, u_lok::TSnelheidKeuze{});
  EXPECT_EQ(rec.Percentage(), 75);
  // The first call ended learning for this approach and changed the step, so the record is
  // attached again and the loco put back above its minimum.
  rij.Remgegeven = &rec;
  rij.Stap = 5;
  rij.SnelheidNiveau = 2;
  rec.Percentage() = 5;
  u_lok::PasSnelheidNiveauToe(rij, u_lok::TSnelheidKeuze{});
  EXPECT_EQ(rec.Percentage(), 5);
}

}  // namespace
