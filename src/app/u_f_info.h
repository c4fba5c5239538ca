#pragma once
// "Systeem informatie": the counters of the run (cycles, feedback reading,
// commands sent, learned braking records) as the main window keeps them.
#include <QPointer>
#include <string>

#include "u_f_child.h"

class QGroupBox;
class QLabel;
class QTimer;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_info {

class Tf_info : public u_f_child::Tf_child {
 public:
  Tf_info(QMdiArea* Area, u_f_mdi::Tf_mdi& Mdi);
  ~Tf_info() override;

  QLabel *lbl_gemiddeld = nullptr, *lbl_cyclus = nullptr, *lbl_totaal = nullptr, *lbl_cpu = nullptr,
         *lbl_bron = nullptr, *lbl_leerremmen = nullptr, *lbl_tijdbezet = nullptr, *lbl_gemtijdbezet = nullptr,
         *lbl_lang = nullptr, *lbl_tellocs = nullptr, *lbl_telwissein = nullptr, *lbl_telbztm = nullptr,
         *lbl_masamplim = nullptr, *lbl_masmamp = nullptr, *lbl_masvrij = nullptr;
  QGroupBox* grb_opdrachten = nullptr;
  QGroupBox* grb_massoth = nullptr;

  // Every value label from the main window's counters.
  void Vernieuw();
  // The group "Massoth" only for a Massoth command station.
  void ZetMassothZichtbaar(bool Tonen);
  // Shift+Ctrl with a double click on the command counters: they go to 0.
  void MouseDownSchoonTellers(Qt::KeyboardModifiers Toetsen);

 protected:
  void FormShow() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QPointer<u_f_mdi::Tf_mdi> mdi_;
  QTimer* ververs_ = nullptr;
};

}  // namespace u_f_info
