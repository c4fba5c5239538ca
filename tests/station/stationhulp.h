#pragma once
// Shared helpers of the command-station tests: a component that records what
// it hands to the send routines of the protocols, stand-in links, a clock
// that moves on with every reading, and byte texts written as hex.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ToviComm.h"
#include "berichten.h"
#include "u_tick.h"

// Runs the event loop until the condition holds or maxMs of real time pass:
// the pseudo-terminal and socket fakes answer from outside the test's clock.
inline bool WachtOp(const std::function<bool()>& voorwaarde, int maxMs = 3000) {
  using Klok = std::chrono::steady_clock;
  const auto tot = Klok::now() + std::chrono::milliseconds(maxMs);
  while (!voorwaarde()) {
    if (Klok::now() >= tot) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}
#include "verbinding.h"

namespace stationtest {

using ToviComm::B;

// "8C 35" <-> the two bytes.
inline std::string Hex(const std::string& bytes) {
  std::string s;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!s.empty()) s += ' ';
    s += buf;
  }
  return s;
}
inline std::string Bytes(const std::string& hex) {
  std::string s;
  std::size_t i = 0;
  while (i < hex.size()) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    s += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return s;
}

// The tick clock moves on one millisecond with every reading, so waits end
// at once in real time and timings can be compared exactly.
class TLopendeKlok {
 public:
  TLopendeKlok() {
    u_tick::ZetSysteemTeller([this] { return teller_ += stap; });
  }
  ~TLopendeKlok() { u_tick::ZetSysteemTeller({}); }
  TLopendeKlok(const TLopendeKlok&) = delete;
  TLopendeKlok& operator=(const TLopendeKlok&) = delete;
  uint32_t stap = 1;

 private:
  uint32_t teller_ = 1000;
};

// Records every call of the protocol send routines as one line.
class TOpnameCom : public ToviComm::TToviCom {
 public:
  using TToviCom::TToviCom;

  std::vector<std::string> Opnames;
  // Scripted answers of the routines that answer.
  std::deque<std::string> IBAntwoorden, EPAntwoorden;
  double LenzVersie = 3.6;
  uint8_t Slot = 1;
  bool Gelukt = true;  // result of the start-up routines

  void MarklinLoc(uint8_t waarde, uint16_t adres) override {
    Neem("MarklinLoc " + Hex(B(waarde)) + " " + std::to_string(adres));
  }
  bool LenzZend(const std::string& opdracht) override {
    Neem("LenzZend " + Hex(opdracht));
    return false;
  }
  double GetLenzVersie() override { return LenzVersie; }
  bool HCCMInitRek() override { Neem("HCCMInitRek"); return Gelukt; }
  void IBZend(const std::string& opdracht, const std::string& p50, bool zonderWachten,
              std::string& antwoord) override {
    Neem("IBZend " + (opdracht.empty() || static_cast<unsigned char>(opdracht[0]) >= 0x80 ? Hex(opdracht) : opdracht) +
         "|" + Hex(p50) + (zonderWachten ? "|zw" : ""));
    antwoord = Volgende(IBAntwoorden);
  }
  void IBLocZend(uint16_t adres, const std::string& opdracht, const std::string& p50, bool zonderWachten,
                 uint16_t pauze, const ToviComm::TIBLocRecord*) override {
    Neem("IBLocZend " + std::to_string(adres) + " " + Hex(opdracht) + "|" + Hex(p50) + (zonderWachten ? "|zw" : "") +
         (pauze ? " " + std::to_string(pauze) : ""));
  }
  bool IBDetecteer() override { Neem("IBDetecteer"); return Gelukt; }
  bool IBWissel(uint16_t adres, bool stand, bool aan) override {
    Neem("IBWissel " + std::to_string(adres) + " " + std::to_string(stand) + " " + std::to_string(aan));
    return Gelukt;
  }
  bool DinVerbind() override { Neem("DinVerbind"); return Gelukt; }
  void EPZend(const std::string& tekst, std::string& antwoord) override {
    Neem("EPZend " + Hex(tekst));
    antwoord = Volgende(EPAntwoorden);
  }
  bool HSIAanmelden() override { Neem("HSIAanmelden"); return Gelukt; }
  std::string EcosOpdracht(uint8_t soort, uint16_t id, const std::string& args) override {
    Neem("EcosOpdracht " + std::to_string(soort) + " " + std::to_string(id) + " " + args);
    return {};
  }
  void EcosZendAttributen(uint8_t soort, ToviComm::PEcosLoc loc, const std::string& attributen,
                          const std::string& scheiding) override {
    std::string a = attributen;
    for (char& c : a)
      if (c == '\x01') c = '|';
    Neem("EcosZendAttributen " + std::to_string(soort) + " " + std::to_string(loc->Id) + " " + a +
         (scheiding == "\x01" ? "" : " ?"));
  }
  bool EcosStart() override { Neem("EcosStart"); return Gelukt; }
  void SRCPZend(uint8_t sessie, const std::string& opdracht, const std::string& init) override {
    Neem("SRCPZend " + std::to_string(sessie) + " " + opdracht + (init.empty() ? "" : " | " + init));
  }
  bool SRCPStart() override { Neem("SRCPStart"); return Gelukt; }
  void LNZend(const std::string& bericht) override { Neem("LNZend " + Hex(bericht)); }
  uint8_t LNZendSlotVraag(uint16_t, bool) override { return Slot; }
  bool LNWissel(uint16_t adres, bool richting, bool aan) override {
    Neem("LNWissel " + std::to_string(adres) + " " + std::to_string(richting) + " " + std::to_string(aan));
    return Gelukt;
  }
  void MassothZend(uint8_t soort, const std::string& bericht) override {
    Neem("MassothZend " + std::to_string(soort) + (bericht.empty() ? "" : " " + Hex(bericht)));
  }
  void MassothStuurModus() override { Neem("MassothStuurModus"); }
  bool MassothWissel(uint16_t adres, bool recht, bool aan) override {
    Neem("MassothWissel " + std::to_string(adres) + " " + std::to_string(recht) + " " + std::to_string(aan));
    return Gelukt;
  }

  // The recorded lines since the last call, and forget them.
  std::vector<std::string> Neem() {
    std::vector<std::string> r;
    r.swap(Opnames);
    return r;
  }

 private:
  void Neem(const std::string& regel) { Opnames.push_back(regel); }
  static std::string Volgende(std::deque<std::string>& rij) {
    if (rij.empty()) return {};
    std::string a = rij.front();
    rij.pop_front();
    return a;
  }
};

// A component on stand-in links, with its reports collected.
struct StationProef : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  std::vector<platform::TNepVerbinding*> tcp;
  std::unique_ptr<TOpnameCom> com;
  std::vector<std::string> algTeksten;   // "<kind>:<text>"
  std::vector<std::string> logRegels;    // "<kind>:<text>"

  StationProef() {
    com = std::make_unique<TOpnameCom>([this](platform::TVerbindingSoort soort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      if (soort == platform::TVerbindingSoort::Serieel) {
        poort = v.get();
      } else {
        tcp.push_back(v.get());
      }
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
  }

  void VangTeksten() {
    com->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) {
      algTeksten.push_back(std::to_string(s) + ":" + t);
    };
    com->OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) {
      logRegels.push_back(std::to_string(s) + ":" + t);
    };
  }

  // Sets the system up and opens its link.
  void Start(uint8_t systeem) {
    com->SetDigitaalSysteem(systeem);
    com->OpenVerbinding();
    poort->Geschreven.clear();
    poort->Schrijfacties.clear();
    com->Neem();
  }
};

}  // namespace stationtest
