#pragma once
// "Opzoeken": asks for a decoder address and optionally a decoder kind; the
// designer then finds the elements that use it.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace u_f_zoek {

class Tf_zoek : public QDialog {
 public:
  explicit Tf_zoek(QWidget* Ouder = nullptr);

  QSpinBox* TvSpin1 = nullptr;
  QComboBox* cmb_functiedec = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  std::vector<int> Codes;   // beside cmb_functiedec; -1 for "N.v.t."

  int GeefAdres() const;
  // -1 for "N.v.t." (or nothing chosen), else the chosen kind's code.
  int GeefFunctieSoort() const;
  // OK: refused without an address.
  void OKBtnClick();
};

}  // namespace u_f_zoek
