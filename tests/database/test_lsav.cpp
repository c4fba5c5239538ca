/*
 * Checks the LSAV line, which stores the state of one locomotive in a fixed row of columns, in
 * both directions, and then the packed texts that some columns hold. GeefLsavRegel writes the tag,
 * the fields and the line end; LeesLsavVelden expects the fields without the tag, so round trips
 * cut off the five characters of LSAV and its TAB. Empty or missing fields take defaults.
 */
#include <gtest/gtest.h>

#include "berichten.h"
#include "u_lok_lsav.h"
#include "u_varia.h"
#include "veldlezer.h"

using namespace u_lok;

namespace {

// Splits a written line so that an index equals its column; a whole line counts 1 + kLsavVelden
// items once the empty one behind the last TAB is dropped.
std::vector<std::string> Velden(const std::string& regel) {
  EXPECT_EQ(regel.substr(regel.size() - 2), "\r\n");
  std::vector<std::string> v = veldlezer::SplitsItems(regel.substr(0, regel.size() - 2), '\t');
  EXPECT_EQ(v.back(), "");  // every field is followed by a TAB
  v.pop_back();
  return v;  // v[0] is the tag, v[n] position n
}

}  // namespace

TEST(LsavRegel, AShortLineGivesTheDefaults) {
  // The default of GeheleDetectie is taken from the setting while reading, so the setting can go
  // back before the checks.
  u_varia::WisselsVrij = true;
  TFileLsav r = LeesLsavVelden("7\t");
  u_varia::WisselsVrij = false;
  EXPECT_EQ(r.LokId, 7);
  EXPECT_EQ(r.HuidigBlok, 0);
  EXPECT_FALSE(r.Automatisch);
  EXPECT_TRUE(r.Vooruit);
  EXPECT_EQ(r.TreinLengte, 999);
  EXPECT_EQ(r.VertrekTijd, 2147483647);
  EXPECT_EQ(r.Handregelaar, -1);
  EXPECT_EQ(r.PartnerLok, -1);
  EXPECT_EQ(r.VoorrangPositie, 0);
  EXPECT_EQ(r.StopBijPunten, 1);
  EXPECT_EQ(r.LokByte7, -1);
  EXPECT_TRUE(r.GeheleDetectie);  // absent: the setting's default
  EXPECT_FALSE(LeesLsavVelden("7\t").GeheleDetectie);
  u_varia::DigitaalSysteem = 3;  // HCCM
  EXPECT_TRUE(LeesLsavVelden("7\t").GeheleDetectie);
  // Position 1 is the 7 and 85 empty fields follow, so FALSE lands on position 87; a written value
  // wins over the setting.
  EXPECT_FALSE(LeesLsavVelden(std::string("7\t") + std::string(85, '\t') + "FALSE\t").GeheleDetectie);
  u_varia::DigitaalSysteem = 0;
  EXPECT_THROW(LeesLsavVelden("7\tdrie\t"), veldlezer::ConversieFout);
}

TEST(LsavRegel, WritesAllPositionsInTheirColumnsAndReadsThemBack) {
  TFileLsav r;
  r.LokId = 7;
  r.HuidigBlok = 12;
  r.Automatisch = true;
  r.Bezetmeldpunten = "#B12|V13";
  r.TreinLengte = 180;
  r.StapCorrectie = -2;
  r.Handregelaar = 0;
  // The literal is split because the B would otherwise be read as a third hex digit after 86.
  r.Functies = "A\x86" "B\x80";
  r.LimietSnelheid = 40;
  r.IntervalAfstand = 1500.4;
  // Stored in thousandths: 123456.4 becomes 123456 and reads back as 123.456. The time below goes
  // in tenths, 35.4 to 35, and reads back as 3.5.
  r.AfstandTotaal = 123.4564;
  r.TijdTotaal = 3.54;
  r.LimietTijd = 1.5;
  r.FoutTeller = 3;
  r.RouteHerhaald = true;
  std::string regel = GeefLsavRegel(r);
  std::vector<std::string> v = Velden(regel);
  ASSERT_EQ(v.size(), 1u + kLsavVelden);
  EXPECT_EQ(v[0], "LSAV");
  EXPECT_EQ(v[7], "FALSE");
  EXPECT_EQ(v[13], "TRUE");
  EXPECT_EQ(v[33], "180");
  EXPECT_EQ(v[35], "-2");
  EXPECT_EQ(v[62], "TRUE");
  EXPECT_EQ(v[64], "0");
  EXPECT_EQ(v[121], "1500");
  EXPECT_EQ(v[131], "123456");
  EXPECT_EQ(v[132], "35");
  EXPECT_EQ(v[142], "15");
  EXPECT_EQ(v[143], "1");
  EXPECT_EQ(v[145], "3");
  EXPECT_EQ(v[158], "TRUE");

  TFileLsav t = LeesLsavVelden(std::string_view(regel).substr(5));
  EXPECT_EQ(t.HuidigBlok, 12);
  EXPECT_EQ(t.Functies, r.Functies);
  EXPECT_EQ(t.StapCorrectie, -2);
  EXPECT_DOUBLE_EQ(t.AfstandTotaal, 123.456);
  EXPECT_DOUBLE_EQ(t.TijdTotaal, 3.5);
  EXPECT_EQ(t.FoutTeller, 3);
  EXPECT_TRUE(t.RouteHerhaald);
  EXPECT_EQ(GeefLsavRegel(t), regel);
}

TEST(LsavRegel, AnOverflowWritesZeroAndKeepsTheLaterColumns) {
  platform::BerichtVanger vanger;
  TFileLsav r;
  r.IntervalAfstand = 1e12;
  r.AfstandTotaal = 5e6;  // five million km in thousandths: too big
  r.TijdTotaal = 12.3;
  r.ServiceAfstand = -3e9;
  r.LimietTijd = 7;
  r.LokVlag6 = true;
  r.Treintype = 4;
  std::vector<std::string> v = Velden(GeefLsavRegel(r));
  ASSERT_EQ(v.size(), 1u + kLsavVelden);
  EXPECT_EQ(v[121], "0");
  EXPECT_EQ(v[131], "0");
  EXPECT_EQ(v[132], "123");
  EXPECT_EQ(v[133], "0");
  EXPECT_EQ(v[142], "70");
  EXPECT_EQ(v[143], "1");
  EXPECT_EQ(v[144], "TRUE");
  EXPECT_EQ(v[146], "4");
  ASSERT_EQ(vanger.logregels.size(), 1u);
  EXPECT_EQ(vanger.logregels[0], "Niet alle gegevens van positie goed opgeslagen!");
}

TEST(LsavRegel, TheDepartureMinuteTravelsAsALetterAndTheRecordStaysAsItWas) {
  TFileLsav r;
  // Stored as A plus the minute, so 17 becomes R and 0 becomes A; raw, the minutes 9, 10 and 13
  // would be a TAB or a line end inside the line.
  r.VertrekMinuut = std::string(1, '\x11');  // minute 17
  std::string eerste = GeefLsavRegel(r);
  EXPECT_EQ(r.VertrekMinuut, std::string(1, '\x11'));
  EXPECT_EQ(GeefLsavRegel(r), eerste);  // writing twice stores the same
  EXPECT_EQ(Velden(eerste)[67], "R");
  EXPECT_EQ(LeesLsavVelden(std::string_view(eerste).substr(5)).VertrekMinuut, std::string(1, '\x11'));
  r.VertrekMinuut = std::string(1, '\0');
  EXPECT_EQ(Velden(GeefLsavRegel(r))[67], "A");

  // Position 59 above 65000 reads as 1.
  std::string regel = "1\t";
  for (int i = 2; i < 59; ++i) regel += "\t";
  EXPECT_EQ(LeesLsavVelden(regel + "65535\t").KeerMoment, 1);
  EXPECT_EQ(LeesLsavVelden(regel + "65000\t").KeerMoment, 65000);
}

TEST(LsavTeksten, FunctionsTractionPointsAndIds) {
  std::string f = GeefFunctieTekst({{'A', 2, true}, {'B', 0, false}});
  // 0x80 alone is stand 0 and off; the low bits of 0x86 hold stand 2 and on.
  EXPECT_EQ(f, "A\x86" "B\x80");
  auto terug = LeesFunctieTekst(f);
  ASSERT_EQ(terug.size(), 2u);
  EXPECT_EQ(terug[0].Toets, 'A');
  EXPECT_EQ(terug[0].Stand, 2);
  EXPECT_TRUE(terug[0].Aan);
  EXPECT_FALSE(terug[1].Aan);

  auto t = LeesTractieTekst("12|voor,14|opz|voor,x|opz");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].LokId, 12);
  EXPECT_TRUE(t[0].Voor);
  EXPECT_FALSE(t[0].Opz);
  EXPECT_TRUE(t[1].Opz && t[1].Voor);
  EXPECT_EQ(GeefTractieTekst(t), "12|voor,14|opz|voor");

  EXPECT_EQ(GeefBezetmeldpuntenTekst({}), "#");
  // After a # the parts are split at |, so the blank in "Rijden 4" stays; without a # blanks are
  // the separators.
  EXPECT_EQ(LeesBezetmeldpuntenTekst("#B12|V13|Rijden 4"),
            (std::vector<std::string>{"B12", "V13", "Rijden 4"}));
  EXPECT_EQ(LeesBezetmeldpuntenTekst("  5 12"), (std::vector<std::string>{"5", "12"}));

  // Reading stops at the first id the function refuses, so the 5 behind 99 is lost too.
  EXPECT_EQ(LeesIdLijst("4,99,5", [](int32_t id) { return id != 99; }), (std::vector<int32_t>{4}));
  EXPECT_EQ(LeesIdLijst("4,5"), (std::vector<int32_t>{4, 5}));
}

TEST(LsavTeksten, PendingRouteActions) {
  // Items are split at $ and their parts at *. Five parts are enough for an item, three are not;
  // in the short item the x and the missing part read as 0.
  auto a = LeesRouteActiesTekst("12*B5*0*0*S*0*0*40*0*0*3*20*5*0*1$1*2*3$9*7*x*1*E");
  ASSERT_EQ(a.size(), 2u);  // the item of three parts is skipped
  EXPECT_EQ(a[0].Doel, "B5");
  EXPECT_EQ(a[0].Moment, "S");
  EXPECT_EQ(a[0].Snelheid, 40);
  EXPECT_EQ(a[0].Geldigheid, 3);
  EXPECT_EQ(a[0].GeldigCm, 20);
  EXPECT_TRUE(a[0].OpheffenStop);
  EXPECT_EQ(a[1].Treintype, 0);  // not a number
  EXPECT_EQ(a[1].BewaarModus, 0);  // missing
  EXPECT_EQ(GeefRouteActiesTekst({a[0]}), "12*B5*0*0*S*0*0*40*0*0*3*20*5*0*1");
}
