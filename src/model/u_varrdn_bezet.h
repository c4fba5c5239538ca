#pragma once
// Feedback modules (TBezetmelder) and occupancy points (TBezet).
//
// A feedback module stands for one feedback entry of the digital parts: a
// group of detector inputs on the command-station bus, an s88 chain, an
// HSI-88 interface or a block card. It turns the raw bytes of the command
// station into states of its occupancy points.
//
// An occupancy point is one detector input. It keeps the last reported state
// and passes every change on: to its items (what it makes occupied: blocks,
// turnouts, line groups, signals to close, turntables, the start point of a
// speed measurement, and objects of the layout view) and to its followers
// (what wants to hear of it: signals to release, blocks of external panels,
// special actions, panels and loco-start keypads). It also measures train
// lengths and speeds and judges reports that no train explains.
//
// Ticks are u_tick's 64-bit totals; u_tick::kNietGewapend marks "not armed".
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "u_tick.h"

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileBztm; struct TFileLmet; struct TFileSpkb; }
namespace Wissels { class TWissel; class TSein; class TDraaischijf; }
namespace u_bnvar { class TLijnen; }

namespace u_varrdn {

class TBlok;
class TBezet;

// ---------------------------------------------------------------------------
// An object of another unit that a point tells of its changes: as an item an
// in-block marker or a hand point of a manual route (layout view), as a
// follower a special action, an external panel or a loco-start keypad. The
// object says what it is and takes the report itself.
class TBezetVolger {
 public:
  enum class TSoort : uint8_t { InBlok, HandPunt, Actie, Tableau, StartLoc };
  virtual ~TBezetVolger() = default;
  virtual TSoort GeefBezetSoort() const = 0;
  // The point changed (an in-block marker and a hand point take the state;
  // an action and a keypad the point's Nummer and the state; a panel its
  // block event without block).
  virtual void BezetWijziging(TBezet* Punt, bool Bezet) = 0;
  // Special actions: the action kind (8 external emergency-stop button, 16
  // blocks driving from/to a block) and whether the action is active.
  virtual int GeefActieSoort() const { return -1; }
  virtual bool IsActief() const { return false; }
};

// An item or a follower of a point.
using TBezetDoel = std::variant<TBlok*, Wissels::TWissel*, u_bnvar::TLijnen*, Wissels::TSein*,
                                Wissels::TDraaischijf*, TBezet*, TBezetVolger*>;

// ---------------------------------------------------------------------------
class TBezetmelder {
 public:
  using TLokRij = u_lok::TLokRij;

  TBezetmelder();

  int16_t Nummer = 0;          // module number (internal form); -1 HSI-88; 0 an s88 chain
  std::string Soort;           // kind code: B, BL, 2BK, BM, BE, BS, BLC, DBL, DBA, HS, BMS
  uint16_t EersteNr = 0;       // first user detector number (positive also for HSI-88)
  std::string VorigeWaarde;    // the last raw reply (repeated-reading filter)
  std::string LaatsteWaarde;   // the last reply applied to the points
  bool Geldig = true;          // the last reply was a real reading
  int8_t Stabiel = 0;          // count-down of the repeated-reading filter
  bool FFGeldig = false;       // the byte 255 counts as a real reading
  bool Forceer = true;         // apply the next reply even when unchanged
  uint8_t Aantal = 0;          // s88 modules of 16 inputs; HSI-88: of the three chains
  // Block cards.
  bool RichtingOmgekeerd = false;
  uint16_t BlokNummer = 0;
  TLokRij* Lok = nullptr;
  bool KaartBezet = false;
  bool AutoLos = false;
  int64_t LosMoment = u_tick::kNietGewapend;
  bool Vrijgegeven = false;
  bool HandTest = false;
  bool GetrokkenLok = false;
  int64_t KortSinds = u_tick::kNietGewapend;   // HCCM: short-circuit bit on since
  uint8_t LaatsteStap = 0, LaatsteRichting = 1, LaatsteLicht = 0;   // DINAMO, last sent
  TBlok* Blok = nullptr;
  // A locomotive's module chain passed this block card (the chain drops it).
  bool Gepasseerd = false;
  // HSI-88: the modules on the left, middle and right chain.
  uint8_t HsiLinks = 0, HsiMidden = 0, HsiRechts = 0;

  // Sub: the module's index within the record (the second Lenz module, the
  // further DINAMO block-card modules).
  void InitData(const u_varfil::TFileBztm& Record, int Sub);
  int EersteNummer() const;
  int LaatsteNummer() const;
  bool IsBlokkaart() const { return Soort == "DBA" || Soort == "2BK"; }
  bool IsDBA() const { return Soort == "DBA"; }
  bool IsHSI() const { return Soort == "HS"; }

  // Polls the module (control cycle).
  bool LeesStand();
  // Applies a reply (a string of bytes).
  void ZetWaarde(const std::string& Antwoord);
  // Lenz: applies four inputs (Deel 1 the low nibble, else the high one).
  void ZetHalveWaarde(int Deel, uint8_t Waarde);
  void ForceerVolgende() { Forceer = true; }

  // Block cards.
  void InitBlokkaart();
  bool StuurBlokkaart(TLokRij* Loc, TLokRij* AndereLoc, uint8_t Licht, int Uitgang);
  void ZetLok(TLokRij* Loc, bool RichtingInvers, bool Getrokken, bool AutoVrij);
  void WisLok(TLokRij* Loc);
  void ZetVrijgegeven(bool Waarde);
  void HerstartNaNoodstop();
  void OntkoppelBlokkaart();

 private:
  void ZetHccmBlokkaart(const std::string& Antwoord);
  // Times the short-circuit bit of an HCCM card; true once it lasted
  // HccmKortVertraag ms (the emergency stop is then switched on).
  bool HccmKortsluiting(uint8_t Byte);
  // Unbinds a locomotive whose timed unbinding is due (block cards).
  void ControleerLosMoment();
};

// Conversion routines for reporting command stations: each input goes to
// f_mdi->ZetBezetmeldpunt(user number, bit).
void VerwerkTerugmeldModule(int Module, uint8_t Byte1, uint8_t Byte2);
void VerwerkEcosModule(int Module, uint8_t Byte1, uint8_t Byte2);
void VerwerkEPEvent(int Module, uint8_t Byte);
void VerwerkHSIModule(int Module, uint8_t Byte1, uint8_t Byte2);
void VerwerkHSIModuleNood(int Module, uint8_t Byte1, uint8_t Byte2);
void VerwerkMassothMelding(int Module, int Ingang, int Stand);
void VraagEPEvents(const TBezetmelder* Module);

// ---------------------------------------------------------------------------
class TBezet {
 public:
  using TLokRij = u_lok::TLokRij;

  TBezet();
  TBezet(const TBezet&) = delete;
  TBezet& operator=(const TBezet&) = delete;

  int32_t Nummer = 0;          // internal number (HSI-88 points: the list index)
  uint16_t HsiIngang = 0;      // HSI-88 input 1 .. 16 x modules; 0 for other points
  bool Bezet = false;          // the last state, after inversion
  std::unique_ptr<std::vector<TBezetDoel>> Volgers;   // created on first use
  std::unique_ptr<std::vector<TBezetDoel>> Items;     // created on first use
  int64_t VasthoudenTot = u_tick::kNietGewapend;      // counts as occupied until
  int64_t SpookVanaf = 0;      // a new occupation is judged as a ghost only from here
  bool NogNietGemeld = true;
  TLokRij* Lok = nullptr;      // linked by the engine
  TBlok* Blok = nullptr;
  const u_varfil::TFileSpkb* Beschrijving = nullptr;
  bool HeeftWissels = false;
  TBezetmelder* Module = nullptr;
  bool SpookControle = true;
  bool MeldingBewaakt = false;
  bool Omgekeerd = false;
  bool Forceer = false;
  // Measurements.
  const u_varfil::TFileLmet* Lengtemeting = nullptr;
  TBlok* MeetBlok = nullptr;
  double StartAfstand = 0;
  TLokRij* MeetLok = nullptr;
  std::unique_ptr<std::vector<TBlok*>> VanBlokken, NaarBlokken;
  bool SnelheidStart = false;
  int64_t SnelheidTijd = u_tick::kNietGewapend;
  int64_t LengteStart = u_tick::kNietGewapend;
  int64_t LengteEind = u_tick::kNietGewapend;
  int32_t GemetenLengte = 0;
  double GemetenSnelheid = 0;

  // Applies a report (the raw state, before inversion).
  void ZetBezet(bool Stand);
  // Passes a change to the items and the followers. Items and followers
  // added or removed meanwhile (also by an item or follower itself) are
  // respected: a removed one is not called any more, the others are each
  // called once.
  void VerwerkBezetWijziging(bool Stand);
  bool IsBezet() const;
  // Control cycle: passes on a free state when the hold time ended; true
  // while it still waits.
  bool ControleerVasthouden();

  void VoegItemToe(TBezetDoel Item, bool AlleenBlok);
  void VoegActieToe(TBezetDoel Object);
  // Takes an item or a follower out (nothing when absent).
  void VerwijderItem(const TBezetDoel& Item);
  void VerwijderActie(const TBezetDoel& Object);

  std::string GetUserNummer() const;
  int GeefNummer() const;
  std::string GetItemsOokBezet() const;
  bool HeeftBezetItems() const;
  bool HeeftNoodstopKnop() const;
  void MeldBlokkeerActies();
  void ZetBeginStand();
  void ZetOmgekeerd(bool Waarde);
  void ZetGeenSpookControle() { SpookControle = false; }
  void ZetSpookControle() { SpookControle = true; }
  void ZetMeldingBewaakt() { MeldingBewaakt = true; }

  bool ControleerLengteMetingen(const u_varfil::TFileLmet* Definitie);
  void KoppelSnelheidsmeting(TBezet* StartPunt);
  void StopLengteMeting(TLokRij* Loc);
  void MeetSnelheid(bool Stand);
  void MeetLengte();

  void MeldSpookmelding(TBlok* SpookBlok);
  bool MeldWisselVerkeerd();

 private:
  void StartLengteMeting();
  void ResetMeting();
  void ControleerSpook();
  bool IsSpookBlok(TBlok* B);
};

class TMdiModel;

// Extended mode: every length measurement (table LMET) goes to its start
// point; one with an end point also makes the end point follow the start
// point and the start point the start of a speed measurement.
void MaakLengtemetingen(TMdiModel& Model);

}  // namespace u_varrdn
