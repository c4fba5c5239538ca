#pragma once
// The hand controllers: coupling a controller to a locomotive, applying one
// report of a controller, reading every controller once per feedback
// reading, the uncoupler a controller operates and the end of a coupling.
// The part owns no records (they are u_varfil's); it reaches the locomotives,
// the command station and the window through THandregelaarsOmgeving.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ToviComm { class TToviCom; }
namespace Wissels { class TOntkoppel; }
namespace u_joystick { class TJoystick; }
namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileHand; }
namespace u_varrdn { class TBlok; class TWisselDec; }

namespace u_handregelaars {

// What the controllers ask of the rest of the program. The operations the
// controllers' buttons start are hooks here, so that a test can watch them.
class THandregelaarsOmgeving {
 public:
  virtual ~THandregelaarsOmgeving() = default;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // The station's own stop, as the feedback reading asks it.
  virtual bool GetSysteemNoodstop() = 0;
  // The values of the log window's hand-controller test panel (0 speed,
  // 1 forward, 2 F1, 3 light, 4 shift, 5 drive, 6 brake, 7 stop); with the
  // window closed speed 0, forward, the rest off.
  virtual int GeefTestHandregelaar(int Nummer) = 0;
  virtual bool IsBezetmeldpuntBezet(int Nummer) = 0;
  virtual u_varrdn::TBlok* ZoekBlok(int Nummer) = 0;
  // Massoth: makes the station's state of an address known (false when it
  // never came), and claims or releases a locomotive.
  virtual bool MassothInitLoc(uint16_t Adres, const std::string& Formaat) = 0;
  virtual void MassothLocOpdracht(uint16_t Adres, bool Reserveer) = 0;
  // ECoS: the protocol of a controller's address.
  virtual void EcosZetHandProtocol(uint16_t Adres, const std::string& Protocol) = 0;
  // The controller is let go by every locomotive and cab car.
  virtual void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Regelaar) = 0;
  // The locomotive and what the controllers' buttons start.
  virtual bool IsLokAutomatisch(u_lok::TLokRij* Lok) = 0;
  virtual int GeefAantalLokStappen(u_lok::TLokRij* Lok) = 0;
  virtual void StopLok(u_lok::TLokRij* Lok, int Vlaggen) = 0;
  virtual void OpheffenStop(u_lok::TLokRij* Lok) = 0;
  virtual void StuurOntkoppelaar(::Wissels::TOntkoppel* Ontkoppelaar) = 0;
  virtual void VerwerkHandmatigeRoute(u_lok::TLokRij* Lok) = 0;
  virtual void StartOntkoppelfuncties(u_lok::TLokRij* Lok, bool Achterkant) = 0;
  virtual void StartLokHandregelaar(u_varfil::TFileHand* Regelaar, u_varrdn::TBlok* Start, u_varrdn::TBlok* Naar) = 0;
  // The manual route the locomotive holds on the layout overview is released.
  virtual void GeefHandStraatVanLokVrij(u_lok::TLokRij* Lok) = 0;
};

// What the controllers read: the live run records (a controller's locomotive
// that left them is forgotten), the accessory decoders (an IO card of a
// button controller), the digital station's port and the game-port joystick.
struct THandBronnen {
  const std::vector<u_lok::TLokRij*>& LokRijen;
  const std::vector<u_varrdn::TWisselDec*>& WisselDecoders;
  std::unique_ptr<ToviComm::TToviCom>& Digitaal;
  const u_joystick::TJoystick& Joystick;
};

class THandregelaars {
 public:
  THandregelaars(std::unique_ptr<THandregelaarsOmgeving> Omgeving, const THandBronnen& Bronnen);
  ~THandregelaars();
  THandregelaars(const THandregelaars&) = delete;
  THandregelaars& operator=(const THandregelaars&) = delete;

  THandregelaarsOmgeving& Omgeving() { return *omgeving_; }
  // A test puts its own in place to watch the hooks.
  void ZetOmgeving(std::unique_ptr<THandregelaarsOmgeving> Omgeving);

  // Couples a controller to a locomotive (null: none); false when the
  // command station refuses it.
  bool KoppelHandregelaar(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok, bool Controleer);
  // Applies one report of a controller (Stap 255 keeps the stored step).
  void HandRegelaarChanged(u_varfil::TFileHand* Regelaar, uint8_t Stap, bool Licht, bool Knop, bool Vooruit);
  // The flags the controller holds now (left as given when it holds none).
  void HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit);
  // Every controller takes its turn, once per control cycle.
  void HandregelaarsPerCyclus();
  // Reads one controller once per feedback reading (StationStop: the station
  // reported its own stop in that reading).
  void LeesHandregelaar(u_varfil::TFileHand* Regelaar, bool StationStop);
  // Gives the uncoupler to the controller (only with the uncoupler action).
  void ZetHandOntkoppelaar(u_varfil::TFileHand* Regelaar, ::Wissels::TOntkoppel* Ontkoppelaar);
  // The coupling button: the standing locomotive couples behind the one it
  // was driven up to, the hand block is freed and the controller let go.
  void EindeDubbeltractie(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok);
  // Starts the locomotive of a controller (any controller when Hand is null;
  // without one LokStandaard) from StartBlok: to NaarBlok, or automatic
  // driving (Tekst: what it excludes). Rijdend: the controller's locomotive
  // drives; Keren: it turns first; Ontkoppel: the controller is let go.
  void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_lok::TLokRij* LokStandaard, u_varrdn::TBlok* StartBlok,
                            u_varrdn::TBlok* NaarBlok, bool Rijdend, bool Keren, bool Ontkoppel,
                            const std::string& Tekst);

 private:
  // The controller's locomotive when it still is a live run record; a stale
  // one is forgotten.
  u_lok::TLokRij* HandLok(u_varfil::TFileHand* Regelaar);

  std::unique_ptr<THandregelaarsOmgeving> omgeving_;
  THandBronnen bronnen_;
};

}  // namespace u_handregelaars
