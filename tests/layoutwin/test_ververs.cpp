// The live diagram while running: repainting after a block change, pages,
// the computed texts, the markers of a locomotive, the display settings and
// the window messages of the element controls.
#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <map>

#include "u_besturingsloop.h"
#include "baovhulp.h"
#include "u_bnvar.h"
#include "u_f_mdi_modelvenster.h"
#include "u_f_mdi_runwerk.h"
#include "u_kruising.h"
#include "u_lok_rij.h"
#include "u_loopstatistiek.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varfilsnel.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "wm.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// The message tests write their codes as offsets from this base, so WM + 0x0A below is WM_USER
// plus ten.
constexpr int WM = platform::WM_USER;

// A main window that records what the diagram asks of it, standing in for
// the crossing link the model host sends to as well.
class VerversMdi : public u_f_mdi::Tf_mdi, public u_kruising::TKruisingBerichten {
 public:
  VerversMdi() {
    // Puts this object in the model host's crossing slot, so what the host sends there arrives in
    // StuurNaarKruising below and is recorded.
    Model().Delen.Kruising = this;
    // Both helpers keep a reference back to this window and are handed over as owned objects; they
    // write into the lists below.
    ZetModelVenster(std::make_unique<Venster>(*this));
    ZetRunWerk(std::make_unique<Werk>(*this));
  }
  // Communication on or off, as its menu item shows it.
  void ZetCommunicatie(bool Aan) { ma_centrale->setChecked(Aan); }
  // Each pair is a message code with its text. The crossing list pairs a code with a number, the
  // action list an action id with the value asked for.
  std::vector<std::pair<int, std::string>> server;
  std::vector<std::pair<int, int>> kruising;
  std::vector<std::pair<int32_t, bool>> acties;
  std::vector<u_lok::TLokRij*> rijwindows;
  std::vector<std::string> log;
  std::vector<u_varrdn::TBlok*> gestoptKnipperen;
  // Scripted answers for Venster: a test sets them to decide which locomotive the drive window
  // shows and whether that window follows the train.
  u_lok::TLokRij* rijvensterLok = nullptr;
  bool treinVolgen = false;

  // The cycle's calls of the diagram.
  using u_f_mdi::Tf_mdi::TekenGewijzigd;
  // The crossing reports itself as not connected in every test, yet
  // ElementMessagesReachTheMainWindowsServices still expects its three sends to be recorded.
  bool IsKruisingVerbonden() const override { return false; }
  void StuurNaarKruising(int Code, int Nummer) override { kruising.emplace_back(Code, Nummer); }
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }
  // What the model host asks of the drive windows, the menus and a block's blinking.
  struct Venster : TModelVenster {
    explicit Venster(VerversMdi& m) : TModelVenster(m), t(m) {}
    void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t) override { t.rijwindows.push_back(Lok); }
    // Repeats are kept, so the length of the list tells how often the stop was asked for, even for
    // the same block.
    void BlokStopKnipperen(u_varrdn::TBlok* Blok) override { t.gestoptKnipperen.push_back(Blok); }
    u_lok::TLokRij* GeefRijvensterLok() override { return t.rijvensterLok; }
    bool IsTreinVolgen() override { return t.treinVolgen; }
    VerversMdi& t;
  };

 protected:
  void StuurNaarServerTekst(uint8_t Code, const std::string& Tekst) override { server.emplace_back(Code, Tekst); }

 private:
  struct Werk : TRunWerk {
    explicit Werk(VerversMdi& m) : TRunWerk(m), v(m) {}
    VerversMdi& v;
    void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) override {
      // Stores the id rather than the pointer, so the record does not depend on how long the
      // action list lives.
      v.acties.emplace_back(Actie->id, Waarde);
    }
  };
};

// A stand-in block group the diagram asks its values of.
struct Groep {
  // The largest int32_t value stands for no known waiting time: BlockGroupTexts expects it to
  // appear as "---".
  int32_t wachttijd = 2147483647;
  int vertraagSoort = 0;
  std::string eersteLok, tweedeLok, volgorde;
  bool toontVolgorde = false;
};

// The diagram with scripted block groups and a scripted running state.
class TestBaov : public Tf_baov {
 public:
  using Tf_baov::Tf_baov;
  // A std::map keeps its elements in place when others are added, so a group pointer given out
  // earlier stays valid while a test adds groups.
  std::map<int32_t, Groep> groepen;
  bool rijdend = false;
  u_varrdn::TBlok* laatsteGereserveerd = nullptr;

  // The address of a Groep travels through the diagram disguised as a TOpstelSpoor pointer. It is
  // no such object, so whatever the diagram wants to know of it has to come through the overrides
  // below, which turn it back with G. Reading a member of TOpstelSpoor through it would read the
  // wrong memory. An unknown id gives null, and find is used so that asking does not create a
  // group.
  u_varrdn::TOpstelSpoor* GroepVan(int32_t Id) {
    auto it = groepen.find(Id);
    return it == groepen.end() ? nullptr : reinterpret_cast<u_varrdn::TOpstelSpoor*>(&it->second);
  }

 protected:
  // Valid just for pointers that came from GroepVan; there is no check, and null would be
  // dereferenced.
  static Groep& G(u_varrdn::TOpstelSpoor* g) { return *reinterpret_cast<Groep*>(g); }
  u_varrdn::TOpstelSpoor* ZoekBlokgroep(int32_t Id) override { return GroepVan(Id); }
  int32_t BlokgroepWachttijd(u_varrdn::TOpstelSpoor* g) override { return G(g).wachttijd; }
  int BlokgroepVertraagSoort(u_varrdn::TOpstelSpoor* g) override { return G(g).vertraagSoort; }
  std::string BlokgroepLokTekst(u_varrdn::TOpstelSpoor* g, int Welke) override {
    // One selects the first locomotive; any other value gives the second.
    return Welke == 1 ? G(g).eersteLok : G(g).tweedeLok;
  }
  std::string BlokgroepVolgorde(u_varrdn::TOpstelSpoor* g, u_lok::TLokRij*) override { return G(g).volgorde; }
  bool BlokgroepToontVolgorde(u_varrdn::TOpstelSpoor* g) override { return G(g).toontVolgorde; }
  // The answer is the same for whichever locomotive is asked about, as is the last reserved block
  // below.
  bool IsLokRijdend(u_lok::TLokRij*) override { return rijdend; }
  u_varrdn::TBlok* LaatsteGereserveerdBlok(u_lok::TLokRij*) override { return laatsteGereserveerd; }
};

// Counts the paint events of the widgets it watches.
class VerfTeller : public QObject {
 public:
  std::map<QObject*, int> aantal;
  // The counter is itself the event filter. Qt drops a filter object when it is destroyed, so the
  // widgets may outlive the counter.
  void Volg(QWidget* w) { w->installEventFilter(this); }
  // Looks up without inserting: a widget that was never painted reads as 0.
  int operator[](QObject* o) const {
    auto it = aantal.find(o);
    return it == aantal.end() ? 0 : it->second;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Qt merges pending update requests for a widget, so this counts paint events delivered, not
    // requests made. Returning false lets the widget go on to handle the event itself.
    if (e->type() == QEvent::Paint) ++aantal[o];
    return false;
  }
};

// The tick clock stands still until the test moves it.
class StilleKlok {
 public:
  // The value is static because the lambda captures nothing and Verder is static too. Setting it
  // here makes every test with this clock start at 1000, whatever an earlier one left behind.
  StilleKlok() {
    waarde_ = 1000;
    u_tick::ZetSysteemTeller([] { return waarde_; });
  }
  // Hands over an empty function, so the scripted counter does not stay installed for later tests.
  ~StilleKlok() { u_tick::ZetSysteemTeller({}); }
  static void Verder(uint32_t ms) { waarde_ += ms; }

 private:
  static inline uint32_t waarde_ = 0;
};

void VerwerkEvents() {
  // Handling one event can post another, such as a paint after a show, so several rounds are run
  // instead of one.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A text record of the layout file.
TFileBaan Tekst(const std::string& tekst, int pagina = 0, int links = 10, int boven = 10) {
  TFileBaan t;
  t.Soort = "L";
  t.Tekst = tekst;
  t.Pagina = static_cast<uint16_t>(pagina);
  t.Left = links;
  t.Top = boven;
  return t;
}

class Ververs : public BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    // The main window that is there goes first, so that it and its replacement do not exist side
    // by side.
    mdi.reset();
    auto m = std::make_unique<VerversMdi>();
    // Keeps the derived type at hand for the recorded lists. The pointer is borrowed: mdi owns the
    // object and must not be replaced while vm is in use.
    vm = m.get();
    mdi = std::move(m);
    // Without this a block change would wait for the cycle even with communication off, as
    // WhileTheModelIsNotLoadedABlockChangeWaitsForTheCycle shows.
    mdi->BaanGeladen = true;
    // TearDown puts these back by position, so a setting added here needs the matching index
    // there.
    bewaardeInstellingen_ = {u_varia::ToonNrs, u_varia::ToonInfo, u_varia::ToonTabNrs, u_varia::ToonVolgorde,
                             u_varia::ToonOnzicht, u_varia::ToonLokNr};
  }
  void TearDown() override {
    // The lists and blocks hold plain pointers to run records that lokken_ owns. They are emptied
    // before the base class takes its own things down, so nothing refers to a record that is about
    // to go.
    mdi->LokRijen.clear();
    mdi->VerhoogdeVoorrang.clear();
    for (auto* b : mdi->Blokken) b->Lok = nullptr;
    // These lists are globals; a test that fills them would otherwise leave its counters and
    // actions to the next one.
    u_varfil::LijstAclo.reset();
    u_varfil::LijstTelf.reset();
    u_varia::ToonNrs = bewaardeInstellingen_[0];
    u_varia::ToonInfo = bewaardeInstellingen_[1];
    u_varia::ToonTabNrs = bewaardeInstellingen_[2];
    u_varia::ToonVolgorde = bewaardeInstellingen_[3];
    u_varia::ToonOnzicht = bewaardeInstellingen_[4];
    u_varia::ToonLokNr = bewaardeInstellingen_[5];
    // Set to a fixed value instead of a saved one. DefTijd and BztPntZicht are not handled here:
    // the tests that change them set them back themselves.
    u_f_baov::BaovDefPag = true;
    BaovTest::TearDown();
  }

  // Does the building by hand so that the diagram is a TestBaov. The layout has to be written
  // first, as the tests do, and the pages are read before the elements are built. The returned
  // reference lives as long as mdi->Baanoverzicht is not replaced.
  TestBaov& BouwTest() {
    auto baov = std::make_unique<TestBaov>(&mdi->Model());
    TestBaov* p = baov.get();
    mdi->Baanoverzicht = std::move(baov);
    p->LeesPaginas();
    p->BouwBaanoverzicht();
    return *p;
  }

  // A run record kept by the test; the model's list only points at it.
  u_lok::TLokRij* Lok() {
    // Each record has its own allocation, so pointers given out earlier stay valid when the vector
    // grows. The records go with the fixture, after TearDown has run.
    lokken_.push_back(std::make_unique<u_lok::TLokRij>());
    return lokken_.back().get();
  }

  VerversMdi* vm = nullptr;
  platform::BerichtVanger vanger;

 private:
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken_;
  std::vector<bool> bewaardeInstellingen_;
};

// ---------------------------------------------------------------------------
// Repainting after a block change

TEST_F(Ververs, ABlockChangeRepaintsAtOnceWithCommunicationOffAndAtTheNextCycleWithItOn) {
  SchrijfBaan([] {
    // The position text begins with the page number, followed by left and top.
    SchrijfWiss(Wiss(1, "13", 1, "0,100,100,"));
    SchrijfWiss(Wiss(2, "13", 2, "1,40,10,"));   // on page 1: not shown
  });
  Tf_baov& b = Bouw();
  // A hidden widget gets no paint events, so the diagram is shown, and its first paints are worked
  // off before the counter starts watching. That way the counts below start at zero.
  b.show();
  VerwerkEvents();
  VerfTeller teller;
  Wissels::TWissel* zichtbaar = b.ZoekWisselOpId(1);
  Wissels::TWissel* anderePagina = b.ZoekWisselOpId(2);
  teller.Volg(zichtbaar);
  teller.Volg(anderePagina);

  vm->ZetCommunicatie(false);
  // With the model loaded and communication off the change is painted straight away, so no mark is
  // left for the cycle.
  b.MeldWijziging(nullptr);
  EXPECT_FALSE(b.TeTekenen);
  VerwerkEvents();
  EXPECT_EQ(teller[zichtbaar], 1);
  EXPECT_EQ(teller[anderePagina], 0);

  vm->ZetCommunicatie(true);
  b.MeldWijziging(nullptr);
  EXPECT_TRUE(b.TeTekenen);
  VerwerkEvents();
  // Still one: events have been handled, but with communication on the change is just marked and
  // waits for TekenGewijzigd.
  EXPECT_EQ(teller[zichtbaar], 1);
  // The cycle's turn.
  vm->TekenGewijzigd();
  EXPECT_FALSE(b.TeTekenen);
  VerwerkEvents();
  EXPECT_EQ(teller[zichtbaar], 2);
  EXPECT_EQ(teller[anderePagina], 0);

  // While painting is off (close-down) nothing is marked.
  b.StopTekenen();
  b.MeldWijziging(nullptr);
  EXPECT_FALSE(b.TeTekenen);
}

// A block that reports its change is repainted where it shows itself (its
// panel, and its line set with the elements on it); the rest of the diagram
// is left alone. A line set that changes paints only its own area.
TEST_F(Ververs, AReportedBlockRepaintsOnlyItsOwnPlacesAndALineSetOnlyItsArea) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(2, "13", 2, "0,300,300,"));  // far from the block
    SchrijfWiss(Wiss(3, "13", 3, "0,150,40,"));   // on the block's line set
    // Two records with the same line number and indexes 0 and 1 form one set, running from
    // (120,44) to (180,44). Turnout 3 at (150,40) lies over it; turnout 2 at (300,300) is well
    // outside.
    for (int i = 0; i < 2; ++i) {
      u_varfilbaan::TFileLijn l;
      l.LijnNr = 1;
      l.Index = static_cast<uint16_t>(i);
      l.X = 120 + 60 * i;
      l.Y = 44;
      u_varfilbaan::SchrijfLijn(l);
    }
  });
  Tf_baov& b = Bouw();
  b.show();
  VerwerkEvents();
  Wissels::TWissel* ver = b.ZoekWisselOpId(2);
  Wissels::TWissel* opLijn = b.ZoekWisselOpId(3);
  u_bnvar::TLijnen* lijn = b.ZoekLijnen(1);
  ASSERT_NE(lijn, nullptr);
  u_varrdn::TBlok blok;
  blok.Plaatsingen = {"P0", "95", "97"};
  // Ties the block to the diagram's line set, through which its report reaches the turnout lying
  // on that set.
  blok.Lijnen.push_back(lijn);
  ASSERT_NE(blok.MaakPaneel(&b), nullptr);
  blok.Paneel->show();  // a panel on the page shown
  VerwerkEvents();
  VerfTeller teller;
  for (QWidget* w : {static_cast<QWidget*>(ver), static_cast<QWidget*>(opLijn)}) teller.Volg(w);

  // With communication on, the block's report is held until TekenGewijzigd, so the mark can be
  // checked before the painting.
  vm->ZetCommunicatie(true);
  blok.Status = 2;
  blok.ToonStatus();  // reports the change to the diagram
  EXPECT_TRUE(b.TeTekenen);
  vm->TekenGewijzigd();
  VerwerkEvents();
  EXPECT_EQ(teller[opLijn], 1);
  EXPECT_EQ(teller[ver], 0);

  // The line set alone: its area, not the window.
  lijn->ZetToestand(lijn->Toestand == 1 ? 0 : 1);
  VerwerkEvents();
  EXPECT_EQ(teller[opLijn], 2);
  EXPECT_EQ(teller[ver], 0);

  // A report without its block: every control shown, as before.
  b.MeldWijziging(&blok);
  b.MeldWijziging(nullptr);
  vm->TekenGewijzigd();
  VerwerkEvents();
  EXPECT_EQ(teller[ver], 1);
}

TEST_F(Ververs, WhileTheModelIsNotLoadedABlockChangeWaitsForTheCycle) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 1)); });
  Tf_baov& b = Bouw();
  // The unloaded model is what makes the difference: the next test makes the same call with the
  // model loaded and gets its painting without a cycle call.
  mdi->BaanGeladen = false;
  b.MeldWijziging(nullptr);
  EXPECT_TRUE(b.TeTekenen);
}

TEST_F(Ververs, OnlyArrowsThatShowAndPlatformsThatAskForItArePainted) {
  SchrijfBaan([] {
    TFileWiss pijl = Wiss(1, "P", 0, "0,10,10,");
    pijl.AltijdInit = true;   // shown only while occupied
    SchrijfWiss(pijl);
    // A repaint of one widget can also reach widgets that overlap it, so this platform lies apart
    // to keep its count at zero.
    SchrijfWiss(Wiss(2, "#", 0, "0,300,300,"));   // away from the others
    TFileWiss perron = Wiss(3, "#", 0, "0,40,40,");
    perron.Veld28 = true;     // always repainted
    SchrijfWiss(perron);
  });
  Tf_baov& b = Bouw();
  b.show();
  VerwerkEvents();
  VerfTeller teller;
  Wissels::TPijl* pijl = b.ZoekPijl(1);
  std::vector<Wissels::TPerron*> perrons = Van<Wissels::TPerron>(b);
  ASSERT_TRUE(pijl);
  ASSERT_EQ(perrons.size(), 2u);
  // Makes the arrow appear before counting starts, so that the paint caused by showing it is not
  // counted.
  pijl->SetBezet(true);
  VerwerkEvents();
  for (auto* p : perrons) teller.Volg(p);
  teller.Volg(pijl);
  b.MeldWijziging(nullptr);
  VerwerkEvents();
  EXPECT_EQ(teller[pijl], 1);
  EXPECT_EQ(teller[perrons[0]], 0);
  EXPECT_EQ(teller[perrons[1]], 1);
  pijl->SetBezet(false);
  VerwerkEvents();
  // Hiding the arrow may cause paint events of its own, so the count is taken after those are done
  // and compared with itself rather than with a fixed number.
  const int voor = teller[pijl];
  b.MeldWijziging(nullptr);
  VerwerkEvents();
  EXPECT_EQ(teller[pijl], voor);
}

// ---------------------------------------------------------------------------
// Pages

TEST_F(Ververs, APageSwitchShowsOnlyThatPagesElementsMarkersAndTexts) {
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("Station"));
    u_varfilbaan::SchrijfBaan(Pagina("Depot"));
    SchrijfWiss(Wiss(1, "13", 1, "0,10,10,"));
    SchrijfWiss(Wiss(2, "13", 2, "1,10,10,"));
    TFileInbl m;
    m.InblID = 7;
    m.Pagina = 1;
    m.MidLeft = 50;
    m.MidTop = 50;
    SchrijfInbl(m);
    u_varfilbaan::SchrijfBaan(Tekst("Hal", 0));
    u_varfilbaan::SchrijfBaan(Tekst("Loods", 1));
    TFileBaan info = Tekst("Uitleg", 1);
    info.SpecInfo = true;
    u_varfilbaan::SchrijfBaan(info);
  });
  u_varia::BztPntZicht = 1;   // markers always shown on their page
  Tf_baov& b = Bouw();
  Wissels::TWissel* op0 = b.ZoekWisselOpId(1);
  Wissels::TWissel* op1 = b.ZoekWisselOpId(2);
  // The two page records are written with the same record type but do not end up among the texts.
  ASSERT_EQ(b.Teksten.size(), 3u);
  // Changing the setting does nothing visible by itself; the page switch that follows reads it.
  // The same goes for switching it on further down.
  u_varia::ToonInfo = false;

  b.KiesPagina(1);
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
  EXPECT_FALSE(op0->IsZichtbaar());
  EXPECT_TRUE(op1->IsZichtbaar());
  // The diagram itself is never shown in this test, so isVisible would be false throughout.
  // isVisibleTo tells whether the marker would show if the diagram did.
  EXPECT_TRUE(b.ZoekInBlok(7)->isVisibleTo(&b));
  EXPECT_FALSE(b.Teksten[0]->isVisibleTo(&b));
  EXPECT_TRUE(b.Teksten[1]->isVisibleTo(&b));
  EXPECT_FALSE(b.Teksten[2]->isVisibleTo(&b)) << "information texts are off";

  u_varia::ToonInfo = true;
  // Goes through the tab bar instead of KiesPagina, as a click by the user would; both ways must
  // leave the same elements visible.
  b.tab_pagina->setCurrentIndex(0);   // the tab change itself
  EXPECT_TRUE(op0->IsZichtbaar());
  EXPECT_FALSE(op1->IsZichtbaar());
  EXPECT_FALSE(b.ZoekInBlok(7)->isVisibleTo(&b));
  EXPECT_TRUE(b.Teksten[0]->isVisibleTo(&b));
  b.KiesPagina(1);
  EXPECT_TRUE(b.Teksten[2]->isVisibleTo(&b));
  u_varia::BztPntZicht = 0;
}

TEST_F(Ververs, TheStartPageComesBackOnlyWhenTheMenuItemIsSet) {
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("Station"));
    // The second argument marks this page as the start page, so tab 1 and not tab 0 is the one to
    // return to.
    u_varfilbaan::SchrijfBaan(Pagina("Depot", true));
  });
  Tf_baov& b = Bouw();
  b.ToonStartPagina();
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
  b.KiesPagina(0);
  // With the setting off the call leaves the chosen page alone, so tab 0 stays.
  u_f_baov::BaovDefPag = false;
  b.ToonStartPagina();
  EXPECT_EQ(b.tab_pagina->currentIndex(), 0);
  // The main window's cycle calls it when the return time has passed.
  u_f_baov::BaovDefPag = true;
  vm->RunWerk().ToonStartPagina();
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
}

TEST_F(Ververs, ChoosingAPageRestartsTheReturnTime) {
  // Made before the diagram is built, so the moments below come from the standing clock and can be
  // compared exactly.
  StilleKlok klok;
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("Station"));
    u_varfilbaan::SchrijfBaan(Pagina("Depot"));
  });
  Tf_baov& b = Bouw();
  const int bewaard = u_varia::DefTijd;
  u_varia::DefTijd = 5000;
  // Starts with the return time not running, so the value found after KiesPagina must have been
  // set by it: 1000 + 5000 = 6000.
  mdi->DefTabMoment = u_tick::kNietGewapend;
  b.KiesPagina(1);
  EXPECT_EQ(mdi->DefTabMoment, u_tick::GeefTickCount() + 5000);
  // Moving the mouse over the window while another tab than the start page
  // is shown restarts it too; on the start page it does not.
  StilleKlok::Verder(700);
  // sendEvent delivers at once and does not take ownership, so one event on the stack can be sent
  // twice. After the 700 ms the moment becomes 1700 + 5000 = 6700.
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&b, &beweeg);
  EXPECT_EQ(mdi->DefTabMoment, u_tick::GeefTickCount() + 5000);
  // Neither page was marked as the start page; page 0 then counts as such. The moment is read
  // after the switch, because choosing a page may set it as well.
  b.KiesPagina(0);
  const int64_t gezet = mdi->DefTabMoment;
  StilleKlok::Verder(700);
  QCoreApplication::sendEvent(&b, &beweeg);
  EXPECT_EQ(mdi->DefTabMoment, gezet);
  u_varia::DefTijd = bewaard;
}

TEST_F(Ververs, DraggingOurPayloadOverTheTabSetSelectsTheTabUnderTheCursor) {
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("Station"));
    u_varfilbaan::SchrijfBaan(Pagina("Depot"));
  });
  Tf_baov& b = Bouw();
  // The tab bar needs to be shown and laid out before tabRect gives a usable rectangle; the
  // assertion below stops the test if it is still empty.
  b.show();
  b.tab_pagina->show();
  b.tab_pagina->adjustSize();
  VerwerkEvents();
  ASSERT_FALSE(b.tab_pagina->tabRect(1).isEmpty());
  const QPoint tweede = b.tab_pagina->tabRect(1).center();
  struct Geval {
    u_sleep::TSleepBron bron;
    int tab;
  };
  // An uncoupler being dragged leaves the tab as it is; the other four sources select the tab
  // under the cursor.
  const Geval gevallen[] = {
      {u_sleep::TSleepBron::Ontkoppelaar, 0}, {u_sleep::TSleepBron::Blok, 1},
      {u_sleep::TSleepBron::HandPunt, 1},     {u_sleep::TSleepBron::OverzichtRij, 1},
      {u_sleep::TSleepBron::InBlok, 1},
  };
  for (const Geval& g : gevallen) {
    // Starting from tab 0 each time makes a result of 0 mean that nothing was selected.
    b.tab_pagina->setCurrentIndex(0);
    auto data = u_sleep::MaakMime({g.bron, 3});
    b.SleepOverTabs(data.get(), tweede);
    EXPECT_EQ(b.tab_pagina->currentIndex(), g.tab) << static_cast<int>(g.bron);
  }
}

// ---------------------------------------------------------------------------
// Computed texts

TEST_F(Ververs, KoppelTekstenLinksTheComputedTextsAndClearsThem) {
  // Made before the diagram, so that the texts naming block 10 find it while they are built.
  u_varrdn::TBlok* blok = Blok(10, 1);
  SchrijfBaan([] {
    auto tekst = [](const std::string& t, int soort, int32_t blok = -1, int blokTekst = 0) {
      TFileBaan r = Tekst(t);
      r.ToonTekstVan = static_cast<uint8_t>(soort);
      r.BlokID = blok;
      r.BlokText = static_cast<uint8_t>(blokTekst);
      u_varfilbaan::SchrijfBaan(r);
    };
    tekst("vast", 0);
    tekst("km @", 4);
    tekst("teller", 2);     // no counter id: nothing
    // Value 1 of a block is not among the linked texts expected below, while value 6 on the next
    // line is.
    tekst("blok lok", 1, 10, 1);
    tekst("blok lengte", 1, 10, 6);
    tekst("voorrang", 14);
    tekst("symbool", 12);   // no action id: nothing
  });
  TestBaov& b = BouwTest();
  ASSERT_EQ(b.Teksten.size(), 7u);
  ASSERT_EQ(b.Teksten[4]->BlokID, blok);
  b.KoppelTeksten();
  const std::vector<u_f_baov::TTekst*> verwacht{b.Teksten[1], b.Teksten[4], b.Teksten[5]};
  EXPECT_EQ(b.GekoppeldeTeksten, verwacht);
  EXPECT_EQ(b.Teksten[0]->Caption, "vast");
  EXPECT_EQ(b.Teksten[2]->Caption, "teller");
  // rfind from position 0 is a test for the beginning of the string. The number after it is left
  // open, as no distance is set here.
  EXPECT_EQ(b.Teksten[1]->Caption.rfind("km ", 0), 0u);
  // Linking again adds nothing twice.
  b.KoppelTeksten();
  EXPECT_EQ(b.GekoppeldeTeksten, verwacht);
}

TEST_F(Ververs, EachTextKindShowsItsValue) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 1));
    SchrijfWiss(Wiss(2, "13", 2));
    // The expected texts further down follow the order of these kinds, so a kind added here needs
    // its text at the same position there.
    for (int soort : {4, 5, 6, 7, 8, 9, 10, 11, 15}) {
      TFileBaan r = Tekst("@");
      r.ToonTekstVan = static_cast<uint8_t>(soort);
      u_varfilbaan::SchrijfBaan(r);
    }
  });
  Blok(10, 1)->HandBlok = true;
  Blok(11, 2)->BewaarLengte(80);
  Blok(12, 3);
  TestBaov& b = BouwTest();
  // Kind 4 shows this with one decimal, so 12.34 becomes "12.3".
  vm->Loopstatistiek().DagAfstand = 12.34;
  vm->Besturingsloop().CpuGebruik = 37;
  vm->Besturingsloop().CycliVorigeSeconde = 250;
  vm->Remgegevens.push_back(std::make_unique<u_varfilsnel::TFileSnel>());
  vm->Cyclusstappen().RijdendTeller = 3;
  u_lok::TLokRij* a = Lok();
  u_lok::TLokRij* c = Lok();
  a->HandmatigeStop = true;
  mdi->LokRijen = {a, c};
  mdi->VerhoogdeVoorrang = {a, c};
  b.ZoekWisselOpId(2)->Defect = true;
  b.KoppelTeksten();
  const std::vector<std::string> verwacht{"12.3", "37%", "250", "1", "3", "2", "1", "1", "2"};
  ASSERT_EQ(b.Teksten.size(), verwacht.size());
  for (size_t i = 0; i < verwacht.size(); ++i)
    EXPECT_EQ(b.Teksten[i]->Caption, verwacht[i]) << "kind " << int(b.Teksten[i]->ToonTekstVan);
}

TEST_F(Ververs, CountersAndLogicalActions) {
  u_varfil::LijstTelf = std::make_unique<u_varfil::TLijst<u_varfil::TFileTelf>>();
  u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
  auto telf = std::make_unique<u_varfil::TFileTelf>();
  telf->id = 5;
  telf->huidig = 0;
  // The address is kept before the list takes ownership, so the test can change the counter later.
  // Moving the unique_ptr does not move the object.
  u_varfil::TFileTelf* teller = telf.get();
  u_varfil::LijstTelf->Append("t", std::move(telf));
  auto aclo = std::make_unique<u_varfil::TFileAclo>();
  aclo->id = 6;
  u_varfil::TFileAclo* actie = aclo.get();
  u_varfil::LijstAclo->Append("a", std::move(aclo));
  SchrijfBaan([] {
    TFileBaan r = Tekst("@ ritten");
    // No kind is set on this record; the counter id is enough to make it a counter text.
    r.TelfID = 5;
    u_varfilbaan::SchrijfBaan(r);
    // The same record with one flag more. At 0 the whole text disappears, including the fixed word
    // " ritten".
    r.HideNoText = true;
    u_varfilbaan::SchrijfBaan(r);
    // The part after the first bar is shown when the action is true, the part after the second
    // when it is false.
    TFileBaan s = Tekst("@|Open|Dicht");
    s.AcloID = 6;
    s.ToonTekstVan = 12;
    u_varfilbaan::SchrijfBaan(s);
  });
  TestBaov& b = BouwTest();
  b.KoppelTeksten();
  EXPECT_EQ(b.Teksten[0]->Caption, "0 ritten");
  EXPECT_EQ(b.Teksten[1]->Caption, "") << "0 hidden";
  EXPECT_EQ(b.Teksten[2]->Caption, "Dicht");
  teller->huidig = 4;
  actie->waarde = true;
  // The links are already there, so refreshing alone has to pick up the values changed directly in
  // the records.
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[0]->Caption, "4 ritten");
  EXPECT_EQ(b.Teksten[1]->Caption, "4 ritten");
  EXPECT_EQ(b.Teksten[2]->Caption, "Open");
}

TEST_F(Ververs, BlockGroupTexts) {
  SchrijfBaan([] {
    for (int soort : {3, 13, 16, 17}) {
      TFileBaan r = Tekst("@");
      r.OpstID = 1;
      r.ToonTekstVan = static_cast<uint8_t>(soort);
      u_varfilbaan::SchrijfBaan(r);
    }
  });
  TestBaov& b = BouwTest();
  // Indexing creates group 1, the id the texts name. It must exist before KoppelTeksten, which
  // otherwise gets null for it.
  Groep& g = b.groepen[1];
  g.wachttijd = 2147483647;
  g.vertraagSoort = 1;
  // A leading character 1 is not shown but makes the text appear struck out.
  g.eersteLok = std::string("\x01") + "IC 12";
  g.tweedeLok = "Goederen";
  b.KoppelTeksten();
  ASSERT_EQ(b.GekoppeldeTeksten.size(), 4u);
  EXPECT_EQ(b.Teksten[0]->Caption, "---");
  EXPECT_EQ(b.Teksten[1]->Caption, "Minste afstand");
  EXPECT_EQ(b.Teksten[2]->Caption, "IC 12");
  EXPECT_TRUE(b.Teksten[2]->font().strikeOut());
  EXPECT_EQ(b.Teksten[3]->Caption, "Goederen");

  // 75 seconds are shown as 1 minute and 15 seconds.
  g.wachttijd = 75;
  g.vertraagSoort = 2;
  // Without the leading character the strike-out has to go again; it must not stick to the font.
  g.eersteLok = "ICE 3";
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[0]->Caption, "1:15 min");
  EXPECT_EQ(b.Teksten[1]->Caption, "Minste tijd");
  EXPECT_EQ(b.Teksten[2]->Caption, "ICE 3");
  EXPECT_FALSE(b.Teksten[2]->font().strikeOut());
  // A kind without a text of its own gives an empty caption, not the previous one.
  g.vertraagSoort = 7;
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[1]->Caption, "");
}

TEST_F(Ververs, BlockValuesFourToEight) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  u_varrdn::TBlok* ander = Blok(11, 2);
  SchrijfBaan([] {
    // These become texts 0 to 3. Text 4, written after the loop, asks for value 8 as well but with
    // BlokHuidig set.
    for (int waarde : {4, 6, 7, 8}) {
      TFileBaan r = Tekst("@");
      r.BlokID = 10;
      r.BlokText = static_cast<uint8_t>(waarde);
      u_varfilbaan::SchrijfBaan(r);
    }
    TFileBaan huidig = Tekst("@");
    huidig.BlokID = 10;
    huidig.BlokText = 8;
    huidig.BlokHuidig = true;
    u_varfilbaan::SchrijfBaan(huidig);
  });
  TestBaov& b = BouwTest();
  blok->BewaarLengte(50);
  u_lok::TLokRij* lok = Lok();
  lok->TreinLengte = 120;
  // The locomotive is put on block 10 below while its current block is another one. That is what
  // keeps the train length out of text 4.
  lok->HuidigBlok = ander;
  lok->Wachttijd = 75;
  blok->Lok = lok;
  // Indexing alone creates the group with its default values; without it GroepVan would return
  // null on the next line.
  b.groepen[1];
  blok->OpstelSpoor = b.GroepVan(1);

  struct Geval {
    const char* naam;
    bool rijdend;
    std::string volgorde;
    bool toonVolgorde;
    u_varrdn::TBlok* laatste;
    const char* waarde4;
  };
  // A standing locomotive shows its order text or, if that is empty, its own waiting time of 75
  // seconds. A running one shows nothing unless the group shows the order; then it is "(B)" if the
  // last reserved block is this one and "(V)" if it lies further on.
  const Geval gevallen[] = {
      {"standing, order text", false, "2e", false, nullptr, "2e"},
      {"standing, no order: the wait", false, "", false, nullptr, "1:15"},
      {"running, order not shown", true, "", false, nullptr, ""},
      {"running, last reserved here", true, "", true, blok, "(B)"},
      {"running, further on", true, "", true, ander, "(V)"},
  };
  for (const Geval& g : gevallen) {
    b.rijdend = g.rijdend;
    b.groepen[1].volgorde = g.volgorde;
    b.groepen[1].toontVolgorde = g.toonVolgorde;
    b.laatsteGereserveerd = g.laatste;
    b.KoppelTeksten();
    EXPECT_EQ(b.Teksten[0]->Caption, g.waarde4) << g.naam;
  }
  EXPECT_EQ(b.Teksten[1]->Caption, "120");
  EXPECT_EQ(b.Teksten[2]->Caption, "50");
  // Value 8 adds the train length to the block length: 50 + 120 = 170.
  EXPECT_EQ(b.Teksten[3]->Caption, "170");
  EXPECT_EQ(b.Teksten[4]->Caption, "50") << "the loco's current block is another";

  // The general setting is enough even when the group does not ask for the order. The last case of
  // the loop still applies, running with another block reserved last, hence "(V)".
  u_varia::ToonVolgorde = true;
  b.groepen[1].toontVolgorde = false;
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[0]->Caption, "(V)");

  blok->Lok = nullptr;
  b.VerversTeksten();
  EXPECT_EQ(b.Teksten[0]->Caption, "");
  EXPECT_EQ(b.Teksten[1]->Caption, "0");
  // Without a locomotive the train counts as 0, so the block length of 50 remains.
  EXPECT_EQ(b.Teksten[3]->Caption, "50");
}

TEST_F(Ververs, ComputedTextsAreRefreshedAtMostEvery50Ms) {
  StilleKlok klok;
  SchrijfBaan([] {
    TFileBaan r = Tekst("@");
    r.OpstID = 1;
    r.ToonTekstVan = 3;
    u_varfilbaan::SchrijfBaan(r);
  });
  TestBaov& b = BouwTest();
  b.groepen[1].wachttijd = 75;
  b.KoppelTeksten();
  b.TekenGewijzigd();
  const std::string eerst = b.Teksten[0]->Caption;
  EXPECT_EQ(eerst, "1:15 min");
  b.groepen[1].wachttijd = 74;
  // At 49 ms after the refresh the old text must still stand; one more millisecond makes 50, and
  // that limit itself already counts as due.
  StilleKlok::Verder(49);
  b.TekenGewijzigd();
  EXPECT_EQ(b.Teksten[0]->Caption, eerst);
  StilleKlok::Verder(1);
  b.TekenGewijzigd();
  EXPECT_EQ(b.Teksten[0]->Caption, "1:14 min");
}

// ---------------------------------------------------------------------------
// Markers of a locomotive

TEST_F(Ververs, TheMarkersOfALocomotiveFollowItsList) {
  SchrijfBaan([] {
    for (int id : {3, 4, 9}) {
      TFileInbl m;
      m.InblID = id;
      m.MidLeft = 10 * id;
      m.MidTop = 10;
      SchrijfInbl(m);
    }
  });
  Tf_baov& b = Bouw();
  u_varrdn::TBlok* blok = Blok(10, 1);
  u_lok::TLokRij* lok = Lok();
  u_lok::TLokRij* ander = Lok();
  lok->HuidigBlok = blok;
  // Gives the active marker ids in the fixed order 3, 4, 9, so "49" means that 4 and 9 are active
  // and 3 is not.
  auto actief = [&b] {
    std::string s;
    for (int id : {3, 4, 9})
      if (b.ZoekInBlok(id)->Actief()) s += std::to_string(id);
    return s;
  };

  // A part that is no number and an id without a marker are passed over without stopping the rest.
  // The list itself is kept as it was given, as the next check shows.
  b.ToonLokMarkeringen(lok, "3,x,77,4");
  EXPECT_EQ(actief(), "34");
  EXPECT_EQ(b.GeefLokMarkeringen(lok), "3,x,77,4");
  b.ToonLokMarkeringen(ander, "9");
  EXPECT_EQ(actief(), "349");
  // The new list replaces the old one for this locomotive: 3 goes out, 4 stays on, and 9 belongs
  // to the other locomotive and is left alone.
  b.ToonLokMarkeringen(lok, "4");
  EXPECT_EQ(actief(), "49");
  EXPECT_EQ(b.LokMarkeringen.size(), 2u);
  b.ToonLokMarkeringen(lok, "");
  EXPECT_EQ(actief(), "9");
  EXPECT_EQ(b.GeefLokMarkeringen(lok), "");
  // Through the main window, as the engine calls it.
  mdi->Model().ToonInBaanoverzicht(lok, "3");
  EXPECT_EQ(actief(), "39");

  u_varia::BztPntZicht = 2;
  b.ToonLokMarkeringen(ander, "4");
  // Marker 9 of this locomotive goes out and 4 does not come on. Marker 3 stays, since the call
  // touches just the locomotive it names.
  EXPECT_EQ(actief(), "3") << "the old ones go, no new ones come";
  EXPECT_EQ(b.GeefLokMarkeringen(ander), "");
  u_varia::BztPntZicht = 0;
}

TEST_F(Ververs, TheCurrentBlockStopsBlinkingUnlessItsDrivingWindowFollowsTheTrain) {
  SchrijfBaan([] {});
  Tf_baov& b = Bouw();
  u_varrdn::TBlok* blok = Blok(10, 1);
  u_lok::TLokRij* lok = Lok();
  lok->HuidigBlok = blok;
  // Even an empty marker list stops the blinking of the locomotive's current block.
  b.ToonLokMarkeringen(lok, "");
  EXPECT_EQ(vm->gestoptKnipperen, std::vector<u_varrdn::TBlok*>{blok});
  vm->rijvensterLok = lok;
  // Both conditions have to hold: the drive window shows this locomotive and it follows the train.
  // The count then stays at 1, and dropping the second condition raises it to 2.
  vm->treinVolgen = true;
  b.ToonLokMarkeringen(lok, "");
  EXPECT_EQ(vm->gestoptKnipperen.size(), 1u);
  vm->treinVolgen = false;
  b.ToonLokMarkeringen(lok, "");
  EXPECT_EQ(vm->gestoptKnipperen.size(), 2u);
}

// ---------------------------------------------------------------------------
// Display settings and the popup menu

TEST_F(Ververs, TabCaptionsGetTheirNumberOnlyOnTheFirstEightTabs) {
  SchrijfBaan([] {
    // Nine pages, one more than get a number. The number is the tab's index plus one, so index 7
    // is the last to have one.
    for (int i = 1; i <= 9; ++i) u_varfilbaan::SchrijfBaan(Pagina("P" + std::to_string(i)));
  });
  Tf_baov& b = Bouw();
  u_varia::ToonTabNrs = true;
  b.ZetWeergave(false);
  EXPECT_EQ(b.tab_pagina->tabText(0), "1: P1");
  EXPECT_EQ(b.tab_pagina->tabText(7), "8: P8");
  EXPECT_EQ(b.tab_pagina->tabText(8), "P9");
  u_varia::ToonTabNrs = false;
  b.ZetWeergave(false);
  // The caption is back to the bare name, so the number is not left behind when the setting goes
  // off.
  EXPECT_EQ(b.tab_pagina->tabText(0), "P1");
}

TEST_F(Ververs, ThePopupMenuShowsAndTogglesTheSettings) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 1));
    TFileBaan info = Tekst("Uitleg");
    info.SpecInfo = true;
    u_varfilbaan::SchrijfBaan(info);
  });
  Tf_baov& b = Bouw();
  u_varia::ToonNrs = false;
  u_varia::ToonInfo = true;
  // The setting is on, but the layout has no invisible switch, so the menu item must still come
  // out disabled and unticked.
  u_varia::ToonOnzicht = true;
  const int defTijd = u_varia::DefTijd;
  // Without a return time the item for the start page has no use and is hidden; the second popup,
  // with 3000, brings it back.
  u_varia::DefTijd = 0;
  b.pop_baovPopup();
  EXPECT_FALSE(b.PopBaov.ToonNummers->isChecked());
  EXPECT_TRUE(b.PopBaov.ToonInfo->isEnabled());
  EXPECT_TRUE(b.PopBaov.ToonInfo->isChecked());
  EXPECT_FALSE(b.PopBaov.ToonOnzichtbaar->isEnabled()) << "no invisible switch";
  EXPECT_FALSE(b.PopBaov.ToonOnzichtbaar->isChecked());
  EXPECT_FALSE(b.PopBaov.DefaultPagina->isVisible());
  u_varia::DefTijd = 3000;
  b.pop_baovPopup();
  EXPECT_TRUE(b.PopBaov.DefaultPagina->isVisible());
  u_varia::DefTijd = defTijd;

  Wissels::TWissel* w = b.ZoekWisselOpId(1);
  // A click flips the setting and applies it to the existing elements at once, with no new popup
  // or rebuild.
  b.pop_baovKlik(b.PopBaov.ToonNummers);
  EXPECT_TRUE(u_varia::ToonNrs);
  EXPECT_TRUE(w->ToonHint);
  b.pop_baovKlik(b.PopBaov.ToonNummers);
  EXPECT_FALSE(w->ToonHint);

  EXPECT_TRUE(b.Teksten[0]->isVisibleTo(&b));
  b.pop_baovKlik(b.PopBaov.ToonInfo);
  EXPECT_FALSE(u_varia::ToonInfo);
  EXPECT_FALSE(b.Teksten[0]->isVisibleTo(&b));

  u_varrdn::TBlok* blok = Blok(10, 1);
  // Compared with its own earlier value, since the test does not fix what the setting starts as.
  const bool lokNr = u_varia::ToonLokNr;
  b.pop_baovKlik(b.PopBaov.ToonLokNummer);
  EXPECT_EQ(u_varia::ToonLokNr, !lokNr);
  EXPECT_EQ(blok->ToonLokNummer, !lokNr);
  EXPECT_TRUE(b.TekenenAan);
}

// ---------------------------------------------------------------------------
// Window messages

TEST_F(Ververs, ElementMessagesReachTheMainWindowsServices) {
  u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
  auto aclo = std::make_unique<u_varfil::TFileAclo>();
  aclo->id = 6;
  u_varfil::LijstAclo->Append("a", std::move(aclo));
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 21));
    SchrijfWiss(Wiss(2, "*", 0));
    SchrijfWiss(Wiss(3, "P", 0));
  });
  Tf_baov& b = Bouw();
  // The drive window message carries the block's second number, here 4, and not its id 10.
  u_varrdn::TBlok* blok = Blok(10, 4);
  u_varrdn::TBlok* metPijl = Blok(11, 5);
  u_lok::TLokRij* lok = Lok();
  u_lok::TLokRij* pijlLok = Lok();
  blok->Lok = lok;
  metPijl->Lok = pijlLok;
  // Gives the second block arrow 3, by which its locomotive is found when the message names no
  // usable block.
  metPijl->VoegPijlToe(b.ZoekPijl(3));
  Wissels::TDraaischijf* schijf = b.ZoekDraaischijf(2);
  // A local object that the turntable just points at, which is why the pointer is cleared at the
  // end, before the object goes out of scope.
  Wissels::TItem spoor;
  spoor.Bezetmeldpunt = "12";
  schijf->GekozenSpoor = &spoor;

  platform::SendMessage(&b, WM + 0x0A, 2);
  platform::SendMessage(&b, WM + 0x0A, 99);   // no turntable
  platform::SendMessage(&b, WM + 0x0B, 6, 1);
  platform::SendMessage(&b, WM + 0x0B, 7, 1);   // no such action
  platform::SendMessage(&b, WM + 0x0C, 4, 0);
  platform::SendMessage(&b, WM + 0x0C, 99, 3);  // no loco in block 99: the arrow's
  platform::SendMessage(&b, WM + 0x0C, 99, 0);  // nothing
  // The flags 1 + 8 = 9 come back as the last byte of the text sent to the server, after the
  // encoded word 0x0102.
  platform::SendMessage(&b, WM + 0x0D, 1 + 8, 0x0102);
  platform::SendMessage(&b, WM + 0x0D, 1, 0);   // network number 0: nothing
  // The three crossing messages become codes 203, 201 and 204, so the codes do not run in step
  // with the message numbers.
  platform::SendMessage(&b, WM + 0x0E, 0, 300);
  platform::SendMessage(&b, WM + 0x0F, 0, 301);
  platform::SendMessage(&b, WM + 0x10, 0, 302);
  // Earlier messages may have written to the log; clearing it makes the check below cover the
  // turnout's message alone.
  vm->log.clear();
  platform::SendMessage(&b, WM + 0x11, 21);

  // Both strings come from turntable 2, the second being the detection point of its chosen track;
  // number 99 adds nothing.
  EXPECT_EQ(mdi->SimulatieMeldingen, (std::vector<std::string>{"0", "12"}));
  EXPECT_EQ(vm->acties, (std::vector<std::pair<int32_t, bool>>{{6, true}}));
  EXPECT_EQ(vm->rijwindows, (std::vector<u_lok::TLokRij*>{lok, pijlLok}));
  ASSERT_EQ(vm->server.size(), 1u);
  EXPECT_EQ(vm->server[0].first, 100);
  EXPECT_EQ(vm->server[0].second, u_varnet::CodeerWoord(0x0102) + std::string(1, '\x09'));
  EXPECT_EQ(vm->kruising, (std::vector<std::pair<int, int>>{{203, 300}, {201, 301}, {204, 302}}));
  EXPECT_TRUE(vm->log.empty()) << "the turnout's log book";
  EXPECT_FALSE(vm->f_wlbk.isNull()) << "the turnout's log book is opened";
  schijf->GekozenSpoor = nullptr;
}

TEST_F(Ververs, TheBlinkTickReachesTheHandPoints) {
  SchrijfBaan([] { SchrijfHblk(Handpunt(1, 10, 10)); });
  Tf_baov& b = Bouw();
  ASSERT_EQ(b.HandPunten.size(), 1u);
  u_f_baov::THandPuntExtra* h = b.HandPunten[0];
  h->ZetKnipperen(true);
  platform::SendMessage(&b, WM + 0x400, 1);
  // The phase after the first tick is taken as it comes; what matters is that the next tick turns
  // it over.
  const bool fase = h->KnipperFase;
  platform::SendMessage(&b, WM + 0x400, 2);
  EXPECT_NE(h->KnipperFase, fase);
}

TEST_F(Ververs, ResetWeergaveFreesLinesArrowsAndHandPoints) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "P", 0));
    SchrijfHblk(Handpunt(1, 10, 10));
    TFileLijn l;
    l.LijnNr = 4;
    l.X = 5;
    l.Y = 5;
    SchrijfLijn(l);
  });
  Tf_baov& b = Bouw();
  // Each element is first brought out of its rest state, since otherwise the checks after the
  // reset would pass without it doing anything.
  b.ZoekPijl(1)->SetBezet(true);
  b.ZoekLijnen(4)->ZetToestand(2);
  b.HandPunten[0]->ZetGekozen(true);
  b.ResetWeergave();
  EXPECT_FALSE(b.ZoekPijl(1)->Bezet);
  EXPECT_EQ(b.ZoekLijnen(4)->Toestand, 0);
  EXPECT_FALSE(b.HandPunten[0]->Gekozen);
}

}  // namespace
