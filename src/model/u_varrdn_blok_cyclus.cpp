// TBlok: the block's own work in the control cycle, and its reaction to a
// change of the things around it: its partner block, its signal's aspect and
// the road-crossing lights that cover it; in model-car databases the
// arbitration of requests for its free state.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Sein.h"
#include "u_leenlijst.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_hulp.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

namespace {

using hulp::IsActieveLok;

// A locomotive that stands elsewhere and whose function condition does not
// hold gives up its reservations back to Blok when the block is not simply
// its next block (or its control step is past the start). With
// KijkNaarKoppeling a block linked to the locomotive's current block keeps
// them.
bool MoetReserveringOpgeven(TBlok* Blok, TLokRij* Loc, bool KijkNaarKoppeling) {
  TLokDiensten& ld = *LokDiensten;
  if (ld.ControleerFunctieVoorwaarde(Loc)) return false;
  TBlok* huidig = ld.GeefHuidigBlok(Loc);
  if (huidig == Blok) return false;
  if (ld.GeefBesturingsStatus(Loc) <= 1 && ld.GeefVolgendBlok(Loc) == Blok) return false;
  if (KijkNaarKoppeling && huidig && huidig->IsGekoppeld(TGekoppeldItem(Blok), true)) return false;
  return true;
}

}  // namespace

void TBlok::Cyclus() {
  if (VrijNa > 0 && !IsVrijeTijdActief()) {
    VrijNa = 0;
    Herteken();
  }
  if (KnipperenLok) {
    const bool volgen = f_mdi && f_mdi->IsTreinVolgen() && Lok && f_mdi->GeefRijvensterLok() == Lok;
    if (!volgen) KnipperenLok = false;
  }
  if (GroepLok) {
    // The run record may have been freed: ask the engine about it only once
    // it is known to be active.
    bool blijft = OpstelSpoor && f_mdi && IsActieveLok(GroepLok);
    if (blijft) {
      TBlok* huidig = LokDiensten->GeefHuidigBlok(GroepLok);
      blijft = huidig && f_mdi->IsBlokInOpstelGroep(OpstelSpoor, huidig);
    }
    if (!blijft) GroepLok = nullptr;
  }
}

void TBlok::ControleerPartner() {
  if (!DynBlok || !PartnerBlok || DynBlok->percdoorrijden == 0 || !f_mdi) return;
  TLokRij* loc = PartnerBlok->Lok;
  if (!loc) return;
  TLokDiensten& ld = *LokDiensten;
  if (!ld.IsAutomatisch(loc) || ld.IsRijdend(loc, 2)) return;
  const int64_t vrij = f_mdi->GeefVrijeLengteLok(this, nullptr, 2);
  const int64_t totaal = static_cast<int64_t>(Lengte) + PartnerBlok->Lengte;
  if (vrij < totaal * DynBlok->percdoorrijden / 100) ld.ZetVertrektijd(loc);
}

void TBlok::ZetSeinStand(uint8_t Stand) {
  if (Stand == SeinStand) return;
  SeinStand = Stand;
  if (Sein) Sein->SetSeinStand(static_cast<Wissels::TSeinStand>(Stand));
  if (Stand == 4 && Lok && MoetReserveringOpgeven(this, Lok, true))
    LokDiensten->VrijgevenGereserveerdTot(Lok, this, false);
}

void TBlok::ZetOverwegStand() {
  if (!Overweg) return;
  const bool vlag1 = Overweg->vlaggen[0];
  const bool vlag2 = Overweg->vlaggen[1];
  if (vlag1 == OverwegVlag1 && vlag2 == OverwegVlag2) return;
  OverwegVlag1 = vlag1;
  OverwegVlag2 = vlag2;
  if (vlag1 && Lok && MoetReserveringOpgeven(this, Lok, false))
    LokDiensten->VrijgevenGereserveerdTot(Lok, this, false);
}

bool TBlok::IsWdqVrij(int Waarde) {
  const int64_t nu = u_varia::TickNu;
  if (WdqTijd < nu) return true;
  if (WdqWaarde < Waarde) {
    WdqWaarde = Waarde;
    WdqTijd2 = nu + 25;
    return false;
  }
  if (nu >= WdqTijd - 200 && WdqTijd2 < nu && Waarde == WdqWaarde && Waarde >= 0) {
    WdqTijd = 0;
    WdqWaarde = -1;
    return true;
  }
  return false;
}

// ---- Every block at once ----

void TMdiModel::BlokkenCyclus() {
  // A block's turn may not change the list, but hold on to what was there
  // (a copy made in every cycle, in a list whose room is kept).
  thread_local std::vector<TBlok*> bewaard;
  u_leenlijst::TLeenLijst<TBlok*> blokken(bewaard);
  blokken->assign(Blokken.begin(), Blokken.end());
  for (TBlok* blok : *blokken)
    if (blok) blok->Cyclus();
}

void TMdiModel::ToonBlokStatussen() {
  for (TBlok* blok : Blokken)
    if (blok) blok->ToonStatus();
}

int TMdiModel::EersteBlokZonderType() const {
  for (const TBlok* blok : Blokken)
    if (blok && !blok->BlokType) return blok->Nummer;
  return 0;
}

bool TMdiModel::HeeftNetwerkBlok() const {
  return std::any_of(Blokken.begin(), Blokken.end(), [](const TBlok* b) { return b && b->Netwerk; });
}

}  // namespace u_varrdn
