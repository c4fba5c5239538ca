#pragma once
// "Onderhouden beschrijving spookmeldingen" (table SPKB): for an occupancy
// point, two lines of description that the ghost report message shows.
#include <memory>

#include "u_f_childini.h"

class QComboBox;
class QLineEdit;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileSpkb;
}

namespace u_f_spkb {

class Tf_spkb : public u_f_childini::Tf_childini {
 public:
  Tf_spkb(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_spkb() override;

  QComboBox* cmb_bztpunt = nullptr;
  QLineEdit* edt_oms1 = nullptr;
  QLineEdit* edt_oms2 = nullptr;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  bool MagWijzigen() override;

 private:
  u_varfil::TFileSpkb* Huidig() const;
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileSpkb> nieuw_;
};

void RegistreerSpookbeschrijvingen();

}  // namespace u_f_spkb
