/*
 * Edits alternatives, each a detector with a train length and a flag, through two linked lists, a
 * spin box and two radio buttons. Alternatieven holds the data and the widgets are filled from it.
 * Choosing a detector loads its entry, and choosing an alternative selects its detector first and
 * then takes the same path. A changed length adds, moves or removes the entry. Widgets set from
 * code signal just as they do for the user, so tonen_ and the signal blockers keep loading from
 * being taken for editing.
 */
#include "u_f_blk3.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_blk3 {

namespace {

using platform::NaarQString;

// The whole trimmed text must be a number: "12" gives 12, while "12a", an empty text or an
// overflow gives Standaard.
int AltGetal(const std::string& t, int Standaard) {
  try {
    size_t pos = 0;
    const std::string s = platform::Trim(t);
    const int v = std::stoi(s, &pos);
    return pos == s.size() ? v : Standaard;
  } catch (...) {
    return Standaard;
  }
}

}  // namespace

Tf_blk3::Tf_blk3(const std::string& Tekst, int VanNummer, int StandaardLengte, QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_blk3");
  setWindowTitle(NaarQString("Alternatieve stopplaatsen komend vanuit blok " + std::to_string(VanNummer)));
  auto* laag = new QGridLayout(this);
  auto* lbl1 = new QLabel(NaarQString("&Bezetmeldpunten"), this);
  lst_bezetnrs = new QListWidget(this);
  lst_bezetnrs->setObjectName("lst_bezetnrs");
  lst_bezetnrs->setFlow(QListView::TopToBottom);
  lst_bezetnrs->setWrapping(true);
  lst_bezetnrs->setGridSize(QSize(60, 18));
  lst_bezetnrs->setMinimumWidth(3 * 60 + 8);
  lbl1->setBuddy(lst_bezetnrs);
  auto* lbl2 = new QLabel(NaarQString("&Treinlengte maximaal"), this);
  spn_lengte = new QSpinBox(this);
  spn_lengte->setObjectName("spn_lengte");
  // Length 0 is the value for "no alternative"; spn_lengteChange removes the entry when it is
  // reached.
  spn_lengte->setRange(0, 999);
  spn_lengte->setSingleStep(5);
  lbl2->setBuddy(spn_lengte);
  auto* lengte = new QHBoxLayout;
  lengte->addWidget(lbl2);
  lengte->addWidget(spn_lengte);
  lengte->addWidget(new QLabel("cm", this));
  auto* lbl3 = new QLabel(NaarQString("&Welke alternatieven zijn vastgelegd"), this);
  lst_altstop = new QListWidget(this);
  lst_altstop->setObjectName("lst_altstop");
  lbl3->setBuddy(lst_altstop);
  auto* groep = new QGroupBox(NaarQString("Hoe te reageren op bezetmelder"), this);
  auto* gl = new QVBoxLayout(groep);
  rbt_normaal = new QRadioButton(NaarQString("&Normaal"), groep);
  rbt_vrijkomen = new QRadioButton(NaarQString("&Vrijkomen"), groep);
  gl->addWidget(rbt_normaal);
  gl->addWidget(rbt_vrijkomen);
  auto* knoppen = new QDialogButtonBox(this);
  // ActionRole keeps the button box from emitting accepted, so the dialog closes only through the
  // handler below, which can refuse.
  BitBtn1 = knoppen->addButton(NaarQString("&OK"), QDialogButtonBox::ActionRole);
  but_cancel = knoppen->addButton(NaarQString("&Annuleren"), QDialogButtonBox::RejectRole);
  but_help = knoppen->addButton(NaarQString("&Help"), QDialogButtonBox::HelpRole);
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (BitBtn1Click()) accept();
  });
  laag->addWidget(lbl1, 0, 0);
  laag->addWidget(lst_bezetnrs, 1, 0, 3, 1);
  laag->addLayout(lengte, 1, 1);
  laag->addWidget(groep, 2, 1);
  laag->addWidget(lbl3, 4, 0, 1, 2);
  laag->addWidget(lst_altstop, 5, 0, 1, 2);
  laag->addWidget(knoppen, 6, 0, 1, 2);

  std::vector<std::string> melders;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &melders, 0, false);
  } catch (const platform::EAbort&) {
  }
  for (const std::string& m : melders) lst_bezetnrs->addItem(NaarQString(m));

  for (const std::string& item : platform::Splits(Tekst, '|')) {
    if (item.empty()) continue;
    const auto d = platform::Splits(item, ',');
    TAlternatief a;
    // The stored number becomes the display text, because entries are matched with the offered
    // detectors by text. A number that can't be read counts as 0.
    a.Melder = u_prcfil::BezetNaarString(AltGetal(d[0], 0));
    a.Lengte = d.size() > 1 ? AltGetal(d[1], 0) : 0;
    // An entry may not keep length 0, since the spin box uses that for no entry. A missing or
    // unreadable length gets the standard length too.
    if (a.Lengte == 0) a.Lengte = StandaardLengte;
    a.Vrijkomen = d.size() > 2 && AltGetal(d[2], 0) != 0;
    // Inserting before the first entry that is as long or longer keeps the list ascending whatever
    // the order of the text. With equal lengths the later item comes first: "3,80,0|4,80,0" puts 4
    // before 3.
    auto plek = std::find_if(Alternatieven.begin(), Alternatieven.end(),
                             [&](const TAlternatief& b) { return b.Lengte >= a.Lengte; });
    Alternatieven.insert(plek, a);
  }
  // An entry whose detector is not offered goes.
  std::erase_if(Alternatieven, [&](const TAlternatief& a) {
    return std::find(melders.begin(), melders.end(), a.Melder) == melders.end();
  });
  VulLijn();

  // Connected after the lists are filled, so that filling them calls no handler.
  connect(lst_bezetnrs, &QListWidget::currentRowChanged, this, [this] { lst_bezetnrsClick(); });
  connect(lst_altstop, &QListWidget::currentRowChanged, this, [this] { lst_altstopClick(); });
  connect(spn_lengte, &QSpinBox::valueChanged, this, [this] { spn_lengteChange(); });
  // The clicked signal comes only from the user, not from setChecked, so loading the buttons does
  // not reach this handler.
  connect(rbt_normaal, &QRadioButton::clicked, this, [this] { rbt_vrijkomenClick(); });
  connect(rbt_vrijkomen, &QRadioButton::clicked, this, [this] { rbt_vrijkomenClick(); });
  if (!Alternatieven.empty()) {
    // setCurrentRow signals only when the row changes; the direct call loads the editors in either
    // case.
    lst_altstop->setCurrentRow(0);
    lst_altstopClick();
  } else if (lst_bezetnrs->count() > 0) {
    lst_bezetnrs->setCurrentRow(0);
    lst_bezetnrsClick();
  }
}

// Rebuilds the lower list from Alternatieven. The blocker is needed because clear and
// setCurrentRow would call lst_altstopClick halfway. The selection is restored by row number, not
// by entry, so a caller that moves an entry must set the row itself afterwards.
void Tf_blk3::VulLijn() {
  QSignalBlocker stil(lst_altstop);
  const int rij = lst_altstop->currentRow();
  lst_altstop->clear();
  for (const TAlternatief& a : Alternatieven)
    lst_altstop->addItem(NaarQString("Lengte: " + std::to_string(a.Lengte) + " = Bezetnr: " + a.Melder +
                                     (a.Vrijkomen ? " (vrijkomen)" : "")));
  if (rij >= 0 && rij < lst_altstop->count()) lst_altstop->setCurrentRow(rij);
}

int Tf_blk3::ZoekAlternatief(const std::string& Melder) const {
  for (size_t i = 0; i < Alternatieven.size(); ++i)
    if (Alternatieven[i].Melder == Melder) return static_cast<int>(i);
  return -1;
}

void Tf_blk3::lst_bezetnrsClick() {
  QListWidgetItem* item = lst_bezetnrs->currentItem();
  if (!item) return;
  const int i = ZoekAlternatief(platform::NaarAnsi(item->text()));
  // setValue below fires valueChanged; without this flag spn_lengteChange would treat the loaded
  // length as an edit.
  tonen_ = true;
  spn_lengte->setValue(i >= 0 ? Alternatieven[static_cast<size_t>(i)].Lengte : 0);
  const bool aan = spn_lengte->value() > 0;
  rbt_normaal->setEnabled(aan);
  rbt_vrijkomen->setEnabled(aan);
  // An exclusive group refuses to uncheck its checked button, so exclusivity goes off for a moment
  // to let both be empty when the detector has no entry.
  rbt_normaal->setAutoExclusive(false);
  rbt_vrijkomen->setAutoExclusive(false);
  rbt_normaal->setChecked(i >= 0 && !Alternatieven[static_cast<size_t>(i)].Vrijkomen);
  rbt_vrijkomen->setChecked(i >= 0 && Alternatieven[static_cast<size_t>(i)].Vrijkomen);
  rbt_normaal->setAutoExclusive(true);
  rbt_vrijkomen->setAutoExclusive(true);
  {
    // Row -1 clears the selection. Unblocked, the change of row would run lst_altstopClick, which
    // calls back into this method.
    QSignalBlocker stil(lst_altstop);
    lst_altstop->setCurrentRow(i);
  }
  tonen_ = false;
}

void Tf_blk3::lst_altstopClick() {
  const int rij = lst_altstop->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Alternatieven.size())) return;
  const auto lijst = lst_bezetnrs->findItems(NaarQString(Alternatieven[static_cast<size_t>(rij)].Melder), Qt::MatchExactly);
  if (lijst.isEmpty()) {
    Alternatieven.erase(Alternatieven.begin() + rij);
    VulLijn();
    return;
  }
  {
    // The signal is blocked and the load called directly, so it runs exactly once, also when the
    // detector was already current.
    QSignalBlocker stil(lst_bezetnrs);
    lst_bezetnrs->setCurrentItem(lijst.front());
  }
  lst_bezetnrsClick();
}

// Typing calls this for each digit: 120 arrives as 1, 12 and 120, so the entry is inserted at 1
// and then moved up. Each step must therefore leave Alternatieven sorted.
void Tf_blk3::spn_lengteChange() {
  if (tonen_) return;
  QListWidgetItem* item = lst_bezetnrs->currentItem();
  if (!item) return;
  const std::string melder = platform::NaarAnsi(item->text());
  const int lengte = spn_lengte->value();
  int i = ZoekAlternatief(melder);
  if (i >= 0) {
    if (lengte == 0) {
      Alternatieven.erase(Alternatieven.begin() + i);
      i = -1;
    } else {
      // At most one of the two loops moves the entry. With 40, 80 and 120, changing 40 to 100
      // swaps it once with 80 and stops before 120. Equal lengths are not swapped, so they end up
      // side by side.
      Alternatieven[static_cast<size_t>(i)].Lengte = lengte;
      // Step by step to its sorted place.
      while (i > 0 && Alternatieven[static_cast<size_t>(i - 1)].Lengte > lengte) {
        std::swap(Alternatieven[static_cast<size_t>(i - 1)], Alternatieven[static_cast<size_t>(i)]);
        --i;
      }
      while (i + 1 < static_cast<int>(Alternatieven.size()) && Alternatieven[static_cast<size_t>(i + 1)].Lengte < lengte) {
        std::swap(Alternatieven[static_cast<size_t>(i + 1)], Alternatieven[static_cast<size_t>(i)]);
        ++i;
      }
    }
  } else if (lengte >= 1) {
    TAlternatief a{lengte, melder, false};
    auto plek = std::find_if(Alternatieven.begin(), Alternatieven.end(), [&](const TAlternatief& b) { return b.Lengte >= lengte; });
    i = static_cast<int>(Alternatieven.insert(plek, a) - Alternatieven.begin());
    // A new entry starts with Vrijkomen off, and the buttons were both empty until now.
    rbt_normaal->setChecked(true);
  }
  rbt_normaal->setEnabled(lengte >= 1);
  rbt_vrijkomen->setEnabled(lengte >= 1);
  if (lengte < 1) {
    rbt_normaal->setAutoExclusive(false);
    rbt_vrijkomen->setAutoExclusive(false);
    rbt_normaal->setChecked(false);
    rbt_vrijkomen->setChecked(false);
    rbt_normaal->setAutoExclusive(true);
    rbt_vrijkomen->setAutoExclusive(true);
  }
  // VulLijn puts back the old row number, but the entry may have moved or gone, so row i is set
  // afterwards; -1 selects nothing.
  VulLijn();
  QSignalBlocker stil(lst_altstop);
  lst_altstop->setCurrentRow(i);
}

// Serves both radio buttons; only the state of rbt_vrijkomen is read, as the other is its
// opposite.
void Tf_blk3::rbt_vrijkomenClick() {
  if (tonen_) return;
  QListWidgetItem* item = lst_bezetnrs->currentItem();
  if (!item) return;
  const int i = ZoekAlternatief(platform::NaarAnsi(item->text()));
  if (i < 0) return;
  Alternatieven[static_cast<size_t>(i)].Vrijkomen = rbt_vrijkomen->isChecked();
  VulLijn();
}

bool Tf_blk3::BitBtn1Click() {
  // The list is ascending, so equal lengths are neighbours and comparing each entry with the one
  // before finds them. An empty list or a single entry passes.
  for (size_t i = 1; i < Alternatieven.size(); ++i)
    if (Alternatieven[i].Lengte == Alternatieven[i - 1].Lengte) {
      platform::Bericht("Lengte " + std::to_string(Alternatieven[i].Lengte) + " komt meerdere keren voor!",
                        platform::BerichtSoort::Fout);
      return false;
    }
  return true;
}

// Turns each display text back into a detector number, giving for example "12,80,0|15,120,1". A
// length that was stored as 0 comes out as the standard length it was given on reading. No entries
// give an empty text.
std::string Tf_blk3::GeefTekst() const {
  std::string uit;
  for (const TAlternatief& a : Alternatieven)
    uit += (uit.empty() ? "" : "|") + std::to_string(u_prcfil::BezetNaarNummer(a.Melder)) + "," +
           std::to_string(a.Lengte) + "," + (a.Vrijkomen ? "1" : "0");
  return uit;
}

}  // namespace u_f_blk3
