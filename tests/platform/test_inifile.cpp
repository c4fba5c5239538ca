/*
 * Runs TIniFile against real files in a temporary folder: Schrijf puts down exact bytes, the
 * object reads or changes them, and Lees shows what reached the disk. Expected texts are compared
 * byte for byte, so line endings, comments and key order count as much as values. The last test
 * makes a write fail through ForceerSchrijfFout and checks that file and object still agree.
 */
#include <gtest/gtest.h>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "veilig.h"

using namespace platform;

TEST(IniFile, ReadsWithoutRegardToCaseAndKeepsRawBytes) {
  testhulp::TijdelijkeMap map;
  std::string pad = map.Schrijf("zorv.ini",
      "; commentaar\r\n[Alg]\r\nShowHint = 1\r\ndbnaam=M\xE4rklin \x80\r\nhex=$1F\r\n"
      "q=\"  met spaties \"\r\nfout=12a\r\n\r\n[Forms]\r\nf_mdi=1,2\r\n");
  TIniFile ini(pad);
  EXPECT_TRUE(ini.ReadBool("alg", "showhint", false));
  EXPECT_EQ(ini.ReadString("ALG", "DBNAAM", ""), "M\xE4rklin \x80");
  // The $ prefix marks hexadecimal: 1 * 16 + 15 = 31.
  EXPECT_EQ(ini.ReadInteger("Alg", "hex", 0), 31);
  EXPECT_EQ(ini.ReadString("Alg", "q", ""), "  met spaties ");
  // A value that is only partly a number gives the default, not the 12 it starts with.
  EXPECT_EQ(ini.ReadInteger("Alg", "fout", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Alg", "ontbreekt", -3), -3);
  EXPECT_FALSE(ini.ReadBool("Forms", "ontbreekt", false));
  EXPECT_TRUE(ini.SectionExists("forms"));
  EXPECT_TRUE(ini.ValueExists("FORMS", "F_MDI"));
  EXPECT_EQ(ini.ReadSection("Alg"), (std::vector<std::string>{"ShowHint", "dbnaam", "hex", "q", "fout"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Alg", "Forms"}));
}

TEST(IniFile, WritesReachTheFileAtOnceAndKeepOrderAndComments) {
  testhulp::TijdelijkeMap map;
  std::string pad = map.Schrijf("zorv.dba", "; kop\r\n[Alg]\r\nDbNaam=Demo\r\nonbekend regel\r\n\r\n[Z]\r\na=1\r\n");
  TIniFile ini(pad);
  EXPECT_TRUE(ini.WriteString("alg", "dbnaam", "Mijn"));
  // A new key goes after the last filled line of its section, before the blank line that separates
  // it from [Z].
  EXPECT_TRUE(ini.WriteBool("ALG", "autostart", true));
  EXPECT_TRUE(ini.WriteInteger("Nieuw", "n", -5));
  EXPECT_EQ(map.Lees("zorv.dba"),
            "; kop\r\n[Alg]\r\nDbNaam=Mijn\r\nonbekend regel\r\nautostart=1\r\n\r\n[Z]\r\na=1\r\n"
            "[Nieuw]\r\nn=-5\r\n");
  // A second object sees the changes; the first sees changes of the second.
  TIniFile ander(pad);
  EXPECT_EQ(ander.ReadInteger("nieuw", "N", 0), -5);
  EXPECT_TRUE(ander.DeleteKey("Z", "a"));
  // ini was opened before this deletion, so it may not answer from an outdated copy.
  EXPECT_FALSE(ini.ValueExists("Z", "a"));
  EXPECT_TRUE(ander.EraseSection("alg"));
  EXPECT_FALSE(ini.SectionExists("Alg"));
  EXPECT_EQ(ini.ReadString("Nieuw", "n", ""), "-5");
}

TEST(IniFile, CreatesAMissingFileAndKeepsLineEndingsOfTheFile) {
  testhulp::TijdelijkeMap map;
  TIniFile nieuw(map.Pad() + "zorvg.dba");
  EXPECT_EQ(nieuw.ReadString("Stat", "x", "std"), "std");
  EXPECT_TRUE(nieuw.WriteString("Stat", "x", "1"));
  EXPECT_EQ(map.Lees("zorvg.dba"), "[Stat]\r\nx=1\r\n");

  std::string pad = map.Schrijf("unix.ini", "[A]\nb=1\n");
  // The file uses bare \n, so the added line must too; a new file gets \r\n.
  TIniFile unix(pad);
  EXPECT_TRUE(unix.WriteString("A", "c", "2"));
  EXPECT_EQ(map.Lees("unix.ini"), "[A]\nb=1\nc=2\n");
}

TEST(IniFile, AFailedWriteLeavesFileAndReadsAsTheyWere) {
  testhulp::TijdelijkeMap map;
  std::string pad = map.Schrijf("zorv.ini", "[Alg]\r\nx=1\r\n");
  TIniFile ini(pad);
  ForceerSchrijfFout(SchrijfStap::Schrijven);
  EXPECT_FALSE(ini.WriteString("Alg", "x", "2"));
  EXPECT_FALSE(ini.Fout().empty());
  // The object must not keep the 2 that never reached the disk.
  EXPECT_EQ(ini.ReadString("Alg", "x", ""), "1");
  EXPECT_EQ(map.Lees("zorv.ini"), "[Alg]\r\nx=1\r\n");
}
