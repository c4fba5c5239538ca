#pragma once
// Test helpers that need no main window: a tick clock that moves on with every
// reading, the shared settings put back to their defaults, a bounded event
// pump and real run records.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "u_lok.h"
#include "u_tick.h"
#include "u_varia.h"

// The tick clock moves Stap ms on with every reading, so that every wait and
// deadline of the code under test comes to its end.
class LopendeKlok {
 public:
  explicit LopendeKlok(uint32_t stap = 1) {
    stap_ = stap;
    waarde_ = 1000;
    u_tick::ZetSysteemTeller([] { return waarde_ += stap_; });
  }
  ~LopendeKlok() { u_tick::ZetSysteemTeller({}); }
  // A jump of the clock, as if ms passed at once.
  static void Verder(uint32_t ms) { waarde_ += ms; }
  static void ZetStap(uint32_t stap) { stap_ = stap; }
  // The clock stands at Waarde and moves Stap ms a reading from there on.
  static void Zet(uint32_t waarde, uint32_t stap) {
    waarde_ = waarde;
    stap_ = stap;
  }
  LopendeKlok(const LopendeKlok&) = delete;
  LopendeKlok& operator=(const LopendeKlok&) = delete;

 private:
  static inline uint32_t waarde_ = 0;
  static inline uint32_t stap_ = 1;
};

// The shared settings the run reads, at their defaults for the test's life.
struct StandaardInstellingen {
  StandaardInstellingen() { Zet(); }
  ~StandaardInstellingen() { Zet(); }
  static void Zet() {
    u_varia::CommPort = 0;
    u_varia::NoCommPrt = false;
    u_varia::DigitaalSysteem = 0;
    u_varia::IngesteldDigitaalSysteem = 0;
    u_varia::TestModus = false;
    u_varia::DemoDatabase = false;
    u_varia::NetwerkModus = false;
    u_varia::IsWdqDatabase = false;
    u_varia::StartBlokkade = "0";
    u_varia::AutoStart = false;
    u_varia::LenzVersie = 0;
    u_varia::DinVersie = 0;
    u_varia::InitSw = 1;
    u_varia::InitWisOpn = false;
    u_varia::InitSeinOpn = false;
    u_varia::InitLocOpn = false;
    u_varia::WisHeenWeer = false;
    u_varia::WisselLater = false;
    u_varia::SeinLater = false;
    u_varia::NulNood = false;
    u_varia::MaxRijWin = 3;
    u_varia::NaastEerste = false;
    u_varia::KnipperenActief = false;
    u_varia::DefTijd = 0;
    u_varia::BezetLeesInterval = 0;
    u_varia::BesturingLoopt = false;
  }
};

// Pumps the main thread's messages until cond holds or ms of real time passed.
inline bool PompTot(const std::function<bool()>& cond, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!cond() && t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::usleep(200);
  }
  return cond();
}

// Real run records with the given names, freed at the end of the test.
struct Lokken {
  std::vector<u_lok::TLokRij*> rijen;
  explicit Lokken(std::initializer_list<const char*> namen) {
    for (const char* n : namen) {
      rijen.push_back(u_lok::MaakLokRij());
      rijen.back()->Naam = n;
    }
  }
  ~Lokken() {
    for (auto* r : rijen) u_lok::VernietigLokRij(r);
  }
  Lokken(const Lokken&) = delete;
  Lokken& operator=(const Lokken&) = delete;
  u_lok::TLokRij* operator[](size_t i) const { return rijen[i]; }
};
