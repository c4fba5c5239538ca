// A whole run of the main window against a Selectrix central unit played on
// a pseudo-terminal: start, feedback reading, a turnout command, stop, and
// the device vanishing mid-run. The model is made by hand: one feedback
// module with its eight points, a block on the first point and one turnout
// decoder. Every wait is bounded.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>
#include <memory>
#include <string>

#include "u_besturingsloop.h"
#include "u_centralelink.h"
#include "mdihulp.h"
#include "nepcentrale.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

using stationtest::Frame;
using stationtest::Plek;
using stationtest::TNepCentrale;
using u_f_mdi::TPoort;

namespace {


struct CentraleRun : ::testing::Test {
  StandaardInstellingen standaard;
  // A point stays occupied this long after its detector let go.
  SelectrixInstellingen selectrix{60000};
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TNepCentrale centrale;
  // The type of block 1: a start refuses a block without one.
  u_varfil::TFileBtyp bloktype;
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;
  std::vector<u_varrdn::TBezet*> punten;
  u_varrdn::TBlok* blok = nullptr;
  u_varrdn::TWisselDec* decoder = nullptr;

  void SetUp() override {
    ASSERT_TRUE(centrale.Gereed());
    setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
    BouwModel();
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) Stop();
    mdi.reset();
    unsetenv("ZORV_COM7");
  }

  // Selectrix module 12 (user numbers 121..128, internal 97..104), block 1
  // on point 121, and a turnout decoder on address 5.
  void BouwModel() {
    u_varfil::TFileBztm melder;
    melder.Soort = "B";
    melder.Nummer = 12;
    melder.KanAllesBezet = false;
    auto* module = new u_varrdn::TBezetmelder;
    module->InitData(melder, 0);
    mdi->Bezetmelders.push_back(module);
    mdi->HeeftBezetmelders = true;
    mdi->EersteBezetNr = 97;
    for (int n = 97; n <= 104; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      p->ZetGeenSpookControle();
      mdi->Bezetmeldpunten.push_back(p);
      punten.push_back(p);
    }
    blok = new u_varrdn::TBlok;
    blok->Id = 1;
    blok->Nummer = 1;
    blok->BlokType = &bloktype;
    mdi->Blokken.push_back(blok);
    punten[0]->VoegItemToe(blok, false);

    u_varfil::TFileBztm wissels;
    wissels.Soort = "W";
    wissels.Nummer = 5;
    wissels.EersteNr = 1;
    decoder = new u_varrdn::TWisselDec;
    decoder->InitData(wissels, mdi->Centralelink().Koppeling(TPoort::Digitaal));
    mdi->WisselDecoders.push_back(decoder);
  }

  // Starts the run and waits until the cycles read the feedback.
  void Start() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
    ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(12, 0x20)) >= 0; }));
  }
  void Stop() {
    mdi->ma_centraleClick(mdi->ma_centrale);
    PompTot([&] { return !mdi->BesturingBezig(); });
  }
};

}  // namespace

TEST_F(CentraleRun, StartReadSwitchAndStop) {
  Start();
  // Power on: the central unit's address 127 was written with 0xFF.
  EXPECT_EQ(centrale.Waarde(127), 0xFF);
  EXPECT_GE(Plek(centrale, Frame(0xFF, 0xFF)), 0);
  EXPECT_TRUE(mdi->com_digitaal->IsVerbonden());
  EXPECT_TRUE(mdi->CommGereed);

  // A train enters: inputs 1 and 3 of module 12 report.
  centrale.ZetWaarde(12, 0x05);
  ASSERT_TRUE(PompTot([&] { return punten[0]->Bezet && punten[2]->Bezet; }));
  EXPECT_FALSE(punten[1]->Bezet);
  EXPECT_EQ(blok->BezetMelders, ">97*");
  EXPECT_FALSE(blok->IsVrij());

  // It leaves: the point holds the block until the hold time has passed.
  centrale.ZetWaarde(12, 0x00);
  ASSERT_TRUE(PompTot([&] { return !punten[0]->Bezet; }));
  EXPECT_TRUE(punten[0]->IsBezet());
  EXPECT_EQ(blok->BezetMelders, ">97*");
  LopendeKlok::Verder(u_varia::VertraagBzt + 1);
  ASSERT_TRUE(PompTot([&] { return blok->BezetMelders.empty(); }));
  EXPECT_TRUE(blok->IsVrij());

  // A turnout command from the queue: output 3 of decoder 5 diverging,
  // then the output goes off again after the pulse.
  auto opdracht = std::make_unique<TWisselOpdracht>();
  opdracht->Decoder = decoder;
  opdracht->Nummer = 3;
  opdracht->Stand = 1;
  mdi->WisselOpdrachten.Voeg(std::move(opdracht));
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x85, 0x83)) >= 0; }));
  const int aan = Plek(centrale, Frame(0x85, 0x83));
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x85, 0x00), aan) > aan; }));
  EXPECT_EQ(centrale.Waarde(5), 0x00);
  EXPECT_TRUE(PompTot([&] { return mdi->WisselOpdrachten.Leeg() && !mdi->ActieveDecoder; }));

  // Stop: power off, the port closes, the thread has ended.
  const int voorStop = static_cast<int>(centrale.Frames().size());
  Stop();
  EXPECT_FALSE(mdi->BesturingBezig());
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  // The fake reads on its own thread: the power-off frame may arrive a moment
  // after the stop has returned.
  EXPECT_TRUE(PompTot([&] { return Plek(centrale, Frame(0xFF, 0x00), voorStop) >= voorStop; }));
  EXPECT_EQ(centrale.Waarde(127), 0x00);
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
  EXPECT_FALSE(vanger.Bevat("verbroken"));
}

TEST_F(CentraleRun, AModuleNumberBeyondOneByteIsNotReadAsAnother) {
  Start();
  centrale.ZetWaarde(20, 0x81);
  std::string antwoord = "x";
  mdi->Model().VraagBezetmelder(256 + 20, 0, antwoord, 1, 1);
  EXPECT_EQ(antwoord, "");
  EXPECT_LT(Plek(centrale, Frame(20, 0x20)), 0);
  mdi->Model().VraagBezetmelder(20, 0, antwoord, 1, 1);
  EXPECT_EQ(antwoord, "\x81");
}

TEST_F(CentraleRun, TheDeviceVanishingMidRunStopsTheRunWithAMessage) {
  Start();
  centrale.Verdwijn();
  ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 5000));
  EXPECT_TRUE(vanger.Bevat("De communicatie met de digitale centrale is verbroken!")) << vanger.Teksten();
  EXPECT_FALSE(mdi->ma_centrale->isChecked());
  EXPECT_TRUE(mdi->tbb_centraleUit->isChecked());
  EXPECT_EQ(mdi->Besturingsloop().Besturing, nullptr);
  // The broken port is closed, so that a new start opens it afresh.
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
  // Not the general message of an error in a cycle.
  EXPECT_FALSE(vanger.Bevat("onbekende fout"));
}

TEST_F(CentraleRun, AnHsi88PortThatFailsStopsTheStartWithItsText) {
  TNepCentrale hsi;  // a second device; it never registers
  ASSERT_TRUE(hsi.Gereed());
  struct Geval {
    const char* naam;
    std::string poort;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"the port does not open", "/nonexistent/zorvalen-hsi", "HSI-88: "},
      {"the interface does not answer", hsi.Pad(), "HSI-88: Geen communicatie met HSI-88 module mogelijk!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vanger.berichten.clear();
    mdi->Hsi88Actief = 1;
    mdi->com_hsi88->SetDigitaalSysteem(9);
    mdi->com_hsi88->Poort().Instellingen.Poort = g.poort;
    // The command station's port is open already: the start opens the
    // side port itself.
    mdi->com_digitaal->SetDigitaalSysteem(1);
    mdi->com_digitaal->Poort().Instellingen.Poort = "com7";
    mdi->com_digitaal->OpenVerbinding();
    mdi->ma_centraleClick(mdi->ma_centrale);
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }));
    EXPECT_FALSE(u_varia::BesturingLoopt);
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    EXPECT_EQ(vanger.berichten[0].tekst.rfind(g.melding, 0), 0u) << vanger.berichten[0].tekst;
    // The command station was reached before the side port failed.
    EXPECT_GE(Plek(centrale, Frame(0x7F, 0x20)), 0);
  }
}
