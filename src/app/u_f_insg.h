#pragma once
// The dialog "Globale instellingen": the program-wide switches of section
// "Alg" of "zorv.dba" that apply to every database.
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace u_f_mdi { class Tf_mdi; }

namespace u_f_insg {

class Tf_insg : public QDialog {
 public:
  Tf_insg(u_f_mdi::Tf_mdi& Mdi, QWidget* Ouder = nullptr);

  QLineEdit* det_autobck = nullptr;
  QLineEdit* det_htmlexport = nullptr;
  QComboBox* cmb_htmlclear = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  QCheckBox* Vink(const std::string& Sleutel) const;

  // Fills every control from the values in use.
  void FormCreate();
  // Writes every key (the back-up folder must exist) and closes with OK.
  void but_okeClick();
  // A folder that is set but does not exist: the message, the edit keeps the focus.
  bool detExit(QLineEdit* Veld);
  // The first failed write, empty when all were written.
  std::string SchrijfFout;

 private:
  u_f_mdi::Tf_mdi& mdi_;
};

// Shows the dialog modally through the main window; true after OK.
bool ToonGlobaleInstellingen(u_f_mdi::Tf_mdi& Mdi);

}  // namespace u_f_insg
