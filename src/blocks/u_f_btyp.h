#pragma once
// "Onderhouden bloktypes": the block types of table BTYP, their speed
// limits (with four limits that hold while a logical action is true), their
// open-line, stop and reversing options and three overrides of the blocks'
// supplementary values.
#include <array>

#include "u_f_childini.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_btyp {

class Tf_btyp : public u_f_childini::Tf_childini {
 public:
  Tf_btyp(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);

  QLineEdit* edi_omschrijving = nullptr;
  QCheckBox* chk_vrijebaan = nullptr;
  QCheckBox* chk_altijdstop = nullptr;
  QCheckBox* chk_spookbeperkt = nullptr;
  QCheckBox* chk_magkeren = nullptr;
  QCheckBox* chk_negeeroptrek = nullptr;
  QSpinBox* spn_maxsnlhd = nullptr;
  QCheckBox* chk_overrule = nullptr;
  QSpinBox* spn_gemsnlhd = nullptr;
  QSpinBox* spn_minsnlhd = nullptr;
  QComboBox* cmb_maxsnlhddec = nullptr;
  QSpinBox* spn_voorrangnasec = nullptr;
  QSpinBox* spn_vrijetijd = nullptr;
  QSpinBox* spn_minwtijdkeren = nullptr;
  QWidget* tab_dynamisch = nullptr;  // "Dynamische snelheid"
  std::array<QComboBox*, 4> cmb_acloid {};
  std::array<QSpinBox*, 4> spn_aclomax {};

  u_varfil::TFileBtyp* Bloktype() const { return static_cast<u_varfil::TFileBtyp*>(HuidigRecord); }
  // Communication with the command station was on when the window was activated.
  bool CentraleAan = false;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ZetInvoerVelden() override;

 private:
  void ZetRegels();
  u_f_mdi::Tf_mdi* mdi_;
  bool vullen_ = false;
};

}  // namespace u_f_btyp
