#pragma once
// Back-up and restore of a database folder.
//
// A back-up is a zip archive "<naam>.zip" with one password-protected entry
// "<naam>.bck": the back-up container, a text file in which every saved file
// of the database folder is a section "[<<>>]<file name>" followed by its
// lines, then the program-wide settings as the section "[<<>>]global.ini".
// A bare ".bck" container is read as well.
//
// The container code is plain functions; Tf_bare is the wizard around them.
// A restore unpacks into a new folder beside the target and only then takes
// the target's place, so a failure half way leaves the database as it was.
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace u_f_bare {

// The archive password when "Alg"/"BackupWachtwoord" is not set.
extern const char* const StandaardWachtwoord;
// The password of "Alg"/"BackupWachtwoord" (at most 80 characters).
std::string GeefWachtwoord();

// Files of the sub-folder "locdb" that go into a back-up (loco function
// files and info texts).
bool IsLokFunctieBestand(const std::string& Naam);

// The database name a back-up file name proposes: up to the first character
// that is not a letter, digit or '-'. In test mode a name "x_y" first loses
// "x_", and the result gets a '_' in front.
std::string GeefDatabaseNaam(const std::string& BackupNaam, bool TestModus);

// The file of the automatic back-up in Map: "<db>.bck", or with Uniek
// "<db>_yyyymmdd_hhmmss.bck".
std::string GeefAutomatischeBackupNaam(const std::string& Map, const std::string& DatabaseNaam,
                                       bool Uniek, const QDateTime& Tijd);

// What goes into a back-up besides the database files.
struct TBackupOpties {
  bool MetStand = false;            // "save.txt" (the loco positions)
  bool ToonHints = true;            // hints shown now
  std::string DinamoConfig;         // when the station is DINAMO and the file exists
  std::string SomConfig;            // when the file exists
  QDateTime Tijd = QDateTime::currentDateTime();
};

// The whole container text of a database folder.
std::string MaakContainer(const std::string& BronMap, const TBackupOpties& Opties);

// Writes the back-up: BackupNaam ends in ".bck"; the archive beside it gets
// the extension ".zip". On failure the message is shown and false returned.
bool SchrijfBackup(const std::string& BronMap, const std::string& BackupNaam, const TBackupOpties& Opties);

// What the examination of a back-up found.
struct TBackupInfo {
  std::string Fout;          // empty when usable
  std::string Container;     // the container to restore, empty for none
  std::string UitgepaktMap;  // private folder of an unpacked container (removed by the caller)
  std::string Versie = "Lager dan 5.4";
  std::string Datum = "-";
  bool HeeftStand = false;
  bool HeeftGlobaal = false;
  std::string DinamoConfig;
  std::string SomConfig;
};
// Examines a ".bck" container or a ".zip" archive; a ".zip" is unpacked into
// a fresh private temporary folder.
TBackupInfo OnderzoekBackup(const std::string& Bestand);

// How a container is read back.
struct THerstelOpties {
  bool LaadStand = false;        // "Inclusief locomotief standen"
  bool LaadGlobaal = false;      // "Globale instellingen terugzetten"
  bool IsOpenDatabase = false;   // the target is the open database: "save.txt" becomes "save.bck"
  std::string DinamoConfig;      // from the container's markers
  std::string SomConfig;
  std::function<void(bool)> ZetHints;  // applies "showhin" to the running program
};

// Unpacks a container into DoelMap (made when missing). False when the
// container cannot be read or a file cannot be written.
bool LeesBackup(const std::string& Container, const std::string& DoelMap, const THerstelOpties& Opties);

// Restores a container as database Naam of the databases folder: unpacked
// into a new folder beside it, which then replaces the database folder (the
// old one goes to the trash). False, after a message, when the name is not
// a single folder name or any step fails; the database is then untouched.
bool HerstelContainer(const std::string& Container, const std::string& Naam, THerstelOpties Opties);

// The same for any filling: Vul fills a new folder beside the database
// folder Naam; only when it succeeds does that folder take Naam's place.
bool VervangDatabase(const std::string& Naam, const std::function<bool(const std::string& NieuweMap)>& Vul);

// Where the diskette drives' roots are; none on this platform (an empty
// text), tests give a folder.
extern std::function<std::string(char Station)> StationWortel;

// ---- the wizard ----

class Tf_bare : public QDialog {
 public:
  explicit Tf_bare(QWidget* Parent = nullptr);
  ~Tf_bare() override;

  // Names a back-up file to restore before the window shows.
  void ZetBackupBestand(const std::string& Bestand);
  // The automatic back-up of the open database (the window is not shown).
  bool AutomatischeBackup();

  // Writes "save.txt" of the open database (the main window's state writer).
  std::function<void()> SchrijfStand;
  // Applies the restored "show hints" switch.
  std::function<void(bool)> ZetHints;
  bool ToonHints = true;

  // Shows the first page (or runs on to the target page for a named file).
  void FormShow();
  // "< Terug" (false) and "Volgende >" (true).
  void ButNavClick(bool Volgende);
  bool ControleerPagina();
  void but_annuleerClick();
  int Pagina() const;

  QStackedWidget* nbk_pagina = nullptr;
  QPushButton *but_prev = nullptr, *but_next = nullptr, *but_annuleer = nullptr, *but_help = nullptr;
  QLabel* lbl_titel = nullptr;
  QRadioButton *rbt_backup = nullptr, *rbt_restore = nullptr;
  QComboBox* cmb_dbvan = nullptr;
  QRadioButton *rbt_todiskette = nullptr, *rbt_todirectory = nullptr;
  QComboBox* cmb_drivenaar = nullptr;
  QLineEdit* det_todirec = nullptr;
  QPushButton* but_todirec = nullptr;
  QCheckBox* chk_savestand = nullptr;
  QRadioButton *rbt_fromdiskette = nullptr, *rbt_fromdirectory = nullptr;
  QComboBox* cmb_drivevan = nullptr;
  QLineEdit* det_vandirec = nullptr;
  QPushButton* but_vandirec = nullptr;
  QListWidget* lst_opdisk = nullptr;
  QComboBox* cmb_sort = nullptr;
  QLineEdit *edt_dbnaam = nullptr, *edt_dbversie = nullptr, *edt_dbdatum = nullptr;
  QComboBox* cmb_dbnaar = nullptr;
  QCheckBox *chk_newdb = nullptr, *chk_laaddb = nullptr, *chk_laadsave = nullptr, *chk_laadglob = nullptr;

  // The file names parallel to lst_opdisk (empty for an old-layout folder).
  std::vector<std::string> Bestanden;

 protected:
  void done(int Resultaat) override;
  void showEvent(QShowEvent* e) override;

 private:
  void MaakPaginas();
  void ZetKnoppen();
  void KiesSoortChange();
  void VulBackupLijst();
  void cmb_dbnaarChange();
  bool MaakBackup();
  bool HerstelBackup();
  bool ZetBezig(bool Bezig);
  void RuimUitgepaktOp();
  void SchrijfKeuzes();
  std::string GekozenMap(bool Backup) const;
  std::string KiesMap(const char* Titel, QLineEdit* Veld);

  std::string bewaardeMap_;    // the remembered folder
  bool bewaardeStand_ = true;  // "BackupSave"
  std::string bewaardeSoort_ = "D";
  bool nieuweLayout_ = true;   // the list holds containers
  bool wortelDatabase_ = false;  // the list stands for a database in a drive's root
  char station_ = 0;           // the chosen drive, 0 in folder mode
  std::string startBestand_;   // the file named at start
  TBackupInfo info_;           // the examined back-up
  bool getoond_ = false;
  bool keuzesGeschreven_ = false;
};

}  // namespace u_f_bare
