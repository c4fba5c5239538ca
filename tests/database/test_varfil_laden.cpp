// Loading "zord.dba": records, defaults and conversions of every table, and
// the lines that loading passes over.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <memory>
#include <random>

#include "ansi.h"
#include "u_varfil_tabel.h"
#include "varfil_hulp.h"

using namespace u_varfil;

namespace {

class Laden : public testhulp::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Kopieer("basis/zord.dba");
    Laad();
  }
};

TEST_F(Laden, LocomotivesWithDefaultsConversionsAndEveryField) {
  ASSERT_TRUE(LijstLoko);
  EXPECT_EQ(LijstLoko->Count(), 5);  // 5, 6, 7, 8, 9

  // Only the key, with and without its closing TAB.
  for (int id : {5, 6}) {
    TFileLoko* l = ZoekRecord(id, LijstLoko);
    ASSERT_TRUE(l) << id;
    EXPECT_TRUE(l->actief && l->leerremmen && l->lichtaansturen);
    EXPECT_EQ(l->TreinLengte, 999);
    EXPECT_EQ(l->maxsnelvo, 999);
    EXPECT_EQ(l->maxsnelac, 999);  // 9999 is above 999: takes maxsnelvo
    EXPECT_EQ((std::vector<int>{l->startsnlhd, l->minsnlhdvo, l->gemsnlhdvo, l->maxsnlhdvo}),
              (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ((std::vector<int>{l->minsnlhdac, l->gemsnlhdac, l->maxsnlhdac}), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(l->masoptrek, 10);
    EXPECT_EQ(l->masstop, 5);
    EXPECT_TRUE(l->ijksnelheid);  // Selectrix
    EXPECT_EQ(l->stapid, "");
  }

  TFileLoko* l = ZoekRecord(7, LijstLoko);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->naam, "IC 1700");
  EXPECT_EQ(l->kortoms, "IC");
  EXPECT_EQ(l->picture, "ic.jpg");
  EXPECT_EQ(l->TypeID, 3);
  EXPECT_EQ(l->decodernr, 70000 & 0xFFFF);  // low bits of a wider number
  EXPECT_TRUE(l->elektrisch);
  EXPECT_FALSE(l->treinstel);
  EXPECT_FALSE(l->actief);  // "false" in any letter case
  EXPECT_EQ(l->Voorrang, 4);
  EXPECT_DOUBLE_EQ(l->Kilometers, 1234.5);
  EXPECT_EQ(l->TreinLengte, 250);
  EXPECT_TRUE(l->leerremmen);  // position 19 wins over position 13
  EXPECT_EQ(l->Dienstregeling, "dienst");
  EXPECT_EQ(l->maxsnelvo, 140);
  EXPECT_EQ(l->maxsnelac, 120);
  EXPECT_TRUE(l->ijksnelheid);
  EXPECT_FALSE(l->lichtaansturen);
  EXPECT_EQ((std::vector<int>{l->startsnlhd, l->minsnlhdvo, l->gemsnlhdvo, l->maxsnlhdvo, l->minsnlhdac,
                              l->gemsnlhdac, l->maxsnlhdac, l->masoptrek, l->masstop}),
            (std::vector<int>{2, 4, 6, 8, 4, 7, 9, 11, 6}));
  EXPECT_EQ(l->func, "A\x1b" "1\x1b" "0\x1b\x1b" "1\x1bLicht\x1b-1\x1b" "0\xff" "B\x1b" "0\x1b" "0\x1b\x1b" "3\x1bHoorn\x1b" "2\x1b" "1");
  EXPECT_EQ(l->snelheid[0], 10);
  EXPECT_EQ(l->snelheid[2], 30);
  EXPECT_EQ(l->snelheid[3], 0);
  EXPECT_EQ(l->loclengte, 1850);
  EXPECT_EQ(l->TreinRouteVst, "route");
  EXPECT_TRUE(l->telex);
  EXPECT_FALSE(l->richtdraai);
  EXPECT_TRUE(l->vlengte);
  EXPECT_DOUBLE_EQ(l->GeredenTijd, -2.5);  // no range test on this one
  EXPECT_EQ(l->stapid, "28");
  EXPECT_EQ(l->ecosid, 1001);
  EXPECT_TRUE(l->decnrextra);
  EXPECT_EQ(l->DecoderNrExtra, 12);
  EXPECT_EQ(l->EcosIdExtra, 1002);
  EXPECT_EQ(l->vertragingdec, 150);
  EXPECT_DOUBLE_EQ(l->ServiceAfstand, 0);  // beyond 2,147,483,647
  EXPECT_DOUBLE_EQ(l->ServiceTijd, 3.6);
  EXPECT_EQ(l->decinst, "cv29=6");
  EXPECT_EQ(l->ExtraGetal, 3);
  EXPECT_EQ(l->lengteopschijf, 1800);
  EXPECT_TRUE(l->andersom);

  // Older forms: a negative distance reads as 0, the old step mode becomes
  // the step code, a short speed table leaves the other steps at 0.
  TFileLoko* oud = ZoekRecord(8, LijstLoko);
  ASSERT_TRUE(oud);
  EXPECT_DOUBLE_EQ(oud->Kilometers, 0);
  EXPECT_EQ(oud->stapid, "28");
  EXPECT_EQ(oud->snelheid[0], 10);
  EXPECT_EQ(oud->snelheid[1], 20);
  EXPECT_EQ(oud->snelheid[2], 0);
  EXPECT_EQ(oud->snelheid[30], 0);

  // A tag in lower case.
  TFileLoko* klein = ZoekRecord(9, LijstLoko);
  ASSERT_TRUE(klein);
  EXPECT_EQ(klein->naam, "Klein");
}

TEST_F(Laden, PassedOverLinesAreReportedByTableAndLine) {
  const std::string t = vanger_->Teksten();
  EXPECT_NE(t.find("Regel 6 van zord.dba (LOKO) is onleesbaar"), std::string::npos) << t;
  EXPECT_NE(t.find("Regel 7 van zord.dba (LOKO): de sleutel \"LOKOx\" is geen geldig nummer"), std::string::npos) << t;
  EXPECT_NE(t.find("Regel 8 van zord.dba (LOKO): LOKO7 staat ook al op regel 3"), std::string::npos) << t;
  EXPECT_NE(t.find("Regel 29 van zord.dba (BDYN): de sleutel \"BDYN\" is leeg"), std::string::npos) << t;
  EXPECT_NE(t.find("4 regels van zord.dba overgeslagen"), std::string::npos) << t;
  // The first line of a key wins.
  EXPECT_EQ(ZoekRecord(7, LijstLoko)->naam, "IC 1700");
  // Unknown tags go to the test log; known tags of other tables and short lines pass quietly.
  EXPECT_NE(std::find(vanger_->logregels.begin(), vanger_->logregels.end(), "LeesAlleFiles onbekend: XXXX"),
            vanger_->logregels.end());
  for (const auto& r : vanger_->logregels) EXPECT_EQ(r.find("SEIN"), std::string::npos) << r;
}

TEST_F(Laden, TrainTypesDrivingTrailersAndFunctionRules) {
  TFileLofu* f = ZoekRecord(2, LijstLofu);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->omschrijving, "Rook");
  EXPECT_EQ(f->aclo, 5);
  EXPECT_EQ(f->zetaan, "1,2");
  EXPECT_EQ(f->zetuit, "3");
  EXPECT_EQ(f->toggle, "");
  EXPECT_EQ(f->blokken, "10,11");

  // Minimum 60, average 50, maximum 40 read as 60, 60, 60.
  TFileType* g = ZoekRecord(3, LijstType);
  ASSERT_TRUE(g);
  EXPECT_EQ((std::vector<int>{g->minsnlhd, g->gemsnlhd, g->maxsnlhd}), (std::vector<int>{60, 60, 60}));
  EXPECT_FALSE(g->TypeVlag);
  TFileType* r = ZoekRecord(4, LijstType);
  ASSERT_TRUE(r);
  EXPECT_EQ((std::vector<int>{r->optrekken, r->stoppen, r->maxsnlhd, r->gemsnlhd, r->minsnlhd, r->wtijdkeren,
                              r->optrekvertrag, r->netmax}),
            (std::vector<int>{20, 15, 80, 50, 20, 10, 2, 255}));
  EXPECT_TRUE(r->kortlangvt);
  EXPECT_TRUE(r->TypeVlag);

  // Position 3 holds the opposite of light control.
  TFileStuu* s1 = ZoekRecord(1, LijstStuu);
  TFileStuu* s2 = ZoekRecord(2, LijstStuu);
  ASSERT_TRUE(s1 && s2);
  EXPECT_FALSE(s1->lichtaansturen);
  EXPECT_EQ(s1->adres, 12);
  EXPECT_TRUE(s1->functie[0]);
  EXPECT_EQ(s1->functieoms[0], "Licht");
  EXPECT_TRUE(s2->lichtaansturen);
}

TEST_F(Laden, FeedbackModulesBlockTypesAndBlocks) {
  TFileBztm* b1 = ZoekRecord(1, LijstBztm);
  ASSERT_TRUE(b1);
  EXPECT_EQ(b1->Nummer, 1);
  EXPECT_EQ(b1->EersteNr, 1);
  EXPECT_EQ(b1->Soort, "B");
  EXPECT_TRUE(b1->KanAllesBezet);
  EXPECT_EQ(b1->par63via, "P");
  EXPECT_EQ(LijstBztm->Strings(LijstBztm->IndexOf(b1)), "  1");
  TFileBztm* b2 = ZoekRecord(2, LijstBztm);
  ASSERT_TRUE(b2);
  EXPECT_EQ(b2->Soort, "DOM16");
  EXPECT_EQ(LijstBztm->Strings(LijstBztm->IndexOf(b2)), " 12");

  TFileBtyp* t = ZoekRecord(1, LijstBtyp);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->maxsnlhd, 0);  // 999 reads as 0
  EXPECT_TRUE(t->vrijebaan);
  EXPECT_FALSE(t->spookbeperkt);
  EXPECT_EQ(t->maxsnlhddec, 2);
  EXPECT_EQ(t->acloid[3], -1);
  EXPECT_EQ(t->aclomax[0], 999);
  EXPECT_EQ(t->vrijetijd, -1);

  struct Geval { int id; int bloknr; int maxsnlhddec; std::string tekst; };
  for (const Geval& g : {Geval{17, 17, 2, "0017 "}, Geval{18, 5, 1, "0005 Station"}, Geval{19, 6, 0, "0006 Oud"}}) {
    TFileBlav* b = ZoekRecord(g.id, LijstBlav);
    ASSERT_TRUE(b) << g.id;
    EXPECT_EQ(b->bloknr, g.bloknr) << g.id;
    EXPECT_EQ(b->maxsnlhddec, g.maxsnlhddec) << g.id;
    EXPECT_EQ(GeefTekstBlav(b), g.tekst);
    EXPECT_EQ(LijstBlav->Strings(LijstBlav->IndexOf(b)), g.tekst);
    EXPECT_EQ(b->maxsnlhd, 120);
    EXPECT_EQ(b->bloklengte, 999);
    EXPECT_TRUE(b->elektrisch && b->berstop && b->vrijgaveobvlengte && b->leerremmen);
    EXPECT_EQ(b->btypid, -1);
  }
}

TEST_F(Laden, BlockRulesChecksCrossingsAndMeasurements) {
  TFileBdyn* d = ZoekSleutel("7|12", LijstBdyn);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->omschrijving, "7|12");  // description defaults to the key
  EXPECT_EQ(d->BlokIdVan, 7);
  EXPECT_EQ(d->BlokIdNaar, 12);
  TFileBdyn* k = ZoekSleutel("3|4", LijstBdyn);  // "bdyn3|4": tag in lower case
  ASSERT_TRUE(k);
  EXPECT_EQ(k->omschrijving, "Klein paar");

  TFileBlar* r = ZoekRecord(2, LijstBlar);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->toonoms, "0017: Naar links");  // rebuilt, not the stored text
  EXPECT_EQ(LijstBlar->Strings(0), "0017: Naar links");
  EXPECT_EQ(r->types, "1,2");
  EXPECT_EQ(r->BlokId, 17);
  EXPECT_EQ(r->regels, "5,1|18|50|19|@20");

  TFileCont* c = ZoekRecord(1, LijstCont);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->melding, "Stilstand!");
  EXPECT_EQ(c->tijdstat, 30);
  EXPECT_EQ(c->meldstil, 60);

  TFileKpnt* o = ZoekRecord(1, LijstKpnt);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->KpntWaarde, 2);
  EXPECT_EQ((std::vector<int>{o->blokid1, o->blokid2, o->blokid3, o->blokid4, o->acloiduit}),
            (std::vector<int>{1, 2, 3, 4, 9}));
  EXPECT_EQ(o->regelsmacro, "jjxx030010005020");
  EXPECT_EQ(o->tijduitgeel, 3);
  EXPECT_EQ(o->tijduitrust, 5);

  TFileLmet* m = ZoekRecord(1, LijstLmet);
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->actief);
  EXPECT_TRUE(m->wijzigbijloc);
  EXPECT_EQ(m->bztpunt, "0");
  EXPECT_EQ(m->snelmeet, "0");
}

TEST_F(Laden, ClosingFreesEveryList) {
  SluitAlleFiles();
  EXPECT_FALSE(LijstLoko);
  EXPECT_FALSE(LijstBlav);
  EXPECT_FALSE(LijstLmet);
}

// ---- Step codes per command-station kind

TEST(StapCodes, FollowTheCommandStationKind) {
  struct Geval { uint8_t ds; bool dcc28; std::string velden; std::string stapid; };
  // velden: the line from position 29 (StapMode), 30 (MotProt), ... 37 (DinamoDD) ... 40 (stapid).
  auto regel = [](const std::string& stapmode, const std::string& motprot, const std::string& dinamodd,
                  const std::string& stapid) {
    std::string r = "LOKO1\t";
    for (int p = 2; p <= 28; ++p) r += "\t";
    r += stapmode + "\t" + motprot + "\t";
    for (int p = 31; p <= 36; ++p) r += "\t";
    r += dinamodd + "\t\t\t" + stapid + "\t";
    return r;
  };
  struct Regel { uint8_t ds; bool dcc28; std::string regel; std::string stapid; };
  const Regel gevallen[] = {
      {13, false, regel("", "", "", "28"), "LN28"},  // LocoNet puts LN in front
      {13, false, regel("", "", "", "LN14"), "LN14"},
      {13, false, regel("", "", "", "31"), "31"},    // not part of 14,27,28
      {13, true, regel("", "", "", "14"), "LN28"},   // only 28 steps
      {4, false, regel("", "", "", "LN28"), "28"},   // Lenz takes LN off
      {6, false, regel("", "", "", "LN27"), "27"},   // Intellibox
      {8, false, regel("14", "1", "", ""), "EPO"},   // EDiTS-Pro from the motor protocol
      {8, false, regel("", "7", "", "x"), "x"},      // other protocols change nothing
      {0, false, regel("-2", "", "", ""), "-2"},     // old step mode as a signed byte
      {7, false, regel("", "", "1", ""), "DD"},      // DINAMO
      {7, false, regel("", "", "0", "27"), "DA"},
      {7, false, regel("", "", "", "DD"), "DD"},
  };
  for (const Regel& g : gevallen) {
    u_varia::DigitaalSysteem = g.ds;
    u_varia::LnOnlyDcc28 = g.dcc28;
    std::unique_ptr<TFileLoko> l(LeesLoko(g.regel));  // no list: the caller owns the record
    ASSERT_TRUE(l) << g.regel;
    EXPECT_EQ(l->stapid, g.stapid) << int(g.ds) << " " << g.regel;
  }
  // The default of calibrated speed follows the kind.
  for (auto [ds, ijk] : std::vector<std::pair<uint8_t, bool>>{{0, true}, {2, false}, {6, false}, {10, true}}) {
    u_varia::DigitaalSysteem = ds;
    std::unique_ptr<TFileLoko> l(LeesLoko("\x1b\x1b"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->ijksnelheid, ijk) << int(ds);
  }
  u_varia::DigitaalSysteem = 13;
  u_varia::LnOnlyDcc28 = true;
  std::unique_ptr<TFileStuu> s(LeesStuu("STUU1\tx\t"));
  EXPECT_EQ(s->stapid, "LN28");
  u_varia::DigitaalSysteem = 0;
  u_varia::LnOnlyDcc28 = false;
}

TEST(Regels, UnreadableLinesGiveNone) {
  const char* regels[] = {
      "LOKO1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t70000|\t",  // speed beyond 65,535
      "LOKO1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tx\t",  // driving time
      "LOKO1\t\t\t\t\tvijf\t",  // decoder number
      "LOKO1\t\t\t\t\t\tJA\t",  // Boolean
  };
  for (const char* r : regels) EXPECT_EQ(LeesLoko(r), nullptr) << r;
  // A field longer than the 16-bit position allows.
  EXPECT_EQ(LeesLoko("LOKO1\t" + std::string(70000, 'a') + "\t"), nullptr);
}

// The speed table's items: the plain digits the writers produce and every
// other form the general conversion takes give the same steps.
TEST(Regels, SpeedTableItemsInEveryForm) {
  struct Geval {
    const char* tekst;
    std::vector<int> stappen;  // the first steps; the rest are 0
  };
  const Geval gevallen[] = {
      {"10|20|30|", {10, 20, 30, 0}},
      {"10|20|30", {10, 20, 30, 0}},
      {"", {0, 0}},
      {"|5|", {0, 5, 0}},
      {" 12|$1F|0x10|-0|", {12, 31, 16, 0}},
      {"abc|7|1x|", {0, 7, 0}},
      {"0012|65535|000000010|0000000011|", {12, 65535, 10, 11, 0}},
  };
  for (const Geval& g : gevallen) {
    const std::string regel = "LOKO1" + std::string(31, '\t') + g.tekst + "\t";
    std::unique_ptr<TFileLoko> l(LeesLoko(regel));
    ASSERT_TRUE(l) << g.tekst;
    for (size_t i = 0; i < g.stappen.size(); ++i) EXPECT_EQ(l->snelheid[i], g.stappen[i]) << g.tekst << " stap " << i;
    EXPECT_EQ(l->snelheid[30], 0) << g.tekst;
  }
  // 32 items: the table's 31 steps are filled and the rest is passed over.
  std::string vol;
  for (int i = 1; i <= 32; ++i) vol += std::to_string(i) + "|";
  std::unique_ptr<TFileLoko> l(LeesLoko("LOKO1" + std::string(31, '\t') + vol + "\t"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->snelheid[0], 1);
  EXPECT_EQ(l->snelheid[30], 31);
  // Out of range, also in a form only the general conversion reads.
  for (const char* tekst : {"65536|", "-1|", "$10000|", "99999999999|"})
    EXPECT_EQ(LeesLoko("LOKO1" + std::string(31, '\t') + tekst + "\t"), nullptr) << tekst;
}

TEST_F(Laden, ReserveFileIsRestoredWithAMessage) {
  SluitAlleFiles();
  ASSERT_EQ(std::rename(ZordPad().c_str(), (Map() + "zord.tmp").c_str()), 0);
  vanger_->berichten.clear();
  LeesAlleFiles();
  EXPECT_TRUE(platform::BestaatBestand(ZordPad()));
  EXPECT_TRUE(vanger_->Bevat("Dit bestand is nu teruggezet"));
  EXPECT_EQ(LijstLoko->Count(), 5);
  EXPECT_TRUE(platform::BestaatMap(Map() + "locdb"));
}

TEST_F(Laden, RepairModeKeepsOneLinePerKeyAndKnownTagsOnly) {
  SluitAlleFiles();
  u_varia::HerstelModus = true;
  Schrijf("TYPE3\tEerste\t\r\nTYPE3\tTweede\t\r\nXXXX1\t\r\nTYPE4\tVier\t\r\n");
  LeesAlleFiles();
  ASSERT_EQ(LijstType->Count(), 2);
  EXPECT_EQ(ZoekRecord(3, LijstType)->omschrijving, "Eerste");
  ASSERT_TRUE(SchrijfType(ZoekRecord(4, LijstType)));
  EXPECT_EQ(Bestand(), "TYPE3\tEerste\t\r\nTYPE4\tVier\t20\t15\t80\t50\t20\t10\t2\t\t0\tTRUE\tFALSE\t0\t255\tFALSE\tFALSE\t\t\r\n");
}

}  // namespace

namespace {

// The lists sort by the Dutch collation with letter case ignored, equal texts
// in the order they came. Plain texts (letters, digits, spaces) are compared
// by their bytes for speed: mixed with texts of accents and punctuation,
// whose byte order differs from the collation's, every order must still be
// the collation's.
TEST(LijstVolgorde, TheOrderIsTheDutchCollationsWithCaseIgnoredAndEqualTextsKeepTheirOrder) {
  QCollator collatie{QLocale(QLocale::Dutch, QLocale::Netherlands)};
  collatie.setCaseSensitivity(Qt::CaseInsensitive);
  const std::string alfabet = std::string("aAbBijIJmMyzZ09 5-'.~_") + "\xe9\xc9\xeb\xfc";
  std::mt19937 kans(37);
  std::vector<std::string> teksten = {"", " ", "Ns 1200    12", "ns 1200    12", "Ns 1200   12", "a", "A", "aa"};
  for (int i = 0; i < 3000; ++i) {
    std::string t;
    const int lengte = static_cast<int>(kans() % 7);
    // Most texts plain, as in a real table; a few with other characters.
    const size_t uit = i % 4 == 0 ? alfabet.size() : 17;
    for (int k = 0; k < lengte; ++k) t += alfabet[kans() % uit];
    teksten.push_back(t);
  }
  std::vector<int> verwacht(teksten.size());
  for (size_t i = 0; i < teksten.size(); ++i) verwacht[i] = static_cast<int>(i);
  std::stable_sort(verwacht.begin(), verwacht.end(), [&](int a, int b) {
    return collatie.compare(platform::NaarQString(teksten[static_cast<size_t>(a)]),
                            platform::NaarQString(teksten[static_cast<size_t>(b)])) < 0;
  });

  TLijst<int> geladen, toegevoegd;
  for (size_t i = 0; i < teksten.size(); ++i) {
    geladen.Append(teksten[i], std::make_unique<int>(static_cast<int>(i)));
    toegevoegd.Add(teksten[i], std::make_unique<int>(static_cast<int>(i)));
  }
  geladen.Sort();
  for (TLijst<int>* lijst : {&geladen, &toegevoegd}) {
    std::vector<int> volgorde;
    for (int i = 0; i < lijst->Count(); ++i) volgorde.push_back(*lijst->Records(i));
    EXPECT_EQ(volgorde, verwacht);
  }
  // A text changed in place moves to its new place: after every text here.
  geladen.ZetTekst(0, "ZZZZZZZ", true);
  EXPECT_EQ(geladen.Strings(geladen.Count() - 1), "ZZZZZZZ");
}

// A loaded list of plain texts that all begin alike, as a table's names do
// ("Locomotief 12", "Locomotief 9"): the part they share, of every length
// around whole words of eight bytes, and texts that leave it at its last
// byte or end inside it, in the collation's order, equal texts in the order
// they came. Their tails order them the other way round, so that a part
// taken as shared beyond where they differ would show.
TEST(LijstVolgorde, PlainTextsSharingALongBeginningSortAsTheCollationDoes) {
  QCollator collatie{QLocale(QLocale::Dutch, QLocale::Netherlands)};
  collatie.setCaseSensitivity(Qt::CaseInsensitive);
  const std::string lang = "Locomotief Nr. 1234 van de baan";
  const std::vector<std::string> achter{"b", "A", "a", "", "10", "9", "b c", "B-", "zz", "a", "9"};
  for (size_t gedeeld : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{15}, size_t{16}, size_t{17},
                         size_t{24}, lang.size()}) {
    const std::string begin = lang.substr(0, gedeeld);
    std::vector<std::string> teksten;
    for (const std::string& a : achter)
      teksten.push_back(begin + a + " " + std::string(12, static_cast<char>('z' - teksten.size())));
    if (gedeeld > 0) {
      std::string anders = begin;
      anders.back() = anders.back() == 'x' ? 'y' : 'x';
      teksten.push_back(anders);
      teksten.push_back(begin.substr(0, gedeeld - 1));
    }
    std::vector<int> verwacht(teksten.size());
    for (size_t i = 0; i < teksten.size(); ++i) verwacht[i] = static_cast<int>(i);
    std::stable_sort(verwacht.begin(), verwacht.end(), [&](int a, int b) {
      return collatie.compare(platform::NaarQString(teksten[static_cast<size_t>(a)]),
                              platform::NaarQString(teksten[static_cast<size_t>(b)])) < 0;
    });
    TLijst<int> lijst;
    for (size_t i = 0; i < teksten.size(); ++i) lijst.Append(teksten[i], std::make_unique<int>(static_cast<int>(i)));
    lijst.Sort();
    std::vector<int> volgorde;
    for (int i = 0; i < lijst.Count(); ++i) volgorde.push_back(*lijst.Records(i));
    EXPECT_EQ(volgorde, verwacht) << gedeeld;
  }
}

}  // namespace

namespace {

// Texts where the byte order and the collation part ways: punctuation among
// letters and digits, runs of blanks, letter case, the accented letters of the
// code page, the marks that sort before or after every letter, and texts the
// collation holds equal, which keep the order in which they came. A list
// loaded (appended and sorted once) and a list built by adding one text at a
// time, in either order of arrival, must order them as the collator does.
TEST(LijstVolgorde, PunctuationBlanksCaseAndAccentsSortAsTheCollationDoes) {
  const std::vector<std::string> teksten = {
      "Blok 10",    "blok 9",      "Blok  9",    "Blok-9",     "Blok_9",      "Blok.9",   "Blok9",  "BLOK 9",
      "0001 Oost",  "0001: Oost",  "0001:Oost",  "0010 West",  "0002 Noord",  "~eind",    "!begin", "#3",
      "$4",         "(a)",         "[a]",        "{a}",        "a'b",         "ab",       "a b",    "a-b",
      "A-B",        "AB",          "\xe9t\xe9",  "ete",        "Ete",         "\xc9TE",   "e\xebn", "een",
      "\xfc" "ber", "uber",        "IJssel",     "Ijssel",     "ijssel",      "Ys",       "Zaandam", "z",
      "Z",          "",            " ",          "  ",         "@",           "`",        "^",      "|",
      "\\",         "/",           "10",         "9",          "+1",          "-1",       "=",      "<",
      ">",          "Locomotief 12", "Locomotief 1", "Locomotief 120", "locomotief 12", "Locomotief-12",
      "Locomotief\xa0" "12", "a\x7f" "b", "na\xef" "ef", "naief", "\xe6on", "aeon", "stra\xdf" "e", "strasse"};
  QCollator collatie{QLocale(QLocale::Dutch, QLocale::Netherlands)};
  collatie.setCaseSensitivity(Qt::CaseInsensitive);
  auto volgensCollatie = [&](const std::vector<int>& aankomst) {
    std::vector<int> v = aankomst;
    std::stable_sort(v.begin(), v.end(), [&](int a, int b) {
      return collatie.compare(platform::NaarQString(teksten[static_cast<size_t>(a)]),
                              platform::NaarQString(teksten[static_cast<size_t>(b)])) < 0;
    });
    return v;
  };
  auto volgorde = [](const TLijst<int>& lijst) {
    std::vector<int> v;
    for (int i = 0; i < lijst.Count(); ++i) v.push_back(*lijst.Records(i));
    return v;
  };
  std::vector<int> heen(teksten.size());
  for (size_t i = 0; i < teksten.size(); ++i) heen[i] = static_cast<int>(i);
  // In file order, reversed, and already sorted (as a file this program wrote).
  const std::vector<std::vector<int>> aankomsten{heen, {heen.rbegin(), heen.rend()}, volgensCollatie(heen)};
  for (const auto& aankomst : aankomsten) {
    TLijst<int> geladen, toegevoegd;
    for (int i : aankomst) {
      geladen.Append(teksten[static_cast<size_t>(i)], std::make_unique<int>(i));
      toegevoegd.Add(teksten[static_cast<size_t>(i)], std::make_unique<int>(i));
    }
    geladen.Sort();
    const std::vector<int> verwacht = volgensCollatie(aankomst);
    EXPECT_EQ(volgorde(geladen), verwacht);
    EXPECT_EQ(volgorde(toegevoegd), verwacht);
  }
  // Texts equal but for letter case stay in the order they came.
  TLijst<int> gelijk;
  for (int i = 0; i < 3; ++i) gelijk.Append(i == 1 ? "IJSSEL" : i == 2 ? "ijssel" : "IJssel", std::make_unique<int>(i));
  gelijk.Sort();
  EXPECT_EQ(volgorde(gelijk), (std::vector<int>{0, 1, 2}));
}

// Duplicate keys are found among many, spread identifiers, the smallest and
// the largest included; each repeat names the line loading took.
TEST_F(Laden, DuplicatesAmongManyKeysNameTheLineThatWasTaken) {
  SluitAlleFiles();
  std::string inhoud;
  std::vector<int32_t> ids{0, 2147483647, 65536, 1};
  for (int i = 0; i < 500; ++i) ids.push_back(i * 4099 + 7);
  for (int32_t id : ids) inhoud += "TYPE" + std::to_string(id) + "\tType " + std::to_string(id) + "\t\r\n";
  const std::vector<size_t> herhaald{0, 1, 2, 3, 250, 503};
  for (size_t i : herhaald) inhoud += "TYPE" + std::to_string(ids[i]) + "\tNogmaals\t\r\n";
  Schrijf(inhoud);
  vanger_->berichten.clear();
  vanger_->logregels.clear();
  LeesAlleFiles();
  ASSERT_EQ(LijstType->Count(), static_cast<int>(ids.size()));
  for (size_t k = 0; k < herhaald.size(); ++k) {
    const size_t i = herhaald[k];
    const std::string melding = "Regel " + std::to_string(ids.size() + k + 1) + " van zord.dba (TYPE): TYPE" +
                                std::to_string(ids[i]) + " staat ook al op regel " + std::to_string(i + 1) + ";";
    EXPECT_NE(std::find_if(vanger_->logregels.begin(), vanger_->logregels.end(),
                           [&](const std::string& r) { return r.find(melding) == 0; }),
              vanger_->logregels.end())
        << melding;
    EXPECT_EQ(ZoekRecord(ids[i], LijstType)->omschrijving, "Type " + std::to_string(ids[i]));
  }
  EXPECT_EQ(vanger_->logregels.size(), herhaald.size());
}

// Every field text read straight into its member gives what the field's
// conversion gives: the same value or default, the same unreadable line, and
// the reader at the same next field. Each text is tried in every kind of
// field, inside the line and as its last field.
struct TProef {
  int32_t id = 0;
  std::string tekst;
  int32_t groot = 0;
  int16_t middel = 0;
  uint8_t klein = 0;
  int8_t teken = 0;
  bool vlag = false;
  bool operator==(const TProef&) const = default;
};

TEST(VeldLezer, FieldsReadStraightInGiveWhatTheirConversionGives) {
  using R = TProef;
  namespace vf = u_varfil;
  const std::vector<vf::TVeld<R>> velden{vf::Tekst<R>(2, &R::tekst, "leeg"), vf::Geheel<R>(3, &R::groot, 7),
                                         vf::Geheel<R>(4, &R::middel, -2),   vf::Geheel<R>(5, &R::klein, 200),
                                         vf::Geheel<R>(6, &R::teken, -1),    vf::Vlag<R>(7, &R::vlag, true)};
  for (const auto& v : velden) ASSERT_NE(v.snel.soort, vf::TSnelVeld::Soort::Geen) << v.positie;
  const std::vector<std::string> teksten{
      "",           "0",           "12",          "-12",          "-0",          "2147483647",
      "-2147483648", "2147483648", "-2147483649", "4294967295",   "70000",       "-129",
      "255",        "256",         "999999999999999999",          "-999999999999999999",
      "1234567890123456789",       "0000000000000000000000042",   "+5",          " 5",
      "5 ",         "$1F",         "0x10",        "-",            "--1",         "1a",
      "TRUE",       "FALSE",       "true",        "False",        "TRUEX",       "FALS",
      "1",          "JA",          "een tekst",   "\x1b",        "\xe9t\xe9", std::string(300, 'x')};
  for (const auto& v : velden) {
    for (const std::string& tekst : teksten) {
      for (const std::string& regel : {tekst + "\tNA", tekst}) {
        R snel, algemeen;
        vf::TVeldLezer a(regel), b(regel);
        const bool okSnel = a.Lees(v, snel, true);
        const bool okAlgemeen = b.Lees(v, algemeen, false);
        ASSERT_EQ(okSnel, okAlgemeen) << v.positie << " \"" << regel << "\"";
        if (!okSnel) continue;
        EXPECT_EQ(snel, algemeen) << v.positie << " \"" << regel << "\"";
        bool okA = true, okB = true;
        EXPECT_EQ(a.Volgend(okA), b.Volgend(okB)) << v.positie << " \"" << regel << "\"";
        // Past the end of the line every field has its default.
        R naSnel, naAlgemeen;
        EXPECT_TRUE(a.Lees(v, naSnel, true));
        EXPECT_TRUE(b.Lees(v, naAlgemeen, false));
        EXPECT_EQ(naSnel, naAlgemeen) << v.positie << " \"" << regel << "\"";
      }
    }
  }
  // A default that depends on the record, and an accessor that leads out of
  // it, are only read through the conversion.
  static int32_t buiten = 0;
  EXPECT_EQ(vf::Geheel<R>(3, &R::groot, [](const R& r) { return r.id; }).snel.soort, vf::TSnelVeld::Soort::Geen);
  EXPECT_EQ(vf::Geheel<R>(3, [](R&) -> int32_t& { return buiten; }, 0).snel.soort, vf::TSnelVeld::Soort::Geen);
}

// A table reads a line's fields in runs, straight into their members, and
// leaves a field without a straight way (here the one whose default depends
// on the record) or in another form to its conversion. Every text in every
// field, inside the line and at its end, gives the record (or the unreadable
// line) that the conversions of all fields give one by one.
TEST(VeldLezer, ALineReadInRunsGivesWhatTheConversionsGive) {
  using R = TProef;
  namespace vf = u_varfil;
  std::vector<vf::TVeld<R>> velden{vf::Tekst<R>(2, &R::tekst, "leeg"),
                                   vf::Geheel<R>(3, &R::groot, 7),
                                   vf::Geheel<R>(4, &R::middel, [](const R& r) { return r.groot; }),
                                   vf::Geheel<R>(5, &R::klein, 200),
                                   vf::Geheel<R>(6, &R::teken, -1),
                                   vf::Vlag<R>(7, &R::vlag, true)};
  ASSERT_EQ(velden[2].snel.soort, vf::TSnelVeld::Soort::Geen);
  std::unique_ptr<vf::TLijst<R>> geen;
  vf::TTabel<R> tabel({"PROF", "", velden, [](const R& r) { return r.tekst; }, nullptr, nullptr, nullptr}, geen);
  const std::vector<std::string> gewoon{"naam", "12", "-3", "255", "-128", "TRUE"};
  const std::vector<std::string> teksten{"",    "0",    "-12",  "2147483648", "-0",   "+5",   " 5",     "$1F",
                                         "0x10", "-",   "1a",   "TRUE",       "true", "FALS", "\xe9t\xe9",
                                         "999999999999999999", std::string(300, 'x')};
  for (size_t veld = 0; veld < velden.size(); ++veld) {
    for (const std::string& tekst : teksten) {
      for (bool laatste : {false, true}) {
        std::vector<std::string> waarden = gewoon;
        waarden[veld] = tekst;
        if (laatste) waarden.resize(veld + 1);
        std::string regel = "PROF5";
        for (const std::string& w : waarden) regel += "\t" + w;
        std::unique_ptr<R> gelezen(tabel.Lees(regel));
        R algemeen;
        algemeen.id = 5;
        vf::TVeldLezer lezer(std::string_view(regel).substr(6));
        bool ok = true;
        for (const auto& v : velden) ok = ok && lezer.Lees(v, algemeen, false);
        ASSERT_EQ(gelezen != nullptr, ok) << veld << " \"" << regel << "\"";
        if (gelezen) EXPECT_EQ(*gelezen, algemeen) << veld << " \"" << regel << "\"";
      }
    }
  }
}

// Loading makes the records in one block with a place per line counted;
// lines beyond the count get records of their own, an unreadable line's
// place stays unused, and the records go with their items however they
// leave the list.
TEST(TabelLaden, RecordsInTheBlockAndOnTheirOwnLoadAndLeaveAlike) {
  using R = TProef;
  namespace vf = u_varfil;
  std::unique_ptr<vf::TLijst<R>> lijst;
  vf::TTabel<R> tabel({"PROF",
                       "",
                       {vf::Tekst<R>(2, &R::tekst), vf::Geheel<R>(3, &R::groot, 0)},
                       [](const R& r) { return r.tekst; },
                       nullptr,
                       nullptr,
                       nullptr},
                      lijst);
  for (int ronde = 0; ronde < 2; ++ronde) {
    tabel.BeginLaden();
    auto bron = std::make_shared<const std::string>(
        "PROF1\tde lange naam van een record in het blok\t1\t\r\nPROF2\tb\tgeen getal\t\r\n"
        "PROF3\tc\t3\t\r\nPROF4\td\t4\t\r\nPROF5\te\t5\t\r\n");
    tabel.ZetBron(bron, 3);
    std::vector<std::string> meldingen;
    size_t pos = 0;
    for (int nummer = 1; pos < bron->size(); ++nummer) {
      const size_t eind = bron->find("\r\n", pos);
      tabel.LaadRegel(std::string_view(*bron).substr(pos, eind - pos), nummer, meldingen);
      pos = eind + 2;
    }
    tabel.EindeLaden();
    EXPECT_EQ(meldingen.size(), 1u);
    ASSERT_EQ(lijst->Count(), 4);
    std::vector<std::pair<std::string, int32_t>> records;
    for (int i = 0; i < lijst->Count(); ++i) records.emplace_back(lijst->Records(i)->tekst, lijst->Records(i)->groot);
    EXPECT_EQ(records, (std::vector<std::pair<std::string, int32_t>>{
                           {"c", 3}, {"d", 4}, {"de lange naam van een record in het blok", 1}, {"e", 5}}));
    lijst->Delete(2);
    lijst->Delete(0);
    ASSERT_EQ(lijst->Count(), 2);
    EXPECT_EQ(lijst->Records(1)->tekst, "e");
  }
  // Parsed after loading: added on its own.
  ASSERT_NE(tabel.Lees("PROF9\tz\t9\t"), nullptr);
  EXPECT_EQ(lijst->Records(lijst->Count() - 1)->groot, 9);
  tabel.Leeg();
  EXPECT_EQ(lijst->Count(), 0);
  tabel.Sluit();
  EXPECT_FALSE(lijst);
}

}  // namespace

namespace {

// The list text of a block's records: the last four digits of its number
// without the sign, then the description.
TEST(BlokLijstTekst, TheLastFourDigitsOfTheBlockNumber) {
  struct Geval {
    int32_t bloknr;
    std::string oms, tekst;
  };
  for (const Geval& g : {Geval{0, "", "0000 "}, Geval{7, "Perron", "0007 Perron"}, Geval{-7, "x", "0007 x"},
                         Geval{12345, "Lang", "2345 Lang"}, Geval{INT32_MIN, "", "3648 "},
                         Geval{9999, std::string(40, 'a'), "9999 " + std::string(40, 'a')}}) {
    TFileBlav v;
    v.bloknr = g.bloknr;
    v.omschrijving = g.oms;
    EXPECT_EQ(GeefTekstBlav(&v), g.tekst) << g.bloknr;
  }
  for (const Geval& g : {Geval{0, "", "0000: "}, Geval{65535, "Eind", "5535: Eind"}, Geval{42, "Brug", "0042: Brug"}}) {
    TFileBlar r;
    r.bloknr = static_cast<uint16_t>(g.bloknr);
    r.oms = g.oms;
    EXPECT_EQ(GeefTekstBlar(&r), g.tekst) << g.bloknr;
  }
  EXPECT_EQ(GeefTekstBlav(nullptr), "");
  EXPECT_EQ(GeefTekstBlar(nullptr), "");
}

}  // namespace
