/*
 * Keeps one process-wide function, built on first use, to which every lookup is passed on; while
 * it is empty a lookup yields 9999.
 */
#include "u_lok_klok.h"

#include <utility>

namespace u_lok {

namespace {

TKlokVolgendeWaarde& KlokBron() {
  static TKlokVolgendeWaarde bron;
  return bron;
}

}  // namespace

void ZetKlokVolgendeWaarde(TKlokVolgendeWaarde Bron) { KlokBron() = std::move(Bron); }

int KlokVolgendeWaarde(const std::string& Lijst) {
  const TKlokVolgendeWaarde& bron = KlokBron();
  return bron ? bron(Lijst) : 9999;
}

bool IsKlokIngesteld() { return static_cast<bool>(KlokBron()); }

}  // namespace u_lok
