// The driving window's further pages on a scripted run record: the hand
// controller's step check and its "N.v.t.", function activation, the cab-car
// coupling stored in LoSt.dba, the passed blocks, the counters, the
// "Wacht in blok" rule, the fixed and variable route ticks, and the main
// window's refills of the choices.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "sleephulp.h"
#include "tijdelijkemap.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_tractie.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "wm.h"
#include "u_rijwindowberichten.h"
#include "u_vensterfabriek.h"

namespace {

// Appends a record to a table list, in the order the test gives.
template <class R>
R* Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, R* Record) {
  // The list becomes the owner here, so Record must come from new and the returned pointer is good
  // only while the list keeps the record. A Delete on the list or a reset of it leaves the
  // caller's copy dangling.
  Lijst->Append(Record->omschrijving, std::unique_ptr<R>(Record));
  return Record;
}

using u_f_lory::Tf_lory;
using u_lok::TLokRij;
using namespace u_systemen;

// The command station: every format has the step count of its name ("14",
// "28"), anything else 28.
class StapCentrale : public u_lok::TCentraleDiensten {
 public:
  // Makes this object the process-wide command station, and the destructor takes it away again.
  // Copying is deleted because the end of a copy would unregister the original while the test
  // still uses it.
  StapCentrale() { u_lok::ZetCentraleDiensten(this); }
  ~StapCentrale() override { u_lok::ZetCentraleDiensten(nullptr); }
  StapCentrale(const StapCentrale&) = delete;
  StapCentrale& operator=(const StapCentrale&) = delete;
  int GetStapAant(const std::string& Formaat) const override { return Formaat == "14" ? 14 : 28; }
  bool IsStroomAan() const override { return true; }
  std::string Locomotief(const std::string&, uint16_t, const std::string&, const std::string&, bool, bool,
                         uint8_t) override {
    // No command text is produced, so what the tests see of a speed change is the step stored in
    // the loco record.
    return {};
  }
};

// The engine services the pages call, recorded.
class Diensten : public u_lok::TLokDiensten {
 public:
  Diensten() { u_lok::ZetLokDiensten(this); }
  ~Diensten() override { u_lok::ZetLokDiensten(nullptr); }
  Diensten(const Diensten&) = delete;
  Diensten& operator=(const Diensten&) = delete;
  // Switching commands are kept apart from the other calls, so a test can compare the exact order
  // of one kind without listing the other.
  std::vector<std::string> gepland;
  std::vector<std::string> aanroepen;
  // Gives the delay a readable form in place of a real time code. A function that must go back on
  // after 3 s asks for 3000 ms and shows up in gepland as "Ca@3000".
  std::string MaakTijdCode(int64_t Ms) override { return "@" + std::to_string(Ms); }
  void PlanFunctieSchakeling(TLokRij&, const std::string& Opdracht, bool) override { gepland.push_back(Opdracht); }
  void BouwBeperkingen(TLokRij&) override { aanroepen.push_back("BouwBeperkingen"); }
  void SchrijfDienstregelingen(TLokRij&) override { aanroepen.push_back("SchrijfDienstregelingen"); }
  void SchrijfVasteTreinroutes(TLokRij&) override { aanroepen.push_back("SchrijfVasteTreinroutes"); }
  void StartVasteTreinroute(TLokRij&, u_varfil::TFileDvhe* Route) override {
    // A null route is recorded as id 0, so the call still shows up in the list.
    aanroepen.push_back("StartVasteTreinroute " + std::to_string(Route ? Route->id : 0));
  }
  bool KoppelHandregelaar(TLokRij&, u_varfil::TFileHand* Regelaar) override {
    // Reads the id without a null test, so a real controller is expected here; "N.v.t." has to
    // arrive through OntkoppelHandregelaar. The loco's Handregelaar is not set in this double,
    // which just reports success.
    aanroepen.push_back("Koppel " + std::to_string(Regelaar->id));
    return true;
  }
  void OntkoppelHandregelaar(TLokRij&) override { aanroepen.push_back("Ontkoppel"); }
  // Unlike the recorded services this one changes the loco: it drops the pointer to the cab car
  // record, which may already have been freed by its table. It leaves no entry in aanroepen.
  void VerwijderStuurstand(TLokRij& Rij) override { Rij.Stuurstand = nullptr; }
  void StuurStapNaarStuurstand(TLokRij&) override {}
};

// The driving window with its drag start cut off. A real Qt drag runs its own event loop until the
// mouse button is released, which would hang a test, so StartSleep just stores the drag, and the
// test hands it to the drag-over and drop methods itself.
class PaginaLory : public Tf_lory {
 public:
  using Tf_lory::Tf_lory;
  std::vector<u_sleep::TSleep> sleepen;

 protected:
  void StartSleep(QWidget*, u_sleep::TSleep Sleep) override { sleepen.push_back(Sleep); }
};

// Copies the global settings when it is made and puts them back when it goes, also after a failed
// ASSERT. The tables and the open LoSt file are global as well, so they are released here;
// otherwise the next test would start with this one's records.
struct Terugzetten {
  uint8_t ds = u_varia::DigitaalSysteem;
  std::string basis = u_varia::BasisDir, naam = u_varia::DatabaseNaam;
  ~Terugzetten() {
    u_varia::DigitaalSysteem = ds;
    u_varia::BasisDir = basis;
    u_varia::DatabaseNaam = naam;
    u_varfil::SluitLoSt();
    u_varfil::LijstHand.reset();
    u_varfil::LijstStuu.reset();
    u_varfil::LijstDvhe.reset();
    u_varfil::LijstHatr.reset();
  }
};

class LoryPaginas : public ::testing::Test {
 protected:
  // The order of these members counts, because they are destroyed from the bottom up: the two
  // service doubles unregister first, and terug restores the globals after the main window and the
  // temporary directory are gone.
  StandaardInstellingen standaard;
  Terugzetten terug;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  // Held by pointer so that TearDown can destroy the main window at a chosen moment, before the
  // loco is freed.
  std::unique_ptr<TestMdi> mdi = std::make_unique<TestMdi>();
  StapCentrale centrale;
  Diensten diensten;
  // The fixture owns this loco and frees it in TearDown. The list in the main window holds the
  // same raw pointer, so a test must not free it.
  TLokRij* lok = nullptr;
  PaginaLory* w = nullptr;

  void SetUp() override {
    // Cuts the last character off the directory's path, so "/tmp/x/" becomes "/tmp/x".
    u_varia::BasisDir = map.Pad().substr(0, map.Pad().size() - 1);
    u_varia::DatabaseNaam = "db";
    // An empty file has to be there before a test couples a cab car function, since that coupling
    // is written to LoSt.dba.
    map.Schrijf("db/LoSt.dba", "");
    // Fresh, empty tables must exist before the window is made, because its choice lists are
    // filled from these globals.
    u_varfil::LijstHand = std::make_unique<u_varfil::TLijst<u_varfil::TFileHand>>();
    u_varfil::LijstStuu = std::make_unique<u_varfil::TLijst<u_varfil::TFileStuu>>();
    u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
    u_varfil::LijstHatr = std::make_unique<u_varfil::TLijst<u_varfil::TFileHatr>>();
    lok = u_lok::MaakLokRij();
    lok->Naam = "Arend";
    lok->LokId = 7;
    // Mode 1 works in km/h through the Snelheid table; tests that need plain steps switch to mode
    // 2.
    lok->SnelheidsModus = 1;
    lok->Protocol = "28";
    // The step maxima agree with the "28" protocol, which StapCentrale also answers with 28. The
    // hand controller check compares against this count.
    lok->StapMax = lok->StapMaxAc = lok->MaxStap = lok->MaxStapAc = 28;
    // Makes a straight speed table of 4 km/h a step, so step 10 is 40 km/h. The slider test relies
    // on these numbers.
    for (size_t i = 0; i < lok->Snelheid.size(); ++i) lok->Snelheid[i] = static_cast<int16_t>(4 * i);
    mdi->LokRijen.push_back(lok);
    w = new PaginaLory(mdi.get());
    mdi->Rijwindows.push_back(w);
  }
  void TearDown() override {
    // The main window frees its blocks: the loco forgets them first.
    lok->HuidigBlok = lok->VorigBlok = lok->NaarBlok = lok->VolgendBlok = lok->VarRouteBlok = nullptr;
    // The windows go while the loco still exists. In the reverse order a bound driving window
    // would be left with a pointer to a freed record.
    mdi.reset();
    u_lok::VernietigLokRij(lok);
  }

  // Adds a controller to the global table, which then owns it. The formaat text ends up in stapid,
  // and StapCentrale turns it into a step count: "14" gives 14, "28" gives 28. The window does not
  // see the new entry until its list is filled or refreshed.
  u_varfil::TFileHand* Regelaar(int32_t id, const char* naam, uint8_t type, const char* formaat) {
    auto* h = new u_varfil::TFileHand;
    h->id = id;
    h->omschrijving = naam;
    h->handtype = type;
    h->stapid = formaat;
    Voeg(u_varfil::LijstHand, h);
    return h;
  }
  // A block owned by the main window.
  u_varrdn::TBlok* Blok(int32_t id, uint16_t nummer) {
    // Id and Nummer are given different values on purpose in the tests, such as 101 and 1, so a
    // text that shows the wrong one of the two fails.
    auto* b = new u_varrdn::TBlok;
    b->Id = id;
    b->Nummer = nummer;
    mdi->Blokken.push_back(b);
    return b;
  }
  // Kept out of SetUp so that a test can first prepare the loco and the tables, and the window
  // then reads them in one go.
  void Bind() { w->ZetLok(lok); }
};

// ---- Hand controller ----

TEST_F(LoryPaginas, HandregelaarMetAnderAantalStappenWordtGeweigerd) {
  u_varia::DigitaalSysteem = kLenz;
  Regelaar(1, "Multimaus", 0, "28");
  Regelaar(2, "Oude regelaar", 0, "14");
  w->VulHandregelaars();
  Bind();
  // "N.v.t." takes the first place, so the controllers start at index 1.
  ASSERT_EQ(w->cmb_hand->count(), 3);
  EXPECT_EQ(w->cmb_hand->itemText(0).toStdString(), "N.v.t.");

  // Changing the index sends the combo box's signal, and that runs the same coupling code as a
  // choice by the operator.
  w->cmb_hand->setCurrentIndex(1);
  ASSERT_NE(lok->Handregelaar, nullptr);
  EXPECT_EQ(lok->Handregelaar->id, 1);

  // 14 steps on the controller, 28 on the loco: refused, the choice goes back.
  w->cmb_hand->setCurrentIndex(2);
  EXPECT_TRUE(vanger.Bevat("Volgens de locomotief moeten er 28 stappen zijn ingesteld. Op de handregelaar zijn 14 "
                           "stappen ingesteld. Deze combinatie is NIET toegestaan!"));
  // The combo box already stood on the refused entry when the check ran, so the window has to put
  // the index back itself. The loco must still have the controller from before.
  EXPECT_EQ(w->cmb_hand->currentIndex(), 1);
  EXPECT_EQ(lok->Handregelaar->id, 1);
}

TEST_F(LoryPaginas, GeenHandregelaarPastDeSchuifOpnieuwToe) {
  Regelaar(1, "Multimaus", 1, "28");
  w->VulHandregelaars();
  Bind();
  w->cmb_hand->setCurrentIndex(1);
  ASSERT_NE(lok->Handregelaar, nullptr);
  // With signals on, moving the slider could already set the wanted step. Blocking them and then
  // setting GewensteStap to 0 makes sure the 10 found below comes from detaching the controller.
  w->trb_handsnel->blockSignals(true);
  w->trb_handsnel->setValue(8);
  w->trb_handsnel->blockSignals(false);
  lok->GewensteStap = 0;
  // Forgets the "Koppel" entry of the first choice, so that the list compared below holds just
  // what detaching does.
  diensten.aanroepen.clear();

  w->cmb_hand->setCurrentIndex(0);
  EXPECT_EQ(lok->Handregelaar, nullptr);
  // Detached, and the slider's 8 ticks of 5 km/h (40 km/h, step 10 at 4 km/h
  // a step) drive the loco again.
  EXPECT_EQ(diensten.aanroepen, (std::vector<std::string>{"Ontkoppel"}));
  EXPECT_EQ(lok->GewensteStap, 10);
}

TEST_F(LoryPaginas, RefreshFollowsTheHandControllerTable) {
  Bind();
  ASSERT_EQ(w->cmb_hand->count(), 1);
  u_varfil::TFileHand* h = Regelaar(1, "Multimaus", 1, "28");
  // The new controller is noticed by the ordinary refresh; no separate call to fill the list is
  // made.
  w->VerversGegevens();
  ASSERT_EQ(w->cmb_hand->count(), 2);
  // The item carries the record's id as its data, which keeps the link to the controller when its
  // text changes.
  EXPECT_EQ(w->cmb_hand->itemData(1).toInt(), 1);
  // Renamed in its editor: the item follows.
  h->omschrijving = "Multimaus 2";
  w->VerversGegevens();
  EXPECT_EQ(w->cmb_hand->itemText(1).toStdString(), "Multimaus 2");
  // Rewriting the items must not shift the operator's choice, which is still "N.v.t.".
  EXPECT_EQ(w->cmb_hand->currentIndex(), 0);
}

TEST_F(LoryPaginas, MainWindowRefillsTheChoicesOfEveryDrivingWindow) {
  Bind();
  EXPECT_EQ(w->cmb_hand->count(), 1);
  Regelaar(1, "Multimaus", 1, "28");
  auto* s = new u_varfil::TFileStuu;
  s->id = 4;
  s->omschrijving = "Stuurstand";
  Voeg(u_varfil::LijstStuu, s);
  // Two ways into the same window are tried: the controllers are refilled by a message sent to it,
  // the cab cars by the main window walking its driving windows.
  platform::SendMessage(w, u_rijwindowberichten::WM_VulHandregelaars);
  mdi->LokRijenDeel().VulStuurstandsRijwindows();
  EXPECT_EQ(w->cmb_hand->count(), 2);
  EXPECT_EQ(w->cmb_stuurstand->count(), 2);
  // The cab car page shows because the table now holds a cab car; with an empty table it is
  // hidden.
  EXPECT_TRUE(w->pag_divers->isTabVisible(w->pag_divers->indexOf(w->tab_stuurstand)));

  auto* h = new u_varfil::TFileHatr;
  h->id = 3;
  h->omschrijving = "Rangeerheuvel";
  Voeg(u_varfil::LijstHatr, h);
  u_f_lory::RegistreerRijwindow();
  // The opener is looked up by name, as the main window has no direct tie to this window's code.
  // RegistreerRijwindow must have run first, or nothing is found.
  auto opener = u_vensterfabriek::ZoekOpener("vul_handroutes");
  ASSERT_TRUE(opener);
  opener(*mdi);
  // The window factory and the openers are global. Both are emptied here so that later tests do
  // not meet the registration made above.
  u_f_mdi::Tf_mdi::ZetRijwindowFabriek({});
  u_vensterfabriek::WisAlles();
  ASSERT_EQ(w->cmb_handroute->count(), 2);
  EXPECT_EQ(w->cmb_handroute->itemText(1).toStdString(), "Rangeerheuvel");
  EXPECT_EQ(w->cmb_handroute->itemData(1).toInt(), 3);
}

// ---- Functions ----

struct FunctieGeval {
  // Also becomes the test's name through the generator below, so it may hold just letters and
  // digits and must differ between the cases.
  const char* naam;
  bool toggle;
  int32_t duur;      // s
  bool aan;          // the present state
  std::vector<bool> drukken;  // true press, false release, in order
  // The expected commands in order: the function's letter, "a" for on or "u" for off, then the
  // delay in ms as written by Diensten::MaakTijdCode.
  std::vector<std::string> gepland;
};

class LoryFuncties : public LoryPaginas, public ::testing::WithParamInterface<FunctieGeval> {};

TEST_P(LoryFuncties, ActiverenPlantDeSchakelingen) {
  const FunctieGeval& g = GetParam();
  auto f = std::make_unique<u_lok::TLokFunc>();
  f->Letter = 'C';
  f->Omschrijving = "Hoorn";
  // These accessors return references, so the assignments write into the function record itself.
  f->Gedrag() = g.toggle ? 6 : 1;
  f->Toggle() = g.toggle;
  f->Aansturen() = true;
  f->Tijdsduur() = g.duur;
  f->Aan = g.aan;
  // Moves the record into the loco, after which f is empty. The key is the letter as a string, the
  // same as in Letter.
  lok->Functies["C"] = std::move(f);
  Bind();
  ASSERT_EQ(w->lst_functies->count(), 1);
  // The letter is shown as its place in the alphabet: 'C' is the third, hence "L3". The present
  // state stands before the name.
  EXPECT_EQ(w->lst_functies->item(0)->text().toStdString(),
            std::string("L3: ") + (g.aan ? "(=aan)" : "(=uit)") + " Hoorn");
  w->lst_functies->setCurrentRow(0);
  ASSERT_TRUE(w->but_activeer->isEnabled());
  for (bool druk : g.drukken) w->ActiveerFunctie(druk);
  EXPECT_EQ(diensten.gepland, g.gepland);
}

// The first case traces as follows: the toggle is on, so pressing switches it off at once ("Cu@0")
// and back on after 3 s ("Ca@3000"), and the release adds nothing. A plain button goes on at the
// press and off at the release, and a second press without a release in between plans nothing.
// With a duration set, a button's release plans nothing, and neither does a press when it is
// already on.
INSTANTIATE_TEST_SUITE_P(
    Gevallen, LoryFuncties,
    ::testing::Values(
        FunctieGeval{"ToggleMetDuurAan", true, 3, true, {true, false}, {"Cu@0", "Ca@3000"}},
        FunctieGeval{"ToggleZonderDuur", true, 0, false, {true, false}, {"Ca@0"}},
        FunctieGeval{"Knop", false, 0, false, {true, false}, {"Ca@0", "Cu@0"}},
        FunctieGeval{"KnopTweemaalIndrukken", false, 0, false, {true, true}, {"Ca@0"}},
        FunctieGeval{"KnopMetDuurAlleenAanBijDrukken", false, 2, false, {true, false}, {"Ca@0"}},
        FunctieGeval{"KnopMetDuurDieAlAanIs", false, 2, true, {true, false}, {}}),
    [](const auto& info) { return std::string(info.param.naam); });

TEST_F(LoryPaginas, TelexKnoppen) {
  // The fixture does not restore TelExTime, so this local guard does. Its destructor also runs
  // when an ASSERT leaves the test early.
  struct TelexTijd {
    uint8_t oud = u_varia::TelExTime;
    ~TelexTijd() { u_varia::TelExTime = oud; }
  } terugTelex;
  u_varia::TelExTime = 4;
  lok->LichtFunctie = true;  // a telex loco
  lok->OntkoppelFuncties = {"D", "CE"};  // rear, front
  // A std::string is walked here because a bare literal would also yield its closing zero
  // character as a letter.
  for (char letter : std::string("CDE")) {
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Letter = letter;
    f->Gedrag() = 1;
    f->Aansturen() = true;
    lok->Functies[std::string(1, letter)] = std::move(f);
  }
  Bind();
  // isVisibleTo tells whether the button would show if the window did, so the test does not have
  // to open the window on screen.
  EXPECT_TRUE(w->but_telex->isVisibleTo(w));
  EXPECT_FALSE(w->chk_licht->isVisibleTo(w));
  // "Ontkoppel": off again after the set number of seconds.
  w->but_telexClick();
  // Checked first because back() on an empty vector is undefined. The last command is the delayed
  // one: 4 seconds become 4000 ms.
  ASSERT_FALSE(diensten.gepland.empty());
  EXPECT_EQ(diensten.gepland.back(), "0u@4000");
  // The front letters in turn, each pressed and released.
  diensten.gepland.clear();
  // True picks the front letters "CE", the second entry of OntkoppelFuncties. Each gets its on and
  // off before the next one starts, and the rear letter D stays out.
  w->but_telexsClick(true);
  EXPECT_EQ(diensten.gepland, (std::vector<std::string>{"Ca@0", "Cu@0", "Ea@0", "Eu@0"}));
}

TEST_F(LoryPaginas, HoogsteVoorrangZetDeLokVooraan) {
  TLokRij* ander = u_lok::MaakLokRij();
  ander->LokId = 8;
  mdi->LokRijen.push_back(ander);
  // The list starts with just the other loco, so the click has to insert this one in front and
  // leave the other behind it.
  mdi->VerhoogdeVoorrang = {ander};
  Bind();
  w->but_extravoorClick();
  EXPECT_EQ(mdi->VerhoogdeVoorrang, (std::vector<TLokRij*>{lok, ander}));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // Already first: told so, nothing changes.
  w->but_extravoorClick();
  EXPECT_TRUE(vanger.Bevat("Deze locomotief heeft reeds de hoogste voorrang!"));
  EXPECT_EQ(mdi->VerhoogdeVoorrang, (std::vector<TLokRij*>{lok, ander}));
  // The extra loco is taken out of both lists before it is freed. The main window lives on until
  // TearDown and would otherwise hold a dangling pointer.
  mdi->VerhoogdeVoorrang.clear();
  std::erase(mdi->LokRijen, ander);
  u_lok::VernietigLokRij(ander);
}

// ---- Cab car ----

TEST_F(LoryPaginas, StuurstandFunctieKoppelenSchrijftLoStEnToontHem) {
  auto* s = new u_varfil::TFileStuu;
  s->id = 4;
  s->omschrijving = "Stuurstand";
  // The slots count from 0 in the record and from 1 in the list, where row 0 means no coupling.
  // Two slots in use therefore give three rows.
  s->functie[0] = true;
  s->functieoms[0] = "Fluit";
  s->functie[1] = true;
  s->functieoms[1] = "Licht cabine";
  Voeg(u_varfil::LijstStuu, s);
  auto f = std::make_unique<u_lok::TLokFunc>();
  f->Letter = 'a';
  f->Omschrijving = "Cabinelicht";
  f->Aansturen() = true;
  lok->Functies["a"] = std::move(f);
  lok->Stuurstand = s;
  // One character for each cab function of the loco tells its slot: '@' is none, 'A' the first and
  // 'B' the second, following the character codes.
  lok->StuurstandFuncties = "@";
  // The cab car choices are filled before the window binds the loco, so that the loco's own cab
  // car can be found among them.
  mdi->LokRijenDeel().VulStuurstandsRijwindows();
  Bind();
  // Coupled to nothing ("@"): not in the function list.
  EXPECT_EQ(w->lst_functies->count(), 0);
  ASSERT_EQ(w->lst_funcstuurloc->count(), 1);
  ASSERT_EQ(w->lst_funcstuur->count(), 3);
  w->lst_funcstuurloc->setCurrentRow(0);
  // Selecting the loco's function moves the other list to the slot it is coupled to, which is row
  // 0 for "@".
  EXPECT_EQ(w->lst_funcstuur->currentRow(), 0);

  // Slot 2 of the cab car: "B" at the function's position.
  w->KoppelStuurstandFunctie(2);
  // Row 2 is added to '@', which gives 'B'.
  EXPECT_EQ(lok->StuurstandFuncties, "B");
  EXPECT_EQ(lok->StuurstandVerstuurdeFuncties, "--");
  std::string gelezen;
  // Closing the file first makes the read below start from what was really written. The record is
  // looked up by the loco's id 7 and the cab car's id 4.
  u_varfil::SluitLoSt();
  u_varfil::LeesLoSt(7, 4, gelezen);
  EXPECT_EQ(gelezen.substr(0, 1), "B");
  w->VerversGegevens();
  ASSERT_EQ(w->lst_functies->count(), 1);
  // A lowercase letter is shown with "S" in place of "L", and 'a' counts as 1. The function
  // appears now because it is coupled to a slot.
  EXPECT_EQ(w->lst_functies->item(0)->text().toStdString(), "S1: (=uit) Cabinelicht");
}

TEST_F(LoryPaginas, VerwijderdeStuurstandWordtNietGelezen) {
  auto* s = new u_varfil::TFileStuu;
  s->id = 4;
  s->omschrijving = "Stuurstand";
  s->functie[0] = true;
  s->functieoms[0] = "Fluit";
  Voeg(u_varfil::LijstStuu, s);
  lok->Stuurstand = s;
  mdi->LokRijenDeel().VulStuurstandsRijwindows();
  Bind();
  ASSERT_EQ(w->lst_funcstuur->count(), 2);
  // Deleted in its editor: the table frees the record, then the main window
  // has the driving windows fill their choice again.
  u_varfil::LijstStuu->Delete(u_varfil::LijstStuu->IndexOf(s));
  // From here s points to freed memory. The refill has to spot that the record is gone by looking
  // in the table, without reading through the loco's old pointer.
  mdi->LokRijenDeel().VulStuurstandsRijwindows();
  EXPECT_EQ(lok->Stuurstand, nullptr);
  // Just "N.v.t." is left, and likewise the single row for no coupling in the function list. With
  // no cab cars the page is hidden again.
  EXPECT_EQ(w->cmb_stuurstand->count(), 1);
  EXPECT_EQ(w->lst_funcstuur->count(), 1);
  EXPECT_FALSE(w->pag_divers->isTabVisible(w->pag_divers->indexOf(w->tab_stuurstand)));
}

// ---- Counters and passed blocks ----

TEST_F(LoryPaginas, AfgelegdeRouteNieuwsteEerstOudsteVoorop) {
  // Number 3 is left out, so that a history mentioning it holds a block that no longer exists.
  Blok(101, 1);
  Blok(102, 2);
  Blok(104, 4);
  Blok(105, 5);
  Blok(106, 6);
  Blok(107, 7);
  // The route text is built by a free function that gets this test for existence passed in, so the
  // cases below need no bound loco.
  auto bestaat = [this](int n) { return mdi->ZoekBlokOpNummer(n) != nullptr; };
  struct Geval {
    const char* lijst;
    size_t aantal;
    const char* tekst;
  };
  // The first case shows the order of work: the last five entries 3 to 7 are cut off first and the
  // missing 3 is dropped after that, which leaves four blocks. Dropping first would have kept 2 as
  // well. A count above the length gives the whole list, an empty history gives an empty text, and
  // a number too large for an int is skipped.
  const Geval gevallen[] = {
      {"1,2,3,4,5,6,7", 5, "4 -> 5 -> 6 -> 7"},   // 3 is no block any more
      {"1,2,4,5,6,7", 5, "2 -> 4 -> 5 -> 6 -> 7"},
      {"1,2,4,5,6,7", 9999, "1 -> 2 -> 4 -> 5 -> 6 -> 7"},
      {"", 5, ""},
      {"99999999999,7", 5, "7"},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(u_f_lory::AfgelegdeRoute(g.lijst, g.aantal, bestaat), g.tekst) << g.lijst;

  Bind();
  lok->BlokHistorie = "1,2,4,5,6,7,1";
  w->ToonAfgelegdeRoute(5);
  // The last five of the seven entries. Block 1 was passed twice and may appear again at the end,
  // since repeats are kept.
  EXPECT_TRUE(vanger.Bevat("Door welke blokken is de locomotief gereden: \n4 -> 5 -> 6 -> 7 -> 1"));
}

TEST_F(LoryPaginas, TellersPerSnelheidsModus) {
  lok->Kilometers = 123.45;
  // In seconds: 3600 + 2 x 60 + 5 reads as 1:02:05.
  lok->Rijtijd() = 3725;
  lok->DagTeller() = 2.5;
  Bind();
  EXPECT_EQ(w->lbl_kmtekst->text().toStdString(), "Kilometers");
  // The number is padded to a fixed width and rounded to one decimal, so 123.45 shows as 123.5.
  // The day counter has two decimals.
  EXPECT_EQ(w->lbl_kilometers->text().toStdString(), "  123.5");
  EXPECT_EQ(w->lbl_kilometers->toolTip().toStdString(), "Gereden tijd: 1:02:05");
  EXPECT_EQ(w->lbl_dagteller->text().toStdString(), "  2.50");

  // Step mode: "Schoon kilometerstand" clears the running time, not the km.
  lok->SnelheidsModus = 2;
  // Marks the loco as changed before the refresh, since the mode was altered directly in the
  // record.
  lok->Wijzig = true;
  w->VerversGegevens();
  EXPECT_EQ(w->lbl_kmtekst->text().toStdString(), "Gereden uren");
  EXPECT_EQ(w->lbl_kilometers->text().toStdString(), "1:02:05");
  // The answer must be queued before the click, because the question is asked and answered within
  // that call.
  vanger.antwoorden.push_back(platform::mrYes);
  w->spb_kilometerstandClick();
  EXPECT_TRUE(vanger.Bevat("Wil je deze stand terug op 0 zetten?"));
  EXPECT_DOUBLE_EQ(lok->Rijtijd(), 0);
  EXPECT_DOUBLE_EQ(lok->Kilometers, 123.45);
  // The day counter is cleared along with the running time, while the kilometres keep their value.
  EXPECT_DOUBLE_EQ(lok->DagTeller(), 0);
  EXPECT_EQ(w->lbl_kilometers->text().toStdString(), "0:00:00");
}

TEST_F(LoryPaginas, KilometerstandWijzigenVerlaagtDeDagstart) {
  lok->Kilometers = 500;
  // The day began at 480 km. If that stayed after the total is set to 450, the day's distance
  // would come out at 450 - 480 = -30, so the start has to come down with the total.
  lok->KilometersDagStart() = 480;
  Bind();
  w->mb_wijzigkmClick();
  ASSERT_TRUE(w->spn_wijzigkm->isVisibleTo(w));
  EXPECT_DOUBLE_EQ(w->spn_wijzigkm->value(), 500);
  // This changes the edit box alone; the loco's record is written when the edit is closed.
  w->spn_wijzigkm->setValue(450);
  // Unbinding the loco stores a pending edit.
  w->ZetLok(nullptr);
  EXPECT_DOUBLE_EQ(lok->Kilometers, 450);
  EXPECT_DOUBLE_EQ(lok->KilometersDagStart(), 450);
  EXPECT_FALSE(w->spn_wijzigkm->isVisibleTo(w));
}

// ---- "Wacht in blok" and the destination ----

TEST_F(LoryPaginas, WachtInBlokAlleenMetBestemmingEnVorigBlok) {
  u_varrdn::TBlok* vorig = Blok(101, 1);
  u_varrdn::TBlok* hier = Blok(102, 2);
  // The mark is already set on the loco, yet the box stays grey and unticked as long as there is
  // no destination and no previous block.
  lok->WachtInBlok = true;
  Bind();
  EXPECT_FALSE(w->chk_wachtinblok->isEnabled());
  EXPECT_FALSE(w->chk_wachtinblok->isChecked());

  lok->VorigBlok = vorig;
  lok->HuidigBlok = hier;
  lok->NaarBlok = hier;
  w->VerversGegevens();
  EXPECT_TRUE(w->chk_wachtinblok->isEnabled());
  EXPECT_TRUE(w->chk_wachtinblok->isChecked());

  // Unticked while the destination is the current block: the destination goes.
  w->chk_wachtinblok->click();
  // click() acts as the operator would: it flips the box from ticked to unticked and sends the
  // signal.
  EXPECT_FALSE(lok->WachtInBlok);
  EXPECT_EQ(lok->NaarBlok, nullptr);
}

TEST_F(LoryPaginas, OnderwegNaarBlokSleepTerugWistDeBestemming) {
  u_varrdn::TBlok* vorig = Blok(101, 1);
  u_varrdn::TBlok* hier = Blok(102, 2);
  u_varrdn::TBlok* naar = Blok(103, 3);
  lok->VorigBlok = vorig;
  lok->HuidigBlok = hier;
  lok->NaarBlok = naar;
  lok->Automatisch = true;
  Bind();
  // The label shows the block's Nummer, 3, and not its Id, 103.
  EXPECT_EQ(w->lbl_naarblok->text().toStdString(), "3");
  EXPECT_EQ(w->lbl_naarkop->text().toStdString(), "Onderweg naar blok");
  // Starts the drag, which PaginaLory records. The same record is then offered back to the label
  // as the drag that returns to it.
  w->lbl_naarblokMouseDown();
  ASSERT_EQ(w->sleepen.size(), 1u);
  EXPECT_EQ(w->sleepen[0].Bron, u_sleep::TSleepBron::NaarBlok);
  // Another loco's drag is not taken.
  EXPECT_FALSE(w->lbl_naarblokDragOver({u_sleep::TSleepBron::NaarBlok, 8}));
  ASSERT_TRUE(w->lbl_naarblokDragOver(w->sleepen[0]));
  w->lbl_naarblokDragDrop(w->sleepen[0]);
  EXPECT_EQ(lok->NaarBlok, nullptr);
}

// ---- Train routes ----

TEST_F(LoryPaginas, VasteRouteAanvinken) {
  auto* voorIedereen = new u_varfil::TFileDvhe;
  voorIedereen->id = 11;
  voorIedereen->omschrijving = "Pendel";
  auto* voorAnder = new u_varfil::TFileDvhe;
  voorAnder->id = 12;
  voorAnder->omschrijving = "Goederen";
  voorAnder->vooralle = false;
  // Loco 7 must not match here although the text holds a 7: the list is compared by whole numbers,
  // and 17 is another loco.
  voorAnder->alleenvoor = "3,17";
  auto* voorMij = new u_varfil::TFileDvhe;
  voorMij->id = 13;
  voorMij->omschrijving = "Ring";
  voorMij->vooralle = false;
  voorMij->alleenvoor = "3,7";
  Voeg(u_varfil::LijstDvhe, voorIedereen);
  Voeg(u_varfil::LijstDvhe, voorAnder);
  Voeg(u_varfil::LijstDvhe, voorMij);
  // Route 13 counts as finished beforehand, so that ticking it can be seen to take it off this
  // list.
  lok->AfgelopenRoutes = "13";
  Bind();
  // "Goederen" is left out, which puts "Pendel" on row 0 and "Ring" on row 1.
  ASSERT_EQ(w->chk_vdienst->count(), 2);
  EXPECT_EQ(w->chk_vdienst->item(1)->text().toStdString(), "Ring");

  // Setting the check state fires the list's change signal, and the handler for it starts the
  // route and then has the fixed routes written, in that order.
  w->chk_vdienst->item(1)->setCheckState(Qt::Checked);
  ASSERT_EQ(lok->VasteRoutes.size(), 1u);
  EXPECT_EQ(lok->VasteRoutes[0].Id, "13");
  EXPECT_EQ(lok->AfgelopenRoutes, "");
  EXPECT_EQ(diensten.aanroepen,
            (std::vector<std::string>{"StartVasteTreinroute 13", "SchrijfVasteTreinroutes"}));

  // A route deleted while the list showed it: refused and unticked.
  u_varfil::LijstDvhe->Delete(u_varfil::LijstDvhe->IndexOf(voorIedereen));
  diensten.aanroepen.clear();
  w->chk_vdienst->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(vanger.Bevat("Vaste treinroute is inmiddels verwijderd!"));
  // The row itself still stands in the list, so the window has to take the tick off again. The
  // route started earlier is untouched and no service is called.
  EXPECT_EQ(w->chk_vdienst->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(lok->VasteRoutes.size(), 1u);
  EXPECT_TRUE(diensten.aanroepen.empty());
}

TEST_F(LoryPaginas, VariabeleRouteMetStartblokVervangtDeVorige) {
  u_varrdn::TBlok* hier = Blok(102, 2);
  Bind();
  // An entry holds the name, the route's id and a mark, where '1' means the route has a start
  // block.
  w->ZetTreinroutes({{"Heuvel", 5, '0'}, {"(*) Haven", 6, '1'}, {"(*) Berg", 9, '1'}});
  ASSERT_EQ(w->chk_dienstrgl->count(), 3);
  lok->Dienstregelingen = {"6", "44"};
  // Offering the same list again makes the window compare the loco's routes with it and drop ids
  // that are not offered.
  w->ZetTreinroutes(w->Treinroutes);
  // 44 is offered by nobody any more.
  EXPECT_EQ(lok->Dienstregelingen, (std::vector<std::string>{"6"}));
  EXPECT_EQ(w->chk_dienstrgl->item(1)->checkState(), Qt::Checked);

  // Route 6 is the loco's start-block route; ticking another one with a
  // start block replaces it, and waiting in its own block ends.
  lok->VarRouteBlok = hier;
  // The loco remembers which of its routes came with a start block, which lets the window find the
  // one to replace.
  lok->VarRouteId = 6;
  lok->WachtInBlok = true;
  lok->HuidigBlok = hier;
  lok->NaarBlok = hier;
  w->chk_dienstrgl->item(2)->setCheckState(Qt::Checked);
  // 6 gives way to 9 because both have a start block. The restrictions are rebuilt before the
  // routes are written.
  EXPECT_EQ(lok->Dienstregelingen, (std::vector<std::string>{"9"}));
  EXPECT_EQ(lok->NaarBlok, nullptr);
  EXPECT_EQ(diensten.aanroepen, (std::vector<std::string>{"BouwBeperkingen", "SchrijfDienstregelingen"}));
  EXPECT_EQ(w->chk_dienstrgl->item(1)->checkState(), Qt::Unchecked);

  // A general route without start block is simply added.
  w->chk_dienstrgl->item(0)->setCheckState(Qt::Checked);
  // A route with mark '0' replaces nothing and goes behind the ones already there.
  EXPECT_EQ(lok->Dienstregelingen, (std::vector<std::string>{"9", "5"}));
}

}  // namespace

namespace {

// ---- Multiple traction by dragging the loco picture ----

TEST_F(LoryPaginas, SleepSnellereLokWordtBaas) {
  TLokRij* snel = u_lok::MaakLokRij();
  snel->Naam = "Snel";
  snel->LokId = 8;
  snel->SnelheidsModus = 1;
  snel->GemiddeldPerStap = 6;
  // The address is higher than that of the other loco, so if the lower address decided, this one
  // would follow. It leads because 6 km/h a step beats 4.
  snel->DecoderAdres = 30;
  lok->GemiddeldPerStap = 4;
  lok->DecoderAdres = 3;
  mdi->LokRijen.push_back(snel);
  Bind();
  // A loco that does not exist, or the window's own loco, is not taken.
  EXPECT_FALSE(w->TractieDragOver(99));
  // Id 7 is the loco bound to the window, which cannot be coupled to itself.
  EXPECT_FALSE(w->TractieDragOver(7));
  ASSERT_TRUE(w->TractieDragOver(8));

  w->TractieDragDrop(8);
  EXPECT_EQ(snel->TractieRol, 1);
  EXPECT_EQ(lok->TractieRol, u_lok::kVolgLoc);
  EXPECT_EQ(lok->Leider, snel);
  ASSERT_EQ(snel->Tractie.size(), 1u);
  EXPECT_EQ(snel->Tractie[0], lok);
  // Now in one traction: no second coupling.
  EXPECT_FALSE(w->TractieDragOver(8));
  w->VerversGegevens();
  EXPECT_TRUE(w->pag_divers->isTabVisible(w->pag_divers->indexOf(w->tab_tractie)));
  EXPECT_EQ(w->mem_tractie->toPlainText().toStdString(), "Deze locomotief rijdt in tractie met Snel en is een knecht.");

  // The traction is dissolved before the loco is freed, or lok->Leider would be left pointing at
  // it when TearDown runs.
  u_lok::WisBlokgegevens(snel, nullptr, 0, u_lok::kTractieStil);
  std::erase(mdi->LokRijen, snel);
  u_lok::VernietigLokRij(snel);
}

}  // namespace

namespace {

// The traction drag reaches a driving window as Qt delivers it: onto its
// loco picture, or onto the form (here its name panel, which takes no drops
// itself, so the window does). Each loco stands in for its leader.
class LoryTractie : public LoryPaginas {
 protected:
  // The tractions are undone in a pass of their own before any loco is freed, because leader and
  // followers point at each other. The base class then frees the windows and the fixture's own
  // loco.
  void TearDown() override {
    for (TLokRij* r : extra)
      if (r->TractieRol == 1) u_lok::WisBlokgegevens(r, nullptr, 0, u_lok::kTractieStil);
    if (lok->TractieRol == 1) u_lok::WisBlokgegevens(lok, nullptr, 0, u_lok::kTractieStil);
    for (TLokRij* r : extra) {
      std::erase(mdi->LokRijen, r);
      u_lok::VernietigLokRij(r);
    }
    LoryPaginas::TearDown();
  }

 public:
  // Open to the cases' lambdas.
  TLokRij* Lok(const char* Naam, int32_t Id, double PerStap, uint16_t Adres) {
    // The new loco is put in the main window's list, where a drop looks it up by id, and in extra,
    // which is what frees it later.
    TLokRij* r = u_lok::MaakLokRij();
    r->Naam = Naam;
    r->LokId = Id;
    r->SnelheidsModus = 1;
    r->GemiddeldPerStap = PerStap;
    r->DecoderAdres = Adres;
    mdi->LokRijen.push_back(r);
    extra.push_back(r);
    return r;
  }
  static void Koppel(TLokRij* Leider, TLokRij* Knecht) {
    // The same function couples and uncouples: with a follower and role 1 it couples, with a null
    // follower, role 0 and kTractieStil it takes the whole traction apart.
    u_lok::WisBlokgegevens(Leider, Knecht, 1, 0);
    ASSERT_EQ(Leider->TractieRol, 1);
    ASSERT_EQ(Knecht->Leider, Leider);
  }
  testhulp::TSleepUitkomst Laat(QWidget* Doel, int32_t LokId, u_sleep::TSleepBron Bron = u_sleep::TSleepBron::Tractie) {
    // The mime data stays owned here and has to outlive the simulated drag, which gets a bare
    // pointer. The result tells separately whether entering and dropping were accepted.
    auto mime = u_sleep::MaakMime({Bron, LokId});
    return testhulp::SleepEnLaatLos(Doel, mime.get());
  }
  std::vector<TLokRij*> extra;
};

}  // namespace

// Every condition of the drop, each alone, refuses the drag as it enters
// the picture and the form, and nothing is coupled.
TEST_F(LoryTractie, ADragThatMayNotCoupleIsRefusedAsItEnters) {
  lok->GemiddeldPerStap = 4;
  lok->DecoderAdres = 3;
  TLokRij* snel = Lok("Snel", 8, 6, 30);
  u_varrdn::TBlok* b1 = Blok(101, 1);
  u_varrdn::TBlok* b2 = Blok(102, 2);
  Bind();
  struct Geval {
    const char* naam;
    // Brings the locos into the state that must refuse the drag. The id and the source default to
    // a valid drag of loco 8, so a case changes just the one thing it is about.
    std::function<void()> zet;
    int32_t id = 8;
    u_sleep::TSleepBron bron = u_sleep::TSleepBron::Tractie;
  } gevallen[] = {
      {"a loco that is not running", [] {}, 99},
      {"the window's own loco", [] {}, 7},
      {"a block dragged from the diagram", [] {}, 101, u_sleep::TSleepBron::Blok},
      {"the target moves", [&] { lok->Stap = 3; }},
      {"the target is to move", [&] { lok->GewensteStap = 2; }},
      {"the target is held", [&] { lok->Gestopt = true; }},
      {"the target runs in steps", [&] { lok->SnelheidsModus = 2; }},
      {"both run automatically", [&] { lok->Automatisch = snel->Automatisch = true; }},
      {"both stand in a block", [&] { lok->HuidigBlok = b1, snel->HuidigBlok = b2; }},
      {"the target has a next block", [&] { lok->VolgendBlok = b2; }},
      {"the dragged loco has a next block", [&] { snel->VolgendBlok = b1; }},
      {"both lead a traction", [&] {
         // Two followers are made so that both locos lead. Joining is possible when at least one
         // side is alone.
         Koppel(lok, Lok("Knecht A", 9, 3, 40));
         Koppel(snel, Lok("Knecht B", 10, 3, 41));
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.zet();
    for (QWidget* doel : {static_cast<QWidget*>(w->ima_plaat), static_cast<QWidget*>(w->pan_naam)}) {
      const testhulp::TSleepUitkomst uit = Laat(doel, g.id, g.bron);
      EXPECT_FALSE(uit.Binnen);
      EXPECT_FALSE(uit.Los);
    }
    EXPECT_EQ(snel->Leider == lok || lok->Leider == snel, false);
    // Back to two locos alone, standing, without blocks.
    for (TLokRij* r : {lok, snel})
      if (r->TractieRol == 1) u_lok::WisBlokgegevens(r, nullptr, 0, u_lok::kTractieStil);
    // Puts back the fields that the cases change. A new case that touches another field needs its
    // reset here too, or later cases would be refused for the wrong reason.
    for (TLokRij* r : {lok, snel}) {
      r->Stap = r->GewensteStap = 0;
      r->Gestopt = r->Automatisch = false;
      r->SnelheidsModus = 1;
      r->HuidigBlok = r->VolgendBlok = nullptr;
    }
  }
  // Alone and standing, the same drag couples.
  EXPECT_TRUE(Laat(w->ima_plaat, 8).Los);
  // The counter-check: with the conditions gone the drag works, so the refusals above were not
  // caused by the setup. The dragged loco leads with 6 km/h a step against 4.
  EXPECT_EQ(lok->Leider, snel);
}

// What a drop couples, onto the picture and onto the form: two locos alone
// (the faster per step leads, on a tie the lower address); a loco alone and
// a traction (the alone one joins behind the leader, or leads it all when it
// is faster per step, the former units following it). The front-loco marks
// of the traction are cleared.
TEST_F(LoryTractie, ADropCouplesByTheSpeedPerStep) {
  // Names are compared, not pointers, because the locos of a case do not exist yet when this table
  // is built.
  struct Uitkomst {
    std::string leider;
    std::vector<std::string> knechten;
  };
  struct Geval {
    const char* naam;
    double eigen;  // km/h per step of the window's loco (address 3)
    // Makes the locos; the id of the dragged one.
    std::function<int32_t(LoryTractie&)> maak;
    Uitkomst na;
  } gevallen[] = {
      {"alone onto alone, the dragged one faster", 4, [](LoryTractie& t) { return t.Lok("Snel", 8, 6, 30)->LokId; },
       {"Snel", {"Arend"}}},
      {"alone onto alone, the target faster", 8, [](LoryTractie& t) { return t.Lok("Snel", 8, 6, 30)->LokId; },
       {"Arend", {"Snel"}}},
      {"alone onto alone, a tie: the lower address", 6, [](LoryTractie& t) { return t.Lok("Snel", 8, 6, 30)->LokId; },
       {"Arend", {"Snel"}}},
      {"a traction's leader onto a slower loco alone", 4,
       [](LoryTractie& t) {
         // 6 km/h a step is above the window's 4, so the existing leader stays and the window's
         // loco joins behind the present follower.
         TLokRij* l = t.Lok("Leider", 8, 6, 30);
         Koppel(l, t.Lok("Knecht", 9, 5, 31));
         return l->LokId;
       },
       {"Leider", {"Knecht", "Arend"}}},
      {"a traction's unit onto a faster loco alone", 9,
       [](LoryTractie& t) {
         TLokRij* l = t.Lok("Leider", 8, 6, 30);
         TLokRij* k = t.Lok("Knecht", 9, 5, 31);
         Koppel(l, k);
         // Sets a front-loco mark on the follower, so the check for 0 after the drop has something
         // to find cleared.
         k->TractieWaarde = 1;
         // The follower is dragged, but its leader is what counts: the window's 9 is compared with
         // the leader's 6, and the whole traction moves under the window's loco.
         return k->LokId;
       },
       {"Arend", {"Leider", "Knecht"}}},
  };
  for (const Geval& g : gevallen)
    for (const char* waar : {"picture", "form"}) {
      SCOPED_TRACE(std::string(g.naam) + " onto the " + waar);
      lok->GemiddeldPerStap = g.eigen;
      lok->DecoderAdres = 3;
      // Makes new locos for both drop places, since those of the previous round have been freed.
      const int32_t id = g.maak(*this);
      Bind();
      // The cast gives both branches of the choice one common type, QWidget*.
      QWidget* doel = std::string(waar) == "picture" ? static_cast<QWidget*>(w->ima_plaat) : w->pan_naam;
      const testhulp::TSleepUitkomst uit = Laat(doel, id);
      EXPECT_TRUE(uit.Binnen);
      EXPECT_TRUE(uit.Los);
      // The window's loco may have ended up on either side, so the leader is either itself or the
      // one it follows.
      TLokRij* leider = lok->TractieRol == 1 ? lok : lok->Leider;
      ASSERT_NE(leider, nullptr);
      EXPECT_EQ(leider->Naam, g.na.leider);
      EXPECT_EQ(leider->TractieRol, 1);
      std::vector<std::string> knechten;
      for (TLokRij* k : leider->Tractie) {
        knechten.push_back(k->Naam);
        EXPECT_EQ(k->Leider, leider) << k->Naam;
        EXPECT_EQ(k->TractieRol, u_lok::kVolgLoc) << k->Naam;
      }
      EXPECT_EQ(knechten, g.na.knechten);
      EXPECT_EQ(leider->TractieWaarde, 0);
      for (TLokRij* k : leider->Tractie) EXPECT_EQ(k->TractieWaarde, 0) << k->Naam;
      // Apart again for the next case.
      u_lok::WisBlokgegevens(leider, nullptr, 0, u_lok::kTractieStil);
      // The extra locos are freed next while this one lives on, so it must be free of the traction
      // first.
      ASSERT_EQ(lok->TractieRol, 0);
      for (TLokRij* r : extra) {
        std::erase(mdi->LokRijen, r);
        u_lok::VernietigLokRij(r);
      }
      // Without this TearDown would go through the same pointers and free the locos a second time.
      extra.clear();
    }
}
