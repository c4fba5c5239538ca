/*
 * Stands in for the engine when panel or keypad code asks about a locomotive or commands it.
 * PaneelDiensten installs itself as the panel services while it exists, answers from the PaneelLok
 * behind the run-record pointer and writes commands back there as a last value, a count or a list.
 * An address lookup searches the lokken vector, so a test has to add a locomotive there before it
 * can be found.
 */
#pragma once
// Fixtures for external panels and start keypads: a locomotive with the
// run-record fields a panel or keypad reads and sets, and the services of
// the engine and main window over it.
#include <string>
#include <vector>

#include "u_varrdn_tableau.h"

#include "toelatinghulp.h"

struct PaneelLok : ToelatingLok {
  uint16_t adres = 0;
  bool stil = true;
  bool vasteRoute = false;
  bool magKeren = false;
  bool geenBestemming = true;
  bool doorTableau = false;
  int gekeerd = 0;
  // Minus one means that no step was asked for.
  int gewensteStap = -1;
  int testStap = 4;
  std::vector<int> stops;
  bool wdqOpgeheven = false;
  std::vector<std::pair<u_varrdn::TBlok*, int>> routes;   // searched routes: towards, max blocks
};

class PaneelDiensten : public u_varrdn::TTableauDiensten {
 public:
  PaneelDiensten() { u_varrdn::ZetTableauDiensten(this); }
  ~PaneelDiensten() override { u_varrdn::ZetTableauDiensten(nullptr); }
  // A copy would clear the installed services in its destructor while the original was still in
  // use, so copying is ruled out.
  PaneelDiensten(const PaneelDiensten&) = delete;
  PaneelDiensten& operator=(const PaneelDiensten&) = delete;

  // Goes by way of FakeLok, the type Rij() started from, so that static_cast can find the
  // PaneelLok around it.
  static PaneelLok& P(TLokRij* r) { return static_cast<PaneelLok&>(*reinterpret_cast<FakeLok*>(r)); }

  std::vector<PaneelLok*> lokken;   // the active locomotives, for the address lookup
  int piepjes = 0;
  int routesHerberekend = 0;

  u_varrdn::TBlok* GeefHuidigBlok(TLokRij* r) override { return P(r).huidig; }
  // With nothing reserved the current block counts as the last one, so the answer is null only
  // when both are null.
  u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(TLokRij* r) override {
    return P(r).laatsteGereserveerd ? P(r).laatsteGereserveerd : P(r).huidig;
  }
  u_varrdn::TBlok* GeefVoorlaatsteBlok(TLokRij* r) override { return P(r).vorig; }
  u_varrdn::TBlok* GeefBestemming(TLokRij* r) override { return P(r).bestemming; }
  // Sets both sides of the link. The block the locomotive came from is not cleared here, and null
  // leaves the locomotive in no block.
  void ZetInBlok(TLokRij* r, u_varrdn::TBlok* b) override {
    P(r).gezetInBlok = b;
    P(r).huidig = b;
    if (b) b->Lok = r;
  }
  // The target also becomes the destination, so GeefBestemming returns it afterwards.
  void ZetNaarBlok(TLokRij* r, u_varrdn::TBlok* b) override {
    P(r).naarBlok = b;
    P(r).bestemming = b;
  }
  bool IsAutomatisch(TLokRij* r) override { return P(r).automatisch; }
  bool HeeftBovenleidingNodig(TLokRij* r) override { return P(r).elektrisch; }
  void KeerRichting(TLokRij* r) override { ++P(r).gekeerd; }
  bool StaatStil(TLokRij* r) override { return P(r).stil; }
  bool MagKeren(TLokRij* r, u_varrdn::TBlok*) override { return P(r).magKeren; }
  bool IsOpVasteTreinroute(TLokRij* r) override { return P(r).vasteRoute; }
  // Records the search and finds nothing: no destination or reservation changes.
  void ZoekRoute(TLokRij* r, u_varrdn::TBlok* Naar, int Max, const std::string&) override {
    P(r).routes.push_back({Naar, Max});
  }
  void ZetGeenBestemming(TLokRij* r, bool w) override { P(r).geenBestemming = w; }
  void ZetNaarDoorTableau(TLokRij* r, bool w) override { P(r).doorTableau = w; }
  std::string GeefKorteNaam(TLokRij* r) override { return P(r).naamAdres; }
  // The first match wins. A record whose adres was left at 0 answers to address 0.
  TLokRij* ZoekLokOpAdres(uint16_t a) override {
    for (PaneelLok* l : lokken)
      if (l->adres == a) return l->Rij();
    return nullptr;
  }
  void HefWdqGrenzenOp(TLokRij* r) override { P(r).wdqOpgeheven = true; }
  int GeefTestStap(TLokRij* r) override { return P(r).testStap; }
  void ZetGewensteStap(TLokRij* r, int s) override { P(r).gewensteStap = s; }
  void StopLok(TLokRij* r, int Reden) override { P(r).stops.push_back(Reden); }
  void ZetUitgeschakeldeTreinroutes() override { ++routesHerberekend; }
  void Piep() override { ++piepjes; }
};

// A panel record: blocks, extra blocks and directions as the TABL fields hold them.
inline u_varfil::TFileTabl PaneelRecord(int32_t Id, uint8_t Bediening, const std::string& Blokken,
                                        const std::string& Extra = {}, const std::string& Richtingen = {}) {
  u_varfil::TFileTabl r;
  r.id = Id;
  r.omschrijving = "Paneel " + std::to_string(Id);
  r.bediening = Bediening;
  r.blokken = Blokken;
  r.blkextra = Extra;
  r.blokkenuit = Richtingen;
  r.resettijd = 5;
  return r;
}
