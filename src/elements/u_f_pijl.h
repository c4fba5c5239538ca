/*
 * Holds the widgets and the load and save steps for editing one arrow in place; the widgets are Qt
 * children of the dialog and are deleted with it.
 */
#pragma once
// "Pijl eigenschappen": the property dialog of an arrow.
#include <QDialog>

class QLabel;
class QSpinBox;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace Wissels { class TPijl; }

namespace u_f_pijl {

class Tf_pijl : public QDialog {
 public:
  explicit Tf_pijl(Wissels::TPijl* eigenaar, QWidget* parent = nullptr);
  ~Tf_pijl() override;

  static constexpr int HelpContext = 23100;

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QSpinBox* spn_pijlgraden;
  QLabel* Label2;
  QSpinBox* spn_pijlgrootte;
  QCheckBox* chk_pijltoonalleenbezet;
  QCheckBox* chk_pijlvrijmetblok;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  void FormShow();
  void OKBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Wissels::TPijl* eigenaar_;
  // Set at the first show event, so that FormShow does not overwrite edits later.
  bool getoond_ = false;
};

}  // namespace u_f_pijl
