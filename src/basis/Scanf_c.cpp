/*
 * Scans text by a format string, in the manner of C's scanf, into typed destinations. Scanf walks
 * the format and the input side by side: LeesRichtlijn parses a directive, Past checks the
 * destination against it, LeesGeheel or MeetReal with NaarReal reads a number, and ZetGeheel or
 * ZetTekst stores the result. A mismatch ends the scan quietly, while a number out of range throws
 * std::overflow_error. Both views are moved past what was matched, so a caller can see where it
 * stopped.
 */
#include "Scanf_c.h"

#include <bitset>
#include <cfloat>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>
#include <type_traits>

namespace Scanf_c {

namespace {

enum class TMaat { Geen, H, h, l, l8, l16, l32, l64, L };

struct TRichtlijn {
  bool onderdruk = false;
  size_t breedte = 0;  // 0: no limit
  TMaat maat = TMaat::Geen;
  char type = 0;       // lower case; '[' for a set
  std::bitset<256> set;
};

// Space and the control characters below it. The unsigned cast matters: as a signed char, a byte
// from 0x80 up would be negative and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < '!'; }

// Bytes of an integer or "n" directive of this size.
int GeheelBytes(TMaat m) {
  switch (m) {
    case TMaat::H: case TMaat::l8: return 1;
    case TMaat::h: case TMaat::l16: return 2;
    case TMaat::l64: case TMaat::L: return 8;
    // No size, l and l32 all mean 4 bytes, so a plain l does not follow the platform's long.
    default: return 4;
  }
}

// Bytes of a real: 4 float, 8 double, 10 long double; 0 when the size does
// not apply to reals.
int RealBytes(TMaat m) {
  switch (m) {
    case TMaat::Geen: case TMaat::l32: return 4;
    case TMaat::l: case TMaat::l64: return 8;
    case TMaat::L: return 10;
    default: return 0;
  }
}

// Covers the three shapes of a destination: nullptr itself, a typed pointer, and a buffer whose
// data pointer may be null.
bool IsNil(const TDoel& d) {
  return std::visit(
      [](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) return true;
        else if constexpr (std::is_pointer_v<T>) return v == nullptr;
        else return v.data == nullptr;
      },
      d);
}

// Whether the destination has the type the directive stores.
bool Past(const TDoel& d, const TRichtlijn& r) {
  switch (r.type) {
    case 'd': case 'u': case 'o': case 'x': case 'i': case 'n': case 'p': {
      const int bytes = GeheelBytes(r.maat);
      return std::visit(
          [bytes](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_pointer_v<T>) {
              using E = std::remove_pointer_t<T>;
              // Only the size counts, not the sign: "%d" takes a pointer to a signed or an
              // unsigned 4-byte integer.
              if constexpr (std::is_integral_v<E>) return static_cast<int>(sizeof(E)) == bytes;
            }
            return false;
          },
          d);
    }
    case 'e': case 'f': case 'g':
      switch (RealBytes(r.maat)) {
        case 4: return std::holds_alternative<float*>(d);
        case 8: return std::holds_alternative<double*>(d);
        case 10: return std::holds_alternative<long double*>(d);
        default: return false;
      }
    case 's': case '[':
      // With h the text goes to a buffer that starts with a length byte.
      if (r.maat == TMaat::h) return std::holds_alternative<TKorteTekst>(d);
      if (r.maat == TMaat::Geen)
        return std::holds_alternative<TTekstBuffer>(d) || std::holds_alternative<std::string*>(d);
      return std::holds_alternative<std::string*>(d);  // the l sizes: a managed string
    case 'c':
      return std::holds_alternative<TTekstBuffer>(d) || std::holds_alternative<std::string*>(d);
    default:
      return false;
  }
}

void ZetGeheel(const TDoel& d, uint64_t waarde) {
  std::visit(
      [waarde](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_pointer_v<T>) {
          using E = std::remove_pointer_t<T>;
          // Higher bytes are dropped without an error: 300 stored in one byte becomes 44.
          if constexpr (std::is_integral_v<E>) *v = static_cast<E>(waarde);  // low bytes
        }
      },
      d);
}

// Stores a text; false when it does not fit its buffer.
bool ZetTekst(const TDoel& d, std::string_view tekst, bool nulByte) {
  if (auto* s = std::get_if<std::string*>(&d)) {
    (*s)->assign(tekst);
    return true;
  }
  if (auto* b = std::get_if<TTekstBuffer>(&d)) {
    const size_t nodig = tekst.size() + (nulByte ? 1 : 0);
    // Refused before anything is copied, so a buffer that is too small keeps its contents.
    if (nodig > b->grootte) return false;
    tekst.copy(b->data, tekst.size());
    if (nulByte) b->data[tekst.size()] = '\0';
    return true;
  }
  if (auto* k = std::get_if<TKorteTekst>(&d)) {
    // The length must fit in the one byte in front, hence 255, and that byte takes up room in the
    // buffer as well.
    if (tekst.size() > 255 || tekst.size() + 1 > k->grootte) return false;
    k->data[0] = static_cast<unsigned char>(tekst.size());
    tekst.copy(reinterpret_cast<char*>(k->data + 1), tekst.size());
    return true;
  }
  return false;
}

// Reads the directive starting at fm[p] (just past the '%'); false when it
// is invalid. p ends just past the directive.
bool LeesRichtlijn(std::string_view fm, size_t& p, TRichtlijn& r) {
  // Gives a zero byte past the end, so the tests below need no bounds check of their own and a
  // format that breaks off is refused.
  auto teken = [&](size_t i) { return i < fm.size() ? fm[i] : '\0'; };
  if (teken(p) == '*') {
    r.onderdruk = true;
    ++p;
  }
  if (teken(p) >= '0' && teken(p) <= '9') {
    size_t b = 0;
    while (teken(p) >= '0' && teken(p) <= '9') {
      // The cap keeps a very long row of digits from overflowing the width.
      b = std::min<size_t>(b * 10 + static_cast<size_t>(teken(p) - '0'), 1000000000);
      ++p;
    }
    // Zero is refused because a width of 0 stands for no limit in TRichtlijn.
    if (b == 0) return false;
    r.breedte = b;
  }
  switch (teken(p)) {
    case 'H': r.maat = TMaat::H; ++p; break;
    case 'h': r.maat = TMaat::h; ++p; break;
    case 'L': r.maat = TMaat::L; ++p; break;
    // The digits after l belong to the size, not to a width: in "%l16d" p moves past "l16" and the
    // type is d.
    case 'l':
      ++p;
      if (teken(p) == '8') { r.maat = TMaat::l8; ++p; }
      else if (teken(p) == 'l') { r.maat = TMaat::l64; ++p; }
      else if (fm.substr(p, 2) == "16") { r.maat = TMaat::l16; p += 2; }
      else if (fm.substr(p, 2) == "32") { r.maat = TMaat::l32; p += 2; }
      else if (fm.substr(p, 2) == "64") { r.maat = TMaat::l64; p += 2; }
      else r.maat = TMaat::l;
      break;
    default: break;
  }
  const char t = teken(p);
  if (t == '\0') return false;
  ++p;
  if (t == '[') {
    r.type = '[';
    bool omgekeerd = false;
    if (teken(p) == '^') {
      omgekeerd = true;
      ++p;
    }
    // Directly after "[" or "[^" these two are plain members, so "[]a]" matches "]" and "a".
    if (teken(p) == ']' || teken(p) == '-') r.set.set(static_cast<unsigned char>(fm[p++]));
    for (;;) {
      if (p >= fm.size()) return false;  // unterminated set
      const unsigned char c = static_cast<unsigned char>(fm[p]);
      if (c == ']') {
        ++p;
        break;
      }
      // A "-" just before the closing "]" is no range: "[a-]" holds "a" and "-".
      if (teken(p + 1) == '-' && p + 2 < fm.size() && fm[p + 2] != ']') {
        const unsigned char tot = static_cast<unsigned char>(fm[p + 2]);
        // The ends may come in either order, so "z-a" equals "a-z". The counter is wider than a
        // byte, because a byte would wrap at 255 and the loop would not end.
        for (unsigned i = std::min(c, tot); i <= std::max(c, tot); ++i) r.set.set(i);
        p += 3;
      } else {
        r.set.set(c);
        ++p;
      }
    }
    if (omgekeerd) r.set.flip();
    return r.maat != TMaat::H && r.maat != TMaat::L;
  }
  // Type letters are taken in either case; the size letters before them are not, as H and h
  // differ.
  r.type = static_cast<char>(t >= 'A' && t <= 'Z' ? t + ('a' - 'A') : t);
  switch (r.type) {
    case 'd': case 'u': case 'o': case 'x': case 'i': case 'n':
    case 'e': case 'f': case 'g':
      return true;
    case 's':
      return r.maat != TMaat::H && r.maat != TMaat::L;
    case 'p': case 'c': case 'm':
      return r.maat == TMaat::Geen;
    default:
      return false;
  }
}

int CijferWaarde(char c, int grondtal) {
  int w;
  if (c >= '0' && c <= '9') w = c - '0';
  else if (c >= 'a' && c <= 'f') w = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') w = c - 'A' + 10;
  else return -1;
  // A digit too high for the base gives -1 and so ends the number: in base 8, "178" stops before
  // the "8".
  return w < grondtal ? w : -1;
}

// Converts an integer at in[ip]; false when it has no digits.
bool LeesGeheel(std::string_view in, size_t& ip, size_t max, char type, uint64_t& waarde) {
  const size_t start = ip;
  size_t genomen = 0;
  // Tells whether the character extra places ahead lies within both the input and the field width.
  auto kan = [&](size_t extra = 0) { return ip + extra < in.size() && genomen + extra < max; };
  bool negatief = false;
  if (kan() && (in[ip] == '+' || in[ip] == '-')) {
    negatief = in[ip] == '-';
    ++ip, ++genomen;
  }
  int grondtal = 10;
  switch (type) {
    case 'o': grondtal = 8; break;
    case 'x': case 'p': grondtal = 16; break;
    // With i the prefix sets the base: "$1F" and "0x1F" give 31, "017" gives 15.
    case 'i':
      if (kan() && in[ip] == '$') {
        grondtal = 16;
        ++ip, ++genomen;
      } else if (kan(1) && in[ip] == '0' && (in[ip + 1] == 'x' || in[ip + 1] == 'X')) {
        grondtal = 16;
        ip += 2, genomen += 2;
      } else if (kan() && in[ip] == '0') {
        // The zero is not skipped here: it must count as a digit, or a lone "0" would be refused.
        grondtal = 8;
      }
      break;
    default: break;
  }
  uint64_t v = 0;
  bool cijfers = false;
  while (kan()) {
    const int c = CijferWaarde(in[ip], grondtal);
    if (c < 0) break;
    ++ip, ++genomen;
    // Checks against 64 unsigned bits, whatever the size of the destination.
    if (__builtin_mul_overflow(v, static_cast<uint64_t>(grondtal), &v) ||
        __builtin_add_overflow(v, static_cast<uint64_t>(c), &v))
      throw std::overflow_error("Integer overflow while scanning " +
                                std::string(in.substr(start, ip - start)));
    cijfers = true;
  }
  if (!cijfers) return false;
  // Negates modulo 2^64. The low bytes that ZetGeheel keeps are then right for a signed
  // destination of any size: "-5" stores -5.
  waarde = negatief ? 0 - v : v;
  return true;
}

// Setting bit 0x20 turns an ASCII capital into its small letter. b must be in small letters and at
// least as long as a.
bool GelijkZonderCase(std::string_view a, const char* b) {
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != b[i]) return false;
  return true;
}

// Finds the extent of a real at in[ip]; false when it has no digits.
bool MeetReal(std::string_view in, size_t& ip, size_t max) {
  size_t genomen = 0;
  auto kan = [&](size_t extra = 0) { return ip + extra < in.size() && genomen + extra < max; };
  auto cijfer = [&](size_t extra = 0) { return kan(extra) && in[ip + extra] >= '0' && in[ip + extra] <= '9'; };
  if (kan() && (in[ip] == '+' || in[ip] == '-')) ++ip, ++genomen;
  // Needs room for three characters in the field, so a width of 2 does not match "inf".
  if (kan(2)) {
    const std::string_view woord = in.substr(ip, 3);
    if (GelijkZonderCase(woord, "inf") || GelijkZonderCase(woord, "nan")) {
      ip += 3;
      return true;
    }
  }
  bool cijfers = false;
  while (cijfer()) ++ip, ++genomen, cijfers = true;
  if (kan() && in[ip] == '.') {
    ++ip, ++genomen;
    while (cijfer()) ++ip, ++genomen, cijfers = true;
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." alone does not.
  if (!cijfers) return false;
  if (kan() && (in[ip] == 'e' || in[ip] == 'E')) {
    size_t n = 1;
    if (kan(n) && (in[ip + n] == '+' || in[ip + n] == '-')) ++n;
    // The exponent is taken only when a digit follows. Of "1e+" just the "1" is used, and "e+"
    // stays in the input for the rest of the format.
    if (cijfer(n)) {
      ip += n, genomen += n;
      while (cijfer()) ++ip, ++genomen;
    }
  }
  return true;
}

// Converts the text of a real to T, independent of the program's locale;
// a value beyond T's range is an overflow (one too small becomes 0 or a
// denormal).
template <typename T>
T NaarReal(const std::string& tekst) {
  // Made once for each T and kept. The decimal sign must be the point that MeetReal accepts,
  // whatever locale is set.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  errno = 0;
  T waarde;
  if constexpr (std::is_same_v<T, float>) waarde = strtof_l(tekst.c_str(), nullptr, cLocale);
  else if constexpr (std::is_same_v<T, double>) waarde = strtod_l(tekst.c_str(), nullptr, cLocale);
  else waarde = strtold_l(tekst.c_str(), nullptr, cLocale);
  // ERANGE is also set for a value that is too small, so infinity is tested too. The text "inf"
  // itself sets no ERANGE and passes.
  if (errno == ERANGE && std::isinf(waarde))
    throw std::overflow_error("Floating point overflow while scanning " + tekst);
  return waarde;
}

}  // namespace

// Returns how many destinations were filled, not counting those of "%n". The views are moved only
// at the end, so after an exception they are unchanged, though destinations filled earlier keep
// their new values.
int Scanf(std::string_view& invoer, std::string_view& formaat, std::span<const TDoel> doelen) {
  const std::string_view in = invoer, fm = formaat;
  size_t ip = 0, fp = 0, doel = 0;
  int opgeslagen = 0;
  while (fp < fm.size() && ip < in.size()) {
    const char f = fm[fp];
    // A run of blanks in the format matches a run of any length in the input, even an empty one.
    if (IsBlank(f)) {
      while (fp < fm.size() && IsBlank(fm[fp])) ++fp;
      while (ip < in.size() && IsBlank(in[ip])) ++ip;
      continue;
    }
    if (f != '%' || (fp + 1 < fm.size() && fm[fp + 1] == '%')) {
      if (in[ip] != f) break;
      ++ip;
      fp += f == '%' ? 2 : 1;
      continue;
    }

    size_t p = fp + 1;
    TRichtlijn r;
    if (!LeesRichtlijn(fm, p, r)) break;
    // These three take blanks as they come. For the other types the skipped blanks stay consumed
    // even if the conversion then fails.
    if (r.type != 'c' && r.type != '[' && r.type != 'n')
      while (ip < in.size() && IsBlank(in[ip])) ++ip;
    // Type m is accepted by LeesRichtlijn but ends the scan here.
    if (ip >= in.size() || r.type == 'm') break;
    const TDoel* d = nullptr;
    if (!r.onderdruk) {
      // Checked before any conversion, so a missing, null or wrongly typed destination stops the
      // scan with the field still in the input. A suppressed directive uses up no destination.
      if (doel >= doelen.size() || IsNil(doelen[doel]) || !Past(doelen[doel], r)) break;
      d = &doelen[doel];
    }
    const size_t max = r.breedte ? r.breedte : SIZE_MAX;
    size_t eind = ip;
    bool gelukt = true;
    switch (r.type) {
      case 'n':
        // The count runs from the start of the input given to this call, including skipped blanks.
        if (d) ZetGeheel(*d, ip);
        break;
      case 'e': case 'f': case 'g': {
        gelukt = MeetReal(in, eind, max);
        if (!gelukt) break;
        const std::string tekst(in.substr(ip, eind - ip));
        // A suppressed real is converted all the same, so one out of range throws here too.
        if (!d) NaarReal<long double>(tekst);
        else if (auto* f4 = std::get_if<float*>(d)) **f4 = NaarReal<float>(tekst);
        else if (auto* f8 = std::get_if<double*>(d)) **f8 = NaarReal<double>(tekst);
        else *std::get<long double*>(*d) = NaarReal<long double>(tekst);
        break;
      }
      case 's': case '[': case 'c': {
        // Without a width c takes one character; "%5c" takes up to five, fewer if the input ends
        // first.
        while (eind < in.size() && eind - ip < (r.type == 'c' && !r.breedte ? 1 : max)) {
          const unsigned char c = static_cast<unsigned char>(in[eind]);
          if (r.type == 's' && IsBlank(in[eind])) break;
          if (r.type == '[' && !r.set.test(c)) break;
          ++eind;
        }
        gelukt = eind > ip;
        // A text that does not fit fails the directive. For c no zero byte is added, so a buffer
        // of exactly the field's length is enough.
        if (gelukt && d) gelukt = ZetTekst(*d, in.substr(ip, eind - ip), r.type != 'c');
        break;
      }
      default: {  // integers
        uint64_t w;
        gelukt = LeesGeheel(in, eind, max, r.type, w);
        if (gelukt && d) ZetGeheel(*d, w);
        break;
      }
    }
    if (!gelukt) break;
    // Input and format move on together and only after success, so a failed directive stays at the
    // front of the remaining format.
    ip = eind;
    fp = p;
    if (d) {
      ++doel;
      if (r.type != 'n') ++opgeslagen;
    }
  }
  invoer.remove_prefix(ip);
  formaat.remove_prefix(fp);
  return opgeslagen;
}

// Reads with "%i", so "$1F" and "0x1F" work as well as "31". The number passes through 32 bits and
// its low byte is kept: "258" gives 2. When nothing can be read, waarde becomes 0 and the result
// is false.
bool LeesByte(std::string_view& invoer, uint8_t& waarde) {
  int32_t getal = 0;
  std::string_view formaat = "%i";
  const TDoel doel[] = {&getal};
  const bool gelukt = Scanf(invoer, formaat, doel) == 1;
  waarde = static_cast<uint8_t>(getal);
  return gelukt;
}

}  // namespace Scanf_c
