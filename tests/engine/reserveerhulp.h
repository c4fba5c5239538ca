#pragma once
// A small layout of real blocks with hand-made entries and exits, a run
// record standing in it, scripted draws and the model's questions about the
// run record answered by the engine, for the block reservation.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "routehulp.h"
#include "u_lok_model.h"
#include "u_lok_reserveer.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace testhulp {

class ReserveerMdi : public RouteMdi {
 public:
  bool netwerkActief = false;
  std::vector<std::pair<uint16_t, uint8_t>> ontkoppeld;
  bool IsNetwerkPcActief() override { return netwerkActief; }
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override { ontkoppeld.emplace_back(Kaart, Soort); }
};

class ReserveerDiensten : public RouteDiensten {
 public:
  // Answers of the draws in order (the last one repeats); every range asked is kept.
  std::deque<int> trekkingen;
  std::vector<int> bereiken;
  bool tweeRichtingen = true;
  int gekeerd = 0;
  std::vector<int> gebeurtenissen;
  int KiesWillekeurig(int Aantal) override {
    bereiken.push_back(Aantal);
    if (trekkingen.empty()) return 0;
    const int w = trekkingen.front();
    if (trekkingen.size() > 1) trekkingen.pop_front();
    return w;
  }
  bool ControleerTweeRichtingsGroep(u_lok::TLokRij&, u_varrdn::TBlok*, u_varrdn::TBlok*) override {
    return tweeRichtingen;
  }
  void KeerRichting(u_lok::TLokRij& Rij) override {
    ++gekeerd;
    RouteDiensten::KeerRichting(Rij);
  }
  void VoerTreinGebeurtenisUit(u_lok::TLokRij&, int Code, u_varrdn::TBlok*, u_varrdn::TBlok*) override { gebeurtenissen.push_back(Code); }
};

// Members are public so that the tables' set-up functions can reach them.
class ReserveerTest : public RouteTest {
 public:
  using RouteTest::Rij;

  void SetUp() override {
    RouteTest::SetUp();
    u_varrdn::f_mdi = &baan_;
    u_lok::ZetLokDiensten(&res_);
    u_varrdn::ZetLokDiensten(&model_diensten_);
    u_varia::TickNu = 100000;
    u_varia::NetwerkModus = false;
    u_varia::BlkLngOke = false;
    u_varia::OplosClaim = false;
    u_varia::SeinExtra = 0;
    baan_.geheelAutomatisch = true;
    lok_ = Rij(7);
    lok_->Automatisch = true;
    lok_->Keren = true;
  }
  // A fresh start inside one test: no blocks, a new run record, the fakes
  // and settings back to their start values.
  virtual void Opnieuw() {
    for (u_varrdn::TBlok* b : baan_.Blokken) delete b;
    baan_.Blokken.clear();
    res_.trekkingen.clear();
    res_.bereiken.clear();
    res_.tweeRichtingen = true;
    res_.gekeerd = 0;
    res_.gebeurtenissen.clear();
    baan_.netwerkActief = false;
    u_varia::TickNu = 100000;
    u_varia::NetwerkModus = false;
    u_varia::BlkLngOke = false;
    u_varia::OplosClaim = false;
    u_varia::SeinExtra = 0;
    lok_ = Rij(7);
    lok_->Automatisch = true;
    lok_->Keren = true;
  }
  void TearDown() override {
    u_varrdn::ZetLokDiensten(nullptr);
    u_varia::NetwerkModus = false;
    u_varia::SeinExtra = 0;
    RouteTest::TearDown();
  }

  // A block of the model (owned by the model), numbered 10 + id unless given.
  u_varrdn::TBlok* B(int32_t Id, uint16_t Nummer = 0) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = Nummer != 0 ? Nummer : static_cast<uint16_t>(10 + Id);
    baan_.Blokken.push_back(b);
    return b;
  }
  // The exit Blok -> Naar of the entry of Blok for trains from Van (made on
  // first use with Basis), appended in list order.
  u_varrdn::TBlokUitgang* Uitgang(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar,
                                  int32_t Kans = 0, bool Keren = false, uint8_t Basis = 0) {
    u_varrdn::TBlokHerkomst* h = Blok->ZoekHerkomst(Van->Id);
    if (!h) {
      auto nieuw = std::make_unique<u_varrdn::TBlokHerkomst>();
      nieuw->Van = Van;
      nieuw->Basis = Basis;
      nieuw->Volgorde = nieuw->VolgordeStandaard = Basis != 0;
      h = nieuw.get();
      Blok->Herkomsten.push_back(std::move(nieuw));
    }
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = Blok;
    u->Naar = Naar;
    u->Kans = u->KansStandaard = Kans;
    u->Keren = Keren ? 1 : 0;
    h->Uitgangen.push_back(std::move(u));
    return h->Uitgangen.back().get();
  }
  // The locomotive stands in Huidig, having come from Vorig.
  void Plaats(u_varrdn::TBlok* Vorig, u_varrdn::TBlok* Huidig) {
    lok_->VorigBlok = Vorig;
    lok_->HuidigBlok = Huidig;
    Huidig->Lok = lok_;
    Huidig->Status = 2;
  }
  // A block taken by another train.
  static void Bezet(u_varrdn::TBlok* Blok) { Blok->Status = 2; }

  u_varrdn::TBlok* Reserveer(u_varrdn::TBlok* Van, u_varrdn::TBlok* Blok, int Modus = u_lok::kReserveer,
                             u_varrdn::TBlok* Doel = nullptr, const std::string& Keten = {}) {
    return u_lok::ReserveerBlokken(*lok_, Modus, Van, Doel, 0, false, 0, Keten, {}, Blok);
  }

  ReserveerMdi baan_;
  ReserveerDiensten res_;
  u_lok::TModelLokDiensten model_diensten_;
  u_lok::TLokRij* lok_ = nullptr;
};

}  // namespace testhulp
