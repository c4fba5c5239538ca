/*
 * Puts locomotives on real blocks and records what the engine then asks of the model, the
 * locomotive and block services and the command station. A test makes blocks with Blok, links them
 * with Buren, presets answers such as magKeren, verboden or vrijeLengte, and calls the engine.
 * Results come back along three ways: vectors and counters in the fakes, station calls in
 * centrale_.oproepen in the order they were made, and network messages in frames_. The fakes are
 * installed through global pointers, so they answer just between SetUp and TearDown.
 */
#pragma once
// Real blocks in a small main-window model, the engine's answers to the
// model in place, and recording stand-ins for what placing a locomotive and
// sending its command ask of the neighbouring parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modelblok.h"
#include "berichten.h"
#include "u_lok.h"
#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_model.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace testhulp {

class PositieMdi : public u_varrdn::TMdiModel {
 public:
  bool infoPoort = false;
  bool communicatie = true;
  bool zoekenOnderdrukt = false;
  bool netwerkPc = true;
  bool naarOpstelblokken = false;
  int blokPaarSoort = 0;
  int locOpdrachten = 0;
  std::vector<std::pair<int, u_varrdn::TBlok*>> lokStanden;
  std::vector<u_varrdn::TBlok*> vrijgemeld;
  bool HeeftInfoPoort() override { return infoPoort; }
  void StuurLokStand(int Soort, u_lok::TLokRij*, u_varrdn::TBlok* Blok) override {
    lokStanden.emplace_back(Soort, Blok);
  }
  void MeldBlokVrij(u_varrdn::TBlok* Blok) override { vrijgemeld.push_back(Blok); }
  bool IsCommunicatieAan() override { return communicatie; }
  void TelLocOpdracht() override { ++locOpdrachten; }
  bool IsRouteZoekenOnderdrukt() override { return zoekenOnderdrukt; }
  bool IsNetwerkPcActief() override { return netwerkPc; }
  // Drops the text, so a test on this fixture cannot check log lines.
  void SchrijfLog(uint32_t, const std::string&) override {}
  int GeefBlokPaarSoort(u_varrdn::TBlok*, u_varrdn::TBlok*) override { return blokPaarSoort; }
  bool IsNaarOpstelblokken() override { return naarOpstelblokken; }
};

class PositieLokDiensten : public u_lok::TLokDiensten {
 public:
  std::vector<bool> automatisch;
  std::vector<std::string> acties;
  std::vector<u_varrdn::TBlok*> routes;
  int crashRegels = 0;
  int beperkingen = 0;
  int opstelGroepen = 0;
  int stuurstand = 0;
  std::vector<std::pair<u_lok::TLokRij*, int>> tractieStappen;
  bool magKeren = true;
  // Blocks that the restrictions refuse.
  std::vector<u_varrdn::TBlok*> verboden;

  void ZetAutomatisch(u_lok::TLokRij& Rij, bool Aan, int Optie, bool Vlag) override {
    automatisch.push_back(Aan);
    TLokDiensten::ZetAutomatisch(Rij, Aan, Optie, Vlag);
  }
  void BouwBeperkingen(u_lok::TLokRij&) override { ++beperkingen; }
  bool MagKeren(u_lok::TLokRij&, u_varrdn::TBlok*) override { return magKeren; }
  // True means allowed: the search reaches end() when Naar is not in verboden. With block 2 in the
  // list, a move to block 2 gives false and one to block 3 gives true; the empty default allows
  // all blocks. The other arguments play no part.
  bool ControleerBlokVerbod(u_lok::TLokRij&, u_varrdn::TBlok* Naar, u_varrdn::TBlok*, int, const void*) override {
    return std::find(verboden.begin(), verboden.end(), Naar) == verboden.end();
  }
  // Searches nothing and leaves the train as it is; the requested destination is all that is kept.
  void ZoekRoute(u_lok::TLokRij&, u_varrdn::TBlok* Naar, int, const std::string*) override { routes.push_back(Naar); }
  void VoerActiesUit(u_lok::TLokRij&, const std::string& Sleutel, int, bool) override { acties.push_back(Sleutel); }
  void SchrijfCrashRegel(u_lok::TLokRij&) override { ++crashRegels; }
  void WerkOpstelGroepenBij(u_lok::TLokRij&, u_varrdn::TBlok*) override { ++opstelGroepen; }
  void StuurStapNaarStuurstand(u_lok::TLokRij&) override { ++stuurstand; }
  // Keeps the record together with the speed, so requests for several locomotives can be told
  // apart. The record itself is not changed.
  void ZetTractieStap(u_lok::TLokRij& Rij, int Kmh, bool) override { tractieStappen.emplace_back(&Rij, Kmh); }
};

class PositieBlokDiensten : public u_lok::TBlokDiensten {
 public:
  std::vector<std::pair<u_varrdn::TBlok*, bool>> kortLang;
  // The largest signed 32-bit value, so length does not hold a train back until a test lowers it.
  int vrijeLengte = 2147483647;
  int stilTijd = 0;
  // Answers with the state that was asked for, as if the change took effect at once.
  bool SchakelKortLang(u_varrdn::TBlok* Blok, int, bool Kort) override {
    kortLang.emplace_back(Blok, Kort);
    return Kort;
  }
  int GeefVrijeLengteLok(u_varrdn::TBlok*, u_lok::TLokRij&) override { return vrijeLengte; }
  int GeefBlokStilTijd(u_varrdn::TBlok*) override { return stilTijd; }
};

// One shape for three kinds of call, told apart by soort, so that a single list keeps their mutual
// order. Fields a kind has no use for stay empty, false or 0, and the two card calls carry some
// values in fields named for something else.
struct Oproep {
  std::string soort;
  uint16_t adres = 0;
  std::string extra, functies;
  bool vooruit = false, licht = false;
  int stap = 0;
};

class PositieCentrale : public u_lok::TCentraleDiensten {
 public:
  int stappen = 28;
  bool stroom = false;
  std::string antwoord;
  std::vector<Oproep> oproepen;
  int GetStapAant(const std::string&) const override { return stappen; }
  bool IsStroomAan() const override { return stroom; }
  std::string Locomotief(const std::string&, uint16_t Adres, const std::string& Extra, const std::string& Functies,
                         bool Vooruit, bool Licht, uint8_t Stap) override {
    oproepen.push_back({"loc", Adres, Extra, Functies, Vooruit, Licht, Stap});
    // The same text answers each command until the test changes it.
    return antwoord;
  }
  void DinKoppelBlokkaart(uint16_t Van, uint16_t Naar, bool Gewijzigd) override {
    // Naar goes into extra as text and Gewijzigd into vooruit: Van 5, Naar 7 and Gewijzigd true
    // are stored as adres 5, extra "7" and vooruit true.
    oproepen.push_back({"koppel", Van, std::to_string(Naar), "", Gewijzigd, false, 0});
  }
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override {
    // Here stap holds Soort, not a speed step.
    oproepen.push_back({"ontkoppel", Kaart, "", "", false, false, Soort});
  }
};

class PositieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::DigitaalSysteem = 1;
    u_varia::TickNu = 100000;
    u_varia::MaxAfgelegdeRoute = 5;
    u_varia::AutoZoekAuto = 0;
    u_varia::NetwerkModus = false;
    u_varia::IsWdqDatabase = false;
    u_varia::BlokSysteem = false;
    u_varia::CommPort = 1;
    u_varia::NoCommPrt = false;
    u_varrdn::f_mdi = &mdi_;
    u_varrdn::ZetLokDiensten(&model_);
    u_lok::ZetLokDiensten(&lok_);
    u_lok::ZetBlokDiensten(&blok_);
    u_lok::ZetCentraleDiensten(&centrale_);
    u_varnet::ZetServerZender([this](const std::string& frame) { frames_.push_back(frame); });
    vanger_ = std::make_unique<platform::BerichtVanger>();
  }
  // The fakes are members and still exist at this point, but are destroyed soon after. A pointer
  // or sender left in place would make the next engine call reach a destroyed object.
  void TearDown() override {
    vanger_.reset();
    u_varnet::ZetServerZender({});
    u_lok::ZetCentraleDiensten(nullptr);
    u_lok::ZetBlokDiensten(nullptr);
    u_lok::ZetLokDiensten(nullptr);
    u_varrdn::ZetLokDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
    u_varia::DigitaalSysteem = 0;
    u_varia::NetwerkModus = false;
    u_varia::IsWdqDatabase = false;
    u_varia::CommPort = 0;
    u_varia::TickNu = 0;
    u_varia::MaxAfgelegdeRoute = 5;
  }

  // A block with that id and number, owned by the model.
  u_varrdn::TBlok* Blok(int Nummer) {
    return ModelBlok(mdi_, Nummer);
  }
  // Nummer's neighbour list names the blocks (five lines per neighbour).
  static void Buren(u_varrdn::TBlok* Blok, const std::vector<u_varrdn::TBlok*>& Buren) {
    // Appends, so a second call adds to the earlier neighbours, and links one way: Blok gets to
    // know the others, not they Blok. A neighbour is written by its Id, not its number. For blocks
    // 2 and 3 the list grows by ten lines: "K102", "x" and three empty ones, then "K103" and the
    // same four.
    for (u_varrdn::TBlok* b : Buren)
      for (const std::string& regel : {"K" + std::to_string(b->Id), std::string("x"), std::string(), std::string(),
                                       std::string()})
        Blok->Binnenkomsten.push_back(regel);
  }

  // As the first member it is destroyed last, after the fakes whose vectors hold pointers to its
  // blocks.
  PositieMdi mdi_;
  u_lok::TModelLokDiensten model_;
  PositieLokDiensten lok_;
  PositieBlokDiensten blok_;
  PositieCentrale centrale_;
  std::vector<std::string> frames_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
};

}  // namespace testhulp
