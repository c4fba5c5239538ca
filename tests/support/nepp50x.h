#pragma once
// Two scripted interfaces on pseudo-terminals, each in a thread of its own:
//
// TNepP50X: a P50X command station. In mixed mode (the default) P50X
// commands come with "x" in front and bytes without it are old P50
// commands; after "xZzA1" it takes P50X only (no "x"), and "ZzA0" brings
// mixed mode back. It answers:
//   0xC4 raw (the rate probe) -> two s88 bytes in mixed mode, one 0x00 else
//   "X" CR                    -> two bytes in mixed mode, a text else
//   P50Xb (one reply byte)    -> 0xA7/0xA6 power, 0x80 loco, 0x88/0x89
//       functions, 0x90 accessory, 0x99, 0xA4 special option (+ value),
//       0x85 loco status (+ four bytes), 0xC8 event flags, 0xC9 loco
//       events, 0xCA turnout events, 0xCB sensor events, 0xA2 status,
//       0xA0 version groups; 0xC6/0xC7 wrap a P50 command (no reply)
//   P50Xa (text up to CR)     -> "RT10", "B<rate>", "LC<address>", ... each
//       answered with a text ended by "]"
// Misbehaviour on request: silence on one command, a refusal code for loco
// commands, a sensor list cut off mid-record, endless lists and texts,
// stray bytes after the flags, and the device vanishing.
//
// TNepHsi88: an HSI-88 feedback interface: "s" + three chain counts + CR is
// answered "s" + total + CR, "m" CR with the state of all modules, and a
// changed module is reported as "i" by itself once registered. Raw bytes
// can be sent as they stand (garbage, split messages, bad counts).
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "neppty.h"

namespace stationtest {

// The far end of both. Every answer reaches the program whole: a long list
// waits for room on the line rather than losing its end.
class TNepP50XPty : public TNepPty {
 public:
  // Bytes sent as they stand.
  void SchrijfRuw(const std::string& bytes) {
    std::lock_guard<std::mutex> slot(mutex_);
    Schrijf(bytes);
  }

 protected:
  TNepP50XPty() { HeelSchrijven = true; }
};

inline std::string Byte(int b) { return std::string(1, static_cast<char>(b & 0xFF)); }

class TNepP50X : public TNepP50XPty {
 public:
  struct TLoc {
    int Snelheid = 0;
    int Stuur = 0;  // the control byte of 0x80 (direction 0x20, light 0x10, F1..F4)
  };
  struct TWissel {
    int Adres;
    bool Stand, Aan;
    bool operator==(const TWissel& w) const { return Adres == w.Adres && Stand == w.Stand && Aan == w.Aan; }
  };

  TNepP50X() { Begin(); }
  ~TNepP50X() override { Verdwijn(); }

  // ---- What arrived ----
  std::vector<std::string> Opdrachten() {
    std::lock_guard<std::mutex> slot(mutex_);
    return opdrachten_;
  }
  bool Stroom() {
    std::lock_guard<std::mutex> slot(mutex_);
    return stroom_;
  }
  bool Gemengd() {
    std::lock_guard<std::mutex> slot(mutex_);
    return gemengd_;
  }
  std::map<int, TLoc> Locs() {
    std::lock_guard<std::mutex> slot(mutex_);
    return locs_;
  }
  std::vector<TWissel> Wissels() {
    std::lock_guard<std::mutex> slot(mutex_);
    return wissels_;
  }

  // ---- The layout ----
  void ZetBezet(int module, int d1, int d2) {
    std::lock_guard<std::mutex> slot(mutex_);
    bezet_.push_back({module, d1, d2});
  }
  void ZetLocEvent(int adres, int snelheid, bool licht, bool vooruit) {
    std::lock_guard<std::mutex> slot(mutex_);
    locEvents_.push_back(Byte(snelheid) + Byte(0) + Byte(adres & 0xFF) +
                         Byte(((adres >> 8) & 0x3F) + (licht ? 0x40 : 0) + (vooruit ? 0x80 : 0)) + Byte(1));
  }
  void ZetWisselEvent(int adres, bool stand, bool aan) {
    std::lock_guard<std::mutex> slot(mutex_);
    wisselEvents_.push_back(Byte(adres & 0xFF) + Byte(((adres >> 8) & 7) + (aan ? 0x40 : 0) + (stand ? 0x80 : 0)));
  }
  void ZetStop() {
    std::lock_guard<std::mutex> slot(mutex_);
    stopVlag_ = true;
  }

  // ---- Misbehaviour ----
  // No answer at all to this P50Xb command byte.
  void Zwijg(int opdracht) {
    std::lock_guard<std::mutex> slot(mutex_);
    zwijg_ = opdracht;
  }
  // The next n loco commands (0x80) are answered with this code.
  void WeigerLocs(int code, int n) {
    std::lock_guard<std::mutex> slot(mutex_);
    weigerCode_ = code;
    weigerAantal_ = n;
  }
  // The sensor list stops in the middle of its next record.
  void BreekBezetLijstAf() {
    std::lock_guard<std::mutex> slot(mutex_);
    afgebroken_ = true;
  }
  // Lists without their end byte and texts without "]".
  void Brabbel() {
    std::lock_guard<std::mutex> slot(mutex_);
    brabbel_ = true;
  }
  // Stray bytes after the next event flags.
  void RommelNaVlaggen(const std::string& rommel) {
    std::lock_guard<std::mutex> slot(mutex_);
    rommel_ = rommel;
  }

 protected:
  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      const std::size_t voor = buffer.size();
      VerwerkEen(buffer);
      if (buffer.size() == voor) return;  // incomplete
    }
  }

 private:
  static std::size_t BinaireLengte(uint8_t b) {
    switch (b) {
      case 0x80:
        return 5;
      case 0x88:
      case 0x89:
        return 4;
      case 0x85:
      case 0x90:
      case 0xA4:
      case 0xC7:
        return 3;
      case 0xC6:
        return 2;
      default:
        return 1;
    }
  }

  void VerwerkEen(std::string& buffer) {
    const uint8_t eerste = static_cast<uint8_t>(buffer[0]);
    if (gemengd_ && eerste != 'x') {
      // Old P50 commands, and the two probes of the rate detection.
      if (eerste == 0xC4) {
        Neem(buffer, 1);
        Schrijf(Byte(0) + Byte(0));
      } else if (eerste == 'X') {
        if (buffer.size() < 2) return;
        Neem(buffer, 2);
        Schrijf(Byte(0) + Byte(0));
      } else if (eerste == 0x60 || eerste == 0x61 || eerste >= 0x80) {
        Neem(buffer, 1);
        if (eerste == 0x60) stroom_ = true;
        if (eerste == 0x61) stroom_ = false;
      } else {
        if (buffer.size() < 2) return;
        Neem(buffer, 2);
      }
      return;
    }
    const std::size_t voor = (gemengd_ && eerste == 'x') ? 1 : 0;
    if (buffer.size() <= voor) return;
    const uint8_t b = static_cast<uint8_t>(buffer[voor]);
    if (b < 0x80) {
      const std::size_t cr = buffer.find('\r', voor);
      if (cr == std::string::npos) return;
      const std::string tekst = buffer.substr(voor, cr - voor);
      Neem(buffer, cr + 1);
      Tekst(tekst);
      return;
    }
    if (!gemengd_ && b == 0xC4) {
      Neem(buffer, 1);
      Schrijf(Byte(0));
      return;
    }
    const std::size_t lengte = voor + BinaireLengte(b);
    if (buffer.size() < lengte) return;
    const std::string opdracht = buffer.substr(voor, lengte - voor);
    Neem(buffer, lengte);
    Binair(opdracht);
  }

  void Neem(std::string& buffer, std::size_t n) {
    opdrachten_.push_back(buffer.substr(0, n));
    buffer.erase(0, n);
  }

  void Tekst(const std::string& t) {
    if (brabbel_) {
      Schrijf(std::string(2000, 'a'));
      return;
    }
    if (t == "ZzA0") gemengd_ = true;
    if (t == "ZzA1") gemengd_ = false;
    if (t == "X") {
      Schrijf("P50X interface]");
    } else if (t == "RT10") {
      Schrijf("RS-232 CTS 10]");
    } else if (t.rfind("LC", 0) == 0) {
      Schrijf("New protocol]");
    } else {
      Schrijf("Ok]");
    }
  }

  void Binair(const std::string& o) {
    const auto b = [&](std::size_t i) { return static_cast<uint8_t>(o[i]); };
    const uint8_t code = b(0);
    if (code == zwijg_) return;
    switch (code) {
      case 0xA7:
        stroom_ = true;
        Schrijf(Byte(0));
        break;
      case 0xA6:
        stroom_ = false;
        Schrijf(Byte(0));
        break;
      case 0x80:
        if (weigerAantal_ > 0) {
          --weigerAantal_;
          Schrijf(Byte(weigerCode_));
          break;
        }
        locs_[b(1) + (b(2) << 8)] = {b(3), b(4)};
        Schrijf(Byte(0));
        break;
      case 0x90:
        wissels_.push_back({b(1) + ((b(2) & 7) << 8), (b(2) & 0x80) != 0, (b(2) & 0x40) != 0});
        Schrijf(Byte(0));
        break;
      case 0xA4:
        Schrijf(Byte(0) + Byte(0));
        break;
      case 0x85:
        Schrijf(Byte(0) + Byte(0) + Byte(28) + Byte(0) + Byte(0));
        break;
      case 0xC8: {
        int v = 0;
        if (!locEvents_.empty()) v |= 0x01;
        if (!bezet_.empty() || afgebroken_ || brabbel_) v |= 0x04;
        if (stopVlag_) v |= 0x08;
        if (!wisselEvents_.empty()) v |= 0x20;
        stopVlag_ = false;
        Schrijf(Byte(v) + rommel_);
        rommel_.clear();
        break;
      }
      case 0xC9: {
        std::string lijst;
        for (const std::string& r : locEvents_) lijst += r;
        locEvents_.clear();
        Schrijf(lijst + Byte(0x80));
        break;
      }
      case 0xCA: {
        std::string lijst = Byte(static_cast<int>(wisselEvents_.size()));
        for (const std::string& p : wisselEvents_) lijst += p;
        wisselEvents_.clear();
        Schrijf(lijst);
        break;
      }
      case 0xCB: {
        std::string lijst;
        if (brabbel_) {
          for (int i = 0; i < 300; ++i) lijst += Byte(1 + i % 30) + Byte(0x55) + Byte(0xAA);
          Schrijf(lijst);
          break;
        }
        for (const auto& [m, d1, d2] : bezet_) lijst += Byte(m) + Byte(d1) + Byte(d2);
        bezet_.clear();
        if (afgebroken_) {
          afgebroken_ = false;
          Schrijf(lijst + Byte(9) + Byte(0xFF));  // module 9, one data byte, then silence
          break;
        }
        Schrijf(lijst + Byte(0));
        break;
      }
      case 0xA2:
        Schrijf(Byte(stroom_ ? 0x08 : 0x00));
        break;
      case 0xA0:
        Schrijf(Byte(2) + Byte(0x05) + Byte(0x16) + Byte(2) + Byte(0x01) + Byte(0x10) + Byte(1) + Byte(0x12) +
                Byte(1) + Byte(0x13) + Byte(1) + Byte(0x14) + Byte(3) + Byte(0x00) + Byte(0x12) + Byte(0x34) +
                Byte(0));
        break;
      case 0xC6:
      case 0xC7:
        break;  // a wrapped P50 command: no reply
      default:
        Schrijf(Byte(0));
        break;
    }
  }

  std::vector<std::string> opdrachten_;
  bool gemengd_ = true;
  bool stroom_ = false;
  std::map<int, TLoc> locs_;
  std::vector<TWissel> wissels_;
  std::vector<std::tuple<int, int, int>> bezet_;
  std::vector<std::string> locEvents_, wisselEvents_;
  bool stopVlag_ = false;
  int zwijg_ = -1;
  int weigerCode_ = 0, weigerAantal_ = 0;
  bool afgebroken_ = false;
  bool brabbel_ = false;
  std::string rommel_;
};

class TNepHsi88 : public TNepP50XPty {
 public:
  TNepHsi88() { Begin(); }
  ~TNepHsi88() override { Verdwijn(); }

  // The count the interface reports after a registration; -1: the sum asked.
  void MeldAantal(int n) {
    std::lock_guard<std::mutex> slot(mutex_);
    meldAantal_ = n;
  }
  // A module's inputs change (hoog: inputs 9..16, laag: 1..8).
  void ZetModule(int module, int hoog, int laag) {
    std::lock_guard<std::mutex> slot(mutex_);
    modules_[module] = {hoog, laag};
    if (aangemeld_) Schrijf("i" + Byte(1) + Byte(module) + Byte(hoog) + Byte(laag) + "\r");
  }
  std::vector<std::string> Opdrachten() {
    std::lock_guard<std::mutex> slot(mutex_);
    return opdrachten_;
  }

 protected:
  void Verwerk(std::string& buffer) override {
    while (!buffer.empty()) {
      if (buffer[0] == 's') {
        if (buffer.size() < 5) return;
        const int som = static_cast<uint8_t>(buffer[1]) + static_cast<uint8_t>(buffer[2]) +
                        static_cast<uint8_t>(buffer[3]);
        opdrachten_.push_back(buffer.substr(0, 5));
        buffer.erase(0, 5);
        totaal_ = som;
        const int gemeld = meldAantal_ >= 0 ? meldAantal_ : som;
        aangemeld_ = gemeld == som;
        Schrijf("s" + Byte(gemeld) + "\r");
      } else if (buffer[0] == 'm') {
        if (buffer.size() < 2) return;
        opdrachten_.push_back(buffer.substr(0, 2));
        buffer.erase(0, 2);
        std::string antwoord = "m" + Byte(totaal_);
        for (int m = 1; m <= totaal_; ++m) {
          const auto it = modules_.find(m);
          const int hoog = it == modules_.end() ? 0 : it->second.first;
          const int laag = it == modules_.end() ? 0 : it->second.second;
          antwoord += Byte(m) + Byte(hoog) + Byte(laag);
        }
        Schrijf(antwoord + "\r");
      } else {
        buffer.erase(0, 1);
      }
    }
  }

 private:
  std::vector<std::string> opdrachten_;
  std::map<int, std::pair<int, int>> modules_;
  int meldAantal_ = -1;
  int totaal_ = 0;
  bool aangemeld_ = false;
};

}  // namespace stationtest
