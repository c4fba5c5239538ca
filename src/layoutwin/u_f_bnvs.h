#pragma once
// The release dialog of a route: at which point of the block pair (and how
// many centimetres beyond it) each turnout, switch, arrow and line of the
// route is released, and after which detectors the whole route is.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace u_f_baan {
class TWisselStr;
}

namespace u_f_bnvs {

// One data row of the grid.
struct TRegel {
  int32_t ElementId = 0;   // 0 for a line
  int32_t LijnNr = 0;      // 0 for an item
  uint16_t Punt = 0;       // release point k, counted from the last point
  uint16_t Cm = 0;
  bool PuntBekend = true;  // false when the pair has no points: k stays
};

class Tf_bnvs : public QDialog {
 public:
  explicit Tf_bnvs(QWidget* Ouder = nullptr);

  QTableWidget* sgr_vrijop = nullptr;
  QComboBox* cmb_punten = nullptr;
  QSpinBox* spn_vrijobvlengte = nullptr;
  QListWidget* chk_bezetnummers = nullptr;
  QLineEdit* edt_bezetnummers = nullptr;
  QCheckBox* chk_altijdnabezet = nullptr;
  QLabel* lbl_bezetnummers = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;

  std::vector<TRegel> Regels;
  u_f_baan::TWisselStr* Straat = nullptr;
  bool Gewijzigd = false;
  bool MetCm = false;          // the centimetre column
  bool MetBezetmelders = false;

  void ZetPunten(const std::string& KommaTekst);
  void ZetStraat(u_f_baan::TWisselStr* Route, int VanNr, int NaarNr);
  void VulRegels();
  void ToonBezetnummers();
  void chk_bezetnummersClickCheck();
  // The text of point k (empty when the pair has no points).
  std::string PuntTekst(int k) const;
  // A point chosen for a row (index in cmb_punten).
  void KiesPunt(int Rij, int Index);
  void ZetCm(int Rij, int Cm);
  // The detector text the ticks make.
  std::string BezetTekst() const;
  // Activation: the grid again and, once per showing, the message when
  // there is nothing to release.
  void FormActivate();
  void but_okeClick();
  int exec() override;

 protected:
  bool event(QEvent* e) override;

 private:
  bool geactiveerd_ = false;
};

}  // namespace u_f_bnvs
