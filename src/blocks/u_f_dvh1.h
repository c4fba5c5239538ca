#pragma once
// "Vaste treinroute: gegevens blok": one block row of a fixed train route,
// loaded and read back by the route window.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "u_dvhregels.h"
#include "u_dvhrij.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace u_f_dvhe {
class Tf_dvhe;
}

namespace u_f_dvh1 {

class Tf_dvh1 : public QDialog {
 public:
  explicit Tf_dvh1(u_f_dvhe::Tf_dvhe* Route);

  // ---- Block and alternatives
  QComboBox* cmb_bloknr = nullptr;
  QLabel* lbl_blokalt = nullptr;
  QListWidget* chk_blokalt = nullptr;        // ticked in the user's order (drag to reorder)
  QCheckBox* chk_rijstopalt = nullptr;       // "In alternatieve blokken geldt stopverbod"
  // ---- Stop behaviour and departure
  QComboBox* cmb_rijgedrag = nullptr;
  QSpinBox* spn_min = nullptr;
  QSpinBox* spn_max = nullptr;
  QSpinBox* spn_vertraagmin = nullptr;       // "Extra stoptijd:"
  QSpinBox* spn_vertraagmax = nullptr;
  QLineEdit* cmb_dvh2 = nullptr;             // the departure condition as shown
  QPushButton* but_dvh2 = nullptr;           // opens the departure condition dialog
  QComboBox* cmb_aclo = nullptr;             // codes 8 and 9: the logical action
  QComboBox* cmb_aclostand = nullptr;        // and its state
  QCheckBox* chk_extravoorrang = nullptr;
  // ---- Entering
  QComboBox* cmb_inrijbezet = nullptr;       // "Inrijden bij"
  QComboBox* cmb_inacloid = nullptr;         // "Niet inrijden als logische actie"
  QComboBox* cmb_inaclostand = nullptr;
  QCheckBox* chk_magkeren = nullptr;
  QCheckBox* chk_rangeer = nullptr;
  QCheckBox* chk_reserveerlaat = nullptr;
  QCheckBox* chk_leerremopnul = nullptr;
  // ---- Speed
  QCheckBox* chk_maxsnel = nullptr;
  QSpinBox* spn_maxsnlhd = nullptr;
  QSpinBox* spn_minsnlhd = nullptr;
  QComboBox* cmb_maxsnlhdloc = nullptr;      // "De&coderstap"
  QComboBox* cmb_maxgeldig = nullptr;        // "Geldigheid snelheidsbeperking"
  QSpinBox* spn_maxsnelkortcm = nullptr;     // "Afstand"
  QSpinBox* spn_maxsnelkortsec = nullptr;    // "Gereden tijd"
  // ---- Mass simulation in the stop section
  QCheckBox* chk_stopnietnetjes = nullptr;
  QSpinBox* spn_stopgeijkt = nullptr;        // "50km->0 "
  QSpinBox* spn_stopdecoder = nullptr;       // "max->0"
  QSpinBox* spn_startgeijkt = nullptr;       // "0->50km"
  QSpinBox* spn_startdecoder = nullptr;      // "0->max"
  // ---- Train
  QComboBox* cmb_treintype = nullptr;
  QComboBox* cmb_ontkoppel = nullptr;
  QComboBox* cmb_treinlengte = nullptr;      // "Ti&jdelijk in/uit blok"
  QComboBox* cmb_vanuitkant = nullptr;       // "Vanuit"
  QDoubleSpinBox* spn_kd_tijd = nullptr;
  QSpinBox* spn_kd_stap = nullptr;
  // ---- Stop place
  QComboBox* cmb_altstop = nullptr;          // "Alternatieve stopplaats"
  QCheckBox* chk_nietdoorrijden = nullptr;   // "Negeer doorrijden cm/sec"
  QDoubleSpinBox* spn_altdoorcm = nullptr;   // "Extra doorrijden:" cm
  QSpinBox* spn_altdoorsec = nullptr;        // and seconds
  QLineEdit* ced_altbztpunten = nullptr;     // "Afwijkende bezetmelder" (shown only)
  QPushButton* but_altbztpunten = nullptr;   // opens the occupancy points editor
  // ---- Buttons
  QPushButton* but_oke = nullptr;
  QPushButton* but_savenext = nullptr;
  QPushButton* but_saveprev = nullptr;
  // Opens the help topic of the route window's help context (the dialog is
  // one of its parts); disabled while that window has none.
  QPushButton* but_help = nullptr;

  // The departure condition of codes 3, 4, 5, 10 and 11 (the box shows a
  // description of it); codes 8 and 9 take theirs from the two lists.
  std::string Vertrek;
  // The points of "Anders" while the dialog is open.
  std::string AltPunten;
  // After OK: 0, or +1 / -1 when "OK+Volgende" / "OK+Vorige" closed it.
  int Stap = 0;
  // Show the condition and points dialogs modally; true on OK (tests answer them).
  std::function<bool(QDialog&)> ToonVertrekDialoog;
  std::function<bool(QDialog&)> ToonPuntenDialoog;

  // Loads a row with the blocks offered for it.
  void Laad(const u_varfil::TFileDvre& Rij, const u_dvhregels::TAanbod& Aanbod);
  // The row as the controls hold it; false ("Ongeldig blok!") when the chosen
  // number is no block. Controls that take no input give their neutral value.
  bool Lees(u_varfil::TFileDvre& Rij);
  // The confirming check; the message is shown and false returned on a fault.
  bool Controleer();
  // The message of the confirming check without showing it.
  std::string Fout() const;
  // Refill the train types ("N.v.t." first) and the logical actions.
  void VulTreintypes();
  void VulLogischeActies();

  // ---- Handlers
  void cmb_bloknrChange();
  void cmb_rijgedragChange();
  void chk_maxsnelClick();
  void cmb_altstopChange();
  void cmb_inacloidChange();
  void but_dvh2Click();
  void but_altbztpuntenClick();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The stop behaviour rules (also after the alternatives or the length
  // choice changed): stop times, enabling, resets, the speed-limit rules.
  void RegelsRijgedrag();
  // Enabling and resets alone, for the controls that change no stop times.
  void RegelsBeschikbaar();
  u_dvhrij::TRijStand Stand() const;
  uint8_t Code() const;
  bool AlternatievenGekozen() const;
  void ToonVertrek();
  void ToonPunten();
  u_f_dvhe::Tf_dvhe* route_;
  bool laden_ = false;
  bool regels_ = false;
  uint8_t code_ = 255;
  std::vector<u_dvhregels::TKandidaat> aanbod_;
  u_varfil::TFileDvre rij_;
};

}  // namespace u_f_dvh1
