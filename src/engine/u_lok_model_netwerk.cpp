// What a block sends of a locomotive that runs into a network block: the
// hand-over request to the PC that owns the block (code 20), taken from the
// run record as it stands.
#include "u_lok_model.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varnet.h"

namespace u_lok {

u_varrdn::TLokNetwerkGegevens TModelLokDiensten::GeefNetwerkGegevens(TLokRij* Rij) {
  u_varrdn::TLokNetwerkGegevens g;
  if (!Rij) return g;
  TLokRij& r = *Rij;
  g.DecoderAdres = r.Adres();
  g.RichtingStand = r.LichtModus;
  g.Vooruit = r.Vooruit;
  g.TractieRol = r.TractieRol;
  g.Elektrisch = r.Elektrisch;
  g.TractieVlag = r.InOpzending() != 0;
  g.TractieVlag2 = r.TractieRol == 1 && r.VoorsteLoc() != 0;
  g.ExtraVlag = r.TrekDuw;
  g.Stuurstand = r.Stuurstand != nullptr;
  g.StuurstandOmgekeerd = r.Stuurstand && r.RichtingAndersom();
  g.StuurstandNummer = r.Stuurstand ? r.Stuurstand->adres : 0;
  g.TreinLengte = r.TreinLengte;
  // The coupled locomotives of a leader: address and state byte each.
  if (r.TractieRol == 1)
    for (const TLokRij* t : r.Tractie) {
      if (!t) continue;
      const int vlag = (t->LichtModus & 3) | (t->Vooruit ? 4 : 0) | (t->TractieOpz ? 8 : 0) | (t->TractieWaarde ? 16 : 0);
      g.TractieTekst += u_varnet::CodeerWoord(t->DecoderAdres) + static_cast<char>(vlag);
    }
  if (r.VasteRoute) {
    g.VasteRoute1 = r.VasteRoute->netwerkvervolg;
    g.VasteRoute2 = r.VasteRoute->netwerkid;
  }
  g.DecoderProtocol = r.Protocol;
  g.VoorlaatsteBlok = GeefVoorlaatsteBlok(Rij);
  return g;
}

// The other PC is asked: the locomotive waits for its answer (21 or 22).
void TModelLokDiensten::MarkeerNetwerkVerzonden(TLokRij* Rij) {
  if (Rij) Rij->NetwerkStatus = 1;
}

}  // namespace u_lok
