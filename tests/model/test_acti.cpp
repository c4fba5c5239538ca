// Special actions: trigger kinds against their condition lines, the crossing
// series with their options, the jobs of the action kinds, repeating and
// clock-time triggers, the run state and forgetting a freed run record.
#include <gtest/gtest.h>

#include "actihulp.h"
#include "u_varfilbaan.h"
#include "u_willekeur.h"

using u_varrdn::TActiObject;

namespace {

// One detector change and the letters expected right after it. An empty string is a check too:
// that step must queue nothing.
struct Stap {
  int punt;
  bool bezet;
  const char* letters;   // jobs queued by this step (kind 32: B true, C false)
};

}  // namespace

// A letter is expected only when the outcome turns. With trigger 0, point 12 becoming occupied
// while 11 already is changes nothing, and the C waits until both are free.
TEST(Actie, TriggerKindsAgainstDetectorLines) {
  struct Geval {
    uint8_t trigger;
    std::vector<Stap> stappen;
  };
  // With trigger 3 both points are free from the start, yet occupying 11 gives no C: there has
  // been no B before it, so there is nothing to end.
  const std::vector<Geval> gevallen = {
      // 0: one or more occupied.
      {0, {{11, true, "B"}, {12, true, ""}, {11, false, ""}, {12, false, "C"}}},
      // 1: one or more free: true while 12 is free, false once both are occupied.
      {1, {{11, true, "B"}, {12, true, "C"}, {12, false, "B"}}},
      // 2: all occupied.
      {2, {{11, true, ""}, {12, true, "B"}, {11, false, "C"}}},
      // 3: all free: fires true when the last one becomes free.
      {3, {{11, true, ""}, {12, true, ""}, {11, false, ""}, {12, false, "B"}, {12, true, "C"}}},
  };
  for (const Geval& g : gevallen) {
    // A new model for each trigger kind, since the steps of one case build on each other.
    ActieModel m;
    TActiObject* a = m.Maak(ActieModel::Record(g.trigger, 32, "11,12"));
    // An item takes two lines, so two points give four.
    ASSERT_EQ(a->Regels.size(), 4u);
    for (size_t i = 0; i < g.stappen.size(); ++i) {
      m.Zet(g.stappen[i].punt, g.stappen[i].bezet);
      EXPECT_EQ(m.mdi.NeemLetters(), g.stappen[i].letters) << "trigger " << int(g.trigger) << " step " << i;
    }
  }
}

TEST(Actie, TriggerThreeHoldsTrueAfterTheLastPointIsFree) {
  ActieModel m;
  TActiObject* a = m.Maak(ActieModel::Record(3, 2, "11,12"));
  a->Geluid = "bel.wav";
  // Point 12 stays free throughout, so freeing 11 is enough to make the condition true.
  m.Zet(11, true);
  m.Zet(11, false);
  EXPECT_TRUE(a->Waar);
  ASSERT_EQ(m.mdi.jobs.size(), 1u);
  // The job text is a letter, the sound file, a tab and the description in lower case. S is the
  // single sound; a repeating one gets H.
  EXPECT_EQ(m.mdi.jobs[0].tekst, "Sbel.wav\toverweg dorp");
}

TEST(Actie, PointsAreWatchedAndUnknownItemsSkipped) {
  ActieModel m;
  TActiObject* a = m.Maak(ActieModel::Record(0, 17, "11, x ,,99,L77,12"));
  // 99 names no point: its lines are kept, so "all occupied" can never hold.
  ASSERT_EQ(a->Regels.size(), 6u);
  EXPECT_EQ(a->Regels[0].Punt, m.Punt(11));
  EXPECT_EQ(a->Regels[2].Tekst, "99");
  EXPECT_EQ(a->Regels[2].Punt, nullptr);
  EXPECT_TRUE(m.mdi.LogBevat("Speciale actie: Overweg Dorp"));
  EXPECT_TRUE(m.Punt(11)->MeldingBewaakt);
  EXPECT_FALSE(m.Punt(11)->SpookControle);
  // Kind 17 lengthens the watch on true and on false.
  a->Interval = 3000;
  // Interval was changed after Maak and still counts, so it is read when the action fires.
  m.Zet(12, true);
  m.Zet(12, false);
  EXPECT_EQ(m.mdi.verlengd, (std::vector<int>{3000, 3000}));
}

TEST(Actie, TriggerSixCountsTrueLogicalActions) {
  ActieModel m;
  std::vector<u_varfil::TFileAclo*> l;
  for (int id = 1; id <= 4; ++id) l.push_back(m.Logisch(id));
  u_varfil::TFileActi r = ActieModel::Record(6, 32, "L1,L2,L3,L4");
  // Three of the four logical actions must be true.
  r.aantlog = 3;
  TActiObject* a = m.Maak(r);
  EXPECT_EQ(m.mdi.Koppeling(l[2]).Acties, std::vector<TActiObject*>{a});
  // The number of true actions goes 1, 2, 3, 4. The third reaches aantlog and gives B; the fourth
  // changes nothing.
  const char* verwacht[] = {"", "", "B", ""};
  for (int i = 0; i < 4; ++i) {
    // The record is changed first and the action told afterwards, because the call passes the
    // record and not a value.
    l[i]->waarde = true;
    a->LogischeActieWijziging(l[i]);
    EXPECT_EQ(m.mdi.NeemLetters(), verwacht[i]) << i;
  }
  // From four to three is still enough, so nothing is queued. The next one makes it two and gives
  // C.
  l[0]->waarde = false;
  a->LogischeActieWijziging(l[0]);
  EXPECT_EQ(m.mdi.NeemLetters(), "");
  l[1]->waarde = false;
  a->LogischeActieWijziging(l[1]);
  EXPECT_EQ(m.mdi.NeemLetters(), "C");
  // A logical action that is not among the conditions is ignored.
  u_varfil::TFileAclo* ander = m.Logisch(9, true);
  a->LogischeActieWijziging(ander);
  EXPECT_EQ(m.mdi.NeemLetters(), "");
}

TEST(Actie, LogicalIndicationByUse) {
  struct Geval {
    int8_t gebruik;
    const char* naWaar;      // "L" job when turning true ("" none)
    const char* naNietWaar;  // when turning false
  };
  // Use 0 follows the condition and use 1 inverts it. Uses 2 and 3 act when it turns true, setting
  // on and off respectively, and leave the logical action alone when it turns false.
  const std::vector<Geval> gevallen = {{0, "L1", "L0"}, {1, "L0", "L1"}, {2, "L1", ""}, {3, "L0", ""}};
  for (const Geval& g : gevallen) {
    ActieModel m;
    u_varfil::TFileAclo* doel = m.Logisch(40);
    u_varfil::TFileActi r = ActieModel::Record(0, 13, "11");
    r.acloid = 40;
    r.aclozet = g.gebruik;
    // Well above the 25 ms border, so that the jobs are added and none replaces another.
    r.vertraag = 1000;
    TActiObject* a = m.Maak(r);
    ASSERT_EQ(a->LogischeActie, doel);
    m.Zet(11, true);
    m.Zet(11, false);
    std::vector<std::string> verwacht;
    // An empty expectation adds no entry, so for uses 2 and 3 the comparison below also fails on a
    // surplus job.
    if (*g.naWaar) verwacht.push_back(g.naWaar);
    if (*g.naNietWaar) verwacht.push_back(g.naNietWaar);
    std::vector<std::string> kregen;
    for (const auto& j : m.mdi.logischeJobs) {
      kregen.push_back(j.tekst);
      EXPECT_EQ(j.actie, doel);
      EXPECT_FALSE(j.vervang);   // a delay above 25 ms always adds a line
    }
    EXPECT_EQ(kregen, verwacht) << "use " << int(g.gebruik);
  }
}

TEST(Actie, ShortDelayReplacesTheQueuedLogicalJob) {
  ActieModel m;
  m.Logisch(40);
  u_varfil::TFileActi r = ActieModel::Record(0, 13, "11");
  r.acloid = 40;
  // Exactly on the border: 25 ms still replaces the queued job.
  r.vertraag = 25;
  m.Maak(r);
  m.Zet(11, true);
  ASSERT_EQ(m.mdi.logischeJobs.size(), 1u);
  EXPECT_TRUE(m.mdi.logischeJobs[0].vervang);
}

TEST(Actie, AddressKindsAndTheirSounds) {
  ActieModel m;
  TActiObject* a = m.Maak(ActieModel::Record(0, 3, "11"));
  a->Geluid = "bel.wav";
  a->GeluidHerhalen = true;
  a->Vertraging = 400;
  m.Zet(11, true);
  m.Zet(11, false);
  m.Zet(11, true);
  // Kind 3 sends 0 when turning true and 1 when turning false, so the three steps give 0, 1, 0.
  EXPECT_EQ(m.mdi.opdrachten, (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(m.mdi.jobs.size(), 3u);
  EXPECT_EQ(m.mdi.jobs[0].tekst, "Hbel.wav\toverweg dorp");
  // The test clock has not moved since the job was queued, so the current tick count is still the
  // moment of queueing.
  EXPECT_EQ(m.mdi.jobs[0].due, u_tick::GeefTickCount() + 400);
  // Turning false stops the repeating sound once, at once.
  EXPECT_EQ(m.mdi.jobs[1].tekst, "XStop geluid\toverweg dorp");
  EXPECT_EQ(m.mdi.jobs[1].due, u_tick::GeefTickCount());
  // The third step started the sound again after the stop. NeemGeluidLoopt returns the flag and
  // clears it in one go.
  EXPECT_TRUE(a->GeluidLoopt);
  EXPECT_TRUE(a->NeemGeluidLoopt());
  EXPECT_FALSE(a->GeluidLoopt);
  // The chance decides whether a sound plays.
  u_willekeur::ZetScript([](int) { return 60; });
  // The scripted draw is 60 and a sound plays when the draw lies below the chance: a chance of 60
  // stays silent and 61 plays.
  a->Kans = 60;
  m.mdi.jobs.clear();
  a->VoegGeluidToe(false);
  EXPECT_TRUE(m.mdi.jobs.empty());
  a->Kans = 61;
  a->VoegGeluidToe(false);
  EXPECT_EQ(m.mdi.jobs.size(), 1u);
  // The script is global, so it has to be removed or later tests would draw 60 as well.
  u_willekeur::ZetScript({});
}

TEST(Actie, KindsQueueTheirLetters) {
  struct Geval {
    int8_t soort;
    const char* letters;   // true, then false
  };
  // Letters are read once, after both steps. "PQ" is P for true and Q for false; a single letter
  // shows that one of the steps was silent, though not which one.
  const std::vector<Geval> gevallen = {
      {24, "Y"}, {25, "P"}, {26, "PQ"}, {27, "T"}, {28, "A"}, {29, "Aa"}, {30, "a"},  {31, "B"},
      {32, "BC"}, {33, "C"}, {34, "E"},  {35, "Z"}, {36, "Zz"}, {37, "z"},  {23, "W"}, {22, "D"},
  };
  for (const Geval& g : gevallen) {
    ActieModel m;
    u_varfil::TFileActi r = ActieModel::Record(0, g.soort, "11");
    // Filled for every kind, so that those that need locomotives have them; the others are given
    // the same record.
    r.lokoid = 3;
    r.stoplokos = "3";
    auto route = std::make_unique<u_varfil::TFileDvhe>();
    route->id = 1;
    // The list of fixed routes is global and is put in place before the action is made.
    u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
    u_varfil::LijstDvhe->Append("r", std::move(route));
    TActiObject* a = m.Maak(r);
    m.Zet(11, true);
    m.Zet(11, false);
    for (const auto& j : m.mdi.jobs) EXPECT_EQ(j.actie, a);
    EXPECT_EQ(m.mdi.NeemLetters(), g.letters) << "kind " << int(g.soort);
    // Removed again, because the checks after the loop count on there being no fixed route.
    u_varfil::LijstDvhe.reset();
  }
  // Without their data the kinds queue nothing.
  ActieModel m;
  m.Maak(ActieModel::Record(0, 28, "11"));   // no locomotives or train types
  m.Maak(ActieModel::Record(0, 23, "12"));   // no locomotive
  m.Maak(ActieModel::Record(0, 22, "13"));   // no fixed route
  m.Zet(11, true);
  m.Zet(12, true);
  m.Zet(13, true);
  EXPECT_EQ(m.mdi.NeemLetters(), "");
}

TEST(Actie, ButtonsAndEffects) {
  ActieModel m;
  TActiObject* nood = m.Maak(ActieModel::Record(0, 8, "11"));
  TActiObject* stop = m.Maak(ActieModel::Record(0, 5, "12"));
  TActiObject* auto10 = m.Maak(ActieModel::Record(0, 10, "13"));
  // The fake main window switches its noodstop flag here, which is what the second press below
  // runs into. Releasing the button does not switch it back.
  m.Zet(11, true);
  EXPECT_EQ(m.mdi.noodstopWissels, 1);
  m.Zet(11, false);
  m.Zet(11, true);   // the emergency stop is on now: nothing
  EXPECT_EQ(m.mdi.noodstopWissels, 1);
  m.Zet(12, true);
  m.Zet(12, false);
  // One effect after both steps: it is added when the action turns true and not again when it
  // turns false.
  ASSERT_EQ(m.mdi.effecten.size(), 1u);
  EXPECT_EQ(m.mdi.effecten[0].first, stop);
  m.Zet(13, true);
  ASSERT_EQ(m.mdi.jobs.size(), 1u);
  EXPECT_EQ(m.mdi.jobs[0].tekst, "R10");
  // This job carries the kind number in its text and no action, unlike the jobs of the letter
  // kinds above.
  EXPECT_EQ(m.mdi.jobs[0].actie, nullptr);
  EXPECT_EQ(nood->GeefActieSoort(), 8);
  EXPECT_EQ(auto10->Soort, 10);
}

// ---- Crossing series ----

namespace {

// In these cases state 0 is open, 1 is entered at the first detector, 3 has reached a later one
// and 4 was entered at the far end. ReeksWaar is checked apart from the state because a series
// with block pairs can be in state 3 without being closed.
struct ReeksStap {
  int punt;
  bool bezet;
  int toestand;     // of the first series afterwards
  bool gesloten;    // ReeksWaar afterwards
};

}  // namespace

TEST(ActieOverweg, SeriesWithOptions) {
  struct Geval {
    const char* naam;
    std::string overweg;
    std::vector<ReeksStap> stappen;
  };
  // The supplement text is split at the bars: four series, the hold time, then h, f and 2 in
  // places six, seven and eight. "11,12,13||||0|||2" is thus one series with hold time 0 and the
  // two-detector option.
  const std::vector<Geval> gevallen = {
      {"plain", "11,12,13",
       {{11, true, 1, false}, {12, true, 3, true}, {11, false, 3, true}, {12, false, 0, false}}},
      {"plain, from the far side", "11,12,13", {{13, true, 4, false}, {11, true, 4, false}, {13, false, 4, false},
                                                {11, false, 0, false}}},
      // "2": both first detectors at the same time.
      {"two detectors", "11,12,13||||0|||2",
       {{11, true, 1, false}, {13, true, 1, false}, {12, true, 3, true}, {11, false, 3, true},
        {12, false, 3, true}, {13, false, 0, false}}},
      // "h": every detector of the series must have been passed.
      {"follow open", "11,12,13||||0|h",
       {{11, true, 1, false}, {12, true, 3, true}, {11, false, 3, true}, {12, false, 3, true},
        {13, true, 3, true}, {13, false, 0, false}}},
      // "f": opens on the later detectors only, even while the first is occupied.
      {"wait for free", "11,12,13||||0||f",
       {{11, true, 1, false}, {12, true, 3, true}, {12, false, 0, false}}},
  };
  for (const Geval& g : gevallen) {
    ActieModel m;
    u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13");
    r.overweg = g.overweg;
    r.sound = "bel.wav";
    TActiObject* a = m.Maak(r);
    ASSERT_EQ(a->ReeksAantal, 1) << g.naam;
    // A series is kept as line numbers, not detector numbers. Counting from 1, the item at place n
    // has its second line at 2n, so 11, 12 and 13 become 2, 4 and 6.
    EXPECT_EQ(a->Reeksen[0].Reeks, "2,4,6") << g.naam;
    for (size_t i = 0; i < g.stappen.size(); ++i) {
      // State and closing are compared after each step, so a series that closes a step too early
      // fails even when it ends well.
      const ReeksStap& s = g.stappen[i];
      m.Zet(s.punt, s.bezet);
      EXPECT_EQ(a->Reeksen[0].Toestand, s.toestand) << g.naam << " step " << i;
      EXPECT_EQ(a->ReeksWaar, s.gesloten) << g.naam << " step " << i;
    }
  }
}

TEST(ActieOverweg, ClosingAndOpeningAreLoggedWithTheSound) {
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13");
  r.overweg = "11,12,13";
  r.sound = "bel.wav";
  r.sndherhaal = true;
  TActiObject* a = m.Maak(r);
  // Trigger 0 already makes the action true at 11, one step before the series closes at 12.
  m.Zet(11, true);
  m.Zet(12, true);
  EXPECT_TRUE(m.mdi.LogBevat("Overweg Dorp (=gesloten)"));
  // Kind 2 queues its sound, the closing once more at once.
  EXPECT_EQ(m.mdi.NeemLetters(), "HH");
  m.Zet(11, false);
  m.Zet(12, false);
  EXPECT_TRUE(m.mdi.LogBevat("Overweg Dorp (=open)"));
  // NeemLetters also empties the queue, so the X is what opening added and the earlier letters do
  // not come back.
  EXPECT_EQ(m.mdi.NeemLetters(), "X");
  EXPECT_FALSE(a->GeluidLoopt);
}

TEST(ActieOverweg, SupplementText) {
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13,14,15,16,17,18");
  // Six series (the fifth and sixth beyond the options), a series of one
  // detector, and a series with an unknown detector.
  r.overweg = "11,12|13,99|14,15|16,17|30|h|f|2|17,18|11,18";
  TActiObject* a = m.Maak(r);
  EXPECT_EQ(a->VasthoudTijd, 30000);
  EXPECT_TRUE(a->VolgOpen);
  EXPECT_TRUE(a->WachtOpVrij);
  EXPECT_TRUE(a->TweeMelders);
  // Series 13,99 loses its unknown detector and is dropped with one left. Of the five others the
  // first four are kept, so 17,18 from behind the options still gets in and 11,18 does not.
  ASSERT_EQ(a->ReeksAantal, 4);
  EXPECT_EQ(a->Reeksen[0].Reeks, "2,4");
  EXPECT_EQ(a->Reeksen[1].Reeks, "8,10");
  EXPECT_EQ(a->Reeksen[2].Reeks, "12,14");
  EXPECT_EQ(a->Reeksen[3].Reeks, "14,16");
}

TEST(ActieOverweg, HoldTimeIsCheckedAndClamped) {
  struct Geval {
    const char* tekst;
    uint16_t tijd;
    bool gemeld;
  };
  // The text is in seconds and the field holds milliseconds in 16 bits, at most 65535. Taken as it
  // is, 66 would be 66000 and wrap to 464, so larger values become 65000, without a message. Text
  // that is no number and negative values give 0 and are reported.
  const std::vector<Geval> gevallen = {{"5", 5000, false},  {"65", 65000, false}, {"66", 65000, false},
                                       {"900", 65000, false}, {"x", 0, true},      {"-3", 0, true}};
  for (const Geval& g : gevallen) {
    ActieModel m;
    u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12");
    r.overweg = std::string("11,12||||") + g.tekst;
    TActiObject* a = m.Maak(r);
    EXPECT_EQ(a->VasthoudTijd, g.tijd) << g.tekst;
    EXPECT_EQ(m.mdi.MeldingBevat("vasthoudtijd"), g.gemeld) << g.tekst;
    // A bad hold time does not cost the action its series.
    EXPECT_EQ(a->ReeksAantal, 1) << g.tekst;
  }
}

TEST(ActieOverweg, BlockPairsWaitForTheTrainToGo) {
  ActieModel m;
  FakeLok lok;
  u_varrdn::TBlok* a = m.mdi.NieuwBlok(1, 1);
  u_varrdn::TBlok* b = m.mdi.NieuwBlok(2, 2);
  u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12");
  // Pairs stand among the detectors of the series, written as from~to with block ids.
  r.overweg = "11,12,1~2,1~9||||4";
  TActiObject* act = m.Maak(r);
  ASSERT_TRUE(act->Reeksen[0].Paren);
  EXPECT_EQ(act->Reeksen[0].Paren->size(), 2u);   // 1~9: block 9 does not exist
  m.Zet(11, true);
  m.Zet(12, true);
  // Closed only once a train leaves block 1 towards block 2.
  EXPECT_EQ(act->Reeksen[0].Toestand, 3);
  EXPECT_FALSE(act->ReeksWaar);
  // Herhaal keeps the action in the cycle while it waits for a train; it is cleared once the
  // series closes.
  EXPECT_TRUE(act->Herhaal);
  // The train is described from both sides: the block names its locomotive, and the record gives
  // block 1 as current and block 2 as next.
  a->Lok = lok.Rij();
  lok.huidig = a;
  lok.volgend = b;
  // No detector changes here, so the closing comes from the cycle alone.
  act->VerwerkCyclus();
  EXPECT_TRUE(act->ReeksWaar);
  EXPECT_FALSE(act->Herhaal);
  // lok is destroyed before m, so the block must let go of it before the model is taken down.
  a->Lok = nullptr;
}

// ---- Repeating and clock-time triggers ----

TEST(ActieHerhaal, IntervalZeroBecomesTheEditorStep) {
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(5, 2, "");
  r.sound = "x.wav";
  TActiObject* a = m.Maak(r);
  EXPECT_EQ(a->Interval, TActiObject::kStandaardInterval);
  EXPECT_TRUE(m.mdi.MeldingBevat("herhaalinterval 0 ms"));
  int aantal = 0;
  // Twenty cycles of 50 ms run from 50 to 1000 ms. With a step of 500 the action fires at 50 and
  // 550; the next would be at 1050.
  for (int i = 0; i < 20; ++i) {
    m.klok.Verder(50);
    a->VerwerkCyclus();
    aantal += static_cast<int>(m.mdi.jobs.size());
    m.mdi.jobs.clear();
  }
  EXPECT_EQ(aantal, 2);   // at the first cycle and 500 ms later, not every cycle
}

TEST(ActieHerhaal, EmergencyStopRule) {
  struct Geval {
    int8_t regel;
    int bijNoodstop;   // fired in 1000 ms with the stop on
    int zonder;        // and off
  };
  // Interval 200 fires at 10, 210, 410, 610 and 810 ms, which makes five. Rules -1 and 0 ignore
  // the emergency stop, 1 fires only while it is off and 2 only while it is on.
  const std::vector<Geval> gevallen = {{-1, 5, 5}, {0, 5, 5}, {1, 0, 5}, {2, 5, 0}};
  for (const Geval& g : gevallen) {
    for (bool nood : {true, false}) {
      ActieModel m;
      m.mdi.noodstop = nood;
      u_varfil::TFileActi r = ActieModel::Record(5, 2, "");
      r.sound = "x.wav";
      r.interval = 200;
      r.tijdensnoodstop = g.regel;
      TActiObject* a = m.Maak(r);
      for (int i = 0; i < 100; ++i) {
        m.klok.Verder(10);
        a->VerwerkCyclus();
      }
      EXPECT_EQ(static_cast<int>(m.mdi.jobs.size()), nood ? g.bijNoodstop : g.zonder)
          << "rule " << int(g.regel) << (nood ? " stop on" : " stop off");
    }
  }
}

TEST(ActieKlok, ClockItemsAreRegisteredOrReported) {
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(4, 2, "");
  r.sound = "x.wav";
  r.tijdstipmodel = "07:30m,**:05p,24:00m,12:60m,ab:10m,7:30m,23:59p";
  TActiObject* a = m.Maak(r);
  // One time from 07:30m, 24 from the hour wildcard and one from 23:59p. 7:30m is not registered,
  // as the total shows.
  ASSERT_EQ(m.mdi.klokTijden.size(), 1u + 24u + 1u);
  // A registered time is the minute of the day, the action's id and the letter behind the time: 7
  // * 60 + 30 = 450.
  EXPECT_EQ(m.mdi.klokTijden[0], std::make_tuple(450, 5, std::string("m")));
  EXPECT_EQ(m.mdi.klokTijden[1], std::make_tuple(5, 5, std::string("p")));
  EXPECT_EQ(m.mdi.klokTijden[24], std::make_tuple(23 * 60 + 5, 5, std::string("p")));
  EXPECT_EQ(m.mdi.klokTijden.back(), std::make_tuple(1439, 5, std::string("p")));
  EXPECT_TRUE(m.mdi.MeldingBevat("24:00m, 12:60m, ab:10m"));
  // Clock items do not become condition lines.
  EXPECT_TRUE(a->Regels.empty());
  // An event fires the action for its own id and keys only.
  a->VerwerkKlokTijd("m0450", 5);
  EXPECT_EQ(m.mdi.jobs.size(), 1u);
  // Three near misses: another id, one minute later, and a key that is merely the start of the
  // right one.
  a->VerwerkKlokTijd("m0450", 6);
  a->VerwerkKlokTijd("m0451", 5);
  a->VerwerkKlokTijd("m045", 5);
  EXPECT_EQ(m.mdi.jobs.size(), 1u);
  // The key is the letter and the minute in four digits. 1325 is 22:05, one of the 24 times of the
  // wildcard.
  a->VerwerkKlokTijd("p1325", 5);
  EXPECT_EQ(m.mdi.jobs.size(), 2u);
}

TEST(ActieKlok, NoClockWindowNoTimes) {
  ActieModel m;
  // Switched off before Maak, since the times are registered while the action is being made.
  m.mdi.klok = false;
  u_varfil::TFileActi r = ActieModel::Record(4, 2, "");
  r.tijdstipmodel = "07:30m";
  TActiObject* a = m.Maak(r);
  EXPECT_TRUE(m.mdi.klokTijden.empty());
  EXPECT_TRUE(a->KlokTijden.empty());
}

// ---- Run state ----

TEST(ActieStand, SeriesStateRoundTripAndSavingChangesNothing) {
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13");
  r.overweg = "11,12,13|12,13|||0|h";
  TActiObject* a = m.Maak(r);
  m.Zet(11, true);
  m.Zet(12, true);
  const u_varfilbaan::TFileASav stand = a->GeefStand();
  EXPECT_EQ(stand.ActieId, 5);
  // First comes ReeksWaar, then for each of four series Klaar, the state and the detectors still
  // to be passed. The first series is in state 3 and waits for 13; the second, 12,13, is in state
  // 1 because its first detector is occupied. The two unused ones stay at 1,0.
  EXPECT_EQ(stand.Voortgang, "1|1,3,13|1,1,|1,0,|1,0,");
  EXPECT_EQ(stand.RestTijd, 0);
  // Asking twice gives the same line: saving leaves the action as it was.
  const u_varfilbaan::TFileASav nogmaals = a->GeefStand();
  EXPECT_EQ(nogmaals.Voortgang, stand.Voortgang);
  EXPECT_EQ(a->Reeksen[0].Open, "6");

  // Restored into a second model with the same record, so nothing can be left over from the first.
  ActieModel m2;
  TActiObject* b = m2.Maak(r);
  b->HerstelStand(stand);
  EXPECT_TRUE(b->ReeksWaar);
  EXPECT_EQ(b->Reeksen[0].Toestand, 3);
  EXPECT_EQ(b->Reeksen[0].Open, "6");
  EXPECT_EQ(b->GeefStand().Voortgang, stand.Voortgang);
}

TEST(ActieStand, RestoredStatesOutsideTheSeriesStartOpen) {
  struct Geval {
    const char* tekst;
    uint8_t toestand;
    bool klaar;
    std::string open;
  };
  // States 1, 3 and 4 are taken over; 2, 7, x and empty fall back to 0. Detectors still to be
  // passed are joined by an asterisk and turned back into lines, 11*13 giving "2,6". Detector 99
  // is not in the action and is left out, so 99*12 gives "4". Text with no series part leaves the
  // series open.
  const std::vector<Geval> gevallen = {
      {"0|1,1,", 1, true, ""},   {"0|0,3,11*13", 3, false, "2,6"}, {"0|1,4,", 4, true, ""},
      {"0|1,2,", 0, true, ""},   {"0|1,7,", 0, true, ""},          {"0|1,x,", 0, true, ""},
      {"0|,,", 0, true, ""},     {"0|1,3,99*12", 3, true, "4"},    {"0", 0, true, ""},
  };
  for (const Geval& g : gevallen) {
    ActieModel m;
    u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13");
    r.overweg = "11,12,13";
    TActiObject* a = m.Maak(r);
    u_varfilbaan::TFileASav s;
    s.ActieId = 5;
    s.Voortgang = g.tekst;
    a->HerstelStand(s);
    EXPECT_EQ(a->Reeksen[0].Toestand, g.toestand) << g.tekst;
    EXPECT_EQ(a->Reeksen[0].Klaar, g.klaar) << g.tekst;
    EXPECT_EQ(a->Reeksen[0].Open, g.open) << g.tekst;
  }
  // A restored state 2 leaves again: the series works from open.
  ActieModel m;
  u_varfil::TFileActi r = ActieModel::Record(0, 2, "11,12,13");
  r.overweg = "11,12,13";
  TActiObject* a = m.Maak(r);
  u_varfilbaan::TFileASav s;
  s.Voortgang = "0|1,2,";
  a->HerstelStand(s);
  // These two steps close a plain series from state 0, which shows that nothing of state 2 is
  // left.
  m.Zet(11, true);
  m.Zet(12, true);
  EXPECT_TRUE(a->ReeksWaar);
}

TEST(ActieStand, BlockingKindIsInForceAgainAfterRestore) {
  ActieModel m;
  u_varrdn::TBlok* van = m.mdi.NieuwBlok(1, 1);
  m.mdi.NieuwBlok(2, 2);
  u_varfil::TFileActi r = ActieModel::Record(0, 16, "11");
  // Ids of the blocks from and to, so both have to exist before Maak looks them up.
  r.vannaar = "1|2";
  TActiObject* a = m.Maak(r);
  ASSERT_NE(a->NaarBlok, nullptr);
  u_varfilbaan::TFileASav s;
  s.ActieId = 5;
  s.Actief = true;
  a->HerstelStand(s);
  EXPECT_TRUE(a->Waar);
  // Restoring has to enter the action at the block as well as set Waar. No detector was touched
  // here, so the hold can have come from nowhere else.
  EXPECT_TRUE(van->HeeftActieHouder(a));
}

// ---- A run record that is freed ----

TEST(ActieLok, ForgettingARunRecordClearsBothReferences) {
  ActieModel m;
  FakeLok een, twee;
  TActiObject* a = m.Maak(ActieModel::Record(0, 26, "11"));
  // The same record goes into both references, so that clearing just one of them would be noticed.
  a->Lok = een.Rij();
  a->RijwindowLok = een.Rij();
  a->VergeetLok(twee.Rij());
  EXPECT_EQ(a->Lok, een.Rij());
  // Goes through the main window, which has to pass the message on to the action; the call above
  // went to the action directly.
  m.mdi.VergeetLokRij(een.Rij());
  EXPECT_EQ(a->Lok, nullptr);
  EXPECT_EQ(a->RijwindowLok, nullptr);
}
