#pragma once
// "Onderhouden speciale acties": the special actions (table ACTI). A special
// action joins a condition (detectors, logical actions or clock times) to an
// action of one of 41 kinds; the kind decides which fields apply.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_prcfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TToviCheckListbox;

namespace platform {
class TFilenameEdit;
}
namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileActi;
}

namespace u_f_acti {

// Which fields apply for a condition kind, an action kind and the way a
// logical action is set (kind 13).
struct TActiVelden {
  bool Bezetmelders = true;  // detectors and logical actions of the condition
  bool Aantal = false;       // how many logical actions must be true
  bool Vertraging = false;
  bool Interval = false;
  bool TijdensNoodstop = false;
  bool Noodophef = false;
  bool VerhoogVoorrang = false;
  bool NietNaar = false;
  bool Overweg = false;
  bool Decoder = false;      // decoder kind, address, energize time
  bool Handregelaar = false;
  bool Loko = false;
  bool Treintype = false;
  bool Aclo = false;         // the logical action set and how
  bool Kraan = false;        // crane type, macro, window flag
  bool Geluid = false;       // sound, chance, repeat
  bool Opstel = false;       // "Pas uitvoeren in opstel blok"
  bool Blok = false;
  bool Keren = false;
  bool VanNaar = false;
  bool Dvhe = false;
  bool Opst = false;
  bool Rijwindow = false;    // speed step, direction, light, functions 1..8
  bool StopLijsten = false;
  bool Claim = false;
};
TActiVelden GeefActiVelden(int Conditie, int Aansturing, int AcloZet);
// The action kinds that store a block.
bool HeeftBlok(int Aansturing);

// The condition kinds, by their stored number.
extern const std::array<const char*, 7> ConditieTeksten;
// The sound file dialog's filter.
extern const char* const GeluidFilter;

class Tf_acti : public u_f_childini::Tf_childini {
 public:
  Tf_acti(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_acti() override;

  // "Algemeen"
  QLineEdit* edi_omschrijving = nullptr;
  QComboBox* cmb_actiesoort = nullptr;
  QCheckBox* chk_actief = nullptr;
  QStackedWidget* ntb_bzttijd = nullptr;  // "BezetPunten", "Tijdstip", "Niets"
  TToviCheckListbox* chk_bezetmelders = nullptr;
  QLabel* lbl_bezetmelders = nullptr;
  TToviCheckListbox* chk_logact = nullptr;
  QLabel* lbl_logact = nullptr;
  QSpinBox* spn_aantlog = nullptr;
  QListWidget* lst_tijdstippen = nullptr;
  QPushButton* but_atydadd = nullptr;
  QPushButton* but_atydmut = nullptr;
  QPushButton* but_atyddel = nullptr;
  // "Actie"
  QComboBox* cmb_aansturing = nullptr;
  QDoubleSpinBox* spn_vertraag = nullptr;
  QDoubleSpinBox* spn_interval = nullptr;
  QComboBox* cmb_tijdensnoodstop = nullptr;
  QCheckBox* chk_noodophef = nullptr;
  QComboBox* cmb_functype = nullptr;
  QComboBox* cmb_adres = nullptr;
  QDoubleSpinBox* spn_functijd = nullptr;
  QComboBox* cmb_blok = nullptr;
  QLineEdit* edt_nietnaar = nullptr;
  QToolButton* but_nietnaar = nullptr;
  QComboBox* cmb_aclo = nullptr;
  QComboBox* cmb_acloactie = nullptr;
  QComboBox* cmb_kraanid = nullptr;
  QComboBox* cmb_kraanmacro = nullptr;
  QCheckBox* chk_kraanafsluiten = nullptr;
  platform::TFilenameEdit* edi_sound = nullptr;
  QSpinBox* spn_sndkns = nullptr;
  QCheckBox* chk_sndherhaal = nullptr;
  QPushButton* But_acex = nullptr;
  QLabel* lbl_overweg = nullptr;
  QComboBox* cmb_handregelaar = nullptr;
  QComboBox* cmb_locomotief = nullptr;
  QComboBox* cmb_treintype = nullptr;
  QCheckBox* chk_keren = nullptr;
  QComboBox* cmb_vannaar = nullptr;
  QComboBox* cmb_dvhe = nullptr;
  QComboBox* cmb_opst = nullptr;
  QCheckBox* chk_verhoogvoor = nullptr;
  QSpinBox* spn_loksnelheid = nullptr;
  QComboBox* cmb_lokrichting = nullptr;
  QComboBox* cmb_loklicht = nullptr;
  std::array<QComboBox*, 8> cmb_lokf{};
  // "Rijwindow: stop loc"
  QWidget* TabSheet1 = nullptr;
  QCheckBox* chk_stoplocopstel = nullptr;
  TToviCheckListbox* chk_stoplokos = nullptr;
  QLabel* lbl_stoplokos = nullptr;
  TToviCheckListbox* chk_stoptypes = nullptr;
  QLabel* lbl_stoptypes = nullptr;
  // "Divers"
  QWidget* TabSheet2 = nullptr;
  QListWidget* lst_claim = nullptr;
  QPushButton* but_claim_del = nullptr;
  QWidget* tab_actie = nullptr;

  // The private copies of the record being shown.
  std::string Overweg;
  std::string NietNaar;
  std::string Claims;
  int32_t HandId = -1, LokoId = -1, TypeId = -1, DvheId = -1, OpstId = -1;

  // ---- Hooks ----
  void InitGegevens() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool MagVerwijderen() override;
  bool IsRecordJuist(int Index) override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;

  // ---- Handlers ----
  void CmbCombosChange();
  void cmb_functypeChange();
  void cmb_blokChange();
  void cmb_kraanidChange();
  void chk_logactClickCheck();
  void ZetHints();
  // Time points: "Voeg toe" (Wijzig false) or "Wijzig"; "Verwijder".
  void but_atydClick(bool Wijzig);
  void but_atyddelClick();
  void edt_nietnaarButtonClick();
  void but_acexClick();
  // An element dropped on the claim list: a block (by id) or a turnout (by number).
  void VoegClaimToe(const std::string& Item);
  // A drag over (Neerzetten: dropped on) the claim list: blocks of the
  // diagram by id, turnouts by their element id while the diagram has them.
  // Whether the list takes it.
  bool ClaimSleep(const QMimeData* Data, bool Neerzetten);
  void but_claim_delClick();
  void ToonClaims();
  void ToonNietNaar();
  void edi_soundBeforeDialog();

  // The modal dialogs; a test answers here. False when cancelled.
  virtual bool VraagTijdstip(std::string& Tijdstip);
  virtual bool VraagNietNaar(int32_t BlokId, std::string& Lijst);
  virtual bool VraagOverweg(std::string& Tekst);

  // The displayed detector texts that are ticked, in list order.
  std::vector<std::string> AangevinkteBezetmelders() const;

 private:
  u_varfil::TFileActi* Huidig() const;
  void VulLijsten();
  void BeperkAansturing();
  void BerekenMaxAantal();
  void VulKiezers();
  int GekozenBlokId() const;
  // Still editing the record with this id after a modal loop?
  bool NogInBewerking(int32_t Id) const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileActi> nieuw_;
  std::vector<std::string> soortCodes_;
  u_prcfil::TUitgangLijsten uitgangen_;
  uint8_t onthoudenSoort_ = 127;
  int32_t teVerwijderen_ = -1;
  bool tonen_ = false;
};

}  // namespace u_f_acti
