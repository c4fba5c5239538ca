#pragma once
// What the engine's run records ask of the rest of the program while it
// runs: the command-station component, the blocks and their refusal lists,
// the restriction tables, the hand controllers, the overview and the drive
// windows. The main window owns one and installs it for the engine while it
// lives; each answer comes from the part that holds the state.
#include <cstdint>
#include <string>

#include "u_lok_diensten.h"

namespace u_f_mdi { class Tf_mdi; }

namespace u_programmadiensten {

class TProgrammaLokDiensten : public u_lok::TLokDiensten {
 public:
  explicit TProgrammaLokDiensten(u_f_mdi::Tf_mdi& Mdi) : mdi_(Mdi) {}

  // ---- Hand controllers, overview and drive windows ----
  void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) override;
  void ZetRegelVerborgen(u_lok::TLokRij& Rij, bool Verborgen) override;
  void KnipperRijVenster(u_lok::TLokRij& Rij) override;
  int GeefKleinsteTreinlengte() override;

  // ---- The command station ----
  void KeerLocomotief(u_lok::TLokRij& Rij) override;
  bool IsLoconetModusGereed() override;
  void ControleerMarklinInterface() override;
  void VerwerkIbVertraagd() override;
  void DinKickstart(uint16_t Adres, uint8_t Waarde) override;
  bool IsEcosLocBesturing() override;
  void EcosGeefLocVrij(int32_t Object) override;
  void LeesLocStand(u_lok::TLokRij& Rij) override;

  // ---- Blocks, restrictions and reversing ----
  void SpiegelRichtingPijlen(u_varrdn::TBlok* Blok) override;
  bool IsDoorgangGeweigerd(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar, std::string& Tekst) override;
  bool IsNietBeperkt(u_lok::TLokRij& Rij, u_varrdn::TBlok* Blok, int Soort) override;
  bool IsOvergangNietBeperkt(u_lok::TLokRij& Rij, const std::string& Sleutel, int Soort) override;
  bool IsKerenToegestaan(u_lok::TLokRij& Rij, u_varrdn::TBlok* Volgend) override;
  bool KanKerenInBlok(u_lok::TLokRij& Rij, int Modus) override;
  bool IsOpstelblokBereikt(u_varrdn::TBlok* Blok, u_lok::TLokRij& Rij) override;
  bool NeemtStoptijdOver(u_varrdn::TBlok* Blok) override;
  bool DoorrijdenNaarPartnerblok(u_lok::TLokRij& Rij) override;
  void BepaalBlokPolariteit(u_lok::TLokRij& Rij, u_varrdn::TBlok* Blok, bool PolariteitOok) override;

  // ---- Fixed routes, standing still and the function condition ----
  void VoerDvreActiesUit(u_lok::TLokRij& Rij, const std::string& Trigger) override;
  bool HeeftStapStopMerk(const u_lok::TLokRij& Rij) const override;
  bool HeeftStapStopSoort(const u_lok::TLokRij& Rij) const override;
  void ZetStilstand(u_lok::TLokRij& Rij, bool Aan) override;
  void NaHerstelPositie(u_lok::TLokRij& Rij) override;
  // Model-car databases: the direction function of the next move.
  void PlanRichtingFunctie(u_lok::TLokRij& Rij) override;
  // The functions of the function condition follow the flashing light of
  // the move from the current block.
  void SchakelVoorwaardeFuncties(u_lok::TLokRij& Rij) override;

  // ---- Model-car databases: side function and service route ----
  void PlanWdqKantFunctie(u_lok::TLokRij& Rij) override;
  double GeefWdqOnderhoud(u_lok::TLokRij& Rij, int Soort) override;
  void StartNaarAfnamepunt(u_lok::TLokRij& Rij) override;

  // A route speed point keeps the release rule that ends it, and the rule
  // keeps the point: the link goes both ways before the caller frees it.
  void VrijgevenVirtueelPunt(u_lok::TLokRij& Rij, u_lok::TLokObject* Punt) override;

 private:
  u_f_mdi::Tf_mdi& mdi_;
};

}  // namespace u_programmadiensten
