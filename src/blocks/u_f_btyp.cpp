// The block types window.
#include "u_f_btyp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_lok_treintype.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace u_f_btyp {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// Makes a number field with its limits fixed at creation: a later setValue outside Min..Max lands
// on the nearest bound, so 950 in a 0..900 field becomes 900. Tag 1 is the same mark that
// ActieToonWindow gives the action boxes when they may be used, against 2 when they may not.
QSpinBox* Spin(QWidget* Ouder, const char* Naam, int Min, int Max, int Stap) {
  auto* s = new QSpinBox(Ouder);
  s->setObjectName(Naam);
  s->setProperty("Tag", 1);
  s->setRange(Min, Max);
  s->setSingleStep(Stap);
  return s;
}

QCheckBox* Vink(QWidget* Ouder, const char* Naam, const char* Tekst) {
  auto* c = new QCheckBox(NaarQString(Tekst), Ouder);
  c->setObjectName(Naam);
  c->setProperty("Tag", 1);
  return c;
}

}  // namespace

// Builds the fields once; the tabs own them as Qt parents, so nothing is deleted by hand. The
// handlers connected here all end in ZetRegels and stay silent while vullen_ is set.
Tf_btyp::Tf_btyp(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_btyp");
  setWindowTitle(NaarQString("Onderhouden bloktypes"));
  TabelNaam = "bloktype";
  auto* f = new QFormLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setObjectName("edi_omschrijving");
  edi_omschrijving->setProperty("Tag", 1);
  edi_omschrijving->setMaxLength(50);
  f->addRow(NaarQString("Omschrijving"), edi_omschrijving);
  chk_vrijebaan = Vink(tab_algemeen, "chk_vrijebaan", "&Blok in vrije baan");
  chk_altijdstop = Vink(tab_algemeen, "chk_altijdstop", "Altijd korte &stop");
  chk_spookbeperkt = Vink(tab_algemeen, "chk_spookbeperkt", "Ook beperkte spooktrein &detectie");
  chk_magkeren = Vink(tab_algemeen, "chk_magkeren", "&Keren treinstel/trekduw toegestaan");
  chk_negeeroptrek = Vink(tab_algemeen, "chk_negeeroptrek", "&Negeer vertrekvertraging");
  for (QCheckBox* c : {chk_vrijebaan, chk_altijdstop, chk_spookbeperkt, chk_magkeren, chk_negeeroptrek}) f->addRow(c);
  spn_maxsnlhd = Spin(tab_algemeen, "spn_maxsnlhd", 0, 900, 5);
  f->addRow(NaarQString("Maximum snelheid (0 = Nvt)"), spn_maxsnlhd);
  chk_overrule = Vink(tab_algemeen, "chk_overrule", "O&verschrijf snelheden treintype");
  f->addRow(chk_overrule);
  spn_gemsnlhd = Spin(tab_algemeen, "spn_gemsnlhd", 0, 900, 5);
  spn_minsnlhd = Spin(tab_algemeen, "spn_minsnlhd", 0, 900, 5);
  f->addRow(NaarQString("Gemiddelde snelheid"), spn_gemsnlhd);
  f->addRow(NaarQString("Minimum snelheid"), spn_minsnlhd);
  cmb_maxsnlhddec = new QComboBox(tab_algemeen);
  cmb_maxsnlhddec->setObjectName("cmb_maxsnlhddec");
  cmb_maxsnlhddec->setProperty("Tag", 1);
  for (const char* t : {"Minimum snelheid", "Gemiddelde snelheid", "Maximum snelheid"})
    cmb_maxsnlhddec->addItem(NaarQString(t));
  f->addRow(NaarQString("&Maximum snelheid (decoder)"), cmb_maxsnlhddec);
  // These three fields reach down to -1, unlike the speeds, so a stored -1 is shown and written
  // back unchanged.
  spn_voorrangnasec = Spin(tab_algemeen, "spn_voorrangnasec", -1, 9999, 5);
  spn_vrijetijd = Spin(tab_algemeen, "spn_vrijetijd", -1, 9999, 5);
  spn_minwtijdkeren = Spin(tab_algemeen, "spn_minwtijdkeren", -1, 9999, 5);
  f->addRow(NaarQString("Voor&rang verhogen na"), spn_voorrangnasec);
  f->addRow(NaarQString("Minimale vrije &tijd"), spn_vrijetijd);
  f->addRow(NaarQString("Keer vertr&aging"), spn_minwtijdkeren);

  tab_dynamisch = new QWidget(PageControl1);
  tab_dynamisch->setObjectName("tab_dynamisch");
  auto* g = new QGridLayout(tab_dynamisch);
  g->addWidget(new QLabel(NaarQString("Logische actie (waar: maximumsnelheid is geldig)"), tab_dynamisch), 0, 0, 1, 2);
  // The arrays count from 0 but the object names from 1: slot 0 is cmb_acloid1 with spn_aclomax1.
  for (int i = 0; i < 4; ++i) {
    cmb_acloid[static_cast<size_t>(i)] = new QComboBox(tab_dynamisch);
    cmb_acloid[static_cast<size_t>(i)]->setObjectName(QString("cmb_acloid%1").arg(i + 1));
    spn_aclomax[static_cast<size_t>(i)] =
        Spin(tab_dynamisch, ("spn_aclomax" + std::to_string(i + 1)).c_str(), 1, 999, 5);
    g->addWidget(cmb_acloid[static_cast<size_t>(i)], i + 1, 0);
    g->addWidget(spn_aclomax[static_cast<size_t>(i)], i + 1, 1);
    connect(cmb_acloid[static_cast<size_t>(i)], &QComboBox::currentIndexChanged, this, [this] {
      if (!vullen_) ZetRegels();
    });
  }
  PageControl1->addTab(tab_dynamisch, NaarQString("Dynamische snelheid"));
  // toggled also fires when setChecked changes the box from code, so without the vullen_ test
  // ToonGegevens would start the rules on half-filled fields.
  connect(chk_overrule, &QCheckBox::toggled, this, [this] {
    if (!vullen_) ZetRegels();
  });
  connect(chk_vrijebaan, &QCheckBox::toggled, this, [this] {
    if (!vullen_) ZetRegels();
  });
}

// VeldLijst is a run of pairs, a field name and an option that may be empty, so a field without an
// option still needs both commas. The names in VeldGroepen come back in VeldLijst and must stay
// the same in both.
void Tf_btyp::InitGegevens() {
  TabelCode = "btyp";
  VeldGroepen = "dynsnel,acloid|aclomax";
  VeldLijst =
      "omschrijving,,vrijebaan,,altijdstop,,spookbeperkt,,magkeren,,negeeroptrek,,overrule,,maxsnlhd,r,gemsnlhd,r,"
      "minsnlhd,r,maxsnlhddec,,voorrangnasec,r,vrijetijd,r,minwtijdkeren,r,dynsnel,,acloid,,aclomax,r,";
}

// Reads the state of the command station once, at activation; ZetRegels works with that value
// until the window is activated again. The action lists are filled before the base class takes
// over, because ToonGegevens looks up its ids in them.
void Tf_btyp::ActieToonWindow() {
  CentraleAan = mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked();
  ZetToevoegenToegestaan(!CentraleAan);
  VerwijderenToegestaan = !CentraleAan;
  PageControl1->setTabVisible(PageControl1->indexOf(tab_dynamisch), u_varia::Uitgebreid);
  for (QComboBox* c : cmb_acloid) {
    // clear and the first addItem both change the current index. Unblocked, that would run
    // ZetRegels, which sets the limit of a slot without an action to 999.
    const QSignalBlocker stil(c);
    c->clear();
    // Without the extended mode the list stays empty and its index -1, which the tests on
    // currentIndex() > 0 treat the same as "N.v.t.".
    c->setProperty("Tag", u_varia::Uitgebreid ? 1 : 2);
    if (!u_varia::Uitgebreid) continue;
    // "N.v.t." must stay the first item: index 0 means no action throughout this window.
    c->addItem(NaarQString("N.v.t."), 0);
    if (u_varfil::LijstAclo)
      for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
        c->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving), u_varfil::LijstAclo->Records(i)->id);
  }
  Tf_childini::ActieToonWindow();
}

// The own rules come after the base class, so they have the last word on which fields are open.
void Tf_btyp::ZetInvoerVelden() {
  Tf_childini::ZetInvoerVelden();
  ZetRegels();
}

// Besides enabling fields this also changes their values, so it may run only when all fields hold
// the data of one record. The values it sets belong to fields without a handler here, so it does
// not call itself again.
void Tf_btyp::ZetRegels() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  chk_vrijebaan->setEnabled(bewerken && !CentraleAan);
  spn_gemsnlhd->setEnabled(bewerken && chk_overrule->isChecked());
  spn_minsnlhd->setEnabled(bewerken && chk_overrule->isChecked());
  // Zero speeds are what ToonGegevens reads as "no override", so clearing the box has to clear
  // both speeds too.
  if (!chk_overrule->isChecked()) {
    spn_gemsnlhd->setValue(0);
    spn_minsnlhd->setValue(0);
  }
  chk_altijdstop->setEnabled(bewerken && chk_vrijebaan->isChecked());
  if (!chk_vrijebaan->isChecked()) chk_altijdstop->setChecked(false);
  for (size_t i = 0; i < 4; ++i) {
    const bool actie = u_varia::Uitgebreid && cmb_acloid[i]->currentIndex() > 0;
    cmb_acloid[i]->setEnabled(bewerken && u_varia::Uitgebreid);
    spn_aclomax[i]->setEnabled(bewerken && actie);
    // A slot without an action gets 999. With an action the limit is brought down to the maximum
    // of the type: 999 becomes 140 when the maximum is 140. A maximum of 0 means no limit and
    // leaves the value alone.
    if (!actie)
      spn_aclomax[i]->setValue(999);
    else if (spn_maxsnlhd->value() >= 1 && spn_aclomax[i]->value() > spn_maxsnlhd->value())
      spn_aclomax[i]->setValue(spn_maxsnlhd->value());
  }
}

// Only a copy passes the shown record along as the source; any other kind of insertion passes
// null.
void* Tf_btyp::InsertRecord(uint8_t Soort) {
  return u_varfil::LeesBtyp("", Soort == u_f_childini::kStatusKopie ? Bloktype() : nullptr);
}

// Fills the fields from the record, or from a default-constructed one when there is none. The
// handlers are held off until the last field is set; then ZetRegels runs once over the complete
// set.
void Tf_btyp::ToonGegevens() {
  vullen_ = true;
  const u_varfil::TFileBtyp* r = Bloktype();
  const u_varfil::TFileBtyp leeg;
  const u_varfil::TFileBtyp& b = r ? *r : leeg;
  edi_omschrijving->setText(NaarQString(b.omschrijving));
  chk_vrijebaan->setChecked(b.vrijebaan);
  chk_altijdstop->setChecked(b.altijdstop);
  chk_spookbeperkt->setChecked(r ? b.spookbeperkt : false);
  // Without a record the box is on, whatever default the record type itself has.
  chk_magkeren->setChecked(r ? b.magkeren : true);
  chk_negeeroptrek->setChecked(b.negeeroptrek);
  // A stored limit of 999 or more is shown as 0, the "Nvt" of the label; 140 stays 140.
  spn_maxsnlhd->setValue(b.maxsnlhd >= 999 ? 0 : b.maxsnlhd);
  // The override is not stored as a flag of its own: it follows from either speed being other than
  // 0.
  chk_overrule->setChecked(b.gemsnlhd != 0 || b.minsnlhd != 0);
  spn_gemsnlhd->setValue(b.gemsnlhd);
  spn_minsnlhd->setValue(b.minsnlhd);
  cmb_maxsnlhddec->setCurrentIndex(r ? std::min<int>(b.maxsnlhddec, 2) : -1);
  spn_voorrangnasec->setValue(b.voorrangnasec);
  spn_vrijetijd->setValue(b.vrijetijd);
  spn_minwtijdkeren->setValue(b.minwtijdkeren);
  for (size_t i = 0; i < 4; ++i) {
    const int id = u_varia::Uitgebreid && r ? b.acloid[i] : 0;
    // findData gives -1 for an action that is no longer in the list. The slot then falls back to
    // "N.v.t." with limit 999 instead of keeping a stray index.
    const int plaats = id >= 1 ? cmb_acloid[i]->findData(id) : 0;
    cmb_acloid[i]->setCurrentIndex(std::max(0, plaats));
    spn_aclomax[i]->setValue(plaats > 0 ? b.aclomax[i] : 999);
  }
  vullen_ = false;
  ZetRegels();
}

// Does all checks before the first assignment, so refused input leaves the record as it was. Then
// it fills the record, writes it, and passes changed dynamic limits on to the blocks.
void Tf_btyp::VerwerkRecord() {
  u_varfil::TFileBtyp* r = Bloktype();
  if (!r) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  const int max = spn_maxsnlhd->value(), gem = spn_gemsnlhd->value(), min = spn_minsnlhd->value();
  // The three tests together demand 1 <= minimum <= average <= maximum: 40, 80 and 140 pass. A
  // maximum of 0 fails here, so an override needs a real maximum.
  if (chk_overrule->isChecked()) {
    if (min == 0) return ToonFout("Minimum snelheid is niet ingevuld!", spn_minsnlhd);
    if (gem < min) return ToonFout("Gemiddelde snelheid mag niet kleiner zijn dan de minimum snelheid!", spn_gemsnlhd);
    if (max < gem) return ToonFout("Maximum snelheid mag niet kleiner zijn dan de gemiddelde snelheid!", spn_maxsnlhd);
  }
  // The dynamic limit must lie strictly below the maximum: with 140, a limit of 140 is refused and
  // 139 accepted. Without a maximum there is nothing to compare with.
  if (u_varia::Uitgebreid && max >= 1)
    for (size_t i = 0; i < 4; ++i)
      if (cmb_acloid[i]->currentIndex() > 0 && spn_aclomax[i]->value() >= max)
        return ToonFout("De maximsnelheid moet kleiner zijn dan: " + std::to_string(max) + "!", spn_aclomax[i]);
  // Kept to see after the write whether the dynamic limits really changed; the fields of the
  // record are overwritten just below.
  const auto oudeActies = r->acloid;
  const auto oudeMax = r->aclomax;
  r->omschrijving = oms;
  r->vrijebaan = chk_vrijebaan->isChecked();
  r->altijdstop = r->vrijebaan && chk_altijdstop->isChecked();
  r->spookbeperkt = chk_spookbeperkt->isChecked();
  r->magkeren = chk_magkeren->isChecked();
  r->negeeroptrek = chk_negeeroptrek->isChecked();
  // No choice (-1) is stored as 0, the minimum speed.
  r->maxsnlhddec = static_cast<uint8_t>(std::max(0, cmb_maxsnlhddec->currentIndex()));
  r->maxsnlhd = static_cast<uint16_t>(max);
  r->gemsnlhd = static_cast<uint16_t>(chk_overrule->isChecked() ? gem : 0);
  r->minsnlhd = static_cast<uint16_t>(chk_overrule->isChecked() ? min : 0);
  r->voorrangnasec = spn_voorrangnasec->value();
  r->vrijetijd = spn_vrijetijd->value();
  r->minwtijdkeren = spn_minwtijdkeren->value();
  for (size_t i = 0; i < 4; ++i) {
    const bool actie = u_varia::Uitgebreid && cmb_acloid[i]->currentIndex() > 0;
    r->acloid[i] = actie ? cmb_acloid[i]->currentData().toInt() : 0;
    r->aclomax[i] = static_cast<uint16_t>(actie ? spn_aclomax[i]->value() : 999);
  }
  // When the write fails the list text and the blocks are left alone.
  if (!u_varfil::SchrijfBtyp(r)) return;
  RegelTekst = oms;
  Tf_childini::VerwerkRecord();
  // The blocks of this type take their dynamic limits anew.
  if (u_varia::Uitgebreid && (oudeActies != r->acloid || oudeMax != r->aclomax) && mdi_ && u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const u_varfil::TFileBlav* blav = u_varfil::LijstBlav->Records(i);
      // Blocks point to their type by id. A block that ZoekBlok does not find is passed over.
      if (blav->btypid != r->id) continue;
      if (u_varrdn::TBlok* b = mdi_->ZoekBlok(blav->id)) b->LeesBlokEigenschappen(*blav);
    }
}

// Refuses while the window of the train-type and block-type pairs is shown, since VerwijderRecord
// removes pairs from its table, and while a block still uses the type. The first such block ends
// the search and is named in the message.
bool Tf_btyp::MagVerwijderen() {
  const u_varfil::TFileBtyp* r = Bloktype();
  if (!r) return false;
  // The train-type and block-type window lists the records that go with it.
  if (mdi_ && mdi_->f_bttt && mdi_->f_bttt->Getoond) {
    platform::ToonMelding("Het venster \"Onderhouden gegevens per trein- && bloktype\" is nog geopend. Verwijderen "
                          "is in dit geval niet toegestaan!");
    return false;
  }
  if (u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const u_varfil::TFileBlav* b = u_varfil::LijstBlav->Records(i);
      if (b->btypid == r->id) {
        platform::Bericht("Verwijderen niet toegestaan. Komt nog \nvoor bij blok: " +
                              platform::Trim(std::to_string(b->bloknr)) + "!",
                          platform::BerichtSoort::Fout, platform::mbOK);
        return false;
      }
    }
  return true;
}

// A stored type goes together with its pairs and the references of the run records; a new one was
// not written yet and only leaves the list.
void Tf_btyp::VerwijderRecord() {
  u_varfil::TFileBtyp* r = Bloktype();
  if (r && Status != u_f_childini::kStatusNieuw) {
    // Runs from the back because a removal shifts the records behind it: going forward, removing
    // number 3 would bring number 4 to its place and skip it.
    if (u_varfil::LijstBttt)
      for (int i = u_varfil::LijstBttt->Count() - 1; i >= 0; --i)
        if (u_varfil::TFileBttt* t = u_varfil::LijstBttt->Records(i); t && t->btypid == r->id)
          u_varfil::VerwijderBttt(t);
    // Must come before the type itself is removed, since the run records are compared by pointer
    // to it.
    if (mdi_) {
      // The run records forget the type; their stop data are read anew.
      for (u_lok::TLokRij* rij : mdi_->LokRijen)
        if (rij && rij->LaatsteBloktype == r) u_lok::VergeetStopParameters(*rij);
    }
    if (!u_varfil::VerwijderBtyp(r)) return;
  } else if (r && u_varfil::LijstBtyp) {
    u_varfil::LijstBtyp->Delete(u_varfil::LijstBtyp->IndexOf(r));
  }
  // Cleared before the base class runs, so that Bloktype() no longer returns the removed record.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

}  // namespace u_f_btyp
