// Numbering of detectors and decoders per command-station kind, and the
// global name tables the windows show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>
#include <stdexcept>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace {

// Puts the settings the numbering reads back as they were.
class Nummering : public ::testing::Test {
 protected:
  // The numbering reads process-wide globals, so the values from before the test are kept here and
  // TearDown puts them back, also after an ASSERT has ended the test body early. A test that
  // writes another setting of u_varia has to add it to both methods, or its value carries over
  // into the tests that run later.
  void SetUp() override {
    digsys_ = u_varia::DigitaalSysteem;
    oud_ = u_varia::BztNaamOld;
    lenz_ = u_varia::LenzVersie;
    din_ = u_varia::DinVersie;
    wdq_ = u_varia::IsWdqDatabase;
    hccm_ = u_varia::HccmWisProt;
  }
  void TearDown() override {
    u_varia::DigitaalSysteem = digsys_;
    u_varia::BztNaamOld = oud_;
    u_varia::LenzVersie = lenz_;
    u_varia::DinVersie = din_;
    u_varia::IsWdqDatabase = wdq_;
    u_varia::HccmWisProt = hccm_;
  }

 private:
  uint8_t digsys_;
  bool oud_, wdq_, hccm_;
  int lenz_, din_;
};

// The kinds whose detectors sit on modules of 16 contacts. The stored number is module * 100 +
// contact and the module number counts on over the modules: 2.01 is stored as 201 and becomes (2 -
// 1) * 16 + 1 = 17.
const uint8_t kS88Soorten[] = {2, 6, 8, 10, 12, 13};
// Every effective kind with a numbering rule.
const uint8_t kSoortenMetRegel[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 15};

// Joins with commas so that a whole list can be compared, and printed on failure, as one text. An
// empty list gives an empty text.
std::string Lijst(const std::vector<std::string>& v) {
  std::string uit;
  for (const auto& s : v) uit += (uit.empty() ? "" : ",") + s;
  return uit;
}

}  // namespace

TEST_F(Nummering, NameTablesHoldTheTextsTheWindowsShow) {
  // The order is part of the rule, since the place in the list is the kind number: Lenz is the
  // fifth name and therefore kind 4. A name put in between would shift every kind after it. The
  // texts are ANSI, with \xE4 as the single byte for the a with two dots.
  EXPECT_EQ(u_varia::DigitaalSystemen,
            "Selectrix,Selectrix2000,M\xE4rklin / EDiTS,HCCM,Lenz,Decoder63 parallel,"
            "Intellibox / TWIN-Center,DINAMO,EDiTS-Pro 1.2,Tams Easy Control,Ecos,Marklin CS,"
            "SRCP,Loconet,MRdirect,Massoth");

  // The choice lists of the settings dialog and the new-database wizard: the
  // item number less one is the chosen kind.
  ASSERT_EQ(U_basis::TelItems(u_varia::DigitaalSystemen), 16);
  EXPECT_EQ(U_basis::GeefItem(1, u_varia::DigitaalSystemen), "Selectrix");
  EXPECT_EQ(U_basis::GeefItem(3, u_varia::DigitaalSystemen), "M\xE4rklin / EDiTS");
  // Items count from 1 and kinds from 0, so item 12 is kind 11.
  EXPECT_EQ(U_basis::GeefItem(12, u_varia::DigitaalSystemen), "Marklin CS");
  EXPECT_EQ(U_basis::GeefItem(16, u_varia::DigitaalSystemen), "Massoth");

  // The index is the decoder kind number that the other functions pass around: 2 is WM, 3 is WL, 8
  // is DOM and 11 is WE. New kinds can only go at the end without renumbering these.
  const std::pair<const char*, const char*> soorten[16] = {
      {"Selectrix + Decoder63", "W"},      {"Selectrix functiedecoder", "F"},
      {"M\xE4rklin (ook IB/TC)", "WM"},    {"Lenz wisseldecoder", "WL"},
      {"IOK (Input/output kaart)", "IOK"}, {"LKK (Latch keuze kaart)", "LKK"},
      {"Decoder63 (Parallel/OM32)", "WP"}, {"DINAMO magneet artikelen", "DRM"},
      {"DINAMO digitale output", "DOM"},   {"RM51 virtuele uitgang", "DBS"},
      {"OM32 Serial", "SOM"},              {"Wisseldecoder", "WE"},
      {"Wisseldecoder (Motorola)", "WO"},  {"Wisseldecoder (DCC)", "WD"},
      {"Wisseldecoder (Loconet)", "WLC"},  {"Wisseldecoder (Massoth)", "WMS"}};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(u_varia::DecoderSoorten[i].Naam, soorten[i].first) << i;
    EXPECT_EQ(u_varia::DecoderSoorten[i].Code, soorten[i].second) << i;
  }
  // The caption reaches a window as the proper letter.
  EXPECT_EQ(platform::NaarQString(u_varia::DecoderSoorten[2].Naam), QString::fromUtf8("Märklin (ook IB/TC)"));

  const char* gebeurtenissen[11] = {
      "Arriveert in blok en stopt",  "Arriveert in blok en rijdt door",
      "Arriveert in blok",           "Is bij remmelder aangekomen",
      "Gestopt bij verplichte stop", "Gestopt maar wil verder",
      "Gestopt",                     "Gaat weer rijden (gewenst)",
      "Gaat weer rijden (werkelijk)", "Verlaat het blok",
      "Verandering van rijrichting"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(u_varia::TreinGebeurtenisTeksten[i], gebeurtenissen[i]) << i;
}

TEST_F(Nummering, EffectiveKindOfEveryChosenKind) {
  // Indexed by the chosen kind. Only four kinds borrow the rules of another: 9 and 14 work as 6,
  // 11 and 16 work as 10. That is why these four have no rule of their own in the tests further
  // on, which all work with the effective kind.
  const int effectief[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 6, 10, 10, 12, 13, 6, 15, 10};
  for (int gekozen = 0; gekozen <= 16; ++gekozen)
    EXPECT_EQ(U_basis::GeefBasisDigsys(gekozen), effectief[gekozen]) << gekozen;
  // Negative choices fall back to kind 0 and unknown ones up to 255 pass unchanged. 256 no longer
  // fits the byte that holds the kind, so it has to throw instead of wrapping round to 0.
  EXPECT_EQ(U_basis::GeefBasisDigsys(-1), 0);
  EXPECT_EQ(U_basis::GeefBasisDigsys(-300), 0);
  EXPECT_EQ(U_basis::GeefBasisDigsys(17), 17);
  EXPECT_EQ(U_basis::GeefBasisDigsys(255), 255);
  EXPECT_THROW(U_basis::GeefBasisDigsys(256), std::out_of_range);
}

// One detector in its three forms: display text, stored number and module
// number (unset where the stored number is no contact of the command station).
struct Melder {
  uint8_t soort;
  bool oud;
  const char* tekst;
  // Negative for an HSI-88 contact, 0 for no detector.
  int opgeslagen;
  std::optional<int> module;
};

TEST_F(Nummering, DetectorFormsConvertBothWaysPerKind) {
  // The stored number is address * 10 + contact, and the module number depends on the contacts per
  // address. With eight of them 12.3 is stored as 123 and gives 12 * 8 + 3 = 99; kind 3 has four,
  // so the same text gives 12 * 4 + 3 = 51. Kinds 5 and 7 use plain numbers. For Massoth the
  // sequential 9 is address 2, contact 1, stored as 21, and gives (2 - 1) * 8 + 1 - 1 = 8.
  std::vector<Melder> gevallen = {
      {0, false, "12.3", 123, 99},   {0, true, "12.3", 123, 99},   {0, false, "0.5", 5, 5},
      {0, false, "1.0", 10, 8},      {0, false, "0", 0, 0},        {1, false, "103.8", 1038, 832},
      {3, false, "12.3", 123, 51},   {3, false, "0.4", 4, 4},      {4, false, "12.3", 123, 99},
      {4, true, "0.1", 1, 1},        {5, false, "300", 300, 300},  {5, true, "0", 0, 0},
      {7, false, "300", 300, 300},   {7, true, "300", 300, 300},
      // Massoth counts its contacts from 0.
      {15, true, "9", 21, 8},        {15, true, "1", 11, 0},       {15, true, "8", 18, 7},
      {15, true, "0", 0, 0},         {15, false, "2.1", 21, 8},    {15, false, "0", 0, 0},
      // Stored numbers that old naming has no sequential number for keep
      // the dotted form, so they read back unchanged.
      {15, true, "1.0", 10, 0},      {15, true, "1.9", 19, {}},    {15, true, "0.5", 5, 0},
  };
  for (uint8_t k : kS88Soorten) {
    // Under old naming 17 splits into module (17 - 1) / 16 + 1 = 2 and contact 1, so 201. The last
    // two rows have contacts outside 1 to 16 and must stay dotted: 117 written as sequential 17
    // would read back as 201, and 200 written as 16 would read back as 116.
    const std::vector<Melder> s88 = {
        {k, false, "2.01", 201, 17}, {k, false, "1.16", 116, 16}, {k, false, "12.16", 1216, 192},
        {k, false, "0", 0, 0},       {k, false, "0.05", 5, 0},
        {k, true, "17", 201, 17},    {k, true, "1", 101, 1},      {k, true, "32", 216, 32},
        {k, true, "192", 1216, 192}, {k, true, "0", 0, 0},        {k, true, "0.05", 5, 0},
        {k, true, "1.17", 117, {}},  {k, true, "2.00", 200, {}},
    };
    gevallen.insert(gevallen.end(), s88.begin(), s88.end());
  }
  // HSI-88 contacts look the same whatever the command station.
  for (uint8_t k : kSoortenMetRegel)
    for (bool oud : {false, true}) {
      // The sign keeps these apart from the contacts of the command station: H2.16 is stored as
      // -(2 * 100 + 16) = -216. The module number drops the sign and counts in sixteens, (2 - 1) *
      // 16 + 16 = 32.
      gevallen.push_back({k, oud, "H1.01", -101, 1});
      gevallen.push_back({k, oud, "H2.16", -216, 32});
      gevallen.push_back({k, oud, "H0.05", -5, 0});
    }

  // Stays in place over all cases, so that the check after the loop proves that no kind in the
  // table fell through to the message for a missing rule.
  platform::BerichtVanger vanger;
  for (const Melder& m : gevallen) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(m.soort) << (m.oud ? " old " : " new ")
                                      << m.tekst);
    // Both globals must be set before the calls: the forms without a kind argument and GetBezetNr
    // take the kind from DigitaalSysteem, and the naming comes from BztNaamOld in either form.
    u_varia::BztNaamOld = m.oud;
    u_varia::DigitaalSysteem = m.soort;
    EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys(m.tekst, m.soort), m.opgeslagen);
    EXPECT_EQ(u_prcfil::BezetNaarStringDigsys(m.opgeslagen, m.soort), m.tekst);
    EXPECT_EQ(u_prcfil::BezetNaarNummer(m.tekst), m.opgeslagen);
    EXPECT_EQ(u_prcfil::BezetNaarString(m.opgeslagen), m.tekst);
    // Rows without a module number hold a contact that does not exist, such as 1.17, so no result
    // is laid down for them.
    if (m.module) {
      EXPECT_EQ(U_basis::GetBezetNr(m.opgeslagen), *m.module);
    }
  }
  EXPECT_EQ(vanger.Teksten(), "");
}

TEST_F(Nummering, EveryStoredNumberReadsBackFromItsDisplayText) {
  for (uint8_t k : kSoortenMetRegel)
    for (bool oud : {false, true}) {
      u_varia::BztNaamOld = oud;
      u_varia::DigitaalSysteem = k;
      // The range deliberately runs over numbers that are no real contact, such as 117 or 200 on
      // s88. Those can stand in a database too and may not change by being shown and read again.
      for (int n = -2100; n <= 2100; ++n) {
        const std::string tekst = u_prcfil::BezetNaarStringDigsys(n, k);
        // ASSERT ends the test at the first number that fails; with thousands of numbers per kind
        // an EXPECT could bury the cause under repeats.
        ASSERT_EQ(u_prcfil::BezetNaarNummerDigsys(tekst, k), n)
            << "kind " << int(k) << (oud ? " old " : " new ") << tekst;
        // A stored number of no detector or of a real one never gives a
        // negative module number.
        ASSERT_GE(U_basis::GetBezetNr(n), 0) << "kind " << int(k) << " stored " << n;
      }
    }
}

TEST_F(Nummering, SequentialNumbersOfOldNamingReadBackAndMatchTheModuleNumber) {
  u_varia::BztNaamOld = true;
  for (uint8_t k : {uint8_t{2}, uint8_t{6}, uint8_t{8}, uint8_t{10}, uint8_t{12}, uint8_t{13},
                    uint8_t{15}}) {
    u_varia::DigitaalSysteem = k;
    // Far enough to pass many module borders. On s88 the last one, 1000, is module 63 contact 8,
    // stored as 6308; on Massoth it is address 125 contact 8, stored as 1258.
    for (int t = 0; t <= 1000; ++t) {
      const std::string tekst = std::to_string(t);
      const int opgeslagen = u_prcfil::BezetNaarNummerDigsys(tekst, k);
      ASSERT_EQ(u_prcfil::BezetNaarStringDigsys(opgeslagen, k), tekst) << "kind " << int(k);
      // s88 modules number their contacts from 1 like the display; Massoth
      // from 0, one below it.
      if (t >= 1) {
        // Nought means no detector and is left out, because t - 1 would ask for -1 on Massoth
        // while module numbers do not go below 0.
        ASSERT_EQ(U_basis::GetBezetNr(opgeslagen), k == 15 ? t - 1 : t) << int(k);
      }
    }
  }
}

TEST_F(Nummering, DisplayTextsThatAreNoDetectorFailOrGiveNought) {
  for (uint8_t k : kSoortenMetRegel)
    for (bool oud : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "kind " << int(k) << (oud ? " old" : " new"));
      u_varia::BztNaamOld = oud;
      // An empty field means no detector and is not an error, unlike the unreadable texts below.
      EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys("", k), 0);
      // The dot may be left out after the H: H101 gives the same stored number as H1.01.
      EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys("H101", k), -101);
      // The whole text has to be a number, so trailing letters, inner spaces and double signs
      // fail. The last one is too big for an int and must also give invalid_argument, not the
      // out_of_range that std::stoi throws for it.
      for (const char* fout : {"abc", "1a", "H", "Hx", "H1.x", "12 3", "--1", "99999999999"})
        EXPECT_THROW(u_prcfil::BezetNaarNummerDigsys(fout, k), std::invalid_argument) << fout;
    }
  // Typed dotted texts are taken as module and contact, also with old naming.
  u_varia::BztNaamOld = true;
  // The dot decides, not the naming setting. Only a text without a dot is read by the naming: 17
  // on kind 2 is 201 with old naming and stays 17 with new naming.
  EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys("2.01", 2), 201);
  EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys("3.2", 15), 32);
  u_varia::BztNaamOld = false;
  EXPECT_EQ(u_prcfil::BezetNaarNummerDigsys("17", 2), 17);  // new naming: no sequential number
}

TEST_F(Nummering, KindsWithoutRuleSayTheyNeedWorkAndCarryOn) {
  // The chosen kinds that borrow another kind's rules. Handed over without GeefBasisDigsys they
  // have no rule: the dot is simply dropped, so 12.3 becomes 123 and comes back as 123 without its
  // dot. Each call reports once and still returns a value.
  for (uint8_t k : {uint8_t{9}, uint8_t{11}, uint8_t{14}, uint8_t{16}}) {
    SCOPED_TRACE(int(k));
    u_varia::DigitaalSysteem = k;
    platform::BerichtVanger vanger;
    EXPECT_EQ(u_prcfil::BezetNaarNummer("12.3"), 123);
    EXPECT_EQ(u_prcfil::BezetNaarString(123), "123");
    EXPECT_EQ(U_basis::GetBezetNr(123), 123);
    EXPECT_EQ(vanger.Teksten(),
              "BezetNaarNummerDigsys: aanvullen!!\nBezetNaarStringDigsys: aanvullen!\n"
              "U_basis.GetBezetNr: aanvullen!");
  }
}

TEST_F(Nummering, DetectorReferencePrefixes) {
  // Leading capitals B and V are removed, repeated and in either order, up to the first other
  // character. The H of an HSI-88 contact therefore survives, a small b is no prefix, and a B at
  // the end stays.
  const std::pair<std::string, std::string> gevallen[] = {
      {"B12", "12"},           {"VB3.01", "3.01"},        {"BBVH1.01", "H1.01"},
      {"Rijden#0#0", "Rijden#0#0"}, {"b12", "b12"},       {"", ""},
      {"BV", ""},              {"12B", "12B"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(U_basis::VerwijderBezetPrefix(in), uit) << in;
  // Removing a letter cuts the text to 99 characters; without one it stays.
  const std::string lang(150, '7');
  EXPECT_EQ(U_basis::VerwijderBezetPrefix("B" + lang), std::string(99, '7'));
  EXPECT_EQ(U_basis::VerwijderBezetPrefix(lang), lang);
}

TEST_F(Nummering, DetectorKindCodes) {
  // The code must match as a whole and in capitals. DBS looks like the detector codes DBA and DBL
  // but is a virtual output, and BMX or H do not count for starting or ending like a real code.
  for (const char* code : {"B", "BL", "2BK", "BM", "DBA", "DBL", "HS", "BE", "BS", "BLC", "BMS"})
    EXPECT_TRUE(U_basis::IsBezetmelderSoort(code)) << code;
  for (const char* code : {"", "W", "F", "WM", "WL4", "DBS", "DOM16", "SOM", "bm", "BMX", "H"})
    EXPECT_FALSE(U_basis::IsBezetmelderSoort(code)) << code;
}

TEST_F(Nummering, DecoderKindFollowsTheCommandStation) {
  for (uint8_t k = 0; k <= 16; ++k) {
    u_varia::DigitaalSysteem = k;
    for (uint8_t soort = 0; soort < 16; ++soort) {
      uint8_t verwacht = soort;
      // Kind 10 uses decoder kind 11 (WE) where the other kinds use 2 (WM). A decoder kind left
      // from another command station is moved across in either direction, and the rest stays as it
      // is. A kind that already fits is unchanged, so correcting twice does no harm.
      if (k == 10 && soort == 2) verwacht = 11;
      if (k != 10 && soort == 11) verwacht = 2;
      EXPECT_EQ(U_basis::CorrigeerDecoderSoort(soort), verwacht) << int(k) << " " << int(soort);
    }
  }
}

struct Bereik {
  uint8_t soort;
  // Chooses which value of the decoder is being limited, as the second argument of
  // MaxDecoderAdres. On kind 3 value 0 runs to 9999 and value 1 to 127.
  uint8_t waarde;
  int lenz, din;
  bool wdq;
  int min, max;  // -1: the range stays as it was
};

TEST_F(Nummering, DecoderAddressRangePerKind) {
  // The version settings matter in the rows of kinds 4 and 7. Lenz goes from 99 to 9999 between
  // versions 20 and 30. On DINAMO the wdq flag makes no difference at version 29, but at 30 it
  // narrows 0..10239 to 1..4095.
  const Bereik gevallen[] = {
      {0, 0, 0, 0, false, 0, 111},     {0, 2, 0, 0, false, 0, 111},
      {1, 1, 0, 0, false, 0, 103},     {2, 0, 0, 0, false, 1, 80},
      {3, 0, 0, 0, false, 0, 9999},    {3, 1, 0, 0, false, 0, 127},
      {3, 2, 0, 0, false, 0, 127},     {3, 3, 0, 0, false, -1, -1},
      {4, 0, 20, 0, false, 0, 99},     {4, 2, 20, 0, false, 0, 99},
      {4, 0, 30, 0, false, 0, 9999},   {5, 0, 0, 0, false, -1, -1},
      {6, 0, 0, 0, false, 1, 9999},    {6, 5, 0, 0, false, 1, 9999},
      {7, 0, 0, 29, false, 0, 9999},   {7, 0, 0, 29, true, 0, 9999},
      {7, 0, 0, 30, true, 1, 4095},    {7, 0, 0, 30, false, 0, 10239},
      {7, 1, 0, 29, false, 0, 256},    {7, 1, 0, 30, false, 0, 2048},
      {7, 2, 0, 29, false, 1, 64},     {7, 2, 0, 30, false, 1, 128},
      {7, 3, 0, 30, false, -1, -1},    {8, 0, 0, 0, false, 1, 255},
      {10, 1, 0, 0, false, 0, 16384},  {12, 0, 0, 0, false, 1, 10239},
      {13, 0, 0, 0, false, 1, 16383},  {15, 2, 0, 0, false, 1, 10239},
  };
  platform::BerichtVanger vanger;
  for (const Bereik& b : gevallen) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(b.soort) << " value kind " << int(b.waarde));
    u_varia::DigitaalSysteem = b.soort;
    u_varia::LenzVersie = b.lenz;
    u_varia::DinVersie = b.din;
    u_varia::IsWdqDatabase = b.wdq;
    QSpinBox edit;
    // A range that none of the rules gives, so that a range left alone can be told from one that
    // was set.
    edit.setRange(7, 77);
    U_basis::MaxDecoderAdres(&edit, b.waarde);
    EXPECT_EQ(edit.minimum(), b.min < 0 ? 7 : b.min);
    EXPECT_EQ(edit.maximum(), b.max < 0 ? 77 : b.max);
    // The edit takes as many digits as its maximum has.
    ASSERT_NE(edit.findChild<QLineEdit*>(), nullptr);
    // This also holds where the range stays 7..77: the length must then be 2, while a line edit by
    // default accepts 32767 characters.
    EXPECT_EQ(edit.findChild<QLineEdit*>()->maxLength(),
              static_cast<int>(std::to_string(edit.maximum()).size()));
  }
  EXPECT_EQ(vanger.Teksten(), "");

  U_basis::MaxDecoderAdres(nullptr, 0);  // no edit: nothing to do
  for (uint8_t k : {uint8_t{9}, uint8_t{11}, uint8_t{14}, uint8_t{16}}) {
    u_varia::DigitaalSysteem = k;
    QSpinBox edit;
    edit.setRange(7, 77);
    U_basis::MaxDecoderAdres(&edit, 0);
    EXPECT_EQ(edit.minimum(), 7);
    EXPECT_EQ(edit.maximum(), 77);
  }
  // One message for each kind without a rule. The catcher is still the one from the table above,
  // so the count also shows that the call without an edit stayed silent.
  EXPECT_EQ(vanger.berichten.size(), 4u);
  EXPECT_TRUE(vanger.Bevat("u_basis.MaxDecoderAdres: aanvullen!"));
}

struct Aanbod {
  uint8_t soort;
  bool bezetmelders;
  const char* codes;
  // The return value of AlleFunctieDecPerDigsys, which does not depend on whether detectors are
  // asked for.
  int hoogste;
};

TEST_F(Nummering, DecoderKindsOfferedPerKind) {
  // The result depends on the version: Lenz gives 256 here and 128 at version 20. Both are fixed
  // so that the table does not depend on what the settings held before.
  u_varia::LenzVersie = 30;
  u_varia::DinVersie = 30;
  // Without detectors the detector codes and HS drop out, but Lenz also shrinks from WL2, WL4 and
  // WL6 to WL4 alone. DBS remains on DINAMO, being an output. The order of the codes is checked as
  // well.
  const Aanbod gevallen[] = {
      {0, true, "B,F,W,WP,HS,SOM", 111},
      {0, false, "F,W,WP,SOM", 111},
      {1, true, "B,F,W,WP,HS,SOM", 103},
      {2, true, "BM,WM,WP,HS,SOM", 64},
      {6, false, "WM,WP,SOM", 64},
      {8, true, "BM,WM,WP,HS,SOM", 64},
      {3, true, "2BK,IOK,LKK,WP,HS,SOM", 127},
      {3, false, "IOK,LKK,WP,SOM", 127},
      {4, true, "BL,WL2,WL4,WL6,WP,HS,SOM", 256},
      {4, false, "WL4,WP,SOM", 256},
      {5, true, "WP,HS,SOM", 4},
      {7, true, "DBA,DBL,DBS,DRM,DOM16,DOM32,WP,HS,SOM", 63},
      {7, false, "DBS,DRM,DOM16,DOM32,WP,SOM", 63},
      {10, true, "BE,WE,WP,HS,SOM", 2048},
      {12, true, "BS,WO,WD,WP,HS,SOM", 1},
      {13, true, "BLC,WLC,WP,HS,SOM", 1},
      {15, true, "BMS,WMS,WP,HS,SOM", 1},
      {15, false, "WMS,WP,SOM", 1},
  };
  platform::BerichtVanger vanger;
  for (const Aanbod& a : gevallen) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(a.soort) << (a.bezetmelders ? " with" : " without"));
    u_varia::DigitaalSysteem = a.soort;
    QComboBox combo;
    std::vector<std::string> codes;
    EXPECT_EQ(U_basis::AlleFunctieDecPerDigsys(a.bezetmelders, &combo, &codes, false), a.hoogste);
    EXPECT_EQ(Lijst(codes), a.codes);
    // Caption and code belong together by index, so both lists must stay equally long.
    EXPECT_EQ(combo.count(), static_cast<int>(codes.size()));
  }
  EXPECT_EQ(vanger.Teksten(), "");
}

TEST_F(Nummering, OfferedCaptionsAndSettings) {
  // Brings the captions back to ANSI, the form in which the expected texts are written.
  auto Namen = [](const QComboBox& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.count(); ++i) v.push_back(platform::NaarAnsi(c.itemText(i)));
    return v;
  };
  QComboBox combo;
  std::vector<std::string> codes;

  // Lenz without detectors: one turnout decoder, then what every kind offers.
  u_varia::DigitaalSysteem = 4;
  u_varia::LenzVersie = 20;
  // Leftovers in both lists, to show that a call clears them before filling: neither may turn up
  // in the results below.
  combo.addItem("oud");
  codes.push_back("X");
  EXPECT_EQ(U_basis::AlleFunctieDecPerDigsys(false, &combo, &codes, false), 128);
  EXPECT_EQ(Lijst(Namen(combo)), "Wisseldecoder Lenz,Decoder63 (Parallel/OM32),OM32 Serial");
  EXPECT_EQ(Lijst(codes), "WL4,WP,SOM");

  u_varia::HccmWisProt = true;
  // Now HccmWisProt and the last argument are both set. The HCCM cards IOK and LKK join the Lenz
  // list and OM32 Serial is gone, as it is in the later calls that pass true.
  EXPECT_EQ(U_basis::AlleFunctieDecPerDigsys(true, &combo, &codes, true), 128);
  EXPECT_EQ(Lijst(Namen(combo)),
            "Bezetmelder,Wisseldecoder (2 uitgangen),Wisseldecoder (4 uitgangen),"
            "Wisseldecoder (6 uitgangen),HCCM: IOK (Input/output kaart),"
            "HCCM: LKK (Latch keuze kaart),Decoder63 (Parallel/OM32),HSI-88 (Littfinski)");
  EXPECT_EQ(Lijst(codes), "BL,WL2,WL4,WL6,IOK,LKK,WP,HS");
  u_varia::HccmWisProt = false;

  // DINAMO: the module generation and the model-car database.
  u_varia::DigitaalSysteem = 7;
  u_varia::DinVersie = 29;
  // The code list may be missing while the combo box is still filled. The vector codes therefore
  // keeps its Lenz contents until the last call of this test.
  U_basis::AlleFunctieDecPerDigsys(true, &combo, nullptr, true);
  EXPECT_EQ(Lijst(Namen(combo)),
            "TM51 (aansturing 8 blokken),TM51 (inlezen 256 schakelaars),RM51 (virtuele uitgang),"
            "RM51 (128 magneet artikelen),OM16 (16 digitale uitgangen),"
            "OM32 (32 digitale uitgangen),Decoder63 (Parallel/OM32),HSI-88 (Littfinski)");
  u_varia::DinVersie = 30;
  // Both settings change at once: the captions follow the newer modules, the switch inputs go from
  // 256 to 128, and the line for block control is no longer offered.
  u_varia::IsWdqDatabase = true;
  U_basis::AlleFunctieDecPerDigsys(true, &combo, nullptr, true);
  EXPECT_EQ(Lijst(Namen(combo)),
            "TM-H (inlezen 128 schakelaars),RM-H (virtuele uitgang),PM32 (32 magneet artikelen),"
            "OM16 (16 digitale uitgangen),OM32 (32 digitale uitgangen),Decoder63 (Parallel/OM32),"
            "HSI-88 (Littfinski)");

  u_varia::DigitaalSysteem = 12;
  U_basis::AlleFunctieDecPerDigsys(true, &combo, nullptr, true);
  EXPECT_EQ(Lijst(Namen(combo)),
            "Bezetmelder(s) S88,Wisseldecoders(s) Motorola,Wisseldecoders(s) DCC,"
            "Decoder63 (Parallel/OM32),HSI-88 (Littfinski)");

  // Without a combo box or code list the result still comes.
  u_varia::DigitaalSysteem = 10;
  EXPECT_EQ(U_basis::AlleFunctieDecPerDigsys(true, nullptr, nullptr, false), 2048);

  // A kind without a rule offers what every kind offers.
  platform::BerichtVanger vanger;
  u_varia::DigitaalSysteem = 9;
  EXPECT_EQ(U_basis::AlleFunctieDecPerDigsys(true, nullptr, &codes, false), 1);
  EXPECT_EQ(Lijst(codes), "WP,HS,SOM");
  EXPECT_EQ(vanger.Teksten(), "u_basis.AlleFunctieDecPerDigsys: aanvullen!");
}
