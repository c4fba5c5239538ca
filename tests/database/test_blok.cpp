/*
 * Checks that the tagged lines of Blok.dba come back unchanged from reading and writing, that
 * older block and detector lines are repaired once, and that a failed or interrupted save leaves a
 * file that can be read. OpenBlok, the Lees calls and BevestigBlok share one open file, so a
 * reader that stops before the end needs SluitBlok before the next open. DefFuncType and
 * IsWdqDatabase steer defaults and upgrades and are put back afterwards.
 */
#include <gtest/gtest.h>

#include "berichten.h"
#include "mappen.h"
#include "rondgang.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

using namespace u_varfilbaan;

namespace {

// Reads the file once for the order of the tags and once more per tag, then writes one record for
// each line read; lines of unknown tags go back as they were. Returns the bytes then in Blok.dba.
std::string LeesEnSchrijfBlok(const testhulp::TijdelijkeMap& map) {
  std::string m = map.Pad();
  auto open = [m] { OpenBlok(2, "", m); };
  std::map<std::string, testhulp::TagKanaal> kanalen = {
      {"blok", testhulp::Kanaal(open, LeesBlok, RecBlok, SchrijfBlok)},
      {"blvn", testhulp::Kanaal(open, LeesBlvn, RecBlvn, SchrijfBlvn)},
      {"blri", testhulp::Kanaal(open, LeesBlri, RecBlri, SchrijfBlri)},
      {"dlck", testhulp::Kanaal(open, LeesDlck, RecDlck, SchrijfDlck)},
      {"blkt", testhulp::Kanaal(open, LeesBlkt, RecBlkt, SchrijfBlkt)},
      {"blom", testhulp::Kanaal(open, LeesBlom, RecBlom, SchrijfBlom)},
  };
  std::vector<std::string> tags, onbekend;
  std::string tag, regel;
  OpenBlok(2, "", m);
  while (LeesRegelBlok(tag, regel)) {
    tags.push_back(tag);
    if (!kanalen.count(tag)) onbekend.push_back(regel);
  }
  for (auto& [naam, kanaal] : kanalen) kanaal.LeesAlle();
  OpenBlok(1, "", m);
  size_t k = 0;
  for (const std::string& t : tags) {
    if (kanalen.count(t))
      kanalen[t].SchrijfVolgende();
    else
      SchrijfRegelBlok(onbekend[k++]);
  }
  BevestigBlok();
  return map.Lees("Blok.dba");
}

}  // namespace

TEST(Blokbestand, EveryTagReadsAndWritesBackByteForByte) {
  testhulp::TijdelijkeMap map;
  std::string origineel = testhulp::Fixture("blok_alle.dba");
  ASSERT_FALSE(origineel.empty());
  map.Schrijf("Blok.dba", origineel);
  // A repair by LeesBlvn would turn the first character into 1, as the next test shows, so an
  // unchanged 0 proves that these lines were left alone.
  u_varia::BlokConversieStand = "0";
  EXPECT_EQ(LeesEnSchrijfBlok(map), origineel);
  EXPECT_EQ(u_varia::BlokConversieStand, "0");  // nothing needed a repair
}

TEST(Blokbestand, OlderFormsAreRepairedAndStayRepairedOverReadWriteCycles) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Blok.dba", testhulp::Fixture("blok_oud.dba"));
  std::string m = map.Pad();
  u_varia::DefFuncType = 3;
  // The x is there to show that a repair changes only the first character: 0x becomes 1x.
  u_varia::BlokConversieStand = "0x";

  OpenBlok(2, "", m);
  ASSERT_TRUE(LeesBlok());
  const TFileBlok& a = *RecBlok;
  EXPECT_EQ(a.Left, 40);
  EXPECT_EQ(a.MaxSnelheid, 120);
  EXPECT_EQ(a.Top, 0);
  EXPECT_EQ(a.BezetBij, "");
  EXPECT_EQ(a.BlokLengte, 999);
  EXPECT_EQ(a.Blokkaart, -999);
  EXPECT_EQ(a.ExternBezet, -1);
  EXPECT_TRUE(a.NetOptrek);
  EXPECT_TRUE(a.NetStop);
  EXPECT_TRUE(a.LeerRemmen);
  EXPECT_EQ(a.StopFuncType, 3);
  EXPECT_EQ(a.Plaatsing, "0,40,0");
  ASSERT_TRUE(LeesBlok());
  const TFileBlok& b = *RecBlok;
  EXPECT_FALSE(b.NetOptrek);  // block kind 2
  EXPECT_EQ(b.RichtingGroep, 1);
  EXPECT_EQ(b.BezetBij, "3,5,7");
  // Or-ing gives 0 only if all four are 0. The old numbers must be gone once they stand in
  // BezetBij, or the next read could add them again.
  EXPECT_EQ(b.Bezet1 | b.Bezet2 | b.Bezet3 | b.Bezet4, 0);
  SluitBlok();

  OpenBlok(2, "", m);
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->BezetPunten, "A?@4");
  EXPECT_EQ(RecBlvn->Bezet1 | RecBlvn->Bezet2 | RecBlvn->Bezet3, 0);
  EXPECT_EQ(u_varia::BlokConversieStand, "1x");
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->BezetPunten, "C\xFF@12#3");
  EXPECT_EQ(RecBlvn->Getallen, "25,0");
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->Getallen, "");
  EXPECT_EQ(RecBlvn->BezetPunten, "A?@8#5|9#1");
  EXPECT_EQ(RecBlvn->Offset, 0);
  SluitBlok();

  OpenBlok(2, "", m);
  ASSERT_TRUE(LeesBlom());
  EXPECT_EQ(RecBlom->Soort, "B");
  EXPECT_TRUE(RecBlom->Richting);
  ASSERT_TRUE(LeesBlom());
  EXPECT_EQ(RecBlom->Soort, "V");
  EXPECT_FALSE(RecBlom->Richting);
  EXPECT_FALSE(LeesBlom());

  OpenBlok(2, "", m);
  ASSERT_TRUE(LeesDlck());
  EXPECT_EQ(RecDlck->VrijBlokID, 0);
  EXPECT_TRUE(RecDlck->TweedeLijst);
  SluitBlok();

  // A cycle of reading and writing no longer moves the older detectors again.
  std::string eerste = LeesEnSchrijfBlok(map);
  EXPECT_EQ(LeesEnSchrijfBlok(map), eerste);
  OpenBlok(2, "", m);
  ASSERT_TRUE(LeesBlok());
  ASSERT_TRUE(LeesBlok());
  EXPECT_EQ(RecBlok->BezetBij, "3,5,7");
  SluitBlok();
  u_varia::DefFuncType = 0;
}

TEST(Blokbestand, ModelCarDatabasesGetADrivingEntryInFrontOfASinglePoint) {
  testhulp::TijdelijkeMap map;
  // Three cases: a single point gets the driving entry in front, and the header letter goes from A
  // to B as 7 becomes the second entry; a text with two points stays as it is; so does a single
  // point whose last field, the format, is already 1.
  map.Schrijf("Blok.dba",
              "BLVN\t0\t12\t11\t0\t0\t0\t0\t\tA?@7\t0\t0\t\r\n"
              "BLVN\t0\t12\t11\t0\t0\t0\t0\t\tA?@7|8\t0\t0\t\r\n"
              "BLVN\t0\t12\t11\t0\t0\t0\t0\t\tA?@7\t0\t1\t\r\n");
  u_varia::IsWdqDatabase = true;
  OpenBlok(2, "", map.Pad());
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->BezetPunten, "B?@Rijden#0#0#0#0|7");
  EXPECT_EQ(RecBlvn->Formaat, 1);
  // WerkBlvnBij works on the current RecBlvn; Formaat is 1 by now, so it adds no second driving
  // entry.
  EXPECT_EQ(WerkBlvnBij(), "B?@Rijden#0#0#0#0|7");  // nothing left to upgrade
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->BezetPunten, "A?@7|8");
  ASSERT_TRUE(LeesBlvn());
  EXPECT_EQ(RecBlvn->BezetPunten, "A?@7");
  SluitBlok();
  u_varia::IsWdqDatabase = false;
}

TEST(Blokbestand, AFailedSaveAtEveryStepLeavesThePreviousBlockFileReadable) {
  using platform::SchrijfStap;
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen,
                           SchrijfStap::Hernoemen}) {
    testhulp::TijdelijkeMap map;
    map.Schrijf("blok.dba", testhulp::Fixture("blok_alle.dba"));
    platform::ForceerSchrijfFout(stap);
    EXPECT_THROW(
        {
          OpenBlok(1, "", map.Pad());
          SchrijfBlkt(TFileBlkt{});
          BevestigBlok();
        },
        platform::EInOutError);
    EXPECT_FALSE(RecBlok);
    EXPECT_EQ(map.Lees("blok.dba"), testhulp::Fixture("blok_alle.dba"));
    OpenBlok(2, "", map.Pad());
    ASSERT_TRUE(LeesBlok());
    EXPECT_EQ(RecBlok->BlokID, 12);
    SluitBlok();
  }
}

TEST(Blokbestand, ANewCopyLeftByAnInterruptedSwapIsFoundAgain) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("blok.new", testhulp::Fixture("blok_alle.dba"));
  map.Schrijf("blok.sav", "BLKT\tT\toud\t\r\n");
  platform::BerichtVanger vanger;
  // Both leftovers are present: blok.new must win over blok.sav, from which Naam would read oud,
  // and the log gets one line that names it.
  OpenBlok(0, "", map.Pad());
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_NE(vanger.logregels[0].find("blok.new"), std::string::npos);
  ASSERT_TRUE(LeesBlkt());
  EXPECT_EQ(RecBlkt->Naam, "Emplacement \xE9");
  SluitBlok();
}

TEST(Blokbestand, NumbersJoinTheListOnlyWhenAboveZero) {
  std::string lijst;
  // 0 and -1 are passed over without leaving a comma: first 5, then 5,7.
  for (int32_t n : {0, 5, -1, 7}) VoegNummerToe(n, lijst);
  EXPECT_EQ(lijst, "5,7");
}
