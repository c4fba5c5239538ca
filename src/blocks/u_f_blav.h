#pragma once
// "Aanvulling blokgegevens": the running properties of each block (table
// BLAV) that the block editor does not hold: block type, waiting times,
// train length and speeds, behaviour flags, speeds and switch-offs under
// logical actions, running-on corrections and the block's info text. The
// block editor makes and removes the records; this window only changes them.
#include <array>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_blav {

// One running-on correction: for a train type, a locomotive or all trains,
// coming from one block or from any. Distances in tenths of a cm, times in
// seconds.
struct TRecCorr {
  std::string Omschrijving;
  bool AchteruitAfwijkend = false;
  int32_t TreintypeId = 0;  // 0: none
  int32_t LokId = 0;        // 0: none
  int32_t VanBlokId = -1;   // -1: every block
  int CmVooruit = 0, CmAchteruit = 0;
  int SecVooruit = 0, SecAchteruit = 0;

  bool IsLeeg() const { return CmVooruit == 0 && CmAchteruit == 0 && SecVooruit == 0 && SecAchteruit == 0; }
  bool ZelfdeEigenaar(const TRecCorr& Ander) const {
    return TreintypeId == Ander.TreintypeId && LokId == Ander.LokId && VanBlokId == Ander.VanBlokId;
  }
};

// The corrections of a record's text ("T3*12|55|55|2|2|,A*-1|-20|-20|0|0|").
// Items naming a train type or locomotive that is gone are dropped; an entry
// block that is gone makes the entry one for every block. Parts that are no
// number read 0; entries whose four values are 0 do not exist.
std::vector<TRecCorr> LeesCorrectieTekst(const std::string& Tekst);
// The stored text of the entries, in the order given.
std::string GeefCorrectieTekst(const std::vector<TRecCorr>& Correcties);
// "T uit 12: Reizigers: " style caption of an entry (from the tables).
std::string GeefCorrectieNaam(const TRecCorr& Correctie);
// The list line: caption, " ( 5.5 cm / 2 sec)" and the differing backward values.
std::string GeefCorrectieRegel(const TRecCorr& Correctie);
// A distance in tenths of a cm as cm in its shortest form ("5.5", "5", "-2").
std::string CmTekst(int Tienden);

// The counting functions whose block list follows the holding-block flags
// rebuild that list before their next count.
void MarkeerTelfuncties();

class Tf_blav : public u_f_childini::Tf_childini {
  Q_OBJECT
 public:
  Tf_blav(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);

  // ---- Page "Stamgegevens"
  QComboBox* cmb_btyp = nullptr;
  QSpinBox* spn_voorrangnasec = nullptr;
  QSpinBox* spn_minwtijdkeren = nullptr;
  QSpinBox* spn_bloklengte = nullptr;
  QSpinBox* spn_vrijetijd = nullptr;
  QSpinBox* spn_voorrangsindi = nullptr;
  QSpinBox* spn_maxsnlhd = nullptr;
  QComboBox* cmb_maxsneldec = nullptr;
  QCheckBox* chk_lichtuit = nullptr;
  QCheckBox* chk_stopaltijdkort = nullptr;
  QCheckBox* chk_nietbeveiligd = nullptr;
  QCheckBox* chk_eenricht = nullptr;
  QCheckBox* chk_leerremmen = nullptr;
  QCheckBox* chk_netstop = nullptr;
  QCheckBox* chk_netoptrek = nullptr;
  QCheckBox* chk_opstelblok = nullptr;
  QCheckBox* chk_alleenvertrekbest = nullptr;
  QCheckBox* chk_allelocskeren = nullptr;
  QCheckBox* chk_stopverbodtelang = nullptr;
  QCheckBox* chk_bztblktelang = nullptr;
  QCheckBox* chk_bztwstrtelang = nullptr;
  QCheckBox* chk_hardtelang = nullptr;
  QCheckBox* chk_blokvrijloc = nullptr;
  QCheckBox* chk_belgkopspoor = nullptr;
  QCheckBox* chk_negeerresv = nullptr;
  QCheckBox* chk_nosound = nullptr;
  QCheckBox* chk_nosmoke = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_berstop = nullptr;
  QCheckBox* chk_claimbijeen = nullptr;
  QCheckBox* chk_vrijgaveobvlengte = nullptr;
  QCheckBox* chk_eerstekeus = nullptr;
  // ---- Page "Doorrijden cm/sec"
  QWidget* tab_doorrijden = nullptr;
  QComboBox* cmb_type = nullptr;
  QComboBox* cmb_loko = nullptr;
  QListWidget* lst_blokcorr = nullptr;   // "&Mogelijke blokken"
  QListWidget* lst_correctie = nullptr;
  QDoubleSpinBox* spn_cmvooruit = nullptr;
  QDoubleSpinBox* spn_cmachteruit = nullptr;
  QSpinBox* spn_secvooruit = nullptr;
  QSpinBox* spn_secachteruit = nullptr;
  QCheckBox* chk_achterafw = nullptr;    // "Doorrijden &achteruit afwijkend"
  // ---- Page "Info"
  QWidget* tab_info = nullptr;
  QPlainTextEdit* mem_info = nullptr;
  // ---- Page "Divers"
  QWidget* tab_divers = nullptr;
  std::array<QComboBox*, 4> cmb_acloid{};
  std::array<QSpinBox*, 4> spn_aclomax{};
  QComboBox* cmb_logact_voorrangnasec = nullptr;
  QComboBox* cmb_logact_minwtijdkeren = nullptr;
  QComboBox* cmb_logact_vrijetijd = nullptr;
  QComboBox* cmb_logact_geenwachttijd = nullptr;

  // The corrections of the record shown, in the order of lst_correctie.
  std::vector<TRecCorr> Correcties;
  // The record is shown on the running-on page (the diagram's block popup).
  bool OpenOpDoorrijden = false;

  u_varfil::TFileBlav* Blav() const { return static_cast<u_varfil::TFileBlav*>(HuidigRecord); }

  // ---- Hooks
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  bool IsWijzigenMogelijk() override;
  void ToonGegevens() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void VerwerkRecord() override;
  void NaZoekRecord() override;

  // ---- Handlers
  void cmb_typeChange();
  void cmb_lokoChange();
  void DoorrijdenChange();
  void lst_correctieClick();
  void lst_correctieDelete();
  void lst_blokcorrClick();
  void chk_bztblktelangClick();
  void chk_bztwstrtelangClick();

  // ---- Own operations
  void LeesCorrecties(const std::string& Tekst, const std::string& MogelijkeBlokken);
  void BewerkCorrectie(bool Laden);
  void WisCorrectieVelden();
  // Code 66 for the record shown (network mode).
  void ZendInfo();
  // Every block's non-empty info text to the server as code 66, in list
  // order and 75 ms apart (paced by the main window): for another PC that
  // asks for them while this window exists hidden.
  Q_INVOKABLE void ZendAlleInfo();
  // The code-66 payloads ZendAlleInfo sends.
  std::vector<std::string> AlleInfoBerichten() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void VulCorrectieLijst(int Kies);
  void ToonCorrectie(const TRecCorr& c);
  void ZetAchteruitVelden();
  void VulActies(QComboBox* Box);
  int GekozenActie(const QComboBox* Box, int Geen) const;
  void KiesActie(QComboBox* Box, int32_t Id);
  bool Bewerken() const;
  u_f_mdi::Tf_mdi* mdi_;
  bool tonen_ = false;       // a record or entry is being shown: no edits
  bool laden_ = false;       // load mode of the correction editor
  std::string infoKopie_;    // the info text when editing began (network mode)
  std::vector<int32_t> blokcorrIds_;  // lst_blokcorr line -> block id (-1 first line)
};

}  // namespace u_f_blav
