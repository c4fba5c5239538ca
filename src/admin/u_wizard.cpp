/*
 * Builds the widgets that a wizard dialog has in common and connects its buttons. A dialog first
 * makes the frame, then adds pages to the stack it gets back, and places the button row in the
 * returned layout. The functions keep no state: the dialog holds the pointers and supplies the
 * page logic as callbacks.
 */
#include "u_wizard.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>

#include "ansi.h"

namespace u_wizard {

QHBoxLayout* MaakKnoppen(QWidget* Ouder, QPushButton*& Vorige, QPushButton*& Volgende, QPushButton*& Annuleer,
                         QPushButton*& Help, const char* AnnuleerTekst) {
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  // The tuples hold the addresses of the caller's pointers, so the loop fills the caller's own
  // variables.
  for (auto [knop, naam, tekst] :
       {std::tuple{&Vorige, "but_prev", "< Terug"}, std::tuple{&Volgende, "but_next", "Volgende >"},
        std::tuple{&Annuleer, "but_annuleer", AnnuleerTekst}, std::tuple{&Help, "but_help", "&Help"}}) {
    *knop = new QPushButton(platform::NaarQString(tekst), Ouder);
    (*knop)->setObjectName(naam);
    knoppen->addWidget(*knop);
  }
  return knoppen;
}

QVBoxLayout* MaakKader(QDialog* Ouder, QLabel*& Titel, QStackedWidget*& Paginas, const QString& TitelTekst) {
  auto* hoofd = new QVBoxLayout(Ouder);
  Titel = new QLabel(TitelTekst, Ouder);
  Titel->setObjectName("lbl_titel");
  QFont f = Titel->font();
  f.setBold(true);
  Titel->setFont(f);
  hoofd->addWidget(Titel);
  Paginas = new QStackedWidget(Ouder);
  Paginas->setObjectName("nbk_pagina");
  hoofd->addWidget(Paginas, 1);
  return hoofd;
}

QGridLayout* NieuwePagina(QStackedWidget* Paginas, const char* Naam) {
  auto* w = new QWidget(Paginas);
  w->setObjectName(Naam);
  Paginas->addWidget(w);
  return new QGridLayout(w);
}

void KoppelKnoppen(QDialog* Ouder, QPushButton* Vorige, QPushButton* Volgende, QPushButton* Annuleer,
                   std::function<void(bool)> Nav, std::function<bool()> OpLaatstePagina) {
  // Ouder is the context object, so the connection ends when the dialog is destroyed.
  QObject::connect(Vorige, &QPushButton::clicked, Ouder, [Nav] { Nav(false); });
  QObject::connect(Volgende, &QPushButton::clicked, Ouder, [Nav] { Nav(true); });
  // The page is asked for at the click, not when connecting, so one button can serve both
  // outcomes.
  QObject::connect(Annuleer, &QPushButton::clicked, Ouder, [Ouder, OpLaatstePagina = std::move(OpLaatstePagina)] {
    if (OpLaatstePagina())
      Ouder->accept();
    else
      Ouder->reject();
  });
}

}  // namespace u_wizard
