#pragma once
// Fixture for the direction, light and function handling of a run record: a
// main window that records sounds, log lines and locomotive commands, an
// engine service object that records toggles and the other command-station
// calls, a tick clock under the test's control (it can pass 2^32) and a
// small helper to give a run record its functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modelblok.h"
#include "berichten.h"
#include "u_lok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_functies.h"
#include "u_lok_gebeurtenis.h"
#include "u_lok_richting.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"

namespace testhulp {

class FunctieMdi : public u_varrdn::TMdiModel {
 public:
  bool geenGeluid = false;
  bool geenRook = false;
  bool communicatie = true;
  int locOpdrachten = 0;
  std::vector<std::pair<std::string, std::string>> geluiden;   // file, description
  std::vector<std::string> log;
  std::vector<std::string> testLog;
  bool IsGeenGeluid() override { return geenGeluid; }
  bool IsGeenRook() override { return geenRook; }
  void SpeelGeluid(const std::string& Bestand, uint8_t, const std::string& Omschrijving) override {
    geluiden.emplace_back(Bestand, Omschrijving);
  }
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { testLog.push_back(Tekst); }
  bool IsCommunicatieAan() override { return communicatie; }
  void TelLocOpdracht() override { ++locOpdrachten; }
};

class FunctieLokDiensten : public u_lok::TLokDiensten {
 public:
  std::vector<std::string> oproepen;   // in order: "keer", "interface", "ib", "stappen", "pijlen"
  std::vector<std::pair<uint16_t, uint8_t>> kickstarts;
  bool loconetGereed = false;
  bool centraleActief = true;
  bool kerenToegestaan = false;
  int crashRegels = 0;
  int beperkingen = 0;
  // The clock at each toggle.
  std::vector<int64_t> keerMomenten;

  bool IsCentraleActief() override { return centraleActief; }
  void KeerLocomotief(u_lok::TLokRij&) override {
    oproepen.push_back("keer");
    keerMomenten.push_back(u_tick::GeefTickCount());
  }
  bool IsLoconetModusGereed() override { return loconetGereed; }
  void ControleerMarklinInterface() override { oproepen.push_back("interface"); }
  void VerwerkIbVertraagd() override { oproepen.push_back("ib"); }
  void ControleerAantalStappen(u_lok::TLokRij&, bool) override { oproepen.push_back("stappen"); }
  void SpiegelRichtingPijlen(u_varrdn::TBlok*) override { oproepen.push_back("pijlen"); }
  bool IsKerenToegestaan(u_lok::TLokRij&, u_varrdn::TBlok*) override { return kerenToegestaan; }
  void DinKickstart(uint16_t Adres, uint8_t Waarde) override { kickstarts.emplace_back(Adres, Waarde); }
  void SchrijfCrashRegel(u_lok::TLokRij&) override { ++crashRegels; }
  void BouwBeperkingen(u_lok::TLokRij&) override { ++beperkingen; }
};

// Records every locomotive command with the direction and light it carried.
class FunctieCentrale : public u_lok::TCentraleDiensten {
 public:
  struct Opdracht {
    bool vooruit;
    bool licht;
  };
  std::vector<Opdracht> opdrachten;
  bool IsStroomAan() const override { return true; }
  std::string Locomotief(const std::string&, uint16_t, const std::string&, const std::string&, bool Vooruit,
                         bool Licht, uint8_t) override {
    opdrachten.push_back({Vooruit, Licht});
    return {};
  }
};

class FunctieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teller_ = 0;
    u_tick::ZetSysteemTeller([] { return teller_; });
    Verder(1000);
    u_varia::DigitaalSysteem = 1;
    u_varia::DinVersie = 30;
    u_varia::VirtKeren = false;
    u_varia::CommPort = 1;
    u_varia::NoCommPrt = false;
    u_varia::NetwerkModus = false;
    u_varrdn::f_mdi = &mdi_;
    u_lok::ZetLokDiensten(&diensten_);
    u_lok::ZetCentraleDiensten(&centrale_);
    // The waits move the fake clock instead of sleeping.
    u_lok::ZetWachtFunctie([this](int Ms) {
      ++wachten_;
      teller_ += static_cast<uint32_t>(Ms);
    });
    vanger_ = std::make_unique<platform::BerichtVanger>();
  }
  void TearDown() override {
    vanger_.reset();
    u_willekeur::ZetScript({});
    u_lok::ZetWachtFunctie({});
    u_lok::ZetCentraleDiensten(nullptr);
    u_lok::ZetLokDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
    u_tick::ZetSysteemTeller({});
    u_varia::DigitaalSysteem = 0;
    u_varia::DinVersie = 0;
    u_varia::VirtKeren = false;
    u_varia::CommPort = 0;
    u_varia::TickNu = 0;
    u_varia::MarklinMintKeer = 0;
    u_varia::EpMinKeer = 300;
    u_varia::IbMinKeer = 0;
    u_varia::IbVooruit = true;
  }

  // Moves the clock on (steps above 2^31 - 1 in several reads, as the real
  // counter would be read) and sets the cycle time as the control cycle does.
  void Verder(int64_t Ms) {
    while (Ms > 0) {
      const int64_t stap = std::min<int64_t>(Ms, 0x40000000);
      teller_ += static_cast<uint32_t>(stap);
      u_tick::GeefTickCount();
      Ms -= stap;
    }
    u_varia::TickNu = u_tick::GeefTickCount();
  }
  int64_t Nu() const { return u_varia::TickNu; }

  // A function of the run record: letter, behaviour, duration (s); driven by
  // the program unless told otherwise.
  u_lok::TLokFunc& Functie(u_lok::TLokRij& Rij, char Letter, uint8_t Gedrag, int32_t Duur = 0) {
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Letter = Letter;
    f->Gedrag() = Gedrag;
    f->Tijdsduur() = Duur;
    f->Aansturen() = true;
    u_lok::TLokFunc& r = *f;
    Rij.Functies[std::string(1, Letter)] = std::move(f);
    return r;
  }

  // A block owned by the main window.
  u_varrdn::TBlok* Blok(int Nummer) {
    return ModelBlok(mdi_, Nummer);
  }

  // The planned switches as readable entries: letter, state, and the delay
  // from now in ms.
  std::vector<std::string> Gepland(const u_lok::TLokRij& Rij) const {
    std::vector<std::string> r;
    const std::string& s = const_cast<u_lok::TLokRij&>(Rij).FunctieSchakelingen();
    for (size_t p = 0; p + u_lok::kSchakelingLengte <= s.size(); p += u_lok::kSchakelingLengte)
      r.push_back(s.substr(p, 2) + "+" +
                  std::to_string(u_lok::LeesTijdCode(s.substr(p + 2, u_lok::kTijdCodeLengte)) -
                                 u_tick::GeefTickCount()));
    return r;
  }

  static inline uint32_t teller_ = 0;
  int wachten_ = 0;
  FunctieMdi mdi_;
  FunctieLokDiensten diensten_;
  FunctieCentrale centrale_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
};

}  // namespace testhulp
