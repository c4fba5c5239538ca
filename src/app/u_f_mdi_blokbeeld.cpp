// What a block's panel asks of the main window: the diagram repaints it and
// switches pages, the driving windows of its locomotive follow a drop.
#include <QTabBar>

#include "u_baanoverzicht.h"
#include "u_f_mdi.h"
#include "u_f_mdi_rijwindow.h"
#include "u_varrdn_blok.h"

namespace u_f_mdi {

void Tf_mdi::BlokGewijzigd(u_varrdn::TBlok* Blok) {
  if (Baanoverzicht) Baanoverzicht->MeldWijziging(Blok);
}

int Tf_mdi::GeefBaanoverzichtPagina() { return Baanoverzicht ? Baanoverzicht->HuidigePagina() : -1; }

void Tf_mdi::KiesBaanoverzichtPagina(int Pagina) {
  // The diagram follows its page tab.
  if (!Baanoverzicht || !Baanoverzicht->Venster()) return;
  if (auto* tabs = Baanoverzicht->Venster()->findChild<QTabBar*>()) tabs->setCurrentIndex(Pagina);
}

void Tf_mdi::VerversRijwindowVan(u_lok::TLokRij* Lok) {
  for (TRijwindow* r : Rijwindows)
    if (r->Lok == Lok) {
      r->VerversGegevens();
      r->raise();
    }
}

void Tf_mdi::SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) { SluitAndereRijwindows(Lok); }

}  // namespace u_f_mdi
