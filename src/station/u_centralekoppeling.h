#pragma once
// The command-station component as the accessory decoders drive it. The
// model declares the operations it needs (u_varrdn::TCentraleKoppeling) and
// cannot see TToviCom, which lives in this higher folder; TToviKoppeling
// passes every operation on to one TToviCom. The main window keeps one per
// port and hands them to the decoders and to TMdiModel::CentraleKoppeling.
//
// Operations of protocols whose routines the component does not have yet
// send nothing: they report "TToviCom.<name>: aanvullen!" on the component's
// log event, as the component does for its own unfinished routines, and give
// the answer "nothing done" where they answer.
#include <array>
#include <cstdint>
#include <string>

#include "ToviComm.h"
#include "u_varrdn_dec.h"

namespace u_centralekoppeling {

class TToviKoppeling : public u_varrdn::TCentraleKoppeling {
 public:
  explicit TToviKoppeling(ToviComm::TToviCom& Com) : com_(Com) {}
  TToviKoppeling(const TToviKoppeling&) = delete;
  TToviKoppeling& operator=(const TToviKoppeling&) = delete;

  ToviComm::TToviCom& Com() const { return com_; }

  void SelectrixFunctieDecoder(uint16_t Adres, uint8_t Waarde) override;
  void SelFunLees(uint16_t Adres, std::string& Waarde) override;
  bool MarklinWissel(uint16_t Adres, bool Recht) override;
  bool IBWissel(uint16_t Adres, bool Stand, bool Aan) override;
  void LenzFunctieDecoder(uint16_t Groep, uint8_t Uitgang, bool Recht) override;
  void LenzGeefWisselVrij() override;
  bool GeefWisselVrij() override;
  uint8_t HCCMIOKaart(uint8_t Kaart, uint16_t Serie, int16_t Uitgang, bool Recht,
                      std::array<uint8_t, 4>& Stand) override;
  void HCCMLatchKeuzeKaart(uint8_t Kaart, uint16_t Groep, uint16_t Nummer, bool Recht, bool NuZenden,
                           std::array<int32_t, 16>& Stand) override;
  void DinMagneet(uint16_t Nummer, bool Recht, uint16_t Duur) override;
  void DinDigitaleUitgang(uint16_t Uitgang, uint8_t Soort, uint8_t Waarde) override;
  void DinSchakelAdres(uint16_t Adres, bool Aan) override;
  void DinZetUitgangGroep(uint8_t A, uint8_t B, uint16_t Uitgang) override;
  void ZendOM32(const std::string& Data) override;
  void OM32Opdracht(uint8_t Waarde, uint16_t Module, uint8_t Groep, uint8_t P4, uint16_t P5) override;
  void EcosWissel(uint16_t Adres, bool Groen, uint8_t Stand, uint8_t Soort, const std::string& Achtervoegsel) override;
  void SRCPWissel(uint16_t Adres, bool Recht, bool Dcc, uint16_t Duur) override;
  bool LNWissel(uint16_t Adres, bool Richting, bool Aan) override;
  bool MassothWissel(uint16_t Adres, bool Recht, bool Aan) override;
  bool IsLoconetModusGereed() override;

 private:
  ToviComm::TToviCom& com_;
};

}  // namespace u_centralekoppeling
