/*
 * A modal dialog for the extra data of an extended level crossing: four series of detectors and
 * block pairs, a minimum delay and three options. ZetOverweg spreads a stored text over the
 * controls and GeefOverweg builds it again from them. In between, the operator drags copies from
 * the two source lists into the series; the series lists pass drops and the Delete key to the
 * dialog, which makes the change. A block pair is told from a detector by its key under kPaarRol,
 * and loading, storing and the check on OK all depend on that.
 */
#include "u_f_acex.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"

namespace u_f_acex {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;

// The block pair of an item ("van|naar"); empty for a detector.
constexpr int kPaarRol = Qt::UserRole + 3;

// One series as a list that does not change its own contents: it translates mouse and keyboard
// into calls on the dialog. The dialog is also its Qt parent, so d_ stays valid as long as the
// list exists.
class TSerieLijst : public QListWidget {
 public:
  TSerieLijst(QWidget* ouder, Tf_acex* d, int serie) : QListWidget(ouder), d_(d), serie_(serie) {
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
  }

 protected:
  void dropEvent(QDropEvent* e) override {
    auto* bron = qobject_cast<QListWidget*>(e->source());
    // A drag within the list moves the current row to the row under the mouse; on the empty area
    // itemAt finds nothing and the order stays. Drops from another series fall through both
    // branches and change nothing.
    if (bron == this) {
      QListWidgetItem* doel = itemAt(e->position().toPoint());
      if (doel && currentRow() >= 0) d_->VerplaatsInSerie(serie_, currentRow(), row(doel));
    } else if (bron == d_->lst_bezetmelders || bron == d_->lst_vannaar) {
      d_->SleepNaarSerie(serie_, bron);
    }
    // Must not be a move action: after a move Qt removes the dragged rows from the source list,
    // which would delete the item just moved or empty the source lists.
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Delete) return d_->VerwijderUitSerie(serie_);
    QListWidget::keyPressEvent(e);
  }

 private:
  Tf_acex* d_;
  int serie_;
};

// Compares the full text, case included.
bool HeeftTekst(const QListWidget* l, const QString& t) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->text() == t) return true;
  return false;
}

}  // namespace

Tf_acex::Tf_acex(QWidget* Owner, const std::vector<std::string>& Bezetmelders) : QDialog(Owner) {
  setObjectName("f_acex");
  setWindowTitle(NaarQString("Aanvulling uitgebreide overweg"));
  setModal(true);
  auto* laag = new QGridLayout(this);
  lst_bezetmelders = new QListWidget(this);
  lst_bezetmelders->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lst_bezetmelders->setDragEnabled(true);
  for (const std::string& t : Bezetmelders) lst_bezetmelders->addItem(NaarQString(t));
  lst_vannaar = new QListWidget(this);
  lst_vannaar->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lst_vannaar->setDragEnabled(true);
  u_prcfil::TVanNaarLijst paren;
  // When the pairs cannot be determined the dialog still opens, with whatever reached the list
  // before the exception.
  try {
    u_prcfil::BepaalBlokVanNaar(paren, false);
  } catch (const std::exception&) {
  }
  for (const auto& p : paren) {
    if (!p.rec) continue;
    auto* item = new QListWidgetItem(
        NaarQString(std::to_string(p.rec->BlokNrVan) + " -> " + std::to_string(p.rec->BlokNrNaar)));
    // The operator sees block numbers, the key holds block ids: numbers 12 and 15 with ids 3 and 8
    // show as "12 -> 15" and are kept as "3|8".
    item->setData(kPaarRol, NaarQString(std::to_string(p.rec->BlokIdVan) + "|" + std::to_string(p.rec->BlokIdNaar)));
    lst_vannaar->addItem(item);
  }
  laag->addWidget(new QLabel(NaarQString("&Bezetmelders"), this), 0, 0);
  laag->addWidget(lst_bezetmelders, 1, 0);
  laag->addWidget(new QLabel(NaarQString("&Extra voorwaarde"), this), 2, 0);
  laag->addWidget(lst_vannaar, 3, 0);
  // Series count from 0 in the code and from 1 on screen. The button's lambda captures s by value,
  // because the loop variable is gone when the click comes.
  for (int s = 0; s < 4; ++s) {
    lst_serie[static_cast<size_t>(s)] = new TSerieLijst(this, this, s);
    but_schoon[static_cast<size_t>(s)] = new QPushButton(NaarQString("Schoon"), this);
    laag->addWidget(new QLabel(NaarQString("Serie &" + std::to_string(s + 1)), this), 0, s + 1);
    laag->addWidget(lst_serie[static_cast<size_t>(s)], 1, s + 1, 3, 1);
    laag->addWidget(but_schoon[static_cast<size_t>(s)], 4, s + 1);
    connect(but_schoon[static_cast<size_t>(s)], &QPushButton::clicked, this,
            [this, s] { lst_serie[static_cast<size_t>(s)]->clear(); });
  }
  spn_vertragingminimaal = new QSpinBox(this);
  spn_vertragingminimaal->setRange(0, 99);
  chk_hiaat = new QCheckBox(NaarQString("&Hiaat tussen bezetmelders is toegestaan (behalve eerste twee)"), this);
  chk_notfirst = new QCheckBox(NaarQString("Eerste bezetmelder doet niet mee bij controle \"gesloten\""), this);
  chk_sluitoptwee = new QCheckBox(NaarQString("Sluit overweg: alleen controle eerste twee bezetmeldpunten"), this);
  laag->addWidget(new QLabel(NaarQString("&Vertrekvertraging minimaal (seconde)"), this), 5, 0);
  laag->addWidget(spn_vertragingminimaal, 5, 1);
  laag->addWidget(chk_hiaat, 6, 0, 1, 5);
  laag->addWidget(chk_notfirst, 7, 0, 1, 5);
  laag->addWidget(chk_sluitoptwee, 8, 0, 1, 5);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(NaarQString("OK"), this);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  laag->addLayout(knoppen, 9, 0, 1, 5);
  // OK passes through the check of the series first; Annuleren closes without it.
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fields are found by position: four series, delay, "h", "f", "2". So "101,102,3~8||||5|h||2" puts
// two detectors and a pair in series 1, sets the delay to 5 and ticks the first and last option.
// The controls are reset first, so a short or empty text leaves no values from an earlier
// crossing.
void Tf_acex::ZetOverweg(const std::string& Tekst) {
  for (QListWidget* l : lst_serie) l->clear();
  spn_vertragingminimaal->setValue(0);
  chk_hiaat->setChecked(false);
  chk_notfirst->setChecked(false);
  chk_sluitoptwee->setChecked(false);
  const std::vector<std::string> velden = platform::Splits(Tekst, '|');
  for (size_t s = 0; s < 4 && s < velden.size(); ++s)
    for (const std::string& deel : platform::Splits(velden[s], ',')) {
      const std::string item = platform::Trim(deel);
      if (item.empty()) continue;
      const size_t tilde = item.find('~');
      if (tilde != std::string::npos) {
        // The text writes a pair with a tilde because the bar already separates fields; "3~8"
        // becomes the key "3|8" again.
        const QString sleutel = NaarQString(item.substr(0, tilde) + "|" + item.substr(tilde + 1));
        for (int i = 0; i < lst_vannaar->count(); ++i)
          if (lst_vannaar->item(i)->data(kPaarRol).toString() == sleutel) {
            // The series gets a copy, so the pair stays on offer for the other series. A key that
            // is not on offer adds nothing.
            auto* kopie = new QListWidgetItem(lst_vannaar->item(i)->text());
            kopie->setData(kPaarRol, sleutel);
            lst_serie[s]->addItem(kopie);
            break;
          }
        continue;
      }
      // A detector that does not read as a number, or is not offered, is dropped.
      std::string tekst;
      try {
        tekst = u_prcfil::BezetNaarString(std::stoi(item));
      } catch (const std::exception&) {
        continue;
      }
      if (HeeftTekst(lst_bezetmelders, NaarQString(tekst))) lst_serie[s]->addItem(NaarQString(tekst));
    }
  if (velden.size() > 4) {
    try {
      // Kept within the range of the spin box: 140 becomes 99. An empty field makes stoi throw and
      // ends as 0.
      spn_vertragingminimaal->setValue(std::clamp(std::stoi(velden[4]), 0, 99));
    } catch (const std::exception&) {
      spn_vertragingminimaal->setValue(0);
    }
  }
  chk_hiaat->setChecked(velden.size() > 5 && velden[5] == "h");
  chk_notfirst->setChecked(velden.size() > 6 && velden[6] == "f");
  chk_sluitoptwee->setChecked(velden.size() > 7 && velden[7] == "2");
}

// Writes the text that ZetOverweg reads, with items in list order. An empty series still writes
// its bar, which keeps the later fields in their place.
std::string Tf_acex::GeefOverweg() const {
  std::string uit;
  bool metPaar = false;
  for (const QListWidget* l : lst_serie) {
    std::string serie;
    for (int i = 0; i < l->count(); ++i) {
      const QListWidgetItem* item = l->item(i);
      std::string tekst;
      const QString paar = item->data(kPaarRol).toString();
      if (!paar.isEmpty()) {
        metPaar = true;
        tekst = NaarAnsi(paar);
        std::replace(tekst.begin(), tekst.end(), '|', '~');
      } else {
        try {
          // A detector whose text cannot be turned into a number is left out; the rest of the
          // series is still written.
          tekst = std::to_string(u_prcfil::BezetNaarNummer(NaarAnsi(item->text())));
        } catch (const std::exception&) {
          continue;
        }
      }
      serie += (serie.empty() ? "" : ",") + tekst;
    }
    uit += serie + "|";
  }
  // Four empty series give exactly four bars. The result is then empty, whatever the delay and the
  // options say.
  if (uit == "||||") return {};
  // The delay is written only when some series holds a block pair; otherwise its field stays empty
  // and loads as 0.
  uit += (metPaar ? std::to_string(spn_vertragingminimaal->value()) : std::string()) + "|";
  uit += std::string(chk_hiaat->isChecked() ? "h" : "") + "|";
  uit += std::string(chk_notfirst->isChecked() ? "f" : "") + "|";
  uit += chk_sluitoptwee->isChecked() ? "2" : "";
  return uit;
}

// Copies the selected items in the order of the source list, not in the order of selection. A text
// already in the series is skipped, so a second drop of the same item adds nothing.
void Tf_acex::SleepNaarSerie(int Serie, QListWidget* Bron) {
  if (Serie < 0 || Serie > 3 || !Bron) return;
  QListWidget* doel = lst_serie[static_cast<size_t>(Serie)];
  for (int i = 0; i < Bron->count(); ++i) {
    QListWidgetItem* item = Bron->item(i);
    if (!item->isSelected() || HeeftTekst(doel, item->text())) continue;
    auto* kopie = new QListWidgetItem(item->text());
    // A detector has no value under this role, so its copy stays recognisable as a detector.
    kopie->setData(kPaarRol, item->data(kPaarRol));
    doel->addItem(kopie);
  }
}

void Tf_acex::VerplaatsInSerie(int Serie, int Van, int Naar) {
  if (Serie < 0 || Serie > 3) return;
  QListWidget* l = lst_serie[static_cast<size_t>(Serie)];
  if (Van < 0 || Van >= l->count() || Naar < 0 || Naar >= l->count() || Van == Naar) return;
  // Naar is the row where the item ends up, in both directions. In A, B, C, D a move from 0 to 2
  // gives B, C, A, D, and a move from 3 to 1 gives A, D, B, C.
  QListWidgetItem* item = l->takeItem(Van);
  l->insertItem(Naar, item);
  l->setCurrentItem(item);
}

void Tf_acex::VerwijderUitSerie(int Serie) {
  if (Serie < 0 || Serie > 3) return;
  QListWidget* l = lst_serie[static_cast<size_t>(Serie)];
  const int rij = l->currentRow();
  if (rij < 0) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete l->takeItem(rij);
  // The selection stays on the same row so that Delete can be pressed again; after removing row 2
  // of three it goes to row 1.
  if (l->count() > 0) l->setCurrentRow(std::min(rij, l->count() - 1));
}

// A series may be empty, but a filled one needs at least two detectors. Block pairs do not count:
// one detector with two pairs is refused. The first series that fails is reported and the dialog
// stays open with its contents.
void Tf_acex::but_okeClick() {
  for (size_t s = 0; s < 4; ++s) {
    const QListWidget* l = lst_serie[s];
    if (l->count() == 0) continue;
    int melders = 0;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->data(kPaarRol).toString().isEmpty()) ++melders;
    if (melders < 2) {
      platform::Bericht("Bij serie " + std::to_string(s + 1) + " is slechts 1 bezetmeldpunt ingevuld!",
                        platform::BerichtSoort::Fout);
      return;
    }
  }
  accept();
}

}  // namespace u_f_acex
