// The hand-over messages that change the layout here, with the scripted
// server playing the other PC (number 2): the routes that waited for the
// other PC's answer (21), the speed state with its step correction (24) and
// the DINAMO module direction (34).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netwerkhulp.h"
#include "u_centralestappen.h"
#include "u_lok.h"
#include "u_varnet.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

// The model's commands to the station: the DINAMO block polling is recorded,
// the rest goes to the station steps as usual.
class PollingOpname : public u_centralestappen::TCentraleOpdrachten {
 public:
  explicit PollingOpname(u_centralestappen::TCentraleOpdrachten& Stappen) : stappen_(Stappen) {}
  std::vector<std::pair<uint16_t, bool>> polling;
  void DinBlokPolling(uint16_t Kaart, bool Gelijk) override { polling.emplace_back(Kaart, Gelijk); }
  void DinZetBlokLicht(uint16_t Blok, uint8_t Soort) override { stappen_.DinZetBlokLicht(Blok, Soort); }
  void DinZetBlokUit(uint16_t Blok, uint8_t Soort) override { stappen_.DinZetBlokUit(Blok, Soort); }
  void DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit, bool Licht,
                    const std::string& Functies, uint8_t Extra) override {
    stappen_.DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
  }
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override { stappen_.DinOntkoppelBlokkaart(Kaart, Soort); }
  void EPLeesEvents(const std::string& Adressen) override { stappen_.EPLeesEvents(Adressen); }
  void MassothLocOpdracht(uint16_t Adres, bool Reserveer) override { stappen_.MassothLocOpdracht(Adres, Reserveer); }

 private:
  u_centralestappen::TCentraleOpdrachten& stappen_;
};

// Puts the recorder between the model and the station steps for as long as this object lives, so a
// test can read which polling commands the model gave.
class OvernameMdi : public NetMdi {
 public:
  OvernameMdi() { Model().Delen.CentraleOpdrachten = &opname_; }
  // opname_ is destroyed before the base class is, so the model must point at the station steps
  // again by then.
  ~OvernameMdi() override { Model().Delen.CentraleOpdrachten = &CentraleStappen(); }

 private:
  PollingOpname opname_{CentraleStappen()};

 public:
  // Refers into opname_ and is therefore declared after it: members are initialised in the order
  // of declaration.
  std::vector<std::pair<uint16_t, bool>>& polling = opname_.polling;
};

class Overname : public NetwerkTest {
 protected:
  OvernameMdi* om = nullptr;
  std::unique_ptr<u_lok::TLokRij> lok{u_lok::MaakLokRij()};
  // These three settings are global and outlive a test; they are saved when the fixture is built
  // and put back in TearDown.
  const uint8_t oudSysteem_ = u_varia::DigitaalSysteem;
  const int oudeVersie_ = u_varia::DinVersie;
  const bool oudBlokSysteem_ = u_varia::BlokSysteem;

  void SetUp() override {
    NetwerkTest::SetUp();
    auto m = std::make_unique<OvernameMdi>();
    om = m.get();
    mdi = std::move(m);
    lok->DecoderAdres = 3;
    lok->KorteNaam = "BR 23";
    lok->MaxStap = 28;
    mdi->LokRijen.push_back(lok.get());
    Verbind();
  }
  void TearDown() override {
    mdi->LokRijen.clear();
    u_varia::DigitaalSysteem = oudSysteem_;
    u_varia::DinVersie = oudeVersie_;
    u_varia::BlokSysteem = oudBlokSysteem_;
    NetwerkTest::TearDown();
  }
  u_varrdn::TBlok* Blok(int Id, bool Netwerk = false) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    b->Netwerk = Netwerk;
    mdi->Blokken.push_back(b);
    return b;
  }
  // One route of the block that waits for the network.
  static void Wachtend(u_varrdn::TBlok* b) {
    b->WachtendeWisselstraten = std::make_unique<std::vector<u_varrdn::TWachtendeWisselstraat>>(1);
  }
  // No list and an empty list both count as not waiting, so it does not matter to a test which of
  // the two remains after the routes are set.
  static bool Wacht(const u_varrdn::TBlok* b) { return b->WachtendeWisselstraten && !b->WachtendeWisselstraten->empty(); }
};

}  // namespace

TEST_F(Overname, AnAcceptedReservationSetsTheRoutesThatWaitedForIt) {
  u_varrdn::TBlok* huidig = Blok(10);
  u_varrdn::TBlok* volgend = Blok(11);
  u_varrdn::TBlok* verder1 = Blok(12);
  u_varrdn::TBlok* verder2 = Blok(13);
  u_varrdn::TBlok* anders = Blok(14);
  // All five blocks wait, but four belong to the loco: its current one, its next one and two
  // reserved ones. Block 14 is not tied to it and has to keep waiting, which shows that the
  // acceptance concerns the loco's own path.
  for (u_varrdn::TBlok* b : {huidig, volgend, verder1, verder2, anders}) Wachtend(b);
  lok->HuidigBlok = huidig;
  lok->VolgendBlok = volgend;
  lok->GereserveerdeBlokken = {verder1, verder2};
  server.Stuur(1, 21, u_varnet::CodeerWoord(3) + "2");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc br 23: reservering is oke"));
  EXPECT_EQ(lok->NetwerkVolgendePc, 2);
  for (u_varrdn::TBlok* b : {huidig, volgend, verder1, verder2}) EXPECT_FALSE(Wacht(b)) << b->Id;
  EXPECT_TRUE(Wacht(anders));
  EXPECT_TRUE(server.Van(30).empty());  // the next block is this PC's own
}

TEST_F(Overname, WithoutAStationTheAcceptanceOfANetworkBlockIsAnsweredWithTestReady) {
  struct Geval {
    const char* naam;
    bool volgendNetwerk;
    bool metHuidig;
    bool vorigNetwerk;
    bool opnieuwGezet;  // the next block was set again: it holds the loco
    bool klaar;         // code 30 went out
  };
  // Message 30 follows from the next block being a network block. Setting that block again asks
  // for more: a current block must exist and the previous block must not be a network block. So
  // the first row gives both, the second and third give 30 alone, and the fourth gives neither.
  const Geval gevallen[] = {
      {"next block is a network block", true, true, false, true, true},
      {"came from a network block", true, true, true, false, true},
      {"no current block", true, false, false, false, true},
      {"own next block", false, true, false, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    server.Ontvangen.clear();
    u_varrdn::TBlok* huidig = Blok(20);
    u_varrdn::TBlok* volgend = Blok(21, g.volgendNetwerk);
    u_varrdn::TBlok* vorig = Blok(22, g.vorigNetwerk);
    lok->HuidigBlok = g.metHuidig ? huidig : nullptr;
    lok->VorigBlok = vorig;
    lok->VolgendBlok = volgend;
    lok->GereserveerdeBlokken.clear();
    server.Stuur(1, 21, u_varnet::CodeerWoord(3) + "2");
    Barriere();
    EXPECT_EQ(volgend->Lok == lok.get(), g.opnieuwGezet);
    EXPECT_EQ(server.Van(30).size(), g.klaar ? 1u : 0u);
    if (g.klaar && !server.Van(30).empty()) {
      EXPECT_EQ(server.Van(30)[0].Data, u_varnet::CodeerWoord(3) + "2");
    }
    // The blocks of this row stay in mdi->Blokken; without this they could still hold the loco or
    // its claims when the next row begins.
    lok->HuidigBlok = lok->VorigBlok = lok->VolgendBlok = nullptr;
    volgend->Lok = nullptr;
    volgend->Status = 0;
    for (u_varrdn::TBlok* b : {huidig, volgend, vorig}) b->Claims.clear();
  }
}

TEST_F(Overname, TheSpeedStateCorrectsTheStepOfALocoOnDecoderSteps) {
  struct Geval {
    uint8_t rijdenMet;
    int correctie;  // bits 2-5 of the state, as sent
    int afwijking;  // expected StapAfwijking
  };
  // With RijdenMet 2 the offset is the sent value minus 5, so 0 to 15 covers -5 to 10. With 1 the
  // sent 15 is ignored.
  const Geval gevallen[] = {
      {2, 0, -5},   // state bits 0: the lowest offset
      {2, 5, 0},
      {2, 15, 10},  // the highest
      {1, 15, 7},   // km/h table: the correction stays as it was
  };
  // Without a PC here message 24 would be ignored.
  lok->NetwerkLok = 2;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(testing::Message() << int(g.rijdenMet) << "/" << g.correctie);
    lok->RijdenMet() = g.rijdenMet;
    // None of the rows with 2 expects 7, so a 7 afterwards means that the offset was left alone.
    lok->StapAfwijking() = 7;
    // The correction is shifted past the two lowest bits, which are both set here for light and
    // direction: 5 gives 5 * 4 + 3 = 23 and 15 gives 63.
    server.Stuur(1, 24, u_varnet::CodeerWoord(3) + B({12, (g.correctie << 2) | 3}) + u_varnet::CodeerWoord(90) + "2");
    Barriere();
    EXPECT_EQ(lok->StapAfwijking(), g.afwijking);
    EXPECT_EQ(lok->HuidigeStap(), 12);
    EXPECT_TRUE(lok->LichtAan);
    EXPECT_TRUE(lok->Vooruit);
  }
}

TEST_F(Overname, TheModuleDirectionOfTheOtherPcBindsTheLocoToItsBlockModules) {
  u_varrdn::TBezetmelder m1, m2;
  m1.Nummer = 17;
  m2.Nummer = 18;
  struct Geval {
    const char* naam;
    uint8_t systeem;
    int versie;
    const char* protocol;
    char vlag;
    bool gebonden;
    bool omgekeerd;
  };
  // Binding needs three things together, here system 7, version 30 and protocol DD; the last three
  // rows change one of them each. The flag may come as a byte or as a digit: 1 gives the normal
  // direction, 0 the reversed one.
  const Geval gevallen[] = {
      {"flag byte 1", 7, 30, "DD", '\x01', true, false},
      {"flag digit 1", 7, 30, "DD", '1', true, false},
      {"flag byte 0", 7, 30, "DD", '\x00', true, true},
      {"flag digit 0", 7, 30, "DD", '0', true, true},
      {"older DINAMO", 7, 21, "DD", '\x01', false, false},
      {"other protocol", 7, 30, "DA", '\x01', false, false},
      {"HCCM", 3, 30, "DD", '\x01', false, false},
  };
  u_varia::BlokSysteem = true;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::DinVersie = g.versie;
    lok->Protocol = g.protocol;
    lok->DinamoModules = {&m1, &m2};
    for (u_varrdn::TBezetmelder* m : {&m1, &m2}) {
      m->Lok = nullptr;
      // Starts at the opposite of the expected direction, so a match below proves that the message
      // wrote it.
      m->RichtingOmgekeerd = !g.omgekeerd;
    }
    om->polling.clear();
    // Built with a count, which keeps flag byte 0 in the payload; a C string would end at it.
    server.Stuur(1, 34, u_varnet::CodeerWoord(3) + std::string(1, g.vlag) + "2");
    Barriere();
    if (!g.gebonden) {
      EXPECT_TRUE(om->polling.empty());
      EXPECT_EQ(m1.Lok, nullptr);
      continue;
    }
    ASSERT_EQ(om->polling.size(), 1u);  // once, for the first module
    // The command carries the direction the other way round from the field: flag 1 gives (17,
    // true) with RichtingOmgekeerd false, flag 0 gives (17, false) with it true.
    EXPECT_EQ(om->polling[0], std::make_pair(uint16_t{17}, !g.omgekeerd));
    for (u_varrdn::TBezetmelder* m : {&m1, &m2}) {
      EXPECT_EQ(m->Lok, lok.get());
      EXPECT_EQ(m->RichtingOmgekeerd, g.omgekeerd);
    }
  }
  // m1 and m2 live in this test body, while the loco lasts until the fixture goes.
  lok->DinamoModules.clear();
}
