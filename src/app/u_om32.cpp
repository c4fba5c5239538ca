/*
 * Turns the text of an OM32 configuration file into checked lines. The text is cut into lines, the
 * header is compared, and each later line is split into three numbers and a rest. A line that does
 * not parse ends the reading with Fout set, while one with a number out of range is only noted in
 * Overgeslagen and reading goes on. Regels therefore holds only lines that passed the range
 * checks.
 */
#include "u_om32.h"

#include <charconv>

namespace u_om32 {

namespace {

// A whole number with optional blanks around it.
bool LeesGetal(std::string Tekst, int& Getal) {
  const size_t begin = Tekst.find_first_not_of(" \t");
  const size_t eind = Tekst.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  Tekst = Tekst.substr(begin, eind - begin + 1);
  auto [p, fout] = std::from_chars(Tekst.data(), Tekst.data() + Tekst.size(), Getal);
  // The number must reach the end of the text: "12a" stops at the a and is refused, as is a value
  // too large for int.
  return fout == std::errc() && p == Tekst.data() + Tekst.size();
}

}  // namespace

TConfiguratie LeesConfiguratie(const std::string& Inhoud, const std::string& Bestand) {
  TConfiguratie c;
  std::vector<std::string> regels;
  // A newline at the very end of the text adds no empty last line.
  for (size_t begin = 0; begin < Inhoud.size();) {
    size_t eind = Inhoud.find('\n', begin);
    if (eind == std::string::npos) eind = Inhoud.size();
    std::string regel = Inhoud.substr(begin, eind - begin);
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    regels.push_back(regel);
    begin = eind + 1;
  }
  if (regels.empty()) return c;
  if (regels[0] != "\"OM32 Config\"") {
    c.Fout = "Configfile is niet geldig als configuratiebestand voor de OM32 serial!\nZie bestand: " + Bestand;
    return c;
  }
  for (size_t i = 2; i < regels.size(); ++i) {
    const std::string& regel = regels[i];
    if (regel.find_first_not_of(" \t") == std::string::npos) continue;
    const std::string plaats = Bestand + ", regel " + std::to_string(i + 1);
    std::string velden[3];
    size_t begin = 0;
    bool compleet = true;
    for (int v = 0; v < 3; ++v) {
      const size_t komma = regel.find(',', begin);
      // Only the third field may go without a comma: "1,5,200" is complete with an empty Rest,
      // "1,5" is not.
      if (komma == std::string::npos && v < 2) {
        compleet = false;
        break;
      }
      velden[v] = regel.substr(begin, komma == std::string::npos ? std::string::npos : komma - begin);
      begin = komma == std::string::npos ? regel.size() : komma + 1;
    }
    TRegel r;
    if (!compleet || !LeesGetal(velden[0], r.Module) || !LeesGetal(velden[1], r.Uitgang) ||
        !LeesGetal(velden[2], r.Waarde)) {
      c.Fout = "Configuratiebestand OM32 serial: regel " + std::to_string(i + 1) + " is geen geldige regel (" +
               regel + ").\nZie bestand: " + Bestand;
      return c;
    }
    // Later commas stay in the rest: "1,5,200,a,b" gives "a,b".
    r.Rest = begin < regel.size() ? regel.substr(begin) : std::string();
    if (r.Module < 1)
      c.Overgeslagen.push_back("OM32 serial: module " + std::to_string(r.Module) + " bestaat niet (" + plaats + ")");
    else if (r.Uitgang < 0 || r.Uitgang > 32)
      c.Overgeslagen.push_back("OM32 serial: uitgang " + std::to_string(r.Uitgang) + " bestaat niet (" + plaats + ")");
    else if (r.Waarde < 0 || r.Waarde > 255)
      c.Overgeslagen.push_back("OM32 serial: waarde " + std::to_string(r.Waarde) + " buiten 0..255 (" + plaats + ")");
    else
      c.Regels.push_back(r);
  }
  return c;
}

}  // namespace u_om32
