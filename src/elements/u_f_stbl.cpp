/*
 * Lets the user choose the direction of a buffer stop by clicking one of four drawn samples. A
 * click frames the sample and copies its direction to StootBlok1, a stand-by element placed
 * outside the visible area. OK takes the direction from there, so the buffer stop itself does not
 * change before OK. At first show the sample that matches the current direction is selected
 * through the same click handler.
 */
#include "u_f_stbl.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "Wissels.h"
#include "ansi.h"
#include "elementdialoog.h"

namespace u_f_stbl {

using elementdialoog::ZetHelp;
using Wissels::TStootBlok;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

Tf_stbl::Tf_stbl(TStootBlok* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Eigenschappen stootblok"));
  setModal(true);
  ZetHelp(this, HelpContext);
  setFixedSize(260, 120);

  GroupBox1 = new QGroupBox(Q("Tekenen stootblok"), this);
  GroupBox1->setGeometry(8, 8, 244, 60);
  ZetHelp(GroupBox1, 22510);
  bev_selectie = new QFrame(GroupBox1);
  bev_selectie->setFrameStyle(QFrame::Box | QFrame::Raised);
  bev_selectie->hide();
  // Entry 0 is filler, so that the index equals the sample number from 1 to 4.
  const Wissels::TStootBlokRichting richtingen[5] = {Wissels::sbrUnknown, Wissels::sbrHorizontaal,
                                                     Wissels::sbrVerticaal, Wissels::sbrRBLO, Wissels::sbrLBRO};
  for (int i = 1; i <= 4; ++i) {
    auto* s = new TStootBlok(GroupBox1);
    s->setObjectName(QString("sto_bas%1").arg(i));
    s->SetRichting(richtingen[i]);
    // Samples stand 50 pixels apart, at x 24, 74, 124 and 174.
    s->move(24 + (i - 1) * 50, 30);
    s->OnMouseDown = [this](Wissels::TWisselPre* w, platform::TMouseButton, platform::TShiftState, int, int) {
      sto_basMouseDown(w);
    };
    sto_bas[i] = s;
  }
  StootBlok1 = new TStootBlok(this);
  StootBlok1->move(-100, -100);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(16, 84, 75, 25);
  but_oke->setDefault(true);
  ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(96, 84, 75, 25);
  ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(176, 84, 75, 25);

  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_stbl::~Tf_stbl() = default;

void Tf_stbl::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_stbl::FormShow() {
  // If no sample matches, no frame is shown and StootBlok1 keeps the direction it was created
  // with.
  for (int i = 1; i <= 4; ++i)
    if (sto_bas[i]->Richting == eigenaar_->Richting) {
      sto_basMouseDown(sto_bas[i]);
      break;
    }
}

void Tf_stbl::sto_basMouseDown(Wissels::TWisselPre* Sender) {
  // A null sender or another kind of element gives null here and is ignored.
  auto* s = dynamic_cast<TStootBlok*>(Sender);
  if (!s) return;
  bev_selectie->setParent(s->parentWidget());
  // The frame sticks out 3 pixels to the left and top and 4 to the right and bottom.
  bev_selectie->setGeometry(s->x() - 3, s->y() - 3, s->width() + 7, s->height() + 7);
  bev_selectie->show();
  // Below the samples in the stacking order, so the frame neither covers them nor catches their
  // clicks.
  bev_selectie->lower();
  StootBlok1->Tag = s->Tag;
  StootBlok1->SetRichting(s->Richting);
}

void Tf_stbl::but_okeClick() {
  eigenaar_->SetRichting(StootBlok1->Richting);
  accept();
}

}  // namespace u_f_stbl
