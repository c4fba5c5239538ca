#pragma once
// The new-database wizard: a folder below the databases folder with only its
// settings file "zorv.ini", filled for the chosen command station.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace u_f_nwdb {

// What the second page holds.
struct TNwdbKeuze {
  std::string Naam;
  int DigSys = 0;          // position in u_varia::DigitaalSystemen
  std::string Poort;       // "COM3", empty for none
  std::string IpAdres;
  std::string LenzVersie;  // "2.x", "3.x", "3.6" or empty
  std::string DinVersie;   // "2.1", "3.0" or empty
  bool SelRhaus = false, MarIbProt = false, LiUsb = false, LenzMM = false, AutoAppl = false,
       LnNoFlowControl = false, LnDigitrax = false;
};

struct TIniRegel {
  std::string Sectie, Sleutel, Waarde;
  bool operator==(const TIniRegel&) const = default;
};

// The keys of the new "zorv.ini" in their order (Booleans as "1" and "0").
std::vector<TIniRegel> GeefInstellingen(const TNwdbKeuze& Keuze);

// Positions of the command stations that use no serial port.
bool ZonderPoort(int DigSys);

// Makes the database: the folder, its "zorv.ini", the picture folder and
// "Alg"/"dbnaam". Empty when done; otherwise the reason, and nothing is left.
std::string MaakDatabase(const TNwdbKeuze& Keuze);

class Tf_nwdb : public QDialog {
 public:
  // Poorten: the computer's serial ports (the main window's list).
  explicit Tf_nwdb(const std::vector<std::string>& Poorten, QWidget* Parent = nullptr);

  void FormShow();
  void ButNavClick(bool Volgende);
  void cmb_digsysChange();
  // The checks before creating; false after a message.
  bool ControleerInvoer();
  TNwdbKeuze Keuze() const;
  int Pagina() const;

  QStackedWidget* nbk_pagina = nullptr;
  QLabel* lbl_titel = nullptr;
  QPushButton *but_prev = nullptr, *but_next = nullptr, *but_annuleer = nullptr, *but_help = nullptr;
  QLineEdit *edt_dbnaam = nullptr, *edt_ipadres = nullptr;
  QComboBox *cmb_digsys = nullptr, *cmb_commport = nullptr, *cmb_lenzversie = nullptr, *cmb_dinversie = nullptr;
  QCheckBox *chk_selrhaus = nullptr, *chk_maribprot = nullptr, *chk_liusb = nullptr, *chk_lenzMM = nullptr,
            *chk_autoappl = nullptr, *chk_lnnoflowcontrol = nullptr, *chk_lndigitrax = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ZetKnoppen();
  bool aangemaakt_ = false;
  bool getoond_ = false;
};

}  // namespace u_f_nwdb
