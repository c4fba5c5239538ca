#pragma once
// The main window's side of the special actions: the services an action asks
// for (TMdiActiDiensten, put in place by Tf_mdi::Aanmaken_Acties), the
// effects carried out at once and the letter routines of the delayed jobs.
// The main window's letter hooks (Tf_mdi::ActieStopLok ...), ActiesBezetStand
// and SpeelGeluidStop call the routines of the same name below.
#include <cstdint>
#include <string>

#include "u_varrdn_acti.h"

namespace u_lok { class TLokRij; }

namespace u_f_mdi {

class Tf_mdi;

class TMdiActiDiensten : public u_varrdn::TActiDiensten {
 public:
  explicit TMdiActiDiensten(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void VoegActieJobToe(const std::string& Regel, u_varrdn::TActiObject* Actie) override;
  void VoegLogischeJobToe(const std::string& Regel, u_varfil::TFileAclo* Actie, bool Vervang) override;
  void VoerActieEffectUit(u_varrdn::TActiObject* Actie, bool Waar) override;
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

 private:
  Tf_mdi& mdi_;
};

// The action with that record id, in Acties or TijdActies; null when none.
u_varrdn::TActiObject* ZoekActie(const Tf_mdi& Mdi, int32_t Id);
// Every action links the siding group it names (after the groups are built).
void KoppelActieOpstelsporen(Tf_mdi& Mdi);
// A clock-time event for the timed actions.
void VerwerkKlokTijdActies(Tf_mdi& Mdi, const std::string& Sleutel, int ActieId);
// Start of a run: every point passes its state to the blocking actions.
void ActiesBezetStand(Tf_mdi& Mdi);
// Stop of communication: every action that still plays a sound stops it.
void SpeelGeluidStop(Tf_mdi& Mdi);

// The letter routines ("A"/"a", "B", "C", "D", "E", "P", "Q", "T", "W", "Y").
void ActieStopLok(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie, bool Aan);
void ActieZetBlokGeblokkeerd(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieHefBlokkadeOp(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieActiveerVasteRoute(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieNoodstopLok(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieToonRijwindow(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieSluitRijwindow(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieVerbergRijwindow(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieStuurRijwindow(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);
void ActieGaLok(Tf_mdi& Mdi, u_varrdn::TActiObject* Actie);

}  // namespace u_f_mdi
