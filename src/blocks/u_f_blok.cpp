/*
 * Runs the window in which a track layout's blocks are edited as panels on a scrolling canvas,
 * with arrows for the runs between them. The constructor builds the controls and toolbar buttons,
 * then loads pages, blocks and links from the block file and lays out page 0. Mouse, keys, menus
 * and toolbar all end in SelecteerItem or in a change to Blokken, the list that owns the panels.
 * Changes made here go through MarkeerGewijzigd, which enables the save button and makes
 * FormCloseQuery ask before closing. Menus and dialogs run their own event loop, so code after
 * them first checks that the editor still exists and looks its blocks up again by Id.
 */
#include "u_f_blok.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_blok {

namespace {

using platform::NaarQString;

// The canvas never grows past what a widget can be.
constexpr int64_t kMaxMaat = QWIDGETSIZE_MAX;

// The conversion state: the block file's own, or what blocks a start of
// communication ("1" old data, "2" digital parts changed, "3" a block without type).
char ConversieStand() {
  // StartBlokkade is looked at first, so it wins when both hold a state. With "0" there and "2" in
  // BlokConversieStand the answer is '2'; with both empty or '0' it is '0'.
  for (const std::string* t : {&u_varia::StartBlokkade, &u_varia::BlokConversieStand})
    if (!t->empty() && (*t)[0] != '0') return (*t)[0];
  return '0';
}

}  // namespace

// ---- Canvas ----

TBlokCanvas::TBlokCanvas(Tf_blok* Editor) : QWidget(nullptr), editor_(Editor) {
  setObjectName("canvas");
  setAutoFillBackground(true);
}

void TBlokCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  editor_->FormPaint(p);
}

// The local position becomes the place of a new block, the global one the place of the popup menu.
void TBlokCanvas::mousePressEvent(QMouseEvent* e) {
  editor_->FormMouseDown(e->button(), e->pos(), e->globalPosition().toPoint());
  e->accept();
}

// ---- Creation ----

std::function<bool(TBlokOH*)>& Tf_blok::EigenschappenDialoog() {
  // One function shared by all editors. The caller gets a reference, so assigning to it installs
  // the dialog; until then it is empty and must be tested before it is called.
  static std::function<bool(TBlokOH*)> dialoog;
  return dialoog;
}

Tf_blok::Tf_blok(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area, const std::string& Map) : Tf_child(Area), mdi_(Mdi), map_(Map) {
  setObjectName("f_blok");
  PositieNaam = "f_blok";
  OpslaanBijAfsluiten = true;
  BewaarGrootte = false;
  setWindowTitle(NaarQString("Onderhouden blokken"));
  // An empty Map means the database that is open now; the block file is read from the folder found
  // here.
  if (map_.empty()) map_ = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  // This order is needed: Laad fills the tab bar and the "Zichtbaar op:" menu made by
  // MaakControls, and it sizes the window through the scroll area.
  MaakControls();
  MaakKnoppen();
  // Kept from the moment of opening, because FormClose and FormDestroy decide with it what to tell
  // the main window.
  BaanOh = u_varia::BaanOh;
  Laad();
  ToonToolbarBlokken(true);
  LegPaginaUit(0);
}

Tf_blok::~Tf_blok() {
  // A dialog of a panel still running is cancelled first: its loop ends with
  // nothing taken over.
  for (TBlokOH* b : Blokken)
    for (QDialog* d : b->findChildren<QDialog*>()) d->reject();
  // The panels go before the canvas: their arrows' markers lie on it.
  std::vector<TBlokOH*> blokken;
  // The list is emptied before the panels are deleted, so anything that walks Blokken during the
  // deletion finds no half destroyed panel.
  blokken.swap(Blokken);
  GeselecteerdBlok = nullptr;
  GeselecteerdeNaar = nullptr;
  FocusBlok = nullptr;
  // All arrows go first, in a pass of their own. An arrow points to a second panel, which could
  // already be deleted if arrows and panels went together.
  for (TBlokOH* b : blokken) b->Naars.clear();
  for (TBlokOH* b : blokken) delete b;
}

void Tf_blok::MaakControls() {
  auto* laag = new QVBoxLayout(this);
  laag->setContentsMargins(0, 0, 0, 0);
  laag->setSpacing(0);
  Canvas = new TBlokCanvas(this);
  Scroll = new QScrollArea(this);
  Scroll->setWidget(Canvas);
  // PasCanvasAan sets the canvas size itself; a resizable widget would be resized by the scroll
  // area as well.
  Scroll->setWidgetResizable(false);
  // The viewport, not this window, tells how much room the canvas has, so eventFilter watches its
  // resizes.
  Scroll->viewport()->installEventFilter(this);
  laag->addWidget(Scroll, 1);
  tab_pagina = new QTabBar(this);
  tab_pagina->setObjectName("tab_pagina");
  tab_pagina->setShape(QTabBar::RoundedSouth);
  tab_pagina->setContextMenuPolicy(Qt::CustomContextMenu);
  laag->addWidget(tab_pagina);
  // The index is -1 when the last tab goes. An index equal to huidigePagina_ is already laid out,
  // so setting the current tab again does no work.
  QObject::connect(tab_pagina, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0 && i != huidigePagina_) tab_paginaClick(i);
  });

  pop_fblok = new QMenu(this);
  pop_fblok->setObjectName("pop_fblok");
  QObject::connect(pop_fblok->addAction(NaarQString("Nieuw blok")), &QAction::triggered, this, [this] { pop_newblokClick(); });

  pop_pagina = new QMenu(this);
  pop_pagina->setObjectName("pop_pagina");
  QObject::connect(pop_pagina->addAction(NaarQString("Nieuwe pagina")), &QAction::triggered, this, [this] { pop_newpagClick(); });
  QObject::connect(pop_pagina->addAction(NaarQString("Verwijder pagina")), &QAction::triggered, this, [this] { pop_delpagClick(); });
  QObject::connect(pop_pagina->addAction(NaarQString("Eigenschappen")), &QAction::triggered, this, [this] { pop_wijzomsClick(); });
  // The items of this menu work on the current page, so the tab under the mouse is made current
  // before the menu opens.
  QObject::connect(tab_pagina, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    int i = tab_pagina->tabAt(p);
    if (i >= 0) tab_pagina->setCurrentIndex(i);
    pop_pagina->popup(tab_pagina->mapToGlobal(p));
  });

  pop_blok = new QMenu(this);
  pop_blok->setObjectName("pop_blok");
  mnu_zichtbaar = pop_blok->addMenu(NaarQString("Zichtbaar op:"));
  // These actions have no connection of their own: ToonBlokMenu waits for the choice and
  // recognises it by object name. Renaming one here without changing it there makes the item do
  // nothing.
  pop_blok->addAction(NaarQString("Eigenschappen"))->setObjectName("pop_wijzig");
  pop_blok->addAction(NaarQString("Verwijder"))->setObjectName("pop_verwijder");

  pop_naar = new QMenu(this);
  pop_naar->setObjectName("pop_naar");
  pop_naar->addAction(NaarQString("Verwijder"))->setObjectName("pop_naar_verwijder");
}

void Tf_blok::MaakKnoppen() {
  QToolBar* balk = mdi_ ? mdi_->tb_blokken : nullptr;
  // New actions belong to the toolbar when there is one, so they outlive this editor and the next
  // editor finds them again. Without a toolbar they go with the editor.
  QObject* eigenaar = balk ? static_cast<QObject*>(balk) : static_cast<QObject*>(this);
  // The main window's own buttons of "Blokken", by their names.
  const std::map<std::string, QAction*> vanMdi =
      mdi_ ? std::map<std::string, QAction*>{{"tbb_moveblok", mdi_->tbb_moveblok},
                                             {"tbb_moveallblok", mdi_->tbb_moveallblok},
                                             {"tbb_verbindblok", mdi_->tbb_verbindblok},
                                             {"tbb_newblok", mdi_->tbb_newblok},
                                             {"tbb_eenblok", mdi_->tbb_blok_one},
                                             {"tbb_blokdel", mdi_->tbb_blokdel},
                                             {"tbb_propblok", mdi_->tbb_propblok}}
           : std::map<std::string, QAction*>{};
  // Gives the action for a name from the first source that has it: the main window's own button,
  // an action already on the toolbar, or a new one. Text and checkability are used only for a new
  // action.
  auto knop = [&](const char* naam, const char* tekst, bool checkbaar) {
    auto it = vanMdi.find(naam);
    if (it != vanMdi.end() && it->second) return it->second;
    QAction* a = balk ? balk->findChild<QAction*>(naam) : nullptr;
    if (!a) {
      a = new QAction(NaarQString(tekst), eigenaar);
      a->setObjectName(naam);
      a->setCheckable(checkbaar);
      if (balk) balk->addAction(a);
    }
    return a;
  };
  Knoppen.tbb_moveblok = knop("tbb_moveblok", "Verplaatsen \xE9\xE9n blok", true);
  Knoppen.tbb_moveallblok = knop("tbb_moveallblok", "Verplaats alle blokken", true);
  Knoppen.tbb_verbindblok = knop("tbb_verbindblok", "Verbind met ander blok", true);
  Knoppen.tbb_newblok = knop("tbb_newblok", "Nieuw blok", true);
  Knoppen.tbb_eenblok = knop("tbb_eenblok", "Toon verbindingen van 1 blok", true);
  Knoppen.tbb_blokdel = knop("tbb_blokdel", "Verwijder geselecteerd item", false);
  Knoppen.tbb_propblok = knop("tbb_propblok", "Eigenschappen van een blok", false);
  if (mdi_ && mdi_->tbb_savebl)
    Knoppen.tbb_savebl = mdi_->tbb_savebl;
  else {
    Knoppen.tbb_savebl = knop("tbb_savebl", "Save de wijzigingen", false);
    if (mdi_) {
      // The main window remembers the new button, so a later editor takes the first branch and
      // does not connect it again. The connection hangs on the main window, not on this editor,
      // and so stays valid after the editor closes.
      mdi_->tbb_savebl = Knoppen.tbb_savebl;
      u_f_mdi::Tf_mdi* m = mdi_;
      QObject::connect(Knoppen.tbb_savebl, &QAction::triggered, m, [m] { m->tbb_saveblClick(nullptr); });
    }
  }
  // The mode buttons are wired once per toolbar; each editor reads their state.
  for (QAction* a : {Knoppen.tbb_moveblok, Knoppen.tbb_moveallblok, Knoppen.tbb_verbindblok, Knoppen.tbb_newblok,
                     Knoppen.tbb_eenblok})
    QObject::connect(a, &QAction::triggered, this, [this, a] { tbb_blokClick(a); });
  // With "this" as context Qt drops the connection when the editor is destroyed, though the button
  // itself may live on. The test on the active window keeps an editor in the background from
  // deleting its own selection.
  QObject::connect(Knoppen.tbb_blokdel, &QAction::triggered, this, [this] {
    if (isActiveWindow() || !mdi_) VerwijderGeselecteerd();
  });
  QObject::connect(Knoppen.tbb_propblok, &QAction::triggered, this, [this] {
    if (isActiveWindow() || !mdi_) EigenschappenGeselecteerd();
  });
  // Nothing has changed yet; MarkeerGewijzigd enables the button.
  Knoppen.tbb_savebl->setEnabled(false);
}

void Tf_blok::ToonToolbarBlokken(bool Aan) {
  if (mdi_ && mdi_->tb_blokken) mdi_->tb_blokken->setVisible(Aan);
}

// ---- Loading ----

void Tf_blok::Laad() {
  // The wait cursor is put on a stack by Qt, so it needs exactly one restore. That restore stands
  // after the catch, where a load that failed with a reported error also arrives.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    LeesPaginas();
    // "0" must be in the list before any block is read, since IsBekendeMelder looks up the number
    // 0 as this text. An abort while the other numbers are determined does not stop the loading of
    // the blocks.
    BezetTeksten = {"0"};
    try {
      u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &BezetTeksten, 0, false);
    } catch (const platform::EAbort&) {
    }
    LeesBlokRegels();
  } catch (const std::exception& e) {
    platform::Bericht(std::string("Fout bij het lezen van Blok.dba: ") + e.what(), platform::BerichtSoort::Fout);
  }
  QApplication::restoreOverrideCursor();
}

void Tf_blok::LeesPaginas() {
  using namespace u_varfilbaan;
  // Each kind of record is read in a pass of its own, and OpenBlok comes before every pass.
  OpenBlok(0, {}, map_);
  while (LeesBlkt())
    if (RecBlkt->Soort == "T") tab_pagina->addTab(NaarQString(platform::Trim(RecBlkt->Naam)));
  // There is at least one page after loading, so page 0 exists for blocks without a usable
  // placement.
  if (tab_pagina->count() == 0) tab_pagina->addTab(NaarQString("Pagina 1"));
  tab_pagina->setCurrentIndex(0);
  huidigePagina_ = 0;
  BouwZichtbaarOp();
}

// Tells whether a detector number from the file occurs in BezetTeksten. The number is first
// converted to the notation of the digital system, because the list holds texts and not plain
// numbers.
bool Tf_blok::IsBekendeMelder(const std::string& Nummer) const {
  const std::string t = platform::Trim(Nummer);
  if (t.empty()) return false;
  int n = 0;
  try {
    size_t pos = 0;
    n = std::stoi(t, &pos);
    // std::stoi stops at the first character that is no digit: "12a" gives 12 with pos 2 of 3 and
    // is refused. Text without a number, or a number too large for int, throws and is refused as
    // well.
    if (pos != t.size()) return false;
  } catch (...) {
    return false;
  }
  const std::string tekst = n == 0 ? std::string("0") : u_prcfil::BezetNaarStringDigsys(n, u_varia::DigitaalSysteem);
  return std::find(BezetTeksten.begin(), BezetTeksten.end(), tekst) != BezetTeksten.end();
}

// Reads in an order that matters: first all blocks, then their placements are put right, and only
// then the arrows, deadlocks and directions, which find both their ends through ZoekBlok. A link
// to a block that does not exist is skipped.
void Tf_blok::LeesBlokRegels() {
  using namespace u_varfilbaan;
  OpenBlok(0, {}, map_);
  while (LeesBlok()) {
    const TFileBlok& r = *RecBlok;
    auto* b = new TBlokOH(this);
    // A record without a valid BlokID uses its block number as Id; the links read below are
    // matched on this Id.
    b->Id = r.BlokID < 1 ? r.BlokNr : r.BlokID;
    b->BlokType = r.BtypID;
    b->Bovenleiding = r.Elektrisch;
    // Clamped before the cast, which would otherwise wrap: 70000 becomes 65535 instead of 4464.
    b->ZetNummer(static_cast<uint16_t>(std::clamp(r.BlokNr, 0, 65535)));
    b->TweeRichtingsGroep = r.RichtingGroep;
    std::vector<std::string> bezet;
    for (const std::string& s : platform::Splits(r.BezetBij, ',')) {
      // Empty parts, as in "3,,7", are dropped silently. An unknown detector is dropped too, but
      // sets FoutGevonden, so FormShow reports it and marks the data as changed.
      if (s.empty()) continue;
      if (IsBekendeMelder(s))
        bezet.push_back(s);
      else
        FoutGevonden = true;
    }
    // The comma goes before every item but the first: if only 3 and 7 are known, "3,99,7" becomes
    // "3,7".
    for (size_t i = 0; i < bezet.size(); ++i) b->BezetBij += (i ? "," : "") + bezet[i];
    b->KortLangAdres = r.StopAdres;
    b->KortLangFout = r.StopFout;
    // A negative type is kept as it is, since the cast to uint8_t would turn -1 into 255 before
    // the correction.
    b->KortLangSoort = r.StopFuncType < 0 ? r.StopFuncType
                                          : static_cast<int8_t>(U_basis::CorrigeerDecoderSoort(static_cast<uint8_t>(r.StopFuncType)));
    b->KortLangLengte = r.MaxKort;
    b->HccmBlokkaart = r.Blokkaart;
    b->NetwerkOvergang = r.NetwerkOvergang;
    b->GeenOke = r.GeenOke;
    b->ZetOmschrijving(r.Omschrijving);
    b->TableauBezetPunt = r.ExternBezet;
    b->LeesPlaatsingen(r.Plaatsing);
    // The first panel gives the size that BlokkenMaat uses for all blocks.
    if (Blokken.empty()) {
      BlokBreedte = b->width();
      BlokHoogte = b->height();
    }
    Blokken.push_back(b);
  }

  // A placement left of or above the origin shifts every block; a block that
  // is on no existing page comes to the first one, where it can be reached.
  int64_t minX = 0, minY = 0;
  for (TBlokOH* b : Blokken)
    for (const auto& p : b->Plaatsingen) {
      minX = std::min(minX, p.X);
      minY = std::min(minY, p.Y);
    }
  // Because the minimum starts at 0, only negative positions cause a shift. With the leftmost
  // block at -30 every block moves 30 to the right, so their mutual distances stay the same.
  if (minX < 0 || minY < 0)
    for (TBlokOH* b : Blokken) b->Verschuif(-minX, -minY);
  const int paginas = AantalPaginas();
  for (TBlokOH* b : Blokken) {
    bool ergens = std::any_of(b->Plaatsingen.begin(), b->Plaatsingen.end(),
                              [paginas](const auto& p) { return p.Pagina < paginas; });
    if (ergens) continue;
    // The position is taken before the placements on missing pages are erased, so the block keeps
    // its old spot on the first page.
    int64_t x = b->Plaatsingen.empty() ? 0 : b->Plaatsingen.front().X;
    int64_t y = b->Plaatsingen.empty() ? 0 : b->Plaatsingen.front().Y;
    std::erase_if(b->Plaatsingen, [paginas](const auto& p) { return p.Pagina >= paginas; });
    b->ZetPlaatsing(0, x, y, false);
    // Only the flag is set during loading; FormShow sees it and calls MarkeerGewijzigd, which also
    // enables the save button.
    gewijzigd_ = true;
  }
  PasVensterAan();

  // Block type and overhead wire come from the block properties.
  if (u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const auto* r = u_varfil::LijstBlav->Records(i);
      if (TBlokOH* b = ZoekBlok(r->id)) {
        b->BlokType = r->btypid;
        b->Bovenleiding = r->elektrisch;
      }
    }

  OpenBlok(0, {}, map_);
  while (LeesBlvn()) {
    TBlokOH* a = ZoekBlok(RecBlvn->VanBlokID);
    TBlokOH* b = ZoekBlok(RecBlvn->NaarBlokID);
    if (!a || !b) continue;
    // A link is kept at both ends: the starting block gets the arrow, the block it leads to gets
    // the occupancy points for arrivals from that start.
    a->MaakNaar(b);
    b->ZetVanNaar(a, RecBlvn->BezetPunten, RecBlvn->Getallen);
  }
  OpenBlok(0, {}, map_);
  while (LeesDlck()) {
    TBlokOH* b = ZoekBlok(RecDlck->BlokID);
    TBlokOH* c = ZoekBlok(RecDlck->NaarBlokID);
    if (!b || !c) continue;
    // A record with a condition text is stored as that text. Otherwise it names a block, which is
    // added to one of two lists, and the record is skipped if that block does not exist.
    if (!RecDlck->Voorwaarde.empty())
      b->ZetDeadlock(c, RecDlck->Voorwaarde);
    else if (TBlokOH* d = ZoekBlok(RecDlck->VrijBlokID))
      b->VoegDeadlockToe(c, d, RecDlck->TweedeLijst);
  }
  OpenBlok(0, {}, map_);
  while (LeesBlri()) {
    TBlokOH* b = ZoekBlok(RecBlri->BlokID);
    TBlokOH* a = ZoekBlok(RecBlri->UitBlokID);
    TBlokOH* c = ZoekBlok(RecBlri->NaarBlokID);
    if (!a || !b || !c) continue;
    b->VoegRichtingToe(c, a, RecBlri->KeerLoc, RecBlri->Basis, static_cast<uint8_t>(std::clamp(RecBlri->Waarde, 0, 255)));
  }
  if (u_varia::BlokSysteem || u_varia::IsWdqDatabase) {
    OpenBlok(0, {}, map_);
    while (LeesBlom()) BlomLijst.push_back({RecBlom->BlokID, RecBlom->AnderBlokID, RecBlom->Soort, RecBlom->Richting});
  }

  // The type new blocks get: the first block type; without any, "Normaal blok" is made.
  if (u_varfil::LijstBtyp && u_varfil::LijstBtyp->Count() > 0) {
    StandaardType = u_varfil::LijstBtyp->Records(0)->id;
  } else if (u_varfil::LijstBtyp) {
    int hoogste = 0;
    for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstBtyp->Records(i)->id);
    if (auto* t = u_varfil::LeesBtyp("")) {
      t->id = u_varfil::GeefUniekNr(hoogste + 1, "btyp");
      t->omschrijving = "Normaal blok";
      u_varfil::SchrijfBtyp(t);
      StandaardType = t->id;
    }
  }
}

// ---- Showing, activation ----

void Tf_blok::FormShow() {
  // The checks after this need the loaded blocks and may ask questions, so they run when the
  // window is shown and not in the constructor.
  Tf_child::FormShow();
  if (mdi_) mdi_->ZetNormaleCursor();
  std::vector<std::string> bijschriften, soorten;
  bool onbekend = false;
  try {
    // When this aborts, onbekend stays false and the question about unknown decoders is not asked.
    u_prcfil::BepaalFunctieDecTypes(&bijschriften, &soorten);
    for (TBlokOH* b : Blokken)
      if (b->KortLangAdres != 0 && b->KortLangSoort >= 0 &&
          std::find(soorten.begin(), soorten.end(), std::to_string(b->KortLangSoort)) == soorten.end())
        onbekend = true;
  } catch (const platform::EAbort&) {
  }
  if (onbekend &&
      platform::Bericht("Er zijn blokken met onbekende functiedecoder voor de kort/lang schakeling. Aanpassen van "
                        "onbekende functiedecoder naar de huidige default funtiedecoder?",
                        platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes) {
    // The same test as above, now to change: only blocks with an address and a type that is not
    // negative get the default decoder type.
    for (TBlokOH* b : Blokken)
      if (b->KortLangAdres != 0 && b->KortLangSoort >= 0 &&
          std::find(soorten.begin(), soorten.end(), std::to_string(b->KortLangSoort)) == soorten.end())
        b->KortLangSoort = static_cast<int8_t>(u_varia::DefFuncType);
    MarkeerGewijzigd();
  }
  const char stand = ConversieStand();
  // In these two states the data counts as changed without any edit, so closing the editor leads
  // to writing it.
  if (stand == '1' || stand == '3') MarkeerGewijzigd();
  if (FoutGevonden) {
    platform::Bericht("Er is minimaal 1 verkeerd item gevonden in jouw database. Om dit te herstellen moet je de "
                      "gegevens wegschrijven in de database.");
    MarkeerGewijzigd();
  } else {
    // Reached only when every detector was recognised. The "2" state of changed digital parts is
    // then settled without a save, both in the ini file and in the two state texts.
    if (u_varia::IniFile) u_varia::IniFile->WriteBool("Conv", "bztmmut", false);
    for (std::string* t : {&u_varia::BlokConversieStand, &u_varia::StartBlokkade})
      if (!t->empty() && (*t)[0] == '2') (*t)[0] = '0';
  }
  if (gewijzigd_) MarkeerGewijzigd();
}

void Tf_blok::FormActivate() {
  Tf_child::FormActivate();
}

// ---- Modified state, selection ----

void Tf_blok::MarkeerGewijzigd() {
  gewijzigd_ = true;
  if (Knoppen.tbb_savebl) Knoppen.tbb_savebl->setEnabled(true);
  // A block placed or moved further out widens the canvas.
  PasCanvasAan();
}

bool Tf_blok::IsGewijzigd() const { return gewijzigd_; }

bool Tf_blok::KnopOmlaag(QAction* Knop) const { return Knop && Knop->isCheckable() && Knop->isChecked(); }

// Makes one block or one arrow the selection, or clears it when both are null; a block wins when
// both are given. The two selection pointers are therefore never set together. FocusBlok keeps the
// last selected block, also after the selection is cleared.
void Tf_blok::SelecteerItem(TBlokOH* Blok, TNaar* Naar) {
  // Determined before the old selection is cleared: an arrow that loses its selection needs a
  // repaint just like one that gets it.
  bool naarBetrokken = Naar || GeselecteerdeNaar;
  if (GeselecteerdBlok) GeselecteerdBlok->ZetGeselecteerd(false);
  if (GeselecteerdeNaar) GeselecteerdeNaar->Deselecteer();
  GeselecteerdBlok = nullptr;
  GeselecteerdeNaar = nullptr;
  if (Blok) {
    GeselecteerdBlok = Blok;
    FocusBlok = Blok;
    Blok->ZetGeselecteerd(true);
    // A block that is not on the current page brings up the lowest page it is on: with placements
    // on pages 3 and 1, tab 1. The tab bar's signal then lays out that page, before the scroll
    // below.
    if (!Blok->GeefPlaatsing(HuidigePagina()) && !Blok->Plaatsingen.empty()) {
      int eerste = Blok->Plaatsingen.front().Pagina;
      for (const auto& p : Blok->Plaatsingen) eerste = std::min(eerste, p.Pagina);
      tab_pagina->setCurrentIndex(eerste);
    }
    Scroll->ensureWidgetVisible(Blok);
  } else if (Naar) {
    GeselecteerdeNaar = Naar;
    for (QAction* a : {Knoppen.tbb_moveblok, Knoppen.tbb_verbindblok})
      if (a) a->setChecked(false);
    Naar->Selecteer();
  }
  // Between two blocks no repaint is needed while all arrows are shown. When only one block's
  // arrows are shown, another selection means other arrows.
  if (naarBetrokken || !AllePijlen) Herteken();
}

void Tf_blok::Herteken() { Canvas->update(); }

TBlokOH* Tf_blok::ZoekBlok(int32_t Id) const {
  for (TBlokOH* b : Blokken)
    if (b->Id == Id) return b;
  return nullptr;
}

// A record is identified by Blok, Ander and Soort together; Richting is only its value. Setting an
// existing one therefore changes its direction and adds no duplicate, and removing an absent one
// does nothing.
void Tf_blok::ZetBlom(int32_t Blok, int32_t Ander, const std::string& Soort, bool Richting, bool Aanwezig) {
  auto it = std::find_if(BlomLijst.begin(), BlomLijst.end(), [&](const TBlom& r) {
    return r.Blok == Blok && r.Ander == Ander && r.Soort == Soort;
  });
  if (!Aanwezig) {
    if (it != BlomLijst.end()) BlomLijst.erase(it);
    return;
  }
  if (it != BlomLijst.end())
    it->Richting = Richting;
  else
    BlomLijst.push_back({Blok, Ander, Soort, Richting});
}

void Tf_blok::VerwijderBlomVan(int32_t Blok) {
  // The block can stand on either side of a record, so both are tested.
  std::erase_if(BlomLijst, [Blok](const TBlom& r) { return r.Blok == Blok || r.Ander == Blok; });
}

// ---- Pages ----

int Tf_blok::HuidigePagina() const { return huidigePagina_; }
int Tf_blok::AantalPaginas() const { return tab_pagina->count(); }
std::string Tf_blok::PaginaNaam(int Pagina) const { return platform::NaarAnsi(tab_pagina->tabText(Pagina)); }

QSize Tf_blok::BlokkenMaat() const {
  int64_t maxX = 0, maxY = 0;
  for (TBlokOH* b : Blokken)
    for (const auto& p : b->Plaatsingen) {
      maxX = std::max(maxX, p.X);
      maxY = std::max(maxY, p.Y);
    }
  if (maxX < 1 || maxY < 1) return {};
  // Placements on all pages count, so the canvas keeps its size when the page changes. With blocks
  // 60 wide and the furthest at X 400 the width is 465. The sum is made in 64 bits and clamped
  // before the cast to int.
  return {static_cast<int>(std::clamp<int64_t>(maxX + BlokBreedte + 5, 1, kMaxMaat)),
          static_cast<int>(std::clamp<int64_t>(maxY + BlokHoogte + 5, 1, kMaxMaat))};
}

void Tf_blok::PasCanvasAan() {
  // The canvas fills the window and reaches past it as far as the blocks
  // do: the scroll bars show the rest. A right click anywhere on the empty
  // window lands on it.
  const QSize blokken = BlokkenMaat();
  const QSize venster = Scroll->viewport()->size();
  // The larger value is taken per direction: blocks of 1200 by 300 in a window of 800 by 600 give
  // 1200 by 600. Without a size from the blocks, BlokkenMaat gives -1 by -1 and the window
  // decides.
  const QSize maat = blokken.expandedTo(venster).expandedTo(QSize(1, 1));
  // A new size can add or remove a scroll bar, which resizes the viewport and leads back here
  // through eventFilter; the test ends that round.
  if (Canvas->size() != maat) Canvas->resize(maat);
}

void Tf_blok::PasVensterAan() {
  const QSize blokken = BlokkenMaat();
  if (blokken.isEmpty()) return;
  // The window fits the blocks, but never grows past the screen: the canvas scrolls.
  const int64_t rand = 2 * Scroll->frameWidth() + 4;
  int64_t maxB = kMaxMaat, maxH = kMaxMaat;
  if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
    // At least 200, so the upper bound stays above the lower bound of 100 used below; std::clamp
    // requires that order.
    maxB = std::max(200, scherm->availableGeometry().width());
    maxH = std::max(200, scherm->availableGeometry().height());
  }
  resize(static_cast<int>(std::clamp<int64_t>(blokken.width() + rand, 100, maxB)),
         static_cast<int>(std::clamp<int64_t>(blokken.height() + rand + tab_pagina->sizeHint().height(), 100, maxH)));
  PasCanvasAan();
}

bool Tf_blok::eventFilter(QObject* o, QEvent* e) {
  if (Scroll && o == Scroll->viewport() && e->type() == QEvent::Resize) PasCanvasAan();
  // The resize is only observed, so the event still goes its normal way.
  return Tf_child::eventFilter(o, e);
}

void Tf_blok::LegPaginaUit(int Pagina) {
  // Sets the page without touching the tab bar. Callers either come from the tab bar's signal or
  // have put the right tab in place themselves.
  huidigePagina_ = Pagina;
  for (TBlokOH* b : Blokken) b->ToonOpPagina(Pagina);
  Herteken();
}

void Tf_blok::tab_paginaClick(int Pagina) {
  LegPaginaUit(Pagina);
}

// Every action carries its page index as data, and ToonBlokMenu relies on it. Removing a page
// shifts the later indices, so the menu is rebuilt after each change to the tabs.
void Tf_blok::BouwZichtbaarOp() {
  mnu_zichtbaar->clear();
  for (int i = 0; i < tab_pagina->count(); ++i) {
    QAction* a = mnu_zichtbaar->addAction(tab_pagina->tabText(i));
    a->setCheckable(true);
    a->setData(i);
  }
}

void Tf_blok::pop_newpagClick() {
  tab_pagina->addTab(NaarQString("Pagina " + std::to_string(tab_pagina->count() + 1)));
  BouwZichtbaarOp();
  MarkeerGewijzigd();
}

void Tf_blok::HernoemPagina(int Pagina, const std::string& Naam) {
  if (Pagina < 0 || Pagina >= tab_pagina->count()) return;
  // Separators are taken out of the name before it is shown, and so before it can be saved.
  tab_pagina->setTabText(Pagina, NaarQString(u_blkvar::ZonderScheiders(Naam)));
  BouwZichtbaarOp();
  MarkeerGewijzigd();
}

void Tf_blok::pop_wijzomsClick() {
  const int pagina = HuidigePagina();
  // The input dialog runs an event loop in which this editor can be destroyed; zelf is null then,
  // and no member may be touched.
  QPointer<Tf_blok> zelf(this);
  std::string naam = PaginaNaam(pagina);
  bool oke = false;
  QString nieuw = QInputDialog::getText(this, NaarQString("Eigenschappen tabblad"), NaarQString("Naam"),
                                        QLineEdit::Normal, NaarQString(naam), &oke);
  if (!zelf || !oke) return;
  HernoemPagina(pagina, platform::NaarAnsi(nieuw));
}

// Returns true only if the page is gone. All blocks are checked before anything changes, so a
// block that stands on this page alone stops the removal with every placement intact.
bool Tf_blok::pop_delpagClick() {
  const int pagina = HuidigePagina();
  for (TBlokOH* b : Blokken) {
    if (!b->GeefPlaatsing(pagina)) continue;
    if (b->Plaatsingen.size() < 2) {
      platform::Bericht("Blok " + std::to_string(b->Nummer) + " staat niet op een andere pagina!",
                        platform::BerichtSoort::Fout);
      return false;
    }
  }
  if (platform::Bericht("Verwijder de actieve pagina ?", platform::BerichtSoort::Bevestiging, platform::mbYesNo) !=
      platform::mrYes)
    return false;
  for (TBlokOH* b : Blokken) b->VerwijderPagina(pagina);
  {
    // removeTab changes the current index and would lay out a page through the signal while the
    // menu still has the old indices. The layout is done once, below, after the menu is rebuilt.
    QSignalBlocker stil(tab_pagina);
    tab_pagina->removeTab(pagina);
  }
  BouwZichtbaarOp();
  const int nieuw = std::clamp(tab_pagina->currentIndex(), 0, std::max(0, tab_pagina->count() - 1));
  LegPaginaUit(nieuw);
  MarkeerGewijzigd();
  return true;
}

// Switches one page on or off for a block. A page switched on gets the block at its present
// position.
void Tf_blok::ZichtbaarOpClick(TBlokOH* Blok, int Pagina) {
  if (!Blok) return;
  if (Blok->GeefPlaatsing(Pagina)) {
    if (Blok->Plaatsingen.size() < 2) return;  // its only page stays
    Blok->ZetPlaatsing(Pagina, 0, 0, true);
  } else {
    Blok->ZetPlaatsing(Pagina, Blok->GeefX(), Blok->GeefY(), false);
  }
  MarkeerGewijzigd();
  Herteken();
}

// ---- Menus ----

void Tf_blok::ToonBlokMenu(TBlokOH* Blok, const QPoint& Globaal) {
  SelecteerItem(Blok);
  // The menu is shared by all blocks, so its marks are set again each time. The entry of a block's
  // only page is disabled, which keeps every block reachable.
  for (QAction* a : mnu_zichtbaar->actions()) {
    const int p = a->data().toInt();
    a->setChecked(Blok->GeefPlaatsing(p) != nullptr);
    a->setEnabled(!a->isChecked() || Blok->Plaatsingen.size() > 1);
  }
  // The Id is kept and not the pointer, since the block can be deleted while the menu is open.
  const int id = Blok->Id;
  QPointer<Tf_blok> zelf(this);
  QAction* gekozen = pop_blok->exec(Globaal);
  if (!zelf || !gekozen) return;
  TBlokOH* b = ZoekBlok(id);  // the menu ran a loop of its own
  if (!b) return;
  if (gekozen->objectName() == "pop_wijzig")
    b->ToonEigenschappen();
  else if (gekozen->objectName() == "pop_verwijder")
    pop_verwijderClick(b);
  else if (gekozen->parent() == mnu_zichtbaar || mnu_zichtbaar->actions().contains(gekozen))
    ZichtbaarOpClick(b, gekozen->data().toInt());
}

void Tf_blok::ToonNaarMenu(TNaar* Naar, const QPoint& Globaal) {
  SelecteerItem(nullptr, Naar);
  // Both ends are kept by Id and the arrow is looked up again afterwards, as it can disappear
  // together with either block.
  const int van = Naar->Blok->Id, naar = Naar->Naar->Id;
  QPointer<Tf_blok> zelf(this);
  QAction* gekozen = pop_naar->exec(Globaal);
  if (!zelf || !gekozen) return;
  TBlokOH* b = ZoekBlok(van);
  TBlokOH* c = ZoekBlok(naar);
  if (b && c)
    if (TNaar* n = b->GeefNaar(c)) pop_naar_verwijderClick(n);
}

void Tf_blok::pop_verwijderClick(TBlokOH* Blok) {
  if (Blok) Blok->Verwijder();
}

void Tf_blok::pop_naar_verwijderClick(TNaar* Naar) {
  if (Naar) Naar->Verwijder();
}

// ---- Mouse, keys, painting ----

void Tf_blok::FormMouseDown(Qt::MouseButton Knop, const QPoint& Punt, const QPoint& Globaal) {
  if (Knop == Qt::RightButton) {
    SelecteerItem(nullptr);
    // The menu is opened without waiting, so the position is stored for pop_newblokClick to use
    // when the item is chosen.
    Klik = Punt;
    pop_fblok->popup(Globaal);
  } else if (Knop == Qt::LeftButton) {
    if (KnopOmlaag(Knoppen.tbb_newblok)) {
      Klik = Punt;
      pop_newblokClick();
    }
    // Also runs after a block was placed, so a new block does not stay selected.
    SelecteerItem(nullptr);
  }
}

// Counts on from the highest number and leaves gaps alone: after 1, 2 and 5 comes 6. Only when
// kMaxNummer is in use is a gap filled, here 3. The answer 0 means that no number is free.
uint16_t Tf_blok::VolgendNummer() const {
  int hoogste = 0;
  std::set<int> bezet;
  for (TBlokOH* b : Blokken) {
    hoogste = std::max<int>(hoogste, b->Nummer);
    bezet.insert(b->Nummer);
  }
  if (hoogste < kMaxNummer) return static_cast<uint16_t>(hoogste + 1);
  // Past the last number the dialog accepts: the lowest free one.
  for (int n = 1; n <= kMaxNummer; ++n)
    if (!bezet.count(n)) return static_cast<uint16_t>(n);
  return 0;
}

TBlokOH* Tf_blok::pop_newblokClick() {
  const uint16_t nummer = VolgendNummer();
  if (nummer == 0) {
    platform::Bericht("Er zijn geen bloknummers meer vrij.", platform::BerichtSoort::Fout);
    return nullptr;
  }
  int hoogste = 0;
  for (TBlokOH* b : Blokken) hoogste = std::max(hoogste, b->Id);
  auto* b = new TBlokOH(this);
  // The Id is separate from the block number: it links records and comes from GeefUniekNr, while
  // the number is what the user sees and can run out.
  b->Id = u_varfil::GeefUniekNr(hoogste + 1, "blok");
  b->ZetNummer(nummer);
  b->BlokType = StandaardType;
  b->Bovenleiding = true;
  b->KortLangSoort = static_cast<int8_t>(u_varia::DefFuncType);
  Blokken.push_back(b);
  b->ToonOpPagina(HuidigePagina());
  // The block gets a placement on the current page only; positions left of or above the canvas
  // become 0.
  b->ZetPlaatsing(HuidigePagina(), std::max(0, Klik.x()), std::max(0, Klik.y()), false);
  b->move(std::max(0, Klik.x()), std::max(0, Klik.y()));
  b->OpRaster();
  b->show();
  PasCanvasAan();
  MarkeerGewijzigd();
  return b;
}

bool Tf_blok::FormKeyDown(int Toets) {
  if (Toets == Qt::Key_Delete) {
    VerwijderGeselecteerd();
    return true;
  }
  if (Toets == Qt::Key_Return || Toets == Qt::Key_Enter) {
    EigenschappenGeselecteerd();
    return true;
  }
  return false;
}

void Tf_blok::keyPressEvent(QKeyEvent* e) {
  // Qt reports Shift+Tab as Key_Backtab, so both key codes are tested. The key is accepted even
  // when GeenDialoog is false, so it does nothing else in that case.
  if (e->modifiers() & Qt::ControlModifier && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
    if (GeenDialoog) {
      if (e->key() == Qt::Key_Backtab || e->modifiers() & Qt::ShiftModifier)
        VorigItem();
      else
        VolgendItem();
    }
    e->accept();
    return;
  }
  if (FormKeyDown(e->key())) {
    e->accept();
    return;
  }
  Tf_child::keyPressEvent(e);
}

void Tf_blok::FormPaint(QPainter& p) {
  for (TBlokOH* b : Blokken) b->TekenNaars(p);
  // The block of the selected arrow is drawn a second time, so that its arrows lie over those of
  // the other blocks.
  if (GeselecteerdeNaar) GeselecteerdeNaar->Blok->TekenNaars(p);
}

void Tf_blok::ZetAllePijlen(bool Alle) {
  AllePijlen = Alle;
  // With one block's arrows shown there must be a block to show them for; the first one is taken
  // if none was ever selected. AllePijlen is already set, so SelecteerItem repaints accordingly.
  if (!Alle && !FocusBlok && !Blokken.empty()) SelecteerItem(Blokken.front());
  Herteken();
}

// Connected to triggered, which setChecked does not emit, so releasing the other buttons here does
// not call this method again. Any mode button other than tbb_eenblok also brings back all arrows.
void Tf_blok::tbb_blokClick(QAction* Knop) {
  // The mode buttons exclude one another.
  if (Knop && Knop->isChecked() && Knop != Knoppen.tbb_eenblok)
    for (QAction* a : {Knoppen.tbb_moveblok, Knoppen.tbb_moveallblok, Knoppen.tbb_verbindblok, Knoppen.tbb_newblok})
      if (a != Knop) a->setChecked(false);
  if (Knop == Knoppen.tbb_eenblok)
    ZetAllePijlen(!Knop->isChecked());
  else {
    if (Knoppen.tbb_eenblok) Knoppen.tbb_eenblok->setChecked(false);
    ZetAllePijlen(true);
  }
}

// ---- Navigation and the selected element ----

void Tf_blok::VolgendItem() {
  if (Blokken.empty()) return;
  if (GeselecteerdBlok) {
    if (!GeselecteerdBlok->Naars.empty()) {
      SelecteerItem(nullptr, GeselecteerdBlok->Naars.front().get());
      return;
    }
    auto it = std::find(Blokken.begin(), Blokken.end(), GeselecteerdBlok);
    // The remainder wraps the last block to the first: of three blocks, index 2 gives 0.
    size_t i = it == Blokken.end() ? 0 : (static_cast<size_t>(it - Blokken.begin()) + 1) % Blokken.size();
    SelecteerItem(Blokken[i]);
    return;
  }
  if (GeselecteerdeNaar) {
    TBlokOH* b = GeselecteerdeNaar->Blok;
    auto n = std::find_if(b->Naars.begin(), b->Naars.end(), [this](const auto& p) { return p.get() == GeselecteerdeNaar; });
    if (n != b->Naars.end() && n + 1 != b->Naars.end()) {
      SelecteerItem(nullptr, (n + 1)->get());
      return;
    }
    auto it = std::find(Blokken.begin(), Blokken.end(), b);
    size_t i = it == Blokken.end() ? 0 : (static_cast<size_t>(it - Blokken.begin()) + 1) % Blokken.size();
    SelecteerItem(Blokken[i]);
    return;
  }
  SelecteerItem(Blokken.front());
}

// Goes from a block to its last arrow, back to its first, and then to the previous block. So here
// too a block is visited before its own arrows.
void Tf_blok::VorigItem() {
  if (Blokken.empty()) return;
  auto vorigBlok = [this](TBlokOH* b) {
    auto it = std::find(Blokken.begin(), Blokken.end(), b);
    size_t i = it == Blokken.end() ? 0 : static_cast<size_t>(it - Blokken.begin());
    // The size is added before 1 is taken off because size_t cannot be negative: of three blocks,
    // index 0 gives 2 % 3, the last one.
    return Blokken[(i + Blokken.size() - 1) % Blokken.size()];
  };
  if (GeselecteerdBlok) {
    if (!GeselecteerdBlok->Naars.empty()) {
      SelecteerItem(nullptr, GeselecteerdBlok->Naars.back().get());
      return;
    }
    SelecteerItem(vorigBlok(GeselecteerdBlok));
    return;
  }
  if (GeselecteerdeNaar) {
    TBlokOH* b = GeselecteerdeNaar->Blok;
    auto n = std::find_if(b->Naars.begin(), b->Naars.end(), [this](const auto& p) { return p.get() == GeselecteerdeNaar; });
    if (n != b->Naars.end() && n != b->Naars.begin()) {
      SelecteerItem(nullptr, (n - 1)->get());
      return;
    }
    SelecteerItem(vorigBlok(b));
    return;
  }
  SelecteerItem(Blokken.back());
}

void Tf_blok::VerwijderGeselecteerd() {
  if (TBlokOH* b = GeselecteerdBlok) {
    // The selection moves on to the next block, never to one of its own arrows.
    TBlokOH* volgend = nullptr;
    // With a single block volgend stays null and SelecteerItem clears the selection.
    if (Blokken.size() > 1) {
      auto it = std::find(Blokken.begin(), Blokken.end(), b);
      size_t i = static_cast<size_t>(it - Blokken.begin());
      volgend = Blokken[(i + 1) % Blokken.size()];
    }
    // The selection moves before the block is deleted, as SelecteerItem still calls the old
    // selection to unmark it.
    SelecteerItem(volgend);
    b->Verwijder();
  } else if (TNaar* n = GeselecteerdeNaar) {
    // VolgendItem finds its place by searching for the selected arrow, so it must run while that
    // arrow still exists.
    VolgendItem();
    n->Verwijder();
  }
}

void Tf_blok::EigenschappenGeselecteerd() {
  if (GeselecteerdBlok) GeselecteerdBlok->ToonEigenschappen();
}

// ---- Closing ----

bool Tf_blok::FormCloseQuery() {
  // The result true means that the window may close, whether the changes were written or dropped.
  if (!IsGewijzigd()) return true;
  const char stand = ConversieStand();
  bool schrijven = false;
  // Old data that was not saved yet is written without asking.
  if (stand == '1' && !Opgeslagen) {
    schrijven = true;
  } else {
    const std::string kop =
        "Je was bezig in onderhouden blokken en er zijn wijzigingen aangebracht die nog niet zijn weggeschreven.\n\n";
    // A close by the program cannot be cancelled, so that question has only yes and no.
    int antwoord = SluitDoorProgramma
                       ? platform::Bericht(kop + "Wijzigingen in blokken wegschrijven ?", platform::BerichtSoort::Informatie,
                                           platform::mbYesNo)
                       : platform::Bericht(kop + "Wijzigingen wegschrijven ?", platform::BerichtSoort::Informatie,
                                           platform::mbYesNoCancel);
    if (antwoord == platform::mrCancel) return false;
    schrijven = antwoord == platform::mrYes;
  }
  if (!schrijven) return true;
  if (u_varia::DemoDatabase) {
    platform::Bericht("In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
    return true;
  }
  QPointer<Tf_blok> zelf(this);
  // The window is hidden first and pending events are handled so that this becomes visible before
  // the writing starts. Those events can destroy the editor, hence the check after them.
  Kader()->hide();
  ToonToolbarBlokken(false);
  QCoreApplication::processEvents();
  if (!zelf) return true;
  if (SchrijfBlokken()) return true;
  if (SluitDoorProgramma) return true;  // the database goes: nothing can be kept open
  // Writing failed and the user may go on: the window and toolbar come back with all changes still
  // in memory.
  Kader()->show();
  ToonToolbarBlokken(true);
  return false;
}

void Tf_blok::FormClose(u_f_child::TSluitActie& Actie) {
  // The reason for closing can also be passed as a dynamic property; it is copied before
  // FormCloseQuery, which chooses its question by it.
  if (property("SluitDoorProgramma").toBool()) SluitDoorProgramma = true;
  if (!FormCloseQuery()) {
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  if (!SluitDoorProgramma && Opgeslagen && mdi_) {
    if (BaanOh == 2) {
      Kader()->hide();
      ToonToolbarBlokken(false);
      mdi_->MeldBaanoverzichtGewijzigd(true);
    }
  }
  // After a save, block names held by the main window may be outdated, so it is told to renew its
  // lists.
  if (Opgeslagen && mdi_) mdi_->NamenLijstenOud = true;
  Actie = u_f_child::TSluitActie::Vrijgeven;
}

void Tf_blok::FormDestroy() {
  Tf_child::FormDestroy();
  // For the states 0 and 1 the main window gets the message "$$0" or "$$1"; state 2 was handled in
  // FormClose. When the program itself closes the editor no message is sent.
  if (mdi_ && (BaanOh == 0 || BaanOh == 1) && !SluitDoorProgramma) mdi_->VoegMeldingToe("$$" + std::to_string(BaanOh));
  ToonToolbarBlokken(false);
  // The button belongs to the main window and outlives the editor, so it must not stay enabled
  // with nothing left to save.
  if (mdi_ && mdi_->tbb_savebl) mdi_->tbb_savebl->setEnabled(false);
}

// ---- The main window ----

Tf_blok* ZoekBlokEditor(u_f_mdi::Tf_mdi& Mdi) {
  // Editors already being destroyed are passed over, as they can still be among the children. The
  // result is null when no usable editor is open.
  for (u_f_child::Tf_child* c : Mdi.findChildren<u_f_child::Tf_child*>())
    if (auto* b = dynamic_cast<Tf_blok*>(c); b && !b->WordtVernietigd()) return b;
  return nullptr;
}

}  // namespace u_f_blok
