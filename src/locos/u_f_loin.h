#pragma once
// "Info van:": the free information text of a locomotive, of its train type
// or of one of the variable train routes that apply to it. One instance
// lives from start-up to close-down; closing only hides it.
#include <QPointer>
#include <string>

#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_lokvensters.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace u_lok { class TLokRij; }

namespace u_f_loin {

class Tf_loin : public u_f_child::Tf_child, public u_f_mdi::Tf_mdi::TLokInfoVenster {
 public:
  explicit Tf_loin(QMdiArea* Area);
  ~Tf_loin() override;

  QLabel* lbl_oms = nullptr;
  QPlainTextEdit* mem_info = nullptr;
  QRadioButton* rbt_loko = nullptr;
  QRadioButton* rbt_type = nullptr;
  QRadioButton* rbt_drgl = nullptr;
  QComboBox* cmb_drgl = nullptr;
  QPushButton* but_sluit = nullptr;
  QPushButton* but_help = nullptr;

  void ToonInfo(u_lok::TLokRij* Lok) override;
  void ToonVenster(bool Tonen) override;
  void SluitDefinitief() override { definitief_ = true; }
  // The chosen kind's text (shared by the three radio buttons and the route
  // choice).
  void rbt_lokoClick();
  bool IsGetoond() const { return getoond_; }
  // The loco shown, when it is still active.
  u_lok::TLokRij* Lok() const;

 protected:
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  std::string prefix_;
  u_lok::TLokRij* lok_ = nullptr;
  int32_t lokId_ = 0;
  bool getoond_ = true;
  bool definitief_ = false;
};

}  // namespace u_f_loin
