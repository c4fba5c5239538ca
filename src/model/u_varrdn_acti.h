#pragma once
// Special actions: an action couples a condition on the layout (occupancy
// points, logical actions, clock times) to something the program does. At
// run time every active action of the ACTI table is one TActiObject, kept by
// the model in Acties, or in TijdActies when clock times trigger it.
//
// Most effects are jobs for the main window's delayed-job list; the action
// queues them through TActiDiensten and the main window calls the letter
// routines back. Effects that need the engine or the main window at once go
// through TActiDiensten::VoerActieEffectUit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_tick.h"
#include "u_varrdn_bezet.h"

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileActi; struct TFileAclo; struct TFileHand; struct TFileDvhe; }
namespace u_varfilbaan { struct TFileASav; }
namespace Wissels { class TSchakelaar; class TWissel; }

namespace u_varrdn {

class TWisselDec;
class TBlok;
class TOpstelSpoor;

class TActiObject;

// What an action asks of the main window (which sits above the model): one
// virtual per service with a safe default (nothing is queued or done, no
// clock window, the emergency stop may be switched). ActiDiensten is never
// null: the main window puts its own in place, a test a fake.
class TActiDiensten {
 public:
  virtual ~TActiDiensten();
  // A lettered job for the delayed-job list ("<due tick>\t<letter>...") with
  // the action as its object; Actie null: a line without object (sounds,
  // "K", "R").
  virtual void VoegActieJobToe(const std::string& Regel, TActiObject* Actie) {}
  // An "L" job for a logical action; with Vervang a line already queued for
  // the same logical action takes the new text instead.
  virtual void VoegLogischeJobToe(const std::string& Regel, u_varfil::TFileAclo* Actie, bool Vervang) {}
  // The effects the engine and the main window carry out at once: action
  // kinds 5, 6, 7, 15, 38, 39 and 40 turning true.
  virtual void VoerActieEffectUit(TActiObject* Actie, bool Waar) {}
  // A letter routine of the action carried out now (as its job would).
  virtual void VoerActieLetterUit(TActiObject* Actie, char Letter) {}
  // The emergency stop may be switched now (no pending state to settle).
  virtual bool NoodstopToegestaan() { return true; }
  // Every HSI-88 module has reported again since the last emergency-stop
  // switch (an external button on it is trusted only then).
  virtual bool IsHsi88Bijgewerkt() { return true; }
  // "Geen gel&uid of video's" and "Geen rokende schoorstenen" set; toggling
  // returns the new state.
  virtual void ZetGeenGeluid(bool Aan) {}
  virtual bool WisselGeenGeluid() { return false; }
  virtual void ZetGeenRook(bool Aan) {}
  virtual bool WisselGeenRook() { return false; }
  // The occupancy watch runs to now + Ms when that is later.
  virtual void VerlengMeldingControle(int Ms) {}
  // The clock window exists; a clock time registered with it returns its key.
  virtual bool HeeftKlok() { return false; }
  virtual std::string VoegKlokTijdToe(int Minuut, int Id, const std::string& Letter) { return {}; }
};
extern TActiDiensten* ActiDiensten;
// Puts Diensten in place; nullptr restores the default object.
void ZetActiDiensten(TActiDiensten* Diensten);

// One crossing series: the 1-based positions of its state lines in Regels,
// in series order, and how far a train has come along it.
struct TActiReeks {
  std::string Reeks;              // comma-separated positions
  bool VorigeEerste = false;
  bool VorigeTweede = false;
  std::unique_ptr<std::vector<TBlok*>> Paren;   // blocks in pairs A, B; null when none
  bool Klaar = true;
  uint8_t Toestand = 0;           // 0 open, 1 first detector occupied, 3 closed, 4 occupied from the far side
  std::string Open;               // positions still to be passed (comma-separated)
};

// One condition line: a key line (a detector number, or "L" + a logical
// action id) or the state line after it ("B" occupied / true, "V" free /
// false). A key line carries its point or its logical action.
struct TActiRegel {
  std::string Tekst;
  TBezet* Punt = nullptr;
  u_varfil::TFileAclo* Logisch = nullptr;
};

// The names of the condition kinds of logical actions, by the stored kind
// (0 "(N.v.t.)" up to 60).
extern const std::array<const char*, 61> LogischeActieTeksten;

class TActiObject : public TBezetVolger {
 public:
  TActiObject(u_varfil::TFileActi* Record, TWisselDec* Decoder);
  ~TActiObject() override;
  TActiObject(const TActiObject&) = delete;
  TActiObject& operator=(const TActiObject&) = delete;

  // Action kind names (41 used; the last of the 42 entries stays empty).
  static const std::array<const char*, 42> SoortNamen;
  // The longest hold time a crossing series gives a block (its field is a
  // word in ms).
  static constexpr int kMaxVasthoudTijd = 65000;
  // A repeating action without interval fires at this step instead.
  static constexpr uint16_t kStandaardInterval = 500;

  std::string Naam;
  uint8_t Conditie = 0;
  int32_t Id = 0;
  std::string Tijden;
  uint8_t AantalWaar = 1;
  TWisselDec* Decoder = nullptr;
  int8_t DecoderSoort = -1;
  int32_t PulsTijd = 0;
  std::string NietNaar;
  bool NoodstopOpheffen = false;
  bool VerhoogVoorrang = false;
  uint16_t AdresNummer = 0;
  int32_t Vertraging = 0;
  uint16_t Interval = 0;
  int8_t TijdensNoodstop = -1;
  int64_t VolgendeTijd = u_tick::kNietGewapend;
  uint8_t Soort = 0;
  std::vector<TActiRegel> Regels;
  bool Waar = false;
  u_lok::TLokRij* RijwindowLok = nullptr;
  std::string Geluid;
  uint8_t Kans = 100;
  bool GeluidHerhalen = false;
  bool GeluidLoopt = false;
  bool AlleenInOpstel = false;
  TBlok* Blok = nullptr;
  TBlok* NaarBlok = nullptr;
  bool Herhaal = false;
  std::string KlokTijden;
  Wissels::TSchakelaar* Schakelaar = nullptr;
  u_varfil::TFileHand* Handregelaar = nullptr;
  u_lok::TLokRij* Lok = nullptr;
  int32_t LokId = -1;
  TOpstelSpoor* Opstelspoor = nullptr;
  int32_t OpstelspoorId = -1;
  int32_t TreintypeId = -1;
  u_varfil::TFileDvhe* VasteRoute = nullptr;
  u_varfil::TFileAclo* LogischeActie = nullptr;
  uint8_t LogischGebruik = 0;
  int8_t KraanSoort = -1;
  std::string KraanMacro;
  bool KraanSluiten = false;
  bool EerstKeren = false;
  int16_t Stap = -1;
  std::string Richting = " ";
  std::string Functies;
  std::string Licht = " ";
  std::string StopLokken;
  std::string StopTypes;
  // Kind 40: the blocks and turnouts to claim.
  std::vector<TBlok*> ClaimBlokken;
  std::vector<Wissels::TWissel*> ClaimWissels;
  std::array<TActiReeks, 4> Reeksen;
  uint8_t ReeksAantal = 0;
  bool ReeksWaar = false;
  uint16_t VasthoudTijd = 0;
  bool VolgOpen = false;
  bool WachtOpVrij = false;
  bool TweeMelders = false;

  // ---- as a follower of its occupancy points
  TSoort GeefBezetSoort() const override { return TSoort::Actie; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override;
  int GeefActieSoort() const override { return Soort; }
  // An external emergency-stop button counts while it may lift the stop.
  bool IsActief() const override { return NoodstopOpheffen; }

  // A logical action among its conditions changed.
  void LogischeActieWijziging(u_varfil::TFileAclo* Record);
  // Evaluates the condition lines (trigger kinds 0..3 and 6).
  void VerwerkBezetmelder();
  // Evaluates the crossing series.
  void BepaalWaar();
  // Carries out the action kind with the new truth value.
  void VoerUit(bool W);
  // The per-cycle step, for every action of Acties.
  void VerwerkCyclus();
  // A clock-time event: fires when the key is one of this action's.
  void VerwerkKlokTijd(const std::string& Sleutel, int ActieId);
  // Links the siding group of OpstelspoorId (after the groups are built).
  void KoppelOpstelspoor();
  // The run record is about to be freed: the action forgets it.
  void VergeetLok(u_lok::TLokRij* Rij);
  // Returns GeluidLoopt and clears it.
  bool NeemGeluidLoopt();
  // The run state: the ASAV line (written by BewaarStand, built by
  // GeefStand without changing the action), and restoring it.
  void BewaarStand();
  u_varfilbaan::TFileASav GeefStand() const;
  void HerstelStand(const u_varfilbaan::TFileASav& Record);

  // ---- jobs for the delayed-job list
  // The sound job (Direct: due now instead of after the delay).
  void VoegGeluidToe(bool Direct);
  void VoegStopGeluidToe();
  // A lettered job with this action as its object, due after the delay.
  void VoegLetterToe(char Letter);

  // The state line (1-based position) reads "B".
  bool IsRegelBezet(int Positie) const;
  // The key line before a state line; empty outside the list.
  std::string GeefSleutel(int Positie) const;
  // The logical actions among the conditions.
  std::vector<u_varfil::TFileAclo*> GeefLogischeActies() const;
  // The automatic locomotive of the letter routines (not yet checked for
  // automatic running): the one in Blok, else Lok (found again by LokId).
  u_lok::TLokRij* GeefActieLok();

 private:
  void LeesConditie(const u_varfil::TFileActi& Record);
  void LeesKlokTijden();
  void LeesOverweg(const std::string& Tekst);
  void ZetAdres(uint8_t Stand);
  int64_t Due() const;
};

}  // namespace u_varrdn
