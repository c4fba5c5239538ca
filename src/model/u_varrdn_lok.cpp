/*
 * Keeps LokDiensten pointing at a usable object: passing null brings back one shared default,
 * built on first use.
 */
#include "u_varrdn_lok.h"

namespace u_varrdn {

TLokDiensten::~TLokDiensten() = default;

namespace {
TLokDiensten& Standaard() {
  static TLokDiensten standaard;
  return standaard;
}
}  // namespace

TLokDiensten* LokDiensten = &Standaard();

void ZetLokDiensten(TLokDiensten* Diensten) { LokDiensten = Diensten ? Diensten : &Standaard(); }

}  // namespace u_varrdn
