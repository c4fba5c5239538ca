#pragma once
// The run records as the run-time model asks after them: the model's
// questions about a locomotive answered from its run record. The main window
// puts one in place for the model while it lives.
#include "u_lok.h"
#include "u_varrdn_lok.h"

namespace u_lok {

class TModelLokDiensten : public u_varrdn::TLokDiensten {
 public:
  u_varrdn::TBlok* GeefVorigBlok(TLokRij* Rij) override { return u_lok::GeefVorigBlok(Rij); }
  u_varrdn::TBlok* GeefHuidigBlok(TLokRij* Rij) override { return u_lok::GeefHuidigBlok(Rij); }
  u_varrdn::TBlok* GeefVolgendBlok(TLokRij* Rij) override { return u_lok::GeefVolgendBlok(Rij); }
  u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(TLokRij* Rij) override {
    return u_lok::GeefLaatsteGereserveerdBlok(Rij);
  }
  bool IsAutomatisch(TLokRij* Rij) override { return u_lok::IsAutomatisch(Rij); }
};

}  // namespace u_lok
