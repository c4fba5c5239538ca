/*
 * Checks a scanner that reads typed values out of a text under control of a format. Scanf takes
 * both texts as views and moves them past what it has used, so a test can see how far the input
 * and the format were read, not just how many values were stored. Most tests run a table of cases
 * through Scan, which returns the count and both remainders. The overflow test calls Scanf itself,
 * because it needs the views after an exception. LeesByte, tested last, uses the same number
 * notations for bytes in a row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Scanf_c.h"

using namespace Scanf_c;

namespace {
// The remainders are copies, so they stay valid when the scanned text was a temporary.
struct Uitkomst {
  int aantal;
  std::string rest, formaatRest;
};

// The views are parameters by value: Scanf advances these local copies and the caller's texts stay
// as they were. Scanf must run before the strings are built, or they would hold the full texts
// instead of the remainders.
Uitkomst Scan(std::string_view invoer, std::string_view formaat, std::vector<TDoel> doelen) {
  const int n = Scanf(invoer, formaat, doelen);
  return {n, std::string(invoer), std::string(formaat)};
}
}  // namespace

TEST(Scanf, IntegerConversions) {
  struct Geval { const char* formaat; const char* invoer; int aantal; int32_t waarde; const char* rest; };
  // With "%i" the prefix picks the base: "0x" or "$" is hexadecimal, a leading zero octal, so
  // "017" is 1*8+7 = 15 and "08" stops at the 8 with value 0. The width counts sign and prefix:
  // "%3d" takes "-12" from "-1234", while "%2i" sees just "0x", finds no digit and gives both
  // characters back. 5000000000 - 4294967296 leaves 705032704.
  const Geval gevallen[] = {
      {"%i", "0x1F rest", 1, 31, " rest"}, {"%i", "$1F", 1, 31, ""},     {"%i", "017", 1, 15, ""},
      {"%i", "17", 1, 17, ""},            {"%i", "-5", 1, -5, ""},       {"%i", "", 0, 0, ""},
      {"%i", "abc", 0, 0, "abc"},         {"%i", "  42 ", 1, 42, " "},   {"%i", "0", 1, 0, ""},
      {"%i", "08", 1, 0, "8"},            {"%i", "+7", 1, 7, ""},        {"%i", "-0x10", 1, -16, ""},
      {"%i", "0X1f", 1, 31, ""},          {"%i", "0x", 0, 0, "0x"},      {"%i", "-", 0, 0, "-"},
      {"%3d", "12345", 1, 123, "45"},     {"%2i", "0x1F", 0, 0, "0x1F"}, {"%1i", "0x1F", 1, 0, "x1F"},
      {"%3d", "-1234", 1, -12, "34"},     {"%d", "0x10", 1, 0, "x10"},   {"%x", "fF", 1, 255, ""},
      {"%X", "1g", 1, 1, "g"},            {"%o", "778", 1, 63, "8"},     {"%D", "9", 1, 9, ""},
      {"%I", "$ff", 1, 255, ""},          {"%u", "4294967295", 1, -1, ""},
      {"%d", "5000000000", 1, 705032704, ""},  // the low four bytes are stored
  };
  for (const Geval& g : gevallen) {
    // Failing rows expect this 0 back, which shows that nothing was stored.
    int32_t waarde = 0;
    const Uitkomst u = Scan(g.invoer, g.formaat, {&waarde});
    EXPECT_EQ(u.aantal, g.aantal) << g.formaat << " " << g.invoer;
    EXPECT_EQ(waarde, g.waarde) << g.formaat << " " << g.invoer;
    EXPECT_EQ(u.rest, g.rest) << g.formaat << " " << g.invoer;
  }
}

TEST(Scanf, SizesPickTheDestinationType) {
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  // "H" stores one byte, again the low part: 300 - 256 = 44.
  EXPECT_EQ(Scan("300", "%Hd", {&i8}).aantal, 1);
  EXPECT_EQ(i8, 44);
  EXPECT_EQ(Scan("255", "%l8u", {&u8}).aantal, 1);
  EXPECT_EQ(u8, 255);
  EXPECT_EQ(Scan("-2", "%hd", {&i16}).aantal, 1);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(Scan("65535", "%l16u", {&u16}).aantal, 1);
  EXPECT_EQ(u16, 65535);
  // Both directives write to the same variable, so the second value, 8, is the one that remains.
  EXPECT_EQ(Scan("7 8", "%ld %l32d", {&i32, &i32}).aantal, 2);
  EXPECT_EQ(i32, 8);
  for (const char* f : {"%lld", "%l64d", "%Ld"}) {
    // Reset for each spelling, otherwise the value left by the previous one would satisfy the
    // check.
    i64 = 0;
    EXPECT_EQ(Scan("-9000000000", f, {&i64}).aantal, 1) << f;
    EXPECT_EQ(i64, -9000000000) << f;
  }
  EXPECT_EQ(Scan("18446744073709551615", "%llu", {&u64}).aantal, 1);
  EXPECT_EQ(u64, UINT64_MAX);
  // "%p" reads hexadecimal into 4 bytes, like every directive without a size.
  const Uitkomst p = Scan("1aF", "%p", {&i32});
  EXPECT_EQ(p.aantal, 1);
  // 0x1AF is 256 + 160 + 15.
  EXPECT_EQ(i32, 431);
  EXPECT_EQ(p.rest, "");

  // A destination of another width ends the scan before any input is taken.
  struct Fout { const char* formaat; TDoel doel; };
  const Fout fouten[] = {{"%hd", &i32}, {"%d", &i16}, {"%d", &i64}, {"%lld", &i32},
                         {"%p", &u64},  {"%d", &u8},  {"%d", static_cast<float*>(nullptr)}};
  for (const Fout& f : fouten) {
    const Uitkomst u = Scan(" 12", f.formaat, {f.doel});
    EXPECT_EQ(u.aantal, 0) << f.formaat;
    // The refused directive is left whole in the format, which tells a caller where the scan
    // stopped.
    EXPECT_EQ(u.formaatRest, f.formaat) << f.formaat;
  }
}

TEST(Scanf, IntegerOverflowThrowsAndLeavesTheTexts) {
  struct Geval { const char* formaat; const char* invoer; const char* tekst; };
  // The limit is 64 bits, whatever the destination: the first number is 2^64, one more than the
  // largest that "%llu" accepts, while 5000000000 into four bytes is merely cut off. The message
  // quotes sign, prefix and digits, but neither the blank in front nor the "x" behind.
  const Geval gevallen[] = {
      {"%d", "18446744073709551616", "Integer overflow while scanning 18446744073709551616"},
      {"%i", "0x1FFFFFFFFFFFFFFFF", "Integer overflow while scanning 0x1FFFFFFFFFFFFFFFF"},
      {"%d", " -99999999999999999999x", "Integer overflow while scanning -99999999999999999999"},
  };
  for (const Geval& g : gevallen) {
    // A value that no case yields, so a store before the exception would show.
    int32_t waarde = 7;
    std::string_view invoer = g.invoer, formaat = g.formaat;
    const TDoel doel[] = {&waarde};
    try {
      Scanf(invoer, formaat, doel);
      ADD_FAILURE() << g.invoer;
    } catch (const std::overflow_error& e) {
      EXPECT_STREQ(e.what(), g.tekst);
    }
    EXPECT_EQ(waarde, 7);
    // The views move only on a normal return; after the exception the blank in front of the third
    // number is still there too.
    EXPECT_EQ(invoer, g.invoer);
    EXPECT_EQ(formaat, g.formaat);
  }
}

TEST(Scanf, Reals) {
  float f = 0;
  double d = 0;
  long double ld = 0;
  EXPECT_EQ(Scan("3.25", "%f", {&f}).aantal, 1);
  EXPECT_EQ(f, 3.25f);
  EXPECT_EQ(Scan("-1.5e3x", "%lf", {&d}).rest, "x");
  EXPECT_EQ(d, -1500.0);
  EXPECT_EQ(Scan("2.5E+2", "%Lg", {&ld}).aantal, 1);
  EXPECT_EQ(ld, 250.0L);
  EXPECT_EQ(Scan(".5", "%e", {&f}).aantal, 1);
  EXPECT_EQ(f, 0.5f);
  // An "e" without digits after it is no exponent: the number ends before it and the letter stays
  // in the input.
  EXPECT_EQ(Scan("1e", "%lf", {&d}).rest, "e");
  EXPECT_EQ(d, 1.0);
  // The point counts for the width, so four characters are "1.23".
  EXPECT_EQ(Scan("1.2345", "%4lf", {&d}).rest, "45");
  EXPECT_EQ(d, 1.23);
  // Compared exactly: the result has to be the same double the compiler makes of 0.1.
  EXPECT_EQ(Scan("0.1", "%lf", {&d}).aantal, 1);
  EXPECT_EQ(d, 0.1);
  // A written infinity is a value of its own and does not raise the overflow error.
  EXPECT_EQ(Scan("INF", "%f", {&f}).aantal, 1);
  EXPECT_TRUE(std::isinf(f) && f > 0);
  EXPECT_EQ(Scan("-inf", "%lf", {&d}).aantal, 1);
  EXPECT_TRUE(std::isinf(d) && d < 0);
  EXPECT_EQ(Scan("NaN", "%lf", {&d}).aantal, 1);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_EQ(Scan("1e-60", "%f", {&f}).aantal, 1);  // underflow is no error
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(Scan("1e39", "%lf", {&d}).aantal, 1);
  // Relies on a long double with a wider range than a double; "%lf" overflows on the same text
  // below.
  EXPECT_EQ(Scan("1e400", "%Lf", {&ld}).aantal, 1);
  EXPECT_EQ(Scan(".", "%f", {&f}).aantal, 0);
  EXPECT_EQ(Scan("1.5", "%hf", {&f}).aantal, 0);  // no short reals
  EXPECT_EQ(Scan("1.5", "%lf", {&f}).aantal, 0);  // a double needs a double

  struct Geval { const char* formaat; const char* invoer; TDoel doel; };
  // Here, unlike with integers, the destination sets the limit: 1e39 fits a double but not a
  // float, whose largest value is about 3.4e38.
  const Geval gevallen[] = {{"%f", "1e39", &f}, {"%f", "-3.5e38", &f}, {"%lf", "1e400", &d}};
  for (const Geval& g : gevallen) {
    try {
      Scan(g.invoer, g.formaat, {g.doel});
      ADD_FAILURE() << g.invoer;
    } catch (const std::overflow_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Floating point overflow while scanning ") + g.invoer);
    }
  }
}

TEST(Scanf, TextsIntoBuffers) {
  struct Geval { const char* formaat; const char* invoer; int aantal; const char* tekst; const char* rest; };
  // In a set, "]" directly after the bracket is a member, and "-" is an ordinary character at
  // either end. A set without its closing bracket ends the scan. "%s" skips blanks first and "%["
  // does not, so " abc" fails on its blank. With "%s" the blanks are used up even when no word
  // follows: the last case counts 0 but leaves nothing.
  const Geval gevallen[] = {
      {"%s", "  woord rest", 1, "woord", " rest"}, {"%3s", "abcdef", 1, "abc", "def"},
      {"%[^,]", "ab,c", 1, "ab", ",c"},            {"%[a-c]", "abcd", 1, "abc", "d"},
      {"%[]x]", "]x]y", 1, "]x]", "y"},            {"%[-a]", "-a-b", 1, "-a-", "b"},
      {"%[a-]", "a-b", 1, "a-", "b"},              {"%[^a-c]", "xyzb", 1, "xyz", "b"},
      {"%2[a-z]", "abc", 1, "ab", "c"},            {"%[a-z]", " abc", 0, "", " abc"},
      {"%[abc", "abc", 0, "", "abc"},              {"%s", "\xe9t\xe9 x", 1, "\xe9t\xe9", " x"},
      {"%s", "  ", 0, "", ""},
  };
  for (const Geval& g : gevallen) {
    char buf[16];
    // Without zero bytes in the buffer, the comparison below can succeed only if the scan writes
    // the terminator itself.
    std::memset(buf, 'Z', sizeof buf);
    const Uitkomst u = Scan(g.invoer, g.formaat, {Buffer(buf)});
    EXPECT_EQ(u.aantal, g.aantal) << g.formaat << " " << g.invoer;
    EXPECT_EQ(u.rest, g.rest) << g.formaat << " " << g.invoer;
    if (g.aantal) {
      EXPECT_STREQ(buf, g.tekst) << g.formaat << " " << g.invoer;
    }
  }
}

TEST(Scanf, TextThatDoesNotFitItsBufferEndsTheScan) {
  char buf[8];
  std::memset(buf, 'Z', sizeof buf);
  const Uitkomst u = Scan("  12345678 9", "%s %d", {Buffer(buf)});
  EXPECT_EQ(u.aantal, 0);
  // The blanks are gone but the word is still there, and the "%d" after it is not tried.
  EXPECT_EQ(u.rest, "12345678 9");
  // Nothing is stored in part: a word that is too long leaves the buffer untouched.
  EXPECT_EQ(std::string(buf, sizeof buf), std::string(8, 'Z'));
  EXPECT_EQ(Scan("1234567", "%s", {Buffer(buf)}).aantal, 1);  // seven characters and the zero byte
  EXPECT_STREQ(buf, "1234567");

  char twee[2] = {'Z', 'Z'};
  // "%c" with a width needs room for that many characters, but for no zero byte.
  EXPECT_EQ(Scan("abc", "%3c", {Buffer(twee)}).aantal, 0);
  EXPECT_EQ(std::string(twee, 2), "ZZ");

  unsigned char kort[4];
  // The first byte holds the length, so four bytes have room for three characters and "abcd" is
  // refused.
  EXPECT_EQ(Scan("abcd", "%hs", {KorteTekst(kort)}).aantal, 0);
  EXPECT_EQ(Scan("abc", "%hs", {KorteTekst(kort)}).aantal, 1);
  EXPECT_EQ(kort[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(kort + 1), 3), "abc");
  std::string lang;
  // More than one length byte could count, to show that this destination has no such limit.
  EXPECT_EQ(Scan(std::string(300, 'x'), "%ls", {&lang}).aantal, 1);
  EXPECT_EQ(lang.size(), 300u);
}

TEST(Scanf, CharactersAndTextDestinations) {
  char c = 'Z';
  // "%c" does not skip blanks, so it takes the space and not the "a".
  EXPECT_EQ(Scan(" a", "%c", {TTekstBuffer{&c, 1}}).aantal, 1);
  EXPECT_EQ(c, ' ');
  char drie[4] = "ZZZ";
  EXPECT_EQ(Scan("abcdef", "%3c", {Buffer(drie)}).rest, "def");
  EXPECT_STREQ(drie, "abc");  // no terminator written: the buffer's own stays
  std::string s;
  EXPECT_EQ(Scan("ab", "%5c", {&s}).aantal, 1);  // never past the end of the input
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(Scan("x y", "%s", {&s}).aantal, 1);
  EXPECT_EQ(s, "x");
  EXPECT_EQ(Scan("x", "%ls", {&s}).aantal, 1);

  char buf[8];
  unsigned char kort[8];
  // The size letter has to suit the kind of text: "h" goes with KorteTekst, "l" with std::string,
  // and no letter with a buffer or std::string. Other combinations, and null destinations, end the
  // scan with the input intact.
  const Uitkomst fouten[] = {
      Scan("x", "%hs", {&s}),            Scan("x", "%ls", {Buffer(buf)}),
      Scan("x", "%s", {KorteTekst(kort)}), Scan("x", "%Hs", {Buffer(buf)}),
      Scan("x", "%Ls", {&s}),            Scan("x", "%hc", {&s}),
      Scan("x", "%c", {static_cast<std::string*>(nullptr)}),
      Scan("x", "%c", {TTekstBuffer{nullptr, 4}}),
  };
  for (const Uitkomst& u : fouten) {
    EXPECT_EQ(u.aantal, 0);
    EXPECT_EQ(u.rest, "x");
  }
}

TEST(Scanf, FormatRules) {
  int32_t a = 0, b = 0, n = -1;
  // The star reads a number without storing or counting it and takes no destination, so the 2
  // lands in the first one.
  Uitkomst u = Scan("1 2", "%*d %d", {&a});
  EXPECT_EQ(u.aantal, 1);
  EXPECT_EQ(a, 2);

  u = Scan("3;4", "%d,%d", {&a, &b});
  EXPECT_EQ(u.aantal, 1);
  EXPECT_EQ(u.rest, ";4");
  // A literal that does not match stays in the format, together with what follows it.
  EXPECT_EQ(u.formaatRest, ",%d");

  u = Scan("%5", "%%%d", {&a});
  EXPECT_EQ(u.aantal, 1);
  EXPECT_EQ(a, 5);
  // Each "%%" stands for one percent sign: the first matches, the second meets the 5 and stops.
  EXPECT_EQ(Scan("%5", "%%%%", {}).rest, "5");

  u = Scan("12   x", "%d %n", {&a, &n});
  EXPECT_EQ(u.aantal, 1);  // "n" stores but does not count
  // Two digits plus the three blanks that the space in the format skips.
  EXPECT_EQ(n, 5);
  int16_t n16 = 0;
  EXPECT_EQ(Scan("ab x", "%*s%hn", {&n16}).aantal, 0);
  EXPECT_EQ(n16, 2);

  // Any blank in the format matches any run of them, so a tab passes two line ends.
  EXPECT_EQ(Scan("1\n\n2", "%d\t%d", {&a, &b}).aantal, 2);
  EXPECT_EQ(b, 2);

  u = Scan("1 2", "%d %d", {&a});  // no destination for the second
  EXPECT_EQ(u.aantal, 1);
  EXPECT_EQ(u.formaatRest, "%d");
  EXPECT_EQ(Scan("1", "%d", {nullptr}).aantal, 0);
  EXPECT_EQ(Scan("1", "%d", {static_cast<int32_t*>(nullptr)}).aantal, 0);

  for (const char* f : {"%0d", "%", "%q", "%lp", "%hc", "%Hm", "%m", "%M", "%5"}) {
    u = Scan("12", f, {&a});
    EXPECT_EQ(u.aantal, 0) << f;
    // A directive is taken in full or not at all: even the readable 5 of "%5" is left in the
    // format.
    EXPECT_EQ(u.formaatRest, f) << f;
  }
}

TEST(Scanf, LeesByteReadsNumbersOneByOne) {
  std::string_view tekst = "0x1F 300 $Ff 017 -1 x";
  // The low byte is kept: 300 gives 44 and -1 gives 255.
  const uint8_t verwacht[] = {31, 44, 255, 15, 255};
  for (uint8_t v : verwacht) {
    uint8_t b = 0;
    ASSERT_TRUE(LeesByte(tekst, b));
    EXPECT_EQ(b, v);
  }
  uint8_t b = 9;
  EXPECT_FALSE(LeesByte(tekst, b));
  // A failed read overwrites the old value with 0, so callers must test the result and not the
  // byte.
  EXPECT_EQ(b, 0);
  // The blank before the "x" is used up although no number was found.
  EXPECT_EQ(tekst, "x");
  std::string_view leeg = "  ";
  EXPECT_FALSE(LeesByte(leeg, b));
  std::string_view groot = "99999999999999999999999";
  EXPECT_THROW(LeesByte(groot, b), std::overflow_error);
}
