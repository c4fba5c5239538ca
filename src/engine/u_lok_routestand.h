#pragma once
// The fixed train route under way in the saved state of a run record: where
// the locomotive was on it, and the route loaded again and resumed there.
#include "u_lok_lsav.h"
#include "u_lok_rij.h"

namespace u_lok {

// Fills the route fields of the record: the route's id, the index of the
// step taken up next, the place of the current step among the loaded steps
// (-1 when it is not one of them), the ids of the step's own block and of its
// destination, and whether the step's waiting conditions hold. Without a
// route all are 0.
void BewaarVasteRoute(const TLokRij& Rij, TFileLsav& Record);

// Loads the saved route again and puts the locomotive back at its step. A
// route that still exists but cannot be loaded (no step saved, or the load
// fails) is offered again in the locomotive's list of fixed routes; a route
// that no longer exists is dropped.
void HerstelVasteRoute(TLokRij& Rij, const TFileLsav& Record);

}  // namespace u_lok
