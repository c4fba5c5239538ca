// Data per train type and block type.
#include "u_f_bttt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lok_treintype.h"
#include "u_vensterfabriek.h"

namespace u_f_bttt {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// Makes a whole-number field that runs from 0 to Max. VerwerkRecord relies on these upper limits
// when it narrows the values to the small integer types of the record.
QSpinBox* BtttSpin(QWidget* Ouder, const char* Naam, int Max, int Stap) {
  auto* s = new QSpinBox(Ouder);
  s->setObjectName(Naam);
  s->setProperty("Tag", 1);
  s->setRange(0, Max);
  s->setSingleStep(Stap);
  return s;
}

// The position in this list is what the record stores: Minimum is 0, Gemiddeld 1 and Maximum 2.
// Changing the order or inserting a level would change the meaning of records already saved.
QComboBox* Niveaus(QWidget* Ouder, const char* Naam) {
  auto* c = new QComboBox(Ouder);
  c->setObjectName(Naam);
  c->setProperty("Tag", 1);
  for (const char* t : {"Minimum", "Gemiddeld", "Maximum"}) c->addItem(NaarQString(t));
  return c;
}

// Overwrites all settings of the target pair with those of the source pair and stores the target
// at once. The target keeps its own key.
void KopieerPaar(int32_t Bloktype, int32_t VanType, int32_t NaarBloktype, int32_t NaarType) {
  // A pair copied onto itself is skipped, which lets the operator include the source train type
  // among the targets.
  if (Bloktype == NaarBloktype && VanType == NaarType) return;
  u_varfil::TFileBttt* van = u_varfil::LeesBttt(Sleutel(Bloktype, VanType));
  u_varfil::TFileBttt* naar = u_varfil::LeesBttt(Sleutel(NaarBloktype, NaarType));
  if (!van || !naar) return;
  naar->wtmin = van->wtmin;
  naar->wtmax = van->wtmax;
  naar->stopkans = van->stopkans;
  naar->extravert = van->extravert;
  naar->maxsnelheid = van->maxsnelheid;
  naar->gemsnelheid = van->gemsnelheid;
  naar->minsnelheid = van->minsnelheid;
  naar->maxstap = van->maxstap;
  naar->minstap = van->minstap;
  u_varfil::SchrijfBttt(naar);
}

}  // namespace

// The block type comes first: block type 3 with train type 12 gives "3|12". The bar keeps 1 with
// 23 apart from 12 with 3. Swapping the arguments addresses another pair.
std::string Sleutel(int32_t Bloktype, int32_t Treintype) {
  return std::to_string(Bloktype) + "|" + std::to_string(Treintype);
}

// Copies the settings of one train type to one or more others. Block type 0 as source stands for
// all block types; any other value copies a single source pair to DoelBloktype for each target
// train type.
void Synchroniseer(int32_t BronType, int32_t BronBloktype, const std::vector<int32_t>& DoelTypes,
                   int32_t DoelBloktype) {
  if (!u_varfil::LijstBtyp) return;
  for (int32_t doel : DoelTypes) {
    if (BronBloktype == 0) {
      // Each block type is copied to itself here and DoelBloktype is not used. From train type 4
      // to 5 and 6 with block types 1 and 2 this makes four copies: 1|4 to 1|5, 2|4 to 2|5, 1|4 to
      // 1|6 and 2|4 to 2|6.
      for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) {
        const int32_t b = u_varfil::LijstBtyp->Records(i)->id;
        KopieerPaar(b, BronType, b, doel);
      }
    } else {
      KopieerPaar(BronBloktype, BronType, DoelBloktype, doel);
    }
  }
}

// ============================================================ Tf_btsy

Tf_btsy::Tf_btsy(QWidget* Ouder) : QDialog(Ouder) {
  // Builds the dialog with empty lists; SynchroniseerClick of the maintenance window fills them
  // and puts the ids in the item data, where Uitvoeren reads them.
  setObjectName("f_btsy");
  setWindowTitle(NaarQString("Synchroniseer gegevens trein- en bloktype"));
  auto* f = new QFormLayout(this);
  cmb_treintypes = new QComboBox(this);
  cmb_bloktypes = new QComboBox(this);
  lst_treintypes = new QListWidget(this);
  lst_treintypes->setSelectionMode(QAbstractItemView::MultiSelection);
  lst_bloktypes = new QListWidget(this);
  f->addRow(NaarQString("Van treintype"), cmb_treintypes);
  f->addRow(NaarQString("Van bloktype ('--alle--' = alle bloktypes)"), cmb_bloktypes);
  f->addRow(NaarQString("Naar treintype (meerdere keuzes mogelijk)"), lst_treintypes);
  // The \xE9 bytes are the ANSI code for an e with acute accent, and NaarQString makes Unicode of
  // them. A hex escape runs on as long as hex digits follow, so a letter from a to f directly
  // behind it would be swallowed.
  f->addRow(NaarQString("Naar bloktype (slecht \xE9\xE9n keuze mogelijk)"), lst_bloktypes);
  auto* uitvoeren = new QPushButton(NaarQString("Uitvoeren van synchronisatie"), this);
  auto* sluiten = new QPushButton(NaarQString("Sluiten"), this);
  f->addRow(uitvoeren, sluiten);
  // The dialog closes only after a completed copy. After an error message it stays open with the
  // choices as they were.
  connect(uitvoeren, &QPushButton::clicked, this, [this] {
    if (Uitvoeren()) accept();
  });
  connect(sluiten, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmb_bloktypes, &QComboBox::currentIndexChanged, this, [this] { ZetRegels(); });
  pop_treintypes = new QMenu(this);
  pop_alles = pop_treintypes->addAction(NaarQString("Selecteer alles"));
  pop_niets = pop_treintypes->addAction(NaarQString("Selecteer niets"));
  connect(pop_alles, &QAction::triggered, lst_treintypes, &QListWidget::selectAll);
  connect(pop_niets, &QAction::triggered, lst_treintypes, &QListWidget::clearSelection);
  lst_treintypes->setContextMenuPolicy(Qt::CustomContextMenu);
  // The list reports the position relative to its viewport, so the viewport does the mapping to
  // the screen. The menu items are updated first, to match the selection of this moment.
  connect(lst_treintypes, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    pop_treintypesPopup();
    pop_treintypes->popup(lst_treintypes->viewport()->mapToGlobal(p));
  });
}

// Offers only what would change something: with 5 lines, "Selecteer alles" is off once all 5 are
// selected and "Selecteer niets" is off at 0. In an empty list both are off.
void Tf_btsy::pop_treintypesPopup() {
  const int gekozen = static_cast<int>(lst_treintypes->selectedItems().size());
  pop_alles->setEnabled(gekozen < lst_treintypes->count());
  pop_niets->setEnabled(gekozen > 0);
}

void Tf_btsy::ZetRegels() {
  // Row 0 is "--alle--", so a target block type makes sense only from row 1 on. Otherwise its
  // selection is cleared, so that no old choice stays visible in the disabled list.
  const bool een = cmb_bloktypes->currentIndex() > 0;
  lst_bloktypes->setEnabled(een);
  if (!een) lst_bloktypes->clearSelection();
}

// Makes all checks before the first copy, so a refused request changes no record.
bool Tf_btsy::Uitvoeren() {
  if (cmb_treintypes->currentIndex() < 0) {
    platform::Bericht("\"Van treintype\" moet nog worden gekozen!", platform::BerichtSoort::Fout, platform::mbOK);
    return false;
  }
  std::vector<int32_t> doelen;
  for (int i = 0; i < lst_treintypes->count(); ++i)
    if (lst_treintypes->item(i)->isSelected()) doelen.push_back(lst_treintypes->item(i)->data(Qt::UserRole).toInt());
  if (doelen.empty()) {
    platform::Bericht("Er moet minimaal \xE9\xE9n \"Naar treintype\" worden geselecteerd!", platform::BerichtSoort::Fout,
                      platform::mbOK);
    return false;
  }
  // Turns the first row, or no row, into 0, the value by which Synchroniseer recognises all block
  // types.
  const int32_t bron = cmb_bloktypes->currentIndex() > 0 ? cmb_bloktypes->currentData().toInt() : 0;
  int32_t doelBlok = 0;
  if (bron) {
    const auto gekozen = lst_bloktypes->selectedItems();
    if (gekozen.isEmpty()) {
      platform::Bericht("Er moet minimaal \xE9\xE9n \"Naar bloktype\" worden geselecteerd!", platform::BerichtSoort::Fout,
                        platform::mbOK);
      return false;
    }
    // This list is left in its default single selection mode, so the first selected item is the
    // only one.
    doelBlok = gekozen.first()->data(Qt::UserRole).toInt();
  }
  Synchroniseer(cmb_treintypes->currentData().toInt(), bron, doelen, doelBlok);
  platform::Bericht("Synchronisatie is uitgevoerd.", platform::BerichtSoort::Informatie, platform::mbOK);
  return true;
}

// ============================================================ Tf_bttt

Tf_bttt::Tf_bttt(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_bttt");
  setWindowTitle(NaarQString("Onderhouden gegevens per trein- & bloktype"));
  HeaderControl1->setText(NaarQString("Treintype"));
  // The pair to edit follows from a choice in two lists, so the operator can change its data here
  // but cannot add or remove records.
  ToevoegenToegestaan = false;
  VerwijderenToegestaan = false;
  AantalInKop = false;
  auto* links = static_cast<QVBoxLayout*>(Panel1->layout());
  auto* kop = new QLabel(NaarQString("Bloktype"), Panel1);
  kop->setFrameShape(QFrame::StyledPanel);
  lst_bloktype = new QListWidget(Panel1);
  lst_bloktype->setObjectName("lst_bloktype");
  lst_bloktype->setSortingEnabled(true);
  // Both widgets go in before the last item of the panel. With three items the label gets index 2;
  // count() is then 4, so the list gets index 3 and the old last item stays at the end.
  links->insertWidget(links->count() - 1, kop);
  links->insertWidget(links->count() - 1, lst_bloktype, 1);
  me_sync = m_edit->addAction(NaarQString("Synchroniseren"));
  me_sync->setObjectName("me_sync");
  connect(me_sync, &QAction::triggered, this, [this] { SynchroniseerClick(); });
  connect(lst_bloktype, &QListWidget::currentRowChanged, this, [this] { ToonPaar(); });
  connect(lst_bloktype, &QListWidget::itemDoubleClicked, this, [this] {
    if (IsWijzigenMogelijk()) ZetStatus(u_f_childini::kStatusWijzigen);
  });

  auto* f = new QFormLayout(tab_algemeen);
  // The minimum stops one below the limit of the maximum, so there is room for a higher maximum at
  // every minimum.
  spe_wtmin = BtttSpin(tab_algemeen, "spe_wtmin", 9998, 10);
  spe_wtmax = BtttSpin(tab_algemeen, "spe_wtmax", 9999, 10);
  spe_stopkns = BtttSpin(tab_algemeen, "spe_stopkns", 100, 5);
  spe_extravert = BtttSpin(tab_algemeen, "spe_extravert", 60, 1);
  f->addRow(NaarQString("&Wachttijd minimaal"), spe_wtmin);
  f->addRow(NaarQString("W&achttijd maximaal"), spe_wtmax);
  f->addRow(NaarQString("&Stopkans in %"), spe_stopkns);
  f->addRow(NaarQString("&Extra vertrekvertraging"), spe_extravert);
  chk_overrule = new QCheckBox(NaarQString("O&verschrijf snelheden trein- en/of bloktype"), tab_algemeen);
  chk_overrule->setObjectName("chk_overrule");
  chk_overrule->setProperty("Tag", 1);
  f->addRow(chk_overrule);
  spe_minsnelheid = BtttSpin(tab_algemeen, "spe_minsnelheid", 900, 5);
  spe_gemsnelheid = BtttSpin(tab_algemeen, "spe_gemsnelheid", 900, 5);
  spe_maxsnelheid = BtttSpin(tab_algemeen, "spe_maxsnelheid", 900, 5);
  f->addRow(NaarQString("Minimum snelheid"), spe_minsnelheid);
  f->addRow(NaarQString("Gemiddelde snelheid"), spe_gemsnelheid);
  f->addRow(NaarQString("Maximum snelheid"), spe_maxsnelheid);
  cmb_minstap = Niveaus(tab_algemeen, "cmb_minstap");
  cmb_maxstap = Niveaus(tab_algemeen, "cmb_maxstap");
  f->addRow(NaarQString("M&inimum snelheid (decoder)"), cmb_minstap);
  f->addRow(NaarQString("Maximum snelheid (dec&oder)"), cmb_maxstap);
  connect(chk_overrule, &QCheckBox::toggled, this, [this] {
    if (!vullen_) ZetRegels();
  });
  // Lets the maximum follow the minimum while typing: with a maximum of 30, a minimum of 40 lifts
  // the maximum to 40 and makes 40 its lower bound. While a record is being loaded this is off, so
  // that the stored values appear unchanged.
  connect(spe_wtmin, &QSpinBox::valueChanged, this, [this](int v) {
    if (vullen_) return;
    if (spe_wtmax->value() < v) spe_wtmax->setValue(v);
    spe_wtmax->setMinimum(v);
  });
  // The default shows the dialog modally. It is kept in a member, so another function can take its
  // place and drive the dialog without showing it.
  ToonSyncDialoog = [](Tf_btsy& d) { return d.exec() == QDialog::Accepted; };
}

void Tf_bttt::InitGegevens() {
  TabelCode = "bttt";
  // The fields are those of the pair record and not of the train type shown in the list, because
  // GeefVolgendExportRecord hands out pairs.
  VeldLijst =
      "typeid,,btypid,,wtmin,r,wtmax,r,stopkans,r,extravert,r,overrule,,minsnelheid,r,gemsnelheid,r,maxsnelheid,r,"
      "minstap,r,maxstap,r";
}

// Looks the record up by key each time instead of holding a pointer, and gives nil when no
// complete pair is chosen.
u_varfil::TFileBttt* Tf_bttt::Paar() const {
  return PaarSleutel.empty() ? nullptr : u_varfil::LeesBttt(PaarSleutel);
}

// Gives 0 when no row is current; ToonPaar and ToonGegevens take that as "no pair".
int32_t Tf_bttt::GekozenBloktype() const {
  const QListWidgetItem* i = lst_bloktype->currentItem();
  return i ? i->data(Qt::UserRole).toInt() : 0;
}

// Tells whether the chosen block type has vrijebaan set; ZetRegels then locks the waiting times
// and the stop chance at 0. Without a known block type the answer is false.
bool Tf_bttt::VrijeBaan() const {
  const u_varfil::TFileBtyp* b = u_varfil::ZoekRecord(GekozenBloktype(), u_varfil::LijstBtyp);
  return b && b->vrijebaan;
}

void Tf_bttt::VulBloktypes() {
  // Keeps the row signal quiet while the list is rebuilt, as ToonPaar would otherwise run on a
  // half-filled list. Callers must choose a row and refresh the fields themselves.
  const QSignalBlocker stil(lst_bloktype);
  lst_bloktype->clear();
  if (!u_varfil::LijstBtyp) return;
  for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) {
    const u_varfil::TFileBtyp* b = u_varfil::LijstBtyp->Records(i);
    auto* item = new QListWidgetItem(NaarQString(b->omschrijving), lst_bloktype);
    // The list sorts itself by description, so a row number says nothing about the position in
    // LijstBtyp. The id travels with the item and is the only link back.
    item->setData(Qt::UserRole, b->id);
  }
}

void Tf_bttt::NaZetLijst() {
  VulBloktypes();
  // A pair needs a row in both lists. If either is empty, the block type choice is cleared too and
  // ToonPaar shows an empty form.
  if (lst_records->count() > 0 && lst_bloktype->count() > 0) {
    const QSignalBlocker stil(lst_bloktype);
    lst_bloktype->setCurrentRow(0);
    lst_records->setCurrentRow(0);
  } else {
    lst_bloktype->setCurrentRow(-1);
  }
  ToonPaar();
}

void Tf_bttt::ActieToonWindow() {
  if (u_varfil::LijstBtyp && mdi_) {
    // Runs before the block types are listed and before the base class shows the window, so that
    // both work with the table as AanvullenBttt leaves it.
    mdi_->AanvullenBttt();
    VulBloktypes();
    const QSignalBlocker stil(lst_bloktype);
    if (lst_bloktype->count() > 0) lst_bloktype->setCurrentRow(0);
  }
  Tf_childini::ActieToonWindow();
}

void Tf_bttt::ActieVerbergWindow() {
  // After a change the stop parameters kept per locomotive are dropped, so that they do not
  // outlive the settings of this window. This is skipped while the main window is being destroyed,
  // and empty places in LokRijen are passed over.
  if (TabelGewijzigd && mdi_ && !mdi_->WordtVernietigd)
    for (u_lok::TLokRij* r : mdi_->LokRijen)
      if (r) u_lok::VergeetStopParameters(*r);
  PaarSleutel.clear();
  Tf_childini::ActieVerbergWindow();
}

void Tf_bttt::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bladeren = Status == u_f_childini::kStatusBladeren;
  // Choosing another block type changes PaarSleutel, and VerwerkRecord writes to the pair of that
  // key. Locking the list outside browsing prevents input for one pair from ending up in another.
  lst_bloktype->setEnabled(bladeren);
  me_sync->setEnabled(bladeren);
}

bool Tf_bttt::IsWijzigenMogelijk() { return lst_records->count() > 0 && lst_bloktype->count() > 0; }

void Tf_bttt::ZetInvoerVelden() {
  Tf_childini::ZetInvoerVelden();
  // Comes after the base class has set the fields, so the rules of this window have the last word.
  ZetRegels();
}

void Tf_bttt::ZetRegels() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen;
  for (QSpinBox* s : {spe_minsnelheid, spe_gemsnelheid, spe_maxsnelheid}) {
    s->setEnabled(bewerken && chk_overrule->isChecked());
    // Without the override the speeds are not just locked but set to 0, the value that stands for
    // "not overridden" in the record.
    if (!chk_overrule->isChecked()) s->setValue(0);
  }
  const bool vrij = VrijeBaan();
  for (QSpinBox* s : {spe_stopkns, spe_wtmax, spe_wtmin}) {
    s->setEnabled(bewerken && !vrij);
    if (vrij) {
      // The lower bound must go first: the maximum waiting time can have a bound of, say, 40 from
      // the minimum, and setValue(0) would then stop at 40.
      s->setMinimum(0);
      s->setValue(0);
    }
  }
}

void Tf_bttt::ToonPaar() {
  const auto* type = static_cast<const u_varfil::TFileType*>(HuidigRecord);
  PaarSleutel = type && GekozenBloktype() ? Sleutel(GekozenBloktype(), type->id) : std::string();
  ToonGegevens();
}

void Tf_bttt::ToonGegevens() {
  const auto* type = static_cast<const u_varfil::TFileType*>(HuidigRecord);
  // The key is made again here because this method is also called without ToonPaar, as after
  // synchronising. A missing train type or block type gives an empty key and so a form with
  // default values.
  PaarSleutel = type && GekozenBloktype() ? Sleutel(GekozenBloktype(), type->id) : std::string();
  vullen_ = true;
  const u_varfil::TFileBttt* p = Paar();
  // Removes the bound left by the pair shown before. With an old bound of 40, a stored maximum of
  // 20 would otherwise appear as 40.
  spe_wtmax->setMinimum(0);
  spe_wtmin->setValue(p ? p->wtmin : 0);
  spe_wtmax->setValue(p ? p->wtmax : 0);
  spe_stopkns->setValue(p ? p->stopkans : 0);
  spe_extravert->setValue(p ? p->extravert : 0);
  // The tick itself is not stored but derived from the speeds; VerwerkRecord saves zeros when it
  // is off, so it comes back unticked.
  chk_overrule->setChecked(p && (p->maxsnelheid != 0 || p->gemsnelheid != 0));
  spe_minsnelheid->setValue(p ? p->minsnelheid : 0);
  spe_gemsnelheid->setValue(p ? p->gemsnelheid : 0);
  spe_maxsnelheid->setValue(p ? p->maxsnelheid : 0);
  // There are three levels, so a higher stored value is shown as the last one. Without a pair the
  // range is at its widest, from Minimum to Maximum.
  cmb_minstap->setCurrentIndex(p ? std::min<int>(p->minstap, 2) : 0);
  cmb_maxstap->setCurrentIndex(p ? std::min<int>(p->maxstap, 2) : 2);
  vullen_ = false;
  ZetRegels();
}

// Checks all input before the record is touched. Each ToonFout returns at once with the field to
// correct, so a refused entry leaves the pair as it was.
void Tf_bttt::VerwerkRecord() {
  u_varfil::TFileBttt* p = Paar();
  if (!p) return;
  if (spe_wtmax->value() < spe_wtmin->value())
    return ToonFout("Maximumwachttijd mag niet kleiner zijn dan minimum!", spe_wtmin);
  // Applies only where waiting times can be entered; on a vrijebaan block type both are 0 by rule.
  // The value 1 is filled in as a proposal, but the operator still has to confirm it.
  if (spe_wtmax->isEnabled() && spe_wtmin->value() == 0 && spe_wtmax->value() == 0) {
    spe_wtmax->setValue(1);
    return ToonFout("Wachttijd maximaal moet minimaal 1 seconde bedragen!", spe_wtmax);
  }
  if (cmb_minstap->currentIndex() > cmb_maxstap->currentIndex())
    return ToonFout("De minimum snelheid (decoder) is groter dan de maximum snelheid (decoder)!", cmb_minstap);
  const int min = spe_minsnelheid->value(), gem = spe_gemsnelheid->value(), max = spe_maxsnelheid->value();
  // With the override on, the speeds must satisfy 1 <= minimum <= average <= maximum. For example
  // 40, 30, 80 is refused at the average, and 40, 60, 50 at the maximum.
  if (chk_overrule->isChecked()) {
    if (min == 0) return ToonFout("Minimum snelheid is niet ingevuld!", spe_minsnelheid);
    if (gem < min) return ToonFout("Gemiddelde snelheid mag niet kleiner zijn dan de minimum snelheid!", spe_gemsnelheid);
    if (max < gem) return ToonFout("Maximum snelheid mag niet kleiner zijn dan de gemiddelde snelheid!", spe_maxsnelheid);
  }
  // The casts lose nothing, because the fields limit their values: waiting times to 9999 and
  // speeds to 900 in 16 bits, the chance to 100 and the delay to 60 in 8 bits.
  p->wtmin = static_cast<uint16_t>(spe_wtmin->value());
  p->wtmax = static_cast<uint16_t>(spe_wtmax->value());
  p->stopkans = static_cast<uint8_t>(spe_stopkns->value());
  p->extravert = static_cast<uint8_t>(spe_extravert->value());
  p->minsnelheid = static_cast<uint16_t>(chk_overrule->isChecked() ? min : 0);
  p->gemsnelheid = static_cast<uint16_t>(chk_overrule->isChecked() ? gem : 0);
  p->maxsnelheid = static_cast<uint16_t>(chk_overrule->isChecked() ? max : 0);
  // A list without a choice has index -1, which would become 255 in a byte; it is stored as 0
  // instead.
  p->minstap = static_cast<uint8_t>(std::max(0, cmb_minstap->currentIndex()));
  p->maxstap = static_cast<uint8_t>(std::max(0, cmb_maxstap->currentIndex()));
  if (!u_varfil::SchrijfBttt(p)) return;
  const int rij = lst_records->currentRow();
  // The row shows the name of the train type, which editing a pair does not alter, so its present
  // text is handed on unchanged.
  RegelTekst = rij >= 0 ? NaarAnsi(lst_records->item(rij)->text()) : std::string();
  Tf_childini::VerwerkRecord();
}

void Tf_bttt::ToonCombinatie(int32_t Bloktype, int32_t Treintype) {
  // Another pair cannot be brought up during editing, as that would replace the unsaved input. The
  // message tells whether the requested pair is the one being edited.
  if (Status == u_f_childini::kStatusWijzigen) {
    platform::ToonMelding(PaarSleutel == Sleutel(Bloktype, Treintype)
                              ? "Deze gegevens worden reeds onderhouden!"
                              : "Er wordt reeds een andere combinatie trein-/bloktype onderhouden!");
    return;
  }
  if (lst_bloktype->count() == 0) VulBloktypes();
  int blok = -1, trein = -1;
  for (int i = 0; i < lst_bloktype->count(); ++i)
    if (lst_bloktype->item(i)->data(Qt::UserRole).toInt() == Bloktype) blok = i;
  // The items of this list carry the record pointer as a number, unlike the block type list, which
  // carries the id. Records has to be present to get the id from it.
  for (int i = 0; i < lst_records->count() && Records; ++i)
    if (Records->Nummer(reinterpret_cast<void*>(lst_records->item(i)->data(Qt::UserRole).value<quintptr>())) ==
        Treintype)
      trein = i;
  // Both lookups are done before the window is shown, so an unknown combination gives a message
  // and leaves window and selection alone.
  if (blok < 0) return platform::ToonMelding("Er is geen overeenkomstig bloktype gevonden.");
  if (trein < 0) return platform::ToonMelding("Er is geen overeenkomstig treintype gevonden.");
  ToonWindow(true);
  {
    // Showing the window puts the block type on the first row, so the choice is made after it. The
    // signal is held back here; lst_recordsClick does the refresh once both rows are right.
    const QSignalBlocker a(lst_bloktype);
    lst_bloktype->setCurrentRow(blok);
  }
  lst_records->setCurrentRow(trein);
  lst_recordsClick();
  if (Kader()->isMinimized()) Kader()->showNormal();
  Kader()->raise();
}

bool Tf_bttt::event(QEvent* e) {
  if (static_cast<int>(e->type()) == u_vensterfabriek::WM_ToonCombinatie) {
    auto* b = static_cast<platform::TBericht*>(e);
    // The sender puts the block type in LParam and the train type in WParam. The cast to TBericht
    // depends on this event type being sent as that class.
    ToonCombinatie(static_cast<int32_t>(b->LParam), static_cast<int32_t>(b->WParam));
    return true;
  }
  return Tf_childini::event(e);
}

void Tf_bttt::SynchroniseerClick() {
  if (!lst_records->currentItem() || !lst_bloktype->currentItem()) return;
  Tf_btsy d(this);
  for (int i = 0; i < lst_records->count() && Records; ++i) {
    const int32_t id =
        Records->Nummer(reinterpret_cast<void*>(lst_records->item(i)->data(Qt::UserRole).value<quintptr>()));
    // The same id goes into the source and the target list, so Uitvoeren can pass both on without
    // knowing the records.
    d.cmb_treintypes->addItem(lst_records->item(i)->text(), id);
    auto* item = new QListWidgetItem(lst_records->item(i)->text(), d.lst_treintypes);
    item->setData(Qt::UserRole, id);
  }
  d.cmb_treintypes->setCurrentIndex(lst_records->currentRow());
  // Must be added first with value 0: the dialog treats row 0 as "all block types" and each later
  // row as one specific type.
  d.cmb_bloktypes->addItem(NaarQString("--alle--"), 0);
  for (int i = 0; i < lst_bloktype->count(); ++i) {
    const int32_t id = lst_bloktype->item(i)->data(Qt::UserRole).toInt();
    d.cmb_bloktypes->addItem(lst_bloktype->item(i)->text(), id);
    auto* item = new QListWidgetItem(lst_bloktype->item(i)->text(), d.lst_bloktypes);
    item->setData(Qt::UserRole, id);
  }
  d.cmb_bloktypes->setCurrentIndex(0);
  d.ZetRegels();
  QPointer<Tf_bttt> zelf(this);
  ToonSyncDialoog(d);
  // The pair on display can itself have been a target of the copy, so the fields are read again,
  // also after a cancelled dialog.
  if (zelf) ToonGegevens();
}

// ---- Export: every pair ----

int Tf_bttt::GeefAantalRecords() {
  // Counts each train type with each block type: 5 train types and 4 block types give 20 pairs.
  return (u_varfil::LijstType ? u_varfil::LijstType->Count() : 0) * lst_bloktype->count();
}

void Tf_bttt::StartExport() { ExportPositie = 0; }

void* Tf_bttt::GeefVolgendExportRecord() {
  const int blokken = lst_bloktype->count();
  if (blokken == 0 || ExportPositie >= GeefAantalRecords() || lst_records->count() == 0) return nullptr;
  // Splits the running position into a pair, with the block type changing fastest. With 4 block
  // types, position 9 is train type row 2 and block type row 1, both counted from 0.
  const int trein = ExportPositie / blokken, blok = ExportPositie % blokken;
  ++ExportPositie;
  // The count comes from the train type table but the rows from the list. When the list is
  // shorter, the export ends here instead of reading past its last row.
  if (trein >= lst_records->count() || !Records) return nullptr;
  const int32_t type =
      Records->Nummer(reinterpret_cast<void*>(lst_records->item(trein)->data(Qt::UserRole).value<quintptr>()));
  return u_varfil::LeesBttt(Sleutel(lst_bloktype->item(blok)->data(Qt::UserRole).toInt(), type));
}

}  // namespace u_f_bttt
