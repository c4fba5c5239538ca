#pragma once
// "Initialisaties": the operator's emergency tools for a running layout.
// Each button undoes one kind of running state or sends state to the
// hardware again; every one first explains itself and asks.
#include <QPointer>
#include <functional>
#include <string>

#include "u_f_child.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_init {

// "hh:mm" of "Init"/"tijd" as the two lists' items: an hour 0..23 and a
// minute that is a multiple of 5; anything else gives 06:00.
void LeesTijd(const std::string& Tekst, int& Uur, int& Minuut);

class Tf_init : public u_f_child::Tf_child {
 public:
  Tf_init(QMdiArea* Area, u_f_mdi::Tf_mdi& Mdi);
  ~Tf_init() override;

  QTabWidget* PageControl1 = nullptr;
  QWidget* tab_klok = nullptr;
  QWidget* tab_joystick = nullptr;
  QComboBox* cmb_uur = nullptr;  // "00".."23"
  QComboBox* cmb_min = nullptr;  // "00".."55" in steps of 5
  QPushButton *but_clearall = nullptr, *but_stopautom = nullptr, *but_schoonnaar = nullptr,
              *but_ophefvoorrang = nullptr, *but_lokinit = nullptr, *but_closecom = nullptr,
              *but_clearblokkaarten = nullptr, *but_clearclaim = nullptr, *but_modeltijd = nullptr,
              *but_klokinitvast = nullptr, *but_clearrem = nullptr, *but_remclearaan = nullptr,
              *but_initwisselsein = nullptr, *but_clearwisselstr = nullptr, *but_clearhandstraat = nullptr,
              *but_som32config = nullptr, *but_massoth = nullptr, *but_joycalistart = nullptr,
              *but_joycalistop = nullptr, *but_joycalidel = nullptr;
  QLineEdit *edt_xas = nullptr, *edt_yas = nullptr, *edt_zas = nullptr;
  int BasisHelpContext = 47000;
  int HelpContext = 47000;

  // The main window's services this window may not reach itself.
  std::function<bool()> IsPoortOpen;
  std::function<void()> SluitPoorten;
  std::function<void()> LeesOm32;

  // The question of every button; true on Yes.
  virtual bool Bevestig(const std::string& Tekst, int HelpContext);
  // Enabling as the running state allows.
  void ZetKnoppen();
  bool IsKalibrerend() const;

  // ---- Handlers ----
  void but_clearallClick();
  void but_stopautomClick();
  void but_schoonnaarClick();
  void but_ophefvoorrangClick();
  void but_lokinitClick();
  void but_closecomClick();
  void but_clearblokkaartenClick();
  void but_clearclaimClick();
  void but_modeltijdClick();
  void but_klokinitvastClick();
  void but_clearremClick();
  void but_remclearaanClick();
  void but_initwisselseinClick();
  void but_clearwisselstrClick();
  void but_clearhandstraatClick();
  void but_som32configClick();
  void but_massothClick();
  void but_joycalistartClick();
  void but_joycalistopClick();
  void but_joycalidelClick();
  void PageControl1Change(int Index);

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  void MeldKalibratieBezig();
  QPointer<u_f_mdi::Tf_mdi> mdi_;
  int vorigePagina_ = 0;
};

}  // namespace u_f_init
