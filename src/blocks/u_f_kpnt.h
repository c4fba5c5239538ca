#pragma once
// "Onderhouden kruispunten" (table KPNT): road crossings of a model-car
// database, up to four blocks whose signals act as traffic lights, a program
// of phases and an optional switch-off.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class QMimeData;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileKpnt;
}

namespace u_f_kpnt {

// One phase: which positions get green, and the times red/amber, green,
// amber and rest in seconds.
struct TFase {
  std::array<bool, 4> Groen {};
  std::array<int, 4> Tijden {0, 45, 5, 5};
};

// "jnnn  0 30  3  5|..." and back.
std::vector<TFase> LeesFasen(const std::string& Tekst);
std::string GeefFasen(const std::vector<TFase>& Fasen);
// "B1 groen: 30, oranje: 3, rust: 5".
std::string FaseRegel(const TFase& Fase);

class Tf_kpnt : public u_f_childini::Tf_childini {
 public:
  Tf_kpnt(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_kpnt() override;

  QLineEdit* edi_oms = nullptr;
  std::array<QComboBox*, 4> cmb_blokid {};
  QComboBox* cmb_acloiduit = nullptr;
  QSpinBox* spn_tijduitgeel = nullptr;
  QSpinBox* spn_tijduitrust = nullptr;
  QListWidget* lst_macro = nullptr;
  std::array<QCheckBox*, 4> chk_blok {};
  QSpinBox* spn_tijdroodoranje = nullptr;
  QSpinBox* spn_tijdgroen = nullptr;
  QSpinBox* spn_tijdoranje = nullptr;
  QSpinBox* spn_tijdrust = nullptr;
  QPushButton* but_nieuw = nullptr;
  QPushButton* but_verwijder = nullptr;

  std::vector<TFase> Fasen;  // of the shown record

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void ZetFocus() override;

  void lst_macroClick();
  void macrodetailWijzig();
  void but_nieuwClick();
  void but_verwijderClick();
  // A block of the diagram dragged over (Neerzetten: dropped on) one of the
  // four block lists selects its number there; whether the list takes it.
  bool cmb_blokidSleep(QComboBox* Lijst, const QMimeData* Data, bool Neerzetten);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  u_varfil::TFileKpnt* Huidig() const;
  void VulLijsten();
  void VulMacro();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileKpnt> nieuw_;
  bool tonen_ = false;
};

void RegistreerKruispunten();

}  // namespace u_f_kpnt
