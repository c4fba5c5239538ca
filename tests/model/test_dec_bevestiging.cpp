// Commands that the command station confirms with a report (LocoNet, also
// through an Intellibox): the command waits at the head of the queue for the
// report, is sent again when none comes, and is given up after its last send
// so that the other turnouts and signals are not held up for ever.
#include "test_dec_hulp.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

struct LocoNetBaan {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  TWisselDec* d = nullptr;
  Wissels::TWissel wissel;
  int lok = 0;   // stands in for the reserving locomotive
  explicit LocoNetBaan(uint8_t ds = 13, const char* code = "WLC", uint8_t functieSoort = 14) {
    u_varia::DigitaalSysteem = ds;
    u_varia::CommPort = 3;
    u_varia::NoCommPrt = false;
    u_varia::WisInterval = 200;
    u_varia::WisWachtTijd = 50;
    m.CentraleKoppeling = &com;
    d = MaakDecoder(m, Record(code, 1), &com);
    wissel.FunctieDecoderSoort = functieSoort;
    wissel.LogTekst = "Wissel: 0020\nLoconet wisseldecoder";
    wissel.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&lok);
  }
  void Draai(int cycli, int ms) {
    for (int i = 0; i < cycli; ++i) {
      m.VerwerkWisselOpdrachten();
      omg.Verder(static_cast<uint32_t>(ms));
    }
  }
};

TEST(Bevestiging, CommandWaitsForTheReport) {
  LocoNetBaan b;
  TWisselOpdracht* c = Voeg(b.m, b.d, 20, 1);
  c->Eigenaar = &b.wissel;
  b.Draai(10, 100);
  EXPECT_EQ(b.com.Aantal("LNWissel(20,0,1)"), 1);
  ASSERT_EQ(b.m.WisselOpdrachten.Aantal(), 1u);
  EXPECT_GT(c->Tijdstip, b.omg.Nu());
  // The report of the command station marks it confirmed.
  c->Tijdstip = u_tick::kNietGewapend;
  b.Draai(1, 100);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
  // The report clears the reservation of a LocoNet element, not the decoder.
  EXPECT_NE(b.wissel.ReserveringLok, nullptr);
  EXPECT_TRUE(b.m.meldingen.empty());
}

TEST(Bevestiging, WaitingCommandStaysInFront) {
  LocoNetBaan b;
  TWisselOpdracht* c = Voeg(b.m, b.d, 20, 1, 3);
  c->IsSein = true;
  b.Draai(1, 100);
  Voeg(b.m, b.d, 21, 1, 0);   // a more urgent command arrives
  b.Draai(1, 100);
  ASSERT_EQ(b.m.WisselOpdrachten.Aantal(), 2u);
  EXPECT_EQ(&b.m.WisselOpdrachten[0], c);
  EXPECT_EQ(b.com.Aantal("LNWissel(21"), 0);
  // Without a report it is sent again after 30 s.
  b.Draai(299, 100);
  EXPECT_EQ(b.com.Aantal("LNWissel(20"), 1);
  b.Draai(2, 100);
  EXPECT_EQ(b.com.Aantal("LNWissel(20"), 2);
}

TEST(Bevestiging, NeverConfirmedCommandIsGivenUp) {
  LocoNetBaan b;
  TWisselOpdracht* c = Voeg(b.m, b.d, 20, 1);
  c->Eigenaar = &b.wissel;
  Voeg(b.m, b.d, 21, 0)->IsSein = true;
  // 100 s without a report: three sends, 30 s apart, then it is dropped.
  b.Draai(1000, 100);
  EXPECT_EQ(b.com.Aantal("LNWissel(20,0,1)"), TWisselDec::kMaxZendpogingen);
  // Dropped as a done command is: the reservation is cleared, and a message
  // names the element and its address.
  EXPECT_EQ(b.wissel.ReserveringLok, nullptr);
  ASSERT_EQ(b.m.meldingen.size(), 1u);
  EXPECT_EQ(b.m.meldingen[0],
            "Wissel: 0020 (adres 20): geen bevestiging van de centrale na 3 pogingen; de opdracht vervalt.");
  // The turn went on: the next command was sent and waits in its turn.
  EXPECT_EQ(b.com.Aantal("LNWissel(21,1,1)"), 1);
  ASSERT_EQ(b.m.WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(b.m.WisselOpdrachten[0].Nummer, 21);
}

TEST(Bevestiging, IntelliboxInLocoNetModeToo) {
  LocoNetBaan b(6, "WM", 2);
  b.com.lnGereed = true;
  TWisselOpdracht* c = Voeg(b.m, b.d, 7, 0);
  c->Eigenaar = &b.wissel;
  b.Draai(1000, 100);
  EXPECT_EQ(b.com.Aantal("IBWissel(7,1,1)"), TWisselDec::kMaxZendpogingen);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
  EXPECT_EQ(b.wissel.ReserveringLok, nullptr);
  ASSERT_EQ(b.m.meldingen.size(), 1u);
  EXPECT_NE(b.m.meldingen[0].find("(adres 7)"), std::string::npos);
}

TEST(Bevestiging, OnlyElementsAndSignalsWaitForTheReport) {
  LocoNetBaan b;
  Voeg(b.m, b.d, 20, 1);   // no producer to tell: done once sent
  b.Draai(1, 100);
  EXPECT_TRUE(b.m.WisselOpdrachten.Leeg());
}

TEST(Bevestiging, IntelliboxWithoutLocoNetConfirmsNothing) {
  LocoNetBaan ib(6, "WM", 2);
  Voeg(ib.m, ib.d, 7, 0)->Eigenaar = &ib.wissel;
  ib.Draai(1, 100);
  EXPECT_TRUE(ib.m.WisselOpdrachten.Leeg());
  EXPECT_EQ(ib.wissel.ReserveringLok, nullptr);
}

}  // namespace
