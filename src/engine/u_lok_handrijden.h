#pragma once
// Locomotives driven by hand from the command station's own throttles: the
// station's state reports taken over into the run record, the common step
// setter, the state another PC of the network sends, and the hand routes a
// hand-driven locomotive walks point by point.
#include <cstdint>
#include <string>

#include "u_lok_rij.h"

namespace u_varfil { struct TFileHatr; }
namespace u_varrdn { class TBlok; }

namespace u_lok {

// What hand routes and showing a locomotive ask of the layout overview and
// the main window; the defaults find no hand point and send nothing.
class THandrouteDiensten {
 public:
  virtual ~THandrouteDiensten() = default;
  // The hand point with that number on the layout overview; null none.
  virtual u_f_baov::THandPuntExtra* GeefHandpunt(const std::string& Nummer) { return nullptr; }
  // The point is still taken by a manual route.
  virtual bool IsHandpuntBezet(u_f_baov::THandPuntExtra* Punt) { return false; }
  // The hand route that runs to the point.
  virtual void ZetHandpuntRoute(u_f_baov::THandPuntExtra* Punt, u_varfil::TFileHatr* Route) {}
  // Sets the manual route from Van to Naar; without Naar the route ends at Van.
  virtual void KiesHandmatigeRoute(u_f_baov::THandPuntExtra* Van, u_f_baov::THandPuntExtra* Naar) {}
  // The route's sound, respectively the information beep. Default: the
  // main window's sound, no beep.
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving);
  virtual void Piep() {}
  // Puts the locomotive into a block (null: out of its block). Default:
  // u_lok::ZetInBlok.
  virtual void ZetInBlok(TLokRij& Lok, u_varrdn::TBlok* Blok);
  // Starts the standing locomotive from Start towards Doel without
  // reversing, as the default locomotive of no particular hand controller
  // (VerwijderHandregelaar: its hand controller is detached).
  virtual void StartLok(TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel, bool VerwijderHandregelaar) {}
  // A block started blinking: the "Stop knipperen" button is enabled and the
  // layout overview comes to the front.
  virtual void ToonKnipperendBlok() {}
  // Sends a network message to the server (dropped when not connected).
  virtual void StuurNaarServer(int Code, const std::string& Data) {}
};
THandrouteDiensten& HandrouteDiensten();
// Installs Diensten (not owned); null restores the defaults.
void ZetHandrouteDiensten(THandrouteDiensten* Diensten);

// Log category of report kinds that are not decoded.
constexpr uint32_t kLogHandMelding = 64;

// Takes a station report (byte 1 the speed value, byte 2 when present the
// direction and light bits) over into the run record by the command-station
// kind; Soort is the station's message kind (Lenz, Massoth). Nothing is sent
// back. A kind the engine does not decode keeps the step and is logged once
// per kind and run.
void VerwerkDigitaleWaarde(TLokRij& Lok, const std::string& Waarde, uint8_t Soort);
// Forgets which undecoded kinds were logged (start of a run).
void WisGemeldeMeldingSoorten();

// Sets the current and the wanted step, capped by the protocol's step count.
// True only when the function states had to be determined again (Intellibox
// start or stop): the locomotive command must still be sent.
bool ZetHuidigeStap(TLokRij& Lok, uint8_t Stap);

// The report operations of a hand-driven locomotive; each does nothing for a
// locomotive that runs automatically or, where noted, for a trailing unit.
void VerwerkSelectrixStand(TLokRij* Lok, uint8_t Waarde);                         // not trailing
void VerwerkFunctieGroep(TLokRij* Lok, uint8_t Bits, uint8_t Eerste, uint8_t Aantal);  // not trailing
void VerwerkIbLocStand(TLokRij* Lok, uint8_t Snelheid, uint8_t RichtingLicht, uint8_t Functies);
void VerwerkRichtingFuncties(TLokRij* Lok, uint8_t Waarde);
void VerwerkSnelheidMelding(TLokRij* Lok, uint8_t Snelheid);
void VerwerkLenzStand(TLokRij* Lok, uint8_t Waarde, uint8_t Vlaggen, uint8_t Soort);
// The state of network code 24: bytes 1-2 the address, 3 the step, 4 the
// state bits, 5-6 the train length as a word. The step is capped like
// ZetHuidigeStap caps it.
void ZetNetwerkStand(TLokRij* Lok, const std::string& Bericht);

// Hand routes.
void StartHandmatigeRoute(TLokRij* Lok, u_varfil::TFileHatr* Route);
void VerwerkHandmatigeRoute(TLokRij* Lok);
// Lets the locomotive's block blink on the layout overview, or, without a
// block in network mode, asks the other PCs where it stands.
void ToonLokInBaanoverzicht(TLokRij* Lok);

}  // namespace u_lok
