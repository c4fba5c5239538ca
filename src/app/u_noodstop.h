#pragma once
// The emergency stop's steps: what switching the stop on cuts and pauses,
// what lifting it restores (or why it refuses), each loco told the new state,
// and the watch on the command station's own stop. The control run keeps the
// stop's state and switches it; the rest of the program is reached through
// TNoodstopOmgeving.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace u_besturingsloop { class TBesturingsloop; }
namespace u_centralelink { enum class TPoort; }
namespace u_lok { class TLokRij; }

namespace u_noodstop {

using TPoort = u_centralelink::TPoort;

// What the steps reach. The hooks at the end are the steps on the
// neighbours; a test gives its own to see them.
class TNoodstopOmgeving {
 public:
  virtual ~TNoodstopOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;

  // ---- The window's controls ----
  // "&Noodstop" checked or not.
  virtual void ZetNoodstopItem(bool Aan) = 0;
  // The driving mode: 0 not driving, 1 automatic, 2 by destination, 3 to the
  // sidings; Kies chooses it as its menu item does.
  virtual uint8_t GeefSoortRijden() = 0;
  virtual void KiesSoortRijden(uint8_t Soort) = 0;
  // The run controls locked (and "Niet rijden" chosen) or free again.
  virtual bool IsBedieningGeblokkeerd() = 0;
  virtual void ZetBedieningGeblokkeerd(bool Geblokkeerd) = 0;
  // The run's progress text (status panel 6).
  virtual void ZetStatusTekst(const std::string& Tekst) = 0;
  virtual void ZetDefaultTabTijd() = 0;

  // ---- The cycle's model work (ticks are u_tick totals) ----
  // Events are handled from this tick on; the occupancy watch fires at it.
  virtual void ZetEventsVanaf(int64_t Tick) = 0;
  virtual void ZetMeldingControleMoment(int64_t Tick) = 0;
  // The occupancy watch's interval (ms; 0: no watch).
  virtual int GeefMeldingControleTijd() = 0;
  // Feedback polled at once, or from that tick.
  virtual void ZetPollNu() = 0;
  virtual void ZetPollMoment(int64_t Tick) = 0;
  virtual void LeesEvents() = 0;
  virtual int GeefAantalTeVerwerken() = 0;
  virtual void VerwerkWisselOpdrachten() = 0;
  // The lift sends the turnouts and signals once; changed states mark that
  // they still have to be sent.
  virtual bool& WachtOpWissels() = 0;
  virtual bool& StandenGewijzigd() = 0;
  virtual bool MaakWisselsVrij(bool Vlag) = 0;
  virtual void InitWisselsEnSeinen(uint8_t Modus) = 0;
  virtual bool HeeftBlokgroepen() = 0;
  virtual void BijwerkenBlokgroepen() = 0;
  // The ghost trains rest until this tick.
  virtual void ZetSpookRustTot(int64_t Tick) = 0;
  // The run records (the list is the model's; a step may change it).
  virtual const std::vector<u_lok::TLokRij*>& LokRijen() = 0;

  // ---- The command station ----
  virtual bool IsPoortIngesteld() = 0;
  virtual bool IsVerbonden(TPoort Poort) = 0;
  virtual bool GetVerbindingOke(TPoort Poort) = 0;
  virtual bool SysteemAan(TPoort Poort) = 0;
  virtual void SysteemUit(TPoort Poort) = 0;
  // The station reports its own stop.
  virtual bool GetSysteemNoodstop() = 0;
  virtual void WisLocFuncties() = 0;
  // The point reports the Intellibox kept during the stop: "punt,stand" in
  // their order, handed on when the stop is lifted.
  virtual std::vector<std::string>& IbPuntMeldingen() = 0;
  virtual void IbPuntMelding(uint16_t Punt, uint16_t Stand) = 0;

  // ---- The steps on the neighbours ----
  // The parallel cards must be set up again (their writes mark it).
  virtual bool& ParallelHerstel() = 0;
  // The loco window measures a speed: the stop leaves the locos to it.
  virtual bool IsSnelheidsmeting() = 0;
  virtual int AantalDraaiendeDraaischijven() = 0;         // turntables of the layout overview turning
  virtual void MarklinWissel(uint16_t Adres, bool Recht) = 0;
  virtual void LenzGeefWisselVrij() = 0;
  virtual void DinamoNoodstop(bool Aan) = 0;
  virtual void ParallelUitgangenUit() = 0;                // held parallel outputs off
  virtual void ToonNoodstopVenster(bool Aan) = 0;         // the notice shown / hidden
  // The parallel cards' burn-out guard: once the longest switching pulse has
  // ended, every card in use gets its stop command.
  virtual void VoorkomDoorbranden() = 0;
  virtual void WisLokTimers(u_lok::TLokRij* Rij) = 0;     // waiting and departure timers
  virtual void ExtraVenstersBeginstand() = 0;             // every "Extra functies" window to its start
  virtual void StopLengteMetingen() = 0;                  // every detector's length measurement
  virtual void VerwerkNoodstop(u_lok::TLokRij* Rij, bool Aan) = 0;
  virtual bool RijwindowOpen() = 0;                       // the loco window
  virtual void KlikMeetknop() = 0;                        // its measurement button
  virtual bool HervatParallel() = 0;                      // parallel cards set up again
  virtual void IbStatusWissen() = 0;                      // Intellibox: status cleared
  virtual void IbEigenModus() = 0;                        // Intellibox back to P50X only
  virtual void VernieuwBezetmelders() = 0;                // HCCM: every module refreshed
  virtual void HccmBezigWissen() = 0;
  virtual void HsiMeldStand() = 0;                        // HSI-88: state flag, feedback state
};

class TNoodstopStappen {
 public:
  TNoodstopStappen(std::unique_ptr<TNoodstopOmgeving> Omgeving, u_besturingsloop::TBesturingsloop& Loop);
  ~TNoodstopStappen();
  TNoodstopStappen(const TNoodstopStappen&) = delete;
  TNoodstopStappen& operator=(const TNoodstopStappen&) = delete;

  TNoodstopOmgeving& Omgeving() { return *omgeving_; }
  // Another environment (a test's, which watches the steps).
  void ZetOmgeving(std::unique_ptr<TNoodstopOmgeving> Omgeving);

  // The steps of the control run's switch. Each step is guarded: when one
  // fails, the switch still ends whole and the failures are kept in Fouten.
  void NoodstopAan(std::vector<std::string>& Fouten);
  // False when the stop may not be lifted now (Reden: why); until the power
  // is on again every failure refuses the lift.
  bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden);
  void NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten);
  // The cycle's check of the command station's own stop: once it has ended
  // the stop is lifted.
  void ControleerSysteemNoodstop();

  // One step of a switch: runs it; a failure is kept in Fouten.
  static void NoodstopStap(std::vector<std::string>& Fouten, const char* Naam, const std::function<void()>& Stap);

 private:
  std::unique_ptr<TNoodstopOmgeving> omgeving_;
  u_besturingsloop::TBesturingsloop& loop_;
};

}  // namespace u_noodstop
