/*
 * Shows a frameless splash window during start-up and measures how many steps a start takes. The
 * constructor lays out the picture and the three panels with a default bar length; each showing
 * then reads the stored count and fits the panels to the version text. VolgendeStap moves the bar,
 * and the destructor stores the value reached as the length for a later start. Learning therefore
 * needs the settings file open both when the window is shown and when it is destroyed.
 */
#include "u_f_mome.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_varia.h"

namespace u_f_mome {

namespace {

constexpr int kBreedte = 400;
constexpr int kPlaatjeHoogte = 220;
constexpr int kBalkHoogte = 22;
constexpr int kBalkBreedte = 150;

// The program's picture: its name over a piece of track, in colour or in
// black and white ("ZORVALENZW").
QPixmap MaakPlaatje(bool Kleur) {
  QPixmap plaatje(kBreedte, kPlaatjeHoogte);
  plaatje.fill(Kleur ? QColor(20, 60, 110) : QColor(Qt::white));
  QPainter p(&plaatje);
  const QColor voor = Kleur ? QColor(Qt::white) : QColor(Qt::black);
  QFont letter = p.font();
  letter.setPointSize(32);
  letter.setBold(true);
  p.setFont(letter);
  p.setPen(voor);
  p.drawText(QRect(0, 40, kBreedte, 80), Qt::AlignCenter, QStringLiteral("Zorvalen"));
  // Rails and sleepers.
  p.setPen(QPen(Kleur ? QColor(150, 110, 70) : QColor(Qt::black), 4));
  for (int x = 10; x < kBreedte; x += 18) p.drawLine(x, 150, x, 180);
  p.setPen(QPen(Kleur ? QColor(190, 190, 200) : QColor(Qt::black), 3));
  p.drawLine(0, 157, kBreedte, 157);
  p.drawLine(0, 173, kBreedte, 173);
  return plaatje;
}

}  // namespace

Tf_mome::Tf_mome(QWidget* Eigenaar)
    : QWidget(Eigenaar, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("f_mome");
  const std::string versie = U_basis::GeefVersie();
  setWindowTitle(platform::NaarQString("Zorvalen " + versie));
  setEnabled(false);
  setCursor(Qt::BusyCursor);

  ima_zorvalen = new QLabel(this);
  ima_zorvalen->setGeometry(0, 0, kBreedte, kPlaatjeHoogte);
  const QScreen* scherm = QGuiApplication::primaryScreen();
  // Without a primary screen a depth of 8 is assumed, which gives the black-and-white picture.
  PlaatjeNaam = KiesPlaatje(scherm ? scherm->depth() : 8);
  ima_zorvalen->setPixmap(MaakPlaatje(PlaatjeNaam != "ZORVALENZW"));

  Paneel0 = new QLabel(platform::NaarQString("Versie " + versie), this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, kStandaardStappen);
  ProgressBar1->setValue(0);
  Paneel2 = new QLabel(this);
  Paneel0->setGeometry(0, kPlaatjeHoogte, 100, kBalkHoogte);
  ProgressBar1->setGeometry(103, kPlaatjeHoogte + 2, kBalkBreedte, kBalkHoogte - 4);
  // 259 is 103 + 150 + 6, so panel 2 fills the remaining 141 pixels. This layout is provisional:
  // FormShow repeats it with the measured version text.
  Paneel2->setGeometry(103 + kBalkBreedte + 6, kPlaatjeHoogte, kBreedte - 259, kBalkHoogte);
  setFixedSize(kBreedte, kPlaatjeHoogte + kBalkHoogte);
}

Tf_mome::~Tf_mome() {
  // The value is stored, not the maximum, so a bar of 22 that ended after 18 steps becomes a bar
  // of 18.
  if (u_varia::IniFile && StappenBewaren)
    u_varia::IniFile->WriteInteger("Instellingen", "StatusBar", ProgressBar1->value());
}

void Tf_mome::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

void Tf_mome::FormShow() {
  LeesAantalStappen();
  // A text 80 pixels wide gives a panel of 100, the bar at 103 and panel 2 at 259. The lower limit
  // of 0 keeps a very long version text from giving panel 2 a negative width.
  const int breedte0 = QFontMetrics(Paneel0->font()).horizontalAdvance(Paneel0->text()) + 20;
  Paneel0->setGeometry(0, kPlaatjeHoogte, breedte0, kBalkHoogte);
  ProgressBar1->move(breedte0 + 3, ProgressBar1->y());
  const int links2 = breedte0 + 3 + ProgressBar1->width() + 6;
  Paneel2->setGeometry(links2, kPlaatjeHoogte, std::max(0, width() - links2), kBalkHoogte);
  if (const QScreen* scherm = QGuiApplication::primaryScreen())
    move(scherm->availableGeometry().center() - rect().center());
}

void Tf_mome::LeesAantalStappen() {
  int stappen = kStandaardStappen;
  if (u_varia::IniFile && StappenBewaren)
    stappen = u_varia::IniFile->ReadInteger("Instellingen", "StatusBar", kStandaardStappen);
  // A count of 0 or less (a damaged file) would make a bar without end.
  if (stappen < 1) stappen = kStandaardStappen;
  ProgressBar1->setMaximum(stappen);
}

void Tf_mome::VolgendeStap() {
  // QProgressBar ignores a value above its maximum. At 22 of 22 the maximum therefore becomes 23
  // before the value does; otherwise the extra step would be lost from the stored count.
  if (ProgressBar1->value() >= ProgressBar1->maximum()) ProgressBar1->setMaximum(ProgressBar1->maximum() + 1);
  ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void Tf_mome::ZetStapTekst(const std::string& Tekst) {
  Paneel2->setText(platform::NaarQString(Tekst));
  // Lets the new text be painted while start-up work keeps the thread from its event loop. Other
  // pending events are handled here too, so callers must expect handlers to run inside this call.
  QCoreApplication::processEvents();
}

}  // namespace u_f_mome
