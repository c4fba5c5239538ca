#include "tijdelijkemap.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testhulp {

TijdelijkeMap::~TijdelijkeMap() {
  if (!dir_.isValid()) return;
  namespace fs = std::filesystem;
  const fs::path wortel(dir_.path().toStdString());
  std::error_code fout;
  // Folders must be writable for their entries to go.
  fs::permissions(wortel, fs::perms::owner_all, fs::perm_options::add, fout);
  for (auto it = fs::recursive_directory_iterator(wortel, fout); !fout && it != fs::recursive_directory_iterator();
       it.increment(fout))
    if (std::error_code f; it->is_directory(f)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, f);
  fs::remove_all(wortel, fout);
}

std::string TijdelijkeMap::Schrijf(const std::string& naam, const std::string& inhoud) const {
  std::string pad = Pad() + naam;
  QDir().mkpath(QFileInfo(QString::fromStdString(pad)).absolutePath());
  std::ofstream uit(pad, std::ios::binary);
  uit << inhoud;
  return pad;
}

std::string TijdelijkeMap::Lees(const std::string& naam) const {
  std::ifstream in(Pad() + naam, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace testhulp
