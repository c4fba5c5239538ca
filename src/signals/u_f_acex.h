#pragma once
// "Aanvulling uitgebreide overweg": the extended level crossing of a special
// action: up to four series of detectors and extra conditions (block
// pairs), a minimum departure delay and three options, stored as eight
// "|"-separated fields.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace u_f_acex {

class Tf_acex : public QDialog {
 public:
  // Bezetmelders: the display texts of the detectors ticked in the editor.
  Tf_acex(QWidget* Owner, const std::vector<std::string>& Bezetmelders);

  QListWidget* lst_bezetmelders = nullptr;
  QListWidget* lst_vannaar = nullptr;
  std::array<QListWidget*, 4> lst_serie{};
  std::array<QPushButton*, 4> but_schoon{};
  QSpinBox* spn_vertragingminimaal = nullptr;
  QCheckBox* chk_hiaat = nullptr;
  QCheckBox* chk_notfirst = nullptr;
  QCheckBox* chk_sluitoptwee = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  void ZetOverweg(const std::string& Tekst);
  std::string GeefOverweg() const;
  // A drop on series Serie (0..3): every selected item of Bron not yet in it.
  void SleepNaarSerie(int Serie, QListWidget* Bron);
  // A drag inside a series: the item moves to Naar and stays selected.
  void VerplaatsInSerie(int Serie, int Van, int Naar);
  // The Delete key in a series.
  void VerwijderUitSerie(int Serie);
  // Refuses a series with fewer than two detectors; else closes with OK.
  void but_okeClick();
};

}  // namespace u_f_acex
