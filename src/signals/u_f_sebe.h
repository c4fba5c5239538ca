#pragma once
// "Onderhouden seinstanden": the signal aspects of table SEBE. An aspect
// belongs to one signal system, has a general meaning for the train running
// logic, a default picture that the picture choosers name, and properties
// that matter only in its own system; those are editable in test mode only.
#include <array>
#include <string>

#include "u_f_childini.h"
#include "u_varfil.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTabWidget;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_sebe {

class Tf_sebe : public u_f_childini::Tf_childini {
 public:
  Tf_sebe(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);

  // ---- Controls ----
  QLineEdit* edi_oms = nullptr;
  QComboBox* cmb_typestelsel = nullptr;
  QComboBox* cmb_betekenis = nullptr;
  QLineEdit* edt_verklaring = nullptr;
  QLineEdit* edt_defpict = nullptr;
  QTabWidget* pag_seinstelsel = nullptr;
  QCheckBox* chk_nietbeveiligd = nullptr;
  QCheckBox* chk_nedvertakking = nullptr;
  QCheckBox* chk_duitssh1 = nullptr;
  QGroupBox* rgr_duitshp = nullptr;
  QGroupBox* rgr_duitsvr = nullptr;
  QButtonGroup* grp_duitshp = nullptr;
  QButtonGroup* grp_duitsvr = nullptr;
  QCheckBox* chk_frnietbeveiligd = nullptr;
  QCheckBox* chk_frextrageel = nullptr;
  QComboBox* cmb_belgsebeid = nullptr;
  QComboBox* cmb_belgsebeidkeper = nullptr;
  QComboBox* cmb_belgsebeidkopsp = nullptr;
  QCheckBox* chk_belgnietbeveiligd = nullptr;
  QCheckBox* chk_chfahrbegriff6 = nullptr;
  QCheckBox* chk_chdwergje = nullptr;
  QComboBox* cmb_nedarmsebeidbep = nullptr;
  QComboBox* cmb_nedarmsebeidmax = nullptr;

  u_varfil::TFileSeBe* Stand() const { return static_cast<u_varfil::TFileSeBe*>(HuidigRecord); }

  // The choice of a Hp or Vr group (-1: none), and setting it.
  static int GroepKeuze(const QButtonGroup* Groep);
  static void ZetGroepKeuze(QButtonGroup* Groep, int Index);
  // The aspect id of a choice list's item (-1 for "N.v.t." or no choice).
  static int32_t KeuzeId(const QComboBox* Box);

  void VulBelgischeKeuzes();
  void VulArmseinKeuzes();
  void cmb_typestelselClick();
  void chk_duitssh1Click();
  // The enabling of the system-specific controls, then the base's tag rule.
  void EnableItems() { ZetInvoerVelden(); }

  // ---- Hooks of the table base ----
  void InitGegevens() override;
  void VoorVullenLijst() override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void ZetInvoerVelden() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;

 private:
  bool Bewerkt() const;
  void ZetHpVrBeschikbaar();
  [[maybe_unused]] u_f_mdi::Tf_mdi* mdi_;
  bool tonen_ = false;
};

}  // namespace u_f_sebe
