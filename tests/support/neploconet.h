#pragma once
// A LocoNet command station with a PC interface, on a pseudo-terminal, in a
// thread of its own. LocoNet is a bus: every whole message the PC sends
// comes back to it as its echo, and the station answers after the echo:
//   0xBF hi lo (slot request) -> slot data 0xE7 of the slot that holds the
//                                address or of a new one; 0xB4 0x3F 0x00
//                                when every slot is taken
//   0xBB slot 0 (read slot)   -> slot data; slot 0 carries the identity
//   0xED 0x0F 0x01 id 0x06 .. -> the Intellibox version report 0xE5 .. 0x08
//   0x83 / 0x82               -> track power on / off (kept)
// A message with a wrong check byte is neither echoed nor answered.
// Scripted misbehaviour: the echo switched off, raw bytes sent as they
// stand (half a message, garbage, an over-long message), a station that
// holds everything it gets until it speaks again, and the device vanishing.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "neppty.h"

namespace stationtest {

class TNepLocoNet : public TNepPty {
 public:
  // A station with this many loco slots (1..119) and this identity.
  explicit TNepLocoNet(int slots = 119, std::string identiteit = "IB")
      : aantalSlots_(slots), identiteit_(std::move(identiteit)) {
    Begin();
  }
  ~TNepLocoNet() override { Verdwijn(); }

  // The message with its check byte appended.
  static std::string MetControle(const std::string& bericht) {
    int x = 0;
    for (unsigned char c : bericht) x ^= c;
    return bericht + static_cast<char>(0xFF - x);
  }

  // Another device on the bus sends a message (the check byte is added).
  void Meld(const std::string& bericht) { StuurRauw(MetControle(bericht)); }
  // Bytes as they stand.
  void StuurRauw(const std::string& bytes) {
    std::lock_guard<std::mutex> slot(mutex_);
    Schrijf(bytes);
  }
  void ZetEcho(bool aan) {
    std::lock_guard<std::mutex> slot(mutex_);
    echo_ = aan;
  }
  // While silent the station neither echoes nor answers; what it got
  // meanwhile is echoed and answered, in order, once it speaks again.
  void ZetStil(bool stil) {
    std::lock_guard<std::mutex> slot(mutex_);
    stil_ = stil;
    if (stil_) return;
    std::vector<std::string> gehouden;
    gehouden.swap(gehouden_);
    for (const std::string& b : gehouden) Beantwoord(b);
  }

  // The whole messages received so far, each with its check byte.
  std::vector<std::string> Berichten() {
    std::lock_guard<std::mutex> slot(mutex_);
    return berichten_;
  }
  bool Ontvangen(const std::string& bericht) {
    std::lock_guard<std::mutex> slot(mutex_);
    for (const std::string& b : berichten_)
      if (b == bericht) return true;
    return false;
  }
  bool Stroom() {
    std::lock_guard<std::mutex> slot(mutex_);
    return stroom_;
  }
  int SlotVan(uint16_t adres) {
    std::lock_guard<std::mutex> slot(mutex_);
    for (const auto& [s, a] : slots_)
      if (a == adres) return s;
    return 0;
  }

 private:
  static std::size_t Lengte(const std::string& b) {
    const uint8_t op = static_cast<uint8_t>(b[0]);
    if (op < 0x80) return 0;
    if (op < 0xA0) return 2;
    if (op < 0xC0) return 4;
    if (op < 0xE0) return 6;
    if (b.size() < 2) return 2;
    return static_cast<uint8_t>(b[1]);
  }

  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      const std::size_t lengte = Lengte(buffer);
      if (lengte < 2) {
        buffer.erase(0, 1);
        continue;
      }
      if (buffer.size() < lengte) return;
      const std::string bericht = buffer.substr(0, lengte);
      if (MetControle(bericht.substr(0, lengte - 1)) != bericht) {
        buffer.erase(0, 1);
        continue;
      }
      buffer.erase(0, lengte);
      berichten_.push_back(bericht);
      if (stil_)
        gehouden_.push_back(bericht);
      else
        Beantwoord(bericht);
    }
  }

  void Beantwoord(const std::string& bericht) {
    if (echo_) Schrijf(bericht);
    Antwoord(bericht);
  }

  std::string SlotData(int slot) {
    const uint16_t adres = slot == 0 ? 0 : slots_[slot];
    std::string d{static_cast<char>(0xE7), 0x0E, static_cast<char>(slot), 0x00, static_cast<char>(adres & 0x7F),
                  0x00, 0x00, 0x07, 0x00, static_cast<char>((adres >> 7) & 0x7F), 0x00};
    d += slot == 0 ? identiteit_ : std::string(2, '\0');
    return MetControle(d);
  }

  void Antwoord(const std::string& b) {
    const uint8_t op = static_cast<uint8_t>(b[0]);
    if (op == 0x83) stroom_ = true;
    if (op == 0x82) stroom_ = false;
    if (op == 0xBB) {
      const int slot = static_cast<uint8_t>(b[1]);
      if (slot == 0 || slots_.count(slot)) Schrijf(SlotData(slot));
      return;
    }
    if (op == 0xBF) {
      const uint16_t adres = static_cast<uint16_t>((static_cast<uint8_t>(b[1]) << 7) | static_cast<uint8_t>(b[2]));
      int gevonden = 0;
      for (const auto& [s, a] : slots_)
        if (a == adres) gevonden = s;
      for (int s = 1; gevonden == 0 && s <= aantalSlots_; ++s)
        if (!slots_.count(s)) {
          slots_[s] = adres;
          gevonden = s;
        }
      Schrijf(gevonden ? SlotData(gevonden) : MetControle(std::string{static_cast<char>(0xB4), 0x3F, 0x00}));
      return;
    }
    if (op == 0xED && b.size() == 15 && b[1] == 0x0F && b[2] == 0x01 && b[5] == 0x06) {
      std::string v(15, '\0');
      v[0] = static_cast<char>(0xE5);
      v[1] = 0x10;
      v[5] = 0x08;
      v[7] = 0x00;
      v[8] = 0x15;  // version 1.500
      Schrijf(MetControle(v));
    }
  }

  int aantalSlots_;
  std::string identiteit_;
  bool echo_ = true;
  bool stil_ = false;
  std::vector<std::string> gehouden_;
  bool stroom_ = false;
  std::map<int, uint16_t> slots_;
  std::vector<std::string> berichten_;
};

}  // namespace stationtest
