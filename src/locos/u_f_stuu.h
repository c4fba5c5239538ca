#pragma once
// The cab-control cars editor "Onderhouden stuurstandrijtuigen": the table
// STUU with the car's decoder address, light, motor, EDiTS car decoder, up to
// sixteen functions and a free info text (locdb/s<id>.dba). In network mode
// the window receives the cars of the other PCs (56, 57, 62, 65).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_netrec.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace u_f_stuu {

class Tf_stuu : public u_f_childini::Tf_childini, public u_netrec::TStuuRegels {
 public:
  explicit Tf_stuu(QMdiArea* Area = nullptr);
  ~Tf_stuu() override;

  QLineEdit* edi_omschrijving = nullptr;
  QSpinBox* spn_adres = nullptr;
  QCheckBox* chk_lichtaansturen = nullptr;
  QSpinBox* spn_snelheid = nullptr;
  QLabel* lbl_stap = nullptr;
  QComboBox* cmb_stap = nullptr;           // items carry the format code
  QCheckBox* chk_editsrijtuig = nullptr;
  QCheckBox* chk_editsA5 = nullptr;
  QCheckBox* chk_alleenrijdend = nullptr;
  std::array<QRadioButton*, 5> rbt_richt {};  // L&ocomotief, &Vooruit, A&chteruit, Alleen zuigen, Zuigen en slijpen
  std::array<QCheckBox*, 16> chk_funcvt {};
  std::array<QLineEdit*, 16> edt_funcoms {};
  QWidget* tab_func1 = nullptr;            // "Functies 1-8"
  QWidget* tab_func2 = nullptr;            // "Functies 9-16"
  QPlainTextEdit* mem_info = nullptr;

  // The number of functions the command station offers (at least 4).
  int AantalFuncties() const { return aantalFuncties_; }

  // ---- The network ----
  bool Getoond() const override;
  using Tf_childini::MagVerwijderen;
  bool MagVerwijderen(int Adres) override;
  void OntvangRecord(const std::string& Data) override;
  void MarkeerBulk() override;

 protected:
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  bool Wis(u_varfil::TFileStuu* r) override;
  bool Bewaar(u_varfil::TFileStuu* r, bool Nieuw) override;

 private:
  u_varfil::TFileStuu* Huidig() const { return static_cast<u_varfil::TFileStuu*>(HuidigRecord); }
  bool Bewerkt() const { return Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw; }
  bool EditsMogelijk() const;
  std::string GekozenFormaat() const;
  int FormaatStappen(const std::string& Code) const;
  int FormaatFuncties(const std::string& Code) const;
  // Lets go of a car (run records, driving windows, blocks), deletes it and
  // its info text; false when the table could not be rewritten.
  bool VerwijderStuurstand(u_varfil::TFileStuu* r, bool VanNetwerk);
  void VernieuwLijst();
  std::vector<std::string> InfoRegels() const;

  std::unique_ptr<u_varfil::TFileStuu> nieuw_;
  std::vector<std::string> infoBijBegin_;
  int aantalFuncties_ = 16;
  int stapTag_ = 1;
  bool vullen_ = false;
  bool vanNetwerk_ = false;
  bool lijstVerouderd_ = false;
};

}  // namespace u_f_stuu
