#pragma once
// What a drag on the diagram carries: the kind of its source and the id of
// what it stands for. A drop looks the id up again, so a locomotive or block
// freed while the mouse was held is simply not found.
#include <QMimeData>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wissels {
class TWisselPre;
}

namespace u_sleep {

enum class TSleepBron : uint8_t {
  Geen = 0,
  InBlok = 1,        // "lbl_inblok" of a driving window: the locomotive (id: its loco id)
  VolgendBlok = 2,   // "lbl_volgendblok" of a driving window: the locomotive
  NaarBlok = 3,      // "lbl_naarblok" of a driving window: the locomotive
  OverzichtRij = 4,  // a row of the locomotive overview: the locomotive
  Blok = 5,          // a block of the diagram (id: the block's Id)
  Ontkoppelaar = 6,  // an uncoupler of the diagram (id: its element id)
  HandPunt = 7,      // a hand point of the diagram (id: its number)
  Wissel = 8,        // a turnout of the diagram (id: its element id)
  Schakelaar = 9,    // a switch of the diagram (id: its element id)
  Sein = 10,         // a signal of the diagram (id: its element id)
  Tractie = 11,      // the loco picture of a driving window (id: its loco id)
};

struct TSleep {
  TSleepBron Bron = TSleepBron::Geen;
  int32_t Id = 0;
};

// The MIME type of our drags.
inline constexpr char kMimeType[] = "application/x-zorvalen-sleep";

// The data for a QDrag (the drag takes ownership).
std::unique_ptr<QMimeData> MaakMime(TSleep Sleep);
// What a drag carries; Bron Geen when it is not ours or is damaged.
TSleep LeesMime(const QMimeData* Data);

// The kind an element of the diagram is dragged as; Geen for the kinds no
// window takes (turntables, buffer stops, platforms, arrows).
TSleepBron BronVan(const Wissels::TWisselPre* Element);
// The number the user knows the element by, the one the main window's
// lookups take: a turnout's number, a switch's SchakelNr, an uncoupler's
// OntkoppelNummer, a signal's output 1; 0 for any other element.
int ElementNummer(const Wissels::TWisselPre* Element);
// The element a drag names: the one among Elementen with the dragged id and
// of the dragged kind; nullptr when it is gone or the drag names no element.
Wissels::TWisselPre* ZoekElement(TSleep Sleep, const std::vector<Wissels::TWisselPre*>& Elementen);
// The same over a list that may be missing (no diagram open).
inline Wissels::TWisselPre* ZoekElement(TSleep Sleep, const std::vector<Wissels::TWisselPre*>* Elementen) {
  return Elementen ? ZoekElement(Sleep, *Elementen) : nullptr;
}

}  // namespace u_sleep
