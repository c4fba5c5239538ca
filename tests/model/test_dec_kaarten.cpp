// OM32 configuration and output, HCCM card refresh, the Selectrix start and
// the run state of a decoder.
#include "test_dec_hulp.h"
#include "u_varfilbaan.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

std::string Bytes(const std::string& s) {
  std::string uit;
  for (unsigned char c : s) uit += (uit.empty() ? "" : ".") + std::to_string(c);
  return uit;
}

TEST(Om32, ConfigurationBytes) {
  DecoderOmgeving omg;
  TWisselDec d;
  u_varia::SomCommport1 = 0;   // through the command station: the numbers as they are
  d.OM32SerialConfig(1, 3, "10,20,30,0,0,0", 5);
  d.OM32SerialConfig(1, 4, "1,2,3,4,5,6", 5);
  d.OM32SerialConfig(1, 5, "7,8,9", 0);
  ASSERT_TRUE(d.OM32Config);
  ASSERT_EQ(d.OM32Config->size(), 3u);
  EXPECT_EQ((*d.OM32Config)[0].first, "35/5");
  EXPECT_EQ(Bytes((*d.OM32Config)[0].second), "10.20.30");
  EXPECT_EQ((*d.OM32Config)[1].first, "36/5");
  EXPECT_EQ(Bytes((*d.OM32Config)[1].second), "1.2.3.4.5.6");
  EXPECT_EQ(Bytes((*d.OM32Config)[2].second), "7.8.9");
  // A key given again replaces its bytes.
  d.OM32SerialConfig(1, 3, "11,21,31", 5);
  ASSERT_EQ(d.OM32Config->size(), 3u);
  EXPECT_EQ(Bytes((*d.OM32Config)[0].second), "11.21.31");
  // On a port of its own every triple becomes a frame of four bytes.
  u_varia::SomCommport1 = 2;
  d.OM32SerialConfig(1, 3, "10,20,30,1,2,3", 5);
  EXPECT_EQ(Bytes((*d.OM32Config)[0].second), "7.138.147.158.7.129.129.131");
  // A part that is not a number counts as 0.
  u_varia::SomCommport1 = 0;
  d.OM32SerialConfig(0, 1, "x,2", 9);
  EXPECT_EQ(Bytes(d.OM32Config->back().second), "0.2.0");
  d.OM32SerialClear();
  EXPECT_FALSE(d.OM32Config);
}

TEST(Om32, OutputThroughTheCommandStationOrItsOwnPort) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling centrale, eigen;
  u_varia::DigitaalSysteem = 7;
  u_varia::SomCommport1 = 0;
  m.CentraleKoppeling = &centrale;
  TWisselDec* d = MaakDecoder(m, Record("SOM", 2, 2), &centrale);
  d->OM32SerialConfig(1, 3, "10,20,30,1,2,3", 4);
  d->OM32SerialConfig(1, 3, "5,6,7", 255);   // never looked up: code 255 means the state
  d->OM32SerialConfig(1, 3, "8,9,10", 0);
  d->StartVerwerking();
  TWisselOpdracht c;
  c.Nummer = 35;
  c.Code = 4;
  EXPECT_TRUE(d->ZetItemEcht(c, 0));
  EXPECT_EQ(centrale.Alles(), "DinZetUitgangGroep(10,30,52) DinZetUitgangGroep(1,3,34)");
  EXPECT_EQ(m.logregels, std::vector<std::string>{"32:OM32: adres 35 code 4"});
  // Without a code the state chooses the entry.
  centrale.oproepen.clear();
  c.Code = 255;
  c.Stand = 0;
  d->ZetItemEcht(c, 0);
  EXPECT_EQ(centrale.Alles(), "DinZetUitgangGroep(8,10,41)");
  // Not configured: logged, and the command counts as done.
  m.logregels.clear();
  c.Code = 6;
  EXPECT_TRUE(d->ZetItemEcht(c, 0));
  EXPECT_EQ(m.logregels.back(), "32:OM32: adres 35 staat niet in configuratiebestand");
  // A module on a port of its own gets the bytes as they are.
  d->Communicatie = &eigen;
  c.Code = 4;
  d->ZetItemEcht(c, 0);
  EXPECT_EQ(eigen.Alles(), "ZendOM32(10.20.30.1.2.3)");
}

TEST(HccmKaart, RefreshInFourSteps) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 3;
  const int lkk = u_varia::HccmRefreshLkk, iok = u_varia::HccmRefreshIok;
  u_varia::HccmRefreshLkk = 60000;
  u_varia::HccmRefreshIok = 0;
  TWisselDec* latch = MaakDecoder(m, Record("LKK", 2), &com);
  TWisselDec* io = MaakDecoder(m, Record("IOK", 3), &com);

  // A latch card: 16 groups per step, every fourth group, 64 groups in all.
  latch->RefreshData(false);
  ASSERT_EQ(com.oproepen.size(), 16u);
  EXPECT_EQ(com.oproepen[0], "HCCMLatchKeuzeKaart(2,1,999,0,1)");
  EXPECT_EQ(com.oproepen[15], "HCCMLatchKeuzeKaart(2,61,999,0,1)");
  EXPECT_EQ(latch->RefreshTijd, omg.Nu() + 15000);
  latch->RefreshData(false);   // not due yet
  EXPECT_EQ(com.oproepen.size(), 16u);
  for (int i = 0; i < 3; ++i) latch->RefreshData(true);
  EXPECT_EQ(com.oproepen.back(), "HCCMLatchKeuzeKaart(2,253,999,0,1)");
  com.oproepen.clear();
  omg.Verder(15000);
  latch->RefreshData(false);
  EXPECT_EQ(com.oproepen.front(), "HCCMLatchKeuzeKaart(2,1,999,0,1)");

  // An IO card: one series of 7..10 per step; without a period only when forced.
  com.oproepen.clear();
  for (int i = 0; i < 5; ++i) io->RefreshData(true);
  EXPECT_EQ(com.Alles(),
            "HCCMIOKaart(3,7,999,0) HCCMIOKaart(3,8,999,0) HCCMIOKaart(3,9,999,0) HCCMIOKaart(3,10,999,0) "
            "HCCMIOKaart(3,7,999,0)");
  EXPECT_EQ(io->RefreshTijd, u_tick::kNietGewapend);
  com.oproepen.clear();
  io->RefreshData(false);
  EXPECT_EQ(com.Alles(), "");
  u_varia::HccmRefreshLkk = lkk;
  u_varia::HccmRefreshIok = iok;
}

TEST(SelectrixStart, SavedOutputsAreSentOnce) {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  u_varia::DigitaalSysteem = 1;
  u_varia::WisInterval = 20;
  TWisselDec* d = MaakDecoder(m, Record("F", 6), &com);
  u_varfilbaan::TFileDsav r;
  r.Extra = 0x05;
  r.Staat[1] = 9;
  r.Waarde[15] = -3;
  d->DataLezen(r);
  EXPECT_EQ(d->IOKStand[1], 9);
  EXPECT_EQ(d->LKKStand[15], -3);
  omg.LoopMee(1);   // the pause between the outputs runs on the clock
  const int64_t begin = omg.Nu();
  d->InitSelectrix();
  EXPECT_EQ(com.Alles(), "SelectrixFunctieDecoder(6,1) SelectrixFunctieDecoder(6,5)");
  EXPECT_GE(omg.Nu() - begin, 40);
  EXPECT_FALSE(d->InitNodig);
  d->InitSelectrix();
  EXPECT_EQ(com.oproepen.size(), 2u);
}

}  // namespace
