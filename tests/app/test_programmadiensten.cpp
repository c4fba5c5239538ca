// What the run records ask of the rest of the program while the main window
// lives, on the ring database (one loco "Arend", blocks 101..104 in a ring):
// the block's direction arrows, its refusal list, the restriction tables,
// the reversing rules, the overview's rows, the hand controllers, the
// standstill watch of a monitoring check and the coupling by a hand
// controller's button.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"
#include "lokoverzichthulp.h"
#include "mdihulp.h"
#include "ringmodel.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_reserveer.h"
#include "u_lok_richting.h"
#include "u_lok_stap.h"
#include "u_lok_tractie.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"
#include "u_handregelaars.h"

namespace {

class ProgrammaMdi : public u_f_mdi::Tf_mdi {
 public:
};

// An overview that keeps which rows it was told to hide.
class VerbergOverzicht : public testhulp::RegelOverzicht {
 public:
  std::vector<std::pair<u_lok::TLokRij*, bool>> verborgen;
  void ZetRegelVerborgen(u_lok::TLokRij* Lok, bool Verbergen) override { verborgen.emplace_back(Lok, Verbergen); }
};

class ProgrammaDiensten : public testhulp::RingModelTest<ProgrammaMdi> {
 protected:
  VerbergOverzicht overzicht_;
  const int autoHide_ = u_varia::FormOverAutoHide, stilTijd_ = u_varia::StilTijd;

  void SetUp() override {
    RingModelTest::SetUp();
    if (mdi) mdi->f_over = &overzicht_;
  }
  void TearDown() override {
    if (mdi) mdi->f_over = nullptr;
    u_varia::FormOverAutoHide = autoHide_;
    u_varia::StilTijd = stilTijd_;
    RingModelTest::TearDown();
  }
  // Arend stands in block 2, come from block 1.
  void PlaatsIn2() {
    u_lok::ZetVorigBlok(Arend(), Blok(1));
    u_lok::ZetInBlok(Arend(), Blok(2));
  }
  u_varrdn::TBlok* Reserveer() {
    return u_lok::ReserveerBlokken(*Arend(), u_lok::kReserveer, Blok(1), nullptr, 0, false, 0, {}, {}, Blok(2));
  }
};

// Reversing a loco mirrors the direction arrows of the block it stands in,
// and only those.
TEST_F(ProgrammaDiensten, ReversingFlipsTheArrowsOfTheLocosBlock) {
  Plaats();
  auto* pijl = new Wissels::TPijl(mdi.get());
  auto* anders = new Wissels::TPijl(mdi.get());
  Blok(1)->Pijlen = std::make_unique<std::vector<QWidget*>>(std::vector<QWidget*>{pijl});
  Blok(3)->Pijlen = std::make_unique<std::vector<QWidget*>>(std::vector<QWidget*>{anders});
  u_lok::KeerRichting(*Arend());
  EXPECT_TRUE(pijl->Spiegelen);
  EXPECT_FALSE(anders->Spiegelen);
  u_lok::KeerRichting(*Arend());
  EXPECT_FALSE(pijl->Spiegelen);
}

// "Blokkeer rijden van/naar blok" holds a train in its block with the
// action's text as the reason; lifted, the train gets the block.
TEST_F(ProgrammaDiensten, ABlockRefusingTheWayHoldsTheTrainWithItsText) {
  PlaatsIn2();
  mdi->mr_automatisch->setChecked(true);
  u_varia::TickNu = u_tick::GeefTickCount();
  u_varfil::TFileActi record;
  u_varrdn::TActiObject actie(&record, nullptr);
  actie.Naam = "Werk aan de brug";
  actie.Id = 7;
  Blok(2)->ZetActieHouder(true, Blok(3), &actie);
  EXPECT_EQ(Reserveer(), nullptr);
  EXPECT_EQ(Arend()->WachtReden, "SA: Werk aan de brug");
  Blok(2)->ZetActieHouder(false, Blok(3), &actie);
  Arend()->WachtReden.clear();
  EXPECT_EQ(Reserveer(), Blok(3)) << Arend()->WachtReden;
}

// The restriction tables of the run record answer the stop and transition
// questions; a block or key outside them is not restricted.
TEST_F(ProgrammaDiensten, StopAndTransitionRestrictionsComeFromTheTables) {
  u_lok::TLokRij& rij = *Arend();
  rij.Verboden[1].push_back(Blok(3));
  rij.Verboden[2].push_back(Blok(4));
  rij.VerbodTekst(10).insert("102|103");
  rij.VerbodTekst(5).insert("103|104");
  u_lok::TLokDiensten& d = u_lok::LokDiensten();
  struct Geval {
    const char* naam;
    bool uitkomst, verwacht;
  } gevallen[] = {
      {"stop in 3, off a route", d.IsNietBeperkt(rij, Blok(3), 1), false},
      {"stop in 4, off a route", d.IsNietBeperkt(rij, Blok(4), 1), true},
      {"stop in 4, on a route", d.IsNietBeperkt(rij, Blok(4), 2), false},
      {"102 to 103, off a route", d.IsOvergangNietBeperkt(rij, "102|103", 10), false},
      {"102 to 103, on a route", d.IsOvergangNietBeperkt(rij, "102|103", 5), true},
      {"103 to 104, on a route", d.IsOvergangNietBeperkt(rij, "103|104", 5), false},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(g.uitkomst, g.verwacht) << g.naam;
}

// A loco that is neither a train set nor push-pull may reverse only where a
// rule allows it: a "K" series of its variable routes ending in the next
// block, and a block whose usable exits all reverse.
TEST_F(ProgrammaDiensten, ReversingRulesAreHonoured) {
  PlaatsIn2();
  u_lok::TLokRij& rij = *Arend();
  rij.TreinStel = false;
  rij.TrekDuw = false;
  EXPECT_FALSE(u_lok::MagKeren(rij, Blok(2), Blok(1)));
  rij.VerbodTekst(7).insert("3,101,102,101");
  EXPECT_TRUE(u_lok::MagKeren(rij, Blok(2), Blok(1)));
  EXPECT_FALSE(u_lok::MagKeren(rij, Blok(2), Blok(3)));
  rij.VerbodTekst(7) = {"2,*,103"};
  EXPECT_TRUE(u_lok::MagKeren(rij, Blok(2), Blok(3)));

  // The only exit of block 2 (towards 3) carries the reversal mark.
  rij.TreinStel = true;
  u_lok::TLokDiensten& d = u_lok::LokDiensten();
  EXPECT_FALSE(d.KanKerenInBlok(rij, 1));
  EXPECT_TRUE(d.KanKerenInBlok(rij, 2));
  u_varrdn::TBlokHerkomst* herkomst = Blok(2)->ZoekHerkomst(Blok(1)->Id);
  ASSERT_NE(herkomst, nullptr);
  for (auto& u : herkomst->Uitgangen) u->Keren = 1;
  EXPECT_TRUE(d.KanKerenInBlok(rij, 1));
  EXPECT_FALSE(d.KanKerenInBlok(rij, 2));
}

// With "alleen bij foutmeldingen" the overview hides an automatic loco's row
// while it has none, and shows it again when one comes.
TEST_F(ProgrammaDiensten, TheOverviewHidesAndShowsTheRow) {
  Plaats();
  u_lok::TLokRij& rij = *Arend();
  u_varia::FormOverAutoHide = 5;
  u_lok::ZetAutomatisch(&rij, true, false, false);
  rij.Foutmeldingen = 0;
  u_lok::VerwerkLok(rij);
  ASSERT_FALSE(overzicht_.verborgen.empty());
  EXPECT_EQ(overzicht_.verborgen.back(), std::make_pair(&rij, true));
  rij.Foutmeldingen = 1;
  u_lok::VerwerkLok(rij);
  EXPECT_EQ(overzicht_.verborgen.back(), std::make_pair(&rij, false));
}

// A controller is taken from every loco it drives, the others keep theirs.
TEST_F(ProgrammaDiensten, AControllerIsDetachedEverywhere) {
  u_varfil::TFileHand hand, ander;
  hand.id = 1;
  ander.id = 2;
  u_lok::TLokRij& rij = *Arend();
  rij.Handregelaar = &hand;
  u_lok::LokDiensten().OntkoppelHandregelaarOveral(&ander);
  EXPECT_EQ(rij.Handregelaar, &hand);
  u_lok::LokDiensten().OntkoppelHandregelaarOveral(&hand);
  EXPECT_EQ(rij.Handregelaar, nullptr);
}

// The standstill watch of a block in a monitoring check uses the check's
// "Meld ten onrechte stilstand na" before the program-wide time.
TEST_F(ProgrammaDiensten, TheMonitoringCheckGivesTheStandstillTime) {
  Plaats();
  u_varia::StilTijd = 30;
  EXPECT_EQ(u_lok::GeefStilTijd(Arend()), 30);
  u_varfil::TFileCont controle;
  controle.meldstil = 12;
  Blok(1)->Controle = &controle;
  EXPECT_EQ(u_lok::GeefStilTijd(Arend()), 12);
  Blok(1)->Controle = nullptr;
}

// Button 8 of a hand controller couples the standing loco to the one in the
// block it was driven up to, frees the hand block and lets go of the
// controller.
TEST_F(ProgrammaDiensten, TheCouplingButtonCouplesTheTwoLocos) {
  Plaats();
  u_lok::TLokRij* voor = u_lok::MaakLokRij();
  voor->Naam = "Buizerd";
  mdi->LokRijen.push_back(voor);
  u_lok::ZetVorigBlok(voor, Blok(1));
  u_lok::ZetInBlok(voor, Blok(2));
  u_varfil::TFileHand hand;
  u_lok::TLokRij& rij = *Arend();
  rij.Handregelaar = &hand;
  rij.KoppelBlok1 = Blok(1);
  rij.KoppelBlok2 = Blok(2);
  Blok(1)->ZetHandBlok(true);
  mdi->Handregelaars().EindeDubbeltractie(&hand, &rij);
  EXPECT_NE(rij.TractieRol, 0);
  EXPECT_NE(voor->TractieRol, 0);
  EXPECT_EQ(rij.KoppelBlok1, nullptr);
  EXPECT_EQ(rij.KoppelBlok2, nullptr);
  EXPECT_FALSE(Blok(1)->HandBlok);
  EXPECT_EQ(rij.Handregelaar, nullptr);
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();
}

}  // namespace
