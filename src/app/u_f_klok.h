#pragma once
// The clock window "Klok": a small tool window on top of the others that
// shows the model clock (or the computer's time) as a dial or as six LED
// digits, and the program's access to the model clock: its time, its stop,
// and the schedule of the timed special actions. It is no child window of
// the main window, but it has its own "Positie venster" choices. Settings:
// section "Forms" of "zorv.ini", keys "f_klok" and "f_klok_sav".
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "ToviKlok.h"

class QAction;
class QActionGroup;
class QLCDNumber;
class QMenu;

namespace u_f_klok {

class Tf_klok : public QWidget {
 public:
  explicit Tf_klok(QWidget* parent = nullptr);
  ~Tf_klok() override;

  ToviKlok::TToviKlok* ToviKlok1 = nullptr;
  QWidget* pan_digitaal = nullptr;
  // led_uur10, led_uur1, led_min10, led_min1, led_sec10, led_sec1.
  std::array<QLCDNumber*, 6> Leds{};
  QMenu* pop_soort = nullptr;
  // "PC: analoog", "Pc: digitaal", "Model: analoog", "Model: digitaal".
  std::array<QAction*, 4> pop_soort_{};
  // The "Positie venster" choices (commands 100 and 101).
  QMenu* PositieMenu = nullptr;
  QAction* OpslaanItem = nullptr;
  QAction* BewaarItem = nullptr;
  bool OpslaanBijAfsluiten = false;
  bool MagVerbergen = true;
  // The main menu item "Verberg klok" (set by whoever builds the menus):
  // closing the window while the program runs counts as choosing it.
  QAction* VerbergItem = nullptr;

  void ZetOpslaanBijAfsluiten(bool Aan);
  void VerwerkSysteemCommando(uint8_t Commando);
  void BewaarPositie();
  void LeesPositie();
  // Without a stored place: the clock at the top right of the main area,
  // off the menu bar.
  void HoudMenuVrij(bool Opgeslagen);
  void pop_soort_Click(int Index);
  // The index of the checked display item; 4 when none.
  int GekozenSoort() const;
  void AlleenPcTijd(bool Aan);
  void VerbiedVerbergen() { MagVerbergen = false; }

  // ---- The model clock for the rest of the program ----
  int GeefSeconden() const;
  void ZetSeconden(int n);
  void ZetGestopt(bool Aan);
  bool IsGestopt() const;
  // The first number of a ","-list above the present model minute; a
  // non-number counts as 9999; when that gives 9999 or nothing, the list's
  // first number; 9999 when it has none.
  int GeefVolgendeWaarde(const std::string& Lijst) const;
  // Empty when the text is one character whose code is the present minute.
  std::string WisAlsZelfdeMinuut(const std::string& Tekst) const;
  void VoegTijdEventToe(int Minuut, int Id, const std::string& Letter, std::string& Sleutel);
  void SorteerTijdEvents();
  void WisTijdEvents();
  int MinutenTot(const std::string& Minuut) const;

  void ToviKlok1EventTik(uint8_t Uur, uint8_t Min, uint8_t Sec);
  void ToviKlok1EventTijd(const std::string& Sleutel, int ActieId);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QActionGroup* soortGroep_ = nullptr;
  // The clock stands at its stored place or clear of the menu bar.
  bool geplaatst_ = false;
};

// The one clock window (nil while there is none).
extern Tf_klok* f_klok;

}  // namespace u_f_klok
