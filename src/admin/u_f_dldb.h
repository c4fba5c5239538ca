#pragma once
// The wizard that deletes databases after a typed confirmation code.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace u_f_dldb {

// Six letters, each upper or lower case by a coin toss.
std::string MaakCode();

class Tf_dldb : public QDialog {
 public:
  explicit Tf_dldb(QWidget* Parent = nullptr);

  void FormShow();
  void ButNavClick(bool Volgende);
  void lst_dbdelClickCheck();
  void edt_controleChange();
  int Pagina() const;

  QStackedWidget* nbk_pagina = nullptr;
  QLabel* lbl_titel = nullptr;
  QListWidget* lst_dbdel = nullptr;
  QLineEdit *edt_waarde = nullptr, *edt_controle = nullptr;
  QPushButton *but_prev = nullptr, *but_next = nullptr, *but_annuleer = nullptr, *but_help = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ZetKnoppen();
  void VerwijderGekozen();
  bool getoond_ = false;
};

}  // namespace u_f_dldb
