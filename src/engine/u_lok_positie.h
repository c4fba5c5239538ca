#pragma once
// The place of a locomotive in the layout, held in its run record as four
// block references (VorigBlok, HuidigBlok, VolgendBlok, NaarBlok) and the
// blocks reserved beyond the next one: the operations that change them and
// what each change sets off, and the small queries on the reservation chain
// and on departing. The control step decides when to call them.
//
// None of these operations reports an error: a missing record, block or
// module is skipped. Main thread only.
#include <cstdint>

#include "u_lok_rij.h"

namespace u_lok {

// ---- Changing the position ----

// Sets VorigBlok and nothing else.
void ZetVorigBlok(TLokRij* Rij, u_varrdn::TBlok* Blok);
// Puts the locomotive into Blok (the block takes it), or with null takes it
// out of its block (the block is blocked by hand and cleaned).
void ZetInBlok(TLokRij* Rij, u_varrdn::TBlok* Blok);
// Sets the next block: the block reserves it for the locomotive, automatic
// running goes on, the block-card modules of a DINAMO system follow.
void ZetVolgendBlok(TLokRij* Rij, u_varrdn::TBlok* Blok);
// Sets the destination; with ZoekRoute a route to it may be searched.
void ZetNaarBlok(TLokRij* Rij, u_varrdn::TBlok* Blok, bool ZoekRoute);
// Forgets the variable train route the locomotive now follows.
void WisVarRoute(TLokRij* Rij);

// ---- DINAMO block-card modules ----

// The start of the train's module chain when the locomotive is placed.
void KoppelDinamoModule(TLokRij* Rij);
// The end of the chain: every module is uncoupled.
void OntkoppelDinamoModules(TLokRij* Rij);
// Empties the chain (every module uncoupled and no longer bound to the
// locomotive) and releases the block module the locomotive was driven
// through.
void WisBlokModuleKeten(TLokRij& Rij);
// Starts the chain again from the current block: its module (or that of its
// siding group) is bound to the locomotive and drives it.
void StartBlokModuleKeten(TLokRij& Rij);
// Derives Vooruit from the block pair {current block, Blok} on block-card
// systems (only with Forceer or without a previous block).
void BepaalRichtingUitBlokpaar(TLokRij* Rij, u_varrdn::TBlok* Blok, bool Forceer);

// ---- Service routes of a model-car database ----
void WdqOnderhoudNodig(TLokRij* Rij);
void WdqOnderhoudKlaar(TLokRij* Rij);
// The service value of a car (1 the id of the service route, 2 the driving
// time in s and 3 the distance after which it goes, from the WDQ settings or
// from the route alternative that names the car); -1 when none.
double GeefWdqOnderhoud(const TLokRij& Rij, int Soort);
// The car's driving time or distance is up: it takes its service route to
// the pick-up point.
void StartNaarAfnamepunt(TLokRij& Rij);

// ---- Choosing and starting ----

// True, with that block in Blok, when exactly one neighbouring block of the
// current block can take the train; otherwise false and null.
bool ZoekEnigVervolgblok(TLokRij* Rij, u_varrdn::TBlok*& Blok);
bool KanAutomatischStarten(TLokRij* Rij);
// Vlaggen bit 0: true when only exits marked for reversal are usable; else
// bit 1: true when only unmarked exits are usable.
bool TelVervolgKeuzes(TLokRij* Rij, int Vlaggen);
// The train fits into the dynamic pair of which Blok is a side.
bool PastInPartnerblok(TLokRij* Rij, u_varrdn::TBlok* Blok);
bool StopInPartner(TLokRij* Rij);
bool GeefDoorrijden(TLokRij* Rij);
void ControleerEindOpstelblok(TLokRij* Rij);
bool GeefOpstelKeuze(TLokRij* Rij);

// ---- Departure and standstill ----

void ZetVertrektijd(TLokRij* Rij);
// The standstill time in ms; 0 = none.
int32_t GeefStilTijd(TLokRij* Rij);
void StartStilstand(TLokRij* Rij);
// The three time values: the first to "none", the other two to 0.
void WisTijdmarkering(TLokRij* Rij);
// Moves a finished {block, next block} pair from WachtLijst to KlaarLijst.
void WerkWachtLijstBij(TLokRij* Rij);

}  // namespace u_lok
