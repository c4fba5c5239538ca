#pragma once
// The dialog "Instellingen per WDQ database": the settings that only a
// model-car database has (section "Vexly" of "zorv.ini"): the variable route
// with its limits, how the speed is chosen, the braking profiles, ten route
// alternatives with their cars, and the blocks that reset the timers.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace u_f_mdi { class Tf_mdi; }

namespace u_f_insr {

// A route alternative: "D" + route id, ",O" + description + ESC + time (s) +
// ESC + distance, then "," + the id of each car.
struct TAlternatief {
  int Route = -1;
  std::string Omschrijving;
  int Tijd = 0;
  int Afstand = 0;
  std::vector<int> Locs;
};
// Reads a text; items that are no number (of an older text whose description
// held a comma) are skipped. False for a text without a route.
bool LeesAlternatief(const std::string& Tekst, TAlternatief& Alt);
std::string SchrijfAlternatief(const TAlternatief& Alt);
// A description as it can be stored: without "," and ESC, at most 15 characters.
std::string ZuiverOmschrijving(const std::string& Tekst);

class Tf_insr : public QDialog {
 public:
  Tf_insr(u_f_mdi::Tf_mdi& Mdi, QWidget* Ouder = nullptr);

  QTabWidget* pagecontrol1 = nullptr;
  QComboBox* cmb_drgl = nullptr;
  QSpinBox* spn_mtijd = nullptr;
  QSpinBox* spn_mafst = nullptr;
  QComboBox* cmb_snelh = nullptr;
  QCheckBox* chk_aunood = nullptr;
  QCheckBox* chk_massasim = nullptr;
  QCheckBox* chk_toonrest = nullptr;
  QCheckBox* chk_tooncorr = nullptr;
  QSpinBox* spn_lmin = nullptr;
  QSpinBox* spn_lgem = nullptr;
  QSpinBox* spn_mas_opt = nullptr;
  QSpinBox* spn_mas_stop = nullptr;
  QSpinBox* spn_mas_lbl1 = nullptr;
  QSpinBox* spn_mas_lbl2 = nullptr;
  QSpinBox* spn_mas_lbl3 = nullptr;
  QComboBox* cmb_alt = nullptr;
  QComboBox* cmb_drgl_alt = nullptr;
  QSpinBox* spn_alt_mtijd = nullptr;
  QSpinBox* spn_alt_mafst = nullptr;
  QLineEdit* edt_alt_oms = nullptr;
  QListWidget* chk_locs_alt = nullptr;
  QListWidget* chk_blokken = nullptr;
  QListWidget* chk_blokken_act = nullptr;
  QLabel* lbl_locs_alt = nullptr;
  QLabel* lbl_blokken = nullptr;
  QLabel* lbl_blokken_act = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;

  int BasisHelpContext = 45000;
  std::string Alternatieven[10];
  int EersteAlternatief = 0;
  std::vector<std::string> BlokIds;

  void FormShow();
  void EnableItems();
  void cmb_altChange();
  void cmb_drgl_altChange();
  void but_okeClick();
  std::string SchrijfFout;

 private:
  void VerversHints();
  bool bezig_ = false;
  u_f_mdi::Tf_mdi& mdi_;
};

// Shows the dialog modally through the main window; true after OK.
bool ToonWdqInstellingen(u_f_mdi::Tf_mdi& Mdi);

}  // namespace u_f_insr
