#pragma once
// "Onderhouden blokcontroles" (table CONT): sets of blocks with a text that
// is reported when no train movement is seen in them within a maximum time;
// and "Blokken: dynamische lengte" (table BDYN): whether two linked blocks
// are used as one block of dynamic length. The block editor makes and removes
// the BDYN records; that window only edits their settings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_varfil_tabel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TToviCheckListbox;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileCont;
struct TFileBdyn;
}  // namespace u_varfil

namespace u_f_cont {

class Tf_cont : public u_f_childini::Tf_childini {
 public:
  Tf_cont(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_cont() override;

  QLineEdit* edi_omschrijving = nullptr;
  QLabel* lbl_blokken = nullptr;
  TToviCheckListbox* lst_blokken = nullptr;
  QLineEdit* edi_melding = nullptr;
  QSpinBox* spn_tijdstat = nullptr;
  QSpinBox* spn_meldstil = nullptr;

  // The blocks of a record changed since the window was shown: closing asks
  // for the rebuild of the model.
  bool BlokkenGewijzigd = false;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void NaZetLijst() override;
  void lst_blokkenClickCheck();

 protected:
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  u_varfil::TFileCont* Huidig() const;
  void VulBlokken();
  bool CommunicatieAan() const;

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileCont> nieuw_;
  std::vector<int32_t> blokIds_;
  std::vector<std::string> blokNrs_;
  bool tonen_ = false;
};

class Tf_bdyn : public u_f_childini::Tf_childini {
 public:
  explicit Tf_bdyn(QMdiArea* Area);

  QLineEdit* edt_bloknrvan = nullptr;
  QLineEdit* edt_bloknrnaar = nullptr;
  QCheckBox* chk_dynamisch = nullptr;
  QCheckBox* chk_controle = nullptr;
  QSpinBox* spn_margecm = nullptr;
  QCheckBox* chk_combwachttijd = nullptr;
  QSpinBox* spn_percdoorrijden = nullptr;

  void ToonGegevens() override;
  void VerwerkRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  bool IsRecordJuist(int Index) override;
  // The records are keyed by their block pair: their number is their place.
  void ZetBdynLijst(const u_varfil::TLijst<u_varfil::TFileBdyn>* Lijst);

 private:
  u_varfil::TFileBdyn* Huidig() const;
  bool tonen_ = false;
};

void RegistreerControles();

}  // namespace u_f_cont
