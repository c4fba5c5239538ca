#pragma once
// "Onderhouden seinen": the signal types of table SEIN. A signal type says how
// the signal is driven, to which signal system it belongs and, for each of its
// twelve output values, which aspect it shows with which picture, after which
// aspect of the preceding signal, from which route speed on and whether the
// row applies on free track. Generated types (see u_f_seaa) keep their
// aspects; only their pictures, description, control and designer row change.
#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Wissels {
class TSein;
}
namespace u_f_mdi {
class Tf_mdi;
}
namespace u_f_seke {
class Tf_seke;
}

namespace u_f_sein {

constexpr int kRijen = 12;

class Tf_sein : public u_f_childini::Tf_childini {
 public:
  Tf_sein(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);
  ~Tf_sein() override;

  // ---- Controls ----
  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_aansturing = nullptr;
  QComboBox* cmb_seinstelsel = nullptr;
  QCheckBox* chk_IsLosVoorsein = nullptr;
  QCheckBox* chk_vertakking = nullptr;
  QWidget* tab_netwerk = nullptr;
  QSpinBox* spn_netwerkid = nullptr;
  std::array<QComboBox*, kRijen> cmb_seinbeeld {};
  std::array<QComboBox*, kRijen> cmb_vorig {};
  std::array<QSpinBox*, kRijen> spn_van {};
  std::array<QCheckBox*, kRijen> chk_vrijebaan {};
  std::array<QPushButton*, kRijen> but_beeld {};
  std::array<Wissels::TSein*, kRijen> sei_plaat {};
  std::array<QRadioButton*, kRijen> rbt_baanont {};
  QMenu* pop_wijzigplaatje = nullptr;

  // ---- State ----
  // Item k+1 of every aspect box stands for the aspect of entry k.
  std::vector<int32_t> StandIds;
  char BordesLetter = 'H';
  // Shows a chooser modally; a test answers here.
  std::function<int(u_f_seke::Tf_seke&)> ToonKiezer;

  u_varfil::TFileSein* Sein() const { return static_cast<u_varfil::TFileSein*>(HuidigRecord); }
  // The picture code a row holds now (stored, or chosen in this edit).
  const std::string& RijCode(int Rij) const { return codes_[static_cast<size_t>(Rij)]; }

  // ---- Operations ----
  void VulStandLijsten();
  void ZetStandKeuze(QComboBox* Box, int32_t Id);
  int32_t GeefStandKeuze(const QComboBox* Box) const;
  void ToonStanden();
  // The row whose picture the designer shows; 255 when none is selected.
  uint8_t GeefBaanOntwerpRij() const;
  void ZetBaanOntwerpRij(uint8_t Rij);
  // Opens the chooser of a system for a row and takes the picture on OK.
  void KiesPlaatje(int Rij, int Stelsel);

  // ---- Handlers ----
  void cmb_seinstelselChange();
  void cmb_seinbeeldChange(int Rij);
  void cmb_vorigChange(int Rij);
  void but_beeldClick(int Rij);
  void PopUpSeinKiezen(int Stelsel);
  void rbt_opschermClick(int Rij);

  // ---- Hooks of the table base ----
  void InitGegevens() override;
  void ActieToonWindow() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;
  void ZetInvoerVelden() override;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool Bewerkt() const;
  void KnipperPlaatjes(uint8_t Fase);
  void ToonRijCode(int Rij);
  [[maybe_unused]] u_f_mdi::Tf_mdi* mdi_;
  QPointer<QObject> hoofdvenster_;
  std::array<std::string, kRijen> codes_;
  bool opscherm_ = false;
  int popupRij_ = -1;
};

}  // namespace u_f_sein
