#pragma once
// "Bezetmeldpunten": the ordered occupancy points of a run into the next
// block, one column per point, as a modal dialog.
#include <QDialog>
#include <string>
#include <vector>

#include "u_bztpunten.h"

class QAction;
class QComboBox;
class QMenu;
class QSpinBox;
class QTableWidget;

namespace u_f_blkbzt {

class Tf_blkbzt : public QDialog {
 public:
  explicit Tf_blkbzt(QWidget* Ouder, u_bztpunten::TOpties Opties);

  QTableWidget* StringGrid1 = nullptr;
  QComboBox* cmb_bezetmeld = nullptr;
  QComboBox* cmb_janee = nullptr;
  QSpinBox* spn_stappm = nullptr;
  QSpinBox* spn_divers = nullptr;
  std::vector<u_bztpunten::TBezetmeldPunt> Punten;
  // The popup of the detector list: "Kopieer" remembers the chosen detector,
  // "Plakken" chooses the remembered one.
  QMenu* pop_bezetpunt = nullptr;
  QAction* pop_b_kopieer = nullptr;
  QAction* pop_b_plakken = nullptr;
  std::string GekopieerdeMelder;  // empty: nothing copied

  void LeesPunten(const std::string& Tekst);
  void ZetTitel(const std::string& Achtervoegsel);
  std::string GeefPunten() const;
  // A click on cell (Rij, Kolom) of the grid, both from 1: the editor of
  // the row is put over the cell.
  void StringGrid1MouseUp(int Rij, int Kolom);
  // The editor's value applied to the point of the cell being edited.
  void PasToe();
  // A header dragged from column Van to column Naar moves the point.
  void StringGrid1ColumnMoved(int Van, int Naar);
  bool but_okeClick();
  void pop_bezetpuntPopup();
  void pop_b_kopieerClick();
  void pop_b_plakkenClick();
  void Teken();
  // The grid wide and high enough for every point and row (within the screen).
  void PasBreedteAan();

 private:
  void VerbergEditors();
  u_bztpunten::TOpties opties_;
  std::string basisTitel_;
  int rij_ = 0, kolom_ = 0;
  int rijen_ = 5;
};

}  // namespace u_f_blkbzt
