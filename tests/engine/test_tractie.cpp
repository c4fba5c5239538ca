// Multiple traction: train length and overhead wire of a traction, the
// leader chosen by speed, uncoupling, and the traction text exchanged with
// the other PCs.
#include <string>
#include <vector>

#include "reserveerhulp.h"
#include "u_lok_tractie.h"
#include "u_varnet.h"

namespace {

using testhulp::ReserveerTest;
using u_lok::TLokRij;

// Tests couple units in two ways: Koppel sets only the fields, for tests of what is computed from
// a traction, while WisBlokgegevens runs the real coupling and uncoupling. Records made with Lok
// also enter baan_.LokRijen, and those made with Rij do not.
class TractieTest : public ReserveerTest {
 public:
  void SetUp() override {
    ReserveerTest::SetUp();
    u_varia::LengteIncLoc = false;
    u_varia::TractieHide = false;
  }
  void TearDown() override {
    // The list holds plain pointers, so it is emptied before the base fixture takes the rest down.
    baan_.LokRijen.clear();
    u_varia::LengteIncLoc = false;
    ReserveerTest::TearDown();
  }
  // An active locomotive with a decoder address, known to the main window.
  TLokRij* Lok(int32_t Id, uint16_t Adres) {
    TLokRij* r = Rij(Id);
    r->DecoderAdres = Adres;
    baan_.LokRijen.push_back(r);
    return r;
  }
  // Units coupled behind Leider by hand (the fields only).
  static void Koppel(TLokRij* Leider, const std::vector<TLokRij*>& Units) {
    // The leader has role 1 and names itself as Leider, the units have role 2 and point to it.
    // Nothing is checked and units are appended, so coupling the same unit twice would list it
    // twice.
    Leider->TractieRol = 1;
    Leider->Leider = Leider;
    for (TLokRij* u : Units) {
      u->TractieRol = 2;
      u->Leider = Leider;
      Leider->Tractie.push_back(u);
    }
  }
};

// The own length is in millimetres and is rounded up to whole centimetres before it is added: 185
// mm counts as 19, so 120 becomes 139, and 11 mm counts as 2. Units add their train lengths, 200 +
// 100 + 50 = 350, and the sum stops at 999. With LengteIncLoc on, neither the own length nor the
// units are added, but the cap still holds.
TEST_F(TractieTest, TrainLengthAddsOwnLengthsUnlessIncluded) {
  struct Geval {
    const char* naam;
    bool incLoc;
    int trein, locMm;
    std::vector<int> units;  // train lengths of trailing units
    int verwacht;
  };
  const Geval gevallen[] = {
      {"own length rounded up", false, 120, 185, {}, 139},
      {"one mm is a cm", false, 120, 1, {}, 121},
      {"whole cm", false, 120, 10, {}, 121},
      {"just over", false, 120, 11, {}, 122},
      {"unknown own length", false, 120, 0, {}, 120},
      {"leader with units capped", false, 200, 0, {400, 700}, 999},
      {"leader with units", false, 200, 0, {100, 50}, 350},
      {"included", true, 120, 185, {400}, 120},
      {"included capped", true, 1200, 0, {}, 999},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::LengteIncLoc = g.incLoc;
    TLokRij* l = Rij(1);
    l->TreinLengte = static_cast<uint16_t>(g.trein);
    l->LocLengte() = g.locMm;
    std::vector<TLokRij*> units;
    for (int lengte : g.units) {
      units.push_back(Rij(2));
      units.back()->TreinLengte = static_cast<uint16_t>(lengte);
    }
    if (!units.empty()) Koppel(l, units);
    EXPECT_EQ(u_lok::GeefTreinlengte(*l), g.verwacht);
    // The service object must give the same answer as the free function.
    EXPECT_EQ(u_lok::LokDiensten().GeefTreinlengte(*l), g.verwacht);
  }
}

// One electric locomotive anywhere in the traction is enough to need the wire, but an electric one
// with InOpzending set does not count. The second row fails if only the leader is examined, the
// third if InOpzending is read from the leader alone.
TEST_F(TractieTest, OverheadWireOfATraction) {
  struct Geval {
    const char* naam;
    bool leiderE, leiderOpz, unitE, unitOpz;
    bool gekoppeld, verwacht;
  };
  const Geval gevallen[] = {
      {"electric alone", true, false, false, false, false, true},
      {"diesel leader, electric unit", false, false, true, false, true, true},
      {"electric unit hauled down", false, false, true, true, true, false},
      {"electric leader hauled down", true, true, false, false, true, false},
      {"diesel alone", false, false, false, false, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TLokRij* l = Rij(1);
    TLokRij* u = Rij(2);
    l->Elektrisch = g.leiderE;
    l->InOpzending() = g.leiderOpz;
    u->Elektrisch = g.unitE;
    u->InOpzending() = g.unitOpz;
    if (g.gekoppeld) Koppel(l, {u});
    EXPECT_EQ(u_lok::HeeftBovenleidingNodig(*l), g.verwacht);
  }
}

// The higher KmPerStap leads; at equal speed the lower decoder address does. With 2.0 for both and
// addresses 5 and 4, b leads although a is the first argument.
TEST_F(TractieTest, CouplingBySpeedMakesTheFasterTheLeader) {
  struct Geval {
    double kmA, kmB;
    uint16_t adresA, adresB;
    bool aLeidt;
  };
  for (const Geval& g : {Geval{2.0, 3.0, 1, 2, false}, Geval{3.0, 2.0, 1, 2, true}, Geval{2.0, 2.0, 5, 4, false},
                         Geval{2.0, 2.0, 4, 5, true}}) {
    SCOPED_TRACE(testing::Message() << g.kmA << "/" << g.kmB << " " << g.adresA << "/" << g.adresB);
    TLokRij* a = Lok(21, g.adresA);
    TLokRij* b = Lok(22, g.adresB);
    a->KmPerStap() = g.kmA;
    b->KmPerStap() = g.kmB;
    // With kTractieOpSnelheid the first argument is not necessarily the leader, so the checks
    // below work with the expected leader and unit instead of a and b.
    u_lok::WisBlokgegevens(a, b, 1, u_lok::kTractieOpSnelheid);
    TLokRij* leider = g.aLeidt ? a : b;
    TLokRij* unit = g.aLeidt ? b : a;
    EXPECT_EQ(leider->TractieRol, 1);
    EXPECT_EQ(unit->TractieRol, 2);
    EXPECT_EQ(unit->Leider, leider);
    EXPECT_EQ(leider->Leider, leider);
    EXPECT_EQ(leider->Tractie, std::vector<TLokRij*>{unit});
    EXPECT_TRUE(u_lok::IsInDubbeltractie(unit));
    // Uncoupled quietly for the next case.
    u_lok::WisBlokgegevens(leider, nullptr, 0, u_lok::kTractieStil);
    EXPECT_FALSE(u_lok::IsInDubbeltractie(a));
    EXPECT_FALSE(u_lok::IsInDubbeltractie(b));
    // The next pass adds new records with ids 21 and 22, so the old pair must leave the list
    // first.
    baan_.LokRijen.clear();
  }
}

// The flags decide two separate things: whether a message appears, and whether the leader stays in
// its block. kTractieGeenMelding only silences the message, while kTractieStil also takes the
// leader off the layout.
TEST_F(TractieTest, UncouplingAnAutomaticLeader) {
  struct Geval {
    const char* naam;
    int vlaggen;
    bool melding, leiderBlijft;
  };
  const Geval gevallen[] = {
      {"message, both off the layout", 0, true, false},
      {"quiet, leader keeps its place", u_lok::kTractieGeenMelding, false, true},
      {"quiet, off the layout", u_lok::kTractieStil, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    // Cleared before the coupling, so the count below covers coupling and uncoupling together:
    // coupling with flags 0 must give no message either.
    baan_.meldingen.clear();
    u_varrdn::TBlok* v = B(1);
    u_varrdn::TBlok* h = B(2);
    Plaats(v, h);
    TLokRij* unit = Rij(8);
    u_lok::WisBlokgegevens(lok_, unit, 1, 0);
    // Without a coupled, automatic leader most of the checks after uncoupling would hold for
    // nothing, so the test stops here.
    ASSERT_EQ(lok_->TractieRol, 1);
    ASSERT_TRUE(u_lok::IsAutomatisch(lok_));
    u_lok::WisBlokgegevens(lok_, nullptr, 0, g.vlaggen);
    EXPECT_EQ(baan_.meldingen.size(), g.melding ? 1u : 0u);
    // The count above is only an EXPECT, so the list may still be empty here and front() would
    // then be undefined.
    if (g.melding && !baan_.meldingen.empty()) {
      EXPECT_EQ(baan_.meldingen.front(), u_lok::kTractieBlokgegevensVerwijderd);
    }
    EXPECT_EQ(lok_->TractieRol, 0);
    EXPECT_EQ(unit->TractieRol, 0);
    EXPECT_EQ(lok_->Leider, nullptr);
    EXPECT_EQ(unit->Leider, nullptr);
    EXPECT_TRUE(lok_->Tractie.empty());
    // Block and automatic running go together: the leader keeps both or loses both.
    EXPECT_EQ(lok_->HuidigBlok != nullptr, g.leiderBlijft);
    EXPECT_EQ(u_lok::IsAutomatisch(lok_), g.leiderBlijft);
    EXPECT_EQ(unit->HuidigBlok, nullptr);
  }
}

// Each unit takes three characters, two for its decoder address and one for its flags. The fifth
// unit is left out.
TEST_F(TractieTest, TractionTextCarriesAtMostFourUnits) {
  TLokRij* leider = Lok(1, 3);
  std::vector<TLokRij*> units;
  // Addresses from 300 up do not fit in one byte, so a text that kept only half of the coded word
  // would fail.
  for (int i = 0; i < 5; ++i) units.push_back(Lok(10 + i, static_cast<uint16_t>(300 + i)));
  units[0]->LichtModus = 2;
  units[0]->Vooruit = false;
  units[1]->Vooruit = true;
  units[1]->InOpzending() = 1;
  units[1]->VoorsteLoc() = 1;
  Koppel(leider, units);
  // The text is appended to what is there: one character plus four units of three makes 13, and
  // every index below is shifted by one.
  std::string tekst = "x";
  u_lok::GeefTractieTekst(leider, tekst);
  ASSERT_EQ(tekst.size(), 13u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(u_varnet::DecodeerWoord(tekst.substr(1 + 3 * i, 2)), 300 + i) << i;
  // After the leading x, the first unit has its address at 1 and 2 and its flags at 3; the second
  // has its flags at 6.
  EXPECT_EQ(static_cast<uint8_t>(tekst[3]), 2);             // light mode 2, backwards
  EXPECT_EQ(static_cast<uint8_t>(tekst[6]), 4 | 8 | 16);    // forward, hauled down, front
  // A locomotive alone gives twelve NUL characters.
  std::string leeg;
  // This fifth unit trails and its own Tractie is empty, so all four places of three characters
  // stay NUL.
  u_lok::GeefTractieTekst(units[4], leeg);
  EXPECT_EQ(leeg, std::string(12, '\0'));
}

// With false as last argument ZetTractieUitTekst only checks, with true it also applies. One unit
// that does not qualify refuses the whole text, and no record is changed then.
TEST_F(TractieTest, TextFromAnotherPcIsCheckedThenApplied) {
  TLokRij* leider = Lok(1, 3);
  TLokRij* a = Lok(2, 40);
  TLokRij* b = Lok(3, 41);
  b->Elektrisch = true;
  // Flags 4 | 1 mean forward with light mode 1; 8 | 16 without the 4 mean backwards, hauled down
  // and at the front. The last three NUL characters are an empty place and must not be looked up
  // as an address.
  const std::string tekst = u_varnet::CodeerWoord(40) + std::string(1, static_cast<char>(4 | 1)) +
                            u_varnet::CodeerWoord(41) + std::string(1, static_cast<char>(8 | 16)) +
                            std::string(3, '\0');

  // A unit standing in a block: refused, and a check changes nothing.
  u_varrdn::TBlok* blok = B(5);
  a->HuidigBlok = blok;
  EXPECT_FALSE(u_lok::ZetTractieUitTekst(leider, tekst, false));
  EXPECT_FALSE(u_lok::ZetTractieUitTekst(leider, tekst, true));
  for (TLokRij* r : {leider, a, b}) {
    EXPECT_EQ(r->TractieRol, 0);
    EXPECT_EQ(r->Leider, nullptr);
  }
  EXPECT_EQ(a->LichtModus, 0);

  // An unknown address is refused as well.
  EXPECT_FALSE(u_lok::ZetTractieUitTekst(leider, u_varnet::CodeerWoord(77) + std::string(1, '\0'), false));

  // Off the block, the same text passes. The check comes first and must leave the role at 0 before
  // the second call couples the units in the order of the text.
  a->HuidigBlok = nullptr;
  EXPECT_TRUE(u_lok::ZetTractieUitTekst(leider, tekst, false));
  EXPECT_EQ(leider->TractieRol, 0);
  EXPECT_TRUE(u_lok::ZetTractieUitTekst(leider, tekst, true));
  EXPECT_EQ(leider->Tractie, (std::vector<TLokRij*>{a, b}));
  EXPECT_EQ(a->LichtModus, 1);
  EXPECT_TRUE(a->Vooruit);
  EXPECT_FALSE(b->Vooruit);
  EXPECT_EQ(b->InOpzending(), 1);
  EXPECT_EQ(b->VoorsteLoc(), 1);
  EXPECT_EQ(a->VoorsteLoc(), 0);
  // The text read back names the same units.
  std::string terug;
  u_lok::GeefTractieTekst(leider, terug);
  // Only the two units are compared, because the text given back has four places and the one sent
  // has three.
  EXPECT_EQ(terug.substr(0, 6), tekst.substr(0, 6));
}

}  // namespace
