#pragma once
// The train-types editor "Onderhouden treintypes": the table TYPE with its
// speeds, mass simulation, waits, the variable train routes a type brings,
// the locomotives whose distance and time it totalises, the network identity
// and a free info text (locdb/t<id>.dba).
//
// In network mode the window is also the receiver of the train-type records
// of the other PCs (46, 47, 61, 65): a received record or deletion never
// touches the record being edited, and that record cannot be deleted from
// elsewhere while it is edited.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_netrec.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_type {

// The texts of "&Tonen van" on the page "Waar".
enum TWaarTonen : int {
  kAllesGekoppeld = 0,
  kAllesAlleenGekoppeld = 1,
  kTotaalGekoppeld = 2,
  kTotaalAlleenGekoppeld = 3,
};

class Tf_type : public u_f_childini::Tf_childini, public u_netrec::TTypeRegels {
 public:
  explicit Tf_type(QMdiArea* Area = nullptr);
  ~Tf_type() override;

  // ---- Controls ----
  QLineEdit* edi_omschrijving = nullptr;
  QSpinBox* spn_maxsnlhd = nullptr;
  QSpinBox* spn_gemsnlhd = nullptr;
  QSpinBox* spn_minsnlhd = nullptr;
  QCheckBox* chk_snelheidismax = nullptr;
  QSpinBox* spn_optrekken = nullptr;
  QSpinBox* spn_stoppen = nullptr;
  QSpinBox* spn_wtijdkeren = nullptr;
  QSpinBox* spn_optrekvertrag = nullptr;
  QCheckBox* chk_kortlangvt = nullptr;
  QCheckBox* chk_totaliseren = nullptr;
  QWidget* tab_treinroute = nullptr;     // "Treinroutes"
  TToviCheckListbox* chk_treinroute = nullptr;
  QWidget* tab_waar = nullptr;           // "Waar"
  QComboBox* cmb_waarwattonen = nullptr;
  QListWidget* lst_loko = nullptr;
  QWidget* tab_netwerk = nullptr;        // "Netwerk"
  QSpinBox* spn_netwerkid = nullptr;
  QSpinBox* spn_netmin = nullptr;
  QSpinBox* spn_netmax = nullptr;
  QWidget* tab_info = nullptr;           // "Info"
  QPlainTextEdit* mem_info = nullptr;

  // ---- Operations other windows call ----
  // The variable train routes offered (texts and their ids, in one order).
  void ZetTreinroutes(const std::vector<std::string>& Teksten, const std::vector<int32_t>& Ids);
  // Fills the locomotive list of the page "Waar" for the chosen view.
  void VulLokLijst();
  // A locomotive dropped on the list (from the overview): added to the
  // totalised locomotives while editing a totalising view; false otherwise.
  bool VoegLokToe(int32_t LokId);
  // The ids of the totalised locomotives as the window holds them.
  const std::vector<int32_t>& WerkLokken() const { return lokos_; }
  // The deletion objection for a type ("" when it may go).
  static std::string VerwijderBezwaar(const u_varfil::TFileType& Type);

  // ---- Handlers ----
  void cmb_waarwattonenChange();
  void chk_totaliserenClick();
  void lst_lokoDblClick();
  void spn_netminChange();

  // ---- The network (the main window's handler calls these) ----
  bool Getoond() const override;
  bool MagVerwijderen(int NetId) override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  void MarkeerBulk() override;
  // Code 46 (and 65 when the info text changed) for the type.
  void StuurType(const u_varfil::TFileType& Type, int OudNetId);

 protected:
  // ---- Hooks of the table base ----
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;

  // ---- The network table's store and delete ----
  bool Bewaar(u_varfil::TFileType* r, bool Nieuw) override;
  bool Wis(u_varfil::TFileType* r) override;

  bool event(QEvent* e) override;

 private:
  u_varfil::TFileType* Huidig() const { return static_cast<u_varfil::TFileType*>(HuidigRecord); }
  bool Bewerkt() const { return Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw; }
  // Deletes a stored type with everything that hangs on it; false when the
  // file could not be rewritten (nothing changed then).
  bool VerwijderType(u_varfil::TFileType* r, bool VanNetwerk);
  // After a change of the table from outside: the list lines again, the
  // record shown kept (only while browsing; else at the end of the edit).
  void VernieuwLijst();
  // The run records of the type (and those that fall back on it) take it again.
  void TypeOpnieuwToepassen(const u_varfil::TFileType* Oud, int32_t Id);
  std::vector<std::string> InfoRegels() const;
  void ToonInfo(int32_t Id);
  void VulWaarKeuzes();

  std::vector<int32_t> routeIds_;
  std::vector<std::string> infoBijBegin_;
  std::vector<int32_t> lokos_;
  std::unique_ptr<u_varfil::TFileType> nieuw_;
  bool vanNetwerk_ = false;
  bool lijstVerouderd_ = false;
  bool vullen_ = false;
};

}  // namespace u_f_type
