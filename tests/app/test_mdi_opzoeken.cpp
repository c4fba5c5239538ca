// The main window's lookups (first match, none, keys of 16 bits), the
// detector operations over the two number offsets, the state queries of the
// engine and the editors, and the simulated occupancy reports: queued,
// applied in order once their locomotive is ready (with TestMeldingActief
// set meanwhile), dropped for a locomotive that does not run automatically,
// and freed again once the locomotive has moved on.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_modelvenster.h"
#include "u_meldingen.h"
#include "tabelhulp.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace {

using u_lok::TLokRij;
using u_varrdn::TBezet;
using u_varrdn::TBezetVolger;

// A special action on a point: records every change it is told of, with the
// main window's TestMeldingActief at that moment; kind 8 (external
// emergency-stop button) when asked.
class Volger : public TBezetVolger {
 public:
  // Without arguments it is a plain recorder; the emergency-stop test passes kind 8 and whether
  // the button is active.
  explicit Volger(int soort = 0, bool actief = false) : soort_(soort), actief_(actief) {}
  TSoort GeefBezetSoort() const override { return TSoort::Actie; }
  void BezetWijziging(TBezet* punt, bool bezet) override {
    // The mark is read during the call, because it is off again once the reports are processed.
    // Without a main window it counts as false.
    meldingen.emplace_back(punt->Nummer, bezet, u_varrdn::f_mdi && u_varrdn::f_mdi->TestMeldingActief);
  }
  int GeefActieSoort() const override { return soort_; }
  bool IsActief() const override { return actief_; }
  std::vector<std::tuple<int, bool, bool>> meldingen;

 private:
  int soort_;
  bool actief_;
};

// Engine services a test scripts: missed points and readiness to depart.
class OpzoekDiensten : public u_lok::TLokDiensten {
 public:
  // Registered from construction to destruction, after which no services are left, so one object
  // at a time.
  OpzoekDiensten() { u_lok::ZetLokDiensten(this); }
  ~OpzoekDiensten() override { u_lok::ZetLokDiensten(nullptr); }
  // A copy would take away the registration when it goes.
  OpzoekDiensten(const OpzoekDiensten&) = delete;
  OpzoekDiensten& operator=(const OpzoekDiensten&) = delete;
  bool ControleerGemistePunten(TLokRij& r, TBezet*) override {
    // Noted before answering, so a test sees who was asked and in what order, also when the answer
    // is no.
    gevraagd.push_back(r.Naam);
    return r.Naam == gemistDoor;
  }
  // Readiness goes by name, so a case makes its loco ready by renaming it.
  bool IsStartKlaar(TLokRij& r) override { return r.Naam == startKlaar; }
  std::vector<std::string> gevraagd;
  std::string gemistDoor, startKlaar;
};

// A main window with a model window of its own, so that searches, logical actions and the network
// state are answered from plain fields a test can set.
struct ZoekMdi : TestMdi {
  bool netwerkActief = false;
  bool logischeActies = false;
  std::vector<std::string> gezocht;

  ZoekMdi() { ZetModelVenster(std::make_unique<Venster>(*this)); }

  // The finders record the order they are asked in and find nothing.
  struct Venster : TModelVenster {
    explicit Venster(ZoekMdi& m) : TModelVenster(m), t(m) {}
    ::Wissels::TSchakelaar* ZoekSchakelaar(int) override {
      // Null sends the caller on to its next finder, so one search shows the whole order.
      t.gezocht.push_back("schakelaar");
      return nullptr;
    }
    ::Wissels::TOntkoppel* ZoekOntkoppel(int) override {
      t.gezocht.push_back("ontkoppel");
      return nullptr;
    }
    ::Wissels::TWissel* ZoekWissel(int) override {
      t.gezocht.push_back("wissel");
      return nullptr;
    }
    ::Wissels::TDraaischijf* ZoekDraaischijf(int) override {
      t.gezocht.push_back("draaischijf");
      return nullptr;
    }
    ::Wissels::TSein* ZoekSeinBesturing(int, uint8_t) override {
      t.gezocht.push_back("sein");
      return nullptr;
    }
    bool HeeftLogischeActies() override { return t.logischeActies; }
    ZoekMdi& t;
  };

 protected:
  // Stands in for a real connection, which the tests do not make.
  bool NetwerkActief() override { return netwerkActief; }
};

class MdiOpzoeken : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::VertraagBzt = 0;
    u_varia::DigitaalSysteem = 0;
  }
  void TearDown() override {
    u_varia::VertraagBzt = vertraag_;
    u_varia::AutoOpb = autoOpb_;
    u_varia::TickNu = tickNu_;
  }
  // Points 0..n-1; point i has internal number i.
  void MaakPunten(ZoekMdi& mdi, int n) {
    // The index equals the internal number only because the list is empty before this; call it
    // once for each window.
    for (int i = 0; i < n; ++i) {
      auto* p = new TBezet;
      p->Nummer = i;
      mdi.Bezetmeldpunten.push_back(p);
    }
  }
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  // These initialisers run before SetUp sets its values, so they hold what TearDown must put back.
  uint16_t vertraag_ = u_varia::VertraagBzt;
  bool autoOpb_ = u_varia::AutoOpb;
  int64_t tickNu_ = u_varia::TickNu;
};

TEST_F(MdiOpzoeken, TableLookupsAnswerTheFirstMatchByTheirSixteenBitKey) {
  TabelVervanger<u_varfil::TFileStuu> stuu(u_varfil::LijstStuu);
  TabelVervanger<u_varfil::TFileHand> hand(u_varfil::LijstHand);
  std::vector<u_varfil::TFileStuu*> s;
  std::vector<u_varfil::TFileHand*> h;
  for (int i = 0; i < 3; ++i) {
    s.push_back(stuu.Voeg(i + 1));
    // Address 5 belongs to the second and third record, so finding s[1] proves that the first
    // match is taken.
    s.back()->adres = static_cast<uint16_t>(i == 0 ? 3 : 5);  // two cab cars share address 5
    h.push_back(hand.Voeg(i + 1));
    h.back()->adres = static_cast<uint16_t>(i == 0 ? 65535 : 7);
  }
  ZoekMdi mdi;
  EXPECT_EQ(mdi.Model().ZoekStuurstand(3), s[0]);
  EXPECT_EQ(mdi.Model().ZoekStuurstand(5), s[1]);
  EXPECT_EQ(mdi.Model().ZoekStuurstand(4), nullptr);
  // Cut to 16 bits, -1 would become 65535 and find h[0], and 65535 + 8 = 65543 would become 7 and
  // find h[1]. Both must answer null, so a number outside the range may not be shortened before
  // the compare.
  const std::vector<std::pair<int, u_varfil::TFileHand*>> handGevallen = {
      {7, h[1]}, {65535, h[0]}, {8, nullptr}, {-1, nullptr}, {65535 + 8, nullptr}};
  for (const auto& [nr, verwacht] : handGevallen) EXPECT_EQ(u_meldingen::TMeldingen::ZoekHandregelaar(nr), verwacht) << nr;
}

TEST_F(MdiOpzoeken, DecoderLookupHoldsBothEndsOfTheRangeAndTheKind) {
  ZoekMdi mdi;
  // The first two ranges touch at 13 and 14, and the third repeats the first under another kind,
  // so neither the address nor the kind is enough alone.
  const std::tuple<uint8_t, uint16_t, uint16_t> decoders[] = {{2, 10, 13}, {2, 14, 20}, {3, 10, 13}};
  for (const auto& [soort, van, tot] : decoders) {
    auto* d = new u_varrdn::TWisselDec;
    d->Soort = soort;
    d->NummerVan = van;
    d->NummerTot = tot;
    mdi.WisselDecoders.push_back(d);
  }
  // Kind, address and the index of the expected decoder, -1 for none. 13 still belongs to the
  // first and 14 already to the second; 9 and 21 lie just outside.
  const std::tuple<int, int, int> gevallen[] = {
      {2, 10, 0}, {2, 13, 0}, {2, 14, 1}, {2, 20, 1}, {3, 12, 2}, {2, 21, -1}, {2, 9, -1}, {-1, 10, -1}, {4, 10, -1}};
  for (const auto& [soort, adres, index] : gevallen)
    EXPECT_EQ(mdi.Model().ZoekWisselDecoder(soort, adres), index < 0 ? nullptr : mdi.WisselDecoders[index])
        << soort << "/" << adres;
}

TEST_F(MdiOpzoeken, SwitchableAndAnyObjectAreSoughtInTheirOrder) {
  ZoekMdi mdi;
  EXPECT_EQ(mdi.ZoekSchakelObject(-1), nullptr);
  EXPECT_TRUE(mdi.gezocht.empty()) << "a negative number is not sought";
  // Zero is a number like the others and is sought, unlike -1 above.
  EXPECT_EQ(mdi.ZoekSchakelObject(0), nullptr);
  EXPECT_EQ(mdi.gezocht, (std::vector<std::string>{"schakelaar", "ontkoppel", "wissel"}));
  mdi.gezocht.clear();
  EXPECT_EQ(mdi.ZoekObject(4), nullptr);
  // The order differs from the switchable search: here the point comes first, and the signal and
  // the turntable are asked too.
  EXPECT_EQ(mdi.gezocht, (std::vector<std::string>{"wissel", "sein", "schakelaar", "ontkoppel", "draaischijf"}));
  EXPECT_EQ(mdi.GeefHandpunt("12"), nullptr) << "no overview, no hand point";
}

// The model host asks the window side in place: a test's, the window's own
// again after null. One that goes while the host still asks it leaves the
// host without surroundings; one the host does not ask leaves the host alone.
TEST_F(MdiOpzoeken, TheModelHostAsksTheWindowSideInPlaceAndNeverOneThatWent) {
  // Differs from the window's own in this one answer, so the answer tells who was asked.
  struct Volgend : u_f_mdi::Tf_mdi::TModelVenster {
    using TModelVenster::TModelVenster;
    bool IsTreinVolgen() override { return true; }
  };
  // A plain TestMdi, because ZoekMdi has already put in a model window of its own.
  TestMdi mdi;
  EXPECT_EQ(mdi.Model().Omgeving(), &mdi.ModelVenster());
  EXPECT_EQ(u_f_mdi::VensterVanModel(&mdi.Model()), &mdi);
  EXPECT_FALSE(mdi.Model().IsTreinVolgen());

  mdi.ZetModelVenster(std::make_unique<Volgend>(mdi));
  EXPECT_TRUE(mdi.Model().IsTreinVolgen());
  EXPECT_EQ(u_f_mdi::VensterVanModel(&mdi.Model()), &mdi);

  mdi.ZetModelVenster(nullptr);
  EXPECT_EQ(mdi.Model().Omgeving(), &mdi.ModelVenster());
  EXPECT_FALSE(mdi.Model().IsTreinVolgen());
  mdi.mr_volgen->setChecked(true);
  EXPECT_TRUE(mdi.Model().IsTreinVolgen()) << "the window's own follows the menu";

  // Built for this window but never handed to the host, so its end must not clear the surroundings
  // the host does use.
  auto los = std::make_unique<Volgend>(mdi);
  los.reset();
  EXPECT_EQ(mdi.Model().Omgeving(), &mdi.ModelVenster()) << "one the host did not ask leaves it alone";

  auto gevraagd = std::make_unique<Volgend>(mdi);
  // Set on the host directly, so ownership stays with this test and the object can be destroyed
  // while the host still asks it.
  mdi.Model().ZetOmgeving(gevraagd.get());
  gevraagd.reset();
  EXPECT_EQ(mdi.Model().Omgeving(), nullptr);
  EXPECT_EQ(u_f_mdi::VensterVanModel(&mdi.Model()), nullptr);
  // The menu item is still checked, so false shows that the window side is no longer asked.
  EXPECT_FALSE(mdi.Model().IsTreinVolgen()) << "the bare model answers";
  // Gives the host the window's own side back before the window itself goes.
  mdi.ZetModelVenster(nullptr);
}

TEST_F(MdiOpzoeken, NegativeAndPositiveDetectorNumbersMapThroughTheirOwnOffset) {
  ZoekMdi mdi;
  MaakPunten(mdi, 40);
  mdi.EersteBezetNr = 9;  // user 12 -> internal 10 -> index 1
  mdi.HsiBezetBasis = 20; // user -101 -> contact 1 -> index 21
  mdi.Hsi88Actief = 1;
  // The offset is added to the internal number: 10 - 9 = 1 for the positive one, 1 + 20 = 21 for
  // the negative one. The first number counts down, the base counts up.
  EXPECT_EQ(mdi.GeefBezetOffset(12), -9);
  EXPECT_EQ(mdi.GeefBezetOffset(-101), 20);

  mdi.Model().ZetBezetmeldpunt(12, true);
  EXPECT_TRUE(mdi.Bezetmeldpunten[1]->Bezet);
  EXPECT_TRUE(mdi.Model().IsBezetmeldpuntBezet(12));
  // Still free: the report for 12 may not show up under the other numbering.
  EXPECT_FALSE(mdi.Model().IsBezetmeldpuntBezet(-101));
  mdi.Model().ZetBezetmeldpunt(-101, true);
  EXPECT_TRUE(mdi.Bezetmeldpunten[21]->Bezet);
  EXPECT_TRUE(mdi.Model().IsBezetmeldpuntBezet(-101));
  // Outside the list: no state, and a report changes nothing.
  EXPECT_FALSE(mdi.Model().IsBezetmeldpuntBezet(999));
  mdi.Model().ZetBezetmeldpunt(999, true);
  // The same beyond the end on the negative side, which goes through the other offset.
  mdi.Model().ZetBezetmeldpunt(-9901, true);
}

TEST_F(MdiOpzoeken, AnEmergencyStopButtonLiftsTheStopOnlyWhenEveryConditionHolds) {
  struct Geval {
    const char* naam;
    bool bezet, noodstop, wachtVoorbij, knopActief;
    bool verzoek;
  };
  // The first case has every condition true and each later one turns a single condition off, so
  // each is shown to be needed by itself.
  const Geval gevallen[] = {
      {"all hold", true, true, true, true, true},
      {"report says free", false, true, true, true, false},
      {"no emergency stop", true, false, true, true, false},
      {"within the guard time", true, true, false, true, false},
      {"button not active", true, true, true, false, false},
  };
  for (const Geval& g : gevallen) {
    ZoekMdi mdi;
    MaakPunten(mdi, 4);
    Volger knop(8, g.knopActief);
    mdi.Bezetmeldpunten[2]->VoegActieToe(&knop);
    mdi.ma_noodstop->setChecked(g.noodstop);
    // The moment from which lifting is allowed lies 100 ticks back, so it has passed, or far
    // enough ahead not to come during the test.
    mdi.Besturingsloop().NoodstopOpheffenVanaf = u_tick::GeefTickCount() + (g.wachtVoorbij ? -100 : 100000);
    // Set to none first, so that a request found afterwards comes from this call.
    mdi.Besturingsloop().NoodstopVerzoek = u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Geen;
    mdi.Simulatie().ControleerNoodstopMelder(2, g.bezet);
    EXPECT_EQ(mdi.Besturingsloop().NoodstopVerzoek == u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Uit, g.verzoek) << g.naam;
    mdi.Simulatie().ControleerNoodstopMelder(77, true);  // no such point
    // The button is declared after the window and goes before it, so the point must let go of it
    // while both exist.
    mdi.Bezetmeldpunten[2]->VerwijderActie(&knop);
  }
}

TEST_F(MdiOpzoeken, NetworkPermissionsAndTheDemoDatabase) {
  ZoekMdi mdi;
  // Outside network mode no right is looked at and every question is answered with yes.
  u_varia::NetwerkModus = false;
  EXPECT_TRUE(mdi.IsNetwerkAlgemeenOk());
  EXPECT_TRUE(mdi.IsNetwerkBaanOk());
  EXPECT_TRUE(mdi.IsNetwerkOnderhoudOk());
  EXPECT_TRUE(mdi.IsNetwerkLokOk());

  u_varia::NetwerkModus = true;
  u_netwerkclient::TNetwerkClient& netwerk = mdi.NetwerkClient();
  netwerk.RechtAlgemeen = netwerk.RechtBaan = netwerk.RechtTreinroutes = netwerk.RechtTreingegevens = true;
  EXPECT_TRUE(mdi.IsNetwerkAlgemeenOk()) << "the general right needs no active network";
  EXPECT_FALSE(mdi.IsNetwerkBaanOk());
  EXPECT_FALSE(mdi.IsNetwerkOnderhoudOk());
  EXPECT_FALSE(mdi.IsNetwerkLokOk());
  mdi.netwerkActief = true;
  EXPECT_TRUE(mdi.IsNetwerkBaanOk());
  // Taking one right away changes one answer: the route right decides on maintenance, while the
  // loco question still says yes.
  mdi.NetwerkClient().RechtTreinroutes = false;
  EXPECT_FALSE(mdi.IsNetwerkOnderhoudOk());
  EXPECT_TRUE(mdi.IsNetwerkLokOk());
  mdi.NetwerkClient().RechtAlgemeen = false;
  EXPECT_FALSE(mdi.IsNetwerkAlgemeenOk());

  // Server, all computers right, active as handover computer, expected answer. The server must be
  // active and at least one of the other two must hold.
  const std::tuple<bool, bool, bool, bool> pcGevallen[] = {
      {false, true, true, false}, {true, false, false, false}, {true, true, false, true}, {true, false, true, true}};
  for (const auto& [server, alle, overgave, verwacht] : pcGevallen) {
    mdi.NetwerkClient().ServerActief = server;
    mdi.NetwerkClient().AllePcsOk = alle;
    mdi.NetwerkClient().ActiefAlsOvergavePc = overgave;
    EXPECT_EQ(mdi.Model().IsNetwerkPcActief(), verwacht) << server << alle << overgave;
  }
  // Set back here, because TearDown does not restore it.
  u_varia::NetwerkModus = false;

  u_varia::DemoDatabase = true;
  EXPECT_FALSE(mdi.IsGeenDemoDatabase());
  u_varia::DemoDatabase = false;
  EXPECT_TRUE(mdi.IsGeenDemoDatabase());
}

TEST_F(MdiOpzoeken, ALayoutChangeIsConfirmedAtOnceWithAutomaticBuildElseAsked) {
  ZoekMdi mdi;
  u_varia::AutoOpb = true;
  EXPECT_TRUE(mdi.BevestigBaanWijziging());
  EXPECT_TRUE(vanger.berichten.empty());

  u_varia::AutoOpb = false;
  // The answers are used up in order, the first question getting no and the second yes.
  vanger.antwoorden = {platform::mrNo, platform::mrYes};
  EXPECT_FALSE(mdi.BevestigBaanWijziging());
  EXPECT_TRUE(mdi.BevestigBaanWijziging());
  ASSERT_EQ(vanger.berichten.size(), 2u);
  EXPECT_NE(vanger.Teksten().find("Heb je echt wijzigingen aangebracht?"), std::string::npos);
}

TEST_F(MdiOpzoeken, OneLocoPerCycleMayChangeWhileLogicalActionsExist) {
  ZoekMdi mdi;
  mdi.ZetWijzigendeLok(5);
  EXPECT_TRUE(mdi.MagLokWijzigen(5));
  EXPECT_TRUE(mdi.MagLokWijzigen(6)) << "without logical actions every loco may change";

  mdi.logischeActies = true;
  // The same loco 5 takes the turn again, now with logical actions present, which shuts out loco
  // 6.
  mdi.ZetWijzigendeLok(5);
  EXPECT_TRUE(mdi.MagLokWijzigen(5));
  EXPECT_FALSE(mdi.MagLokWijzigen(6));
  // Zero means that no loco has the turn, so another may change.
  mdi.WijzigendeLok = 0;
  EXPECT_TRUE(mdi.MagLokWijzigen(6));
}

TEST_F(MdiOpzoeken, ShortestTrainLengthIsComputedOncePerCycleTick) {
  ZoekMdi mdi;
  Lokken l{"A", "B", "C"};
  l[0]->TreinLengte = 300;
  l[1]->TreinLengte = 200;
  l[2]->TreinLengte = 100;
  u_varia::TickNu = 5000;
  EXPECT_EQ(mdi.Model().GeefKleinsteTreinlengte(), 9999) << "no active locos";
  // Without a new tick the 9999 of the empty list would be answered again.
  u_varia::TickNu = 5001;
  mdi.LokRijen = {l[0], l[1]};
  EXPECT_EQ(mdi.Model().GeefKleinsteTreinlengte(), 200);
  mdi.LokRijen.push_back(l[2]);
  // C with 100 is already in the list, but the answer of this tick stands; the next tick finds it.
  EXPECT_EQ(mdi.Model().GeefKleinsteTreinlengte(), 200) << "cached within the same tick";
  u_varia::TickNu = 5002;
  EXPECT_EQ(mdi.Model().GeefKleinsteTreinlengte(), 100);
}

TEST_F(MdiOpzoeken, MissedPointIsAskedOfTheLocosInOrderUntilOneClaimsIt) {
  ZoekMdi mdi;
  OpzoekDiensten diensten;
  Lokken l{"A", "B", "C"};
  mdi.LokRijen = {l[0], l[1], l[2]};
  TBezet punt;
  diensten.gemistDoor = "B";
  EXPECT_TRUE(mdi.Model().IsGemistPunt(&punt));
  // B claims the point, so C is not asked any more.
  EXPECT_EQ(diensten.gevraagd, (std::vector<std::string>{"A", "B"}));
  diensten.gevraagd.clear();
  // No loco has this name, so the search runs through the whole list before it answers no.
  diensten.gemistDoor = "X";
  EXPECT_FALSE(mdi.Model().ControleerGemisteMelders(&punt));
  EXPECT_EQ(diensten.gevraagd.size(), 3u);
}

TEST_F(MdiOpzoeken, FollowUpDecodersAreKeptOnce) {
  ZoekMdi mdi;
  auto* d = new u_varrdn::TWisselDec;
  mdi.WisselDecoders.push_back(d);
  mdi.Model().VoegVolgDecoderToe(d);
  mdi.Model().VoegVolgDecoderToe(d);
  mdi.Model().VoegVolgDecoderToe(nullptr);
  // The second add and the null leave no trace.
  EXPECT_EQ(mdi.WachtendeDecoders, std::vector<u_varrdn::TWisselDec*>{d});
  mdi.WachtendeDecoders.clear();
}

// ---- Simulated occupancy reports ----

class SimulatieMeldingen : public MdiOpzoeken {
 protected:
  // The base goes first, since it sets the globals under which the points and locos are made. All
  // three locos share one block and run automatically, so a report is applied at once unless a
  // test takes something away.
  void SetUp() override {
    MdiOpzoeken::SetUp();
    MaakPunten(mdi, 40);
    mdi.EersteBezetNr = 0;  // user n (below 8) -> index n
    // Only points 0 to 7 are followed; a change on a higher point would not be recorded.
    for (int i = 0; i < 8; ++i) mdi.Bezetmeldpunten[i]->VoegActieToe(&volger);
    blok = new u_varrdn::TBlok;
    mdi.Blokken.push_back(blok);
    for (int i = 0; i < 3; ++i) {
      l[i]->LokId = i + 1;
      l[i]->Automatisch = true;
      l[i]->HuidigBlok = blok;  // standing in a block without a next block: ready
    }
    mdi.LokRijen = {l[0], l[1], l[2]};
  }
  void TearDown() override {
    for (int i = 0; i < 8; ++i) mdi.Bezetmeldpunten[i]->VerwijderActie(&volger);
    for (int i = 0; i < 3; ++i) l[i]->HuidigBlok = nullptr;
    MdiOpzoeken::TearDown();
  }
  // The follower stands before mdi and so outlives the points that refer to it; the locos stand
  // after mdi and go first.
  Volger volger;
  ZoekMdi mdi;
  Lokken l{"A", "B", "C"};
  u_varrdn::TBlok* blok = nullptr;
};

TEST_F(SimulatieMeldingen, QueuedReportsAreAppliedInOrderWithTheTestMarkSet) {
  mdi.Model().SimuleerBezetmelding(1, "B3");
  mdi.Model().SimuleerBezetmelding(2, "Rijden100#5");  // a virtual point is no detector
  mdi.Model().SimuleerBezetmelding(2, "5");
  // The queue is a flat list of pairs, loco id and then point as given, so two reports make four
  // strings. The letter of "B3" stays in the queue and is dropped when the number is read.
  EXPECT_EQ(mdi.SimulatieMeldingen, (std::vector<std::string>{"1", "B3", "2", "5"}));
  EXPECT_TRUE(mdi.Model().HeeftSimulatieMelding(l[1]));
  EXPECT_FALSE(mdi.Model().HeeftSimulatieMelding(l[2]));

  mdi.Simulatie().VerwerkSimulatieMeldingen();
  // The locos differ, so both reports go through in one step. The last field shows that the test
  // mark was on during each change.
  EXPECT_EQ(volger.meldingen, (std::vector<std::tuple<int, bool, bool>>{{3, true, true}, {5, true, true}}));
  EXPECT_FALSE(mdi.TestMeldingActief);
  EXPECT_TRUE(mdi.SimulatieMeldingen.empty());
  // An applied report is kept here with its point and loco until a later step frees the point.
  ASSERT_EQ(mdi.Simulatie().SimulatieBezig.size(), 2u);
  EXPECT_EQ(mdi.Simulatie().SimulatieBezig[0].Index, 3);
  EXPECT_EQ(mdi.Simulatie().SimulatieBezig[0].Lok, l[0]);
  EXPECT_TRUE(mdi.Model().HeeftSimulatieMelding(l[0])) << "a report in force";
}

TEST_F(SimulatieMeldingen, AReportWaitsForItsLocoAndDoesNotHoldUpOthers) {
  l[0]->Vastgehouden = true;
  mdi.Model().SimuleerBezetmelding(1, "2");
  mdi.Model().SimuleerBezetmelding(2, "4");
  mdi.Model().SimuleerBezetmelding(2, "6");  // its loco has one in force after the first
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  EXPECT_EQ(volger.meldingen, (std::vector<std::tuple<int, bool, bool>>{{4, true, true}}));
  // What could not be applied stays in the queue in its old order. Loco 2 had two reports and gets
  // one for each step.
  EXPECT_EQ(mdi.SimulatieMeldingen, (std::vector<std::string>{"1", "2", "2", "6"}));

  // The next step frees point 4 (no stop sequence pending), then applies
  // the loco's next report; the held loco keeps waiting.
  volger.meldingen.clear();
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  // Freeing comes before applying, which is what lets report 6 through in the same step. The
  // freeing is done without the test mark.
  EXPECT_EQ(volger.meldingen, (std::vector<std::tuple<int, bool, bool>>{{4, false, false}, {6, true, true}}));
  EXPECT_EQ(mdi.SimulatieMeldingen, (std::vector<std::string>{"1", "2"}));

  l[0]->Vastgehouden = false;
  volger.meldingen.clear();
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  // Loco 1 is no longer held, so its report, the oldest in the queue, is applied now, after point
  // 6 is freed.
  EXPECT_EQ(volger.meldingen, (std::vector<std::tuple<int, bool, bool>>{{6, false, false}, {2, true, true}}));
}

TEST_F(SimulatieMeldingen, ReadinessOfTheLocoDecidesWhetherAReportIsApplied) {
  struct Geval {
    const char* naam;
    std::function<void(TLokRij*)> zet;
    bool toegepast;
  };
  // Each case changes a fresh loco that stands in the block and would be ready. A standing loco
  // must have a block, no next block and no hand controller. A moving one with a next block needs
  // a changed number of expected points or readiness to depart. Being held or a pending uncoupling
  // stops it in any case shown here.
  const Geval gevallen[] = {
      {"standing in its block without next block", [](TLokRij*) {}, true},
      {"standing with a hand controller", [](TLokRij* r) { static u_varfil::TFileHand hand; r->Handregelaar = &hand; }, false},
      {"standing without a block", [](TLokRij* r) { r->HuidigBlok = nullptr; }, false},
      {"standing with a next block", [this](TLokRij* r) { r->VolgendBlok = blok; }, false},
      {"first expected point virtual", [](TLokRij* r) { r->VerwachtePunten = {"Rijden300#0", "4"}; }, false},
      {"moving, points changed since entering",
       [this](TLokRij* r) {
         r->HuidigeStap() = 5;
         r->VolgendBlok = blok;
         r->VerwachtePunten = {"4"};
         // Two points were expected on entering and one is left, so the count has changed; with 1
         // and 1 in the next cases it has not.
         r->PuntenBijBinnenkomst = 2;
       },
       true},
      {"moving, ready to depart",
       [this](TLokRij* r) {
         r->HuidigeStap() = 5;
         r->VolgendBlok = blok;
         r->VerwachtePunten = {"4"};
         r->PuntenBijBinnenkomst = 1;
         // The count is unchanged here, so the name known to the services double makes the
         // difference.
         r->Naam = "klaar";
       },
       true},
      {"moving, nothing changed yet",
       [this](TLokRij* r) {
         r->HuidigeStap() = 5;
         r->VolgendBlok = blok;
         r->VerwachtePunten = {"4"};
         r->PuntenBijBinnenkomst = 1;
       },
       false},
      {"moving with an uncoupling pending",
       [this](TLokRij* r) {
         r->HuidigeStap() = 5;
         r->VolgendBlok = blok;
         // Three on entering against none now would count as changed, so it is the uncoupling
         // order that holds the report back.
         r->PuntenBijBinnenkomst = 3;
         r->OntkoppelOpdracht = "v";
       },
       false},
      {"moving in a network block without next block",
       [this](TLokRij* r) {
         r->HuidigeStap() = 5;
         blok->Netwerk = true;
       },
       true},
      {"held in a network block",
       [this](TLokRij* r) {
         r->Vastgehouden = true;
         blok->Netwerk = true;
       },
       false},
  };
  OpzoekDiensten diensten;
  diensten.startKlaar = "klaar";
  for (const Geval& g : gevallen) {
    TLokRij* r = u_lok::MaakLokRij();
    // An id the fixture's locos do not use.
    r->LokId = 9;
    r->Automatisch = true;
    r->HuidigBlok = blok;
    g.zet(r);
    mdi.LokRijen = {r};
    volger.meldingen.clear();
    mdi.SimulatieMeldingen.clear();
    mdi.Model().SimuleerBezetmelding(9, "4");
    mdi.Simulatie().VerwerkSimulatieMeldingen();
    EXPECT_EQ(!volger.meldingen.empty(), g.toegepast) << g.naam;
    // A report that is not applied must still be waiting: not ready means later, not dropped.
    EXPECT_EQ(mdi.SimulatieMeldingen.empty(), g.toegepast) << g.naam;
    // The entry in force points to this loco, which is destroyed below.
    mdi.Simulatie().SimulatieBezig.clear();
    // Set free by hand, so that the next case starts with a free point 4.
    mdi.Bezetmeldpunten[4]->Bezet = false;
    r->HuidigBlok = r->VolgendBlok = nullptr;
    r->Handregelaar = nullptr;
    // The block is shared by all cases, so the network mark of one may not reach the next.
    blok->Netwerk = false;
    // The record leaves the list before it is destroyed, so the window keeps no pointer to it.
    mdi.LokRijen.clear();
    u_lok::VernietigLokRij(r);
  }
}

TEST_F(SimulatieMeldingen, AReportOfALocoThatDoesNotRunAutomaticallyIsDropped) {
  l[0]->Automatisch = false;
  mdi.Model().SimuleerBezetmelding(1, "2");
  mdi.Model().SimuleerBezetmelding(42, "3");  // no such loco
  mdi.Model().SimuleerBezetmelding(2, "x");   // not a detector number
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  EXPECT_TRUE(volger.meldingen.empty());
  // Gone and not waiting, unlike the reports of a held loco: one that does not run automatically
  // has its report thrown away.
  EXPECT_TRUE(mdi.SimulatieMeldingen.empty());
  EXPECT_TRUE(mdi.Simulatie().SimulatieBezig.empty());

  // While a speed is measured the reports go through without any test.
  mdi.Snelheidsmeting = true;
  // Loco 1 still does not run automatically and loco 2 is held, so both reports would normally
  // fail; measuring lets them through in one step.
  l[1]->Vastgehouden = true;
  mdi.Model().SimuleerBezetmelding(1, "2");
  mdi.Model().SimuleerBezetmelding(2, "3");
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  EXPECT_EQ(volger.meldingen, (std::vector<std::tuple<int, bool, bool>>{{2, true, true}, {3, true, true}}));
  mdi.Snelheidsmeting = false;
}

TEST_F(SimulatieMeldingen, AnOccupiedPointStaysWhileItsLocoIsInTheFirstStopPhaseOrStands) {
  struct Geval {
    const char* naam;
    std::string reeks;
    uint8_t fase, stap;
    bool blijft;
  };
  // The point stays when there is a stop sequence and the loco is in phase 1 or its step is 0.
  // Without a sequence neither helps, as the first case shows with phase 1 and step 0.
  const Geval gevallen[] = {
      {"no stop sequence", "", 1, 0, false},
      {"first phase, moving", "4", 1, 5, true},
      {"later phase, standing", "4", 3, 0, true},
      {"later phase, moving", "4", 3, 5, false},
  };
  for (const Geval& g : gevallen) {
    // Put in force directly, without the queue, and again for each case, because freeing removes
    // the entry.
    mdi.Simulatie().SimulatieBezig = {{4, l[0]}};
    mdi.Bezetmeldpunten[4]->Bezet = true;
    l[0]->StopReeks = g.reeks;
    l[0]->StopReeksFase = g.fase;
    l[0]->HuidigeStap() = g.stap;
    mdi.Simulatie().VerwerkSimulatieMeldingen();
    EXPECT_EQ(mdi.Simulatie().SimulatieBezig.size(), g.blijft ? 1u : 0u) << g.naam;
    EXPECT_EQ(mdi.Bezetmeldpunten[4]->Bezet, g.blijft) << g.naam;
  }
  // A loco taken out of running frees its point at the next step; an index
  // outside the list is forgotten without a point.
  mdi.Simulatie().SimulatieBezig = {{4, l[0]}, {99, l[1]}};
  mdi.Bezetmeldpunten[4]->Bezet = true;
  // With a sequence in phase 1 the point would stay by the rule above, so its release proves that
  // forgetting the loco cut the link.
  l[0]->StopReeks = "4";
  l[0]->StopReeksFase = 1;
  mdi.Model().VergeetLokRij(l[0]);
  mdi.Simulatie().VerwerkSimulatieMeldingen();
  EXPECT_TRUE(mdi.Simulatie().SimulatieBezig.empty());
  EXPECT_FALSE(mdi.Bezetmeldpunten[4]->Bezet);
}

}  // namespace
