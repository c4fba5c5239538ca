#pragma once
// The crane macro editor: the steps of one macro of "kkma.dba", with their
// action, step size and waiting time. Shown modally by the crane window.
#include <QDialog>
#include <string>

#include "u_varfil.h"

class QButtonGroup;
class QDoubleSpinBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace u_f_kkma {

// The actions a step can do, in the order of the radio group.
constexpr int kAantalActies = 8;
// The action text of a key ("" for a key that is no action).
std::string ActieTekst(int Toets);
// The radio index of a key (-1 for a key that is no action).
int ActieIndex(int Toets);
// The key a step chosen in the editor gets for an action.
int EersteToets(int Index);
// The line of a step in the list: "001.50    1 -> Hijs: naar boven".
std::string RegelTekst(const u_varfil::TKraanMacroStap& Stap);

class Tf_kkma : public QDialog {
 public:
  explicit Tf_kkma(QWidget* Parent = nullptr);

  // Remembers the name and fills the list with its steps from the file.
  void LaadMacro(const std::string& Naam);
  const std::string& MacroNaam() const { return naam_; }
  // The steps in list order.
  u_varfil::TKkmaLijst Stappen() const;

  // Stores the three controls in the selected step.
  void VerwerkWijziging();
  void but_nieuwClick();
  void but_verwijderClick();
  // Moves line Van to the place of line Naar (dragging a line).
  void VerplaatsRegel(int Van, int Naar);
  // Writes the macro (or removes it without steps) and closes; a failed
  // write is reported and the dialog stays open.
  void but_okeClick();

  QListWidget* lst_macroitems = nullptr;
  QDoubleSpinBox* spn_wachttijd = nullptr;
  QSpinBox* spn_aantalstappen = nullptr;
  QGroupBox* rgr_zendkey = nullptr;
  QButtonGroup* grp_zendkey = nullptr;
  QPushButton* but_nieuw = nullptr;
  QPushButton* but_verwijder = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_annuleer = nullptr;
  QPushButton* but_help = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ToonRegel();
  void ZetStap(int Rij, const u_varfil::TKraanMacroStap& Stap);
  u_varfil::TKraanMacroStap Stap(int Rij) const;
  void ZetEnabled();

  std::string naam_;
  bool vullen_ = false;
};

}  // namespace u_f_kkma
