#pragma once
// The crane window on a recording station: every locomotive command and
// reverse it sends is kept as one line, the clock is the test's own and a
// wait moves it on.
#include <QPointer>
#include <string>
#include <vector>

#include "lokdbhulp.h"
#include "u_f_extr.h"
#include "u_f_kkma.h"

namespace u_varfil {
inline bool operator==(const TKraanMacroStap& a, const TKraanMacroStap& b) {
  return a.Tijdsduur == b.Tijdsduur && a.Toets == b.Toets && a.Stapgrootte == b.Stapgrootte;
}
}  // namespace u_varfil

class ExtrTest : public LokDbTest {
 protected:
  void SetUp() override { OpenDb({"TYPE1\tGoederen\t20\t15\t80\t50\t20\t10\t2\t\t3\t"}); }
  void TearDown() override {
    if (venster) {
      // No refusals: the window goes with the main window.
      venster->Opnemen = venster->Afspelen = false;
      for (QSlider* s : {venster->trb_hijs, venster->trb_arm, venster->trb_draai}) {
        const QSignalBlocker blok(s);
        s->setValue(15);
      }
      // The base looks for table windows by a cast that takes any child
      // window for one: the crane window goes first.
      venster->VoorVrijgeven();
      delete venster->Kader();
    }
    LokDbTest::TearDown();
  }

  // A window for a command-station kind, shown, with crane type Type chosen
  // (-1: none) and the commands of the choice forgotten.
  u_f_extr::Tf_extr* Maak(int Systeem, int Type, int Ingesteld = -1) {
    u_varia::DigitaalSysteem = static_cast<uint8_t>(Systeem);
    u_varia::IngesteldDigitaalSysteem = static_cast<uint8_t>(Ingesteld < 0 ? Systeem : Ingesteld);
    venster = new u_f_extr::Tf_extr(mdi->MdiArea);
    Haak(venster);
    venster->Toon();
    QApplication::processEvents();
    if (Type >= 0) Kies(Type);
    regels.clear();
    return venster;
  }
  void Haak(u_f_extr::Tf_extr* V) {
    V->ZendLocomotief = [this](const std::string& f, uint16_t a, uint8_t s, bool l, bool v, const std::string& fu,
                               const std::string& o) {
      regels.push_back(f + " " + std::to_string(a) + " s" + std::to_string(s) + (l ? " L1" : " L0") +
                       (v ? " V1 " : " V0 ") + fu + (o.empty() ? "" : " " + o));
    };
    V->KeerLocomotief = [this](uint16_t a, bool l) { regels.push_back("keer " + std::to_string(a) + (l ? " L1" : " L0")); };
    V->Nu = [this] { return nu; };
    V->Wacht = [this](int ms) { nu += ms; };
    V->Piep = [] {};
  }
  void Kies(int Type) {
    venster->cmb_kraantype->setCurrentIndex(Type);
    venster->KiesKraanType(Type);
  }
  // Runs the playback timer until the clock reaches Tot.
  void SpeelTot(int64_t Tot) {
    while (nu < Tot) {
      nu += 50;
      if (venster) venster->Timer1Timer();
    }
  }
  std::string Regels() const {
    std::string t;
    for (const auto& r : regels) t += r + "\n";
    return t;
  }

  QPointer<u_f_extr::Tf_extr> venster;
  std::vector<std::string> regels;
  int64_t nu = 100000;
};
