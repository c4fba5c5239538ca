#pragma once
// The wizard "Programmering Massoth onderdelen": programs a Massoth feedback
// module on the programming track through the main window's CV read and
// write. Pages: 0 the choice of part, 1 whether to read the current values,
// 2 the feedback module's values, 3 the turnout decoder (no settings), 4 the
// end. The values live only while the wizard is open.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_pmas {

class Tf_pmas : public QDialog {
 public:
  Tf_pmas(u_f_mdi::Tf_mdi* Mdi, QWidget* Ouder = nullptr);
  ~Tf_pmas() override;

  QStackedWidget* nbk_pagina = nullptr;
  // Page 0 "StartPag".
  QRadioButton* rbt_bezetmelder = nullptr;   // "&Bezetmelder"
  QRadioButton* rbt_wisseldecoder = nullptr; // "&Wisseldecoder"
  // Page 1 "Alg1".
  QLabel* lbl_alg1_titel = nullptr;
  QCheckBox* chk_uitlezen = nullptr;         // "Uitlezen van de huidige waarden"
  // Page 2 "Bezetmelder".
  QComboBox* cmb_cv1 = nullptr;              // contact number
  QComboBox* cmb_cv2 = nullptr;              // ID number
  QSpinBox* spn_cv7 = nullptr;               // software version (read only)
  QSpinBox* spn_cv8 = nullptr;               // maker (read only)
  QSpinBox* spn_bzt_adres1 = nullptr;
  QSpinBox* spn_bzt_adres2 = nullptr;
  QSpinBox* spn_bzt_adres3 = nullptr;
  QSpinBox* spn_bzt_adres4 = nullptr;
  QSpinBox* spn_bzt_vert1 = nullptr;
  QSpinBox* spn_bzt_vert2 = nullptr;
  QSpinBox* spn_bzt_vert3 = nullptr;
  QSpinBox* spn_bzt_vert4 = nullptr;
  QComboBox* cmb_bzt_type1 = nullptr;        // "Normal", "Moment", "Richting", "Bezet"
  QComboBox* cmb_bzt_type2 = nullptr;
  QComboBox* cmb_bzt_type3 = nullptr;
  QComboBox* cmb_bzt_type4 = nullptr;
  QSpinBox* spn_bzt_kopadres = nullptr;      // "Zorvalenadres"
  QPushButton* but_bzt_zorvadres = nullptr;  // "Bepaal adressen/instellingen"
  // Page 4 "Klaar".
  QLabel* lbl_klaar_titel = nullptr;
  QLabel* img_klaar = nullptr;
  // Navigation and status.
  QPushButton* but_terug = nullptr;          // "< Terug"
  QPushButton* but_volgende = nullptr;       // "Volgende >"
  QPushButton* but_annuleer = nullptr;       // "&Annuleer" / "&Einde"
  QStatusBar* stb_status = nullptr;
  QLabel* lbl_status = nullptr;              // the status bar's panel of the current work

  void FormCreate();
  void FormShow();
  // Both navigation buttons; Sender is the button clicked.
  void ButNavClick(QObject* Sender);
  // Both part choices.
  void rbt_bezetmelderClick();
  void but_bzt_zorvadresClick();

  void ToonStatus(const std::string& Tekst);
  // Reads the feedback module into the page; false when the wizard was
  // closed or freed on the way (the rest is then left unread).
  bool LeesBezetmelder();
  // Writes the page to the feedback module; false on a failure (shown).
  bool SchrijfBezetmelder();
  // One input at CV Basis: address (Basis, Basis + 1), delay (Basis + 2),
  // type (Basis + 4).
  void LeesIngang(uint16_t Basis, QSpinBox* Adres, QSpinBox* Vertraging, QComboBox* Soort);
  // Writes one input (Basis + 3 gets the delay as well); false at the first
  // write the station did not confirm.
  bool SchrijfIngang(uint16_t Basis, QSpinBox* Adres, QSpinBox* Vertraging, QComboBox* Soort);

  // The four inputs' controls and their first CVs, in input order.
  struct TIngang {
    uint16_t Basis;
    QSpinBox* Adres;
    QSpinBox* Vertraging;
    QComboBox* Soort;
  };
  std::array<TIngang, 4> Ingangen() const;

  // A cancel while a read or write runs ends it after the CV under way.
  void reject() override;
  void done(int Resultaat) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  uint8_t LeesEenCV(uint16_t CV);
  bool SchrijfEenCV(uint16_t CV, uint8_t Waarde);
  void ToonKnoppen();
  void annuleerClick();

  u_f_mdi::Tf_mdi* mdi_;
  bool bezig_ = false;        // a read or write of the module runs
  bool afgebroken_ = false;   // the wizard was cancelled while busy
  bool gesloten_ = false;     // closed since it was last shown
};

}  // namespace u_f_pmas
