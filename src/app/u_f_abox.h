#pragma once
// "Info": the modal about box with the program's name, version and build,
// and the version data of the connected command station.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ToviComm {
class TToviCom;
}

namespace u_f_abox {

// The version text of the command station in use ("Informatie
// versienummer(s) " and what the station or the settings tell).
std::string DigitaalSysteemInfo(ToviComm::TToviCom* Com);

class Tf_abox : public QDialog {
 public:
  Tf_abox(QWidget* Ouder, ToviComm::TToviCom* Com);

  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLineEdit* edt_buildnr = nullptr;
  QLabel* lbl_morvakin = nullptr;
  QLabel* URLLabel1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* but_digsys = nullptr;

  void but_digsysClick();

 private:
  ToviComm::TToviCom* com_;
};

}  // namespace u_f_abox
