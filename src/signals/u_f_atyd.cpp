/*
 * Lets the user pick one time point in a modal dialog and turns it into a six-character text and
 * back. ZetTijdstip spreads a text over the widgets and GeefTijdstip builds the text from what
 * they hold. The enabled state of the hour box marks whether the hour counts: rbt_hoevaak sets it
 * from the radio buttons and GeefTijdstip reads it. rbt_hoevaak also overwrites the hour, so an
 * hour has to be filled in after it has run.
 */
#include "u_f_atyd.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cctype>

#include "ansi.h"

namespace u_f_atyd {

namespace {

bool TweeCijfers(const std::string& t, size_t p) {
  return std::isdigit(static_cast<unsigned char>(t[p])) && std::isdigit(static_cast<unsigned char>(t[p + 1]));
}

// Keeps the last two characters of the padded number: 7 becomes "007" and then "07".
std::string Twee(int n) {
  const std::string s = "00" + std::to_string(n);
  return s.substr(s.size() - 2);
}

}  // namespace

Tf_atyd::Tf_atyd(QWidget* Owner) : QDialog(Owner) {
  setObjectName("f_atyd");
  setWindowTitle(platform::NaarQString("Selecteer tijdstip(pen) voor actie"));
  setModal(true);
  auto* form = new QFormLayout(this);
  rbt_eenmaal = new QRadioButton(platform::NaarQString("E\xE9nmaal per 24 uur"), this);
  rbt_peruur = new QRadioButton(platform::NaarQString("Ieder uur"), this);
  spn_uur = new QSpinBox(this);
  spn_uur->setRange(0, 23);
  spn_minuut = new QSpinBox(this);
  spn_minuut->setRange(0, 59);
  cmb_tijdtype = new QComboBox(this);
  cmb_tijdtype->addItems({platform::NaarQString("Modeltijd"), platform::NaarQString("PC tijd")});
  but_oke = new QPushButton(platform::NaarQString("OK"), this);
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"), this);
  form->addRow(rbt_eenmaal);
  form->addRow(rbt_peruur);
  form->addRow(platform::NaarQString("Uur"), spn_uur);
  form->addRow(platform::NaarQString("Minuut"), spn_minuut);
  form->addRow(platform::NaarQString("Welke tijd"), cmb_tijdtype);
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  form->addRow(knoppen);
  connect(rbt_eenmaal, &QRadioButton::clicked, this, [this] { rbt_hoevaak(); });
  connect(rbt_peruur, &QRadioButton::clicked, this, [this] { rbt_hoevaak(); });
  connect(but_oke, &QPushButton::clicked, this, &QDialog::accept);
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
  ZetTijdstip({});
}

// The digit tests stand before each std::stoi, so it never gets text it cannot convert; "24:00m"
// and "12:60p" fail on their range.
void Tf_atyd::ZetTijdstip(const std::string& t) {
  // A stored text that does not read as a time point gives the defaults.
  const bool geldig = t.size() == 6 && t[2] == ':' && (t.substr(0, 2) == "**" || TweeCijfers(t, 0)) &&
                      TweeCijfers(t, 3) && std::stoi(t.substr(3, 2)) <= 59 &&
                      (t.substr(0, 2) == "**" || std::stoi(t.substr(0, 2)) <= 23);
  if (!geldig) {
    rbt_eenmaal->setChecked(true);
    // setChecked does not emit clicked, so this is called by hand; the 6 must follow it, as it
    // puts the hour at 0.
    rbt_hoevaak();
    spn_uur->setValue(6);
    spn_minuut->setValue(0);
    cmb_tijdtype->setCurrentIndex(0);
    return;
  }
  const bool perUur = t.substr(0, 2) == "**";
  (perUur ? rbt_peruur : rbt_eenmaal)->setChecked(true);
  rbt_hoevaak();
  spn_minuut->setValue(std::stoi(t.substr(3, 2)));
  if (!perUur) spn_uur->setValue(std::stoi(t.substr(0, 2)));
  cmb_tijdtype->setCurrentIndex(t[5] == 'm' ? 0 : 1);
}

// Hour 7, minute 5 and PC time give "07:05p"; with the hour box disabled they give "**:05p".
std::string Tf_atyd::GeefTijdstip() const {
  const std::string uur = spn_uur->isEnabled() ? Twee(spn_uur->value()) : std::string("**");
  return uur + ":" + Twee(spn_minuut->value()) + (cmb_tijdtype->currentIndex() == 0 ? "m" : "p");
}

// The minimum moves before the value because a spin box clamps: -1 would end as 0 while the
// minimum is still 0.
void Tf_atyd::rbt_hoevaak() {
  const bool eenmaal = rbt_eenmaal->isChecked();
  spn_uur->setEnabled(eenmaal);
  spn_uur->setMinimum(eenmaal ? 0 : -1);
  spn_uur->setValue(eenmaal ? 0 : -1);
}

}  // namespace u_f_atyd
