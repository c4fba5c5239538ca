#include "u_prcfil.h"

namespace u_prcfil {

// ---- Numbering per command-station kind ----

}  // namespace u_prcfil

#include <climits>
#include <stdexcept>

#include "berichten.h"
#include "u_varia.h"

namespace u_prcfil {

namespace {

// A whole number in a text: leading spaces, an optional sign and decimal
// digits, nothing behind them. Anything else raises std::invalid_argument.
int TekstNaarGetal(const std::string& tekst) {
  size_t i = 0;
  while (i < tekst.size() && tekst[i] == ' ') ++i;
  bool negatief = false;
  if (i < tekst.size() && (tekst[i] == '+' || tekst[i] == '-')) negatief = tekst[i++] == '-';
  const size_t begin = i;
  long long waarde = 0;
  for (; i < tekst.size() && tekst[i] >= '0' && tekst[i] <= '9'; ++i) {
    waarde = waarde * 10 + (tekst[i] - '0');
    if (waarde > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (i == begin || i != tekst.size() || waarde > static_cast<long long>(INT_MAX) + negatief)
    throw std::invalid_argument("'" + tekst + "' is geen geldig geheel getal");
  return static_cast<int>(negatief ? -waarde : waarde);
}

// Like TekstNaarGetal, with a default for a text that is no number.
int TekstNaarGetalDef(const std::string& tekst, int standaard) {
  try {
    return TekstNaarGetal(tekst);
  } catch (const std::invalid_argument&) {
    return standaard;
  }
}

// The kinds with s88-style feedback modules: module * 100 + contact 1..16.
bool IsS88Soort(uint8_t digsys) {
  switch (digsys) {
    case 2: case 6: case 8: case 10: case 12: case 13: return true;
    default: return false;
  }
}

// Old naming shows the detectors of these kinds as one sequential number.
bool OudeNaamgeving(uint8_t digsys) {
  return u_varia::BztNaamOld && (IsS88Soort(digsys) || digsys == 15);
}

// The kinds for which the numbering has a rule.
bool HeeftRegel(uint8_t digsys) { return digsys <= 15 && digsys != 9 && digsys != 11 && digsys != 14; }

int NaarInt(long long waarde, const char* routine) {
  if (waarde > INT_MAX || waarde < INT_MIN)
    throw std::overflow_error(std::string(routine) + ": " + std::to_string(waarde));
  return static_cast<int>(waarde);
}

}  // namespace

int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys) {
  std::string s = tekst;
  if (OudeNaamgeving(digsys) && s.rfind('H', 0) != 0) {
    const int t = TekstNaarGetalDef(s, 0);
    if (t >= 1) {
      const long long per = digsys == 15 ? 8 : 16;
      const long long basis = digsys == 15 ? 10 : 100;
      const long long n = t - 1;
      return NaarInt((n / per + 1) * basis + 1 + n % per, "BezetNaarNummerDigsys");
    }
    // Not a sequential number: a number without a module (0 and the numbers
    // that old naming cannot show) comes in the dotted form.
  }
  std::string zonderPunten;
  for (char c : s)
    if (c != '.') zonderPunten += c;
  s = zonderPunten;

  if (s.empty()) return 0;
  if (s[0] == 'H') {
    const int n = TekstNaarGetal(s.substr(1, 99));
    if (n == INT_MIN) throw std::overflow_error("BezetNaarNummerDigsys: " + tekst);
    return -n;
  }
  return TekstNaarGetal(s);
}

int BezetNaarNummer(const std::string& tekst) {
  if (!HeeftRegel(u_varia::DigitaalSysteem))
    platform::ToonMelding("BezetNaarNummerDigsys: aanvullen!!");
  return BezetNaarNummerDigsys(tekst, u_varia::DigitaalSysteem);
}

std::string BezetNaarStringDigsys(int n, uint8_t digsys) {
  if (n < 0) {
    // HSI-88 contact: "H" module "." two-digit contact.
    if (n == INT_MIN) throw std::overflow_error("BezetNaarStringDigsys: " + std::to_string(n));
    std::string s = std::to_string(-n);
    while (s.size() < 3) s.insert(0, "0");
    return "H" + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
  }
  if (OudeNaamgeving(digsys)) {
    const int per = digsys == 15 ? 8 : 16;
    const int basis = digsys == 15 ? 10 : 100;
    const int module = n / basis;
    const int contact = n % basis;
    // Only a contact of a module has a sequential number; any other stored
    // number (0: no detector) shows in the dotted form, which reads back.
    if (module >= 1 && contact >= 1 && contact <= per)
      return std::to_string((module - 1) * per + contact);
  }
  std::string s = std::to_string(n);
  if (n > 0 && HeeftRegel(digsys) && digsys != 5 && digsys != 7) {
    const size_t a = IsS88Soort(digsys) ? 2 : 1;
    while (s.size() <= a) s.insert(0, "0");
    return s.substr(0, s.size() - a) + "." + s.substr(s.size() - a);
  }
  return s;
}

std::string BezetNaarString(int n) {
  if (!HeeftRegel(u_varia::DigitaalSysteem))
    platform::ToonMelding("BezetNaarStringDigsys: aanvullen!");
  return BezetNaarStringDigsys(n, u_varia::DigitaalSysteem);
}

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil
