#pragma once
// The colour schemes of the layout display: reading a scheme of the
// per-database settings file into the program-wide colour tables, applying
// the tables to the model's elements and the layout view, and converting the
// colour section of older versions into a named scheme.
#include <cstdint>
#include <functional>
#include <string>

#include "u_varia.h"

class QWidget;

namespace platform { class TIniFile; }
namespace u_varrdn { class TMdiModel; }

namespace u_kleurenschema {

class TKleurenschemas {
 public:
  // Model: its blocks, turnouts and uncouplers take the colours; it also
  // passes the schemes' notices and log lines on. BaanoverzichtVenster: the
  // layout view's window, nil while there is none.
  TKleurenschemas(u_varrdn::TMdiModel& Model, std::function<QWidget*()> BaanoverzichtVenster);

  // Bevel codes as the settings file stores them (1 lowered, 2 none, 3
  // raised) and as the program keeps them (1 lowered, 0 none, 2 raised).
  static uint8_t CodeNaarRand(int Code);
  static int RandNaarCode(int Rand);
  // Loads scheme Naam (empty: the scheme without a name, section "Kleuren";
  // else "Kleuren-" and the name) of an open settings file into the given
  // tables; nothing without a file. A missing key gives its default; a look
  // whose value has fewer than five items keeps its value, as does one whose
  // items are no numbers (then the operator is told).
  void LeesKleurenschema(platform::TIniFile* Ini, const std::string& Naam,
                         std::string (&TekstKleuren)[u_varia::AantalTekstKleuren],
                         uint32_t (&Kleuren)[u_varia::AantalKleuren], uint8_t& KleurTl, int32_t& KleurIbg,
                         bool& KleurKl);
  // The program-wide colour tables and block settings go to every block,
  // turnout and uncoupler of the model and to the layout view.
  void PasKleurenToe();
  // The colour section of older versions ("kleuren" with long key names) of
  // the open settings file becomes the scheme "eigen", which is then in use.
  // When the new scheme cannot be written the old section stays.
  void ConverteerKleuren();

 private:
  u_varrdn::TMdiModel& model_;
  std::function<QWidget*()> baanoverzichtVenster_;
};

}  // namespace u_kleurenschema
