#pragma once
// "Voorrangsregeling": the order in which the control cycle steps the active
// locomotives (the priority type, the list order, the order of the train
// types) and the locomotives with raised priority.
#include <memory>
#include <QPointer>
#include <string>
#include <vector>

#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_kindvensters.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QMimeData;
class QPoint;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace u_lok {
class TLokRij;
}

namespace u_f_volg {

class Tf_volg : public u_f_child::Tf_child, public u_kindvensters::TVoorrangVenster {
 public:
  Tf_volg(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);
  ~Tf_volg() override;

  QTabWidget* pag_keuzes = nullptr;
  QRadioButton* rbt_voorrandom = nullptr;
  QRadioButton* rbt_voorlijst = nullptr;
  QRadioButton* rbt_voorafst = nullptr;
  QRadioButton* rbt_voortijd = nullptr;
  QLabel* lbl_lokos = nullptr;
  QListWidget* lst_lokos = nullptr;
  QPushButton* but_up = nullptr;
  QPushButton* but_down = nullptr;
  QPushButton* but_sorteer = nullptr;
  QListWidget* lst_voorrang = nullptr;
  QPushButton* but_clearvoorall = nullptr;
  QPushButton* but_clearvoor = nullptr;
  QPushButton* but_verhoogvoorrang = nullptr;
  QLabel* lbl_type = nullptr;
  QListWidget* lst_type = nullptr;
  QPushButton* but_tt_up = nullptr;
  QPushButton* but_tt_down = nullptr;
  QCheckBox* chk_sortoptype = nullptr;
  QPushButton* but_oke = nullptr;  // "&Verwerk"

  void Vernieuw();
  void VulVoorrangLijst() override;
  void ZetKopteksten() override;
  void Verwerk();
  void Verplaats(QListWidget* Lijst, int Van, int Naar);
  // The line of Lijst a drag carries, -1 when it carries none of this list.
  // The drag names the line by its place and text, so a list refilled
  // meanwhile takes nothing.
  int GesleepteRegel(const QListWidget* Lijst, const QMimeData* Data) const;
  // A line of lst_lokos or lst_type dragged onto another line of the same
  // list (Neerzetten: dropped there) moves to that line's place. Whether the
  // list takes it at Plek.
  bool RegelSleep(QListWidget* Lijst, const QMimeData* Data, const QPoint& Plek, bool Neerzetten);
  // What the drag of a line carries.
  static std::unique_ptr<QMimeData> RegelMime(const QListWidget* Lijst, int Regel);
  void but_sorteerClick();
  void but_clearvoorallClick();
  void but_clearvoorClick();
  void but_verhoogvoorrangClick();
  // The run record of a line, when it is still an active locomotive.
  u_lok::TLokRij* LokVan(QListWidget* Lijst, int Regel) const;
  // The train type in force for a locomotive (0 none).
  static int32_t TreintypeVan(const u_lok::TLokRij& Rij);

 protected:
  void FormClose(u_f_child::TSluitActie& Actie) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // Runs the drag of a line (Qt's own drag loop).
  virtual void StartRegelSleep(QListWidget* Lijst, int Regel);

 private:
  void ZetKnoppen();
  void Gewijzigd();
  QPointer<u_f_mdi::Tf_mdi> mdi_;
  // The main window as the object watched: it may be half destroyed (no main
  // window any more) when its children go or its events pass.
  QPointer<QObject> bewaakt_;
  bool vullen_ = false;
  QListWidget* sleepLijst_ = nullptr;  // pressed in, a drag of the line may follow
  int sleepRegel_ = -1;
  QPoint sleepStart_;
};

}  // namespace u_f_volg
