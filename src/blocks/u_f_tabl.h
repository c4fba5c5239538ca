#pragma once
// "Onderhouden extern tableau" (table TABL): control panels on the layout
// with a push button per block; while a panel is active its locomotives do
// not leave automatically and chosen variable train routes are off.
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TToviCheckListbox;

namespace u_varfil {
struct TFileTabl;
}

namespace u_f_tabl {

class Tf_tabl : public u_f_childini::Tf_childini {
 public:
  explicit Tf_tabl(QMdiArea* Area);
  ~Tf_tabl() override;

  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_bediening = nullptr;
  QSpinBox* spn_resettijd = nullptr;
  QComboBox* cmb_bztpunt = nullptr;
  QSpinBox* spn_maxblok = nullptr;
  QLabel* lblblokken = nullptr;
  TToviCheckListbox* chk_blokken = nullptr;
  QLabel* lblblkextra = nullptr;
  TToviCheckListbox* chk_blkextra = nullptr;
  QLabel* lblvannaar = nullptr;
  TToviCheckListbox* chk_vannaar = nullptr;
  QLabel* lbltreinroute = nullptr;
  TToviCheckListbox* chk_treinroute = nullptr;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void ZetFocus() override;
  void cmb_bedieningChange();
  // The variable train routes changed: the route list takes the new names
  // and ids. A record being edited keeps its ticks by id.
  void ZetTreinroutes(const std::vector<std::string>& Namen, const std::vector<int32_t>& Ids);

 private:
  u_varfil::TFileTabl* Huidig() const;
  void VulLijsten();
  std::string Gekozen(TToviCheckListbox* Lijst, const std::vector<std::string>& Sleutels) const;
  void Vink(TToviCheckListbox* Lijst, const std::vector<std::string>& Sleutels, const std::string& Tekst);

  std::unique_ptr<u_varfil::TFileTabl> nieuw_;
  std::vector<std::string> blokIds_, paren_, routes_;
  bool tonen_ = false;
};

void RegistreerTableaus();

}  // namespace u_f_tabl
