// Direction and light of a locomotive.
#include "u_lok_richting.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "u_lok_diensten.h"
#include "u_lok_functies.h"
#include "u_lok_gebeurtenis.h"
#include "u_lok_opdracht.h"
#include "u_tick.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// Command-station kinds (u_varia::DigitaalSysteem).

// A leader reverses its coupled locomotives; the depth guards against a
// traction that (wrongly) contains itself further down.
constexpr int kMaxTractieDiepte = 4;

// A function-local static is built on first use, so it does not depend on the order in which other
// units initialise their statics.
std::function<void(int)>& WachtFunctie() {
  static std::function<void(int)> wacht;
  return wacht;
}

void Wacht(int Ms) {
  if (WachtFunctie())
    WachtFunctie()(Ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

using hulp::Hoofdletters;

bool IsEpo(const TLokRij& Rij) { return Hoofdletters(Rij.Protocol) == "EPO"; }

// Saturates instead of wrapping: 2000 ms added to a tick less than 2000 below the maximum gives
// the maximum, so a deadline cannot land in the past.
int64_t PlusMs(int64_t Tick, int64_t Ms) {
  int64_t r;
  return __builtin_add_overflow(Tick, Ms, &r) ? std::numeric_limits<int64_t>::max() : r;
}

// EDiTS-Pro takes the next toggle of the same address only after Keertijd.
// The wait never lasts longer than the minimum reversing time: a Keertijd
// further away than that can only be wrong.
void WachtOpKeertijd(const TLokRij& Rij) {
  const int64_t min = GeefMinKeertijd();
  // With the clock at 1000, a minimum of 100 and Keertijd at 5000, the wait ends once the clock
  // has passed 1100. The loop below is then limited to 100 / 2 + 2 = 52 steps.
  const int64_t einde = std::min(Rij.Keertijd, PlusMs(u_tick::GeefTickCount(), min));
  // Also bounded by count, should the clock stand still.
  for (int64_t n = min / kWachtStap + 2; n > 0 && u_tick::GeefTickCount() <= einde; --n) Wacht(kWachtStap);
}

// Sends the command until it is no longer pending, the cycle time refreshed
// each time; gives up after kStartStopDeadline and logs it.
void StuurTotVerzonden(TLokRij& Rij) {
  const int64_t einde = PlusMs(u_tick::GeefTickCount(), kStartStopDeadline);
  // Starts at 2000 / 2 + 1 = 1001 and still sends on the pass with n at 0, so there are at most
  // 1002 attempts, even when the clock does not move.
  for (int64_t n = kStartStopDeadline / kWachtStap + 1;; --n) {
    u_varia::TickNu = u_tick::GeefTickCount();
    StuurRijOpdracht(&Rij);
    if (!Rij.Versturen()) return;
    if (n <= 0 || u_tick::GeefTickCount() >= einde) {
      // Without a model nothing is logged, but the attempt still ends here. Versturen() is left
      // set, so the command stays pending.
      if (u_varrdn::f_mdi)
        u_varrdn::f_mdi->SchrijfLog(64, "Loc " + Rij.NaamAdres + ": rijopdracht na " +
                                            std::to_string(kStartStopDeadline) +
                                            " ms nog niet verstuurd (richting bij start/stop).");
      return;
    }
    Wacht(kWachtStap);
  }
}

void Keer(TLokRij& Rij, int Diepte) {
  if (u_varia::VirtKeren) {
    Rij.BlokAfstand = -Rij.BlokAfstand;
    Rij.BlokTijd = -Rij.BlokTijd;
  }
  // Vooruit flips before the light is handled, because ZetLicht weighs it against LichtModus: in
  // mode 1 the output goes off when the locomotive turns from forward to reverse.
  Rij.Vooruit = !Rij.Vooruit;
  Rij.FunctiesGewijzigd = true;
  BepaalFunctieStanden(Rij);
  if (Rij.RichtingAfhankelijk) LokDiensten().BouwBeperkingen(Rij);

  u_varrdn::TBlok* blok = Rij.HuidigBlok;
  // The light is left alone only in a block with LichtUit, and then only if the locomotive has
  // LichtUitBijStilstand or no light is wanted. In other cases LichtAanBijRijden still applies its
  // own conditions.
  if (!(blok && blok->LichtUit && (Rij.LichtUitBijStilstand || !Rij.LichtStand))) LichtAanBijRijden(Rij);
  if (blok) LokDiensten().SpiegelRichtingPijlen(blok);
  VoerTreinGebeurtenisUit(Rij, kLaatsteGebeurtenis);

  const uint8_t ds = u_varia::DigitaalSysteem;
  const bool epo = ds == kEditsPro && IsEpo(Rij);
  // These are the cases that need a separate toggle. The Intellibox needs it only for
  // IbKeerProtocol while the LocoNet mode is not ready, EDiTS-Pro only for protocol EPO. Elsewhere
  // only the command marked at the end of this method remains.
  if (ds == kMarklin || (ds == kIntellibox && Rij.IbKeerProtocol && !LokDiensten().IsLoconetModusGereed()) || epo) {
    // An unarmed Keertijd: no toggle went out yet, nothing to wait for.
    if (epo && Rij.Keertijd != u_tick::kNietGewapend && u_varia::TickNu <= Rij.Keertijd) {
      WachtOpKeertijd(Rij);
      // The cycle time dates from before the wait, so it is refreshed before the command is sent.
      u_varia::TickNu = u_tick::GeefTickCount();
      StuurRijOpdracht(&Rij);
    }
    u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
    if (mdi && mdi->IsCommunicatieAan()) {
      mdi->TelLocOpdracht();
      LokDiensten().KeerLocomotief(Rij);
    }
    Rij.Keertijd = PlusMs(u_tick::GeefTickCount(), GeefMinKeertijd());
  }
  if (ds == kSrcp && !Rij.Protocol.empty() && Rij.Protocol[0] == 'M') Rij.SrcpWacht = true;

  // Calls at depth 0 to 3 may go on to coupled locomotives and depth 4 may not, so a loop of
  // leaders ends. A leader listed in its own traction is skipped, otherwise it would be turned
  // back again.
  if (Rij.TractieRol == 1 && Diepte < kMaxTractieDiepte) {
    for (TLokRij* gekoppeld : Rij.Tractie)
      if (gekoppeld && gekoppeld != &Rij) Keer(*gekoppeld, Diepte + 1);
    // With one coupled locomotive the front changes ends.
    if (Rij.Tractie.size() == 1 && Rij.Tractie[0] && (Rij.VoorsteLoc() || Rij.Tractie[0]->VoorsteLoc())) {
      // The second flag is derived from the first after its change, so the two end up opposite: 1
      // and 0 become 0 and 1. A pair with neither flag set is not touched.
      Rij.VoorsteLoc() = Rij.VoorsteLoc() ? 0 : 1;
      Rij.Tractie[0]->VoorsteLoc() = Rij.VoorsteLoc() ? 0 : 1;
    }
  }
  LokDiensten().SchrijfCrashRegel(Rij);
  Rij.Versturen() = true;
}

// Marks the command that carries the light: with DINAMO a coupled
// locomotive's light goes with its leader's command.
void MarkeerLicht(TLokRij& Rij) {
  TLokRij& doel = u_varia::DigitaalSysteem == kDinamo && Rij.TractieRol == 2 && Rij.Leider ? *Rij.Leider : Rij;
  doel.Versturen() = true;
  // Older DINAMO systems take the light output as a command of its own.
  if (u_varia::DigitaalSysteem == kDinamo && u_varia::DinVersie < 30) doel.Zenden2 = true;
}

}  // namespace

void ZetWachtFunctie(std::function<void(int Ms)> Wacht) { WachtFunctie() = std::move(Wacht); }

int64_t GeefMinKeertijd() {
  switch (u_varia::DigitaalSysteem) {
    case kMarklin: return u_varia::MarklinMintKeer;
    // A negative setting counts as zero, so Keertijd is not put before the present tick.
    case kIntellibox: return std::max(u_varia::IbMinKeer, 0);
    case kEditsPro: return u_varia::EpMinKeer;
    default: return 100;
  }
}

void KeerRichting(TLokRij& Rij) { Keer(Rij, 0); }

// Without a block only the train's own ability counts. A block whose MagKeren() is false cancels
// that ability, but AlleLocsKeren, a step of the fixed route or the next block can still permit
// the reversal.
bool MagKeren(TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Volgend) {
  bool mag = Blok && !Blok->MagKeren() ? false : Rij.TreinStel || Rij.TrekDuw;
  // One coupled locomotive that is neither TreinStel nor TrekDuw is enough to take the ability
  // away from the whole traction.
  if (mag && Rij.TractieRol == 1)
    for (const TLokRij* gekoppeld : Rij.Tractie)
      if (gekoppeld && !(gekoppeld->TreinStel || gekoppeld->TrekDuw)) mag = false;
  if (!Blok || mag) return mag;
  if (Blok->AlleLocsKeren) return true;
  if (IsOpVasteTreinroute(&Rij)) {
    if (Rij.VasteRouteStap && Rij.VasteRouteStap->MagKeren) return true;
    const auto* stappen = Rij.VasteRouteStappen.get();
    if (stappen && Rij.VasteRouteIndex < stappen->size()) {
      const u_varfil::TFileDvre& stap = (*stappen)[Rij.VasteRouteIndex];
      if (stap.BlokID == Blok->Id && stap.MagKeren) return true;
    }
  }
  return Volgend && LokDiensten().IsKerenToegestaan(Rij, Volgend);
}

// Mode 0 lights in both directions, 1 only forward, 2 only in reverse, and other values not at
// all. In mode 1 in reverse, LichtStand can be true while the output stays off. The output is
// compared first, so an unchanged light does not mark a command here.
void ZetLicht(TLokRij& Rij, bool Aan) {
  Rij.LichtStand = Aan && (Rij.LichtAansturen || Rij.Telex());
  const uint8_t modus = Rij.LichtModus;
  const bool richting = modus == 0 || (modus == 1 && Rij.Vooruit) || (modus == 2 && !Rij.Vooruit);
  if (Rij.LichtStand && !Rij.LichtUitgang() && richting) {
    Rij.LichtUitgang() = true;
    MarkeerLicht(Rij);
  } else if (Rij.LichtUitgang() && (!Rij.LichtStand || !richting)) {
    Rij.LichtUitgang() = false;
    MarkeerLicht(Rij);
  }
  if (Rij.TractieRol == 1 && !Rij.Tractie.empty()) Rij.Versturen() = true;
}

void LichtAanBijRijden(TLokRij& Rij) {
  if (Rij.LichtDoorActie) return;
  // A light that is off stays off, unless LichtUitBijStilstand says that standing still may be
  // what put it out.
  if (!(Rij.LichtUitBijStilstand || Rij.LichtStand)) return;
  if (Rij.Handregelaar && !IsAutomatisch(&Rij)) return;
  ZetLicht(Rij, true);
}

// A locomotive running forward needs nothing and returns at once. For the others Vooruit may be
// set to true for a while, so that the ordinary command carries the forward direction.
bool ZetRichtingBijStartStop(TLokRij& Rij, bool Start) {
  if (Rij.Vooruit || !LokDiensten().IsCentraleActief()) return false;
  const uint8_t ds = u_varia::DigitaalSysteem;
  TLokDiensten& ld = LokDiensten();
  switch (ds) {
    case kMarklin: break;
    case kIntellibox:
      if (!Rij.IbKeerProtocol && !u_varia::IbVooruit) return false;
      if (Rij.StappenControle()) ld.ControleerAantalStappen(Rij, false);
      break;
    case kEditsPro:
      if (!IsEpo(Rij)) return false;
      break;
    case kEcos:
      // Searching from position 0 tests the prefix only: "mm2" passes, "DCC" does not.
      if (Hoofdletters(Rij.Protocol).rfind("MM", 0) != 0) return false;
      break;
    default: return false;
  }

  if (ds == kIntellibox && !Rij.IbKeerProtocol) {
    if (!Start) Rij.Vooruit = true;
    StuurTotVerzonden(Rij);
    ld.VerwerkIbVertraagd();
  } else if (ds == kEcos) {
    // At the end of a run this sends reverse and then forward, at the start reverse twice.
    StuurTotVerzonden(Rij);
    if (!Start) Rij.Vooruit = true;
    StuurTotVerzonden(Rij);
  } else {
    // What is pending goes out before the direction is toggled, and the command is sent again
    // afterwards.
    StuurTotVerzonden(Rij);
    if (ds == kMarklin) {
      ld.ControleerMarklinInterface();
      ld.KeerLocomotief(Rij);
      ld.ControleerMarklinInterface();
    } else if (ds == kIntellibox) {
      if (ld.IsLoconetModusGereed()) {
        if (!Start) Rij.Vooruit = true;
        StuurTotVerzonden(Rij);
      } else {
        ld.KeerLocomotief(Rij);
      }
    } else {
      ld.KeerLocomotief(Rij);
    }
    Rij.Keertijd = PlusMs(u_tick::GeefTickCount(), GeefMinKeertijd());
    StuurTotVerzonden(Rij);
    if (ds == kMarklin) ld.ControleerMarklinInterface();
    if (ds == kIntellibox) ld.VerwerkIbVertraagd();
  }
  // Undoes the temporary forward of the branches above. Reverse is the right value, as a forward
  // locomotive has left at the top.
  Rij.Vooruit = false;
  return true;
}

}  // namespace u_lok
