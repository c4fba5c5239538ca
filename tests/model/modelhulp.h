#pragma once
// Fixtures for the run-time model: a main window that records what the model
// asks of it, a fake engine with plain locomotive records, a controllable
// tick clock and a guard that puts the shared settings back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

// The tick clock under the test's control; reads 1000 at the start.
class ModelKlok {
 public:
  ModelKlok() {
    teller_ = 1000;
    u_tick::ZetSysteemTeller([] { return teller_; });
    teller_ += 1000;
    u_varia::TickNu = u_tick::GeefTickCount();
  }
  ~ModelKlok() { u_tick::ZetSysteemTeller({}); }
  // Moves the clock on and, as the control cycle does, sets the cycle time.
  void Verder(uint32_t ms) {
    teller_ += ms;
    u_varia::TickNu = u_tick::GeefTickCount();
  }

 private:
  static inline uint32_t teller_ = 0;
};

// Puts the settings the model reads back to their defaults afterwards.
class Instellingen {
 public:
  Instellingen() { Zet(); }
  ~Instellingen() { Zet(); }

 private:
  static void Zet() {
    u_varia::DigitaalSysteem = 0;
    u_varia::BztNaamOld = true;
    u_varia::DinVersie = 21;
    u_varia::IsWdqDatabase = false;
    u_varia::NoCommPrt = false;
    u_varia::CommPort = 0;
    u_varia::TestModus = false;
    u_varia::BlokSysteem = false;
    u_varia::VertraagBzt = 500;
    u_varia::ActueelVertraag = 0;
    u_varia::S88IsEdits = false;
    u_varia::HccmKortVertraag = 1250;
    u_varia::KortsluitingGemeld = false;
    u_varia::SpookTrein = 0;
    u_varia::SpookVt = false;
    u_varia::SpookUitg = false;
    u_varia::SpookLosBzt = false;
    u_varia::SpookNood = true;
    u_varia::SpookTijd = 3000;
    u_varia::SpookActief = false;
    u_varia::VarMinSnel = 0;
    u_varia::Uitgebreid = false;
    u_varia::SnelSchaal = 87;
    u_varia::NetwerkModus = false;
    u_varia::StrVertraag = 2000;
    u_varia::WisExtraCm = 0;
    u_varia::BlokExtraCm = false;
    u_varia::PijlVrijgeven = 0;
    u_varia::TesterModus = false;
  }
};

// The main window as the model sees it, recording the services it is asked.
class TestMdi : public u_varrdn::TMdiModel {
 public:
  TestMdi() { u_varrdn::f_mdi = this; }

  struct Punt {
    int nummer;
    bool bezet;
  };
  std::vector<Punt> punten;          // ZetBezetmeldpunt calls
  bool puntenDoorgeven = true;       // and apply them to the points
  std::vector<std::string> log;
  std::vector<std::string> meldingen;   // queued and shown messages
  int noodstopWissels = 0;
  bool noodstop = false;
  bool verbonden = true;
  int telMeldingen = 0, telRijMeldingen = 0;
  std::string bezetmelderAntwoord;
  std::vector<int> gevraagdeModules;
  std::string infoBezetmeldpunten;
  std::map<int, Wissels::TWissel*> wissels;
  std::map<int, Wissels::TSein*> seinen;
  std::map<int, u_bnvar::TLijnen*> lijnen;
  bool opstelVrijerVertrek = false;
  std::vector<std::pair<u_varrdn::TBlok*, bool>> tableauBlokken;

  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  void ZetBezetmeldpunt(int Nummer, bool Bezet) override {
    punten.push_back({Nummer, Bezet});
    if (puntenDoorgeven) TMdiModel::ZetBezetmeldpunt(Nummer, Bezet);
  }
  void TelMelding(bool RijMelding) override {
    ++telMeldingen;
    telRijMeldingen += RijMelding;
  }
  bool IsNoodstop() override { return noodstop; }
  void WisselNoodstop() override {
    ++noodstopWissels;
    noodstop = !noodstop;
  }
  bool IsVerbonden() override { return verbonden; }
  void VraagBezetmelder(int Nummer, uint8_t, std::string& Antwoord, uint8_t, uint8_t) override {
    gevraagdeModules.push_back(Nummer);
    Antwoord = bezetmelderAntwoord;
  }
  std::string GeefInfoBezetmeldpunten(u_varrdn::TBlok*, uint8_t) override { return infoBezetmeldpunten; }
  bool IsOpstelVrijerVertrek(u_varrdn::TOpstelSpoor*) override { return opstelVrijerVertrek; }
  void VerwerkTableauBlok(u_varrdn::TBlok* Blok, bool Bezet) override { tableauBlokken.push_back({Blok, Bezet}); }
  Wissels::TWissel* ZoekWissel(int Nummer) override {
    auto it = wissels.find(Nummer);
    return it == wissels.end() ? nullptr : it->second;
  }
  Wissels::TSein* ZoekSeinBesturing(int Nummer, uint8_t) override {
    auto it = seinen.find(Nummer);
    return it == seinen.end() ? nullptr : it->second;
  }
  u_bnvar::TLijnen* ZoekLijn(int Nummer) override {
    auto it = lijnen.find(Nummer);
    return it == lijnen.end() ? nullptr : it->second;
  }

  bool LogBevat(const std::string& deel) const {
    for (const auto& r : log)
      if (r.find(deel) != std::string::npos) return true;
    return false;
  }
  bool MeldingBevat(const std::string& deel) const {
    for (const auto& r : meldingen)
      if (r.find(deel) != std::string::npos) return true;
    return false;
  }

  // A block owned by the model.
  u_varrdn::TBlok* NieuwBlok(int32_t Id, uint16_t Nummer) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = Nummer;
    Blokken.push_back(b);
    return b;
  }
  // Points for the internal numbers Eerste .. Laatste, all with Module.
  void MaakPunten(int Eerste, int Laatste, u_varrdn::TBezetmelder* Module) {
    EersteBezetNr = static_cast<uint16_t>(Eerste);
    for (int n = Eerste; n <= Laatste; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = Module;
      Bezetmeldpunten.push_back(p);
    }
  }
};

// A locomotive as the fake engine keeps it.
struct FakeLok {
  std::string nummer = "7";
  u_varrdn::TBlok* vorig = nullptr;
  u_varrdn::TBlok* huidig = nullptr;
  u_varrdn::TBlok* volgend = nullptr;
  double afstand = 0;          // km of the prototype
  bool meetrit = false;
  bool normaal = true;
  bool lengteVast = false;
  int lengteMetingen = 0;
  int treinlengte = 100;
  std::vector<int> gezetteLengtes;
  int blokGegevensGewijzigd = 0;
  u_lok::TLokRij* Rij() { return reinterpret_cast<u_lok::TLokRij*>(this); }
};

// The engine's services over FakeLok records; in place while it exists.
class FakeLokDiensten : public u_varrdn::TLokDiensten {
 public:
  FakeLokDiensten() { u_varrdn::ZetLokDiensten(this); }
  ~FakeLokDiensten() override { u_varrdn::ZetLokDiensten(nullptr); }

  static FakeLok& L(TLokRij* r) { return *reinterpret_cast<FakeLok*>(r); }

  u_varrdn::TBlok* GeefVorigBlok(TLokRij* r) override { return L(r).vorig; }
  u_varrdn::TBlok* GeefHuidigBlok(TLokRij* r) override { return L(r).huidig; }
  u_varrdn::TBlok* GeefVolgendBlok(TLokRij* r) override { return L(r).volgend; }
  int GeefTreinlengte(TLokRij* r) override { return L(r).treinlengte; }
  void ZetTreinlengte(TLokRij* r, int Lengte, bool) override {
    L(r).treinlengte = Lengte;
    L(r).gezetteLengtes.push_back(Lengte);
  }
  void ZetMeetrit(TLokRij* r, bool w) override { L(r).meetrit = w; }
  std::string GeefLokNummer(TLokRij* r) override { return L(r).nummer; }
  double GeefAfstandTeller(TLokRij* r) override { return L(r).afstand; }
  bool IsMeetrit(TLokRij* r) override { return L(r).meetrit; }
  bool IsNormaalRijdend(TLokRij* r) override { return L(r).normaal; }
  bool IsLengteVast(TLokRij* r) override { return L(r).lengteVast; }
  int GeefLengteMetingen(TLokRij* r) override { return L(r).lengteMetingen; }
  void ZetLengteMetingen(TLokRij* r, int n) override { L(r).lengteMetingen = n; }
  void ZetBlokGegevensGewijzigd(TLokRij* r) override { ++L(r).blokGegevensGewijzigd; }
};
