#pragma once
// "Eigenschappen van de tekst": the properties of a text of the drawing,
// with a preview. The designer fills the controls, shows the dialog and
// reads them back; the dialog itself checks the input on OK.
#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "ALabel.h"
#include "kleur.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace u_f_text {

// A colour chooser: a button showing its colour; a click opens the colour
// dialog.
class TKleurKnop : public QPushButton {
 public:
  explicit TKleurKnop(QWidget* Ouder = nullptr);
  platform::TColor Kleur() const { return kleur_; }
  // Sets the colour and runs OnWijziging.
  void ZetKleur(platform::TColor Waarde);
  std::function<void()> OnWijziging;

 private:
  void Kies();
  platform::TColor kleur_ = 0;
};

// Codes of the value sources, in the order of cmb_tonen.
struct TTonenItem {
  uint8_t Code;
  const char* Tekst;
};
extern const TTonenItem TonenItems[18];

class Tf_text : public QDialog {
 public:
  explicit Tf_text(QWidget* Ouder = nullptr);

  ALabel::TALabel* ALabel1 = nullptr;   // the preview
  QGroupBox* grp_voorbeeld = nullptr;
  QLineEdit* edt_tekst = nullptr;
  QComboBox* cmb_font = nullptr;
  QSpinBox* spn_grootte = nullptr;
  TKleurKnop* cco_kleur = nullptr;
  QCheckBox* chk_bold = nullptr;
  QCheckBox* chk_italic = nullptr;
  QCheckBox* chk_underline = nullptr;
  QCheckBox* chk_strikeout = nullptr;
  QSpinBox* spn_angle = nullptr;
  QSpinBox* spn_breedte = nullptr;
  QCheckBox* chk_back = nullptr;
  TKleurKnop* cco_back = nullptr;
  QCheckBox* chk_rand = nullptr;
  TKleurKnop* cco_rand = nullptr;
  QComboBox* cmb_dubbelklik = nullptr;
  QCheckBox* chk_opntekenen = nullptr;
  QCheckBox* chk_specinfo = nullptr;
  QComboBox* cmb_tonen = nullptr;
  QComboBox* cmb_bloknr = nullptr;     // data: block id (-1 for "N.v.t.")
  QComboBox* cmb_bloktext = nullptr;
  QComboBox* cmb_blokcolor = nullptr;
  QComboBox* cmb_telf = nullptr;       // data: record id (-1 for "N.v.t.")
  QComboBox* cmb_opst = nullptr;
  QComboBox* cmb_aclo = nullptr;
  QCheckBox* chk_logact = nullptr;
  QCheckBox* chk_hidenotext = nullptr;
  QCheckBox* chk_blokhuidig = nullptr;
  QCheckBox* chk_locstaatstil = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  // True while the designer fills the controls: no preview meanwhile.
  bool Vullen = false;

  // The code of the chosen value source.
  uint8_t Code() const;
  // Chooses the entry of a code (the first when unknown).
  void ZetCode(uint8_t Code);
  // Chooses the entry whose data is Id, else "N.v.t.".
  static void KiesId(QComboBox* Lijst, int Id);
  // The data of the chosen entry (-1 for none).
  static int GekozenId(const QComboBox* Lijst);

  // The font, size, colour and styles of the preview label into the
  // controls, the enabling rules, then the preview.
  void FormShow();
  void ZetInLabel();
  void cco_kleurChange();
  void ClickEnableItems();
  void cmb_bloknrChange();
  void chk_logactClick();
  // The checks in their order; the dialog closes only when they all hold.
  void but_okeClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace u_f_text
