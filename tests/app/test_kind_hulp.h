#pragma once
// Fixtures of the child-window tests: an open "zorv.ini" in a temporary
// folder (u_varia::IniFile while the fixture lives) and a shown MDI area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <memory>
#include <string>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_varia.h"

class KindIni {
 public:
  explicit KindIni(const std::string& inhoud = "") {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_.Schrijf("zorv.ini", inhoud));
    u_varia::Compact = false;
  }
  ~KindIni() {
    u_varia::IniFile.reset();
    u_varia::Compact = false;
  }
  KindIni(const KindIni&) = delete;
  KindIni& operator=(const KindIni&) = delete;
  platform::TIniFile& Ini() { return *u_varia::IniFile; }
  std::string Tekst() const { return map_.Lees("zorv.ini"); }

 private:
  testhulp::TijdelijkeMap map_;
};

// A shown area of a fixed size, as the main window's central widget would be.
class KindArea {
 public:
  KindArea() {
    area.resize(900, 700);
    area.show();
    QApplication::processEvents();
  }
  QMdiArea area;
};
