// The route search: the route it finds on small layouts, the steps it loads,
// its bounds (depth, time), panel mode and the alternatives of a step.
#include <filesystem>
#include <string>
#include <vector>

#include "U_basis.h"
#include "u_varfil_overig.h"
#include "zoekroutehulp.h"

namespace {

using testhulp::ZoekRouteTest;
using u_varrdn::TBlok;

std::string Id(const TBlok* b) { return std::to_string(b->Id); }

TEST_F(ZoekRouteTest, NeighbourDestinationGivesOneStepAndClearsTheDestination) {
  TBlok* doel = B(2);
  Uitgang(start_, vorig_, doel);
  lok_->NaarBlok = doel;
  EXPECT_EQ(Zoek(doel), Id(doel));

  ASSERT_NE(lok_->VasteRoute, nullptr);
  EXPECT_EQ(lok_->VasteRoute->id, -7);
  EXPECT_EQ(lok_->VasteRoute->omschrijving, "!! Rijden naar blok 12 via 1 blokken");
  EXPECT_EQ(lok_->VasteRoute->eindactie, 0);
  const u_varfil::TFileDvre& stap = lok_->VasteRouteStappen->front();
  EXPECT_EQ(stap.Rijgedrag, 6);
  EXPECT_FALSE(stap.MagKeren);
  EXPECT_FALSE(stap.InrijBezet);
  EXPECT_FALSE(stap.Rangeer);
  EXPECT_EQ(stap.AlternatieveBlokken, "");
  EXPECT_EQ(stap.VerderAls, "");
  EXPECT_EQ(stap.VertraagMin, 0);
  EXPECT_EQ(stap.MaxSnelheid, 999);  // a missing field takes the reader's default
  EXPECT_EQ(lok_->VasteRouteStap, &lok_->VasteRouteStappen->front());
  EXPECT_EQ(lok_->VasteRouteIndex, 0);
  EXPECT_EQ(lok_->RouteDoelBlok(), doel);
  EXPECT_EQ(lok_->Status(), "Treinrouteblok");
  EXPECT_TRUE(lok_->FunctiesGewijzigd);
  EXPECT_EQ(lok_->NaarBlok, nullptr);
  EXPECT_FALSE(lok_->RouteZoekenActief());
  EXPECT_TRUE(Gelogd("Route: bestaat uit 1 blokken"));
  EXPECT_TRUE(Gelogd("Route: blokken gechecked 1"));
  // The temporary step file is gone; its name stays.
  ASSERT_FALSE(lok_->ZoekRouteBestand.empty());
  EXPECT_FALSE(std::filesystem::exists(lok_->ZoekRouteBestand));
}

TEST_F(ZoekRouteTest, StepLineHoldsFourteenTabEndedFields) {
  EXPECT_EQ(u_lok::MaakZoekRouteRegel(12, 6, true, "3,4"),
            "12\t6\t0\t0\tFALSE\tTRUE\t\t0\t0\t0\t0\t0\tFALSE\t3,4\t\r\n");
  EXPECT_EQ(u_lok::MaakZoekRouteRegel(5, 1, false, ""), "5\t1\t0\t0\tFALSE\tFALSE\t\t0\t0\t0\t0\t0\tFALSE\t\t\r\n");
}

TEST_F(ZoekRouteTest, NothingFoundKeepsTheDestinationAndLogs) {
  struct Geval {
    const char* naam;
    int maxDiep;
    bool verbonden;
  };
  for (const Geval& g : {Geval{"depth 0", 0, true}, Geval{"no way", 30, false}}) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    u_varia::AutoZoekMaxDiep = static_cast<uint8_t>(g.maxDiep);
    TBlok* doel = B(2);
    TBlok* ander = B(3);
    Uitgang(start_, vorig_, g.verbonden ? doel : ander);
    lok_->NaarBlok = doel;
    EXPECT_EQ(Zoek(doel), "");
    EXPECT_EQ(lok_->NaarBlok, doel);
    EXPECT_TRUE(Gelogd("Route: Geen route gevonden."));
    EXPECT_FALSE(lok_->RouteZoekenActief());
  }
}

TEST_F(ZoekRouteTest, ReversingRouteWinsOnlyWhenShorter) {
  struct Geval {
    int keerLengte;
    bool keerGekozen;
  };
  for (const Geval& g : {Geval{3, true}, Geval{5, false}}) {
    SCOPED_TRACE(g.keerLengte);
    Opnieuw();
    zoek_.magKeren = true;
    TBlok* doel = B(99);
    // Five blocks without reversing: 10..13 then the destination.
    std::vector<TBlok*> recht = {vorig_, start_};
    for (int i = 0; i < 4; ++i) recht.push_back(B(10 + i));
    recht.push_back(doel);
    Uitgang(start_, vorig_, recht[2], 1);
    for (size_t i = 2; i + 1 < recht.size(); ++i) Uitgang(recht[i], recht[i - 1], recht[i + 1]);
    // The reversing way leaves the start block by a reversing exit.
    std::vector<TBlok*> keer = {start_};
    for (int i = 0; i < g.keerLengte - 1; ++i) keer.push_back(B(20 + i));
    keer.push_back(doel);
    Uitgang(start_, vorig_, keer[1], 2, true);
    for (size_t i = 1; i + 1 < keer.size(); ++i) Uitgang(keer[i], keer[i - 1], keer[i + 1]);

    const std::string route = Zoek(doel);
    EXPECT_EQ(route.substr(0, 2), g.keerGekozen ? "20" : "10");
    EXPECT_EQ(U_basis::TelItems(route), g.keerGekozen ? 3 : 5);
  }
}

TEST_F(ZoekRouteTest, EqualRoutesFollowTheEntryOrder) {
  // Two routes of two blocks part at the start block; the entry's kind
  // and the weights of its exits decide which is taken.
  struct Geval {
    const char* naam;
    uint8_t basis;
    int kansP, kansQ;
    bool viaP;
  };
  for (const Geval& g : {Geval{"order: smaller first", 0, 2, 1, false}, Geval{"order", 0, 1, 2, true},
                         Geval{"chance: larger first", 1, 30, 70, false}, Geval{"chance", 1, 70, 30, true}}) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    TBlok* p = B(2);
    TBlok* q = B(3);
    TBlok* doel = B(4);
    Uitgang(start_, vorig_, p, g.kansP, false, g.basis);
    Uitgang(start_, vorig_, q, g.kansQ, false, g.basis);
    Uitgang(p, start_, doel);
    Uitgang(q, start_, doel);
    EXPECT_EQ(Zoek(doel), Id(g.viaP ? p : q) + "," + Id(doel));
  }
}

TEST_F(ZoekRouteTest, ReversingIntoTheDestinationNeedsTheBlockSetting) {
  for (const bool eigenKeren : {false, true}) {
    SCOPED_TRACE(eigenKeren);
    Opnieuw();
    start_->AlleLocsKeren = eigenKeren;
    TBlok* doel = B(2);
    Uitgang(start_, vorig_, doel, 0, true);
    EXPECT_EQ(Zoek(doel), eigenKeren ? Id(doel) : "");
  }
}

TEST_F(ZoekRouteTest, DeadlineOfTheFirstSearchKeepsItsRouteAndLeavesTheSecondItsBudget) {
  // Every processing of messages moves the clock 100 ms on; messages are
  // processed at every visited block. The first search (no reversing) gets
  // 500 ms: it finds X, X2, D and runs out in the dead end Z. With Y, the
  // second search (up to 2000 ms) finds the shorter way through Y.
  for (const bool metY : {false, true}) {
    SCOPED_TRACE(metY);
    Opnieuw();
    u_varia::AutoZoekMessage = 0;
    zoek_.magKeren = true;
    zoek_.bijBericht = [] { ZoekRouteTest::klok_ += 100; };
    TBlok* x = B(2);
    TBlok* x2 = B(3);
    TBlok* z = B(4);
    TBlok* z2 = B(5);
    TBlok* doel = B(9);
    Uitgang(start_, vorig_, x, 1);
    Uitgang(start_, vorig_, z, 2);
    Keten({start_, x, x2, doel});
    Keten({start_, z, z2});
    if (metY) {
      TBlok* y = B(6);
      Uitgang(start_, vorig_, y, 3);
      Uitgang(y, start_, doel);
      EXPECT_EQ(Zoek(doel), Id(y) + "," + Id(doel));
      EXPECT_TRUE(Gelogd("Route: blokken gechecked 12"));
    } else {
      EXPECT_EQ(Zoek(doel), Id(x) + "," + Id(x2) + "," + Id(doel));
      EXPECT_TRUE(Gelogd("Route: blokken gechecked 10"));
    }
  }
}

TEST_F(ZoekRouteTest, PanelModeKeepsToTheAllowedBlocks) {
  struct Geval {
    const char* naam;
    std::string toegestaan;
    bool gevonden;
  };
  // Numbers: start 11, a 12, b 13, destination 14.
  for (const Geval& g : {Geval{"all but the destination", "11,12,13", true}, Geval{"a missing", "11,13", false},
                         Geval{"start missing", "12,13,14", false}}) {
    SCOPED_TRACE(g.naam);
    Opnieuw();
    zoek_.magKeren = true;
    TBlok* a = B(2);
    TBlok* b = B(3);
    TBlok* doel = B(4);
    Keten({vorig_, start_, a, b, doel});
    const std::string route = Zoek(doel, 5, g.toegestaan);
    EXPECT_EQ(route, g.gevonden ? Id(a) + "," + Id(b) + "," + Id(doel) : "");
    if (!g.gevonden) continue;
    const auto& stappen = *lok_->VasteRouteStappen;
    for (size_t i = 0; i < stappen.size(); ++i) {
      EXPECT_EQ(stappen[i].Rijgedrag, 1);
      EXPECT_EQ(stappen[i].MagKeren, i + 1 == stappen.size()) << i;
    }
  }
}

TEST_F(ZoekRouteTest, DepthBoundsTheRoute) {
  // A route of three blocks; the panel depth limits it (255 must not wrap).
  struct Geval {
    int diepte;
    bool gevonden;
  };
  for (const Geval& g : {Geval{2, false}, Geval{3, true}, Geval{255, true}}) {
    SCOPED_TRACE(g.diepte);
    Opnieuw();
    TBlok* a = B(2);
    TBlok* b = B(3);
    TBlok* doel = B(4);
    Keten({vorig_, start_, a, b, doel});
    EXPECT_EQ(Zoek(doel, g.diepte, "11,12,13") != "", g.gevonden);
  }
}

TEST_F(ZoekRouteTest, PathComparesWholeBlockNumbers) {
  // A way that passes 12 then 3, and later goes from 1 to 23: a path kept
  // as joined text would take the last step for one already made.
  TBlok* b12 = B(2, 12);
  TBlok* b3 = B(3, 3);
  TBlok* b1 = B(4, 1);
  TBlok* b23 = B(5, 23);
  TBlok* doel = B(6, 60);
  start_->Nummer = 50;
  Keten({vorig_, start_, b12, b3, b1, b23, doel});
  EXPECT_EQ(Zoek(doel), Id(b12) + "," + Id(b3) + "," + Id(b1) + "," + Id(b23) + "," + Id(doel));
}

TEST_F(ZoekRouteTest, AlternativesOnlyOnTheStepAfterAnEmptyOne) {
  // b1 -> b2 -> b3 -> b4; from b1 also b2x leads to b3.
  TBlok* b1 = B(2);
  TBlok* b2 = B(3);
  TBlok* b2x = B(4);
  TBlok* b3 = B(5);
  TBlok* b4 = B(6);
  Keten({vorig_, start_, b1, b2, b3, b4});
  Uitgang(b1, start_, b2x);
  Uitgang(b2x, b1, b3);
  EXPECT_EQ(Zoek(b4), Id(b1) + "," + Id(b2) + "," + Id(b3) + "," + Id(b4));
  const auto& s = *lok_->VasteRouteStappen;
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].AlternatieveBlokken, "");
  EXPECT_EQ(s[1].AlternatieveBlokken, Id(b2x));
  EXPECT_EQ(s[2].AlternatieveBlokken, "");
  EXPECT_EQ(s[3].AlternatieveBlokken, "");
}

TEST_F(ZoekRouteTest, AlternativeBlocksFollowSingleExits) {
  // From h (entered from v) the plan is n then d. Other exits of h: one
  // that reaches d directly, one over two single exits, one that reverses,
  // and a closed ring of single exits that never reaches d.
  TBlok* v = B(2);
  TBlok* h = B(3);
  TBlok* n = B(4);
  TBlok* d = B(5);
  TBlok* direct = B(6);
  TBlok* lang1 = B(7);
  TBlok* lang2 = B(8);
  TBlok* keer = B(9);
  TBlok* ring1 = B(10);
  TBlok* ring2 = B(11);
  Uitgang(h, v, n);
  Uitgang(h, v, direct);
  Uitgang(h, v, lang1);
  Uitgang(h, v, keer, 0, true);
  Uitgang(h, v, ring1);
  Uitgang(n, h, d);
  Uitgang(direct, h, d);
  TBlok* lang3 = B(12);
  Keten({h, lang1, lang2, lang3});
  Uitgang(lang3, lang2, d);
  Uitgang(keer, h, d);
  Uitgang(ring1, h, ring2);
  Uitgang(ring2, ring1, ring1);
  Uitgang(ring1, ring2, ring2);
  EXPECT_EQ(u_lok::ZoekAlternatieveBlokken(v, h, n->Id, d->Id, false), Id(direct) + "," + Id(lang1));
  // The planned exit reverses: only reversing alternatives count.
  Uitgang(h, v, B(13), 0, true);
  EXPECT_EQ(u_lok::ZoekAlternatieveBlokken(v, h, 13, d->Id, true), Id(keer));
  // An entry with a single exit has no alternatives.
  EXPECT_EQ(u_lok::ZoekAlternatieveBlokken(h, n, d->Id, 99, false), "");
}

TEST_F(ZoekRouteTest, GivenDestinationStartsTheSearchWhenAutoIsOn) {
  for (const uint8_t automatisch : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(automatisch));
    Opnieuw();
    u_varia::AutoZoekAuto = automatisch;
    TBlok* a = B(2);
    TBlok* doel = B(3);
    Keten({vorig_, start_, a, doel});
    u_lok::ZetNaarBlok(lok_, doel, true);
    EXPECT_EQ(Stappen(), automatisch == 1 ? Id(a) + "," + Id(doel) : "");
    EXPECT_EQ(lok_->NaarBlok, automatisch == 1 ? nullptr : doel);
  }
  u_varia::AutoZoekAuto = 0;
}

TEST_F(ZoekRouteTest, FoundRouteWaitsWhenDropSettingAsksIt) {
  u_varia::DragDropWacht = true;
  TBlok* doel = B(2);
  Uitgang(start_, vorig_, doel);
  Zoek(doel);
  ASSERT_NE(lok_->VasteRoute, nullptr);
  EXPECT_EQ(lok_->VasteRoute->eindactie, 1);
}

}  // namespace
