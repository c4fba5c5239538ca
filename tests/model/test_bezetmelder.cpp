// Feedback modules: numbering per kind and command station, the bit orders
// of the replies and events, the repeated-reading filter and the HCCM
// block card.
#include <gtest/gtest.h>

#include "berichten.h"
#include "modelhulp.h"
#include "u_varfil.h"

using u_varrdn::TBezetmelder;

namespace {

// KanAllesBezet is off here, so a module built from this record refuses a reply byte 0xFF until a
// test switches it on.
u_varfil::TFileBztm MelderRecord(const std::string& soort, uint16_t nummer, uint16_t aantal = 0) {
  u_varfil::TFileBztm r;
  r.Soort = soort;
  r.Nummer = nummer;
  r.Aantal = aantal;
  r.KanAllesBezet = false;
  return r;
}

// The points that a call set, as "n+" or "n-" in order.
std::string Punten(const TestMdi& mdi) {
  std::string s;
  for (const auto& p : mdi.punten) s += std::to_string(p.nummer) + (p.bezet ? "+ " : "- ");
  return s;
}

// Only the occupied points, in order.
std::vector<int> Bezette(const TestMdi& mdi) {
  std::vector<int> v;
  for (const auto& p : mdi.punten)
    if (p.bezet) v.push_back(p.nummer);
  return v;
}

}  // namespace

TEST(Bezetmelder, NumberRangesPerKindAndCommandStation) {
  Instellingen inst;
  struct Geval {
    uint8_t ds;
    int dinVersie;
    std::string soort;
    uint16_t nummer, aantal;
    int sub;
    int moduleNr, eerste, laatste;
  };
  // Most kinds number their points as ten times the module number plus the input: record 5 with
  // sub 1 is Lenz module 6, hence 61 to 68. An s88 chain uses hundreds per module with 16 inputs
  // each, so three modules end at 3 x 100 + 16 = 316. A DINAMO "DBA" record covers eight cards:
  // record 2 with sub 3 is (2 - 1) x 8 + 3 + 1 = 12.
  const std::vector<Geval> gevallen = {
      {0, 21, "B", 12, 0, 0, 12, 121, 128},        // Selectrix address 12
      {4, 21, "BL", 5, 0, 1, 6, 61, 68},            // the second Lenz module
      {3, 21, "2BK", 3, 0, 0, 3, 31, 34},           // HCCM block card
      {2, 21, "BM", 1, 3, 0, 0, 101, 316},          // s88 chain of three modules
      {6, 21, "BM", 1, 2, 0, 0, 101, 216},
      {7, 21, "DBA", 2, 0, 3, 12, 12, 19},          // DINAMO block card, fourth module of the record
      {7, 21, "DBL", 1, 0, 0, 1, 1, 256},           // DINAMO below 3.0
      {7, 30, "DBL", 2, 0, 0, 129, 129, 256},       // DINAMO 3.0
      {15, 21, "BMS", 0, 0, 0, 0, 11, 2048},        // Massoth module 0
      {15, 21, "BMS", 4, 0, 0, 4, 41, 48},
      {5, 21, "B", 1, 0, 0, 1, 0, 7},               // Decoder63: no detector numbers
  };
  for (const Geval& g : gevallen) {
    // Both globals must be set before InitData, because the same kind gets other ranges per
    // station and version: "DBL" starts at 1 for record 1 below 3.0, but record 2 starts at 129
    // under 3.0.
    u_varia::DigitaalSysteem = g.ds;
    u_varia::DinVersie = g.dinVersie;
    TBezetmelder m;
    m.InitData(MelderRecord(g.soort, g.nummer, g.aantal), g.sub);
    EXPECT_EQ(m.Nummer, g.moduleNr) << g.soort << " " << g.nummer;
    EXPECT_EQ(m.EersteNummer(), g.eerste) << g.soort << " " << g.nummer;
    EXPECT_EQ(m.LaatsteNummer(), g.laatste) << g.soort << " " << g.nummer;
    EXPECT_FALSE(m.Forceer);
  }
}

TEST(Bezetmelder, HsiInterfaceCountsItsChainsDownward) {
  Instellingen inst;
  u_varia::DigitaalSysteem = 6;
  auto r = MelderRecord("HS", 3);
  // The three chain lengths add up to Aantal: 1 + 0 + 1 = 2 modules. Their points count away from
  // zero, from -101 down to -216, so the last number is the smaller one and a range check on these
  // modules has to run the other way round.
  r.hsil = 1;
  r.hsim = 0;
  r.hsir = 1;
  TBezetmelder m;
  m.InitData(r, 0);
  EXPECT_EQ(m.Nummer, -1);
  EXPECT_EQ(m.Aantal, 2);
  EXPECT_TRUE(m.IsHSI());
  EXPECT_EQ(m.EersteNummer(), -101);
  EXPECT_EQ(m.LaatsteNummer(), -216);
}

TEST(Bezetmelder, UnsupportedCommandStationIsReported) {
  Instellingen inst;
  // The catcher has to exist before InitData runs, since the message is given during that call.
  // The module keeps first number 0.
  platform::BerichtVanger vanger;
  u_varia::DigitaalSysteem = 9;
  TBezetmelder m;
  m.InitData(MelderRecord("B", 1), 0);
  EXPECT_TRUE(vanger.Bevat("TBezetMelder.InitData: aanvullen!"));
  EXPECT_EQ(m.EersteNr, 0);
}

TEST(Bezetmelder, ReplyBitOrders) {
  Instellingen inst;
  struct Geval {
    uint8_t ds;
    bool s88IsEdits;
    std::string soort;
    uint16_t nummer, aantal;
    std::string antwoord;
    std::vector<int> bezet;
  };
  // Selectrix and Lenz take bit 0 as input 1: 0x05 gives inputs 1 and 3, 0x80 gives input 8. An
  // s88 chain sends two bytes per module with the high bit first, so 0x80 in byte 0 is 101 and
  // 0x01 in byte 3 is 216. S88IsEdits reverses the order within each byte, which turns these into
  // 108 and 209. The explicit length 6 keeps the zero bytes, at which a plain literal would end.
  const std::vector<Geval> gevallen = {
      {0, false, "B", 12, 0, "\x05", {121, 123}},
      {4, false, "BL", 3, 0, "\x80", {38}},
      {2, false, "BM", 1, 3, std::string("\x80\x00\x00\x01\x00\x00", 6), {101, 216}},
      {2, true, "BM", 1, 3, std::string("\x80\x00\x00\x01\x00\x00", 6), {108, 209}},
      {2, false, "BM", 1, 3, std::string("\x00\x01\x80\x00\x00\x00", 6), {116, 201}},
      {13, false, "BLC", 1, 1, "\xFF", {}},   // a reporting station: nothing is applied
  };
  for (const Geval& g : gevallen) {
    u_varia::DigitaalSysteem = g.ds;
    u_varia::S88IsEdits = g.s88IsEdits;
    TestMdi mdi;
    mdi.puntenDoorgeven = false;
    TBezetmelder m;
    m.InitData(MelderRecord(g.soort, g.nummer, g.aantal), 0);
    m.ZetWaarde(g.antwoord);
    EXPECT_EQ(Bezette(mdi), g.bezet) << g.soort << " " << Punten(mdi);
    if (g.ds == 0) {
      // A reading passes on all eight inputs in ascending order, the free ones included, and not
      // just the bits that are set.
      EXPECT_EQ(mdi.punten.size(), 8u);
      EXPECT_EQ(mdi.punten.front().nummer, 121);
      EXPECT_EQ(mdi.punten.back().nummer, 128);
    }
    if (g.ds == 2) {
      // Three modules of 16 inputs make 48 points. Index 16 is the first input of the second
      // module, and the numbers jump there from 116 to 201.
      EXPECT_EQ(mdi.punten.size(), 48u);
      EXPECT_EQ(mdi.punten[16].nummer, 201);
      EXPECT_EQ(mdi.punten[47].nummer, 316);
    }
  }
}

TEST(Bezetmelder, EventBitOrders) {
  Instellingen inst;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  struct Geval {
    std::string naam;
    // The call is stored and run later in the loop, because S88IsEdits must have its value for the
    // case before the event is handled.
    std::function<void()> roep;
    bool s88IsEdits;
    int eerste, laatste;
    std::vector<int> bezet;
  };
  // Each case shows one byte layout. Module 2 with 0x80 and 0x01 gives 201 and 216 when the high
  // bit comes first, but 208 and 209 in the ECoS order. Edits-pro events carry one byte, so
  // numbers 3 and 4 are the two halves of module 2. HSI points are negative, and Massoth reports a
  // single input: 4 x 10 + 3 = 43, with the last argument as its state.
  const std::vector<Geval> gevallen = {
      {"s88 event", [] { u_varrdn::VerwerkTerugmeldModule(2, 0x80, 0x01); }, false, 201, 216, {201, 216}},
      {"ecos", [] { u_varrdn::VerwerkEcosModule(2, 0x80, 0x01); }, false, 201, 216, {208, 209}},
      {"edits-pro odd", [] { u_varrdn::VerwerkEPEvent(3, 0x01); }, false, 201, 208, {201}},
      {"edits-pro even", [] { u_varrdn::VerwerkEPEvent(4, 0x01); }, false, 209, 216, {209}},
      {"edits-pro s88isedits", [] { u_varrdn::VerwerkEPEvent(4, 0x01); }, true, 209, 216, {216}},
      {"hsi", [] { u_varrdn::VerwerkHSIModule(2, 0x01, 0x00); }, false, -201, -216, {-201}},
      {"massoth", [] { u_varrdn::VerwerkMassothMelding(4, 3, 1); }, false, 43, 43, {43}},
      {"massoth vrij", [] { u_varrdn::VerwerkMassothMelding(4, 3, 0); }, false, 43, 43, {}},
  };
  for (const Geval& g : gevallen) {
    // The cases share one mdi, so points of the previous case would otherwise count as results of
    // this one.
    mdi.punten.clear();
    u_varia::S88IsEdits = g.s88IsEdits;
    g.roep();
    // This must stop the test, since front() and back() on an empty vector are undefined.
    ASSERT_FALSE(mdi.punten.empty()) << g.naam;
    EXPECT_EQ(mdi.punten.front().nummer, g.eerste) << g.naam;
    EXPECT_EQ(mdi.punten.back().nummer, g.laatste) << g.naam;
    EXPECT_EQ(Bezette(mdi), g.bezet) << g.naam << ": " << Punten(mdi);
  }
}

TEST(Bezetmelder, HsiEmergencyButtonsAreCheckedOnlyDuringTheEmergencyStop) {
  Instellingen inst;
  struct Mdi : TestMdi {
    std::vector<int> knoppen;
    void ControleerNoodstopKnop(int Nummer) override { knoppen.push_back(Nummer); }
  } mdi;
  // The same bytes are sent twice, and only the call during the emergency stop may reach the
  // buttons. 0x02 is input 2, so -102. 0x80 in the second byte is input 16, so -116. Neither call
  // may set a point, which the last check guards.
  u_varrdn::VerwerkHSIModuleNood(1, 0x02, 0x80);
  EXPECT_TRUE(mdi.knoppen.empty());
  mdi.noodstop = true;
  u_varrdn::VerwerkHSIModuleNood(1, 0x02, 0x80);
  EXPECT_EQ(mdi.knoppen, (std::vector<int>{-102, -116}));
  EXPECT_TRUE(mdi.punten.empty());
}

TEST(Bezetmelder, RepeatedReadingFilterAppliesAtTheThirdEqualReading) {
  Instellingen inst;
  u_varia::DigitaalSysteem = 0;
  u_varia::CommPort = 1;
  // With a delay of 2, a new value must be read twice more after its first reading before it is
  // applied.
  u_varia::ActueelVertraag = 2;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("B", 1), 0);
  m.ZetWaarde("\x01");
  m.ZetWaarde("\x01");
  EXPECT_TRUE(mdi.punten.empty());
  m.ZetWaarde("\x01");
  EXPECT_EQ(Bezette(mdi), std::vector<int>{11});
  // The same value again is not applied a second time.
  mdi.punten.clear();
  m.ZetWaarde("\x01");
  EXPECT_TRUE(mdi.punten.empty());
}

TEST(Bezetmelder, UnchangedRepliesAreAppliedOnlyWhenForced) {
  Instellingen inst;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("B", 1), 0);
  // The first reading equal to the initial value is not applied.
  m.ZetWaarde(std::string(1, '\0'));
  EXPECT_TRUE(mdi.punten.empty());
  // Forcing lasts for one reading: the next reply passes on all eight points although its value is
  // unchanged, and the flag is then cleared.
  m.ForceerVolgende();
  // The length is given explicitly, because the literal "\0" would make an empty string, and that
  // counts as no reply instead of as eight free inputs.
  m.ZetWaarde(std::string(1, '\0'));
  EXPECT_EQ(mdi.punten.size(), 8u);
  EXPECT_FALSE(m.Forceer);
  // An empty reply changes nothing.
  mdi.punten.clear();
  m.ZetWaarde("");
  EXPECT_TRUE(mdi.punten.empty());
}

TEST(Bezetmelder, ByteFFCountsOnlyWhereTheModuleAcceptsIt) {
  Instellingen inst;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("B", 1), 0);
  // The refused byte is still kept in LaatsteWaarde, while Geldig is false and no point is
  // touched.
  m.ZetWaarde("\xFF");
  EXPECT_TRUE(mdi.punten.empty());
  EXPECT_FALSE(m.Geldig);
  EXPECT_EQ(m.LaatsteWaarde, "\xFF");
  auto r = MelderRecord("B", 1);
  r.KanAllesBezet = true;
  // A second module starts without the 0xFF that the first has stored, so the difference in
  // outcome rests on KanAllesBezet.
  TBezetmelder n;
  n.InitData(r, 0);
  n.ZetWaarde("\xFF");
  EXPECT_EQ(Bezette(mdi).size(), 8u);
  EXPECT_TRUE(n.Geldig);
}

TEST(Bezetmelder, LenzNibblesKeepTheOtherHalf) {
  Instellingen inst;
  u_varia::DigitaalSysteem = 4;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("BL", 2), 0);
  // Half 2 is the high nibble: 0x3 there means bits 4 and 5 of the full byte, so 0x30.
  m.ZetHalveWaarde(2, 0x3);   // inputs 5 and 6
  EXPECT_EQ(Bezette(mdi), (std::vector<int>{25, 26}));
  mdi.punten.clear();
  // The new low half is joined to the stored high half, 0x30 with 0x01 giving 0x31. Without that,
  // inputs 5 and 6 would wrongly become free.
  m.ZetHalveWaarde(1, 0x1);   // input 1, the high half stays
  EXPECT_EQ(Bezette(mdi), (std::vector<int>{21, 25, 26}));
}

TEST(Bezetmelder, PollingAsksTheModuleAndAppliesItsFirstByte) {
  Instellingen inst;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("B", 3), 0);
  // Only 0x02 may count, which is input 2 of module 3, so point 32. If the second byte 0x7F were
  // used as well, more points would be occupied.
  mdi.bezetmelderAntwoord = "\x02\x7F";
  EXPECT_TRUE(m.LeesStand());
  EXPECT_EQ(mdi.gevraagdeModules, std::vector<int>{3});
  EXPECT_EQ(Bezette(mdi), std::vector<int>{32});
  // Kinds that report by events read nothing.
  TBezetmelder e;
  e.InitData(MelderRecord("BE", 1, 1), 0);
  mdi.gevraagdeModules.clear();
  // The call succeeds without sending a request, so a caller can poll a mixed list of modules
  // without sorting out the kinds first.
  EXPECT_TRUE(e.LeesStand());
  EXPECT_TRUE(mdi.gevraagdeModules.empty());
}

TEST(Bezetmelder, HccmShortCircuitStopsOnceAfterItsDelay) {
  Instellingen inst;
  ModelKlok klok;
  u_varia::DigitaalSysteem = 3;
  u_varia::CommPort = 1;
  TestMdi mdi;
  mdi.puntenDoorgeven = false;
  TBezetmelder m;
  m.InitData(MelderRecord("2BK", 2), 0);
  m.BlokNummer = 14;
  // A block card has four detector inputs in bits 0 to 3. Bit 4, set here, reports the short
  // circuit.
  mdi.bezetmelderAntwoord = "\x10";
  // The clock moves after each reading, so the five readings fall at 0, 250, 500, 750 and 1000 ms,
  // and the next one is at 1250 ms.
  for (int i = 0; i < 5; ++i) {
    m.LeesStand();
    klok.Verder(250);
  }
  // 1000 ms of the short-circuit bit: nothing yet.
  EXPECT_EQ(mdi.noodstopWissels, 0);
  EXPECT_FALSE(u_varia::KortsluitingGemeld);
  m.LeesStand();   // 1250 ms
  EXPECT_EQ(mdi.noodstopWissels, 1);
  EXPECT_TRUE(u_varia::KortsluitingGemeld);
  EXPECT_TRUE(mdi.MeldingBevat("Er is kortsluiting geconstateerd in bloknummer 14. \nDit blok wordt aangestuurd "
                               "door blokkaart 2."));
  // The bit is still set in this reading, but a short circuit that has been reported must not
  // switch the emergency stop a second time.
  klok.Verder(250);
  m.LeesStand();
  EXPECT_EQ(mdi.noodstopWissels, 1);
}

TEST(Bezetmelder, HccmCardWithoutPortTakesItsStateFromThePoints) {
  Instellingen inst;
  ModelKlok klok;
  u_varia::DigitaalSysteem = 3;
  u_varia::BlokSysteem = true;
  u_varia::VertraagBzt = 0;
  TestMdi mdi;
  // The module is made with new because the model's list takes it over and frees it, so the test
  // must not delete it.
  auto* m = new TBezetmelder;
  m->InitData(MelderRecord("2BK", 1), 0);
  mdi.Bezetmelders.push_back(m);
  mdi.MaakPunten(5, 8, m);   // internal 5 .. 8: user 11 .. 14
  FakeLok lok;
  m->ZetLok(lok.Rij(), false, false, true);
  // One occupied point out of the card's four is enough to make the whole card occupied.
  mdi.BezetVanNummer(12)->Bezet = true;
  EXPECT_TRUE(m->LeesStand());
  EXPECT_TRUE(m->KaartBezet);
  mdi.BezetVanNummer(12)->Bezet = false;
  m->Vrijgegeven = true;
  m->LeesStand();
  // Released and no hold time: the locomotive is unbound at once.
  EXPECT_FALSE(m->KaartBezet);
  EXPECT_EQ(m->Lok, nullptr);
}

TEST(Bezetmelder, BlockCardBindingAndRelease) {
  Instellingen inst;
  ModelKlok klok;
  TestMdi mdi;
  FakeLok lok, ander;
  TBezetmelder m;
  m.InitData(MelderRecord("2BK", 1), 0);
  // Only block-controlled systems bind locomotives to cards.
  m.ZetLok(lok.Rij(), true, true, true);
  EXPECT_EQ(m.Lok, nullptr);
  u_varia::BlokSysteem = true;
  // Set beforehand to show that binding a locomotive ends a manual test.
  m.HandTest = true;
  m.ZetLok(lok.Rij(), true, true, true);
  EXPECT_EQ(m.Lok, lok.Rij());
  EXPECT_TRUE(m.RichtingOmgekeerd && m.GetrokkenLok && m.AutoLos);
  EXPECT_FALSE(m.HandTest);
  EXPECT_EQ(m.LosMoment, u_tick::kNietGewapend);
  // Clearing for a locomotive that is not the bound one does nothing, so a late call for another
  // train cannot unbind this one. With nullptr, as further down, whichever locomotive is bound
  // goes.
  m.WisLok(ander.Rij());
  EXPECT_EQ(m.Lok, lok.Rij());
  // A pending unbinding moves on after the emergency stop.
  m.LosMoment = 1200;
  m.KortSinds = 900;
  // The restart disarms the short-circuit timer and sets the pending unbinding to 500 ms from now,
  // whatever moment it had before.
  m.HerstartNaNoodstop();
  EXPECT_EQ(m.KortSinds, u_tick::kNietGewapend);
  EXPECT_EQ(m.LosMoment, u_tick::GeefTickCount() + 500);
  m.WisLok(nullptr);
  EXPECT_EQ(m.Lok, nullptr);
  EXPECT_FALSE(m.RichtingOmgekeerd || m.GetrokkenLok);
  // DINAMO: released with automatic unbinding, the locomotive goes at once
  // and the card is ready for the next binding.
  u_varia::DigitaalSysteem = 7;
  m.ZetLok(lok.Rij(), false, false, true);
  m.ZetVrijgegeven(true);
  EXPECT_EQ(m.Lok, nullptr);
  EXPECT_FALSE(m.Vrijgegeven);
}

TEST(Bezetmelder, DinamoCardSetUpPerVersion) {
  Instellingen inst;
  u_varia::DigitaalSysteem = 7;
  // The overrides write each command down as text, so that both the choice of commands and their
  // order can be compared in one check.
  struct Mdi : TestMdi {
    std::vector<std::string> opdrachten;
    void DinZetBlokLicht(uint16_t Blok, uint8_t Soort) override {
      opdrachten.push_back("licht " + std::to_string(Blok) + " " + std::to_string(Soort));
    }
    void DinZetBlokUit(uint16_t Blok, uint8_t Soort) override {
      opdrachten.push_back("uit " + std::to_string(Blok) + " " + std::to_string(Soort));
    }
    void DinStuurBlok(uint16_t Blok, uint16_t, const std::string& Modus, uint8_t Snelheid, bool Vooruit, bool,
                      const std::string&, uint8_t) override {
      opdrachten.push_back("stuur " + std::to_string(Blok) + " " + Modus + " " + std::to_string(Snelheid) +
                           (Vooruit ? " v" : " a"));
    }
    void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override {
      opdrachten.push_back("ontkoppel " + std::to_string(Kaart) + " " + std::to_string(Soort));
    }
  } mdi;
  TBezetmelder m;
  m.InitData(MelderRecord("DBA", 2), 1);   // module 10
  // A value other than 0, so that the reset of the last step by the set-up is visible below.
  m.LaatsteStap = 9;
  // Under the older version the set-up takes two commands, the light and a drive command at speed
  // 0. Under 3.0 a single switch-off command replaces them.
  m.InitBlokkaart();
  u_varia::DinVersie = 30;
  m.InitBlokkaart();
  m.OntkoppelBlokkaart();
  EXPECT_EQ(mdi.opdrachten,
            (std::vector<std::string>{"licht 10 0", "stuur 10 DA 0 v", "uit 10 1", "ontkoppel 10 2"}));
  EXPECT_EQ(m.LaatsteStap, 0);
  // Without a locomotive the card is driven only when its values change.
  mdi.opdrachten.clear();
  // The last step is already 0, so asking for 0 sends nothing. After it is put at 5, the same call
  // differs from the stored step and sends one command.
  m.StuurBlokkaart(nullptr, nullptr, 0, 0);
  m.LaatsteStap = 5;
  m.StuurBlokkaart(nullptr, nullptr, 0, 0);
  EXPECT_EQ(mdi.opdrachten, std::vector<std::string>{"stuur 10 DA 0 v"});
}
