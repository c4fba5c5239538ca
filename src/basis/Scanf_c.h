#pragma once
// Format-driven scanning of a text, in the manner of C's scanf, with typed
// and bounded destinations: every directive stores through a destination of
// exactly its own type and size, and a text is only written into a buffer
// whose size is known, so no conversion can write past its target.
//
// Format: blanks and control characters (below '!') skip all such characters
// of the input; "%%" matches '%'; any other character must match the input.
// A directive is '%', an optional '*' (convert, do not store), an optional
// width (decimal, not 0), an optional size and a type letter (either case).
//   sizes: H (1 byte), h (2), l (4; for reals 8-byte double), l8 (1), l16 (2),
//          l32 (4), ll and l64 (8), L (8; for reals long double)
//   types: d u o x i (i: "$" or "0x" hexadecimal, leading "0" octal), p,
//          e f g (reals, "INF" and "NAN" too), s (a word), [set], c, n
//          (characters taken so far), m and M (end the scan)
//
// Destinations, directive by directive (suppressed ones take none):
//   integers and n: int8_t*/uint8_t* ... int64_t*/uint64_t* of the size (4
//                   bytes without one); p: hexadecimal, 4 bytes like the others;
//   reals:          float* (no size or l32), double* (l, ll, l64),
//                   long double* (L);
//   s and [set]:    TTekstBuffer (characters and a zero byte) or
//                   std::string* without a size; std::string* with an l
//                   size; TKorteTekst (length byte and characters) with h;
//   c:              TTekstBuffer (characters only, no zero byte) or
//                   std::string*.
// A missing or null destination, or one whose type does not match the
// directive, ends the scan before any input is taken for that directive, as
// does a text that does not fit its buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Scanf_c {

// A character buffer of 'grootte' bytes.
struct TTekstBuffer {
  char* data = nullptr;
  size_t grootte = 0;
};
template <size_t N>
TTekstBuffer Buffer(char (&b)[N]) {
  return {b, N};
}

// A short string: byte 0 holds the length (at most 255), the characters follow.
struct TKorteTekst {
  unsigned char* data = nullptr;
  size_t grootte = 0;
};
template <size_t N>
TKorteTekst KorteTekst(unsigned char (&b)[N]) {
  return {b, N};
}

using TDoel = std::variant<std::nullptr_t, int8_t*, uint8_t*, int16_t*, uint16_t*, int32_t*,
                           uint32_t*, int64_t*, uint64_t*, float*, double*, long double*,
                           std::string*, TTekstBuffer, TKorteTekst>;

// Scans invoer under the control of formaat, storing through doelen. Returns
// the number of values stored ("n" and suppressed directives not counted).
// Both texts are advanced to where the scan stopped; a directive that fails
// leaves formaat at its '%' and invoer behind the blanks it skipped. A number that does not fit in 64 bits throws
// std::overflow_error "Integer overflow while scanning <characters>", a real
// beyond its type's range "Floating point overflow while scanning
// <characters>"; then nothing is stored for it and both texts are unchanged.
int Scanf(std::string_view& invoer, std::string_view& formaat, std::span<const TDoel> doelen);

// Reads one "%i" number off the front of invoer (blanks before it skipped)
// and keeps its low byte; invoer advances past the number. False, with
// waarde 0, when there is no number. Overflow beyond 64 bits throws as Scanf.
bool LeesByte(std::string_view& invoer, uint8_t& waarde);

}  // namespace Scanf_c
