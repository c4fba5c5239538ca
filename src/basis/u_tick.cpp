#include "u_tick.h"

#include <time.h>

namespace u_tick {
namespace {

std::function<uint32_t()>& Teller() {
  static std::function<uint32_t()> t;
  return t;
}

uint32_t Lees() { return Teller() ? Teller()() : SysteemTeller(); }

struct Klok {
  int64_t totaal = 0;
  uint32_t laatste = Lees();
};

Klok& DeKlok() {
  static Klok k;
  return k;
}

}  // namespace

uint32_t SysteemTeller() {
  timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

int64_t GeefTickCount() {
  Klok& k = DeKlok();
  uint32_t nu = Lees();
  // The step as a signed 32-bit difference: positive for a forward step,
  // also across either wrap; zero or negative when the counter went back.
  int32_t stap = static_cast<int32_t>(nu - k.laatste);
  if (stap > 0) k.totaal += stap;
  k.laatste = nu;
  return k.totaal;
}

void ZetSysteemTeller(std::function<uint32_t()> teller) {
  Teller() = std::move(teller);
  Klok& k = DeKlok();
  k.totaal = 0;
  k.laatste = Lees();
}

}  // namespace u_tick
