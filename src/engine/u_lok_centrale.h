#pragma once
// What the run records ask of the command-station component: one hook class
// with safe defaults, installed by the main window once the component exists.
#include <cstdint>
#include <string>

namespace u_lok {

class TCentraleDiensten {
 public:
  virtual ~TCentraleDiensten() = default;

  // The speed steps of a decoder format code; for an unknown or empty code
  // the system's default. Default: 14, the component's fallback.
  virtual int GetStapAant(const std::string& Code) const { return 14; }
  // The number of locomotive functions of a decoder format; with an empty
  // code the system's default. Default: 28, so that no function is dropped
  // while no command station is known.
  virtual int GetMaxLocFuncties(const std::string& Formaat) const { return 28; }

  // ==== The locomotive command ==========================================
  // The component's power is switched on. Default: false.
  virtual bool IsStroomAan() const { return false; }
  // A locomotive command; returns the component's answer. Default: nothing
  // is sent, no answer.
  virtual std::string Locomotief(const std::string& Protocol, uint16_t Adres, const std::string& Extra,
                                 const std::string& Functies, bool Vooruit, bool Licht, uint8_t Stap) {
    return {};
  }
  // DINAMO: the locomotive command with the model-car value; coupling and
  // uncoupling block cards; switching a block off. Defaults: nothing is sent.
  virtual void DinLocomotief(uint16_t Adres, uint8_t Stap, const std::string& Functies, int Waarde, bool Vooruit,
                             bool Licht) {}
  virtual void DinKoppelBlokkaart(uint16_t Van, uint16_t Naar, bool Gewijzigd) {}
  virtual void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) {}
  virtual void DinZetBlokUit(uint16_t Kaart, uint8_t Waarde) {}
  // ==== end the locomotive command ======================================
  // ---- The cab car's decoder ----
  // Märklin: toggles the direction of a decoder. Default: nothing is sent.
  virtual void KeerLocomotief(const std::string& Protocol, uint16_t Adres) {}
  // EDiTS-Pro: the command of a coach decoder (A5: its input 5 tied to V+).
  // Default: nothing is sent.
  virtual void EPRijtuigDecoder(uint16_t Adres, bool Vooruit, bool Licht, const std::string& Functies, bool A5) {}
  // ---- end the cab car's decoder ----

  // ---- The step-count check of a locomotive's decoder ----
  // Intellibox and LocoNet: the station's answer on a locomotive's state.
  struct TIbLocStand {
    bool KeerProtocol = false;  // the decoder changes direction by a toggle command
    int Stappen = 0;            // the step count the station holds (128 for 128 steps)
  };
  // Asks the station for the locomotive's state; false when no valid answer
  // came. Default: no answer.
  virtual bool IBVraagLocStatus(uint16_t Adres, TIbLocStand& Stand) { return false; }
  // ECoS: the station's locomotive with that address.
  struct TEcosLocGegevens {
    int32_t Id = 0;  // the station's object id; 0 none
    std::string Protocol;
    std::string Naam;
  };
  // False when the station knows no locomotive with that address. Default: none.
  virtual bool EcosZoekLoc(uint16_t Adres, TEcosLocGegevens& Loc) { return false; }
  // Massoth: the station's state of a locomotive, byte 0 the claim state
  // (0 not claimed), byte 1 its step count. Default: 0.
  virtual uint32_t GeefMassothLocStatus(uint16_t Adres) { return 0; }
  // Massoth: sets the step mode of the locomotive to that of Protocol.
  // Default: nothing is sent.
  virtual void MassothZetLocStappen(uint16_t Adres, const std::string& Protocol) {}
  // ---- end the step-count check ----
};

TCentraleDiensten& CentraleDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetCentraleDiensten(TCentraleDiensten* Diensten);

}  // namespace u_lok
