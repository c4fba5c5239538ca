/*
 * Converts text between Windows-1252 bytes and QString, and changes case, compares, splits, trims
 * and parses numbers directly on the bytes. The table kHoog serves both directions: NaarQString
 * indexes it by byte, NaarAnsi searches it and rebuilds the byte from the index found. Case
 * mapping goes byte for byte, so it never changes a text's length. No state is kept between calls.
 */
#include "ansi.h"

#include <QString>
#include <stdexcept>

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F. Undefined bytes map to themselves.
constexpr char16_t kHoog[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned char KleinByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xD7 is the multiplication sign, which has no lower case; adding 32 would turn it into the
  // division sign 0xF7.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

unsigned char GrootByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    // The capital of 0xFF lies outside the regular range, at 0x9F; subtracting 32 would give 0xDF,
    // the sharp s.
    case 0xFF: return 0x9F;
    default: return c;
  }
}

}  // namespace

QString NaarQString(std::string_view ansi) {
  QString uit;
  uit.reserve(static_cast<qsizetype>(ansi.size()));
  for (unsigned char c : ansi) {
    if (c >= 0x80 && c <= 0x9F)
      uit.append(QChar(kHoog[c - 0x80]));
    else
      uit.append(QChar(static_cast<char16_t>(c)));
  }
  return uit;
}

std::string NaarAnsi(const QString& tekst) {
  std::string uit;
  uit.reserve(static_cast<size_t>(tekst.size()));
  for (QChar qc : tekst) {
    char16_t u = qc.unicode();
    // Outside 0x80..0x9F the byte equals the code point. U+0080..U+009F must go through the table,
    // where only the five undefined bytes stand for themselves.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      uit.push_back(static_cast<char>(u));
      continue;
    }
    char gevonden = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHoog[i] == u) {
        gevonden = static_cast<char>(0x80 + i);
        break;
      }
    }
    uit.push_back(gevonden);
  }
  return uit;
}

std::string KleineLettersAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string HoofdLettersAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string KleineLetters(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(KleinByte(static_cast<unsigned char>(c)));
  return r;
}

std::string HoofdLetters(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(GrootByte(static_cast<unsigned char>(c)));
  return r;
}

bool GelijkZonderCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (KleinByte(static_cast<unsigned char>(a[i])) != KleinByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> Splits(std::string_view tekst, char sep) {
  std::vector<std::string> uit;
  size_t begin = 0;
  for (;;) {
    size_t p = tekst.find(sep, begin);
    if (p == std::string_view::npos) {
      // After a trailing separator begin equals the size, which substr accepts, so "a," gives "a"
      // and "".
      uit.emplace_back(tekst.substr(begin));
      return uit;
    }
    uit.emplace_back(tekst.substr(begin, p - begin));
    begin = p + 1;
  }
}

int StriktGetal(const std::string& tekst) {
  size_t pos = 0;
  int v = 0;
  try {
    v = std::stoi(tekst, &pos);
  } catch (...) {
    // Never equals a size, so empty, non-numeric and out-of-range texts fail the check below, just
    // as "12a" does with pos 2 against size 3.
    pos = std::string::npos;
  }
  if (pos != tekst.size()) throw std::invalid_argument("'" + tekst + "' is geen geldige integer waarde");
  return v;
}

std::string Trim(std::string_view s) {
  // The casts to unsigned keep accented letters: as negative char values they would count as
  // blanks.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace platform
