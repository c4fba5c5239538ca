/*
 * Builds a small siding yard in which group code can be run without hardware or real time.
 * OpstelFixture owns the clock, settings, main window, both fake services and the locomotive
 * records. Groep creates blocks and ties them to a group, and Lok places a record in a block. The
 * fakes then answer from the fields of OpstelLok and count there what was done to it. Time moves
 * when a test advances the clock or when VerwerkBerichten is called, so code that polls while it
 * waits sees time pass.
 */
#pragma once
// A small siding-group fixture: a model with blocks, plain run records the
// fake engine answers for, and the group's questions answered by a fake.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelhulp.h"
#include "u_varfil_overig.h"
#include "u_varrdn_opstel.h"

// A run record as the fake engine and the fake group answers keep it.
struct OpstelLok : FakeLok {
  int32_t id = 0;
  std::string naam;
  bool automatisch = true;
  bool rijdend = false;
  uint8_t stap = 0;
  int32_t wacht = 0;
  bool vast = false;
  int handStop = 0;
  int prioriteit = 0;
  // This afstand hides the one in FakeLok. GeefGeredenAfstand reads this field, while
  // GeefAfstandTeller goes through L and still reads the base field, so setting it on an OpstelLok
  // changes the first answer alone.
  double afstand = -1, tijd = -1;
  int vertrektijden = 0;
  int opgeheven = 0;
  u_varrdn::TBlok* bestemming = nullptr;
  std::vector<u_varrdn::TBezetmelder*> gepasseerd;   // block-card modules marked passed
  int ketenHerstart = 0;                             // DINAMO chain started again
};

class OpstelLokDiensten : public FakeLokDiensten {
 public:
  // Casts straight to OpstelLok, which relies on the FakeLok part lying at its very start. Giving
  // OpstelLok a virtual function would shift that part and break this cast and the two like it.
  static OpstelLok& O(TLokRij* r) { return *reinterpret_cast<OpstelLok*>(r); }
  bool IsAutomatisch(TLokRij* r) override { return O(r).automatisch; }
  bool IsRijdend(TLokRij* r, int) override { return O(r).rijdend; }
  uint8_t GeefHuidigeStap(TLokRij* r) override { return O(r).stap; }
  // Accepts null and answers -1; the other answers in this class dereference the record unchecked.
  int32_t GeefLokId(TLokRij* r) override { return r ? O(r).id : -1; }
  std::string GeefNaam(TLokRij* r) override { return O(r).naam; }
  void ZetVertrektijd(TLokRij* r) override { ++O(r).vertrektijden; }
  u_varrdn::TBlok* GeefBestemming(TLokRij* r) override { return O(r).bestemming; }
  void BijwerkenBlokmoduleKeten(TLokRij* r, u_varrdn::TBezetmelder* m) override { O(r).gepasseerd.push_back(m); }
};

class OpstelOmgevingFake : public u_varrdn::TOpstelOmgeving {
 public:
  OpstelOmgevingFake() { u_varrdn::ZetOpstelOmgeving(this); }
  ~OpstelOmgevingFake() override { u_varrdn::ZetOpstelOmgeving(nullptr); }
  static OpstelLok& O(TLokRij* r) { return *reinterpret_cast<OpstelLok*>(r); }

  int32_t GeefWachttijd(TLokRij* r) override { return O(r).wacht; }
  bool IsVastgehouden(TLokRij* r) override { return O(r).vast; }
  int GeefHandStop(TLokRij* r) override { return O(r).handStop; }
  int GeefPrioriteit(TLokRij* r) override { return O(r).prioriteit; }
  double GeefGeredenAfstand(TLokRij* r) override { return O(r).afstand; }
  double GeefGeredenTijd(TLokRij* r) override { return O(r).tijd; }
  void OpheffenStop(TLokRij* r) override { ++O(r).opgeheven; }
  void HerstartBlokmoduleKeten(TLokRij* r) override { ++O(r).ketenHerstart; }
  // The queue: a closed port never completes a command.
  bool wachtrijWerkt = true;
  int wachtrijRondes = 0;
  ModelKlok* klok = nullptr;
  // Counts the round before looking at the switch, so a test can see how often the queue was tried
  // even while wachtrijWerkt is false and commands stay pending.
  void WerkWisselOpdrachten() override {
    ++wachtrijRondes;
    if (wachtrijWerkt) TOpstelOmgeving::WerkWisselOpdrachten();
  }
  void VerwerkBerichten() override {
    // Four calls make one second of test time. Without a clock, time stands still.
    if (klok) klok->Verder(250);
  }
  std::vector<u_varrdn::TBlok*> kaartBezet;
  bool IsBlokkaartBezet(u_varrdn::TBezetmelder*, u_varrdn::TBlok* b) override {
    return std::find(kaartBezet.begin(), kaartBezet.end(), b) != kaartBezet.end();
  }
};

class OpstelMdi : public TestMdi {
 public:
  bool negeer = false, automatisch = true, bestemming = false, nietRijden = false;
  bool IsNegeerStopTijden() override { return negeer; }
  bool IsGeheelAutomatisch() override { return automatisch; }
  bool IsVolgensBestemming() override { return bestemming; }
  bool IsNietRijden() override { return nietRijden; }
};

class OpstelFixture {
 public:
  ModelKlok klok;
  Instellingen instellingen;
  OpstelMdi mdi;
  OpstelLokDiensten diensten;
  OpstelOmgevingFake omgeving;
  std::vector<std::unique_ptr<OpstelLok>> lokken;

  // The old VoorrangType is saved in the initializer, before the body overwrites it. Instellingen
  // does not cover this setting, so the fixture puts it back itself.
  OpstelFixture() : voorrangType_(u_varia::VoorrangType) {
    omgeving.klok = &klok;
    u_varia::VoorrangType = 1;
  }
  ~OpstelFixture() {
    u_varia::VoorrangType = voorrangType_;
    // The members are destroyed after this body, lokken first and mdi later. Emptying the lists
    // here keeps the window from holding pointers to freed records.
    mdi.LokRijen.clear();
    mdi.VerhoogdeVoorrang.clear();
  }

  // A group of Aantal blocks (ids 1.., numbers 101..) from a record.
  u_varrdn::TOpstelSpoor* Groep(u_varfil::TFileOpst Record, int Aantal) {
    // Id 0 becomes 7. Record is a copy, so the caller's record keeps its own id.
    Record.id = Record.id ? Record.id : 7;
    // The blocks first: the record names them.
    for (int i = 1; i <= Aantal; ++i)
      if (!mdi.ZoekBlok(i)) mdi.NieuwBlok(i, static_cast<uint16_t>(100 + i));
    auto* g = new u_varrdn::TOpstelSpoor(&Record);
    for (int i = 1; i <= Aantal; ++i) {
      u_varrdn::TBlok* b = mdi.ZoekBlok(i);
      // The link is made from both sides, block to group and group to block. A second Groep call
      // finds the same blocks by id and ties them to the newer group.
      b->ZetOpstelSpoor(g);
      g->VoegBlokToe(b, nullptr, false, 0);
    }
    mdi.Blokgroepen.push_back(g);
    return g;
  }
  // An active run record standing in Blok.
  u_lok::TLokRij* Lok(int32_t Id, u_varrdn::TBlok* Blok) {
    // The record lives on the heap, so the pointer handed out stays good when lokken grows.
    auto l = std::make_unique<OpstelLok>();
    l->id = Id;
    l->naam = "Lok" + std::to_string(Id);
    l->huidig = Blok;
    u_lok::TLokRij* r = l->Rij();
    // Null is allowed and gives a locomotive that stands in no block.
    if (Blok) Blok->Lok = r;
    mdi.LokRijen.push_back(r);
    lokken.push_back(std::move(l));
    return r;
  }
  static OpstelLok& O(u_lok::TLokRij* r) { return *reinterpret_cast<OpstelLok*>(r); }
  u_varrdn::TBlok* Blok(int Id) { return mdi.ZoekBlok(Id); }

 private:
  uint8_t voorrangType_;
};
