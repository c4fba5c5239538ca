#pragma once
// Fixed train routes of a run record (the queries on its route state, the
// preparation and random choice of a route, the end of a route and the
// pending actions of a step), the stop parameters of an entered block and
// the check whether a locomotive may depart.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_lok_rij.h"

namespace u_lok {

// The step the locomotive is at on its fixed route; null when none.
u_varfil::TFileDvre* GeefHuidigeStap(const TLokRij* Rij);
// The step taken up last: its block booked or reached, VasteRouteIndex
// already past it; null when none (off the route, or not yet at its first).
u_varfil::TFileDvre* GeefOpgenomenStap(const TLokRij* Rij);
// The step taken up is a waiting step ("W" text of kind 11) and the
// locomotive does not run in a multiple traction.
bool IsWachtStap(const TLokRij* Rij);
// Moving on its route at step 1 or later, coming from a step of kind 11.
bool KwamUitWachtStap(const TLokRij* Rij);
// Ends the route once its index has passed the last step of a route that
// may end there, unless an alternative destination is set.
void ControleerEindeVasteRoute(TLokRij& Rij);
// Ending options of BeeindigVasteTreinroute.
constexpr int kRouteVerwijderen = 1;   // a one-time route leaves the locomotive's list
constexpr int kRouteOnthouden = 2;     // the route id goes to AfgelopenRoutes
void BeeindigVasteTreinroute(TLokRij& Rij, int Opties);

// What preparing a route caches: its start, end and via block ids, its own
// block list and its logical action (0 none).
struct TVasteRouteCache {
  int32_t Start = 0;
  int32_t Eind = 0;
  int32_t Via = 0;
  std::string Blokken;
  int32_t Actie = 0;
};
// Looks up and caches the route's blocks and registers it with the main
// window; its alternatives replace its entry of the main window's
// VasteRouteBlokken. False (logged) when its start or end block is unknown.
bool BereidVasteTreinrouteVoor(u_varfil::TFileDvhe* Route);
// The cache of a prepared route; null when the route is not prepared.
const TVasteRouteCache* GeefVasteRouteCache(int32_t RouteId);
// Forgets every prepared route (the model they name is rebuilt or closed).
void VergeetVasteRoutes();
// Forgets one prepared route (it was changed or deleted).
void VergeetVasteRoute(int32_t RouteId);

// Carries out the pending actions due in the current block under Sleutel
// ("B" entering, "s" put in the block by the route, "E" departing); for "E"
// only those whose step mark is at least Merk and, with Vlag, that claim.
void VoerActiesUit(TLokRij& Rij, const std::string& Sleutel, int Merk, bool Vlag);
// Copies a step's actions into PendingActies for Blok, under Sleutel when it
// is not empty, else under their own key.
void KopieerStapActies(TLokRij& Rij, const std::vector<std::unique_ptr<TDvreActie>>* Acties,
                       u_varrdn::TBlok* Blok, const std::string& Sleutel = {});
// Takes up the current step in Blok (its actions, its text marks).
void NeemStapOp(TLokRij& Rij, u_varrdn::TBlok* Blok);

// The stop parameter of kind 0..9 for Blok: 0 no stop (1 true, 0 false),
// 1 minimum wait, 2 maximum wait (s), 3 stop chance (%), 4 extra departure
// delay (s), 5 / 6 / 7 minimum / average / maximum step, 8 / 9 the two
// decoder steps.
double BepaalStopParameters(TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort);

// True when the locomotive may depart now; a reason goes to VerbodMelding.
bool MagVertrekken(TLokRij& Rij);

// The light mode of a step, kind 1..4, and its undoing.
void ZetStapLichtModus(TLokRij& Rij, int Soort);
void HerstelLichtModus(TLokRij& Rij);

// ---- Loading, starting and removing routes (u_lok_vasteroute2.cpp) ----

// Loads VasteRoute into the run record. Handtekening empty: load;
// "bijeinde": reload at the end of a repeating route; any other text: the
// signature of an edited route, reloaded only when it equals the loaded one
// (else a route with the same start and first step is marked for a reload at
// its end). Melden: the route's blocks may be claimed at once; ClaimsWissen:
// every claim of the locomotive is removed. True when a route was loaded.
bool LeesVasteTreinroute(TLokRij& Lok, bool Melden, bool ClaimsWissen, const std::string& Handtekening);
// Frees the loaded steps and their run data; without Handtekening the
// position on the route is reset too.
void WisVasteRouteItems(TLokRij& Lok, bool Handtekening, bool ClaimsWissen);
// Gives the locomotive the route's first step block as destination when the
// route can start from where the locomotive is.
void StartVasteTreinroute(TLokRij& Lok, u_varfil::TFileDvhe* Route);
// Removes the route from the locomotive's list (written into its record) and
// ends it when it is the running one.
void VerwijderVasteTreinroute(TLokRij& Lok, u_varfil::TFileDvhe* Route);
// A locomotive on a fixed route that waits for a departure minute takes the
// first minute of its current step's list after the present model minute
// (only while the model clock runs); a list without a minute of the hour
// leaves it no departure minute, as at the stop itself.
void HerberekenVertrektijd(TLokRij& Lok);
// On a fixed route of kind 2 (repeating).
bool IsHerhalendeVasteTreinroute(const TLokRij& Lok);
// Writes the timetable list (ids of existing timetables of kind "R", "L" or
// "C") into Record, or without one into the locomotive's own LOKO record.
void SchrijfDienstregelingen(TLokRij& Lok, u_varfil::TFileLoko* Record);
// Writes the fixed-route list into Record, or into the locomotive's record.
void SchrijfVasteTreinroutes(TLokRij& Lok, u_varfil::TFileLoko* Record);
// The turnouts excluded for the locomotive (those for fixed routes while it
// is on one); empty without a locomotive.
void GeefUitgeslotenWissels(const TLokRij* Lok, std::string& Tekst);

}  // namespace u_lok
