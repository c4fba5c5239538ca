#pragma once
// An ordered list of at most ten occupancy points of a run from one block
// into the next, and its text form: a header of four letters, "@", and the
// points joined by "|". The letters name the points that release the
// previous block, start braking to the average and to the minimum speed and
// start the route setting ("A" point 1 .. "J" point 10; character 255 in the
// last two: none). A point is detector, step, free, distance and time
// joined by "#"; the detector is a stored detector number or "Rijden".
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace u_bztpunten {

constexpr int kMaxPunten = 10;
constexpr char kGeen = '\xFF';
constexpr const char* kRijden = "Rijden";

struct TBezetmeldPunt {
  std::string Melder;  // display text, "Rijden", or "-" while being removed
  bool Vrij = false;
  int Stap = 0;
  bool GeefVorigVrij = false;
  bool AfremGemiddeld = false;
  bool AfremMinimum = false;
  bool StartWisselstraat = false;
  int Afstand = 0;  // cm, "Rijden" only
  int Tijd = 0;     // seconds, "Rijden" only
  bool operator==(const TBezetmeldPunt&) const = default;
};

struct TOpties {
  bool Uitgebreid = false;     // the extended options: minimum braking, route setting, distance and time
  bool Virtueel = false;       // points reached by driving on ("Rijden")
  bool WdqDatabase = false;
  // Stored number <-> display text of a detector.
  std::function<std::string(int)> NaarTekst;
  std::function<int(const std::string&)> NaarNummer;
};

// Reads a stored list; items whose detector is neither "Rijden" nor a number
// are passed over, an eleventh point is ignored.
std::vector<TBezetmeldPunt> Lees(const std::string& Tekst, const TOpties& Opties);
std::string Schrijf(const std::vector<TBezetmeldPunt>& Punten, const TOpties& Opties);

// Editing, as the points editor does it.
// A detector chosen for point Index (a new point when Index is the count).
void ZetMelder(std::vector<TBezetmeldPunt>& Punten, size_t Index, const std::string& Melder);
// Takes point Index out; with Herstel a mandatory flag that went with it is
// given to point 1.
void Verwijder(std::vector<TBezetmeldPunt>& Punten, size_t Index, bool Herstel = true);
// Moves point Van to position Naar (the points from Naar on shift right).
void Verplaats(std::vector<TBezetmeldPunt>& Punten, size_t Van, size_t Naar);
// The flags by grid row: 3 release, 5 average, 6 minimum, 7 route setting.
// False (and nothing changed) when a mandatory flag is switched off on the
// point that holds it.
bool ZetVlag(std::vector<TBezetmeldPunt>& Punten, size_t Index, int Rij, bool Aan);

// The first fault of the list as the confirming button reports it; empty: none.
std::string Controleer(const std::vector<TBezetmeldPunt>& Punten, bool Uitgebreid);

}  // namespace u_bztpunten
