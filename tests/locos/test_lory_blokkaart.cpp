// The DINAMO block-card texts of the driving window: Ctrl and a double click
// on the status bar show the chain of cards that drives the loco (left
// button) or the cards that hold it (right button).
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lory_blokkaart.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace {

using u_lok::TLokRij;

// The loco records outlive the main window here: the window gets the block, the modules and the
// driving windows, while both records are freed by hand. `ander` never enters the window's loco
// list, since it only has to hold a card that is not the loco's own.
class LoryBlokkaart : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<TestMdi> mdi = std::make_unique<TestMdi>();
  TLokRij* lok = nullptr;
  TLokRij* ander = nullptr;
  u_varrdn::TBlok* blok = nullptr;

  void SetUp() override {
    lok = u_lok::MaakLokRij();
    lok->Naam = "Arend";
    ander = u_lok::MaakLokRij();
    blok = new u_varrdn::TBlok;
    blok->Id = 101;
    blok->Nummer = 1;
    mdi->Blokken.push_back(blok);
    mdi->LokRijen.push_back(lok);
  }
  void TearDown() override {
    // The loco points into the block and the modules, so these references go before the window
    // does. The records follow last, because until then the window still lists `lok`.
    lok->HuidigBlok = nullptr;
    lok->DinamoModules.clear();
    mdi.reset();
    u_lok::VernietigLokRij(lok);
    u_lok::VernietigLokRij(ander);
  }
  // A feedback module owned by the main window.
  u_varrdn::TBezetmelder* Module(int16_t nummer, const char* soort, TLokRij* houder, bool bezet = false,
                                 bool omgekeerd = false) {
    auto* m = new u_varrdn::TBezetmelder;
    m->Nummer = nummer;
    m->Soort = soort;
    m->Lok = houder;
    m->KaartBezet = bezet;
    m->RichtingOmgekeerd = omgekeerd;
    mdi->Bezetmelders.push_back(m);
    return m;
  }
};

TEST_F(LoryBlokkaart, TheChainOfCardsAndTheBlocksOwnCard) {
  struct Geval {
    const char* naam;
    std::vector<std::pair<bool, bool>> keten;  // per card: occupied, reversed
    // Values 1 and 2 both hang card 40 on the block; only 2 marks it as reversed.
    int eigen;                                 // the current block's card: 0 none, 1 equal, 2 reversed
    std::string verwacht;
  };
  // In the expected text j or n tells whether the card is occupied, and = or A whether it runs
  // equal or reversed. Cards are numbered from 20, so {true, false}, {false, true} reads "20j(=)
  // -> 21n(A)".
  const Geval gevallen[] = {
      {"nothing driven", {}, 0, "Er wordt niets aangestuurd!"},
      {"two cards", {{true, false}, {false, true}}, 0, "20j(=) -> 21n(A)"},
      {"own card reversed",
       {{false, true}},
       2,
       "20n(A)\n\nExtra informatie:\n- Blokkaart wordt andersom aangestuurd."},
      {"own card only, equal",
       {},
       1,
       "Er wordt niets aangestuurd!\n\nExtra informatie:\n- Blokkaart wordt gelijk gepoold aangestuurd."},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Modules of earlier cases stay in the main window's list, but the text is built from the loco
    // alone, so emptying its chain is enough for a fresh start.
    lok->DinamoModules.clear();
    int16_t nummer = 20;
    for (auto [bezet, omgekeerd] : g.keten) lok->DinamoModules.push_back(Module(nummer++, "DBA", lok, bezet, omgekeerd));
    // The own card stays outside the chain: its number 40 appears in no expected text, and only
    // its direction adds the extra line.
    blok->BlokModule = g.eigen ? Module(40, "DBA", lok, false, g.eigen == 2) : nullptr;
    lok->HuidigBlok = blok;
    EXPECT_EQ(u_f_lory::BlokkaartKeten(*lok), g.verwacht);
  }
  blok->BlokModule = nullptr;
}

TEST_F(LoryBlokkaart, TheCardsThatHoldTheLoco) {
  // Asked before any module exists, so an empty list must give the message too.
  EXPECT_EQ(u_f_lory::BlokkaartenVanLok(mdi->Bezetmelders, *lok), "Loc komt nergens voor!");
  Module(12, "DBA", lok);
  Module(13, "DBA", ander);
  Module(14, "B", lok);  // a plain feedback module is no block card
  Module(15, "2BK", lok);
  // Of the five cards 12 and 15 remain: 13 is held by the other loco, 14 is of another kind and 16
  // has no holder.
  Module(16, "DBA", nullptr);
  EXPECT_EQ(u_f_lory::BlokkaartenVanLok(mdi->Bezetmelders, *lok), "Loc komt voor bij blokkaart(en):\n\n12 15");
}

// The status bar answers only on DINAMO, only to Ctrl without Shift or Alt.
TEST_F(LoryBlokkaart, CtrlDoubleClickOnTheStatusBar) {
  // The one card is both in the chain and held by the loco, so each button has something to show
  // and the texts differ: "12j(=)" against "12".
  lok->DinamoModules.push_back(Module(12, "DBA", lok, true, false));
  auto* w = new u_f_lory::Tf_lory(mdi.get());
  mdi->Rijwindows.push_back(w);
  w->ZetLok(lok);
  struct Geval {
    const char* naam;
    uint8_t systeem;
    Qt::MouseButton knop;
    Qt::KeyboardModifiers toetsen;
    std::string verwacht;
  };
  const Geval gevallen[] = {
      {"left: the chain", 7, Qt::LeftButton, Qt::ControlModifier,
       "Welke keten blokkaarten worden aangestuurd?\n\n12j(=)"},
      {"right: the holding cards", 7, Qt::RightButton, Qt::ControlModifier, "Loc komt voor bij blokkaart(en):\n\n12"},
      {"without Ctrl", 7, Qt::LeftButton, Qt::NoModifier, ""},
      {"Ctrl and Shift", 7, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, ""},
      {"another system", 3, Qt::LeftButton, Qt::ControlModifier, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Messages pile up in the catcher; without this a case that expects silence would still see
    // the text of the case before it.
    vanger.berichten.clear();
    // The system is a global setting, so each case sets it before its click.
    u_varia::DigitaalSysteem = g.systeem;
    QTest::mouseDClick(w->StatusBar1, g.knop, g.toetsen, QPoint(5, 5));
    EXPECT_EQ(vanger.Teksten(), g.verwacht);
  }
}

}  // namespace
