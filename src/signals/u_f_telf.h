#pragma once
// "Onderhouden telfuncties": the counter functions (table TELF). A counter
// moves by logical actions that count it up or down, or the engine
// determines its value every cycle (locos, trains, blocks, or a formula over
// other counters); up to ten output logical actions follow comparisons of
// the value with limits.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileTelf;
}

namespace u_f_telf {

// The value determinations that count blocks.
bool TeltBlokken(int Waardebep);

class Tf_telf : public u_f_childini::Tf_childini {
 public:
  Tf_telf(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_telf() override;

  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_groep = nullptr;
  QSpinBox* spn_minwaarde = nullptr;
  QCheckBox* chk_mincycl = nullptr;
  QSpinBox* spn_maxwaarde = nullptr;
  QCheckBox* chk_maxcycl = nullptr;
  QSpinBox* spn_startwaarde = nullptr;
  QCheckBox* chk_saveuitkomst = nullptr;
  QComboBox* cmb_waardebep = nullptr;
  QSpinBox* spn_waardebepcor = nullptr;
  QComboBox* cmb_waardebewerk = nullptr;
  QComboBox* cmb_tellengte = nullptr;
  QSpinBox* spn_treinlengte = nullptr;
  std::array<QRadioButton*, 4> rbt_blok_sel{};
  QButtonGroup* grp_blok_sel = nullptr;
  TToviCheckListbox* lst_blokken = nullptr;
  QLabel* lbl_blokken = nullptr;
  QStackedWidget* ntb_telling = nullptr;  // "Verhogen/Verlagen" or "Tellen"
  TToviCheckListbox* lst_acloidplus = nullptr;
  TToviCheckListbox* lst_acloidmin = nullptr;
  TToviCheckListbox* lst_acloidtogplus = nullptr;
  TToviCheckListbox* lst_acloidtogmin = nullptr;
  std::array<QLabel*, 4> lbl_lijsten{};
  QComboBox* cmb_acloidreset = nullptr;
  std::array<QComboBox*, 10> cmb_optie{};
  std::array<QComboBox*, 10> cmb_telfid{};
  std::array<QSpinBox*, 10> spn_waarde{};
  std::array<QComboBox*, 10> cmb_resultacloid{};
  std::array<QComboBox*, 10> cmb_resultwanneer{};
  std::array<QSpinBox*, 10> spn_resultgrens{};

  // ---- Hooks ----
  void InitGegevens() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void ActieToonWindow() override;

  // ---- Handlers ----
  void ItemGewijzigd();
  void spn_waardeChange();
  void ZetHints();

  std::string VerwijderBezwaar(const u_varfil::TFileTelf& t) const;
  int BlokSelectie() const;

 private:
  u_varfil::TFileTelf* Huidig() const;
  void VulLijsten();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileTelf> nieuw_;
  int32_t teVerwijderen_ = -1;
  bool tonen_ = false;
};

}  // namespace u_f_telf
