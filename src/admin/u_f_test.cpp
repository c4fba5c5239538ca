// The hardware test window: making it, its pages, the first page that works
// the elements of the track diagram, and its closing.
#include "u_f_test.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Sein.h"
#include "ToviComm.h"
#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "muis.h"
#include "u_f_baov.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_sleep.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_test {

namespace {

QString Q(const std::string& s) { return platform::NaarQString(s); }

// The note on a three-way turnout of where the test moved it from; it stays
// on the turnout control itself.
constexpr const char* kTestDriewegVan = "testDriewegVan";

// The number a list of the stepping test is sorted on.
int TestNummer(const Wissels::TWisselPre* e) {
  // A null pointer fails all four casts and gives 0, as does a kind not listed here. For a signal
  // the number of its first output counts.
  if (auto* w = dynamic_cast<const Wissels::TWissel*>(e)) return w->WisselNummer;
  if (auto* s = dynamic_cast<const Wissels::TSein*>(e)) return s->GeefUitgangNummer(1);
  if (auto* o = dynamic_cast<const Wissels::TOntkoppel*>(e)) return o->OntkoppelNummer;
  if (auto* k = dynamic_cast<const Wissels::TSchakelaar*>(e)) return k->SchakelNr;
  return 0;
}

// An element that is no TWisselBasis, or a null pointer, counts as kind 0.
uint8_t DecoderSoortVan(const Wissels::TWisselPre* e) {
  auto* b = dynamic_cast<const Wissels::TWisselBasis*>(e);
  return b ? b->FunctieDecoderSoort : 0;
}

// Sorted on the number, unnumbered entries dropped, one entry per number and
// decoder kind (uncouplers: per number and direction, straight first).
void OrdenLijst(std::vector<QPointer<Wissels::TWisselPre>>& Lijst, bool Ontkoppel) {
  // This first sort only brings the entries numbered 0 to the front, so that the erase below can
  // drop them as one leading block.
  std::stable_sort(Lijst.begin(), Lijst.end(), [](const auto& a, const auto& b) {
    return TestNummer(a.data()) < TestNummer(b.data());
  });
  // The block ends at the first entry with a number. When no entry has one, find_if returns the
  // end and the whole list is emptied.
  Lijst.erase(Lijst.begin(), std::find_if(Lijst.begin(), Lijst.end(),
                                          [](const auto& e) { return TestNummer(e.data()) != 0; }));
  auto richting = [](const Wissels::TWisselPre* e) {
    auto* o = dynamic_cast<const Wissels::TOntkoppel*>(e);
    return o && o->RechtOfAfbuigend == Wissels::wsAfbuigend ? 1 : 0;
  };
  // Like entries must become neighbours here, because the loop below compares an entry only with
  // the last one kept. For uncouplers the direction goes before the decoder kind: 7 straight, 7
  // diverging, 8 straight.
  std::stable_sort(Lijst.begin(), Lijst.end(), [&](const auto& a, const auto& b) {
    const int na = TestNummer(a.data()), nb = TestNummer(b.data());
    if (na != nb) return na < nb;
    if (Ontkoppel && richting(a.data()) != richting(b.data())) return richting(a.data()) < richting(b.data());
    return DecoderSoortVan(a.data()) < DecoderSoortVan(b.data());
  });
  // For uncouplers the decoder kind orders the entries but does not make them different. With
  // uncoupler 7 straight present for kinds 1 and 2, the entry of kind 2 comes last and is the one
  // that stays.
  std::vector<QPointer<Wissels::TWisselPre>> uit;
  for (const auto& e : Lijst) {
    if (!uit.empty()) {
      const auto* v = uit.back().data();
      const bool zelfde = TestNummer(v) == TestNummer(e.data()) &&
                          (Ontkoppel ? richting(v) == richting(e.data()) : DecoderSoortVan(v) == DecoderSoortVan(e.data()));
      // Of two like neighbours the first goes.
      if (zelfde) {
        uit.back() = e;
        continue;
      }
    }
    uit.push_back(e);
  }
  Lijst.swap(uit);
}

// Tells whether another member of the turnout's set is occupied. The turnout itself is left out,
// so callers test its own Getbezet as well. Without a set the answer is false.
bool IsSetLidBezet(const Wissels::TWissel* w) {
  if (!w->SetLeden) return false;
  for (const Wissels::TWisselBasis* lid : *w->SetLeden)
    if (lid && lid != w && lid->Getbezet()) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

Tf_test::Tf_test(u_f_mdi::Tf_mdi& Mdi, u_f_baov::Tf_baov* Overzicht) : Tf_child(nullptr), mdi_(Mdi), overzicht_(Overzicht) {
  setObjectName("f_test");
  setWindowTitle(Q("Testprogramma"));
  // The diagram owns the window (it goes when the diagram goes); it stays on
  // top as a window of its own.
  QWidget* eigenaar = Overzicht ? static_cast<QWidget*>(Overzicht) : static_cast<QWidget*>(&Mdi);
  setParent(eigenaar, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint |
                          Qt::WindowContextHelpButtonHint | Qt::WindowSystemMenuHint);

  auto* hoofd = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  hoofd->addWidget(PageControl1);
  tab_divers = new QWidget;
  tab_locomotief = new QWidget;
  tab_functiedec = new QWidget;
  tab_bezetmelders = new QWidget;
  tab_hsi88 = new QWidget;
  PageControl1->addTab(tab_divers, Q("Algemeen"));
  PageControl1->addTab(tab_locomotief, Q("Locomotief"));
  PageControl1->addTab(tab_functiedec, Q("Functiedecoder(s)"));
  PageControl1->addTab(tab_bezetmelders, Q("Bezetmelder(s)"));
  PageControl1->addTab(tab_hsi88, Q("HSI-88"));
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  but_close = new QPushButton(Q("Sluiten"), this);
  but_help = new QPushButton(Q("Help"), this);
  knoppen->addWidget(but_close);
  knoppen->addWidget(but_help);
  hoofd->addLayout(knoppen);
  connect(but_close, &QPushButton::clicked, this, [this] { close(); });
  // The help topics are not reachable from a child window yet.
  but_help->setEnabled(false);

  tim_test = new QTimer(this);
  tim_loctest = new QTimer(this);
  tim_loctest->setInterval(1000);
  tim_leeslocgeg = new QTimer(this);
  tim_leeslocgeg->setInterval(250);
  connect(tim_test, &QTimer::timeout, this, &Tf_test::tim_testTimer);
  connect(tim_loctest, &QTimer::timeout, this, &Tf_test::tim_loctestTimer);

  // The pages must exist before the rest of the constructor runs: the label search below finds
  // only widgets already made, and the pause field is made by MaakAlgemeen.
  MaakAlgemeen();
  MaakLocomotief();
  MaakFunctiedec();
  MaakBezetmelders();
  MaakHsi88();

  // The feedback labels by name, in number order.
  lbl_bztnr.clear();
  lbl_bzthsi.clear();
  for (int k = 1; k <= 128; ++k) {
    // findChild also looks inside the nested pages. A missing label is skipped, not stored as
    // null, so position k - 1 belongs to number k only while no lower number is missing.
    if (auto* l = findChild<QLabel*>(QString("lbl_bztnr_%1").arg(k))) lbl_bztnr.push_back(l);
    if (auto* l = findChild<QLabel*>(QString("lbl_bzthsi_%1").arg(k))) lbl_bzthsi.push_back(l);
  }
  if (lbl_bztnr.size() < 128 || lbl_bzthsi.size() < 128)
    platform::ToonMelding("Tf_test.formcreate: niet alle items zijn gevonden");

  // The signals are blocked so that this first value does not run spn_pauzeChange. The sum is in
  // milliseconds and the field in seconds: an interval of 250 and a wait of 200 give 500 ms, shown
  // as 0.5.
  spn_pauze->blockSignals(true);
  spn_pauze->setValue((u_varia::WisInterval + u_varia::WisWachtTijd + 50) / 1000.0);
  spn_pauze->blockSignals(false);

  // currentChanged comes when the tab has already switched, so the old page is put back first,
  // then asked, and only then is the new one shown. Each setCurrentIndex here raises the same
  // signal again; paginaTerug_ makes those inner calls return at once. After a refusal the old
  // page simply stays.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int Nieuw) {
    if (paginaTerug_) return;
    const int oud = huidigePagina_;
    // The page shown is still the old one while it is asked to let go.
    paginaTerug_ = true;
    PageControl1->setCurrentIndex(oud);
    paginaTerug_ = false;
    if (!PageControl1Changing()) return;
    paginaTerug_ = true;
    PageControl1->setCurrentIndex(Nieuw);
    paginaTerug_ = false;
    // This must be set before PageControl1Change, which chooses its work by huidigePagina_.
    huidigePagina_ = Nieuw;
    PageControl1Change();
  });
}

Tf_test::~Tf_test() {
  // The window can go without its close steps (with the diagram, at a
  // reload or the program's close): then they are done here, so that no
  // reference to it stays behind and the layout is left as found.
  if (u_varia::TestVenster.data() == this) u_varia::TestVenster = nullptr;
  sluitend_ = true;
  for (QTimer* t : {tim_test, tim_loctest, tim_leeslocgeg})
    if (t) t->stop();
  // FormClose sets this flag once its question has been answered, so a normally closed window does
  // not restore and unblock a second time.
  if (afgesloten_) return;
  afgesloten_ = true;
  // The main window may be going itself; then nothing more is sent.
  if (u_f_mdi::f_mdi != &mdi_) return;
  // The widgets used by this call still exist, because Qt deletes the children only after this
  // destructor body has ended.
  AlgTestRbtClick(nullptr);
  StopTestLok();
  if (zoekAdres_ > 0 && IsZoekBezig()) StuurZoekAdres(4);
  HerstelOnderdeel();
  mdi_.ZetBedieningGeblokkeerd(false);
}

// ---------------------------------------------------------------------------
// Page "Algemeen"

void Tf_test::MaakAlgemeen() {
  auto* lay = new QGridLayout(tab_divers);
  rbt_wistest = new QRadioButton(Q("Test &wissels"), tab_divers);
  but_wisallrecht = new QPushButton(Q("Zet alles rechtdoor"), tab_divers);
  but_wisallafb = new QPushButton(Q("Zet alles afbuigend"), tab_divers);
  rbt_seintest = new QRadioButton(Q("&Seinen in teststand"), tab_divers);
  Label13 = new QLabel(Q("Je kan nu in het baanoverzicht klikken op de seinen om de stand hiervan te veranderen."),
                       tab_divers);
  Label13->setWordWrap(true);
  rbt_alltest = new QRadioButton(Q("Test &alle onderdelen"), tab_divers);
  // The group makes the three modes exclude each other. AlgTestRbtClick needs it too, to switch
  // that rule off for a moment when no mode may stay chosen.
  modusGroep_ = new QButtonGroup(this);
  for (QRadioButton* r : {rbt_wistest, rbt_seintest, rbt_alltest}) {
    modusGroep_->addButton(r);
    // Qt sends clicked for a click but not for setChecked. Code in this window that sets a button
    // itself therefore calls the handler as well.
    connect(r, &QRadioButton::clicked, this, [this, r] { AlgTestRbtClick(r); });
  }
  grb_test = new QGroupBox(Q("Wat te testen"), tab_divers);
  auto* lt = new QVBoxLayout(grb_test);
  rbt_wissel = new QRadioButton(Q("W&issels"), grb_test);
  rbt_sein = new QRadioButton(Q("S&einen"), grb_test);
  rbt_ontkoppel = new QRadioButton(Q("&Ontkoppelrails"), grb_test);
  rbt_schakelaars = new QRadioButton(Q("Scha&kelaars"), grb_test);
  for (QRadioButton* r : {rbt_wissel, rbt_sein, rbt_ontkoppel, rbt_schakelaars}) {
    lt->addWidget(r);
    connect(r, &QRadioButton::clicked, this, &Tf_test::WatTestClick);
  }
  grb_bezig = new QGroupBox(Q("Bezig met"), tab_divers);
  auto* lb = new QVBoxLayout(grb_bezig);
  lbl_soort = new QLabel(grb_bezig);
  lbl_nummer = new QLabel(grb_bezig);
  lbl_adres = new QLabel(Q("op adres"), grb_bezig);
  lb->addWidget(lbl_soort);
  lb->addWidget(lbl_adres);
  lb->addWidget(lbl_nummer);
  lbl_pauze = new QLabel(Q("&Pauze tussen pulsen"), tab_divers);
  spn_pauze = new QDoubleSpinBox(tab_divers);
  spn_pauze->setDecimals(1);
  spn_pauze->setSingleStep(0.1);
  // The pause is in seconds. The lower limit 0 has a meaning of its own: no stepping by the timer.
  spn_pauze->setRange(0.0, 30.0);
  lbl_pauze->setBuddy(spn_pauze);
  chk_test = new QCheckBox(Q("&Uitvoeren van de test"), tab_divers);
  but_next = new QPushButton(Q("&Test volgende"), tab_divers);
  but_next->setDefault(true);
  lay->addWidget(rbt_wistest, 0, 0);
  lay->addWidget(but_wisallrecht, 0, 1);
  lay->addWidget(but_wisallafb, 0, 2);
  lay->addWidget(rbt_seintest, 1, 0);
  lay->addWidget(Label13, 1, 1, 1, 2);
  lay->addWidget(rbt_alltest, 2, 0);
  lay->addWidget(grb_test, 3, 0);
  lay->addWidget(grb_bezig, 3, 1, 1, 2);
  lay->addWidget(lbl_pauze, 4, 0);
  lay->addWidget(spn_pauze, 4, 1);
  lay->addWidget(chk_test, 5, 0);
  lay->addWidget(but_next, 5, 1);
  // An element of the diagram dragged onto "Bezig met" becomes the one under test.
  grb_bezig->setAcceptDrops(true);
  grb_bezig->installEventFilter(this);
  connect(but_wisallrecht, &QPushButton::clicked, this, [this] { WissTestAll(but_wisallrecht); });
  connect(but_wisallafb, &QPushButton::clicked, this, [this] { WissTestAll(but_wisallafb); });
  connect(chk_test, &QCheckBox::clicked, this, &Tf_test::chk_testClick);
  connect(but_next, &QPushButton::clicked, this, &Tf_test::but_nextClick);
  connect(spn_pauze, &QDoubleSpinBox::valueChanged, this, &Tf_test::spn_pauzeChange);
}

// Divides the diagram's elements over four lists by their class; elements of another class are
// left out. The lists hold QPointers, so an element deleted later reads as null. Without a diagram
// all four stay empty, and AlgTestRbtClick then keeps the stepping test disabled.
void Tf_test::VulTestLijsten() {
  wissels_.clear();
  seinen_.clear();
  ontkoppels_.clear();
  schakelaars_.clear();
  if (!overzicht_) return;
  for (Wissels::TWisselPre* e : overzicht_->Elementen()) {
    if (dynamic_cast<Wissels::TWissel*>(e))
      wissels_.emplace_back(e);
    else if (dynamic_cast<Wissels::TSein*>(e))
      seinen_.emplace_back(e);
    else if (dynamic_cast<Wissels::TOntkoppel*>(e))
      ontkoppels_.emplace_back(e);
    else if (dynamic_cast<Wissels::TSchakelaar*>(e))
      schakelaars_.emplace_back(e);
  }
  OrdenLijst(wissels_, false);
  OrdenLijst(seinen_, false);
  OrdenLijst(ontkoppels_, true);
  OrdenLijst(schakelaars_, false);
}

Wissels::TWisselPre* Tf_test::OnderdeelInTest() const { return onderdeel_.data(); }

// The const_cast lets both versions share one switch. Lijst only picks a member and changes
// nothing, and the caller gets a const reference.
const std::vector<QPointer<Wissels::TWisselPre>>& Tf_test::TestLijst(TTestSoort Soort) const {
  return const_cast<Tf_test*>(this)->Lijst(Soort);
}

std::vector<QPointer<Wissels::TWisselPre>>& Tf_test::Lijst(TTestSoort Soort) {
  switch (Soort) {
    case TTestSoort::Sein: return seinen_;
    case TTestSoort::Ontkoppel: return ontkoppels_;
    case TTestSoort::Schakelaar: return schakelaars_;
    default: return wissels_;
  }
}

// With no button checked the answer is Wissel, the same fallback that Lijst uses.
TTestSoort Tf_test::GekozenSoort() const {
  if (rbt_sein->isChecked()) return TTestSoort::Sein;
  if (rbt_ontkoppel->isChecked()) return TTestSoort::Ontkoppel;
  if (rbt_schakelaars->isChecked()) return TTestSoort::Schakelaar;
  return TTestSoort::Wissel;
}

void Tf_test::ZetSeinTeststand(bool Aan) {
  // Entering remembers every signal's aspect; leaving gives it back. The
  // mode is left only when it was entered.
  const bool was = property("seinTeststand").toBool();
  // AlgTestRbtClick asks for false on each choice other than the signal test, so most calls end
  // here. A property that was never set reads as false.
  if (Aan == was) return;
  setProperty("seinTeststand", Aan);
  if (overzicht_) overzicht_->ZetSeinenInTeststand(Aan);
}

// The one place where the test mode changes. Sender is the chosen radio button; null means no mode
// at all and is used at showing, at a page change and at closing. A running stepping test is
// stopped first, whatever the new mode is.
void Tf_test::AlgTestRbtClick(QObject* Sender) {
  but_wisallrecht->setEnabled(Sender == rbt_wistest);
  but_wisallafb->setEnabled(Sender == rbt_wistest);
  if (chk_test->isChecked()) {
    // setChecked does not send clicked, so the handler is called by hand; otherwise the timer
    // would go on and "Test volgende" would stay enabled.
    chk_test->setChecked(false);
    chk_testClick();
  }
  ZetSeinTeststand(Sender == rbt_seintest);
  bool kan = false;
  if (Sender == rbt_alltest) {
    // The box must be enabled before its buttons are asked: in Qt a widget inside a disabled
    // parent reports itself as disabled, and the loop below would find nothing to choose.
    grb_test->setEnabled(true);
    rbt_wissel->setEnabled(!wissels_.empty());
    rbt_sein->setEnabled(!seinen_.empty());
    rbt_ontkoppel->setEnabled(!ontkoppels_.empty());
    rbt_schakelaars->setEnabled(!schakelaars_.empty());
    // The first kind that has elements is chosen. With no turnouts but some signals this is
    // rbt_sein; with four empty lists kan stays false and the test cannot be started.
    for (QRadioButton* r : {rbt_wissel, rbt_sein, rbt_ontkoppel, rbt_schakelaars})
      if (r->isEnabled()) {
        r->setChecked(true);
        kan = true;
        break;
      }
  } else {
    grb_test->setEnabled(false);
  }
  chk_test->setEnabled(kan);
  for (QWidget* w : {static_cast<QWidget*>(spn_pauze), static_cast<QWidget*>(lbl_pauze),
                     static_cast<QWidget*>(grb_bezig), static_cast<QWidget*>(lbl_soort),
                     static_cast<QWidget*>(lbl_nummer), static_cast<QWidget*>(lbl_adres)})
    w->setEnabled(kan);
  if (Sender == rbt_alltest) ZetPauzeOpTimer();
  if (!Sender) {
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while all
    // three are cleared and then put back.
    modusGroep_->setExclusive(false);
    for (QRadioButton* r : {rbt_wistest, rbt_seintest, rbt_alltest}) r->setChecked(false);
    modusGroep_->setExclusive(true);
    // The element under test gets its kept state back, and index -1 makes a next test start at the
    // head of the list.
    HerstelOnderdeel();
    index_ = -1;
  }
}

// Sends every free turnout of the main window to one position. It walks mdi_.Wissels, not the
// lists of the stepping test, so unnumbered turnouts take part as well.
void Tf_test::WissTestAll(QObject* Sender) {
  const uint8_t doel = Sender == but_wisallafb ? Wissels::wsAfbuigend : Wissels::wsRechtdoor;
  std::vector<std::string> gedaan;
  for (Wissels::TWissel* w : mdi_.Wissels) {
    if (!w) continue;
    if (w->WisselNummer > 0) {
      // Number and three-way number together form the key, so 12.1 and 12.2 are each sent, while a
      // second control for 12.1 is skipped. Unnumbered turnouts have no key and are each handled
      // on their own.
      const std::string sleutel = std::to_string(w->WisselNummer) + "." + std::to_string(w->NummerDrieweg);
      if (std::find(gedaan.begin(), gedaan.end(), sleutel) != gedaan.end()) continue;
      if (w->Getbezet() || IsSetLidBezet(w)) continue;
      gedaan.push_back(sleutel);
    } else if (w->Getbezet() || IsSetLidBezet(w)) {
      continue;
    }
    // The setting is forced on for this one command. Afterwards it takes the general value
    // u_varia::ZetWis, not the value it had before.
    w->ZetAltijdZenden(true);
    w->StuurStand(doel);
    w->ZetAltijdZenden(u_varia::ZetWis);
  }
}

// Another kind means another list, so the old element is restored and the position dropped before
// the running test is stopped. grb_bezigDragDrop relies on this as well.
void Tf_test::WatTestClick() {
  HerstelOnderdeel();
  index_ = -1;
  if (chk_test->isChecked()) {
    chk_test->setChecked(false);
    chk_testClick();
  }
}

void Tf_test::ZetPauzeOpTimer() {
  // A pause of 0 stops the stepping: a timer of 0 ms would fire without end.
  const int ms = static_cast<int>(spn_pauze->value() * 1000.0 + 0.5);
  if (ms == 0) {
    StopTestTimer();
    return;
  }
  tim_test->setInterval(ms);
}

// Runs at each change of the pause. Going to 0 stops the timer within ZetPauzeOpTimer; going from
// 0 to a positive value during a test needs the explicit start here.
void Tf_test::spn_pauzeChange() {
  ZetPauzeOpTimer();
  if (spn_pauze->value() > 0 && chk_test->isChecked()) StartTestTimer(tim_test->interval());
}

// Starts or stops the stepping test according to the checkbox. Starting sets the index to -1, so
// that but_nextClick takes the first element; that call only selects, and the commands come from
// TestStap on the timer's ticks.
void Tf_test::chk_testClick() {
  const bool aan = chk_test->isChecked();
  but_next->setEnabled(aan);
  if (aan) {
    ZetPauzeOpTimer();
    if (spn_pauze->value() > 0) StartTestTimer(tim_test->interval());
    index_ = -1;
    but_nextClick();
    but_next->setFocus();
  } else {
    StopTestTimer();
  }
}

// Moves to the next element of the chosen kind and wraps around after a message. With three
// elements the index goes -1, 0, 1, 2, then the message and 0 again. An empty list changes
// nothing.
void Tf_test::but_nextClick() {
  auto& lijst = Lijst(GekozenSoort());
  if (lijst.empty()) return;
  if (index_ < 0) {
    index_ = 0;
  } else if (index_ + 1 < static_cast<int>(lijst.size())) {
    ++index_;
  } else {
    static const char* const kEinde[] = {"Alle wissels zijn getest!", "Alle seinen zijn getest!",
                                         "Alle ontkoppelrailsen zijn getest!", "Alle schakelaars zijn getest!"};
    // The kind is used as an index, so the order of these texts must stay equal to the order of
    // TTestSoort.
    platform::ToonMelding(kEinde[static_cast<int>(GekozenSoort())]);
    index_ = 0;
  }
  if (index_ < static_cast<int>(lijst.size())) {
    // The old element must be restored before the new one is kept, because there is only one place
    // for a kept state; the other order would overwrite it.
    HerstelOnderdeel();
    onderdeel_ = lijst[index_];
    BewaarOnderdeel();
    ToonOnderdeelPagina();
  }
}

// Keeps the state that HerstelOnderdeel gives back. Turnouts and switches use a member of this
// window, signals keep their own. For an uncoupler nothing is kept, and a null element is allowed.
void Tf_test::BewaarOnderdeel() {
  Wissels::TWisselPre* e = onderdeel_.data();
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) bewaardeStand_ = w->GeefStand();
  if (auto* s = dynamic_cast<Wissels::TSein*>(e)) s->BewaarHerstelStand(true);
  if (auto* k = dynamic_cast<Wissels::TSchakelaar*>(e)) bewaardAan_ = k->Aan;
}

void Tf_test::HerstelOnderdeel() {
  Wissels::TWisselPre* e = onderdeel_.data();
  // Cleared before anything is sent, so a second call finds no element and does nothing. An
  // element deleted in the meantime already reads as null.
  onderdeel_ = nullptr;
  if (!e) return;
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) {
    if (w->Getbezet()) w->StuurStand(bewaardeStand_);
  } else if (auto* s = dynamic_cast<Wissels::TSein*>(e)) {
    s->BewaarHerstelStand(false);
  } else if (auto* k = dynamic_cast<Wissels::TSchakelaar*>(e)) {
    k->SetAan(bewaardAan_);
  }
}

// Brings the element under test into view. The page is left alone when it already shows the
// element; otherwise the first page that has it is chosen. An element on no page changes nothing.
void Tf_test::ToonOnderdeelPagina() {
  Wissels::TWisselPre* e = onderdeel_.data();
  if (!e || !overzicht_) return;
  const int pagina = overzicht_->HuidigePagina();
  if (pagina >= 0 && e->IsOpPagina(static_cast<int16_t>(pagina))) return;
  const int aantal = overzicht_->tab_pagina ? overzicht_->tab_pagina->count() : 0;
  for (int p = 0; p < aantal; ++p)
    if (e->IsOpPagina(static_cast<int16_t>(p))) {
      overzicht_->KiesPagina(p);
      return;
    }
}

Wissels::TWisselPre* Tf_test::SleepElement(const QMimeData* Data) const {
  // Turnouts, signals, switches and uncouplers, by element id and kind.
  if (!overzicht_) return nullptr;
  return u_sleep::ZoekElement(u_sleep::LeesMime(Data), overzicht_->Elementen());
}

// Hovering and dropping pass the same checks, so a drop is accepted exactly where the hovering
// was; only a real drop starts the test.
bool Tf_test::grb_bezigSleep(const QMimeData* Data, bool Neerzetten) {
  Wissels::TWisselPre* element = SleepElement(Data);
  if (!element || !grb_bezigDragOver(element)) return false;
  if (Neerzetten) grb_bezigDragDrop(element);
  return true;
}

bool Tf_test::SleepGebeurtenis(QEvent* Event) {
  const auto soort = Event->type();
  if (soort != QEvent::DragEnter && soort != QEvent::DragMove && soort != QEvent::Drop) return false;
  // In Qt the enter and move events derive from QDropEvent, so this one cast fits all three kinds
  // let through above.
  auto* e = static_cast<QDropEvent*>(Event);
  if (grb_bezigSleep(e->mimeData(), soort == QEvent::Drop))
    e->acceptProposedAction();
  else
    e->ignore();
  return true;
}

// An element without a positive number is refused, because it has no address to test.
bool Tf_test::grb_bezigDragOver(QObject* Bron) const {
  auto* e = dynamic_cast<Wissels::TWisselPre*>(Bron);
  // Only a control the live diagram owns.
  if (!e || !overzicht_) return false;
  const auto& elementen = overzicht_->Elementen();
  if (std::find(elementen.begin(), elementen.end(), e) == elementen.end()) return false;
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) return w->WisselNummer > 0;
  if (auto* s = dynamic_cast<Wissels::TSein*>(e)) return s->GeefUitgangNummer(1) > 0;
  if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) return o->OntkoppelNummer > 0;
  if (auto* k = dynamic_cast<Wissels::TSchakelaar*>(e)) return k->SchakelNr > 0;
  return false;
}

// Starts the stepping test at the dropped element. It goes through the same handlers as clicks by
// the user would, and afterwards replaces the first element, which chk_testClick has selected, by
// the dropped one.
void Tf_test::grb_bezigDragDrop(QObject* Bron) {
  if (!grb_bezigDragOver(Bron)) return;
  auto* e = static_cast<Wissels::TWisselPre*>(dynamic_cast<Wissels::TWisselPre*>(Bron));
  TTestSoort soort = TTestSoort::Wissel;
  QRadioButton* radio = rbt_wissel;
  if (dynamic_cast<Wissels::TSein*>(e)) soort = TTestSoort::Sein, radio = rbt_sein;
  if (dynamic_cast<Wissels::TOntkoppel*>(e)) soort = TTestSoort::Ontkoppel, radio = rbt_ontkoppel;
  if (dynamic_cast<Wissels::TSchakelaar*>(e)) soort = TTestSoort::Schakelaar, radio = rbt_schakelaars;
  if (!rbt_alltest->isChecked()) {
    rbt_alltest->setChecked(true);
    AlgTestRbtClick(rbt_alltest);
  }
  // The order matters: WatTestClick ends a test that is still running for the old kind, and only
  // then is the new one started with the right list.
  radio->setChecked(true);
  WatTestClick();
  chk_test->setChecked(true);
  chk_testClick();
  auto& lijst = Lijst(soort);
  // The dropped element at its own place: "Test volgende" goes on after it.
  for (size_t i = 0; i < lijst.size(); ++i)
    if (lijst[i].data() == e || (TestNummer(lijst[i].data()) == TestNummer(e) &&
                                 DecoderSoortVan(lijst[i].data()) == DecoderSoortVan(e))) {
      // OrdenLijst keeps one control per number and kind, so the dropped control itself may not be
      // in the list. It is then found through its like: if turnout 12 is drawn twice, the index is
      // that of the listed one, while the dropped one is tested.
      HerstelOnderdeel();
      index_ = static_cast<int>(i);
      onderdeel_ = e;
      BewaarOnderdeel();
      return;
    }
}

// Does one step for the element under test and shows what it is. The new position follows from the
// present one, so repeated ticks go round all positions. Nothing is sent while the emergency stop
// item is checked.
void Tf_test::TestStap() {
  Wissels::TWisselPre* e = onderdeel_.data();
  if (!e || (mdi_.ma_noodstop && mdi_.ma_noodstop->isChecked())) return;
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) {
    const std::string nummer2 = std::to_string(w->WisselNummer) + "/" + std::to_string(w->NummerDrieweg);
    const uint8_t s = w->GeefStand();
    if (w->WisselType == Wissels::wtDrieweg) {
      lbl_soort->setText(Q("Driewegwissel"));
      lbl_nummer->setText(Q(nummer2));
      // Straight, diverging, straight, three-way, straight ...
      const int van = w->property(kTestDriewegVan).isValid() ? w->property(kTestDriewegVan).toInt() : 2;
      // From straight alone the next position is not known, so the note tells where the turnout
      // came from. Without a note 2 is taken: straight goes to diverging, which notes 1 and goes
      // back to straight; 1 then leads to three-way, which notes 2.
      if (s == Wissels::wsAfbuigend) {
        w->setProperty(kTestDriewegVan, 1);
        w->StuurStand(Wissels::wsRechtdoor);
      } else if (s == Wissels::wsDrieweg) {
        w->setProperty(kTestDriewegVan, 2);
        w->StuurStand(Wissels::wsRechtdoor);
      } else {
        w->StuurStand(van == 2 ? Wissels::wsAfbuigend : Wissels::wsDrieweg);
      }
    } else if (w->WisselType == Wissels::wtKruising && s >= Wissels::wsKrRecht1 && s <= Wissels::wsKrAfb2) {
      lbl_soort->setText(Q("Engelse wissel"));
      lbl_nummer->setText(Q(nummer2));
      const std::string& type = w->WisselTypeString();
      const char t = type.empty() ? ' ' : type[0];
      const int v = w->KruisingVariant;
      // This start value also serves wsKrAfb2, which has no branch below: the round begins again.
      uint8_t nieuw = Wissels::wsKrRecht1;
      if (s == Wissels::wsKrRecht1) {
        nieuw = Wissels::wsKrRecht2;
      } else if (s == Wissels::wsKrRecht2) {
        // For some type and variant pairs the second diverging position follows at once. Type X
        // with variant 1 goes Recht1, Recht2, Afb2, Recht1; type X with variant 2 also passes Afb1
        // before Afb2.
        const bool afb2 = ((t == 'X' || t == 'Y') && (v == 1 || v == 3)) || ((t == 'W' || t == 'Z') && (v == 2 || v == 4));
        nieuw = afb2 ? Wissels::wsKrAfb2 : Wissels::wsKrAfb1;
      } else if (s == Wissels::wsKrAfb1) {
        nieuw = Wissels::wsKrAfb2;
      }
      w->StuurStand(nieuw);
    } else {
      lbl_soort->setText(Q(w->WisselType == Wissels::wtKruising ? "Engelse wissel" : "Normale wissel"));
      lbl_nummer->setText(QString::number(w->WisselNummer));
      w->StuurStand(s == Wissels::wsRechtdoor ? Wissels::wsAfbuigend : Wissels::wsRechtdoor);
    }
  } else if (auto* sein = dynamic_cast<Wissels::TSein*>(e)) {
    if (sein->HeeftMeerDanTweeStanden()) {
      lbl_soort->setText(Q(std::to_string(sein->AantalStanden) + " standen sein"));
      lbl_nummer->setText(Q(sein->SeinNummers()));
    } else {
      lbl_soort->setText(Q("2 standen sein"));
      lbl_nummer->setText(QString::number(sein->GeefUitgangNummer(1)));
    }
    // The signal gets a left mouse press as if the user had clicked it, so its own click handling
    // chooses the next aspect.
    sein->VerwerkMuisNeer(platform::TMouseButton::mbLeft, 0, 0, 0);
  } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) {
    lbl_soort->setText(Q("Ontkoppelrail"));
    lbl_nummer->setText(
        Q(std::to_string(o->OntkoppelNummer) + (o->RechtOfAfbuigend == Wissels::wsAfbuigend ? "/afb" : "/recht")));
    o->StuurOntkoppel(false);
  } else if (auto* k = dynamic_cast<Wissels::TSchakelaar*>(e)) {
    lbl_soort->setText(Q("Schakelaar"));
    lbl_nummer->setText(QString::number(k->SchakelNr));
    k->SetAan(!k->Aan);
  }
}

// ---------------------------------------------------------------------------
// Showing, pages, the timer

void Tf_test::FormShow() {
  Tf_child::FormShow();
  // The block is lifted again in FormClose, or in the destructor when the window goes without its
  // close steps.
  mdi_.ZetBedieningGeblokkeerd(true);
  VulTestLijsten();
  AlgTestRbtClick(nullptr);
  if (u_varia::DigitaalSysteem > u_systemen::kMassoth) platform::ToonMelding("Tf_test.FormShow: aanvullen!");
  ZetLocPagina();
  ZetBezetPagina();
  ZetPauzeOpTimer();
  // Under this guard the handler of currentChanged returns at once, so huidigePagina_ is set by
  // hand below.
  paginaTerug_ = true;
  PageControl1->setCurrentIndex(kAlgemeen);
  paginaTerug_ = false;
  huidigePagina_ = kAlgemeen;
}

// Tells whether the current page may be left. Only a running stepping test refuses; leaving the
// locomotive page stops the test locomotive and a search for an address.
bool Tf_test::PageControl1Changing() {
  if (huidigePagina_ == kAlgemeen && chk_test->isChecked()) {
    platform::ToonMelding(
        "Het onderdeel \"test alle onderdelen\" is nog actief. Je moet dit eerst stoppen voordat er een ander "
        "tabblad geselecteerd mag worden!");
    return false;
  }
  if (huidigePagina_ == kLocomotief) {
    StopTestLok();
    if (IsZoekBezig()) but_stopzoeklocadresClick();
  }
  return true;
}

void Tf_test::PageControl1Change() {
  // This also leaves the signal test, so the signals do not stay in test mode behind another page.
  AlgTestRbtClick(nullptr);
  switch (huidigePagina_) {
    case kFunctiedec:
      StartTestTimer(200);
      cmb_funcsoortChange();
      break;
    case kBezetmelders:
      ZetBezetmeldersPaginaOp();
      break;
    case kHsi88:
      ZetHsiPaginaOp();
      break;
    case kLocomotief:
      LocoClickChange(nullptr);
      break;
    default:
      break;
  }
  // Each page has its own help number, 100 apart: page index 2 gives 48700.
  helpContext_ = 48500 + 100 * huidigePagina_;
  if (huidigePagina_ != kAlgemeen) mdi_.VoegHelpContextToe(helpContext_);
}

// One timer serves the stepping test, the decoder work and the feedback page, so each tick looks
// at the page and the flags to see whose turn it is.
void Tf_test::tim_testTimer() {
  if (huidigePagina_ == kAlgemeen && chk_test->isChecked()) TestStap();
  // The pulse end and the repeat run whatever page is shown.
  DecoderTimer();
  if (huidigePagina_ == kBezetmelders) BezetTimer();
  // Kept running only for a pulse end or a repeat: stops once they are done.
  if (timerAlleenVoorDecoder_ && !IsPulsEindeOpen() && !HerhalingActief()) {
    timerAlleenVoorDecoder_ = false;
    tim_test->stop();
  }
}

// ---------------------------------------------------------------------------
// Closing

void Tf_test::FormClose(u_f_child::TSluitActie& Actie) {
  Actie = u_f_child::TSluitActie::Vrijgeven;
  if (afgesloten_) return;
  // The window can be destroyed while events are handled below. This pointer then becomes null,
  // and no member may be used after that.
  QPointer<Tf_test> zelf(this);
  if (u_varia::TestVenster.data() == this) u_varia::TestVenster = nullptr;
  sluitend_ = true;
  // A pending pulse end and a running search finish first; the timers keep
  // running meanwhile. Bounded, should a link stop answering.
  if (IsPulsEindeOpen()) StopTestTimer();
  // The wait lasts about five seconds at most. The limit is looked at only after an event has come
  // in, so the timers must still be running here to wake the loop.
  const int64_t tot = u_tick::GeefTickCount() + 5000;
  while (zelf && (IsPulsEindeOpen() || IsZoekBezig()) && u_tick::GeefTickCount() < tot)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  if (!zelf) return;
  // What is still pending after the wait is done now: no output stays on
  // and the address being searched stops.
  if (IsPulsEindeOpen()) {
    pulsEinde_ = 0;
    DecoderTimer();
  }
  if (IsZoekBezig()) tim_loctestTimer();
  tim_test->stop();
  tim_loctest->stop();
  tim_leeslocgeg->stop();
  const int antwoord = platform::Bericht("Wil je de stand van de wissels en seinen nu initialiseren op je baan?",
                                         platform::BerichtSoort::Bevestiging, platform::mbYesNo, 96045);
  // The question handles events too, so the window may be gone when the answer comes.
  if (!zelf) return;
  // Set only now: if the window is destroyed during the wait or the question, the flag is still
  // false and the destructor does the restoring.
  afgesloten_ = true;
  if (antwoord == platform::mrYes) mdi_.InitWisselsEnSeinen(1);
  // Sending is switched on again for each train row, whatever the test pages left there.
  for (u_lok::TLokRij* r : mdi_.LokRijen)
    if (r) r->Zenden = true;
  mdi_.CentraleStappen().ZetS88Aantal(0);
  AlgTestRbtClick(nullptr);
  StopTestLok();
  HerstelOnderdeel();
  mdi_.ZetBedieningGeblokkeerd(false);
}

// ---------------------------------------------------------------------------
// The reports of the links

void Tf_test::TestMelding(const std::string& Bron, int Data1, int Data2, int Data3) {
  // Hands a report to the page that understands it, by the name of its source. What the three
  // numbers mean differs per source; some use one only as yes or no. An unknown name is ignored.
  if (Bron == "Selectrix")
    ZetSelectrixMelding(Data1, Data2);
  else if (Bron == "Lenz")
    ZetLenzMelding(Data1, Data2, Data3);
  else if (Bron == "IB" || Bron == "Ecos")
    ZetTerugmeldData(Data1, Data2, Data3);
  else if (Bron == "IBPunt" || Bron == "SRCP")
    ZetTerugmeldPunt(Data1, Data2 != 0);
  else if (Bron == "Dinamo")
    ZetDinamoMelding(Data1, Data2 != 0);
  else if (Bron == "EditsPro")
    ZetEditsProMelding(Data1, Data2);
  else if (Bron == "Massoth")
    ZetMassothMelding(Data1, Data2, Data3 != 0);
  else if (Bron == "HSI88")
    ZetHSIData(Data1, Data2, Data3);
}

// ---------------------------------------------------------------------------
// Opening

void RegistreerTestVenster() {
  // Registers how the window is made under the name "test"; nothing is created until that opener
  // is called.
  u_vensterfabriek::RegistreerOpener("test", [](u_f_mdi::Tf_mdi& Mdi) {
    // The menu handler checked the conditions; one window at a time.
    if (u_testvenster::Open()) return;
    // Without a diagram this is null. The main window then owns the test window, and the lists of
    // the stepping test stay empty.
    auto* overzicht = Mdi.Baanoverzicht ? dynamic_cast<u_f_baov::Tf_baov*>(Mdi.Baanoverzicht.get()) : nullptr;
    auto* venster = new Tf_test(Mdi, overzicht);
    // The window is recorded before it is shown. FormClose and the destructor clear this
    // reference, but only when it still points to their own window.
    u_varia::TestVenster = venster;
    venster->Toon();
  });
}

}  // namespace u_f_test
