#pragma once
// A start of the program inside a test as if the process had just begun:
// nothing another test left open or set reaches it, and its folders are the
// test's own.
#include <QDir>
#include <string>

#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace testhulp {

// No tables or settings file open, no databases folder or database known
// yet; the data folder is Map's "data", the program folder its "programma".
inline void AlsNieuwProces(const TijdelijkeMap& Map) {
  u_varfil::SluitAlleFiles();
  u_varia::IniFile.reset();
  u_varia::BasisDir.clear();
  u_varia::DatabaseNaam.clear();
  platform::ZetGebruikersDataMap(Map.Pad() + "data");
  platform::ZetProgrammaMap(Map.Pad() + "programma");
  QDir().mkpath(QString::fromStdString(Map.Pad() + "programma"));
}

}  // namespace testhulp
