// The main window's wiring after a load: the block pairs of the block file,
// the turnout settings and timers, the shared turnouts, signals taken out of
// the detectors, the block x train type records and the name lists.
#include <gtest/gtest.h>

#include <QDir>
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

namespace {

class KoppelMdi : public TestMdi {
 public:
  using Tf_mdi::AanmakenBlokParen;
  using Tf_mdi::VerwijderBtttRecords;
  using Tf_mdi::ZetNamenLijstenOud;
};

// A main window with blocks 1..3 (id = number) over a database folder of its
// own, in which a test writes the block file.
class ModelKoppeling : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "koppel";
    u_varia::IniFile.reset();
    QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/koppel"));
    for (int id = 1; id <= 3; ++id) {
      auto* b = new u_varrdn::TBlok;
      b->Id = id;
      b->Nummer = static_cast<uint16_t>(id);
      mdi.Blokken.push_back(b);
    }
  }
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::BlokSysteem = false;
    u_varia::WisselsRustTijd = 0;
    u_varia::WisselsTerugDef = 0;
    u_varia::WisselsWisRustHand = false;
    u_varia::ZetWis = false;
    u_varia::SeinVertrekBij0 = false;
    mdi.Wissels.clear();
    mdi.WisselsEigenRusttijd.clear();
  }
  struct Blom {
    int32_t van, naar;
    const char* soort;
    bool vlag;
  };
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
  u_varrdn::TBlok* Blok(int id) { return mdi.Blokken[static_cast<size_t>(id - 1)]; }

  StandaardInstellingen instellingen_;
  testhulp::TijdelijkeMap map_;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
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
    mdi.AanmakenBlokParen();
    EXPECT_EQ(mdi.IsBlokPaarVastgelegd(Blok(1), Blok(2)), g.paar12);
    EXPECT_EQ(mdi.IsBlokPaarVastgelegd(Blok(2), Blok(1)), g.paar21);
    EXPECT_EQ(mdi.GeefBlokPaarSoort(Blok(2), Blok(3)), g.soort23);
    EXPECT_EQ(mdi.GeefBlokPaarSoort(Blok(3), Blok(1)), g.soort31);
    EXPECT_EQ(mdi.GeefBlokPaarSoort(Blok(1), Blok(2)), g.soort12);
    EXPECT_EQ(Blok(2)->VBuren, g.vBuren2);
    EXPECT_EQ(Blok(3)->VBuren, g.wdq ? "1,L" : "");
    EXPECT_FALSE(mdi.IsBlokPaarVastgelegd(nullptr, Blok(2)));
    EXPECT_EQ(mdi.GeefBlokPaarSoort(Blok(2), nullptr), 0);
    // A second load starts over: nothing is doubled.
    mdi.AanmakenBlokParen();
    EXPECT_EQ(mdi.BlokParen.size(), g.paar12 ? 1u : 0u);
    EXPECT_EQ(Blok(2)->VBuren, g.vBuren2);
  }
  u_varia::IsWdqDatabase = false;
}

TEST_F(ModelKoppeling, TurnoutsTakeTheSettingsAndTheSharedOnesAreListed) {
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
  LopendeKlok klok(0);
  // Two turnouts each waiting to go back to their default position.
  Wissels::TWissel a, b;
  for (Wissels::TWissel* w : {&a, &b}) {
    w->StandaardStand = Wissels::wsRechtdoor;
    w->Stand = Wissels::wsAfbuigend;
  }
  mdi.Wissels = {&a, &b};
  mdi.WisselsEigenRusttijd = {&b};
  auto wapen = [&] {
    for (Wissels::TWissel* w : {&a, &b}) {
      w->Stand = Wissels::wsAfbuigend;
      w->TerugOp = 1;
    }
  };
  struct Geval {
    int rusttijd;
    bool aTerug, bTerug;
  };
  for (const Geval& g : {Geval{0, false, true}, Geval{2000, true, true}}) {
    SCOPED_TRACE("rusttijd " + std::to_string(g.rusttijd));
    u_varia::WisselsRustTijd = static_cast<uint16_t>(g.rusttijd);
    mdi.WisselTijdControle = 0;
    u_varia::TickNu = 10000;
    wapen();
    mdi.VerwerkWisselTijden();
    EXPECT_EQ(a.Stand == Wissels::wsRechtdoor, g.aTerug);
    EXPECT_EQ(b.Stand == Wissels::wsRechtdoor, g.bTerug);
    // Within the next 500 ms the timers are left alone.
    wapen();
    u_varia::TickNu = 10499;
    mdi.VerwerkWisselTijden();
    EXPECT_EQ(b.Stand, Wissels::wsAfbuigend);
    u_varia::TickNu = 10500;
    mdi.VerwerkWisselTijden();
    EXPECT_EQ(b.Stand, Wissels::wsRechtdoor);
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
    p->VoegItemToe(&sein, false);
    p->VoegActieToe(&sein);
    p->VoegActieToe(&ander);
  }
  mdi.Bezetmeldpunten[1]->VoegActieToe(&sein);  // twice in one list
  mdi.VerwijderSeinUitDetectoren(&sein);
  for (u_varrdn::TBezet* p : mdi.Bezetmeldpunten) {
    const auto telt = [](const auto& lijst, const Wissels::TSein* s) {
      int n = 0;
      if (lijst)
        for (const u_varrdn::TBezetDoel& d : *lijst)
          if (const auto* x = std::get_if<Wissels::TSein*>(&d); x && *x == s) ++n;
      return n;
    };
    EXPECT_EQ(telt(p->Items, &sein) + telt(p->Volgers, &sein), 0) << "point " << p->Nummer;
    EXPECT_EQ(telt(p->Volgers, &ander), 1) << "point " << p->Nummer;
  }
  for (u_varrdn::TBezet* p : mdi.Bezetmeldpunten) p->VerwijderActie(&ander);
}

TEST_F(ModelKoppeling, SignalsTakeTheDepartureSetting) {
  Wissels::TSein sein;
  u_varrdn::TSeinBesturing besturing;
  besturing.Sein = &sein;
  mdi.SeinBesturingen = {&besturing, nullptr};
  for (bool waarde : {true, false}) {
    u_varia::SeinVertrekBij0 = waarde;
    mdi.ZetSeinVertrekInstelling();
    EXPECT_EQ(sein.VertrekBij0, waarde);
  }
  mdi.SeinBesturingen.clear();
}

TEST_F(ModelKoppeling, BlockTypeByTrainTypeRecordsGoWithTheirTypes) {
  auto lijst = [](auto& l) { l = std::make_unique<std::remove_reference_t<decltype(*l)>>(); };
  lijst(u_varfil::LijstType);
  lijst(u_varfil::LijstBtyp);
  lijst(u_varfil::LijstBttt);
  for (int id : {1, 2}) {
    auto t = std::make_unique<u_varfil::TFileType>();
    t->id = id;
    u_varfil::LijstType->Append("", std::move(t));
    auto b = std::make_unique<u_varfil::TFileBtyp>();
    b->id = id * 10;
    u_varfil::LijstBtyp->Append("", std::move(b));
  }
  // Train type x block type: (1,10) (2,20) (1,20) (3,10) (2,30): type 3 and
  // block type 30 do not exist.
  const std::vector<std::pair<int, int>> alle = {{1, 10}, {2, 20}, {1, 20}, {3, 10}, {2, 30}};
  auto vul = [&] {
    while (u_varfil::LijstBttt->Count() > 0) u_varfil::VerwijderBttt(u_varfil::LijstBttt->Records(0));
    for (auto [type, blok] : alle) {
      auto r = std::make_unique<u_varfil::TFileBttt>();
      r->TypeID = type;
      r->btypid = blok;
      r->sleutel = std::to_string(type) + "|" + std::to_string(blok);
      u_varfil::LijstBttt->Append(r->sleutel, std::move(r));
    }
  };
  auto over = [] {
    std::vector<std::pair<int, int>> uit;
    for (int i = 0; i < u_varfil::LijstBttt->Count(); ++i)
      uit.emplace_back(u_varfil::LijstBttt->Records(i)->TypeID, u_varfil::LijstBttt->Records(i)->btypid);
    return uit;
  };
  struct Geval {
    const char* naam;
    int type, blokType;
    bool geldig;
    std::vector<std::pair<int, int>> verwacht;
  };
  const Geval gevallen[] = {
      {"train type 1", 1, 0, true, {{2, 20}, {3, 10}, {2, 30}}},
      {"block type 20", 0, 20, true, {{1, 10}, {3, 10}, {2, 30}}},
      {"both", 2, 10, true, {{1, 20}}},
      {"vanished types", 0, 0, true, {{1, 10}, {2, 20}, {1, 20}}},
      {"vanished types, database not valid", 0, 0, false, alle},
  };
  const bool geldig = u_varia::DatabaseGeldig;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vul();
    u_varia::DatabaseGeldig = g.geldig;
    mdi.VerwijderBtttRecords(g.type, g.blokType);
    EXPECT_EQ(over(), g.verwacht);
  }
  u_varia::DatabaseGeldig = geldig;
  u_varfil::LijstBttt.reset();
  u_varfil::LijstBtyp.reset();
  u_varfil::LijstType.reset();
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
  u_varfilbaan::TFileBlvn v;
  v.VanBlokID = 1;
  v.NaarBlokID = 2;
  u_varfilbaan::SchrijfBlvn(v);
  u_varfilbaan::BevestigBlok();
  mdi.ZetNamenLijstenOud(true);
  EXPECT_TRUE(mdi.MoetNamenLijstenBijwerken());
  EXPECT_EQ(mdi.VanNaarLijst.size(), 1u);
  EXPECT_EQ(mdi.VanNaarLijst2.size(), 1u);
  mdi.ZetNamenLijstenOud(false);
  EXPECT_FALSE(mdi.MoetNamenLijstenBijwerken());
  EXPECT_EQ(mdi.VanNaarLijst.size(), 1u);  // kept until rebuilt or torn down
  mdi.BouwNamenLijsten(false);
  EXPECT_TRUE(mdi.VanNaarLijst.empty());
  EXPECT_TRUE(mdi.VanNaarLijst2.empty());
}

}  // namespace
