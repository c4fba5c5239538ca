/*
 * Builds the button row and the status bar of a wizard and appends each to the caller's layout, so
 * the order of the calls sets their order on screen.
 */
#include "u_wizard.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "ansi.h"

namespace u_wizard {

TWizardKnoppen MaakWizardKnoppen(QWidget* Venster, QBoxLayout* Hoofd) {
  TWizardKnoppen k;
  auto* rij = new QHBoxLayout();
  k.Terug = new QPushButton(platform::NaarQString("< Terug"), Venster);
  k.Volgende = new QPushButton(platform::NaarQString("Volgende >"), Venster);
  k.Annuleer = new QPushButton(platform::NaarQString("&Annuleer"), Venster);
  rij->addStretch();
  for (QPushButton* b : {k.Terug, k.Volgende, k.Annuleer}) {
    // In a QDialog push buttons are auto-default, and Enter could then press one of these.
    b->setAutoDefault(false);
    rij->addWidget(b);
  }
  Hoofd->addLayout(rij);
  return k;
}

QLabel* MaakWizardStatus(QWidget* Venster, QBoxLayout* Hoofd, QStatusBar*& Balk) {
  Balk = new QStatusBar(Venster);
  Balk->setSizeGripEnabled(false);
  auto* werk = new QLabel(Balk);
  Balk->addWidget(new QLabel(Balk));
  // Stretch 1 gives the work panel the width that the empty first panel leaves.
  Balk->addWidget(werk, 1);
  Hoofd->addWidget(Balk);
  return werk;
}

}  // namespace u_wizard
