// The station tracks window on the ring database (blocks 1..4 in a ring,
// ids 101..104, all of block type "Doorgaand"; Arend is the only loco).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include "../app/ringmodel.h"
#include "tabelmdi.h"
#include "ToviCheckListbox.h"
#include "u_f_spst.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "veilig.h"
#include "wm.h"

using u_f_spst::Tf_spst;
namespace ci = u_f_childini;

namespace {

// The fixture opens the window on the station track list and replaces it through Maak. Tests
// choose blocks by their number, commit with Verwerk and read the result from the record or from
// the messages caught.
class StationsSporen : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    Maak();
  }
  void TearDown() override {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    if (w) {
      w->Gereed = true;
      w->Status = ci::kStatusBladeren;
      w->VoorVrijgeven();
    }
    // Deleting a null pointer does nothing, so this also holds when no window was made.
    delete w.data();
    u_varia::DemoDatabase = demo_;
    u_varia::TestModus = testModus_;
    RingModelTest::TearDown();
  }
  void Maak() {
    if (w) {
      w->Gereed = true;
      w->Status = ci::kStatusBladeren;
      w->VoorVrijgeven();
    }
    delete w.data();
    w = new Tf_spst(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstSpst.get());
    w->Toon();
    QApplication::processEvents();
  }
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  // findText gives -1 for a number that is not offered, and setCurrentIndex(-1) then clears the
  // choice. A block missing from the list thus shows up as "no block chosen" at the commit.
  static void Kies(QComboBox* c, int Nummer) { c->setCurrentIndex(c->findText(QString::number(Nummer))); }
  // A new track of two blocks, committed.
  u_varfil::TFileSpst* NieuwSpoor(int Nummer1, int Nummer2) {
    w->ZetStatus(ci::kStatusNieuw);
    Kies(w->cmb_blok1, Nummer1);
    Kies(w->cmb_blok2, Nummer2);
    if (!Verwerk()) {
      ADD_FAILURE() << vanger.Teksten();
      return nullptr;
    }
    return w->Spoor();
  }
  QPointer<Tf_spst> w;
  // Read when the fixture is constructed, before a test can change the globals, and put back in
  // TearDown.
  const bool demo_ = u_varia::DemoDatabase, testModus_ = u_varia::TestModus;
};

}  // namespace

TEST(StopverbodTekst, NumbersReadReplacedRemovedAndAppended) {
  // The text is a row of keys and numbers with commas between them. Setting 0 removes the key
  // together with its number and the comma: "101|102,2,103|104,1" without the first pair becomes
  // "103|104,1".
  struct Geval {
    const char* tekst;
    const char* sleutel;
    int aantal;
    const char* uit;
  } gevallen[] = {
      {"", "101|102", 2, "101|102,2"},
      {"101|102,2", "101|102", 3, "101|102,3"},
      {"101|102,2,103|104,1", "101|102", 0, "103|104,1"},
      {"101|102,2,103|104,1", "103|104", 0, "101|102,2"},
      {"101|102,2", "103|104", 0, "101|102,2"},  // a new pair at 0 is not stored
      {"101|102", "101|102", 4, "101|102,4"},    // a key without number gets one
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.tekst) + " / " + g.sleutel);
    EXPECT_EQ(u_f_spst::ZetStopverbod(g.tekst, g.sleutel, g.aantal), g.uit);
  }
  EXPECT_EQ(u_f_spst::StopverbodAantal("101|102,2,103|104,1", "103|104"), 1);
  // A key at the end without a number counts as 0.
  EXPECT_EQ(u_f_spst::StopverbodAantal("101|102,2,103|104", "103|104"), 0);
  // Keys are compared whole: the stored "101|102" is only the beginning of "101|1021" and does not
  // match.
  EXPECT_EQ(u_f_spst::StopverbodAantal("101|102,2", "101|1021"), 0);
}

TEST_F(StationsSporen, CommitChecksInTheirOrder) {
  // This type lives on the test's stack. Block 2 points to it during one step and must have block
  // 1's type back before the test ends.
  u_varfil::TFileBtyp ander;
  ander.id = 9;
  w->ZetStatus(ci::kStatusNieuw);
  // A new record stops no second time on the track.
  EXPECT_TRUE(w->chk_geendubbelestop->isChecked());
  // The steps build on one another: each mends what the one before was refused for, so the
  // messages appear in the order of the checks.
  struct Stap {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
    QWidget* veld;
  } stappen[] = {
      {"no block 1", [] {}, "Er is nog geen blok gekozen!", w->cmb_blok1},
      {"no block 2", [&] { Kies(w->cmb_blok1, 1); }, "Er is nog geen blok gekozen!", w->cmb_blok2},
      {"block types differ",
       [&] {
         Kies(w->cmb_blok2, 2);
         Blok(2)->BlokType = &ander;
       },
       "Beide blokken moeten hetzelfde bloktype hebben!", w->cmb_blok1},
      {"given speed of 0",
       [&] {
         Blok(2)->BlokType = Blok(1)->BlokType;
         // The button with id 2 asks for a given speed while the speed field still holds 0, which
         // is what the commit must refuse.
         w->rgr_snelheidbep->button(2)->click();
       },
       "Er is nog geen maximumsnelheid opgegeven!", w->spn_snelheidkm},
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.naam);
    s.zet();
    EXPECT_FALSE(Verwerk());
    EXPECT_EQ(w->Status, ci::kStatusNieuw);
    ASSERT_FALSE(vanger.berichten.empty());
    EXPECT_EQ(vanger.berichten.back().tekst, s.melding);
    EXPECT_EQ(w->focusWidget(), s.veld);
  }
  Blok(2)->BlokType = Blok(1)->BlokType;
  // Block 2 offers only what block 1 leads to.
  ASSERT_EQ(w->cmb_blok2->count(), 1);
  EXPECT_EQ(w->cmb_blok2->itemText(0), "2");
  w->spn_snelheidkm->setValue(60);
  EXPECT_EQ(w->rgr_snelheidwan->checkedId(), 0);  // "Altijd" once a limit is chosen
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->lst_records->currentItem()->text().toStdString(), "0001 <-> 0002");
}

TEST_F(StationsSporen, ABlockOfAnotherTrackIsRefusedAlsoForACopy) {
  ASSERT_NE(NieuwSpoor(1, 2), nullptr);
  w->ZetStatus(ci::kStatusNieuw);
  // Block 2 already belongs to the first track and block 3 is free, so the message and the focus
  // must point to the first box.
  Kies(w->cmb_blok1, 2);
  Kies(w->cmb_blok2, 3);
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("Blok 2 wordt al in ander spoor van station gebruikt!")) << vanger.Teksten();
  EXPECT_EQ(w->focusWidget(), w->cmb_blok1);
  Kies(w->cmb_blok1, 3);
  Kies(w->cmb_blok2, 4);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // A copy committed unchanged names its own block 1.
  w->ZetStatus(ci::kStatusKopie);
  EXPECT_FALSE(Verwerk());
  EXPECT_TRUE(vanger.Bevat("Blok 3 wordt al in ander spoor van station gebruikt!")) << vanger.Teksten();
  w->ZetStatus(ci::kStatusAnnuleren);
  // Only the tracks 1-2 and 3-4 exist; neither refused attempt left a record behind.
  EXPECT_EQ(u_varfil::LijstSpst->Count(), 2);
  // Editing a track may keep its own blocks.
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_TRUE(Verwerk()) << vanger.Teksten();
}

TEST_F(StationsSporen, StopBansSpeedAndTrainTypesAreStoredAndReadBack) {
  Plaats();  // Arend stands in block 1
  w->ZetStatus(ci::kStatusNieuw);
  Kies(w->cmb_blok1, 1);
  Kies(w->cmb_blok2, 2);
  // From the two blocks only 2 -> 3 leaves the track.
  ASSERT_EQ(w->lst_blok->count(), 1);
  EXPECT_EQ(w->lst_blok->item(0)->text().toStdString(), "2 -> 3: extra aantal: 0");
  EXPECT_FALSE(w->spn_extrastop->isEnabled());
  w->lst_blok->setCurrentRow(0);
  ASSERT_TRUE(w->spn_extrastop->isEnabled());
  w->spn_extrastop->setValue(2);
  EXPECT_EQ(w->lst_blok->item(0)->text().toStdString(), "2 -> 3: extra aantal: 2");
  // The line shows block numbers, while the stored key holds the block ids 102 and 103.
  EXPECT_EQ(w->Stopverboden, "102|103,2");
  w->spn_extrastop->setValue(0);
  // Back at 0 the pair is dropped from the text and not kept as "102|103,0".
  EXPECT_EQ(w->Stopverboden, "");
  w->spn_extrastop->setValue(3);
  // A train type ticked in one list leaves the other.
  ASSERT_EQ(w->chk_treintypesstil->count(), 1);
  w->chk_treintypesstil->ZetAangevinkt(0, true);
  w->chk_treintypesaltijd->ZetAangevinkt(0, true);
  EXPECT_FALSE(w->chk_treintypesstil->IsAangevinkt(0));
  w->spn_lengte->setValue(40);
  w->rgr_snelheidbep->button(2)->click();
  w->spn_snelheidkm->setValue(45);
  w->rgr_snelheidwan->button(1)->click();
  // Cleared beforehand, so a true after the commit can only come from the commit.
  Arend()->SnelheidHerberekenen = false;
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // The loco standing on the track chooses its speed again.
  EXPECT_TRUE(Arend()->SnelheidHerberekenen);

  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  ASSERT_EQ(u_varfil::LijstSpst->Count(), 1);
  const u_varfil::TFileSpst* r = u_varfil::LijstSpst->Records(0);
  EXPECT_EQ(r->blok1, 101);
  EXPECT_EQ(r->blok2, 102);
  EXPECT_EQ(r->stopverboden, "102|103,3");
  EXPECT_EQ(r->treintypesaltijd, "1");
  EXPECT_EQ(r->treintypesstil, "");
  EXPECT_EQ(r->lengte, 40);
  EXPECT_EQ(r->snelheidbep, 2);
  EXPECT_EQ(r->snelheidkm, 45);
  EXPECT_EQ(r->snelheidwan, 1);

  // "Geen beperking" clears the speed and the choice of when.
  Maak();
  w->ZoekRecord(r->id);
  // The total is the free length of both blocks, counted without a locomotive, plus the track's
  // own 40.
  EXPECT_EQ(w->edt_lengte_tot->text().toInt(), Blok(1)->GeefVrijeLengteZonderLok() + Blok(2)->GeefVrijeLengteZonderLok() + 40);
  w->ZetStatus(ci::kStatusWijzigen);
  w->rgr_snelheidbep->button(0)->click();
  EXPECT_EQ(w->spn_snelheidkm->value(), 0);
  EXPECT_FALSE(w->spn_snelheidkm->isEnabled());
  EXPECT_EQ(w->rgr_snelheidwan->checkedId(), -1);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // A button group without a checked button gives -1, and that is stored as it is: 0 would mean
  // "Altijd".
  EXPECT_EQ(w->Spoor()->snelheidwan, -1);
  EXPECT_EQ(w->Spoor()->snelheidkm, 0);
}

TEST_F(StationsSporen, AFailedWriteKeepsTheStoredValuesAndStaysInEdit) {
  u_varfil::TFileSpst* r = NieuwSpoor(1, 2);
  ASSERT_NE(r, nullptr);
  // The text of zord.dba is kept to show that the failed commit leaves that file as it was. A file
  // that cannot be read counts as empty both times.
  const std::string zord = platform::LeesBestand(u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/zord.dba").value_or("");
  w->ZetStatus(ci::kStatusWijzigen);
  w->spn_lengte->setValue(77);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  w->ZetStatus(ci::kStatusVerwerken);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  // NieuwSpoor sets no length, so the stored value is still 0 and the 77 exists only in the
  // window.
  EXPECT_EQ(r->lengte, 0);
  EXPECT_EQ(platform::LeesBestand(u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/zord.dba").value_or(""), zord);
  w->ZetStatus(ci::kStatusAnnuleren);
  EXPECT_EQ(w->spn_lengte->value(), 0);
}

TEST_F(StationsSporen, DeletingLetsTheModelsBlocksGoFirst) {
  u_varfil::TFileSpst* r = NieuwSpoor(1, 2);
  ASSERT_NE(r, nullptr);
  // This links the blocks to the new record; without it the pointers checked after the deletion
  // would prove nothing.
  mdi->Model().ControleerStationsSporen();
  ASSERT_EQ(Blok(1)->StationSpoor, r);
  ASSERT_EQ(Blok(2)->StationSpoor, r);
  // A delete that cannot be written changes nothing.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  w->ZetStatus(ci::kStatusVerwijderen);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(u_varfil::LijstSpst->Count(), 1);
  EXPECT_EQ(Blok(1)->StationSpoor, r);
  w->ZoekRecord(r->id);
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(u_varfil::LijstSpst->Count(), 0);
  // The blocks hold plain pointers to the record, so these must be cleared when it is deleted or
  // they would point to freed memory.
  EXPECT_EQ(Blok(1)->StationSpoor, nullptr);
  EXPECT_EQ(Blok(2)->StationSpoor, nullptr);
  // The model reads the blocks as plain blocks again.
  EXPECT_FALSE(Blok(1)->IsZonderLengteControle());
}

TEST_F(StationsSporen, ARebuiltModelIsLookedUpAgain) {
  ASSERT_NE(NieuwSpoor(1, 2), nullptr);
  w->ZetStatus(ci::kStatusNieuw);
  Kies(w->cmb_blok1, 3);
  // The overview is rebuilt while the track is being edited: the old blocks
  // are freed.
  mdi->Aanmaken_Blokgegevens();
  QEvent bijgewerkt(static_cast<QEvent::Type>(u_f_mdi::Tf_mdi::WM_NamenLijstenBijgewerkt));
  QCoreApplication::sendEvent(w, &bijgewerkt);
  // The choice survives the refill by its block number.
  EXPECT_EQ(w->cmb_blok1->currentText(), "3");
  Kies(w->cmb_blok2, 4);
  EXPECT_EQ(w->edt_blok2_lengte->text().toInt(), Blok(4)->GeefVrijeLengteZonderLok());
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(w->Spoor()->blok2, 104);
}

TEST_F(StationsSporen, CommunicationOnAndTheDemoDatabaseLimitEditing) {
  ASSERT_NE(NieuwSpoor(1, 2), nullptr);
  // Only a checkable action can be checked, so this must come before setChecked.
  mdi->ma_centrale->setCheckable(true);
  mdi->ma_centrale->setChecked(true);
  // The window is opened anew with the communication already on.
  Maak();
  EXPECT_FALSE(w->me_new->isEnabled());
  // Editing itself stays possible; only the two block boxes are locked, while the length can still
  // be changed.
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_FALSE(w->cmb_blok1->isEnabled());
  EXPECT_FALSE(w->cmb_blok2->isEnabled());
  EXPECT_TRUE(w->spn_lengte->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);
  mdi->ma_centrale->setChecked(false);

  u_varia::DemoDatabase = true;
  u_varia::TestModus = false;
  // The demo database blocks editing, except when the test mode is on.
  EXPECT_FALSE(w->IsWijzigenMogelijk());
  u_varia::TestModus = true;
  EXPECT_TRUE(w->IsWijzigenMogelijk());
}

TEST_F(StationsSporen, ANewTrainTypeIsOfferedAndTheTicksStay) {
  w->ZetStatus(ci::kStatusNieuw);
  w->chk_treintypesaltijd->ZetAangevinkt(0, true);
  auto type = std::make_unique<u_varfil::TFileType>();
  type->id = 2;
  type->omschrijving = "Goederen";
  // The name is copied first, because the order in which arguments are evaluated is not fixed and
  // type may already have been moved from when its name is read.
  const std::string naam = type->omschrijving;
  u_varfil::LijstType->Add(naam, std::move(type));
  platform::SendMessage(w, u_f_mdi::Tf_mdi::WM_KeuzesBijwerken, u_f_mdi::Tf_mdi::kKeuzeTreintypes);
  ASSERT_EQ(w->chk_treintypesaltijd->count(), 2);
  ASSERT_EQ(w->chk_treintypesstil->count(), 2);
  // The types are compared by name and not by row, since the new type may be placed above
  // "Reizigers" and the tick has to move along with it.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(w->chk_treintypesaltijd->IsAangevinkt(i), w->chk_treintypesaltijd->item(i)->text() == "Reizigers");
  w->ZetStatus(ci::kStatusAnnuleren);
}
