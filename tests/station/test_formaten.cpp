// Decoder formats per system, speed steps and function counts of a code.
#include <QComboBox>
#include <QLineEdit>

#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
// Puts the format list in one line, each entry as code/steps/functions, so one comparison covers
// the order, the codes and both numbers.
std::string Codes(const TToviCom& com) {
  std::string s;
  for (const auto& f : com.StappenLijst())
    s += (s.empty() ? "" : ",") + f->Code + "/" + std::to_string(f->Stappen) + "/" + std::to_string(f->Functies);
  return s;
}
}  // namespace

using Formaten = StationProef;

// An empty list is a normal outcome for some systems and gives no message. Only a number the
// routine does not know, here 18, is reported, and that one also ends with an empty list.
TEST_F(Formaten, ListPerSystem) {
  struct Geval {
    uint8_t systeem;
    std::string codes;
  };
  const Geval gevallen[] = {
      {1, ""}, {2, ""}, {4, ""}, {9, ""}, {10, ""},
      {3, "14/14/12,27/27/12,28/28/12"},
      {5, "14/14/8,15/15/8,27/27/8,28/28/8,31/31/1"},
      {6, "14/14/8,27/27/8,28/28/8"},
      {15, "14/14/16,27/27/16,28/28/16"},
      {7, "DA/31/0"},
      {8, "EPB/14/4,EPO/14/4,EPN/14/4"},
      {11, "MM14/14/4,MM27/27/4,MM28/28/8,MMFKT/14/4,MFX/28/16,DCC14/14/8,DCC28/28/20,DCC128/28/20,LGB14/14/8,"
           "SX32/31/1"},
      {12, "MM14/14/4,MM27/27/4,MM28/28/8,MMFKT/14/4,DCC14/14/8,DCC28/28/20,DCC128/28/20,MFX/28/16"},
      {17, "DCC14/14/8,DCC28/28/20,DCC128/28/20"},
      {13, "M1/14/0,M2/14/4,M3/28/4,M4/14/4,M5/27/4,MF/0/4,N1/14/0,N2/14/4,N3/28/4,N4/28/4,N5/28/4,N6/28/4"},
      {14, "LN14/14/4,LN15/15/4,LN27/27/8,LN28/28/28,LN31/31/1"},
      {16, "14/14/16,28/28/16"},
  };
  for (const Geval& g : gevallen) {
    com->SetDigitaalSysteem(g.systeem);
    EXPECT_EQ(Codes(*com), g.codes) << int(g.systeem);
  }
  // Checked before system 18 is set, because that call adds a message of its own.
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  com->SetDigitaalSysteem(18);
  EXPECT_EQ(Codes(*com), "");
  EXPECT_TRUE(vanger.Bevat("ToviCOM.ZetStappenDecoders aanvullen!"));
}

TEST_F(Formaten, SettingsThatChangeTheListRebuildItOnlyWhenMarked) {
  com->SetDigitaalSysteem(14);
  EXPECT_EQ(com->StappenLijst().size(), 5u);
  // The same system again does not rebuild ...
  com->LNAlleenDcc28 = true;
  // Writing the field directly bypasses the setter, so the list is not marked and the five formats
  // stay although the setting now asks for one.
  com->SetDigitaalSysteem(14);
  EXPECT_EQ(com->StappenLijst().size(), 5u);
  // ... unless a setting that changes the formats marked the list.
  com->LNAlleenDcc28 = false;
  com->ZetLNAlleenDcc28(true);
  // The setter only marks the list; the next SetDigitaalSysteem rebuilds it and clears the mark,
  // even when the system number stays the same.
  EXPECT_TRUE(com->FormatenVuil);
  com->SetDigitaalSysteem(14);
  EXPECT_FALSE(com->FormatenVuil);
  EXPECT_EQ(Codes(*com), "LN28/28/28");

  com->SetDigitaalSysteem(7);
  com->ZetDinVersie(30);
  com->SetDigitaalSysteem(7);
  EXPECT_EQ(Codes(*com), "DA/31/0,DD/28/12");
  // This setting replaces both earlier formats, so DA disappears and DD drops from 28 steps to 15.
  com->ZetDinWdq(true);
  com->SetDigitaalSysteem(7);
  EXPECT_EQ(Codes(*com), "DD/15/7");

  // A new Lenz version setting re-applies system 3 with the list rebuilt.
  com->SetDigitaalSysteem(3);
  com->ZetLenzVersie(36);
  EXPECT_EQ(Codes(*com), "14/14/12,27/27/12,28/28/28");
  com->LenzMmLocFunc = true;
  // The function setting was written directly just before and becomes visible here because a new
  // version rebuilds the list at once, without a further SetDigitaalSysteem.
  com->ZetLenzVersie(30);
  EXPECT_EQ(Codes(*com), "14/14/12,27/27/12,28/28/20");
  com->ZetLenzVersie(0);  // 0 changes nothing
  EXPECT_EQ(com->LenzVersieInstelling, 30);
}

// A code is looked up without regard to case (ln31 finds LN31). An empty or unknown code falls
// back to the default of the system, so no caller gets an error back. MF shows that a listed 0 is
// returned as it is and not replaced by a default.
TEST_F(Formaten, SpeedStepsOfACodeWithSystemDefaults) {
  struct Geval {
    uint8_t systeem;
    std::string code;
    uint8_t stappen;
  };
  const Geval gevallen[] = {
      {1, "", 31}, {1, "XYZ", 31}, {2, "", 14}, {8, "ONBEKEND", 14}, {4, "", 15},
      {7, "", 28}, {3, "27", 27}, {3, "", 14}, {14, "ln31", 31}, {11, "DCC128", 28}, {13, "MF", 0},
  };
  for (const Geval& g : gevallen) {
    com->SetDigitaalSysteem(g.systeem);
    EXPECT_EQ(com->GetStapAant(g.code), g.stappen) << int(g.systeem) << " " << g.code;
  }
  com->SetDigitaalSysteem(7);
  com->ZetDinWdq(true);
  // The default follows the setting directly: 28 becomes 15 with no SetDigitaalSysteem in between.
  EXPECT_EQ(com->GetStapAant("XX"), 15);
  // In test mode an unknown code on an interface without formats is reported.
  com->SetDigitaalSysteem(9);
  // The answer is 14 with and without test mode; the mode only adds the message.
  EXPECT_EQ(com->GetStapAant("X"), 14);
  EXPECT_TRUE(vanger.berichten.empty());
  com->TestModus = true;
  EXPECT_EQ(com->GetStapAant("X"), 14);
  EXPECT_TRUE(vanger.Bevat("TToviCom.GetStapAant: aanvullen!"));
}

TEST_F(Formaten, DescriptionsAndFunctionCounts) {
  com->SetDigitaalSysteem(1);
  EXPECT_EQ(com->GeefStapOmschrijving("X"), "-");  // empty list
  com->SetDigitaalSysteem(8);
  EXPECT_EQ(com->GeefStapOmschrijving("epo"), "Alleen oud protocol");
  // An unknown code in a filled list gives an empty text, unlike the dash for a system without
  // formats.
  EXPECT_EQ(com->GeefStapOmschrijving("X"), "");

  struct Geval {
    uint8_t systeem;
    std::string code;
    uint8_t functies;
  };
  // The empty code asks for the default of the system, which exists even where the list is empty,
  // as for systems 1 and 2. An unknown code gives 0 here, where GetStapAant would fall back to a
  // default.
  const Geval gevallen[] = {
      {1, "", 1}, {2, "", 4}, {8, "", 4}, {5, "", 8}, {6, "", 8}, {11, "", 20}, {13, "", 4},
      {14, "", 28}, {15, "", 16}, {16, "", 16}, {4, "", 0}, {11, "mfx", 16}, {11, "ZZZ", 0},
      {3, "28", 12},
  };
  for (const Geval& g : gevallen) {
    com->SetDigitaalSysteem(g.systeem);
    EXPECT_EQ(com->GetMaxLocFuncties(g.code), g.functies) << int(g.systeem) << " " << g.code;
  }
  EXPECT_TRUE(vanger.berichten.empty());
  com->SetDigitaalSysteem(3);
  com->LenzCentraleVersie = 2.3;
  // The default of system 3 also depends on the version the station reported: at 2.3 it is 4,
  // although code 28 has just given 12.
  EXPECT_EQ(com->GetMaxLocFuncties(""), 4);
  com->LenzCentraleVersie = 3.6;
  com->ZetLenzVersie(36);
  EXPECT_EQ(com->GetMaxLocFuncties(""), 28);
  com->SetDigitaalSysteem(7);
  EXPECT_EQ(com->GetMaxLocFuncties(""), 0);  // DINAMO before version 30
  com->SetDigitaalSysteem(9);
  EXPECT_EQ(com->GetMaxLocFuncties(""), 0);
  EXPECT_TRUE(vanger.Bevat("TToviCom.GetMaxLocFuncties nog aanvullen!"));
}

TEST_F(Formaten, ComboboxOutlivesARebuiltFormatList) {
  // Communication start rebuilds the formats while a window still holds a
  // filled combobox: its items are read again without the freed formats.
  com->SetDigitaalSysteem(11);
  QComboBox combo;
  com->VulStapCombo(&combo);
  com->ZetComboOpStapCode(&combo, "SX32");
  ASSERT_EQ(combo.currentIndex(), 9);
  // Frees and rebuilds the formats under the filled combobox. An item that kept a pointer to its
  // format would dangle from here on, so the reads below must find the format again.
  com->ZetStappenDecoders();
  EXPECT_EQ(com->GeefStapCodeUitCombo(&combo), "SX32");
  EXPECT_EQ(com->GeefStapAantUitCombo(&combo), 31);
  int index = 0;
  com->ZoekStappenInCombo(&combo, 31, index);
  EXPECT_EQ(index, 9);

  // A list without the chosen format: nothing chosen, the system default.
  com->SetDigitaalSysteem(12);
  // The combobox still holds the ten items of system 11, but codes are checked against the current
  // list. SX32 is absent from system 12, so it can be neither read nor chosen, although its item
  // is still there.
  EXPECT_EQ(com->GeefStapCodeUitCombo(&combo), "");
  EXPECT_EQ(com->GeefStapAantUitCombo(&combo), com->GetStapAant(""));
  com->ZetComboOpStapCode(&combo, "SX32");
  EXPECT_EQ(combo.currentIndex(), -1);
  com->ZetComboOpStapCode(&combo, "mfx");
  // The position comes from the items, not from the current list: MFX is the fifth entry for
  // system 11 and the eighth for system 12.
  EXPECT_EQ(combo.currentIndex(), 4);
  EXPECT_EQ(com->GeefStapAantUitCombo(&combo), 28);
}

TEST_F(Formaten, ComboboxFilledSelectedAndRead) {
  com->SetDigitaalSysteem(11);
  QComboBox combo;
  com->VulStapCombo(&combo);
  ASSERT_EQ(combo.count(), 10);
  EXPECT_EQ(combo.itemText(0), "Motorola 14");
  // Tag tells a filled combobox from one whose system has no formats: 1 here, 0 for system 1
  // below.
  EXPECT_EQ(combo.property("Tag").toInt(), 1);

  // Nothing selected: empty code and the system default.
  combo.setCurrentIndex(-1);
  EXPECT_EQ(com->GeefStapCodeUitCombo(&combo), "");
  EXPECT_EQ(com->GeefStapAantUitCombo(&combo), 14);

  com->ZetComboOpStapCode(&combo, "sx32");
  EXPECT_EQ(combo.currentIndex(), 9);
  EXPECT_EQ(com->GeefStapCodeUitCombo(&combo), "SX32");
  EXPECT_EQ(com->GeefStapAantUitCombo(&combo), 31);
  com->ZetComboOpStapCode(&combo, "GEEN");
  // An unknown code clears the selection instead of leaving the previous one standing.
  EXPECT_EQ(combo.currentIndex(), -1);

  int index = 0;
  com->ZoekStappenInCombo(&combo, 27, index);
  EXPECT_EQ(index, 1);
  com->ZoekStappenInCombo(&combo, 15, index);
  // 255 means that no item has this number of steps; the index passed in is overwritten in that
  // case too.
  EXPECT_EQ(index, 255);

  // Another control is left alone.
  QLineEdit edit;
  com->VulStapCombo(&edit);
  EXPECT_EQ(com->GeefStapCodeUitCombo(&edit), "");
  com->ZoekStappenInCombo(&edit, 14, index);
  EXPECT_EQ(index, 255);

  com->SetDigitaalSysteem(12);
  com->VulStapCombo(&combo);
  // Filling starts by emptying: 8 items, not 18.
  EXPECT_EQ(combo.count(), 8);
  com->SetDigitaalSysteem(1);
  com->VulStapCombo(&combo);
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.property("Tag").toInt(), 0);

  // The old entry proves that the copy replaces the contents of the list and does not add to them.
  std::vector<std::string> codes{"oud"};
  com->SetDigitaalSysteem(16);
  com->KopieerStapCodes(&codes);
  EXPECT_EQ(codes, (std::vector<std::string>{"14", "28"}));
  // A null list is accepted; coming back from the call is the whole check.
  com->KopieerStapCodes(nullptr);
}
