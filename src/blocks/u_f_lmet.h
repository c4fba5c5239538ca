#pragma once
// "Onderhouden lengtemetingen" (table LMET): a stretch of rail with its own
// occupancy point that measures the length (and with a second point the
// speed) of a passing train, and how the locomotive of that train is found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileLmet;
}

namespace u_f_lmet {

class Tf_lmet : public u_f_childini::Tf_childini {
 public:
  Tf_lmet(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_lmet() override;

  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_bztpunt = nullptr;
  QComboBox* cmb_snelmeet = nullptr;
  QSpinBox* spn_lengteSnel = nullptr;
  QCheckBox* chk_wijzigbijloc = nullptr;
  QSpinBox* spn_lengterail = nullptr;
  QRadioButton* rbt_eenblok = nullptr;
  QComboBox* cmb_blokfindloc = nullptr;
  QRadioButton* rbt_tweeblokken = nullptr;
  TToviCheckListbox* chk_blokkenfindloc = nullptr;
  QCheckBox* chk_huidigblok = nullptr;
  QSpinBox* spn_maxtreinlengte = nullptr;
  QSpinBox* spn_afwijking = nullptr;
  QCheckBox* chk_volgendblok = nullptr;
  QCheckBox* chk_actief = nullptr;
  QCheckBox* chk_meldlanger = nullptr;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  bool IsRecordJuist(int Index) override;
  void ZetHuidigBlokTekst();

 private:
  u_varfil::TFileLmet* Huidig() const;
  void VulLijsten();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileLmet> nieuw_;
  std::vector<std::string> paren_;  // "from id|to id" of the pair list
  bool tonen_ = false;
};

void RegistreerLengtemetingen();

}  // namespace u_f_lmet
