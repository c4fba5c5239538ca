// Outputs thrown by hand: the decoder finds the elements of its outputs and
// passes a changed output on to a turnout or switch.
#include "test_dec_hulp.h"

using namespace dectest;
using u_varrdn::TWisselDec;

namespace {

// A Selectrix function decoder at address 7 with outputs 9..16; a turnout on
// output 11 and a switch on output 14.
struct SelectrixBaan {
  DecoderOmgeving omg;
  OpnameModel m;
  OpnameKoppeling com;
  OpnameWissel wissel;
  OpnameSchakelaar schakelaar;
  TWisselDec* d = nullptr;
  SelectrixBaan() {
    u_varia::DigitaalSysteem = 1;
    m.wissels[11] = &wissel;
    m.elementen[14] = &schakelaar;
    d = MaakDecoder(m, Record("F", 7, 2), &com);
  }
};

TEST(HandGezet, ElementsOfTheOutputsAreFoundOnce) {
  SelectrixBaan b;
  b.d->CheckHandmatig(std::string(1, '\0'));
  ASSERT_TRUE(b.d->HandItems);
  ASSERT_EQ(b.d->HandItems->size(), 8u);
  EXPECT_EQ((*b.d->HandItems)[2], &b.wissel);
  EXPECT_EQ((*b.d->HandItems)[5], &b.schakelaar);
  EXPECT_EQ((*b.d->HandItems)[0], nullptr);
  // Built on first use only.
  b.m.wissels.clear();
  b.d->CheckHandmatig(std::string(1, '\0'));
  EXPECT_EQ((*b.d->HandItems)[2], &b.wissel);
}

TEST(HandGezet, ChangedBitsReachTheirElements) {
  SelectrixBaan b;
  // Bits 2 and 5 go on, bit 0 too (no element there).
  b.d->CheckHandmatig(std::string(1, static_cast<char>(0x25)));
  EXPECT_EQ(b.wissel.meldingen, (std::vector<std::pair<int, int>>{{1, 11}}));
  EXPECT_EQ(b.schakelaar.meldingen, (std::vector<std::pair<int, int>>{{1, 14}}));
  EXPECT_EQ(b.d->Waarde, 0x25);
  // The same byte again changes nothing; bit 2 going off is passed on.
  b.d->CheckHandmatig(std::string(1, static_cast<char>(0x25)));
  b.d->CheckHandmatig(std::string(1, static_cast<char>(0x21)));
  EXPECT_EQ(b.wissel.meldingen, (std::vector<std::pair<int, int>>{{1, 11}, {0, 11}}));
  EXPECT_EQ(b.schakelaar.meldingen.size(), 1u);
}

TEST(HandGezet, ReadingMustBeConfirmed) {
  SelectrixBaan b;
  b.com.leesAntwoorden = {"\x04", "\x08"};   // two different readings
  b.d->CheckHandmatig("");
  EXPECT_EQ(b.com.Aantal("SelFunLees(7)"), 2);
  EXPECT_EQ(b.d->Waarde, 0);
  EXPECT_TRUE(b.wissel.meldingen.empty());
  b.com.leesAntwoorden = {};   // no answer
  b.d->CheckHandmatig("");
  EXPECT_EQ(b.d->Waarde, 0);
  b.com.leesAntwoorden = {"\x04", "\x04"};
  b.d->CheckHandmatig("");
  EXPECT_EQ(b.d->Waarde, 4);
  EXPECT_EQ(b.wissel.meldingen, (std::vector<std::pair<int, int>>{{1, 11}}));
}

TEST(HandGezet, TurnoutWithoutTypeAndOtherKindsAreLeftAlone) {
  SelectrixBaan b;
  b.wissel.WisselType = Wissels::wtGeen;
  b.d->CheckHandmatig(std::string(1, static_cast<char>(0x04)));
  EXPECT_TRUE(b.wissel.meldingen.empty());
  EXPECT_EQ(b.d->Waarde, 4);
  // Only a Selectrix function decoder is checked further.
  u_varia::DigitaalSysteem = 1;
  TWisselDec* w = MaakDecoder(b.m, Record("W", 7, 1), &b.com);
  w->CheckHandmatig(std::string(1, static_cast<char>(0x04)));
  EXPECT_EQ(w->Waarde, 0);
}

TEST(HandGezet, LenzReports) {
  DecoderOmgeving omg;
  OpnameWissel w1, w2;
  TWisselDec d;
  struct Geval {
    bool enkel, mm;
    uint8_t bits;
    std::vector<std::pair<int, int>> een, twee;
  };
  const Geval gevallen[] = {
      {true, false, 0x01, {{0, 40}}, {}},
      {true, true, 0x01, {{1, 40}}, {}},
      {true, false, 0x02, {{1, 40}}, {}},
      {true, false, 0x00, {}, {}},
      {false, false, 0x06, {{1, 40}}, {{0, 41}}},
      {false, false, 0x04, {}, {{0, 41}}},
      {false, false, 0x08, {}, {{1, 41}}},
      {false, true, 0x08, {}, {{0, 41}}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(int(g.bits));
    w1.meldingen.clear();
    w2.meldingen.clear();
    u_varia::LenzMm = g.mm;
    d.LenzHandWissel(&w1, &w2, g.enkel, g.bits, 40);
    EXPECT_EQ(w1.meldingen, g.een);
    EXPECT_EQ(w2.meldingen, g.twee);
  }
}

TEST(HandGezet, IntelliboxAndMassothReports) {
  DecoderOmgeving omg;
  TWisselDec d;
  int lok = 0;
  OpnameWissel w;
  OpnameSchakelaar s;
  auto reserveer = [&] { w.ReserveringLok = reinterpret_cast<u_lok::TLokRij*>(&lok); };

  reserveer();
  d.IBHandWissel(&w, 5, 0x00);
  d.IBHandWissel(&w, 5, 0x01);
  EXPECT_EQ(w.meldingen, (std::vector<std::pair<int, int>>{{1, 5}, {0, 5}}));
  EXPECT_EQ(w.ReserveringLok, nullptr);
  // Bit 2: no position; bit 1: the reservation stays.
  w.meldingen.clear();
  reserveer();
  d.IBHandWissel(&w, 5, 0x06);
  EXPECT_TRUE(w.meldingen.empty());
  EXPECT_NE(w.ReserveringLok, nullptr);

  d.IBHandSchakelaar(&s, 9, 0x01);
  d.IBHandSchakelaar(&s, 9, 0x04);
  d.IBHandSchakelaar(&w, 9, 0x00);   // not a switch
  EXPECT_EQ(s.meldingen, (std::vector<std::pair<int, int>>{{0, 9}}));

  w.meldingen.clear();
  d.MassothHandWissel(&w, 6, 0x00);
  d.MassothHandSchakelaar(&s, 7, 0x01);
  EXPECT_EQ(w.meldingen, (std::vector<std::pair<int, int>>{{1, 6}}));
  EXPECT_EQ(s.meldingen.back(), (std::pair<int, int>{0, 7}));
  EXPECT_NE(w.ReserveringLok, nullptr);   // Massoth leaves reservations alone
}

}  // namespace
