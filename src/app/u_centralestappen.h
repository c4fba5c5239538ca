#pragma once
// The run's steps on the command-station components of the station link:
// start-up, track power, the hand-shake and the send queues per kind of
// station, the DINAMO and EDiTS-Pro commands of the model, the Massoth loco
// requests, the feedback count and the Massoth CV programming. It owns the
// state of those steps; what it needs of the rest of the program it asks
// through TCentraleStappenOmgeving.
#include <cstdint>
#include <string>
#include <vector>

#include "u_centralelink.h"

namespace u_modelhouder { class TModelHouder; }
namespace u_meldingen { class TMeldingen; }

namespace u_centralestappen {

using u_centralelink::TPoort;

// What the steps need of the rest of the program.
class TCentraleStappenOmgeving {
 public:
  virtual ~TCentraleStappenOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  virtual void ToonVoortgang(const std::string& Tekst, int Stappen) = 0;
  // Ends the run with this message (a start-up the database forbids).
  virtual void StopCommunicatieMetFout(const std::string& Tekst) = 0;
  // The run state the start-up hand-shake reads and sets: the limit of the
  // start-up, the slot requests on the progress bar, and a LocoNet power-on
  // that waits for the station.
  virtual int64_t& CommStartLimiet() = 0;
  virtual int& SlotVoortgang() = 0;
  virtual bool& LnStroomHerstel() = 0;
  // The highest feedback-module number the build found.
  virtual uint8_t MaxModuleAantal() = 0;
  // The program's own answers to these, which may differ from the steps'
  // (a test scripts them on the window).
  virtual bool SysteemAan(TPoort Poort) = 0;
  virtual bool IBLeesEvents() = 0;
  virtual std::string DinamoConfigBestand() = 0;
  virtual int LocoNetModuleAantal() = 0;
};

// The model's commands to the command station: the block cards of a DINAMO
// station, the event reading of an EDiTS-Pro station as the feedback modules
// ask for them, and the Massoth loco requests. The model host passes them on
// here (a test puts its own in place to watch them).
class TCentraleOpdrachten {
 public:
  virtual ~TCentraleOpdrachten() = default;
  virtual void DinZetBlokLicht(uint16_t Blok, uint8_t Soort) = 0;
  virtual void DinZetBlokUit(uint16_t Blok, uint8_t Soort) = 0;
  virtual void DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit,
                            bool Licht, const std::string& Functies, uint8_t Extra) = 0;
  virtual void DinBlokPolling(uint16_t Kaart, bool Gelijk) = 0;
  virtual void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) = 0;
  virtual void EPLeesEvents(const std::string& Adressen) = 0;
  virtual void MassothLocOpdracht(uint16_t Adres, bool Reserveer) = 0;
};

class TCentraleStappen final : public TCentraleOpdrachten {
 public:
  TCentraleStappen(TCentraleStappenOmgeving& Omgeving, u_centralelink::TCentraleLink& Link,
                   u_modelhouder::TModelHouder& Model, u_meldingen::TMeldingen& Meldingen);
  TCentraleStappen(const TCentraleStappen&) = delete;
  TCentraleStappen& operator=(const TCentraleStappen&) = delete;

  // Puts the link's views of the components in place for the model and the
  // engine, and closes the Massoth loco requests with the station's answers;
  // Ontkoppel takes the views away again (once the model is gone).
  void KoppelCentrale();
  void OntkoppelCentrale();

  // ---- Start-up, connection test, power ----
  bool InitSysteem(TPoort Poort, std::string& Fout);  // false with its error text
  bool GetVerbindingOke(TPoort Poort);                // the station answers
  bool KanZenden();                                   // Maerklin: not in its own stop state
  bool SysteemAan(TPoort Poort);                      // track power on
  void SysteemUit(TPoort Poort);                      // track power off
  void SRCPSlaStroomOver();                           // SRCP: leave the power as it is
  void LNStroomUit();                                 // LocoNet: track power off
  bool GetSysteemNoodstop();                          // the station reports its own stop
  bool StartHsi88(std::string& Fout);                 // open and initialise the HSI-88 port
  void OpenSom();                                     // open the OM32 serial port
  bool IbAlleenMarklin();                             // Intellibox set to the Maerklin protocol only
  double LenzVersieCentrale();                        // version the Lenz station reports
  double DinamoVersieCentrale();                      // version the DINAMO station reports
  void CentraleStartPerSoort();                       // DINAMO config, LocoNet status, Massoth reservations
  void IntelliboxStart();                             // baud rate, first full reading
  void EditsProStart();                               // modules and hand controllers
  void LocoNetSlots();                                // slot requests of every loco
  bool LocoNetViaIntellibox();                        // the component runs LocoNet through the Intellibox
  void InitSelectrix();                               // decoders send their initial Selectrix outputs
  // The DINAMO configuration file loaded at the start (empty: none), and the
  // LocoNet feedback modules asked for once the station is ready.
  std::string DinamoConfigBestand();
  int LocoNetModuleAantal();
  // The SRCP server runs on this computer.
  static bool IsSrcpLokaal();

  // ---- The hand-shake, the send queues and the end of a run ----
  bool CentraleGereed();                // handshake of DS 6/7/10/12/13/15 complete
  void CentraleGereedStappen();         // per-kind work once the handshake is complete
  void CentraleHandshakeStap();         // per-kind work while the handshake runs
  void CentraleZendrijStap();           // pass the send queue on (DS 4/7/10/12)
  void CentraleLopendeStappen();        // IB delayed locos, LocoNet/Massoth queues
  int LNAantalInZendrij();              // LocoNet: commands in the send queue
  static bool LnCheckCts();             // LocoNet: the CTS line is watched
  void LNWisSlots();                    // LocoNet: forget the slots
  bool CheckMarklin();                  // Maerklin: more to send
  bool IBVerwerkVertraagdeLocs();       // Intellibox: more delayed loco commands
  bool IBLeesEvents();                  // Intellibox: events were read
  void EPLeesEvents();                  // EDiTS-Pro: read the events
  void HCCMHouBezig();                  // HCCM protocol keep-alive
  bool EcosSluitBezig();                // ECoS: the link is still closing
  void CentraleAfsluitPerSoort();       // DINAMO acknowledgements, Massoth mode off
  bool CentraleAfsluitStap();           // one round of draining the station's queues

  // ---- The model's questions and commands ----
  void VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting, uint8_t Aantal);
  void DinZetBlokLicht(uint16_t Blok, uint8_t Soort) override;
  void DinZetBlokUit(uint16_t Blok, uint8_t Soort) override;
  void DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit,
                    bool Licht, const std::string& Functies, uint8_t Extra) override;
  void DinBlokPolling(uint16_t Kaart, bool Gelijk) override;
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override;
  void EPLeesEvents(const std::string& Adressen) override;

  // ---- Massoth loco requests and the feedback count ----
  // Pending Massoth loco requests as decimal text: the address for a
  // reservation, minus the address for a release; each value once.
  std::vector<std::string> MassothLocOpdrachten;
  int64_t MassothVolgendeOpdracht = 0;  // no request before this tick
  int MassothLaatsteOpdracht = 0;       // the request sent last, 0: none outstanding
  void MassothLocOpdracht(uint16_t Adres, bool Reserveer) override;
  // Sends the first pending request once its time has come; it stays, at
  // the end, until the station answers for its address.
  void MassothVerwerkLocOpdrachten();
  // The station answered (or refused) a request for this loco.
  void MassothLocBeantwoord(uint16_t Adres, bool Geweigerd);
  // Makes the station's state of a loco known; false when it never came.
  bool MassothInitLoc(uint16_t Adres, const std::string& Formaat);
  // Tells the command station how many S88 modules to read (0: the layout's own).
  void ZetS88Aantal(uint8_t Aantal);
  // The highest feedback-module number of the layout.
  uint8_t S88Aantal();

  // ---- Massoth CV programming ----
  // Reads one CV on the Massoth's programming track: its value, or 255 when
  // no answer came in time, without a real port, on another command station,
  // or while another read or write still waits.
  uint8_t LeesCV(uint16_t CV);
  // Writes one CV: true when the station confirmed it; false in the cases
  // above.
  bool SchrijfCV(uint16_t CV, uint8_t Waarde);

 private:
  TCentraleStappenOmgeving& omgeving_;
  u_centralelink::TCentraleLink& link_;
  u_modelhouder::TModelHouder& model_;
  u_meldingen::TMeldingen& meldingen_;
  ToviComm::TToviCom& Digitaal() const { return *link_.com_digitaal; }
  int64_t massothAfsluitTot_ = 0;   // the stop passes the releases on until then
  bool lnModusAfgesloten_ = false;  // LocoNet of an Intellibox switched off for the end of a run
  bool cvBezig_ = false;            // a CV read or write waits for the station
};

}  // namespace u_centralestappen
