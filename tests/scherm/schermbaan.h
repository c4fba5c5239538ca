#pragma once
// The demo's layout behind a Selectrix central unit played on a
// pseudo-terminal: its detectors follow the trains as they run. A train that
// runs reaches the next point it expects, a point it passed is left again
// (a stopping train keeps it), and the points of the blocks the trains stood
// in at the start are left once the train runs in another block.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../app/demomaker.h"
#include "U_basis.h"
#include "nepcentrale.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varrdn_blok.h"

namespace schermbaan {

class TBaanVolger {
 public:
  TBaanVolger(stationtest::TNepCentrale& Centrale, u_f_mdi::Tf_mdi& Mdi) : centrale_(Centrale), mdi_(Mdi) {}

  // The points under the trains that stand, before the run starts.
  void BezetStartBlokken() {
    for (u_lok::TLokRij* r : mdi_.LokRijen)
      if (r->HuidigBlok) {
        startBlokken_[r] = r->HuidigBlok;
        for (int p : demo::Punten(r->HuidigBlok->Nummer)) ZetPunt(p, true);
      }
  }

  // One step of the layout.
  void Stap() {
    for (auto it = startBlokken_.begin(); it != startBlokken_.end();) {
      if (IsActief(it->first) && it->first->HuidigBlok == it->second) {
        ++it;
        continue;
      }
      for (int p : demo::Punten(it->second->Nummer)) ZetPunt(p, false);
      it = startBlokken_.erase(it);
    }
    for (size_t i = 0; i < punten_.size();) {
      u_lok::TLokRij* r = punten_[i].lok;
      if (IsActief(r) && !r->StopReeks.empty() && (r->StopReeksFase == 1 || u_lok::GeefHuidigeStap(*r) == 0)) {
        ++i;
        continue;
      }
      ZetPunt(punten_[i].punt, false);
      punten_.erase(punten_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (u_lok::TLokRij* r : mdi_.LokRijen) {
      const bool bezig = std::any_of(punten_.begin(), punten_.end(), [r](const TPunt& b) { return b.lok == r; });
      if (bezig || r->VerwachtePunten.empty() || r->VerwachtePunten.front().rfind("Rijden", 0) == 0) continue;
      if (r->Vastgehouden || u_lok::GeefHuidigeStap(*r) == 0) continue;
      if (!u_lok::LokDiensten().IsStartKlaar(*r) && r->VerwachtePunten.size() == r->PuntenBijBinnenkomst) continue;
      const int nummer = std::atoi(U_basis::VerwijderBezetPrefix(r->VerwachtePunten.front()).c_str());
      if (nummer < 11) continue;
      ZetPunt(nummer, true);
      punten_.push_back({nummer, r});
    }
  }

 private:
  struct TPunt {
    int punt;
    u_lok::TLokRij* lok;
  };
  bool IsActief(const u_lok::TLokRij* r) const {
    return std::find(mdi_.LokRijen.begin(), mdi_.LokRijen.end(), r) != mdi_.LokRijen.end();
  }
  // Point 121 is bit 0 of module 12.
  void ZetPunt(int Punt, bool Bezet) {
    const int module = Punt / 10;
    const uint8_t bit = static_cast<uint8_t>(1u << (Punt % 10 - 1));
    uint8_t& w = modules_[module];
    w = Bezet ? (w | bit) : (w & ~bit);
    centrale_.ZetWaarde(static_cast<uint8_t>(module), w);
  }

  stationtest::TNepCentrale& centrale_;
  u_f_mdi::Tf_mdi& mdi_;
  std::map<int, uint8_t> modules_;
  std::vector<TPunt> punten_;
  std::map<u_lok::TLokRij*, u_varrdn::TBlok*> startBlokken_;
};

}  // namespace schermbaan
