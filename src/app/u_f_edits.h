#pragma once
// The wizard "Programmeren EDiTS-Pro handregelaar": sets the loco address on
// which one of the eight hand controllers of an EDiTS-Pro central unit works,
// for good (hardware address) or until the unit is switched off (software
// address). Pages: 0 the controller and the kind of address, 1 its address
// as read and to be written, 2 the result.
#include <QDialog>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace ToviComm {
class TToviCom;
}

namespace u_f_edits {

class Tf_edits : public QDialog {
 public:
  Tf_edits(ToviComm::TToviCom& Com, QWidget* Ouder = nullptr);

  QStackedWidget* nbk_pagina = nullptr;
  QLabel* img_pagina = nullptr;          // the page picture
  // Page 0 "StartPag".
  QSpinBox* spn_handreg = nullptr;       // "&Handregelaar"
  QRadioButton* rbt_hardware = nullptr;  // "Hardware"
  QRadioButton* rbt_software = nullptr;  // "Software"
  // Page 1 "LeesHand".
  QSpinBox* spn_adres = nullptr;         // "&Adresnummer"
  // Page 2 "Klaar".
  QLineEdit* edt_handreg = nullptr;      // "Handregelaarnummer"
  QLineEdit* edt_handadres = nullptr;    // "Geprogrammeer op adres"
  QLabel* lbl_type = nullptr;
  // Navigation.
  QPushButton* but_terug = nullptr;      // "< Terug"
  QPushButton* but_volgende = nullptr;   // "Volgende >" / "&Opnieuw"
  QPushButton* but_annuleer = nullptr;   // "&Annuleer" / "&Einde"

  void FormShow();
  // Both address-type buttons.
  void AdresTypeClick();
  // Both navigation buttons; without a Sender only the page's state is set.
  void ButNavClick(QObject* Sender);
  // The result the cancel button closes with (QDialog::Rejected or Accepted).
  int AnnuleerResultaat() const { return annuleerResultaat_; }
  void done(int Resultaat) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  ToviComm::TToviCom& com_;
  QButtonGroup* grp_type_ = nullptr;
  int annuleerResultaat_ = QDialog::Rejected;
  bool gesloten_ = false;  // closed since it was last shown
};

}  // namespace u_f_edits
