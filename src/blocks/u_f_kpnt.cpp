/*
 * Edits one road crossing record: its blocks, an optional switch-off and a program of phases.
 * InsertRecord or the base class supplies HuidigRecord, ToonGegevens copies it into the controls
 * and unpacks regelsmacro into Fasen, and VerwerkRecord checks the input, packs Fasen again and
 * stores the record. Between those two, Fasen is the working copy, with one lst_macro row per
 * phase at the same index. The flag tonen_ is set while code fills controls, so that their change
 * signals are not taken for input. The lists must be filled before a record is shown, because
 * stored ids are looked up in them.
 */
#include "u_f_kpnt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"

namespace u_f_kpnt {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileKpnt;

// Same values as the defaults of TFase::Tijden, used per position when a stored time is missing or
// unreadable.
constexpr std::array<int, 4> kStandaardTijden {0, 45, 5, 5};

// Takes one stored time column. Blanks are trimmed first, so " 30" gives 30; an empty column, a
// sign, a letter or an inner blank gives Standaard. At most three digits get through, so std::stoi
// can neither throw nor overflow here.
int KpntTijd(const std::string& t, int Standaard) {
  const std::string s = platform::Trim(t);
  if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return Standaard;
  return std::stoi(s);
}

}  // namespace

// Reads the fixed columns that GeefFasen writes: four letters for green, then four times of three
// characters. "jnnn  0 30  3  5" gives green for the first position and the times 0, 30, 3 and 5.
// Empty parts between bars are dropped, so they yield no phase.
std::vector<TFase> LeesFasen(const std::string& Tekst) {
  std::vector<TFase> uit;
  if (Tekst.empty()) return uit;
  for (const std::string& regel : platform::Splits(Tekst, '|')) {
    if (regel.empty()) continue;
    TFase f;
    // A text shorter than four characters leaves the remaining positions without green; both cases
    // of the letter count.
    for (size_t i = 0; i < 4; ++i) f.Groen[i] = i < regel.size() && (regel[i] == 'j' || regel[i] == 'J');
    for (size_t t = 0; t < 4; ++t) {
      // The times start at columns 4, 7, 10 and 13. The size test below keeps substr from throwing
      // on a shortened text; such a time gets its default.
      const size_t van = 4 + t * 3;
      f.Tijden[t] = van < regel.size() ? KpntTijd(regel.substr(van, 3), kStandaardTijden[t]) : kStandaardTijden[t];
    }
    uit.push_back(f);
  }
  return uit;
}

// Inverse of LeesFasen; an empty program gives an empty text.
std::string GeefFasen(const std::vector<TFase>& Fasen) {
  std::string uit;
  for (const TFase& f : Fasen) {
    if (!uit.empty()) uit += '|';
    for (bool g : f.Groen) uit += g ? 'j' : 'n';
    char tijden[16];
    // Each time must stay within 0 to 999, the range of the spin boxes: a fourth digit would shift
    // the columns that LeesFasen cuts at fixed places. Four times three characters plus the
    // closing zero fit the 16 bytes.
    std::snprintf(tijden, sizeof tijden, "%3d%3d%3d%3d", f.Tijden[0], f.Tijden[1], f.Tijden[2], f.Tijden[3]);
    uit += tijden;
  }
  return uit;
}

// Times of zero are left out of the text. Green for positions 1 and 3 with times 0, 30, 3, 5
// becomes "B1 B3 groen: 30, oranje: 3, rust: 5". The result is for display and is not read back.
std::string FaseRegel(const TFase& Fase) {
  std::string blokken;
  for (size_t i = 0; i < 4; ++i)
    if (Fase.Groen[i]) blokken += (blokken.empty() ? "" : " ") + std::string("B") + std::to_string(i + 1);
  static const char* const kNamen[] = {"rood/oranje: ", "groen: ", "oranje: ", "rust: "};
  std::string tijden;
  for (size_t t = 0; t < 4; ++t)
    if (Fase.Tijden[t] != 0) tijden += (tijden.empty() ? "" : ", ") + std::string(kNamen[t]) + std::to_string(Fase.Tijden[t]);
  return blokken + " " + tijden;
}

// Builds both tabs and connects the signals last, so that setting ranges and properties here does
// not run the handlers. The "Tag" property starts at 1 on the input controls; ZetInvoerVelden
// later switches it between 1 for usable and 2 for locked.
Tf_kpnt::Tf_kpnt(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_kpnt");
  setWindowTitle(NaarQString("Onderhouden kruispunten"));
  TabelNaam = "kruispunt";
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setMaxLength(35);
  edi_oms->setProperty("Tag", 1);
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  for (size_t i = 0; i < 4; ++i) {
    cmb_blokid[i] = new QComboBox(tab_algemeen);
    cmb_blokid[i]->setProperty("Tag", 1);
    cmb_blokid[i]->setAcceptDrops(true);
    // Routes the drag events of the list through eventFilter of this window, which decides whether
    // a dragged block is accepted.
    cmb_blokid[i]->installEventFilter(this);
    form->addRow(NaarQString("Blok &" + std::to_string(i + 1)), cmb_blokid[i]);
  }
  cmb_acloiduit = new QComboBox(tab_algemeen);
  spn_tijduitgeel = new QSpinBox(tab_algemeen);
  spn_tijduitrust = new QSpinBox(tab_algemeen);
  for (QSpinBox* s : {spn_tijduitgeel, spn_tijduitrust}) {
    s->setRange(0, 999);
    s->setSuffix(" sec");
  }
  form->addRow(NaarQString("&Uitschakelen"), cmb_acloiduit);
  form->addRow(NaarQString("&Tijd geel"), spn_tijduitgeel);
  form->addRow(NaarQString("Tijd &rust"), spn_tijduitrust);

  auto* macro = new QWidget;
  PageControl1->addTab(macro, NaarQString("Macro"));
  auto* ml = new QVBoxLayout(macro);
  lst_macro = new QListWidget(macro);
  lst_macro->setObjectName("lst_macro");
  ml->addWidget(lst_macro, 1);
  auto* blokken = new QHBoxLayout;
  for (size_t i = 0; i < 4; ++i) {
    chk_blok[i] = new QCheckBox(NaarQString("Blok &" + std::to_string(i + 1)), macro);
    blokken->addWidget(chk_blok[i]);
  }
  ml->addLayout(blokken);
  auto* tijden = new QGroupBox(NaarQString("Tijden"), macro);
  auto* tl = new QFormLayout(tijden);
  spn_tijdroodoranje = new QSpinBox(tijden);
  spn_tijdgroen = new QSpinBox(tijden);
  spn_tijdoranje = new QSpinBox(tijden);
  spn_tijdrust = new QSpinBox(tijden);
  // The upper limit of 999 matches the three characters per time in the stored text.
  for (QSpinBox* s : {spn_tijdroodoranje, spn_tijdgroen, spn_tijdoranje, spn_tijdrust}) s->setRange(0, 999);
  tl->addRow(NaarQString("&Rood/Oranje"), spn_tijdroodoranje);
  tl->addRow(NaarQString("&Groen"), spn_tijdgroen);
  tl->addRow(NaarQString("&Oranje"), spn_tijdoranje);
  tl->addRow(NaarQString("R&ust"), spn_tijdrust);
  ml->addWidget(tijden);
  auto* knoppen = new QHBoxLayout;
  but_nieuw = new QPushButton(NaarQString("&Nieuw"), macro);
  but_verwijder = new QPushButton(NaarQString("&Verwijder"), macro);
  knoppen->addWidget(but_nieuw);
  knoppen->addWidget(but_verwijder);
  ml->addLayout(knoppen);
  for (QWidget* w : {static_cast<QWidget*>(cmb_acloiduit), static_cast<QWidget*>(spn_tijduitgeel),
                     static_cast<QWidget*>(spn_tijduitrust), static_cast<QWidget*>(lst_macro),
                     static_cast<QWidget*>(spn_tijdroodoranje), static_cast<QWidget*>(spn_tijdgroen),
                     static_cast<QWidget*>(spn_tijdoranje), static_cast<QWidget*>(spn_tijdrust),
                     static_cast<QWidget*>(but_nieuw), static_cast<QWidget*>(but_verwijder)})
    w->setProperty("Tag", 1);
  for (QCheckBox* c : chk_blok) c->setProperty("Tag", 1);

  // Choosing or clearing the switch-off, like changing a block below, alters which other fields
  // may be used, hence the new pass over the fields. While a record is being shown this is
  // skipped.
  connect(cmb_acloiduit, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) ZetInvoerVelden();
  });
  for (QComboBox* c : cmb_blokid)
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
      if (!tonen_) ZetInvoerVelden();
    });
  // Selecting a phase loads its details; the detail controls connected below write back to that
  // same phase. The flag tonen_ keeps these two directions from feeding each other.
  connect(lst_macro, &QListWidget::currentRowChanged, this, [this] { lst_macroClick(); });
  for (QCheckBox* c : chk_blok) connect(c, &QCheckBox::toggled, this, [this] { macrodetailWijzig(); });
  for (QSpinBox* s : {spn_tijdroodoranje, spn_tijdgroen, spn_tijdoranje, spn_tijdrust})
    connect(s, &QSpinBox::valueChanged, this, [this] { macrodetailWijzig(); });
  connect(but_nieuw, &QPushButton::clicked, this, [this] { but_nieuwClick(); });
  connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  // Called from the constructor, so the virtual call reaches the version of this class.
  InitGegevens();
}

Tf_kpnt::~Tf_kpnt() = default;

// The cast relies on HuidigRecord pointing at a crossing: either one from LijstKpnt, set in
// RegistreerKruispunten, or the new one from InsertRecord. Null when there is no current record.
TFileKpnt* Tf_kpnt::Huidig() const { return static_cast<TFileKpnt*>(HuidigRecord); }

bool Tf_kpnt::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_kpnt::InitGegevens() {
  TabelCode = "kpnt";
  VeldLijst = "omschrijving,,blokid1,,blokid2,,blokid3,,blokid4,,acloiduit,,tijduitgeel,r,tijduitrust,r,regelsmacro,,";
}

// Serves both the hovering and the drop, so the answer given while dragging follows the same rules
// as the drop itself. Accepted only while editing or adding, on an enabled list and for a dragged
// block.
bool Tf_kpnt::cmb_blokidSleep(QComboBox* Lijst, const QMimeData* Data, bool Neerzetten) {
  const u_sleep::TSleep s = u_sleep::LeesMime(Data);
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  if (!bewerken || !Lijst || !Lijst->isEnabled() || s.Bron != u_sleep::TSleepBron::Blok) return false;
  // The block by its id: only a block the list offers.
  const int k = s.Id == 0 ? -1 : Lijst->findData(s.Id);
  // Index 0 is the "N.v.t." entry and -1 means not found; neither is a block to drop.
  if (k <= 0) return false;
  // Goes through the normal selection, so currentIndexChanged also updates the dependent fields.
  if (Neerzetten) Lijst->setCurrentIndex(k);
  return true;
}

bool Tf_kpnt::eventFilter(QObject* o, QEvent* e) {
  const auto soort = e->type();
  if (soort == QEvent::DragEnter || soort == QEvent::DragMove || soort == QEvent::Drop)
    for (QComboBox* c : cmb_blokid)
      if (o == c) {
        // The enter and move events derive from QDropEvent, so one cast covers the three kinds.
        auto* d = static_cast<QDropEvent*>(e);
        if (cmb_blokidSleep(c, d->mimeData(), soort == QEvent::Drop))
          d->acceptProposedAction();
        else
          d->ignore();
        // The event ends here even when refused, so the combo box does not apply its own drop
        // handling on top.
        return true;
      }
  return Tf_childini::eventFilter(o, e);
}

// Puts "N.v.t." with value 0 at index 0 of each list; other methods rely on this by testing
// currentIndex() > 0 and by storing 0 for no choice. If fetching the block numbers throws, the
// window still opens with the entries obtained so far.
void Tf_kpnt::VulLijsten() {
  std::vector<std::string> nummers, ids;
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (const std::exception&) {
  }
  for (QComboBox* c : cmb_blokid) {
    QSignalBlocker stil(c);
    c->clear();
    c->addItem(NaarQString("N.v.t."), 0);
    // The display text is the block number, the attached value its id. Numbers and ids run
    // parallel, and the shorter of the two sets the end.
    for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) c->addItem(NaarQString(nummers[i]), std::atoi(ids[i].c_str()));
  }
  QSignalBlocker stil(cmb_acloiduit);
  cmb_acloiduit->clear();
  cmb_acloiduit->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
      cmb_acloiduit->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving), u_varfil::LijstAclo->Records(i)->id);
}

// The lists come before the base class call, since ToonGegevens can select only ids that are
// already present. Adding records is disallowed while communication is on.
void Tf_kpnt::ActieToonWindow() {
  tonen_ = true;
  VulLijsten();
  tonen_ = false;
  ZetToevoegenToegestaan(!CommunicatieAan());
  Tf_childini::ActieToonWindow();
}

// Rebuilds the rows from Fasen and restores the selected row if it still exists. Signals are
// blocked, so lst_macroClick does not run on a half-built list; callers that need the details
// refreshed must see to that themselves.
void Tf_kpnt::VulMacro() {
  QSignalBlocker stil(lst_macro);
  const int rij = lst_macro->currentRow();
  lst_macro->clear();
  for (const TFase& f : Fasen) lst_macro->addItem(NaarQString(FaseRegel(f)));
  if (rij >= 0 && rij < lst_macro->count()) lst_macro->setCurrentRow(rij);
}

// Without a current record a default one is shown. An id that its list does not offer falls back
// to index 0, "N.v.t.".
void Tf_kpnt::ToonGegevens() {
  tonen_ = true;
  const TFileKpnt leeg;
  const TFileKpnt& r = Huidig() ? *Huidig() : leeg;
  edi_oms->setText(NaarQString(r.omschrijving));
  const std::array<int32_t, 4> ids {r.blokid1, r.blokid2, r.blokid3, r.blokid4};
  for (size_t i = 0; i < 4; ++i) {
    const int k = cmb_blokid[i]->findData(ids[i]);
    cmb_blokid[i]->setCurrentIndex(k < 0 ? 0 : k);
  }
  const int a = cmb_acloiduit->findData(r.acloiduit);
  cmb_acloiduit->setCurrentIndex(a < 0 ? 0 : a);
  spn_tijduitgeel->setValue(r.tijduitgeel);
  spn_tijduitrust->setValue(r.tijduitrust);
  Fasen = LeesFasen(r.regelsmacro);
  {
    QSignalBlocker stil(lst_macro);
    // Drops the selection of the previous record, which VulMacro would otherwise carry over to the
    // new program.
    lst_macro->setCurrentRow(-1);
  }
  VulMacro();
  // Called directly because the selection was changed with signals blocked. As tonen_ is still
  // set, it fills the details without running ZetInvoerVelden.
  lst_macroClick();
  tonen_ = false;
}

// Sets the "Tag" of the dependent fields and then lets the base class continue. Values are cleared
// only during editing or adding, not while a record is shown, so that merely viewing a record
// changes nothing.
void Tf_kpnt::ZetInvoerVelden() {
  const bool reset = (Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw) && !tonen_;
  // With communication on, the blocks and the switch-off keep their values and are tagged as
  // locked.
  const bool vrij = !CommunicatieAan();
  for (QComboBox* c : cmb_blokid) c->setProperty("Tag", vrij ? 1 : 2);
  cmb_acloiduit->setProperty("Tag", vrij ? 1 : 2);
  const bool uit = cmb_acloiduit->currentIndex() > 0;
  for (QSpinBox* s : {spn_tijduitgeel, spn_tijduitrust}) {
    s->setProperty("Tag", uit ? 1 : 2);
    if (!uit && reset) s->setValue(0);
  }
  const int rij = lst_macro->currentRow();
  const bool fase = rij >= 0 && rij < static_cast<int>(Fasen.size());
  for (size_t i = 0; i < 4; ++i) {
    // A position can get green only if a phase is selected and a block is chosen there.
    const bool aan = fase && cmb_blokid[i]->currentIndex() > 0;
    chk_blok[i]->setProperty("Tag", aan ? 1 : 2);
    // Unchecking fires toggled, and macrodetailWijzig then takes the green out of the selected
    // phase. Other phases keep theirs; VerwerkRecord catches a green left there without a block.
    if (!aan && fase && reset && chk_blok[i]->isChecked()) chk_blok[i]->setChecked(false);
  }
  for (QWidget* w : {static_cast<QWidget*>(spn_tijdroodoranje), static_cast<QWidget*>(spn_tijdgroen),
                     static_cast<QWidget*>(spn_tijdoranje), static_cast<QWidget*>(spn_tijdrust),
                     static_cast<QWidget*>(but_verwijder)})
    w->setProperty("Tag", fase ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
}

void Tf_kpnt::ZetFocus() {
  Tf_childini::ZetFocus();
  KleurCheckListbox(lst_macro);
  // When editing starts without a selected phase, the first one is selected, which loads its
  // details through currentRowChanged.
  if ((Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw) && lst_macro->count() > 0 &&
      lst_macro->currentRow() < 0)
    lst_macro->setCurrentRow(0);
}

// Loads the selected phase into the detail controls. tonen_ must be set meanwhile: f refers into
// Fasen, so the first changed checkbox would otherwise make macrodetailWijzig overwrite the phase
// with the times still shown from the former row.
void Tf_kpnt::lst_macroClick() {
  const int rij = lst_macro->currentRow();
  // The former value is restored rather than false, because ToonGegevens calls this while its own
  // filling is still going on.
  const bool vorig = tonen_;
  tonen_ = true;
  // Zero times are given explicitly, since a default TFase would show 45, 5 and 5 with no phase
  // selected.
  const TFase leeg {{}, {0, 0, 0, 0}};
  const TFase& f = rij >= 0 && rij < static_cast<int>(Fasen.size()) ? Fasen[static_cast<size_t>(rij)] : leeg;
  for (size_t i = 0; i < 4; ++i) chk_blok[i]->setChecked(f.Groen[i]);
  spn_tijdroodoranje->setValue(f.Tijden[0]);
  spn_tijdgroen->setValue(f.Tijden[1]);
  spn_tijdoranje->setValue(f.Tijden[2]);
  spn_tijdrust->setValue(f.Tijden[3]);
  tonen_ = vorig;
  if (!tonen_) ZetInvoerVelden();
}

// Writes all detail controls back to the selected phase and renews only the text of its row, so
// the selection stays. Without a valid row there is nothing to change.
void Tf_kpnt::macrodetailWijzig() {
  if (tonen_) return;
  const int rij = lst_macro->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Fasen.size())) return;
  TFase& f = Fasen[static_cast<size_t>(rij)];
  for (size_t i = 0; i < 4; ++i) f.Groen[i] = chk_blok[i]->isChecked();
  f.Tijden = {spn_tijdroodoranje->value(), spn_tijdgroen->value(), spn_tijdoranje->value(), spn_tijdrust->value()};
  lst_macro->item(rij)->setText(NaarQString(FaseRegel(f)));
}

void Tf_kpnt::but_nieuwClick() {
  Fasen.push_back(TFase{});
  VulMacro();
  // VulMacro restored the former row silently; moving to the appended one fires currentRowChanged
  // and so loads the new phase.
  lst_macro->setCurrentRow(static_cast<int>(Fasen.size()) - 1);
}

void Tf_kpnt::but_verwijderClick() {
  const int rij = lst_macro->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Fasen.size())) return;
  Fasen.erase(Fasen.begin() + rij);
  VulMacro();
  // Selects the phase that moved up, or the new last one. Of three phases, deleting row 1 keeps
  // row 1; deleting row 2 gives min(2, 1) = 1; deleting a sole phase gives -1, no selection.
  lst_macro->setCurrentRow(std::min(rij, static_cast<int>(Fasen.size()) - 1));
  // Needed because VulMacro may already have selected this same row with signals blocked; no
  // change signal follows then, and the details would still show the deleted phase.
  lst_macroClick();
}

// The new record stays owned by nieuw_ until VerwerkRecord hands it to the list; the caller gets a
// plain pointer. A copy takes over the fields but not the id.
void* Tf_kpnt::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileKpnt>();
  if (Soort == u_f_childini::kStatusKopie && Huidig()) {
    nieuw_->omschrijving = Huidig()->omschrijving;
    nieuw_->blokid1 = Huidig()->blokid1;
    nieuw_->blokid2 = Huidig()->blokid2;
    nieuw_->blokid3 = Huidig()->blokid3;
    nieuw_->blokid4 = Huidig()->blokid4;
    nieuw_->acloiduit = Huidig()->acloiduit;
    nieuw_->regelsmacro = Huidig()->regelsmacro;
    nieuw_->tijduitgeel = Huidig()->tijduitgeel;
    nieuw_->tijduitrust = Huidig()->tijduitrust;
  }
  int hoogste = 0;
  if (u_varfil::LijstKpnt)
    for (int i = 0; i < u_varfil::LijstKpnt->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstKpnt->Records(i)->id);
  // With ids 3 and 7 in the list, 8 is passed as the starting number.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "kpnt");
  return nieuw_.get();
}

// All checks come before the first assignment, so rejected input leaves the record as it was. Each
// message names the control it concerns.
void Tf_kpnt::VerwerkRecord() {
  TFileKpnt* r = Huidig();
  if (!r || !u_varfil::LijstKpnt) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  std::array<int32_t, 4> ids {};
  for (size_t i = 0; i < 4; ++i) ids[i] = cmb_blokid[i]->currentData().toInt();
  if (std::all_of(ids.begin(), ids.end(), [](int32_t id) { return id == 0; }))
    return ToonFout("Er is geen enkel blok ingevuld!", cmb_blokid[0]);
  // Compares from the last list backwards, so the later of two equal blocks is reported. Ids 5, 0,
  // 5, 0 give the error on the third list; zeros may repeat. The loop stops at 1, which also keeps
  // the unsigned counter from passing below zero.
  for (size_t later = 3; later >= 1; --later)
    for (size_t eerder = 0; eerder < later; ++eerder)
      if (ids[later] != 0 && ids[later] == ids[eerder])
        return ToonFout("Blok " + NaarAnsi(cmb_blokid[later]->currentText()) + " komt reeds voor!", cmb_blokid[later]);
  // Looks at all phases, including those not selected, whose checkboxes are not on screen.
  for (const TFase& f : Fasen)
    for (size_t i = 0; i < 4; ++i)
      if (f.Groen[i] && ids[i] == 0)
        return ToonFout("Ingave is verplicht. Dit blok is opgenomen in een macroregel!", cmb_blokid[i]);

  const TFileKpnt oud = *r;
  r->omschrijving = oms;
  r->acloiduit = cmb_acloiduit->currentData().toInt();
  // Without a switch-off its two times are stored as zero, whatever the spin boxes hold.
  r->tijduitgeel = r->acloiduit == 0 ? 0 : spn_tijduitgeel->value();
  r->tijduitrust = r->acloiduit == 0 ? 0 : spn_tijduitrust->value();
  r->blokid1 = ids[0];
  r->blokid2 = ids[1];
  r->blokid3 = ids[2];
  r->blokid4 = ids[3];
  r->regelsmacro = GeefFasen(Fasen);
  // Determined before the move below empties nieuw_. A new record joins the list only after it has
  // been stored.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfKpnt(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  if (nieuw) u_varfil::LijstKpnt->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

// A new record exists only in nieuw_ and is simply dropped. For an existing one a failed deletion
// returns early, leaving the record and the references of the blocks untouched.
void Tf_kpnt::VerwijderRecord() {
  TFileKpnt* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    // The blocks of the running model point at the crossing: they let go of
    // it once it is deleted, before it is freed.
    std::vector<u_varrdn::TBlok*> los;
    if (mdi_)
      for (u_varrdn::TBlok* b : mdi_->Blokken)
        if (b && b->Overweg == r) los.push_back(b);
    if (!u_varfil::VerwijderKpnt(r)) return;
    for (u_varrdn::TBlok* b : los) b->Overweg = nullptr;
  }
  // The pointer must be cleared before the base class continues, as the record it referred to is
  // gone.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void RegistreerKruispunten() {
  // The function runs when the window is created, so it takes LijstKpnt as it is at that moment
  // and not as it was at registration. The window receives a plain pointer; the list keeps its
  // owner.
  u_vensterfabriek::RegistreerTabelWindow("kpnt", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_kpnt(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstKpnt.get());
    return w;
  });
}

}  // namespace u_f_kpnt
