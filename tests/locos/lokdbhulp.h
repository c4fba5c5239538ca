#pragma once
// A small layout database for the locomotive-data editors: a temporary
// database folder with its own zord.dba and zorv.ini, a test main window
// that owns the run records, and helpers to reopen the tables from disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_childini.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "veilig.h"

// The main window with the start-up step the editors take part in.
// The DINAMO block cards as the station's services receive them, one line
// per command in the order given.
class DinamoKaartenLog : public u_lok::TCentraleDiensten {
 public:
  std::vector<std::string> log;
  void DinKoppelBlokkaart(uint16_t Van, uint16_t Naar, bool Gelijk) override {
    log.push_back("koppel " + std::to_string(Van) + ">" + std::to_string(Naar) + (Gelijk ? " gelijk" : " andersom"));
  }
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override {
    log.push_back("ontkoppel " + std::to_string(Kaart) + "/" + std::to_string(Soort));
  }
  void DinZetBlokUit(uint16_t Kaart, uint8_t Waarde) override {
    log.push_back("uit " + std::to_string(Kaart) + "/" + std::to_string(Waarde));
  }
};

class LokMdi : public TestMdi {
 public:
  using Tf_mdi::MaakOnderhoudVensters;
  // The help topics opened.
  std::vector<int> HelpOnderwerpen;

 protected:
  bool OpenHelpOnderwerp(int Context) override {
    HelpOnderwerpen.push_back(Context);
    return true;
  }
};

class LokDbTest : public ::testing::Test {
 protected:
  // Zord: the lines of zord.dba (CR LF added).
  void OpenDb(std::initializer_list<const char*> Zord) {
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "t";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(DbMap() + "locdb")));
    std::string inhoud;
    for (const char* regel : Zord) inhoud += std::string(regel) + "\r\n";
    ASSERT_TRUE(platform::SchrijfBestandVeilig(DbMap() + "zord.dba", inhoud));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(DbMap() + "zorv.ini");
    u_varfil::LeesAlleFiles();
    mdi = std::make_unique<LokMdi>();
    mdi->MaakMdiArea();
    mdi->resize(1100, 800);
    mdi->show();
    // Focus checks need the window to be the active one.
    QApplication::setActiveWindow(mdi.get());
    QApplication::processEvents();
  }
  void TearDown() override {
    if (mdi) {
      for (u_lok::TLokRij* r : mdi->LokRijen) u_lok::VernietigLokRij(r);
      mdi->LokRijen.clear();
      // Windows go without their unsaved-changes question.
      for (auto* kind : mdi->findChildren<u_f_child::Tf_child*>())
        if (auto* w = dynamic_cast<u_f_childini::Tf_childini*>(kind)) {
          w->Status = u_f_childini::kStatusBladeren;
          w->Gereed = true;
        }
    }
    mdi.reset();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::NetwerkModus = false;
    u_varia::Uitgebreid = false;
    u_varia::Rangeer = 0;
    u_varia::EcosTypeId = -1;
    u_varia::VoorrangTreintype.clear();
    u_varia::DigitaalSysteem = 0;
  }
  // The tables read again from the files, as at the next start.
  void Herlees() {
    u_varfil::SluitAlleFiles();
    u_varfil::LeesAlleFiles();
  }
  std::string DbMap() const { return u_varia::BasisDir + "/" + u_varia::DatabaseNaam + "/"; }
  std::string LeesBestand(const std::string& Naam) const {
    auto inhoud = platform::LeesBestand(DbMap() + Naam);
    return inhoud ? *inhoud : std::string();
  }
  bool Bestaat(const std::string& Naam) const { return QFile::exists(QString::fromStdString(DbMap() + Naam)); }
  // An active locomotive's run record.
  u_lok::TLokRij* Rij(int32_t LokId) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->LokId = LokId;
    mdi->LokRijen.push_back(r);
    return r;
  }

  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  std::unique_ptr<LokMdi> mdi;

 private:
  testhulp::TijdelijkeMap map_;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
};
