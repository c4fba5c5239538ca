// The main window's side of hand routes and of showing a locomotive: the
// engine's hand-route services answered through the layout overview (its
// hand points and manual routes), the information beep, starting the
// locomotive at the end of its route, the "Stop knipperen" button and the
// network message asking the other PCs where a locomotive stands.
#include <QApplication>
#include <QWidget>

#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_handrijden.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_varrdn_blok.h"

namespace u_f_mdi {

namespace {

// The end of the hand route of a locomotive without a controller: the
// route's own locomotive goes. Asking the controllers, as a start by a
// controller does, would send another controller's standing locomotive to
// the end block instead (or give up on two of them). From the choice on it
// is StartLokHandregelaar's start.
void HandrouteStartEigenLok(Tf_mdi& Mdi, u_lok::TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel,
                            bool VerwijderHandregelaar) {
  if (!Start || u_lok::IsAutomatisch(&Lok)) return;
  if (u_lok::GeefHuidigBlok(&Lok) != Start && !Start->IsVrijVoorLok(&Lok, 2)) return;
  if (Mdi.Baanoverzicht) Mdi.Baanoverzicht->GeefHandStraatVanLokVrij(&Lok);
  if (VerwijderHandregelaar) u_lok::ZetHandregelaar(Lok, nullptr);
  u_lok::StopLok(&Lok, 4);
  u_lok::ZetInBlok(&Lok, Start);
  if (Doel)
    u_lok::ZetNaarBlok(&Lok, Doel, false);
  else
    u_lok::StartAutomatischRijden(&Lok, 0, 0, {});
}

}  // namespace

class TMdiHandrouteDiensten : public u_lok::THandrouteDiensten {
 public:
  Tf_mdi* Mdi = nullptr;

  u_f_baov::THandPuntExtra* GeefHandpunt(const std::string& Nummer) override {
    if (!Mdi || !Mdi->Baanoverzicht) return nullptr;
    return Mdi->Baanoverzicht->AlsHandPuntExtra(Mdi->GeefHandpunt(Nummer));
  }
  bool IsHandpuntBezet(u_f_baov::THandPuntExtra* Punt) override {
    return Punt && Mdi && Mdi->Baanoverzicht && Mdi->Baanoverzicht->IsHandPuntBezet(Punt);
  }
  void ZetHandpuntRoute(u_f_baov::THandPuntExtra* Punt, u_varfil::TFileHatr* Route) override {
    if (Punt && Mdi && Mdi->Baanoverzicht) Mdi->Baanoverzicht->ZetHandPuntRoute(Punt, Route);
  }
  void KiesHandmatigeRoute(u_f_baov::THandPuntExtra* Van, u_f_baov::THandPuntExtra* Naar) override {
    if (Mdi && Mdi->Baanoverzicht) Mdi->Baanoverzicht->KiesHandmatigeRoute(Van, Naar, true);
  }
  void Piep() override {
    if (Mdi) Mdi->HandroutePiep();
  }
  void StartLok(u_lok::TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel,
                bool VerwijderHandregelaar) override {
    // A locomotive on a hand controller names its own: the standing
    // locomotive of another controller must not be the one that goes, nor
    // make the start give up as a second candidate.
    if (!Mdi) return;
    if (Lok.Handregelaar)
      Mdi->StartLokHandregelaar(Lok.Handregelaar, &Lok, Start, Doel, false, false, VerwijderHandregelaar, {});
    else
      HandrouteStartEigenLok(*Mdi, Lok, Start, Doel, VerwijderHandregelaar);
  }
  void ToonKnipperendBlok() override {
    if (Mdi) Mdi->ToonKnipperendBlok();
  }
  void StuurNaarServer(int Code, const std::string& Data) override {
    if (Mdi) Mdi->StuurNaarServer(Code, Data);
  }
};

namespace {
TMdiHandrouteDiensten& MdiHandrouteDiensten() {
  static TMdiHandrouteDiensten diensten;
  return diensten;
}
}  // namespace

void Tf_mdi::KoppelHandrouteDiensten() {
  MdiHandrouteDiensten().Mdi = this;
  u_lok::ZetHandrouteDiensten(&MdiHandrouteDiensten());
}

void Tf_mdi::OntkoppelHandrouteDiensten() {
  TMdiHandrouteDiensten& d = MdiHandrouteDiensten();
  if (d.Mdi != this) return;
  d.Mdi = nullptr;
  if (&u_lok::HandrouteDiensten() == &d) u_lok::ZetHandrouteDiensten(nullptr);
}

void Tf_mdi::HandroutePiep() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void Tf_mdi::ToonKnipperendBlok() {
  if (tbb_stopknipper) tbb_stopknipper->setEnabled(true);
  if (!Baanoverzicht) return;
  QWidget* venster = Baanoverzicht->Venster();
  if (!venster || venster->isMinimized()) return;
  venster->raise();
  venster->activateWindow();
}

}  // namespace u_f_mdi
