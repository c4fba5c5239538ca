/*
 * Checks that a file is replaced whole or not at all, and that names are found whatever their
 * case. SchrijfBestandVeilig writes to a temporary name beside the target and then renames it;
 * ForceerSchrijfFout arms a failure at a chosen step, which the next writes run into. The Mappen
 * tests look up real files through ZoekInMap and ZoekPad.
 */
#include <gtest/gtest.h>

#include "mappen.h"
#include "tijdelijkemap.h"
#include "veilig.h"

using namespace platform;

TEST(VeiligSchrijven, ReplacesTheFileAndLeavesNoTemporaryFile) {
  testhulp::TijdelijkeMap map;
  std::string pad = map.Schrijf("Baan.dba", "oud\r\n");
  EXPECT_TRUE(SchrijfBestandVeilig(pad, "nieuw\r\n\xFF"));
  EXPECT_EQ(map.Lees("Baan.dba"), "nieuw\r\n\xFF");
  EXPECT_FALSE(BestaatBestand(map.Pad() + "Baan.new"));
}

TEST(VeiligSchrijven, AFailureAtAnyStepLeavesTheOldFileWhole) {
  // Each step gets its own folder, so leftovers of one failure cannot hide or cause another.
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen,
                           SchrijfStap::Hernoemen}) {
    testhulp::TijdelijkeMap map;
    std::string pad = map.Schrijf("zord.dba", "LOKO1\tA\t\r\n");
    ForceerSchrijfFout(stap);
    std::string fout;
    EXPECT_FALSE(SchrijfBestandVeilig(pad, "kapot", &fout)) << static_cast<int>(stap);
    EXPECT_FALSE(fout.empty());
    EXPECT_EQ(map.Lees("zord.dba"), "LOKO1\tA\t\r\n");
    EXPECT_FALSE(BestaatBestand(map.Pad() + "zord.new"));
    // The injection fires once only.
    EXPECT_TRUE(SchrijfBestandVeilig(pad, "goed"));
    EXPECT_EQ(map.Lees("zord.dba"), "goed");
  }
}

TEST(VeiligSchrijven, InjectionCanWaitForALaterWrite) {
  testhulp::TijdelijkeMap map;
  std::string pad = map.Schrijf("a.dba", "0");
  // The 2 counts writes: the first passes and leaves "1", the second fails at the rename, so "1"
  // stays.
  ForceerSchrijfFout(SchrijfStap::Hernoemen, 2);
  EXPECT_TRUE(SchrijfBestandVeilig(pad, "1"));
  EXPECT_FALSE(SchrijfBestandVeilig(pad, "2"));
  EXPECT_EQ(map.Lees("a.dba"), "1");
}

TEST(VeiligSchrijven, TemporaryNames) {
  EXPECT_EQ(TijdelijkeNaam("/d/Baan.dba"), "/d/Baan.new");
  // Only a dot in the file name starts an extension; the one in the folder d.x is left alone.
  EXPECT_EQ(TijdelijkeNaam("/d.x/save"), "/d.x/save.new");
}

TEST(VeiligSchrijven, MissingFolderFailsWithAReason) {
  std::string fout;
  EXPECT_FALSE(SchrijfBestandVeilig("/nonexistent-folder/x.dba", "a", &fout));
  // The reason names the temporary file, since that is the one that could not be opened.
  EXPECT_NE(fout.find("x.new"), std::string::npos);
}

TEST(Mappen, FindsFilesWithoutRegardToCase) {
  testhulp::TijdelijkeMap map;
  map.Schrijf("Baan.DBA", "x");
  map.Schrijf("LocDB/LF12.dba", "y");
  EXPECT_EQ(ZoekInMap(map.Pad(), "baan.dba"), map.Pad() + "Baan.DBA");
  EXPECT_EQ(ZoekPad(map.Pad(), "locdb/lf12.DBA"), map.Pad() + "LocDB/LF12.dba");
  // Missing: the name as the program spells it.
  EXPECT_EQ(ZoekInMap(map.Pad(), "Blok.dba"), map.Pad() + "Blok.dba");
  // The folder is passed without its closing slash here; the result has it all the same.
  EXPECT_EQ(ZoekInMap(map.Pad().substr(0, map.Pad().size() - 1), "Snel.dba"), map.Pad() + "Snel.dba");
  EXPECT_TRUE(BestaatMap(map.Pad() + "LocDB"));
  EXPECT_FALSE(BestaatMap(map.Pad() + "Baan.DBA"));
}

TEST(Mappen, ExactNameWinsOverOtherSpellings) {
  testhulp::TijdelijkeMap map;
  // Needs a file system that tells case apart, otherwise both names are one file.
  map.Schrijf("save.txt", "a");
  map.Schrijf("SAVE.TXT", "b");
  EXPECT_EQ(ZoekInMap(map.Pad(), "SAVE.TXT"), map.Pad() + "SAVE.TXT");
}
