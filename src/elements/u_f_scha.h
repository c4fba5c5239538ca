/*
 * Declares the switch dialog with its public widgets, the one-time load at first show and the
 * write-back on OK.
 */
#pragma once
// "Schakelaar eigenschappen": the property dialog of a switch.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QSpinBox;
class QDoubleSpinBox;
class QComboBox;
class QCheckBox;
class QLineEdit;
class QGroupBox;
class QPushButton;

namespace Wissels { class TSchakelaar; }

namespace u_f_scha {

class Tf_scha : public QDialog {
 public:
  explicit Tf_scha(Wissels::TSchakelaar* eigenaar, QWidget* parent = nullptr);
  ~Tf_scha() override;

  static constexpr int HelpContext = 22600;

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QSpinBox* spn_schakelnr;
  QCheckBox* chk_foutaangesloten;
  QLabel* Label3;
  QDoubleSpinBox* spn_krachttijd;
  QLabel* Label4;
  QLabel* Label5;
  QComboBox* cmb_functiedecsrt;
  QLabel* Label6;
  QLineEdit* edt_hint;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  void FormShow();
  void OKBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Not owned: the dialog reads from it in FormShow and writes to it in OKBtnClick.
  Wissels::TSchakelaar* eigenaar_;
  // Filled together with cmb_functiedecsrt and passed along whenever its choice is set or read, so
  // the two must not be changed separately.
  std::vector<std::string> codes_;
  bool getoond_ = false;
};

}  // namespace u_f_scha
