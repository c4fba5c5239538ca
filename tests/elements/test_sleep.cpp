#include <gtest/gtest.h>

#include "Sein.h"
#include "Wissels.h"
#include "u_sleep.h"

using u_sleep::TSleepBron;

TEST(Sleep, WhatADragCarriesComesBackAndForeignOrDamagedDataIsNothing) {
  for (TSleepBron b : {TSleepBron::InBlok, TSleepBron::OverzichtRij, TSleepBron::HandPunt, TSleepBron::Wissel,
                       TSleepBron::Schakelaar, TSleepBron::Sein, TSleepBron::Tractie}) {
    const auto m = u_sleep::MaakMime({b, -123456});
    const u_sleep::TSleep s = u_sleep::LeesMime(m.get());
    EXPECT_EQ(s.Bron, b);
    EXPECT_EQ(s.Id, -123456);
  }
  QMimeData vreemd;
  vreemd.setText("7");
  EXPECT_EQ(u_sleep::LeesMime(&vreemd).Bron, TSleepBron::Geen);
  EXPECT_EQ(u_sleep::LeesMime(nullptr).Bron, TSleepBron::Geen);
  for (const QByteArray& kapot : {QByteArray("\x01\x00", 2), QByteArray("\x0C\x00\x00\x00\x01", 5),
                                  QByteArray("\x00\x00\x00\x00\x01", 5)}) {
    QMimeData m;
    m.setData(u_sleep::kMimeType, kapot);
    EXPECT_EQ(u_sleep::LeesMime(&m).Bron, TSleepBron::Geen);
  }
}

// Elements of the diagram as drags carry them: each kind that a window takes
// is found again by its id and kind, and gives the number the user knows.
TEST(Sleep, ElementsAreDraggedByKindAndFoundAgainByIdAndKind) {
  Wissels::TWissel wissel;
  wissel.Id = 11;
  wissel.WisselNummer = 7;
  Wissels::TSchakelaar schakelaar;
  schakelaar.Id = 12;
  schakelaar.SchakelNr = 8;
  Wissels::TOntkoppel ontkoppel;
  ontkoppel.Id = 13;
  ontkoppel.OntkoppelNummer = 9;
  Wissels::TSein sein;
  sein.Id = 14;
  sein.Uitgang[1] = 10;
  Wissels::TPijl pijl;
  pijl.Id = 15;
  const std::vector<Wissels::TWisselPre*> elementen {&wissel, &schakelaar, &ontkoppel, &sein, &pijl};

  struct Geval {
    Wissels::TWisselPre* element;
    TSleepBron bron;
    int nummer;
  } gevallen[] = {
      {&wissel, TSleepBron::Wissel, 7},
      {&schakelaar, TSleepBron::Schakelaar, 8},
      {&ontkoppel, TSleepBron::Ontkoppelaar, 9},
      {&sein, TSleepBron::Sein, 10},
      {&pijl, TSleepBron::Geen, 0},  // no window takes an arrow
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.element->Id);
    EXPECT_EQ(u_sleep::BronVan(g.element), g.bron);
    EXPECT_EQ(u_sleep::ElementNummer(g.element), g.nummer);
    if (g.bron == TSleepBron::Geen) continue;
    // Through the drag's own data, as a drop receives it.
    const auto mime = u_sleep::MaakMime({u_sleep::BronVan(g.element), g.element->Id});
    EXPECT_EQ(u_sleep::ZoekElement(u_sleep::LeesMime(mime.get()), elementen), g.element);
  }
  // The id of another kind, an id that is gone, a block's id, no list.
  EXPECT_EQ(u_sleep::ZoekElement({TSleepBron::Schakelaar, 11}, elementen), nullptr);
  EXPECT_EQ(u_sleep::ZoekElement({TSleepBron::Wissel, 99}, elementen), nullptr);
  EXPECT_EQ(u_sleep::ZoekElement({TSleepBron::Blok, 11}, elementen), nullptr);
  EXPECT_EQ(u_sleep::ZoekElement({TSleepBron::Geen, 15}, elementen), nullptr);
  EXPECT_EQ(u_sleep::ZoekElement({TSleepBron::Wissel, 11}, nullptr), nullptr);
  EXPECT_EQ(u_sleep::BronVan(nullptr), TSleepBron::Geen);
  EXPECT_EQ(u_sleep::ElementNummer(nullptr), 0);
}
