#include <gtest/gtest.h>

#include "u_sleep.h"

using u_sleep::TSleepBron;

TEST(Sleep, WhatADragCarriesComesBackAndForeignOrDamagedDataIsNothing) {
  for (TSleepBron b : {TSleepBron::InBlok, TSleepBron::OverzichtRij, TSleepBron::HandPunt}) {
    const auto m = u_sleep::MaakMime({b, -123456});
    const u_sleep::TSleep s = u_sleep::LeesMime(m.get());
    EXPECT_EQ(s.Bron, b);
    EXPECT_EQ(s.Id, -123456);
  }
  QMimeData vreemd;
  vreemd.setText("7");
  EXPECT_EQ(u_sleep::LeesMime(&vreemd).Bron, TSleepBron::Geen);
  EXPECT_EQ(u_sleep::LeesMime(nullptr).Bron, TSleepBron::Geen);
  for (const QByteArray& kapot : {QByteArray("\x01\x00", 2), QByteArray("\x09\x00\x00\x00\x01", 5),
                                  QByteArray("\x00\x00\x00\x00\x01", 5)}) {
    QMimeData m;
    m.setData(u_sleep::kMimeType, kapot);
    EXPECT_EQ(u_sleep::LeesMime(&m).Bron, TSleepBron::Geen);
  }
}
