/*
 * Edits one turnout: its shape, chosen from 38 drawn samples, and the numbers and options of its
 * one or two drives. The samples come from a table and each carries a Tag that decides which
 * fields can be used. A click copies type and Tag to Wissel1, after which WerkBesturingBij enables
 * fields and clears those that do not apply. The same refresh runs when the turnout number
 * changes. OK checks the input, takes the type from Wissel1 and writes all fields to the turnout.
 */
#include "u_f_wisf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "elementdialoog.h"

namespace u_f_wisf {

using Wissels::TWissel;
using elementdialoog::ZetHelp;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }

// One sample: the type string that defines its shape, the Tag that steers the input fields, and
// its cell in the group box.
struct Monster {
  // Index into wis_bas, which has room for 1 to 38. The numbers must be unique and without gaps,
  // because FormShow walks through that range and dereferences each entry it reaches.
  int nummer;
  const char* type;
  // As WerkBesturingBij reads it: 0 gives one drive, 1 also allows a second number, and 2 switches
  // off the drive fields altogether.
  int tag;
  int groep;   // 2 = "Normale wissels", 3 = "Speciale wissels"
  int kolom, rij;
};

// The samples by number with their place in the two groups.
const Monster kMonsters[] = {
    {1, "13", 0, 2, 0, 0},  {2, "14", 0, 2, 1, 0},  {3, "63", 0, 2, 2, 0},  {4, "64", 0, 2, 3, 0},
    {5, "31", 0, 2, 0, 1},  {6, "41", 0, 2, 1, 1},  {7, "36", 0, 2, 2, 1},  {8, "46", 0, 2, 3, 1},
    {9, "23", 0, 2, 0, 2},  {10, "24", 0, 2, 1, 2}, {11, "53", 0, 2, 2, 2}, {12, "54", 0, 2, 3, 2},
    {13, "32", 0, 2, 0, 3}, {14, "42", 0, 2, 1, 3}, {15, "35", 0, 2, 2, 3}, {16, "45", 0, 2, 3, 3},
    {17, "A", 0, 3, 0, 0},  {18, "B", 0, 3, 0, 1},  {19, "C", 0, 3, 0, 2},  {20, "D", 0, 3, 0, 3},
    {21, "E", 2, 3, 1, 0},  {22, "F", 2, 3, 1, 1},  {23, "G", 2, 3, 1, 2},  {24, "H", 2, 3, 1, 3},
    {25, "W", 1, 3, 2, 0},  {26, "X", 1, 3, 2, 1},  {27, "Y", 1, 3, 2, 2},  {28, "Z", 1, 3, 2, 3},
    {29, "1", 1, 3, 3, 0},  {30, "2", 1, 3, 3, 1},  {31, "3", 1, 3, 3, 2},  {32, "4", 1, 3, 3, 3},
    {33, "5", 1, 3, 4, 0},  {34, "6", 1, 3, 4, 1},  {35, "7", 1, 3, 4, 2},  {36, "8", 1, 3, 4, 3},
    {37, "J", 2, 3, 1, 4},  {38, "I", 0, 3, 0, 4},
};
}  // namespace

Tf_wisf::Tf_wisf(TWissel* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Wissel eigenschappen"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(430, 330);

  GroupBox2 = new QGroupBox(Q("Normale wissels"), this);
  GroupBox2->setGeometry(8, 8, 150, 160);
  GroupBox3 = new QGroupBox(Q("Speciale wissels"), this);
  GroupBox3->setGeometry(166, 8, 256, 200);

  bev_selectie = new QFrame(GroupBox2);
  bev_selectie->setFrameStyle(QFrame::Box | QFrame::Raised);
  bev_selectie->setLineWidth(1);
  bev_selectie->hide();

  // The two groups use different grids, 32 by 32 pixels for the normal types and 48 by 34 for the
  // special ones. Sample 7 in column 2, row 1 lands at 80, 60; sample 30 in column 3, row 1 of the
  // other group lands at 158, 60.
  for (const Monster& m : kMonsters) {
    QWidget* groep = m.groep == 2 ? static_cast<QWidget*>(GroupBox2) : GroupBox3;
    auto* w = new TWissel(groep);
    w->setObjectName(QString("wis_bas%1").arg(m.nummer));
    w->Tag = m.tag;
    w->SetWisselTypeString(m.type);
    if (m.groep == 2)
      w->move(16 + m.kolom * 32, 28 + m.rij * 32);
    else
      w->move(14 + m.kolom * 48, 26 + m.rij * 34);
    // The handler gets the clicked element as its argument, so one function serves all samples.
    w->OnMouseDown = [this](Wissels::TWisselPre* s, platform::TMouseButton, platform::TShiftState, int, int) {
      wis_basMouseDown(s);
    };
    wis_bas[m.nummer] = w;
  }

  // Holds the current choice until OK. WerkBesturingBij and but_okeClick read type and Tag from
  // here and not from the samples.
  Wissel1 = new TWissel(this);
  Wissel1->move(-100, -100);

  lbl_wisselnummer = new QLabel(Q("&Wisselnummer"), this);
  lbl_wisselnummer->setGeometry(8, 176, 150, 16);
  spn_wisselnummer = new QSpinBox(this);
  spn_wisselnummer->setRange(0, 9999);
  spn_wisselnummer->setGeometry(8, 194, 70, 22);
  lbl_wisselnummer->setBuddy(spn_wisselnummer);
  ZetHelp(spn_wisselnummer, 22215);
  chk_foutaangesloten = new QCheckBox(Q("F&out aangesloten"), this);
  chk_foutaangesloten->setGeometry(84, 194, 120, 22);
  ZetHelp(chk_foutaangesloten, 22225);

  lbl_wisselnrdrieweg = new QLabel(Q("Wisselnummer &2e aandrijving"), this);
  lbl_wisselnrdrieweg->setGeometry(8, 220, 200, 16);
  spn_wisselnrdrieweg = new QSpinBox(this);
  spn_wisselnrdrieweg->setRange(0, 9999);
  spn_wisselnrdrieweg->setGeometry(8, 238, 70, 22);
  lbl_wisselnrdrieweg->setBuddy(spn_wisselnrdrieweg);
  ZetHelp(spn_wisselnrdrieweg, 22220);
  // The shortcut letter is u here and o at the other checkbox with the same text, so that both can
  // be reached by keyboard.
  chk_foutaangdrie = new QCheckBox(Q("Fo&ut aangesloten"), this);
  chk_foutaangdrie->setGeometry(84, 238, 120, 22);
  ZetHelp(chk_foutaangdrie, 22230);

  lbl_functiedecsrt = new QLabel(Q("&Functiedecoder"), this);
  lbl_functiedecsrt->setGeometry(214, 212, 200, 16);
  cmb_functiedecsrt = new QComboBox(this);
  cmb_functiedecsrt->setGeometry(214, 230, 208, 22);
  lbl_functiedecsrt->setBuddy(cmb_functiedecsrt);
  ZetHelp(cmb_functiedecsrt, 22240);

  lbl_krachttijd = new QLabel(Q("&Bekrachtigingstijd"), this);
  lbl_krachttijd->setGeometry(8, 266, 120, 16);
  spn_krachttijd = new QDoubleSpinBox(this);
  spn_krachttijd->setRange(0, 5.0);
  spn_krachttijd->setSingleStep(0.05);
  spn_krachttijd->setDecimals(2);
  spn_krachttijd->setGeometry(8, 284, 70, 22);
  lbl_krachttijd->setBuddy(spn_krachttijd);
  ZetHelp(spn_krachttijd, 22235);
  lbl_sec = new QLabel(Q("sec"), this);
  lbl_sec->setGeometry(82, 288, 30, 16);

  chk_kwdubbelenkel = new QCheckBox(Q("Dubbele aandrijving: 1 uitgang"), this);
  chk_kwdubbelenkel->setGeometry(214, 258, 208, 22);
  ZetHelp(chk_kwdubbelenkel, 22245);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(186, 296, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(266, 296, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(346, 296, 75, 25);

  // The second drive depends on the first number being above 0, so each change of that number
  // needs a refresh.
  connect(spn_wisselnummer, &QSpinBox::valueChanged, this, [this](int) { WerkBesturingBij(); });
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_wisf::~Tf_wisf() = default;

void Tf_wisf::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_wisf::FormShow() {
  elementdialoog::VulDecoderSoorten(cmb_functiedecsrt, codes_, eigenaar_);
  // The sample comes before the field values because it sets the Tag. Setting the number below
  // triggers a refresh, and with a Tag other than 1 that would clear the checkbox of the second
  // drive, which has just been loaded.
  for (int i = 1; i <= 38; ++i)
    if (wis_bas[i]->WisselTypeString() == eigenaar_->WisselTypeString()) {
      wis_basMouseDown(wis_bas[i]);
      break;
    }
  // Repeated for a type that matches no sample; the loop then leaves Wissel1 untouched.
  Wissel1->SetWisselTypeString(eigenaar_->WisselTypeString());
  elementdialoog::KiesDecoderSoort(cmb_functiedecsrt, codes_, eigenaar_->FunctieDecoderSoort);
  chk_foutaangesloten->setChecked(eigenaar_->FoutAangesloten);
  chk_foutaangdrie->setChecked(eigenaar_->FoutAangesloten2);
  spn_wisselnummer->setValue(eigenaar_->WisselNummer);
  spn_wisselnrdrieweg->setValue(eigenaar_->NummerDrieweg);
  spn_krachttijd->setValue(eigenaar_->GeefBekrachtigingsTijd() * 0.001);
  chk_kwdubbelenkel->setChecked(eigenaar_->DubbelEnkel);
  Wissel1->ZetOntwerpModus(false);
  // Needed even though setting the number can already refresh: a QSpinBox emits no signal when its
  // value stays the same, such as 0, and the fields loaded after the number have not been checked
  // yet.
  WerkBesturingBij();
}

void Tf_wisf::wis_basMouseDown(Wissels::TWisselPre* Sender) {
  auto* s = dynamic_cast<TWissel*>(Sender);
  if (!s) return;
  // The selection can move from one group box to the other, and the frame has to share the parent
  // of the sample for its coordinates to fit. Qt hides a widget when it gets a new parent, which
  // is why show() follows.
  bev_selectie->setParent(s->parentWidget());
  bev_selectie->setGeometry(s->x() - 3, s->y() - 3, s->width() + 7, s->height() + 7);
  bev_selectie->show();
  bev_selectie->lower();
  Wissel1->Tag = s->Tag;
  Wissel1->SetWisselTypeString(s->WisselTypeString());
  WerkBesturingBij();
}

// Brings all fields in line with the chosen sample and the first number. What gets disabled is
// also emptied, because OK writes disabled fields back as well. Cleared values are not remembered:
// going from a Tag 0 sample to a Tag 2 sample and back leaves number and time at 0 and no decoder
// row chosen.
void Tf_wisf::WerkBesturingBij() {
  // Setting the number to 0 below emits valueChanged, which calls this function again. The flag
  // makes that inner call return at once, while the outer one carries on with the new value.
  if (bezig_) return;
  bezig_ = true;
  const bool aan = Wissel1->Tag < 2;
  // The element type is spelled out because the list mixes several widget classes, from which no
  // common type can be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{chk_foutaangesloten, spn_wisselnummer, cmb_functiedecsrt,
                                                    lbl_wisselnummer, lbl_functiedecsrt, spn_krachttijd,
                                                    lbl_krachttijd, lbl_sec})
    w->setEnabled(aan);
  if (!aan) {
    spn_wisselnummer->setValue(0);
    spn_krachttijd->setValue(0);
    chk_foutaangesloten->setChecked(false);
    cmb_functiedecsrt->setCurrentIndex(-1);
  }
  const std::string& t = Wissel1->WisselTypeString();
  // True for the types A, B, C and D only. The length test keeps out longer strings that start
  // with one of these letters.
  const bool ad = !t.empty() && t[0] >= 'A' && t[0] <= 'D' && t.size() == 1;
  chk_kwdubbelenkel->setEnabled(aan && ad);
  if (!chk_kwdubbelenkel->isEnabled()) chk_kwdubbelenkel->setChecked(false);
  // Read after the reset above, so it sees the final number. With Tag 1, number 12 opens the
  // fields of the second drive; putting it back to 0 closes and clears them.
  const bool twee = Wissel1->Tag == 1 && spn_wisselnummer->value() > 0;
  chk_foutaangdrie->setEnabled(twee);
  spn_wisselnrdrieweg->setEnabled(twee);
  lbl_wisselnrdrieweg->setEnabled(twee);
  if (!twee) {
    spn_wisselnrdrieweg->setValue(0);
    chk_foutaangdrie->setChecked(false);
  }
  bezig_ = false;
}

// All checks come before the first write, so a refused OK leaves the turnout as it was and the
// dialog open.
void Tf_wisf::but_okeClick() {
  const std::string t = Wissel1->WisselTypeString();
  // A second number is demanded only when the first is filled in: 12 with 0 is refused, while 0
  // with 0 passes this test.
  if (Wissel1->HeeftMeerDanTweeStanden() && spn_wisselnummer->value() >= 1 && spn_wisselnrdrieweg->value() == 0) {
    platform::Bericht("Ingave wisselnummer 2e aandrijving is verplicht", platform::BerichtSoort::Fout,
                      platform::mbOK);
    return;
  }
  // Types E to J are exempt. For samples with Tag 2 the refresh sets the combo to no row, so
  // without this exception they could not be confirmed while the list has items. The comparison is
  // alphabetical, so the digit types and W to Z fall outside the range.
  if (cmb_functiedecsrt->currentIndex() < 0 && cmb_functiedecsrt->count() > 0 && !(t >= "E" && t <= "J")) {
    platform::Bericht("Selecteer nog een functiedecodersoort", platform::BerichtSoort::Fout, platform::mbOK);
    cmb_functiedecsrt->setFocus();
    return;
  }
  // Page and position stay as they are; only the type string is new.
  eigenaar_->WijzigPlaatsing(eigenaar_->Pagina, eigenaar_->x(), eigenaar_->y(), t, false, true);
  eigenaar_->ZetWisselNummer(static_cast<uint16_t>(spn_wisselnummer->value()));
  eigenaar_->ZetNummerDrieweg(static_cast<uint16_t>(spn_wisselnrdrieweg->value()));
  eigenaar_->FoutAangesloten = chk_foutaangesloten->isChecked();
  eigenaar_->FoutAangesloten2 = chk_foutaangdrie->isChecked();
  // Seconds to thousandths: 0.25 becomes 250, and the maximum of 5.0 becomes 5000, well within
  // uint16_t.
  eigenaar_->ZetBekrachtigingsTijd(static_cast<uint16_t>(Wissels::Rond(spn_krachttijd->value() * 1000)));
  eigenaar_->ZetDubbelEnkel(chk_kwdubbelenkel->isChecked());
  eigenaar_->ZetFunctieDecoderSoort(elementdialoog::GekozenCode(cmb_functiedecsrt, codes_));
  accept();
}

}  // namespace u_f_wisf
