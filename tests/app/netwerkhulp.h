#pragma once
// The network client's test fixture: a main window that records its log
// lines, boxes and notices and takes table windows from the test, and a
// scripted server on 127.0.0.1.
#include <QAction>
#include <QCloseEvent>
#include <QTcpSocket>
#include <algorithm>
#include <map>
#include <memory>

#include "mdihulp.h"
#include "nepnetwerk.h"
#include "u_f_mdi_netwerk.h"
#include "u_varnet.h"

class NetMdi : public TestMdi {
 public:
  // The window's side of the client, with the boxes and the table windows
  // the test takes.
  class Venster : public u_f_mdi::Tf_mdi::TNetwerkVenster {
   public:
    explicit Venster(NetMdi& Mdi) : TNetwerkVenster(Mdi), net_(Mdi) {}
    void ToonNetwerkBox(const std::string& Tekst) override { net_.boxen.push_back(Tekst); }
    TNetwerkTabel* NetwerkTabel(char Soort) override {
      auto it = net_.tabellen.find(Soort);
      return it == net_.tabellen.end() ? nullptr : it->second;
    }

   private:
    NetMdi& net_;
  };
  NetMdi() { ZetNetwerkVenster(std::make_unique<Venster>(*this)); }

  using Tf_mdi::NetwerkActief;
  std::vector<std::string> logs;     // category 256
  std::vector<std::string> boxen;    // boxes after the handler
  std::vector<std::string> meldingen;
  std::map<char, TNetwerkTabel*> tabellen;
  int pogingen = 0;                  // VerbindNetwerk calls
  int gesloten = 0;                  // close requests of the window

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override {
    if (Categorie == 256) logs.push_back(Tekst);
  }
  bool Gelogd(const std::string& t) const { return std::find(logs.begin(), logs.end(), t) != logs.end(); }
  int AantalGelogd(const std::string& t) const { return static_cast<int>(std::count(logs.begin(), logs.end(), t)); }
  bool LogBevat(const std::string& deel) const {
    for (const std::string& l : logs)
      if (l.find(deel) != std::string::npos) return true;
    return false;
  }
  void ToonMelding(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void VerbindNetwerk() override {
    ++pogingen;
    Tf_mdi::VerbindNetwerk();
  }
  bool Verbonden() { return NetwerkClient().IsNetwerkVerbonden(); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++gesloten;
    e->ignore();
  }
};

class NetwerkTest : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TNepNetwerk server;
  std::unique_ptr<NetMdi> mdi = std::make_unique<NetMdi>();
  const std::string oudeNaam_ = u_varia::DatabaseNaam;
  const bool oudeMeldWin_ = u_varia::MeldWin;

  void SetUp() override {
    u_varia::NetwerkModus = true;
    u_varia::NetwerkServer = "127.0.0.1";
    u_varia::NetwerkPoort = server.Poort();
    u_varia::NetwerkServerControle = 0;
    u_varia::DatabaseNaam = "Proef";
    u_varia::MeldWin = true;
  }
  void TearDown() override {
    mdi.reset();
    u_varnet::ZetServerZender({});
    u_varia::NetwerkServer.clear();
    u_varia::NetwerkPoort = 5000;
    u_varia::NetwerkServerControle = 0;
    u_varia::DatabaseNaam = oudeNaam_;
    u_varia::MeldWin = oudeMeldWin_;
  }
  // Connects and waits for the server's code 0 and the resynchronisation.
  void Verbind() {
    mdi->mn_actiefClick();
    ASSERT_TRUE(PompTot([&] { return mdi->NetwerkClient().ServerActief && !server.Van(15).empty(); }));
  }
  // Everything sent before has been handled once the answer to 102 is in.
  void Barriere(int pc = 1) {
    const std::size_t voor = server.Van(103, pc).size();
    server.Stuur(pc, 102, "");
    ASSERT_TRUE(PompTot([&] { return server.Van(103, pc).size() > voor; }));
  }
  static std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
  }
};

