/*
 * Declares a dialog that puts a turntable copy beside a track spinner, text fields, a combo box, a
 * check box and four buttons, with one handler for each kind of input.
 */
#pragma once
// "Tekenen van de draaischijf": editing the tracks of a turntable.
#include <QDialog>

class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QLabel;

namespace TvSpin { class TTvSpin; }
namespace Wissels { class TDraaischijf; }

namespace u_f_drab {

class Tf_drab : public QDialog {
 public:
  explicit Tf_drab(QWidget* parent = nullptr);
  ~Tf_drab() override;

  // The widget pointers down to but_cancel have no initialiser, so the constructor has to assign
  // each of them before a handler or event can use it.
  Wissels::TDraaischijf* Draaischijf1;   // the drawing copy
  QLineEdit* edt_pootnr;
  TvSpin::TTvSpin* spn_spoornr;
  QLineEdit* edt_indi_basis;
  QComboBox* cmb_bztpunt;
  QCheckBox* chk_overkant;
  QLineEdit* edt_indi_over;
  QPushButton* but_new;
  QPushButton* but_delete;
  QPushButton* but_oke;
  QPushButton* but_cancel;

  void ZetType(uint8_t t);
  void WerkKnoppenBij(bool SelecteerEerste);
  void ToonSpoor();   // the WM_DraaischijfSpoor handler
  void spn_spoornrChange();
  void chk_overkantClick();
  void edt_indi_basisChange();
  void edt_indi_overChange();
  void cmb_bztpuntChange();
  void but_newClick();
  void but_deleteClick();

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;

 private:
  bool bezig_ = false;
};

}  // namespace u_f_drab
