// The driving window: its controls, binding a locomotive, closing, the
// compact view and the window positions.
#include "u_f_lory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_lok.h"
#include "u_lok_handrijden.h"
#include "u_lory_blokkaart.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_rijwindowberichten.h"
#include "u_vensterfabriek.h"

namespace u_f_lory {

namespace {

// The key under which the common position is kept in both position sections. The text after it is
// the last resort when nothing usable is stored: 120 from the top and 26 from the left.
const char kStandaardSleutel[] = "loc_default";
const char kStandaardPositie[] = "120,26";

QToolButton* Knop(QWidget* Ouder, const char* Naam, const char* Tekst, const QString& Hint) {
  auto* k = new QToolButton(Ouder);
  k->setObjectName(Naam);
  k->setText(Tekst);
  k->setToolTip(Hint);
  return k;
}

// "top,left" of a stored position; false when it does not read.
bool LeesPositie(const std::string& Tekst, int& Boven, int& Links) {
  // A third field is ignored, so "120,26,5" reads as top 120 and left 26. A part that is not a
  // number becomes 0 while the result is false; callers must then fill in both values again.
  const size_t komma = Tekst.find(',');
  if (komma == std::string::npos) return false;
  bool ok1 = false, ok2 = false;
  const size_t tweede = Tekst.find(',', komma + 1);
  Boven = QString::fromStdString(Tekst.substr(0, komma)).trimmed().toInt(&ok1);
  Links = QString::fromStdString(Tekst.substr(komma + 1, tweede == std::string::npos ? std::string::npos
                                                                                       : tweede - komma - 1))
              .trimmed()
              .toInt(&ok2);
  return ok1 && ok2;
}

}  // namespace

TBlokgegevensVraag& Tf_lory::BlokgegevensVraag() {
  // One question function serves all driving windows. It is created at the first call, and the
  // returned reference lets ZetBlokgegevensVraag replace it.
  static TBlokgegevensVraag vraag;
  return vraag;
}

void Tf_lory::ZetBlokgegevensVraag(TBlokgegevensVraag V) { BlokgegevensVraag() = std::move(V); }

// Draws the small pictures in code, so no image files are needed. Apart from "tehuur", a name
// other than "lichtaan" gives the grey lamp, including a misspelt one.
QPixmap Tf_lory::Plaatje(const std::string& Naam) {
  if (Naam == "tehuur") {
    QPixmap p(96, 32);
    p.fill(Qt::white);
    QPainter c(&p);
    c.setPen(QPen(Qt::darkRed, 2));
    c.drawRect(1, 1, 93, 29);
    c.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("TE HUUR"));
    return p;
  }
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter c(&p);
  c.setRenderHint(QPainter::Antialiasing);
  const bool aan = Naam == "lichtaan";
  c.setPen(QPen(Qt::black, 1));
  c.setBrush(aan ? QColor(255, 230, 0) : QColor(128, 128, 128));
  c.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return p;
}

// The controls must be built before the state is set, because the lamp label and the compact
// action used below are made in MaakBesturing.
Tf_lory::Tf_lory(u_f_mdi::Tf_mdi* Mdi) : TRijwindow(Mdi), mdi_(Mdi) {
  setWindowFlags(Qt::Window);
  setObjectName("f_lory");
  setWindowTitle(QStringLiteral("Locomotief rijden"));
  MaakBesturing();
  // The state of a new window: free, first show still to come.
  Lok = nullptr;
  EersteKeer = true;
  // A new window counts as shown because it is minimised here already. ZetLok minimises a window
  // itself when it had been hidden after an earlier locomotive.
  Getoond = true;
  ima_lichtTag = 0;
  ima_licht->setPixmap(Plaatje("lichtuit"));
  mb_compact->setChecked(false);
  setWindowState(windowState() | Qt::WindowMinimized);
}

Tf_lory::~Tf_lory() {
  // The locomotive may by now be driven from another window, so its back pointer is cleared just
  // when it still points here.
  if (Lok && Lok->RijVenster == this) Lok->RijVenster = nullptr;
}

// Builds the controls from top to bottom, then installs the event filters and connects the
// handlers, and ends with the extra pages. The minimum width comes last, since it depends on all
// that was added.
void Tf_lory::MaakBesturing() {
  auto* hoofd = new QVBoxLayout(this);
  hoofd->setContentsMargins(4, 4, 4, 4);
  hoofd->setSpacing(4);

  MainMenu = new QMenuBar(this);
  hoofd->setMenuBar(MainMenu);
  mm_edit = MainMenu->addMenu(QStringLiteral("&Bewerken"));
  mb_wijzig = mm_edit->addAction(QStringLiteral("Wijzigen"));
  mb_compact = mm_edit->addAction(QStringLiteral("Compacte weergave"));
  mb_compact->setCheckable(true);
  mb_positie = mm_edit->addAction(QStringLiteral("Toon baanpositie"));
  mm_edit->addSeparator();
  // Windows puts this in the system menu; here it sits with the other
  // window commands once the window was first shown.
  mb_allenaarpositie = mm_edit->addAction(QStringLiteral("Alle rijwindows naar deze positie"));
  mb_allenaarpositie->setVisible(false);
  QObject::connect(mb_wijzig, &QAction::triggered, this, [this] { mb_wijzigClick(); });
  // Choosing the menu item has already switched its check mark, so the view just has to follow.
  // mb_compactClick, used for the double click on the name, switches the mark itself.
  QObject::connect(mb_compact, &QAction::triggered, this, [this] { ZetWeergave(); });
  QObject::connect(mb_positie, &QAction::triggered, this, [this] {
    u_lok::ToonLokInBaanoverzicht(Lok);
  });
  QObject::connect(mb_allenaarpositie, &QAction::triggered, this, [this] { SysteemMenuCommando(102); });

  // ---- Top row ----
  auto* boven = new QHBoxLayout;
  but_opheffen = Knop(this, "but_opheffen", "Opheffen", QStringLiteral("Opheffen blokkade"));
  but_vrijewissel = Knop(this, "but_vrijewissel", "Vrijgeven", QStringLiteral("Vrijgeven wisselstraat"));
  but_startautom = Knop(this, "but_startautom", "Start", QStringLiteral("Start automatisch rijden"));
  but_verwijderblokken = Knop(this, "but_verwijderblokken", "Wis", QStringLiteral("Wis blokgegevens"));
  but_lengtesave = Knop(this, "but_lengtesave", "L+", QStringLiteral("Opslaan treinlengte in blok"));
  but_lengteload = Knop(this, "but_lengteload", "L-", QStringLiteral("Ophalen treinlengte uit blok"));
  but_extravoor = Knop(this, "but_extravoor", "V", QStringLiteral("Geef locomotief hoogste voorrang"));
  but_info = Knop(this, "but_info", "i",
                  QStringLiteral("Toon informatie locomotief, treintype \nen/of variabele treinroute"));
  for (QToolButton* k : {but_opheffen, but_vrijewissel, but_startautom, but_verwijderblokken, but_lengtesave,
                         but_lengteload, but_extravoor, but_info})
    boven->addWidget(k);
  boven->addStretch();
  hoofd->addLayout(boven);

  auto* naamRij = new QHBoxLayout;
  ima_plaat = new QLabel(this);
  ima_plaat->setObjectName("ima_plaat");
  ima_plaat->setAcceptDrops(true);
  ima_plaat->installEventFilter(this);
  // The window accepts drops as well as the picture. Drops on the picture come in through
  // eventFilter and those elsewhere through event, and both end in TractieSleepGebeurtenis.
  setAcceptDrops(true);
  pan_naam = new QLabel(this);
  pan_naam->setObjectName("pan_naam");
  pan_naam->setFrameShape(QFrame::Panel);
  pan_naam->installEventFilter(this);
  but_stoplok = new QPushButton(QStringLiteral("Noodstop"), this);
  but_stoplok->setObjectName("but_stoplok");
  but_stoplok->setToolTip(QStringLiteral("Zet locomotief meteen stil"));
  naamRij->addWidget(ima_plaat);
  naamRij->addWidget(pan_naam, 1);
  naamRij->addWidget(but_stoplok);
  hoofd->addLayout(naamRij);

  // ---- Pages ----
  pag_divers = new QTabWidget(this);
  pag_divers->setObjectName("pag_divers");
  tab_algemeen = new QWidget(pag_divers);
  pag_divers->addTab(tab_algemeen, QStringLiteral("Algemeen"));
  auto* alg = new QGridLayout(tab_algemeen);

  gbx_licht = new QGroupBox(QStringLiteral("Licht"), tab_algemeen);
  auto* lichtL = new QGridLayout(gbx_licht);
  chk_licht = new QCheckBox(QStringLiteral("&Licht aan"), gbx_licht);
  but_telex = new QPushButton(QStringLiteral("Ontkoppel"), gbx_licht);
  but_telex->setVisible(false);
  rbt_lichtaltijd = new QRadioButton(QStringLiteral("Altijd "), gbx_licht);
  rbt_lichtvooruit = new QRadioButton(QStringLiteral("Vooruit"), gbx_licht);
  rbt_lichtachteruit = new QRadioButton(QStringLiteral("Achteruit"), gbx_licht);
  rbt_lichtnooit = new QRadioButton(QStringLiteral("Nooit"), gbx_licht);
  lbl_licht = new QLabel(QStringLiteral("Licht ="), gbx_licht);
  ima_licht = new QLabel(gbx_licht);
  // "Ontkoppel" sits where the check box is; only one of them shows.
  lichtL->addWidget(chk_licht, 0, 0);
  lichtL->addWidget(but_telex, 0, 0);
  lichtL->addWidget(lbl_licht, 0, 1);
  lichtL->addWidget(ima_licht, 0, 2);
  lichtL->addWidget(rbt_lichtaltijd, 1, 0);
  lichtL->addWidget(rbt_lichtvooruit, 1, 1);
  lichtL->addWidget(rbt_lichtachteruit, 2, 0);
  lichtL->addWidget(rbt_lichtnooit, 2, 1);
  alg->addWidget(gbx_licht, 0, 0);

  auto* gbxBlok = new QGroupBox(QStringLiteral("Blokken"), tab_algemeen);
  auto* blokL = new QGridLayout(gbxBlok);
  blokL->addWidget(new QLabel(QStringLiteral("Huidig blok"), gbxBlok), 0, 0);
  blokL->addWidget(new QLabel(QStringLiteral("Volgend blok"), gbxBlok), 0, 1);
  lbl_naarkop = new QLabel(QStringLiteral("Onderweg naar blok"), gbxBlok);
  lbl_naarkop->setObjectName("lbl_naarkop");
  blokL->addWidget(lbl_naarkop, 0, 2);
  lbl_inblok = new QLabel(QStringLiteral("-"), gbxBlok);
  lbl_volgendblok = new QLabel(QStringLiteral("-"), gbxBlok);
  lbl_naarblok = new QLabel(gbxBlok);
  for (QLabel* l : {lbl_inblok, lbl_volgendblok, lbl_naarblok}) {
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
  }
  lbl_inblok->setObjectName("lbl_inblok");
  lbl_volgendblok->setObjectName("lbl_volgendblok");
  lbl_naarblok->setObjectName("lbl_naarblok");
  blokL->addWidget(lbl_inblok, 1, 0);
  blokL->addWidget(lbl_volgendblok, 1, 1);
  blokL->addWidget(lbl_naarblok, 1, 2);
  lbl_dvhergl = new QLabel(gbxBlok);
  lbl_dvhergl->setObjectName("lbl_dvhergl");
  lbl_dvhergl->setVisible(false);
  blokL->addWidget(lbl_dvhergl, 1, 3);
  chk_handstop = new QCheckBox(QStringLiteral("Stop loc"), gbxBlok);
  chk_wachtinblok = new QCheckBox(QStringLiteral("Wacht in blok:"), gbxBlok);
  chk_wachtinblok->setEnabled(false);
  blokL->addWidget(chk_handstop, 2, 0);
  blokL->addWidget(chk_wachtinblok, 2, 1, 1, 2);
  alg->addWidget(gbxBlok, 0, 1);

  auto* gbxSnel = new QGroupBox(QStringLiteral("Snelheden"), tab_algemeen);
  auto* snelL = new QGridLayout(gbxSnel);
  lbl_ingesteld = new QLabel(gbxSnel);
  lbl_werkelijk = new QLabel(gbxSnel);
  lbl_kmpu1 = new QLabel(QStringLiteral("km/u"), gbxSnel);
  lbl_kmpu2 = new QLabel(QStringLiteral("km/u"), gbxSnel);
  snelL->addWidget(new QLabel(QStringLiteral("Ingesteld"), gbxSnel), 0, 0);
  snelL->addWidget(lbl_ingesteld, 0, 1);
  snelL->addWidget(lbl_kmpu1, 0, 2);
  snelL->addWidget(new QLabel(QStringLiteral("Werkelijk"), gbxSnel), 1, 0);
  snelL->addWidget(lbl_werkelijk, 1, 1);
  snelL->addWidget(lbl_kmpu2, 1, 2);
  cmb_hand = new QComboBox(gbxSnel);
  cmb_hand->setObjectName("cmb_hand");
  cmb_hand->addItem(QStringLiteral("Niet van toepassing"));
  cmb_hand->setAcceptDrops(true);
  cmb_hand->installEventFilter(this);
  snelL->addWidget(cmb_hand, 2, 0, 1, 3);
  alg->addWidget(gbxSnel, 1, 0);

  auto* gbxRang = new QGroupBox(QStringLiteral("Rangeren"), tab_algemeen);
  auto* rangL = new QGridLayout(gbxRang);
  rangL->addWidget(new QLabel(QStringLiteral("Handmatige snelheid"), gbxRang), 0, 0, 1, 2);
  trb_handsnel = new QSlider(Qt::Horizontal, gbxRang);
  trb_handsnel->setObjectName("trb_handsnel");
  trb_handsnel->setTickPosition(QSlider::TicksBelow);
  trb_handsnel->installEventFilter(this);
  lbl_gewenst = new QLabel(QStringLiteral("0"), gbxRang);
  rangL->addWidget(trb_handsnel, 1, 0, 1, 3);
  rangL->addWidget(lbl_gewenst, 1, 3);
  auto* richtingBox = new QWidget(gbxRang);
  auto* richtingL = new QHBoxLayout(richtingBox);
  richtingL->setContentsMargins(0, 0, 0, 0);
  rbt_vooruit = new QRadioButton(QStringLiteral("&Vooruit"), richtingBox);
  rbt_achteruit = new QRadioButton(QStringLiteral("&Achteruit"), richtingBox);
  richtingL->addWidget(rbt_vooruit);
  richtingL->addWidget(rbt_achteruit);
  rangL->addWidget(richtingBox, 2, 0, 1, 2);
  chk_rangeren = new QCheckBox(QStringLiteral("&Rangeer"), gbxRang);
  but_default = new QPushButton(QStringLiteral("Default"), gbxRang);
  but_telexvoor = Knop(gbxRang, "but_telexvoor", "<", QString());
  but_telexachter = Knop(gbxRang, "but_telexachter", ">", QString());
  rangL->addWidget(chk_rangeren, 3, 0);
  rangL->addWidget(but_default, 3, 1);
  rangL->addWidget(but_telexvoor, 3, 2);
  rangL->addWidget(but_telexachter, 3, 3);
  alg->addWidget(gbxRang, 1, 1);
  hoofd->addWidget(pag_divers);

  // ---- Compact view ----
  gbx_klein = new QGroupBox(QStringLiteral("Compact"), this);
  gbx_klein->setObjectName("gbx_klein");
  auto* kleinL = new QGridLayout(gbx_klein);
  lbl_ingesteld_com = new QLabel(gbx_klein);
  lbl_werkelijk_com = new QLabel(gbx_klein);
  lbl_kmpu3 = new QLabel(QStringLiteral("km/u"), gbx_klein);
  lbl_kmpu4 = new QLabel(QStringLiteral("km/u"), gbx_klein);
  lbl_inblok_com = new QLabel(QStringLiteral("-"), gbx_klein);
  lbl_volgendblok_com = new QLabel(QStringLiteral("-"), gbx_klein);
  lbl_inblok_com->setObjectName("lbl_inblok_com");
  lbl_volgendblok_com->setObjectName("lbl_volgendblok_com");
  spn_min_test = Knop(gbx_klein, "spn_min_test", "Test", QString());
  spn_min_keer = Knop(gbx_klein, "spn_min_keer", "Keer", QString());
  chk_handstop2 = new QCheckBox(QStringLiteral("Stop loc"), gbx_klein);
  // Each speed with its unit right after it; the two blocks on a line of
  // their own, apart.
  auto* snelheden = new QHBoxLayout;
  snelheden->setSpacing(4);
  snelheden->addWidget(lbl_ingesteld_com);
  snelheden->addWidget(lbl_kmpu3);
  snelheden->addSpacing(16);
  snelheden->addWidget(lbl_werkelijk_com);
  snelheden->addWidget(lbl_kmpu4);
  snelheden->addStretch(1);
  auto* blokken = new QHBoxLayout;
  blokken->setSpacing(4);
  blokken->addWidget(lbl_inblok_com);
  blokken->addSpacing(24);
  blokken->addWidget(lbl_volgendblok_com);
  blokken->addStretch(1);
  kleinL->addLayout(snelheden, 0, 0, 1, 3);
  kleinL->addLayout(blokken, 1, 0, 1, 3);
  kleinL->addWidget(spn_min_test, 2, 0);
  kleinL->addWidget(spn_min_keer, 2, 1);
  kleinL->addWidget(chk_handstop2, 2, 2);
  gbx_klein->setVisible(false);
  hoofd->addWidget(gbx_klein);

  StatusBar1 = new QStatusBar(this);
  for (int i = 0; i < 3; ++i) {
    StatusPaneel[i] = new QLabel(StatusBar1);
    // The third panel gets the stretch and takes the width that is left; the first two stay as
    // wide as their text.
    StatusBar1->addWidget(StatusPaneel[i], i == 2 ? 1 : 0);
  }
  hoofd->addWidget(StatusBar1);
  StatusBar1->installEventFilter(this);

  // Block labels start drags.
  for (QLabel* l : {lbl_inblok, lbl_volgendblok, lbl_inblok_com, lbl_volgendblok_com}) l->installEventFilter(this);
  // A light or direction radio that gets the focus hands it to the slider.
  for (QRadioButton* b : {rbt_lichtaltijd, rbt_lichtvooruit, rbt_lichtachteruit, rbt_lichtnooit, rbt_vooruit,
                          rbt_achteruit})
    b->installEventFilter(this);

  // ---- Handlers ----
  QObject::connect(trb_handsnel, &QSlider::valueChanged, this, [this](int p) { trb_handsnelChange(p); });
  // toggled also comes when code changes the box, unlike clicked, which the stop boxes below use.
  // Code that sets the light box therefore does run its handler.
  QObject::connect(chk_licht, &QCheckBox::toggled, this, [this] { chk_lichtClick(chk_licht); });
  for (QRadioButton* r :
       {rbt_lichtaltijd, rbt_lichtvooruit, rbt_lichtachteruit, rbt_lichtnooit, rbt_vooruit, rbt_achteruit}) {
    // A change within a group sends two signals, one from the button that goes off and one from
    // the button that comes on. Only the second is passed on, so the handler runs once for each
    // change.
    QObject::connect(r, &QRadioButton::toggled, this, [this, r](bool aan) {
      if (aan) chk_lichtClick(r);
    });
  }
  QObject::connect(but_default, &QPushButton::clicked, this, [this] { but_defaultClick(); });
  QObject::connect(but_stoplok, &QPushButton::clicked, this, [this] { but_stoplokClick(); });
  // Both stop boxes, of the full and the compact view, share one handler. They react to clicked,
  // so bringing one in line with the other from code does not run it again.
  QObject::connect(chk_handstop, &QCheckBox::clicked, this, [this] { chk_handstopClick(chk_handstop); });
  QObject::connect(chk_handstop2, &QCheckBox::clicked, this, [this] { chk_handstopClick(chk_handstop2); });
  QObject::connect(but_opheffen, &QToolButton::clicked, this, [this] { but_opheffenClick(); });
  QObject::connect(but_vrijewissel, &QToolButton::clicked, this, [this] { but_vrijewisselClick(); });
  QObject::connect(but_startautom, &QToolButton::clicked, this, [this] { but_startautomClick(); });
  QObject::connect(but_verwijderblokken, &QToolButton::clicked, this, [this] { but_verwijderblokkenClick(); });
  // This button works for as long as it is held down, so it needs both the press and the release
  // instead of a click.
  QObject::connect(spn_min_test, &QToolButton::pressed, this, [this] { spn_min_testDown(); });
  QObject::connect(spn_min_test, &QToolButton::released, this, [this] { spn_min_testUp(); });
  QObject::connect(spn_min_keer, &QToolButton::clicked, this, [this] { spn_min_keerClick(); });

  // The further pages and what they add to "Algemeen".
  MaakPaginas();

  ZetMinimumBreedte();
}

void Tf_lory::ZetMinimumBreedte() {
  // The client width follows the page control, in the compact view too, and
  // is never less than what the controls shown need.
  const QMargins marge = layout()->contentsMargins();
  // With margins of 4 on both sides, pages that want 500 pixels give 508. If the layout as a whole
  // needs 520, that is what counts.
  setMinimumWidth(std::max(pag_divers->sizeHint().width() + marge.left() + marge.right(),
                           layout()->totalMinimumSize().width()));
}

// Tells whether a locomotive pointer kept from earlier may still be used by this window. The
// pointer is just compared and not followed, so the test also works when the locomotive has been
// deleted. Without a main window there is no list to check and the binding alone decides.
bool Tf_lory::IsNogGebonden(const u_lok::TLokRij* Rij) const {
  if (!Rij || Lok != Rij) return false;
  if (!u_varrdn::f_mdi) return true;
  const auto& lijst = u_varrdn::f_mdi->LokRijen;
  return std::find(lijst.begin(), lijst.end(), Rij) != lijst.end();
}

// ---- Binding ----

void Tf_lory::ZetLok(u_lok::TLokRij* Rij) {
  // Binding the same locomotive again skips the change and just brings the window forward. Null
  // does go through, also for a window that is already free, so that it is hidden in either case.
  if (Rij != Lok || !Rij) {
    if (u_lok::TLokRij* oud = Lok) {
      // This must be done before Lok and PositieSleutel change, otherwise the position and the
      // mileage of the old locomotive would be saved for the new one.
      if (OpslaanBijAfsluiten) BewaarPositie();
      BewaarKilometerstand();
      if (u_varia::DigitaalSysteem == u_systemen::kMassoth && oud->MassothStatus == 1 && !u_lok::IsAutomatisch(oud))
        u_lok::LokDiensten().MassothLocOpdracht(*oud, false);
      // The old locomotive may have been taken over by another window already; that window's link
      // must stay.
      if (oud->RijVenster == this) oud->RijVenster = nullptr;
    }
    Lok = Rij;
    LaatsteActivering = -1;
    if (Rij) {
      // The routes are filled in before one of the two route buttons is chosen, so the choice
      // works on the lists of the new locomotive.
      VulVasteRoutes();
      VulTreintypeRoutes();
      if (Rij->RouteDoelBlok() && u_lok::IsOpVasteTreinroute(Rij))
        rbt_vast->setChecked(true);
      else
        rbt_variabel->setChecked(true);
      Rij->Wijzig = true;
      Rij->Wijzig2 = true;
      VerversGegevens();
      // A window that is to show whole comes out of its minimised state
      // before it is shown and sized: a window sized while minimised comes
      // back at the size it had before (a new one at a bare menu bar).
      if (Rij->KnipperTijd == u_tick::kNietGewapend)
        setWindowState(windowState() & ~Qt::WindowMinimized);
      else if (!Getoond)
        setWindowState(windowState() | Qt::WindowMinimized);
      Getoond = true;
      show();
      PositieSleutel = u_lok::GeefRijwindowNaam(Rij);
      if (u_varia::IniFile) {
        // The compact setting is read first, because GeefIniSectie follows it and decides from
        // which section the save flag and the position come.
        mb_compact->setChecked(u_varia::IniFile->ReadBool("Instellingen", "loryklein", false));
        OpslaanBijAfsluiten = u_varia::IniFile->ReadInteger(GeefIniSectie(), PositieSleutel + "_sav", 0) != 0;
        HerstelPositie();
      } else {
        OpslaanBijAfsluiten = false;
      }
      // The position was restored above for the old size. ZetWeergave fits the window to the
      // chosen view and then places it once more.
      ZetWeergave();
      pag_divers->setCurrentIndex(0);
    } else {
      hide();
      Getoond = false;
      // With an empty key BewaarPositie does nothing and ZetWeergave no longer moves or activates
      // the window, so a free window leaves the stored positions alone.
      PositieSleutel.clear();
    }
  }
  if (Lok) {
    if (IsGeminimaliseerd() && Lok->KnipperTijd == u_tick::kNietGewapend)
      setWindowState(windowState() & ~Qt::WindowMinimized);
    else if (!IsGeminimaliseerd())
      raise();
    // The back pointer is set as the last step, also when the same locomotive was bound again, so
    // it is right even if it had been cleared in between.
    Lok->RijVenster = this;
  }
}

void Tf_lory::closeEvent(QCloseEvent* e) {
  // Closing only frees the window for the next locomotive.
  e->ignore();
  // This has to come before ZetLok, since the window no longer knows its locomotive afterwards.
  if (Lok) Lok->KnipperTijd = u_tick::kNietGewapend;
  if (mdi_ && mdi_->ActiefRijwindow == this) {
    // The window gives up its place as the active one before the next is looked for, so that the
    // toolbar does not keep working on a window without a locomotive.
    mdi_->ActiefRijwindow = nullptr;
    mdi_->ActiveerVolgendWindow();
  }
  ZetLok(nullptr);
}

void Tf_lory::changeEvent(QEvent* e) {
  TRijwindow::changeEvent(e);
  // This event comes both on gaining and on losing activation; the second test leaves just the
  // gain.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    FocusSchuif();
    StopKnipperen();
    // The window the toolbar's "locomotive data" (F2) works on.
    if (mdi_ && Lok) {
      mdi_->ActiefRijwindow = this;
      if (mdi_->tbb_ohlok) mdi_->tbb_ohlok->setEnabled(true);
    }
  }
}

void Tf_lory::StopKnipperen() {
  if (Lok && Lok->KnipperTijd != u_tick::kNietGewapend) Lok->KnipperTijd = u_tick::kNietGewapend;
}

void Tf_lory::Knipper() {
  // Asks the desktop to draw attention to the window for half a second. Qt does nothing here when
  // the window is already active.
  if (Lok) QApplication::alert(this, 500);
}

void Tf_lory::showEvent(QShowEvent* e) {
  TRijwindow::showEvent(e);
  if (EersteKeer) {
    EersteKeer = false;
    mb_allenaarpositie->setVisible(true);
  }
}

void Tf_lory::resizeEvent(QResizeEvent* e) {
  TRijwindow::resizeEvent(e);
  // During ZetWeergave the size changes through adjustSize and that method places the window
  // itself, so moving it here as well would interfere. A minimised window has no position worth
  // correcting.
  if (IsGeminimaliseerd() || inWeergave_) return;
  // Keeps the top left corner on the screen: a window at x -8 and y 30 moves to 0 and 30.
  if (y() < 0 || x() < 0) move(std::max(0, x()), std::max(0, y()));
}

void Tf_lory::FocusSchuif() {
  // The slider takes the focus just when it can be used: it is enabled, the full view is shown and
  // its page is in front. In the compact view the focus stays where it is.
  if (trb_handsnel->isEnabled() && pag_divers->isVisible() && pag_divers->currentIndex() == 0)
    trb_handsnel->setFocus();
}

// ---- Compact view and positions ----

void Tf_lory::mb_compactClick() {
  mb_compact->setChecked(!mb_compact->isChecked());
  ZetWeergave();
}

void Tf_lory::ZetKlein(bool Klein) {
  mb_compact->setChecked(Klein);
  ZetWeergave();
}

void Tf_lory::ZetWeergave() {
  inWeergave_ = true;
  const bool klein = mb_compact->isChecked();
  pag_divers->setVisible(!klein);
  gbx_klein->setVisible(klein);
  // The speeds go to the labels of the view shown: a loco that stands sends
  // no change that would fill the other view's.
  if (Lok) ToonSnelheden();
  // The minimum width must be set before adjustSize, which respects it; the other way round the
  // window could get the width of the former view.
  ZetMinimumBreedte();
  adjustSize();
  inWeergave_ = false;
  // While the constructor or a free window switches view there is no key yet, so the window is
  // resized without being moved or brought to the front.
  if (!PositieSleutel.empty() && u_varia::IniFile) {
    HerstelPositie();
    activateWindow();
  }
}

// The full and the compact view keep their positions apart. The section follows the check mark at
// the moment of the call, so the mark must be right before anything is read or saved.
std::string Tf_lory::GeefIniSectie() const { return mb_compact->isChecked() ? "FormsLocMini" : "FormsLoc"; }

void Tf_lory::HerstelPositie() {
  if (!u_varia::IniFile) return;
  const platform::TIniFile& ini = *u_varia::IniFile;
  const std::string sectie = GeefIniSectie();
  std::string tekst;
  if (!PositieSleutel.empty()) tekst = ini.ReadString(sectie, PositieSleutel, "");
  // The locomotive's own position goes first, then the common one. If neither can be read, the
  // built-in 120 and 26 are used, and negative values are raised to 0.
  if (tekst.empty()) tekst = ini.ReadString(sectie, kStandaardSleutel, "");
  int boven = 0, links = 0;
  if (!LeesPositie(tekst, boven, links)) LeesPositie(kStandaardPositie, boven, links);
  move(std::max(0, links), std::max(0, boven));
}

void Tf_lory::BewaarPositie() {
  if (!u_varia::IniFile || PositieSleutel.empty()) return;
  // The order is top and then left, as LeesPositie expects: a window at x 26 and y 120 is saved as
  // "120,26".
  u_varia::IniFile->WriteString(GeefIniSectie(), PositieSleutel, std::to_string(y()) + "," + std::to_string(x()));
}

void Tf_lory::SysteemMenuCommando(int Commando) {
  if (Commando != 102 || !u_varia::IniFile || IsGeminimaliseerd()) return;
  const std::string sectie = GeefIniSectie();
  // Erasing the section drops the separate positions of the locomotives for this view, and their
  // "_sav" flags with them. Each then falls back on the common position, which must therefore be
  // written after the erase.
  u_varia::IniFile->EraseSection(sectie);
  u_varia::IniFile->WriteString(sectie, kStandaardSleutel, std::to_string(y()) + "," + std::to_string(x()));
  if (!mdi_) return;
  for (u_f_mdi::TRijwindow* w : mdi_->Rijwindows) {
    auto* ander = dynamic_cast<Tf_lory*>(w);
    // Windows that are in use move at once; free ones take the new position when they get a
    // locomotive.
    if (ander && ander != this && ander->Getoond && ander->Lok) ander->move(x(), y());
  }
}

void Tf_lory::mb_wijzigClick() {
  if (Lok && mdi_) mdi_->ToonLokRecord(Lok->LokId);
}

// ---- Hooks ----

void Tf_lory::StartSleep(QWidget* Bron, u_sleep::TSleep Sleep) {
  auto* drag = new QDrag(Bron);
  // The drag object takes over the mime data, hence the release. exec returns after the drop or
  // the cancel, and Qt disposes of the drag object itself.
  drag->setMimeData(u_sleep::MaakMime(Sleep).release());
  drag->exec(Qt::MoveAction);
}

void Tf_lory::BedienGekozenOntkoppelaar() {
  if (mdi_) mdi_->BedienGekozenOntkoppelaar();
}

void Tf_lory::ToonBaanoverzichtVoor() {
  if (!mdi_ || !mdi_->Baanoverzicht) return;
  if (QWidget* w = mdi_->Baanoverzicht->Venster()) {
    w->showNormal();
    w->raise();
    w->activateWindow();
  }
}

void Tf_lory::rbtEnter(QRadioButton* Bron) {
  // Just the chosen button hands over the focus. One that is not chosen or is disabled leaves it
  // alone, so the user can still reach it with the keyboard.
  if (Bron && Bron->isChecked() && Bron->isEnabled()) FocusSchuif();
}

namespace {
// The loco a dragged loco picture carries; 0 for any other drag.
int32_t TractieLokId(const QMimeData* Data) {
  // Id 0 doubles as "not a locomotive", which lets the caller pass other drags on to their normal
  // handling.
  const u_sleep::TSleep s = u_sleep::LeesMime(Data);
  return s.Bron == u_sleep::TSleepBron::Tractie ? s.Id : 0;
}
}  // namespace

void Tf_lory::StartTractieSleep(int32_t LokId) {
  auto* drag = new QDrag(ima_plaat);
  drag->setMimeData(u_sleep::MaakMime({u_sleep::TSleepBron::Tractie, LokId}).release());
  drag->exec(Qt::MoveAction);
}

// Handles the three drag events for a locomotive picture and tells whether the event was used.
// Anything else gives false, so that the caller continues with it.
bool Tf_lory::TractieSleepGebeurtenis(QEvent* e) {
  const auto t = e->type();
  if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
  // The enter and move events are derived from the drop event in Qt, so one cast serves all three
  // types.
  auto* d = static_cast<QDropEvent*>(e);
  const int32_t id = TractieLokId(d->mimeData());
  if (id == 0) return false;
  // The same test runs on entering, on moving and on dropping, so a drop is carried out just when
  // it is allowed at that very moment.
  if (TractieDragOver(id)) {
    d->acceptProposedAction();
    if (t == QEvent::Drop) TractieDragDrop(id);
  } else {
    d->ignore();
  }
  return true;
}

bool Tf_lory::event(QEvent* e) {
  if (TractieSleepGebeurtenis(e)) return true;
  const int soort = static_cast<int>(e->type());
  // These two types are messages posted to the window to refill its choices. They are handled here
  // and do not reach the base class.
  if (soort == u_rijwindowberichten::WM_VulStuurstanden) {
    VulStuurstanden();
    return true;
  }
  if (soort == u_rijwindowberichten::WM_VulHandregelaars) {
    VulHandregelaars();
    return true;
  }
  return TRijwindow::event(e);
}

bool Tf_lory::eventFilter(QObject* o, QEvent* e) {
  // Drops on the hand-controller choice (an uncoupler) and on "Onderweg
  // naar blok" (the label's own drag).
  if (o == cmb_hand || o == lbl_naarblok) {
    const auto t = e->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(e);
      const u_sleep::TSleep sleep = u_sleep::LeesMime(d->mimeData());
      const bool neerzetten = t == QEvent::Drop;
      bool goed = false;
      if (o == cmb_hand) {
        // One method both tests and carries out: with neerzetten false it says whether the
        // uncoupler would be accepted, and with true it performs the drop.
        goed = sleep.Bron == u_sleep::TSleepBron::Ontkoppelaar && cmb_handOntkoppelaarDrop(sleep.Id, neerzetten);
      } else {
        goed = lbl_naarblokDragOver(sleep);
        if (goed && neerzetten) lbl_naarblokDragDrop(sleep);
      }
      if (goed)
        d->acceptProposedAction();
      else
        d->ignore();
      // A refused drag is also kept from the control, otherwise the combo box could still apply
      // its own handling to it.
      return true;
    }
  }
  if (o == ima_plaat && TractieSleepGebeurtenis(e)) return true;
  if (o == ima_plaat && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    ima_plaatMouseDown();
    return true;
  }
  // There is no return here, since the spin box needs the loss of focus for itself; the mileage is
  // saved alongside.
  if (o == spn_wijzigkm && e->type() == QEvent::FocusOut) BewaarKilometerstand();
  // Mouse events of a text edit arrive at its viewport and not at the control itself, so the
  // comparison is with the viewport.
  if (o == mem_opdracht->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    mem_opdrachtDblClick();
    return true;
  }
  if (o == lst_functies && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The space bar works "Activeer" like the mouse: down presses, any key
    // release releases.
    if (!k->isAutoRepeat() && but_activeer->isEnabled()) {
      if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Space) {
        ActiveerFunctie(true);
        return true;
      }
      if (e->type() == QEvent::KeyRelease) ActiveerFunctie(false);
    }
  }
  if (e->type() == QEvent::FocusIn)
    for (QRadioButton* b : {rbt_lichtaltijd, rbt_lichtvooruit, rbt_lichtachteruit, rbt_lichtnooit, rbt_vooruit,
                            rbt_achteruit})
      if (o == b) {
        rbtEnter(b);
        // The button still gets the event itself, so its drawing stays right although the focus
        // may already have moved on to the slider.
        return false;
      }
  if (o == trb_handsnel && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int toets = VirtueleToets(k->key(), (k->modifiers() & Qt::KeypadModifier) != 0);
    // The order matters: speed keys are tried first, then digits, then the keys that close the
    // window. A minus sign that is taken as a speed key thus does not close it.
    if (toets != 0 && trb_handsnelKeyDown(toets)) return true;
    const QString tekst = k->text();
    // Just one plain ASCII character is passed on, so the conversion to char cannot change its
    // value. Keys without text, such as the arrows, end up at the slider.
    if (tekst.size() == 1 && tekst[0].unicode() < 128) {
      const char c = static_cast<char>(tekst[0].unicode());
      if (c >= '0' && c <= '9') {
        trb_handsnelKeyPress(c);
        return true;
      }
      if (FormKeyPress(c)) return true;
    }
    // Remapped keys were handled above; the rest are the slider's own.
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // The labels of the full and the compact view start the same drag, so both are compared.
    if (o == lbl_inblok || o == lbl_inblok_com) {
      lbl_inblokMouseDown();
      return true;
    }
    if (o == lbl_volgendblok || o == lbl_volgendblok_com) {
      lbl_volgendblokMouseDown();
      return true;
    }
    if (o == lbl_naarblok) {
      lbl_naarblokMouseDown();
      return true;
    }
  }
  if (o == pan_naam && e->type() == QEvent::MouseButtonDblClick) {
    mb_compactClick();
    return true;
  }
  if (o == StatusBar1 && e->type() == QEvent::MouseButtonDblClick && Lok && u_varia::DigitaalSysteem == 7) {
    // Ctrl and a double click on the status bar: the DINAMO block cards.
    auto* m = static_cast<QMouseEvent*>(e);
    // Control must be the only one of these three modifiers: Control with Shift does not count.
    // The left button shows the chain that is driven, the right one the cards on which the
    // locomotive occurs.
    if ((m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
      if (m->button() == Qt::LeftButton) {
        platform::Bericht("Welke keten blokkaarten worden aangestuurd?\n\n" + BlokkaartKeten(*Lok),
                          platform::BerichtSoort::Informatie, platform::mbOK);
        return true;
      }
      if (m->button() == Qt::RightButton && mdi_) {
        platform::Bericht(BlokkaartenVanLok(mdi_->Bezetmelders, *Lok), platform::BerichtSoort::Informatie,
                          platform::mbOK);
        return true;
      }
    }
  }
  return TRijwindow::eventFilter(o, e);
}

void Tf_lory::keyPressEvent(QKeyEvent* e) {
  const QString tekst = e->text();
  // Keys typed while the slider has the focus are dealt with in eventFilter; this covers keys that
  // reach the window through other controls.
  if (tekst.size() == 1 && tekst[0].unicode() < 128 && FormKeyPress(static_cast<char>(tekst[0].unicode()))) return;
  TRijwindow::keyPressEvent(e);
}

bool Tf_lory::FormKeyPress(char Teken) {
  if (Teken != 'q' && Teken != 'Q' && Teken != '-') return false;
  // close leads to closeEvent, so the key frees the window just like the close button does. The
  // result tells the caller that the key has been used up.
  close();
  return true;
}

void RegistreerRijwindow() {
  // From this call on, the main window can create driving windows without knowing their class. The
  // main window passed in becomes the parent of the new one.
  u_f_mdi::Tf_mdi::ZetRijwindowFabriek([](u_f_mdi::Tf_mdi* Ouder) { return new Tf_lory(Ouder); });
  // A manual route was stored: every driving window refills its choice.
  u_vensterfabriek::RegistreerOpener("vul_handroutes", [](u_f_mdi::Tf_mdi& Mdi) {
    // The loop runs over a copy of the list, so a window added or removed during refilling does
    // not disturb it. Windows of another kind are skipped by the cast.
    for (u_f_mdi::TRijwindow* w : std::vector<u_f_mdi::TRijwindow*>(Mdi.Rijwindows))
      if (auto* lory = dynamic_cast<Tf_lory*>(w)) lory->VulHandroutes();
  });
}

// ---- DINAMO block cards of the status bar ----
std::string BlokkaartKeten(const u_lok::TLokRij& Lok) {
  std::string keten;
  for (const u_varrdn::TBezetmelder* m : Lok.DinamoModules) {
    if (!m) continue;
    if (!keten.empty()) keten += " -> ";
    // Each module gives its number, then j or n for occupied or not, then its polarity. Module 3,
    // occupied and equal, followed by module 4, free and reversed, reads "3j(=) -> 4n(A)".
    keten += std::to_string(m->Nummer) + (m->KaartBezet ? "j" : "n") + (m->RichtingOmgekeerd ? "(A)" : "(=)");
  }
  if (keten.empty()) keten = "Er wordt niets aangestuurd!";
  // The extra lines are about the block the locomotive stands in. Without a current block, or with
  // a block that has no module, they are left out.
  if (const u_varrdn::TBezetmelder* eigen = Lok.HuidigBlok ? Lok.HuidigBlok->BlokModule : nullptr)
    keten += std::string("\n\nExtra informatie:\n") + (eigen->RichtingOmgekeerd
                                                            ? "- Blokkaart wordt andersom aangestuurd."
                                                            : "- Blokkaart wordt gelijk gepoold aangestuurd.");
  return keten;
}

std::string BlokkaartenVanLok(const std::vector<u_varrdn::TBezetmelder*>& Modules, const u_lok::TLokRij& Lok) {
  std::string nummers;
  for (const u_varrdn::TBezetmelder* m : Modules) {
    // A card counts when it points to this very locomotive object; the comparison is on address.
    // For cards 3 and 8 the list reads "3 8", and without a match there is a message instead.
    if (!m || !m->IsBlokkaart() || m->Lok != &Lok) continue;
    if (!nummers.empty()) nummers += " ";
    nummers += std::to_string(m->Nummer);
  }
  return nummers.empty() ? "Loc komt nergens voor!" : "Loc komt voor bij blokkaart(en):\n\n" + nummers;
}


}  // namespace u_f_lory
