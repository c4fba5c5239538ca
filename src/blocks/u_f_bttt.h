#pragma once
// "Onderhouden gegevens per trein- & bloktype": the data of each pair of
// train type and block type (table BTTT: waiting times, stop chance, extra
// departure delay, speeds and decoder levels), and the dialog that copies the
// data of one pair onto others.
#include <QDialog>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QSpinBox;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_bttt {

// Copies the data of the pair (BronType, BronBloktype) onto the same block
// type of every train type of DoelTypes; with BronBloktype 0 ("--alle--")
// every block type's pair is copied onto that block type's pair of the
// targets, else only onto DoelBloktype. A pair is never copied onto itself.
void Synchroniseer(int32_t BronType, int32_t BronBloktype, const std::vector<int32_t>& DoelTypes,
                   int32_t DoelBloktype);
// The key of a pair: block type id, "|", train type id.
std::string Sleutel(int32_t Bloktype, int32_t Treintype);

class Tf_btsy : public QDialog {
 public:
  explicit Tf_btsy(QWidget* Ouder);
  QComboBox* cmb_treintypes = nullptr;
  QComboBox* cmb_bloktypes = nullptr;   // "--alle--" first
  QListWidget* lst_treintypes = nullptr;
  QListWidget* lst_bloktypes = nullptr;
  // The popup of the target train types: every line selected or none.
  QMenu* pop_treintypes = nullptr;
  QAction* pop_alles = nullptr;
  QAction* pop_niets = nullptr;
  // The checks and the copy; false (message shown) when a choice is missing.
  bool Uitvoeren();
  void ZetRegels();
  // Enables the popup's items by the selection of the target train types.
  void pop_treintypesPopup();
};

class Tf_bttt : public u_f_childini::Tf_childini {
 public:
  Tf_bttt(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);

  QListWidget* lst_bloktype = nullptr;
  QAction* me_sync = nullptr;
  QSpinBox* spe_wtmin = nullptr;
  QSpinBox* spe_wtmax = nullptr;
  QSpinBox* spe_stopkns = nullptr;
  QSpinBox* spe_extravert = nullptr;
  QCheckBox* chk_overrule = nullptr;
  QSpinBox* spe_minsnelheid = nullptr;
  QSpinBox* spe_gemsnelheid = nullptr;
  QSpinBox* spe_maxsnelheid = nullptr;
  QComboBox* cmb_minstap = nullptr;
  QComboBox* cmb_maxstap = nullptr;

  // The pair shown: its key (never a pointer: the table may change under it).
  std::string PaarSleutel;
  u_varfil::TFileBttt* Paar() const;
  int32_t GekozenBloktype() const;
  bool VrijeBaan() const;

  void ToonPaar();
  void ToonCombinatie(int32_t Bloktype, int32_t Treintype);
  void SynchroniseerClick();
  void VulBloktypes();

  void NaZetLijst() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetFocus() override;
  bool IsWijzigenMogelijk() override;
  void ZetInvoerVelden() override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void InitGegevens() override;
  int GeefAantalRecords() override;
  void StartExport() override;
  void* GeefVolgendExportRecord() override;

  std::function<bool(Tf_btsy&)> ToonSyncDialoog;

 protected:
  bool event(QEvent* e) override;

 private:
  void ZetRegels();
  u_f_mdi::Tf_mdi* mdi_;
  bool vullen_ = false;
};

}  // namespace u_f_bttt
