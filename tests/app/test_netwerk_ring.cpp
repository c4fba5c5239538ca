// A locomotive handed over by another PC onto the four-block ring
// (tests/app/data/ring, see test_ring.cpp), where the real engine takes it:
// the scripted server plays PC 2, which sends "Arend" (address 20) into
// block 1. A hand-over whose first control step finds no block ahead is
// undone on the real run record and refused.
#include <gtest/gtest.h>

#include <memory>

#include "ansi.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "nepnetwerk.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace {

class RingNetMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::InitCommPoorten;
  std::vector<std::string> logs;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  bool Gelogd(const std::string& t) const { return std::find(logs.begin(), logs.end(), t) != logs.end(); }
  void ToonNetwerkBox(const std::string&) override {}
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
    ASSERT_TRUE(mdi->InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    u_varia::NetwerkModus = true;
    u_varia::NetwerkServer = "127.0.0.1";
    u_varia::NetwerkPoort = server.Poort();
    u_varia::NetwerkServerControle = 0;
    mdi->mn_actiefClick();
    ASSERT_TRUE(PompTot([&] { return mdi->ServerActief && !server.Van(15).empty(); }));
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
    ASSERT_TRUE(mdi->IsGeheelAutomatisch());
    // The start-up phase of the new driving mode is over.
    mdi->WisselsVrijMoment = 0;
    mdi->WisselsVrijMaken = false;
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varnet::ZetServerZender({});
    u_varia::NetwerkServer.clear();
    u_varia::NetwerkPoort = 5000;
  }
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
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
