/*
 * Answers the questions of the run records, and carries out their orders, on the track model. The
 * searches walk all blocks or detectors in list order, skip null entries there and, when model_ is
 * null, do nothing or give a neutral answer. The other methods read the block they are handed and
 * take null as no, 0 or nothing to do.
 */
#include "u_lok_model.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "u_lok_rij.h"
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
  // 0 without a partner block or with a link that is not dynamic; a dynamic link gives 1 when its
  // controle is set, else 2.
  if (!Blok || !Blok->DynBlok || !Blok->PartnerBlok || !Blok->DynBlok->dynamisch) return 0;
  return Blok->DynBlok->controle ? 1 : 2;
}

int TModelBlokDiensten::GeefBlokStilTijd(u_varrdn::TBlok* Blok) {
  // A check switched off for now from the block menu reports nothing.
  return Blok && Blok->Controle && !Blok->Controle->tijdelijkUit ? Blok->Controle->meldstil : 0;
}

bool TModelBlokDiensten::HeeftEnkeleUitgang(u_varrdn::TBlok* Blok) { return Blok && Blok->VertrekEenRichting; }

bool TModelBlokDiensten::IsLengteVrijgesteld(const void* Uitgang) {
  // Uitgang must really point to a TBlokUitgang: the cast from const void* is not checked at run
  // time.
  const auto* uitgang = static_cast<const u_varrdn::TBlokUitgang*>(Uitgang);
  const u_varrdn::TBlok* naar = uitgang ? uitgang->Naar : nullptr;
  return naar && (naar->GeefLengteVrijstelling() != 0 || naar->IsZonderLengteToelating());
}

// A link to the module whose TweedeDeel is not set does not end the search; a later exit may still
// give true.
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

// ---- Model-car crossings ----

int TModelBlokDiensten::GeefVerkeerslichtSoort(u_varrdn::TBlok* Blok) {
  return Blok && Blok->Sein ? Blok->SeinStand : 0;
}

bool TModelBlokDiensten::HeeftFunctieVoorwaarde(u_varrdn::TBlok* Blok) { return Blok && Blok->OverwegVlag1; }

// ---- Stopping and giving blocks back ----

bool TModelBlokDiensten::HeeftNetwerkAanvraag(u_varrdn::TBlok* Blok) { return Blok && Blok->NetwerkWijziging; }

bool TModelBlokDiensten::AccepteertStuurstand(u_varrdn::TBlok* Blok) {
  return Blok && Blok->GeefBewaardeLengte() > 0 && Blok->GeefBewaardeStuurstand() == -1;
}

// Finds the turnout either coupled to the block itself or listed in a coupled
// TVrijgevenWisselstraat; the first match in block order wins.
u_varrdn::TBlok* TModelBlokDiensten::GeefWisselBlok(Wissels::TWisselBasis* Wissel) {
  if (!model_ || !Wissel) return nullptr;
  // Wrapped in the variant so that == compares the kind of item as well as the pointer.
  const u_varrdn::TGekoppeldItem wissel = Wissel;
  for (u_varrdn::TBlok* b : model_->Blokken) {
    if (!b) continue;
    for (const u_varrdn::TGekoppeld& g : b->Gekoppeld) {
      if (g.Item == wissel) return b;
      auto* const* regel = std::get_if<u_varrdn::TVrijgevenWisselstraat*>(&g.Item);
      if (regel && *regel && std::find((*regel)->Items.begin(), (*regel)->Items.end(), wissel) != (*regel)->Items.end())
        return b;
    }
  }
  return nullptr;
}

void TModelBlokDiensten::WisAfstanden(u_varrdn::TBlok* Blok) {
  // The same walk as the release behind the train, guarded against a ring.
  std::vector<const u_varrdn::TBlok*> bezocht;
  // In a ring A, B, C, A the walk ends at the second A, with three blocks set to 0.
  for (u_varrdn::TBlok* b = Blok; b && std::find(bezocht.begin(), bezocht.end(), b) == bezocht.end();
       b = b->GeefEnigGekoppeldBlok()) {
    bezocht.push_back(b);
    b->VrijgaveAfstand = 0;
  }
}

// ---- The model's questions about a run record ----

bool TModelLokDiensten::IsVasteRouteStapVrijgave(TLokRij* Rij, u_varrdn::TBlok* Blok) {
  // A fixed route whose VasteRouteGeldig is off counts as none, even if VasteRouteStap still names
  // this block.
  if (!Rij || !Blok || !Rij->VasteRoute || !Rij->VasteRouteGeldig) return false;
  const u_varfil::TFileDvre* stap = Rij->VasteRouteStap;
  return stap && stap->BlokID == Blok->Id;
}

}  // namespace u_lok
