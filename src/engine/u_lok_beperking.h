#pragma once
// The restriction tables of a run record: the variable train routes that
// apply to the locomotive now, compiled into the tables of its run record,
// and the checks the control step and the route search ask of them.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_varrdn { struct TBlokUitgang; }

namespace u_lok {

// Overview modes of BouwBeperkingen.
enum TBeperkingOverzicht : int {
  kGeenOverzicht = 0,
  kOverzichtPerRoute = 1,   // every item, headed per route
  kOverzichtSamen = 2,      // every item, the routes merged
  kOverzichtHier = 3,       // only what concerns the current position
  kRoutesMetInfo = 4,       // the ids of the applied routes with an info text
};

// Rebuilds the tables of Rij from the routes that apply now. With an
// overview mode the overview text (modes 1 to 3) or the comma list of the
// applied routes that have an info text (mode 4) is returned; otherwise "".
// A series line whose count is not a whole number of 0 or more is left out
// and logged.
std::string BouwBeperkingen(TLokRij& Rij, int Modus = kGeenOverzicht);

// True when the locomotive may enter Blok coming from VanBlok (may be null).
// Voorwaarde: conditional restrictions count. Index: the fixed-route step
// (kHuidigeStap the current one). BestemmingControle: the blocks that may
// only be entered as destination count too. RouteTekst: the comma list of the
// block ids of the path so far (empty: no combined bans). Ingang: the exit
// that leads to the destination (null none). VorigBlok: the block before
// VanBlok.
bool ControleerBlokVerbod(TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok, bool Voorwaarde,
                          int32_t Index, bool BestemmingControle, const std::string& RouteTekst,
                          const u_varrdn::TBlokUitgang* Ingang, u_varrdn::TBlok* VorigBlok);
// Table 0..3 of Verboden: true when Blok is not restricted by it.
bool ControleerVerbodLijst(const TLokRij& Rij, int Tabel, const u_varrdn::TBlok* Blok, bool Voorwaarde);
// Table 4..10 of VerbodTeksten: true when Item is not restricted by it.
bool ControleerVerbodTekst(const TLokRij& Rij, int Tabel, const std::string& Item, bool Voorwaarde);
// Sets StilstandVlag (false while a next block is set) and rebuilds when a
// standstill-dependent route is involved.
void ZetStilstaandVlag(TLokRij& Rij, bool Waarde);
// A combined-ban line ("n,block,...,block", "*" any block) against a route
// text (comma list of block ids).
bool PastRouteTekst(const std::string& Regel, const std::string& Route);
// The last N comma-separated items of Tekst (the whole text when it has no
// more than N).
std::string LaatsteItems(const std::string& Tekst, int N);

// A variable train route is about to be freed: every run record and every
// route release rule drops its reference to it.
void VergeetBeperking(const u_varfil::TFileDrgl* Route);

}  // namespace u_lok
