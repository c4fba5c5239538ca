// Fixed train routes in the main window: admission, block claims at load and
// the network messages of the route lists.
#include "u_f_mdi_vasteroute.h"

#include <algorithm>

#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_f_mdi {

namespace {

using u_varrdn::TBlok;

constexpr int kCodeNetwerkVervolg = 93;
constexpr int kCodeVasteRouteStap = 97;

// How many alternatives of its step an entry's text says remain (at least 1).
size_t VasteRouteRest(const std::string& Tekst) {
  return static_cast<size_t>(std::max(1, veldlezer::AlsGetal(Tekst).value_or(1)));
}

}  // namespace

bool BlokVrijVoorVasteRoute(u_lok::TLokRij* Rij, TBlok* Blok) {
  if (!Rij || !Blok) return false;
  if (!Blok->IsVrij() || Blok->IsGeclaimdDoorAnder(nullptr)) return false;
  u_lok::TLokDiensten& d = u_lok::LokDiensten();
  if (!Blok->Bovenleiding && d.HeeftBovenleidingNodig(*Rij)) return false;
  const int vrij = Blok->GeefVrijeLengteZonderLok();
  if (vrij <= 998 && !Blok->IsZonderLengteControle()) return vrij >= d.GeefTreinlengte(*Rij);
  return true;
}

bool Tf_mdi::MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route) {
  if (!Route || !Rij) return false;
  if (Route->aclo != -1)
    if (const u_varfil::TFileAclo* actie = u_varfil::ZoekRecord(Route->aclo, u_varfil::LijstAclo); actie && !actie->waarde)
      return false;
  if (!Route->actief) return false;
  if (Route->tractie == 1 && Rij->DubbeltractieRol() == 0) return false;
  if (Route->tractie == 2 && Rij->DubbeltractieRol() != 0) return false;
  auto it = VasteRouteBlokken.find(Route->id);
  if (it == VasteRouteBlokken.end()) return true;
  const auto& lijst = it->second;
  TBlok* vorig = u_lok::GeefLaatsteGereserveerdBlok(Rij);
  auto past = [&](TBlok* b) {
    return BlokVrijVoorVasteRoute(Rij, b) && (!Route->inclwissels || (vorig && b->KiesWisselstraat(vorig, 2, Rij)));
  };
  size_t i = 0;
  while (i < lijst.size()) {
    bool goed = past(lijst[i].second);
    while (!goed && VasteRouteRest(lijst[i].first) > 1 && i + 1 < lijst.size()) {
      ++i;
      goed = past(lijst[i].second);
    }
    if (!goed) return false;
    vorig = lijst[i].second;
    i += VasteRouteRest(lijst[i].first);
  }
  return true;
}

void Tf_mdi::BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij) {
  if (!Route || !Rij) return;
  auto it = VasteRouteBlokken.find(Route->id);
  if (it == VasteRouteBlokken.end()) return;
  const auto lijst = it->second;
  TBlok* vorig = nullptr;
  size_t i = 0;
  while (i < lijst.size()) {
    TBlok* b = lijst[i].second;
    bool genomen = BlokVrijVoorVasteRoute(Rij, b);
    if (genomen && Route->inclwissels && vorig) genomen = b->KiesWisselstraat(vorig, 1, Rij);
    if (!genomen) {
      ++i;
      continue;
    }
    b->ClaimVoorLok(Rij);
    if (Route->inclwissels) vorig = b;
    i += VasteRouteRest(lijst[i].first);
  }
}

void Tf_mdi::VerwijderVasteRouteBlokken(int32_t RouteId) { VasteRouteBlokken.erase(RouteId); }

void Tf_mdi::VraagNetwerkVervolg(uint16_t NetwerkId, uint8_t Lijst) {
  u_varnet::StuurNaarServer(kCodeNetwerkVervolg, u_varnet::CodeerWoord(NetwerkId) + std::string(1, static_cast<char>(Lijst)));
}

void Tf_mdi::StuurVasteRouteStap(int Nummer, uint16_t Adres, int Vlag) {
  u_varnet::StuurNaarServer(kCodeVasteRouteStap, u_varnet::CodeerWoord(Nummer) + u_varnet::CodeerWoord(Adres) +
                                                    std::string(1, static_cast<char>(Vlag != 0 ? 1 : 0)));
}

void Tf_mdi::VerwerkVasteRouteStap(uint16_t NetwerkId, uint16_t Adres, bool Aan) {
  if (!u_varfil::LijstDvhe) return;
  u_varfil::TFileDvhe* route = nullptr;
  for (int i = 0; i < u_varfil::LijstDvhe->Count() && !route; ++i)
    if (u_varfil::TFileDvhe* r = u_varfil::LijstDvhe->Records(i); r && r->netwerkid == NetwerkId) route = r;
  u_lok::TLokRij* lok = ZoekLokOpAdres(Adres);
  if (!route || !lok) return;
  auto& routes = lok->VasteTreinroutes();
  auto it = std::find_if(routes.begin(), routes.end(), [route](const auto& item) { return item.Route == route; });
  if (Aan && it == routes.end()) routes.push_back({std::to_string(route->id), route});
  if (!Aan && it != routes.end()) routes.erase(it);
  u_lok::SchrijfVasteTreinroutes(*lok, nullptr);
  lok->FunctiesGewijzigd = true;
}

void Tf_mdi::ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) {
  if (!Actie) return;
  TLogicaStand& k = Logica(Actie);
  k.Puls = true;
  k.PulsTot = u_varia::TickNu + Ms;
  LogischeActiesGewijzigd = true;
}

}  // namespace u_f_mdi
