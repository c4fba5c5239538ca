// The block supplements window in network mode on the ring database (blocks
// 101..104): the info text of the record edited goes to the server as code 66
// when it changed, and another PC's request for every info text (code 232)
// is answered by a hidden window in 75 ms steps, by a shown one with code 233.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "../app/ringmodel.h"
#include "U_basis.h"
#include "ansi.h"
#include "nepnetwerk.h"
#include "tabelmdi.h"
#include "u_f_blav.h"
#include "u_varfil.h"
#include "u_varnet.h"

using u_f_blav::Tf_blav;
namespace ci = u_f_childini;

namespace {

class BlavNetwerk : public testhulp::RingModelTest<TabelMdi> {
 protected:
  TNepNetwerk server;

  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    u_varia::NetwerkModus = true;
    u_varia::NetwerkServer = "127.0.0.1";
    u_varia::NetwerkPoort = server.Poort();
    u_varia::NetwerkServerControle = 0;
    mdi->mn_actiefClick();
    ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief && !server.Van(15).empty(); }));
    w = new Tf_blav(nullptr, mdi.get());
    mdi->f_blav = w;
    w->ZetLijst(u_varfil::LijstBlav.get());
  }
  void TearDown() override {
    delete w.data();
    RingModelTest::TearDown();
    u_varnet::ZetServerZender({});
    u_varia::NetwerkServer.clear();
    u_varia::NetwerkPoort = 5000;
  }
  static void SchrijfInfo(int32_t id, std::vector<std::string> regels) {
    ASSERT_TRUE(U_basis::SchrijfBlokInfo(id, &regels));
  }
  // Everything this PC sent before has reached the server once its answer
  // to 102 is in.
  void Barriere() {
    const std::size_t voor = server.Van(103).size();
    server.Stuur(1, 102, "");
    ASSERT_TRUE(PompTot([&] { return server.Van(103).size() > voor; }));
  }
  std::vector<std::string> Infoteksten() const {
    std::vector<std::string> uit;
    for (const TNepNetwerk::TFrame& f : server.Van(66)) uit.push_back(f.Data);
    return uit;
  }
  static std::string Frame(int32_t id, const std::string& tekst) {
    const u_varfil::TFileBlav* r = u_varfil::ZoekRecord(id, u_varfil::LijstBlav);
    return "B" + u_varnet::CodeerGetal(id) + u_varnet::VulAan(r->omschrijving, 60) +
           u_varnet::CodeerWoord(static_cast<int>(tekst.size())) + tekst;
  }
  QPointer<Tf_blav> w;
};

// Committing a record sends its info text only when the edit changed it;
// an emptied text goes too (the other PCs drop theirs).
TEST_F(BlavNetwerk, ACommitSendsTheChangedInfoText) {
  struct Geval {
    const char* naam;
    std::vector<std::string> voor;  // info file when editing starts
    const char* getypt;             // memo text at the commit
    std::vector<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {"unchanged", {"Perron 1"}, "Perron 1", {}},
      {"changed, lines joined by CR LF", {"Perron 1"}, "Perron 1\nPerron 2", {Frame(101, "Perron 1\r\nPerron 2")}},
      {"emptied", {"Perron 1"}, "", {Frame(101, "")}},
      {"new text", {}, "Wissel 3", {Frame(101, "Wissel 3")}},
      {"empty stays empty", {}, "", {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    server.Ontvangen.clear();
    SchrijfInfo(101, g.voor);
    w->ZoekRecord(101);
    if (w->Status != ci::kStatusWijzigen) w->ZetStatus(ci::kStatusWijzigen);
    ASSERT_EQ(w->Status, ci::kStatusWijzigen);
    w->mem_info->setPlainText(platform::NaarQString(g.getypt));
    w->ZetStatus(ci::kStatusVerwerken);
    ASSERT_EQ(w->Status, ci::kStatusBladeren) << vanger.Teksten();
    Barriere();
    EXPECT_EQ(Infoteksten(), g.verwacht);
  }
}

// Another PC asks for every info text: a hidden window sends the non-empty
// ones in list order, the first at once and then one every 75 ms of the
// clock, from the timer; the request itself is answered at once.
TEST_F(BlavNetwerk, AHiddenWindowSendsEveryInfoTextInSteps) {
  SchrijfInfo(101, {"Perron 1"});
  SchrijfInfo(103, {"Opstel", "rechts"});
  w->ToonWindow(false);
  ASSERT_FALSE(w->Getoond);
  LopendeKlok::ZetStap(0);  // the clock stands until the test moves it
  server.Stuur(1, 232, "");
  ASSERT_TRUE(PompTot([&] { return server.Van(66).size() == 1; }));
  EXPECT_EQ(Infoteksten(), std::vector<std::string>{Frame(101, "Perron 1")});
  Barriere();
  for (const TNepNetwerk::TFrame& f : server.Van(233))
    EXPECT_NE(u_varnet::DecodeerWoord(f.Data.substr(0, 2)), 3) << "a hidden window answers with the texts";
  LopendeKlok::Verder(74);
  EXPECT_FALSE(PompTot([&] { return server.Van(66).size() > 1; }, 200)) << "the next one waits its 75 ms";
  LopendeKlok::Verder(1);
  ASSERT_TRUE(PompTot([&] { return server.Van(66).size() == 2; }));
  EXPECT_EQ(Infoteksten()[1], Frame(103, "Opstel\r\nrechts"));
  LopendeKlok::ZetStap(1);
}

// While the window is shown the texts are being edited: the request is
// answered with code 233 for the block texts, and nothing else goes.
TEST_F(BlavNetwerk, AShownWindowAnswersWithItsRefusal) {
  SchrijfInfo(101, {"Perron 1"});
  w->ZoekRecord(101);
  ASSERT_TRUE(w->Getoond);
  server.Stuur(1, 232, "xy");
  Barriere();
  EXPECT_TRUE(server.Van(66).empty());
  std::vector<int> soorten;
  for (const TNepNetwerk::TFrame& f : server.Van(233)) soorten.push_back(u_varnet::DecodeerWoord(f.Data.substr(0, 2)));
  EXPECT_EQ(soorten, (std::vector<int>{2, 3}));
}

}  // namespace
