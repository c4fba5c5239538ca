// A decoder's turn in the cycle: send, hold for the pulse, switch the output
// off, hand the turn on; and what the producer of a command is told.
#include "test_dec_hulp.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

// A Märklin decoder under a Märklin command station with a real port.
struct MarklinBaan {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  TWisselDec* d = nullptr;
  MarklinBaan() {
    m.koppeling = &com;
    u_varia::DigitaalSysteem = 2;
    u_varia::CommPort = 1;
    u_varia::NoCommPrt = false;
    u_varia::WisWachtTijd = 50;
    u_varia::WisInterval = 200;
    u_varia::MarklinMintWis = 90;
    m.CentraleKoppeling = &com;
    d = MaakDecoder(m, Record("WM", 1), &com);
  }
  // Cycles every ms until the clock has moved on by ms in all; returns the
  // calls of the command station made meanwhile, each with its time.
  std::vector<std::pair<int64_t, std::string>> Draai(int ms) {
    std::vector<std::pair<int64_t, std::string>> uit;
    const int64_t begin = omg.Nu();
    for (int i = 0; i < ms; ++i) {
      const size_t voor = com.oproepen.size();
      m.VerwerkWisselOpdrachten();
      for (size_t k = voor; k < com.oproepen.size(); ++k) uit.emplace_back(omg.Nu() - begin, com.oproepen[k]);
      omg.Verder(1);
    }
    return uit;
  }
};

TEST(DecoderBeurt, PulseEndsWithTheOutputOff) {
  MarklinBaan b;
  TWisselOpdracht* c = Voeg(b.m, b.d, 12, 1);
  c->PulsTijd = 40;   // shorter than a Märklin solenoid may be held
  const auto oproepen = b.Draai(400);
  ASSERT_EQ(oproepen.size(), 2u);
  EXPECT_EQ(oproepen[0], (std::pair<int64_t, std::string>{0, "MarklinWissel(12,0)"}));
  // Held for at least 90 ms, then switched off.
  EXPECT_EQ(oproepen[1].second, "MarklinWissel(0,1)");
  EXPECT_EQ(oproepen[1].first, 91);
  EXPECT_EQ(b.d->Waarde, 0);
  // After the wait the turn ends.
  EXPECT_EQ(b.m.ActieveDecoder, nullptr);
  EXPECT_EQ(b.d->VolgendeTijd, u_tick::kNietGewapend);
  EXPECT_EQ(b.m.algTeksten, std::vector<std::string>{"1:schoon actfuncdec"});
  EXPECT_EQ(b.m.telWissel, 1);
}

TEST(DecoderBeurt, OutputOffIsRetriedUntilItSucceeds) {
  MarklinBaan b;
  Voeg(b.m, b.d, 12, 0);
  b.Draai(1);
  b.com.marklinUitkomst = false;
  b.Draai(400);
  EXPECT_NE(b.d->Waarde, 0);
  EXPECT_EQ(b.m.ActieveDecoder, b.d);   // the turn is not given up with the output on
  b.com.marklinUitkomst = true;
  b.Draai(400);
  EXPECT_EQ(b.d->Waarde, 0);
  EXPECT_EQ(b.m.ActieveDecoder, nullptr);
}

TEST(DecoderBeurt, CommandsForOneDecoderBackToBack) {
  MarklinBaan b;
  Voeg(b.m, b.d, 12, 1);
  Voeg(b.m, b.d, 13, 0);
  const auto oproepen = b.Draai(600);
  ASSERT_EQ(oproepen.size(), 4u);
  // Send, hold 200, off, wait 50, send, hold 200, off.
  EXPECT_EQ(oproepen[0], (std::pair<int64_t, std::string>{0, "MarklinWissel(12,0)"}));
  EXPECT_EQ(oproepen[1], (std::pair<int64_t, std::string>{201, "MarklinWissel(0,1)"}));
  EXPECT_EQ(oproepen[2], (std::pair<int64_t, std::string>{252, "MarklinWissel(13,1)"}));
  EXPECT_EQ(oproepen[3], (std::pair<int64_t, std::string>{453, "MarklinWissel(0,1)"}));
  // One turn for both.
  EXPECT_EQ(b.m.algTeksten.size(), 1u);
}

TEST(DecoderBeurt, SingleCommandEndsTheTurnFirst) {
  MarklinBaan b;
  Voeg(b.m, b.d, 12, 1, 0, true);
  Voeg(b.m, b.d, 13, 0, 0);
  b.Draai(1);
  EXPECT_FALSE(b.m.EersteOpdrachtBezig);   // the head is now the second command
  const auto oproepen = b.Draai(700);
  ASSERT_EQ(oproepen.size(), 3u);
  EXPECT_EQ(oproepen[0].second, "MarklinWissel(0,1)");
  EXPECT_EQ(oproepen[1].second, "MarklinWissel(13,1)");
  // The turn ended after the first command and a new one began.
  EXPECT_EQ(b.m.algTeksten.size(), 2u);
}

TEST(DecoderBeurt, OtherDecoderWaitsForTheTurn) {
  MarklinBaan b;
  TWisselDec* tweede = MaakDecoder(b.m, Record("WM", 2), &b.com);
  Voeg(b.m, b.d, 12, 1, 2);
  Voeg(b.m, tweede, 30, 1, 2);
  const auto oproepen = b.Draai(600);
  ASSERT_EQ(oproepen.size(), 4u);
  EXPECT_EQ(oproepen[0].second, "MarklinWissel(12,0)");
  EXPECT_EQ(oproepen[1].second, "MarklinWissel(0,1)");
  EXPECT_EQ(oproepen[2].second, "MarklinWissel(30,0)");
  // The second decoder begins only after the first switched off and waited.
  EXPECT_GE(oproepen[2].first, oproepen[1].first + 90);
}

TEST(DecoderBeurt, WithoutARealPortEveryOfferedCommandIsDone) {
  MarklinBaan b;
  u_varia::NoCommPrt = true;
  b.com.marklinUitkomst = false;   // nothing is accepted
  Voeg(b.m, b.d, 12, 1);
  Voeg(b.m, b.d, 13, 1);
  b.Draai(100);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
  EXPECT_EQ(b.com.Aantal("MarklinWissel(1"), 2);
}

TEST(DecoderBeurt, RefusedCommandIsOfferedAgain) {
  MarklinBaan b;
  b.com.marklinUitkomst = false;
  Voeg(b.m, b.d, 12, 1);
  b.Draai(3);
  EXPECT_EQ(b.m.WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(b.com.Aantal("MarklinWissel(12"), 3);
  b.com.marklinUitkomst = true;
  b.Draai(1);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
}

TEST(DecoderBeurt, ProducersAreTold) {
  MarklinBaan b;
  Wissels::TWissel w;
  w.FunctieDecoderSoort = 2;
  w.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&w);
  Wissels::TOntkoppel o;
  o.Ontkoppeltijd = 500;
  o.OntkoppelNummer = 14;
  o.ZetDecoder(1, b.d);
  auto* groep = reinterpret_cast<u_varrdn::TOpstelSpoor*>(&o);
  Voeg(b.m, b.d, 12, 1)->Eigenaar = &w;
  Voeg(b.m, b.d, 14, 1)->Eigenaar = &o;
  Voeg(b.m, b.d, 15, 1)->Eigenaar = groep;
  b.Draai(1000);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
  EXPECT_EQ(w.ReserveringLok, nullptr);
  // The uncoupler planned its switch-off for the delayed-job list.
  ASSERT_EQ(b.m.vertraagd.size(), 1u);
  EXPECT_EQ(b.m.vertraagd[0].second->Nummer, 14);
  EXPECT_EQ(b.m.vertraagd[0].second->Stand, 1);
  EXPECT_EQ(b.m.klareGroepen, std::vector<u_varrdn::TOpstelSpoor*>{groep});
}

TEST(DecoderBeurt, ReportedKindsKeepTheirReservation) {
  // A DINAMO solenoid is confirmed by the command station's report, which
  // clears the reservation; with a real port the decoder leaves it.
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 7;
  u_varia::CommPort = 1;
  u_varia::NoCommPrt = false;
  m.CentraleKoppeling = &com;
  TWisselDec* d = MaakDecoder(m, Record("DRM", 1), &com);
  Wissels::TWissel w;
  w.FunctieDecoderSoort = 7;
  w.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&w);
  Voeg(m, d, 3, 1)->Eigenaar = &w;
  m.VerwerkWisselOpdrachten();
  EXPECT_TRUE(m.WisselOpdrachten.Leeg());
  EXPECT_NE(w.ReserveringLok, nullptr);
  // Without a real port no report comes: the decoder clears it.
  u_varia::NoCommPrt = true;
  omg.Verder(1000);
  m.VerwerkWisselOpdrachten();
  Voeg(m, d, 3, 1)->Eigenaar = &w;
  omg.Verder(1000);
  m.VerwerkWisselOpdrachten();
  EXPECT_EQ(w.ReserveringLok, nullptr);
}

TEST(DecoderBeurt, Decoder63ThroughOm32HoldsInModuleSteps) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 7;
  u_varia::CommPort = 1;
  m.CentraleKoppeling = &com;
  auto r = Record("WP", 3);
  r.par63via = "O";
  r.DecSerie = 2;
  TWisselDec* d63 = MaakDecoder(m, r, nullptr);
  TWisselDec* om32 = MaakDecoder(m, Record("SOM", 3), &com);
  d63->OM32Decoder = om32;
  Voeg(m, d63, 5, 1)->PulsTijd = 200;
  const int64_t begin = omg.Nu();
  m.VerwerkWisselOpdrachten();
  // 200 ms becomes 199 ms in steps of the module, plus 10.
  EXPECT_EQ(d63->VolgendeTijd, begin + 209);
  EXPECT_EQ(com.Alles(), "OM32Opdracht(5,3,2,1,12)");
  EXPECT_EQ(m.WachtendeDecoders, std::vector<TWisselDec*>{d63});
  // The closing command follows 2000 ms later.
  omg.Verder(2000);
  EXPECT_FALSE(d63->OM32Einde());
  omg.Verder(1);
  EXPECT_TRUE(d63->OM32Einde());
  EXPECT_EQ(com.oproepen.back(), "OM32Opdracht(0,3,2,0,0)");
  EXPECT_EQ(d63->OM32EindTijd, u_tick::kNietGewapend);
}

TEST(DecoderBeurt, Decoder63ParallelStopValueIsRepeated) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  m.koppeling = &com;
  u_varia::DigitaalSysteem = 5;
  const int dec63Stop = u_varia::Dec63Stop;
  u_varia::Dec63Stop = 100;
  TWisselDec* d = MaakDecoder(m, Record("WP", 1), nullptr);
  EXPECT_TRUE(d->SchrijfParallel63(70, 0, false));
  EXPECT_TRUE(d->SchrijfParallel63(70, 0, false));   // unchanged: not written again
  d->Parallel63();
  omg.Verder(100);
  d->Parallel63();
  d->Parallel63();
  omg.Verder(100);
  d->Parallel63();
  EXPECT_EQ(com.Alles(), "StuurParallelOpdracht(1,0,70) StuurParallelOpdracht(1,0,0) StuurParallelOpdracht(1,0,0)");
  u_varia::Dec63Stop = dec63Stop;
}

TEST(DecoderBeurt, FreedDecoderLeavesNoTraceInTheMainWindow) {
  MarklinBaan b;
  Voeg(b.m, b.d, 12, 1);
  b.Draai(1);
  b.m.WachtendeDecoders.push_back(b.d);
  ASSERT_EQ(b.m.ActieveDecoder, b.d);
  b.m.WisselDecoders.clear();
  b.m.WisselOpdrachten.Wis();
  delete b.d;
  EXPECT_EQ(b.m.ActieveDecoder, nullptr);
  EXPECT_TRUE(b.m.WachtendeDecoders.empty());
}

}  // namespace
