/*
 * Leads the user through the pages of a wizard that reads and writes the CVs of a feedback module,
 * one CV at a time, through the main window. ButNavClick takes each step: it reads the module on
 * leaving page 1 and checks and writes the values on leaving page 2. Waiting events are handled
 * along the way, so the wizard can be cancelled, closed or even freed in the middle of a step. For
 * that reason a QPointer to the wizard is tested after such calls, before members are used again.
 * While bezig_ is set a cancel only sets afgebroken_, and the running loop ends itself and then
 * closes the window.
 */
#include "u_f_pmas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

#include "ansi.h"
#include "berichten.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_varia.h"
#include "u_wizard.h"

namespace u_f_pmas {

namespace {
// These are the indexes in nbk_pagina, so the constructor must add the pages in this order.
enum : int { kPmasStart = 0, kPmasAlg1 = 1, kPmasBezetmelder = 2, kPmasWisselDec = 3, kPmasKlaar = 4 };

// The position of a type matters: the module gets twice the index, so "Normal" is 0, "Moment" 2,
// "Richting" 4 and "Bezet" 6.
const char* const kPmasTypes[] = {"Normal", "Moment", "Richting", "Bezet"};

// Both conditions are needed: a port number must be set and NoCommPrt must be off. SchrijfEenCV
// uses the answer to decide whether a failed write counts.
bool PmasEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

QLabel* PmasLabel(const std::string& Tekst, QWidget* Ouder) {
  auto* l = new QLabel(platform::NaarQString(Tekst), Ouder);
  l->setWordWrap(true);
  return l;
}

QSpinBox* PmasSpin(int Min, int Max, QWidget* Ouder) {
  auto* s = new QSpinBox(Ouder);
  s->setRange(Min, Max);
  return s;
}

// The progress window of the read or write, when the program made one.
void PmasVoortgang(const std::string& Tekst, int Stappen) {
  u_f_perc::Tf_perc* perc = u_f_perc::f_perc;
  if (!perc) return;
  // ZetTekst only stores the text; ZetAantalStappen then puts it on the label. In the other order
  // the label would first show the general text.
  perc->ZetTekst(Tekst);
  perc->ZetAantalStappen(1);
  perc->StartStap(Stappen);
}
void PmasStap() {
  if (u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
}
void PmasVerbergVoortgang() {
  // Hiding also empties the fixed text of the progress window, so the next operation starts
  // without it.
  if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
}
}  // namespace

Tf_pmas::Tf_pmas(u_f_mdi::Tf_mdi* Mdi, QWidget* Ouder) : QDialog(Ouder), mdi_(Mdi) {
  setWindowTitle(platform::NaarQString("Programmering Massoth onderdelen"));
  auto* hoofd = new QVBoxLayout(this);
  nbk_pagina = new QStackedWidget(this);
  hoofd->addWidget(nbk_pagina);

  // 0 "StartPag"
  auto* start = new QWidget(nbk_pagina);
  start->setObjectName("StartPag");
  auto* startLay = new QVBoxLayout(start);
  startLay->addWidget(PmasLabel("Welk onderdeel wilt u programmeren?", start));
  rbt_bezetmelder = new QRadioButton(platform::NaarQString("&Bezetmelder"), start);
  rbt_wisseldecoder = new QRadioButton(platform::NaarQString("&Wisseldecoder"), start);
  startLay->addWidget(rbt_bezetmelder);
  startLay->addWidget(rbt_wisseldecoder);
  startLay->addStretch();
  nbk_pagina->addWidget(start);

  // 1 "Alg1"
  auto* alg1 = new QWidget(nbk_pagina);
  alg1->setObjectName("Alg1");
  auto* alg1Lay = new QVBoxLayout(alg1);
  lbl_alg1_titel = PmasLabel("", alg1);
  alg1Lay->addWidget(lbl_alg1_titel);
  chk_uitlezen = new QCheckBox(platform::NaarQString("Uitlezen van de huidige waarden"), alg1);
  alg1Lay->addWidget(chk_uitlezen);
  alg1Lay->addWidget(PmasLabel("Let op: het uitlezen van CV-waarden is niet volledig betrouwbaar; "
                               "controleer de gelezen waarden voordat u ze programmeert.",
                               alg1));
  alg1Lay->addStretch();
  nbk_pagina->addWidget(alg1);

  // 2 "Bezetmelder"
  auto* bzt = new QWidget(nbk_pagina);
  bzt->setObjectName("Bezetmelder");
  auto* bztLay = new QGridLayout(bzt);
  bztLay->addWidget(PmasLabel("Bezetmelder (2-3)", bzt), 0, 0, 1, 4);
  cmb_cv1 = new QComboBox(bzt);
  // "0" is the first entry, which LeesBezetmelder relies on as its fallback at index 0. FormCreate
  // adds the other contact numbers after it.
  cmb_cv1->addItem("0");
  cmb_cv2 = new QComboBox(bzt);
  for (int n = 1; n <= 7; ++n) cmb_cv2->addItem(QString::number(n));
  for (int n = 11; n <= 20; ++n) cmb_cv2->addItem(QString::number(n));
  spn_cv7 = PmasSpin(0, 255, bzt);
  spn_cv8 = PmasSpin(0, 255, bzt);
  // Read only stops the user from typing; LeesBezetmelder can still fill both boxes with setValue.
  // SchrijfBezetmelder does not write these two CVs.
  spn_cv7->setReadOnly(true);
  spn_cv8->setReadOnly(true);
  bztLay->addWidget(PmasLabel("Kontaktnummer", bzt), 1, 0);
  bztLay->addWidget(cmb_cv1, 1, 1);
  bztLay->addWidget(PmasLabel("ID-nummer", bzt), 1, 2);
  bztLay->addWidget(cmb_cv2, 1, 3);
  bztLay->addWidget(PmasLabel("Softwareversie", bzt), 2, 0);
  bztLay->addWidget(spn_cv7, 2, 1);
  bztLay->addWidget(PmasLabel("Fabrikant", bzt), 2, 2);
  bztLay->addWidget(spn_cv8, 2, 3);
  bztLay->addWidget(PmasLabel("Ingang", bzt), 3, 0);
  bztLay->addWidget(PmasLabel("Adres", bzt), 3, 1);
  bztLay->addWidget(PmasLabel("Vertraging", bzt), 3, 2);
  bztLay->addWidget(PmasLabel("Type", bzt), 3, 3);
  // The tables hold the addresses of the member pointers, so that one loop can both create the
  // controls and fill the members. Ingangen() returns the controls, so it must not be called
  // before this loop has run.
  QSpinBox** adressen[] = {&spn_bzt_adres1, &spn_bzt_adres2, &spn_bzt_adres3, &spn_bzt_adres4};
  QSpinBox** vertragingen[] = {&spn_bzt_vert1, &spn_bzt_vert2, &spn_bzt_vert3, &spn_bzt_vert4};
  QComboBox** types[] = {&cmb_bzt_type1, &cmb_bzt_type2, &cmb_bzt_type3, &cmb_bzt_type4};
  for (int i = 0; i < 4; ++i) {
    *adressen[i] = PmasSpin(0, 65535, bzt);
    *vertragingen[i] = PmasSpin(0, 100, bzt);
    *types[i] = new QComboBox(bzt);
    for (const char* t : kPmasTypes) (*types[i])->addItem(platform::NaarQString(t));
    bztLay->addWidget(PmasLabel(std::to_string(i + 1), bzt), 4 + i, 0);
    bztLay->addWidget(*adressen[i], 4 + i, 1);
    bztLay->addWidget(*vertragingen[i], 4 + i, 2);
    bztLay->addWidget(*types[i], 4 + i, 3);
  }
  // The upper limit keeps the derived addresses in range: 8191 * 8 - 7 = 65521 for the first input
  // and 65527 for the fourth, both below the 65535 of the address boxes.
  spn_bzt_kopadres = PmasSpin(0, 8191, bzt);
  but_bzt_zorvadres = new QPushButton(platform::NaarQString("Bepaal adressen/instellingen"), bzt);
  bztLay->addWidget(PmasLabel("Zorvalenadres", bzt), 8, 0);
  bztLay->addWidget(spn_bzt_kopadres, 8, 1);
  bztLay->addWidget(but_bzt_zorvadres, 8, 2, 1, 2);
  nbk_pagina->addWidget(bzt);

  // 3 "WisselDec"
  auto* wdec = new QWidget(nbk_pagina);
  wdec->setObjectName("WisselDec");
  auto* wdecLay = new QVBoxLayout(wdec);
  wdecLay->addWidget(PmasLabel("Wisseldecoder (2-3)", wdec));
  wdecLay->addWidget(PmasLabel("Voor de wisseldecoder zijn geen instellingen nodig.", wdec));
  wdecLay->addStretch();
  nbk_pagina->addWidget(wdec);

  // 4 "Klaar"
  auto* klaar = new QWidget(nbk_pagina);
  klaar->setObjectName("Klaar");
  auto* klaarLay = new QVBoxLayout(klaar);
  lbl_klaar_titel = PmasLabel("", klaar);
  img_klaar = new QLabel(klaar);
  klaarLay->addWidget(lbl_klaar_titel);
  klaarLay->addWidget(img_klaar);
  klaarLay->addWidget(PmasLabel("Het onderdeel is geprogrammeerd! Deze wizard wordt afgesloten.", klaar));
  klaarLay->addStretch();
  nbk_pagina->addWidget(klaar);

  const u_wizard::TWizardKnoppen knoppen = u_wizard::MaakWizardKnoppen(this, hoofd);
  but_terug = knoppen.Terug;
  but_volgende = knoppen.Volgende;
  but_annuleer = knoppen.Annuleer;
  lbl_status = u_wizard::MaakWizardStatus(this, hoofd, stb_status);

  connect(but_terug, &QPushButton::clicked, this, [this] { ButNavClick(but_terug); });
  connect(but_volgende, &QPushButton::clicked, this, [this] { ButNavClick(but_volgende); });
  connect(but_annuleer, &QPushButton::clicked, this, [this] { annuleerClick(); });
  connect(rbt_bezetmelder, &QRadioButton::clicked, this, [this] { rbt_bezetmelderClick(); });
  connect(rbt_wisseldecoder, &QRadioButton::clicked, this, [this] { rbt_bezetmelderClick(); });
  connect(but_bzt_zorvadres, &QPushButton::clicked, this, [this] { but_bzt_zorvadresClick(); });
  // Last, because it fills the combo boxes made above.
  FormCreate();
}

// The progress window is not owned by the wizard, so it would stay on the screen if the wizard
// were freed during a read or write.
Tf_pmas::~Tf_pmas() { PmasVerbergVoortgang(); }

// The first CVs lie 10 apart, and each input uses at most Basis to Basis + 4. The second input
// thus has its address in 61 and 62, its delay in 63 and 64, and its type in 65.
std::array<Tf_pmas::TIngang, 4> Tf_pmas::Ingangen() const {
  return {{{51, spn_bzt_adres1, spn_bzt_vert1, cmb_bzt_type1},
           {61, spn_bzt_adres2, spn_bzt_vert2, cmb_bzt_type2},
           {71, spn_bzt_adres3, spn_bzt_vert3, cmb_bzt_type3},
           {81, spn_bzt_adres4, spn_bzt_vert4, cmb_bzt_type4}}};
}

void Tf_pmas::FormCreate() {
  // Adds 1, 5, 9 and so on up to 253, which is 64 numbers in steps of 4, after the "0" that the
  // constructor put first.
  for (int n = 1; n <= 253; n += 4) cmb_cv1->addItem(QString::number(n));
  // An input type is chosen by the reading, by "Bepaal adressen/instellingen"
  // or by hand; until then none is.
  for (const TIngang& i : Ingangen()) i.Soort->setCurrentIndex(-1);
}

void Tf_pmas::showEvent(QShowEvent* e) {
  // Reset on each showing, since ButNavClick refuses to take a step while this flag is set.
  gesloten_ = false;
  QDialog::showEvent(e);
  FormShow();
}

void Tf_pmas::FormShow() {
  // The program brings no pictures: the final page's picture stays empty.
  cmb_cv1->setCurrentIndex(cmb_cv1->findText("0"));
  cmb_cv2->setCurrentIndex(cmb_cv2->findText("2"));
  nbk_pagina->setCurrentIndex(kPmasStart);
  // The status is emptied without handling the waiting events: while the
  // window is being shown, a stale report of the window system would give
  // it back the size it had before its layout sized it.
  lbl_status->clear();
  // ToonKnoppen enables "Volgende >" on every page but the last, so the stricter rule for the
  // first page has to come after it.
  ToonKnoppen();
  // Only a choice of part enables "Volgende >" on the first page.
  but_volgende->setEnabled(rbt_bezetmelder->isChecked() || rbt_wisseldecoder->isChecked());
}

void Tf_pmas::rbt_bezetmelderClick() { but_volgende->setEnabled(true); }

void Tf_pmas::ToonStatus(const std::string& Tekst) {
  lbl_status->setText(platform::NaarQString(Tekst));
  // The window may be closed or freed by these messages: the caller checks.
  QCoreApplication::processEvents();
}

void Tf_pmas::ToonKnoppen() {
  const int pagina = nbk_pagina->currentIndex();
  // There is no way back from the final page, where the cancel button becomes the end button and
  // accepts the dialog.
  but_terug->setEnabled(pagina != kPmasStart && pagina != kPmasKlaar);
  but_volgende->setEnabled(pagina != kPmasKlaar);
  but_annuleer->setEnabled(true);
  but_annuleer->setText(platform::NaarQString(pagina == kPmasKlaar ? "&Einde" : "&Annuleer"));
}

void Tf_pmas::annuleerClick() {
  if (nbk_pagina->currentIndex() == kPmasKlaar)
    accept();
  else
    reject();
}

// While a read or write runs, the window stays open and the request is only noted. LeesBezetmelder
// closes the window itself afterwards; after a write, ButNavClick does so.
void Tf_pmas::reject() {
  if (bezig_) {
    afgebroken_ = true;
    return;
  }
  QDialog::reject();
}

// QDialog's accept and reject both pass through here, so the flag covers either way of closing.
// ButNavClick reads it after handling events.
void Tf_pmas::done(int Resultaat) {
  gesloten_ = true;
  QDialog::done(Resultaat);
}

void Tf_pmas::closeEvent(QCloseEvent* e) {
  if (bezig_) {
    // The same delay as in reject: the window must remain until the CV under way is finished, so
    // the event is refused here.
    afgebroken_ = true;
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

void Tf_pmas::ButNavClick(QObject* Sender) {
  // Both buttons go off before any event is handled, so a second click cannot start another step
  // inside this one. ToonKnoppen turns them on again at the end.
  but_terug->setEnabled(false);
  but_volgende->setEnabled(false);
  QPointer<Tf_pmas> zelf(this);
  QCoreApplication::processEvents();
  // Closed or freed by the messages just handled: the step is not taken.
  if (!zelf || gesloten_) return;
  const int pagina = nbk_pagina->currentIndex();
  const bool bezetmelder = rbt_bezetmelder->isChecked();
  if (Sender == but_volgende) {
    switch (pagina) {
      case kPmasStart:
        lbl_alg1_titel->setText(platform::NaarQString(bezetmelder ? "Bezetmelder (1-3)" : "Wisseldecoder (1-3)"));
        lbl_klaar_titel->setText(platform::NaarQString(bezetmelder ? "Bezetmelder (3-3)" : "Wisseldecoder (3-3)"));
        nbk_pagina->setCurrentIndex(kPmasAlg1);
        break;
      case kPmasAlg1:
        // A false result means that the wizard was closed or freed, so nothing of it may be
        // touched, not even the buttons. The read is skipped for the turnout decoder.
        if (chk_uitlezen->isChecked() && bezetmelder && !LeesBezetmelder()) return;
        nbk_pagina->setCurrentIndex(bezetmelder ? kPmasBezetmelder : kPmasWisselDec);
        break;
      case kPmasBezetmelder: {
        QWidget* ongeldig = nullptr;
        std::string fout;
        if (cmb_cv1->currentIndex() < 0) {
          ongeldig = cmb_cv1;
          fout = "Kontaktnummer bevat ongeldige waarde!";
        } else if (cmb_cv2->currentIndex() < 0) {
          ongeldig = cmb_cv2;
          fout = "ID-nummer bevat ongeldige waarde!";
        } else {
          // Stops at the first input without a type, so the message and the focus concern that
          // one. SchrijfIngang would turn a missing type into 0, which is why it is refused here.
          for (const TIngang& i : Ingangen())
            if (i.Soort->currentIndex() < 0) {
              ongeldig = i.Soort;
              fout = "Het type bezetmelder is niet ingevoerd!";
              break;
            }
        }
        if (ongeldig) {
          platform::Bericht(fout, platform::BerichtSoort::Fout);
          ongeldig->setFocus();
          // Leaves the switch with the page unchanged; the code below it clears the status and
          // enables the buttons again.
          break;
        }
        ToonStatus("Gegevens schrijven naar de bezetmelder...");
        if (!zelf || gesloten_) return;
        const bool gelukt = SchrijfBezetmelder();
        if (!zelf) return;
        // SchrijfBezetmelder leaves this flag set after a cancel, and it is cleared here so that a
        // later read or write does not stop at once.
        if (afgebroken_) {
          afgebroken_ = false;
          QDialog::reject();
          return;
        }
        // After a failed write, the user stays on the page with the values and can try again.
        if (gelukt) nbk_pagina->setCurrentIndex(kPmasKlaar);
        break;
      }
      case kPmasWisselDec:
        ToonStatus("Gegevens schrijven naar de wisseldecoder...");
        if (!zelf) return;
        nbk_pagina->setCurrentIndex(kPmasKlaar);
        break;
      default:
        break;
    }
    ToonStatus("");
    if (!zelf) return;
  } else if (Sender == but_terug) {
    if (pagina == kPmasAlg1 || pagina == kPmasBezetmelder)
      nbk_pagina->setCurrentIndex(pagina - 1);
    else if (pagina == kPmasWisselDec)
      nbk_pagina->setCurrentIndex(kPmasStart);
  }
  ToonKnoppen();
}

void Tf_pmas::but_bzt_zorvadresClick() {
  const int kop = spn_bzt_kopadres->value();
  if (kop == 0) {
    platform::Bericht("Er is nog geen \"Zorvalenadres\" opgegeven!", platform::BerichtSoort::Fout);
    return;
  }
  cmb_cv1->setCurrentIndex(cmb_cv1->findText("0"));
  // Each head address covers eight addresses, of which the inputs take the odd ones. With 3 the
  // first is 3 * 8 - 7 = 17, and the four inputs get 17, 19, 21 and 23.
  int adres = kop * 8 - 7;
  for (const TIngang& i : Ingangen()) {
    i.Adres->setValue(adres);
    i.Soort->setCurrentIndex(1);  // "Moment"
    i.Vertraging->setValue(0);
    adres += 2;
  }
}

// ---- Reading ----

uint8_t Tf_pmas::LeesEenCV(uint16_t CV) {
  // The wizard may be closed or freed while the read waits: nothing of it is
  // touched after the call.
  u_f_mdi::Tf_mdi* mdi = mdi_;
  const uint8_t waarde = mdi->CentraleStappen().LeesCV(CV);
  // This uses the global progress window and no member, so it may run even if the wizard is gone.
  PmasStap();
  return waarde;
}

bool Tf_pmas::LeesBezetmelder() {
  QPointer<Tf_pmas> zelf(this);
  // StartStap adds one to the count, so 19 gives a maximum of 20. That equals the reads: CVs 1, 2,
  // 7 and 8, plus four for each of four inputs.
  PmasVoortgang("Bijlezen benodigde CV-waarden", 19);
  setEnabled(false);
  bezig_ = true;
  // zelf must be tested first: afgebroken_ is a member and may not be read once the wizard has
  // been freed.
  const auto doorgaan = [&] { return zelf && !afgebroken_; };
  // The loop runs once and serves as a common exit: a break at any point goes on to the clean-up
  // below it.
  do {
    const uint8_t cv1 = LeesEenCV(1);
    if (!doorgaan()) break;
    const int i1 = cmb_cv1->findText(QString::number(cv1));
    // A contact number outside the list, such as 2, falls back to the first entry, "0".
    cmb_cv1->setCurrentIndex(i1 >= 0 ? i1 : 0);
    const uint8_t cv2 = LeesEenCV(2);
    if (!doorgaan()) break;
    const int i2 = cmb_cv2->findText(QString::number(cv2));
    cmb_cv2->setCurrentIndex(i2 >= 0 ? i2 : 10);
    const uint8_t cv7 = LeesEenCV(7);
    if (!doorgaan()) break;
    spn_cv7->setValue(cv7);
    const uint8_t cv8 = LeesEenCV(8);
    if (!doorgaan()) break;
    spn_cv8->setValue(cv8);
    for (const TIngang& i : Ingangen()) {
      LeesIngang(i.Basis, i.Adres, i.Vertraging, i.Soort);
      if (!doorgaan()) break;
    }
  } while (false);
  PmasVerbergVoortgang();
  // From here on members are used, so a freed wizard must leave first.
  if (!zelf) return false;
  bezig_ = false;
  setEnabled(true);
  if (afgebroken_) {
    afgebroken_ = false;
    QDialog::reject();
    return false;
  }
  return true;
}

void Tf_pmas::LeesIngang(uint16_t Basis, QSpinBox* Adres, QSpinBox* Vertraging, QComboBox* Soort) {
  QPointer<Tf_pmas> zelf(this);
  const uint8_t hoog = LeesEenCV(Basis);
  if (!zelf || afgebroken_) return;
  const uint8_t laag = LeesEenCV(Basis + 1);
  if (!zelf || afgebroken_) return;
  // The high byte comes first: 1 and 44 give 1 * 256 + 44 = 300.
  Adres->setValue(hoog * 256 + laag);
  const uint8_t vertraging = LeesEenCV(Basis + 2);
  if (!zelf || afgebroken_) return;
  // A delay of 101 to 255 becomes 0; without the test the box would limit it to its maximum of
  // 100.
  Vertraging->setValue(vertraging < 101 ? vertraging : 0);
  const uint8_t soort = LeesEenCV(Basis + 4);
  if (!zelf || afgebroken_) return;
  // Both values of a pair give the same type: 4 and 5 give index 2, "Richting". From 8 on it
  // becomes "Normal".
  Soort->setCurrentIndex(soort < 8 ? soort / 2 : 0);
}

// ---- Writing ----

bool Tf_pmas::SchrijfEenCV(uint16_t CV, uint8_t Waarde) {
  u_f_mdi::Tf_mdi* mdi = mdi_;
  const bool gelukt = mdi->CentraleStappen().SchrijfCV(CV, Waarde);
  PmasStap();
  // Without a real port nothing is sent and every write counts as done.
  return gelukt || !PmasEchtePoort();
}

bool Tf_pmas::SchrijfBezetmelder() {
  QPointer<Tf_pmas> zelf(this);
  // With the one that StartStap adds, the maximum is 22: CVs 1 and 2, plus five writes for each of
  // four inputs.
  PmasVoortgang("Programmeren CV-waarden", 21);
  setEnabled(false);
  bezig_ = true;
  bool gelukt = true;
  try {
    gelukt = SchrijfEenCV(1, static_cast<uint8_t>(cmb_cv1->currentText().toInt()));
    if (gelukt && zelf && !afgebroken_)
      gelukt = SchrijfEenCV(2, static_cast<uint8_t>(cmb_cv2->currentText().toInt()));
    if (gelukt && zelf && !afgebroken_)
      for (const TIngang& i : Ingangen()) {
        gelukt = SchrijfIngang(i.Basis, i.Adres, i.Vertraging, i.Soort);
        if (!gelukt || !zelf || afgebroken_) break;
      }
  } catch (const std::exception&) {
    // An exception during a write counts as a failed write, so the clean-up below still enables
    // the window again.
    gelukt = false;
  }
  PmasVerbergVoortgang();
  if (!zelf) return false;
  bezig_ = false;
  setEnabled(true);
  // A cancel gets no error message. The flag stays set, because ButNavClick needs it to close the
  // window.
  if (afgebroken_) return false;
  if (!gelukt) platform::Bericht("Fout opgetreden tijdens het programmeren!", platform::BerichtSoort::Fout);
  return gelukt;
}

bool Tf_pmas::SchrijfIngang(uint16_t Basis, QSpinBox* Adres, QSpinBox* Vertraging, QComboBox* Soort) {
  QPointer<Tf_pmas> zelf(this);
  // The values are taken before the first write: the wizard may go meanwhile.
  const int adres = Adres->value();
  const auto vertraging = static_cast<uint8_t>(Vertraging->value());
  const auto soort = static_cast<uint8_t>(std::max(Soort->currentIndex(), 0) * 2);
  // For address 300, delay 10 and "Moment" at Basis 51, this writes 1 to CV 51, 44 to 52, 10 to 53
  // and 54, and 2 to 55.
  const std::pair<uint16_t, uint8_t> reeks[] = {{Basis, static_cast<uint8_t>(adres / 256)},
                                                 {Basis + 1, static_cast<uint8_t>(adres % 256)},
                                                 {Basis + 2, vertraging},
                                                 {Basis + 3, vertraging},
                                                 {Basis + 4, soort}};
  for (const auto& [cv, waarde] : reeks) {
    if (!SchrijfEenCV(cv, waarde)) return false;
    // A cancel is not a failed write, so the result is true; the caller finds out by testing zelf
    // and afgebroken_ itself.
    if (!zelf || afgebroken_) return true;
  }
  return true;
}

}  // namespace u_f_pmas
