/*
 * Declares the dialog with its controls as public members, plus the working data that lives
 * between opening and OK. Values go from the turntable into the controls in FormShow and back in
 * but_okeClick; SporenTekst is the exception, as it is edited through a second dialog.
 */
#pragma once
// "Draaischijf eigenschappen": the property dialog of a turntable.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QComboBox;
class QSpinBox;
class QDoubleSpinBox;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QPushButton;

namespace Wissels { class TDraaischijf; }

namespace u_f_draa {

// A number with its "Rechtdoor" / "Afbuigend" choice.
struct TNummerKeuze {
  QSpinBox* spn = nullptr;
  QRadioButton* rbt_r = nullptr;   // Rechtdoor
  QRadioButton* rbt_a = nullptr;   // Afbuigend
};

class Tf_draa : public QDialog {
 public:
  explicit Tf_draa(Wissels::TDraaischijf* eigenaar, QWidget* parent = nullptr);
  ~Tf_draa() override;

  QGroupBox* grp_algemeen;
  QComboBox* cmb_type;
  QComboBox* cmb_functiedecsrt;
  QDoubleSpinBox* spn_krachttijd;
  QComboBox* cmb_grootte;
  QComboBox* cmb_marecosprot;
  QGroupBox* grp_simpel;
  QSpinBox* spn_wisselnummer;
  QSpinBox* spn_wisselnrdrieweg;
  QCheckBox* chk_foutaangesloten;
  QCheckBox* chk_foutaangdrie;
  QGroupBox* grp_draai15;
  // reset, Nummer 1..4, Rechtsom, Linksom
  std::array<TNummerKeuze, 7> Draai15;
  // These are aliases of the array slots, not copies, so they follow the pointers that the
  // constructor stores in Draai15 later on. They depend on the order of the array.
  QSpinBox*& spn_reset = Draai15[0].spn;
  QSpinBox*& spn_nr1 = Draai15[1].spn;
  QSpinBox*& spn_nr2 = Draai15[2].spn;
  QSpinBox*& spn_nr3 = Draai15[3].spn;
  QSpinBox*& spn_nr4 = Draai15[4].spn;
  QSpinBox*& spn_rechtsom = Draai15[5].spn;
  QSpinBox*& spn_linksom = Draai15[6].spn;
  QDoubleSpinBox* spn_tijd180;
  QGroupBox* grp_marklin;
  QRadioButton* rbt_mar15;
  QRadioButton* rbt_mar14;
  QCheckBox* chk_maredits;
  QGroupBox* grp_roco;
  // Rechtsom, Linksom, Starten, Stoppen
  std::array<TNummerKeuze, 4> Roco;
  QSpinBox*& spn_roco_rechtsom = Roco[0].spn;
  QSpinBox*& spn_roco_linksom = Roco[1].spn;
  QSpinBox*& spn_roco_start = Roco[2].spn;
  QSpinBox*& spn_roco_stop = Roco[3].spn;
  QGroupBox* grp_fleischmann;
  QSpinBox* spn_flwisnr;
  QGroupBox* grp_diverse;
  QDoubleSpinBox* spn_tijdsim;
  QSpinBox* spn_doorcm;
  QSpinBox* spn_vertnabzt;
  QSpinBox* spn_vertnadraai;
  QComboBox* cmb_bztpunt;
  QPushButton* but_tekendraai;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  std::string SporenTekst;   // the working tracks text
  // Read from the turntable in FormShow and used only when the drawing dialog opens for Roco; OK
  // does not write it back.
  bool Roco24 = false;

  void FormShow();
  void cmb_typeChange();
  void cmb_functiedecsrtChange();
  void ZetGroep(QGroupBox* Groep, bool Aan);
  void LeesNummersTekst(const std::string& Tekst, bool IsRoco);
  std::string GeefNummersTekst(bool IsRoco) const;
  void but_tekendraaiClick();
  void but_okeClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Not owned; it must outlive the dialog.
  Wissels::TDraaischijf* eigenaar_;
  // Filled together with cmb_functiedecsrt; GekozenCode needs both to turn the selected entry into
  // a decoder code.
  std::vector<std::string> codes_;
  // Set at the first show event, so that FormShow is not run again by later ones.
  bool getoond_ = false;
};

}  // namespace u_f_draa
