// The route page of the tools window: the items of the shown route, its
// speed restriction with the point where it ends, the next signal, the
// other options, and copying, pasting and emptying whole routes.
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bnvs.h"
#include "u_f_bnwb.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_bntl {

namespace {

QString QS(const std::string& s) { return platform::NaarQString(s); }

// Routes reach these methods as const void*, and the cast is unchecked, so a caller must pass a
// TWisselStr pointer or null. Null stays null and is tested by the methods that use the result.
u_f_baan::TWisselStr* Straat(const void* s) {
  return static_cast<u_f_baan::TWisselStr*>(const_cast<void*>(s));
}

// Runs a route handler and keeps an exception inside it.
template <typename F>
void StraatVeilig(const char* Naam, F&& f) {
  // Only exceptions derived from std::exception stop here. What the handler changed before the
  // throw stays changed, since nothing is rolled back.
  try {
    f();
  } catch (const std::exception& e) {
    platform::LogRegel(std::string(Naam) + ": " + e.what());
  }
}

// Marks set by the page are no clicks of the user: the designer ignores the
// element messages they cause.
class TStilKiezen {
 public:
  // The old value is put back rather than false, so these guards can nest: VolgGelijkeWissels sets
  // one while VerwerkWisselsInStraat holds its own, and the flag stays true until the outer one
  // ends.
  explicit TStilKiezen(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  ~TStilKiezen() { vlag_ = oud_; }
  TStilKiezen(const TStilKiezen&) = delete;
  TStilKiezen& operator=(const TStilKiezen&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};

// The number right-aligned in six positions, for sorting signal entries.
std::string Zes(int n) {
  // The padding makes text order equal to number order: "     9" sorts before "    10", while a
  // bare "10" would sort before "9". A text of six characters or more is returned unpadded.
  std::string t = std::to_string(n);
  if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
  return t;
}

}  // namespace

// Builds the controls below the item list and connects them to their handlers. The item list and
// both number lists must already exist, and the parent of lst_straten must have a QVBoxLayout,
// because the cast does not check it.
void Tf_bntl::MaakStraatPagina() {
  QWidget* straten = lst_straten->parentWidget();
  auto* f = new QFormLayout;
  static_cast<QVBoxLayout*>(straten->layout())->addLayout(f);
  cmb_seinkoppelwstr = new QComboBox;
  f->addRow(QS("Volgend sein"), cmb_seinkoppelwstr);
  // A combo box sends activated for a choice by the user and not for setCurrentIndex, so code that
  // sets an entry must call the handler itself when it wants the effect.
  QObject::connect(cmb_seinkoppelwstr, &QComboBox::activated, this, [this](int) { cmb_seinkoppelwstrClick(); });
  rbt_straatohwissel = new QRadioButton(QS("Wissel/Lijn"));
  rbt_straatohrangeer = new QRadioButton(QS("(Rangeer)sein"));
  rbt_straatohwissel->setChecked(true);
  f->addRow(new QLabel(QS("Onderhouden van")));
  f->addRow(rbt_straatohwissel);
  f->addRow(rbt_straatohrangeer);
  spn_voorrangsprio = new QSpinBox;
  spn_voorrangsprio->setRange(0, 100);
  // Without keyboard tracking valueChanged waits until typing is finished, so entering 75 does not
  // first store 7 in the route.
  spn_voorrangsprio->setKeyboardTracking(false);
  f->addRow(QS("Voorrangsprioriteit auto"), spn_voorrangsprio);
  // The order of these entries is fixed by the code that uses their index: 0 is no restriction, 1
  // and 2 differ in AltijdMaxSnelheid, and 3 and 4 become StopSnelheidSoort 1 and 2.
  cmb_wisselmaxsnel = new QComboBox;
  for (const char* t : {"Niet van toepassing", "Altijd van toepassing", "Alleen bij stop in volgend blok",
                        "Bij stop --> snelheid minimum", "Bij stop --> snelheid gemiddeld"})
    cmb_wisselmaxsnel->addItem(QS(t));
  f->addRow(QS("Snelheidsbeperking"), cmb_wisselmaxsnel);
  spn_maxsnlhd = new QSpinBox;
  spn_maxsnlhd->setRange(0, 999);
  spn_maxsnlhd->setSingleStep(5);
  spn_maxsnlhd->setKeyboardTracking(false);
  f->addRow(QS("Geijkt (km/uur)"), spn_maxsnlhd);
  cmb_maxsnlhdloc = new QComboBox;
  // Index 5, "N.v.t.", is the entry that cmb_wisselmaxsnelClick forces for the two stop kinds, so
  // a new entry must not shift it.
  for (const char* t : {"Gemiddelde", "Minimum", "1e stap", "2e stap", "3e stap", "N.v.t."})
    cmb_maxsnlhdloc->addItem(QS(t));
  f->addRow(QS("Decoderstap"), cmb_maxsnlhdloc);
  cmb_snlhdophef = new QComboBox;
  f->addRow(QS("Opheffen bij"), cmb_snlhdophef);
  chk_belgkeper = new QCheckBox(QS("Belgisch sein: toon keper (\\/)"));
  chk_remwegtekort = new QCheckBox(QS("Sein: remweg 'naar' blok te kort"));
  f->addRow(chk_belgkeper);
  f->addRow(chk_remwegtekort);
  but_vrijgave = new QPushButton(QS("Vrijgave wisselstraat"));
  but_hccm1 = new QPushButton(QS("Aanvullende blokkaarten"));
  f->addRow(but_vrijgave);
  f->addRow(but_hccm1);
  spn_voorrangsprio->setVisible(u_varia::IsWdqDatabase);

  QObject::connect(but_vrijgave, &QPushButton::clicked, this, [this] { but_vrijgaveClick(); });
  QObject::connect(but_hccm1, &QPushButton::clicked, this, [this] { HCCMExtraBlokClick(but_hccm1); });
  QObject::connect(cmb_wisselmaxsnel, &QComboBox::activated, this, [this](int) { cmb_wisselmaxsnelClick(); });
  // Unlike activated, valueChanged also follows a setValue from code. The KiesWstr test, together
  // with the blockSignals calls elsewhere, keeps filling the field from being stored as an edit.
  QObject::connect(spn_maxsnlhd, &QSpinBox::valueChanged, this, [this](int) {
    if (Baan->KiesWstr) return;
    if (u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1)) {
      s->MaxSnelheid = spn_maxsnlhd->value();
      Baan->Gewijzigd();
    }
  });
  QObject::connect(cmb_maxsnlhdloc, &QComboBox::activated, this, [this](int) { spn_maxsnlhdClick(); });
  QObject::connect(cmb_snlhdophef, &QComboBox::activated, this, [this](int) { spn_maxsnlhdClick(); });
  for (QCheckBox* c : {chk_belgkeper, chk_remwegtekort})
    QObject::connect(c, &QCheckBox::toggled, this, [this](bool) { StraatOptieClick(); });
  QObject::connect(spn_voorrangsprio, &QSpinBox::valueChanged, this, [this](int) { StraatOptieClick(); });
  // One connection serves both directions: the two buttons exclude each other, so this one toggles
  // whichever of them is chosen, and the item list is shown only for the switch and line choice.
  QObject::connect(rbt_straatohrangeer, &QRadioButton::toggled, this, [this](bool) {
    lst_straten->setVisible(rbt_straatohwissel->isChecked());
  });
  lst_straten->setContextMenuPolicy(Qt::CustomContextMenu);
  pop_straten = new QMenu(this);
  pop_kopieerstraat = pop_straten->addAction(QS("Kopieer gehele wisselstraat"));
  pop_plakstraat = pop_straten->addAction(QS("Plak wisselstraat"));
  pop_straten->addSeparator();
  pop_verwijderstraat = pop_straten->addAction(QS("Verwijder wisselstraat"));
  QObject::connect(pop_straten, &QMenu::aboutToShow, this, [this] { pop_stratenPopup(); });
  QObject::connect(pop_kopieerstraat, &QAction::triggered, this, [this] { pop_kopieerstraatClick(); });
  QObject::connect(pop_plakstraat, &QAction::triggered, this, [this] { pop_plakstraatClick(); });
  QObject::connect(pop_verwijderstraat, &QAction::triggered, this, [this] { pop_verwijderstraatClick(); });
  QObject::connect(lst_straten, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { pop_straten->popup(lst_straten->mapToGlobal(p)); });
  pop_wisselstrvlgnr = new QMenu(this);
  for (QComboBox* c : {cmb_straatnr, cmb_handwisstraatnr}) {
    c->setMaxVisibleItems(10);
    c->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets eventFilter see the mouse and key presses that open a number list, and the
    // moment it is left.
    c->installEventFilter(this);
    QObject::connect(c, &QWidget::customContextMenuRequested, this, [this, c](const QPoint& p) {
      // The menu is filled anew at each request, because which numbers have a route can change
      // between two openings.
      VulVolgnrMenu(c);
      pop_wisselstrvlgnr->popup(c->mapToGlobal(p));
    });
  }
  // This has to come last, since it sets the controls created above to their empty and disabled
  // state.
  WisStraatVelden();
}

// The palette and signal filters get the event first, and one that returns true ends the handling
// here. Events that no branch claims go on to the base class.
bool Tf_bntl::eventFilter(QObject* o, QEvent* e) {
  if (PaletFilter(o, e)) return true;
  if (SeinSleepFilter(o, e)) return true;
  // Delete in a side list of the hand routes.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete &&
      (o == lst_handseinlaag || o == lst_handseinhoog)) {
    HandSeinDelete(o == lst_handseinlaag ? 1 : 2);
    return true;
  }
  // An entry of an item list dropped on another entry reorders the route.
  if (e->type() == QEvent::Drop) {
    // Drops arrive at the viewport of a list and not at the list itself, hence the comparison with
    // viewport().
    for (QListWidget* l : {lst_straten, lst_handstraten})
      if (l && o == l->viewport()) {
        // The list never moves the entry itself: the route's item moves with it.
        auto* d = static_cast<QDropEvent*>(e);
        // After a move action the list that started the drag would remove its dragged row, on top
        // of the shift made by StraatItemNeerzetten, and an entry would be lost.
        d->setDropAction(Qt::IgnoreAction);
        d->accept();
        StraatItemNeerzetten(l, d->source(), d->position().toPoint());
        return true;
      }
  }
  // Opening a number list marks the numbers in use; closing it clears them.
  auto* c = qobject_cast<QComboBox*>(o);
  if (c && (c == cmb_straatnr || c == cmb_handwisstraatnr)) {
    // Marking does not consume the event, so the same press still reaches the combo box and opens
    // it.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) MarkeerStraatNummers(c, true);
    if (e->type() == QEvent::FocusOut || e->type() == QEvent::Leave) MarkeerStraatNummers(c, false);
  }
  return QWidget::eventFilter(o, e);
}

// Each text is rebuilt from its index, so marking twice adds no second star and unmarking needs no
// memory of the old text. With a route at index 2 that is not the chosen one, the entry reads "3
// *".
void Tf_bntl::MarkeerStraatNummers(QComboBox* Combo, bool Markeer) {
  const int gekozen = Combo->currentIndex();
  for (int n = 0; n < Combo->count() && n < 10; ++n) {
    std::string t = std::to_string(n + 1);
    if (Markeer && n != gekozen && Baan->GetWisselStraatObject(n)) t += " *";
    Combo->setItemText(n, QS(t));
  }
}

// The menu offers numbers 1 to 10, while the routes are asked for by index 0 to 9. A number in use
// can be selected; a free one becomes a target to move the shown route to.
void Tf_bntl::VulVolgnrMenu(QComboBox* Combo) {
  pop_wisselstrvlgnr->clear();
  const int gekozen = Combo->currentIndex();
  for (int n = 1; n <= 10; ++n) {
    const bool bestaat = Baan->GetWisselStraatObject(n - 1) != nullptr;
    QAction* a = pop_wisselstrvlgnr->addAction(QS((bestaat ? "Selecteer" : "Verplaats naar") + std::string(" volgnr ") +
                                                  std::to_string(n)));
    a->setEnabled(n - 1 != gekozen);
    QObject::connect(a, &QAction::triggered, this, [this, Combo, n] { KiesVolgnr(Combo, n); });
  }
}

// Does what the menu text promised, but looks again whether the number is in use. A number in use
// is shown, with its route left unchanged; a free one is given to the current route, which is
// thereby renumbered.
void Tf_bntl::KiesVolgnr(QComboBox* Combo, int n) {
  StraatVeilig("Tf_bntl.KiesVolgnr", [&] {
    const bool hand = Combo == cmb_handwisstraatnr;
    if (Baan->GetWisselStraatObject(n - 1)) {
      Combo->setCurrentIndex(n - 1);
      // Setting the index sends no activated signal, so the designer must be told here that
      // another route is chosen, through the call that fits the kind of list.
      if (hand)
        Baan->HandStraatPuntGewijzigd();
      else
        Baan->WisselStraatBlokGewijzigd();
      return;
    }
    u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
    if (!s) return;
    // StraatNummer counts from 0: choosing number 4 stores 3, which is also the index in the combo
    // box.
    s->StraatNummer = static_cast<uint8_t>(n - 1);
    Combo->setCurrentIndex(n - 1);
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Pair, points and signals

void Tf_bntl::KiesStraatPaar(const TRecHlp* Paar) {
  if (!Paar) return;
  // The two ids are kept because but_vrijgaveClick and HCCMExtraBlokClick look up the blocks from
  // them later.
  StraatVanId = Paar->VanId;
  StraatNaarId = Paar->NaarId;
  // The list of end points has to be filled before a route of this pair is shown, because
  // ToonStraatVelden derives its entry from the number of entries in that list.
  VulOpheffenBij(Paar->VanId, Paar->NaarId);
  // The lowest number that has a route is chosen; when none of the ten has one, index 0 remains.
  int nummer = 0;
  for (int n = 0; n <= 9; ++n)
    if (Baan->GetWisselStraatObject(n)) {
      nummer = n;
      break;
    }
  cmb_straatnr->setCurrentIndex(nummer);
  Baan->WisselStraatBlokGewijzigd();
}

// Fills the list from the highest point down, behind one entry for the release of the route. With
// three points the entries are release, point 2, point 1 and point 0, so entry j stands for point
// count - j - 1. PuntenTekst gets the same points in the same order, without the release entry,
// for the release dialog. An unknown pair leaves both empty.
void Tf_bntl::VulOpheffenBij(int32_t VanId, int32_t NaarId) {
  cmb_snlhdophef->clear();
  PuntenTekst.clear();
  const TRecHlp* p = ZoekBlokPaar(VanId, NaarId);
  if (!p) return;
  const int n = static_cast<int>(p->Punten.size());
  for (int k = n - 1; k >= 0; --k) {
    const std::string t = PuntOmschrijving(p, k);
    cmb_snlhdophef->addItem(QS(t));
    PuntenTekst += (k == n - 1 ? "" : ",") + t;
  }
  cmb_snlhdophef->insertItem(0, QS("Vrijkomen straat"));
  // Adding to an empty combo box selects its first entry, so the selection must be cleared after
  // filling.
  cmb_snlhdophef->setCurrentIndex(-1);
}

// Offers the signals whose InBlokId is the given block, in order of their exit number. Block 0
// yields no signals, even when a signal has InBlokId 0.
void Tf_bntl::VulVolgendSeinStraat(int32_t BlokId) {
  cmb_seinkoppelwstr->clear();
  std::vector<std::pair<std::string, int32_t>> items;
  for (u_f_baan::TSeinPlus* s : Baan->LijstMetSeinen)
    if (s->InBlokId == BlokId && BlokId != 0) items.emplace_back(Zes(s->GeefUitgangNummer(1)), s->Id);
  // Signals with an equal number keep the order they have in LijstMetSeinen.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // "Nvt" must stay at index 0: the handlers treat an index of 1 or more as a real signal.
  cmb_seinkoppelwstr->addItem(QS("Nvt"), 0);
  for (const auto& [t, id] : items) cmb_seinkoppelwstr->addItem(QS(platform::Trim(t)), id);
  cmb_seinkoppelwstr->setCurrentIndex(0);
  cmb_seinkoppelwstr->setEnabled(cmb_seinkoppelwstr->count() > 1);
}

void Tf_bntl::KiesVolgendSeinStraat(const QObject* Sein) {
  const auto* s = dynamic_cast<const u_f_baan::TSeinPlus*>(Sein);
  // A signal that is not in the list gives -1 from findData, just like no signal, and both end up
  // at "Nvt".
  const int i = s ? cmb_seinkoppelwstr->findData(s->Id) : -1;
  cmb_seinkoppelwstr->setCurrentIndex(i >= 1 ? i : 0);
}

void Tf_bntl::cmb_seinkoppelwstrClick() {
  if (Baan->KiesWstr) return;
  StraatVeilig("Tf_bntl.cmb_seinkoppelwstrClick", [&] {
    u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
    if (!s) return;
    // "Nvt" and an empty selection both give id 0, which clears the signal of the route. An id
    // that belongs to another kind of object also ends as null through the dynamic_cast.
    const int id = cmb_seinkoppelwstr->currentIndex() >= 1 ? cmb_seinkoppelwstr->currentData().toInt() : 0;
    s->StraatSein = dynamic_cast<u_f_baan::TSeinPlus*>(id ? Baan->WisselObject(id) : nullptr);
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Speed restriction

void Tf_bntl::ZetSnelheidsbeperking(int i) {
  cmb_wisselmaxsnel->setCurrentIndex(i);
  // setCurrentIndex does not run the handler, so it is called here to bring the dependent fields
  // in line.
  cmb_wisselmaxsnelClick();
}

// Works in two halves: first the speed, step and end point fields are made to fit the chosen kind,
// then the result is stored in the route. While KiesWstr is set only the first half runs.
void Tf_bntl::cmb_wisselmaxsnelClick() {
  StraatVeilig("Tf_bntl.cmb_wisselmaxsnelClick", [&] {
    const int i = cmb_wisselmaxsnel->currentIndex();
    if (i <= 0) {
      // The signals are blocked because both the minimum and the value can cause valueChanged,
      // which would store a speed before the other fields are ready.
      spn_maxsnlhd->blockSignals(true);
      spn_maxsnlhd->setMinimum(0);
      spn_maxsnlhd->setValue(0);
      spn_maxsnlhd->blockSignals(false);
      cmb_snlhdophef->setCurrentIndex(-1);
      cmb_maxsnlhdloc->setCurrentIndex(-1);
      MaxSnlhdLocGeforceerd = false;
    } else {
      // A minimum of 0 doubles as the mark that no restriction was set. So 40 is filled in when
      // the restriction is switched on, while a change from one kind to another keeps the speed
      // already entered.
      if (spn_maxsnlhd->minimum() == 0) {
        spn_maxsnlhd->blockSignals(true);
        spn_maxsnlhd->setMinimum(5);
        spn_maxsnlhd->setValue(40);
        spn_maxsnlhd->blockSignals(false);
      }
      // The default end is the release of the route when WisselsVrij is set, and otherwise the
      // last entry, which is point 0.
      if (cmb_snlhdophef->currentIndex() < 0)
        cmb_snlhdophef->setCurrentIndex(u_varia::WisselsVrij ? 0 : cmb_snlhdophef->count() - 1);
      if (cmb_maxsnlhdloc->currentIndex() < 0) cmb_maxsnlhdloc->setCurrentIndex(0);
      // The stop kinds fix the decoder step to "N.v.t.". The flag remembers that the step was
      // forced, so going back to entry 1 or 2 resets it to the first step entry instead of leaving
      // "N.v.t." there.
      if (i >= 3) {
        cmb_maxsnlhdloc->setCurrentIndex(5);
        MaxSnlhdLocGeforceerd = true;
      } else if (MaxSnlhdLocGeforceerd) {
        cmb_maxsnlhdloc->setCurrentIndex(0);
        MaxSnlhdLocGeforceerd = false;
      }
    }
    cmb_snlhdophef->setEnabled(i >= 1);
    spn_maxsnlhd->setEnabled(i >= 1);
    cmb_maxsnlhdloc->setEnabled(i >= 1 && !MaxSnlhdLocGeforceerd);
    if (Baan->KiesWstr) return;
    spn_maxsnlhdClick();
    if (u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1)) {
      // Entry 0 must store 1 as well: ToonStraatVelden adds 1 - AltijdMaxSnelheid, and with 0 here
      // a route without a speed would come back as entry 1.
      s->AltijdMaxSnelheid = i < 2 ? 1 : 0;
      Baan->Gewijzigd();
    }
  });
}

// Stores the fields of the restriction together, except AltijdMaxSnelheid, which
// cmb_wisselmaxsnelClick sets afterwards. It also serves as handler for the step and end point
// lists.
void Tf_bntl::spn_maxsnlhdClick() {
  if (Baan->KiesWstr) return;
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  if (!s) return;
  const int i = cmb_wisselmaxsnel->currentIndex();
  if (i < 1) {
    s->MaxSnelheid = 0;
    s->SnelheidKeuze = 0;
    s->SnelheidOphefPunt = 0;
    s->StopSnelheidSoort = 0;
  } else {
    // Entries 1 and 2 give 0, entry 3 gives 1 and entry 4 gives 2.
    s->StopSnelheidSoort = static_cast<uint8_t>(i < 3 ? 0 : i - 2);
    s->MaxSnelheid = spn_maxsnlhd->value();
    // An empty selection is -1 and would become 255 in the unsigned byte, so it is raised to 0.
    s->SnelheidKeuze = static_cast<uint8_t>(std::max(0, cmb_maxsnlhdloc->currentIndex()));
    const int j = cmb_snlhdophef->currentIndex();
    const int n = cmb_snlhdophef->count();
    // 254 stands for the release of the route and is also stored when nothing is selected.
    // Otherwise the reversed list is turned back into a point: with four entries, entry 1 gives
    // point 2 and entry 3 gives point 0.
    s->SnelheidOphefPunt = j <= 0 ? 254 : n - j - 1;
  }
  Baan->Gewijzigd();
}

void Tf_bntl::StraatOptieClick() {
  // setChecked and setValue send the same signals as a user's click. Without these flags, filling
  // the fields one by one would write half-filled values back into the route.
  if (Vullen || Baan->KiesWstr) return;
  StraatVeilig("Tf_bntl.StraatOptieClick", [&] {
    bool nieuw = false;
    u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
    if (!s) return;
    s->BelgKeper = chk_belgkeper->isChecked() ? 1 : 0;
    s->RemwegTekort = chk_remwegtekort->isChecked() ? 1 : 0;
    s->Voorrang = static_cast<uint8_t>(u_varia::IsWdqDatabase ? spn_voorrangsprio->value() : 0);
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Showing a route

void Tf_bntl::VerwerkWisselsInStraat(const void* Route) {
  u_f_baan::TWisselStr* s = Straat(Route);
  // The action of the designer decides which of the two lists is filled; VerplaatsStraatItem makes
  // the same choice, and the two must agree.
  QListWidget* lijst = Baan->SoortActie == u_f_baan::oaWisselStraten ? lst_straten : lst_handstraten;
  lijst->clear();
  if (!s) return;
  const TStilKiezen stil(Baan->KiesWstr);
  for (u_f_baan::TStraatItem* it : s->StraatItems) {
    Wissels::TWisselPre* e = it->Element;
    if (!e) continue;
    // An arrow is shown on the track plan with its direction from Stand, but gets no entry in the
    // list.
    if (auto* p = dynamic_cast<Wissels::TPijl*>(e)) {
      p->Bezet = true;
      p->SetSpiegelen(it->Stand != 0);
      p->update();
      continue;
    }
    std::string t;
    // A fixed crossing is also a TWissel, so it must be tested before the general switch branch,
    // which would show its switch number and set its position.
    if (auto* w = dynamic_cast<Wissels::TWissel*>(e); w && w->IsVasteKruising()) {
      t = "c" + std::to_string(w->Id);
      w->Setbezet(true);
    } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) {
      t = "*" + std::to_string(o->OntkoppelNummer);
      o->ZetToonBezet(true);
      o->Setbezet(true);
    } else if (auto* sc = dynamic_cast<Wissels::TSchakelaar*>(e)) {
      t = "s" + std::to_string(sc->SchakelNr);
      sc->SetAan(it->Stand != 0);
      sc->Setbezet(true);
      sc->ZetGeselecteerd(true);
    } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e)) {
      t = "d" + std::to_string(d->GetWisselNummer());
      // The letter follows from the range of Stand: 51 to 100 gives s, 101 to 150 v and 151 to 200
      // a, other values none. Turntable 7 with Stand 120 is listed as "d7v".
      if (it->Stand >= 51 && it->Stand <= 100)
        t += "s";
      else if (it->Stand >= 101 && it->Stand <= 150)
        t += "v";
      else if (it->Stand >= 151 && it->Stand <= 200)
        t += "a";
      d->ZetGekozen(it->Stand);
      d->Setbezet(true);
    } else if (auto* w2 = dynamic_cast<Wissels::TWissel*>(e)) {
      t = std::to_string(w2->WisselNummer);
      if (w2->HeeftMeerDanTweeStanden()) t += "," + std::to_string(w2->NummerDrieweg);
      w2->ZetStand(it->Stand);
      // A Stand2 of 0 means that no track was stored, and the switch then keeps the one it has.
      if (it->Stand2 != 0) w2->ZetBezetSpoor(it->Stand2);
      w2->Setbezet(true);
      // This comes after the position and the occupied mark, because both are read from this
      // switch and copied to the others.
      VolgGelijkeWissels(w2);
    } else {
      continue;
    }
    lijst->addItem(QS(t));
  }
}

// Gives the other switches with the same number and the same decoder kind the position and track
// of this one. The occupied state is taken from the switch itself, so calling this after clearing
// it also clears the others. Number 0 has no counterparts.
void Tf_bntl::VolgGelijkeWissels(QObject* Element) {
  auto* w = dynamic_cast<Wissels::TWissel*>(Element);
  if (!w || w->WisselNummer == 0) return;
  const bool inStraat = w->Getbezet();
  const TStilKiezen stil(Baan->KiesWstr);
  for (Wissels::TWisselBasis* b : Baan->LijstMetWissels) {
    auto* t = dynamic_cast<Wissels::TWissel*>(b);
    if (!t || t == w || t->WisselNummer != w->WisselNummer || t->FunctieDecoderSoort != w->FunctieDecoderSoort)
      continue;
    t->StuurStand(w->GeefStand());
    t->ZetBezetSpoor(w->BezetSpoor);
    t->SetLid = inStraat;
    t->ZetDefect(inStraat);
    // A counterpart for which HeeftOverloopRegel returns 1 follows the position but is not shown
    // as occupied.
    t->Setbezet(inStraat && HeeftOverloopRegel(w->GeefStand(), w, t) != 1);
  }
}

// Enables the fields according to whether the route exists and has content; null and an empty
// route count alike. Hand routes have their own fields and leave before the rest.
void Tf_bntl::ToonStraatStatus(const void* Route) {
  u_f_baan::TWisselStr* s = Straat(Route);
  const bool bestaat = s && !s->IsLeeg();
  if (Baan->SoortActie == u_f_baan::oaHandStraten) {
    ZetHandStraatActief(bestaat);
    if (bestaat) ToonHandStraat(s);
    return;
  }
  // The enabled restriction list serves as the memory that a filled route was shown before.
  // WisStraatVelden calls this method again with null, and the test on s is what stops the
  // recursion there.
  if (s && cmb_wisselmaxsnel->isEnabled() && !bestaat) WisStraatVelden();
  for (QWidget* c : std::initializer_list<QWidget*>{cmb_wisselmaxsnel, chk_belgkeper, chk_remwegtekort,
                                                    cmb_seinkoppelwstr, rbt_straatohwissel, rbt_straatohrangeer,
                                                    but_vrijgave})
    c->setEnabled(bestaat);
  // This corrects the loop above: with "Nvt" as the sole entry there is nothing to choose.
  if (bestaat) cmb_seinkoppelwstr->setEnabled(cmb_seinkoppelwstr->count() > 1);
  but_hccm1->setEnabled(bestaat && u_varia::BlokSysteem);
  spn_voorrangsprio->setEnabled(bestaat && u_varia::IsWdqDatabase);
  // Going back to the switch choice also makes the item list visible again, through the toggled
  // handler.
  if (!rbt_straatohwissel->isEnabled() && !rbt_straatohwissel->isChecked()) rbt_straatohwissel->setChecked(true);
  if (cmb_seinkoppelwstr->isEnabled() && cmb_seinkoppelwstr->currentIndex() < 0) cmb_seinkoppelwstr->setCurrentIndex(0);
  // The speed, step and end point fields were not handled above; their state depends on the chosen
  // kind and is set here.
  cmb_wisselmaxsnelClick();
}

// Empties the fields under KiesWstr, so that the clearing is not stored in the current route. The
// old flag value is put back at the end, because callers may already have set it.
void Tf_bntl::WisStraatVelden() {
  const bool oud = Baan->KiesWstr;
  Baan->KiesWstr = true;
  spn_maxsnlhd->blockSignals(true);
  spn_maxsnlhd->setMinimum(0);
  spn_maxsnlhd->setValue(0);
  spn_maxsnlhd->blockSignals(false);
  spn_maxsnlhd->setEnabled(false);
  cmb_snlhdophef->setCurrentIndex(-1);
  cmb_maxsnlhdloc->setCurrentIndex(-1);
  ZetSnelheidsbeperking(-1);
  {
    const bool v = Vullen;
    Vullen = true;
    chk_belgkeper->setChecked(false);
    chk_remwegtekort->setChecked(false);
    spn_voorrangsprio->setValue(0);
    Vullen = v;
  }
  cmb_seinkoppelwstr->setCurrentIndex(-1);
  // The table is tested because this method also runs while the page is being built.
  if (sgr_rangeer) LeesRangeer("");
  ToonStraatStatus(nullptr);
  Baan->KiesWstr = oud;
}

// Fills the fields from the route, the reverse of the storing handlers. KiesWstr stays set until
// the end, so the handlers that run along the way change the screen and not the route.
void Tf_bntl::ToonStraatVelden(const void* Route) {
  u_f_baan::TWisselStr* s = Straat(Route);
  if (!s) return;
  const bool oud = Baan->KiesWstr;
  Baan->KiesWstr = true;
  rbt_straatohwissel->setChecked(true);
  LeesRangeer(s->VrijgaveTekst);
  KiesVolgendSeinStraat(s->StraatSein);
  {
    const bool v = Vullen;
    Vullen = true;
    chk_belgkeper->setChecked(s->BelgKeper != 0);
    chk_remwegtekort->setChecked(s->RemwegTekort != 0);
    spn_voorrangsprio->setValue(u_varia::IsWdqDatabase ? s->Voorrang : 0);
    Vullen = v;
  }
  // Rebuilds the entry from three stored values. Speed 40 with AltijdMaxSnelheid 1 and kind 0
  // gives 1; with AltijdMaxSnelheid 0 it gives 2, and kind 2 then gives 4. The clamp keeps unusual
  // combinations inside the list.
  const int i = std::clamp((s->MaxSnelheid < 1 ? 0 : 1) + (1 - s->AltijdMaxSnelheid) + s->StopSnelheidSoort, 0, 4);
  cmb_wisselmaxsnel->setCurrentIndex(i);
  spn_maxsnlhd->blockSignals(true);
  if (i == 0) {
    spn_maxsnlhd->setMinimum(0);
    spn_maxsnlhd->setValue(0);
    cmb_maxsnlhdloc->setCurrentIndex(-1);
    cmb_snlhdophef->setCurrentIndex(-1);
    MaxSnlhdLocGeforceerd = false;
  } else {
    // The minimum of 5 also tells cmb_wisselmaxsnelClick, which runs through ToonStraatStatus
    // below, that a speed is present; with 0 it would replace the stored speed by 40.
    spn_maxsnlhd->setMinimum(5);
    spn_maxsnlhd->setValue(s->MaxSnelheid);
    MaxSnlhdLocGeforceerd = s->StopSnelheidSoort != 0;
    cmb_maxsnlhdloc->setCurrentIndex(MaxSnlhdLocGeforceerd ? 5 : std::min<int>(s->SnelheidKeuze, 5));
    const int n = cmb_snlhdophef->count();
    // The reverse of the sum in spn_maxsnlhdClick: with four entries, stored point 2 gives entry
    // 1. The lower bound of 1 prevents a point beyond the list from being shown as the release
    // entry, which belongs to 254.
    if (s->SnelheidOphefPunt == 254 || n == 0)
      cmb_snlhdophef->setCurrentIndex(n ? 0 : -1);
    else
      cmb_snlhdophef->setCurrentIndex(std::max(1, n - 1 - s->SnelheidOphefPunt));
  }
  spn_maxsnlhd->blockSignals(false);
  // The status is set after the fields, since it works from the chosen restriction entry.
  ToonStraatStatus(s);
  ToonBlokkaartenHint(but_hccm1, s->ExtraBlokkaarten);
  Baan->KiesWstr = oud;
}

// The text holds two parts split by the first bar: "3|7" gives the lines "Gelijk: 3" and "Ompolen:
// 7". Without a bar everything belongs to the first part. Blue button text shows that at least one
// part is filled.
void Tf_bntl::ToonBlokkaartenHint(QPushButton* Knop, const std::string& Kaarten) {
  if (!Knop) return;
  const size_t streep = Kaarten.find('|');
  const std::string gelijk = Kaarten.substr(0, streep);
  const std::string om = streep == std::string::npos ? std::string() : Kaarten.substr(streep + 1);
  std::string h;
  if (!gelijk.empty()) h = "Gelijk: " + gelijk;
  if (!om.empty()) h += (h.empty() ? "" : "\n") + std::string("Ompolen: ") + om;
  Knop->setToolTip(QS(h));
  QPalette p = Knop->palette();
  p.setColor(QPalette::ButtonText, h.empty() ? palette().color(QPalette::WindowText) : QColor(Qt::blue));
  Knop->setPalette(p);
}

void Tf_bntl::but_vrijgaveClick() {
  StraatVeilig("Tf_bntl.but_vrijgaveClick", [&] {
    bool nieuw = false;
    u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
    if (!s) return;
    u_f_baan::TBlokBaanOH* van = Baan->BepaalBlok(StraatVanId);
    u_f_baan::TBlokBaanOH* naar = Baan->BepaalBlok(StraatNaarId);
    // Events are handled while the dialog is open, so this window or the dialog can be destroyed
    // in the meantime. Both pointers are tested before a member is touched again.
    QPointer<Tf_bntl> zelf(this);
    // Owned by the tools window: it goes with it, and so does its route.
    QPointer<u_f_bnvs::Tf_bnvs> d = new u_f_bnvs::Tf_bnvs(this);
    // The points go in before the route, because ZetStraat builds the rows with texts from the
    // point list.
    d->ZetPunten(PuntenTekst);
    d->ZetStraat(s, van ? van->BlokNummer : 0, naar ? naar->BlokNummer : 0);
    u_f_baan::Tf_baan* baan = Baan;
    const int r = baan->ToonDialoog(*d);
    if (!zelf || !d) return;
    // The flag must be read before the dialog is deleted. It also prevents an OK without changes
    // from marking the layout as changed.
    const bool gewijzigd = d->Gewijzigd;
    delete d.data();
    if (r == QDialog::Accepted && gewijzigd) Baan->Gewijzigd();
  });
}

void Tf_bntl::HCCMExtraBlokClick(QPushButton* Knop) {
  if (!u_varia::BlokSysteem) return;
  StraatVeilig("Tf_bntl.HCCMExtraBlokClick", [&] {
    bool nieuw = false;
    u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
    if (!s) return;
    // A hand route has no starting block here, so the dialog gets -1, as it does when the block is
    // not found.
    u_f_baan::TBlokBaanOH* van = s->IsHandStraat ? nullptr : Baan->BepaalBlok(StraatVanId);
    QPointer<Tf_bntl> zelf(this);
    QPointer<u_f_bnwb::Tf_bnwb> d = new u_f_bnwb::Tf_bnwb(this);
    d->ZetBlokNr(van ? van->BlokNummer : -1);
    d->ZetSelectie(s->ExtraBlokkaarten);
    u_f_baan::Tf_baan* baan = Baan;
    const int r = baan->ToonDialoog(*d);
    if (!zelf || !d) return;
    const std::string kaarten = d->GeefSelectie();
    delete d.data();
    // The route may have gone with a reload meanwhile: take it again.
    if (r != QDialog::Accepted) return;
    u_f_baan::TWisselStr* t = Baan->ActieveStraat(nieuw);
    if (t != s) return;
    s->ExtraBlokkaarten = kaarten;
    Baan->Gewijzigd();
    ToonBlokkaartenHint(Knop, kaarten);
  });
}

// ---------------------------------------------------------------------------
// Order of items and whole routes

bool Tf_bntl::VerplaatsStraatItem(int Van, int Naar) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  QListWidget* lijst = Baan->SoortActie == u_f_baan::oaWisselStraten ? lst_straten : lst_handstraten;
  const int n = lijst->count();
  // Both rows must exist in the list and, by the next test, in the route. Dropping an entry on
  // itself changes nothing and returns false.
  if (!s || Van == Naar || Van < 0 || Naar < 0 || Van >= n || Naar >= n) return false;
  if (Van >= static_cast<int>(s->StraatItems.size()) || Naar >= static_cast<int>(s->StraatItems.size())) return false;
  u_f_baan::TStraatItem* it = s->StraatItems[Van];
  s->StraatItems.erase(s->StraatItems.begin() + Van);
  // Naar is the final index, counted after the removal: moving row 0 to 2 in A B C D gives B C A
  // D. The list below repeats the same two steps to keep the same order.
  s->StraatItems.insert(s->StraatItems.begin() + Naar, it);
  // takeItem hands the entry over without deleting it, and insertItem gives it back to the list.
  QListWidgetItem* e = lijst->takeItem(Van);
  lijst->insertItem(Naar, e);
  lijst->setCurrentRow(Naar);
  Baan->Gewijzigd();
  return true;
}

bool Tf_bntl::StraatItemNeerzetten(QListWidget* Lijst, QObject* Bron, QPoint Positie) {
  // Entries dragged from another widget are refused, and so is a drop on the empty space below the
  // last entry. The dragged entry is taken to be the current row.
  if (Bron != Lijst) return false;
  const QModelIndex doel = Lijst->indexAt(Positie);
  if (!doel.isValid()) return false;
  return VerplaatsStraatItem(Lijst->currentRow(), doel.row());
}

void Tf_bntl::pop_stratenPopup() {
  pop_plakstraat->setEnabled(GekopieerdeStraat != nullptr);
  // The restriction list is enabled just for a route with content, so its state tells whether
  // there is something to copy or empty.
  pop_kopieerstraat->setEnabled(cmb_wisselmaxsnel->isEnabled());
  pop_verwijderstraat->setEnabled(cmb_wisselmaxsnel->isEnabled());
}

void Tf_bntl::pop_kopieerstraatClick() {
  bool nieuw = false;
  // Only the pointer is remembered; the contents are copied at pasting, so changes made to the
  // source before then come along.
  GekopieerdeStraat = Baan->ActieveStraat(nieuw);
}

void Tf_bntl::pop_plakstraatClick() {
  StraatVeilig("Tf_bntl.pop_plakstraatClick", [&] {
    // The remembered route must still be one of the designer's.
    auto* bron = Straat(GekopieerdeStraat);
    if (!bron || std::find(Baan->WisselStraat.begin(), Baan->WisselStraat.end(), bron) == Baan->WisselStraat.end())
      return;
    bool nieuw = false;
    u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
    // Pasting a route onto itself is skipped.
    if (!s || s == bron) return;
    s->Kopieer(bron);
    // The copied contents are not yet on the page; this call has the designer treat the route as
    // newly chosen.
    Baan->WisselStraatBlokGewijzigd();
    Baan->Gewijzigd();
  });
}

void Tf_bntl::pop_verwijderstraatClick() {
  StraatVeilig("Tf_bntl.pop_verwijderstraatClick", [&] {
    bool nieuw = false;
    u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
    if (!s) return;
    // The copy mark is dropped first, otherwise a later paste would replace another route by this
    // emptied one.
    if (GekopieerdeStraat == s) GekopieerdeStraat = nullptr;
    // The route is emptied by copying from null; the object itself is not deleted here.
    s->Kopieer(nullptr);
    Baan->WisselStraatBlokGewijzigd();
    Baan->Gewijzigd();
  });
}

}  // namespace u_f_bntl
