#include "u_lok_model.h"

#include "u_lok_stap.h"

#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_lok {

void TModelLokDiensten::VerwerkLok(TLokRij* Rij) {
  if (Rij) u_lok::VerwerkLok(*Rij);
}

void TModelBlokDiensten::BezetmeldersVergeetLok(TLokRij& Rij) {
  if (!model_) return;
  // A module bound to another locomotive keeps it (WisLok checks).
  for (u_varrdn::TBezetmelder* m : model_->Bezetmelders)
    if (m) m->WisLok(&Rij);
}

void TModelBlokDiensten::BlokkenVergeetLok(TLokRij& Rij) {
  if (!model_) return;
  for (u_varrdn::TBlok* b : model_->Blokken)
    if (b) b->VergeetLok(&Rij);
  // The main window's own lists (raised priority, the loco that stands still).
  model_->VergeetLokRij(&Rij);
}

}  // namespace u_lok
