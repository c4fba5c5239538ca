/*
 * Lets the user add, remove and edit the tracks of a turntable on a private drawing. The drawing
 * reports a selected track with a WM_DraaischijfSpoor event, after which ToonSpoor fills the
 * controls; the change handlers write each edit straight into the selected TItem. There is no undo
 * inside the dialog: the caller reads the tracks from Draaischijf1 only after OK. The flag bezig_
 * keeps the track number handler from calling itself.
 */
#include "u_f_drab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Draaischijf.h"
#include "TvSpin.h"
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_drab {

using Wissels::TDraaischijf;
using Wissels::TItem;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

Tf_drab::Tf_drab(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q("Tekenen van de draaischijf"));
  setModal(true);
  setFixedSize(460, 300);
  // A separate turntable, owned by the dialog as a Qt child, so edits do not touch the one being
  // configured.
  Draaischijf1 = new TDraaischijf(this);
  Draaischijf1->DraaischijfType = Wissels::dtDraai15;
  Draaischijf1->TekenUitgebreid = true;
  Draaischijf1->setGeometry(0, 0, 280, 280);
  auto label = [this](const char* t, int y) {
    auto* l = new QLabel(Q(t), this);
    l->setGeometry(290, y, 160, 16);
    return l;
  };
  label("Aansluitnummer", 4);
  edt_pootnr = new QLineEdit(this);
  edt_pootnr->setReadOnly(true);
  edt_pootnr->setGeometry(290, 20, 60, 20);
  label("&Spoornummer", 44);
  spn_spoornr = new TvSpin::TTvSpin(this);
  spn_spoornr->setRange(1, 48);
  spn_spoornr->setGeometry(290, 60, 60, 20);
  label("&Tekst", 84);
  edt_indi_basis = new QLineEdit(this);
  edt_indi_basis->setMaxLength(2);
  edt_indi_basis->setGeometry(290, 100, 40, 20);
  label("&Bezetmeldpunt", 124);
  cmb_bztpunt = new QComboBox(this);
  cmb_bztpunt->setGeometry(290, 140, 160, 20);
  chk_overkant = new QCheckBox(Q("&Overkant"), this);
  chk_overkant->setGeometry(290, 166, 100, 20);
  label("Tekst overkant", 188);
  edt_indi_over = new QLineEdit(this);
  edt_indi_over->setMaxLength(2);
  edt_indi_over->setGeometry(290, 204, 40, 20);
  but_new = new QPushButton(Q("Nieuw"), this);
  but_new->setGeometry(290, 232, 75, 25);
  but_delete = new QPushButton(Q("Verwijder"), this);
  but_delete->setGeometry(370, 232, 75, 25);
  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(290, 266, 75, 25);
  elementdialoog::ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(370, 266, 75, 25);
  elementdialoog::ZetHelp(but_cancel, elementdialoog::HelpCancel);
  connect(but_oke, &QPushButton::clicked, this, [this] { accept(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // valueChanged also fires when code sets the number, hence bezig_. The clicked, textEdited and
  // activated signals below come from the user only, so ToonSpoor can fill those controls without
  // writing back.
  connect(spn_spoornr, &QSpinBox::valueChanged, this, [this] { spn_spoornrChange(); });
  connect(chk_overkant, &QCheckBox::clicked, this, [this] { chk_overkantClick(); });
  connect(edt_indi_basis, &QLineEdit::textEdited, this, [this] { edt_indi_basisChange(); });
  connect(edt_indi_over, &QLineEdit::textEdited, this, [this] { edt_indi_overChange(); });
  connect(cmb_bztpunt, &QComboBox::activated, this, [this] { cmb_bztpuntChange(); });
  connect(but_new, &QPushButton::clicked, this, [this] { but_newClick(); });
  connect(but_delete, &QPushButton::clicked, this, [this] { but_deleteClick(); });
}

Tf_drab::~Tf_drab() = default;

void Tf_drab::ZetType(uint8_t t) {
  Draaischijf1->DraaischijfType = static_cast<Wissels::TDraaischijfType>(t);
  Draaischijf1->ZetTekenvenster();
}

// Runs here and not in the constructor, because the caller sets the type, tracks and occupancy
// names in between.
void Tf_drab::showEvent(QShowEvent* e) {
  WerkKnoppenBij(true);
  QDialog::showEvent(e);
}

// HeeftSporen is called before GekozenSpoor is tested, so a selection made by that call counts.
// Without a selected track the inputs are disabled and emptied.
void Tf_drab::WerkKnoppenBij(bool SelecteerEerste) {
  const bool aan = Draaischijf1->HeeftSporen(SelecteerEerste) && Draaischijf1->GekozenSpoor;
  spn_spoornr->setEnabled(aan);
  edt_indi_basis->setEnabled(aan);
  chk_overkant->setEnabled(aan);
  but_delete->setEnabled(aan);
  cmb_bztpunt->setEnabled(aan && cmb_bztpunt->count() > 0);
  edt_indi_over->setEnabled(aan && chk_overkant->isChecked());
  if (!aan) {
    bezig_ = true;
    spn_spoornr->setValue(spn_spoornr->minimum());
    bezig_ = false;
    chk_overkant->setChecked(false);
    cmb_bztpunt->setCurrentIndex(-1);
    edt_indi_basis->clear();
  }
  if (!edt_indi_over->isEnabled()) edt_indi_over->clear();
}

bool Tf_drab::event(QEvent* e) {
  if (static_cast<int>(e->type()) == Wissels::WM_DraaischijfSpoor) {
    ToonSpoor();
    return true;
  }
  return QDialog::event(e);
}

// Unknown or empty occupancy names show the first entry.
void Tf_drab::ToonSpoor() {
  TItem* t = Draaischijf1->GekozenSpoor;
  if (!t) return;
  edt_pootnr->setText(QString::number(t->Aansluitnummer));
  chk_overkant->setChecked(t->Overkant);
  edt_indi_basis->setText(platform::NaarQString(t->Tekst));
  edt_indi_over->setText(platform::NaarQString(t->TekstOverkant));
  edt_indi_over->setEnabled(t->Overkant);
  int i = cmb_bztpunt->findText(platform::NaarQString(t->Bezetmeldpunt));
  cmb_bztpunt->setCurrentIndex(t->Bezetmeldpunt.empty() || i < 0 ? 0 : i);
  // setValue emits nothing when the number stays the same, so that case calls the handler
  // directly; both ways get the duplicate check and the repaint.
  if (spn_spoornr->value() != t->Spoornummer)
    spn_spoornr->setValue(t->Spoornummer);   // runs the change handler
  else
    spn_spoornrChange();
}

// Stores the number from the box in the selected track, or the next free one if another track has
// it.
void Tf_drab::spn_spoornrChange() {
  TItem* t = Draaischijf1->GekozenSpoor;
  if (bezig_ || !t) return;
  bezig_ = true;
  int s = spn_spoornr->value();
  // Numbers 24 apart exclude each other: if another track has 5, then both 5 and 29 are taken.
  auto bezet = [&](int p) {
    for (TItem* a : Draaischijf1->Sporen)
      if (a != t && (a->Spoornummer == p || a->Spoornummer == p + 24 || a->Spoornummer == p - 24)) return true;
    return false;
  };
  t->Spoornummer = static_cast<uint8_t>(s);
  // Steps on in the direction the box was last turned, wrapping between 1 and 48. Going down from
  // 6 with 5 taken gives 4. After 48 steps every number has been tried and the search ends at the
  // one it began with.
  for (int n = 0; n < 48 && bezet(s); ++n) {
    if (spn_spoornr->OmlaagGedraaid)
      s = s <= 1 ? 48 : s - 1;
    else
      s = s >= 48 ? 1 : s + 1;
    t->Spoornummer = static_cast<uint8_t>(s);
  }
  spn_spoornr->setValue(s);
  bezig_ = false;
  Draaischijf1->update();
}

void Tf_drab::chk_overkantClick() {
  TItem* t = Draaischijf1->GekozenSpoor;
  if (!t) return;
  t->Overkant = chk_overkant->isChecked();
  Draaischijf1->update();
  edt_indi_over->setEnabled(t->Overkant);
  // clear() does not emit textEdited, so the track's own text has to be emptied separately.
  if (!t->Overkant && !edt_indi_over->text().isEmpty()) {
    edt_indi_over->clear();
    t->TekstOverkant.clear();
  }
}

void Tf_drab::edt_indi_basisChange() {
  if (TItem* t = Draaischijf1->GekozenSpoor) t->Tekst = platform::NaarAnsi(edt_indi_basis->text());
}

void Tf_drab::edt_indi_overChange() {
  if (TItem* t = Draaischijf1->GekozenSpoor) t->TekstOverkant = platform::NaarAnsi(edt_indi_over->text());
}

// The first entry stands for no occupancy point and is stored as an empty name.
void Tf_drab::cmb_bztpuntChange() {
  TItem* t = Draaischijf1->GekozenSpoor;
  if (!t) return;
  t->Bezetmeldpunt = cmb_bztpunt->currentIndex() <= 0 ? std::string() : platform::NaarAnsi(cmb_bztpunt->currentText());
}

// After adding, the number handler gives the selected track the number in the box, or the next
// free one.
void Tf_drab::but_newClick() {
  if (!Draaischijf1->VoegSpoorToe()) {
    platform::Bericht("Maximum aantal poten is bereikt!");
    return;
  }
  WerkKnoppenBij(false);
  spn_spoornrChange();
}

// Asks for the first track to be selected again, since the selected one has just been removed.
void Tf_drab::but_deleteClick() {
  if (!Draaischijf1->GekozenSpoor) return;
  Draaischijf1->VerwijderSpoor();
  WerkKnoppenBij(true);
}

}  // namespace u_f_drab
