#pragma once
// What the main window asks of an open track-plan designer: its window, to
// save, and whether it may close while the program itself closes. The
// designer (a higher folder) registers itself with the main window.
#include <QWidget>

namespace u_baanontwerp {

class TBaanOntwerp {
 public:
  virtual ~TBaanOntwerp() = default;
  virtual QWidget* OntwerpVenster() = 0;
  // Writes the layout file; true when it was written.
  virtual bool SchrijfOntwerp() = 0;
  // The program closes: may the designer close? A refusal keeps the program
  // open and clears the closing mark again.
  virtual bool MagSluitenBijAfsluiten() = 0;
  // A drawing mode (1..14) chosen on the toolbar "Baanontwerp".
  virtual void ZetTekenModus(int Modus) { (void)Modus; }
  // The settings changed: the colours, or the route-release rules.
  virtual void UpdateKleuren() {}
  virtual void UpdateInst() {}
};

}  // namespace u_baanontwerp
