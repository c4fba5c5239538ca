// Storing a locomotive asks the command station: the slot of its addresses
// on Loconet, the step count its decoder is set to on the Intellibox. The
// station's answers and the waits are the test's own; a store that is
// cancelled or repeated while it waits writes nothing.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include "ToviComm.h"
#include "lokdbhulp.h"
#include "u_f_loko.h"
#include "u_systemen.h"

namespace {

using u_f_loko::Tf_loko;

// Fixture that drives the locomotive editor against a scripted command station. Open builds the
// editor and replaces its calls to the station; Opslaan starts a store, which asks VraagSlot or
// LeesStappen and, while a slot is pending, calls Wacht. That hook adds up the milliseconds
// instead of sleeping and runs tijdensWachten, so a test can act in the middle of a store. Results
// are read from the window's status, the caught messages and the text of zord.dba.
class LokoCentraleTest : public LokDbTest {
 protected:
  void SetUp() override {
    // The locomotive has number 1, name Rangeerlok and decoder address 3; the slot test expects
    // that 3 as the first address asked.
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t"});
    ASSERT_TRUE(mdi->ma_centrale);
    mdi->ma_centrale->setChecked(true);
  }
  void TearDown() override {
    // mdi can still be null when SetUp failed early. The u_varia flags are globals that outlive
    // the fixture, so they are put back for the next test.
    if (mdi) mdi->ma_centrale->setChecked(false);
    u_varia::LnControleStap = false;
    u_varia::IbLoconet = false;
    LokDbTest::TearDown();
  }
  // The editor on a station kind with formats of 14 and 28 steps, the first
  // locomotive in edit with the name Naam.
  void Open(uint8_t Systeem, const char* Code14, const char* Code28) {
    u_varia::DigitaalSysteem = Systeem;
    // The list is emptied first because Open can run several times in one test and would otherwise
    // add the formats again. The 14-step format lands on index 0, the 28-step one on index 1.
    mdi->com_digitaal->WisStappenLijst();
    mdi->com_digitaal->VoegStapFormaatToe(Code14, Code14, 14, 4);
    mdi->com_digitaal->VoegStapFormaatToe(Code28, Code28, 28, 8);
    venster = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    venster->lst_records->setCurrentRow(0);
    // The hooks are in place before the edit begins, so neither the edit nor the store reaches a
    // real station.
    venster->Verbonden = [](bool) { return true; };
    venster->VraagSlot = [this](uint16_t a) {
      gevraagd.push_back(a);
      // Without scripted answers each slot is granted (0). Otherwise the front answer is used up
      // until one is left, which then repeats: {1, 1, 0} gives 1, 1, 0, 0 and so on, and {1} stays
      // pending for good.
      if (slotAntwoorden.empty()) return uint8_t{0};
      const uint8_t w = slotAntwoorden.front();
      if (slotAntwoorden.size() > 1) slotAntwoorden.erase(slotAntwoorden.begin());
      return w;
    };
    venster->LokBekend = [](uint16_t) { return true; };
    venster->LeesStappen = [this](uint16_t) { return stationStappen; };
    venster->Wacht = [this](int ms) {
      gewacht += ms;
      if (tijdensWachten) tijdensWachten();
    };
    venster->ZetStatus(u_f_childini::kStatusWijzigen);
    // The format is looked up by its code, as its place in the list can differ. A code that isn't
    // listed gives -1, which leaves no format chosen.
    venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData(Code28));
    venster->edi_naam->setText("Nieuwe naam");
  }
  void Opslaan() {
    // Cleared first, so that berichten[0] and the message count belong to this store alone.
    vanger.berichten.clear();
    venster->ZetStatus(u_f_childini::kStatusVerwerken);
  }
  // The name in the file's line of the locomotive (read without reloading
  // the tables under the open window).
  std::string OpgeslagenNaam() const {
    const std::string zord = LeesBestand("zord.dba");
    const size_t b = zord.find("LOKO1\t");
    if (b == std::string::npos) return "";
    // 6 is the length of "LOKO1" plus its tab. From "LOKO1\tRangeerlok\tR1" the text between this
    // position and the next tab is "Rangeerlok". A file without the line gives an empty name.
    const size_t naam = b + 6;
    return zord.substr(naam, zord.find('\t', naam) - naam);
  }

  // The tests delete the window through its Kader() and leave this pointer as it is, so it must
  // not be used again until the next Open sets it.
  Tf_loko* venster = nullptr;
  // Addresses in the order asked, with repeats: a pending slot is asked for again after each wait.
  std::vector<uint16_t> gevraagd;
  std::vector<uint8_t> slotAntwoorden;  // the last one repeats
  // The step count LeesStappen reports; 0 stands for no answer.
  int stationStappen = 0;
  int gewacht = 0;
  // Runs inside the store's wait. The tests' lambdas refer to local variables, so one must be
  // replaced before its variables go.
  std::function<void()> tijdensWachten;
};

TEST_F(LokoCentraleTest, LoconetSlotsOfTheAddresses) {
  struct Geval {
    const char* naam;
    std::vector<uint8_t> antwoorden;
    bool extra;
    bool actief;
    const char* melding;  // "" stored
    int wachten;          // ms waited
  };
  const char* kBezet = "Het decodernummer is niet geldig of het systeem heeft geen \"vrije sloten\" meer!";
  // Answer 0 grants, 1 means pending, and the 2 and 3 used here refuse. Two pending answers cost
  // 10 ms, so 5 ms a wait on average; at that rate the limit of 1500 ms is 300 waits. In {0, 3}
  // the own address gets 0 and the extra one 3. The inactive case scripts a refusal, so a
  // successful store shows that nothing was asked.
  const Geval gevallen[] = {
      {"granted", {0}, false, true, "", 0},
      {"refused", {2}, false, true, kBezet, 0},
      {"pending twice, then granted", {1, 1, 0}, false, true, "", 10},
      {"pending until the end", {1}, false, true, kBezet, 1500},
      {"extra address refused", {0, 3}, true, true,
       "Het \"decodernummer + 4 functies\" is niet geldig of het systeem heeft geen \"vrije sloten\" meer!", 0},
      {"inactive: not asked", {2}, false, false, "", 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Open(u_systemen::kLoconet, "LN14", "LN28");
    slotAntwoorden = g.antwoorden;
    gevraagd.clear();
    gewacht = 0;
    venster->chk_actief->setChecked(g.actief);
    if (g.extra) {
      // click() also emits clicked, which setChecked() would not, so a handler on that signal runs
      // as it does for a user.
      venster->chk_extra4func->click();
      venster->spn_decnrextra->setValue(9);
    }
    Opslaan();
    EXPECT_EQ(gewacht, g.wachten);
    if (*g.melding) {
      ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
      EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
      // A refusal keeps the editor in edit with the input still there. Only after the cancel is
      // the file checked for the former name.
      EXPECT_EQ(venster->Status, u_f_childini::kStatusWijzigen);
      venster->ZetStatus(u_f_childini::kStatusAnnuleren);
      EXPECT_EQ(OpgeslagenNaam(), "Rangeerlok");
    } else {
      EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
      EXPECT_EQ(OpgeslagenNaam(), "Nieuwe naam");
    }
    if (g.actief) {
      ASSERT_FALSE(gevraagd.empty());
      // First and last are compared instead of the whole list, because pending answers make the
      // same address appear more than once.
      EXPECT_EQ(gevraagd.front(), 3);
      if (g.extra) {
        EXPECT_EQ(gevraagd.back(), 9);
      }
    } else {
      EXPECT_TRUE(gevraagd.empty());
    }
    // The window goes before Herlees replaces the tables it shows.
    delete venster->Kader();
    // The next case starts from the stored file.
    platform::SchrijfBestandVeilig(DbMap() + "zord.dba",
                                   "TYPE1\tGoederen\t\r\nLOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t\r\n");
    // Brings the tables in line with the file just rewritten, so the next Open finds Rangeerlok
    // again.
    Herlees();
  }
}

TEST_F(LokoCentraleTest, IntelliboxStepCountOfTheDecoder) {
  struct Geval {
    const char* naam;
    int stappen;
    const char* melding;
    const char* formaatNa;
  };
  // A differing count stops the store even when a format for it exists: with 14 the editor
  // switches from "28" to "14" and waits for a new OK. With 31 there is nothing to switch to and
  // "28" stays. No answer is no objection.
  const Geval gevallen[] = {
      {"the same", 28, "", "28"},
      {"no answer", 0, "", "28"},
      {"another one listed",
       14,
       "In het digitale systeem staat het aantal stappen ingesteld op: 14.\nDe wijziging wordt ook in Zorvalen "
       "doorgevoerd.",
       "14"},
      {"one not listed", 31, "De decoder staat ingesteld op 31 stappen.\nDit aantal wordt door Zorvalen niet ondersteund.",
       "28"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Open(u_systemen::kIntellibox, "14", "28");
    stationStappen = g.stappen;
    Opslaan();
    EXPECT_EQ(venster->GekozenFormaat(), g.formaatNa);
    if (*g.melding) {
      ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
      EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
      EXPECT_EQ(venster->Status, u_f_childini::kStatusWijzigen);
      EXPECT_EQ(QApplication::focusWidget(), venster->cmb_stap);
      venster->ZetStatus(u_f_childini::kStatusAnnuleren);
    } else {
      EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
    }
    delete venster->Kader();
  }
  // After the switch to 14 steps the next store goes through.
  Open(u_systemen::kIntellibox, "14", "28");
  // The first store finds 14 against the chosen 28, switches the format and stops; the second
  // finds 14 on both sides and writes it.
  stationStappen = 14;
  Opslaan();
  Opslaan();
  EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->stapid, "14");
}

TEST_F(LokoCentraleTest, FormatsRebuiltWhileEditingKeepTheChosenFormat) {
  // Starting communication builds the format list anew under the open
  // editor (other order, the former entries freed): the choice is a code.
  Open(u_systemen::kIntellibox, "14", "28");
  ASSERT_EQ(venster->GekozenFormaat(), "28");
  // "28" moves from index 1 to index 0. An editor that remembered the index would now take "14",
  // and the station's 28 would then stop the store.
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 8);
  mdi->com_digitaal->VoegStapFormaatToe("14", "14", 14, 4);
  stationStappen = 28;
  Opslaan();
  EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->stapid, "28");
  EXPECT_EQ(venster->GekozenFormaat(), "28");
}

TEST_F(LokoCentraleTest, EnteringTheEmptyFormatComboTakesTheStationsStepCount) {
  struct Geval {
    const char* naam;
    uint8_t systeem;
    const char* code14;
    const char* code28;
    int stappen;      // the station's answer (0 none)
    bool leeg;        // no format chosen before
    bool bewerken;
    const char* na;   // the format chosen afterwards
  };
  // The match goes by step count, not by code: an answer of 28 chooses "LN28". Unlike a store,
  // entering the combo gives no message for a count that isn't listed, and it does not replace a
  // format already chosen.
  const Geval gevallen[] = {
      {"Intellibox", u_systemen::kIntellibox, "14", "28", 14, true, true, "14"},
      {"Loconet, also without its step check", u_systemen::kLoconet, "LN14", "LN28", 28, true, true, "LN28"},
      {"a count no format has", u_systemen::kIntellibox, "14", "28", 31, true, true, ""},
      {"no answer", u_systemen::kIntellibox, "14", "28", 0, true, true, ""},
      {"a chosen format stays", u_systemen::kIntellibox, "14", "28", 14, false, true, "28"},
      {"not while browsing", u_systemen::kIntellibox, "14", "28", 14, true, false, ""},
      {"Lenz does not ask", u_systemen::kLenz, "14", "28", 14, true, true, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Open(g.systeem, g.code14, g.code28);
    stationStappen = g.stappen;
    if (!g.bewerken) venster->ZetStatus(u_f_childini::kStatusAnnuleren);
    // Emptied after the possible cancel, so the browsing case also enters the combo without a
    // format.
    if (g.leeg) venster->cmb_stap->setCurrentIndex(-1);
    vanger.berichten.clear();
    venster->cmb_stapEnter();
    EXPECT_EQ(venster->GekozenFormaat(), g.na);
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    delete venster->Kader();
  }
}

TEST_F(LokoCentraleTest, MassothGivesTheStepCountOfItsLocomotiveState) {
  u_varia::DigitaalSysteem = u_systemen::kMassoth;
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("14", "14", 14, 16);
  mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 16);
  // Built by hand instead of through Open, which would replace LeesStappen. Here the editor's own
  // way of reading the step count has to find the entry in MassothLocs.
  venster = new Tf_loko(mdi->MdiArea);
  mdi->f_loko = venster;
  venster->ZetLijst(u_varfil::LijstLoko.get());
  venster->Toon();
  venster->lst_records->setCurrentRow(0);
  venster->Verbonden = [](bool) { return true; };
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->cmb_stap->setCurrentIndex(-1);
  // A locomotive the station has not reported on chooses nothing.
  venster->cmb_stapEnter();
  EXPECT_EQ(venster->GekozenFormaat(), "");
  // Reported with 14 steps: entering the combo chooses "14".
  mdi->com_digitaal->MassothLocs[3] = ToviComm::TMassothLocStatus{1, 14, 4, 0};
  // This time the combo is entered by focus instead of a direct call, so the link from the focus
  // event to the handler is tested too.
  venster->cmb_stap->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(venster->GekozenFormaat(), "14");
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

TEST_F(LokoCentraleTest, WhileWaitingAStoreIsNotRepeatedAndACancelWritesNothing) {
  Open(u_systemen::kLoconet, "LN14", "LN28");
  // Three pending answers and a grant make three waits and four asks. A second store that got
  // through would ask as well and push the count above 4.
  slotAntwoorden = {1, 1, 1, 0};
  int herhaald = 0;
  tijdensWachten = [&] {
    // A second OK while the first waits.
    ++herhaald;
    venster->ZetStatus(u_f_childini::kStatusVerwerken);
  };
  Opslaan();
  EXPECT_EQ(herhaald, 3);
  EXPECT_EQ(gevraagd.size(), 4u) << "one ask per wait of the first store only";
  EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  EXPECT_EQ(OpgeslagenNaam(), "Nieuwe naam");
  delete venster->Kader();

  Open(u_systemen::kLoconet, "LN14", "LN28");
  venster->edi_naam->setText("Nooit opgeslagen");
  // The slot stays pending for good, so the wait ends early only because the edit was cancelled.
  // No message may follow, as the cancel is not a refusal.
  slotAntwoorden = {1};
  tijdensWachten = [&] {
    // The edit ends while the station is asked.
    if (venster->Status != u_f_childini::kStatusBladeren) venster->ZetStatus(u_f_childini::kStatusAnnuleren);
  };
  Opslaan();
  EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_EQ(OpgeslagenNaam(), "Nieuwe naam");
  delete venster->Kader();

  // The tables are read anew while the station is asked (a "$$" reload):
  // the edited record is gone, so the store stops and writes nothing.
  Open(u_systemen::kLoconet, "LN14", "LN28");
  venster->edi_naam->setText("Na herladen");
  slotAntwoorden = {1};
  bool herladen = false;
  tijdensWachten = [&] {
    // Reloads once; any later wait must leave the new tables alone.
    if (herladen) return;
    herladen = true;
    Herlees();
    venster->ZetLijst(u_varfil::LijstLoko.get());
  };
  Opslaan();
  EXPECT_TRUE(herladen);
  EXPECT_EQ(venster->Status, u_f_childini::kStatusBladeren);
  EXPECT_EQ(OpgeslagenNaam(), "Nieuwe naam");
  // Checked before the next line dereferences it. File and reloaded table must both still hold the
  // name from the first store.
  ASSERT_NE(u_varfil::ZoekRecord(1, u_varfil::LijstLoko), nullptr);
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->naam, "Nieuwe naam");
}

}  // namespace
