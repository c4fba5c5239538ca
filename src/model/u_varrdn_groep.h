#pragma once
// TTweeRichtingsGroep: a stretch of blocks in track order that trains use in
// both directions (a single line). Once per control cycle the group finds the
// direction trains run on it and hands that direction, with a distance, to
// its followers: the signal controls along the stretch, which then show the
// aspect for running with or against it.
//
// Positions, blocks-to-end and the distance are full-width integers: a group
// may hold any number of blocks, and a distance of 130 must still compare as
// 130 (a byte-sized distance would wrap to a negative value and no signal
// would show "against").
#include <cstdint>
#include <vector>

namespace u_varrdn {

class TBlok;
class TSeinBesturing;

class TTweeRichtingsGroep {
 public:
  TTweeRichtingsGroep() = default;
  TTweeRichtingsGroep(const TTweeRichtingsGroep&) = delete;
  TTweeRichtingsGroep& operator=(const TTweeRichtingsGroep&) = delete;

  // The blocks of the stretch in track order (not owned).
  std::vector<TBlok*> Blokken;
  // The followers, after the blocks (not owned).
  std::vector<TSeinBesturing*> Volgers;
  // The number of blocks; equals Blokken.size().
  int AantalBlokken = 0;
  // 0 none, 1 in list order, 2 against list order.
  uint8_t Richting = 0;
  // The distance that goes with the direction; -1 when none.
  int Afstand = -1;

  // Appends the block at the end of the blocks (blocks come in track order).
  void VoegBlokToe(TBlok* Blok);
  void VoegVolgerToe(TSeinBesturing* Volger);
  // Finds the direction and hands it to every follower when it changed.
  void Bepaal();
  // One scan in a direction (1 or 2); true with the distance when a
  // locomotive was found running that way.
  bool Zoek(uint8_t ScanRichting, int& GevondenAfstand) const;

  // The follower stands against the direction handed to it: a direction is
  // set, it is not the follower's own, and the follower's position is below
  // the distance.
  static bool IsTegen(const TSeinBesturing* Volger);
  // The follower stands with the direction: a direction is set, it is the
  // follower's own, and the distance reaches at least to the end.
  static bool IsMee(const TSeinBesturing* Volger);
};

}  // namespace u_varrdn
