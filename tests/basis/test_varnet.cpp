/*
 * Pins down the byte layout of u_varnet: frames with a two-byte length, a code byte and a payload,
 * and the words, numbers, padded texts and real fields that go into payloads. Tables of input and
 * exact output check the encoders first. NeemBericht then takes frames back off a growing buffer,
 * and one test joins both sides by cutting a stream at every position. The locale and the server
 * sender are shared by the whole process, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "bestandsfouten.h"
#include "u_varnet.h"

using u_varnet::TNeem;

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  // Appending byte by byte keeps zero bytes, at which a string built from a plain literal would
  // end.
  for (int x : b) s += static_cast<char>(x);
  return s;
}

std::string Spaties(std::size_t n) { return std::string(n, ' '); }

// A decimal comma and a thousands point, as on a Dutch PC.
struct KommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream that picked up this locale would write 1234567 as 1.234.567,
  // which the real fields must not show.
  std::string do_grouping() const override { return "\3"; }
};

// Gives the process a decimal comma for the life of the object: the C++
// global locale always, and the C locale too when such a locale is installed.
class KommaLocale {
 public:
  // The new std::locale takes ownership of the facet, so there is no delete for it. The previous
  // global locale is kept for the destructor.
  KommaLocale() : oudCpp_(std::locale::global(std::locale(std::locale::classic(), new KommaPunct))) {
    // A null argument only asks for the current setting. The answer is copied at once, because
    // later setlocale calls may overwrite the returned text.
    oudC_ = std::setlocale(LC_ALL, nullptr);
    for (const char* naam : {"nl_NL.UTF-8", "nl_NL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL"}) {
      // A locale name that is accepted does not prove a comma, so the decimal point in force is
      // checked as well.
      if (std::setlocale(LC_NUMERIC, naam) && std::localeconv()->decimal_point[0] == ',') return;
    }
    // No candidate gave a comma, but one may have been set on the way, so the old C locale is put
    // back.
    std::setlocale(LC_ALL, oudC_.c_str());
  }
  ~KommaLocale() {
    std::setlocale(LC_ALL, oudC_.c_str());
    std::locale::global(oudCpp_);
  }

 private:
  std::locale oudCpp_;
  std::string oudC_;
};

}  // namespace

TEST(VarNet, FramesCarryLengthCodeAndPayload) {
  struct Geval { int code; std::string data; std::string frame; };
  // The length is big-endian and counts its own two bytes and the code: payload "ab" gives 2 + 1 +
  // 2 = 5, and 253 bytes give 256, written as 1, 0.
  const Geval gevallen[] = {
      {13, "", Bytes({0, 3, 13})},
      {255, "ab", Bytes({0, 5, 255, 'a', 'b'})},
      {256 + 7, "x", Bytes({0, 4, 7, 'x'})},  // only the low byte of the code
      {1, std::string(253, 'z'), Bytes({1, 0, 1}) + std::string(253, 'z')},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_varnet::MaakBericht(g.code, g.data), g.frame) << g.code;

  // The largest payload still fits exactly; one byte more cannot be framed
  // and gives nothing to send rather than a frame with a broken length.
  const std::string groot = u_varnet::MaakBericht(9, std::string(u_varnet::kMaxData, 'p'));
  // 65535 is the highest value two length bytes can hold, which leaves 65532 bytes for the
  // payload.
  ASSERT_EQ(groot.size(), 65535u);
  EXPECT_EQ(groot.substr(0, 3), Bytes({255, 255, 9}));
  EXPECT_EQ(u_varnet::MaakBericht(9, std::string(u_varnet::kMaxData + 1, 'p')), "");
}

TEST(VarNet, WordsAndFourByteNumbers) {
  struct Woord { int waarde; std::string bytes; };
  // Values outside 0..65535 become zero instead of being cut to their low bytes; -1 would
  // otherwise give 255, 255.
  const Woord woorden[] = {
      {0, Bytes({0, 0})},     {1, Bytes({0, 1})},         {255, Bytes({0, 255})},
      {256, Bytes({1, 0})},   {65535, Bytes({255, 255})}, {65536, Bytes({0, 0})},
      {-1, Bytes({0, 0})},
  };
  for (const Woord& w : woorden) EXPECT_EQ(u_varnet::CodeerWoord(w.waarde), w.bytes) << w.waarde;
  for (int v : {0, 1, 255, 256, 4660, 65535}) EXPECT_EQ(u_varnet::DecodeerWoord(u_varnet::CodeerWoord(v)), v);
  // A text that is not exactly two bytes long decodes to 0, so a caller cannot tell it from a real
  // zero.
  for (const std::string& t : {std::string(), Bytes({1}), Bytes({1, 2, 3})}) EXPECT_EQ(u_varnet::DecodeerWoord(t), 0);

  struct Getal { int waarde; std::string bytes; };
  // The first word is the value divided by 65535 and the second the remainder: 65536 gives 1 and
  // 1. From 2^27 upwards, and below zero, the result is four zero bytes.
  const Getal getallen[] = {
      {0, Bytes({0, 0, 0, 0})},
      {65534, Bytes({0, 0, 255, 254})},
      {65535, Bytes({0, 1, 0, 0})},  // divisor 65535, not 65536
      {65536, Bytes({0, 1, 0, 1})},
      {134217727, Bytes({8, 0, 7, 255})},  // 2048 * 65535 + 2047
      {134217728, Bytes({0, 0, 0, 0})},
      {-1, Bytes({0, 0, 0, 0})},
  };
  for (const Getal& g : getallen) EXPECT_EQ(u_varnet::CodeerGetal(g.waarde), g.bytes) << g.waarde;
}

TEST(VarNet, PaddedText) {
  struct Geval { std::string tekst; std::size_t aantal; std::string uit; };
  const Geval gevallen[] = {
      {"abc", 5, "abc  "}, {"abcdef", 5, "abcde"}, {"abcde", 5, "abcde"}, {"", 3, "   "}, {"abc", 0, ""},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_varnet::VulAan(g.tekst, g.aantal), g.uit) << g.tekst;
}

TEST(VarNet, RealsUseHashAsDecimalSeparatorInAnyLocale) {
  struct Geval { double waarde; std::string tekst; };
  // At most 15 significant digits are kept. Plain notation runs from 0.00001 to below 1e15;
  // outside that comes an exponent without plus sign or leading zeros. Negative zero loses its
  // sign.
  const Geval gevallen[] = {
      {1.5, "1#5"},
      {0, "0"},
      {-0.0, "0"},
      {-2.25, "-2#25"},
      {1234567.0, "1234567"},  // no thousands separator in the general form
      {0.1, "0#1"},
      {1.0 / 3, "0#333333333333333"},
      {0.00001, "0#00001"},
      {0.0000015, "1#5E-6"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {-1.25e20, "-1#25E20"},
      {2.0 / 3 * 1e-300, "6#66666666666667E-301"},
  };
  for (bool komma : {false, true}) {
    // Being local to the loop body, the comma locale is undone at the end of the pass, also when
    // an ASSERT returns early.
    std::optional<KommaLocale> locale;
    if (komma) {
      locale.emplace();
      // Only the C++ locale is asserted, since the C locale changes only on machines that have a
      // fitting one installed.
      ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    }
    for (const Geval& g : gevallen) {
      const std::string veld = u_varnet::CodeerReal(g.waarde);
      ASSERT_EQ(veld.size(), u_varnet::kRealBreedte);
      EXPECT_EQ(veld, g.tekst + Spaties(30 - g.tekst.size())) << g.waarde << (komma ? " (comma)" : "");
      const double terug = u_varnet::DecodeerReal(veld);
      // The tolerance is relative because digits beyond the fifteenth are lost, as with 1/3. For
      // zero it is 0, so zero must come back exactly.
      EXPECT_NEAR(terug, g.waarde, std::fabs(g.waarde) * 1e-14) << g.tekst;
    }
  }
}

TEST(VarNet, RealsRoundTripNonFiniteValues) {
  EXPECT_EQ(u_varnet::CodeerReal(std::numeric_limits<double>::infinity()), "INF" + Spaties(27));
  EXPECT_EQ(u_varnet::CodeerReal(-std::numeric_limits<double>::infinity()), "-INF" + Spaties(26));
  EXPECT_EQ(u_varnet::DecodeerReal(u_varnet::CodeerReal(-std::numeric_limits<double>::infinity())),
            -std::numeric_limits<double>::infinity());
  // NaN never equals itself, so the check uses isnan instead of a comparison.
  EXPECT_TRUE(std::isnan(u_varnet::DecodeerReal(u_varnet::CodeerReal(std::nan("")))));
}

TEST(VarNet, ReadingRealFields) {
  struct Geval { std::string tekst; double waarde; };
  // Reading is wider than writing: a point is taken as well as the hash, spaces around the number
  // are skipped, and an empty text is 0.
  const Geval gevallen[] = {
      {"", 0},          {"  1#5  ", 1.5},   {"1.5", 1.5},     {"+2", 2},
      {"-0#5", -0.5},   {"1E3", 1000},      {"1#5e-2", 0.015}, {"7", 7},
  };
  for (const Geval& g : gevallen) EXPECT_DOUBLE_EQ(u_varnet::DecodeerReal(g.tekst), g.waarde) << g.tekst;

  KommaLocale locale;  // the result must not depend on the process locale
  // A field of only spaces is an error, unlike the empty text above. "1,5" must fail even now that
  // the comma is the decimal sign of the process, and 1e999 is beyond the range of a double.
  for (const std::string& fout : {std::string(30, ' '), std::string("1@000#5"), std::string("1,5"),
                                  std::string("abc"), std::string("1#5x"), std::string("+-1"), std::string("+"),
                                  std::string("1e999")}) {
    EXPECT_THROW(u_varnet::DecodeerReal(fout), platform::EConvertError) << fout;
  }
}

TEST(VarNet, TakingFramesOffABuffer) {
  const std::string a = u_varnet::MaakBericht(13, Bytes({0, 7, '1'}));
  const std::string b = u_varnet::MaakBericht(11, "");
  const std::string c = u_varnet::MaakBericht(41, std::string(300, 'q'));

  // One and a half frames: the first comes out, the half stays and is
  // completed by the next data.
  std::string buffer = a + b.substr(0, 2);
  std::string bericht;
  ASSERT_EQ(u_varnet::NeemBericht(buffer, bericht), TNeem::Genomen);
  // The message handed out starts at the code byte; the two length bytes are dropped.
  EXPECT_EQ(bericht, a.substr(2));
  EXPECT_EQ(buffer, b.substr(0, 2));
  EXPECT_EQ(u_varnet::NeemBericht(buffer, bericht), TNeem::NietCompleet);
  EXPECT_EQ(bericht, "");
  EXPECT_EQ(buffer, b.substr(0, 2));
  buffer += b.substr(2) + c;
  ASSERT_EQ(u_varnet::NeemBericht(buffer, bericht), TNeem::Genomen);
  EXPECT_EQ(bericht, Bytes({11}));
  ASSERT_EQ(u_varnet::NeemBericht(buffer, bericht), TNeem::Genomen);
  EXPECT_EQ(bericht, c.substr(2));
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(u_varnet::NeemBericht(buffer, bericht), TNeem::NietCompleet);
}

TEST(VarNet, LengthFieldsBelowThreeAreBrokenNotIncomplete) {
  struct Geval { std::string buffer; TNeem uitkomst; std::string bericht; std::string rest; };
  const std::string volgend = Bytes({0, 3, 20});
  // The length counts itself and the code, so 3 is the smallest valid value. A broken length
  // leaves the buffer as it was, so calling again would give Kapot again, even with a good frame
  // behind it.
  const Geval gevallen[] = {
      {Bytes({0, 0}) + volgend, TNeem::Kapot, "", Bytes({0, 0}) + volgend},
      {Bytes({0, 1}) + volgend, TNeem::Kapot, "", Bytes({0, 1}) + volgend},
      {Bytes({0, 2}) + volgend, TNeem::Kapot, "", Bytes({0, 2}) + volgend},
      {Bytes({0, 0}), TNeem::Kapot, "", Bytes({0, 0})},  // known broken as soon as the length is in
      {Bytes({0}), TNeem::NietCompleet, "", Bytes({0})},
      {Bytes({0, 3}), TNeem::NietCompleet, "", Bytes({0, 3})},
      {Bytes({0, 3, 20, 0}), TNeem::Genomen, Bytes({20}), Bytes({0})},
      {Bytes({255, 255}) + std::string(65532, 'x'), TNeem::NietCompleet, "",
       Bytes({255, 255}) + std::string(65532, 'x')},
      {Bytes({255, 255}) + std::string(65533, 'x') + "y", TNeem::Genomen, std::string(65533, 'x'), "y"},
  };
  for (const Geval& g : gevallen) {
    std::string buffer = g.buffer;
    // Filled beforehand to show that bericht is cleared when no frame is taken.
    std::string bericht = "oud";
    EXPECT_EQ(u_varnet::NeemBericht(buffer, bericht), g.uitkomst) << g.buffer.size();
    EXPECT_EQ(bericht, g.bericht);
    EXPECT_EQ(buffer, g.rest);
  }
}

TEST(VarNet, StreamSplitAtEveryByteGivesTheSameFrames) {
  const std::vector<std::pair<int, std::string>> stuur = {
      {0, "1.2       "}, {13, Bytes({0, 7, '1'})}, {11, ""}, {103, u_varnet::CodeerReal(12.5) + u_varnet::CodeerGetal(65535)},
      {255, std::string(260, 'm')},  // a length with a non-zero high byte
  };
  std::string stroom;
  std::vector<std::string> verwacht;
  for (const auto& [code, data] : stuur) {
    stroom += u_varnet::MaakBericht(code, data);
    // What NeemBericht should return: the code byte followed by the payload, without the length.
    verwacht.push_back(static_cast<char>(code) + data);
  }
  // Delivered in two pieces cut at every position, and byte by byte.
  auto Ontvang = [](const std::vector<std::string>& stukken) {
    std::vector<std::string> ontvangen;
    std::string buffer, bericht;
    for (const std::string& stuk : stukken) {
      buffer += stuk;
      TNeem n;
      while ((n = u_varnet::NeemBericht(buffer, bericht)) == TNeem::Genomen) ontvangen.push_back(bericht);
      // After each piece the rest must count as incomplete and not as broken, also when the cut
      // falls between the two length bytes.
      EXPECT_EQ(n, TNeem::NietCompleet);
    }
    EXPECT_EQ(buffer, "");
    return ontvangen;
  };
  // The bound includes the full size, so the first and the last cut each deliver one empty piece.
  for (std::size_t knip = 0; knip <= stroom.size(); ++knip)
    EXPECT_EQ(Ontvang({stroom.substr(0, knip), stroom.substr(knip)}), verwacht) << "cut at " << knip;
  std::vector<std::string> losse;
  for (char ch : stroom) losse.emplace_back(1, ch);
  EXPECT_EQ(Ontvang(losse), verwacht);
}

TEST(VarNet, SendingToTheServerGoesThroughTheInstalledSender) {
  std::vector<std::string> verzonden;
  u_varnet::StuurNaarServer(15, Bytes({1}));  // no sender: dropped
  u_varnet::ZetServerZender([&](const std::string& frame) { verzonden.push_back(frame); });
  u_varnet::StuurNaarServer(15, Bytes({1}));
  u_varnet::StuurNaarServer(11, "");
  u_varnet::StuurNaarServer(41, std::string(u_varnet::kMaxData + 1, 'x'));  // cannot be framed: dropped
  // The sender refers to the local vector verzonden, so it is taken out before the test ends. The
  // frame sent after this must not arrive.
  u_varnet::ZetServerZender({});
  u_varnet::StuurNaarServer(16, "");
  EXPECT_EQ(verzonden, (std::vector<std::string>{Bytes({0, 4, 15, 1}), Bytes({0, 3, 11})}));
}
