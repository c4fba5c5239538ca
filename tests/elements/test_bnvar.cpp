// Block lines, block panels and hand points: hit tests, moves, colours and
// placements.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTabBar>

#include "elementhulp.h"
#include "u_bnvar.h"
#include "u_varia.h"

using namespace u_bnvar;

TEST(BlokLijnen, RaakTestVanEenLijn) {
  TLijnen l(nullptr);
  l.AddPunt(10, 50);
  l.AddPunt(100, 51);
  const struct {
    int x, y;
    bool raak;
  } gevallen[] = {{60, 52, true}, {60, 54, false}, {103, 50, false}, {101, 50, true}, {10, 50, true}};
  // The line drops one pixel over 90, so at x 60 it lies at about 50.6: y 52 is within reach and
  // 54 is not. Past the end at x 100 a single pixel still counts, three do not.
  for (const auto& g : gevallen) EXPECT_EQ(l.LigtOpLijn(g.x, g.y) != nullptr, g.raak) << g.x << "," << g.y;
  TLijnen schuin(nullptr);
  schuin.AddPunt(0, 0);
  schuin.AddPunt(100, 50);
  EXPECT_NE(schuin.LigtOpLijn(50, 25), nullptr);
  EXPECT_EQ(schuin.LigtOpLijn(50, 30), nullptr);
  TLijnen een(nullptr);
  een.AddPunt(5, 5);
  EXPECT_EQ(een.LigtOpLijn(5, 5), nullptr);
}

TEST(BlokLijnen, PuntenOpElkaarEnOpschuiven) {
  TLijnen l(nullptr);
  l.AddPunt(10, 10);
  l.AddPunt(13, 12);
  l.CheckPuntenOpElkaar();
  // Points 3 and 2 pixels apart count as coinciding; the second is pushed 20 further both ways,
  // from (13, 12) to (33, 32).
  EXPECT_EQ(l.Punten[1], QPoint(33, 32));
  TLijnen s(nullptr);
  s.AddPunt(6, 10);
  s.AddPunt(20, 10);
  // The move is all or nothing: 6 - 5 would leave x at 1 and is refused with the point untouched,
  // while 7 - 5 = 2 is accepted and moves both points.
  EXPECT_FALSE(s.SchuifOp(-5, 0));
  EXPECT_EQ(s.Punten[0].x(), 6);
  s.Punten[0].setX(7);
  EXPECT_TRUE(s.SchuifOp(-5, 0));
  EXPECT_EQ(s.Punten[0].x(), 2);
  EXPECT_EQ(s.Punten[1].x(), 15);
  const auto regels = s.WegSchrijven();
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_EQ(regels[1], (std::vector<std::string>{"0", "1", "13", "8", "0"}));
}

TEST(BlokLijnen, KleurPerToestand) {
  TLijnen l(nullptr);
  const struct {
    uint8_t toestand;
    bool bezet, aan;
    int kleur;
  } gevallen[] = {{0, false, false, 0}, {0, true, false, 4}, {1, false, false, 2}, {1, true, false, 4},
                  {2, false, false, 1}, {5, false, false, 12}, {8, false, false, 5}, {9, true, false, 7},
                  {2, false, true, 2}};
  for (const auto& g : gevallen) {
    // The same line serves every row, so all three fields are set again each time. Occupied gives
    // colour 4 for states 0 and 1 but 7 for state 9, and Aan turns state 2 from colour 1 into 2.
    l.Toestand = g.toestand;
    l.Bezet = g.bezet;
    l.Aan = g.aan;
    EXPECT_EQ(l.Kleur(), u_varia::Kleuren[g.kleur]) << int(g.toestand);
  }
  l.InEditor = true;
  l.Aan = true;
  EXPECT_EQ(l.Kleur(), u_varia::Kleuren[3]);
}

TEST(BlokLijnen, EenPuntTekentNiets) {
  QImage img(50, 50, QImage::Format_RGB32);
  img.fill(Qt::white);
  TLijnen l(nullptr);
  l.AddPunt(10, 10);
  {
    // The painter lives in its own block because it must be finished before the image is read and
    // before another painter opens on it.
    QPainter p(&img);
    l.TekenLijnen(p);
  }
  EXPECT_FALSE(KleurRond(img, 10, 10, QColor(0, 0, 0)));
  l.AddPunt(40, 10);
  {
    QPainter p(&img);
    l.TekenLijnen(p);
  }
  EXPECT_TRUE(KleurRond(img, 25, 10, QColor(0, 0, 0)));
}

TEST(BlokPaneel, BreedteToestandEnPlaatsingen) {
  QWidget ouder;
  auto* b = new TBlokBaan(&ouder);
  b->ZetBreedteVoorTekens(6);
  EXPECT_EQ(b->width(), 45);
  TLijnen l(&ouder);
  l.AddPunt(1, 1);
  b->VoegLijnenToe(&l);
  b->VoegLijnenToe(&l);
  EXPECT_EQ(b->Lijnen.size(), 1u);
  b->ZetToestand(true);
  EXPECT_TRUE(l.Aan);
  EXPECT_EQ(b->PanelKleur, 65535u);
  EXPECT_EQ(b->FontKleur, 16711680u);
  b->ZetToestand(false);
  EXPECT_FALSE(l.Aan);
  b->ZetAanZonderLijnen();
  EXPECT_FALSE(l.Aan);
  b->ZetPlaatsing(3, 10, false, 20);
  b->ZetPlaatsing(4, 30, false, 40);
  // Pages from 3 up shift by 1: 3 becomes 4 and 4 becomes 5. The second call replaces page 5 alone
  // by 9, so the placement made for page 4 ends up on 9 with its left of 30 intact.
  b->HernummerPaginas(3, 0, 1);
  EXPECT_TRUE(b->IsOpPagina(4));
  EXPECT_TRUE(b->IsOpPagina(5));
  EXPECT_FALSE(b->IsOpPagina(3));
  b->HernummerPaginas(5, 9, 0);
  EXPECT_TRUE(b->IsOpPagina(9));
  EXPECT_TRUE(b->IsOpPagina(4));
  TBlokBaan::TPlaatsingRecord r;
  b->BlokNummer = 12;
  ASSERT_TRUE(b->GeefPlaatsing(1, r));
  EXPECT_EQ(r.Pagina, 9);
  EXPECT_EQ(r.Links, 30);
  EXPECT_FALSE(b->GeefPlaatsing(2, r));
  EXPECT_EQ(b->GeefMaxBoven(), 40);
}

TEST(HandPunt, PlaatsingTekstEnGemeenschappelijkePagina) {
  QWidget ouder;
  auto* a = new THandPunt(&ouder);
  a->ZetPlaatsingTekst("2,100,40,3,10,20");
  EXPECT_TRUE(a->IsOpPagina(2));
  EXPECT_TRUE(a->IsOpPagina(3));
  EXPECT_EQ(a->GeefPlaatsingTekst(), "2,100,40,3,10,20");
  auto* b = new THandPunt(&ouder);
  b->ZetPlaatsingTekst("0,1,1,5,6,7,8");   // the incomplete triple is ignored
  EXPECT_EQ(b->Plaatsingen.Aantal(), 2);
  // a is on pages 2 and 3 and b on 0 and 5, so nothing is shared. GeenPagina must differ from 0,
  // or this result could not be told apart from the next one.
  EXPECT_EQ(a->GemeenschappelijkePagina(b), THandPunt::GeenPagina);
  auto* c = new THandPunt(&ouder);
  c->ZetPlaatsingTekst("0,5,5,3,1,1");
  EXPECT_EQ(c->GemeenschappelijkePagina(b), 0);   // page 0 is a real common page
  EXPECT_EQ(c->GemeenschappelijkePagina(a), 3);
  EXPECT_THROW(c->ZetPlaatsingTekst("1,x,3"), std::invalid_argument);
}

TEST(HandPunt, KiezenEnKnipperen) {
  QWidget ouder;
  auto* h = new THandPunt(&ouder);
  h->ZetPlaatsingTekst("0,10,10");
  h->ToonOpPagina(0);
  EXPECT_EQ(h->Kleur, u_varia::Kleuren[10]);
  h->ZetGekozen(true);
  EXPECT_EQ(h->Kleur, u_varia::Kleuren[11]);
  h->ZetKnipperen(true);
  // Phase 1 shows a chosen point in the unchosen colour 10 and phase 0 brings back 11, so blinking
  // leaves the choice itself intact.
  platform::SendMessage(h, Wissels::WM_Knipper, 1);
  EXPECT_TRUE(h->KnipperFase);
  EXPECT_EQ(h->Kleur, u_varia::Kleuren[10]);
  platform::SendMessage(h, Wissels::WM_Knipper, 0);
  EXPECT_FALSE(h->KnipperFase);
  EXPECT_EQ(h->Kleur, u_varia::Kleuren[11]);
  h->ZetNummer(7);
  EXPECT_EQ(h->toolTip(), "Nummer: 7");
}
