// The train-types editor on a small database: checks on storing, new and
// copied types, what a change does to running locomotives, the deletion
// checks and what a deletion takes along, the totalised locomotives, and the
// records of the other PCs.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "U_basis.h"
#include "ToviCheckListbox.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_mdi_netwerk.h"
#include "u_f_type.h"
#include "u_lok_treintype.h"
#include "u_lokvensters.h"
#include "u_varnet.h"
#include "u_vensterfabriek.h"

namespace {

using u_f_type::Tf_type;
namespace ci_type = u_f_childini;

// Fixture with two train types, one locomotive of type 1 and the editor already open on the main
// window. The tests drive the editor through ZetStatus, as its buttons would, and read the caught
// message boxes from vanger, which also hands out the answers queued in antwoorden.
class TypeTest : public LokDbTest {
 protected:
  void SetUp() override {
    // Type 1 has speeds 80, 50 and 20, a turning wait of 10 and network id 3. Type 2 runs at most
    // 160 and has network id 4. The fifth field of the locomotive links it to type 1. Expected
    // values in the tests below rest on these numbers.
    OpenDb({"TYPE1\tGoederen\t20\t15\t80\t50\t20\t10\t2\t\t3\t",
            "TYPE2\tSneltrein\t20\t15\t160\t120\t60\t10\t2\t\t4\t",
            "LOKO1\tRangeerlok\tR1\t\t1\t3\t"});
    venster = new Tf_type(mdi->MdiArea);
    mdi->f_type = venster;
    venster->ZetLijst(u_varfil::LijstType.get());
    venster->Toon();
    // Handles the pending show events first, because the focus checks need a window that is really
    // on screen.
    QApplication::processEvents();
  }
  // Looks the record up again on each call and gives null once the type is gone, so tests can use
  // it after a deletion or a reread where a kept pointer would dangle.
  u_varfil::TFileType* Type(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstType); }
  // Selects by record id and not by row, since the rows are sorted by description. Selecting the
  // row that is already current changes nothing, so it does not reload the fields. FAIL leaves
  // only this helper; the calling test goes on.
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      // Each list item carries its record's address as an integer. The cast back is unchecked, so
      // it holds only while the editor stores TFileType pointers there.
      auto* r = reinterpret_cast<u_varfil::TFileType*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        venster->lst_records->setCurrentRow(i);
        return;
      }
    }
    FAIL() << "geen regel voor treintype " << Id;
  }
  // Returns the lines in the order shown, so a comparison with it also checks the sorting.
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    for (int i = 0; i < venster->lst_records->count(); ++i)
      uit.push_back(platform::NaarAnsi(venster->lst_records->item(i)->text()));
    return uit;
  }
  // The text includes the mark in front: "* " for a linked locomotive and two spaces for an
  // unlinked one in the views that show both. The linked-only views have no mark.
  std::vector<std::string> LokRegels() const {
    std::vector<std::string> uit;
    for (int i = 0; i < venster->lst_loko->count(); ++i)
      uit.push_back(platform::NaarAnsi(venster->lst_loko->item(i)->text()));
    return uit;
  }
  Tf_type* venster = nullptr;
};

// ---- Storing ----

TEST_F(TypeTest, StoreChecksRefuseWithTheirMessageAndFocus) {
  struct Geval {
    const char* naam;
    std::function<void(Tf_type&)> invullen;
    const char* melding;
    std::function<QWidget*(Tf_type&)> veld;
  };
  // Three spaces in the first case show that a description of blanks alone counts as empty.
  const Geval gevallen[] = {
      {"lege omschrijving", [](Tf_type& w) { w.edi_omschrijving->setText("   "); }, "Ingave omschrijving verplicht!",
       [](Tf_type& w) { return w.edi_omschrijving; }},
      {"maximum onder gemiddelde",
       [](Tf_type& w) {
         // 60 is below 80, while 80 is still above the stored minimum of 20, so only the upper
         // pair is wrong.
         w.spn_maxsnlhd->setValue(60);
         w.spn_gemsnlhd->setValue(80);
       },
       "Ingave van snelheden onjuist!", [](Tf_type& w) { return w.spn_maxsnlhd; }},
      {"gemiddelde onder minimum",
       [](Tf_type& w) {
         // Here the stored maximum of 80 is fine and only 30 against 40 is wrong, yet the focus is
         // still expected on the maximum.
         w.spn_gemsnlhd->setValue(30);
         w.spn_minsnlhd->setValue(40);
       },
       "Ingave van snelheden onjuist!", [](Tf_type& w) { return w.spn_maxsnlhd; }},
      // The first failing check wins.
      {"beide fout",
       [](Tf_type& w) {
         w.edi_omschrijving->clear();
         w.spn_maxsnlhd->setValue(10);
       },
       "Ingave omschrijving verplicht!", [](Tf_type& w) { return w.edi_omschrijving; }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Kies(1);
    venster->ZetStatus(ci_type::kStatusWijzigen);
    g.invullen(*venster);
    // Emptied just before the attempt, so that the count below covers this attempt alone.
    vanger.berichten.clear();
    // Asks to store. A refusal shows as the status staying on editing.
    venster->ZetStatus(ci_type::kStatusVerwerken);
    EXPECT_EQ(venster->Status, ci_type::kStatusWijzigen);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    // The page must be brought forward too, as a field on a hidden page cannot take the focus.
    EXPECT_EQ(venster->PageControl1->currentWidget(), venster->tab_algemeen);
    EXPECT_EQ(QApplication::focusWidget(), g.veld(*venster));
    // Drops the wrong input, so that the next case starts again from the stored values.
    venster->ZetStatus(ci_type::kStatusAnnuleren);
    EXPECT_EQ(Type(1)->maxsnlhd, 80) << "niets opgeslagen";
  }
}

TEST_F(TypeTest, NetworkIdIsRequiredAndUnique) {
  // The network id is demanded only with these flags on:
  // NewTypeShowsDefaultsAndIsThereAfterARestart stores a type without filling one in.
  u_varia::NetwerkModus = true;
  mdi->AlleDatabasesVerbonden = true;
  struct Geval {
    int netwerkid;
    const char* melding;
  };
  // 0 stands for not filled in, and 4 is the id that type 2 already has.
  for (const Geval& g : {Geval{0, "Er is nog geen netwerkid ingevuld!"},
                         Geval{4, "Dit netwerkid komt al voor bij treintype \"Sneltrein\"!"}}) {
    venster->ZetStatus(ci_type::kStatusNieuw);
    venster->edi_omschrijving->setText("Stoptrein");
    // Checked on its own because setValue also works on a disabled spin box and would hide a
    // locked field.
    ASSERT_TRUE(venster->spn_netwerkid->isEnabled()) << "a new type takes its id";
    venster->spn_netwerkid->setValue(g.netwerkid);
    vanger.berichten.clear();
    venster->ZetStatus(ci_type::kStatusVerwerken);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    EXPECT_EQ(QApplication::focusWidget(), venster->spn_netwerkid);
    venster->ZetStatus(ci_type::kStatusAnnuleren);
  }
  // A stored type keeps its network id.
  Kies(1);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  EXPECT_FALSE(venster->spn_netwerkid->isEnabled());
}

TEST_F(TypeTest, NewTypeShowsDefaultsAndIsThereAfterARestart) {
  venster->ZetStatus(ci_type::kStatusNieuw);
  EXPECT_EQ(venster->spn_maxsnlhd->value(), 80);
  EXPECT_EQ(venster->spn_gemsnlhd->value(), 50);
  EXPECT_EQ(venster->spn_minsnlhd->value(), 20);
  EXPECT_EQ(venster->spn_optrekken->value(), 20);
  EXPECT_EQ(venster->spn_stoppen->value(), 15);
  EXPECT_EQ(venster->spn_wtijdkeren->value(), 10);
  EXPECT_EQ(venster->spn_optrekvertrag->value(), 2);
  EXPECT_TRUE(venster->chk_kortlangvt->isChecked());
  EXPECT_EQ(venster->spn_netmax->value(), 255);
  EXPECT_EQ(u_varfil::LijstType->Count(), 2) << "not in the table before it is stored";

  venster->edi_omschrijving->setText("Stoptrein");
  venster->spn_maxsnlhd->setValue(100);
  venster->mem_info->setPlainText("Alleen overdag\nop lijn 2");
  venster->ZetStatus(ci_type::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_type::kStatusBladeren);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen", "Sneltrein", "Stoptrein"}));
  // Stays 0 if the new type is not found. Ids 1 and 2 are taken, so the assertion after the loop
  // catches both a missing record and a reused id.
  int32_t id = 0;
  for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
    if (u_varfil::LijstType->Records(i)->omschrijving == "Stoptrein") id = u_varfil::LijstType->Records(i)->id;
  ASSERT_GT(id, 2);

  // Reads the tables back from the database, so what follows proves what was written and not what
  // was still in memory.
  Herlees();
  const u_varfil::TFileType* t = Type(id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->maxsnlhd, 100);
  EXPECT_EQ(t->gemsnlhd, 50);
  std::vector<std::string> info;
  // The info text is kept apart from the record, under the id of the type, with one entry per line
  // of the memo.
  ASSERT_TRUE(U_basis::LeesTypeInfo(id, &info));
  EXPECT_EQ(info, (std::vector<std::string>{"Alleen overdag", "op lijn 2"}));
}

TEST_F(TypeTest, CancelledNewTypeLeavesNothing) {
  venster->ZetStatus(ci_type::kStatusNieuw);
  venster->edi_omschrijving->setText("Weg");
  venster->ZetStatus(ci_type::kStatusAnnuleren);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen", "Sneltrein"}));
  EXPECT_EQ(u_varfil::LijstType->Count(), 2);
  // After cancelling, the editor must stand on an existing record again and not on the discarded
  // one.
  EXPECT_NE(venster->HuidigRecord, nullptr);
}

TEST_F(TypeTest, CopyTakesTheInfoButNoNetworkIdNorLocomotives) {
  // Gives the source a locomotive and the totalising mark, so that the empty list in the copy
  // means something.
  Type(2)->lokos = "1";
  Type(2)->totaliseren = true;
  const std::vector<std::string> info = {"Intercity"};
  ASSERT_TRUE(U_basis::SchrijfTypeInfo(2, &info));
  Kies(2);
  venster->ZetStatus(ci_type::kStatusKopie);
  // Copying is a passing status: the editor ends up in the one for a new type, with the fields
  // already filled in.
  ASSERT_EQ(venster->Status, ci_type::kStatusNieuw);
  // A network id is unique, so the copy cannot take over the 4 of its source.
  EXPECT_EQ(venster->spn_netwerkid->value(), 0);
  EXPECT_TRUE(venster->WerkLokken().empty());
  EXPECT_EQ(venster->spn_maxsnlhd->value(), 160);
  EXPECT_EQ(venster->mem_info->toPlainText().toStdString(), "Intercity");
  venster->edi_omschrijving->setText("Sneltrein 2");
  venster->ZetStatus(ci_type::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_type::kStatusBladeren);
  const auto* kopie = static_cast<u_varfil::TFileType*>(venster->HuidigRecord);
  ASSERT_NE(kopie, nullptr);
  EXPECT_NE(kopie->id, 2);
  std::vector<std::string> gelezen;
  ASSERT_TRUE(U_basis::LeesTypeInfo(kopie->id, &gelezen));
  EXPECT_EQ(gelezen, info);
}

TEST_F(TypeTest, DescriptionSetFromCodeStaysWholeButTypingIsLimited) {
  // 3 + 96 = 99 characters, well over the 40 that typing allows.
  const std::string lang = "!! " + std::string(96, 'x');
  Type(1)->omschrijving = lang;
  // The record was changed behind the editor's back. Going to the other type and back makes the
  // editor load the field again.
  Kies(2);
  Kies(1);
  EXPECT_EQ(platform::NaarAnsi(venster->edi_omschrijving->text()), lang);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  // Typing: a long text can be shortened but not made longer.
  QLineEdit* veld = venster->edi_omschrijving;
  veld->setCursorPosition(static_cast<int>(lang.size()));
  // Refused: the text is at 99 and stays there. After the Backspace below it is 98, which is still
  // over 40, so the X is refused as well.
  QTest::keyClick(veld, Qt::Key_B);
  EXPECT_EQ(veld->text().size(), 99);
  QTest::keyClick(veld, Qt::Key_Backspace);
  EXPECT_EQ(veld->text().size(), 98);
  QTest::keyClick(veld, Qt::Key_X);
  EXPECT_EQ(veld->text().size(), 98);
  // Stored as it came, untouched by the operator.
  venster->ZetStatus(ci_type::kStatusAnnuleren);
  // Edits and stores without touching the field. The full 99 characters must be written, not a
  // text cut off at the typing limit.
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->ZetStatus(ci_type::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_type::kStatusBladeren);
  Herlees();
  EXPECT_EQ(Type(1)->omschrijving, lang) << "stored whole";
}

TEST_F(TypeTest, TypingStopsAtTheLimit) {
  venster->ZetStatus(ci_type::kStatusNieuw);
  QLineEdit* veld = venster->edi_omschrijving;
  // One short of the limit: the b makes 40 characters and the c no longer fits.
  veld->setText(QString(39, 'a'));
  veld->setCursorPosition(39);
  QTest::keyClick(veld, Qt::Key_B);
  QTest::keyClick(veld, Qt::Key_C);
  EXPECT_EQ(veld->text().toStdString(), std::string(39, 'a') + "b");
}

TEST_F(TypeTest, ChangedTypeReachesTheActiveLocomotivesOfIt) {
  u_lok::TLokRij* lok = Rij(1);
  // The run record gets its own copy of the waiting time, here 10. A change to the type therefore
  // has to be passed on to it when the type is stored.
  u_lok::ZetTreintype(*lok, 1);
  ASSERT_EQ(lok->WachttijdKeren, 10);
  Kies(1);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->spn_wtijdkeren->setValue(25);
  venster->ZetStatus(ci_type::kStatusVerwerken);
  EXPECT_EQ(lok->WachttijdKeren, 25);
}

TEST_F(TypeTest, NewRouteChoicesWhileEditingAskToStoreFirst) {
  Kies(1);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->spn_wtijdkeren->setValue(30);
  // Must be queued before the call, since the question is asked inside ZetTreinroutes.
  vanger.antwoorden = {platform::mrYes};
  venster->ZetTreinroutes({"Heuvel", "Haven"}, {5, 6});
  EXPECT_TRUE(vanger.Bevat("Moeten deze nu alsnog worden weggeschreven?"));
  EXPECT_EQ(venster->Status, ci_type::kStatusBladeren);
  EXPECT_EQ(Type(1)->wtijdkeren, 30) << "Yes stores";
  ASSERT_EQ(venster->chk_treinroute->count(), 2);
  // No throws the edit away; the routes of the type are ticked by id.
  Type(1)->drgl = "6,9";
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->spn_wtijdkeren->setValue(40);
  vanger.antwoorden = {platform::mrNo};
  venster->ZetTreinroutes({"Heuvel", "Haven", "Berg"}, {5, 6, 7});
  EXPECT_EQ(Type(1)->wtijdkeren, 30);
  ASSERT_EQ(venster->chk_treinroute->count(), 3);
  EXPECT_FALSE(venster->chk_treinroute->IsAangevinkt(0));
  EXPECT_TRUE(venster->chk_treinroute->IsAangevinkt(1));
  EXPECT_FALSE(venster->chk_treinroute->IsAangevinkt(2));
}

// ---- The page "Waar" ----

TEST_F(TypeTest, TotalisedLocomotivesAreEditedInTheTotalisingViews) {
  u_varia::Uitgebreid = true;
  Kies(2);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  ASSERT_TRUE(venster->chk_totaliseren->isEnabled());
  venster->chk_totaliseren->click();
  // Ticking the box adds two totalising views to the two plain ones; unticking it below brings the
  // count back to 2.
  ASSERT_EQ(venster->cmb_waarwattonen->count(), 4);
  venster->cmb_waarwattonen->setCurrentIndex(u_f_type::kTotaalGekoppeld);
  // The locomotive is of type 1, so it starts unlinked here: this list of type 2 is separate from
  // the type a locomotive has.
  EXPECT_EQ(LokRegels(), (std::vector<std::string>{"  Rangeerlok"}));
  venster->lst_loko->setCurrentRow(0);
  // A double click on the current line switches the link on, which changes the mark in front.
  venster->lst_lokoDblClick();
  EXPECT_EQ(LokRegels(), (std::vector<std::string>{"* Rangeerlok"}));
  venster->ZetStatus(ci_type::kStatusVerwerken);
  EXPECT_EQ(Type(2)->lokos, "1");
  EXPECT_TRUE(Type(2)->totaliseren);

  // Unchecking falls back to a plain view and empties the list on commit.
  venster->ZetStatus(ci_type::kStatusWijzigen);
  // Starts from a view that disappears when the box is unticked, so the editor has to pick its
  // plain counterpart.
  venster->cmb_waarwattonen->setCurrentIndex(u_f_type::kTotaalAlleenGekoppeld);
  venster->chk_totaliseren->click();
  EXPECT_EQ(venster->cmb_waarwattonen->count(), 2);
  EXPECT_EQ(venster->cmb_waarwattonen->currentIndex(), u_f_type::kAllesAlleenGekoppeld);
  venster->ZetStatus(ci_type::kStatusVerwerken);
  EXPECT_EQ(Type(2)->lokos, "");
}

TEST_F(TypeTest, OverviewDropAddsOnlyWhileEditingATotalisingView) {
  u_varia::Uitgebreid = true;
  Kies(2);
  EXPECT_FALSE(venster->VoegLokToe(1)) << "browsing";
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->chk_totaliseren->click();
  EXPECT_FALSE(venster->VoegLokToe(1)) << "an \"Alles\" view";
  venster->cmb_waarwattonen->setCurrentIndex(u_f_type::kTotaalAlleenGekoppeld);
  EXPECT_FALSE(venster->VoegLokToe(99)) << "no such locomotive";
  EXPECT_TRUE(venster->VoegLokToe(1));
  // Adding the same locomotive again also succeeds, but the list keeps it once.
  EXPECT_TRUE(venster->VoegLokToe(1));
  EXPECT_EQ(venster->WerkLokken(), (std::vector<int32_t>{1}));
  EXPECT_EQ(LokRegels(), (std::vector<std::string>{"Rangeerlok"}));
}

TEST_F(TypeTest, LinkedLocomotivesComeFirst) {
  // Amfibie is of type 2 and Zebra of type 1. By name alone Amfibie would come first, so its last
  // place shows that linking goes before the alphabet.
  ASSERT_NE(u_varfil::LeesLoko("LOKO2\tAmfibie\tA\t\t2\t4\t"), nullptr);
  ASSERT_NE(u_varfil::LeesLoko("LOKO3\tZebra\tZ\t\t1\t5\t"), nullptr);
  Kies(1);
  venster->cmb_waarwattonen->setCurrentIndex(u_f_type::kAllesGekoppeld);
  EXPECT_EQ(LokRegels(), (std::vector<std::string>{"* Rangeerlok", "* Zebra", "  Amfibie"}));
  venster->cmb_waarwattonen->setCurrentIndex(u_f_type::kAllesAlleenGekoppeld);
  EXPECT_EQ(LokRegels(), (std::vector<std::string>{"Rangeerlok", "Zebra"}));
}

// ---- Deleting ----

TEST_F(TypeTest, DeletionChecksRefuseInTheirOrder) {
  u_varfil::TFileAclo* logisch = u_varfil::LeesAclo("ACLO7\tWacht op goederen\t");
  ASSERT_NE(logisch, nullptr);
  u_varfil::TFileActi* speciaal = u_varfil::LeesActi("ACTI8\tGoederen stop\t");
  ASSERT_NE(speciaal, nullptr);
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
  };
  // The cases build on each other: each takes away the objection of the one before and sets up the
  // next. They cannot be reordered or run singly.
  const Geval gevallen[] = {
      {"locomotief", [] {},
       "Verwijderen niet toegestaan. Komt nog voor bij \nlocomotief: Rangeerlok (R1) !"},
      {"rangeertype",
       [] {
         // Frees type 1 from its only locomotive, which would otherwise refuse every later case.
         u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->TypeID = 2;
         u_varia::Rangeer = 1;
       },
       "Dit type is nog vastgelegd als rangeertype in de algemene instellingen!"},
      {"MFX-type",
       [] {
         u_varia::Rangeer = 0;
         u_varia::DigitaalSysteem = 10;
         u_varia::EcosTypeId = 1;
       },
       "Dit type is nog vastgelegd als default treintype MFX bij \"instellingen per database\" en knop "
       "\"speciaal digitaal systeem\"!"},
      {"logische actie",
       [logisch] {
         // EcosTypeId is still 1, but without digital system 10 it no longer counts.
         u_varia::DigitaalSysteem = 0;
         logisch->actie = 29;
         // Type 1 is the second item here, so the whole list is searched and not only its start.
         logisch->treintype = "5,1";
       },
       "Verwijderen niet toegestaan. Komt nog voor bij logische actie \"Wacht op goederen\" !"},
      {"speciale actie",
       [logisch, speciaal] {
         logisch->actie = 3;  // another kind of condition: its list does not count
         speciaal->TypeID = 1;
       },
       "Verwijderen niet toegestaan. Komt nog voor bij speciale actie \"Goederen stop\" !"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.zet();
    Kies(1);
    vanger.berichten.clear();
    venster->ZetStatus(ci_type::kStatusVerwijderen);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
    EXPECT_NE(Type(1), nullptr);
  }
}

// A fixed train route holds the type when a step changes to it, or when a
// step that waits for train types names it in the first item of its list.
// The same number elsewhere in that list, or in a step of another kind, does
// not count: then the next check (a special action) is the one that refuses.
TEST_F(TypeTest, FixedRouteStepsThatNameTheTypeRefuseDeletion) {
  u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->TypeID = 2;
  ASSERT_NE(u_varfil::LeesDvhe("DVHE4\tRondje\t"), nullptr);
  u_varfil::TFileActi* speciaal = u_varfil::LeesActi("ACTI8\tGoederen stop\t");
  ASSERT_NE(speciaal, nullptr);
  // A standing objection behind the route check. A step that does not count then ends in this
  // refusal instead of a real deletion, which would spoil the later cases.
  speciaal->TypeID = 1;
  const std::string route = "Verwijderen niet toegestaan. Komt nog voor bij vaste treinroute \"Rondje\" in regel 2!";
  const std::string actie = "Verwijderen niet toegestaan. Komt nog voor bij speciale actie \"Goederen stop\" !";
  struct Geval {
    const char* naam;
    uint8_t gedrag;
    const char* verderAls;
    int32_t wijzigTreintype;
    const std::string& melding;
  };
  // In "2|1,1,102" the first item is "2|1", with type 1 as one of two alternatives. In "2,1,1" the
  // number 1 appears only in later items, so the route does not hold the type.
  const Geval gevallen[] = {
      {"wijzigt het treintype", 0, "", 1, route},
      {"wacht op het treintype", 5, "1,0,102", 0, route},
      {"wacht op een van de treintypes", 5, "2|1,1,102", 0, route},
      {"wacht op een ander treintype", 5, "2,1,1", 0, actie},
      {"ander rijgedrag", 4, "1,16", 0, actie},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varfil::TFileDvre eerste;
    eerste.BlokID = 101;
    u_varfil::TFileDvre stap;
    stap.BlokID = 102;
    stap.Rijgedrag = g.gedrag;
    stap.VerderAls = g.verderAls;
    stap.WijzigTreintype = g.wijzigTreintype;
    u_varfil::SchrijfDvre(4, {eerste, stap});
    Kies(1);
    vanger.berichten.clear();
    venster->ZetStatus(ci_type::kStatusVerwijderen);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    EXPECT_NE(Type(1), nullptr);
  }
}

TEST_F(TypeTest, DeletionTakesBlockTypeDataPriorityAndDefaultMfxTypeAlong) {
  ASSERT_NE(u_varfil::LeesBttt("BTTT3|2\t3\t2\t"), nullptr);
  ASSERT_NE(u_varfil::LeesBttt("BTTT3|1\t3\t1\t"), nullptr);
  // The priority list is set in memory and in the ini file, because the deletion has to clean up
  // both: "2,1" becomes "1".
  u_varia::VoorrangTreintype = "2,1";
  u_varia::IniFile->WriteString("voorrang", "treintype", "2,1");
  // This test sets no digital system 10, unlike the MFX case above, so the default type goes along
  // instead of refusing the deletion.
  u_varia::EcosTypeId = 2;
  u_varia::IniFile->WriteInteger("ecos", "typeid", 2);
  const std::vector<std::string> info = {"weg"};
  ASSERT_TRUE(U_basis::SchrijfTypeInfo(2, &info));
  Kies(2);
  venster->ZetStatus(ci_type::kStatusVerwijderen);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen"}));
  EXPECT_EQ(Type(2), nullptr);
  // With null for the lines the call only tells whether there is an info text.
  EXPECT_FALSE(U_basis::LeesTypeInfo(2, nullptr));
  ASSERT_EQ(u_varfil::LijstBttt->Count(), 1);
  EXPECT_EQ(u_varfil::LijstBttt->Records(0)->TypeID, 1);
  EXPECT_EQ(u_varia::VoorrangTreintype, "1");
  EXPECT_EQ(u_varia::IniFile->ReadString("voorrang", "treintype", ""), "1");
  EXPECT_EQ(u_varia::EcosTypeId, -1);
  EXPECT_FALSE(u_varia::IniFile->ValueExists("ecos", "typeid"));
  Herlees();
  EXPECT_EQ(Type(2), nullptr);
  EXPECT_NE(Type(1), nullptr);
}

TEST_F(TypeTest, RunRecordThatFellBackOnADeletedTypeTakesAnotherOne) {
  // A loco whose own type is unknown runs on the first type by fallback.
  u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(1, u_varfil::LijstLoko);
  // Type 77 does not exist. The record thus no longer names type 1 and does not block its
  // deletion, although the run record points to it.
  loko->TypeID = 77;
  // Differs from the 10 of type 1, so the check at the end shows that the waiting time was taken
  // over along with the pointer.
  Type(2)->wtijdkeren = 33;
  u_lok::TLokRij* lok = Rij(1);
  u_lok::ZetTreintype(*lok, 77);
  ASSERT_EQ(lok->Treintype, Type(1));
  Kies(1);
  venster->ZetStatus(ci_type::kStatusVerwijderen);
  ASSERT_EQ(Type(1), nullptr);
  // It holds a type that still exists (read under ASan: no freed memory).
  ASSERT_EQ(lok->Treintype, Type(2));
  EXPECT_EQ(lok->Treintype->maxsnlhd, 160);
  EXPECT_EQ(lok->WachttijdKeren, 33);
}

// ---- The register ----

TEST_F(TypeTest, MainWindowOpensTheRegisteredWindowOnARecord) {
  // The editor goes with its sub window, so venster must not be used after this; the test goes on
  // with geopend.
  delete venster->SubWindow();
  mdi->f_type = nullptr;
  // Starts from an empty register, so the window opened below can only come from
  // RegistreerLokVensters. The same call at the end keeps the registration from later tests.
  u_vensterfabriek::WisAlles();
  u_lokvensters::RegistreerLokVensters();
  mdi->ToonTreintypeRecord(2);
  ASSERT_TRUE(mdi->f_type);
  auto* geopend = dynamic_cast<Tf_type*>(mdi->f_type.data());
  ASSERT_NE(geopend, nullptr);
  EXPECT_EQ(geopend->Status, ci_type::kStatusWijzigen);
  EXPECT_EQ(platform::NaarAnsi(geopend->edi_omschrijving->text()), "Sneltrein");
  // The window's side of the network client hands the open editor.
  u_f_mdi::Tf_mdi::TNetwerkVenster netwerk(*mdi);
  EXPECT_EQ(netwerk.NetwerkTabel('T'), static_cast<u_f_mdi::Tf_mdi::TNetwerkTabel*>(geopend));
  u_vensterfabriek::WisAlles();
}

// ---- Records of the other PCs ----

class TypeNetTest : public TypeTest {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    u_varia::NetwerkModus = true;
    mdi->AlleDatabasesVerbonden = true;
  }
  // Builds a record as another PC would send it. Sleutel is the network id of the type to change,
  // or kNieuweSleutel for a new one.
  static std::string Record46(int Sleutel, int NetId, const std::string& Oms, int Max = 100) {
    u_varfil::TFileType t;
    // Only a placeholder, as the two bytes are overwritten below with the id under test.
    t.netwerkid = 0;
    t.omschrijving = Oms;
    t.maxsnlhd = static_cast<uint16_t>(Max);
    std::string data = u_netrec::CodeerType(t, Sleutel);
    // The network id at 3-4 as a word, also one that does not fit a byte.
    data.replace(2, 2, u_varnet::CodeerWoord(NetId));
    return data;
  }
};

TEST_F(TypeNetTest, ReceivedTypeIsStoredAndListed) {
  venster->OntvangRecord(Record46(u_netrec::kNieuweSleutel, 9, "Museumtrein"));
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen", "Museumtrein", "Sneltrein"}));
  Herlees();
  EXPECT_NE(u_netrec::TTypeRegels::Zoek(9), nullptr);
}

TEST_F(TypeNetTest, NetworkIdOutsideAByteIsDropped) {
  // 300 is over 255 and would turn into 44 if cut down to a byte; 0 means no id.
  for (int netId : {300, 0}) {
    SCOPED_TRACE(netId);
    venster->OntvangRecord(Record46(u_netrec::kNieuweSleutel, netId, "Fout"));
    EXPECT_EQ(u_varfil::LijstType->Count(), 2);
  }
  EXPECT_EQ(Type(1)->netwerkid, 3);
}

TEST_F(TypeNetTest, RecordBeingEditedIsNotTouchedNorDeletedFromElsewhere) {
  Kies(1);
  venster->ZetStatus(ci_type::kStatusWijzigen);
  // Key 3 is type 1, the one open for editing, so the received values must not get into it.
  venster->OntvangRecord(Record46(3, 3, "Overschreven", 120));
  EXPECT_EQ(Type(1)->omschrijving, "Goederen");
  EXPECT_EQ(Type(1)->maxsnlhd, 80);
  bool gevonden = false;
  u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->TypeID = 2;  // no other objection
  // Refused although the type exists: the result tells whether it was deleted, gevonden whether it
  // was found.
  EXPECT_FALSE(venster->Verwijder(3, gevonden));
  EXPECT_TRUE(gevonden);
  EXPECT_NE(Type(1), nullptr);
  // A new type received meanwhile joins the list once the edit ends.
  venster->OntvangRecord(Record46(u_netrec::kNieuweSleutel, 12, "Nieuw"));
  // The new type is held back from the visible list, so the selection does not move under the
  // running edit.
  EXPECT_EQ(Regels().size(), 2u);
  EXPECT_EQ(venster->HuidigRecord, Type(1));
  venster->ZetStatus(ci_type::kStatusVerwerken);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen", "Nieuw", "Sneltrein"}));
}

TEST_F(TypeNetTest, RemoteDeletionRemovesTheLineOrIsRefusedSilently) {
  Kies(2);  // browsing on the type that goes
  bool gevonden = false;
  // Verwijder takes the network id: 4 is type 2.
  EXPECT_TRUE(venster->Verwijder(4, gevonden));
  EXPECT_TRUE(gevonden);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Goederen"}));
  EXPECT_EQ(venster->HuidigRecord, Type(1));
  // The loco still has type 1: refused without a box.
  vanger.berichten.clear();
  EXPECT_FALSE(venster->Verwijder(3, gevonden));
  EXPECT_TRUE(vanger.berichten.empty());
  // No type has network id 50. gevonden was still true from the call before, so this also shows
  // that it is reset.
  EXPECT_FALSE(venster->Verwijder(50, gevonden));
  EXPECT_FALSE(gevonden);
}

TEST_F(TypeNetTest, InfoTextRefreshesTheMemoOnlyWhileBrowsing) {
  Kies(1);
  // The letter selects the train types and 3 is the network id of type 1, the record on screen.
  venster->OntvangInfo(u_netrec::CodeerInfo('T', 3, "Van ver"));
  EXPECT_EQ(venster->mem_info->toPlainText().toStdString(), "Van ver");
  venster->ZetStatus(ci_type::kStatusWijzigen);
  venster->mem_info->setPlainText("Eigen");
  venster->OntvangInfo(u_netrec::CodeerInfo('T', 3, "Nog verder"));
  EXPECT_EQ(venster->mem_info->toPlainText().toStdString(), "Eigen");
}

TEST_F(TypeNetTest, BulkMarkPrefixesEveryDescription) {
  venster->MarkeerBulk();
  // The mark goes in front of the existing text. The reread below shows that it is stored too and
  // not just displayed.
  EXPECT_EQ(Regels(), (std::vector<std::string>{"!! Goederen", "!! Sneltrein"}));
  Herlees();
  EXPECT_EQ(Type(2)->omschrijving, "!! Sneltrein");
}

}  // namespace
