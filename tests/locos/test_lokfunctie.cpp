// The function text of a locomotive as the editor writes it and the engine
// reads it back, the follow-up loops and the limits of a format.
#include <gtest/gtest.h>

#include "u_lok_functies.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_lokfunctie.h"

namespace {

namespace lf = u_lokfunctie;
// The separators are strings of their own: written as "\x1b3", the hex escape would take in the
// digit that follows.
const std::string E = "\x1b";
const std::string S = "\xff";

TEST(LokFunctie, TextOfAFunctionWithoutFollowUpHoldsTwoEscInARow) {
  lf::TFunctieLijsten l = lf::MaakLijsten(16, 16);
  l.Lok[0].Omschrijving = "Remlicht";
  l.Lok[0].Gedrag = 3;
  l.Lok[0].Aansturen = true;
  l.Lok[1].Omschrijving = "Knipper links";
  l.Lok[1].Aansturen = true;
  // The field order is key, Gedrag, Tijdsduur, Vervolg, flags, Omschrijving, Soort and one more
  // number. Vervolg is empty here, which puts two ESC side by side. Lines without a description
  // are left out, so only two functions appear, divided by 0xff.
  EXPECT_EQ(lf::SchrijfFuncties(l),
            "A" + E + "3" + E + "0" + E + E + "1" + E + "Remlicht" + E + "-1" + E + "0" + S + "B" + E + "0" + E + "0" +
                E + E + "1" + E + "Knipper links" + E + "-1" + E + "0");
}

TEST(LokFunctie, EntriesReadBackAsWritten) {
  struct Geval {
    const char* naam;
    std::string tekst;
    char sleutel;
    std::string oms;
    uint8_t gedrag, tijd;
    char vervolg;
    bool aan, toggle, rangeerAan, geluid, rook, motor, rangeerUit;
    uint8_t ontkoppel;
    int32_t soort;
  };
  // Flag value 1 sets only Aansturen, 32 only Geluid, and 255 all seven booleans. An entry that
  // stops after the description gets Soort -1 and Ontkoppel 0. Trailing blanks of a description
  // are dropped.
  const Geval gevallen[] = {
      {"volledig", "C" + E + "1" + E + "5" + E + "b" + E + "255" + E + "Fluit  " + E + "4" + E + "1", 'C', "Fluit", 1,
       5, 'b', true, true, true, true, true, true, true, 3, 4},
      // Old entries end early: the rest takes its defaults.
      {"kort oud", "B" + E + "2" + E + "0" + E + E + "1" + E + "Licht", 'B', "Licht", 2, 0, 0, true, false, false,
       false, false, false, false, 0, -1},
      {"extra functie", "5" + E + "0" + E + "0" + E + E + "1" + E + "E2", '5', "E2", 0, 0, 0, true, false, false, false,
       false, false, false, 0, -1},
      {"stuurstand", "c" + E + "4" + E + "9" + E + E + "32" + E + "Cabine", 'c', "Cabine", 4, 9, 0, false, false, false,
       true, false, false, false, 0, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    lf::TFunctieLijsten l = lf::MaakLijsten(16, 16);
    EXPECT_EQ(lf::LeesFuncties(g.tekst, l), 0);
    const lf::TFuncRec* f = lf::GeefFunctie(l, g.sleutel);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Omschrijving, g.oms);
    EXPECT_EQ(f->Gedrag, g.gedrag);
    EXPECT_EQ(f->Tijdsduur, g.tijd);
    EXPECT_EQ(f->Vervolg, g.vervolg);
    EXPECT_EQ(f->Aansturen, g.aan);
    EXPECT_EQ(f->Toggle, g.toggle);
    EXPECT_EQ(f->RangeerAan, g.rangeerAan);
    EXPECT_EQ(f->Geluid, g.geluid);
    EXPECT_EQ(f->Rook, g.rook);
    EXPECT_EQ(f->Motor, g.motor);
    EXPECT_EQ(f->RangeerUit, g.rangeerUit);
    EXPECT_EQ(f->Ontkoppel, g.ontkoppel);
    EXPECT_EQ(f->Soort, g.soort);
    // Written again it reads the same.
    lf::TFunctieLijsten terug = lf::MaakLijsten(16, 16);
    lf::LeesFuncties(lf::SchrijfFuncties(l), terug);
    // Two written texts are compared, not the input: a short old entry gains its default fields on
    // the first writing and so differs from g.tekst.
    EXPECT_EQ(lf::SchrijfFuncties(terug), lf::SchrijfFuncties(l));
  }
}

TEST(LokFunctie, UnknownKeysAreCountedAndFunctionsBeyondTheListsLeftOut) {
  lf::TFunctieLijsten l = lf::MaakLijsten(4, 4);
  // Of the four entries, A fits, # is no key, H is the eighth function in a list made for four,
  // and a is the first cab-car line. Only # counts as unknown; H is dropped uncounted, and reading
  // goes on with a.
  const std::string tekst = "A" + E + "0" + E + "0" + E + E + "1" + E + "Een" + S + "#" + E + "0" + S + "H" + E + "0" +
                            E + "0" + E + E + "1" + E + "Acht" + S + "a" + E + "0" + E + "0" + E + E + "1" + E + "Cab";
  EXPECT_EQ(lf::LeesFuncties(tekst, l), 1);
  EXPECT_EQ(l.Lok[0].Omschrijving, "Een");
  EXPECT_EQ(l.Stuur[0].Omschrijving, "Cab");
  EXPECT_EQ(lf::SchrijfFuncties(l).find("Acht"), std::string::npos);
}

TEST(LokFunctie, SelectrixCabCarFunctionsReadBackAsFarAsTheLinesGo) {
  // One locomotive function, four cab-car lines: what the page offers is
  // what is read back.
  lf::TFunctieLijsten l = lf::MaakLijsten(1, 4);
  ASSERT_EQ(l.Stuur.size(), 4u);
  // Key d is the fourth and last cab-car line. Key e would be the fifth and B the second
  // locomotive function, both past the end of their lists, but as known keys they leave the result
  // at 0.
  const std::string tekst = "d" + E + "0" + E + "0" + E + E + "1" + E + "Vier" + S + "e" + E + "0" + E + "0" + E + E +
                            "1" + E + "Vijf" + S + "B" + E + "0" + E + "0" + E + E + "1" + E + "Twee";
  EXPECT_EQ(lf::LeesFuncties(tekst, l), 0);
  EXPECT_EQ(l.Stuur[3].Omschrijving, "Vier");
  EXPECT_EQ(lf::SchrijfFuncties(l), "d" + E + "0" + E + "0" + E + E + "1" + E + "Vier" + E + "-1" + E + "0");
}

TEST(LokFunctie, SeparatorsInADescriptionDoNotSplitTheText) {
  // Refused while typing; a description that holds them anyway (pasted in an
  // older version) is written without them, so no later function is lost.
  lf::TFunctieLijsten l = lf::MaakLijsten(4, 4);
  // The escape \xff ends before the t, which is no hex digit. On writing, each separator becomes
  // one blank, giving "Fl t x".
  l.Lok[0].Omschrijving = "Fl\xfft" + E + "x";
  l.Lok[1].Omschrijving = "Bel";
  lf::TFunctieLijsten terug = lf::MaakLijsten(4, 4);
  EXPECT_EQ(lf::LeesFuncties(lf::SchrijfFuncties(l), terug), 0);
  EXPECT_EQ(terug.Lok[0].Omschrijving, "Fl t x");
  EXPECT_EQ(terug.Lok[1].Omschrijving, "Bel");
}

TEST(LokFunctie, TheEngineReadsWhatTheEditorWrites) {
  // The extra functions follow the ordinary ones, so E1 is at index 28 here and would be at 16 in
  // a list made for 16; its key stays 4.
  lf::TFunctieLijsten l = lf::MaakLijsten(28, 28);
  l.Lok[2].Omschrijving = "Rook";
  l.Lok[2].Gedrag = lf::kRijdend;
  l.Lok[2].Rook = true;
  l.Lok[2].Aansturen = true;
  l.Lok[28].Omschrijving = "Extra";  // E1, key '4'
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  u_lok::LeesFunctieString(*rij, lf::SchrijfFuncties(l));
  ASSERT_EQ(rij->Functies.count("C"), 1u);
  // The engine appends the behaviour to the description: kRijdend gives the part between brackets.
  EXPECT_EQ(rij->Functies.at("C")->Omschrijving, "Rook (aan tijdens rijden)");
  EXPECT_TRUE(rij->Functies.at("C")->Bit6);
  EXPECT_EQ(rij->Functies.count("4"), 1u);
  u_lok::VernietigLokRij(rij);
}

TEST(LokFunctie, FollowUpNumbersAndKeys) {
  lf::TFunctieLijsten l = lf::MaakLijsten(28, 28);
  bool stuur = false;
  // Numbers count from 1, and 0 stands for no follow-up, which has key 0. The way back also
  // reports the list through stuur, because 3 can mean C or c.
  EXPECT_EQ(lf::VervolgSleutel(l, 29, false), '4');  // line 29 is E1
  EXPECT_EQ(lf::VervolgNummer(l, '4', stuur), 29);
  EXPECT_EQ(lf::VervolgSleutel(l, 3, true), 'c');
  EXPECT_EQ(lf::VervolgNummer(l, 'c', stuur), 3);
  EXPECT_TRUE(stuur);
  EXPECT_EQ(lf::VervolgSleutel(l, 0, false), 0);
}

TEST(LokFunctie, FollowUpLoopNamesItsStart) {
  struct Geval {
    const char* naam;
    std::vector<std::pair<int, char>> vervolg;  // line index -> follow-up key
    bool stuur;
    std::string start;
  };
  const Geval gevallen[] = {
      {"3 en 5", {{2, 'E'}, {4, 'C'}}, false, "locomotief nr: 3"},
      {"zichzelf", {{0, 'A'}}, false, "locomotief nr: 1"},
      {"extra", {{17, 'D'}, {3, '5'}}, false, "locomotief nr: 4"},
      {"stuurstand", {{1, 'b'}}, true, "stuurstand nr: 2"},
      {"geen lus", {{0, 'B'}, {1, 'C'}}, false, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    lf::TFunctieLijsten l = lf::MaakLijsten(16, 16);
    for (auto& f : l.Lok) f.Omschrijving = "f";
    for (auto& f : l.Stuur) f.Omschrijving = "s";
    for (const auto& [i, k] : g.vervolg) (g.stuur ? l.Stuur : l.Lok)[static_cast<size_t>(i)].Vervolg = k;
    const std::string melding = lf::ControleerVervolg(l);
    if (g.start.empty()) {
      EXPECT_EQ(melding, "");
    } else {
      EXPECT_EQ(melding, "Bij de definitie van vervolgfunctie(s) is een fout gemaakt. Na 1 of meer "
                         "vervolgfunctie(s) komt\neen functie tegen die al een keer als vervolg is gedefinieerd.\n\n"
                         "Het startpunt is bij functie: " +
                             g.start);
    }
  }
}

TEST(LokFunctie, FunctionsBeyondTheFormat) {
  lf::TFunctieLijsten l = lf::MaakLijsten(16, 16);
  l.Lok[8].Omschrijving = "Negen";
  // The result is an index from 0 while the limit is a count: index 8 is the ninth function, the
  // first past a limit of 8.
  EXPECT_EQ(lf::EersteBovenFormaat(l, 8), 8);
  EXPECT_EQ(lf::EersteBovenFormaat(l, 16), -1);
  EXPECT_EQ(lf::BovenFormaatMelding(8), "Bij het gekozen decodertype zijn slechts 8 functies beschikbaar!");
  EXPECT_EQ(lf::BovenFormaatMelding(1), "Bij het gekozen decodertype is slechts 1 functie beschikbaar!");
  l.Lok[8].Omschrijving = "   ";
  EXPECT_EQ(lf::EersteBovenFormaat(l, 8), -1) << "a blank description is no function";
}

}  // namespace

namespace {

// The action items of the extended functions as the engine reads them: a
// "," or "/" code stays in its item, a "$" in a sound name stays in the name.
TEST(LokFunctieItems, CodesThatLookLikeSeparatorsStayInTheirItem) {
  struct Geval {
    const char* naam;
    std::string tekst;
    std::vector<std::string> items;
  };
  // Two characters open an item, then come pairs of key and code. A comma in a code position
  // belongs to its pair; in a key position it ends the item. So "1x1,A1,2xA0" is 1x with the pairs
  // "1," and "A1", then a separator, then the second item.
  const Geval gevallen[] = {
      {"gewoon", "1xA1B2,2xA0", {"1xA1B2", "2xA0"}},
      {"kickstart 12", "1x1,A1,2xA0", {"1x1,A1", "2xA0"}},
      {"kickstart 15", "1x1/", {"1x1/"}},
      {"lege items", ",,1xA1,", {"1xA1"}},
      {"komma als code aan het eind", "1xA,", {"1xA,"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(u_lok::SplitsActieItems(g.tekst), g.items);
  }
}

TEST(LokFunctieItems, KickstartTwelveReachesTheRunRecord) {
  // The system type is a global that other tests in the same program see too, so the old value is
  // kept here and put back at the end.
  const uint8_t oud = u_varia::DigitaalSysteem;
  u_varia::DigitaalSysteem = u_systemen::kDinamo;
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  // Event 1, kick-start code 32 + 12 = ",".
  u_lok::LeesFunctieItems(*rij, "5", std::string("1x1,"));
  EXPECT_EQ(u_lok::GeefUitFunctie(*rij, "5").Gebeurtenissen[0].Kickstart, 12);
  // The sound joins the kick-start in event 1, index 0. The split is at the last dollar, which
  // leaves the first one in the name and gives a chance of 40.
  u_lok::LeesGeluidItems(*rij, "5", "1xtrein$1.wav$40");
  EXPECT_EQ(u_lok::GeefUitFunctie(*rij, "5").Gebeurtenissen[0].Geluid, "trein$1.wav");
  EXPECT_EQ(u_lok::GeefUitFunctie(*rij, "5").Gebeurtenissen[0].GeluidKans, 40);
  u_lok::VernietigLokRij(rij);
  u_varia::DigitaalSysteem = oud;
}

}  // namespace
