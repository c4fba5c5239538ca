#pragma once
// Route search: a depth-first search over the block graph from the frontmost
// block a locomotive holds to a destination block, with a shrinking depth
// bound, a block budget and a time budget. The route found becomes a
// temporary fixed train route of the locomotive (steps written to a
// temporary step file, read back as the route's steps), which the
// reservation then follows. While it searches, window messages are processed
// (TLokDiensten::VerwerkBerichten); the run record and the model stay valid
// meanwhile: a removal of the record is deferred until the search returns,
// and a stop, a removal or a model reload makes the search return without
// loading a route.
#include <cstdint>
#include <string>
#include <vector>

namespace u_varrdn { class TBlok; }

namespace u_lok {

class TLokRij;

// The log category of the route-search lines (communication log).
constexpr uint32_t kLogZoekRoute = 64;

// What every level of one search shares.
struct TZoekContext {
  TLokRij* Lok = nullptr;
  u_varrdn::TBlok* Doel = nullptr;
  int Diepte = 0;                  // 0 normal search; else panel mode with this many blocks at most
  std::string Toegestaan;          // panel mode: block numbers the route may use
  bool Bovenleiding = false;       // the train needs overhead wire
  int Treinlengte = 0;             // cm
  bool MagKeren = false;           // the locomotive may reverse at all
  int64_t Start = 0;               // ticks
  int64_t Deadline = 0;
  int64_t VolgendBericht = 0;
  int64_t Bezocht = 0;             // visited blocks
  bool Afgebroken = false;         // a stop, removal or model reload came in
  bool PanelModus() const { return Diepte != 0; }
};

// Searches a route for Lok to Doel and loads it as the locomotive's
// temporary fixed route (see above). Diepte 0: normal search with the
// "AutoZoek" settings; non-zero: panel mode, at most Diepte blocks (0..255),
// only through the blocks numbered in Toegestaan.
void ZoekRoute(TLokRij* Lok, u_varrdn::TBlok* Doel, int Diepte, const std::string& Toegestaan);

// One level of the search: Blok (at level Niveau) entered from VanBlok.
// Resultaat gets the best route from Blok to the destination as a comma list
// of block ids after Blok; empty when none. Pad: the numbers of the blocks
// walked at levels 1 and deeper. MaxNiveau is lowered when a route is found.
void ZoekRouteStap(int Niveau, const std::string& Keten, int& MaxNiveau, std::string& Resultaat,
                   std::vector<int> Pad, bool Keren, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok,
                   TZoekContext& Context);

// The alternatives of the block with id VolgendId, reached from Huidig
// (entered from Vorig), that lead on to the block with id DaarnaId, as a comma
// list of ids. MagKeren: the locomotive may reverse (the reverse flag of the
// planned exit must then match).
std::string ZoekAlternatieveBlokken(u_varrdn::TBlok* Vorig, u_varrdn::TBlok* Huidig, int32_t VolgendId,
                                    int32_t DaarnaId, bool MagKeren);

// The step line of one block of a found route (14 TAB-ended fields, CR LF).
std::string MaakZoekRouteRegel(int32_t BlokId, int Rijgedrag, bool MagKeren, const std::string& Alternatieven);

// ---- The run record while a search runs ----
// A search is on the stack (for any locomotive).
bool IsRouteZoekenBezig();
// A search for Rij is on the stack.
bool IsRouteZoekenBezig(const TLokRij* Rij);
// The run record is about to be freed: true when a search for it is still
// on the stack (that search frees it when it returns); otherwise its search
// route header is freed now and false is returned.
bool HoudLokRijVastVoorZoeken(TLokRij* Rij);
// The model is about to be freed: every running search returns without
// touching it again.
void BreekRouteZoekenAf();

}  // namespace u_lok
