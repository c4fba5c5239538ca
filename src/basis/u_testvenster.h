#pragma once
// The hardware test window as the lower folders see it. The window itself
// lives in the administration folder; the main window's report handlers and
// the feedback modules reach it only through u_varia::TestVenster, which is
// set while the window is open and empties itself when the window goes.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>

namespace u_testvenster {

// What the open test window offers its callers.
class TTestVensterDiensten {
 public:
  virtual ~TTestVensterDiensten() = default;
  // A feedback report of a command-station link (Bron: "Selectrix", "Lenz",
  // "IB", "IBPunt", "Ecos", "SRCP", "Dinamo", "EditsPro", "Massoth",
  // "HSI88") with the handler's three values.
  virtual void TestMelding(const std::string& Bron, int Data1, int Data2, int Data3) = 0;
  // The drive data for an HCCM two-rail block card while the window is open;
  // true when all cards take the page's data.
  virtual bool GeefBlokkaartRijData(int Adres, int& Snelheid, bool& Vooruit, bool& Licht) = 0;
  // The answer text of a polled HCCM two-rail block card.
  virtual void ZetHCCMMelding(int Nummer, const std::string& Tekst) = 0;
};

// The open window's services, or nil while no test window is open.
TTestVensterDiensten* Open();

}  // namespace u_testvenster

namespace u_varia {
// The open hardware test window (nil while none is open).
extern QPointer<QObject> TestVenster;
}  // namespace u_varia
