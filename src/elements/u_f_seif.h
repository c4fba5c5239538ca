/*
 * Declares the signal dialog, which loads its fields at first show, adapts them when the decoder
 * kind changes and writes them back on OK.
 */
#pragma once
// "Sein eigenschappen": the property dialog of a signal.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QSpinBox;
class QDoubleSpinBox;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace Wissels { class TSein; }

namespace u_f_seif {

class Tf_seif : public QDialog {
 public:
  explicit Tf_seif(Wissels::TSein* eigenaar, QWidget* parent = nullptr);
  ~Tf_seif() override;

  static constexpr int HelpContext = 22300;

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QComboBox* cmb_richting;
  QLabel* Label2;
  QSpinBox* spn_seinnummer;
  QCheckBox* chk_foutaangesloten;
  QLabel* Label3;
  QDoubleSpinBox* spn_krachttijd;
  QLabel* Label4;
  QLabel* Label5;
  QComboBox* cmb_functiedecsrt;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  void FormShow();
  void OKBtnClick();
  // Runs on combo changes after loading; it may reset the number field to 0.
  void cmb_functiedecsrtChange();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Wissels::TSein* eigenaar_;
  std::vector<std::string> codes_;   // decoder-kind codes in combo order
  // Has two uses: it limits loading to the first show and holds back the combo handler until
  // loading is done.
  bool getoond_ = false;
};

}  // namespace u_f_seif
