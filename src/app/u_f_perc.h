#pragma once
// The progress window of every long operation (loading and converting
// tables, exports, initialising locomotives). An operation runs in one or
// more stages, each of a number of steps. The program body makes the one
// window right after the main window; it lives as long as the program.
#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;

namespace u_f_perc {

class Tf_perc : public QWidget {
 public:
  explicit Tf_perc(QWidget* Ouder = nullptr);
  ~Tf_perc() override;

  QLabel* lbl_stap = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // The number of stages of the run.
  uint8_t AantalStappen = 0;
  // Shown instead of the stage text while set; emptied when the window hides.
  std::string VasteTekst;
  // The stage counter.
  int StapTeller = 0;

  // Starts a run of Aantal stages.
  void ZetAantalStappen(uint8_t Aantal);
  // Starts a stage of Aantal steps; shows the window when hidden.
  void StartStap(int Aantal);
  // Advances the bar by one step.
  void DoeStap();
  // The next stage, of Aantal steps.
  void VolgendeStap(int Aantal);
  // The label: the fixed text, the stage of the run, or the general text.
  void ToonStapTekst();
  void ZetTekst(const std::string& Tekst) { VasteTekst = Tekst; }

 protected:
  void hideEvent(QHideEvent* e) override;
};

// The one progress window (nil before the program body made it).
extern Tf_perc* f_perc;

}  // namespace u_f_perc
