// The program itself on the demo, its trains running, ended and started
// again: closed by the operator, or killed as a crash would end it. Either
// way the next start puts every loco back in the block it stood in.
//
// The copies run as processes, offscreen, with a temporary home folder. The
// operator's menu choices reach them as keys (see programmaproces.h); where
// the locos are is read from the program's locomotive info service, as a
// client on the layout's PC would read it. Offscreen the program shows no
// message box: it writes the text to stderr and takes the default answer,
// which is yes both for closing while the layout is active and for the crash
// question.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "programmaproces.h"
#include "tijdelijkemap.h"
#include "u_lok_stand.h"

namespace {

constexpr const char* kRondeCrashVraag = "De vorige keer is Zorvalen niet juist afgesloten";
constexpr const char* kRondeWeigering = "Het programma Zorvalen is reeds actief";

// The fields of a tab-separated line (the text after the last tab is left out).
std::vector<std::string> RondeVelden(const std::string& Regel) {
  std::vector<std::string> velden;
  size_t begin = 0;
  for (size_t tab; (tab = Regel.find('\t', begin)) != std::string::npos; begin = tab + 1)
    velden.push_back(Regel.substr(begin, tab - begin));
  return velden;
}

// The demo's loco with record id Lok and the demo's block with record id
// Blok: Posities[address] = block number. Nothing for an unknown id.
void RondePlaats(std::map<int, int>& Posities, const std::string& Lok, const std::string& Blok) {
  for (const demo::Lok& l : demo::Lokken())
    if (l.id == std::atoi(Lok.c_str()))
      for (const demo::Blok& b : demo::Blokken())
        if (demo::Id(b.nr) == std::atoi(Blok.c_str())) Posities[l.adres] = b.nr;
}

class RondeProces : public ::testing::Test {
 protected:
  testhulp::TijdelijkeMap thuis;
  quint16 infoPoort = NpVrijePoort();
  // Where the trains stood at the first start (address -> block number).
  std::map<int, int> start;

  std::string DemoMap() const { return thuis.Pad() + ".local/share/morvakin/zorvalen/DemoDB/"; }

  // The demo's copy in the data folder as the program makes it at its first
  // start, with the shipped run state; its info service on infoPoort.
  void SetUp() override {
    ASSERT_NE(infoPoort, 0);
    const std::string bron = QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/";
    for (const auto& [naam, inhoud] : demo::Bestanden(bron)) {
      std::string tekst = inhoud;
      if (naam == "zorv.ini") {
        const std::string sectie = "[Instellingen]\r\n";
        const size_t pos = tekst.find(sectie);
        ASSERT_NE(pos, std::string::npos);
        tekst.insert(pos + sectie.size(), "tcppoortinfo=" + std::to_string(infoPoort) + "\r\n");
      }
      thuis.Schrijf(".local/share/morvakin/zorvalen/DemoDB/" + naam, tekst);
    }
  }

  // Every loco's block as the info service reports it (address -> block
  // number), once all three are reported in a block (a client that comes
  // while the program still restores may first hear them in none).
  static bool WachtOpStanden(TNpInfo& Info, std::map<int, int>& Uit, int Ms) {
    return NpWacht(
        [&] {
          Info.VraagStand();
          NpWacht([] { return false; }, 300);
          Uit.clear();
          for (const demo::Lok& l : demo::Lokken())
            if (std::atoi(Info.Blok(l.adres).c_str()) > 0) Uit[l.adres] = std::atoi(Info.Blok(l.adres).c_str());
          return Uit.size() == demo::Lokken().size();
        },
        Ms);
  }

  // The first start on the shipped state; the operator starts the run with
  // "&Rijden" / "&Centrale eenheid", then "&Rijden" / "&Rijden volgens" /
  // its fourth item, "Geheel automatisch". Returns once a train stands in
  // another block than it started in.
  void StartEnRijd(TNpProgramma& P, TNpInfo& Info) {
    ASSERT_TRUE(P.HeeftToetsenbord()) << "no named pipe in /dev/shm";
    ASSERT_TRUE(P.Start(QStringList{}));
    ASSERT_TRUE(Info.Verbind(infoPoort, 60000)) << P.Uitvoer();
    ASSERT_TRUE(WachtOpStanden(Info, start, 60000)) << P.Uitvoer();
    // The three trains in the station, the run state's shipped places.
    for (const demo::Lok& l : demo::Lokken()) EXPECT_EQ(start[l.adres], l.blok) << l.naam;

    P.Druk(KEY_R, true);
    P.Druk(KEY_C);
    NpWacht([] { return false; }, 2000);
    P.Druk(KEY_R, true);
    P.Druk(KEY_R);
    for (int i = 0; i < 3; ++i) P.Druk(KEY_DOWN);
    P.Druk(KEY_ENTER);
    std::map<int, int> nu;
    ASSERT_TRUE(NpWacht([&] { return WachtOpStanden(Info, nu, 5000) && nu != start; }, 60000)) << P.Uitvoer();
  }

  // What the crash-protection file holds (address -> block number), read
  // the way the program reads it back.
  std::map<int, int> CrashStanden() {
    std::map<int, int> uit;
    QFile f(QString::fromStdString(DemoMap() + "locr.dba"));
    if (!f.open(QIODevice::ReadOnly)) return uit;
    const QByteArray inhoud = f.readAll();
    for (const std::string& regel :
         u_lok::KiesCrashRegels(std::string_view(inhoud.constData(), static_cast<size_t>(inhoud.size())))) {
      const std::vector<std::string> velden = RondeVelden(regel);
      if (velden.size() >= 3) RondePlaats(uit, velden[1], velden[2]);
    }
    return uit;
  }

  // Where the run state of a normal close puts each loco (address -> block
  // number): the current block of its "LSAV" record.
  std::map<int, int> BewaardeStanden() {
    std::map<int, int> uit;
    QFile f(QString::fromStdString(DemoMap() + "save.txt"));
    if (!f.open(QIODevice::ReadOnly)) return uit;
    for (const QByteArray& regel : f.readAll().split('\n')) {
      const std::vector<std::string> velden = RondeVelden(regel.toStdString());
      if (velden.size() >= 4 && velden[0] == "LSAV") RondePlaats(uit, velden[1], velden[3]);
    }
    return uit;
  }
};

TEST_F(RondeProces, ClosedWhileTheTrainsRunTheNextStartPutsEveryLocoBack) {
  std::map<int, int> bewaard, terug;
  {
    TNpProgramma eerste(thuis.Pad(), "Demo");
    TNpInfo info;
    ASSERT_NO_FATAL_FAILURE(StartEnRijd(eerste, info));
    // "&Algemeen" / "&Einde"; the question whether to close while the
    // layout is active takes its default, yes.
    eerste.Druk(KEY_A, true);
    eerste.Druk(KEY_E);
    ASSERT_TRUE(NpWacht([&] { return !eerste.Loopt(); }, 60000)) << eerste.Uitvoer();
    EXPECT_NE(eerste.Uitvoer().find("Je treinbaan is nog actief"), std::string::npos) << eerste.Uitvoer();
    EXPECT_TRUE(eerste.NetjesGeeindigd());
    EXPECT_EQ(eerste.Uitvoer().find("kon niet worden opgeslagen"), std::string::npos) << eerste.Uitvoer();
  }
  bewaard = BewaardeStanden();
  ASSERT_EQ(bewaard.size(), 3u);
  EXPECT_NE(bewaard, start);

  TNpProgramma daarna(thuis.Pad(), "Demo");
  ASSERT_TRUE(daarna.Start(QStringList{}));
  TNpInfo info;
  ASSERT_TRUE(info.Verbind(infoPoort, 60000)) << daarna.Uitvoer();
  ASSERT_TRUE(WachtOpStanden(info, terug, 60000)) << daarna.Uitvoer();
  EXPECT_EQ(terug, bewaard) << daarna.Uitvoer();
  EXPECT_EQ(daarna.Uitvoer().find(kRondeCrashVraag), std::string::npos) << daarna.Uitvoer();
  EXPECT_EQ(daarna.Uitvoer().find(kRondeWeigering), std::string::npos);
  EXPECT_TRUE(daarna.Loopt());
}

TEST_F(RondeProces, KilledWhileTheTrainsRunTheNextStartOffersTheCrashStateAndYesPutsEveryLocoBack) {
  std::map<int, int> gedood, terug;
  {
    TNpProgramma eerste(thuis.Pad(), "Demo");
    TNpInfo info;
    ASSERT_NO_FATAL_FAILURE(StartEnRijd(eerste, info));
    // The crash protection follows the run: it has every loco, one of them
    // no longer where it started.
    ASSERT_TRUE(NpWacht(
        [&] {
          const std::map<int, int> nu = CrashStanden();
          return nu.size() == start.size() && nu != start;
        },
        60000))
        << eerste.Uitvoer();
    ASSERT_TRUE(eerste.Dood());
  }
  gedood = CrashStanden();
  ASSERT_EQ(gedood.size(), 3u);
  ASSERT_NE(gedood, start);
  // No state of a normal close: only the crash protection can put them back.
  ASSERT_FALSE(QFile::exists(QString::fromStdString(DemoMap() + "save.txt")));

  // Started again: on an X server, where the question is a real message
  // box that waits until the operator presses J ("&Ja"); killed once more
  // right after the restore, and started offscreen, where the question
  // takes its default answer: the state put back is kept for the next crash
  // as well.
  for (const bool opXServer : {true, false}) {
    SCOPED_TRACE(opXServer ? "answered on the X server" : "offscreen");
    TNpProgramma daarna(thuis.Pad(), "Demo");
    ASSERT_TRUE(daarna.Start(QStringList{}, opXServer));
    // xvfb-run takes the first free display; an X server that another test
    // starts at the same moment can take it first, and then it ends: it is
    // started again.
    TNpInfo info;
    int pogingen = 1;
    ASSERT_TRUE(NpWacht(
        [&] {
          if (info.Verbind(infoPoort, 500)) return true;
          if (opXServer && !daarna.Loopt() && pogingen < 3) {
            ++pogingen;
            daarna.Start(QStringList{}, true);
          }
          return false;
        },
        60000))
        << daarna.Uitvoer();
    if (opXServer) {
      // The box holds the start: the locos are known, in no block. A key
      // sent before the box shows is lost, so J is pressed until they are
      // back.
      std::map<int, int> nog;
      EXPECT_FALSE(WachtOpStanden(info, nog, 1000)) << ::testing::PrintToString(nog);
      ASSERT_TRUE(NpWacht(
          [&] {
            daarna.Druk(KEY_J);
            return WachtOpStanden(info, terug, 1000);
          },
          60000))
          << daarna.Uitvoer();
    } else {
      ASSERT_TRUE(NpWacht([&] { return daarna.Uitvoer().find(kRondeCrashVraag) != std::string::npos; }, 60000))
          << daarna.Uitvoer();
      ASSERT_TRUE(WachtOpStanden(info, terug, 60000)) << daarna.Uitvoer();
    }
    EXPECT_EQ(daarna.Uitvoer().find(kRondeWeigering), std::string::npos);
    EXPECT_EQ(terug, gedood) << daarna.Uitvoer();
    ASSERT_TRUE(daarna.Loopt());
    ASSERT_TRUE(daarna.Dood());
    EXPECT_EQ(CrashStanden(), gedood);
  }
}

}  // namespace
