// The popup of a text and its properties dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <algorithm>
#include <cstdio>

#include "ansi.h"
#include "u_f_baan.h"
#include "u_f_text.h"
#include "u_varfil_overig.h"

namespace u_f_baan {

namespace {
QString Q(const std::string& t) { return platform::NaarQString(t); }

// Fills a list from a record table; an item carries the record's id, which KiesId and GekozenId
// work with. "N.v.t." with -1 comes first and is the sole entry when the table does not exist.
template <class Rec>
void VulRecords(QComboBox* Lijst, const std::unique_ptr<u_varfil::TLijst<Rec>>& Records) {
  Lijst->clear();
  Lijst->addItem(Q("N.v.t."), -1);
  if (!Records) return;
  for (int i = 0; i < Records->Count(); ++i) {
    const Rec* r = Records->Records(i);
    Lijst->addItem(Q(r->omschrijving), static_cast<int>(r->id));
  }
}
}  // namespace

// True sends a double click to the dialog instead of the edit field, and disables "Wijzig tekst".
// A text of kind 1 counts only when it has a '|' or a BlokText.
bool Tf_baan::OpentEigenschappen(const TTekst* Tekst) {
  const uint8_t c = Tekst->ToonTekstVan;
  return c == 2 || c == 3 || c == 12 || c == 16 ||
         (c == 1 && (Tekst->InvoerTekst.find('|') != std::string::npos || Tekst->BlokText != 0));
}

// Builds the menu once and afterwards only retargets it: PopTekst holds the text that the click
// handlers act on. False tells the caller to show no menu.
bool Tf_baan::pop_tekstPopup(TTekst* Tekst) {
  if (SoortActie != oaTekenen || !Tekst) return false;
  if (!pop_tekst) {
    pop_tekst = new QMenu(this);
    auto item = [this](const char* Tekst, void (Tf_baan::*Klik)()) {
      QAction* a = pop_tekst->addAction(Q(Tekst));
      QObject::connect(a, &QAction::triggered, this, [this, Klik] { (this->*Klik)(); });
      return a;
    };
    pop_teksteditItem = item("Wijzig tekst", &Tf_baan::pop_teksteditClick);
    pop_tekstpropItem = item("Eigenschappen", &Tf_baan::pop_tekstpropClick);
    pop_tekstcopyItem = item("Kopieer opmaak", &Tf_baan::pop_tekstcopyClick);
    pop_tekstpasteItem = item("Plak opmaak", &Tf_baan::pop_tekstpasteClick);
    pop_tekstdelItem = item("Verwijder", &Tf_baan::pop_tekstdelClick);
  }
  PopTekst = Tekst;
  pop_teksteditItem->setEnabled(!OpentEigenschappen(Tekst));
  // Becomes null by itself when the text it was copied from is deleted.
  pop_tekstpasteItem->setEnabled(!GekopieerdeOpmaak.isNull());
  return true;
}

void Tf_baan::pop_teksteditClick() {
  if (PopTekst) OpenTekstEdit(PopTekst);
}

// Keeps pointers, not values: PlakOpmaak reads the source when pasting, so changes made to it in
// between come along. Copied lines are dropped, so that the text is what remains copied.
void Tf_baan::pop_tekstcopyClick() {
  if (!PopTekst) return;
  GekopieerdeOpmaak = PopTekst.data();
  GekopieerdObject = PopTekst.data();
  GekopieerdeLijnen.clear();
}

void Tf_baan::pop_tekstpasteClick() {
  if (PopTekst && GekopieerdeOpmaak) PlakOpmaak(PopTekst, GekopieerdeOpmaak);
}

void Tf_baan::pop_tekstdelClick() {
  if (PopTekst) VerwijderActiefGeval(PopTekst.data());
}

// Fills the dialog from the text, shows it modally and, on acceptance only, writes the fields back
// and redraws. An open edit field is stored first, so the dialog starts from what was last typed.
void Tf_baan::pop_tekstpropClick() {
  QPointer<TTekst> t = PopTekst;
  if (!t) return;
  BewaarTekstEdit();
  // The dialog belongs to no window: when the program closes while it shows,
  // the designer and its texts may go, the dialog stays until it returns.
  u_f_text::Tf_text d;
  // Stays true until the controls are filled; new filling steps belong before it is cleared.
  d.Vullen = true;
  // 1. The block panels by number, "N.v.t." first.
  std::vector<std::pair<int32_t, int32_t>> blokken;   // number, id
  for (const TBlokBaanOH* b : BlokLijst) blokken.emplace_back(b->BlokNummer, b->BlokId);
  std::stable_sort(blokken.begin(), blokken.end());
  d.cmb_bloknr->addItem(Q("N.v.t."), -1);
  for (const auto& [nr, id] : blokken) d.cmb_bloknr->addItem(Q(std::to_string(nr)), id);
  VulRecords(d.cmb_telf, u_varfil::LijstTelf);
  VulRecords(d.cmb_opst, u_varfil::LijstOpst);
  VulRecords(d.cmb_aclo, u_varfil::LijstAclo);
  // 2. The text's own values.
  d.ALabel1->setFont(t->font());
  d.ALabel1->setPalette(t->palette());
  d.edt_tekst->setText(Q(t->InvoerTekst));
  // Angles are stored in tenths of a degree: 900 shows as 90 and is multiplied again on return, so
  // a stored 905 comes back as 900.
  d.spn_angle->setValue(t->Angle / 10);
  d.ALabel1->SetAngle(t->Angle);
  d.cmb_dubbelklik->addItem(Q("N.v.t."));
  for (int i = 0; i < tab_pagina->count(); ++i) d.cmb_dubbelklik->addItem(tab_pagina->tabText(i));
  // Item 0 is "N.v.t.", so page numbers shift by one: -1 becomes 0 and 2 becomes 3. The clamp
  // catches a page that no longer exists; with three tabs, 5 gives item 3, the last.
  d.cmb_dubbelklik->setCurrentIndex(std::clamp(t->TabNaar + 1, 0, d.cmb_dubbelklik->count() - 1));
  d.chk_opntekenen->setChecked(t->OpnTekenen);
  d.chk_specinfo->setChecked(t->SpecInfo);
  d.ZetCode(t->ToonTekstVan);
  u_f_text::Tf_text::KiesId(d.cmb_bloknr, t->BlokID);
  u_f_text::Tf_text::KiesId(d.cmb_telf, t->TelfID);
  u_f_text::Tf_text::KiesId(d.cmb_opst, t->OpstID);
  u_f_text::Tf_text::KiesId(d.cmb_aclo, t->AcloID);
  d.chk_back->setChecked(t->Back);
  d.cco_back->ZetKleur(t->BackColor);
  d.spn_breedte->setValue(t->Breedte);
  d.cco_rand->ZetKleur(t->RandKleur);
  d.chk_rand->setChecked(t->rand);
  d.cmb_bloktext->setCurrentIndex(std::min<int>(t->BlokText, d.cmb_bloktext->count() - 1));
  d.cmb_blokcolor->setCurrentIndex(std::min<int>(t->BlokColor, d.cmb_blokcolor->count() - 1));
  d.chk_hidenotext->setChecked(t->HideNoText);
  d.chk_blokhuidig->setChecked(t->BlokHuidig);
  d.chk_locstaatstil->setChecked(t->LocStaatStil);
  d.chk_logact->setChecked(LogischeActiesWaar);
  d.Vullen = false;

  // 3. Shown modally; the program may close meanwhile.
  QPointer<Tf_baan> zelf(this);
  const int uitslag = ToonDialoog(d);
  // Nothing of the designer or the text may be touched after the dialog until both are known to
  // exist.
  if (!zelf || !t || uitslag != QDialog::Accepted) return;

  t->FontNaam = platform::NaarAnsi(d.cmb_font->currentText());
  t->FontGrootte = static_cast<uint16_t>(d.spn_grootte->value());
  t->FontKleur = d.cco_kleur->Kleur();
  t->Bold = d.chk_bold->isChecked();
  t->Italic = d.chk_italic->isChecked();
  t->Underline = d.chk_underline->isChecked();
  t->StrikeOut = d.chk_strikeout->isChecked();
  t->PasFontToe();
  t->InvoerTekst = platform::NaarAnsi(d.edt_tekst->text());
  t->SetAngle(d.spn_angle->value() * 10);
  t->TabNaar = static_cast<int8_t>(d.cmb_dubbelklik->currentIndex() - 1);
  t->SetBack(d.chk_back->isChecked());
  // A disabled colour control counts as colour 0, whatever it still shows.
  t->SetBackColor(d.cco_back->isEnabled() ? d.cco_back->Kleur() : 0);
  t->SetBreedte(d.spn_breedte->value());
  t->OpnTekenen = d.chk_opntekenen->isChecked();
  t->SetRandKleur(d.cco_rand->isEnabled() ? d.cco_rand->Kleur() : 0);
  t->Setrand(d.chk_rand->isChecked());
  t->SpecInfo = d.chk_specinfo->isChecked();
  const uint8_t c = d.Code();
  t->ToonTekstVan = c;
  const int blok = u_f_text::Tf_text::GekozenId(d.cmb_bloknr);
  // Unlike the three links below, the block is kept for whatever kind is chosen.
  t->BlokID = blok > 0 ? blok : -1;
  // A link is kept only for a kind that uses it: changing from 2 to 12 sets TelfID to -1.
  t->TelfID = c == 2 ? u_f_text::Tf_text::GekozenId(d.cmb_telf) : -1;
  t->OpstID = (c == 3 || c == 13 || c == 16 || c == 17) ? u_f_text::Tf_text::GekozenId(d.cmb_opst) : -1;
  t->AcloID = c == 12 ? u_f_text::Tf_text::GekozenId(d.cmb_aclo) : -1;
  t->BlokText = static_cast<uint8_t>(std::max(0, d.cmb_bloktext->currentIndex()));
  t->BlokColor = static_cast<uint8_t>(std::max(0, d.cmb_blokcolor->currentIndex()));
  t->SetHideNoText(d.chk_hidenotext->isChecked());
  t->BlokHuidig = d.chk_blokhuidig->isChecked();
  t->LocStaatStil = d.chk_locstaatstil->isChecked();
  // Comes after the colours and BlokColor, since block colours replace the ones chosen in the
  // dialog.
  ZetBlokKleuren(t);
  t->WisTekstOpties();
  // The handler flips the shared value, so it runs only when the dialog differs from it, and
  // before ToonTekstWaarde reads that value.
  if (d.chk_logact->isChecked() != LogischeActiesWaar) pop_newlogactClick();
  ToonTekstWaarde(t);
  t->adjustSize();
  Gewijzigd();
}

}  // namespace u_f_baan
