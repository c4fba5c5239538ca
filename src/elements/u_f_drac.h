#pragma once
// "Besturing draaischijf": the run-time control window of a turntable. It
// holds the control copy of the turntable, which draws the pit, the tracks
// and the bridge and performs the turns.
#include <QWidget>
#include <string>

class QPushButton;
class QCheckBox;
class QTimer;
class QMenu;

namespace platform { class TIniFile; }
namespace Wissels { class TDraaischijf; }

namespace u_f_drac {

class Tf_drac : public QWidget {
 public:
  explicit Tf_drac(Wissels::TDraaischijf* element);
  ~Tf_drac() override;

  Wissels::TDraaischijf* Draaischijf1;
  QPushButton* but_reset;
  QPushButton* but_draai;
  QCheckBox* chk_bezet;
  QPushButton* but_sluit;
  QPushButton* but_help;
  QTimer* tim_knipper;
  // "Positie window": commands 100 "Opslaan bij afsluiten", 101 "Bewaar
  // huidige positie", 102 "Alle draaischijfwindows naar deze positie".
  QMenu* mnu_positie;

  platform::TIniFile* IniFile = nullptr;
  std::string Sleutel = "f_drac";
  bool Getoond = false;
  bool OpslaanBijSluiten = false;
  int InitBreedte = 0, InitHoogte = 0;
  int BezetAfstand = 0;   // design distance of "Bezet" from the bottom

  void Toon(bool b);
  void ZetResetNodig(bool b);
  void ZetBezetVinkje(bool b);
  void ToonKnipperend();
  void ZetBezig(bool b);
  void ZetIniFile(platform::TIniFile* Ini);
  void ZetOpslaan(bool b);
  void BewaarPositie();
  void LeesPositie();
  void MenuKeuze(int Commando);
  void but_draaiClick();
  void but_resetClick();
  void chk_bezetClick();
  // Closing only hides; a pending reset is asked about first. False: stay open.
  bool FormCloseQuery();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  Wissels::TDraaischijf* element_;
};

}  // namespace u_f_drac
