#pragma once
// The route search on small layouts built in code: a locomotive standing in
// a start block, a clock that moves only when the test says so, and a
// message seam the test can fire things from.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "reserveerhulp.h"
#include "u_lok_zoekroute.h"
#include "u_tick.h"
#include "u_varia.h"

namespace testhulp {

class ZoekRouteDiensten : public ReserveerDiensten {
 public:
  std::function<void()> bijBericht;
  int berichten = 0;
  void VerwerkBerichten() override {
    ++berichten;
    if (bijBericht) bijBericht();
  }
};

class ZoekRouteTest : public ReserveerTest {
 public:
  static inline uint32_t klok_ = 0;

  void SetUp() override {
    ReserveerTest::SetUp();
    u_lok::ZetLokDiensten(&zoek_);
    klok_ = 0;
    u_tick::ZetSysteemTeller([] { return klok_; });
    u_varia::AutoZoekMaxDiep = 30;
    u_varia::AutoZoekMaxTijd = 2000;
    u_varia::AutoZoekMessage = 30;
    u_varia::AutoZoekGedrag = 6;
    u_varia::AutoZoekBlkHand = false;
    u_varia::AutoZoekUitsluit = false;
    u_varia::DragDropWacht = false;
    u_varia::LengteIncLoc = true;
    zoek_.magKeren = false;
    Plaatsen();
  }
  // A fresh layout: the locomotive in block 1, come from block 0.
  void Opnieuw() override {
    ReserveerTest::Opnieuw();
    zoek_.magKeren = false;
    Plaatsen();
  }
  void Plaatsen() {
    lok_->TreinLengte = 100;
    start_ = B(1);
    vorig_ = B(0);
    Plaats(vorig_, start_);
  }
  void TearDown() override {
    u_tick::ZetSysteemTeller({});
    ReserveerTest::TearDown();
  }

  // Each block entered from the one before it leads to the one after it.
  void Keten(std::initializer_list<u_varrdn::TBlok*> Blokken) {
    const std::vector<u_varrdn::TBlok*> b(Blokken);
    for (size_t i = 1; i + 1 < b.size(); ++i) Uitgang(b[i], b[i - 1], b[i + 1]);
  }

  // Searches and answers the ids of the loaded steps ("" when none).
  std::string Zoek(u_varrdn::TBlok* Doel, int Diepte = 0, const std::string& Toegestaan = {}) {
    u_lok::ZoekRoute(lok_, Doel, Diepte, Toegestaan);
    return Stappen();
  }
  std::string Stappen() const {
    if (!lok_->VasteRoute || !lok_->VasteRouteStappen) return {};
    std::string uit;
    for (const auto& s : *lok_->VasteRouteStappen) uit += (uit.empty() ? "" : ",") + std::to_string(s.BlokID);
    return uit;
  }
  bool Gelogd(const std::string& Tekst) const {
    for (const auto& [categorie, regel] : baan_.log)
      if (categorie == u_lok::kLogZoekRoute && regel.find(Tekst) != std::string::npos) return true;
    return false;
  }
  // The run record is freed inside the test: the fixture must not free it again.
  void LokNietMeerEigen() { std::erase(eigen_, lok_); }

  ZoekRouteDiensten zoek_;
  u_varrdn::TBlok* start_ = nullptr;
  u_varrdn::TBlok* vorig_ = nullptr;
};

}  // namespace testhulp
