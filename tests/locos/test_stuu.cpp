// The cab-control cars editor: checks on storing, the EDiTS car decoder and
// motor rules, what is stored, and a deleted car that nothing holds on to.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "U_basis.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_stuu.h"
#include "u_systemen.h"
#include "u_varrdn_blok.h"

namespace {

using u_f_stuu::Tf_stuu;
namespace ci_stuu = u_f_childini;

// Drives the editor as a user would, on a small database: locomotive "Rangeerlok" with address 3,
// car 1 with address 20 and car 2 with address 21. A test selects a car with Kies and moves the
// editor on with ZetStatus: kStatusWijzigen or kStatusNieuw opens the fields, kStatusVerwerken
// stores and falls back to kStatusBladeren when accepted, kStatusAnnuleren drops the input. The
// expected values in the tests rest on these ids and addresses.
class StuuTest : public LokDbTest {
 protected:
  void SetUp() override {
    // id, omschrijving, geen licht, adres
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t", "STUU1\tBDt 1\t0\t20\t",
            "STUU2\tReiniger\t0\t21\t"});
    // The window comes after OpenDb, because ZetLijst needs the loaded list of cars.
    venster = new Tf_stuu(mdi->MdiArea);
    mdi->f_stuu = venster;
    venster->ZetLijst(u_varfil::LijstStuu.get());
    venster->Toon();
    QApplication::processEvents();
  }
  // These flags are global. They are reset here as well as in the tests, because a failing ASSERT
  // leaves the test body before its own reset is reached.
  void TearDown() override {
    u_varia::AdresUniek = false;
    u_varia::BlokSysteem = false;
    LokDbTest::TearDown();
  }
  // Searches the list anew on each call and gives nullptr for a missing id. Use it again after
  // Herlees or a deletion rather than keeping an earlier pointer.
  u_varfil::TFileStuu* Car(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstStuu); }
  // Selects a car by the id of its record, so tests do not depend on the order of the rows. FAIL
  // only leaves this helper; the calling test runs on with whatever row was selected.
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      // Each row carries the address of its record as an integer in the user data; it is cast back
      // here, and a row without a record is skipped.
      auto* r = reinterpret_cast<u_varfil::TFileStuu*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        venster->lst_records->setCurrentRow(i);
        return;
      }
    }
    FAIL() << "geen regel voor stuurstand " << Id;
  }
  Tf_stuu* venster = nullptr;
};

TEST_F(StuuTest, StoreChecksRefuseWithTheirMessage) {
  struct Geval {
    const char* naam;
    std::function<void(Tf_stuu&)> invullen;
    const char* melding;
  };
  // Function boxes count from 0 and the messages from 1: box 2 is "functie 3", and box 4 is the
  // fifth function, one more than the four available.
  const Geval gevallen[] = {
      {"omschrijving", [](Tf_stuu& w) { w.edi_omschrijving->setText("  "); }, "Ingave omschrijving verplicht!"},
      {"EDiTS-adres",
       [](Tf_stuu& w) {
         u_varia::DigitaalSysteem = u_systemen::kMarklin;
         // The digital system changes while the car is already being edited. Cancelling and
         // opening again lets the editor set up its fields for the new system, after which the
         // decoder box can be clicked.
         w.ZetStatus(ci_stuu::kStatusAnnuleren);
         w.ZetStatus(ci_stuu::kStatusWijzigen);
         w.chk_editsrijtuig->click();
         // The first address above the limit of 80.
         w.spn_adres->setValue(81);
       },
       "Decoderadres van EDiTS-rijtuigdecoder mag niet groter  zijn dan 80!"},
      {"adres van andere stuurstand",
       [](Tf_stuu& w) {
         // Car 2 is being edited, and 20 is the address of car 1.
         u_varia::AdresUniek = true;
         w.spn_adres->setValue(20);
       },
       "Dit adres is al bij een andere stuurstand in gebruik!"},
      {"adres van locomotief",
       [](Tf_stuu& w) {
         // With unique addresses the check covers locomotives as well; 3 belongs to "Rangeerlok".
         u_varia::AdresUniek = true;
         w.spn_adres->setValue(3);
       },
       "Dit adres is al bij locomotief \"Rangeerlok\" in gebruik!"},
      // Selectrix offers one locomotive function: a car gets four.
      {"functie boven het formaat", [](Tf_stuu& w) { w.chk_funcvt[4]->setChecked(true); },
       "Bij het gekozen decodertype zijn slechts 4 functies beschikbaar!"},
      {"functie zonder omschrijving", [](Tf_stuu& w) { w.chk_funcvt[2]->click(); },
       "Omschrijving van de functie 3 is niet ingevuld!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Kies(2);
    venster->ZetStatus(ci_stuu::kStatusWijzigen);
    g.invullen(*venster);
    // Only messages from the storing itself should count. Exactly one is expected, so a refusal
    // must not be followed by a second complaint.
    vanger.berichten.clear();
    venster->ZetStatus(ci_stuu::kStatusVerwerken);
    EXPECT_EQ(venster->Status, ci_stuu::kStatusWijzigen);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    // The refused input is dropped and the globals go back before the next case. The record must
    // still have address 21, even after cases that entered 81, 20 or 3.
    venster->ZetStatus(ci_stuu::kStatusAnnuleren);
    u_varia::AdresUniek = false;
    u_varia::DigitaalSysteem = 0;
    EXPECT_EQ(Car(2)->adres, 21);
  }
}

TEST_F(StuuTest, EditsCarDecoderForcesLightAndNoMotor) {
  u_varia::DigitaalSysteem = u_systemen::kIntellibox;
  Kies(1);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  // Speed and light first get values that the EDiTS decoder does not allow, so that the checks
  // after the click show that ticking the box changed them.
  venster->spn_snelheid->setValue(5);
  venster->chk_lichtaansturen->setChecked(false);
  ASSERT_TRUE(venster->chk_editsrijtuig->isEnabled());
  venster->chk_editsrijtuig->click();
  EXPECT_TRUE(venster->chk_lichtaansturen->isChecked());
  EXPECT_FALSE(venster->chk_lichtaansturen->isEnabled());
  EXPECT_EQ(venster->spn_snelheid->value(), 0);
  EXPECT_FALSE(venster->spn_snelheid->isEnabled());
  EXPECT_TRUE(venster->chk_editsA5->isEnabled());
  venster->chk_editsA5->click();
  venster->ZetStatus(ci_stuu::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_stuu::kStatusBladeren) << vanger.Teksten();
  // Reading the database again makes the checks below look at what was stored, not at what the
  // editor left in memory.
  Herlees();
  EXPECT_TRUE(Car(1)->editsrijtuig);
  EXPECT_TRUE(Car(1)->editsa5);
  EXPECT_TRUE(Car(1)->lichtaansturen);
  EXPECT_EQ(Car(1)->stapid, "");
}

TEST_F(StuuTest, EditsFlagsOnlyWhereTheyAreStored) {
  u_varia::DigitaalSysteem = u_systemen::kSrcp;
  Kies(1);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  EXPECT_FALSE(venster->chk_editsrijtuig->isEnabled());
}

TEST_F(StuuTest, MotorSettingsFollowTheSpeed) {
  Kies(2);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  venster->spn_snelheid->setValue(4);
  // The direction choices can only be used with a speed above 0, hence the speed is set first. The
  // index of the chosen button is the value stored in richtwanneer.
  ASSERT_TRUE(venster->rbt_richt[3]->isEnabled());
  venster->rbt_richt[3]->setChecked(true);
  venster->chk_alleenrijdend->setChecked(true);
  venster->ZetStatus(ci_stuu::kStatusVerwerken);
  EXPECT_EQ(Car(2)->richtwanneer, 3);
  EXPECT_TRUE(Car(2)->alleenrijdend);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  // Going back to speed 0 must clear the motor settings in the window at once; storing afterwards
  // shows that the old 3 and true do not linger in the record.
  venster->spn_snelheid->setValue(0);
  EXPECT_FALSE(venster->chk_alleenrijdend->isChecked());
  EXPECT_TRUE(venster->rbt_richt[0]->isChecked());
  venster->ZetStatus(ci_stuu::kStatusVerwerken);
  EXPECT_EQ(Car(2)->richtwanneer, 0);
  EXPECT_FALSE(Car(2)->alleenrijdend);
}

TEST_F(StuuTest, NewCarWithFunctionsAndInfoIsThereAfterARestart) {
  venster->ZetStatus(ci_stuu::kStatusNieuw);
  venster->edi_omschrijving->setText("ABk 3");
  venster->spn_adres->setValue(33);
  venster->chk_funcvt[0]->click();
  venster->edt_funcoms[0]->setText("Cabinelicht");
  // Function 1 is left out on purpose: the description of function 2 must come back at its own
  // index and not move up into the gap.
  venster->chk_funcvt[2]->click();
  venster->edt_funcoms[2]->setText("Hoorn");
  venster->mem_info->setPlainText("Van de BR 64");
  venster->ZetStatus(ci_stuu::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_stuu::kStatusBladeren) << vanger.Teksten();
  // The id is taken before Herlees, because the new car can only be found again by its id once the
  // records have been read anew.
  const int32_t id = static_cast<u_varfil::TFileStuu*>(venster->HuidigRecord)->id;
  Herlees();
  const u_varfil::TFileStuu* c = Car(id);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->adres, 33);
  EXPECT_TRUE(c->functie[0]);
  EXPECT_EQ(c->functieoms[0], "Cabinelicht");
  EXPECT_FALSE(c->functie[1]);
  EXPECT_EQ(c->functieoms[2], "Hoorn");
  std::vector<std::string> info;
  // The info text is fetched separately by the car's id, one element for each line.
  ASSERT_TRUE(U_basis::LeesStuurstandInfo(id, &info));
  EXPECT_EQ(info, std::vector<std::string>{"Van de BR 64"});
}

TEST_F(StuuTest, HccmStoresNoLight) {
  u_varia::BlokSysteem = true;
  u_varia::DigitaalSysteem = u_systemen::kHccm;
  Kies(1);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  // The box can be ticked here, yet the stored record must have no light: the setting is dropped
  // when storing, not refused with a message.
  venster->chk_lichtaansturen->setChecked(true);
  venster->ZetStatus(ci_stuu::kStatusVerwerken);
  EXPECT_FALSE(Car(1)->lichtaansturen);
}

TEST_F(StuuTest, DeletedCarIsLetGoByItsLocomotive) {
  // Occupied blocks that keep the car a train stood with, by id; a car made
  // later may get the id again and must not be put to that train.
  auto bewarend = [&](int32_t Id, uint16_t Nummer, int32_t Stuurstand) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = Nummer;
    b->BewaardeLengte = 60;
    mdi->Blokken.push_back(b);
    b->BewaarStuurstand(Stuurstand);
    return b;
  };
  u_varrdn::TBlok* eerste = bewarend(101, 1, 1);
  u_varrdn::TBlok* volgende = bewarend(102, 2, 2);
  // No record has id 7. The number only has to survive both deletions, which shows that just the
  // blocks holding the deleted car's id are cleared.
  u_varrdn::TBlok* ander = bewarend(103, 3, 7);  // a car that stays
  u_lok::TLokRij* rij = Rij(1);
  rij->Stuurstand = Car(1);
  rij->StuurstandFuncties = "a";
  Kies(1);
  venster->ZetStatus(ci_stuu::kStatusVerwijderen);
  EXPECT_EQ(Car(1), nullptr);
  EXPECT_EQ(rij->Stuurstand, nullptr);
  // A value of -1 means that the block keeps no car.
  EXPECT_EQ(eerste->GeefBewaardeStuurstand(), -1);
  EXPECT_EQ(volgende->GeefBewaardeStuurstand(), 2);
  // The same when the deletion comes from another PC.
  u_varia::NetwerkModus = true;
  u_lok::TLokRij* tweede = Rij(2);
  tweede->Stuurstand = Car(2);
  bool gevonden = false;
  // The argument 21 is the address of car 2, not its id. The deletion must have the same effect on
  // rows and blocks as one made in the window.
  EXPECT_TRUE(venster->Verwijder(21, gevonden));
  EXPECT_EQ(Car(2), nullptr);
  EXPECT_EQ(tweede->Stuurstand, nullptr);
  EXPECT_EQ(volgende->GeefBewaardeStuurstand(), -1);
  EXPECT_EQ(ander->GeefBewaardeStuurstand(), 7);
  EXPECT_EQ(venster->lst_records->count(), 0);
}

TEST_F(StuuTest, CarBeingEditedIsNotDeletedFromElsewhere) {
  u_varia::NetwerkModus = true;
  mdi->AlleDatabasesVerbonden = true;
  Kies(2);
  venster->ZetStatus(ci_stuu::kStatusWijzigen);
  bool gevonden = false;
  // A refusal differs from an unknown car: the result is false in this case, but gevonden turns
  // true because the car exists and is merely being edited.
  EXPECT_FALSE(venster->Verwijder(21, gevonden));
  EXPECT_TRUE(gevonden);
  EXPECT_NE(Car(2), nullptr);
}

}  // namespace
