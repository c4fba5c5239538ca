#pragma once
// The work of the main window's three timers beside the control cycle:
//   the message timer (50 ms) shows the queued messages one a tick, a loco
//     that stands still wrongly, and starts communication when the run asked
//     for it; "helpid=" + five digits gives a message its help context, "$$"
//     (with "1": keep the run state) is a reload of the database;
//   the test timer (750 ms, 25 ms while the controls are locked) retries the
//     autostart of communication until the station answers, and else runs
//     the occupancy simulation of the test mode;
//   the 250 ms timer switches the blink phase every second tick, refreshes
//     the loco overview and the drive windows, and while the network client
//     lost its server tries to connect again every ninth tick.
// The timers themselves are the window's; this part starts and stops them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QTimer;
namespace u_lok { class TLokRij; }
namespace u_varrdn { class TMdiModel; }

namespace u_hoofdtimers {

// What the timers ask of the windows around them.
class THoofdtimersOmgeving {
 public:
  virtual ~THoofdtimersOmgeving() = default;

  // ---- the message timer ----
  // Communication runs ("&Centrale eenheid" checked): the control cycle
  // starts the message timer itself.
  virtual bool IsCommunicatieAan() = 0;
  // The loco overview follows the model (off from a queued reload on).
  virtual void ZetOverzichtBijwerken(bool Aan) = 0;
  // Plays a sound (flags as the delayed jobs' sounds); "" stops them.
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) = 0;
  // The message box or the message window, as the window chooses.
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // An information box with OK (and Help when HelpContext is not 0).
  virtual void ToonInformatie(const std::string& Tekst, int HelpContext) = 0;
  // The message window; without one the text is shown at once.
  virtual void MeldingNaarVenster(const std::string& Tekst) = 0;
  // The drive window of the locomotive.
  virtual void ToonRijwindow(u_lok::TLokRij* Lok) = 0;
  // The run asked for a start of communication after its messages.
  virtual bool IsStartGevraagd() = 0;
  // Takes that request and starts communication.
  virtual void StartGevraagd() = 0;
  // A modal dialog of the menus shows (it may hold records a reload frees).
  virtual bool IsDialoogActief() = 0;
  // The main window is being destroyed: no reload any more.
  virtual bool WordtVernietigd() = 0;
  // Reloads the database; with Houden the run state is kept.
  virtual void HerlaadGegevens(bool Houden) = 0;

  // ---- the test timer ----
  // The start of communication waits for the station (autostart).
  virtual bool IsAutostartBezig() = 0;
  virtual void BeeindigAutostart() = 0;
  // A port is set for the command station.
  virtual bool IsPoortIngesteld() = 0;
  // The command station answers on the digital port.
  virtual bool IsStationVerbonden() = 0;
  // Opens the ports of the command station.
  virtual void OpenPoorten() = 0;
  // Switches communication on ("&Centrale eenheid" clicked).
  virtual void StartCommunicatie() = 0;
  // The tick from which the test mode's simulated events run (kNietGewapend: none).
  virtual int64_t EventsVanaf() = 0;
  // The occupancy simulation of the test mode.
  virtual void TestSimulatieStap() = 0;

  // ---- the blink and refresh timer ----
  // The windows that take the blink phase (every top-level window).
  virtual std::vector<QObject*> KnipperVensters() = 0;
  // The layout editors: they show or hide what blinks.
  virtual std::vector<QObject*> BaanEditors() = 0;
  // The loco overview's lines and every drive window with a locomotive.
  virtual void LokOverzichtVerversen() = 0;
  virtual void RijwindowsVerversen() = 0;
  // The network: chosen active, and a new connection to the server.
  virtual bool IsNetwerkActief() = 0;
  virtual void VerbindNetwerk() = 0;
};

class THoofdtimers {
 public:
  THoofdtimers(u_varrdn::TMdiModel& Model, std::unique_ptr<THoofdtimersOmgeving> Omgeving, QTimer& MeldingTimer,
               QTimer& TestTimer);
  ~THoofdtimers();

  // A test puts its own surroundings in place.
  void ZetOmgeving(std::unique_ptr<THoofdtimersOmgeving> Omgeving);

  // Queued messages, shown in order.
  std::vector<std::string> Meldingen;
  // The locomotive reported standing still wrongly (once shown, nil again).
  u_lok::TLokRij* StilstaandeLok = nullptr;
  // The blink phase (1 or 2) and the ticks until it changes.
  uint8_t KnipperFase = 1;
  uint8_t KnipperAftelling = 0;
  // The network client lost its server; the ticks until it tries again.
  bool NetwerkAfgebroken = false;
  uint8_t NetwerkHerstelAftelling = 0;

  // A message for the operator; while communication is off the message
  // timer starts. A reload ("$$") stops the loco overview following the
  // model at once.
  void VoegMeldingToe(const std::string& Tekst);
  // The locomotive stands still wrongly.
  void MeldStilstaandeLok(u_lok::TLokRij* Lok);
  // A run record that goes is not reported any more.
  void VergeetLok(u_lok::TLokRij* Lok);
  // Starts the message timer when it has something to do.
  void ZetMeldingTimer();
  // Switches the test timer on or off; locked controls make it 25 ms.
  void ZetTestKnop(bool Aan);

  // What the timers do each tick.
  void MeldingTimer();
  void TestTimer();
  void DiversTimer();

 private:
  u_varrdn::TMdiModel& model_;
  std::unique_ptr<THoofdtimersOmgeving> omgeving_;
  QTimer& meldingTimer_;
  QTimer& testTimer_;
  void ToonStilstaandeLok(u_lok::TLokRij* Lok);
  void ToonMeldingUitRij(const std::string& Melding);
};

}  // namespace u_hoofdtimers
