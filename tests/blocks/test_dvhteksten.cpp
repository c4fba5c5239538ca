// The texts of fixed-route rows: switching actions, departure conditions,
// occupancy-point lists and the row's own rules, read, written and checked.
#include <map>
#include <tuple>

#include "u_bztpunten.h"
#include "u_dvhrij.h"
#include "u_dvhschakel.h"
#include "u_dvhvertrek.h"

namespace {

// Turnout 12 (three positions), switch 5, uncoupler 8 and block 34 exist.
u_dvhschakel::TObject ZoekObject(const std::string& ref) {
  // Turnouts, switches and uncouplers are found by their bare number, blocks with a B in front. An
  // unknown reference gives an empty TObject, which makes NormaalVorm drop the action.
  static const std::map<std::string, u_dvhschakel::TObject> objecten = {
      {"12", {'W', "Wissel 12/13"}}, {"5", {'S', "Schakelaar 5"}}, {"8", {'O', "Ontkoppelrail 8"}},
      {"B34", {'B', "Blok 134"}}};
  auto it = objecten.find(ref);
  return it == objecten.end() ? u_dvhschakel::TObject{} : it->second;
}

}  // namespace

// An action is four fields: key, code, stop time and extra. The key is the letter of the moment
// followed by the object, so "eB34" is moment e for block 34. An empty extra leaves a comma at the
// end of the text.
TEST(Schakelacties, ReadWriteAndNormalForm) {
  using namespace u_dvhschakel;
  struct Geval {
    const char* tekst;
    // The number of actions as read, before the normal form drops any.
    size_t aantal;
    const char* normaal;
  } gevallen[] = {
      {"B12,W1,0,,eB34,B,C10,M", 2, "B12,W1,0,,eB34,B,C10,M"},
      {"", 0, ""},
      {"B12,W1,0,", 1, "B12,W1,0,"},
      // the older pair form after conversion: flat groups of four
      {"B12,W1,0,,S5,S0,0,", 2, "B12,W1,0,,S5,S0,0,"},
      // an object that is gone, an empty code, a stop time that is no number
      {"B12,W1,x,,S7,S1,0,,V12,,0,,E12,W0,C99999999999,", 4, "B12,W1,0,,E12,W0,C0,"},
      {"M8,O,007,", 1, "M8,O,7,"},
  };
  // In the longest case four actions are read and two remain. B12 gets stop time 0 for "x", S7
  // goes because object 7 is unknown, V12 goes because its code is empty, and E12 keeps its C
  // while the number that is too large becomes 0.
  for (const Geval& g : gevallen) {
    const auto acties = Lees(g.tekst);
    EXPECT_EQ(acties.size(), g.aantal) << g.tekst;
    EXPECT_EQ(Schrijf(NormaalVorm(acties, ZoekObject)), g.normaal) << g.tekst;
  }
  // Reading and writing without the normal form must also give the same text back.
  EXPECT_EQ(Schrijf(Lees("B12,W1,0,,eB34,B,C10,M")), "B12,W1,0,,eB34,B,C10,M");
  // The e stands in the second action, so the search has to go past the first one. In the text
  // after it neither S nor B is an end-of-stop moment.
  EXPECT_TRUE(HeeftEindeStoptijdActie("B12,W1,0,,eB34,B,C10,M"));
  EXPECT_FALSE(HeeftEindeStoptijdActie("B12,W1,0,,SB34,B,0,"));
}

// The parts of a line are object, state and moment. A small first letter makes it a claim, which
// replaces the turnout position in the text. C before the stop time adds "altijd", and its number
// is shown as seconds before the end. An unknown code or moment gives question marks instead of an
// error, and an uncoupler has no middle part.
TEST(Schakelacties, ListLines) {
  using namespace u_dvhschakel;
  struct Geval {
    TActie actie;
    const char* object;
    // True shows moment B as the start of the route instead of the entry into a block.
    bool start;
    const char* regel;
  } gevallen[] = {
      {{"B12", "W1", "0", ""}, "Wissel 12/13", false, "Wissel 12/13 / afbuigend / Binnenkomst"},
      {{"B12", "W1", "0", ""}, "Wissel 12/13", true, "Wissel 12/13 / afbuigend / Start route"},
      {{"S12", "W4", "0", ""}, "Wissel 12/13", false, "Wissel 12/13 / rechtdoor / Gestopt"},
      {{"V12", "W2", "0", ""}, "Wissel 12/13", false, "Wissel 12/13 / drieweg / Gaat weer rijden (gewenst)"},
      {{"W12", "W9", "0", ""}, "Wissel 12/13", false, "Wissel 12/13 / ??? / Gaat weer rijden (werkelijk)"},
      {{"e12", "W1", "C10", ""}, "Wissel 12/13", false, "Wissel 12/13 / claim altijd / Einde stoptijd (-10sec)"},
      {{"eB34", "B", "C10", "M"}, "Blok 134", false, "Blok 134 / claim altijd (maak plaats) / Einde stoptijd (-10sec)"},
      {{"mB34", "B", "0", ""}, "Blok 134", false, "Blok 134 / claim / Mag vertrekken"},
      {{"S5", "S1", "0", ""}, "Schakelaar 5", false, "Schakelaar 5 / aan / Gestopt"},
      {{"E5", "S0", "0", ""}, "Schakelaar 5", false, "Schakelaar 5 / uit / Einde stoptijd"},
      {{"B8", "O", "0", ""}, "Ontkoppelrail 8", false, "Ontkoppelrail 8 / Binnenkomst"},
      {{"X8", "O", "0", ""}, "Ontkoppelrail 8", false, "Ontkoppelrail 8 / ??"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(RegelTekst(g.actie, g.object, g.start), g.regel);
}

// The key, letter and object together, identifies an action in the list, and capital and small
// letters differ in it. VoegToe replaces an action with the same key, while Wijzig and ZetMoment
// refuse a change that would produce a key already in use.
TEST(Schakelacties, EditingKeepsKeysUnique) {
  using namespace u_dvhschakel;
  std::vector<TActie> l;
  VoegToe(l, {"B12", "W1", "0", ""});
  VoegToe(l, {"B12", "W0", "0", ""});  // the same turnout at the same moment replaces
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Code, "W0");
  VoegToe(l, {"b12", "W0", "0", ""});  // set and claim are two actions
  VoegToe(l, {"SB34", "B", "0", ""});
  // From here on the order is B12, b12, SB34; the indexes below depend on it.
  ASSERT_EQ(l.size(), 3u);

  // The moment through the popup keeps a claim a claim; only "E" keeps seconds.
  l[1].Stoptijd = "C5";
  // The letter is passed as a capital, yet b12 becomes e12: ZetMoment takes over the small letter
  // of the old key.
  EXPECT_TRUE(ZetMoment(l, 1, 'E'));
  EXPECT_EQ(l[1].Sleutel, "e12");
  EXPECT_EQ(l[1].Stoptijd, "C5");
  EXPECT_TRUE(ZetMoment(l, 1, 'M'));
  EXPECT_EQ(l[1].Sleutel, "m12");
  EXPECT_EQ(l[1].Stoptijd, "0");
  // Only the first letter is the moment, so SB34 becomes BB34 and the second B, which belongs to
  // the object, stays.
  EXPECT_TRUE(ZetMoment(l, 2, 'B'));
  EXPECT_EQ(l[2].Sleutel, "BB34");
  EXPECT_FALSE(Wijzig(l, 1, 'B', "0", ""));  // B12 is taken: nothing changes
  EXPECT_EQ(l[1].Sleutel, "m12");
  // Unlike ZetMoment, Wijzig takes the letter as given: the capital V turns the claim m12 into a
  // setting action.
  EXPECT_TRUE(Wijzig(l, 1, 'V', "0", "M"));
  EXPECT_EQ(l[1].Sleutel, "V12");
  EXPECT_EQ(l[1].Extra, "M");
  EXPECT_FALSE(ZetMoment(l, 1, 'B'));  // would make a second B12

  // Deleting keeps the line number, or the last line.
  std::vector<TActie> d = Lees("B12,W1,0,,S12,W1,0,,V12,W1,0,");
  EXPECT_EQ(Verwijder(d, 2), 1);
  EXPECT_EQ(Verwijder(d, 0), 0);
  EXPECT_EQ(Verwijder(d, 0), -1);
}

// The object letter decides which choices are open, PasRegelsToe brings the fields in line with
// the chosen moment, and Letter, Stoptijd and Extra then give the parts that go into an action.
TEST(Schakelacties, MomentDialogChoices) {
  using namespace u_dvhschakel;
  TMomentKeuze k;
  k.ZetObjectLetter('B');  // a block can only be claimed, and may make room
  EXPECT_TRUE(k.Claimen);
  EXPECT_TRUE(k.KindVast);
  k.Moment = 4;  // "E"
  k.Seconden = 10;
  k.Altijd = true;
  k.MaakPlaats = true;
  // Has to follow the changes to the fields. With moment E the seconds and the "always" choice
  // survive and together give C10; the small e comes from claiming.
  k.PasRegelsToe();
  EXPECT_EQ(k.Letter(), 'e');
  EXPECT_EQ(k.Stoptijd(), "C10");
  EXPECT_EQ(k.Extra(), "M");
  k.Moment = 1;
  // The moment is no longer E, so the seconds and the C lapse and the stop time falls back to 0.
  k.PasRegelsToe();
  EXPECT_EQ(k.Stoptijd(), "0");

  TMomentKeuze w;
  // A small letter means claiming. The kind stays fixed until ZetObjectLetter tells that the
  // object is a turnout.
  w.ZetSleutelLetter('s');
  EXPECT_TRUE(w.KindVast);
  w.ZetObjectLetter('W');  // a turnout may switch between setting and claiming
  EXPECT_FALSE(w.KindVast);
  EXPECT_EQ(w.Letter(), 's');
  w.MaakPlaats = true;
  // Making room exists only for a block, so for a turnout the choice has no effect on the text.
  EXPECT_EQ(w.Extra(), "");

  TMomentKeuze s;
  s.Moment = 3;
  // At the start of a route only moment B is possible, whatever was chosen before.
  s.ZetStart(true);
  EXPECT_EQ(s.Letter(), 'B');
}

// Text in its normal form must come back unchanged after reading and writing. Text in another form
// is brought to it, and values that cannot be read are dropped or replaced.
TEST(VertrekCondities, RoundTrips) {
  using namespace u_dvhvertrek;
  const char* minuten[] = {"0,15,30,45", "5", ""};
  for (const char* t : minuten) EXPECT_EQ(SchrijfMinuten(LeesMinuten(t)), t);
  // The minutes come out in rising order. 99 is no minute, the long number does not fit and x is
  // no number, so only 0, 15 and 45 remain.
  EXPECT_EQ(SchrijfMinuten(LeesMinuten("45,0,99,99999999999,x,15")), "0,15,45");

  const char* melders[] = {"*2,101,102", "*1,7", "*3,1,2,3"};
  for (const char* t : melders) EXPECT_EQ(SchrijfBezetmelders(LeesBezetmelders(t)), t);
  EXPECT_EQ(SchrijfBezetmelders(LeesBezetmelders("101,102")), "*2,101,102");  // no "*": at least one
  // A mode without detectors can be read, but not confirmed.
  const TBezetmelders leeg = LeesBezetmelders("*1");
  EXPECT_EQ(leeg.Modus, 1);
  EXPECT_TRUE(leeg.Melders.empty());
  EXPECT_EQ(ControleerBezetmelders(leeg), "Er is onvoldoende ingevuld!");
  // Here it is the other way round: a detector is present, but mode 0 means that no choice was
  // made, which has its own message.
  EXPECT_EQ(ControleerBezetmelders({0, {5}}), "Nog opgeven wanneer trein verder mag rijden!");

  // The parts are the train types, separated by |, then the choice when to depart, then the
  // blocks.
  const char* types[] = {"3|7,1,12,15", "3,0,12"};
  for (const char* t : types) EXPECT_EQ(SchrijfTreintypeInBlok(LeesTreintypeInBlok(t)), t);
  EXPECT_TRUE(LeesTreintypeInBlok("3|7,1").Types.empty());  // two items load as empty
  // The empty second item counts as a choice not made, and in the line below the empty third item
  // as no block.
  EXPECT_EQ(ControleerTreintypeInBlok(LeesTreintypeInBlok("3|7,,12")),
            "Nog aangeven wanneer locomotief mag vertrekken!");
  EXPECT_EQ(ControleerTreintypeInBlok(LeesTreintypeInBlok("3,1,")), "Geen blok geselecteerd!");

  // The first letter selects the form, and the number of fields after it depends on that letter.
  const char* tractie[] = {"W|0|1|3|4|0|1|10|20", "A|12|0|-1|1", "L|1|12|15|0", "W|1|0|0|0|1|0|0|0"};
  for (const char* t : tractie) EXPECT_EQ(SchrijfTractie(LeesTractie(t)), t);
  EXPECT_EQ(SchrijfTractie(LeesTractie("A|12|1|3")), "A|12|1|3|1");  // release missing: 1
  // The sixth value after the W says whether the train backs up. With 0 the last two values lose
  // their meaning and are written as 0; with 1, as in the first text above, 10 and 20 are kept.
  EXPECT_EQ(SchrijfTractie(LeesTractie("W|0|1|3|4|0|0|10|20")), "W|0|1|3|4|0|0|0|0");  // no backing up
  EXPECT_EQ(ControleerTractie(LeesTractie("L|1|12|x|0")), "Nog niet alles is goed ingevuld!\n- Start andere loc");
  // All missing items are gathered in one message, in the order of the fields, instead of stopping
  // at the first.
  EXPECT_EQ(ControleerTractie(LeesTractie("W||0|||0|0|0|0")),
            "Nog niet alles is goed ingevuld!\n- Welke locomotief wordt de voorste\n- Licht aansturen voorste "
            "loc\n- Licht aansturen achterste loc");
  // No condition stays an empty text; no letter is made up for it.
  EXPECT_EQ(SchrijfTractie(LeesTractie("")), "");
}

// A full text has nine fields. From five fields on the missing ones are filled in; with fewer, the
// values that are there are discarded as well, so "101|500" keeps neither 101 nor 500. A first
// field that cannot be read costs only the checking point.
TEST(VertrekCondities, WagonLoadingFillsOlderForms) {
  using namespace u_dvhvertrek;
  struct Geval {
    const char* tekst;
    const char* geschreven;
  } gevallen[] = {
      {"101|1000|10|4|5|1|7|8|9", "101|1000|10|4|5|1|7|8|9"},
      {"101|500|12|3|7", "101|500|12|3|7|1|0|0|0"},      // an older route: skip-first on, no actions
      {"101|500", "|1000|10|4|5|1|0|0|0"},               // too short: defaults, no checking point
      {"101|500|12|3|x|0", "101|500|12|3|4|0|0|0|0"},    // a stop time that is no number
      {"99999999999|1000|10|4|5|1|0|0|0", "|1000|10|4|5|1|0|0|0"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(SchrijfWagenlading(LeesWagenlading(g.tekst)), g.geschreven) << g.tekst;
  // Follows from the defaults for a text that is too short: the checking point is empty, and the
  // check reports it.
  EXPECT_EQ(ControleerWagenlading(LeesWagenlading("101|500")), "Bezetmeld is niet ingevuld!");
  EXPECT_EQ(ControleerWagenlading(LeesWagenlading("101|500|12|3|7")), "");
}

// The text is a header of up to four letters, an @ and the points separated by |. A header letter
// names a point, A being the first. The last two letters count only with the extended options;
// without them they are written as kGeen. At most ten points are read.
TEST(Bezetmeldpunten, ReadAndWrite) {
  using namespace u_bztpunten;
  TOpties basis;
  TOpties uitgebreid;
  uitgebreid.Uitgebreid = true;
  uitgebreid.Virtueel = true;
  // The last two header letters as they are written when neither optional flag has a point.
  const std::string geen(2, kGeen);
  struct Geval {
    const char* naam;
    std::string tekst;
    // Both directions use the same options, because they decide which letters are read and which
    // are written.
    const TOpties* opties;
    size_t aantal;
    std::string geschreven;
  } gevallen[] = {
      {"one point", "AA" + geen + "@101#0#0#0#0", &basis, 1, "AA" + geen + "@101#0#0#0#0"},
      {"no header", "101#0#0#0#0|102#-2#1#0#0", &basis, 2, "AA" + geen + "@101#0#0#0#0|102#-2#1#0#0"},
      {"two-letter header", "AB@101#0#0#0#0|102#0#1#0#0", &basis, 2, "AB" + geen + "@101#0#0#0#0|102#0#1#0#0"},
      {"letters beyond the points", "ZA@101#0#0#0#0", &basis, 1, "AA" + geen + "@101#0#0#0#0"},
      {"extended letters dropped without the options", "BACB@101#0#0#0#0|102#0#0#0#0|103#0#0#0#0", &basis, 3,
       "BA" + geen + "@101#0#0#0#0|102#0#0#0#0|103#0#0#0#0"},
      {"extended letters kept", "BACB@101#0#0#0#0|102#0#0#0#0|103#0#0#0#0", &uitgebreid, 3,
       "BACB@101#0#0#0#0|102#0#0#0#0|103#0#0#0#0"},
      {"L3 beyond the points is none, L4 below A is A", "AAZ\x01@101#0#0#0#0", &uitgebreid, 1,
       "AA\xFF" "A@101#0#0#0#0"},
      {"driving on keeps distance and time", "AA" + geen + "@101#0#0#0#0|Rijden#1#0#50#3", &uitgebreid, 2,
       "AA" + geen + "@101#0#0#0#0|Rijden#1#0#50#3"},
      {"a detector that is no number", "AA@x#0#0#0#0|101#0#0#0#0", &basis, 1, "AA" + geen + "@101#0#0#0#0"},
      {"one-letter header", "B@101#0#0#0#0|102#0#0#0#0", &basis, 2, "BA" + geen + "@101#0#0#0#0|102#0#0#0#0"},
      {"empty", "", &basis, 0, "AA" + geen + "@"},
      {"eleven points", "AA@1#0#0#0#0|2#0#0#0#0|3#0#0#0#0|4#0#0#0#0|5#0#0#0#0|6#0#0#0#0|7#0#0#0#0|8#0#0#0#0|"
                        "9#0#0#0#0|10#0#0#0#0|11#0#0#0#0", &basis, 10,
       "AA" + geen + "@1#0#0#0#0|2#0#0#0#0|3#0#0#0#0|4#0#0#0#0|5#0#0#0#0|6#0#0#0#0|7#0#0#0#0|8#0#0#0#0|"
                     "9#0#0#0#0|10#0#0#0#0"},
  };
  // The letters are corrected to the points that exist. With one point, Z in the first place
  // becomes A, but in the third place it becomes none, since that flag is optional. A header of
  // one letter gets A as its second. A point whose detector is no number is left out.
  for (const Geval& g : gevallen) {
    const auto punten = Lees(g.tekst, *g.opties);
    EXPECT_EQ(punten.size(), g.aantal) << g.naam;
    EXPECT_EQ(Schrijf(punten, *g.opties), g.geschreven) << g.naam;
  }
  // The display text of a detector is the caller's.
  TOpties tekst = basis;
  // The two functions must be each other's inverse: 101 is shown as M101, and the M is cut off
  // again before the number is written.
  tekst.NaarTekst = [](int n) { return "M" + std::to_string(n); };
  tekst.NaarNummer = [](const std::string& t) { return std::stoi(t.substr(1)); };
  const auto p = Lees("AA@101#0#0#0#0", tekst);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].Melder, "M101");
  EXPECT_EQ(Schrijf(p, tekst), "AA" + geen + "@101#0#0#0#0");
}

// Two flags are mandatory: GeefVorigVrij and AfremGemiddeld each sit on one point as long as there
// are points. AfremMinimum is optional. Indexes count from 0 here.
TEST(Bezetmeldpunten, EditingKeepsTheMandatoryFlags) {
  using namespace u_bztpunten;
  std::vector<TBezetmeldPunt> p;
  ZetMelder(p, 0, "101");  // the first point gets both mandatory flags
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(p[0].GeefVorigVrij && p[0].AfremGemiddeld);
  // An index equal to the number of points adds a new one at the end.
  ZetMelder(p, 1, "102");
  ZetMelder(p, 2, "103");
  EXPECT_FALSE(p[1].GeefVorigVrij);

  // Switching a mandatory flag off where it is held is refused; on elsewhere moves it.
  EXPECT_FALSE(ZetVlag(p, 0, 3, false));
  EXPECT_TRUE(p[0].GeefVorigVrij);
  // A flag belongs to one point at a time, so setting it here takes it away from the first point.
  EXPECT_TRUE(ZetVlag(p, 2, 3, true));
  EXPECT_FALSE(p[0].GeefVorigVrij);
  EXPECT_TRUE(p[2].GeefVorigVrij);
  EXPECT_TRUE(ZetVlag(p, 1, 6, true));
  EXPECT_TRUE(ZetVlag(p, 2, 6, false));  // the optional one goes wherever it was
  EXPECT_FALSE(p[1].AfremMinimum);

  // Removing point 1 of three: the others move left, point 1 receives the
  // mandatory flag that went away.
  ZetMelder(p, 0, "-");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].Melder, "102");
  EXPECT_TRUE(p[0].AfremGemiddeld);
  // This flag was on 103 and moves along with it from index 2 to index 1; only the flag of the
  // removed point needed a new place.
  EXPECT_TRUE(p[1].GeefVorigVrij);

  // The flags belong to the point and move with it, so 103 still has GeefVorigVrij in its new
  // place.
  Verplaats(p, 1, 0);
  EXPECT_EQ(p[0].Melder, "103");
  EXPECT_TRUE(p[0].GeefVorigVrij);
}

// From point 2 on, "Rijden" is allowed only with the extended options, and then needs both a
// distance and a time. The distance is asked for first.
TEST(Bezetmeldpunten, ConfirmingChecks) {
  using namespace u_bztpunten;
  auto punt = [](std::string m, bool vrij = false, int afstand = 0, int tijd = 0) {
    TBezetmeldPunt p;
    p.Melder = std::move(m);
    p.Vrij = vrij;
    p.Afstand = afstand;
    p.Tijd = tijd;
    return p;
  };
  struct Geval {
    std::vector<TBezetmeldPunt> punten;
    bool uitgebreid;
    std::string begin;
  } gevallen[] = {
      {{punt("Rijden"), punt("101")}, false, ""},  // point 1 may drive on without distance
      {{punt("101"), punt("Rijden", false, 5, 1)}, false, "Bij punt 2 mag niet gekozen zijn voor \"Rijden\"!"},
      {{punt("101"), punt("Rijden", false, 0, 1)}, true, "Bij punt 2 ontbreekt \"Afstand in cm\"!"},
      {{punt("101"), punt("Rijden", false, 5, 0)}, true, "Bij punt 2 ontbreekt \"Gereden tijd in sec\"!"},
      {{punt("101"), punt("101")}, false, "Punt 2 is gelijk aan het vorige punt."},
      {{punt("101"), punt("101", true)}, false, ""},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Controleer(g.punten, g.uitgebreid).substr(0, g.begin.size()), g.begin);
  // The flags are set directly, because this order, minimum speed at point 2 and average speed at
  // point 3, is the one to be refused.
  std::vector<TBezetmeldPunt> rem = {punt("101"), punt("102"), punt("103")};
  rem[1].AfremMinimum = true;
  rem[2].AfremGemiddeld = true;
  EXPECT_EQ(Controleer(rem, true).rfind("Het punt van afremmen naar minimum snelheid mag niet eerder", 0), 0u);
}

TEST(VasteRouteRij, StopBehaviourListAndStopTimes) {
  using namespace u_dvhrij;
  // Codes in the order in which the list shows them. The index is not the code: index 1 is code 6,
  // and code 9 comes last.
  const uint8_t codes[] = {0, 6, 1, 7, 2, 3, 4, 5, 8, 10, 11, 9};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(CodeVanKeuze(i), codes[i]);
    EXPECT_EQ(KeuzeVanCode(codes[i]), i);
  }
  // 255 is the code for no choice and goes with index -1, in both directions.
  EXPECT_EQ(CodeVanKeuze(-1), 255);
  EXPECT_EQ(KeuzeVanCode(255), -1);

  // Min and max are the times before the change, oud and nieuw the codes. Going from 3 to 2 with
  // minimum 10 gives 10 + 10 = 20, raised to 30; with minimum 45 it gives 55. Going from 2 to 4
  // leaves both times alone.
  struct Geval {
    uint8_t oud, nieuw;
    int min, max, verwachtMin, verwachtMax;
  } gevallen[] = {
      {0, 3, 0, 0, 10, 9999},   // enabled with both 0, then no maximum
      {3, 2, 10, 9999, 10, 30}, // leaving 3: minimum + 10, at least 30
      {3, 2, 45, 9999, 45, 55},
      {2, 0, 10, 30, 0, 0},     // no stop: both 0
      {2, 7, 10, 30, 0, 0},     // train type x block type times
      {2, 4, 12, 40, 12, 40},
  };
  for (const Geval& g : gevallen) {
    // PasStoptijdenAan changes both values in place, so it works on copies.
    int min = g.min, max = g.max;
    PasStoptijdenAan(g.oud, g.nieuw, min, max);
    EXPECT_EQ(min, g.verwachtMin) << int(g.oud) << "->" << int(g.nieuw);
    EXPECT_EQ(max, g.verwachtMax) << int(g.oud) << "->" << int(g.nieuw);
  }
}

// Controleer returns the first message that applies, so the order of the checks matters. The row
// with both a Kadee time and a train type shows this: it gives "c", while the train type alone
// gives "a".
TEST(VasteRouteRij, ConfirmingMessagesInOrder) {
  using namespace u_dvhrij;
  // Starts with a chosen block, as otherwise the message about the block would hide all later
  // ones.
  auto rij = [](uint8_t stop, std::string vertrek = {}) {
    TRijKeuze r;
    r.BlokGekozen = true;
    r.Stopgedrag = stop;
    r.Vertrek = std::move(vertrek);
    return r;
  };
  struct Geval {
    const char* naam;
    TRijKeuze r;
    std::string melding;
  } gevallen[] = {
      {"no block", TRijKeuze{}, "Nog een bloknummer selecteren!"},
      {"no stop behaviour", rij(255), "Nog keuze maken voor rijgedrag!"},
      {"condition missing", rij(4), "Geen aanvullende optie(s) vastgelegd!"},
      {"no action", rij(8), "Er is nog geen logische actie opgegeven!"},
      {"fine", rij(2), ""},
      {"coupling with a Kadee time", [&] { auto r = rij(11, "A|12|0|-1|1"); r.KadeeTijd = 5; r.WijzigTreintype = 3; return r; }(), "c"},
      {"coupling with a train type", [&] { auto r = rij(11, "A|12|0|-1|1"); r.WijzigTreintype = 3; return r; }(), "a"},
      {"coupling with a length", [&] { auto r = rij(11, "A|12|0|-1|1"); r.TreinlengteActie = 2; return r; }(), "b"},
      {"uncouple method without uncoupling", [&] { auto r = rij(11, "W|0|0|0|0|0|0|0|0"); r.Ontkoppelen = 6; return r; }(),
       "Er is in tractie handelingen niet gekozen voor loskoppelen. De ontkoppelmethode mag daarom niet gevuld zijn!"},
      {"traction method elsewhere", [&] { auto r = rij(2); r.Ontkoppelen = 5; return r; }(),
       "Methode tractie bij ontkoppelen is alleen geldig bij rij- en stopgedrag voor dubbeltractie handelingen!"},
      {"alternatives with Anders", [&] { auto r = rij(2); r.AlternatievenGekozen = true; r.AlternatieveStopplaats = 11; return r; }(),
       "Alternatieve stopplaats \"Anders\" is niet toegestaan als er alternatieve blokken zijn opgegeven!"},
      {"Anders without points", [&] { auto r = rij(2); r.AlternatieveStopplaats = 11; return r; }(),
       "Er zijn nog geen alternatieve bezetmeldpunten opgegeven!"},
      {"limit after stopping without distance", [&] { auto r = rij(2); r.MaxGeldigheid = 3; r.MaxGeldigSec = 4; return r; }(),
       "Er is nog geen afstand opgegeven hoe lang de snelheidsbeperking geldig is!"},
      {"state that becomes true", [&] { auto r = rij(9, "4,2"); r.AcloStand = 2; return r; }(),
       "Alleen \"is waar\" of \"is niet waar\" zijn toegestaan bij geselecteerd \"Rij- en stopgedrag\"!"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Controleer(g.r), g.melding) << g.naam;
}

// Beschikbaar derives from the present values of the row which fields can be filled in. Often two
// values decide together: GeldigDuur is on with the speed limit and validity 3 under stop
// behaviour 2, but off under 1.
TEST(VasteRouteRij, WhatCanBeFilledInPerStopBehaviour) {
  using namespace u_dvhrij;
  auto stand = [](uint8_t code) {
    TRijStand s;
    s.Stopgedrag = code;
    return s;
  };
  struct Geval {
    const char* naam;
    TRijStand s;
    // A pointer to a member, so that each row of the table names the one field it tests. The other
    // fields of the result are not looked at in that row.
    bool TRijBeschikbaar::*veld;
    bool aan;
  } gevallen[] = {
      {"minimum with 3", stand(3), &TRijBeschikbaar::StopMin, true},
      {"no maximum with 3", stand(3), &TRijBeschikbaar::StopMax, false},
      {"no stop times with 7", stand(7), &TRijBeschikbaar::StopMin, false},
      {"no stop times without stopping", stand(0), &TRijBeschikbaar::StopMin, false},
      {"extra stop time with 11", stand(11), &TRijBeschikbaar::ExtraStoptijd, true},
      {"no extra stop time with 2", stand(2), &TRijBeschikbaar::ExtraStoptijd, false},
      {"condition with 10", stand(10), &TRijBeschikbaar::Vertrek, true},
      {"no condition box with 8", stand(8), &TRijBeschikbaar::Vertrek, false},
      {"logical action with 9", stand(9), &TRijBeschikbaar::LogischeActie, true},
      {"reserve late with 6", stand(6), &TRijBeschikbaar::ReserveerLaat, true},
      {"no reserve late with 2", stand(2), &TRijBeschikbaar::ReserveerLaat, false},
      {"stop ban in alternatives needs ticked ones", stand(0), &TRijBeschikbaar::StopverbodAlternatief, false},
      {"stop ban in alternatives without a choice", [&] { auto s = stand(255); s.AlternatievenGekozen = true; return s; }(),
       &TRijBeschikbaar::StopverbodAlternatief, true},
      {"no stop ban in alternatives when stopping", [&] { auto s = stand(2); s.AlternatievenGekozen = true; return s; }(),
       &TRijBeschikbaar::StopverbodAlternatief, false},
      {"validity needs the speed limit", stand(2), &TRijBeschikbaar::MaxGeldigheid, false},
      {"validity with the limit", [&] { auto s = stand(2); s.Snelheidsbeperking = true; return s; }(),
       &TRijBeschikbaar::MaxGeldigheid, true},
      {"no validity without stopping", [&] { auto s = stand(1); s.Snelheidsbeperking = true; s.MaxGeldigheid = 3; return s; }(),
       &TRijBeschikbaar::GeldigDuur, false},
      {"distance with validity 3", [&] { auto s = stand(2); s.Snelheidsbeperking = true; s.MaxGeldigheid = 3; return s; }(),
       &TRijBeschikbaar::GeldigDuur, true},
      {"length 8 fetches the train type", [&] { auto s = stand(2); s.TreinlengteActie = 8; return s; }(),
       &TRijBeschikbaar::Treintype, false},
      {"side with length 5", [&] { auto s = stand(2); s.TreinlengteActie = 5; return s; }(), &TRijBeschikbaar::VanuitKant, true},
      {"no side with length 4", [&] { auto s = stand(2); s.TreinlengteActie = 4; return s; }(), &TRijBeschikbaar::VanuitKant, false},
      {"coupling: no Kadee", [&] { auto s = stand(11); s.VertrekLetter = 'A'; return s; }(), &TRijBeschikbaar::KadeeTijd, false},
      {"uncoupling: Kadee", [&] { auto s = stand(11); s.VertrekLetter = 'L'; return s; }(), &TRijBeschikbaar::KadeeTijd, true},
      {"Kadee step needs a time", stand(2), &TRijBeschikbaar::KadeeStap, false},
      {"run-on with a stop place", [&] { auto s = stand(2); s.AlternatieveStopplaats = 1; return s; }(),
       &TRijBeschikbaar::Doorrijden, true},
      {"run-on ignored", [&] { auto s = stand(2); s.AlternatieveStopplaats = 1; s.NegeerDoorrijden = true; return s; }(),
       &TRijBeschikbaar::Doorrijden, false},
      {"points only for Anders", [&] { auto s = stand(2); s.AlternatieveStopplaats = 10; return s; }(),
       &TRijBeschikbaar::AfwijkendePunten, false},
      {"mass times need the box", stand(2), &TRijBeschikbaar::MassaTijden, false},
      {"mass times with the box", [&] { auto s = stand(2); s.AfwijkendeMassa = true; return s; }(), &TRijBeschikbaar::MassaTijden, true},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Beschikbaar(g.s).*g.veld, g.aan) << g.naam;
}

// A limit that is off is stored as 999, 0, 0. Switching it on from there gives 30, 0, 5, values
// that are already set are kept, and switching it off restores 999, 0, 0.
TEST(VasteRouteRij, SpeedLimitAndLogicalActionValues) {
  using namespace u_dvhrij;
  struct Geval {
    bool aan;
    int max, min, stap, verwachtMax, verwachtMin, verwachtStap;
  } gevallen[] = {
      {true, 999, 0, 0, 30, 0, 5},
      {true, 60, 10, 2, 60, 10, 2},
      {false, 60, 10, 2, 999, 0, 0},
  };
  for (const Geval& g : gevallen) {
    // The function changes its arguments, so the table values are copied first.
    int max = g.max, min = g.min, stap = g.stap;
    ZetSnelheidsbeperking(g.aan, max, min, stap);
    EXPECT_EQ(std::tie(max, min, stap), std::tie(g.verwachtMax, g.verwachtMin, g.verwachtStap)) << g.aan << " " << g.max;
  }
  // The maximum alone does not decide: with 999 a minimum or a step other than 0 still counts as a
  // limit.
  EXPECT_FALSE(SnelheidsbeperkingGezet(999, 0, 0));
  EXPECT_TRUE(SnelheidsbeperkingGezet(999, 5, 0));
  EXPECT_TRUE(SnelheidsbeperkingGezet(999, 0, 1));

  // The text is the id of the action and its state. A missing state or one out of range, such as
  // 9, becomes -1, and an id that cannot be read becomes 0.
  struct Aclo {
    const char* tekst;
    int32_t id;
    int stand;
    const char* terug;
  } teksten[] = {
      {"7,1", 7, 1, "7,1"},
      {"7", 7, -1, ""},
      {"", 0, -1, ""},
      {"99999999999,1", 0, 1, ""},  // no number: no action
      {"7,9", 7, -1, ""},
  };
  for (const Aclo& a : teksten) {
    // -5 is expected in none of the cases, so a value that LeesAcloVertrek fails to write would
    // show.
    int32_t id = -5;
    int stand = -5;
    LeesAcloVertrek(a.tekst, id, stand);
    EXPECT_EQ(id, a.id) << a.tekst;
    EXPECT_EQ(stand, a.stand) << a.tekst;
    // Writing needs both parts: id 7 with state -1 gives an empty text, and so does id 0 with
    // state 1.
    EXPECT_EQ(AcloVertrek(id, stand), a.terug) << a.tekst;
  }
}
