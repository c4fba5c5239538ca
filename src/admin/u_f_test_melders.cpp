// Pages "Bezetmelder(s)" and "HSI-88" of the hardware test window: the raw
// state of the feedback inputs, numbered as the hardware numbers them, from
// polling by the page or from the reports of the command-station links.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_f_test.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace u_f_test {

namespace {

QString TmQ(const std::string& s) { return platform::NaarQString(s); }

// The largest numbers a report may carry; anything outside is no input of
// these pages and is ignored (a module 0 or a huge module would write before
// the buffer or make it enormous).
constexpr int kMaxS88Modules = 128;
constexpr int kMaxLenzAdres = 128;
constexpr int kMaxMassothAdres = 256;
// Sixteen ranges of 128 inputs, the same division as in DinamoInit and the dialog Tf_tesd.
constexpr int kMaxDinamoIngang = 2048;
// Two indexes for each of at most 31 modules.
constexpr int kMaxEditsProIndex = 62;
constexpr int kMaxHsiModules = 31;
constexpr int kHccmKaarten = 128;
// As first character of an entry in hccmLijst_ this means that the card has not answered;
// BezetTimer then shows "-".
constexpr char kGeenData = '\xFF';

// "m.ii": the number m x 100 + i with a point before its last two digits.
std::string PuntNummer(int Eerste, int Tweede, bool TweeCijfers) {
  // Input 7 of module 3 becomes "3.07" with two digits and "3.7" without.
  std::string t = std::to_string(Tweede);
  if (TweeCijfers && t.size() < 2) t = "0" + t;
  return std::to_string(Eerste) + "." + t;
}

// Changes one bit and leaves the other seven alone; bit 0 is the lowest. The buffer must already
// contain the byte, so callers enlarge it first.
void ZetBit(std::string& Buffer, int Byte, int Bit, bool Aan) {
  auto b = static_cast<uint8_t>(Buffer[Byte]);
  b = static_cast<uint8_t>(Aan ? b | (1u << Bit) : b & ~(1u << Bit));
  Buffer[Byte] = static_cast<char>(b);
}

QLabel* MaakMelderLabel(QWidget* Ouder, const QString& Naam) {
  auto* l = new QLabel("-", Ouder);
  // With this policy Qt emits customContextMenuRequested, on which the sound menu is opened.
  l->setContextMenuPolicy(Qt::CustomContextMenu);
  l->setObjectName(Naam);
  l->setAlignment(Qt::AlignCenter);
  // Needed for the colours: without it the label does not paint the Window colour that
  // ZetLabelStand puts in its palette.
  l->setAutoFillBackground(true);
  l->setMinimumWidth(36);
  return l;
}

}  // namespace

// Lays out 128 labels, eight to a row, so number 10 comes on row 1, column 1. Which input a label
// stands for is not fixed here: ZetLabelsJuist decides that from the system and the scroll
// position.
void Tf_test::MaakBezetmelders() {
  auto* lay = new QGridLayout(tab_bezetmelders);
  auto* rooster = new QGridLayout;
  for (int k = 1; k <= 128; ++k) {
    QLabel* l = MaakMelderLabel(tab_bezetmelders, QString("lbl_bztnr_%1").arg(k));
    rooster->addWidget(l, (k - 1) / 8, (k - 1) % 8);
    connect(l, &QLabel::customContextMenuRequested, this, [this, l](const QPoint& p) { ToonGeluidMenu(l, false, p); });
  }
  scb_s88aant = new QScrollBar(Qt::Vertical, tab_bezetmelders);
  lbl_s88aant = new QLabel(TmQ("Hoeveel S88 modules moeten worden uitgelezen"), tab_bezetmelders);
  spn_s88aant = new QSpinBox(tab_bezetmelders);
  lbl_s88aant->setBuddy(spn_s88aant);
  but_dininit = new QPushButton(TmQ("DINAMO Init"), tab_bezetmelders);
  but_dininit->setEnabled(false);
  lay->addLayout(rooster, 0, 0, 1, 3);
  lay->addWidget(scb_s88aant, 0, 3);
  lay->addWidget(lbl_s88aant, 1, 0);
  lay->addWidget(spn_s88aant, 1, 1);
  lay->addWidget(but_dininit, 1, 2);
  connect(spn_s88aant, &QSpinBox::valueChanged, this, &Tf_test::spn_s88aantChange);
  connect(but_dininit, &QPushButton::clicked, this, &Tf_test::but_dininitClick);
  connect(scb_s88aant, &QScrollBar::valueChanged, this, &Tf_test::scb_s88aantChange);
}

void Tf_test::MaakHsi88() {
  auto* lay = new QGridLayout(tab_hsi88);
  auto* rooster = new QGridLayout;
  for (int k = 1; k <= 128; ++k) {
    QLabel* l = MaakMelderLabel(tab_hsi88, QString("lbl_bzthsi_%1").arg(k));
    rooster->addWidget(l, (k - 1) / 8, (k - 1) % 8);
    // The value true makes the menu work on the marks of this page, which are kept apart from
    // those of the other page.
    connect(l, &QLabel::customContextMenuRequested, this, [this, l](const QPoint& p) { ToonGeluidMenu(l, true, p); });
  }
  scb_hsi88 = new QScrollBar(Qt::Vertical, tab_hsi88);
  lay->addLayout(rooster, 0, 0);
  lay->addWidget(scb_hsi88, 0, 1);
  connect(scb_hsi88, &QScrollBar::valueChanged, this, &Tf_test::scb_hsi88Change);
}

// Number of modules that fit in the 128 labels: 8 with 16 inputs each, or 16 with 8 inputs each.
// The scroll bar's maximum depends on it.
int Tf_test::PaginaGrootte() const {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  return s == kMarklin || s == kIntellibox || s == kEditsPro || s == kSrcp || s == kEcos || s == kLoconet ? 8 : 16;
}

// The module count and its range, when the window is shown.
void Tf_test::ZetBezetPagina() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  // Serves only to find the highest address: MaxDecoderAdres sets the range on a spin box, from
  // which the maximum is read back. It is never shown.
  QSpinBox bereik;
  U_basis::MaxDecoderAdres(&bereik, 1);
  const int max = bereik.maximum();
  // Fixed unless the system lets the operator choose the number of modules; spn_s88aantChange does
  // nothing while this is true.
  vastAantal_ = true;
  int van = 1, tot = 1;
  switch (s) {
    case kSelectrix:
    // The addresses count from 0, so there is one more than the highest.
    case kSelectrix2000: moduleAantal_ = max + 1; break;
    case kHccm:
      // One scroll unit is two cards of four inputs, so that a unit has eight inputs here too.
      moduleAantal_ = (max + 1) / 2;
      hccmLijst_.assign(kHccmKaarten, std::string(1, kGeenData));
      break;
    case kLenz: moduleAantal_ = kMaxLenzAdres; break;
    case kDinamo: moduleAantal_ = (max + 1) / 8; break;
    case kMassoth: moduleAantal_ = kMaxMassothAdres; break;
    case kMarklin:
    case kIntellibox:
    case kEditsPro: vastAantal_ = false, van = 1, tot = 31; break;
    case kSrcp: vastAantal_ = false, van = 0, tot = 31; break;
    case kEcos:
    case kLoconet: vastAantal_ = false, van = 1, tot = kMaxS88Modules; break;
    case kDecoder63: PageControl1->setTabVisible(kBezetmelders, false); break;
    default: break;
  }
  // Upper limit that spn_s88aantChange applies to a later choice.
  moduleMax_ = vastAantal_ ? moduleAantal_ : tot;
  spn_s88aant->setEnabled(!vastAantal_);
  lbl_s88aant->setEnabled(!vastAantal_);
  // Setting the range and the value would otherwise run spn_s88aantChange, which writes the
  // setting and sends questions while the page is still being set up.
  spn_s88aant->blockSignals(true);
  if (!vastAantal_) {
    spn_s88aant->setRange(van, tot);
    const int gekozen = U_basis::LeesInstelling("TestWin", "S88aant", 1);
    // The stored number may come from a system with a larger range, so it is brought within the
    // present one.
    spn_s88aant->setValue(std::clamp(gekozen, van, tot));
    moduleAantal_ = spn_s88aant->value();
  } else {
    spn_s88aant->setRange(0, std::max(0, moduleAantal_));
    spn_s88aant->setValue(std::max(0, moduleAantal_));
  }
  spn_s88aant->blockSignals(false);
  const int p = PaginaGrootte();
  scb_s88aant->blockSignals(true);
  scb_s88aant->setValue(0);
  // The last position still fills the page: with 31 modules and 8 on a page the maximum is 23,
  // which shows modules 24 to 31.
  scb_s88aant->setMaximum(std::max(0, moduleAantal_ - p));
  scb_s88aant->setEnabled(moduleAantal_ > p);
  scb_s88aant->blockSignals(false);
  but_dininit->setEnabled(s == kDinamo && u_varia::DinVersie >= 30);
  if (s == kDinamo && mdi_.com_digitaal) {
    if (u_varia::DinVersie == 21) {
      for (int i = 1; i <= 128; ++i) mdi_.com_digitaal->DinVraagIngang(static_cast<uint16_t>(i));
    } else if (u_varia::DinVersie == 30) {
      // The switch-input modules of the digital parts, each once.
      std::string lijst = u_prcfil::GeefDblNummers();
      dinamoRanges_.clear();
      while (!lijst.empty()) {
        const std::string nummer = U_basis::KnipEersteItem(lijst);
        if (!nummer.empty()) U_basis::VoegItemToe(dinamoRanges_, nummer);
      }
      // Without any number in the list, the first range is taken, inputs 1 to 128.
      if (dinamoRanges_.empty()) dinamoRanges_ = "1";
      DinamoInit();
    }
  }
  // The HSI-88 page only with an interface that reports modules.
  const int hsi = mdi_.com_hsi88 ? mdi_.com_hsi88->HSIAantalModules() : 0;
  // Also hides the page when the interface is there but reports no modules.
  PageControl1->setTabVisible(kHsi88, hsi > 0);
  ZetLabelsJuist();
}

// Gives the labels their captions for the scroll position and records what is in view. The unit of
// eersteGetoond_ and laatsteGetoond_ differs: input numbers for the S88 systems and DINAMO,
// addresses for Selectrix, Lenz and Massoth, cards for HCCM. The methods that take reports must
// test with that same unit.
void Tf_test::ZetLabelsJuist() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  const int p = scb_s88aant->value();
  const int n = static_cast<int>(lbl_bztnr.size());
  for (QLabel* l : lbl_bztnr) l->setVisible(true);
  if (s == kMarklin || s == kIntellibox || s == kEditsPro || s == kEcos || s == kSrcp || s == kLoconet) {
    for (int k = 0; k < n; ++k) {
      // Sixteen labels per module: at scroll position 2, label index 17 is input 2 of module 4,
      // shown as "4.02" or, in the old numbering, as 50.
      const int m = p + 1 + k / 16, i = k % 16 + 1;
      lbl_bztnr[k]->setVisible(m <= moduleAantal_);
      lbl_bztnr[k]->setText(TmQ(u_varia::BztNaamOld ? std::to_string(16 * (m - 1) + i) : PuntNummer(m, i, true)));
    }
    eersteGetoond_ = 16 * p + 1;
    // Ends at the last existing module, as the labels after it are hidden.
    laatsteGetoond_ = 16 * std::min(p + 8, moduleAantal_);
  } else if (s == kSelectrix || s == kSelectrix2000) {
    // Addresses start at 0 and inputs at 1: without scrolling, label index 9 reads "1.2".
    for (int k = 0; k < n; ++k) lbl_bztnr[k]->setText(TmQ(PuntNummer(p + k / 8, k % 8 + 1, false)));
    eersteGetoond_ = p;
    laatsteGetoond_ = p + 15;
  } else if (s == kLenz || s == kMassoth) {
    for (int k = 0; k < n; ++k) {
      // Here the addresses start at 1: without scrolling, label index 9 is "2.2", or 10 in the old
      // Massoth numbering.
      const int a = p + 1 + k / 8, b = k % 8 + 1;
      lbl_bztnr[k]->setText(
          TmQ(s == kMassoth && u_varia::BztNaamOld ? std::to_string(8 * (a - 1) + b) : PuntNummer(a, b, false)));
    }
    eersteGetoond_ = p + 1;
    laatsteGetoond_ = p + 16;
  } else if (s == kHccm) {
    for (int k = 0; k < n; ++k) {
      // Four inputs per card and two cards per scroll step: position 3 and label index 5 give
      // "7.2".
      lbl_bztnr[k]->setText(TmQ(PuntNummer(2 * p + k / 4, k % 4 + 1, false)));
      // BezetTimer keeps the number of a silent card in the hint. After scrolling that number is
      // out of date and would be put back as the caption.
      lbl_bztnr[k]->setToolTip({});
    }
    eersteGetoond_ = 2 * p;
    laatsteGetoond_ = 2 * p + 31;
  } else if (s == kDinamo) {
    // One scroll step is eight inputs, so position 2 starts at input 17.
    for (int k = 0; k < n; ++k) lbl_bztnr[k]->setText(QString::number(8 * p + k + 1));
    eersteGetoond_ = 8 * p + 1;
    laatsteGetoond_ = 8 * p + 128;
  } else {
    platform::ToonMelding("Tf_test.ZetLabelsJuist: aanvullen!");
  }
}

// Colours one label and beeps when its state changes. An alarm goes before occupied. The marks
// belong to the page now in view and are looked up by caption, so the caption must be right before
// this is called.
void Tf_test::ZetLabelStand(QLabel* Label, bool Aan, bool Alarm) {
  const QPalette& standaard = QApplication::palette();
  QColor achter, tekst;
  const std::string& marks = huidigePagina_ == kHsi88 ? geluidHsi_ : geluidBzt_;
  const std::string titel = platform::NaarAnsi(Label->text());
  if (Alarm) {
    achter = Qt::red;
    tekst = Qt::white;
  } else if (Aan) {
    achter = standaard.color(QPalette::Highlight);
    tekst = standaard.color(QPalette::HighlightedText);
  } else {
    // A free label that is marked for sound gets a lighter background than an unmarked one.
    achter = !marks.empty() && U_basis::ZoekItem(marks, titel, "|") > 0 ? standaard.color(QPalette::Light)
                                                                          : standaard.color(QPalette::Button);
    tekst = standaard.color(QPalette::WindowText);
  }
  QPalette pal = Label->palette();
  const QColor oudAchter = pal.color(QPalette::Window), oudTekst = pal.color(QPalette::WindowText);
  // Most calls repeat the state already shown; they end here without a repaint or a beep.
  if (oudAchter == achter && oudTekst == tekst) return;
  // The text colour is compared, not the background, because marking a free label changes only its
  // background and should stay silent. With an empty list of marks all labels may beep, otherwise
  // only the marked ones.
  if (oudTekst != tekst && u_varia::TickNu >= geenPiepVoor_ &&
      (huidigePagina_ == kBezetmelders || huidigePagina_ == kHsi88) &&
      (marks.empty() || U_basis::ZoekItem(marks, titel, "|") > 0)) {
    QApplication::beep();
    // Many inputs can change in one report; until TickNu has risen by 1000 no further beep
    // follows.
    geenPiepVoor_ = u_varia::TickNu + 1000;
  }
  pal.setColor(QPalette::Window, achter);
  pal.setColor(QPalette::WindowText, tekst);
  Label->setPalette(pal);
}

// Paints the labels from bezetBuffer_, eight labels per byte, starting at the byte that belongs to
// the scroll position. Labels beyond the end of the buffer keep the colours they had.
void Tf_test::ToonBezetData() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  const int p = scb_s88aant->value();
  size_t begin = 0;
  // Lenz and Massoth have one byte per address, the others two per module: at position 3 the
  // drawing starts at byte 3 or byte 6. Up to 8 modules it starts at the beginning.
  if (moduleAantal_ > 8) begin = (s == kLenz || s == kMassoth) ? p : 2 * p;
  const bool loconetIb = s == kIntellibox && mdi_.com_digitaal && mdi_.com_digitaal->IsLoconetModusGereed();
  bool lsb;
  // The systems differ in which end of a byte holds the first input. If only the highest bit is
  // set, the first of the eight labels lights up without lsb and the eighth with it.
  if (s == kLenz || s == kEcos || s == kSrcp || s == kLoconet || s == kMassoth || loconetIb)
    lsb = true;
  else if (s == kEditsPro)
    lsb = !u_varia::S88IsEdits;
  else
    lsb = u_varia::S88IsEdits;
  size_t k = 0;
  for (size_t b = begin; b < bezetBuffer_.size() && k < lbl_bztnr.size(); ++b) {
    const auto waarde = static_cast<uint8_t>(bezetBuffer_[b]);
    for (int bit = 0; bit < 8 && k < lbl_bztnr.size(); ++bit, ++k)
      ZetLabelStand(lbl_bztnr[k], (waarde >> (lsb ? bit : 7 - bit)) & 1, false);
  }
}

// For DINAMO the buffer holds one character '0' or '1' per input instead of bits; input 1 is at
// index 0. An input past the end of the buffer counts as off. Only the background is set here,
// without ZetLabelStand, so there is no beep.
void Tf_test::ToonDinamoData() {
  const QPalette& standaard = QApplication::palette();
  for (size_t k = 0; k < lbl_bztnr.size(); ++k) {
    const int ingang = eersteGetoond_ + static_cast<int>(k);
    const bool aan = ingang >= 1 && ingang <= static_cast<int>(bezetBuffer_.size()) && bezetBuffer_[ingang - 1] == '1';
    QPalette pal = lbl_bztnr[k]->palette();
    pal.setColor(QPalette::Window, aan ? QColor(Qt::white) : standaard.color(QPalette::Button));
    lbl_bztnr[k]->setPalette(pal);
  }
}

void Tf_test::ZetBezetmeldersPaginaOp() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  ZetLabelsJuist();
  // These systems are polled by BezetTimer every 500 ms. The others show what their reports bring
  // in, so a timer is not needed.
  if (s == kSelectrix || s == kSelectrix2000 || s == kMarklin || s == kHccm)
    StartTestTimer(500);
  else
    StopTestTimer();
  if (s == kMarklin || s == kLenz || s == kIntellibox) {
    // Left before the buffer is cleared: the states reported so far remain valid, and the modules
    // were asked only once by VraagLoconetModules.
    if (s == kIntellibox && com && com->IsLoconetModusGereed()) return;
    bezetBuffer_.assign(2 * static_cast<size_t>(std::max(moduleAantal_, 0)), '\0');
    if (s == kLenz) {
      // One byte per address instead of two per module. Clearing comes before the question,
      // otherwise an answer could be wiped out.
      bezetBuffer_.assign(static_cast<size_t>(moduleAantal_), '\0');
      mdi_.LenzPolBezetmeldersNu();
    } else if (com) {
      std::string antwoord;
      com->VraagBezetmelder(0, 0, false, false, antwoord);
    }
    ToonBezetData();
  } else if (s == kEditsPro) {
    std::string adressen;
    // The addresses go as characters with the values 1 to twice the module count: three modules
    // give 1 to 6.
    for (int i = 1; i <= 2 * moduleAantal_; ++i) adressen += static_cast<char>(i);
    if (com) com->EPLeesEvents(adressen);
  } else if (s == kMassoth) {
    bezetBuffer_.assign(static_cast<size_t>(moduleAantal_), '\0');
    ToonBezetData();
  }
}

// One tick of the polling. Selectrix is asked address by address, Märklin gets one question for
// all modules, and for HCCM nothing is asked: the tick only draws what ZetHCCMMelding has stored.
void Tf_test::BezetTimer() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (s == kSelectrix || s == kSelectrix2000) {
    if (!com) return;
    // Asks only while the buffer is empty. ZetSelectrixMelding fills it from the answers, and
    // scrolling empties it again, so that the newly shown addresses are asked for.
    if (u_varia::RautenhausAuto) {
      // The answers arrive as reports.
      if (bezetBuffer_.empty())
        for (int a = eersteGetoond_; a <= laatsteGetoond_; ++a) {
          std::string antwoord;
          com->VraagBezetmelder(static_cast<uint8_t>(a), 0, false, false, antwoord);
        }
      return;
    }
    for (int a = eersteGetoond_; a <= laatsteGetoond_ && a < moduleAantal_; ++a) {
      std::string antwoord;
      com->VraagBezetmelder(static_cast<uint8_t>(a), 0, false, false, antwoord);
      // No answer leaves the stored and the shown state as they were.
      if (antwoord.empty()) continue;
      const size_t b = static_cast<size_t>(a);
      if (bezetBuffer_.size() <= b) bezetBuffer_.resize(b + 1, '\0');
      // Shown after two equal reads in a row.
      const bool gelijk = bezetBuffer_[b] == antwoord[0];
      // Stored even if it differs, so the next tick can compare with it. With reads 0, 4, 4 the
      // value 4 appears at the third.
      bezetBuffer_[b] = antwoord[0];
      if (!gelijk) continue;
      const auto waarde = static_cast<uint8_t>(antwoord[0]);
      const size_t eerste = static_cast<size_t>(a - eersteGetoond_) * 8;
      for (int bit = 0; bit < 8 && eerste + bit < lbl_bztnr.size(); ++bit)
        ZetLabelStand(lbl_bztnr[eerste + bit], (waarde >> bit) & 1, false);
    }
  } else if (s == kMarklin) {
    if (!com || moduleAantal_ < 1) return;
    std::string antwoord;
    // One question covers the modules up to the chosen number; the answer replaces the whole
    // buffer.
    com->VraagBezetmelder(static_cast<uint8_t>(moduleAantal_), 0, true, false, antwoord);
    if (antwoord.empty()) return;
    bezetBuffer_ = antwoord;
    ToonBezetData();
  } else if (s == kHccm) {
    // The 32 cards in view have four labels each, together 128.
    for (int r = 0; r < 32; ++r) {
      const int kaart = eersteGetoond_ + r;
      if (kaart < 0 || kaart >= static_cast<int>(hccmLijst_.size())) break;
      const std::string& tekst = hccmLijst_[kaart];
      for (int d = 0; d < 4; ++d) {
        const size_t k = static_cast<size_t>(4 * r + d);
        if (k >= lbl_bztnr.size()) break;
        QLabel* l = lbl_bztnr[k];
        if (tekst.empty() || tekst[0] == kGeenData) {
          // No answer: "-", with the number kept in the hint.
          if (l->text() != "-") l->setToolTip(l->text());
          l->setText("-");
          continue;
        }
        // The card answers again: the number returns before ZetLabelStand uses the caption to look
        // up the sound mark.
        if (l->text() == "-" && !l->toolTip().isEmpty()) l->setText(l->toolTip());
        // The lowest four bits are the inputs and the bit of value 16 is an alarm for the whole
        // card. Value 5 shows inputs 1 and 3 as occupied; value 21 shows all four labels as alarm.
        const auto w = static_cast<uint8_t>(tekst[0]);
        ZetLabelStand(l, (w >> d) & 1, (w & 16) != 0);
      }
    }
  }
}

// Processes another number of modules: store it, adapt the scroll bar, renew the captions and then
// ask for the data of the modules. The scroll bar's signals are blocked because the captions are
// renewed here anyway.
void Tf_test::spn_s88aantChange() {
  using namespace u_systemen;
  if (vastAantal_) return;
  const uint8_t s = u_varia::DigitaalSysteem;
  U_basis::SchrijfInstelling("TestWin", "S88aant", spn_s88aant->value());
  moduleAantal_ = std::min(spn_s88aant->value(), moduleMax_);
  const int p = PaginaGrootte();
  scb_s88aant->blockSignals(true);
  if (moduleAantal_ <= p) {
    scb_s88aant->setValue(0);
    scb_s88aant->setMaximum(0);
    scb_s88aant->setEnabled(false);
  } else {
    // Whoever looks at the last modules keeps seeing the last ones: going from 10 to 12 modules
    // with 8 on a page moves position 2 to 4. A bar with maximum 0 also counts as being at the
    // end.
    const bool aanEinde = scb_s88aant->value() == scb_s88aant->maximum();
    scb_s88aant->setMaximum(moduleAantal_ - p);
    scb_s88aant->setEnabled(true);
    if (aanEinde) scb_s88aant->setValue(scb_s88aant->maximum());
  }
  scb_s88aant->blockSignals(false);
  if (s == kIntellibox || s == kSrcp) mdi_.CentraleStappen().ZetS88Aantal(static_cast<uint8_t>(moduleAantal_));
  ZetLabelsJuist();
  if (s == kIntellibox || s == kLoconet) {
    VraagLoconetModules();
  } else if (s == kEditsPro) {
    std::string adressen;
    for (int i = 1; i <= 2 * moduleAantal_; ++i) adressen += static_cast<char>(i);
    if (mdi_.com_digitaal) mdi_.com_digitaal->EPLeesEvents(adressen);
  } else if (s == kSrcp && huidigePagina_ == kBezetmelders && mdi_.com_digitaal) {
    mdi_.com_digitaal->SRCPVraagTerugmeldingen(gevraagdeModules_, static_cast<uint16_t>(moduleAantal_ * 16));
  }
}

// Asks each module once, as gevraagdeModules_ only goes up here. From 4 to 6 modules asks 5 and 6;
// a lower number asks nothing. Other systems, and an Intellibox outside LocoNet mode, leave before
// the loop.
void Tf_test::VraagLoconetModules() {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (!com) return;
  const bool loconet = u_varia::DigitaalSysteem == u_systemen::kLoconet ||
                       (u_varia::DigitaalSysteem == u_systemen::kIntellibox && com->IsLoconetModusGereed());
  if (!loconet) return;
  while (gevraagdeModules_ < moduleAantal_) {
    ++gevraagdeModules_;
    std::string antwoord;
    com->VraagBezetmelder(static_cast<uint8_t>(gevraagdeModules_), 0, false, false, antwoord);
  }
}

void Tf_test::scb_s88aantChange() {
  using namespace u_systemen;
  const uint8_t s = u_varia::DigitaalSysteem;
  // Must come first: the drawing below uses the new first number and the new captions. Märklin and
  // HCCM are not drawn here, since the next tick of BezetTimer does that.
  ZetLabelsJuist();
  if (s == kSelectrix || s == kSelectrix2000)
    bezetBuffer_.clear();
  else if (s == kDinamo)
    ToonDinamoData();
  else if (s != kMarklin && s != kHccm)
    ToonBezetData();
}

// ---- Sound marks ----

void Tf_test::ToonGeluidMenu(QLabel* Label, bool Hsi, const QPoint& Punt) {
  QMenu menu(this);
  QAction* geluid = menu.addAction(TmQ("Geluid bij status wijziging"));
  geluid->setCheckable(true);
  // The caption is the key of a mark, so a mark stays with its input number and not with the place
  // of the label on the page.
  const std::string& marks = Hsi ? geluidHsi_ : geluidBzt_;
  geluid->setChecked(!marks.empty() && U_basis::ZoekItem(marks, platform::NaarAnsi(Label->text()), "|") > 0);
  QAction* alle = menu.addAction(TmQ("Alle wijzigingen zijn hoorbaar"));
  alle->setEnabled(!marks.empty());
  // The menu handles events while it is open, and the label may disappear in that time. The
  // pointer then becomes null and the method returns before it uses the window.
  QPointer<QLabel> label(Label);
  QAction* gekozen = menu.exec(Label->mapToGlobal(Punt));
  if (!label) return;
  if (gekozen == geluid) pop_bzt_soundClick(label, Hsi);
  if (gekozen == alle) pop_bzt_sound_allClick(Hsi);
}

void Tf_test::pop_bzt_soundClick(QLabel* Label, bool Hsi) {
  std::string& marks = Hsi ? geluidHsi_ : geluidBzt_;
  const std::string titel = platform::NaarAnsi(Label->text());
  // Works as a switch: an existing mark is removed, a missing one added. An empty list means that
  // all changes are heard, so the first mark limits the sound to that one input.
  if (!marks.empty() && U_basis::ZoekItem(marks, titel, "|") > 0)
    U_basis::VerwijderItemWaarde(marks, titel, "|");
  else
    U_basis::VoegItemToe(marks, titel, "|");
  HerkleurGeluid(Hsi);
}

void Tf_test::pop_bzt_sound_allClick(bool Hsi) {
  (Hsi ? geluidHsi_ : geluidBzt_).clear();
  HerkleurGeluid(Hsi);
}

void Tf_test::HerkleurGeluid(bool Hsi) {
  // The captions again, and a free label shows whether it is marked.
  if (Hsi) {
    ZetHSILabels();
    ToonHSIData();
    return;
  }
  ZetLabelsJuist();
  // Selectrix and HCCM are left to the next tick of BezetTimer, which draws them from their own
  // kind of data.
  const uint8_t s = u_varia::DigitaalSysteem;
  if (s == u_systemen::kDinamo)
    ToonDinamoData();
  else if (s != u_systemen::kSelectrix && s != u_systemen::kSelectrix2000 && s != u_systemen::kHccm)
    ToonBezetData();
}

// ---- DINAMO ----

void Tf_test::DinamoInit() {
  // A copy, because cutting off the items empties the list while dinamoRanges_ must keep the
  // choice for the dialog.
  std::string lijst = dinamoRanges_;
  while (!lijst.empty()) {
    const std::string item = U_basis::KnipEersteItem(lijst);
    int r = 0;
    try {
      size_t gelezen = 0;
      r = std::stoi(item, &gelezen);
      // stoi accepts "3x" as 3; comparing the number of characters read rejects such an item. It
      // becomes 0 and is skipped below, just like text that is no number at all.
      if (gelezen != item.size()) r = 0;
    } catch (...) {
      r = 0;
    }
    if (r < 1 || r > 16 || !mdi_.com_digitaal) continue;
    // Range 2 asks inputs 129 to 256 one by one; the answers arrive through ZetDinamoMelding.
    for (int i = 128 * (r - 1) + 1; i <= 128 * r; ++i) mdi_.com_digitaal->DinVraagIngang(static_cast<uint16_t>(i));
  }
}

void Tf_test::but_dininitClick() {
  QPointer<Tf_test> zelf(this);
  Tf_tesd dialoog(this);
  dialoog.ZetKeuze(dinamoRanges_);
  const int uitkomst = dialoog.exec();
  // First tests whether the window survived the dialog, as its members are used below. After
  // cancelling, the old choice remains and nothing is asked.
  if (!zelf || uitkomst != QDialog::Accepted) return;
  dinamoRanges_ = dialoog.GeefKeuze();
  DinamoInit();
}

// Dialog with one check box per range of 128 inputs. The caller fills it with ZetKeuze, runs it
// and reads GeefKeuze after OK; the dialog itself sends nothing.
Tf_tesd::Tf_tesd(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_tesd");
  setWindowTitle(TmQ("DINAMO initialisatie range RM-H"));
  auto* lay = new QVBoxLayout(this);
  auto* groep = new QGroupBox(TmQ("RM-H"), this);
  auto* lg = new QGridLayout(groep);
  for (int n = 1; n <= 16; ++n) {
    char tekst[48];
    // Number 3 gives "RM-H 03 (range 0257-0384)".
    std::snprintf(tekst, sizeof tekst, "RM-H %02d (range %04d-%04d)", n, 128 * (n - 1) + 1, 128 * n);
    auto* c = new QCheckBox(TmQ(tekst), groep);
    c->setObjectName(QString("chk_cd%1").arg(n, 2, 10, QChar('0')));
    // ZetKeuze and GeefKeuze read the range number from this property, so they do not depend on
    // the text or the place of the box.
    c->setProperty("nummer", n);
    lg->addWidget(c, (n - 1) % 8, (n - 1) / 8);
    chk_cd[n - 1] = c;
  }
  lay->addWidget(groep);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(TmQ("OK"), this);
  but_cancel = new QPushButton(TmQ("Annuleren"), this);
  but_help = new QPushButton(TmQ("Help"), this);
  but_help->setEnabled(false);
  knoppen->addStretch();
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  lay->addLayout(knoppen);
  connect(but_oke, &QPushButton::clicked, this, &QDialog::accept);
  connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tf_tesd::ZetKeuze(const std::string& Lijst) {
  for (QCheckBox* c : chk_cd)
    c->setChecked(U_basis::ZoekItem(Lijst, std::to_string(c->property("nummer").toInt())) > 0);
}

// Goes through the boxes in order, so the numbers come out ascending. With nothing ticked the text
// is empty and DinamoInit asks nothing.
std::string Tf_tesd::GeefKeuze() const {
  std::string lijst;
  for (QCheckBox* c : chk_cd)
    if (c->isChecked()) U_basis::VoegItemToe(lijst, std::to_string(c->property("nummer").toInt()));
  return lijst;
}

// ---- Reports ----

void Tf_test::ZetTerugmeldData(int Module, int Byte1, int Byte2) {
  if (Module < 1 || Module > kMaxS88Modules) return;
  const size_t m = static_cast<size_t>(Module);
  // The buffer only grows here, so the states of other modules are kept; modules not yet reported
  // start as free.
  if (bezetBuffer_.size() < 2 * m) bezetBuffer_.resize(2 * m, '\0');
  // Module 3 occupies bytes 4 and 5.
  bezetBuffer_[2 * m - 2] = static_cast<char>(Byte1);
  bezetBuffer_[2 * m - 1] = static_cast<char>(Byte2);
  const int eerste = 16 * (Module - 1) + 1;
  if (eerste >= eersteGetoond_ - 1 && eerste <= laatsteGetoond_) ToonBezetData();
}

void Tf_test::ZetTerugmeldPunt(int Nummer, bool Aan) {
  // The number is module times 100 plus input: 312 is module 3, input 12, which ends up in byte 5,
  // bit 3. A number such as 300 has input 0 and is ignored.
  const int m = Nummer / 100, ingang = Nummer % 100;
  if (m < 1 || m > kMaxS88Modules || ingang < 1 || ingang > 16) return;
  if (bezetBuffer_.size() < 2 * static_cast<size_t>(m)) bezetBuffer_.resize(2 * static_cast<size_t>(m), '\0');
  ZetBit(bezetBuffer_, ingang <= 8 ? 2 * m - 2 : 2 * m - 1, (ingang - 1) % 8, Aan);
  if (InBeeld(16 * (m - 1) + ingang)) ToonBezetData();
}

void Tf_test::ZetLenzMelding(int Adres, int Helft, int Waarde) {
  if (Adres < 1 || Adres > kMaxLenzAdres) return;
  const size_t a = static_cast<size_t>(Adres);
  if (bezetBuffer_.size() < a) bezetBuffer_.resize(a, '\0');
  auto b = static_cast<uint8_t>(bezetBuffer_[a - 1]);
  // A report carries four inputs. Half 1 replaces the low four bits and the other half the high
  // four; the rest of the byte keeps its earlier state.
  b = Helft == 1 ? static_cast<uint8_t>((b & 0xF0) | (Waarde & 0x0F)) : static_cast<uint8_t>((b & 0x0F) | ((Waarde & 0x0F) << 4));
  bezetBuffer_[a - 1] = static_cast<char>(b);
  if (InBeeld(Adres)) ToonBezetData();
}

void Tf_test::ZetSelectrixMelding(int Adres, int Waarde) {
  int a = Adres;
  if (u_varia::SelMeerBussen) {
    // With several buses the addresses of bus 1 begin at 128, so 130 becomes 2. Addresses of bus 0
    // turn negative and are dropped by the test below.
    if (u_varia::SelBztBus == 1) a -= 128;
  }
  // Only the feedback bus, and no address of the interface or central unit.
  if (a < 0 || a >= 127) return;
  const size_t b = static_cast<size_t>(a);
  if (bezetBuffer_.size() <= b) bezetBuffer_.resize(b + 1, '\0');
  // An unchanged value needs no drawing; a byte just added counts as 0.
  if (static_cast<uint8_t>(bezetBuffer_[b]) == static_cast<uint8_t>(Waarde)) return;
  bezetBuffer_[b] = static_cast<char>(Waarde);
  if (!InBeeld(a)) return;
  const size_t eerste = static_cast<size_t>(a - eersteGetoond_) * 8;
  for (int bit = 0; bit < 8 && eerste + bit < lbl_bztnr.size(); ++bit)
    ZetLabelStand(lbl_bztnr[eerste + bit], (Waarde >> bit) & 1, false);
}

void Tf_test::ZetDinamoMelding(int Ingang, bool Aan) {
  if (Ingang < 1 || Ingang > kMaxDinamoIngang) return;
  // Filled with the character '0' and not with a zero byte, since this buffer holds text
  // characters for ToonDinamoData.
  if (bezetBuffer_.size() < static_cast<size_t>(Ingang)) bezetBuffer_.resize(static_cast<size_t>(Ingang), '0');
  bezetBuffer_[Ingang - 1] = Aan ? '1' : '0';
  if (InBeeld(Ingang)) ToonDinamoData();
}

void Tf_test::ZetEditsProMelding(int Index, int Waarde) {
  if (Index < 1 || Index > kMaxEditsProIndex) return;
  if (bezetBuffer_.size() < static_cast<size_t>(Index)) bezetBuffer_.resize(static_cast<size_t>(Index), '\0');
  bezetBuffer_[Index - 1] = static_cast<char>(Waarde);
  // Two indexes form one module: 5 and 6 both give module 3, whose first input, 33, is then tested
  // for being in view.
  const int module = (Index + 1) / 2;
  if (InBeeld(16 * (module - 1) + 1)) ToonBezetData();
}

void Tf_test::ZetMassothMelding(int Adres, int Bit, bool Aan) {
  if (Adres < 1 || Adres > kMaxMassothAdres || Bit < 1 || Bit > 8) return;
  if (bezetBuffer_.size() < static_cast<size_t>(Adres)) bezetBuffer_.resize(static_cast<size_t>(Adres), '\0');
  // Address and bit count from 1 in the report and from 0 in the buffer.
  ZetBit(bezetBuffer_, Adres - 1, Bit - 1, Aan);
  if (InBeeld(Adres)) ToonBezetData();
}

void Tf_test::ZetHCCMMelding(int Nummer, const std::string& Tekst) {
  // The list is sized only when ZetBezetPagina sets up HCCM; as long as it is empty, a report is
  // dropped. The text is only stored, and BezetTimer shows it at its next tick.
  if (Nummer < 0 || Nummer >= static_cast<int>(hccmLijst_.size())) return;
  hccmLijst_[Nummer] = Tekst;
}

// ---- HSI-88 ----

void Tf_test::ZetHsiPaginaOp() {
  // Without an interface the count is 0, which gives an empty buffer and hidden labels.
  const int modules = mdi_.com_hsi88 ? mdi_.com_hsi88->HSIAantalModules() : 0;
  scb_hsi88->blockSignals(true);
  scb_hsi88->setValue(0);
  scb_hsi88->setMaximum(std::max(0, modules - 8));
  scb_hsi88->setEnabled(modules > 8);
  scb_hsi88->blockSignals(false);
  ZetHSILabels();
  // Emptied before HSIMeldStand asks for the present state, so that answers are not erased
  // afterwards.
  hsiBuffer_.assign(2 * static_cast<size_t>(std::max(0, modules)), '\0');
  ToonHSIData();
  if (mdi_.com_hsi88) mdi_.com_hsi88->HSIMeldStand();
}

// Renews captions and visibility and puts the backgrounds back to neutral. The states are
// therefore gone from view until ToonHSIData has run, which is why callers call it right after
// this.
void Tf_test::ZetHSILabels() {
  const int modules = mdi_.com_hsi88 ? mdi_.com_hsi88->HSIAantalModules() : 0;
  const int p = scb_hsi88->value();
  const QPalette& standaard = QApplication::palette();
  for (size_t k = 0; k < lbl_bzthsi.size(); ++k) {
    const int m = p + 1 + static_cast<int>(k) / 16, i = static_cast<int>(k) % 16 + 1;
    lbl_bzthsi[k]->setVisible(m <= modules);
    lbl_bzthsi[k]->setText(TmQ(PuntNummer(m, i, true)));
    QPalette pal = lbl_bzthsi[k]->palette();
    pal.setColor(QPalette::Window, standaard.color(QPalette::Button));
    lbl_bzthsi[k]->setPalette(pal);
  }
  hsiLaatsteGetoond_ = 16 * std::min(p + 8, modules);
}

void Tf_test::ToonHSIData() {
  const int modules = mdi_.com_hsi88 ? mdi_.com_hsi88->HSIAantalModules() : 0;
  // Two bytes per module: scroll position 3 starts at byte 6. Up to 8 modules there is no
  // scrolling and drawing starts at the beginning.
  const size_t begin = modules > 8 ? 2 * static_cast<size_t>(scb_hsi88->value()) : 0;
  size_t k = 0;
  for (size_t b = begin; b < hsiBuffer_.size() && k < lbl_bzthsi.size(); ++b) {
    const auto w = static_cast<uint8_t>(hsiBuffer_[b]);
    // The lowest bit is the first input here, regardless of the S88 setting used by ToonBezetData.
    for (int bit = 0; bit < 8 && k < lbl_bzthsi.size(); ++bit, ++k) ZetLabelStand(lbl_bzthsi[k], (w >> bit) & 1, false);
  }
}

void Tf_test::scb_hsi88Change() {
  // The captions go first, because ZetLabelStand looks up the sound marks by caption.
  ZetHSILabels();
  ToonHSIData();
}

void Tf_test::ZetHSIData(int Module, int Byte1, int Byte2) {
  if (Module < 1 || Module > kMaxHsiModules) return;
  const size_t m = static_cast<size_t>(Module);
  // Grows when needed, so a report for a module beyond the count known when the page was opened
  // still fits.
  if (hsiBuffer_.size() < 2 * m) hsiBuffer_.resize(2 * m, '\0');
  hsiBuffer_[2 * m - 2] = static_cast<char>(Byte1);
  hsiBuffer_[2 * m - 1] = static_cast<char>(Byte2);
  const int eerste = 16 * (Module - 1) + 1;
  const int hsiEerste = 16 * scb_hsi88->value() + 1;
  // Draws only if the first input of the module is in view; otherwise the bytes wait in the buffer
  // until the operator scrolls to them.
  if (eerste >= hsiEerste - 1 && eerste <= hsiLaatsteGetoond_) ToonHSIData();
}

}  // namespace u_f_test
