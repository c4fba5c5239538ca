// The status bar of the main window with its seven panels, the test panel at
// its left edge, the totals of the run counters, and the glue to the three
// small windows that tell the operator what goes on: the emergency-stop
// notice, the progress window and the start-up window.
#include "u_f_mdi_status.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "ansi.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"

namespace u_f_mdi {

// ---- A panel's text ----

TStatusPaneel& TStatusPaneel::operator=(const std::string& Tekst) {
  tekst_ = Tekst;
  Toon();
  return *this;
}

void TStatusPaneel::ZetLabel(QLabel* Label) {
  label_ = Label;
  Toon();
}

// A panel of fixed width grows when its text needs more room in the font of
// this desktop (the widths were chosen for a narrower one); it never shrinks
// below its own width, so the panels do not jump about.
void TStatusPaneel::Toon() {
  if (!label_) return;
  label_->setText(platform::NaarQString(tekst_));
  if (label_->minimumWidth() != label_->maximumWidth()) return;
  const int nodig = label_->sizeHint().width();
  if (nodig > label_->minimumWidth()) label_->setFixedWidth(nodig);
}

namespace {

// Panel widths in pixels, in panel order.
constexpr int kPaneelBreedte[7] = {80, 100, 50, 110, 70, 20, 50};
constexpr int kNetwerkPaneel = 5;

// The network indicator panel: the main window paints it.
class TNetwerkPaneel : public QWidget {
 public:
  TNetwerkPaneel(Tf_mdi* Mdi, QWidget* Ouder) : QWidget(Ouder), mdi_(Mdi) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    mdi_->StatusBar1DrawPanel(canvas, rect());
  }

 private:
  Tf_mdi* mdi_;
};

// The seven panels side by side at their own widths, the last one taking
// the room that is left. In a bar narrower than the panels need, the panels
// at the end give way, the last one first: they are cut off at the bar's
// end, and none lies over another. (A box layout given less than its
// minimum would push fixed-width panels over each other.)
class TPaneelRij : public QWidget {
 public:
  static constexpr int kTussenruimte = 2;
  using QWidget::QWidget;

  void Voeg(QWidget* Paneel) {
    Paneel->setParent(this);
    panelen_.push_back(Paneel);
    Paneel->installEventFilter(this);
    Schik();
    updateGeometry();
  }

  QSize sizeHint() const override {
    int breedte = 0, hoogte = 0;
    for (QWidget* p : panelen_) {
      breedte += (p == panelen_.back() ? p->minimumWidth() : p->width()) + kTussenruimte;
      hoogte = std::max(hoogte, p->sizeHint().height());
    }
    return {breedte, hoogte};
  }
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent*) override { Schik(); }
  bool eventFilter(QObject* o, QEvent* e) override {
    // A panel that grew for its text moves the ones after it.
    if (e->type() == QEvent::Resize && o != panelen_.back() && !schikken_) {
      Schik();
      updateGeometry();
    }
    return false;
  }

 private:
  void Schik() {
    schikken_ = true;
    int x = 0;
    for (QWidget* p : panelen_) {
      const int breedte = p == panelen_.back() ? std::max(0, width() - x) : p->width();
      p->setGeometry(x, 0, breedte, height());
      x += p->width() + kTussenruimte;
    }
    schikken_ = false;
  }

  std::vector<QWidget*> panelen_;
  bool schikken_ = false;
};

// A panel that reports its resizes (the test panel's lower part).
class TMeldendPaneel : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> OpResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (OpResize) OpResize();
  }
};

// The two network pictures: two screens joined by a line, green while every
// PC answers ("NETWERK"), red while one does not ("NETWERK_1"). The
// background stays transparent.
QPixmap MaakNetwerkPlaatje(const std::string& Naam) {
  QPixmap plaatje(16, 16);
  plaatje.fill(Qt::transparent);
  QPainter p(&plaatje);
  const QColor kleur = Naam == "NETWERK" ? QColor(0, 160, 0) : QColor(200, 0, 0);
  p.setPen(Qt::black);
  p.setBrush(kleur);
  p.drawRect(0, 1, 6, 5);
  p.drawRect(9, 9, 6, 5);
  p.setPen(QPen(kleur, 2));
  p.drawLine(3, 7, 3, 11);
  p.drawLine(3, 11, 9, 11);
  return plaatje;
}

// "%7.1f" trimmed of spaces, with a decimal point whatever the locale.
std::string Kilometers(double Km) {
  char tekst[64];
  std::snprintf(tekst, sizeof tekst, "%7.1f", Km);
  std::string s = tekst;
  for (char& c : s)
    if (c == ',') c = '.';
  const size_t begin = s.find_first_not_of(' ');
  const size_t eind = s.find_last_not_of(' ');
  return begin == std::string::npos ? std::string() : s.substr(begin, eind - begin + 1);
}

}  // namespace

// ---- Building the status bar and the test panel ----

void Tf_mdi::MaakStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setSizeGripEnabled(false);
  auto* rij = new TPaneelRij(StatusBar1);
  rij->setObjectName("pan_statusbalk");
  for (int i = 0; i < 7; ++i) {
    QWidget* paneel = nullptr;
    if (i == kNetwerkPaneel) {
      NetwerkPaneel = new TNetwerkPaneel(this, rij);
      paneel = NetwerkPaneel;
    } else {
      auto* label = new QLabel(rij);
      label->setAlignment(Qt::AlignVCenter | (i <= 2 ? Qt::AlignHCenter : Qt::AlignLeft));
      label->setFrameShape(QFrame::Panel);
      label->setFrameShadow(QFrame::Sunken);
      StatusPaneel[i].ZetLabel(label);
      paneel = label;
    }
    // The last panel takes the room that is left.
    if (i == 6)
      paneel->setMinimumWidth(kPaneelBreedte[i]);
    else
      paneel->setFixedWidth(kPaneelBreedte[i]);
    rij->Voeg(paneel);
  }
  StatusBar1->addPermanentWidget(rij, 1);
  StatusPaneel[0] = "Zorvalen";

  // The test panel.
  spl_test = new QDockWidget(this);
  spl_test->setObjectName("spl_test");
  spl_test->setFeatures(QDockWidget::NoDockWidgetFeatures);
  spl_test->setAllowedAreas(Qt::LeftDockWidgetArea);
  spl_test->setTitleBarWidget(new QWidget(spl_test));
  pan_test = new QWidget(spl_test);
  pan_test->setObjectName("pan_test");
  pan_test->setMinimumWidth(50);
  auto* kolom = new QVBoxLayout(pan_test);
  kolom->setContentsMargins(0, 0, 0, 0);
  lst_testlog = new QListWidget(pan_test);
  kolom->addWidget(lst_testlog, 1);
  auto* onder = new TMeldendPaneel(pan_test);
  onder->setFixedHeight(125);
  Panel2 = onder;
  kolom->addWidget(Panel2);
  but_clean = new QPushButton(QStringLiteral("Schoon"), Panel2);
  but_clean->setGeometry(4, 4, 75, 25);
  but_divers = new QPushButton(QStringLiteral("Divers"), Panel2);
  but_divers->setGeometry(4, 33, 75, 25);
  Edit1 = new QLineEdit(Panel2);
  Edit1->setGeometry(4, 62, 75, 25);
  SpinEdit1 = new QSpinBox(Panel2);
  SpinEdit1->setGeometry(4, 91, 75, 25);
  SpinEdit1->setRange(0, 99999);
  SpinEdit1->setValue(515);
  connect(but_clean, &QPushButton::clicked, this, [this] { but_cleanClick(); });
  connect(but_divers, &QPushButton::clicked, this, [this] { but_diversClick(); });
  onder->OpResize = [this] { Panel2Resize(); };
  spl_test->setWidget(pan_test);
  addDockWidget(Qt::LeftDockWidgetArea, spl_test);
  spl_test->setVisible(u_varia::TestModus);
}

void Tf_mdi::but_cleanClick() { lst_testlog->clear(); }

void Tf_mdi::Panel2Resize() {
  const int breedte = Panel2->width() - but_clean->x();
  for (QWidget* w : {static_cast<QWidget*>(but_clean), static_cast<QWidget*>(but_divers), static_cast<QWidget*>(Edit1)})
    w->resize(breedte, w->height());
}

// ---- The panels' writers ----

void Tf_mdi::ZetStatusPaneel(int Paneel, const std::string& Tekst) {
  if (Paneel < 0 || Paneel >= 8) return;
  StatusPaneel[Paneel] = Tekst;
}

void Tf_mdi::ZetDagKilometers(double Km) {
  double& getoond = Loopstatistiek().DagKilometers;
  if (Km == getoond && !IsBezigMetLaden()) return;
  getoond = Km;
  LokOverzichtStatus(2, "Kilometers:  " + Kilometers(Km));
}

void Tf_mdi::StatusBar1DrawPanel(QPainter& Canvas, const QRect& Rect) {
  if (!NetwerkClient().AllePcsOk && !NetwerkActief()) return;
  const std::string naam = NetwerkClient().AllePcsOk ? "NETWERK" : "NETWERK_1";
  if (naam != NetwerkBitmapNaam) {
    NetwerkBitmap = MaakNetwerkPlaatje(naam);
    NetwerkBitmapNaam = naam;
  }
  const int links = Rect.left() + (Rect.width() - NetwerkBitmap.width()) / 2;
  const int boven = Rect.top() + (Rect.height() - NetwerkBitmap.height()) / 2;
  Canvas.drawPixmap(links, boven, NetwerkBitmap);
}

// ---- Counters ----



// ---- The progress window ----

void Tf_mdi::ToonVoortgang(const std::string& Tekst, int Stappen) {
  u_f_perc::Tf_perc* perc = u_f_perc::f_perc;
  if (!perc) return;
  perc->ZetTekst(Tekst);
  perc->ZetAantalStappen(1);
  perc->StartStap(Stappen);
}

void Tf_mdi::VerbergVoortgang() {
  if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
}

}  // namespace u_f_mdi
