#pragma once
// What the administration wizards share: the row of buttons they end with.
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace u_wizard {

// "< Terug", "Volgende >", the cancel button and "&Help", to the right, named
// but_prev, but_next, but_annuleer and but_help.
QHBoxLayout* MaakKnoppen(QWidget* Ouder, QPushButton*& Vorige, QPushButton*& Volgende, QPushButton*& Annuleer,
                         QPushButton*& Help, const char* AnnuleerTekst = "&Annuleer");

}  // namespace u_wizard
