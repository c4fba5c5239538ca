// The designer reads Baan.dba and Blok.dba and writes Baan.dba back: a
// drawing saved, loaded and saved again gives the same bytes, the loader
// takes every kind of line, and a save that fails leaves the old file.
#include <QFile>
#include <algorithm>

#include "Draaischijf.h"
#include "ansi.h"
#include "ontwerphulp.h"
#include "veilig.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

// Tests write the block file and the drawing first, then call Laad, and read the result either
// from the designer's objects or, after Bewaar, from the lines that Regels finds in the file.
class OntwerpBestand : public OntwerpTest {
 protected:
  // Blocks 101 (nr 1), 102 (nr 2), 106 (nr 6); 101->106, 102->106 and
  // 106->101 are neighbours, the first pair with three points.
  void Blokken() {
    SchrijfBlokken([] {
      SchrijfBlok(Blok(101, 1));
      SchrijfBlok(Blok(102, 2));
      SchrijfBlok(Blok(106, 6));
      // Neighbours are stored per direction. There is no pair from 102 to 101, and a test below
      // relies on that gap to have a route dropped.
      SchrijfBlvn(Buren(101, 106, "BGMW@11#0#0|Rijden#0#0#5|12#0#1"));
      SchrijfBlvn(Buren(102, 106));
      SchrijfBlvn(Buren(106, 101));
    });
  }

  // A drawing with every tag and element kind.
  void RijkeBaan() {
    // Signal 20 below refers to this definition through SeinID 7.
    SeinDefinitie(7, "N2BRO", true);
    Blokken();
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Station"));
      SchrijfBaan(Pagina("Emplacement", true));
      SchrijfBaan(Tekst("Perron 3", 0, 40, 200));
      TFileBaan blok = Tekst("Blok: @", 1, 60, 210, 1);
      blok.BlokID = 101;
      blok.BlokText = 4;
      blok.FontNaam = "Courier New";
      blok.FontGrootte = 11;
      blok.Bold = true;
      SchrijfBaan(blok);
      TFileBaan logisch = Tekst("@||Uit", 0, 80, 220, 12);
      logisch.AcloID = 3;
      SchrijfBaan(logisch);
      // Each line has two points, and each point is a record of its own, so three lines give six
      // LIJN records.
      for (uint16_t n : {1, 2, 3}) {
        SchrijfLijn(Lijn(n, 0, 10 * n, 100));
        SchrijfLijn(Lijn(n, 1, 10 * n + 30, 130));
      }
      TFileWiss w1 = Wiss(10, "35", 4, "0,40,40,35,1,60,40,35");
      w1.FuncType = 0;
      w1.Bekrachtiging = 250;
      w1.NetwerkID = 5;
      w1.NetwerkRol = 2;
      SchrijfWiss(w1);
      // Same type and same number as turnout 10, which makes the two twins: the designer treats
      // them as one item in a route.
      SchrijfWiss(Wiss(11, "35", 4, "0,80,40,35"));
      TFileWiss d = Wiss(12, "*", 30, "0,120,120,*");
      d.Top = 1;
      // The literals are split because a hex escape takes in every hex digit that follows, so
      // \x1B1 would be read as one character. The final 12 is the number of the detector that the
      // designer shows as 1.2.
      d.Tekst9 = "1\x1B" "1\x1B" "0\x1B" "12";
      SchrijfWiss(d);
      TFileWiss s1 = Wiss(20, "S**B", 33, "0,150,40,B");
      s1.SeinID = 7;
      // Block 999 does not exist and is dropped on loading; 106 stays and is shown by its block
      // number, 6.
      s1.Tekst9 = "106;999";
      // Signal 21 is written after this one, so the loader can only turn these ids into objects
      // once the elements have been read.
      s1.Koppeling = 21;
      s1.DuitsHoofd = 21;
      s1.Cijferbak = 1;
      s1.Tegenspoor = true;
      SchrijfWiss(s1);
      TFileWiss s2 = Wiss(21, "S**O", 34, "1,150,80,O");
      s2.SeinID = -1;
      SchrijfWiss(s2);
      TFileWiss o = Wiss(30, "O2", 40, "0,200,40,O2");
      o.Nummer2 = 1;
      o.DuitsHoofd = 1500;
      SchrijfWiss(o);
      TFileWiss sc = Wiss(31, "@", 41, "0,220,40,@");
      sc.Tekst9 = "Verlichting";
      sc.SeinID = -1;
      SchrijfWiss(sc);
      // Cuts the string into pairs: i = 0 gives BH for id 40 and i = 3 gives BR for id 43.
      for (int i = 0; i < 4; ++i) SchrijfWiss(Wiss(40 + i, std::string("BHBVBLBR").substr(2 * i, 2)));
      TFileWiss p = Wiss(50, "#", 0, "0,300,300,#");
      p.Tekst9 = "0,0,20,0,20,10,0,10";
      p.Waarde10 = 0xFFFF;
      p.Koppeling = 0xFF0000;
      p.Cijferbak = 1;
      SchrijfWiss(p);
      TFileWiss a = Wiss(51, "P", 90, "0,320,300,P");
      a.Cijferbak = 2;
      SchrijfWiss(a);
      TFilePblk pb;
      // Each tuple holds the block id, the page and the left position; the top is 5 for all three.
      for (auto [id, pag, links] : {std::tuple{101, 0, 10}, std::tuple{102, 0, 30}, std::tuple{106, 1, 50}}) {
        pb.BlokID = id;
        pb.Pagina = static_cast<uint8_t>(pag);
        pb.Left = links;
        pb.Top = 5;
        SchrijfPblk(pb);
      }
      TFileLibl l;
      l.BlokID = 101;
      l.LijnNr = 2;
      SchrijfLibl(l);
      l = TFileLibl{};
      l.BlokID = 106;
      l.DraaischijfID = 12;
      SchrijfLibl(l);
      l = TFileLibl{};
      l.BlokID = 106;
      l.PijlID = 51;
      SchrijfLibl(l);
      TFileHBlk h;
      h.HblkNr = 1;
      h.Plaatsing = "0,400,40";
      SchrijfHblk(h);
      h.HblkNr = 2;
      h.Plaatsing = "0,440,40,1,440,60";
      SchrijfHblk(h);
      TFileWstr r = Route(101, 106, 0, 0, 10, 0, 1);
      r.Snelheid = 40;
      r.OpheffenBij = 254;
      r.Rangeer = "20|-10001|255|J";
      r.VolgendSein = 20;
      r.Blokkaarten = "101|";
      SchrijfWstr(r);
      SchrijfWstr(Route(101, 106, 0, 1, 51, 0, 1));
      SchrijfWstr(Route(101, 106, 0, 2, 0, 3));
      SchrijfWstr(Route(102, 106, 0, 0, 31, 0, 1));
      // Hand routes share the WSTR tag with block routes; the minus signs mark hand points 1 and 2
      // instead of block ids.
      TFileWstr hr = Route(-1, -2, 0, 0, 11, 0, 0);
      hr.VanafKnipper = "20|0";
      hr.NietKnipperToegestaan = false;
      hr.RichtingKnipper = 2;
      SchrijfWstr(hr);
      TFileHwis hw;
      hw.VanHblk = 1;
      hw.NaarHblk = 2;
      hw.BlokID = 102;
      SchrijfHwis(hw);
      TFileInbl m;
      m.InblID = 1;
      m.MidTop = 50;
      m.MidLeft = 60;
      SchrijfInbl(m);
      m.InblID = 2;
      m.MidLeft = 70;
      SchrijfInbl(m);
      TFileInbv iv;
      iv.BlokIDNaast = 101;
      iv.BlokID = 106;
      // Only markers 1 and 2 are written above, so 9 disappears from the middle group and the save
      // gives 1|2|1.
      iv.Groepen = "1|2,9|1";
      SchrijfInbv(iv);
      TFileBzwl bz;
      bz.BezetNr = 12;
      bz.LijnNr = 3;
      SchrijfBzwl(bz);
      // A detector may have several links, each in its own record with one target, so the fields
      // are cleared between them.
      bz = TFileBzwl{};
      bz.BezetNr = 12;
      bz.WisselID = 10;
      SchrijfBzwl(bz);
      bz = TFileBzwl{};
      bz.BezetNr = 13;
      bz.InblID = 2;
      SchrijfBzwl(bz);
      bz = TFileBzwl{};
      bz.BezetNr = 13;
      bz.HblkNr = 1;
      SchrijfBzwl(bz);
      TFileWove wo;
      wo.Stand = 1;
      wo.WisselID1 = 10;
      wo.WisselID2 = 11;
      SchrijfWove(wo);
    });
  }
};

// Two saves are compared with each other and not with the file written by hand, because the first
// load may already drop entries, such as marker 9, or complete them.
TEST_F(OntwerpBestand, LadenBewarenLadenBewarenGeeftDezelfdeBytes) {
  RijkeBaan();
  Laad();
  const std::string eerste = Bewaar();
  Laad();
  const std::string tweede = Bewaar();
  EXPECT_EQ(eerste, tweede);

  // What the first save kept of the drawing.
  EXPECT_EQ(Regels("BAAN").size(), 5u);
  EXPECT_EQ(Regels("LIJN").size(), 6u);
  // Two turnouts, a turntable, two signals, an uncoupler, a switch, four buffer stops, a platform
  // and an arrow make thirteen.
  EXPECT_EQ(Regels("WISS").size(), 13u);
  EXPECT_EQ(Regels("PBLK").size(), 3u);
  EXPECT_EQ(Regels("LIBL").size(), 3u);
  EXPECT_EQ(Regels("HBLK").size(), 2u);
  EXPECT_EQ(Regels("HWIS").size(), 1u);
  EXPECT_EQ(Regels("INBL").size(), 2u);
  EXPECT_EQ(Regels("WOVE").size(), 1u);
  EXPECT_EQ(Regels("BZWL").size(), 4u);
  // The INBV group keeps only markers that exist.
  ASSERT_EQ(Regels("INBV").size(), 1u);
  EXPECT_EQ(Regels("INBV")[0], "INBV\t101\t106\t\t\t\t1|2|1\t");
  // Four routes lines of 101->106, one of 102->106, one of the hand route;
  // each route has one line with sequence number 0.
  EXPECT_EQ(Regels("WSTR").size(), 5u);
}

TEST_F(OntwerpBestand, GeladenTekeningHoudtWatHetBestandZegt) {
  RijkeBaan();
  Tf_baan& b = Laad();
  EXPECT_EQ(b.tab_pagina->count(), 2);
  // Pages count from 0, so this is Emplacement, the page written with the flag set.
  EXPECT_EQ(b.DefaultPagina, 1);
  EXPECT_EQ(b.Teksten.size(), 3u);
  // Font name and size as written, not as the system resolves them.
  auto* blokTekst = b.Teksten[1];
  EXPECT_EQ(blokTekst->FontNaam, "Courier New");
  EXPECT_EQ(blokTekst->FontGrootte, 11);
  // Signals: the coupling and the main signal of a separate distant signal.
  auto* s1 = dynamic_cast<u_f_baan::TSeinPlus*>(b.WisselObject(20));
  auto* s2 = dynamic_cast<u_f_baan::TSeinPlus*>(b.WisselObject(21));
  ASSERT_TRUE(s1 && s2);
  EXPECT_EQ(s1->Koppeling, s2);
  EXPECT_EQ(s1->DuitsHoofd, s2);
  // The signal keeps the block numbers as text: id 106 has become 6.
  EXPECT_EQ(s1->BlokNaar, std::vector<std::string>{"6"});
  EXPECT_TRUE(s1->Tegenspoor);
  // Four buffer stops of four directions.
  ASSERT_EQ(b.LijstMetStootblok.size(), 4u);
  // The list follows the file order BH, BV, BL, BR, so index 0 is the horizontal one and index 3
  // the BR.
  EXPECT_EQ(b.LijstMetStootblok[0]->Richting, Wissels::sbrHorizontaal);
  EXPECT_EQ(b.LijstMetStootblok[3]->Richting, Wissels::sbrRBLO);
  // Block links, the turntable's detector as its text.
  u_f_baan::TBlokBaanOH* b106 = b.BepaalBlok(106);
  ASSERT_TRUE(b106);
  EXPECT_TRUE(b106->HeeftElement(b.WisselObject(12)));
  EXPECT_TRUE(b106->HeeftElement(b.WisselObject(51)));
  EXPECT_EQ(b.BehoortLijnBijBlok(b.ZoekLijnen(2)), "1");
  std::string sporen;
  static_cast<Wissels::TDraaischijf*>(b.WisselObject(12))->GeefSporenTekst(sporen);
  EXPECT_NE(sporen.find("1.2"), std::string::npos) << sporen;
  // Routes: twins 10 and 11 share one route item; arrows last.
  ASSERT_EQ(b.WisselStraat.size(), 3u);
  u_f_baan::TWisselStr* r = b.ZoekStraat(0, b.BepaalBlok(101), b106, 0);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->StraatItems.size(), 2u);
  EXPECT_EQ(r->StraatItems.back()->ElementId(), 51);
  EXPECT_EQ(r->StraatSein, s1);
  // Detector links on detector 1.2 (number 12).
  EXPECT_EQ(b.BehoortLijnBijBezetpunt(b.ZoekLijnen(3)), "1.2");
  // The crossover rule.
  auto* w10 = dynamic_cast<Wissels::TWissel*>(b.WisselObject(10));
  auto* w11 = dynamic_cast<Wissels::TWissel*>(b.WisselObject(11));
  // The rule was stored as 10 and then 11 for position 1. Asking with the turnouts swapped still
  // finds it, while another position does not.
  EXPECT_EQ(b.FormTool->HeeftOverloopRegel(1, w11, w10), 1);
  EXPECT_EQ(b.FormTool->HeeftOverloopRegel(0, w10, w11), 0);
}

TEST_F(OntwerpBestand, SoortTekstKiestHetElement) {
  struct Geval {
    const char* soort;
    Wissels::TElementSoort verwacht;
    Wissels::TStootBlokRichting richting;
  };
  // Letter case does not matter for the kind, but it does for the direction: bh is a buffer stop,
  // yet gets sbrRBLO instead of sbrHorizontaal. A single B has no second letter and is a turnout.
  const Geval gevallen[] = {
      {"bh", Wissels::TElementSoort::StootBlok, Wissels::sbrRBLO},
      {"BH", Wissels::TElementSoort::StootBlok, Wissels::sbrHorizontaal},
      {"BL", Wissels::TElementSoort::StootBlok, Wissels::sbrLBRO},
      {"s**B", Wissels::TElementSoort::Sein, Wissels::sbrUnknown},
      {"o1", Wissels::TElementSoort::Ontkoppel, Wissels::sbrUnknown},
      {"B", Wissels::TElementSoort::Wissel, Wissels::sbrUnknown},
      {"*", Wissels::TElementSoort::Draaischijf, Wissels::sbrUnknown},
      {"@", Wissels::TElementSoort::Schakelaar, Wissels::sbrUnknown},
      {"#", Wissels::TElementSoort::Perron, Wissels::sbrUnknown},
      {"P", Wissels::TElementSoort::Pijl, Wissels::sbrUnknown},
      {"35", Wissels::TElementSoort::Wissel, Wissels::sbrUnknown},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.soort);
    // Every case replaces the drawing by one element with id 5, so nothing of the previous case
    // can be found by mistake.
    SchrijfBaanBestand([&] { SchrijfWiss(Wiss(5, g.soort)); });
    Tf_baan& b = Laad();
    Wissels::TWisselPre* e = b.WisselObject(5);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GeefSoort(), g.verwacht);
    // The direction is compared for buffer stops only; sbrUnknown in the other rows just fills the
    // column.
    if (auto* s = dynamic_cast<Wissels::TStootBlok*>(e)) {
      EXPECT_EQ(s->Richting, g.richting);
    }
  }
}

TEST_F(OntwerpBestand, ZonderPaginasEnPlaatsingen) {
  // Only blocks are written, without pages or placements, so the loader has to supply a page and
  // lay out the blocks itself.
  SchrijfBlokken([] {
    for (int i = 1; i <= 23; ++i) SchrijfBlok(Blok(i, i));
  });
  Tf_baan& b = Laad();
  ASSERT_EQ(b.tab_pagina->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(b.tab_pagina->tabText(0)), "Pagina 1");
  // Ten in a row, three rows.
  const std::pair<int, std::pair<int, int>> verwacht[] = {{1, {1, 1}}, {10, {163, 1}}, {11, {1, 19}}, {23, {37, 37}}};
  // Columns and rows are both 18 apart, starting at 1. Block 10 is the tenth in its row, at 1 + 9
  // * 18 = 163; block 23 is the third in the third row, at 1 + 2 * 18 = 37 both ways.
  for (const auto& [id, plek] : verwacht) {
    SCOPED_TRACE(id);
    u_bnvar::TBlokBaan::TPlaatsingRecord p;
    ASSERT_TRUE(b.BepaalBlok(id)->GeefPlaatsing(0, p));
    EXPECT_EQ(p.Pagina, 0);
    EXPECT_EQ(p.Links, plek.first);
    EXPECT_EQ(p.Boven, plek.second);
  }
}

// Routes of one number between different blocks keep their order: each save
// after a load is the same.
TEST_F(OntwerpBestand, GelijkeRouteNummersWisselenNietBijLaden) {
  Blokken();
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    SchrijfWiss(Wiss(11, "35", 2));
    // Both routes have number 0 and end at 106, so the number alone cannot decide their order.
    SchrijfWstr(Route(101, 106, 0, 0, 10));
    SchrijfWstr(Route(102, 106, 0, 0, 11));
  });
  Laad();
  const std::string eerste = Bewaar();
  Laad();
  EXPECT_EQ(Bewaar(), eerste);
  const auto wstr = Regels("WSTR");
  ASSERT_EQ(wstr.size(), 2u);
  // A WSTR line names the destination block before the origin, so this is the route from 101 to
  // 106. A result of 0 from rfind means that the line starts with the text.
  EXPECT_EQ(wstr[0].rfind("WSTR\t106\t101\t", 0), 0u) << wstr[0];
}

TEST_F(OntwerpBestand, RouteZonderVerbindingOfElementValtWeg) {
  // The second route below does have a valid pair of blocks; it is dropped only because nothing
  // remains in it.
  Blokken();
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    // 102 -> 101 are no neighbours.
    SchrijfWstr(Route(102, 101, 0, 0, 10));
    // The element 77 is gone: a line entry without a line.
    SchrijfWstr(Route(101, 106, 0, 0, 77));
  });
  Laad();
  Bewaar();
  EXPECT_TRUE(Regels("WSTR").empty());
}

TEST_F(OntwerpBestand, VrijgaveRegelsVanOudFormaatWordenOmgezet) {
  Blokken();
  // A route line of format 1: no field 12, release points in the older coding.
  SchrijfBaanBestand([] {
    SchrijfWiss(Wiss(10, "35", 1));
    // Written as a raw line, because the record writer would produce the current layout and leave
    // nothing to convert.
    SchrijfRegelBaan("WSTR\t106\t101\t0\t0\t0\t0\t0\t10\t0\t0\t0\t\t0\tFALSE\t\t-1\t\t\t0\t0\t"
                     "20|0|255|J,21|-1|3|N,22|x|1|N,23|1201|1|N\t");
  });
  // Must come before Laad: the stored format number decides whether the release points are
  // converted.
  ZetConv("wstr", 1);
  Tf_baan& b = Laad();
  ASSERT_EQ(b.WisselStraat.size(), 1u);
  // Values of zero and below move down by 10000, so 0 becomes -10000 and -1 becomes -10001. The
  // positive 1201 and the text x stay as they are.
  EXPECT_EQ(b.WisselStraat[0]->VrijgaveTekst, "20|-10000|255|J,21|-10001|3|N,22|x|1|N,23|1201|1|N");
  // Written back in the current form, and read as stored from then on.
  Bewaar();
  // The save has to raise the format number along with the new coding, or the next load would
  // convert the same values a second time.
  EXPECT_EQ(GeefConv("wstr"), 3);
  Laad();
  EXPECT_EQ(baan->WisselStraat[0]->VrijgaveTekst, "20|-10000|255|J,21|-10001|3|N,22|x|1|N,23|1201|1|N");
}

// A text whose shown caption is empty (a logical-action text shown as true)
// is still written: what counts is the text as entered.
TEST_F(OntwerpBestand, LogischeActieTekstZonderBijschriftBlijft) {
  SchrijfBaanBestand([] { SchrijfBaan(Tekst("@||Uit", 0, 10, 10, 12)); });
  Tf_baan& b = Laad();
  b.pop_newlogactClick();
  Bewaar();
  // The first BAAN line is the page that the loader added, as the test wrote none; the text is the
  // second.
  ASSERT_EQ(Regels("BAAN").size(), 2u);
  EXPECT_NE(Regels("BAAN")[1].find("\t@||Uit\t"), std::string::npos);
}

// TAB, CR and LF inside a text become spaces: the fields after it stay put.
TEST_F(OntwerpBestand, TekensDieVeldenSplitsenWordenSpaties) {
  SchrijfBaanBestand([] { SchrijfBaan(Pagina("Station")); });
  Tf_baan& b = Laad();
  // The tab goes straight into the page title, and below into the text object, so that the save
  // itself has to deal with the separators.
  b.tab_pagina->setTabText(0, QString("Sta\ttion"));
  TFileBaan r = Tekst("Perron", 0, 10, 20);
  u_f_baan::TTekst* t = b.MaakTekst(0, nullptr, &r, 0, 0);
  ASSERT_TRUE(t);
  t->InvoerTekst = "Perron\t3\r\nrechts";
  Bewaar();
  Laad();
  ASSERT_EQ(baan->Teksten.size(), 1u);
  // Each separator becomes one space of its own: the tab gives one, and CR with LF gives two.
  EXPECT_EQ(baan->Teksten[0]->InvoerTekst, "Perron 3  rechts");
  // Position and font are checked because a tab left in the text would shift the fields behind it.
  EXPECT_EQ(baan->Teksten[0]->x(), 10);
  EXPECT_EQ(baan->Teksten[0]->FontNaam, "ARIAL");
  EXPECT_EQ(platform::NaarAnsi(baan->tab_pagina->tabText(0)), "Sta tion");
}

TEST_F(OntwerpBestand, TekstVeldHoudtDeVeldenOpHunPlaats) {
  // The escape character stays, since stored texts use it between their own parts; only characters
  // that split fields or lines are replaced.
  const std::pair<const char*, const char*> gevallen[] = {
      {"Perron\t3", "Perron 3"}, {"a\r\nb", "a  b"}, {"\n", " "}, {"\x1B" "1", "\x1B" "1"}};
  for (const auto& [in, uit] : gevallen) {
    SCOPED_TRACE(in);
    TTagRegel r("BLOK");
    // The number after the text shows that the next field is still in its place; every field, the
    // last one too, ends with a tab.
    r.Tekst(in).Getal(7);
    EXPECT_EQ(r.Regel(), std::string("BLOK\t") + uit + "\t7\t");
  }
  // The block file's texts as well.
  SchrijfBlokken([] {
    TFileBlok b = Blok(101, 1);
    b.Omschrijving = "Perron\t3";
    SchrijfBlok(b);
  });
  OpenBlok(0, "", Map());
  // RecBlok holds the record that was just read, so a failed read has to end the test before its
  // fields are used.
  ASSERT_TRUE(LeesBlok());
  EXPECT_EQ(RecBlok->Omschrijving, "Perron 3");
  EXPECT_EQ(RecBlok->BlokNr, 1);
  SluitBlok();
}

TEST_F(OntwerpBestand, MislukteSchrijfstapLaatHetOudeBestand) {
  RijkeBaan();
  // Taken before any save, so every failed attempt is compared with the file as it was first
  // written.
  const std::string oud = Inhoud();
  const platform::SchrijfStap stappen[] = {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven,
                                           platform::SchrijfStap::Flushen, platform::SchrijfStap::Hernoemen};
  for (platform::SchrijfStap stap : stappen) {
    SCOPED_TRACE(static_cast<int>(stap));
    Tf_baan& b = Laad();
    // Marks the drawing as changed; after the failure the save button must still be enabled, so
    // that the user can try again.
    b.Gewijzigd();
    vanger.berichten.clear();
    // The forced failure stays set until it is replaced by Geen, which has to happen before the
    // next round.
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(b.WegSchrijven());
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    EXPECT_EQ(Inhoud(), oud);
    // The new contents first go to baan.new, and a failed save must not leave that file behind,
    // whichever step went wrong.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Map() + "baan.new")));
    EXPECT_TRUE(vanger.Bevat("Fout gekonstateerd bij het wegschrijven. Er is niets verwerkt!"));
    EXPECT_TRUE(bewaar->isEnabled());
    EXPECT_FALSE(b.BaanGeschreven);
  }
}

// Lines are numbered in list order in the file; every reference follows.
TEST_F(OntwerpBestand, VerwijderdeLijnHernummertVerwijzingen) {
  Blokken();
  SchrijfBaanBestand([] {
    for (uint16_t n : {1, 2, 3, 4}) {
      SchrijfLijn(Lijn(n, 0, 10, 10 * n));
      SchrijfLijn(Lijn(n, 1, 50, 10 * n));
    }
    TFileLibl l;
    l.BlokID = 101;
    l.LijnNr = 3;
    SchrijfLibl(l);
    SchrijfWstr(Route(101, 106, 0, 0, 0, 4));
    TFileBzwl bz;
    bz.BezetNr = 11;
    bz.LijnNr = 4;
    SchrijfBzwl(bz);
  });
  Tf_baan& b = Laad();
  b.VerwijderLijn(b.ZoekLijnen(2));
  Bewaar();
  const auto lijn = Regels("LIJN");
  ASSERT_EQ(lijn.size(), 6u);
  EXPECT_EQ(lijn[4].rfind("LIJN\t3\t0\t10\t40\t", 0), 0u) << lijn[4];
  EXPECT_EQ(Regels("LIBL"), std::vector<std::string>{"LIBL\t101\t2\t0\t0\t0\t"});
  ASSERT_EQ(Regels("WSTR").size(), 1u);
  EXPECT_EQ(Regels("WSTR")[0].rfind("WSTR\t106\t101\t3\t", 0), 0u) << Regels("WSTR")[0];
  EXPECT_EQ(Regels("BZWL"), std::vector<std::string>{"BZWL\t11\t0\t3\t0\t0\t"});
}

// A signal code whose sixth character is no digit is kept with its type.
TEST_F(OntwerpBestand, OngeldigeSeinCodeHoudtHetSein) {
  // The sixth character of this code is X, where a digit is expected.
  SeinDefinitie(8, "N2BROX", false);
  SchrijfBaanBestand([] {
    TFileWiss s = Wiss(20, "S**L", 3, "0,10,10,L");
    s.SeinID = 8;
    SchrijfWiss(s);
  });
  Laad();
  EXPECT_EQ(baan->LijstMetSeinen.size(), 1u);
  Bewaar();
  ASSERT_EQ(Regels("WISS").size(), 1u);
  EXPECT_NE(Regels("WISS")[0].find("\tS**L\t"), std::string::npos) << Regels("WISS")[0];
  bool gelogd = false;
  // One log line with the code in it is enough, wherever it stands among the others.
  for (const std::string& r : vanger.logregels) gelogd |= r.find("N2BROX") != std::string::npos;
  EXPECT_TRUE(gelogd);
}

}  // namespace
