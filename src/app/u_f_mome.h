#pragma once
// The start-up window: a picture of the program with its version and a bar
// that advances once per start-up step. It learns how many steps a start
// takes ("Instellingen"/"StatusBar" of the database's settings file) and
// sizes its bar to that.
#include <QWidget>
#include <string>

class QLabel;
class QProgressBar;

namespace u_f_mome {

class Tf_mome : public QWidget {
 public:
  // The number of steps when none was learned.
  static constexpr int kStandaardStappen = 22;

  // Owned by the main window, but a window of its own.
  explicit Tf_mome(QWidget* Eigenaar);
  ~Tf_mome() override;

  QLabel* ima_zorvalen = nullptr;
  // The three panels of its status bar: the version, the bar, the step text.
  QLabel* Paneel0 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* Paneel2 = nullptr;
  // The number of steps is stored when the window goes.
  bool StappenBewaren = true;
  // The name of the picture shown: "ZORVALENZW" on a screen with few colours.
  std::string PlaatjeNaam;

  // The bar's maximum: the learned number of steps while the settings file
  // is open and the count is kept, else the default.
  void LeesAantalStappen();
  // One step further; a full bar grows by one step first.
  void VolgendeStap();
  // The count of this showing is not stored.
  void BewaarNiet() { StappenBewaren = false; }
  // The text of panel 2.
  void ZetStapTekst(const std::string& Tekst);

  static std::string KiesPlaatje(int Diepte) { return Diepte > 8 ? "ZORVALEN" : "ZORVALENZW"; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
};

}  // namespace u_f_mome
