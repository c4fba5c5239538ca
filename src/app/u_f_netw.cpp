/*
 * Edits the network settings of the open database in a dialog. The constructor builds the fields
 * and ends with FormCreate, which fills them from the u_varia variables; OK gathers them into one
 * record and hands it over for writing under the database's name. Cancelling writes nothing. The
 * program counts the two intervals in milliseconds while the fields show seconds, so both
 * directions convert by 1000.
 */
#include "u_f_netw.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "U_basis.h"
#include "ansi.h"
#include "u_varia.h"

namespace u_f_netw {

Tf_netw::Tf_netw(QWidget* Ouder, bool OkToegestaan) : QDialog(Ouder) {
  setWindowTitle(platform::NaarQString("Instellingen netwerk"));
  auto* hoofd = new QVBoxLayout(this);
  grp_divers = new QGroupBox(platform::NaarQString("Diverse zaken"), this);
  auto* rooster = new QGridLayout(grp_divers);
  // The buddy lets the "&" letter of a label move the focus to its field. The unit texts have no
  // field of their own and pass nullptr.
  auto label = [this](const char* tekst, QWidget* voor) {
    auto* l = new QLabel(platform::NaarQString(tekst), grp_divers);
    if (voor) l->setBuddy(voor);
    return l;
  };
  edt_naam = new QLineEdit(grp_divers);
  spn_poort = new QSpinBox(grp_divers);
  // Ranges and decimals must be set before FormCreate fills the fields, because a spin box forces
  // a value into its range: a stored port of 0 would show as 1.
  spn_poort->setRange(1, 65535);
  spn_netrust = new QDoubleSpinBox(grp_divers);
  // Three decimals show whole milliseconds, so 125 ms appears as 0.125. With the default of two,
  // the last digit would be lost and OK would write a changed interval.
  spn_netrust->setDecimals(3);
  spn_netrust->setRange(0, 3600);
  spn_netcont = new QDoubleSpinBox(grp_divers);
  spn_netcont->setDecimals(3);
  spn_netcont->setRange(0, 3600);
  cmb_netafsl = new QComboBox(grp_divers);
  cmb_netafsl->addItem(platform::NaarQString("Gebruiker uitloggen"));
  cmb_netafsl->addItem(platform::NaarQString("Pc uitzetten"));
  rooster->addWidget(label("PC-&naam server", edt_naam), 0, 0);
  rooster->addWidget(edt_naam, 0, 1, 1, 2);
  rooster->addWidget(label("&Poortnummer", spn_poort), 1, 0);
  rooster->addWidget(spn_poort, 1, 1);
  rooster->addWidget(label("&Aanvraag iedere", spn_netrust), 2, 0);
  rooster->addWidget(spn_netrust, 2, 1);
  rooster->addWidget(label("seconde", nullptr), 2, 2);
  rooster->addWidget(label("&Controle netwerk", spn_netcont), 3, 0);
  rooster->addWidget(spn_netcont, 3, 1);
  rooster->addWidget(label("seconde (0=nvt)", nullptr), 3, 2);
  rooster->addWidget(label("&Ontvang afsluiten", cmb_netafsl), 4, 0);
  rooster->addWidget(cmb_netafsl, 4, 1, 1, 2);
  hoofd->addWidget(grp_divers);
  auto* knoppen = new QHBoxLayout();
  but_oke = new QPushButton(platform::NaarQString("OK"), this);
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"), this);
  but_help = new QPushButton(platform::NaarQString("Help"), this);
  knoppen->addStretch();
  for (QPushButton* k : {but_oke, but_cancel, but_help}) knoppen->addWidget(k);
  hoofd->addLayout(knoppen);
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the widgets made above.
  FormCreate(OkToegestaan);
}

void Tf_netw::FormCreate(bool OkToegestaan) {
  // With OK disabled the values can still be viewed, but not stored.
  but_oke->setEnabled(OkToegestaan);
  edt_naam->setText(platform::NaarQString(u_varia::NetwerkServer));
  spn_poort->setValue(u_varia::NetwerkPoort);
  spn_netrust->setValue(u_varia::NetwerkAanvraagInterval / 1000.0);
  spn_netcont->setValue(u_varia::NetwerkServerControle / 1000.0);
  // A stored value other than 1 shows as the first choice, "Gebruiker uitloggen".
  cmb_netafsl->setCurrentIndex(u_varia::NetwerkAfsluiten == 1 ? 1 : 0);
}

void Tf_netw::but_okeClick() {
  U_basis::TNetwerkInstellingen w;
  w.Server = platform::NaarAnsi(edt_naam->text());
  w.Poort = spn_poort->value();
  // Rounding matters because seconds are binary fractions: a product just under 250 would become
  // 249 with a plain cast. The upper limit of 3600 seconds gives 3600000, which fits an int.
  w.AanvraagMs = static_cast<int>(std::lround(spn_netrust->value() * 1000));
  w.ControleMs = static_cast<int>(std::lround(spn_netcont->value() * 1000));
  // No selection (-1) is stored as 0, the first choice.
  w.Afsluiten = cmb_netafsl->currentIndex() < 0 ? 0 : cmb_netafsl->currentIndex();
  U_basis::SchrijfNetwerkInstellingen(u_varia::DatabaseNaam, w);
  accept();
}

}  // namespace u_f_netw
