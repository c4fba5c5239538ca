// HCCM cards: the byte layouts, the rack start, IO and latch selection cards
// with the pending list, and the keep-alive, on the stand-in link.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

struct Hccm : ::testing::Test {
  TLopendeKlok klok;
  platform::BerichtVanger vanger;
  platform::TNepVerbinding* poort = nullptr;
  std::unique_ptr<TToviCom> com;
  Regels teksten;
  std::deque<std::string> antwoorden;  // one per write; none: silence

  Hccm() {
    com = std::make_unique<TToviCom>([this](platform::TVerbindingSoort) {
      auto v = std::make_unique<platform::TNepVerbinding>();
      poort = v.get();
      return std::unique_ptr<platform::TVerbinding>(std::move(v));
    });
    com->OnAlgTekst = [this](TAlgAct s, const std::string& t) { teksten.push_back(std::to_string(s) + ":" + t); };
    com->SetDigitaalSysteem(4);
    com->OpenVerbinding();
    poort->Antwoorder = [this](const std::string&) {
      if (antwoorden.empty()) return std::string();
      std::string a = antwoorden.front();
      antwoorden.pop_front();
      return a;
    };
  }
  Regels Geschreven() {
    Regels r;
    for (const std::string& s : poort->Schrijfacties) r.push_back(Hex(s));
    poort->Schrijfacties.clear();
    return r;
  }
};
}  // namespace

TEST(HccmBytes, IOGroupsAndBits) {
  // n: group, bit.
  const std::vector<std::array<int, 3>> gevallen = {
      {1, 3, 1}, {2, 2, 1}, {3, 3, 2}, {4, 2, 2},  {5, 3, 4},  {6, 2, 4},  {7, 3, 8},  {8, 2, 8},
      {9, 1, 1}, {10, 0, 1}, {11, 1, 2}, {12, 0, 2}, {13, 1, 4}, {14, 0, 4}, {15, 1, 8}, {16, 0, 8},
      {0, 0, 0}, {17, 0, 0}, {999, 0, 0}, {-3, 0, 0}};
  for (const auto& g : gevallen) {
    uint8_t groep = 9, bit = 9;
    HCCMIOGroepBit(g[0], groep, bit);
    EXPECT_EQ(groep, g[1]) << g[0];
    EXPECT_EQ(bit, g[2]) << g[0];
  }
}

TEST(HccmBytes, LatchSelectionPlaces) {
  struct Geval {
    int n, index, masker, blok, sub;
  };
  const std::vector<Geval> gevallen = {
      {1, 0, 0x0001, 0xC1, 0},   {4, 0, 0x0008, 0xC1, 0},   {5, 0, 0x0010, 0xC3, 1},  {20, 1, 0x0008, 0xC0, 4},
      {64, 3, 0x8000, 0xC6, 15}, {65, 4, 0x0001, 0xCC, 0},  {129, 8, 0x0001, 0xD1, 0}, {256, 15, 0x8000, 0xDB, 15},
  };
  for (const Geval& g : gevallen) {
    const THCCMLKKPlek p = HCCMLKKPlek(g.n);
    EXPECT_EQ(p.Index, g.index) << g.n;
    EXPECT_EQ(p.Masker, g.masker) << g.n;
    EXPECT_EQ(p.Blok, g.blok) << g.n;
    EXPECT_EQ(p.Sub, g.sub) << g.n;
  }
  // Data byte: 32, 16 for the outer subs, the four outputs inverted.
  EXPECT_EQ(HCCMLKKDataByte(0, 0), 0x3F);
  EXPECT_EQ(HCCMLKKDataByte(0, 0xFFFF), 0x30);
  EXPECT_EQ(HCCMLKKDataByte(4, 0), 0x2F);
  EXPECT_EQ(HCCMLKKDataByte(13, 0x0F00), 0x3F);
  EXPECT_EQ(HCCMLKKDataByte(13, 0x00F0), 0x30);
  EXPECT_EQ(HCCMLKKDataByte(15, static_cast<int32_t>(0xFFFF8000u)), 0x37);  // only the word's own nibble counts

  EXPECT_EQ(HCCMConfiguratieByte(true, true, true, false, false), 7);
  EXPECT_EQ(HCCMConfiguratieByte(false, false, false, true, true), 24);
  EXPECT_EQ(Macht(2, 0), 1);
  EXPECT_EQ(Macht(2, 15), 32768);
  EXPECT_EQ(Macht(16, 3), 4096);
}

TEST_F(Hccm, RackStart) {
  // Default options: time-out, stop and short circuit give 7; the rack echoes.
  antwoorden = {B(7)};
  EXPECT_TRUE(com->InitSysteem());
  EXPECT_TRUE(com->HCCMRekGevonden);
  EXPECT_EQ(Geschreven(), (Regels{"07"}));
  EXPECT_EQ(com->Poort().Instellingen.Baud, 9600);

  // A rack opened at 19200 starts at 9600 and switches once it answered.
  com->SluitVerbinding();
  com->Poort().Instellingen.Baud = 19200;
  com->HCCMExtraOptie = true;
  com->OpenVerbinding();
  EXPECT_TRUE(com->HCCMSnel);
  EXPECT_EQ(com->Poort().Instellingen.Baud, 9600);
  poort->Schrijfacties.clear();
  antwoorden = {B(0x1F)};
  EXPECT_TRUE(com->InitSysteem());
  EXPECT_EQ(Geschreven(), (Regels{"1F"}));
  EXPECT_EQ(com->Poort().Instellingen.Baud, 19200);

  // A wrong echo or none fails the start with its message.
  for (const std::string& echo : {B(0x1E), std::string()}) {
    com->SluitVerbinding();
    com->OpenVerbinding();
    antwoorden = {echo};
    EXPECT_FALSE(com->InitSysteem());
    EXPECT_FALSE(com->HCCMRekGevonden);
    EXPECT_EQ(com->InitFout().rfind("De seriele kaart kon niet worden geinitialiseerd.", 0), 0u);
  }
}

TEST_F(Hccm, IOCardOutputs) {
  std::array<uint8_t, 4> stand{};
  antwoorden = {B(0x83), B(0x41), B(0xC5)};
  EXPECT_EQ(com->HCCMIOKaart(3, 999, 5, true, stand), 0x05);
  EXPECT_EQ(Geschreven(), (Regels{"83", "74", "74"}));
  EXPECT_EQ(stand, (std::array<uint8_t, 4>{0, 0, 0, 4}));
  EXPECT_EQ(teksten, (Regels{"1:Zet uitgang 5 IO-kaart op adres 3 rechtdoor"}));
  // The two answers of the first send are read, the rest cleared before the repeat.
  ASSERT_GE(poort->Leesacties.size(), 2u);
  EXPECT_EQ(poort->Leesacties[poort->Leesacties.size() - 2].first, 2u);

  // Inverted outputs; diverging clears the bit; no answer leaves 0xFF.
  com->HCCMIOKAnders = true;
  stand = {0, 0, 0xF0, 4};
  EXPECT_EQ(com->HCCMIOKaart(3, 999, 7, true, stand), 0xFF);
  EXPECT_EQ(Geschreven(), (Regels{"83", "73", "73"}));  // 15 - 12
  com->HCCMIOKAnders = false;
  EXPECT_EQ(com->HCCMIOKaart(3, 999, 6, false, stand), 0xFF);
  // Only the low four bits go out: the high ones would change the group.
  EXPECT_EQ(Geschreven(), (Regels{"83", "60", "60"}));

  // A refresh of a series leaves the state as it is.
  teksten.clear();
  stand = {1, 2, 3, 4};
  com->HCCMIOKaart(3, 9, 999, true, stand);
  EXPECT_EQ(Geschreven(), (Regels{"83", "52", "52"}));
  EXPECT_EQ(stand, (std::array<uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(teksten, (Regels{"1:Refresh gegevens IO-kaart op adres 3 serie 3"}));
}

TEST_F(Hccm, CardsRefuseWhatTheirBytesCannotHold) {
  std::array<uint8_t, 4> io{};
  std::array<int32_t, 16> lkk{};
  EXPECT_EQ(com->HCCMIOKaart(128, 999, 1, true, io), 0xFF);
  com->HCCMLatchKeuzeKaart(128, 999, 1, true, true, lkk);
  com->HCCMLatchKeuzeKaart(2, 0, 0, true, true, lkk);        // would act on output 1
  com->HCCMLatchKeuzeKaart(2, 999, 999, false, true, lkk);   // would index past the state
  com->HCCMLatchKeuzeKaart(2, 300, 999, false, false, lkk);
  EXPECT_EQ(Geschreven(), Regels{});
  EXPECT_EQ(io, (std::array<uint8_t, 4>{}));
  EXPECT_EQ(lkk, (std::array<int32_t, 16>{}));
  EXPECT_TRUE(com->HCCMLKKLijst.empty());
  ASSERT_EQ(teksten.size(), 5u);
  for (const std::string& t : teksten) EXPECT_EQ(t.rfind("2:", 0), 0u) << t;
  EXPECT_NE(teksten[2].find("nummer 0"), std::string::npos);

  // Other systems: the message, nothing sent.
  com->SetDigitaalSysteem(1);
  EXPECT_EQ(com->HCCMIOKaart(3, 999, 1, true, io), 0xFF);
  com->HCCMLatchKeuzeKaart(2, 999, 1, true, true, lkk);
  EXPECT_EQ(vanger.berichten.size(), 2u);
  EXPECT_TRUE(vanger.Bevat("TToviCom.HCCMIOKaart alleen van toepassing bij HCCM!"));
}

TEST_F(Hccm, LatchSelectionCard) {
  std::array<int32_t, 16> stand{};
  // Number 1 straight on a cleared state, sent at once (older firmware:
  // two sends of two bytes).
  com->HCCMLatchKeuzeKaart(2, 999, 1, true, true, stand);
  EXPECT_EQ(Geschreven(), (Regels{"82 C1", "3F 82"}));
  EXPECT_EQ(teksten, (Regels{"1:LKK: adres 2 nummer 1 rechtdoor", "1:LKK: adres 2 stuur op"}));
  // Diverging sets the bit; firmware 1.0 sends the four bytes at once.
  com->HCCMVanafV10 = true;
  com->HCCMLatchKeuzeKaart(2, 999, 256, false, true, stand);
  EXPECT_EQ(stand[15], 0x8000);
  EXPECT_EQ(Geschreven(), (Regels{"82 DB 37 82"}));
  // A refresh of a group sends the state as it is.
  teksten.clear();
  com->HCCMLatchKeuzeKaart(2, 253, 999, true, true, stand);
  EXPECT_EQ(Geschreven(), (Regels{"82 DB 37 82"}));
  EXPECT_EQ(stand[15], 0x8000);
  EXPECT_EQ(teksten.front(), "1:LKK: Adres 2 refresh groep 253");

  // Queued: one entry per card and block, the newer data kept.
  com->HCCMLatchKeuzeKaart(2, 999, 1, false, false, stand);
  com->HCCMLatchKeuzeKaart(2, 999, 2, false, false, stand);
  com->HCCMLatchKeuzeKaart(5, 999, 1, false, false, stand);
  EXPECT_EQ(Geschreven(), Regels{});
  ASSERT_EQ(com->HCCMLKKLijst.size(), 2u);
  EXPECT_EQ(com->HCCMLKKLijst[0].Data, 0x3C);
  // Group 9999 sends the list and empties it.
  com->HCCMLatchKeuzeKaart(2, 9999, 1, true, true, stand);
  EXPECT_EQ(Geschreven(), (Regels{"82 C1 3C 82", "85 C1 3C 85"}));
  EXPECT_TRUE(com->HCCMLKKLijst.empty());
}

TEST_F(Hccm, KeepAliveProbesTheRackEvery750ms) {
  antwoorden = {B(7)};
  ASSERT_TRUE(com->InitSysteem());
  Geschreven();
  com->HCCMHouBezig();
  EXPECT_EQ(Geschreven(), Regels{});  // just started
  com->HCCMHouBezigTijd = u_tick::GeefTickCount();
  antwoorden = {B(0x80)};
  com->HCCMHouBezig();
  EXPECT_EQ(Geschreven(), (Regels{"80"}));
  EXPECT_EQ(teksten, (Regels{"3:Hou systeem bezig"}));
  EXPECT_GE(com->HCCMHouBezigTijd, u_tick::GeefTickCount() + 700);
  // Any card command puts the next one off too.
  std::array<uint8_t, 4> stand{};
  com->HCCMHouBezigTijd = 0;
  com->HCCMIOKaart(1, 999, 1, true, stand);
  EXPECT_GE(com->HCCMHouBezigTijd, u_tick::GeefTickCount() + 700);
  // Only for HCCM.
  com->SetDigitaalSysteem(1);
  com->HCCMHouBezigTijd = 0;
  teksten.clear();
  com->HCCMHouBezig();
  EXPECT_EQ(teksten, Regels{});
}

TEST_F(Hccm, ALinkErrorRaises) {
  std::array<uint8_t, 4> stand{};
  std::array<int32_t, 16> lkk{};
  poort->Breek("weg");
  EXPECT_THROW(com->HCCMIOKaart(3, 999, 1, true, stand), platform::EVerbindingsFout);
  EXPECT_THROW(com->HCCMLatchKeuzeKaart(2, 999, 1, true, true, lkk), platform::EVerbindingsFout);
  EXPECT_THROW(com->HCCMInitRek(), platform::EVerbindingsFout);
}
