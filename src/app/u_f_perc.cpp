/*
 * Shows the progress of a long operation in one small window that other code reaches through
 * f_perc. ZetAantalStappen begins a run, StartStap or VolgendeStap opens a stage, and DoeStap
 * moves the bar. All of these but DoeStap handle waiting events, so other handlers may run inside
 * them.
 */
#include "u_f_perc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <climits>

#include "ansi.h"

namespace u_f_perc {

Tf_perc* f_perc = nullptr;

Tf_perc::Tf_perc(QWidget* Ouder)
    : QWidget(Ouder, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("f_perc");
  setWindowTitle(QStringLiteral("Verwerking; even geduld..."));
  lbl_stap = new QLabel(this);
  lbl_stap->setGeometry(8, 8, 284, 20);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setGeometry(8, 32, 284, 20);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  setFixedSize(300, 60);
  if (const QScreen* scherm = QGuiApplication::primaryScreen())
    move(scherm->availableGeometry().center() - rect().center());
}

Tf_perc::~Tf_perc() {
  if (f_perc == this) f_perc = nullptr;
}

void Tf_perc::ZetAantalStappen(uint8_t Aantal) {
  // Zero here makes the first VolgendeStap of the run show stage 1.
  StapTeller = 0;
  AantalStappen = Aantal;
  ToonStapTekst();
}

void Tf_perc::StartStap(int Aantal) {
  // A count below 0 shows an empty bar rather than a bar without end.
  ProgressBar1->setRange(0, std::clamp(Aantal, 0, INT_MAX - 1) + 1);
  ProgressBar1->setValue(0);
  if (isHidden()) show();
  raise();
  QCoreApplication::processEvents();
}

// The maximum is one above the stage's count: after 10 steps of 10 the bar stands at 10 of 11.
void Tf_perc::DoeStap() { ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum())); }

void Tf_perc::VolgendeStap(int Aantal) {
  ++StapTeller;
  ToonStapTekst();
  StartStap(Aantal);
}

void Tf_perc::ToonStapTekst() {
  std::string tekst;
  if (!VasteTekst.empty())
    tekst = VasteTekst;
  else if (AantalStappen > 1)
    tekst = "Bezig met stap " + std::to_string(StapTeller) + " van " + std::to_string(AantalStappen);
  else
    tekst = "Bezig met verwerken...";
  lbl_stap->setText(platform::NaarQString(tekst));
  QCoreApplication::processEvents();
}

void Tf_perc::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // A fixed text lasts for one showing; ZetTekst has to set it again for the next.
  VasteTekst.clear();
}

}  // namespace u_f_perc
