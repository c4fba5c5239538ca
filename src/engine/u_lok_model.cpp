#include "u_lok_model.h"

#include "u_lok_stap.h"

#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varfil.h"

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

void TModelBlokDiensten::ZetModuleRichting(u_varrdn::TBlok* Blok, u_varrdn::TBlok*) {
  if (Blok) Blok->ZetModuleRichting();
}

int TModelBlokDiensten::GeefPartnerDoorrijden(u_varrdn::TBlok* Blok) {
  if (!Blok || !Blok->DynBlok || !Blok->PartnerBlok || !Blok->DynBlok->dynamisch) return 0;
  return Blok->DynBlok->controle ? 1 : 2;
}

int TModelBlokDiensten::GeefBlokStilTijd(u_varrdn::TBlok* Blok) {
  return Blok && Blok->Controle ? Blok->Controle->meldstil : 0;
}

bool TModelBlokDiensten::HeeftEnkeleUitgang(u_varrdn::TBlok* Blok) { return Blok && Blok->VertrekEenRichting; }

bool TModelBlokDiensten::IsLengteVrijgesteld(const void* Uitgang) {
  const auto* uitgang = static_cast<const u_varrdn::TBlokUitgang*>(Uitgang);
  const u_varrdn::TBlok* naar = uitgang ? uitgang->Naar : nullptr;
  return naar && (naar->GeefLengteVrijstelling() != 0 || naar->IsZonderLengteToelating());
}

bool TModelBlokDiensten::IsModuleOmgekeerd(u_varrdn::TBezetmelder* Module) {
  if (!model_ || !Module) return false;
  for (const u_varrdn::TBlok* b : model_->Blokken) {
    if (!b) continue;
    for (const auto& h : b->Herkomsten)
      for (const auto& u : h->Uitgangen)
        if (u)
          for (const u_varrdn::TBlokkaartLink& l : u->Blokkaarten)
            if (l.Gekoppeld == Module && l.TweedeDeel) return true;
  }
  return false;
}

}  // namespace u_lok
