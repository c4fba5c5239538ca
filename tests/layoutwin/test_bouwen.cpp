// Building the live track diagram from the layout file: pages, the element
// kinds, what goes into the main window's lists, lines, markers, hand
// points, crossovers, texts and the window size.
#include <QTabBar>

#include "baovhulp.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// Each layout is written to disk through the Schrijf helpers and then turned into a Tf_baov by
// Bouw(), after which the tests look at two places: the diagram's own collections and the lists in
// mdi that building fills as a side effect. Blocks and settings that building depends on are
// therefore put in place before Bouw() is called. Elements are mostly looked up by the id in their
// record, because some records make no control and positions in the lists would then shift. The
// factory test at the end writes no layout and makes its window through the main window's
// registered factory instead.
class Bouwen : public BaovTest {
 protected:
  platform::BerichtVanger vanger;
};

// A lone turnout record is enough for building, which then has to supply a page name and a
// matching tab itself. If the two got out of step, the current tab index would point at a page
// without a name.
TEST_F(Bouwen, WithoutPageRecordsThereIsOnePage1) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 3)); });
  Tf_baov& b = Bouw();
  ASSERT_EQ(b.PaginaNamen.size(), 1u);
  EXPECT_EQ(b.PaginaNamen[0], "Pagina 1");
  EXPECT_EQ(b.tab_pagina->count(), 1);
  EXPECT_EQ(b.tab_pagina->currentIndex(), 0);
}

// "Station" (index 0) and "Berg" (index 2) both carry the start flag, so the later record
// overrides the earlier one and StartPagina ends at 2.
TEST_F(Bouwen, PagesAreTrimmedAndTheLastStartPageWins) {
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("  Station  ", true));
    u_varfilbaan::SchrijfBaan(Pagina("Depot"));
    u_varfilbaan::SchrijfBaan(Pagina("Berg", true));
  });
  Tf_baov& b = Bouw();
  EXPECT_EQ(b.PaginaNamen, (std::vector<std::string>{"Station", "Depot", "Berg"}));
  EXPECT_EQ(b.StartPagina, 2);
  // Building leaves the first tab selected. The start page is only remembered in StartPagina until
  // ToonStartPagina() moves the tab bar to it.
  EXPECT_EQ(b.tab_pagina->currentIndex(), 0);
  b.ToonStartPagina();
  EXPECT_EQ(b.tab_pagina->currentIndex(), 2);
}

TEST_F(Bouwen, TheKindTextChoosesTheControl) {
  struct Geval {
    const char* soort;
    const char* klasse;  // "" when nothing is made
  };
  // The whole text counts, not just its first letter: "BH" is a buffer stop but "BHX" falls back
  // to a turnout, as does the unlisted "D". A signal needs the asterisks, so "S" and "SX1" make
  // nothing, while lower case "s**l" is accepted.
  const Geval gevallen[] = {
      {"S", ""},           {"SX1", ""},          {"S**R", "sein"},      {"s**l", "sein"},
      {"B", "wissel"},     {"BH", "stootblok"},  {"BHX", "wissel"},     {"O1", "ontkoppel"},
      {"*", "draaischijf"}, {"@", "schakelaar"}, {"#", "perron"},       {"P", "pijl"},
      {"13", "wissel"},    {"D", "wissel"},
  };
  SchrijfBaan([&] {
    // Ids follow the table position, so "S" is 1 and "P" is 12. The check below counts the same
    // way to tie each control to its row.
    int id = 1;
    for (const Geval& g : gevallen) {
      SchrijfWiss(Wiss(id, g.soort, static_cast<uint16_t>(id)));
      ++id;
    }
  });
  Tf_baov& b = Bouw();
  // There is no default case. A kind that is not listed ends in "?", which equals no name in the
  // table and so fails the comparison.
  auto klasse = [](Wissels::TWisselPre* e) -> std::string {
    switch (e->GeefSoort()) {
      case Wissels::TElementSoort::Wissel: return "wissel";
      case Wissels::TElementSoort::Sein: return "sein";
      case Wissels::TElementSoort::Ontkoppel: return "ontkoppel";
      case Wissels::TElementSoort::Schakelaar: return "schakelaar";
      case Wissels::TElementSoort::Draaischijf: return "draaischijf";
      case Wissels::TElementSoort::StootBlok: return "stootblok";
      case Wissels::TElementSoort::Perron: return "perron";
      case Wissels::TElementSoort::Pijl: return "pijl";
    }
    return "?";
  };
  int id = 1;
  for (const Geval& g : gevallen) {
    // Stays null when the record made no control. That becomes the empty string below, which is
    // how the table marks such rows.
    Wissels::TWisselPre* gevonden = nullptr;
    for (auto* e : b.Elementen())
      if (e->Id == id) gevonden = e;
    const std::string gemaakt = gevonden ? klasse(gevonden) : std::string();
    EXPECT_EQ(gemaakt, g.klasse) << g.soort;
    ++id;
  }
  EXPECT_EQ(b.Pijlen.size(), 1u);
}

TEST_F(Bouwen, BufferStopsTakeTheirDirectionFromTheKindText) {
  // An unknown third possibility such as "BX" gets the same direction as "BR" instead of being
  // dropped, which is why five records give five buffer stops.
  const std::pair<const char*, Wissels::TStootBlokRichting> gevallen[] = {
      {"BH", Wissels::sbrHorizontaal}, {"BV", Wissels::sbrVerticaal},
      {"BL", Wissels::sbrLBRO},        {"BR", Wissels::sbrRBLO}, {"BX", Wissels::sbrRBLO}};
  SchrijfBaan([&] {
    int id = 1;
    for (auto& g : gevallen) SchrijfWiss(Wiss(id++, g.first));
  });
  Tf_baov& b = Bouw();
  auto stootblokken = Van<Wissels::TStootBlok>(b);
  // The loop below indexes both lists with the same i, so the count has to be right first. It also
  // relies on the controls keeping the order of their records.
  ASSERT_EQ(stootblokken.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(stootblokken[i]->Richting, gevallen[i].second) << gevallen[i].first;
}

// Turnouts 1 to 4 all have number 7, yet only 1 and 2 become twins: 3 differs in FuncType and 4 is
// of kind "E". The uncouplers 5 and 6 go to a list of their own, which leaves four entries in
// Wissels and two in Ontkoppelrails.
TEST_F(Bouwen, TurnoutsFillTheMainWindowsListsAndTwinsBecomeSetMembers) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 7));
    TFileWiss tweeling = Wiss(2, "31", 7);
    tweeling.DefaultStand = 1;   // returns to diverging after its rest time
    SchrijfWiss(tweeling);
    TFileWiss anderSoort = Wiss(3, "13", 7);
    anderSoort.FuncType = 1;
    SchrijfWiss(anderSoort);
    SchrijfWiss(Wiss(4, "E", 7));  // a fixed crossing never joins a set
    TFileWiss ontkoppel = Wiss(5, "O1", 9);
    ontkoppel.Nummer2 = 1;
    SchrijfWiss(ontkoppel);
    TFileWiss ontkoppel8 = Wiss(6, "O2", 10);
    ontkoppel8.FuncType = 8;
    SchrijfWiss(ontkoppel8);
  });
  Tf_baov& b = Bouw();
  ASSERT_EQ(mdi->Wissels.size(), 4u);
  Wissels::TWissel* w1 = mdi->Wissels[0];
  Wissels::TWissel* w2 = mdi->Wissels[1];
  // SetLeden is a pointer that may be empty, so it is tested before the two lines below
  // dereference it.
  ASSERT_TRUE(w1->SetLeden && w2->SetLeden);
  // Membership is mutual and leaves the turnout itself out: with two twins each list holds exactly
  // the other one.
  EXPECT_EQ(*w1->SetLeden, std::vector<Wissels::TWisselBasis*>{w2});
  EXPECT_EQ(*w2->SetLeden, std::vector<Wissels::TWisselBasis*>{w1});
  // No set may show up either as a missing list or as an empty one; both are accepted here and on
  // the next line.
  EXPECT_FALSE(mdi->Wissels[2]->SetLeden && !mdi->Wissels[2]->SetLeden->empty());
  EXPECT_FALSE(mdi->Wissels[3]->SetLeden && !mdi->Wissels[3]->SetLeden->empty());
  EXPECT_EQ(mdi->WisselsEigenRusttijd, std::vector<Wissels::TWissel*>{w2});
  EXPECT_EQ(w2->StandaardStand, 1);
  EXPECT_EQ(w1->Opdrachtenrij, nullptr);

  ASSERT_EQ(mdi->Ontkoppelrails.size(), 2u);
  // Nummer2 = 1 gives the straight position, while FuncType 8 gives a pulse for the second
  // uncoupler.
  EXPECT_EQ(mdi->Ontkoppelrails[0]->RechtOfAfbuigend, Wissels::wsRechtdoor);
  EXPECT_EQ(mdi->Ontkoppelrails[1]->RechtOfAfbuigend, Wissels::wsPuls);
  EXPECT_EQ(b.ZoekWisselOpId(2), w2);
}

// A DefaultStand of 1 put a turnout in WisselsEigenRusttijd in the test above. Here a common rest
// time is set before building, and a record with DefaultStand 0 still reaches Wissels but stays
// out of that list.
TEST_F(Bouwen, OneRestTimeForAllKeepsTheOwnRestTimeListEmpty) {
  u_varia::WisselsRustTijd = 3;
  SchrijfBaan([] {
    TFileWiss w = Wiss(1, "13", 7);
    w.DefaultStand = 0;
    SchrijfWiss(w);
  });
  Bouw();
  EXPECT_EQ(mdi->Wissels.size(), 1u);
  EXPECT_TRUE(mdi->WisselsEigenRusttijd.empty());
}

TEST_F(Bouwen, SignalsGetAControlWithTheirBlockAndControllingBlocks) {
  // The blocks have to exist before Bouw(), because the signal records refer to them by id (10 and
  // 11) and building turns those ids into pointers.
  u_varrdn::TBlok* b10 = Blok(10, 1);
  u_varrdn::TBlok* b11 = Blok(11, 2);
  SchrijfBaan([] {
    TFileWiss s = Wiss(1, "S**R", 21);
    // Waarde10 holds the id of the signal's own block and Tekst9 a list of controlling block ids
    // separated by semicolons. From "11;99;x" only block 11 survives; the two other entries are
    // skipped without spoiling the list.
    s.Waarde10 = 10;
    s.Tekst9 = "11;99;x";   // 99 and x name no block
    s.Nummer2 = 3;
    SchrijfWiss(s);
    TFileWiss zonderBlok = Wiss(2, "S**L", 22);
    // Names an existing block on purpose, so that the empty list checked below can only come from
    // the missing own block.
    zonderBlok.Tekst9 = "11";
    SchrijfWiss(zonderBlok);
  });
  Tf_baov& b = Bouw();
  ASSERT_EQ(mdi->SeinBesturingen.size(), 2u);
  const u_varrdn::TSeinBesturing* c = mdi->SeinBesturingen[0];
  EXPECT_EQ(c->Sein->Id, 1);
  EXPECT_EQ(c->Blok, b10);
  EXPECT_EQ(c->Waarde, 3);
  EXPECT_EQ(c->Blokken, std::vector<u_varrdn::TBlok*>{b11});
  // Without a block the controlling blocks are not read.
  EXPECT_EQ(mdi->SeinBesturingen[1]->Blok, nullptr);
  EXPECT_TRUE(mdi->SeinBesturingen[1]->Blokken.empty());
  // Zero means that no address is shared; the two signals have 21 and 22.
  EXPECT_EQ(b.DubbelSeinAdres(), 0);
}

// Signals 1 and 2 share address 30 but differ in FuncType, so they are no pair. Signals 3 and 4
// share 40 and agree in kind and FuncType. Signal 5 comes back to 30 only after that pair is
// complete, so the answer is 40.
TEST_F(Bouwen, TheFirstSharedSignalAddressOfTheSameKindIsReported) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "S**R", 30));
    TFileWiss andereSoort = Wiss(2, "S**R", 30);
    andereSoort.FuncType = 1;
    SchrijfWiss(andereSoort);
    SchrijfWiss(Wiss(3, "S**L", 40));
    SchrijfWiss(Wiss(4, "S**L", 40));
    SchrijfWiss(Wiss(5, "S**L", 30));
  });
  Tf_baov& b = Bouw();
  EXPECT_EQ(b.DubbelSeinAdres(), 40);
}

TEST_F(Bouwen, InAModelCarDatabaseSignalsAreTrafficLightsOfTheirBlock) {
  u_varia::IsWdqDatabase = true;
  u_varrdn::TBlok* blok = Blok(10, 4);
  SchrijfBaan([] {
    for (int id = 1; id <= 3; ++id) {
      // The addresses 21, 22 and 23 all differ. What the three signals share is block 10, so the
      // duplicate reported below concerns the block and not an address.
      TFileWiss s = Wiss(id, "S**R", static_cast<uint16_t>(20 + id));
      s.Waarde10 = 10;
      SchrijfWiss(s);
    }
  });
  Tf_baov& b = Bouw();
  EXPECT_TRUE(mdi->SeinBesturingen.empty());
  ASSERT_NE(blok->Sein, nullptr);
  // The first record keeps the block; the later two do not replace it but make the block count as
  // having a double traffic light.
  EXPECT_EQ(blok->Sein->Id, 1);
  EXPECT_TRUE(blok->Sein->AltijdZenden);
  // The result is the block's number 4, not its id 10.
  EXPECT_EQ(b.DubbelVerkeerslichtBlok(), 4);
}

TEST_F(Bouwen, ASmallLayoutStillGetsTheLeastClientArea) {
  SchrijfBaan([] {
    TFileLijn l;
    l.LijnNr = 1;
    l.X = 40;
    l.Y = 30;
    SchrijfLijn(l);
  });
  Tf_baov& b = Bouw();
  // The point at 40,30 needs far less room than this, so the lower limits of 105 by 75 decide. The
  // tab bar's height comes on top of the 75 and is asked from the widget, since it depends on the
  // style in use.
  EXPECT_EQ(b.ClientBreedte, 105);
  EXPECT_EQ(b.ClientHoogte, 75 + b.tab_pagina->sizeHint().height());
}

TEST_F(Bouwen, LinesMarkersAndHandPointsAreFoundByTheirNumbers) {
  SchrijfBaan([] {
    for (int i = 0; i < 3; ++i) {
      TFileLijn l;
      l.LijnNr = static_cast<uint16_t>(i < 2 ? 4 : 5);
      l.Index = static_cast<uint16_t>(i);
      l.X = 100 * i;
      l.Y = 20;
      SchrijfLijn(l);
    }
    TFileInbl m;
    m.InblID = 8;
    m.MidLeft = 50;
    m.MidTop = 60;
    SchrijfInbl(m);
    m.InblID = 9;
    SchrijfInbl(m);
    SchrijfHblk(Handpunt(3, 10, 10));
  });
  Tf_baov& b = Bouw();
  ASSERT_NE(b.ZoekLijnen(4), nullptr);
  // Stored points lie 2 further right and down than in the record: (0,20) becomes (2,22) and
  // (100,20) becomes (102,22).
  EXPECT_EQ(b.ZoekLijnen(4)->Punten, (std::vector<QPoint>{{2, 22}, {102, 22}}));
  EXPECT_EQ(b.ZoekLijnen(5)->Punten.size(), 1u);
  EXPECT_EQ(b.ZoekLijnen(6), nullptr);

  u_f_baov::TInBlok* m = b.ZoekInBlok(8);
  ASSERT_NE(m, nullptr);
  // The record gives the middle of the marker. With a side of 6 the corner is 50 - 3 = 47 and 60 -
  // 3 = 57.
  EXPECT_EQ(m->geometry(), QRect(47, 57, 6, 6));
  EXPECT_EQ(m->BrushKleur(), u_f_baov::Kleur("ba"));
  EXPECT_EQ(b.ZoekInBlok(7), nullptr);
  // Several markers may share one occupancy point; their ids then come back as one text joined by
  // commas.
  b.KoppelInBlok(m, 12);
  b.KoppelInBlok(b.ZoekInBlok(9), 12);
  EXPECT_EQ(b.GeefInBlokNummers(12), "8,9");
  EXPECT_EQ(b.GeefInBlokNummers(0), "");

  // The sign is ignored, which matters because route records may give hand points as negative
  // numbers.
  EXPECT_EQ(b.ZoekHandPunt(3), b.ZoekHandPunt(-3));
  ASSERT_NE(b.ZoekHandPunt(3), nullptr);
  EXPECT_EQ(b.ZoekHandPunt(3)->Nummer, 3);
  EXPECT_EQ(b.ZoekHandPunt(4), nullptr);
}

TEST_F(Bouwen, AMarkerIsColouredAndShownByItsState) {
  SchrijfBaan([] {
    TFileInbl m;
    m.InblID = 1;
    m.Pagina = 1;
    SchrijfInbl(m);
  });
  Tf_baov& b = Bouw();
  u_f_baov::TInBlok* m = b.ZoekInBlok(1);
  ASSERT_NE(m, nullptr);
  m->SetBezet(true);
  // isVisibleTo() tells whether the marker would show if the diagram did, so the check does not
  // depend on the diagram being on screen.
  EXPECT_FALSE(m->isVisibleTo(&b)) << "another page is shown";
  m->SetPagTab(1);
  EXPECT_TRUE(m->isVisibleTo(&b));
  EXPECT_EQ(m->BrushKleur(), u_f_baov::Kleur("ba")) << "occupied shows only with setting 2 or 3";
  // Active takes precedence in colour over occupied, which is still set at this point.
  m->SetActief(true);
  EXPECT_EQ(m->BrushKleur(), u_f_baov::Kleur("sib"));
  m->SetActief(false);
  m->SetBezet(false);
  // With neither state left the marker hides, although its page is still the selected one.
  EXPECT_FALSE(m->isVisibleTo(&b));
}

TEST_F(Bouwen, ElementsAreFoundByIdAndCrossoversNameTheirTurnouts) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 5));
    SchrijfWiss(Wiss(2, "31", 5));
    SchrijfWiss(Wiss(3, "*", 8));
    SchrijfWiss(Wiss(4, "@", 9));
    // For an arrow the number field is not an address but its angle, so 90 comes back as Graden.
    SchrijfWiss(Wiss(5, "P", 90));
    TFileWove o;
    o.Stand = 2;
    o.WisselID1 = 1;
    o.WisselID2 = 2;
    SchrijfWove(o);
    o.Stand = 7;   // other positions are kept as 0
    SchrijfWove(o);
    o.WisselID2 = 77;   // no such turnout: skipped
    SchrijfWove(o);
  });
  Tf_baov& b = Bouw();
  EXPECT_NE(b.ZoekDraaischijf(3), nullptr);
  // Id 4 exists but is a switch. The lookups are per kind and give null for an element of another
  // kind.
  EXPECT_EQ(b.ZoekDraaischijf(4), nullptr);
  EXPECT_NE(b.ZoekSchakelaar(4), nullptr);
  ASSERT_NE(b.ZoekPijl(5), nullptr);
  EXPECT_EQ(b.ZoekPijl(5)->Graden, 90);

  ASSERT_EQ(b.Overlopen.size(), 2u);
  EXPECT_EQ(b.Overlopen[0].Stand, 2);
  EXPECT_EQ(b.Overlopen[1].Stand, 0);
  Wissels::TWissel* a = b.ZoekWisselOpId(1);
  Wissels::TWissel* w2 = b.ZoekWisselOpId(2);
  // Both turnouts point at the diagram's own vector, not at a copy, so they see the same
  // crossovers and depend on the diagram staying alive.
  EXPECT_EQ(a->BezetParen, &b.Overlopen);
  EXPECT_EQ(w2->BezetParen, &b.Overlopen);
  EXPECT_TRUE(b.HeeftOverloop(a));
  // Turnout 2 occurs in both crossovers, but as WisselID2. HeeftOverloop() answers only for the
  // turnout named first.
  EXPECT_FALSE(b.HeeftOverloop(w2));
}

TEST_F(Bouwen, TextsAreMadePerPageAndLinkedToTheirBlock) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  SchrijfBaan([] {
    TFileBaan t;
    t.Soort = "L";
    t.Tekst = "Perron 1";
    t.Left = 20;
    t.Top = 30;
    t.BlokID = 10;
    u_varfilbaan::SchrijfBaan(t);
    // The same record is reused, so kind and position carry over. Page, block and the information
    // flag change, and block 99 does not exist, which leaves the second text without a block.
    t.Tekst = "Info";
    t.Pagina = 1;
    t.BlokID = 99;
    t.SpecInfo = true;
    u_varfilbaan::SchrijfBaan(t);
  });
  Tf_baov& b = Bouw();
  ASSERT_EQ(b.Teksten.size(), 2u);
  EXPECT_EQ(b.Teksten[0]->Caption, "Perron 1");
  EXPECT_EQ(b.Teksten[0]->BlokID, blok);
  EXPECT_EQ(b.Teksten[1]->BlokID, nullptr);
  ASSERT_TRUE(blok->Teksten);
  EXPECT_EQ(*blok->Teksten, std::vector<QWidget*>{b.Teksten[0]});
  EXPECT_TRUE(b.HeeftInfoTekst);
  // Both texts exist as controls from the start; the page decides which one shows, and page 0 is
  // selected after building.
  EXPECT_TRUE(b.Teksten[0]->isVisibleTo(&b));
  EXPECT_FALSE(b.Teksten[1]->isVisibleTo(&b));
  // Neither is a computed text: a block's own values and information texts
  // are not linked.
  b.KoppelTeksten();
  EXPECT_TRUE(b.GekoppeldeTeksten.empty());
}

TEST_F(Bouwen, TheProgramsFactoryMakesTheDiagramWindow) {
  u_f_baov::RegistreerBaanoverzicht();
  const auto& fabriek = u_f_mdi::Tf_mdi::BaanoverzichtFabriek();
  ASSERT_TRUE(fabriek);
  auto venster = fabriek(mdi.get());
  ASSERT_NE(venster, nullptr);
  EXPECT_NE(dynamic_cast<Tf_baov*>(venster.get()), nullptr);
  EXPECT_EQ(venster->Venster()->windowTitle(), "Baanoverzicht");
  // The factory is registered for the whole program, so it is emptied again to keep it from
  // reaching tests that run later.
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
}

}  // namespace
