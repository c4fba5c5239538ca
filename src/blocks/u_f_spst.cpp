/*
 * Edits the tracks of a station, each made of two blocks of the same type where the second can be
 * reached from the first. Choosing block 1 decides which blocks are offered as block 2, and both
 * together decide the lengths and the pairs of blocks that can carry extra stop bans. Paren is the
 * visible form of those bans, row for row with lst_blok, while the text Stopverboden holds the
 * counts until VerwerkRecord stores them. The flag tonen_ is set while the code fills inputs, so
 * that the change handlers react only to the user. Blocks are kept by id and looked up again at
 * each use, because the main window can rebuild the model while this window is open.
 */
#include "u_f_spst.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <set>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"
#include "wm.h"
#include "veldlezer.h"

namespace u_f_spst {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileSpst;

// A group of radio buttons with nothing chosen for -1.
void KiesKnop(QButtonGroup* Groep, int Id) {
  QSignalBlocker stil(Groep);
  if (Id < 0 || !Groep->button(Id)) {
    if (QAbstractButton* b = Groep->checkedButton()) {
      // An exclusive group does not let its checked button be unchecked, so exclusivity goes off
      // for a moment. Without this a record without a choice would keep showing the button of the
      // previous one.
      Groep->setExclusive(false);
      b->setChecked(false);
      Groep->setExclusive(true);
    }
    return;
  }
  Groep->button(Id)->setChecked(true);
}

// The group is not a widget itself, so the Tag goes on each of its buttons.
void ZetGroepTag(QButtonGroup* Groep, int Tag) {
  for (QAbstractButton* b : Groep->buttons()) b->setProperty("Tag", Tag);
}

// The ids sit in the item data that VulTreintypes sets. With the entries of ids 3 and 8 ticked the
// result is "3,8"; with nothing ticked it is empty.
std::string IdLijst(const TToviCheckListbox* Lijst) {
  std::string uit;
  for (int i = 0; i < Lijst->count(); ++i)
    if (Lijst->IsAangevinkt(i)) uit += (uit.empty() ? "" : ",") + std::to_string(Lijst->item(i)->data(Qt::UserRole + 1).toInt());
  return uit;
}

// The counterpart of IdLijst: each entry is ticked or unticked according to the text, and ids
// without an entry are ignored. Signals are blocked because a tick would otherwise run
// chk_treintypesClickCheck and change the other list.
void VinkIds(TToviCheckListbox* Lijst, const std::string& Ids) {
  const std::vector<std::string> ids = veldlezer::SplitsItems(Ids, ',');
  QSignalBlocker stil(Lijst);
  for (int i = 0; i < Lijst->count(); ++i)
    Lijst->ZetAangevinkt(i, std::find(ids.begin(), ids.end(),
                                      std::to_string(Lijst->item(i)->data(Qt::UserRole + 1).toInt())) != ids.end());
}

// Id 0 stands for no choice, here and in KiesId, so it can never be the id of a real block.
int32_t GekozenId(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

// An id that is not in the list makes findData return -1, which also leaves the box without a
// choice.
void KiesId(QComboBox* c, int32_t Id) {
  const int k = Id == 0 ? -1 : c->findData(Id);
  c->setCurrentIndex(k);
}

}  // namespace

// The text alternates key and count, so only the even positions are compared; a count can never be
// taken for a key. In "A,2,B,1" key B gives 1. An unknown key, or a last key without a count,
// gives 0.
int StopverbodAantal(const std::string& Tekst, const std::string& Sleutel) {
  const std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  for (size_t i = 0; i < items.size(); i += 2)
    if (items[i] == Sleutel) return i + 1 < items.size() ? std::atoi(items[i + 1].c_str()) : 0;
  return 0;
}

// Returns the text with the count of one key changed and the other pairs in their order. From
// "A,2,B,1", B with 0 gives "A,2", and C with 3 gives "A,2,B,1,C,3". A count of 0 is never
// written, since StopverbodAantal reads a missing key as 0 anyway.
std::string ZetStopverbod(const std::string& Tekst, const std::string& Sleutel, int Aantal) {
  std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  for (size_t i = 0; i < items.size(); i += 2) {
    if (items[i] != Sleutel) continue;
    if (Aantal <= 0) {
      // The limit on the end keeps the erase within the list when the key is the last item and has
      // no count.
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i),
                  items.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, items.size())));
    } else if (i + 1 < items.size()) {
      items[i + 1] = std::to_string(Aantal);
    } else {
      // The key is the last item here, so adding at the end puts the count directly behind it.
      items.push_back(std::to_string(Aantal));
    }
    return veldlezer::VoegSamen(items, ',');
  }
  if (Aantal > 0) {
    items.push_back(Sleutel);
    items.push_back(std::to_string(Aantal));
  }
  return veldlezer::VoegSamen(items, ',');
}

// For example "12 -> 15: extra aantal: 2". BouwParen also sorts on this text, so changing its form
// changes the order of the rows.
std::string TStopPaar::Regel() const {
  return std::to_string(VanNr) + " -> " + std::to_string(NaarNr) + ": extra aantal: " + std::to_string(Aantal);
}

Tf_spst::Tf_spst(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_spst");
  setWindowTitle(NaarQString("Sporen station"));
  TabelNaam = "spoor station";
  ZetHerbouwBijSluiten();
  auto* hoofd = new QVBoxLayout(tab_algemeen);
  auto getrokken = [](QWidget* ouder) {
    auto* c = new QComboBox(ouder);
    // The position in the box is stored in the record as a number from 0 to 2, so the order of
    // these texts is part of the stored data.
    for (const char* t : {"Niet doorrijden", "Doorrijden indien lengte past", "Altijd doorrijden"}) c->addItem(NaarQString(t));
    c->setProperty("Tag", 1);
    return c;
  };
  // These fields only show derived lengths; they are read-only and carry Tag 2 where inputs carry
  // 1.
  auto alleenTonen = [](QWidget* ouder) {
    auto* e = new QLineEdit(ouder);
    e->setReadOnly(true);
    e->setProperty("Tag", 2);
    return e;
  };
  auto* blokken = new QHBoxLayout;
  for (int i = 1; i <= 2; ++i) {
    auto* g = new QGroupBox(NaarQString("Blok " + std::to_string(i)), tab_algemeen);
    auto* f = new QFormLayout(g);
    // A reference to the member pointer, so that the assignment below fills cmb_blok1 or cmb_blok2
    // itself.
    QComboBox*& blok = i == 1 ? cmb_blok1 : cmb_blok2;
    blok = new QComboBox(g);
    blok->setProperty("Tag", 1);
    blok->setAcceptDrops(true);
    // The boxes are plain combo boxes; through this filter the dragged blocks arrive in
    // eventFilter.
    blok->installEventFilter(this);
    f->addRow(NaarQString("Blok"), blok);
    (i == 1 ? edt_blok1_lengte : edt_blok2_lengte) = alleenTonen(g);
    f->addRow(NaarQString("Bloklengte"), i == 1 ? edt_blok1_lengte : edt_blok2_lengte);
    (i == 1 ? cmb_getrokken1 : cmb_getrokken2) = getrokken(g);
    f->addRow(NaarQString(i == 1 ? "Getrokken trein naar blok 2" : "Getrokken trein naar blok 1"),
              i == 1 ? cmb_getrokken1 : cmb_getrokken2);
    blokken->addWidget(g);
  }
  hoofd->addLayout(blokken);
  auto* form = new QFormLayout;
  spn_lengte = new QSpinBox(tab_algemeen);
  spn_lengte->setRange(0, 999);
  spn_lengte->setProperty("Tag", 1);
  form->addRow(NaarQString("Extra lengte"), spn_lengte);
  edt_lengte_tot = alleenTonen(tab_algemeen);
  form->addRow(NaarQString("Totale lengte"), edt_lengte_tot);
  hoofd->addLayout(form);
  chk_stopverbod = new QCheckBox(NaarQString("Stopverbod als trein langer is dan spoor"), tab_algemeen);
  chk_geendubbelestop = new QCheckBox(NaarQString("Geen dubbele stop op het spoor"), tab_algemeen);
  for (QCheckBox* c : {chk_stopverbod, chk_geendubbelestop}) {
    c->setProperty("Tag", 1);
    hoofd->addWidget(c);
  }
  auto* snelheid = new QGroupBox(NaarQString("Snelheidsbeperking"), tab_algemeen);
  auto* sl = new QHBoxLayout(snelheid);
  auto* soort = new QGroupBox(NaarQString("Soort"), snelheid);
  auto* sol = new QVBoxLayout(soort);
  rgr_snelheidbep = new QButtonGroup(this);
  int id = 0;
  // The button ids follow this order and are stored in snelheidbep: 0 no limit, 1 average speed, 2
  // a given speed. VerwerkRecord and ZetInvoerVelden test these numbers, so a new choice belongs
  // at the end.
  for (const char* t : {"Geen beperking", "Gemiddelde snelheid", "Op te geven snelheid"}) {
    auto* r = new QRadioButton(NaarQString(t), soort);
    rgr_snelheidbep->addButton(r, id++);
    sol->addWidget(r);
  }
  sl->addWidget(soort);
  auto* kmrij = new QHBoxLayout;
  kmrij->addWidget(new QLabel(NaarQString("Snelheid"), snelheid));
  spn_snelheidkm = new QSpinBox(snelheid);
  // The field is one byte: the spin stops at 255.
  spn_snelheidkm->setRange(0, 255);
  spn_snelheidkm->setSingleStep(5);
  kmrij->addWidget(spn_snelheidkm);
  kmrij->addWidget(new QLabel(NaarQString("km/uur"), snelheid));
  sl->addLayout(kmrij);
  auto* wanneer = new QGroupBox(NaarQString("Wanneer geldig"), snelheid);
  auto* wl = new QVBoxLayout(wanneer);
  rgr_snelheidwan = new QButtonGroup(this);
  id = 0;
  // Stored in the same way in snelheidwan: 0 always, 1 when stopping; -1 there means that no limit
  // applies.
  for (const char* t : {"Altijd", "Bij stop"}) {
    auto* r = new QRadioButton(NaarQString(t), wanneer);
    rgr_snelheidwan->addButton(r, id++);
    wl->addWidget(r);
  }
  sl->addWidget(wanneer);
  hoofd->addWidget(snelheid);
  ZetGroepTag(rgr_snelheidbep, 1);
  ZetGroepTag(rgr_snelheidwan, 1);
  spn_snelheidkm->setProperty("Tag", 1);

  auto* types = new QWidget;
  PageControl1->addTab(types, NaarQString("Treintypes"));
  auto* tl = new QVBoxLayout(types);
  chk_treintypesaltijd = new TToviCheckListbox(types);
  chk_treintypesstil = new TToviCheckListbox(types);
  const std::pair<const char*, QWidget*> koppen[] = {
      {"&Overlopen naar ander spoor toegestaan voor treintype(s) altijd", chk_treintypesaltijd},
      {"&Overlopen naar ander spoor toegestaan voor treintype(s) stilstand", chk_treintypesstil}};
  for (const auto& [tekst, lijst] : koppen) {
    auto* kop = new QLabel(NaarQString(tekst), types);
    kop->setBuddy(lijst);
    tl->addWidget(kop);
    tl->addWidget(lijst);
  }
  for (TToviCheckListbox* l : {chk_treintypesaltijd, chk_treintypesstil}) {
    l->setProperty("Tag", 1);
    // The row of the changed item is passed on, so that the same train type can be unticked in the
    // other list.
    connect(l, &QListWidget::itemChanged, this, [this, l](QListWidgetItem* it) {
      if (!tonen_) chk_treintypesClickCheck(l, l->row(it));
    });
  }

  auto* stop = new QWidget;
  PageControl1->addTab(stop, NaarQString("Stopverboden"));
  auto* stl = new QVBoxLayout(stop);
  auto* lbl_blok = new QLabel(NaarQString("&Rijden van/naar blok: aantal extra blokken met stopverbod"), stop);
  stl->addWidget(lbl_blok);
  lst_blok = new QListWidget(stop);
  lbl_blok->setBuddy(lst_blok);
  lst_blok->setObjectName("lst_blok");
  lst_blok->setProperty("Tag", 1);
  stl->addWidget(lst_blok, 1);
  auto* sr = new QHBoxLayout;
  auto* lbl_extrastop = new QLabel(NaarQString("&Aantal blokken"), stop);
  sr->addWidget(lbl_extrastop);
  spn_extrastop = new QSpinBox(stop);
  lbl_extrastop->setBuddy(spn_extrastop);
  spn_extrastop->setRange(0, 9);
  spn_extrastop->setProperty("Tag", 1);
  sr->addWidget(spn_extrastop);
  stl->addLayout(sr);

  connect(cmb_blok1, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_blok1Change();
  });
  connect(cmb_blok2, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_blok2Change();
  });
  connect(spn_lengte, &QSpinBox::valueChanged, this, [this] { spn_lengteChange(); });
  // idClicked comes only from a real click, not from KiesKnop, so the correction of the choice in
  // ZetInvoerVelden does not call itself again.
  connect(rgr_snelheidbep, &QButtonGroup::idClicked, this, [this] {
    if (!tonen_) ZetInvoerVelden();
  });
  connect(lst_blok, &QListWidget::currentRowChanged, this, [this] { lst_blokClick(); });
  connect(spn_extrastop, &QSpinBox::valueChanged, this, [this] {
    if (!tonen_) spn_extrastopChange();
  });
  InitGegevens();
}

Tf_spst::~Tf_spst() = default;

TFileSpst* Tf_spst::Spoor() const { return static_cast<TFileSpst*>(HuidigRecord); }

bool Tf_spst::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

// Gives null for id 0 and when there is no main window, so callers need only one test.
u_varrdn::TBlok* Tf_spst::ZoekBlok(int32_t Id) const { return mdi_ && Id != 0 ? mdi_->ZoekBlok(Id) : nullptr; }

// VeldLijst holds pairs of a name and a mark; the mark is empty except for the three names
// followed by r.
void Tf_spst::InitGegevens() {
  TabelCode = "spst";
  VeldLijst =
      "omschrijving,,blok1,,getrokken1,,blok2,,getrokken2,,lengte,r,stopverbod,,geendubbelestop,,snelheidbep,,"
      "snelheidwan,,snelheidkm,r,stopverbodenblk1,,stopverbodenblk2,,stopverbodenaant,r,treintypesaltijd,,"
      "treintypesstil,,";
}

// Collects the ids of the blocks that can be reached directly from this one, through every exit of
// every origin. Several origins can lead to the same block, so an id is added only once. An
// unknown block gives an empty list.
std::vector<int32_t> Tf_spst::Bestemmingen(int32_t Id) const {
  std::vector<int32_t> uit;
  u_varrdn::TBlok* b = ZoekBlok(Id);
  if (!b) return uit;
  for (const auto& h : b->Herkomsten)
    for (const auto& u : h->Uitgangen)
      if (u && u->Naar && std::find(uit.begin(), uit.end(), u->Naar->Id) == uit.end()) uit.push_back(u->Naar->Id);
  return uit;
}

namespace {
// Blocks by number, ascending.
void VulBlokCombo(QComboBox* c, std::vector<const u_varrdn::TBlok*> Blokken) {
  std::sort(Blokken.begin(), Blokken.end(), [](auto* a, auto* b) { return a->Nummer < b->Nummer; });
  QSignalBlocker stil(c);
  // The choice is remembered by id, because positions shift when the list is rebuilt. If the block
  // is no longer offered, the box ends up without a choice.
  const int32_t was = GekozenId(c);
  c->clear();
  for (const u_varrdn::TBlok* b : Blokken) c->addItem(QString::number(b->Nummer), b->Id);
  KiesId(c, was);
}
}  // namespace

// Rebuilds everything that depends on the blocks of the model. Block 1 goes first, since its
// choice decides the list of block 2, and lengths and pairs follow from both. The old value of
// tonen_ is put back, so a caller that was already filling inputs is not cut short.
void Tf_spst::VulBlokken() {
  const bool vorig = tonen_;
  tonen_ = true;
  std::vector<const u_varrdn::TBlok*> alle;
  if (mdi_)
    for (const u_varrdn::TBlok* b : mdi_->Blokken)
      if (b) alle.push_back(b);
  VulBlokCombo(cmb_blok1, alle);
  VulBlok2();
  ToonLengte(cmb_blok1, edt_blok1_lengte);
  ToonLengte(cmb_blok2, edt_blok2_lengte);
  BouwParen();
  BerekenTotaal();
  tonen_ = vorig;
}

// Offers only blocks that can be reached from block 1. Without a block 1 the list is empty.
void Tf_spst::VulBlok2() {
  std::vector<const u_varrdn::TBlok*> naar;
  for (int32_t id : Bestemmingen(GekozenId(cmb_blok1)))
    if (const u_varrdn::TBlok* b = ZoekBlok(id)) naar.push_back(b);
  VulBlokCombo(cmb_blok2, naar);
}

void Tf_spst::VulTreintypes() {
  const bool vorig = tonen_;
  tonen_ = true;
  for (TToviCheckListbox* l : {chk_treintypesaltijd, chk_treintypesstil}) {
    // The ticks are read before the list is cleared and set again by id, so choices not yet saved
    // survive a change in the train types. A deleted type loses its tick.
    const std::string aan = IdLijst(l);
    QSignalBlocker stil(l);
    l->clear();
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        const auto* t = u_varfil::LijstType->Records(i);
        const int k = l->VoegToe(t->omschrijving);
        l->item(k)->setData(Qt::UserRole + 1, t->id);
      }
    VinkIds(l, aan);
  }
  tonen_ = vorig;
}

void Tf_spst::ActieToonWindow() {
  VulBlokken();
  VulTreintypes();
  // Fixed at the moment of showing; ZetInvoerVelden uses it to lock or free both block boxes.
  blokkenVrij_ = !CommunicatieAan();
  ZetToevoegenToegestaan(blokkenVrij_);
  Tf_childini::ActieToonWindow();
}

void Tf_spst::ActieVerbergWindow() {
  // Paren and lst_blok are emptied together, because a row number is used as an index into Paren.
  Paren.clear();
  {
    QSignalBlocker stil(lst_blok);
    lst_blok->clear();
  }
  Tf_childini::ActieVerbergWindow();
}

bool Tf_spst::IsWijzigenMogelijk() {
  if (u_varia::DemoDatabase && !u_varia::TestModus) return false;
  return Tf_childini::IsWijzigenMogelijk();
}

// Shows "-" as long as no block is chosen or the block is not in the model.
void Tf_spst::ToonLengte(QComboBox* Blok, QLineEdit* Lengte) {
  u_varrdn::TBlok* b = ZoekBlok(GekozenId(Blok));
  Lengte->setText(b ? QString::number(b->GeefVrijeLengteZonderLok()) : QStringLiteral("-"));
}

// Adds the extra length to the free lengths of both blocks: 10 extra with blocks of 120 and 95
// gives 225. A block not chosen adds nothing.
void Tf_spst::BerekenTotaal() {
  int64_t som = spn_lengte->value();
  for (QComboBox* c : {cmb_blok1, cmb_blok2})
    if (u_varrdn::TBlok* b = ZoekBlok(GekozenId(c))) som += b->GeefVrijeLengteZonderLok();
  edt_lengte_tot->setText(QString::number(som));
}

// Lists the ways out of the track. If block A leads to B and C, and B leads to A and D, then for
// the track A and B the pairs are A to C and B to D. Pairs are marked and swept: those not met
// again are dropped. Their counts remain in Stopverboden, so they return when the user goes back
// to the earlier block.
void Tf_spst::BouwParen() {
  for (TStopPaar& p : Paren) p.Gezien = false;
  const int32_t b1 = GekozenId(cmb_blok1), b2 = GekozenId(cmb_blok2);
  auto voeg = [&](int32_t Van, int32_t Ander) {
    if (Van == 0) return;
    for (int32_t naar : Bestemmingen(Van)) {
      // The way to the partner block stays inside the track itself and gets no row.
      if (naar == Ander) continue;
      auto it = std::find_if(Paren.begin(), Paren.end(), [&](const TStopPaar& p) { return p.Van == Van && p.Naar == naar; });
      if (it != Paren.end()) {
        it->Gezien = true;
        continue;
      }
      TStopPaar p;
      p.Van = Van;
      p.Naar = naar;
      const u_varrdn::TBlok* vb = ZoekBlok(Van);
      const u_varrdn::TBlok* nb = ZoekBlok(naar);
      // A block that cannot be found gets number 0, which is used only in the text of the row.
      p.VanNr = vb ? vb->Nummer : 0;
      p.NaarNr = nb ? nb->Nummer : 0;
      p.Gezien = true;
      Paren.push_back(p);
    }
  };
  voeg(b1, b2);
  voeg(b2, b1);
  std::erase_if(Paren, [](const TStopPaar& p) { return !p.Gezien; });
  // The counts come from Stopverboden for old and new pairs alike, so that text is the only
  // source. It must happen before the sort, which compares texts that include the count.
  for (TStopPaar& p : Paren) p.Aantal = StopverbodAantal(Stopverboden, p.Sleutel());
  // The order is that of text, not of numbers: a row that starts with 10 comes before one that
  // starts with 2.
  std::sort(Paren.begin(), Paren.end(), [](const TStopPaar& a, const TStopPaar& b) { return a.Regel() < b.Regel(); });
  QSignalBlocker stil(lst_blok);
  lst_blok->clear();
  for (const TStopPaar& p : Paren) lst_blok->addItem(NaarQString(p.Regel()));
  // Clearing and filling with signals blocked reports no change of row, so the spin box is brought
  // up to date by hand.
  lst_blokClick();
}

void Tf_spst::ToonGegevens() {
  tonen_ = true;
  const TFileSpst leeg;
  const TFileSpst* r = Spoor();
  // Block 2 can be selected only after VulBlok2 has built its list from block 1; in another order
  // KiesId would not find it.
  KiesId(cmb_blok1, r ? r->blok1 : 0);
  VulBlok2();
  KiesId(cmb_blok2, r ? r->blok2 : 0);
  ToonLengte(cmb_blok1, edt_blok1_lengte);
  ToonLengte(cmb_blok2, edt_blok2_lengte);
  const TFileSpst& v = r ? *r : leeg;
  // The boxes have three entries, so a higher stored value is shown as the last one.
  cmb_getrokken1->setCurrentIndex(std::min<int>(v.getrokken1, 2));
  cmb_getrokken2->setCurrentIndex(std::min<int>(v.getrokken2, 2));
  spn_lengte->setValue(v.lengte);
  chk_stopverbod->setChecked(r && v.stopverbod);
  // Without a record this box is ticked, unlike chk_stopverbod, which is then clear.
  chk_geendubbelestop->setChecked(r ? v.geendubbelestop : true);
  VinkIds(chk_treintypesaltijd, v.treintypesaltijd);
  VinkIds(chk_treintypesstil, v.treintypesstil);
  KiesKnop(rgr_snelheidbep, v.snelheidbep);
  // Without a speed limit there is no moment at which it applies, so neither button is chosen,
  // whatever the record holds.
  KiesKnop(rgr_snelheidwan, v.snelheidbep == 0 ? -1 : v.snelheidwan);
  spn_snelheidkm->setValue(v.snelheidkm);
  Stopverboden = v.stopverboden;
  // Starts from an empty list, so that no pairs of the record shown before remain.
  Paren.clear();
  BouwParen();
  BerekenTotaal();
  tonen_ = false;
}

// Block 2 keeps its choice if it can also be reached from the new block 1, and otherwise becomes
// empty. The totals and pairs are made last, when both choices are final.
void Tf_spst::cmb_blok1Change() {
  const bool vorig = tonen_;
  tonen_ = true;
  VulBlok2();
  ToonLengte(cmb_blok1, edt_blok1_lengte);
  ToonLengte(cmb_blok2, edt_blok2_lengte);
  tonen_ = vorig;
  BerekenTotaal();
  BouwParen();
}

void Tf_spst::cmb_blok2Change() {
  ToonLengte(cmb_blok2, edt_blok2_lengte);
  BerekenTotaal();
  BouwParen();
}

void Tf_spst::spn_lengteChange() { BerekenTotaal(); }

// Shows the count of the chosen row, or 0 without a row. tonen_ is set meanwhile; otherwise
// filling the spin box would run spn_extrastopChange as if the user had typed. The box is enabled
// only with a row chosen and during editing, which is why other methods also call this after a
// change of state.
void Tf_spst::lst_blokClick() {
  const int rij = lst_blok->currentRow();
  const bool gekozen = rij >= 0 && rij < static_cast<int>(Paren.size());
  const bool vorig = tonen_;
  tonen_ = true;
  spn_extrastop->setValue(gekozen ? Paren[static_cast<size_t>(rij)].Aantal : 0);
  tonen_ = vorig;
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  spn_extrastop->setEnabled(gekozen && bewerken);
}

// Brings the pair, its row and Stopverboden up to date together. The record is not touched until
// VerwerkRecord, so cancelling loses nothing there. The rows are not sorted again, which keeps the
// chosen row in place.
void Tf_spst::spn_extrastopChange() {
  const int rij = lst_blok->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Paren.size())) return;
  TStopPaar& p = Paren[static_cast<size_t>(rij)];
  p.Aantal = spn_extrastop->value();
  lst_blok->item(rij)->setText(NaarQString(p.Regel()));
  Stopverboden = ZetStopverbod(Stopverboden, p.Sleutel(), p.Aantal);
}

// A train type may be ticked in one of the two lists at most: ticking it in one unticks it in the
// other, and unticking has no effect elsewhere. The match is by id, and the blocked signals keep
// the other list from answering.
void Tf_spst::chk_treintypesClickCheck(TToviCheckListbox* Lijst, int Index) {
  if (Index < 0 || Index >= Lijst->count() || !Lijst->IsAangevinkt(Index)) return;
  TToviCheckListbox* ander = Lijst == chk_treintypesaltijd ? chk_treintypesstil : chk_treintypesaltijd;
  const int id = Lijst->item(Index)->data(Qt::UserRole + 1).toInt();
  QSignalBlocker stil(ander);
  for (int i = 0; i < ander->count(); ++i)
    if (ander->item(i)->data(Qt::UserRole + 1).toInt() == id) ander->ZetAangevinkt(i, false);
}

// Also decides whether the drop is carried out: the box must be enabled and must offer the block.
bool Tf_spst::cmb_blok1DragOver(int32_t BlokId) const {
  return cmb_blok1->isEnabled() && cmb_blok1->findData(BlokId) >= 0;
}

void Tf_spst::cmb_blok1DragDrop(int32_t BlokId) {
  // Selecting sends the normal change signal, so a dropped block gets the same follow-up as one
  // chosen by hand.
  if (cmb_blok1DragOver(BlokId)) KiesId(cmb_blok1, BlokId);
}

// The list holds only blocks that can be reached from block 1, so a block elsewhere on the layout
// is refused while it is still being dragged.
bool Tf_spst::cmb_blok2DragOver(int32_t BlokId) const {
  return cmb_blok2->isEnabled() && cmb_blok2->findData(BlokId) >= 0;
}

void Tf_spst::cmb_blok2DragDrop(int32_t BlokId) {
  if (cmb_blok2DragOver(BlokId)) KiesId(cmb_blok2, BlokId);
}

bool Tf_spst::eventFilter(QObject* o, QEvent* e) {
  if ((o == cmb_blok1 || o == cmb_blok2) &&
      (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)) {
    // The events for drag enter and drag move are derived from QDropEvent in Qt, so this cast
    // holds for all three types.
    auto* d = static_cast<QDropEvent*>(e);
    const u_sleep::TSleep s = u_sleep::LeesMime(d->mimeData());
    const bool eerste = o == cmb_blok1;
    const bool mag = s.Bron == u_sleep::TSleepBron::Blok && (eerste ? cmb_blok1DragOver(s.Id) : cmb_blok2DragOver(s.Id));
    if (!mag) {
      // Refused but still handled: returning true keeps the combo box from treating the event
      // itself.
      d->ignore();
      return true;
    }
    d->acceptProposedAction();
    if (e->type() == QEvent::Drop) (eerste ? cmb_blok1DragDrop(s.Id) : cmb_blok2DragDrop(s.Id));
    return true;
  }
  return Tf_childini::eventFilter(o, e);
}

bool Tf_spst::event(QEvent* e) {
  // A train type was added, changed or deleted.
  if (static_cast<int>(e->type()) == u_f_mdi::Tf_mdi::WM_KeuzesBijwerken) {
    auto* b = static_cast<platform::TBericht*>(e);
    if (b->WParam == u_f_mdi::Tf_mdi::kKeuzeTreintypes) VulTreintypes();
    return true;
  }
  // The main window rebuilt its block lists (and with them the model).
  if (e->type() == static_cast<QEvent::Type>(u_f_mdi::Tf_mdi::WM_NamenLijstenBijgewerkt)) {
    // During editing only the lists and what depends on them are renewed, so the input stays.
    // Otherwise the whole record is shown again, which also restores a choice that was lost while
    // its block was missing from the model.
    if (Status != u_f_childini::kStatusWijzigen && Status != u_f_childini::kStatusNieuw) {
      VulBlokken();
      ToonGegevens();
    } else {
      VulBlokken();
    }
    return true;
  }
  return Tf_childini::event(e);
}

// Adjusts the tags to the state and the chosen kind of limit, then lets the base method run. The
// values are corrected only after an action of the user during editing; while a record is being
// shown, its own values stay.
void Tf_spst::ZetInvoerVelden() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  for (QComboBox* c : {cmb_blok1, cmb_blok2}) c->setProperty("Tag", blokkenVrij_ ? 1 : 2);
  const int bep = rgr_snelheidbep->checkedId();
  spn_snelheidkm->setProperty("Tag", bep == 2 ? 1 : 2);
  // Only the given speed uses this field. Going back to another kind empties it, in line with the
  // 0 that VerwerkRecord stores then.
  if (bep != 2 && bewerken && !tonen_) spn_snelheidkm->setValue(0);
  ZetGroepTag(rgr_snelheidwan, bep > 0 ? 1 : 2);
  if (bewerken && !tonen_) {
    // No limit clears the moment, and a limit without a moment gets "Altijd". A moment the user
    // already chose is kept.
    if (bep <= 0)
      KiesKnop(rgr_snelheidwan, -1);
    else if (rgr_snelheidwan->checkedId() < 0)
      KiesKnop(rgr_snelheidwan, 0);
  }
  Tf_childini::ZetInvoerVelden();
  // Comes after the base method, so that the spin box finally follows the chosen row.
  lst_blokClick();
}

void Tf_spst::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  if (!bewerken) {
    // The row is dropped without a signal, so the spin box has to be disabled separately below.
    QSignalBlocker stil(lst_blok);
    lst_blok->setCurrentRow(-1);
    lst_blok->clearSelection();
    spn_extrastop->setEnabled(false);
  }
  KleurCheckListbox(chk_treintypesaltijd);
  KleurCheckListbox(chk_treintypesstil);
}

void* Tf_spst::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileSpst>();
  if (Soort == u_f_childini::kStatusKopie && Spoor()) {
    *nieuw_ = *Spoor();
    // These pointers tie a record to the running model. The copy has no place there yet, so it
    // must not keep those of its source.
    nieuw_->Blok1 = nullptr;
    nieuw_->Blok2 = nullptr;
  }
  // Proposes one more than the highest id in the list: with 4 and 9 present that is 10, and with
  // an empty list 1.
  int hoogste = 0;
  if (u_varfil::LijstSpst)
    for (int i = 0; i < u_varfil::LijstSpst->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstSpst->Records(i)->id);
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "spst");
  return nieuw_.get();
}

// Checks the input, fills the record, stores it and only then lets the list and the locomotives
// follow. Every refusal returns before the first assignment and names the field to correct.
void Tf_spst::VerwerkRecord() {
  TFileSpst* r = Spoor();
  if (!r || !u_varfil::LijstSpst) return;
  const int32_t b1 = GekozenId(cmb_blok1), b2 = GekozenId(cmb_blok2);
  if (b1 == 0) return ToonFout("Er is nog geen blok gekozen!", cmb_blok1);
  if (b2 == 0) return ToonFout("Er is nog geen blok gekozen!", cmb_blok2);
  const u_varrdn::TBlok* blok1 = ZoekBlok(b1);
  const u_varrdn::TBlok* blok2 = ZoekBlok(b2);
  // The model is asked again here, so a block that has since disappeared is refused too.
  if (!blok1 || !blok2 || blok1->BlokType != blok2->BlokType)
    return ToonFout("Beide blokken moeten hetzelfde bloktype hebben!", cmb_blok1);
  // Without a chosen button checkedId gives -1, which counts as no limit.
  const int bep = std::max(0, rgr_snelheidbep->checkedId());
  if (bep == 2 && spn_snelheidkm->value() == 0)
    return ToonFout("Er is nog geen maximumsnelheid opgegeven!", spn_snelheidkm);
  // With the boxes locked the blocks cannot have been changed by the user, so the check is left
  // out. Otherwise a block may belong to one track only, in either place: a track with blocks A
  // and B rules out another with B as its first block.
  if (cmb_blok1->isEnabled()) {
    const bool nieuw = nieuw_ && nieuw_.get() == r;
    for (const auto& [id, blok, combo] :
         {std::tuple{b1, blok1, cmb_blok1}, std::tuple{b2, blok2, cmb_blok2}})
      for (int i = 0; i < u_varfil::LijstSpst->Count(); ++i) {
        const TFileSpst* ander = u_varfil::LijstSpst->Records(i);
        // An existing record finds itself in the list and must be passed over, or it could never
        // be saved with its own blocks.
        if (!nieuw && ander == r) continue;
        if (ander->blok1 == id || ander->blok2 == id)
          return ToonFout("Blok " + std::to_string(blok->Nummer) + " wordt al in ander spoor van station gebruikt!", combo);
      }
  }

  // A full copy from before the first change, so that a failed write can be undone in one step.
  const TFileSpst oud = *r;
  r->blok1 = b1;
  r->blok2 = b2;
  // A box without a choice gives -1 and is stored as 0, which keeps the value valid in an unsigned
  // byte.
  r->getrokken1 = static_cast<uint8_t>(std::max(0, cmb_getrokken1->currentIndex()));
  r->getrokken2 = static_cast<uint8_t>(std::max(0, cmb_getrokken2->currentIndex()));
  r->lengte = static_cast<uint16_t>(spn_lengte->value());
  r->stopverbod = chk_stopverbod->isChecked();
  r->geendubbelestop = chk_geendubbelestop->isChecked();
  r->stopverboden = Stopverboden;
  r->treintypesaltijd = IdLijst(chk_treintypesaltijd);
  r->treintypesstil = IdLijst(chk_treintypesstil);
  r->snelheidbep = static_cast<uint8_t>(bep);
  // A speed is kept only for a given limit. The spin box stops at 255, so the cast loses nothing.
  r->snelheidkm = static_cast<uint8_t>(bep == 2 ? spn_snelheidkm->value() : 0);
  // Stores -1 without a limit. With one, a missing choice becomes 0, so ToonGegevens always finds
  // a button to check.
  r->snelheidwan = static_cast<int8_t>(bep == 0 ? -1 : std::max(0, rgr_snelheidwan->checkedId()));
  // Asked before the record is handed over, because nieuw_ is empty after that.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfSpst(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  // Only a stored record enters the list. Its address does not change with the move, so r can
  // still be used below.
  if (nieuw) u_varfil::LijstSpst->Add(u_varfil::GeefTekstSpst(*r), std::move(nieuw_));
  RegelTekst = u_varfil::GeefTekstSpst(*r);
  Tf_childini::VerwerkRecord();
  // The locomotives standing in the two blocks choose their speed again.
  for (int32_t id : {b1, b2})
    if (u_varrdn::TBlok* b = ZoekBlok(id); b && b->Lok) b->Lok->SnelheidHerberekenen = true;
}

// A new record is known only to this window and is simply dropped. For an existing one the blocks
// are gathered before the deletion, while r can still be compared, and changed only after it
// succeeded.
void Tf_spst::VerwijderRecord() {
  TFileSpst* r = Spoor();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    // The blocks of the running model point at the track: they let go of it
    // once it is deleted, before it is freed.
    std::vector<u_varrdn::TBlok*> los;
    if (mdi_)
      for (u_varrdn::TBlok* b : mdi_->Blokken)
        if (b && b->StationSpoor == r) los.push_back(b);
    if (!u_varfil::VerwijderSpst(r)) return;  // not deleted: the message was shown, nothing changed
    for (u_varrdn::TBlok* b : los) b->StationSpoor = nullptr;
  }
  // The old address is no longer valid, so it is cleared before the base method runs.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// Makes the window known under its table code. It is built when first asked for, and gets its list
// after construction because the inputs must exist by then.
void RegistreerStationsSporen() {
  u_vensterfabriek::RegistreerTabelWindow("spst", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_spst(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstSpst.get());
    return w;
  });
}

}  // namespace u_f_spst
