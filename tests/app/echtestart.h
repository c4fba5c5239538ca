#pragma once
// For tests that run the program's own start routine (u_programma::MaakVensters)
// in-process on a copy of the demo: the copy installed as the program ships it,
// the windows registered as main() registers them, and everything put back.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "demohulp.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_programma.h"
#include "u_varfil.h"

namespace demo {

// The demo's files (from Bron) beside the program in Map, the program's
// default options, and the windows main() registers.
inline void BereidEchteStartVoor(testhulp::TijdelijkeMap& Map, const std::string& Bron) {
  for (const auto& [naam, inhoud] : Bestanden(Bron)) Map.Schrijf("programma/DemoDB/" + naam, inhoud);
  u_programma::ZetStandaardOpties();
  u_f_baov::RegistreerBaanoverzicht();
  u_f_lory::RegistreerRijwindow();
  u_f_over::RegistreerOverzicht();
  u_f_blbl::RegistreerBlokDialogen();
}

// What the start and the registrations changed, put back.
inline void RuimEchteStartOp() {
  u_programma::ZetMdiMaker({});
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  u_varfil::SluitAlleFiles();
  platform::ZetGebruikersDataMap("");
  platform::ZetProgrammaMap("");
  u_programma::ZetStandaardOpties();
}

// The action of the window's menus with this caption (nil when there is none),
// as the operator finds it.
inline QAction* MenuActie(QWidget* Venster, const QString& Tekst) {
  std::function<QAction*(const QList<QAction*>&)> zoek = [&](const QList<QAction*>& acties) -> QAction* {
    for (QAction* a : acties) {
      if (a->text() == Tekst) return a;
      if (a->menu())
        if (QAction* b = zoek(a->menu()->actions())) return b;
    }
    return nullptr;
  };
  QMenuBar* balk = Venster->findChild<QMenuBar*>();
  return balk ? zoek(balk->actions()) : nullptr;
}

}  // namespace demo
