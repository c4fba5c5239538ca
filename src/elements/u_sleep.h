#pragma once
// What a drag on the diagram carries: the kind of its source and the id of
// what it stands for. A drop looks the id up again, so a locomotive or block
// freed while the mouse was held is simply not found.
#include <QMimeData>
#include <cstdint>
#include <memory>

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

}  // namespace u_sleep
