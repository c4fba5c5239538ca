/*
 * Declares a dialog that edits one uncoupler: showEvent calls FormShow once to load the values,
 * and OKBtnClick writes them back.
 */
#pragma once
// "Ontkoppel eigenschappen": the property dialog of an uncoupler.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QSpinBox;
class QDoubleSpinBox;
class QComboBox;
class QRadioButton;
class QGroupBox;
class QFrame;
class QPushButton;

namespace Wissels { class TOntkoppel; class TWisselPre; }

namespace u_f_ontk {

class Tf_ontk : public QDialog {
 public:
  explicit Tf_ontk(Wissels::TOntkoppel* eigenaar, QWidget* parent = nullptr);
  ~Tf_ontk() override;

  static constexpr int HelpContext = 22400;

  QGroupBox* GroupBox5;
  // Slot 0 stays nullptr, so loops must start at 1.
  std::array<Wissels::TOntkoppel*, 5> ont_bas{};   // samples 1..4
  QLabel* Label1;
  QSpinBox* spn_ontknummer;
  QRadioButton* rbt_rechtdoor;
  QRadioButton* rbt_afbuigend;
  QLabel* Label39;
  QDoubleSpinBox* spn_krachttijd;
  QLabel* Label2;
  QLabel* Label5;
  QComboBox* cmb_functiedecsrt;
  Wissels::TOntkoppel* Ontkoppel1;   // the preview
  QFrame* bev_selectie;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  void FormShow();
  void ont_basMouseDown(Wissels::TWisselPre* Sender);
  void OKBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Not owned; it has to outlive the dialog.
  Wissels::TOntkoppel* eigenaar_;
  // Filled together with cmb_functiedecsrt and passed along with it to turn the selected row into
  // a decoder code.
  std::vector<std::string> codes_;
  bool getoond_ = false;
};

}  // namespace u_f_ontk
