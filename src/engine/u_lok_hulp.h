#pragma once
// Small helpers that many of the engine's source files use.
#include <cstdint>
#include <string>

#include "u_lok_gebeurtenis.h"
#include "u_tick.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok::hulp {

// A tick field that holds no time.
inline constexpr int64_t kGeen = u_tick::kNietGewapend;

inline std::string Hoofdletters(std::string Tekst) {
  for (char& c : Tekst)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Tekst;
}

inline void Log(uint32_t Categorie, const std::string& Tekst) {
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(Categorie, Tekst);
}

// A point of a route that no detector reports ("Rijden...").
inline bool IsVirtueel(const std::string& Punt) { return Punt.rfind("Rijden", 0) == 0; }

inline std::string BlokNummer(const u_varrdn::TBlok* Blok) {
  return Blok ? std::to_string(Blok->Nummer) : std::string("?");
}

// Plans the timed switch Letter/Stand of a function Ms from now.
inline void Plan(TLokRij& Rij, char Letter, char Stand, int64_t Ms, bool Houden) {
  PlanFunctieSchakeling(Rij, std::string{Letter, Stand} + MaakTijdCode(Ms), Houden);
}

}  // namespace u_lok::hulp
