#pragma once
// Two central units on a pseudo-terminal, each in a thread of its own, for
// the Märklin 6050 / EDiTS interface and the EDiTS-Pro central unit, with
// the misbehaviour a test can switch on.
//
// Märklin 6050: one- and two-byte commands; only feedback reads answer.
//   value (0..31, 64..79), address   loco command
//   0x21 / 0x22, address              turnout straight / diverging
//   0x20                              solenoid off
//   0x60 / 0x61                       power on / off
//   0x80 + n                          modules 1..n, two bytes each
//   0xC0 + n                          module n, two bytes
// EDiTS-Pro: every byte written is answered by one byte. The first byte of
// a command below 0xC0 is answered with the status ("A" while stopped, else
// 0x40); 0xBE is answered with the number of the oldest queued event (below
// 0x40) or the status when none waits; 0xBF + n with module n's byte (the
// queued event's, which then leaves the queue). Commands: 0x20 (1 byte),
// 0x21/0x22 address (2), ")" or "(" with three more (4; the answers are the
// status, the controller's speed, its address and its status byte), 0xBE (1),
// 0xBF + n (1), anything else a loco command of three bytes.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "neppty.h"

namespace stationtest {

// The far end of both: Verwerk gets every byte as it arrives, under the
// lock.
class TNepMarklinPty : public TNepPty {
 public:
  // Every command received so far, each as its bytes.
  std::vector<std::string> Frames() {
    std::lock_guard<std::mutex> slot(mutex_);
    return frames_;
  }
  bool Heeft(const std::string& frame) {
    for (const std::string& f : Frames())
      if (f == frame) return true;
    return false;
  }

 protected:
  virtual void Verwerk(uint8_t byte) = 0;
  void Verwerk(std::string& buffer) override {
    for (char c : buffer) Verwerk(static_cast<uint8_t>(c));
    buffer.clear();
  }

  std::vector<std::string> frames_;
};

inline std::string Bytes2(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

class TNepMarklin : public TNepMarklinPty {
 public:
  // How the interface answers a feedback read.
  enum class TGedrag : uint8_t {
    Goed,
    HalfStil,   // only the first byte of the reply, then silence
    TeLang,     // one byte more than asked
    Stukjes,    // byte by byte, 30 ms apart
  };

  TNepMarklin() { Begin(); }
  ~TNepMarklin() override { Verdwijn(); }

  // The layout changes the two bytes of module 1..31.
  void ZetModule(int module, uint8_t hoog, uint8_t laag) {
    std::lock_guard<std::mutex> slot(mutex_);
    modules_[module] = {hoog, laag};
  }
  void ZetGedrag(TGedrag g) {
    std::lock_guard<std::mutex> slot(mutex_);
    gedrag_ = g;
  }
  bool Stroom() {
    std::lock_guard<std::mutex> slot(mutex_);
    return stroom_;
  }

 protected:
  using TNepMarklinPty::Verwerk;
  void Verwerk(uint8_t b) override {
    deel_ += static_cast<char>(b);
    const uint8_t eerste = static_cast<uint8_t>(deel_[0]);
    const bool tweeBytes = eerste < 32 || (eerste >= 64 && eerste < 80) || eerste == 0x21 || eerste == 0x22;
    if (tweeBytes && deel_.size() < 2) return;
    frames_.push_back(deel_);
    deel_.clear();
    if (eerste == 0x60) stroom_ = true;
    if (eerste == 0x61) stroom_ = false;
    std::string antwoord;
    if (eerste > 0x80 && eerste < 0xA0) {
      for (int m = 1; m <= eerste - 0x80; ++m) antwoord += Bytes2(modules_[m].first, modules_[m].second);
    } else if (eerste > 0xC0 && eerste < 0xE0) {
      antwoord = Bytes2(modules_[eerste - 0xC0].first, modules_[eerste - 0xC0].second);
    }
    if (antwoord.empty()) return;
    switch (gedrag_) {
      case TGedrag::Goed:
        Schrijf(antwoord);
        break;
      case TGedrag::HalfStil:
        Schrijf(antwoord.substr(0, 1));
        break;
      case TGedrag::TeLang:
        Schrijf(antwoord + '\x55');
        break;
      case TGedrag::Stukjes:
        for (char c : antwoord) {
          Schrijf(std::string(1, c));
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        break;
    }
  }

 private:
  std::string deel_;
  std::array<std::pair<uint8_t, uint8_t>, 32> modules_{};
  TGedrag gedrag_ = TGedrag::Goed;
  bool stroom_ = false;
};

class TNepEditsPro : public TNepMarklinPty {
 public:
  enum class TGedrag : uint8_t {
    Goed,
    Stil,        // answers nothing
    GeenData,    // answers 0xBE with an event but not the byte that asks its data
    TeLang,      // a stray byte follows every answer
    Babbel,      // 0xBE always has another event
  };

  TNepEditsPro() { Begin(); }
  ~TNepEditsPro() override { Verdwijn(); }

  // An event of module n (1..63) with its byte waits in the queue.
  void ZetEvent(uint8_t module, uint8_t data) {
    std::lock_guard<std::mutex> slot(mutex_);
    events_.emplace_back(module, data);
  }
  void ZetGestopt(bool gestopt) {
    std::lock_guard<std::mutex> slot(mutex_);
    gestopt_ = gestopt;
  }
  void ZetGedrag(TGedrag g) {
    std::lock_guard<std::mutex> slot(mutex_);
    gedrag_ = g;
  }
  // Hand controller n (1..8): its speed, address and status byte.
  void ZetHandregelaar(int n, uint8_t snelheid, uint8_t adres, uint8_t status) {
    std::lock_guard<std::mutex> slot(mutex_);
    regelaars_[n] = {snelheid, adres, status};
  }
  uint8_t HandregelaarAdres(int n) {
    std::lock_guard<std::mutex> slot(mutex_);
    return regelaars_[n][1];
  }

 protected:
  using TNepMarklinPty::Verwerk;
  void Verwerk(uint8_t b) override {
    deel_ += static_cast<char>(b);
    const uint8_t eerste = static_cast<uint8_t>(deel_[0]);
    const uint8_t status = gestopt_ ? 'A' : 0x40;
    std::size_t lengte = 3;
    if (eerste == 0x20 || eerste == 0xBE || eerste >= 0xBF) lengte = 1;
    if (eerste == 0x21 || eerste == 0x22) lengte = 2;
    if (eerste == ')' || eerste == '(') lengte = 4;

    uint8_t antwoord = 0x00;
    if (deel_.size() == 1) {
      if (eerste == 0xBE) {
        if (gedrag_ == TGedrag::Babbel) {
          antwoord = 0x07;
        } else {
          antwoord = !events_.empty() && !gestopt_ ? events_.front().first : status;
        }
      } else if (eerste >= 0xBF) {
        const int module = eerste - 0xBF;
        antwoord = 0;
        if (!events_.empty() && events_.front().first == module) {
          antwoord = events_.front().second;
          events_.pop_front();
        }
      } else {
        antwoord = status;
      }
    } else if (eerste == ')' || eerste == '(') {
      const int n = static_cast<uint8_t>(deel_[1]) - 15;
      const int r = n > 8 ? n - 8 : n;
      if (deel_.size() == 3 && eerste == '(' && r >= 1 && r <= 8) regelaars_[r][1] = b;
      const std::size_t i = deel_.size() - 2;  // 0: speed, 1: address, 2: status
      antwoord = r >= 1 && r <= 8 ? regelaars_[r][i] : 0;
    }
    if (deel_.size() >= lengte) {
      frames_.push_back(deel_);
      deel_.clear();
    }
    switch (gedrag_) {
      case TGedrag::Stil:
        return;
      case TGedrag::GeenData:
        if (eerste >= 0xBF && lengte == 1) return;
        break;
      case TGedrag::TeLang:
        Schrijf(std::string(1, static_cast<char>(antwoord)) + '\x3C');
        return;
      default:
        break;
    }
    Schrijf(std::string(1, static_cast<char>(antwoord)));
  }

 private:
  std::string deel_;
  std::deque<std::pair<uint8_t, uint8_t>> events_;
  std::array<std::array<uint8_t, 3>, 9> regelaars_{};
  bool gestopt_ = false;
  TGedrag gedrag_ = TGedrag::Goed;
};

}  // namespace stationtest
