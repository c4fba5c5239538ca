// The network client against a scripted server on 127.0.0.1: greeting and
// resynchronisation, rights and state flags, the check code and the
// watchdog, reconnecting, remote commands, broken and stalled streams, and
// the table records (bulk, deletions) as they travel over the link.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpSocket>
#include <memory>

#include "U_basis.h"
#include "netwerkhulp.h"
#include "tabelhulp.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_loopstatistiek.h"
#include "u_netrec.h"
#include "u_f_netw.h"
#include "u_varfil.h"
#include "u_varnet.h"
#include "u_hoofdtimers.h"


namespace {
class Netwerk : public NetwerkTest {};

// A flag of the server's state, in the network client or in the window.
using NetTestClient = u_netwerkclient::TNetwerkClient;
// The member pointer is a template argument, so each instantiation is a plain function of type
// bool& (NetMdi&). That lets one table hold it next to NetwerkDatabasesVeld, whose flag lives in
// the window and not in the client.
template <bool NetTestClient::*V>
bool& NetVeld(NetMdi& Mdi) {
  return Mdi.NetwerkClient().*V;
}
bool& NetwerkDatabasesVeld(NetMdi& Mdi) { return Mdi.AlleDatabasesVerbonden; }

// The socket connects or is connected.
bool NetwerkSocketBezig(const QTcpSocket* Socket) {
  // A socket that is still looking up or connecting counts as busy too, so a test that expects
  // false shows that not even an attempt is under way. A null socket counts as not busy.
  return Socket && Socket->state() != QAbstractSocket::UnconnectedState;
}
}  // namespace

// ---- Connecting ----

TEST_F(Netwerk, TheGreetingNamesVersionAndDatabaseAndCodeZeroResynchronises) {
  mdi->mn_actiefClick();
  EXPECT_FALSE(mdi->NetwerkActief());  // checked only when the server answers
  // Waits for code 15 as well as for ServerActief: 15 is the last message of the
  // resynchronisation, and the exact list of codes compared below is complete only when it has
  // arrived.
  ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief && !server.Van(15).empty(); }));
  ASSERT_EQ(server.Van(0).size(), 1u);
  EXPECT_EQ(server.Van(0)[0].Data, u_varnet::VulAan(U_basis::GeefVersie("12"), 10) + u_varnet::VulAan("Proef", 20));
  // No network blocks: the start marker, the end, the empty route list and
  // the driving mode.
  EXPECT_EQ(server.Codes(), (std::vector<uint8_t>{0, 10, 11, 90, 92, 15}));
  // The start marker has the layout of a block entry, two words for id and number, with both words
  // zero.
  EXPECT_EQ(server.Van(10)[0].Data, B({0, 0, 0, 0}));
  EXPECT_EQ(server.Van(15)[0].Data, B({mdi->IsNietRijden() ? 1 : 0}));
  EXPECT_TRUE(mdi->NetwerkActief());
  EXPECT_TRUE(mdi->Gelogd("Server draait; stuur alle gegevens op"));
  // A second code 0 changes nothing.
  server.Stuur(1, 0, "");
  Barriere();
  // A restarted resynchronisation would have sent the start marker of code 10 again, so one such
  // message means that the repeat was ignored.
  EXPECT_EQ(server.Van(10).size(), 1u);
}

TEST_F(Netwerk, NetworkBlocksAreListedInTheResynchronisation) {
  auto* blok = new u_varrdn::TBlok;
  blok->Id = 300;
  blok->Nummer = 12;
  blok->Netwerk = true;
  mdi->Blokken.push_back(blok);
  Verbind();
  ASSERT_EQ(server.Van(10).size(), 2u);
  // Entry 0 is the zero marker, so the block comes at index 1: first its id 300, then its number
  // 12, each as a word.
  EXPECT_EQ(server.Van(10)[1].Data, u_varnet::CodeerWoord(300) + u_varnet::CodeerWoord(12));
}

TEST_F(Netwerk, NothingButTheGreetingGoesOutBeforeTheServerAnswers) {
  server.Begroeten = false;
  mdi->mn_actiefClick();
  ASSERT_TRUE(PompTot([&] { return !server.Van(0).empty(); }));
  // There are two ways to send, the window's method and the free function in u_varnet. Both must
  // stay silent until the server has answered.
  mdi->StuurNaarServer(13, "xyz");
  u_varnet::StuurNaarServer(13, "abc");
  server.Stuur(1, 102, "");  // not answered either: the server is not active yet
  // The condition never holds, so this just runs the event loop for 100 ms to let an unwanted
  // message arrive. A wait for the answer to a check code is impossible here, because the client
  // does not answer code 102 yet.
  PompTot([] { return false; }, 100);
  EXPECT_EQ(server.Codes(), (std::vector<uint8_t>{0}));
}

TEST_F(Netwerk, WithAnEmptyServerNameCheckingActiefStartsNothing) {
  u_varia::NetwerkServer.clear();
  mdi->mn_actiefClick();
  EXPECT_FALSE(mdi->NetwerkActief());
  EXPECT_FALSE(NetwerkSocketBezig(mdi->NetwerkClient().TCPClient1));
}

TEST_F(Netwerk, APortOutsideTheRangeStartsNothingAndIsLogged) {
  // A TCP port runs from 1 to 65535: 0 and -1 lie below that range and 70000 above it. The log is
  // emptied for each value, so a line about the previous port cannot satisfy the check.
  for (int poort : {0, 70000, -1}) {
    SCOPED_TRACE(poort);
    u_varia::NetwerkPoort = poort;
    mdi->logs.clear();
    mdi->VerbindNetwerk();
    EXPECT_FALSE(NetwerkSocketBezig(mdi->NetwerkClient().TCPClient1));
    EXPECT_TRUE(mdi->LogBevat(std::to_string(poort)));
  }
  EXPECT_EQ(server.AantalVerbindingen(), 0);
}

// ---- Flags of the server ----

TEST_F(Netwerk, RightsAndStateFlagsFollowTheServer) {
  Verbind();
  struct Regel {
    int code;
    std::string data;
    bool& (*veld)(NetMdi&);
    bool waarde;
    const char* log;  // "" none
  };
  // In these rows a right is granted by the byte 1, while empty data, 0 and 2 withdraw it. Codes
  // 16 and 17 carry no data, as the code itself is the value. Code 18 is inverted: byte 1 makes
  // ActiefAlsOvergavePc false.
  const Regel regels[] = {
      {5, B({1}), &NetVeld<&NetTestClient::RechtBaan>, true, "Onderhouden baandefinties toegestaan"},
      {5, "", &NetVeld<&NetTestClient::RechtBaan>, false, "Onderhouden baandefinties niet toegestaan"},
      {6, B({1}), &NetVeld<&NetTestClient::RechtAlgemeen>, true, "Onderhouden algemene gegevens toegestaan"},
      {6, B({0}), &NetVeld<&NetTestClient::RechtAlgemeen>, false, "Onderhouden algemene gegevens niet toegestaan"},
      {7, B({1}), &NetVeld<&NetTestClient::RechtTreinroutes>, true, "Onderhouden treinroutes toegestaan"},
      {8, B({1}), &NetVeld<&NetTestClient::RechtTreingegevens>, true, "Onderhouden treingegevens toegestaan"},
      {8, B({2}), &NetVeld<&NetTestClient::RechtTreingegevens>, false, "Onderhouden treingegevens niet toegestaan"},
      {16, "", &NetVeld<&NetTestClient::AllePcsOk>, true, "Alle PC's in netwerk ok: JA"},
      {17, "", &NetVeld<&NetTestClient::AllePcsOk>, false, "Alle PC's in netwerk ok: NEE"},
      {18, B({1}), &NetVeld<&NetTestClient::ActiefAlsOvergavePc>, false, "Netwerk actief als alle PC's actief zijn"},
      {18, B({0}), &NetVeld<&NetTestClient::ActiefAlsOvergavePc>, true, "Netwerk actief als overgave PC actief is"},
      {19, B({1}), &NetwerkDatabasesVeld, true, ""},
      {19, B({0}), &NetwerkDatabasesVeld, false, ""},
  };
  for (const Regel& r : regels) {
    SCOPED_TRACE(r.code);
    mdi->logs.clear();
    // Starts from the opposite value, so the check passes only if the message really wrote the
    // flag.
    r.veld(*mdi) = !r.waarde;
    server.Stuur(1, r.code, r.data);
    Barriere();
    EXPECT_EQ(r.veld(*mdi), r.waarde);
    if (*r.log) EXPECT_TRUE(mdi->Gelogd(r.log));
  }
}

TEST_F(Netwerk, Code255IsLoggedFromItsThirdByteAndCutTo255) {
  Verbind();
  server.Stuur(1, 255, B({0, 2}) + "Loc 3: niet gevonden");
  // Of these 302 data bytes the first two are skipped, and of the 300 characters that remain 255
  // reach the log.
  server.Stuur(1, 255, B({0, 2}) + std::string(300, 'x'));
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc 3: niet gevonden"));
  EXPECT_TRUE(mdi->Gelogd(std::string(255, 'x')));
}

TEST_F(Netwerk, TrainStatisticsCountTheAutomaticTrainsOutsideNetworkBlocksPerType) {
  TabelVervanger<u_varfil::TFileType> types(u_varfil::LijstType);
  u_varfil::TFileType* ic = types.Voeg(1);
  ic->netwerkid = 5;
  ic->netmin = 1;
  ic->netmax = 3;
  ic->omschrijving = "IC";
  ic->TypeVlag = false;
  u_varfil::TFileType* goed = types.Voeg(2);
  goed->netwerkid = 6;
  goed->omschrijving = "Goederen";
  goed->TypeVlag = false;
  types.Voeg(3)->TypeVlag = true;  // marked since the last write: skipped
  auto* eigen = new u_varrdn::TBlok;
  auto* net = new u_varrdn::TBlok;
  net->Netwerk = true;
  mdi->Blokken = {eigen, net};
  std::vector<std::unique_ptr<u_lok::TLokRij>> lokken;
  // Three locos of type IC, two of them in the own block and one in the network block. The
  // expected count for IC is therefore 2, not 3.
  for (u_varrdn::TBlok* b : {eigen, eigen, net}) {
    lokken.emplace_back(u_lok::MaakLokRij());
    lokken.back()->Treintype = ic;
    lokken.back()->HuidigBlok = b;
    mdi->LokRijen.push_back(lokken.back().get());
    mdi->Automatisch.push_back(lokken.back().get());
  }
  Verbind();
  server.Stuur(1, 110, "");
  Barriere();
  const auto regels = server.Van(111);
  // Three types are in the table, but the third has its TypeVlag set, which leaves two lines.
  ASSERT_EQ(regels.size(), 2u);
  EXPECT_EQ(regels[0].Data, u_varnet::CodeerWoord(5) + B({1, 3}) + u_varnet::CodeerWoord(2) +
                                u_varnet::CodeerReal(0) + "IC");
  // No limits were set for this type, and it goes out with minimum 0 and maximum 255. The first
  // six bytes are the id word, the two limits and the count word, which is 0 because no loco has
  // this type.
  EXPECT_EQ(regels[1].Data.substr(0, 6), u_varnet::CodeerWoord(6) + B({0, 255}) + u_varnet::CodeerWoord(0));
  // The window holds bare pointers to locos owned by this function. The lists must be emptied
  // before the locals are destroyed, or the window, which outlives them, would be left with
  // dangling pointers.
  mdi->LokRijen.clear();
  mdi->Automatisch.clear();
}

// ---- Check code and watchdog ----

TEST_F(Netwerk, TheCheckCodeIsAnsweredWithTheStatusAndItsLackClosesTheLink) {
  // Set before connecting, in milliseconds: the longest time the client accepts without a check
  // code.
  u_varia::NetwerkServerControle = 5000;
  Verbind();
  mdi->Loopstatistiek().DagKilometers = 12.5;
  mdi->Loopstatistiek().AantalLocOpdrachten = 31;
  mdi->Loopstatistiek().AantalWisselOpdrachten = 7;
  mdi->Loopstatistiek().AantalBezetmeldingen = 12345;
  mdi->Loopstatistiek().AantalRijdend = 2;
  auto lok = std::unique_ptr<u_lok::TLokRij>(u_lok::MaakLokRij());
  mdi->LokRijen.push_back(lok.get());
  Barriere();
  const auto antwoord = server.Van(103).back().Data;
  // The answer is the kilometres as a real, three counters as text padded to 10 characters, then
  // two words: the 2 of AantalRijdend and the 1 that matches the single loco in LokRijen.
  EXPECT_EQ(antwoord, u_varnet::CodeerReal(12.5) + u_varnet::VulAan("31", 10) + u_varnet::VulAan("7", 10) +
                          u_varnet::VulAan("12345", 10) + u_varnet::CodeerWoord(2) + u_varnet::CodeerWoord(1));
  // Within the interval the link stays.
  LopendeKlok::Verder(4000);
  mdi->NetwerkClient().NetwerkServerWacht();
  EXPECT_TRUE(mdi->Verbonden());
  // The last check code came with Barriere. The first call of the watchdog was 4000 ms after it,
  // within the 5000 allowed; this step brings the total to 6000, so the next call must close the
  // link.
  LopendeKlok::Verder(2000);
  // Raised by hand so that the reset checked after the closing is visible.
  mdi->NetwerkClient().AllePcsOk = true;
  mdi->NetwerkClient().NetwerkServerWacht();
  EXPECT_FALSE(mdi->Verbonden());
  EXPECT_TRUE(mdi->Gelogd("Server programma afgebroken!"));
  EXPECT_TRUE(mdi->Hoofdtimers().NetwerkAfgebroken);
  EXPECT_FALSE(mdi->NetwerkActief());
  EXPECT_FALSE(mdi->NetwerkClient().AllePcsOk);
  EXPECT_TRUE(PompTot([&] { return server.AantalClients() == 0; }));
  mdi->LokRijen.clear();
}

TEST_F(Netwerk, WithoutACheckIntervalTheLinkIsNeverClosedForLackOfTheCheckCode) {
  Verbind();
  Barriere();
  // Barriere has just exchanged a check code, which with an interval would have set a deadline.
  // Without one the deadline stays unarmed, so no amount of elapsed time can make the watchdog
  // act.
  EXPECT_EQ(mdi->NetwerkClient().NetwerkControleTijd, u_tick::kNietGewapend);
  LopendeKlok::Verder(1000000);
  mdi->NetwerkClient().NetwerkServerWacht();
  EXPECT_TRUE(mdi->Verbonden());
}

// ---- Closing and reconnecting ----

TEST_F(Netwerk, ARefusingServerIsRetriedEveryNinthTickUntilItAnswers) {
  server.StopLuisteren();
  mdi->mn_actiefClick();
  ASSERT_TRUE(PompTot([&] { return mdi->Hoofdtimers().NetwerkAfgebroken; }));
  EXPECT_TRUE(vanger.berichten.empty());
  EXPECT_TRUE(mdi->boxen.empty());
  EXPECT_FALSE(mdi->Gelogd("Server programma afgebroken!"));
  // Drops the attempt made by the click, so that only those started by the timer are counted.
  mdi->pogingen = 0;
  for (int tik = 0; tik < 18; ++tik) {
    mdi->tim_diversTimer();
    // Waits until any attempt started by this tick has been refused, so the next tick never falls
    // in the middle of one. With one attempt in nine ticks, 18 ticks give the 2 expected below.
    ASSERT_TRUE(PompTot([&] { return mdi->Hoofdtimers().NetwerkAfgebroken; })) << tik;
  }
  EXPECT_EQ(mdi->pogingen, 2);
  ASSERT_TRUE(server.Luister());
  // Nine ticks are enough wherever the tick counter stands now, since one of any nine in a row
  // starts an attempt. The loop ends as soon as the server has answered.
  for (int tik = 0; tik < 9 && !mdi->NetwerkClient().ServerActief; ++tik) {
    mdi->tim_diversTimer();
    PompTot([&] { return mdi->NetwerkClient().ServerActief || mdi->Hoofdtimers().NetwerkAfgebroken; });
  }
  EXPECT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief; }));
  EXPECT_TRUE(mdi->NetwerkActief());
}

TEST_F(Netwerk, UncheckingActiefClosesWithoutALogLineAndWithoutRetrying) {
  Verbind();
  mdi->pogingen = 0;
  mdi->mn_actief->trigger();
  EXPECT_FALSE(mdi->NetwerkActief());
  EXPECT_FALSE(mdi->NetwerkClient().ServerActief);
  EXPECT_FALSE(mdi->Hoofdtimers().NetwerkAfgebroken);
  EXPECT_TRUE(PompTot([&] { return server.AantalClients() == 0; }));
  // Twenty ticks is more than twice the nine-tick retry period, so a pending reconnect would have
  // shown up as extra attempts.
  for (int tik = 0; tik < 20; ++tik) mdi->tim_diversTimer();
  EXPECT_EQ(mdi->pogingen, 1);  // the click's own call
  EXPECT_FALSE(mdi->Gelogd("Server programma afgebroken!"));
}

TEST_F(Netwerk, AServerCloseIsLoggedOnceAndRetriedAtTheNextTick) {
  Verbind();
  // Sets flags by hand to tell apart what a lost link resets (RechtBaan, AlleDatabasesVerbonden)
  // from what it keeps (RechtTreingegevens).
  mdi->NetwerkClient().RechtBaan = mdi->NetwerkClient().RechtTreingegevens = mdi->AlleDatabasesVerbonden = true;
  server.Sluit(1);
  ASSERT_TRUE(PompTot([&] { return mdi->Hoofdtimers().NetwerkAfgebroken; }));
  EXPECT_EQ(mdi->AantalGelogd("Server programma afgebroken!"), 1);
  EXPECT_FALSE(mdi->NetwerkActief());
  EXPECT_FALSE(mdi->NetwerkClient().RechtBaan);
  EXPECT_FALSE(mdi->AlleDatabasesVerbonden);
  EXPECT_TRUE(mdi->NetwerkClient().RechtTreingegevens);  // kept
  EXPECT_TRUE(vanger.berichten.empty());
  // One tick is enough here, unlike after a refused connection, where the next attempt may take
  // nine.
  mdi->tim_diversTimer();
  EXPECT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief && mdi->NetwerkActief(); }));
  EXPECT_EQ(server.AantalVerbindingen(), 2);
}

TEST_F(Netwerk, TheServerStoppingResetsTheClientAndAsksForAReconnect) {
  Verbind();
  // Code 16 first makes AllePcsOk true; otherwise the reset by code 254 could not be seen. Both
  // travel over the same stream, so their order is certain without a barrier in between.
  server.Stuur(1, 16, "");
  server.Stuur(1, 254, "");
  ASSERT_TRUE(PompTot([&] { return mdi->Hoofdtimers().NetwerkAfgebroken; }));
  EXPECT_FALSE(mdi->NetwerkClient().AllePcsOk);
  EXPECT_TRUE(mdi->Gelogd("Server stopt ermee!"));
  EXPECT_TRUE(mdi->Gelogd("Alle PC's in netwerk ok: NEE"));
  EXPECT_FALSE(mdi->NetwerkActief());
}

// ---- Broken and stalled streams ----

TEST_F(Netwerk, ALengthFieldBelowThreeClosesTheLinkAndTheNormalReconnectRuns) {
  // A frame starts with a length word, high byte first, followed by the code, so three is the
  // smallest length. The cases here give 2, 0 and 1. The last one is only the length field; the
  // byte after it comes from the frame glued on behind.
  for (const std::string& kapot : {B({0, 2, 5}), B({0, 0, 0}), B({0, 1})}) {
    SCOPED_TRACE(kapot.size());
    Verbind();
    // Every round makes a new connection, and the server addresses a client by its connection
    // number, so the number is taken afresh each time.
    const int pc = server.AantalVerbindingen();
    mdi->logs.clear();
    // The valid code 16 behind the broken frame would set AllePcsOk if the client went on reading
    // after the error.
    server.StuurRuw(pc, kapot + u_varnet::MaakBericht(16, ""));
    ASSERT_TRUE(PompTot([&] { return mdi->Hoofdtimers().NetwerkAfgebroken; }));
    EXPECT_TRUE(mdi->LogBevat("ongeldige lengte"));
    EXPECT_FALSE(mdi->Verbonden());
    EXPECT_TRUE(mdi->NetwerkClient().NetwerkBuffer.empty());
    EXPECT_FALSE(mdi->NetwerkClient().AllePcsOk);  // what followed the broken frame was not read
    // Forgets the messages of this connection, so the next round does not mistake them for its
    // own.
    server.Ontvangen.clear();
  }
}

TEST_F(Netwerk, AnIncompleteFrameThatStaysSilentForTenSecondsClosesTheLink) {
  Verbind();
  LopendeKlok::Zet(50000, 0);
  // The length field announces 40 bytes and only four arrive, so they stay in the buffer as an
  // unfinished frame.
  server.StuurRuw(1, B({0, 40, 13, 1}));
  ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().NetwerkBuffer.size() == 4; }));
  LopendeKlok::Verder(9000);
  mdi->NetwerkClient().NetwerkTakenStap();
  EXPECT_TRUE(mdi->Verbonden());
  // A byte more restarts the wait.
  server.StuurRuw(1, B({2}));
  ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().NetwerkBuffer.size() == 5; }));
  // By now 18000 ms have passed since the first bytes but only 9000 since the last one, so the
  // link must stay. The 1001 ms added below make that 10001, just over the limit of ten seconds.
  LopendeKlok::Verder(9000);
  mdi->NetwerkClient().NetwerkTakenStap();
  EXPECT_TRUE(mdi->Verbonden());
  LopendeKlok::Verder(1001);
  mdi->NetwerkClient().NetwerkTakenStap();
  EXPECT_FALSE(mdi->Verbonden());
  EXPECT_TRUE(mdi->LogBevat("onvolledig bericht"));
  EXPECT_TRUE(mdi->Hoofdtimers().NetwerkAfgebroken);
}

TEST_F(Netwerk, AFrameSplitOverManyWritesIsTakenWhole) {
  Verbind();
  const std::string frame = u_varnet::MaakBericht(255, B({0, 1}) + "in stukjes");
  for (char c : frame) {
    server.StuurRuw(1, std::string(1, c));
    // Gives the client the chance to read between two writes, so it meets the frame in pieces and
    // even has to cope with half a length field.
    PompTot([&] { return mdi->NetwerkClient().TCPClient1->bytesAvailable() == 0; }, 50);
  }
  EXPECT_TRUE(PompTot([&] { return mdi->Gelogd("in stukjes"); }));
}

TEST_F(Netwerk, AFrameWithAnUnreadableNumberIsDroppedWithALogLineAndTheLinkStays) {
  Verbind();
  auto lok = std::unique_ptr<u_lok::TLokRij>(u_lok::MaakLokRij());
  // Codes 21 and 35 below are addressed to loco 3. It has to exist, so that the unreadable number
  // is what stops them and not an unknown address.
  lok->DecoderAdres = 3;
  mdi->LokRijen.push_back(lok.get());
  struct Geval {
    int code;
    std::string data;
  };
  const Geval gevallen[] = {
      {21, u_varnet::CodeerWoord(3) + "x1"},                      // PC number
      {21, u_varnet::CodeerWoord(3)},                             // no PC number
      {35, u_varnet::CodeerWoord(3) + std::string(120, 'q') + "2"},  // reals
      {1, "loko12a"},                                             // record number
      {199, "wat"},                                               // unknown code: ignored
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.code);
    mdi->logs.clear();
    server.Stuur(1, g.code, g.data);
    Barriere();
    EXPECT_TRUE(mdi->Verbonden());
    if (g.code != 199) EXPECT_TRUE(mdi->LogBevat("overgeslagen"));
  }
  // Neither message with code 21 got as far as assigning a next PC.
  EXPECT_EQ(lok->NetwerkVolgendePc, -1);
  mdi->LokRijen.clear();
}

// ---- Remote commands ----

TEST_F(Netwerk, RemoteCloseWorksOnlyWhileCommunicationIsOff) {
  Verbind();
  ASSERT_NE(mdi->ma_centrale, nullptr);
  // The checked state of this action is what counts as communication being on; while it is
  // checked, order 7 must have no effect.
  mdi->ma_centrale->setCheckable(true);
  mdi->ma_centrale->setChecked(true);
  server.Stuur(1, 101, B({7}));
  Barriere();
  // A close runs later from the event loop, so some time is needed before its absence proves
  // anything.
  PompTot([] { return false; }, 50);
  EXPECT_FALSE(mdi->PcAfsluiten);
  EXPECT_EQ(mdi->gesloten, 0);
  mdi->ma_centrale->setChecked(false);
  // Orders other than 7 must not close the program, even now that communication is off.
  for (int opdracht : {0, 1, 4, 5, 8}) server.Stuur(1, 101, B({opdracht}));
  Barriere();
  EXPECT_FALSE(mdi->PcAfsluiten);
  server.Stuur(1, 101, B({7}));
  Barriere();
  EXPECT_TRUE(mdi->PcAfsluiten);
  // PcAfsluiten is set while the message is handled, but the window closes afterwards from the
  // event loop, which is why this is waited for.
  EXPECT_TRUE(PompTot([&] { return mdi->gesloten == 1; }));
}

// ---- Boxes ----

TEST_F(Netwerk, BoxesOfTheServerShowAfterTheReceiveHandler) {
  Verbind();
  server.Stuur(1, 3, "PC-ZOLDER");
  server.Stuur(1, 4, "");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Programma is al op andere PC (PC-ZOLDER) actief!"));
  EXPECT_TRUE(mdi->Gelogd("Programma mag niet op deze PC worden gestart!"));
  // The log lines are present once the messages have been handled, whereas the boxes appear later
  // and have to be waited for. They keep the order in which the messages came.
  EXPECT_TRUE(PompTot([&] { return mdi->boxen.size() == 2; }));
  EXPECT_EQ(mdi->boxen, (std::vector<std::string>{"Programma is al op andere PC (PC-ZOLDER) actief!",
                                                  "Programma mag niet op deze PC worden gestart!"}));
}

// ---- Table records over the link ----

namespace {

// Notes decoder numbers instead of writing or deleting records, and lets a test refuse deletions
// through magWeg. The rest of TLokoRegels stays the real code, which calls the protected
// overrides.
struct NepLokRegels : u_netrec::TLokoRegels {
  std::vector<uint16_t> bewaard;
  std::vector<int> gewist;
  bool magWeg = true;
  bool MagVerwijderen(int) override { return magWeg; }

 protected:
  bool Bewaar(u_varfil::TFileLoko* r, bool) override {
    bewaard.push_back(r->decodernr);
    return true;
  }
  bool BewaarAlle() override { return true; }
  bool Wis(u_varfil::TFileLoko* r) override {
    gewist.push_back(r->decodernr);
    return true;
  }
};

}  // namespace

TEST_F(Netwerk, ABulkRequestAnswersAtOnceThenSendsTheSnapshotFromTheTimer) {
  TabelVervanger<u_varfil::TFileLoko> lokken(u_varfil::LijstLoko);
  for (int adres : {3, 4, 5}) lokken.Voeg(adres * 10)->decodernr = static_cast<uint16_t>(adres);
  NepLokRegels regels;
  // Registers the rules under the letter of the loco table. Without an entry the client has no
  // table to work on and gives only a notice, as the last test on table records shows.
  mdi->tabellen['L'] = &regels;
  Verbind();
  LopendeKlok::Zet(100000, 0);
  server.Stuur(1, 40, "");
  ASSERT_TRUE(PompTot([&] { return !server.Van(60).empty(); }));
  EXPECT_TRUE(mdi->Gelogd("Aanvraag voor opsturen van alle locomotief gegevens."));
  // The records sent later are those of the moment of the request.
  lokken.Voeg(60)->decodernr = 6;
  struct Stap {
    int ms;
    std::size_t records;
  };
  // Counted from the request: nothing at 1999 ms, the first record at 2000, still one at 2074, the
  // second at 2075 and the third at 2150. A further 1000 ms brings nothing more, so the loco added
  // after the request is not sent.
  for (Stap s : {Stap{1999, 0}, Stap{1, 1}, Stap{74, 1}, Stap{1, 2}, Stap{75, 3}, Stap{1000, 3}}) {
    LopendeKlok::Verder(static_cast<uint32_t>(s.ms));
    mdi->NetwerkClient().NetwerkTakenStap();
    Barriere();
    EXPECT_EQ(server.Van(41).size(), s.records) << s.ms;
  }
  const auto records = server.Van(41);
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Data.substr(0, 2), u_varnet::CodeerWoord(65000));
    // Indexes 0, 1 and 2 must give addresses 3, 4 and 5, the order in which the records were
    // added.
    EXPECT_EQ(u_varnet::DecodeerWoord(records[i].Data.substr(2, 2)), static_cast<int>(i) + 3);
  }
}

TEST_F(Netwerk, DeletionsAreLoggedAndARefusalIsAnsweredWithThisDatabase) {
  TabelVervanger<u_varfil::TFileLoko> lokken(u_varfil::LijstLoko);
  lokken.Voeg(1)->decodernr = 3;
  lokken.Voeg(2)->decodernr = 4;
  NepLokRegels regels;
  mdi->tabellen['L'] = &regels;
  Verbind();
  regels.magWeg = false;
  // Of these four requests only the first gets an answer: address 9 is unknown, 0 is no valid
  // address and the last is one byte short of a word.
  server.Stuur(1, 42, u_varnet::CodeerWoord(3) + "extra");
  server.Stuur(1, 42, u_varnet::CodeerWoord(9));
  server.Stuur(1, 42, u_varnet::CodeerWoord(0));
  server.Stuur(1, 42, B({3}));
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc met adres 3 mag niet worden verwijderd!"));
  EXPECT_TRUE(mdi->Gelogd("Loc met adres 9 komt hier niet voor."));
  ASSERT_EQ(server.Van(43).size(), 1u);
  // The refusal returns the address, then the name of this database padded to 20, then whatever
  // followed the address in the request.
  EXPECT_EQ(server.Van(43)[0].Data, u_varnet::CodeerWoord(3) + u_varnet::VulAan("Proef", 20) + "extra");
  regels.magWeg = true;
  server.Stuur(1, 42, u_varnet::CodeerWoord(4));
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc met adres 4 verwijderen."));
  // The earlier requests left no trace here: a refused or unknown deletion never reaches Wis.
  EXPECT_EQ(regels.gewist, (std::vector<int>{4}));
  // The refusal of another PC.
  server.Stuur(1, 43, u_varnet::CodeerWoord(3) + u_varnet::VulAan("Zolder", 20) + "x");
  Barriere();
  EXPECT_TRUE(mdi->Gelogd("Loc met adres 3 kon niet worden verwijderd op: Zolder"));
  EXPECT_TRUE(PompTot([&] { return !mdi->boxen.empty(); }));
  EXPECT_EQ(mdi->boxen.back(), "Locomotief met adres 3 kon niet worden verwijderd op: Zolder!");
}

TEST_F(Netwerk, WithoutItsTableWindowAMessageGivesTheNoticeOfThatWindow) {
  Verbind();
  struct Geval {
    int code;
    std::string data;
    const char* melding;
  };
  const Geval gevallen[] = {
      {40, "", "Window: f_loko komt niet voor (stuurop)!"},
      {41, std::string(200, ' '), "Window: f_loko komt niet voor (ontvang)!"},
      {42, u_varnet::CodeerWoord(3), "Window: f_loko komt niet voor (NWLocDelete)!"},
      {45, "", "Window: f_type komt niet voor (stuurop)!"},
      {47, u_varnet::CodeerWoord(3), "Window: f_type komt niet voor (NWTypeDelete)!"},
      {56, "", "Window: f_stuu komt niet voor (ontvang)!"},
      {57, u_varnet::CodeerWoord(3), "Window: f_stuu komt niet voor (NWStuuDelete)!"},
      {61, "", "Window: f_type komt niet voor (syncstart)!"},
      {62, "", "Window: f_stuu komt niet voor (syncstart)!"},
      {65, "S" + std::string(60, ' '), "Window: f_stuu komt niet voor (ontvang)!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.code);
    // Emptied for each case, because the comparison below demands exactly one notice per message.
    mdi->meldingen.clear();
    server.Stuur(1, g.code, g.data);
    Barriere();
    EXPECT_EQ(mdi->meldingen, (std::vector<std::string>{g.melding}));
  }
  // Without "meldwin" there is no notice; an unknown kind of text is ignored.
  u_varia::MeldWin = false;
  mdi->meldingen.clear();
  server.Stuur(1, 40, "");
  server.Stuur(1, 65, "X" + std::string(60, ' '));
  Barriere();
  EXPECT_TRUE(mdi->meldingen.empty());
  // The request with code 40 gets no reply either, whereas with a registered table it is answered
  // at once with code 60.
  EXPECT_TRUE(server.Van(60).empty());
}

// ---- Settings dialog ----

TEST(NetwerkInstellingen, TheDialogShowsTheValuesAndWritesTheFiveKeysOfTheOpenDatabaseOnly) {
  testhulp::TijdelijkeMap map;
  // Redirects the settings to a temporary directory, so the dialog cannot touch those of the user.
  // There is no fixture here, so the test must undo this itself at the end.
  platform::ZetGebruikersDataMap(map.Pad());
  const std::string oudeNaam = u_varia::DatabaseNaam;
  u_varia::NetwerkModus = true;
  u_varia::DatabaseNaam = "Baan";
  u_varia::NetwerkServer = "pc1";
  u_varia::NetwerkPoort = 5001;
  u_varia::NetwerkAanvraagInterval = 1500;
  u_varia::NetwerkServerControle = 0;
  u_varia::NetwerkAfsluiten = 1;
  {
    // With false as second argument the dialog still shows the values, but OK is disabled and
    // nothing can be saved.
    u_f_netw::Tf_netw demo(nullptr, false);
    EXPECT_FALSE(demo.but_oke->isEnabled());
    EXPECT_EQ(demo.edt_naam->text().toStdString(), "pc1");
    EXPECT_EQ(demo.spn_poort->value(), 5001);
    // The variables hold milliseconds and the dialog shows seconds, so 1500 becomes 1.5.
    EXPECT_DOUBLE_EQ(demo.spn_netrust->value(), 1.5);
    EXPECT_DOUBLE_EQ(demo.spn_netcont->value(), 0);
    EXPECT_EQ(demo.cmb_netafsl->currentIndex(), 1);
    EXPECT_EQ(demo.cmb_netafsl->itemText(0).toStdString(), "Gebruiker uitloggen");
  }
  u_f_netw::Tf_netw d(nullptr, true);
  EXPECT_TRUE(d.but_oke->isEnabled());
  d.edt_naam->setText("server2");
  d.spn_netrust->setValue(0.25);
  // The fraction below a millisecond is lost: 2.0004 seconds is stored as 2000 ms, just as 0.25
  // above becomes 250.
  d.spn_netcont->setValue(2.0004);
  d.cmb_netafsl->setCurrentIndex(0);
  d.but_okeClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const U_basis::TNetwerkInstellingen w = U_basis::LeesNetwerkInstellingen("Baan");
  EXPECT_EQ(w.Server, "server2");
  // The port was not edited, yet it is in the stored settings: OK writes unchanged values too.
  EXPECT_EQ(w.Poort, 5001);
  EXPECT_EQ(w.AanvraagMs, 250);
  EXPECT_EQ(w.ControleMs, 2000);
  EXPECT_EQ(w.Afsluiten, 0);
  // Another database keeps its own (default) values.
  EXPECT_EQ(U_basis::LeesNetwerkInstellingen("Ander").Server, "");
  // The data directory and these variables are global to the process, so they are put back for the
  // tests that run after this one.
  platform::ZetGebruikersDataMap("");
  u_varia::NetwerkModus = false;
  u_varia::DatabaseNaam = oudeNaam;
  u_varia::NetwerkServer.clear();
  u_varia::NetwerkPoort = 5000;
  u_varia::NetwerkAanvraagInterval = 500;
  u_varia::NetwerkAfsluiten = 0;
}
