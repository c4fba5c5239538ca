#pragma once
// "Onderhouden blokgroepen": the block groups (table OPST), the sets of
// blocks the engine treats as one siding yard or station. A committed record
// is written at once; with communication on the running group takes the new
// settings over at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileOpst;
}

namespace u_f_opst {

// One shadow-station output: a member block and its decoder output.
struct TSchaduw {
  int32_t BlokId = 0;
  std::string Soort;    // decoder kind code
  std::string Uitgang;  // a whole number
  bool Fout = false;    // wired reversed
};

class Tf_opst : public u_f_childini::Tf_childini {
 public:
  Tf_opst(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_opst() override;

  QLineEdit* edi_omschrijving = nullptr;
  TToviCheckListbox* chk_blokken = nullptr;
  QLabel* lbl_blokken = nullptr;
  TToviCheckListbox* chk_blokken_mee = nullptr;
  QComboBox* cmb_wanneermee = nullptr;
  QCheckBox* chk_enkeletrein = nullptr;
  QSpinBox* spn_vertraag = nullptr;
  QCheckBox* chk_fifo = nullptr;
  QCheckBox* chk_vrijervertrek = nullptr;
  QSpinBox* spn_maxbzt = nullptr;
  QSpinBox* spn_minbzt = nullptr;
  QSpinBox* spn_vertrekaantal = nullptr;
  TToviCheckListbox* chk_inrijden = nullptr;
  QComboBox* cmb_hccmblokkaart = nullptr;
  TToviCheckListbox* chk_geenvertrek = nullptr;
  TToviCheckListbox* chk_welvertrek = nullptr;
  QSpinBox* spn_locminperc = nullptr;
  QCheckBox* chk_combstop = nullptr;
  QCheckBox* chk_blokinrij = nullptr;
  QComboBox* cmb_maakplaats = nullptr;
  QComboBox* cmb_keuzevert = nullptr;
  QComboBox* cmb_aclo = nullptr;
  QComboBox* cmb_aclo_vert = nullptr;
  QComboBox* cmb_aclo_blok = nullptr;
  QComboBox* cmb_aclo_plaats = nullptr;
  QComboBox* cmb_vertrekobv = nullptr;
  QRadioButton* rbt_vertrekgeen = nullptr;
  QRadioButton* rbt_vertrekvast = nullptr;
  QRadioButton* rbt_vertrektelf = nullptr;
  QSpinBox* spn_vertrekmin = nullptr;
  QComboBox* cmb_vertrektelf = nullptr;
  QWidget* tab_hccmschaduw = nullptr;
  QListWidget* lst_hccmblokken = nullptr;
  QComboBox* cmb_functype = nullptr;
  QComboBox* cmb_adres = nullptr;
  QCheckBox* chk_fout = nullptr;

  std::vector<TSchaduw> Schaduw;

  // ---- Hooks ----
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void NaZetLijst() override;
  void ZetFocus() override;

  // ---- Handlers ----
  void chk_blokkenClickCheck();
  void chk_blokken_meeClickCheck();
  void lst_hccmblokkenClick();
  void cmb_functypeChange();
  void cmb_adresChange();

  // The shadow text of the entries of the member blocks ("id,kind|output[|*],...").
  std::string GeefSchaduwTekst() const;
  void LeesSchaduwTekst(const std::string& Tekst);

 private:
  u_varfil::TFileOpst* Huidig() const;
  void VulLijsten();
  void VulBlokLijst(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids, const std::string& Aangevinkt);
  std::string Aangevinkt(TToviCheckListbox* Lijst) const;
  void BouwLedenLijsten();
  void BerekenMaxima();
  void VulSchaduwLijst();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileOpst> nieuw_;
  std::vector<int32_t> blokIds_;       // every block, by number
  std::vector<std::string> blokNrs_;
  std::vector<std::string> kaarten_;   // block cards after "Geen"
  std::vector<std::string> soortCodes_;
  bool tonen_ = false;
};

void RegistreerBlokgroepen();

}  // namespace u_f_opst
