#pragma once
// What the logical actions (u_logica) ask of the main window: the locos and
// panels they watch, the driving modes, the emergency stop, the diagram's
// elements and the log. A test derives from it to set what they find.
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_logica.h"

namespace u_f_mdi {

class Tf_mdi::TLogicaVenster : public u_logica::TLogicaOmgeving {
 public:
  explicit TLogicaVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}

  // The run records the engine keeps by the action's id.
  const std::vector<u_lok::TLokRij*>& GeefLogischeLokken(u_varfil::TFileAclo* Actie) override;
  // A wanted step other than 0.
  bool HeeftRijOpdracht(u_lok::TLokRij* Rij) override;
  bool IsTableauAan(u_varrdn::TExternTableau* Tableau) override;
  bool IsRijdend(u_lok::TLokRij* Rij, int Modus) override;
  bool IsHandmatigeStop(u_lok::TLokRij* Rij) override;
  bool IsNietRijden() override;
  bool IsGeheelAutomatisch() override;
  bool IsVolgensBestemming() override;
  bool IsNoodstop() override;
  // "Niet rijden" is chosen as the operator would.
  void KiesNietRijden() override;
  const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() override;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void SchrijfTestLog(const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
