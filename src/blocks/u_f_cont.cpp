/*
 * Two table windows edit records: one the block checks, which watch a set of blocks, the other the
 * dynamic length settings between two blocks. In both, ToonGegevens copies the current record to
 * the fields, and VerwerkRecord copies the fields back, stores the record through u_varfil and
 * puts the old values back when storing fails. The flag tonen_ is up while code fills the fields,
 * so that the change handlers react to the user alone. The block checks also tie in with the
 * running model: saving adjusts checks that are counting down, and deleting detaches the blocks.
 * The register function at the end links both windows to their table codes and lists.
 */
#include "u_f_cont.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"

namespace u_f_cont {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileBdyn;
using u_varfil::TFileCont;

// Cuts a comma list into trimmed ids and drops empty pieces: "4, 12,,7" gives "4", "12" and "7".
// Callers compare whole ids, so "1" does not match inside "12".
std::vector<std::string> ContIds(const std::string& t) {
  std::vector<std::string> uit;
  for (const std::string& s : platform::Splits(t, ','))
    if (!platform::Trim(s).empty()) uit.push_back(platform::Trim(s));
  return uit;
}

}  // namespace

// ---- Block checks ----

Tf_cont::Tf_cont(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_cont");
  setWindowTitle(NaarQString("Onderhouden blokcontroles"));
  TabelNaam = "blokcontrole";
  auto* form = new QFormLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setMaxLength(30);
  lbl_blokken = new QLabel(NaarQString("&Blokken"), tab_algemeen);
  lst_blokken = new TToviCheckListbox(tab_algemeen);
  lst_blokken->setObjectName("lst_blokken");
  lst_blokken->setFlow(QListView::TopToBottom);
  lst_blokken->setWrapping(true);
  lst_blokken->setGridSize(QSize(50, 18));
  lbl_blokken->setBuddy(lst_blokken);
  edi_melding = new QLineEdit(tab_algemeen);
  edi_melding->setMaxLength(120);
  spn_tijdstat = new QSpinBox(tab_algemeen);
  spn_tijdstat->setRange(0, 9999);
  spn_tijdstat->setSingleStep(10);
  spn_tijdstat->setSuffix(NaarQString(" sec (0 = n.v.t.)"));
  spn_meldstil = new QSpinBox(tab_algemeen);
  spn_meldstil->setRange(0, 999);
  spn_meldstil->setSingleStep(5);
  spn_meldstil->setSuffix(NaarQString(" sec (0 = n.v.t.)"));
  for (QWidget* w : {static_cast<QWidget*>(edi_omschrijving), static_cast<QWidget*>(lst_blokken),
                     static_cast<QWidget*>(edi_melding), static_cast<QWidget*>(spn_tijdstat),
                     static_cast<QWidget*>(spn_meldstil)})
    w->setProperty("Tag", 1);
  form->addRow(NaarQString("&Omschrijving"), edi_omschrijving);
  form->addRow(lbl_blokken, lst_blokken);
  form->addRow(NaarQString("&Te melden"), edi_melding);
  form->addRow(NaarQString("&Max tijd tussen wijziging"), spn_tijdstat);
  form->addRow(NaarQString("M&eld onrechte stilstand na"), spn_meldstil);
  // itemChanged also fires when code ticks a row, hence the test on tonen_.
  connect(lst_blokken, &QListWidget::itemChanged, this, [this] {
    if (!tonen_) lst_blokkenClickCheck();
  });
  InitGegevens();
}

Tf_cont::~Tf_cont() = default;

// The cast holds only because the list and InsertRecord put TFileCont records in HuidigRecord. The
// result is null when there is no current record.
TFileCont* Tf_cont::Huidig() const { return static_cast<TFileCont*>(HuidigRecord); }

// Without a main window or without its ma_centrale action this counts as off.
bool Tf_cont::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_cont::InitGegevens() {
  TabelCode = "cont";
  // Names and markers alternate, so an empty marker still needs its comma. The two numeric fields
  // carry the marker "r".
  VeldLijst = "omschrijving,,blokken,,melding,,tijdstat,r,meldstil,r,";
}

// Rebuilds the rows of the list together with blokNrs_ and blokIds_. Row i, blokNrs_[i] and
// blokIds_[i] must stay the same block, because ticks are read and set by position alone.
void Tf_cont::VulBlokken() {
  blokNrs_.clear();
  blokIds_.clear();
  std::vector<std::string> ids;
  try {
    u_prcfil::BepaalBlokNummers(&blokNrs_, &ids);
  } catch (const std::exception&) {
  }
  for (const std::string& s : ids) blokIds_.push_back(std::atoi(s.c_str()));
  // Adding rows must not set off the itemChanged handler; the blocker lifts at the end of the
  // function.
  QSignalBlocker stil(lst_blokken);
  lst_blokken->clear();
  for (const std::string& n : blokNrs_) lst_blokken->VoegToe(n);
}

void Tf_cont::ActieToonWindow() {
  tonen_ = true;
  // The rows must exist before the base class shows the window, since ToonGegevens can tick only
  // blocks that are already in blokIds_.
  VulBlokken();
  tonen_ = false;
  // Adding and deleting are allowed only while CommunicatieAan is false, as measured at this
  // moment.
  ZetToevoegenToegestaan(!CommunicatieAan());
  VerwijderenToegestaan = !CommunicatieAan();
  Tf_childini::ActieToonWindow();
}

// The refill clears the rows and with them the ticks; ToonGegevens has to run afterwards to set
// them again.
void Tf_cont::NaZetLijst() {
  tonen_ = true;
  VulBlokken();
  tonen_ = false;
}

void Tf_cont::lst_blokkenClickCheck() {
  // The hint lists the ticked blocks; the label keeps its colour.
  U_basis::ZetLabelAangevinkt(lst_blokken, true, lbl_blokken);
}

void Tf_cont::ToonGegevens() {
  tonen_ = true;
  // With no current record the fields show the defaults of an empty record.
  const TFileCont leeg;
  const TFileCont& r = Huidig() ? *Huidig() : leeg;
  edi_omschrijving->setText(NaarQString(r.omschrijving));
  edi_melding->setText(NaarQString(r.melding));
  spn_tijdstat->setValue(r.tijdstat);
  spn_meldstil->setValue(r.meldstil);
  const auto aan = ContIds(r.blokken);
  {
    // One signal per row would refresh the label time and again; the single call after this block
    // does it once.
    QSignalBlocker stil(lst_blokken);
    for (size_t i = 0; i < blokIds_.size(); ++i)
      lst_blokken->ZetAangevinkt(static_cast<int>(i),
                                 std::find(aan.begin(), aan.end(), std::to_string(blokIds_[i])) != aan.end());
  }
  lst_blokkenClickCheck();
  tonen_ = false;
}

void Tf_cont::ZetInvoerVelden() {
  // The tag is set before the base version is called, so that call already finds the value that
  // fits the communication state.
  lst_blokken->setProperty("Tag", CommunicatieAan() ? 2 : 1);
  Tf_childini::ZetInvoerVelden();
  KleurCheckListbox(lst_blokken);
}

// The new record belongs to nieuw_ and is not in the list until VerwerkRecord has stored it. A
// second call frees the record of the first.
void* Tf_cont::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileCont>();
  if (Soort == u_f_childini::kStatusKopie && Huidig()) {
    *nieuw_ = *Huidig();
    // A copy takes over the settings but not the running state, which starts from zero.
    nieuw_->laatsteWijziging = 0;
    nieuw_->stilSinds = 0;
    nieuw_->teller = 0;
  }
  int hoogste = 0;
  if (u_varfil::LijstCont)
    for (int i = 0; i < u_varfil::LijstCont->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstCont->Records(i)->id);
  // The highest id in the list plus one is passed as the proposal: ids 3 and 8 give 9, an empty
  // list gives 1.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "cont");
  return nieuw_.get();
}

// The checks come first and leave the record untouched; an error message ends the method there.
// Only after they pass are the fields copied and stored.
void Tf_cont::VerwerkRecord() {
  TFileCont* r = Huidig();
  if (!r || !u_varfil::LijstCont) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  const std::string melding = platform::Trim(NaarAnsi(edi_melding->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving is verplicht!", edi_omschrijving);
  if (melding.empty()) return ToonFout("Ingave \"te melden\" is verplicht!", edi_melding);
  std::string blokken, dubbel;
  // Builds the id list in row order, such as "4,12", and meanwhile looks for the first ticked
  // block that another check already holds.
  for (int i = 0; i < lst_blokken->count() && i < static_cast<int>(blokIds_.size()); ++i) {
    if (!lst_blokken->IsAangevinkt(i)) continue;
    const std::string id = std::to_string(blokIds_[static_cast<size_t>(i)]);
    blokken += (blokken.empty() ? "" : ",") + id;
    for (int c = 0; c < u_varfil::LijstCont->Count() && dubbel.empty(); ++c) {
      const TFileCont* ander = u_varfil::LijstCont->Records(c);
      // Without this skip a saved check would clash with its own blocks.
      if (ander->id == r->id) continue;
      const auto leden = ContIds(ander->blokken);
      if (std::find(leden.begin(), leden.end(), id) != leden.end())
        dubbel = "Blok " + NaarAnsi(lst_blokken->item(i)->text()) + " komt ook voor bij controle: \"" + ander->omschrijving +
                 "\". Een blok mag slechts bij \xE9\xE9n controle voorkomen!";
    }
  }
  if (blokken.empty()) return ToonFout("Minimaal 1 blok selecteren!", lst_blokken);
  if (!dubbel.empty()) return ToonFout(dubbel, lst_blokken);
  // Zero means not applicable, so one of the two times must be above zero; otherwise the check
  // would have nothing to time.
  if (spn_tijdstat->value() == 0 && spn_meldstil->value() == 0)
    return ToonFout("Er moet een tijd worden ingevuld bij \"max tijd tussen wijziging\" of \"Meld onterechte stilstand "
                    "na\". Het is ook toegestaan om bij beide items iets in te vullen!",
                    spn_tijdstat);

  const TFileCont oud = *r;
  // Must be worked out before the record is overwritten. The texts are compared, so the same ids
  // in another order also count as a change.
  const bool blokkenAnders = blokken != r->blokken;
  r->omschrijving = oms;
  r->blokken = blokken;
  r->melding = melding;
  r->tijdstat = spn_tijdstat->value();
  r->meldstil = spn_meldstil->value();
  // Determined before the move below empties nieuw_.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfCont(r)) {
    *r = oud;  // not stored: the running check and the record stay as they were
    return;
  }
  // Ownership passes to the list only after storing succeeded. The lines below still use r, so the
  // list has to keep this same object.
  if (nieuw) u_varfil::LijstCont->Add(r->omschrijving, std::move(nieuw_));
  if (blokkenAnders) BlokkenGewijzigd = true;
  // A shorter time applies at once to the running check of this record.
  if (mdi_ && r->tijdstat > 0)
    for (auto& c : mdi_->Cyclusstappen().Controleblokken) {
      // A running check belongs to this record when one of its blocks points at the record.
      const bool vanDeze = std::any_of(c.Blokken.begin(), c.Blokken.end(), [r](u_varrdn::TBlok* b) { return b && b->Controle == r; });
      if (!vanDeze) continue;
      c.Tijd = r->tijdstat;
      // The countdown is only ever lowered. With a new time of 60, a countdown at 80 drops to 60
      // and one at 40 goes on from 40.
      if (r->tijdstat < c.Aftelling) c.Aftelling = r->tijdstat;
    }
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

void Tf_cont::VerwijderRecord() {
  TFileCont* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record was never stored or listed, so freeing it is enough.
    nieuw_.reset();
  } else if (r) {
    // The model points at the record from its blocks and its running check:
    // both let go of it before it is freed.
    std::vector<u_varrdn::TBlok*> los;
    // The blocks are collected first and detached only once VerwijderCont succeeds, so a refused
    // delete leaves their links intact.
    if (mdi_)
      for (u_varrdn::TBlok* b : mdi_->Blokken)
        if (b && b->Controle == r) los.push_back(b);
    if (!u_varfil::VerwijderCont(r)) return;  // not deleted: the message was shown, nothing changed
    for (u_varrdn::TBlok* b : los) b->Controle = nullptr;
    if (mdi_)
      std::erase_if(mdi_->Cyclusstappen().Controleblokken, [&](const auto& c) {
        // The blocks have lost their Controle pointer by now, so a running check is recognised by
        // its Record or by a block from the collected list.
        return c.Record == r || std::any_of(c.Blokken.begin(), c.Blokken.end(),
                           [&](u_varrdn::TBlok* b) { return std::find(los.begin(), los.end(), b) != los.end(); });
      });
    BlokkenGewijzigd = true;
  }
  // Cleared before the base class takes over, so that it does not find the deleted record as the
  // current one.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// The rebuild on closing is requested or withdrawn here, before the base class handles the close.
// It depends on whether a block set changed or a stored check was deleted.
void Tf_cont::FormClose(u_f_child::TSluitActie& Actie) {
  if (BlokkenGewijzigd)
    ZetHerbouwBijSluiten();
  else
    WisHerbouwBijSluiten();
  Tf_childini::FormClose(Actie);
}

// ---- Dynamic block length ----

Tf_bdyn::Tf_bdyn(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_bdyn");
  setWindowTitle(NaarQString("Blokken: dynamische lengte"));
  TabelNaam = "dynamisch blok";
  // Unlike the block checks, this window asks for the rebuild right away, whether or not something
  // changes.
  ZetHerbouwBijSluiten();
  // Records can only be edited here, not added or deleted.
  ZetToevoegenToegestaan(false);
  VerwijderenToegestaan = false;
  auto* form = new QFormLayout(tab_algemeen);
  edt_bloknrvan = new QLineEdit(tab_algemeen);
  edt_bloknrnaar = new QLineEdit(tab_algemeen);
  // The block numbers identify the record: ToonGegevens fills them, but VerwerkRecord never reads
  // them back.
  edt_bloknrvan->setProperty("Tag", 2);
  edt_bloknrnaar->setProperty("Tag", 2);
  chk_dynamisch = new QCheckBox(NaarQString("&Lengte dynamisch bepalen"), tab_algemeen);
  chk_controle = new QCheckBox(NaarQString("&Controle resterende lengte"), tab_algemeen);
  spn_margecm = new QSpinBox(tab_algemeen);
  spn_margecm->setRange(0, 255);  // a byte: never stored wrapped
  spn_margecm->setSuffix(" cm");
  chk_combwachttijd = new QCheckBox(NaarQString("&Gecombineerde wachttijd"), tab_algemeen);
  spn_percdoorrijden = new QSpinBox(tab_algemeen);
  spn_percdoorrijden->setRange(0, 100);
  spn_percdoorrijden->setSingleStep(5);
  form->addRow(NaarQString("Van blok"), edt_bloknrvan);
  form->addRow(NaarQString("Naar blok"), edt_bloknrnaar);
  form->addRow(chk_dynamisch);
  form->addRow(chk_controle);
  form->addRow(NaarQString("&Veiligheidsmarge"), spn_margecm);
  form->addRow(chk_combwachttijd);
  form->addRow(NaarQString("&Doorrijden bij (% of minder bezetting)"), spn_percdoorrijden);
  for (QWidget* w : {static_cast<QWidget*>(chk_dynamisch), static_cast<QWidget*>(chk_controle),
                     static_cast<QWidget*>(spn_margecm), static_cast<QWidget*>(chk_combwachttijd),
                     static_cast<QWidget*>(spn_percdoorrijden)})
    w->setProperty("Tag", 1);
  // A toggle by the user runs ZetInvoerVelden again, because the other fields depend on
  // chk_dynamisch.
  for (QCheckBox* c : {chk_dynamisch, chk_controle, chk_combwachttijd})
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!tonen_) ZetInvoerVelden();
    });
  InitGegevens();
}

TFileBdyn* Tf_bdyn::Huidig() const { return static_cast<TFileBdyn*>(HuidigRecord); }

namespace {

// Adapter that offers the typed list through the general record list interface. It does not own
// the list, which must outlive it.
class TBdynLijst : public u_f_childini::TRecordLijst {
 public:
  explicit TBdynLijst(const u_varfil::TLijst<TFileBdyn>* Lijst) : lijst_(Lijst) {}
  int Count() const override { return lijst_->Count(); }
  std::string Tekst(int i) const override { return lijst_->Strings(i); }
  void* Record(int i) const override { return lijst_->Records(i); }
  // Numbers count from 1, positions from 0: the first record has index 0 and number 1.
  int32_t Nummer(const void* r) const override { return lijst_->IndexOf(static_cast<const TFileBdyn*>(r)) + 1; }
  int IndexOf(const void* r) const override { return lijst_->IndexOf(static_cast<const TFileBdyn*>(r)); }

 private:
  const u_varfil::TLijst<TFileBdyn>* lijst_;
};

}  // namespace

// A null list is passed on as no list at all, so the adapter itself never holds a null pointer.
void Tf_bdyn::ZetBdynLijst(const u_varfil::TLijst<TFileBdyn>* Lijst) {
  ZetLijst(Lijst ? std::make_unique<TBdynLijst>(Lijst) : nullptr);
}

void Tf_bdyn::InitGegevens() {
  TabelCode = "bdyn";
  VeldLijst = "vannaar,,dynamisch,,controle,,margecm,r,combwachttijd,,percdoorrijden,r,";
}

// True only for an existing record with dynamic length on; a missing list or an index out of range
// gives false.
bool Tf_bdyn::IsRecordJuist(int Index) {
  const auto* r = Records && Index >= 0 && Index < Records->Count() ? static_cast<const TFileBdyn*>(Records->Record(Index)) : nullptr;
  return r && r->dynamisch;
}

void Tf_bdyn::ToonGegevens() {
  tonen_ = true;
  const TFileBdyn leeg;
  const TFileBdyn& r = Huidig() ? *Huidig() : leeg;
  // Without a record the block numbers stay blank instead of showing 0.
  edt_bloknrvan->setText(Huidig() ? QString::number(r.bloknrvan) : QString());
  edt_bloknrnaar->setText(Huidig() ? QString::number(r.bloknrnaar) : QString());
  chk_dynamisch->setChecked(r.dynamisch);
  chk_controle->setChecked(r.controle);
  spn_margecm->setValue(r.margecm);
  chk_combwachttijd->setChecked(r.combwachttijd);
  spn_percdoorrijden->setValue(r.percdoorrijden);
  tonen_ = false;
}

void Tf_bdyn::ZetInvoerVelden() {
  const bool aan = chk_dynamisch->isChecked();
  // Values are wiped only while editing or adding, and not while ToonGegevens fills the fields, so
  // merely viewing a record changes nothing.
  const bool reset = (Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw) && !tonen_;
  for (QWidget* w : {static_cast<QWidget*>(chk_controle), static_cast<QWidget*>(spn_margecm),
                     static_cast<QWidget*>(chk_combwachttijd), static_cast<QWidget*>(spn_percdoorrijden)})
    w->setProperty("Tag", aan ? 1 : 2);
  // Unticking a box here fires toggled and enters this method again. That ends by itself, because
  // setting a box to the state it already has sends no signal.
  if (!aan && reset) {
    chk_controle->setChecked(false);
    chk_combwachttijd->setChecked(false);
    spn_margecm->setValue(0);
    spn_percdoorrijden->setValue(0);
  }
  Tf_childini::ZetInvoerVelden();
}

void Tf_bdyn::VerwerkRecord() {
  TFileBdyn* r = Huidig();
  if (!r) return;
  const TFileBdyn oud = *r;
  // With dynamic length off the dependent values are stored as false or 0, whatever the fields
  // hold: a margin of 20 cm is then saved as 0.
  r->dynamisch = chk_dynamisch->isChecked();
  r->controle = r->dynamisch && chk_controle->isChecked();
  r->combwachttijd = r->dynamisch && chk_combwachttijd->isChecked();
  // The cast to a byte loses nothing, as the spin boxes stop at 255 and 100.
  r->margecm = static_cast<uint8_t>(r->dynamisch ? spn_margecm->value() : 0);
  r->percdoorrijden = static_cast<uint8_t>(r->dynamisch ? spn_percdoorrijden->value() : 0);
  if (!u_varfil::SchrijfBdyn(r)) {
    *r = oud;
    return;
  }
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

// Must run before a window is requested by its table code. The lambdas read the list pointers when
// a window is made, not at registration.
void RegistreerControles() {
  u_vensterfabriek::RegistreerTabelWindow("cont", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_cont(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstCont.get());
    return w;
  });
  u_vensterfabriek::RegistreerTabelWindow("bdyn", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_bdyn(Mdi.MdiArea);
    w->ZetBdynLijst(u_varfil::LijstBdyn.get());
    return w;
  });
}

}  // namespace u_f_cont
