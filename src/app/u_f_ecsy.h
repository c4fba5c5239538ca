#pragma once
// The window "Synchroniseer Zorvalen / digitale centale": the program's
// locomotives (and their second decoders), cab cars and hand controllers of
// the kind "Digitaal systeem" on the left, the locomotives an ECoS holds on
// the right; it compares both sides and copies data either way.
//
// Neither side keeps a pointer across a wait: a left entry keeps its kind
// and the record's id, a right entry the station loco's id and the fields it
// shows. The station's records may be freed by a new loco list or a
// "deleted" event while messages run, the tables by a reload; every action
// looks its record up again. Every wait for the station ends: when nothing
// came from it for a few seconds, or a few seconds after its queue went
// out; a loco list that did not come is reported, and the window compares
// with what it has.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QWidget;

namespace ToviComm { class TToviCom; struct TEcosLoc; }
namespace u_varfil { struct TFileLoko; struct TFileStuu; struct TFileHand; }
namespace u_lok { class TLokRij; }

namespace u_f_mdi { class Tf_mdi; }

namespace u_f_ecsy {

// One entry of the left list.
struct TKopRec {
  std::string Tekst;
  uint8_t Soort = 0;    // 0 loco, 1 the loco's second decoder, 2 cab car, 3 hand controller
  int32_t Gegevens = 0;  // the id of the record in its table
};

// One entry of the right list: what the station said of the loco when the
// list was made.
struct TCentraleLoc {
  uint16_t Id = 0;
  int Adres = 0;
  std::string Naam;
  std::string Protocol;
};

// The message when the station's loco list did not come during a wait.
extern const char* const kEcsyGeenLijst;

class Tf_ecsy : public QDialog {
 public:
  // Mdi: the main window whose run records follow (may be none); Com: the
  // command-station component (may be none: no station side).
  Tf_ecsy(QWidget* Ouder, u_f_mdi::Tf_mdi* Mdi, ToviComm::TToviCom* Com);
  ~Tf_ecsy() override;

  // ---- Controls ----
  QListWidget* lst_zorvalen = nullptr;
  QListWidget* lst_digitaal = nullptr;
  QLineEdit* edt_zorv_naam = nullptr;
  QLineEdit* edt_zorv_prot = nullptr;
  QLineEdit* edt_zorv_ecosid = nullptr;
  QLineEdit* edt_zorv_soort = nullptr;
  QLineEdit* edt_zorv_adres = nullptr;
  QLineEdit* edt_ecos_naam = nullptr;
  QLineEdit* edt_ecos_prot = nullptr;
  QLineEdit* edt_ecos_ecosid = nullptr;
  QLineEdit* edt_ecos_adres = nullptr;
  QPushButton* but_zorvtoecosadd = nullptr;   // "+ >"
  QPushButton* but_ecostozorvadd = nullptr;   // "< +"
  QPushButton* but_zorvtoecossync = nullptr;  // "= >"
  QPushButton* but_ecostozorvsync = nullptr;  // "< ="
  QPushButton* but_alltoecos = nullptr;       // "+ >>"
  QPushButton* but_alltozorv = nullptr;       // "<< +"
  QPushButton* but_ecosdel = nullptr;         // "Verwijder niet gekoppelde locs"
  QPushButton* but_negeeradres = nullptr;     // "Negeer regel"
  QPushButton* but_cleanlijst = nullptr;      // "Niets meer negeren"
  QPushButton* but_refresh = nullptr;         // "Opnieuw adressen vergelijken"
  QCheckBox* chk_toonalleenverschillen = nullptr;
  QCheckBox* chk_autokoppel = nullptr;
  QComboBox* cmb_treintype = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QTabWidget* pgc_paginas = nullptr;
  QWidget* tab_standaard = nullptr;
  QWidget* tab_simpel = nullptr;
  QPushButton* but_uitvoeren = nullptr;       // "Uitvoeren synchronisatie"
  QPushButton* but_sluiten = nullptr;
  QPushButton* but_help = nullptr;

  // ---- State ----
  std::vector<std::string> NegeerLijst;  // ignored station-loco addresses
  std::string NegeerTekst;               // the ignore list as read
  bool Koppelen = false;                 // matching forced (whole-list actions)

  // The entries behind the list rows, row for row.
  const std::vector<std::unique_ptr<TKopRec>>& LinkerRegels() const { return links_; }
  const std::vector<TCentraleLoc>& RechterRegels() const { return rechts_; }

  // ---- Routines ----
  void FormCreate();
  // Fills the train types, compares and chooses the page.
  void FormShow();
  // Writes the ignore list back when it changed.
  void FormDestroy();
  void Vergelijk();
  void ToonProgramma();
  void ToonCentrale();
  void ZetKnoppen();
  void ZetInCentrale(const TKopRec& Kop, uint16_t Id);
  // Loc: the station loco; Kop: the left entry to update (none: a new loco).
  void NeemOver(const TCentraleLoc& Loc, const TKopRec* Kop);

  void lst_zorvalenClick();
  void lst_digitaalClick();
  void but_refreshClick();
  void chk_toonalleenverschillenClick();
  void chk_autokoppelClick();
  void but_zorvtoecosaddClick();
  void but_ecostozorvaddClick();
  void but_zorvtoecossyncClick();
  void but_ecostozorvsyncClick();
  void but_alltoecosClick();
  void but_alltozorvClick();
  void but_ecosdelClick();
  void but_negeeradresClick();
  void but_cleanlijstClick();
  void but_uitvoerenClick();

  // Selects a row (-1: none) without running a click handler.
  static void KiesRij(QListWidget* Lijst, int Rij);

  // Test seam: called on every round of a wait, after messages ran.
  std::function<void()> OnWachten;

  void done(int r) override;

 protected:
  void showEvent(QShowEvent* e) override;

  // What the window asks of the main window (none: nothing happens).
  virtual void WerkLokRijBij(u_varfil::TFileLoko* Record);
  virtual u_lok::TLokRij* ZoekLokRij(int32_t LokId);
  virtual void VulStuurstanden();
  virtual void VulHandregelaars();
  virtual void ZetEcosKoppelen();

 private:
  enum class TWacht { Klaar, GeenLijst, Afgebroken };
  // Lets messages run while the station works off its queue; with Lijst
  // also until a loco list came.
  TWacht WachtOpCentrale(bool Lijst);
  // Lets messages run for Ms; false when the window closed meanwhile.
  bool Pauzeer(int Ms);
  // One round of a wait; false when the window closed or went.
  bool WachtRonde();
  bool Verbonden() const;
  // Asks the loco list and waits for it; false when the window closed.
  bool VraagLocLijst(bool& Gekomen);
  void VergelijkIntern(bool VraagLijst);
  void VulLinks();
  void VulRechts();
  void VerwijderRij(int Links, int Rechts);
  int ZoekRechts(const TKopRec& Kop) const;
  int ZoekLinks(const TCentraleLoc& Loc) const;
  TKopRec* GekozenLinks() const;
  const TCentraleLoc* GekozenRechts() const;
  // The station loco of a right entry as the station holds it now; false
  // when it is gone.
  bool Actueel(const TCentraleLoc& Regel, TCentraleLoc& Nu) const;
  bool GekozenTreintype(int32_t& TypeId) const;
  bool IsGenegeerd(int Adres) const;
  // The number and address a left entry stands for at the station.
  bool GeefNummers(const TKopRec& Kop, int32_t& EcosId, int& Adres) const;
  void ToonLeeg(bool Links);
  // Runs an action; a broken link ends it with its message.
  void VoerUit(const std::function<void()>& Actie);
  void AllesNaarCentrale();
  void VerwijderOngekoppeld();

  u_f_mdi::Tf_mdi* mdi_ = nullptr;
  ToviComm::TToviCom* com_ = nullptr;
  std::vector<std::unique_ptr<TKopRec>> links_;
  std::vector<TCentraleLoc> rechts_;
  bool afgebroken_ = false;
  bool getoond_ = false;
  bool vernietigd_ = false;
};

}  // namespace u_f_ecsy
