#pragma once
// What the run records need of the layout model (blocks and feedback
// modules) while the model's own operations for it are not in place: one
// hook class with safe defaults. The main window installs an implementation
// that works on the live model; tests install their own.
#include <string>

namespace u_varrdn { class TBlok; class TBezetmelder; class TOpstelSpoor; }
namespace Wissels { class TWisselBasis; }

namespace u_lok {

class TLokRij;

class TBlokDiensten {
 public:
  virtual ~TBlokDiensten() = default;

  // Every feedback module forgets the locomotive (it is about to be freed).
  // Default: nothing to forget.
  virtual void BezetmeldersVergeetLok(TLokRij& Rij) {}
  // Every block forgets the locomotive (it is about to be freed): its
  // occupant, expected, group and preferred locomotive, traction and claim.
  // Default: nothing to forget.
  virtual void BlokkenVergeetLok(TLokRij& Rij) {}

  // ==== Position of a run record ========================================
  // The block's short/long switching for a train of that length (Kort: the
  // short form is allowed); true when it switched to short. Default: the
  // block's own switching.
  virtual bool SchakelKortLang(u_varrdn::TBlok* Blok, int Lengte, bool Kort);
  // HCCM: the direction of the block's module to its feedback modules.
  // Default: nothing.
  virtual void ZetModuleRichting(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Huidig) {}
  // The free length of Blok for the locomotive (cm). Default: the block's own
  // reckoning.
  virtual int GeefVrijeLengteLok(u_varrdn::TBlok* Blok, TLokRij& Rij);
  // The run-on value (0, 1 or 2) of Blok's side of its dynamic pair. Default: 0.
  virtual int GeefPartnerDoorrijden(u_varrdn::TBlok* Blok) { return 0; }
  // The standstill time (s) of the block's stop record; below 1 none. Default: 0.
  virtual int GeefBlokStilTijd(u_varrdn::TBlok* Blok) { return 0; }
  // The block leads out by a single exit only. Default: false.
  virtual bool HeeftEnkeleUitgang(u_varrdn::TBlok* Blok) { return false; }
  // The exit needs no length admission (exempt, or no admission by length).
  // Default: false, the free length counts.
  virtual bool IsLengteVrijgesteld(const void* Uitgang) { return false; }
  // DINAMO: an intermediate module towards a block carries its inversion
  // mark. Default: none.
  virtual bool IsModuleOmgekeerd(u_varrdn::TBezetmelder* Module) { return false; }
  // ==== end position of a run record ====================================
  // ---- Block queries of the fixed routes and the departure check ----
  // The entries of Eind lead on to Start (with the via block Via, may be
  // null). Default: the block's own answer.
  virtual bool HeeftHerkomstNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via);
  // The comma list of the ids of the from-blocks of Eind towards Start
  // (first only, with Via). Default: the block's own list.
  virtual std::string GeefHerkomstenNaar(u_varrdn::TBlok* Eind, u_varrdn::TBlok* Start, u_varrdn::TBlok* Via);
  // The block lets the minimum speed follow the braking distance for Rij.
  // Default: the block's own answer.
  virtual bool IsMinSnelheidVariabel(u_varrdn::TBlok* Blok, TLokRij& Rij);
  // The block has the option of a variable minimum speed. Default: the
  // block's calculated stop place.
  virtual bool HeeftVariabeleMinimum(u_varrdn::TBlok* Blok);
  // The free length of the block without a locomotive (cm). Default: the
  // block's own reckoning.
  virtual int GeefVrijeLengteZonderLok(u_varrdn::TBlok* Blok);
  // The block is free for this locomotive (no other locomotive holds it).
  // Default: the block's own answer.
  virtual bool IsVanEigenLok(u_varrdn::TBlok* Blok, TLokRij& Rij);
  // Model-car databases: the kind of the block's traffic light (0 none) and
  // its function-condition flag. Defaults: none, off.
  virtual int GeefVerkeerslichtSoort(u_varrdn::TBlok* Blok) { return 0; }
  virtual bool HeeftFunctieVoorwaarde(u_varrdn::TBlok* Blok) { return false; }
  // The departure check of the block's siding group (0 may depart) and the
  // reason text of a code. Defaults: the group's own answers (u_lok_opstel.cpp):
  // a train in the group is leaving it, any other is entering.
  virtual int ControleerVertrek(u_varrdn::TOpstelSpoor* Groep, TLokRij& Rij);
  virtual std::string GeefRedenTekst(u_varrdn::TOpstelSpoor* Groep, int Code);
  // ---- toestand: block questions of stopping and giving blocks back ----
  // The block carries the network request mark (a block asked of another PC
  // that is given back together with the one before it). Default: false.
  virtual bool HeeftNetwerkAanvraag(u_varrdn::TBlok* Blok) { return false; }
  // The block accepts a parked driving trailer. Default: false.
  virtual bool AccepteertStuurstand(u_varrdn::TBlok* Blok) { return false; }
  // The block a shared turnout lies in; null when none. Default: none.
  virtual u_varrdn::TBlok* GeefWisselBlok(Wissels::TWisselBasis* Wissel) { return nullptr; }
  // The distance counted in the block and in every block linked behind it
  // goes back to 0. Default: nothing is counted.
  virtual void WisAfstanden(u_varrdn::TBlok* Blok) {}
  // ---- end toestand ----
};

// The installed services; the defaults while none is installed.
TBlokDiensten& BlokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetBlokDiensten(TBlokDiensten* Diensten);

}  // namespace u_lok
