/*
 * Turns a stored point list into one display line. The text may start with a head, ended by '@',
 * whose characters give the numbers of the entries that get a special note; the entries follow,
 * split by '|', and their parts by '#'. Each entry yields a name and its collected notes, and an
 * entry that yields no name is left out.
 */
#include "u_bztvar.h"

#include <vector>

#include "ansi.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace u_bztvar {

namespace {

using platform::Splits;

// Turns the conversion exception into false; getal then keeps its old value.
bool AlsGetal(const std::string& tekst, int32_t& getal) {
  try {
    getal = u_varfilbaan::NaarGetal(tekst);
    return true;
  } catch (const platform::EConvertError&) {
    return false;
  }
}

void VoegToe(std::string& notitie, const std::string& sep, const std::string& deel) {
  if (!notitie.empty()) notitie += sep;
  notitie += deel;
}

}  // namespace

void GeefBezetPuntenTekst(const std::string& Tekst, std::string& Uit) {
  size_t apen = Tekst.find('@');
  std::string kop = apen == std::string::npos ? std::string("AA\xFF") : Tekst.substr(0, apen);
  std::string rest = apen == std::string::npos ? Tekst : Tekst.substr(apen + 1);
  // A letter counts from 'A' = 1, so 'C' (67) gives 3. A missing character gives 0, which matches
  // no entry as numbering starts at 1.
  auto positie = [&kop](size_t i) {
    unsigned char c = i < kop.size() ? static_cast<unsigned char>(kop[i]) : 0;
    return c >= '@' ? c - 64 : 0;
  };
  int pos1 = positie(0);
  int pos2 = positie(1);
  int pos3 = -1, pos4 = -1;
  if (u_varia::Uitgebreid) {
    if (kop.size() >= 3 && kop[2] != '\xFF') pos3 = static_cast<unsigned char>(kop[2]) - 64;
    if (kop.size() >= 4 && kop[3] != '\xFF') pos4 = static_cast<unsigned char>(kop[3]) - 64;
  }
  Uit.clear();
  int nummer = 0;
  for (const std::string& item : Splits(rest, '|')) {
    // Counted before an entry can be skipped, so the head's positions refer to the stored list and
    // not to the shown one.
    ++nummer;
    std::vector<std::string> delen = Splits(item, '#');
    // Pads to four parts, so that the indexes up to 3 exist for a short entry.
    delen.resize(std::max<size_t>(delen.size(), 4));
    std::string naam;
    int32_t getal = 0;
    if (delen[0] == "Rijden")
      naam = "R" + (delen[3].empty() ? std::string("0") : delen[3]);
    else if (AlsGetal(delen[0], getal))
      naam = u_prcfil::BezetNaarString(getal);
    else
      continue;
    std::string notitie = delen[2] == "1" ? "Vrijkomen" : "";
    int32_t offset = 0;
    if (!delen[1].empty() && AlsGetal(delen[1], offset)) {
      // The offset is taken as a signed byte: 255 shows as -1, and 0 adds no note.
      int8_t o = static_cast<int8_t>(offset);
      if (o > 0) VoegToe(notitie, ",", "+" + std::to_string(o));
      else if (o < 0) VoegToe(notitie, ",", std::to_string(o));
    }
    if (nummer >= 2) {
      if (nummer == pos1) VoegToe(notitie, ", ", "Blok");
      if (nummer == pos2) VoegToe(notitie, ", ", "Gem");
    }
    if (nummer == pos3) VoegToe(notitie, ", ", "Min");
    if (nummer == pos4) VoegToe(notitie, ", ", "Wis");
    Uit += naam;
    if (!notitie.empty()) Uit += " (=" + notitie + ")";
    if (!Uit.empty()) Uit += "  ";
  }
}

}  // namespace u_bztvar
