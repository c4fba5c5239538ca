/*
 * Shows the counters of the run in a child window and refreshes them once a second. The
 * constructor builds the labels and the timer, FormShow starts the timer, and each tick on a
 * visible window calls Vernieuw, which reads the values straight from the main window and keeps no
 * copy. Data flows back in one case: a double click with Shift and Ctrl, caught by the event
 * filter, clears the command counters. The main window is held in a QPointer, tested before use.
 */
#include "u_f_info.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "U_basis.h"
#include "ansi.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"

namespace u_f_info {

Tf_info::Tf_info(QMdiArea* Area, u_f_mdi::Tf_mdi& Mdi) : Tf_child(Area), mdi_(&Mdi) {
  setObjectName("f_info");
  setWindowTitle(platform::NaarQString("Systeem informatie"));
  HeeftToonNaLaden = true;
  auto* laag = new QVBoxLayout(this);
  // The form layout set here is what waarde casts to, so rows can be added only to boxes made by
  // this helper.
  auto groep = [this, laag](const char* titel) {
    auto* g = new QGroupBox(platform::NaarQString(titel), this);
    g->setLayout(new QFormLayout);
    laag->addWidget(g);
    return g;
  };
  // lbl refers to the member pointer itself, so the call both creates the label and stores it for
  // Vernieuw.
  auto waarde = [this](QGroupBox* g, const char* tekst, QLabel*& lbl) {
    lbl = new QLabel(g);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The values come after the window stands and grow with the run: the
    // field has room for seven digits from the start, so that "100%" or a
    // count in the millions is never cut.
    lbl->setMinimumWidth(lbl->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 2 * lbl->frameWidth() + 4);
    static_cast<QFormLayout*>(g->layout())->addRow(platform::NaarQString(tekst), lbl);
  };
  QGroupBox* cycli = groep("Cycli");
  waarde(cycli, "Gemiddeld aantal cycli", lbl_gemiddeld);
  waarde(cycli, "Cycli per seconde", lbl_cyclus);
  waarde(cycli, "Totaal aantal cycli", lbl_totaal);
  QGroupBox* divers = groep("Divers");
  waarde(divers, "CPU belasting", lbl_cpu);
  waarde(divers, "Systeembronnen vrij", lbl_bron);
  waarde(divers, "Records leer remmen", lbl_leerremmen);
  QGroupBox* bezet = groep("Bezetmelders");
  waarde(bezet, "Tijd lees bezetmelders", lbl_tijdbezet);
  waarde(bezet, "Gemiddelde tijd", lbl_gemtijdbezet);
  waarde(bezet, "Te lang geduurd", lbl_lang);
  grb_opdrachten = groep("Opdrachten/Statuswijziging");
  waarde(grb_opdrachten, "Locomotieven", lbl_tellocs);
  waarde(grb_opdrachten, "Wissels/Seinen", lbl_telwissein);
  waarde(grb_opdrachten, "Bezetmeldpunten", lbl_telbztm);
  grb_massoth = groep("Massoth");
  waarde(grb_massoth, "Limiet", lbl_masamplim);
  waarde(grb_massoth, "Verbruik", lbl_masmamp);
  waarde(grb_massoth, "Vrije adressen", lbl_masvrij);
  // A double click may land on a value or on the box around it, so both are watched.
  for (QWidget* w : {static_cast<QWidget*>(grb_opdrachten), static_cast<QWidget*>(lbl_tellocs),
                     static_cast<QWidget*>(lbl_telwissein), static_cast<QWidget*>(lbl_telbztm)})
    w->installEventFilter(this);
  // The counters change with every cycle: the window follows them once a
  // second while it is shown.
  ververs_ = new QTimer(this);
  // Only the interval is set; the timer first runs when FormShow starts it, and ticks on a hidden
  // window do nothing.
  ververs_->setInterval(1000);
  connect(ververs_, &QTimer::timeout, this, [this] {
    if (isVisible()) Vernieuw();
  });
}

// Uses the global and not mdi_: a QPointer turns null only in the base-class part of destruction,
// so it would still be set while the main window's own destructor runs.
Tf_info::~Tf_info() {
  // Not while the main window itself goes (f_mdi is cleared first).
  if (u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi) mdi->VergeetInfoWindow();
}

void Tf_info::FormShow() {
  ZetMassothZichtbaar(u_varia::MasStatusMessages);
  Tf_child::FormShow();
  Vernieuw();
  // Starting a timer that already runs merely restarts its second, so showing the window again is
  // harmless.
  ververs_->start();
}

void Tf_info::ZetMassothZichtbaar(bool Tonen) {
  // Both are needed: the caller's wish, which FormShow takes from MasStatusMessages, and system
  // number 15.
  grb_massoth->setVisible(Tonen && u_varia::DigitaalSysteem == 15);
  adjustSize();
}

void Tf_info::Vernieuw() {
  if (!mdi_) return;
  const u_f_mdi::Tf_mdi& m = *mdi_;
  auto zet = [](QLabel* l, const std::string& t) { l->setText(platform::NaarQString(t)); };
  zet(lbl_gemiddeld, std::to_string(m.Besturingsloop().GeefGemiddeldeCycli()));
  zet(lbl_cyclus, std::to_string(m.Besturingsloop().CycliVorigeSeconde));
  zet(lbl_totaal, std::to_string(m.Besturingsloop().TotaalCycli));
  // A dash tells "not measured" apart from a real 0%.
  zet(lbl_cpu, u_varia::CpuMonitorActief ? std::to_string(m.Besturingsloop().CpuGebruik) + "%" : std::string("-"));
  zet(lbl_bron, std::to_string(U_basis::GeefVrijeResources()) + "%");
  zet(lbl_leerremmen, std::to_string(m.Remgegevens.size()));
  zet(lbl_tijdbezet, std::to_string(m.LeesDuur));
  // Before the first reading the count is 0 and cannot be divided by. A total of 120 over 4
  // readings shows 30.
  zet(lbl_gemtijdbezet, m.LeesAantal > 0 ? std::to_string(m.LeesDuurTotaal / m.LeesAantal) : std::string("0"));
  zet(lbl_lang, std::to_string(m.LeesTeLang));
  const u_loopstatistiek::TLoopstatistiek& stat = m.Loopstatistiek();
  zet(lbl_tellocs, std::to_string(stat.AantalLocOpdrachten));
  zet(lbl_telwissein, std::to_string(stat.AantalWisselOpdrachten));
  zet(lbl_telbztm, std::to_string(stat.AantalBezetmeldingen));
}

void Tf_info::MouseDownSchoonTellers(Qt::KeyboardModifiers Toetsen) {
  // Both keys must be down; Shift alone leaves the counters as they are.
  if (!mdi_ || !(Toetsen & Qt::ShiftModifier) || !(Toetsen & Qt::ControlModifier)) return;
  mdi_->Loopstatistiek().SchoonTellers();
  // Shows the zeros at once instead of at the next tick.
  Vernieuw();
}

bool Tf_info::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    auto* muis = static_cast<QMouseEvent*>(e);
    // The keys come from the event, so they are those held at the moment of the click.
    if (muis->button() == Qt::LeftButton) MouseDownSchoonTellers(muis->modifiers());
  }
  // The double click is passed on to the base class, not swallowed.
  return Tf_child::eventFilter(o, e);
}

}  // namespace u_f_info
