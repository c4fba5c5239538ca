#pragma once
// The train routes: the admission of a fixed route, the blocks it claims at
// load and its network messages, keeping the locomotives in step with the
// route editor; and the variable routes sorted into the windows' choice
// lists (which it owns) and the engine's id lists, with the detector info of
// a block. The route tables and id lists are the model's.
#include <cstdint>
#include <string>
#include <vector>

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileDvhe; }
namespace u_varrdn {
class TBlok;
class TMdiModel;
}  // namespace u_varrdn

namespace u_treinroutes {

// One entry of a variable-train-route choice list: the text shown, the
// rule's id and its flag ('1': the rule has an existing destination block).
struct TTreinrouteKeuze {
  std::string Tekst;
  int32_t Id = 0;
  char Vlag = '0';
  bool operator==(const TTreinrouteKeuze&) const = default;
};

// The block is free and unclaimed, has overhead wire when the locomotive
// needs it, and is long enough for the train (a free length above 998
// counts as unlimited; a block without length control is long enough).
bool BlokVrijVoorVasteRoute(u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok);

// What the train routes need of the rest of the program.
class TTreinroutesOmgeving {
 public:
  virtual ~TTreinroutesOmgeving() = default;
  // Every open drive window refills its fixed-route list.
  virtual void VulRijwindowsVasteRoutes() = 0;
  // Every open drive window takes RijwindowTreinroutes.
  virtual void VulRijwindowsTreinroutes() = 0;
  // An open train-type window and an open panel window take their lists.
  virtual void VulTreinrouteVensters() = 0;
  // The multi-PC link: its server is active; a message to it.
  virtual bool IsServerActief() = 0;
  virtual void StuurNaarServer(int Code, const std::string& Data) = 0;
  virtual u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) = 0;
};

class TTreinroutes {
 public:
  TTreinroutes(u_varrdn::TMdiModel& Model, TTreinroutesOmgeving& Omgeving) : model_(Model), omgeving_(Omgeving) {}

  // ---- Fixed routes ----
  // The route's conditions hold and each of its start steps has a block
  // free for the locomotive (the entry of VasteRouteBlokken).
  bool MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route);
  // Claims, per start step, the first block free for the locomotive.
  void BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij);
  void VerwijderVasteRouteBlokken(int32_t RouteId);
  // Network code 93: the routes of other PCs with that network id (Lijst 0)
  // or the follow-up routes (1).
  void VraagNetwerkVervolg(uint16_t NetwerkId, uint8_t Lijst);
  // Network code 97: the route was ticked (Vlag non-zero) or unticked for
  // the locomotive with that address.
  void StuurVasteRouteStap(int Nummer, uint16_t Adres, int Vlag);
  // Code 97 received: the route joins or leaves the locomotive's list.
  void VerwerkVasteRouteStap(uint16_t NetwerkId, uint16_t Adres, bool Aan);
  // After the fixed-route editor saved or deleted a route: every driving
  // window refills its fixed-route list; with Netwerk the route list goes to
  // the server again (90, 91 per route with a network id, 92).
  void VulVasteRoutesRijwindows(bool Netwerk);
  void StuurVasteTreinroutes();
  // A deleted route: every active locomotive drops it; its prepared data and
  // block claims go.
  void VerwijderVasteRouteUitLokken(u_varfil::TFileDvhe* Route);
  // The route's locomotive list changed (OudeLokken: the list before):
  // locomotives no longer allowed drop it.
  void BijwerkenVasteRouteLokken(u_varfil::TFileDvhe* Route, const std::string& OudeLokken);
  // A saved route is prepared again and reloaded into every active locomotive
  // running it whose sequence equals Handtekening, or when it repeats.
  void HerlaadVasteRouteInLokken(u_varfil::TFileDvhe* Route, const std::string& Handtekening);

  // ---- Variable routes ----
  // The choice lists of the windows: the drive windows (kinds L and R), the
  // train-type window (kinds T and R) and the panel window (every rule).
  std::vector<TTreinrouteKeuze> RijwindowTreinroutes;
  std::vector<TTreinrouteKeuze> TreintypeTreinroutes;
  std::vector<TTreinrouteKeuze> TableauTreinroutes;
  // Sorts the variable train routes into the windows' lists and the id lists
  // of the engine; Rij null: every active loco rebuilds its restrictions.
  void VulTreinroutes(u_lok::TLokRij* Rij, bool AlleenLijsten);
  // Every combination of the "|" alternatives of a comma list, one a line,
  // the first expandable item varying slowest.
  void WerkAlternatievenUit(const std::string& Tekst, std::string& Resultaat);
  // Kind 0 the text for the user, 1 the tab-separated export form, 2 the
  // "|" list of the last detectors per entry.
  std::string GeefInfoBezetmeldpunten(u_varrdn::TBlok* Blok, uint8_t Soort);

 private:
  u_varrdn::TMdiModel& model_;
  TTreinroutesOmgeving& omgeving_;
};

}  // namespace u_treinroutes
