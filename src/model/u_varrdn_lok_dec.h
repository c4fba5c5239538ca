#pragma once
// The engine's services that the switching queue and the route releases of
// the model call. The engine (a higher folder) implements them; the main
// window hands the implementation to TMdiModel::LokDienstenDec.
namespace u_lok { class TLokRij; }

namespace u_varrdn {

class TLokDienstenDec {
 public:
  virtual ~TLokDienstenDec() = default;
  // Removes an object (a route release) from the objects the run record has
  // claimed.
  virtual void VerwijderGeclaimdObject(u_lok::TLokRij* Rij, const void* Object) {}
};

}  // namespace u_varrdn
