#pragma once
// What the run's steps do to a run record: whether it runs automatically or
// stands still, stopping it and lifting its stop, what it holds, its drive
// command and hand step, its decoder's step count, its drive window's flash,
// the running count, and the locomotives a driving mode reaches. The window
// owns it; a test derives from it to watch or script a hook and hands it to
// the window (Tf_mdi::ZetLokHaken).
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_mdi.h"

namespace u_f_mdi {

class Tf_mdi::TLokHaken {
 public:
  explicit TLokHaken(Tf_mdi& Mdi) : mdi_(Mdi) {}
  virtual ~TLokHaken() = default;
  TLokHaken(const TLokHaken&) = delete;
  TLokHaken& operator=(const TLokHaken&) = delete;

  // ---- What the run record says (asked per locomotive in every cycle) ----
  // The loco runs automatically (not as a trailing unit of a traction).
  virtual bool IsAutomatisch(u_lok::TLokRij* Rij);
  // The loco has no step and wants none (nil stands still).
  virtual bool StaatStil(u_lok::TLokRij* Rij);

  // ---- What the steps do to it ----
  virtual void StopLok(u_lok::TLokRij* Rij, int Vlaggen);
  virtual void OpheffenStop(u_lok::TLokRij* Rij);
  // Releases the objects it claimed (blocks, turnouts, block-card outputs,
  // route releases).
  virtual void VrijgevenObjecten(u_lok::TLokRij* Rij);
  // A new drive command is to be sent.
  virtual void ZetNieuwRijcommando(u_lok::TLokRij* Rij);
  // A measuring run ends and the hand controller's last shown step is forgotten.
  virtual void WisHandEnTestRijden(u_lok::TLokRij* Rij);
  // The step a hand-driven loco is given (clamped to 0..255).
  virtual void ZetHandStap(u_lok::TLokRij* Rij, int Stap);
  // The step-count check of the locomotive's own decoder.
  virtual void ControleerAantalStappen(u_lok::TLokRij* Rij);
  // The loco's drive-window flash (0 at once: the window opens minimised and
  // flashes; kNietGewapend: it opens normally).
  virtual void ZetRijwindowOpen(u_lok::TLokRij* Lok, int64_t Knipper);
  // The number of running locos: the status bar, the loco overview, the run
  // controls and the running second's sum.
  virtual void ZetAantalRijdend(int Aantal);

  // ---- Every locomotive at once (u_f_mdi_model.cpp) ----
  // The step-count check of every run record (with a progress window on
  // the Intellibox).
  void ControleerLokDecoders();
  // Stops every loco: the automatic ones with their objects released (at
  // the close with the closing stop), and unless Afsluiten the hand-driven
  // ones that still move.
  void StopAlleLokRijen(bool Afsluiten);

  // ---- What choosing a driving mode reaches ----
  // Locomotives in blocks reached from the block before them in a driving
  // rule of kind "O" (table DRGL, not in the exception list).
  virtual std::vector<u_lok::TLokRij*> LokkenInOpstelRegels();
  // The ECoS loco list matches the database; else LokTekst may name the loco.
  virtual bool EcosLokkenKloppen(std::string& LokTekst);

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
