// The main window's own hooks in the program: each answers from the part that
// owns its state, through the real parts: the log window's hand-controller
// panel read by a hand controller.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <string>

#include "berichten.h"
#include "mdihulp.h"
#include "u_f_log.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_varfil_overig.h"
#include "u_handregelaars.h"

namespace {

class HaakCentrale : public u_lok::TCentraleDiensten {
 public:
  int GetStapAant(const std::string&) const override { return 28; }
};

class HaakMdi : public TestMdi {
 public:
  using Tf_mdi::MaakWindowOpNaam;
};


class MdiHaken : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  HaakCentrale centrale;

  void SetUp() override { u_lok::ZetCentraleDiensten(&centrale); }
  void TearDown() override { u_lok::ZetCentraleDiensten(nullptr); }

  // A throttle of the station (kind 0) on a loco, read in test mode without
  // a port: what it took from the panel, as "step light F1 forward".
  static std::string LeesRegelaar(HaakMdi& Mdi) {
    Lokken lokken{"Br 218"};
    u_lok::TLokRij* lok = lokken[0];
    lok->DecoderAdres = 3;
    lok->MaxStap = 28;
    lok->MaxStapAc = 28;
    Mdi.LokRijen.push_back(lok);
    u_varfil::TFileHand hand;
    hand.adres = 3;
    hand.stapid = "DCC28";
    hand.begrensmaxsnel = false;
    u_varia::DigitaalSysteem = 4;
    u_varia::TickNu = 50000;
    std::string uit = "niet gekoppeld";
    if (Mdi.Handregelaars().KoppelHandregelaar(&hand, lok, true)) {
      lok->Handregelaar = &hand;
      Mdi.Handregelaars().LeesHandregelaar(&hand, false);
      uit = std::to_string(hand.Stap) + (hand.Licht ? " licht" : " donker") + (hand.Knop ? " F1" : " -") +
            (hand.Vooruit ? " vooruit" : " achteruit");
      lok->Handregelaar = nullptr;
    }
    Mdi.LokRijen.clear();
    u_varia::DigitaalSysteem = 0;
    return uit;
  }
};

TEST_F(MdiHaken, EachHookAnswersFromThePartThatOwnsItsState) {
  struct Rij {
    const char* haak;
    std::function<std::string()> doe;
    std::string verwacht;
  };
  const Rij rijen[] = {
      {"GeefTestHandregelaar: the open log window's panel drives the throttle",
       [this] {
         HaakMdi mdi;
         auto* log = dynamic_cast<u_f_log::Tf_log*>(mdi.MaakWindowOpNaam("log"));
         if (!log) return std::string("geen logvenster");
         log->spn_hrsnel->setValue(12);
         log->chk_hrlicht->setChecked(true);
         log->chk_hrf1->setChecked(true);
         log->rbt_hrachteruit->setChecked(true);
         return LeesRegelaar(mdi);
       },
       "12 licht F1 achteruit"},
      {"GeefTestHandregelaar: without the log window the throttle stands, forward",
       [this] {
         HaakMdi mdi;
         return LeesRegelaar(mdi);
       },
       "0 donker - vooruit"},
  };
  for (const Rij& r : rijen) {
    SCOPED_TRACE(r.haak);
    EXPECT_EQ(r.doe(), r.verwacht);
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace

namespace {

// The model the engine and the windows reach (u_varrdn::f_mdi) is the main
// window's model host: its questions come to the window (or to a test's
// window in its place), and the layout view finds the window back from it.
class NoodstopMdi : public TestMdi {
 public:
  bool noodstop = false;
  bool IsNoodstop() override { return noodstop; }
};

TEST(MdiModelHouder, TheWindowsModelLeadsBackToTheWindow) {
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  {
    NoodstopMdi mdi;
    ASSERT_EQ(u_varrdn::f_mdi, &mdi.Model());
    EXPECT_EQ(u_f_mdi::VensterVanModel(u_varrdn::f_mdi), &mdi);
    for (bool aan : {true, false}) {
      mdi.noodstop = aan;
      EXPECT_EQ(u_varrdn::f_mdi->IsNoodstop(), aan);
    }
    u_varrdn::TMdiModel eigen;
    EXPECT_EQ(u_f_mdi::VensterVanModel(&eigen), nullptr);
    EXPECT_EQ(u_f_mdi::VensterVanModel(nullptr), nullptr);
  }
  EXPECT_EQ(u_varrdn::f_mdi, nullptr);
}

}  // namespace
