/*
 * Tests the layer beneath the tab-separated database files: cutting a line into fields, converting
 * them, building a line, and TTagBestand, which reads and replaces whole files. VolgendVeld and
 * the Veld functions eat the line from the front, so the order of the calls decides which field is
 * read. TTagBestand writes to a separate new copy, which takes the place of the file only at
 * Bevestig; Sluit without it throws the copy away. The last two tests depend on the globals of
 * u_varia, which they set and clear themselves.
 */
#include <gtest/gtest.h>

#include "berichten.h"
#include "bestandsfouten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

using namespace u_varfilbaan;

namespace {

// Takes the line by value because VolgendVeld removes each field it returns. With n larger than
// the number of fields, the rest come back as absent.
std::vector<std::string> Velden(std::string regel, int n) {
  std::vector<std::string> uit;
  for (int i = 0; i < n; ++i) {
    u_varfilbaan::TVeld veld;
    u_varfilbaan::VolgendVeld(regel, veld);
    uit.push_back(veld ? *veld : "<afwezig>");
  }
  return uit;
}

}  // namespace

TEST(TagVelden, CuttingFieldsGivesAbsentForEmptyAndMissingFields) {
  // The third field is empty and the fifth and sixth lie past the end of the line; a caller cannot
  // tell these cases apart.
  EXPECT_EQ(Velden("LIJN\t5\t\t7\t", 6),
            (std::vector<std::string>{"LIJN", "5", "<afwezig>", "7", "<afwezig>", "<afwezig>"}));
  // Bytes above 127 and control bytes stay inside a field.
  EXPECT_EQ(Velden("BLVN\t\x01\xFF@4\x1B\xE9\t", 2), (std::vector<std::string>{"BLVN", "\x01\xFF@4\x1B\xE9"}));
  EXPECT_EQ(Velden("", 2), (std::vector<std::string>{"<afwezig>", "<afwezig>"}));
}

TEST(TagVelden, NumbersAndBooleansConvertOrRaiseTheConversionError) {
  struct Geval { const char* tekst; int32_t getal; };
  // A dollar sign starts a hexadecimal number. $FFFFFFFF has all 32 bits set and therefore reads
  // as -1.
  for (Geval g : {Geval{"0", 0}, {"-5", -5}, {"+7", 7}, {"2147483647", INT32_MAX},
                  {"-2147483648", INT32_MIN}, {"$FF", 255}, {"$FFFFFFFF", -1}}) {
    EXPECT_EQ(NaarGetal(g.tekst), g.getal) << g.tekst;
  }
  // 2147483648 is one above the largest value accepted, and the empty text is an error here, not a
  // zero.
  for (const char* fout : {"", "abc", "12a", "2147483648", "-", "1.5"})
    EXPECT_THROW(NaarGetal(fout), platform::EConvertError) << fout;
  EXPECT_TRUE(NaarBool("TRUE"));
  EXPECT_TRUE(NaarBool("true"));
  EXPECT_FALSE(NaarBool("False"));
  EXPECT_FALSE(NaarBool("0"));
  EXPECT_TRUE(NaarBool("-3"));
  EXPECT_THROW(NaarBool("ja"), platform::EConvertError);

  // Each call takes the next field from this one line: 300 - 256 = 44 in a byte, then the empty
  // field gives the default 9, then -1 in 16 bits becomes 65535, after which nothing is left.
  std::string regel = "300\t\t-1\t";
  EXPECT_EQ(VeldGetal<uint8_t>(regel, 9), 44);   // cut to its low byte
  EXPECT_EQ(VeldGetal<uint16_t>(regel, 9), 9);   // absent: the default
  EXPECT_EQ(VeldGetal<uint16_t>(regel, 9), 65535);
  EXPECT_EQ(VeldTekst(regel, "X"), "X");         // the line has run out
}

TEST(TagVelden, TheLineBuilderWritesEveryFieldFollowedByATab) {
  TTagRegel r("WISS");
  // Leeg writes only the tab, which the field cutter above reads back as absent.
  r.Getal(-12).Bool(true).Bool(false).Tekst("a\xE9").Leeg().Getal(65535);
  EXPECT_EQ(r.Regel(), "WISS\t-12\tTRUE\tFALSE\ta\xE9\t\t65535\t");
}

TEST(TagBestand, ReadsEveryLineWithItsBytesAndTheLastLineWithoutLineEnd) {
  testhulp::TijdelijkeMap map;
  // Three different line ends: CR LF, a bare LF, and a CR at the very end of the file. None of
  // them may remain in the text of a line.
  map.Schrijf("Baan.dba", "A\t\x01\x80\xFF\t\r\nB\t\x1B\x1C\t\nC\tlaatste\r");
  TTagBestand bestand("Baan.dba", "baan.new", "baan.sav");
  bestand.Open(2, "", map.Pad());
  std::string regel;
  std::vector<std::string> regels;
  while (bestand.LeesRegel(regel)) regels.push_back(regel);
  EXPECT_EQ(regels, (std::vector<std::string>{"A\t\x01\x80\xFF\t", "B\t\x1B\x1C\t", "C\tlaatste"}));
  EXPECT_EQ(bestand.RegelNummer(), 3);
  bestand.Sluit();
  EXPECT_THROW(bestand.LeesRegel(regel), platform::EInOutError);
}

TEST(TagBestand, FindsTheFileWithoutRegardToLetterCaseAndIgnoresASecondOpen) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("baan.DBA", "X\t1\t\r\nY\t2\t\r\n");
  TTagBestand bestand("Baan.dba", "baan.new", "baan.sav");
  bestand.Open(2, "", map.Pad());
  std::string regel;
  ASSERT_TRUE(bestand.LeesRegel(regel));
  bestand.Open(2, "", map.Pad());  // already open: the position stays
  ASSERT_TRUE(bestand.LeesRegel(regel));
  EXPECT_EQ(regel, "Y\t2\t");
}

TEST(TagBestand, AMissingFileIsCreatedEmptyWithModus0AndRaisesOtherwise) {
  testhulp::TijdelijkeMap map;
  TTagBestand bestand("Blok.dba", "blok.new", "blok.sav");
  EXPECT_THROW(bestand.Open(2, "", map.Pad()), platform::EInOutError);
  EXPECT_FALSE(bestand.IsOpen());
  bestand.Open(0, "", map.Pad());
  EXPECT_TRUE(platform::BestaatBestand(map.Pad() + "Blok.dba"));
  std::string rest;
  // The predicate accepts every tag, so false proves that the created file holds no line at all.
  EXPECT_FALSE(bestand.ZoekTag([](const std::string&) { return true; }, rest));
}

TEST(TagBestand, ALeftOverCopyOfAnInterruptedSwapIsRecovered) {
  struct Geval { bool nieuw, opzij; const char* verwacht; };
  // If both copies are left, the new one wins over the one set aside.
  for (Geval g : {Geval{true, false, "nieuw"}, {false, true, "opzij"}, {true, true, "nieuw"}}) {
    testhulp::TijdelijkeMap map;
    if (g.nieuw) map.Schrijf("baan.new", "nieuw");
    if (g.opzij) map.Schrijf("Baan.SAV", "opzij");
    platform::BerichtVanger vanger;
    TTagBestand bestand("Baan.dba", "baan.new", "baan.sav");
    bestand.Open(0, "", map.Pad());
    std::string regel;
    ASSERT_TRUE(bestand.LeesRegel(regel));
    EXPECT_EQ(regel, g.verwacht);
    EXPECT_EQ(map.Lees("Baan.dba"), g.verwacht);
    EXPECT_FALSE(platform::BestaatBestand(map.Pad() + (g.nieuw ? "baan.new" : "Baan.SAV")));
    EXPECT_EQ(vanger.logregels.size(), 1u);
  }
  // A present file is never replaced by a left-over copy.
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.dba", "eigen");
  // Opening must not take this copy, which may be incomplete, as long as Baan.dba itself is there.
  map.Schrijf("baan.new", "half");
  TTagBestand bestand("Baan.dba", "baan.new", "baan.sav");
  bestand.Open(2, "", map.Pad());
  std::string regel;
  ASSERT_TRUE(bestand.LeesRegel(regel));
  EXPECT_EQ(regel, "eigen");
}

TEST(TagBestand, WritingReplacesTheFileOnlyWhenConfirmed) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("blok.dba", "oud\r\n");
  TTagBestand bestand("Blok.dba", "blok.new", "blok.sav");
  bestand.Open(1, "", map.Pad());
  bestand.SchrijfRegel("BLKT\tT\tA\xE9\x01\t");
  bestand.Sluit();  // an error path: the new copy goes, the old file stays
  EXPECT_EQ(map.Lees("blok.dba"), "oud\r\n");
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "blok.new"));

  bestand.Open(1, "", map.Pad());
  bestand.SchrijfRegel("BLKT\tT\tA\xE9\x01\t");
  bestand.Bevestig();
  EXPECT_FALSE(bestand.IsOpen());
  EXPECT_EQ(map.Lees("blok.dba"), "BLKT\tT\tA\xE9\x01\t\r\n");
  // The file keeps the spelling it had on disk. Where letter case counts, writing to Blok.dba
  // would have left two files side by side.
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "Blok.dba"));  // no second file
}

TEST(TagBestand, AFailureAtEveryStepOfTheSwapLeavesThePreviousFile) {
  using platform::SchrijfStap;
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen,
                           SchrijfStap::Hernoemen}) {
    testhulp::TijdelijkeMap map;
    map.Schrijf("Baan.dba", "BAAN\tT\t0\tPagina 1\t\r\n");
    TTagBestand bestand("Baan.dba", "baan.new", "baan.sav");
    platform::ForceerSchrijfFout(stap);
    // The forced step decides which of the three calls raises, so all of them stand inside the
    // check.
    EXPECT_THROW(
        {
          bestand.Open(1, "", map.Pad());
          bestand.SchrijfRegel("BAAN\tT\t0\tNieuw\t");
          bestand.Bevestig();
        },
        platform::EInOutError)
        << static_cast<int>(stap);
    EXPECT_FALSE(bestand.IsOpen());
    EXPECT_EQ(map.Lees("Baan.dba"), "BAAN\tT\t0\tPagina 1\t\r\n");
    EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "baan.new"));
  }
}

TEST(TagBestand, ConvBookkeepingNeedsAnOpenSettingsFile) {
  // Earlier tests may have left a settings file in this global, so it is cleared before the case
  // without one.
  u_varia::IniFile.reset();
  EXPECT_EQ(GeefConv("wstr"), 0);
  ZetConv("wstr", 3);  // no settings file: nothing happens
  testhulp::TijdelijkeMap map;
  u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "zorv.ini");
  ZetConv("wstr", 3);
  EXPECT_EQ(GeefConv("wstr"), 3);
  EXPECT_EQ(GeefConv("anders"), 0);
  u_varia::IniFile.reset();
}

TEST(TagBestand, AnEmptyFolderIsTheFolderOfTheOpenDatabase) {
  testhulp::TijdelijkeMap basis;
  basis.Schrijf("Mijn baan/blok.dba", "BLKT\tT\tP\t\r\n");
  u_varia::BasisDir = basis.Pad().substr(0, basis.Pad().size() - 1);
  u_varia::DatabaseNaam = "Mijn baan";
  u_varia::DemoDatabase = false;
  u_varfilbaan::OpenBlok(2);
  ASSERT_TRUE(u_varfilbaan::LeesBlkt());
  EXPECT_EQ(u_varfilbaan::RecBlkt->Naam, "P");
  u_varfilbaan::SluitBlok();
  // These globals outlive the test; left filled, they would point later tests at a folder that is
  // gone.
  u_varia::BasisDir.clear();
  u_varia::DatabaseNaam.clear();
}
