// The program body. Until the main window exists it does what is built: it
// reads the command line, finds the data folder and the program-wide settings
// file, chooses the database and tells which one it would open.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"

namespace {

struct Opdrachtregel {
  std::optional<std::string> database;  // "/database=<name>"
  bool dbver = false;                   // "/dbver": a databases folder per version
};

Opdrachtregel LeesOpdrachtregel(const QStringList& argumenten) {
  Opdrachtregel uit;
  const std::string database = "/database=";
  for (int i = 1; i < argumenten.size(); ++i) {
    std::string arg = platform::NaarAnsi(argumenten[i]);
    std::string klein = platform::KleineLetters(arg);
    if (klein.compare(0, database.size(), database) == 0)
      uit.database = arg.substr(database.size());
    else if (klein == "/dbver")
      uit.dbver = true;
  }
  return uit;
}

void Print(const std::string& ansi) {
  std::printf("%s\n", platform::NaarQString(ansi).toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  // Without a window system the messages go to stderr.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  Opdrachtregel opties = LeesOpdrachtregel(QCoreApplication::arguments());

  U_basis::StartInstellingen(opties.dbver);
  bool geldig = U_basis::KiesDatabase(opties.database);
  std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  if (geldig)
    Print("Database '" + u_varia::DatabaseNaam + "' wordt geopend uit de map " + map);
  else
    Print("Database '" + u_varia::DatabaseNaam + "' in de map " + map +
          " is niet bruikbaar; er wordt geen database geopend.");
  Print("Instellingen: " + U_basis::BepaalDataMap() + "zorv.dba, databases in " + u_varia::BasisDir);
  return 0;
}
