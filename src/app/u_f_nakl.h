#pragma once
// The dialog "Naam kleurenschema's": the name of a new or renamed colour
// scheme, or a scheme to import from the settings file of another database.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace u_f_nakl {

// Why a scheme name cannot be used; empty when it can. Bestaand: the names
// in the list (compared without regard to case); MetImport: a scheme is being
// imported, so an existing name may be reused for it.
std::string SchemaNaamFout(const std::string& Naam, const std::vector<std::string>& Bestaand, bool MetImport);

class Tf_nakl : public QDialog {
 public:
  explicit Tf_nakl(QWidget* Ouder = nullptr);

  QLineEdit* edt_naam = nullptr;       // "&Schemanaam"
  QComboBox* cmb_database = nullptr;   // "&Import database"
  QComboBox* cmb_schema = nullptr;     // "&kleurenschema"
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  void ZetBestaandeNamen(const std::vector<std::string>& Lijst);
  void ZetNaam(const std::string& Tekst);
  // The name entered; empty with an import: the imported scheme's name.
  std::string GeefNaam() const;
  // Empty, or the settings file of the chosen database, ESC and the scheme.
  std::string GeefImport() const;

  void cmb_databaseChange();
  void ControleerOk();

 private:
  std::string ImportBestand() const;
  std::vector<std::string> bestaand_;
};

}  // namespace u_f_nakl
