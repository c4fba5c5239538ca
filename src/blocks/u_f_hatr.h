#pragma once
// "Handmatige treinroutes" (table HATR): a chain of hand points of the track
// diagram that the operator drives step by step, each step a hand route of
// the designer, each point with an explanatory command, and the sounds of a
// selected and an occupied route.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "u_f_childini.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_varfil {
struct TFileHatr;
}

namespace u_f_hatr {

// One point of a route: the hand point's number and its command.
struct THatrDetail {
  int32_t Nummer = 0;
  std::string Opdracht;
  bool operator==(const THatrDetail&) const = default;
};

// The points text: entries separated by ESC, each the number, FS and the
// command.
std::vector<THatrDetail> LeesPunten(const std::string& Tekst);
std::string GeefPunten(const std::vector<THatrDetail>& Punten);

class Tf_hatr : public u_f_childini::Tf_childini {
 public:
  Tf_hatr(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area);
  ~Tf_hatr() override;

  QLineEdit* edi_omschrijving = nullptr;
  QListWidget* lst_punten = nullptr;  // items carry the point number and its command
  QComboBox* cmb_vannaar = nullptr;   // items carry the pair's key ("" for "N.v.t.")
  QCheckBox* chk_vrij = nullptr;
  QCheckBox* chk_verwijderhandregelaar = nullptr;
  QLineEdit* fed_geluid = nullptr;
  QLineEdit* fed_geluidfout = nullptr;
  QToolButton* spb_geluid = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QLineEdit* edi_opdracht = nullptr;
  QToolButton* edi_opdrachtKnop = nullptr;
  QPlainTextEdit* mem_voorbeeld = nullptr;

  // The track diagram's services; by default the main window's live diagram.
  // A test answers here.
  std::function<bool(int32_t Van, int32_t Naar)> BestaatHandStraat;
  std::function<void(int32_t Nummer)> MarkeerHandPunt;  // 0 clears the highlight

  u_varfil::TFileHatr* Route() const;
  std::vector<THatrDetail> Punten() const;

  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  void VerwijderRecord() override;
  void InitGegevens() override;
  void ZetInvoerVelden() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;

  // A hand point dropped from the diagram: appended with an empty command.
  bool lst_puntenDragOver(int32_t Nummer) const;
  void lst_puntenDragDrop(int32_t Nummer);
  // A line moved within the list to the place of line Naar, then selected.
  void VerplaatsPunt(int Van, int Naar);
  void pop_punt_deleteClick();
  void lst_puntenClick();
  void edi_opdrachtChange();
  void edi_opdrachtButtonClick();
  void edi_opdrachtExit();
  void spb_geluidClick();
  void SpeedButton1Click();
  // The start pairs again from the main window, keeping the record's choice.
  void VulVanNaar();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void VulPunten(const std::vector<THatrDetail>& Punten);
  void Markeer(int32_t Nummer);
  void SpeelTest(const std::string& Bestand);
  void VulRijwindows();

  u_f_mdi::Tf_mdi* mdi_;
  std::unique_ptr<u_varfil::TFileHatr> nieuw_;
  bool tonen_ = false;
};

void RegistreerHandmatigeRoutes();

}  // namespace u_f_hatr
