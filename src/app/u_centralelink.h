#pragma once
// The station link: the command-station components of the four ports, their
// set-up from the database's communication settings, opening and closing
// them, the CTS watch of a LocoNet port, and the decoders' and the run
// records' view of the components. What it needs of the rest of the program
// it asks through TCentraleLinkOmgeving.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ToviComm.h"
#include "u_tick.h"

namespace u_varrdn { class TCentraleKoppeling; }
namespace u_lok { class TCentraleDiensten; }

namespace u_centralelink {

// The ports: the command station, the second HCCM port, the HSI-88 feedback
// interface and the OM32 serial module.
enum class TPoort { Digitaal, Hccm, Hsi88, Som };

// What the link needs of the rest of the program.
class TCentraleLinkOmgeving {
 public:
  virtual ~TCentraleLinkOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // The program's view of a port's link (the CTS watch asks it).
  virtual bool IsVerbonden(TPoort Poort) = 0;
  // Outside the NT line every serial set-up also opens the ports.
  virtual bool IsNT() = 0;
  // HSI-88 modules and the OM32 serial module are in use.
  virtual bool IsHsi88InGebruik() = 0;
  virtual bool IsOm32InGebruik() = 0;
  // A set-up of the command-station port switches the autostart button off.
  virtual void ZetTestKnop(bool Aan) = 0;
  // The command-station window shows the CTS changes in test mode.
  virtual bool CentraleVensterOpen() = 0;
  virtual void CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) = 0;
};

class TCentraleLink {
 public:
  using TToviCom = ToviComm::TToviCom;

  explicit TCentraleLink(TCentraleLinkOmgeving& Omgeving);
  ~TCentraleLink();
  TCentraleLink(const TCentraleLink&) = delete;
  TCentraleLink& operator=(const TCentraleLink&) = delete;

  // The components; they live as long as the link.
  std::unique_ptr<TToviCom> com_digitaal;
  std::unique_ptr<TToviCom> com_hccm;
  std::unique_ptr<TToviCom> com_hsi88;
  std::unique_ptr<TToviCom> com_som;
  // Default number of loco functions of the command station.
  uint8_t MaxLocFuncties = 0;
  // The automatic start of communication is armed.
  bool AutostartBezig = false;
  // The LocoNet port still uses the CTS handshake (true again when the ports
  // close), the handshake was switched off, and when a CTS that stays off
  // counts as a broken link (kNietGewapend: not armed).
  bool CtsControle = true;
  bool CtsUit = false;
  int64_t CtsControleMoment = u_tick::kNietGewapend;

  // Reads the communication settings of the open database (defaults without one).
  static void LeesCommInstellingen();
  // The port is configured: "commport" set and "nocommprt" off.
  static bool IsPoortIngesteld();
  TToviCom& Com(TPoort Poort) const;
  // The decoders' view of the component of a port (the model build hands it
  // to TWisselDec::InitData; TMdiModel::CentraleKoppeling is the one of
  // Digitaal while the window lives), and the run records' view of the
  // command-station component.
  u_varrdn::TCentraleKoppeling* Koppeling(TPoort Poort) const;
  u_lok::TCentraleDiensten& CentraleDiensten() const { return *centraleDiensten_; }
  // The component's own link state.
  bool IsVerbonden(TPoort Poort) const;
  void WisLocFuncties();
  // Closes, sets up and (with Openen) opens the ports; false when one failed.
  bool InitCommPoorten(bool Openen);
  // Sets up one component for a command-station setting; opens it when Openen,
  // and clears Resultaat when that fails.
  void CommInstellen(TToviCom& Com, uint8_t Systeem, bool& Openen, bool& Resultaat);
  // Applies the settings that may change while a port is open.
  void CommInstVrijTeWijzigen(TToviCom& Com);
  // Massoth status-message mode; sent at once when it changed while power is on.
  static void MassothZetModus(TToviCom& Com, bool Aan);
  // Closes the open ports (all with Forceer), every one also when another failed.
  void SluitCommPoorten(bool Forceer);
  // The CTS line of the command-station port changed.
  void com_digitaalCTSChange(bool OnOff);

 private:
  TCentraleLinkOmgeving& omgeving_;
  std::array<std::unique_ptr<u_varrdn::TCentraleKoppeling>, 4> koppelingen_;
  std::unique_ptr<u_lok::TCentraleDiensten> centraleDiensten_;
};

}  // namespace u_centralelink
