// The network client on its own, against the scripted server on 127.0.0.1
// and a recording stand-in for the window and the model: the greeting and
// the resynchronisation, a block's network state received and applied to the
// model's block, the rights and the maintenance menu, a garbled frame that
// closes the link with its Dutch log line and applies nothing, and the
// limits of an incomplete frame and of an unreadable record number.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "nepnetwerk.h"
#include "u_netwerkclient.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace {

using u_netwerkclient::TNetwerkClient;

// Answers the client's questions from plain fields that a test fills in, and keeps what the client
// reports so that the test can read it afterwards. Queries no test here depends on get a fixed
// neutral answer: nullptr, false or nothing done.
class ClientOmgeving : public u_netwerkclient::TNetwerkOmgeving {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> boxen;
  std::vector<std::string> geopend;  // OpenOnderhoud: table and record
  // The link's state as the client leaves it. The count starts at 5, so a 0 afterwards can only
  // have been written by the client.
  bool actief = false;
  bool afgebroken = false;
  uint8_t aftelling = 5;
  // Empty until the client first sets the menu, which keeps "never told" apart from "told to
  // hide".
  std::optional<bool> onderhoudZichtbaar;
  // Borrowed pointers: the test owns the objects and must keep them alive as long as the client
  // can ask for these lists.
  std::vector<u_varrdn::TBlok*> blokken;
  std::vector<u_varrdn::TSeinBesturing*> seinen;
  std::vector<::Wissels::TWissel*> wissels;
  std::vector<u_lok::TLokRij*> lokken;
  std::multimap<std::string, ::Wissels::TWissel*> gedeeld;

  // Compares the whole text, not a part of it, so an expected line must match to the last
  // character.
  bool Gelogd(const std::string& t) const { return std::find(logs.begin(), logs.end(), t) != logs.end(); }

  // Only category 256 is kept; lines of another category are dropped, and Gelogd can never find
  // them.
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  void ToonMelding(const std::string& Tekst) override { boxen.push_back("melding " + Tekst); }
  void ToonNetwerkBox(const std::string& Tekst) override { boxen.push_back(Tekst); }
  bool IsNetwerkActief() override { return actief; }
  void ZetNetwerkActief(bool Aan) override { actief = Aan; }
  void VernieuwNetwerkPaneel() override {}
  // Handed out by reference, like the count below: the client writes straight into the field, and
  // the test sees the change without a setter call.
  bool& NetwerkAfgebroken() override { return afgebroken; }
  uint8_t& NetwerkHerstelAftelling() override { return aftelling; }
  void ZetAlleDatabasesVerbonden(bool) override {}
  void ZetOnderhoudZichtbaar(bool Zichtbaar) override { onderhoudZichtbaar = Zichtbaar; }
  // Notes table and record joined by a space, with "-" for a missing record: table "type" with
  // record 4 becomes "type 4".
  void OpenOnderhoud(const std::string& Tabel, std::optional<int32_t> Record) override {
    geopend.push_back(Tabel + " " + (Record ? std::to_string(*Record) : "-"));
  }
  void VoerNetwerkOpdrachtUit(uint8_t) override {}
  // Always at rest; this answer is what the client passes on as byte 1 in frame 15.
  bool IsNietRijden() override { return true; }
  u_netwerkclient::TNetwerkStatistiek GeefStatistiek() override { return {}; }
  u_netrec::TNetwerkTabel* NetwerkTabel(char) override { return nullptr; }
  bool StuurInfoTekstenVan(int) override { return false; }
  u_netwerkclient::TNetwerkRouteLijsten* NetwerkRouteEditor() override { return nullptr; }
  void StuurVasteTreinroutes() override {}
  void VerwerkVasteRouteStap(uint16_t, uint16_t, bool) override {}
  void ToonInBaanoverzicht(u_lok::TLokRij*, const std::string&) override {}
  void ToonLokInBaanoverzicht(u_lok::TLokRij*) override {}
  const std::vector<u_varrdn::TBlok*>& GeefBlokken() override { return blokken; }
  const std::vector<u_varrdn::TSeinBesturing*>& GeefSeinBesturingen() override { return seinen; }
  const std::vector<::Wissels::TWissel*>& GeefWissels() override { return wissels; }
  const std::vector<u_lok::TLokRij*>& GeefLokRijen() override { return lokken; }
  const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() override { return gedeeld; }
  // Looks up by Id, not by Nummer. An Id that is not in the list gives nullptr, which is how a
  // test plays a block the model does not know.
  u_varrdn::TBlok* ZoekBlok(int32_t Id) override {
    for (u_varrdn::TBlok* b : blokken)
      if (b->Id == Id) return b;
    return nullptr;
  }
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t) override { return nullptr; }
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t) override { return nullptr; }
  bool IsOpstartFase() override { return false; }
  bool IsVerbonden() override { return false; }
  bool HeeftSimulatieMelding(u_lok::TLokRij*) override { return false; }
  bool IsAutomatisch(u_lok::TLokRij*) override { return false; }
  bool VerwerkLok(u_lok::TLokRij*) override { return false; }
  void StopLok(u_lok::TLokRij*, int) override {}
  void OpheffenStop(u_lok::TLokRij*) override {}
  void VrijgevenObjecten(u_lok::TLokRij*) override {}
  void ZetNieuwRijcommando(u_lok::TLokRij*) override {}
  void OntkoppelStuurstand(u_varfil::TFileStuu*) override {}
  void BijwerkenLokRij(u_varfil::TFileLoko*) override {}
  bool NetwerkTractie(u_lok::TLokRij*, const std::string&, bool) override { return false; }
  void DinBlokPolling(uint16_t, bool) override {}
};

// Appends byte by byte, so a zero is kept as data instead of ending the text: {0, 2, 5} gives a
// string of length 3.
std::string ClientBytes(std::initializer_list<int> Bytes) {
  std::string s;
  for (int b : Bytes) s += static_cast<char>(b);
  return s;
}

// One network block of the model (id 7, number 3) and the client, set to
// the scripted server.
class NetwerkClientTest : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  TNepNetwerk server;
  ClientOmgeving omgeving;
  u_varrdn::TBlok blok;
  // Holds on to omgeving, so it may not outlive it; TearDown destroys it explicitly before the
  // other members go.
  std::unique_ptr<TNetwerkClient> client;
  // Initialised when the fixture is constructed, thus before SetUp puts "Proef" in its place;
  // TearDown needs it to restore the name.
  const std::string oudeNaam_ = u_varia::DatabaseNaam;

  // The settings are global and must be in place before VerbindNetwerk is called. The port comes
  // from the scripted server itself, which therefore has to exist already.
  void SetUp() override {
    u_varia::NetwerkModus = true;
    u_varia::NetwerkServer = "127.0.0.1";
    u_varia::NetwerkPoort = server.Poort();
    u_varia::NetwerkServerControle = 0;
    u_varia::DatabaseNaam = "Proef";
    blok.Id = 7;
    blok.Nummer = 3;
    blok.Netwerk = true;
    omgeving.blokken.push_back(&blok);
    client = std::make_unique<TNetwerkClient>(omgeving);
  }
  // The client goes first, while the server and the surroundings still exist. After that the
  // global sender is emptied, so that nothing sent later can reach through to this test's objects.
  void TearDown() override {
    client.reset();
    u_varnet::ZetServerZender({});
    u_varia::NetwerkServer.clear();
    u_varia::NetwerkPoort = 5000;
    u_varia::DatabaseNaam = oudeNaam_;
  }
  // Connects and waits for the resynchronisation's last frame.
  void Verbind() {
    // ServerActief alone is not enough to wait for: frames of the resynchronisation may still be
    // on their way, and tests that count frames would then see too few.
    client->VerbindNetwerk();
    ASSERT_TRUE(PompTot([&] { return client->ServerActief && !server.Van(15).empty(); }));
  }
  // Everything sent before has been handled once the answer to 102 is in.
  void Barriere() {
    // Counted before 102 is sent, so an answer from an earlier call does not end the wait: with
    // one 103 already in, only the second one does.
    const std::size_t voor = server.Van(103).size();
    server.Stuur(1, 102, "");
    ASSERT_TRUE(PompTot([&] { return server.Van(103).size() > voor; }));
  }
};

TEST_F(NetwerkClientTest, TheServersGreetingActivatesTheNetworkAndTheModelsNetworkBlocksAreSentAgain) {
  Verbind();
  EXPECT_TRUE(omgeving.actief);
  EXPECT_TRUE(omgeving.Gelogd("Server draait; stuur alle gegevens op"));
  const auto groet = server.Van(0);
  ASSERT_EQ(groet.size(), 1u);
  // The first ten bytes of the greeting are skipped and not checked; the database name follows
  // them, filled up to 20 characters.
  EXPECT_EQ(groet[0].Data.substr(10), u_varnet::VulAan("Proef", 20));
  const auto blokken = server.Van(10);
  ASSERT_EQ(blokken.size(), 2u);
  // A frame with two zero words comes ahead of the blocks, so one network block gives two frames
  // of code 10. The block's own frame carries Id 7 and then Nummer 3.
  EXPECT_EQ(blokken[0].Data, u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(0));
  EXPECT_EQ(blokken[1].Data, u_varnet::CodeerWoord(7) + u_varnet::CodeerWoord(3));
  EXPECT_EQ(server.Van(15)[0].Data, ClientBytes({1})) << "the window says nothing drives";
}

TEST_F(NetwerkClientTest, ABlocksStateAndTheRightsReceivedAreAppliedToTheModelAndTheMenu) {
  Verbind();
  server.Stuur(1, 13, u_varnet::CodeerWoord(7) + "1");
  // No block has Id 99, so ZoekBlok gives nullptr; the client must log this and still handle the
  // rights frame behind it.
  server.Stuur(1, 13, u_varnet::CodeerWoord(99) + "1");
  server.Stuur(1, 8, ClientBytes({1}));
  Barriere();
  EXPECT_TRUE(blok.NetwerkBezet);
  EXPECT_TRUE(omgeving.Gelogd("Blok 3: zet status bezet"));
  EXPECT_TRUE(omgeving.Gelogd("Een blok kan niet worden gevonden! (blokid = 99"));
  EXPECT_TRUE(client->RechtTreingegevens);
  EXPECT_EQ(omgeving.onderhoudZichtbaar, std::optional<bool>(true));

  // The opposite values are sent over the same link: false now proves a change, where at the start
  // it could have been just the initial state.
  server.Stuur(1, 13, u_varnet::CodeerWoord(7) + "0");
  server.Stuur(1, 8, ClientBytes({0}));
  Barriere();
  EXPECT_FALSE(blok.NetwerkBezet);
  EXPECT_FALSE(client->RechtTreingegevens);
  EXPECT_EQ(omgeving.onderhoudZichtbaar, std::optional<bool>(false));
}

TEST_F(NetwerkClientTest, AGarbledFrameClosesTheLinkWithItsMessageAndWhatFollowsIsNotApplied) {
  Verbind();
  // Drops the lines of the connecting phase, so the texts found below belong to the closing.
  omgeving.logs.clear();
  // A length field below three, then a block's state in the same write.
  server.StuurRuw(1, ClientBytes({0, 2, 5}) + u_varnet::MaakBericht(13, u_varnet::CodeerWoord(7) + "1"));
  // Barriere cannot be used here, as a closed link no longer answers 102; the flag set by the
  // client is awaited instead.
  ASSERT_TRUE(PompTot([&] { return omgeving.afgebroken; }));
  EXPECT_TRUE(omgeving.Gelogd("Netwerk: bericht met ongeldige lengte ontvangen, verbinding gesloten"));
  EXPECT_TRUE(omgeving.Gelogd("Server programma afgebroken!"));
  EXPECT_FALSE(client->IsNetwerkVerbonden());
  // Bytes left behind would otherwise stand in front of the first frame of the next connection.
  EXPECT_TRUE(client->NetwerkBuffer.empty());
  EXPECT_FALSE(omgeving.actief);
  EXPECT_EQ(omgeving.aftelling, 0) << "the window's timer reconnects from the start of its count";
  EXPECT_FALSE(blok.NetwerkBezet);
}

TEST_F(NetwerkClientTest, AnIncompleteFrameHasTenSecondsAndAnUnreadableRecordNumberOnlyDropsItsFrame) {
  Verbind();
  // Code 1 names a record that is no number: the frame is dropped, the link stays.
  server.Stuur(1, 1, "loko12x");
  // The table name takes four characters and the rest is the record: "loko12x" splits into "loko"
  // and "12x", which is refused, while "type 4" gives "type" and " 4", where the leading space
  // does no harm.
  server.Stuur(1, 1, "type 4");
  Barriere();
  EXPECT_TRUE(omgeving.Gelogd("Netwerk: bericht 1 overgeslagen: recordnummer '12x' is geen getal"));
  EXPECT_EQ(omgeving.geopend, (std::vector<std::string>{"type 4"}));
  EXPECT_TRUE(client->IsNetwerkVerbonden());

  // Set before the bytes are sent, so that the wait for the rest of the frame starts from a known
  // time.
  LopendeKlok::Zet(50000, 0);
  // The length field, high byte first, announces 40 while only three bytes arrive, so the frame
  // stays incomplete.
  server.StuurRuw(1, ClientBytes({0, 40, 13}));
  // The client must have taken in the bytes before the clock moves on; otherwise the wait would
  // begin later and the limit below would not be met.
  ASSERT_TRUE(PompTot([&] { return client->NetwerkBuffer.size() == 3; }));
  // Exactly the limit still counts as in time; one millisecond more closes the link. The step is
  // called by hand, so the check runs at precisely these two moments.
  LopendeKlok::Verder(TNetwerkClient::kNetwerkWachtMs);
  client->NetwerkTakenStap();
  EXPECT_TRUE(client->IsNetwerkVerbonden()) << "the wait ends only after ten seconds";
  LopendeKlok::Verder(1);
  client->NetwerkTakenStap();
  EXPECT_FALSE(client->IsNetwerkVerbonden());
  EXPECT_TRUE(omgeving.Gelogd("Netwerk: onvolledig bericht na 10 s, verbinding gesloten"));
  EXPECT_TRUE(omgeving.afgebroken);
}

}  // namespace
