// The program: the application object, then the program body.
#include <QApplication>
#include <cstdlib>

#include "u_f_baan.h"
#include "u_f_baov.h"
#include "u_f_lory.h"
#include "u_f_over.h"
#include "u_f_blbl.h"
#include "u_f_inst.h"
#include "u_lokvensters.h"
#include "u_f_blok.h"
#include "u_beheervensters.h"
#include "u_programma.h"
#include "u_seinvensters.h"
#include "u_tabelvensters.h"
#include "u_varfillees.h"
#include "u_f_test.h"
#include "u_statvensters.h"
#include "u_actievensters.h"

int main(int argc, char** argv) {
  // Without a window system the program runs offscreen; its messages then go to stderr.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The program assembles its windows here: the main window's model build
  // makes the live track diagram through this factory.
  u_f_baov::RegistreerBaanoverzicht();
  u_f_baan::RegistreerBaanontwerp();
  u_f_lory::RegistreerRijwindow();
  u_f_over::RegistreerOverzicht();
  u_f_blbl::RegistreerBlokDialogen();
  u_f_inst::RegistreerInstellingen();
  u_lokvensters::RegistreerLokVensters();
  u_tabelvensters::RegistreerTabelVensters();
  u_f_blok::RegistreerBlokEditor();
  u_seinvensters::RegistreerSeinVensters();
  u_beheervensters::RegistreerBeheerVensters();
  u_varfillees::Registreer();
  u_f_test::RegistreerTestVenster();
  u_statvensters::RegistreerStatistiekVensters();
  u_actievensters::RegistreerActieVensters();
  return u_programma::Programma(QCoreApplication::arguments());
}
