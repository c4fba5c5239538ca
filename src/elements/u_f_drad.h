#pragma once
// "Draaischijf in wisselstraat": choosing the track and the direction of a
// turntable for a route in the layout editor.
#include <QDialog>

class QRadioButton;
class QPushButton;

namespace Wissels { class TDraaischijf; }

namespace u_f_drad {

class Tf_drad : public QDialog {
 public:
  explicit Tf_drad(Wissels::TDraaischijf* element, QWidget* parent = nullptr);
  ~Tf_drad() override;

  Wissels::TDraaischijf* Draaischijf1;   // the route copy
  QRadioButton* rbt_nietinstraat;
  QRadioButton* rbt_snelkeuze;
  QRadioButton* rbt_vooruit;
  QRadioButton* rbt_achteruit;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  bool BeperkteKeuze = false;

  void ZetKeuze(int Code);
  int GeefKeuze() const;
  void WerkKnoppenBij();
  void rbt_nietinstraatClick();

 protected:
  bool event(QEvent* e) override;
};

}  // namespace u_f_drad
