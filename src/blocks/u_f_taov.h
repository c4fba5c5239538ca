#pragma once
// "Aan/uitzetten extern tableau": switches the external panels of the
// running model on and off. The panels are kept by id: a reload of the model
// while the window is open frees them, and the window then acts only on a
// panel that still exists.
#include <cstdint>

#include "u_f_child.h"

class QPushButton;
class TToviCheckListbox;

namespace u_varrdn {
class TMdiModel;
class TExternTableau;
}  // namespace u_varrdn

namespace u_f_taov {

class Tf_taov : public u_f_child::Tf_child {
 public:
  Tf_taov(u_varrdn::TMdiModel* Model, QMdiArea* Area);

  TToviCheckListbox* chk_tableaus = nullptr;
  QPushButton* but_oke = nullptr;

  // Fills the list from the model's panels.
  void VulLijst();
  // Switches the panel of line Index to the tick, then shows its real state.
  void chk_tableausClickCheck(int Index);

 private:
  u_varrdn::TExternTableau* Zoek(int32_t Id) const;
  u_varrdn::TMdiModel* model_;
  bool vullen_ = false;
};

void RegistreerTableauSchakelaar();

}  // namespace u_f_taov
