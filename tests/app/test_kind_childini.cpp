// The table-maintenance base over a small block-type table: the edit states
// and their questions, the enabling of controls and menus, the header count,
// looking a record up, closing and the network guards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <deque>
#include <memory>
#include <vector>

#include "ansi.h"
#include "berichten.h"
#include "test_kind_hulp.h"
#include "u_f_childini.h"
#include "u_varfil.h"

using u_f_childini::Tf_childini;
using u_varfil::TFileBtyp;
namespace ci = u_f_childini;

namespace {

// A table window as the program's table windows are made: an edit field
// (Tag 1), a shown-only field (Tag 2), a check on commit and storing in the
// table list.
class BtypVenster : public Tf_childini {
 public:
  // The controls go into tab_algemeen, the page the base supplies, so that ToonFout can bring that
  // page forward for them. Sluiten expects the window title as the first line of the closing
  // question.
  explicit BtypVenster(QMdiArea* area, u_varfil::TLijst<TFileBtyp>* lijst) : Tf_childini(area), lijst_(lijst) {
    setObjectName("f_btyp");
    setWindowTitle("Onderhouden bloktypes");
    auto* l = new QVBoxLayout(tab_algemeen);
    edt_oms = new QLineEdit(tab_algemeen);
    // The base reads the "Tag" property to decide whether a field opens: Inschakeling expects Tag
    // 1 to be enabled while editing and Tag 2 to stay disabled even then.
    edt_oms->setProperty("Tag", 1);
    edt_id = new QLineEdit(tab_algemeen);
    edt_id->setProperty("Tag", 2);
    l->addWidget(edt_id);
    l->addWidget(edt_oms);
  }
  QLineEdit* edt_oms;
  QLineEdit* edt_id;
  std::vector<int> kopieBijTonen;  // KopieVanNummer at each ToonGegevens
  // The starting value -1 matches no line index, so IsRecordJuist accepts the records until a test
  // picks a line.
  int foutRegel = -1;              // the line whose record is not valid

  bool IsRecordJuist(int index) override { return index != foutRegel; }

  // The cast is unchecked: HuidigRecord must be null or point to a TFileBtyp. Null stays null,
  // which callers test for an empty list.
  TFileBtyp* Huidig() const { return static_cast<TFileBtyp*>(HuidigRecord); }

  // The window keeps ownership of the new record in nieuw_ and returns a bare pointer to it. The
  // table gets it in VerwerkRecord; until then VerwijderRecord can drop it without touching the
  // table.
  void* InsertRecord(uint8_t soort) override {
    nieuw_ = std::make_unique<TFileBtyp>();
    nieuw_->id = 100;
    // For a copy, HuidigRecord must still be the source record at this point. Copying "Blok" (id
    // 2) gives a new record with id 100 and the text "Blok".
    if (soort == ci::kStatusKopie && Huidig()) nieuw_->omschrijving = Huidig()->omschrijving;
    return nieuw_.get();
  }
  // Also runs without a record, after the last line is deleted for instance; both fields are then
  // emptied so that no text of a deleted record stays on screen.
  void ToonGegevens() override {
    kopieBijTonen.push_back(KopieVanNummer);
    edt_oms->setText(Huidig() ? platform::NaarQString(Huidig()->omschrijving) : QString());
    edt_id->setText(Huidig() ? QString::number(Huidig()->id) : QString());
  }
  // Checks first, then stores in the table, then lets the base finish the commit. The early return
  // skips the base call, which keeps the window in its edit state with the record untouched.
  void VerwerkRecord() override {
    std::string tekst = platform::NaarAnsi(edt_oms->text());
    if (tekst.empty()) {
      ToonFout("Omschrijving ontbreekt!", edt_oms);
      return;
    }
    // A copy is committed here too, because a copy request ends in kStatusNieuw. The text is set
    // before the move, since nieuw_ is empty afterwards.
    if (Status == ci::kStatusNieuw) {
      nieuw_->omschrijving = tekst;
      lijst_->Add(tekst, std::move(nieuw_));
    } else {
      // The text is held twice, in the record and as the list's own entry, so both are changed.
      // The index is looked up by record pointer, not by text, and so does not depend on the old
      // or new name.
      Huidig()->omschrijving = tekst;
      lijst_->ZetTekst(lijst_->IndexOf(Huidig()), tekst, true);
    }
    // Set before the base call, so that the base has the new text at hand when it completes the
    // commit.
    RegelTekst = tekst;
    Tf_childini::VerwerkRecord();
  }
  // A new record is not in the table yet, so releasing nieuw_ is enough; an existing one is
  // deleted from the list that owns it. The base runs last, when the record is already gone from
  // the table.
  void VerwijderRecord() override {
    if (Status == ci::kStatusNieuw)
      nieuw_.reset();
    else if (Huidig())
      lijst_->Delete(lijst_->IndexOf(Huidig()));
    Tf_childini::VerwijderRecord();
  }

 private:
  // Not owned: the table must outlive the window, which KindTabel arranges by freeing the window
  // first.
  u_varfil::TLijst<TFileBtyp>* lijst_;
  // Holds a record between InsertRecord and its commit or cancel; a commit moves it into the
  // table.
  std::unique_ptr<TFileBtyp> nieuw_;
};

// The fixture table: block types 1 "Abc", 2 "Blok", 3 "Cde".
struct BtypTabel {
  explicit BtypTabel(std::initializer_list<const char*> namen = {"Abc", "Blok", "Cde"}) {
    int32_t id = 1;
    for (const char* naam : namen) {
      auto r = std::make_unique<TFileBtyp>();
      r->id = id++;
      r->omschrijving = naam;
      lijst.Add(naam, std::move(r));
    }
  }
  u_varfil::TLijst<TFileBtyp> lijst;
};

class KindTabel : public ::testing::Test {
 protected:
  void Open(std::initializer_list<const char*> namen = {"Abc", "Blok", "Cde"}) {
    // This frees the table of an earlier Open, so the window that used it must be gone by then.
    // Tests that open twice call TearDown first or have closed the window.
    tabel = std::make_unique<BtypTabel>(namen);
    venster = new BtypVenster(&area.area, &tabel->lijst);
    // The list is given before the window is shown; a window without its list refuses to close, as
    // Sluiten checks.
    venster->ZetLijst(&tabel->lijst);
    venster->Toon();
    QApplication::processEvents();
  }
  // Runs after each test and is also called by hand between two windows. A repeated call is
  // harmless to the window part, because the QPointer is null once the window is deleted.
  void TearDown() override {
    if (venster) {
      // Back to browse without questions, then freed.
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      // The subwindow is the Qt parent of the window, so deleting it frees both.
      delete venster->SubWindow();
    }
    // These flags are global and would otherwise carry over into the next test, also when a test
    // stops halfway on a failed ASSERT.
    u_varia::RecCount = false;
    u_varia::MarkInactief = false;
    u_varia::NetwerkModus = false;
  }
  // Reads the lines shown in the list box, not the table; a new record therefore appears as an
  // empty line before it is stored.
  std::vector<std::string> Regels() const {
    std::vector<std::string> r;
    for (int i = 0; i < venster->lst_records->count(); ++i)
      r.push_back(platform::NaarAnsi(venster->lst_records->item(i)->text()));
    return r;
  }

  KindIni ini;
  KindArea area;
  platform::BerichtVanger vanger;
  // Members are destroyed in reverse order, so the table goes before the area. TearDown has to
  // delete the window earlier, or it would still be in the area with a freed table.
  std::unique_ptr<BtypTabel> tabel;
  QPointer<BtypVenster> venster;
};

using Regels_t = std::vector<std::string>;

// Closes through the unsaved-changes question and reports what it decided.
void TSluitActieTest(Tf_childini* v) {
  // Starts at Geen, so the expected Vrijgeven must come from SluitControle itself. The window is
  // not closed by this call and can be used further.
  u_f_child::TSluitActie actie = u_f_child::TSluitActie::Geen;
  v->SluitControle(actie);
  EXPECT_EQ(actie, u_f_child::TSluitActie::Vrijgeven);
}

}  // namespace

// Requests in a row from browse on line 0 ("Abc"): the state, the lines and
// the change mark that follow.
TEST_F(KindTabel, Toestanden) {
  struct Geval {
    const char* omschrijving;
    std::vector<uint8_t> verzoeken;
    const char* invoer;  // typed into the edit field after the first request (nil: nothing)
    std::deque<int> antwoorden;
    uint8_t status;
    Regels_t regels;
    bool gewijzigd;
    const char* veld;    // the edit field at the end
    const char* melding; // a message shown ("" none)
  };
  // The lines expected follow from sorting: "Abc" renamed to "Xyz" moves behind "Cde", and a new
  // "Bbb" lands between "Abc" and "Blok". An uncommitted copy has an empty line on top although
  // its field already shows "Abc". After deleting "Abc" the selection falls on "Blok", the line
  // that took its place.
  const Geval gevallen[] = {
      {"edit", {ci::kStatusWijzigen}, nullptr, {}, ci::kStatusWijzigen, {"Abc", "Blok", "Cde"}, false, "Abc", ""},
      {"edit, cancel: stored values back",
       {ci::kStatusWijzigen, ci::kStatusAnnuleren}, "Zzz", {}, ci::kStatusBladeren, {"Abc", "Blok", "Cde"}, false,
       "Abc", ""},
      {"edit, commit: line renamed and moved",
       {ci::kStatusWijzigen, ci::kStatusVerwerken}, "Xyz", {}, ci::kStatusBladeren, {"Blok", "Cde", "Xyz"}, true,
       "Xyz", ""},
      {"edit, commit of a faulty field: stays in edit",
       {ci::kStatusWijzigen, ci::kStatusVerwerken}, "", {}, ci::kStatusWijzigen, {"Abc", "Blok", "Cde"}, false, "",
       "Omschrijving ontbreekt!"},
      {"new", {ci::kStatusNieuw}, nullptr, {}, ci::kStatusNieuw, {"", "Abc", "Blok", "Cde"}, false, "", ""},
      {"new, cancel: line gone, table unmarked",
       {ci::kStatusNieuw, ci::kStatusAnnuleren}, "Qq", {}, ci::kStatusBladeren, {"Abc", "Blok", "Cde"}, false, "Abc",
       ""},
      {"new, commit: in its sorted place",
       {ci::kStatusNieuw, ci::kStatusVerwerken}, "Bbb", {}, ci::kStatusBladeren, {"Abc", "Bbb", "Blok", "Cde"}, true,
       "Bbb", ""},
      {"copy", {ci::kStatusKopie}, nullptr, {}, ci::kStatusNieuw, {"", "Abc", "Blok", "Cde"}, false, "Abc", ""},
      {"delete answered No", {ci::kStatusVerwijderen}, nullptr, {platform::mrNo}, ci::kStatusBladeren,
       {"Abc", "Blok", "Cde"}, false, "Abc", "Record verwijderen"},
      {"delete answered Yes", {ci::kStatusVerwijderen}, nullptr, {platform::mrYes}, ci::kStatusBladeren,
       {"Blok", "Cde"}, true, "Blok", "Record verwijderen"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.omschrijving);
    Open();
    // The catcher is shared by the cases, and Teksten joins what it has collected; without
    // clearing, a message of an earlier case would turn up in a later one.
    vanger.berichten.clear();
    vanger.antwoorden = g.antwoorden;
    for (size_t i = 0; i < g.verzoeken.size(); ++i) {
      venster->ZetStatus(g.verzoeken[i]);
      // Typed after the first request, because opening a new record refills the fields. An empty
      // string is still input and clears the field, which causes the faulty commit; nullptr leaves
      // the field alone.
      if (i == 0 && g.invoer) venster->edt_oms->setText(g.invoer);
    }
    EXPECT_EQ(venster->Status, g.status);
    EXPECT_EQ(Regels(), g.regels);
    EXPECT_EQ(venster->TabelGewijzigd, g.gewijzigd);
    EXPECT_EQ(platform::NaarAnsi(venster->edt_oms->text()), g.veld);
    EXPECT_EQ(vanger.Teksten(), g.melding);
    // Frees this window before the next Open replaces the table it points to.
    TearDown();
  }
}

// The enabling per state: fields by Tag, the list, menu items and buttons.
TEST_F(KindTabel, Inschakeling) {
  Open();
  // The value oke stands for both me_oke and me_noke, since commit and cancel are available in the
  // same states.
  struct Verwacht {
    bool oms, id, lijst, edit, oke, kopie, nieuw, del;
  };
  auto controleer = [this](const Verwacht& v) {
    EXPECT_EQ(venster->edt_oms->isEnabled(), v.oms);
    EXPECT_EQ(venster->edt_id->isEnabled(), v.id);
    EXPECT_EQ(venster->lst_records->isEnabled(), v.lijst);
    EXPECT_EQ(venster->me_edit->isEnabled(), v.edit);
    EXPECT_EQ(venster->me_oke->isEnabled(), v.oke);
    EXPECT_EQ(venster->me_noke->isEnabled(), v.oke);
    EXPECT_EQ(venster->me_kopie->isEnabled(), v.kopie);
    EXPECT_EQ(venster->me_new->isEnabled(), v.nieuw);
    EXPECT_EQ(venster->me_del->isEnabled(), v.del);
    // Each button follows its menu item.
    EXPECT_EQ(venster->tbb_edit->isEnabled(), v.edit);
    EXPECT_EQ(venster->tbb_oke->isEnabled(), v.oke);
    EXPECT_EQ(venster->tbb_kopie->isEnabled(), v.kopie);
    EXPECT_EQ(venster->tbb_del->isEnabled(), v.del);
  };
  {
    SCOPED_TRACE("browse");
    EXPECT_EQ(venster->HuidigRecord, tabel->lijst.Records(0));
    controleer({false, false, true, true, false, true, true, true});
  }
  venster->tbb_edit->click();
  {
    SCOPED_TRACE("edit by the button");
    EXPECT_EQ(venster->Status, ci::kStatusWijzigen);
    EXPECT_EQ(venster->GeefIdInBewerking(), 1);
    controleer({true, false, false, false, true, false, false, false});
  }
  venster->me_noke->trigger();
  // Disallowing additions also takes away copying and deleting, while editing stays possible.
  venster->ZetToevoegenToegestaan(false);
  {
    SCOPED_TRACE("adding not allowed");
    EXPECT_EQ(venster->GeefIdInBewerking(), 0);
    controleer({false, false, true, true, false, false, false, false});
  }
  // This is a plain field, so the menus follow only after ZetMenus; ZetToevoegenToegestaan above
  // needed no such call.
  venster->VerwijderenToegestaan = true;
  venster->ZetMenus();
  EXPECT_TRUE(venster->me_del->isEnabled()) << "deleting allowed on its own";
}

// A check-list box shows its texts in full colour only while a record is
// edited or new and the box takes part; nothing stays selected.
TEST_F(KindTabel, CheckListboxKleur) {
  Open();
  QListWidget box;
  box.addItems({"F1", "F2"});
  const QColor vol = QApplication::palette().color(QPalette::Active, QPalette::Text);
  const QColor grijs = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  // If the style had the same colour for both groups, the checks below could not tell full colour
  // from grey.
  ASSERT_NE(vol, grijs);
  struct Geval {
    uint8_t status;
    int tag;
    bool vol;
  };
  const Geval gevallen[] = {{ci::kStatusBladeren, 1, false}, {ci::kStatusWijzigen, 1, true},
                            {ci::kStatusNieuw, 1, true},     {ci::kStatusWijzigen, 0, false}};
  for (const Geval& g : gevallen) {
    // Set directly instead of through ZetStatus, so no record is opened or created. That is why
    // the status is simply put back at the end.
    venster->Status = g.status;
    box.setProperty("Tag", g.tag);
    // Selects a line again in every pass, so that the empty selection checked below is the work of
    // KleurCheckListbox.
    box.setCurrentRow(1);
    venster->KleurCheckListbox(&box);
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Text), g.vol ? vol : grijs)
        << int(g.status) << "/" << g.tag;
    EXPECT_TRUE(box.selectedItems().isEmpty());
  }
  venster->Status = ci::kStatusBladeren;
}

// A copy knows the record it came from only while it is first shown.
TEST_F(KindTabel, Kopie) {
  Open();
  venster->lst_records->setCurrentRow(1);  // "Blok", id 2
  // Drops the showings caused by opening and by selecting the line, leaving those of the copy:
  // exactly one, with source id 2.
  venster->kopieBijTonen.clear();
  venster->ZetStatus(ci::kStatusKopie);
  EXPECT_TRUE(venster->IsKopie);
  EXPECT_EQ(venster->kopieBijTonen, std::vector<int>{2});
  EXPECT_EQ(venster->KopieVanNummer, -1);
  EXPECT_EQ(platform::NaarAnsi(venster->edt_oms->text()), "Blok");
}

// Deleting the last line selects the new last one; deleting the only line
// leaves no selection and an empty record.
TEST_F(KindTabel, VerwijderenSelectie) {
  Open();
  venster->lst_records->setCurrentRow(2);
  vanger.antwoorden = {platform::mrYes};
  venster->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(venster->lst_records->currentRow(), 1);
  EXPECT_EQ(venster->Huidig(), tabel->lijst.Records(1));
  TearDown();

  Open({"Enig"});
  vanger.antwoorden = {platform::mrYes};
  venster->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(venster->lst_records->count(), 0);
  EXPECT_EQ(venster->HuidigRecord, nullptr);
  EXPECT_EQ(venster->edt_oms->text(), QString());
  EXPECT_FALSE(venster->me_kopie->isEnabled()) << "no copy of an empty list";
  EXPECT_FALSE(venster->me_edit->isEnabled());
}

// The record count in the header with "reccount".
TEST_F(KindTabel, AantalInKop) {
  // Set before opening, because the header is already checked after the first fill. Deleting
  // updates the count by itself, but switching the flag off shows only after Vernieuw.
  u_varia::RecCount = true;
  Open();
  EXPECT_EQ(venster->HeaderControl1->text(), "(3) Omschrijving");
  vanger.antwoorden = {platform::mrYes};
  venster->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(venster->HeaderControl1->text(), "(2) Omschrijving");
  u_varia::RecCount = false;
  venster->Vernieuw();
  EXPECT_EQ(venster->HeaderControl1->text(), "Omschrijving");
}

// Looking a record up: while editing it refuses with the table's noun.
TEST_F(KindTabel, ZoekRecord) {
  Open();
  venster->ZoekRecord(3);
  EXPECT_EQ(venster->Status, ci::kStatusWijzigen) << "found and opened for editing";
  EXPECT_EQ(venster->GeefIdInBewerking(), 3);
  venster->ZoekRecord(3);
  EXPECT_EQ(vanger.Teksten(), "Deze gegevens worden al onderhouden!");
  vanger.berichten.clear();
  venster->ZoekRecord(1);
  EXPECT_EQ(vanger.Teksten(), "Er wordt al een andere bloktypes onderhouden!");
  venster->ZetStatus(ci::kStatusAnnuleren);
  venster->ZoekRecord(42);
  EXPECT_EQ(venster->Status, ci::kStatusBladeren) << "not in the list: nothing";
  venster->NieuwAlsNietGevonden = true;
  venster->ZoekRecord(42);
  EXPECT_EQ(venster->Status, ci::kStatusNieuw);
}

// Closing: refused before the list was given, the unsaved-changes question,
// and hiding instead of freeing.
TEST_F(KindTabel, Sluiten) {
  {
    SCOPED_TRACE("before the list");
    QPointer<Tf_childini> leeg = new Tf_childini(&area.area);
    leeg->Toon();
    EXPECT_FALSE(leeg->SubWindow()->close());
    // A window freed by closing goes through a deferred delete, so these are delivered first;
    // otherwise the check that it still exists would prove nothing.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leeg.isNull());
    delete leeg->SubWindow();
  }
  Open();
  {
    SCOPED_TRACE("edit, Cancel: stays");
    venster->ZetStatus(ci::kStatusWijzigen);
    vanger.antwoorden = {platform::mrCancel};
    EXPECT_FALSE(venster->SubWindow()->close());
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst,
              "Onderhouden bloktypes\n\nEr worden nog gegevens onderhouden. Deze zijn niet verwerkt\n"
              "Moeten deze nu alsnog worden weggeschreven?");
    EXPECT_EQ(vanger.berichten[0].knoppen, unsigned(platform::mbYesNoCancel));
    EXPECT_EQ(venster->Status, ci::kStatusWijzigen);
  }
  {
    SCOPED_TRACE("without Cancel: any other answer drops the changes");
    venster->VerbiedAnnuleren();
    vanger.berichten.clear();
    vanger.antwoorden = {platform::mrCancel};
    venster->edt_oms->setText("Gewijzigd");
    // Uses SluitControle instead of close, so that the window survives for the next step. The
    // Cancel answer counts as No here: "Gewijzigd" is dropped and the record keeps "Abc".
    TSluitActieTest(venster);
    EXPECT_EQ(vanger.berichten.at(0).knoppen, unsigned(platform::mbYesNo));
    EXPECT_EQ(venster->Status, ci::kStatusBladeren);
    EXPECT_EQ(tabel->lijst.Records(0)->omschrijving, "Abc");
  }
  {
    SCOPED_TRACE("edit, Yes: stored and freed");
    venster->ZetStatus(ci::kStatusWijzigen);
    venster->edt_oms->setText("Aaa");
    vanger.antwoorden = {platform::mrYes};
    EXPECT_TRUE(venster->SubWindow()->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(venster.isNull());
    EXPECT_EQ(tabel->lijst.Records(0)->omschrijving, "Aaa");
  }
  {
    SCOPED_TRACE("kept hidden");
    Open();
    venster->VrijgevenBijSluiten = false;
    // Hiding rejects the close, so close returns false just as with a refusal; Getoond and the
    // visibility below tell the two apart.
    EXPECT_FALSE(venster->SubWindow()->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(venster.isNull());
    EXPECT_FALSE(venster->Getoond);
    EXPECT_FALSE(venster->SubWindow()->isVisible());
    EXPECT_FALSE(venster->me_edit->isEnabled());
    venster->ToonWindow(true);
    EXPECT_TRUE(venster->Getoond);
    EXPECT_TRUE(venster->SubWindow()->isVisible());
  }
}

// The network guards: without every network database connected nothing may
// be added, deleted or changed.
TEST_F(KindTabel, Netwerk) {
  Open();
  EXPECT_TRUE(venster->MagVerwijderenNetwerk()) << "outside network mode";
  u_varia::NetwerkModus = true;
  EXPECT_FALSE(venster->MagVerwijderenNetwerk());
  EXPECT_TRUE(venster->MagWijzigenNetwerk("a", "a", "Omschrijving")) << "an unchanged field";
  EXPECT_FALSE(venster->MagWijzigenNetwerk("a", "b", "Omschrijving"));
  venster->ZetStatus(ci::kStatusNieuw);
  EXPECT_TRUE(venster->MagVerwijderenNetwerk()) << "a new record may go";
  // Refused although old and new value are equal: for a new record the guard objects to the adding
  // itself, with its own message.
  EXPECT_FALSE(venster->MagWijzigenNetwerk("a", "a", "Omschrijving"));
  const std::string voor = "Niet alle netwerk databases zijn verbonden met de server. ";
  // The texts come in the order of the three refusals: deleting, changing, adding. The calls that
  // returned true left no message.
  EXPECT_EQ(vanger.Teksten(), voor + "Verwijderen van een record is niet toegestaan!\n" + voor +
                                  "Wijzigen van \"Omschrijving\" is niet toegestaan!\n" + voor +
                                  "Toevoegen van een nieuw record is niet toegestaan!");
}

// Invalid records stand out with "markinactief"; a field fault brings its
// page forward; a page change sets the help context.
TEST_F(KindTabel, WeergaveEnPaginas) {
  Open();
  auto* tweede = new QWidget(venster->PageControl1);
  auto* veld = new QLineEdit(tweede);
  venster->PageControl1->addTab(tweede, "Tweede");
  venster->BasisHelpContext = 5000;

  venster->foutRegel = 1;
  u_varia::MarkInactief = true;
  venster->Vernieuw();
  EXPECT_EQ(venster->lst_records->item(1)->background().color(), QColor(Qt::red));
  EXPECT_EQ(venster->lst_records->item(1)->foreground().color(), QColor(Qt::white));
  EXPECT_EQ(venster->lst_records->item(0)->background().style(), Qt::NoBrush);
  u_varia::MarkInactief = false;
  venster->Vernieuw();
  EXPECT_EQ(venster->lst_records->item(1)->background().style(), Qt::NoBrush);

  venster->ToonFout("Fout in veld", veld);
  EXPECT_EQ(venster->PageControl1->currentWidget(), tweede);
  EXPECT_EQ(vanger.Teksten(), "Fout in veld");
  // The second page has index 1 and gives 5100 with a base of 5000; going back to the first page
  // gives 5000 again.
  EXPECT_EQ(venster->HelpContext, 5100);
  venster->ToonFout("", venster->edt_oms);
  EXPECT_EQ(venster->PageControl1->currentWidget(), venster->tab_algemeen);
  EXPECT_EQ(venster->HelpContext, 5000);
  EXPECT_EQ(vanger.berichten.size(), 1u) << "an empty message shows nothing";
}
