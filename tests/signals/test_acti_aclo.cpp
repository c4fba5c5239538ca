// The logical actions window: which fields each condition kind uses, the
// commit checks in their order, the composed name, the stored line, a write
// that fails, the deletion refusals, and a deleted logical action that the
// running model no longer reaches.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "ToviCheckListbox.h"
#include "actiehulp.h"
#include "ansi.h"
#include "u_actievensters.h"
#include "u_f_aclo.h"
#include "u_logica.h"

using actiehulp::ActieTest;
using u_f_aclo::GeefAcloVelden;
using u_f_aclo::Tf_aclo;
namespace ci = u_f_childini;

namespace {

// Runs the window on the list the tables were read into, with a real main window behind it. The
// window is a raw pointer that the fixture frees itself.
class AcloVenster : public ActieTest {
 protected:
  void SetUp() override {
    ActieTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function. Without this return the window
    // would be built on a main window or tables that may not exist.
    if (HasFatalFailure()) return;
    w = new Tf_aclo(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstAclo.get());
    w->Toon();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window was built on the main window, so it goes first; the base TearDown destroys the
    // main window. SluitTabel accepts null, which covers a SetUp that stopped early.
    actiehulp::SluitTabel(w);
    ActieTest::TearDown();
  }
  // Leaves exactly the named rows ticked: a row that is not named is unticked, so earlier ticks do
  // not linger. A text that matches no row is passed over silently.
  static void VinkTekst(TToviCheckListbox* l, std::initializer_list<const char*> teksten) {
    for (int i = 0; i < l->count(); ++i) {
      bool aan = false;
      for (const char* t : teksten) aan = aan || l->item(i)->text() == platform::NaarQString(t);
      l->ZetAangevinkt(i, aan);
    }
  }
  static u_varfil::TFileAclo* Aclo(int id) { return u_varfil::ZoekRecord(id, u_varfil::LijstAclo); }
  // Starts a new record and leaves it uncommitted, so the test can fill in more or cancel. The
  // kind doubles as the row of the combo box: row 33 is stored as kind 33.
  void Nieuw(const char* oms, int soort) {
    w->ZetStatus(ci::kStatusNieuw);
    ASSERT_EQ(w->Status, ci::kStatusNieuw);
    w->edi_omschrijving->setText(platform::NaarQString(oms));
    w->cmb_actie->setCurrentIndex(soort);
  }
  Tf_aclo* w = nullptr;
};

}  // namespace

// Needs no window or database, because GeefAcloVelden answers from the kind alone.
TEST(AcloVelden, EachConditionKindUsesItsFields) {
  // Lokken, Blokken, BlokPaar, Treintypes, Routes, Poort, Bezetpunten,
  // Telfunctie, Telfunctie2, Tableau, Inverteer, Startwaarde, Basis.
  struct Rij {
    int soort;
    const char* velden;
  };
  // Each position is one field in the order listed above, a dash meaning unused. Kind 3,
  // "LB--------i-b", uses locos, blocks, inversion and the basis name. Capital T is train types,
  // small t the first counter.
  const Rij rijen[] = {
      {0, "-----------s-"},  {1, "L---------i--"},  {3, "LB--------i-b"},  {5, "L-P-------i-b"},
      {10, "--PT------i-b"}, {11, "-B--------i-b"}, {16, "L-P-------i-b"}, {23, "--P-------i-b"},
      {28, "-B--R-----i-b"}, {29, "-B-T------i-b"}, {33, "LB--------i-b"}, {38, "-B-----t--i-b"},
      {41, "-B-T---t--i-b"}, {42, "L---------i--"}, {44, "----------i--"}, {48, "-----G----i--"},
      {50, "------Z---i-b"}, {58, "---------Xi--"}, {59, "-------t2-i--"}, {60, "----------i--"},
  };
  for (const Rij& r : rijen) {
    SCOPED_TRACE(r.soort);
    const auto v = GeefAcloVelden(r.soort);
    // This order, the letters below and the bound of 13 in the loop belong together: a new field
    // must be added to all three and to every row of the table.
    const bool vlaggen[] = {v.Lokken,      v.Blokken,    v.BlokPaar,    v.Treintypes, v.Routes,
                            v.Poort,       v.Bezetpunten, v.Telfunctie, v.Telfunctie2, v.Tableau,
                            v.Inverteer,   v.Startwaarde, v.BasisOmschrijving};
    const char letters[] = "LBPTRGZt2Xisb";
    std::string uit;
    for (size_t i = 0; i < 13; ++i) uit += vlaggen[i] ? letters[i] : '-';
    EXPECT_EQ(uit, r.velden);
  }
}

// Each case fills in just enough to get past the checks before the one it aims at, so the message
// shows which check stopped the commit.
TEST_F(AcloVenster, CommitChecksRunInOrderOnTheirControl) {
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"no name", [&] { Nieuw("", 11); }, "Ingave omschrijving verplicht!"},
      {"kind 0 without start value",
       [&] {
         Nieuw("A", 0);
         // Row 0 has to be chosen on purpose: a new record of kind 0 starts with a value that the
         // commit accepts.
         w->cmb_startwaarde->setCurrentIndex(0);
       },
       "De waarde van \"Startwaarde\" is niet toegestaan!"},
      {"blocks kind without block", [&] { Nieuw("A", 11); }, "Er is geen blok geselecteerd!"},
      {"loco kind without loco", [&] { Nieuw("A", 1); }, "Er is geen locomotief geselecteerd!"},
      {"pair kind without pair", [&] { Nieuw("A", 23); }, "Er is geen \"van/naar\" blok geselecteerd!"},
      {"train type kind without type",
       [&] {
         Nieuw("A", 29);
         VinkTekst(w->chk_blok, {"1"});
       },
       "Er is geen \"treintype\" geselecteerd!"},
      {"gate with one input",
       [&] {
         Nieuw("A", 48);
         VinkTekst(w->chk_inp_select, {"Los"});
       },
       "Er moeten minimaal 2 logische acties als input worden geselecteerd!"},
      {"detector kind without detector", [&] { Nieuw("A", 50); }, "Er is geen bezetmeldpunt geselecteerd!"},
      {"counter kind without counter",
       [&] {
         Nieuw("A", 39);
         // Kind 39 works on blocks as well as a counter. The block is ticked so that the missing
         // counter is what the commit stumbles on.
         VinkTekst(w->chk_blok, {"1"});
       },
       "Er is nog geen telfunctie geselecteerd!"},
      {"counter without comparison",
       [&] {
         Nieuw("A", 39);
         VinkTekst(w->chk_blok, {"1"});
         w->cmb_telf->setCurrentIndex(1);
       },
       "De vergelijking nog opgeven!"},
      {"second counter equal to the first",
       [&] {
         Nieuw("A", 59);
         w->cmb_telf->setCurrentIndex(1);
         w->cmb_wanneer->setCurrentIndex(0);
         w->cmb_telf2->setCurrentIndex(1);
       },
       "De 2de telfunctie mag niet gelijk zijn aan de eerste telfunctie!"},
      {"correction counter equal to the first",
       [&] {
         Nieuw("A", 59);
         w->cmb_telf->setCurrentIndex(1);
         w->cmb_wanneer->setCurrentIndex(0);
         // The second counter differs from the first here (row 2 against row 1), which passes the
         // previous check; only the correction counter repeats row 1.
         w->cmb_telf2->setCurrentIndex(2);
         w->cmb_soortcorr->setCurrentIndex(1);
         w->cmb_telf3->setCurrentIndex(1);
       },
       "De correctie telfunctie mag niet gelijk zijn aan de eerste of 2de telfunctie!"},
      {"panel kind without panel", [&] { Nieuw("A", 58); }, "Er is nog geen extern tableau geselecteerd!"},
      {"basis name without @",
       [&] {
         Nieuw("A", 11);
         VinkTekst(w->chk_blok, {"1"});
         w->edi_basisoms->setText("Blok");
       },
       "In de basis omschrijving moet een @ zijn opgenomen!"},
      {"a kind other than 0 for an action that a special action sets",
       [&] {
         // This case edits a stored record instead of a new one, since the refusal depends on
         // special action 41 already naming action 11.
         w->ZoekRecord(11);
         w->ZetStatus(ci::kStatusWijzigen);
         w->cmb_actie->setCurrentIndex(60);
       },
       "De optie \"Wanneer waar\" mag niet worden gebruikt. Deze logische actie is het resultaat van speciale\n"
       "actie: Zet sein"},
  };
  const int voor = u_varfil::LijstAclo->Count();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.zet();
    // With the old messages gone, a commit that stays silent gives an empty text and fails,
    // instead of matching the message of the case before.
    vanger.berichten.clear();
    EXPECT_FALSE(Verwerk(*w));
    EXPECT_EQ(LaatsteMelding(), g.melding);
    // Drops the refused edit, so that the next case starts from browsing and not from a
    // half-filled record.
    w->ZetStatus(ci::kStatusAnnuleren);
  }
  // The cancelled new records left nothing in the list, and the kind 60 tried on action 11 did not
  // reach its record.
  EXPECT_EQ(u_varfil::LijstAclo->Count(), voor);
  EXPECT_EQ(Aclo(11)->actie, 0);
  // The refusals on the other pages bring their page forward.
  Nieuw("A", 1);
  EXPECT_FALSE(Verwerk(*w));
  EXPECT_EQ(w->PageControl1->currentWidget(), w->tab_loco);
  w->ZetStatus(ci::kStatusAnnuleren);
  Nieuw("A", 48);
  EXPECT_FALSE(Verwerk(*w));
  EXPECT_EQ(w->PageControl1->currentWidget(), w->tab_andor);
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(AcloVenster, AcceptedKindsAndTheStoredLine) {
  // Kind 33 may go without a loco.
  Nieuw("Vooruit in 2", 33);
  VinkTekst(w->chk_blok, {"2"});
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // The test does not know the id the new record received, so it looks the record up by its name.
  u_varfil::TFileAclo* r = nullptr;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
    if (u_varfil::LijstAclo->Records(i)->omschrijving == "Vooruit in 2") r = u_varfil::LijstAclo->Records(i);
  ASSERT_NE(r, nullptr);
  // The row is ticked by its caption "2", but the record keeps the block's id, 102.
  EXPECT_EQ(r->blok, "102");
  // Compares the whole line, because the place of each tab-separated value is the file format: the
  // kind 33 is the fourth value after the key, and empty fields keep their tab.
  EXPECT_EQ(ActieTest::ZordRegel("ACLO" + std::to_string(r->id)),
            "ACLO" + std::to_string(r->id) +
                "\tVooruit in 2\tFALSE\t-1\t33\t-1\t-1\t-1\tFALSE\t\t-1\t0\t\t\t102\t\t0\t0\t\t0\t\t0\t0\t\t0\t-1\t");

  // A gate keeps its inputs with their inversion, in list order.
  Nieuw("Beide", 49);
  VinkTekst(w->chk_inp_select, {"Los", "Sein vrij"});
  // The inversion list holds only the chosen inputs. The count is asserted first because the loop
  // below reads rows 0 and 1.
  ASSERT_EQ(w->chk_inp_invert->count(), 2);
  for (int i = 0; i < 2; ++i)
    w->chk_inp_invert->ZetAangevinkt(i, w->chk_inp_invert->item(i)->text() == "Sein vrij");
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  bool gevonden = false;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
    if (u_varfil::LijstAclo->Records(i)->omschrijving == "Beide") {
      EXPECT_EQ(u_varfil::LijstAclo->Records(i)->andor, "15,N,11,I");
      gevonden = true;
    }
  EXPECT_TRUE(gevonden);
}

TEST_F(AcloVenster, TheBasisNameTakesTheTickedBlocks) {
  // The name stays empty on purpose: the composed name satisfies the check that otherwise demands
  // one. The @ gives way to the captions of the ticked blocks, "1 3".
  Nieuw("", 11);
  VinkTekst(w->chk_blok, {"1", "3"});
  w->edi_basisoms->setText("Blok @ vrij");
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  EXPECT_EQ(platform::NaarAnsi(w->edi_omschrijving->text()), "Blok 1 3 vrij");
  // The composed name is cut at 40 characters.
  Nieuw("", 11);
  VinkTekst(w->chk_blok, {"1", "2", "3", "4"});
  w->edi_basisoms->setText("Een hele lange omschrijving van @ tot hier");
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // The text before the @ takes 32 characters and "1 2 3 4" another 7. The space after it is the
  // 40th and is kept; "tot hier" falls off.
  EXPECT_EQ(platform::NaarAnsi(w->edi_omschrijving->text()), "Een hele lange omschrijving van 1 2 3 4 ");
}

TEST_F(AcloVenster, AFailedWriteKeepsTheOldValuesAndTheEdit) {
  const std::string voor = ActieTest::ZordRegel("ACLO15");
  w->ZoekRecord(15);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Anders");
  w->cmb_groep->setCurrentIndex(4);
  // The write fails at opening the file, after the window has accepted the input, so what is
  // tested is the way back from a half-done commit.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk(*w));
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  // Both the record in memory and the line in the file must be the old ones; otherwise the running
  // program and the disk would disagree.
  EXPECT_EQ(Aclo(15)->omschrijving, "Los");
  EXPECT_EQ(Aclo(15)->groep, -1);
  EXPECT_EQ(ActieTest::ZordRegel("ACLO15"), voor);
  // The edit is still there: a second try stores it.
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  EXPECT_EQ(Aclo(15)->omschrijving, "Anders");
  // Row 4 of the combo box stores group 3: the rows run one ahead of the group numbers.
  EXPECT_EQ(Aclo(15)->groep, 3);
}

TEST_F(AcloVenster, ANewRecordWhoseWriteFailsIsNotInTheList) {
  const int voor = u_varfil::LijstAclo->Count();
  Nieuw("Nieuw", 0);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk(*w));
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // The record must not stay behind in the list after the failure. If it did, the retry below
  // would end with two more records instead of one.
  EXPECT_EQ(u_varfil::LijstAclo->Count(), voor);
  EXPECT_EQ(w->Status, ci::kStatusNieuw);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  EXPECT_EQ(u_varfil::LijstAclo->Count(), voor + 1);
}

TEST_F(AcloVenster, TheKindOfACounterOutputCannotChange) {
  w->ZoekRecord(17);
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_FALSE(w->cmb_actie->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);
  // Action 15 is no counter output and serves as the counterexample: the lock must follow the
  // record and not stick from the previous edit.
  w->ZoekRecord(15);
  w->ZetStatus(ci::kStatusWijzigen);
  EXPECT_TRUE(w->cmb_actie->isEnabled());
}

TEST_F(AcloVenster, DeletionIsRefusedWhereTheActionIsUsed) {
  // Action 11 is also an input of gate 13, yet the message names the special action, so that use
  // is looked for before the gates.
  const std::pair<int, const char*> gevallen[] = {
      {11, "is de uitkomst van actie: Zet sein"},
      {12, "is inputconditie (AND/OR) van logische actie \"Poort\"!"},
      {15, "komt voor sequens \"Knipper\" bij inschakelen!"},
      {16, "komt voor in telfunctie \"Rondjes\"!"},
      {17, "komt voor in telfunctie \"Rondjes\"!"},
      {18, "komt voor sequens \"Knipper\" bij een sequensregel!"},
  };
  for (const auto& [id, reden] : gevallen) {
    SCOPED_TRACE(id);
    vanger.berichten.clear();
    w->ZoekRecord(id);
    w->ZetStatus(ci::kStatusVerwijderen);
    EXPECT_EQ(LaatsteMelding(), std::string("Verwijderen niet toegestaan. Deze logische actie ") + reden);
    EXPECT_NE(Aclo(id), nullptr);
  }
}

TEST_F(AcloVenster, AFixedRouteStepNamesTheActionInItsFieldOrItsStopParameter) {
  // A fresh kind-0 action that nothing else names, and a route "Pendel"
  // whose second step names it, one way at a time.
  u_varfil::TFileAclo* eigen = u_varfil::LeesAclo("");
  eigen->omschrijving = "Ondergebruikt";
  ASSERT_TRUE(u_varfil::SchrijfAclo(eigen));
  const std::string a = std::to_string(eigen->id);
  u_varfil::TFileDvhe* route = u_varfil::LeesDvhe("");
  route->omschrijving = "Pendel";
  ASSERT_TRUE(u_varfil::SchrijfDvhe(route));
  // The first six items of a wagon load, ending in a separator. Three action ids follow: next
  // wagon, moved up, abort. Thus wagen + "0|" + a + "|0" names the action in the eighth item.
  const std::string wagen = "101|5000|0|20|3000|1|";
  const std::string gebruikt = "komt voor bij vaste treinroute \"Pendel\" in regel 2!";
  const struct {
    const char* naam;
    // Decides how the text below is read: 8 and 9 take the item before the comma as an action, 10
    // takes the last three of nine items, and 5 names no action at all.
    uint8_t rijgedrag;
    std::string verderAls;
    int32_t eigenActie;
    // Empty when nothing stands in the way of the deletion.
    std::string bezwaar;
  } gevallen[] = {
      {"own field", 0, "", eigen->id, gebruikt},
      {"stop, leave on the action", 8, a + ",2", 0, gebruikt},
      {"leave if the action", 9, " " + a + " ,0", 0, gebruikt},
      {"state item is no action", 8, "0," + a, 0, ""},
      {"wagon load, next wagon", 10, wagen + a + "|0|0", 0, gebruikt},
      {"wagon load, moved up", 10, wagen + "0|" + a + "|0", 0, gebruikt},
      {"wagon load, abort", 10, wagen + "0|0|" + a, 0, gebruikt},
      {"wagon load, detector item", 10, a + "|5000|0|20|3000|1|0|0|0", 0, ""},
      {"wagon load, short text", 10, "101|" + a, 0, ""},
      {"another behaviour's text", 5, a + ",0", 0, ""},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The first step names no action, so "regel 2" in the message shows that steps are counted
    // from 1.
    u_varfil::TDvreLijst stappen(2);
    stappen[0].BlokID = 101;
    stappen[1].BlokID = 102;
    stappen[1].Rijgedrag = g.rijgedrag;
    stappen[1].VerderAls = g.verderAls;
    stappen[1].NietInrijdenActie = g.eigenActie;
    // Replaces the steps of the case before. The cases that expect no objection depend on this, as
    // they follow cases that do name the action.
    u_varfil::SchrijfDvre(route->id, stappen);
    EXPECT_EQ(w->VerwijderBezwaar(*eigen), g.bezwaar);
  }
  // Through the window: refused with the message, the record stays.
  u_varfil::TDvreLijst stappen(2);
  stappen[1].Rijgedrag = 9;
  stappen[1].VerderAls = a + ",1";
  u_varfil::SchrijfDvre(route->id, stappen);
  // The action was added after SetUp gave the window its list, so the list is handed over again
  // before searching for it.
  w->ZetLijst(u_varfil::LijstAclo.get());
  vanger.berichten.clear();
  w->ZoekRecord(eigen->id);
  // Guards the deletion below: if the search failed, the window would try to delete whichever
  // record it stands on.
  ASSERT_EQ(w->GeefIdInBewerking(), eigen->id);
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(LaatsteMelding(), "Verwijderen niet toegestaan. Deze logische actie " + gebruikt);
  EXPECT_NE(Aclo(eigen->id), nullptr);
}

TEST_F(AcloVenster, ADeletedGateInputIsNoLongerReadByTheEngine) {
  u_varfil::TFileAclo* poort = Aclo(13);
  u_varfil::TFileAclo* blok = Aclo(12);
  // Counts both lists together, as one of the two inputs is inverted and sits in the other list.
  ASSERT_EQ(mdi->LogischeActies().Logica(poort).Ingangen.size() + mdi->LogischeActies().Logica(poort).NegatieveIngangen.size(), 2u);
  // The gate drops input 12, but no rebuild follows: the engine still holds it.
  w->ZoekRecord(13);
  w->ZetStatus(ci::kStatusWijzigen);
  // Los takes the place of input 12, because a gate with fewer than two inputs would be refused.
  VinkTekst(w->chk_inp_select, {"Sein vrij", "Los"});
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  // Now 12 may go.
  w->ZoekRecord(12);
  // The answer to the confirmation question has to be queued before the deletion starts.
  vanger.antwoorden.push_back(platform::mrYes);
  w->ZetStatus(ci::kStatusVerwijderen);
  ASSERT_EQ(Aclo(12), nullptr) << vanger.Teksten();
  const auto& k = mdi->LogischeActies().Logica(poort);
  // From here on blok points to a deleted record. It is compared as a bare address and must not be
  // dereferenced.
  for (auto* in : k.Ingangen) EXPECT_NE(static_cast<void*>(in), static_cast<void*>(blok));
  for (auto* in : k.NegatieveIngangen) EXPECT_NE(static_cast<void*>(in), static_cast<void*>(blok));
  EXPECT_EQ(mdi->LogischeActies().LogicaStanden.count(blok), 0u);
  // The gate is evaluated without touching the freed record (ASan watches).
  mdi->LogischeActies().BepaalLogischeActie(poort, mdi->LogischeActies().Logica(poort));
}

TEST_F(AcloVenster, ABlockDroppedFromTheOverviewIsTicked) {
  Nieuw("Blok", 11);
  w->chk_blokDragDrop(103);
  // A second drop of the same block leaves it ticked instead of toggling it, and the unknown id
  // 999 changes nothing, so "103" is all that remains.
  w->chk_blokDragDrop(103);
  w->chk_blokDragDrop(999);
  EXPECT_EQ(u_actievensters::AangevinkteIds(w->chk_blok), "103");
  EXPECT_NE(platform::NaarAnsi(w->lbl_blok->toolTip()).find("3"), std::string::npos);
  w->ZetStatus(ci::kStatusAnnuleren);
}
