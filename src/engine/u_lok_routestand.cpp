// The fixed route in the saved state of a run record.
#include "u_lok_routestand.h"

#include <algorithm>
#include <exception>
#include <string>

#include "u_lok_vasteroute.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

// Id 0 is what BewaarVasteRoute writes for a missing block, so it comes back here as null, as does
// any id while no model is loaded.
u_varrdn::TBlok* RouteStandBlok(int32_t Id) {
  return Id > 0 && u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekBlok(Id) : nullptr;
}

// The check compares pointers, so a route that is already on offer does not get a second entry.
void BiedRouteAan(TLokRij& Rij, u_varfil::TFileDvhe* Route) {
  const bool al = std::any_of(Rij.VasteRoutes.begin(), Rij.VasteRoutes.end(),
                              [&](const TRouteItem<u_varfil::TFileDvhe>& i) { return i.Route == Route; });
  if (!al) Rij.VasteRoutes.push_back({std::to_string(Route->id), Route});
}

}  // namespace

void BewaarVasteRoute(const TLokRij& Rij, TFileLsav& Record) {
  Record.VasteRoute = 0;
  Record.VolgendeStap = 0;
  Record.RoutePositie = 0;
  Record.StapBlok = 0;
  Record.StapDoelBlok = 0;
  Record.WachtVoorwaarde = false;
  if (!Rij.VasteRoute) return;
  Record.VasteRoute = Rij.VasteRoute->id;
  Record.VolgendeStap = Rij.VasteRouteIndex;
  // Stays -1 when the current step is not one of the loaded steps; HerstelVasteRoute then skips
  // the load and offers the route again.
  Record.RoutePositie = -1;
  if (Rij.VasteRouteStappen && Rij.VasteRouteStap) {
    const u_varfil::TDvreLijst& stappen = *Rij.VasteRouteStappen;
    // The step is found by its address in the loaded list, and its index is saved because a
    // pointer means nothing after a restart.
    for (size_t i = 0; i < stappen.size(); ++i)
      if (&stappen[i] == Rij.VasteRouteStap) Record.RoutePositie = static_cast<int32_t>(i);
  }
  Record.StapBlok = Rij.VasteRouteBlokken[0] ? Rij.VasteRouteBlokken[0]->Id : 0;
  Record.StapDoelBlok = Rij.VasteRouteBlokken[1] ? Rij.VasteRouteBlokken[1]->Id : 0;
  Record.WachtVoorwaarde = Rij.VasteRouteGeldig;
}

void HerstelVasteRoute(TLokRij& Rij, const TFileLsav& Record) {
  TLokRij& r = Rij;
  r.VasteRoute = nullptr;
  r.VasteRouteStap = nullptr;
  r.VasteRouteIndex = 0;
  r.VasteRouteStand = 0;
  r.VasteRouteGeldig = false;
  r.VasteRouteBlokken = {};
  if (Record.VasteRoute == 0 || !u_varfil::LijstDvhe) return;
  u_varfil::TFileDvhe* route = u_varfil::ZoekRecord(Record.VasteRoute, u_varfil::LijstDvhe);
  if (!route) return;
  bool geladen = false;
  if (Record.RoutePositie != -1) {
    // The load call receives no route argument, so the route is set on the locomotive first; a
    // failed load takes it off again below.
    r.VasteRoute = route;
    try {
      geladen = LeesVasteTreinroute(r, false, false, "");
    } catch (const std::exception& e) {
      if (u_varrdn::f_mdi)
        u_varrdn::f_mdi->SchrijfLog(64, "Treinroute " + std::to_string(route->id) + " niet geladen: " + e.what());
      geladen = false;
    }
  }
  if (!geladen || !r.VasteRouteStappen) {
    r.VasteRoute = nullptr;
    r.VasteRouteStap = nullptr;
    BiedRouteAan(r, route);
    return;
  }
  // Set after the load, so the saved values replace whatever the load left in these fields.
  r.VasteRouteIndex = Record.VolgendeStap;
  r.VasteRouteGeldig = Record.WachtVoorwaarde;
  u_varfil::TDvreLijst& stappen = *r.VasteRouteStappen;
  // The route may have fewer steps than when it was saved: position 5 in a list of 4 steps gives
  // no current step.
  r.VasteRouteStap = Record.RoutePositie >= 0 && static_cast<size_t>(Record.RoutePositie) < stappen.size()
                         ? &stappen[static_cast<size_t>(Record.RoutePositie)]
                         : nullptr;
  r.VasteRouteBlokken = {RouteStandBlok(Record.StapBlok), RouteStandBlok(Record.StapDoelBlok)};
}

}  // namespace u_lok
