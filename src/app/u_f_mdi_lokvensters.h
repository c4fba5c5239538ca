#pragma once
// How the main window knows the loco overview and the loco information
// window, which live in the locomotive windows' folder above this one: the
// hooks the run and the model call on them, and the pair the factory makes.
#include <string>

#include "u_f_mdi.h"

class QWidget;
namespace u_lok { class TLokRij; }

namespace u_f_mdi {

class Tf_mdi::TLokOverzicht {
 public:
  virtual ~TLokOverzicht() = default;
  virtual QWidget* Venster() = 0;
  // A row for a new active loco (an existing one is shown again).
  virtual void ZetRegel(u_lok::TLokRij* Lok, bool Schikken) = 0;
  virtual void VerwijderRegel(u_lok::TLokRij* Lok) = 0;
  // Every row goes (the run records are about to be freed).
  virtual void WisRegels() = 0;
  // The fixed texts of the loco's row (nil: of every row).
  virtual void VerversLokken(u_lok::TLokRij* Lok) = 0;
  virtual void ZetRegelVerborgen(u_lok::TLokRij* Lok, bool Verbergen) = 0;
  // The changing cells (Forceer: hidden rows too, even while minimised).
  virtual void VerversRegels(bool Forceer) = 0;
  virtual void ZetZichtbaar(bool Tonen) = 0;
  // Arranges the rows and shows the row area.
  virtual void ToonRegels() = 0;
  virtual bool IsRegelGebiedVerborgen() const = 0;
  // Re-keys and re-sorts every row.
  virtual void HersorteerRegels() = 0;
  virtual void ZetStatusTekst(int Paneel, const std::string& Tekst) = 0;
  virtual bool IsSnelheidZichtbaar() const = 0;
  virtual void ExporteerHtml() = 0;
  virtual void HefAlleStopsOp() = 0;
};

class Tf_mdi::TLokInfoVenster {
 public:
  virtual ~TLokInfoVenster() = default;
  virtual void ToonInfo(u_lok::TLokRij* Lok) = 0;
  virtual void ToonVenster(bool Tonen) = 0;
  virtual void SluitDefinitief() = 0;
};

// What the factory (Tf_mdi::ZetLokVenstersFabriek) makes.
struct Tf_mdi::TLokVensters {
  TLokOverzicht* Overzicht = nullptr;
  TLokInfoVenster* Info = nullptr;
};

}  // namespace u_f_mdi
