#pragma once
// The window's work in a run, which the control run (u_besturingsloop)
// frames: the start of a run, the work of one cycle between its timing and
// its counting, the step after the cycle's log and the end of a run. It
// works on the window's controls, run state and parts. A test derives from
// it to watch or replace a hook, and hands it to the window (ZetRunWerk).
#include <functional>

#include "u_f_mdi.h"

namespace u_varrdn { class TBezet; class TWisselDec; }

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

  // ---- Per-cycle turns that tests also give ----
  // The loco editor measures a speed: its turn of the cycle.
  void LokonderhoudPerCyclus();
  // ECoS ids of the hand controllers and cab cars (after the ECoS reported).
  void EcosKoppelHandregelaars();
  // The layout overview shows its start page (once its moment came).
  virtual void ToonStartPagina();

 protected:
  // ---- Hooks a test replaces ----
  virtual void BlokkenPerCyclus();  // every block's per-cycle turn
  virtual void DagStatistiek();     // the day statistics at the end of a run
  virtual bool EcosSluitBezig();    // ECoS: the link is still closing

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
