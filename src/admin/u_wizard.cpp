#include "u_wizard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <tuple>

#include "ansi.h"

namespace u_wizard {

QHBoxLayout* MaakKnoppen(QWidget* Ouder, QPushButton*& Vorige, QPushButton*& Volgende, QPushButton*& Annuleer,
                         QPushButton*& Help, const char* AnnuleerTekst) {
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  for (auto [knop, naam, tekst] :
       {std::tuple{&Vorige, "but_prev", "< Terug"}, std::tuple{&Volgende, "but_next", "Volgende >"},
        std::tuple{&Annuleer, "but_annuleer", AnnuleerTekst}, std::tuple{&Help, "but_help", "&Help"}}) {
    *knop = new QPushButton(platform::NaarQString(tekst), Ouder);
    (*knop)->setObjectName(naam);
    knoppen->addWidget(*knop);
  }
  return knoppen;
}

}  // namespace u_wizard
