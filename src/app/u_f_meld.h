#pragma once
// The message window "Meldingen": it collects the operator's messages that
// would otherwise each open a message box. The main window makes it once at
// start-up (hidden) and keeps it until the program closes; a close by the
// operator only hides it. Settings: section "FMld" of "zorv.ini".
#include <cstdint>
#include <string>

#include "u_f_child.h"

class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace u_f_meld {

class Tf_meld : public u_f_child::Tf_child {
 public:
  explicit Tf_meld(QMdiArea* Area = nullptr);
  ~Tf_meld() override;

  // Adds a message between a ">>>" and a "<<<" line; shows the window first
  // when it is hidden.
  void ToonTekst(const std::string& Tekst);
  // Shows (reading the settings) or hides the window.
  void ZetZichtbaar(bool Tonen);
  // After a problem was lifted: 0 nothing, 1 empty the text, 2 hide the
  // window, 3 both.
  void NaOphef();
  void StaSluitenToe() { MagSluiten = true; }
  void but_clearClick();
  // A choice of the settings menu (as its items do).
  void KiesTijd(bool Aan);
  void KiesVoorgrond(bool Aan);
  void KiesNaOphef(uint8_t Actie);

  bool InstellingenLaden = false;
  bool MagSluiten = false;
  bool Getoond = true;
  int KnopAfstand = 4;
  uint8_t NaOphefActie = 0;

  QPlainTextEdit* mem_melding = nullptr;
  QPushButton* but_instel = nullptr;
  QPushButton* but_clear = nullptr;
  QMenu* pop_instellen = nullptr;
  QAction* pop_tijd = nullptr;
  QAction* pop_voorgrond = nullptr;
  QAction* pop_hideclear[4] = {};

  // The memo's lines.
  std::string Tekst() const;
  // The number of information beeps so far (a new message without
  // "Altijd naar voorgrond").
  int Piepjes() const { return piepjes_; }

 protected:
  void FormClose(u_f_child::TSluitActie& Actie) override;

 private:
  void LeesInstellingen();
  void SchrijfInstellingen();
  bool IsVerborgen() const;
  int piepjes_ = 0;
};

}  // namespace u_f_meld
