// The small run-record operations: measuring run, command-station report
// adapters, missed detectors, uncoupling, fixed routes offered by actions,
// function and departure-signal tests, a new waiting time and the questions
// of hand controllers.
#include <gtest/gtest.h>

#include "toestandhulp.h"
#include "u_varrdn_bezet.h"

namespace {

using testhulp::ToestandTest;
using u_varrdn::TBlok;

// Checks small operations on a run record: a test fills the fields of a record from Rij(), calls
// u_lok functions on it and compares the outcome with the record itself and with what the test
// doubles tmdi_ and tlok_ wrote down. Where a test loops over a case table, the expected values
// need Rij() to hand out a record without the state of the case before. The lists in the doubles
// live on through a whole test, so a case that counts entries clears them first. Switches in
// u_varia are set before the call that has to obey them.
class LokKlein : public ToestandTest {
 protected:
  // Adds function Letter with its current state and time (s).
  static void Functie(u_lok::TLokRij& r, const std::string& Letter, bool Aan, int32_t Tijd = 0) {
    // The whole string is the key in Functies, but the record itself keeps just the first
    // character. A second call with the same letter replaces the earlier function and frees it.
    auto f = std::make_unique<u_lok::TLokFunc>();
    f->Letter = Letter[0];
    f->Aan = Aan;
    f->Tijd = Tijd;
    r.Functies[Letter] = std::move(f);
  }
};

// A request at step 0 is refused without touching StapTikTijd. The first accepted request disarms
// that count; a repeated one must not, or the time measured so far would be lost.
TEST_F(LokKlein, TheMeasuringRunIsSetOnlyWhileMoving) {
  u_lok::TLokRij& r = Rij();
  r.StapTikTijd = 5;
  u_lok::ZetMeetrit(&r, true);
  EXPECT_FALSE(r.Meetrit);
  EXPECT_EQ(r.StapTikTijd, 5);
  r.Stap = 3;
  u_lok::ZetMeetrit(&r, true);
  EXPECT_TRUE(r.Meetrit);
  EXPECT_EQ(r.StapTikTijd, u_tick::kNietGewapend);
  r.StapTikTijd = 9;
  u_lok::ZetMeetrit(&r, true);  // already set: the count goes on
  EXPECT_EQ(r.StapTikTijd, 9);
  u_lok::ZetMeetrit(&r, false);
  EXPECT_FALSE(r.Meetrit);
}

TEST_F(LokKlein, EcosReportsOfAHandDrivenLocomotive) {
  u_varia::DigitaalSysteem = 10;
  struct Geval {
    std::string protocol;
    int snelheid;
    bool vooruit, licht;
    std::string melding;
  };
  // The report is "step,bits". MFX and DCC128 speeds are scaled from 126 to 28 steps and rounded
  // down: 126 gives 28, 63 gives 14 and 1 gives 0; a DCC28 speed passes unchanged. In the bits
  // forward counts 2 and light 1, so forward without light is 2 and backward with light is 1.
  const Geval gevallen[] = {
      {"MFX", 126, true, false, "28,2"},
      {"MFX", 63, false, true, "14,1"},
      {"DCC128", 1, true, true, "0,3"},
      {"DCC28", 10, false, false, "10,0"},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    tlok_.digitaal.clear();
    // The last two fields start as the opposite of the reported direction and light, so the checks
    // on GemeldVooruit and GemeldLicht fail if the call does not write them.
    u_lok::TEcosLokStatus status{g.protocol, g.snelheid, g.vooruit, g.licht, "", !g.vooruit, !g.licht};
    u_lok::VerwerkEcosLocStatus(&r, status);
    ASSERT_EQ(tlok_.digitaal.size(), 1u) << g.protocol << g.snelheid;
    EXPECT_EQ(tlok_.digitaal[0], std::make_pair(g.melding, 0)) << g.protocol << g.snelheid;
    EXPECT_EQ(status.GemeldVooruit, g.vooruit);
    EXPECT_EQ(status.GemeldLicht, g.licht);
  }
  // The functions from the last to the first.
  u_lok::TLokRij& r = Rij();
  u_lok::TEcosLokStatus status{"MFX", 0, true, false, "101", true, false};
  u_lok::VerwerkEcosLocStatus(&r, status);
  // The position in the string, counted from 1, is the function number: "101" has 1 and 3 on and 2
  // off.
  EXPECT_EQ(tlok_.functieNummers, (std::vector<std::pair<int, bool>>{{3, true}, {2, false}, {1, true}}));
  // An automatic locomotive is the engine's: no report.
  tlok_.digitaal.clear();
  r.Automatisch = true;
  u_lok::VerwerkEcosLocStatus(&r, status);
  EXPECT_TRUE(tlok_.digitaal.empty());
}

TEST_F(LokKlein, MassothReportsAndStates) {
  u_lok::TLokRij& r = Rij();
  u_lok::VerwerkMassothRijstand(&r, 12, true);
  u_lok::VerwerkMassothFunctie(&r, 0, true);
  u_lok::VerwerkMassothFunctie(&r, 4, false);
  // Function 0 is the light and goes out as a digital report of kind 1, whereas function 4 goes by
  // its number. The driving report is of kind 0 and joins step and direction as "12,1".
  EXPECT_EQ(tlok_.digitaal, (std::vector<std::pair<std::string, int>>{{"12,1", 0}, {"1", 1}}));
  EXPECT_EQ(tlok_.functieNummers, (std::vector<std::pair<int, bool>>{{4, false}}));

  // State byte: 0 none, 1 released to the program, 2 on a hand controller.
  struct Geval {
    uint8_t voor;
    bool hand;  // ZetMassothHandregelaar, else ZetMassothVrij
    bool waarde;
    uint8_t na;
  };
  // Either side can claim the locomotive from state 0 alone and gives it up to 0 again. A claim by
  // the hand controller leaves 1 as it is, and a release to the program leaves 2, so neither side
  // takes over from the other directly.
  const Geval gevallen[] = {
      {0, true, true, 2}, {2, true, false, 0}, {1, true, true, 1},
      {0, false, true, 1}, {1, false, false, 0}, {2, false, true, 2},
  };
  for (const Geval& g : gevallen) {
    r.MassothStatus = g.voor;
    if (g.hand)
      u_lok::ZetMassothHandregelaar(&r, g.waarde);
    else
      u_lok::ZetMassothVrij(&r, g.waarde);
    EXPECT_EQ(r.MassothStatus, g.na) << int(g.voor) << g.hand << g.waarde;
  }

  u_varia::DigitaalSysteem = 15;
  tmdi_.communicatie = true;
  u_varfil::TFileStuu stuurstand;
  stuurstand.adres = 33;
  u_lok::GeefStuurstandMassothVrij(&stuurstand);
  // Nothing goes out until stand is 1; after that the address is reported with false.
  EXPECT_TRUE(tmdi_.massoth.empty());
  stuurstand.stand = 1;
  u_lok::GeefStuurstandMassothVrij(&stuurstand);
  EXPECT_EQ(tmdi_.massoth, (std::vector<std::pair<uint16_t, bool>>{{33, false}}));
}

TEST_F(LokKlein, MissedDetectorsOfAWdqDatabase) {
  u_varia::IsWdqDatabase = true;
  u_varia::DigitaalSysteem = 7;  // detector numbers as they are
  auto punt = [this](int Nummer) {
    auto* p = new u_varrdn::TBezet;
    p->Nummer = Nummer;
    tmdi_.Bezetmeldpunten.push_back(p);
    return p;
  };
  u_lok::TLokRij& r = Rij();
  r.NaamAdres = "Loc 7";
  // The letters before a number are dropped, so "B12" counts as detector 12 and "V15" as 15. The
  // entry "Rijden300#5" is no detector and must not turn up in the result.
  r.VerwachtePunten = {"B12", "Rijden300#5", "14", "V15"};
  bool gevonden = false;

  u_lok::ControleerGemistePunten(&r, punt(15), gevonden);
  EXPECT_TRUE(gevonden);
  // The stored list runs up to and including the detector that reported, while the log line names
  // just those before it: 15 reports, so 12 and 14 were missed.
  EXPECT_EQ(r.WdqPunten, "12,14,15");
  // WdqPuntenTot is a moment on the running tick count and must still lie ahead.
  EXPECT_GT(r.WdqPuntenTot, u_tick::GeefTickCount());
  ASSERT_EQ(tmdi_.log.size(), 1u);
  EXPECT_EQ(tmdi_.log[0], std::make_pair(8388608u, std::string("Loc 7: gemiste bezetmeldpunt(en) 12,14")));
  EXPECT_TRUE(tmdi_.meldingen.empty());

  u_lok::ControleerGemistePunten(&r, punt(12), gevonden);
  EXPECT_TRUE(gevonden);
  EXPECT_EQ(r.WdqPunten, "12");
  // Detector 12 is the first one expected, so none was missed and the log gets no second line.
  EXPECT_EQ(tmdi_.log.size(), 1u);

  // Not expected: the detectors of the routes ahead, after the expected ones.
  TBlok* a = Blk(1);
  TBlok* b = Blk(2);
  TBlok* c = Blk(3);
  // The first field names the block the train comes from, with 101 for block 1, and the second
  // holds the detectors passed on the way in. Block 3 is therefore entered from block 2, which
  // makes 30 follow after 20 and 21.
  b->Binnenkomsten = {"K101", "20,21", "", "", ""};
  c->Binnenkomsten = {"K102", "30,31", "", "", ""};
  r.HuidigBlok = a;
  r.VolgendBlok = b;
  r.GereserveerdeBlokken = {c};
  r.PuntenBijBinnenkomst = 0;
  // With this switch on the missed detectors are also shown as a message; in the calls above it
  // was off and meldingen stayed empty.
  u_varia::VexlyToonCorr = true;
  u_lok::ControleerGemistePunten(&r, punt(30), gevonden);
  EXPECT_TRUE(gevonden);
  EXPECT_EQ(r.WdqPunten, "12,14,15,20,21,30");
  EXPECT_EQ(tmdi_.meldingen, std::vector<std::string>{"Loc 7: gemiste bezetmeldpunt(en) 12,14,15,20,21"});
  // The first route is skipped while no point of the block was passed.
  r.PuntenBijBinnenkomst = 4;
  // The 4 equals the number of entries in VerwachtePunten, which means that none has been passed
  // yet. Detectors 20 and 21 of the first route are left out, and 30 follows directly after 15.
  u_lok::ControleerGemistePunten(&r, punt(30), gevonden);
  EXPECT_EQ(r.WdqPunten, "12,14,15,30");
  u_lok::ControleerGemistePunten(&r, punt(99), gevonden);
  // An unknown detector clears gevonden but leaves the points stored by the previous hit as they
  // were.
  EXPECT_FALSE(gevonden);
  EXPECT_EQ(r.WdqPunten, "12,14,15,30");

  u_varia::IsWdqDatabase = false;
  u_lok::ControleerGemistePunten(&r, punt(12), gevonden);
  EXPECT_FALSE(gevonden);
}

TEST_F(LokKlein, UncouplingFiresTheFunctionsOfOneSide) {
  u_varia::TelExTime = 4;
  u_lok::TLokRij& r = Rij();
  r.LichtAansturen = true;  // the light is driven
  Functie(r, "K", false, 3);
  // A letter without a function is skipped. The light has no function of its own here and takes
  // TelExTime, 4 s or 4000 ms; K brings its own 3 s, so 3000 ms.
  r.OntkoppelFuncties = {"0Kx", "K"};  // rear, front; x does not exist
  u_lok::Ontkoppelen(&r, true);
  EXPECT_TRUE(r.LichtStand);
  EXPECT_EQ(tlok_.gepland, (std::vector<std::string>{"0u<4000>", "Ku<3000>"}));
  EXPECT_EQ(tlok_.functieLetters, (std::vector<std::pair<std::string, bool>>{{"K", true}}));
  tlok_.gepland.clear();
  u_lok::Ontkoppelen(&r, false);
  EXPECT_EQ(tlok_.gepland, std::vector<std::string>{"Ku<3000>"});
}

TEST_F(LokKlein, AFixedRouteOfferedByAnAction) {
  TBlok* blok = Blk(1);
  TBlok* ander = Blk(2);
  u_varfil::TFileDvhe route;
  route.id = 12;
  // With vooralle off the locomotive's number has to be in alleenvoor. Rij() gives number 7, so
  // "3,7" fits and "3,8" does not.
  route.vooralle = false;
  route.alleenvoor = "3,7";
  struct Geval {
    const char* naam;
    int32_t treintype;
    TBlok* blok;
    std::string alleenvoor;
    bool toegevoegd;
  };
  // A train type of -1 and a null block are wildcards; any other value has to match the record,
  // which has type 5 and stands in block 1. A refused offer neither enters the list nor starts
  // anything.
  const Geval gevallen[] = {
      {"past", 5, blok, "3,7", true},     {"elk treintype", -1, nullptr, "3,7", true},
      {"ander type", 6, nullptr, "3,7", false}, {"ander blok", 5, ander, "3,7", false},
      {"andere loc", 5, nullptr, "3,8", false},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    r.TreintypeId = 5;
    r.HuidigBlok = blok;
    route.alleenvoor = g.alleenvoor;
    tlok_.gestart.clear();
    u_lok::VoegVasteTreinrouteToe(&r, &route, g.treintype, g.blok);
    EXPECT_EQ(r.VasteRoutes.size(), g.toegevoegd ? 1u : 0u) << g.naam;
    EXPECT_EQ(tlok_.gestart.size(), g.toegevoegd ? 1u : 0u) << g.naam;
    if (g.toegevoegd) {
      u_lok::VoegVasteTreinrouteToe(&r, &route, g.treintype, g.blok);  // not twice in the list
      EXPECT_EQ(r.VasteRoutes.size(), 1u) << g.naam;
      EXPECT_EQ(r.VasteRoutes[0].Id, "12");
    }
  }
}

TEST_F(LokKlein, FunctionConditionAndDepartureSignal) {
  u_lok::TLokRij& r = Rij();
  Functie(r, "A", false);
  Functie(r, "B", true);
  struct Geval {
    std::string voorwaarde;
    bool geldt;
  };
  // A letter holds while its function is on, and one with a minus while it is off; a function that
  // does not exist counts as off. The terms need not all hold: in "A-BB" both A and -B fail, but
  // the last B is enough. An empty condition does not hold.
  const Geval gevallen[] = {
      {"", false}, {"A", false}, {"-A", true}, {"B", true}, {"-B", false},
      {"A-B", false}, {"-BA", false}, {"A-BB", true}, {"C", false}, {"-C", true},
  };
  for (const Geval& g : gevallen) {
    r.FunctieVoorwaarde = g.voorwaarde;
    EXPECT_EQ(u_lok::ControleerFunctieVoorwaarde(&r), g.geldt) << g.voorwaarde;
  }
  r.VertrekSignaalFuncties = "CA";
  EXPECT_FALSE(u_lok::IsVertrekSignaalAan(&r));
  // One function that is on is enough: A is off, B is on.
  r.VertrekSignaalFuncties = "AB";
  EXPECT_TRUE(u_lok::IsVertrekSignaalAan(&r));
}

TEST_F(LokKlein, TheWaitDrawNeverRunsOutOfItsRange) {
  // Min + a draw 0 .. Max - Min - 1, + 1: 5..10 gives 6..10.
  std::vector<int> bereiken;
  u_willekeur::ZetScript([&](int n) {
    bereiken.push_back(n);
    return 0;
  });
  EXPECT_EQ(u_lok::TrekWachttijd(5, 10), 6);
  u_willekeur::ZetScript([&](int n) {
    bereiken.push_back(n);
    return n - 1;
  });
  EXPECT_EQ(u_lok::TrekWachttijd(5, 10), 10);
  EXPECT_EQ(bereiken, (std::vector<int>{5, 5}));
  // An empty or negative range draws 0 without asking the source.
  bereiken.clear();
  EXPECT_EQ(u_lok::TrekWachttijd(10, 10), 11);
  EXPECT_EQ(u_lok::TrekWachttijd(10, 3), 11);
  // The draw is 0, and the closing + 1 would overflow here, so the result stays at the largest
  // value.
  EXPECT_EQ(u_lok::TrekWachttijd(INT32_MAX, INT32_MIN), INT32_MAX);
  // This check has to come before the widest range, because that draw is recorded again.
  EXPECT_TRUE(bereiken.empty());
  // The widest range is drawn without overflow: its last draw gives -1.
  EXPECT_EQ(u_lok::TrekWachttijd(INT32_MIN, INT32_MAX), -1);

  // The script above holds bereiken by reference, so it has to be replaced before that vector
  // goes. Without a script the outcome is not known beforehand and just the bounds can be checked.
  u_willekeur::ZetScript({});
  for (int i = 0; i < 200; ++i) {
    const int32_t w = u_lok::TrekWachttijd(5, 10);
    ASSERT_GE(w, 6);
    ASSERT_LE(w, 10);
  }
}

TEST_F(LokKlein, ANewWaitingTimeForAStandingAutomaticTrain) {
  TBlok* blok = Blk(1);
  u_willekeur::ZetScript([](int) { return 0; });
  // Parameters 1 and 2 bound the waiting time and 3 is the stop chance. With both bounds at 10 the
  // range is empty, so the time is 10 + 0 + 1 = 11.
  tlok_.stopParameters = {{1, 10}, {2, 10}, {3, 50}};
  u_lok::TLokRij& r = Rij();
  r.HuidigBlok = blok;
  r.Automatisch = true;
  tmdi_.VerhoogdeVoorrang = {&r};
  u_lok::HerberekenWachttijd(&r);
  EXPECT_EQ(r.Wachttijd, 11);
  EXPECT_TRUE(r.AutomatischeStop);
  EXPECT_TRUE(tmdi_.VerhoogdeVoorrang.empty());

  // A stop chance of 0: nothing changes.
  tlok_.stopParameters[3] = 0;
  r.Wachttijd = 0;
  u_lok::HerberekenWachttijd(&r);
  EXPECT_EQ(r.Wachttijd, 0);

  // A fixed-route step brings its own waiting times; behaviour 3 has none.
  u_varfil::TFileDvhe route;
  r.VasteRoute = &route;
  r.VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(1);
  u_varfil::TFileDvre& stap = (*r.VasteRouteStappen)[0];
  stap.Rijgedrag = 2;
  stap.StopTijdMin = 20;
  stap.StopTijdMax = 7;  // below the minimum: draws 0
  u_lok::HerberekenWachttijd(&r);
  // 20 + 0 + 1 = 21. The stop chance is still 0 here, so this also shows that the step's own times
  // do not depend on it.
  EXPECT_EQ(r.Wachttijd, 21);
  stap.Rijgedrag = 3;
  r.Wachttijd = 0;
  u_lok::HerberekenWachttijd(&r);
  EXPECT_EQ(r.Wachttijd, 0);

  // Not for a moving, a non-automatic or an underway train.
  r.VasteRoute = nullptr;
  // The chance has to be above 0 again, otherwise the unchanged waiting times below would prove
  // nothing.
  tlok_.stopParameters[3] = 50;
  // The plus sign turns both lambdas into plain function pointers; without it they have different
  // types and cannot share one list.
  for (auto zet : {+[](u_lok::TLokRij& x) { x.Stap = 2; }, +[](u_lok::TLokRij& x) { x.Automatisch = false; }}) {
    u_lok::TLokRij& s = Rij();
    s.HuidigBlok = blok;
    s.Automatisch = true;
    zet(s);
    u_lok::HerberekenWachttijd(&s);
    EXPECT_EQ(s.Wachttijd, 0);
  }
  u_lok::TLokRij& s = Rij();
  s.HuidigBlok = blok;
  s.Automatisch = true;
  // A next block alone makes the train count as underway, even at step 0.
  s.VolgendBlok = Blk(2);
  u_lok::HerberekenWachttijd(&s);
  EXPECT_EQ(s.Wachttijd, 0);
}

TEST_F(LokKlein, FrontMarksAndHandControllerQuestions) {
  u_lok::TLokRij& leider = Rij(1);
  u_lok::TLokRij& a = Rij(2);
  u_lok::TLokRij& b = Rij(3);
  for (u_lok::TLokRij* r : {&leider, &a, &b}) r->VoorsteLoc() = 1;
  leider.Gekoppeld() = {&a, &b};
  // The mark is cleared on the leader and its coupled units except on the one passed in. A unit
  // that keeps its mark must not be flagged as changed.
  u_lok::WisVoorsteLoc(&leider, &b);
  EXPECT_EQ(leider.VoorsteLoc(), 0);
  EXPECT_EQ(a.VoorsteLoc(), 0);
  EXPECT_EQ(b.VoorsteLoc(), 1);
  EXPECT_TRUE(a.FunctiesGewijzigd);
  EXPECT_FALSE(b.FunctiesGewijzigd);

  struct Geval {
    bool automatisch;
    uint8_t rol, stap, gewenst, massoth;
    bool vrij, rijdt;
  };
  // The locomotive is not free while automatic, in traction role 2 or with Massoth state 2. A
  // desired step counts as running even at step 0. In the last case the Massoth state decides
  // first: running is reported as false in spite of step 4.
  const Geval gevallen[] = {
      {false, 0, 0, 0, 0, true, false}, {false, 0, 0, 3, 0, true, true},  {true, 0, 4, 0, 0, false, true},
      {false, 2, 0, 0, 0, false, false}, {false, 0, 4, 0, 2, false, false},
  };
  u_varia::DigitaalSysteem = 15;
  for (const Geval& g : gevallen) {
    u_lok::TLokRij& r = Rij();
    r.Automatisch = g.automatisch;
    r.TractieRol = g.rol;
    r.Stap = g.stap;
    r.GewensteStap = g.gewenst;
    r.MassothStatus = g.massoth;
    // Both start as the opposite of what is expected, so a result that is not written shows up.
    bool vrij = !g.vrij, rijdt = !g.rijdt;
    u_lok::IsHandregelaarVrij(&r, vrij, rijdt);
    EXPECT_EQ(vrij, g.vrij);
    EXPECT_EQ(rijdt, g.rijdt);
  }
}

TEST_F(LokKlein, TrainLengthToStore) {
  TBlok* blok = Blk(1);
  struct Geval {
    bool p, q, inclLoc, metBlok;
    uint16_t treinLengte;
    int bewaard;
    bool opslaan, resultaat;
  };
  // With the locomotive included, the train has to be longer than the locomotive to be stored;
  // without it, any length above 0 will do. The result is true where there is nothing new to store
  // but the block still holds a length, as with 20 against 20 and 30 kept.
  const Geval gevallen[] = {
      {true, false, true, true, 25, 0, true, false},   // 25 > loc 20
      {true, false, true, true, 20, 30, false, true},  // only the loc; a length is kept
      {true, false, false, true, 1, 0, true, false},
      {true, false, false, true, 0, 0, false, false},
      {true, true, true, true, 25, 30, false, false},  // Q set
      {false, false, true, true, 25, 30, false, false},
      {true, false, true, false, 25, 30, false, false},  // no block
  };
  for (const Geval& g : gevallen) {
    u_varia::LengteIncLoc = g.inclLoc;
    blok->BewaardeLengte = static_cast<uint16_t>(g.bewaard);
    u_lok::TLokRij& r = Rij();
    // The locomotive's length is in a unit ten times smaller than the train's: 200 here compares
    // as 20.
    r.LengteLoc = 200;
    r.TreinLengte = g.treinLengte;
    r.HuidigBlok = g.metBlok ? blok : nullptr;
    bool bewaard = true, opslaan = !g.opslaan;
    EXPECT_EQ(u_lok::BepaalTreinlengteOpslag(&r, g.p, g.q, bewaard, opslaan), g.resultaat);
    EXPECT_EQ(opslaan, g.opslaan) << g.treinLengte << g.inclLoc;
    EXPECT_EQ(bewaard, g.resultaat);
  }
}

}  // namespace
