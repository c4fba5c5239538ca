// The where-used lists of the export dialog on a small layout: decoder
// outputs, occupancy points, variable train routes and the uses of logical
// actions, each as the sheet's rows and as the web page's merged rows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "../database/varfil_hulp.h"
#include "Sein.h"
#include "Wissels.h"
#include "tijdelijkemap.h"
#include "u_f_prke.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace prke_test {
// The web page's rows and cells (test_prke.cpp).
std::vector<std::vector<std::string>> LeesRooster(const std::string& Bestand);
}  // namespace prke_test

namespace prke_watwaar_test {

// The model as the lists read it; unknown point numbers are logged here.
class WwModel : public u_varrdn::TMdiModel {
 public:
  // The constructor keeps the previous global model pointer and puts this one in its place; the
  // destructor puts the old one back. Two models alive at once must therefore be destroyed in
  // reverse order of creation, or f_mdi ends up pointing at a destroyed model.
  WwModel() : oud_(u_varrdn::f_mdi) { u_varrdn::f_mdi = this; }
  ~WwModel() override { u_varrdn::f_mdi = oud_; }
  std::vector<std::string> log;
  void SchrijfLog(uint32_t, const std::string& Tekst) override { log.push_back(Tekst); }

  // Id and Nummer are kept apart on purpose: steps and function rules refer to a block by Id,
  // while the lists print Nummer. Blok(103, 12), for example, is named by BlokIdIn = 103 and
  // appears in the rows as 12.
  u_varrdn::TBlok* Blok(int32_t Id, uint16_t Nummer) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = Nummer;
    Blokken.push_back(b);
    return b;
  }
  // Points 10 .. 20 (DINAMO numbers: the text is the number).
  void MaakPunten() {
    auto* module = new u_varrdn::TBezetmelder;
    Bezetmelders.push_back(module);
    // The first number has to agree with the loop below and with Punt(): point n is stored at
    // index n - 10, so point 18 is the ninth entry.
    EersteBezetNr = 10;
    for (int n = 10; n <= 20; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      Bezetmeldpunten.push_back(p);
    }
  }
  // Needs MaakPunten() first and n from 10 to 20; the index is not checked, and a number below 10
  // wraps to a huge size_t.
  u_varrdn::TBezet* Punt(int n) { return Bezetmeldpunten[static_cast<size_t>(n - 10)]; }

 private:
  u_varrdn::TMdiModel* oud_;
};

class PrkeWatWaar : public testhulp::DatabaseTest {
 protected:
  // The base set-up goes first, because Map() is used at the end. The record lists are global, so
  // they are replaced by empty ones here; otherwise a record added by an earlier test would turn
  // up as an extra row. Uitgebreid is saved before it is overwritten.
  void SetUp() override {
    DatabaseTest::SetUp();
    oudUitgebreid_ = u_varia::Uitgebreid;
    u_varia::DigitaalSysteem = 7;
    u_varia::Uitgebreid = false;
    Leeg(u_varfil::LijstLoko);
    Leeg(u_varfil::LijstType);
    Leeg(u_varfil::LijstBztm);
    Leeg(u_varfil::LijstActi);
    Leeg(u_varfil::LijstAclo);
    Leeg(u_varfil::LijstHand);
    Leeg(u_varfil::LijstStuu);
    Leeg(u_varfil::LijstLmet);
    Leeg(u_varfil::LijstStrt);
    Leeg(u_varfil::LijstDvhe);
    Leeg(u_varfil::LijstSpkb);
    Leeg(u_varfil::LijstDrgl);
    Leeg(u_varfil::LijstTelf);
    Leeg(u_varfil::LijstOpst);
    Leeg(u_varfil::LijstLofu);
    Leeg(u_varfil::LijstBlav);
    Leeg(u_varfil::LijstBtyp);
    Leeg(u_varfil::LijstLseq);
    QDir().mkpath(QString::fromStdString(Map() + "locdb"));
  }
  // Uitgebreid gets its saved value back, but DigitaalSysteem and BlokSysteem go to the fixed
  // values 0 and false, whatever they were before the test. The base class is torn down last,
  // mirroring SetUp.
  void TearDown() override {
    u_varia::Uitgebreid = oudUitgebreid_;
    u_varia::DigitaalSysteem = 0;
    u_varia::BlokSysteem = false;
    DatabaseTest::TearDown();
  }
  template <class R>
  static void Leeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst) {
    // Assigning a new list destroys the old one, so a reference obtained from Voeg() must not be
    // used after its list has been emptied.
    Lijst = std::make_unique<u_varfil::TLijst<R>>();
  }
  template <class R>
  static R& Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, int32_t Id) {
    // The id goes into the record and, as text, into the key given to Append. The reference is
    // taken before the move because r is null afterwards; moving the pointer leaves the record
    // itself at the same address, so the caller can go on filling its fields.
    auto r = std::make_unique<R>();
    r->id = Id;
    R& ref = *r;
    Lijst->Append(std::to_string(Id), std::move(r));
    return ref;
  }
  // The values of the rows' pair texts, "|"-joined, one text per row.
  static std::vector<std::string> Waarden(const u_f_prke::TWatWaarLijst& Lijst) {
    std::vector<std::string> uit;
    for (const auto& [sleutel, rij] : Lijst.Regels) {
      // A row is one text of tab-separated names and values in turn, so the fields with an odd
      // index are the values. With "A\t1\tB\t2" the fields 0 and 2 are skipped, field 1 gives "1"
      // and field 3 adds "|2", which makes "1|2".
      std::string t;
      size_t b = 0;
      for (int veld = 0;; ++veld) {
        const size_t tab = rij.find('\t', b);
        // Without a further tab, substr takes the rest of the text. A row that ends in a tab still
        // has an empty last value, which is why some expected rows end in "|".
        if (veld % 2 == 1) t += (veld > 1 ? "|" : "") + rij.substr(b, tab == std::string::npos ? tab : tab - b);
        // The end is tested after the value has been added; leaving the loop earlier would lose
        // the last column.
        if (tab == std::string::npos) break;
        b = tab + 1;
      }
      uit.push_back(t);
    }
    return uit;
  }
  bool oudUitgebreid_ = false;
};

TEST_F(PrkeWatWaar, DecoderOutputsByKindNumberAndDirection) {
  WwModel m;
  u_varrdn::TBlok* b1 = m.Blok(101, 1);
  u_varrdn::TBlok* b12 = m.Blok(103, 12);
  // The length and output set here produce the row of output 30 under kind 0. Block 1 gets neither
  // and must not appear in the list.
  b12->KortLangLengte = 50;
  b12->KortLangUitgang = 30;
  // A crossover turnout 12 with its second drive on 13, kind 2.
  const std::vector<Wissels::TBezetPaar> paren(1);
  Wissels::TWissel wissel;
  wissel.WisselNummer = 12;
  wissel.NummerDrieweg = 13;
  wissel.FunctieDecoderSoort = 2;
  // The turnout holds a pointer to the vector, so paren has to stay alive while the lists are
  // made.
  wissel.BezetParen = &paren;
  Wissels::TSchakelaar schakelaar;
  schakelaar.SchakelNr = 5;
  schakelaar.FunctieDecoderSoort = 10;
  Wissels::TOntkoppel ontkoppel;
  ontkoppel.OntkoppelNummer = 7;
  // Value 1 is shown as "afbuigend" for this element, whereas direction 1 in the loco's rule below
  // is shown as "rechtdoor". The two digits must not be swapped for one another.
  ontkoppel.RechtOfAfbuigend = 1;
  ontkoppel.FunctieDecoderSoort = 1;
  Wissels::TSein sein;
  sein.Uitgang[1] = 20;
  sein.Aansturing = 1;
  sein.FunctieDecoderSoort = 2;
  const std::vector<Wissels::TWisselPre*> elementen = {&wissel, &schakelaar, &ontkoppel, &sein};
  // A special action that sets output 12 of kind 2 too.
  u_varfil::TFileActi actie;
  actie.omschrijving = "Bel";
  actie.aansturing = 3;
  actie.functype = 2;
  actie.adres = 12;
  m.Acties.push_back(new u_varrdn::TActiObject(&actie, nullptr));
  // An OM32 coupling of address 2, series 3.
  auto& om32 = Voeg(u_varfil::LijstBztm, 1);
  om32.Soort = "WP";
  om32.par63via = "O";
  om32.Nummer = 2;
  // Address 2 with series 3 gives eight rows, outputs 49 to 56. That fits 32 outputs per address
  // and 8 per series: 32 for address 1, then 16 for the first two series, so the third starts at
  // 49.
  om32.DecSerie = 3;
  // A loco whose function rule switches output 40 straight in block 12
  // coming from block 1, and one output whose kind is no number.
  auto& lok = Voeg(u_varfil::LijstLoko, 7);
  lok.naam = "Koploper";
  u_varfil::TLokfLijst regels(1);
  regels[0].BlokIdIn = 103;
  regels[0].BlokIdUit = 101;
  // The rule is split at the commas. "1x40:1:2" becomes output 40, direction 1 (rechtdoor), kind
  // 2. "2x41:0:x" becomes output 41, direction 0 (afbuigend), and its unreadable kind falls back
  // to 1. "kort" has no output and gives no row.
  regels[0].Schakel = "1x40:1:2,2x41:0:x,kort";
  u_varfil::SchrijfLokf(7, regels);

  u_f_prke::TWatWaarBron bron;
  bron.Model = &m;
  bron.Elementen = &elementen;
  // The signal is recognised by its address. Other elements get an empty text, which leaves their
  // last column empty.
  bron.SeinBlokken = [&sein](const Wissels::TWisselBasis* s) { return s == &sein ? std::string("3, 4") : ""; };
  const auto soort = [](int k) { return std::string(u_varia::DecoderSoorten[k].Naam); };
  // Kind 10 stands between kinds 1 and 2, so the kinds do not follow their numeric order. Within a
  // kind the outputs do: 7 comes before 41, and 5 before 49. Rows with the same output are ordered
  // by their use, "Actie" before "Wissel".
  std::vector<std::string> verwacht = {
      soort(0) + "|30|Blok 12 (kort/lang schakeling)|",
      soort(1) + "|7 (afbuigend)|Ontkoppel|",
      soort(1) + "|41 (afbuigend)|Locomotief: Koploper|12 komend uit 1",
      soort(10) + "|5|Schakelaar|",
  };
  // These rows are listed under kind 10, while the text of the use names kind 6.
  for (int n = 49; n <= 56; ++n) verwacht.push_back(soort(10) + "|" + std::to_string(n) + "|Koppeling: " + soort(6) + "|");
  verwacht.insert(verwacht.end(), {
                                      soort(2) + "|12|Actie: Bel|",
                                      soort(2) + "|12|Wissel (overloop)|",
                                      soort(2) + "|13|Wissel (overloop) (hoort bij=12)|",
                                      soort(2) + "|20|Sein|3, 4",
                                      soort(2) + "|40 (rechtdoor)|Locomotief: Koploper|12 komend uit 1",
                                  });
  EXPECT_EQ(Waarden(u_f_prke::LijstUitgangen(bron, false)), verwacht);

  // The page: one row per kind, number and direction.
  const auto html = Waarden(u_f_prke::LijstUitgangen(bron, true));
  // The sheet has 4 + 8 + 5 = 17 rows. Output 12 of kind 2 occurs twice there and becomes one row
  // on the page, leaving 16.
  ASSERT_EQ(html.size(), verwacht.size() - 1);
  // Index 12 follows the first 4 rows and the 8 coupling rows. Merging joins every column after
  // the number with a line break, so two empty block texts become a single "\n".
  EXPECT_EQ(html[12], soort(2) + "|12|Actie: Bel\nWissel (overloop)|\n");
  (void)b1;
}

TEST_F(PrkeWatWaar, OccupancyPointsByPointThenUse) {
  WwModel m;
  m.MaakPunten();
  u_varrdn::TBlok* b1 = m.Blok(101, 1);
  u_varrdn::TBlok* b2 = m.Blok(102, 2);
  u_varrdn::TBlok* b12 = m.Blok(103, 12);
  // Block 1 leads to block 2 over 11, released at 12, stopping at 13 as an
  // alternative; a driving step, an unknown point and an exit to a block
  // that is not there give nothing.
  b1->Binnenkomsten = {"K102", "11,B12,Rijden#5,99,0", "", "13,40,1", "",
                       "K999", "14",                   "", "",        ""};
  b1->Bezetmeldpunt = "15";
  // Its route to block 2 is released at 16 and its signal at 17.
  auto herkomst = std::make_unique<u_varrdn::TBlokHerkomst>();
  auto uitgang = std::make_unique<u_varrdn::TBlokUitgang>();
  uitgang->Naar = b2;
  auto straat = std::make_unique<u_varrdn::TWisselStraat>();
  straat->VrijgaveTekst = "16";
  straat->Seinen.push_back(std::make_unique<u_varrdn::TWisselStraatRangeer>());
  straat->Seinen.back()->Tekst = "17";
  uitgang->Wisselstraten.push_back(std::move(straat));
  herkomst->Uitgangen.push_back(std::move(uitgang));
  b1->Herkomsten.push_back(std::move(herkomst));
  // Point 18 makes block 12 occupied.
  m.Punt(18)->Items = std::make_unique<std::vector<u_varrdn::TBezetDoel>>();
  m.Punt(18)->Items->push_back(b12);
  Voeg(u_varfil::LijstActi, 1).omschrijving = "Overweg";
  // The list was emptied in SetUp, so Records(0) is the action added on the line above. From this
  // text 11 and 19 become rows; "L3", the empty part and "x" give none.
  u_varfil::LijstActi->Records(0)->bezetmelders = "L3,11,,x,19";
  auto& spkb = Voeg(u_varfil::LijstSpkb, 2);
  spkb.bztpunt = 19;
  auto& start = Voeg(u_varfil::LijstStrt, 3);
  start.omschrijving = "Paneel";
  // One start record uses point 20 twice, as a digit and for reversing. Both uses must appear, and
  // the index 2 is the digit printed in the text.
  start.cijf[2] = 20;
  start.keren = 20;
  auto& route = Voeg(u_varfil::LijstDvhe, 4);
  route.omschrijving = "Rondje";
  u_varfil::TFileDvre stap;
  // The step names the block by id 102 and the row prints its number 2. With this driving
  // behaviour 16 and 19 are points to wait for; "*2" gives no row.
  stap.BlokID = 102;
  stap.Rijgedrag = 4;
  stap.VerderAls = "*2,16,19";
  u_varfil::SchrijfDvre(4, {stap});

  u_f_prke::TWatWaarBron bron;
  bron.Model = &m;
  // In the sheet the point is printed on its first row and left empty on the following rows of the
  // same point. The uses within a point are not in alphabetical order: at 19 "Vaste treinroute"
  // comes before "Spookmelding".
  const std::vector<std::string> verwacht = {
      "11|Van 1 naar 2",
      "|Speciale actie: Overweg",
      "12|Van 1 naar 2",
      "13|Van 1 naar 2",
      "15|Extern tableau blok: 1",
      "16|Wisselstraat van 1 naar 2 (1)",
      "|Vaste treinroute (wacht op) \"Rondje\" / blok: 2",
      "17|Wisselstraat van 1 naar 2 (1)",
      "18|Bezet blok: 12",
      "19|Speciale actie: Overweg",
      "|Vaste treinroute (wacht op) \"Rondje\" / blok: 2",
      "|Spookmelding beschrijving",
      "20|Start locomotief (cijfer 2): Paneel",
      "|Start locomotief (keren): Paneel",
  };
  EXPECT_EQ(Waarden(u_f_prke::LijstBezetmeldpunten(bron, false)), verwacht);
  const auto html = Waarden(u_f_prke::LijstBezetmeldpunten(bron, true));
  // The 14 sheet rows cover nine different points, 11 to 13 and 15 to 20, and the page has one row
  // for each. Point 14 is absent because its exit leads to an unknown block.
  ASSERT_EQ(html.size(), 9u);
  EXPECT_EQ(html[0], "11|Van 1 naar 2\nSpeciale actie: Overweg");
  EXPECT_EQ(html[7], "19|Speciale actie: Overweg\nVaste treinroute (wacht op) \"Rondje\" / blok: 2\nSpookmelding beschrijving");
  // The unknown point was reported by the lookup.
  EXPECT_FALSE(m.log.empty());
}

TEST_F(PrkeWatWaar, VariableRoutesWithTheirTrainTypesAndLocos) {
  auto& type = Voeg(u_varfil::LijstType, 1);
  type.omschrijving = "Goederen";
  // The links run from both sides: the type and the loco name the routes they belong to, while a
  // route of kind "C" names its locos itself.
  type.drgl = "5,6";
  auto& lok = Voeg(u_varfil::LijstLoko, 2);
  lok.naam = "Koploper";
  lok.Dienstregeling = "5";
  // Kind "R" gives two rows, one for train types and one for locos, and "T" just the train types.
  // Route 7 belongs to no type but keeps a row with an empty last column. Of "2,99" loco 2 is
  // shown; 99 does not exist and is left out.
  struct Geval {
    int32_t id;
    const char* soort;
    const char* lokos;
  } routes[] = {{5, "R", ""}, {6, "T", ""}, {7, "T", ""}, {8, "C", "2,99"}};
  for (const Geval& g : routes) {
    auto& r = Voeg(u_varfil::LijstDrgl, g.id);
    r.omschrijving = "Route " + std::to_string(g.id);
    r.soort = g.soort;
    r.lokos = g.lokos;
  }
  EXPECT_EQ(Waarden(u_f_prke::LijstTreinroutes()), (std::vector<std::string> {
                                                      "Route 5|Treintype/Rijwindow|Treintype|Goederen",
                                                      "||Rijwindow|Koploper",
                                                      "Route 6|Treintype||Goederen",
                                                      "Route 7|Treintype||",
                                                      "Route 8|Locomotief||Koploper",
                                                  }));
}

TEST_F(PrkeWatWaar, LogicalActionsOfSwitchesFixedRoutesAndBlockSettings) {
  for (auto [id, naam] : {std::pair {1, "Bel"}, std::pair {2, "Licht"}, std::pair {3, "Sein"}})
    Voeg(u_varfil::LijstAclo, id).omschrijving = naam;
  WwModel m;
  m.Blok(102, 2);
  Wissels::TSchakelaar schakelaar;
  schakelaar.HintTekst = "Knop";
  schakelaar.LogActie = 1;
  schakelaar.LogActieToon = 99;  // no such action: left out
  const std::vector<Wissels::TWisselPre*> elementen = {&schakelaar};
  auto& route = Voeg(u_varfil::LijstDvhe, 4);
  route.omschrijving = "Rondje";
  route.aclo = 2;
  u_varfil::TFileDvre wacht, nogmaals, lading;
  wacht.BlokID = 102;
  wacht.Rijgedrag = 8;
  // With behaviour 8 the first number is the action, so "3,1" is a use of "Sein" at block 2. The 1
  // after it is not a use, otherwise "Bel" would have a row with this block.
  wacht.VerderAls = "3,1";
  nogmaals = wacht;  // the same action, route and block once
  lading.BlokID = 555;
  lading.Rijgedrag = 10;
  // With behaviour 10 the text is split at the bars, and the seventh and ninth parts are actions:
  // 1 is "Bel" and 3 is "Sein". Block 555 is not in the model, so these rows show the route
  // without a block.
  lading.VerderAls = "a|b|c|d|e|f|1|x|3";
  u_varfil::SchrijfDvre(4, {wacht, nogmaals, lading});
  auto& blav = Voeg(u_varfil::LijstBlav, 101);
  // The row takes its block number 7 from this record; the model has no block with id 101.
  blav.bloknr = 7;
  blav.omschrijving = "Perron";
  blav.acloid[1] = 2;
  blav.acloidoptvrijetijd = 3;
  auto& btyp = Voeg(u_varfil::LijstBtyp, 9);
  btyp.omschrijving = "Station";
  btyp.acloid[3] = 1;

  u_f_prke::TWatWaarBron bron;
  bron.Model = &m;
  bron.Elementen = &elementen;
  // Rows are ordered by action name, then by kind of use, then by place.
  EXPECT_EQ(Waarden(u_f_prke::LijstLogischeActies(false, bron)), (std::vector<std::string> {
                                                                     "Bel|Bloktype (dynamische snelheid)|Bloktype (Station)",
                                                                     "Bel|Schakelaar (zet)|Knop",
                                                                     "Bel|Vaste treinroute (regels)|Rondje",
                                                                     "Licht|Blok (dynamische snelheid)|Blok 7 (Perron)",
                                                                     "Licht|Vaste treinroute (starten)|Rondje",
                                                                     "Sein|Blok (uitschakelen opties)|Blok 7 (Perron)",
                                                                     "Sein|Vaste treinroute (regels)|Rondje",
                                                                     "Sein|Vaste treinroute (regels)|Rondje / blok: 2",
                                                                 }));
}

TEST_F(PrkeWatWaar, EveryTickedListIsATableOnThePage) {
  u_varia::BlokSysteem = false;
  WwModel m;
  m.MaakPunten();
  m.Blok(101, 1)->Bezetmeldpunt = "15";
  Wissels::TSchakelaar schakelaar;
  schakelaar.SchakelNr = 5;
  const std::vector<Wissels::TWisselPre*> elementen = {&schakelaar};
  Voeg(u_varfil::LijstDrgl, 5).omschrijving = "Zuid";
  testhulp::TijdelijkeMap uit;
  std::vector<std::string> getoond;
  // The hook is shared by all dialogs and this lambda refers to the local getoond, so it is
  // cleared again right after the export.
  u_f_prke::Tf_prke::ToonBestand() = [&](const std::string& f) { getoond.push_back(f); };
  u_f_prke::Tf_prke d(nullptr, nullptr);
  // The source is built anew at each call and points to the locals m and elementen, which
  // therefore have to outlive the export.
  d.Bron = [&] {
    u_f_prke::TWatWaarBron b;
    b.Model = &m;
    b.Elementen = &elementen;
    return b;
  };
  d.ZetExportSoort(1);
  d.rbt_watwaar->setChecked(true);
  // In Qt, setChecked() does not emit clicked(), so the click handler is called by hand to let the
  // dialog follow the new choice.
  d.RbtClick();
  for (QCheckBox* c : {d.chk_watwaar_fun, d.chk_watwaar_bzt, d.chk_watwaar_loc, d.chk_watwaar_drgl})
    c->setChecked(true);
  d.VoerUit(uit.Pad());
  u_f_prke::Tf_prke::ToonBestand() = nullptr;
  ASSERT_EQ(getoond.size(), 1u);
  // Outputs, points, routes (no locos: no table); head and one row each.
  const auto rooster = prke_test::LeesRooster(getoond[0]);
  // Three tables of a head and one row, read one after another: outputs at 0 and 1, points at 2
  // and 3, routes at 4 and 5.
  ASSERT_EQ(rooster.size(), 6u);
  EXPECT_EQ(rooster[0][1], "Nummer + Richting");
  EXPECT_EQ(rooster[1][1], "5");
  EXPECT_EQ(rooster[2], (std::vector<std::string> {"Bezetmeldnummer", "Waar gebruikt"}));
  EXPECT_EQ(rooster[3], (std::vector<std::string> {"15", "Extern tableau blok: 1"}));
  // A route without a kind is shown as "Rijwindow", and keeps its row although no loco uses it.
  EXPECT_EQ(rooster[5], (std::vector<std::string> {"Zuid", "Rijwindow", "", ""}));
}

}  // namespace prke_watwaar_test
