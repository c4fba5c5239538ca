// The dialog "Globale instellingen". It shows the values the program uses
// and on OK writes every key of its table back to section "Alg" of the
// program-wide settings file, in table order; the caller reads "Alg" again.
#include "u_f_insg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_mdi.h"
#include "u_instellingen.h"
#include "u_varia.h"

namespace u_f_insg {

namespace v = u_varia;
using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// A check box of the dialog: its key, caption, group and the value shown.
struct TInsgVink {
  // It serves twice: as the key in section "Alg" and, behind "chk_", as the object name by which
  // Vink finds the box. Two rows with the same key would make Vink return the same box for both.
  const char* Sleutel;
  const char* Tekst;
  int Groep;  // 0 "Divers", 1 "HTML-export", 2 back-up
  // Gives the state the box must show, so for an inverted key the negation is already made here. A
  // lambda without captures fits this plain pointer; what it needs of the main window comes in as
  // the argument.
  bool (*Waarde)(const u_f_mdi::Tf_mdi&);
  // Only but_okeClick looks at this flag, to turn the state back before writing.
  bool Omgekeerd = false;  // the box shows the negation of the key
};

// The row order is both the order of the boxes within their group and the order of writing. A new
// switch needs just a row here, with a group from 0 to 2, because building, filling and saving all
// loop over this table.
const TInsgVink kInsgVinken[] = {
    {"autostart", "&Automatisch starten ", 0, [](const u_f_mdi::Tf_mdi&) { return U_basis::LeesInstelling("Alg", "autostart", false); }},
    {"showhint", "&Toon hints", 0, [](const u_f_mdi::Tf_mdi& m) { return m.Instellingen().ToonHints; }},
    {"noscrnsave", "&Geen screensaver bij rijden", 0, [](const u_f_mdi::Tf_mdi&) { return v::NoScrnSave; }},
    {"createall", "Min&der resource gebruik", 0, [](const u_f_mdi::Tf_mdi&) { return !v::CreateAll; }, true},
    {"autoopb", "Automatisch &opbouwen", 0, [](const u_f_mdi::Tf_mdi&) { return v::AutoOpb; }},
    {"baanfg", "&Baanoverzicht op voorgrond", 0, [](const u_f_mdi::Tf_mdi&) { return v::BaanFg; }},
    {"nocommprt", "Te&sten zonder communicatie", 0, [](const u_f_mdi::Tf_mdi&) { return v::NoCommPrt; }},
    {"meldwin", "&Melding in venster", 0, [](const u_f_mdi::Tf_mdi&) { return v::MeldWin; }},
    {"prscale", "&Uitrekken grafische print", 0, [](const u_f_mdi::Tf_mdi&) { return v::PrScale; }},
    {"comlog", "&Communicatielogging klein", 0, [](const u_f_mdi::Tf_mdi&) { return U_basis::LeesInstelling("Alg", "comlog", false); }},
    {"markinactief", "Mark&eer inactieve regels", 0, [](const u_f_mdi::Tf_mdi&) { return v::MarkInactief; }},
    {"reccount", "Records te&llen", 0, [](const u_f_mdi::Tf_mdi&) { return v::RecCount; }},
    {"cyclustune", "Automatisc&he cycli tuning", 0, [](const u_f_mdi::Tf_mdi&) { return v::CyclusTune; }},
    {"rijwinopen", "Rijwindow(s) hero&penen", 0, [](const u_f_mdi::Tf_mdi&) { return v::RijWinOpen; }},
    {"zetpcuit", "&Zet pc uit bij afsluiten", 0, [](const u_f_mdi::Tf_mdi&) { return v::ZetPcUit; }},
    {"opstelnegeer", "Opstellen: negeer wachttijd", 0, [](const u_f_mdi::Tf_mdi&) { return v::OpstelNegeer; }},
    {"bckuniek", "Opslaan met unieke &naam", 2, [](const u_f_mdi::Tf_mdi&) { return v::BckUniek; }},
    {"bckstand", "&Inclusief de locomotief standen", 2, [](const u_f_mdi::Tf_mdi&) { return v::BckStand; }},
    {"htmluniek", "Opslaan met unieke &naam", 1, [](const u_f_mdi::Tf_mdi&) { return v::HtmlUniek; }},
};

// An empty text means that no folder is set, and that is accepted; only a folder that is filled in
// has to exist.
bool InsgMapBestaat(const std::string& map) { return map.empty() || platform::BestaatMap(map); }

}  // namespace

// Builds the controls first and calls FormCreate last, because that looks up each box by its
// object name. Without Ouder the main window is the parent.
Tf_insg::Tf_insg(u_f_mdi::Tf_mdi& Mdi, QWidget* Ouder) : QDialog(Ouder ? Ouder : &Mdi), mdi_(Mdi) {
  setObjectName("f_insg");
  setWindowTitle(NaarQString("Globale instellingen"));
  setProperty("HelpContext", 35500);
  auto* lay = new QVBoxLayout(this);
  // Indexed by the Groep of a row, so the titles below have to stay in the same order as the group
  // numbers.
  QFormLayout* groepen[3];
  const char* titels[3] = {"Divers", "HTML-export", "Automatisch back-up maken "};
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(NaarQString(titels[g]), this);
    groepen[g] = new QFormLayout(box);
    lay->addWidget(box);
  }
  for (const TInsgVink& r : kInsgVinken) {
    auto* c = new QCheckBox(NaarQString(r.Tekst), this);
    c->setObjectName(QString("chk_") + r.Sleutel);
    groepen[r.Groep]->addRow(c);
  }
  det_autobck = new QLineEdit(this);
  det_autobck->setObjectName("det_autobck");
  // The boxes of the group are already in place, so inserting at row 0 puts the folder above them.
  // The HTML folder below is placed in the same way.
  groepen[2]->insertRow(0, NaarQString("Actuele database bij afsluiten Zorvalen &wegschrijven in "), det_autobck);
  det_htmlexport = new QLineEdit(this);
  det_htmlexport->setObjectName("det_htmlexport");
  groepen[1]->insertRow(0, NaarQString("Map &voor tijdelijke bestanden"), det_htmlexport);
  cmb_htmlclear = new QComboBox(this);
  cmb_htmlclear->setObjectName("cmb_htmlclear");
  // The position in this list is the number stored under "htmlclear": 0, 1 or 2. Changing the
  // order would change the meaning of settings already saved.
  cmb_htmlclear->addItems({"Niet verwijderen", "Verwijderen van schijf", "Verplaats naar prullenbak"});
  groepen[1]->addRow(NaarQString("Schonen van bestanden"), cmb_htmlclear);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  but_oke = new QPushButton("OK", this);
  but_oke->setDefault(true);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  but_help = new QPushButton("Help", this);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  lay->addLayout(knoppen);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // editingFinished comes on Enter and when the edit loses the focus, so a wrong folder is
  // reported while the user is still in the dialog.
  for (QLineEdit* e : {det_autobck, det_htmlexport})
    QObject::connect(e, &QLineEdit::editingFinished, this, [this, e] { detExit(e); });
  for (QLineEdit* e : {det_autobck, det_htmlexport}) platform::MaakBladerbaar(e, true);
  FormCreate();
}

// Gives null for a key that has no box; the callers here use the result unchecked, so they may
// pass only keys of kInsgVinken.
QCheckBox* Tf_insg::Vink(const std::string& Sleutel) const {
  return findChild<QCheckBox*>(QString::fromStdString("chk_" + Sleutel));
}

void Tf_insg::FormCreate() {
  for (const TInsgVink& r : kInsgVinken) Vink(r.Sleutel)->setChecked(r.Waarde(mdi_));
  // While ma_centrale is ticked the box can't be changed, but it keeps showing its value and OK
  // still writes that value.
  Vink("nocommprt")->setEnabled(!(mdi_.ma_centrale && mdi_.ma_centrale->isChecked()));
  det_autobck->setText(NaarQString(v::AutoBck));
  det_htmlexport->setText(NaarQString(v::HtmlExport));
  // A stored number outside 0..2 has no entry in the list and is shown as the first one, so 5
  // becomes 0 and OK then writes 0.
  cmb_htmlclear->setCurrentIndex(v::HtmlClear >= 0 && v::HtmlClear <= 2 ? v::HtmlClear : 0);
}

bool Tf_insg::detExit(QLineEdit* Veld) {
  if (InsgMapBestaat(NaarAnsi(Veld->text()))) return true;
  platform::Bericht("De directory komt niet voor!", platform::BerichtSoort::Fout);
  Veld->setFocus();
  return false;
}

// Checks the back-up folder before anything is written: on a wrong folder the dialog stays open
// and the settings file is untouched. After that the dialog closes whether or not all the writes
// succeed.
void Tf_insg::but_okeClick() {
  if (!InsgMapBestaat(NaarAnsi(det_autobck->text()))) {
    platform::Bericht("De back-up directory komt niet voor!", platform::BerichtSoort::Fout);
    return;
  }
  // Every key in table order, into one file; the first failure is told once.
  U_basis::MaakMap(U_basis::BepaalDataMap());
  platform::TIniFile ini(U_basis::BepaalDataMap() + "zorv.dba");
  SchrijfFout.clear();
  // Takes the result of each write and keeps the text of the first failure only. The loop goes on
  // after a failure, so the other keys still get their chance.
  auto fout = [&](bool gelukt) {
    if (!gelukt && SchrijfFout.empty()) SchrijfFout = "\"" + ini.FileName() + "\": " + ini.Fout();
  };
  for (const TInsgVink& r : kInsgVinken) {
    // The two folders are not rows of the table. Each is written just ahead of the box it belongs
    // with, "autobck" before "bckuniek" and "htmlexport" before "htmluniek", which fixes their
    // place in the order of the keys.
    if (std::string(r.Sleutel) == "bckuniek") fout(ini.WriteString("Alg", "autobck", NaarAnsi(det_autobck->text())));
    if (std::string(r.Sleutel) == "htmluniek")
      fout(ini.WriteString("Alg", "htmlexport", NaarAnsi(det_htmlexport->text())));
    const bool aan = Vink(r.Sleutel)->isChecked();
    // For "createall" a ticked box stands for less use of resources, so ticked writes false and
    // unticked writes true.
    fout(ini.WriteBool("Alg", r.Sleutel, r.Omgekeerd ? !aan : aan));
  }
  // A combo box without a selection has index -1; that is written as 0.
  fout(ini.WriteInteger("Alg", "htmlclear", std::max(0, cmb_htmlclear->currentIndex())));
  if (!SchrijfFout.empty()) {
    mdi_.SchrijfLog(64, "Globale instellingen: opslaan mislukt in " + SchrijfFout);
    platform::Bericht("De globale instellingen konden niet worden opgeslagen in " + SchrijfFout,
                      platform::BerichtSoort::Fout);
  }
  accept();
}

// True tells the caller that OK closed the dialog, not that every key was stored: a failed write
// has been reported by then, and the keys that did succeed still have to be read again.
bool ToonGlobaleInstellingen(u_f_mdi::Tf_mdi& Mdi) {
  Tf_insg dialoog(Mdi);
  Mdi.ToonModaal(dialoog);
  return dialoog.result() == QDialog::Accepted;
}

}  // namespace u_f_insg
