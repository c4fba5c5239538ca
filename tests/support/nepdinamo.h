#pragma once
// A DINAMO unit on a pseudo-terminal, in a thread of its own. It answers
// every frame of the program with a frame of its own:
//   - a frame whose toggle bit differs from the last one is new: its message
//     is carried out (kept in Berichten) and answered with the reply to a
//     request, else with the first queued report, else empty;
//   - a frame with the same toggle bit is a repeat: it is answered with the
//     last answer again and carried out no second time.
// Answers carry the hold and fault bits; fault is set from power-up until a
// status request comes. Version requests are answered with the version
// given; 3.0 setting requests 31 and 2 with the status byte and a setting.
// Configuration messages are taken with the rest behind their frame.
//
// The next answers can be scripted to misbehave (TGedrag). With Ruw set the
// unit only records the bytes it receives (an OM32 module answers nothing).
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "neppty.h"

namespace stationtest {

class TNepDinamo : public TNepPty {
 public:
  enum class TGedrag : uint8_t {
    Normaal,
    Stil,       // carried out, no answer (the answer is lost)
    HalfStil,   // the header and one byte of the answer, then silence
    Verminkt,   // the answer with a wrong check byte
    Rommel,     // bytes with bit 7 set and a frame with a bad check before the answer
    Dubbel,     // the answer twice
  };

  explicit TNepDinamo(bool v30, bool ruw = false) : v30_(v30), ruw_(ruw) { Begin(); }
  ~TNepDinamo() override { Verdwijn(); }

  void ZetHold(bool aan) { Zet([&] { hold_ = aan; }); }
  void ZetFout(bool aan) { Zet([&] { fout_ = aan; }); }
  void ZetVersie(uint8_t a, uint8_t b) { Zet([&] { versie_ = {a, b}; }); }
  // A report for the answer to the next new frame.
  void Meld(const std::string& bericht) { Zet([&] { meldingen_.push_back(bericht); }); }
  void Gedrag(std::vector<TGedrag> g) { Zet([&] { gedrag_.assign(g.begin(), g.end()); }); }

  // The messages carried out, empty frames left out.
  std::vector<std::string> Berichten() { return Lees(berichten_); }
  // Every frame received, repeats included, as header and message.
  std::vector<std::string> Frames() { return Lees(frames_); }
  std::string Ruw() {
    std::lock_guard<std::mutex> slot(mutex_);
    return ruwe_;
  }
  int Herhalingen() {
    std::lock_guard<std::mutex> slot(mutex_);
    return herhalingen_;
  }

  // A frame of the unit: header (count, hold, fault), message, check byte.
  static std::string Antwoord(const std::string& bericht, bool hold, bool fout) {
    std::string f(1, static_cast<char>(bericht.size() | (hold ? 0x10 : 0) | (fout ? 0x20 : 0)));
    f += bericht;
    unsigned s = 0;
    for (unsigned char c : f) s += c;
    f += static_cast<char>(((256 - s % 256) % 256 & 0x7F) | 0x80);
    return f;
  }

 private:
  template <class F>
  void Zet(F f) {
    std::lock_guard<std::mutex> slot(mutex_);
    f();
  }
  std::vector<std::string> Lees(const std::vector<std::string>& v) {
    std::lock_guard<std::mutex> slot(mutex_);
    return v;
  }

  void Ontvang(const char* Data, std::size_t Aantal) override {
    if (ruw_) {
      ruwe_.append(Data, Aantal);
      return;
    }
    TNepPty::Ontvang(Data, Aantal);
  }

  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      const uint8_t kop = static_cast<uint8_t>(buffer[0]);
      if (kop & 0x80) {
        buffer.erase(0, 1);
        continue;
      }
      const std::size_t n = v30_ ? (kop & 7) : (kop & 3);
      if (buffer.size() < n + 2) return;
      std::string bericht = buffer.substr(1, n);
      std::size_t lengte = n + 2;
      // The rest of a configuration message, with its check byte.
      std::size_t rest = 0;
      const auto b = [&](std::size_t i) { return static_cast<uint8_t>(bericht[i]); };
      if (!v30_ && n == 3 && (b(0) == 0x92 || b(0) == 0x93)) rest = b(0) == 0x92 ? 10 : 11;
      if (v30_ && n == 3 && b(0) == 0x81 && b(1) == 0xA0) rest = static_cast<std::size_t>(b(2) - 0x81);
      if (rest > 0) {
        if (buffer.size() < lengte + rest + 1) return;
        bericht += buffer.substr(lengte, rest);
        lengte += rest + 1;
      }
      frames_.push_back(buffer.substr(0, n + 1));
      buffer.erase(0, lengte);
      Beantwoord(kop, bericht);
    }
  }

  void Beantwoord(uint8_t kop, const std::string& bericht) {
    const int toggle = (kop >> 6) & 1;
    if (toggle == laatsteToggle_) {
      ++herhalingen_;
    } else {
      laatsteToggle_ = toggle;
      laatsteAntwoord_ = VoerUit(bericht);
    }
    const TGedrag g = gedrag_.empty() ? TGedrag::Normaal : gedrag_.front();
    if (!gedrag_.empty()) gedrag_.pop_front();
    std::string a = Antwoord(laatsteAntwoord_, hold_, fout_);
    switch (g) {
      case TGedrag::Normaal: break;
      case TGedrag::Stil: a.clear(); break;
      // An empty answer is only header and check byte: then the header alone.
      case TGedrag::HalfStil: a = a.substr(0, std::min<std::size_t>(2, a.size() - 1)); break;
      case TGedrag::Verminkt: a.back() = static_cast<char>(a.back() ^ 0x01); break;
      case TGedrag::Rommel: a = std::string("\xF0\xE5\x02\x11\x22\x33", 6) + a; break;
      case TGedrag::Dubbel: a += a; break;
    }
    Schrijf(a);
  }

  // Carries out a new message; gives the message of the answer.
  std::string VoerUit(const std::string& bericht) {
    if (bericht.empty()) return Volgende();
    berichten_.push_back(bericht);
    const auto b = [&](std::size_t i) { return i < bericht.size() ? static_cast<uint8_t>(bericht[i]) : 0; };
    if (!v30_) {
      if (b(0) == 0x94) fout_ = false;
      if (b(0) == 0x90)
        return std::string{static_cast<char>(0x90), static_cast<char>(versie_[0]), static_cast<char>(versie_[1])};
      return Volgende();
    }
    if (b(0) == 0x81 && b(1) == 0x80) fout_ = false;
    if (b(0) == 0x81 && b(1) == 0x82)
      return std::string{0x01, 0x02, static_cast<char>(versie_[0]), static_cast<char>(versie_[1])};
    if (b(0) == 0x81 && b(1) == 0x83 && b(2) == 0x80 + 31) return std::string{0x01, 0x03, 31, 0x05};
    if (b(0) == 0x81 && b(1) == 0x83 && b(2) == 0x80 + 2) return std::string{0x01, 0x03, 0x22, 0x01, 0x02, 0x03};
    return Volgende();
  }

  std::string Volgende() {
    if (meldingen_.empty()) return {};
    std::string m = meldingen_.front();
    meldingen_.pop_front();
    return m;
  }

  const bool v30_;
  const bool ruw_;
  bool hold_ = false;
  bool fout_ = true;
  std::array<uint8_t, 2> versie_{0x11, 0x00};
  std::deque<std::string> meldingen_;
  std::deque<TGedrag> gedrag_;
  std::vector<std::string> berichten_, frames_;
  std::string ruwe_;
  int laatsteToggle_ = -1;
  std::string laatsteAntwoord_;
  int herhalingen_ = 0;
};

}  // namespace stationtest
