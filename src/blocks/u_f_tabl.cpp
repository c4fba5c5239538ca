/*
 * Edits the external panel records in a window with tabs. The choice lists are filled first;
 * showing a record then turns its fields into texts, choices and ticks, and storing checks the
 * input and turns it back. Ticks are kept in the record as comma separated keys, and the vectors
 * blokIds_, paren_ and routes_ hold the key of each row, so a list and its vector must be refilled
 * together and in the same order. A new record stays owned by the window until it has been
 * written, after which the table's list takes it over.
 */
#include "u_f_tabl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_tabl {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileTabl;

// Lines run downwards and wrap into a next column; the fixed cell of 80 by 18 pixels keeps the
// columns even, whatever the length of the texts.
TToviCheckListbox* TablLijst(QWidget* Ouder) {
  auto* l = new TToviCheckListbox(Ouder);
  l->setFlow(QListView::TopToBottom);
  l->setWrapping(true);
  l->setGridSize(QSize(80, 18));
  l->setProperty("Tag", 1);
  return l;
}

}  // namespace

// InitGegevens is called at the end from here, because a virtual call made while the base class is
// being constructed would not yet reach this class.
Tf_tabl::Tf_tabl(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_tabl");
  setWindowTitle(NaarQString("Onderhouden extern tableau"));
  TabelNaam = "extern tableau";
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setMaxLength(30);
  cmb_bediening = new QComboBox(tab_algemeen);
  cmb_bediening->addItems({NaarQString("Alleen stopopheffen"), NaarQString("1 knop bediening"), NaarQString("2 knops bediening")});
  spn_resettijd = new QSpinBox(tab_algemeen);
  // The upper limit of 60, here and at spn_maxblok, also keeps the values within the uint8_t that
  // VerwerkRecord casts them to.
  spn_resettijd->setRange(1, 60);
  cmb_bztpunt = new QComboBox(tab_algemeen);
  spn_maxblok = new QSpinBox(tab_algemeen);
  spn_maxblok->setRange(0, 60);
  for (QWidget* w : {static_cast<QWidget*>(edi_oms), static_cast<QWidget*>(cmb_bediening),
                     static_cast<QWidget*>(spn_resettijd), static_cast<QWidget*>(cmb_bztpunt),
                     static_cast<QWidget*>(spn_maxblok)})
    w->setProperty("Tag", 1);
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  form->addRow(NaarQString("&Bediening"), cmb_bediening);
  form->addRow(NaarQString("&Resettijd (in sec)"), spn_resettijd);
  form->addRow(NaarQString("B&ezetmeldpunt"), cmb_bztpunt);
  form->addRow(NaarQString("Maximaal aantal blokken tijdens zoeken route"), spn_maxblok);

  auto* blokken = new QWidget;
  PageControl1->addTab(blokken, NaarQString("Blokken"));
  auto* bl = new QVBoxLayout(blokken);
  lblblokken = new QLabel(NaarQString("&Geen automatisch vertrek vanuit blok(ken)"), blokken);
  chk_blokken = TablLijst(blokken);
  lblblkextra = new QLabel(NaarQString("&Extra blokken die ook in dit tableau worden gebruikt"), blokken);
  chk_blkextra = TablLijst(blokken);
  for (QWidget* w : {static_cast<QWidget*>(lblblokken), static_cast<QWidget*>(chk_blokken),
                     static_cast<QWidget*>(lblblkextra), static_cast<QWidget*>(chk_blkextra)})
    bl->addWidget(w);
  auto* richting = new QWidget;
  PageControl1->addTab(richting, NaarQString("Obv richting"));
  auto* rl = new QVBoxLayout(richting);
  lblvannaar = new QLabel(NaarQString("&Geen automatisch vertrek op basis van richting(en)"), richting);
  chk_vannaar = TablLijst(richting);
  rl->addWidget(lblvannaar);
  rl->addWidget(chk_vannaar);
  auto* routes = new QWidget;
  PageControl1->addTab(routes, NaarQString("Variabele treinroutes"));
  auto* tl = new QVBoxLayout(routes);
  lbltreinroute = new QLabel(NaarQString("&Uit te schakelen variabele treinroutes"), routes);
  chk_treinroute = TablLijst(routes);
  tl->addWidget(lbltreinroute);
  tl->addWidget(chk_treinroute);

  const std::pair<TToviCheckListbox*, QLabel*> paren[] = {
      {chk_blokken, lblblokken}, {chk_blkextra, lblblkextra}, {chk_vannaar, lblvannaar}, {chk_treinroute, lbltreinroute}};
  for (const auto& [lijst, label] : paren) {
    label->setBuddy(lijst);
    // The init captures copy both pointers, so the lambda stays valid after the loop variables are
    // gone.
    connect(lijst, &QListWidget::itemChanged, this, [lijst = lijst, label = label] { U_basis::ZetLabelAangevinkt(lijst, false, label); });
  }
  // A change made while lists are filled or a record is shown is ignored; otherwise showing a
  // record would run the user's path and put 5 in the reset time.
  connect(cmb_bediening, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_bedieningChange();
  });
  InitGegevens();
}

Tf_tabl::~Tf_tabl() = default;

TFileTabl* Tf_tabl::Huidig() const { return static_cast<TFileTabl*>(HuidigRecord); }

void Tf_tabl::InitGegevens() {
  TabelCode = "tabl";
  // Pairs of a field name and a mark, where the mark may be empty; the comma at the end is thus
  // the empty mark of maxblok. The names are those of the record fields that are shown and stored
  // here.
  VeldLijst = "omschrijving,,bediening,,resettijd,r,bztpunt,,blokken,cb,blkextra,cb,blokkenuit,cb,treinroute,,maxblok,";
}

// Rebuilds the choices from the current tables and drops the ticks, so a record has to be shown
// again afterwards. Signals are blocked per list, which keeps the added lines from updating the
// labels one by one.
void Tf_tabl::VulLijsten() {
  std::vector<std::string> nummers;
  blokIds_.clear();
  // After an exception the window goes on with the block numbers gathered so far, possibly none.
  // The same holds for the pairs below.
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &blokIds_);
  } catch (const std::exception&) {
  }
  for (TToviCheckListbox* l : {chk_blokken, chk_blkextra}) {
    QSignalBlocker stil(l);
    l->clear();
    for (const std::string& n : nummers) l->VoegToe(n);
  }
  u_prcfil::TVanNaarLijst paren;
  try {
    u_prcfil::BepaalBlokVanNaar(paren, false);
  } catch (const std::exception&) {
  }
  {
    QSignalBlocker stil(chk_vannaar);
    chk_vannaar->clear();
    paren_.clear();
    for (const auto& p : paren) {
      // A pair without a record is skipped for the list and for paren_ alike; adding it to just
      // one of them would shift the keys of the rows after it.
      if (!p.rec) continue;
      chk_vannaar->VoegToe(std::to_string(p.rec->BlokNrVan) + " -> " + std::to_string(p.rec->BlokNrNaar));
      // The line shows block numbers, the key holds block ids: from id 12 to id 15 becomes
      // "12|15". VerwerkRecord cuts the key at the bar to get the destination.
      paren_.push_back(std::to_string(p.rec->BlokIdVan) + "|" + std::to_string(p.rec->BlokIdNaar));
    }
  }
  {
    QSignalBlocker stil(chk_treinroute);
    chk_treinroute->clear();
    routes_.clear();
    if (u_varfil::LijstDrgl)
      for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i) {
        chk_treinroute->VoegToe(u_varfil::LijstDrgl->Records(i)->omschrijving);
        routes_.push_back(std::to_string(u_varfil::LijstDrgl->Records(i)->id));
      }
  }
  QSignalBlocker stil(cmb_bztpunt);
  cmb_bztpunt->clear();
  // Row 0 stands for "no point": a bztpunt of 0 is shown as this row, and VerwerkRecord stores 0
  // for it. The real points must therefore start at row 1.
  cmb_bztpunt->addItem(NaarQString("Lijst"));
  std::vector<std::string> punten;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &punten, 0, false);
  } catch (const platform::EAbort&) {
  }
  for (const std::string& p : punten) cmb_bztpunt->addItem(NaarQString(p));
}

// Replaces the route choices while the window may be in use. When a record is being changed or
// added, its ticks are carried over by id: with ids 3,7,9 and 7 ticked, new ids 7,9,12 give a tick
// on row 0. The tick of an id that is no longer offered disappears.
void Tf_tabl::ZetTreinroutes(const std::vector<std::string>& Namen, const std::vector<int32_t>& Ids) {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // The ticks must be read before routes_ is cleared, since they can only be translated with the
  // old keys.
  const std::string gekozen = bewerken ? Gekozen(chk_treinroute, routes_) : std::string();
  {
    QSignalBlocker stil(chk_treinroute);
    chk_treinroute->clear();
    routes_.clear();
    for (size_t i = 0; i < Namen.size() && i < Ids.size(); ++i) {
      chk_treinroute->VoegToe(Namen[i]);
      routes_.push_back(std::to_string(Ids[i]));
    }
  }
  // During editing only the ticks are put back, because ToonGegevens would overwrite the user's
  // other input with the record's values.
  if (bewerken)
    Vink(chk_treinroute, routes_, gekozen);
  else if (Getoond)
    ToonGegevens();
}

// The choices are filled before the base class acts, as ToonGegevens can only tick rows and find a
// point that are already in the lists.
void Tf_tabl::ActieToonWindow() {
  tonen_ = true;
  VulLijsten();
  tonen_ = false;
  Tf_childini::ActieToonWindow();
}

void Tf_tabl::ZetFocus() {
  Tf_childini::ZetFocus();
  for (QListWidget* l : {static_cast<QListWidget*>(chk_blokken), static_cast<QListWidget*>(chk_blkextra),
                         static_cast<QListWidget*>(chk_vannaar), static_cast<QListWidget*>(chk_treinroute)})
    KleurCheckListbox(l);
}

// Sets each row that has a key, on or off, so no tick of an earlier record remains. Keys 4,7,12
// with the text "7,12" tick rows 1 and 2. Whole keys are compared, so "1" does not match "12"; a
// key in the text without a row is passed over.
void Tf_tabl::Vink(TToviCheckListbox* Lijst, const std::vector<std::string>& Sleutels, const std::string& Tekst) {
  QSignalBlocker stil(Lijst);
  const auto gekozen = platform::Splits(Tekst, ',');
  for (size_t i = 0; i < Sleutels.size() && static_cast<int>(i) < Lijst->count(); ++i)
    Lijst->ZetAangevinkt(static_cast<int>(i), std::find(gekozen.begin(), gekozen.end(), Sleutels[i]) != gekozen.end());
}

// The reverse of Vink: rows 1 and 2 ticked with keys 4,7,12 give "7,12". The keys come in row
// order, not in the order of ticking, and no ticks give an empty text.
std::string Tf_tabl::Gekozen(TToviCheckListbox* Lijst, const std::vector<std::string>& Sleutels) const {
  std::string uit;
  for (size_t i = 0; i < Sleutels.size() && static_cast<int>(i) < Lijst->count(); ++i)
    if (Lijst->IsAangevinkt(static_cast<int>(i))) uit += (uit.empty() ? "" : ",") + Sleutels[i];
  return uit;
}

// Without a current record the controls get empty or lowest values. tonen_ is on throughout, so
// that setting the kind of operation does not count as a choice by the user.
void Tf_tabl::ToonGegevens() {
  tonen_ = true;
  const TFileTabl* r = Huidig();
  edi_oms->setText(r ? NaarQString(r->omschrijving) : QString());
  // A value above 2 shows the last choice. Without a record nothing is chosen, index -1, which
  // VerwerkRecord refuses.
  cmb_bediening->setCurrentIndex(r ? std::min<int>(r->bediening, 2) : -1);
  spn_resettijd->setValue(r ? r->resettijd : 1);
  // findText gives -1 for a point that is not in the list; the max below turns that into row 0.
  const int p = r && r->bztpunt != 0 ? cmb_bztpunt->findText(NaarQString(u_prcfil::BezetNaarString(r->bztpunt))) : 0;
  cmb_bztpunt->setCurrentIndex(std::max(0, p));
  spn_maxblok->setValue(r ? r->maxblok : 0);
  Vink(chk_blokken, blokIds_, r ? r->blokken : std::string());
  Vink(chk_blkextra, blokIds_, r ? r->blkextra : std::string());
  Vink(chk_vannaar, paren_, r ? r->blokkenuit : std::string());
  Vink(chk_treinroute, routes_, r ? r->treinroute : std::string());
  tonen_ = false;
}

// The reset time can be chosen only with index 1, "1 knop bediening". The Tag is set before the
// base class call, so that the call finds the value that fits the current choice.
void Tf_tabl::ZetInvoerVelden() {
  spn_resettijd->setProperty("Tag", cmb_bediening->currentIndex() == 1 ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
}

// The other kinds of operation have a fixed reset time of 5 seconds, the same value that
// VerwerkRecord stores for them.
void Tf_tabl::cmb_bedieningChange() {
  if (cmb_bediening->currentIndex() != 1) spn_resettijd->setValue(5);
  ZetInvoerVelden();
}

// The caller gets a bare pointer; nieuw_ keeps the ownership until VerwerkRecord hands it to the
// list or VerwijderRecord drops it.
void* Tf_tabl::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileTabl>();
  // The copy takes over the id as well, so the new id has to be assigned after this.
  if (Soort == u_f_childini::kStatusKopie && Huidig()) *nieuw_ = *Huidig();
  int hoogste = 0;
  if (u_varfil::LijstTabl)
    for (int i = 0; i < u_varfil::LijstTabl->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstTabl->Records(i)->id);
  // The search for a free number starts above the highest id in use: ids 1, 4 and 9 give a start
  // of 10. Without a list it starts at 1.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "tabl");
  return nieuw_.get();
}

// All checks come before the first assignment, so refused input leaves the record untouched. After
// that the fields are filled, the record is written and, if new, added to the list.
void Tf_tabl::VerwerkRecord() {
  TFileTabl* r = Huidig();
  if (!r || !u_varfil::LijstTabl) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (cmb_bediening->currentIndex() < 0) return ToonFout("Soort bediening nog opgeven!", cmb_bediening);
  // Both lists were filled from the same block numbers, so an equal row means the same block.
  for (int i = 0; i < chk_blokken->count() && i < chk_blkextra->count(); ++i)
    if (chk_blokken->IsAangevinkt(i) && chk_blkextra->IsAangevinkt(i)) {
      chk_blokken->setCurrentRow(i);
      chk_blkextra->setCurrentRow(i);
      return ToonFout("Blok " + NaarAnsi(chk_blokken->item(i)->text()) +
                          " is bij beide mogelijkheden van dit tabblad geselecteerd. Dit is niet toegestaan!",
                      chk_blokken);
    }
  // A ticked direction clashes with a tick on its destination block: for "12|15" the id 15 is
  // looked up in blokIds_, and the row found there must not be ticked in chk_blokken. A
  // destination without a row gives no clash.
  for (size_t i = 0; i < paren_.size(); ++i) {
    if (!chk_vannaar->IsAangevinkt(static_cast<int>(i))) continue;
    const std::string naar = paren_[i].substr(paren_[i].find('|') + 1);
    const auto b = std::find(blokIds_.begin(), blokIds_.end(), naar);
    if (b == blokIds_.end() || !chk_blokken->IsAangevinkt(static_cast<int>(b - blokIds_.begin()))) continue;
    return ToonFout("Blok " + NaarAnsi(chk_blokken->item(static_cast<int>(b - blokIds_.begin()))->text()) +
                        " is ook vastgelegd in tabblad \"Obv richting\". Het blok mag niet in beide mogelijkheden worden "
                        "geselecteerd!",
                    chk_vannaar);
  }
  // The whole record is kept, because the fields below are changed in place before it is known
  // whether writing succeeds.
  const TFileTabl oud = *r;
  r->omschrijving = oms;
  r->bediening = static_cast<uint8_t>(cmb_bediening->currentIndex());
  r->blokken = Gekozen(chk_blokken, blokIds_);
  r->blkextra = Gekozen(chk_blkextra, blokIds_);
  r->blokkenuit = Gekozen(chk_vannaar, paren_);
  r->treinroute = Gekozen(chk_treinroute, routes_);
  r->resettijd = static_cast<uint8_t>(r->bediening == 1 ? spn_resettijd->value() : 5);
  r->maxblok = static_cast<uint8_t>(spn_maxblok->value());
  r->bztpunt = cmb_bztpunt->currentIndex() > 0 ? u_prcfil::BezetNaarNummer(NaarAnsi(cmb_bztpunt->currentText())) : 0;
  // New means that nieuw_ still owns this very record; an existing record belongs to LijstTabl and
  // must not be added again.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfTabl(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  // The list takes ownership only after a successful write; after a failed one nieuw_ still holds
  // the record and the user can try again.
  if (nieuw) u_varfil::LijstTabl->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

// A panel stays as long as a logical action refers to its id; the first such action found is named
// in the message. Without a list of actions there is nothing to check.
bool Tf_tabl::MagVerwijderen() {
  if (!Tf_childini::MagVerwijderen()) return false;
  const TFileTabl* r = Huidig();
  if (!r || !u_varfil::LijstAclo) return true;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
    if (u_varfil::LijstAclo->Records(i)->tabl == r->id) {
      platform::Bericht("Verwijderen niet toegestaan. Dit extern tableau is nog bij logische actie \"" +
                            u_varfil::LijstAclo->Records(i)->omschrijving + "\" ingevuld!",
                        platform::BerichtSoort::Fout);
      return false;
    }
  return true;
}

// A record still being added is not in the table yet, so releasing it is enough. HuidigRecord is
// cleared before the base class runs, as it would otherwise keep pointing at a record that is
// gone.
void Tf_tabl::VerwijderRecord() {
  TFileTabl* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw)
    nieuw_.reset();
  else if (r && !u_varfil::VerwijderTabl(r))
    return;  // not deleted: the message was shown
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void RegistreerTableaus() {
  // The main window hands its panel routes to an open panel window.
  u_vensterfabriek::RegistreerOpener("vul_tableau_treinroutes", [](u_f_mdi::Tf_mdi& Mdi) {
    // Without an open panel window there is nothing to update: VulLijsten reads the routes itself
    // when the window is next shown.
    auto* w = dynamic_cast<Tf_tabl*>(Mdi.ZoekKindWindow("f_tabl"));
    if (!w) return;
    std::vector<std::string> namen;
    std::vector<int32_t> ids;
    for (const auto& keuze : Mdi.Treinroutes().TableauTreinroutes) {
      namen.push_back(keuze.Tekst);
      ids.push_back(keuze.Id);
    }
    w->ZetTreinroutes(namen, ids);
  });
  u_vensterfabriek::RegistreerTabelWindow("tabl", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_tabl(Mdi.MdiArea);
    // The list is looked up when the window opens, not at registration, and is only lent to the
    // window.
    w->ZetLijst(u_varfil::LijstTabl.get());
    return w;
  });
}

}  // namespace u_f_tabl
