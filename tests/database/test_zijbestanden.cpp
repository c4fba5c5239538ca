/*
 * Checks how the smaller database files beside the main one are read, repaired, rewritten and
 * converted. A test puts a file in the temporary database folder, reads it through u_varfil into a
 * global list or a list of its own, and compares fields; many then write the records back and
 * compare the file byte for byte. Rewriting takes a section out and appends the new one at the
 * end, so the place of a section in the file matters to those comparisons. Write faults are forced
 * one at a time, and the previous file must then still be there unchanged.
 */
#include <gtest/gtest.h>

#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"
#include "veldlezer.h"

using namespace u_varfil;

namespace {

// A fixture that can't be read gives an empty text and no failure. A test that compares bytes
// should first assert that the text is not empty, or two empty texts would count as equal.
std::string Fixture(const std::string& naam) {
  return platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/" + naam).value_or("");
}

// A database folder "db" in a fresh temporary folder.
class ZijBestanden : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pad() ends in a separator, as its other uses here show; BasisDir is set without it.
    u_varia::BasisDir = map.Pad().substr(0, map.Pad().size() - 1);
    u_varia::DatabaseNaam = "db";
    u_varia::DemoDatabase = false;
  }
  // The lists, the open LoSt file, the system number and the decoder hook are globals that would
  // carry over into the next test. This runs before the fixture's members are destroyed, so the
  // temporary folder still exists while LoSt is closed.
  void TearDown() override {
    SluitLoSt();
    LeegDvre();
    LeegLokf();
    LeegKkma();
    u_varia::IngesteldDigitaalSysteem = 0;
    GeefFunctieDecoderCodes = nullptr;
  }
  // The folder db is not made in SetUp; it comes into being with the first file written through
  // here.
  std::string Zet(const std::string& naam, const std::string& inhoud) { return map.Schrijf("db/" + naam, inhoud); }
  std::string Lees(const std::string& naam) { return map.Lees("db/" + naam); }
  bool Bestaat(const std::string& naam) { return platform::BestaatBestand(map.Pad() + "db/" + naam); }
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
};

// The points at which a safe write can fail, in the order it passes them. Tests loop over all
// four, since the old file must survive a failure at the last step just as at the first. A forced
// fault is spent once it has struck and must be set again for the next call.
const platform::SchrijfStap kStappen[] = {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven,
                                          platform::SchrijfStap::Flushen, platform::SchrijfStap::Hernoemen};

}  // namespace

TEST_F(ZijBestanden, DvreReadsEveryFieldAndWritesItBackByteForByte) {
  const std::string fixture = Fixture("dvre.dba");
  ASSERT_FALSE(fixture.empty());
  Zet("DVRE.dba", fixture);  // found without regard to letter case
  TDvreLijst stappen;
  LeesDvre(12, &stappen);
  ASSERT_EQ(stappen.size(), 2u);
  const TFileDvre& a = stappen[0];
  EXPECT_EQ(a.BlokID, 101);
  EXPECT_EQ(a.Rijgedrag, 4);
  EXPECT_EQ(a.StopTijdMax, 30);
  EXPECT_TRUE(a.InrijBezet);
  EXPECT_EQ(a.VerderAls, "*1,B12,B13");
  EXPECT_EQ(a.AlternatieveBlokken, "102,103");
  EXPECT_EQ(a.Schakelacties, "W,5,1,,,S,3,0,,");  // the 131 marker is the file's
  EXPECT_EQ(a.KadeeTijd, 1500);
  EXPECT_EQ(a.StopDecoder, -3);
  EXPECT_EQ(a.DoorrijdenMm, 250);
  // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
  // \x41B12 would be read as one character.
  EXPECT_EQ(a.AlternatieveBezetmelders, "\x40\x41" "B12|\xFF");
  EXPECT_EQ(a.NietInrijdenStand, 1);
  EXPECT_TRUE(a.LeerRemmenVanafNul);
  EXPECT_EQ(a.Inrijden, 1);
  EXPECT_EQ(a.RunWoord1, 9999);
  EXPECT_EQ(stappen[1].MaxSnelheid, 999);
  EXPECT_EQ(stappen[1].StartGeijkt, -1);

  // The section of route 12 is the last: rewriting it gives the same bytes,
  // and the section without a route number is kept and reported.
  SchrijfDvre(12, stappen);
  EXPECT_EQ(Lees("DVRE.dba"), fixture);
  EXPECT_TRUE(vanger.Bevat("<@zonder"));

  // Route 7 moves to the end; nothing else changes.
  TDvreLijst zeven;
  LeesDvre(7, &zeven);
  ASSERT_EQ(zeven.size(), 1u);
  EXPECT_EQ(zeven[0].Inrijden, 2);
  SchrijfDvre(7, zeven);
  // Route 7 is the first section and the one without a number comes next, so kop7 is the whole of
  // route 7. The expected file is the rest followed by kop7.
  const std::string kop7 = fixture.substr(0, fixture.find("<@zonder"));
  EXPECT_EQ(Lees("DVRE.dba"), fixture.substr(kop7.size()) + kop7);
}

TEST_F(ZijBestanden, DvreRepairsOlderFormsWhileReading) {
  Zet("dvre.dba", Fixture("dvre_oud.dba"));
  LeesDvre(3);  // into the global list
  ASSERT_EQ(LijstDvre.size(), 4u);  // the second section of the same route is not read
  const TFileDvre& o1 = LijstDvre[0];
  EXPECT_EQ(o1.Rijgedrag, 4);
  // The reader puts *1, in front of an older text. The read after rewriting, further down, shows
  // that a text that already has it is not given a second one.
  EXPECT_EQ(o1.VerderAls, "*1,B4,B5");
  EXPECT_TRUE(o1.InrijBezet);
  EXPECT_EQ(o1.Inrijden, 1);
  // Two groups of four fields, W,5,0, and S,3,0, with the last field of each empty. The present
  // form in the first test has five fields to a group, as in W,5,1,, and S,3,0,, there.
  EXPECT_EQ(LijstDvre[1].Schakelacties, "W,5,0,,S,3,0,");  // flat groups of four
  EXPECT_EQ(LijstDvre[2].Schakelacties, "W,5,1,,S,3,0,");
  EXPECT_EQ(LijstDvre[2].StopGeijkt, 0);  // own mass simulation
  const TFileDvre& kort = LijstDvre[3];
  EXPECT_EQ(kort.BlokID, 7);
  EXPECT_EQ(kort.Inrijden, 0);
  EXPECT_EQ(kort.StopGeijkt, -1);
  EXPECT_EQ(kort.StopDecoder, -1);
  EXPECT_EQ(kort.KadeeStap, 1);
  EXPECT_EQ(kort.NietInrijdenStand, -1);

  // Writing removes both sections of the route and appends one.
  SchrijfDvre(3, LijstDvre);
  std::string nieuw = Lees("dvre.dba");
  // Position 0 shows that nothing of the old sections is left in front of the new one; the search
  // from 1 shows that there is no second.
  EXPECT_EQ(nieuw.find("<@3"), 0u);
  EXPECT_EQ(nieuw.find("<@3", 1), std::string::npos);
  EXPECT_EQ(nieuw.find("\n999\t"), std::string::npos);
  TDvreLijst terug;
  LeesDvre(3, &terug);
  ASSERT_EQ(terug.size(), 4u);
  EXPECT_EQ(terug[1].Schakelacties, "W,5,0,,S,3,0,");
  EXPECT_EQ(terug[0].VerderAls, "*1,B4,B5");
}

TEST_F(ZijBestanden, DvreEmptyRoutesAndErrors) {
  TDvreLijst leeg;
  SchrijfDvre(4, leeg);  // no file, no steps: nothing is made
  EXPECT_FALSE(Bestaat("dvre.dba"));
  LeesDvre(4, &leeg);
  EXPECT_TRUE(leeg.empty());

  Zet("dvre.dba", "<@4\r\n1\t\r\n<@5\r\n2\t\r\n");
  SchrijfDvre(4, leeg);  // removes the section, writes nothing for it
  EXPECT_EQ(Lees("dvre.dba"), "<@5\r\n2\t\r\n");
  VerwijderDvre(5);
  EXPECT_EQ(Lees("dvre.dba"), "");

  // Text where a number belongs makes the whole read throw. The function rules below differ: there
  // only the bad line is dropped.
  Zet("dvre.dba", "<@5\r\n2\tx\t\r\n");
  EXPECT_THROW(LeesDvre(5, &leeg), veldlezer::ConversieFout);
}

TEST_F(ZijBestanden, DvreAFailedRewriteKeepsThePreviousFile) {
  const std::string fixture = Fixture("dvre.dba");
  TDvreLijst stap(1);
  stap[0].BlokID = 55;
  // The list is called stap and the write step stap_. The fault is set again before the delete,
  // because the write before it has used it up, and deleting is a rewrite that can fail in the
  // same ways.
  for (auto stap_ : kStappen) {
    Zet("dvre.dba", fixture);
    platform::ForceerSchrijfFout(stap_);
    EXPECT_THROW(SchrijfDvre(12, stap), std::runtime_error);
    EXPECT_EQ(Lees("dvre.dba"), fixture);
    EXPECT_FALSE(Bestaat("dvre.new"));
    platform::ForceerSchrijfFout(stap_);
    EXPECT_THROW(VerwijderDvre(7), std::runtime_error);
    EXPECT_EQ(Lees("dvre.dba"), fixture);
  }
}

TEST_F(ZijBestanden, DvreConvertsTheIniForm) {
  // In the INI form the step's index is stuck to the key, so BlokID1 belongs to the second step of
  // route 12. Route 13 has Aantal=0 and gets no section in the new file.
  Zet("dvre.dba",
      "[12]\r\nAantal=2\r\nBlokID0=4\r\nRijgedrag0=2\r\nVerderAls0=B9\r\nInrijBezet0=1\r\n"
      "StopTijdMin0=5\r\nBlokID1=6\r\n[13]\r\nAantal=0\r\n");
  ConverteerDvreBestand();
  EXPECT_TRUE(Lees("dvre.bck1").find("[12]") == 0);
  EXPECT_FALSE(Bestaat("dvre1.dba"));
  TDvreLijst stappen;
  LeesDvre(12, &stappen);
  ASSERT_EQ(stappen.size(), 2u);
  EXPECT_EQ(stappen[0].BlokID, 4);
  // The stored 2 comes out as 4, so this value is recoded on its way from the INI form to the
  // list.
  EXPECT_EQ(stappen[0].Rijgedrag, 4);
  EXPECT_EQ(stappen[0].VerderAls, "*1,B9");  // the reader's own repair
  EXPECT_EQ(stappen[0].Inrijden, 1);
  EXPECT_EQ(stappen[0].StopTijdMin, 5);
  EXPECT_EQ(stappen[1].MaxSnelheid, 999);
  EXPECT_EQ(Lees("dvre.dba").find("<@13"), std::string::npos);

  // A failure at any write of the conversion leaves the INI form in place.
  const std::string ini = "[12]\r\nAantal=1\r\nBlokID0=4\r\n[14]\r\nAantal=1\r\nBlokID0=5\r\n";
  for (auto stap : kStappen) {
    // The number picks the first, second or third time that step is reached. As a throw is
    // expected for each, the conversion must do at least three safe writes; with fewer, this loop
    // has to be shortened.
    for (int n = 1; n <= 3; ++n) {
      Zet("dvre.dba", ini);
      platform::ForceerSchrijfFout(stap, n);
      EXPECT_THROW(ConverteerDvreBestand(), std::runtime_error);
      EXPECT_EQ(Lees("dvre.dba"), ini);
    }
  }
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  ConverteerDvreBestand();
  LeesDvre(14, &stappen);
  ASSERT_EQ(stappen.size(), 1u);
  EXPECT_EQ(stappen[0].BlokID, 5);

  // A file in line form has no INI sections and stays as it is.
  std::string lijnvorm = Lees("dvre.dba");
  ConverteerDvreBestand();
  EXPECT_EQ(Lees("dvre.dba"), lijnvorm);
}

TEST_F(ZijBestanden, LokfRulesReadCountAndWriteBack) {
  // The folder and file name are in capitals here and in lower case in later tests. Writing must
  // go back to the file that was found, which the byte comparison under the same name checks.
  map.Schrijf("db/LocDB/LF12.dba", Fixture("lf12.dba"));
  LeesLokf(12);
  ASSERT_EQ(LijstLokf.size(), 2u);
  EXPECT_EQ(LijstLokf[0].BlokIdIn, 5);
  EXPECT_EQ(LijstLokf[0].Aantal, 5);
  EXPECT_EQ(LijstLokf[0].RunGetal1, -1);
  EXPECT_EQ(LijstLokf[1].LocFunc, "\x80" "A\x84" "B");
  SchrijfLokf(12, LijstLokf);
  EXPECT_EQ(map.Lees("db/LocDB/LF12.dba"), Fixture("lf12.dba"));

  // Unknown function-decoder kinds become the default kind.
  GeefFunctieDecoderCodes = [](std::string& codes) {
    codes = "4,5";
    return true;
  };
  u_varia::DefFuncType = 5;
  TLokfLijst eigen;
  LeesLokf(12, &eigen);
  EXPECT_EQ(eigen[0].Schakel, "W12:1:0:4,W13:0:1:5");
  // TearDown does not reset this global, so the test does it itself.
  u_varia::DefFuncType = 0;
}

TEST_F(ZijBestanden, LokfCountsShortLinesAndBadLines) {
  TFileLokf r;
  // The count is the length after the two-character prefix divided by two, with a half going to
  // the even number: F1abc has 3 left, 1.5 gives 2, and F1abcde has 5 left, 2.5 also gives 2. A
  // prefix alone, as in F2, counts for nothing.
  for (auto [tekst, verwacht] : std::vector<std::pair<std::string, int>>{
           {"F1abcd", 2}, {"F1abc", 2}, {"F1abcde", 2}, {"F1ab,F2", 1}, {"", 0}}) {
    r.LocFunc = tekst;
    EXPECT_EQ(TelLokfItems(r), verwacht) << tekst;
  }
  r.LocFunc = "";
  r.Geluid = "a,b";
  r.Schakel = "c";
  // Sounds and switch items are counted by the commas between them: two sounds and one switch item
  // make 3.
  EXPECT_EQ(TelLokfItems(r), 3);

  // The first line stops after its block number and is still a valid rule with no items; x is no
  // number and costs only its own line. Aantal is worked out while reading: F12345 has two pairs
  // after F1.
  map.Schrijf("db/locdb/lf3.dba", "9\t\r\nx\t\tF1\t\t\t\t\r\n4\t0\tF12345\t\t\t\t\r\n");
  LeesLokf(3);
  ASSERT_EQ(LijstLokf.size(), 2u);  // the bad line is dropped, the rest is read
  EXPECT_EQ(LijstLokf[0].BlokIdIn, 9);
  EXPECT_EQ(LijstLokf[0].Aantal, 0);
  EXPECT_EQ(LijstLokf[1].Aantal, 2);
}

TEST_F(ZijBestanden, LokfWritingSafelyAndDeletingEmptyFiles) {
  map.Schrijf("db/locdb/lf12.dba", Fixture("lf12.dba"));
  TLokfLijst nieuw(1);
  nieuw[0].LocFunc = "F3on";
  for (auto stap : kStappen) {
    platform::ForceerSchrijfFout(stap);
    EXPECT_THROW(SchrijfLokf(12, nieuw), std::runtime_error);
    EXPECT_EQ(map.Lees("db/locdb/lf12.dba"), Fixture("lf12.dba"));
  }
  TLokfLijst leeg(2);  // rules without texts are not written
  // With nothing left to write the file is removed, so a missing file and a file without rules
  // mean the same.
  SchrijfLokf(12, leeg);
  EXPECT_FALSE(Bestaat("locdb/lf12.dba"));
  // No "locdb" folder: the write fails.
  u_varia::DatabaseNaam = "anders";
  QDir().mkpath(QString::fromStdString(map.Pad() + "anders"));
  // The database folder exists but locdb in it does not. Writing does not make that folder; the
  // caller gets an exception.
  EXPECT_THROW(SchrijfLokf(1, nieuw), std::runtime_error);
}

TEST_F(ZijBestanden, KkmaMacrosByNameWithoutRegardToCase) {
  const std::string fixture = Fixture("kkma.dba");
  Zet("kkma.dba", fixture);
  // The old entry shows that the list of names is replaced, not added to.
  std::vector<std::string> namen{"oud"};
  GeefKkmaNamen(namen);
  EXPECT_EQ(namen, (std::vector<std::string>{"hijs op", "draai \xe9\xe9n"}));
  LeesKkma("HIJS OP");
  ASSERT_EQ(LijstKkma.size(), 2u);
  EXPECT_EQ(LijstKkma[1].Tijdsduur, 500);
  EXPECT_EQ(LijstKkma[1].Toets, 46);
  EXPECT_EQ(LijstKkma[1].Stapgrootte, 3);

  TKkmaLijst draai;
  // Letter case is ignored for the single-byte accented letters too: \xc9 is the capital of \xe9.
  // A comparison that folds only A to Z would not find this macro.
  LeesKkma("Draai \xc9\xc9N", &draai);
  ASSERT_EQ(draai.size(), 1u);
  SchrijfKkma("Draai \xc9\xc9N", draai);  // written in lower case, same bytes
  EXPECT_EQ(Lees("kkma.dba"), fixture);

  for (auto stap : kStappen) {
    platform::ForceerSchrijfFout(stap);
    EXPECT_THROW(SchrijfKkma("hijs op", draai), std::runtime_error);
    EXPECT_EQ(Lees("kkma.dba"), fixture);
  }
  VerwijderKkma("HIJS op");
  EXPECT_EQ(Lees("kkma.dba"), "<@draai \xe9\xe9n\r\n1000\t39\t1\t\r\n");

  // Empty fields take their defaults, 2000 for the duration and 1 for the step size, but a field
  // with text that is no number throws.
  Zet("kkma.dba", "<@a\r\n\t\t\t\r\n<@b\r\nx\t\r\n");
  TKkmaLijst a;
  LeesKkma("a", &a);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].Tijdsduur, 2000);
  EXPECT_EQ(a[0].Stapgrootte, 1);
  EXPECT_THROW(LeesKkma("b", &a), veldlezer::ConversieFout);
}

TEST_F(ZijBestanden, CraneTypesPerCommandStation) {
  std::vector<std::string> types{"x"};
  GeefKraanTypes(&types);
  ASSERT_EQ(types.size(), 6u);
  EXPECT_EQ(types[2], "Roco (DCC)");
  EXPECT_EQ(types[5], "Roco 40115");
  // A null list has to be accepted; the questions that follow are answered without one.
  GeefKraanTypes(nullptr);
  EXPECT_TRUE(KraanTypeMogelijk(3));
  u_varia::IngesteldDigitaalSysteem = 16;
  EXPECT_TRUE(KraanTypeMogelijk(2));
  // Type 3 was possible under system 0 just before and is not under 16, so the answer depends on
  // the system set at that moment.
  EXPECT_FALSE(KraanTypeMogelijk(3));
  EXPECT_FALSE(KraanTypeMogelijk(0));
  EXPECT_TRUE(KraanTypeMogelijk(5));
}

TEST_F(ZijBestanden, LoStStatesOldAndNewForm) {
  // Key 3 holds the old form, a 0 or 1 per state; key 4 holds the new form, marked by the leading
  // a, which is not part of the states.
  Zet("LoSt.dba", "[7]\r\n3=0110\r\n4=a@A\x42\r\n");
  std::string standen;
  LeesLoSt(9, 1, standen);
  // A route or key that isn't there gives 28 times @, the sign for state 0. Shorter texts are
  // filled up to the same 28: 0110 becomes @AA@ and 24 more.
  EXPECT_EQ(standen, std::string(28, '@'));
  LeesLoSt(7, 3, standen);
  EXPECT_EQ(standen, "@AA@" + std::string(24, '@'));
  LeesLoSt(7, 4, standen);
  EXPECT_EQ(standen, "@AB" + std::string(25, '@'));
  SchrijfLoSt(8, 2, "ABC");
  LeesLoSt(8, 2, standen);
  EXPECT_EQ(standen.substr(0, 4), "ABC@");
  VerwijderLoSt(7);
  LeesLoSt(7, 3, standen);
  EXPECT_EQ(standen, std::string(28, '@'));
  // Read from disk without closing LoSt first, so the removal must already have been written.
  EXPECT_EQ(Lees("LoSt.dba").find("[7]"), std::string::npos);
}
