// The decoders' and the run records' view of the command-station component,
// and how the main window puts them in place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "u_besturingsloop.h"
#include "u_centralekoppeling.h"
#include "u_centralelink.h"
#include "u_lok_centrale.h"
#include "u_varfil.h"
#include "u_varrdn_dec.h"
#include "verbinding.h"

using u_centralekoppeling::TToviKoppeling;
using u_f_mdi::TPoort;

namespace {

std::string Byte2(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

// A component on a stand-in link that records what the accessory routines
// of the protocols are handed.
class OpnameCom : public ToviComm::TToviCom {
 public:
  OpnameCom() : TToviCom([](platform::TVerbindingSoort) { return std::make_unique<platform::TNepVerbinding>(); }) {
    OnCommLogging = [this](ToviComm::TComLog, const std::string& t) { log.push_back(t); };
  }
  platform::TNepVerbinding& Nep() { return static_cast<platform::TNepVerbinding&>(Poort()); }

  bool IBWissel(uint16_t a, bool s, bool aan) override { return Neem("IBWissel", a, s, aan); }
  bool LNWissel(uint16_t a, bool r, bool aan) override { return Neem("LNWissel", a, r, aan); }
  bool MassothWissel(uint16_t a, bool r, bool aan) override { return Neem("MassothWissel", a, r, aan); }

  std::vector<std::string> opnames, log;

 private:
  bool Neem(const char* naam, uint16_t a, bool b1, bool b2) {
    opnames.push_back(std::string(naam) + " " + std::to_string(a) + " " + std::to_string(b1) + std::to_string(b2));
    return true;
  }
};

}  // namespace

TEST(CentraleKoppeling, SelectrixOutputsGoToTheAccessoryBus) {
  OpnameCom com;
  com.SetDigitaalSysteem(1);
  com.OpenVerbinding();
  TToviKoppeling k(com);
  k.SelectrixFunctieDecoder(5, 0x83);
  EXPECT_EQ(com.Nep().Geschreven, Byte2(0x85, 0x83));

  com.Nep().Geschreven.clear();
  com.Nep().Antwoorder = [](const std::string& frame) { return frame == Byte2(5, 0x20) ? std::string(1, '\x42') : ""; };
  std::string waarde;
  k.SelFunLees(5, waarde);
  EXPECT_EQ(waarde, "\x42");
  EXPECT_EQ(com.Nep().Geschreven, Byte2(5, 0x20));
}

TEST(CentraleKoppeling, RoutinesTheComponentHasAreHandedOn) {
  OpnameCom com;
  TToviKoppeling k(com);
  EXPECT_TRUE(k.IBWissel(12, true, false));
  EXPECT_TRUE(k.LNWissel(13, false, true));
  EXPECT_TRUE(k.MassothWissel(14, true, true));
  EXPECT_EQ(com.opnames, (std::vector<std::string>{"IBWissel 12 10", "LNWissel 13 01", "MassothWissel 14 11"}));
  // SRCP queues its accessory command on session 4, link or not.
  k.SRCPWissel(7, true, true, 250);
  ASSERT_EQ(com.SRCPZendrij[3].size(), 1u);
  EXPECT_EQ(com.SRCPZendrij[3].front().Opdracht, "SET 6 GA 7 1 1 250");
  // Nothing pending: the release counts as done.
  EXPECT_TRUE(k.GeefWisselVrij());
  EXPECT_EQ(&k.Com(), &com);
}

TEST(CentraleKoppeling, MarklinTurnoutsGoOutOnlyWithThePowerOn) {
  OpnameCom com;
  com.SetDigitaalSysteem(2);
  com.OpenVerbinding();
  TToviKoppeling k(com);
  EXPECT_FALSE(k.MarklinWissel(3, true));  // the decoder tries again later
  EXPECT_EQ(com.Nep().Geschreven, "");
  com.StroomAan = true;
  EXPECT_TRUE(k.MarklinWissel(3, true));
  EXPECT_EQ(com.Nep().Geschreven, Byte2(0x21, 3));
}

TEST(CentraleKoppeling, HccmCardsReachTheRack) {
  OpnameCom com;
  com.SetDigitaalSysteem(4);
  com.OpenVerbinding();
  TToviKoppeling k(com);
  std::array<uint8_t, 4> iok{};
  std::array<int32_t, 16> lkk{};
  com.Nep().Antwoorder = [](const std::string& b) { return std::string(b.size(), '\x45'); };
  // IO card 1, output 3 straight: group 3, bit 2; the card's status comes back.
  EXPECT_EQ(k.HCCMIOKaart(1, 999, 3, true, iok), 0x05);
  EXPECT_EQ(iok[3], 2);
  // Latch selection card 1, output 3 diverging, sent at once.
  k.HCCMLatchKeuzeKaart(1, 999, 3, false, true, lkk);
  EXPECT_EQ(lkk[0], 4);
  EXPECT_EQ(com.Nep().Geschreven, "\x81\x72\x72" + Byte2(0x81, 0xC1) + Byte2(0x3B, 0x81));
  for (const std::string& regel : com.log) EXPECT_EQ(regel.find("aanvullen"), std::string::npos) << regel;
}

TEST(CentraleKoppeling, EcosAccessoriesGoToTheStationAsSwitchCommands) {
  std::vector<platform::TNepVerbinding*> tcp;
  ToviComm::TToviCom com([&tcp](platform::TVerbindingSoort soort) {
    auto v = std::make_unique<platform::TNepVerbinding>();
    if (soort == platform::TVerbindingSoort::Tcp) tcp.push_back(v.get());
    return std::unique_ptr<platform::TVerbinding>(std::move(v));
  });
  com.SetDigitaalSysteem(11);
  com.OpenVerbinding();
  ASSERT_EQ(tcp.size(), 1u);
  TToviKoppeling k(com);
  k.EcosWissel(7, true, 255, 2, "");
  EXPECT_EQ(tcp[0]->Geschreven, "set(11,switch[DCC7g])");
}

TEST(CentraleKoppeling, LocoNetModeIsReadyOnlyWhileTheLineIsFree) {
  LopendeKlok klok;  // the CTS check waits one second of ticks
  platform::BerichtVanger vanger;
  OpnameCom com;
  com.SetDigitaalSysteem(5);
  com.OpenVerbinding();
  TToviKoppeling k(com);
  EXPECT_FALSE(k.IsLoconetModusGereed());
  com.LNModus = true;
  EXPECT_TRUE(k.IsLoconetModusGereed());
  com.Nep().Cts = false;   // the interface holds the transmitter
  EXPECT_FALSE(k.IsLoconetModusGereed());
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST(CentraleKoppeling, TheMainWindowPutsItsViewsInPlaceWhileItLives) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  {
    u_f_mdi::Tf_mdi mdi;
    for (TPoort p : {TPoort::Digitaal, TPoort::Hccm, TPoort::Hsi88, TPoort::Som}) {
      auto* k = dynamic_cast<TToviKoppeling*>(mdi.Centralelink().Koppeling(p));
      ASSERT_NE(k, nullptr);
      EXPECT_EQ(&k->Com(), &mdi.Centralelink().Com(p));
    }
    EXPECT_EQ(&mdi.Centralelink().Com(TPoort::Digitaal), mdi.com_digitaal.get());
    EXPECT_EQ(&mdi.Centralelink().Com(TPoort::Som), mdi.com_som.get());
    EXPECT_EQ(mdi.CentraleKoppeling, mdi.Centralelink().Koppeling(TPoort::Digitaal));

    // The run records ask the command station's component.
    mdi.com_digitaal->SetDigitaalSysteem(1);
    EXPECT_EQ(u_lok::CentraleDiensten().GetStapAant(""), 31);
    EXPECT_EQ(u_lok::CentraleDiensten().GetMaxLocFuncties(""), 1);
    mdi.com_digitaal->SetDigitaalSysteem(2);
    EXPECT_EQ(u_lok::CentraleDiensten().GetMaxLocFuncties(""), 4);
    // A closed port: the model's points hold no occupation on its account.
    EXPECT_FALSE(mdi.Model().IsVerbonden());
  }
  // Gone with the window: the defaults again.
  EXPECT_EQ(u_lok::CentraleDiensten().GetStapAant(""), 14);
  EXPECT_EQ(u_lok::CentraleDiensten().GetMaxLocFuncties(""), 28);
}

TEST(CentraleKoppeling, ADecoderWaitingForItsOm32CommandLeavesTheListWhenItEnded) {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestMdi mdi;
  u_varfil::TFileBztm som;
  som.Soort = "SOM";
  som.Nummer = 1;
  auto* module = new u_varrdn::TWisselDec;
  module->InitData(som, mdi.Centralelink().Koppeling(TPoort::Som));
  u_varfil::TFileBztm kaart;
  kaart.Soort = "WP";
  kaart.Nummer = 1;
  kaart.par63via = "O";
  auto* d63 = new u_varrdn::TWisselDec;
  d63->InitData(kaart, mdi.Centralelink().Koppeling(TPoort::Digitaal));
  d63->OM32Decoder = module;
  mdi.WisselDecoders = {module, d63};

  // The card's command goes out through the OM32 module and it waits.
  d63->SchrijfParallel63(0x45, 100, false);
  ASSERT_EQ(mdi.WachtendeDecoders, std::vector<u_varrdn::TWisselDec*>{d63});
  mdi.CommGereed = true;
  mdi.Besturingsloop().BVerwerkRun();
  EXPECT_EQ(mdi.WachtendeDecoders.size(), 1u);   // not yet ended
  LopendeKlok::Verder(3000);
  mdi.Besturingsloop().BVerwerkRun();
  EXPECT_TRUE(mdi.WachtendeDecoders.empty());
}
