#pragma once
// What the administration wizards share: the bold title above the stack of
// pages, the pages, and the row of buttons they end with.
#include <functional>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QString;
class QVBoxLayout;
class QWidget;

namespace u_wizard {

// "< Terug", "Volgende >", the cancel button and "&Help", to the right, named
// but_prev, but_next, but_annuleer and but_help.
QHBoxLayout* MaakKnoppen(QWidget* Ouder, QPushButton*& Vorige, QPushButton*& Volgende, QPushButton*& Annuleer,
                         QPushButton*& Help, const char* AnnuleerTekst = "&Annuleer");

// The frame of a wizard: the bold title (named lbl_titel) above the stack of
// pages (nbk_pagina); the dialog's layout is returned for the row of buttons.
QVBoxLayout* MaakKader(QDialog* Ouder, QLabel*& Titel, QStackedWidget*& Paginas, const QString& TitelTekst);

// A new page at the end of the stack, named, with its grid.
QGridLayout* NieuwePagina(QStackedWidget* Paginas, const char* Naam);

// "< Terug" and "Volgende >" call Nav(false) and Nav(true); the cancel
// button ends the wizard: accepted on the last page, else rejected.
void KoppelKnoppen(QDialog* Ouder, QPushButton* Vorige, QPushButton* Volgende, QPushButton* Annuleer,
                   std::function<void(bool)> Nav, std::function<bool()> OpLaatstePagina);

}  // namespace u_wizard
