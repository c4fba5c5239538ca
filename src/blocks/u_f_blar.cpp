/*
 * Lets the user edit how a train that enters a block from a given arrival block picks its next
 * block, and stores that as a deviation from the block graph. ToonGegevens copies the record's
 * text into Afwijkingen, BouwRijen makes tabs and rows from the main window's route list, and
 * ToonTab fills them for the chosen tab, so the rows must exist before ToonTab runs. Edits in the
 * rows go back through BewaarTab into Afwijkingen, and the record itself changes in VerwerkRecord,
 * after its checks. While tonen_ is set, widget signals are ignored, so filling the window does
 * not count as an edit.
 */
#include "u_f_blar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <map>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"
#include "veldlezer.h"

namespace u_f_blar {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileBlar;

// Indexed by the selection number, so ToonTab keeps both its indexes within 0 to 2. Number 2 reads
// "Aantal blokken" above the values, but "Optimale lengte" in the selection box.
const char* const kBasisNamen[] = {"Volgorde", "Kans", "Aantal blokken"};

// "1|102|@3|103|@1": the selection and the value per destination id.
int BlarSelectie(const std::string& Waarde) { return std::atoi(Waarde.substr(0, Waarde.find('|')).c_str()); }

// The part before the first bar is the selection and is skipped. Text without a bar gives an empty
// map, and of a repeated id the last value stays.
std::map<int32_t, int> BlarWaarden(const std::string& Waarde) {
  std::map<int32_t, int> uit;
  size_t p = Waarde.find('|');
  // p stands on the bar in front of an id. In "1|102|@3|103|@1" it starts at 1, "|@" is found at
  // 5, so the id is 102; the next bar at 8 ends the value 3 and becomes the new p. After 103 no
  // bar follows, so the value runs to the end and the loop stops.
  while (p != std::string::npos) {
    const size_t apen = Waarde.find("|@", p + 1);
    if (apen == std::string::npos) break;
    const int32_t id = std::atoi(Waarde.substr(p + 1, apen - p - 1).c_str());
    const size_t volgende = Waarde.find('|', apen + 2);
    uit[id] = std::atoi(Waarde.substr(apen + 2, volgende == std::string::npos ? std::string::npos : volgende - apen - 2).c_str());
    p = volgende;
  }
  return uit;
}

// Falls back to the id when the block has no number, so that an error message still names
// something.
std::string BlarNummer(int32_t Id) {
  const std::string nr = u_prcfil::GeefBlokNummer(std::to_string(Id));
  return nr.empty() ? std::to_string(Id) : nr;
}

}  // namespace

// Only the even positions are compared, so a value that equals Sleutel is not taken for a key.
// With "101,0|102|@2" the key 101 gives "0|102|@2". A key at the end without a value gives the
// same empty result as a key that is absent.
std::string AfwijkingVan(const std::string& Tekst, const std::string& Sleutel) {
  const std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  for (size_t i = 0; i < items.size(); i += 2)
    if (items[i] == Sleutel) return i + 1 < items.size() ? items[i + 1] : std::string();
  return {};
}

// Changes the first pair with this key and leaves the order of the others alone. Waarde must hold
// no comma, since that would shift the keys and values that follow when the text is split again.
std::string ZetAfwijking(const std::string& Tekst, const std::string& Sleutel, const std::string& Waarde) {
  std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  for (size_t i = 0; i < items.size(); i += 2) {
    if (items[i] != Sleutel) continue;
    // The upper limit keeps the erase inside the list when the key is the last item and has no
    // value.
    if (Waarde.empty())
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i),
                  items.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, items.size())));
    else if (i + 1 < items.size())
      items[i + 1] = Waarde;
    else
      items.push_back(Waarde);
    // Leaving here also means that the index is not used again after the erase has moved the
    // items.
    return veldlezer::VoegSamen(items, ',');
  }
  // Reached when the key is not in the list; an empty Waarde then has nothing to remove.
  if (!Waarde.empty()) {
    items.push_back(Sleutel);
    items.push_back(Waarde);
  }
  return veldlezer::VoegSamen(items, ',');
}

// Builds the controls once and leaves them empty. The block and type lists are filled by
// ActieToonWindow, the tabs and rows by BouwRijen.
Tf_blar::Tf_blar(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_blar");
  setWindowTitle(NaarQString("Blokken: volgorde keuze"));
  TabelNaam = "volgorde keuze";
  ZetHerbouwBijSluiten();
  auto* hoofd = new QVBoxLayout(tab_algemeen);
  auto* form = new QFormLayout;
  cmb_blok = new QComboBox(tab_algemeen);
  form->addRow(NaarQString("&Blok"), cmb_blok);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setMaxLength(40);
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  hoofd->addLayout(form);
  auto* richtingen = new QLabel(NaarQString("Richtingen"), tab_algemeen);
  hoofd->addWidget(richtingen);
  auto* tabs = new QHBoxLayout;
  tabs->addWidget(new QLabel(NaarQString(" Uit blok:"), tab_algemeen));
  tab_uit = new QTabBar(tab_algemeen);
  tabs->addWidget(tab_uit, 1);
  hoofd->addLayout(tabs);
  auto* selectie = new QHBoxLayout;
  selectie->addWidget(new QLabel(NaarQString("Selectie op basis van"), tab_algemeen));
  cmb_selectie = new QComboBox(tab_algemeen);
  selectie->addWidget(cmb_selectie);
  lbl_std_volgkans = new QLabel(tab_algemeen);
  selectie->addWidget(lbl_std_volgkans);
  hoofd->addLayout(selectie);
  auto* koppen = new QHBoxLayout;
  lbl_volgkans = new QLabel(tab_algemeen);
  for (QLabel* l : {new QLabel(NaarQString("Naar"), tab_algemeen), new QLabel(NaarQString("Standaard"), tab_algemeen),
                    lbl_volgkans, new QLabel(NaarQString("Richting"), tab_algemeen)})
    koppen->addWidget(l);
  hoofd->addLayout(koppen);
  sbx_items = new QScrollArea(tab_algemeen);
  sbx_items->setWidgetResizable(true);
  hoofd->addWidget(sbx_items, 1);
  auto* knoppen = new QHBoxLayout;
  but_kansen = new QPushButton(NaarQString("Gelijke kansen"), tab_algemeen);
  but_kopieer = new QPushButton(NaarQString("Kopieer"), tab_algemeen);
  but_plak = new QPushButton(NaarQString("Plak"), tab_algemeen);
  for (QPushButton* b : {but_kansen, but_kopieer, but_plak}) knoppen->addWidget(b);
  hoofd->addLayout(knoppen);

  // Made without a parent, because addTab hands the page to the tab control, which then owns it.
  auto* types = new QWidget;
  PageControl1->addTab(types, NaarQString("Treintypes"));
  auto* tl = new QVBoxLayout(types);
  auto* lbl_type = new QLabel(NaarQString("&Treintype waarvoor dit deze afwijking geldt:"), types);
  tl->addWidget(lbl_type);
  chk_type = new TToviCheckListbox(types);
  lbl_type->setBuddy(chk_type);
  tl->addWidget(chk_type);
  // Tag 1 is the value ZetInvoerVelden gives to a control that may be used for the shown record.
  // It switches the selection box and the three buttons between 1 and 2.
  for (QWidget* w : {static_cast<QWidget*>(cmb_blok), static_cast<QWidget*>(edi_oms), static_cast<QWidget*>(chk_type),
                     static_cast<QWidget*>(cmb_selectie), static_cast<QWidget*>(but_kansen),
                     static_cast<QWidget*>(but_kopieer), static_cast<QWidget*>(but_plak)})
    w->setProperty("Tag", 1);

  // These signals also fire when code changes the index, hence the test on tonen_. The buttons
  // need no such test, as filling the window does not click them.
  connect(cmb_blok, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_blokChange();
  });
  connect(tab_uit, &QTabBar::currentChanged, this, [this] {
    if (!tonen_) tab_uitChange();
  });
  connect(cmb_selectie, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_selectieChange();
  });
  connect(but_kansen, &QPushButton::clicked, this, [this] { but_kansenClick(); });
  connect(but_kopieer, &QPushButton::clicked, this, [this] { but_kopieerClick(); });
  connect(but_plak, &QPushButton::clicked, this, [this] { but_plakClick(); });
  // The call is virtual, but inside a constructor it runs this class's own version.
  InitGegevens();
}

// Defined here because the header only declares TFileBlar, and the unique_ptr needs the full type
// to delete it.
Tf_blar::~Tf_blar() = default;

// The cast is unchecked: HuidigRecord must be null or point to a TFileBlar.
TFileBlar* Tf_blar::Volgorde() const { return static_cast<TFileBlar*>(HuidigRecord); }

// Without a main window or its button, communication counts as off, and ActieToonWindow then
// allows adding.
bool Tf_blar::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_blar::InitGegevens() {
  TabelCode = "blar";
  VeldLijst = "toonoms,,oms,,bloknr,,uitblok,,naarblok,,volgkans,,waarde,r,types,,";
}

// ToonGegevens looks up the block and the train types in these lists by their ids, so they have to
// be filled before it runs.
void Tf_blar::ActieToonWindow() {
  tonen_ = true;
  std::vector<std::string> nummers, ids;
  // A failure here does not stop the window from opening; the loop below takes as many blocks as
  // have both a number and an id.
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (const std::exception&) {
  }
  {
    QSignalBlocker stil(cmb_blok);
    cmb_blok->clear();
    for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i)
      cmb_blok->addItem(NaarQString(nummers[i]), std::atoi(ids[i].c_str()));
  }
  {
    QSignalBlocker stil(chk_type);
    chk_type->clear();
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        // The id travels in the item data. ToonGegevens compares it with the record's list and
        // VerwerkRecord writes it back.
        const int k = chk_type->VoegToe(u_varfil::LijstType->Records(i)->omschrijving);
        chk_type->item(k)->setData(Qt::UserRole + 1, u_varfil::LijstType->Records(i)->id);
      }
  }
  tonen_ = false;
  ZetToevoegenToegestaan(!CommunicatieAan());
  Tf_childini::ActieToonWindow();
}

// An empty box has index -1, which is read as 0, selection by order.
int Tf_blar::Selectie() const { return std::max(0, cmb_selectie->currentIndex()); }

// Returns 0 when there is no tab. ToonTab then shows no routes and BewaarTab stores nothing.
int32_t Tf_blar::HuidigeTab() const {
  const int t = tab_uit->currentIndex();
  return t < 0 ? 0 : tab_uit->tabData(t).toInt();
}

// Makes a tab for each arrival block and a row for each destination of BlokId, whichever arrival
// block it belongs to. With routes from 3 to 7 and 8, and from 8 to 3, the tabs are 3 and 8 and
// the rows 3, 7 and 8; ToonTab then ticks the rows that the chosen tab can reach.
void Tf_blar::BouwRijen(int32_t BlokId) {
  // The old state is put back at the end, because ToonGegevens calls this while it is itself still
  // filling the window.
  const bool vorig = tonen_;
  tonen_ = true;
  Rijen.clear();
  while (tab_uit->count() > 0) tab_uit->removeTab(0);
  std::vector<std::pair<int32_t, int32_t>> tabs, naar;  // number, id
  if (mdi_)
    for (const auto& item : mdi_->VanViaNaarLijst) {
      const auto* t = item.rec.get();
      // BlokId 0 means that no block is chosen and leaves both lists empty.
      if (!t || t->BlokIdVan != BlokId || BlokId == 0) continue;
      if (std::none_of(tabs.begin(), tabs.end(), [&](auto& p) { return p.second == t->BlokIdUit; }))
        tabs.emplace_back(t->BlokNrUit, t->BlokIdUit);
      if (std::none_of(naar.begin(), naar.end(), [&](auto& p) { return p.second == t->BlokIdNaar; }))
        naar.emplace_back(t->BlokNrNaar, t->BlokIdNaar);
    }
  // The number comes first in the pair, so tabs and rows stand in order of block number. BewaarTab
  // writes its text in this row order.
  std::sort(tabs.begin(), tabs.end());
  std::sort(naar.begin(), naar.end());
  for (const auto& [nr, id] : tabs) tab_uit->setTabData(tab_uit->addTab(QString::number(nr)), id);
  auto* vlak = new QWidget;
  auto* rooster = new QGridLayout(vlak);
  rooster->setContentsMargins(2, 2, 2, 2);
  int rij = 0;
  for (const auto& [nr, id] : naar) {
    auto s = std::make_unique<TScherm>();
    s->NaarId = id;
    s->NaarNr = nr;
    s->chk = new QCheckBox(QString::number(nr), vlak);
    // Ticked by the block graph only: the box takes neither mouse nor keys.
    s->chk->setAttribute(Qt::WA_TransparentForMouseEvents);
    s->chk->setFocusPolicy(Qt::NoFocus);
    s->spn = new QSpinBox(vlak);
    s->spn->setFixedWidth(45);
    s->spn->setRange(0, 99);
    s->lbl_standaard = new QLabel(vlak);
    s->lbl_richting = new QLabel(vlak);
    rooster->addWidget(s->chk, rij, 0);
    rooster->addWidget(s->lbl_standaard, rij, 1);
    rooster->addWidget(s->spn, rij, 2);
    rooster->addWidget(s->lbl_richting, rij, 3);
    rooster->setRowMinimumHeight(rij, 26);
    connect(s->spn, &QSpinBox::valueChanged, this, [this] {
      if (!tonen_) spnChange();
    });
    Rijen.push_back(std::move(s));
    ++rij;
  }
  // The empty row below the last one takes the spare height, which keeps the others together at
  // the top.
  rooster->setRowStretch(rij, 1);
  sbx_items->setWidget(vlak);  // the old rows go with the old widget
  tab_uit->setCurrentIndex(tab_uit->count() > 0 ? 0 : -1);
  tonen_ = vorig;
}

// Takes the ticks, directions and standard values from the block graph and lays the tab's own
// values from Afwijkingen over them. It does not change Afwijkingen, so edits must have been saved
// by BewaarTab first.
void Tf_blar::ToonTab() {
  const bool vorig = tonen_;
  tonen_ = true;
  const int32_t van = HuidigeTab();
  u_varrdn::TBlok* blok = mdi_ && cmb_blok->currentIndex() >= 0 ? mdi_->ZoekBlok(cmb_blok->currentData().toInt()) : nullptr;
  u_varrdn::TBlokHerkomst* herkomst = blok && van != 0 ? blok->ZoekHerkomst(van) : nullptr;
  // Limited to 2, because it is used as an index into kBasisNamen.
  standaardBasis_ = herkomst ? std::min<int>(herkomst->Basis, 2) : 0;
  const std::string eigen = van != 0 ? AfwijkingVan(Afwijkingen, std::to_string(van)) : std::string();
  cmb_selectie->clear();
  cmb_selectie->addItem(NaarQString("Volgorde"));
  cmb_selectie->addItem(NaarQString("Kans"));
  if (standaardBasis_ == 2) cmb_selectie->addItem(NaarQString("Optimale lengte"));
  int sel = eigen.empty() ? standaardBasis_ : BlarSelectie(eigen);
  // Optimal length cannot be left by a deviation: if the graph uses it, it overrules a stored
  // selection. The other way round, a stored 2 where the graph says 0 meets a box of two entries
  // and is cut to 1, chance.
  if (standaardBasis_ == 2) sel = 2;
  sel = std::clamp(sel, 0, cmb_selectie->count() - 1);
  cmb_selectie->setCurrentIndex(sel);
  const std::map<int32_t, int> waarden = BlarWaarden(eigen);
  for (auto& s : Rijen) {
    const u_varrdn::TBlokUitgang* uitgang = nullptr;
    if (herkomst)
      for (const auto& u : herkomst->Uitgangen)
        if (u && u->Naar && u->Naar->Id == s->NaarId) uitgang = u.get();
    s->chk->setChecked(uitgang != nullptr);
    // No route from this arrival block to this destination. The minimum must drop to 0 first, or
    // the spin box would turn the 0 into its old minimum of 1.
    if (!uitgang) {
      s->lbl_standaard->clear();
      s->lbl_richting->clear();
      s->spn->setMinimum(0);
      s->spn->setValue(0);
      s->Standaard = 0;
      s->Vast = true;
      continue;
    }
    s->Standaard = uitgang->KansStandaard;
    s->lbl_standaard->setText(QString::number(uitgang->KansStandaard));
    s->lbl_richting->setText(NaarQString(uitgang->Keren ? "Keren" : "Rechtdoor"));
    s->Vast = sel == 2;
    // Order runs to the number of rows, chance to 50 and length to 99. The range is set before the
    // value, and the spin box cuts what falls outside it: with three rows a stored order of 7
    // shows as 3.
    s->spn->setRange(1, sel == 0 ? std::max<int>(1, static_cast<int>(Rijen.size())) : sel == 1 ? 50 : 99);
    const auto w = waarden.find(s->NaarId);
    s->spn->setValue(w != waarden.end() ? w->second : uitgang->KansStandaard);
  }
  lbl_std_volgkans->setText(NaarQString(kBasisNamen[standaardBasis_]));
  lbl_volgkans->setText(NaarQString(kBasisNamen[sel]));
  tonen_ = vorig;
  if (!tonen_) ZetInvoerVelden();
}

// Writes the shown values and the standard values in the same form and keeps the tab's text only
// if they differ. With basis 1 and standards 3 and 1, untouched rows give "1|102|@3|103|@1" twice
// and the pair is removed; changing the last value to 2 stores "1|102|@3|103|@2".
void Tf_blar::BewaarTab() {
  if (tonen_) return;
  const int32_t van = HuidigeTab();
  if (van == 0) return;
  std::string eigen = std::to_string(Selectie()), standaard = std::to_string(standaardBasis_);
  for (const auto& s : Rijen) {
    if (!s->chk->isChecked()) continue;
    eigen += "|" + std::to_string(s->NaarId) + "|@" + std::to_string(s->spn->value());
    standaard += "|" + std::to_string(s->NaarId) + "|@" + std::to_string(s->Standaard);
  }
  Afwijkingen = ZetAfwijking(Afwijkingen, std::to_string(van), eigen == standaard ? std::string() : eigen);
}

// Without a record an empty one is shown, so the same steps also clear the window. A block that is
// no longer in the list leaves the box without a choice, which VerwerkRecord refuses.
void Tf_blar::ToonGegevens() {
  tonen_ = true;
  const TFileBlar leeg;
  const TFileBlar& r = Volgorde() ? *Volgorde() : leeg;
  const int k = cmb_blok->findData(r.BlokId);
  cmb_blok->setCurrentIndex(Volgorde() ? k : -1);
  edi_oms->setText(NaarQString(r.oms));
  const std::vector<std::string> types = veldlezer::SplitsItems(r.types, ',');
  for (int i = 0; i < chk_type->count(); ++i)
    chk_type->ZetAangevinkt(i, std::find(types.begin(), types.end(),
                                         std::to_string(chk_type->item(i)->data(Qt::UserRole + 1).toInt())) != types.end());
  BouwRijen(r.BlokId);
  // A working copy: the record keeps its own text until VerwerkRecord. It must be set before
  // ToonTab, which reads it.
  Afwijkingen = r.regels;
  KopieBron = 0;
  ToonTab();
  tonen_ = false;
}

// The deviations name arrival blocks and destinations of the former block, so they are dropped
// along with the copy source.
void Tf_blar::cmb_blokChange() {
  BouwRijen(cmb_blok->currentIndex() >= 0 ? cmb_blok->currentData().toInt() : 0);
  Afwijkingen.clear();
  KopieBron = 0;
  ToonTab();
}

void Tf_blar::tab_uitChange() { ToonTab(); }

// For order, each ticked row gets its row number, which makes the values unique as VerwerkRecord
// demands. If the second of three rows is not ticked, the others get 1 and 3. A change to chance
// keeps the values shown.
void Tf_blar::cmb_selectieChange() {
  if (Selectie() == 0) {
    tonen_ = true;
    for (size_t i = 0; i < Rijen.size(); ++i)
      if (Rijen[i]->chk->isChecked()) {
        Rijen[i]->spn->setMaximum(std::max<int>(1, static_cast<int>(Rijen.size())));
        Rijen[i]->spn->setValue(static_cast<int>(i) + 1);
      }
    // BewaarTab does nothing while tonen_ is set, so it must be cleared first. Saving goes before
    // ToonTab, which would otherwise put back the old selection.
    tonen_ = false;
  }
  BewaarTab();
  ToonTab();
}

void Tf_blar::spnChange() { BewaarTab(); }

// The guard keeps each changed row from saving on its own; one BewaarTab afterwards stores the
// whole tab.
void Tf_blar::but_kansenClick() {
  tonen_ = true;
  for (auto& s : Rijen)
    if (s->chk->isChecked()) s->spn->setValue(1);
  tonen_ = false;
  BewaarTab();
}

// Remembers the arrival block, not its text, so a paste takes the values as they are at that
// moment.
void Tf_blar::but_kopieerClick() {
  KopieBron = HuidigeTab();
  ZetInvoerVelden();
}

void Tf_blar::but_plakClick() {
  const int32_t van = HuidigeTab();
  if (KopieBron == 0 || van == 0 || van == KopieBron) return;
  // A source without a deviation gives an empty text, which removes the target's deviation too.
  // Destinations that the target does not share show no value, and those the text does not name
  // show their standard.
  Afwijkingen = ZetAfwijking(Afwijkingen, std::to_string(van), AfwijkingVan(Afwijkingen, std::to_string(KopieBron)));
  ToonTab();
}

// The tags are set ahead of the base class's turn. The rows carry no tag and are enabled here
// after it, by their tick and lock.
void Tf_blar::ZetInvoerVelden() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  const bool selectieVrij = standaardBasis_ != 2 && tab_uit->count() > 0;
  cmb_selectie->setProperty("Tag", selectieVrij ? 1 : 2);
  but_kansen->setProperty("Tag", Selectie() == 1 && tab_uit->count() > 0 ? 1 : 2);
  but_kopieer->setProperty("Tag", tab_uit->count() >= 2 && selectieVrij ? 1 : 2);
  but_plak->setProperty("Tag", KopieBron != 0 && HuidigeTab() != KopieBron && HuidigeTab() != 0 ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  for (auto& s : Rijen) {
    s->chk->setEnabled(bewerken && s->chk->isChecked());
    s->spn->setEnabled(bewerken && s->chk->isChecked() && !s->Vast);
  }
}

void Tf_blar::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bladeren = Status != u_f_childini::kStatusWijzigen && Status != u_f_childini::kStatusNieuw;
  for (auto& s : Rijen) s->spn->setEnabled(!bladeren && !s->Vast && s->chk->isChecked());
  KleurCheckListbox(chk_type);
}

// The window owns the new record until VerwerkRecord moves it into the list.
void* Tf_blar::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileBlar>();
  if (Soort == u_f_childini::kStatusKopie && Volgorde()) *nieuw_ = *Volgorde();
  int hoogste = 0;
  if (u_varfil::LijstBlar)
    for (int i = 0; i < u_varfil::LijstBlar->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstBlar->Records(i)->id);
  // Set after the copy, which would otherwise leave the new record with the id of its source.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "blar");
  return nieuw_.get();
}

// The checks come first and each one leaves without touching the record. After that the fields are
// set, written to file and, if that fails, put back.
void Tf_blar::VerwerkRecord() {
  TFileBlar* r = Volgorde();
  if (!r || !u_varfil::LijstBlar) return;
  if (cmb_blok->currentIndex() < 0)
    return ToonFout("Voor welk blok de de afwijkende gegevens vastgelegd moeten worden!", cmb_blok);
  const int32_t blokId = cmb_blok->currentData().toInt();
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (Afwijkingen.empty()) return ToonFout("Er is geen enkele afwijking opgegeven!", tab_uit);
  std::vector<std::pair<int32_t, std::string>> types;  // id, name
  for (int i = 0; i < chk_type->count(); ++i)
    if (chk_type->IsAangevinkt(i))
      types.emplace_back(chk_type->item(i)->data(Qt::UserRole + 1).toInt(), NaarAnsi(chk_type->item(i)->text()));
  if (types.empty()) return ToonFout("Selecteer minimaal \xe9\xe9n treintype!", chk_type);
  // A new record is not in the list yet, so just an existing one has to be skipped in the
  // comparison below.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  for (int i = 0; i < u_varfil::LijstBlar->Count(); ++i) {
    const TFileBlar* ander = u_varfil::LijstBlar->Records(i);
    if ((!nieuw && ander == r) || ander->BlokId != blokId) continue;
    const std::vector<std::string> andere = veldlezer::SplitsItems(ander->types, ',');
    for (const auto& [id, naam] : types)
      if (std::find(andere.begin(), andere.end(), std::to_string(id)) != andere.end())
        return ToonFout("Een treintype mag per blok slechts 1x voorkomen. Het gaat hier om: \n- Treintype: " + naam +
                            "\n- bij volgorde: " + ander->oms,
                        chk_type);
  }
  std::string dubbel;
  const std::vector<std::string> items = veldlezer::SplitsItems(Afwijkingen, ',');
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    // Equal values are refused for order alone; two destinations may well have the same chance.
    // "0|102|@1|103|@1" counts the value 1 twice and is reported.
    if (BlarSelectie(items[i + 1]) != 0) continue;
    std::map<int, int> tel;
    for (const auto& [naar, waarde] : BlarWaarden(items[i + 1])) ++tel[waarde];
    std::string waarden;
    for (const auto& [waarde, n] : tel)
      if (n > 1) waarden += (waarden.empty() ? "" : ", ") + std::to_string(waarde);
    if (!waarden.empty()) dubbel += "\n- Uit blok " + BlarNummer(std::atoi(items[i].c_str())) + ": " + waarden;
  }
  if (!dubbel.empty())
    return ToonFout(
        "Bij selectie op basis van volgorde mag ieder waarde slechts 1x voorkomen. Dit is bij de volgende blokken niet "
        "juist opgegeven:" +
            dubbel,
        tab_uit);

  const TFileBlar oud = *r;
  r->oms = oms;
  std::string typeTekst;
  for (const auto& [id, naam] : types) typeTekst += (typeTekst.empty() ? "" : ",") + std::to_string(id);
  r->types = typeTekst;
  r->BlokId = blokId;
  r->bloknr = static_cast<uint16_t>(std::atoi(NaarAnsi(cmb_blok->currentText()).c_str()));
  r->regels = Afwijkingen;
  // Made from the record itself, so it has to follow the other fields.
  r->toonoms = u_varfil::GeefTekstBlar(r);
  if (!u_varfil::SchrijfBlar(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  // Joins the list after a successful write. After a failed one it stays in nieuw_ and can be
  // saved again.
  if (nieuw) u_varfil::LijstBlar->Add(r->toonoms, std::move(nieuw_));
  RegelTekst = r->toonoms;
  TabelGewijzigd = true;
  Tf_childini::VerwerkRecord();
}

void Tf_blar::VerwijderRecord() {
  TFileBlar* r = Volgorde();
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record was never written or listed, so dropping it is enough.
    nieuw_.reset();
  } else if (r) {
    // The running blocks copied the deviations when they were built: nothing
    // of the model points at the record.
    if (!u_varfil::VerwijderBlar(r)) return;
    TabelGewijzigd = true;
  }
  // Cleared before the base class goes on, since the record it pointed to has been given up.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void RegistreerVolgordeKeuze() {
  u_vensterfabriek::RegistreerTabelWindow("blar", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_blar(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstBlar.get());
    return w;
  });
}

}  // namespace u_f_blar
