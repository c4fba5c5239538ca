// Upkeep of the active-loco list: the order by the wished train-type order
// (stable, a given loco behind the others of its type, the priority window
// told), the raised-priority list with its log line, the run record of a
// changed loco record, the active locos of a train type with a fixed loco
// set, and letting go of a cab car or a hand controller everywhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_lokrijen.h"
#include "u_f_mdi_rijwindow.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"

namespace {

using u_lok::TLokRij;

// A main window whose list part and priority window are replaced in the constructor by doubles
// that write into the counters and lists here. The counters run on for the life of the window, so
// a test that compares them per case sets them back first.
struct LijstMdi : TestMdi {
  int posts = 0;
  int vernieuwd = 0;
  std::vector<std::string> log;
  std::vector<std::string> verwijderd;
  LijstMdi() {
    LokRijenDeel().ZetOmgeving(std::make_unique<Omgeving>(*this));
    ZetCyclusVenster(std::make_unique<Cyclus>(*this));
  }
  void SchrijfLog(uint32_t categorie, const std::string& tekst) override {
    // Category and text are joined by a space, so one string compare checks both.
    log.push_back(std::to_string(categorie) + " " + tekst);
  }

  // The list's posts to the priority window and the locomotives it takes
  // out of running are counted.
  struct Omgeving : TLokRijenOmgeving {
    explicit Omgeving(LijstMdi& m) : TLokRijenOmgeving(m), t(m) {}
    // Counts without calling the base class, so nothing is really posted.
    void PostVoorrangVolgorde() override { ++t.posts; }
    void VerwijderActieveLok(TLokRij* r) override {
      // The name is noted before the base class takes the loco out of running, so the record is
      // read while it is still in use.
      t.verwijderd.push_back(r->Naam);
      TLokRijenOmgeving::VerwijderActieveLok(r);
    }
    LijstMdi& t;
  };
  // The priority window's refills are counted.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(LijstMdi& m) : TCyclusVenster(m), t(m) {}
    void MaakVoorrangMelding() override { ++t.vernieuwd; }
    LijstMdi& t;
  };
};

// A drive window whose cab-car choice is recorded.
struct Venster : u_f_mdi::TRijwindow {
  explicit Venster(QWidget* ouder) : TRijwindow(ouder) {}
  int geenStuurstand = 0;
  // Counts the call and leaves out the base class's own work, so this window changes nothing on
  // its loco.
  void KiesGeenStuurstand() override { ++geenStuurstand; }
};

// Records which run records lose their hand controller or cab car.
class Diensten : public u_lok::TLokDiensten {
 public:
  // The object registers itself for as long as it lives and leaves no services behind when it
  // goes. It must therefore exist before the call under test, and two of them must not overlap.
  Diensten() { u_lok::ZetLokDiensten(this); }
  ~Diensten() override { u_lok::ZetLokDiensten(nullptr); }
  // A copy would clear the registration of the original when it is destroyed.
  Diensten(const Diensten&) = delete;
  Diensten& operator=(const Diensten&) = delete;
  // Only the name is kept; the loco's controller pointers stay set, and the test has to clear
  // them.
  void OntkoppelHandregelaar(TLokRij& r) override { ontkoppeld.push_back(r.Naam); }
  std::vector<std::string> ontkoppeld;
};

std::vector<std::string> Namen(const std::vector<TLokRij*>& lijst) {
  std::vector<std::string> namen;
  for (TLokRij* r : lijst) namen.push_back(r->Naam);
  return namen;
}

// Five locos, A to E, over three train types. The tests write a list order as a string of letters:
// ZetVolgorde builds the list from it and Volgorde reads it back.
class ActieveLokken : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int id = 1; id <= 3; ++id) typen.push_back(typeTabel.Voeg(id));
    // A and C of type 1, B and E of type 2, D of type 3.
    const int type[] = {1, 2, 1, 3, 2};
    // The type numbers count from 1 and the vector from 0: E is i = 4, gets LokId 5, and its type
    // 2 is typen[1].
    for (size_t i = 0; i < 5; ++i) {
      l[i]->LokId = static_cast<int32_t>(i + 1);
      l[i]->TreinType() = typen[static_cast<size_t>(type[i] - 1)];
    }
  }
  void TearDown() override {
    // These settings are shared by the whole program; left set, they would reach the next test.
    u_varia::VoorrangTreintype.clear();
    u_varia::Uitgebreid = false;
  }
  void ZetVolgorde(const std::string& namen) {
    mdi.LokRijen.clear();
    // The letter gives the index, 'C' - 'A' = 2, so just the letters A to E have a loco.
    for (char c : namen) mdi.LokRijen.push_back(l[static_cast<size_t>(c - 'A')]);
  }
  std::string Volgorde() const {
    std::string s;
    for (TLokRij* r : mdi.LokRijen) s += r->Naam;
    return s;
  }
  // Members are destroyed in reverse order: the loco holder l goes before mdi, and the type table
  // is there before mdi is built and stays until after it has gone.
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileType> typeTabel{u_varfil::LijstType};
  std::vector<u_varfil::TFileType*> typen;
  LijstMdi mdi;
  Lokken l{"A", "B", "C", "D", "E"};
};

TEST_F(ActieveLokken, SortingFollowsTheWishedTrainTypeOrderStably) {
  struct Geval {
    const char* naam;
    std::string voorrang, begin;
    int rij;  // index of the given loco, -1 none
    std::string eind;
    // Expected posts to the priority window during the one sort.
    int posts;
  };
  // With "2,1" and ABCDE, type 2 gives B and E, type 1 gives A and C, and D, whose type is not
  // named, comes last: BEACD. With "x,3" only D is named; the others follow as A, C, B, E, so
  // there too the locos of one type stand together. The post is left out in one case: a wished
  // order, a given loco and a list that stays the same.
  const Geval gevallen[] = {
      {"no wished order: left as it is", "", "ABCDE", -1, "ABCDE", 1},
      {"no wished order, a given loco stays too", "", "ABCDE", 0, "ABCDE", 1},
      {"types of the order first, the rest in list order", "2,1", "ABCDE", -1, "BEACD", 1},
      {"a given loco goes behind the others of its type", "2,1", "BEACD", 1, "EBACD", 1},
      {"nothing changes: told only without a given loco", "2,1,3", "BEACD", 3, "BEACD", 0},
      {"nothing changes, no given loco", "2,1,3", "BEACD", -1, "BEACD", 1},
      {"items that are no number are skipped", "x,3", "ABCDE", -1, "DACBE", 1},
  };
  for (const Geval& g : gevallen) {
    u_varia::VoorrangTreintype = g.voorrang;
    ZetVolgorde(g.begin);
    mdi.posts = 0;
    mdi.Model().SorteerLokken(g.rij < 0 ? nullptr : l[static_cast<size_t>(g.rij)]);
    EXPECT_EQ(Volgorde(), g.eind) << g.naam;
    EXPECT_EQ(mdi.posts, g.posts) << g.naam;
  }
}

TEST_F(ActieveLokken, AShuntingLocoSortsByItsOwnTypeAndAPendingReloadLeavesTheOrder) {
  u_varia::VoorrangTreintype = "2,1";
  l[0]->Rangeren = true;
  // TreinTypeId differs from the type record set in SetUp, so the result shows which of the two
  // the sort reads.
  l[0]->TreinTypeId() = 2;  // A shunts as type 2
  l[2]->TreinTypeId() = 2;  // C does not shunt: its type record counts
  ZetVolgorde("ABCDE");
  mdi.Model().SorteerLokken(nullptr);
  // A now counts as type 2 and stood before B and E, which gives A, B, E; then C of type 1, and D
  // without a named type.
  EXPECT_EQ(Volgorde(), "ABECD");

  // With a full reload pending the sort does nothing at all: by the rule above DCBA would have
  // become BACD, and a post would have followed.
  mdi.VolledigHerladen = true;
  ZetVolgorde("DCBA");
  mdi.posts = 0;
  mdi.Model().SorteerLokken(nullptr);
  EXPECT_EQ(Volgorde(), "DCBA");
  EXPECT_EQ(mdi.posts, 0);
}

TEST_F(ActieveLokken, RaisedPriorityPutsInFrontOrAtTheEndAndLogsANewEntry) {
  u_varrdn::TBlok blok;
  blok.Nummer = 7;
  struct Geval {
    const char* naam;
    int rij;
    bool vooraan;
    std::string eind;
    bool gelogd;
    int vernieuwd;
  };
  // Each case starts from the list A, B. The log line belongs to a new entry alone, while the
  // refill of the priority window goes with any change of the list: B moved to the front refills
  // but does not log.
  const Geval gevallen[] = {
      {"new, at the end", 2, false, "ABC", true, 1},
      {"new, at the front", 2, true, "CAB", true, 1},
      {"present, to the front", 1, true, "BA", false, 1},
      {"present, not to the front: nothing", 1, false, "AB", false, 0},
      {"first already", 0, true, "AB", false, 0},
      {"none", -1, true, "AB", false, 0},
  };
  for (const Geval& g : gevallen) {
    mdi.VerhoogdeVoorrang = {l[0], l[1]};
    mdi.log.clear();
    mdi.vernieuwd = 0;
    mdi.Model().ZetVerhoogdeVoorrang(g.rij < 0 ? nullptr : l[static_cast<size_t>(g.rij)], g.vooraan);
    EXPECT_EQ(Namen(mdi.VerhoogdeVoorrang), Namen([&] {
                std::vector<TLokRij*> v;
                for (char c : g.eind) v.push_back(l[static_cast<size_t>(c - 'A')]);
                return v;
              }()))
        << g.naam;
    EXPECT_EQ(mdi.log.size(), g.gelogd ? 1u : 0u) << g.naam;
    EXPECT_EQ(mdi.vernieuwd, g.vernieuwd) << g.naam;
  }
  // Started empty, so that D is a new entry and gets its log line, this time with a block to name.
  mdi.VerhoogdeVoorrang = {};
  mdi.log.clear();
  l[3]->HuidigBlok = &blok;
  mdi.Model().ZetVerhoogdeVoorrang(l[3], false);
  EXPECT_EQ(mdi.log, std::vector<std::string>{"131072 Loc \"D\" in verhoogde voorrang (blok 7)"});
  // blok is local to this test while the locos belong to the fixture, so the pointer must not
  // outlast it.
  l[3]->HuidigBlok = nullptr;
  mdi.VerhoogdeVoorrang.clear();
}

TEST_F(ActieveLokken, ATrainTypeWithAFixedLocoSetKeepsItsActiveLocos) {
  u_varfil::TFileType* type = typen[0];
  type->totaliseren = true;
  // Holds an item that is no number, an id without an active loco (9) and a double (1); of these
  // ids just 1 and 3, A and C, can be found.
  type->lokos = "1, x,3,9,1";
  mdi.LokRijen = {l[0], l[2], l[3]};
  type->ActieveLokken = {l[4], l[2]};  // E is no longer active
  mdi.Model().BijwerkenTreintypeLokken(type);
  // E is dropped, C keeps its place from the old list and A is added behind it, hence not the
  // order of the ids.
  EXPECT_EQ(Namen(type->ActieveLokken), (std::vector<std::string>{"C", "A"}));
  mdi.Model().BijwerkenTreintypeLokken(type);
  EXPECT_EQ(type->ActieveLokken.size(), 2u) << "no loco twice";

  type->totaliseren = false;
  mdi.Model().BijwerkenTreintypeLokken(type);
  EXPECT_TRUE(type->ActieveLokken.empty());
  EXPECT_TRUE(type->lokos.empty());

  // A freed run record leaves every type's list.
  type->totaliseren = true;
  // The call with totaliseren off emptied the id list, so it is filled again before A can be taken
  // up.
  type->lokos = "1";
  mdi.Model().BijwerkenTreintypeLokken(type);
  mdi.Model().VergeetLokRij(l[0]);
  EXPECT_TRUE(type->ActieveLokken.empty());
}

TEST_F(ActieveLokken, ALocoRecordGetsRefreshesOrLosesItsRunRecord) {
  TabelVervanger<u_varfil::TFileLoko> lokTabel(u_varfil::LijstLoko);
  u_varfil::TFileLoko* rec = lokTabel.Voeg(40);
  rec->naam = "Nieuw";
  rec->decodernr = 40;
  rec->actief = false;
  mdi.LokRijenDeel().BijwerkenLokRij(nullptr);
  mdi.LokRijenDeel().BijwerkenLokRij(rec);
  EXPECT_TRUE(mdi.LokRijen.empty()) << "an inactive loco gets no run record";
  EXPECT_EQ(mdi.posts, 0);

  rec->actief = true;
  mdi.LokRijenDeel().BijwerkenLokRij(rec);
  ASSERT_EQ(mdi.LokRijen.size(), 1u);
  // Kept to compare addresses later: others hold pointers to a run record, as a drive window does
  // in Lok, so a refresh must not replace it.
  TLokRij* rij = mdi.LokRijen[0];
  EXPECT_EQ(rij->LokId, 40);
  EXPECT_EQ(mdi.posts, 1) << "sorted with the priority window told";

  rec->decodernr = 41;
  mdi.LokRijenDeel().BijwerkenLokRij(rec);
  ASSERT_EQ(mdi.LokRijen.size(), 1u);
  EXPECT_EQ(mdi.LokRijen[0], rij) << "refilled in place";
  EXPECT_EQ(rij->DecoderAdres, 41);

  rec->actief = false;
  mdi.LokRijenDeel().BijwerkenLokRij(rec);
  EXPECT_TRUE(mdi.LokRijen.empty());
  // The removal went through the surroundings, where it was noted once.
  EXPECT_EQ(mdi.verwijderd.size(), 1u);
}

TEST_F(ActieveLokken, ACabCarIsLetGoByEveryLocoAndBlock) {
  TabelVervanger<u_varfil::TFileStuu> stuuTabel(u_varfil::LijstStuu);
  u_varfil::TFileStuu* stuu = stuuTabel.Voeg(4);
  u_varfil::TFileStuu* ander = stuuTabel.Voeg(5);
  mdi.LokRijen = {l[0], l[1], l[2]};
  for (TLokRij* r : mdi.LokRijen) {
    r->Stuurstand = stuu;
    r->StuurstandFuncties = "f1";
  }
  l[2]->Stuurstand = ander;
  auto* venster = new Venster(&mdi);
  venster->Lok = l[0];
  mdi.Rijwindows.push_back(venster);
  auto* b1 = new u_varrdn::TBlok;
  auto* b2 = new u_varrdn::TBlok;
  // A block keeps its cab car by id and not by pointer: 4 is the one let go below, 5 must stay.
  // GeefBewaardeStuurstand answers -1 when none is kept.
  b1->BewaardeStuurstand = 4;
  b2->BewaardeStuurstand = 5;
  mdi.Blokken = {b1, b2};

  // Null is accepted and lets nothing go; the checks below would otherwise count it.
  mdi.Model().OntkoppelStuurstand(nullptr);
  mdi.Model().OntkoppelStuurstand(stuu);
  EXPECT_EQ(venster->geenStuurstand, 1) << "the drive window's choice is reset";
  EXPECT_EQ(l[1]->Stuurstand, nullptr) << "detached directly without a window";
  EXPECT_TRUE(l[1]->StuurstandFuncties.empty());
  EXPECT_EQ(l[2]->Stuurstand, ander);
  EXPECT_EQ(b1->GeefBewaardeStuurstand(), -1);
  EXPECT_EQ(b2->GeefBewaardeStuurstand(), 5);

  // The cab-car table changed: a deleted cab car is let go, the others resend.
  l[0]->FunctiesGewijzigd = l[2]->FunctiesGewijzigd = false;
  stuuTabel.Verwijder(stuu);
  mdi.LokRijenDeel().VulStuurstandsRijwindows();
  EXPECT_EQ(l[0]->Stuurstand, nullptr);
  EXPECT_TRUE(l[0]->StuurstandFuncties.empty());
  EXPECT_EQ(l[2]->Stuurstand, ander);
  EXPECT_TRUE(l[2]->FunctiesGewijzigd);
  mdi.Rijwindows.clear();
}

// A loco can have the controller in either of two places. A has it in the first and B in the
// second, C has another one and D none, so A and B are told, in list order.
TEST_F(ActieveLokken, AHandControllerIsDetachedFromEveryLocoItDrives) {
  Diensten diensten;
  u_varfil::TFileHand hand, ander;
  mdi.LokRijen = {l[0], l[1], l[2], l[3]};
  l[0]->Handregelaar = &hand;
  l[1]->Handregelaar2 = &hand;
  l[2]->Handregelaar = &ander;
  mdi.LokRijenDeel().OntkoppelHandregelaarOveral(nullptr);
  mdi.LokRijenDeel().OntkoppelHandregelaarOveral(&hand);
  EXPECT_EQ(diensten.ontkoppeld, (std::vector<std::string>{"A", "B"}));
  // The services double left the pointers set, and both controllers are locals that go at the end
  // of this test.
  for (TLokRij* r : mdi.LokRijen) r->Handregelaar = r->Handregelaar2 = nullptr;
}

}  // namespace
