#pragma once
// "Blokkade(s) voor blok": the modal dialog with everything that keeps one
// block blocked while trains run: the manual blockade, a stored train length
// with its train type and cab car, the running stop time and the locomotive
// expected in the block.
//
// The dialog is bound to a block before it is shown. While it runs the
// control cycle, the timers and a reload of the model go on, so the block may
// be freed underneath it: every read and write after showing looks the block
// up again by its id in the model and acts only when it is still the block
// that was bound. The train types and cab cars are kept by id for the same
// reason.
#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace u_varrdn {
class TMdiModel;
class TBlok;
}  // namespace u_varrdn

namespace u_f_blbl {

class Tf_blbl : public QDialog {
 public:
  static constexpr int HelpContext = 70500;

  // Model: the model the block is looked up in; nil takes u_varrdn::f_mdi.
  explicit Tf_blbl(u_varrdn::TMdiModel* Model = nullptr, QWidget* Ouder = nullptr);
  ~Tf_blbl() override;

  QCheckBox* chk_handmatig = nullptr;
  QSpinBox* spn_treinlengte = nullptr;
  QToolButton* spb_treinlengte = nullptr;
  QComboBox* cmb_type = nullptr;
  QComboBox* cmb_stuu = nullptr;
  QComboBox* cmb_vanuitkant = nullptr;
  QComboBox* cmb_richting = nullptr;
  QCheckBox* chk_vrijetijd = nullptr;
  QLabel* lbl_vrijetijd = nullptr;
  QLabel* lbl_zieblok = nullptr;
  QCheckBox* chk_wachtrij = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  QTimer* tim_vrijetijd = nullptr;

  // The block stored into on OK; set by the caller before showing.
  void ZetBlok(u_varrdn::TBlok* Blok);
  // The bound block while it is still in the model; nil once it is gone.
  u_varrdn::TBlok* GeefBlok() const;
  // OK stored the choices.
  bool Gewijzigd = false;

  void FormShow();
  void but_okeClick();
  // The enabling chain (also on a change of cab car or side).
  void spn_treinlengteChange();
  void spb_treinlengteClick();
  void tim_vrijetijdTimer();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  u_varrdn::TMdiModel* model_;
  u_varrdn::TBlok* blok_ = nullptr;
  int32_t blokId_ = 0;
  // The record ids behind the combo lines (line 0 "N.v.t." has none).
  std::vector<int32_t> typeIds_, stuuIds_;
  bool getoond_ = false;
  bool inKeten_ = false;
};

// Shows the blockade dialog of a block modally; true when OK stored.
bool ToonBlokkade(u_varrdn::TBlok* Blok);

// Hands the model the block dialogs of this unit and of u_f_lask.
void RegistreerBlokDialogen();

}  // namespace u_f_blbl
