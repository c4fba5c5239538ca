// Field texts of the variable, fixed (with their steps) and manual train routes.
#include "test_veld_hulp.h"
#include "Wissels.h"
#include "u_varia.h"

namespace veld_test {

// Fixture for the route texts. It adds to VeldTest a reset of one global flag and a short way to
// build a step. The tests fill a route record, ask for the text of one key through Waarde and
// compare it. Log must then be empty, or hold exactly the expected message.
class VeldRoute : public VeldTest {
 protected:
  void TearDown() override {
    // The flag is global and outlives a test. FixedRouteKeysAndManualRoutes sets it to true, and
    // resetting it here works even when that test stops halfway, so later tests see the headings
    // they expect.
    u_varia::IsWdqDatabase = false;
    VeldTest::TearDown();
  }
  // Sets just the block and the behaviour; the other fields keep the defaults of TFileDvre, and
  // several expectations below rely on those.
  static u_varfil::TFileDvre Stap(int32_t Blok, uint8_t Gedrag = 0) {
    u_varfil::TFileDvre s;
    s.BlokID = Blok;
    s.Rijgedrag = Gedrag;
    return s;
  }
};

TEST_F(VeldRoute, VariableRoutes) {
  // This is a copy, so the edits below do not reach the shared list. The result of the search is
  // dereferenced at once, which means the test data must contain record 22.
  u_varfil::TFileDrgl r = *u_varfil::ZoekRecord(22, u_varfil::LijstDrgl);
  r.bestblok = 109;
  r.treinlengte = 120;
  r.treinlengtesoort = 1;
  // The list has a group of four ids and a group of three, but the expected text has a single
  // entry: 1>2(uit:3), from blocks 101, 102 and 103. Texts show block names instead of ids, so 104
  // appears as 12.
  r.vannaar = "101|102|103|104,101|102|103";
  // The pair 101|104 becomes "12 (uit 1)", the second id first. The lone 102 has no partner and
  // leaves nothing in the text.
  r.stopvannaar = "101|104,102";
  r.normaalalle = 1;
  // With normaalalle at 1 this pair is not shown: the text says that the route holds in all
  // blocks.
  r.normaalvannaar = "101|102";
  r.geenvertrek = "102|103";
  r.welvertrekdvhe = true;
  // Semicolons separate the groups and only the letter of the first item is shown: K1 gives "K
  // 1|2, *" and Gx gives "G 3". The middle group has no blocks and so gets no line.
  r.gecomb = "K1,101|102,*;G,;Gx,103";
  r.uitgwissels = "4,5";
  r.geldtwanneer = 3;
  r.logacti = 77;
  const std::vector<TGeval> gevallen = {
      {"soort", "Rijwindow"},
      {"bestblok", "Onb!"},
      {"treinlengte", "<= 120"},
      {"vannaar", "1>2(uit:3)"},
      {"stopvannaar", "12 (uit 1)"},
      {"normaalvannaar", "Geldt in alle blokken"},
      {"geenvertrek", "3 (uit 2)\nWel vertrek indien locomotief rijdt met vaste treinroute (of deze kan starten)"},
      {"stopstilvanvianaar", "N.v.t."},
      {"gecomb", "K 1|2, *\nG 3"},
      {"uitgwissels", "N.v.t."},
      {"uitgesloten", "N.v.t."},
      {"logacti", "Onbekend!"},
      {"geldtwanneer", "Logische actie"},
      {"waarloko", "Loc A"},
      {"waartype", ""},
      {"info", "-"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&r, "drgl", g.Sleutel), g.Verwacht) << g.Sleutel;
  // The same record as another kind: block 104 is known, yet bestblok becomes "-", while waartype
  // now gets a text. Setting treinlengtesoort from 1 to 0 turns "<= 120" into ">= 120".
  r.soort = "R";
  r.bestblok = 104;
  r.treinlengtesoort = 0;
  EXPECT_EQ(Waarde(&r, "drgl", "soort"), "Treintype/Rijwindow");
  EXPECT_EQ(Waarde(&r, "drgl", "bestblok"), "-");
  EXPECT_EQ(Waarde(&r, "drgl", "treinlengte"), ">= 120");
  EXPECT_EQ(Waarde(&r, "drgl", "waartype"), "Intercity");
  r.soort = "C";
  // Locomotive 99 is not known and drops out of the list without a message, as the empty Log below
  // confirms.
  r.lokos = "8,99";
  EXPECT_EQ(Waarde(&r, "drgl", "waarloko"), "Loc B");
  EXPECT_TRUE(Log.empty());
  // A letter outside the known kinds gives an empty text and one log line. It comes last because
  // the check for an empty Log has to be done before it.
  r.soort = "Q";
  EXPECT_EQ(Waarde(&r, "drgl", "soort"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees drgl aanvullen: soort"});
}

// A step key gives one line per step, in step order, joined by newlines. A step without a value
// must still take its line, or the columns of a route would no longer match up.
TEST_F(VeldRoute, StepKeysAreWholeItemsAndKeepEveryLine) {
  u_varfil::TFileDvhe r;
  r.aclo = 6;
  u_varfil::TDvreLijst stappen = {Stap(101), Stap(102), Stap(104)};
  stappen[1].AlternatieveBlokken = "103";
  stappen[1].StopverbodAlternatief = true;
  stappen[2].AlternatieveBlokken = "101";
  stappen[0].MaxSnelheid = 40;
  stappen[0].MinSnelheid = 10;
  // A maximum of 0 is a real value and is shown as 0, but it turns the minimum of that step into
  // "-", even though 20 is set. The third step keeps its defaults and shows the reverse: maximum
  // "-", minimum 0.
  stappen[1].MaxSnelheid = 0;
  stappen[1].MinSnelheid = 20;
  const u_varfillees::TExtra extra{&stappen, nullptr};
  // "aclo" stands inside the item "dvreinaclo", but is a key of the route.
  EXPECT_EQ(Waarde(&r, "dvhe", "aclo", extra), "Overweg dicht");
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreblokid", extra), "1\n2\n12");
  // The first step has no alternative blocks: its empty line stays.
  EXPECT_EQ(Waarde(&r, "dvhe", "dvrealtstopverbod", extra), "\nja\n-");
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreblokalt", extra), "\n3\n1");
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreminsnel", extra), "10\n-\n0");
  EXPECT_EQ(Waarde(&r, "dvhe", "dvremaxsnel", extra), "40\n0\n-");
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreinaclo", extra), "-\n-\n-");
  // Without the steps a step key gives an empty text.
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreblokid"), "");
  // An empty list of steps gives the same empty text as no list at all.
  u_varfil::TDvreLijst geen;
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreblokid", {&geen, nullptr}), "");
  EXPECT_TRUE(Log.empty());
}

// Rijgedrag decides which fields of a step count and how VerderAls is read: as a time at 3,
// detection points at 4, a train type with blocks at 5, a logic action with its state at 8 and 9,
// and a bar-separated load record at 10. A field that does not belong to the behaviour shows "-",
// even when it is filled.
TEST_F(VeldRoute, StepFieldsByStopBehaviour) {
  u_varfil::TFileDvhe r;
  struct TRij {
    std::function<void(u_varfil::TFileDvre&)> Zet;
    std::string Sleutel, Verwacht;
  };
  // Taken from the function itself, so the rows test how the text is put together and not the
  // wording for a detection point.
  const std::string vijf = u_prcfil::BezetNaarString(5);
  // Some rows traced: in "*2,5,x" the 2 selects "at least one", and x is read as detection point
  // 0. In "3|98,0,101,104" type 3 is found, 98 and 0 drop out, and the blocks become 1 and 12. In
  // "5|2600|a|b|c|d|6|77|5" the 2600 is rounded to 3sec, the actions start at the seventh part and
  // the unknown 77 is skipped; with just two parts the text is empty.
  const std::vector<TRij> rijen = {
      {[](auto& s) { s.Inrijden = 2; }, "dvreopties", "Inrijden + opgeslagen lengte"},
      {[](auto& s) { s.Inrijden = 1; s.MagKeren = true; s.EigenMassasimulatie = true; }, "dvreopties",
       "Inrijden, Mag keren, afwijkende massasimulatie"},
      {[](auto& s) { s.Rijgedrag = 3; s.StopTijdMin = 15; s.VerderAls = "17:30"; }, "dvrestoptijd", "15"},
      {[](auto& s) { s.Rijgedrag = 3; s.VerderAls = "17:30"; }, "dvrestopgedrag", "Op tijdstip van uur: 17:30"},
      {[](auto& s) { s.Rijgedrag = 4; s.StopTijdMin = 5; s.StopTijdMax = 9; }, "dvrestoptijd", "5/9 sec"},
      {[](auto& s) { s.Rijgedrag = 1; s.AlternatieveStopplaats = 3; }, "dvrealtstop", "-"},
      {[](auto& s) { s.Rijgedrag = 2; s.AlternatieveStopplaats = 11; }, "dvrealtstop", "Anders"},
      {[](auto& s) { s.Rijgedrag = 2; s.AlternatieveStopplaats = 4; }, "dvrealtstop", "4"},
      {[](auto& s) { s.MaxSnelheid = 999; s.MaxSnelheidStap = 0; }, "dvremaxsnelgeldig", "-"},
      {[](auto& s) { s.MaxSnelheidStap = 2; }, "dvremaxsnelgeldig", "In het gehele blok"},
      {[](auto& s) { s.MaxGeldigheid = 3; s.MaxGeldigCm = 20; }, "dvremaxsnelkortcm", "20 cm"},
      {[](auto& s) { s.MaxSnelheidStap = 9; }, "dvremaxsnelloc", ""},
      {[](auto& s) { s.MaxSnelheidStap = 4; }, "dvremaxsnelloc", "Minimum"},
      {[](auto& s) { s.Rijgedrag = 4; s.VerderAls = "*2,5,x"; }, "dvrestopgedrag",
       "Na bezetmelding(en): Minimaal \xE9\xE9n bezet: " + vijf + ", " + u_prcfil::BezetNaarString(0)},
      {[](auto& s) { s.Rijgedrag = 4; s.VerderAls = "*3"; }, "dvrestopgedrag",
       "Na bezetmelding(en): Allemaal bezet en weer vrij: "},
      {[](auto& s) { s.Rijgedrag = 4; s.VerderAls = "5"; }, "dvrestopgedrag", "Na bezetmelding(en): Allemaal bezet: " + vijf},
      {[](auto& s) { s.Rijgedrag = 5; s.VerderAls = "3|98,0,101,104"; }, "dvrestopgedrag",
       "Treintype in blok(ken): Intercity (blokken: 1, 12)"},
      {[](auto& s) { s.Rijgedrag = 5; s.VerderAls = "98,0,101"; }, "dvrestopgedrag", ""},
      {[](auto& s) { s.Rijgedrag = 8; s.VerderAls = "6,1"; }, "dvrestopgedrag",
       "Stop; vertrek na logische actie \"Overweg dicht\" is niet waar"},
      {[](auto& s) { s.Rijgedrag = 9; s.VerderAls = "5,7"; }, "dvrestopgedrag",
       "Vertrek indien logische actie \"Sein veilig\" ??onbekend??"},
      {[](auto& s) { s.Rijgedrag = 9; s.VerderAls = "77,0"; }, "dvrestopgedrag", ""},
      {[](auto& s) { s.Rijgedrag = 10; s.VerderAls = "5|2600|a|b|c|d|6|77|5"; }, "dvrestopgedrag",
       "Wagenlading; bezetmeldpunten " + vijf + " stoptijd 3sec Logische acties: \"Overweg dicht\", \"Sein veilig\""},
      {[](auto& s) { s.Rijgedrag = 10; s.VerderAls = "5|2600"; }, "dvrestopgedrag", ""},
      {[](auto& s) { s.Rijgedrag = 2; s.KadeeTijd = 1500; s.KadeeStap = 3; }, "dvrekadee", "1.5 op stap 3"},
      {[](auto& s) { s.Rijgedrag = 1; s.KadeeTijd = 1500; }, "dvrekadee", "-"},
      {[](auto& s) { s.Rijgedrag = 2; s.TreinlengteActie = 12; s.VanuitKant = 2; }, "dvrelengte", "?? 12 / Kant B"},
      {[](auto& s) { s.Rijgedrag = 7; s.TreinlengteActie = 4; }, "dvrelengte", "Ophalen + treintype"},
      {[](auto& s) { s.Rijgedrag = 6; s.TreinlengteActie = 4; }, "dvrelengte", "-"},
      {[](auto& s) { s.Rijgedrag = 2; s.DoorrijdenMm = 125; }, "dvrealtdoorcm", "12.5"},
      {[](auto& s) { s.Rijgedrag = 2; s.WijzigTreintype = 98; }, "dvretreintype", "-"},
      {[](auto& s) { s.Rijgedrag = 2; s.WijzigTreintype = 3; }, "dvretreintype", "Intercity"},
      {[](auto& s) { s.EigenMassasimulatie = true; s.StopGeijkt = 4; s.StartGeijkt = -1; }, "dvreafremgeijkt", "4 sec"},
      {[](auto& s) { s.EigenMassasimulatie = true; s.StartGeijkt = -1; }, "dvreoptrekgeijkt", "-"},
      {[](auto& s) { s.NietInrijdenActie = 5; s.NietInrijdenStand = 1; }, "dvreinaclo", "Sein veilig (is niet waar)"},
      {[](auto& s) { s.NietInrijdenActie = 5; s.NietInrijdenStand = 4; }, "dvreinaclo", "Sein veilig(-)"},
      {[](auto& s) { s.Ontkoppelen = 9; }, "dvreontkoppel", "-"},
      {[](auto& s) { s.Inrijden = 7; }, "dvreinrijbezet", "N.v.t."},
      // A turnout the layout does not know is left out; blocks are found by id.
      {[](auto& s) { s.Schakelacties = "B12,W1,,,BB103,B,C4,M,EB101,B,2,M,XB102,B,,"; }, "dvreschakelitem",
       "Blok 3 / claim altijd / Binnenkomst, Blok 1 / claim + maak plaats / Einde stoptijd (-2sec), "
       "Blok 2 / claim / B"},
  };
  for (size_t i = 0; i < rijen.size(); ++i) {
    // Each row starts from a fresh step, so nothing set by an earlier row can influence it.
    u_varfil::TDvreLijst stappen(1);
    rijen[i].Zet(stappen[0]);
    EXPECT_EQ(Waarde(&r, "dvhe", rijen[i].Sleutel, {&stappen, nullptr}), rijen[i].Verwacht)
        << "rij " << i << " " << rijen[i].Sleutel;
  }
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldRoute, SwitchItemsOfSwitchesAndUncouplers) {
  Wissels::TSchakelaar schakelaar;
  Wissels::TOntkoppel ontkoppel;
  u_varfillees::Omgeving().ZoekSchakelObject = [&](int n) -> Wissels::TWisselBasis* {
    // The cast gives both branches a common type; pointers to two sibling classes would not
    // compile in one conditional expression. Other numbers give null, meaning no such object.
    return n == 5 ? static_cast<Wissels::TWisselBasis*>(&schakelaar) : n == 6 ? &ontkoppel : nullptr;
  };
  u_varfil::TFileDvhe r;
  u_varfil::TDvreLijst stappen(1);
  // A switch shows its position even when claimed always; an uncoupler keeps
  // the claim; an unknown type letter leaves the group out.
  stappen[0].Schakelacties = "S5,S1,,,s5,S0,C,,V6,O0,C3,,b6,O0,,,E5,Q1,,";
  EXPECT_EQ(Waarde(&r, "dvhe", "dvreschakelitem", {&stappen, nullptr}),
            "Schakelaar 5 / aan / Gestopt, Schakelaar 5 / uit / Gestopt, Ontkoppelrail 6 / claim altijd / Gaat weer "
            "rijden (gewenst), Ontkoppelrail 6 / Binnenkomst");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldRoute, FixedRouteKeysAndManualRoutes) {
  u_varfil::TFileDvhe r;
  r.blokidstart = 104;
  r.blokaanvrij = 1;
  const std::vector<TGeval> gevallen = {{"blokidstart", "12"},        {"keernastop", "-"}, {"blokclaim", "-"},
                                        {"alleenvoor", "Alle locomotieven"}, {"netwerkid", "n.v.t."},
                                        {"aclo", "-"},                {"eindactie", "Automatisch verder rijden"}};
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&r, "dvhe", g.Sleutel), g.Verwacht) << g.Sleutel;
  // With end action 0 both keernastop and blokclaim gave "-"; with 3 and blokaanvrij at 2 they
  // become "Nee".
  r.eindactie = 3;
  r.blokaanvrij = 2;
  r.alleenvoor = "8,99";
  EXPECT_EQ(Waarde(&r, "dvhe", "keernastop"), "Nee");
  EXPECT_EQ(Waarde(&r, "dvhe", "blokclaim"), "Nee");
  EXPECT_EQ(Waarde(&r, "dvhe", "alleenvoor"), "Loc B");
  EXPECT_EQ(Kop("dvhe", "dvrerangeer"), "Rangeerbeweging");
  // The heading of this key depends on the global flag, so it is asked once before and once after
  // the change.
  u_varia::IsWdqDatabase = true;
  EXPECT_EQ(Kop("dvhe", "dvrerangeer"), "Zwaailicht aan");

  u_varfil::TFileHatr h;
  // 0x1C stands between number and text, 0x1B between the entries. The literals are split because
  // a hex escape takes in every hex digit after it: "\x1B7" would be read as one escape.
  h.punten = "3\x1C" "Wissel 3 recht\x1B" "7\x1C" "Sein 7";
  EXPECT_EQ(Waarde(&h, "hatr", "hatrpuntnr"), "3\n7");
  EXPECT_EQ(Waarde(&h, "hatr", "hatropdracht"), "Wissel 3 recht\nSein 7");
  EXPECT_EQ(Waarde(&h, "hatr", "vannaar"), "-");
  h.vannaar = "101|103";
  EXPECT_EQ(Waarde(&h, "hatr", "vannaar"), "1 -> 3");
  EXPECT_TRUE(Log.empty());
  // Done last, since an unknown end action writes to Log and the check above needs it empty.
  r.eindactie = 8;
  EXPECT_EQ(Waarde(&r, "dvhe", "eindactie"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees dvhe aanvullen: eindactie"});
}

}  // namespace veld_test
