// The dialog "Naam kleurenschema's". A scheme name becomes part of a section
// name of "zorv.ini" ("[Kleuren-<name>]") and an item of a list: characters
// that end a section name or a list item, outer blanks and the name of the
// built-in scheme are refused, and names are compared without regard to case
// as the file compares its sections.
#include "u_f_nakl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varia.h"

namespace u_f_nakl {

using platform::NaarAnsi;
using platform::NaarQString;

// The tests run in order and the first that fails supplies the message, so the name reaches the
// comparison with the list only after its form is accepted.
std::string SchemaNaamFout(const std::string& Naam, const std::vector<std::string>& Bestaand, bool MetImport) {
  if (Naam.empty()) return "Er is geen naam opgegeven.";
  // ESC is refused as well because GeefImport puts it between the file and the scheme name.
  if (Naam.find_first_of(",[]=\x1b") != std::string::npos)
    return "Een naam van een kleurenschema mag geen , [ ] of = bevatten.";
  if (platform::Trim(Naam) != Naam) return "Een naam van een kleurenschema mag niet met een spatie beginnen of eindigen.";
  if (platform::GelijkZonderCase(Naam, "default")) return "De naam \"default\" is van het standaard kleurenschema.";
  // An import skips only this comparison. The tests above still apply, so a scheme called
  // "Default" cannot be imported under its own name.
  if (!MetImport)
    for (const std::string& b : Bestaand)
      if (platform::GelijkZonderCase(b, Naam)) return "Er bestaat al een kleurenschema \"" + b + "\".";
  return {};
}

Tf_nakl::Tf_nakl(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_nakl");
  setWindowTitle(NaarQString("Naam kleurenschema's"));
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edt_naam = new QLineEdit(this);
  edt_naam->setObjectName("edt_naam");
  cmb_database = new QComboBox(this);
  cmb_database->setObjectName("cmb_database");
  cmb_schema = new QComboBox(this);
  cmb_schema->setObjectName("cmb_schema");
  form->addRow(NaarQString("&Schemanaam"), edt_naam);
  form->addRow(NaarQString("&Import database"), cmb_database);
  form->addRow(NaarQString("&kleurenschema"), cmb_schema);
  lay->addLayout(form);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton("OK", this);
  but_oke->setDefault(true);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  knoppen->addStretch(1);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  lay->addLayout(knoppen);
  // The check is repeated at the click, so the dialog closes with OK only if the fields are valid
  // at that moment.
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] {
    ControleerOk();
    if (but_oke->isEnabled()) accept();
  });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(edt_naam, &QLineEdit::textChanged, this, [this] { ControleerOk(); });
  // Adding the first item to an empty combo box changes its index from -1 to 0 and fires this
  // signal. cmb_databaseChange thus already runs while the list below is being filled, so every
  // widget it touches must exist before this point.
  QObject::connect(cmb_database, &QComboBox::currentIndexChanged, this, [this] { cmb_databaseChange(); });
  QObject::connect(cmb_schema, &QComboBox::currentIndexChanged, this, [this] { ControleerOk(); });

  // The other databases, sorted, with "-" first.
  std::vector<std::string> namen;
  if (!u_varia::BasisDir.empty()) U_basis::LeesMapInhoud(u_varia::BasisDir, false, namen);
  // The open database is left out of the import list, whatever the case of its folder name.
  namen.erase(std::remove_if(namen.begin(), namen.end(),
                             [](const std::string& n) { return platform::GelijkZonderCase(n, u_varia::DatabaseNaam); }),
              namen.end());
  std::sort(namen.begin(), namen.end());
  cmb_database->addItem("-");
  for (const std::string& n : namen) cmb_database->addItem(NaarQString(n));
  cmb_database->setCurrentIndex(0);
  // Index 0 is already current after the filling, so setCurrentIndex sends no signal; this call
  // settles the scheme list and the OK button explicitly.
  cmb_databaseChange();
}

void Tf_nakl::ZetBestaandeNamen(const std::vector<std::string>& Lijst) {
  // A name already entered is judged again against the new list, so ZetNaam and ZetBestaandeNamen
  // may be called in either order.
  bestaand_ = Lijst;
  ControleerOk();
}

void Tf_nakl::ZetNaam(const std::string& Tekst) { edt_naam->setText(NaarQString(Tekst)); }

std::string Tf_nakl::ImportBestand() const {
  // Index 0 is the "-" item and -1 means no selection; both stand for no import.
  if (cmb_database->currentIndex() <= 0) return {};
  const std::string map = u_varia::BasisDir + "/" + NaarAnsi(cmb_database->currentText());
  const std::string bestand = platform::ZoekInMap(map, "zorv.ini");
  return U_basis::BestaatBestand(bestand) ? bestand : std::string();
}

// Gives a result only when the file exists and a scheme is selected, which makes it the dialog's
// test for an import. Database "Club" with scheme "Nacht" gives the path of Club's settings file,
// ESC, "Nacht".
std::string Tf_nakl::GeefImport() const {
  const std::string bestand = ImportBestand();
  if (bestand.empty() || cmb_schema->currentIndex() < 0) return {};
  return bestand + '\x1b' + NaarAnsi(cmb_schema->currentText());
}

std::string Tf_nakl::GeefNaam() const {
  const std::string naam = NaarAnsi(edt_naam->text());
  // A typed name goes before the imported one, so a scheme can be imported under another name.
  // Blanks are not trimmed here; SchemaNaamFout refuses them instead.
  if (naam.empty() && !GeefImport().empty()) return NaarAnsi(cmb_schema->currentText());
  return naam;
}

void Tf_nakl::cmb_databaseChange() {
  // The old schemes must go first, or a database without a settings file would keep showing those
  // of the previous choice. Clearing and filling can fire ControleerOk in between; the call at the
  // end decides the final state.
  cmb_schema->clear();
  const std::string bestand = ImportBestand();
  if (!bestand.empty()) {
    platform::TIniFile ini(bestand);
    for (const std::string& s : ini.ReadSections()) {
      const std::string klein = platform::KleineLetters(s);
      // The prefix is 8 characters long and is tested in lower case, but the name is cut from the
      // original text: "KLEUREN-Nacht" gives "Nacht". A section named just "Kleuren-" has no
      // scheme name and is skipped.
      if (klein.rfind("kleuren-", 0) == 0 && s.size() > 8) cmb_schema->addItem(NaarQString(s.substr(8)));
    }
  }
  cmb_schema->setEnabled(cmb_schema->count() > 0);
  cmb_schema->setCurrentIndex(cmb_schema->count() ? 0 : -1);
  ControleerOk();
}

void Tf_nakl::ControleerOk() {
  const bool metImport = !GeefImport().empty();
  // The effective name is tested, so an empty field is accepted when the imported scheme's own
  // name is usable. The tooltip gives the reason for a disabled OK button and is emptied when
  // there is none.
  const std::string fout = SchemaNaamFout(GeefNaam(), bestaand_, metImport);
  but_oke->setEnabled(fout.empty());
  but_oke->setToolTip(NaarQString(fout));
}

}  // namespace u_f_nakl
