// What the special actions (u_bijzondereacties) ask of the main window: the
// control run's delayed actions and emergency stop, its messages, the model
// clock, the watch on the occupancy reports, the sound and smoke switches,
// the hand controllers and drive windows, and the logical actions.
#include <QAction>
#include <memory>
#include <string>

#include "u_besturingsloop.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_mdi.h"
#include "u_handregelaars.h"
#include "u_logica.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_runwerk.h"
#include "u_lokrijen.h"
#include "u_tick.h"
#include "u_bijzondereacties.h"

namespace u_f_mdi {

// Carries requests from the special actions into the main window. It keeps no state of its own:
// each override reads or sets a field of the window, or passes the call to the window or one of
// its parts, such as the control loop, the loco rows or the hand controllers. The sound and smoke
// switches go through the menu items, so a change made by an action takes the same path as a
// click.
class Tf_mdi::TSpecialeActiesOmgeving final : public u_bijzondereacties::TSpecialeActiesOmgeving {
 public:
  explicit TSpecialeActiesOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  u_besturingsloop::TVertraagdeActies& VertraagdeActies() override { return mdi_.Besturingsloop().VertraagdeActies; }
  // Any value other than Geen counts, so the caller learns that a stop is requested but not which
  // kind.
  bool NoodstopVerzocht() override {
    return mdi_.Besturingsloop().NoodstopVerzoek != u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Geen;
  }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ModelklokPauze(bool Pauze) override { mdi_.ModelklokPauze(Pauze); }
  // Both fields go together: the moment is disarmed and the interval returns to 0.
  void WisMeldingControle() override {
    mdi_.MeldingControleMoment = u_tick::kNietGewapend;
    mdi_.MeldingControleTijd = 0;
  }
  // Replaces only the interval; the moment stays as it was.
  void ZetMeldingControleTijd(int Ms) override { mdi_.MeldingControleTijd = Ms; }
  void VerlengMeldingControle(int Ms) override { mdi_.VerlengBezetmeldingControle(Ms); }
  void KoppelLogischeTabellen() override { mdi_.LogischeActies().KoppelLogischeTabellen(); }
  bool IsHsi88Bijgewerkt() override { return mdi_.IsHsi88Bijgewerkt(); }
  // trigger() flips a checkable item, so it runs only when the state differs. With Aan true and
  // the item already checked, a second trigger would switch the sound back on.
  void ZetGeenGeluid(bool Aan) override {
    if (mdi_.ma_mute && mdi_.ma_mute->isChecked() != Aan) mdi_.ma_mute->trigger();
  }
  // The result is the state after the flip: true means muted now. Without the menu item nothing
  // changes and the answer is false.
  bool WisselGeenGeluid() override {
    if (!mdi_.ma_mute) return false;
    mdi_.ma_mute->trigger();
    return mdi_.ma_mute->isChecked();
  }
  void ZetGeenRook(bool Aan) override {
    if (mdi_.ma_nosmoke && mdi_.ma_nosmoke->isChecked() != Aan) mdi_.ma_nosmoke->trigger();
  }
  bool WisselGeenRook() override {
    if (!mdi_.ma_nosmoke) return false;
    mdi_.ma_nosmoke->trigger();
    return mdi_.ma_nosmoke->isChecked();
  }
  void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_varrdn::TBlok* StartBlok, bool Keren,
                            const std::string& NietNaar) override {
    mdi_.Handregelaars().StartLokHandregelaar(Hand, nullptr, StartBlok, nullptr, true, Keren, true, NietNaar);
  }
  void ToonRijwindow(u_lok::TLokRij* Rij) override { mdi_.ToonRijwindow(Rij, 0); }
  // Closes each visible, unlocked window of this loco; hidden and locked ones stay. The null check
  // comes first because a null Rij would otherwise match windows whose Lok is null.
  void SluitRijwindow(u_lok::TLokRij* Rij) override {
    if (!Rij) return;
    for (TRijwindow* w : mdi_.Rijwindows)
      if (w && w->Lok == Rij && w->isVisible() && !w->Vergrendeld) w->close();
  }
  void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) override {
    mdi_.RunWerk().VerwerkLogischeActie(Actie, Waarde);
  }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij) override { mdi_.LokRijenDeel().ZetVerhoogdeVoorrang(Rij, false); }

 private:
  // Not owned; the window must outlive this object.
  Tf_mdi& mdi_;
};

// Within Tf_mdi's scope the unqualified name in make_unique means the nested class above, not its
// base of the same name. The caller owns the result and sees only the base interface.
std::unique_ptr<u_bijzondereacties::TSpecialeActiesOmgeving> Tf_mdi::TOnderdelen::MaakSpecialeActiesOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TSpecialeActiesOmgeving>(Mdi);
}

}  // namespace u_f_mdi
