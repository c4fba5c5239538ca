// The speed measurement in the locomotive editor: starting a measuring
// period and its refusals, the main window's cycle and emergency stop that
// reach the measuring window, storing while the locomotive runs, the end of
// a period by page change or by the window going, and the function boxes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "ansi.h"
#include "lokdbhulp.h"
#include "ToviComm.h"
#include "u_f_loko.h"
#include "u_f_mdi_runwerk.h"
#include "u_lok_centrale.h"
#include "u_lokvensters.h"
#include "u_noodstop.h"
#include "u_systemen.h"
#include "u_varrdn_bezet.h"

namespace {

using u_f_loko::Tf_loko;
using u_f_loko::TSnelheidsMeting;

// Fixture that opens the locomotive editor in edit on its speed page, with the measurement's
// clock, detectors and output replaced. A test sets bezet1 and bezet2 and calls Cyclus with a
// time; the main window's own cycle code then moves the measurement on, and the steps it sends end
// up in stappen. SetUp leaves everything ready for a period but starts none, so each test presses
// but_activeer itself.
class MeetpaginaTest : public LokDbTest {
 protected:
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t"});
    u_lokvensters::RegistreerLokVensters();
    u_varia::DigitaalSysteem = u_systemen::kIntellibox;
    // The scale enters the computed speed: the real speed over the track is multiplied by 87.
    u_varia::SnelSchaal = 87;
    mdi->com_digitaal->WisStappenLijst();
    mdi->com_digitaal->VoegStapFormaatToe("28", "28", 28, 8);
    // Detectors 101 and 102 (module 1, contacts 1 and 2) as occupancy points.
    auto* module = new u_varrdn::TBezetmelder;
    mdi->Bezetmelders.push_back(module);
    mdi->EersteBezetNr = 1;
    for (int n = 101; n <= 102; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      mdi->Bezetmeldpunten.push_back(p);
    }
    // Two known detectors and a distance above zero are what a start demands. The distance of 1000
    // works out as millimetres in the speed the period test expects.
    Instelling("snel-bztm1", 101);
    Instelling("snel-bztm2", 102);
    Instelling("snel-lengte", 1000);
    Instelling("snel-keer", 500);
    ASSERT_TRUE(mdi->ma_centrale);
    // A start needs this action both checked and enabled; the refusal test takes away one at a
    // time.
    mdi->ma_centrale->setChecked(true);
    mdi->ma_centrale->setEnabled(true);
    venster = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    venster->lst_records->setCurrentRow(0);
    // The hooks belong to this window's Meting, so they can be set only once the window exists,
    // and must be there before a period starts.
    Haak();
    venster->ZetStatus(u_f_childini::kStatusWijzigen);
    venster->cmb_stap->setCurrentIndex(venster->cmb_stap->findData("28"));
    venster->rbt_sneltreintype->click();
    venster->PageControl1->setCurrentWidget(venster->tab_snelheid);
  }
  void TearDown() override {
    if (mdi) mdi->ma_centrale->setChecked(false);
    // These globals outlive the test and would otherwise carry DINAMO settings into the next one.
    u_varia::DinBlokkaarten.clear();
    u_varia::DinVersie = 0;
    LokDbTest::TearDown();
  }
  void Instelling(const char* Sleutel, int Waarde) {
    u_varia::IniFile->WriteInteger("Instellingen", Sleutel, Waarde);
  }
  // The station side of the measurement: scripted detectors, recorded steps.
  void Haak() {
    TSnelheidsMeting& m = venster->Meting;
    m.Nu = [this] { return nu; };
    // Reads as: 101 gives bezet1, 102 gives bezet2, any other number is free. Points 1 and 2 of
    // the DINAMO test therefore stay free.
    m.IsBezet = [this](int n) { return n == 101 ? bezet1 : n == 102 && bezet2; };
    m.Verbonden = [] { return true; };
    // Logs the step with V when the flag is true and A when it is false, so step 3 with true
    // becomes "3V".
    m.ZendStap = [this](int s, bool v) { stappen.push_back(std::to_string(s) + (v ? "V" : "A")); };
    m.ZendKeer = [] {};
    m.Piep = [] {};
  }
  void Cyclus(int64_t Tijd) {
    // The clock is set before the cycle runs, because the measurement reads the time through Nu
    // during that cycle.
    nu = Tijd;
    mdi->RunWerk().LokonderhoudPerCyclus();
  }
  // A period started and the direction found at detector 1.
  void Gevonden() {
    // Detector 1 is occupied at 100 and clear at 200; by the cycle at 2300 the measurement is in
    // phase 1, from which a measuring run can start. The asserts in here end only this helper, not
    // the calling test.
    venster->but_activeer->click();
    ASSERT_TRUE(mdi->Snelheidsmeting) << vanger.Teksten();
    venster->spn_sneldig->setValue(3);
    venster->but_bepaalrichting->click();
    Cyclus(10);
    bezet1 = true;
    Cyclus(100);
    bezet1 = false;
    Cyclus(200);
    Cyclus(2300);
    ASSERT_EQ(venster->Meting.Fase(), 1);
  }

  Tf_loko* venster = nullptr;
  int64_t nu = 0;
  // Both detectors start free; a test changes them between two cycles, and the next cycle sees the
  // change.
  bool bezet1 = false, bezet2 = false;
  std::vector<std::string> stappen;
};

TEST_F(MeetpaginaTest, StartIsRefusedWithoutItsBasics) {
  struct Geval {
    const char* naam;
    std::function<void()> opzet;
    const char* melding;
  };
  // Detector 140 is not among the points 101 and 102 made in SetUp. Each set-up spoils one
  // condition and leaves the others sound, so the message can come from that condition alone.
  const Geval gevallen[] = {
      {"unknown detector", [this] { Instelling("snel-bztm2", 140); },
       "Basisgegevens voor snelheidsmeting zijn niet ingevuld!\nZie instellingen in menukeuze algemeen."},
      {"no distance", [this] { Instelling("snel-lengte", 0); },
       "Basisgegevens voor snelheidsmeting zijn niet ingevuld!\nZie instellingen in menukeuze algemeen."},
      {"DINAMO without test cards",
       [this] {
         // DINAMO numbers its detectors without modules: 1 and 2 are the points.
         Instelling("snel-bztm1", 1);
         Instelling("snel-bztm2", 2);
         u_varia::DigitaalSysteem = u_systemen::kDinamo;
         u_varia::DinVersie = 30;
         // A bar without numbers names no card, so the text is not empty and still counts as not
         // filled in.
         u_varia::DinBlokkaarten = "|";
       },
       "Bij DINAMO moet ook zijn aangegeven welke blokkaarten aangestuurd moeten worden tijdens het meten van de "
       "snelheid. Deze blokkaarten moet je invullen bij \"instellingen per database\" in menu algemeen en dan kiezen "
       "voor \"speciaal digitaal systeem\"!"},
      {"communication off", [this] { mdi->ma_centrale->setChecked(false); },
       "Centrale eenheid staat niet aan of er rijden nog andere treinen!"},
      {"trains still running", [this] { mdi->ma_centrale->setEnabled(false); },
       "Centrale eenheid staat niet aan of er rijden nog andere treinen!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.opzet();
    vanger.berichten.clear();
    venster->but_activeerClick();
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    // A period is recorded in three places: the main window's flag, the global pointer to the
    // measuring window and the measurement itself. A refusal must leave all three untouched.
    EXPECT_FALSE(mdi->Snelheidsmeting);
    EXPECT_FALSE(u_f_loko::SnelheidsMetingVenster);
    EXPECT_FALSE(venster->Meting.Actief());
    // Back to a sound set-up.
    u_varia::DigitaalSysteem = u_systemen::kIntellibox;
    u_varia::DinBlokkaarten.clear();
    Instelling("snel-bztm1", 101);
    Instelling("snel-bztm2", 102);
    Instelling("snel-lengte", 1000);
    mdi->ma_centrale->setChecked(true);
    mdi->ma_centrale->setEnabled(true);
  }
}

TEST_F(MeetpaginaTest, DinamoPeriodLinksTheTestCardsAndLetsTheFirstGo) {
  struct Geval {
    const char* naam;
    const char* kaarten;
    std::vector<std::string> gekoppeld;
  };
  // The first number is the test card, and each later card is linked to the one before it. The bar
  // reverses only the first real card after it: in "3,4|5,6" card 5 is reversed against 4, while 6
  // follows 5 as it is. In "3,0,4|0,5" the zeros drop out, so 4 links to 3 and 5, still reversed,
  // to 4.
  const Geval gevallen[] = {
      {"one group", "3,4,5", {"koppel 4>3 gelijk", "koppel 5>4 gelijk"}},
      {"reversed after the bar", "3,4|5,6", {"koppel 4>3 gelijk", "koppel 5>4 andersom", "koppel 6>5 gelijk"}},
      {"a zero is skipped", "3,0,4|0,5", {"koppel 4>3 gelijk", "koppel 5>4 andersom"}},
      {"only the test card", "3", {}},
  };
  DinamoKaartenLog kaarten;
  // The log is a local object registered by pointer, so it is taken out again at the end of the
  // test, before it is destroyed.
  u_lok::ZetCentraleDiensten(&kaarten);
  // DINAMO numbers its detectors without modules: 1 and 2 are the points.
  Instelling("snel-bztm1", 1);
  Instelling("snel-bztm2", 2);
  u_varia::DigitaalSysteem = u_systemen::kDinamo;
  u_varia::DinVersie = 30;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Set before the start, which reads the list to make the links.
    u_varia::DinBlokkaarten = g.kaarten;
    kaarten.log.clear();
    venster->but_activeerClick();
    ASSERT_TRUE(venster->Meting.Actief()) << vanger.Teksten();
    EXPECT_EQ(kaarten.log, g.gekoppeld);
    // The end of the period lets the test card go downwards and switches
    // its block off.
    kaarten.log.clear();
    // The same button ends the period. Only card 3 is let go and switched off, in that order,
    // whatever other cards were linked.
    venster->but_activeerClick();
    EXPECT_FALSE(venster->Meting.Actief());
    EXPECT_EQ(kaarten.log, (std::vector<std::string>{"ontkoppel 3/1", "uit 3/1"}));
  }
  u_lok::ZetCentraleDiensten(nullptr);
}

TEST_F(MeetpaginaTest, PeriodLocksTheRunControlsAndLivesInTheCycle) {
  EXPECT_EQ(platform::NaarAnsi(venster->but_activeer->text()), "Start meting");
  venster->but_activeer->click();
  EXPECT_TRUE(mdi->Snelheidsmeting);
  EXPECT_TRUE(mdi->BedieningGeblokkeerd);
  EXPECT_EQ(u_f_loko::SnelheidsMetingVenster, venster);
  EXPECT_EQ(platform::NaarAnsi(venster->but_activeer->text()), "Handmatig invullen");
  EXPECT_TRUE(venster->but_bepaalrichting->isEnabled());
  EXPECT_TRUE(venster->but_noodstop->isEnabled());
  EXPECT_FALSE(venster->but_schonen->isEnabled());
  EXPECT_FALSE(venster->but_startmeting->isEnabled());

  // The measurement: step 9, 3480 ms from detector 1 to detector 2.
  venster->spn_sneldig->setValue(3);
  venster->but_bepaalrichting->click();
  EXPECT_FALSE(venster->but_bepaalrichting->isEnabled());
  // One command a cycle: the function state of the start, then the step.
  Cyclus(10);
  Cyclus(11);
  EXPECT_EQ(stappen.back(), "3V");
  bezet1 = true;
  Cyclus(100);
  EXPECT_EQ(platform::NaarAnsi(venster->lbl_bztm1->text()), "1 bezet");
  bezet1 = false;
  Cyclus(200);
  Cyclus(2300);
  EXPECT_TRUE(venster->but_startmeting->isEnabled()) << "the direction is found";
  venster->spn_sneldig->setValue(9);
  venster->but_startmeting->click();
  EXPECT_FALSE(venster->but_startmeting->isEnabled());
  // The run asks for step 9, but the locomotive first has to stop and turn, which these cycles
  // give it time for. Direction was found going "V", so the run goes "A".
  for (int64_t t : {2400, 2900, 3000}) Cyclus(t);
  EXPECT_EQ(stappen.back(), "9A") << "back the way it came, after the stops";
  // Timing starts when detector 1 becomes occupied at 10000, not when it clears at 10500.
  bezet1 = true;
  Cyclus(10000);
  bezet1 = false;
  Cyclus(10500);

  // Storing while it runs is refused.
  vanger.berichten.clear();
  // The locomotive is now between the detectors, so the store is refused and the editor stays in
  // edit.
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  EXPECT_EQ(venster->Status, u_f_childini::kStatusWijzigen);
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst, "Bezig met snelheidsmeting!");

  bezet2 = true;
  // 13480 - 10000 = 3480 ms over 1000 mm is 0.2874 m/s; times 87 is 25 m/s, and times 3.6 is 90
  // km/h.
  Cyclus(13480);
  EXPECT_EQ(platform::NaarAnsi(venster->lbl_meting->text()), "Laatste meting: 9 (digitaal) = 90.00 km/uur");
  // The speeds count from index 0, so step 9 is at index 8.
  EXPECT_EQ(venster->Snelheden()[8], 90);
  EXPECT_EQ(platform::NaarAnsi(venster->lst_snelheden->item(8)->text()), "9 = 90");
  bezet2 = false;
  // Detector 2 is clear at 14000, and by the cycle at 16000 the run has ended (RitStand 0). From
  // then on a store is allowed.
  Cyclus(14000);
  Cyclus(16000);
  EXPECT_EQ(venster->Meting.RitStand(), 0);
  EXPECT_TRUE(venster->but_startmeting->isEnabled());

  // Standing, the store goes through and ends the period.
  stappen.clear();
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  EXPECT_FALSE(mdi->Snelheidsmeting);
  EXPECT_FALSE(mdi->BedieningGeblokkeerd);
  EXPECT_FALSE(u_f_loko::SnelheidsMetingVenster);
  EXPECT_EQ(stappen, std::vector<std::string>{"0V"}) << "the stop goes out at once";
  // Reads the tables back from the file, which shows that the measured speed was written and not
  // just kept in memory.
  Herlees();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->snelheid[8], 90);
}

TEST_F(MeetpaginaTest, PeriodEndsWithThePageTheEditAndTheWindow) {
  struct Geval {
    const char* naam;
    std::function<void()> einde;
  };
  // Losing the window comes last because it leaves no editor for a further case.
  const Geval gevallen[] = {
      {"the button again", [this] { venster->but_activeer->click(); }},
      {"another page", [this] { venster->PageControl1->setCurrentWidget(venster->tab_functies); }},
      {"cancel", [this] { venster->ZetStatus(u_f_childini::kStatusAnnuleren); }},
      {"the window goes",
       [this] {
         // Status and Gereed are set directly, so the edit is not ended through ZetStatus. The
         // period then has to be ended by the window's own destruction.
         venster->Status = u_f_childini::kStatusBladeren;
         venster->Gereed = true;
         delete venster->Kader();
         venster = nullptr;
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    if (!venster) break;
    // The cancel case leaves the editor browsing, and a period is started from edit.
    if (venster->Status == u_f_childini::kStatusBladeren) venster->ZetStatus(u_f_childini::kStatusWijzigen);
    venster->PageControl1->setCurrentWidget(venster->tab_snelheid);
    venster->but_activeer->click();
    ASSERT_TRUE(mdi->Snelheidsmeting) << vanger.Teksten();
    venster->spn_sneldig->setValue(3);
    venster->but_bepaalrichting->click();
    // The function state (when it changed) and the step, one a cycle.
    for (int64_t t : {10, 11, 12}) Cyclus(t);
    ASSERT_NE(std::find(stappen.begin(), stappen.end(), "3V"), stappen.end());
    g.einde();
    EXPECT_FALSE(mdi->Snelheidsmeting);
    EXPECT_FALSE(mdi->BedieningGeblokkeerd);
    EXPECT_FALSE(u_f_loko::SnelheidsMetingVenster);
    // No cycle has run since the end, so the stop must be sent at once and not be left in a queue.
    EXPECT_EQ(stappen.back(), "0V") << "the locomotive stops";
    if (venster) {
      EXPECT_EQ(platform::NaarAnsi(venster->but_activeer->text()), "Start meting");
      EXPECT_FALSE(venster->but_bepaalrichting->isEnabled());
    }
    stappen.clear();
    // The cycle must no longer reach the measurement; after the last case there isn't even a
    // window to reach.
    Cyclus(20);
    EXPECT_TRUE(stappen.empty()) << "no cycle turn after the end";
  }
}

TEST_F(MeetpaginaTest, LiftedEmergencyStopPressesTheMeasuringStop) {
  Gevonden();
  venster->but_startmeting->click();
  Cyclus(2400);
  ASSERT_EQ(venster->Meting.RitStand(), 1);
  // The emergency stop's measuring button.
  u_noodstop::TNoodstopOmgeving& stop = mdi->Noodstop().Omgeving();
  ASSERT_TRUE(stop.RijwindowOpen());
  // The emergency stop works on the measuring window through its environment, so this also tests
  // the link between the two.
  stop.KlikMeetknop();
  EXPECT_EQ(venster->Meting.RitStand(), 0);
  // The found direction is dropped along with the run: the phase falls back to 0, and the
  // direction must be determined again before a new measurement can start.
  EXPECT_EQ(venster->Meting.Fase(), 0);
  EXPECT_TRUE(venster->but_bepaalrichting->isEnabled());
  EXPECT_FALSE(venster->but_startmeting->isEnabled());
  stappen.clear();
  // The times run well past the moments at which the interrupted run would have sent its next
  // step. The single "0A" shows that nothing of it was left.
  for (int64_t t : {3000, 4000, 9000}) Cyclus(t);
  EXPECT_EQ(stappen, std::vector<std::string>{"0A"}) << "a stop, and no run step queued before it";
  EXPECT_TRUE(mdi->Snelheidsmeting) << "the period goes on";
}

TEST_F(MeetpaginaTest, SettingsAreReadAgainWhenTheMainWindowAsks) {
  // Written after the editor was built, so the new values show up only because InstBuur makes it
  // read the settings again.
  Instelling("snel-kmpu", 70);
  Instelling("snel-meting", 3);
  mdi->InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOnderhoudMeting);
  EXPECT_EQ(venster->spn_kmpu->value(), 70);
  EXPECT_EQ(venster->Meting.Inst.Meting, 3);
  // A changed target is written back.
  venster->spn_kmpu->setValue(60);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Instellingen", "snel-kmpu", 0), 60);
}

TEST_F(MeetpaginaTest, FunctionBoxesTakeTheRunRecordAndResendTheStep) {
  u_lok::TLokRij* rij = Rij(1);
  // Pairs of a letter and a digit: A is function 1, so boxes 0 and 2 are on. Set before the start,
  // which takes the functions over from the run record.
  rij->FunctieTekst = "A1B0C1";
  venster->but_activeer->click();
  ASSERT_TRUE(venster->Meting.Actief());
  for (int i = 0; i < 28; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(venster->chk_lokf[static_cast<size_t>(i)]->isEnabled(), i < 8) << "the format has 8 functions";
    EXPECT_EQ(venster->chk_lokf[static_cast<size_t>(i)]->isChecked(), i == 0 || i == 2);
  }
  // Filled up to the 8 functions of the format; D to H were missing from the record and become 0.
  EXPECT_EQ(venster->Meting.Functies(), "A1B0C1D0E0F0G0H0");
  // Lets the start's own command go out before the log is emptied, so what follows comes from the
  // click.
  Cyclus(10);
  stappen.clear();
  venster->chk_lokf[1]->click();
  EXPECT_EQ(venster->Meting.Functies(), "A1B1C1D0E0F0G0H0");
  Cyclus(20);
  // The locomotive stands still, so the step sent again is 0.
  EXPECT_EQ(stappen, std::vector<std::string>{"0V"}) << "the step goes again with the new functions";
  venster->but_activeer->click();
  EXPECT_FALSE(venster->chk_lokf[0]->isEnabled());
  EXPECT_FALSE(venster->chk_lokf[0]->isChecked());
}

}  // namespace
