#pragma once
// "Onderhouden extern starten locomotieven" (table STRT): keypads on the
// layout whose keys are occupancy-point inputs; the typed address starts a
// locomotive from the starter's block pair.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QComboBox;
class QLineEdit;

namespace u_varfil {
struct TFileStrt;
}

namespace u_f_strt {

class Tf_strt : public u_f_childini::Tf_childini {
 public:
  explicit Tf_strt(QMdiArea* Area);
  ~Tf_strt() override;

  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_reset = nullptr;
  QComboBox* cmb_akkoord = nullptr;
  QComboBox* cmb_test = nullptr;
  QComboBox* cmb_keren = nullptr;
  std::array<QComboBox*, 10> cmb_cijf {};
  QComboBox* cmb_vannaar = nullptr;
  QComboBox* cmb_vlgnr = nullptr;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ActieToonWindow() override;

 private:
  u_varfil::TFileStrt* Huidig() const;
  std::unique_ptr<u_varfil::TFileStrt> nieuw_;
};

void RegistreerStarters();

}  // namespace u_f_strt
