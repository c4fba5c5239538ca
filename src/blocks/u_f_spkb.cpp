/*
 * Edits the records that give an occupancy point two lines of description, with at most one record
 * for each point. HuidigRecord is the record on show: ToonGegevens copies it to the inputs, and
 * VerwerkRecord checks the inputs, writes them back and stores the record. A new record is owned
 * by nieuw_ until it has been stored, and then moves to LijstSpkb. While communication is on,
 * records cannot be added or deleted and the point itself is locked, because points of the running
 * model refer to these records.
 */
#include "u_f_spkb.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_vensterfabriek.h"

namespace u_f_spkb {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileSpkb;

}  // namespace

// InitGegevens comes last. The inputs get Tag 1 here; ZetInvoerVelden later changes it for the
// point.
Tf_spkb::Tf_spkb(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_spkb");
  setWindowTitle(NaarQString("Onderhouden beschrijving spookmeldingen"));
  TabelNaam = "beschrijving";
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  cmb_bztpunt = new QComboBox(tab_algemeen);
  edt_oms1 = new QLineEdit(tab_algemeen);
  edt_oms2 = new QLineEdit(tab_algemeen);
  for (QWidget* w : {static_cast<QWidget*>(cmb_bztpunt), static_cast<QWidget*>(edt_oms1), static_cast<QWidget*>(edt_oms2)})
    w->setProperty("Tag", 1);
  form->addRow(NaarQString("&Bezetmeldpunt"), cmb_bztpunt);
  form->addRow(NaarQString("Omschrijving - &1"), edt_oms1);
  form->addRow(NaarQString("Omschrijving - &2"), edt_oms2);
  InitGegevens();
}

Tf_spkb::~Tf_spkb() = default;

TFileSpkb* Tf_spkb::Huidig() const { return static_cast<TFileSpkb*>(HuidigRecord); }

bool Tf_spkb::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

// VeldLijst holds pairs: a field name and a second item that is empty here, so the final comma
// belongs to the last pair.
void Tf_spkb::InitGegevens() {
  TabelCode = "spkb";
  VeldLijst = "bztpunt,,oms1,,oms2,";
}

void Tf_spkb::ActieToonWindow() {
  std::vector<std::string> punten;
  // An abort while the points are gathered does not stop the window from opening: the list then
  // offers what was collected up to that moment.
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &punten, 0, false);
  } catch (const platform::EAbort&) {
  }
  {
    QSignalBlocker stil(cmb_bztpunt);
    cmb_bztpunt->clear();
    for (const std::string& p : punten) cmb_bztpunt->addItem(NaarQString(p));
  }
  // Both permissions are set before the base method runs, so that it already works with the state
  // for this showing.
  ZetToevoegenToegestaan(!CommunicatieAan());
  VerwijderenToegestaan = !CommunicatieAan();
  Tf_childini::ActieToonWindow();
}

bool Tf_spkb::MagWijzigen() {
  if (!u_varia::DemoDatabase) return true;
  platform::Bericht("In demo database mogen geen records worden gewijzigd!", platform::BerichtSoort::Fout);
  return false;
}

void Tf_spkb::ToonGegevens() {
  const TFileSpkb* r = Huidig();
  // Number 0 means that no point is set. A point that is not in the list gives -1 as well, so
  // nothing is selected and VerwerkRecord refuses the record until a point is chosen.
  const int i = r && r->bztpunt != 0 ? cmb_bztpunt->findText(NaarQString(u_prcfil::BezetNaarString(r->bztpunt))) : -1;
  cmb_bztpunt->setCurrentIndex(i);
  edt_oms1->setText(r ? NaarQString(r->oms1) : QString());
  edt_oms2->setText(r ? NaarQString(r->oms2) : QString());
}

void Tf_spkb::ZetInvoerVelden() {
  // The point gets Tag 2 while communication is on, before the base method runs; the description
  // lines keep Tag 1 and stay open for change.
  cmb_bztpunt->setProperty("Tag", CommunicatieAan() ? 2 : 1);
  Tf_childini::ZetInvoerVelden();
}

// A copy takes over all fields of the current record and then gets its own id. With ids 3 and 7 in
// use, 8 is proposed to GeefUniekNr. The copy still carries the point of its source, so it cannot
// be stored before another point is chosen.
void* Tf_spkb::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileSpkb>();
  if (Soort == u_f_childini::kStatusKopie && Huidig()) *nieuw_ = *Huidig();
  int hoogste = 0;
  if (u_varfil::LijstSpkb)
    for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstSpkb->Records(i)->id);
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "spkb");
  return nieuw_.get();
}

// All checks come before the first assignment to the record, so a refused input leaves it as it
// was. The second description line may stay empty.
void Tf_spkb::VerwerkRecord() {
  TFileSpkb* r = Huidig();
  if (!r || !u_varfil::LijstSpkb) return;
  if (cmb_bztpunt->currentIndex() < 0) return ToonFout("Ingave bezetmeldpunt verplicht!", cmb_bztpunt);
  const std::string oms1 = NaarAnsi(edt_oms1->text());
  if (platform::Trim(oms1).empty()) return ToonFout("Ingave omschrijving verplicht!", edt_oms1);
  const int32_t punt = u_prcfil::BezetNaarNummer(NaarAnsi(cmb_bztpunt->currentText()));
  // The record being edited is passed over, both by address and by id; otherwise saving it with an
  // unchanged point would be refused as a duplicate.
  for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i) {
    const TFileSpkb* ander = u_varfil::LijstSpkb->Records(i);
    if (ander != r && ander->id != r->id && ander->bztpunt == punt)
      return ToonFout("Dit bezetmeldpunt is reeds vastgelegd!", cmb_bztpunt);
  }
  const TFileSpkb oud = *r;
  r->bztpunt = punt;
  r->oms1 = oms1;
  r->oms2 = NaarAnsi(edt_oms2->text());
  // Must be determined before the move below, which leaves nieuw_ empty.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfSpkb(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  RegelTekst = u_prcfil::GeefSpookmeldingBezetTekst(r);
  // Only a stored record enters the list. Moving the pointer hands over ownership but leaves the
  // object where it is, so r and HuidigRecord stay valid.
  if (nieuw) u_varfil::LijstSpkb->Add(RegelTekst, std::move(nieuw_));
  Tf_childini::VerwerkRecord();
}

// A new record was never stored, so dropping nieuw_ is enough. For an existing one the points that
// refer to it are collected first, while r can still be compared, and released only after the
// deletion succeeded.
void Tf_spkb::VerwijderRecord() {
  TFileSpkb* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    // The occupancy point of the running model shows the record in its ghost
    // report: it lets go of it once it is deleted.
    std::vector<u_varrdn::TBezet*> los;
    if (mdi_)
      for (u_varrdn::TBezet* b : mdi_->Bezetmeldpunten)
        if (b && b->Beschrijving == r) los.push_back(b);
    if (!u_varfil::VerwijderSpkb(r)) return;
    for (u_varrdn::TBezet* b : los) b->Beschrijving = nullptr;
  }
  // The record is gone by now, so the pointer must be cleared before the base method runs.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// The function given here runs when the window is asked for; it binds the list after construction,
// once the inputs exist.
void RegistreerSpookbeschrijvingen() {
  u_vensterfabriek::RegistreerTabelWindow("spkb", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_spkb(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstSpkb.get());
    return w;
  });
}

}  // namespace u_f_spkb
