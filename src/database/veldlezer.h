#pragma once
// Fields of the TAB-separated lines of the side files and the run-state file:
// cutting the next field off a line, converting it with its default when it
// is absent, and writing fields back. Texts are raw bytes and pass unchanged.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bestandsfouten.h"

namespace veldlezer {

// A field that does not convert (text in a number field): the conversion
// error of the tagged files.
using ConversieFout = platform::EConvertError;

// Cuts the first field off a line: the text up to the first TAB, or the rest
// of the line when there is none. An empty text counts as absent (nullopt);
// a line that has run out keeps giving absent fields.
std::optional<std::string> VolgendVeld(std::string_view& regel);

// The conversions are those of the tagged files (u_varfilbaan.NaarGetal and
// NaarBool), so every file of the database accepts the same forms.
// A 32-bit integer; absent gives the default. Throws ConversieFout.
int32_t LeesInt(const std::optional<std::string>& veld, int32_t standaard);
// Cut to the width of the record field (low bytes kept).
uint8_t LeesByte(const std::optional<std::string>& veld, uint8_t standaard);
int8_t LeesShortInt(const std::optional<std::string>& veld, int8_t standaard);
uint16_t LeesWord(const std::optional<std::string>& veld, uint16_t standaard);
// "TRUE"/"FALSE" in any letter case, or a number (0 is false).
bool LeesBool(const std::optional<std::string>& veld, bool standaard);
std::string LeesTekst(const std::optional<std::string>& veld, const std::string& standaard = {});

// Writing: each field followed by a TAB.
class RegelSchrijver {
 public:
  explicit RegelSchrijver(std::string tag = {});
  void Int(int64_t waarde);
  void Bool(bool waarde);
  void Tekst(std::string_view tekst);
  // The line with CR LF.
  std::string Regel() const { return regel_ + "\r\n"; }

 private:
  std::string regel_;
};

// Visitors for a record's list of fields: the same list of calls writes a
// line (VeldSchrijver) or reads one (VeldLezer), so the two keep one order.
//   Veld(member, default)  integer of the member's width, or Boolean
//   Veld(member)           text
//   Reeel(member, factor)  a real as a whole number of 1/factor
//   Vast(text)             a fixed field: written as given, skipped on reading
class VeldSchrijver {
 public:
  explicit VeldSchrijver(std::string tag) : w(std::move(tag)) {}
  template <class T>
  void Veld(const T& waarde, T) {
    ++aantal;
    if constexpr (std::is_same_v<T, bool>)
      w.Bool(waarde);
    else
      w.Int(waarde);
  }
  void Veld(const std::string& tekst) { ++aantal, w.Tekst(tekst); }
  void Vast(const char* tekst) { ++aantal, w.Tekst(tekst); }
  // A value that does not fit 32 bits after scaling is written as 0 and
  // noted in overloop, so that the later fields keep their columns.
  void Reeel(double waarde, double factor);

  RegelSchrijver w;
  int aantal = 0;
  bool overloop = false;
};

class VeldLezer {
 public:
  explicit VeldLezer(std::string_view velden) : rest(velden) {}
  template <class T>
  void Veld(T& doel, T standaard) {
    auto veld = VolgendVeld(rest);
    if constexpr (std::is_same_v<T, bool>)
      doel = LeesBool(veld, standaard);
    else
      doel = veld ? static_cast<T>(LeesInt(veld, 0)) : standaard;
  }
  void Veld(std::string& doel) { doel = LeesTekst(VolgendVeld(rest)); }
  void Vast(const char*) { VolgendVeld(rest); }
  void Reeel(double& doel, double factor) { doel = LeesInt(VolgendVeld(rest), 0) / factor; }

  std::string_view rest;
};

// The lines of a file's bytes: split at LF, a CR before the LF dropped. A last
// line without CR LF is a line too; a lone CR stays in the text.
std::vector<std::string> SplitsRegels(std::string_view bytes);

// Items of a list text separated by sep; an empty text has no items.
std::vector<std::string> SplitsItems(std::string_view tekst, char sep);
std::string VoegSamen(const std::vector<std::string>& items, char sep);

// A decimal integer for a section header or a list item; nullopt when the text
// is not one.
std::optional<int32_t> AlsGetal(std::string_view tekst);

}  // namespace veldlezer
