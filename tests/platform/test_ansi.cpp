/*
 * Pins down the text helpers around Windows-1252 byte strings: the conversion to and from QString,
 * case changes, trimming, splitting and strict number parsing. The conversion must be lossless for
 * all 256 byte values, while a character outside the code page becomes a question mark.
 */
#include <gtest/gtest.h>

#include <QString>

#include "ansi.h"

using namespace platform;

TEST(Ansi, EveryByteSurvivesTheRoundTrip) {
  std::string alle;
  for (int i = 0; i < 256; ++i) alle.push_back(static_cast<char>(i));
  EXPECT_EQ(NaarAnsi(NaarQString(alle)), alle);
}

TEST(Ansi, MapsTheWindowsCodePage) {
  struct Geval { std::string ansi; QString unicode; };
  const Geval gevallen[] = {
      {"\x80", QString(QChar(0x20AC))},            // euro
      {"M\xE4rklin", QString::fromUtf8("Märklin")},
      {"\x93" "a\x94", QString::fromUtf8("“a”")},
      {"\x9F", QString(QChar(0x0178))},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(NaarQString(g.ansi), g.unicode);
    EXPECT_EQ(NaarAnsi(g.unicode), g.ansi);
  }
  EXPECT_EQ(NaarAnsi(QString::fromUtf8("Ω")), "?");
}

TEST(Ansi, CaseAndTrim) {
  EXPECT_EQ(KleineLettersAscii("AbC\xC4"), "abc\xC4");
  EXPECT_EQ(KleineLetters("AbC\xC4\x8A"), "abc\xE4\x9A");
  // Subtracting 0x20 works for \xE4 but would turn \xFF into \xDF, another letter; its capital
  // sits at \x9F.
  EXPECT_EQ(HoofdLetters("m\xE4rklin\xFF"), "M\xC4RKLIN\x9F");
  EXPECT_TRUE(GelijkZonderCase("Baan.DBA", "baan.dba"));
  EXPECT_FALSE(GelijkZonderCase("baan.dba", "baan.db"));
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
}

TEST(Ansi, SplitsAndStrictNumbers) {
  EXPECT_EQ(Splits("", ','), std::vector<std::string>{""});
  EXPECT_EQ(Splits("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Splits("3|5|", '|'), (std::vector<std::string>{"3", "5", ""}));
  EXPECT_EQ(StriktGetal("-12"), -12);
  EXPECT_EQ(StriktGetal(" 7"), 7);
  for (const char* fout : {"", "12a", "x", "99999999999", "1.5"}) {
    try {
      StriktGetal(fout);
      // Without this line a text accepted by mistake would pass unnoticed, since the checks sit in
      // the catch.
      ADD_FAILURE() << fout;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(fout) + "' is geen geldige integer waarde");
    }
  }
}
