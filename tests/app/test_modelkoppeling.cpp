// The main window's wiring after a load: the block pairs of the block file,
// the turnout settings and timers, the shared turnouts, signals taken out of
// the detectors, the block x train type records and the name lists.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace {

// The using-declaration makes this method of the main window public, so that a test can call it
// directly.
class KoppelMdi : public TestMdi {
 public:
  using Tf_mdi::VerwijderBtttRecords;
};

// A main window with blocks 1..3 (id = number) over a database folder of its
// own, in which a test writes the block file.
class ModelKoppeling : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old values were copied when the fixture was constructed, before this runs, so TearDown
    // can put them back.
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "koppel";
    u_varia::IniFile.reset();
    QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/koppel"));
    for (int id = 1; id <= 3; ++id) {
      // These blocks live on the heap and stay in the window's list at TearDown, unlike the
      // turnouts, which are locals of the tests and are taken out there.
      auto* b = new u_varrdn::TBlok;
      b->Id = id;
      b->Nummer = static_cast<uint16_t>(id);
      mdi.Blokken.push_back(b);
    }
  }
  void TearDown() override {
    // The files lie in the temporary folder, so they are closed before the base folder changes
    // back and before map_ is destroyed.
    u_varfil::SluitAlleFiles();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::BlokSysteem = false;
    u_varia::WisselsRustTijd = 0;
    u_varia::WisselsTerugDef = 0;
    u_varia::WisselsWisRustHand = false;
    u_varia::ZetWis = false;
    u_varia::SeinVertrekBij0 = false;
    // The turnouts of the test body no longer exist at this point. Clearing only drops the
    // pointers, and it has to happen before mdi itself is destroyed.
    mdi.Wissels.clear();
    mdi.WisselsEigenRusttijd.clear();
  }
  struct Blom {
    int32_t van, naar;
    const char* soort;
    bool vlag;
  };
  // Writes blocks 1 to 3 with the ids that SetUp gave the live blocks, so that the pair records
  // can find them, and confirms the whole only after the last record.
  static void SchrijfBlokbestand(const std::vector<Blom>& records) {
    u_varfilbaan::OpenBlok(1);
    for (int id = 1; id <= 3; ++id) {
      u_varfilbaan::TFileBlok b;
      b.BlokID = id;
      b.BlokNr = id;
      u_varfilbaan::SchrijfBlok(b);
    }
    for (const Blom& r : records) {
      u_varfilbaan::TFileBlom m;
      m.BlokID = r.van;
      m.AnderBlokID = r.naar;
      m.Soort = r.soort;
      m.Richting = r.vlag;
      u_varfilbaan::SchrijfBlom(m);
    }
    u_varfilbaan::BevestigBlok();
  }
  // Ids count from 1 and positions from 0. There is no range check, so only 1 to 3 may be asked
  // for.
  u_varrdn::TBlok* Blok(int id) { return mdi.Blokken[static_cast<size_t>(id - 1)]; }

  StandaardInstellingen instellingen_;
  testhulp::TijdelijkeMap map_;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  // Declared last and so destroyed first, while the folder and the settings are still there.
  KoppelMdi mdi;
};

TEST_F(ModelKoppeling, BlockPairsFollowTheSystemAndTheDatabaseKind) {
  // 1->2 "B", 2->3 "V" set, 3->1 "V" clear, 1->9 names a block that is gone.
  SchrijfBlokbestand({{1, 2, "B", false}, {2, 3, "V", true}, {3, 1, "V", false}, {1, 9, "B", true}});
  struct Geval {
    const char* naam;
    bool blokSysteem, wdq;
    bool paar12, paar21;
    int soort23, soort31, soort12;
    const char* vBuren2;
  };
  // The "B" record makes pair 1->2 in that direction only and has no kind, hence 0. For a "V"
  // record the flag picks the kind: set gives 1 for 2->3, clear gives 2 for 3->1. In the WDQ row
  // the same flag becomes the letter: "3,R" at block 2 and "1,L" at block 3.
  const Geval gevallen[] = {
      {"no block system", false, false, false, false, 0, 0, 0, ""},
      {"block system", true, false, true, false, 1, 2, 0, ""},
      // In a WDQ database the "V" records go to their from-block instead.
      {"WDQ database", false, true, true, false, 0, 0, 0, "3,R"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::BlokSysteem = g.blokSysteem;
    u_varia::IsWdqDatabase = g.wdq;
    mdi.Model().AanmakenBlokParen();
    EXPECT_EQ(mdi.Model().IsBlokPaarVastgelegd(Blok(1), Blok(2)), g.paar12);
    EXPECT_EQ(mdi.Model().IsBlokPaarVastgelegd(Blok(2), Blok(1)), g.paar21);
    EXPECT_EQ(mdi.Model().GeefBlokPaarSoort(Blok(2), Blok(3)), g.soort23);
    EXPECT_EQ(mdi.Model().GeefBlokPaarSoort(Blok(3), Blok(1)), g.soort31);
    EXPECT_EQ(mdi.Model().GeefBlokPaarSoort(Blok(1), Blok(2)), g.soort12);
    EXPECT_EQ(Blok(2)->VBuren, g.vBuren2);
    EXPECT_EQ(Blok(3)->VBuren, g.wdq ? "1,L" : "");
    EXPECT_FALSE(mdi.Model().IsBlokPaarVastgelegd(nullptr, Blok(2)));
    EXPECT_EQ(mdi.Model().GeefBlokPaarSoort(Blok(2), nullptr), 0);
    // A second load starts over: nothing is doubled.
    mdi.Model().AanmakenBlokParen();
    // Only 1->2 is counted: the "V" records are not kept in this list, and 1->9 is dropped because
    // block 9 does not exist.
    EXPECT_EQ(mdi.BlokParen.size(), g.paar12 ? 1u : 0u);
    EXPECT_EQ(Blok(2)->VBuren, g.vBuren2);
  }
  // TearDown does not reset this setting, so the test does it here.
  u_varia::IsWdqDatabase = false;
}

TEST_F(ModelKoppeling, TurnoutsTakeTheSettingsAndTheSharedOnesAreListed) {
  // One turnout without a network role, one with role 1 and one with role 2. Role 2 is listed in
  // both modes, role 1 only with the network on.
  Wissels::TWissel eigen, netwerk, wdq;
  netwerk.NetwerkId = 12;
  netwerk.NetwerkRol = 1;
  wdq.NetwerkId = 7;
  wdq.NetwerkRol = 2;
  mdi.Wissels = {&eigen, &netwerk, &wdq};
  u_varia::ZetWis = true;
  u_varia::WisselLater = true;
  u_varia::WisselsRustTijd = 3000;
  u_varia::WisselsWisRustHand = true;
  u_varia::WisselsTerugDef = 15000;
  for (bool netwerkModus : {false, true}) {
    SCOPED_TRACE(netwerkModus ? "network on" : "network off");
    u_varia::NetwerkModus = netwerkModus;
    // The second pass runs on the same window, so the shared list must be right after a repeated
    // call too.
    mdi.ZetWisselInstellingen();
    for (Wissels::TWissel* w : mdi.Wissels) {
      EXPECT_TRUE(w->AltijdZenden);
      EXPECT_TRUE(w->InitZenden);
      EXPECT_EQ(w->RustTijd, 3000);
      EXPECT_TRUE(w->RustHand);
      EXPECT_EQ(w->TerugDuur, 15000);
    }
    std::vector<std::string> sleutels;
    for (const auto& [sleutel, w] : mdi.GedeeldeWissels) sleutels.push_back(sleutel);
    // Sorted by the decimal text of the id: "12" before "7".
    const std::vector<std::string> verwacht =
        netwerkModus ? std::vector<std::string>{"12", "7"} : std::vector<std::string>{"7"};
    EXPECT_EQ(sleutels, verwacht);
  }
  u_varia::NetwerkModus = false;
  u_varia::WisselLater = false;
}

TEST_F(ModelKoppeling, TurnoutTimersAreServedEveryHalfSecondFromTheRightList) {
  LopendeKlok klok(1);
  u_tick::GeefTickCount();
  u_tick::GeefTickCount();
  // Two turnouts whose rest time has ended: serving their timers clears it.
  Wissels::TWissel a, b;
  mdi.Wissels = {&a, &b};
  mdi.WisselsEigenRusttijd = {&b};
  // A rest time that ends now: the clock moves on with every reading.
  auto wapen = [&] {
    // A RustTot of 0 is read as served, so an armed timer gets at least 1, even if the clock
    // should give 0.
    for (Wissels::TWissel* w : {&a, &b}) w->RustTot = std::max<int64_t>(1, u_tick::GeefTickCount());
  };
  auto bediend = [](const Wissels::TWissel& w) { return w.RustTot == 0; };
  struct Geval {
    int rusttijd;
    bool aBediend, bBediend;
  };
  // Without a general rest time only the turnouts in WisselsEigenRusttijd are served, which is b
  // alone. With 2000 the full list is used and a is served as well.
  for (const Geval& g : {Geval{0, false, true}, Geval{2000, true, true}}) {
    SCOPED_TRACE("rusttijd " + std::to_string(g.rusttijd));
    u_varia::WisselsRustTijd = static_cast<uint16_t>(g.rusttijd);
    // Clearing the last check makes the first call due at once, whatever the previous row left
    // behind.
    mdi.Model().WisselTijdControle = 0;
    u_varia::TickNu = 10000;
    wapen();
    mdi.Model().VerwerkWisselTijden();
    EXPECT_EQ(bediend(a), g.aBediend);
    EXPECT_EQ(bediend(b), g.bBediend);
    // Within the next 500 ms the timers are left alone.
    wapen();
    // 499 ms after the check at 10000 nothing happens; at 10500 the half second is complete and
    // the timers are served again.
    u_varia::TickNu = 10499;
    mdi.Model().VerwerkWisselTijden();
    EXPECT_FALSE(bediend(b));
    u_varia::TickNu = 10500;
    mdi.Model().VerwerkWisselTijden();
    EXPECT_TRUE(bediend(b));
  }
  u_varia::TickNu = 0;
}

TEST_F(ModelKoppeling, ASignalLeavesEveryDetectorListItStoodIn) {
  Wissels::TSein sein, ander;
  std::vector<u_varrdn::TBezet*> punten;
  for (int i = 0; i < 2; ++i) {
    auto* p = new u_varrdn::TBezet;
    p->Nummer = i;
    mdi.Bezetmeldpunten.push_back(p);
    // The signal is added both as an item and as a follower, and the second signal only as a
    // follower, to show that nothing else is removed.
    p->VoegItemToe(&sein, false);
    p->VoegActieToe(&sein);
    p->VoegActieToe(&ander);
  }
  // A removal that stopped at the first hit would leave one entry behind in this point.
  mdi.Bezetmeldpunten[1]->VoegActieToe(&sein);  // twice in one list
  mdi.Model().VerwijderSeinUitDetectoren(&sein);
  for (u_varrdn::TBezet* p : mdi.Bezetmeldpunten) {
    const auto telt = [](const auto& lijst, const Wissels::TSein* s) {
      int n = 0;
      // A list may be absent altogether, which counts as zero entries.
      if (lijst)
        for (const u_varrdn::TBezetDoel& d : *lijst)
          if (const auto* x = std::get_if<Wissels::TSein*>(&d); x && *x == s) ++n;
      return n;
    };
    EXPECT_EQ(telt(p->Items, &sein) + telt(p->Volgers, &sein), 0) << "point " << p->Nummer;
    EXPECT_EQ(telt(p->Volgers, &ander), 1) << "point " << p->Nummer;
  }
  // This signal is a local and the points remain in the window, so it is taken out before it goes
  // out of scope.
  for (u_varrdn::TBezet* p : mdi.Bezetmeldpunten) p->VerwijderActie(&ander);
}

TEST_F(ModelKoppeling, SignalsTakeTheDepartureSetting) {
  Wissels::TSein sein;
  u_varrdn::TSeinBesturing besturing;
  besturing.Sein = &sein;
  // The empty entry checks that a control without an object is passed over.
  mdi.SeinBesturingen = {&besturing, nullptr};
  for (bool waarde : {true, false}) {
    u_varia::SeinVertrekBij0 = waarde;
    mdi.Model().ZetSeinVertrekInstelling();
    EXPECT_EQ(sein.VertrekBij0, waarde);
  }
  mdi.SeinBesturingen.clear();
}

TEST_F(ModelKoppeling, BlockTypeByTrainTypeRecordsGoWithTheirTypes) {
  // An empty database with train types and block types 1 and 2 of each.
  ASSERT_TRUE(platform::SchrijfBestandVeilig(u_varia::BasisDir + "/koppel/zord.dba", ""));
  u_varfil::LeesAlleFiles();
  std::vector<int32_t> types, blokTypes;
  for (int i = 0; i < 2; ++i) {
    u_varfil::TFileType* t = u_varfil::LeesType("");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(u_varfil::SchrijfType(t));
    // The id is read after writing, and the rest of the test works with positions in these lists,
    // so it does not matter which numbers were given out.
    types.push_back(t->id);
    u_varfil::TFileBtyp* b = u_varfil::LeesBtyp("");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(u_varfil::SchrijfBtyp(b));
    blokTypes.push_back(b->id);
  }
  const int32_t weg = 999;  // a type that does not exist
  // Pairs (train type, block type) by index into the lists; -1: the missing one.
  auto id = [&](const std::vector<int32_t>& lijst, int i) { return i < 0 ? weg : lijst[static_cast<size_t>(i)]; };
  using Paar = std::pair<int, int>;
  const std::vector<Paar> alle = {{0, 0}, {1, 1}, {0, 1}, {-1, 0}, {1, -1}};
  auto vul = [&] {
    while (u_varfil::LijstBttt->Count() > 0) ASSERT_TRUE(u_varfil::VerwijderBttt(u_varfil::LijstBttt->Records(0)));
    for (auto [t, b] : alle) {
      // The key puts the block type first, while the pairs in this test put the train type first.
      u_varfil::TFileBttt* r = u_varfil::LeesBttt(std::to_string(id(blokTypes, b)) + "|" + std::to_string(id(types, t)));
      ASSERT_NE(r, nullptr);
      ASSERT_TRUE(u_varfil::SchrijfBttt(r));
    }
  };
  // Reads the remaining records back as index pairs, with -1 for an id that is in neither list.
  // They are sorted, so the order of the records plays no part in the comparison.
  auto over = [&] {
    std::vector<Paar> uit;
    for (int i = 0; i < u_varfil::LijstBttt->Count(); ++i) {
      const u_varfil::TFileBttt* r = u_varfil::LijstBttt->Records(i);
      auto index = [](const std::vector<int32_t>& lijst, int32_t x) {
        for (size_t j = 0; j < lijst.size(); ++j)
          if (lijst[j] == x) return static_cast<int>(j);
        return -1;
      };
      uit.emplace_back(index(types, r->TypeID), index(blokTypes, r->btypid));
    }
    std::sort(uit.begin(), uit.end());
    return uit;
  };
  struct Geval {
    const char* naam;
    int type, blokType;  // index, or -2: not given
    bool geldig;
    std::vector<Paar> verwacht;
  };
  std::vector<Paar> ongewijzigd = alle;
  std::sort(ongewijzigd.begin(), ongewijzigd.end());
  // A record goes when either side matches. With train type 1 and block type 0, the pairs {1,1}
  // and {1,-1} fall by the first, {0,0} and {-1,0} by the second, and {0,1} remains. With neither
  // given, the pairs holding a missing type go, but only in a valid database.
  const Geval gevallen[] = {
      {"train type 0", 0, -2, true, {{-1, 0}, {1, -1}, {1, 1}}},
      {"block type 1", -2, 1, true, {{-1, 0}, {0, 0}, {1, -1}}},
      {"both", 1, 0, true, {{0, 1}}},
      {"vanished types", -2, -2, true, {{0, 0}, {0, 1}, {1, 1}}},
      {"vanished types, database not valid", -2, -2, false, ongewijzigd},
  };
  const bool geldig = u_varia::DatabaseGeldig;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // An ASSERT inside the lambda only leaves the lambda; this wrapper makes such a failure end
    // the test.
    ASSERT_NO_FATAL_FAILURE(vul());
    ASSERT_EQ(over(), ongewijzigd);
    u_varia::DatabaseGeldig = g.geldig;
    // An id of 0 means that this type is not given.
    mdi.VerwijderBtttRecords(g.type == -2 ? 0 : id(types, g.type), g.blokType == -2 ? 0 : id(blokTypes, g.blokType));
    EXPECT_EQ(over(), g.verwacht);
  }
  u_varia::DatabaseGeldig = geldig;
}

TEST_F(ModelKoppeling, NameListsAreBuiltWhenMarkedOldAndEmptiedAtTeardown) {
  SchrijfBlokbestand({});
  u_varfilbaan::OpenBlok(1);
  for (int id = 1; id <= 3; ++id) {
    u_varfilbaan::TFileBlok b;
    b.BlokID = id;
    b.BlokNr = id;
    u_varfilbaan::SchrijfBlok(b);
  }
  // One record from block 1 to block 2, which accounts for the single entry expected in both
  // lists.
  u_varfilbaan::TFileBlvn v;
  v.VanBlokID = 1;
  v.NaarBlokID = 2;
  u_varfilbaan::SchrijfBlvn(v);
  u_varfilbaan::BevestigBlok();
  mdi.ZetNamenLijstenOud(true);
  EXPECT_TRUE(mdi.MoetNamenLijstenBijwerken());
  EXPECT_EQ(mdi.VanNaarLijst.size(), 1u);
  EXPECT_EQ(mdi.VanNaarLijst2.size(), 1u);
  // Taking the mark away does not touch the lists; it only says that they need no update.
  mdi.ZetNamenLijstenOud(false);
  EXPECT_FALSE(mdi.MoetNamenLijstenBijwerken());
  EXPECT_EQ(mdi.VanNaarLijst.size(), 1u);  // kept until rebuilt or torn down
  // With false nothing is built and both lists end up empty.
  mdi.BouwNamenLijsten(false);
  EXPECT_TRUE(mdi.VanNaarLijst.empty());
  EXPECT_TRUE(mdi.VanNaarLijst2.empty());
}

}  // namespace
