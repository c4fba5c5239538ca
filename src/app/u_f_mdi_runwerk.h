#pragma once
// The window's work in a run, which the control run (u_besturingsloop)
// frames: the start of a run, the work of one cycle between its timing and
// its counting, the step after the cycle's log and the end of a run, and
// what the cycle's delayed jobs carry out. It works on the window's
// controls, run state and parts. A test derives from it to watch or replace
// a hook, and hands it to the window (ZetRunWerk).
#include <functional>
#include <string>
#include <vector>

#include "u_f_mdi.h"

namespace u_varrdn { class TActiObject; class TBezet; class TBlok; class TWisselDec; }
namespace u_varfil { struct TFileAclo; }
namespace Wissels { class TWisselPre; }
namespace u_kindvensters { class TExtraFunctiesVenster; }

namespace u_f_mdi {

class Tf_mdi::TRunWerk {
 public:
  explicit TRunWerk(Tf_mdi& Mdi) : mdi_(Mdi) {}
  virtual ~TRunWerk() = default;
  TRunWerk(const TRunWerk&) = delete;
  TRunWerk& operator=(const TRunWerk&) = delete;

  // ---- The control run's steps (u_f_mdi_runwerk_start.cpp, u_f_mdi_runwerk.cpp) ----
  // The first step of the thread: the checks, opening the ports and the
  // station, arming the cycle. A check that fails stops the communication.
  void StartRun();
  // The work of a cycle: the handshake with the station until it is ready,
  // then the main work; the layout overview repaints what changed.
  void CyclusWerk();
  // After the cycle's 30-second log: the watch of the network server.
  void CyclusAfronden();
  // The last step: the locos stopped, the queues drained, the ports closed.
  void StopRun();
  // Sets the counters of a run (the control run's and the statistics') to 0
  // and its start to Start.
  void StartCyclusTijd(int64_t Start);
  // Every loco's direction sent at the start (Start) or the stop of a run;
  // true when one was sent. LocsGestuurd keeps that the start sent them.
  bool StuurAlleLocs(bool Start);

  // ---- Per-cycle turns that tests also give ----
  // The loco editor measures a speed: its turn of the cycle.
  void LokonderhoudPerCyclus();
  // ECoS ids of the hand controllers and cab cars (after the ECoS reported).
  void EcosKoppelHandregelaars();
  // The layout overview shows its start page (once its moment came).
  virtual void ToonStartPagina();

  // ---- What the run's steps and the window's services ask (tests replace them) ----
  // The layout view's track elements in component order; nil while there is none.
  virtual const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() {
    return mdi_.Baanoverzicht ? &mdi_.Baanoverzicht->Elementen() : nullptr;
  }
  // The block asks to blink (the cycle's look until blinking started).
  virtual bool BlokKnippert(u_varrdn::TBlok* Blok);

  // ---- The layout's elements in a run (u_f_mdi_model.cpp) ----
  // Sends the stored states of the turnouts, signals and switches: Modus 0
  // at the start of a run (as "initsw" says), 1 by hand (everything), bit 2
  // after an emergency stop (as "initwisopn" and "initseinopn" say).
  void InitWisselsEnSeinen(uint8_t Modus);
  // The first block that asks to blink starts the blinking (in every cycle
  // until it started).
  void StartKnipperenIndienNodig();
  // ECoS: marks the turnouts, uncouplers and switches the station defines
  // itself, and lists those whose "fout aangesloten" it then overrules.
  void ControleerCentraleWissels();

  // ---- What the cycle's delayed jobs carry out (tests replace them) ----
  // A command for the "Extra functies" window; false when the window refused
  // it. Without the window there is nothing to refuse.
  virtual bool VoerExtraFunctieUit(const std::string& Tekst);
  // A logical action takes a new state and passes it on (also when a special
  // action or the live diagram sets it).
  virtual void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde);
  // The letter routine of a special action ("A"/"a", "B" ... "Y").
  virtual void VoerActieLetterUit(char Letter, u_varrdn::TActiObject* Actie);

  // ---- Steps of the start that the window also takes ----
  // The OM32 Serial configuration file to the OM32 decoders (also when the
  // "Initialisaties" window asks; u_f_mdi_poortlijst.cpp).
  void LaadOm32Configuratie();
  // Every digital part's kind fits the station (also for the menus and the build).
  static bool ControleerDigitaleOnderdelen();

 protected:
  // ---- Hooks a test replaces ----
  virtual void BlokkenPerCyclus();  // every block's per-cycle turn
  virtual void DagStatistiek();     // the day statistics at the end of a run
  virtual bool EcosSluitBezig();    // ECoS: the link is still closing
  // The open "Extra functies" window (nil: none), for the delayed jobs.
  virtual u_kindvensters::TExtraFunctiesVenster* ZoekExtraFunctiesVenster();

  Tf_mdi& mdi_;

 private:
  void HandshakeStap();
  void HoofdWerk();
  // Runs Stap with messages in between while it answers true, at most Ms
  // milliseconds; past the deadline logs Naam and goes on.
  void LeegMetDeadline(const std::function<bool()>& Stap, int Ms, const char* Naam);
  // The run records forget their speed step (the LocoNet link broke).
  void WisLokSnelheden();
  // The pending HCCM card refresh; a decoder's timed command that ended.
  static bool HccmVernieuwen();
  static bool DecoderKlaar(u_varrdn::TWisselDec* Decoder);
  // The pulses of the parallel-port cards end.
  void DecodersParallel63();
  // The message window's turn once the blinking stopped.
  void MeldingvensterBeurt();

  // ---- The start's own steps ----
  // The variable-route and log windows at a run's start.
  void RunStartVensters();
  // The block cards of block-controlled systems.
  void BlokkenInitBlokkaart();
  // The decoder formats of the run records; throws at the first bad one.
  void ControleerLokFormaten();
};

}  // namespace u_f_mdi
