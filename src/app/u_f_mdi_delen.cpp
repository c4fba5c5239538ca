// The parts of the main window that the model host asks directly: the window
// hands them over once it made them.
#include "u_f_mdi.h"
#include "u_infodienst.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_modelhouder.h"
#include "u_parallel.h"
#include "u_seinstanden.h"
#include "u_tableaus.h"
#include "u_treinroutes.h"

namespace u_f_mdi {

void Tf_mdi::ZetModelDelen() {
  u_modelhouder::TModelHouder::TVensterDelen& delen = Model().VensterDelen;
  delen.Seinstanden = seinstanden_.get();
  delen.Tableaus = tableaus_.get();
  delen.Parallel = parallelKaarten_.get();
  delen.Treinroutes = treinroutes_.get();
  delen.Logica = logica_.get();
  delen.Kruising = kruising_.get();
  delen.Infodienst = infodienst_.get();
}

}  // namespace u_f_mdi
