// Conversion of a database in the old one-INI-file-per-table form: it runs
// once, converts each record once by its own key rules, and a failed run
// leaves the old database as it was.
#include <gtest/gtest.h>

#include "u_varfilconv.h"
#include "varfil_hulp.h"

using namespace u_varfil;
using platform::SchrijfStap;

namespace {

// Both tests start from the same old folder. OudeNamen and OudeDatabase must be kept in step,
// because the names are checked for being moved after a good run and for being untouched after a
// failed one. l7.dba is left out of the list on purpose: it ends up in locdb and not in old/1, so
// it has checks of its own.
class Conversie : public testhulp::DatabaseTest {
 protected:
  void OudeDatabase() {
    Schrijf("[Type1]\r\nOmschrijving=Snel\r\n[Type2]\r\nOmschrijving=Traag\r\nMaxSnlhd=60\r\n", "type.dba");
    // Three cases of one conversion: no Aansturing key, a 2 without VersieNr, and the same 2 with
    // VersieNr=1. Only the last is already in the present numbering.
    Schrijf("[Sein1]\r\nOms=zonder aansturing\r\n[Sein2]\r\nOms=oud\r\nAansturing=2\r\n"
            "[Sein3]\r\nOms=nieuw\r\nAansturing=2\r\nVersieNr=1\r\n",
            "sein.dba");
    Schrijf("[Acti1]\r\nOmschrijving=nood\r\nActieSoort=2\r\nAansturing=3\r\n"
            "[Acti2]\r\nOmschrijving=tijd\r\nActieSoort=5\r\n[Actix]\r\nOmschrijving=kapot\r\n",
            "acti.dba");
    // The key is a pair of numbers, not one number. The second record has no WtMin, so that its
    // default of 15 shows after loading.
    Schrijf("[Bttt3|5]\r\nBtypID=3\r\nTypeID=5\r\nWtMin=20\r\n[Bttt4|6]\r\nBtypID=4\r\nTypeID=6\r\n", "bttt.dba");
    Schrijf("[Loko7]\r\nNaam=IC\r\nSnelheid=10|20|30\r\nMarFuncVlg1=1\r\nMarFuncOms1=licht\r\n"
            "[newk]\r\nLoko8=1\r\n[Lijst]\r\nLoko8=\r\n",
            "loko.dba");
    QDir().mkpath(QString::fromStdString(Map() + "locdb"));
    // Loko8 has no section of its own in loko.dba, which only names it in [newk] and [Lijst]; its
    // data has to come from this file.
    Schrijf("[Loko8]\r\nNaam=Eigen bestand\r\nActief=1\r\n", "locdb/Loko8.dba");
    Schrijf("[Func]\r\nAantal=1\r\nBlokIdIn0=4\r\nLocFunc0=xy1a\r\n", "locdb/loko7.dba");
    Schrijf("[Opst1]\r\nOmschrijving=Station\r\nBlokken=1,2,3\r\nVolVertrek=1\r\n", "opst.dba");
    Schrijf("4\r\n5\r\n", "spkm.dba");
    Schrijf("oud", "zord.bck1");
    Schrijf("info", "l7.dba");
  }
  std::vector<std::string> OudeNamen() const {
    return {"type.dba", "sein.dba", "acti.dba", "bttt.dba", "loko.dba", "opst.dba", "spkm.dba", "zord.bck1"};
  }
};

TEST_F(Conversie, OldDatabaseConvertsOnceAndMovesItsFilesAside) {
  OudeDatabase();
  Laad();
  ASSERT_TRUE(platform::BestaatBestand(ZordPad()));
  for (const auto& n : OudeNamen()) {
    EXPECT_FALSE(platform::BestaatBestand(Map() + n)) << n;
    EXPECT_TRUE(platform::BestaatBestand(Map() + "old/1/" + n)) << n;
  }
  EXPECT_FALSE(platform::BestaatMap(Map() + "conv.new"));

  // Sections are saved in reverse order.
  std::string z = Bestand();
  EXPECT_LT(z.find("TYPE2\tTraag\t"), z.find("TYPE1\tSnel\t"));
  EXPECT_EQ(ZoekRecord(2, LijstType)->maxsnlhd, 60);

  // Each record converted exactly once by its own rules.
  EXPECT_EQ(ZoekRecord(1, LijstSein)->aansturing, 1);  // missing key: 0, converted once
  EXPECT_EQ(ZoekRecord(2, LijstSein)->aansturing, 3);
  EXPECT_EQ(ZoekRecord(3, LijstSein)->aansturing, 2);  // already in the present numbering
  // The kinds do not shift by a fixed amount: 2 becomes 0 and 5 becomes 4, while Aansturing 3
  // becomes 8. Converting a record twice, or by the rules of another table, would give other
  // numbers.
  EXPECT_EQ(ZoekRecord(1, LijstActi)->actiesoort, 0);
  EXPECT_EQ(ZoekRecord(1, LijstActi)->aansturing, 8);
  EXPECT_EQ(ZoekRecord(2, LijstActi)->actiesoort, 4);
  EXPECT_EQ(LijstActi->Count(), 2);  // the section without a number is left out
  ASSERT_NE(ZoekSleutel("3|5", LijstBttt), nullptr);
  EXPECT_EQ(ZoekSleutel("3|5", LijstBttt)->wtmin, 20);
  EXPECT_EQ(ZoekSleutel("4|6", LijstBttt)->wtmin, 15);
  EXPECT_EQ(LijstBttt->Count(), 2);
  const TFileLoko* l = ZoekRecord(7, LijstLoko);
  ASSERT_TRUE(l);
  // Loko7 has no Actief key and so loads as not active; Loko8 below has Actief=1.
  EXPECT_FALSE(l->actief);
  EXPECT_EQ(l->snelheid[2], 30);
  EXPECT_EQ(l->func.substr(0, 2), "A\x1b");
  EXPECT_NE(l->func.find("licht"), std::string::npos);
  EXPECT_EQ(ZoekRecord(1, LijstOpst)->vertrekaantal, 3);
  EXPECT_TRUE(platform::BestaatBestand(Map() + "locdb/l7.dba"));  // the information text
  ASSERT_NE(ZoekRecord(8, LijstLoko), nullptr);  // through a list, data in a file of its own
  EXPECT_EQ(ZoekRecord(8, LijstLoko)->naam, "Eigen bestand");
  EXPECT_TRUE(ZoekRecord(8, LijstLoko)->actief);
  LeesLokf(7);
  ASSERT_EQ(LijstLokf.size(), 1u);
  // The stored text was xy1a: the first two characters stay and the digit 1 turns into A.
  EXPECT_EQ(LijstLokf[0].LocFunc, "xyAa");
  EXPECT_EQ(LijstLokf[0].BlokIdIn, 4);
  EXPECT_TRUE(platform::BestaatBestand(Map() + "old/1/locdb/loko7.dba"));
  EXPECT_TRUE(platform::BestaatBestand(Map() + "old/1/locdb/Loko8.dba"));
  EXPECT_FALSE(platform::BestaatBestand(Map() + "l7.dba"));
  uint8_t manier = 9;
  std::string punten;
  LeesSpkm(manier, punten);
  EXPECT_EQ(punten, "4,5");

  // A second loading reads the main file and converts nothing.
  const std::string eerste = Bestand();
  // Closing empties the lists, so that what is checked below comes from the new main file and not
  // from the first loading. An old/2 folder would betray a second conversion.
  SluitAlleFiles();
  Laad();
  EXPECT_EQ(Bestand(), eerste);
  EXPECT_FALSE(platform::BestaatMap(Map() + "old/2"));
  EXPECT_EQ(ZoekRecord(1, LijstSein)->aansturing, 1);
  EXPECT_EQ(ZoekRecord(2, LijstActi)->actiesoort, 4);
}

TEST_F(Conversie, FailedConversionLeavesTheOldDatabaseUsable) {
  // The number picks which rename fails, so the run breaks off at an early, a middle and a later
  // point. Each round rebuilds the folder, as the retry at its end has converted it.
  for (int n : {1, 3, 6}) {
    SCOPED_TRACE(n);
    OudeDatabase();
    platform::ForceerSchrijfFout(SchrijfStap::Hernoemen, n);
    Laad();
    // The forced fault is switched off before the checks, so that it can't strike the second
    // loading.
    platform::ForceerSchrijfFout(SchrijfStap::Geen);
    EXPECT_FALSE(vanger_->berichten.empty());
    EXPECT_FALSE(platform::BestaatBestand(ZordPad()));
    EXPECT_FALSE(platform::BestaatMap(Map() + "conv.new"));
    for (const auto& naam : OudeNamen()) EXPECT_TRUE(platform::BestaatBestand(Map() + naam)) << naam;
    EXPECT_TRUE(platform::BestaatBestand(Map() + "l7.dba"));
    // A failed conversion also leaves nothing half loaded in memory: the list stays empty until
    // the next loading.
    EXPECT_EQ(LijstType->Count(), 0);
    SluitAlleFiles();

    // The next loading converts everything.
    vanger_->berichten.clear();
    Laad();
    EXPECT_TRUE(vanger_->berichten.empty());
    EXPECT_EQ(LijstType->Count(), 2);
    EXPECT_EQ(LijstBttt->Count(), 2);
    EXPECT_EQ(ZoekRecord(1, LijstSein)->aansturing, 1);
    SluitAlleFiles();
    QDir(QString::fromStdString(Map())).removeRecursively();
    QDir().mkpath(QString::fromStdString(Map()));
  }
}

TEST_F(Conversie, FunctionTextsAndTheOlderFunctionFile) {
  // After a prefix of two characters the text goes in pairs, of which the first character is
  // recoded: 1a gives Aa and 5b gives ab.
  EXPECT_EQ(u_varfilconv::HerschrijfFunctieTekst("xy1a5b"), "xyAaab");
  // Here 0c stays, 9d is dropped and 4e becomes De. After a comma a new prefix starts, so cd is
  // left alone and 8f becomes df.
  EXPECT_EQ(u_varfilconv::HerschrijfFunctieTekst("ab0c9d4e,cd8f"), "ab0cDe,cddf");

  // Section [12] becomes a file for that number. Its second rule has no LocFunc1 and is dropped,
  // so Aantal goes from 2 to 1 and no BlokIdIn1 is written.
  Schrijf("[12]\r\nAantal=2\r\nBlokIdIn0=3\r\nLocFunc0=A1\r\nBlokIdIn1=4\r\n", "lokf.dba");
  Laad();
  EXPECT_FALSE(platform::BestaatBestand(Map() + "lokf.dba"));
  platform::TIniFile f(Map() + "locdb/loko12.dba");
  EXPECT_EQ(f.ReadInteger("Func", "Aantal", 0), 1);
  EXPECT_EQ(f.ReadInteger("Func", "BlokIdIn0", 0), 3);
  EXPECT_EQ(f.ReadString("Func", "LocFunc0", ""), "A1");
  EXPECT_FALSE(f.ValueExists("Func", "BlokIdIn1"));
}

}  // namespace
