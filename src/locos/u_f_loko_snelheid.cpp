// The page "Geijkte snelheid" of the locomotive editor: the calibrated speed
// per program step (on DINAMO "DA" the DINAMO step sent for it), typed in,
// cleaned and, on DINAMO, filled in between.
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "ansi.h"
#include "u_f_loko.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace u_f_loko {

using u_f_childini::kStatusBladeren;

// Checks that the filled-in speeds rise strictly and leave room for the blanks between them. It
// returns the first step that breaks this, or 0 when the table holds. A zero is a blank and raises
// the lowest value still allowed by one: with 10, 0, 11 the floor goes 1, 11, 12, so step 3 is
// returned, while 10, 0, 12 passes. A table of zeros passes too.
int ControleerSnelheden(std::array<uint16_t, 31>& Tabel, int S) {
  S = std::clamp(S, 0, 31);
  // Entries past the last step are cleared in the caller's table, whatever the check then returns.
  for (size_t i = static_cast<size_t>(S); i < Tabel.size(); ++i) Tabel[i] = 0;
  int nodig = 1;
  for (int stap = 1; stap <= S; ++stap) {
    const int v = Tabel[static_cast<size_t>(stap - 1)];
    if (v == 0) {
      ++nodig;
    } else if (v < nodig) {
      return stap;
    } else {
      nodig = v + 1;
    }
  }
  return 0;
}

// Fills steps 2 to S-1 on a straight line from the first step to one below the last; the two ends
// stay as they are. With S = 5, first 10 and last 20, d is 9 and the steps between become 13, 16
// and 19. Below three steps there is nothing to fill, and S = 2 would divide by zero.
void BerekenSnelheden(std::array<uint16_t, 31>& Tabel, int S) {
  if (S < 3 || S > 31) return;
  const int eerste = Tabel[0];
  const int d = Tabel[static_cast<size_t>(S - 1)] - eerste - 1;
  // The last step must lie at least two above the first, otherwise the table is left untouched.
  // When d is smaller than S - 2, rounding gives some neighbours the same value.
  if (d < 1) return;
  for (int i = 2; i <= S - 1; ++i)
    Tabel[static_cast<size_t>(i - 1)] =
        static_cast<uint16_t>(std::lround(eerste + static_cast<double>(d) * (i - 1) / (S - 2)));
}

// Stores one step; with Oplopend the neighbours are dragged along so that a non-descending table
// stays so. In 5, 10, 15, 20, setting step 2 to 17 also lifts step 3 to 17, and setting step 3 to
// 8 also lowers step 2 to 8. Each walk stops at the first neighbour that already fits, so it
// relies on the table being in order beforehand.
void ZetSnelheid(std::array<uint16_t, 31>& Tabel, int S, int Stap, int Waarde, bool Oplopend) {
  if (Stap < 1 || Stap > std::min(S, 31)) return;
  const auto v = static_cast<uint16_t>(std::max(Waarde, 0));
  const size_t i = static_cast<size_t>(Stap - 1);
  const uint16_t oud = Tabel[i];
  Tabel[i] = v;
  if (!Oplopend) return;
  if (v > oud)
    for (size_t j = i + 1; j < static_cast<size_t>(S) && Tabel[j] < v; ++j) Tabel[j] = v;
  // The decrement inside the condition lets the unsigned index reach 0 without wrapping round.
  if (v < oud)
    for (size_t j = i; j-- > 0 && Tabel[j] > v;) Tabel[j] = v;
}

bool Tf_loko::DinamoDa() const {
  return u_varia::DigitaalSysteem == u_systemen::kDinamo && GekozenFormaat() == "DA";
}

// The smallest of the format's steps, MaxSnelheidsStap when it is above 0, and the 31 places of
// the table. A format of 28 steps with MaxSnelheidsStap 20 gives 20; with 0 it gives 28.
int Tf_loko::SnelheidStappen() const {
  const int S = FormaatStappen(GekozenFormaat());
  return std::clamp(std::min(S, u_varia::MaxSnelheidsStap > 0 ? u_varia::MaxSnelheidsStap : 31), 0, 31);
}

void Tf_loko::MaakSnelheidPagina() {
  tab_snelheid = new QWidget(PageControl1);
  tab_snelheid->setObjectName("tab_snelheid");
  auto* rooster = new QGridLayout(tab_snelheid);
  lbl_snelniet = new QLabel(
      platform::NaarQString("Bij 'rijden met decoderstappen' is deze pagina niet van toepassing."), tab_snelheid);
  lbl_snelniet->setObjectName("lbl_snelniet");
  rooster->addWidget(lbl_snelniet, 0, 0, 1, 4);
  auto* overzicht = new QLabel(platform::NaarQString("Overzicht: digitale stap = (schaal) kilometer per uur"),
                               tab_snelheid);
  // VulSnelheidLijst finds this label, lbl_sneldig and lbl_snelkmpu by object name. Under another
  // name the lookup yields null and the text silently stops following the system.
  overzicht->setObjectName("lbl_overzicht");
  rooster->addWidget(overzicht, 1, 0, 1, 4);
  lst_snelheden = new QListWidget(tab_snelheid);
  lst_snelheden->setObjectName("lst_snelheden");
  lst_snelheden->setFlow(QListView::TopToBottom);
  lst_snelheden->setWrapping(true);
  lst_snelheden->setResizeMode(QListView::Adjust);
  lst_snelheden->setMinimumHeight(150);
  rooster->addWidget(lst_snelheden, 2, 0, 1, 4);
  auto* ijken = new QLabel(platform::NaarQString("Snelheid ijken"), tab_snelheid);
  rooster->addWidget(ijken, 3, 0, 1, 4);
  auto* lblDig = new QLabel(platform::NaarQString("Digitaal"), tab_snelheid);
  lblDig->setObjectName("lbl_sneldig");
  spn_sneldig = new QSpinBox(tab_snelheid);
  spn_sneldig->setObjectName("spn_sneldig");
  spn_sneldig->setRange(1, 31);
  auto* lblKm = new QLabel(platform::NaarQString("km/uur"), tab_snelheid);
  lblKm->setObjectName("lbl_snelkmpu");
  spn_snelkmpu = new QSpinBox(tab_snelheid);
  spn_snelkmpu->setObjectName("spn_snelkmpu");
  spn_snelkmpu->setRange(0, 9999);
  spn_snelkmpu->setProperty("Tag", 1);
  rooster->addWidget(lblDig, 4, 0);
  rooster->addWidget(spn_sneldig, 4, 1);
  rooster->addWidget(lblKm, 4, 2);
  rooster->addWidget(spn_snelkmpu, 4, 3);
  but_bereken = new QPushButton(platform::NaarQString("Bereken"), tab_snelheid);
  but_bereken->setObjectName("but_bereken");
  but_schonen = new QPushButton(platform::NaarQString("Schoon metingen"), tab_snelheid);
  but_schonen->setObjectName("but_schonen");
  rooster->addWidget(but_bereken, 5, 0, 1, 2);
  rooster->addWidget(but_schonen, 5, 2, 1, 2);
  MaakMeetGroep(tab_snelheid, rooster, 6);
  rooster->setRowStretch(7, 1);
  PageControl1->insertTab(1, tab_snelheid, platform::NaarQString("Geijkte snelheid"));

  connect(lst_snelheden, &QListWidget::currentRowChanged, this, [this] { lst_snelhedenClick(); });
  connect(spn_sneldig, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_sneldigChange(); });
  connect(spn_snelkmpu, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_snelkmpuChange(); });
  connect(but_bereken, &QPushButton::clicked, this, [this] { but_berekenClick(); });
  connect(but_schonen, &QPushButton::clicked, this, [this] { but_schonenClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    // Leaving the page ends a measuring period.
    if (PageControl1->currentWidget() != tab_snelheid) StopMeting();
    // The list is refilled on entry because the chosen format, and with it the number of steps,
    // may have changed on another page.
    if (PageControl1->currentWidget() == tab_snelheid) VulSnelheidLijst();
  });
}

void Tf_loko::VulSnelheidLijst() {
  if (!tab_snelheid) return;
  const bool dinamo = u_varia::DigitaalSysteem == u_systemen::kDinamo;
  if (auto* l = tab_snelheid->findChild<QLabel*>("lbl_overzicht"))
    l->setText(platform::NaarQString(dinamo ? "Overzicht: Zorvalen stap = aansturen DINAMO met"
                                            : "Overzicht: digitale stap = (schaal) kilometer per uur"));
  if (auto* l = tab_snelheid->findChild<QLabel*>("lbl_sneldig"))
    l->setText(platform::NaarQString(dinamo ? "Zorvalen" : "Digitaal"));
  if (auto* l = tab_snelheid->findChild<QLabel*>("lbl_snelkmpu"))
    l->setText(platform::NaarQString(dinamo ? "DINAMO" : "km/uur"));
  PageControl1->setTabText(PageControl1->indexOf(tab_snelheid),
                           platform::NaarQString(!dinamo                      ? "Geijkte snelheid"
                                                 : u_varia::DinVersie >= 30 ? "Stappen/IJking"
                                                                            : "Stapaansturing"));
  const int S = SnelheidStappen();
  // Clearing the list and narrowing the ranges emit change signals. Without this flag a shown 120,
  // cut to 63 by the new range, would be written into the table by spn_snelkmpuChange.
  snelVullen_ = true;
  const int gekozen = lst_snelheden->currentRow();
  lst_snelheden->clear();
  for (int stap = 1; stap <= S; ++stap)
    lst_snelheden->addItem(
        QString::fromStdString(std::to_string(stap) + " = " + std::to_string(snelheden_[static_cast<size_t>(stap - 1)])));
  spn_sneldig->setRange(1, std::max(S, 1));
  spn_snelkmpu->setRange(DinamoDa() ? 1 : 0, DinamoDa() ? 63 : 9999);
  snelVullen_ = false;
  // This runs after the flag is lowered, so that the row change reaches lst_snelhedenClick and
  // loads both spin boxes. The earlier row is kept if it still exists, otherwise the middle is
  // taken: 28 steps give row 14, which is step 15.
  if (S > 0) lst_snelheden->setCurrentRow(gekozen >= 0 && gekozen < S ? gekozen : S / 2);
  const bool geijkt = rbt_sneltreintype->isChecked();
  lbl_snelniet->setVisible(!geijkt);
  lbl_stappenniet->setVisible(geijkt);
  lst_snelheden->setEnabled(geijkt);
  const bool bewerk = Status != kStatusBladeren && geijkt;
  spn_snelkmpu->setEnabled(bewerk);
  but_schonen->setEnabled(bewerk && !dinamo && !Meting.Actief());
  // During a measurement this button is left as it is.
  if (!Meting.Actief() && but_activeer) but_activeer->setEnabled(bewerk && !DinamoDa());
  but_bereken->setVisible(dinamo);
  but_bereken->setEnabled(bewerk && DinamoDa());
}

void Tf_loko::lst_snelhedenClick() {
  if (snelVullen_) return;
  const int rij = lst_snelheden->currentRow();
  if (rij < 0) return;
  snelVullen_ = true;
  spn_sneldig->setValue(rij + 1);
  // Only the shown value is clamped, not the table: on "DA" a stored 0 appears as 1 and stays 0
  // until the box is changed.
  spn_snelkmpu->setValue(std::clamp<int>(snelheden_[static_cast<size_t>(rij)], spn_snelkmpu->minimum(),
                                         spn_snelkmpu->maximum()));
  snelVullen_ = false;
}

void Tf_loko::spn_sneldigChange() {
  if (snelVullen_) return;
  // The row change then loads the speed through lst_snelhedenClick.
  lst_snelheden->setCurrentRow(spn_sneldig->value() - 1);
}

void Tf_loko::spn_snelkmpuChange() {
  if (snelVullen_ || !Bewerkt()) return;
  const int stap = spn_sneldig->value();
  const int S = SnelheidStappen();
  if (stap < 1 || stap > S) return;
  // Only on "DA" do the neighbours move along; elsewhere a single step changes. Since several
  // steps may have changed, the texts of all rows are renewed below, without rebuilding the list
  // and losing the selected row.
  ZetSnelheid(snelheden_, S, stap, std::min(spn_snelkmpu->value(), spn_snelkmpu->maximum()), DinamoDa());
  for (int i = 0; i < lst_snelheden->count(); ++i)
    lst_snelheden->item(i)->setText(
        QString::fromStdString(std::to_string(i + 1) + " = " + std::to_string(snelheden_[static_cast<size_t>(i)])));
}

void Tf_loko::but_berekenClick() {
  if (!Bewerkt() || !DinamoDa()) return;
  BerekenSnelheden(snelheden_, SnelheidStappen());
  VulSnelheidLijst();
}

void Tf_loko::but_schonenClick() {
  if (!Bewerkt()) return;
  // Clears all 31 places, also those beyond the steps of the present format.
  snelheden_.fill(0);
  VulSnelheidLijst();
}

}  // namespace u_f_loko
