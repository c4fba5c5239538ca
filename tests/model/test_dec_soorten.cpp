// Accessory decoders per kind: the number range from the digital-parts
// record, the command each kind sends, the output release per command
// station, the hold times and the log line.
#include "test_dec_hulp.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

// One row of the range table: the record fields and the system settings go in, the kind and its
// numbers come out. The kind follows from the code together with the command station, and the rows
// between them reach kinds 0 to 15.
struct Bereik {
  const char* code;
  uint8_t ds;
  int dinVersie;
  // `van` counts blocks, not outputs: a W decoder has 63 outputs a block, so `van` 2 gives
  // 64..126. An `aantal` of 0 leaves the kind its full range; otherwise it limits it, four outputs
  // per unit: WM with 5 ends at 20, WD with 3 at 12.
  uint16_t van, adres, aantal;
  bool elektuur;
  // `nummerBasis` is what is subtracted from a turnout number to get the output on the decoder. It
  // is usually `nummerVan` minus 1, but WO without `elektuur` has -4, so that number 1 becomes
  // output 5.
  int soort, nummerVan, nummerTot, nummerBasis;
};

TEST(DecoderSoort, NumberRangeFromTheRecord) {
  const Bereik gevallen[] = {
      {"W", 1, 21, 2, 5, 0, false, 0, 64, 126, 63},
      {"F", 1, 21, 2, 7, 0, false, 1, 9, 16, 8},
      {"WM", 2, 21, 1, 1, 0, false, 2, 1, 256, 0},
      {"WM", 6, 21, 1, 1, 0, false, 2, 1, 2048, 0},
      {"WM", 2, 21, 1, 1, 5, false, 2, 1, 20, 0},
      {"WL4", 4, 21, 3, 1, 0, false, 3, 9, 12, 8},
      {"WL2", 4, 21, 3, 1, 0, false, 3, 5, 6, 4},
      {"IOK", 3, 21, 2, 1, 0, false, 4, 17, 32, 16},
      {"LKK", 3, 21, 1, 1, 0, false, 5, 1, 256, 0},
      {"WP", 5, 21, 2, 1, 0, false, 6, 64, 126, 63},
      {"DRM", 7, 21, 2, 1, 0, false, 7, 1, 128, 0},
      {"DRM", 7, 30, 2, 1, 0, false, 7, 33, 64, 32},
      {"DOM8", 7, 30, 3, 1, 0, false, 8, 17, 24, 16},
      {"DOM", 7, 30, 1, 1, 0, false, 8, 1, 16, 0},
      {"DBS", 7, 30, 1, 17, 0, false, 9, 17, 17, 16},
      {"DBS", 7, 30, 1, 0, 0, false, 9, 1, 256, 0},
      {"SOM", 7, 30, 2, 1, 0, false, 10, 33, 64, 32},
      {"WE", 10, 21, 1, 1, 0, false, 11, 1, 2048, 0},
      {"WO", 12, 21, 1, 1, 0, false, 12, 1, 324, -4},
      {"WO", 12, 21, 1, 1, 0, true, 12, 1, 324, 0},
      {"WD", 12, 21, 1, 1, 3, false, 13, 1, 12, 0},
      {"WLC", 13, 21, 1, 1, 0, false, 14, 1, 2048, 0},
      {"WMS", 15, 21, 1, 3, 0, false, 15, 9, 12, 8},
      {"WMS", 15, 21, 1, 0, 0, false, 15, 1, 2048, 0},
  };
  DecoderOmgeving omg;
  OpnameModel m;
  for (const Bereik& g : gevallen) {
    SCOPED_TRACE(std::string(g.code) + " ds " + std::to_string(g.ds));
    // The station and the DINAMO version have to be set before the decoder is made, because the
    // same code gives another range under each: WM ends at 256 under station 2 and at 2048 under
    // 6, and DRM with `van` 2 covers 1..128 in version 21 but 33..64 in version 30.
    u_varia::DigitaalSysteem = g.ds;
    u_varia::DinVersie = g.dinVersie;
    auto r = Record(g.code, g.adres, g.van, g.aantal);
    r.ddwelektuur = g.elektuur;
    TWisselDec* d = MaakDecoder(m, r, nullptr);
    EXPECT_EQ(d->Soort, g.soort);
    EXPECT_EQ(d->NummerVan, g.nummerVan);
    EXPECT_EQ(d->NummerTot, g.nummerTot);
    EXPECT_EQ(d->NummerBasis, g.nummerBasis);
    // The highest number equals the end of the range here because the model has no Märklin
    // turntable; DecoderDetails has the case where the two differ.
    EXPECT_EQ(d->NummerMax, g.nummerTot);
    EXPECT_EQ(d->Adres, g.adres);
  }
}

TEST(DecoderSoort, DecoderDetails) {
  DecoderOmgeving omg;
  OpnameModel m;
  u_varia::DigitaalSysteem = 1;
  auto r = Record("F", 3, 1);
  r.CheckHand = true;
  TWisselDec* f = MaakDecoder(m, r, nullptr);
  EXPECT_TRUE(f->InitNodig);
  EXPECT_TRUE(f->CheckHand);
  // A new decoder has no time armed. That is why the sending tests first call `StartVerwerking` or
  // set `VolgendeTijd` themselves.
  EXPECT_EQ(f->VolgendeTijd, u_tick::kNietGewapend);
  EXPECT_EQ(f->RefreshTijd, u_tick::kNietGewapend);

  u_varia::DigitaalSysteem = 5;
  r = Record("WP", 2, 1);
  r.DecSerie = 4;
  r.par63via = "O";
  TWisselDec* p = MaakDecoder(m, r, nullptr);
  EXPECT_EQ(p->Serienummer, 4);
  EXPECT_EQ(p->Aansluiting, "O");

  // HCCM cards are refreshed from the start.
  u_varia::DigitaalSysteem = 3;
  EXPECT_EQ(MaakDecoder(m, Record("IOK", 1), nullptr)->RefreshTijd, 0);

  // A Märklin-type turntable needs outputs up to 256 on a small decoder.
  u_varia::DigitaalSysteem = 2;
  // The turntable raises only `NummerMax`. `NummerTot` stays at the 5 * 4 = 20 outputs of the
  // record, so code that needs the decoder's own range must not use `NummerMax` for it.
  m.HeeftMarklinDraaischijf = true;
  TWisselDec* wm = MaakDecoder(m, Record("WM", 1, 1, 5), nullptr);
  EXPECT_EQ(wm->NummerTot, 20);
  EXPECT_EQ(wm->NummerMax, 256);
}

TEST(DecoderSoort, UnknownCodesAreReported) {
  DecoderOmgeving omg;
  OpnameModel m;
  platform::BerichtVanger vanger;
  u_varia::DigitaalSysteem = 1;
  MaakDecoder(m, Record("XYZ", 1), nullptr);
  EXPECT_TRUE(vanger.Bevat("TWisselDec.InitData: aanvullen!"));
  // A Lenz code under another command station.
  vanger.berichten.clear();
  // The code itself is a known one; it is the combination with station 13 that has no kind, so the
  // same message is expected as for a code that does not exist.
  u_varia::DigitaalSysteem = 13;
  MaakDecoder(m, Record("WL4", 1), nullptr);
  EXPECT_TRUE(vanger.Bevat("TWisselDec.InitData: aanvullen!"));
  // A kind without a range.
  vanger.berichten.clear();
  // Made without a record, so that `Soort` can be given a value just past the kinds of the range
  // table. `SetNummerVan` then has to report it instead of leaving the range unset without a word.
  TWisselDec d;
  d.Soort = 16;
  d.SetNummerVan(5);
  EXPECT_TRUE(vanger.Bevat("TWisselDec.SetNummerVan: aanvullen!"));
}

// One command per kind and what the command station is asked.
struct Zending {
  uint8_t ds;
  const char* code;
  // Together these decide the output in the expected call. F with `van` 2 has base 8, so number 11
  // is output 3 and is sent as bit value 4; WL4 with `van` 2 has base 4, so number 6 is output 2.
  uint16_t adres, van;
  uint16_t nummer;
  // Many stations get the position inverted: position 0 of WM gives `MarklinWissel(12,1)`.
  // Selectrix and the parallel port get it as an amount added to the output: output 3 is sent as
  // 128 + 3 = 131 for position 1 and as 64 + 3 = 67 for position 0.
  uint8_t stand;
  bool isSein;
  bool modus1, modus2;
  uint8_t ecosStand, ecosSoort;
  // An uncoupler on the ECoS is sent with kind 0, even where the command says 7, and with a
  // closing letter: r for position 1, g for position 0.
  bool ontkoppel;
  const char* verwacht;
};

TEST(DecoderSoort, CommandPerKind) {
  const Zending gevallen[] = {
      {1, "W", 5, 1, 3, 1, false, false, false, 255, 0, false, "SelectrixFunctieDecoder(5,131)"},
      {1, "W", 5, 1, 3, 0, false, false, false, 255, 0, false, "SelectrixFunctieDecoder(5,67)"},
      {1, "F", 7, 2, 11, 1, false, false, false, 255, 0, false, "SelectrixFunctieDecoder(7,4)"},
      {2, "WM", 1, 1, 12, 0, false, false, false, 255, 0, false, "MarklinWissel(12,1)"},
      {6, "WM", 1, 1, 12, 1, false, false, false, 255, 0, false, "IBWissel(12,0,1)"},
      {4, "WL4", 1, 2, 6, 1, false, false, false, 255, 0, false, "LenzFunctieDecoder(1,2,0)"},
      {3, "IOK", 3, 1, 5, 0, false, false, false, 255, 0, false, "HCCMIOKaart(3,999,5,1)"},
      {3, "LKK", 2, 1, 10, 1, false, true, false, 255, 0, false, "HCCMLatchKeuzeKaart(2,999,10,0,0)"},
      {3, "LKK", 2, 1, 10, 1, false, true, true, 255, 0, false, "HCCMLatchKeuzeKaart(2,9999,10,0,1)"},
      {7, "DRM", 1, 1, 40, 1, false, false, false, 255, 0, false, "DinMagneet(40,0,200)"},
      {7, "DOM8", 1, 1, 3, 1, false, false, false, 255, 0, false, "DinDigitaleUitgang(3,1,0)"},
      {7, "DOM8", 1, 1, 3, 0, false, false, false, 255, 0, false, "DinDigitaleUitgang(3,0,0)"},
      {7, "DOM8", 1, 1, 3, Wissels::wsKnipper, false, false, false, 255, 0, false, "DinDigitaleUitgang(3,2,45)"},
      {7, "DOM8", 1, 1, 3, Wissels::wsPuls, false, false, false, 255, 0, false, "DinDigitaleUitgang(3,3,120)"},
      {7, "DBS", 17, 1, 17, 1, false, false, false, 255, 0, false, "DinSchakelAdres(17,1)"},
      {10, "WE", 1, 1, 9, 0, false, false, false, 255, 2, false, "EcosWissel(9,1,255,2,)"},
      {10, "WE", 1, 1, 9, 1, false, false, false, 1, 7, true, "EcosWissel(9,0,1,0,r)"},
      {10, "WE", 1, 1, 9, 0, false, false, false, 0, 0, true, "EcosWissel(9,1,0,0,g)"},
      {12, "WO", 1, 1, 9, 0, false, false, false, 255, 0, false, "SRCPWissel(13,1,0,200)"},
      {12, "WD", 1, 1, 9, 1, true, false, false, 255, 0, false, "SRCPWissel(9,0,1,250)"},
      {13, "WLC", 1, 1, 20, 0, false, false, false, 255, 0, false, "LNWissel(20,1,1)"},
      {15, "WMS", 2, 1, 6, 1, false, false, false, 255, 0, false, "MassothWissel(6,0,1)"},
      {5, "WP", 1, 1, 4, 1, false, false, false, 255, 0, false, "StuurParallelOpdracht(1,0,132)"},
      {5, "WP", 1, 1, 4, 0, false, false, false, 255, 0, false, "StuurParallelOpdracht(1,0,68)"},
  };
  for (const Zending& g : gevallen) {
    SCOPED_TRACE(std::string(g.code) + " " + g.verwacht);
    // Environment, model and connection are new for each row, so the recorded calls hold this
    // row's command alone.
    DecoderOmgeving omg;
    OpnameModel m;
    OpnameKoppeling com;
    m.koppeling = &com;
    u_varia::DigitaalSysteem = g.ds;
    u_varia::DinVersie = 21;
    TWisselDec* d = MaakDecoder(m, Record(g.code, g.adres, g.van), &com);
    d->StartVerwerking();
    TWisselOpdracht c;
    c.Decoder = d;
    c.Nummer = g.nummer;
    c.Stand = g.stand;
    c.IsSein = g.isSein;
    c.Modus1 = g.modus1;
    c.Modus2 = g.modus2;
    c.EcosStand = g.ecosStand;
    c.EcosSoort = g.ecosSoort;
    c.IsOntkoppel = g.ontkoppel;
    EXPECT_TRUE(d->ZetItemEcht(c, 0));
    EXPECT_EQ(com.Alles(), g.verwacht);
  }
}

// A number outside the range gives true without a call: the command counts as dealt with. A
// refused send gives false instead.
TEST(DecoderSoort, NumbersOutsideTheDecoderAreNotSent) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 1;
  TWisselDec* f = MaakDecoder(m, Record("F", 7, 2), &com);   // outputs 9..16
  TWisselDec* w = MaakDecoder(m, Record("W", 5, 2), &com);   // outputs 64..126
  f->StartVerwerking();
  w->StartVerwerking();
  TWisselOpdracht c;
  c.Stand = 1;
  // The numbers directly on either side of 9..16, to catch a limit that is off by one.
  for (uint16_t n : {8, 17}) {
    c.Nummer = n;
    EXPECT_TRUE(f->ZetItemEcht(c, 0));
  }
  // With base 63 this would be output 10 - 63 = -53.
  c.Nummer = 10;   // below the range: no byte with a negative output
  EXPECT_TRUE(w->ZetItemEcht(c, 0));
  EXPECT_EQ(com.Alles(), "");
}

TEST(DecoderSoort, NotBeforeItsTime) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 13;
  TWisselDec* d = MaakDecoder(m, Record("WLC", 1), &com);
  // The time itself is still too early: the command goes out only once the clock is past
  // `VolgendeTijd`, here one tick later. The single recorded call at the end shows that the first
  // attempt sent nothing.
  d->VolgendeTijd = omg.Nu();
  TWisselOpdracht c;
  c.Nummer = 3;
  EXPECT_FALSE(d->ZetItemEcht(c, 0));
  omg.Verder(1);
  EXPECT_TRUE(d->ZetItemEcht(c, 0));
  EXPECT_EQ(com.Alles(), "LNWissel(3,1,1)");
}

TEST(DecoderSoort, RefusedSendCountsAsNotSent) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 2;
  TWisselDec* d = MaakDecoder(m, Record("WM", 1), &com);
  d->StartVerwerking();
  com.marklinUitkomst = false;
  TWisselOpdracht c;
  c.Nummer = 5;
  EXPECT_FALSE(d->ZetItemEcht(c, 0));
}

// The output release of SetWaarde under each command station.
TEST(DecoderSoort, OutputReleasePerCommandStation) {
  struct Geval {
    uint8_t ds;
    bool lukt;
    const char* oproepen;
    // The value changes only if the release succeeded. After a refusal it stays 7, so a later
    // `SetWaarde(0)` is still a change and is sent again.
    uint16_t waardeNa;
  };
  const Geval gevallen[] = {
      {1, true, "SelectrixFunctieDecoder(4,0)", 0},
      {2, true, "MarklinWissel(0,1)", 0},
      {2, false, "MarklinWissel(0,1)", 7},
      {8, true, "MarklinWissel(0,1)", 0},
      {3, true, "", 0},
      {4, true, "LenzGeefWisselVrij()", 0},
      {6, true, "GeefWisselVrij()", 0},
      {13, false, "GeefWisselVrij()", 7},
      {15, true, "GeefWisselVrij()", 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(int(g.ds));
    DecoderOmgeving omg;
    OpnameModel m;
    OpnameKoppeling com;
    com.marklinUitkomst = com.vrijUitkomst = g.lukt;
    u_varia::DigitaalSysteem = g.ds;
    u_varrdn::TFunctieDec f;
    f.InitData(Record("W", 4), &com);
    f.Waarde = 7;
    f.SetWaarde(0);
    EXPECT_EQ(com.Alles(), g.oproepen);
    EXPECT_EQ(f.Waarde, g.waardeNa);
    // The same value again does nothing.
    com.oproepen.clear();
    // Uses the value the decoder now holds, which is 7 in the refused rows and 0 in the others, so
    // that it is no change in either case.
    f.SetWaarde(f.Waarde);
    EXPECT_EQ(com.Alles(), "");
  }
  // No component: the value is kept where the station keeps it itself.
  DecoderOmgeving omg;
  u_varia::DigitaalSysteem = 2;
  u_varrdn::TFunctieDec f;
  // Under station 2 the value depends on a send, and without a component there is none, so the 5
  // is not taken over.
  f.SetWaarde(5);
  EXPECT_EQ(f.Waarde, 0);
  u_varia::DigitaalSysteem = 12;
  f.SetWaarde(5);
  EXPECT_EQ(f.Waarde, 5);
  // A command station without a release.
  platform::BerichtVanger vanger;
  OpnameKoppeling com;
  f.Communicatie = &com;
  u_varia::DigitaalSysteem = 7;
  // The value is still 5 from the step before, so 0 is a real change; an equal value would return
  // before the station is looked at and nothing would be reported.
  f.SetWaarde(0);
  EXPECT_TRUE(vanger.Bevat("TFunctieDec.SetWaarde: aanvullen!"));
}

TEST(DecoderSoort, HoldTime) {
  DecoderOmgeving omg;
  OpnameModel m;
  u_varia::DigitaalSysteem = 2;
  u_varia::WisInterval = 200;
  u_varia::SeinInterval = 250;
  u_varia::MarklinMintWis = 90;
  TWisselDec* wm = MaakDecoder(m, Record("WM", 1), nullptr);
  // Without a hold time of its own the command gets the general interval, one for turnouts and one
  // for signals. Its own `PulsTijd` goes before both.
  TWisselOpdracht c;
  EXPECT_EQ(wm->GeefPulsTijd(c), 200);
  c.IsSein = true;
  EXPECT_EQ(wm->GeefPulsTijd(c), 250);
  c.PulsTijd = 50;   // a Märklin solenoid is held at least its minimum
  EXPECT_EQ(wm->GeefPulsTijd(c), 90);
  c.PulsTijd = 120;
  EXPECT_EQ(wm->GeefPulsTijd(c), 120);
  // The minimum depends on the station in use at the time of the call, not on the decoder's kind:
  // the same WM decoder now keeps the 50.
  u_varia::DigitaalSysteem = 13;
  c.PulsTijd = 50;
  EXPECT_EQ(wm->GeefPulsTijd(c), 50);

  // A Decoder63 card through an OM32 module counts in 1/60 s steps.
  auto r = Record("WP", 1);
  r.par63via = "O";
  TWisselDec* o = MaakDecoder(m, r, nullptr);
  // Times are rounded up to whole steps of about 16.7 ms: 1 becomes one step (16) and 61 becomes
  // four (66). The longest hold is 63 steps, so 5000 ends at 1050.
  const std::pair<int, int> omreken[] = {{200, 199}, {1, 16}, {61, 66}, {5000, 1050}};
  for (auto [in, uit] : omreken) {
    c.PulsTijd = static_cast<uint16_t>(in);
    EXPECT_EQ(o->GeefPulsTijd(c), uit) << in;
  }
}

TEST(DecoderSoort, LogLine) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  // Sends one command and returns the first line logged for it, or an empty string if there was
  // none. The time is set to `kMeteen` at each call, so that an earlier command on the same
  // decoder cannot hold this one back.
  auto stuur = [&](TWisselDec* d, uint16_t nummer, uint8_t stand, bool sein = false, uint8_t ecos = 255) {
    m.logregels.clear();
    d->VolgendeTijd = u_tick::kMeteen;
    TWisselOpdracht c;
    c.Nummer = nummer;
    c.Stand = stand;
    c.IsSein = sein;
    c.EcosStand = ecos;
    d->ZetItemEcht(c, 0);
    return m.logregels.empty() ? std::string() : m.logregels.front();
  };
  u_varia::DigitaalSysteem = 1;
  TWisselDec* w = MaakDecoder(m, Record("W", 5, 2), &com);
  // The part in brackets is address and output: 66 - 63 = 3 on decoder 5.
  EXPECT_EQ(stuur(w, 66, 1), "32:Zet wissel 66 krom (5.3)");
  EXPECT_EQ(stuur(w, 66, 0, true), "32:Zet sein 66 recht (5.3)");
  u_varia::TestModus = true;
  EXPECT_EQ(stuur(w, 66, 0), "32:Zet wissel 66 recht (5.3) [soort:0]");
  u_varia::TestModus = false;

  u_varia::DigitaalSysteem = 5;
  auto r = Record("WP", 1);
  r.par63via = "O";
  r.DecSerie = 2;
  // Through an OM32 module the serial number stands between address and output: address 1, serial
  // 2, output 4.
  EXPECT_EQ(stuur(MaakDecoder(m, r, &com), 4, 1), "32:Zet wissel 4 krom (1.2.4)");

  u_varia::DigitaalSysteem = 7;
  u_varia::DinVersie = 21;
  EXPECT_EQ(stuur(MaakDecoder(m, Record("DRM", 1), &com), 4, 0), "32:Zet wissel 4 recht (magneet)");
  EXPECT_EQ(stuur(MaakDecoder(m, Record("DOM", 6), &com), 4, 1), "32:Zet wissel 4 krom (digitaal: 6)");

  u_varia::DigitaalSysteem = 10;
  TWisselDec* e = MaakDecoder(m, Record("WE", 1), &com);
  // The ECoS line shows `EcosStand` rather than `Stand`, and adds a name only where there is one:
  // 1 is krom, 4 has none.
  EXPECT_EQ(stuur(e, 9, 1, false, 1), "32:Zet wissel 9 stand: 1 (=krom)");
  EXPECT_EQ(stuur(e, 9, 1, false, 4), "32:Zet wissel 9 stand: 4");

  u_varia::DigitaalSysteem = 3;
  // Number 0 stands for no turnout: the line then reports that the values of card 2 are sent.
  EXPECT_EQ(stuur(MaakDecoder(m, Record("LKK", 2), &com), 0, 0), "32:Zet wissel (opsturen waarden: 2)");

  // Märklin with a real port logs nothing here; the component logs itself.
  u_varia::DigitaalSysteem = 2;
  u_varia::CommPort = 1;
  u_varia::NoCommPrt = false;
  m.CentraleKoppeling = &com;
  EXPECT_EQ(stuur(MaakDecoder(m, Record("WM", 1), &com), 4, 1), "");
}

}  // namespace
