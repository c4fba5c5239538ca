// The main window's side of the hardware test window: reports go to it while
// it is open.
#include "u_f_mdi.h"
#include "u_testvenster.h"

namespace u_f_mdi {

void Tf_mdi::TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) {
  if (auto* venster = u_testvenster::Open()) venster->TestMelding(Bron, Data1, Data2, Data3);
}

bool Tf_mdi::IsTestVensterOpen() { return u_testvenster::Open() != nullptr; }

}  // namespace u_f_mdi
