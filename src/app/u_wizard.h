#pragma once
// The parts every step-by-step wizard of the program shares: the row of
// "< Terug", "Volgende >" and "&Annuleer" under the pages, and the status
// bar whose second panel tells the work under way.
class QBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace u_wizard {

struct TWizardKnoppen {
  QPushButton* Terug = nullptr;
  QPushButton* Volgende = nullptr;
  QPushButton* Annuleer = nullptr;
};

// Adds the navigation row to Hoofd; the buttons belong to Venster.
TWizardKnoppen MaakWizardKnoppen(QWidget* Venster, QBoxLayout* Hoofd);

// Adds the status bar (Balk) to Hoofd: an empty first panel and the work
// panel, which is returned.
QLabel* MaakWizardStatus(QWidget* Venster, QBoxLayout* Hoofd, QStatusBar*& Balk);

}  // namespace u_wizard
