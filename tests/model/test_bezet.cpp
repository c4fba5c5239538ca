// Occupancy points: numbers and texts, the detector numbering of the point
// list, a module byte reaching points and blocks with the hold time, the
// passing on of changes, measurements and ghost reports.
#include <gtest/gtest.h>

#include "berichten.h"
#include "u_varfil.h"

#include "modelhulp.h"

using u_varrdn::TBezet;
using u_varrdn::TBezetmelder;
using u_varrdn::TBezetVolger;
using u_varrdn::TBlok;

namespace {

// An item or follower of another unit that records the reports it gets and
// can act on the point while it is told.
class Volger : public TBezetVolger {
 public:
  explicit Volger(TSoort s) : soort(s) {}
  TSoort GeefBezetSoort() const override { return soort; }
  // The report is recorded before the hook runs, so a follower that removes itself from within the
  // hook still shows that it was told.
  void BezetWijziging(TBezet* Punt, bool Bezet) override {
    meldingen.push_back(Bezet);
    // Most tests set no hook, and calling an empty std::function throws, hence the check.
    if (bijMelding) bijMelding(Punt);
  }
  int GeefActieSoort() const override { return actieSoort; }
  bool IsActief() const override { return actief; }

  TSoort soort;
  std::vector<bool> meldingen;
  std::function<void(TBezet*)> bijMelding;
  // With -1 a follower counts neither as an emergency button nor as a blocking action; the tests
  // that need those set 8 or 16.
  int actieSoort = -1;
  bool actief = true;
};

// Builds the definition of one detector module. Eight points belong to it: nummer 3 covers user
// numbers 31 to 38, which are internal numbers 25 to 32.
u_varfil::TFileBztm Selectrix(uint16_t nummer) {
  u_varfil::TFileBztm r;
  r.Soort = "B";
  r.Nummer = nummer;
  r.KanAllesBezet = false;
  return r;
}

}  // namespace

// Each row fixes the command station, the old-name switch and a number, and expects the text shown
// to the user. An HSI input takes precedence over the number: input 17 is the first one of the
// second group of sixteen, giving H2.01.
TEST(Bezet, UserTextsPerCommandStation) {
  Instellingen inst;
  struct Geval {
    uint8_t ds;
    bool naamOld;
    int nummer;
    uint16_t hsi;
    const char* tekst;
  };
  // System 0 counts eight inputs per module from module 0, but leaves numbers up to 8 plain: 9
  // gives (9-1)/8 = 1 and input 1, so 1.1. System 3 counts four per module, so 5 is already 1.1.
  // Systems 2, 6 and 13 use sixteen with a two-digit input. System 15 numbers from zero: 9 is
  // module 9/8+1 = 2, input 9%8+1 = 2, and with old names it is simply 10.
  const std::vector<Geval> gevallen = {
      {0, true, 9, 0, "1.1"},    {0, true, 8, 0, "8"},       {0, true, 17, 0, "2.1"},
      {4, true, 12, 0, "1.4"},   {3, true, 1, 0, "0.1"},     {3, true, 5, 0, "1.1"},
      {2, false, 17, 0, "2.01"}, {2, true, 17, 0, "17"},     {13, false, 1, 0, "1.01"},
      {7, true, 300, 0, "300"},  {15, false, 0, 0, "1.1"},   {15, false, 9, 0, "2.2"},
      {15, true, 9, 0, "10"},    {6, false, 16, 0, "1.16"},  {0, true, 0, 1, "H1.01"},
      {0, true, 0, 17, "H2.01"}, {0, true, 0, 32, "H2.16"},
  };
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.ds;
    u_varia::BztNaamOld = g.naamOld;
    TBezet p;
    p.Nummer = g.nummer;
    p.HsiIngang = g.hsi;
    // The cast to int matters for the failure text: a uint8_t would be streamed as a character
    // instead of a number.
    EXPECT_EQ(p.GetUserNummer(), g.tekst) << int(g.ds) << " " << g.nummer;
  }
}

TEST(Bezet, UserTextTurnsBackIntoTheDetectorNumber) {
  Instellingen inst;
  TBezet p;
  p.Nummer = 9;
  EXPECT_EQ(p.GeefNummer(), 11);
  p.HsiIngang = 17;
  EXPECT_EQ(p.GeefNummer(), -201);
  platform::BerichtVanger vanger;
  u_varia::DigitaalSysteem = 9;
  TBezet q;
  EXPECT_EQ(q.GetUserNummer(), "");
  EXPECT_TRUE(vanger.Bevat("TBezet.GetUserNummer: aanvullen!!"));
}

// A user number is turned into a place in the point list. The list starts at user number 11, so 17
// is found at index 6.
TEST(Bezet, PointListIndexAndUnknownReferences) {
  Instellingen inst;
  TestMdi mdi;
  TBezetmelder module;
  mdi.MaakPunten(9, 16, &module);   // Selectrix user 11 .. 18
  // The last point, user number 18, loses its module here for the check on a point without one
  // further down.
  mdi.Bezetmeldpunten.back()->Module = nullptr;
  EXPECT_EQ(mdi.GeefBezet(11), mdi.Bezetmeldpunten[0]);
  EXPECT_EQ(mdi.GeefBezet(17), mdi.Bezetmeldpunten[6]);
  // Zero and -1 mean that no point was given, so they return null without a log line, even when a
  // context is passed.
  EXPECT_EQ(mdi.GeefBezet(0, "x"), nullptr);
  EXPECT_EQ(mdi.GeefBezet(-1, "x"), nullptr);
  EXPECT_TRUE(mdi.log.empty());
  // Outside the list: reported with its context.
  EXPECT_EQ(mdi.GeefBezet(21, "Bezet bij in blok 4"), nullptr);
  EXPECT_EQ(mdi.log.back(), "!! 2.1: bezetmeldpunt onbekend! (Bezet bij in blok 4)");
  // No HSI-88 interface: a negative number names no point.
  EXPECT_EQ(mdi.GeefBezet(-101), nullptr);
  EXPECT_EQ(mdi.log.back(), "!! H1.01: bezetmeldpunt onbekend!");
  // A point without module is reported and still returned.
  EXPECT_EQ(mdi.GeefBezet(18), mdi.Bezetmeldpunten[7]);
  EXPECT_EQ(mdi.log.back(), "!! 1.8: bezetmeldpunt onbekend!");
  // While the model is built the references are collected instead.
  mdi.OnbekendeBezetmeldpunten = std::make_unique<std::vector<std::string>>();
  const size_t regels = mdi.log.size();
  mdi.GeefBezet(21, "Lengtemeting: a");
  mdi.GeefBezet(21);
  EXPECT_EQ(*mdi.OnbekendeBezetmeldpunten, (std::vector<std::string>{"2.1 Lengtemeting: a", "2.1"}));
  EXPECT_EQ(mdi.log.size(), regels);
}

// HSI inputs are found at base plus input number. With no regular points the base is -1, so input
// 1 is at index 0. User number -216 is module 2, input 16, thus input 32 at index 31; -301 asks
// for a third module while two are active and gives null.
TEST(Bezet, HsiPointsFollowTheRegularOnes) {
  Instellingen inst;
  TestMdi mdi;
  TBezetmelder hsi;
  // Only an HSI-88 interface of two modules: base -1, 32 points.
  mdi.Hsi88Actief = 2;
  mdi.HsiBezetBasis = -1;
  EXPECT_EQ(mdi.GeefBezet(-3), nullptr);
  // The size is cast to int before 1 is subtracted; on an empty list the unsigned size would
  // otherwise wrap around instead of giving -1.
  mdi.HsiBezetBasis = static_cast<int>(mdi.Bezetmeldpunten.size()) - 1;
  for (int i = 1; i <= 32; ++i) {
    auto* p = new TBezet;
    p->Nummer = mdi.HsiBezetBasis + i;
    p->HsiIngang = static_cast<uint16_t>(i);
    p->Module = &hsi;
    mdi.Bezetmeldpunten.push_back(p);
  }
  EXPECT_EQ(mdi.HsiBezetBasis, -1);
  EXPECT_EQ(mdi.GeefBezet(-101)->HsiIngang, 1);
  EXPECT_EQ(mdi.GeefBezet(-216)->HsiIngang, 32);
  EXPECT_EQ(mdi.GeefBezet(-301), nullptr);
  // Module 2, input 2 is input 18, which at base -1 is index 17.
  mdi.ZetBezetmeldpunt(-202, true);
  EXPECT_TRUE(mdi.Bezetmeldpunten[17]->Bezet);
}

TEST(Bezet, HsiNumberWithoutModuleNamesNoRegularPoint) {
  Instellingen inst;
  TestMdi mdi;
  TBezetmelder module;
  mdi.MaakPunten(9, 10, &module);   // Selectrix 11 and 12
  mdi.Hsi88Actief = 1;
  // Two regular points come first, so the base is 1 and HSI input 1 is found at index 2.
  mdi.HsiBezetBasis = static_cast<int>(mdi.Bezetmeldpunten.size()) - 1;
  for (int i = 1; i <= 16; ++i) {
    auto* p = new TBezet;
    p->HsiIngang = static_cast<uint16_t>(i);
    p->Module = &module;
    mdi.Bezetmeldpunten.push_back(p);
  }
  EXPECT_EQ(mdi.GeefBezet(-101)->HsiIngang, 1);
  // -3 has no module: it is no HSI-88 input, and certainly not point 12.
  EXPECT_EQ(mdi.GeefBezet(-3, "x"), nullptr);
  EXPECT_EQ(mdi.log.back(), "!! H0.03: bezetmeldpunt onbekend! (x)");
  // Setting through the same invalid number must not touch a regular point either; index 1 is user
  // number 12.
  mdi.ZetBezetmeldpunt(-3, true);
  EXPECT_FALSE(mdi.Bezetmeldpunten[1]->Bezet);
}

// A move clears the old point only if it still carries this locomotive, and then sets the new one.
// So a late move by one locomotive cannot wipe the link of another.
TEST(Bezet, LocomotiveLinkMovesBetweenPoints) {
  Instellingen inst;
  TestMdi mdi;
  TBezetmelder module;
  mdi.MaakPunten(9, 16, &module);
  FakeLok a, b;
  mdi.VerplaatsBezetLok(a.Rij(), "", "12");
  EXPECT_EQ(mdi.GeefBezet(12)->Lok, a.Rij());
  mdi.VerplaatsBezetLok(b.Rij(), "12", "13");   // 12 is not b's: it stays
  EXPECT_EQ(mdi.GeefBezet(12)->Lok, a.Rij());
  EXPECT_EQ(mdi.GeefBezet(13)->Lok, b.Rij());
  // The destination text names no point, yet the old point is still released.
  mdi.VerplaatsBezetLok(a.Rij(), "12", "Rijden10#0#");
  EXPECT_EQ(mdi.GeefBezet(12)->Lok, nullptr);
  mdi.VerplaatsBezetLok(a.Rij(), "x", "");
  EXPECT_TRUE(mdi.LogBevat("bezetmeldpunt onbekend"));
}

// A Selectrix module with its points and a block that two of them make occupied.
class ModuleNaarBlok : public ::testing::Test {
 protected:
  // Two points, internal 25 and 26, feed one block, while the other six of the module have no
  // block. The block keeps the internal numbers of its occupied points in the text BezetMelders.
  void SetUp() override {
    module = new TBezetmelder;
    module->InitData(Selectrix(3), 0);   // user 31 .. 38, internal 25 .. 32
    mdi.Bezetmelders.push_back(module);
    mdi.MaakPunten(25, 32, module);
    blok = mdi.NieuwBlok(40, 4);
    mdi.GeefBezet(31)->VoegItemToe(blok, false);
    mdi.GeefBezet(32)->VoegItemToe(blok, false);
  }
  Instellingen inst;
  ModelKlok klok;
  TestMdi mdi;
  TBezetmelder* module = nullptr;
  TBlok* blok = nullptr;
};

TEST_F(ModuleNaarBlok, ByteReachesPointsAndBlockWhichIsFreeAfterTheHoldTime) {
  // Bit 0 is the first input of the module: 0x03 sets bits 0 and 1, thus points 31 and 32.
  module->ZetWaarde("\x03");
  EXPECT_TRUE(mdi.GeefBezet(31)->Bezet);
  EXPECT_EQ(blok->BezetMelders, ">25*>26*");
  EXPECT_TRUE(blok->HeeftBezetMelding());
  EXPECT_EQ(mdi.telMeldingen, 2);
  EXPECT_TRUE(mdi.LogBevat("Bezetmeldpunt: 3.1: bezet"));

  // Only bit 0 drops. Bezet follows the module at once, whereas IsBezet and the block keep seeing
  // the point as occupied until the hold time is over. That time lies between the 400 and 600 ms
  // checked below.
  module->ZetWaarde("\x02");
  TBezet* p = mdi.GeefBezet(31);
  EXPECT_FALSE(p->Bezet);
  EXPECT_TRUE(p->IsBezet());   // held while connected
  EXPECT_EQ(blok->BezetMelders, ">25*>26*");
  klok.Verder(400);
  EXPECT_TRUE(p->ControleerVasthouden());
  EXPECT_EQ(blok->BezetMelders, ">25*>26*");
  klok.Verder(200);
  // Time passing alone changes nothing: this call notices the expiry, passes the release to the
  // block and disarms the deadline.
  EXPECT_FALSE(p->ControleerVasthouden());
  EXPECT_FALSE(p->IsBezet());
  EXPECT_EQ(blok->BezetMelders, ">26*");
  EXPECT_EQ(p->VasthoudenTot, u_tick::kNietGewapend);
  // The length has to be given explicitly, since a string built from the literal "\0" would be
  // empty and carry no byte at all.
  module->ZetWaarde(std::string(1, '\0'));
  klok.Verder(600);
  for (TBezet* q : mdi.Bezetmeldpunten) q->ControleerVasthouden();
  EXPECT_TRUE(blok->BezetMelders.empty());
  EXPECT_FALSE(blok->HeeftBezetMelding());
}

// The new occupied report cancels the pending release. The follower is told occupied twice with no
// free in between, and the block still lists the point once.
TEST_F(ModuleNaarBlok, FreeThenOccupiedWithinTheHoldTimeNeverReachesTheBlockAsFree) {
  Volger inBlok(TBezetVolger::TSoort::InBlok);
  mdi.GeefBezet(31)->VoegItemToe(&inBlok, false);
  module->ZetWaarde("\x01");
  module->ZetWaarde(std::string(1, '\0'));
  klok.Verder(300);
  mdi.GeefBezet(31)->ControleerVasthouden();
  module->ZetWaarde("\x01");
  klok.Verder(600);
  // 900 ms after the release the deadline would long have passed; false here means that nothing is
  // being held any more.
  EXPECT_FALSE(mdi.GeefBezet(31)->ControleerVasthouden());
  EXPECT_EQ(inBlok.meldingen, (std::vector<bool>{true, true}));
  EXPECT_EQ(blok->BezetMelders, ">25*");
}

TEST_F(ModuleNaarBlok, WithoutHoldTimeFreeIsPassedOnAtOnce) {
  u_varia::VertraagBzt = 0;
  module->ZetWaarde("\x01");
  module->ZetWaarde(std::string(1, '\0'));
  EXPECT_TRUE(blok->BezetMelders.empty());
  EXPECT_EQ(mdi.GeefBezet(31)->VasthoudenTot, u_tick::kNietGewapend);
}

TEST_F(ModuleNaarBlok, HoldTimeWorksBeyondThe32BitTickRange) {
  // Run the clock past 2^31 ms (about 25 days).
  for (int i = 0; i < 3; ++i) klok.Verder(0x40000000u);
  ASSERT_GT(u_tick::GeefTickCount(), int64_t{INT32_MAX});
  module->ZetWaarde("\x01");
  module->ZetWaarde(std::string(1, '\0'));
  TBezet* p = mdi.GeefBezet(31);
  // The deadline itself must be kept in 64 bits; a truncated one would compare as long past or far
  // ahead.
  EXPECT_GT(p->VasthoudenTot, int64_t{INT32_MAX});
  klok.Verder(100);
  EXPECT_TRUE(p->ControleerVasthouden());
  klok.Verder(500);
  EXPECT_FALSE(p->ControleerVasthouden());
  EXPECT_TRUE(blok->BezetMelders.empty());
}

TEST_F(ModuleNaarBlok, InvertedAndForcedReports) {
  TBezet* p = mdi.GeefBezet(33);
  // Inverting takes effect at once: the point that was free now shows occupied, and the module is
  // marked to force its next reports through.
  p->ZetOmgekeerd(true);
  EXPECT_TRUE(p->Bezet);
  EXPECT_TRUE(module->Forceer);
  // An inverted point reporting 0 is occupied; the forced report goes on.
  p->ZetBezet(false);
  EXPECT_TRUE(p->Bezet);
  EXPECT_TRUE(mdi.LogBevat("Bezetmeldpunt: 3.3: bezet"));
  // The previous call was passed on although it left the state unchanged. The log size shows that
  // the same call without the forcing is silent.
  const size_t regels = mdi.log.size();
  p->ZetBezet(false);   // equal to the state: ignored
  EXPECT_EQ(mdi.log.size(), regels);
  // The start state: a point that shows occupied while not inverted is reset.
  TBezet* q = mdi.GeefBezet(34);
  // Set directly, bypassing ZetBezet, so that no report goes out before the start state is
  // established.
  q->Bezet = true;
  q->ZetBeginStand();
  EXPECT_FALSE(q->Bezet);
  EXPECT_FALSE(q->NogNietGemeld);
}

TEST(Bezet, ChangesAreCountedAsDrivingReportsUnlessWatched) {
  Instellingen inst;
  TestMdi mdi;
  TBezet p;
  p.ZetBezet(true);
  p.ZetMeldingBewaakt();
  // Both changes raise the general counter, but this one no longer counts as a driving report
  // because the point is now watched.
  p.ZetBezet(false);
  EXPECT_EQ(mdi.telMeldingen, 2);
  EXPECT_EQ(mdi.telRijMeldingen, 1);
}

// Followers may change the list while it is being walked. A removed follower must not be called,
// the ones behind it must not be skipped, and memory freed by a hook must not be touched.
TEST(Bezet, FollowersRemovingThemselvesOrOthersDuringTheWalk) {
  Instellingen inst;
  // Without this the release further down would be held back and the followers would not see it
  // within the test.
  u_varia::VertraagBzt = 0;
  TestMdi mdi;
  TBezet p;
  auto* a = new Volger(TBezetVolger::TSoort::Actie);
  auto* b = new Volger(TBezetVolger::TSoort::Tableau);
  auto* c = new Volger(TBezetVolger::TSoort::StartLoc);
  auto* d = new Volger(TBezetVolger::TSoort::Actie);
  std::vector<bool> cMeldingen;
  // a removes itself; b removes c and frees it; d stays.
  a->bijMelding = [a](TBezet* punt) { punt->VerwijderActie(a); };
  b->bijMelding = [c, &cMeldingen](TBezet* punt) {
    punt->VerwijderActie(c);
    // The records are copied out first, because c no longer exists when the test checks them.
    cMeldingen = c->meldingen;
    delete c;
  };
  // The order matters: c comes after b, so it is removed before its turn would come.
  for (auto* v : {a, b, c, d}) p.VoegActieToe(v);
  p.ZetBezet(true);
  EXPECT_EQ(a->meldingen, std::vector<bool>{true});
  EXPECT_EQ(b->meldingen, std::vector<bool>{true});
  EXPECT_TRUE(cMeldingen.empty());
  EXPECT_EQ(d->meldingen, std::vector<bool>{true});
  ASSERT_EQ(p.Volgers->size(), 2u);
  // The hook still refers to c, which has been deleted; running it a second time would use freed
  // memory.
  b->bijMelding = nullptr;
  p.ZetBezet(false);
  EXPECT_EQ(a->meldingen.size(), 1u);
  EXPECT_EQ(b->meldingen, (std::vector<bool>{true, false}));
  EXPECT_EQ(d->meldingen, (std::vector<bool>{true, false}));
  // Only these three are left to free, since the hook of b has already deleted c.
  delete a;
  delete b;
  delete d;
}

TEST(Bezet, ItemsRemovedDuringTheWalkAreNotCalledAndNoneIsSkipped) {
  Instellingen inst;
  TestMdi mdi;
  TBezet p;
  Volger eerste(TBezetVolger::TSoort::InBlok);
  Volger tweede(TBezetVolger::TSoort::HandPunt);
  Volger derde(TBezetVolger::TSoort::InBlok);
  // After both removals the third item has moved to the front of the list. A walk that simply went
  // on to the next index would miss it.
  eerste.bijMelding = [&](TBezet* punt) {
    punt->VerwijderItem(&eerste);
    punt->VerwijderItem(&tweede);
  };
  for (auto* v : {&eerste, &tweede, &derde}) p.VoegItemToe(v, false);
  p.ZetBezet(true);
  EXPECT_EQ(eerste.meldingen.size(), 1u);
  EXPECT_TRUE(tweede.meldingen.empty());
  EXPECT_EQ(derde.meldingen.size(), 1u);
}

// The kind is not judged when the follower is added but when a change is passed on; then it is
// removed uncalled and a line is logged.
TEST(Bezet, UnknownFollowerIsDroppedWithALogLine) {
  Instellingen inst;
  platform::BerichtVanger vanger;
  TestMdi mdi;
  TBezet p;
  Volger v(TBezetVolger::TSoort::InBlok);   // not a follower kind
  p.VoegActieToe(&v);
  p.ZetBezet(true);
  EXPECT_TRUE(v.meldingen.empty());
  EXPECT_TRUE(p.Volgers->empty());
  ASSERT_FALSE(vanger.logregels.empty());
  EXPECT_EQ(vanger.logregels.back(), "TBezet.VerwerkBezetWijziging: aanvullen!");
}

TEST(Bezet, BlockFollowerAndTheItemsText) {
  Instellingen inst;
  platform::BerichtVanger vanger;
  u_varia::DigitaalSysteem = 0;
  TestMdi mdi;
  TBezet p;
  p.Nummer = 9;
  TBlok* blok = mdi.NieuwBlok(7, 12);
  TBlok* ander = mdi.NieuwBlok(8, 0);
  Volger hand(TBezetVolger::TSoort::HandPunt);
  Volger inBlok(TBezetVolger::TSoort::InBlok);
  p.VoegActieToe(blok);
  // With true the block is linked to the point without being entered in its item list, so Items is
  // not even created.
  p.VoegItemToe(blok, true);
  EXPECT_EQ(p.Blok, blok);
  EXPECT_EQ(p.Items, nullptr);
  p.ZetBezet(true);
  ASSERT_EQ(mdi.tableauBlokken.size(), 1u);
  EXPECT_EQ(mdi.tableauBlokken[0].first, blok);
  p.VoegItemToe(blok, false);
  p.VoegItemToe(&hand, false);
  p.VoegItemToe(&inBlok, false);
  // The link moves to the newest block while the earlier one stays in the item list, which is why
  // both turn up in the text below.
  p.VoegItemToe(ander, false);   // a second block: the warning, then the new block
  EXPECT_EQ(p.Blok, ander);
  EXPECT_TRUE(p.HeeftBezetItems());
  EXPECT_TRUE(vanger.Bevat("Bezetmelder 1.1 komt bij meerdere blokken voor. De blokken zijn: 12 en 0."));
  // Four items give three entries, as the InBlok item adds none. The literal is split after \x1B
  // because a hex escape takes in every hex digit that follows, including the 1 of the next entry.
  EXPECT_EQ(p.GetItemsOokBezet(), "1.1,12,Bezet blok: 12\x1B" "1.1,0,Punt een handmatige wisselstraat\x1B"
                                  "1.1,0,Bezet blok: nog geen nummer toegekend!");
}

// An emergency button counts only while its action kind is 8 and it is active. MeldBlokkeerActies
// tells the actions of kind 16 and passes over the others.
TEST(Bezet, EmergencyButtonAndBlockingActions) {
  Instellingen inst;
  TestMdi mdi;
  TBezet p;
  Volger knop(TBezetVolger::TSoort::Actie);
  Volger blokkeer(TBezetVolger::TSoort::Actie);
  blokkeer.actieSoort = 16;
  p.VoegActieToe(&knop);
  p.VoegActieToe(&blokkeer);
  EXPECT_FALSE(p.HeeftNoodstopKnop());
  knop.actieSoort = 8;
  EXPECT_TRUE(p.HeeftNoodstopKnop());
  knop.actief = false;
  EXPECT_FALSE(p.HeeftNoodstopKnop());
  // Set directly, so the followers are not told by an ordinary change and the records show only
  // what MeldBlokkeerActies does.
  p.Bezet = true;
  p.MeldBlokkeerActies();
  EXPECT_EQ(blokkeer.meldingen, std::vector<bool>{true});
  EXPECT_TRUE(knop.meldingen.empty());
}

// ---- Measurements

class Meting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without hold time the release ends a measurement at once, and test mode lets a new length
    // really be set instead of only logged.
    u_varia::VertraagBzt = 0;
    u_varia::TestModus = true;
    blok = mdi.NieuwBlok(5, 5);
    def.omschrijving = "Meetrail";
    def.findloc = "5";
    def.lengterail = 100;   // mm
    ASSERT_TRUE(punt.ControleerLengteMetingen(&def));
    blok->Lok = lok.Rij();
    // Arms the block for one measurement. Starting one clears the flag, so a test that measures
    // again has to set it anew.
    blok->MeetKlaar = true;
    lok.huidig = blok;
  }
  // The train passes the point over Cm centimetres of the model.
  void Passeer(double cm) {
    punt.ZetBezet(true);
    // The distance has to grow between the two reports. It is in full-size kilometres: model
    // centimetres times the scale, divided by 100000 cm per km; at scale 87, 110 cm adds 0.0957.
    lok.afstand += cm * u_varia::SnelSchaalDeler() / 100000.0;
    punt.ZetBezet(false);
  }
  Instellingen inst;
  ModelKlok klok;
  TestMdi mdi;
  FakeLokDiensten diensten;
  FakeLok lok;
  // The point keeps the address of this definition, so changes made by a test after SetUp take
  // effect, and it has to outlive the point.
  u_varfil::TFileLmet def;
  TBezet punt;
  TBlok* blok = nullptr;
};

TEST_F(Meting, LengthFromTheDrivenDistance) {
  Passeer(110);
  // 110 cm driven over the point minus 10 cm of rail.
  EXPECT_TRUE(mdi.LogBevat("Loc 7 start lengtemeting (Meetrail)"));
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten lengte: 100cm (Meetrail)"));
  EXPECT_FALSE(blok->MeetKlaar);
  EXPECT_EQ(punt.MeetLok, nullptr);
  EXPECT_TRUE(lok.gezetteLengtes.empty());   // equal to the train length
}

TEST_F(Meting, ScaleZeroMeasuresAsTheDefaultScale) {
  // The divisor must fall back to a default here; a factor of zero would make every driven
  // distance vanish.
  u_varia::SnelSchaal = 0;
  lok.treinlengte = 80;
  Passeer(110);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten lengte: 100cm (Meetrail)"));
  EXPECT_TRUE(mdi.LogBevat("Loc 7 treinlengte 80cm --> 100cm (20)"));
  EXPECT_EQ(lok.gezetteLengtes, std::vector<int>{100});
}

TEST_F(Meting, ToleranceCountsAgreeingMeasurements) {
  struct Geval {
    int treinlengte, tellerVoor, gemeten, tellerNa;
    std::vector<int> gezet;
    const char* log;
  };
  // With a tolerance of 2, 101 against 100 agrees: the counter rises and 100 is set. A shorter
  // result counts down first: 110 stays while the counter goes from 2 to 1, and at 0 it becomes
  // the average (110+100)/2 = 105. A longer result, 90 to 100, is taken at once and resets the
  // counter.
  const std::vector<Geval> gevallen = {
      {101, 1, 100, 2, {100}, "Loc 7 twee metingen (100cm) vallen binnen de toegestane afwijking"},
      {110, 2, 100, 1, {}, "Loc 7 nog 1 keer te korte lengte meten"},
      {110, 1, 100, 0, {105}, "Loc 7: 2x te kort gemeten -> nu verwerken 110 wordt 105"},
      {90, 2, 100, 0, {100}, "Loc 7 treinlengte 90cm --> 100cm (10)"},
  };
  def.afwijking = 2;
  for (const Geval& g : gevallen) {
    lok.treinlengte = g.treinlengte;
    lok.lengteMetingen = g.tellerVoor;
    lok.gezetteLengtes.clear();
    blok->MeetKlaar = true;
    mdi.log.clear();
    // The 10 cm of rail is added because the measurement subtracts it again.
    Passeer(g.gemeten + 10);
    EXPECT_EQ(lok.lengteMetingen, g.tellerNa) << g.log;
    EXPECT_EQ(lok.gezetteLengtes, g.gezet) << g.log;
    EXPECT_TRUE(mdi.LogBevat(g.log)) << g.log;
  }
}

TEST_F(Meting, LongerThanTheMaximumIsCappedAndReported) {
  def.maxtreinlengte = 60;
  def.meldlanger = true;
  lok.treinlengte = 50;
  Passeer(110);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten lengte 100cm groter dan 60cm"));
  EXPECT_TRUE(mdi.MeldingBevat("Meetrail\n\nLoc 7 gemeten lengte 100cm groter dan 60cm"));
  // The measured 100 is replaced by the maximum of 60, which still differs from the old length of
  // 50 and is therefore set.
  EXPECT_EQ(lok.gezetteLengtes, std::vector<int>{60});
}

TEST_F(Meting, WithoutPortOrFixedLengthTheChangeIsOnlyLogged) {
  u_varia::TestModus = false;
  lok.treinlengte = 80;
  Passeer(110);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 treinlengte 80cm zou worden 100cm (20)"));
  EXPECT_TRUE(lok.gezetteLengtes.empty());
}

TEST_F(Meting, NoLocomotiveWhenTheBlockIsNotArmedOrNextBlockIsRequired) {
  blok->MeetKlaar = false;
  Passeer(110);
  EXPECT_FALSE(mdi.LogBevat("start lengtemeting"));
  blok->MeetKlaar = true;
  // The block is armed this time, but the locomotive has no next block, so it is rejected before a
  // length is measured.
  def.volgendblok = true;
  Passeer(110);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 heeft geen volgend blok gereserveerd in lengtemeting (Meetrail)"));
  EXPECT_FALSE(mdi.LogBevat("gemeten lengte"));
}

TEST_F(Meting, SecondDefinitionOnThePointIsRefused) {
  platform::BerichtVanger vanger;
  u_varfil::TFileLmet tweede;
  tweede.omschrijving = "Tweede";
  EXPECT_FALSE(punt.ControleerLengteMetingen(&tweede));
  EXPECT_TRUE(vanger.Bevat("komt voor bij meerdere lengtemetingen. Dit is niet toegestaan!\nDe volgende "
                           "lengtemeting is hierdoor niet geactiveerd: Tweede"));
  EXPECT_EQ(punt.Lengtemeting, &def);
}

TEST_F(Meting, SpeedAndTimedLengthBetweenTwoPoints) {
  TBezet eind;
  def.lengtesnel = 1000;   // mm between the points
  // The end point refers back to the start point, which holds the definition and stores the
  // results.
  eind.KoppelSnelheidsmeting(&punt);
  EXPECT_TRUE(punt.SnelheidStart);
  lok.treinlengte = 150;
  punt.ZetBezet(true);
  EXPECT_TRUE(lok.meetrit);
  klok.Verder(2000);
  eind.ZetBezet(true);
  // 1 m in 2 s at scale 87: 156.6 km/h.
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten snelheid: 156.60"));
  EXPECT_NEAR(punt.GemetenSnelheid, 156.6, 1e-9);
  // The train has reached the end point but still covers the start point. The driven distance is
  // not changed in this test, so the length can come only from the measured speed and the time
  // occupied.
  klok.Verder(1000);
  punt.ZetBezet(false);
  // Occupied for 3 s at 0.5 m/s of the model: 150 cm, minus 10 cm of rail.
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten lengte: 140cm (Meetrail)"));
  EXPECT_EQ(lok.gezetteLengtes, std::vector<int>{145});   // a shorter length counts half
  EXPECT_FALSE(lok.meetrit);
  EXPECT_EQ(punt.GemetenLengte, 140);
  // The next run: at the end point the length waits for the release again.
  blok->MeetKlaar = true;
  mdi.log.clear();
  punt.ZetBezet(true);
  klok.Verder(2000);
  // The end point is still occupied from the first run; only after a release does the next report
  // count as a change.
  eind.ZetBezet(false);
  eind.ZetBezet(true);
  EXPECT_TRUE(mdi.LogBevat("gemeten snelheid"));
  EXPECT_FALSE(mdi.LogBevat("gemeten lengte"));
  klok.Verder(1000);
  punt.ZetBezet(false);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 gemeten lengte: 140cm (Meetrail)"));
}

TEST_F(Meting, SpeedWithoutConstantRunIsAbandoned) {
  TBezet eind;
  def.lengtesnel = 1000;
  eind.KoppelSnelheidsmeting(&punt);
  punt.ZetBezet(true);
  // Clearing the flag that the start of the measurement set plays a speed change on the way; the
  // end point checks it and gives up.
  lok.meetrit = false;
  klok.Verder(2000);
  eind.ZetBezet(true);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 heeft niet met constante snelheid gereden"));
  EXPECT_EQ(punt.MeetLok, nullptr);
}

TEST_F(Meting, EmergencyStopEndsTheMeasurement) {
  punt.ZetBezet(true);
  ASSERT_EQ(punt.MeetLok, lok.Rij());
  FakeLok ander;
  // Stopping another locomotive leaves this measurement alone, whereas a null pointer ends it for
  // whichever locomotive is being measured.
  punt.StopLengteMeting(ander.Rij());
  EXPECT_EQ(punt.MeetLok, lok.Rij());
  punt.StopLengteMeting(nullptr);
  EXPECT_EQ(punt.MeetLok, nullptr);
  EXPECT_TRUE(mdi.LogBevat("Loc 7 door (nood)stop geen lengtemeting"));
}

TEST_F(Meting, BlockPairsFindTheLocomotiveByItsWay) {
  TBezet paarPunt;
  TBlok* van = mdi.NieuwBlok(11, 11);
  TBlok* naar = mdi.NieuwBlok(12, 12);
  u_varfil::TFileLmet paar;
  paar.omschrijving = "Paar";
  // Pairs are written as from|to and separated by commas. Block 99 does not exist, so that pair is
  // dropped and one remains.
  paar.findloc = "11|12,99|12";
  ASSERT_TRUE(paarPunt.ControleerLengteMetingen(&paar));
  ASSERT_EQ(paarPunt.VanBlokken->size(), 1u);
  FakeLok l;
  van->Lok = l.Rij();
  l.huidig = van;
  l.volgend = naar;
  naar->MeetKlaar = true;
  // In direction 1 the locomotive is still in the from-block and has the to-block as its next one.
  // The to-block is the one that must be armed.
  paar.huidigblok = 1;
  paarPunt.ZetBezet(true);
  EXPECT_EQ(paarPunt.MeetLok, l.Rij());
  EXPECT_FALSE(naar->MeetKlaar);
  paarPunt.ZetBezet(false);
  // Direction 2: the locomotive has entered the to-block.
  paar.huidigblok = 2;
  l.vorig = van;
  l.huidig = naar;
  paarPunt.ZetBezet(true);
  EXPECT_EQ(paarPunt.MeetLok, l.Rij());
}

// ---- Ghost reports

class Spook : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::SpookTrein = 1;
    u_varia::SpookVt = true;
    u_varia::SpookActief = true;
    blok = mdi.NieuwBlok(3, 3);
    punt.Nummer = 9;
    punt.VoegItemToe(blok, false);
    // The block starts out free and without a locomotive, so a report on its point has no
    // explanation.
    blok->SpookStatus = 1;
  }
  Instellingen inst;
  ModelKlok klok;
  TestMdi mdi;
  TBezet punt;
  TBlok* blok = nullptr;
};

TEST_F(Spook, ReportOnAFreeBlockStopsTheLayout) {
  punt.ZetBezet(true);
  EXPECT_EQ(mdi.noodstopWissels, 1);
  EXPECT_TRUE(mdi.MeldingBevat("In Bloknummer: 3 komt op bezetmeldpunt 1.1 een spookmelding binnen!"));
  EXPECT_TRUE(blok->Knipperen);
}

TEST_F(Spook, NotJudgedWithinTheGhostTimeAfterTheReleaseNorWhenExplained) {
  u_varia::VertraagBzt = 0;
  punt.ZetBezet(true);
  punt.ZetBezet(false);
  // The first report already raised the alarm; its traces are wiped so that the checks below see
  // only what comes later.
  mdi.noodstopWissels = 0;
  mdi.noodstop = false;
  mdi.meldingen.clear();
  // One second after the release is still within the ghost time, while the 3100 ms used further on
  // is beyond it.
  klok.Verder(1000);
  punt.ZetBezet(true);
  EXPECT_EQ(mdi.noodstopWissels, 0);
  punt.ZetBezet(false);
  klok.Verder(3100);
  blok->HandBlok = true;   // an occupied block explains the report
  punt.ZetBezet(true);
  EXPECT_TRUE(mdi.meldingen.empty());
  punt.ZetBezet(false);
  blok->HandBlok = false;
  klok.Verder(3100);
  // The block is free again and the ghost time has passed, so this exemption is the only thing
  // left that can keep the report quiet.
  punt.ZetGeenSpookControle();
  punt.ZetBezet(true);
  EXPECT_TRUE(mdi.meldingen.empty());
}

TEST_F(Spook, ReservedBlockWithoutLocomotiveReports) {
  blok->Status = 1;
  // With the emergency stop for ghosts switched off, the report on a reserved block goes to the
  // log only, without a stop or a message.
  u_varia::SpookNood = false;
  punt.ZetBezet(true);
  EXPECT_EQ(mdi.noodstopWissels, 0);
  EXPECT_TRUE(mdi.LogBevat("In Bloknummer: 3 komt op bezetmeldpunt 1.1 een spookmelding binnen!"));
  EXPECT_TRUE(mdi.meldingen.empty());
}
