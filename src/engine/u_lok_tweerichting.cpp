// Two-direction groups: may a train enter a single-track stretch.
#include "u_lok_tweerichting.h"

#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

// The marks on both sides keep ids apart: ">1*" is not found in ">12*".
std::string TweeRichtingSleutel(const u_varrdn::TBlok* Blok) { return ">" + std::to_string(Blok->Id) + "*"; }

}  // namespace

// Looks at the exits of Naar for a train that comes from Van, and calls itself with Naar as the
// new Van to go one block further. Pad collects the blocks passed.
bool ControleerTweeRichtingsGroep(TLokRij& Lok, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, bool AlleenBezet,
                                  const std::string& Pad) {
  if (!Van || !Naar) return false;
  bool ok = true;
  const std::string sleutel = TweeRichtingSleutel(Van);
  // Van was already passed, so the walk has gone round in a circle. Refusing here also ends the
  // recursion.
  if (Pad.find(sleutel) != std::string::npos) {
    Lok.WachtReden = "Fout in 2-richtingsgroep!";
    return false;
  }
  const std::string pad = Pad + sleutel;
  TLokDiensten& d = LokDiensten();
  u_varrdn::TBlokHerkomst* herkomst = Naar->ZoekHerkomst(Van->Id);
  int bekeken = 0;
  if (herkomst) {
    for (const auto& uitgang : herkomst->Uitgangen) {
      // The first refusal stops the search, so all exits looked at must agree.
      if (!ok || bekeken >= 255) break;
      ++bekeken;
      u_varrdn::TBlok* b = uitgang ? uitgang->Naar : nullptr;
      // Exits that leave the group, lack needed catenary or require reversing do not affect the
      // answer, but they have been counted in bekeken.
      if (!b || b->GroepNummer != Naar->GroepNummer || (d.HeeftBovenleidingNodig(Lok) && !b->Bovenleiding) ||
          uitgang->Keren != 0)
        continue;
      if (b->GeefVrijeLengte(&Lok, Naar, 0) < d.GeefTreinlengte(Lok) && b->GeefLengteVrijstelling() == 0 &&
          !b->IsZonderLengteToelating()) {
        ok = false;
        Lok.WachtReden = "Te lang voor blok " + std::to_string(b->Nummer) + "!";
        continue;
      }
      if (b->IsVrij()) {
        if (pad.find(TweeRichtingSleutel(b)) != std::string::npos) {
          Lok.WachtReden = "Fout in 2-richtingsgroepen!";
          return false;
        }
        if (AlleenBezet) return false;
        ok = ControleerTweeRichtingsGroep(Lok, Naar, b, false, pad);
      } else if (!b->Lok) {
        // An occupant the model does not know is passed only when a free
        // block follows that the walk reaches past no other unknown one.
        ok = b->HeeftBezetMelding() && !AlleenBezet && ControleerTweeRichtingsGroep(Lok, Naar, b, true, pad);
      } else if (b->Status != 2) {
        ok = false;
      } else {
        // A known train standing in b must have come there from Naar, so it runs ahead in the same
        // direction. If it stands elsewhere, its current block must be coupled to b.
        TLokRij* ander = b->Lok;
        if (ander->HuidigBlok == b)
          ok = ander->VorigBlok == Naar;
        else
          ok = ander->HuidigBlok && ander->HuidigBlok->IsGekoppeld(u_varrdn::TGekoppeldItem(b), true);
      }
    }
  }
  // Reached only when there was no exit at all; Naar's Netwerk flag then decides.
  if (bekeken == 0) ok = Naar->Netwerk;
  return ok;
}

bool TLokDiensten::ControleerTweeRichtingsGroep(TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar) {
  return u_lok::ControleerTweeRichtingsGroep(Rij, Blok, Naar);
}

}  // namespace u_lok
