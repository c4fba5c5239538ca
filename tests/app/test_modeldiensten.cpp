// Services of the main window around the model: sending the stored element
// states, drive windows, the start phase, stopping all locomotives, the Lenz
// reading at once and the ECoS turnout check.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "Sein.h"
#include "Wissels.h"
#include "mdihulp.h"
#include "u_f_mdi_rijwindow.h"

namespace {

// Elements that record a re-send instead of queuing it.
struct NepWissel : Wissels::TWissel {
  int opnieuw = 0;
  void StuurStandOpnieuw() override { ++opnieuw; }
};
struct NepSein : Wissels::TSein {
  int opnieuw = 0;
  void StuurStandOpnieuw() override { ++opnieuw; }
};
struct NepSchakelaar : Wissels::TSchakelaar {
  int opnieuw = 0;
  void StuurStandOpnieuw() override { ++opnieuw; }
};

// The pointer leads to a static int, the same one on each call. It can serve as the identity of a
// decoder, but nothing may read a TWisselDec through it.
u_varrdn::TWisselDec* Token() {
  static int t;
  return reinterpret_cast<u_varrdn::TWisselDec*>(&t);
}

class Diensten : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

// What one call of InitWisselsEnSeinen did to one element.
enum Uitkomst { Niets, Opnieuw, HeenEnWeer, Later };

// The queue is declared first so that it outlives the turnouts that hold its address. The list
// points at members of the same object, so a copied Baan would still refer to the elements of the
// original.
struct Baan {
  TWisselOpdrachtRij rij;
  NepWissel wissel;
  NepSein sein;
  NepSchakelaar schakelaar;
  NepWissel kind10;   // function-decoder kind 10
  NepWissel altijd;   // "Altijd initialiseren"
  std::vector<Wissels::TWisselPre*> lijst{&wissel, &sein, &schakelaar, &kind10, &altijd};
  Baan() {
    // Only the three turnouts get a number, a decoder token and the queue. The signal and the
    // switch are judged without the queue, by their re-send counter or their output marks.
    for (auto* w : {&wissel, &kind10, &altijd}) {
      w->SetWisselType(Wissels::wtNormaal);
      w->ZetWisselNummer(5);
      w->ZetDecoder(1, Token());
      w->ZetInBedrijf(&rij);
    }
    kind10.FunctieDecoderSoort = 10;
    altijd.AltijdInitialiseren = true;
  }
  // A counted re-send decides first, then the mark for sending later, and only then the queue. The
  // three turnouts share that queue, so a filled one shows that orders were placed but not by
  // which turnout.
  Uitkomst Van(NepWissel& w) const {
    if (w.opnieuw) return Opnieuw;
    if (w.InitZenden) return Later;
    return rij.Aantal() ? HeenEnWeer : Niets;
  }
  Uitkomst VanSein() const {
    if (sein.opnieuw) return Opnieuw;
    return sein.UitgangNogZenden[1] ? Later : Niets;
  }
};

TEST_F(Diensten, SendingTheStoredStatesFollowsTheModeAndTheSettings) {
  struct Geval {
    const char* naam;
    uint8_t modus;
    std::function<void(Baan&)> zet;
    Uitkomst wissel, sein, schakelaar, kind10, altijd;
  };
  // Mode 0 listens to InitSw: with 2 the ordinary elements stay silent, while mode 1 sends them
  // with that same value. Mode 2 looks at InitWisOpn and InitSeinOpn separately, so when only the
  // signals are asked for, even kind 10 and the always-initialise turnout are left alone.
  const Geval gevallen[] = {
      {"never: only kind 10 and always-initialise", 0, [](Baan&) { u_varia::InitSw = 2; },
       Niets, Niets, Niets, Opnieuw, Opnieuw},
      {"once after loading", 0, [](Baan&) { u_varia::InitSw = 1; },
       Opnieuw, Opnieuw, Opnieuw, Opnieuw, Opnieuw},
      {"by hand sends everything", 1, [](Baan&) { u_varia::InitSw = 2; },
       Opnieuw, Opnieuw, Opnieuw, Opnieuw, Opnieuw},
      {"after the stop: turnouts again, signals not", 2,
       [](Baan&) { u_varia::InitWisOpn = true; }, Opnieuw, Niets, Opnieuw, Opnieuw, Opnieuw},
      {"after the stop: signals later", 2,
       [](Baan&) { u_varia::InitSeinOpn = true; u_varia::SeinLater = true; },
       Niets, Later, Niets, Niets, Niets},
      {"turnouts later", 0, [](Baan&) { u_varia::WisselLater = true; },
       Later, Opnieuw, Opnieuw, Later, Later},
      {"an occupied turnout goes at once", 0,
       [](Baan& b) { u_varia::WisselLater = true; b.wissel.Bezet = true; },
       Opnieuw, Opnieuw, Opnieuw, Later, Later},
      {"there and back", 0, [](Baan& b) { b.wissel.HeenEnWeer = true; },
       HeenEnWeer, Opnieuw, Opnieuw, Opnieuw, Opnieuw},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The rows write global settings, so each one begins from the standard values; otherwise
    // WisselLater from one row would still be set in the next.
    StandaardInstellingen::Zet();
    Baan baan;
    g.zet(baan);
    TestMdi mdi;
    mdi.Elementen = &baan.lijst;
    // VanSein reads these marks after the call, so they start cleared: a mark found set then comes
    // from InitWisselsEnSeinen.
    baan.sein.UitgangNogZenden.fill(false);

    mdi.InitWisselsEnSeinen(g.modus);
    EXPECT_EQ(baan.Van(baan.wissel), g.wissel);
    EXPECT_EQ(baan.VanSein(), g.sein);
    EXPECT_EQ(baan.schakelaar.opnieuw ? Opnieuw : Niets, g.schakelaar);
    // The shared queue is left out here, because an order in it may belong to the ordinary
    // turnout, as in the row "there and back".
    EXPECT_EQ(baan.kind10.opnieuw ? Opnieuw : baan.kind10.InitZenden ? Later : Niets, g.kind10);
    EXPECT_EQ(baan.altijd.opnieuw ? Opnieuw : baan.altijd.InitZenden ? Later : Niets, g.altijd);
    mdi.Elementen = nullptr;
  }
}

TEST_F(Diensten, ATurnoutOutsideTheOverlapListIsNotSentAndWithoutALayoutViewNothingIs) {
  Baan baan;
  // The list exists but names only kind10, which is what keeps the ordinary turnout from being
  // sent. A turnout without such a list, like those in the previous test, is not held back.
  std::vector<Wissels::TBezetPaar> paren{{0, 3, &baan.kind10, nullptr}};
  baan.wissel.BezetParen = &paren;
  TestMdi mdi;
  // No element list has been set yet, so even mode 1, which sends everything, has nothing to work
  // on.
  mdi.InitWisselsEnSeinen(1);
  EXPECT_EQ(baan.sein.opnieuw, 0);
  mdi.Elementen = &baan.lijst;
  mdi.InitWisselsEnSeinen(1);
  EXPECT_EQ(baan.wissel.opnieuw, 0);
  EXPECT_EQ(baan.sein.opnieuw, 1);
  // BezetParen points at the vector and not at its contents, so the turnout sees the new pair even
  // if the vector moves its storage. The next call then sends it for the first time.
  paren.push_back({0, 0, &baan.wissel, nullptr});
  mdi.InitWisselsEnSeinen(1);
  EXPECT_EQ(baan.wissel.opnieuw, 1);
}

// Tokens stand in for the run records: the window-open mark is not written.
class TokenMdi : public TestMdi {
 public:
  TokenMdi() { ZetLokHaken(std::make_unique<Haken>(*this)); }

 private:
  struct Haken : TestLokHaken {
    using TestLokHaken::TestLokHaken;
    void ZetRijwindowOpen(u_lok::TLokRij*, int64_t) override {}
  };
};

TEST_F(Diensten, DriveWindowsAreReusedAndLimited) {
  TokenMdi mdi;
  // Locomotive 7 is left out on purpose: further down it plays the one that is not active.
  mdi.LokRijen = {LokToken(0), LokToken(1), LokToken(2), LokToken(3)};
  for (int i = 0; i < 3; ++i) mdi.ToonRijwindow(LokToken(i), 1);
  ASSERT_EQ(mdi.Rijwindows.size(), 3u);
  EXPECT_EQ(mdi.Rijwindows[2]->Lok, LokToken(2));
  // The locomotive's own window is used again.
  mdi.ToonRijwindow(LokToken(1), 1);
  EXPECT_EQ(mdi.Rijwindows.size(), 3u);
  // A fourth locomotive asking for a free window finds the maximum reached.
  mdi.ToonRijwindow(LokToken(3), 1);
  EXPECT_EQ(mdi.Rijwindows.size(), 3u);
  // The whole log is compared, so this also shows that opening the first three windows and reusing
  // one of them logged nothing.
  EXPECT_EQ(vanger.logregels, std::vector<std::string>{"Het maximum aantal rijwindows is bereikt!"});
  // Without the flag an unlocked window takes it.
  mdi.ToonRijwindow(LokToken(3), 0);
  EXPECT_EQ(mdi.Rijwindows[0]->Lok, LokToken(3));
  // A locomotive that is not active empties the window.
  mdi.ToonRijwindow(LokToken(7), 0);
  EXPECT_EQ(mdi.Rijwindows[0]->Lok, nullptr);
}

TEST_F(Diensten, ClosingTheOtherDriveWindowsSparesTheOwnAndTheMinimised) {
  TokenMdi mdi;
  mdi.LokRijen = {LokToken(0), LokToken(1), LokToken(2)};
  mdi.ToonRijwindow(LokToken(0), 1);
  mdi.SluitAndereRijwindows(LokToken(0));  // one window: nothing
  EXPECT_EQ(mdi.Rijwindows.size(), 1u);
  mdi.ToonRijwindow(LokToken(1), 1);
  // The flags are bits: 1 asks for a free window and 2 opens it minimised.
  mdi.ToonRijwindow(LokToken(2), 1 | 2);  // minimised
  ASSERT_EQ(mdi.Rijwindows.size(), 3u);
  EXPECT_TRUE(mdi.Rijwindows[2]->IsGeminimaliseerd());
  // Three windows are open now. Locomotive 0 is the one named and locomotive 2 is minimised, so
  // only the window of locomotive 1 closes and the other two keep their order.
  mdi.SluitAndereRijwindows(LokToken(0));
  ASSERT_EQ(mdi.Rijwindows.size(), 2u);
  EXPECT_EQ(mdi.Rijwindows[0]->Lok, LokToken(0));
  EXPECT_EQ(mdi.Rijwindows[1]->Lok, LokToken(2));
}

TEST_F(Diensten, TheStartPhaseClearsReservationsExceptSharedCrossings) {
  TestMdi mdi;
  Wissels::TWissel gewoon, gedeeld;
  gedeeld.NetwerkRol = 2;
  for (auto* w : {&gewoon, &gedeeld}) w->ReserveringLok = LokToken(0);
  mdi.Wissels = {&gewoon, &gedeeld};
  // The clock moves on during the test; the wide margin keeps this moment in the future, and so
  // the start phase in force.
  mdi.WisselsVrijMoment = u_tick::GeefTickCount() + 100000;
  mdi.WisselsVrijMaken = true;
  EXPECT_TRUE(mdi.IsOpstartFase());
  // The result is false during the start phase, yet the reservations are cleared by this same
  // call. Only the turnout with NetwerkRol 2 keeps its locomotive.
  EXPECT_FALSE(mdi.Model().MaakWisselsVrij(true));
  EXPECT_EQ(gewoon.ReserveringLok, nullptr);
  EXPECT_NE(gedeeld.ReserveringLok, nullptr);
  mdi.WisselsVrijMoment = 0;
  EXPECT_FALSE(mdi.IsOpstartFase());
  // Called outside the start phase, it returns true and the phase is in force again afterwards.
  EXPECT_TRUE(mdi.Model().MaakWisselsVrij(false));
  EXPECT_TRUE(mdi.IsOpstartFase());
  // The turnouts are locals declared after the window and are destroyed before it, so the window
  // must not keep their addresses.
  mdi.Wissels.clear();
}

TEST_F(Diensten, StoppingAllLocomotives) {
  struct Geval {
    bool afsluiten;
    bool nulNood;
    std::vector<std::string> verwacht;
  };
  // The lists fix the order of the calls as well as their number. Closing down gives StopLok 13
  // instead of 7 and ends after the first WisHandEnTest, without a hand step or running count.
  // NulNood drops the drive command that follows VrijgevenObjecten, but the one before HandStap 0
  // stays.
  const Geval gevallen[] = {
      {false, false,
       {"StopLok 7", "VrijgevenObjecten", "NieuwRijcommando", "WisHandEnTest", "WisHandEnTest", "NieuwRijcommando",
        "HandStap 0", "AantalRijdend 0"}},
      {true, false, {"StopLok 13", "VrijgevenObjecten", "NieuwRijcommando", "WisHandEnTest"}},
      {false, true,
       {"StopLok 7", "VrijgevenObjecten", "WisHandEnTest", "WisHandEnTest", "NieuwRijcommando", "HandStap 0",
        "AantalRijdend 0"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.afsluiten);
    u_varia::NulNood = g.nulNood;
    TestMdi mdi;
    // 0 automatic, 1 driven by hand, 2 standing still.
    mdi.LokRijen = {LokToken(0), LokToken(1), LokToken(2)};
    // Tokens have no run record to question, so these lists supply the answers: 0 is in both, 1
    // only runs, and 2 is in neither.
    mdi.Automatisch = {LokToken(0)};
    mdi.Rijdend = {LokToken(0), LokToken(1)};
    mdi.StopAlleLokRijen(g.afsluiten);
    EXPECT_EQ(mdi.Aanroepen, g.verwacht);
  }
}

// Without a test's stand-in the main window asks the run record itself: a
// trailing unit of a traction never counts as automatic, and a loco that
// still has a step, or one it wants, does not stand still.
TEST_F(Diensten, TheMainWindowAsksTheRunRecordWhetherALocoRunsAutomaticallyOrStands) {
  struct EigenVragen {
    TestMdi venster;
    // This is the window's own set of hooks, not the one the tests put in its place, so the
    // questions reach the real run records. It refers to venster and therefore has to be declared
    // after it.
    u_f_mdi::Tf_mdi::TLokHaken eigen{venster};
    bool Automatisch_(u_lok::TLokRij* r) { return eigen.IsAutomatisch(r); }
    bool Stil(u_lok::TLokRij* r) { return eigen.StaatStil(r); }
  } mdi;
  u_lok::TLokRij automatisch, achteraan, rijdend, stil;
  automatisch.Automatisch = true;
  achteraan.Automatisch = true;
  achteraan.TractieRol = 2;
  rijdend.Stap = 5;
  EXPECT_TRUE(mdi.Automatisch_(&automatisch));
  EXPECT_FALSE(mdi.Automatisch_(&achteraan));
  EXPECT_FALSE(mdi.Automatisch_(&stil));
  // A missing run record counts as not automatic and, at the end of this test, as standing still.
  EXPECT_FALSE(mdi.Automatisch_(nullptr));
  EXPECT_FALSE(mdi.Stil(&rijdend));
  EXPECT_TRUE(mdi.Stil(&stil));
  EXPECT_TRUE(mdi.Stil(nullptr));
}

TEST_F(Diensten, TheLenzReadingAtOnceOnlyOnLenz) {
  for (uint8_t ds : {0, 4}) {
    SCOPED_TRACE(static_cast<int>(ds));
    u_varia::DigitaalSysteem = ds;
    TestMdi mdi;
    u_varia::TickNu = u_tick::GeefTickCount();
    // An arbitrary value that shows whether the call touched the poll moment: system 4 reads once
    // and disarms it, system 0 leaves 12345 as it was.
    mdi.PollMoment = 12345;
    mdi.LenzPolBezetmeldersNu();
    EXPECT_EQ(mdi.LeesAantal, ds == 4 ? 1 : 0);
    EXPECT_EQ(mdi.PollMoment, ds == 4 ? u_tick::kNietGewapend : 12345);
  }
}

TEST_F(Diensten, TurnoutsKnownToTheEcosThatAreWiredTheWrongWayAreListed) {
  struct EcosMdi : TestMdi {
    std::vector<uint16_t> bekend{5, 7, 9};
    struct Haken : TestHaken {
      explicit Haken(EcosMdi& m) : TestHaken(m), e(m) {}
      EcosMdi& e;
      // Stands in for the central's answer: an address is known when it occurs in bekend.
      bool EcosMarkeerWissel(uint16_t adres, uint8_t) override {
        return std::find(e.bekend.begin(), e.bekend.end(), adres) != e.bekend.end();
      }
    };
    EcosMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }
  } mdi;
  Wissels::TWissel a, b, c, d;
  a.ZetWisselNummer(5);   // known, wrong way
  a.FoutAangesloten = true;
  b.ZetWisselNummer(7);   // known, fine
  c.ZetWisselNummer(9);   // known three-way, second motor wrong way
  c.SetWisselType(Wissels::wtDrieweg);
  // Address 10 is not in bekend. The turnout is still reported, as 9/10, so knowing the first
  // address of a three-way turnout is enough.
  c.ZetNummerDrieweg(10);
  c.FoutAangesloten2 = true;
  d.ZetWisselNummer(11);  // not known
  d.FoutAangesloten = true;
  // All four get the same kind, which leaves the known addresses and the wiring flags to make the
  // difference between them.
  for (auto* w : {&a, &b, &c, &d}) w->FunctieDecoderSoort = 11;
  mdi.Wissels = {&a, &b, &c, &d};
  mdi.RunWerk().ControleerCentraleWissels();
  EXPECT_TRUE(a.InCentraleGedefinieerd);
  EXPECT_FALSE(d.InCentraleGedefinieerd);
  ASSERT_EQ(vanger.logregels.size(), 1u);
  // Both faulty turnouts share one message. Number 7 is known but wired correctly, so it does not
  // appear between 5 and 9/10.
  EXPECT_NE(vanger.logregels[0].find("niet zal werken:\n5, 9/10"), std::string::npos) << vanger.logregels[0];
  mdi.Wissels.clear();
}

TEST_F(Diensten, BlinkingStartsForTheFirstBlockThatAsks) {
  struct KnipperMdi : TestMdi {
    int gevraagd = 0;
    struct Werk : TestRunWerk {
      explicit Werk(KnipperMdi& m) : TestRunWerk(m), k(m) {}
      KnipperMdi& k;
      // Answers yes to the second question only, so the counter tells how far the search went: 2
      // of the 3 blocks means it stopped at the first yes.
      bool BlokKnippert(u_varrdn::TBlok*) override { return ++k.gevraagd == 2; }
    };
    KnipperMdi() { ZetRunWerk(std::make_unique<Werk>(*this)); }
  } mdi;
  int blokken[3];
  // The blocks are plain ints behind a cast: good enough to be counted and passed on, but not to
  // be read. They leave the list at the end, before the window is torn down.
  for (int& b : blokken) mdi.Blokken.push_back(reinterpret_cast<u_varrdn::TBlok*>(&b));
  u_varia::DefTijd = 3000;
  mdi.RunWerk().StartKnipperenIndienNodig();
  EXPECT_TRUE(u_varia::KnipperenActief);
  EXPECT_EQ(mdi.gevraagd, 2);
  EXPECT_NE(mdi.DefTabMoment, u_tick::kNietGewapend);
  mdi.RunWerk().StartKnipperenIndienNodig();  // already blinking: no new look
  EXPECT_EQ(mdi.gevraagd, 2);
  mdi.Blokken.clear();
}

}  // namespace
