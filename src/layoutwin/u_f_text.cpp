/*
 * Lets the operator edit one text of the drawing and repaints a sample label while the controls
 * change. A change that only affects the looks goes straight to ZetInLabel, which pushes the
 * control values into the label. A change that decides which controls apply goes through
 * ClickEnableItems, which settles the enabled state first and then ends in ZetInLabel. Both return
 * at once while Vullen is true, so a bulk fill or a chain of resets does not repaint halfway. OK
 * packs the input into a record, has u_f_baan judge it and closes only when no message comes back.
 */
#include "u_f_text.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"

namespace u_f_text {

namespace {
QString Q(const char* t) { return platform::NaarQString(t); }
const char* const kNvt = "N.v.t.";
}  // namespace

// The row order is what the operator sees, while Code is what gets stored as item data, so the two
// differ: row 4 carries code 16 and the last row, 17, carries code 12. Code that needs the source
// must therefore go by the data and not by the row. The size 18 is repeated in the header and has
// to change with the list.
const TTonenItem TonenItems[18] = {
    {0, "N.v.t."},
    {1, "Blok"},
    {2, "Telfunctie"},
    {3, "Blokgroep (wachttijd)"},
    {16, "Blokgroep (eerste locomotief)"},
    {17, "Blokgroep (tweede locomotief)"},
    {13, "Voorrangsregeling (blokgroep)"},
    {14, "Voorrangsregeling (algemeen)"},
    {4, "Kilometers"},
    {5, "CPU"},
    {6, "Cycli"},
    {7, "Rem"},
    {8, "Rijdend"},
    {15, "Locomotieven in verhoogde voorrang"},
    {9, "Handmatig geblokkeerde blokken"},
    {10, "Locomotieven met handmatige stop"},
    {11, "Wissels die defect zijn gezet"},
    {12, "Logische actie"},
};

// ---------------------------------------------------------------------------

TKleurKnop::TKleurKnop(QWidget* Ouder) : QPushButton(Ouder) {
  setFixedWidth(60);
  // OnWijziging is still empty here, so this first colour notifies nobody.
  ZetKleur(0);
  QObject::connect(this, &QPushButton::clicked, this, [this] { Kies(); });
}

// The callback also runs when the colour is set from code or stays the same. A caller that loads
// colours in bulk has to hold back the reaction itself, as FormShow does with Vullen.
void TKleurKnop::ZetKleur(platform::TColor Waarde) {
  kleur_ = Waarde;
  QPalette pal = palette();
  pal.setColor(QPalette::Button, platform::NaarQColor(Waarde));
  setPalette(pal);
  setAutoFillBackground(true);
  update();
  if (OnWijziging) OnWijziging();
}

void TKleurKnop::Kies() {
  // The colour dialog runs its own event loop, in which this button can be destroyed; the pointer
  // then turns null and the result is dropped. A cancelled dialog gives an invalid colour, which
  // leaves the old one in place.
  QPointer<TKleurKnop> zelf(this);
  const u_f_baan::TDialoogVlag vlag;
  const QColor c = QColorDialog::getColor(platform::NaarQColor(kleur_), this);
  if (zelf && c.isValid()) zelf->ZetKleur(platform::VanQColor(c));
}

// ---------------------------------------------------------------------------

Tf_text::Tf_text(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_text");
  setWindowTitle(Q("Eigenschappen van de tekst"));
  auto* hoofd = new QVBoxLayout(this);
  auto* rooster = new QGridLayout;
  hoofd->addLayout(rooster);
  int rij = 0;
  // Places a caption in column 0, the control in column 1 and an optional second one in column 2,
  // then moves to the next row. Rows filled without it must raise rij themselves, on their last
  // widget.
  auto regel = [&](const char* Kop, QWidget* w, QWidget* w2 = nullptr) {
    rooster->addWidget(new QLabel(Q(Kop)), rij, 0);
    rooster->addWidget(w, rij, 1);
    if (w2) rooster->addWidget(w2, rij, 2);
    ++rij;
  };

  edt_tekst = new QLineEdit;
  regel("&Tekst", edt_tekst);
  cmb_font = new QComboBox;
  // In an editable combo setCurrentText also accepts a name outside the list, so a font that is
  // not installed here still shows its own name.
  cmb_font->setEditable(true);
  cmb_font->addItems(QFontDatabase::families());
  spn_grootte = new QSpinBox;
  spn_grootte->setRange(1, 200);
  regel("&Lettertype", cmb_font, spn_grootte);
  cco_kleur = new TKleurKnop;
  regel("&Kleur", cco_kleur);
  auto* stijlen = new QWidget;
  auto* sl = new QHBoxLayout(stijlen);
  sl->setContentsMargins(0, 0, 0, 0);
  chk_bold = new QCheckBox(Q("&Vet"));
  chk_italic = new QCheckBox(Q("C&ursief"));
  chk_underline = new QCheckBox(Q("&Onderstreept"));
  chk_strikeout = new QCheckBox(Q("&Doorgehaald"));
  for (QCheckBox* c : {chk_bold, chk_italic, chk_underline, chk_strikeout}) sl->addWidget(c);
  regel("Stijl", stijlen);
  spn_angle = new QSpinBox;
  spn_angle->setRange(0, 360);
  regel("&Hoek", spn_angle);
  spn_breedte = new QSpinBox;
  spn_breedte->setRange(0, 9999);
  regel("&Breedte", spn_breedte);
  chk_back = new QCheckBox(Q("&Achtergrond"));
  cco_back = new TKleurKnop;
  rooster->addWidget(chk_back, rij, 1);
  rooster->addWidget(cco_back, rij++, 2);
  chk_rand = new QCheckBox(Q("&Rand"));
  cco_rand = new TKleurKnop;
  rooster->addWidget(chk_rand, rij, 1);
  rooster->addWidget(cco_rand, rij++, 2);
  cmb_dubbelklik = new QComboBox;
  regel("Dubbelklik naar &tabblad", cmb_dubbelklik);
  chk_opntekenen = new QCheckBox(Q("Altijd opnieuw tekenen"));
  chk_specinfo = new QCheckBox(Q("Informatieve tekst"));
  rooster->addWidget(chk_opntekenen, rij, 1);
  rooster->addWidget(chk_specinfo, rij++, 2);
  cmb_tonen = new QComboBox;
  for (const TTonenItem& i : TonenItems) cmb_tonen->addItem(Q(i.Tekst), static_cast<int>(i.Code));
  regel("T&onen", cmb_tonen);
  cmb_bloknr = new QComboBox;
  regel("Bl&ok", cmb_bloknr);
  cmb_bloktext = new QComboBox;
  // The position in this list is the stored value, and the ranges in ZetInLabel, ClickEnableItems
  // and cmb_bloknrChange (1 to 3, 4 to 8, 6 to 8) count on it. An entry put in between would shift
  // them.
  for (const char* t : {"N.v.t.", "Locomotiefkenmerk", "Decodernummer", "Decodernummer + locomotiefkenmerk",
                        "Wachttijd locomotief", "Dynamische lengte / Bezettings %", "Treinlengte (trein)",
                        "Treinlengte (opgeslagen)", "Treinlengte (trein +  opgeslagen)"})
    cmb_bloktext->addItem(Q(t));
  regel("Bloktekst", cmb_bloktext);
  cmb_blokcolor = new QComboBox;
  // Positions act as two flags: 1 is the text colour, 2 the background, 3 both. ClickEnableItems
  // relies on this when the background is switched off: subtracting 2 turns 3 into 1 and 2 into 0.
  for (const char* t : {"N.v.t.", "Tekstkleur", "Achtergrondkleur", "Tekst- en achtergrondkleur"})
    cmb_blokcolor->addItem(Q(t));
  regel("Blokkleur", cmb_blokcolor);
  chk_hidenotext = new QCheckBox(Q("Verbergen zonder tekst"));
  chk_blokhuidig = new QCheckBox(Q("Huidig blok"));
  chk_locstaatstil = new QCheckBox(Q("Locomotief staat stil"));
  rooster->addWidget(chk_hidenotext, rij, 1);
  rooster->addWidget(chk_blokhuidig, rij++, 2);
  rooster->addWidget(chk_locstaatstil, rij++, 1);
  cmb_telf = new QComboBox;
  regel("Telfunctie", cmb_telf);
  cmb_opst = new QComboBox;
  regel("Blokgroep", cmb_opst);
  cmb_aclo = new QComboBox;
  chk_logact = new QCheckBox(Q("Waar"));
  regel("Logische actie", cmb_aclo, chk_logact);

  grp_voorbeeld = new QGroupBox(Q("Voorbeeld"));
  grp_voorbeeld->setMinimumSize(300, 120);
  // The label sits in the group box without a layout, which leaves ZetInLabel free to size and
  // centre it by hand.
  ALabel1 = new ALabel::TALabel(grp_voorbeeld);
  hoofd->addWidget(grp_voorbeeld);

  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(Q("OK"));
  but_cancel = new QPushButton(Q("Annuleren"));
  but_oke->setDefault(true);
  knoppen->addStretch();
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  hoofd->addLayout(knoppen);

  // Every change of the text, font, style, angle, width and colours redraws
  // the preview; combos only when the operator picks an entry.
  QObject::connect(edt_tekst, &QLineEdit::textChanged, this, [this] { ZetInLabel(); });
  QObject::connect(cmb_font, &QComboBox::currentTextChanged, this, [this] { ZetInLabel(); });
  for (QSpinBox* s : {spn_grootte, spn_angle, spn_breedte})
    QObject::connect(s, &QSpinBox::valueChanged, this, [this] { ZetInLabel(); });
  for (QCheckBox* c : {chk_bold, chk_italic, chk_underline, chk_strikeout})
    QObject::connect(c, &QCheckBox::toggled, this, [this] { ZetInLabel(); });
  cco_kleur->OnWijziging = [this] { cco_kleurChange(); };
  cco_back->OnWijziging = [this] { ZetInLabel(); };
  cco_rand->OnWijziging = [this] { ZetInLabel(); };
  // Unlike activated on the combos, toggled also fires when code changes the box. ClickEnableItems
  // unchecks some of these boxes itself and would call itself again if Vullen did not stop it.
  for (QCheckBox* c : {chk_back, chk_rand, chk_blokhuidig})
    QObject::connect(c, &QCheckBox::toggled, this, [this] { ClickEnableItems(); });
  for (QComboBox* c : {cmb_tonen, cmb_blokcolor, cmb_telf, cmb_opst, cmb_aclo})
    QObject::connect(c, &QComboBox::activated, this, [this] { ClickEnableItems(); });
  QObject::connect(cmb_bloknr, &QComboBox::activated, this, [this] { cmb_bloknrChange(); });
  QObject::connect(cmb_bloktext, &QComboBox::activated, this, [this] { cmb_bloknrChange(); });
  QObject::connect(chk_logact, &QCheckBox::toggled, this, [this] { chk_logactClick(); });
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// No selection reads as 0, the same as "N.v.t.".
uint8_t Tf_text::Code() const {
  const int i = cmb_tonen->currentIndex();
  return i < 0 ? 0 : static_cast<uint8_t>(cmb_tonen->itemData(i).toInt());
}

void Tf_text::ZetCode(uint8_t Code) { cmb_tonen->setCurrentIndex(std::max(0, cmb_tonen->findData(static_cast<int>(Code)))); }

// An Id that is not found falls back to row 0; on an empty list the selection stays at -1.
void Tf_text::KiesId(QComboBox* Lijst, int Id) { Lijst->setCurrentIndex(std::max(0, Lijst->findData(Id))); }

int Tf_text::GekozenId(const QComboBox* Lijst) {
  const int i = Lijst->currentIndex();
  return i < 0 ? -1 : Lijst->itemData(i).toInt();
}

void Tf_text::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// The label is the source for font, size, colour and styles, so these must be set on ALabel1
// before the dialog is shown. The other controls are left as the caller filled them.
void Tf_text::FormShow() {
  const bool oud = Vullen;
  // Without this the first setter below would trigger ZetInLabel, which writes the old value of
  // the colour button into the label before its palette is read here.
  Vullen = true;
  const QFont f = ALabel1->font();
  cmb_font->setCurrentText(f.family());
  // A font sized in pixels reports -1 points; the spin box starts at 1.
  spn_grootte->setValue(std::max(1, f.pointSize()));
  cco_kleur->ZetKleur(platform::VanQColor(ALabel1->palette().color(QPalette::WindowText)));
  chk_bold->setChecked(f.bold());
  chk_italic->setChecked(f.italic());
  chk_underline->setChecked(f.underline());
  chk_strikeout->setChecked(f.strikeOut());
  // Puts back the earlier value instead of false. If a caller was still filling, the next call
  // returns at once and the preview waits.
  Vullen = oud;
  ClickEnableItems();
}

// Rebuilds the whole preview from the controls: first the text, then font, colours and border, and
// last the size and place, which depend on what came before.
void Tf_text::ZetInLabel() {
  if (Vullen) return;
  const uint8_t c = Code();
  const std::string invoer = platform::NaarAnsi(edt_tekst->text());
  const int blokText = cmb_bloktext->currentIndex();
  ALabel1->WisTekstOpties();
  // ZetTekst takes the sample value first and the typed text second. For a logical action the
  // value is an escape character followed by 1 or 0, from chk_logact.
  if (c == 12) {
    ALabel1->ZetTekst(std::string("\x1B") + (chk_logact->isChecked() ? "1" : "0"), invoer);
  } else if (c == 1 && blokText >= 4 && blokText <= 8) {
    // Block texts 4 to 8 use the chosen block's number as the sample value, or an empty one while
    // no block is chosen.
    const std::string nr =
        GekozenId(cmb_bloknr) > 0 ? platform::Trim(platform::NaarAnsi(cmb_bloknr->currentText())) : std::string();
    ALabel1->ZetTekst(nr, invoer);
  } else if (c != 0 && invoer.find('|') != std::string::npos) {
    // A text holding a '|' with some source chosen is also handed over as a pattern, with an empty
    // value. Anything else is shown literally.
    ALabel1->ZetTekst({}, invoer);
  } else {
    ALabel1->SetCaption(invoer);
  }
  // The label counts ten units to one in the box: 45 becomes 450.
  ALabel1->SetAngle(spn_angle->value() * 10);
  QFont f = ALabel1->font();
  f.setFamily(cmb_font->currentText());
  f.setPointSize(spn_grootte->value());
  f.setBold(chk_bold->isChecked());
  f.setItalic(chk_italic->isChecked());
  f.setUnderline(chk_underline->isChecked());
  f.setStrikeOut(chk_strikeout->isChecked());
  ALabel1->setFont(f);
  // A text that follows its block shows a free block's colours.
  platform::TColor font = cco_kleur->Kleur(), achter = cco_back->Kleur();
  // Works on local copies, so the colour buttons keep the operator's own choice. A combo without
  // selection counts as 0.
  u_f_baan::BlokKleuren(static_cast<uint8_t>(std::max(0, cmb_blokcolor->currentIndex())), font, achter);
  QPalette pal = ALabel1->palette();
  pal.setColor(QPalette::WindowText, platform::NaarQColor(font));
  ALabel1->setPalette(pal);
  ALabel1->SetBack(chk_back->isChecked());
  ALabel1->SetBackColor(achter);
  ALabel1->SetBreedte(spn_breedte->value());
  ALabel1->Setrand(chk_rand->isChecked());
  ALabel1->SetRandKleur(cco_rand->Kleur());
  // Must follow the text, font and width and precede the move, which needs the final size. In a
  // box 300 wide a label of 100 lands at x 100; one of 400 would give -50 and is held at 0, so its
  // start stays visible.
  ALabel1->adjustSize();
  // Centred in "Voorbeeld".
  ALabel1->move(std::max(0, (grp_voorbeeld->width() - ALabel1->width()) / 2),
                std::max(0, (grp_voorbeeld->height() - ALabel1->height()) / 2));
  ALabel1->update();
}

void Tf_text::cco_kleurChange() { ZetInLabel(); }

// Derives from the chosen source and the background box which controls apply, and resets those
// that do not, so no leftover choice reaches the check on OK. The order matters: a control is
// settled before the ones that depend on it.
void Tf_text::ClickEnableItems() {
  if (Vullen) return;
  const bool oud = Vullen;
  Vullen = true;   // the boxes unchecked below redraw once at the end
  const uint8_t c = Code();
  const bool back = chk_back->isChecked();
  // These four sources take a block group.
  const bool opst = c == 3 || c == 13 || c == 16 || c == 17;
  // Without a background no background colour can follow the block.
  if (!back && cmb_blokcolor->currentIndex() > 1) cmb_blokcolor->setCurrentIndex(cmb_blokcolor->currentIndex() - 2);
  cco_back->setEnabled(back && cmb_blokcolor->currentIndex() <= 1);
  chk_rand->setEnabled(back);
  if (!chk_rand->isEnabled()) chk_rand->setChecked(false);
  cco_rand->setEnabled(chk_rand->isEnabled() && chk_rand->isChecked());
  cmb_bloknr->setEnabled(c == 1);
  cmb_blokcolor->setEnabled(c == 1);
  cmb_bloktext->setEnabled(c == 1);
  cmb_telf->setEnabled(c == 2);
  cmb_opst->setEnabled(opst);
  cmb_aclo->setEnabled(c == 12);
  chk_logact->setEnabled(c == 12);
  chk_strikeout->setEnabled(c != 16);
  chk_opntekenen->setEnabled(!back);
  // A list that does not apply returns to its first row, and one without a selection gets that row
  // too. The block list is handled apart, so an enabled one without selection stays that way.
  for (QComboBox* l : {cmb_blokcolor, cmb_bloktext, cmb_telf, cmb_opst, cmb_aclo})
    if ((!l->isEnabled() && l->currentIndex() != 0) || l->currentIndex() < 0) l->setCurrentIndex(0);
  if (!cmb_bloknr->isEnabled()) cmb_bloknr->setCurrentIndex(0);
  // Read after the resets, so it is 0 for a source other than a block.
  const int bt = cmb_bloktext->currentIndex();
  chk_hidenotext->setEnabled(c == 1 && bt > 0);
  // The current block can only be asked for with the loco and decoder texts (1 to 3) and the train
  // lengths (6 to 8), not with waiting time or occupancy.
  chk_blokhuidig->setEnabled(chk_hidenotext->isEnabled() && ((bt >= 1 && bt <= 3) || (bt >= 6 && bt <= 8)));
  if (!chk_blokhuidig->isEnabled()) chk_blokhuidig->setChecked(false);
  chk_locstaatstil->setEnabled(chk_blokhuidig->isEnabled() && chk_blokhuidig->isChecked());
  for (QCheckBox* b : {chk_locstaatstil, chk_hidenotext, chk_opntekenen, chk_strikeout})
    if (!b->isEnabled()) b->setChecked(false);
  // Repeated because the loop may have reset the block colour. With a background and choice 2,
  // changing the source from block to "N.v.t." disables the button above, and only now does it
  // come back.
  cco_back->setEnabled(back && cmb_blokcolor->currentIndex() <= 1);
  // Has to come before ZetInLabel, which does nothing while Vullen is set.
  Vullen = oud;
  ZetInLabel();
}

// Serves both the block list and the block text list. For texts 1 to 3 it replaces what was typed:
// block 12 gives "12" for choice 2 and "Blok: 12" for 1 and 3.
void Tf_text::cmb_bloknrChange() {
  const int bt = cmb_bloktext->currentIndex();
  if (GekozenId(cmb_bloknr) > 0 && bt >= 1 && bt <= 3) {
    const std::string nr = platform::Trim(platform::NaarAnsi(cmb_bloknr->currentText()));
    edt_tekst->setText(platform::NaarQString(bt == 2 ? nr : "Blok: " + nr));
  }
  ClickEnableItems();
}

void Tf_text::chk_logactClick() { ZetInLabel(); }

void Tf_text::but_okeClick() {
  u_f_baan::TTekstInvoer i;
  i.Tekst = platform::NaarAnsi(edt_tekst->text());
  i.Code = Code();
  i.BlokText = static_cast<uint8_t>(std::max(0, cmb_bloktext->currentIndex()));
  i.Achtergrond = chk_back->isChecked();
  i.Hoek = spn_angle->value();
  // Blocks count as chosen from id 1, records of the other three lists from id 0. The -1 of
  // "N.v.t." fails both tests.
  i.BlokGekozen = GekozenId(cmb_bloknr) > 0;
  i.TelfGekozen = GekozenId(cmb_telf) >= 0;
  i.OpstGekozen = GekozenId(cmb_opst) >= 0;
  i.AcloGekozen = GekozenId(cmb_aclo) >= 0;
  bool fout = false;
  const std::string m = u_f_baan::ControleerTekstInvoer(i, &fout);
  if (m.empty()) {
    accept();
    return;
  }
  // The focus goes to the control that has to change.
  QWidget* plek = edt_tekst;
  // The control is found by the wording of the message, so these strings must stay equal to those
  // of ControleerTekstInvoer. The first is compared by its beginning only. A message that matches
  // none puts the focus on the text.
  if (m.rfind("Ongeldige waarde als hoek", 0) == 0)
    plek = spn_angle;
  else if (m == "Er is nog geen blok geselecteerd!")
    plek = cmb_bloknr;
  else if (m == "Er is nog geen telfunctie geselecteerd!")
    plek = cmb_telf;
  else if (m == "Er is nog geen blokgroep geselecteerd!")
    plek = cmb_opst;
  else if (m == "Er is nog geen logische actie geselecteerd!")
    plek = cmb_aclo;
  // The message box runs an event loop in which the dialog can be destroyed, and plek with it.
  QPointer<Tf_text> zelf(this);
  {
    const u_f_baan::TDialoogVlag vlag;
    if (fout)
      platform::Bericht(m, platform::BerichtSoort::Fout, platform::mbOK);
    else
      platform::ToonMelding(m);
  }
  if (zelf) plek->setFocus();
}

}  // namespace u_f_text
