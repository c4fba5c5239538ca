/*
 * Checks that Baan.dba, a text file with one tagged, tab-separated record per line, comes back
 * unchanged from reading and writing, is repaired from older forms and keeps its old contents when
 * a save fails. The calls share one open file and a Rec pointer per tag: OpenBaan with 2 reads and
 * with 1 writes, and a Lees call passes over lines of other tags, fills its Rec and returns false
 * at the end. Written lines replace Baan.dba only when BevestigBaan has run; SluitBaan before that
 * drops them.
 */
#include <gtest/gtest.h>

#include "berichten.h"
#include "mappen.h"
#include "rondgang.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

using namespace u_varfilbaan;

namespace {

// Reads every tag of Baan.dba in map and writes it back whole; returns the
// bytes written.
std::string LeesEnSchrijfBaan(const testhulp::TijdelijkeMap& map, int16_t versie = 3) {
  std::string m = map.Pad();
  auto open = [m] { OpenBaan(2, "", m); };
  std::map<std::string, testhulp::TagKanaal> kanalen = {
      {"baan", testhulp::Kanaal(open, LeesBaan, RecBaan, SchrijfBaan)},
      {"lijn", testhulp::Kanaal(open, LeesLijn, RecLijn, SchrijfLijn)},
      {"libl", testhulp::Kanaal(open, LeesLibl, RecLibl, SchrijfLibl)},
      {"pblk", testhulp::Kanaal(open, LeesPblk, RecPblk, SchrijfPblk)},
      {"inbv", testhulp::Kanaal(open, LeesInbv, RecInbv, SchrijfInbv)},
      {"wstr", testhulp::Kanaal(open, [versie] { return LeesWstr(versie); }, RecWstr, SchrijfWstr)},
      {"hwis", testhulp::Kanaal(open, LeesHwis, RecHwis, SchrijfHwis)},
      {"wove", testhulp::Kanaal(open, LeesWove, RecWove, SchrijfWove)},
      {"hblk", testhulp::Kanaal(open, LeesHblk, RecHblk, SchrijfHblk)},
      {"inbl", testhulp::Kanaal(open, LeesInbl, RecInbl, SchrijfInbl)},
      {"bzwl", testhulp::Kanaal(open, LeesBzwl, RecBzwl, SchrijfBzwl)},
      {"wiss", testhulp::Kanaal(open, LeesWiss, RecWiss, SchrijfWiss)},
  };
  // The first pass notes the tag of each line and keeps the whole text of the lines no channel
  // knows, so that the writing pass can put both back in their places.
  std::vector<std::string> tags, onbekend;
  std::string tag, regel;
  OpenBaan(2, "", m);
  while (LeesRegelBaan(tag, regel)) {
    tags.push_back(tag);
    if (!kanalen.count(tag)) onbekend.push_back(regel);
  }
  EXPECT_FALSE(RecBaan);  // the raw reader closed the file at its end
  // Each LeesAlle reopens the file and reads it to the end for one tag. All of them must finish
  // before the file is opened for writing, since the writing takes its records from these queues.
  for (auto& [naam, kanaal] : kanalen) kanaal.LeesAlle();
  OpenBaan(1, "", m);
  size_t k = 0;
  for (const std::string& t : tags) {
    // SchrijfVolgende takes the front of its queue without looking whether there is one, so a
    // reader must give exactly one record per line of its tag.
    if (kanalen.count(t))
      kanalen[t].SchrijfVolgende();
    else
      SchrijfRegelBaan(onbekend[k++]);
  }
  BevestigBaan();
  return map.Lees("Baan.dba");
}

}  // namespace

TEST(Baanbestand, EveryTagReadsAndWritesBackByteForByte) {
  testhulp::TijdelijkeMap map;
  std::string origineel = testhulp::Fixture("baan_alle.dba");
  ASSERT_FALSE(origineel.empty());
  map.Schrijf("Baan.dba", origineel);
  EXPECT_EQ(LeesEnSchrijfBaan(map), origineel);
}

TEST(Baanbestand, OlderFormsAreRepairedAndStayRepairedOverReadWriteCycles) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba", testhulp::Fixture("baan_oud.dba"));
  std::string m = map.Pad();

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesBaan());
  EXPECT_EQ(RecBaan->Soort, "L");
  EXPECT_EQ(RecBaan->Pagina, 0);
  EXPECT_EQ(RecBaan->Tekst, "Tekst");
  EXPECT_EQ(RecBaan->FontNaam, "ARIAL");
  EXPECT_EQ(RecBaan->FontGrootte, 8);
  EXPECT_EQ(RecBaan->FontKleur, 0xFF0000);
  EXPECT_EQ(RecBaan->TabNaar, -1);
  EXPECT_EQ(RecBaan->BlokID, -1);
  EXPECT_EQ(RecBaan->ToonTekstVan, 0);
  EXPECT_EQ(RecBaan->TelfID, -1);
  ASSERT_TRUE(LeesBaan());
  EXPECT_EQ(RecBaan->BlokID, 12);
  EXPECT_EQ(RecBaan->ToonTekstVan, 1);
  ASSERT_TRUE(LeesBaan());
  EXPECT_EQ(RecBaan->Soort, "T");
  EXPECT_EQ(RecBaan->Tekst, "Nog invullen!");
  // Reading past the last record closes the file, so the next open needs no SluitBaan; the parts
  // below stop earlier and close it themselves.
  EXPECT_FALSE(LeesBaan());
  EXPECT_FALSE(RecBaan);

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesInbv());
  EXPECT_EQ(RecInbv->Groepen, "1,2|3");
  // The joined text is empty only if all three group fields are; the groups stand in Groepen
  // alone.
  EXPECT_EQ(RecInbv->Groep1 + RecInbv->Groep2 + RecInbv->Groep3, "");
  ASSERT_TRUE(LeesInbv());
  EXPECT_EQ(RecInbv->Groepen, "4");
  SluitBaan();

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesInbl());
  EXPECT_EQ(RecInbl->MidTop, 103);
  EXPECT_EQ(RecInbl->MidLeft, 203);
  EXPECT_EQ(RecInbl->Formaat, 1);
  ASSERT_TRUE(LeesInbl());
  EXPECT_EQ(RecInbl->MidTop, 100);
  EXPECT_EQ(RecInbl->MidLeft, 200);
  SluitBaan();

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesHblk());
  EXPECT_EQ(RecHblk->Plaatsing, "2,40,60");
  SluitBaan();

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesLibl());  // the mixed-case tag of older files
  EXPECT_EQ(RecLibl->DraaischijfID, 103);
  SluitBaan();

  struct Wiss { int32_t id; int32_t veld10; uint16_t netId; uint8_t rol; uint8_t func; const char* drie; const char* plaats; };
  std::vector<Wiss> verwacht = {
      {201, 0, 5, 1, 0, "", "0,0,0,R"},
      {202, 10005, 0, 0, 0, "B1|2|3|0|0|0|4", "2,0,0,S1"},
      {203, 0, 0, 0, 0, "B1|2", "2,0,0,S2"},
      {204, 0, 0, 0, 0, "B7", "2,0,0,S3"},
      {205, 0, 0, 0, 0, "", "1,40,60,S1"},
  };
  OpenBaan(2, "", m);
  for (const Wiss& w : verwacht) {
    ASSERT_TRUE(LeesWiss());
    EXPECT_EQ(RecWiss->WisselID, w.id);
    EXPECT_EQ(RecWiss->Waarde10, w.veld10) << w.id;
    EXPECT_EQ(RecWiss->NetwerkID, w.netId) << w.id;
    EXPECT_EQ(RecWiss->NetwerkRol, w.rol) << w.id;
    EXPECT_EQ(RecWiss->FuncType, w.func) << w.id;
    EXPECT_EQ(RecWiss->DrieStands, w.drie) << w.id;
    EXPECT_EQ(RecWiss->Plaatsing, w.plaats) << w.id;
    EXPECT_TRUE(RecWiss->OudeStand);
    EXPECT_EQ(RecWiss->Protocol, " ");
  }
  // RecWiss still holds the last switch, 205: its place is 1,40,60 in Plaatsing, and the separate
  // fields are 0.
  EXPECT_EQ(RecWiss->Basis, 15);
  EXPECT_EQ(RecWiss->Pagina, 0);  // the placement text holds the old place now
  EXPECT_EQ(RecWiss->Top, 0);
  SluitBaan();

  OpenBaan(2, "", m);
  ASSERT_TRUE(LeesWstr(2));
  EXPECT_EQ(RecWstr->Waarde2, 0);
  EXPECT_EQ(RecWstr->Blokkaarten, "003|");
  EXPECT_EQ(RecWstr->SnelheidKeuze, 1);
  EXPECT_EQ(RecWstr->VolgendSein, -1);
  EXPECT_TRUE(RecWstr->Toepassing);
  SluitBaan();

  // Writing the repaired records and reading them again changes nothing more.
  std::string eerste = LeesEnSchrijfBaan(map, 2);
  // The first cycle stored the repaired records, so the second reads the route lines with versie
  // 3.
  std::string tweede = LeesEnSchrijfBaan(map, 3);
  EXPECT_EQ(tweede, eerste);
  EXPECT_NE(eerste.find("INBL\t1\t103\t203\t2\t1\t\r\n"), std::string::npos);
  EXPECT_NE(eerste.find("XXXX\tonbekend\t\r\n"), std::string::npos);
}

TEST(Baanbestand, ShortLinesTakeTheDefaultsAndExtraFieldsAreIgnored) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba",
              "LIJN\t5\r\nLIJN\t1\t2\t3\t4\t5\t6\t7\t\r\nWOVE\t1\r\n"
              "WSTR\t\t11\t0\t40\r\nWSTR\r\nwstr\t12\t11\r\n");
  // DefFuncType is shared by the whole test program: the WOVE line has no decoder field and takes
  // 4 from it, and the end of the test puts back 0 for the tests that follow.
  u_varia::DefFuncType = 4;
  OpenBaan(2, "", map.Pad());
  ASSERT_TRUE(LeesLijn());
  EXPECT_EQ(RecLijn->LijnNr, 5);
  EXPECT_EQ(RecLijn->X, 0);
  EXPECT_EQ(RecLijn->Pagina, 0);
  ASSERT_TRUE(LeesLijn());
  // Pagina is the fifth field; the 6 and 7 behind it are dropped.
  EXPECT_EQ(RecLijn->Pagina, 5);
  EXPECT_FALSE(LeesLijn());
  OpenBaan(2, "", map.Pad());
  ASSERT_TRUE(LeesWove());
  EXPECT_EQ(RecWove->DecoderSoort, 4);
  SluitBaan();
  // Route lines without a destination are passed over; the tag's case does not matter.
  OpenBaan(2, "", map.Pad());
  // The first field is the destination: it is empty on one WSTR line and missing on the next, so
  // the first record comes from the third, lower-case line with 12 and 11.
  ASSERT_TRUE(LeesWstr(3));
  EXPECT_EQ(RecWstr->NaarBlokID, 12);
  EXPECT_EQ(RecWstr->VanBlokID, 11);
  EXPECT_EQ(RecWstr->Snelheid, 0);
  EXPECT_FALSE(LeesWstr(3));
  u_varia::DefFuncType = 0;
}

TEST(Baanbestand, AConversionErrorClosesTheFileSoTheNextOpenStartsAfresh) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba", "LIJN\t1\t0\t0\t0\t1\t\r\nLIJN\t1\tx\t0\t0\t1\t\r\n");
  OpenBaan(2, "", map.Pad());
  ASSERT_TRUE(LeesLijn());
  try {
    LeesLijn();
    FAIL() << "geen fout";
  } catch (const platform::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("regel 2"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(RecLijn);
  // After the error a further read throws instead of going on behind the bad line.
  EXPECT_THROW(LeesLijn(), platform::EInOutError);  // closed
  OpenBaan(2, "", map.Pad());
  ASSERT_TRUE(LeesLijn());  // from the first line again
  EXPECT_EQ(RecLijn->Index, 0);
  SluitBaan();
}

TEST(Baanbestand, AFailedSaveAtEveryStepLeavesThePreviousLayoutReadable) {
  using platform::SchrijfStap;
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen,
                           SchrijfStap::Hernoemen}) {
    testhulp::TijdelijkeMap map;
    map.Schrijf("Baan.dba", testhulp::Fixture("baan_alle.dba"));
    // Makes the chosen step of the save fail. The error may come from any of the three calls
    // below, so the try holds them all.
    platform::ForceerSchrijfFout(stap);
    try {
      OpenBaan(1, "", map.Pad());
      TFileLijn lijn;
      SchrijfLijn(lijn);
      BevestigBaan();
      // ADD_FAILURE lets the loop go on to the other steps, where FAIL would leave the test.
      ADD_FAILURE() << "geen fout bij stap " << static_cast<int>(stap);
    } catch (const platform::EInOutError&) {
    }
    EXPECT_FALSE(RecBaan);
    EXPECT_EQ(map.Lees("Baan.dba"), testhulp::Fixture("baan_alle.dba"));
    OpenBaan(2, "", map.Pad());
    ASSERT_TRUE(LeesWiss());
    EXPECT_EQ(RecWiss->WisselID, 101);
    SluitBaan();
  }
}

TEST(Baanbestand, ALayoutLeftAsideByAnInterruptedSwapIsFoundAgain) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("baan.sav", testhulp::Fixture("baan_alle.dba"));
  platform::BerichtVanger vanger;
  // Only baan.sav exists here. Opening with 0 must put it back on disk as Baan.dba, not just read
  // from it, which the last check compares byte for byte.
  OpenBaan(0, "", map.Pad());
  ASSERT_TRUE(LeesPblk());
  EXPECT_EQ(RecPblk->BlokID, 12);
  SluitBaan();
  EXPECT_EQ(map.Lees("Baan.dba"), testhulp::Fixture("baan_alle.dba"));
}

TEST(Baanbestand, ClosingAnUnconfirmedWriteKeepsTheOldFile) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba", "PBLK\t1\t2\t3\t4\t\r\n");
  OpenBaan(1, "", map.Pad());
  SchrijfPblk(TFilePblk{});
  SluitBaan();
  EXPECT_EQ(map.Lees("Baan.dba"), "PBLK\t1\t2\t3\t4\t\r\n");
  // A line written while the file is open for reading is refused.
  OpenBaan(2, "", map.Pad());
  EXPECT_THROW(SchrijfPblk(TFilePblk{}), platform::EInOutError);
  EXPECT_FALSE(RecPblk);
}
