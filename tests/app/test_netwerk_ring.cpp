// A locomotive handed over by another PC onto the four-block ring
// (tests/app/data/ring, see test_ring.cpp), where the real engine takes it:
// the scripted server plays PC 2, which sends "Arend" (address 20) into a
// block of the ring. An accepted hand-over is answered and the train runs on
// round the ring under this PC's own control cycle; one whose first control
// step finds no block ahead is undone on the real run record and refused.
//
// The receiving PC's control cycle runs all the time in the program, so its
// cycle time is set when a hand-over arrives; the fixture runs one cycle
// before any request. (Without it the cycle time stood at 0, and a block
// counts as free only once its release moment lies before the cycle time,
// so no block at all was free and every hand-over was refused.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Sein.h"
#include "ansi.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "nepnetwerk.h"
#include "u_f_mdi_centralestappen.h"
#include "u_besturingsloop.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_rijmodus.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"
#include "u_tick.h"
#include "u_varia.h"

namespace {

class RingNetMdi : public u_f_mdi::Tf_mdi {
 public:
  std::vector<std::string> logs;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  bool Gelogd(const std::string& t) const { return std::find(logs.begin(), logs.end(), t) != logs.end(); }
  // No box is shown.
  struct StilVenster : u_f_mdi::Tf_mdi::TNetwerkVenster {
    using TNetwerkVenster::TNetwerkVenster;
    void ToonNetwerkBox(const std::string&) override {}
  };
  RingNetMdi() { ZetNetwerkVenster(std::make_unique<StilVenster>(*this)); }
};

class NetwerkRing : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  TNepNetwerk server;
  std::unique_ptr<RingNetMdi> mdi;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<RingNetMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    u_varia::NetwerkModus = true;
    u_varia::NetwerkServer = "127.0.0.1";
    u_varia::NetwerkPoort = server.Poort();
    u_varia::NetwerkServerControle = 0;
    mdi->mn_actiefClick();
    ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief && !server.Van(15).empty(); }));
    server.Stuur(1, 16, "");  // every PC of the network answers
    // Trains of type 1 may stop in blocks of type 1 (no stop chance).
    u_varfil::TFileBttt* bttt = u_varfil::ZoekSleutel("1|1", u_varfil::LijstBttt);
    if (!bttt) bttt = u_varfil::LeesBttt("1|1");
    ASSERT_NE(bttt, nullptr);
    bttt->stopkans = 0;
    bttt->wtmin = bttt->wtmax = 0;
    mdi->CommGereed = true;   // no port: the run needs no handshake
    mdi->IsNT = false;
    mdi->EventsVanaf = 0;
    mdi->SoortRijdenClick(mdi->mr_automatisch);
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
    // The start-up phase of the new driving mode is over.
    mdi->WisselsVrijMoment = 0;
    mdi->WisselsVrijMaken = false;
    Cyclus();
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varnet::ZetServerZender({});
    u_varia::NetwerkServer.clear();
    u_varia::NetwerkPoort = 5000;
  }
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  // One control cycle of 10 ms, with the simulated detector reports when
  // they are due (every "TestTijd" ms, as the main window's timer runs
  // them), and what the server sent meanwhile.
  int64_t volgendeTest = 0;
  void Cyclus() {
    LopendeKlok::Verder(10);
    mdi->Besturingsloop().BVerwerkRun();
    if (u_tick::GeefTickCount() >= volgendeTest) {
      mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = u_tick::GeefTickCount() + u_varia::TestTijd;
    }
    QCoreApplication::processEvents();
  }
  // Where Arend stands, for a failure.
  std::string Toestand() {
    u_lok::TLokRij* a = Arend();
    auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
    std::string t = "Arend: blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
                    std::to_string(a->Stap) + "/" + std::to_string(a->GewensteStap) + ", route gezet " +
                    std::to_string(a->RouteGezet) + ", netwerkwacht " + std::to_string(a->NetwerkWacht) +
                    ", wacht \"" + a->WachtReden + "\", stop " + std::to_string(a->VerplichteStop) +
                    std::to_string(a->AutomatischeStop) + std::to_string(a->HandmatigeStop) + ", wachttijd " +
                    std::to_string(a->Wachttijd) + "/" + std::to_string(a->Wachttijd2) + " nu " +
                    std::to_string(u_varia::TickNu) + ", auto " + std::to_string(a->Automatisch) + ", punten";
    for (const std::string& p : a->VerwachtePunten) t += " " + p;
    for (const std::string& l : logs()) t += "\n" + l;
    return t;
  }
  std::vector<std::string> logs() { return mdi->logs; }
  // Cycles until Klaar holds, at most ten minutes of layout time.
  bool RijdTot(const std::function<bool()>& Klaar) {
    for (int i = 0; i < 60000 && !Klaar(); ++i) Cyclus();
    return Klaar();
  }
  u_lok::TLokRij* Arend() { return mdi->ZoekLokOpAdres(20); }
  // Everything sent before has been handled once the answer to 102 is in.
  void Barriere() {
    const std::size_t voor = server.Van(103, 1).size();
    server.Stuur(1, 102, "");
    ASSERT_TRUE(PompTot([&] { return server.Van(103, 1).size() > voor; }));
  }
  // PC 2 hands Arend over into block Nummer: light mode 2, forward, pushed,
  // a 90 cm train, no traction, no fixed route.
  void Verzoek(int Nummer) {
    std::string data = u_varnet::CodeerWoord(20);
    data += static_cast<char>(2 | 4 | 16);
    data += '\0';
    data += u_varnet::CodeerWoord(90) + u_varnet::CodeerWoord(0) + std::string(12, '\0') +
            u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(100 + Nummer) + "2";
    server.Stuur(1, 20, data);
  }
};

}  // namespace

TEST_F(NetwerkRing, AHandOverThatFindsNoBlockAheadIsUndoneAndRefused) {
  u_lok::TLokRij* arend = Arend();
  ASSERT_NE(arend, nullptr);
  u_lok::ZetVorigBlok(arend, Blok(4));
  Blok(2)->ZetHandBlok(true);  // the only way on is blocked
  Verzoek(1);
  Barriere();
  const std::string reden = "(" + arend->KortOms() + ") kon geen blok reserveren!";
  EXPECT_TRUE(mdi->Gelogd("Loc 20: " + reden));
  ASSERT_EQ(server.Van(22, 1).size(), 1u);
  EXPECT_TRUE(server.Van(21, 1).empty());
  EXPECT_EQ(arend->HuidigBlok, nullptr);
  EXPECT_EQ(Blok(1)->Lok, nullptr);
  EXPECT_EQ(arend->NetwerkLok, -1);
  EXPECT_FALSE(arend->NetwerkElders);
}

// Block 3 is the block this PC shares with PC 2, where trains cross over.
// Until the train reaches this PC's first detector, PC 2 drives it (code
// 24); from there on this PC does, and says so (code 25).
TEST_F(NetwerkRing, AnAcceptedHandOverIsAnsweredAndTheTrainRunsOnRoundTheRing) {
  u_lok::TLokRij* arend = Arend();
  ASSERT_NE(arend, nullptr);
  Blok(3)->Netwerk = true;
  u_lok::ZetVorigBlok(arend, Blok(2));
  Verzoek(3);
  Barriere();
  // Taken over: in block 3 with block 4 reserved ahead, driven by PC 2.
  EXPECT_TRUE(mdi->Gelogd("Loc " + platform::KleineLetters(arend->KortOms()) + ": komt binnen in blok 3"))
      << Toestand();
  const std::vector<TNepNetwerk::TFrame> akkoord = server.Van(21, 1);
  ASSERT_EQ(akkoord.size(), 1u) << Toestand();
  EXPECT_EQ(akkoord[0].Data, u_varnet::CodeerWoord(20) + "2");
  EXPECT_TRUE(server.Van(22, 1).empty());
  EXPECT_TRUE(server.Van(255, 1).empty());
  EXPECT_EQ(arend->HuidigBlok, Blok(3));
  EXPECT_EQ(Blok(3)->Lok, arend);
  EXPECT_EQ(arend->VolgendBlok, Blok(4));
  EXPECT_EQ(Blok(4)->Lok, arend);
  EXPECT_TRUE(arend->Automatisch);
  EXPECT_EQ(arend->NetwerkLok, 2);
  EXPECT_FALSE(arend->NetwerkElders);
  EXPECT_TRUE(arend->TrekDuw);
  EXPECT_EQ(arend->LichtModus, 2);
  EXPECT_EQ(arend->TreinLengte, 90);

  // PC 2 runs it at step 10, light on, forward; without a command station
  // this PC makes the train's detector reports once PC 2 has finished
  // making its own (code 30).
  server.Stuur(1, 24, u_varnet::CodeerWoord(20) + static_cast<char>(10) + static_cast<char>(1 | 2) +
                          u_varnet::CodeerWoord(90) + "2");
  server.Stuur(1, 30, u_varnet::CodeerWoord(20) + "2");
  Barriere();
  EXPECT_EQ(arend->GewensteStap, 10);
  EXPECT_TRUE(arend->NetwerkTestKlaar);
  std::vector<int> blokken{3};
  auto volg = [&] {
    const int nu = arend->HuidigBlok ? arend->HuidigBlok->Nummer : 0;
    if (nu != blokken.back()) blokken.push_back(nu);
  };
  // At block 4's first detector this PC takes over the driving.
  ASSERT_TRUE(RijdTot([&] {
    volg();
    return arend->HuidigBlok == Blok(4);
  })) << Toestand();
  ASSERT_TRUE(PompTot([&] { return !server.Van(25, 1).empty(); }));
  EXPECT_EQ(server.Van(25, 1)[0].Data, u_varnet::CodeerWoord(20) + "2");
  EXPECT_EQ(arend->NetwerkLok, -1);
  // And runs it on, by its own reckoning, into block 1.
  ASSERT_TRUE(RijdTot([&] {
    volg();
    return arend->HuidigBlok == Blok(1);
  })) << Toestand();
  EXPECT_EQ(blokken, (std::vector<int>{3, 4, 1}));
  EXPECT_GT(arend->Stap, 0);
  // The blocks behind it were given back, and nothing was undone.
  ASSERT_TRUE(RijdTot([&] { return Blok(3)->Status == 0 && Blok(4)->Status == 0; })) << Toestand();
  EXPECT_EQ(Blok(3)->Lok, nullptr);
  EXPECT_EQ(Blok(4)->Lok, nullptr);
  EXPECT_TRUE(server.Van(22, 1).empty());
  EXPECT_TRUE(server.Van(23, 1).empty());
  EXPECT_TRUE(server.Van(26, 1).empty());
}

// A network signal PC 2 reports in block 2 appears on this PC's diagram and
// shows the aspect PC 2 sends, whatever this PC's own cycle decides.
TEST_F(NetwerkRing, AnotherPcsNetworkSignalShowsOnTheDiagramWithItsAspect) {
  ASSERT_NE(mdi->Baanoverzicht, nullptr);
  server.Stuur(1, 80, u_varnet::CodeerWoord(102) + std::string(1, '\0'));
  Barriere();
  auto* sein = dynamic_cast<Wissels::TSein*>(Blok(2)->SeinBeeldElement.data());
  ASSERT_NE(sein, nullptr);
  const auto& elementen = mdi->Baanoverzicht->Elementen();
  EXPECT_NE(std::find(elementen.begin(), elementen.end(), sein), elementen.end());
  server.Stuur(1, 82, u_varnet::CodeerWoord(102) + '\x01' + u_varnet::CodeerWoord(60) + '\x01');
  Barriere();
  for (int i = 0; i < 10; ++i) Cyclus();
  EXPECT_EQ(sein->SeinStand, Wissels::ssVeilig);
  EXPECT_EQ(sein->SnelheidsLimiet, 60);
}

// On a PC where the train never ran it has no previous block: it starts from
// standing in the block it is handed into, towards a block that block leads
// to, and reserves that block as the first step.
TEST_F(NetwerkRing, AHandOverOfATrainWithoutAPreviousBlockReservesTheBlockAhead) {
  u_lok::TLokRij* arend = Arend();
  ASSERT_NE(arend, nullptr);
  ASSERT_EQ(arend->VorigBlok, nullptr);
  Blok(3)->Netwerk = true;
  Verzoek(3);
  Barriere();
  ASSERT_EQ(server.Van(21, 1).size(), 1u) << Toestand();
  EXPECT_TRUE(server.Van(22, 1).empty());
  EXPECT_EQ(arend->HuidigBlok, Blok(3));
  EXPECT_EQ(arend->VolgendBlok, Blok(4));
  EXPECT_EQ(Blok(4)->Lok, arend);
  EXPECT_EQ(arend->WachtReden, "");
}
