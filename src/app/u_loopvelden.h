#pragma once
// The state of a communication run that its steps share: the control run,
// the station's steps, the cycle's steps and the report handlers read and
// set these flags and moments (ticks are u_tick totals; kNietGewapend: not
// armed). The main window holds one; the parts take references to it.
#include <cstdint>
#include <string>
#include <vector>

#include "u_tick.h"

namespace u_varrdn { class TBezet; }

namespace u_loopvelden {

struct TLoopVelden {
  // The start of communication.
  bool CommGereed = false;
  int64_t CommStartLimiet = u_tick::kNietGewapend;
  int64_t StartNietVoor = 0;
  bool CommStartMogelijk = true;
  int64_t EventsVanaf = u_tick::kNietGewapend;
  // Polling the feedback and the station's own reports.
  uint16_t PollInterval = 0;
  int64_t PollMoment = u_tick::kNietGewapend;
  bool PollNu = false;
  int SlotVoortgang = 0;
  bool LnStroomHerstel = false;
  std::vector<u_varrdn::TBezet*> GemisteBezetmeldingen;
  std::vector<std::string> IbMeldingen;
  std::vector<std::string> IbPuntMeldingen;
  bool IbMeldingBezig = false;
  int64_t IbResetControle = u_tick::kNietGewapend;
  // WachtendeDecoders, WisselsVrijMaken, TeVerwerkenAantal, InitNaOpbouw,
  // InitNaLaden and BedieningGeblokkeerd are the model's (TMdiModel): the
  // decoders and the switching queue keep them, the run reads them.
  bool EcosKoppelen = false;
  int64_t WisselsVrijMoment = 0;
  bool WachtOpWissels = false;
  bool StartWachtOpWissels = false;
  int64_t VolgendeHandCheck = u_tick::kNietGewapend;
  int64_t StartPaginaMoment = u_tick::kNietGewapend;
  int64_t DefTabMoment = u_tick::kNietGewapend;
  int MeldingControleTijd = 0;
  int64_t MeldingControleMoment = u_tick::kNietGewapend;
  int64_t KruisingStartMoment = u_tick::kNietGewapend;
  int64_t ServerControleMoment = u_tick::kNietGewapend;
  bool MeldingTimerNodig = false;
  bool LocsGestuurd = false;
  // Hsi88Actief is the model's (TMdiModel): one field for the build and the run.
  bool Om32Actief = false;
  bool VerbindingGemaakt = false;
  bool NietMeerOndersteund = false;
  bool GamepoortGemeld = false;
  std::string MeldBezetStatus;
  bool StandenGewijzigd = false;
  bool StandHersteld = false;
  int64_t AutomatischStopMoment = u_tick::kNietGewapend;
  // Build-time state read by the run.
  bool HeeftBezetmelders = false;
  bool BaanGeladen = false;
  bool BaanoverzichtOud = false;
  bool EersteRun = true;
  // Windows runs the NT line: the cycle sleeps even with CyclusSlaap 0.
  // Every system this program runs on behaves that way.
  bool IsNT = true;

  // Feedback reading.
  int64_t LeesStart = 0;
  int64_t LeesDuur = 0;
  int64_t LeesAantal = 0;
  int64_t LeesDuurTotaal = 0;
  int LeesTeLang = 0;
  int64_t SpookRustTot = 0;

  // Moves the occupancy-report watchdog (MeldingControleMoment) to now + Ms,
  // never earlier.
  void VerlengBezetmeldingControle(int Ms) {
    const int64_t tot = u_tick::GeefTickCount() + Ms;
    if (tot > MeldingControleMoment) MeldingControleMoment = tot;
  }
};

}  // namespace u_loopvelden
