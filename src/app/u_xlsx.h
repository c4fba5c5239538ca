#pragma once
// A spreadsheet file (.xlsx) of one sheet, written cell by cell: the table
// exports write into it and the desktop opens it. Texts are Windows-1252.
// The columns take the width of their longest line (the library offers no
// fitting of its own); every row is aligned to the top.
#include <map>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace u_xlsx {

enum class TCel { Kop, Gewoon, Rechts, Breed };

class TWerkmap {
 public:
  // Starts the file; throws std::runtime_error (with the reason) when it
  // cannot be made.
  explicit TWerkmap(const std::string& Bestand, const std::string& BladNaam = "Zorvalen");
  ~TWerkmap();
  TWerkmap(const TWerkmap&) = delete;
  TWerkmap& operator=(const TWerkmap&) = delete;

  // Row and column from 0.
  void SchrijfCel(int Rij, int Kolom, const std::string& Tekst, TCel Soort);
  // Sets the widths and writes the file; throws std::runtime_error with the
  // reason when it could not be written.
  void Sluit();
  const std::string& Bestand() const { return bestand_; }

 private:
  std::string bestand_;
  lxw_workbook* boek_ = nullptr;
  lxw_worksheet* blad_ = nullptr;
  lxw_format* kop_ = nullptr;
  lxw_format* gewoon_ = nullptr;
  lxw_format* rechts_ = nullptr;
  lxw_format* breed_ = nullptr;
  std::map<int, double> breedte_;  // characters per column
  std::map<int, bool> breedKolom_;
};

// A file name in Map not used yet: Basis + "_" + four digits + ".xlsx".
std::string VrijeNaam(const std::string& Map, const std::string& Basis);

}  // namespace u_xlsx
