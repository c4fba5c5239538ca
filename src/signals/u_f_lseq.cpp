/*
 * Maintains sequences: lists of timed steps that each set, clear or toggle a logical action. The
 * steps of the record on screen live in Stappen, unpacked from the record's text by ToonGegevens
 * and packed again by VerwerkRecord, so edits do not reach the record before that. Row i of
 * lst_seq shows Stappen[i], and each method that changes one has to change the other. lst_seqClick
 * copies the selected step to the detail widgets and macrodetailWijzig copies them back; tonen_
 * keeps the two from setting each other off. ZetInvoerVelden decides which widgets apply.
 */
#include "u_f_lseq.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "ansi.h"
#include "berichten.h"
#include "u_actieopslag.h"
#include "u_actievensters.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_logica.h"

namespace u_f_lseq {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::GekozenId;
using u_actievensters::KiesId;
using u_actievensters::kIdRol;
using u_varfil::TFileLseq;

// Tag 1 means the widget applies now and 2 that it does not; ZetInvoerVelden reads the value back
// for its resets.
void ZetLseqTag(QWidget* w, bool Toepassen) {
  if (w) w->setProperty("Tag", Toepassen ? 1 : 2);
}

// Lets the user drag steps to another place, but leaves the move itself to the window, so that
// Stappen and the rows change together.
class TStapLijst : public QListWidget {
 public:
  TStapLijst(QWidget* ouder, Tf_lseq* venster) : QListWidget(ouder), venster_(venster) {
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
  }

 protected:
  // The base class is not called, as it would move the row without Stappen. A drop from another
  // widget or on the empty part of the list changes nothing.
  void dropEvent(QDropEvent* e) override {
    QListWidgetItem* doel = itemAt(e->position().toPoint());
    if (e->source() == this && doel && currentRow() >= 0) venster_->VerplaatsStap(currentRow(), row(doel));
    // With a move action Qt would remove the dragged row once the drag ends, although
    // VerplaatsStap has already rebuilt the list.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
  }

 private:
  Tf_lseq* venster_;
};

}  // namespace

// Steps are separated by '|' and their fields by the escape character: action id, letter,
// milliseconds. The fields 12, T and 2500 give action 12, toggle, 2.5 seconds. Empty parts are
// skipped and missing fields keep a default.
std::vector<TStap> LeesStappen(const std::string& Tekst) {
  std::vector<TStap> uit;
  if (Tekst.empty()) return uit;
  for (const std::string& deel : platform::Splits(Tekst, '|')) {
    if (deel.empty()) continue;
    const auto velden = platform::Splits(deel, '\x1b');
    TStap s;
    if (!velden.empty()) std::from_chars(velden[0].data(), velden[0].data() + velden[0].size(), s.ActieId);
    s.Letter = velden.size() > 1 ? velden[1] : std::string();
    // A time that does not read as a number of milliseconds is 0.
    int64_t ms = 0;
    if (velden.size() > 2) {
      const std::string& t = velden[2];
      // The whole field must be a number, so "2500x" gives 0 and not 2500. The upper bound of
      // 999900 ms equals the 999.9 seconds that spn_tijdrust allows.
      auto [p, fout] = std::from_chars(t.data(), t.data() + t.size(), ms);
      if (fout != std::errc() || p != t.data() + t.size() || ms < 0 || ms > 999900) ms = 0;
    }
    s.Tijd = static_cast<double>(ms) / 1000.0;
    uit.push_back(s);
  }
  return uit;
}

// The inverse of LeesStappen. Rounding instead of truncating keeps a product just below a whole
// number from losing a millisecond; 2.5 seconds is written as 2500.
std::string GeefStappenTekst(const std::vector<TStap>& Stappen) {
  std::string uit;
  for (size_t i = 0; i < Stappen.size(); ++i) {
    if (i) uit += '|';
    uit += std::to_string(Stappen[i].ActieId) + '\x1b' + Stappen[i].Letter + '\x1b' +
           std::to_string(std::llround(Stappen[i].Tijd * 1000.0));
  }
  return uit;
}

// A step whose action no longer exists still gets a line, with an empty name.
std::string StapRegel(const TStap& Stap) {
  const u_varfil::TFileAclo* a = u_varfil::ZoekRecord(Stap.ActieId, u_varfil::LijstAclo);
  // One decimal with a point, whatever the locale ("%3.1f" in the C locale).
  const long long tienden = std::llround(std::max(0.0, Stap.Tijd) * 10.0);
  // Works in whole tenths to stay clear of locale formatting: 12.5 seconds is 125 tenths, split
  // into 12 and 5.
  std::string tijd = std::to_string(tienden / 10) + "." + std::to_string(tienden % 10);
  if (tijd.size() < 3) tijd.insert(0, 3 - tijd.size(), ' ');
  return tijd + " (" + (Stap.Letter.empty() ? std::string("-") : Stap.Letter) +
         "): " + (a ? a->omschrijving : std::string());
}

Tf_lseq::Tf_lseq(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_lseq");
  setWindowTitle(NaarQString("Onderhouden sequensen"));
  TabelNaam = "sequens";
  HelpContext = BasisHelpContext = 29000;
  // Gives every input widget a Tag from the start; ZetInvoerVelden later changes it between 1 and
  // 2.
  auto veld = [](auto* w) {
    w->setProperty("Tag", 1);
    return w;
  };
  auto* laag = new QVBoxLayout(tab_algemeen);
  auto* form = new QFormLayout;
  edi_oms = veld(new QLineEdit(tab_algemeen));
  edi_oms->setMaxLength(35);
  cmb_aclo_in1 = veld(new QComboBox(tab_algemeen));
  chk_aclo_waar1 = veld(new QCheckBox(NaarQString("Waar"), tab_algemeen));
  cmb_aclo_in2 = veld(new QComboBox(tab_algemeen));
  chk_aclo_waar2 = veld(new QCheckBox(NaarQString("Waar"), tab_algemeen));
  chk_herhalend = veld(new QCheckBox(NaarQString("&Herhalend"), tab_algemeen));
  cmb_aclo_af = veld(new QComboBox(tab_algemeen));
  auto rij = [&](QWidget* a, QWidget* b) {
    auto* w = new QWidget(tab_algemeen);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(a, 1);
    h->addWidget(b);
    return w;
  };
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  form->addRow(NaarQString("&Inschakelen"), rij(cmb_aclo_in1, chk_aclo_waar1));
  form->addRow(NaarQString("of bij"), rij(cmb_aclo_in2, chk_aclo_waar2));
  form->addRow(chk_herhalend);
  form->addRow(NaarQString("Af&breken"), cmb_aclo_af);
  laag->addLayout(form);
  lst_seq = veld(new TStapLijst(tab_algemeen, this));
  laag->addWidget(lst_seq, 1);
  auto* knoppen = new QHBoxLayout;
  but_nieuw = veld(new QPushButton(NaarQString("Nie&uw"), tab_algemeen));
  but_verwijder = veld(new QPushButton(NaarQString("&Verwijder"), tab_algemeen));
  knoppen->addWidget(but_nieuw);
  knoppen->addWidget(but_verwijder);
  laag->addLayout(knoppen);
  auto* tijden = new QGroupBox(NaarQString("Tijden"), tab_algemeen);
  auto* tl = new QHBoxLayout(tijden);
  spn_tijdrust = veld(new QDoubleSpinBox(tijden));
  spn_tijdrust->setRange(0.0, 999.9);
  spn_tijdrust->setDecimals(1);
  cmb_aclo_zet = veld(new QComboBox(tijden));
  rbt_aclotrue = veld(new QRadioButton(NaarQString("&Waar"), tijden));
  rbt_aclofalse = veld(new QRadioButton(NaarQString("&Niet waar"), tijden));
  rbt_aclotoggle = veld(new QRadioButton(NaarQString("&Toggle"), tijden));
  auto* lblNa = new QLabel(NaarQString("N&a"), tijden);
  lblNa->setBuddy(spn_tijdrust);
  auto* lblMaak = new QLabel(NaarQString("&Maak"), tijden);
  lblMaak->setBuddy(cmb_aclo_zet);
  tl->addWidget(lblNa);
  tl->addWidget(spn_tijdrust);
  tl->addWidget(new QLabel(NaarQString("sec rust"), tijden));
  tl->addWidget(lblMaak);
  tl->addWidget(cmb_aclo_zet, 1);
  tl->addWidget(rbt_aclotrue);
  tl->addWidget(rbt_aclofalse);
  tl->addWidget(rbt_aclotoggle);
  tl->addWidget(new QLabel(NaarQString("Actie"), tijden));
  laag->addWidget(tijden);

  ZetHerbouwBijSluiten();
  // The rules run again when a choice they depend on changes, but not while code fills the
  // widgets.
  auto regels = [this] {
    if (!tonen_) ZetInvoerVelden();
  };
  connect(chk_herhalend, &QCheckBox::clicked, this, regels);
  for (QComboBox* c : {cmb_aclo_in1, cmb_aclo_in2, cmb_aclo_af}) connect(c, &QComboBox::currentIndexChanged, this, regels);
  connect(but_nieuw, &QPushButton::clicked, this, [this] { but_nieuwClick(); });
  connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  connect(lst_seq, &QListWidget::currentRowChanged, this, [this] {
    if (!tonen_) lst_seqClick();
  });
  auto detail = [this] {
    if (!tonen_) macrodetailWijzig();
  };
  connect(cmb_aclo_zet, &QComboBox::currentIndexChanged, this, detail);
  // clicked, unlike toggled, is not sent for setChecked, so showing a step does not count as an
  // edit here. The combo box and the spin box do signal on changes by code, which is why detail
  // tests tonen_.
  for (QRadioButton* r : {rbt_aclotrue, rbt_aclofalse, rbt_aclotoggle}) connect(r, &QRadioButton::clicked, this, detail);
  connect(spn_tijdrust, &QDoubleSpinBox::valueChanged, this, detail);
  InitGegevens();
}

Tf_lseq::~Tf_lseq() = default;

TFileLseq* Tf_lseq::Huidig() const { return static_cast<TFileLseq*>(HuidigRecord); }

bool Tf_lseq::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_lseq::InitGegevens() {
  TabelCode = "lseq";
  VeldLijst = "omschrijving,,acloid_in1,,aclo_waar1,,acloid_in2,,aclo_waar2,,herhalend,,acloid_af,,sequens,,";
}

// Refills the four action lists and selects the earlier choice again by id, since positions may
// have shifted. The first activation has no "N.v.t." because VerwerkRecord requires a choice
// there; the other two use id 0 for it.
void Tf_lseq::VulKiezers() {
  auto vul = [](QComboBox* c, bool nvt, bool alleen0) {
    // Clearing and refilling changes the index, and for cmb_aclo_zet that would otherwise
    // overwrite the selected step.
    QSignalBlocker stil(c);
    const int32_t was = GekozenId(c, 0);
    c->clear();
    if (nvt) {
      c->addItem(NaarQString("N.v.t."));
      c->setItemData(0, 0, kIdRol);
    }
    for (const auto& [naam, id] : u_actievensters::LogischeActies(alleen0)) {
      c->addItem(NaarQString(naam));
      c->setItemData(c->count() - 1, id, kIdRol);
    }
    KiesId(c, was, nvt ? 0 : -1);
  };
  vul(cmb_aclo_in1, false, false);
  vul(cmb_aclo_in2, true, false);
  vul(cmb_aclo_af, true, false);
  vul(cmb_aclo_zet, false, true);
}

// The lists are renewed before the base class runs, so that a record shown from there finds the
// current actions.
void Tf_lseq::ActieToonWindow() {
  tonen_ = true;
  VulKiezers();
  tonen_ = false;
  // While the layout runs no sequence is added or copied.
  ZetToevoegenToegestaan(!CommunicatieAan());
  Tf_childini::ActieToonWindow();
}

// Rebuilds all rows from Stappen and keeps the selected row number if it still exists. The earlier
// value of tonen_ is put back rather than false, because ToonGegevens calls this while it is still
// filling.
void Tf_lseq::VulStapLijst() {
  const bool was = tonen_;
  tonen_ = true;
  const int rij = lst_seq->currentRow();
  lst_seq->clear();
  for (const TStap& s : Stappen) lst_seq->addItem(NaarQString(StapRegel(s)));
  if (rij >= 0 && rij < lst_seq->count()) lst_seq->setCurrentRow(rij);
  tonen_ = was;
}

// Without a record the form shows the defaults: both "Waar" boxes ticked, not repeating, no steps.
void Tf_lseq::ToonGegevens() {
  tonen_ = true;
  const TFileLseq* r = Huidig();
  const TFileLseq leeg;
  const TFileLseq& x = r ? *r : leeg;
  edi_oms->setText(NaarQString(x.omschrijving));
  KiesId(cmb_aclo_in1, r ? x.acloid_in1 : -1, -1);
  KiesId(cmb_aclo_in2, r ? x.acloid_in2 : 0, 0);
  KiesId(cmb_aclo_af, r ? x.acloid_af : 0, 0);
  chk_aclo_waar1->setChecked(r ? x.aclo_waar1 : true);
  chk_aclo_waar2->setChecked(r ? x.aclo_waar2 : true);
  chk_herhalend->setChecked(r && x.herhalend);
  Stappen = r ? LeesStappen(x.sequens) : std::vector<TStap>{};
  // Drops the selection first, otherwise VulStapLijst would select the same row number in the
  // steps of another record.
  lst_seq->setCurrentRow(-1);
  VulStapLijst();
  tonen_ = false;
  lst_seqClick();
}

// Shows the selected step, or empties the detail widgets when there is none. tonen_ stays set
// during this, so that the half-filled widgets are not written back by macrodetailWijzig. Any
// letter other than N or T is shown as "Waar".
void Tf_lseq::lst_seqClick() {
  tonen_ = true;
  const int rij = lst_seq->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Stappen.size())) {
    for (QRadioButton* r : {rbt_aclotrue, rbt_aclofalse, rbt_aclotoggle}) {
      // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
      // for a moment to get all three off.
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
    spn_tijdrust->setValue(0);
    cmb_aclo_zet->setCurrentIndex(-1);
  } else {
    const TStap& s = Stappen[static_cast<size_t>(rij)];
    (s.Letter == "N" ? rbt_aclofalse : s.Letter == "T" ? rbt_aclotoggle : rbt_aclotrue)->setChecked(true);
    spn_tijdrust->setValue(s.Tijd);
    KiesId(cmb_aclo_zet, s.ActieId, -1);
  }
  tonen_ = false;
  ZetInvoerVelden();
}

// Writes all three detail values to the selected step at once, whichever of them changed, and
// renews only that row. Without a selected step there is nothing to write to and the input is
// dropped.
void Tf_lseq::macrodetailWijzig() {
  const int rij = lst_seq->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Stappen.size())) return;
  TStap& s = Stappen[static_cast<size_t>(rij)];
  s.ActieId = GekozenId(cmb_aclo_zet, 0);
  s.Letter = rbt_aclofalse->isChecked() ? "N" : rbt_aclotoggle->isChecked() ? "T" : "W";
  s.Tijd = spn_tijdrust->value();
  tonen_ = true;
  lst_seq->item(rij)->setText(NaarQString(StapRegel(s)));
  tonen_ = false;
}

// Adds a step at the end with the first action that can be set, "Waar" and 10 seconds, then
// selects it so that the details can be adjusted straight away.
void Tf_lseq::but_nieuwClick() {
  TStap s;
  s.ActieId = cmb_aclo_zet->count() > 0 ? cmb_aclo_zet->itemData(0, kIdRol).toInt() : 0;
  s.Letter = "W";
  s.Tijd = 10.0;
  Stappen.push_back(s);
  VulStapLijst();
  lst_seq->setCurrentRow(lst_seq->count() - 1);
  lst_seqClick();
}

// Afterwards the step that moved into the gap is selected, or the new last one: removing row 2 of
// three selects row 1, removing row 0 keeps row 0.
void Tf_lseq::but_verwijderClick() {
  const int rij = lst_seq->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Stappen.size())) return;
  Stappen.erase(Stappen.begin() + rij);
  // takeItem shifts the current row while the details still belong to the removed step, so the row
  // signal is held back until the selection is final.
  tonen_ = true;
  delete lst_seq->takeItem(rij);
  if (lst_seq->count() > 0) lst_seq->setCurrentRow(std::min(rij, lst_seq->count() - 1));
  tonen_ = false;
  lst_seqClick();
}

// Naar is the position the step has after the move. With A B C D, moving 0 to 2 first leaves B C D
// and then gives B C A D; moving 3 to 1 gives A D B C. Both positions must lie within the list.
void Tf_lseq::VerplaatsStap(int Van, int Naar) {
  const int n = static_cast<int>(Stappen.size());
  if (Van < 0 || Van >= n || Naar < 0 || Naar >= n || Van == Naar) return;
  const TStap s = Stappen[static_cast<size_t>(Van)];
  Stappen.erase(Stappen.begin() + Van);
  Stappen.insert(Stappen.begin() + Naar, s);
  VulStapLijst();
  tonen_ = true;
  lst_seq->setCurrentRow(Naar);
  tonen_ = false;
  lst_seqClick();
}

// Sets the Tag of each widget and, while editing, clears choices that no longer apply. The order
// counts: a second activation switches off repeating, and without repeating the abort action goes
// too, so each rule must see the outcome of the one before. The base method comes last, when the
// tags are final.
void Tf_lseq::ZetInvoerVelden() {
  const bool comm = CommunicatieAan();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Values are only corrected during an edit and not while a record is being filled in; otherwise
  // merely showing a record could change its widgets.
  const bool reset = bewerken && !tonen_;
  ZetLseqTag(edi_oms, true);
  ZetLseqTag(lst_seq, true);
  // 1, 2.
  ZetLseqTag(cmb_aclo_in1, !comm);
  ZetLseqTag(chk_aclo_waar1, !comm);
  ZetLseqTag(cmb_aclo_in2, !comm);
  // 3.
  const bool tweede = !comm && cmb_aclo_in2->currentIndex() > 0;
  // Index 0 is "N.v.t.", so only a higher index counts as a second activation.
  ZetLseqTag(chk_aclo_waar2, tweede);
  ZetLseqTag(chk_herhalend, !tweede && !comm);
  if (tweede && reset && chk_herhalend->isChecked()) {
    // Without a second activation its box goes back to ticked, the same state ToonGegevens uses
    // when there is no record. The blockers keep the correction silent.
    QSignalBlocker stil(chk_herhalend);
    chk_herhalend->setChecked(false);
  }
  // 4.
  const bool af = chk_herhalend->isChecked() && !comm;
  ZetLseqTag(cmb_aclo_af, af);
  // Tests the box itself and not af, so a running layout makes the abort action unavailable
  // without dropping the choice.
  if (!chk_herhalend->isChecked() && reset && cmb_aclo_af->currentIndex() != 0) {
    QSignalBlocker stil(cmb_aclo_af);
    cmb_aclo_af->setCurrentIndex(0);
  }
  // 5, 6.
  const bool stap = lst_seq->currentRow() >= 0 && lst_seq->count() > 0;
  ZetLseqTag(but_nieuw, !comm);
  ZetLseqTag(but_verwijder, !comm && stap);
  // These stay available while the layout runs, so the time and effect of an existing step can
  // still be changed; the action it sets cannot.
  for (QWidget* w : {static_cast<QWidget*>(rbt_aclotrue), static_cast<QWidget*>(rbt_aclofalse),
                     static_cast<QWidget*>(rbt_aclotoggle), static_cast<QWidget*>(spn_tijdrust)})
    ZetLseqTag(w, stap);
  ZetLseqTag(cmb_aclo_zet, stap && !comm);
  // 7.
  if (reset) {
    QSignalBlocker a(chk_aclo_waar1), b(chk_aclo_waar2);
    if (chk_aclo_waar1->property("Tag").toInt() != 1) chk_aclo_waar1->setChecked(true);
    if (chk_aclo_waar2->property("Tag").toInt() != 1) chk_aclo_waar2->setChecked(true);
  }
  Tf_childini::ZetInvoerVelden();
}

// Greys the steps outside an edit. When an edit starts without a selection the first step is
// selected, so that the detail widgets have a step to work on.
void Tf_lseq::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  lst_seq->setStyleSheet(bewerken ? QString() : QStringLiteral("color: gray"));
  if (bewerken && !Stappen.empty() && lst_seq->currentRow() < 0) {
    lst_seq->setCurrentRow(0);
    lst_seqClick();
  }
}

// A step needs an action it can set, so without one no record is made and null is returned. A copy
// starts from the current record. nieuw_ owns the new record; the caller only gets a pointer to
// it.
void* Tf_lseq::InsertRecord(uint8_t Soort) {
  if (cmb_aclo_zet->count() == 0) {
    platform::Bericht("Er zijn geen logische acties aanwezig met indicatie \"(N.v.t.)\" bij wanneer waar!",
                      platform::BerichtSoort::Fout, platform::mbCancel);
    return nullptr;
  }
  const TFileLseq* bron = Soort == u_f_childini::kStatusKopie ? Huidig() : nullptr;
  nieuw_.reset(u_varfil::LeesLseq("\x1b\x1b", bron));
  return nieuw_.get();
}

// Checks the input before the record is touched; each error puts the user at the widget concerned
// and leaves the record as it was.
void Tf_lseq::VerwerkRecord() {
  const bool nieuw = Status == u_f_childini::kStatusNieuw;
  TFileLseq* r = nieuw ? nieuw_.get() : Huidig();
  if (!r || !u_varfil::LijstLseq) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (cmb_aclo_in1->currentIndex() < 0) return ToonFout("Selecteer logische bij inschakelen!", cmb_aclo_in1);
  if (Stappen.empty()) return ToonFout("Er is nog geen sequens ingevoerd!", but_nieuw);

  // The changes are gathered in a copy, while oud keeps the earlier contents for the case that
  // storing fails.
  TFileLseq n = *r;
  const std::string stappen = GeefStappenTekst(Stappen);
  // Has to be determined before the record is overwritten, because r->sequens then already holds
  // the new text.
  const bool stappenGewijzigd = stappen != r->sequens;
  n.omschrijving = oms;
  n.aclo_waar1 = chk_aclo_waar1->isChecked();
  n.aclo_waar2 = chk_aclo_waar2->isChecked();
  n.herhalend = chk_herhalend->isChecked();
  n.sequens = stappen;
  n.acloid_in1 = GekozenId(cmb_aclo_in1, -1);
  n.acloid_in2 = GekozenId(cmb_aclo_in2, 0);
  n.acloid_af = GekozenId(cmb_aclo_af, 0);
  const TFileLseq oud = *r;
  *r = n;
  // Not stored: memory keeps what the file keeps; the edit stays open.
  if (!u_actieopslag::Bewaar<TFileLseq>(*this, *u_varfil::LijstLseq, nieuw_, r, oud,
                                        [](TFileLseq* x) { return u_varfil::SchrijfLseq(x); }))
    return;
  // A running repeating sequence takes the new steps when it starts again.
  if (stappenGewijzigd && mdi_) {
    // Uses find so that no state is created for a sequence that has none.
    auto it = mdi_->LogischeActies().SequensStanden.find(r);
    if (it != mdi_->LogischeActies().SequensStanden.end()) it->second.Herbouwen = true;
  }
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

// Always agrees, but notes the id of the record the user is about to delete, or -1 for a new one.
// VerwijderRecord passes it on to look the record up again.
bool Tf_lseq::MagVerwijderen() {
  teVerwijderen_ = Status != u_f_childini::kStatusNieuw && Huidig() ? Huidig()->id : -1;
  return true;
}

void Tf_lseq::VerwijderRecord() {
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record is not in the list yet, so releasing it is enough. HuidigRecord is cleared so
    // that it cannot keep pointing to the released record.
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileLseq* r = u_actieopslag::NogTeVerwijderen(HuidigRecord, teVerwijderen_, u_varfil::LijstLseq);
  if (!r) return;
  // If the delete fails the method stops here, leaving the window, the steps and the links to the
  // record untouched.
  if (!u_varfil::VerwijderLseq(r)) return;
  u_actievensters::OntkoppelLseq(mdi_, r);
  HuidigRecord = nullptr;
  Stappen.clear();
  Tf_childini::VerwijderRecord();
}

}  // namespace u_f_lseq
