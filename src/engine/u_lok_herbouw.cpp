// A run record kept over a rebuild of the model: taken off the old model,
// emptied of every pointer into it, and linked to the new one by id.
#include "u_lok_herbouw.h"

#include <algorithm>

#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_stoppen.h"
#include "u_lok_tractie.h"

namespace u_lok {

void HaalVanModel(TLokRij& Rij) {
  TLokRij& r = Rij;
  // A multiple traction is made anew by the restore that follows the rebuild;
  // its leader lets its units go while their blocks still exist.
  if (r.Leider) {
    TLokRij* leider = r.TractieRol == 2 ? r.Leider : &r;
    WisBlokgegevens(leider, nullptr, 0, kTractieStil | kTractieGeenMelding);
  }
  // The crash-protection line keeps the place the rebuild restores; leaving
  // the old model is no leaving of the layout, so no cancelling line.
  r.CrashSchrijven = false;
  HaalLokVanBaan(&r);
  VrijgevenObjecten(r);
  LokDiensten().OntkoppelHandregelaar(r);
  VergeetModel(r);
}

void VergeetModel(TLokRij& Rij) {
  TLokRij& r = Rij;
  // Blocks.
  for (u_varrdn::TBlok** b : {&r.GetekendBlok, &r.VorigBlok, &r.HuidigBlok, &r.NaarBlok, &r.VolgendBlok,
                              &r.RegelBlok, &r.VarRouteBlok, &r.KoppelBlok1, &r.KoppelBlok2, &r.AltBestemming,
                              &r.BezetGehouden, &r.BlokkerendBlok, &r.StaartBlok, &r.RouteItemBlok,
                              &r.VasteRouteEindBlok, &r.GemarkeerdBlok, &r.AankoppelBlok, &r.AankoppelDoelBlok})
    *b = nullptr;
  r.GereserveerdeBlokken.clear();
  r.BlokPaar = {};
  r.VasteRouteBlokken = {};
  for (auto& lijst : r.Verboden) lijst.clear();
  r.WachtLijst.clear();
  r.KlaarLijst.clear();
  r.BlokOvergangen.clear();
  r.StopParameters.reset();
  // Feedback modules and block modules.
  r.EersteModule = nullptr;
  r.LaatsteModule = nullptr;
  r.BlokModule = nullptr;
  r.DinamoModules.clear();
  // Track elements, signals, claims and what the run waited for.
  r.Geclaimd.clear();
  r.AantalGeclaimd = 0;
  r.GezetteSeinen.clear();
  r.WachtObjecten.clear();
  r.WachtOpKruising = false;
  // Untyped objects of the run: all of them belong to the old model's run.
  r.RegelObjectA = nullptr;
  r.RegelObjectB = nullptr;
  r.RegelObjectenA.clear();
  r.RegelObjectenB.clear();
  r.RegelObjectenC.clear();
  r.EigenObject.reset();
  r.VirtuelePunten.clear();
  r.VirtueleSnelheidspunten.clear();
  // The fixed route under way: its steps name blocks and elements. The route
  // itself stays offered in the locomotive's list of fixed routes.
  if (r.VasteRoute) {
    const bool bekend = std::any_of(r.VasteRoutes.begin(), r.VasteRoutes.end(),
                                    [&](const TRouteItem<u_varfil::TFileDvhe>& i) { return i.Route == r.VasteRoute; });
    if (!bekend) r.VasteRoutes.push_back({std::to_string(r.VasteRoute->id), r.VasteRoute});
  }
  r.VasteRoute = nullptr;
  r.VasteRouteStap = nullptr;
  r.VasteRouteStappen.reset();
  r.VasteRouteIndex = 0;
  r.VasteRouteStand = 0;
  r.VasteRouteGeldig = false;
  r.PendingActies.clear();
  r.StapActies.clear();
  r.StapAlternatieven.clear();
  r.Partner = nullptr;
  r.WeggestuurdeLok = nullptr;
  // Accessory commands of the function rules; the rules are read again with
  // the functions after the rebuild.
  for (auto& [sleutel, uit] : r.UitFuncties)
    if (uit)
      for (TUitFunctieGebeurtenis& g : uit->Gebeurtenissen) g.Decoder = nullptr;
  // Hand controllers and the hand route: the controllers let go of their
  // locomotives with the model; the route's points belong to the diagram.
  r.Handregelaar = nullptr;
  r.WachtendeHandregelaar = nullptr;
  r.Handregelaar2 = nullptr;
  r.Handroute = nullptr;
  r.HandrouteRest.clear();
  r.HandrouteOpdracht.clear();
  r.VorigHandpunt = nullptr;
  r.VolgendHandpunt = nullptr;
  // The learned braking records are read anew.
  r.Remgegeven = nullptr;
  // Expected points, route data and the texts shown for them.
  r.VerwachtePunten.clear();
  r.StapCorrecties.clear();
  r.OverzichtTeksten.clear();
  r.RijVenster = nullptr;
  r.SnelheidHerberekenen = true;
  r.Wijzig = r.Wijzig2 = true;
}

void KoppelAanModel(TLokRij& Rij) {
  // The variable train routes name their blocks by id.
  LokDiensten().BouwBeperkingen(Rij);
  Rij.FunctiesGewijzigd = true;
  Rij.Wijzig = Rij.Wijzig2 = true;
}

bool IsLosVanModel(const TLokRij& Rij) {
  const TLokRij& r = Rij;
  for (const u_varrdn::TBlok* b : {r.GetekendBlok, r.VorigBlok, r.HuidigBlok, r.NaarBlok, r.VolgendBlok, r.RegelBlok,
                                   r.VarRouteBlok, r.KoppelBlok1, r.KoppelBlok2, r.AltBestemming, r.BezetGehouden,
                                   r.BlokkerendBlok, r.StaartBlok, r.RouteItemBlok, r.VasteRouteEindBlok,
                                   r.GemarkeerdBlok, r.AankoppelBlok, r.AankoppelDoelBlok, r.BlokPaar[0],
                                   r.BlokPaar[1], r.VasteRouteBlokken[0], r.VasteRouteBlokken[1]})
    if (b) return false;
  if (!r.GereserveerdeBlokken.empty() || !r.WachtLijst.empty() || !r.KlaarLijst.empty() || !r.BlokOvergangen.empty())
    return false;
  for (const auto& lijst : r.Verboden)
    if (!lijst.empty()) return false;
  if (r.StopParameters || r.EersteModule || r.LaatsteModule || r.BlokModule || !r.DinamoModules.empty()) return false;
  if (!r.Geclaimd.empty() || !r.GezetteSeinen.empty() || !r.WachtObjecten.empty()) return false;
  if (r.RegelObjectA || r.RegelObjectB || !r.RegelObjectenA.empty() || !r.RegelObjectenB.empty() ||
      !r.RegelObjectenC.empty() || r.EigenObject || !r.VirtuelePunten.empty() || !r.VirtueleSnelheidspunten.empty())
    return false;
  if (r.VasteRoute || r.VasteRouteStap || r.VasteRouteStappen || !r.PendingActies.empty() || !r.StapActies.empty() ||
      !r.StapAlternatieven.empty())
    return false;
  for (const auto& [sleutel, uit] : r.UitFuncties)
    if (uit)
      for (const TUitFunctieGebeurtenis& g : uit->Gebeurtenissen)
        if (g.Decoder) return false;
  if (r.Handregelaar || r.WachtendeHandregelaar || r.Handregelaar2 || r.VorigHandpunt || r.VolgendHandpunt)
    return false;
  return !r.Remgegeven;
}

}  // namespace u_lok
