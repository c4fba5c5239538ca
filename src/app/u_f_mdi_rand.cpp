// The main window's side of its peripherals: what the parallel-port output
// cards, the external panels and the game-port joystick ask of the window,
// and the window's calls that pass on to them.
#include <memory>
#include <string>

#include "u_besturingsloop.h"
#include "u_f_mdi_onderdelen.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_joystick.h"
#include "u_parallel.h"
#include "u_tableaus.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_tableau.h"

namespace u_f_mdi {

// ==== Parallel-port output cards (u_parallel) ====

class Tf_mdi::TParallelVenster final : public u_parallel::TParallelOmgeving {
 public:
  // Keeps a reference to the window rather than a copy, so the window must outlive this object.
  explicit TParallelVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void ZetStatusPaneel(int Paneel, const std::string& Tekst) override { mdi_.ZetStatusPaneel(Paneel, Tekst); }
  bool LogVensterOpen() override { return mdi_.CyclusVenster().LogVensterOpen(); }
  // This is a static call on the link class, so the answer does not pass through the window as the
  // others do.
  bool IsPoortIngesteld() override { return u_centralelink::TCentraleLink::IsPoortIngesteld(); }
  bool IsNT() override { return mdi_.IsNT; }
  void VraagNoodstop() override {
    // A request made while the emergency stop is already active is dropped, so repeated requests
    // do not reach the control loop again.
    if (!mdi_.IsNoodstop()) mdi_.Besturingsloop().VraagNoodstop(true);
  }

 private:
  Tf_mdi& mdi_;
};

void Tf_mdi::MaakParallelKaarten() {
  // The environment has to exist before the next line, which dereferences it to construct the
  // cards.
  onderdelen_->parallelOmgeving_ = std::make_unique<TParallelVenster>(*this);
  onderdelen_->parallelKaarten_ = std::make_unique<u_parallel::TParallelKaarten>(Model(), *onderdelen_->parallelOmgeving_);
}


// ==== end parallel-port output cards ====

// ==== External panels and start keypads (u_tableaus) ====

void Tf_mdi::MaakTableaus() {
  // Same order as for the cards: the panels' constructor is handed the environment made here.
  onderdelen_->tableauOmgeving_ = std::make_unique<TTableauVenster>(*this);
  onderdelen_->tableaus_ = std::make_unique<u_tableaus::TExterneTableaus>(Model(), *onderdelen_->tableauOmgeving_);
}

// Replaces the panels' environment and takes ownership of the new one. Venster is dereferenced
// unchecked, so it must not be null.
void Tf_mdi::ZetTableauVenster(std::unique_ptr<TTableauVenster> Venster) {
  // The panels are switched over before the move. The move destroys the previous environment and
  // empties Venster, so in the reverse order this line would dereference a null pointer.
  Tableaus().ZetOmgeving(*Venster);
  onderdelen_->tableauOmgeving_ = std::move(Venster);
}

// Links a panel to its actions by walking the whole action table without stopping at a match,
// since several records may name the same panel. For a panel with Id 3, each record with actie 58
// and tabl 3 gets the pointer; one with tabl 4 is left alone. The pointer goes into the model's
// coupling for the record, not into the record itself.
void Tf_mdi::TTableauVenster::KoppelTableauActies(u_varrdn::TExternTableau* Tableau) {
  if (!Tableau || !u_varfil::LijstAclo) return;
  for (int a = 0; a < u_varfil::LijstAclo->Count(); ++a)
    if (u_varfil::TFileAclo* aclo = u_varfil::LijstAclo->Records(a);
        aclo && aclo->actie == 58 && aclo->tabl == Tableau->Id)
      mdi_.Model().Koppeling(aclo).Tableau = Tableau;
}

// ==== end external panels and start keypads ====

// ==== Game-port joystick (u_joystick) ====

class Tf_mdi::TJoystickVenster final : public u_joystick::TJoystickOmgeving {
 public:
  explicit TJoystickVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  bool IsNoodstop() override { return mdi_.IsNoodstop(); }
  void WisselNoodstop() override { mdi_.WisselNoodstop(); }
  int64_t NoodstopOpheffenVanaf() override { return mdi_.Besturingsloop().NoodstopOpheffenVanaf; }
  // The flag lives in the window, so it keeps its value when MaakJoystick builds a new joystick
  // object.
  bool GamepoortGemeld() override { return mdi_.GamepoortGemeld; }
  void ZetGamepoortGemeld() override { mdi_.GamepoortGemeld = true; }

 private:
  Tf_mdi& mdi_;
};

void Tf_mdi::MaakJoystick() {
  // Made first because the joystick's constructor receives this object by dereferencing the
  // pointer.
  onderdelen_->joystickOmgeving_ = std::make_unique<TJoystickVenster>(*this);
  onderdelen_->joystick_ = std::make_unique<u_joystick::TJoystick>(*onderdelen_->joystickOmgeving_);
}



// ==== end game-port joystick ====

}  // namespace u_f_mdi
