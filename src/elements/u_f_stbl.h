/*
 * Declares the buffer stop dialog, in which clicked samples pass their direction to a hidden-away
 * element that OK reads.
 */
#pragma once
// "Eigenschappen stootblok": the property dialog of a buffer stop.
#include <QDialog>
#include <array>

class QGroupBox;
class QFrame;
class QPushButton;

namespace Wissels { class TStootBlok; class TWisselPre; }

namespace u_f_stbl {

class Tf_stbl : public QDialog {
 public:
  explicit Tf_stbl(Wissels::TStootBlok* eigenaar, QWidget* parent = nullptr);
  ~Tf_stbl() override;

  static constexpr int HelpContext = 22500;

  QGroupBox* GroupBox1;
  // Entry 0 stays null, so loops have to start at 1.
  std::array<Wissels::TStootBlok*, 5> sto_bas{};   // samples 1..4
  Wissels::TStootBlok* StootBlok1;                 // the preview
  QFrame* bev_selectie;
  QPushButton* but_oke;
  QPushButton* but_cancel;
  QPushButton* but_help;

  void FormShow();
  // Also called by FormShow to select the starting sample, without a real mouse click.
  void sto_basMouseDown(Wissels::TWisselPre* Sender);
  void but_okeClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Wissels::TStootBlok* eigenaar_;
  bool getoond_ = false;
};

}  // namespace u_f_stbl
