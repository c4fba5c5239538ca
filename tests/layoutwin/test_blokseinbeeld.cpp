// The signal picture a block shows for another PC's network signal: made on
// the diagram from the first signal type of the reported signal system,
// replaced when another system is reported, and holding the aspect the other
// PC sends over this PC's own signal decisions.
#include <QPointer>
#include <algorithm>

#include "Sein.h"
#include "baovhulp.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_seinstanden.h"

using namespace baovhulp;

namespace {

class BlokSeinBeeld : public BaovTest {
 protected:
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileSeBe>> oudeBeelden;
  std::unique_ptr<u_varfil::TLijst<u_varfil::TFileSein>> oudeTypes;

  void SetUp() override {
    BaovTest::SetUp();
    oudeBeelden = std::move(u_varfil::LijstSebe);
    oudeTypes = std::move(u_varfil::LijstSein);
    u_varfil::LijstSebe = std::make_unique<u_varfil::TLijst<u_varfil::TFileSeBe>>();
    u_varfil::LijstSein = std::make_unique<u_varfil::TLijst<u_varfil::TFileSein>>();
    Beeld(101, 0);  // Dutch
    Beeld(102, 1);  // German
    Beeld(103, 3);  // Belgian
    // In list order: the first type of each system is the one to take.
    Type(10, 255, {});          // no aspect: no system
    Type(11, 255, {101, 102});  // system of its first aspect: Dutch
    Type(12, 1, {101});         // its own system, German, wins over its aspects
    Type(13, 1, {102});         // second German type
    Type(14, 255, {0, 103});    // first aspect in the second row: Belgian
  }
  void TearDown() override {
    BaovTest::TearDown();
    u_varfil::LijstSebe = std::move(oudeBeelden);
    u_varfil::LijstSein = std::move(oudeTypes);
  }
  static void Beeld(int32_t id, uint8_t stelsel) {
    auto b = std::make_unique<u_varfil::TFileSeBe>();
    b->id = id;
    const std::string oms = "beeld " + std::to_string(id);
    b->oms = oms;
    b->typestelsel = stelsel;
    u_varfil::LijstSebe->Append(oms, std::move(b));
  }
  static void Type(int32_t id, uint8_t stelsel, std::initializer_list<int32_t> beelden) {
    auto t = std::make_unique<u_varfil::TFileSein>();
    t->id = id;
    const std::string oms = "type " + std::to_string(id);
    t->oms = oms;
    t->seinstelsel = stelsel;
    size_t i = 0;
    for (int32_t b : beelden) t->seinbeeld[i++] = b;
    u_varfil::LijstSein->Append(oms, std::move(t));
  }
  bool InDiagram(const u_f_baov::Tf_baov& b, const QWidget* w) {
    const auto& e = b.Elementen();
    return std::find(e.begin(), e.end(), w) != e.end();
  }
  bool HeeftBesturing(const Wissels::TSein* s) {
    return std::any_of(mdi->SeinBesturingen.begin(), mdi->SeinBesturingen.end(),
                       [s](const u_varrdn::TSeinBesturing* c) { return c->Sein == s; });
  }
};

TEST_F(BlokSeinBeeld, EachSystemTakesItsFirstSignalTypeAndTheDiagramShowsIt) {
  struct Geval {
    int soort;
    int32_t type;  // -1: no type of that system, a plain signal
  };
  const Geval gevallen[] = {{0, 11}, {1, 12}, {3, 14}, {6, -1}};
  SchrijfBaan([] {});
  u_f_baov::Tf_baov& b = Bouw();
  uint16_t nummer = 1;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.soort);
    u_varrdn::TBlok* blok = Blok(100 + nummer, nummer);
    ++nummer;
    blok->MaakSeinBeeld(g.soort);
    auto* sein = dynamic_cast<Wissels::TSein*>(blok->SeinBeeldElement.data());
    ASSERT_NE(sein, nullptr);
    EXPECT_EQ(sein->SeinID, g.type);
    EXPECT_EQ(blok->SeinBeeldSoort, g.soort);
    EXPECT_TRUE(InDiagram(b, sein));
    EXPECT_EQ(sein->parentWidget(), &b);
    EXPECT_FALSE(HeeftBesturing(sein));
  }
  EXPECT_TRUE(mdi->SeinBesturingen.empty());
}

TEST_F(BlokSeinBeeld, AnotherSystemReplacesThePictureAndTheSameKeepsIt) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 3)); });
  u_f_baov::Tf_baov& b = Bouw();
  const size_t elementen = b.Elementen().size();
  u_varrdn::TBlok* blok = Blok(101, 1);
  blok->MaakSeinBeeld(0);
  QPointer<QWidget> eerste = blok->SeinBeeldElement;
  ASSERT_FALSE(eerste.isNull());
  blok->MaakSeinBeeld(0);
  EXPECT_EQ(blok->SeinBeeldElement.data(), eerste.data());
  EXPECT_EQ(b.Elementen().size(), elementen + 1);

  blok->MaakSeinBeeld(1);
  EXPECT_TRUE(eerste.isNull());  // freed
  auto* tweede = dynamic_cast<Wissels::TSein*>(blok->SeinBeeldElement.data());
  ASSERT_NE(tweede, nullptr);
  EXPECT_EQ(tweede->SeinID, 12);
  EXPECT_EQ(b.Elementen().size(), elementen + 1);
  EXPECT_TRUE(InDiagram(b, tweede));
  EXPECT_TRUE(std::none_of(b.Elementen().begin(), b.Elementen().end(),
                           [](const Wissels::TWisselPre* e) { return e == nullptr; }));
  // Closing the diagram frees the picture once.
  mdi->Baanoverzicht.reset();
  EXPECT_EQ(blok->SeinBeeldElement.data(), nullptr);
}

TEST_F(BlokSeinBeeld, TheOtherPcsAspectHoldsOverThisPcsSignalDecisions) {
  SchrijfBaan([] {});
  Bouw();
  u_varrdn::TBlok* blok = Blok(101, 1);
  blok->MaakSeinBeeld(1);
  auto* sein = dynamic_cast<Wissels::TSein*>(blok->SeinBeeldElement.data());
  ASSERT_NE(sein, nullptr);
  sein->ZetNetwerkStand(60, Wissels::ssVeilig, 1);
  mdi->Seinstanden().BepaalSeinstanden();
  EXPECT_EQ(sein->SeinStand, Wissels::ssVeilig);
  EXPECT_EQ(sein->SnelheidsLimiet, 60);
}

TEST_F(BlokSeinBeeld, WithoutADiagramNoPictureIsMade) {
  u_varrdn::TBlok* blok = Blok(101, 1);
  blok->MaakSeinBeeld(0);
  EXPECT_EQ(blok->SeinBeeldElement.data(), nullptr);
  EXPECT_EQ(blok->SeinBeeldSoort, -1);
}

}  // namespace
