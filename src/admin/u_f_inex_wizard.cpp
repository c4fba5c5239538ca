// The wizard "Exporteer / importeer gegevens".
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
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_inex.h"
#include "u_varia.h"
#include "u_wizard.h"

namespace u_f_inex {

namespace inex_wizard {

// Q and A carry text between the byte strings of the records and settings and the QString of the
// widgets.
QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }
// Qt separates the filters of a file dialog with a double semicolon.
constexpr const char* Filter = "All files (*.*);;Zorvalen exportfiles (*.dba)";

// The values are used as page indexes, so their order must match the order of the pagina() calls
// in the constructor and of the titles in ZetKnoppen.
enum Paginas { AlgStart, ex_locselec, ex_filenaam, im_bestand, im_wat, StartBew, klaar };

bool Aangevinkt(QListWidget* l) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

// Keeps the record id in the item itself, because a sorted list shows rows in another order than
// the records. Uitvoeren reads the ids back from there. The item is in the list from its
// construction on, so the settings after that can already emit itemChanged.
void VoegToe(QListWidget* l, const QString& tekst, int32_t id) {
  auto* item = new QListWidgetItem(tekst, l);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(Qt::UserRole, id);
}

// A lone "/" is kept, so the root folder does not turn into an empty string.
std::string ZonderSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace inex_wizard

using namespace inex_wizard;

// Called when the user leaves the import file page. It compares folders before reading anything;
// on success Uit holds the records that the choice page lists and Importeer later uses.
std::string ControleerImportBestand(const std::string& Pad, TImportBestand& Uit) {
  const size_t p = Pad.find_last_of('/');
  const std::string map = p == std::string::npos ? std::string(".") : Pad.substr(0, p);
  const std::string open = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  // Compared without closing slashes and without regard to case, so "/Data/db" and "/data/db/"
  // count as the same folder.
  if (platform::GelijkZonderCase(ZonderSlash(map), ZonderSlash(open)))
    return "Importeren vanuit de huidige actieve database heeft geen zin. De locomotieven staan al in de database!";
  // LeesImportBestand only appends, so records of a file tried before must go first.
  Uit = TImportBestand();
  if (!LeesImportBestand(Pad, Uit)) return "Het bestand '" + Pad + "' kan niet worden gelezen.";
  // Passes when the file brings its own types or the open database has at least one, so that there
  // is some type to give to the locos.
  if (Uit.Types.empty() && (!u_varfil::LijstType || u_varfil::LijstType->Count() == 0))
    return "Je moet eerst minimaal 1 treintype invoeren, voordat je locomotieven kan importeren!";
  return {};
}

// Builds all pages once and connects their signals. The lists and most import fields are filled
// later by ControleerPagina, as the user moves from page to page.
Tf_inex::Tf_inex(QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_inex");
  setWindowTitle(Q("Exporteer / importeer gegevens"));
  setModal(true);
  QVBoxLayout* hoofd = u_wizard::MaakKader(this, lbl_titel, nbk_pagina, {});
  auto pagina = [this](const char* naam) { return u_wizard::NieuwePagina(nbk_pagina, naam); };
  // Creates a widget, stores it in the given member and names it. It returns the pointer, so the
  // call fits straight into addWidget.
  auto maak = [this]<typename T>(T*& veld, const char* naam, const char* tekst = nullptr) {
    // Decided at compile time: types such as QPushButton accept a text and a parent, while
    // QListWidget and QComboBox accept no text. A null tekst uses the constructor with only a
    // parent.
    if constexpr (std::is_constructible_v<T, QString, QWidget*>)
      veld = tekst ? new T(Q(tekst), this) : new T(this);
    else
      veld = new T(this);
    veld->setObjectName(naam);
    return veld;
  };
  auto label = [this](const char* t) {
    auto* l = new QLabel(Q(t), this);
    l->setWordWrap(true);
    return l;
  };

  QGridLayout* g = pagina("AlgStart");
  g->addWidget(maak(rbt_export, "rbt_export", "Exporteren"), 0, 0);
  g->addWidget(maak(rbt_import, "rbt_import", "Importeren"), 1, 0);
  g->setRowStretch(2, 1);

  g = pagina("ex_locselec");
  g->addWidget(maak(lst_lokeigen, "lst_lokeigen"), 0, 0, 1, 2);
  g->addWidget(maak(Button1, "Button1", "Selecteer alle locomotieven"), 1, 0);
  g->addWidget(maak(chk_inctreintype, "chk_inctreintype", "Inclusief treintype(s)"), 2, 0, 1, 2);

  g = pagina("ex_filenaam");
  g->addWidget(label("Bestandsnaam:"), 0, 0);
  g->addWidget(maak(edt_tofile, "edt_tofile"), 0, 1);
  auto* kiesNaar = new QPushButton("...", this);
  g->addWidget(kiesNaar, 0, 2);
  g->addWidget(maak(chk_explafb, "chk_explafb", "Inclusief locomotief afbeeldingen"), 1, 0, 1, 3);
  g->addWidget(maak(chk_explinfo, "chk_explinfo", "Inclusief locomotief 'info'"), 2, 0, 1, 3);
  g->setRowStretch(3, 1);
  // Pictures go along only to a diskette.
  chk_explafb->setEnabled(false);

  g = pagina("im_bestand");
  g->addWidget(label("Bestandsnaam:"), 0, 0);
  g->addWidget(maak(edt_fromfile, "edt_fromfile"), 0, 1);
  auto* kiesVan = new QPushButton("...", this);
  g->addWidget(kiesVan, 0, 2);
  g->setRowStretch(1, 1);

  g = pagina("im_wat");
  g->addWidget(label("Kies hier welke locomotieven jij wilt importeren:"), 0, 0, 1, 2);
  g->addWidget(maak(chk_lstloko, "chk_lstloko"), 1, 0, 1, 2);
  // Sorted by name, so a row number says nothing about the position in bestand_.Lokos; the id in
  // the item does.
  chk_lstloko->setSortingEnabled(true);
  g->addWidget(maak(but_alllocs, "but_alllocs", "Selecteer alle locomotieven"), 2, 0);
  g->addWidget(label("Default treintype"), 3, 0);
  g->addWidget(maak(cmb_imptreintype, "cmb_imptreintype"), 3, 1);
  g->addWidget(maak(chk_impdeftype, "chk_impdeftype", "Altijd toekennen"), 4, 0, 1, 2);
  g->addWidget(maak(chk_implocactief, "chk_implocactief", "Locomotieven activeren"), 5, 0, 1, 2);
  g->addWidget(label("Directory voor plaatjes"), 6, 0);
  g->addWidget(maak(det_impdir, "det_impdir"), 6, 1);

  g = pagina("StartBew");
  g->addWidget(label("Alles is klaar om te starten. Druk op volgende om daadwerkelijk te starten met het im- of "
                     "exporteren."),
               0, 0);
  g->setRowStretch(1, 1);
  g = pagina("klaar");
  g->addWidget(label("Klaar"), 0, 0);
  g->setRowStretch(1, 1);

  hoofd->addLayout(u_wizard::MaakKnoppen(this, but_prev, but_next, but_annuleer, but_help, "&Annuleren"));

  // The last function tells the button code whether the wizard has reached its final page.
  u_wizard::KoppelKnoppen(this, but_prev, but_next, but_annuleer, [this](bool v) { ButNavClick(v); },
                          [this] { return Pagina() == klaar; });
  for (QRadioButton* r : {rbt_export, rbt_import})
    connect(r, &QRadioButton::toggled, this, [this] { ZetKnoppen(); });
  for (QLineEdit* e : {edt_tofile, edt_fromfile})
    connect(e, &QLineEdit::textChanged, this, [this] { ZetKnoppen(); });
  // Only the import list updates the next button while ticking. On the export list that button
  // stays enabled, and ControleerPagina holds the page when nothing is ticked.
  connect(chk_lstloko, &QListWidget::itemChanged, this, [this] { ZetKnoppen(); });
  connect(edt_tofile, &QLineEdit::textChanged, this, [this] {
    const bool disk = OpDiskette(platform::Trim(A(edt_tofile->text())));
    chk_explafb->setEnabled(disk);
    // Unticked as well as disabled, because Uitvoeren reads only the tick when it fills
    // MetPlaatjes.
    if (!disk) chk_explafb->setChecked(false);
  });
  // Only ticks, so a second click does not clear the choice.
  auto alles = [](QListWidget* l) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Checked);
  };
  connect(Button1, &QPushButton::clicked, this, [this, alles] { alles(lst_lokeigen); });
  connect(but_alllocs, &QPushButton::clicked, this, [this, alles] { alles(chk_lstloko); });
  connect(kiesNaar, &QPushButton::clicked, this, [this] {
    QString f = QFileDialog::getSaveFileName(this, Q("Naam exportbestand"), platform::DialoogStart(edt_tofile->text()), Filter);
    // A path without any dot gets the extension, so "loks" becomes "loks.dba". An empty result
    // means the dialog was cancelled, and the field keeps its text.
    if (!f.isEmpty()) edt_tofile->setText(f.endsWith(".dba", Qt::CaseInsensitive) || f.contains('.') ? f : f + ".dba");
  });
  connect(kiesVan, &QPushButton::clicked, this, [this] {
    QString f = QFileDialog::getOpenFileName(this, Q("Bestandsnaam"), platform::DialoogStart(edt_fromfile->text()), Filter);
    if (!f.isEmpty()) edt_fromfile->setText(f);
  });
}

int Tf_inex::Pagina() const { return nbk_pagina->currentIndex(); }

// Starts the wizard on the first show only. Hiding and showing the dialog again, or calling
// FormShow beforehand, does not send the user back to the first page from here.
void Tf_inex::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!getoond_) FormShow();
}

void Tf_inex::FormShow() {
  getoond_ = true;
  nbk_pagina->setCurrentIndex(AlgStart);
  ZetKnoppen();
}

// Derives title and buttons from the current page and its fields, so it must run after each page
// change and each edit that decides whether the user may go on.
void Tf_inex::ZetKnoppen() {
  const int p = Pagina();
  static const char* titels[] = {"Export / Import", "Exporteer data", "Exporteer data", "Importeer data",
                                 "Importeer data",  "",               "Klaar"};
  // The start page is shared by both paths, so its title follows the chosen radio button; its
  // entry in the table is empty and not used.
  lbl_titel->setText(p == StartBew ? Q(rbt_export->isChecked() ? "Exporteer data" : "Importeer data") : Q(titels[p]));
  // At the end only the cancel button remains, now labelled as the way out; the early return keeps
  // the code below from enabling the others.
  if (p == klaar) {
    but_prev->setEnabled(false);
    but_next->setEnabled(false);
    but_annuleer->setText(Q("&Einde"));
    return;
  }
  but_annuleer->setText(Q("&Annuleren"));
  but_prev->setEnabled(p != AlgStart);
  bool volgende = true;
  if (p == AlgStart) volgende = rbt_export->isChecked() || rbt_import->isChecked();
  if (p == ex_filenaam) volgende = !edt_tofile->text().trimmed().isEmpty();
  if (p == im_bestand) volgende = !edt_fromfile->text().trimmed().isEmpty();
  if (p == im_wat) volgende = Aangevinkt(chk_lstloko);
  but_next->setEnabled(volgende);
}

// Runs when the user presses next. Besides checking the current page it fills the one that
// follows, and on the start page it does the actual work. False keeps the user where he is.
bool Tf_inex::ControleerPagina() {
  auto melding = [](const std::string& t) {
    platform::Bericht(t, platform::BerichtSoort::Waarschuwing);
    return false;
  };
  switch (Pagina()) {
    case AlgStart:
      if (rbt_export->isChecked()) {
        // Rebuilt each time export is chosen on the first page, so ticks from an earlier pass are
        // gone.
        lst_lokeigen->clear();
        if (u_varfil::LijstLoko)
          for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
            VoegToe(lst_lokeigen, Q(u_varfil::LijstLoko->Strings(i)), u_varfil::LijstLoko->Records(i)->id);
      }
      return rbt_export->isChecked() || rbt_import->isChecked();
    case ex_locselec:
      return Aangevinkt(lst_lokeigen);
    case ex_filenaam:
      return !platform::Trim(A(edt_tofile->text())).empty();
    case im_bestand: {
      const std::string pad = platform::Trim(A(edt_fromfile->text()));
      if (pad.empty()) return false;
      // bestand_ must outlive this page: Uitvoeren hands the same records to Importeer without
      // reading the file again.
      const std::string fout = ControleerImportBestand(pad, bestand_);
      if (!fout.empty()) {
        platform::Bericht(fout, platform::BerichtSoort::Fout);
        return false;
      }
      {
        // Without the blocker every added item would run ZetKnoppen through itemChanged. The
        // braces end the blocking once the list is filled.
        QSignalBlocker blok(chk_lstloko);
        chk_lstloko->clear();
        for (const auto& l : bestand_.Lokos) VoegToe(chk_lstloko, Q(l->naam), l->id);
      }
      chk_implocactief->setChecked(true);
      cmb_imptreintype->clear();
      if (u_varfil::LijstType)
        for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
          cmb_imptreintype->addItem(Q(u_varfil::LijstType->Strings(i)), u_varfil::LijstType->Records(i)->id);
      // A combo box selects its first item by itself when filled; undoing that makes the user pick
      // a default type, which the next page's check demands.
      cmb_imptreintype->setCurrentIndex(-1);
      const bool types = cmb_imptreintype->count() > 0;
      cmb_imptreintype->setEnabled(types);
      // Ticked when the open database has types, so types from the file are imported only after
      // the user unticks it. Without types it is off and locked.
      chk_impdeftype->setChecked(types);
      chk_impdeftype->setEnabled(types);
      // A general picture folder fixes the destination, so the field is then only shown. Otherwise
      // the folder saved last time is offered.
      det_impdir->setEnabled(u_varia::PlaatjesDir.empty());
      std::string map = u_varia::PlaatjesDir;
      if (map.empty() && u_varia::IniFile) map = u_varia::IniFile->ReadString("Instellingen", "bitmapdir", "c:\\");
      // "c:\" stood for the top of the disk: here the home folder.
      if (map.empty() || map == "c:\\") map = A(QDir::homePath());
      det_impdir->setText(Q(map));
      return true;
    }
    case im_wat: {
      // With no types in the open database the box is disabled and this check is passed; Uitvoeren
      // then sends 0 as default type.
      if (cmb_imptreintype->isEnabled() && cmb_imptreintype->currentIndex() < 0)
        return melding("Kies nog default treintype!");
      const std::string map = platform::Trim(A(det_impdir->text()));
      if (!platform::BestaatMap(map)) return melding("De directory voor de plaatjes komt niet voor!");
      // Remembered as the proposal for the next import, but only when the user could choose the
      // folder himself.
      if (u_varia::PlaatjesDir.empty() && u_varia::IniFile) u_varia::IniFile->WriteString("Instellingen", "bitmapdir", map);
      return true;
    }
    case StartBew: {
      // Must come before processEvents, which also handles waiting clicks: with the buttons
      // disabled, a second click cannot start the work again. ZetKnoppen restores them afterwards.
      for (QPushButton* k : {but_prev, but_next}) k->setEnabled(false);
      QApplication::processEvents();
      const bool gelukt = Uitvoeren();
      ZetKnoppen();
      return gelukt;
    }
    default:
      return true;
  }
}

// Turns the state of the widgets into a TExport or TImportKeuze and runs it. A failed export shows
// its message and returns false, which keeps the wizard on the start page so the user can go back
// and change something.
bool Tf_inex::Uitvoeren() {
  if (rbt_export->isChecked()) {
    TExport e;
    for (int i = 0; i < lst_lokeigen->count(); ++i)
      if (lst_lokeigen->item(i)->checkState() == Qt::Checked)
        e.Lokos.push_back(lst_lokeigen->item(i)->data(Qt::UserRole).toInt());
    e.MetTypes = chk_inctreintype->isChecked();
    e.MetInfo = chk_explinfo->isChecked();
    e.MetPlaatjes = chk_explafb->isChecked();
    e.Bestand = platform::Trim(A(edt_tofile->text()));
    const std::string fout = Exporteer(e);
    if (!fout.empty()) platform::Bericht(fout, platform::BerichtSoort::Fout);
    return fout.empty();
  }
  TImportKeuze k;
  // Collects the old ids as they stand in the import file; Importeer assigns the new ones.
  for (int i = 0; i < chk_lstloko->count(); ++i)
    if (chk_lstloko->item(i)->checkState() == Qt::Checked) k.Gekozen.insert(chk_lstloko->item(i)->data(Qt::UserRole).toInt());
  k.DefaultType = cmb_imptreintype->currentIndex() >= 0 ? cmb_imptreintype->currentData().toInt() : 0;
  k.AltijdToekennen = chk_impdeftype->isChecked();
  k.Activeren = chk_implocactief->isChecked();
  k.PlaatjesMap = platform::Trim(A(det_impdir->text()));
  // Passed on as it is. It may be empty, since Importeer tests it before calling.
  k.BijwerkenLokRij = BijwerkenLokRij;
  Importeer(platform::Trim(A(edt_fromfile->text())), bestand_, k);
  return true;
}

// Export runs through pages 0, 1, 2, 5, 6 and import through 0, 3, 4, 5, 6. Only the jumps are
// spelled out; the other moves go one page up or down.
void Tf_inex::ButNavClick(bool Volgende) {
  int p = Pagina();
  const bool export_ = rbt_export->isChecked();
  if (Volgende) {
    // On the start page this call carries out the export or import, so the final page is reached
    // only after it returns true.
    if (!ControleerPagina()) return;
    if (p == AlgStart)
      p = export_ ? ex_locselec : im_bestand;
    else if (p == ex_filenaam)
      p = StartBew;
    else
      ++p;
  } else {
    if (p == AlgStart || p == klaar) return;
    // One page down from here would be the export file page, so the import path returns to the
    // first page directly.
    if (p == im_bestand)
      p = AlgStart;
    else if (p == StartBew && export_)
      p = ex_filenaam;
    else
      --p;
  }
  if (p == AlgStart) {
    // Both choices start unticked whenever the page shows.
    for (QRadioButton* r : {rbt_export, rbt_import}) {
      // Qt does not let the ticked button of an exclusive group be unticked, so exclusivity is
      // lifted for a moment and then restored.
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
  }
  // The page must change first, because ZetKnoppen asks Pagina() which page it is setting up.
  nbk_pagina->setCurrentIndex(p);
  ZetKnoppen();
}

}  // namespace u_f_inex
