// Editing in the designer: pages and their renumbering, new lines and ids,
// routes under design, occupancy links, crossover rules and the deletions
// that must leave nothing pointing at a freed object.
#include <QLineEdit>
#include <climits>

#include "ansi.h"
#include "ontwerphulp.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

// Each test describes a small layout in the file format where it needs one, loads it with Laad,
// drives the designer through the calls its menus and tools use, and then checks the lists in
// memory or, after Bewaar, the lines written. Page numbers count from 0. A placement text is a row
// of groups of four, each starting with the page: "1,40,40,35,2,80,80,35" puts one object on pages
// 1 and 2, at 40,40 and at 80,80.
class OntwerpBewerken : public OntwerpTest {
 protected:
  // Three pages, the last the default; a turnout on pages 1 and 2.
  Tf_baan& DriePaginas() {
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een"));
      SchrijfBaan(Pagina("Twee"));
      SchrijfBaan(Pagina("Drie", true));
      SchrijfWiss(Wiss(10, "35", 1, "1,40,40,35,2,80,80,35"));
    });
    return Laad();
  }
};

// The default page is kept as an index, so inserting or deleting an earlier page must move it
// along. Starting from 2, a page inserted before page 0 makes it 3 and deleting page 0 makes it 1.
// When the default page itself goes, page 0 takes over.
TEST_F(OntwerpBewerken, StandaardPaginaVolgtHernummeren) {
  struct Geval {
    const char* naam;
    std::function<void(Tf_baan&)> actie;
    uint8_t verwacht;
  };
  const Geval gevallen[] = {
      {"pagina ervoor erbij",
       [](Tf_baan& b) {
         b.tab_pagina->setCurrentIndex(0);
         b.pop_newpagClick(true);
       },
       3},
      {"eerdere pagina weg",
       [](Tf_baan& b) {
         b.tab_pagina->setCurrentIndex(0);
         b.pop_delpagClick();
       },
       1},
      {"standaardpagina zelf weg",
       [](Tf_baan& b) {
         b.tab_pagina->setCurrentIndex(2);
         b.pop_delpagClick();
       },
       0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Every case loads the three pages again, because the action before it has changed their
    // number and the default.
    Tf_baan& b = DriePaginas();
    ASSERT_EQ(b.DefaultPagina, 2);
    g.actie(b);
    Opruimen();
    EXPECT_EQ(b.DefaultPagina, g.verwacht);
  }
}

// Moving every reference of page 1 onto page 2 where the object is already
// shown keeps its own place on page 2 and leaves no second placement.
TEST_F(OntwerpBewerken, VerplaatsNaarBestaandePaginaGeeftGeenSpook) {
  Tf_baan& b = DriePaginas();
  Wissels::TWisselPre* w = b.WisselObject(10);
  // The turnout stands on both pages, so its reference to page 1 cannot simply become 2: that
  // would give two placements on one page. The group with 40,40 is dropped and 80,80 stays.
  b.HernummerPaginas(1, 2, 0);
  EXPECT_EQ(w->GeefPlaatsingTekst(), "2,80,80,35");
  // Deleting page 2 now deletes the turnout: no ghost on a vanished page.
  b.tab_pagina->setCurrentIndex(2);
  b.pop_delpagClick();
  Opruimen();
  EXPECT_EQ(b.WisselObject(10), nullptr);
}

// A page inserted before the only one turns old page 0 into page 1. Turnouts, lines and texts each
// hold their own page number, so one object of each kind is checked; a kind left out of the
// renumbering would stay behind on the new, empty page.
TEST_F(OntwerpBewerken, PaginaErbijSchuiftObjectenOp) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfWiss(Wiss(10, "35", 1, "0,40,40,35"));
    SchrijfLijn(Lijn(1, 0, 10, 10));
    SchrijfLijn(Lijn(1, 1, 40, 10));
    SchrijfBaan(Tekst("Hallo", 0, 10, 50));
  });
  Tf_baan& b = Laad();
  b.pop_newpagClick(true);
  EXPECT_EQ(b.WisselObject(10)->GeefPlaatsingTekst(), "1,40,40,35");
  EXPECT_EQ(b.ZoekLijnen(1)->Pagina, 1);
  EXPECT_EQ(b.Teksten[0]->Pagina, 1);
  EXPECT_EQ(b.tab_pagina->count(), 2);
}

// A new line takes one above the highest number, whatever the order read.
TEST_F(OntwerpBewerken, NieuweLijnKrijgtHoogsteNummerPlusEen) {
  SchrijfBaanBestand([] {
    // With the order 1, 4, 3, both the last number plus one and the count plus one give 4, which
    // is taken. Only a search for the highest number gives 5.
    for (uint16_t n : {1, 4, 3}) {
      SchrijfLijn(Lijn(n, 0, 10, 10 * n));
      SchrijfLijn(Lijn(n, 1, 40, 10 * n));
    }
  });
  Tf_baan& b = Laad();
  u_bnvar::TLijnen* nieuw = b.NieuweLijn(100, 100);
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(nieuw->Nummer, 5);
  EXPECT_EQ(b.ZoekLijnen(4)->Punten.size(), 2u);
  // Without the grid: 2 right of and below the click, then 3 pitches further.
  b.FormTool->chk_raster->setChecked(false);
  u_bnvar::TLijnen* vrij = b.NieuweLijn(33, 47);
  ASSERT_EQ(vrij->Punten.size(), 2u);
  EXPECT_EQ(vrij->Punten[0], QPoint(35, 49));
  EXPECT_EQ(vrij->Punten[1], QPoint(35 + 3 * b.RasterMaat, 49 + 3 * b.RasterMaat));
}

// Ids are 32-bit signed numbers, and with INT32_MAX in use there is no higher one to hand out.
// Creation has to throw before the list changes, so that no turnout with a wrapped id is left in
// it.
TEST_F(OntwerpBewerken, GeenElementnummerMeerNaHetHoogste) {
  SchrijfBaanBestand([] { SchrijfWiss(Wiss(INT32_MAX, "35", 1)); });
  Tf_baan& b = Laad();
  const size_t voor = b.LijstMetWissels.size();
  EXPECT_THROW(b.MaakWissel(2, 0, nullptr, "35", nullptr, 10, 10), std::overflow_error);
  EXPECT_EQ(b.LijstMetWissels.size(), voor);
  // The popup reports it and adds nothing.
  b.PopupTag = 10 * 10000 + 10;
  // Called without a guard on purpose: the handler has to catch the overflow itself and turn it
  // into a message, since an exception escaping here would fail the test.
  b.pop_baanpopup(b.NieuwItems[1]);
  EXPECT_EQ(b.LijstMetWissels.size(), voor);
  EXPECT_FALSE(vanger.berichten.empty());
}

// Fires every entry of the popup for new items at one and the same spot. Elements, lines, points
// in a block, hand points and texts land in separate lists, so each list is counted on its own.
TEST_F(OntwerpBewerken, NieuweElementenKrijgenElkEenEigenId) {
  Tf_baan& b = Laad();
  b.PopupTag = 50 * 10000 + 60;
  for (QAction* a : b.NieuwItems) b.pop_baanpopup(a);
  std::vector<int> ids;
  for (auto* e : b.AlleElementen()) ids.push_back(e->Id);
  ASSERT_EQ(ids.size(), 8u);
  // adjacent_find compares neighbours only, so the ids are sorted first to bring equal ones
  // together.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(b.LijnLijst.size(), 1u);
  EXPECT_EQ(b.InBlokLijst.size(), 1u);
  EXPECT_EQ(b.LijstMetHandPunt.size(), 1u);
  ASSERT_EQ(b.Teksten.size(), 1u);
  EXPECT_EQ(b.Teksten[0]->InvoerTekst, "Tekst");
  EXPECT_TRUE(bewaar->isEnabled());
}

// Deleting a page commits the inline edit first and forgets what was
// copied from it; nothing refers to a freed object afterwards.
TEST_F(OntwerpBewerken, PaginaWegMetOpenTekstEnKopie) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfBaan(Tekst("Weg", 1, 10, 10));
    SchrijfBaan(Tekst("Blijft", 0, 10, 10));
    SchrijfWiss(Wiss(10, "35", 1, "1,40,40,35"));
  });
  Tf_baan& b = Laad();
  b.tab_pagina->setCurrentIndex(1);
  // The text on page 1 was written first and is therefore at index 0. After the page is deleted
  // the pointer t must no longer be used, and index 0 is then the text "Blijft".
  u_f_baan::TTekst* t = b.Teksten[0];
  b.OpenTekstEdit(t);
  b.edt_tekst->setText("Anders");
  b.GekopieerdeOpmaak = t;
  b.GekopieerdObject = b.WisselObject(10);
  // At this moment three members point at objects on the page: the text being edited, the copied
  // format and the copied object. The pending "Anders" is still only in the edit field, so it has
  // to be handled while its text still exists.
  b.pop_delpagClick();
  Opruimen();
  EXPECT_FALSE(b.GekopieerdeOpmaak);
  EXPECT_FALSE(b.GekopieerdObject);
  EXPECT_FALSE(b.TekstInBewerking);
  EXPECT_FALSE(b.edt_tekst->isVisible());
  ASSERT_EQ(b.Teksten.size(), 1u);
  EXPECT_EQ(b.Teksten[0]->InvoerTekst, "Blijft");
  EXPECT_EQ(b.WisselObject(10), nullptr);
  // The next press commits nothing into a freed text.
  b.BewaarTekstEdit();
}

// A page that still has a block on it may not be deleted: the designer reports why and the page
// count stays at 1.
TEST_F(OntwerpBewerken, BlokOpPaginaWeigertVerwijderen) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] { SchrijfBaan(Pagina("Een")); });
  Tf_baan& b = Laad();
  b.pop_delpagClick();
  EXPECT_TRUE(vanger.Bevat("Er staan nog blokken op deze pagina!"));
  EXPECT_EQ(b.tab_pagina->count(), 1);
}

TEST_F(OntwerpBewerken, ElementWegUitAlleLijsten) {
  SchrijfBlokken([] {
    SchrijfBlok(Blok(101, 1));
    SchrijfBlok(Blok(106, 6));
    SchrijfBlvn(Buren(101, 106));
  });
  // Sets up one reference of each kind to the elements that will go: a route through turnout 10
  // and one through turntable 12, the link from block 106 to the turntable, an occupancy link of
  // turnout 10, and a crossover rule between 10 and 11.
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    SchrijfWiss(Wiss(11, "35", 1));
    SchrijfWiss(Wiss(12, "*", 5));
    SchrijfWstr(Route(101, 106, 0, 0, 10));
    SchrijfWstr(Route(101, 106, 0, 1, 12));
    TFileLibl l;
    l.BlokID = 106;
    l.DraaischijfID = 12;
    SchrijfLibl(l);
    TFileBzwl bz;
    bz.BezetNr = 11;
    bz.WisselID = 10;
    SchrijfBzwl(bz);
    TFileWove w;
    w.WisselID1 = 10;
    w.WisselID2 = 11;
    SchrijfWove(w);
  });
  Tf_baan& b = Laad();
  auto* w10 = b.WisselObject(10);
  // The selection and the copy source are plain references to the turnout outside the element
  // lists, so its deletion must clear them as well.
  b.ActSeinWisselBlok = w10;
  b.GekopieerdObject = w10;
  w10->VraagVerwijderen();
  b.WisselObject(12)->VraagVerwijderen();
  Opruimen();
  EXPECT_EQ(b.WisselObject(10), nullptr);
  EXPECT_EQ(b.ActSeinWisselBlok, nullptr);
  EXPECT_FALSE(b.GekopieerdObject);
  // Turnout 11 still exists, but a crossover rule needs both its turnouts, so the rule goes when
  // 10 goes.
  EXPECT_TRUE(b.FormTool->OverloopRegels.empty());
  EXPECT_TRUE(b.FormTool->BezetLijsten[0].empty());
  EXPECT_TRUE(b.BepaalBlok(106)->Elementen.empty());
  // Of the two routes one remains in memory, without items. An empty route is not saved, which is
  // why no WSTR line is expected further on.
  ASSERT_EQ(b.WisselStraat.size(), 1u);
  EXPECT_TRUE(b.WisselStraat[0]->StraatItems.empty());
  // Saved: nothing refers to the deleted turnout or turntable.
  Bewaar();
  EXPECT_TRUE(Regels("WSTR").empty());
  EXPECT_TRUE(Regels("LIBL").empty());
  EXPECT_TRUE(Regels("BZWL").empty());
}

// The Delete key (and Ctrl+X) deletes what is selected in the drawing mode:
// each kind leaves its list, the copy is forgotten, the selection is empty.
TEST_F(OntwerpBewerken, DeleteVerwijdertHetGeselecteerde) {
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    SchrijfWiss(Wiss(20, "S**B", 3, "0,80,40,B"));
    SchrijfWiss(Wiss(30, "BV", 0, "0,120,40,BV"));
    SchrijfBaan(Tekst("Perron", 0, 10, 100));
    TFileInbl m;
    m.InblID = 4;
    m.MidTop = 60;
    m.MidLeft = 60;
    m.Formaat = 1;
    SchrijfInbl(m);
  });
  // A case gives the key to press, a function that selects the object as a user would and returns
  // it, and a function that counts the list it must leave.
  struct Geval {
    const char* naam;
    int toets;
    Qt::KeyboardModifiers mods;
    std::function<QObject*(Tf_baan&)> kies;
    std::function<size_t(Tf_baan&)> aantal;
  };
  auto element = [](int32_t id) {
    // The id is captured by value, because the inner function is called long after the outer one
    // has returned. The selection is made through the element's own mouse handler, so the
    // designer's click handling is part of the test.
    return [id](Tf_baan& b) -> QObject* {
      Wissels::TWisselPre* e = b.WisselObject(id);
      if (e && e->OnMouseDown) e->OnMouseDown(e, platform::TMouseButton::mbLeft, {}, 1, 1);
      return e;
    };
  };
  const Geval gevallen[] = {
      {"wissel", Qt::Key_Delete, Qt::NoModifier, element(10), [](Tf_baan& b) { return b.LijstMetWissels.size(); }},
      {"sein", Qt::Key_Delete, Qt::NoModifier, element(20), [](Tf_baan& b) { return b.LijstMetSeinen.size(); }},
      {"stootblok", Qt::Key_X, Qt::ControlModifier, element(30),
       [](Tf_baan& b) { return b.LijstMetStootblok.size(); }},
      {"tekst", Qt::Key_Delete, Qt::NoModifier,
       [](Tf_baan& b) -> QObject* {
         b.InTekstActief(b.Teksten[0]);
         return b.Teksten[0];
       },
       [](Tf_baan& b) { return b.Teksten.size(); }},
      {"waar in blok", Qt::Key_Delete, Qt::NoModifier,
       [](Tf_baan& b) -> QObject* {
         b.InBlokActief(b.GetInBlokOH(4));
         return b.GetInBlokOH(4);
       },
       [](Tf_baan& b) { return b.InBlokLijst.size(); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Tf_baan& b = Laad();
    // In another mode the key deletes nothing.
    b.SetSoortActie(u_f_baan::oaSeinen);
    b.ActSeinWisselBlok = nullptr;
    // Counted once for both checks: the first key press must leave this number as it is, the
    // second must lower it by exactly one.
    const size_t voor = g.aantal(b);
    b.FormKeyDown(g.toets, g.mods);
    EXPECT_EQ(g.aantal(b), voor);
    b.SetSoortActie(u_f_baan::oaTekenen);
    QObject* o = g.kies(b);
    ASSERT_TRUE(o);
    // The key works on the selection, so a click that selected something else has to stop the test
    // here, before the wrong object is deleted.
    ASSERT_EQ(b.ActSeinWisselBlok, o);
    // The copy source is turnout 10, except in the first case, where that is the object being
    // deleted and the source stays null. In the other cases this shows that a deletion forgets the
    // copy even when the copied object itself remains.
    b.GekopieerdObject = b.WisselObject(10) == o ? nullptr : b.WisselObject(10);
    EXPECT_TRUE(b.FormKeyDown(g.toets, g.mods));
    Opruimen();
    EXPECT_EQ(g.aantal(b), voor - 1);
    EXPECT_EQ(b.ActSeinWisselBlok, nullptr);
    EXPECT_FALSE(b.GekopieerdObject);
    baan.reset();
    Opruimen();
  }
}

TEST_F(OntwerpBewerken, RouteItemsEnVolgorde) {
  SchrijfBlokken([] {
    SchrijfBlok(Blok(101, 1));
    SchrijfBlok(Blok(106, 6));
    SchrijfBlvn(Buren(101, 106));
  });
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 3));
    SchrijfWiss(Wiss(11, "35", 3));
    SchrijfWiss(Wiss(12, "35", 4));
    SchrijfWiss(Wiss(51, "P"));
    SchrijfWiss(Wiss(52, "P"));
  });
  Tf_baan& b = Laad();
  u_f_baan::TWisselStr s;
  // Imitates a click in route mode: the occupied state of the element is flipped first and only
  // then is it passed to the route. Flipped on, the element is added; flipped off, it is removed,
  // so a second click undoes the first.
  auto klik = [&](int id) {
    Wissels::TWisselPre* e = b.WisselObject(id);
    if (auto* p = dynamic_cast<Wissels::TPijl*>(e))
      p->SetBezet(!p->Bezet);
    else if (auto* w = dynamic_cast<Wissels::TWisselBasis*>(e))
      w->Setbezet(!w->Getbezet());
    s.ZetElement(e);
  };
  klik(52);
  klik(51);
  klik(10);
  auto ids = [&] {
    std::vector<int> v;
    for (auto* i : s.StraatItems) v.push_back(i->ElementId());
    return v;
  };
  // The clicks were 52, 51, 10, yet the list reads 10, 51, 52: the turnout stands before the
  // arrows, whatever the order of clicking.
  EXPECT_EQ(ids(), (std::vector<int>{10, 51, 52}));
  // The twin of 10 shows the route too; its click removes the shared item.
  dynamic_cast<Wissels::TWissel*>(b.WisselObject(11))->Setbezet(true);
  klik(11);
  // A turnout clicked after the arrows goes before them.
  EXPECT_EQ(ids(), (std::vector<int>{51, 52}));
  klik(12);
  EXPECT_EQ(ids(), (std::vector<int>{12, 51, 52}));
  klik(12);
  EXPECT_EQ(ids(), (std::vector<int>{51, 52}));
}

// Routes between the same two blocks are kept in order of their number. The file has numbers 1 and
// 5; the one made here is number 3 and must come between them.
TEST_F(OntwerpBewerken, RoutesOpNummerInDeLijst) {
  SchrijfBlokken([] {
    SchrijfBlok(Blok(101, 1));
    SchrijfBlok(Blok(106, 6));
    SchrijfBlvn(Buren(101, 106));
  });
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 3));
    SchrijfWstr(Route(101, 106, 1, 0, 10));
    SchrijfWstr(Route(101, 106, 5, 0, 10));
  });
  Tf_baan& b = Laad();
  auto* van = b.BepaalBlok(101);
  auto* naar = b.BepaalBlok(106);
  // Two routes between the blocks: "any number" answers the second.
  EXPECT_EQ(b.ZoekStraat(0, van, naar, 255), b.WisselStraat[1]);
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  b.FormTool->StraatVanId = 101;
  b.FormTool->StraatNaarId = 106;
  b.FormTool->cmb_straatnr->setCurrentIndex(3);
  bool nieuw = false;
  // No route with the chosen number exists yet, so ActieveStraat makes one and reports that
  // through nieuw.
  u_f_baan::TWisselStr* s = b.ActieveStraat(nieuw);
  ASSERT_TRUE(s);
  EXPECT_TRUE(nieuw);
  ASSERT_EQ(b.WisselStraat.size(), 3u);
  // Number 3 goes between 1 and 5, so at index 1, and number 5 moves up to index 2.
  EXPECT_EQ(b.WisselStraat[1], s);
  // Empty routes are never found.
  EXPECT_EQ(b.ZoekStraat(0, van, naar, 3), nullptr);
}

TEST_F(OntwerpBewerken, BezetKoppelingenEnHint) {
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 3));
    TFileInbl m;
    m.InblID = 4;
    m.Formaat = 1;
    SchrijfInbl(m);
  });
  Tf_baan& b = Laad();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  ASSERT_GE(t.cmb_bezetnummer->count(), 2);
  t.cmb_bezetnummer->setCurrentIndex(1);
  QObject* w = b.WisselObject(10);
  EXPECT_TRUE(t.ZetInBezetLijst(w, true));
  // Linking the same turnout again is refused with false, and the counter below stays at 1: a list
  // holds an object once.
  EXPECT_FALSE(t.ZetInBezetLijst(w, true));
  EXPECT_EQ(t.edt_telwis->text(), "1");
  t.cmb_bezetnummer->setCurrentIndex(0);
  // With list 0 chosen, the search finds the turnout in another list and answers its index, 1.
  // Unlinking it from list 0 then gives false, because it is not in that one.
  EXPECT_EQ(t.ZoekAndereBezetmelding(u_f_bntl::TBezetLink{nullptr, w}), 1);
  EXPECT_FALSE(t.ZetInBezetLijst(w, false));
  u_f_baan::TInBlokOH* m = b.GetInBlokOH(4);
  ASSERT_TRUE(m);
  t.ZetInBezetLijst(m, true);
  // The hint names the occupancy number of the chosen list, index 0 being 1.1, and has to be
  // emptied again when the link goes.
  EXPECT_EQ(m->Hint, "Bezetmeldpunt 1.1");
  t.ZetInBezetLijst(m, false);
  EXPECT_EQ(m->Hint, "");
}

TEST_F(OntwerpBewerken, OverloopRegelGeldtVoorHetPaar) {
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 3));
    SchrijfWiss(Wiss(11, "35", 3));
  });
  Tf_baan& b = Laad();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  auto* a = dynamic_cast<Wissels::TWissel*>(b.WisselObject(10));
  auto* c = dynamic_cast<Wissels::TWissel*>(b.WisselObject(11));
  t.rbt_overrecht->setChecked(true);
  t.ZetOverloopRegel(true, a, c);
  // Setting the same rule twice must not store it twice.
  t.ZetOverloopRegel(true, a, c);
  EXPECT_EQ(t.OverloopRegels.size(), 1u);
  // The pair is asked for in reverse, c before a: a rule belongs to both turnouts, whichever is
  // named first. With 1 as the first argument the same pair has no rule.
  EXPECT_EQ(t.HeeftOverloopRegel(0, c, a), 1);
  EXPECT_EQ(t.HeeftOverloopRegel(1, a, c), 0);
  // Renumbered out of the group: kept, but not written.
  c->ZetWisselNummer(4);
  Bewaar();
  EXPECT_TRUE(Regels("WOVE").empty());
  EXPECT_EQ(t.OverloopRegels.size(), 1u);
}

// The index counts back from the end of the list: 0 is the last point, "12#0#1", shown as 1.2v,
// and 1 is the one before it, "Rijden#0#0#5", shown as R5. An index beyond the start, such as 7
// with three points, falls back to the first point, and an empty list gives an empty text.
TEST_F(OntwerpBewerken, PuntOmschrijvingVanEenPaar) {
  u_f_bntl::TRecHlp leeg;
  EXPECT_EQ(u_f_bntl::Tf_bntl::PuntOmschrijving(&leeg, 0), "");
  u_f_bntl::TRecHlp p;
  p.Punten = {"11#0#0", "Rijden#0#0#5", "12#0#1"};
  EXPECT_EQ(u_f_bntl::Tf_bntl::PuntOmschrijving(&p, 0), "Laatste (=1.2v)");
  EXPECT_EQ(u_f_bntl::Tf_bntl::PuntOmschrijving(&p, 1), "2e punt (=R5)");
  EXPECT_EQ(u_f_bntl::Tf_bntl::PuntOmschrijving(&p, 7), "1e punt (=1.1)");
}

TEST_F(OntwerpBewerken, ModusWisseltBijschriftEnVergeetKopie) {
  Tf_baan& b = Laad();
  // Any object will do as copy source here, since only its being forgotten matters; the designer
  // itself is at hand.
  b.GekopieerdObject = &b;
  b.SetSoortActie(u_f_baan::oaBezetWisLijn);
  EXPECT_EQ(platform::NaarAnsi(b.windowTitle()), "Baanoverzicht: wissel/waar in blok/lijn bezet bij ...");
  EXPECT_FALSE(b.GekopieerdObject);
  EXPECT_EQ(platform::NaarAnsi(b.FormTool->windowTitle()), "Tool: wissel/waar in bezet bij ...");
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_EQ(platform::NaarAnsi(b.FormTool->windowTitle()), "Tool: algemeen");
}

}  // namespace

namespace {

using namespace ontwerphulp;

TEST_F(OntwerpBewerken, ElementBerichtenAanHetOntwerp) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfWiss(Wiss(10, "35", 1, "0,40,40,35,1,60,60,35"));
  });
  u_f_baan::Tf_baan& b = Laad();
  Wissels::TWisselPre* w = b.WisselObject(10);
  // Its own dialog confirmed: the drawing changed.
  EXPECT_FALSE(bewaar->isEnabled());
  // The message carries the id of the element, not a pointer, so the designer looks the element up
  // itself.
  platform::SendMessage(&b, Wissels::WM_ElementEigenschappen, 10);
  EXPECT_TRUE(bewaar->isEnabled());
  // Its "Kopieer": the copy source.
  platform::SendMessage(&b, Wissels::WM_ElementKopieer, 10);
  EXPECT_EQ(b.GekopieerdObject, w);
  // Deleted on page 0 it stays on page 1.
  w->VraagVerwijderen();
  Opruimen();
  // The same object must survive, not a new one with the same id: only its placement on the page
  // shown is removed, while the other one and all pointers to it stay valid.
  ASSERT_EQ(b.WisselObject(10), w);
  EXPECT_EQ(w->GeefPlaatsingTekst(), "1,60,60,35");
  // Deleted on its last page it goes, and the copy source with it.
  b.tab_pagina->setCurrentIndex(1);
  w->VraagVerwijderen();
  Opruimen();
  EXPECT_EQ(b.WisselObject(10), nullptr);
  EXPECT_FALSE(b.GekopieerdObject);
}

// A deleted signal leaves the routes: its pairs in a hand route's side lists
// and its entries in another route's shunting-signal text. A signal whose id
// only begins with the same digits stays, and so does an entry without an id.
TEST_F(OntwerpBewerken, SeinWegUitStraten) {
  SchrijfBlokken([] {
    SchrijfBlok(Blok(101, 1));
    SchrijfBlok(Blok(106, 6));
    SchrijfBlvn(Buren(101, 106));
  });
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    SchrijfWiss(Wiss(3, "S**B", 3, "0,80,40,B"));
    SchrijfWiss(Wiss(30, "S**B", 4, "0,120,40,B"));
    TFileWstr r = Route(101, 106, 0, 0, 10);
    // Entries are separated by commas and begin with the signal id. Ids are compared as numbers,
    // so "03" goes together with "3", while "30" stays; "x" is no number and matches no signal.
    r.Rangeer = "3|-10000|-1|N,30|1001|-1|J,x|1,03|2|0|N";
    SchrijfWstr(r);
  });
  Tf_baan& b = Laad();
  u_bnvar::THandPunt* acht = b.MaakHandPunt(8, 0, {}, 50, 50);
  u_bnvar::THandPunt* negen = b.MaakHandPunt(9, 0, {}, 90, 50);
  b.SetSoortActie(u_f_baan::oaHandStraten);
  b.FormTool->KiesHandPunten(acht, negen);
  bool nieuw = false;
  u_f_baan::TWisselStr* hand = b.ActieveStraat(nieuw);
  ASSERT_NE(hand, nullptr);
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  // The turnout must be occupied before it is passed on, as after a click, for the route to add it
  // instead of removing it.
  w->Setbezet(true);
  hand->ZetElement(w);
  // The side lists hold pairs of a signal and a value. A deletion has to take both parts, and
  // every pair of that signal: without s3, "s3,1001,s30,0,s3,0" becomes "s30,0". Removing only the
  // name would shift all later pairs.
  hand->ZetZijdeSeinen(1, "s3,1001,s30,0,s3,0");
  hand->ZetZijdeSeinen(2, "s30,7,s3,5");
  u_f_baan::TWisselStr* route = nullptr;
  // The ordinary route is found by its kind and not by its index, so the test does not depend on
  // where the new hand route was put in the list.
  for (u_f_baan::TWisselStr* s : b.WisselStraat)
    if (s->IsHandStraat == 0) route = s;
  ASSERT_NE(route, nullptr);
  // Fixes the starting point: loading keeps the text unchanged, even the entries "x|1" and "03",
  // so whatever is missing later was removed by the deletion.
  ASSERT_EQ(route->VrijgaveTekst, "3|-10000|-1|N,30|1001|-1|J,x|1,03|2|0|N");
  b.SetSoortActie(u_f_baan::oaTekenen);
  b.WisselObject(3)->VraagVerwijderen();
  Opruimen();
  ASSERT_EQ(b.WisselObject(3), nullptr);
  EXPECT_EQ(hand->GeefZijdeSeinen(1), "s30,0");
  EXPECT_EQ(hand->GeefZijdeSeinen(2), "s30,7");
  EXPECT_EQ(route->VrijgaveTekst, "30|1001|-1|J,x|1");
  // Deleting the other signal empties the lists.
  b.WisselObject(30)->VraagVerwijderen();
  Opruimen();
  EXPECT_EQ(hand->GeefZijdeSeinen(1), "");
  EXPECT_EQ(hand->GeefZijdeSeinen(2), "");
  EXPECT_EQ(route->VrijgaveTekst, "x|1");
}

}  // namespace
