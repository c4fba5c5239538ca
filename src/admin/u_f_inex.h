#pragma once
// Moving locomotives between databases: the export file (LOKO, TYPE and
// LINF lines in the main database file's format) and the import of chosen
// locos from such a file or from another database's "zord.dba".
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace u_f_inex {

// A file on a diskette drive (the roots of u_f_bare::StationWortel): pictures
// then travel in the folder named like the file without extension plus "_div".
bool OpDiskette(const std::string& Bestand);
std::string PlaatjesMapVan(const std::string& Bestand);

struct TExport {
  std::vector<int32_t> Lokos;  // ids of the open database, in list order
  bool MetTypes = false;       // "Inclusief treintype(s)"
  bool MetInfo = false;        // "Inclusief locomotief 'info'"
  std::string Bestand;
  bool MetPlaatjes = false;    // "Inclusief locomotief afbeeldingen" (only onto a diskette)
};

// Writes the export file; empty when done, else the message (the file is
// then left as it was). An existing file of a database folder is refused.
std::string Exporteer(const TExport& Export);

// What an import file holds, read without touching the open database.
struct TImportBestand {
  std::vector<std::unique_ptr<u_varfil::TFileLoko>> Lokos;  // under their old ids
  std::vector<std::string> LokoRegels;                      // the lines, parallel
  std::vector<std::unique_ptr<u_varfil::TFileType>> Types;
  std::vector<std::string> TypeRegels;
  std::vector<std::string> Linf;  // "LINF" + old loco id + ESC + text
};
bool LeesImportBestand(const std::string& Pad, TImportBestand& Uit);

struct TImportKeuze {
  std::set<int32_t> Gekozen;     // old loco ids
  int32_t DefaultType = 0;       // 0: none
  bool AltijdToekennen = false;  // every loco gets the default type
  bool Activeren = true;
  std::string PlaatjesMap;       // "Directory voor plaatjes" (pictures from a diskette go there)
  // Brings the run-time loco list in line with a saved record.
  std::function<void(u_varfil::TFileLoko*)> BijwerkenLokRij;
};

// Adds the chosen locos (and the train types they use) to the open database
// under new ids; the number of locos added. Lines of locos and types that are
// not imported are not read into the database at all.
int Importeer(const std::string& Pad, const TImportBestand& Bestand, const TImportKeuze& Keuze);

// The checks of the import file page: empty when the file can be imported
// (Uit filled), else the message.
std::string ControleerImportBestand(const std::string& Pad, TImportBestand& Uit);

// ---- the wizard ----

class Tf_inex : public QDialog {
 public:
  explicit Tf_inex(QWidget* Parent = nullptr);

  void FormShow();
  void ButNavClick(bool Volgende);
  int Pagina() const;

  std::function<void(u_varfil::TFileLoko*)> BijwerkenLokRij;

  QStackedWidget* nbk_pagina = nullptr;
  QLabel* lbl_titel = nullptr;
  QPushButton *but_prev = nullptr, *but_next = nullptr, *but_annuleer = nullptr, *but_help = nullptr;
  QRadioButton *rbt_export = nullptr, *rbt_import = nullptr;
  QListWidget* lst_lokeigen = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* chk_inctreintype = nullptr;
  QLineEdit* edt_tofile = nullptr;
  QCheckBox *chk_explafb = nullptr, *chk_explinfo = nullptr;
  QLineEdit* edt_fromfile = nullptr;
  QListWidget* chk_lstloko = nullptr;
  QPushButton* but_alllocs = nullptr;
  QComboBox* cmb_imptreintype = nullptr;
  QCheckBox *chk_impdeftype = nullptr, *chk_implocactief = nullptr;
  QLineEdit* det_impdir = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool ControleerPagina();
  void ZetKnoppen();
  bool Uitvoeren();
  TImportBestand bestand_;
  bool getoond_ = false;
};

}  // namespace u_f_inex
