#include "tijdelijkemap.h"

#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <sstream>

namespace testhulp {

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
