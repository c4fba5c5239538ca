#pragma once
// The function-kinds editor "Onderhouden soorten functies locomotieven": the
// table LOFU. A kind says which logical actions switch a locomotive function
// on, off or over, and in which blocks; the locomotive functions name it.
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class TToviCheckListbox;

namespace u_f_lofu {

class Tf_lofu : public u_f_childini::Tf_childini {
 public:
  explicit Tf_lofu(QMdiArea* Area = nullptr);
  ~Tf_lofu() override;

  QLineEdit* edi_omschrijving = nullptr;
  QComboBox* cmb_aclo = nullptr;          // items carry the action id (-1 "N.v.t.")
  TToviCheckListbox* chk_zetaan = nullptr;
  TToviCheckListbox* chk_zetuit = nullptr;
  TToviCheckListbox* chk_toggle = nullptr;
  QRadioButton* rbt_all = nullptr;
  QRadioButton* rbt_spec = nullptr;
  TToviCheckListbox* chk_blokken = nullptr;
  QListWidget* lst_lokos = nullptr;       // page "Waar"
  QLabel* lbl_zetaan = nullptr;
  QLabel* lbl_zetuit = nullptr;
  QLabel* lbl_toggle = nullptr;
  QLabel* lbl_blokken = nullptr;

  // The lines of the page "Waar" for a kind id.
  static std::vector<std::pair<std::string, int32_t>> WaarRegels(int32_t KindId);

  void cmb_acloClick();
  void rbt_specClick();
  void lst_lokosDblClick();
  void VulWaar();

 protected:
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;
  bool event(QEvent* e) override;

 private:
  u_varfil::TFileLofu* Huidig() const { return static_cast<u_varfil::TFileLofu*>(HuidigRecord); }
  void VinkLijst(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids, const std::string& Gekozen);
  std::string Aangevinkt(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids) const;
  void KleurLijsten();

  std::vector<int32_t> acloIds_;
  std::vector<int32_t> blokIds_;
  std::unique_ptr<u_varfil::TFileLofu> nieuw_;
  bool vullen_ = false;
};

}  // namespace u_f_lofu
