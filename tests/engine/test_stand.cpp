// The saved state of a run record: the crash-protection file "locr.dba" (its
// writer, the choice of the lines that count and their restore) and the LSAV
// record written at close and restored at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lokhulp.h"
#include "modelblok.h"
#include "u_lok_positie.h"
#include "u_lok_stand.h"
#include "u_varrdn_blok.h"
#include "mappen.h"
#include "veilig.h"
#include "veldlezer.h"

namespace {

using testhulp::ModelBlok;

// The fields of an LSAV line: after its tag and TAB, without CR LF.
std::string Velden(std::string regel) {
  while (!regel.empty() && (regel.back() == '\n' || regel.back() == '\r')) regel.pop_back();
  return regel.substr(5);
}

// Three active locomotives in a model of four blocks, in the folder of an
// open database so that the crash protection writes its file.
class Stand : public testhulp::LokRijTest {
 protected:
  u_lok::TLokRij* a = nullptr;
  u_lok::TLokRij* b = nullptr;
  u_lok::TLokRij* c = nullptr;
  u_varrdn::TBlok* blok[5] = {};

  void SetUp() override {
    LokRijTest::SetUp();
    u_varia::CrashProt = true;
    u_varia::CrashProtIo = false;
    u_lok::CrashPauze = false;
    a = Activeer(NieuweLok("Adler", 3));
    b = Activeer(NieuweLok("Bison", 4));
    c = Activeer(NieuweLok("Condor", 5));
    ASSERT_TRUE(a && b && c);
    for (int n = 1; n <= 4; ++n) blok[n] = ModelBlok(mdi_, n);
  }
  void TearDown() override {
    for (u_lok::TLokRij* r : mdi_.LokRijen) u_lok::OntkoppelTractie(*r);
    u_varia::CrashProt = true;
    u_varia::CrashProtIo = false;
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    LokRijTest::TearDown();
  }

  std::string CrashPad() { return Map() + "locr.dba"; }
  std::string CrashInhoud() { return platform::LeesBestand(CrashPad()).value_or("<geen>"); }
  // The keys of the lines in the file, in order.
  std::vector<std::string> Sleutels() {
    std::vector<std::string> s;
    for (const std::string& r : veldlezer::SplitsRegels(CrashInhoud()))
      if (!r.empty()) s.push_back(r.substr(0, r.find('\t')));
    return s;
  }
  std::string K(const u_lok::TLokRij* r) { return "<" + std::to_string(r->LokId) + ">"; }
};

// ---- Choosing the lines that count ----

TEST(CrashRegels, TheLastFullLineOfEachLocomotiveCountsAndAShortLineCancels) {
  struct Geval {
    const char* naam;
    std::string inhoud;
    std::vector<std::string> verwacht;
  };
  const std::string a5 = "<1>\t1\t105\tTRUE\t", a6 = "<1>\t1\t106\tTRUE\t", b7 = "<2>\t2\t107\tFALSE\t";
  const std::vector<Geval> gevallen = {
      {"leeg", "", {}},
      {"een regel", a5 + "\r\n", {a5}},
      {"laatste volle regel wint", a5 + "\r\n" + a6 + "\r\n", {a6}},
      {"korte regel heft op", a5 + "\r\n<1>\t1\t\r\n", {}},
      {"opgeheven en opnieuw geplaatst", a5 + "\r\n<1>\t1\t\r\n" + a6 + "\r\n", {a6}},
      {"korte eerste regel telt niet", "<1>\t1\t\r\n" + b7 + "\r\n", {b7}},
      {"volgorde van eerste verschijnen", a5 + "\r\n" + b7 + "\r\n" + a6 + "\r\n", {a6, b7}},
      {"lege regels en LF alleen", "\n" + a5 + "\n\n", {a5}},
      {"drie velden is te kort", "<1>\t1\t105\t\r\n", {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(u_lok::KiesCrashRegels(g.inhoud), g.verwacht);
  }
}

TEST(CrashRegels, BooleanTexts) {
  for (const char* t : {"j", "J", "true", "TRUE", "True"}) EXPECT_TRUE(u_lok::IsTrue(t)) << t;
  for (const char* t : {"", "n", "FALSE", "1", "ja", "yes"}) EXPECT_FALSE(u_lok::IsTrue(t)) << t;
}

// Field 9 carries three items per coupled unit; reading two per unit made a
// front mark into a locomotive id ("7,1,1,0" coupled loco 1 backwards).
TEST(CrashRegels, TheTractionFieldIsReadAsItIsWritten) {
  struct Geval {
    std::string tekst;
    std::vector<std::tuple<int, bool, bool>> items;
    bool eigenVoor;
  };
  const std::vector<Geval> gevallen = {
      {"", {}, false},
      {"7,1,1,0", {{7, true, true}}, false},
      {"7,0,0,8,1,1,1", {{7, false, false}, {8, true, true}}, true},
      {"x,1,0,8,0,0,0", {{8, false, false}}, false},  // an id that is no number
      {"7,1", {}, false},                             // incomplete
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    bool eigen = true;
    std::vector<std::tuple<int, bool, bool>> items;
    for (const auto& i : u_lok::LeesCrashTractie(g.tekst, eigen)) items.emplace_back(i.LokId, i.Vooruit, i.Voor);
    EXPECT_EQ(items, g.items);
    EXPECT_EQ(eigen, g.eigenVoor);
  }
}

// ---- Writing the file ----

TEST_F(Stand, RewriteModeKeepsOneLinePerLocomotiveAndDropsItWhenItLeaves) {
  u_lok::ZetInBlok(a, blok[1]);
  u_lok::ZetInBlok(b, blok[2]);
  u_lok::ZetInBlok(a, nullptr);
  blok[1]->ZetHandBlok(false);
  u_lok::ZetInBlok(a, blok[3]);
  EXPECT_EQ(Sleutels(), (std::vector<std::string>{K(b), K(a)}));
  u_lok::ZetInBlok(a, nullptr);
  EXPECT_EQ(Sleutels(), (std::vector<std::string>{K(b)}));
  // Every field of a full line is followed by a TAB; CR LF ends it.
  const std::string regel = u_lok::GeefCrashRegel(*b);
  EXPECT_EQ(regel, K(b) + "\t" + std::to_string(b->LokId) + "\t102\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t\t999\tFALSE\t\t\t-1\tFALSE\t\r\n");
}

TEST_F(Stand, AppendModeGrowsAndTheReaderKeepsNothingOfALocomotiveTakenOff) {
  u_varia::CrashProtIo = true;
  u_lok::ZetInBlok(a, blok[1]);
  u_lok::ZetInBlok(a, nullptr);
  blok[1]->ZetHandBlok(false);
  u_lok::ZetInBlok(a, blok[2]);
  u_lok::ZetInBlok(a, nullptr);
  EXPECT_EQ(Sleutels(), (std::vector<std::string>{K(a), K(a), K(a), K(a)}));
  EXPECT_TRUE(u_lok::KiesCrashRegels(CrashInhoud()).empty());
}

TEST_F(Stand, NothingIsWrittenWhileSwitchedOffOrPaused) {
  u_varia::CrashProt = false;
  u_lok::ZetInBlok(a, blok[1]);
  EXPECT_FALSE(platform::BestaatBestand(CrashPad()));
  u_varia::CrashProt = true;
  u_lok::CrashPauze = true;
  u_lok::ZetInBlok(b, blok[2]);
  u_lok::CrashPauze = false;
  EXPECT_FALSE(platform::BestaatBestand(CrashPad()));
}

// The rewrite goes through a new file renamed over the old one: a failure at
// any step leaves the old file whole, and is logged, not raised.
TEST_F(Stand, AFailedRewriteLeavesTheOldFile) {
  u_lok::ZetInBlok(a, blok[1]);
  const std::string oud = CrashInhoud();
  ASSERT_EQ(Sleutels(), std::vector<std::string>{K(a)});
  for (auto stap : {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven, platform::SchrijfStap::Hernoemen}) {
    SCOPED_TRACE(static_cast<int>(stap));
    vanger_->logregels.clear();
    platform::ForceerSchrijfFout(stap);
    EXPECT_NO_THROW(u_lok::ZetInBlok(b, blok[2]));
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    EXPECT_EQ(CrashInhoud(), oud);
    int fouten = 0;
    for (const std::string& r : vanger_->logregels) fouten += r.rfind("Crashprotectie geeft fout ", 0) == 0;
    EXPECT_EQ(fouten, 1) << ::testing::PrintToString(vanger_->logregels);
    u_lok::ZetInBlok(b, nullptr);
    blok[2]->ZetHandBlok(false);
  }
}

// ---- Restoring a line ----

TEST_F(Stand, ALineRoundTripsWithItsBlocksDirectionAndTraction) {
  // Adler leads Bison (backwards, at the front) and Condor.
  ASSERT_TRUE(u_lok::KoppelTractie(*a, *b));
  ASSERT_TRUE(u_lok::KoppelTractie(*a, *c));
  b->Vooruit = false;
  b->TractieWaarde = 1;
  a->TreinLengte = 240;
  a->Vooruit = false;
  u_lok::ZetVorigBlok(a, blok[4]);
  u_lok::ZetInBlok(a, blok[1]);
  a->KeerTekst1 = "a";  // a reversal it waits for, kept with its next line
  u_lok::SchrijfCrashprotectie(a);
  const std::vector<std::string> regels = u_lok::KiesCrashRegels(CrashInhoud());
  ASSERT_EQ(regels.size(), 1u);

  // The next start: nothing placed, nothing coupled.
  u_lok::ZetInBlok(a, nullptr);
  blok[1]->ZetHandBlok(false);
  u_lok::ZetVorigBlok(a, nullptr);
  for (u_lok::TLokRij* r : {a, b, c}) {
    u_lok::OntkoppelTractie(*r);
    r->Vooruit = true;
    r->TractieWaarde = 0;
  }
  a->TreinLengte = 999;
  a->KeerTekst1.clear();

  std::string fout;
  ASSERT_TRUE(u_lok::HerstelCrashRegel(regels[0], &fout)) << fout;
  EXPECT_EQ(fout, "");
  EXPECT_EQ(a->HuidigBlok, blok[1]);
  EXPECT_EQ(blok[1]->Lok, a);
  EXPECT_EQ(a->VorigBlok, blok[4]);
  EXPECT_FALSE(a->Vooruit);
  EXPECT_EQ(a->TreinLengte, 240);
  EXPECT_EQ(a->KeerTekst1, "a");
  // On its way: automatic again, but held by hand.
  EXPECT_TRUE(a->Automatisch);
  EXPECT_TRUE(a->HandmatigeStop);
  ASSERT_EQ(a->Tractie, (std::vector<u_lok::TLokRij*>{b, c}));
  EXPECT_EQ(b->Leider, a);
  EXPECT_FALSE(b->Vooruit);
  EXPECT_TRUE(c->Vooruit);
  EXPECT_EQ(b->TractieWaarde, 1);
  EXPECT_EQ(a->TractieWaarde, 0);
  // Its line is written again.
  EXPECT_EQ(Sleutels(), std::vector<std::string>{K(a)});
}

TEST_F(Stand, LinesThatDoNotApplyRestoreNothing) {
  u_lok::ZetInBlok(c, blok[2]);  // block 102 is occupied
  const std::string id = std::to_string(a->LokId);
  struct Geval {
    const char* naam;
    std::string regel;
    std::string fout;  // start of the reason, empty: none
  };
  const std::vector<Geval> gevallen = {
      {"alleen sleutel en id", K(a) + "\t" + id + "\t", ""},
      {"zonder vorig blok", K(a) + "\t" + id + "\t101\tTRUE\tFALSE\tFALSE\tFALSE\t", ""},
      {"blok bezet", K(a) + "\t" + id + "\t102\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t", ""},
      {"onbekend blok", K(a) + "\t" + id + "\t199\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t", ""},
      {"onbekende loc", "<9999>\t9999\t101\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t", ""},
      {"loc x", "<x>\tx\t101\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t", "veld 2 (\"x\") is geen getal"},
      {"lengte geen getal", K(a) + "\t" + id + "\t101\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t\tlang\t", "veld 10"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::string fout;
    EXPECT_FALSE(u_lok::HerstelCrashRegel(g.regel, &fout));
    EXPECT_EQ(fout.rfind(g.fout, 0), 0u) << fout;
    EXPECT_EQ(fout.empty(), g.fout.empty()) << fout;
    EXPECT_EQ(a->HuidigBlok, nullptr);
  }
}

// An item naming the locomotive itself would couple it to itself; it is
// skipped and the rest of the line applies.
TEST_F(Stand, ATractionItemNamingTheLocomotiveItselfIsSkipped) {
  const std::string id = std::to_string(a->LokId), idb = std::to_string(b->LokId);
  const std::string regel = K(a) + "\t" + id + "\t101\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t" + id + ",1,0," + idb +
                            ",1,0,0\t120\t";
  ASSERT_TRUE(u_lok::HerstelCrashRegel(regel));
  EXPECT_EQ(a->HuidigBlok, blok[1]);
  EXPECT_EQ(a->Tractie, std::vector<u_lok::TLokRij*>{b});
  EXPECT_EQ(a->TreinLengte, 120);
  // Without a previous block the locomotive is placed by hand only.
  EXPECT_FALSE(a->Automatisch);
}

TEST_F(Stand, ATractionNeverRunsInACircle) {
  EXPECT_FALSE(u_lok::KoppelTractie(*a, *a));
  ASSERT_TRUE(u_lok::KoppelTractie(*a, *b));
  EXPECT_FALSE(u_lok::KoppelTractie(*b, *a));  // a trailing unit leads none
  EXPECT_FALSE(u_lok::KoppelTractie(*c, *a));  // a leader is not coupled behind another
  EXPECT_FALSE(u_lok::KoppelTractie(*c, *b));  // nor is a unit coupled already
  u_lok::OntkoppelTractie(*b);
  EXPECT_EQ(a->TractieRol, 0);
  EXPECT_TRUE(a->Tractie.empty());
  EXPECT_EQ(b->Leider, nullptr);
}

// ---- The LSAV record ----

TEST_F(Stand, TheSavedStateRoundTrips) {
  ASSERT_TRUE(u_lok::KoppelTractie(*a, *b));
  b->TractieWaarde = 1;
  u_lok::ZetVorigBlok(a, blok[4]);
  u_lok::ZetInBlok(a, blok[1]);
  a->Vooruit = false;
  a->TreinLengte = 180;
  a->Kilometers = 12.5;
  a->Teller2 = -1;  // never set: saved as 0
  a->Foutmeldingen = 3;
  a->Toestand = 7;
  mdi_.VerhoogdeVoorrang = {c, a};
  const u_lok::TFileLsav rec = u_lok::GeefStand(*a);
  EXPECT_EQ(rec.HuidigBlok, 101);
  EXPECT_EQ(rec.VorigBlok, 104);
  EXPECT_EQ(rec.VoorrangPositie, 1);
  EXPECT_EQ(rec.TijdTotaal, 0);
  EXPECT_EQ(rec.Tractie, std::to_string(b->LokId) + "|voor");
  // The line as written and read back.
  const u_lok::TFileLsav terug = u_lok::LeesLsavVelden(Velden(u_lok::GeefLsavRegel(rec)));

  u_lok::ZetInBlok(a, nullptr);
  blok[1]->ZetHandBlok(false);
  u_lok::ZetVorigBlok(a, nullptr);
  u_lok::OntkoppelTractie(*a);
  b->TractieWaarde = 0;
  a->Vooruit = true;
  a->TreinLengte = 999;
  a->Kilometers = -1;
  a->Foutmeldingen = 0;
  a->Toestand = 0;

  std::string voorrang;
  u_lok::HerstelAllePosities(a, &terug, false, voorrang);
  EXPECT_EQ(voorrang, "   1");
  EXPECT_EQ(a->HuidigBlok, blok[1]);
  EXPECT_EQ(a->VorigBlok, blok[4]);
  EXPECT_FALSE(a->Vooruit);
  EXPECT_EQ(a->TreinLengte, 180);
  EXPECT_DOUBLE_EQ(a->Kilometers, 12.5);
  EXPECT_EQ(a->Foutmeldingen, 3);
  EXPECT_EQ(a->Toestand, 7);
  EXPECT_EQ(a->Tractie, std::vector<u_lok::TLokRij*>{b});
  EXPECT_EQ(b->TractieWaarde, 1);
  EXPECT_TRUE(u_lok::NeemHerstelMeldingen().empty());
  // The restore writes the crash-protection line.
  EXPECT_EQ(Sleutels(), std::vector<std::string>{K(a)});
}

// A value out of range, an old-form occupancy point that is no number and a
// traction item naming the locomotive itself are reported; their defaults
// are used and the restore finishes.
TEST_F(Stand, BadValuesAreReportedAndTheRestoreFinishes) {
  u_lok::NeemHerstelMeldingen();
  u_lok::TFileLsav rec;
  rec.LokId = a->LokId;
  rec.HuidigBlok = 102;
  rec.LokByte1 = 300;
  rec.Bezetmeldpunten = " 12 xy";
  rec.Tractie = std::to_string(a->LokId) + "," + std::to_string(c->LokId);
  rec.VoorrangPositie = -1;
  std::string voorrang = "oud";
  u_lok::HerstelAllePosities(a, &rec, false, voorrang);
  EXPECT_EQ(voorrang, "");
  EXPECT_EQ(a->HuidigBlok, blok[2]);
  EXPECT_EQ(a->Toestand, 0);
  EXPECT_EQ(a->Meldpunten, std::vector<std::string>{"12"});
  EXPECT_EQ(a->Tractie, std::vector<u_lok::TLokRij*>{c});
  const std::vector<std::string> m = u_lok::NeemHerstelMeldingen();
  ASSERT_EQ(m.size(), 3u) << ::testing::PrintToString(m);
  EXPECT_NE(m[0].find("veld 14"), std::string::npos) << m[0];
  EXPECT_NE(m[1].find("veld 15"), std::string::npos) << m[1];
  EXPECT_NE(m[2].find("zichzelf"), std::string::npos) << m[2];
}

}  // namespace
