#pragma once
// The main window as the table-window tests build it on the ring database.
#include "u_f_mdi.h"

class TabelMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::HerlaadGegevens;
};
