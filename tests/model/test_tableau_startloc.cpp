// Start keypads: the keys arrive as occupancy points; the keypad collects an
// address (after an optional sequence number), starts the locomotive on
// accept, reverses it and runs the test key. Every step is logged.
#include <gtest/gtest.h>

#include <memory>

#include "u_varfil_overig.h"
#include "u_varrdn_tableau.h"

#include "tableauhulp.h"

using u_varrdn::TBlok;
using u_varrdn::TStartLoc;

namespace {

// Selectrix detectors: reset 11, accept 12, reverse 13, test 14, digits 0..9
// on 15..18 and 21..26.
constexpr int kReset = 11, kAkkoord = 12, kKeren = 13, kTest = 14;
// The index is the digit itself, so digit 4 is detector 21. The numbers jump from 18 to 21, which
// is why a table is used and not a sum.
constexpr int kCijfers[10] = {15, 16, 17, 18, 21, 22, 23, 24, 25, 26};

struct KeypadModel {
  Instellingen inst;
  ToelatingMdi mdi;
  ToelatingDiensten lokDiensten;
  PaneelDiensten diensten;
  u_varrdn::TBezetmelder module;
  TBlok *van, *naar, *elders;
  PaneelLok lok42;
  // Held by pointer so that a keypad keeps its address when the vector grows; Keypad() hands out
  // raw pointers to them.
  std::vector<std::unique_ptr<TStartLoc>> keypads;

  KeypadModel() {
    mdi.MaakPunten(9, 40, &module);
    van = mdi.NieuwBlok(50, 5);
    naar = mdi.NieuwBlok(70, 7);
    elders = mdi.NieuwBlok(90, 9);
    lok42.adres = 42;
    diensten.lokken.push_back(&lok42);
  }
  // The body runs before any member is destroyed, so the points drop their followers while keypads
  // and points both still exist.
  ~KeypadModel() {
    // The keypads go before the points that name them.
    for (auto* p : mdi.Bezetmeldpunten) p->Volgers.reset();
  }
  // Every keypad made here shares the same keys and blocks and differs only in sequence number and
  // name. One key press therefore reaches all of them, which the sequence number test depends on.
  TStartLoc* Keypad(uint8_t Volgnummer, const std::string& Naam = "K1") {
    u_varfil::TFileStrt r;
    r.omschrijving = Naam;
    r.reset = kReset;
    r.akkoord = kAkkoord;
    r.keren = kKeren;
    r.test = kTest;
    for (int i = 0; i < 10; ++i) r.cijf[i] = kCijfers[i];
    r.vannaar = "50|70";
    r.vlgnr = Volgnummer;
    keypads.push_back(std::make_unique<TStartLoc>(&r));
    return keypads.back().get();
  }
  // Changes the point and not the keypad, so the tests also cover the link between the two.
  void Druk(int Detector, bool Stand) { mdi.GeefBezet(Detector)->VerwerkBezetWijziging(Stand); }
  // Presses and releases the keys: R reset, A accept, K reverse, digits.
  void Toetsen(const std::string& Toetsen) {
    // Any character other than R, A or K is used as a digit without a check, so the strings may
    // hold only those and 0 to 9. The test key has no letter because it acts on press and on
    // release; tests use Druk for it.
    for (char c : Toetsen) {
      const int d = c == 'R' ? kReset : c == 'A' ? kAkkoord : c == 'K' ? kKeren : kCijfers[c - '0'];
      Druk(d, true);
      Druk(d, false);
    }
  }
};

}  // namespace

TEST(StartLoc, KeysAreLinkedInTheirFixedOrder) {
  KeypadModel m;
  TStartLoc* k = m.Keypad(0);
  // These are the ids of the points, not detector numbers: detector 11 is id 9, 18 is id 16 and 21
  // follows on as id 17. The order is reset, accept, reverse, test and then digits 0 to 9.
  EXPECT_EQ(k->Punten, "9,10,11,12,13,14,15,16,17,18,19,20,21,22");
  EXPECT_EQ(k->VanBlok, m.van);
  EXPECT_EQ(k->NaarBlok, m.naar);
  EXPECT_FALSE(m.mdi.GeefBezet(kReset)->SpookControle);

  // A key without a point keeps its (empty) place, the first one too.
  u_varfil::TFileStrt r;
  r.omschrijving = "K2";
  r.akkoord = kAkkoord;
  TStartLoc zonderReset(&r);
  // All fourteen places are written, so the position still tells which key a point belongs to.
  EXPECT_EQ(zonderReset.Punten, ",10,,,,,,,,,,,,");
}

TEST(StartLoc, KeySequencesWithoutSequenceNumber) {
  struct Geval {
    const char* naam;
    std::string toetsen;
    std::vector<std::string> log;
    bool gestart;
  };
  const std::vector<Geval> gevallen = {
      {"start", "42A",
       {"Input cijfer 4 (totaal 4) (K1)", "Input cijfer 2 (totaal 42) (K1)", "Akkoord: locomotief gestart (K1)",
        "Akkoord: reset input (K1)"},
       true},
      {"reset first", "4R42A",
       {"Input cijfer 4 (totaal 4) (K1)", "Reset input (K1)", "Input cijfer 4 (totaal 4) (K1)",
        "Input cijfer 2 (totaal 42) (K1)", "Akkoord: locomotief gestart (K1)", "Akkoord: reset input (K1)"},
       true},
      {"unknown address", "7A",
       {"Input cijfer 7 (totaal 7) (K1)", "Akkoord: locomotief niet gestart; geen locomotief met adres 7 (K1)",
        "Akkoord: reset input (K1)"},
       false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    KeypadModel m;
    TStartLoc* k = m.Keypad(0);
    m.Toetsen(g.toetsen);
    // The whole log is compared, so an extra entry, for instance on the release of a key, fails as
    // well.
    EXPECT_EQ(m.mdi.log, g.log);
    EXPECT_EQ(m.lok42.gezetInBlok == m.van, g.gestart);
    EXPECT_EQ(m.lok42.naarBlok == m.naar, g.gestart);
    // Accept empties the input even when no locomotive was found.
    EXPECT_EQ(k->Invoer, "");
  }
}

TEST(StartLoc, StartRefusalsNameTheirReason) {
  struct Geval {
    const char* naam;
    bool automatisch;
    TBlok* KeypadModel::*staatIn;
    bool vanBezet;      // another locomotive stands in the start block
    bool elektrisch;
    bool gestart;
    std::string reden;
  };
  // The automatic locomotive already stands in the start block, which is allowed by itself, so its
  // refusal can only come from running automatically.
  const Geval gevallen[] = {
      {"free", false, nullptr, false, false, true, ""},
      {"already in the start block", false, &KeypadModel::van, false, false, true, ""},
      {"automatic", true, &KeypadModel::van, false, false, false, "; rijdt al automatisch"},
      {"in another block", false, &KeypadModel::elders, false, false, false, "; staat al in blok 9"},
      {"start block taken", false, nullptr, true, false, false, "; blok 5 is niet vrij"},
      {"no overhead wire", false, nullptr, false, true, false, "; elektrisch en geen bovenleiding"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    KeypadModel m;
    m.lok42.automatisch = g.automatisch;
    m.lok42.elektrisch = g.elektrisch;
    if (g.staatIn) {
      m.lok42.huidig = m.*(g.staatIn);
      m.lok42.huidig->Lok = m.lok42.Rij();
    }
    PaneelLok ander;
    // A second locomotive takes the start block, while locomotive 42 itself stands nowhere.
    if (g.vanBezet) {
      m.van->Lok = ander.Rij();
      m.van->Status = 2;
    }
    m.Keypad(0);
    m.Toetsen("42A");
    // The reason is joined on only in the refused branch, since + binds more tightly than the
    // conditional.
    const std::string verwacht =
        std::string("Akkoord: locomotief ") + (g.gestart ? "gestart" : "niet gestart" + g.reden) + " (K1)";
    // Entries 0 and 1 are the two digits, so entry 2 is the outcome of the accept.
    EXPECT_EQ(m.mdi.log.at(2), verwacht);
    EXPECT_EQ(m.lok42.naarBlok == m.naar, g.gestart);
  }
}

TEST(StartLoc, SequenceNumberSelectsTheKeypadThatOwnsTheInput) {
  KeypadModel m;
  // K3 is made first and therefore logs first wherever both keypads react to the same key.
  TStartLoc* drie = m.Keypad(3, "K3");
  TStartLoc* twee = m.Keypad(2, "K2");
  m.Toetsen("A");
  m.Toetsen("3A");
  // Only K3 was selected by "3A", so it alone logs these digits and starts the locomotive. The
  // comma in its total separates the sequence number from the address.
  m.Toetsen("42A");
  const std::vector<std::string> verwacht = {
      "Akkoord: nog geen volgnummer geselecteerd (K3)",
      "Akkoord: nog geen volgnummer geselecteerd (K2)",
      "Input cijfer 3 (totaal 3) (K3)",
      "Input cijfer 3 (totaal 3) (K2)",
      "Akkoord: selecteer volgnummer 3 (K3)",
      "Input cijfer 4 (totaal 3,4) (K3)",
      "Input cijfer 2 (totaal 3,42) (K3)",
      "Akkoord: locomotief gestart (K3)",
      "Akkoord: reset input (K3)",
  };
  EXPECT_EQ(m.mdi.log, verwacht);
  EXPECT_EQ(m.lok42.naarBlok, m.naar);
  // The other keypad logged nothing on the accept and keeps its input.
  EXPECT_EQ(drie->Invoer, "");
  // K2 has collected the same keys silently. An accept handled by K3 does not clear it; the shared
  // reset key does.
  EXPECT_EQ(twee->Invoer, "3,42");
  m.Toetsen("R");
  EXPECT_EQ(twee->Invoer, "");
}

TEST(StartLoc, ReverseAndTestKeysActOnAStandingManualLocomotive) {
  KeypadModel m;
  TStartLoc* k = m.Keypad(0);
  m.lok42.testStap = 3;
  // No accept is given: the reverse and test keys look up the locomotive from the address typed so
  // far and leave that input in place.
  m.Toetsen("42K");
  EXPECT_EQ(m.lok42.gekeerd, 1);
  // The test key is held down: pressing asks for the locomotive's own test step, 3, and releasing
  // stops it again.
  m.Druk(kTest, true);
  EXPECT_EQ(m.lok42.gewensteStap, 3);
  m.Druk(kTest, false);
  EXPECT_EQ(m.lok42.stops, (std::vector<int>{7}));
  EXPECT_EQ(m.mdi.log.back(), "Test locomotief met snelheid 0 (K1)");
  EXPECT_EQ(m.mdi.log.at(m.mdi.log.size() - 2), "Test locomotief met snelheid 3 (K1)");
  EXPECT_EQ(k->Invoer, "42");

  // An automatic locomotive is left alone.
  m.lok42.automatisch = true;
  // The input is still 42, so this finds the same locomotive and only the automatic state holds
  // the reversal back.
  m.Toetsen("K");
  m.Druk(kTest, true);
  EXPECT_EQ(m.lok42.gekeerd, 1);
  EXPECT_EQ(m.lok42.gewensteStap, 3);
}

TEST(StartLoc, InputIsCappedAndTooLargeAddressesFindNoLocomotive) {
  KeypadModel m;
  TStartLoc* k = m.Keypad(0);
  // A stuck key: twelve digits, of which nine are kept.
  m.Toetsen("111111111111");
  // Nine digits always fit in a 32-bit integer, whatever they are.
  EXPECT_EQ(k->Invoer, "111111111");
  EXPECT_EQ(m.mdi.log.back(), "Input cijfer 1 genegeerd, invoer vol (totaal 111111111) (K1)");
  // Needed before the next address, as a full input ignores further digits.
  m.Toetsen("R");

  // 65578 would wrap round to 42 in a 16-bit address.
  m.Toetsen("65578A");
  // 65578 - 65536 = 42, the address of the one locomotive here, so a value cut to 16 bits would
  // have started it.
  EXPECT_EQ(m.lok42.naarBlok, nullptr);
  EXPECT_TRUE(m.mdi.LogBevat("niet gestart; geen locomotief met adres 65578"));
  // The largest address still finds its locomotive.
  m.lok42.adres = 65535;
  // No reset is needed first, because the refused accept has already emptied the input.
  m.Toetsen("65535A");
  EXPECT_EQ(m.lok42.naarBlok, m.naar);
}
