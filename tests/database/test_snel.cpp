/*
 * Checks the file with learned braking data, Snel.dba, by reading all its records into a vector
 * and writing them back. A write goes to snel.new and replaces Snel.dba only when SluitSnelNieuw
 * confirms it; a failure or a plain SluitSnel keeps the old file. RecSnel is shared state that
 * holds the record last read and is empty once the file is closed after an error.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "berichten.h"
#include "mappen.h"
#include "rondgang.h"
#include "u_varfilsnel.h"

using namespace u_varfilsnel;

namespace {

// Needs no close call: it reads until LeesSnel returns false, and the tests open the same file
// again straight afterwards. Each record is copied, as RecSnel moves on with the next line.
std::vector<TFileSnel> LeesAlles(const std::string& map) {
  std::vector<TFileSnel> uit;
  OpenSnelNieuw(false, map);
  while (LeesSnel()) uit.push_back(*RecSnel);
  return uit;
}

void SchrijfAlles(const std::string& map, const std::vector<TFileSnel>& records) {
  OpenSnelNieuw(true, map);
  for (const TFileSnel& r : records) SchrijfSnel(r);
  SluitSnelNieuw(true, map);
}

}  // namespace

TEST(Snelbestand, ReadsAndWritesBackByteForByte) {
  testhulp::TijdelijkeMap map;
  std::string origineel = testhulp::Fixture("snel_alle.dba");
  map.Schrijf("Snel.dba", origineel);
  std::vector<TFileSnel> records = LeesAlles(map.Pad());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Sleutel, "7~2~12~bz1017@1018~28~x*k*~a");
  EXPECT_EQ(records[1].Waarde, 61234);
  SchrijfAlles(map.Pad(), records);
  EXPECT_EQ(map.Lees("Snel.dba"), origineel);
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "snel.new"));
}

TEST(Snelbestand, OlderFormsAndOutOfRangeValuesAreRepaired) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("snel.dba", testhulp::Fixture("snel_oud.dba"));
  std::vector<TFileSnel> records = LeesAlles(map.Pad());
  ASSERT_EQ(records.size(), 2u);  // the line tagged in capitals is not one
  EXPECT_EQ(records[0].Waarde, 7000);
  EXPECT_EQ(records[0].Leer2, 100);
  EXPECT_FALSE(records[0].Geleerd);
  EXPECT_EQ(records[1].Waarde, 7);
  EXPECT_EQ(records[1].Leer3, 0);
  EXPECT_FALSE(records[1].Geleerd);
  // Written back in the current form, a second cycle keeps the values.
  SchrijfAlles(map.Pad(), records);
  EXPECT_EQ(LeesAlles(map.Pad())[0].Waarde, 7000);
}

TEST(Snelbestand, AnOldValueTooLargeForThousandsRaisesAndClosesTheFile) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Snel.dba", "snel\t1~0~2~3~4~~v\t3000000\t\r\n");
  OpenSnelNieuw(false, map.Pad());
  // 3000000 itself fits in 32 bits, but times a thousand it is 3,000,000,000, above the limit of
  // 2,147,483,647.
  EXPECT_THROW(LeesSnel(), std::overflow_error);
  EXPECT_FALSE(RecSnel);
}

TEST(Snelbestand, AFailedSaveAtEveryStepKeepsThePreviousBrakingData) {
  using platform::SchrijfStap;
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen,
                           SchrijfStap::Hernoemen}) {
    testhulp::TijdelijkeMap map;
    map.Schrijf("Snel.dba", testhulp::Fixture("snel_alle.dba"));
    platform::ForceerSchrijfFout(stap);
    // Saves a single record on purpose: the two records read afterwards can then only be the old
    // ones.
    EXPECT_THROW(SchrijfAlles(map.Pad(), {TFileSnel{}}), platform::EInOutError);
    EXPECT_FALSE(RecSnel);
    EXPECT_EQ(LeesAlles(map.Pad()).size(), 2u);
  }
  // Closing an unconfirmed write drops it too.
  testhulp::TijdelijkeMap map;
  map.Schrijf("Snel.dba", testhulp::Fixture("snel_alle.dba"));
  OpenSnelNieuw(true, map.Pad());
  SchrijfSnel(TFileSnel{});
  SluitSnel();
  EXPECT_EQ(map.Lees("Snel.dba"), testhulp::Fixture("snel_alle.dba"));
}

TEST(Snelbestand, ANewCopyLeftBetweenDeleteAndRenameIsRecovered) {
  testhulp::TijdelijkeMap map;
  // Only the new copy exists, as after a swap that stopped halfway; reading has to pick it up as
  // Snel.dba.
  map.Schrijf("snel.new", testhulp::Fixture("snel_alle.dba"));
  platform::BerichtVanger vanger;
  EXPECT_EQ(LeesAlles(map.Pad()).size(), 2u);
  // Without any copy the file is created empty.
  testhulp::TijdelijkeMap leeg;
  EXPECT_TRUE(LeesAlles(leeg.Pad()).empty());
  EXPECT_TRUE(platform::BestaatBestand(leeg.Pad() + "Snel.dba"));
}
