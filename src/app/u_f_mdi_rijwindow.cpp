// The drive window base's own step: letting go of the locomotive's cab car.
#include "u_f_mdi_rijwindow.h"

#include "u_lok.h"
#include "u_lok_diensten.h"

namespace u_f_mdi {

void TRijwindow::KiesGeenStuurstand() {
  if (Lok) u_lok::LokDiensten().VerwijderStuurstand(*Lok);
}

}  // namespace u_f_mdi
