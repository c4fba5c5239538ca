#pragma once
// "Wissel eigenschappen": the property dialog of a turnout. Samples of every
// turnout shape; a click selects one and copies it to the preview Wissel1,
// OK writes the choice and the numbers back into the owner turnout.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QSpinBox;
class QDoubleSpinBox;
class QComboBox;
class QCheckBox;
class QGroupBox;
class QFrame;
class QPushButton;

namespace Wissels { class TWissel; class TWisselPre; }

namespace u_f_wisf {

class Tf_wisf : public QDialog {
 public:
  explicit Tf_wisf(Wissels::TWissel* eigenaar, QWidget* parent = nullptr);
  ~Tf_wisf() override;

  static constexpr int HelpContext = 22200;

  QLabel* lbl_wisselnummer;
  QSpinBox* spn_wisselnummer;
  QLabel* lbl_wisselnrdrieweg;
  QSpinBox* spn_wisselnrdrieweg;
  QLabel* lbl_functiedecsrt;
  QComboBox* cmb_functiedecsrt;
  QCheckBox* chk_foutaangesloten;
  QCheckBox* chk_foutaangdrie;
  QLabel* lbl_krachttijd;
  QDoubleSpinBox* spn_krachttijd;
  QLabel* lbl_sec;
  QCheckBox* chk_kwdubbelenkel;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox3;
  Wissels::TWissel* Wissel1;                 // the preview, outside the visible area
  std::array<Wissels::TWissel*, 39> wis_bas{};   // samples 1..38
  QFrame* bev_selectie;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  void FormShow();
  void wis_basMouseDown(Wissels::TWisselPre* Sender);
  void WerkBesturingBij();
  void but_okeClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Wissels::TWissel* eigenaar_;
  std::vector<std::string> codes_;   // decoder-kind codes parallel to the combo
  bool getoond_ = false;
  bool bezig_ = false;
};

}  // namespace u_f_wisf
