// The train length of a run record and the train data kept in blocks:
// setting and taking away the length with and without the locomotive's own
// length, storing wagons (with train type and cab car) in the current block
// and taking them again, multiple tractions, the deferred cab car and the
// cab car's orientation on a fixed route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "U_basis.h"
#include "lokhulp.h"
#include "u_lok_model.h"
#include "u_lok_treinlengte.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varrdn_blok.h"

namespace {

// Keeps the calls that reach the main window in call order and does nothing else with them, so a
// test can check which cab cars were uncoupled and which addresses were claimed. The two lists are
// separate, so the order between both kinds of call is not visible.
class TreinMdi : public testhulp::TestMdi {
 public:
  std::vector<u_varfil::TFileStuu*> ontkoppeld;
  std::vector<std::pair<uint16_t, bool>> massoth;
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) override { ontkoppeld.push_back(Stuurstand); }
  void MassothLocOpdracht(uint16_t Adres, bool Claim) override { massoth.emplace_back(Adres, Claim); }
};

// Locomotive records are kept in rijen_ and blocks in model_.Blokken, and TearDown cleans up both.
// Unless a test changes it, LengteIncLoc is true: a train length then includes the locomotive's
// own 20.
class Treinlengte : public testhulp::LokRijTest {
 protected:
  void SetUp() override {
    LokRijTest::SetUp();
    // Set after the base SetUp, so model_ replaces whatever model the base put there.
    u_varrdn::f_mdi = &model_;
    u_varia::LengteIncLoc = true;
    u_varia::StuurOpslaan = 0;
    route_.id = 77;
  }
  void TearDown() override {
    // Blocks and records point at each other. Both directions are cut before a record is
    // destroyed, and the blocks go last, so neither side is left with a pointer to something gone.
    for (u_varrdn::TBlok* b : model_.Blokken) b->Lok = nullptr;
    for (u_lok::TLokRij* r : rijen_) {
      // route_ is a member of the fixture, so the record only borrows it and lets go before it is
      // destroyed.
      r->VasteRoute = nullptr;
      r->HuidigBlok = nullptr;
      u_lok::VernietigLokRij(r);
    }
    U_basis::LeegObjectLijst(model_.Blokken);
    u_varia::LengteIncLoc = true;
    u_varia::StuurOpslaan = 0;
    u_varia::DigitaalSysteem = 0;
    LokRijTest::TearDown();
  }

  // A locomotive of length 20 (LengteLoc 200) with train length Lengte, in
  // the table so that a train type can be given to it.
  u_lok::TLokRij* Lok(int Lengte, int32_t LengteLoc = 200) {
    // Name and address follow the number of records made so far, so they differ within a test: L0
    // has address 3, L1 has address 4.
    u_varfil::TFileLoko* loko = NieuweLok("L" + std::to_string(rijen_.size()), static_cast<uint16_t>(3 + rijen_.size()));
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->LokId = loko->id;
    r->LengteLoc = LengteLoc;
    r->TreinLengte = static_cast<uint16_t>(Lengte);
    // Starts as unchanged, so a test that finds it true knows the call under test set it.
    r->Wijzig = false;
    rijen_.push_back(r);
    return r;
  }
  // The number is the id cut to 16 bits, so ids must stay below 65536 to remain distinct.
  u_varrdn::TBlok* Blok(int32_t Id) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    model_.Blokken.push_back(b);
    return b;
  }
  u_varfil::TFileStuu* Stuurstand(uint16_t Adres) {
    u_varfil::TFileStuu* s = u_varfil::LeesStuu("");
    s->adres = Adres;
    // A block keeps only the id of a cab car, so the record must be in the table to be found again
    // when the train is taken.
    EXPECT_TRUE(u_varfil::SchrijfStuu(s));
    return s;
  }
  u_varfil::TFileType* Type() {
    u_varfil::TFileType* t = u_varfil::LeesType("");
    EXPECT_TRUE(u_varfil::SchrijfType(t));
    return t;
  }
  // Puts the locomotive on a fixed route whose current step has cab-car
  // position Positie.
  void OpRoute(u_lok::TLokRij* r, uint8_t Positie) {
    r->VasteRoute = &route_;
    // The route has one step and the index points at it; the position is read from that step, so
    // both must be set.
    r->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
    (*r->VasteRouteStappen)[0].VanuitKant = Positie;
    r->VasteRouteIndex = 0;
  }

  TreinMdi model_;
  // Shared by the records a test puts on a route; the position differs per record because each has
  // its own list of steps.
  u_varfil::TFileDvhe route_;
  std::vector<u_lok::TLokRij*> rijen_;
};

// The own length is kept in tenths: 25 is 2.5 and gives 2, 35 is 3.5 and gives 4, 205 gives 20 and
// 215 gives 22. Always rounding halves up would fail on 25 and 205.
TEST_F(Treinlengte, TheOwnLengthIsRoundedHalvesToEven) {
  for (auto [tienden, eigen] : {std::pair{200, 20}, {25, 2}, {35, 4}, {204, 20}, {205, 20}, {215, 22}, {0, 0}}) {
    u_lok::TLokRij* r = Lok(0, tienden);
    EXPECT_EQ(u_lok::GeefEigenLengte(*r), eigen) << tienden;
  }
}

// Without the locomotive in the length, its own 20 goes off the input: 150 gives 130. The cap
// comes after that, since 1500 - 20 is still over 999; capping first would give 979. An input
// below 1 is ignored, but a result below 0 is stored as 0. With the option a leader also takes off
// its unit: 150 - 20 - 40 = 90.
TEST_F(Treinlengte, SettingTheLength) {
  struct Geval {
    const char* naam;
    bool metLoc;
    int invoer;
    bool tractie;     // the option and a leader with one coupled locomotive of 40
    int verwacht;
    bool gewijzigd;
  };
  const Geval gevallen[] = {
      {"with the locomotive", true, 150, false, 150, true},
      {"without the locomotive", false, 150, false, 130, true},
      {"capped at 999", true, 1500, false, 999, true},
      {"capped without the locomotive", false, 1500, false, 999, true},
      {"shorter than the locomotive gives 0", false, 15, false, 0, true},
      {"a length below 1 changes nothing", true, 0, false, 500, false},
      {"a negative length changes nothing", false, -5, false, 500, false},
      {"the same length is no change", true, 500, false, 500, false},
      {"the coupled locomotives' lengths go off", false, 150, true, 90, true},
      {"with the locomotive nothing goes off", true, 150, true, 150, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::LengteIncLoc = g.metLoc;
    // Starting at 500 makes an ignored input visible, as no other row ends at that value.
    u_lok::TLokRij* r = Lok(500);
    // Without a length of its own: its train length is 40 (its own length
    // would count as well).
    u_lok::TLokRij* gekoppeld = Lok(40, 0);
    if (g.tractie) {
      r->TractieRol = 1;
      r->Tractie = {gekoppeld};
    }
    u_lok::ZetTreinlengte(r, g.invoer, g.tractie);
    EXPECT_EQ(r->TreinLengte, g.verwacht);
    // An equal length must not mark the record as changed.
    EXPECT_EQ(r->Wijzig, g.gewijzigd);
  }
  u_lok::ZetTreinlengte(nullptr, 100, false);   // no record: nothing
}

// Role and option must both hold. If either were overlooked, the coupled 40 would go off too and
// the result would be 90 instead of 130.
TEST_F(Treinlengte, TheCoupledLengthsGoOffOnlyWithTheOptionForALeader) {
  u_varia::LengteIncLoc = false;
  u_lok::TLokRij* r = Lok(500);
  r->Tractie = {Lok(40)};
  r->TractieRol = 2;   // trailing: its coupled list does not count
  u_lok::ZetTreinlengte(r, 150, true);
  EXPECT_EQ(r->TreinLengte, 130);
  r->TractieRol = 1;
  u_lok::ZetTreinlengte(r, 150, false);
  EXPECT_EQ(r->TreinLengte, 130);
}

// The rebuild needs a real change and a record with LengteAfhankelijk set. The first call changes
// 100 to 150 without the flag, the second has the flag but no change, and only the third, to 160,
// has both.
TEST_F(Treinlengte, AChangeRebuildsLengthDependentRestrictionsOnly) {
  u_lok::TLokRij* r = Lok(100);
  u_lok::ZetTreinlengte(r, 150, false);
  EXPECT_EQ(diensten_.bouwBeperkingen, 0);
  r->LengteAfhankelijk = true;
  u_lok::ZetTreinlengte(r, 150, false);   // no change
  EXPECT_EQ(diensten_.bouwBeperkingen, 0);
  u_lok::ZetTreinlengte(r, 160, false);
  EXPECT_EQ(diensten_.bouwBeperkingen, 1);
}

// The return value is the wagon length taken off, which a store can put in a block. With the
// locomotive included, 150 gives 130 and leaves 20; a length of 10, shorter than the locomotive,
// gives 0 and is raised to 20. Wijzig is set even where the length stays the same, unlike in
// ZetTreinlengte.
TEST_F(Treinlengte, TakingTheWagonsAway) {
  struct Geval {
    bool metLoc;
    int lengte, weg, blijft;
  };
  for (const Geval& g : {Geval{true, 150, 130, 20}, Geval{false, 130, 130, 0}, Geval{true, 10, 0, 20},
                         Geval{true, 20, 0, 20}, Geval{false, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(g.metLoc) + " " + std::to_string(g.lengte));
    u_varia::LengteIncLoc = g.metLoc;
    u_lok::TLokRij* r = Lok(g.lengte);
    EXPECT_EQ(u_lok::WisTreinlengte(*r), g.weg);
    EXPECT_EQ(r->TreinLengte, g.blijft);
    EXPECT_TRUE(r->Wijzig);
  }
}

// Every mode against a locomotive (length 150 of which 20 its own, a train
// type and a cab car) in a block that holds a stored part (130, a train type
// and another cab car).
TEST_F(Treinlengte, TheModes) {
  // In the table below, a stored type of 1 only marks that the locomotive's own type is expected;
  // the real id is filled in at the check.
  u_varfil::TFileType* eigenType = Type();
  u_varfil::TFileType* blokType = Type();
  struct Geval {
    int modus;
    int lengte;                 // the locomotive's train length afterwards
    int bewaard;                // the block's stored length afterwards
    int32_t blokType;           // the block's stored train type afterwards
    bool eigenStuurstand;       // the locomotive keeps its own cab car
    bool blokStuurstand;        // the locomotive has the block's cab car
    bool typeGewijzigd;         // the locomotive got the block's train type
  };
  // Storing adds to nothing here: the block is emptied before a store.
  const Geval gevallen[] = {
      {0, 150, 0, -1, true, false, false},  {1, 20, 130, -1, true, false, false},
      {2, 150, 0, -1, true, false, false},  {3, 20, 130, 1, true, false, false},
      {4, 150, 0, -1, true, false, true},   {5, 20, 130, -1, false, false, false},
      {6, 150, 0, -1, false, true, false},  {7, 20, 130, 1, false, false, false},
      {8, 150, 0, -1, false, true, true},   {9, 150, 0, -1, true, false, false},
      {-1, 150, 0, -1, true, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE("mode " + std::to_string(g.modus));
    // In C++ -1 % 2 is -1, so mode -1 does not count as a store; mode 9 is odd and is kept out by
    // the upper limit.
    const bool opslaan = g.modus % 2 == 1 && g.modus <= 8;
    // A store starts from 150 and leaves 20; a take starts from 20 and adds the block's 130.
    u_lok::TLokRij* r = Lok(opslaan ? 150 : 20);
    u_varrdn::TBlok* blok = Blok(static_cast<int32_t>(100 + model_.Blokken.size()));
    r->HuidigBlok = blok;
    r->TreintypeId = eigenType->id;
    u_varfil::TFileStuu* eigen = Stuurstand(10);
    u_varfil::TFileStuu* inBlok = Stuurstand(11);
    r->Stuurstand = eigen;
    if (!opslaan) {
      blok->BewaarLengte(130);
      blok->BewaarTreintype(blokType->id);
      blok->BewaarStuurstand(inBlok->id);
    }
    // These lists live as long as the test, so calls from the previous mode would otherwise be
    // counted again.
    diensten_.treintypes.clear();
    model_.ontkoppeld.clear();
    u_lok::BewaarTreinInBlok(*r, g.modus);
    // For modes 0, 9 and -1 the two length columns of the table are not used: the locomotive must
    // stay at 20 and the block at 130.
    const bool onveranderd = g.modus < 1 || g.modus > 8;
    EXPECT_EQ(r->TreinLengte, onveranderd && !opslaan ? 20 : g.lengte);
    EXPECT_EQ(blok->GeefBewaardeLengte(), onveranderd && !opslaan ? 130 : g.bewaard);
    if (opslaan) {
      EXPECT_EQ(blok->GeefBewaardTreintype(), g.blokType == 1 ? eigenType->id : -1);
      EXPECT_EQ(blok->GeefBewaardeStuurstand(), g.eigenStuurstand ? -1 : eigen->id);
      // A cab car that goes into the block is uncoupled exactly once; with modes 1 and 3 it stays
      // and no such call is made.
      EXPECT_EQ(model_.ontkoppeld, g.eigenStuurstand ? std::vector<u_varfil::TFileStuu*>{}
                                                     : std::vector<u_varfil::TFileStuu*>{eigen});
    } else if (!onveranderd) {
      EXPECT_EQ(r->Stuurstand, g.blokStuurstand ? inBlok : eigen);
      // Taking empties the whole store. With mode 2 the type and the cab car are dropped from the
      // block although the locomotive gets neither.
      EXPECT_EQ(blok->GeefBewaardTreintype(), -1);   // cleared with the length
      EXPECT_EQ(blok->GeefBewaardeStuurstand(), -1);
      EXPECT_EQ(diensten_.treintypes, g.typeGewijzigd ? std::vector<int32_t>{blokType->id} : std::vector<int32_t>{});
    }
  }
}

// The block holds wagons only, 130 under both settings. With the locomotive included the length
// goes 150, 20, 150, otherwise 130, 0, 130, so neither direction may count the own 20 twice.
TEST_F(Treinlengte, StoringAndTakingAgainLeavesTheLengthAsItWas) {
  for (bool metLoc : {true, false}) {
    SCOPED_TRACE(metLoc);
    u_varia::LengteIncLoc = metLoc;
    u_lok::TLokRij* r = Lok(metLoc ? 150 : 130);
    r->HuidigBlok = Blok(static_cast<int32_t>(200 + model_.Blokken.size()));
    u_lok::BewaarTreinInBlok(*r, 1);
    EXPECT_EQ(r->TreinLengte, metLoc ? 20 : 0);
    EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 130);
    u_lok::BewaarTreinInBlok(*r, 2);
    EXPECT_EQ(r->TreinLengte, metLoc ? 150 : 130);
    EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 0);
  }
}

TEST_F(Treinlengte, NothingHappensWithoutABlockOrAStoredLength) {
  u_lok::TLokRij* r = Lok(150);
  r->Stuurstand = Stuurstand(12);
  // Without a current block no mode may touch the length, the changed mark or the cab car.
  for (int modus = 0; modus <= 8; ++modus) u_lok::BewaarTreinInBlok(*r, modus);
  EXPECT_EQ(r->TreinLengte, 150);
  EXPECT_FALSE(r->Wijzig);
  EXPECT_TRUE(model_.ontkoppeld.empty());
  r->HuidigBlok = Blok(5);
  // With no stored length, even the mode that also takes type and cab car leaves the locomotive as
  // it is.
  u_lok::BewaarTreinInBlok(*r, 8);   // the block holds nothing to take
  EXPECT_EQ(r->TreinLengte, 150);
  EXPECT_TRUE(model_.ontkoppeld.empty());
  // A train without wagons stores 0: the block keeps nothing and the cab
  // car stays on the locomotive.
  r->TreinLengte = 20;
  // The length equals the locomotive's own 20, so there are 0 wagons to store.
  u_lok::BewaarTreinInBlok(*r, 7);
  EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 0);
  EXPECT_TRUE(model_.ontkoppeld.empty());
}

// Each locomotive gives up what exceeds its own 20: 130 from the leader, 40 from the second and 0
// from the third, together 170 in the leader's block. All three are then left with 20.
TEST_F(Treinlengte, ALeaderStoresTheWagonsOfItsWholeTraction) {
  u_lok::TLokRij* leider = Lok(150);
  u_lok::TLokRij* tweede = Lok(60);
  u_lok::TLokRij* derde = Lok(20);
  leider->TractieRol = 1;
  leider->Tractie = {tweede, derde};
  leider->HuidigBlok = Blok(7);
  u_lok::BewaarTreinInBlok(*leider, 1);
  EXPECT_EQ(leider->HuidigBlok->GeefBewaardeLengte(), 130 + 40);
  for (u_lok::TLokRij* r : {leider, tweede, derde}) EXPECT_EQ(r->TreinLengte, 20);
}

// With StuurOpslaan on, length and train type go into the block at once, but the cab car stays
// coupled to the locomotive and the block shows none. StuurstandOpslaan marks it as still to be
// stored, and its orientation text is fixed now, starting with route position 3.
TEST_F(Treinlengte, TheCabCarCanWaitUntilTheTrainMovesOn) {
  u_varfil::TFileType* type = Type();
  u_varia::StuurOpslaan = 1;
  u_lok::TLokRij* r = Lok(150);
  u_varfil::TFileStuu* s = Stuurstand(13);
  r->Stuurstand = s;
  r->TreintypeId = type->id;
  r->HuidigBlok = Blok(8);
  OpRoute(r, 3);
  u_lok::BewaarTreinInBlok(*r, 7);
  EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 130);
  EXPECT_EQ(r->HuidigBlok->GeefBewaardTreintype(), type->id);
  EXPECT_EQ(r->HuidigBlok->GeefBewaardeStuurstand(), -1);
  EXPECT_TRUE(r->StuurstandOpslaan);
  EXPECT_EQ(r->StuurstandOpslaanTekst, "31");
  EXPECT_EQ(r->Stuurstand, s);
  EXPECT_TRUE(model_.ontkoppeld.empty());
}

// The first digit is the position of the current route step. The second is 1 when Vooruit and
// StuurstandOmgekeerd differ and 2 when they are equal: forward and not reversed at position 2
// gives 21, backward and not reversed at position 1 gives 12. Off a route the text is 00.
TEST_F(Treinlengte, TheCabCarsOrientationOnAFixedRoute) {
  struct Geval {
    const char* naam;
    uint8_t positie;   // 0: not on a fixed route
    bool vooruit, omgekeerd;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {"position 2, forward, leading", 2, true, false, "21"},
      {"position 2, forward, reversed", 2, true, true, "22"},
      {"position 1, backward, leading", 1, false, false, "12"},
      {"position 1, backward, reversed", 1, false, true, "11"},
      {"no position", 0, true, false, "00"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* r = Lok(150);
    r->Stuurstand = Stuurstand(14);
    r->Vooruit = g.vooruit;
    r->StuurstandOmgekeerd = g.omgekeerd;
    r->HuidigBlok = Blok(static_cast<int32_t>(300 + model_.Blokken.size()));
    if (g.positie) OpRoute(r, g.positie);
    u_lok::BewaarTreinInBlok(*r, 5);
    EXPECT_EQ(r->HuidigBlok->GeefBewaardeStandTekst(), g.tekst);
  }
}

// At the stored position, a second digit of 1 makes StuurstandOmgekeerd the opposite of Vooruit
// and 2 makes it equal. At the other position this turns round: 21 taken at position 1 while going
// forward gives true. Without a usable text or route, it simply takes the value of Vooruit.
TEST_F(Treinlengte, TakingTheCabCarSetsItsOrientation) {
  struct Geval {
    const char* naam;
    uint8_t positie;   // of the current step; 0 not on a route
    const char* tekst;
    bool vooruit;
    bool omgekeerd;
  };
  const Geval gevallen[] = {
      {"same position, it led", 2, "21", true, false},
      {"same position, it did not lead", 2, "22", true, true},
      {"same position, backward, it led", 2, "21", false, true},
      {"the other end, it led", 1, "21", true, true},
      {"the other end, it did not lead", 1, "22", true, false},
      {"no text: the direction", 2, "00", false, false},
      {"not on a route: the direction", 0, "21", true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_lok::TLokRij* r = Lok(20);
    r->Vooruit = g.vooruit;
    // Starts at the opposite of the expected value, so the check holds only if the take really
    // sets it.
    r->StuurstandOmgekeerd = !g.omgekeerd;
    u_varfil::TFileStuu* s = Stuurstand(15);
    r->HuidigBlok = Blok(static_cast<int32_t>(400 + model_.Blokken.size()));
    r->HuidigBlok->BewaarLengte(100);
    r->HuidigBlok->BewaarStuurstand(s->id);
    r->HuidigBlok->BewaarStandTekst(g.tekst);
    if (g.positie) OpRoute(r, g.positie);
    u_lok::BewaarTreinInBlok(*r, 6);
    EXPECT_EQ(r->Stuurstand, s);
    EXPECT_EQ(r->StuurstandOmgekeerd, g.omgekeerd);
    EXPECT_TRUE(r->Wijzig2);
    EXPECT_EQ(r->TreinLengte, 120);
  }
}

// On this system the cab car being taken is itself uncoupled, and its decoder address 321 is
// claimed with true. The test has no earlier cab car on the locomotive, so both calls can only
// concern the new one.
TEST_F(Treinlengte, AMassothCabCarIsClaimedWhenTaken) {
  u_varia::DigitaalSysteem = u_systemen::kMassoth;
  u_lok::TLokRij* r = Lok(20);
  u_varfil::TFileStuu* s = Stuurstand(321);
  r->HuidigBlok = Blok(9);
  r->HuidigBlok->BewaarLengte(100);
  r->HuidigBlok->BewaarStuurstand(s->id);
  u_lok::BewaarTreinInBlok(*r, 6);
  EXPECT_EQ(model_.ontkoppeld, std::vector<u_varfil::TFileStuu*>{s});
  EXPECT_EQ(model_.massoth, (std::vector<std::pair<uint16_t, bool>>{{321, true}}));
}

// No record has id 9999 here. A failed lookup must not stop the take: the length still becomes 20
// + 100, the locomotive keeps its own cab car without an uncoupling, and the block is emptied.
TEST_F(Treinlengte, AStoredTypeOrCabCarThatIsGoneIsSkipped) {
  u_lok::TLokRij* r = Lok(20);
  u_varfil::TFileStuu* eigen = Stuurstand(16);
  r->Stuurstand = eigen;
  r->HuidigBlok = Blok(10);
  r->HuidigBlok->BewaarLengte(100);
  r->HuidigBlok->BewaarTreintype(9999);
  r->HuidigBlok->BewaarStuurstand(9999);
  u_lok::BewaarTreinInBlok(*r, 8);
  EXPECT_EQ(r->TreinLengte, 120);
  EXPECT_EQ(r->Stuurstand, eigen);
  EXPECT_TRUE(model_.ontkoppeld.empty());
  EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 0);
}

// The locomotive stands in one block while the stored 100 lies in the block it extends. The take
// must look there, empty that one, make the locomotive its occupant and couple the two blocks.
TEST_F(Treinlengte, TakingFromABlockThatExtendsAnotherBindsTheLocomotiveThere) {
  u_lok::TLokRij* r = Lok(20);
  u_varrdn::TBlok* spoor = Blok(11);
  u_varrdn::TBlok* verlengd = Blok(12);
  spoor->BewaarLengte(100);
  verlengd->Verlengd = spoor;   // the stored part lies in the block it extends
  r->HuidigBlok = verlengd;
  u_lok::BewaarTreinInBlok(*r, 2);
  EXPECT_EQ(r->TreinLengte, 120);
  EXPECT_EQ(spoor->Lok, r);
  EXPECT_TRUE(verlengd->IsGekoppeld(spoor, false));
  EXPECT_EQ(spoor->GeefBewaardeLengte(), 0);
}

// Callers reach these functions through two service objects, which must pass the call on with the
// same result. With the locomotive included, 150 is stored unchanged, and mode 1 then puts 150 -
// 20 = 130 in the block.
TEST_F(Treinlengte, TheModelAndTheEngineReachTheseOperations) {
  u_lok::TLokRij* r = Lok(100);
  u_lok::TModelLokDiensten model;
  model.ZetTreinlengte(r, 150, false);
  EXPECT_EQ(r->TreinLengte, 150);
  EXPECT_EQ(model.GeefTreinlengte(r), 150);
  r->HuidigBlok = Blok(13);
  u_lok::TLokDiensten standaard;
  standaard.BewaarTreinInBlok(*r, 1);
  EXPECT_EQ(r->HuidigBlok->GeefBewaardeLengte(), 130);
}

}  // namespace
