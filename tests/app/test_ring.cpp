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
#include <QTabWidget>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "u_besturingsloop.h"
#include "u_rijmodus.h"
#include "Wissels.h"
#include "berichten.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "nepcentrale.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_f_log.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_claim.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_volgend.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_wisselstraat.h"
#include "veilig.h"
#include "wisselopdracht.h"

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
};

class Ring : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  std::unique_ptr<RingMdi> mdi;

  void TearDown() override {
    if (mdi && mdi->BesturingBezig() && mdi->ma_centrale->isChecked()) KlikCentrale();
    if (mdi) PompTot([&] { return !mdi->BesturingBezig(); });
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  // Copies the database to the temporary folder and opens it as the program
  // does: the tables are read, the main window is made with the real diagram
  // and builds the model and the run records.
  void OpenDatabase() {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<RingMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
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
  Wissels::TWissel* Wissel(int nummer) { return mdi->Model().ZoekWissel(nummer); }
  // The run record of "Arend".
  u_lok::TLokRij* Arend() {
    for (u_lok::TLokRij* rij : mdi->LokRijen)
      if (rij->Naam == "Arend") return rij;
    return nullptr;
  }

  void KlikCentrale() { mdi->ma_centraleClick(mdi->ma_centrale); }

  // ---- Driving round the ring ----
  // The layout as the drive sees it. Without a port the detector points
  // follow the module byte at once and one cycle is the two release steps
  // the control cycle makes; on a central unit both are the real thing.
  virtual void ZetModule(uint8_t module, uint8_t waarde) {
    for (int bit = 0; bit < 8; ++bit)
      if (u_varrdn::TBezet* punt = mdi->GeefBezet(module * 10 + bit + 1)) punt->ZetBezet(((waarde >> bit) & 1) != 0);
  }
  virtual void Cyclus() {
    u_varia::TickNu = u_tick::GeefTickCount();
    mdi->VerwerkWisselstraatVrijgaven();
    mdi->Cyclusstappen().VerwerkVertraagdeBlokvrijgaven();
  }

  // The module bytes as the train sets them.
  uint8_t modules[128] = {};
  // The state sequence of each block as the drive saw it.
  std::map<int, std::vector<int>> statussen;
  void Noteer() {
    for (const RingBlok& r : kRing) {
      std::vector<int>& reeks = statussen[r.nummer];
      const int status = Blok(r.nummer)->Status;
      if (reeks.empty() || reeks.back() != status) reeks.push_back(status);
    }
  }
  void ZetBits(const RingBlok& r, bool aan) {
    modules[r.module] = static_cast<uint8_t>(aan ? (modules[r.module] | r.bits) : (modules[r.module] & ~r.bits));
    ZetModule(r.module, modules[r.module]);
    Noteer();
  }

  // Puts Arend into block 1, come from block 4, its train on block 1's points.
  void PlaatsArend() {
    u_lok::TLokRij* arend = Arend();
    ASSERT_NE(arend, nullptr);
    Noteer();
    ZetBits(kRing[0], true);
    u_lok::ZetVorigBlok(arend, Blok(4));
    u_lok::ZetInBlok(arend, Blok(1));
    Noteer();
    ASSERT_EQ(arend->HuidigBlok, Blok(1));
    ASSERT_EQ(Blok(1)->Status, 2);
    ASSERT_EQ(Blok(1)->Lok, arend);
  }

  // The stand-in for the loco's control step: Arend, standing in block Van,
  // is admitted to the next block, its route is chosen, claimed and set,
  // the block is reserved, the loco is told to run, the train moves over
  // and the block behind it is released.
  void RijdBlok(int van) {
    u_lok::TLokRij* arend = Arend();
    const RingBlok& rh = kRing[van - 1];
    const RingBlok& rn = kRing[Volgend(van) - 1];
    u_varrdn::TBlok* h = Blok(van);
    u_varrdn::TBlok* v = arend->VorigBlok;
    ASSERT_EQ(arend->HuidigBlok, h);
    ASSERT_NE(v, nullptr);
    u_varrdn::TBlokHerkomst* herkomst = h->ZoekHerkomst(v->Id);
    ASSERT_NE(herkomst, nullptr);
    ASSERT_EQ(herkomst->Uitgangen.size(), 1u);
    u_varrdn::TBlokUitgang* u = herkomst->Uitgangen[0].get();
    u_varrdn::TBlok* n = u->Naar;
    ASSERT_EQ(n, Blok(rn.nummer));

    // Admission.
    EXPECT_EQ(n->ControleerToelating(arend), "");
    ASSERT_TRUE(n->IsVrijVoorLok(arend, 4));
    ASSERT_EQ(h->ControleerUitrij(n, arend), 0);

    // The route: chosen and claimed, then set.
    ASSERT_TRUE(n->KiesWisselstraat(h, 1, arend)) << "geen route " << van << " -> " << rn.nummer;
    EXPECT_EQ(u->Gekozen, 0);
    const size_t wachtrij = mdi->WisselOpdrachten.Aantal();
    u_varrdn::ZetWisselstraat(u, arend, h, false, 0);
    for (size_t i = wachtrij; i < mdi->WisselOpdrachten.Aantal(); ++i)
      NieuweOpdracht(mdi->WisselOpdrachten[i]);
    WachtOpWissels();
    u_varrdn::TWisselStraat* straat = u->Wisselstraten[0].get();
    for (const auto& item : straat->Items) {
      if (item->Lijn) {
        EXPECT_EQ(item->Lijn->Toestand, 1) << "lijn " << item->Lijn->Nummer;
      }
      if (auto* w = dynamic_cast<Wissels::TWissel*>(item->Element)) {
        EXPECT_EQ(w->GeefStand(), item->Stand) << "wissel " << w->WisselNummer;
        EXPECT_TRUE(w->Bezet) << "wissel " << w->WisselNummer;
        // The claim of the route choice is given up once the route is set.
        EXPECT_FALSE(w->HeeftClaims()) << "wissel " << w->WisselNummer;
      }
    }

    // The next block reserved, its route set: the locomotive may start.
    // Reserving switches automatic running on; this drive is the test's own,
    // so the locomotive's control step in the running cycle is kept out of it.
    u_lok::ZetVolgendBlok(arend, n);
    arend->RouteGezet = true;
    arend->Automatisch = false;
    Noteer();
    ASSERT_EQ(n->Status, 1);
    ASSERT_EQ(n->Lok, arend);
    EXPECT_TRUE(n->Claims.empty());

    // Run near 50 km/h with light.
    // The wanted step is the same, so the locomotive's own step control,
    // which the running cycle calls, keeps it there.
    arend->Stap = u_lok::BepaalStapBijSnelheid(arend, 50, false);
    arend->GewensteStap = arend->Stap;
    EXPECT_EQ(arend->Stap, 13);
    arend->LichtGemeld = true;
    arend->Zenden = true;
    u_lok::StuurRijOpdracht(arend, 0);
    RijOpdrachtGezonden(*arend);

    // The train moves into the next block and leaves the one behind.
    ZetBits(rn, true);
    Cyclus();
    ASSERT_FALSE(n->IsVrij());
    u_lok::ZetVorigBlok(arend, h);
    u_lok::ZetInBlok(arend, n);
    u_lok::ZetVolgendBlok(arend, nullptr);
    Noteer();
    ASSERT_EQ(n->Status, 2);
    ZetBits(rh, false);
    Cyclus();

    // The block behind is released.
    n->VoegGekoppeldToe(0, h);
    n->VrijOphef(0, nullptr, 0, false);
    Noteer();
    EXPECT_EQ(h->Status, 9);
    EXPECT_TRUE(n->Gekoppeld.empty());
    EXPECT_EQ(arend->VorigBlok, h);
    EXPECT_EQ(arend->VolgendBlok, nullptr);
    // The route behind the train is released with the block, except the
    // route into block 1, which its rule holds while point 121 is occupied.
    const bool regel = !straat->VrijgaveTekst.empty();
    for (const auto& item : straat->Items) {
      if (item->Lijn) {
        EXPECT_EQ(item->Lijn->Toestand, 0) << "lijn " << item->Lijn->Nummer;
      }
      if (auto* w = dynamic_cast<Wissels::TWissel*>(item->Element)) {
        EXPECT_EQ(w->Bezet, regel) << "wissel " << w->WisselNummer;
      }
    }
    // The tail time and the route delay pass.
    LopendeKlok::Verder(static_cast<uint32_t>(u_varia::StaartTijd + u_varia::StrVertraag + 100));
    Cyclus();
    Noteer();
    EXPECT_EQ(h->Status, 0);
    EXPECT_EQ(mdi->VrijgaveWisselstraten.size(), regel ? 1u : 0u);
  }

  // What each way of running sees of the commands. The turnout commands the
  // routes queue, as (turnout number, position) for decoder 5, in order.
  std::vector<std::pair<int, int>> opdrachten;
  virtual void NieuweOpdracht(const TWisselOpdracht& o) {
    if (o.Decoder && o.Decoder->Adres == 5) opdrachten.emplace_back(o.Nummer, o.Stand);
  }
  // The train waits until its route is set. Without a port the queue gives
  // each command up as sent at its turn, one energize time after the other.
  virtual void WachtOpWissels() {
    for (int i = 0; i < 100 && !mdi->WisselOpdrachten.Leeg(); ++i) {
      LopendeKlok::Verder(50);
      u_varia::TickNu = u_tick::GeefTickCount();
      mdi->VerwerkWisselOpdrachten();
    }
    EXPECT_TRUE(mdi->WisselOpdrachten.Leeg()) << mdi->WisselOpdrachten.Aantal();
  }
  virtual void RijOpdrachtGezonden(const u_lok::TLokRij& r) {
    // Without a port nothing goes out and nothing stays to be sent.
    EXPECT_FALSE(r.Zenden);
  }

  // Twice round the ring, then the loco is stopped and taken off.
  void TweeRondes() {
    PlaatsArend();
    if (HasFatalFailure()) return;
    int blok = 1;
    for (int stap = 0; stap < 8; ++stap) {
      SCOPED_TRACE("stap " + std::to_string(stap) + " uit blok " + std::to_string(blok));
      RijdBlok(blok);
      if (HasFatalFailure()) return;
      blok = Volgend(blok);
    }
    u_lok::TLokRij* arend = Arend();
    arend->Stap = 0;
    arend->GewensteStap = 0;
    arend->Zenden = true;
    u_lok::StuurRijOpdracht(arend, 0);
    u_lok::ZetInBlok(arend, nullptr);
    EXPECT_EQ(arend->HuidigBlok, nullptr);
    // The block it stood in is blocked by hand until the train is taken off.
    EXPECT_TRUE(Blok(1)->HandBlok);
    ZetBits(kRing[0], false);
    Blok(1)->ZetHandBlok(false);
    Cyclus();
    // The route into block 1 is released by its rule once point 121 is free
    // for the route delay.
    EXPECT_EQ(mdi->VrijgaveWisselstraten.size(), 1u);
    LopendeKlok::Verder(static_cast<uint32_t>(u_varia::StrVertraag + 100));
    Cyclus();
  }

  void ControleerEinde() {
    EXPECT_TRUE(Arend()->Geclaimd.empty());
    // The turnouts waited for stay listed until a full stop, but none is
    // still being set for the loco.
    for (Wissels::TWisselBasis* w : Arend()->WachtObjecten) EXPECT_EQ(w->ReserveringLok, nullptr);
    EXPECT_EQ(Arend()->VolgendBlok, nullptr);
    for (const RingBlok& r : kRing) {
      SCOPED_TRACE(r.nummer);
      u_varrdn::TBlok* b = Blok(r.nummer);
      EXPECT_TRUE(b->IsVrij());
      EXPECT_EQ(b->Status, 0);
      EXPECT_EQ(b->Lok, nullptr);
      EXPECT_TRUE(b->Claims.empty());
      EXPECT_TRUE(b->Gekoppeld.empty());
    }
    EXPECT_TRUE(mdi->VrijgaveWisselstraten.empty());
    EXPECT_TRUE(mdi->Cyclusstappen().VertraagdeBlokvrijgaven.empty());
    for (int w : {1, 2}) {
      SCOPED_TRACE(w);
      EXPECT_FALSE(Wissel(w)->Bezet);
      EXPECT_FALSE(Wissel(w)->BlokBezet);
      EXPECT_FALSE(Wissel(w)->HeeftClaims());
    }
    const std::vector<int> blok1 = {0, 2, 9, 0, 1, 2, 9, 0, 1, 2, 0};
    const std::vector<int> ander = {0, 1, 2, 9, 0, 1, 2, 9, 0};
    EXPECT_EQ(Vrijgaven(statussen[1]), blok1);
    for (int b : {2, 3, 4}) EXPECT_EQ(Vrijgaven(statussen[b]), ander) << b;
  }
  // A running cycle may free the block behind the train before the drive
  // releases it (0 before 9); that counts as the one release.
  virtual std::vector<int> Vrijgaven(const std::vector<int>& Reeks) { return Reeks; }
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
  // The module byte goes to the central unit; the cycle reads it.
  void ZetModule(uint8_t module, uint8_t waarde) override {
    centrale.ZetWaarde(module, waarde);
    EXPECT_TRUE(PompTot([&] {
      for (int bit = 0; bit < 8; ++bit) {
        u_varrdn::TBezet* punt = mdi->GeefBezet(module * 10 + bit + 1);
        if (punt && punt->Bezet != (((waarde >> bit) & 1) != 0)) return false;
      }
      return true;
    })) << "module " << int(module);
  }
  // The frames of one Selectrix address received so far, as their values.
  std::vector<uint8_t> Waarden(uint8_t adres) {
    std::vector<uint8_t> w;
    for (const std::string& f : centrale.Frames())
      if (f.size() == 2 && static_cast<uint8_t>(f[0]) == (adres | 0x80)) w.push_back(static_cast<uint8_t>(f[1]));
    return w;
  }
  void WachtOpWissels() override {
    EXPECT_TRUE(PompTot([&] { return mdi->WisselOpdrachten.Leeg(); })) << mdi->WisselOpdrachten.Aantal();
  }
  size_t lokFrames = 0;
  // The loco byte on address 20: step 13, forward, light (bit 6).
  void RijOpdrachtGezonden(const u_lok::TLokRij& r) override {
    EXPECT_FALSE(r.Zenden);
    EXPECT_TRUE(PompTot([&] { return Waarden(20).size() > lokFrames; }));
    const std::vector<uint8_t> lok = Waarden(20);
    lokFrames = lok.size();
    if (!lok.empty()) {
      EXPECT_EQ(lok.back(), 0x4D);
    }
  }
  std::vector<int> Vrijgaven(const std::vector<int>& Reeks) override {
    std::vector<int> uit;
    for (size_t i = 0; i < Reeks.size(); ++i)
      if (!(Reeks[i] == 0 && i + 1 < Reeks.size() && Reeks[i + 1] == 9)) uit.push_back(Reeks[i]);
    return uit;
  }
  // Two whole cycles of the running control.
  void Cyclus() override {
    const int64_t tot = mdi->Besturingsloop().CyclusNummer + 2;
    EXPECT_TRUE(PompTot([&] { return mdi->Besturingsloop().CyclusNummer >= tot; }));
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

// Twice round the ring without a port: the detector points follow the train.
TEST_F(Ring, TwoLapsWithoutAPort) {
  // A point lets go as soon as its detector does.
  struct Vertraging {
    uint16_t oud = u_varia::VertraagBzt;
    Vertraging() { u_varia::VertraagBzt = 0; }
    ~Vertraging() { u_varia::VertraagBzt = oud; }
  } vertraging;
  OpenDatabase();
  if (HasFatalFailure()) return;
  TweeRondes();
  if (HasFatalFailure()) return;
  ControleerEinde();
  // Turnout 1 diverging and 2 straight into block 3, 1 straight and 2
  // diverging into block 1; a turnout that already stands as the route wants
  // it (turnout 2 straight at the start) is not switched again.
  const std::vector<std::pair<int, int>> verwacht = {{1, 1}, {1, 0}, {2, 1}, {1, 1}, {2, 0}, {1, 0}, {2, 1}};
  EXPECT_EQ(opdrachten, verwacht);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// The route into a block counts as set once the commands of its turnouts are
// out: a turnout whose command waits in the switching queue carries the loco
// and the block it is set for until the queue has sent it; one that already
// stands as the route wants it holds nothing.
TEST_F(Ring, TheRouteIsSetOnceTheCommandsOfItsTurnoutsAreOut) {
  OpenDatabase();
  if (HasFatalFailure()) return;
  PlaatsArend();
  if (HasFatalFailure()) return;
  RijdBlok(1);
  if (HasFatalFailure()) return;
  u_lok::TLokRij* arend = Arend();
  u_varrdn::TBlokUitgang* u = Uitgang(2);
  ASSERT_NE(u, nullptr);
  ASSERT_TRUE(Blok(3)->KiesWisselstraat(Blok(2), 1, arend));
  u_varrdn::ZetWisselstraat(u, arend, Blok(2), false, 0);
  u_lok::ZetVolgendBlok(arend, Blok(3));
  arend->Automatisch = false;

  // Turnout 1 goes diverging; turnout 2 already stands straight.
  ASSERT_TRUE(Wissel(1)->HeeftOpdrachtInRij());
  EXPECT_FALSE(Wissel(2)->HeeftOpdrachtInRij());
  EXPECT_EQ(Wissel(1)->ReserveringLok, arend);
  EXPECT_EQ(Wissel(1)->ReserveringStraat, Blok(3));
  EXPECT_EQ(Wissel(2)->ReserveringLok, nullptr);
  u_lok::BepaalVolgendBlok(*arend, false);
  EXPECT_FALSE(arend->RouteGezet);
  EXPECT_EQ(u_lok::GeefWisselInUitvoering(*arend), Wissel(1));

  WachtOpWissels();
  EXPECT_EQ(Wissel(1)->ReserveringLok, nullptr);
  u_lok::BepaalVolgendBlok(*arend, false);
  EXPECT_TRUE(arend->RouteGezet);

  // Set once more, nothing is switched and nothing is waited for.
  u_varrdn::ZetWisselstraat(u, arend, Blok(2), false, 0);
  EXPECT_TRUE(mdi->WisselOpdrachten.Leeg());
  u_lok::BepaalVolgendBlok(*arend, false);
  EXPECT_TRUE(arend->RouteGezet);
}

// A log window opened while no port was set offers the occupancy
// simulation; once the port is set, the start of a run takes that page away.
TEST_F(RingSelectrix, TheStartOfARunOnAPortTakesTheOccupancySimulationFromAnOpenLog) {
  OpenDatabase();
  if (HasFatalFailure()) return;
  const int poort = u_varia::CommPort;
  u_varia::CommPort = 0;
  auto log = std::make_unique<u_f_log::Tf_log>();
  mdi->LogWindow = log.get();
  auto bezetPagina = [&] {
    for (int i = 0; i < log->pag_tabs->count(); ++i)
      if (log->pag_tabs->tabText(i) == "Bezetmelding") return log->pag_tabs->isTabVisible(i);
    ADD_FAILURE() << "no page \"Bezetmelding\"";
    return false;
  };
  ASSERT_TRUE(bezetPagina());
  u_varia::CommPort = poort;
  Start();
  if (HasFatalFailure()) return;
  EXPECT_FALSE(bezetPagina());
  Stop();
  log.reset();
  EXPECT_EQ(mdi->LogWindow, nullptr);
}

// Twice round the ring on the central unit: the module bytes follow the
// train, the turnouts and the loco are commanded over the interface.
TEST_F(RingSelectrix, TwoLaps) {
  OpenDatabase();
  if (HasFatalFailure()) return;
  Start();
  if (HasFatalFailure()) return;
  // The start sends both turnouts straight; the drive's commands follow.
  PompTot([&] { return Waarden(5).size() >= 4; });
  const size_t wisselFrames = Waarden(5).size();
  EXPECT_EQ(Waarden(5), (std::vector<uint8_t>{0x41, 0x00, 0x42, 0x00}));
  TweeRondes();
  if (HasFatalFailure()) return;
  ControleerEinde();
  // The loco's last byte: stopped, light still on.
  EXPECT_TRUE(PompTot([&] { return Waarden(20).size() > lokFrames; }));
  EXPECT_EQ(Waarden(20).size(), 9u) << ::testing::PrintToString(Waarden(20));
  if (!Waarden(20).empty()) {
    EXPECT_EQ(Waarden(20).back(), 0x40);
  }
  // Every turnout command is a pulse on the decoder's byte (0x40 + turnout
  // straight, 0x80 + turnout diverging) and the byte back to 0.
  PompTot([&] { return Waarden(5).size() >= wisselFrames + 14; });
  const std::vector<uint8_t> alle = Waarden(5);
  const std::vector<uint8_t> wissels(alle.begin() + static_cast<std::ptrdiff_t>(wisselFrames), alle.end());
  const std::vector<uint8_t> verwacht = {0x81, 0x00, 0x41, 0x00, 0x82, 0x00, 0x81, 0x00, 0x42, 0x00, 0x41, 0x00, 0x82, 0x00};
  EXPECT_EQ(wissels, verwacht);
  Stop();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

}  // namespace

namespace {

// ---- The locomotive drives itself round the ring ----
// "Geheel automatisch", no port, the clock only moving as the test moves it:
// the control cycle runs the locomotive's own control step, and the detector
// reports are the simulated ones its run gives. Block 3 is of a block type
// whose stop chance is 100 with a wait of 5..5 s; the other blocks never stop.
class RingAutomatisch : public Ring {
 protected:
  static constexpr uint32_t kCyclusMs = 10;
  static constexpr int kMaxCycli = 60000;  // ten minutes of layout time

  u_varfil::TFileBtyp stopType;
  struct PuntWissel {
    int punt;
    bool bezet;
  };
  // Every change of the ring's detector points, in order.
  std::vector<PuntWissel> punten;
  std::map<int, bool> puntStand;
  // Each step Arend runs at, with the time it took that step.
  std::vector<std::pair<int, int64_t>> stappen;
  // The wait texts Arend showed.
  std::vector<std::string> wachtRedenen;

  void StartKlok(uint32_t begin) { LopendeKlok::Zet(begin, 1); }

  void Instellen() {
    // Block 3 gets a block type of its own: stop chance 100, 5..5 s.
    ASSERT_NE(Blok(3)->BlokType, nullptr);
    stopType = *Blok(3)->BlokType;
    stopType.id = 2;
    stopType.omschrijving = "Station";
    Blok(3)->BlokType = &stopType;
    struct Parameters {
      const char* sleutel;
      uint8_t kans;
      uint16_t wacht;
    };
    for (const Parameters& p : {Parameters{"1|1", 0, 0}, Parameters{"2|1", 100, 5}}) {
      u_varfil::TFileBttt* r = u_varfil::ZoekSleutel(p.sleutel, u_varfil::LijstBttt);
      if (!r) r = u_varfil::LeesBttt(p.sleutel);
      ASSERT_NE(r, nullptr) << p.sleutel;
      r->stopkans = p.kans;
      r->wtmin = r->wtmax = p.wacht;
      r->extravert = 0;
    }
    mdi->CommGereed = true;  // no port: the run needs no handshake
    mdi->IsNT = false;       // the cycle does not sleep
    mdi->EventsVanaf = 0;
    mdi->SoortRijdenClick(mdi->mr_automatisch);
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  }

  // One control cycle, and the occupancy simulation when the test timer is
  // due (every "TestTijd" ms, as the main window's timer runs it).
  int64_t volgendeTest = 0;
  void Cyclus() override {
    LopendeKlok::Verder(kCyclusMs);
    mdi->Besturingsloop().BVerwerkRun();
    if (u_tick::GeefTickCount() >= volgendeTest) {
      mdi->Simulatie().VerwerkSimulatieMeldingen();
      volgendeTest = u_tick::GeefTickCount() + u_varia::TestTijd;
    }
    // The points of block 1 were set by hand when the train was put there;
    // once it runs in the next block its tail has left them.
    if (Arend()->HuidigBlok != Blok(1) && (modules[kRing[0].module] & kRing[0].bits)) ZetBits(kRing[0], false);
    for (auto& [p, stand] : puntStand) {
      const bool nu = mdi->GeefBezet(p)->Bezet;
      if (nu != stand) punten.push_back({p, nu});
      stand = nu;
    }
    u_lok::TLokRij* arend = Arend();
    if (stappen.empty() || stappen.back().first != arend->Stap)
      stappen.emplace_back(arend->Stap, u_tick::GeefTickCount());
    if (!arend->WachtReden.empty() && (wachtRedenen.empty() || wachtRedenen.back() != arend->WachtReden))
      wachtRedenen.push_back(arend->WachtReden);
    Noteer();
  }

  // Where Arend and the blocks stand, and the last log lines, for a failure.
  std::string Toestand() {
    u_lok::TLokRij* a = Arend();
    auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
    std::string t = "Arend: blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", naar " +
                    nr(a->NaarBlok) + ", stap " + std::to_string(a->Stap) + "/" + std::to_string(a->GewensteStap) +
                    ", automatisch " + std::to_string(a->Automatisch) + ", route gezet " +
                    std::to_string(a->RouteGezet) + ", wacht \"" + a->WachtReden + "\", punten";
    for (const std::string& p : a->VerwachtePunten) t += " " + p;
    t += ", wachttijd " + std::to_string(a->Wachttijd) + "/" + std::to_string(a->Wachttijd2) + ", stop " +
         std::to_string(a->VerplichteStop) + std::to_string(a->AutomatischeStop) + std::to_string(a->HandmatigeStop);
    if (a->HuidigBlok) {
      t += ", binnenkomsten";
      for (const std::string& k : a->HuidigBlok->Binnenkomsten) t += " [" + k + "]";
    }
    t += "\nblokken:";
    for (const RingBlok& r : kRing) t += " " + std::to_string(r.nummer) + "=" + std::to_string(Blok(r.nummer)->Status);
    t += "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 30 ? n - 30 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }

  // Cycles until Klaar holds; false after kMaxCycli.
  bool RijdTot(const std::function<bool()>& Klaar) {
    for (int i = 0; i < kMaxCycli; ++i) {
      if (Klaar()) return true;
      Cyclus();
    }
    return Klaar();
  }

  void EenRonde() {
    Instellen();
    if (HasFatalFailure()) return;
    PlaatsArend();
    if (HasFatalFailure()) return;
    for (const RingBlok& r : kRing)
      for (int p : r.punten) puntStand[p] = mdi->GeefBezet(p)->Bezet;
    u_lok::TLokRij* arend = Arend();
    ASSERT_TRUE(u_lok::StartAutomatischRijden(arend, 0, 0, "")) << vanger.Teksten();
    EXPECT_TRUE(arend->Automatisch);

    // It reserves block 2 and runs.
    ASSERT_TRUE(RijdTot([&] { return arend->VolgendBlok == Blok(2); })) << Toestand();
    EXPECT_EQ(Blok(2)->Status, 1);
    EXPECT_EQ(Blok(2)->Lok, arend);

    // Round to block 3, where it stops and waits.
    ASSERT_TRUE(RijdTot([&] { return arend->HuidigBlok == Blok(3) && arend->Stap == 0 && !arend->VolgendBlok; }))
        << Toestand();
    const int64_t stil = u_tick::GeefTickCount();
    ASSERT_TRUE(RijdTot([&] { return arend->Stap > 0; })) << Toestand();
    const int64_t wacht = u_tick::GeefTickCount() - stil;
    EXPECT_GE(wacht, 6000);
    EXPECT_LT(wacht, 8000);
    bool vertrekOver = false;
    for (const std::string& t : wachtRedenen) vertrekOver = vertrekOver || t.rfind("Vertrek over: ", 0) == 0;
    EXPECT_TRUE(vertrekOver) << ::testing::PrintToString(wachtRedenen);

    // On through block 4 back into block 1.
    ASSERT_TRUE(RijdTot([&] { return arend->HuidigBlok == Blok(1); })) << Toestand();

    // The steps ramp one at a time.
    for (size_t i = 1; i < stappen.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_LE(std::abs(stappen[i].first - stappen[i - 1].first), 1);
    }
    // Each block was reserved, occupied, and released behind the train
    // (straight away, or after its tail time).
    for (int b : {2, 3, 4}) {
      SCOPED_TRACE(b);
      const std::vector<int>& s = statussen[b];
      ASSERT_GE(s.size(), 4u) << ::testing::PrintToString(s);
      EXPECT_EQ(std::vector<int>(s.begin(), s.begin() + 3), (std::vector<int>{0, 1, 2})) << ::testing::PrintToString(s);
      const size_t vrij = s[3] == 9 ? 4 : 3;
      ASSERT_GT(s.size(), vrij) << ::testing::PrintToString(s);
      EXPECT_EQ(s[vrij], 0) << ::testing::PrintToString(s);
    }
    EXPECT_EQ(statussen[1].back(), 2);
    // The detectors were passed in the ring's order.
    std::vector<int> bezet;
    for (const PuntWissel& w : punten)
      if (w.bezet) bezet.push_back(w.punt);
    EXPECT_EQ(bezet, (std::vector<int>{125, 126, 131, 132, 135, 136, 121}));
  }
};

TEST_F(RingAutomatisch, OneLapStoppingInBlockThreeForSixSeconds) {
  OpenDatabase();
  if (HasFatalFailure()) return;
  EenRonde();
}

// The same lap with the tick total passing 2^31 ms on the way.
TEST_F(RingAutomatisch, OneLapAcrossTwoToTheThirtyOneMilliseconds) {
  StartKlok(0x7FFFFFFFu - 8000u);
  OpenDatabase();
  if (HasFatalFailure()) return;
  EenRonde();
  EXPECT_GT(u_tick::GeefTickCount(), int64_t{1} << 31);
}

}  // namespace
