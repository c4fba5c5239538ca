/*
 * Ties the widgets of the editor to one TFileLofu record at a time. ToonGegevens spreads the
 * record over the fields; VerwerkRecord checks the fields, fills the record from them and writes
 * it to the file. The check lists hold only texts, so acloIds_ and blokIds_ translate row numbers
 * to ids, and ActieToonWindow has to fill lists and ids together before records can be shown.
 * While code fills the widgets, vullen_ keeps the change handlers quiet. A new record belongs to
 * nieuw_ until VerwerkRecord hands it to LijstLofu.
 */
#include "u_f_lofu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lokfunctie.h"
#include "u_lokhulp.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "wm.h"
#include "u_logica.h"

namespace u_f_lofu {

using u_f_childini::kStatusBladeren;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_lokhulp::Trim;
using u_varfil::TFileLofu;

namespace {

// The Tag starts at 1; ZetInvoerVelden later switches it between 1 and 2 for each list before it
// calls the base class.
TToviCheckListbox* LofuLijst(QWidget* ouder, const char* naam) {
  auto* l = new TToviCheckListbox(ouder);
  l->setObjectName(naam);
  l->setProperty("Tag", 1);
  return l;
}

// The new label and list come back through the reference parameters, so the constructor can pass
// members that are still null. The page is their parent, and Qt deletes them along with it.
QWidget* LofuPagina(QTabWidget* pc, const char* naam, const char* titel, QLabel*& label, const char* labelNaam,
                    const char* labelTekst, TToviCheckListbox*& lijst, const char* lijstNaam) {
  auto* p = new QWidget(pc);
  p->setObjectName(naam);
  auto* v = new QVBoxLayout(p);
  label = new QLabel(platform::NaarQString(labelTekst), p);
  label->setObjectName(labelNaam);
  lijst = LofuLijst(p, lijstNaam);
  label->setBuddy(lijst);
  v->addWidget(label);
  v->addWidget(lijst, 1);
  pc->addTab(p, platform::NaarQString(titel));
  return p;
}

// Gives false as well when the main window or its menu action does not exist, so callers need no
// check of their own.
bool CommunicatieLoopt() {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  return mdi && mdi->ma_centrale && mdi->ma_centrale->isChecked();
}

}  // namespace

Tf_lofu::Tf_lofu(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_lofu");
  setWindowTitle(platform::NaarQString("Onderhouden soorten functies locomotieven"));
  TabelNaam = "soort functie";
  auto* vorm = new QFormLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setObjectName("edi_omschrijving");
  edi_omschrijving->setProperty("Tag", 1);
  u_lokhulp::ZetTypLimiet(edi_omschrijving, 40);
  vorm->addRow(platform::NaarQString("&Omschrijving"), edi_omschrijving);
  cmb_aclo = new QComboBox(tab_algemeen);
  cmb_aclo->setObjectName("cmb_aclo");
  cmb_aclo->setProperty("Tag", 1);
  vorm->addRow(platform::NaarQString("Aan/&uit"), cmb_aclo);
  rbt_all = new QRadioButton(platform::NaarQString("&Alle blokken"), tab_algemeen);
  rbt_all->setObjectName("rbt_all");
  rbt_all->setProperty("Tag", 1);
  rbt_spec = new QRadioButton(platform::NaarQString("&Gespecificeerde blokken"), tab_algemeen);
  rbt_spec->setObjectName("rbt_spec");
  rbt_spec->setProperty("Tag", 1);
  vorm->addRow(rbt_all);
  vorm->addRow(rbt_spec);
  lbl_blokken = new QLabel(platform::NaarQString("&Blokken"), tab_algemeen);
  lbl_blokken->setObjectName("lbl_blokken");
  chk_blokken = LofuLijst(tab_algemeen, "chk_blokken");
  vorm->addRow(lbl_blokken, chk_blokken);
  LofuPagina(PageControl1, "tab_zetaan", "Zet aan", lbl_zetaan, "lbl_zetaan", "Zet functie aan", chk_zetaan,
             "chk_zetaan");
  LofuPagina(PageControl1, "tab_zetuit", "Zet  uit", lbl_zetuit, "lbl_zetuit", "Zet functie uit", chk_zetuit,
             "chk_zetuit");
  LofuPagina(PageControl1, "tab_toggle", "Toggle", lbl_toggle, "lbl_toggle", "Toggle functie (uit -> aan / aan -> uit)",
             chk_toggle, "chk_toggle");
  auto* waar = new QWidget(PageControl1);
  waar->setObjectName("tab_waar");
  auto* wv = new QVBoxLayout(waar);
  wv->addWidget(new QLabel(platform::NaarQString("Locomotieven"), waar));
  lst_lokos = new QListWidget(waar);
  lst_lokos->setObjectName("lst_lokos");
  wv->addWidget(lst_lokos, 1);
  PageControl1->addTab(waar, platform::NaarQString("Waar"));

  // This signal also fires when code changes the index, which is why cmb_acloClick looks at
  // vullen_ first.
  connect(cmb_aclo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_acloClick(); });
  connect(rbt_spec, &QRadioButton::toggled, this, [this] { rbt_specClick(); });
  connect(lst_lokos, &QListWidget::itemDoubleClicked, this, [this] { lst_lokosDblClick(); });
  for (TToviCheckListbox* l : {chk_zetaan, chk_zetuit, chk_toggle, chk_blokken})
    connect(l, &QListWidget::itemChanged, this, [this] { KleurLijsten(); });
}

Tf_lofu::~Tf_lofu() = default;

void Tf_lofu::InitGegevens() {
  TabelCode = "lofu";
  VeldLijst = "omschrijving,,aclo,,geldig,,blokken,e,zetaan,,zetuit,,toggle,,waar,,";
  Tf_childini::InitGegevens();
}

// Rebuilds the lists on each showing, because the actions and blocks may have changed since the
// last time.
void Tf_lofu::ActieToonWindow() {
  vullen_ = true;
  // Row i of the three action lists belongs to acloIds_[i], so both are emptied and filled in
  // step. The combo box has "N.v.t." on top: action i sits there on row i + 1, and its id is kept
  // as item data.
  acloIds_.clear();
  for (TToviCheckListbox* l : {chk_zetaan, chk_zetuit, chk_toggle}) l->clear();
  {
    // Clearing the combo box and adding its first item both change the current index; without the
    // blocker each change would send a signal.
    QSignalBlocker stil(cmb_aclo);
    cmb_aclo->clear();
    cmb_aclo->addItem(platform::NaarQString("N.v.t."), -1);
    if (u_varfil::LijstAclo)
      for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
        const u_varfil::TFileAclo& a = *u_varfil::LijstAclo->Records(i);
        acloIds_.push_back(a.id);
        cmb_aclo->addItem(platform::NaarQString(a.omschrijving), a.id);
        for (TToviCheckListbox* l : {chk_zetaan, chk_zetuit, chk_toggle}) l->VoegToe(a.omschrijving);
      }
  }
  chk_blokken->clear();
  std::vector<std::string> nummers, ids;
  u_prcfil::BepaalBlokNummers(&nummers, &ids);
  blokIds_.clear();
  // Stops at the shorter of the two lists, so that no number is added without an id.
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    chk_blokken->VoegToe(nummers[i]);
    const std::vector<int32_t> id = u_lokhulp::LeesIds(ids[i]);
    // An id text without a usable id still adds a 0, otherwise all later rows would point to the
    // wrong block.
    blokIds_.push_back(id.empty() ? 0 : id[0]);
  }
  vullen_ = false;
  Tf_childini::ActieToonWindow();
}

void Tf_lofu::ActieVerbergWindow() {
  // Sent before the base class hides the window, and only in network mode with a main window
  // present.
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) u_f_mdi::f_mdi->StuurNaarServer(2, "lofu");
  Tf_childini::ActieVerbergWindow();
}

// Clears the old ticks first, then ticks each row whose id occurs in Gekozen. With Ids {4, 7, 9}
// and the ids 7 and 9 in Gekozen, rows 1 and 2 get a tick. An id without a row leaves no trace in
// the list.
void Tf_lofu::VinkLijst(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids, const std::string& Gekozen) {
  Lijst->VinkAllesUit();
  const std::vector<int32_t> gekozen = u_lokhulp::LeesIds(Gekozen);
  for (size_t i = 0; i < Ids.size() && static_cast<int>(i) < Lijst->count(); ++i)
    if (std::find(gekozen.begin(), gekozen.end(), Ids[i]) != gekozen.end())
      Lijst->ZetAangevinkt(static_cast<int>(i), true);
}

// The reverse of VinkLijst: the ids of the ticked rows as one text, in row order and not in the
// order of an earlier stored text.
std::string Tf_lofu::Aangevinkt(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids) const {
  std::vector<int32_t> uit;
  for (int i = 0; i < Lijst->count() && i < static_cast<int>(Ids.size()); ++i)
    if (Lijst->IsAangevinkt(i)) uit.push_back(Ids[static_cast<size_t>(i)]);
  return u_lokhulp::SchrijfIds(uit);
}

void Tf_lofu::KleurLijsten() {
  const std::pair<TToviCheckListbox*, QLabel*> paren[] = {
      {chk_zetaan, lbl_zetaan}, {chk_zetuit, lbl_zetuit}, {chk_toggle, lbl_toggle}, {chk_blokken, lbl_blokken}};
  for (const auto& [lijst, label] : paren) {
    U_basis::ZetLabelAangevinkt(lijst, true, label);
    KleurCheckListbox(lijst);
  }
}

// Without a current record the fields become empty, with all blocks chosen and "N.v.t." in the
// combo box.
void Tf_lofu::ToonGegevens() {
  vullen_ = true;
  const TFileLofu* r = Huidig();
  edi_omschrijving->setText(platform::NaarQString(r ? r->omschrijving : std::string()));
  // The choice between all and specified blocks has no field of its own: a filled block text means
  // specified, an empty one means all blocks.
  const bool gespecificeerd = r && !r->blokken.empty();
  rbt_spec->setChecked(gespecificeerd);
  rbt_all->setChecked(!gespecificeerd);
  VinkLijst(chk_zetaan, acloIds_, r ? r->zetaan : std::string());
  VinkLijst(chk_zetuit, acloIds_, r ? r->zetuit : std::string());
  VinkLijst(chk_toggle, acloIds_, r ? r->toggle : std::string());
  VinkLijst(chk_blokken, blokIds_, r ? r->blokken : std::string());
  // A record without a single action holds -1, which is the data of row 0. An action id that is no
  // longer in the list gives -1 from findData, and the next line turns that into row 0 too.
  const int plaats = r ? cmb_aclo->findData(r->aclo) : 0;
  cmb_aclo->setCurrentIndex(plaats < 0 ? 0 : plaats);
  KleurLijsten();
  vullen_ = false;
  VulWaar();
}

// Searches the functions of every loco for the kind and returns a line of text with the loco id
// for each hit, so a loco using the kind twice appears twice. VulWaar shows the lines;
// MagVerwijderen uses the same result to see whether the kind is still in use.
std::vector<std::pair<std::string, int32_t>> Tf_lofu::WaarRegels(int32_t KindId) {
  std::vector<std::pair<std::string, int32_t>> uit;
  if (KindId <= 0 || !u_varfil::LijstLoko) return uit;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    const u_varfil::TFileLoko& l = *u_varfil::LijstLoko->Records(i);
    // Made anew for each loco, so no function of the previous loco can linger in the lists.
    u_lokfunctie::TFunctieLijsten f = u_lokfunctie::MaakLijsten(28, 28);
    u_lokfunctie::LeesFuncties(l.func, f);
    for (const auto* lijst : {&f.Lok, &f.Stuur})
      for (const u_lokfunctie::TFuncRec& r : *lijst) {
        if (!r.Bestaat() || r.Soort != KindId) continue;
        // The key character holds the number. 'a' (97) gives "Stuurstand: 1", 'A' (65) gives
        // "functie: 1" and '4' (52) gives "functie: E1". Lower case must be tested first, since
        // those codes are also above 'A'. The unsigned cast keeps codes over 127 from turning
        // negative.
        const auto k = static_cast<unsigned char>(r.Sleutel);
        std::string wat;
        if (k >= 'a')
          wat = "(Stuurstand: " + std::to_string(k - 96);
        else if (k >= 'A')
          wat = "(functie: " + std::to_string(k - 64);
        else
          wat = "(functie: E" + std::to_string(k - 51);
        // Puts the parts together as: name (functie: 1: "description"). The closing bracket
        // belongs to the one opened in wat.
        uit.emplace_back(l.naam + " " + wat + ": \"" + r.Omschrijving + "\")", l.id);
      }
  }
  return uit;
}

// Without a current record id 0 is passed, for which WaarRegels returns nothing, so the page stays
// empty.
void Tf_lofu::VulWaar() {
  lst_lokos->clear();
  for (const auto& [tekst, id] : WaarRegels(Huidig() ? Huidig()->id : 0)) {
    auto* item = new QListWidgetItem(platform::NaarQString(tekst), lst_lokos);
    item->setData(Qt::UserRole, id);
  }
}

void Tf_lofu::lst_lokosDblClick() {
  if (QListWidgetItem* item = lst_lokos->currentItem(); item && u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->ToonLokRecord(item->data(Qt::UserRole).toInt());
}

void Tf_lofu::cmb_acloClick() {
  if (!vullen_) ZetInvoerVelden();
}

// The two radio buttons exclude each other, so the toggled signal of this one covers a change in
// either direction.
void Tf_lofu::rbt_specClick() {
  if (!vullen_) ZetInvoerVelden();
}

// Sets the tags first and then lets the base class act. Running communication puts the action
// choice and the three lists at 2; a chosen single action does so for the lists only. The block
// list depends on the radio button alone.
void Tf_lofu::ZetInvoerVelden() {
  const bool comm = CommunicatieLoopt();
  const bool volg = cmb_aclo->currentIndex() > 0;
  cmb_aclo->setProperty("Tag", comm ? 2 : 1);
  for (TToviCheckListbox* l : {chk_zetaan, chk_zetuit, chk_toggle}) l->setProperty("Tag", comm || volg ? 2 : 1);
  chk_blokken->setProperty("Tag", rbt_spec->isChecked() ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  // Ticks are cleared only during editing and not while ToonGegevens fills the fields, so browsing
  // leaves the stored choices as they are. Clearing is immediate: going back to "N.v.t." does not
  // bring the ticks back.
  if (Status != kStatusBladeren && !vullen_) {
    // One action that switches on and off leaves no room for the lists.
    if (volg)
      for (TToviCheckListbox* l : {chk_zetaan, chk_zetuit, chk_toggle}) l->VinkAllesUit();
    if (!rbt_spec->isChecked()) chk_blokken->VinkAllesUit();
  }
  KleurLijsten();
}

void Tf_lofu::ZetFocus() {
  Tf_childini::ZetFocus();
  KleurLijsten();
}

// Returns null when there are no logical actions, since a kind without any action could not pass
// the checks of VerwerkRecord. Otherwise nieuw_ keeps ownership and the caller gets a bare
// pointer.
void* Tf_lofu::InsertRecord(uint8_t Soort) {
  if (!u_varfil::LijstAclo || u_varfil::LijstAclo->Count() == 0) {
    platform::Bericht("Eerst logische acties vastleggen!", platform::BerichtSoort::Fout);
    return nullptr;
  }
  // LeesLofu runs before reset frees the previous object, so the record to copy is still there
  // while it is read.
  nieuw_.reset(u_varfil::LeesLofu("\x1b\x1b", Soort == kStatusKopie ? Huidig() : nullptr));
  return nieuw_.get();
}

// All checks come before the first assignment to the record, so a refused entry leaves the record
// as it was.
void Tf_lofu::VerwerkRecord() {
  const bool nieuw = Status == kStatusNieuw;
  TFileLofu* r = nieuw ? nieuw_.get() : Huidig();
  if (!r) return;
  const std::string oms = platform::NaarAnsi(edi_omschrijving->text());
  if (Trim(oms).empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  // All blocks is stored as an empty text. Specified without a tick would give that same text and
  // come back as all blocks, hence the refusal below.
  const std::string blokken = rbt_spec->isChecked() ? Aangevinkt(chk_blokken, blokIds_) : std::string();
  if (rbt_spec->isChecked() && blokken.empty())
    return ToonFout("Er moet minimaal 1 blok worden gespecificeerd!", chk_blokken);
  const int32_t aclo = cmb_aclo->currentIndex() > 0 ? cmb_aclo->currentData().toInt() : -1;
  const std::string aan = Aangevinkt(chk_zetaan, acloIds_);
  const std::string uit = Aangevinkt(chk_zetuit, acloIds_);
  const std::string toggle = Aangevinkt(chk_toggle, acloIds_);
  if (aclo == -1 && aan.empty() && uit.empty() && toggle.empty())
    return ToonFout("Er moet minimaal bij een optie een logische actie worden geselecteerd!", cmb_aclo);
  // Keeps the old contents, so that a failed write can be undone in memory.
  const TFileLofu oud = *r;
  r->omschrijving = oms;
  r->aclo = aclo;
  r->zetaan = aan;
  r->zetuit = uit;
  r->toggle = toggle;
  r->blokken = blokken;
  if (nieuw) {
    if (!u_varfil::LijstLofu) return;
    // Ownership moves to the list, but the object stays at its address, so r can still be used
    // below.
    u_varfil::LijstLofu->Add(oms, std::move(nieuw_));
    if (!u_varfil::SchrijfLofu(r)) {
      // The copy with the old contents is made before Delete removes the object r points to. After
      // that both HuidigRecord and the pointer in the selected line must move to the copy, or they
      // would refer to a record that is gone.
      nieuw_ = std::make_unique<TFileLofu>(oud);
      u_varfil::LijstLofu->Delete(u_varfil::LijstLofu->IndexOf(r));
      HuidigRecord = nieuw_.get();
      if (QListWidgetItem* regel = lst_records->currentItem())
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(nieuw_.get())));
      return;
    }
  } else if (!u_varfil::SchrijfLofu(r)) {
    *r = oud;
    return;
  }
  // Reached only after a successful write; the new line text is ready before the base class
  // finishes the action.
  RegelTekst = oms;
  Tf_childini::VerwerkRecord();
}

// A new record can go at once because no loco refers to it yet. Otherwise one use is enough to
// refuse, and the message names the first loco found.
bool Tf_lofu::MagVerwijderen() {
  if (Status == kStatusNieuw || !Huidig()) return true;
  const auto regels = WaarRegels(Huidig()->id);
  if (regels.empty()) return true;
  const u_varfil::TFileLoko* l = u_varfil::ZoekRecord(regels[0].second, u_varfil::LijstLoko);
  platform::Bericht("Verwijderen niet toegestaan. Komt nog voor bij locomotief \"" + (l ? l->naam : std::string()) +
                        "\"!",
                    platform::BerichtSoort::Fout);
  return false;
}

// A new record exists only in nieuw_, so dropping it is enough and the file is not touched.
// HuidigRecord is cleared before the base class takes over, as it would otherwise point to freed
// memory.
void Tf_lofu::VerwijderRecord() {
  if (Status == kStatusNieuw) {
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileLofu* r = Huidig();
  if (!r) return;
  // The logical actions hold the kind while communication runs: they let go
  // before it is freed.
  if (u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi)
    for (auto& [actie, stand] : mdi->LogischeActies().LogicaStanden)
      for (auto& lijst : stand.LokRegels) lijst.erase(std::remove(lijst.begin(), lijst.end(), r), lijst.end());
  // On failure r is still the current record, so HuidigRecord must keep its value and the base
  // class is not called.
  if (!u_varfil::VerwijderLofu(r)) {
    // Nothing deleted: the links come back as communication builds them.
    if (u_f_mdi::f_mdi && CommunicatieLoopt() && u_varia::Uitgebreid) u_f_mdi::f_mdi->LogischeActies().KoppelLokFunctieRegels();
    return;
  }
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

bool Tf_lofu::event(QEvent* e) {
  // The message constant counts from 1024; the subtraction leaves its distance, which is then
  // added to the platform's own WM_USER.
  if (e->type() == static_cast<QEvent::Type>(platform::WM_USER + (u_lokhulp::kBerichtLofu - 1024))) {
    // Before the window is ready the message is swallowed without filling the page.
    if (Gereed) VulWaar();
    return true;
  }
  return Tf_childini::event(e);
}

}  // namespace u_f_lofu
