#pragma once
// Helpers of the ECoS tests: a real component on a stand-in link (received
// text is handed in directly) with a clock the test moves, and one against
// the ECoS fake on a loopback TCP port, with a pump that runs the event
// loop and the send queue until a condition holds or a deadline passes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToviComm.h"
#include "berichten.h"
#include "nepecos.h"
#include "u_tick.h"
#include "verbinding.h"

namespace ecostest {

// Everything the component reports, as text.
struct TEcosVangst {
  std::vector<std::string> Meldingen;  // OnEcosDoeIets: "code d1 d2 d3" (+ " loc <id>")
  std::vector<std::string> Teksten;    // OnAlgTekst
  std::vector<std::string> Fouten;     // OnCommLogging kind clFout
  void Koppel(ToviComm::TToviCom& com) {
    com.OnEcosDoeIets = [this](ToviComm::TEcosActie a, uint16_t d1, uint16_t d2, uint16_t d3, ToviComm::PEcosLoc loc) {
      std::string m = std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2) + " " + std::to_string(d3);
      if (loc) m += " loc " + std::to_string(loc->Id);
      Meldingen.push_back(m);
    };
    com.OnAlgTekst = [this](ToviComm::TAlgAct, const std::string& t) { Teksten.push_back(t); };
    com.OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) {
      if (s == ToviComm::clFout) Fouten.push_back(t);
    };
  }
  bool HeeftTekst(const std::string& deel) const {
    for (const std::string& t : Teksten)
      if (t.find(deel) != std::string::npos) return true;
    return false;
  }
};

// A component of an ECoS system on a stand-in link. The clock moves on one
// millisecond with every reading (waits end at once), or stands still until
// the test moves it while Stilstaan is set.
struct EcosNepProef : ::testing::Test {
  uint32_t nu = 100000;
  bool Stilstaan = false;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* link = nullptr;
  std::unique_ptr<ToviComm::TToviCom> com;
  TEcosVangst vangst;

  EcosNepProef() {
    u_tick::ZetSysteemTeller([this] { return Stilstaan ? nu : ++nu; });
  }
  ~EcosNepProef() override {
    com.reset();
    u_tick::ZetSysteemTeller({});
  }

  void Maak(uint8_t systeem = 11) {
    com = std::make_unique<ToviComm::TToviCom>([this](platform::TVerbindingSoort soort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      if (soort == platform::TVerbindingSoort::Tcp) link = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->SetDigitaalSysteem(systeem);
    com->OpenVerbinding();
    vangst.Koppel(*com);
  }
  // The lines written since the last call.
  std::vector<std::string> Verzonden() {
    std::vector<std::string> r;
    r.swap(link->Schrijfacties);
    link->Geschreven.clear();
    return r;
  }
  void Ontvang(const std::string& tekst) { link->Ontvang(tekst); }
  // What was written and what still waits in the queue, in order; both forgotten.
  std::vector<std::string> Alles() {
    std::vector<std::string> r = Verzonden();
    r.insert(r.end(), com->EcosZendrij.begin(), com->EcosZendrij.end());
    com->EcosZendrij.clear();
    return r;
  }
  // A reply block to a command.
  static std::string Antwoord(const std::string& opdracht, const std::vector<std::string>& romp, int code = 0) {
    std::string t = "<REPLY " + opdracht + ">\r\n";
    for (const std::string& r : romp) t += r + "\r\n";
    return t + "<END " + std::to_string(code) + " (x)>\r\n";
  }
  static std::string Event(int id, const std::vector<std::string>& romp) {
    std::string t = "<EVENT " + std::to_string(id) + ">\r\n";
    for (const std::string& r : romp) t += r + "\r\n";
    return t + "<END 0 (OK)>\r\n";
  }
  // Sends what the queue lets go now, after the clock moved on.
  void Verder(uint32_t ms) {
    nu += ms;
    com->EcosVerwerkZendrij("");
  }
};

// A component of an ECoS system against the fake on a loopback port.
struct EcosTcpProef : ::testing::Test {
  platform::BerichtVanger vanger;
  stationtest::TNepEcos station;
  std::unique_ptr<ToviComm::TToviCom> com;
  TEcosVangst vangst;

  ~EcosTcpProef() override {
    if (com) com->SluitVerbinding();
    com.reset();
  }

  void Maak(uint8_t systeem = 11) {
    com = std::make_unique<ToviComm::TToviCom>();
    com->SetDigitaalSysteem(systeem);
    com->EcosZetHost("127.0.0.1");
    com->EcosZetPoort(station.Poort());
    vangst.Koppel(*com);
  }
  // Runs the event loop and the send queue (as the control cycle does)
  // until the condition holds; false when the deadline passed first. A
  // broken link raised by the send step is counted in Verbroken.
  int Verbroken = 0;
  bool Pomp(const std::function<bool()>& klaar, int maxMs = 5000) {
    const auto tot = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    for (;;) {
      if (klaar()) return true;
      if (std::chrono::steady_clock::now() >= tot) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      try {
        if (com) com->EcosVerwerkZendrij("");
      } catch (const platform::EVerbindingsFout&) {
        ++Verbroken;
      }
    }
  }
  // Opens and runs the start-up until the four start answers came.
  bool Start() {
    com->OpenVerbinding();
    if (!com->InitSysteem()) return false;
    return Pomp([this] { return com->EcosOptiesAan() && !com->EcosIsBezig(); });
  }
  // The queue is empty and every command has its answer.
  bool Stil() {
    return Pomp([this] { return !com->EcosIsBezig() && com->EcosOpenOpdracht.empty(); });
  }
};

}  // namespace ecostest
