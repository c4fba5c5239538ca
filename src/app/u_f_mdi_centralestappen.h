#pragma once
// The main window's steps on the command-station components: the ports of
// the station link, the start-up, track power and the end of a run
// (u_centralestappen), the Massoth loco state and the station traffic
// window. Every path of the window to the station goes through it; a test
// derives from it to script the station and puts it in place with
// Tf_mdi::ZetCentraleHaken.
#include <cstdint>
#include <string>
#include <vector>

#include "ToviComm.h"
#include "u_f_mdi.h"

namespace u_f_mdi {

class Tf_mdi::TCentraleHaken {
 public:
  explicit TCentraleHaken(Tf_mdi& Mdi) : mdi_(Mdi) {}
  virtual ~TCentraleHaken() = default;
  TCentraleHaken(const TCentraleHaken&) = delete;
  TCentraleHaken& operator=(const TCentraleHaken&) = delete;

  // ---- The ports (the station link's own steps)
  // The port is connected (the link's own answer; a test scripts it).
  virtual bool IsVerbonden(TPoort Poort) const;
  // Sets up every port; with Openen also opens them. False when a port failed to open.
  virtual bool InitCommPoorten(bool Openen);
  // Closes the ports (Forceer: also those that count as closed).
  virtual void SluitCommPoorten(bool Forceer);
  virtual void WisLocFuncties();  // forget the loco function states
  // The station traffic window: open, and a line of the given kind for it.
  virtual bool CentraleVensterOpen();
  virtual void CentraleVensterRegel(uint8_t Soort, const std::string& Tekst);
  // Adds the port names ("COM" + n) to Lijst: COM1..n with "/comm=", else
  // those whose device exists; none found is reported once (u_f_mdi_poortlijst.cpp).
  void VulCommPoorten(std::vector<std::string>& Lijst);
  // The port numbers whose device exists.
  virtual std::vector<int> BestaandePoorten();
  // ---- The steps of the station (u_centralestappen)
  virtual bool InitSysteem(TPoort Poort, std::string& Fout);  // start-up; false with its error text
  virtual bool GetVerbindingOke(TPoort Poort);             // the station answers
  virtual bool SysteemAan(TPoort Poort);                   // track power on
  virtual void SysteemUit(TPoort Poort);                   // track power off
  virtual double LenzVersieCentrale();                     // version the Lenz station reports
  virtual bool CentraleAfsluitStap();                      // one round of draining the station's queues
  // Makes the station's state of a loco known; false when it never came.
  virtual bool MassothInitLoc(uint16_t Adres, const std::string& Formaat);
  // The DINAMO configuration file of the start and the LocoNet modules asked
  // for once the station is ready.
  virtual std::string DinamoConfigBestand();
  virtual int LocoNetModuleAantal();
  // ---- The ECoS's own turnouts (the check at the start, u_f_mdi_ecoswissels.cpp)
  virtual bool EcosMarkeerWissel(uint16_t Adres, uint8_t Kant);  // the ECoS knows the address
  virtual void EcosOpruimenWissels();  // it forgets those the layout does not use
  // ---- The ECoS's own locos (u_f_mdi_extra.cpp)
  // The station's MFX locos into the loco table, once its loco list came in.
  void ImporteerEcosMfxLokken();
  // The station's loco entries, and telling it a loco's protocol.
  virtual std::vector<ToviComm::PEcosLoc> GeefEcosLocs();
  virtual void EcosZetLocProtocol(uint16_t Id, uint16_t Adres, const std::string& Protocol);

 protected:
  Tf_mdi& mdi_;

 private:
  // The error about a missing serial port may still be shown.
  bool meldGeenCommpoort_ = true;
};

}  // namespace u_f_mdi
