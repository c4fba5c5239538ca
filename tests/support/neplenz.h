#pragma once
// An XpressNet command station behind its PC interface, on a
// pseudo-terminal, in a thread of its own. It reads frames (header, data
// bytes, XOR byte) and answers as the station does:
//   21 21           -> 63 21 <version> 00      (command-station version)
//   F0              -> 02 <hw> <code>          (interface version)
//   21 81 / 21 80   -> 01 04 05, then the broadcast 61 01 / 61 00 twice
//   80              -> 01 04 05, then the broadcast 81 00 twice
//   42 <m> 80|81    -> 42 <m> <type 2 + nibble> (feedback module m + 1)
//   E3 00 <adres>   -> E4 <mode 2> <speed> <F0..F4> <F5..F12>
//   other commands  -> 01 04 05 (a loco or accessory command is kept)
//   a wrong XOR     -> 01 01 00
// Script: a feedback module changes (reported by itself as a 0x44 frame),
// raw bytes (garbage, a frame cut off), silence (commands are read and never
// answered) and the device vanishing (a hang-up).
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "neppty.h"

namespace stationtest {

class TNepLenz : public TNepPty {
 public:
  TNepLenz() { Begin(); }
  ~TNepLenz() override { Verdwijn(); }

  // Commands are still read, none is answered any more.
  void ZetStil(bool stil) {
    std::lock_guard<std::mutex> slot(mutex_);
    stil_ = stil;
  }
  // The station answers 0x21 0x21 with this byte (0x36 = 3.6).
  void ZetVersie(uint8_t versie) {
    std::lock_guard<std::mutex> slot(mutex_);
    versie_ = versie;
  }
  // Feedback module (1..) changes its eight inputs; the station reports the
  // two nibbles in one broadcast.
  void ZetBezet(int module, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    modules_[module] = waarde;
    const uint8_t a = static_cast<uint8_t>(module - 1);
    Antwoord({0x44, a, static_cast<uint8_t>(0x40 | (waarde & 0x0F)), a, static_cast<uint8_t>(0x50 | (waarde >> 4))});
  }
  // Bytes sent as they stand.
  void StuurRuw(const std::string& bytes) {
    std::lock_guard<std::mutex> slot(mutex_);
    Schrijf(bytes);
  }

  bool StroomAan() {
    std::lock_guard<std::mutex> slot(mutex_);
    return stroom_;
  }
  // The commands received so far, without their XOR byte.
  std::vector<std::string> Opdrachten() {
    std::lock_guard<std::mutex> slot(mutex_);
    return opdrachten_;
  }
  int Aantal(const std::string& opdracht) {
    int n = 0;
    for (const std::string& o : Opdrachten()) n += o == opdracht;
    return n;
  }

 private:
  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      const std::size_t lengte = (static_cast<uint8_t>(buffer[0]) & 0x0Fu) + 2u;
      if (buffer.size() < lengte) return;
      const std::string frame = buffer.substr(0, lengte);
      buffer.erase(0, lengte);
      uint8_t x = 0;
      for (std::size_t i = 0; i + 1 < frame.size(); ++i) x ^= static_cast<uint8_t>(frame[i]);
      const std::string opdracht = frame.substr(0, lengte - 1);
      opdrachten_.push_back(opdracht);
      if (stil_) continue;
      if (x != static_cast<uint8_t>(frame.back())) {
        Antwoord({0x01, 0x01});
        continue;
      }
      Beantwoord(opdracht);
    }
  }

  void Beantwoord(const std::string& o) {
    const auto b = [&o](std::size_t i) { return i < o.size() ? static_cast<uint8_t>(o[i]) : uint8_t{0}; };
    const uint8_t kop = b(0);
    if (kop == 0x21 && b(1) == 0x21) {
      Antwoord({0x63, 0x21, versie_, 0x00});
    } else if (kop == 0xF0) {
      Antwoord({0x02, 0x30, 0x01});
    } else if (kop == 0x21 && (b(1) == 0x81 || b(1) == 0x80)) {
      stroom_ = b(1) == 0x81;
      Antwoord({0x01, 0x04});
      for (int i = 0; i < 2; ++i) Antwoord({0x61, static_cast<uint8_t>(stroom_ ? 0x01 : 0x00)});
    } else if (kop == 0x80) {
      Antwoord({0x01, 0x04});
      for (int i = 0; i < 2; ++i) Antwoord({0x81, 0x00});
    } else if (kop == 0x42) {
      const uint8_t waarde = modules_[b(1) + 1];
      const bool boven = b(2) == 0x81;
      Antwoord({0x42, b(1), static_cast<uint8_t>(0x40 | (boven ? 0x10 | (waarde >> 4) : waarde & 0x0F))});
    } else if (kop == 0xE3 && b(1) == 0x00) {
      Antwoord({0xE4, 0x02, 0x8A, 0x10, 0x00});
    } else {
      Antwoord({0x01, 0x04});
    }
  }

  // One frame: the bytes and their XOR.
  void Antwoord(std::initializer_list<uint8_t> bytes) {
    std::string f;
    uint8_t x = 0;
    for (uint8_t c : bytes) {
      f += static_cast<char>(c);
      x ^= c;
    }
    f += static_cast<char>(x);
    Schrijf(f);
  }

  bool stil_ = false;
  bool stroom_ = false;
  uint8_t versie_ = 0x36;
  std::map<int, uint8_t> modules_;
  std::vector<std::string> opdrachten_;
};

}  // namespace stationtest
