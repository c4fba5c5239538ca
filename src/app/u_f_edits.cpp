/*
 * Reads the address of a hand controller from the command station and writes a new one, in three
 * steps on a stacked widget. Every navigation click goes through ButNavClick, which first acts for
 * the page on show and then sets the buttons and texts for the page that results; FormShow calls
 * it without a sender to get just that second half. Controller number and address type live in the
 * widgets of the first page and are read again on each step, so the write uses the same choice as
 * the read before it. Coming back to the first page resets both.
 */
#include "u_f_edits.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <string>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"
#include "u_wizard.h"

namespace u_f_edits {

namespace {
// The values are the page indexes in nbk_pagina, so they must follow the order of the addWidget
// calls in the constructor; the step back relies on that by subtracting one.
enum : int { kEditsStart = 0, kEditsLeesHand = 1, kEditsKlaar = 2 };

// A failed answer stops the wizard only when this holds. Without a port, or with NoCommPrt set,
// the steps go on regardless of r.Gelukt.
bool EditsEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

QLabel* EditsLabel(const std::string& Tekst, QWidget* Ouder) {
  auto* l = new QLabel(platform::NaarQString(Tekst), Ouder);
  l->setWordWrap(true);
  return l;
}
}  // namespace

// Com is kept as a reference, so the station component must outlive the dialog. The starting page
// and button states are not set here but on every show.
Tf_edits::Tf_edits(ToviComm::TToviCom& Com, QWidget* Ouder) : QDialog(Ouder), com_(Com) {
  setWindowTitle(platform::NaarQString("Programmeren EDiTS-Pro handregelaar"));
  auto* hoofd = new QVBoxLayout(this);
  auto* midden = new QHBoxLayout();
  // The program brings no pictures: the page picture stays empty.
  img_pagina = new QLabel(this);
  midden->addWidget(img_pagina);
  nbk_pagina = new QStackedWidget(this);
  midden->addWidget(nbk_pagina, 1);
  hoofd->addLayout(midden);

  // 0 "StartPag"
  auto* start = new QWidget(nbk_pagina);
  start->setObjectName("StartPag");
  auto* startLay = new QGridLayout(start);
  startLay->addWidget(EditsLabel("Handregelaar (1-3)", start), 0, 0, 1, 2);
  spn_handreg = new QSpinBox(start);
  // ButNavClick narrows the value to uint8_t; the range keeps that lossless, as does the range of
  // spn_adres.
  spn_handreg->setRange(1, 8);
  auto* lblHand = EditsLabel("&Handregelaar", start);
  lblHand->setBuddy(spn_handreg);
  startLay->addWidget(lblHand, 1, 0);
  startLay->addWidget(spn_handreg, 1, 1);
  rbt_hardware = new QRadioButton(platform::NaarQString("Hardware"), start);
  rbt_software = new QRadioButton(platform::NaarQString("Software"), start);
  // Kept as a member because the reset to "nothing chosen" has to switch the group's exclusivity
  // off for a moment.
  grp_type_ = new QButtonGroup(this);
  grp_type_->addButton(rbt_hardware);
  grp_type_->addButton(rbt_software);
  startLay->addWidget(rbt_hardware, 2, 0, 1, 2);
  startLay->addWidget(rbt_software, 3, 0, 1, 2);
  startLay->addWidget(EditsLabel("Een hardware-adres blijft bij de handregelaar bewaard wanneer de centrale "
                                 "uit- en weer aangezet wordt; een software-adres gaat dan verloren.",
                                 start),
                      4, 0, 1, 2);
  startLay->setRowStretch(5, 1);
  nbk_pagina->addWidget(start);

  // 1 "LeesHand"
  auto* lees = new QWidget(nbk_pagina);
  lees->setObjectName("LeesHand");
  auto* leesLay = new QGridLayout(lees);
  leesLay->addWidget(EditsLabel("Handregelaar (2-3)", lees), 0, 0, 1, 2);
  spn_adres = new QSpinBox(lees);
  spn_adres->setRange(0, 255);
  auto* lblAdres = EditsLabel("&Adresnummer", lees);
  lblAdres->setBuddy(spn_adres);
  leesLay->addWidget(lblAdres, 1, 0);
  leesLay->addWidget(spn_adres, 1, 1);
  leesLay->addWidget(EditsLabel("Het adres mag niet door een andere handregelaar gebruikt worden. "
                                "Adres 0 betekent dat de handregelaar niet gebruikt wordt.",
                                lees),
                     2, 0, 1, 2);
  leesLay->setRowStretch(3, 1);
  nbk_pagina->addWidget(lees);

  // 2 "Klaar"
  auto* klaar = new QWidget(nbk_pagina);
  klaar->setObjectName("Klaar");
  auto* klaarLay = new QGridLayout(klaar);
  klaarLay->addWidget(EditsLabel("Handregelaar (3-3)", klaar), 0, 0, 1, 2);
  edt_handreg = new QLineEdit(klaar);
  edt_handadres = new QLineEdit(klaar);
  edt_handreg->setReadOnly(true);
  edt_handadres->setReadOnly(true);
  lbl_type = new QLabel(klaar);
  klaarLay->addWidget(EditsLabel("Handregelaarnummer", klaar), 1, 0);
  klaarLay->addWidget(edt_handreg, 1, 1);
  klaarLay->addWidget(EditsLabel("Geprogrammeer op adres", klaar), 2, 0);
  klaarLay->addWidget(edt_handadres, 2, 1);
  klaarLay->addWidget(lbl_type, 3, 0, 1, 2);
  klaarLay->addWidget(EditsLabel("De wizard kan nu afgesloten worden, of opnieuw gestart voor een andere "
                                 "handregelaar.",
                                 klaar),
                      4, 0, 1, 2);
  klaarLay->setRowStretch(5, 1);
  nbk_pagina->addWidget(klaar);

  const u_wizard::TWizardKnoppen knoppen = u_wizard::MaakWizardKnoppen(this, hoofd);
  but_terug = knoppen.Terug;
  but_volgende = knoppen.Volgende;
  but_annuleer = knoppen.Annuleer;

  // The button passes itself as Sender, which is how ButNavClick tells forward from back.
  connect(but_terug, &QPushButton::clicked, this, [this] { ButNavClick(but_terug); });
  connect(but_volgende, &QPushButton::clicked, this, [this] { ButNavClick(but_volgende); });
  // The result is read at the moment of the click, so the same button rejects halfway the wizard
  // and accepts on the last page.
  connect(but_annuleer, &QPushButton::clicked, this, [this] { done(annuleerResultaat_); });
  // clicked comes from the user and not from setChecked, so clearing the choice in ButNavClick
  // does not switch the next button on.
  connect(rbt_hardware, &QRadioButton::clicked, this, [this] { AdresTypeClick(); });
  connect(rbt_software, &QRadioButton::clicked, this, [this] { AdresTypeClick(); });
}

void Tf_edits::showEvent(QShowEvent* e) {
  // Must be cleared before FormShow: ButNavClick gives up while it is set, and a dialog shown a
  // second time would keep its navigation buttons off.
  gesloten_ = false;
  QDialog::showEvent(e);
  FormShow();
  // The first page and its buttons are set only now, after the dialog took
  // its size: it grows to what they ask.
  const QSize nodig = size().expandedTo(sizeHint());
  // expandedTo takes the larger value per dimension, so the dialog never shrinks here: 400 x 200
  // with a hint of 300 x 250 becomes 400 x 250.
  if (nodig != size()) resize(nodig);
}

// Accepting, rejecting and the window's close button all end in done, so a step that is letting
// messages run sees each of them through gesloten_.
void Tf_edits::done(int Resultaat) {
  gesloten_ = true;
  QDialog::done(Resultaat);
}

void Tf_edits::FormShow() {
  nbk_pagina->setCurrentIndex(kEditsStart);
  ButNavClick(nullptr);
}

// ButNavClick leaves the next button off on the first page; choosing a type is what opens the way.
void Tf_edits::AdresTypeClick() { but_volgende->setEnabled(true); }

void Tf_edits::ButNavClick(QObject* Sender) {
  // Both buttons go off before messages run, so a second click still in the queue cannot start a
  // step inside this one.
  but_terug->setEnabled(false);
  but_volgende->setEnabled(false);
  // Becomes null when the dialog is destroyed. It has to be tested before gesloten_, since reading
  // a member needs a living object.
  QPointer<Tf_edits> zelf(this);
  QCoreApplication::processEvents();
  // Closed or freed by the messages just handled: the step is not taken.
  if (!zelf || gesloten_) return;
  // With neither button checked this also gives 1; the first step therefore tests for a missing
  // choice before it uses the value.
  const uint8_t soort = rbt_hardware->isChecked() ? 0 : 1;
  const auto nummer = static_cast<uint8_t>(spn_handreg->value());
  const int pagina = nbk_pagina->currentIndex();
  if (Sender == but_volgende) {
    switch (pagina) {
      case kEditsStart: {
        if (!rbt_hardware->isChecked() && !rbt_software->isChecked()) {
          platform::Bericht("Nog geen keuze gemaakt voor het adrestype!", platform::BerichtSoort::Waarschuwing);
          break;
        }
        ToviComm::TEPHandregelaar r;
        // The first argument tells reading (true) from writing (false). The answer comes back in
        // r, and its address becomes the proposal on the next page.
        com_.EPProgrammeerHandregelaar(true, nummer, soort, 0, r);
        if (EditsEchtePoort() && !r.Gelukt) {
          platform::Bericht("Handregelaar kan niet worden uitgelezen!", platform::BerichtSoort::Fout);
          break;
        }
        spn_adres->setValue(r.Adres);
        nbk_pagina->setCurrentIndex(kEditsLeesHand);
        break;
      }
      case kEditsLeesHand: {
        const auto adres = static_cast<uint8_t>(spn_adres->value());
        ToviComm::TEPHandregelaar r;
        com_.EPProgrammeerHandregelaar(false, nummer, soort, adres, r);
        if (EditsEchtePoort() && !r.Gelukt) {
          platform::Bericht("Programmeren waarschijnlijk niet gelukt!", platform::BerichtSoort::Fout);
          break;
        }
        edt_handreg->setText(QString::number(nummer));
        // Without a real port the write counts as done with the address given.
        edt_handadres->setText(QString::number(r.Gelukt ? r.Adres : adres));
        lbl_type->setText(
            platform::NaarQString(rbt_hardware->isChecked() ? "blijvend (=hardware)" : "tijdelijk (=software)"));
        nbk_pagina->setCurrentIndex(kEditsKlaar);
        break;
      }
      case kEditsKlaar:
        nbk_pagina->setCurrentIndex(kEditsStart);
        break;
      default:
        break;
    }
  } else if (Sender == but_terug && pagina > kEditsStart) {
    // Only the second page has this button enabled, so the step leads to the first page, where the
    // block below clears the choices.
    nbk_pagina->setCurrentIndex(pagina - 1);
  }

  // Read again because the step may have moved on: after a good read pagina is still 0 while nu is
  // 1.
  const int nu = nbk_pagina->currentIndex();
  but_terug->setEnabled(nu == kEditsLeesHand);
  but_volgende->setEnabled(nu == kEditsLeesHand || nu == kEditsKlaar);
  but_annuleer->setEnabled(true);
  if (nu == kEditsStart) {
    // A new round: no address type chosen, the first controller.
    grp_type_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch around these two
    // lines.
    rbt_hardware->setChecked(false);
    rbt_software->setChecked(false);
    grp_type_->setExclusive(true);
    spn_handreg->setValue(1);
    // The middle page sets no texts of its own: it is reached from here and keeps these.
    but_annuleer->setText(platform::NaarQString("&Annuleer"));
    annuleerResultaat_ = QDialog::Rejected;
    but_volgende->setText(platform::NaarQString("Volgende > "));
  } else if (nu == kEditsKlaar) {
    but_annuleer->setText(platform::NaarQString("&Einde"));
    // The address has been written by now, so closing counts as success.
    annuleerResultaat_ = QDialog::Accepted;
    but_volgende->setText(platform::NaarQString("&Opnieuw"));
  }
}

}  // namespace u_f_edits
