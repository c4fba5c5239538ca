// The run records' questions to the siding groups of the model.
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace u_lok {

int TBlokDiensten::ControleerVertrek(u_varrdn::TOpstelSpoor* Groep, TLokRij& Rij) {
  if (!Groep) return 0;
  // A train standing in one of the group's blocks asks to leave it; any
  // other asks to enter, where only the single-movement rule applies.
  u_varrdn::TBlok* huidig = Rij.HuidigBlok;
  const bool vertrek = huidig && Groep->BevatBlok(huidig);
  return Groep->ControleerVertrek(&Rij, false, vertrek ? 1 : 0, vertrek ? huidig : nullptr);
}

std::string TBlokDiensten::GeefRedenTekst(u_varrdn::TOpstelSpoor* Groep, int Code) {
  return Groep ? Groep->GeefRedenTekst(static_cast<uint8_t>(Code), nullptr) : std::string();
}

bool TLokDiensten::IsOpstelSpoorVol(u_varrdn::TOpstelSpoor* Groep) { return Groep && Groep->IsVol(); }

bool TLokDiensten::RijdtDoorInBlokgroep(const TLokRij& Rij) const {
  return GeefOpstelKeuze(const_cast<TLokRij*>(&Rij));
}

void TLokDiensten::WerkOpstelGroepenBij(TLokRij&, u_varrdn::TBlok* Blok) {
  if (Blok && Blok->OpstelSpoor) Blok->OpstelSpoor->VulFifo();
}

}  // namespace u_lok
