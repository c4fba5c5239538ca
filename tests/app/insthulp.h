#pragma once
// The per-database settings dialog on a small settings file: the settings
// read as the main window reads them, a main window whose modal windows the
// test drives, the serial ports fixed, and every variable put back after.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "inifile.h"
#include "instellinghulp.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_inst.h"
#include "u_instellingen.h"
#include "u_varia.h"

namespace testhulp {

// A file on which OK with nothing changed writes nothing: the values that the
// main window's own reading would have settled.
inline const char* const kInstBasis =
    "[Instellingen]\r\ncommport=0\r\nwisinterval=200\r\nwiswachttyd=50\r\nwis2stap=1\r\nspookuitg=1\r\n"
    "defaultfunc=1\r\n";

class InstDialoog : public ::testing::Test {
 protected:
  void SetUp() override {
    oudePoorten_ = u_f_inst::SeriePoorten;
    u_f_inst::SeriePoorten = [] { return std::vector<std::string>{"COM1", "COM2", "COM3"}; };
    Bestand(kInstBasis);
  }
  void TearDown() override {
    dialoog.reset();
    mdi.reset();
    u_f_inst::SeriePoorten = oudePoorten_;
  }
  // The settings file with this text, read into the variables.
  void Bestand(const std::string& inhoud) {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", inhoud));
    Lees();
  }
  void Lees() {
    for (const auto& s : u_instellingen::InstellingSleutels()) u_instellingen::LeesSleutel(*u_varia::IniFile, s);
  }
  u_f_inst::Tf_inst& Open() {
    dialoog.reset();
    dialoog = std::make_unique<u_f_inst::Tf_inst>(*mdi);
    dialoog->SchrijfLoko = [](u_varfil::TFileLoko*) { return true; };
    dialoog->FormShow();
    return *dialoog;
  }
  std::string Inhoud() const { return map.Lees("zorv.ini"); }
  std::string Waarde(const std::string& sectie, const std::string& sleutel) const {
    return platform::TIniFile(map.Pad() + "zorv.ini").ReadString(sectie, sleutel, "<geen>");
  }
  // The flags that are set, by name.
  static std::vector<std::string> Vlaggen(const u_f_inst::Tf_inst& d) {
    std::vector<std::string> v;
    const std::pair<const char*, bool> vl[] = {
        {"Kleuren", d.KleurenGewijzigd},         {"Wissels", d.WisselsGewijzigd},
        {"Communicatie", d.CommunicatieGewijzigd}, {"Protocol", d.ProtocolGewijzigd},
        {"Spook", d.SpookGewijzigd},             {"WisselstraatVrij", d.WisselstraatVrijGewijzigd},
        {"Weergave", d.WeergaveGewijzigd},       {"Refresh", d.RefreshGewijzigd},
        {"Massa", d.MassaGewijzigd},             {"Rijwindows", d.RijwindowsGewijzigd},
        {"Herladen", d.DatabaseHerladen},        {"Statistiek", d.StatistiekGewijzigd}};
    for (const auto& [naam, aan] : vl)
      if (aan) v.push_back(naam);
    return v;
  }

  BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TijdelijkeMap map;
  std::unique_ptr<ModaalMdi<TestMdi>> mdi = std::make_unique<ModaalMdi<TestMdi>>();
  std::unique_ptr<u_f_inst::Tf_inst> dialoog;

 private:
  std::function<std::vector<std::string>()> oudePoorten_;
};

}  // namespace testhulp
