#pragma once
// "Onderhouden logische acties": the logical actions (table ACLO). A logical
// action is a named Boolean; its condition kind says whether it is set from
// outside (kind 0) or computed by the engine every cycle from locos, blocks,
// detectors, other logical actions or counter functions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileAclo;
}

namespace u_f_aclo {

// Which fields a condition kind uses.
struct TAcloVelden {
  bool Lokken = false;
  bool Blokken = false;
  bool BlokPaar = false;
  bool Treintypes = false;
  bool Routes = false;       // variable train routes
  bool Poort = false;        // gate inputs and their inversion
  bool Bezetpunten = false;
  bool Telfunctie = false;   // counter function and comparison
  bool Telfunctie2 = false;  // second counter function and correction
  bool Tableau = false;
  bool Inverteer = false;
  bool Startwaarde = false;
  bool BasisOmschrijving = false;
};
TAcloVelden GeefAcloVelden(int Soort);

class Tf_aclo : public u_f_childini::Tf_childini {
 public:
  Tf_aclo(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_aclo() override;

  QLineEdit* edi_omschrijving = nullptr;
  QLineEdit* edi_basisoms = nullptr;
  QLabel* lbl_basisoms = nullptr;
  QComboBox* cmb_groep = nullptr;
  QComboBox* cmb_actie = nullptr;
  QComboBox* cmb_startwaarde = nullptr;
  QCheckBox* chk_inverteer = nullptr;
  QComboBox* cmb_blokvannaar = nullptr;
  TToviCheckListbox* chk_blok = nullptr;
  QLabel* lbl_blok = nullptr;
  TToviCheckListbox* chk_bzt = nullptr;
  QLabel* lbl_bzt = nullptr;
  QComboBox* cmb_telf = nullptr;
  QComboBox* cmb_wanneer = nullptr;
  QComboBox* cmb_telf2 = nullptr;
  QComboBox* cmb_soortcorr = nullptr;
  QSpinBox* spn_telf_corr = nullptr;
  QComboBox* cmb_telf3 = nullptr;
  QComboBox* cmb_tabl = nullptr;
  QWidget* tab_andor = nullptr;
  TToviCheckListbox* chk_inp_select = nullptr;
  QLabel* lbl_inp_select = nullptr;
  TToviCheckListbox* chk_inp_invert = nullptr;
  QLabel* lbl_inp_invert = nullptr;
  QWidget* tab_loco = nullptr;
  TToviCheckListbox* chk_loko = nullptr;
  QLabel* lbl_loko = nullptr;
  QWidget* tab_type = nullptr;
  TToviCheckListbox* chk_type = nullptr;
  QLabel* lbl_type = nullptr;
  QWidget* tab_drgl = nullptr;
  TToviCheckListbox* chk_drgl = nullptr;
  QLabel* lbl_drgl = nullptr;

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
  void cmb_actieChange();
  void chk_inp_selectClickCheck();
  void ZetHints();
  // A block dropped from the track overview: ticks it (by id) when not yet ticked.
  void chk_blokDragDrop(int32_t BlokId);

  // The reason a deletion is refused (after "Verwijderen niet toegestaan.
  // Deze logische actie "); empty when the record may go.
  std::string VerwijderBezwaar(const u_varfil::TFileAclo& r) const;

 private:
  u_varfil::TFileAclo* Huidig() const;
  void VulVasteLijsten();
  void VulTabelLijsten();
  bool IsUitgangVanTeller(int32_t Id) const;
  std::string StelOmschrijvingSamen(const std::string& Basis, const TAcloVelden& v) const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileAclo> nieuw_;
  int32_t teVerwijderen_ = -1;
  bool tonen_ = false;
};

}  // namespace u_f_aclo
