#pragma once
// The departure condition of a fixed-route row, one text whose form depends
// on the stop behaviour: minutes of the hour (3), occupancy points (4), train
// types in blocks (5), wagon loading (10) and double traction (11). Reading
// and writing are each other's inverse for every text the editor writes;
// numbers that do not convert count as missing, never as an error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace u_dvhvertrek {

// 3: the minutes 0 to 59, ascending ("0,15,30,45").
std::vector<int> LeesMinuten(const std::string& Tekst);
std::string SchrijfMinuten(std::vector<int> Minuten);

// 4: "*", the mode (1 all occupied, 2 at least one, 3 all occupied and free
// again) and the detector numbers ("*2,101,102"). A text without "*" is a
// list of detectors with mode 2.
struct TBezetmelders {
  int Modus = 0;  // 0: none chosen
  std::vector<int> Melders;
};
TBezetmelders LeesBezetmelders(const std::string& Tekst);
std::string SchrijfBezetmelders(const TBezetmelders& B);

// 5: train type ids joined by "|", then 0 (in one of the blocks) or 1
// (stands still in one of them), then the block ids ("3|7,1,12,15"). Only a
// text of three or more items is read.
struct TTreintypeInBlok {
  std::vector<int32_t> Types;
  int Wanneer = -1;  // -1: none chosen
  std::vector<int32_t> Blokken;
};
TTreintypeInBlok LeesTreintypeInBlok(const std::string& Tekst);
std::string SchrijfTreintypeInBlok(const TTreintypeInBlok& T);

// 10: nine items joined by "|"; older, shorter texts get their defaults.
struct TWagenlading {
  int Melder = 0;
  bool HeeftMelder = false;
  int EindeNaMs = 1000;
  int SnelGeijkt = 10;
  int SnelDecoder = 4;
  int Stoptijd = 5;
  bool OverslaanEerste = true;
  int32_t AcloVolgende = 0;
  int32_t AcloSchuiftOp = 0;
  int32_t AcloAfbreken = 0;
};
// The text with the defaults of older forms filled in.
std::string VulWagenladingAan(const std::string& Tekst);
TWagenlading LeesWagenlading(const std::string& Tekst);
std::string SchrijfWagenlading(const TWagenlading& W);

// 11: "W" wait to be coupled, "A" couple to the train in a block, "L" uncouple.
struct TTractie {
  char Soort = 0;  // 'W', 'A', 'L'; 0: none chosen
  // W
  int Voorste = -1;        // 0 the present loco, 1 the coupling one; -1 none
  bool ToonRijwindow = false;
  int LichtVoor = -1;      // 0 "N.v.t." .. 4 "Uit"; -1 none
  int LichtAchter = -1;
  bool Elektrisch = false;
  bool Vrijmaken = false;  // clear the stop detector by backing up
  int WachttijdKeren = 0;  // seconds, 0 to 30
  int MaxSnelheid = 0;     // km/h, 0 to 50
  // A
  int32_t Blok = 0;        // 0: none
  bool KeerVoorAankoppelen = false;
  int32_t Handregelaar = -1;  // -1: automatic
  int Vrijgave = 0;        // 1 to 3; 0 none
  // L
  int Volgorde = -1;       // 0 front loco leaves first, 1 last; -1 none
  int32_t VanBlok = 0, NaarBlok = 0;  // 0: no pair
  bool KeerVoorStart = false;
};
TTractie LeesTractie(const std::string& Tekst);
// Empty when a required part is missing.
std::string SchrijfTractie(const TTractie& T);
// The missing parts, one "- ..." line each, as the dialog lists them.
std::vector<std::string> OntbrekendeDelen(const TTractie& T);

// The validation messages of the condition dialog (empty: it passes).
std::string ControleerMinuten(const std::vector<int>& Minuten);
std::string ControleerBezetmelders(const TBezetmelders& B);
std::string ControleerTreintypeInBlok(const TTreintypeInBlok& T);
std::string ControleerWagenlading(const TWagenlading& W);
std::string ControleerTractie(const TTractie& T);

}  // namespace u_dvhvertrek
