#pragma once
// Two scripted command stations on pseudo-terminals, each in a thread of its
// own: a Massoth station and an HCCM card rack. The test sets what they
// answer, sends reports or rubbish through them, and makes them fall silent
// or vanish.
//
// Massoth: reads messages (header with the data length x 32 + command, XOR
// byte, data) and answers
//   24 mode command   -> the first time: a status report with version 2.3
//   16 / 17 power     -> the same command back (the station's power report)
//   4 reservation     -> the loco's state (extended sub-kind 1, 28 steps), or
//                        on a release the release report (sub-kind 2)
//   22 CV read        -> the value of its CV table (sub-kind 3)
//   10 accessory on   -> the accessory report
// Messages with a wrong XOR byte are recorded as "XOR" and not answered.
//
// HCCM: answers every byte with one byte, as the rack does: the first byte
// below 0x80 (the configuration byte) is echoed; 0x80 + card addresses a
// card and answers 0x80 + card; to an addressed IO card 0x40 + group x 16 +
// value sets four outputs and answers 0x40 + the card's status; to an input
// card 0x40/0x50 + group (+ 0x20 above 63) answers the group's inputs; to a
// latch selection card the block byte, the data byte and 0x80 + card again
// each answer their own byte. A block card takes its drive byte (0x40 + the
// speed, + 0x20 above card 63) and answers with its four inputs and, in
// bit 4, a short circuit.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "neppty.h"

namespace stationtest {

// The far end of both: what arrives is also kept whole, and the script can
// send bytes and silence the answers.
class TNepMassothPty : public TNepPty {
 public:
  // Bytes from the station, as the script wants them.
  void Stuur(const std::string& bytes) {
    std::lock_guard<std::mutex> slot(mutex_);
    Schrijf(bytes);
  }
  // Everything received so far.
  std::string Ontvangen() {
    std::lock_guard<std::mutex> slot(mutex_);
    return ontvangen_;
  }
  // No more answers (bytes are still read).
  void ZetStil(bool stil) {
    std::lock_guard<std::mutex> slot(mutex_);
    stil_ = stil;
  }

 protected:
  void Ontvang(const char* Data, std::size_t Aantal) override {
    ontvangen_.append(Data, Aantal);
    TNepPty::Ontvang(Data, Aantal);
  }
  void Schrijf(const std::string& bytes) {
    if (!stil_) TNepPty::Schrijf(bytes);
  }
  bool stil_ = false;

 private:
  std::string ontvangen_;
};

// A Massoth message: header, XOR, data.
inline std::string MassothFrame(int soort, const std::string& data) {
  std::string m(1, static_cast<char>(data.size() * 32 + soort));
  uint8_t x = static_cast<uint8_t>(m[0]);
  for (unsigned char c : data) x ^= c;
  return m + static_cast<char>(x) + data;
}
// An extended report: sub-kind in bits 5..7, length byte, data.
inline std::string MassothUitgebreid(int sub, const std::string& data) {
  std::string m{static_cast<char>(sub << 5), 0, static_cast<char>(data.size())};
  uint8_t x = static_cast<uint8_t>(m[0]) ^ static_cast<uint8_t>(m[2]);
  for (unsigned char c : data) x ^= c;
  m[1] = static_cast<char>(x);
  return m + data;
}

class TNepMassoth : public TNepMassothPty {
 public:
  TNepMassoth() { Begin(); }
  ~TNepMassoth() override { Verdwijn(); }

  // The messages received so far, each as its bytes ("XOR" for a bad one).
  std::vector<std::string> Berichten() {
    std::lock_guard<std::mutex> slot(mutex_);
    return berichten_;
  }
  int Aantal(const std::string& bericht) {
    int n = 0;
    for (const std::string& b : Berichten()) n += b == bericht;
    return n;
  }
  void ZetCV(uint16_t cv, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    cvs_[cv] = waarde;
  }

 private:
  void Verwerk(std::string& buffer) override {
    while (buffer.size() >= 2) {
      const uint8_t kop = static_cast<uint8_t>(buffer[0]);
      const std::size_t lengte = (kop >> 5) + 2u;
      if (buffer.size() < lengte) return;
      const std::string m = buffer.substr(0, lengte);
      buffer.erase(0, lengte);
      uint8_t x = kop;
      for (std::size_t i = 2; i < m.size(); ++i) x ^= static_cast<uint8_t>(m[i]);
      if (x != static_cast<uint8_t>(m[1])) {
        berichten_.push_back("XOR");
        continue;
      }
      berichten_.push_back(m);
      Antwoord(kop & 0x1F, m.substr(2));
    }
  }

  void Antwoord(int soort, const std::string& d) {
    auto b = [](int v) { return std::string(1, static_cast<char>(v)); };
    switch (soort) {
      case 24:
        if (!versieGemeld_) {
          versieGemeld_ = true;
          Schrijf(MassothUitgebreid(0, b(0xC1) + b(0x22) + b(0) + b(0x23) + b(0x45)));
        }
        break;
      case 16:
      case 17:
        Schrijf(MassothFrame(soort, ""));
        break;
      case 4:
        if (d.size() < 3) break;
        if (static_cast<uint8_t>(d[2]) == 0x90)
          Schrijf(MassothUitgebreid(1, d.substr(0, 2) + b(0x01) + b(0x07) + std::string(4, '\0')));
        else
          Schrijf(MassothUitgebreid(2, d.substr(0, 2)));
        break;
      case 22: {
        if (d.size() < 2) break;
        const uint16_t cv = static_cast<uint16_t>((static_cast<uint8_t>(d[0]) & 3) * 256 + static_cast<uint8_t>(d[1]));
        Schrijf(MassothUitgebreid(3, d.substr(0, 2) + b(cvs_[cv + 1]) + b(0)));
        break;
      }
      case 10:
        if (d.size() == 2 && (d[1] & 2)) Schrijf(MassothFrame(10, b(d[0]) + b(d[1] & ~2)));
        break;
      default:
        break;
    }
  }

  std::vector<std::string> berichten_;
  std::map<uint16_t, uint8_t> cvs_;
  bool versieGemeld_ = false;
};

class TNepHccm : public TNepMassothPty {
 public:
  // Input cards and latch selection cards by address; the rest are IO cards.
  TNepHccm(std::set<int> ingangen, std::set<int> lkk) : ingangen_(std::move(ingangen)), lkk_(std::move(lkk)) {
    Begin();
  }
  ~TNepHccm() override { Verdwijn(); }

  // The inputs of one group of an input card.
  void ZetIngangen(int kaart, int groep, uint8_t waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    invoer_[kaart * 16 + groep] = waarde;
  }
  // The configuration byte the rack took; -1 before.
  int Configuratie() {
    std::lock_guard<std::mutex> slot(mutex_);
    return config_;
  }
  // The four outputs of an IO card's group as last set; -1 never set.
  int IOGroep(int kaart, int groep) {
    std::lock_guard<std::mutex> slot(mutex_);
    auto i = io_.find(kaart * 4 + groep);
    return i == io_.end() ? -1 : i->second;
  }
  // The data byte last written to a latch selection card's block byte.
  int LKKData(int kaart, int blok) {
    std::lock_guard<std::mutex> slot(mutex_);
    auto i = lkkData_.find(kaart * 256 + blok);
    return i == lkkData_.end() ? -1 : i->second;
  }
  // An LKK write counts once its closing address byte arrived.
  int LKKSchrijfacties() {
    std::lock_guard<std::mutex> slot(mutex_);
    return lkkKlaar_;
  }
  // The rack echoes the configuration byte wrong.
  void ZetFoutEcho(bool fout) {
    std::lock_guard<std::mutex> slot(mutex_);
    foutEcho_ = fout;
  }
  void ZetStatus(uint8_t status) {
    std::lock_guard<std::mutex> slot(mutex_);
    status_ = status;
  }
  // A block card at this address with its inputs (bits 0..3; bit 4 a short
  // circuit); every later read answers them.
  void ZetBlokkaart(int kaart, uint8_t ingangen) {
    std::lock_guard<std::mutex> slot(mutex_);
    blokkaarten_[kaart] = ingangen;
  }
  // The drive byte a block card got last; -1 none yet.
  int BlokkaartAansturing(int kaart) {
    std::lock_guard<std::mutex> slot(mutex_);
    auto i = aansturing_.find(kaart);
    return i == aansturing_.end() ? -1 : i->second;
  }
  // How often the block card was read.
  int BlokkaartGelezen(int kaart) {
    std::lock_guard<std::mutex> slot(mutex_);
    auto i = gelezen_.find(kaart);
    return i == gelezen_.end() ? 0 : i->second;
  }

 private:
  void Verwerk(std::string& buffer) override {
    for (unsigned char c : buffer) Byte(c);
    buffer.clear();
  }

  void Byte(uint8_t c) {
    auto b = [](int v) { return std::string(1, static_cast<char>(v)); };
    if (kaart_ >= 0 && lkk_.count(kaart_)) {
      // A write to a latch selection card: block, data, address again.
      if (lkkStap_ == 0 && c >= 0xC0) {
        blok_ = c;
        lkkStap_ = 1;
        Schrijf(b(c));
        return;
      }
      if (lkkStap_ == 1 && c >= 0x20 && c < 0x40) {
        data_ = c;
        lkkStap_ = 2;
        Schrijf(b(c));
        return;
      }
      if (lkkStap_ == 2 && c == 0x80 + kaart_) {
        lkkData_[kaart_ * 256 + blok_] = data_;
        ++lkkKlaar_;
        lkkStap_ = 0;
        kaart_ = -1;
        Schrijf(b(c));
        return;
      }
    }
    if (c >= 0x80) {
      kaart_ = c - 0x80;
      lkkStap_ = 0;
      Schrijf(b(c));
      return;
    }
    if (kaart_ < 0) {
      // The configuration byte.
      config_ = c;
      Schrijf(b(foutEcho_ ? c ^ 0x01 : c));
      return;
    }
    if (const int kaart = kaart_ + ((c & 0x20) ? 64 : 0); blokkaarten_.count(kaart)) {
      aansturing_[kaart] = c & ~0x20;
      ++gelezen_[kaart];
      Schrijf(b(blokkaarten_[kaart]));
      return;
    }
    if (ingangen_.count(kaart_ + ((c & 0x20) ? 64 : 0))) {
      const int kaart = kaart_ + ((c & 0x20) ? 64 : 0);
      Schrijf(b(invoer_[kaart * 16 + (c & 0x0F)]));
      return;
    }
    io_[kaart_ * 4 + ((c >> 4) & 3)] = c & 0x0F;
    Schrijf(b(0x40 + status_));
  }

  std::set<int> ingangen_, lkk_;
  std::map<int, uint8_t> blokkaarten_;
  std::map<int, int> aansturing_, gelezen_;
  std::map<int, uint8_t> invoer_;
  std::map<int, int> io_;
  std::map<int, int> lkkData_;
  int config_ = -1;
  int kaart_ = -1;
  int lkkStap_ = 0;
  int blok_ = 0, data_ = 0;
  int lkkKlaar_ = 0;
  bool foutEcho_ = false;
  uint8_t status_ = 0x05;
};

}  // namespace stationtest
