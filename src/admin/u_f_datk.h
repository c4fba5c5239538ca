#pragma once
// Choosing the database the program works on, and the databases folder.
#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace u_f_datk {

class Tf_datk : public QDialog {
 public:
  // Herladen: marks the main window to reload (the demo folder was missing).
  explicit Tf_datk(std::function<void()> Herladen = {}, QWidget* Parent = nullptr);

  // Fills the list from the folder of edt_direc.
  void edt_direcChange();
  void but_okeClick();
  // The demo database folder.
  const std::string& DemoMap() const { return demoMap_; }

  QListWidget* lst_database = nullptr;
  QLineEdit* edt_direc = nullptr;
  QPushButton *but_direc = nullptr, *but_oke = nullptr, *but_cancel = nullptr, *but_help = nullptr;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  std::string demoMap_;
};

}  // namespace u_f_datk
