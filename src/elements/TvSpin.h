#pragma once
// A spin edit that remembers whether its value was last stepped up or down,
// for handlers that skip values in the direction of the step.
#include <QSpinBox>

namespace TvSpin {

class TTvSpin : public QSpinBox {
 public:
  explicit TTvSpin(QWidget* parent = nullptr) : QSpinBox(parent) {}

  // The last step came from the down button (or the down key).
  bool OmlaagGedraaid = false;

  void stepBy(int steps) override {
    if (steps > 0) OmlaagGedraaid = false;
    if (steps < 0) OmlaagGedraaid = true;
    QSpinBox::stepBy(steps);
  }
};

}  // namespace TvSpin
