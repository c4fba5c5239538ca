// Selectrix frames, bus selection, the receive handler and the connection
// test, on the stand-in link.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;
}

struct Selectrix : StationProef {
  std::vector<std::pair<int, int>> paren;
  Selectrix() {
    com->OnSelDoeIets = [this](uint8_t a, uint8_t w) { paren.emplace_back(a, w); };
  }
};

TEST_F(Selectrix, WritesAndBusSelection) {
  VangTeksten();
  Start(1);
  com->SelLocSchrijf(12, 0x35);
  EXPECT_EQ(Hex(poort->Geschreven), "8C 35");

  poort->Geschreven.clear();
  com->SelMeerBussen = true;
  com->SelLocBus = 2;
  com->SelFunBus = 1;
  com->SelLocSchrijf(12, 0x35);
  com->SelLocSchrijf(13, 0x00);
  EXPECT_EQ(Hex(poort->Geschreven), "FE 02 8C 35 8D 00");  // the bus once for consecutive writes
  EXPECT_EQ(algTeksten, (Regels{"3:Selecteer SX-bus: 2 voor locomotief"}));

  poort->Geschreven.clear();
  algTeksten.clear();
  com->SelectrixFunctieDecoder(5, 0x05);
  EXPECT_EQ(Hex(poort->Geschreven), "FE 01 85 05");
  EXPECT_EQ(algTeksten, (Regels{"3:Selecteer SX-bus: 1 voor wisseldecoder",
                                "1:Adres 5 aansturen met (1..8): x - x - - - - - "}));
  // An unknown bus kind selects nothing.
  poort->Geschreven.clear();
  com->SelSchrijf(7, 3, 1);
  EXPECT_EQ(Hex(poort->Geschreven), "83 01");
}

TEST_F(Selectrix, WritesToInterfaceAndCentralUnitAddressesAreRefused) {
  VangTeksten();
  Start(1);
  com->SelLocSchrijf(127, 0xFF);        // would switch the track power
  com->SelectrixFunctieDecoder(126, 3);  // would select a bus
  com->SelLocSchrijf(130, 0x10);        // 0x80 + 130 would be a read of address 2
  com->SelSchrijf(2, -1, 0);
  com->SelectrixFunctieDecoder(112, 1);
  EXPECT_EQ(poort->Geschreven, "");
  EXPECT_EQ(algTeksten.size(), 5u);
  EXPECT_EQ(algTeksten[0], "2:Selectrix-adres 127 bestaat niet (0..111); niet verzonden");
  com->SelectrixFunctieDecoder(111, 1);
  EXPECT_EQ(Hex(poort->Geschreven), "EF 01");
}

TEST_F(Selectrix, ReadsWaitForOneByteAndRefuseHighAddresses) {
  Start(1);
  poort->Antwoorder = [](const std::string& frame) { return frame == B(5) + B(0x20) ? B(0x42) : std::string(); };
  std::string waarde = "oud";
  com->SelFunLees(5, waarde);
  EXPECT_EQ(Hex(waarde), "42");
  EXPECT_EQ(Hex(poort->Geschreven), "05 20");
  ASSERT_FALSE(poort->Leesacties.empty());
  EXPECT_EQ(poort->Leesacties.back().first, 1u);
  EXPECT_EQ(poort->Leesacties.back().second, 150 + 250);  // the port's read time-outs

  poort->Geschreven.clear();
  com->SelLocLees(112, waarde);
  EXPECT_EQ(waarde, "");
  EXPECT_EQ(poort->Geschreven, "");
  com->SelLocLees(6, waarde);  // no answer
  EXPECT_EQ(waarde, "");

  // A byte left in the input is cleared before the read frame goes out.
  poort->Invoer = B(0x99);
  com->SelLocLees(5, waarde);
  EXPECT_EQ(Hex(waarde), "42");

  // In automatic mode the address goes out alone; the answer comes as a pair.
  poort->Geschreven.clear();
  com->SelRhaus = true;
  com->SelRhausAuto = true;
  com->SelLocLees(5, waarde);
  EXPECT_EQ(waarde, "");
  EXPECT_EQ(Hex(poort->Geschreven), "05");
}

TEST_F(Selectrix, OnlyOnSelectrix) {
  Start(2);
  std::string waarde;
  com->SelLocSchrijf(5, 1);
  com->SelectrixFunctieDecoder(5, 1);
  com->SelLocLees(5, waarde);
  com->SelFunLees(5, waarde);
  EXPECT_EQ(poort->Geschreven, "");
  EXPECT_EQ(vanger.berichten.size(), 4u);
  EXPECT_TRUE(vanger.Bevat("TToviCom.SelLocSchrijf alleen van toepassing bij Selectrix!"));
  EXPECT_TRUE(vanger.Bevat("TToviCom.SelFunLees alleen van toepassing bij Selectrix!"));
}

TEST_F(Selectrix, ReceiveHandlerPairsBytesAcrossReceptions) {
  VangTeksten();
  Start(1);
  poort->Ontvang(B(10) + B(3));
  EXPECT_TRUE(paren.empty());  // no handler attached
  poort->Invoer.clear();
  com->SelZetOntvangst(true);
  poort->Ontvang(B(10) + B(3) + B(11) + B(4) + B(127));
  EXPECT_EQ(paren, (std::vector<std::pair<int, int>>{{10, 3}, {11, 4}}));
  EXPECT_EQ(Hex(com->SelRest), "7F");
  EXPECT_EQ(algTeksten, (Regels{"3:sel ontvangen: 10=3", "3:sel ontvangen: 11=4"}));
  com->SelNoodstop = true;
  poort->Ontvang(B(0x80));
  EXPECT_FALSE(com->SelNoodstop);
  poort->Ontvang(B(127) + B(0x00));
  EXPECT_TRUE(com->SelNoodstop);
  EXPECT_EQ(paren.size(), 4u);
  EXPECT_EQ(com->SelLaatsteMelding, u_tick::kNietGewapend);  // no interval: the time is not kept
  // Opening the link again forgets a half pair.
  poort->Ontvang(B(20));
  com->SluitVerbinding();
  com->OpenVerbinding();
  EXPECT_EQ(com->SelRest, "");
}

TEST_F(Selectrix, ConnectionTestReadsTheCentralUnitAndSetsUpTheInterface) {
  VangTeksten();
  Start(1);
  poort->Antwoorder = [](const std::string& frame) {
    if (frame == B(0x7F) + B(0x20)) return B(0x80);
    if (frame == B(0x7E) + B(0x00)) return B(0x01);
    return std::string();
  };
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "7F 20");
  EXPECT_EQ(poort->Leesacties.back(), (std::pair<std::size_t, int>{1, 250}));

  // Several buses: the current bus is read and reported.
  poort->Geschreven.clear();
  com->SelMeerBussen = true;
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "7F 20 7E 00");
  EXPECT_EQ(com->SelHuidigeBus, 1);
  EXPECT_EQ(algTeksten.back(), "3:Huidige SX-bus: 1");

  // SLX852 in automatic mode with clock and feedback: the handler is attached.
  poort->Geschreven.clear();
  com->SelRhaus = true;
  com->SelRhausAuto = true;
  com->SelRhausUhr = 1;
  com->SelRhausFeedback = true;
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "FE 40 7F 20 7E 00 FE A9");
  EXPECT_TRUE(com->SelOntvangstAan);

  // Without automatic mode the interface gets 0x40 on top of the bus.
  poort->Geschreven.clear();
  com->SelMeerBussen = false;
  com->SelRhausAuto = false;
  com->SelHuidigeBus = 0xFF;
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "FE 40 7F 20 FE 40");
  EXPECT_FALSE(com->SelOntvangstAan);
  com->SelRhausAuto = true;
  com->SelRhausUhr = 0;
  com->SelRhausFeedback = false;
  poort->Geschreven.clear();
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "FE 40 7F 20 FE 94");

  // No answer from the central unit: the link is not good.
  poort->Antwoorder = {};
  EXPECT_FALSE(com->GetVerbindingOke());
}
