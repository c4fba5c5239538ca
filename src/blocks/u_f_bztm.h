#pragma once
// The digital components of the layout (table BZTM): feedback modules,
// accessory and function decoders, block cards and output modules, each
// named by a kind code, an address and, per kind, a first number index, a
// count, a series and flags. This unit holds how a record is described in
// the list and how many numbers one component of a kind covers.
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

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileBztm;
}

namespace u_f_bztm {

// The numbers one module or decoder of the kind covers on the current
// command station (0: the kind has no numbering of its own).
int Stap(const std::string& Soort);

// The list text of a record on the current command station; a kind the
// station does not offer gets "!! " in front.
std::string GeefOmschrijving(const u_varfil::TFileBztm& r);

// The kind is among those the current command station offers.
bool IsAangeboden(const std::string& Soort);

// "Onderhouden digitale onderdelen": the table window of the components.
class Tf_bztm : public u_f_childini::Tf_childini {
 public:
  Tf_bztm(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_bztm() override;

  QComboBox* cmb_soort = nullptr;     // captions; Soorten holds the codes
  QSpinBox* spn_nummer = nullptr;     // "&Adres"
  QLabel* lbl_nummer = nullptr;       // what the address means for the kind
  QRadioButton* rbt_parallel = nullptr;
  QRadioButton* rbt_om32 = nullptr;
  QSpinBox* spn_decserie = nullptr;
  QSpinBox* spn_eerstenr = nullptr;   // "&Van nummer"
  QLineEdit* edt_totenmet = nullptr;  // "tot en met"
  QSpinBox* spn_aantal = nullptr;
  QSpinBox* spn_hsilinks = nullptr;
  QSpinBox* spn_hsimidden = nullptr;
  QSpinBox* spn_hsirechts = nullptr;
  QCheckBox* chk_kanallesbezet = nullptr;
  QCheckBox* chk_checkhand = nullptr;
  QCheckBox* chk_lenz16 = nullptr;
  QCheckBox* chk_elektuur = nullptr;

  std::vector<std::string> Soorten;
  uint16_t Bovengrens = 1;  // the address bound of the command station

  u_varfil::TFileBztm* Onderdeel() const;
  std::string GeefSoort() const;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  bool MagVerwijderen() override;
  bool MagWijzigen() override;
  void VoorVullenLijst() override;

  void cmb_soortChange();
  void spn_nummerChange();
  void spn_eerstenrChange();
  void ZetVeldenPerSoort();
  void BerekenTotEnMet();

 protected:
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  bool ControleerAdres(const std::string& Naam, int Range);
  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileBztm> nieuw_;
  bool tonen_ = false;
  int stap_ = 0;
};

void RegistreerDigitaleOnderdelen();

}  // namespace u_f_bztm
