#pragma once
// What the hand controllers reach, answered by the main window: its messages,
// the command station's steps and reports, the model's blocks and occupancy
// points, the log window's test panel, the layout overview's manual routes,
// and the locomotive operations the controllers' buttons start. A test
// derives from it to watch a hook.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_handregelaars.h"

namespace u_f_mdi {

class Tf_mdi::THandregelaarsOmgeving : public u_handregelaars::THandregelaarsOmgeving {
 public:
  explicit THandregelaarsOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  void ToonMelding(const std::string& Tekst) override;
  bool GetSysteemNoodstop() override;
  int GeefTestHandregelaar(int Nummer) override;
  bool IsBezetmeldpuntBezet(int Nummer) override;
  u_varrdn::TBlok* ZoekBlok(int Nummer) override;
  bool MassothInitLoc(uint16_t Adres, const std::string& Formaat) override;
  void MassothLocOpdracht(uint16_t Adres, bool Reserveer) override;
  void EcosZetHandProtocol(uint16_t Adres, const std::string& Protocol) override;
  void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) override;
  bool IsLokAutomatisch(u_lok::TLokRij* Lok) override;
  int GeefAantalLokStappen(u_lok::TLokRij* Lok) override;
  void StopLok(u_lok::TLokRij* Lok, int Vlaggen) override;
  void OpheffenStop(u_lok::TLokRij* Lok) override;
  void StuurOntkoppelaar(::Wissels::TOntkoppel* Ontkoppelaar) override;
  void VerwerkHandmatigeRoute(u_lok::TLokRij* Lok) override;
  void StartOntkoppelfuncties(u_lok::TLokRij* Lok, bool Achterkant) override;
  void StartLokHandregelaar(u_varfil::TFileHand* Regelaar, u_varrdn::TBlok* Start, u_varrdn::TBlok* Naar) override;
  void GeefHandStraatVanLokVrij(u_lok::TLokRij* Lok) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
