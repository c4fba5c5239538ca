/*
 * Shows the emergency-stop notice and passes the operator's choice to the main window.
 * ZetZichtbaar shows the window; the show event then centres it and lets FormShow set up the
 * buttons for the kind of stop. FormShow also records the mode of the main button in
 * but_stopnoodTag, which but_stopnoodClick reads to choose between closing the program and
 * switching the stop. The window itself sends nothing to the track.
 */
#include "u_f_nstp.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ansi.h"
#include "berichten.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_loopstatistiek.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_f_nstp {

namespace {

constexpr int kBreedte = 400;
constexpr int kHelpStopLocs = 96120;

const char* const kUitleg =
    "Er is een fout opgetreden in de communicatie met de centrale eenheid. Dit kan het gevolg zijn van "
    "kortsluiting op de baan als gevolg van een ontsporing.\n\n"
    "Reset de centrale eenheid of druk op \"go\". Deze melding zal automatisch verdwijnen. Als je Zorvalen "
    "wilt stoppen, kan je gewoon het programma afsluiten. Je verliest wel de gegevens van waar de "
    "locomotieven zich bevinden.";

const char* const kStopLocsVraag =
    "Alle rijdende locomotieven zullen stilgezet worden. Om de locomotieven weer door te laten rijden, moet "
    "in ieder rijwindow op de \"go\"-knop worden gedrukt. Zo kan alles langzaam weer op gang worden "
    "gebracht.\n\n"
    "Na deze noodstop kunnen er nog blokken gereserveerd en/of locomotieven die nog niet op hun stopplaats "
    "aangekomen zijn . Zorvalen kan dan niet worden afgesloten. Wanneer alles echt is fout gegaan en je "
    "toch wilt afsluiten, kan je in programma initialisatie (zie menu \"algemeen\") alle reserveringen "
    "verwijderen en de locomotief op handmatig rijden zetten. Zorvalen kan nu worden afgesloten.\n\n"
    "Wil je hier echt mee doorgaan?";

// Two wagons that ran into each other: in colour ("botsing"), or in black
// and white at design for screens with few colours.
QPixmap MaakPlaatje(bool Kleur) {
  QPixmap plaatje(160, 64);
  plaatje.fill(Qt::white);
  QPainter p(&plaatje);
  // Smoothed edges would need grey tints, so the black-and-white picture is drawn without them.
  p.setRenderHint(QPainter::Antialiasing, Kleur);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(0, 58, 160, 58);
  p.setBrush(Kleur ? QColor(200, 30, 30) : QColor(Qt::black));
  p.drawRect(8, 30, 64, 22);
  p.save();
  // The second wagon is drawn around its own origin at (86, 46). With y pointing down, -20 degrees
  // tilts its far end upwards. Restoring the painter keeps the sparks below in the picture's own
  // coordinates.
  p.translate(86, 46);
  p.rotate(-20);
  p.setBrush(Kleur ? QColor(30, 80, 200) : QColor(Qt::gray));
  p.drawRect(0, -16, 64, 22);
  p.restore();
  p.setPen(QPen(Kleur ? QColor(255, 170, 0) : QColor(Qt::black), 3));
  // Six sparks fan out from (78, 30): their ends lie from 15 pixels left to 10 right, alternately
  // 14 and 10 pixels higher.
  for (int i = 0; i < 6; ++i) {
    const int x = 78, y = 30;
    p.drawLine(x, y, x + (i - 3) * 5, y - 14 + (i % 2) * 4);
  }
  return plaatje;
}

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, and the list names only a title and a
// help button. The notice thus asks for no close button and is normally hidden by ZetZichtbaar.
Tf_nstp::Tf_nstp(u_f_mdi::Tf_mdi* Mdi)
    : QWidget(Mdi, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowContextHelpButtonHint),
      mdi_(Mdi) {
  setObjectName("f_nstp");
  setWindowTitle(QStringLiteral("Melding"));

  Label1 = new QLabel(QStringLiteral("! Noodstop geactiveerd !"), this);
  QFont groot = Label1->font();
  groot.setPointSize(16);
  groot.setBold(true);
  Label1->setFont(groot);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(0, 8, kBreedte, 32);

  Image1 = new QLabel(this);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setGeometry(8, 44, kBreedte - 16, 72);
  const QScreen* scherm = QGuiApplication::primaryScreen();
  // Without a primary screen the depth counts as 8; the name then stays empty and the
  // black-and-white picture is drawn.
  PlaatjeNaam = KiesPlaatje(scherm ? scherm->depth() : 8);
  Image1->setPixmap(MaakPlaatje(PlaatjeNaam == "botsing"));

  but_stopnood = new QPushButton(QStringLiteral("Opheffen"), this);
  but_stopnood->setGeometry(8, 124, 188, 28);
  but_ophefeninit = new QPushButton(QStringLiteral("Ophef + init wissels"), this);
  but_ophefeninit->setGeometry(204, 124, 188, 28);
  but_stoplocs = new QPushButton(QStringLiteral("Stop alle locomotieven"), this);
  but_stoplocs->setGeometry(8, 158, kBreedte - 16, 28);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 194, kBreedte - 16, 4);
  Label2 = new QLabel(platform::NaarQString(kUitleg), this);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The text starts at 204 and is 380 - 212 = 168 high, so it ends at 372, 8 pixels above the
  // bottom of the full window.
  Label2->setGeometry(8, 204, kBreedte - 16, kOntwerpHoogte - 212);

  // The first two buttons share one handler, which tells them apart by the pointer passed along.
  connect(but_stopnood, &QPushButton::clicked, this, [this] { but_stopnoodClick(but_stopnood); });
  connect(but_ophefeninit, &QPushButton::clicked, this, [this] { but_stopnoodClick(but_ophefeninit); });
  connect(but_stoplocs, &QPushButton::clicked, this, [this] { but_stoplocsClick(); });

  setFixedSize(kBreedte, kOntwerpHoogte);
}

void Tf_nstp::ZetZichtbaar(bool Tonen) {
  // Showing a hidden window runs showEvent, and so FormShow, before the lines below. A call while
  // it is already visible only brings it to the front; the buttons keep the state of the last
  // showing.
  if (Tonen != isVisible()) setVisible(Tonen);
  if (isVisible()) {
    raise();
    activateWindow();
  }
}

void Tf_nstp::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (const QScreen* scherm = QGuiApplication::primaryScreen())
    move(scherm->availableGeometry().center() - rect().center());
  FormShow();
}

void Tf_nstp::FormShow() {
  but_stopnood->setFocus();
  // With "initwisopn" every lift sets the turnouts again anyway.
  but_ophefeninit->setEnabled(!u_varia::InitWisOpn);
  // The command station holds its own stop while its check stays armed.
  const bool systeemNoodstop = mdi_->Besturingsloop().IsSysteemNoodstopAan();
  // Both conditions are needed for the closing mode. A system stop with another DigitaalSysteem
  // gets the ordinary buttons, as does a stop set by the program. Both branches set the tag and
  // the caption together, since the click handler goes by the tag alone.
  if (systeemNoodstop && u_varia::DigitaalSysteem == 2) {
    but_stopnoodTag = 1;
    but_stopnood->setText(QStringLiteral("Afsluiten"));
    but_stoplocs->setEnabled(false);
    Bevel1->show();
  } else {
    but_stopnoodTag = 0;
    but_stopnood->setText(QStringLiteral("Opheffen"));
    // Stopping locomotives is offered only while at least one is counted as running.
    but_stoplocs->setEnabled(mdi_->Loopstatistiek().AantalRijdend > 0);
    // Only the buttons: the explanation is cut off.
    setFixedHeight(but_stoplocs->geometry().bottom() + 1 + 5);
    // The buttons end at 185, so the height becomes 185 + 1 + 5 = 191, and the dividing line at
    // 194 falls outside the window.
    Bevel1->hide();
  }
}

// StandenGewijzigd must be set before WisselNoodstop is called, as that call takes no argument
// telling which button was pressed. In mode 1 either button closes the main window.
void Tf_nstp::but_stopnoodClick(QPushButton* Sender) {
  // The lift sends every turnout its position again.
  if (Sender == but_ophefeninit) mdi_->StandenGewijzigd = true;
  if (but_stopnoodTag == 1)
    mdi_->close();
  else
    mdi_->WisselNoodstop();
}

void Tf_nstp::but_stoplocsClick() {
  // Only an explicit Yes goes on; any other result of the question leaves the locomotives and the
  // button as they were.
  if (platform::Bericht(kStopLocsVraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo, kHelpStopLocs) !=
      platform::mrYes)
    return;
  // The button is switched off before the stop is carried out, so the request is not repeated
  // during this showing. FormShow enables it again at a next showing if locomotives are still
  // running then.
  but_stoplocs->setEnabled(false);
  mdi_->StopAlleLokRijen(false);
}

}  // namespace u_f_nstp
