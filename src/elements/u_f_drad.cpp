/*
 * Lets the user pick a turntable track and the way off the bridge, and translates that choice to
 * and from one integer code. The dialog works on its own TDraaischijf copy, so picking a track
 * leaves the element alone. ZetKeuze loads a code into the radio buttons and the copy, and
 * GeefKeuze reads the result back. A track picked on the copy arrives as a WM_WisselGekozen event,
 * and WerkKnoppenBij keeps the enabled states in line with the checked button.
 */
#include "u_f_drad.h"

#include <QPushButton>
#include <QRadioButton>

#include "Draaischijf.h"
#include "ansi.h"
#include "elementdialoog.h"

namespace u_f_drad {

using Wissels::TDraaischijf;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

// Without an explicit parent the dialog hangs under the element's window; both arguments may be
// null.
Tf_drad::Tf_drad(TDraaischijf* element, QWidget* parent)
    : QDialog(parent ? parent : (element ? element->window() : nullptr)) {
  setWindowTitle(Q("Draaischijf in wisselstraat"));
  setModal(true);
  setFixedSize(420, 260);
  Draaischijf1 = new TDraaischijf(this);
  Draaischijf1->IsRouteKopie = true;
  Draaischijf1->TekenUitgebreid = true;
  Draaischijf1->setGeometry(0, 0, 250, 250);
  rbt_nietinstraat = new QRadioButton(Q("Niet in wisselstraat"), this);
  rbt_nietinstraat->setGeometry(256, 8, 160, 20);
  rbt_nietinstraat->setChecked(true);
  rbt_snelkeuze = new QRadioButton(Q("Snel keuze"), this);
  rbt_snelkeuze->setGeometry(256, 32, 160, 20);
  rbt_vooruit = new QRadioButton(Q("Vooruit de brug af"), this);
  rbt_vooruit->setGeometry(256, 56, 160, 20);
  rbt_achteruit = new QRadioButton(Q("Achteruit de brug af"), this);
  rbt_achteruit->setGeometry(256, 80, 160, 20);
  rbt_snelkeuze->setEnabled(false);
  rbt_vooruit->setEnabled(false);
  rbt_achteruit->setEnabled(false);
  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(256, 190, 75, 25);
  elementdialoog::ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(336, 190, 75, 25);
  elementdialoog::ZetHelp(but_cancel, elementdialoog::HelpCancel);
  connect(but_oke, &QPushButton::clicked, this, [this] { accept(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(rbt_nietinstraat, &QRadioButton::clicked, this, [this] { rbt_nietinstraatClick(); });
  // Only user clicks arrive here; code that calls setChecked has to call WerkKnoppenBij itself.
  for (QRadioButton* r : {rbt_snelkeuze, rbt_vooruit, rbt_achteruit})
    connect(r, &QRadioButton::clicked, this, [this] { WerkKnoppenBij(); });

  if (element) {
    TDraaischijf* k = Draaischijf1;
    k->DraaischijfType = element->DraaischijfType;
    k->MarklinAdres15 = element->MarklinAdres15;
    k->MarklinEDiTS = element->MarklinEDiTS;
    k->Puls180 = element->Puls180;
    k->ZetSporenTekst(element->SporenTekst);
    k->NummersTekst = element->NummersTekst;
    k->LeesNummers();
    k->ZetDecoder(1, element->GeefDecoder(1));
    k->ZetDecoder(2, element->GeefDecoder(2));
    k->Opdrachtenrij = element->Opdrachtenrij;
    BeperkteKeuze = element->BeperkteKeuze;
  }
  // Set outside the block above, so the copy uses 5 whatever the element has.
  Draaischijf1->SimulatieInterval = 5;
  Draaischijf1->setCursor(Qt::ArrowCursor);
}

Tf_drad::~Tf_drad() = default;

// Code 0 means not in the route; otherwise Code % 50 is the track and the range gives the
// direction. Code 112 is track 12, forwards.
void Tf_drad::ZetKeuze(int Code) {
  // With limited choice every direction folds into the quick range: 112 becomes 50 + 12 = 62.
  if (BeperkteKeuze && Code != 0) Code = 50 + Code % 50;
  if (Code == 0)
    rbt_nietinstraat->setChecked(true);
  else if (Code >= 51 && Code <= 100)
    rbt_snelkeuze->setChecked(true);
  else if (Code >= 101 && Code <= 150)
    rbt_vooruit->setChecked(true);
  else if (Code >= 151 && Code <= 200)
    rbt_achteruit->setChecked(true);
  WerkKnoppenBij();
  Draaischijf1->ZetPositie(Code % 50);
}

// The reverse of ZetKeuze: track 12 gives 62 for quick choice, 112 forwards and 162 backwards. A
// position outside 1 to 48 counts as no choice and gives 0. A checked but disabled direction
// button falls through to the quick code.
int Tf_drad::GeefKeuze() const {
  const int p = Draaischijf1->GeefEindPositie(Draaischijf1->GeselecteerdEind);
  if (rbt_nietinstraat->isChecked() || p < 1 || p > 48) return 0;
  if (rbt_vooruit->isChecked() && rbt_vooruit->isEnabled()) return p + 100;
  if (rbt_achteruit->isChecked() && rbt_achteruit->isEnabled()) return p + 150;
  return p + 50;
}

void Tf_drad::WerkKnoppenBij() {
  rbt_snelkeuze->setEnabled(!rbt_nietinstraat->isChecked());
  // Reads the state set on the line before, so the order of these two lines matters.
  const bool richting = rbt_snelkeuze->isEnabled() && !BeperkteKeuze;
  rbt_vooruit->setEnabled(richting);
  rbt_achteruit->setEnabled(richting);
}

void Tf_drad::rbt_nietinstraatClick() {
  Draaischijf1->SelecteerEind(nullptr);
  WerkKnoppenBij();
}

bool Tf_drad::event(QEvent* e) {
  if (static_cast<int>(e->type()) == Wissels::WM_WisselGekozen) {
    // Picking a track implies that the turntable takes part in the route; a direction chosen
    // earlier is kept.
    if (rbt_nietinstraat->isChecked()) rbt_snelkeuze->setChecked(true);
    WerkKnoppenBij();
    return true;
  }
  return QDialog::event(e);
}

}  // namespace u_f_drad
