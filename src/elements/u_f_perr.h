#pragma once
// "Perron eigenschappen": the property dialog of a platform. Changes show on
// the platform at once; closing without OK puts the old shape back.
#include <QDialog>
#include <string>

#include "kleur.h"

class QLabel;
class QListWidget;
class QSpinBox;
class QCheckBox;
class QPushButton;

namespace Wissels { class TPerron; }
namespace ChooseColor { class TChooseColor; }

namespace u_f_perr {

class Tf_perr : public QDialog {
 public:
  explicit Tf_perr(Wissels::TPerron* eigenaar, QWidget* parent = nullptr);
  ~Tf_perr() override;

  static constexpr int HelpContext = 23000;

  QLabel* Label1;
  QListWidget* lst_coor;
  QLabel* Label2;
  QSpinBox* spn_valx;
  QLabel* Label3;
  QSpinBox* spn_valy;
  QPushButton* but_voeg;
  QPushButton* but_delete;
  QLabel* Label4;
  ChooseColor::TChooseColor* ccl_rand;
  QLabel* Label5;
  ChooseColor::TChooseColor* ccl_opvul;
  QLabel* Label6;
  QSpinBox* spn_lijndikte;
  QCheckBox* chk_opntekenen;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  // The platform as it was when shown.
  std::string Punten;
  platform::TColor KleurRand = 0, KleurOpvul = 0;
  uint8_t LijnDikte = 1;
  bool Klaar = false;

  void FormShow();
  void FormClose(int Resultaat);
  void lst_coorClick();
  void spn_valueChange();
  void ccl_randChange();
  void spn_lijndikteChange();
  void but_voegClick();
  void but_deleteClick();
  // Moves item Van onto the place of item Naar (dragging inside the list).
  void lst_coorDragDrop(int Van, int Naar);
  void PasPuntenToe();
  void PasKleurenToe();
  // The next comma-separated number of the text (taken off it); -1 when empty.
  static int VolgendGetal(std::string& Tekst);

  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Wissels::TPerron* eigenaar_;
  bool getoond_ = false;
  void ToonPunt(int i);
};

}  // namespace u_f_perr
