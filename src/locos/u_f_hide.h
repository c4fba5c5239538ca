#pragma once
// "Toon locomotieven": the dialog in which the operator picks hidden rows
// of the locomotive overview to show again.
#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace u_lok { class TLokRij; }
namespace u_f_over { class Tf_over; }

namespace u_f_hide {

class Tf_hide : public QDialog {
 public:
  Tf_hide(QWidget* Ouder, u_f_over::Tf_over* Overzicht);

  QListWidget* lst_hide = nullptr;
  QLabel* lbl_kopje = nullptr;
  QCheckBox* chk_kenmerkdecoder = nullptr;
  QPushButton* but_ok = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  QPushButton* but_all = nullptr;

  // The hidden rows, in the overview's order.
  void VulLijst();
  // OK while something is selected; All while not everything is.
  void lst_hideClick();
  // Selects every item; the dialog stays open.
  void but_allClick();
  // The locos of the selected items.
  std::vector<u_lok::TLokRij*> GekozenLokken() const;

 private:
  u_f_over::Tf_over* over_;
};

}  // namespace u_f_hide
