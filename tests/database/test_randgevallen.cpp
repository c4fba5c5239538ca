// Records that did not come from loading, old databases without some keys,
// and damaged numbers: a save or delete still touches exactly the line that
// loading took, conversions keep what the old files held, and one bad number
// never stops a file from opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "tijdelijkemap.h"
#include "u_varfilbaan.h"
#include "u_varfilconv.h"
#include "varfil_hulp.h"

using namespace u_varfil;

namespace {

class Randgevallen : public testhulp::DatabaseTest {
 protected:
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    std::string s = Bestand();
    size_t pos = 0;
    while (pos < s.size()) {
      size_t eind = s.find("\r\n", pos);
      uit.push_back(s.substr(pos, eind - pos));
      pos = eind == std::string::npos ? s.size() : eind + 2;
    }
    return uit;
  }
  std::vector<std::string> RegelsMet(const std::string& begin) const {
    std::vector<std::string> uit;
    for (const auto& r : Regels())
      if (r.compare(0, begin.size(), begin) == 0) uit.push_back(r);
    return uit;
  }
};

// The same steps for two tables: parse, save, delete through the table's own
// routines.
struct TabelRoutines {
  const char* tag;
  std::function<bool(const std::string&)> leesEnSchrijf;  // parse a line into the list, save it
  std::function<bool(const std::string&)> leesEnVerwijder;
  std::function<void()> leeg;
  std::function<int()> aantal;
};

const TabelRoutines kTabellen[] = {
    {"SEIN1\t",
     [](const std::string& r) { return SchrijfSein(LeesSein(r)); },
     [](const std::string& r) { return VerwijderSein(LeesSein(r)); },
     [] { LeegSein(); },
     [] { return LijstSein ? LijstSein->Count() : 0; }},
    {"LSEQ1\t",
     [](const std::string& r) { return SchrijfLseq(LeesLseq(r)); },
     [](const std::string& r) { return VerwijderLseq(LeesLseq(r)); },
     [] { LeegLseq(); },
     [] { return LijstLseq ? LijstLseq->Count() : 0; }},
};

TEST_F(Randgevallen, AParsedRecordReplacesTheLineLoadingTookAndNeverAddsASecond) {
  for (const auto& t : kTabellen) {
    SCOPED_TRACE(t.tag);
    const std::string tag = t.tag;
    Schrijf("TYPE1\ta\t\r\n" + tag + "eerste\t\r\n" + tag + "dubbel\t\r\n");
    Laad();

    // Empty the table, parse a line of the key (as a record copied from
    // another database or received over the network would be) and save it.
    t.leeg();
    ASSERT_TRUE(t.leesEnSchrijf(tag + "nieuw\t"));
    auto regels = RegelsMet(tag);
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[0].substr(0, tag.size() + 5), tag + "nieuw");
    EXPECT_EQ(regels[1], tag + "dubbel\t");  // passed over by loading: stays, behind the new line
    t.leeg();
    ASSERT_TRUE(t.leesEnSchrijf(regels[0]));
    EXPECT_EQ(RegelsMet(tag).size(), 2u);
    EXPECT_EQ(RegelsMet(tag)[0], regels[0]);

    // A delete of a parsed record removes that line; the record does not come back.
    t.leeg();
    ASSERT_TRUE(t.leesEnVerwijder(regels[0]));
    EXPECT_EQ(RegelsMet(tag), std::vector<std::string>{tag + "dubbel\t"});
    SluitAlleFiles();
    Laad();
    EXPECT_EQ(t.aantal(), 1);  // the line that was passed over before
    EXPECT_EQ(RegelsMet("TYPE1\t").size(), 1u);
    SluitAlleFiles();
  }
}

TEST_F(Randgevallen, AnUnreadableLineOfTheKeyIsNeverTakenForTheRecordsLine) {
  Schrijf("SEIN1\tx\tgeen getal\t\r\nSEIN1\tgoed\t\r\n");
  Laad();
  ASSERT_EQ(LijstSein->Count(), 1);
  LeegSein();
  ASSERT_TRUE(SchrijfSein(LeesSein("SEIN1\tanders\t")));
  auto regels = RegelsMet("SEIN1\t");
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_EQ(regels[0].substr(0, 13), "SEIN1\tanders\t");
  EXPECT_EQ(regels[1], "SEIN1\tx\tgeen getal\t");  // kept, behind the record's line
}

TEST_F(Randgevallen, OldLocomotivesWithoutBackwardKeysTakeTheForwardValues) {
  Schrijf("[Loko12]\r\nNaam=Zonder\r\nMaxSnel=140\r\nMinSnlhd=4\r\nGemSnlhd=12\r\nMaxSnlhd=20\r\n"
          "[Loko13]\r\nNaam=Met\r\nMaxSnel=140\r\nMaxSnelAc=90\r\nMinSnlhd=4\r\nMinSnlhdAc=3\r\n",
          "loko.dba");
  Laad();
  const TFileLoko* z = ZoekRecord(12, LijstLoko);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->maxsnelac, 140);
  EXPECT_EQ(z->minsnlhdac, 4);
  EXPECT_EQ(z->gemsnlhdac, 12);
  EXPECT_EQ(z->maxsnlhdac, 20);
  const TFileLoko* m = ZoekRecord(13, LijstLoko);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->maxsnelac, 90);
  EXPECT_EQ(m->minsnlhdac, 3);
}

TEST_F(Randgevallen, ConvertedActionsKeepTheirDecoderKindInTheFile) {
  u_varia::DigitaalSysteem = 13;  // LocoNet
  Schrijf("[Acti4]\r\nOmschrijving=wissel\r\nFuncType=2\r\n", "acti.dba");
  Laad();
  auto regels = RegelsMet("ACTI4\t");
  ASSERT_EQ(regels.size(), 1u);
  EXPECT_EQ(regels[0].substr(0, 15), "ACTI4\twissel\t2\t");
  EXPECT_EQ(ZoekRecord(4, LijstActi)->functype, 14);  // adjusted when read
  u_varia::DigitaalSysteem = 0;
}

TEST_F(Randgevallen, TheLowestDetectorNumberNeitherStopsLoadingNorRaisesInItsText) {
  for (const char* getal : {"-2147483648", "-$80000000"}) {
    SCOPED_TRACE(getal);
    Schrijf(std::string("TYPE2\tb\t\r\nSPKB1\t\t") + getal + "\t\r\nTYPE1\ta\t\r\n");
    Laad();
    ASSERT_TRUE(LijstType);
    ASSERT_EQ(LijstType->Count(), 2);
    EXPECT_EQ(LijstType->Records(0)->id, 1);  // sorted: loading ran to its end
    ASSERT_TRUE(LijstSpkb);
    ASSERT_EQ(LijstSpkb->Count(), 1);
    EXPECT_EQ(LijstSpkb->Records(0)->bztpunt, INT_MIN);
    EXPECT_EQ(LijstSpkb->Strings(0), "-2147483648");
    SluitAlleFiles();
  }
}

TEST_F(Randgevallen, NoIdentifierLeftIsSaidWhereTheRecordIsMade) {
  Schrijf("TYPE1\ta\t\r\n");
  Laad();
  OpenIni();
  u_varia::IniFile->WriteInteger("UniekNr", "type", INT32_MAX);
  platform::BerichtVanger vanger;
  EXPECT_EQ(LeesType(""), nullptr);
  EXPECT_TRUE(vanger.Bevat("geen nieuw nummer meer vrij"));
  EXPECT_EQ(LijstType->Count(), 1);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("UniekNr", "type", 0), INT32_MAX);
}

TEST(InblMarkering, ACornerWhoseCentreDoesNotFitKeepsItsValue) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba", "INBL\t1\t2147483647\t5\t1\t0\t\r\nINBL\t2\t10\t20\t1\t0\t\r\n");
  platform::BerichtVanger vanger;
  u_varfilbaan::OpenBaan(2, "", map.Pad());
  ASSERT_TRUE(u_varfilbaan::LeesInbl());
  EXPECT_EQ(u_varfilbaan::RecInbl->MidTop, INT32_MAX);
  EXPECT_EQ(u_varfilbaan::RecInbl->MidLeft, 5);
  ASSERT_TRUE(u_varfilbaan::LeesInbl());  // the next line is still read and repaired
  EXPECT_EQ(u_varfilbaan::RecInbl->MidTop, 13);
  u_varfilbaan::SluitBaan();
  EXPECT_TRUE(std::any_of(vanger.logregels.begin(), vanger.logregels.end(),
                          [](const std::string& r) { return r.find("regel 1") != std::string::npos; }));
}

}  // namespace
