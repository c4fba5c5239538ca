// The hand-controllers editor: the fields each controller type takes, the
// checks on storing, a controller in use, and a deleted controller that the
// locomotives and special actions of the running layout let go of.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_hand.h"
#include "u_systemen.h"
#include "u_varrdn_acti.h"

namespace {

using u_f_hand::Tf_hand;
namespace ci_hand = u_f_childini;

// Works the hand-controller editor through its own widgets, on a database with one locomotive and
// the controllers 1 and 2. A test picks a row with Kies, opens it with kStatusWijzigen, changes
// fields and asks for kStatusVerwerken or kStatusVerwijderen. It then judges the outcome by the
// window's Status, the messages caught in vanger and the record that Hand finds. Some tests first
// link a controller to a locomotive row or an action, because those links decide whether it may go
// and must be cleared when it does.
class HandTest : public LokDbTest {
 protected:
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t", "HAND1\tMultimaus\t12\t", "HAND2\tKnoppen\t0\t"});
    venster = new Tf_hand(mdi->MdiArea);
    venster->ZetLijst(u_varfil::LijstHand.get());
    venster->Toon();
    // Handles the events that showing the window has queued, before a test touches the widgets.
    QApplication::processEvents();
  }
  // Looks the record up anew at each call and gives nullptr once it is gone, which the deletion
  // tests rely on.
  u_varfil::TFileHand* Hand(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstHand); }
  // Each row carries the address of its record as a number under Qt::UserRole, so the row is found
  // by id and not by its place in the list. Rows without a record are passed over.
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      auto* r = reinterpret_cast<u_varfil::TFileHand*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        venster->lst_records->setCurrentRow(i);
        return;
      }
    }
    // FAIL leaves only this function: the calling test is marked failed but runs on with the row
    // that was current.
    FAIL() << "geen regel voor handregelaar " << Id;
  }
  Tf_hand* venster = nullptr;
};

// Walks one open edit through the types 0, 3, 1 and 2 without storing in between. Starting at 0
// matters, since the later check needs an address field that was in use and is then emptied.
TEST_F(HandTest, TypeDecidesWhichFieldsTakePart) {
  Kies(1);
  venster->ZetStatus(ci_hand::kStatusWijzigen);
  venster->cmb_handtype->setCurrentIndex(0);
  EXPECT_TRUE(venster->spn_adres->isEnabled());
  EXPECT_FALSE(venster->cmb_bzt[0]->isEnabled());
  EXPECT_FALSE(venster->cmb_hccmuitgang->isEnabled());
  // To four/five feedback inputs: the address goes, the detector lists come.
  venster->cmb_handtype->setCurrentIndex(3);
  // Controller 1 was opened with address 12, so 0 shows that the change of type cleared the value
  // and did not just grey out the field.
  EXPECT_EQ(venster->spn_adres->value(), 0);
  EXPECT_FALSE(venster->spn_adres->isEnabled());
  EXPECT_TRUE(venster->cmb_bzt[0]->isEnabled());
  EXPECT_TRUE(venster->cmb_bzt[4]->isEnabled());
  venster->cmb_handtype->setCurrentIndex(1);
  EXPECT_TRUE(venster->cmb_hccmuitgang->isEnabled());
  EXPECT_FALSE(venster->cmb_f1actie->isEnabled());
  venster->cmb_handtype->setCurrentIndex(2);
  EXPECT_TRUE(venster->rbt_kbwgr2->isEnabled());
  EXPECT_TRUE(venster->chk_kbwdrukricht->isEnabled());
}

// Each case breaks one rule on a fresh edit of controller 1. A refused store must give exactly one
// message and leave the window in kStatusWijzigen, so that the user can correct the entry.
TEST_F(HandTest, StoreChecksRefuseWithTheirMessage) {
  struct Geval {
    const char* naam;
    std::function<void(Tf_hand&)> invullen;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"omschrijving", [](Tf_hand& w) { w.edi_omschrijving->clear(); }, "Ingave omschrijving verplicht!"},
      {"HCCM-uitgang", [](Tf_hand& w) { w.cmb_handtype->setCurrentIndex(1); }, "Selectie van HCCM-uitgang verplicht!"},
      {"licht bij digitaal",
       [](Tf_hand& w) {
         // The type is set along with the action because the refusal depends on the pair: action 1
         // is turned down for type 0.
         w.cmb_handtype->setCurrentIndex(0);
         w.cmb_f1actie->setCurrentIndex(1);
       },
       "Van \"F1 Actie / Knop\" is de keuze \"licht aan/uit\" ongeldig bij het gekozen type handregelaar!"},
      {"start zonder blokpaar", [](Tf_hand& w) { w.cmb_f1actie->setCurrentIndex(5); },
       "Nog kiezen in welk blok te starten!"},
      {"handmatige route zonder uitgebreid", [](Tf_hand& w) { w.cmb_f1actie->setCurrentIndex(6); },
       "Deze keuze is alleen geldig in uitgebreide versie!"},
      {"bezetmelders", [](Tf_hand& w) { w.cmb_handtype->setCurrentIndex(3); },
       "Bezetmeldnummer voor rijden is nog niet ingegeven!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Kies(1);
    venster->ZetStatus(ci_hand::kStatusWijzigen);
    g.invullen(*venster);
    // Cleared after the fields are filled in, so only messages from the store itself are counted.
    vanger.berichten.clear();
    venster->ZetStatus(ci_hand::kStatusVerwerken);
    EXPECT_EQ(venster->Status, ci_hand::kStatusWijzigen);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    // Ends the refused edit, so the next case can select and open controller 1 again.
    venster->ZetStatus(ci_hand::kStatusAnnuleren);
  }
}

TEST_F(HandTest, StoredControllerIsThereAfterARestart) {
  Kies(1);
  venster->ZetStatus(ci_hand::kStatusWijzigen);
  venster->edi_omschrijving->setText("Multimaus 2");
  venster->spn_adres->setValue(44);
  venster->cmb_f1actie->setCurrentIndex(2);
  venster->chk_begrensmaxsnel->setChecked(false);
  venster->ZetStatus(ci_hand::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_hand::kStatusBladeren) << vanger.Teksten();
  Herlees();
  // Fetched after Herlees, so the values checked are the ones read back and not those left in
  // memory by the edit.
  const u_varfil::TFileHand* h = Hand(1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->omschrijving, "Multimaus 2");
  EXPECT_EQ(h->adres, 44);
  EXPECT_EQ(h->f1actie, 2);
  EXPECT_FALSE(h->begrensmaxsnel);
  EXPECT_EQ(h->ingangen, "");
}

// The link from the controller to a locomotive row is enough to block both changing and deleting.
// The window stays in kStatusBladeren, and the message is built from the row's Naam and
// DecoderAdres.
TEST_F(HandTest, ControllerDrivingALocoCanNeitherChangeNorGo) {
  u_lok::TLokRij* rij = Rij(1);
  rij->Naam = "Rangeerlok";
  rij->DecoderAdres = 3;
  Hand(1)->Lok = rij;
  Kies(1);
  venster->ZetStatus(ci_hand::kStatusWijzigen);
  EXPECT_EQ(venster->Status, ci_hand::kStatusBladeren);
  EXPECT_TRUE(vanger.Bevat("Handregelaar is nog actief bij locomotief (Rangeerlok / adres: 3). Het wijzigen of "
                           "verwijderen van de handregelaar is niet toegestaan!"));
  venster->ZetStatus(ci_hand::kStatusVerwijderen);
  EXPECT_NE(Hand(1), nullptr);
  // Takes the link off again, so the controller no longer counts as driving when the fixture is
  // torn down.
  Hand(1)->Lok = nullptr;
}

TEST_F(HandTest, DeletionRefusedWhileACouplingActionNamesIt) {
  u_varfil::TFileActi* actie = u_varfil::LeesActi("ACTI4\tKoppel maus\t");
  ASSERT_NE(actie, nullptr);
  // Kind 7 together with handid 1 is what the deletion check looks for. The next test uses kind
  // 15, which names a controller too but does not stop the deletion.
  actie->actiesoort = 7;
  actie->handid = 1;
  Kies(1);
  venster->ZetStatus(ci_hand::kStatusVerwijderen);
  EXPECT_EQ(vanger.berichten.back().tekst, "Verwijderen niet toegestaan. Komt nog voor bij speciale actie: Koppel maus!");
  EXPECT_NE(Hand(1), nullptr);
}

TEST_F(HandTest, DeletedControllerIsLetGoByActionsAndLocomotives) {
  // A special action of another kind holds the controller: the deletion
  // checks let it pass, the running action must not keep it.
  u_varfil::TFileActi* record = u_varfil::LeesActi("ACTI5\tSpeciaal\t");
  ASSERT_NE(record, nullptr);
  record->actiesoort = 15;
  record->handid = 2;
  auto* actie = new u_varrdn::TActiObject(record, nullptr);
  // The running action and the waiting locomotive hold plain pointers to the record. Deleting
  // controller 2 has to set both to nullptr, or they would point at freed memory.
  actie->Handregelaar = Hand(2);
  // The action is made by hand, so it must be put in the main window's list for the deletion to
  // reach it.
  mdi->Acties.push_back(actie);
  u_lok::TLokRij* wacht = Rij(1);
  wacht->WachtendeHandregelaar = Hand(2);
  Kies(2);
  venster->ZetStatus(ci_hand::kStatusVerwijderen);
  ASSERT_EQ(Hand(2), nullptr);
  EXPECT_EQ(actie->Handregelaar, nullptr);
  EXPECT_EQ(wacht->WachtendeHandregelaar, nullptr);
  EXPECT_EQ(venster->lst_records->count(), 1);
  // The list is emptied before the action is freed, so it never holds a dangling pointer. The test
  // made the object and therefore deletes it.
  mdi->Acties.clear();
  delete actie;
}

// On storing, the chosen step count is compared with what the station reports. Equal counts or no
// answer let the store through. A different count stops it with a message, and the list moves to
// the reported count only if that is one of the known formats.
TEST_F(HandTest, IntelliboxStepCountIsCheckedOnStoring) {
  u_varia::DigitaalSysteem = u_systemen::kIntellibox;
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("14", "14", 14, 8);
  mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 8);
  struct Geval {
    const char* naam;
    int stappen;  // the station's answer, 0 none
    const char* melding;
    const char* formaat;  // chosen afterwards
  };
  const Geval gevallen[] = {
      {"the same", 28, "", "28"},
      {"no answer", 0, "", "28"},
      {"another one listed", 14,
       "Op de Intellibox staat het aantal stappen ingesteld op: 14.\nDe wijziging wordt ook bij in Zorvalen doorgevoerd.",
       "14"},
      {"one not listed", 31, "De decoder staat ingesteld op 31 stappen.\nDit aantal wordt door Zorvalen niet ondersteund.",
       "28"},
  };
  // Each pass makes its own window, and Kies and the checks follow it through the member venster.
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    venster = new Tf_hand(mdi->MdiArea);
    venster->ZetLijst(u_varfil::LijstHand.get());
    venster->Toon();
    venster->VerbindingOke = [] { return true; };
    // Answers only for address 12, that of controller 1; a question about another address would
    // count as no answer. The lambda refers to g, so it is valid for this pass only.
    venster->LeesStappen = [&g](uint16_t Adres) { return Adres == 12 ? g.stappen : 0; };
    Kies(1);
    venster->ZetStatus(ci_hand::kStatusWijzigen);
    venster->cmb_handtype->setCurrentIndex(0);
    venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData("28"));
    vanger.berichten.clear();
    venster->ZetStatus(ci_hand::kStatusVerwerken);
    // With 28 chosen, a reported 14 changes the selection to 14, while a reported 31 is not in the
    // list and leaves it at 28.
    EXPECT_EQ(venster->cmb_stap->currentData().toString().toStdString(), g.formaat);
    // An empty message text marks the cases in which the store must succeed.
    if (*g.melding) {
      ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
      EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
      EXPECT_EQ(venster->Status, ci_hand::kStatusWijzigen);
      // After a refusal the focus is on the step list, the field the user has to look at.
      EXPECT_EQ(QApplication::focusWidget(), venster->cmb_stap);
      venster->ZetStatus(ci_hand::kStatusAnnuleren);
    } else {
      EXPECT_EQ(venster->Status, ci_hand::kStatusBladeren) << vanger.Teksten();
      EXPECT_EQ(Hand(1)->stapid, "28");
    }
  }
}

}  // namespace
