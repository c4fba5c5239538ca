#pragma once
// The emergency-stop notice: shown on top of everything while the program's
// emergency stop is on. From it the operator lifts the stop (and sets every
// turnout again), or stops every running locomotive; when the command
// station itself holds the stop, the main button closes the program.
#include <QWidget>
#include <string>

class QFrame;
class QLabel;
class QPushButton;

namespace u_f_mdi { class Tf_mdi; }

namespace u_f_nstp {

class Tf_nstp : public QWidget {
 public:
  // Owned by the main window, but a window of its own.
  explicit Tf_nstp(u_f_mdi::Tf_mdi* Mdi);

  QLabel* Label1 = nullptr;                // "! Noodstop geactiveerd !"
  QLabel* Image1 = nullptr;                // the picture
  QPushButton* but_stopnood = nullptr;     // "Opheffen" / "Afsluiten"
  QPushButton* but_ophefeninit = nullptr;  // "Ophef + init wissels"
  QPushButton* but_stoplocs = nullptr;     // "Stop alle locomotieven"
  QFrame* Bevel1 = nullptr;
  QLabel* Label2 = nullptr;                // the explanation
  // The mode of but_stopnood: 0 lifts the emergency stop, 1 closes the program.
  int but_stopnoodTag = 0;
  // The name of the picture shown: "botsing", or empty for the design picture.
  std::string PlaatjeNaam;
  // The height at design, at which the explanation shows.
  static constexpr int kOntwerpHoogte = 380;

  // Shows or hides the notice when that differs; while visible it comes to
  // the front and takes the focus.
  void ZetZichtbaar(bool Tonen);
  // The state of the buttons and the height for the current stop.
  void FormShow();
  // The main button and "Ophef + init wissels".
  void but_stopnoodClick(QPushButton* Sender);
  // Asks, then stops every running locomotive.
  void but_stoplocsClick();

  // The picture for a screen of that many bits per pixel.
  static std::string KiesPlaatje(int Diepte) { return Diepte > 8 ? "botsing" : std::string(); }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  u_f_mdi::Tf_mdi* mdi_;
};

}  // namespace u_f_nstp
