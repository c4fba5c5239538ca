// The number lists that windows build from the digital parts.
#include <gtest/gtest.h>

#include <QComboBox>

#include "afbreken.h"
#include "berichten.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"

using namespace u_prcfil;
using u_varfil::TFileBztm;

namespace {

// Builds a small set of digital parts in memory and checks the number lists derived from it. Deel
// appends a part to the global list, and Bezet asks for the detector numbers of a kind given as
// argument, whatever DigitaalSysteem says. Functions without such an argument follow that global,
// so their tests set it first. The catcher lives as long as the test and gathers the messages of
// all its steps.
class Nummerlijsten : public ::testing::Test {
 protected:
  // Tests also call this halfway to start again with an empty list and the standard settings. It
  // does not clear the caught messages, nor does it touch DefFuncType.
  void SetUp() override {
    u_varfil::LijstBztm = std::make_unique<u_varfil::TLijst<TFileBztm>>();
    u_varia::BztNaamOld = false;
    u_varia::DinVersie = 21;
    u_varia::DigitaalSysteem = 0;
  }
  void TearDown() override {
    u_varfil::LijstBztm.reset();
    u_varia::BztNaamOld = false;
    u_varia::DigitaalSysteem = 0;
  }
  // A digital part: kind code, address, first number, count, HSI-88 module counts.
  void Deel(const std::string& soort, int nummer, int eerste = 1, int aantal = 0, bool lenz16 = false,
            int l = 0, int m = 0, int r = 0) {
    auto d = std::make_unique<TFileBztm>();
    d->Soort = soort;
    d->Nummer = static_cast<uint16_t>(nummer);
    d->EersteNr = static_cast<uint16_t>(eerste);
    d->Aantal = static_cast<uint16_t>(aantal);
    d->Lenz16 = lenz16;
    d->hsil = static_cast<uint8_t>(l);
    d->hsim = static_cast<uint8_t>(m);
    d->hsir = static_cast<uint8_t>(r);
    u_varfil::LijstBztm->Append("", std::move(d));
  }
  std::vector<std::string> Bezet(uint8_t soort, bool zonderBus = false) {
    std::vector<std::string> l;
    BepaalBezetmeldingsNummers(soort, &l, 0, zonderBus);
    return l;
  }
  platform::BerichtVanger vanger_;
};

// Both ends are included and breedte pads with noughts: Reeks("1.", 1, 16, 2) runs from 1.01 to
// 1.16.
std::vector<std::string> Reeks(const std::string& voor, int van, int tot, int breedte = 1) {
  std::vector<std::string> r;
  for (int i = van; i <= tot; ++i) {
    std::string n = std::to_string(i);
    while (static_cast<int>(n.size()) < breedte) n = "0" + n;
    r.push_back(voor + n);
  }
  return r;
}
// Joins expected lists in the order written, which makes the order of the result part of the
// check.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(Nummerlijsten, DetectorNumbersPerKind) {
  // Entered as 12 and then 0, yet expected as 0 and then 12: the result is ordered by address and
  // not by order of entry.
  Deel("B", 12);
  Deel("B", 0);
  EXPECT_EQ(Bezet(0), Reeks("0.", 1, 8) + Reeks("12.", 1, 8));

  SetUp();
  // An s88 part is described by first module and count, not by its address: first 1 and count 2
  // give modules 1 and 2 with 16 contacts each, or 1 to 32 in old naming.
  Deel("BM", 0, 1, 2);
  EXPECT_EQ(Bezet(6), Reeks("1.", 1, 16, 2) + Reeks("2.", 1, 16, 2));
  u_varia::BztNaamOld = true;
  EXPECT_EQ(Bezet(2), Reeks("", 1, 32));

  SetUp();
  // With Lenz16 set one part takes two addresses, here 3 and 4, of eight contacts each.
  Deel("BL", 3, 1, 0, true);
  EXPECT_EQ(Bezet(4), Reeks("3.", 1, 8) + Reeks("4.", 1, 8));

  SetUp();
  Deel("2BK", 0);
  Deel("2BK", 5);
  EXPECT_EQ(Bezet(3), Reeks("0.", 1, 4) + Reeks("5.", 1, 4));

  SetUp();
  Deel("BMS", 2);
  EXPECT_EQ(Bezet(15), Reeks("2.", 1, 8));

  SetUp();
  // The card number 2 has no influence on the inputs. From version 30 the list starts at 129
  // instead of 1.
  Deel("DBL", 2);
  EXPECT_EQ(Bezet(7), Reeks("", 1, 256));
  u_varia::DinVersie = 30;
  EXPECT_EQ(Bezet(7), Reeks("", 129, 256));
}

TEST_F(Nummerlijsten, HsiContactsComeLastAndBusModulesCanBeLeftOut) {
  // One module on the first chain, none on the second and one on the third. Modules are numbered
  // through over the chains, so an empty chain uses up no number and the last module is H2.
  Deel("HS", 0, 1, 0, false, 1, 0, 1);
  Deel("B", 1);
  EXPECT_EQ(Bezet(0), Reeks("1.", 1, 8) + Reeks("H1.", 1, 16, 2) + Reeks("H2.", 1, 16, 2));
  EXPECT_EQ(Bezet(10), Reeks("H1.", 1, 16, 2) + Reeks("H2.", 1, 16, 2));  // no BE parts

  for (const auto& [soort, code] : std::vector<std::pair<uint8_t, std::string>>{
           {0, "B"}, {4, "BL"}, {3, "2BK"}, {7, "DBL"}, {15, "BMS"}}) {
    SetUp();
    Deel(code, 1);
    EXPECT_TRUE(Bezet(soort, true).empty()) << code;
  }
  // The s88 and HSI-88 contacts are not bus modules in this sense and stay in the list.
  SetUp();
  Deel("BM", 0, 1, 1);
  Deel("HS", 0, 1, 0, false, 1);
  EXPECT_EQ(Bezet(2, true), Reeks("1.", 1, 16, 2) + Reeks("H1.", 1, 16, 2));
}

TEST_F(Nummerlijsten, MissingListsEndTheOperationWithAMessage) {
  EXPECT_THROW(BepaalBezetmeldingsNummers(0, nullptr, 0, false), platform::EAbort);
  EXPECT_THROW(BepaalBlokAansturing(3, nullptr), platform::EAbort);
  std::vector<std::string> l;
  // One missing list out of two is enough to refuse the call.
  EXPECT_THROW(BepaalFunctieDecTypes(&l, nullptr), platform::EAbort);
  EXPECT_EQ(vanger_.Teksten(),
            "BepaalBezetmeldingsNummers is aangeroepen met ongeldige argumenten!\n"
            "BepaalBlokAansturing is aangeroepen met ongeldige argumenten!\n"
            "BepaalFunctieDecTypes is aangeroepen met ongeldige argumenten!");
  // A kind without a rule says so (but not Decoder63 parallel).
  EXPECT_TRUE(Bezet(5).empty());
  EXPECT_TRUE(Bezet(9).empty());
  EXPECT_TRUE(vanger_.Bevat("u_prcfil.BepaalBezetmeldingsNummers: aanvullen!"));
  // Three from the refused calls and one from kind 9; kind 5 added none.
  EXPECT_EQ(vanger_.berichten.size(), 4u);
}

TEST_F(Nummerlijsten, BlockCardsAndDinamoInputs) {
  // A DBA card drives eight blocks, so card 2 covers (2 - 1) * 8 + 1 = 9 to 16. A 2BK card counts
  // as one block under its own address, here 7.
  Deel("DBA", 2);
  Deel("2BK", 7);
  Deel("DBL", 3);
  Deel("DBL", 4);
  std::vector<std::string> d, h;
  BepaalBlokAansturing(7, &d);
  BepaalBlokAansturing(3, &h);
  EXPECT_EQ(d, Reeks("", 9, 16));
  EXPECT_EQ(h, std::vector<std::string>{"7"});
  // Outside DINAMO the result is empty although DBL parts are present, because this function looks
  // at DigitaalSysteem.
  EXPECT_EQ(GeefDblNummers(), "");
  u_varia::DigitaalSysteem = 7;
  EXPECT_EQ(GeefDblNummers(), "3,4");
}

TEST_F(Nummerlijsten, DecoderKindsPresentAndAllowed) {
  u_varia::DigitaalSysteem = 4;
  // WL2 and WL6 are both decoder kind 3, so they give one entry. The detector BL is passed over
  // without a message.
  Deel("WL2", 1);
  Deel("WL6", 2);
  Deel("BL", 1);
  u_varia::DefFuncType = 0;
  std::vector<std::string> namen, indices;
  BepaalFunctieDecTypes(&namen, &indices);
  EXPECT_EQ(namen, std::vector<std::string>{"Lenz wisseldecoder"});
  EXPECT_EQ(indices, std::vector<std::string>{"3"});
  EXPECT_EQ(u_varia::DefFuncType, 3);  // moved to the first kind present
  EXPECT_TRUE(vanger_.berichten.empty());

  // DefFuncType still holds 3 from the first half, which the check below relies on: that kind is
  // now absent and the choice has to move to 0.
  SetUp();
  u_varia::DigitaalSysteem = 0;
  Deel("F", 1);
  Deel("W", 1);
  Deel("WM", 1);  // not allowed on Selectrix
  Deel("XYZ", 1);
  namen.clear();
  indices.clear();
  BepaalFunctieDecTypes(&namen, &indices);
  EXPECT_EQ(indices, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(u_varia::DefFuncType, 0);  // 3 is not present: the first one
  EXPECT_TRUE(vanger_.Bevat("u_prcfil.BepaalFunctieDecTypes: aanvullen! (XYZ)"));
}

TEST_F(Nummerlijsten, OutputNumbersPerDecoderCode) {
  // The first output is (first number - 1) * outputs per decoder + 1: DOM32 number 2 gives 33 to
  // 64, F number 3 gives 17 to 24, and WM has four per decoder, so two of them give 1 to 8. SOM
  // counts from its address instead. Higher numbers are entered first to show that the result is
  // sorted.
  Deel("DOM32", 0, 2);
  Deel("DOM", 0, 1);
  Deel("F", 0, 3);
  Deel("F", 0, 1);
  Deel("WM", 0, 1, 2);
  Deel("WMS", 0);
  Deel("SOM", 2);
  Deel("WL4", 0, 2);  // only on Lenz
  Deel("BM", 1);      // detectors are skipped
  TUitgangLijsten l;
  BepaalFunctieUitgangen(l);
  EXPECT_EQ(l[ulDOM], Reeks("", 1, 16) + Reeks("", 33, 64));
  EXPECT_EQ(l[ulF], Reeks("", 1, 8) + Reeks("", 17, 24));
  EXPECT_EQ(l[ulWM], Reeks("", 1, 8));
  EXPECT_EQ(l[ulWMS], Reeks("", 1, 2048));
  EXPECT_EQ(l[ulSOM], Reeks("", 33, 64));
  EXPECT_TRUE(l[ulWL].empty());
  EXPECT_EQ(vanger_.Teksten(), "BepaalFunctieUitgangen: aanvullen voor \"WL4\"");

  // The same parts again: WL4 number 2 now gives (2 - 1) * 4 + 1 = 5 to 8, where kind 0 only
  // reported it.
  u_varia::DigitaalSysteem = 4;
  TUitgangLijsten lenz;
  BepaalFunctieUitgangen(lenz);
  EXPECT_EQ(lenz[ulWL], Reeks("", 5, 8));
}

TEST_F(Nummerlijsten, OutputChoiceIsRefilledOnlyWhenTheKindChanges) {
  TUitgangLijsten l;
  l[ulDOM] = {"1", "2", "3"};
  l[ulW] = {"7"};
  QComboBox combo;
  // A remembered kind that differs from the first one asked for, so that the first call has to
  // fill the box.
  uint8_t onthouden = 200;
  BijwerkenFuncList(&combo, 8, 2, onthouden, l);
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), "2");
  EXPECT_EQ(onthouden, 8);
  // Serves as a marker: a refill would remove it and bring the count back to 3.
  combo.addItem("extra");
  BijwerkenFuncList(&combo, 8, 3, onthouden, l);
  EXPECT_EQ(combo.count(), 4);  // untouched
  BijwerkenFuncList(&combo, 0, 5, onthouden, l);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentIndex(), -1);  // 5 is not offered
  // Kind 255 has no outputs, so the box ends up empty instead of keeping those of the previous
  // kind.
  BijwerkenFuncList(&combo, 255, 5, onthouden, l);
  EXPECT_EQ(combo.count(), 0);
  // A widget that is no combo box is ignored and the remembered kind stays as it was.
  QWidget geenCombo;
  onthouden = 200;
  BijwerkenFuncList(&geenCombo, 8, 2, onthouden, l);
  EXPECT_EQ(onthouden, 200);
}

}  // namespace
