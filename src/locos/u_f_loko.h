#pragma once
// The locomotive editor "Onderhouden locomotieven": the table LOKO with the
// identity, decoder, lengths and options of a locomotive, its decoder steps,
// the functions of the locomotive and its cab car, and a free info text
// (locdb/l<id>.dba). Storing brings the locomotive's run record in line;
// deleting takes its run record, its run state and its braking data along.
//
// In network mode the window receives the locomotive records of the other
// PCs (41, 42, 60, 65): a received record or deletion never touches the
// locomotive being edited.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_f_mdi_netwerk.h"
#include "u_lokfunctie.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace u_f_loko {

class Tf_loko : public u_f_childini::Tf_childini, public u_netrec::TLokoRegels {
 public:
  explicit Tf_loko(QMdiArea* Area = nullptr);
  ~Tf_loko() override;

  // ---- Page "Stamgegevens" ----
  QLineEdit* edi_naam = nullptr;
  QLineEdit* edi_kortoms = nullptr;
  QComboBox* cmb_typeid = nullptr;          // items carry the type id
  QRadioButton* rbt_sneltreintype = nullptr;
  QRadioButton* rbt_snelloco = nullptr;
  QLabel* ima_picture = nullptr;
  QPushButton* but_zkimage = nullptr;
  QPushButton* but_delimage = nullptr;
  QLabel* lbl_decoder = nullptr;
  QSpinBox* spn_decoder = nullptr;
  QLineEdit* edt_decinst = nullptr;
  QDoubleSpinBox* spn_loclengte = nullptr;
  QDoubleSpinBox* spn_lengteopschijf = nullptr;
  QSpinBox* spn_maxsnelvo = nullptr;
  QSpinBox* spn_maxsnelac = nullptr;
  QSpinBox* spn_startsnlhd = nullptr;
  QDoubleSpinBox* spn_vertragingdec = nullptr;
  QLabel* lbl_stap = nullptr;
  QComboBox* cmb_stap = nullptr;            // items carry the format code
  QCheckBox* chk_treinstel = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_actief = nullptr;
  QCheckBox* chk_lichtaansturen = nullptr;
  QCheckBox* chk_telex = nullptr;
  QCheckBox* chk_leerremmen = nullptr;
  QCheckBox* chk_richtdraai = nullptr;
  QCheckBox* chk_andersom = nullptr;
  QCheckBox* chk_vlengte = nullptr;
  QCheckBox* chk_extra4func = nullptr;
  QSpinBox* spn_decnrextra = nullptr;
  QSpinBox* spn_masoptrek = nullptr;
  QSpinBox* spn_masstop = nullptr;
  // ---- Page "Decoderstappen" ----
  QWidget* tab_eigenschap = nullptr;
  QSpinBox* spn_minsnlhdvo = nullptr;
  QSpinBox* spn_gemsnlhdvo = nullptr;
  QSpinBox* spn_maxsnlhdvo = nullptr;
  QSpinBox* spn_minsnlhdac = nullptr;
  QSpinBox* spn_gemsnlhdac = nullptr;
  QSpinBox* spn_maxsnlhdac = nullptr;
  QCheckBox* chk_achteruit = nullptr;       // "&Achteruit": reverse steps of their own
  // ---- Page "Functies" ----
  QWidget* tab_functies = nullptr;
  QListWidget* lst_funcloc = nullptr;
  QListWidget* lst_funcstuur = nullptr;
  QLineEdit* edt_funcoms = nullptr;
  QCheckBox* chk_funcaansturen = nullptr;
  QCheckBox* chk_funcgeluid = nullptr;
  QCheckBox* chk_funcmotor = nullptr;
  QCheckBox* chk_funcrook = nullptr;
  QCheckBox* chk_functoggle = nullptr;
  QCheckBox* chk_funcrangeeraan = nullptr;
  QCheckBox* chk_funcrangeeruit = nullptr;
  QComboBox* cmb_functype = nullptr;
  QLabel* lbl_functijd = nullptr;
  QSpinBox* spn_functijd = nullptr;
  QSpinBox* spn_funcvlg = nullptr;
  QCheckBox* chk_funcstuur = nullptr;       // "&Stuurstand": the follow-up is a cab-car function
  QComboBox* cmb_funcontkop = nullptr;
  QComboBox* cmb_funcsoort = nullptr;       // items carry the kind id (-1 "N.v.t.")
  QPushButton* but_funcclear = nullptr;
  // ---- Page "Info" ----
  QWidget* tab_tekst = nullptr;
  QPlainTextEdit* mem_info = nullptr;

  // ---- Seams ----
  // The picture dialog: the file chosen ("" when cancelled).
  std::function<std::string(const std::string& Map)> KiesPlaatje;

  // ---- Operations ----
  void ToonFuncties(const std::string& Tekst);
  std::string GeefFunctieTekst() const;
  const u_lokfunctie::TFunctieLijsten& Functies() const { return functies_; }
  // The decoder format chosen ("" none) and its step count.
  std::string GekozenFormaat() const;
  int FormaatStappen(const std::string& Code) const;
  int FormaatFuncties(const std::string& Code) const;

  // ---- Handlers ----
  void but_zkimageClick();
  void but_delimageClick();
  void rbtSnelheidVanClick();
  void chk_extra4funcClick();
  void chk_lichtaansturenClick();
  void chk_richtdraaiClick();
  void cmb_stapChange();
  void lst_funclocClick();
  void lst_funcstuurClick();
  void chk_funcaansturenChange();
  void but_funcclearClick();

  // ---- The network ----
  bool Getoond() const override;
  bool MagVerwijderen(int Adres) override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  void MarkeerBulk() override;

 protected:
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  bool IsRecordJuist(int Index) override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;

  bool Bewaar(u_varfil::TFileLoko* r, bool Nieuw) override;
  bool Wis(u_varfil::TFileLoko* r) override;

 private:
  u_varfil::TFileLoko* Huidig() const { return static_cast<u_varfil::TFileLoko*>(HuidigRecord); }
  bool Bewerkt() const { return Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw; }
  void VulTypes();
  void VulFormaten();
  void MaakFunctieLijsten();
  void VernieuwFunctieRegel(bool Stuur, int Index);
  u_lokfunctie::TFuncRec* GekozenFunctie();
  void ToonFunctie();
  void ZetFunctieVelden();
  void ToonPlaatje();
  // The user of an address among the other locomotives and the cab cars
  // ("" when free).
  std::string AdresGebruiker(uint16_t Adres, int32_t EigenId) const;
  // Deletes a stored locomotive with its run record, run state and braking
  // data; false when the table could not be rewritten.
  bool VerwijderLok(u_varfil::TFileLoko* r, bool VanNetwerk);
  // The run record follows the record; a changed address first stops the old one.
  void BijwerkenRij(u_varfil::TFileLoko* r);
  void VernieuwLijst();
  void VerwijderRegel(const void* Record);
  std::vector<std::string> InfoRegels() const;
  void ToonInfo(int32_t Id);

  u_lokfunctie::TFunctieLijsten functies_;
  bool functieStuur_ = false;  // the selected function is a cab-car line
  int functieIndex_ = -1;
  std::string plaatje_;
  std::unique_ptr<u_varfil::TFileLoko> nieuw_;
  std::vector<std::string> infoBijBegin_;
  int32_t typeBijBegin_ = 0;
  int32_t kopieVan_ = 0;  // the locomotive a new record was copied from
  bool vullen_ = false;
  bool vanNetwerk_ = false;
  bool lijstVerouderd_ = false;
};

// The steps of a new record for a format of S steps: minimum, average, maximum.
void StandaardStappen(int S, uint8_t& Min, uint8_t& Gem, uint8_t& Max);

}  // namespace u_f_loko
