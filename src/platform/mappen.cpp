/*
 * Tells where the program and the user's data live, and finds files whose names on disk may differ
 * in letter case. Two process-wide texts hold folders that were set by hand and go before Qt's
 * answer while they are not empty. ZoekPad takes a relative path apart and has ZoekInMap match
 * each component, the result of one step being the folder for the next.
 */
#include "mappen.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <dirent.h>
#include <sys/stat.h>

#include "ansi.h"

namespace platform {
namespace {
std::string g_programmaMap;
std::string g_dataMap;
}  // namespace

std::string MetSlash(const std::string& map) {
  if (map.empty() || map.back() == '/') return map;
  return map + '/';
}

// Before an application object exists the answer is the working directory. Nothing is cached, so a
// later call can differ.
std::string ProgrammaMap() {
  if (!g_programmaMap.empty()) return g_programmaMap;
  if (QCoreApplication::instance())
    return MetSlash(QCoreApplication::applicationDirPath().toStdString());
  return "./";
}

void ZetProgrammaMap(const std::string& map) { g_programmaMap = MetSlash(map); }

std::string ProgrammaNaam() {
  if (QCoreApplication::instance()) {
    std::string pad = QCoreApplication::applicationFilePath().toStdString();
    size_t slash = pad.find_last_of('/');
    return slash == std::string::npos ? pad : pad.substr(slash + 1);
  }
  return "zorvalen";
}

std::string GebruikersDataMap() {
  if (!g_dataMap.empty()) return g_dataMap;
  QString map = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (map.isEmpty()) map = QDir::homePath() + "/.local/share";
  return MetSlash(map.toStdString());
}

void ZetGebruikersDataMap(const std::string& map) { g_dataMap = MetSlash(map); }

std::string ZoekInMap(const std::string& map, const std::string& naam) {
  std::string m = MetSlash(map);
  std::string exact = m + naam;
  struct stat st {};
  if (::stat(exact.c_str(), &st) == 0) return exact;
  // An empty folder text is searched as the current directory, but the result then carries no
  // folder.
  DIR* d = ::opendir(m.empty() ? "." : m.c_str());
  if (!d) return exact;
  std::string gevonden;
  while (dirent* e = ::readdir(d)) {
    if (GelijkZonderCase(e->d_name, naam)) {
      gevonden = m + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return gevonden.empty() ? exact : gevonden;
}

// With "LocDB/LF12.dba" on disk under "db/", "locdb/lf12.dba" grows from "db/" to "db/LocDB/" and
// then "db/LocDB/LF12.dba".
std::string ZoekPad(const std::string& map, const std::string& relatief) {
  std::string pad = MetSlash(map);
  size_t pos = 0;
  while (pos <= relatief.size()) {
    size_t eind = relatief.find('/', pos);
    std::string deel = relatief.substr(pos, eind == std::string::npos ? std::string::npos : eind - pos);
    // Empty components, from a leading, double or trailing slash, are skipped.
    if (!deel.empty()) {
      pad = ZoekInMap(pad, deel);
      if (eind != std::string::npos) pad += '/';
    }
    if (eind == std::string::npos) break;
    pos = eind + 1;
  }
  return pad;
}

bool BestaatBestand(const std::string& pad) {
  struct stat st {};
  return ::stat(pad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool BestaatMap(const std::string& pad) {
  struct stat st {};
  return !pad.empty() && ::stat(pad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
