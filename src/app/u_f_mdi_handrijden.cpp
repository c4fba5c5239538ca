// The main window's share of hand-driven locomotives: the station's reports
// on a locomotive handed to the engine's report operations, the hand route's
// next step and showing a locomotive, and what the hand routes ask of the
// main window.
#include <QApplication>
#include <QWidget>

#include "u_f_mdi.h"
#include "u_lok_handrijden.h"
#include "u_lok_rij.h"

namespace u_f_mdi {

namespace {

// Answers only the beep, the start, the flashing block and the network message; the requests about
// hand points stay with the base class.
class THandrMdiDiensten : public u_lok::THandrouteDiensten {
 public:
  explicit THandrMdiDiensten(Tf_mdi& Mdi) : mdi_(Mdi) {}

  // The beep belongs to QApplication. Under a plain QCoreApplication, or with no application
  // object, the cast gives null and it stays silent.
  void Piep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
  }
  // Only the two blocks are passed on; the locomotive and the flag about its controller are not
  // used here.
  void StartLok(u_lok::TLokRij&, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel, bool) override {
    mdi_.StartLokVanHandroute(Start, Doel);
  }
  void ToonKnipperendBlok() override { mdi_.ToonKnipperendBlokVenster(); }
  void StuurNaarServer(int Code, const std::string& Data) override { mdi_.StuurNaarServer(Code, Data); }

 private:
  Tf_mdi& mdi_;
};

}  // namespace

// The engine gets a plain pointer while the window keeps ownership, so OntkoppelHandroutes must
// run before the object goes.
void Tf_mdi::KoppelHandroutes() {
  handrouteDiensten_ = std::make_unique<THandrMdiDiensten>(*this);
  u_lok::ZetHandrouteDiensten(handrouteDiensten_.get());
}

void Tf_mdi::OntkoppelHandroutes() {
  // Withdraws the services only if they are still this window's, so a later registration by
  // another stays in place. It comes before the reset, or the engine would keep a pointer to a
  // destroyed object.
  if (&u_lok::HandrouteDiensten() == handrouteDiensten_.get()) u_lok::ZetHandrouteDiensten(nullptr);
  handrouteDiensten_.reset();
}

// Shows and raises the overview even when it was hidden, where ToonKnipperendBlok leaves a
// minimised window alone.
void Tf_mdi::ToonKnipperendBlokVenster() {
  if (tbb_stopknipper) tbb_stopknipper->setEnabled(true);
  if (Baanoverzicht)
    if (QWidget* w = Baanoverzicht->Venster()) {
      w->show();
      w->raise();
    }
}

// ---------------------------------------------------------------------------
// Reports of the command station on a locomotive

void Tf_mdi::SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) { u_lok::VerwerkSelectrixStand(Lok, Waarde); }

// Only the low byte of Waarde reaches the engine: 0x0123 arrives as 0x23. The other station
// reports below narrow their 16-bit values in the same way.
void Tf_mdi::LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  u_lok::VerwerkLenzStand(Lok, static_cast<uint8_t>(Waarde), Vlaggen, Soort);
}

void Tf_mdi::IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) {
  u_lok::VerwerkIbLocStand(Lok, static_cast<uint8_t>(Snelheid), static_cast<uint8_t>(RichtingLicht),
                           static_cast<uint8_t>(Functies));
}

void Tf_mdi::IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) {
  u_lok::VerwerkSnelheidMelding(Lok, static_cast<uint8_t>(Snelheid));
}

void Tf_mdi::IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) {
  u_lok::VerwerkRichtingFuncties(Lok, static_cast<uint8_t>(Waarde));
}

void Tf_mdi::ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) {
  // Checked before the casts, since a first function of 256 would become 0 and change the wrong
  // group. A call outside the range is dropped whole.
  if (Eerste < 0 || Eerste > 255 || Aantal < 0 || Aantal > 255) return;
  // Bits is cut to eight, so one call carries the states of at most eight functions.
  u_lok::VerwerkFunctieGroep(Lok, static_cast<uint8_t>(Bits), static_cast<uint8_t>(Eerste),
                             static_cast<uint8_t>(Aantal));
}

// ---------------------------------------------------------------------------
// Hand routes and showing a locomotive

void Tf_mdi::VerwerkHandmatigeRoute(u_lok::TLokRij* Lok) { u_lok::VerwerkHandmatigeRoute(Lok); }

void Tf_mdi::ToonLokInBaanoverzicht(u_lok::TLokRij* Rij) { u_lok::ToonLokInBaanoverzicht(Rij); }

}  // namespace u_f_mdi
