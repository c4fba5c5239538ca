#pragma once
// "Eigenschappen tabblad": the name of a page and, for the pages of the
// layout, whether it is the default page.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace u_f_nawy {

class Tf_nawy : public QDialog {
 public:
  explicit Tf_nawy(QWidget* Ouder = nullptr);

  QLineEdit* edt_naam = nullptr;
  QCheckBox* chk_default = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  int HelpContext = 20000;

  // A page of the layout: the default-page choice is offered.
  void VoorBaanPagina();
  // A page of the block graph: without the default-page choice.
  void VoorBlokPagina();
};

}  // namespace u_f_nawy
