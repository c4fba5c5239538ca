// The page "Functies uitgebreid" of the locomotive editor: per block (and
// from-block) what happens with the functions, sounds and function decoders
// at the eleven train events.
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "u_f_lokf.h"
#include "u_f_loko.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "veldlezer.h"

namespace u_f_loko {

using u_f_childini::kStatusBladeren;

namespace {

// The values are the tab indexes of tab_funcuit, so they must keep the order in which
// MaakUitgebreidPagina adds the tabs. The switches in BouwFunctieGrid and SchrijfRegel treat
// everything outside the first two as the switching tab.
enum UitgebreidTab { kTabFuncties = 0, kTabGeluiden = 1, kTabSchakel = 2 };

bool UitgebreidDinamo() { return u_varia::DigitaalSysteem == u_systemen::kDinamo; }

// The width of a header or cell text in the grid's font.
int UitgebreidBreedte(const QTableWidget* Grid, const std::string& Tekst) {
  // The 7 extra pixels leave room for the cell border and some air: a text of 60 pixels asks for a
  // column of 67.
  return Grid->fontMetrics().horizontalAdvance(platform::NaarQString(Tekst)) + 2 * 1 + 5;
}

// A cell is enabled but neither selectable nor editable, since changes go through the separate
// editors that ZetEditor lays over the grid. The grid takes ownership of the item once setItem has
// been called with it.
QTableWidgetItem* UitgebreidCel(const std::string& Tekst) {
  auto* c = new QTableWidgetItem(platform::NaarQString(Tekst));
  c->setFlags(Qt::ItemIsEnabled);
  return c;
}

}  // namespace

// Builds the page once and needs PageControl1 and tab_tekst to exist already. The signals are
// connected after the widgets are filled, so adding tabs and items here runs no handler while
// members are still unset.
void Tf_loko::MaakUitgebreidPagina() {
  tab_fuitgebreid = new QWidget(PageControl1);
  tab_fuitgebreid->setObjectName("tab_fuitgebreid");
  auto* pagina = new QVBoxLayout(tab_fuitgebreid);
  auto* boven = new QHBoxLayout;
  boven->addWidget(new QLabel(platform::NaarQString("Reageer op blok/richting"), tab_fuitgebreid));
  cmb_blokfunc = new QComboBox(tab_fuitgebreid);
  cmb_blokfunc->setObjectName("cmb_blokfunc");
  boven->addWidget(cmb_blokfunc, 1);
  but_toevoeg = new QPushButton(platform::NaarQString("Toevoegen"), tab_fuitgebreid);
  but_toevoeg->setObjectName("but_toevoeg");
  but_verwijder = new QPushButton(platform::NaarQString("Verwijder"), tab_fuitgebreid);
  but_verwijder->setObjectName("but_verwijder");
  but_toevoeg->setProperty("Tag", 1);
  but_verwijder->setProperty("Tag", 1);
  boven->addWidget(but_toevoeg);
  boven->addWidget(but_verwijder);
  pagina->addLayout(boven);
  tab_funcuit = new QTabBar(tab_fuitgebreid);
  tab_funcuit->setObjectName("tab_funcuit");
  tab_funcuit->addTab(platform::NaarQString("Locomotief functies"));
  tab_funcuit->addTab(platform::NaarQString("Geluiden"));
  tab_funcuit->addTab(platform::NaarQString("Schakel functiedecoders"));
  pagina->addWidget(tab_funcuit);
  grd_items = new QTableWidget(u_lokf::kRijen, 1, tab_fuitgebreid);
  grd_items->setObjectName("grd_items");
  grd_items->verticalHeader()->hide();
  grd_items->setSelectionMode(QAbstractItemView::SingleSelection);
  grd_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // This policy makes the header send customContextMenuRequested, on which the copy and paste menu
  // for columns depends.
  grd_items->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  pagina->addWidget(grd_items, 1);

  // The editors are children of the viewport and not of the grid, so that the cell rectangle from
  // visualRect can serve as their geometry in ZetEditor without conversion.
  QWidget* vlak = grd_items->viewport();
  cmb_functie = new QComboBox(vlak);
  cmb_functie->setObjectName("cmb_functie");
  cmb_funclicht = new QComboBox(vlak);
  cmb_funclicht->setObjectName("cmb_funclicht");
  spn_dinkick = new QSpinBox(vlak);
  spn_dinkick->setObjectName("spn_dinkick");
  // The lowest value -1 means "no value" and is displayed as "-", because a spin box shows its
  // special text at its minimum. The values 0 to 63 are stored as a character 32 higher.
  spn_dinkick->setRange(-1, 63);
  spn_dinkick->setSpecialValueText("-");
  fed_soundfile = new QLineEdit(vlak);
  fed_soundfile->setObjectName("fed_soundfile");
  QAction* zoek = fed_soundfile->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  spn_soundkans = new QSpinBox(vlak);
  spn_soundkans->setObjectName("spn_soundkans");
  spn_soundkans->setRange(1, 100);
  spn_schakelnr = new QSpinBox(vlak);
  spn_schakelnr->setObjectName("spn_schakelnr");
  // Zero is allowed on purpose: spn_schakelnr1Change takes it as the wish to clear the whole
  // switching command of that row.
  spn_schakelnr->setRange(0, 9999);
  cmb_schakelricht = new QComboBox(vlak);
  cmb_schakelricht->setObjectName("cmb_schakelricht");
  cmb_schakelricht->addItem(platform::NaarQString("Rechtdoor"));
  cmb_schakelricht->addItem(platform::NaarQString("Afbuigend"));
  cmb_schakelfunctdec = new QComboBox(vlak);
  cmb_schakelfunctdec->setObjectName("cmb_schakelfunctdec");
  VerbergEditors();

  pop_kopiefunctie = new QMenu(this);
  QAction* kopAll = pop_kopiefunctie->addAction(platform::NaarQString("Kopieer kolom (alle blokken)"));
  QAction* kopSel = pop_kopiefunctie->addAction(platform::NaarQString("Kopieer kolom (geselecteerd blok)"));
  QAction* plak = pop_kopiefunctie->addAction(platform::NaarQString("Plak kolom "));

  // The page goes in just before the text page. Should tab_tekst not be in the control, indexOf
  // gives -1 and insertTab appends the page at the end.
  PageControl1->insertTab(PageControl1->indexOf(tab_tekst), tab_fuitgebreid,
                          platform::NaarQString("Functies uitgebreid"));

  connect(cmb_blokfunc, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_blokfuncChange(); });
  connect(tab_funcuit, &QTabBar::currentChanged, this, [this](int t) { tab_funcuitChange(t); });
  // The grid counts its rows from 0, while the handlers and the decoded lists count the train
  // events from 1. The column needs no shift, since column 0 holds the event names.
  connect(grd_items, &QTableWidget::cellClicked, this, [this](int r, int k) { grd_itemsMouseUp(r + 1, k); });
  // ZetEditor places an editor just once, on the click, from the position the cell has at that
  // moment. Scrolling therefore closes it.
  connect(grd_items->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { VerbergEditors(); });
  connect(grd_items->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { VerbergEditors(); });
  connect(but_toevoeg, &QPushButton::clicked, this, [this] { but_toevoegClick(); });
  connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  // The combo boxes use activated, which comes from a choice by the user and not from
  // setCurrentIndex. The spin boxes further on send valueChanged for setValue too, which is why
  // the handlers also look at celVullen_.
  connect(cmb_functie, qOverload<int>(&QComboBox::activated), this, [this] { cmb_functieChange(); });
  connect(cmb_funclicht, qOverload<int>(&QComboBox::activated), this, [this] { cmb_funclichtChange(); });
  connect(spn_dinkick, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_dinkickChange(); });
  connect(fed_soundfile, &QLineEdit::textEdited, this, [this] { fed_soundfileChange(); });
  connect(zoek, &QAction::triggered, this, [this] {
    const std::string map = u_varia::IniFile ? u_varia::IniFile->ReadString("Instellingen", "sounddir", "") : "";
    // When KiesGeluid is set it takes the place of the file dialog. Both ways give an empty name
    // when nothing was chosen.
    const std::string gekozen =
        KiesGeluid ? KiesGeluid(map)
                   : platform::NaarAnsi(QFileDialog::getOpenFileName(this, platform::NaarQString("Zoeken geluidsfragment"),
                                                                     platform::DialoogStart(QString::fromStdString(map)),
                                                                     "Geluidsbestanden (*.wav)"));
    // The dialog runs an event loop, in which the editor can be hidden by a scroll or a rebuilt
    // grid. The chosen name then no longer has a cell to go to and is dropped.
    if (gekozen.empty() || !fed_soundfile->isVisible()) return;
    fed_soundfile->setText(platform::NaarQString(gekozen));
    // setText does not send textEdited, so the handler is called by hand; without this call the
    // chosen file would be shown but not stored.
    fed_soundfileChange();
  });
  connect(spn_soundkans, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_soundkansChange(); });
  connect(spn_schakelnr, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_schakelnr1Change(); });
  connect(cmb_schakelricht, qOverload<int>(&QComboBox::activated), this, [this] { cmb_schakelrichtChange(); });
  // Direction and decoder type share one handler, which tells them apart by the column of the cell
  // that was clicked.
  connect(cmb_schakelfunctdec, qOverload<int>(&QComboBox::activated), this, [this] { cmb_schakelrichtChange(); });
  connect(grd_items->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
          [this, kopAll, kopSel, plak](const QPoint& p) {
            const int kolom = grd_items->horizontalHeader()->logicalIndexAt(p);
            // A click beyond the last column gives -1 and one on the event names gives 0; neither
            // is a function column. The other two tabs have no columns to copy.
            if (tab_funcuit->currentIndex() != kTabFuncties || kolom < 1) return;
            plak->setEnabled(!klem_.empty() && Bewerkt());
            QAction* gekozen = pop_kopiefunctie->exec(grd_items->horizontalHeader()->mapToGlobal(p));
            if (gekozen == kopAll) pop_m_kopallClick(kolom);
            if (gekozen == kopSel) pop_m_kopselClick(kolom);
            if (gekozen == plak) pop_m_koppasteClick(kolom);
          });
  // The columns depend on check boxes and the format chosen elsewhere in the editor, so the grid
  // is built anew each time this page comes to the front.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == tab_fuitgebreid) BouwFunctieGrid();
  });
}

// Fills the two action lists. In cmb_functie the item index equals the action number, which
// ToonCellen relies on when it looks up a text by action. The light list has its own order, so
// there the action must be read from the item data.
void Tf_loko::VulActieCombos() {
  const QSignalBlocker stil1(cmb_functie), stil2(cmb_funclicht);
  cmb_functie->clear();
  const std::vector<std::string> acties = u_lokf::ActieTeksten(u_varia::FuncTijdStappen);
  for (size_t i = 0; i < acties.size(); ++i) cmb_functie->addItem(platform::NaarQString(acties[i]), static_cast<int>(i));
  cmb_funclicht->clear();
  const std::vector<std::string> licht = u_lokf::ActieTeksten(u_varia::FuncTijdStappen, true);
  for (size_t i = 0; i < licht.size(); ++i)
    cmb_funclicht->addItem(platform::NaarQString(licht[i]), u_lokf::LichtNaarActie(static_cast<int>(i)));
}

void Tf_loko::VulSchakelSoorten() {
  soortBijschriften_.clear();
  std::vector<std::string> indices;
  u_prcfil::BepaalFunctieDecTypes(&soortBijschriften_, &indices);
  soortCodes_.clear();
  // A code that does not read becomes 0 instead of being skipped. That keeps captions and codes at
  // the same positions, which the loop below and the lookup in ToonCellen need.
  for (const std::string& i : indices) soortCodes_.push_back(veldlezer::AlsGetal(i).value_or(0));
  const QSignalBlocker stil(cmb_schakelfunctdec);
  cmb_schakelfunctdec->clear();
  for (size_t i = 0; i < soortBijschriften_.size(); ++i)
    cmb_schakelfunctdec->addItem(platform::NaarQString(soortBijschriften_[i]), soortCodes_[i]);
}

// Tells whether the extended function columns apply: the main window must exist, its central unit
// must support loco functions, and on Dinamo the loco must also have format "DD".
bool Tf_loko::Uitgebreid() const {
  const bool mdiFuncties = u_f_mdi::f_mdi && u_f_mdi::f_mdi->Centralelink().MaxLocFuncties > 0;
  return mdiFuncties && (!UitgebreidDinamo() || GekozenFormaat() == "DD");
}

// The combo box index is also the index in blokRegels_, so both must be refilled together, as
// KiesRegel does. The pointer goes into the vector and is no longer valid after an insert, an
// erase or a reload.
u_lokf::TRegel* Tf_loko::HuidigeRegel() {
  const int i = cmb_blokfunc->currentIndex();
  return i >= 0 && i < static_cast<int>(blokRegels_.size()) ? &blokRegels_[static_cast<size_t>(i)] : nullptr;
}

void Tf_loko::VulBlokFuncties(const u_varfil::TLokfLijst& Lijst) {
  blokRegels_ = u_lokf::LaadRegels(Lijst, u_lokf::LeesBlokNummers());
  KiesRegel(0);
}

void Tf_loko::KiesRegel(size_t Index) {
  {
    // Clearing and refilling would each time send currentIndexChanged and redraw the cells for a
    // half filled list. The signals are held back and the handler is called once at the end.
    const QSignalBlocker stil(cmb_blokfunc);
    cmb_blokfunc->clear();
    for (const u_lokf::TRegel& r : blokRegels_) cmb_blokfunc->addItem(platform::NaarQString(u_lokf::RegelTekst(r)));
    // An index past the end falls back to the last entry: index 5 with three entries selects 2. An
    // empty list selects nothing.
    cmb_blokfunc->setCurrentIndex(blokRegels_.empty() ? -1 : static_cast<int>(std::min(Index, blokRegels_.size() - 1)));
  }
  cmb_blokfuncChange();
}

void Tf_loko::VerbergEditors() {
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_functie, cmb_funclicht, spn_dinkick, fed_soundfile,
                                                    spn_soundkans, spn_schakelnr, cmb_schakelricht,
                                                    cmb_schakelfunctdec})
    if (w) w->hide();
}

// Sets up columns, headings and widths for the chosen tab and leaves the contents to ToonCellen.
// It does nothing as long as the page has not been built, so it can be called early.
void Tf_loko::BouwFunctieGrid() {
  if (!grd_items) return;
  VerbergEditors();
  kolommen_ = u_lokf::BepaalFunctieKolommen(functies_, Uitgebreid(), chk_lichtaansturen->isChecked(),
                                            chk_telex->isChecked(), UitgebreidDinamo() && GekozenFormaat() != "DD");
  std::vector<std::string> titels;
  switch (tab_funcuit->currentIndex()) {
    case kTabFuncties:
      for (const u_lokf::TKolom& k : kolommen_)
        titels.push_back(k.Titel.empty() ? std::string("Functie ") + k.Sleutel : k.Titel);
      break;
    // The last column has no heading: it holds the loudspeaker icon on which a click plays the
    // sound.
    case kTabGeluiden: titels = {"Naam geluidsbestand", "Kans %", ""}; break;
    default: titels = {"Nummer", "Richting", "Soort functiedecoder"}; break;
  }
  // clear removes the headings as well as the cells, so the labels and the event names in column 0
  // have to be set again afterwards.
  grd_items->clear();
  grd_items->setRowCount(u_lokf::kRijen);
  grd_items->setColumnCount(1 + static_cast<int>(titels.size()));
  QStringList koppen{QString()};
  for (const std::string& t : titels) koppen << platform::NaarQString(t);
  grd_items->setHorizontalHeaderLabels(koppen);
  int eerste = 0;
  for (int rij = 0; rij < u_lokf::kRijen; ++rij) {
    grd_items->setItem(rij, 0, UitgebreidCel(u_varia::TreinGebeurtenisTeksten[rij]));
    eerste = std::max(eerste, UitgebreidBreedte(grd_items, u_varia::TreinGebeurtenisTeksten[rij]));
  }
  grd_items->setColumnWidth(0, eerste);
  for (size_t i = 0; i < titels.size(); ++i) {
    int breedte = UitgebreidBreedte(grd_items, titels[i]);
    // A function column is at least as wide as the combo box that opens over it. The 220 for the
    // sound file matches the minimum width ZetEditor gives that editor.
    if (tab_funcuit->currentIndex() == kTabFuncties) breedte = std::max(breedte, cmb_functie->sizeHint().width());
    if (tab_funcuit->currentIndex() == kTabGeluiden && i == 0) breedte = std::max(breedte, 220);
    grd_items->setColumnWidth(static_cast<int>(i) + 1, breedte);
  }
  ToonCellen();
}

// Unpacks the three stored texts of the chosen entry into acties_, geluiden_ and schakels_ and
// redraws the cells. Changes in those lists that SchrijfRegel has not yet packed back are lost
// here, so the handlers write first and then call this.
void Tf_loko::ToonCellen() {
  if (!grd_items) return;
  VerbergEditors();
  const u_lokf::TRegel* r = HuidigeRegel();
  const int tab = tab_funcuit->currentIndex();
  acties_ = u_lokf::LeesActies(r ? r->Acties : "");
  geluiden_ = u_lokf::LeesGeluiden(r ? r->Geluiden : "");
  schakels_ = u_lokf::LeesSchakels(r ? r->Schakels : "");
  for (int rij = 1; rij <= u_lokf::kRijen; ++rij) {
    const size_t ri = static_cast<size_t>(rij);
    std::vector<std::string> cellen;
    if (tab == kTabFuncties) {
      for (const u_lokf::TKolom& k : kolommen_) {
        const char code = u_lokf::GeefActie(acties_[ri], k.Sleutel);
        if (k.Sleutel == '1') {
          // The column with key '1' holds a number instead of an action, stored 32 higher: a
          // character with code 52 is shown as 20. Code 0 means that nothing is set.
          cellen.push_back(code ? std::to_string(static_cast<uint8_t>(code) - 32) : "-");
        } else {
          const int actie = u_lokf::ActieVanCode(code);
          cellen.push_back(actie > 0 ? platform::NaarAnsi(cmb_functie->itemText(actie)) : "-");
        }
      }
    } else if (tab == kTabGeluiden) {
      const u_lokf::TGeluid& g = geluiden_[ri];
      cellen = {g.Bestand, g.Bestand.empty() ? "" : std::to_string(g.Kans), ""};
    } else {
      const u_lokf::TSchakel& s = schakels_[ri];
      std::string soort;
      if (s.Nummer > 0 && !soortBijschriften_.empty()) {
        // The stored type is corrected before the lookup. A code that is not in the list gets the
        // first caption, so a row with a number does not stay without a type.
        const int code = U_basis::CorrigeerDecoderSoort(static_cast<uint8_t>(s.Soort));
        const auto plek = std::find(soortCodes_.begin(), soortCodes_.end(), code);
        soort = soortBijschriften_[plek == soortCodes_.end() ? 0 : static_cast<size_t>(plek - soortCodes_.begin())];
      }
      cellen = {s.Nummer > 0 ? std::to_string(s.Nummer) : "", s.Nummer > 0 ? (s.Afbuigend ? "Afbuigend" : "Rechtdoor") : "",
                soort};
    }
    for (size_t k = 0; k < cellen.size() && static_cast<int>(k) + 1 < grd_items->columnCount(); ++k) {
      QTableWidgetItem* cel = UitgebreidCel(cellen[k]);
      if (tab == kTabGeluiden && k == 2 && !geluiden_[ri].Bestand.empty())
        cel->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
      // The grid owns its items and deletes the former one on this call, so redrawing does not
      // pile up cells. The row goes back to counting from 0.
      grd_items->setItem(rij - 1, static_cast<int>(k) + 1, cel);
    }
  }
}

// Packs just the list of the visible tab back into the chosen entry; the other two texts stay as
// they were. This changes blokRegels_ in memory and stores no record.
void Tf_loko::SchrijfRegel() {
  u_lokf::TRegel* r = HuidigeRegel();
  if (!r) return;
  switch (tab_funcuit->currentIndex()) {
    case kTabFuncties: r->Acties = u_lokf::SchrijfActies(acties_); break;
    case kTabGeluiden: r->Geluiden = u_lokf::SchrijfGeluiden(geluiden_); break;
    default: r->Schakels = u_lokf::SchrijfSchakels(schakels_); break;
  }
}

void Tf_loko::BewaarCellen() { SchrijfRegel(); }

void Tf_loko::cmb_blokfuncChange() {
  ToonCellen();
  but_verwijder->setEnabled(Bewerkt() && HuidigeRegel() != nullptr);
}

void Tf_loko::tab_funcuitChange(int Tab) {
  if (Tab == kTabFuncties && u_varia::BlokSysteem && !UitgebreidDinamo()) {
    platform::Bericht("Locomotief functies zijn bij dit systeem niet van toepassing!", platform::BerichtSoort::Fout);
    // Without the blocker, switching back to the sounds tab would call this handler a second time.
    // The grid is built once below, by then for the corrected tab.
    const QSignalBlocker stil(tab_funcuit);
    tab_funcuit->setCurrentIndex(kTabGeluiden);
  }
  BouwFunctieGrid();
}

void Tf_loko::ZetEditor(QWidget* Editor, int Rij, int Kolom) {
  const QRect vak = grd_items->visualRect(grd_items->model()->index(Rij - 1, Kolom));
  // The editor may stick out over its cell to stay usable: a column of 40 pixels still gets an
  // editor of 60, and the sound file gets at least 220.
  Editor->setGeometry(vak.x(), vak.y(), std::max(vak.width(), Editor == fed_soundfile ? 220 : 60), vak.height() + 4);
  Editor->show();
  Editor->raise();
  Editor->setFocus();
}

// Opens the editor that fits the clicked cell and fills it with the present value. The row and
// column are remembered in celRij_ and celKolom_, from which the change handlers know what to
// write. Outside edit mode nothing opens, and no sound is played.
void Tf_loko::grd_itemsMouseUp(int Rij, int Kolom) {
  VerbergEditors();
  if (!Bewerkt() || Rij < 1 || Rij > u_lokf::kRijen || Kolom < 1 || Kolom >= grd_items->columnCount()) return;
  const size_t ri = static_cast<size_t>(Rij);
  celRij_ = Rij;
  celKolom_ = Kolom;
  // Setting a spin box sends valueChanged, which would write the value straight back and hide the
  // editor. The flag stops that and must be cleared at the end, so no return may be added in
  // between.
  celVullen_ = true;
  const int tab = tab_funcuit->currentIndex();
  if (tab == kTabFuncties) {
    const char sleutel = kolommen_[static_cast<size_t>(Kolom - 1)].Sleutel;
    const char code = u_lokf::GeefActie(acties_[ri], sleutel);
    if (sleutel == '1') {
      // The kick start value belongs to one train event. A click in another row of this column
      // opens nothing.
      if (Rij == u_lokf::kKickstartRij) {
        spn_dinkick->setValue(code ? static_cast<uint8_t>(code) - 32 : -1);
        ZetEditor(spn_dinkick, Rij, Kolom);
      }
    } else if (sleutel == '0') {
      cmb_funclicht->setCurrentIndex(std::max(u_lokf::ActieNaarLicht(u_lokf::ActieVanCode(code)), 0));
      ZetEditor(cmb_funclicht, Rij, Kolom);
    } else {
      cmb_functie->setCurrentIndex(std::max(u_lokf::ActieVanCode(code), 0));
      ZetEditor(cmb_functie, Rij, Kolom);
    }
  } else if (tab == kTabGeluiden) {
    const u_lokf::TGeluid& g = geluiden_[ri];
    if (Kolom == 1) {
      fed_soundfile->setText(platform::NaarQString(g.Bestand));
      ZetEditor(fed_soundfile, Rij, Kolom);
    } else if (g.Bestand.empty()) {
      QApplication::beep();
    } else if (Kolom == 2) {
      spn_soundkans->setValue(g.Kans);
      ZetEditor(spn_soundkans, Rij, Kolom);
    } else if (SpeelGeluid) {
      SpeelGeluid(g.Bestand);
    } else if (u_f_mdi::f_mdi) {
      u_f_mdi::f_mdi->Model().SpeelGeluid(g.Bestand, 0, "");
    }
  } else {
    const u_lokf::TSchakel& s = schakels_[ri];
    if (Kolom == 1) {
      spn_schakelnr->setValue(s.Nummer);
      ZetEditor(spn_schakelnr, Rij, Kolom);
    } else if (s.Nummer < 1) {
      QApplication::beep();
    } else if (Kolom == 2) {
      cmb_schakelricht->setCurrentIndex(s.Afbuigend ? 1 : 0);
      ZetEditor(cmb_schakelricht, Rij, Kolom);
    } else {
      cmb_schakelfunctdec->setCurrentIndex(std::max(cmb_schakelfunctdec->findData(s.Soort), 0));
      ZetEditor(cmb_schakelfunctdec, Rij, Kolom);
    }
  }
  celVullen_ = false;
}

void Tf_loko::cmb_functieChange() {
  // The column is checked against kolommen_ because that list may have become shorter since the
  // cell was clicked, for example after a check box changed the available functions.
  if (celVullen_ || !Bewerkt() || celKolom_ < 1 || celKolom_ > static_cast<int>(kolommen_.size())) return;
  const char sleutel = kolommen_[static_cast<size_t>(celKolom_ - 1)].Sleutel;
  u_lokf::ZetActie(acties_[static_cast<size_t>(celRij_)], sleutel, u_lokf::ActieCode(cmb_functie->currentData().toInt()));
  SchrijfRegel();
  ToonCellen();
}

void Tf_loko::cmb_funclichtChange() {
  if (celVullen_ || !Bewerkt() || celKolom_ < 1 || celKolom_ > static_cast<int>(kolommen_.size())) return;
  // The key is fixed, since this editor is opened just for the column with key '0'.
  u_lokf::ZetActie(acties_[static_cast<size_t>(celRij_)], '0', u_lokf::ActieCode(cmb_funclicht->currentData().toInt()));
  SchrijfRegel();
  ToonCellen();
}

void Tf_loko::spn_dinkickChange() {
  if (celVullen_ || !Bewerkt() || celRij_ != u_lokf::kKickstartRij) return;
  const int v = spn_dinkick->value();
  // The reverse of what the grid shows: 20 is stored as character 52, and -1 becomes code 0, which
  // is drawn as "-".
  u_lokf::ZetActie(acties_[static_cast<size_t>(celRij_)], '1', v < 0 ? 0 : static_cast<char>(v + 32));
  SchrijfRegel();
  ToonCellen();
  // ToonCellen hides the editors. This one is shown again, so that the next step of the value can
  // be made without a new click on the cell.
  spn_dinkick->show();
}

void Tf_loko::fed_soundfileChange() {
  if (celVullen_ || !Bewerkt() || celRij_ < 1) return;
  u_lokf::TGeluid& g = geluiden_[static_cast<size_t>(celRij_)];
  const std::string naam = platform::NaarAnsi(fed_soundfile->text());
  // A "," would split the list of sounds: the name is refused.
  if (!u_lokf::IsGeldigeGeluidsnaam(naam)) {
    platform::Bericht("De naam van een geluidsbestand mag geen komma bevatten!", platform::BerichtSoort::Fout);
    const QSignalBlocker stil(fed_soundfile);
    fed_soundfile->setText(platform::NaarQString(g.Bestand));
    return;
  }
  g.Bestand = naam;
  // Chance and name go together: clearing the name sets the chance to 0, and a first name starts
  // at 100. Changing an existing name leaves the chance alone, so 40 stays 40.
  if (naam.empty()) g.Kans = 0;
  else if (g.Kans == 0) g.Kans = 100;
  SchrijfRegel();
  ToonCellen();
  fed_soundfile->show();
}

void Tf_loko::spn_soundkansChange() {
  if (celVullen_ || !Bewerkt() || celRij_ < 1) return;
  u_lokf::TGeluid& g = geluiden_[static_cast<size_t>(celRij_)];
  if (g.Bestand.empty()) return;
  g.Kans = spn_soundkans->value();
  SchrijfRegel();
  ToonCellen();
  spn_soundkans->show();
}

void Tf_loko::spn_schakelnr1Change() {
  if (celVullen_ || !Bewerkt() || celRij_ < 1) return;
  u_lokf::TSchakel& s = schakels_[static_cast<size_t>(celRij_)];
  const int n = spn_schakelnr->value();
  if (n < 1) {
    s = {};
  } else {
    // Direction and type get their defaults just when the row had no number yet. Going from 12 to
    // 13 keeps both. The default type is DefFuncType if the list has it, otherwise the first type,
    // or 0 when the list is empty.
    if (s.Nummer < 1) {
      s.Afbuigend = false;
      const auto plek = std::find(soortCodes_.begin(), soortCodes_.end(), int{u_varia::DefFuncType});
      s.Soort = plek != soortCodes_.end() ? *plek : (soortCodes_.empty() ? 0 : soortCodes_.front());
    }
    s.Nummer = n;
  }
  SchrijfRegel();
  ToonCellen();
  spn_schakelnr->show();
}

void Tf_loko::cmb_schakelrichtChange() {
  if (celVullen_ || !Bewerkt() || celRij_ < 1) return;
  u_lokf::TSchakel& s = schakels_[static_cast<size_t>(celRij_)];
  // A row without a number has no command, so there is no direction or type to set.
  if (s.Nummer < 1) return;
  if (celKolom_ == 2) s.Afbuigend = cmb_schakelricht->currentIndex() == 1;
  if (celKolom_ == 3 && cmb_schakelfunctdec->currentIndex() >= 0) s.Soort = cmb_schakelfunctdec->currentData().toInt();
  SchrijfRegel();
  ToonCellen();
}

void Tf_loko::but_toevoegClick() {
  if (!Bewerkt()) return;
  // The dialog runs an event loop: the record may go meanwhile.
  const QPointer<Tf_loko> zelf(this);
  // The record's address is kept for comparison alone and is not followed after the dialog.
  const void* record = HuidigRecord;
  const int status = Status;
  std::string keuze;
  if (KiesBlokken) {
    keuze = KiesBlokken();
  } else {
    u_f_lokf::Tf_lokf dialoog;
    dialoog.HelpContext = HelpContext;
    if (dialoog.exec() == QDialog::Accepted) keuze = dialoog.Resultaat();
  }
  // The window itself is tested first, because Status and HuidigRecord are its members and may not
  // be read once it is gone. A change of record or status also drops the choice, as it was made
  // for another situation.
  if (!zelf || Status != status || HuidigRecord != record || keuze.empty()) return;
  const u_lokf::TBlokNummers blokken = u_lokf::LeesBlokNummers();
  const std::vector<std::string> items = veldlezer::SplitsItems(keuze, ',');
  size_t laatste = static_cast<size_t>(std::max(cmb_blokfunc->currentIndex(), 0));
  bool nieuwGekozen = false;
  // Each item has the form block*from-block: "5*7" stands for block id 5 coming from block id 7.
  // Items without a star, with a part that is not a number, or with block 0 are skipped, and so
  // are pairs already in the list.
  for (const std::string& item : items) {
    const size_t ster = item.find('*');
    if (ster == std::string::npos) continue;
    const auto blok = veldlezer::AlsGetal(item.substr(0, ster));
    const auto van = veldlezer::AlsGetal(item.substr(ster + 1));
    if (!blok || !van || *blok == 0) continue;
    const bool bestaat = std::any_of(blokRegels_.begin(), blokRegels_.end(),
                                     [&](const u_lokf::TRegel& r) { return r.BlokId == *blok && r.VanId == *van; });
    if (bestaat) continue;
    u_lokf::TRegel r;
    r.BlokId = *blok;
    r.VanId = *van;
    // The dialog gives ids, while the texts and the sort order work with block numbers, so both
    // are filled in. From-block -1 has no block behind it and gets number 0.
    r.BlokNr = blokken.Nummer(*blok);
    r.VanNr = *van == -1 ? 0 : blokken.Nummer(*van);
    laatste = u_lokf::InvoegPlaats(blokRegels_, r);
    blokRegels_.insert(blokRegels_.begin() + static_cast<std::ptrdiff_t>(laatste), r);
    nieuwGekozen = true;
  }
  const size_t huidig = static_cast<size_t>(std::max(cmb_blokfunc->currentIndex(), 0));
  // A single new entry is selected right away. After several, or when nothing was added, the index
  // chosen before is kept.
  KiesRegel(items.size() == 1 && nieuwGekozen ? laatste : huidig);
}

void Tf_loko::but_verwijderClick() {
  const u_lokf::TRegel* r = HuidigeRegel();
  if (!Bewerkt() || !r) return;
  const QPointer<Tf_loko> zelf(this);
  const void* record = HuidigRecord;
  const int status = Status;
  const size_t plaats = static_cast<size_t>(cmb_blokfunc->currentIndex());
  const std::string vraag =
      "Functie: \"" + u_lokf::RegelTekst(*r) + "\"\n\nWil jij deze aansturing verwijderen?";
  if (platform::Bericht(vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo) != platform::mrYes) return;
  // The entry is erased by its index, checked again here, because the pointer used for the
  // question may no longer be valid after the message's event loop.
  if (!zelf || Status != status || HuidigRecord != record || plaats >= blokRegels_.size()) return;
  blokRegels_.erase(blokRegels_.begin() + static_cast<std::ptrdiff_t>(plaats));
  // The list keeps at least one entry, a blank one if need be, so the grid still has something to
  // edit. Removing index 2 of three entries then selects index 1.
  if (blokRegels_.empty()) blokRegels_.push_back(u_lokf::TRegel{});
  KiesRegel(std::min(plaats, blokRegels_.size() - 1));
}

void Tf_loko::pop_m_kopallClick(int Kolom) {
  if (Kolom < 1 || Kolom > static_cast<int>(kolommen_.size())) return;
  // Without an entry the column is copied from all blocks; pop_m_kopselClick passes the chosen
  // entry to limit it to that one. The result stays in klem_ until the next copy.
  klem_ = u_lokf::KopieerKolom(blokRegels_, kolommen_[static_cast<size_t>(Kolom - 1)].Sleutel, nullptr);
}

void Tf_loko::pop_m_kopselClick(int Kolom) {
  if (Kolom < 1 || Kolom > static_cast<int>(kolommen_.size()) || !HuidigeRegel()) return;
  klem_ = u_lokf::KopieerKolom(blokRegels_, kolommen_[static_cast<size_t>(Kolom - 1)].Sleutel, HuidigeRegel());
}

void Tf_loko::pop_m_koppasteClick(int Kolom) {
  if (!Bewerkt() || klem_.empty() || Kolom < 1 || Kolom > static_cast<int>(kolommen_.size())) return;
  const int huidig = cmb_blokfunc->currentIndex();
  const u_lokf::TRegel* r = HuidigeRegel();
  // The ids are copied out before pasting, since PlakKolom can add entries to the vector and r may
  // then point to freed memory. The entry is found again by this pair.
  const int32_t blok = r ? r->BlokId : 0, van = r ? r->VanId : -1;
  u_lokf::PlakKolom(blokRegels_, kolommen_[static_cast<size_t>(Kolom - 1)].Sleutel, klem_, u_lokf::LeesBlokNummers());
  // The entry shown stays shown, also when a new one went before it.
  const auto plek = std::find_if(blokRegels_.begin(), blokRegels_.end(),
                                 [&](const u_lokf::TRegel& x) { return x.BlokId == blok && x.VanId == van; });
  KiesRegel(plek != blokRegels_.end() ? static_cast<size_t>(plek - blokRegels_.begin()) : static_cast<size_t>(std::max(huidig, 0)));
}

}  // namespace u_f_loko
