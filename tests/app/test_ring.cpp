// The four-block ring (tests/app/data/ring): a small Selectrix layout database
// whose model is built as the program builds it, with the real track diagram,
// so that one locomotive can be driven round and round.
//
//   block  id   occupied by              route to the next block
//   1      101  121, 122 (module 12)     1 -> 2: track-line set 12
//   2      102  125, 126 (module 12)     2 -> 3: turnout 1 diverging, turnout 2 straight
//   3      103  131, 132 (module 13)     3 -> 4: track-line set 34
//   4      104  135, 136 (module 13)     4 -> 1: turnout 1 straight, turnout 2 diverging;
//                                               released by a rule on point 121 ("ALTIJD|121")
//
// Every block is entered only from the block before it and has one exit, to
// the next, with one route. Blocks are 150 cm long, of block type 1, with the
// way in over both of the block's points. Turnouts 1 and 2 are driven by the
// Selectrix turnout decoder on address 5 (a command writes 0x40 + number for
// straight, 0x80 + number for diverging). Train type 1 "Reizigers" (80/50/20
// km/h). The one active locomotive "Arend": Selectrix address 20, train type 1,
// a 60 cm train, its km/h table 4 km/h per step (step 31: 124 km/h), at most
// 100 km/h.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Wissels.h"
#include "berichten.h"
#include "mdihulp.h"
#include "nepcentrale.h"
#include "tijdelijkemap.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "veilig.h"

using stationtest::TNepCentrale;

namespace {

// The detector points of each block, and the Selectrix module and the bits of
// its byte that report them.
struct RingBlok {
  int nummer;
  std::vector<int> punten;
  uint8_t module;
  uint8_t bits;
};
const RingBlok kRing[] = {
    {1, {121, 122}, 12, 0x03},
    {2, {125, 126}, 12, 0x30},
    {3, {131, 132}, 13, 0x03},
    {4, {135, 136}, 13, 0x30},
};

// The main window with its port set-up in reach: the program sets up the
// command-station component when the window is shown, before a database is
// opened, so the run records are built knowing the system's speed steps.
class RingMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::InitCommPoorten;
};

class Ring : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  std::unique_ptr<RingMdi> mdi;
  std::string basisDir = u_varia::BasisDir, databaseNaam = u_varia::DatabaseNaam;

  void SetUp() override {
    u_varia::BasisDir = map.Pad() + "databases";
    u_varia::DatabaseNaam = "ring";
    u_varia::IniFile.reset();
    u_varia::Uitgebreid = false;
    u_varia::BlokSysteem = false;
    u_varia::AdresControle = false;
    u_varia::AdresUniek = false;
    u_varia::Dec63Stop = 0;
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) KlikCentrale();
    if (mdi) PompTot([&] { return !mdi->BesturingBezig(); });
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varfil::SluitAlleFiles();
    u_varia::BasisDir = basisDir;
    u_varia::DatabaseNaam = databaseNaam;
  }

  // Copies the database to the temporary folder and opens it as the program
  // does: the tables are read, the main window is made with the real diagram
  // and builds the model and the run records.
  void OpenDatabase() {
    const std::string doel = u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(doel)));
    for (const char* naam : {"zord.dba", "Blok.dba", "Baan.dba"}) {
      auto inhoud = platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/ring/" + naam);
      ASSERT_TRUE(inhoud) << naam;
      ASSERT_TRUE(platform::SchrijfBestandVeilig(doel + naam, *inhoud));
    }
    u_varfil::LeesAlleFiles();
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<RingMdi>();
    ASSERT_TRUE(mdi->InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
  }

  // Block 1..4 of the ring.
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  static int Volgend(int nummer) { return nummer % 4 + 1; }
  static int Vorig(int nummer) { return (nummer + 2) % 4 + 1; }
  // The one exit of block Nummer, to the next block; nil when the model is not the ring.
  u_varrdn::TBlokUitgang* Uitgang(int nummer) {
    u_varrdn::TBlok* b = Blok(nummer);
    if (!b || b->Herkomsten.size() != 1 || b->Herkomsten[0]->Uitgangen.size() != 1) return nullptr;
    return b->Herkomsten[0]->Uitgangen[0].get();
  }
  // The one route of that exit.
  u_varrdn::TWisselStraat* Route(int nummer) {
    u_varrdn::TBlokUitgang* u = Uitgang(nummer);
    return u && u->Wisselstraten.size() == 1 ? u->Wisselstraten[0].get() : nullptr;
  }
  Wissels::TWissel* Wissel(int nummer) { return mdi->ZoekWissel(nummer); }
  // The run record of "Arend".
  u_lok::TLokRij* Arend() {
    for (u_lok::TLokRij* rij : mdi->LokRijen)
      if (rij->Naam == "Arend") return rij;
    return nullptr;
  }

  void KlikCentrale() { mdi->ma_centraleClick(mdi->ma_centrale); }
};

// What one element of a route must be: a turnout in a position, or a track-line set.
struct RouteItem {
  int wissel;  // 0: a track-line set
  int lijn;
  uint8_t stand;
};
struct RouteGeval {
  int van;
  std::vector<RouteItem> items;
  std::string vrijgave;
  bool altijd;
};

TEST_F(Ring, TheBuiltModelIsTheRing) {
  OpenDatabase();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  ASSERT_EQ(mdi->Blokken.size(), 4u);

  // Each block is entered from the block before it only and leaves to the next only.
  for (const RingBlok& r : kRing) {
    SCOPED_TRACE(r.nummer);
    u_varrdn::TBlok* b = Blok(r.nummer);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Nummer, r.nummer);
    ASSERT_EQ(b->Herkomsten.size(), 1u);
    EXPECT_EQ(b->Herkomsten[0]->Van, Blok(Vorig(r.nummer)));
    EXPECT_TRUE(b->HeeftBinnenkomst(100 + Vorig(r.nummer)));
    ASSERT_NE(Uitgang(r.nummer), nullptr);
    EXPECT_EQ(Uitgang(r.nummer)->Blok, b);
    EXPECT_EQ(Uitgang(r.nummer)->Naar, Blok(Volgend(r.nummer)));
    EXPECT_EQ(Uitgang(r.nummer)->Gekozen, 0);
    // Room for the train, and the type the admission looks at.
    EXPECT_EQ(b->Lengte, 150);
    ASSERT_NE(b->BlokType, nullptr);
    EXPECT_EQ(b->BlokType->id, 1);
    EXPECT_TRUE(b->IsVrij());
  }

  const std::vector<RouteGeval> routes = {
      {1, {{0, 12, 0}}, "", false},
      {2, {{1, 0, 1}, {2, 0, 0}}, "", false},
      {3, {{0, 34, 0}}, "", false},
      {4, {{1, 0, 0}, {2, 0, 1}}, "121", true},
  };
  for (const RouteGeval& g : routes) {
    SCOPED_TRACE("route uit blok " + std::to_string(g.van));
    u_varrdn::TWisselStraat* s = Route(g.van);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Nummer, 1);
    EXPECT_EQ(s->VrijgaveTekst, g.vrijgave);
    EXPECT_EQ(s->Altijd, g.altijd);
    EXPECT_EQ(s->Snelheid, 0);
    ASSERT_EQ(s->Items.size(), g.items.size());
    for (size_t i = 0; i < g.items.size(); ++i) {
      const RouteItem& verwacht = g.items[i];
      const u_varrdn::TWisselStraatItem& item = *s->Items[i];
      if (verwacht.wissel) {
        ASSERT_NE(Wissel(verwacht.wissel), nullptr);
        EXPECT_EQ(item.Element, Wissel(verwacht.wissel)) << i;
        EXPECT_EQ(item.Lijn, nullptr) << i;
        EXPECT_EQ(item.Stand, verwacht.stand) << i;
      } else {
        ASSERT_NE(item.Lijn, nullptr) << i;
        EXPECT_EQ(item.Lijn->Nummer, verwacht.lijn) << i;
        EXPECT_EQ(item.Element, nullptr) << i;
      }
      EXPECT_EQ(item.Vrijgave, 0) << i;
    }
  }

  // Both turnouts are on the Selectrix turnout decoder and stand straight.
  ASSERT_EQ(mdi->WisselDecoders.size(), 1u);
  EXPECT_EQ(mdi->WisselDecoders[0]->Adres, 5);
  EXPECT_EQ(mdi->Wissels.size(), 2u);
  for (int w : {1, 2}) {
    SCOPED_TRACE(w);
    ASSERT_NE(Wissel(w), nullptr);
    EXPECT_EQ(Wissel(w)->GeefDecoder(1), mdi->WisselDecoders[0]);
    EXPECT_TRUE(Wissel(w)->IsRunTime());
    EXPECT_EQ(Wissel(w)->GeefStand(), Wissels::wsRechtdoor);
  }

  // Modules 12 and 13: the block's points report to that block alone, the
  // other inputs of the modules to nothing.
  ASSERT_EQ(mdi->Bezetmelders.size(), 2u);
  EXPECT_EQ(mdi->Bezetmeldpunten.size(), 16u);
  std::vector<int> gebruikt;
  for (const RingBlok& r : kRing)
    for (int p : r.punten) {
      SCOPED_TRACE(p);
      u_varrdn::TBezet* punt = mdi->GeefBezet(p);
      ASSERT_NE(punt, nullptr);
      ASSERT_NE(punt->Module, nullptr);
      EXPECT_EQ(punt->Module->Nummer, r.module);
      ASSERT_TRUE(punt->Items);
      ASSERT_EQ(punt->Items->size(), 1u);
      EXPECT_EQ(std::get<u_varrdn::TBlok*>(punt->Items->front()), Blok(r.nummer));
      gebruikt.push_back(p);
    }
  for (int module : {12, 13})
    for (int i = 1; i <= 8; ++i) {
      const int p = module * 10 + i;
      if (std::find(gebruikt.begin(), gebruikt.end(), p) != gebruikt.end()) continue;
      SCOPED_TRACE(p);
      ASSERT_NE(mdi->GeefBezet(p), nullptr);
      EXPECT_TRUE(!mdi->GeefBezet(p)->Items || mdi->GeefBezet(p)->Items->empty());
    }

  // The one run record: Arend on Selectrix address 20, off the layout, with
  // its km/h table and a train that fits every block.
  ASSERT_EQ(mdi->LokRijen.size(), 1u);
  u_lok::TLokRij* arend = Arend();
  ASSERT_NE(arend, nullptr);
  EXPECT_EQ(arend->DecoderAdres, 20);
  EXPECT_EQ(arend->TreintypeLok, 1);
  EXPECT_EQ(arend->TreinLengte, 60);
  EXPECT_LT(arend->TreinLengte, Blok(1)->Lengte);
  EXPECT_EQ(arend->SnelheidsModus, 1);
  EXPECT_EQ(arend->Snelheid[1], 4);
  EXPECT_EQ(arend->Snelheid[25], 100);
  EXPECT_EQ(arend->Snelheid[31], 124);
  EXPECT_EQ(arend->MaxStap, 25);
  EXPECT_EQ(arend->HuidigBlok, nullptr);
  EXPECT_EQ(arend->VolgendBlok, nullptr);
  EXPECT_FALSE(arend->Elektrisch);
}

// A run on the Selectrix central unit played on a pseudo-terminal.
class RingSelectrix : public Ring {
 protected:
  SelectrixInstellingen selectrix{0};
  TNepCentrale centrale;

  void SetUp() override {
    Ring::SetUp();
    ASSERT_TRUE(centrale.Gereed());
    setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  }
  void TearDown() override {
    Ring::TearDown();
    unsetenv("ZORV_COM7");
  }

  void Start() {
    KlikCentrale();
    ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
    ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
    ASSERT_TRUE(mdi->com_digitaal->IsVerbonden());
  }
  void Stop() {
    KlikCentrale();
    ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }));
  }
  // Occupied blocks as their numbers, in ring order.
  std::vector<int> BezetteBlokken() {
    std::vector<int> bezet;
    for (const RingBlok& r : kRing)
      if (!Blok(r.nummer)->IsVrij()) bezet.push_back(r.nummer);
    return bezet;
  }
};

// The module bytes a train in each block gives occupy that block alone; the
// drive round the ring sets these bytes as the locomotive moves.
TEST_F(RingSelectrix, EachBlockIsReportedByItsOwnModuleBits) {
  OpenDatabase();
  Start();
  for (const RingBlok& r : kRing) {
    SCOPED_TRACE(r.nummer);
    centrale.ZetWaarde(r.module, r.bits);
    ASSERT_TRUE(PompTot([&] { return !Blok(r.nummer)->IsVrij(); })) << vanger.Teksten();
    for (int p : r.punten) EXPECT_TRUE(mdi->GeefBezet(p)->Bezet) << p;
    EXPECT_EQ(BezetteBlokken(), std::vector<int>{r.nummer});
    centrale.ZetWaarde(r.module, 0x00);
    ASSERT_TRUE(PompTot([&] { return Blok(r.nummer)->IsVrij(); }));
  }
  EXPECT_TRUE(BezetteBlokken().empty());
  Stop();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace
