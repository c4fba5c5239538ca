// The occupancy points dialog.
#include "u_f_blkbzt.h"

#include <QComboBox>
#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_blkbzt {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// The order is fixed: Teken uses these positions from 0, while StringGrid1MouseUp and PasToe use
// the same rows from 1. Only the first rijen_ names are shown, so optional rows must stay at the
// end.
constexpr const char* kRijTeksten[] = {"Bezetmeldpunt",       "Vrijkomen bezetmelder",  "Geef vorig blok vrij",
                                       "Stap +/-",            "Start afrem gemiddelde", "Start afrem minimum",
                                       "Start wisselstraatbep.", "Afstand in cm",       "Gereden tijd in sec"};

}  // namespace

Tf_blkbzt::Tf_blkbzt(QWidget* Ouder, u_bztpunten::TOpties Opties) : QDialog(Ouder), opties_(std::move(Opties)) {
  setObjectName("f_blkbzt");
  setWindowTitle(NaarQString("Bezetmeldpunten"));
  basisTitel_ = "Bezetmeldpunten";
  // Five rows as a base, seven with Uitgebreid, nine with Virtueel as well; Virtueel alone adds no
  // rows.
  rijen_ = 5 + (opties_.Uitgebreid ? (opties_.Virtueel ? 4 : 2) : 0);
  auto* l = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(rijen_, 1, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < rijen_; ++r) StringGrid1->setVerticalHeaderItem(r, new QTableWidgetItem(NaarQString(kRijTeksten[r])));
  StringGrid1->horizontalHeader()->setSectionsMovable(true);
  l->addWidget(StringGrid1);
  // The editors are children of the viewport, so the rectangle of a cell can be used as their
  // geometry without conversion.
  cmb_bezetmeld = new QComboBox(StringGrid1->viewport());
  cmb_bezetmeld->addItem("-");
  if (opties_.Virtueel) cmb_bezetmeld->addItem(NaarQString(u_bztpunten::kRijden));
  std::vector<std::string> melders;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &melders, 0, false);
  } catch (const std::exception&) {
    // A failure discards a partly filled list; the fixed choices added above remain.
    melders.clear();
  }
  for (const std::string& m : melders) cmb_bezetmeld->addItem(NaarQString(m));
  cmb_janee = new QComboBox(StringGrid1->viewport());
  // "Ja" must stay at index 0, because PasToe reads index 0 as on.
  cmb_janee->addItem(NaarQString("Ja"));
  cmb_janee->addItem("-");
  spn_stappm = new QSpinBox(StringGrid1->viewport());
  spn_stappm->setRange(-31, 31);
  spn_divers = new QSpinBox(StringGrid1->viewport());
  VerbergEditors();
  auto* oke = new QPushButton(NaarQString("OK"), this);
  auto* annuleer = new QPushButton(NaarQString("Annuleren"), this);
  l->addWidget(oke);
  l->addWidget(annuleer);
  connect(oke, &QPushButton::clicked, this, [this] {
    if (but_okeClick()) accept();
  });
  connect(annuleer, &QPushButton::clicked, this, &QDialog::reject);
  // Qt counts cells from 0, the methods here from 1, so one is added to both.
  connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int r, int k) { StringGrid1MouseUp(r + 1, k + 1); });
  // The activated signal comes only from a choice by the user. The spin boxes below use
  // valueChanged, which also fires when code sets them, so loading them needs a blocker.
  connect(cmb_bezetmeld, &QComboBox::activated, this, [this] { PasToe(); });
  pop_bezetpunt = new QMenu(this);
  pop_b_kopieer = pop_bezetpunt->addAction(NaarQString("Kopieer"));
  pop_b_plakken = pop_bezetpunt->addAction(NaarQString("Plakken"));
  pop_b_kopieer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  pop_b_plakken->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  for (QAction* a : {pop_b_kopieer, pop_b_plakken}) {
    // The keys work while the list has the focus.
    a->setShortcutContext(Qt::WidgetShortcut);
    cmb_bezetmeld->addAction(a);
  }
  connect(pop_b_kopieer, &QAction::triggered, this, [this] { pop_b_kopieerClick(); });
  connect(pop_b_plakken, &QAction::triggered, this, [this] { pop_b_plakkenClick(); });
  cmb_bezetmeld->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cmb_bezetmeld, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    pop_bezetpuntPopup();
    pop_bezetpunt->popup(cmb_bezetmeld->mapToGlobal(p));
  });
  pop_bezetpuntPopup();
  connect(cmb_janee, &QComboBox::activated, this, [this] { PasToe(); });
  connect(spn_stappm, &QSpinBox::valueChanged, this, [this] { PasToe(); });
  connect(spn_divers, &QSpinBox::valueChanged, this, [this] { PasToe(); });
  connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int van, int naar) {
    // The grid always shows the points in their stored order: its own move
    // is undone and applied to the points instead.
    {
      // Moving the section back would otherwise signal sectionMoved and enter this handler again.
      // A drag from 0 to 2 is undone by moving 2 to 0 and then passed on as 1 to 3.
      const QSignalBlocker stil(StringGrid1->horizontalHeader());
      StringGrid1->horizontalHeader()->moveSection(naar, van);
    }
    StringGrid1ColumnMoved(van + 1, naar + 1);
  });
}

void Tf_blkbzt::VerbergEditors() {
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_bezetmeld, cmb_janee, spn_stappm, spn_divers}) w->hide();
}

// The suffix is added to the basic title each time, so a new suffix replaces the last one.
void Tf_blkbzt::ZetTitel(const std::string& Achtervoegsel) {
  setWindowTitle(NaarQString(basisTitel_ + Achtervoegsel));
}

void Tf_blkbzt::LeesPunten(const std::string& Tekst) {
  // A copied detector does not survive the loading of other points, and the popup call disables
  // pasting to match. The editors are hidden because they belong to a cell of the old points.
  GekopieerdeMelder.clear();
  pop_bezetpuntPopup();
  VerbergEditors();
  Punten = u_bztpunten::Lees(Tekst, opties_);
  Teken();
}

std::string Tf_blkbzt::GeefPunten() const { return u_bztpunten::Schrijf(Punten, opties_); }

void Tf_blkbzt::Teken() {
  // One empty column follows the points as the place to add another, until kMaxPunten is reached:
  // three points give four columns.
  const int kolommen = static_cast<int>(Punten.size()) + (Punten.size() < u_bztpunten::kMaxPunten ? 1 : 0);
  StringGrid1->setColumnCount(std::max(1, kolommen));
  auto jaNee = [](bool b) { return QString(b ? "Ja" : "-"); };
  for (int k = 0; k < StringGrid1->columnCount(); ++k) {
    StringGrid1->setHorizontalHeaderItem(k, new QTableWidgetItem(QString("%1e punt").arg(k + 1)));
    const bool punt = k < static_cast<int>(Punten.size());
    // Empty cells get an item too, since StringGrid1MouseUp uses the item of a clicked cell
    // without testing for null. The table owns the items, and setItem deletes the one it replaces.
    for (int r = 0; r < rijen_; ++r) {
      QString t;
      if (punt) {
        const auto& p = Punten[static_cast<size_t>(k)];
        switch (r) {
          case 0: t = NaarQString(p.Melder); break;
          case 1: t = jaNee(p.Vrij); break;
          case 2: t = jaNee(p.GeefVorigVrij); break;
          case 3: t = QString::number(p.Stap); break;
          case 4: t = jaNee(p.AfremGemiddeld); break;
          case 5: t = jaNee(p.AfremMinimum); break;
          case 6: t = jaNee(p.StartWisselstraat); break;
          // A distance or time of 0 is shown as "-".
          case 7: t = p.Afstand ? QString::number(p.Afstand) : "-"; break;
          case 8: t = p.Tijd ? QString::number(p.Tijd) : "-"; break;
          default: break;
        }
      }
      StringGrid1->setItem(r, k, new QTableWidgetItem(t));
    }
  }
  PasBreedteAan();
}

void Tf_blkbzt::PasBreedteAan() {
  // Every point's column in view beside the row names, and every row:
  // within the screen, where the grid scrolls instead.
  StringGrid1->resizeColumnsToContents();
  QHeaderView* kop = StringGrid1->horizontalHeader();
  int b = StringGrid1->verticalHeader()->sizeHint().width() + 2 * StringGrid1->frameWidth() + 4;
  for (int k = 0; k < StringGrid1->columnCount(); ++k) {
    // Columns fitted to their contents are widened to at least 70, and b adds the width they
    // really have: four narrow columns add 280 to the row names and frame.
    StringGrid1->setColumnWidth(k, std::max(StringGrid1->columnWidth(k), 70));
    b += StringGrid1->columnWidth(k);
  }
  int h = kop->sizeHint().height() + 2 * StringGrid1->frameWidth() + 4;
  for (int r = 0; r < StringGrid1->rowCount(); ++r) h += StringGrid1->rowHeight(r);
  // Without a screen of its own the dialog takes the primary one; with neither, the size is not
  // limited.
  if (const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen()) {
    b = std::min(b, scherm->availableGeometry().width() - 60);
    h = std::min(h, scherm->availableGeometry().height() - 160);
  }
  StringGrid1->setMinimumSize(std::max(b, 100), std::max(h, 60));
}

// Opens the editor that fits the clicked row over the cell and loads it with the current value.
// Rij and Kolom count from 1. Loading must not signal, or PasToe would write back while the user
// has changed nothing.
void Tf_blkbzt::StringGrid1MouseUp(int Rij, int Kolom) {
  VerbergEditors();
  if (Rij < 1 || Kolom < 1 || Rij > rijen_) return;
  const bool punt = Kolom <= static_cast<int>(Punten.size());
  // The empty column accepts only the detector row, because choosing a detector is what creates
  // the point.
  if (Rij > 1 && !punt) return;
  if (Kolom > u_bztpunten::kMaxPunten) return;
  // PasToe writes to the cell remembered here, not to the table's selection.
  rij_ = Rij;
  kolom_ = Kolom;
  const QRect cel = StringGrid1->visualItemRect(StringGrid1->item(Rij - 1, Kolom - 1));
  QWidget* editor = nullptr;
  const u_bztpunten::TBezetmeldPunt* p = punt ? &Punten[static_cast<size_t>(Kolom - 1)] : nullptr;
  auto kies = [](QComboBox* c, const QString& t) {
    const QSignalBlocker stil(c);
    // A text missing from the list makes findText return -1, which becomes the first choice.
    c->setCurrentIndex(std::max(0, c->findText(t)));
  };
  switch (Rij) {
    case 1:
      kies(cmb_bezetmeld, p ? NaarQString(p->Melder) : QString("-"));
      editor = cmb_bezetmeld;
      break;
    case 2:
      // A kRijden point refuses this row with a message; for other points the case goes on to the
      // Ja/- editor.
      if (p && p->Melder == u_bztpunten::kRijden) {
        platform::Bericht("Deze optie is ongeldig bij het gekozen bezetmeldpunt!", platform::BerichtSoort::Fout,
                          platform::mbOK);
        return;
      }
      [[fallthrough]];
    case 3: case 5: case 6: case 7:
      kies(cmb_janee, StringGrid1->item(Rij - 1, Kolom - 1)->text());
      editor = cmb_janee;
      break;
    case 4: {
      const QSignalBlocker stil(spn_stappm);
      spn_stappm->setValue(p ? p->Stap : 0);
      editor = spn_stappm;
      break;
    }
    case 8: case 9: {
      // Distance and time can be edited only for a kRijden point.
      if (!p || p->Melder != u_bztpunten::kRijden) return;
      // The blocker must come before setRange, which can change the value by itself: going from a
      // distance of 800 to the time row pulls it down to 600 and would signal.
      const QSignalBlocker stil(spn_divers);
      spn_divers->setRange(0, Rij == 8 ? 999 : 600);
      spn_divers->setValue(Rij == 8 ? p->Afstand : p->Tijd);
      editor = spn_divers;
      break;
    }
    default:
      return;
  }
  editor->setGeometry(cel);
  editor->show();
}

void Tf_blkbzt::pop_bezetpuntPopup() { pop_b_plakken->setEnabled(!GekopieerdeMelder.empty()); }

void Tf_blkbzt::pop_b_kopieerClick() {
  GekopieerdeMelder = NaarAnsi(cmb_bezetmeld->currentText());
  pop_bezetpuntPopup();  // Ctrl+V works from now on
}

// Selecting by code does not fire activated, so PasToe is called directly. A copied text that is
// no longer in the list changes nothing.
void Tf_blkbzt::pop_b_plakkenClick() {
  if (GekopieerdeMelder.empty()) return;
  const int i = cmb_bezetmeld->findText(NaarQString(GekopieerdeMelder));
  if (i < 0) return;
  cmb_bezetmeld->setCurrentIndex(i);
  PasToe();
}

// Writes the value of the open editor to the point under rij_ and kolom_, then redraws the table.
// A kolom_ below 1 means there is no cell to write to.
void Tf_blkbzt::PasToe() {
  if (kolom_ < 1) return;
  const size_t i = static_cast<size_t>(kolom_ - 1);
  switch (rij_) {
    case 1:
      // Here i may equal the number of points, for the empty column, so the whole list is passed
      // instead of one point. The other direct writes test i first.
      u_bztpunten::ZetMelder(Punten, i, NaarAnsi(cmb_bezetmeld->currentText()));
      if (cmb_bezetmeld->currentText() == "-") VerbergEditors();
      break;
    case 2:
      if (i < Punten.size()) Punten[i].Vrij = cmb_janee->currentIndex() == 0;
      break;
    case 3: case 5: case 6: case 7:
      // The flag is given by its row number: 3, 5, 6 or 7. When ZetVlag refuses to switch it off,
      // the box goes back to "Ja" after the message.
      if (!u_bztpunten::ZetVlag(Punten, i, rij_ == 3 ? 3 : rij_ == 5 ? 5 : rij_, cmb_janee->currentIndex() == 0)) {
        platform::Bericht("Deze optie mag niet op deze manier worden uitgezet.\nZet de optie in een andere kolom aan.",
                          platform::BerichtSoort::Fout, platform::mbOK, 96200);
        const QSignalBlocker stil(cmb_janee);
        cmb_janee->setCurrentIndex(0);
      }
      break;
    case 4:
      if (i < Punten.size()) Punten[i].Stap = spn_stappm->value();
      break;
    case 8:
      if (i < Punten.size()) Punten[i].Afstand = spn_divers->value();
      break;
    case 9:
      if (i < Punten.size()) Punten[i].Tijd = spn_divers->value();
      break;
    default:
      break;
  }
  // Runs after a refusal as well, so the cells always show what the points hold.
  Teken();
}

void Tf_blkbzt::StringGrid1ColumnMoved(int Van, int Naar) {
  // An open editor would be left over a cell that now shows another point.
  VerbergEditors();
  const int n = static_cast<int>(Punten.size());
  if (Van < 1 || Van > n) return;
  // A drop on the trailing empty column counts only when all ten exist.
  if (Naar > n) return;
  u_bztpunten::Verplaats(Punten, static_cast<size_t>(Van - 1), static_cast<size_t>(Naar - 1));
  // The remembered column follows the moved point.
  kolom_ = Naar;
  Teken();
}

// An empty text from Controleer means the points are accepted. Otherwise that text is shown and
// false keeps the dialog open with its points unchanged.
bool Tf_blkbzt::but_okeClick() {
  const std::string fout = u_bztpunten::Controleer(Punten, opties_.Uitgebreid);
  if (fout.empty()) return true;
  platform::Bericht(fout, platform::BerichtSoort::Fout, platform::mbOK);
  return false;
}

}  // namespace u_f_blkbzt
