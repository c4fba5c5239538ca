/*
 * Moves braking records between tab-separated "snel" lines and TFileSnel through one file object
 * and one buffer record, which the functions here share. Opening creates the buffer, each line
 * read overwrites it, and closing frees it, so a reference into RecSnel must not be kept past the
 * close. Both readers fill the buffer through the same parser and differ in how they treat a line
 * that does not convert.
 */
#include "u_varfilsnel.h"

#include <limits>
#include <stdexcept>

namespace u_varfilsnel {

using namespace u_varfilbaan;

namespace {

// The old swap deleted "snel.dba" before renaming "snel.new": a left-over new
// copy is the whole file.
TTagBestand g_snel("Snel.dba", "snel.new", "");

}  // namespace

std::unique_ptr<TFileSnel> RecSnel;

void VolgendVeld(std::string& Regel, TVeld& Veld) { u_varfilbaan::VolgendVeld(Regel, Veld); }

void OpenSnel(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  // While a file is open, another open is ignored whatever its mode, name or folder; close first
  // to switch.
  if (g_snel.IsOpen()) return;
  g_snel.Open(Modus, Naam, Map);
  RecSnel = std::make_unique<TFileSnel>();
}

void SluitSnel() {
  g_snel.Sluit();
  RecSnel.reset();
}

void SchrijfSnel(const TFileSnel& x) {
  TTagRegel r("snel");
  r.Tekst(x.Sleutel).Getal(x.Waarde).Getal(x.Leer1).Getal(x.Leer2).Bool(x.Geleerd).Getal(x.Leer3);
  SchrijfTagRegel(g_snel, SluitSnel, r);
}

namespace {

bool IsSnelTag(const std::string& t) { return t == "snel"; }

// Fills RecSnel from the fields of one line (after its tag).
void VulSnel(std::string& r) {
  TFileSnel& x = *RecSnel;
  x.Sleutel = VeldTekst(r);
  x.Waarde = VeldGetal(r, 0);
  TVeld leer1;
  VolgendVeld(r, leer1);
  x.Leer1 = leer1 ? static_cast<uint8_t>(NaarGetal(*leer1)) : 0;
  x.Leer2 = VeldGetal<uint8_t>(r, 100);
  x.Geleerd = VeldBool(r, false);
  int32_t leer3 = VeldGetal(r, 0);
  // A count above 3 also withdraws the learned mark: 4 gives Leer3 0 and Geleerd false.
  if (leer3 > 3) {
    x.Leer3 = 0;
    x.Geleerd = false;
  } else {
    x.Leer3 = static_cast<uint8_t>(leer3);
  }
  // Files of the older format kept the value in thousands.
  if (!leer1) {
    // Multiplying in 64 bits lets the range check see the true product: 3000000 becomes
    // 3000000000, above 2147483647, and throws.
    int64_t waarde = int64_t{x.Waarde} * 1000;
    if (waarde > std::numeric_limits<int32_t>::max() || waarde < std::numeric_limits<int32_t>::min())
      throw std::overflow_error("Remgegevens: waarde " + std::to_string(x.Waarde) + " te groot");
    x.Waarde = static_cast<int32_t>(waarde);
  }
  x.Vrij1 = 0;
  x.Vrij2 = 0;
}

}  // namespace

bool LeesSnel() { return LeesTagRegel(g_snel, SluitSnel, IsSnelTag, VulSnel); }

bool LeesSnelOfFout(std::optional<TSnelFout>& Fout) {
  Fout.reset();
  if (!g_snel.IsOpen() || g_snel.Schrijft())
    throw platform::EInOutError("Bestand " + g_snel.Naam() + " is niet geopend om te lezen");
  std::string rest;
  try {
    if (!g_snel.ZoekTag(IsSnelTag, rest)) {
      SluitSnel();
      return false;
    }
  } catch (...) {
    SluitSnel();
    throw;
  }
  // Rebuilt before parsing, because VulSnel consumes rest field by field.
  const std::string tekst = "snel\t" + rest;
  try {
    VulSnel(rest);
  } catch (const platform::EConvertError& e) {
    Fout = TSnelFout{g_snel.RegelNummer(), tekst, e.what()};
  } catch (const std::overflow_error& e) {
    Fout = TSnelFout{g_snel.RegelNummer(), tekst, e.what()};
  }
  // VulSnel may have filled some fields before it threw.
  if (Fout) *RecSnel = TFileSnel{};
  return true;
}

void OpenSnelNieuw(bool Nieuw, const std::string& Map) {
  if (Nieuw)
    OpenSnel(1, "", Map);
  else
    OpenSnel(0, "", Map);
}

void SluitSnelNieuw(bool Nieuw, const std::string& Map) {
  (void)Map;
  if (!Nieuw || !g_snel.Schrijft()) {
    SluitSnel();
    return;
  }
  try {
    g_snel.Bevestig();
  } catch (...) {
    RecSnel.reset();
    throw;
  }
  RecSnel.reset();
}

}  // namespace u_varfilsnel
