#pragma once
// The special actions at run time: their build (looping logical actions and
// actions without their decoder refused), the services the actions ask for,
// the effects carried out at once, the letter routines of the delayed jobs
// and their saved run state. The action objects are the model's (Acties,
// TijdActies); what else it needs it asks through TSpecialeActiesOmgeving.
#include <cstdint>
#include <string>

#include "u_varrdn_acti.h"

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TBlok; }
namespace u_modelhouder { class TModelHouder; }
namespace u_varfil { struct TFileAclo; struct TFileHand; }
namespace u_varfilbaan { struct TFileASav; }
namespace u_besturingsloop { class TVertraagdeActies; }

namespace u_bijzondereacties {

// What the special actions ask of the program around them (the main window
// answers; tests replace the answers).
class TSpecialeActiesOmgeving {
 public:
  virtual ~TSpecialeActiesOmgeving() = default;
  // The control run's delayed-job list, and whether an emergency-stop state
  // waits to be settled at the end of the running cycle.
  virtual u_besturingsloop::TVertraagdeActies& VertraagdeActies() = 0;
  virtual bool NoodstopVerzocht() = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // The model clock stands still while the actions are built.
  virtual void ModelklokPauze(bool Pauze) = 0;
  // The occupancy-report watchdog: disarmed and without a time; the time it
  // waits; moved to now + Ms, never earlier.
  virtual void WisMeldingControle() = 0;
  virtual void ZetMeldingControleTijd(int Ms) = 0;
  virtual void VerlengMeldingControle(int Ms) = 0;
  // The logic tables are linked to the model before the actions are built.
  virtual void KoppelLogischeTabellen() = 0;
  virtual bool IsHsi88Bijgewerkt() = 0;
  // The "Geen gel&uid of video's" and "Geen rokende schoorstenen" items: set
  // (only when it differs), or toggled returning the new state.
  virtual void ZetGeenGeluid(bool Aan) = 0;
  virtual bool WisselGeenGeluid() = 0;
  virtual void ZetGeenRook(bool Aan) = 0;
  virtual bool WisselGeenRook() = 0;
  // The one moving locomotive of the controller starts automatic running
  // from the block (kind 15).
  virtual void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_varrdn::TBlok* StartBlok, bool Keren,
                                    const std::string& NietNaar) = 0;
  // The drive window of a locomotive: shown; closed when visible and not
  // kept open.
  virtual void ToonRijwindow(u_lok::TLokRij* Rij) = 0;
  virtual void SluitRijwindow(u_lok::TLokRij* Rij) = 0;
  // A logical action takes a new state and passes it on.
  virtual void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) = 0;
  // The locomotive gets raised priority (at the back of the raised ones).
  virtual void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij) = 0;
};

// The special actions, and the services they ask for (put in place by
// Aanmaken_Acties; taken away again when the part goes).
class TSpecialeActies final : public u_varrdn::TActiDiensten {
 public:
  TSpecialeActies(u_modelhouder::TModelHouder& Model, TSpecialeActiesOmgeving& Omgeving);
  ~TSpecialeActies() override;
  TSpecialeActies(const TSpecialeActies&) = delete;
  TSpecialeActies& operator=(const TSpecialeActies&) = delete;

  // Builds the model's special actions from the database's records.
  void Aanmaken_Acties();
  // The action with that record id, in Acties or TijdActies; null when none.
  u_varrdn::TActiObject* ZoekActie(int32_t Id) const;
  // Every action links the siding group it names (after the groups are built).
  void KoppelActieOpstelsporen();
  // A clock-time event for the timed actions.
  void VerwerkKlokTijdActies(const std::string& Sleutel, int ActieId);
  // Start of a run: every point passes its state to the blocking actions.
  void ActiesBezetStand();
  // Stop of communication: every action that still plays a sound stops it.
  void SpeelGeluidStop();
  // The run state: every action's ASAV lines, and one restored.
  void BewaarActieStanden();
  void HerstelActieStand(const u_varfilbaan::TFileASav& Rec);

  // ---- The services of the actions ----
  void VoegActieJobToe(const std::string& Regel, u_varrdn::TActiObject* Actie) override;
  void VoegLogischeJobToe(const std::string& Regel, u_varfil::TFileAclo* Actie, bool Vervang) override;
  void VoerActieEffectUit(u_varrdn::TActiObject* Actie, bool Waar) override;
  // The letter routine of a delayed job ("A"/"a", "B", "C", "D", "E", "P",
  // "Q", "T", "W", "Y"); another letter does nothing.
  void VoerActieLetterUit(u_varrdn::TActiObject* Actie, char Letter) override;
  bool NoodstopToegestaan() override;
  bool IsHsi88Bijgewerkt() override;
  void ZetGeenGeluid(bool Aan) override;
  bool WisselGeenGeluid() override;
  void ZetGeenRook(bool Aan) override;
  bool WisselGeenRook() override;
  void VerlengMeldingControle(int Ms) override;
  bool HeeftKlok() override;
  std::string VoegKlokTijdToe(int Minuut, int Id, const std::string& Letter) override;

  // ---- The letter routines ----
  void ActieStopLok(u_varrdn::TActiObject* Actie, bool Aan);    // "A" on, "a" off
  void ActieZetBlokGeblokkeerd(u_varrdn::TActiObject* Actie);   // "B"
  void ActieHefBlokkadeOp(u_varrdn::TActiObject* Actie);        // "C"
  void ActieActiveerVasteRoute(u_varrdn::TActiObject* Actie);   // "D"
  void ActieNoodstopLok(u_varrdn::TActiObject* Actie);          // "E"
  void ActieToonRijwindow(u_varrdn::TActiObject* Actie);        // "P"
  void ActieSluitRijwindow(u_varrdn::TActiObject* Actie);       // "Q"
  void ActieVerbergRijwindow(u_varrdn::TActiObject* Actie);     // "T"
  void ActieStuurRijwindow(u_varrdn::TActiObject* Actie);       // "W"
  void ActieGaLok(u_varrdn::TActiObject* Actie);                // "Y"

 private:
  u_modelhouder::TModelHouder& model_;
  TSpecialeActiesOmgeving& omgeving_;
};

}  // namespace u_bijzondereacties
