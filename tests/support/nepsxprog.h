#pragma once
// A Selectrix central unit with its programming track, on a pseudo-terminal
// (the interface in its plain mode: address, any byte -> the value;
// 0x80 + address, value -> written). Besides one byte per address it plays:
//  - the programming of a loco or coach decoder through 106 (command) and
//    109 (status: bit 7 track voltage, bit 6 programming mode, bit 5 ready):
//    64 starts the mode, 193 / 201 ask for a read / write, 129 carries it
//    out (the decoder's two bytes go to or come from 104 and 105), 0 ends it;
//  - parts whose programming key is pressed by writing a single bit to
//    their address: they acknowledge with 0xFF on that address;
//  - addresses that never settle (each read gives another value) and
//    addresses that keep one value whatever is written.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "neppty.h"

namespace stationtest {

class TNepSxProgrammeer : public TNepPty {
 public:
  TNepSxProgrammeer() { Begin(); }
  ~TNepSxProgrammeer() override { Verdwijn(); }

  // ---- Set-up (before or during the test) ----
  void ZetWaarde(uint8_t adres, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    geheugen_[adres & 0x7F] = waarde;
  }
  // The decoder on the programming track.
  void ZetDecoder(uint8_t b104, uint8_t b105) {
    std::lock_guard<std::mutex> slot(mutex_);
    decoder_ = {b104, b105};
  }
  // False: 64 on 106 does not switch the programming mode on.
  void ZetStartbaar(bool aan) {
    std::lock_guard<std::mutex> slot(mutex_);
    startbaar_ = aan;
  }
  // False: a read or write never becomes ready.
  void ZetUitvoerbaar(bool aan) {
    std::lock_guard<std::mutex> slot(mutex_);
    uitvoerbaar_ = aan;
  }
  void ZetOnrustig(uint8_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    onrustig_.insert(adres);
  }
  void ZetVast(uint8_t adres, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    vast_[adres] = waarde;
  }
  // A part with a programming key listens on this address.
  void ZetToetsOnderdeel(uint8_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    toetsAdressen_.insert(adres);
  }

  // ---- What happened ----
  uint8_t Waarde(uint8_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    return geheugen_[adres & 0x7F];
  }
  std::pair<uint8_t, uint8_t> Decoder() {
    std::lock_guard<std::mutex> slot(mutex_);
    return decoder_;
  }
  // Keys pressed: (address, key 1..8).
  std::vector<std::pair<int, int>> Toetsen() {
    std::lock_guard<std::mutex> slot(mutex_);
    return toetsen_;
  }
  // The values written, as (address, value), in order.
  std::vector<std::pair<int, int>> Geschreven() {
    std::lock_guard<std::mutex> slot(mutex_);
    return geschreven_;
  }
  // The values written to one address, in order.
  std::vector<int> GeschrevenNaar(int adres) {
    std::vector<int> w;
    for (const auto& [a, v] : Geschreven())
      if (a == adres) w.push_back(v);
    return w;
  }
  int Leesvragen() {
    std::lock_guard<std::mutex> slot(mutex_);
    return leesvragen_;
  }

 private:
  void Verwerk(std::string& buffer) override {
    while (buffer.size() >= 2) {
      const uint8_t eerste = static_cast<uint8_t>(buffer[0]);
      const uint8_t tweede = static_cast<uint8_t>(buffer[1]);
      buffer.erase(0, 2);
      if (eerste & 0x80) {
        SchrijfAdres(eerste & 0x7F, tweede);
      } else {
        ++leesvragen_;
        Schrijf(std::string(1, static_cast<char>(LeesAdres(eerste))));
      }
    }
  }

  uint8_t LeesAdres(uint8_t adres) {
    if (onrustig_.count(adres)) return static_cast<uint8_t>(++teller_);
    const auto v = vast_.find(adres);
    return v != vast_.end() ? v->second : geheugen_[adres];
  }

  void SchrijfAdres(uint8_t adres, uint8_t waarde) {
    geschreven_.emplace_back(adres, waarde);
    geheugen_[adres] = waarde;
    uint8_t& status = geheugen_[109];
    if (adres == 106) {
      switch (waarde) {
        case 64:
          if (startbaar_) status |= 0x60;
          break;
        case 193:
        case 201:
          opdracht_ = waarde;
          status &= static_cast<uint8_t>(~0x20);
          break;
        case 129:
          if (!uitvoerbaar_ || !(status & 0x40)) break;
          if (opdracht_ == 193) {
            geheugen_[104] = decoder_.first;
            geheugen_[105] = decoder_.second;
          } else if (opdracht_ == 201) {
            decoder_ = {geheugen_[104], geheugen_[105]};
          }
          opdracht_ = 0;
          status |= 0x20;
          break;
        case 0:
          status = static_cast<uint8_t>((status & ~0x40) | 0x20);
          break;
        default:
          break;
      }
    } else if (toetsAdressen_.count(adres) && waarde != 0 && (waarde & (waarde - 1)) == 0) {
      int toets = 1;
      while ((1 << (toets - 1)) != waarde) ++toets;
      toetsen_.emplace_back(adres, toets);
      geheugen_[adres] = 0xFF;
    }
  }

  std::array<uint8_t, 128> geheugen_{};
  std::pair<uint8_t, uint8_t> decoder_{0, 0};
  bool startbaar_ = true;
  bool uitvoerbaar_ = true;
  uint8_t opdracht_ = 0;
  std::set<uint8_t> onrustig_;
  std::map<uint8_t, uint8_t> vast_;
  std::set<uint8_t> toetsAdressen_;
  std::vector<std::pair<int, int>> toetsen_;
  std::vector<std::pair<int, int>> geschreven_;
  int leesvragen_ = 0;
  uint8_t teller_ = 0;
};

}  // namespace stationtest
