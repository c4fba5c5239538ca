#pragma once
// A run record on its own with the speed steps, the step intervals and the
// engine's neighbours replaced by recording fakes, for the speed choice, the
// step operations and learned braking.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_tick.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"

namespace snelheidhulp {

class LogMdi : public u_varrdn::TMdiModel {
 public:
  std::vector<std::pair<uint32_t, std::string>> log;
  bool noodstop = false;
  int teVerwerken = 0;
  // The last question for a braking record, and its answer.
  std::string sleutel, extra;
  bool aanmaken = false;
  uint8_t soort = 0;
  u_varfilsnel::TFileSnel* antwoord = nullptr;

  void SchrijfLog(uint32_t c, const std::string& t) override { log.emplace_back(c, t); }
  bool IsNoodstop() override { return noodstop; }
  int GeefAantalTeVerwerken() override { return teVerwerken; }
  u_varfilsnel::TFileSnel* ZoekRemgegeven(const std::string& s, bool, bool a, uint8_t k,
                                          const std::string& e) override {
    sleutel = s;
    extra = e;
    aanmaken = a;
    soort = k;
    return antwoord;
  }
  std::vector<std::string> Teksten(uint32_t categorie) const {
    std::vector<std::string> t;
    for (const auto& [c, tekst] : log)
      if (c == categorie) t.push_back(tekst);
    return t;
  }
};

class Centrale : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;
  // Locomotive commands: address, extra text, functions, direction, light, step.
  std::vector<std::string> opdrachten;
  int GetStapAant(const std::string&) const override { return stappen; }
  std::string Locomotief(const std::string&, uint16_t Adres, const std::string& Extra, const std::string& Functies,
                         bool Vooruit, bool Licht, uint8_t Stap) override {
    opdrachten.push_back(std::to_string(Adres) + " " + Extra + "|" + Functies + "|" + (Vooruit ? "v" : "a") +
                         (Licht ? " licht " : " donker ") + std::to_string(Stap));
    return {};
  }
};

class Diensten : public u_lok::TLokDiensten {
 public:
  bool startKlaar = false;
  std::array<double, 10> stop {0, 0, 0, 0, 0, 0, 0, 0, 0, 28};
  std::vector<std::string> oproepen;
  std::vector<std::string> gepland;
  std::vector<std::string> bezet;  // occupied detector numbers

  bool IsStartKlaar(u_lok::TLokRij&) override { return startKlaar; }
  double BepaalStopParameter(u_lok::TLokRij&, u_varrdn::TBlok*, int Soort) override {
    return stop.at(static_cast<size_t>(Soort));
  }
  void KeerRichting(u_lok::TLokRij& R) override {
    oproepen.push_back("keer");
    R.Vooruit = !R.Vooruit;
  }
  void StopLokInBlok(u_lok::TLokRij&) override { oproepen.push_back("stop in blok"); }
  void LichtAanBijRijden(u_lok::TLokRij&) override { oproepen.push_back("licht aan"); }
  void VoerTreinGebeurtenisUit(u_lok::TLokRij&, int Code, u_varrdn::TBlok*, u_varrdn::TBlok*) override {
    oproepen.push_back("gebeurtenis " + std::to_string(Code));
  }
  void VoerDvreActiesUit(u_lok::TLokRij&, const std::string& T) override { oproepen.push_back("acties " + T); }
  void ZetStilstand(u_lok::TLokRij&, bool Aan) override { oproepen.push_back(Aan ? "stilstand" : "rijdt"); }
  void BepaalFunctieStanden(u_lok::TLokRij&) override { oproepen.push_back("functiestanden"); }
  bool IsBezetmeldpuntBezet(const std::string& Punt) override {
    return std::find(bezet.begin(), bezet.end(), Punt) != bezet.end();
  }
  std::string MaakTijdCode(int64_t Ms) override { return "<" + std::to_string(Ms) + ">"; }
  void PlanFunctieSchakeling(u_lok::TLokRij&, const std::string& Opdracht, bool) override {
    gepland.push_back(Opdracht);
  }
  void ZetLicht(u_lok::TLokRij& R, bool Aan) override {
    oproepen.push_back(Aan ? "licht" : "licht uit");
    TLokDiensten::ZetLicht(R, Aan);
  }
  bool Bevat(const std::string& o) const { return std::find(oproepen.begin(), oproepen.end(), o) != oproepen.end(); }
};

// The settings the speed choice and learned braking read, at their
// defaults, and the neighbours installed, for the life of a test.
class SnelheidTest : public ::testing::Test {
 protected:
  static constexpr int64_t kStart = 1000000;

  void SetUp() override {
    Instellingen();
    u_varia::TickNu = kStart;
    // The system counter's total starts at 0; moved on to kStart, the tick
    // clock and the cycle time read alike, as in a running cycle.
    teller_ = 5000;
    u_tick::ZetSysteemTeller([this] { return teller_; });
    teller_ += static_cast<uint32_t>(kStart);
    u_lok::ZetCentraleDiensten(&centrale);
    u_lok::ZetLokDiensten(&diensten);
    u_varrdn::f_mdi = &mdi;
    Decoderlok(rij);
  }
  void TearDown() override {
    u_varrdn::f_mdi = nullptr;
    u_lok::ZetLokDiensten(nullptr);
    u_lok::ZetCentraleDiensten(nullptr);
    u_tick::ZetSysteemTeller({});
    u_willekeur::ZetScript({});
    Instellingen();
    u_varia::TickNu = 0;
  }
  static void Instellingen() {
    u_varia::SnelSchaal = 87;
    u_varia::LeerRemmen = 7000;
    u_varia::LeerRemMin = 3000;
    u_varia::LeerLengte = false;
    u_varia::LeerRemRicht = false;
    u_varia::LeerRemInit = 60000;
    u_varia::LeerComp = true;
    u_varia::StopMeteen = false;
    u_varia::DoorCmLoc = false;
    u_varia::OptrekActie = 0;
    u_varia::DynExtra = 0;
    u_varia::DynSnelheid = 0;
    u_varia::IsWdqDatabase = false;
    u_varia::VexlySnelh = false;
    u_varia::VexlyMassaSim = false;
    u_varia::NetwerkModus = false;
    u_varia::TesterModus = false;
    u_varia::DigitaalSysteem = 0;
  }
  // An automatic locomotive with decoder steps 3 / 10 / 20 of 28, 100 ms per
  // step, standing with nothing wanted.
  static void Decoderlok(u_lok::TLokRij& r) {
    r.SnelheidsModus = 2;
    r.Automatisch = true;
    r.StapMin = r.StapMinAc = 3;
    r.StapGem = r.StapGemAc = 10;
    r.StapMax = r.StapMaxAc = 20;
    r.MaxStap = r.MaxStapAc = 28;
    for (auto& soort : r.StapTijden) soort = {100, 100};
    r.DecoderAdres = 42;
    r.LokId = 7;
  }
  // Calibrated speeds: step i runs 10 x i km/h.
  static void GeijkteLok(u_lok::TLokRij& r) {
    r.SnelheidsModus = 1;
    for (size_t i = 0; i < r.Snelheid.size(); ++i) r.Snelheid[i] = static_cast<int16_t>(10 * i);
  }
  // Time passes: the cycle time and the system counter move on together.
  void Verder(int64_t ms) {
    u_varia::TickNu += ms;
    teller_ += static_cast<uint32_t>(ms);
  }

  uint32_t teller_ = 0;
  LogMdi mdi;
  Centrale centrale;
  Diensten diensten;
  u_lok::TLokRij rij;
};

}  // namespace snelheidhulp
