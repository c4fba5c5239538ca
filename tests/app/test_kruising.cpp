// The crossing link between a train copy and its WDQ companion, against a
// scripted peer on 127.0.0.1: claims, refusals and queued requests, releases
// by holders and non-holders, lost clients, interleaved connections, the
// takeover of a claim after a reconnect, the listening addresses and the
// faults of the stream. The link is made on its own, with a recording
// stand-in for what it asks of the program.
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>

#include "Wissels.h"
#include "nepkruising.h"
#include "runhulp.h"
#include "u_kruising.h"
#include "u_varnet.h"

namespace {

// What the link asks of the program, recorded.
class KruisOmgeving : public u_kruising::TKruisingOmgeving {
 public:
  // A multimap, because two elements can carry the same key: the fixture files w7 and eigen both
  // under "7". Keys sort as text and equal keys keep the order of insertion, which gives the list
  // of code 206 a fixed order to compare with.
  std::multimap<std::string, Wissels::TWissel*> GedeeldeWissels;
  // Starts unarmed and changes only through ZetKruisingStartMoment, so a test can tell "connect at
  // once" (kMeteen), a later moment and no reconnect apart.
  int64_t KruisingStartMoment = u_tick::kNietGewapend;
  std::vector<std::string> logs;
  std::vector<std::string> testlogs;
  std::vector<std::string> boxen;
  u_tcpverbinding::TVerbindingNummers nummers;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    // Lines of other categories are dropped, so a text the link logs under another category makes
    // LogBevat answer false.
    if (Categorie == 256) logs.push_back(Tekst);
  }
  void SchrijfTestLog(const std::string& Tekst) override { testlogs.push_back(Tekst); }
  const std::multimap<std::string, Wissels::TWissel*>& GeefGedeeldeWissels() override { return GedeeldeWissels; }
  void ZetKruisingStartMoment(int64_t Moment) override { KruisingStartMoment = Moment; }
  void ToonKruisingBox(const std::string& Tekst) override { boxen.push_back(Tekst); }
  // Matches part of a line in the whole log since the last clear; a line from an earlier step of
  // the same test counts too.
  bool LogBevat(const std::string& deel) const {
    for (const std::string& l : logs)
      if (l.find(deel) != std::string::npos) return true;
    return false;
  }
};

// The link and what it asks of the program, in one object.
class KruisMdi : public KruisOmgeving, public u_kruising::TKruising {
 public:
  // KruisOmgeving has to stay the first base: it and its nummers are then constructed before the
  // constructor of TKruising is handed them, and destroyed after it. With the bases swapped the
  // link would be given objects that do not exist yet.
  KruisMdi() : TKruising(static_cast<KruisOmgeving&>(*this), nummers) {}
};

// The payload form of an element id, used both for what the peer sends and for what it is expected
// to receive.
std::string KruisW(int n) { return u_varnet::CodeerWoord(n); }

class Kruising : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  TNepKruising peer;
  std::unique_ptr<KruisMdi> mdi = std::make_unique<KruisMdi>();
  // Declared after mdi, so destroyed before it by the reverse order of members. That is why
  // TearDown empties the list and destroys mdi itself instead of leaving it to the destructor.
  Wissels::TWissel w7, w8, eigen;

  void SetUp() override {
    // Role 2 marks the elements the link serves. The key is the id as decimal text, so w7 is found
    // under "7" and w8 under "8".
    for (auto [w, id] : {std::pair{&w7, 7}, std::pair{&w8, 8}}) {
      w->NetwerkId = static_cast<uint16_t>(id);
      w->NetwerkRol = 2;
      mdi->GedeeldeWissels.emplace(std::to_string(id), w);
    }
    // An element of the multi-PC network with the same id: never the link's.
    eigen.NetwerkId = 7;
    eigen.NetwerkRol = 1;
    mdi->GedeeldeWissels.emplace("7", &eigen);
    u_varia::WdqComb = 1;
    u_varia::WdqIp = "127.0.0.1";
    u_varia::WdqPoortNr = TNepKruising::VrijePoort();
  }
  void TearDown() override {
    // The connections close while the elements are still listed and alive, since losing a
    // connection can change elements. Then the list goes, then the link. The settings are globals
    // that outlive the fixture, so they are put back for the next test.
    mdi->SluitKruisingVerbinding();
    mdi->GedeeldeWissels.clear();
    mdi.reset();
    u_varia::WdqComb = 0;
    u_varia::WdqIp.clear();
    u_varia::WdqPoortNr = 5500;
    u_varia::IsWdqDatabase = false;
  }

  // The program listens (train copy) and the peer connects as a new side.
  int VerbindMetServer() {
    // Starts the server only when none listens yet, so a second call adds a client beside the
    // first instead of restarting under it.
    if (mdi->KruisingServerPoort() == 0) mdi->StartKruisingVerbinding();
    // Counted before connecting: with one client already present, waiting for "not empty" would
    // pass before the new one was accepted.
    const std::size_t voor = mdi->KruisingServerNummers().size();
    const int kant = peer.Verbind(u_varia::WdqPoortNr);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand in
    // a function that returns int.
    EXPECT_NE(kant, 0);
    EXPECT_TRUE(PompTot([&] { return mdi->KruisingServerNummers().size() > voor; }));
    return kant;
  }
  // The program connects to the peer (WDQ copy).
  int VerbindAlsClient() {
    // The peer goes on listening after the first call, so a reconnect in the same test finds it on
    // the same port.
    if (peer.Poort() == 0) {
      EXPECT_TRUE(peer.Luister());
    }
    // Must come before the start below, which connects to the port of the setting.
    u_varia::WdqPoortNr = peer.Poort();
    const int voor = peer.AantalKanten();
    mdi->StartKruisingVerbinding();
    // Both ends are awaited, as each learns of the connection through its own event. The count of
    // sides then serves as the number of the newest side.
    EXPECT_TRUE(PompTot([&] { return mdi->KruisingVerbonden && peer.AantalKanten() > voor; }));
    return peer.AantalKanten();
  }
  // Everything the side sent before has been handled once the list is in.
  void Barriere(int kant) {
    // Works because one connection keeps its order: the 208 that ends the answer to this 206
    // follows the handling of all the side sent earlier. Earlier 208s are counted first, so an old
    // one does not end the wait. It says nothing about other sides, which need a barrier of their
    // own. A failed ASSERT here leaves only this helper, not the test.
    const std::size_t voor = peer.Van(208, kant).size();
    peer.Stuur(kant, 206, "");
    ASSERT_TRUE(PompTot([&] { return peer.Van(208, kant).size() > voor; }));
  }
  // The program's connection number of the peer's latest side.
  int LaatsteNummer() const {
    const std::vector<int> n = mdi->KruisingServerNummers();
    // Zero stands for no connection, the same value an element carries in NetwerkWachtend when no
    // connection holds it.
    return n.empty() ? 0 : n.back();
  }
};

// ---- Claims ----

TEST_F(Kruising, AFreeElementIsGrantedToTheRequester) {
  const int a = VerbindMetServer();
  // The new client is asked what it holds.
  ASSERT_TRUE(PompTot([&] { return !peer.Van(209, a).empty(); }));
  peer.Stuur(a, 200, KruisW(7));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, a).empty(); }));
  EXPECT_EQ(peer.Van(201, a)[0].Data, KruisW(7));
  EXPECT_TRUE(w7.Getbezet());
  // A granted claim is kept as the connection number of its holder, which later decides who may
  // release the element.
  EXPECT_EQ(w7.NetwerkWachtend, LaatsteNummer());
  // eigen is filed under the same key "7" but has role 1, so the lookup has to go by role as well
  // as by id.
  EXPECT_FALSE(eigen.Getbezet());
  // An element nobody shares is not answered.
  peer.Stuur(a, 200, KruisW(99));
  // An absent answer can only be checked after the barrier; before it the request for 99 might
  // simply not have been read yet.
  Barriere(a);
  EXPECT_EQ(peer.Van(201).size(), 1u);
  EXPECT_TRUE(peer.Van(202).empty());
}

TEST_F(Kruising, ARequestForAHeldElementIsRefusedByATrainCopyAndQueuedByAWdqCopy) {
  struct Geval {
    const char* naam;
    bool wdq;
    uint8_t antwoord;
  };
  for (const Geval& g : {Geval{"train copy", false, 202}, Geval{"WDQ copy", true, 205}}) {
    SCOPED_TRACE(g.naam);
    u_varia::IsWdqDatabase = g.wdq;
    // Occupied while NetwerkWachtend is 0 means that the program itself holds the element, not a
    // connection.
    w7.Bezet = true;
    w7.NetwerkVolgend = 0;
    // The copy also decides who connects: the train copy listens and the WDQ copy is the client,
    // so the requester's number comes from a different place in each pass.
    const int kant = g.wdq ? VerbindAlsClient() : VerbindMetServer();
    const int nummer = g.wdq ? mdi->KruisingClientNummer() : LaatsteNummer();
    peer.Stuur(kant, 200, KruisW(7));
    ASSERT_TRUE(PompTot([&] { return !peer.Van(g.antwoord, kant).empty(); }));
    EXPECT_EQ(peer.Van(g.antwoord, kant)[0].Data, KruisW(7));
    EXPECT_TRUE(peer.Van(201, kant).empty());
    // A refusal leaves no trace, while a queued request leaves the requester's number in
    // NetwerkVolgend. NetwerkWachtend stays 0 in both, because the request has not become a claim.
    EXPECT_EQ(w7.NetwerkVolgend, g.wdq ? nummer : 0);
    EXPECT_EQ(w7.NetwerkWachtend, 0);
    // Closes the server of the first pass before the second starts the link in the other role.
    mdi->SluitKruisingVerbinding();
  }
}

TEST_F(Kruising, OnlyTheHolderReleasesAnElement) {
  const int a = VerbindMetServer();
  const int b = VerbindMetServer();
  peer.Stuur(a, 200, KruisW(7));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, a).empty(); }));
  const int houder = w7.NetwerkWachtend;
  peer.Stuur(b, 203, KruisW(7));
  // The barrier has to run on b, whose release is under test; one on a would not show that b's
  // frame had been handled.
  Barriere(b);
  EXPECT_TRUE(w7.Getbezet());
  EXPECT_EQ(w7.NetwerkWachtend, houder);
  // An element held here (no claim from the link) is not released either.
  w8.Bezet = true;
  peer.Stuur(a, 203, KruisW(8));
  peer.Stuur(a, 203, KruisW(7));
  // One barrier covers both releases, since they travelled over the same connection.
  Barriere(a);
  EXPECT_TRUE(w8.Getbezet());
  EXPECT_FALSE(w7.Getbezet());
  EXPECT_EQ(w7.NetwerkWachtend, 0);
}

TEST_F(Kruising, TheReportsOfTheOtherSideSetAndClearClaimsAndRequests) {
  Lokken lokken({"Ae 6/6"});
  const int a = VerbindMetServer();
  const int nummer = LaatsteNummer();
  // 204: occupied over there.
  peer.Stuur(a, 204, KruisW(7));
  // 205: our request waits; 201: it is granted and our reservation goes.
  w8.ReserveringLok = lokken.rijen[0];
  peer.Stuur(a, 205, KruisW(8));
  Barriere(a);
  EXPECT_TRUE(w7.Getbezet());
  EXPECT_EQ(w7.NetwerkWachtend, nummer);
  EXPECT_EQ(w8.NetwerkVolgend, nummer);
  // The grant ends the waiting: both the queued number and the loco's reservation are cleared,
  // which the two checks after the barrier show.
  peer.Stuur(a, 201, KruisW(8));
  Barriere(a);
  EXPECT_EQ(w8.NetwerkVolgend, 0);
  EXPECT_EQ(w8.ReserveringLok, nullptr);
  // 202: refused; the reserving loco holds off for half a second.
  w8.ReserveringLok = lokken.rijen[0];
  w8.RustTot = 0;
  // Read before sending, so it is a lower bound: if it gives 1000 and the refusal is handled at
  // 1003, RustTot becomes 1503, which passes the check for at least 1500.
  const int64_t voor = u_tick::GeefTickCount();
  peer.Stuur(a, 202, KruisW(8));
  Barriere(a);
  EXPECT_GE(w8.RustTot, voor + 500);
  // 204 on an element occupied here changes nothing.
  w8.ReserveringLok = nullptr;
  w8.Bezet = true;
  peer.Stuur(a, 204, KruisW(8));
  Barriere(a);
  // Still 0: had the report been taken as a claim, the other side could afterwards release an
  // element that is in use here.
  EXPECT_EQ(w8.NetwerkWachtend, 0);
}

TEST_F(Kruising, TheListAndTheOccupiedReportAreAnswered) {
  w8.Bezet = true;
  const int a = VerbindMetServer();
  peer.Stuur(a, 209, "");
  // Does double work: its 206 also fetches the list of 207 frames checked below. A second barrier
  // would fetch the list again, so the comparison has to come before the next one.
  Barriere(a);
  // Code 206: every element of the link in list order, then the end.
  std::vector<std::string> lijst;
  for (const auto& f : peer.Van(207, a)) lijst.push_back(f.Data);
  // Id 7 appears once although two elements are filed under "7", since eigen is not part of the
  // link.
  EXPECT_EQ(lijst, (std::vector<std::string>{KruisW(7), KruisW(8)}));
  // Only occupied elements are reported, so w8 and not w7.
  ASSERT_EQ(peer.Van(204, a).size(), 1u);
  EXPECT_EQ(peer.Van(204, a)[0].Data, KruisW(8));
  // A train copy does not ask back.
  EXPECT_EQ(peer.Van(209, a).size(), 1u);  // only the one on accepting
  peer.Stuur(a, 207, KruisW(7));
  peer.Stuur(a, 150, "");
  Barriere(a);
  // One line for the 207 and one for the 150: a train copy notes both in the test log and does
  // nothing else visible with them.
  EXPECT_EQ(mdi->testlogs, (std::vector<std::string>{"aanvullen!", "aanvullen!"}));
}

TEST_F(Kruising, AWdqCopyAnswersTheOccupiedReportAndAsksBack) {
  u_varia::IsWdqDatabase = true;
  w7.Bezet = true;
  const int kant = VerbindAlsClient();
  peer.Stuur(kant, 209, "");
  ASSERT_TRUE(PompTot([&] { return !peer.Van(209, kant).empty(); }));
  // Checked without a barrier, which holds because the link sends its 204 reports before its own
  // 209 on the same connection.
  ASSERT_EQ(peer.Van(204, kant).size(), 1u);
  EXPECT_EQ(peer.Van(204, kant)[0].Data, KruisW(7));
}

// ---- Connections that go ----

TEST_F(Kruising, ALostClientNoLongerWaitsAndItsReservationsGo) {
  Lokken lokken({"Re 4/4"});
  const int a = VerbindMetServer();
  const int b = VerbindMetServer();
  // Taken while both are connected and in order of connecting, so nummers[1] is b's number even
  // after a has left the list.
  const std::vector<int> nummers = mdi->KruisingServerNummers();
  // Both sides queue a request behind our own use.
  peer.Stuur(a, 205, KruisW(7));
  peer.Stuur(b, 205, KruisW(8));
  Barriere(a);
  Barriere(b);
  // Set after the barriers, so the reservations stand beside requests that are already queued when
  // a goes.
  w7.ReserveringLok = lokken.rijen[0];
  w8.ReserveringLok = lokken.rijen[0];
  peer.Sluit(a);
  ASSERT_TRUE(PompTot([&] { return mdi->KruisingServerNummers().size() == 1; }));
  EXPECT_EQ(w7.NetwerkVolgend, 0);
  EXPECT_EQ(w7.ReserveringLok, nullptr);
  // The clean-up goes by connection number: w8 waits under b's number and so keeps both its
  // request and its reservation.
  EXPECT_EQ(w8.NetwerkVolgend, nummers[1]);
  EXPECT_EQ(w8.ReserveringLok, lokken.rijen[0]);
  // \xEB is the single Latin-1 byte of the e with diaeresis. The escape ends at the n, which is no
  // hexadecimal digit.
  EXPECT_TRUE(mdi->LogBevat("Cli\xEBnt 127.0.0.1 meldt zich af"));
  EXPECT_TRUE(mdi->LogBevat("Cli\xEBnt 127.0.0.1 meldt zich aan"));
}

TEST_F(Kruising, AClaimOfAClosedConnectionPassesToTheNextThatReportsOrReleasesIt) {
  struct Geval {
    const char* naam;
    uint8_t code;
    bool bezet;
  };
  for (const Geval& g : {Geval{"release", 203, false}, Geval{"report", 204, true}}) {
    SCOPED_TRACE(g.naam);
    u_varia::IsWdqDatabase = true;
    // w7 still carries the outcome of the first case, occupied or not, so both fields are put back
    // before the next claim.
    w7.Bezet = false;
    w7.NetwerkWachtend = 0;
    const int eerste = VerbindAlsClient();
    const int oudNummer = mdi->KruisingClientNummer();
    peer.Stuur(eerste, 204, KruisW(7));
    Barriere(eerste);
    ASSERT_EQ(w7.NetwerkWachtend, oudNummer);
    // The companion goes; the client reconnects as the cycle asks.
    peer.Sluit(eerste);
    ASSERT_TRUE(PompTot([&] { return !mdi->KruisingVerbonden; }));
    // A connection that was up and is lost asks for a new attempt at once, unlike a refused
    // connect, which waits.
    EXPECT_EQ(mdi->KruisingStartMoment, u_tick::kMeteen);
    EXPECT_TRUE(mdi->LogBevat("Netwerkverbinding is gesloten!"));
    const int tweede = VerbindAlsClient();
    EXPECT_GT(mdi->KruisingClientNummer(), oudNummer);  // numbers are never given out twice
    // Starting the connection disarms the moment again; left armed it would have the cycle start
    // another attempt.
    EXPECT_EQ(mdi->KruisingStartMoment, u_tick::kNietGewapend);
    // w7 is still held under the number of the closed connection. From a second live connection a
    // 203 would be ignored and a 204 would change nothing; because that holder is gone, the
    // newcomer may release the claim or take it over under its own number.
    peer.Stuur(tweede, g.code, KruisW(7));
    Barriere(tweede);
    EXPECT_EQ(w7.Getbezet(), g.bezet);
    EXPECT_EQ(w7.NetwerkWachtend, g.bezet ? mdi->KruisingClientNummer() : 0);
    mdi->SluitKruisingVerbinding();
  }
}

TEST_F(Kruising, TwoClientsInterleavingTheirBytesKeepTheirOwnFrames) {
  const int a = VerbindMetServer();
  // Has to be read before b connects, as LaatsteNummer gives the newest connection.
  const int na = LaatsteNummer();
  const int b = VerbindMetServer();
  const int nb = LaatsteNummer();
  const std::string fa = u_varnet::MaakBericht(200, KruisW(7));
  const std::string fb = u_varnet::MaakBericht(200, KruisW(8));
  // The frames are cut at different places, two bytes and three, so bytes gathered in one shared
  // buffer could not form either frame.
  peer.StuurRuw(a, fa.substr(0, 2));
  // The condition is never true, so this simply runs events for 50 ms. It gives the part a chance
  // to arrive on its own instead of joined to its remainder in one read.
  PompTot([&] { return false; }, 50);
  peer.StuurRuw(b, fb.substr(0, 3));
  PompTot([&] { return false; }, 50);
  peer.StuurRuw(a, fa.substr(2));
  peer.StuurRuw(b, fb.substr(3));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, a).empty() && !peer.Van(201, b).empty(); }));
  EXPECT_EQ(peer.Van(201, a)[0].Data, KruisW(7));
  EXPECT_EQ(peer.Van(201, b)[0].Data, KruisW(8));
  EXPECT_EQ(w7.NetwerkWachtend, na);
  EXPECT_EQ(w8.NetwerkWachtend, nb);
}

// ---- Roles, addresses and sending ----

TEST_F(Kruising, OnOnePcTheServerListensOnTheLoopbackOnly) {
  mdi->StartKruisingVerbinding();
  // Without this an empty list would let the loop below pass having checked nothing.
  ASSERT_FALSE(mdi->tcp_server_kruizing.empty());
  for (QTcpServer* s : mdi->tcp_server_kruizing) EXPECT_TRUE(s->serverAddress().isLoopback());
  EXPECT_EQ(mdi->KruisingServerPoort(), u_varia::WdqPoortNr);
  // Listening is not yet being connected; that takes a client, which the next call adds without
  // restarting the server.
  EXPECT_FALSE(mdi->IsKruisingVerbonden());
  VerbindMetServer();
  EXPECT_TRUE(mdi->IsKruisingVerbonden());
}

TEST_F(Kruising, OnAnotherPcOnlyThePeerOfTheSettingIsAccepted) {
  u_varia::WdqComb = 2;
  u_varia::WdqIp = "127.0.0.2";
  mdi->StartKruisingVerbinding();
  // The connect itself succeeds, because the system completes it before the program can look at
  // the address. The refusal shows only afterwards, in the log and in the closed side.
  ASSERT_NE(peer.Verbind(u_varia::WdqPoortNr), 0);
  ASSERT_TRUE(PompTot([&] { return mdi->LogBevat("geweigerd"); }));
  EXPECT_TRUE(mdi->LogBevat("127.0.0.1"));
  EXPECT_TRUE(mdi->LogBevat("127.0.0.2"));
  EXPECT_TRUE(mdi->KruisingServerNummers().empty());
  // Side 1 is the first this peer made. The link has to close the refused connection, not merely
  // leave it out of its list.
  ASSERT_TRUE(PompTot([&] { return !peer.IsOpen(1); }));
  // A name is resolved; its peer is accepted (once the lookup is in).
  u_varia::WdqIp = "localhost";
  mdi->StartKruisingVerbinding();
  // Attempts made before the lookup has finished can be refused, so each round connects afresh and
  // gives that attempt 100 ms.
  ASSERT_TRUE(PompTot([&] {
    if (!mdi->KruisingServerNummers().empty()) return true;
    peer.Verbind(u_varia::WdqPoortNr);
    PompTot([&] { return !mdi->KruisingServerNummers().empty(); }, 100);
    return !mdi->KruisingServerNummers().empty();
  }));
}

TEST_F(Kruising, WithoutACombinationOrAPortNothingListensOrConnects) {
  struct Geval {
    const char* naam;
    uint8_t comb;
    bool wdq;
    uint16_t poort;
  };
  // 5501 is a valid port, so in the first two cases only the missing combination stops the link.
  // The last two have a combination and fail on the port.
  for (const Geval& g : {Geval{"no combination, train", 0, false, 5501}, Geval{"no combination, WDQ", 0, true, 5501},
                         Geval{"port 0, train", 1, false, 0}, Geval{"port 0, WDQ", 1, true, 0}}) {
    SCOPED_TRACE(g.naam);
    u_varia::WdqComb = g.comb;
    u_varia::IsWdqDatabase = g.wdq;
    u_varia::WdqPoortNr = g.poort;
    // The same link serves all four cases; a port message left from an earlier one would spoil the
    // check on the log.
    mdi->logs.clear();
    mdi->StartKruisingVerbinding();
    EXPECT_TRUE(mdi->tcp_server_kruizing.empty());
    // The client socket may be absent or present but idle; both count as not connecting.
    EXPECT_FALSE(mdi->tcp_client_kruizing && mdi->tcp_client_kruizing->state() != QAbstractSocket::UnconnectedState);
    EXPECT_EQ(mdi->LogBevat("ligt niet tussen 1 en 65535"), g.poort == 0);
    EXPECT_FALSE(mdi->IsKruisingVerbonden());
  }
}

TEST_F(Kruising, TheServerSendsToEveryClientAndTheClientOnlyWhileConnected) {
  const int a = VerbindMetServer();
  const int b = VerbindMetServer();
  mdi->StuurNaarKruising(203, 7);
  ASSERT_TRUE(PompTot([&] { return !peer.Van(203, a).empty() && !peer.Van(203, b).empty(); }));
  EXPECT_EQ(peer.Van(203, b)[0].Data, KruisW(7));
  mdi->SluitKruisingVerbinding();
  // The WDQ copy: nothing before it is connected, then to the server.
  u_varia::IsWdqDatabase = true;
  // Sent without a connection, so it is dropped and not kept for later. The count over all sides
  // further down would be 2 if it were delivered after connecting.
  mdi->StuurNaarKruising(204, 8);
  const int kant = VerbindAlsClient();
  mdi->StuurNaarKruising(204, 8);
  ASSERT_TRUE(PompTot([&] { return !peer.Van(204, kant).empty(); }));
  EXPECT_EQ(peer.Van(204).size(), 1u);
  EXPECT_TRUE(mdi->IsKruisingVerbonden());
}

TEST_F(Kruising, ARefusedConnectIsTriedAgainTwoAndAHalfSecondsLater) {
  u_varia::IsWdqDatabase = true;
  // The retry is counted from this fixed tick, which makes the moment exact: 40000 + 2500 = 42500.
  u_varia::TickNu = 40000;
  mdi->StartKruisingVerbinding();  // nobody listens on the port
  // 10061 is the Winsock number of a refused connection. The text includes the port, so it is
  // built from the setting of this run.
  const std::string regel = "Geen verbinding met host 127.0.0.1 op poort " + std::to_string(u_varia::WdqPoortNr) +
                            " (err:10061)";
  ASSERT_TRUE(PompTot([&] { return mdi->LogBevat(regel); }));
  EXPECT_EQ(mdi->KruisingStartMoment, 42500);
  EXPECT_FALSE(mdi->KruisingVerbonden);
  // A refused connect goes to the log alone; with a retry every few seconds a box would keep
  // coming back.
  EXPECT_TRUE(mdi->boxen.empty());
}

// ---- Faults of the stream ----

TEST_F(Kruising, AFrameThatCannotBeFramedClosesOnlyItsOwnConnection) {
  const int a = VerbindMetServer();
  const int b = VerbindMetServer();
  // The length is given because the first byte is zero: built from the bare literal the string
  // would be empty and nothing would be sent.
  peer.StuurRuw(a, std::string("\x00\x02\xC8", 3));
  ASSERT_TRUE(PompTot([&] { return mdi->KruisingServerNummers().size() == 1; }));
  EXPECT_TRUE(mdi->LogBevat("ongeldige lengte"));
  ASSERT_TRUE(PompTot([&] { return !peer.IsOpen(a); }));
  // b still gets its grant, so the fault of one stream touched neither the server nor the other
  // client's buffer.
  peer.Stuur(b, 200, KruisW(7));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, b).empty(); }));
}

TEST_F(Kruising, AGarbledFrameOnTheClientClosesItAndArmsTheReconnect) {
  u_varia::IsWdqDatabase = true;
  const int kant = VerbindAlsClient();
  peer.StuurRuw(kant, std::string("\x00\x01", 2));
  ASSERT_TRUE(PompTot([&] { return !mdi->KruisingVerbonden; }));
  EXPECT_EQ(mdi->KruisingStartMoment, u_tick::kMeteen);
  EXPECT_TRUE(mdi->LogBevat("ongeldige lengte"));
  EXPECT_TRUE(mdi->LogBevat("Netwerkverbinding is gesloten!"));
  // Reconnecting works as before.
  const int nieuw = VerbindAlsClient();
  // An answered barrier shows that the new connection begins with an empty buffer; bytes left from
  // the faulty frame would have spoiled this one.
  Barriere(nieuw);
}

TEST_F(Kruising, AShortPayloadIsSkippedAndAStalledFrameClosesAfterTenSeconds) {
  const int a = VerbindMetServer();
  // The frame itself is well formed but its payload is one byte, too short for an id. Such a
  // message is skipped and the connection stays, as the answered barrier shows.
  peer.Stuur(a, 200, std::string(1, '\x07'));
  Barriere(a);
  EXPECT_TRUE(peer.Van(201).empty());
  EXPECT_TRUE(mdi->LogBevat("zonder netwerkid"));
  // Half a frame, then silence.
  peer.StuurRuw(a, u_varnet::MaakBericht(200, KruisW(7)).substr(0, 3));
  PompTot([&] { return false; }, 50);
  // The waiting step is called by hand. This first call falls within the limit and must leave the
  // connection alone.
  mdi->KruisingWachtStap();
  EXPECT_EQ(mdi->KruisingServerNummers().size(), 1u);
  // One millisecond past the ten seconds, so the outcome does not hang on how the exact limit is
  // compared.
  LopendeKlok::Verder(10001);
  mdi->KruisingWachtStap();
  // Checked without running events: the connection leaves the list during the step itself.
  EXPECT_TRUE(mdi->KruisingServerNummers().empty());
  EXPECT_TRUE(mdi->LogBevat("onvolledig bericht na 10 s"));
}

TEST_F(Kruising, APeerDroppingMidFrameIsLetGoCleanly) {
  const int a = VerbindMetServer();
  peer.StuurRuw(a, u_varnet::MaakBericht(200, KruisW(7)).substr(0, 4));
  peer.Sluit(a);
  ASSERT_TRUE(PompTot([&] { return mdi->KruisingServerNummers().empty(); }));
  // The part that did arrive must not be carried out, so w7 is still free for the next client to
  // claim.
  EXPECT_FALSE(w7.Getbezet());
  const int b = VerbindMetServer();
  peer.Stuur(b, 200, KruisW(7));
  ASSERT_TRUE(PompTot([&] { return !peer.Van(201, b).empty(); }));
}

}  // namespace
