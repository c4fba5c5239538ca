// The hand controller as the control step sees it: the controller record's
// last report in the step's own form, and the coupling the main window
// checks against the command station.
#include <algorithm>
#include <memory>

#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_varfil.h"
#include "u_varrdn.h"

namespace u_lok {

THandStand* TLokDiensten::GeefHandStand(TLokRij& Rij) {
  u_varfil::TFileHand* h = Rij.Handregelaar;
  if (!h) return nullptr;
  if (!h->StapStand) {
    auto nieuw = std::make_shared<THandStand>();
    nieuw->Stap = h->Stap;
    nieuw->Vooruit = h->Vooruit;
    h->StapStand = nieuw;
  }
  auto* stand = static_cast<THandStand*>(h->StapStand.get());
  // Push-button controllers: the control step ramps the step itself and the
  // record follows it; the others report their step.
  if (h->handtype == kHandHccm || h->handtype == kHandMeldingangen)
    h->Stap = static_cast<uint8_t>(std::clamp(stand->Stap, 0, 255));
  else
    stand->Stap = h->Stap;
  stand->Vooruit = h->Vooruit;
  stand->Licht = h->Licht;
  stand->F1 = h->Knop;
  stand->RichtingKnop = h->RichtingKnop;
  stand->Rijden = h->Rijden;
  stand->Remmen = h->Remmen;
  stand->Shift = h->Shift;
  stand->Stoppen = h->Stoppen;
  stand->Actieknop = h->Actieknop;
  // A saved record is taken again.
  if (h->opzettenRichting) {
    stand->Gewijzigd = true;
    h->opzettenRichting = false;
  }
  return stand;
}

bool TLokDiensten::KoppelHandregelaar(TLokRij& Rij, u_varfil::TFileHand* Regelaar) {
  return !u_varrdn::f_mdi || u_varrdn::f_mdi->KoppelHandregelaar(Regelaar, &Rij, true);
}

}  // namespace u_lok
