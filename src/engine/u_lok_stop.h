#pragma once
// What happens when an automatic train comes to a stand in its block, how
// the control step tells whether an expected detector point (or a virtual
// point measured in distance or time) has been reached, the route speed
// limits that travel with a train, the hand-over of a locomotive to another
// PC of the network, the 100 ms processing throttle and a few small
// operations around a stop. Main thread only.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_lok {

// A route speed limit that travels with the train: made by the route setter,
// active from the entry into its block (VirtueleSnelheidspunten) until the
// detector progress or the stop releases it.
struct TSnelheidsPunt : TLokObject {
  u_varrdn::TBlok* Van = nullptr;
  u_varrdn::TBlok* Naar = nullptr;
  uint8_t Soort = 0;
  int32_t Limiet = 0;          // km/h
  uint8_t StapCode = 0;        // decoder steps: the speed level of the limit
  int32_t VrijgavePunt = 0;    // points left at which it is released (below 254)
  uint8_t Vlag = 0;
  bool Vrijgegeven = false;
  // The route release rule (u_varrdn::TVrijgevenWisselstraat) that keeps a
  // back reference to this limit; null none.
  void* Eigenaar = nullptr;
  TLokRij* Lok = nullptr;      // the locomotive whose list holds it
  int32_t Reserve = 0;
};

// Stops the train in its block: one phase of a stop sequence per call; once
// no point is expected any more the stop is completed (waits drawn,
// automatic running ended where the way ends, light, functions).
void StopLokInBlok(TLokRij* Lok);
// The expected point at Index has been reached. A "B" point that becomes
// occupied is rewritten to a "V" point (not reached yet); a "V" point is
// reached when free. False when nothing is expected there.
bool IsPuntBereikt(TLokRij* Lok, size_t Index);
// Sets EersteEchtePunt to the number of leading virtual points when there
// are some but not only such points.
void ZoekEersteEchtePunt(TLokRij* Lok);
// The wait text of an emergency stop (a point that did not become occupied).
void ControleerPuntBezet(TLokRij* Lok);

// A new route speed limit from Van into Naar; null unless both are blocks.
TSnelheidsPunt* VoegSnelheidsbeperkingToe(TLokRij* Lok, int32_t Limiet, int32_t VrijgavePunt, u_varrdn::TBlok* Naar,
                                          u_varrdn::TBlok* Van, uint8_t Vlag, uint8_t Soort, uint8_t StapCode);
// Frees the limit: its owner forgets it and it leaves the locomotive's lists.
void VrijgevenVirtueelPunt(TLokRij* Lok, TSnelheidsPunt* Punt);
// The route release rule that owned the limit has gone: the limit is marked
// done (the detector progress frees it) and no longer refers to the rule.
void BeeindigSnelheidsbeperking(TSnelheidsPunt* Punt);
// Frees every active limit into the current block.
void OpheffenWisselstraatBeperking(TLokRij* Lok);

// Moves the head of VirtuelePunten to the active limits when it runs from
// the current block into the next block.
void ActiveerSnelheidspunt(TLokRij* Lok);

// Applies a direction change that the current block's DINAMO block card
// asks for (it drives the bound locomotive the other way round): the
// locomotive's direction flips, or from DINAMO 3.0 with protocol "DD" the
// card's block polling is set instead; the request is cleared.
void VerwerkBlokRichtingswissel(TLokRij* Lok);

// Another PC takes the locomotive over: the old PC is told, the locomotive
// is stopped and taken out of its block.
void VerwerkNetwerkOverdracht(TLokRij* Lok);
// The locomotive runs in a block module of this PC (block-controlled systems).
bool HeeftBlokModule(const TLokRij* Lok);
// False when the locomotive is not to be processed in this cycle: with cycle
// tuning, an automatic locomotive in a block marked for slow processing is
// processed at most every 100 ms.
bool IsVerwerkMoment(TLokRij* Lok);

// Ends the length measurements of the locomotive at every point.
void StopLengteMetingen(TLokRij* Lok);
// Functions that run for a time after a stop (modes 4 and 5) start their time.
void StartStilstandFuncties(TLokRij* Lok);
// Opens the drive window of the stopped locomotive.
void ToonRijwindowBijStop(TLokRij* Lok);

}  // namespace u_lok
