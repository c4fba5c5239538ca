// Block display: the state index and hint of a block's panel, blinking,
// the caption, pages, the free-length text, the walks over linked blocks,
// and the drag and drop of locomotives and blocks onto a block.
#include <gtest/gtest.h>

#include <QDragMoveEvent>
#include <QFontMetrics>
#include <QImage>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "Wissels.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varrdn_blokbeeld.h"

#include "blokhulp.h"

using u_sleep::TSleepBron;
using u_varrdn::TBlok;
using u_varrdn::TBlokPaneel;

namespace {

// The engine's answers the display asks for on top of the block fixtures.
struct BeeldLok : BlokLok {
  uint16_t adres = 3;
  u_varrdn::TBlok* bestemming = nullptr;
  uint8_t stap = 0;
};

class BeeldLokDiensten : public BlokLokDiensten {
 public:
  // The cast holds only if the row belongs to a BeeldLok, so tests that use these services must
  // make their locos of that type and not of the plain BlokLok.
  static BeeldLok& BL(TLokRij* r) { return static_cast<BeeldLok&>(L(r)); }
  uint16_t GeefAdres(TLokRij* r) override { return BL(r).adres; }
  u_varrdn::TBlok* GeefBestemming(TLokRij* r) override { return BL(r).bestemming; }
  uint8_t GeefHuidigeStap(TLokRij* r) override { return BL(r).stap; }
};

// The main window with the diagram's and driving windows' hooks recorded.
class BeeldMdi : public BlokMdi {
 public:
  // The page the diagram claims to show. Choosing a page is only recorded and does not change this
  // value, so a test sets it itself.
  int pagina = 0;
  std::vector<int> gekozenPaginas;
  std::vector<u_varrdn::TBlok*> gewijzigd;
  std::vector<u_lok::TLokRij*> rijwindows, ververst;
  // One answer for all locos: the loco passed in is not looked at.
  bool vasteRoute = false;

  int GeefBaanoverzichtPagina() override { return pagina; }
  void KiesBaanoverzichtPagina(int P) override { gekozenPaginas.push_back(P); }
  void BlokGewijzigd(u_varrdn::TBlok* B) override { gewijzigd.push_back(B); }
  void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t) override { rijwindows.push_back(Lok); }
  void VerversRijwindowVan(u_lok::TLokRij* Lok) override { ververst.push_back(Lok); }
  bool HeeftVasteTreinroute(u_lok::TLokRij*) override { return vasteRoute; }
};

class BlokBeeld : public ::testing::Test {
 protected:
  void SetUp() override {
    diagram = std::make_unique<QWidget>();
    blok = mdi.NieuwBlok(1, 10);
    ander = mdi.NieuwBlok(2, 20);
    // Placements are flat groups of three: the page with a P in front, then x and y. blok lies on
    // pages 0 and 2, ander only on page 0.
    blok->Plaatsingen = {"P0", "10", "20", "P2", "30", "40"};
    ander->Plaatsingen = {"P0", "100", "20"};
    lok.id = 7;
    lok.naamAdres = "Loc 7 (3)";
    lok2.id = 12;
    lok2.naamAdres = "Loc 12 (4)";
    lok2.adres = 4;
    mdi.LokRijen = {lok.Rij(), lok2.Rij()};
  }
  // The style table is global, so it is emptied and entries 0 and 2 are filled again; a style
  // changed by one test does not reach the next.
  void TearDown() override {
    mdi.LokRijen.clear();
    u_varia::KleurKl = false;
    for (auto& s : u_varia::TekstKleuren) s.clear();
    u_varia::TekstKleuren[0] = "12632256,0,1,2,3";
    u_varia::TekstKleuren[2] = "65535,16711680,1,1,2";
  }
  // A hint of one line has no line break; find then gives npos and substr returns the whole text.
  std::string EersteRegel(const TBlok& b) { return b.Hint.substr(0, b.Hint.find('\n')); }
  TBlokPaneel* Paneel(TBlok* b) { return b->MaakPaneel(diagram.get()); }

  Instellingen inst;
  ModelKlok klok;
  BeeldMdi mdi;
  BeeldLokDiensten diensten;
  BeeldLok lok, lok2;
  std::unique_ptr<QWidget> diagram;
  TBlok* blok = nullptr;
  TBlok* ander = nullptr;
};

}  // namespace

// Goes through the states a block can show and what wins when two apply: a claim alone gives 5, an
// occupied detector on top of it 7, a block by hand 8. Handmatig bezet and just freed share their
// first hint line, so only the index tells them apart.
TEST_F(BlokBeeld, StateIndexAndFirstHintLine) {
  struct Geval {
    const char* naam;
    std::function<void(TBlok&, BeeldLok&)> zet;
    int index;
    std::string eerste;
  };
  const std::vector<Geval> gevallen = {
      {"free", [](TBlok&, BeeldLok&) {}, 0, "Blok is vrij!"},
      {"claimed", [](TBlok& b, BeeldLok&) { b.Claims = {"7"}; }, 5, "Is geclaimd!"},
      {"claimed, detector wins",
       [](TBlok& b, BeeldLok&) {
         b.Claims = {"7"};
         b.ZetMelder(true, 5);
       },
       7, "Bezetmelder bezet!"},
      {"hand blocked while claimed",
       [](TBlok& b, BeeldLok&) {
         b.Claims = {"7"};
         b.HandBlok = true;
       },
       8, "Handmatig geblokkeerd!"},
      {"stored train", [](TBlok& b, BeeldLok&) { b.BewaardeLengte = 80; }, 8, "Geblokkeerd door treinlengte!"},
      {"blocked on another PC", [](TBlok& b, BeeldLok&) { b.NetwerkBezet = true; }, 8, "Op andere PC geblokkeerd!"},
      {"minimum free time",
       [](TBlok& b, BeeldLok&) {
         b.MinVrijeTijd = 5000;
         // Lies 5000 past the current tick, so the minimum time is still running when the panel is
         // made.
         b.VrijNa = u_varia::TickNu + 5000;
       },
       8, "Minimale vrije tijd nog niet verstreken!"},
      {"reserved by hand", [](TBlok& b, BeeldLok&) { b.Status = 1; }, 1, "Blok is handmatig bezet!"},
      {"just freed", [](TBlok& b, BeeldLok&) { b.Status = 9; }, 9, "Blok is handmatig bezet!"},
      {"occupied",
       [](TBlok& b, BeeldLok& l) {
         b.Status = 2;
         b.Lok = l.Rij();
       },
       2, "Locomotief: Loc 7 (3)"},
      {"occupied, loco has a destination",
       [this](TBlok& b, BeeldLok& l) {
         b.Status = 2;
         b.Lok = l.Rij();
         // The destination is the only difference from the row before and turns index 2 into 3;
         // the hint still starts with the loco.
         l.bestemming = ander;
       },
       3, "Locomotief: Loc 7 (3)"},
      {"external panel switch",
       [](TBlok& b, BeeldLok& l) {
         b.Status = 2;
         b.Lok = l.Rij();
         b.TableauSchakelaar = true;
       },
       6, "Locomotief: Loc 7 (3)"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new block and loco for each row keep one row's claims, detector or status out of the next.
    TBlok b;
    b.Id = 5;
    b.Nummer = 50;
    BeeldLok l;
    l.id = 7;
    l.naamAdres = "Loc 7 (3)";
    g.zet(b, l);
    // No other call stands between setting the fields and the checks, so making the panel must
    // already work out the state, the style and the hint.
    TBlokPaneel* p = b.MaakPaneel(diagram.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(b.StatusIndex, g.index);
    EXPECT_EQ(p->Stijl(), g.index);
    EXPECT_EQ(EersteRegel(b), g.eerste);
    // The tooltip carries the whole hint, not just the first line compared above.
    EXPECT_EQ(p->toolTip().toStdString(), b.Hint);
  }
}

TEST_F(BlokBeeld, StyleComesFromTheTable) {
  // The fields are panel colour, text colour, bevel width, inner bevel and outer bevel. The claim
  // below puts the block in state 5, which picks this entry.
  u_varia::TekstKleuren[5] = "255,65280,2,1,2";
  blok->Claims = {"7"};
  TBlokPaneel* p = Paneel(blok);
  const u_varrdn::TBlokStijl& s = p->StijlWaarden();
  EXPECT_EQ(s.Kleur, 255u);
  EXPECT_EQ(s.FontKleur, 65280u);
  EXPECT_EQ(s.BevelBreedte, 2);
  EXPECT_EQ(s.BevelBinnen, 1);
  EXPECT_EQ(s.BevelBuiten, 2);
  // Red sits in the lowest byte of the stored colour, so 255 becomes pure red.
  EXPECT_EQ(p->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(p->frameShadow(), QFrame::Raised);
  // A damaged entry falls back to the defaults instead of garbage.
  u_varia::TekstKleuren[5] = "abc,,x";
  // The text abc is not a number, so the default grey 0xC0C0C0 is used.
  EXPECT_EQ(u_varrdn::GeefBlokStijl(5).Kleur, 0xC0C0C0u);
  // An index beyond the states gets the same colour as state 0.
  EXPECT_EQ(u_varrdn::GeefBlokStijl(42).Kleur, u_varrdn::GeefBlokStijl(0).Kleur);
}

TEST_F(BlokBeeld, BlinkingWithAndWithoutLinesBlinking) {
  for (bool lijnenKnipperen : {false, true}) {
    SCOPED_TRACE(lijnenKnipperen ? "i-kl on" : "i-kl off");
    // This setting decides whether the lines blink along with the panel. The panel itself blinks
    // in both rounds.
    u_varia::KleurKl = lijnenKnipperen;
    TBlok b;
    b.Nummer = 3;
    b.Claims = {"7"};
    u_bnvar::TLijnen lijn(diagram.get());
    b.VoegLijnToe(&lijn);
    TBlokPaneel* p = b.MaakPaneel(diagram.get());
    EXPECT_EQ(lijn.Toestand, 5);

    b.StartKnipperen();
    // 2 is the lit phase and 1 the dark one. Lit, the panel takes style 4 whatever the block's
    // state; dark, it returns to style 5 of the claim.
    b.WMKnipper(2);
    EXPECT_TRUE(b.KnipperFase);
    EXPECT_EQ(p->Stijl(), 4);
    // Without the setting the line keeps the claimed state 5 while the panel is lit.
    EXPECT_EQ(lijn.Toestand, lijnenKnipperen ? 4 : 5);

    b.WMKnipper(1);
    EXPECT_EQ(p->Stijl(), 5);
    EXPECT_EQ(lijn.Toestand, 5);

    // Stopping leaves the phase for the next tick to put out.
    b.WMKnipper(2);
    // Stopping only ends the blinking. The panel keeps style 4 until a tick with 1 arrives, so the
    // ticks must go on after a stop.
    b.StopKnipperen();
    EXPECT_EQ(p->Stijl(), 4);
    b.WMKnipper(1);
    EXPECT_FALSE(b.KnipperFase);
    EXPECT_EQ(p->Stijl(), 5);
    EXPECT_EQ(lijn.Toestand, 5);
    // The line was made after b and is destroyed before it, so it is taken out of the list first;
    // otherwise b would still hold a pointer to it at its own end.
    b.Lijnen.clear();
  }
}

TEST_F(BlokBeeld, BlinkTickReachesThePanelAsWindowMessage) {
  TBlokPaneel* p = Paneel(blok);
  blok->Knipperen = true;
  // The message's first parameter is the phase, so this does the same as calling WMKnipper with 2.
  platform::SendMessage(p, platform::WM_USER + 0x400, 2);
  EXPECT_EQ(p->Stijl(), 4);
  // Here the tick comes by way of the model's list of blocks. blok has no claim, so the dark phase
  // shows style 0.
  u_varrdn::KnipperBlokken(mdi, 1);
  EXPECT_EQ(p->Stijl(), 0);
}

// Only the id that started the blinking can stop it: 4 leaves the blinking of 9 running. A stop
// that succeeds sets the id back to 0, and blinking started with id 0 can be stopped with 0.
TEST_F(BlokBeeld, ZetKnipperKeepsTheIdOfWhoStartedIt) {
  Paneel(blok);
  blok->ZetKnipper(true, 9);
  EXPECT_TRUE(blok->Knipperen);
  EXPECT_EQ(blok->KnipperId, 9);
  blok->ZetKnipper(false, 4);   // someone else's id
  EXPECT_TRUE(blok->Knipperen);
  blok->ZetKnipper(false, 9);
  EXPECT_FALSE(blok->Knipperen);
  EXPECT_EQ(blok->KnipperId, 0);
  blok->ZetKnipper(true, 0);
  blok->ZetKnipper(false, 0);
  EXPECT_FALSE(blok->Knipperen);
}

// The hint is built from lines that may each be absent. A length of 999 counts as not set and
// gives no line, and the block number takes the place of an empty description.
TEST_F(BlokBeeld, HintLines) {
  struct Geval {
    const char* naam;
    std::function<void(TBlok&)> zet;
    std::string hint;
  };
  const std::vector<Geval> gevallen = {
      {"length not set", [](TBlok& b) { b.Lengte = 999; }, "Blok is vrij!\nPerron 1"},
      {"length set", [](TBlok& b) { b.Lengte = 300; }, "Blok is vrij!\nPerron 1\nBloklengte: 300 cm"},
      {"no description", [](TBlok& b) { b.Omschrijving.clear(); }, "Blok is vrij!\nBloknummer: 10"},
      {"loco with traction, name shown",
       [this](TBlok& b) {
         b.Status = 2;
         b.Lok = lok.Rij();
         // The second loco gets a line of its own below the first.
         b.Tractie = lok2.Rij();
       },
       "Locomotief: Loc 7 (3)\n- Tractie: Loc 12 (4)\nPerron 1 (=bloknummer 10)"},
      {"loco, description shown",
       [this](TBlok& b) {
         b.Status = 2;
         b.Lok = lok.Rij();
         // With the loco number shown, the caption hides the block number and the hint adds it in
         // brackets. Here the caption shows the block itself, so the addition is left out.
         b.ToonLokNummer = false;
       },
       "Locomotief: Loc 7 (3)\nPerron 1"},
      {"external panel switch", [](TBlok& b) { b.TableauSchakelaar = true; },
       "Blok is vrij!\nPerron 1\nSchakelaar extern tableau ingedrukt!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TBlok b;
    b.Nummer = 10;
    b.Omschrijving = "Perron 1";
    g.zet(b);
    // The block has no panel here; the hint must be built without one.
    b.ToonStatus();
    EXPECT_EQ(b.Hint, g.hint);
  }
}

TEST_F(BlokBeeld, CaptionShowsTheLocoNumber) {
  TBlokPaneel* p = Paneel(blok);
  EXPECT_EQ(p->Tekst(), "10");
  EXPECT_FALSE(p->Onderstreept());

  blok->Status = 2;
  blok->Lok = lok.Rij();
  blok->ToonStatus();
  // The caption is the loco's address 3, not its id 7. The underline marks that the number is a
  // loco's and not the block's.
  EXPECT_EQ(p->Tekst(), "3");
  EXPECT_TRUE(p->Onderstreept());

  // The panel changes at once, without a call to ToonStatus.
  blok->ZetToonLokNummer(false);
  EXPECT_EQ(p->Tekst(), "10");
  EXPECT_FALSE(p->Onderstreept());

  // A block-controlled system shows no address 0.
  blok->ZetToonLokNummer(true);
  // With address 0 in such a system the caption falls back to the block number, although the block
  // is still occupied.
  lok.adres = 0;
  u_varia::BlokSysteem = true;
  blok->ToonStatus();
  EXPECT_EQ(p->Tekst(), "10");
  EXPECT_FALSE(mdi.gewijzigd.empty());
  EXPECT_EQ(mdi.gewijzigd.back(), blok);
}

TEST_F(BlokBeeld, PagesPlaceAndHideThePanel) {
  TBlokPaneel* p = Paneel(blok);
  // The diagram is not shown on the screen in the test, so isVisible would be false throughout;
  // isVisibleTo asks whether the panel would appear along with its parent.
  EXPECT_TRUE(p->isVisibleTo(diagram.get()));
  EXPECT_EQ(p->pos(), QPoint(10, 20));
  // The block has no placement on page 1, so its panel is hidden rather than left at its old
  // place.
  blok->ZetPagina(1);
  EXPECT_FALSE(p->isVisibleTo(diagram.get()));
  blok->ZetPagina(2);
  EXPECT_TRUE(p->isVisibleTo(diagram.get()));
  EXPECT_EQ(p->pos(), QPoint(30, 40));

  // Page 2 is in the list already and gets new coordinates in place; page 5 is not and is added at
  // the end as a new group of three.
  blok->ZetPlaatsingOpPagina(2, 33, 44);
  blok->ZetPlaatsingOpPagina(5, 7, 8);
  EXPECT_EQ(blok->Plaatsingen, (std::vector<std::string>{"P0", "10", "20", "P2", "33", "44", "P5", "7", "8"}));
  EXPECT_EQ(blok->GeefMaxX(), 33);
  EXPECT_EQ(blok->GeefMaxY(), 44);

  blok->ZetBreedte(4);
  // 15 + 5 x 4 = 35 pixels.
  EXPECT_EQ(p->width(), 35);

  // The diagram shows a page without the block: its first placement's page.
  mdi.pagina = 1;
  blok->ToonPagina();
  mdi.pagina = 2;
  blok->ToonPagina();
  // On page 1 the block cannot be seen and page 0 is chosen. On page 2 it has a placement, so the
  // second call chooses nothing.
  EXPECT_EQ(mdi.gekozenPaginas, std::vector<int>{0});

  // Blinking brings the block's page forward.
  mdi.pagina = 3;
  blok->StartKnipperen();
  EXPECT_EQ(mdi.gekozenPaginas, (std::vector<int>{0, 0}));
}

TEST_F(BlokBeeld, PanelIsFreedOnceWhoeverGoesFirst) {
  // The block goes first: it frees its panel.
  {
    TBlok b;
    b.Plaatsingen = {"P0", "1", "1"};
    b.MaakPaneel(diagram.get());
    // No other panel has been made in the diagram yet, so the one found belongs to b.
    EXPECT_EQ(diagram->findChildren<TBlokPaneel*>().size(), 1u);
  }
  EXPECT_TRUE(diagram->findChildren<TBlokPaneel*>().empty());
  // The diagram goes first: the block's pointer clears and painting is safe.
  Paneel(blok);
  // Deleting the diagram deletes the panel as its child. The two calls below must then do without
  // a panel, and the block can still be destroyed later without freeing it again.
  diagram.reset();
  EXPECT_TRUE(blok->Paneel.isNull());
  blok->ToonStatus();
  blok->StartKnipperen();
}

// Only a block with a placement gets a panel; one without has no position to put it at.
TEST_F(BlokBeeld, ModelPlacesOnlyBlocksWithPlacements) {
  TBlok* zonder = mdi.NieuwBlok(3, 30);
  u_varrdn::PlaatsBlokPanelen(mdi, diagram.get());
  EXPECT_FALSE(blok->Paneel.isNull());
  EXPECT_FALSE(ander->Paneel.isNull());
  EXPECT_TRUE(zonder->Paneel.isNull());
}

TEST_F(BlokBeeld, FreeLengthTextOfAPair) {
  EXPECT_EQ(blok->GeefVrijeLengteTekst(), "");   // no partner
  u_varfil::TFileBdyn regel;
  regel.BlokIdVan = 1;
  regel.BlokIdNaar = 2;
  // Both blocks must name each other as partner, with the same rule, to form the pair.
  blok->ZetPartner(ander, &regel);
  ander->ZetPartner(blok, &regel);
  blok->Lengte = ander->Lengte = 200;
  lok.treinlengte = lok2.treinlengte = 100;
  blok->Lok = lok.Rij();
  ander->Lok = lok2.Rij();
  const std::string procent = blok->GeefVrijeLengteTekst();
  ASSERT_FALSE(procent.empty());
  // With a loco in both blocks the text is a share. Only the percent sign is checked, not the
  // amount.
  EXPECT_EQ(procent.back(), '%');
  // A pair whose lengths are both 0 has no share to show.
  blok->Lengte = ander->Lengte = 0;
  // A total length of 0 cannot be divided by, so the text is empty.
  EXPECT_EQ(blok->GeefVrijeLengteTekst(), "");
  // At most one loco: the free length in cm.
  ander->Lok = nullptr;
  blok->Lengte = ander->Lengte = 200;
  // The two lengths of 200 make 400, less the 100 of the one train.
  EXPECT_EQ(blok->GeefVrijeLengteTekst(), "300");
  // The rule is a local variable and the blocks outlive it, so the pair is undone before the test
  // ends.
  blok->ZetPartner(nullptr, nullptr);
  ander->ZetPartner(nullptr, nullptr);
}

TEST_F(BlokBeeld, WalksOverLinkedBlocksVisitEachOnce) {
  TBlok* derde = mdi.NieuwBlok(3, 30);
  // The links contain a loop to blok itself and loops between neighbours, so a walk that did not
  // remember where it had been would not end.
  blok->VoegGekoppeldToe(-1, blok);   // a link to itself
  blok->VoegGekoppeldToe(-1, ander);
  ander->VoegGekoppeldToe(-1, blok);
  ander->VoegGekoppeldToe(-1, derde);
  derde->VoegGekoppeldToe(-1, ander);

  for (TBlok* b : {blok, ander, derde}) b->Knipperen = true;
  // One call on the first block must also reach derde, which is linked only through ander.
  blok->StopKnipperen();
  EXPECT_FALSE(blok->Knipperen);
  EXPECT_FALSE(ander->Knipperen);
  EXPECT_FALSE(derde->Knipperen);

  std::vector<Wissels::TPijl*> pijlen;
  for (TBlok* b : {blok, ander, derde}) {
    auto* p = new Wissels::TPijl(diagram.get());
    pijlen.push_back(p);
    b->VoegPijlToe(p);
  }
  blok->SpiegelPijlen();
  // A second visit would turn the arrow back, so the flag also shows repeated visits.
  for (Wissels::TPijl* p : pijlen) EXPECT_TRUE(p->Spiegelen);   // toggled exactly once
}

// What the id means depends on the source: for a dragged block it is the block's id, so 2 is
// ander; for the loco sources it is the loco's id, so 12 is lok2. A loco from the driving window
// or the overview needs a free block and must not be placed yet.
TEST_F(BlokBeeld, DragOverAcceptsBySourceKind) {
  TBlok* vrij = mdi.NieuwBlok(4, 40);
  // A route from the loco's block leads into the free block.
  auto herkomst = std::make_unique<u_varrdn::TBlokHerkomst>();
  auto uitgang = std::make_unique<u_varrdn::TBlokUitgang>();
  // The exit starts at the block of lok2 and ends at vrij. It lets the rows for the next block,
  // and for a dragged block whose loco has no previous block, accept vrij.
  uitgang->Blok = ander;
  uitgang->Naar = vrij;
  herkomst->Uitgangen.push_back(std::move(uitgang));
  ander->Herkomsten.push_back(std::move(herkomst));
  ander->Binnenkomsten = {"K1", "", "", "", ""};
  ander->Status = 2;
  ander->Lok = lok2.Rij();
  lok2.huidig = ander;
  blok->Status = 2;
  blok->Lok = lok.Rij();
  lok.huidig = blok;

  struct Geval {
    const char* naam;
    TBlok* doel;
    TSleepBron bron;
    int32_t id;
    // Changes the one condition that sets a row apart; what the rows change is put back after each
    // check.
    std::function<void()> zet;
    bool aanvaard;
  };
  auto niets = [] {};
  const std::vector<Geval> gevallen = {
      {"driving window loco onto a free block", vrij, TSleepBron::InBlok, 99, niets, true},
      {"overview loco onto a free block", vrij, TSleepBron::OverzichtRij, 99, niets, true},
      {"loco already placed", vrij, TSleepBron::InBlok, 12, niets, false},
      {"loco onto an occupied block", blok, TSleepBron::InBlok, 99, niets, false},
      {"unknown loco", vrij, TSleepBron::OverzichtRij, 55, niets, false},
      {"next block with a route", vrij, TSleepBron::VolgendBlok, 12, niets, true},
      {"next block while moving", vrij, TSleepBron::VolgendBlok, 12, [this] { lok2.stap = 5; }, false},
      {"next block without a route", blok, TSleepBron::VolgendBlok, 12, niets, false},
      {"destination elsewhere", vrij, TSleepBron::NaarBlok, 12, niets, true},
      {"destination is the current block", ander, TSleepBron::NaarBlok, 12, niets, false},
      {"block without previous block, route", vrij, TSleepBron::Blok, 2, niets, true},
      {"block with previous block", blok, TSleepBron::Blok, 2, [this] { lok2.vorig = blok; }, true},
      {"block with previous block onto itself", ander, TSleepBron::Blok, 2, [this] { lok2.vorig = blok; }, false},
      {"block on a fixed route", blok, TSleepBron::Blok, 2,
       [this] {
         lok2.vorig = blok;
         mdi.vasteRoute = true;
       },
       false},
      {"block without loco", blok, TSleepBron::Blok, 4, niets, false},
      {"uncoupler", vrij, TSleepBron::Ontkoppelaar, 1, niets, false},
      {"hand point", vrij, TSleepBron::HandPunt, 1, niets, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    BeeldLok los;
    // Loco 99 stands in no block, so it can be placed. It lives for one round only, which is why
    // the list of locos is filled again after the loop.
    los.id = 99;
    mdi.LokRijen = {lok.Rij(), lok2.Rij(), los.Rij()};
    g.zet();
    EXPECT_EQ(g.doel->BlokDragOver(static_cast<int>(g.bron), g.id), g.aanvaard);
    lok.huidig = blok;
    lok2.stap = 0;
    lok2.vorig = nullptr;
    mdi.vasteRoute = false;
  }
  mdi.LokRijen = {lok.Rij(), lok2.Rij()};
  // A block dragged over another remembers it as its target.
  ander->DragDoel = nullptr;
  vrij->BlokDragOver(static_cast<int>(TSleepBron::Blok), 2);
  // The target is kept on the block being dragged, not on the one under the mouse.
  EXPECT_EQ(ander->DragDoel, vrij);
}

TEST_F(BlokBeeld, DropOfALocoOntoABlock) {
  platform::BerichtVanger vanger;
  // A block reserved by a hand route counts as free, yet takes no loco.
  blok->Status = 1;
  blok->HandWisselstraat = true;
  blok->BlokDragDrop(static_cast<int>(TSleepBron::InBlok), 7);
  EXPECT_TRUE(vanger.Bevat("Blok is bezet door handmatige wisselstraat"));
  EXPECT_EQ(lok.gezetInBlok, nullptr);

  // An occupied block refuses.
  ander->Status = 2;
  ander->Lok = lok2.Rij();
  ander->BlokDragDrop(static_cast<int>(TSleepBron::InBlok), 7);
  EXPECT_TRUE(vanger.Bevat("Het blok is net bezet door een andere trein!"));
  EXPECT_EQ(lok.gezetInBlok, nullptr);

  // A free block takes it and the driving window is refreshed.
  blok->Status = 0;
  blok->HandWisselstraat = false;
  blok->BlokDragDrop(static_cast<int>(TSleepBron::InBlok), 7);
  EXPECT_EQ(lok.gezetInBlok, blok);
  // Exactly one refresh is recorded, so the two refused drops did not cause any.
  EXPECT_EQ(mdi.ververst, std::vector<u_lok::TLokRij*>{lok.Rij()});
  // The flag must be down again after the drop, as no drag can start while it is up.
  EXPECT_FALSE(mdi.BlokDropBezig);
}

TEST_F(BlokBeeld, DropOfABlockSetsTheDestination) {
  platform::BerichtVanger vanger;
  ander->Status = 2;
  ander->Lok = lok2.Rij();
  lok2.huidig = ander;
  // Dropping a block places no loco: it gives the loco standing in the dragged block, here lok2 in
  // ander, this block as its destination.
  blok->BlokDragDrop(static_cast<int>(TSleepBron::Blok), 2);
  EXPECT_EQ(lok2.naarBlok, blok);

  // Cleared, so the last check shows that the drop on a fixed route set nothing.
  lok2.naarBlok = nullptr;
  mdi.vasteRoute = true;
  blok->BlokDragDrop(static_cast<int>(TSleepBron::Blok), 2);
  EXPECT_TRUE(vanger.Bevat("vaste treinroute"));
  EXPECT_EQ(lok2.naarBlok, nullptr);
}

TEST_F(BlokBeeld, DoubleClickOpensTheDrivingWindow) {
  Paneel(blok);
  // A press with the left button may start a drag even if the block holds no loco. The result
  // tells the panel whether to begin one.
  EXPECT_TRUE(blok->BlokMouseDown(true, false, false));   // a drag may start
  EXPECT_FALSE(blok->BlokMouseDown(false, false, false));
  blok->BlokMouseDown(true, true, false);
  EXPECT_TRUE(mdi.rijwindows.empty());   // no loco
  blok->Status = 2;
  blok->Lok = lok.Rij();
  // The second argument marks a double click. It opens the window for the loco in the block, and
  // the same click on the empty block above opened none.
  blok->BlokMouseDown(true, true, false);
  EXPECT_EQ(mdi.rijwindows, std::vector<u_lok::TLokRij*>{lok.Rij()});
  // Nothing starts while a drop is handled.
  mdi.BlokDropBezig = true;
  EXPECT_FALSE(blok->BlokMouseDown(true, false, false));
  mdi.BlokDropBezig = false;
}

TEST_F(BlokBeeld, PanelHandsMouseAndDragsToTheBlock) {
  TBlokPaneel* p = Paneel(blok);
  blok->Status = 2;
  blok->Lok = lok.Rij();
  blok->ToonStatus();
  QTest::mouseDClick(p, Qt::LeftButton);
  // A double click also sends an ordinary press first; only one window may open for the whole
  // sequence.
  EXPECT_EQ(mdi.rijwindows, std::vector<u_lok::TLokRij*>{lok.Rij()});

  // A loco of the overview over and onto a free block. The events go to the
  // panel itself: the application does not route drags to a hidden window.
  QObject* doel = Paneel(ander);
  // The data holds the source kind and the id, here lok2. Both events below only point to it, so
  // it must outlive them.
  const std::unique_ptr<QMimeData> data = u_sleep::MaakMime({TSleepBron::OverzichtRij, 12});
  QDragMoveEvent over(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  doel->event(&over);
  EXPECT_TRUE(over.isAccepted());
  QDropEvent neer(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  doel->event(&neer);
  EXPECT_EQ(lok2.gezetInBlok, ander);

  // What is not ours is refused.
  QMimeData vreemd;
  // 7 is the id of an existing loco, yet plain text is refused: the kind of data counts, not what
  // it says.
  vreemd.setText("7");
  QDragMoveEvent anders(QPoint(5, 5), Qt::MoveAction, &vreemd, Qt::LeftButton, Qt::NoModifier);
  doel->event(&anders);
  EXPECT_FALSE(anders.isAccepted());
}

// The panel's width follows the width setting from its making on, and the
// widest number of its steps fits inside the widest border of the styles
// with nothing of the caption cut off.
TEST_F(BlokBeeld, PanelWidthFollowsTheSettingAndFitsItsSampleCaption) {
  // The width setting is global; it is kept here and put back at the end.
  const uint8_t bewaard = u_varia::BlokBreed;
  // A thick raised outer bevel with a lowered inner one: the widest border.
  u_varia::TekstKleuren[0] = "12632256,0,2,1,2";
  struct Geval {
    int stappen;
    const char* voorbeeld;
  };
  for (const Geval g : {Geval{0, "99"}, {1, "99"}, {2, "999"}, {3, "9999"}, {8, "9999"}}) {
    SCOPED_TRACE(g.stappen);
    // The sample is the widest number the width has to hold. It grows from two digits to four and
    // stays at four from step 3 on.
    EXPECT_STREQ(u_varrdn::BlokBreedteVoorbeeld(g.stappen), g.voorbeeld);
    u_varia::BlokBreed = static_cast<uint8_t>(g.stappen);
    TBlok* b = mdi.NieuwBlok(100 + g.stappen, 9999);
    b->Plaatsingen = {"P0", "10", "20"};
    TBlokPaneel* p = Paneel(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width(), u_varrdn::BlokPaneelBreedte(g.stappen, p->font()));
    // The formula is a lower limit, 30 pixels at step 3; a wide font may make the panel wider.
    EXPECT_GE(p->width(), 15 + 5 * g.stappen);
    const QFontMetrics fm(p->font());
    const QRect binnen = p->contentsRect().adjusted(2, 2, -2, -2);  // inside the inner bevel
    EXPECT_GE(binnen.width(), fm.horizontalAdvance(QString::fromLatin1(g.voorbeeld)));

    // On the screen: the caption (the block number 9999) keeps a column of
    // panel colour on both sides inside the bevels.
    ASSERT_EQ(p->Tekst(), "9999");
    // Four digits are promised a fit only from step 3, so the drawn number 9999 is not measured on
    // the narrower panels.
    if (g.stappen >= 3) {
      const QImage beeld = p->grab().toImage();
      // Starting values outside the image: the first pixel that differs from the panel colour sets
      // both, and a right edge still at -1 means nothing was drawn.
      int links = beeld.width(), rechts = -1;
      for (int y = binnen.top(); y <= binnen.bottom(); ++y)
        for (int x = binnen.left(); x <= binnen.right(); ++x)
          if ((beeld.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0) {
            links = std::min(links, x);
            rechts = std::max(rechts, x);
          }
      ASSERT_GE(rechts, 0) << "the caption is drawn";
      // Strictly greater, so at least the first column inside the bevels has the panel colour; a
      // caption cut off at the edge would touch it.
      EXPECT_GT(links, binnen.left());
      EXPECT_LT(rechts, binnen.right());
    }
  }
  // A width set on the block holds for a panel made after it.
  u_varia::BlokBreed = 1;
  TBlok* later = mdi.NieuwBlok(200, 9998);
  later->Plaatsingen = {"P0", "10", "20"};
  // Set before there is a panel, so the block must remember it. The global setting of 1 would give
  // a narrower panel than the 15 + 5 x 6 = 45 pixels expected.
  later->ZetBreedte(6);
  EXPECT_EQ(Paneel(later)->width(), u_varrdn::BlokPaneelBreedte(6, Paneel(later)->font()));
  EXPECT_EQ(Paneel(later)->width(), 15 + 5 * 6);
  u_varia::BlokBreed = bewaard;
}
