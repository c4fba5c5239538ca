#pragma once
// "Sporen station" (table SPST): a station track made of two adjacent blocks
// of one block type, with what a pulled train may do, an extra length, stop
// bans per block pair, overflow rules per train type and a speed limit.
//
// The block lists carry block ids, never block objects: the layout overview
// can be rebuilt while the window is open, so a block is looked up in the
// running model each time it is used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileSpst;
}
namespace u_varrdn {
class TBlok;
}

namespace u_f_spst {

// The stop-ban text: a comma list of pairs, the key ("<from id>|<to id>")
// then the number of extra blocks with a stop ban.
// The number after Sleutel; 0 when the key is absent or has no number.
int StopverbodAantal(const std::string& Tekst, const std::string& Sleutel);
// The text with the number of Sleutel set: replaced in place, the pair removed
// for 0, key and number appended for a new pair above 0.
std::string ZetStopverbod(const std::string& Tekst, const std::string& Sleutel, int Aantal);

// One line of the stop-ban list.
struct TStopPaar {
  int32_t Van = 0, Naar = 0;        // block ids
  int32_t VanNr = 0, NaarNr = 0;    // their numbers
  int Aantal = 0;
  bool Gezien = false;
  std::string Sleutel() const { return std::to_string(Van) + "|" + std::to_string(Naar); }
  std::string Regel() const;
};

class Tf_spst : public u_f_childini::Tf_childini {
 public:
  Tf_spst(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_spst() override;

  QComboBox* cmb_blok1 = nullptr;   // items: block number, data the block id
  QComboBox* cmb_blok2 = nullptr;
  QLineEdit* edt_blok1_lengte = nullptr;
  QLineEdit* edt_blok2_lengte = nullptr;
  QLineEdit* edt_lengte_tot = nullptr;
  QComboBox* cmb_getrokken1 = nullptr;
  QComboBox* cmb_getrokken2 = nullptr;
  QSpinBox* spn_lengte = nullptr;
  QCheckBox* chk_stopverbod = nullptr;
  QCheckBox* chk_geendubbelestop = nullptr;
  TToviCheckListbox* chk_treintypesaltijd = nullptr;  // items carry the train type id
  TToviCheckListbox* chk_treintypesstil = nullptr;
  QButtonGroup* rgr_snelheidbep = nullptr;  // 0 none, 1 average, 2 given
  QButtonGroup* rgr_snelheidwan = nullptr;  // 0 always, 1 at a stop
  QSpinBox* spn_snelheidkm = nullptr;
  QListWidget* lst_blok = nullptr;          // page "Stopverboden"
  QSpinBox* spn_extrastop = nullptr;

  std::vector<TStopPaar> Paren;   // the lines of lst_blok, in order
  std::string Stopverboden;       // of the record being edited

  u_varfil::TFileSpst* Spoor() const;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetFocus() override;
  bool IsWijzigenMogelijk() override;

  void cmb_blok1Change();
  void cmb_blok2Change();
  void spn_lengteChange();
  void lst_blokClick();
  void spn_extrastopChange();
  void chk_treintypesClickCheck(TToviCheckListbox* Lijst, int Index);
  // Drops of a block dragged from the diagram (its block id).
  bool cmb_blok1DragOver(int32_t BlokId) const;
  void cmb_blok1DragDrop(int32_t BlokId);
  bool cmb_blok2DragOver(int32_t BlokId) const;
  void cmb_blok2DragDrop(int32_t BlokId);
  // The block lists again from the running model (after a rebuild), keeping
  // the chosen blocks when they still exist.
  void VulBlokken();
  // The train-type lists again, keeping the ticks.
  void VulTreintypes();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  u_varrdn::TBlok* ZoekBlok(int32_t Id) const;
  std::vector<int32_t> Bestemmingen(int32_t Id) const;
  void VulBlok2();
  void ToonLengte(QComboBox* Blok, QLineEdit* Lengte);
  void BerekenTotaal();
  void BouwParen();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileSpst> nieuw_;
  bool tonen_ = false;
  bool blokkenVrij_ = true;  // the blocks may change (communication off when shown)
};

void RegistreerStationsSporen();

}  // namespace u_f_spst
