/*
 * Builds a modal dialog with two pages and wraps each in a function that selects the page, runs
 * the dialog and turns the state of its controls into a result. The page must be chosen before the
 * dialog is shown, because FormShow derives the title from it. For the block page, VoegBlokToe
 * fills the combo box and regels_ in step, KiesBlok then adds the "-" row and the first selection,
 * and GeefBlok translates the selected row back to a block.
 */
#include "u_f_lask.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <algorithm>

#include "ansi.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_lask {

namespace {
QString Q(const std::string& s) { return platform::NaarQString(s); }
}  // namespace

// Places the controls at fixed positions first and then corrects the heights to the wrapped texts.
// The window flags ask for a title bar without naming a close button.
Tf_lask::Tf_lask(u_varrdn::TMdiModel* Model, QWidget* Ouder)
    : QDialog(Ouder, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      model_(Model ? Model : u_varrdn::f_mdi) {
  setObjectName("f_lask");
  setWindowTitle(Q("Verwijder blokgevens"));
  setModal(true);

  ntb_pagina = new QStackedWidget(this);
  ntb_pagina->setGeometry(0, 0, 360, 130);

  auto* verwijder = new QWidget;
  verwijder->setObjectName("VerwijderBlok");
  lbl_verwijder = new QLabel(Q("Bij het verwijderen van de blokgegevens zijn nog een aantal mogelijkheden. "
                               "Kies uit \xE9\xE9n van onderstaande mogelijkheden:"),
                             verwijder);
  lbl_verwijder->setWordWrap(true);
  lbl_verwijder->setGeometry(10, 6, 340, 40);
  rbt_delblok = new QRadioButton(Q("Verwijder uit blok "), verwijder);
  rbt_delblok->setGeometry(20, 50, 320, 22);
  rbt_stopauto = new QRadioButton(Q("Stop alleen automatisch rijden"), verwijder);
  rbt_stopauto->setGeometry(20, 74, 320, 22);
  rbt_annuleer = new QRadioButton(Q("Annuleer opdracht (doe niets)"), verwijder);
  rbt_annuleer->setGeometry(20, 98, 320, 22);
  // Cancelling is the starting choice, so confirming without choosing anything does nothing.
  rbt_annuleer->setChecked(true);
  ntb_pagina->addWidget(verwijder);

  auto* hand = new QWidget;
  hand->setObjectName("HandStraat");
  lbl_handstraat = new QLabel(Q("Na het opheffen van de handmatige wisselstraat is het mogelijk om de "
                                "locomotief terug te plaatsen in een blok."),
                              hand);
  lbl_handstraat->setWordWrap(true);
  lbl_handstraat->setGeometry(10, 6, 340, 40);
  auto* lbl_plaats = new QLabel(Q("Plaats locomotief in blok"), hand);
  lbl_plaats->setGeometry(10, 62, 150, 22);
  cmb_locinblok = new QComboBox(hand);
  cmb_locinblok->setGeometry(165, 60, 80, 24);
  lbl_plaats->setBuddy(cmb_locinblok);
  auto* lbl_terug = new QLabel(Q("terug."), hand);
  lbl_terug->setGeometry(252, 62, 60, 22);
  ntb_pagina->addWidget(hand);

  but_verwerk = new QPushButton(Q("Verwerk"), this);
  but_verwerk->setDefault(true);

  // Sized to the texts: each explanation as high as its wrapped lines, the
  // controls below it, the button below the higher page.
  const auto hoogte = [](QLabel* l) { return std::max(40, l->heightForWidth(l->width())); };
  // The width was set to 340 above, which the height calculation needs. With a text of 40 high,
  // bottom() is 6 + 40 - 1 = 45, so the buttons come at 50, 74 and 98 and the page ends at 126.
  lbl_verwijder->resize(340, hoogte(lbl_verwijder));
  int y = lbl_verwijder->geometry().bottom() + 5;
  for (QRadioButton* b : {rbt_delblok, rbt_stopauto, rbt_annuleer}) {
    b->move(20, y);
    y += 24;
  }
  const int verwijderHoogte = y + 4;
  lbl_handstraat->resize(340, hoogte(lbl_handstraat));
  const int plaatsY = lbl_handstraat->geometry().bottom() + 16;
  lbl_plaats->move(10, plaatsY + 2);
  cmb_locinblok->move(165, plaatsY);
  lbl_terug->move(252, plaatsY + 2);
  const int handHoogte = plaatsY + 24 + 8;
  // Both pages share one stack, so the higher one decides. With texts of 40 high these are 126 and
  // 93, which puts the button at 134 and makes the dialog 171 high.
  const int pagina = std::max(verwijderHoogte, handHoogte);
  ntb_pagina->setGeometry(0, 0, 360, pagina);
  but_verwerk->setGeometry(142, pagina + 8, 75, 27);
  setFixedSize(360, pagina + 8 + 27 + 10);
  connect(but_verwerk, &QPushButton::clicked, this, [this] { accept(); });
}

Tf_lask::~Tf_lask() = default;

void Tf_lask::showEvent(QShowEvent* e) {
  FormShow();
  QDialog::showEvent(e);
}

// Runs at each showing, before the base class handles the event. The size is already fixed by the
// constructor, so the centre of rect() is final; without a screen the position is left alone.
void Tf_lask::FormShow() {
  setWindowTitle(Q(ntb_pagina->currentIndex() == 0 ? "Verwijder locomotief" : "Terugplaatsen locomotief"));
  if (const QScreen* scherm = screen() ? screen() : QGuiApplication::primaryScreen())
    move(scherm->availableGeometry().center() - rect().center());
}

// Null blocks are skipped. The order is that of text, not of numbers: "10" comes before "2", and
// adding "11" puts it between them. Equal texts go after those already present.
void Tf_lask::VoegBlokToe(u_varrdn::TBlok* Blok) {
  if (!Blok) return;
  const QString tekst = QString::number(Blok->Nummer);
  // The list is sorted by its text, as the operator reads it.
  int plek = 0;
  while (plek < cmb_locinblok->count() && QString::compare(cmb_locinblok->itemText(plek), tekst) <= 0) ++plek;
  cmb_locinblok->insertItem(plek, tekst);
  // The same position is used in both lists; GeefBlok depends on row and entry matching.
  regels_.insert(regels_.begin() + plek, TRegel{Blok, Blok->Id});
}

// To be called once, after the blocks were added: each call inserts another "-" row. The search
// starts at 1 to pass over that row, and a block that is null or not found leaves "-" selected.
void Tf_lask::KiesBlok(u_varrdn::TBlok* Blok) {
  cmb_locinblok->insertItem(0, "-");
  regels_.insert(regels_.begin(), TRegel{});
  int index = 0;
  if (Blok)
    for (size_t i = 1; i < regels_.size(); ++i)
      if (regels_[i].Blok == Blok) {
        index = static_cast<int>(i);
        break;
      }
  cmb_locinblok->setCurrentIndex(index);
}

// Turns the selected row into a block, checking it against the model first.
u_varrdn::TBlok* Tf_lask::GeefBlok() const {
  const int index = cmb_locinblok->currentIndex();
  if (index < 0 || index >= static_cast<int>(regels_.size())) return nullptr;
  const TRegel& r = regels_[static_cast<size_t>(index)];
  if (!r.Blok || !model_) return nullptr;
  // Only a block the model still holds, under the same id, is handed back.
  const auto& lijst = model_->Blokken;
  // The pointer itself is searched for before anything is read through it, since the block may
  // have been freed. The id is compared afterwards, because a new block can lie at the same
  // address.
  if (std::find(lijst.begin(), lijst.end(), r.Blok) == lijst.end()) return nullptr;
  return r.Blok->Id == r.Id ? r.Blok : nullptr;
}

// The dialog lives on the stack, so its controls can still be read after exec() returns. The
// option to stop automatic driving counts only if it was enabled.
int VraagVerwijderLok(bool StopAutoMag) {
  Tf_lask d(nullptr, QApplication::activeWindow());
  d.ntb_pagina->setCurrentIndex(0);
  d.rbt_stopauto->setEnabled(StopAutoMag);
  d.exec();
  if (d.rbt_stopauto->isEnabled() && d.rbt_stopauto->isChecked()) return 2;
  if (d.rbt_delblok->isChecked()) return 1;
  return 0;
}

// Null entries in Blokken are ignored. The blocks go in before KiesBlok, which can select only a
// block already listed.
u_varrdn::TBlok* VraagTerugplaatsen(const std::vector<u_varrdn::TBlok*>& Blokken, u_varrdn::TBlok* Voorkeur) {
  Tf_lask d(nullptr, QApplication::activeWindow());
  d.ntb_pagina->setCurrentIndex(1);
  for (u_varrdn::TBlok* b : Blokken) d.VoegBlokToe(b);
  d.KiesBlok(Voorkeur);
  d.exec();
  return d.GeefBlok();
}

}  // namespace u_f_lask
