#pragma once
// A Massoth station on a pseudo-terminal for the programming track: it keeps
// a table of CVs, answers a read (command 22) with the CV's value and a
// write (command 21) with the result "done" (code 4). The test can make it
// keep silent about given CVs and have it send a late answer for another CV
// before its next read answer. Other commands are received and not
// answered. It counts the bytes it wrote, so that a test knows when the line
// is quiet.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nepmassoth.h"

namespace stationtest {

class TNepMassothCV : public TNepMassothPty {
 public:
  TNepMassothCV() { Begin(); }
  ~TNepMassothCV() override { Verdwijn(); }

  void ZetCV(uint16_t Cv, uint8_t Waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    cvs_[Cv] = Waarde;
  }
  uint8_t CV(uint16_t Cv) {
    std::lock_guard<std::mutex> slot(mutex_);
    return cvs_[Cv];
  }
  // Reads and writes of this CV get no answer (a write is still recorded).
  void ZwijgOver(uint16_t Cv) {
    std::lock_guard<std::mutex> slot(mutex_);
    zwijgen_.insert(Cv);
  }
  // The next read answer is preceded by an answer for Cv with Waarde.
  void ZetLaatAntwoord(uint16_t Cv, uint8_t Waarde) {
    std::lock_guard<std::mutex> slot(mutex_);
    laat_ = LeesAntwoord(Cv, Waarde);
  }
  // The writes received, in order, as (CV, value).
  std::vector<std::pair<uint16_t, uint8_t>> Schrijfacties() {
    std::lock_guard<std::mutex> slot(mutex_);
    return schrijfacties_;
  }
  // The CVs asked for, in order.
  std::vector<uint16_t> Leesacties() {
    std::lock_guard<std::mutex> slot(mutex_);
    return leesacties_;
  }
  // Bytes written to the program so far.
  std::size_t Geschreven() {
    std::lock_guard<std::mutex> slot(mutex_);
    return geschreven_;
  }

 private:
  static std::string LeesAntwoord(uint16_t Cv, uint8_t Waarde) {
    const int n = Cv == 0 ? 0 : Cv - 1;
    return MassothUitgebreid(3, std::string{static_cast<char>((n >> 8) & 3), static_cast<char>(n & 0xFF),
                                            static_cast<char>(Waarde), '\0'});
  }
  void Antwoord(const std::string& Bytes) {
    geschreven_ += Bytes.size();
    Schrijf(Bytes);
  }

  void Verwerk(std::string& buffer) override {
    while (buffer.size() >= 2) {
      const uint8_t kop = static_cast<uint8_t>(buffer[0]);
      const std::size_t lengte = (kop >> 5) + 2u;
      if (buffer.size() < lengte) return;
      const std::string d = buffer.substr(2, lengte - 2);
      buffer.erase(0, lengte);
      const int soort = kop & 0x1F;
      if ((soort != 21 && soort != 22) || d.size() < 2) continue;
      const auto cv = static_cast<uint16_t>((static_cast<uint8_t>(d[0]) & 3) * 256 + static_cast<uint8_t>(d[1]) + 1);
      if (soort == 21 && d.size() >= 3) {
        schrijfacties_.emplace_back(cv, static_cast<uint8_t>(d[2]));
        if (zwijgen_.count(cv)) continue;
        cvs_[cv] = static_cast<uint8_t>(d[2]);
        Antwoord(MassothUitgebreid(3, std::string{static_cast<char>(4 << 2), '\0'}));
      } else if (soort == 22) {
        leesacties_.push_back(cv);
        if (zwijgen_.count(cv)) continue;
        if (!laat_.empty()) Antwoord(laat_);
        laat_.clear();
        Antwoord(LeesAntwoord(cv, cvs_[cv]));
      }
    }
  }

  std::map<uint16_t, uint8_t> cvs_;
  std::set<uint16_t> zwijgen_;
  std::string laat_;
  std::vector<std::pair<uint16_t, uint8_t>> schrijfacties_;
  std::vector<uint16_t> leesacties_;
  std::size_t geschreven_ = 0;
};

}  // namespace stationtest
