#pragma once
// "Blokken: volgorde keuze" (table BLAR): per block and set of train types,
// deviations from the way the block graph lets a train coming from each
// arrival block choose its next block (order, chance or optimal length).
//
// The deviation text is a comma list read two items at a time: the arrival
// block id, then the selection (0 order, 1 chance, 2 optimal length)
// followed per ticked destination by "|", its id, "|@" and the value.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabBar;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileBlar;
}

namespace u_f_blar {

// The value after Sleutel in a comma list of pairs; empty when absent.
std::string AfwijkingVan(const std::string& Tekst, const std::string& Sleutel);
// The list with Sleutel's value replaced, appended, or (Waarde empty) the
// pair removed.
std::string ZetAfwijking(const std::string& Tekst, const std::string& Sleutel, const std::string& Waarde);

// One destination row of the shown arrival block.
class TScherm {
 public:
  int32_t NaarId = 0;
  int32_t NaarNr = 0;
  QCheckBox* chk = nullptr;       // caption the destination's number; not user-toggled
  QSpinBox* spn = nullptr;        // the custom value
  QLabel* lbl_standaard = nullptr;
  QLabel* lbl_richting = nullptr; // "Rechtdoor" / "Keren"
  int Standaard = 0;
  bool Vast = false;              // value locked (optimal length, or no route)
};

class Tf_blar : public u_f_childini::Tf_childini {
 public:
  Tf_blar(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_blar() override;

  QComboBox* cmb_blok = nullptr;         // items carry the block id
  QLineEdit* edi_oms = nullptr;
  TToviCheckListbox* chk_type = nullptr; // items carry the train type id
  QTabBar* tab_uit = nullptr;            // tabs carry the arrival block id
  QScrollArea* sbx_items = nullptr;
  QComboBox* cmb_selectie = nullptr;
  QLabel* lbl_std_volgkans = nullptr;
  QLabel* lbl_volgkans = nullptr;
  QPushButton* but_kansen = nullptr;
  QPushButton* but_kopieer = nullptr;
  QPushButton* but_plak = nullptr;

  std::vector<std::unique_ptr<TScherm>> Rijen;
  std::string Afwijkingen;  // of the record being edited
  int32_t KopieBron = 0;    // the arrival block copied; 0 none

  u_varfil::TFileBlar* Volgorde() const;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void ActieToonWindow() override;

  void cmb_blokChange();
  void tab_uitChange();
  void cmb_selectieChange();
  void spnChange();
  void but_kansenClick();
  void but_kopieerClick();
  void but_plakClick();
  // The selection index shown (0 order, 1 chance, 2 optimal length).
  int Selectie() const;

 private:
  void BouwRijen(int32_t BlokId);
  void ToonTab();
  void BewaarTab();
  int32_t HuidigeTab() const;
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileBlar> nieuw_;
  bool tonen_ = false;
  int standaardBasis_ = 0;  // of the shown tab
};

void RegistreerVolgordeKeuze();

}  // namespace u_f_blar
