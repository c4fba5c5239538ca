#pragma once
// A Selectrix central unit with a PC interface, on a pseudo-terminal, in a
// thread of its own. It keeps one byte per address (127: the central unit,
// bit 7 = track power; 126: the interface's bus and mode byte) and answers
// the interface frames:
//   address (0..127), any byte  -> the address's value (one byte)
//   0x80 + address, value       -> the value is written
// Writing a value with bit 7 set to address 126 switches the interface into
// its automatic mode; then a single address byte asks for that address and
// the answer is the pair (address, value), and every value set by the
// script is reported as such a pair by itself.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "neppty.h"

namespace stationtest {

class TNepCentrale : public TNepPty {
 public:
  TNepCentrale() { Begin(); }
  ~TNepCentrale() override { Verdwijn(); }

  // The layout changes a value (a feedback module, a hand controller).
  void ZetWaarde(uint8_t adres, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    geheugen_[adres & 0x7F] = waarde;
    if (automatisch_) Schrijf(std::string{static_cast<char>(adres), static_cast<char>(waarde)});
  }
  uint8_t Waarde(uint8_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    return geheugen_[adres & 0x7F];
  }
  bool Automatisch() {
    std::lock_guard<std::mutex> slot(mutex_);
    return automatisch_;
  }
  // The frames received so far, each as its bytes.
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> slot(mutex_);
    return frames_;
  }

 private:
  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      const uint8_t eerste = static_cast<uint8_t>(buffer[0]);
      if (eerste & 0x80) {
        if (buffer.size() < 2) return;
        const uint8_t adres = eerste & 0x7F;
        const uint8_t waarde = static_cast<uint8_t>(buffer[1]);
        geheugen_[adres] = waarde;
        if (adres == 126) automatisch_ = (waarde & 0x80) != 0;
        frames_.push_back(buffer.substr(0, 2));
        buffer.erase(0, 2);
      } else if (automatisch_) {
        frames_.push_back(buffer.substr(0, 1));
        buffer.erase(0, 1);
        Schrijf(std::string{static_cast<char>(eerste), static_cast<char>(geheugen_[eerste])});
      } else {
        if (buffer.size() < 2) return;
        frames_.push_back(buffer.substr(0, 2));
        buffer.erase(0, 2);
        Schrijf(std::string(1, static_cast<char>(geheugen_[eerste])));
      }
    }
  }

  std::array<uint8_t, 128> geheugen_{};
  bool automatisch_ = false;
  std::vector<std::string> frames_;
};

// A two-byte frame.
inline std::string Frame(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

// Where a frame the fake received first occurs at or after Van; -1: nowhere.
inline int Plek(TNepCentrale& c, const std::string& frame, int van = 0) {
  const auto frames = c.Frames();
  for (int i = van; i < static_cast<int>(frames.size()); ++i)
    if (frames[static_cast<size_t>(i)] == frame) return i;
  return -1;
}

}  // namespace stationtest
