// Fixed train routes in the main window: admission, block claims at load and
// the network messages of the route lists.
#include "u_f_mdi_vasteroute.h"

#include <algorithm>

#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_vasteroute.h"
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

// Both messages start with a two-part layout from CodeerWoord and end in one raw byte: 93 carries
// a network id and a list number, 97 a number, a locomotive address and a flag of 0 or 1. The
// receiving side has to read them in that order.
constexpr int kCodeNetwerkVervolg = 93;
constexpr int kCodeVasteRouteStap = 97;

// How many alternatives of its step an entry's text says remain (at least 1).
size_t VasteRouteRest(const std::string& Tekst) {
  // A text that is not a number, and any number below 1, gives 1. The loops below add this value
  // to their index, so a result of 0 would keep them on the same entry for ever.
  return static_cast<size_t>(std::max(1, veldlezer::AlsGetal(Tekst).value_or(1)));
}

}  // namespace

bool BlokVrijVoorVasteRoute(u_lok::TLokRij* Rij, TBlok* Blok) {
  if (!Rij || !Blok) return false;
  if (!Blok->IsVrij() || Blok->IsGeclaimdDoorAnder(nullptr)) return false;
  u_lok::TLokDiensten& d = u_lok::LokDiensten();
  // Missing overhead wire refuses only a locomotive that needs it; a diesel may still enter.
  if (!Blok->Bovenleiding && d.HeeftBovenleidingNodig(*Rij)) return false;
  const int vrij = Blok->GeefVrijeLengteZonderLok();
  // A train of 95 fits a free length of 95 or 120 but not of 90. At 999 the train's length is not
  // asked for at all.
  if (vrij <= 998 && !Blok->IsZonderLengteControle()) return vrij >= d.GeefTreinlengte(*Rij);
  return true;
}

// Tests whether the route could be taken now: first the route's own conditions, then a walk along
// its prepared blocks in which each step needs one block that fits. Nothing is claimed here;
// BewaarVasteRouteBlokken does that.
bool Tf_mdi::MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route) {
  if (!Route || !Rij) return false;
  // An action id of -1 means that no action is tied to the route. An id whose record cannot be
  // found does not hold the route back either; only a record that is found and switched off does.
  if (Route->aclo != -1)
    if (const u_varfil::TFileAclo* actie = u_varfil::ZoekRecord(Route->aclo, u_varfil::LijstAclo); actie && !actie->waarde)
      return false;
  if (!Route->actief) return false;
  // Traction 1 admits only a locomotive with a role in double traction, 2 only one without; any
  // other value admits both.
  if (Route->tractie == 1 && Rij->DubbeltractieRol() == 0) return false;
  if (Route->tractie == 2 && Rij->DubbeltractieRol() != 0) return false;
  auto it = VasteRouteBlokken.find(Route->id);
  // Without prepared blocks there is nothing to test, so the route is admitted on its settings
  // alone.
  if (it == VasteRouteBlokken.end()) return true;
  const auto& lijst = it->second;
  TBlok* vorig = u_lok::GeefLaatsteGereserveerdBlok(Rij);
  // When switches are included, a block also needs a switch street from the block before it, so a
  // train without a last reserved block fails at the first step.
  auto past = [&](TBlok* b) {
    return BlokVrijVoorVasteRoute(Rij, b) && (!Route->inclwissels || (vorig && b->KiesWisselstraat(vorig, 2, Rij)));
  };
  // Each entry's text counts the alternatives left in its step, itself included. Take A "3", B
  // "2", C "1" and D "1": if A does not fit and B does, the index goes up by 2, past C, to D. If C
  // fails as well, the route is refused. The bound on i + 1 guards against a count that runs past
  // the end of the list.
  size_t i = 0;
  while (i < lijst.size()) {
    bool goed = past(lijst[i].second);
    while (!goed && VasteRouteRest(lijst[i].first) > 1 && i + 1 < lijst.size()) {
      ++i;
      goed = past(lijst[i].second);
    }
    if (!goed) return false;
    // The next switch street has to start from the alternative that was chosen, not from the first
    // one of the step.
    vorig = lijst[i].second;
    i += VasteRouteRest(lijst[i].first);
  }
  return true;
}

// Claims one block per step where it can. Unlike MagVasteRouteRijden it does not give up when a
// block is taken: it goes on to the next entry, so a route may end up claimed in part.
void Tf_mdi::BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij) {
  if (!Route || !Rij) return;
  auto it = VasteRouteBlokken.find(Route->id);
  if (it == VasteRouteBlokken.end()) return;
  // A copy, so that the walk keeps its list should the map change while blocks are being claimed.
  const auto lijst = it->second;
  TBlok* vorig = nullptr;
  size_t i = 0;
  while (i < lijst.size()) {
    TBlok* b = lijst[i].second;
    bool genomen = BlokVrijVoorVasteRoute(Rij, b);
    // The first block has no predecessor and is claimed without a switch street. After a block
    // that could not be taken, the street is sought from the last block that was claimed.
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

// The route is found by its network id, the locomotive by its address; if either is unknown the
// message is dropped. Adding happens only when the route is not there yet and removing only when
// it is, so the same message twice leaves one entry.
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

// ---- Keeping the locomotives in step with the route editor ----

void Tf_mdi::StuurVasteTreinroutes() {
  // Message 90 goes before the list and 92 after it, with one 91 for each route in between. Routes
  // with network id 0 are left out, as the other side could not refer back to them.
  StuurNaarServer(90, "");
  if (u_varfil::LijstDvhe)
    for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
      const u_varfil::TFileDvhe* r = u_varfil::LijstDvhe->Records(i);
      if (r && r->netwerkid != 0) StuurNaarServer(91, u_varnet::CodeerWoord(r->netwerkid) + r->omschrijving);
    }
  StuurNaarServer(92, "");
}

void Tf_mdi::VulVasteRoutesRijwindows(bool Netwerk) {
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w) w->VulVasteRoutes();
  if (Netwerk && netwerkclient_->ServerActief) StuurVasteTreinroutes();
}

// Must run while the record still exists, since its id is needed for the last two steps. The
// locomotives let go of the route first, then what was prepared for it is dropped.
void Tf_mdi::VerwijderVasteRouteUitLokken(u_varfil::TFileDvhe* Route) {
  if (!Route) return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen))
    if (r) u_lok::VerwijderVasteTreinroute(*r, Route);
  u_lok::VergeetVasteRoute(Route->id);
  VerwijderVasteRouteBlokken(Route->id);
}

// Takes the route from locomotives that may no longer use it. With old list "3,7" and new list
// "7", locomotive 3 loses the route, 7 keeps it and 9 is not touched. If the old list is empty,
// every locomotive outside the new list loses it.
void Tf_mdi::BijwerkenVasteRouteLokken(u_varfil::TFileDvhe* Route, const std::string& OudeLokken) {
  if (!Route || Route->vooralle) return;
  auto bevat = [](const std::string& Lijst, int32_t Id) {
    for (const std::string& s : veldlezer::SplitsItems(Lijst, ','))
      if (veldlezer::AlsGetal(s) == Id) return true;
    return false;
  };
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen)) {
    if (!r || bevat(Route->alleenvoor, r->LokId)) continue;
    if (OudeLokken.empty() || bevat(OudeLokken, r->LokId)) u_lok::VerwijderVasteTreinroute(*r, Route);
  }
}

// Only locomotives running this route are looked at. They read it again when their signature
// equals the one given, or whatever their signature when the end action is 2.
void Tf_mdi::HerlaadVasteRouteInLokken(u_varfil::TFileDvhe* Route, const std::string& Handtekening) {
  if (!Route) return;
  // The prepared blocks describe the old rows: prepare the route anew.
  if (u_lok::GeefVasteRouteCache(Route->id)) u_lok::BereidVasteTreinrouteVoor(Route);
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(LokRijen)) {
    if (!r || r->VasteRoute != Route) continue;
    if (r->VasteRouteHandtekening == Handtekening || Route->eindactie == 2)
      u_lok::LeesVasteTreinroute(*r, false, false, Handtekening);
  }
}

// Gives null unless the route editor is on screen and also offers the network list interface; a
// window that is kept but hidden does not count.
Tf_mdi::TNetwerkRouteLijsten* Tf_mdi::NetwerkRouteEditor() {
  if (!f_dvhe || !f_dvhe->Getoond) return nullptr;
  return dynamic_cast<TNetwerkRouteLijsten*>(f_dvhe.data());
}

}  // namespace u_f_mdi
