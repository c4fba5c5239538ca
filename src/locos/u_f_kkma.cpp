/*
 * Edits a crane macro as a list of timed key steps. The list items themselves hold the steps:
 * LaadMacro fills them from storage, ToonRegel copies the current row to the input fields, and
 * VerwerkWijziging writes a changed field straight back to that row. The flag vullen_ is raised
 * while code fills the list or the fields, so that the resulting signals are not taken for edits
 * by the user. LaadMacro must run before OK, because it sets the name under which but_okeClick
 * stores the steps.
 */
#include "u_f_kkma.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "ansi.h"
#include "berichten.h"

namespace u_f_kkma {

namespace {

// Text of one action and up to four key codes that count as that action; unused places hold 0. The
// index in the table below doubles as the radio button's id.
struct TKraanActie {
  const char* tekst;
  int toetsen[4];
};

// A recorded step may carry any key of its action; the editor gives the first.
const TKraanActie kActies[kAantalActies] = {
    {"Hijs: naar boven", {38, 104, 0, 0}},   {"Hijs: naar beneden", {40, 98, 0, 0}},
    {"Draai: naar rechts", {39, 102, 0, 0}}, {"Draai: naar links", {37, 100, 0, 0}},
    {"Arm: naar boven", {33, 105, 0, 0}},    {"Arm: naar beneden", {34, 99, 0, 0}},
    {"Magneet: verander", {45, 96, 0, 0}},   {"Stop beweging", {46, 12, 101, 110}},
};

// The item data holds the exact step, with the wait in milliseconds; the visible text is derived
// from it and is not read back.
constexpr int kRolWacht = Qt::UserRole;
constexpr int kRolToets = Qt::UserRole + 1;
constexpr int kRolAantal = Qt::UserRole + 2;

// The list moves a dropped line itself and keeps it selected.
class TMacroLijst : public QListWidget {
 public:
  // Receives the source and target row of a drop.
  std::function<void(int, int)> Verplaats;

 protected:
  // Does not call the base class: it reports the two rows and leaves the move to the callback. The
  // ignore action keeps the view from removing the source row itself after the drag, which would
  // cost a second line.
  void dropEvent(QDropEvent* e) override {
    const int van = currentRow();
    QListWidgetItem* doel = itemAt(e->position().toPoint());
    // A drop on the empty space below the lines counts as a drop on the last row.
    const int naar = doel ? row(doel) : count() - 1;
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
    if (van >= 0 && naar >= 0 && Verplaats) Verplaats(van, naar);
  }
};

}  // namespace

// Searches all key places of each action, so both 40 and 98 give index 1. Zero is filler and
// matches nothing; an unknown key gives -1.
int ActieIndex(int Toets) {
  for (int i = 0; i < kAantalActies; ++i)
    for (int t : kActies[i].toetsen)
      if (t != 0 && t == Toets) return i;
  return -1;
}

std::string ActieTekst(int Toets) {
  const int i = ActieIndex(Toets);
  return i < 0 ? std::string() : kActies[i].tekst;
}

// An index outside the table, such as the -1 of ActieIndex, gives 0.
int EersteToets(int Index) { return Index >= 0 && Index < kAantalActies ? kActies[Index].toetsen[0] : 0; }

std::string RegelTekst(const u_varfil::TKraanMacroStap& Stap) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3.2f", Stap.Tijdsduur / 1000.0);
  std::string tekst = buf;
  while (tekst.size() < 6) tekst.insert(tekst.begin(), '0');
  std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(Stap.Stapgrootte));
  return tekst + "  " + buf + " -> " + ActieTekst(Stap.Toets);
}

Tf_kkma::Tf_kkma(QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_kkma");
  setWindowTitle("Kraan macro: ");
  auto* hoofd = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel("&Lijst met uit te voeren opdrachten", this));
  auto* lijst = new TMacroLijst;
  lijst->setParent(this);
  lijst->Verplaats = [this](int van, int naar) { VerplaatsRegel(van, naar); };
  lst_macroitems = lijst;
  lst_macroitems->setObjectName("lst_macroitems");
  lst_macroitems->setDragDropMode(QAbstractItemView::InternalMove);
  lst_macroitems->setSelectionMode(QAbstractItemView::SingleSelection);
  links->addWidget(lst_macroitems);
  auto* knoppen = new QHBoxLayout;
  but_nieuw = new QPushButton("&Nieuw", this);
  but_verwijder = new QPushButton("&Verwijder", this);
  knoppen->addWidget(but_nieuw);
  knoppen->addWidget(but_verwijder);
  links->addLayout(knoppen);
  hoofd->addLayout(links);

  auto* rechts = new QVBoxLayout;
  rechts->addWidget(new QLabel("&Tijdsduur", this));
  spn_wachttijd = new QDoubleSpinBox(this);
  spn_wachttijd->setObjectName("spn_wachttijd");
  // The upper limit equals 999999 ms, which fits the 32-bit duration of a step.
  spn_wachttijd->setRange(0, 999.999);
  spn_wachttijd->setDecimals(3);
  spn_wachttijd->setSingleStep(0.5);
  rechts->addWidget(spn_wachttijd);
  rechts->addWidget(new QLabel("&Stapgrootte", this));
  spn_aantalstappen = new QSpinBox(this);
  spn_aantalstappen->setObjectName("spn_aantalstappen");
  spn_aantalstappen->setRange(1, 9);
  rechts->addWidget(spn_aantalstappen);
  rgr_zendkey = new QGroupBox("Welke actie te doen", this);
  rgr_zendkey->setObjectName("rgr_zendkey");
  grp_zendkey = new QButtonGroup(this);
  auto* radios = new QVBoxLayout(rgr_zendkey);
  for (int i = 0; i < kAantalActies; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(kActies[i].tekst), rgr_zendkey);
    // The id is the table index, so checkedId can go to EersteToets and ActieIndex can pick the
    // button.
    grp_zendkey->addButton(r, i);
    radios->addWidget(r);
  }
  rechts->addWidget(rgr_zendkey);
  but_oke = new QPushButton("OK", this);
  but_annuleer = new QPushButton("Annuleren", this);
  but_help = new QPushButton("&Help", this);
  for (QPushButton* b : {but_oke, but_annuleer, but_help}) rechts->addWidget(b);
  hoofd->addLayout(rechts);

  QObject::connect(lst_macroitems, &QListWidget::currentRowChanged, this, [this] { ToonRegel(); });
  QObject::connect(spn_wachttijd, &QDoubleSpinBox::valueChanged, this, [this] { VerwerkWijziging(); });
  QObject::connect(spn_aantalstappen, &QSpinBox::valueChanged, this, [this] { VerwerkWijziging(); });
  // idClicked comes from a click only, not from setChecked, whereas valueChanged of the spin boxes
  // also fires when code sets a value.
  QObject::connect(grp_zendkey, &QButtonGroup::idClicked, this, [this] { VerwerkWijziging(); });
  QObject::connect(but_nieuw, &QPushButton::clicked, this, [this] { but_nieuwClick(); });
  QObject::connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_annuleer, &QPushButton::clicked, this, &QDialog::reject);
  ZetEnabled();
}

void Tf_kkma::LaadMacro(const std::string& Naam) {
  naam_ = Naam;
  u_varfil::TKkmaLijst stappen;
  u_varfil::LeesKkma(Naam, &stappen);
  vullen_ = true;
  lst_macroitems->clear();
  for (const auto& s : stappen) {
    lst_macroitems->addItem(QString());
    ZetStap(lst_macroitems->count() - 1, s);
  }
  vullen_ = false;
  // Done after vullen_ is lowered, since ToonRegel leaves the fields alone while it is up.
  if (lst_macroitems->count() > 0) lst_macroitems->setCurrentRow(0);
  setWindowTitle(platform::NaarQString("Kraan macro: " + Naam));
  ZetEnabled();
}

void Tf_kkma::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (lst_macroitems->currentRow() < 0 && lst_macroitems->count() > 0) lst_macroitems->setCurrentRow(0);
}

u_varfil::TKkmaLijst Tf_kkma::Stappen() const {
  u_varfil::TKkmaLijst lijst;
  for (int i = 0; i < lst_macroitems->count(); ++i) lijst.push_back(Stap(i));
  return lijst;
}

// Rij must be an existing row, as the item is used without a test.
u_varfil::TKraanMacroStap Tf_kkma::Stap(int Rij) const {
  const QListWidgetItem* it = lst_macroitems->item(Rij);
  u_varfil::TKraanMacroStap s;
  s.Tijdsduur = it->data(kRolWacht).toInt();
  s.Toets = static_cast<uint16_t>(it->data(kRolToets).toInt());
  s.Stapgrootte = static_cast<uint8_t>(it->data(kRolAantal).toInt());
  return s;
}

// Sets data and text together, so the line shown always matches the step stored.
void Tf_kkma::ZetStap(int Rij, const u_varfil::TKraanMacroStap& Stap) {
  QListWidgetItem* it = lst_macroitems->item(Rij);
  it->setData(kRolWacht, Stap.Tijdsduur);
  it->setData(kRolToets, static_cast<int>(Stap.Toets));
  it->setData(kRolAantal, static_cast<int>(Stap.Stapgrootte));
  it->setText(platform::NaarQString(RegelTekst(Stap)));
}

void Tf_kkma::ToonRegel() {
  const int rij = lst_macroitems->currentRow();
  if (rij >= 0 && !vullen_) {
    const u_varfil::TKraanMacroStap s = Stap(rij);
    // Without the flag the first setValue would run VerwerkWijziging, which would write the
    // previous row's step size and action into the newly chosen row.
    vullen_ = true;
    spn_wachttijd->setValue(s.Tijdsduur / 1000.0);
    spn_aantalstappen->setValue(s.Stapgrootte);
    const int actie = ActieIndex(s.Toets);
    if (actie >= 0) {
      grp_zendkey->button(actie)->setChecked(true);
    } else if (QAbstractButton* b = grp_zendkey->checkedButton()) {
      // An exclusive group does not let its checked button be switched off, so exclusivity is
      // lifted for a moment to show a key without an action.
      grp_zendkey->setExclusive(false);
      b->setChecked(false);
      grp_zendkey->setExclusive(true);
    }
    vullen_ = false;
  }
  ZetEnabled();
}

// Rewrites the whole step from the fields, whichever one changed. A step recorded with key 104
// therefore gets 38, the first key of the same action, even when just its time is edited.
void Tf_kkma::VerwerkWijziging() {
  const int rij = lst_macroitems->currentRow();
  if (vullen_ || rij < 0) return;
  u_varfil::TKraanMacroStap s = Stap(rij);
  s.Stapgrootte = static_cast<uint8_t>(spn_aantalstappen->value());
  // Rounding matters: 1.005 * 1000.0 falls just below 1005 in floating point, and truncation would
  // store 1004.
  s.Tijdsduur = static_cast<int32_t>(std::lround(spn_wachttijd->value() * 1000.0));
  // A step whose key is no action keeps it until an action is chosen.
  if (grp_zendkey->checkedId() >= 0) s.Toets = static_cast<uint16_t>(EersteToets(grp_zendkey->checkedId()));
  ZetStap(rij, s);
}

void Tf_kkma::but_nieuwClick() {
  u_varfil::TKraanMacroStap s;
  s.Stapgrootte = 1;
  s.Tijdsduur = 1000;
  s.Toets = 38;
  vullen_ = true;
  lst_macroitems->addItem(QString());
  ZetStap(lst_macroitems->count() - 1, s);
  vullen_ = false;
  lst_macroitems->setCurrentRow(lst_macroitems->count() - 1);
  // Called explicitly because setCurrentRow gives no signal if the new row had already become
  // current while vullen_ was up.
  ToonRegel();
}

void Tf_kkma::but_verwijderClick() {
  const int rij = lst_macroitems->currentRow();
  if (rij < 0) return;
  // takeItem hands the item over to the caller, which must delete it.
  delete lst_macroitems->takeItem(rij);
  // Selects the line that moved up, or the new last one: removing row 2 of three selects min(2, 1)
  // = 1.
  if (lst_macroitems->count() > 0) lst_macroitems->setCurrentRow(std::min(rij, lst_macroitems->count() - 1));
  ToonRegel();
}

// Naar is the row where the line ends up, counted after its removal. With A B C D, moving 0 to 2
// gives B C A D, and moving 3 to 1 gives A D B C.
void Tf_kkma::VerplaatsRegel(int Van, int Naar) {
  const int n = lst_macroitems->count();
  if (Van < 0 || Van >= n || Naar < 0 || Naar >= n || Van == Naar) return;
  vullen_ = true;
  QListWidgetItem* it = lst_macroitems->takeItem(Van);
  lst_macroitems->insertItem(Naar, it);
  vullen_ = false;
  lst_macroitems->setCurrentRow(Naar);
  ToonRegel();
}

// An empty list deletes the stored macro instead of writing one without steps. If storing throws,
// the dialog stays open with the steps intact, so the user can try again.
void Tf_kkma::but_okeClick() {
  const u_varfil::TKkmaLijst stappen = Stappen();
  try {
    if (stappen.empty())
      u_varfil::VerwijderKkma(naam_);
    else
      u_varfil::SchrijfKkma(naam_, stappen);
  } catch (const std::exception& e) {
    platform::Bericht("Het macro kon niet worden opgeslagen: " + std::string(e.what()), platform::BerichtSoort::Fout);
    return;
  }
  accept();
}

// Without a current row there is no step to edit or remove; New and OK stay usable, so a macro can
// be started or emptied.
void Tf_kkma::ZetEnabled() {
  const bool regel = lst_macroitems->currentRow() >= 0;
  for (QWidget* w : {static_cast<QWidget*>(but_verwijder), static_cast<QWidget*>(spn_wachttijd),
                     static_cast<QWidget*>(spn_aantalstappen), static_cast<QWidget*>(rgr_zendkey)})
    w->setEnabled(regel);
}

}  // namespace u_f_kkma
