// Two copies of the program on one PC, each in network mode with a database of
// its own, joined through the scripted network server of the tests on
// 127.0.0.1; each runs its locomotive info service on a port of its own.
//
// The copies run offscreen, so the operator's hand is a keyboard: Qt's evdev
// keyboard input reads key events from a named pipe that the test writes
// (Alt+N opens "&Netwerk", A clicks "&Actief"). Everything else goes the way
// the program offers it to a network: the server starts communication
// (code 101, command 6) and chooses "Geheel automatisch" (command 4).
//
// Both databases are the four-block ring of tests/app/data/ring with block 3
// (id 103) shared between the PCs and every route without turnouts: a copy
// without a command station has no turnout decoder to wait for. PC A's part
// of the layout ends at the shared block (data/netring_a): there is no way on
// from it, and its detectors are PC B's, so PC B reports the train's arrival
// at its first detector past it. (With the whole ring PC A ran the train on
// round its own copy of B's blocks, and without detectors of its own in the
// shared block never told B that it had finished its reports, code 30.)
// PC A ("NetA") has "Arend" (address 20) in block 1 on its way to block 2;
// PC B ("NetB") knows Arend but has him nowhere. PC A hands Arend over to
// PC B, which runs him on from its block 3, and both info services report
// where he is.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <linux/input.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "nepnetwerk.h"
#include "programmaproces.h"
#include "tijdelijkemap.h"
#include "u_varnet.h"

namespace {

constexpr int kAdres = 20;  // Arend

class NetwerkProcessen : public ::testing::Test {
 protected:
  testhulp::TijdelijkeMap thuis;
  TNepNetwerk server;
  quint16 infoA = NpVrijePoort(), infoB = NpVrijePoort();

  std::string DataMap() const { return thuis.Pad() + ".local/share/morvakin/zorvalen/"; }

  // The ring fixture as database Naam, its info service on Poort; the files
  // of data/netring_<Deel> replace those of the whole ring.
  void MaakDatabase(const std::string& Naam, quint16 Poort, const std::string& Deel = "") {
    const std::string map = DataMap() + "database/" + Naam + "/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(map)));
    for (const char* bestand : {"zord.dba", "Blok.dba", "Baan.dba"}) {
      // A PC's own part of the ring, where it has one.
      QString bron = QString(ZORV_TEST_DATA) + "/netring_" + QString::fromStdString(Deel) + "/" + bestand;
      if (Deel.empty() || !QFile::exists(bron)) bron = QString(ZORV_TEST_DATA) + "/netring/" + bestand;
      ASSERT_TRUE(QFile::copy(bron, QString::fromStdString(map + bestand))) << bestand;
    }
    thuis.Schrijf(".local/share/morvakin/zorvalen/database/" + Naam + "/zorv.ini",
                  "[Instellingen]\r\ntcppoortinfo=" + std::to_string(Poort) + "\r\n");
    // A database of this version: every conversion of older data is done.
    const std::string ini = ".local/share/morvakin/zorvalen/database/" + Naam + "/zorv.ini";
    std::string conv = "[Conv]\r\n";
    for (const char* k : {"selnewbzt", "seinstelselduits", "dvhe1eblok", "DvheStopOpEinde", "sebe1", "blvn1", "sein1",
                          "blav1", "acti1", "acti2", "aclo1", "sein2", "lokf1", "aclo2", "aclo3", "blav2", "aclo4",
                          "aclo5", "DvheStopOpEinde1", "ServiceTeller1", "aclo6", "aclo7", "type1", "lenz1", "aclo8",
                          "aclo9", "aclo10", "aclo11", "aclo12", "telf1", "acti3", "acti4", "aclo13", "aclo14",
                          "aclo15", "DvheInrijBezet", "aclo16"})
      conv += std::string(k) + "=1\r\n";
    thuis.Schrijf(ini, thuis.Lees(ini) + conv);
  }

  void SetUp() override {
    ASSERT_NE(infoA, 0);
    ASSERT_NE(infoB, 0);
    ASSERT_NE(infoA, infoB);
    ASSERT_NO_FATAL_FAILURE(MaakDatabase("NetA", infoA, "a"));
    ASSERT_NO_FATAL_FAILURE(MaakDatabase("NetB", infoB));
    // The program-wide settings: testing without a command station, the
    // databases' folder, and for each database the server to join.
    const std::string poort = std::to_string(server.Poort());
    thuis.Schrijf(".local/share/morvakin/zorvalen/zorv.dba",
                  "[Alg]\r\nnocommprt=1\r\nbasisdir=" + DataMap() + "database\r\n[Netwerk]\r\nNM_NetA=127.0.0.1\r\nNP_NetA=" +
                      poort + "\r\nNM_NetB=127.0.0.1\r\nNP_NetB=" + poort + "\r\n");
    // The state NetA's last run left: Arend (loco 1) came from block 4
    // (id 104), stands in block 1 (101) with block 2 (102) reserved, runs
    // automatically, pulls a 60 cm train (field 33) and may leave 1 ms after
    // the start (field 72); every other field keeps its default.
    std::vector<std::string> velden(72);
    velden[0] = "1", velden[1] = "104", velden[2] = "101", velden[3] = "102", velden[4] = "0", velden[5] = "TRUE";
    velden[32] = "60";
    velden[71] = "1";
    std::string lsav = "LSAV";
    for (const std::string& v : velden) lsav += "\t" + v;
    thuis.Schrijf(".local/share/morvakin/zorvalen/database/NetA/save.txt", lsav + "\t\r\n");
  }

  // The greeting of the copy with database Naam arrived; its PC number.
  int Begroet(const std::string& Naam) {
    for (const TNepNetwerk::TFrame& f : server.Van(0))
      if (f.Data.find(u_varnet::VulAan(Naam, 20)) != std::string::npos) return f.Pc;
    return 0;
  }
  // Clicks "&Actief" until the copy connects (keys sent before its main
  // window is up are lost; a second click on a connected copy would end its
  // link), then waits for its greeting.
  bool Activeer(TNpProgramma& P, const std::string& Naam) {
    QElapsedTimer t;
    t.start();
    while (server.AantalVerbindingen() == verbonden_ && t.elapsed() < 60000 && P.Loopt()) {
      P.KlikNetwerkActief();
      NpWacht([&] { return server.AantalVerbindingen() > verbonden_; }, 3000);
    }
    verbonden_ = server.AantalVerbindingen();
    return NpWacht([&] { return Begroet(Naam) != 0; }, 30000);
  }
  int verbonden_ = 0;
  // The PC's last report of its driving mode (code 15) is not "Niet rijden".
  bool RijdtAutomatisch(int Pc) {
    const std::vector<TNepNetwerk::TFrame> standen = server.Van(15, Pc);
    return !standen.empty() && standen.back().Data == std::string(1, '\0');
  }
};

}  // namespace

TEST_F(NetwerkProcessen, ARunningTrainIsHandedOverToTheOtherProgramAndBothInfoServicesReportIt) {
  TNpProgramma a(thuis.Pad(), "NetA"), b(thuis.Pad(), "NetB");
  ASSERT_TRUE(a.HeeftToetsenbord() && b.HeeftToetsenbord()) << "no named pipe in /dev/shm";
  ASSERT_TRUE(a.Start());
  ASSERT_TRUE(b.Start());

  // Each info service reports every active loco to a new client without
  // being asked, also to one that came while the database still loaded
  // (once the load has ended).
  TNpInfo standA, standB;
  ASSERT_TRUE(standA.Verbind(infoA, 120000)) << a.Uitvoer();
  ASSERT_TRUE(standB.Verbind(infoB, 120000)) << b.Uitvoer();
  ASSERT_TRUE(NpWacht([&] { return !standA.Blok(kAdres).empty() && !standB.Blok(kAdres).empty(); }, 60000))
      << a.Uitvoer() << b.Uitvoer();
  EXPECT_EQ(standA.Blok(kAdres), "1");
  EXPECT_EQ(standB.Blok(kAdres), "0");  // in no block
  EXPECT_EQ(standA.Standen().back().route, "Route onbekend");

  // The operator activates the network on each PC once its window is up;
  // the server numbers them.
  NpWacht([] { return false; }, 5000);
  ASSERT_TRUE(Activeer(a, "NetA")) << a.Uitvoer();
  ASSERT_TRUE(Activeer(b, "NetB")) << b.Uitvoer();
  const int pcA = Begroet("NetA"), pcB = Begroet("NetB");
  ASSERT_EQ(pcA, 1);
  ASSERT_EQ(pcB, 2);
  // Both announce block 3 as their network block.
  for (int pc : {pcA, pcB}) {
    ASSERT_TRUE(NpWacht([&] { return !server.Van(11, pc).empty(); }, 30000));
    const std::vector<TNepNetwerk::TFrame> blokken = server.Van(10, pc);
    ASSERT_EQ(blokken.size(), 2u) << pc;
    EXPECT_EQ(blokken[1].Data, u_varnet::CodeerWoord(103) + u_varnet::CodeerWoord(3));
  }

  // The server starts communication on both and lets them run fully
  // automatically. The driving mode is taken only while communication runs,
  // and the end of the start sets "Niet rijden" again: asked until both
  // keep it for two seconds.
  for (int pc : {pcA, pcB}) {
    server.Stuur(pc, 16, "");
    server.Stuur(pc, 101, std::string(1, '\x06'));
  }
  ASSERT_TRUE(NpWacht(
      [&] {
        for (int pc : {pcA, pcB})
          if (!RijdtAutomatisch(pc)) server.Stuur(pc, 101, std::string(1, '\x04'));
        NpWacht([] { return false; }, 2000);
        return RijdtAutomatisch(pcA) && RijdtAutomatisch(pcB);
      },
      60000))
      << a.Uitvoer() << b.Uitvoer();

  // Without a command station a PC simulates the occupancy reports of a
  // train only once the PC before it has finished doing so (code 30); the
  // server plays that PC for Arend.
  server.Stuur(pcA, 30, u_varnet::CodeerWoord(kAdres) + "9");
  ASSERT_TRUE(NpWacht([&] { return standA.Blok(kAdres) == "2"; }, 60000)) << a.Uitvoer();
  EXPECT_NE(a.Uitvoer().find("Loc \"(20) Arend\" gaat rijden"), std::string::npos);
  EXPECT_EQ(standB.Blok(kAdres), "0");

  // Running on from block 2, Arend reserves the shared block 3: PC A asks
  // the PC of that block to take him over (20, which names no PC: the server
  // finds the PC that announced block 103) ...
  ASSERT_TRUE(NpWacht([&] { return !server.Van(20, pcA).empty(); }, 60000)) << a.Uitvoer();
  const std::string verzoek = server.Van(20, pcA)[0].Data;
  ASSERT_EQ(verzoek.size(), 26u);
  EXPECT_EQ(verzoek.substr(0, 2), u_varnet::CodeerWoord(kAdres));
  EXPECT_EQ(verzoek.substr(4, 2), u_varnet::CodeerWoord(60));    // the train length
  EXPECT_EQ(verzoek.substr(24, 2), u_varnet::CodeerWoord(103));  // the block
  // ... and PC B puts him into its block 3, which its info service reports,
  // while PC A's reports him where A has him.
  ASSERT_TRUE(NpWacht([&] { return standB.Gemeld(kAdres, "3"); }, 60000)) << b.Uitvoer();
  EXPECT_TRUE(standA.Gemeld(kAdres, "2"));

  // PC B finds his way on to its block 4 and accepts him (21 to PC A);
  // nothing is refused.
  ASSERT_TRUE(NpWacht([&] { return !server.Van(21, pcB).empty(); }, 60000)) << b.Uitvoer();
  EXPECT_EQ(server.Van(21, pcB)[0].Data, u_varnet::CodeerWoord(kAdres) + std::to_string(pcA));
  EXPECT_TRUE(server.Van(22, pcB).empty()) << b.Uitvoer();
  EXPECT_TRUE(server.Van(255, pcB).empty()) << b.Uitvoer();

  // PC A drives him on into the shared block; at B's first detector past it
  // (block 4) PC B drives him and says so (25); PC A answers with 21 and
  // hands over his running totals (35).
  ASSERT_TRUE(NpWacht([&] { return !server.Van(25, pcB).empty(); }, 120000)) << a.Uitvoer() << b.Uitvoer();
  EXPECT_EQ(server.Van(25, pcB)[0].Data, u_varnet::CodeerWoord(kAdres) + std::to_string(pcA));
  ASSERT_TRUE(NpWacht([&] { return !server.Van(35, pcA).empty(); }, 60000)) << a.Uitvoer();
  EXPECT_EQ(server.Van(35, pcA)[0].Data.substr(0, 2), u_varnet::CodeerWoord(kAdres));

  // Both info services report where he is: PC B in its block 4 or beyond,
  // PC A in its shared block 3, where the arrival moved him on; PC A has
  // given back its block 2 behind him.
  ASSERT_TRUE(NpWacht(
      [&] {
        standA.VraagStand();
        standB.VraagStand();
        NpWacht([] { return false; }, 1000);
        return standA.Gemeld(kAdres, "3") && standB.Gemeld(kAdres, "4") &&
               a.Uitvoer().find("Blok: 2 vrij van \"(20) Arend\"") != std::string::npos;
      },
      60000))
      << "A: " << standA.Blok(kAdres) << " B: " << standB.Blok(kAdres) << "\n" << a.Uitvoer() << b.Uitvoer();
  EXPECT_TRUE(server.Van(22, pcB).empty());
  EXPECT_TRUE(server.Van(23, pcA).empty());
  EXPECT_EQ(b.Uitvoer().find("komt niet voor in deze database"), std::string::npos);  // 35 found him

  // PC A no longer drives him: it tells PC B so (26) and takes him off its
  // own layout.
  ASSERT_TRUE(NpWacht([&] { return !server.Van(26, pcA).empty(); }, 60000)) << a.Uitvoer();
  EXPECT_EQ(server.Van(26, pcA)[0].Data, u_varnet::CodeerWoord(kAdres) + std::to_string(pcB));
  ASSERT_TRUE(NpWacht(
      [&] {
        standA.VraagStand();
        NpWacht([] { return false; }, 500);
        return standA.Blok(kAdres) == "0";
      },
      60000))
      << "A: " << standA.Blok(kAdres) << "\n" << a.Uitvoer();
  EXPECT_TRUE(a.Loopt());
  EXPECT_TRUE(b.Loopt());
}
