#pragma once
// What the run records need of the layout model (blocks and feedback
// modules) while the model's own operations for it are not in place: one
// hook class with safe defaults. The main window installs an implementation
// that works on the live model; tests install their own.
namespace u_lok {

class TLokRij;

class TBlokDiensten {
 public:
  virtual ~TBlokDiensten() = default;

  // Every feedback module forgets the locomotive (it is about to be freed).
  // Default: nothing to forget.
  virtual void BezetmeldersVergeetLok(TLokRij& Rij) {}
  // Every block forgets the locomotive (it is about to be freed): its
  // occupant, expected, group and preferred locomotive, traction and claim.
  // Default: nothing to forget.
  virtual void BlokkenVergeetLok(TLokRij& Rij) {}
};

// The installed services; the defaults while none is installed.
TBlokDiensten& BlokDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetBlokDiensten(TBlokDiensten* Diensten);

}  // namespace u_lok
