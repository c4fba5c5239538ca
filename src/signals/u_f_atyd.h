#pragma once
// "Selecteer tijdstip(pen) voor actie": one time point of a clock-time
// condition: "hh:mmm" (model time) or "hh:mmp" (PC time), "**" for the hour
// when the action runs every hour.
#include <QDialog>
#include <string>

class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace u_f_atyd {

class Tf_atyd : public QDialog {
 public:
  explicit Tf_atyd(QWidget* Owner);

  QRadioButton* rbt_eenmaal = nullptr;
  QRadioButton* rbt_peruur = nullptr;
  QSpinBox* spn_uur = nullptr;
  QSpinBox* spn_minuut = nullptr;
  QComboBox* cmb_tijdtype = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  // A text that is no time point (also none) gives once a day at 06:00 model time.
  void ZetTijdstip(const std::string& Tekst);
  std::string GeefTijdstip() const;
  void rbt_hoevaak();
};

}  // namespace u_f_atyd
