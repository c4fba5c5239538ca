// The back-up/restore wizard.
#include "u_f_bare.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <filesystem>

#include "filenameedit.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_varia.h"
#include "veilig.h"
#include "u_wizard.h"

namespace u_f_bare {

namespace bare_wizard {

QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }

void Melding(const std::string& tekst) { platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing); }

// A name typed or pasted as a database name: letters, digits, '-' (and the
// '_' of test databases), one folder name.
bool IsToegestaneNaam(const std::string& naam) {
  if (!U_basis::IsEnkeleMapNaam(naam)) return false;
  for (char c : naam) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool DisketteAanwezig() { return !StationWortel('A').empty() || !StationWortel('B').empty(); }

}  // namespace bare_wizard

using namespace bare_wizard;

// The values double as page indexes of nbk_pagina and as indexes into the titles of ZetKnoppen, so
// MaakPaginas has to create the pages in this same order. ButNavClick counts on it too: it steps
// by one and jumps over the pages of the other branch.
enum Paginas { PagStart, PagNaarDisk, PagVanDisk, KiesLaadFromDB, KiesLaadToDB, PagKopieer, PagGelukt };

Tf_bare::Tf_bare(QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_bare");
  setWindowTitle(Q("Database back-up/restore wizard"));
  setModal(true);
  MaakPaginas();
}

Tf_bare::~Tf_bare() { RuimUitgepaktOp(); }

void Tf_bare::MaakPaginas() {
  QVBoxLayout* hoofd = u_wizard::MaakKader(this, lbl_titel, nbk_pagina, {});
  auto pagina = [this](const char* naam) { return u_wizard::NieuwePagina(nbk_pagina, naam); };
  // Creates a widget, stores it in the member passed by reference and sets its object name. Types
  // that can be built from a caption and a parent get the caption when one is given; combo boxes
  // and lists are made with the parent alone.
  auto maak = [this]<typename T>(T*& veld, const char* naam, const char* tekst = nullptr) {
    if constexpr (std::is_constructible_v<T, QString, QWidget*>)
      veld = tekst ? new T(Q(tekst), this) : new T(this);
    else
      veld = new T(this);
    veld->setObjectName(naam);
    return veld;
  };

  // 0: what to do
  QGridLayout* g = pagina("PagStart");
  g->addWidget(maak(rbt_backup, "rbt_backup", "Gegevens wegschrijven"), 0, 0);
  g->addWidget(maak(rbt_restore, "rbt_restore", "Gegevens teruglezen"), 1, 0);
  auto* uitleg = new QLabel(Q("Met deze wizard maak je een back-up van een database, of lees je een back-up terug."), this);
  uitleg->setWordWrap(true);
  g->addWidget(uitleg, 2, 0);
  g->setRowStretch(3, 1);

  // 1: back-up
  g = pagina("PagNaarDisk");
  g->addWidget(new QLabel(Q("Van database"), this), 0, 0);
  g->addWidget(maak(cmb_dbvan, "cmb_dbvan"), 0, 1, 1, 2);
  g->addWidget(maak(rbt_todiskette, "rbt_todiskette", "Naar diskette"), 1, 0);
  g->addWidget(maak(cmb_drivenaar, "cmb_drivenaar"), 1, 1);
  g->addWidget(maak(rbt_todirectory, "rbt_todirectory", "Naar directory op schijf of USB stick"), 2, 0);
  g->addWidget(maak(det_todirec, "det_todirec"), 2, 1);
  g->addWidget(maak(but_todirec, "but_todirec", "..."), 2, 2);
  g->addWidget(maak(chk_savestand, "chk_savestand", "Inclusief stand locomotieven"), 3, 0, 1, 3);
  uitleg = new QLabel(Q("Bij het wegschrijven naar een directory wordt een bestand aangemaakt met als naam: "
                        "'naam database' + extensie 'zip'."),
                      this);
  uitleg->setWordWrap(true);
  g->addWidget(uitleg, 4, 0, 1, 3);
  g->setRowStretch(5, 1);

  // 2: restore source
  g = pagina("PagVanDisk");
  g->addWidget(maak(rbt_fromdiskette, "rbt_fromdiskette", "Van diskette"), 0, 0);
  g->addWidget(maak(cmb_drivevan, "cmb_drivevan"), 0, 1);
  g->addWidget(maak(rbt_fromdirectory, "rbt_fromdirectory", "Van directory op schijf"), 1, 0);
  g->addWidget(maak(det_vandirec, "det_vandirec"), 1, 1);
  g->addWidget(maak(but_vandirec, "but_vandirec", "..."), 1, 2);
  g->setRowStretch(2, 1);

  // 3: which back-up
  g = pagina("KiesLaadFromDB");
  g->addWidget(new QLabel(Q("Terug te lezen database"), this), 0, 0);
  g->addWidget(maak(lst_opdisk, "lst_opdisk"), 1, 0, 1, 2);
  g->addWidget(new QLabel(Q("Lijst sorteren op "), this), 2, 0);
  g->addWidget(maak(cmb_sort, "cmb_sort"), 2, 1);
  cmb_sort->addItems({"Naam", "Naam (andersom)", "Datum", "Datum (andersom)"});

  // 4: where to
  g = pagina("KiesLaadToDB");
  g->addWidget(new QLabel(Q("Terug te lezen database"), this), 0, 0);
  g->addWidget(maak(edt_dbnaam, "edt_dbnaam"), 0, 1);
  g->addWidget(new QLabel(Q("Gemaakt met versie"), this), 1, 0);
  g->addWidget(maak(edt_dbversie, "edt_dbversie"), 1, 1);
  g->addWidget(new QLabel(Q("Aangemaakt op"), this), 2, 0);
  g->addWidget(maak(edt_dbdatum, "edt_dbdatum"), 2, 1);
  for (QLineEdit* e : {edt_dbnaam, edt_dbversie, edt_dbdatum}) e->setReadOnly(true);
  g->addWidget(new QLabel(Q("Kopieer naar database"), this), 3, 0);
  g->addWidget(maak(cmb_dbnaar, "cmb_dbnaar"), 3, 1);
  cmb_dbnaar->setEditable(true);
  cmb_dbnaar->setInsertPolicy(QComboBox::NoInsert);
  cmb_dbnaar->lineEdit()->setMaxLength(15);
  // The validator holds back typed text only, as setEditText bypasses it. IsToegestaneNaam, which
  // also accepts '_', therefore still has to check the name when the page is left.
  cmb_dbnaar->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9-]*"), cmb_dbnaar));
  g->addWidget(maak(chk_newdb, "chk_newdb", "Nieuwe database aanmaken"), 4, 0, 1, 2);
  g->addWidget(maak(chk_laaddb, "chk_laaddb", "Laad database na kopieren"), 5, 0, 1, 2);
  g->addWidget(maak(chk_laadsave, "chk_laadsave", "Inclusief locomotief standen"), 6, 0, 1, 2);
  g->addWidget(maak(chk_laadglob, "chk_laadglob", "Globale instellingen terugzetten"), 7, 0, 1, 2);
  chk_laaddb->setChecked(true);

  // 5: ready
  g = pagina("PagKopieer");
  uitleg = new QLabel(Q("Alles is klaar om te kunnen starten. Druk op volgende om de bestanden te kopi\xEBren."), this);
  uitleg->setWordWrap(true);
  g->addWidget(uitleg, 0, 0);
  g->setRowStretch(1, 1);

  // 6: done
  g = pagina("PagGelukt");
  g->addWidget(new QLabel(Q("Klaar"), this), 0, 0);
  g->setRowStretch(1, 1);

  hoofd->addLayout(u_wizard::MaakKnoppen(this, but_prev, but_next, but_annuleer, but_help));
  but_next->setDefault(true);

  for (const char* d : {"A", "B"}) {
    cmb_drivenaar->addItem(d);
    cmb_drivevan->addItem(d);
  }

  connect(but_prev, &QPushButton::clicked, this, [this] { ButNavClick(false); });
  connect(but_next, &QPushButton::clicked, this, [this] { ButNavClick(true); });
  connect(but_annuleer, &QPushButton::clicked, this, [this] { but_annuleerClick(); });
  for (QRadioButton* r : {rbt_backup, rbt_restore})
    connect(r, &QRadioButton::toggled, this, [this] { ZetKnoppen(); });
  for (QRadioButton* r : {rbt_todiskette, rbt_todirectory, rbt_fromdiskette, rbt_fromdirectory})
    connect(r, &QRadioButton::toggled, this, [this] { KiesSoortChange(); });
  connect(but_todirec, &QPushButton::clicked, this,
          [this] { KiesMap("Directory voor het wegschrijven backup database", det_todirec); });
  connect(but_vandirec, &QPushButton::clicked, this,
          [this] { KiesMap("Directory voor het teruglezen van een backup-database", det_vandirec); });
  // A new order matters only while the list is on screen, since ControleerPagina fills the list on
  // the way in. With a file named at start the list holds just that file, and rereading the folder
  // would replace it.
  connect(cmb_sort, &QComboBox::currentIndexChanged, this, [this] {
    if (Pagina() == KiesLaadFromDB && !startBestand_.empty()) return;
    if (Pagina() == KiesLaadFromDB) VulBackupLijst();
  });
  connect(cmb_dbnaar, &QComboBox::editTextChanged, this, [this] { cmb_dbnaarChange(); });
  // A folder is chosen only through the dialog.
  det_todirec->setReadOnly(true);
  det_vandirec->setReadOnly(true);
}

std::string Tf_bare::KiesMap(const char* Titel, QLineEdit* Veld) {
  QString map = QFileDialog::getExistingDirectory(this, Q(Titel), platform::DialoogStart(Veld->text()));
  if (!map.isEmpty()) Veld->setText(map);
  return A(map);
}

int Tf_bare::Pagina() const { return nbk_pagina->currentIndex(); }

void Tf_bare::ZetBackupBestand(const std::string& Bestand) { startBestand_ = Bestand; }

void Tf_bare::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!getoond_) FormShow();
}

void Tf_bare::FormShow() {
  getoond_ = true;
  std::vector<std::string> namen;
  U_basis::LeesMapInhoud(u_varia::BasisDir, false, namen);
  cmb_dbnaar->clear();
  cmb_dbvan->clear();
  for (const std::string& n : namen) {
    cmb_dbnaar->addItem(Q(n));
    cmb_dbvan->addItem(Q(n));
  }
  // Filling an empty combo box selects its first entry, which would offer an existing database as
  // the target to overwrite. Resetting index and text makes the target start blank.
  cmb_dbnaar->setCurrentIndex(-1);
  cmb_dbnaar->setEditText(QString());
  // Diskette drives exist only where the platform names their roots.
  const bool diskette = DisketteAanwezig();
  for (QWidget* w : {static_cast<QWidget*>(rbt_todiskette), static_cast<QWidget*>(rbt_fromdiskette),
                     static_cast<QWidget*>(cmb_drivenaar), static_cast<QWidget*>(cmb_drivevan)})
    w->setEnabled(diskette);

  // The stored choices.
  bewaardeMap_ = U_basis::LeesInstelling("Alg", "BackupDir", "");
  bewaardeStand_ = U_basis::LeesInstelling("Alg", "BackupSave", true);
  bewaardeSoort_ = U_basis::LeesInstelling("Alg", "BackupSoort", "D");
  {
    QSignalBlocker blok(cmb_sort);
    // A stored value outside 0 to 3 is pulled to the nearest end: 7 becomes 3 and -1 becomes 0.
    cmb_sort->setCurrentIndex(std::clamp(U_basis::LeesInstelling("Alg", "BackupSort", 0), 0, 3));
  }

  nbk_pagina->setCurrentIndex(PagStart);
  if (startBestand_.empty()) {
    chk_savestand->setChecked(u_varia::StandOptie);
    // MatchFixedString ignores letter case. If the open database is not in the list the index is
    // -1, the box stays empty and ControleerPagina asks for a choice.
    int i = cmb_dbvan->findText(Q(u_varia::DatabaseNaam), Qt::MatchFixedString);
    cmb_dbvan->setCurrentIndex(i);
    cmb_drivenaar->setCurrentIndex(0);
    cmb_drivevan->setCurrentIndex(0);
    ZetKnoppen();
    return;
  }
  // A file named at start: straight to the target page.
  rbt_restore->setChecked(true);
  rbt_fromdirectory->setChecked(true);
  // For "/media/stick/baan.bck" the folder becomes "/media/stick", Bestanden gets "baan.bck" and
  // the list shows "baan". A file name without a folder is looked for in ".".
  const size_t p = startBestand_.find_last_of('/');
  det_vandirec->setText(Q(p == std::string::npos ? std::string(".") : startBestand_.substr(0, p)));
  station_ = 0;
  nieuweLayout_ = true;
  wortelDatabase_ = false;
  const std::string naam = p == std::string::npos ? startBestand_ : startBestand_.substr(p + 1);
  const size_t punt = naam.rfind('.');
  lst_opdisk->clear();
  lst_opdisk->addItem(Q(punt == std::string::npos ? naam : naam.substr(0, punt)));
  lst_opdisk->setCurrentRow(0);
  Bestanden = {naam};
  {
    QSignalBlocker blok(cmb_sort);
    cmb_sort->setCurrentIndex(0);
  }
  nbk_pagina->setCurrentIndex(KiesLaadFromDB);
  ZetKnoppen();
  // Acts as if Next were pressed on the list page, so the named file goes through the same
  // examination as one picked by hand. On success the wizard stands on the target page.
  ButNavClick(true);
  // The file could not be used: the list is emptied and the navigation disabled, so that
  // cancelling is what remains.
  if (Pagina() != KiesLaadToDB) {
    lst_opdisk->clear();
    Bestanden.clear();
    but_next->setEnabled(false);
    but_prev->setEnabled(false);
    cmb_sort->setEnabled(false);
  }
}

void Tf_bare::ZetKnoppen() {
  const int p = Pagina();
  static const char* titels[] = {"Back-up / Restore", "Back-up", "Restore", "Restore", "Restore",
                                 "Kopi\xEBren bestanden", "Klaar"};
  lbl_titel->setText(Q(titels[p]));
  if (p == PagGelukt) {
    but_prev->setEnabled(false);
    but_next->setEnabled(false);
    but_annuleer->setText(Q("&Einde"));
    return;
  }
  but_annuleer->setText(Q("&Annuleer"));
  // With a file named at start, Back works from PagKopieer but not from the target page before it,
  // so the user cannot reach the source pages, which were skipped.
  but_prev->setEnabled(startBestand_.empty() ? p >= 1 : p >= PagKopieer);
  but_next->setEnabled(p != PagStart || rbt_backup->isChecked() || rbt_restore->isChecked());
}

// Diskette and folder exclude each other, so choosing one disables the fields of the other. The
// folder field is emptied for a diskette and refilled from bewaardeMap_ when the choice goes back
// to a folder; a folder already filled in is kept.
void Tf_bare::KiesSoortChange() {
  auto zet = [this](QRadioButton* diskette, QComboBox* drive, QLineEdit* map, QPushButton* knop) {
    const bool disk = diskette->isChecked();
    drive->setEnabled(disk);
    if (!disk) drive->setCurrentIndex(0);
    map->setEnabled(!disk);
    knop->setEnabled(!disk);
    if (disk)
      map->clear();
    else if (map->text().isEmpty())
      map->setText(Q(bewaardeMap_));
  };
  zet(rbt_todiskette, cmb_drivenaar, det_todirec, but_todirec);
  zet(rbt_fromdiskette, cmb_drivevan, det_vandirec, but_vandirec);
}

// Moves one page on or back and skips the pages of the branch that was not chosen. A back-up
// visits 0, 1, 5 and 6: from 1 the step to 2 is turned into 5, and back from 5 the step to 4 is
// turned into 1. A restore visits 0, 2, 3, 4, 5 and 6.
void Tf_bare::ButNavClick(bool Volgende) {
  int p = Pagina();
  const bool backup = rbt_backup->isChecked();
  if (Volgende) {
    // Going forward runs the check of the current page, and for PagKopieer that check is the
    // copying itself, so the last page is reached only after success. Going back checks nothing.
    if (!ControleerPagina()) return;
    ++p;
    if (p == PagNaarDisk && !backup) p = PagVanDisk;
    if (p == PagVanDisk && backup) p = PagKopieer;
  } else {
    if (p == PagStart) return;
    --p;
    if (p == PagNaarDisk && !backup) p = PagStart;
    if (p == KiesLaadToDB && backup) p = PagNaarDisk;
  }
  nbk_pagina->setCurrentIndex(p);
  ZetKnoppen();
}

// station_ holds the drive letter, or 0 for a folder, and must be set before this call. A drive
// yields its root plus ZorvDBNw; an empty result means that the drive has no root or that no
// folder was filled in.
std::string Tf_bare::GekozenMap(bool Backup) const {
  if (station_) {
    const std::string wortel = StationWortel(station_);
    return wortel.empty() ? std::string() : platform::MetSlash(wortel) + "ZorvDBNw";
  }
  return platform::Trim(A((Backup ? det_todirec : det_vandirec)->text()));
}

bool Tf_bare::ControleerPagina() {
  const int p = Pagina();
  const bool backup = rbt_backup->isChecked();
  const bool disketteMag = DisketteAanwezig();
  switch (p) {
    case PagStart: {
      if (!backup && !rbt_restore->isChecked()) {
        Melding("Er is nog niet gekozen wat er gedaan moet worden!");
        return false;
      }
      const bool disk = bewaardeSoort_ == "D" && disketteMag;
      if (backup) {
        chk_savestand->setChecked(bewaardeStand_);
        (disk ? rbt_todiskette : rbt_todirectory)->setChecked(true);
        cmb_drivenaar->setCurrentIndex(0);
      } else {
        (disk ? rbt_fromdiskette : rbt_fromdirectory)->setChecked(true);
        cmb_drivevan->setCurrentIndex(0);
      }
      // Called outright, because setChecked on a button that is already checked sends no toggled
      // signal and the fields would keep their old state.
      KiesSoortChange();
      return true;
    }
    case PagNaarDisk:
    case PagVanDisk: {
      QRadioButton* disk = p == PagNaarDisk ? rbt_todiskette : rbt_fromdiskette;
      QComboBox* drive = p == PagNaarDisk ? cmb_drivenaar : cmb_drivevan;
      if (disk->isChecked()) {
        station_ = A(drive->currentText()).c_str()[0];
        if (!U_basis::IsStationGereed(station_) || StationWortel(station_).empty() ||
            !platform::BestaatMap(StationWortel(station_))) {
          Melding("Er is geen diskette in de drive!");
          return false;
        }
      } else {
        // The zero must be set before GekozenMap is called, otherwise a drive chosen earlier would
        // still decide the folder.
        station_ = 0;
        const std::string map = GekozenMap(p == PagNaarDisk);
        if (map.empty()) {
          Melding("Geen directory geselecteerd!");
          return false;
        }
        if (!platform::BestaatMap(map)) {
          Melding("Directory komt niet voor!");
          return false;
        }
        bewaardeMap_ = map;
      }
      if (p == PagNaarDisk) {
        if (cmb_dbvan->currentIndex() < 0) {
          Melding("Er is geen database geselecteerd!");
          cmb_dbvan->setFocus();
          return false;
        }
        return true;
      }
      VulBackupLijst();
      if (lst_opdisk->count() == 0) {
        Melding(std::string("Er is geen Zorvalen-backup gevonden ") + (station_ ? "op de diskette!" : "in de directory!"));
        return false;
      }
      return true;
    }
    case KiesLaadFromDB: {
      const int rij = lst_opdisk->currentRow();
      if (rij < 0 || !lst_opdisk->currentItem()->isSelected()) {
        Melding("Nog kiezen welke database je wilt teruglezen!");
        return false;
      }
      std::string tekst = A(lst_opdisk->item(rij)->text());
      // In the two date orders 22 characters stand before the name and are cut off: an entry of 26
      // characters leaves its last 4 as the name. A file named at start was listed by its name
      // alone and is left whole.
      if (cmb_sort->currentIndex() >= 2 && startBestand_.empty()) tekst = tekst.size() > 22 ? tekst.substr(22) : "";
      edt_dbnaam->setText(Q(tekst));
      cmb_dbnaar->setEditText(Q(GeefDatabaseNaam(tekst, u_varia::TestModus)));
      cmb_dbnaarChange();
      // Must come before info_ is overwritten: the path of the previously unpacked folder would be
      // lost with it, and that folder would stay on disk.
      RuimUitgepaktOp();
      const std::string bestand = rij < static_cast<int>(Bestanden.size()) ? Bestanden[rij] : std::string();
      if (bestand.empty()) {
        info_ = TBackupInfo();  // a copied database folder of the old layout
      } else {
        const std::string map = station_ ? GekozenMap(false) : platform::Trim(A(det_vandirec->text()));
        info_ = OnderzoekBackup(platform::MetSlash(map) + bestand);
      }
      edt_dbversie->setText(Q(info_.Versie));
      edt_dbdatum->setText(Q(info_.Datum));
      // The ticks are cleared for each picked back-up and can be set only if it holds that part,
      // so a choice made for an earlier pick does not carry over.
      chk_laadsave->setChecked(false);
      chk_laadglob->setChecked(false);
      chk_laadsave->setEnabled(info_.HeeftStand);
      chk_laadglob->setEnabled(info_.HeeftGlobaal);
      if (!info_.Fout.empty()) {
        Melding(info_.Fout);
        return false;
      }
      return true;
    }
    case KiesLaadToDB: {
      const std::string naam = platform::Trim(A(cmb_dbnaar->currentText()));
      if (naam.empty()) {
        Melding("Je moet nog nieuwe databasenaam invullen!");
        cmb_dbnaar->setFocus();
        return false;
      }
      if (platform::KleineLettersAscii(naam) == "demo" || !IsToegestaneNaam(naam)) {
        Melding("Deze naam is niet toegestaan!");
        cmb_dbnaar->setFocus();
        return false;
      }
      cmb_dbnaarChange();
      // An enabled box means that the name is not in the list. Asking for the tick keeps a
      // mistyped name from silently becoming a new database.
      if (chk_newdb->isEnabled() && !chk_newdb->isChecked()) {
        Melding("Wanneer de database niet voorkomt moet de indicatie \"aanmaken\" zijn geactiveerd!");
        chk_newdb->setFocus();
        return false;
      }
      return true;
    }
    case PagKopieer: {
      ZetBezig(true);
      bool gelukt = false;
      // A std::exception from the copying is shown and counts as failure, so the wizard stays on
      // this page. Catching it here also lets ZetBezig(false) run, which gives the buttons back.
      try {
        gelukt = backup ? MaakBackup() : HerstelBackup();
      } catch (const std::exception& e) {
        platform::Bericht(e.what(), platform::BerichtSoort::Fout);
      }
      ZetBezig(false);
      return gelukt;
    }
    default:
      return true;
  }
}

void Tf_bare::cmb_dbnaarChange() {
  const QString naam = cmb_dbnaar->currentText().trimmed();
  // Matching ignores letter case, so "baan" counts as existing when the list has "Baan".
  const bool nieuw = cmb_dbnaar->findText(naam, Qt::MatchFixedString) < 0;
  // Only a real change of the name resets the tick.
  if (chk_newdb->property("naam").toString() == naam && chk_newdb->property("naam").isValid()) return;
  // The last handled name is kept as a property of the tick box. The isValid test above lets the
  // first call through even for an empty name, because an unset property also reads as an empty
  // text.
  chk_newdb->setProperty("naam", naam);
  chk_newdb->setEnabled(nieuw);
  // The tick is set by itself only in test mode, for a new name that begins with '_'; another
  // change of name clears it.
  chk_newdb->setChecked(u_varia::TestModus && nieuw && naam.startsWith('_'));
}

bool Tf_bare::ZetBezig(bool Bezig) {
  for (QPushButton* k : {but_prev, but_next, but_annuleer}) k->setEnabled(!Bezig);
  // The work that follows keeps the event loop waiting; handling pending events first gets the
  // disabled buttons drawn before it starts.
  if (Bezig) QApplication::processEvents();
  return Bezig;
}

// Fills lst_opdisk and Bestanden side by side: row n of the list belongs to Bestanden[n], so the
// two have to be changed together.
void Tf_bare::VulBackupLijst() {
  lst_opdisk->clear();
  Bestanden.clear();
  nieuweLayout_ = true;
  wortelDatabase_ = false;
  std::vector<std::string> toon;
  const uint8_t volgorde = static_cast<uint8_t>(std::max(0, cmb_sort->currentIndex()));
  const std::string map = GekozenMap(false);
  U_basis::LeesBackupLijst(map, 63, &toon, volgorde, &Bestanden);
  if (station_ && toon.empty()) {
    // The older diskette layouts: copied database folders.
    const std::string wortel = platform::MetSlash(StationWortel(station_));
    nieuweLayout_ = false;
    U_basis::LeesBackupLijst(wortel + "ZorvDB", 16, &toon, volgorde, nullptr);
    // Copied folders have no container file. The empty names keep both lists equally long and
    // later tell ControleerPagina that there is no file to examine.
    Bestanden.assign(toon.size(), std::string());
    // Last resort on a diskette: the root itself is a database folder. The list then shows a
    // placeholder, and wortelDatabase_ tells HerstelBackup not to take that text for a folder
    // name.
    if (toon.empty() && U_basis::IsDatabaseMap(wortel)) {
      toon = {"** Naam onbekend **"};
      Bestanden = {std::string()};
      wortelDatabase_ = true;
    }
  }
  for (const std::string& t : toon) lst_opdisk->addItem(Q(t));
  if (lst_opdisk->count() == 1) lst_opdisk->setCurrentRow(0);
}

bool Tf_bare::MaakBackup() {
  const std::string naam = A(cmb_dbvan->currentText());
  if (!IsToegestaneNaam(naam)) {
    Melding("Er is geen database geselecteerd!");
    return false;
  }
  const std::string bron = U_basis::GeefDatabaseMap(naam, false);
  std::string doel = GekozenMap(true);
  if (station_) U_basis::MaakMap(doel);
  // Leading underscores are left out of the file name: "_proef" is written as "proef.bck".
  std::string bestand = naam;
  while (!bestand.empty() && bestand.front() == '_') bestand.erase(0, 1);
  const std::string backupNaam = platform::MetSlash(doel) + bestand + ".bck";
  TBackupOpties opties;
  opties.MetStand = chk_savestand->isChecked();
  opties.ToonHints = ToonHints;
  if (u_varia::DigitaalSysteem == 7 && platform::BestaatBestand(u_varia::DinamoConfig))
    opties.DinamoConfig = u_varia::DinamoConfig;
  if (platform::BestaatBestand(u_varia::SomConfig1)) opties.SomConfig = u_varia::SomConfig1;
  const std::string save = platform::ZoekInMap(bron, "save.txt");
  bool tijdelijkeStand = false;
  // The state is written just for this back-up, and only if it was asked for, no save.txt exists
  // yet, and the database is the open one and not the demo. The file is removed again after the
  // back-up, so that it does not stay behind in the database folder.
  if (opties.MetStand && !platform::BestaatBestand(save) && !u_varia::DemoDatabase &&
      platform::GelijkZonderCase(naam, u_varia::DatabaseNaam) && SchrijfStand) {
    SchrijfStand();
    // Becomes true only on this path, where no save.txt existed before, so a state file that was
    // already there is not deleted below.
    tijdelijkeStand = platform::BestaatBestand(save);
  }
  const bool gelukt = SchrijfBackup(bron, backupNaam, opties);
  if (tijdelijkeStand) std::remove(save.c_str());
  return gelukt;
}

bool Tf_bare::HerstelBackup() {
  const std::string naam = platform::Trim(A(cmb_dbnaar->currentText()));
  THerstelOpties opties;
  opties.LaadStand = chk_laadsave->isChecked();
  opties.LaadGlobaal = chk_laadglob->isChecked();
  // Folders are found without regard to letter case, so the names are compared so too.
  opties.IsOpenDatabase = !u_varia::DemoDatabase && platform::GelijkZonderCase(naam, u_varia::DatabaseNaam);
  opties.DinamoConfig = info_.DinamoConfig;
  opties.SomConfig = info_.SomConfig;
  opties.ZetHints = ZetHints;
  if (!info_.Container.empty()) {
    // A copy of the container, so a removable medium may go.
    QTemporaryDir kopieMap(QDir::tempPath() + "/zorvalen-bck-XXXXXX");
    const std::string kopie = kopieMap.path().toStdString() + "/herstel.bck";
    auto inhoud = platform::LeesBestand(info_.Container);
    // Three things can fail here: making the temporary folder, reading the container and writing
    // the copy. Each ends the restore before HerstelContainer is given the target name.
    if (!kopieMap.isValid() || !inhoud || !platform::SchrijfBestandVeilig(kopie, *inhoud)) {
      platform::Bericht("De database kan helaas niet van de diskette worden gelezen!", platform::BerichtSoort::Fout);
      return false;
    }
    // kopieMap deletes its folder at the end of this block, which is after HerstelContainer has
    // returned, so the copy exists for as long as it is being read.
    return HerstelContainer(kopie, naam, opties);
  }
  // The older diskette layout: a copied database folder.
  if (!station_) return false;
  const std::string wortel = platform::MetSlash(StationWortel(station_));
  const int rij = lst_opdisk->currentRow();
  const std::string sub = A(lst_opdisk->item(rij)->text());
  // The list text is used as a folder name, so it must be a single name that cannot lead out of
  // ZorvDB. For a database in the root the text is a placeholder and is not used.
  if (!wortelDatabase_ && !U_basis::IsEnkeleMapNaam(sub)) return false;
  const std::string bron = wortelDatabase_ ? wortel : wortel + "ZorvDB/" + sub;
  return VervangDatabase(naam, [&](const std::string& map) { return U_basis::KopieerDatabase(bron, map); });
}

// Closes the wizard under both captions of the button. The result is accepted only after a
// finished restore, when the open database was replaced or the restored one is to be loaded;
// otherwise it is rejected.
void Tf_bare::but_annuleerClick() {
  if (Pagina() == PagGelukt && rbt_restore->isChecked()) {
    const std::string naam = platform::Trim(A(cmb_dbnaar->currentText()));
    const bool open = !u_varia::DemoDatabase && platform::GelijkZonderCase(naam, u_varia::DatabaseNaam);
    if (open || chk_laaddb->isChecked()) {
      if (chk_laaddb->isChecked()) U_basis::SchrijfInstelling("Alg", "dbnaam", naam);
      accept();
      return;
    }
  }
  reject();
}

void Tf_bare::SchrijfKeuzes() {
  // Stores the choices at most once per window, and nothing at all while no folder is known.
  if (keuzesGeschreven_ || bewaardeMap_.empty()) return;
  keuzesGeschreven_ = true;
  const bool backup = rbt_backup->isChecked();
  U_basis::SchrijfInstelling("Alg", "BackupDir", bewaardeMap_);
  U_basis::SchrijfInstelling("Alg", "BackupSave", chk_savestand->isChecked());
  const bool disk = backup ? rbt_todiskette->isChecked() : rbt_fromdiskette->isChecked();
  U_basis::SchrijfInstelling("Alg", "BackupSoort", disk ? "D" : "S");
  U_basis::SchrijfInstelling("Alg", "backupSort", std::max(0, cmb_sort->currentIndex()));
}

// QDialog brings accept, reject and the close button here, so the choices are stored and the
// unpacked folder is removed whichever way the user closes the window.
void Tf_bare::done(int Resultaat) {
  SchrijfKeuzes();
  RuimUitgepaktOp();
  QDialog::done(Resultaat);
}

// Can be called repeatedly, since an emptied path makes the next call return at once. A failed
// delete ends up in ec and is ignored instead of thrown, which matters because the destructor
// calls this too.
void Tf_bare::RuimUitgepaktOp() {
  if (info_.UitgepaktMap.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(info_.UitgepaktMap, ec);
  info_.UitgepaktMap.clear();
  info_.Container.clear();
}

// Runs without the window being shown, so it takes its options from u_varia and not from the
// widgets. Returns false without writing when no back-up folder is set or the folder does not
// exist, for instance because a USB stick was taken out.
bool Tf_bare::AutomatischeBackup() {
  if (u_varia::AutoBck.empty() || !platform::BestaatMap(u_varia::AutoBck)) return false;
  const std::string naam = GeefAutomatischeBackupNaam(u_varia::AutoBck, u_varia::DatabaseNaam, u_varia::BckUniek,
                                                      QDateTime::currentDateTime());
  TBackupOpties opties;
  opties.MetStand = u_varia::BckStand;
  opties.ToonHints = ToonHints;
  if (u_varia::DigitaalSysteem == 7 && platform::BestaatBestand(u_varia::DinamoConfig))
    opties.DinamoConfig = u_varia::DinamoConfig;
  if (platform::BestaatBestand(u_varia::SomConfig1)) opties.SomConfig = u_varia::SomConfig1;
  const bool gelukt =
      SchrijfBackup(U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase), naam, opties);
  // With bewaardeMap_ empty SchrijfKeuzes stores nothing, so the automatic back-up leaves the
  // wizard's remembered choices alone.
  bewaardeMap_.clear();
  return gelukt;
}

}  // namespace u_f_bare
