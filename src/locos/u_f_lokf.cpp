/*
 * Lets the user pick blocks from two multi-select lists and turns the selected rows into one text.
 * The constructor fills both lists once and stores the block ids in the items' user data, apart
 * from the text on show. Resultaat reads the ids back from the items, so it can be asked after the
 * dialog has closed, as long as the object itself lives.
 */
#include "u_f_lokf.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ansi.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"

namespace u_f_lokf {

Tf_lokf::Tf_lokf(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_lokf");
  setWindowTitle(platform::NaarQString("Blokken uitgebreide functies"));
  auto* rooster = new QGridLayout(this);
  lst_vannaar = new QListWidget(this);
  lst_vannaar->setObjectName("lst_vannaar");
  lst_vannaar->setSelectionMode(QAbstractItemView::MultiSelection);
  lst_blokken = new QListWidget(this);
  lst_blokken->setObjectName("lst_blokken");
  lst_blokken->setSelectionMode(QAbstractItemView::MultiSelection);
  rooster->addWidget(new QLabel(platform::NaarQString("In blok en komend uit blok"), this), 0, 0);
  rooster->addWidget(new QLabel(platform::NaarQString("In blok (niet richting afhankelijk)"), this), 0, 1);
  rooster->addWidget(lst_vannaar, 1, 0);
  rooster->addWidget(lst_blokken, 1, 1);
  but_oke = new QPushButton(platform::NaarQString("OK"), this);
  but_annuleer = new QPushButton(platform::NaarQString("Annuleren"), this);
  but_help = new QPushButton(platform::NaarQString("&Help"), this);
  but_oke->setObjectName("but_oke");
  but_annuleer->setObjectName("but_annuleer");
  but_help->setObjectName("but_help");
  auto* knoppen = new QHBoxLayout();
  for (QPushButton* b : {but_oke, but_annuleer, but_help}) knoppen->addWidget(b);
  rooster->addLayout(knoppen, 2, 0, 1, 2);
  connect(but_oke, &QPushButton::clicked, this, &QDialog::accept);
  connect(but_annuleer, &QPushButton::clicked, this, &QDialog::reject);
  connect(but_help, &QPushButton::clicked, this, [this] { but_helpClick(); });
  but_oke->setDefault(true);

  u_prcfil::TVanNaarLijst paren;
  u_prcfil::BepaalBlokVanNaar(paren, false);
  for (const auto& p : paren) {
    auto* item = new QListWidgetItem(platform::NaarQString(p.tekst), lst_vannaar);
    // Qt::UserRole holds the block the train is in and the next role the block it comes from.
    // Resultaat writes them in that order, so a change here must be made there too.
    item->setData(Qt::UserRole, p.rec->BlokIdNaar);
    item->setData(Qt::UserRole + 1, p.rec->BlokIdVan);
  }
  std::vector<std::string> nummers, ids;
  u_prcfil::BepaalBlokNummers(&nummers, &ids);
  // Numbers and ids run in parallel; the shorter list ends the loop, so a number without an id
  // gets no row.
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    auto* item = new QListWidgetItem(platform::NaarQString(nummers[i]), lst_blokken);
    item->setData(Qt::UserRole, QString::fromStdString(ids[i]).toInt());
  }
  but_oke->setFocus();
}

void Tf_lokf::but_helpClick() {
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ToonHelp(HelpContext);
}

// With the pair to 12 from 7 and the single block 5 selected the result is "12*7,5*-1". Without a
// selection it is empty. The lists are read in row order, not in the order of clicking.
std::string Tf_lokf::Resultaat() const {
  std::string uit;
  auto voeg = [&uit](const std::string& deel) { uit += (uit.empty() ? "" : ",") + deel; };
  for (int i = 0; i < lst_vannaar->count(); ++i)
    if (lst_vannaar->item(i)->isSelected())
      voeg(std::to_string(lst_vannaar->item(i)->data(Qt::UserRole).toInt()) + "*" +
           std::to_string(lst_vannaar->item(i)->data(Qt::UserRole + 1).toInt()));
  for (int i = 0; i < lst_blokken->count(); ++i)
    if (lst_blokken->item(i)->isSelected())
      voeg(std::to_string(lst_blokken->item(i)->data(Qt::UserRole).toInt()) + "*-1");
  return uit;
}

}  // namespace u_f_lokf
