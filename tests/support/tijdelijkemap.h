#pragma once
// A fresh temporary folder for one test, removed afterwards: also entries
// whose names are not UTF-8 (Windows-1252 bytes) and read-only ones, which
// QTemporaryDir would leave behind.
#include <QTemporaryDir>
#include <string>

namespace testhulp {

class TijdelijkeMap {
 public:
  TijdelijkeMap() { dir_.setAutoRemove(false); }
  ~TijdelijkeMap();
  TijdelijkeMap(const TijdelijkeMap&) = delete;
  TijdelijkeMap& operator=(const TijdelijkeMap&) = delete;
  // The folder, ending in '/'.
  std::string Pad() const { return dir_.path().toStdString() + "/"; }
  // Write a file (bytes as given) below the folder; returns its path.
  std::string Schrijf(const std::string& naam, const std::string& inhoud) const;
  // The bytes of a file below the folder ("" when missing).
  std::string Lees(const std::string& naam) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace testhulp
