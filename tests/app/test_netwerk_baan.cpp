// The network messages about the shared layout, with the scripted server
// playing the other PCs: network signals in the resynchronisation (80), the
// mirrored signal of a block (80, 82), signals reporting again (81), the
// block and turnout states asked again (12), shared elements (100), the
// route editor's lists (94 to 96) and a route ticked for a loco (97).
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <memory>

#include "Sein.h"
#include "Wissels.h"
#include "netwerkhulp.h"
#include "u_f_mdi_modelvenster.h"
#include "tabelhulp.h"
#include "u_lok.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"

namespace {

using Wissels::TSein;
using Wissels::TWissel;

// What the route editor was told by the network.
class NepRouteEditor : public u_f_mdi::Tf_mdi::TNetwerkRouteLijsten {
 public:
  std::vector<std::string> regels[2];
  int geleegd[2] = {0, 0};
  int herlezen = 0;
  int opgeslagen = 0, gevraagd = 0;
  void LeegNetwerkLijst(uint8_t Lijst) override {
    ++geleegd[Lijst & 1];
    regels[Lijst & 1].clear();
  }
  void VoegNetwerkRegelToe(uint8_t Lijst, const std::string& Regel) override { regels[Lijst & 1].push_back(Regel); }
  void LeesNetwerkIdsOpnieuw() override { ++herlezen; }
  int OpgeslagenNetwerkId() const override { return opgeslagen; }
  int GevraagdNetwerkId() const override { return gevraagd; }
};

// A parent that records the window messages of its elements.
class BaanNetOuder : public QWidget {
 public:
  std::vector<std::pair<intptr_t, intptr_t>> standen;  // network state reports (wParam, lParam)
  bool event(QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(Wissels::WM_NetwerkWisselStand)) {
      auto* b = static_cast<platform::TBericht*>(e);
      standen.emplace_back(b->WParam, b->LParam);
      return true;
    }
    return QWidget::event(e);
  }
};

class BaanMdi : public NetMdi {
 public:
  QWidget* houder = nullptr;   // owns the signal pictures it made
  std::vector<int> gemaakt;    // kinds of the pictures made
  NepRouteEditor* editor = nullptr;
  // The model host's request for a block's mirrored signal.
  struct SeinVenster : TModelVenster {
    explicit SeinVenster(BaanMdi& m) : TModelVenster(m), t(m) {}
    QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok*, int Soort) override {
      t.gemaakt.push_back(Soort);
      return new TSein(t.houder);
    }
    BaanMdi& t;
  };
  // The route editor the test hands.
  class BaanVenster : public Venster {
   public:
    explicit BaanVenster(BaanMdi& Mdi) : Venster(Mdi), baan_(Mdi) {}
    TNetwerkRouteLijsten* NetwerkRouteEditor() override { return baan_.editor; }

   private:
    BaanMdi& baan_;
  };
  BaanMdi() {
    ZetNetwerkVenster(std::make_unique<BaanVenster>(*this));
    ZetModelVenster(std::make_unique<SeinVenster>(*this));
  }
};

class NetwerkBaan : public NetwerkTest {
 protected:
  BaanMdi* bm = nullptr;
  BaanNetOuder ouder;
  u_varrdn::TBlok* eigen = nullptr;     // block 40 with network list {41}
  u_varrdn::TBlok* gedeeld = nullptr;   // block 41, shared with the other PC

  void SetUp() override {
    NetwerkTest::SetUp();
    auto m = std::make_unique<BaanMdi>();
    bm = m.get();
    bm->houder = &ouder;
    mdi = std::move(m);
    eigen = Blok(40);
    gedeeld = Blok(41);
    gedeeld->Netwerk = true;
    eigen->NetwerkBlokken = std::make_unique<std::vector<u_varrdn::TBlok*>>(1, gedeeld);
  }
  u_varrdn::TBlok* Blok(int Id) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id - 30);
    mdi->Blokken.push_back(b);
    return b;
  }
  // A signal control of block In whose signal has network id NetId and
  // signal system kind Soort.
  TSein* Sein(u_varrdn::TBlok* In, uint16_t NetId, char Soort) {
    auto* s = new TSein(&ouder);
    s->NetwerkId = NetId;
    s->Stelsels = std::string(1, Soort);
    auto* c = new u_varrdn::TSeinBesturing;
    c->Sein = s;
    c->Blok = In;
    mdi->SeinBesturingen.push_back(c);
    return s;
  }
  TSein* Spiegel(u_varrdn::TBlok* b) { return dynamic_cast<TSein*>(b->SeinBeeldElement.data()); }
};

}  // namespace

TEST_F(NetwerkBaan, TheResynchronisationAnnouncesNetworkSignalsBeforeTheEndOfTheBlockList) {
  Sein(eigen, 3, '\x02');
  Sein(eigen, 0, '\x01');    // no network id: not a network signal
  Sein(nullptr, 4, '\x01');  // in no block
  Verbind();
  const std::vector<uint8_t> codes = server.Codes(1);
  const std::vector<uint8_t> verwacht = {0, 10, 10, 80, 11, 90, 92, 15};
  EXPECT_EQ(codes, verwacht);
  ASSERT_EQ(server.Van(80).size(), 1u);
  EXPECT_EQ(server.Van(80)[0].Data, u_varnet::CodeerWoord(41) + "\x02");
}

TEST_F(NetwerkBaan, AMirroredSignalIsMadeOncePerKindAndTakesTheAspectsOfTheOtherPc) {
  Verbind();
  server.Stuur(1, 82, u_varnet::CodeerWoord(40) + B({1}) + u_varnet::CodeerWoord(60) + B({4}));  // no picture yet
  server.Stuur(1, 80, u_varnet::CodeerWoord(40) + B({2}));
  server.Stuur(1, 80, u_varnet::CodeerWoord(40) + B({2}));
  server.Stuur(1, 80, u_varnet::CodeerWoord(77) + B({2}));  // unknown block
  server.Stuur(1, 80, u_varnet::CodeerWoord(40));           // short
  Barriere();
  EXPECT_EQ(bm->gemaakt, std::vector<int>({2}));
  QPointer<TSein> eerste = Spiegel(eigen);
  ASSERT_NE(eerste, nullptr);

  server.Stuur(1, 80, u_varnet::CodeerWoord(40) + B({3}));  // another kind replaces it
  server.Stuur(1, 82, u_varnet::CodeerWoord(40) + B({1}) + u_varnet::CodeerWoord(60) + B({4}));
  server.Stuur(1, 82, u_varnet::CodeerWoord(40) + B({0}) + u_varnet::CodeerWoord(80));  // short
  Barriere();
  EXPECT_EQ(bm->gemaakt, std::vector<int>({2, 3}));
  EXPECT_TRUE(eerste.isNull());
  TSein* tweede = Spiegel(eigen);
  ASSERT_NE(tweede, nullptr);
  EXPECT_EQ(tweede->SnelheidsLimiet, 60);
  EXPECT_EQ(tweede->SeinStand, Wissels::ssBeperkt);
  EXPECT_EQ(tweede->GetoondStand, 1);
}

TEST_F(NetwerkBaan, SignalsReportTheirAspectAgainOnRequest) {
  TSein* s = Sein(eigen, 3, '\x00');
  s->GetoondStand = 2;
  s->SnelheidsLimiet = 40;
  s->SeinStand = Wissels::ssVeilig;
  Sein(nullptr, 4, '\x00');  // in no block: nowhere to report
  Verbind();
  server.Stuur(1, 81, "");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Alle netwerkseinen moeten hun gegevens opsturen naar server!"));
  ASSERT_EQ(server.Van(82).size(), 1u);
  EXPECT_EQ(server.Van(82)[0].Data, u_varnet::CodeerWoord(41) + B({1}) + u_varnet::CodeerWoord(40) + B({1}));
}

TEST_F(NetwerkBaan, AStateRequestResendsNetworkBlocksAndTurnoutsEvenWhenUnchanged) {
  auto* w = new TWissel(&ouder);
  w->SetWisselTypeString("13");
  w->NetwerkId = 9;
  mdi->Wissels.push_back(w);
  w->MeldNetwerkStand();
  ASSERT_EQ(ouder.standen.size(), 1u);
  Verbind();
  server.Stuur(1, 12, "");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Blokken/wissels: zend status naar server!"));
  ASSERT_EQ(server.Van(13).size(), 1u);  // only the network block, forced
  EXPECT_EQ(server.Van(13)[0].Data, u_varnet::CodeerWoord(41) + "0");
  ASSERT_EQ(ouder.standen.size(), 2u);   // the unchanged state once more
  EXPECT_EQ(ouder.standen[1], ouder.standen[0]);
  EXPECT_EQ(ouder.standen[1].second, 9);
  mdi->Wissels.clear();
}

TEST_F(NetwerkBaan, ASharedElementTakesPositionOccupiedAndDefectByItsNetworkId) {
  auto* w7 = new TWissel(&ouder);
  auto* w8 = new TWissel(&ouder);
  for (TWissel* w : {w7, w8}) w->SetWisselTypeString("13");
  mdi->GedeeldeWissels.insert({"7", w7});
  mdi->GedeeldeWissels.insert({"8", w8});
  Verbind();
  server.Stuur(1, 100, u_varnet::CodeerWoord(7) + B({1 + 8 + 16}));
  server.Stuur(1, 100, u_varnet::CodeerWoord(8));  // short: ignored
  Barriere();
  EXPECT_EQ(w7->GeefStand(), 1);
  EXPECT_TRUE(w7->Getbezet());
  EXPECT_TRUE(w7->Defect);
  EXPECT_EQ(w8->GeefStand(), 0);
  EXPECT_FALSE(w8->Getbezet());
  server.Stuur(1, 100, u_varnet::CodeerWoord(7) + B({0}));
  Barriere();
  EXPECT_EQ(w7->GeefStand(), 0);
  EXPECT_FALSE(w7->Getbezet());
  EXPECT_FALSE(w7->Defect);
  mdi->GedeeldeWissels.clear();
}

TEST_F(NetwerkBaan, TheRouteEditorListsTheRoutesOfOtherPcsAndMarksItsOwnDatabase) {
  NepRouteEditor editor;
  editor.opgeslagen = 5;
  editor.gevraagd = 5;
  auto regel = [](int lijst, const std::string& db, const std::string& oms) {
    return B({lijst}) + u_varnet::VulAan(db, 15) + u_varnet::VulAan(oms, 50);
  };
  Verbind();
  // Without an open editor nothing happens and nothing is noticed.
  server.Stuur(1, 95, regel(0, "Noord", "Rondje"));
  Barriere();
  EXPECT_TRUE(mdi->meldingen.empty());

  bm->editor = &editor;
  editor.regels[0] = {"oud"};
  server.Stuur(1, 94, B({0}));
  server.Stuur(1, 95, regel(0, "Noord", "Rondje om de kerk"));
  server.Stuur(1, 95, regel(0, "PROEF", "Eigen route"));  // the route being edited itself
  server.Stuur(1, 95, regel(1, "proef", "Vervolg"));
  server.Stuur(1, 95, regel(1, "Zuid", "Naar het dorp"));
  server.Stuur(1, 96, "");
  Barriere();
  EXPECT_EQ(editor.geleegd[0], 1);
  EXPECT_EQ(editor.regels[0], std::vector<std::string>({"(Noord) Rondje om de kerk"}));
  EXPECT_EQ(editor.regels[1], std::vector<std::string>({"(>> proef <<) Vervolg", "(Zuid) Naar het dorp"}));
  EXPECT_EQ(editor.herlezen, 1);

  // Another id asked than the one stored: the own route is another route.
  editor.gevraagd = 6;
  server.Stuur(1, 95, regel(0, "Proef", "Eigen route"));
  Barriere();
  EXPECT_EQ(editor.regels[0].back(), "(>> Proef <<) Eigen route");
}

TEST_F(NetwerkBaan, ARouteTickedOnAnotherPcJoinsAndLeavesTheLocosList) {
  TabelVervanger<u_varfil::TFileDvhe> dvhe{u_varfil::LijstDvhe};
  dvhe.Voeg(1)->netwerkid = 600;
  std::unique_ptr<u_lok::TLokRij> lok{u_lok::MaakLokRij()};
  lok->LokId = 3;
  lok->DecoderAdres = 44;
  mdi->LokRijen.push_back(lok.get());
  Verbind();
  server.Stuur(1, 97, u_varnet::CodeerWoord(600) + u_varnet::CodeerWoord(44) + B({1}));
  Barriere();
  EXPECT_EQ(lok->VasteTreinroutes().size(), 1u);
  server.Stuur(1, 97, u_varnet::CodeerWoord(600) + u_varnet::CodeerWoord(44));  // short: ignored
  Barriere();
  EXPECT_EQ(lok->VasteTreinroutes().size(), 1u);
  server.Stuur(1, 97, u_varnet::CodeerWoord(600) + u_varnet::CodeerWoord(44) + B({0}));
  Barriere();
  EXPECT_TRUE(lok->VasteTreinroutes().empty());
  mdi->LokRijen.clear();
}
