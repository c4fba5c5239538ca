// The shared routines of the unit and the byte layouts that need no port.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

// SplitsTekst works in place: the second argument loses the first part and the separator and keeps
// what is left. The rows cover an absent separator, an empty input, a separator of two characters
// and a separator right at the start, where the first part is empty.
TEST(Eenheid, SplitsTekstCutsAtTheFirstSeparatorOrTakesEverything) {
  struct Geval {
    std::string scheiding, rest, eerste, restNa;
  };
  // The literal with the control character is written in two pieces because a hex escape takes
  // every hex digit behind it: in one piece the f of func would become part of the escape.
  const Geval gevallen[] = {
      {",", "a,b,c", "a", "b,c"},
      {",", "abc", "abc", ""},   // separator absent: all of it goes to first
      {",", "", "", ""},
      {"\x01", "dir[0]\x01" "func[0,1]", "dir[0]", "func[0,1]"},
      {"::", "x::y::z", "x", "y::z"},
      {",", ",b", "", "b"},
  };
  for (const Geval& g : gevallen) {
    // eerste starts with old text, so the rows that expect an empty first part also prove that it
    // is overwritten.
    std::string rest = g.rest, eerste = "oud";
    SplitsTekst(g.scheiding, rest, eerste);
    EXPECT_EQ(eerste, g.eerste) << g.rest;
    EXPECT_EQ(rest, g.restNa) << g.rest;
  }
}

TEST(Eenheid, LocoNetCheckByteMakesTheExclusiveOrOfTheMessage0xFF) {
  EXPECT_EQ(LNControleByte(""), 255);
  // Equal bytes cancel in pairs, so three times 83 folds to 83, and 0xFF ^ 0x83 is 0x7C, the same
  // as for a single 83.
  EXPECT_EQ(LNControleByte(Bytes("83 83 83")), 0x7C);
  EXPECT_EQ(LNControleByte(Bytes("83")), 0x7C);
  // Subtracting from 255 flips all eight bits. A0 ^ 01 ^ 7F is DE, so the check byte is 0x21.
  EXPECT_EQ(LNControleByte(Bytes("A0 01 7F")), 255 - (0xA0 ^ 0x01 ^ 0x7F));
  for (const std::string& bericht : {Bytes("82"), Bytes("A1 05 30"), Bytes("B0 47 11")}) {
    std::string met;
    LNVoegControleToe(bericht, met);
    ASSERT_EQ(met.size(), bericht.size() + 1);
    EXPECT_EQ(met.substr(0, bericht.size()), bericht);
    int x = 0;
    // The loop takes unsigned char because a signed char from 0x80 up would extend its sign into
    // the int and spoil the comparison with 0xFF.
    for (unsigned char c : met) x ^= c;
    EXPECT_EQ(x, 0xFF) << Hex(met);
  }
}

TEST(Eenheid, VoegToeMetScheidingPutsTheSeparatorOnlyBetweenParts) {
  std::string t;
  VoegToeMetScheiding(t, ",", "a");
  EXPECT_EQ(t, "a");
  VoegToeMetScheiding(t, ",", "b");
  // An empty part is not skipped: it still gets its separator, which leaves the comma at the end.
  VoegToeMetScheiding(t, ",", "");
  EXPECT_EQ(t, "a,b,");
}

TEST(Eenheid, FunctionTextStatesAndHighestFunction) {
  // Letter of code 64 + n, then its digit.
  EXPECT_EQ(FunctieStand("A1B0", 1), 1);
  EXPECT_EQ(FunctieStand("A1B0", 2), 0);
  EXPECT_EQ(FunctieStand("A1B0", 3), 0);     // absent: off
  EXPECT_EQ(FunctieStand("A1BX", 2), 0);     // not a digit
  EXPECT_EQ(FunctieStand("A", 1), 0);        // nothing behind the letter
  EXPECT_EQ(FunctieStand("@1A0", 0), 1);     // F0
  EXPECT_EQ(FunctieStand("\\1", 28), 1);     // F28 is code 92
  EXPECT_EQ(HoogsteFunctie("A1B0"), 2);      // F1 on, F2 off names F2
  EXPECT_EQ(HoogsteFunctie(""), 0);
  // C names F3, yet the answer is 1: only the last pair is looked at, A being code 65. The result
  // is the highest function only when the text lists its functions in ascending order.
  EXPECT_EQ(HoogsteFunctie("C1A1"), 1);      // the second-to-last character counts
}

TEST(Eenheid, SpeedValuesByFormatSteps) {
  struct Geval {
    uint8_t stappen, snelheid, waarde;
  };
  const Geval gevallen[] = {
      {14, 0, 0},   {14, 1, 2},    {14, 14, 124}, {14, 20, 124},  // above 14 counts as 14
      {28, 28, 124}, {28, 1, 2},   {28, 2, 7},    {28, 40, 124},
      {27, 27, 121}, {27, 3, 13},  {15, 15, 125}, {15, 3, 17},
      {31, 1, 2},    {31, 2, 8},   {31, 3, 12},   {31, 31, 124}, {31, 200, 124},
      {128, 14, 124},  // a format not listed uses the 14-step row
      {0, 5, 38},
  };
  // Speeds past the top step give the value of the top step: 40 on 28 steps gives 124, just as 28
  // does.
  for (const Geval& g : gevallen)
    EXPECT_EQ(LNStapDrempels(g.stappen, g.snelheid), g.waarde)
        << int(g.stappen) << " stappen, snelheid " << int(g.snelheid);
}

TEST(Eenheid, XpressNetSpeedBytesAndAddresses) {
  struct Geval {
    uint8_t snelheid, stappen, byte;
  };
  const Geval gevallen[] = {
      {1, 28, 0x02}, {2, 28, 0x12}, {3, 28, 0x03}, {28, 28, 0x1F}, {0, 28, 0x00},
      {27, 27, 0x0F}, {28, 27, 0x00},  // only speeds up to 27 are coded on 27 steps
      {29, 28, 0x00},
      {0, 14, 0x00}, {1, 14, 0x02}, {14, 14, 0x0F}, {100, 128, 101},
  };
  // On 28 steps the rows fit speed plus 3 with the lowest bit moved to bit 4. Speed 2 gives 5,
  // binary 101, so 2 with bit 4 set: 0x12. Speed 28 gives 31, so 0x1F. Speed 0 stays 0x00.
  for (const Geval& g : gevallen)
    EXPECT_EQ(LenzSnelheidsByte(g.snelheid, g.stappen), g.byte) << int(g.snelheid) << "/" << int(g.stappen);
  // The long form starts at 100, not at 128: from there the two top bits of the high byte are set.
  // 1000 is 0x03E8 and becomes C3 E8.
  EXPECT_EQ(Hex(LenzAdresBytes(99)), "00 63");
  EXPECT_EQ(Hex(LenzAdresBytes(100)), "C0 64");
  EXPECT_EQ(Hex(LenzAdresBytes(1000)), "C3 E8");
}

TEST(Eenheid, SelectrixFramesAndLocoByte) {
  // A write frame sets bit 7 of the address byte, so 12 (0x0C) becomes 8C; a read frame leaves
  // that bit clear.
  EXPECT_EQ(Hex(SelSchrijfFrame(12, 0x35)), "8C 35");
  EXPECT_EQ(Hex(SelLeesFrame(127)), "7F 20");
  EXPECT_EQ(Hex(SelSchrijfFrame(127, 0xFF)), "FF FF");
  struct Geval {
    uint8_t snelheid;
    bool vooruit, licht, f1;
    uint8_t byte;
  };
  // The speed fills bits 0 to 4; driving backward adds 32, the light 64 and F1 128. Speed 10
  // backward is therefore 42.
  const Geval gevallen[] = {
      {10, true, false, false, 10}, {10, false, false, false, 42}, {31, true, true, true, 31 + 64 + 128},
      {0, false, true, false, 96},
      {40, true, false, false, 31},   // above 31 would set the direction bit
      {255, true, false, false, 31},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(SelLocByte(g.snelheid, g.vooruit, g.licht, g.f1), g.byte);
}

TEST(Eenheid, SrcpLinesPerCode) {
  struct Geval {
    std::string code, set, init, term;
  };
  // Address 3, speed 10, forward, light on, F1 on, two functions.
  const Geval gevallen[] = {
      {"", "SET 1 GL 3 1 10 14 1 1 0", "INIT 1 GL 3 M 2 14 3", "TERM 1 GL 3"},
      {"M1", "SET 1 GL 3 1 10 14 1 1 0", "INIT 1 GL 3 M 1 14 3", "TERM 1 GL 3"},
      {"M3", "SET 1 GL 3 1 10 28 1 1 0", "INIT 1 GL 3 M 2 28 3", "TERM 1 GL 3"},
      {"M5", "SET 1 GL 3 1 10 27 1 1 0", "INIT 1 GL 3 M 2 27 3", "TERM 1 GL 3"},
      {"N2", "SET 2 GL 3 1 10 14 1 1 0", "INIT 2 GL 3 N 1 14 3", "TERM 2 GL 3"},
      {"N4", "SET 2 GL 3 1 10 28 1 1 0", "INIT 2 GL 3 N 1 128 3", "TERM 2 GL 3"},
      {"N5", "SET 3 GL 3 1 10 28 1 1 0", "INIT 3 GL 3 N 2 28 3", "TERM 3 GL 3"},
      {"N6", "SET 3 GL 3 1 10 28 1 1 0", "INIT 3 GL 3 N 2 128 3", "TERM 3 GL 3"},
      {"MF", "SET 1 GL 3 1 10 28 1 1 0", "INIT 1 GL 3 M 2 0 3", "TERM 1 GL 3"},
  };
  for (const Geval& g : gevallen) {
    // INIT ends with the function count plus one for the light, here 3, while SET spells out
    // light, F1 and F2. The steps in the two lines can differ: N4 drives with 28 but announces
    // 128.
    const TSRCPLocRegels r = SRCPLocRegels(g.code, 3, 10, true, true, "A1B0", 2);
    EXPECT_EQ(r.Set, g.set) << g.code;
    EXPECT_EQ(r.Init, g.init) << g.code;
    EXPECT_EQ(r.Term, g.term) << g.code;
  }
  // With no functions the SET line ends at the light.
  EXPECT_EQ(SRCPLocRegels("M2", 80, 0, false, false, "", 0).Set, "SET 1 GL 80 0 0 14 0");
}

TEST(Eenheid, DccImmediatePacketMovesBitSevenIntoTheHighBitsByte) {
  // Short address 3, F9..F12 = 0101: packet 03 A5, two packet bytes.
  EXPECT_EQ(Hex(LNDccPakket(3, B(0xA5))), "ED 0B 7F 24 02 03 25 00 00 00");
  // Long address 1000: C3 E8 DE 81, four packet bytes.
  EXPECT_EQ(Hex(LNDccPakket(1000, B(0xDE) + B(0x81))), "ED 0B 7F 44 0F 43 68 5E 01 00");
  // Short address, F21..F28: three packet bytes.
  EXPECT_EQ(Hex(LNDccPakket(5, B(0xDF) + B(0x00))), "ED 0B 7F 34 02 05 5F 00 00 00");
}
