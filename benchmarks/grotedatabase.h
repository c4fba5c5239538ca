#pragma once
// The generated large layout opened as the database "groot" in a folder of
// its own below Basis, as the program opens a database: the settings of a
// plain run without a command station, then every table read. The caller
// keeps a message catcher alive around the call.
#include <QDir>
#include <QString>
#include <string>

#include "grotebaan.h"
#include "inifile.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace grotebaan {

// Returns the database folder with its trailing slash.
inline std::string OpenDatabase(const std::string& Basis, bool CrashProt) {
  u_varia::BasisDir = Basis + "/databases";
  u_varia::DatabaseNaam = "groot";
  u_varia::DemoDatabase = false;
  u_varia::DatabaseGeldig = true;
  u_varia::IniFile.reset();
  u_varia::DigitaalSysteem = 0;
  u_varia::Uitgebreid = false;
  u_varia::BlokSysteem = false;
  u_varia::AdresControle = false;
  u_varia::CrashProt = CrashProt;
  u_varia::CrashProtIo = false;
  const std::string map = u_varia::BasisDir + "/groot/";
  QDir().mkpath(QString::fromStdString(map));
  MaakDatabase(map);
  u_varfil::LeesAlleFiles();
  return map;
}

}  // namespace grotebaan
