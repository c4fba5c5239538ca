// Route search: the search levels, the alternatives of a step, the temporary
// step file and the loading of the route found, and the guard that keeps the
// run record valid while the search processes window messages.
#include "u_lok_zoekroute.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "U_basis.h"
#include "ansi.h"
#include "bestandsfouten.h"
#include "u_lok_beperking.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_vasteroute.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_wisselstraat.h"

namespace u_lok {

namespace {

using u_varrdn::TBlok;
using u_varrdn::TBlokHerkomst;
using u_varrdn::TBlokUitgang;

// A search on the stack: its locomotive and context, and what came in while
// it processed window messages.
struct TZrLopend {
  TLokRij* Lok = nullptr;
  TZoekContext* Context = nullptr;
  bool LokWeg = false;     // the record was to be freed: the search frees it
  bool ModelWeg = false;   // the model was freed: nothing of it may be touched
};

std::vector<TZrLopend*>& ZrLopend() {
  static std::vector<TZrLopend*> lopend;
  return lopend;
}

// The route header of the last route found, per run record (the header is
// not in the route table, so the engine owns it).
std::map<const TLokRij*, std::unique_ptr<u_varfil::TFileDvhe>>& ZrKoppen() {
  static std::map<const TLokRij*, std::unique_ptr<u_varfil::TFileDvhe>> koppen;
  return koppen;
}

void ZrLog(const std::string& Tekst) {
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(kLogZoekRoute, Tekst);
}

int64_t ZrNu() { return u_tick::GeefTickCount(); }

// The kind of an entry: 0 "Volgorde", 1 "Kans", 2 "Lengte".
int ZrSoort(const TBlokHerkomst& H) {
  if (!H.Volgorde) return 0;
  return H.Basis == 2 ? 2 : 1;
}

// The sort key of a candidate: "A" keeps the direction, "K" reverses, then
// the weight by the entry's kind, right-aligned in three characters.
std::string ZrSleutel(const TBlokUitgang& R, int Soort) {
  std::string sleutel = R.Keren ? "K" : "A";
  if (Soort != 0 && Soort != 1) return sleutel + "  1";
  const int64_t waarde = Soort == 1 ? int64_t{100} - R.Kans : int64_t{R.Kans};
  std::string getal = std::to_string(waarde);
  if (getal.size() < 3) getal.insert(0, 3 - getal.size(), ' ');
  return sleutel + getal;
}

std::string ZrHoofdletters(std::string Tekst) {
  for (char& c : Tekst)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Tekst;
}

// The step Van -> Naar (block numbers) has already been made on this path.
bool ZrPadBevat(const std::vector<int>& Pad, int Van, int Naar) {
  for (size_t i = 0; i + 1 < Pad.size(); ++i)
    if (Pad[i] == Van && Pad[i + 1] == Naar) return true;
  return false;
}

// After processing messages: a stop (the flag cleared) ends the search too.
void ZrControleer(TZoekContext& C) {
  if (!C.Afgebroken && C.Lok && !C.Lok->RouteZoeken) C.Afgebroken = true;
}

bool ZrLeidtNaar(const TBlokHerkomst* F, int32_t Id) {
  if (!F) return false;
  for (const auto& u : F->Uitgangen)
    if (u && u->Naar && u->Naar->Id == Id) return true;
  return false;
}

// The temporary step file goes on every way out.
struct TZrTijdelijkBestand {
  std::string Pad;
  ~TZrTijdelijkBestand() {
    if (Pad.empty()) return;
    std::error_code fout;
    std::filesystem::remove(std::filesystem::path(Pad), fout);
  }
};

// Loads the route just written as the locomotive's fixed route through the
// common loader (no signature, claims kept, not announced); a route with a
// negative id takes its steps from ZoekRouteBestand. False when nothing was
// loaded (a step names a block the model does not hold, or no step was read).
bool ZrLaadRoute(TLokRij& Rij, std::unique_ptr<u_varfil::TFileDvhe> Kop, TBlok* Doel) {
  // The header replaces the one of an earlier search, after the record no
  // longer points at that one.
  u_varfil::TFileDvhe* kop = Kop.get();
  Rij.VasteRoute = kop;
  ZrKoppen()[&Rij] = std::move(Kop);
  if (!LeesVasteTreinroute(Rij, false, false, std::string()) || !Rij.VasteRouteStappen ||
      Rij.VasteRouteStappen->empty())
    return false;

  Rij.VasteRouteIndex = 0;
  Rij.RouteHerhaald = false;
  Rij.VasteRouteStap = &Rij.VasteRouteStappen->front();
  Rij.FunctiesGewijzigd = true;
  kop->omschrijving = "!! Rijden naar blok " + std::to_string(Doel->Nummer) + " via " +
                      std::to_string(Rij.VasteRouteStappen->size()) + " blokken";
  kop->eindactie = u_varia::DragDropWacht ? 1 : 0;
  return true;
}

// Writes the route (ids after the start block) as one route of the step-file
// form into Pad.
void ZrSchrijfRoute(const std::string& Pad, int32_t RouteId, const std::vector<std::string>& Ids, TBlok* Start,
                    const TZoekContext& C) {
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  std::string inhoud = "<@" + std::to_string(RouteId) + "\r\n";
  std::vector<TBlok*> blokken;
  for (const std::string& id : Ids) {
    TBlok* b = mdi ? mdi->ZoekBlok(static_cast<int32_t>(std::stol(id))) : nullptr;
    if (!b) throw std::runtime_error("blok " + id + " van de gevonden route bestaat niet meer");
    blokken.push_back(b);
  }
  std::string alternatieven;
  TBlok* vorig = Start;
  for (size_t i = 0; i < blokken.size(); ++i) {
    const bool laatste = i + 1 == blokken.size();
    const int gedrag = C.PanelModus() ? 1 : u_varia::AutoZoekGedrag;
    const bool keren = C.PanelModus() ? laatste && C.MagKeren : C.MagKeren;
    inhoud += MaakZoekRouteRegel(blokken[i]->Id, gedrag, keren, alternatieven);
    if (!alternatieven.empty())
      alternatieven.clear();
    else if (i + 2 < blokken.size())
      alternatieven =
          ZoekAlternatieveBlokken(vorig, blokken[i], blokken[i + 1]->Id, blokken[i + 2]->Id, C.MagKeren);
    vorig = blokken[i];
  }
  std::ofstream bestand(std::filesystem::path(Pad), std::ios::binary | std::ios::trunc);
  bestand << inhoud;
  bestand.close();
  if (!bestand) throw platform::EInOutError("Het tijdelijke bestand " + Pad + " kon niet worden geschreven.");
}

// Steps 3 to 13 of a search; the caller keeps the guard and the flag.
void ZrVoerUit(TLokRij& Rij, TBlok* Doel, TZoekContext& C) {
  TLokDiensten& d = LokDiensten();
  C.Bovenleiding = d.HeeftBovenleidingNodig(Rij);
  C.Treinlengte = d.GeefTreinlengte(Rij);
  C.MagKeren = d.MagKeren(Rij, nullptr);
  C.Start = ZrNu();
  C.VolgendBericht = C.Start + u_varia::AutoZoekMessage;
  C.Bezocht = 0;
  // Held wider than a byte: a depth of 255 still leaves room for the bound.
  int maxNiveau = (C.Diepte != 0 ? C.Diepte : int{u_varia::AutoZoekMaxDiep}) + 1;

  TBlok* start = GeefLaatsteGereserveerdBlok(&Rij);
  TBlok* van = GeefVoorlaatsteBlok(&Rij);
  const int64_t budget = u_varia::AutoZoekMaxTijd;
  std::string route;
  if (!C.MagKeren || C.PanelModus()) {
    C.Deadline = C.Start + budget;
    ZoekRouteStap(0, {}, maxNiveau, route, {}, false, start, van, C);
  } else {
    C.Deadline = C.Start + std::llround(0.25 * static_cast<double>(budget));
    std::string a;
    ZoekRouteStap(0, {}, maxNiveau, a, {}, false, start, van, C);
    std::string b;
    if (!C.Afgebroken) {
      C.Deadline = C.Start + budget;
      ZoekRouteStap(0, {}, maxNiveau, b, {}, true, start, van, C);
    }
    route = !b.empty() && (a.empty() || U_basis::TelItems(b) < U_basis::TelItems(a)) ? b : a;
  }
  if (C.Afgebroken) return;

  ZrLog("Route: tijd: " + std::to_string(ZrNu() - C.Start) + " msec");
  ZrLog("Route: blokken gechecked " + std::to_string(C.Bezocht));
  if (route.empty()) {
    ZrLog("Route: Geen route gevonden.");
    return;
  }
  const std::vector<std::string> ids = platform::Splits(route, ',');
  ZrLog("Route: bestaat uit " + std::to_string(ids.size()) + " blokken");

  TZrTijdelijkBestand tijdelijk;
  tijdelijk.Pad = U_basis::GeefTijdelijkBestand();
  if (tijdelijk.Pad.empty()) throw platform::EInOutError("Er kon geen tijdelijk bestand worden aangemaakt.");
  const int32_t routeId = -Rij.LokId;
  ZrSchrijfRoute(tijdelijk.Pad, routeId, ids, start, C);

  std::unique_ptr<u_varfil::TFileDvhe> kop(
      u_varfil::LeesDvhe(std::string("\x1b\x1b") + "DVHE" + std::to_string(routeId)));
  if (!kop) throw std::runtime_error("de routekop kon niet worden gemaakt");
  Rij.ZoekRouteBestand = tijdelijk.Pad;
  if (!ZrLaadRoute(Rij, std::move(kop), Doel)) {
    ZrLog("Route: de gevonden route kon niet worden geladen.");
    return;
  }
  ZetNaarBlok(&Rij, nullptr, false);
}

}  // namespace

std::string MaakZoekRouteRegel(int32_t BlokId, int Rijgedrag, bool MagKeren, const std::string& Alternatieven) {
  const char* waar = MagKeren ? "TRUE" : "FALSE";
  std::string regel;
  for (const std::string& veld :
       {std::to_string(BlokId), std::to_string(Rijgedrag), std::string("0"), std::string("0"), std::string("FALSE"),
        std::string(waar), std::string(), std::string("0"), std::string("0"), std::string("0"), std::string("0"),
        std::string("0"), std::string("FALSE"), Alternatieven})
    regel += veld + "\t";
  return regel + "\r\n";
}

void ZoekRouteStap(int Niveau, const std::string& Keten, int& MaxNiveau, std::string& Resultaat, std::vector<int> Pad,
                   bool Keren, TBlok* Blok, TBlok* VanBlok, TZoekContext& C) {
  Resultaat.clear();
  if (C.Afgebroken || !C.Lok) return;
  ++C.Bezocht;
  if (ZrNu() >= C.VolgendBericht) {
    C.VolgendBericht += 35;
    LokDiensten().VerwerkBerichten();
    ZrControleer(C);
    if (C.Afgebroken) return;
  }
  const int e = Niveau + 1;
  if (e > MaxNiveau || ZrNu() >= C.Deadline || !VanBlok || !Blok) return;
  if (ZrPadBevat(Pad, VanBlok->Nummer, Blok->Nummer)) return;
  TBlokHerkomst* E = Blok->ZoekHerkomst(VanBlok->Id);
  if (E) Blok->ZetVolgKansen(E, C.Lok->Treintype);
  if (Niveau >= 1) Pad.push_back(Blok->Nummer);
  if (!E) return;
  if (C.PanelModus() && U_basis::ZoekItem(C.Toegestaan, std::to_string(Blok->Nummer)) == 0) return;

  const int soort = ZrSoort(*E);
  std::vector<std::pair<std::string, TBlokUitgang*>> kandidaten;
  for (const auto& u : E->Uitgangen) {
    if (e >= MaxNiveau) break;
    TBlokUitgang* R = u.get();
    TBlok* T = R ? R->Naar : nullptr;
    if (!T) continue;
    if (C.Bovenleiding && !T->Bovenleiding) continue;
    if (u_varia::AutoZoekBlkHand && T->IsBezet()) continue;
    if (C.PanelModus() && !T->IsVrijNaWachttijd()) continue;
    if (R->Keren && Blok->GeefVrijeLengteZonderLok() < C.Treinlengte) continue;
    const bool uitsluiten = T == C.Doel ? false : u_varia::AutoZoekUitsluit;
    if (!ControleerBlokVerbod(*C.Lok, T, Blok, true, -1, uitsluiten, {}, R, VanBlok)) continue;
    if (R->Keren && !Keren && !Blok->AlleLocsKeren) continue;
    kandidaten.emplace_back(ZrHoofdletters(ZrSleutel(*R, soort)), R);
  }
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  for (const auto& [sleutel, R] : kandidaten) {
    std::string keten = Keten;
    if (C.PanelModus()) {
      std::string reden;
      if (u_varrdn::ZoekBruikbareWisselstraat(R, keten, reden, nullptr, C.Lok, Blok->Id) == INT32_MAX) continue;
      if (C.Afgebroken) break;
    }
    TBlok* T = R->Naar;
    if (T == C.Doel) {
      Resultaat = std::to_string(C.Doel->Id);
      if (e < MaxNiveau) MaxNiveau = e;
      break;
    }
    std::string sub;
    ZoekRouteStap(e, keten, MaxNiveau, sub, Pad, Keren, T, Blok, C);
    // What was freed while messages were processed is not touched again.
    if (C.Afgebroken) break;
    if (!sub.empty() && (Resultaat.empty() || U_basis::TelItems(sub) < U_basis::TelItems(Resultaat) - 1))
      Resultaat = std::to_string(T->Id) + "," + sub;
  }
  if (C.Afgebroken) Resultaat.clear();
}

std::string ZoekAlternatieveBlokken(TBlok* Vorig, TBlok* Huidig, int32_t VolgendId, int32_t DaarnaId, bool MagKeren) {
  std::string lijst;
  if (!Vorig || !Huidig) return lijst;
  TBlokHerkomst* E = Huidig->ZoekHerkomst(Vorig->Id);
  if (!E || E->Uitgangen.size() < 2) return lijst;
  bool keren = false;
  if (MagKeren)
    for (const auto& u : E->Uitgangen)
      if (u && u->Naar && u->Naar->Id == VolgendId) {
        keren = u->Keren != 0;
        break;
      }
  for (const auto& x : E->Uitgangen) {
    if (!x || !x->Naar || x->Naar->Id == VolgendId || (x->Keren != 0) != keren) continue;
    TBlok* doel = x->Naar;
    TBlokHerkomst* F = doel->ZoekHerkomst(Huidig->Id);
    bool gevonden = ZrLeidtNaar(F, DaarnaId);
    // Along single exits; a walk that comes back to an entry it has walked
    // (a closed ring) ends there.
    TBlok* hier = doel;
    std::set<const TBlokHerkomst*> gelopen;
    while (!gevonden && F && F->Uitgangen.size() == 1 && F->Uitgangen.front() && !F->Uitgangen.front()->Keren &&
           F->Uitgangen.front()->Naar) {
      if (!gelopen.insert(F).second) break;
      TBlok* volgende = F->Uitgangen.front()->Naar;
      F = volgende->ZoekHerkomst(hier->Id);
      hier = volgende;
      gevonden = ZrLeidtNaar(F, DaarnaId);
    }
    if (gevonden) lijst += (lijst.empty() ? "" : ",") + std::to_string(doel->Id);
  }
  return lijst;
}

void ZoekRoute(TLokRij* Lok, TBlok* Doel, int Diepte, const std::string& Toegestaan) {
  if (!Lok || !Doel) return;
  TLokRij& rij = *Lok;
  if (IsRouteZoekenBezig(Lok)) {
    ZrLog("Route: loc " + std::to_string(rij.Adres()) + " zoekt al een route; deze zoekopdracht vervalt.");
    return;
  }
  TZoekContext context;
  context.Lok = Lok;
  context.Doel = Doel;
  context.Diepte = std::clamp(Diepte, 0, 255);
  context.Toegestaan = Toegestaan;
  TZrLopend lopend;
  lopend.Lok = Lok;
  lopend.Context = &context;
  ZrLopend().push_back(&lopend);
  rij.RouteZoeken = true;
  try {
    ZrVoerUit(rij, Doel, context);
  } catch (const std::exception& fout) {
    if (!lopend.ModelWeg) ZrLog(std::string("Route: fout bij het zoeken: ") + fout.what());
  }
  std::erase(ZrLopend(), &lopend);
  rij.RouteZoeken = false;
  if (context.Afgebroken && !lopend.ModelWeg && !lopend.LokWeg) ZrLog("Route: zoeken afgebroken.");
  // A removal that came in during the search happens now.
  if (lopend.LokWeg) VernietigLokRij(Lok);
}

bool IsRouteZoekenBezig() { return !ZrLopend().empty(); }

bool IsRouteZoekenBezig(const TLokRij* Rij) {
  return std::any_of(ZrLopend().begin(), ZrLopend().end(), [Rij](const TZrLopend* l) { return l->Lok == Rij; });
}

bool HoudLokRijVastVoorZoeken(TLokRij* Rij) {
  bool vast = false;
  for (TZrLopend* l : ZrLopend())
    if (l->Lok == Rij && !l->LokWeg) {
      l->LokWeg = true;
      l->Context->Afgebroken = true;
      vast = true;
    }
  if (!vast) ZrKoppen().erase(Rij);
  return vast;
}

void BreekRouteZoekenAf() {
  for (TZrLopend* l : ZrLopend()) {
    l->ModelWeg = true;
    l->Context->Afgebroken = true;
  }
}

// ---- The services' entry points ----

void TLokDiensten::ZoekRoute(TLokRij& Rij, u_varrdn::TBlok* Naar, int MaxBlokken, const std::string* Lijst) {
  u_lok::ZoekRoute(&Rij, Naar, MaxBlokken, Lijst ? *Lijst : std::string());
}

void TLokDiensten::VerwerkBerichten() { u_varrdn::OpstelOmgeving().VerwerkBerichten(); }

}  // namespace u_lok
