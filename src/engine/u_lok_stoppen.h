#pragma once
// Stopping a locomotive, taking it off the layout, the emergency stop per
// locomotive, lifting a stop, giving reserved blocks back and moving on into
// the next block without a detector report.
#include <cstdint>
#include <vector>

namespace u_varrdn { class TBlok; }
namespace Wissels { class TWisselBasis; }

namespace u_lok {

class TLokRij;

// Flags of StopLok.
constexpr uint8_t kStopVolgendBlokVrij = 1;   // the next block goes with the claimed items
constexpr uint8_t kStopPauze = 2;             // an automatic locomotive keeps its journey
constexpr uint8_t kStopRouteVerwijderen = 4;  // the active fixed route leaves the list
constexpr uint8_t kStopGeenPuntControle = 8;  // with kStopPauze: no detector watch

// Stops the locomotive: a pause brings an automatic locomotive to a stop and
// keeps its journey; a full stop gives back every block ahead, the signals
// and the elements it waits for and switches automatic running off. A
// trailing unit stops its leader instead (with the pause flag added).
void StopLok(TLokRij* Rij, uint8_t Vlaggen);
// A full stop, out of every block, without destination, fixed route, claims
// or raised priority.
void HaalLokVanBaan(TLokRij* Rij);
// The emergency stop switched on (Aan) or lifted, for one locomotive.
void VerwerkNoodstop(TLokRij* Rij, bool Aan);
// The emergency stop went on: the locomotive's waiting and departure timers
// are disarmed (the wait before it may start, its raised-priority wait and
// the departure signal), so that nothing armed before the stop lets it leave
// once the stop is lifted.
void WisWachtTimers(TLokRij* Rij);
// The end of a run or a stop of all locomotives: a measuring run ends and a
// hand controller's last shown step is forgotten, so that it is sent again.
void WisHandEnTestRijden(TLokRij* Rij);
// A locomotive on its km/h table: the distance counted in its block and the
// blocks behind it starts again.
void WisBlokAfstanden(TLokRij* Rij);
// Held by something the operator may lift ("Stop opheffen").
bool HeeftBlokkade(TLokRij* Rij);
// Lifts what holds the locomotive; false when refused (a coupling step).
bool OpheffenStop(TLokRij* Rij);
// Gives back the last block reserved ahead (then those after it that carry
// the network request mark). Only reserved blocks and the next block are
// ever given back, never the block the train stands in. Returns the blocks
// given back, in order.
std::vector<u_varrdn::TBlok*> VrijgevenLaatsteBlok(TLokRij* Rij);
// Gives reserved blocks back from the end down to the block of a shared
// turnout that this locomotive reserved and waits for.
void VrijgevenTotWissel(TLokRij* Rij, Wissels::TWisselBasis* Wissel);
// Moves the locomotive into its next block without a detector report.
void NaarVolgendBlok(TLokRij* Rij);
// A special action stops the locomotive by hand (Aan) or lets it go again;
// Opvolging runs the restore follow-up instead of a plain stop.
void ZetHandmatigeStopDoorActie(TLokRij* Rij, bool Aan, bool Opvolging);

}  // namespace u_lok
