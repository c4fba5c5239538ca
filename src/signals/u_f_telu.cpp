/*
 * Shows the counters as lines of value and name, and lets the operator set the value of a counter
 * whose waardebep is 0. VulLijst builds the lines from LijstTelf and records in regels_ which row
 * belongs to which id, so VerversTeller can rewrite one line without a refill. Selecting a line
 * loads the spin edit; a change there goes into the record and back to the line through
 * VerversTeller. While vullen_ is set, the signal handlers do nothing.
 */
#include "u_f_telu.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdio>

#include "U_basis.h"
#include "ansi.h"
#include "u_actievensters.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"

namespace u_f_telu {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::kIdRol;
using u_varfil::TFileTelf;

Tf_telu::Tf_telu(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area)
    : TUitkomstVenster(Area, "f_telu", u_vensterfabriek::WM_VerversTeller), mdi_(Mdi) {
  setWindowTitle(NaarQString("Uitkomst telfuncties"));
  auto* laag = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  lst_telfuncties = new QListWidget(this);
  lst_telfuncties->setObjectName("lst_telfuncties");
  regelLijst_ = lst_telfuncties;
  links->addWidget(lst_telfuncties, 1);
  auto* onder = new QHBoxLayout;
  lbl_uitkomst = new QLabel(NaarQString("Wijzig tellerstand"), this);
  spn_uitkomst = new QSpinBox(this);
  chk_alleenmut = new QCheckBox(NaarQString("Wijzigen"), this);
  onder->addWidget(lbl_uitkomst);
  onder->addWidget(spn_uitkomst);
  onder->addWidget(chk_alleenmut);
  links->addLayout(onder);
  laag->addLayout(links, 1);
  auto* rechts = new QVBoxLayout;
  but_oke = new QPushButton(NaarQString("Sluiten"), this);
  rechts->addWidget(but_oke);
  MaakFilter(rechts);
  laag->addLayout(rechts);
  ZetMinimaleBreedte(315);

  // The list, the check box and the spin edit must exist by now, because VulLijst uses all three.
  VulLijst(true);
  lst_telfunctiesClick();

  connect(but_oke, &QPushButton::clicked, this, [this] { Kader()->close(); });
  connect(chk_alleenmut, &QCheckBox::toggled, this, [this] {
    if (!vullen_) VulLijst(false);
  });
  connect(lst_telfuncties, &QListWidget::currentRowChanged, this, [this] {
    if (!vullen_) lst_telfunctiesClick();
  });
  connect(spn_uitkomst, &QSpinBox::valueChanged, this, [this] {
    if (!vullen_) spn_uitkomstChange();
  });
}

Tf_telu::~Tf_telu() = default;

std::string Tf_telu::RegelTekst(const TFileTelf& t) {
  char getal[16];
  // Left-aligned and padded to nine characters, so 42 is followed by seven spaces. The longest
  // 32-bit value takes eleven characters and still fits the buffer.
  std::snprintf(getal, sizeof getal, "%-9d", t.huidig);
  return std::string(getal) + "\t" + t.omschrijving;
}

void Tf_telu::VulLijst(bool Verzamel) {
  vullen_ = true;
  lst_telfuncties->clearSelection();
  lst_telfuncties->clear();
  regels_.clear();
  // Groups are gathered from all counters, before filtering, so a group stays on offer while its
  // lines are hidden.
  if (Verzamel) {
    std::vector<int> groepen;
    if (u_varfil::LijstTelf)
      for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) groepen.push_back(u_varfil::LijstTelf->Records(i)->groep);
    Filter.ZetGroepenInGebruik(groepen);
  }
  if (u_varfil::LijstTelf)
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
      const TFileTelf* t = u_varfil::LijstTelf->Records(i);
      if (!Filter.Toont(t->omschrijving, t->groep)) continue;
      if (chk_alleenmut->isChecked() && t->waardebep != 0) continue;
      auto* item = new QListWidgetItem(NaarQString(RegelTekst(*t)));
      item->setData(kIdRol, t->id);
      lst_telfuncties->addItem(item);
      // Rows count from 0: the third line added is stored as row 2. Skipped counters get no entry.
      regels_[t->id] = lst_telfuncties->count() - 1;
    }
  lst_telfuncties->setCurrentRow(-1);
  vullen_ = false;
  // Called directly because vullen_ held back the signal; with no line chosen it disables the spin
  // edit.
  lst_telfunctiesClick();
}

int32_t Tf_telu::GekozenTeller() const {
  QListWidgetItem* item = lst_telfuncties->currentItem();
  // A current row can be unselected, so both are checked.
  return item && item->isSelected() ? item->data(kIdRol).toInt() : -1;
}

void Tf_telu::KiesTeller(int32_t Id) {
  auto it = regels_.find(Id);
  if (it == regels_.end()) return;
  lst_telfuncties->setCurrentRow(it->second);
  lst_telfuncties->item(it->second)->setSelected(true);
}

void Tf_telu::lst_telfunctiesClick() {
  const TFileTelf* t = u_varfil::ZoekRecord(GekozenTeller(), u_varfil::LijstTelf);
  // While the spin edit is set it does not write back (setRange clamps and emits).
  QSignalBlocker stil(spn_uitkomst);
  if (!t) {
    spn_uitkomst->setRange(0, 0);
    spn_uitkomst->setValue(0);
    spn_uitkomst->setEnabled(false);
  } else {
    // A maximum below the minimum gives a single value: 5 and 3 become 5 to 5.
    spn_uitkomst->setRange(t->minwaarde, std::max(t->minwaarde, t->maxwaarde));
    spn_uitkomst->setValue(t->huidig);
    U_basis::ZetMaxLengte(spn_uitkomst);
    spn_uitkomst->setEnabled(t->waardebep == 0);
  }
  lbl_uitkomst->setEnabled(spn_uitkomst->isEnabled());
}

void Tf_telu::spn_uitkomstChange() {
  TFileTelf* t = u_varfil::ZoekRecord(GekozenTeller(), u_varfil::LijstTelf);
  if (!t || t->waardebep != 0) return;
  const int v = spn_uitkomst->value();
  // Needed for that widened range: with limits 5 and 3, the value 5 is not stored.
  if (v < t->minwaarde || v > t->maxwaarde) return;
  t->huidig = v;
  VerversTeller(t->id);
}

void Tf_telu::VerversTeller(int32_t Id) {
  auto it = regels_.find(Id);
  if (it == regels_.end()) return;
  const TFileTelf* t = u_varfil::ZoekRecord(Id, u_varfil::LijstTelf);
  if (!t) return;
  vullen_ = true;
  lst_telfuncties->item(it->second)->setText(NaarQString(RegelTekst(*t)));
  vullen_ = false;
  // After an operator's change the values already match, so the edit is left alone.
  if (GekozenTeller() == Id && spn_uitkomst->value() != t->huidig) {
    QSignalBlocker stil(spn_uitkomst);
    spn_uitkomst->setValue(t->huidig);
  }
}

void Tf_telu::FormActivate() {
  Tf_child::FormActivate();
  const int32_t id = u_vensterfabriek::NeemGekozenTeller();
  if (id >= 0) KiesTeller(id);
}

}  // namespace u_f_telu
