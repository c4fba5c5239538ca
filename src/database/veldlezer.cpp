/*
 * Turns tab-separated lines into typed values and back, and splits or joins lists on a separator.
 * Reading takes two steps: VolgendVeld cuts the next field off the line, then a Lees function
 * converts it or, when the field was empty, returns the caller's default. The fields carry no
 * names, so they must be read in the order they were written.
 */
#include "veldlezer.h"

#include <charconv>
#include <cmath>

#include "ansi.h"
#include "u_varfilbaan.h"

namespace veldlezer {

// An empty field and an exhausted line both give nullopt: "a\t\tb" yields "a", nullopt, "b", then
// nullopt on every further call.
std::optional<std::string> VolgendVeld(std::string_view& regel) {
  size_t tab = regel.find('\t');
  std::string_view veld = tab == std::string_view::npos ? regel : regel.substr(0, tab);
  regel = tab == std::string_view::npos ? std::string_view{} : regel.substr(tab + 1);
  if (veld.empty()) return std::nullopt;
  return std::string(veld);
}

// The whole trimmed text must be a number: " +12 " gives 12, "12x" gives nullopt. The plus is
// removed first because from_chars does not accept one.
std::optional<int32_t> AlsGetal(std::string_view tekst) {
  std::string t = platform::Trim(tekst);
  std::string_view s = t;
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int64_t waarde = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), waarde);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  if (waarde < INT32_MIN || waarde > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(waarde);
}

int32_t LeesInt(const std::optional<std::string>& veld, int32_t standaard) {
  return veld ? u_varfilbaan::NaarGetal(*veld) : standaard;
}

uint8_t LeesByte(const std::optional<std::string>& veld, uint8_t standaard) {
  // The cast keeps the low eight bits, so "300" gives 44.
  return veld ? static_cast<uint8_t>(LeesInt(veld, 0)) : standaard;
}

int8_t LeesShortInt(const std::optional<std::string>& veld, int8_t standaard) {
  return veld ? static_cast<int8_t>(LeesInt(veld, 0)) : standaard;
}

uint16_t LeesWord(const std::optional<std::string>& veld, uint16_t standaard) {
  return veld ? static_cast<uint16_t>(LeesInt(veld, 0)) : standaard;
}

bool LeesBool(const std::optional<std::string>& veld, bool standaard) {
  return veld ? u_varfilbaan::NaarBool(*veld) : standaard;
}

std::string LeesTekst(const std::optional<std::string>& veld, const std::string& standaard) {
  return veld ? *veld : standaard;
}

RegelSchrijver::RegelSchrijver(std::string tag) {
  if (!tag.empty()) regel_ = tag + "\t";
}

void RegelSchrijver::Int(int64_t waarde) {
  regel_ += std::to_string(waarde);
  regel_ += '\t';
}

void RegelSchrijver::Bool(bool waarde) {
  regel_ += waarde ? "TRUE\t" : "FALSE\t";
}

void RegelSchrijver::Tekst(std::string_view tekst) {
  regel_ += tekst;
  regel_ += '\t';
}

void VeldSchrijver::Reeel(double waarde, double factor) {
  ++aantal;
  double x = std::nearbyint(waarde * factor);
  // Written as a negated range test so that NaN, which fails every comparison, is caught too. A 0
  // is still written, which keeps the later fields in their positions.
  if (!(x >= -2147483648.0 && x <= 2147483647.0)) {
    overloop = true;
    x = 0;
  }
  w.Int(static_cast<int64_t>(x));
}

std::vector<std::string> SplitsRegels(std::string_view bytes) {
  std::vector<std::string> regels;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view regel = lf == std::string_view::npos ? bytes : bytes.substr(0, lf);
    bytes = lf == std::string_view::npos ? std::string_view{} : bytes.substr(lf + 1);
    // A carriage return is dropped only when a line feed followed it; on an unterminated last line
    // it stays.
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r')
      regel.remove_suffix(1);
    regels.emplace_back(regel);
  }
  return regels;
}

std::vector<std::string> SplitsItems(std::string_view tekst, char sep) {
  std::vector<std::string> items;
  // Empty text gives no items, whereas "a," gives "a" and an empty item.
  if (tekst.empty()) return items;
  size_t begin = 0;
  while (true) {
    size_t p = tekst.find(sep, begin);
    if (p == std::string_view::npos) {
      items.emplace_back(tekst.substr(begin));
      break;
    }
    items.emplace_back(tekst.substr(begin, p - begin));
    begin = p + 1;
  }
  return items;
}

std::string VoegSamen(const std::vector<std::string>& items, char sep) {
  std::string uit;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) uit += sep;
    uit += items[i];
  }
  return uit;
}

}  // namespace veldlezer
