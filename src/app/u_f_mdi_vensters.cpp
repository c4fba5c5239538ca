// The main window's child windows: the area they live in.
#include <QMdiArea>

#include "u_f_mdi.h"

namespace u_f_mdi {

void Tf_mdi::MaakMdiArea() {
  if (MdiArea) return;
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  setCentralWidget(MdiArea);
}

}  // namespace u_f_mdi
