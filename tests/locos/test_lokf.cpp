// The texts of the extended locomotive functions: action codes, the three
// item lists (old and new row characters, codes that look like separators),
// the order of the entries and column copy and paste.
#include <gtest/gtest.h>

#include "u_lokf.h"

namespace {

// Row 1 is byte 131, row 9 is 139 and row 11 is 141. These bytes lie above ASCII, so they cannot
// be taken for the old row digits.
std::string R(int Rij) { return std::string(1, static_cast<char>(130 + Rij)) + ":"; }

TEST(LokfActies, CodesAndCaptions) {
  const uint8_t tijden[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<std::string> teksten = u_lokf::ActieTeksten(tijden);
  // Four plain entries and four groups of ten delays make 4 + 4 * 10 = 44. The groups start at 4,
  // 14, 24 and 34, so 33 is the last of the third group and shows the tenth delay.
  ASSERT_EQ(teksten.size(), 44u);
  struct Geval {
    int actie;
    char code;
    const char* tekst;
  };
  const Geval gevallen[] = {
      {0, 0, "-"},
      {1, 'A', "Aan"},
      {2, 'U', "Uit"},
      {3, 'T', "Toggle"},
      {6, static_cast<char>(102), "Aan na 3s"},  // "@2" is the third delay
      {7, static_cast<char>(103), "Aan na 4s"},
      {14, static_cast<char>(140), "Uit na 1s"},
      {33, static_cast<char>(189), "10s aan"},
      {43, static_cast<char>(229), "Toggle na 10s"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    EXPECT_EQ(u_lokf::ActieCode(g.actie), g.code);
    EXPECT_EQ(teksten[static_cast<size_t>(g.actie)], g.tekst);
    if (g.actie > 0) {
      EXPECT_EQ(u_lokf::ActieVanCode(g.code), g.actie);
    }
  }
  // Two actions sharing a code would fail here, because the way back can return only one of them.
  for (int a = 1; a < u_lokf::kActies; ++a) EXPECT_EQ(u_lokf::ActieVanCode(u_lokf::ActieCode(a)), a) << a;
  EXPECT_EQ(u_lokf::ActieVanCode('x'), -1);
  // The light offers no toggles.
  const std::vector<std::string> licht = u_lokf::ActieTeksten(tijden, true);
  // Toggle and its ten delays account for 11 texts, which would leave 33; a count of 23 means that
  // ten more are not offered either.
  ASSERT_EQ(licht.size(), 23u);
  EXPECT_EQ(licht[3], "Aan na 1s");
  // Without Toggle at position 3 the later entries move up one, so light entry 3 is action 4.
  // Action 3 has no place in the light list and gives -1.
  EXPECT_EQ(u_lokf::LichtNaarActie(3), 4);
  EXPECT_EQ(u_lokf::ActieNaarLicht(4), 3);
  EXPECT_EQ(u_lokf::ActieNaarLicht(3), -1);
}

TEST(LokfActies, TextsReadAndWrittenAgain) {
  struct Geval {
    const char* naam;
    std::string in;
    std::string uit;  // written again
  };
  // After the row prefix come pairs of a column key and a code byte; a comma in a key position
  // ends the row. Rows come out in ascending order, whatever order they came in. The old digit 1
  // is row 1, but 9 is row 10. Byte \x8e would be row 12.
  const Geval gevallen[] = {
      {"edge case: function 4 Aan na @2s in row 1", R(1) + "D\x66", R(1) + "D\x66"},
      {"two pairs and two rows", R(1) + "AAB\x8c," + R(11) + "CT", R(1) + "AAB\x8c," + R(11) + "CT"},
      {"old row digit (9 = row 10)", "1:AA,9:BU", R(1) + "AA," + R(10) + "BU"},
      {"kick-start 12 is a comma", R(9) + "1,," + R(1) + "AA", R(1) + "AA," + R(9) + "1,"},
      {"kick-start 15 is a slash", R(9) + "1/", R(9) + "1/"},
      {"unknown row character dropped", std::string("\x8e:AA,") + R(2) + "BA", R(2) + "BA"},
      {"odd tail ignored", R(3) + "AAB", R(3) + "AA"},
      {"empty", "", ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(u_lokf::SchrijfActies(u_lokf::LeesActies(g.in)), g.uit);
  }
  const u_lokf::TActieRijen rijen = u_lokf::LeesActies(R(9) + "1,A" + "\x66");
  // The comma after key 1 is kick-start 32 + 12 = 44, so reading goes on with the pair of A in the
  // same row.
  EXPECT_EQ(u_lokf::GeefActie(rijen[9], '1'), ',');
  EXPECT_EQ(u_lokf::GeefActie(rijen[9], 'A'), '\x66');
}

TEST(LokfActies, CleanupKeepsOnlyLiveColumns) {
  // Row 1 holds A and D, row 2 only D, row 9 only key 1. With A as the one live key, rows 2 and 9
  // lose all their pairs, and an emptied row is not written.
  const std::string tekst = R(1) + "AADU," + R(2) + "DT," + R(9) + "1/";
  EXPECT_EQ(u_lokf::SchoonActies(tekst, "A"), R(1) + "AA");
  EXPECT_EQ(u_lokf::SchoonActies(tekst, "D1"), R(1) + "DU," + R(2) + "DT," + R(9) + "1/");
  EXPECT_EQ(u_lokf::SchoonActies(tekst, ""), "");
}

TEST(LokfGeluiden, NamesWithColonAndDollarKeepTheirPath) {
  struct Geval {
    const char* naam;
    std::string in;
    int rij;
    std::string bestand;
    int kans;
  };
  // The first colon ends the row prefix, so the colon of a drive letter belongs to the name. The
  // last dollar starts the chance, so a$b.wav$7 gives 7; without a dollar the chance is 100.
  const Geval gevallen[] = {
      {"drive letter", R(3) + "C:\\geluid\\fluit.wav$50", 3, "C:\\geluid\\fluit.wav", 50},
      {"dollar in the name", R(1) + "a$b.wav$7", 1, "a$b.wav", 7},
      {"old row digit", "2:toet.wav$100", 2, "toet.wav", 100},
      {"no chance", R(4) + "toet.wav", 4, "toet.wav", 100},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const u_lokf::TGeluiden rijen = u_lokf::LeesGeluiden(g.in);
    EXPECT_EQ(rijen[static_cast<size_t>(g.rij)].Bestand, g.bestand);
    EXPECT_EQ(rijen[static_cast<size_t>(g.rij)].Kans, g.kans);
  }
  u_lokf::TGeluiden rijen;
  rijen[5] = {"C:\\x.wav", 30};
  EXPECT_EQ(u_lokf::SchrijfGeluiden(rijen), R(5) + "C:\\x.wav$30");
  EXPECT_FALSE(u_lokf::IsGeldigeGeluidsnaam("a,b.wav"));
  EXPECT_TRUE(u_lokf::IsGeldigeGeluidsnaam("a$b.wav"));
}

TEST(LokfSchakels, ShortOrIncompleteItemsAreSkipped) {
  // An item is row, Nummer, Afbuigend and Soort. The second lacks its Soort and the fourth has
  // number 0, which is also what an empty row holds, so neither is written again.
  const u_lokf::TSchakels rijen =
      u_lokf::LeesSchakels(R(1) + "12:1:3," + R(2) + "5:0," + "3:7:0:2," + R(4) + "0:1:3");
  EXPECT_EQ(rijen[1].Nummer, 12);
  EXPECT_TRUE(rijen[1].Afbuigend);
  EXPECT_EQ(rijen[1].Soort, 3);
  EXPECT_EQ(rijen[2].Nummer, 0) << "two values only";
  EXPECT_EQ(rijen[3].Nummer, 7) << "old row digit";
  EXPECT_EQ(rijen[4].Nummer, 0) << "number 0";
  EXPECT_EQ(u_lokf::SchrijfSchakels(rijen), R(1) + "12:1:3," + R(3) + "7:0:2");
}

u_lokf::TBlokNummers Blokken() {
  u_lokf::TBlokNummers b;
  b.Bestand = true;
  // Entries store the id and captions show the number: id 102 appears as "Blok 2".
  b.IdNr = {{101, 1}, {102, 2}, {103, 3}};
  return b;
}

// A Blok of 0 stands for every block, a Van of -1 for no particular block of origin.
u_varfil::TFileLokf Lf(int32_t Blok, int32_t Van, std::string Acties) {
  u_varfil::TFileLokf f;
  f.BlokIdIn = Blok;
  f.BlokIdUit = Van;
  f.LocFunc = std::move(Acties);
  return f;
}

std::vector<std::string> Teksten(const std::vector<u_lokf::TRegel>& Regels) {
  std::vector<std::string> uit;
  for (const auto& r : Regels) uit.push_back(u_lokf::RegelTekst(r));
  return uit;
}

TEST(LokfRegels, LoadedInOrderWithoutGoneBlocks) {
  // Nine entries give six lines. Id 999 is unknown, as block and as origin, and the entry for 101
  // holds no actions, so these three go. The rest is ordered by block number, with the line
  // without an origin ahead of those with one.
  const u_varfil::TLokfLijst bestand = {Lf(103, 101, "x"), Lf(103, -1, "x"), Lf(102, 103, "x"), Lf(0, -1, "x"),
                                        Lf(102, -1, "x"),  Lf(103, 102, "x"), Lf(999, -1, "x"), Lf(102, 999, "x"),
                                        Lf(101, -1, "")};
  EXPECT_EQ(Teksten(u_lokf::LaadRegels(bestand, Blokken())),
            (std::vector<std::string>{"In ieder blok", "Blok 2", "Blok 3", "Blok 2 komend uit blok 3",
                                      "Blok 3 komend uit blok 1", "Blok 3 komend uit blok 2"}));
  // Edge case: the only entry's block is gone: just "In ieder blok".
  EXPECT_EQ(Teksten(u_lokf::LaadRegels({Lf(999, -1, "x")}, Blokken())), (std::vector<std::string>{"In ieder blok"}));
  // Without a block file nothing is known to be gone.
  EXPECT_EQ(u_lokf::LaadRegels({Lf(999, -1, "x")}, u_lokf::TBlokNummers{}).size(), 2u);
}

TEST(LokfKlem, ColumnCopiedAndPastedKeepsSeparatorCodes) {
  std::vector<u_lokf::TRegel> regels = u_lokf::LaadRegels(
      {Lf(0, -1, R(9) + "1/" + "A" + "A"), Lf(102, -1, R(9) + "1,"), Lf(103, 101, R(1) + "BU")}, Blokken());
  ASSERT_EQ(regels.size(), 3u);
  // The head names the entry copied, -1|-1 for all of them. Items follow, divided by tabs: block,
  // origin, row and the bare code, since the column pasted into supplies the key. The entry 103
  // from 101 has nothing under key 1 and yields no item.
  const std::string alle = u_lokf::KopieerKolom(regels, '1', nullptr);
  EXPECT_EQ(alle, "-1|-1|0/-1/" + R(9) + "/\t102/-1/" + R(9) + ",");
  EXPECT_EQ(u_lokf::KopieerKolom(regels, '1', &regels[1]), "102|-1|102/-1/" + R(9) + ",");

  // Into column B of every entry: B's former actions go, the copied ones come.
  ASSERT_TRUE(u_lokf::PlakKolom(regels, 'B', alle, Blokken()));
  EXPECT_EQ(regels[0].Acties, R(9) + "1/AAB/");
  EXPECT_EQ(regels[1].Acties, R(9) + "1,B,");
  // This entry held only B actions and the copied text has no item for it, so the paste leaves it
  // empty.
  EXPECT_EQ(regels[2].Acties, "");

  // An item for an entry that is missing makes it, when its blocks exist.
  std::vector<u_lokf::TRegel> leeg = u_lokf::LaadRegels({}, Blokken());
  // Block 101 exists and gets an entry; 999 does not and is passed over, while the paste as a
  // whole still succeeds.
  ASSERT_TRUE(u_lokf::PlakKolom(leeg, 'C', "-1|-1|101/-1/" + R(2) + "A\t999/-1/" + R(2) + "A", Blokken()));
  EXPECT_EQ(Teksten(leeg), (std::vector<std::string>{"In ieder blok", "Blok 1"}));
  EXPECT_EQ(leeg[1].Acties, R(2) + "CA");
  EXPECT_FALSE(u_lokf::PlakKolom(leeg, 'C', "geen klem", Blokken()));
}

TEST(LokfKolommen, ExtendedFunctionsLightAndKickStart) {
  u_lokfunctie::TFunctieLijsten f = u_lokfunctie::MaakLijsten(8, 4);
  f.Lok[0].Omschrijving = "Fluit";
  f.Lok[0].Gedrag = u_lokfunctie::kUitgebreid;
  f.Lok[1].Omschrijving = "Rook";  // not extended
  f.Lok[3].Gedrag = u_lokfunctie::kUitgebreid;  // no description
  f.Stuur[0].Omschrijving = "Hoorn";
  f.Stuur[0].Gedrag = u_lokfunctie::kUitgebreid;
  // A function becomes a column only with both a description and kUitgebreid, which leaves out
  // Lok[1] and Lok[3]. The light is there under either set of flags used here.
  const auto kol = u_lokf::BepaalFunctieKolommen(f, true, true, false, false);
  EXPECT_EQ(u_lokf::Sleutels(kol), "Aa0");
  EXPECT_EQ(kol[1].Titel, "> Hoorn <");
  EXPECT_EQ(kol[2].Titel, "Licht");
  EXPECT_EQ(u_lokf::BepaalFunctieKolommen(f, false, false, true, true).back().Titel, "Kickstart");
  EXPECT_EQ(u_lokf::Sleutels(u_lokf::BepaalFunctieKolommen(f, false, false, true, true)), "01");
}

}  // namespace
