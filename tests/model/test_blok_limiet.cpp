// Blocks: the speed limit in km/h and in decoder steps with its source,
// the run-on corrections by locomotive, train type and arriving block, the
// block type's questions, and the switching of the short/long section.
#include <gtest/gtest.h>

#include "Wissels.h"
#include "u_varrdn_dec.h"

#include "toelatinghulp.h"

// The element headers declare a TBlok of their own at file level, so the
// block is named with its namespace here.

namespace {

// NieuwBlok takes an id and the number shown in texts: id 1 is "blok 10" in the log, id 3 is "uit
// 30". Tests hang local types, decoders and switches on these blocks by plain pointer and detach
// them before the locals disappear.
class Limiet : public ::testing::Test {
 protected:
  void SetUp() override {
    blok = mdi.NieuwBlok(1, 10);
    van = mdi.NieuwBlok(3, 30);
    ander = mdi.NieuwBlok(4, 40);
  }
  // An order left in the queue holds the address of a decoder local to the test body. Emptying the
  // queue drops that address before mdi is destroyed.
  void TearDown() override { mdi.WisselOpdrachten.Wis(); }

  Instellingen inst;
  ModelKlok klok;
  ToelatingMdi mdi;
  ToelatingDiensten diensten;
  u_varrdn::TBlok* blok = nullptr;
  u_varrdn::TBlok* van = nullptr;
  u_varrdn::TBlok* ander = nullptr;
};

}  // namespace

// The block's own 80 is the start, and a lower limit takes over both speed and source. A dynamic
// limit joins in when the advanced mode is on and its action is true; the type's fixed maximum
// when it is not 0 and the type has no minimum. With 40 from the block and 30 from the type the
// answer goes 80, 40, 30; a type maximum of 60 leaves it at 40.
TEST_F(Limiet, SpeedLimitAndItsSource) {
  u_varfil::TFileAclo dynActie, typeActie;
  u_varfil::TFileBtyp type;
  struct Geval {
    const char* naam;
    bool uitgebreid, dynWaar;
    int dynLimiet;
    bool metType, typeWaar;
    int typeLimiet, typeMax, typeMin;
    int snelheid;
    std::string bron;
  };
  const std::vector<Geval> gevallen = {
      {"the block's own", false, false, 40, false, false, 999, 0, 0, 80, "blok"},
      {"dynamic limit, action false", true, false, 40, false, false, 999, 0, 0, 80, "blok"},
      {"dynamic limit, action true", true, true, 40, false, false, 999, 0, 0, 40, "blok (dynamisch blok)"},
      {"dynamic limit outside the advanced mode", false, true, 40, false, false, 999, 0, 0, 80, "blok"},
      {"dynamic limit above the block's", true, true, 90, false, false, 999, 0, 0, 80, "blok"},
      {"block type's dynamic limit lower still", true, true, 40, true, true, 30, 0, 0, 30,
       "blok (dynamisch bloktype)"},
      {"block type's dynamic limit higher", true, true, 40, true, true, 50, 0, 0, 40, "blok (dynamisch blok)"},
      {"block type's dynamic limit, action false", true, false, 40, true, false, 30, 0, 0, 80, "blok"},
      {"block type maximum without minimum", false, false, 40, true, false, 999, 60, 0, 60, "bloktype"},
      {"block type maximum with a minimum", false, false, 40, true, false, 999, 60, 20, 80, "blok"},
      {"block type maximum above the dynamic limit", true, true, 40, true, false, 999, 60, 0, 40,
       "blok (dynamisch blok)"},
      {"block type without maximum", false, false, 40, true, false, 999, 0, 0, 80, "blok"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The switch is global, so each row sets it, and the test turns it off again after the loop.
    u_varia::Uitgebreid = g.uitgebreid;
    u_varrdn::TBlok b;
    b.MaxSnelheid = 80;
    dynActie.waarde = g.dynWaar;
    // The block's dynamic limit sits at index 1 and the type's at index 2; the action and the
    // speed at one index belong together.
    b.DynSnelheidActie[1] = &dynActie;
    b.DynSnelheid[1] = static_cast<int16_t>(g.dynLimiet);
    type.maxsnlhd = static_cast<uint16_t>(g.typeMax);
    type.minsnlhd = static_cast<uint16_t>(g.typeMin);
    typeActie.waarde = g.typeWaar;
    b.BlokType = g.metType ? &type : nullptr;
    b.TypeSnelheidActie[2] = &typeActie;
    b.TypeSnelheid[2] = static_cast<int16_t>(g.typeLimiet);
    // This call also fills MaxSnelheidBron, so it has to come before the check of the source.
    // GeefMaxSnelheidDecoder writes to the same field.
    EXPECT_EQ(b.GeefMaxSnelheid(), g.snelheid);
    EXPECT_EQ(b.MaxSnelheidBron, g.bron);
  }
  u_varia::Uitgebreid = false;
}

// In the text a type minimum does not cancel the type's maximum: 60 with minimum 20 still reads
// 60, where GeefMaxSnelheid falls back to 80. A maximum of 90 or 0 leaves the block's own speed.
TEST_F(Limiet, SpeedLimitText) {
  u_varfil::TFileBtyp type;
  blok->MaxSnelheid = 80;
  struct Geval {
    bool metType;
    int typeMax, typeMin;
    std::string tekst;
  };
  for (const Geval& g : std::vector<Geval>{{false, 0, 0, "80 km/uur"},
                                           {true, 60, 0, "60 km/uur (uit bloktype)"},
                                           {true, 60, 20, "60 km/uur (uit bloktype)"},
                                           {true, 90, 0, "80 km/uur"},
                                           {true, 0, 0, "80 km/uur"}}) {
    SCOPED_TRACE(g.tekst);
    type.maxsnlhd = static_cast<uint16_t>(g.typeMax);
    type.minsnlhd = static_cast<uint16_t>(g.typeMin);
    blok->BlokType = g.metType ? &type : nullptr;
    std::string tekst = "oud";
    blok->GeefMaxSnelheidTekst(tekst);
    EXPECT_EQ(tekst, g.tekst);
  }
  blok->BlokType = nullptr;
}

// The type's step wins when it is below the block's 2. Unlike the maximum in km/h, 0 is a real
// limit here: type step 0 gives 0. An equal step leaves the block as the source.
TEST_F(Limiet, DecoderStepLimit) {
  u_varfil::TFileBtyp type;
  // The source text is expected in lower case, accented letters included: in Latin-1 the byte \xC9
  // is the capital of \xE9.
  type.omschrijving = "Hoofd Spoor \xC9\xC9N";
  blok->MaxSnelheidDecoder = 2;
  struct Geval {
    bool metType;
    uint8_t typeStap;
    uint8_t stap;
    std::string bron;
  };
  for (const Geval& g : std::vector<Geval>{{false, 0, 2, "blok"},
                                           {true, 1, 1, "bloktyp: hoofd spoor \xE9\xE9n"},
                                           {true, 0, 0, "bloktyp: hoofd spoor \xE9\xE9n"},
                                           {true, 2, 2, "blok"}}) {
    SCOPED_TRACE(g.bron);
    type.maxsnlhddec = g.typeStap;
    blok->BlokType = g.metType ? &type : nullptr;
    EXPECT_EQ(blok->GeefMaxSnelheidDecoder(), g.stap);
    EXPECT_EQ(blok->MaxSnelheidBron, g.bron);
  }
  blok->BlokType = nullptr;
}

// A key is a kind letter, an id (none for A), a star and the id of the from-block, with -1 for
// any. The search goes from specific to general: locomotive, train type, everyone, and within each
// the exact from-block before -1. Locomotive 7 from block 4 finds no L7*4 and takes L7*-1, the
// second correction.
TEST_F(Limiet, RunOnCorrectionsInTheirOrder) {
  // Correction i holds i in every value, so the test sees which one applied.
  const std::vector<std::string> sleutels = {"L7*3", "L7*-1", "T5*3", "T5*-1", "A*3", "A*-1"};
  auto vul = [&](size_t vanaf) {
    blok->Doorrijden = std::make_unique<std::vector<std::pair<std::string, u_varrdn::TCorrDoor>>>();
    for (size_t i = vanaf; i < sleutels.size(); ++i) {
      u_varrdn::TCorrDoor c;
      c.Soort = sleutels[i].substr(0, 1);
      const int n = static_cast<int>(i) + 1;
      // Forward and backward differ, so a mix-up shows: the third correction holds 300 and 301 cm,
      // 3 and 13 seconds.
      c.CmVoor = 100 * n;
      c.CmAchter = 100 * n + 1;
      c.SecVoor = n;
      c.SecAchter = 10 + n;
      blok->Doorrijden->emplace_back(sleutels[i], c);
    }
  };
  vul(0);
  struct Geval {
    int32_t lok, type;
    u_varrdn::TBlok* uit;
    int correctie;   // 1-based; 0 none
    std::string tekst;
  };
  // Locomotive 77 and type 55 check that ids are compared whole: they must not match the keys of 7
  // and 5.
  for (const Geval& g : std::vector<Geval>{{7, 5, van, 1, " (L, uit 30)"},
                                           {7, 5, nullptr, 2, " (L)"},
                                           {7, 5, ander, 2, " (L)"},
                                           {77, 5, van, 3, " (T, uit 30)"},
                                           {8, 5, nullptr, 4, " (T)"},
                                           {8, 55, van, 5, " (A, uit 30)"},
                                           {8, 6, ander, 6, " (A)"}}) {
    SCOPED_TRACE(g.tekst);
    std::string tekst = "oud";
    const u_varrdn::TCorrDoor* c = blok->ZoekDoorrijden(g.lok, g.type, tekst, g.uit);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->CmVoor, 100 * g.correctie);
    EXPECT_EQ(tekst, g.tekst);
    // Starting values that no row expects, so an output left untouched would be noticed.
    double cm = -1;
    uint8_t sec = 99;
    for (bool vooruit : {true, false}) {
      blok->GeefDoorrijAfstand(cm, g.lok, tekst, g.uit, vooruit, g.type);
      EXPECT_EQ(cm, 100 * g.correctie + (vooruit ? 0 : 1));
      EXPECT_EQ(tekst, g.tekst);
      blok->GeefDoorrijTijd(sec, g.lok, tekst, g.uit, vooruit, g.type);
      EXPECT_EQ(sec, g.correctie + (vooruit ? 0 : 10));
      EXPECT_EQ(tekst, g.tekst);
    }
  }
  // Without the catch-all: an unknown locomotive and type find nothing.
  vul(0);
  // Takes away A*-1. A*3 remains, but it needs block 3 as the from-block and the calls below pass
  // block 4.
  blok->Doorrijden->pop_back();
  std::string tekst = "oud";
  EXPECT_EQ(blok->ZoekDoorrijden(8, 6, tekst, ander), nullptr);
  EXPECT_EQ(tekst, "");
  uint8_t sec = 99;
  blok->GeefDoorrijTijd(sec, 8, tekst, ander, true, 6);
  EXPECT_EQ(sec, 0);
  EXPECT_EQ(tekst, "");
}

// Without a correction the distance is VarMinSnel itself, 25 here, provided it is not 0, the block
// has no partner, brakes neatly and has a computed stopping place. Each further row breaks one of
// these and gets 0 with an empty text. The run-on time has no such fallback and stays 0.
TEST_F(Limiet, RunOnWithoutCorrectionsAndTheComputedStop) {
  u_varfil::TFileBdyn regel;
  struct Geval {
    const char* naam;
    int varMinSnel;
    bool partner, netjes, berekend;
    double waarde;
    std::string tekst;
  };
  const std::string dyn = " (dynamische minimum snelheid)";
  for (const Geval& g : std::vector<Geval>{{"computed stopping place", 25, false, true, true, 25, dyn},
                                           {"setting off", 0, false, true, true, 0, ""},
                                           {"pair block", 25, true, true, true, 0, ""},
                                           {"not braking neatly", 25, false, false, true, 0, ""},
                                           {"no computed stop", 25, false, true, false, 0, ""}}) {
    SCOPED_TRACE(g.naam);
    u_varia::VarMinSnel = g.varMinSnel;
    blok->ZetPartner(g.partner ? ander : nullptr, g.partner ? &regel : nullptr);
    blok->NetjesAfremmen = g.netjes;
    blok->BerekendeStopplaats = g.berekend;
    double cm = -1;
    std::string tekst = "oud";
    blok->GeefDoorrijAfstand(cm, 7, tekst, van, true, 5);
    EXPECT_EQ(cm, g.waarde);
    EXPECT_EQ(tekst, g.tekst);
    uint8_t sec = 99;
    blok->GeefDoorrijTijd(sec, 7, tekst, van, true, 5);
    EXPECT_EQ(sec, 0);
    EXPECT_EQ(tekst, "");
    // This question weighs fewer conditions than the distance: a partner or the lack of neat
    // braking does not change the answer.
    EXPECT_EQ(blok->IsMinSnelheidVariabel(), g.varMinSnel != 0 && g.berekend);
  }
  // A correction wins over the computed stopping place.
  u_varia::VarMinSnel = 25;
  blok->ZetPartner(nullptr, nullptr);
  blok->NetjesAfremmen = blok->BerekendeStopplaats = true;
  blok->Doorrijden = std::make_unique<std::vector<std::pair<std::string, u_varrdn::TCorrDoor>>>();
  u_varrdn::TCorrDoor c;
  // A correction that is found counts even when it holds 0: the distance becomes 0, not 25.
  c.CmVoor = 0;
  c.SecVoor = 400;   // beyond a byte: the most a byte holds
  blok->Doorrijden->emplace_back("A*-1", c);
  double cm = -1;
  std::string tekst;
  blok->GeefDoorrijAfstand(cm, 7, tekst, van, true, 5);
  EXPECT_EQ(cm, 0);
  EXPECT_EQ(tekst, " (A)");
  uint8_t sec = 0;
  blok->GeefDoorrijTijd(sec, 7, tekst, van, true, 5);
  EXPECT_EQ(sec, 255);
}

TEST_F(Limiet, BlockTypeQuestions) {
  u_varfil::TFileBtyp type;
  EXPECT_FALSE(blok->NegeerVertrekVertraging());
  EXPECT_TRUE(blok->MagKeren());
  blok->BlokType = &type;
  // The opposite of the answers without a type, so the checks below show that the type is
  // consulted.
  type.negeeroptrek = true;
  type.magkeren = false;
  EXPECT_TRUE(blok->NegeerVertrekVertraging());
  EXPECT_FALSE(blok->MagKeren());
  blok->BlokType = nullptr;
}

// Short is chosen when the length is at most KortLangLengte and short is allowed: 80 is short, 81
// is long. The queued position is 1 for short and 0 for long, swapped for an inverted output.
// Without an output number or a decoder the answer is false, with no order and no log line.
TEST_F(Limiet, ShortLongThroughTheSwitchingQueue) {
  u_varrdn::TWisselDec decoder;
  struct Geval {
    const char* naam;
    int uitgang;
    bool metDecoder, omgekeerd;
    int lengte;
    bool kortToegestaan;
    bool kort;
    int stand;   // -1: nothing queued
  };
  const std::vector<Geval> gevallen = {
      {"no output", 0, true, false, 80, true, false, -1},
      {"no decoder", 5, false, false, 80, true, false, -1},
      {"exactly the short length", 5, true, false, 80, true, true, 1},
      {"one cm longer", 5, true, false, 81, true, false, 0},
      {"short not allowed", 5, true, false, 10, false, false, 0},
      {"inverted output, short", 5, true, true, 80, true, true, 0},
      {"inverted output, long", 5, true, true, 81, true, false, 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The checks below count the orders and compare the whole log, so both start empty in each
    // row.
    mdi.WisselOpdrachten.Wis();
    mdi.log.clear();
    blok->KortLangUitgang = static_cast<int16_t>(g.uitgang);
    blok->KortLangDecoder = g.metDecoder ? &decoder : nullptr;
    blok->KortLangOmgekeerd = g.omgekeerd;
    blok->KortLangLengte = 80;
    EXPECT_EQ(blok->SchakelKortLang(g.lengte, g.kortToegestaan), g.kort);
    if (g.stand < 0) {
      EXPECT_TRUE(mdi.WisselOpdrachten.Leeg());
      EXPECT_TRUE(mdi.log.empty());
      continue;
    }
    ASSERT_EQ(mdi.WisselOpdrachten.Aantal(), 1u);
    const TWisselOpdracht& r = mdi.WisselOpdrachten[0];
    EXPECT_EQ(r.Decoder, &decoder);
    EXPECT_EQ(r.Nummer, 5);
    EXPECT_EQ(r.Stand, g.stand);
    EXPECT_EQ(r.Code, 255);
    EXPECT_EQ(r.EcosStand, 255);
    EXPECT_EQ(r.Prioriteit, 3);
    EXPECT_FALSE(r.IsSein || r.Enkel || r.IsOntkoppel || r.Modus1 || r.Modus2);
    EXPECT_EQ(r.Tijdstip, 0);
    EXPECT_EQ(mdi.log, std::vector<std::string>{std::string("Kort/lang: blok 10 schakelt voor ") +
                                                (g.kort ? "kort" : "lang") + " op 5."});
  }
  // The block keeps the settings of the last row: output 5, the decoder, inverted, short length
  // 80. The two calls below rely on them, and on a queue without that row's order.
  mdi.WisselOpdrachten.Wis();
  // The two fixed choices: short at the short length, long one cm above it.
  EXPECT_TRUE(blok->SchakelKortLangVoorLengte(true));
  EXPECT_FALSE(blok->SchakelKortLangVoorLengte(false));
  ASSERT_EQ(mdi.WisselOpdrachten.Aantal(), 2u);
  EXPECT_EQ(mdi.WisselOpdrachten[0].Stand, 0);   // still inverted
  EXPECT_EQ(mdi.WisselOpdrachten[1].Stand, 1);
  blok->KortLangDecoder = nullptr;
}

// With a switch control attached, the result goes to its Aan (true for short) instead of into the
// queue. The log still gets a line per call.
TEST_F(Limiet, ShortLongThroughASwitchControl) {
  u_varrdn::TWisselDec decoder;
  Wissels::TSchakelaar schakelaar;
  blok->KortLangUitgang = 5;
  blok->KortLangDecoder = &decoder;
  blok->KortLangLengte = 80;
  blok->ZetKortLangSchakelaar(&schakelaar);
  EXPECT_EQ(blok->KortLangSchakelaar, &schakelaar);
  EXPECT_TRUE(blok->SchakelKortLang(60, true));
  EXPECT_TRUE(schakelaar.Aan);
  EXPECT_FALSE(blok->SchakelKortLang(90, true));
  EXPECT_FALSE(schakelaar.Aan);
  EXPECT_TRUE(mdi.WisselOpdrachten.Leeg());   // the switch sends, not the block
  EXPECT_EQ(mdi.log.size(), 2u);
  blok->KortLangSchakelaar = nullptr;
  blok->KortLangDecoder = nullptr;
}
