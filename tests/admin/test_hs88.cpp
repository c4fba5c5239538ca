// The rules of detector module renumbering: which numbers move and where,
// the texts that hold them, and the checks on the chosen ranges.
#include <gtest/gtest.h>

#include "u_f_hs88.h"

namespace hs88_test {

using namespace u_f_hs88;

// Checks the renumbering rules on plain numbers, strings and range selections, with no database
// involved. Detector numbers are module times 100 plus input, positive for kind S and negative for
// kind H, so a move adds a multiple of 100 and may flip the sign. The helper builds such a move by
// hand and needs a non-empty module list, because it reads the first element. The last test lets
// ControleerKeuze fill the same record from a selection and feeds it to HernummerBezetmelder.
THernummering Verplaats(char bron, std::vector<int> modules, char doel, int start) {
  THernummering h;
  h.BronSoort = bron;
  h.BronModules = modules;
  h.DoelSoort = doel;
  h.DoelStart = start;
  // Widened to 64 bits before the multiplication, so a distant start cannot overflow an int.
  // Modules 3 and 4 to 7 give 400.
  h.Verschuiving = (static_cast<int64_t>(start) - modules.front()) * 100;
  return h;
}

TEST(Hs88, OneDetector) {
  const THernummering s34naar7 = Verplaats('S', {3, 4}, 'S', 7);
  // A change of kind shifts the absolute value and then flips the sign: 203 - 100 = 103, stored as
  // -103.
  const THernummering s2naarH1 = Verplaats('S', {2}, 'H', 1);
  const THernummering h2naarS5 = Verplaats('H', {2}, 'S', 5);
  // Module 21474836 starts at 2147483600; one module further, 2147483601 would become 2147483701,
  // past the 32-bit maximum of 2147483647.
  const THernummering grens = Verplaats('S', {21474836}, 'S', 21474837);
  struct {
    const THernummering& h;
    int32_t oud, nieuw;
  } gevallen[] = {
      {s34naar7, 305, 705},   {s34naar7, 416, 816},   {s34naar7, 501, 501}, {s34naar7, 0, 0},
      {s34naar7, -305, -305},  // the other kind stays even with its module in the list
      {s2naarH1, 203, -103},  {s2naarH1, -203, -203}, {h2naarS5, -216, 516}, {h2naarS5, 216, 216},
      // Near the end of the range: computed without overflow, and what does
      // not fit stays as it was.
      {grens, 2147483601, 2147483601}, {grens, -2147483601, -2147483601},
  };
  for (const auto& g : gevallen) EXPECT_EQ(HernummerBezetmelder(g.oud, g.h), g.nieuw) << g.oud;
}

TEST(Hs88, DetectorsInTexts) {
  const THernummering h = Verplaats('S', {3}, 'S', 7);
  struct {
    std::string oud, nieuw;
  } lijsten[] = {{"301,302,*,L5,401,abc,,-301", "701,702,*,L5,401,abc,,-301"}, {"", ""}, {"305", "705"}};
  for (const auto& g : lijsten) EXPECT_EQ(HernummerLijst(g.oud, ',', h), g.nieuw) << g.oud;
  // The leading zero is lost because the text is rewritten from its number; the next two texts do
  // not read as a 32-bit number and stay literal.
  EXPECT_EQ(HernummerTekst("0305", h), "705");
  EXPECT_EQ(HernummerTekst("3 05", h), "3 05");
  EXPECT_EQ(HernummerTekst("99999999999999", h), "99999999999999");
  // Entries are split at the bar and the detector sits between @ and #; an entry that is just a
  // number is renumbered too.
  EXPECT_EQ(HernummerBezetpunten("1,2@301#5#x|402#1|305", h), "1,2@701#5#x|402#1|705");
  EXPECT_EQ(HernummerBezetpunten("zonder apenstaart 301", h), "zonder apenstaart 301");
  // Alternatives: only the first item of each entry is a detector.
  struct {
    std::string oud, nieuw;
  } alternatieven[] = {{"301,0|402,301|305,12", "701,0|402,301|705,12"}, {"", ""}, {"305", "705"},
                       {"|301,3|", "|701,3|"}, {"L3,301", "L3,301"}};
  // In "402,301" the 301 belongs to the moved module but is the second item, so it stays.
  for (const auto& g : alternatieven) EXPECT_EQ(HernummerAlternatieven(g.oud, h), g.nieuw) << g.oud;
}

TEST(Hs88, ModuleOfADisplayText) {
  struct {
    const char* tekst;
    bool oud;
    int module;
  } gevallen[] = {{"3.01", false, 3},   {"H12.01 tot H12.16", false, 12}, {"HH2.01", false, 2}, {"33", true, 3},
                  {"1 tot 16", true, 1}, {"H4.01", true, 4},             {"x.01", false, 0},  {"", false, 0}};
  // With the flag set, plain numbers count through in sixteens: 33 is the first input after two
  // full modules, so module 3. Text without a usable number gives 0.
  for (const auto& g : gevallen) EXPECT_EQ(GeefModuleNummer(g.tekst, g.oud), g.module) << g.tekst;
}

TEST(Hs88, RangesOfSixteen) {
  std::vector<std::string> teksten;
  for (int m = 1; m <= 2; ++m)
    for (int i = 1; i <= 16; ++i) teksten.push_back(std::to_string(m) + "." + (i < 10 ? "0" : "") + std::to_string(i));
  // One input short of sixteen, so module 3 must yield no range.
  for (int i = 1; i <= 15; ++i) teksten.push_back("3." + std::to_string(i));
  EXPECT_EQ(MaakReeksen(teksten), (std::vector<std::string>{"1.01 tot 1.16", "2.01 tot 2.16"}));
}

TEST(Hs88, ChecksOnTheChosenRanges) {
  const std::vector<std::string> reeksen = {"1.01 tot 1.16", "2.01 tot 2.16", "3.01 tot 3.16",
                                            "4.01 tot 4.16", "H1.01 tot H1.16", "H2.01 tot H2.16"};
  struct Geval {
    const char* wat;
    std::vector<bool> gekozen;
    // Counts from 1 into reeksen, with 0 for no choice: target 4 is "4.01 tot 4.16", and a second
    // module from there would land on H1.
    int doel;
    const char* melding;
  } gevallen[] = {
      {"none", {0, 0, 0, 0, 0, 0}, 1, "Geen item geselecteerd in: \"welke reeks verplaatsen\"!"},
      {"gap", {0, 1, 0, 1, 0, 0}, 1, "Geen aaneengesloten serie in de reeks te verplaatsen!"},
      {"mixed kinds", {0, 0, 0, 1, 1, 0}, 1, "Er kan slechts 1 type S88 tegelijk worden geconverteerd!"},
      {"same start", {0, 1, 1, 0, 0, 0}, 2, "Overzetten naar zelfde beginpunt heeft geen nut!"},
      {"no target", {0, 1, 0, 0, 0, 0}, 0, "Selecteer nog het nieuwe beginpunt!"},
      {"past the end", {1, 1, 0, 0, 0, 0}, 6, "Er zijn te weinig plaatsen in de reeks naar"},
      {"onto the other kind", {1, 1, 0, 0, 0, 0}, 4, "Bij het hernummeren in de nieuwe reeks kom je uit op een ander type S88!"},
      {"fits", {0, 0, 1, 1, 0, 0}, 1, ""},
      {"onto HSI-88", {0, 1, 0, 0, 0, 0}, 5, ""},
      {"last two", {1, 1, 0, 0, 0, 0}, 5, ""},
  };
  for (const Geval& g : gevallen) {
    THernummering h;
    EXPECT_EQ(ControleerKeuze(reeksen, g.gekozen, g.doel, false, h), g.melding) << g.wat;
  }
  THernummering h;
  ASSERT_EQ(ControleerKeuze(reeksen, {0, 0, 1, 1, 0, 0}, 1, false, h), "");
  EXPECT_EQ(h.BronSoort, 'S');
  EXPECT_EQ(h.BronModules, (std::vector<int>{3, 4}));
  EXPECT_EQ(h.DoelStart, 1);
  EXPECT_EQ(h.Verschuiving, -200);
  EXPECT_EQ(HernummerBezetmelder(416, h), 216);
  // The record is reused on purpose: if modules 3 and 4 were left in it, 203 would not move.
  ASSERT_EQ(ControleerKeuze(reeksen, {0, 1, 0, 0, 0, 0}, 5, false, h), "");
  EXPECT_EQ(h.DoelSoort, 'H');
  EXPECT_EQ(HernummerBezetmelder(203, h), -103);
}

}  // namespace hs88_test
