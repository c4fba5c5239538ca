#pragma once
// The dialog "Instellingen netwerk": the network client's five settings of
// the open database (section "Netwerk" of the program-wide settings file).
#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace u_f_netw {

class Tf_netw : public QDialog {
 public:
  // OkToegestaan: the open database may be changed (not the demo database).
  Tf_netw(QWidget* Ouder, bool OkToegestaan);

  QGroupBox* grp_divers = nullptr;    // "Diverse zaken"
  QLineEdit* edt_naam = nullptr;      // "PC-&naam server"
  QSpinBox* spn_poort = nullptr;      // "&Poortnummer"
  QDoubleSpinBox* spn_netrust = nullptr;  // "&Aanvraag iedere" (seconds)
  QDoubleSpinBox* spn_netcont = nullptr;  // "&Controle netwerk" (seconds, 0 = none)
  QComboBox* cmb_netafsl = nullptr;   // "&Ontvang afsluiten"
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  // Shows the current values.
  void FormCreate(bool OkToegestaan);
  // Writes the five keys for the open database and closes with OK.
  void but_okeClick();
};

}  // namespace u_f_netw
