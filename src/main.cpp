// The program: the application object, then the program body.
#include <QApplication>
#include <cstdlib>

#include "u_allevensters.h"
#include "u_programma.h"

int main(int argc, char** argv) {
  // Without a window system the program runs offscreen; its messages then go to stderr.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The program assembles its windows here: the main window's model build
  // makes the live track diagram through this factory.
  u_allevensters::RegistreerAlleVensters();
  return u_programma::Programma(QCoreApplication::arguments());
}
