// What the simulated occupancy reports (u_simulatie) ask of the main window:
// the speed measurement, the emergency stop and when it may be lifted.
#include <cstdint>
#include <memory>

#include "u_besturingsloop.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_mdi.h"
#include "u_simulatie.h"

namespace u_f_mdi {

class Tf_mdi::TSimulatieOmgeving final : public u_simulatie::TSimulatieOmgeving {
 public:
  explicit TSimulatieOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  bool IsSnelheidsmeting() override { return mdi_.Snelheidsmeting; }
  bool IsNoodstop() override { return mdi_.IsNoodstop(); }
  int64_t NoodstopOpheffenVanaf() override { return mdi_.Besturingsloop().NoodstopOpheffenVanaf; }
  void VraagNoodstop(bool Aan) override { mdi_.Besturingsloop().VraagNoodstop(Aan); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_simulatie::TSimulatieOmgeving> Tf_mdi::TOnderdelen::MaakSimulatieOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TSimulatieOmgeving>(Mdi);
}

}  // namespace u_f_mdi
