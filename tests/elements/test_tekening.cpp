// Turnout geometry from the type string and offscreen painting of every
// element kind: a few telling pixels per state, not whole images.
#include "elementhulp.h"

using namespace Wissels;

namespace {

using Been = std::array<QPoint, 2>;

TEST(Geometrie, NormalTurnoutLegs) {
  TWissel w;
  w.SetWisselTypeString("13");
  EXPECT_EQ(w.size(), QSize(12, 12));
  EXPECT_EQ(w.Benen[0], (Been{QPoint(1, 1), QPoint(12, 1)}));
  EXPECT_EQ(w.Benen[1], (Been{QPoint(1, 1), QPoint(12, 12)}));

  w.SetWisselTypeString("31");
  EXPECT_EQ(w.Benen[0], (Been{QPoint(1, 1), QPoint(12, 12)}));
  EXPECT_EQ(w.Benen[1], (Been{QPoint(1, 1), QPoint(12, 1)}));

  // Legs meeting at their end points are turned to start in the common point.
  w.SetWisselTypeString("64");
  EXPECT_EQ(w.Benen[0], (Been{QPoint(1, 11), QPoint(12, 11)}));
  EXPECT_EQ(w.Benen[1], (Been{QPoint(1, 11), QPoint(12, 0)}));

  w.SetLijnDikte(3);
  EXPECT_EQ(w.size(), QSize(13, 13));
  EXPECT_EQ(w.Benen[0], (Been{QPoint(1, 11), QPoint(12, 11)}));
}

TEST(Geometrie, ThreeWaySizesAndCentreLine) {
  TWissel w;
  w.SetWisselTypeString("1");
  EXPECT_EQ(w.size(), QSize(12, 22));
  EXPECT_EQ(w.Benen[0][0], QPoint(1, 11));
  EXPECT_EQ(w.Benen[1][1], QPoint(13, 23));   // (width, height) after extending
  w.SetLijnDikte(3);
  EXPECT_EQ(w.size(), QSize(13, 23));
  EXPECT_EQ(w.Benen[0][0].y(), 11);   // round(11.5) - 1
  EXPECT_EQ(w.Benen[0][1].y(), 11);
  EXPECT_EQ(w.Benen[2][0].y(), 11);
  w.SetWisselTypeString("3");
  EXPECT_EQ(w.size(), QSize(23, 13));
  w.SetWisselTypeString("7");
  EXPECT_EQ(w.size(), QSize(13, 13));
}

TEST(Geometrie, CrossingSizesAndPoints) {
  TWissel w;
  w.SetWisselTypeString("J");
  EXPECT_EQ(w.size(), QSize(12, 12));
  w.SetLijnDikte(3);
  EXPECT_EQ(w.size(), QSize(14, 14));
  w.SetWisselTypeString("A");
  EXPECT_EQ(w.size(), QSize(24, 24));
  w.SetLijnDikte(2);
  EXPECT_EQ(w.size(), QSize(22, 22));
  EXPECT_EQ(w.KruisPunten, (std::array<QPoint, 4>{QPoint(1, 11), QPoint(21, 11), QPoint(1, 21), QPoint(21, 1)}));
  EXPECT_TRUE(w.WisSpoorBijVrij);
  w.SetWisselTypeString("Z");
  EXPECT_EQ(w.KruisPunten, (std::array<QPoint, 4>{QPoint(11, 1), QPoint(11, 21), QPoint(21, 1), QPoint(1, 21)}));
  EXPECT_FALSE(w.WisSpoorBijVrij);   // a double slip keeps its crossing track when freed
  w.SetWisselTypeString("I");
  EXPECT_EQ(w.KruisPunten, (std::array<QPoint, 4>{QPoint(11, 1), QPoint(11, 22), QPoint(1, 11), QPoint(22, 11)}));
  // Stubs of a crossing with both drives on one output.
  w.SetWisselTypeString("A");
  w.ZetDubbelEnkel(true);
  EXPECT_EQ(w.StompDx, 10);
  EXPECT_EQ(w.StompDy, -5);
}

TEST(Geometrie, BufferStopPoints) {
  struct Geval {
    TStootBlokRichting r;
    QPoint begin, eind;
  };
  const Geval gevallen[] = {
      {sbrHorizontaal, {3, 7}, {11, 7}},
      {sbrVerticaal, {7, 3}, {7, 11}},
      {sbrLBRO, {4, 4}, {10, 10}},
      {sbrRBLO, {10, 4}, {4, 10}},
  };
  for (const Geval& g : gevallen) {
    TStootBlok s;
    s.SetRichting(g.r);
    if (g.r == sbrHorizontaal) s.BerekenPunten();
    EXPECT_EQ(s.BeginPunt, g.begin) << int(g.r);
    EXPECT_EQ(s.EindPunt, g.eind) << int(g.r);
  }
}

TEST(Geometrie, ArrowCorners) {
  TPijl p;
  EXPECT_EQ(p.Hoeken(), (std::array<QPoint, 3>{QPoint(6, 2), QPoint(3, 9), QPoint(9, 9)}));
  p.SetSpiegelen(true);
  EXPECT_EQ(p.Hoeken()[0], QPoint(6, 10));
  p.SetSpiegelen(false);
  p.SetGraden(90);
  EXPECT_EQ(p.Hoeken()[0], QPoint(10, 6));   // points right
  p.SetGraden(360);
  EXPECT_EQ(p.Graden, 90);
  p.SetGrootte(3);
  EXPECT_EQ(p.GetGrootte(), 3);
  EXPECT_EQ(p.Hoeken()[0], QPoint(11, 6));
  p.SetGrootte(4);
  EXPECT_EQ(p.GetGrootte(), 3);
}

TEST(Geometrie, PlatformPoints) {
  TPerron p;
  EXPECT_EQ(p.size(), QSize(20, 18));
  EXPECT_EQ(p.GetPunten(), "0,0,18,0,18,16,0,16");
  p.SetPunten("5,-1,7,4,-3,9,30,2");
  EXPECT_EQ(p.GetPunten(), "7,4,9,30");
  EXPECT_EQ(p.size(), QSize(11, 32));
  p.SetPunten("0,5,0,9");   // all on x = 0: the size stays
  EXPECT_EQ(p.size(), QSize(11, 32));
  std::string veel;
  for (int i = 0; i < 30; ++i) veel += (i ? "," : "") + std::to_string(i) + "," + std::to_string(i);
  p.SetPunten(veel);
  EXPECT_EQ(p.AantalPunten, 25);
}

// ---- painting ----

TEST(Tekenen, NormalTurnoutPositionAndOccupiedColours) {
  TWissel w;
  w.SetWisselTypeString("13");
  w.ColorBezet = platform::clRed;
  QImage img = Render(w);
  EXPECT_TRUE(KleurRond(img, 6, 1, Q(w.Color)));       // leg 0 active
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(w.ColorStand)));  // leg 1 in the position colour
  EXPECT_FALSE(KleurRond(img, 7, 7, Q(w.Color)));

  w.StuurStand(1);
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 6, 1, Q(w.ColorStand)));

  w.Bezet = true;
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(platform::clRed)));
  EXPECT_FALSE(KleurRond(img, 7, 7, Q(w.Color)));

  // Thickness 3: the occupied active leg stays in Color with a dotted line over it.
  w.SetLijnDikte(3);
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(w.Color)));
  bool rood = false;
  for (int i = 3; i < 10; ++i) rood = rood || KleurRond(img, i, i, Q(platform::clRed));
  EXPECT_TRUE(rood);
  // Thickness 4: the occupied colour again, on the wider pen.
  w.SetLijnDikte(4);
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(platform::clRed)));
  EXPECT_FALSE(KleurRond(img, 7, 7, Q(w.Color)));
}

TEST(Tekenen, ClaimBlockAndDefectColours) {
  TWissel w;
  w.SetWisselTypeString("13");
  w.ColorClaim = platform::clBlue;
  w.ColorBlokBezet = platform::clFuchsia;
  w.ColorDefect = platform::clAqua;
  w.VoegClaimToe(4);
  EXPECT_TRUE(KleurRond(Render(w), 6, 1, Q(platform::clBlue)));
  w.Bezet = true;
  w.BlokBezet = true;
  EXPECT_TRUE(KleurRond(Render(w), 6, 1, Q(platform::clFuchsia)));
  w.WisClaims();
  w.Bezet = w.BlokBezet = false;

  // Defect outside arrange mode: the marker and the active leg only.
  w.Defect = true;
  QImage img = Render(w);
  EXPECT_TRUE(KleurRond(img, 5, 5, Q(platform::clAqua)));
  EXPECT_TRUE(KleurRond(img, 6, 1, Q(w.Color)));
  EXPECT_FALSE(KleurRond(img, 10, 10, Q(w.ColorStand)));
  // In arrange mode no marker, unless it is a preview.
  w.ZetOntwerpModus(true);
  img = Render(w);
  EXPECT_FALSE(KleurRond(img, 5, 5, Q(platform::clAqua)));
  EXPECT_FALSE(KleurRond(img, 10, 10, Q(w.ColorStand)));
  w.Voorbeeld = true;
  EXPECT_TRUE(KleurRond(Render(w), 5, 5, Q(platform::clAqua)));
}

TEST(Tekenen, ThreeWayActiveLeg) {
  TWissel w;
  w.SetWisselTypeString("1");   // legs from (1, 11): right, down-right, up-right
  for (uint8_t s : {0, 1, 2}) {
    w.StuurStand(s);
    const QImage img = Render(w);
    const QPoint actief[3] = {{9, 11}, {8, 17}, {8, 5}};
    for (int been = 0; been < 3; ++been) {
      const QColor kleur = Q(been == s ? w.Color : w.ColorStand);
      EXPECT_TRUE(KleurRond(img, actief[been].x(), actief[been].y(), kleur)) << int(s) << " leg " << been;
    }
  }
}

TEST(Tekenen, CrossingTracks) {
  TWissel w;
  w.SetWisselTypeString("A");   // A-B straight at y 11, C-D the diagonal, A-D and B-C the slips
  QImage img = Render(w);
  // Position 0: both crossing tracks active, the slips in the position colour.
  EXPECT_TRUE(KleurRond(img, 6, 11, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 6, 16, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 11, 6, Q(w.ColorStand)));
  EXPECT_FALSE(KleurRond(img, 11, 6, Q(w.Color)));
  // Position 1: the slips active, the crossing tracks in the position colour.
  w.StuurStand(1);
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 11, 6, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 11, 16, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 10, 11, Q(w.ColorStand)));
  EXPECT_FALSE(KleurRond(img, 10, 11, Q(w.Color)));

  // A fixed crossing draws both tracks active.
  TWissel v;
  v.SetWisselTypeString("E");
  img = Render(v);
  EXPECT_TRUE(KleurRond(img, 4, 11, Q(v.Color)));
  EXPECT_TRUE(KleurRond(img, 6, 16, Q(v.Color)));
}

TEST(Tekenen, HiddenElementDrawsNothingAndSelectionFrame) {
  TWissel w;
  w.SetWisselTypeString("13");
  w.ZetPlaatsing(0, 0, 0, "", false, false);
  w.ToonOpPagina(1);
  const QColor achter(10, 200, 100);
  QImage img = Render(w, achter);
  EXPECT_EQ(img.pixelColor(6, 1), achter);
  EXPECT_FALSE(w.Getekend);
  w.ToonOpPagina(0);
  w.ZetGeselecteerd(true);
  Render(w);   // becoming visible again ends this paint
  img = Render(w, achter);
  EXPECT_EQ(img.pixelColor(0, 6), Q(platform::clGray));
  EXPECT_EQ(img.pixelColor(11, 6), Q(platform::clGray));
}

TEST(Tekenen, UncouplerOval) {
  TOntkoppel o;
  o.KleurBezet = platform::clRed;
  QImage img = Render(o);
  EXPECT_EQ(img.pixelColor(5, 3), Q(platform::clYellow));
  EXPECT_TRUE(KleurRond(img, 6, 10, Q(platform::clBlack)));   // the track below the oval
  o.ZetToonBezet(true);
  EXPECT_EQ(Render(o).pixelColor(5, 3), Q(platform::clRed));
  o.SetOntkoppelTypeString("O2");
  img = Render(o);
  EXPECT_EQ(img.pixelColor(9, 7), Q(platform::clRed));
  EXPECT_TRUE(KleurRond(img, 2, 6, Q(platform::clBlack)));
}

TEST(Tekenen, BufferStopLine) {
  TStootBlok s;
  s.ZetKleur(platform::clBlue);
  QImage img = Render(s);
  EXPECT_TRUE(KleurRond(img, 7, 7, Q(platform::clBlue)));
  EXPECT_FALSE(KleurRond(img, 7, 3, Q(platform::clBlue)));
  s.SetRichting(sbrVerticaal);
  img = Render(s);
  EXPECT_TRUE(KleurRond(img, 7, 5, Q(platform::clBlue)));
  EXPECT_FALSE(KleurRond(img, 3, 7, Q(platform::clBlue)));
}

TEST(Tekenen, SwitchLampPlatformAndArrow) {
  TSchakelaar s;
  const QColor uit = Render(s).pixelColor(5, 5);
  s.SetAan(true);
  const QColor aan = Render(s).pixelColor(5, 5);
  EXPECT_NE(aan, uit);
  EXPECT_EQ(aan, QColor(255, 255, 0));

  TPerron p;
  QImage img = Render(p);
  EXPECT_EQ(img.pixelColor(9, 8), Q(0xFFFF));   // the fill
  EXPECT_TRUE(KleurRond(img, 1, 8, Q(0xFF0000)));
  p.SetKleurOpvul(platform::clGreen);
  EXPECT_EQ(Render(p).pixelColor(9, 8), Q(platform::clGreen));

  TPijl a;
  a.SetPijlkleurVrij(platform::clGreen);
  a.SetPijlkleurBzt(platform::clRed);
  EXPECT_EQ(Render(a).pixelColor(6, 6), Q(platform::clGreen));
  a.SetBezet(true);
  EXPECT_EQ(Render(a).pixelColor(6, 6), Q(platform::clRed));
  // Shown only while occupied: invisible when free, except in the editor.
  a.SetToonAlleenBezet(true);
  a.SetBezet(false);
  const QColor achter(10, 200, 100);
  EXPECT_FALSE(a.IsZichtbaar());
  EXPECT_EQ(Render(a, achter).pixelColor(6, 6), achter);
  a.ZetToonAltijd(true);
  EXPECT_TRUE(a.IsZichtbaar());
}

TEST(Tekenen, CrossingWithBothDrivesOnOneOutput) {
  TWissel w;
  w.SetWisselTypeString("A");
  w.ZetDubbelEnkel(true);
  QImage img = Render(w);
  // Position 0: the straight track and the two stubs at C and D.
  EXPECT_TRUE(KleurRond(img, 6, 11, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 6, 18, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 8, 14, Q(w.ColorStand)));
  EXPECT_FALSE(KleurRond(img, 8, 14, Q(w.Color)));
  // Position 1: the diagonal and the stubs at A and B; the straight track in the position colour.
  w.StuurStand(1);
  img = Render(w);
  EXPECT_TRUE(KleurRond(img, 8, 14, Q(w.Color)));
  EXPECT_TRUE(KleurRond(img, 6, 8, Q(w.Color)));
  EXPECT_EQ(img.pixelColor(15, 10), Q(w.ColorStand));
}

TEST(Tekenen, RestingTurnoutShowsTheMarker) {
  TestKlok klok;
  TWissel w;
  w.SetWisselTypeString("13");
  w.ColorBezet = platform::clRed;
  w.RustTot = u_tick::GeefTickCount() + 100;
  EXPECT_TRUE(KleurRond(Render(w), 5, 5, Q(platform::clRed)));
  klok.Verder(101);
  EXPECT_FALSE(KleurRond(Render(w), 5, 5, Q(platform::clRed)));
}

}  // namespace
