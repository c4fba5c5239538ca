#pragma once
// "Onderhouden sequensen": the sequences (table LSEQ). A sequence is an
// ordered list of timed steps; each step waits its rest time and then makes
// a logical action (set from outside) true, false or the opposite.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileLseq;
}

namespace u_f_lseq {

// One step: the logical action (its id, 0 none), the letter W, N or T and
// the rest time in seconds.
struct TStap {
  int32_t ActieId = 0;
  std::string Letter = "W";
  double Tijd = 0.0;
};
// The steps of a steps text; a time that does not read as a number is 0.
std::vector<TStap> LeesStappen(const std::string& Tekst);
std::string GeefStappenTekst(const std::vector<TStap>& Stappen);
// "%3.1f (%s): %s" in the C locale.
std::string StapRegel(const TStap& Stap);

class Tf_lseq : public u_f_childini::Tf_childini {
 public:
  Tf_lseq(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_lseq() override;

  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_aclo_in1 = nullptr;
  QCheckBox* chk_aclo_waar1 = nullptr;
  QComboBox* cmb_aclo_in2 = nullptr;
  QCheckBox* chk_aclo_waar2 = nullptr;
  QCheckBox* chk_herhalend = nullptr;
  QComboBox* cmb_aclo_af = nullptr;
  QListWidget* lst_seq = nullptr;
  QPushButton* but_nieuw = nullptr;
  QPushButton* but_verwijder = nullptr;
  QDoubleSpinBox* spn_tijdrust = nullptr;
  QComboBox* cmb_aclo_zet = nullptr;
  QRadioButton* rbt_aclotrue = nullptr;
  QRadioButton* rbt_aclofalse = nullptr;
  QRadioButton* rbt_aclotoggle = nullptr;

  // The steps shown, one per line of lst_seq.
  std::vector<TStap> Stappen;

  // ---- Hooks ----
  void InitGegevens() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void ActieToonWindow() override;

  // ---- Handlers ----
  void but_nieuwClick();
  void lst_seqClick();
  void macrodetailWijzig();
  void but_verwijderClick();
  // A step dragged onto another moves to its place.
  void VerplaatsStap(int Van, int Naar);

 private:
  u_varfil::TFileLseq* Huidig() const;
  void VulKiezers();
  void VulStapLijst();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileLseq> nieuw_;
  int32_t teVerwijderen_ = -1;
  bool tonen_ = false;
};

}  // namespace u_f_lseq
