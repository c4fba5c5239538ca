/*
 * Divides the block cards of a digital system over three lists: not selected, selected "gelijk"
 * and selected "ompolen". ZetSysteem fetches the card numbers into Kaarten, ZetSelectie builds the
 * lists from those numbers and a stored text, and GeefSelectie turns the two selected lists back
 * into such a text. The buttons and Neerzetten both move cards through Verplaats. ZetSysteem
 * leaves the lists alone, so ZetSelectie must follow it before other cards show.
 */
#include "u_f_bnwb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ansi.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_bnwb {

// Blank input gives "000", which is why ZetSelectie skips blank parts before calling this.
std::string DrieCijfers(const std::string& Kaart) {
  std::string t = platform::Trim(Kaart);
  if (t.size() < 3) t.insert(0, 3 - t.size(), '0');
  return t.substr(t.size() - 3);
}

Tf_bnwb::Tf_bnwb(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_bnwb");
  Ontwerpkop = "Aansturing extra blokkaarten";
  setWindowTitle(platform::NaarQString(Ontwerpkop));
  auto* g = new QGridLayout(this);
  auto lijst = [&](int kolom, const char* kop) {
    g->addWidget(new QLabel(platform::NaarQString(kop)), 0, kolom);
    auto* l = new QListWidget;
    // The lists sort as text; with three digits per card that is also the order of the numbers.
    l->setSortingEnabled(true);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->addWidget(l, 1, kolom, 4, 1);
    return l;
  };
  lst_bloknrs = lijst(0, "Niet geselecteerd");
  lst_selgelijk = lijst(2, "Geselecteerd (gelijk)");
  lst_selompolen = lijst(3, "Geselecteerd (ompolen)");
  but_gelijkplus = new QPushButton(platform::NaarQString("Gelijk (+)"));
  but_gelijkmin = new QPushButton(platform::NaarQString("Gelijk (-)"));
  but_ompolenplus = new QPushButton(platform::NaarQString("Ompolen (+)"));
  but_ompoolmin = new QPushButton(platform::NaarQString("Ompolen (-)"));
  g->addWidget(but_gelijkplus, 1, 1);
  g->addWidget(but_gelijkmin, 2, 1);
  g->addWidget(but_ompolenplus, 3, 1);
  g->addWidget(but_ompoolmin, 4, 1);
  auto* knoppen = new QHBoxLayout;
  auto* oke = new QPushButton(platform::NaarQString("OK"));
  auto* annuleer = new QPushButton(platform::NaarQString("Annuleren"));
  knoppen->addWidget(oke);
  knoppen->addWidget(annuleer);
  g->addLayout(knoppen, 5, 0, 1, 4);
  QObject::connect(oke, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(annuleer, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(but_gelijkplus, &QPushButton::clicked, this, [this] { Verplaats(lst_bloknrs, lst_selgelijk); });
  QObject::connect(but_gelijkmin, &QPushButton::clicked, this, [this] { Verplaats(lst_selgelijk, lst_bloknrs); });
  QObject::connect(but_ompolenplus, &QPushButton::clicked, this, [this] { Verplaats(lst_bloknrs, lst_selompolen); });
  QObject::connect(but_ompoolmin, &QPushButton::clicked, this, [this] { Verplaats(lst_selompolen, lst_bloknrs); });
  ZetSysteem(u_varia::DigitaalSysteem);
}

// Systeem starts at 255, so the first call with another value fills Kaarten; a repeat with the
// same kind costs nothing.
void Tf_bnwb::ZetSysteem(uint8_t Soort) {
  if (Soort == Systeem) return;
  Systeem = Soort;
  Kaarten.clear();
  std::vector<std::string> l;
  u_prcfil::BepaalBlokAansturing(Soort, &l);
  for (const std::string& k : l) Kaarten.push_back(DrieCijfers(k));
}

bool Tf_bnwb::Verplaats(QListWidget* A, QListWidget* B) {
  const int oud = A->currentRow();
  QListWidgetItem* laatste = nullptr;
  // Runs from the end because takeItem shifts the rows below the one taken; going up, the rows
  // still to be tested keep their index. The item taken belongs to nobody until addItem hands it
  // to B.
  for (int i = A->count() - 1; i >= 0; --i)
    if (A->item(i)->isSelected()) {
      QListWidgetItem* it = A->takeItem(i);
      B->addItem(it);
      laatste = it;
    }
  if (!laatste) return false;
  // Keeps the current row near its old place: with row 4 current in a list of 5 and two cards
  // moved, row 2 becomes current. No current row (-1) becomes row 0.
  if (A->count()) A->setCurrentRow(oud < A->count() ? std::max(oud, 0) : A->count() - 1);
  B->clearSelection();
  B->setCurrentItem(laatste);
  return true;
}

// The target comes first here, while Verplaats takes the source first. A drop on the list itself
// is refused.
bool Tf_bnwb::Neerzetten(QListWidget* Doel, QListWidget* Bron) {
  const bool mag = (Doel == lst_selgelijk && (Bron == lst_bloknrs || Bron == lst_selompolen)) ||
                   (Doel == lst_selompolen && (Bron == lst_bloknrs || Bron == lst_selgelijk)) ||
                   (Doel == lst_bloknrs && (Bron == lst_selgelijk || Bron == lst_selompolen));
  return mag && Verplaats(Bron, Doel);
}

// Text such as "7,12|30" puts 007 and 012 in the first selected list and 030 in the second.
// Without a '|' all cards stay unselected.
void Tf_bnwb::ZetSelectie(const std::string& Tekst) {
  lst_bloknrs->clear();
  lst_selgelijk->clear();
  lst_selompolen->clear();
  for (const std::string& k : Kaarten) lst_bloknrs->addItem(platform::NaarQString(k));
  const size_t streep = Tekst.find('|');
  if (!Tekst.empty() && Tekst != "|" && streep != std::string::npos) {
    auto kies = [this](const std::string& deel, QListWidget* naar) {
      for (const std::string& k : platform::Splits(deel, ',')) {
        if (platform::Trim(k).empty()) continue;
        // Looks only among the cards still unselected, so a number that is unknown or already
        // taken is skipped.
        const auto gevonden = lst_bloknrs->findItems(platform::NaarQString(DrieCijfers(k)), Qt::MatchExactly);
        if (gevonden.isEmpty()) continue;
        naar->addItem(lst_bloknrs->takeItem(lst_bloknrs->row(gevonden.first())));
      }
    };
    kies(Tekst.substr(0, streep), lst_selgelijk);
    kies(Tekst.substr(streep + 1), lst_selompolen);
  }
  for (QListWidget* l : {lst_bloknrs, lst_selgelijk, lst_selompolen})
    if (l->count()) l->setCurrentRow(0);
}

// The '|' is written even when both lists are empty; ZetSelectie reads that lone "|" as no
// selection.
std::string Tf_bnwb::GeefSelectie() const {
  auto lijst = [](const QListWidget* l) {
    std::string t;
    for (int i = 0; i < l->count(); ++i) t += (i ? "," : "") + platform::NaarAnsi(l->item(i)->text());
    return t;
  };
  return lijst(lst_selgelijk) + "|" + lijst(lst_selompolen);
}

// A negative number gives the plain title; block 0 still counts as a block.
void Tf_bnwb::ZetBlokNr(int n) {
  setWindowTitle(platform::NaarQString(n >= 0 ? Ontwerpkop + " (ten opzichte van blok " + std::to_string(n) + ")"
                                              : Ontwerpkop));
}

void Tf_bnwb::ZetSnelheidsmeting() { setWindowTitle(platform::NaarQString("Blokkaarten voor snelheidsmeting")); }

}  // namespace u_f_bnwb
