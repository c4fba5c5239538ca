// The main window's variable train routes (the rules sorted into the windows'
// choices and the engine's id lists, the expansion of alternatives) and the
// occupancy-point information of a block in its three forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi.h"
#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_rijwindow.h"

namespace {

using u_f_mdi::TTreinrouteKeuze;

// The expansion done literally as repeated passes: take the first line with
// "|", replace its first item with "|" by each alternative at the end of the
// list, drop the line, start again from the first line.
std::string AlternatievenInPassen(const std::string& tekst) {
  std::vector<std::string> regels{tekst};
  // For \"1|2,3|4\" the first pass leaves \"1,3|4\" and \"2,3|4\". The next appends \"1,3\" and
  // \"1,4\" behind \"2,3|4\", and the last appends \"2,3\" and \"2,4\", which gives the final
  // order. It ends because each new line has one item with alternatives fewer than the line it
  // replaces.
  for (;;) {
    size_t r = 0;
    while (r < regels.size() && regels[r].find('|') == std::string::npos) ++r;
    if (r == regels.size()) break;
    std::vector<std::string> items = platform::Splits(regels[r], ',');
    // The inner search needs no bounds check: the chosen line contains \"|\", and splitting at
    // commas leaves it in one of the items.
    size_t i = 0;
    while (items[i].find('|') == std::string::npos) ++i;
    for (const std::string& keuze : platform::Splits(items[i], '|')) {
      std::vector<std::string> kopie = items;
      kopie[i] = keuze;
      std::string regel;
      for (size_t k = 0; k < kopie.size(); ++k) regel += (k ? "," : "") + kopie[k];
      regels.push_back(regel);
    }
    // The line is dropped only after its replacements are appended. Appending at the end does not
    // move index r, so the right line goes.
    regels.erase(regels.begin() + static_cast<std::ptrdiff_t>(r));
  }
  std::string uit;
  for (size_t k = 0; k < regels.size(); ++k) uit += (k ? "\n" : "") + regels[k];
  return uit;
}

// VulTreinroutes is made public for the tests by the using declaration. The log is kept because an
// unknown detector number is reported there and not in the returned text.
struct RouteMdi : TestMdi {
  using Tf_mdi::VulTreinroutes;
  std::vector<std::string> log;
  void SchrijfLog(uint32_t, const std::string& t) override { log.push_back(t); }
};

}  // namespace

// ---- Alternatives ----

TEST(Alternatieven, OnePassGivesTheLinesOfTheRepeatedPassesInTheirOrder) {
  RouteMdi mdi;
  std::string twaalf;
  // Builds \"1|101,2|102,...,12|112\". Twelve items with two choices each give 2^12 = 4096 lines,
  // so 4095 line breaks are counted below.
  for (int i = 1; i <= 12; ++i) twaalf += (i > 1 ? "," : "") + std::to_string(i) + "|" + std::to_string(100 + i);
  for (const std::string& tekst :
       {std::string("1|2,3|4"), std::string("a|b|c,*,7,x|y"), std::string("1,2|3,,4|5|6,*"), std::string("5|,|6"),
        std::string("|"), std::string("8,9|10,11|12,13|14"), twaalf}) {
    std::string uit;
    mdi.Treinroutes().WerkAlternatievenUit(tekst, uit);
    EXPECT_EQ(uit, AlternatievenInPassen(tekst)) << tekst;
  }
  std::string uit;
  mdi.Treinroutes().WerkAlternatievenUit("1|2,3|4", uit);
  EXPECT_EQ(uit, "1,3\n1,4\n2,3\n2,4");
  mdi.Treinroutes().WerkAlternatievenUit(twaalf, uit);
  EXPECT_EQ(std::count(uit.begin(), uit.end(), '\n'), 4095);
}

TEST(Alternatieven, ATextWithoutAlternativesComesBackUnchanged) {
  RouteMdi mdi;
  for (const char* tekst : {"", "1,2,3", "*,,7", "12"}) {
    // The output starts filled, so a function that returns early without alternatives and forgets
    // to write it is caught, also for the empty text.
    std::string uit = "oud";
    mdi.Treinroutes().WerkAlternatievenUit(tekst, uit);
    EXPECT_EQ(uit, tekst);
  }
}

// ---- Variable train routes ----

namespace {

struct RouteOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileDrgl> drgl{u_varfil::LijstDrgl};
  bool uitgebreid = u_varia::Uitgebreid;
  RouteMdi mdi;

  RouteOpzet() {
    auto* b = new u_varrdn::TBlok;
    // Id and number differ on purpose: a rule's bestblok of 5 must find this block by its id, not
    // by its number 50.
    b->Id = 5;
    b->Nummer = 50;
    mdi.Blokken.push_back(b);
  }
  ~RouteOpzet() {
    u_varia::Uitgebreid = uitgebreid;
    // The maximum is not saved like Uitgebreid but set to 5, the value VulTreinroutes itself gives
    // when there are no rules.
    u_varia::MaxAfgelegdeRoute = 5;
  }
  u_varfil::TFileDrgl* Regel(int32_t id, const char* soort, const char* naam, int32_t doel = -1, bool invers = false,
                             const char* reeks = "") {
    u_varfil::TFileDrgl* r = drgl.Voeg(id);
    r->soort = soort;
    r->omschrijving = naam;
    r->bestblok = doel;
    r->invers = invers;
    r->gecomb = reeks;
    return r;
  }
  void VulVoorbeeld() {
    Regel(1, "L", "Naar station", 5);
    Regel(2, "L", "Naar weg", 77);   // the destination block was deleted
    Regel(3, "A", "Alle", -1, false, "1,2,3;1,2,3,4,5,6,7");
    // The second series has seven entries against three in the first, so the longest one must
    // raise MaxAfgelegdeRoute to 7.
    Regel(4, "O", "Opstellen");
    Regel(5, "R", "Pendel", -1, true);
    Regel(6, "T", "Goederen", -1, true);
    Regel(7, "C", "Loc");
    Regel(8, "L", "Omgekeerd", -1, true);
    Regel(9, "D", "Digitaal", 5, true);
    Regel(10, "O", "Opstellen 2");
  }
};

}  // namespace

TEST(Treinroutes, NoRulesLeaveEmptyListsAndFivePreviousBlocks) {
  RouteOpzet o;
  // The three lists and the maximum get old values first, so that the test shows they are reset
  // and not merely left empty.
  o.mdi.AlgemeneVarRoutes = "9";
  o.mdi.OpstelVarRoutes = "9";
  o.mdi.OmgekeerdeVarRoutes = "9";
  u_varia::MaxAfgelegdeRoute = 12;
  o.mdi.VulTreinroutes(nullptr, false);
  EXPECT_EQ(o.mdi.AlgemeneVarRoutes, "");
  EXPECT_EQ(o.mdi.OpstelVarRoutes, "");
  EXPECT_EQ(o.mdi.OmgekeerdeVarRoutes, "");
  EXPECT_EQ(u_varia::MaxAfgelegdeRoute, 5);
  EXPECT_TRUE(o.mdi.Treinroutes().RijwindowTreinroutes.empty());
}

TEST(Treinroutes, RulesGoByKindToTheEngineListsAndTheWindows) {
  struct Geval {
    bool uitgebreid;
    const char* omgekeerd;
  };
  for (const Geval& g : {Geval{true, "5,6,8"}, Geval{false, ""}}) {
    RouteOpzet o;
    u_varia::Uitgebreid = g.uitgebreid;
    o.VulVoorbeeld();
    auto* venster = new u_f_mdi::TRijwindow(&o.mdi);
    o.mdi.Rijwindows.push_back(venster);
    o.mdi.VulTreinroutes(nullptr, false);

    // Kinds A, C and D go to the general list and O to its own. The reversed list takes rules 5, 6
    // and 8 (kinds R, T and L), and only with Uitgebreid on. Rule 9 is reversed too, but as kind D
    // it stays in the general list.
    EXPECT_EQ(o.mdi.AlgemeneVarRoutes, "3,7,9");
    EXPECT_EQ(o.mdi.OpstelVarRoutes, "4,10");
    EXPECT_EQ(o.mdi.OmgekeerdeVarRoutes, g.omgekeerd);
    EXPECT_EQ(u_varia::MaxAfgelegdeRoute, 7);
    // Drive windows get kinds L and R. Rule 1 has an existing destination, hence \"(*)\" and '1';
    // rule 2 points to the missing id 77 and is shown as a plain rule with '0'.
    const std::vector<TTreinrouteKeuze> rijwindow{{"(*) Naar station", 1, '1'},
                                                 {"Naar weg", 2, '0'},
                                                 {"(T) Pendel", 5, '0'},
                                                 {"Omgekeerd", 8, '0'}};
    EXPECT_EQ(o.mdi.Treinroutes().RijwindowTreinroutes, rijwindow);
    EXPECT_EQ(venster->Treinroutes, rijwindow);
    // Kind R is in both lists, and its prefix names the other one: \"(T)\" in the drive window and
    // \"(R)\" here. Kind T appears only here and needs no prefix.
    const std::vector<TTreinrouteKeuze> treintype{{"(R) Pendel", 5, '0'}, {"Goederen", 6, '0'}};
    EXPECT_EQ(o.mdi.Treinroutes().TreintypeTreinroutes, treintype);
    // Panels get all ten rules in table order and without a prefix, so rule 4 is at index 3.
    ASSERT_EQ(o.mdi.Treinroutes().TableauTreinroutes.size(), 10u);
    EXPECT_EQ(o.mdi.Treinroutes().TableauTreinroutes[3].Tekst, "Opstellen");
    EXPECT_EQ(o.mdi.Treinroutes().TableauTreinroutes[3].Id, 4);
  }
}

TEST(Treinroutes, OnlyTheListsLeavesTheEngineListsAndTheDriveWindowsAlone) {
  RouteOpzet o;
  u_varia::Uitgebreid = true;
  o.VulVoorbeeld();
  o.mdi.VulTreinroutes(nullptr, false);
  // The window is added after the first fill, so its empty list afterwards proves that the second
  // call did not touch it.
  auto* venster = new u_f_mdi::TRijwindow(&o.mdi);
  o.mdi.Rijwindows.push_back(venster);
  o.Regel(11, "A", "Nieuw", -1, false, "1,2,3,4,5,6,7,8,9");
  o.Regel(12, "T", "Nieuw type");
  o.Regel(13, "L", "Nieuw rij");

  // With true as second argument the train type list grows to three by rule 12, the panel list to
  // 13, and the nine entries of rule 11 raise the maximum. Rule 11 stays out of the general list,
  // and rule 13 out of the drive window choices.
  o.mdi.VulTreinroutes(nullptr, true);
  EXPECT_EQ(o.mdi.AlgemeneVarRoutes, "3,7,9");
  EXPECT_EQ(o.mdi.OmgekeerdeVarRoutes, "5,6,8");
  EXPECT_EQ(o.mdi.Treinroutes().RijwindowTreinroutes.size(), 4u);
  EXPECT_TRUE(venster->Treinroutes.empty());
  EXPECT_EQ(u_varia::MaxAfgelegdeRoute, 9);
  EXPECT_EQ(o.mdi.Treinroutes().TreintypeTreinroutes.size(), 3u);
  EXPECT_EQ(o.mdi.Treinroutes().TableauTreinroutes.size(), 13u);
}

TEST(Treinroutes, TheDrivingModeSwitchAndANewWindowGetTheChoices) {
  RouteOpzet o;
  o.VulVoorbeeld();
  o.mdi.VulTreinroutes(nullptr, false);
  EXPECT_EQ(o.mdi.AlgemeneVarRoutes, "3,7,9");
  auto* venster = new u_f_mdi::TRijwindow(&o.mdi);
  // This window is not in Rijwindows; it gets the choices only because it is passed as the
  // argument.
  o.mdi.VulTreinroutes(venster);
  ASSERT_EQ(venster->Treinroutes.size(), 4u);
  EXPECT_EQ(venster->Treinroutes[0].Tekst, "(*) Naar station");
}

// ---- Occupancy-point information ----

namespace {

// DINAMO numbering (user number = internal number), points 100 to 110;
// block 10 is entered into blocks 30 and 20 (model order), block 40 names
// nobody.
struct InfoOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  RouteMdi mdi;
  u_varrdn::TBlok *blok, *b30, *b20, *b40;

  InfoOpzet() {
    u_varia::DigitaalSysteem = 7;
    auto* module = new u_varrdn::TBezetmelder;
    mdi.Bezetmelders.push_back(module);
    mdi.EersteBezetNr = 100;
    for (int n = 100; n <= 110; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      mdi.Bezetmeldpunten.push_back(p);
    }
    blok = Blok(1, 10);
    b30 = Blok(2, 30);
    b20 = Blok(3, 20);
    b40 = Blok(4, 40);
    // Each entry takes five strings: the key of the block it comes from, the detectors, a field
    // left empty here, the alternative stopping places and the markers. \"K1\" refers to id 1, the
    // block with number 10. The 0 and the empty item among the detectors are not shown.
    b30->Binnenkomsten = {"K1", "0,101,,102", "", "", std::string("\x01\x02", 2)};
    // The \"K9\" entry belongs to another block and must be skipped. In the \"K1\" entry B103
    // becomes \"103(vrijkomen)\" and Rijden50#2000 becomes \"R50\". The unknown 999 is shown as
    // \"?999?\", but the unknown alternative 555 is dropped.
    b20->Binnenkomsten = {"K9", "109", "", "", "", "K1", "B103,Rijden50#2000,999", "", "104,80|555,10|105,60,1", ""};
  }
  u_varrdn::TBlok* Blok(int32_t id, uint16_t nummer) {
    auto* b = new u_varrdn::TBlok;
    b->Id = id;
    b->Nummer = nummer;
    mdi.Blokken.push_back(b);
    return b;
  }
  // Valid for 100 to 110 only; the index is not checked.
  u_varrdn::TBezet* Punt(int n) { return mdi.Bezetmeldpunten[static_cast<size_t>(n - 100)]; }
};

}  // namespace

TEST(InfoBezetmeldpunten, TheThreeKindsOfABlockWithNeighboursAlternativesOccupancyAndPanel) {
  InfoOpzet o;
  o.Punt(106)->VoegItemToe(o.blok, false);
  o.Punt(107)->VoegItemToe(o.blok, false);
  o.Punt(107)->Bezet = true;
  // Point 108 is linked to block 40 and serves block 10 only as panel point, so it must appear
  // under the panel and not under \"bezet bij\".
  o.Punt(108)->VoegItemToe(o.b40, false);
  o.blok->Bezetmeldpunt = "108";

  // Block 20 comes before block 30 although it was added later: entries are ordered by block
  // number, not by their place in the model.
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.blok, 0),
            "Info bezetmeldpunten van blok 10\n"
            "\n- uit blok 20: 103(vrijkomen), R50, ?999?"
            "\n   - Alternatieve stopplaats(en):\n     104 <= 80 cm, 105 (vrijkomen) <= 60 cm"
            "\n- uit blok 30: 101, 102(=Gem)"
            "\n\n- bezet bij: 106, 107\n- Welke zijn nu bezet: 107"
            "\n\n- extern tableau: 108");
  // Tabs separate the columns and control characters the parts. The literals are split after
  // \"\\x1B\" because a hex escape takes in every hex digit that follows, and the B of \"Bezet\"
  // and the E of \"Extern\" are such digits. The points occupied at this moment are left out of
  // this kind.
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.blok, 1),
            "Uit blok\t20\tBezetmeldpunten\t103(vrijkomen), R50, ?999?"
            "\x1C" "Uit blok\t20\tBezetmelder/Lengte\t104 <= 80 cm, 105 (vrijkomen) <= 60 cm"
            "\nUit blok\t30\tBezetmeldpunten\t101, 102(=Gem)"
            "\x1B" "Bezet bij\t106, 107"
            "\x1B" "Extern tableau:\t108");
  // Kind 2: the last detector of each entry, no alternatives.
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.blok, 2), "999|102");
  // The unknown number was reported with where it stands.
  EXPECT_NE(std::find_if(o.mdi.log.begin(), o.mdi.log.end(),
                         [](const std::string& r) {
                           return r.find("999") != std::string::npos &&
                                  r.find("(zie blok: 20 uit 10)") != std::string::npos;
                         }),
            o.mdi.log.end())
      << ::testing::PrintToString(o.mdi.log);
}

TEST(InfoBezetmeldpunten, ABlockNobodyEntersShowsOnlyItsOccupancy) {
  InfoOpzet o;
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.b40, 0),
            "Info bezetmeldpunten van blok 40\n\n\n- bezet bij: niets vastgelegd\n- Welke zijn nu bezet: geen");
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.b40, 1), "\x1B" "Bezet bij\tNiets vastgelegd");
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.b40, 2), "");
  // An unknown panel point is left out silently.
  o.b40->Bezetmeldpunt = "555";
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.b40, 1), "\x1B" "Bezet bij\tNiets vastgelegd");
}

TEST(InfoBezetmeldpunten, MarkersCountOnlyTheItemsThatAreShown) {
  struct Geval {
    std::string merk;
    const char* regel;
  };
  // A marker byte is a position counted from 1 among the shown items. In \"0,101,,102\" the 0 and
  // the empty item do not count, so 102 is position 2, not 4. The explicit lengths are needed
  // because a string built from a plain literal would end at the first zero byte.
  const Geval gevallen[] = {
      {"", "101, 102"},
      {std::string("\x01\x02", 2), "101, 102(=Gem)"},
      {std::string("\x01\x03", 2), "101, 102"},          // position 3 does not exist
      {std::string("\x02\x02", 2), "101, 102(=Gem,Blok)"},
      {std::string("\x01\x01", 2), "101, 102"},          // below 2: never the first item
      {std::string("\x00\x00\x01\xFF", 4), "101(=Min), 102"},
      {std::string("\x00\x00\x02\x01", 4), "101(=Wis), 102(=Min)"},
      {std::string("\x02\x00\x00\x02", 4), "101, 102(=Blok,Wis)"},
  };
  for (const Geval& g : gevallen) {
    InfoOpzet o;
    // Block 20 would otherwise add its own line in front of the one under test.
    o.b20->Binnenkomsten.clear();
    o.b30->Binnenkomsten = {"K1", "0,101,,102", "", "", g.merk};
    EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.blok, 1),
              std::string("Uit blok\t30\tBezetmeldpunten\t") + g.regel + "\x1B" "Bezet bij\tNiets vastgelegd")
        << ::testing::PrintToString(g.merk);
  }
}

TEST(InfoBezetmeldpunten, KindTwoNamesASharedLastDetectorOnce) {
  InfoOpzet o;
  // \"b102\" and \"B102\" count as the same detector, and the spelling of the first entry, from
  // block 20, is kept. Block 40 ends in 0 and adds nothing; its earlier 105 is not used instead.
  o.b20->Binnenkomsten = {"K1", "101,b102", "", "104,80", ""};
  o.b30->Binnenkomsten = {"K1", "103,B102", "", "", ""};
  o.b40->Binnenkomsten = {"K1", "105,0", "", "", ""};   // its last item is ignored
  EXPECT_EQ(o.mdi.Model().GeefInfoBezetmeldpunten(o.blok, 2), "b102");
}
