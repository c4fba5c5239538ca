#pragma once
// "Uitkomst telfuncties": the current value of every counter function while
// the layout runs; the operator changes the value of a counter without a
// value determination. The lines carry the ids of their counters.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "u_f_child.h"
#include "u_f_loac.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileTelf;
}

namespace u_f_telu {

class Tf_telu : public u_f_loac::TUitkomstVenster {
 public:
  Tf_telu(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_telu() override;

  QListWidget* lst_telfuncties = nullptr;
  QSpinBox* spn_uitkomst = nullptr;
  QLabel* lbl_uitkomst = nullptr;
  QCheckBox* chk_alleenmut = nullptr;
  QPushButton* but_oke = nullptr;

  void VulLijst(bool Verzamel) override;
  // Refreshes the line of a counter and, when it is the selected one, the spin edit.
  void VerversTeller(int32_t Id);
  void lst_telfunctiesClick();
  void spn_uitkomstChange();
  // "%-9d", a tab and the name.
  static std::string RegelTekst(const u_varfil::TFileTelf& t);
  // The id of the selected counter; -1 when none.
  int32_t GekozenTeller() const;
  void KiesTeller(int32_t Id);

 protected:
  void FormActivate() override;
  void Ververs(int32_t Id) override { VerversTeller(Id); }
  void NaVerwijderRegel() override { lst_telfunctiesClick(); }

 private:
  [[maybe_unused]] u_f_mdi::Tf_mdi* mdi_;
};

}  // namespace u_f_telu
