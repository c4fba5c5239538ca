// Saving, saving whole and deleting records of "zord.dba": the line moves,
// nothing else is lost, a failed write changes nothing, identifiers only grow.
#include <gtest/gtest.h>

#include "varfil_hulp.h"

using namespace u_varfil;
using platform::SchrijfStap;

namespace {

class Schrijven : public testhulp::DatabaseTest {
 protected:
  void Open(const std::string& inhoud) {
    Schrijf(inhoud);
    Laad();
  }
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    std::string s = Bestand();
    size_t pos = 0;
    while (pos < s.size()) {
      size_t eind = s.find("\r\n", pos);
      uit.push_back(s.substr(pos, eind - pos));
      pos = eind + 2;
    }
    return uit;
  }
};

TEST_F(Schrijven, SavedLineMovesToTheEndAndLeavesOtherKeysAlone) {
  Open("LOKO1\tEen\t\r\nLOKO12\tTwaalf\t\r\nSEIN1\tsein\t\r\nLOKO100\tHonderd\t\r\n");
  TFileLoko* l = ZoekRecord(1, LijstLoko);
  l->naam = "Eerste";
  ASSERT_TRUE(SchrijfLoko(l));
  auto r = Regels();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "LOKO12\tTwaalf\t");
  EXPECT_EQ(r[1], "SEIN1\tsein\t");
  EXPECT_EQ(r[2], "LOKO100\tHonderd\t");
  EXPECT_EQ(r[3].substr(0, 14), "LOKO1\tEerste\t\t");
  EXPECT_EQ(std::count(r[3].begin(), r[3].end(), '\t'), 51);  // every field, each followed by a TAB
  EXPECT_EQ(r[3].back(), '\t');
  EXPECT_FALSE(platform::BestaatBestand(Map() + "zord.new"));
}

TEST_F(Schrijven, ListIsSortedAgainOnlyWhenTheTextChanges) {
  Open("TYPE1\tbeta\t\r\nTYPE2\tAlfa\t\r\nTYPE3\tgamma\t\r\nTYPE4\tSnel\t\r\n");
  auto namen = [] {
    std::vector<std::string> n;
    for (int i = 0; i < LijstType->Count(); ++i) n.push_back(LijstType->Records(i)->omschrijving);
    return n;
  };
  EXPECT_EQ(namen(), (std::vector<std::string>{"Alfa", "beta", "gamma", "Snel"}));  // letter case ignored
  TFileType* b = ZoekRecord(1, LijstType);
  ASSERT_TRUE(SchrijfType(b));
  EXPECT_EQ(LijstType->IndexOf(b), 1);
  b->omschrijving = "zeta";
  ASSERT_TRUE(SchrijfType(b));
  EXPECT_EQ(namen(), (std::vector<std::string>{"Alfa", "gamma", "Snel", "zeta"}));
  EXPECT_FALSE(b->TypeVlag);  // cleared by the save
}

TEST_F(Schrijven, SaveAllRoundTripIsByteExactAndLosesNothing) {
  Kopieer("basis/zord.dba");
  Laad();
  ASSERT_TRUE(SchrijfAlleLoko());
  ASSERT_TRUE(SchrijfAlleType());
  ASSERT_TRUE(SchrijfAlleStuu());
  ASSERT_TRUE(SchrijfAlleBlav());
  ASSERT_TRUE(SchrijfAlleBdyn());
  const std::string eerste = Bestand();

  // Every line loading passed over is still there, behind the saved records.
  for (const char* r : {"LOKO10\tKapot\t", "LOKOx\tGeen nummer\t", "LOKO7\tDubbel\t", "XXXX1\tonbekend\t", "ab\r\n",
                        "SEIN3\tsein zonder tabel\t", "BDYN\tzonder sleutel\t"})
    EXPECT_NE(eerste.find(r), std::string::npos) << r;
  EXPECT_LT(eerste.find("LOKO7\tIC 1700"), eerste.find("LOKO7\tDubbel"));

  // Records with an empty name are written too.
  EXPECT_NE(eerste.find("LOKO5\t\t"), std::string::npos);

  SluitAlleFiles();
  LeesAlleFiles();
  EXPECT_EQ(LijstLoko->Count(), 5);
  ASSERT_TRUE(SchrijfAlleLoko());
  ASSERT_TRUE(SchrijfAlleType());
  ASSERT_TRUE(SchrijfAlleStuu());
  ASSERT_TRUE(SchrijfAlleBlav());
  ASSERT_TRUE(SchrijfAlleBdyn());
  EXPECT_EQ(Bestand(), eerste);

  // The values survive the trip: a few that the writer converts.
  TFileLoko* l = ZoekRecord(7, LijstLoko);
  EXPECT_DOUBLE_EQ(l->Kilometers, 1234.5);
  EXPECT_DOUBLE_EQ(l->GeredenTijd, -2.5);
  EXPECT_EQ(ZoekRecord(8, LijstLoko)->stapid, "28");
  EXPECT_EQ(ZoekRecord(19, LijstBlav)->maxsnlhddec, 0);  // converted once, then marked
  EXPECT_NE(eerste.find("\t12345\t"), std::string::npos);
  EXPECT_NE(eerste.find("LOKO7\tIC 1700\tIC\tic.jpg\t3\t4464\t"), std::string::npos);
  EXPECT_NE(eerste.find("10|20|30|0|"), std::string::npos);
}

TEST_F(Schrijven, ForcedFailureAtEveryStepLeavesFileAndMemoryAsTheyWere) {
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen, SchrijfStap::Hernoemen}) {
    SCOPED_TRACE(static_cast<int>(stap));
    Open("LOKO1\tEen\t\r\nLOKO2\tTwee\t\r\nTYPE1\tType\t\r\n");
    map_.Schrijf("databases/proef/locdb/l2.dba", "info");
    const std::string voor = Bestand();
    vanger_->berichten.clear();

    TFileLoko* een = ZoekRecord(1, LijstLoko);
    een->naam = "Zzz";
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfLoko(een));
    EXPECT_EQ(Bestand(), voor);
    EXPECT_EQ(LijstLoko->Strings(0), "Een");  // the list is not touched
    EXPECT_TRUE(vanger_->Bevat("Het opslaan van LOKO1 in de database is mislukt"));

    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfAlleLoko());
    EXPECT_EQ(Bestand(), voor);

    TFileType* t = ZoekRecord(1, LijstType);
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfType(t));
    EXPECT_TRUE(t->TypeVlag);  // only a successful save clears it

    TFileLoko* twee = ZoekRecord(2, LijstLoko);
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(VerwijderLoko(twee));
    EXPECT_EQ(Bestand(), voor);
    EXPECT_EQ(ZoekRecord(2, LijstLoko), twee);
    EXPECT_TRUE(platform::BestaatBestand(Map() + "locdb/l2.dba"));
    EXPECT_EQ(vanger_->berichten.size(), 4u);
    EXPECT_FALSE(platform::BestaatBestand(Map() + "zord.new"));

    // Without a failure the same operations go through.
    ASSERT_TRUE(VerwijderLoko(twee));
    EXPECT_FALSE(platform::BestaatBestand(Map() + "locdb/l2.dba"));
    EXPECT_EQ(ZoekRecord(2, LijstLoko), nullptr);
    EXPECT_EQ(Bestand().find("LOKO2"), std::string::npos);
    SluitAlleFiles();
  }
}

TEST_F(Schrijven, DuplicateAndUnreadableLinesAreNeverRemoved) {
  Open("TYPE3\tEerste\t\r\nTYPE3\tTweede\t\r\nTYPE5\tx\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\nTYPE5\tkapot\tabc\t\r\n");
  ASSERT_EQ(LijstType->Count(), 2);
  TFileType* t = ZoekRecord(3, LijstType);
  t->omschrijving = "Nieuw";
  ASSERT_TRUE(SchrijfType(t));
  auto r = Regels();
  ASSERT_EQ(r.size(), 4u);
  // The saved line goes to the end, the line loading passed over behind it,
  // so the next load takes the saved one again.
  EXPECT_EQ(r[2].substr(0, 12), "TYPE3\tNieuw\t");
  EXPECT_EQ(r[3], "TYPE3\tTweede\t");
  EXPECT_EQ(r[1], "TYPE5\tkapot\tabc\t");
  ASSERT_TRUE(VerwijderType(t));
  r = Regels();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2], "TYPE3\tTweede\t");
  // After a reload the surviving line is the record.
  SluitAlleFiles();
  LeesAlleFiles();
  EXPECT_EQ(ZoekRecord(3, LijstType)->omschrijving, "Tweede");
}

TEST_F(Schrijven, NegativeIdentifiersAreNeverSavedAndRemovingATagIsItsOwnOperation) {
  Open("LOKO1\tEen\t\r\nLOKO2\tTwee\t\r\nTYPE1\tType\t\r\n");
  const std::string voor = Bestand();
  TFileLoko los;
  los.id = -1;
  los.naam = "Zonder nummer";
  EXPECT_FALSE(SchrijfLoko(&los));
  EXPECT_EQ(Bestand(), voor);
  EXPECT_TRUE(vanger_->Bevat("geen geldige sleutel"));
  EXPECT_FALSE(VerwijderRegels("LOKO", -1));
  EXPECT_EQ(Bestand(), voor);
  ASSERT_TRUE(VerwijderRegels("loko", 2));
  EXPECT_EQ(Bestand(), "LOKO1\tEen\t\r\nTYPE1\tType\t\r\n");
  ASSERT_TRUE(VerwijderAlleRegels("LOKO"));
  EXPECT_EQ(Bestand(), "TYPE1\tType\t\r\n");
}

TEST_F(Schrijven, TabsAndLineBreaksInTextsBecomeBlanks) {
  Open("LOFU1\tx\t\r\n");
  TFileLofu* f = ZoekRecord(1, LijstLofu);
  f->omschrijving = "een\ttwee\r\ndrie";
  f->blokken = "1\n2";
  ASSERT_TRUE(SchrijfLofu(f));
  EXPECT_EQ(Bestand(), "LOFU1\teen twee  drie\t-1\t\t\t\t1 2\t\r\n");
  SluitAlleFiles();
  LeesAlleFiles();
  EXPECT_EQ(ZoekRecord(1, LijstLofu)->blokken, "1 2");
}

TEST_F(Schrijven, IdentifiersAreNeverGivenOutTwice) {
  Open("TYPE1\ta\t\r\nTYPE2\tb\t\r\nTYPE9\tkapot\tabc\t\r\n");
  OpenIni();
  // Above the list and above the key of the unreadable line.
  TFileType* n = LeesType("");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->id, 10);
  EXPECT_EQ(LijstType->IndexOf(n) >= 0, true);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("UniekNr", "type", 0), 10);

  // Two default records: new identifiers, not in the list, the counter moves on.
  std::unique_ptr<TFileType> a(LeesType("\x1b\x1b"));
  std::unique_ptr<TFileType> b(LeesType("\x1b\x1b"));
  EXPECT_EQ(a->id, 11);
  EXPECT_EQ(b->id, 12);
  EXPECT_EQ(LijstType->IndexOf(a.get()), -1);
  EXPECT_EQ(LijstType->Count(), 3);

  // Deleting every record does not bring old identifiers back.
  while (LijstType->Count() > 0) ASSERT_TRUE(VerwijderType(LijstType->Records(0)));
  EXPECT_EQ(LeesType("")->id, 13);

  // Without a settings file the table itself still counts from the highest seen.
  u_varia::IniFile.reset();
  EXPECT_EQ(LeesLoko("")->id, 1);
}

TEST_F(Schrijven, CopyFromATemplate) {
  Open("LOKO4\tOrigineel\t\t\t\t\t\t\t\t\t500\t\r\nTYPE1\tT\t\t\t\t\t\t\t\t\t7\t\t\t\t\t\t\t1,2\t\r\n");
  TFileLoko* bron = ZoekRecord(4, LijstLoko);
  TFileLoko* kopie = LeesLoko("", bron);
  ASSERT_TRUE(kopie);
  EXPECT_EQ(kopie->id, 5);
  EXPECT_EQ(kopie->naam, "Origineel");
  EXPECT_DOUBLE_EQ(bron->Kilometers, 50);
  EXPECT_DOUBLE_EQ(kopie->Kilometers, 0);
  EXPECT_EQ(LeesLoko("LOKO70000\t", bron), nullptr);  // beyond 65,535
  TFileType* t = LeesType("", ZoekRecord(1, LijstType));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->netwerkid, 0);
  EXPECT_TRUE(t->TypeVlag);
  EXPECT_EQ(t->lokos, "");
}

TEST_F(Schrijven, FeedbackModuleListTextAndBlockRuleKeys) {
  Open("BZTM1\t5\t\r\nBDYN7|12\tPaar\t\r\n");
  TFileBztm* m = ZoekRecord(1, LijstBztm);
  std::string tekst = "Module 5";
  ASSERT_TRUE(SchrijfBztm(m, &tekst));
  EXPECT_EQ(LijstBztm->Strings(0), "Module 5");
  ASSERT_TRUE(SchrijfBztm(m));
  EXPECT_EQ(LijstBztm->Strings(0), "  5");

  // A bare key finds or makes the record of a block pair.
  TFileBdyn* paar = LeesBdyn("7|12");
  EXPECT_EQ(paar, ZoekSleutel("7|12", LijstBdyn));
  TFileBdyn* nieuw = LeesBdyn("3|8");
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(nieuw->omschrijving, "3|8");
  EXPECT_EQ(LeesBdyn("3|8"), nieuw);
  EXPECT_EQ(LijstBdyn->Count(), 2);
  EXPECT_EQ(LeesBdyn("7"), nullptr);
  EXPECT_EQ(LeesBdyn(""), nullptr);
  EXPECT_EQ(LeesBdyn("\x1b\x1b"), nullptr);
  TFileBdyn* klein = LeesBdyn("bdyn5|6\tklein\t");  // a stored line with its tag in lower case
  ASSERT_TRUE(klein);
  EXPECT_EQ(klein->sleutel, "5|6");
  EXPECT_EQ(klein->omschrijving, "klein");
  LeegBdyn();
  EXPECT_EQ(LijstBdyn->Count(), 0);
  LeesAlleFiles();
  nieuw = LeesBdyn("3|8");
  paar = LeesBdyn("7|12");
  ASSERT_TRUE(SchrijfBdyn(nieuw));
  ASSERT_TRUE(VerwijderBdyn(paar));
  EXPECT_EQ(Bestand(), "BZTM1\t5\t1\tTRUE\tFALSE\tB\tFALSE\t0\t0\t0\t0\t0\tFALSE\tP\t\r\n"
                       "BDYN3|8\t3|8\t0\t0\t0\t0\t0\tFALSE\tFALSE\tFALSE\t0\t\r\n");
}

TEST_F(Schrijven, BlockPropertiesKeepTheNewMeaningAfterASave) {
  Open("BLAV17\t\r\n");
  TFileBlav* b = ZoekRecord(17, LijstBlav);
  ASSERT_EQ(b->maxsnlhddec, 2);
  ASSERT_TRUE(SchrijfBlav(b));
  // Field 22 holds 2 and field 29 the format mark 1.
  std::string s = Bestand();
  SluitAlleFiles();
  LeesAlleFiles();
  EXPECT_EQ(ZoekRecord(17, LijstBlav)->maxsnlhddec, 2);
  EXPECT_NE(s.find("\t2\tFALSE\tFALSE\tFALSE\t\tFALSE\t\t1\t"), std::string::npos) << s;
}

}  // namespace

namespace {

TEST_F(Schrijven, ARecordCanBeWrittenIntoAnotherDatabase) {
  Open("LOKO4\tEigen\t\r\n");
  map_.Schrijf("databases/ander/ZORD.DBA", "LOKO4\tOud\t\r\nLOKO40\tBlijft\t\r\n");
  const std::string eigen = Bestand();
  TFileLoko* l = ZoekRecord(4, LijstLoko);
  ASSERT_TRUE(SchrijfLoko(l, u_varia::BasisDir + "/ander/zord"));
  EXPECT_EQ(Bestand(), eigen);
  std::string ander = map_.Lees("databases/ander/ZORD.DBA");
  EXPECT_EQ(ander.substr(0, 18), "LOKO40\tBlijft\t\r\nLO");
  EXPECT_EQ(ander.find("Oud"), std::string::npos);
  EXPECT_NE(ander.find("LOKO4\tEigen\t"), std::string::npos);
  // The record's own line in this database is still known: a save here replaces it.
  ASSERT_TRUE(SchrijfLoko(l));
  EXPECT_EQ(Bestand().find("LOKO4\tEigen\t"), 0u);
  EXPECT_EQ(Bestand().find("LOKO4", 1), std::string::npos);
}

}  // namespace
