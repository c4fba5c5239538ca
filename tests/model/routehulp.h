/*
 * Lets a test build routes by hand and see what setting or releasing them does to a locomotive.
 * RouteLok, RouteLokDiensten and RouteMdi extend their block counterparts, so one record answers
 * both sets of questions and must really be a RouteLok. MaakUitgang comes first, then VoegRouteToe
 * on the exit it returns, then VoegElementToe on that route. Ownership goes down from the block to
 * origin, exit, route and item, so the raw pointers returned are good as long as their owner keeps
 * the object. What the routes hand over is stored in call order.
 */
#pragma once
// Fixtures for setting routes and releasing what a train holds: a locomotive
// with the run-record answers the route setting reads, the engine services
// that record what the routes hand over, and a main window that records the
// turntable commands and the test log.
#include <algorithm>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_bnvar.h"
#include "u_varrdn_wisselstraat.h"

#include "blokhulp.h"

struct RouteLok : BlokLok {
  std::string uitgesloten;
  bool wisDetectie = false;
  uint8_t snelheidsModus = 0;
  uint8_t draaiOpties = 0;
  bool vooruit = true;
  uint16_t adres = 3;
  bool vasteRouteStap = false;
  // What the routes handed over.
  int gekeerd = 0;
  std::string draaiTekst;
  std::vector<Wissels::TSein*> seinen;
  std::vector<std::pair<Wissels::TWisselBasis*, u_varrdn::TBlok*>> wacht;
  // Filled together with beperkingRegels, so the same index in both belongs to one restriction.
  std::vector<int> beperkingen;        // speed per restriction
  std::vector<void*> beperkingRegels;  // the rule each restriction ends with
  int opgeheven = 0;
  double vrijgaveAfstand = -1;
  std::vector<const void*> geclaimd;
};

class RouteLokDiensten : public BlokLokDiensten {
 public:
  static RouteLok& R(TLokRij* r) { return static_cast<RouteLok&>(L(r)); }
  // Restriction records handed out; ended ones are counted.
  std::vector<int> records = std::vector<int>(8);
  int beeindigd = 0;

  std::string GeefUitgeslotenWissels(TLokRij* r) override { return R(r).uitgesloten; }
  bool HeeftWisDetectie(TLokRij* r) override { return R(r).wisDetectie; }
  uint8_t GeefSnelheidsModus(TLokRij* r) override { return R(r).snelheidsModus; }
  uint8_t GeefDraaischijfOpties(TLokRij* r) override { return R(r).draaiOpties; }
  bool IsVooruit(TLokRij* r) override { return R(r).vooruit; }
  // Counts and really turns: after two calls gekeerd is 2 and vooruit is back at its first value.
  void KeerRichting(TLokRij* r) override {
    ++R(r).gekeerd;
    R(r).vooruit = !R(r).vooruit;
  }
  void ZetDraaiTekst(TLokRij* r, const std::string& t) override { R(r).draaiTekst = t; }
  uint16_t GeefAdres(TLokRij* r) override { return R(r).adres; }
  void VoegSeinToe(TLokRij* r, Wissels::TSein* s) override { R(r).seinen.push_back(s); }
  void VoegWachtObjectToe(TLokRij* r, Wissels::TWisselBasis* e, u_varrdn::TBlok* b) override {
    R(r).wacht.push_back({e, b});
  }
  // Matches on the block towards which the element was waited for; the first block argument is
  // ignored.
  void VerwijderWachtObjecten(TLokRij* r, u_varrdn::TBlok*, u_varrdn::TBlok* naar) override {
    std::erase_if(R(r).wacht, [naar](const auto& p) { return p.second == naar; });
  }
  void* VoegRouteBeperkingToe(TLokRij* r, int Snelheid, int, u_varrdn::TBlok*, u_varrdn::TBlok*, bool, bool, uint8_t,
                              void* Regel) override {
    R(r).beperkingen.push_back(Snelheid);
    R(r).beperkingRegels.push_back(Regel);
    // The address serves as an opaque handle: the third restriction of a locomotive gets
    // &records[2]. The vector has eight entries, so a test may give one locomotive at most eight.
    // The index counts per locomotive, so two locomotives can receive the same handle.
    return &records[R(r).beperkingen.size() - 1];
  }
  void BeeindigRouteBeperking(void*) override { ++beeindigd; }
  void OpheffenRouteBeperking(TLokRij* r) override { ++R(r).opgeheven; }
  bool IsVasteRouteStapVrijgave(TLokRij* r, u_varrdn::TBlok*) override { return R(r).vasteRouteStap; }
  void ZetVrijgaveAfstand(TLokRij* r, double a) override { R(r).vrijgaveAfstand = a; }
  bool IsActief(TLokRij*) override { return true; }
  void VerwijderGeclaimdObject(TLokRij* r, const void* o) override { R(r).geclaimd.push_back(o); }
};

class RouteMdi : public BlokMdi {
 public:
  struct Draai {
    std::string soort;   // "kies" or "draai"
    int spoor, richting, eind;
    // Lets a test compare the whole draaien vector with an expected list.
    bool operator==(const Draai&) const = default;
  };
  std::vector<Draai> draaien;
  std::vector<std::string> testLog;
  int vrijeLengteZonderLok = 0;   // 0: the block's own length

  // A choice has no direction or end, so both are stored as 0.
  void KiesDraaischijfSpoor(Wissels::TDraaischijf*, int Spoor) override { draaien.push_back({"kies", Spoor, 0, 0}); }
  void DraaiNaarSpoor(Wissels::TDraaischijf*, int Spoor, int Richting, int Eind) override {
    draaien.push_back({"draai", Spoor, Richting, Eind});
  }
  void SchrijfTestLog(const std::string& t) override { testLog.push_back(t); }
  // The crossing link: one shared element and what is sent for it.
  Wissels::TWissel* kruisingWissel = nullptr;
  std::vector<std::pair<int, int>> kruising;
  // The test on w keeps a null argument from matching a kruisingWissel that is itself null.
  bool IsKruisingWissel(Wissels::TWissel* w) override { return w && w == kruisingWissel; }
  bool IsKruisingVerbonden() override { return kruisingWissel != nullptr; }
  void StuurNaarKruising(int Code, int Nummer) override { kruising.emplace_back(Code, Nummer); }
  int GeefVrijeLengteZonderLok(u_varrdn::TBlok* Blok) override {
    // Zero falls through to the model's own calculation, so a free length of exactly 0 cannot be
    // forced with this field.
    return vrijeLengteZonderLok ? vrijeLengteZonderLok : TMdiModel::GeefVrijeLengteZonderLok(Blok);
  }
  // The locomotives belong to the test, so the list is emptied before the base destructors run.
  ~RouteMdi() override { LokRijen.clear(); }
};

// An exit of Blok towards Naar with routes made by the test.
inline u_varrdn::TBlokUitgang* MaakUitgang(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Van) {
  auto h = std::make_unique<u_varrdn::TBlokHerkomst>();
  h->Van = Van;
  auto u = std::make_unique<u_varrdn::TBlokUitgang>();
  u->Blok = Blok;
  u->Naar = Naar;
  // The raw pointer is taken before the move leaves u empty.
  auto* uit = u.get();
  h->Uitgangen.push_back(std::move(u));
  // Each call adds a new origin, even for a Van that is already present: two calls with the same
  // Van give two origins with one exit each.
  Blok->Herkomsten.push_back(std::move(h));
  return uit;
}

// Routes keep the order of the calls; Nummer is stored as given, without a check for duplicates.
inline u_varrdn::TWisselStraat* VoegRouteToe(u_varrdn::TBlokUitgang* U, uint8_t Nummer) {
  auto s = std::make_unique<u_varrdn::TWisselStraat>();
  s->Nummer = Nummer;
  auto* p = s.get();
  U->Wisselstraten.push_back(std::move(s));
  return p;
}

// Items keep the order of the calls, which is thus the order of the elements along the route. The
// element itself stays the property of the caller and has to live as long as the route is used.
inline void VoegElementToe(u_varrdn::TWisselStraat* S, Wissels::TWisselPre* E, uint8_t Stand, int16_t Vrijgave,
                           int16_t Lengte = 0) {
  auto i = std::make_unique<u_varrdn::TWisselStraatItem>();
  i->Element = E;
  i->Stand = Stand;
  i->Vrijgave = Vrijgave;
  i->Lengte = Lengte;
  S->Items.push_back(std::move(i));
}
