#pragma once
// The hand-controllers editor "Onderhouden handregelaar(s)": the table HAND
// with the controller's type (command station, HCCM card, game port or four
// or five feedback inputs), its address or inputs and what its action button
// does. Driving windows offer the controllers by name.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil_overig.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace u_f_hand {

class Tf_hand : public u_f_childini::Tf_childini {
 public:
  explicit Tf_hand(QMdiArea* Area = nullptr);
  ~Tf_hand() override;

  QLineEdit* edi_omschrijving = nullptr;
  QComboBox* cmb_handtype = nullptr;
  QLabel* lbl_adres = nullptr;
  QSpinBox* spn_adres = nullptr;
  QLabel* lbl_stap = nullptr;
  QComboBox* cmb_stap = nullptr;          // items carry the format code
  QComboBox* cmb_hccmuitgang = nullptr;
  QComboBox* cmb_f1actie = nullptr;
  QComboBox* cmb_vannaar = nullptr;       // items carry the block-pair key
  // "&Rijden", "Re&mmen", "&Shift", "Sto&ppen", "A&ctieknop"; items carry
  // the detector number (-1 "N.v.t.").
  std::array<QComboBox*, 5> cmb_bzt {};
  QCheckBox* chk_begrensmaxsnel = nullptr;
  QRadioButton* rbt_kbwgr1 = nullptr;
  QRadioButton* rbt_kbwgr2 = nullptr;
  QCheckBox* chk_kbwdrukricht = nullptr;

  void cmb_handtypeChange();
  void VulVanNaar();

  // The Intellibox: its link answers, and the step count it holds for an
  // address (0 when it does not answer).
  std::function<bool()> VerbindingOke;
  std::function<int(uint16_t Adres)> LeesStappen;
  // The step count of the Intellibox against the chosen format: a differing
  // count listed is chosen, one not listed is reported. With Melden the
  // message is shown and the check fails; true when all is well.
  bool ControleerStappenIB(bool Melden);

 protected:
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ZetInvoerVelden() override;
  bool MagWijzigen() override;
  bool MagVerwijderen() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool event(QEvent* e) override;

 private:
  u_varfil::TFileHand* Huidig() const { return static_cast<u_varfil::TFileHand*>(HuidigRecord); }
  // The refusal while the controller drives a locomotive ("" none).
  std::string ActiefBezwaar() const;
  void WisNietBewerkbaar();

  std::unique_ptr<u_varfil::TFileHand> nieuw_;
  int stapTag_ = 1;
  bool vullen_ = false;
};

}  // namespace u_f_hand
