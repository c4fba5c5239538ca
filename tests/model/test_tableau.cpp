// External panels: building from the record, activation, the selection of
// the three operating modes, sending locomotives, holding blocks, the
// per-cycle reset and the run state.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "berichten.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varrdn_tableau.h"

#include "tableauhulp.h"

using u_varrdn::TBlok;
using u_varrdn::TExternTableau;

namespace {

// Blocks 3, 4, 5, 7, 8 and 9 (ids 30, 40, 50, 70, 80, 90). Block 5 has an
// exit towards 7 and 8 for trains from 4.
struct PaneelModel {
  Instellingen inst;
  ModelKlok klok;
  ToelatingMdi mdi;
  ToelatingDiensten lokDiensten;
  PaneelDiensten diensten;
  TBlok *b3, *b4, *b5, *b7, *b8, *b9;
  PaneelLok lok;

  // Exits from block 5 exist only towards 7 and 8, so block 9 serves the tests that need a target
  // without a direct exit.
  PaneelModel() {
    b3 = mdi.NieuwBlok(30, 3);
    b4 = mdi.NieuwBlok(40, 4);
    b5 = mdi.NieuwBlok(50, 5);
    b7 = mdi.NieuwBlok(70, 7);
    b8 = mdi.NieuwBlok(80, 8);
    b9 = mdi.NieuwBlok(90, 9);
    VoegUitgangToe(b5, b4, b7);
    VoegUitgangToe(b5, b4, b8);
    // Only block 7 gets an overhead wire. The refusal test for an electric locomotive relies on
    // block 8 staying without one.
    b7->Bovenleiding = true;
    lok.naamAdres = "Br 218";
    // Standing in block 5, nothing reserved ahead, no destination.
    ZetLokIn(lok, b5);
  }
  // Links both sides: the locomotive knows its block and the block knows its locomotive. Setting
  // only one side would leave the two disagreeing about where the locomotive stands.
  void ZetLokIn(PaneelLok& l, TBlok* b) {
    l.huidig = b;
    b->Lok = l.Rij();
  }
  // Builds a panel from the record and adds it to the model's list, where the free functions that
  // take the model look for it. A panel made without this helper is not in that list. The cast is
  // there so that the tests can keep their records const.
  TExternTableau* Paneel(const u_varfil::TFileTabl& r) {
    auto* t = new TExternTableau(const_cast<u_varfil::TFileTabl*>(&r));
    mdi.ExterneTableaus.push_back(t);
    return t;
  }
  // Compares blocks by number instead of by pointer, so a failed expectation prints readable
  // values. The order of the list is kept and counts in the comparison; a null entry is not
  // allowed.
  static std::vector<int> Nummers(const std::vector<TBlok*>& blokken) {
    std::vector<int> uit;
    for (TBlok* b : blokken) uit.push_back(b->Nummer);
    return uit;
  }
};

}  // namespace

TEST(Tableau, CreatedFromTheRecordSkippingUnknownAndRepeatedBlocks) {
  PaneelModel m;
  // The arguments are the panel id, the operating mode, the block list, the extra blocks and the
  // directions. In the list "x" is no number, 999 is no block and the second 50 is a repeat, which
  // leaves 5 and 7. The extras add 9, and of the directions only "30|80" is well formed with two
  // known blocks, which adds its end block 8.
  const auto r = PaneelRecord(1, 2, "50,70,x,50,999", "90,70", "30|80,30|999,40|50|70,broken");
  TExternTableau* t = m.Paneel(r);
  EXPECT_EQ(PaneelModel::Nummers(t->AlleBlokken), (std::vector<int>{5, 7, 9, 8}));
  // Extra blocks get no key: 90 is missing here although block 9 is in the list above. A direction
  // is kept as a pair, so it can later be matched against where a train came from.
  EXPECT_EQ(t->Sleutels, (std::vector<std::string>{"50", "70", "30|80"}));
  EXPECT_EQ(t->ResetTijd, 5000u);
  EXPECT_EQ(t->BlokkenTekst, "50,70,x,50,999");
  EXPECT_TRUE(t->HandActivering);
  EXPECT_FALSE(t->Actief);
}

TEST(Tableau, ActivationClaimsTheBlocksAndIsRefusedWhenAnotherActivePanelHoldsOne) {
  struct Geval {
    bool handActivering;
    bool foutmelding;
  };
  // Both panels want block 3. The refusal beeps in both cases, but only a panel activated by hand
  // also shows the message.
  for (const Geval g : {Geval{true, true}, Geval{false, false}}) {
    SCOPED_TRACE(g.handActivering);
    PaneelModel m;
    const auto ra = PaneelRecord(1, 2, "30,50");
    const auto rb = PaneelRecord(2, 2, "70,30");
    TExternTableau* a = m.Paneel(ra);
    TExternTableau* b = m.Paneel(rb);
    b->HandActivering = g.handActivering;
    a->Activeer(true);
    EXPECT_TRUE(a->Actief);
    EXPECT_EQ(m.b3->Tableau, a);
    EXPECT_EQ(m.diensten.routesHerberekend, 1);

    b->Activeer(true);
    EXPECT_FALSE(b->Actief);
    // Block 7 comes first in the second panel's list and is free, yet it stays unclaimed. A
    // refusal must leave no block half claimed.
    EXPECT_EQ(m.b7->Tableau, nullptr);
    EXPECT_EQ(m.diensten.piepjes, 1);
    EXPECT_EQ(m.mdi.MeldingBevat("Dit tableau kan niet worden geactiveerd."), g.foutmelding);

    // Once the first lets go, the second may.
    a->Activeer(false);
    EXPECT_EQ(m.b3->Tableau, nullptr);
    b->Activeer(true);
    EXPECT_TRUE(b->Actief);
    EXPECT_EQ(m.b3->Tableau, b);
  }
}

TEST(Tableau, ActivationSwitchFollowsItsPoint) {
  PaneelModel m;
  const auto r = PaneelRecord(1, 2, "50");
  TExternTableau* t = m.Paneel(r);
  u_varrdn::TBezet punt;
  // Linking a point takes the panel out of hand activation. From then on the point's occupied
  // state switches it on and off, including the claim on its blocks.
  t->ZetMeldpunt(&punt);
  EXPECT_FALSE(t->HandActivering);
  t->BezetWijziging(&punt, true);
  EXPECT_TRUE(t->Actief);
  t->BezetWijziging(&punt, false);
  EXPECT_FALSE(t->Actief);
  EXPECT_EQ(m.b5->Tableau, nullptr);
}

TEST(Tableau, HoldingBlocksAgainstAutomaticDeparture) {
  PaneelModel m;
  struct Geval {
    uint8_t bediening;
    bool actief;
    TBlok* blok;
    TBlok* vanBlok;   // where the locomotive came from
    bool modus;
    bool vast;
  };
  const std::vector<Geval> gevallen = {
      {2, false, m.b5, nullptr, true, false},   // an inactive panel holds nothing
      {0, true, m.b5, nullptr, false, false},   // mode 0 only when asked with modus
      {0, true, m.b5, nullptr, true, true},
      {2, true, m.b5, nullptr, false, true},    // a block of the list
      {2, true, m.b9, nullptr, true, false},    // an extra block is not held
      {2, true, m.b8, m.b3, true, true},        // the direction 3 -> 8
      {2, true, m.b8, m.b4, true, false},       // another direction
      {2, true, m.b8, nullptr, true, false},    // no previous block
  };
  for (size_t i = 0; i < gevallen.size(); ++i) {
    SCOPED_TRACE(i);
    const Geval& g = gevallen[i];
    const auto r = PaneelRecord(static_cast<int32_t>(i + 1), g.bediening, "50", "90", "30|80");
    // This panel lives on the stack and is not in the model's list, while the blocks it claims
    // belong to the model and outlive it.
    TExternTableau t(const_cast<u_varfil::TFileTabl*>(&r));
    if (g.actief) t.Activeer(true);
    PaneelLok l;
    // The previous block gives the direction of travel, which only matters for keys such as
    // "30|80".
    l.vorig = g.vanBlok;
    EXPECT_EQ(t.IsBlokVast(g.blok, l.Rij(), g.modus), g.vast);
    // Lets go of the blocks before the panel goes out of scope. Otherwise block 5 would still
    // point at a destroyed panel when the next case claims it.
    t.Activeer(false);
  }
}

// A press or release of a block's switch, and the selection after it.
struct Druk {
  TBlok* blok;
  bool ingedrukt;
  std::vector<int> selectie;
  bool schakelaar;   // the block's switch shows pressed afterwards
};

TEST(Tableau, TwoButtonModeSendsTheLocomotiveToTheSecondBlockHeld) {
  PaneelModel m;
  const auto r = PaneelRecord(1, 2, "50,70,80");
  TExternTableau* t = m.Paneel(r);
  t->Activeer(true);
  const std::vector<Druk> reeks = {
      {m.b5, true, {5}, true},
      {m.b7, true, {5, 7}, true},
      {m.b5, false, {7}, false},
      {m.b7, false, {}, false},
  };
  for (size_t i = 0; i < reeks.size(); ++i) {
    SCOPED_TRACE(i);
    // In mode 2 the selection mirrors the switches that are held now, in the order in which they
    // were pressed. The first is the start and the second the destination, so the locomotive
    // leaves on the second press and the releases only empty the list.
    EXPECT_TRUE(t->VerwerkBlok(reeks[i].blok, reeks[i].ingedrukt));
    EXPECT_EQ(PaneelModel::Nummers(t->Geselecteerd), reeks[i].selectie);
    EXPECT_EQ(reeks[i].blok->TableauSchakelaar, reeks[i].schakelaar);
    // One held block is not enough to send anything.
    if (i == 0) {
      EXPECT_EQ(m.lok.naarBlok, nullptr);
    }
  }
  EXPECT_EQ(m.lok.naarBlok, m.b7);
  EXPECT_TRUE(m.lok.doorTableau);
  EXPECT_EQ(m.lok.gekeerd, 0);
}

TEST(Tableau, OneButtonModeTogglesStartsAndClearsAfterTheResetTime) {
  PaneelModel m;
  const auto r = PaneelRecord(1, 1, "50,70,80");
  TExternTableau* t = m.Paneel(r);
  t->Activeer(true);
  t->VerwerkBlok(m.b5, true);
  t->VerwerkBlok(m.b5, false);   // a release changes nothing in mode 1
  EXPECT_EQ(PaneelModel::Nummers(t->Geselecteerd), (std::vector<int>{5}));
  // The second press comes 1000 ms after the first, so the checks below can tell which of the two
  // the reset time counts from.
  m.klok.Verder(1000);
  t->VerwerkBlok(m.b7, true);
  EXPECT_EQ(m.lok.naarBlok, m.b7);
  // The start block is deselected, the destination stays selected.
  EXPECT_EQ(PaneelModel::Nummers(t->Geselecteerd), (std::vector<int>{7}));
  EXPECT_FALSE(m.b5->TableauSchakelaar);
  EXPECT_TRUE(m.b7->TableauSchakelaar);

  // This is 6000 ms after the first press but exactly 5000 ms after the second. The selection
  // still stands, so the time runs from the last press and the limit itself is not yet too late;
  // one millisecond more clears it.
  m.klok.Verder(5000);
  u_varrdn::VerwerkExterneTableaus(m.mdi);
  EXPECT_EQ(PaneelModel::Nummers(t->Geselecteerd), (std::vector<int>{7}));
  m.klok.Verder(1);
  u_varrdn::VerwerkExterneTableaus(m.mdi);
  EXPECT_TRUE(t->Geselecteerd.empty());
  EXPECT_FALSE(m.b7->TableauSchakelaar);
  // The largest value means that no reset is pending, as no clock time passes it.
  EXPECT_EQ(t->ResetMoment, INT64_MAX);

  // A second press toggles a selected block off again.
  t->VerwerkBlok(m.b8, true);
  // At 4000 ms the reset time has not passed, and the cycle function is not called in between, so
  // only the second press can have emptied the selection.
  m.klok.Verder(4000);
  t->VerwerkBlok(m.b8, true);
  EXPECT_TRUE(t->Geselecteerd.empty());
}

TEST(Tableau, DoublePressReversesAStandingLocomotive) {
  struct Geval {
    const char* naam;
    bool loslaten;        // a release reported between the presses
    uint32_t tussentijd;  // ms between the presses
    bool automatisch;
    int gekeerd;
  };
  // The limit is inclusive: 3000 ms still counts as a double press and 3001 ms does not. A release
  // in between breaks the pair even after 100 ms.
  for (const Geval g : {Geval{"within 3 s", false, 3000, false, 1}, Geval{"too late", false, 3001, false, 0},
                        Geval{"released between", true, 100, false, 0},
                        Geval{"automatic loco", false, 100, true, 0}}) {
    SCOPED_TRACE(g.naam);
    PaneelModel m;
    m.lok.automatisch = g.automatisch;
    m.lok.bestemming = m.b9;   // nothing to send: only the reversal counts
    const auto r = PaneelRecord(1, 1, "50,70");
    TExternTableau* t = m.Paneel(r);
    t->Activeer(true);
    t->VerwerkBlok(m.b5, true);
    if (g.loslaten) t->VerwerkBlok(m.b5, false);
    m.klok.Verder(g.tussentijd);
    t->VerwerkBlok(m.b5, true);
    EXPECT_EQ(m.lok.gekeerd, g.gekeerd);
    if (g.gekeerd) {
      // After a reversal no last block is remembered, so a third press has nothing to pair with
      // and does not turn the locomotive straight back.
      EXPECT_EQ(t->LaatsteBlok, nullptr);
    }
  }
}

TEST(Tableau, StopLiftingModeOnlyClearsTheNoDestinationFlag) {
  PaneelModel m;
  const auto r = PaneelRecord(1, 0, "50,70");
  TExternTableau* t = m.Paneel(r);
  t->Activeer(true);
  m.lok.geenBestemming = true;
  t->VerwerkBlok(m.b5, true);
  // Blocks 5 and 7 in this order would send the locomotive in mode 2. In mode 0 it gets no target.
  t->VerwerkBlok(m.b7, true);
  EXPECT_FALSE(m.lok.geenBestemming);
  EXPECT_EQ(m.lok.naarBlok, nullptr);
  EXPECT_EQ(t->LaatsteBlok, nullptr);
  // Inactive, or a block of no panel: not taken.
  EXPECT_FALSE(t->VerwerkBlok(m.b9, true));
  t->Activeer(false);
  EXPECT_FALSE(t->VerwerkBlok(m.b5, true));
}

TEST(Tableau, OperatingSkipsBusyLocomotivesAndReportsARefusedTarget) {
  struct Geval {
    const char* naam;
    bool elektrisch;       // block 8 has no overhead wire
    bool bestemming;       // already has a destination
    bool gereserveerd;     // reserved ahead
    // A pointer to member, because each case builds its own model and the blocks do not exist yet
    // when the table is filled.
    TBlok* PaneelModel::*doel;
    bool verzonden;
    bool melding;
  };
  const Geval gevallen[] = {
      {"sent", false, false, false, &PaneelModel::b8, true, false},
      {"no overhead wire", true, false, false, &PaneelModel::b8, false, true},
      {"electric to a wired block", true, false, false, &PaneelModel::b7, true, false},
      {"has a destination", false, true, false, &PaneelModel::b8, false, false},
      {"reserved ahead", false, false, true, &PaneelModel::b8, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    PaneelModel m;
    m.lok.elektrisch = g.elektrisch;
    if (g.bestemming) m.lok.bestemming = m.b9;
    if (g.gereserveerd) m.lok.laatsteGereserveerd = m.b8;
    TBlok* doel = m.*(g.doel);
    const auto r = PaneelRecord(1, 2, "50,70,80");
    TExternTableau* t = m.Paneel(r);
    t->Activeer(true);
    t->VerwerkBlok(m.b5, true);
    t->VerwerkBlok(doel, true);
    EXPECT_EQ(m.lok.naarBlok == doel, g.verzonden);
    // The text names block 8, so it can only appear for that target. A busy locomotive is passed
    // over without a message; only a target that was tried and refused is reported.
    EXPECT_EQ(m.mdi.MeldingBevat("Fout tijdens bediening extern tableau: \n\nLocomotief: Br 218\nVan blok 5 naar blok 8"),
              g.melding);
  }
}

TEST(Tableau, NoExitThenARouteSearchOfAtMostMaxBlocks) {
  PaneelModel m;
  m.lok.stil = false;   // moving: no exit search either
  auto r = PaneelRecord(1, 2, "50,90");
  // The record's limit has to arrive unchanged in the route search, as the second value checked
  // below.
  r.maxblok = 6;
  TExternTableau* t = m.Paneel(r);
  t->Activeer(true);
  t->VerwerkBlok(m.b5, true);
  t->VerwerkBlok(m.b9, true);
  // Stops the test here when no search was made, since the lines below read the first element.
  ASSERT_EQ(m.lok.routes.size(), 1u);
  EXPECT_EQ(m.lok.routes[0].first, m.b9);
  EXPECT_EQ(m.lok.routes[0].second, 6);
  EXPECT_EQ(m.lok.naarBlok, nullptr);
  // On a fixed train route no search is made.
  m.lok.vasteRoute = true;
  // Block 5 is still held, so releasing and pressing 9 offers the same pair again. The count
  // staying at 1 shows that the fixed route alone prevents a second search.
  t->VerwerkBlok(m.b9, false);
  t->VerwerkBlok(m.b9, true);
  EXPECT_EQ(m.lok.routes.size(), 1u);
}

TEST(Tableau, BlockSwitchOfNoPanelServesAsExtraTarget) {
  PaneelModel m;
  const auto r = PaneelRecord(1, 2, "50");
  TExternTableau* t = m.Paneel(r);
  t->Activeer(true);
  m.b8->Bezetmeldpunt = "18";
  // Goes through the model instead of one panel, so the function itself has to find out which
  // panel, if any, the block belongs to.
  u_varrdn::VerwerkTableauBlok(m.mdi, m.b5, true);
  EXPECT_EQ(m.lok.naarBlok, nullptr);
  // Block 8 belongs to no panel: its switch is set and it is offered as extra.
  u_varrdn::VerwerkTableauBlok(m.mdi, m.b8, true);
  EXPECT_TRUE(m.b8->TableauSchakelaar);
  // Block 8 is not in this panel's record, but block 5 is still held as the start and has an exit
  // to 8.
  EXPECT_EQ(m.lok.naarBlok, m.b8);
  u_varrdn::VerwerkTableauBlok(m.mdi, m.b8, false);
  EXPECT_FALSE(m.b8->TableauSchakelaar);
}

TEST(Tableau, RunStateKeepsOnlyHandActivatedActivePanels) {
  PaneelModel m;
  const auto ra = PaneelRecord(4, 2, "50");
  const auto rb = PaneelRecord(5, 2, "70");
  const auto rc = PaneelRecord(6, 2, "999");   // no block at all
  TExternTableau* hand = m.Paneel(ra);
  TExternTableau* schakelaar = m.Paneel(rb);
  TExternTableau* leeg = m.Paneel(rc);
  u_varrdn::TBezet punt;
  schakelaar->ZetMeldpunt(&punt);
  u_varfilbaan::TFileTaba rec;
  // A panel that is not active yields no record, even when it is activated by hand.
  EXPECT_FALSE(hand->GeefStand(rec));
  hand->Activeer(true);
  schakelaar->Activeer(true);
  ASSERT_TRUE(hand->GeefStand(rec));
  EXPECT_EQ(rec.TableauId, 4);
  // A panel that follows a point is left out although it is active.
  EXPECT_FALSE(schakelaar->GeefStand(rec));

  // Restoring: the panel with the id, only when it has blocks.
  hand->Activeer(false);
  u_varfilbaan::TFileTaba terug;
  terug.TableauId = 4;
  // The record is offered to all panels in turn; each compares the id with its own.
  for (TExternTableau* t : m.mdi.ExterneTableaus) t->HerstelStand(terug);
  EXPECT_TRUE(hand->Actief);
  terug.TableauId = 6;
  // The id matches this time, so the refusal comes from the panel having no blocks.
  leeg->HerstelStand(terug);
  EXPECT_FALSE(leeg->Actief);
}
