// Whole runs of the main window on a small Selectrix layout database
// (tests/app/data/eindtoeind): the model is built from the files as the
// program does, with the real track diagram, and a run is started and
// stopped from the menu. Once without a port (demo mode), once against a
// Selectrix central unit played on a pseudo-terminal. Every wait is bounded.
//
// The database: Selectrix feedback modules 12 and 13 (points 121..128 and
// 131..138), block 1 (id 101) occupied by points 121 and 122 with 128 as its
// own detector (for a panel), block 2 (id 102) occupied by point 131 with its
// own detector 138, a Selectrix turnout decoder on
// address 5 driving turnout 3 of the diagram, and the active locomotives
// "Arend" (address 20) and "Bever" (address 21).
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "u_besturingsloop.h"
#include "Wissels.h"
#include "berichten.h"
#include "databasehulp.h"
#include "inifile.h"
#include "mdihulp.h"
#include "nepcentrale.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "veilig.h"

using stationtest::Frame;
using stationtest::Plek;
using stationtest::TNepCentrale;

namespace {

// Whether the fake has read (manual mode: address and a filler byte) Adres.
bool Gelezen(TNepCentrale& c, int adres) {
  for (const std::string& f : c.Frames())
    if (f.size() == 2 && static_cast<uint8_t>(f[0]) == adres) return true;
  return false;
}

class EindTotEind : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"eindtoeind"};
  std::unique_ptr<u_f_mdi::Tf_mdi> mdi;

  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) KlikCentrale();
    if (mdi) PompTot([&] { return !mdi->BesturingBezig(); });
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  // Opens the database as the program does: the tables are read, the main
  // window is made with the real diagram and builds the model and the run
  // records.
  void OpenDatabase() {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
  }

  // The model holds what the database describes, and the build said nothing.
  void ControleerModel() {
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    ASSERT_EQ(mdi->Blokken.size(), 2u);
    ASSERT_TRUE(Blok(1) && Blok(2));
    ASSERT_EQ(mdi->Bezetmelders.size(), 2u);
    EXPECT_EQ(mdi->Bezetmeldpunten.size(), 16u);
    for (int punt : {121, 122, 128, 131, 138}) EXPECT_NE(mdi->GeefBezet(punt), nullptr) << punt;
    EXPECT_EQ(mdi->GeefBezet(128)->Blok, Blok(1));
    EXPECT_EQ(mdi->GeefBezet(138)->Blok, Blok(2));
    ASSERT_EQ(mdi->WisselDecoders.size(), 1u);
    ASSERT_NE(mdi->Baanoverzicht, nullptr);
    ASSERT_NE(Wissel(), nullptr);
    EXPECT_EQ(Wissel()->GeefDecoder(1), mdi->WisselDecoders[0]);
    // The diagram's elements send through the main window's switching queue.
    EXPECT_TRUE(Wissel()->IsRunTime());
    ASSERT_EQ(mdi->LokRijen.size(), 2u);
    ASSERT_NE(Lok(20), nullptr);
    ASSERT_NE(Lok(21), nullptr);
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  Wissels::TWissel* Wissel() { return mdi->Model().ZoekWissel(3); }
  u_lok::TLokRij* Lok(uint16_t adres) {
    for (u_lok::TLokRij* rij : mdi->LokRijen)
      if (rij->DecoderAdres == adres) return rij;
    return nullptr;
  }

  void KlikCentrale() { mdi->ma_centraleClick(mdi->ma_centrale); }
  void Start() {
    KlikCentrale();
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
  }
  void Stop() {
    KlikCentrale();
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }));
    EXPECT_FALSE(u_varia::BesturingLoopt);
    EXPECT_FALSE(mdi->ma_centrale->isChecked());
    EXPECT_TRUE(mdi->tbb_centraleUit->isChecked());
  }
  // The window closes as the operator closes it; the model goes with it.
  void Sluit() {
    EXPECT_TRUE(mdi->close());
    EXPECT_TRUE(mdi->ModelVrijgegeven());
    EXPECT_TRUE(mdi->Blokken.empty());
    EXPECT_TRUE(mdi->LokRijen.empty());
    mdi.reset();
  }
  int Telling(const std::string& deel) const {
    int n = 0;
    for (const auto& r : vanger.logregels) n += r.find(deel) != std::string::npos;
    return n;
  }
};

const char kDemo[] =
    "helpid=96285Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!";

// No message box but the demo notice, which the message timer shows (text
// after its help prefix) at most once.
bool AlleenDemoMelding(const platform::BerichtVanger& v) {
  const std::string demo = std::string(kDemo).substr(12);
  return v.berichten.size() <= 1 && std::all_of(v.berichten.begin(), v.berichten.end(),
                                                [&](const auto& b) { return b.tekst == demo; });
}

TEST_F(EindTotEind, WithoutAPortTheRunCyclesInDemoModeStopsAndTheWindowCloses) {
  OpenDatabase();
  ControleerModel();

  Start();
  EXPECT_EQ(Telling(kDemo), 1);
  EXPECT_TRUE(mdi->CommGereed);
  const int64_t begin = mdi->Besturingsloop().CyclusNummer;
  ASSERT_TRUE(PompTot([&] { return mdi->Besturingsloop().CyclusNummer >= begin + 20; })) << vanger.Teksten();
  // Nothing was opened.
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());

  Stop();
  const int64_t cycli = mdi->Besturingsloop().CyclusNummer;
  PompTot([] { return false; }, 50);
  EXPECT_EQ(mdi->Besturingsloop().CyclusNummer, cycli);
  EXPECT_EQ(Telling(kDemo), 1);
  // Neither the start nor the stop put a message box up; the queued demo
  // notice is the message timer's, shown at most once.
  EXPECT_TRUE(AlleenDemoMelding(vanger)) << vanger.Teksten();

  Sluit();
  EXPECT_TRUE(AlleenDemoMelding(vanger)) << vanger.Teksten();
}


class EindTotEindSelectrix : public EindTotEind {
 protected:
  SelectrixInstellingen selectrix{0};
  TNepCentrale centrale;

  void SetUp() override {
    EindTotEind::SetUp();
    ASSERT_TRUE(centrale.Gereed());
    setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  }
  void TearDown() override {
    EindTotEind::TearDown();
    unsetenv("ZORV_COM7");
  }
};

TEST_F(EindTotEindSelectrix, ARunPowersOnReadsTheModulesDrivesALocoAndATurnoutAndPowersOff) {
  OpenDatabase();
  ControleerModel();
  // The turnout decoder is driven through the command station's component.
  EXPECT_NE(mdi->WisselDecoders[0]->Communicatie, nullptr);

  Start();
  EXPECT_TRUE(mdi->com_digitaal->IsVerbonden());
  EXPECT_TRUE(mdi->CommGereed);
  EXPECT_EQ(Telling("demo mode"), 0);
  // Track power on: the central unit's address 127 was written with 0xFF.
  EXPECT_GE(Plek(centrale, Frame(0xFF, 0xFF)), 0);
  EXPECT_EQ(centrale.Waarde(127), 0xFF);
  // Both feedback modules are read.
  ASSERT_TRUE(PompTot([&] { return Gelezen(centrale, 12) && Gelezen(centrale, 13); }));

  // A train stands in block 1 (inputs 1 and 2 of module 12) and another in
  // block 2 (input 1 of module 13).
  centrale.ZetWaarde(12, 0x03);
  centrale.ZetWaarde(13, 0x01);
  ASSERT_TRUE(PompTot([&] { return mdi->GeefBezet(121)->Bezet && mdi->GeefBezet(131)->Bezet; }));
  EXPECT_TRUE(mdi->GeefBezet(122)->Bezet);
  EXPECT_FALSE(mdi->GeefBezet(123)->Bezet);
  EXPECT_FALSE(mdi->GeefBezet(132)->Bezet);
  ASSERT_TRUE(PompTot([&] { return !Blok(1)->IsVrij() && !Blok(2)->IsVrij(); }));
  // The trains leave: the points and blocks are free again.
  centrale.ZetWaarde(12, 0x00);
  centrale.ZetWaarde(13, 0x00);
  ASSERT_TRUE(PompTot([&] { return Blok(1)->IsVrij() && Blok(2)->IsVrij(); })) << Blok(1)->BezetMelders;
  EXPECT_FALSE(mdi->GeefBezet(121)->Bezet);

  // A speed for locomotive "Arend" through the component, in the run
  // record's own decoder format and address: Selectrix address 20 gets
  // speed 10, forwards, light on (10 + 64).
  u_lok::TLokRij* arend = Lok(20);
  mdi->com_digitaal->Locomotief(arend->Protocol, arend->DecoderAdres, 10, true, true, "", "", arend->Antwoord);
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x80 + 20, 0x4A)) >= 0; }));
  EXPECT_EQ(centrale.Waarde(20), 0x4A);
  // Backwards, stopped, light off.
  mdi->com_digitaal->Locomotief(arend->Protocol, arend->DecoderAdres, 0, false, false, "", "", arend->Antwoord);
  ASSERT_TRUE(PompTot([&] { return centrale.Waarde(20) == 0x20; }));
  EXPECT_EQ(centrale.Waarde(21), 0x00);

  // Turnout 3 of the diagram is thrown: its command goes through the
  // switching queue to the decoder the diagram linked it to, output 3 of
  // decoder 5 diverging, then off again after the pulse.
  const int voorWissel = static_cast<int>(centrale.Frames().size());
  Wissel()->ZetStand(1);
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x85, 0x83), voorWissel) >= 0; })) << vanger.Teksten();
  const int aan = Plek(centrale, Frame(0x85, 0x83), voorWissel);
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x85, 0x00), aan) > aan; }));
  EXPECT_TRUE(PompTot([&] { return mdi->WisselOpdrachten.Leeg() && !mdi->ActieveDecoder; }));
  EXPECT_EQ(Wissel()->GeefStand(), 1);

  // Stop: track power off, the port closes.
  const int voorStop = static_cast<int>(centrale.Frames().size());
  Stop();
  // The fake reads in its own thread: the frame was written before the
  // port closed, but may not have been read yet.
  EXPECT_TRUE(PompTot([&] { return Plek(centrale, Frame(0xFF, 0x00), voorStop) >= voorStop; }));
  EXPECT_EQ(centrale.Waarde(127), 0x00);
  EXPECT_FALSE(mdi->com_digitaal->IsVerbonden());
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

  Sluit();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace
