// The designer's tools window: its pages, the decoder kinds, the block pairs
// with their in-block points, the occupancy links and the crossover rules.
#include "u_f_bntl.h"
#include <QScrollArea>
#include <QScreen>
#include <QStyle>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_f_baan.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace u_f_bntl {

// Owns the pair records. Their addresses are also stored as item data in cmb_vannaar, so the combo
// must be emptied or refilled whenever this list is cleared. Growth of the vector is no problem:
// it moves the unique_ptrs, while the records themselves stay where they are on the heap.
std::vector<std::unique_ptr<TRecHlp>> BlokParen;

// Direction counts: the pair from 3 to 5 is a different record from the pair 5 to 3. The result is
// a borrowed pointer that lasts until BlokParen is cleared, and nullptr means that the pair is not
// known.
TRecHlp* ZoekBlokPaar(int32_t VanId, int32_t NaarId) {
  for (const auto& p : BlokParen)
    if (p->VanId == VanId && p->NaarId == NaarId) return p.get();
  return nullptr;
}

namespace {

QString Q(const std::string& s) { return platform::NaarQString(s); }

// The own text of a point: the drive mark, or the occupancy number as text,
// with "v" for a release point.
std::string EigenPuntTekst(const std::string& Punt, bool& Vrij) {
  // The fields are split on '#': field 0 is the number or the word Rijden, field 2 is "1" for a
  // release point and field 3 is the text behind the R. So "Rijden#0#0#4" gives "R4" with Vrij
  // false, and "12#0#1" gives the text of number 12 with Vrij true.
  std::vector<std::string> v = platform::Splits(Punt, '#');
  Vrij = v.size() >= 3 && v[2] == "1";
  if (!v.empty() && v[0] == "Rijden") return "R" + (v.size() >= 4 ? v[3] : std::string());
  try {
    return u_prcfil::BezetNaarString(v.empty() ? 0 : std::stoi(v[0]));
  } catch (const std::exception&) {
    // Text that std::stoi can't read as a number, or that is out of range, is shown as it stands
    // instead of letting the exception escape into a hint or a list.
    return v.empty() ? std::string() : v[0];
  }
}

}  // namespace

// Collects the pairs that arrive in this block, one line for each pair that has points. Two points
// from block 3, of which the second releases, give "- Uit blok 3: 12, 14(vrijkomen)". Without such
// pairs the result is empty.
std::string BlokPaarHint(int32_t BlokId) {
  std::string uit;
  for (const auto& p : BlokParen) {
    if (p->NaarId != BlokId || p->Punten.empty()) continue;
    std::string regel = "- Uit blok " + std::to_string(p->VanNr) + ": ";
    for (size_t i = 0; i < p->Punten.size(); ++i) {
      // The point's text first: it tells whether the point releases.
      bool vrij = false;
      const std::string eigen = EigenPuntTekst(p->Punten[i], vrij);
      regel += (i ? ", " : "") + eigen + (vrij ? "(vrijkomen)" : "");
    }
    uit += (uit.empty() ? "" : "\n") + regel;
  }
  return uit;
}

// Baan is both the Qt parent, which deletes this window along with itself, and the object that the
// handlers call. MaakPaginas has to run before the settings, decoder and detector steps below,
// because it creates the check boxes and combos they fill.
Tf_bntl::Tf_bntl(u_f_baan::Tf_baan* Baan_) : QWidget(Baan_, Qt::Tool | Qt::WindowStaysOnTopHint), Baan(Baan_) {
  setObjectName("f_bntl");
  setWindowTitle(Q("Tools"));
  MaakPaginas();
  MaakElementPaginas();
  MaakStraatPagina();
  MaakRangeerPagina();
  MaakOverigePaginas();
  MaakHandPagina();
  MaakSeinPagina();
  MaakPalet();
  // 2. Settings.
  bool raster = true, toonraster = true, lijnnummers = false;
  // Without an ini file the three defaults above stay in force. The same null test guards the
  // reading in FormShow and the writing in the destructor.
  if (u_varia::IniFile) {
    raster = u_varia::IniFile->ReadBool("Toolbars", "raster", true);
    toonraster = u_varia::IniFile->ReadBool("Toolbars", "toonraster", true);
    lijnnummers = u_varia::IniFile->ReadBool("Toolbars", "lijnnummers", false);
  }
  chk_raster->setChecked(raster);
  chk_toonraster->setChecked(toonraster);
  chk_lijnnummers->setChecked(lijnnummers);
  // 3. Decoder kinds.
  u_prcfil::BepaalFunctieDecTypes(&DecoderNamen, &DecoderCodes);
  // The four combos are filled in the same order, and CodeVan later uses the row as an index in
  // DecoderCodes. Sorting a combo or adding an extra row to it would therefore select another
  // code.
  for (QComboBox* c : {cmb_funcsrtwis, cmb_funcsrtsein, cmb_schafun, cmb_funcsrtontk})
    for (const std::string& n : DecoderNamen) c->addItem(Q(n));
  // 4. Detectors.
  std::vector<std::string> nummers;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &nummers, 0, false);
  } catch (const std::exception&) {
    // A failure halfway may leave some numbers behind, so the list is emptied. The window then
    // still opens, with the detector combo disabled and without occupancy lists.
    nummers.clear();
  }
  for (const std::string& n : nummers) cmb_bezetnummer->addItem(Q(n));
  // BezetLijsten runs parallel to the rows of cmb_bezetnummer: row i shows the number and
  // BezetLijsten[i] holds its links. The rows must keep their order and count for as long as the
  // links are in use.
  BezetLijsten.resize(nummers.size());
  cmb_bezetnummer->setEnabled(!nummers.empty());
  if (!nummers.empty()) cmb_bezetnummer->setCurrentIndex(0);
  // The extra first row means no detector, so in these two combos the detectors sit one row
  // further than in cmb_bezetnummer: its row 0 is row 1 here.
  cmb_handlaagophef->addItem(Q("N.v.t."));
  for (const std::string& n : nummers) cmb_handlaagophef->addItem(Q(n));
  for (int i = 0; i < cmb_handlaagophef->count(); ++i) cmb_handhoogophef->addItem(cmb_handlaagophef->itemText(i));
  // 7. Signal templates.
  VulSeinSjablonen();
}

Tf_bntl::~Tf_bntl() {
  if (u_varia::IniFile) {
    // The position is stored as y first and then x, the order in which FormShow reads it back. A
    // window at x 234 and y 310 is written as "310,234".
    u_varia::IniFile->WriteString("Forms", "f_bntl", std::to_string(y()) + "," + std::to_string(x()));
    u_varia::IniFile->WriteBool("Toolbars", "raster", chk_raster->isChecked());
    u_varia::IniFile->WriteBool("Toolbars", "toonraster", chk_toonraster->isChecked());
    u_varia::IniFile->WriteBool("Toolbars", "lijnnummers", chk_lijnnummers->isChecked());
    // Without a chosen signal nothing is written, so an earlier stored choice stays in the ini
    // file instead of being replaced by -1.
    if (cmb_seinen->currentIndex() >= 0)
      u_varia::IniFile->WriteString("Toolbars", "defsein", std::to_string(cmb_seinen->currentIndex()));
  }
  // The list lives at namespace level and would outlast this window, so the pairs are dropped here
  // by hand.
  BlokParen.clear();
}

namespace {
// The pages' scroll area asks for the whole size of the pages (a plain one
// asks for a few dozen characters): the window opens as large as its pages
// and only scrolls where the screen is smaller.
class TPaginaRol : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // The frame takes room on both sides, hence twice its width. With pages of 300 by 500 and a
  // frame of 1 the result is 302 by 502; the real frame is switched off in MaakPaginas, which
  // makes the addition zero.
  QSize sizeHint() const override {
    const int f = 2 * frameWidth();
    return (widget() ? widget()->sizeHint() : QScrollArea::sizeHint()) + QSize(f, f);
  }
  // At least the screen's height (less a title bar) or the pages' height,
  // whichever is less: the window never shrinks to a stub of its pages.
  QSize minimumSizeHint() const override {
    if (!widget()) return QScrollArea::minimumSizeHint();
    const int f = 2 * frameWidth();
    const int balk = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int h = widget()->sizeHint().height();
    // With 1040 pixels available the limit is 960: pages of 700 keep their 700, pages of 1500 are
    // cut to 960 and scroll. Without a screen the height of the pages stands.
    if (const QScreen* s = screen()) h = std::min(h, s->availableGeometry().height() - 80);
    // The width of a scroll bar is added so that a vertical bar doesn't take room from the pages.
    // The floor of 100 keeps a usable height when the screen or the pages give a very small or
    // negative value.
    return {widget()->minimumSizeHint().width() + balk + f, std::max(100, h) + f};
  }
};
}  // namespace

// The name becomes both the tab text and the object name. ToonPagina searches for the object name
// and PaginaGewijzigd picks the window title by it, so a renamed page must be renamed there and in
// the calls as well. Notebook1 must exist already, and it takes ownership of the page.
QWidget* Tf_bntl::pagina(const char* Naam) {
  auto* w = new QWidget;
  w->setObjectName(Naam);
  w->setLayout(new QVBoxLayout);
  Notebook1->addTab(w, Q(Naam));
  return w;
}

void Tf_bntl::MaakPaginas() {
  auto* hoofd = new QVBoxLayout(this);
  // The pages scroll where the screen is lower than the tallest of them.
  auto* rol = new TPaginaRol(this);
  rol->setObjectName("scr_paginas");
  rol->setWidgetResizable(true);
  rol->setFrameShape(QFrame::NoFrame);
  Notebook1 = new QTabWidget;
  // With the tab bar hidden the user can't switch pages by hand; the page follows from the calls
  // to ToonPagina.
  Notebook1->tabBar()->hide();
  rol->setWidget(Notebook1);
  hoofd->addWidget(rol);
  // Puts the widget in the page's layout, which also makes the page its parent, and hands the same
  // pointer back. The static_casts below are valid because the widget is created as exactly that
  // type in the same expression.
  auto add = [](QWidget* p, QWidget* c) {
    p->layout()->addWidget(c);
    return c;
  };
  // Algemeen: palette, grid and line lists.
  QWidget* alg = pagina("Algemeen");
  chk_raster = static_cast<QCheckBox*>(add(alg, new QCheckBox(Q("Uitlijnen op raster"))));
  chk_toonraster = static_cast<QCheckBox*>(add(alg, new QCheckBox(Q("Toon raster"))));
  chk_lijnnummers = static_cast<QCheckBox*>(add(alg, new QCheckBox(Q("Toon lijnnummers"))));
  QObject::connect(chk_toonraster, &QCheckBox::toggled, this, [this] { Baan->update(); });
  QObject::connect(chk_lijnnummers, &QCheckBox::toggled, this, [this] { Baan->update(); });
  but_all = static_cast<QPushButton*>(add(alg, new QPushButton(Q("all"))));
  but_all->setCheckable(true);
  cmb_seinen = static_cast<QComboBox*>(add(alg, new QComboBox));
  cmb_seinricht = static_cast<QComboBox*>(add(alg, new QComboBox));
  lbl_bloknr = static_cast<QLabel*>(add(alg, new QLabel(Q("Blok: - "))));
  lst_lijnen = static_cast<QListWidget*>(add(alg, new QListWidget));
  // The line number is read from the item's text, so these rows must hold a bare number. The
  // clicked row is made current again after ClearItems and before the line goes to the active
  // block.
  QObject::connect(lst_lijnen, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
    if (!i) return;
    Baan->ClearItems();
    lst_lijnen->setCurrentItem(i);
    Baan->VoegAktieveLijnToeAanBlok(i->text().toInt());
  });
  lst_blok = static_cast<QListWidget*>(add(alg, new QListWidget));
  lst_lijnnrs = static_cast<QListWidget*>(add(alg, new QListWidget));
  // Route page with its inner pages.
  QWidget* ws = pagina("WisselStraten");
  Notebook2 = new QTabWidget;
  add(ws, Notebook2);
  auto* straten = new QWidget;
  straten->setLayout(new QVBoxLayout);
  Notebook2->addTab(straten, Q("Wisselstraten"));
  cmb_straatnr = static_cast<QComboBox*>(add(straten, new QComboBox));
  for (int i = 1; i <= 10; ++i) cmb_straatnr->addItem(QString::number(i));
  // The signal activated comes only from a choice by the user. Resetting the combo with
  // setCurrentIndex, as FormShow and ZetPaginaVoorActie do, therefore doesn't change a route.
  QObject::connect(cmb_straatnr, &QComboBox::activated, this, [this](int) { Baan->WisselStraatBlokGewijzigd(); });
  lst_straten = static_cast<QListWidget*>(add(straten, new QListWidget));
  lst_lijnnrswissel = static_cast<QListWidget*>(add(straten, new QListWidget));
  auto* inblokken = new QWidget;
  inblokken->setLayout(new QVBoxLayout);
  Notebook2->addTab(inblokken, Q("InBlokken"));
  lst_inbvlijst = static_cast<QListWidget*>(add(inblokken, new QListWidget));
  QObject::connect(lst_inbvlijst, &QListWidget::itemClicked, this, [this] { lst_inbvlijstClick(); });
  lst_inbvlijst->setContextMenuPolicy(Qt::CustomContextMenu);
  pop_convinblok = new QMenu(this);
  QAction* liblall = pop_convinblok->addAction(Q("Verwijder alle gedefinieerde combinaties"));
  QAction* liblcomb = pop_convinblok->addAction(Q("Verwijder huidige combinatie van/naar blok"));
  QObject::connect(liblall, &QAction::triggered, this, [this] { pop_liblallClick(); });
  QObject::connect(liblcomb, &QAction::triggered, this, [this] { pop_liblcombClick(); });
  QObject::connect(lst_inbvlijst, &QWidget::customContextMenuRequested, this,
                   [this, liblall, liblcomb](const QPoint& p) {
                     // Both entries are judged anew at each right click: the first needs a pair
                     // somewhere with in-block groups, the second needs them on the chosen pair.
                     // If neither applies, no menu appears.
                     liblall->setEnabled(std::any_of(BlokParen.begin(), BlokParen.end(),
                                                     [](const auto& x) { return !x->InBlokGroepen.empty(); }));
                     liblcomb->setEnabled(GeefBlokPaar() && !GeefBlokPaar()->InBlokGroepen.empty());
                     if (liblall->isEnabled() || liblcomb->isEnabled())
                       pop_convinblok->popup(lst_inbvlijst->mapToGlobal(p));
                   });
  cmb_vannaar = static_cast<QComboBox*>(add(ws, new QComboBox));
  QObject::connect(cmb_vannaar, &QComboBox::activated, this, [this](int) { cmb_vannaarChange(); });
  QObject::connect(Notebook2, &QTabWidget::currentChanged, this, [this](int) { PaginaGewijzigd(); });
  // Property pages of the elements.
  QWidget* sein = pagina("SeinenProp");
  cmb_funcsrtsein = static_cast<QComboBox*>(add(sein, new QComboBox));
  cmb_seininblokid = static_cast<QComboBox*>(add(sein, new QComboBox));
  QWidget* hand = pagina("HandStraten");
  cmb_handwisstraatnr = static_cast<QComboBox*>(add(hand, new QComboBox));
  for (int i = 1; i <= 10; ++i) cmb_handwisstraatnr->addItem(QString::number(i));
  QObject::connect(cmb_handwisstraatnr, &QComboBox::activated, this, [this](int) { Baan->HandStraatPuntGewijzigd(); });
  lst_handstraten = static_cast<QListWidget*>(add(hand, new QListWidget));
  cmb_handlaagophef = static_cast<QComboBox*>(add(hand, new QComboBox));
  cmb_handhoogophef = static_cast<QComboBox*>(add(hand, new QComboBox));
  QWidget* ontk = pagina("OntkoppelProp");
  cmb_funcsrtontk = static_cast<QComboBox*>(add(ontk, new QComboBox));
  QWidget* wis = pagina("WisselProp");
  cmb_funcsrtwis = static_cast<QComboBox*>(add(wis, new QComboBox));
  pagina("StootProp");
  // Occupancy links.
  QWidget* bezet = pagina("BezetWisLijn");
  auto* form = new QFormLayout;
  static_cast<QVBoxLayout*>(bezet->layout())->addLayout(form);
  cmb_bezetnummer = new QComboBox;
  cmb_bezetnummer->setMaxVisibleItems(20);
  form->addRow(Q("Bezetmeldingsnummer"), cmb_bezetnummer);
  QObject::connect(cmb_bezetnummer, &QComboBox::activated, this, [this](int) { Baan->OpbouwenBezetWisLijn(); });
  // Pairs the address of a member with its label, so that one loop creates the four counters and
  // stores them in their fields. They are read-only because TelBezetLijst computes their contents.
  for (auto [veld, tekst] : {std::pair{&edt_telwis, "Aantal wissels"}, std::pair{&edt_tellijn, "Aantal lijnen"},
                             std::pair{&edt_telwaarinblok, "Aantal 'waar in blok'"},
                             std::pair{&edt_telhandpunt, "Aantal handm. punten"}}) {
    *veld = new QLineEdit;
    (*veld)->setReadOnly(true);
    form->addRow(Q(tekst), *veld);
  }
  // Crossovers.
  QWidget* over = pagina("Overloop");
  cmb_overgelijkenummers = static_cast<QComboBox*>(add(over, new QComboBox));
  QObject::connect(cmb_overgelijkenummers, &QComboBox::activated, this, [this](int) { cmb_overgelijkenummersChange(); });
  cmb_overwissid = static_cast<QComboBox*>(add(over, new QComboBox));
  QObject::connect(cmb_overwissid, &QComboBox::activated, this, [this](int) { cmb_overwissidChange(); });
  rbt_overrecht = static_cast<QRadioButton*>(add(over, new QRadioButton(Q("Rechtdoor"))));
  rbt_overafb = static_cast<QRadioButton*>(add(over, new QRadioButton(Q("Afbuigend"))));
  // The signal clicked is used and not toggled, so code that sets these buttons with setChecked,
  // such as LeesOverloopRegel and StartOverloop, doesn't run the handler.
  QObject::connect(rbt_overrecht, &QRadioButton::clicked, this, [this] { OverloopStandGeklikt(); });
  QObject::connect(rbt_overafb, &QRadioButton::clicked, this, [this] { OverloopStandGeklikt(); });
  lst_overanderewis = static_cast<QListWidget*>(add(over, new QListWidget));
  QObject::connect(lst_overanderewis, &QListWidget::itemClicked, this, [this] { lst_overanderewisClick(); });
  // Radio buttons with the same parent switch each other off. The pair Bezet and Vrij gets its own
  // parent widget, so that choosing one of them leaves Rechtdoor and Afbuigend alone.
  auto* actie = new QWidget;
  actie->setLayout(new QVBoxLayout);
  auto* groep = new QButtonGroup(actie);
  rgr_overactie_bezet = new QRadioButton(Q("Bezet"));
  rgr_overactie_vrij = new QRadioButton(Q("Vrij"));
  groep->addButton(rgr_overactie_bezet);
  groep->addButton(rgr_overactie_vrij);
  actie->layout()->addWidget(rgr_overactie_bezet);
  actie->layout()->addWidget(rgr_overactie_vrij);
  add(over, actie);
  QObject::connect(rgr_overactie_bezet, &QRadioButton::clicked, this, [this] { rgr_overactieClick(false); });
  QObject::connect(rgr_overactie_vrij, &QRadioButton::clicked, this, [this] { rgr_overactieClick(true); });
  pop_overloop = new QMenu(this);
  QAction* bz = pop_overloop->addAction(Q("Bezet"));
  QAction* vr = pop_overloop->addAction(Q("Vrij"));
  bz->setCheckable(true);
  vr->setCheckable(true);
  // The marks are taken from the radio buttons just before the menu shows, because a click on a
  // checkable entry flips its own mark, whether or not the rule changed.
  QObject::connect(pop_overloop, &QMenu::aboutToShow, this, [this, bz, vr] {
    const bool vrij = rgr_overactie_vrij->isChecked();
    bz->setChecked(!vrij);
    vr->setChecked(vrij);
  });
  // Choosing what is already in force does nothing, so the plan isn't marked as changed. Otherwise
  // the rule is removed first, and lst_overanderewisClick then reads the rules again to set the
  // radio buttons.
  QObject::connect(bz, &QAction::triggered, this, [this] {
    if (!rgr_overactie_vrij->isChecked()) return;
    ZetOverloopRegel(false);
    lst_overanderewisClick();
    Baan->Gewijzigd();
  });
  QObject::connect(vr, &QAction::triggered, this, [this] {
    if (rgr_overactie_vrij->isChecked()) return;
    ZetOverloopRegel(true);
    lst_overanderewisClick();
    Baan->Gewijzigd();
  });
  QWidget* scha = pagina("SchakelaarProp");
  cmb_schafun = static_cast<QComboBox*>(add(scha, new QComboBox));
  pagina("PerronProp");
  pagina("PijlProp");
  // Connected after the pages above are added: the first addTab makes its tab current and emits
  // currentChanged, which would run PaginaGewijzigd while the widgets are still being built.
  QObject::connect(Notebook1, &QTabWidget::currentChanged, this, [this](int) { PaginaGewijzigd(); });
  // The item lists of the routes are reordered by dragging an entry onto
  // another one.
  for (QListWidget* l : {lst_straten, lst_handstraten}) {
    l->setDragDropMode(QAbstractItemView::InternalMove);
    // Item views receive their mouse and drop events on the viewport, so a filter on the list
    // itself would miss the drop.
    l->viewport()->installEventFilter(this);
  }
}

// Refusing the event keeps the window open when the user clicks its close button; QWidget::close()
// is refused in the same way.
void Tf_bntl::closeEvent(QCloseEvent* e) { e->ignore(); }

// ---------------------------------------------------------------------------
// Decoder kinds

uint8_t Tf_bntl::GeefDefaultFunctieSoort() const {
  // The configured kind comes first, but only if it occurs in the decoder list. After that comes
  // the first code of the list, and 0 when there are no codes at all.
  if (KentFunctieSoort(u_varia::DefFuncType)) return u_varia::DefFuncType;
  if (!DecoderCodes.empty()) return static_cast<uint8_t>(std::atoi(DecoderCodes.front().c_str()));
  return 0;
}

// Compares text with text: kind 7 matches the code "7" but not "07". Codes must therefore be
// written without leading zeros or spaces to be recognised.
bool Tf_bntl::KentFunctieSoort(uint8_t Soort) const {
  return std::find(DecoderCodes.begin(), DecoderCodes.end(), std::to_string(Soort)) != DecoderCodes.end();
}

namespace {
// Turns the chosen row into its code: with codes "3" and "8", row 1 gives 8. No combo, no choice
// (row -1) or a row beyond the codes gives the default of the caller.
uint8_t CodeVan(const QComboBox* c, const std::vector<std::string>& codes, uint8_t standaard) {
  const int i = c ? c->currentIndex() : -1;
  if (i < 0 || i >= static_cast<int>(codes.size())) return standaard;
  return static_cast<uint8_t>(std::atoi(codes[i].c_str()));
}
}  // namespace

uint8_t Tf_bntl::GeefFunctieSoortWissel() const { return CodeVan(cmb_funcsrtwis, DecoderCodes, GeefDefaultFunctieSoort()); }
uint8_t Tf_bntl::GeefFunctieSoortSein() const { return CodeVan(cmb_funcsrtsein, DecoderCodes, GeefDefaultFunctieSoort()); }
uint8_t Tf_bntl::GeefFunctieSoortOntkoppel() const {
  return CodeVan(cmb_funcsrtontk, DecoderCodes, GeefDefaultFunctieSoort());
}
uint8_t Tf_bntl::GeefFunctieSoortSchakelaar() const {
  return CodeVan(cmb_schafun, DecoderCodes, GeefDefaultFunctieSoort());
}

// ---------------------------------------------------------------------------
// Pages

void Tf_bntl::FormShow() {
  if (u_varia::IniFile) {
    // The default has the stored order, y 310 and x 234. A text that doesn't split into two parts,
    // or that holds no numbers, leaves the window where it is.
    const auto d = platform::Splits(u_varia::IniFile->ReadString("Forms", "f_bntl", "310,234"), ',');
    if (d.size() == 2) {
      try {
        // The second part is x and the first is y. Negative values become 0, so a position stored
        // left of or above the origin doesn't come back.
        move(std::max(0, std::stoi(d[1])), std::max(0, std::stoi(d[0])));
      } catch (const std::exception&) {
      }
    }
  }
  ToonPagina("algemeen");
  WijzigDragSein();
  cmb_straatnr->setCurrentIndex(0);
  cmb_handwisstraatnr->setCurrentIndex(0);
  ZetKleuren();
  ZetPaletHints();
}

// Compares in capitals, so "algemeen" finds the page Algemeen. An unknown name leaves the current
// page and title as they are.
void Tf_bntl::ToonPagina(const std::string& Naam) {
  for (int i = 0; i < Notebook1->count(); ++i)
    if (platform::HoofdLetters(platform::NaarAnsi(Notebook1->widget(i)->objectName())) == platform::HoofdLetters(Naam)) {
      Notebook1->setCurrentIndex(i);
      // Called by hand because setCurrentIndex emits nothing when the page is already current,
      // while the title can also depend on the inner route page and the enabling on the hand
      // points. After a real change it runs twice and computes the same result.
      PaginaGewijzigd();
      return;
    }
}

void Tf_bntl::PaginaGewijzigd() {
  static const std::pair<const char*, const char*> kTeksten[] = {
      {"ALGEMEEN", "algemeen"},
      {"HANDSTRATEN", "handmatige wisselstraten"},
      {"ONTKOPPELPROP", "ontkoppelraileigenschappen"},
      {"WISSELPROP", "wisseleigenschappen"},
      {"STOOTPROP", "stootblokeigenschappen"},
      {"BEZETWISLIJN", "wissel/waar in bezet bij ..."},
      {"SEINENPROP", "seineigenschappen"},
      {"OVERLOOP", "overloop wissels"},
      {"SCHAKELAARPROP", "schakelaareigenschappen"},
      {"PERRONPROP", "perroneigenschappen"},
      {"PIJLPROP", "pijleigenschappen"}};
  const std::string naam = platform::HoofdLetters(platform::NaarAnsi(Notebook1->currentWidget()->objectName()));
  std::string woord;
  // This page is left out of the table because its title depends on the inner tab: tab 1 gives the
  // in-block text, the other one the routes.
  if (naam == "WISSELSTRATEN")
    woord = Notebook2->currentIndex() == 1 ? "waar in blokken" : "wisselstraten";
  for (const auto& [n, t] : kTeksten)
    if (naam == n) woord = t;
  // A street number can only be chosen when both hand points are set. The test runs here, so after
  // a change of HandPunt1 or HandPunt2 this method must run again before the combo follows.
  if (naam == "HANDSTRATEN") cmb_handwisstraatnr->setEnabled(HandPunt1 && HandPunt2);
  setWindowTitle(Q("Tool: " + woord));
}

// Brings the window into the state of a new mode: first the choices of the previous mode are
// wiped, then the page belonging to the number is shown. Numbers without a case of their own, such
// as 1 and 2, get the general page.
void Tf_bntl::ZetPaginaVoorActie(int Actie) {
  lst_lijnen->clearSelection();
  lst_blok->clearSelection();
  lst_lijnnrswissel->clearSelection();
  lst_handstraten->clear();
  cmb_straatnr->setCurrentIndex(0);
  cmb_handwisstraatnr->setCurrentIndex(0);
  // Modes up to 4 and mode 7 offer the line number option; in 5, 6 and from 8 on it is hidden, but
  // it keeps its value.
  chk_lijnnummers->setVisible(Actie <= 4 || Actie == 7);
  const bool tekenen = Actie == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{chk_raster, chk_toonraster, cmb_seinen, cmb_seinricht, but_all})
    w->setEnabled(tekenen);
  but_all->setChecked(false);
  lbl_bloknr->setText(Q("Blok: - "));
  lbl_bloknr->setEnabled(Actie == 2);
  switch (Actie) {
    case 3:
      ToonPagina("bezetwislijn");
      if (cmb_bezetnummer->count() > 0) cmb_bezetnummer->setCurrentIndex(0);
      break;
    case 4:
    case 6:
      ToonPagina("wisselstraten");
      // Modes 4 and 6 share one outer page: 4 opens the routes on tab 0 and 6 the in-block points
      // on tab 1. Without block pairs the next line disables the inner pages, since both work on a
      // chosen pair.
      Notebook2->setCurrentIndex(Actie == 6 ? 1 : 0);
      Notebook2->setEnabled(!BlokParen.empty());
      break;
    case 5:
      ToonSein(nullptr);
      ToonPagina("seinenprop");
      break;
    case 7:
      ZetHandStraatActief(false);
      ToonPagina("handstraten");
      break;
    case 8: ToonPagina("overloop"); break;
    case 9:
      ToonOntkoppel(nullptr);
      ToonPagina("ontkoppelprop");
      break;
    case 10:
      ToonWissel(nullptr);
      ToonPagina("wisselprop");
      break;
    case 11:
      ToonStootblok(nullptr);
      ToonPagina("stootprop");
      break;
    case 12:
      ToonSchakelaar(nullptr);
      ToonPagina("schakelaarprop");
      break;
    case 13:
      ToonPerron(nullptr);
      ToonPagina("perronprop");
      break;
    case 14:
      ToonPijl(nullptr);
      ToonPagina("pijlprop");
      break;
    default: ToonPagina("algemeen"); break;
  }
}

// ---------------------------------------------------------------------------
// Blocks and lines

void Tf_bntl::VoegBlokToe(int32_t Nummer, u_bnvar::TBlokBaan* Blok) {
  auto* b = static_cast<u_f_baan::TBlokBaanOH*>(Blok);
  // The text is the number that the user sees and the data is the BlokId that the code works with;
  // the two can differ. A null block gets id 0.
  cmb_seininblokid->addItem(QString::number(Nummer), QVariant::fromValue(b ? b->BlokId : 0));
  auto* item = new QListWidgetItem(QString::number(Nummer), lst_blok);
  item->setData(Qt::UserRole, b ? b->BlokId : 0);
}

void Tf_bntl::SorteerBlokken() {
  // Both lists ascend by block number, not by text.
  std::vector<std::pair<int, int>> items;
  // The fixed row "0" with id 0 is skipped here and put back in front below, so repeated sorting
  // doesn't add it twice. A real block that is numbered 0 but has another id does stay in the
  // list.
  for (int i = 0; i < cmb_seininblokid->count(); ++i)
    if (cmb_seininblokid->itemData(i).toInt() != 0 || cmb_seininblokid->itemText(i) != QStringLiteral("0"))
      items.emplace_back(cmb_seininblokid->itemText(i).toInt(), cmb_seininblokid->itemData(i).toInt());
  // Pairs compare by number first and by id for equal numbers, so blocks numbered 10, 2 and 1 end
  // up as 1, 2, 10. Refilling the lists loses the choice that was made in them.
  std::stable_sort(items.begin(), items.end());
  cmb_seininblokid->clear();
  cmb_seininblokid->addItem(QStringLiteral("0"), 0);
  for (const auto& [nr, id] : items) cmb_seininblokid->addItem(QString::number(nr), id);
  std::vector<std::pair<int, int>> blokken;
  for (int i = 0; i < lst_blok->count(); ++i)
    blokken.emplace_back(lst_blok->item(i)->text().toInt(), lst_blok->item(i)->data(Qt::UserRole).toInt());
  std::stable_sort(blokken.begin(), blokken.end());
  lst_blok->clear();
  for (const auto& [nr, id] : blokken) {
    auto* item = new QListWidgetItem(QString::number(nr), lst_blok);
    item->setData(Qt::UserRole, id);
  }
}

// The three lists hold the same numbers and have to stay equal; VerwijderLijnUitLijst is the
// counterpart. New lines go at the end, on which LaatsteLijnNummer relies.
void Tf_bntl::VoegLijnToe(int Nummer) {
  lst_lijnen->addItem(QString::number(Nummer));
  lst_lijnnrs->addItem(QString::number(Nummer));
  lst_lijnnrswissel->addItem(QString::number(Nummer));
}

void Tf_bntl::VerwijderLijnUitLijst(int Nummer) {
  // Runs from back to front so that a removal doesn't shift rows still to be visited. takeItem
  // gives up ownership of the item, hence the delete.
  for (QListWidget* l : {lst_lijnen, lst_lijnnrs, lst_lijnnrswissel})
    for (int i = l->count() - 1; i >= 0; --i)
      if (l->item(i)->text().toInt() == Nummer) delete l->takeItem(i);
}

int Tf_bntl::LaatsteLijnNummer() const {
  // This is the number in the last row, not the highest one: with rows 1, 5, 3 the result is 3. An
  // empty list gives 0.
  return lst_lijnen->count() ? lst_lijnen->item(lst_lijnen->count() - 1)->text().toInt() : 0;
}

void Tf_bntl::KiesLijn(int Nummer) {
  for (int i = 0; i < lst_lijnen->count(); ++i)
    if (lst_lijnen->item(i)->text().toInt() == Nummer) {
      lst_lijnen->setCurrentRow(i);
      return;
    }
}

int Tf_bntl::GekozenLijn() const {
  QListWidgetItem* i = lst_lijnen->currentItem();
  // clearSelection leaves the current item in place, so the selection is tested as well. Otherwise
  // a line from the previous mode would still count as chosen after ZetPaginaVoorActie.
  return i && i->isSelected() ? i->text().toInt() : 0;
}

// Goes by the current row alone, so a block still counts here after clearSelection, unlike the
// line in GekozenLijn. The result is the id and not the shown number; 0 means no row.
int Tf_bntl::GekozenBlokId() const {
  QListWidgetItem* i = lst_blok->currentItem();
  return i ? i->data(Qt::UserRole).toInt() : 0;
}

void Tf_bntl::WisHandPuntVelden() {
  HandPunt1 = nullptr;
  HandPunt2 = nullptr;
}

// ---------------------------------------------------------------------------
// Block pairs

void Tf_bntl::LeesBlokParen() {
  // Records and combo are emptied together, since the combo rows hold addresses of the records.
  // Pointers obtained earlier from GeefBlokPaar or ZoekBlokPaar are no longer valid after this.
  BlokParen.clear();
  cmb_vannaar->clear();
  using namespace u_varfilbaan;
  SluitBlok();
  OpenBlok(0, {}, Baan->Map);
  while (LeesBlvn()) {
    u_f_baan::TBlokBaanOH* van = Baan->BepaalBlok(RecBlvn->VanBlokID);
    u_f_baan::TBlokBaanOH* naar = Baan->BepaalBlok(RecBlvn->NaarBlokID);
    // A record that names a block which is not in the plan is skipped, so that a pair in the list
    // has two existing blocks.
    if (!van || !naar) continue;
    auto p = std::make_unique<TRecHlp>();
    p->VanId = van->BlokId;
    p->NaarId = naar->BlokId;
    p->VanNr = van->BlokNummer;
    p->NaarNr = naar->BlokNummer;
    p->Tekst = "Van: " + std::to_string(p->VanNr) + " naar: " + std::to_string(p->NaarNr);
    std::string punten = RecBlvn->BezetPunten;
    // Everything up to and including the first '@' is dropped, and the rest is split on '|'. So
    // "x@12#0#0|14#0#1" gives two points, and text without '@' is used whole.
    if (const size_t at = punten.find('@'); at != std::string::npos) punten = punten.substr(at + 1);
    for (const std::string& i : platform::Splits(punten, '|'))
      if (!i.empty()) p->Punten.push_back(i);
    int pos = 0;
    for (; pos < cmb_vannaar->count(); ++pos) {
      // Finds the first row that sorts at or after the new pair, by from-number and then by
      // to-number. With 1-2 and 3-1 in the list, 1-4 passes the first row, stops at the second and
      // is inserted at position 1.
      auto* a = reinterpret_cast<TRecHlp*>(cmb_vannaar->itemData(pos).value<quintptr>());
      if (a->VanNr > p->VanNr || (a->VanNr == p->VanNr && a->NaarNr >= p->NaarNr)) break;
    }
    // The address is taken before the move on the next line, because p is empty after it. The
    // record itself doesn't move, so the stored address stays valid.
    cmb_vannaar->insertItem(pos, Q(p->Tekst), QVariant::fromValue(reinterpret_cast<quintptr>(p.get())));
    BlokParen.push_back(std::move(p));
  }
  SluitBlok();
  OpenBaanVanAf(Baan->Map);
  // This second pass needs the pairs of the first one: a record with groups for an unknown pair is
  // ignored. BlokIDNaast is the block that the train comes from and BlokID the one it enters.
  while (LeesInbv())
    if (TRecHlp* p = ZoekBlokPaar(RecInbv->BlokIDNaast, RecInbv->BlokID)) p->InBlokGroepen = RecInbv->Groepen;
  SluitBaan();
}

// With Selecteer false this is only a test whether the pair exists, and the window stays as it is.
bool Tf_bntl::KiesBlokPaar(int32_t VanId, int32_t NaarId, bool Selecteer) {
  TRecHlp* p = ZoekBlokPaar(VanId, NaarId);
  if (!p) return false;
  if (Selecteer) {
    for (int i = 0; i < cmb_vannaar->count(); ++i)
      if (reinterpret_cast<TRecHlp*>(cmb_vannaar->itemData(i).value<quintptr>()) == p) cmb_vannaar->setCurrentIndex(i);
    // setCurrentIndex doesn't emit activated, so the change handler is called by hand to select
    // the blocks and fill the lists.
    cmb_vannaarChange();
  }
  return true;
}

TRecHlp* Tf_bntl::GeefBlokPaar() const {
  if (cmb_vannaar->currentIndex() < 0) return nullptr;
  return reinterpret_cast<TRecHlp*>(cmb_vannaar->currentData().value<quintptr>());
}

void Tf_bntl::HerhaalBlokPaar() { cmb_vannaarChange(); }

// The value -1 stands for no pair here, both for the pair shown and for the pair of the route.
void Tf_bntl::WisBlokPaar() {
  PaarVan = PaarNaar = -1;
  StraatVanId = StraatNaarId = -1;
}

std::string Tf_bntl::PuntTekst(const std::string& Punt) {
  bool vrij = false;
  std::string t = EigenPuntTekst(Punt, vrij);
  return vrij ? t + "v" : t;
}

// Here k counts back from the end. With four points, k 0 gives "Laatste" with the text of
// Punten[3], k 1 gives "3e punt" with Punten[2], and k 9 is cut to 3 and gives "1e punt" with
// Punten[0].
std::string Tf_bntl::PuntOmschrijving(const TRecHlp* Paar, int k) {
  // A pair without points has nothing to name.
  if (!Paar || Paar->Punten.empty()) return {};
  const int n = static_cast<int>(Paar->Punten.size());
  if (k >= n) k = n - 1;
  if (k < 0) k = 0;
  const std::string kop = k > 0 ? std::to_string(n - k) + "e punt" : "Laatste";
  return kop + " (=" + PuntTekst(Paar->Punten[n - 1 - k]) + ")";
}

// Does something only in modes 4 (routes) and 6 (in-block points) and with a pair chosen;
// otherwise both the remembered pair and the drawing stay as they were.
void Tf_bntl::cmb_vannaarChange() {
  const int modus = Baan->SoortActie;
  TRecHlp* p = GeefBlokPaar();
  if ((modus != 4 && modus != 6) || !p) return;
  PaarVan = p->VanId;
  PaarNaar = p->NaarId;
  Baan->SelekteerBlokken(p->VanId, p->NaarId);
  if (modus == 6) {
    lst_inbvlijst->clear();
    const int n = static_cast<int>(p->Punten.size());
    // Adds one row per point in the order of Punten, so that the row number can serve as index of
    // the point and of its group in InBlokGroepen. Only the last row is called "Laatste punt"; a
    // pair with one point has just that row.
    for (int i = 0; i < n; ++i) {
      const std::string kop = i < n - 1 ? std::to_string(i + 1) + "e punt" : "Laatste punt";
      lst_inbvlijst->addItem(Q(kop + " (=" + PuntTekst(p->Punten[i]) + ")"));
    }
    if (n > 0) {
      lst_inbvlijst->setCurrentRow(0);
      // Making a row current in code doesn't emit itemClicked, so the markers of the first point
      // are selected by calling the handler directly.
      lst_inbvlijstClick();
    }
  } else {
    KiesStraatPaar(p);
  }
}

// The groups are separated by '|' in the order of the points, and the ids inside a group by
// commas. In "5,6||9" row 0 selects 5 and 6, row 1 nothing and row 2 marker 9. Rows past the
// stored groups pass an empty group.
void Tf_bntl::lst_inbvlijstClick() {
  const TRecHlp* p = GeefBlokPaar();
  const int rij = lst_inbvlijst->currentRow();
  if (!p || rij < 0) return;
  const auto groepen = platform::Splits(p->InBlokGroepen, '|');
  Baan->InBlokSelekteer(rij < static_cast<int>(groepen.size()) ? groepen[rij] : std::string());
}

std::string Tf_bntl::GeefPuntGroep() const {
  const TRecHlp* p = GeefBlokPaar();
  const int rij = lst_inbvlijst->currentRow();
  if (!p || rij < 0) return {};
  const auto groepen = platform::Splits(p->InBlokGroepen, '|');
  return rij < static_cast<int>(groepen.size()) ? groepen[rij] : std::string();
}

void Tf_bntl::ZetPuntGroep(const std::string& Tekst) {
  TRecHlp* p = GeefBlokPaar();
  const int rij = lst_inbvlijst->currentRow();
  if (!p || rij < 0) return;
  // Empty text is handled apart, so that it counts as no groups. If the chosen row lies further
  // than the stored groups, the gap is filled with empty ones: setting "9" on row 2 when only
  // "5,6" is stored gives "5,6||9".
  auto groepen = p->InBlokGroepen.empty() ? std::vector<std::string>{} : platform::Splits(p->InBlokGroepen, '|');
  if (static_cast<int>(groepen.size()) <= rij) groepen.resize(rij + 1);
  groepen[rij] = Tekst;
  std::string uit;
  for (size_t i = 0; i < groepen.size(); ++i) uit += (i ? "|" : "") + groepen[i];
  p->InBlokGroepen = uit;
}

void Tf_bntl::SchrijfInBlokPunten() {
  for (const auto& p : BlokParen) {
    if (p->InBlokGroepen.empty()) continue;
    const auto groepen = platform::Splits(p->InBlokGroepen, '|');
    std::string uit;
    // Stops at the number of points, so groups left over from a longer point list are not written.
    // Empty groups in between keep their separator, because the position of a group tells which
    // point it belongs to.
    for (size_t i = 0; i < groepen.size() && i < p->Punten.size(); ++i) {
      std::string groep;
      for (const std::string& id : platform::Splits(groepen[i], ',')) {
        try {
          // Only ids of markers that still exist are kept: with marker 6 gone, "5,6,7" is written
          // as "5,7". An id that isn't a number throws in std::stoi and is skipped.
          if (Baan->GetInBlokOH(std::stoi(id))) groep += (groep.empty() ? "" : ",") + platform::Trim(id);
        } catch (const std::exception&) {
        }
      }
      uit += (i ? "|" : "") + groep;
    }
    if (uit.empty()) continue;
    u_varfilbaan::TFileInbv r;
    r.BlokIDNaast = p->VanId;
    r.BlokID = p->NaarId;
    r.Groepen = uit;
    u_varfilbaan::SchrijfInbv(r);
  }
}

// Accepts arbitrary objects of the drawing; null or something other than a block gives an empty
// hint.
std::string Tf_bntl::GeefBlokHint(const QObject* Blok) const {
  auto* b = dynamic_cast<const u_f_baan::TBlokBaanOH*>(Blok);
  return b ? BlokPaarHint(b->BlokId) : std::string();
}

void Tf_bntl::pop_liblcombClick() {
  TRecHlp* p = GeefBlokPaar();
  if (!p) return;
  // The question runs its own event loop, in which this window can be destroyed. The QPointer then
  // becomes null, and it has to be tested before any member is touched.
  QPointer<Tf_bntl> zelf(this);
  const u_f_baan::TDialoogVlag vlag;
  const std::string tekst = platform::KleineLetters(platform::NaarAnsi(cmb_vannaar->currentText()));
  const int a = platform::Bericht("Weet je zeker dat de definitie van de punten waar in blok \"" + tekst +
                                      "\" verwijderd moet worden?",
                                  platform::BerichtSoort::Bevestiging, platform::mbYesNo);
  if (!zelf || a != platform::mrYes) return;
  // The pair is asked for again, because the list may have been read anew while the question was
  // open, which would leave p pointing to a deleted record.
  if (TRecHlp* q = GeefBlokPaar()) q->InBlokGroepen.clear();
  lst_inbvlijstClick();
  Baan->Gewijzigd();
}

void Tf_bntl::pop_liblallClick() {
  QPointer<Tf_bntl> zelf(this);
  const u_f_baan::TDialoogVlag vlag;
  const int a = platform::Bericht(
      "Weet je zeker dat de gehele definitie van de punten \"waar in blok\"verwijderd moet worden?",
      platform::BerichtSoort::Bevestiging, platform::mbYesNo, 96180);
  // The test of zelf comes first for the same reason as in pop_liblcombClick: after the question
  // the window may be gone. Any answer other than yes leaves the groups untouched.
  if (!zelf || a != platform::mrYes) return;
  for (auto& p : BlokParen) p->InBlokGroepen.clear();
  lst_inbvlijstClick();
  Baan->Gewijzigd();
}

// ---------------------------------------------------------------------------
// Occupancy links

bool Tf_bntl::ZetInBezetLijst(const TBezetLink& Object, bool Toevoegen) {
  // Works on the list of the chosen detector and reports whether it really changed, so adding a
  // link twice or removing an absent one gives false. Without a chosen detector nothing happens.
  const int i = cmb_bezetnummer->currentIndex();
  if (i < 0 || i >= static_cast<int>(BezetLijsten.size())) return false;
  auto& lijst = BezetLijsten[i];
  // An in-block marker shows its detector as a hint. This is set before the list is examined, so
  // the hint is also renewed when the link was already there.
  if (auto* m = dynamic_cast<u_f_baan::TInBlokOH*>(Object.Object))
    m->ZetHint(Toevoegen ? "Bezetmeldpunt " + platform::NaarAnsi(cmb_bezetnummer->itemText(i)) : std::string());
  bool gewijzigd = false;
  auto it = std::find(lijst.begin(), lijst.end(), Object);
  if (Toevoegen && it == lijst.end()) {
    lijst.push_back(Object);
    gewijzigd = true;
  } else if (!Toevoegen && it != lijst.end()) {
    lijst.erase(it);
    gewijzigd = true;
  }
  TelBezetLijst();
  return gewijzigd;
}

// Tells which other detector already holds the object. The chosen row is skipped, and the result
// is a row number of cmb_bezetnummer, or -1 if no other list has it.
int Tf_bntl::ZoekAndereBezetmelding(const TBezetLink& Object) const {
  const int gekozen = cmb_bezetnummer->currentIndex();
  for (size_t i = 0; i < BezetLijsten.size(); ++i) {
    if (static_cast<int>(i) == gekozen) continue;
    const auto& l = BezetLijsten[i];
    if (std::find(l.begin(), l.end(), Object) != l.end()) return static_cast<int>(i);
  }
  return -1;
}

bool Tf_bntl::ZoekInBezetLijst(const TBezetLink& Object) const {
  for (const auto& l : BezetLijsten)
    if (std::find(l.begin(), l.end(), Object) != l.end()) return true;
  return false;
}

// Meant for an object that leaves the plan as a whole, so the hint of a marker isn't touched. The
// count is renewed because the list on screen may have lost an entry.
void Tf_bntl::VerwijderUitAlleBezetLijsten(const TBezetLink& Object) {
  for (auto& l : BezetLijsten) l.erase(std::remove(l.begin(), l.end(), Object), l.end());
  TelBezetLijst();
}

const std::vector<TBezetLink>* Tf_bntl::GekozenBezetLijst() const {
  const int i = cmb_bezetnummer->currentIndex();
  return (i >= 0 && i < static_cast<int>(BezetLijsten.size())) ? &BezetLijsten[i] : nullptr;
}

void Tf_bntl::TelBezetLijst() {
  int wissels = 0, lijnen = 0, markers = 0, punten = 0;
  if (const auto* l = GekozenBezetLijst())
    for (const TBezetLink& x : *l) {
      // A link holds either a line or an object, and the line is tested first. Objects of another
      // type don't count in any of the four fields. Without a chosen detector all counters show 0.
      if (x.Lijn)
        ++lijnen;
      else if (dynamic_cast<Wissels::TWissel*>(x.Object))
        ++wissels;
      else if (dynamic_cast<u_f_baan::TInBlokOH*>(x.Object))
        ++markers;
      else if (dynamic_cast<u_bnvar::THandPunt*>(x.Object))
        ++punten;
    }
  edt_telwis->setText(QString::number(wissels));
  edt_tellijn->setText(QString::number(lijnen));
  edt_telwaarinblok->setText(QString::number(markers));
  edt_telhandpunt->setText(QString::number(punten));
}

void Tf_bntl::SchrijfBezetWisLijn() {
  for (size_t i = 0; i < BezetLijsten.size(); ++i) {
    if (BezetLijsten[i].empty()) continue;
    // The combo shows the number as text; this turns it back into the number that is stored. It
    // relies on row i and BezetLijsten[i] belonging together.
    const int32_t nummer = u_prcfil::BezetNaarNummer(platform::NaarAnsi(cmb_bezetnummer->itemText(static_cast<int>(i))));
    for (const TBezetLink& x : BezetLijsten[i]) {
      u_varfilbaan::TFileBzwl r;
      r.BezetNr = nummer;
      if (x.Lijn) {
        // A line for which BehoortLijnBijBlok gives a non-empty answer is not written; the other
        // lines go out under their SchrijfNummer. Each record fills one of the four id fields,
        // which tells what kind of object is linked.
        if (!Baan->BehoortLijnBijBlok(x.Lijn).empty()) continue;
        r.LijnNr = x.Lijn->SchrijfNummer;
      } else if (auto* w = dynamic_cast<Wissels::TWissel*>(x.Object)) {
        r.WisselID = static_cast<uint16_t>(w->Id);
      } else if (auto* m = dynamic_cast<u_f_baan::TInBlokOH*>(x.Object)) {
        r.InblID = static_cast<uint16_t>(m->InblID);
      } else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(x.Object)) {
        r.HblkNr = static_cast<uint16_t>(h->Nummer);
      } else {
        continue;
      }
      u_varfilbaan::SchrijfBzwl(r);
    }
  }
}

// ---------------------------------------------------------------------------
// Crossover rules

void Tf_bntl::WisOverloopLijsten() {
  cmb_overgelijkenummers->clear();
  cmb_overwissid->clear();
  lst_overanderewis->clear();
}

void Tf_bntl::StartOverloop() {
  const bool aan = cmb_overgelijkenummers->count() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_overgelijkenummers, cmb_overwissid, lst_overanderewis,
                                                    rbt_overrecht, rbt_overafb, rgr_overactie_bezet,
                                                    rgr_overactie_vrij})
    w->setEnabled(aan);
  if (!aan) {
    // Qt doesn't let the checked button of an exclusive set be unchecked. The exclusivity is
    // therefore lifted for a moment so that both buttons can be cleared, and restored afterwards.
    rbt_overrecht->setAutoExclusive(false);
    rbt_overafb->setAutoExclusive(false);
    rbt_overrecht->setChecked(false);
    rbt_overafb->setChecked(false);
    rbt_overrecht->setAutoExclusive(true);
    rbt_overafb->setAutoExclusive(true);
    return;
  }
  cmb_overgelijkenummers->setCurrentIndex(0);
  cmb_overgelijkenummersChange();
}

void Tf_bntl::cmb_overgelijkenummersChange() {
  // A new group starts with the straight position. The button must be set before the group is
  // chosen, since the rules that are looked up depend on it.
  rbt_overrecht->setChecked(true);
  KiesOverloopGroep(nullptr);
  const bool a = cmb_overwissid->currentIndex() >= 0;
  rbt_overrecht->setEnabled(a);
  rbt_overafb->setEnabled(a);
  if (lst_overanderewis->count() > 0) {
    lst_overanderewis->setCurrentRow(0);
    lst_overanderewisClick();
  }
}

// Wissel serves only as a flag: with a switch given, the group takes the position of the radio
// buttons, with nullptr it is set straight. The switch itself isn't selected here;
// KiesOverloopWissel does that.
void Tf_bntl::KiesOverloopGroep(Wissels::TWissel* Wissel) {
  struct Houder {
    bool& v;
    // Puts KiesWstr back to false on every way out, also when an exception is thrown, so that the
    // drawing can't stay in this state.
    ~Houder() { v = false; }
  } h{Baan->KiesWstr};
  Baan->KiesWstr = true;
  cmb_overwissid->clear();
  const int n = cmb_overgelijkenummers->currentText().toInt();
  for (Wissels::TWisselBasis* b : Baan->LijstMetWissels) {
    auto* w = dynamic_cast<Wissels::TWissel*>(b);
    if (!w) continue;
    w->ZetOntwerpModus(false);
    w->ToonNummer = 0;
    // The switches with the chosen number are shown as occupied to make the group stand out; the
    // others lose that mark, their selection and their diverging position.
    w->Setbezet(w->WisselNummer == n);
    if (w->WisselNummer != n) {
      w->ZetGeselecteerd(false);
      w->StuurStand(Wissels::wsRechtdoor);
    } else {
      w->StuurStand(Wissel ? GeefOverloopStand() : Wissels::wsRechtdoor);
      cmb_overwissid->addItem(QString(), QVariant::fromValue(reinterpret_cast<quintptr>(w)));
    }
  }
  // The names follow the position in the combo, "Wissel 1" for row 0. cmb_overwissidChange puts
  // the same number in ToonNummer, so that list and drawing agree.
  for (int i = 0; i < cmb_overwissid->count(); ++i) cmb_overwissid->setItemText(i, Q("Wissel " + std::to_string(i + 1)));
  if (cmb_overwissid->count() > 0) {
    cmb_overwissid->setCurrentIndex(0);
    cmb_overwissidChange();
  }
}

namespace {
// The items hold plain addresses that don't notice when a switch is deleted. The lists must be
// emptied with WisOverloopLijsten or refilled before they are used after such a deletion.
Wissels::TWissel* WisselVan(const QVariant& v) { return reinterpret_cast<Wissels::TWissel*>(v.value<quintptr>()); }
}  // namespace

void Tf_bntl::cmb_overwissidChange() {
  lst_overanderewis->clear();
  Wissels::TWissel* a = cmb_overwissid->currentIndex() >= 0 ? WisselVan(cmb_overwissid->currentData()) : nullptr;
  for (int i = 0; i < cmb_overwissid->count(); ++i) {
    Wissels::TWissel* w = WisselVan(cmb_overwissid->itemData(i));
    w->ZetGeselecteerd(false);
    w->ToonNummer = i + 1;
    // The list gets the switches of the group except the chosen one, as a rule needs two different
    // switches. With a group of three and row 1 chosen, the list shows "Wissel 1" and "Wissel 3".
    if (w != a) {
      auto* item = new QListWidgetItem(cmb_overwissid->itemText(i), lst_overanderewis);
      item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(w)));
    }
  }
  // Only after the loop, because the loop takes the selection away from the whole group, the
  // chosen switch included.
  if (a) a->ZetGeselecteerd(true);
  if (lst_overanderewis->count() > 0) {
    lst_overanderewis->setCurrentRow(0);
    lst_overanderewisClick();
  }
}

void Tf_bntl::lst_overanderewisClick() {
  Wissels::TWissel* a = cmb_overwissid->currentIndex() >= 0 ? WisselVan(cmb_overwissid->currentData()) : nullptr;
  QListWidgetItem* i = lst_overanderewis->currentItem();
  Wissels::TWissel* b = i ? WisselVan(i->data(Qt::UserRole)) : nullptr;
  // No rule counts as Bezet: only the exceptions marked Vrij are stored. The signals are blocked
  // while the buttons are set, so showing a rule doesn't act as a choice.
  const bool vrij = HeeftOverloopRegel(GeefOverloopStand(), a, b) == 1;
  QSignalBlocker s1(rgr_overactie_bezet), s2(rgr_overactie_vrij);
  (vrij ? rgr_overactie_vrij : rgr_overactie_bezet)->setChecked(true);
}

void Tf_bntl::KiesOverloopWissel(Wissels::TWissel* Wissel, bool Popup) {
  Wissels::TWissel* a = cmb_overwissid->currentIndex() >= 0 ? WisselVan(cmb_overwissid->currentData()) : nullptr;
  // The chosen switch can't form a rule with itself. A switch outside the group isn't found in the
  // list below, and then neither the choice nor the menu changes.
  if (!Wissel || Wissel == a) return;
  for (int i = 0; i < lst_overanderewis->count(); ++i)
    if (WisselVan(lst_overanderewis->item(i)->data(Qt::UserRole)) == Wissel) {
      lst_overanderewis->setCurrentRow(i);
      lst_overanderewisClick();
      if (Popup) pop_overloop->popup(QCursor::pos());
      return;
    }
}

// A rule applies in both directions: stored as A and B it is also found for B and A. Position and
// decoder kind must match as well, and the kind is taken from the first argument. A missing switch
// gives 0.
int Tf_bntl::HeeftOverloopRegel(uint8_t Stand, const Wissels::TWissel* A, const Wissels::TWissel* B) const {
  if (!A || !B) return 0;
  for (const TOverloopRegel& r : OverloopRegels)
    if (r.Stand == Stand && r.DecoderSoort == A->FunctieDecoderSoort &&
        ((r.A == A && r.B == B) || (r.A == B && r.B == A)))
      return 1;
  return 0;
}

void Tf_bntl::ZetOverloopRegel(bool Vrij, Wissels::TWissel* A, Wissels::TWissel* B) {
  // Switches that are not passed are taken from the combo and the list. LeesOverloopRegel passes
  // both, so it doesn't depend on what is chosen on the page.
  if (!A && cmb_overwissid->currentIndex() >= 0) A = WisselVan(cmb_overwissid->currentData());
  if (!B && lst_overanderewis->currentItem()) B = WisselVan(lst_overanderewis->currentItem()->data(Qt::UserRole));
  if (!A || !B) return;
  const uint8_t stand = GeefOverloopStand();
  if (Vrij) {
    // Prevents a second copy of the same rule, also when the two switches are given the other way
    // round. Bezet is stored by removing the rule, in either order of the switches.
    if (HeeftOverloopRegel(stand, A, B)) return;
    TOverloopRegel r;
    r.Stand = stand;
    r.DecoderSoort = A->FunctieDecoderSoort;
    r.A = A;
    r.B = B;
    OverloopRegels.push_back(r);
  } else {
    OverloopRegels.erase(std::remove_if(OverloopRegels.begin(), OverloopRegels.end(),
                                        [&](const TOverloopRegel& r) {
                                          return r.Stand == stand && r.DecoderSoort == A->FunctieDecoderSoort &&
                                                 ((r.A == A && r.B == B) || (r.A == B && r.B == A));
                                        }),
                         OverloopRegels.end());
  }
}

// Drops the rules in which the element takes part as first or second switch, and sweeps along
// rules of which a switch has already been deleted and the pointer has become null.
void Tf_bntl::VerwijderOverloopRegels(const QObject* Element) {
  OverloopRegels.erase(std::remove_if(OverloopRegels.begin(), OverloopRegels.end(),
                                      [Element](const TOverloopRegel& r) {
                                        return r.A.data() == Element || r.B.data() == Element || !r.A || !r.B;
                                      }),
                       OverloopRegels.end());
}

void Tf_bntl::LeesOverloopRegel(const u_varfilbaan::TFileWove& Rec) {
  auto* a = dynamic_cast<Wissels::TWissel*>(Baan->WisselObject(Rec.WisselID1));
  auto* b = dynamic_cast<Wissels::TWissel*>(Baan->WisselObject(Rec.WisselID2));
  // A record naming a switch that isn't in the plan, or an id that belongs to another kind of
  // element, is skipped without a message.
  if (!a || !b) return;
  (Rec.Stand == 1 ? rbt_overafb : rbt_overrecht)->setChecked(true);
  // ZetOverloopRegel reads the position from the radio buttons, so these must be set just before.
  // The decoder kind comes from switch a and not from the record; the buttons keep the position of
  // the last record read.
  ZetOverloopRegel(true, a, b);
}

void Tf_bntl::SchrijfOverloop() {
  for (const TOverloopRegel& r : OverloopRegels) {
    // A rule is written only when both switches still exist and share the same number. Others stay
    // in memory and are written again once the numbers are equal.
    if (!r.A || !r.B || r.A->WisselNummer != r.B->WisselNummer) continue;
    u_varfilbaan::TFileWove w;
    w.Stand = r.Stand;
    w.DecoderSoort = r.DecoderSoort;
    w.WisselID1 = r.A->Id;
    w.WisselID2 = r.B->Id;
    u_varfilbaan::SchrijfWove(w);
  }
}

void Tf_bntl::ControleerOverloopSoorten() {
  // After a change of the decoder list a rule can hold a kind that no longer occurs in it; it then
  // gets the default kind. Rules with a known kind stay unchanged.
  for (TOverloopRegel& r : OverloopRegels)
    if (!KentFunctieSoort(r.DecoderSoort)) r.DecoderSoort = GeefDefaultFunctieSoort();
}

// Position 1 is diverging and 0 is straight. When neither button is checked, as after
// StartOverloop without groups, the result is 0.
uint8_t Tf_bntl::GeefOverloopStand() const { return rbt_overafb->isChecked() ? 1 : 0; }

void Tf_bntl::OverloopStandGeklikt() {
  // All switches of the group are turned to the clicked position. Rules are kept per position, so
  // the choice between Bezet and Vrij is looked up again afterwards.
  for (int i = 0; i < cmb_overwissid->count(); ++i) WisselVan(cmb_overwissid->itemData(i))->StuurStand(GeefOverloopStand());
  lst_overanderewisClick();
}

void Tf_bntl::rgr_overactieClick(bool Vrij) {
  ZetOverloopRegel(Vrij);
  Baan->Gewijzigd();
}

// ---------------------------------------------------------------------------
// Seams of the other pages

void Tf_bntl::WisLijnSelectie() { lst_lijnnrswissel->clearSelection(); }
void Tf_bntl::LijnInBlokGewijzigd() {
  // The line list of the block follows what the designer changed.
  u_f_baan::TBlokBaanOH* b = Baan->ActiefBlok();
  // Each row is compared with the active block. Without one, or for a number that has no line any
  // more, the row is deselected.
  for (int i = 0; i < lst_lijnnrs->count(); ++i) {
    u_bnvar::TLijnen* l = Baan->ZoekLijnen(lst_lijnnrs->item(i)->text().toInt());
    lst_lijnnrs->item(i)->setSelected(b && l && b->HeeftLijnen(l));
  }
}
void Tf_bntl::LijnInStraatGewijzigd() {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  // Without a route all rows are deselected, and ToonStraatStatus then receives null too, so it
  // has to accept that.
  for (int i = 0; i < lst_lijnnrswissel->count(); ++i)
    lst_lijnnrswissel->item(i)->setSelected(s && s->KomtLijnVoor(lst_lijnnrswissel->item(i)->text().toInt()));
  ToonStraatStatus(s);
}

}  // namespace u_f_bntl
