#pragma once
// A drive window as the main window sees it: the locomotive it shows, its
// lock, its train-route choices and what the run asks of it. The drive window
// of the locomotive windows derives from it; this base shows nothing.
#include <QWidget>
#include <vector>

#include "u_treinroutes.h"

namespace u_lok { class TLokRij; }

namespace u_f_mdi {

// One entry of a variable-train-route choice list (u_treinroutes).
using TTreinrouteKeuze = u_treinroutes::TTreinrouteKeuze;

class TRijwindow : public QWidget {
 public:
  // ==== Train-route choices: the window keeps the list it was given ====
  std::vector<TTreinrouteKeuze> Treinroutes;
  virtual void ZetTreinroutes(const std::vector<TTreinrouteKeuze>& Keuzes) { Treinroutes = Keuzes; }
  // ==== end train-route choices ====
  explicit TRijwindow(QWidget* parent) : QWidget(parent) {}
  // The locomotive shown (nil: none).
  u_lok::TLokRij* Lok = nullptr;
  // Locked on its locomotive: not reused for another.
  bool Vergrendeld = false;
  virtual void ZetLok(u_lok::TLokRij* rij) { Lok = rij; }
  // Sets the cab-car choice to its first entry (no cab car) and applies it:
  // the locomotive's cab car is detached. This base detaches it directly.
  virtual void KiesGeenStuurstand();
  bool IsGeminimaliseerd() const { return (windowState() & Qt::WindowMinimized) != 0; }
  // ==== Driving window (u_f_lory) ====
  // This base has no controls, caption timer or route list of its own, so
  // the four below are empty here; the program's drive window (Tf_lory,
  // made by the registered factory) gives each its body.
  // Refreshes what the window shows of its locomotive (the 250 ms timer).
  virtual void VerversGegevens() {}
  // Refills its fixed-route list from table DVHE.
  virtual void VulVasteRoutes() {}
  // "Klein rijwindow": the small or the large layout.
  virtual void ZetKlein(bool /*Klein*/) {}
  // Flashes the caption once (the control step calls it every 500 ms).
  virtual void Knipper() {}
  // ==== end driving window ====
};

}  // namespace u_f_mdi
