/*
 * Steers model cranes and special coaches by turning sliders, keys and recorded macros into
 * locomotive commands. Keys, the magnet and stop buttons and the macro player go through
 * VerwerkToets, which moves a slider; the slider's change runs trbChanged, StuurKraan picks the
 * axis, and a Motorola or DCC routine builds what Zend sends. The state per crane lives in Kranen,
 * indexed by the row of cmb_kraantype. Waits between commands keep the event loop running, so the
 * window can vanish halfway: code after such a call checks a QPointer first, and Wachten refuses
 * new keys meanwhile.
 */
#include "u_f_extr.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_kkma.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace u_f_extr {

using namespace u_systemen;

namespace {

// The middle of the slider range 1 to 29. A speed is the slider value minus 15, so it runs from
// -14 to 14 and its sign gives the direction.
constexpr int kStil = 15;
// Start addresses by crane type, used until the ini file holds another.
constexpr uint16_t kStandaardAdres[6] = {1, 1, 1, 30, 77, 6};
const char* const kSectie = "extra";

// The effective kind, with the setting beyond the list counted as 16.
int Soort() { return u_varia::IngesteldDigitaalSysteem == 16 ? 16 : u_varia::DigitaalSysteem; }

bool IsEen(int Waarde, std::initializer_list<int> Lijst) {
  for (int w : Lijst)
    if (w == Waarde) return true;
  return false;
}

// "A0B0C0D0" with functions 1 to 4 switched on as given.
std::string FunctieTekst(bool F1, bool F2, bool F3, bool F4) {
  // The digits stand behind their letters at 1, 3, 5 and 7: functions 1 and 3 give "A1B0C1D0".
  std::string t = "A0B0C0D0";
  if (F1) t[1] = '1';
  if (F2) t[3] = '1';
  if (F3) t[5] = '1';
  if (F4) t[7] = '1';
  return t;
}

// Switches on a single function: 2 gives "A0B1C0D0". A number outside 1 to 4, such as 0, leaves
// them all off.
std::string FunctieTekst(int Functie) {
  return FunctieTekst(Functie == 1, Functie == 2, Functie == 3, Functie == 4);
}

// Can be null, so callers test it before use.
platform::TIniFile* Ini() { return u_varia::IniFile.get(); }

}  // namespace

// Translates a Qt key to the codes that VerwerkToets and the macros use; 0 means the key is not
// for the crane. The digits need the keypad flag, so those of the main row do nothing, and the sum
// relies on consecutive codes from Num0 on.
int CraneToets(int QtToets, bool Keypad) {
  if (Keypad && QtToets >= Qt::Key_0 && QtToets <= Qt::Key_9) return toets::Num0 + (QtToets - Qt::Key_0);
  switch (QtToets) {
    case Qt::Key_Up: return toets::Up;
    case Qt::Key_Down: return toets::Down;
    case Qt::Key_Left: return toets::Left;
    case Qt::Key_Right: return toets::Right;
    case Qt::Key_PageUp: return toets::PageUp;
    case Qt::Key_PageDown: return toets::PageDown;
    case Qt::Key_Insert: return toets::Insert;
    case Qt::Key_Delete: return toets::Delete;
    case Qt::Key_Clear: return toets::Clear;
    case Qt::Key_Period:
    case Qt::Key_Comma: return Keypad ? toets::Decimal : 0;
    default: return 0;
  }
}

Tf_extr::Tf_extr(QMdiArea* Area) : Tf_child(Area) {
  setObjectName("f_extr");
  setWindowTitle("Extra functies");
  // The digital system, the clock and the waits are reached through these function members.
  // Without a main window or an open connection a command is dropped silently.
  ZendLocomotief = [](const std::string& formaat, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                      const std::string& functies, const std::string& opties) {
    if (!u_f_mdi::f_mdi || !u_f_mdi::f_mdi->com_digitaal) return;
    std::string resultaat;
    u_f_mdi::f_mdi->com_digitaal->Locomotief(formaat, adres, snelheid, licht, vooruit, functies, opties, resultaat);
  };
  KeerLocomotief = [](uint16_t adres, bool licht) {
    if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal)
      u_f_mdi::f_mdi->com_digitaal->KeerLocomotief(static_cast<uint8_t>(adres), licht, 0);
  };
  Nu = [] { return QDateTime::currentMSecsSinceEpoch(); };
  // Handles events while it waits, which keeps the window responsive but also lets it be operated
  // or destroyed before the call returns. The short sleep keeps the loop from taking a full
  // processor core.
  Wacht = [](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
  };
  ToonMacroEditor = [](u_f_kkma::Tf_kkma& d) { return d.exec(); };
  Piep = [] { QApplication::beep(); };

  auto* hoofd = new QVBoxLayout(this);
  pag = new QTabWidget(this);
  hoofd->addWidget(pag);

  // ---- Page "Kranen" ----
  tab_kranen = new QWidget;
  pag->addTab(tab_kranen, "Kranen");
  auto* kr = new QGridLayout(tab_kranen);
  cmb_kraantype = new QComboBox(tab_kranen);
  cmb_kraantype->setObjectName("cmb_kraantype");
  std::vector<std::string> types;
  u_varfil::GeefKraanTypes(&types);
  for (const auto& t : types) cmb_kraantype->addItem(platform::NaarQString(t));
  cmb_kraantype->setCurrentIndex(-1);
  spn_adres = new QSpinBox(tab_kranen);
  spn_adres->setObjectName("spn_adres");
  U_basis::MaxDecoderAdres(spn_adres, 0);
  kr->addWidget(new QLabel("Kraantype", tab_kranen), 0, 0);
  kr->addWidget(cmb_kraantype, 0, 1);
  kr->addWidget(new QLabel("Adres", tab_kranen), 0, 2);
  kr->addWidget(spn_adres, 0, 3);
  auto maakSchuif = [&](const char* naam, const char* hint, int rij) {
    auto* s = new QSlider(Qt::Horizontal, tab_kranen);
    s->setObjectName(naam);
    s->setRange(1, 29);
    s->setValue(kStil);
    s->setToolTip(hint);
    s->setFocusPolicy(Qt::ClickFocus);
    s->installEventFilter(this);
    kr->addWidget(new QLabel(hint, tab_kranen), rij, 0);
    kr->addWidget(s, rij, 1, 1, 3);
    return s;
  };
  trb_hijs = maakSchuif("trb_hijs", "Beweeg de haak", 1);
  trb_arm = maakSchuif("trb_arm", "Beweeg de arm op en neer", 2);
  trb_draai = maakSchuif("trb_draai", "Draai de kraan rond", 3);
  but_magneet = new QPushButton("Magneet", tab_kranen);
  but_magneet->setCheckable(true);
  but_richting = new QPushButton("Richting", tab_kranen);
  but_stopbeweging = new QPushButton("Stop beweging", tab_kranen);
  lbl_rocomot = new QLabel("Roco (Motorola)", tab_kranen);
  cmb_rocomot = new QComboBox(tab_kranen);
  cmb_rocomot->addItems({"knippert 1x", "knippert 2x", "knippert 3x", "Constant"});
  kr->addWidget(but_magneet, 4, 0);
  kr->addWidget(but_richting, 4, 1);
  kr->addWidget(but_stopbeweging, 4, 2);
  kr->addWidget(lbl_rocomot, 5, 0);
  kr->addWidget(cmb_rocomot, 5, 1);
  auto* macro = new QGroupBox("Macro", tab_kranen);
  auto* ml = new QHBoxLayout(macro);
  ml->addWidget(new QLabel("Naam macro", macro));
  cmb_macro = new QComboBox(macro);
  cmb_macro->setObjectName("cmb_macro");
  cmb_macro->setEditable(true);
  cmb_macro->lineEdit()->setMaxLength(10);
  ml->addWidget(cmb_macro);
  but_opnemen = new QPushButton("Opnemen macro", macro);
  but_stop = new QPushButton("Stop macro", macro);
  but_afspelen = new QPushButton("Afspelen macro", macro);
  but_verwijder = new QPushButton("Verwijder macro", macro);
  but_wijzig = new QPushButton("Wijzig macro", macro);
  chk_macroherhaal = new QCheckBox("herhaal", macro);
  for (QWidget* w : std::initializer_list<QWidget*>{but_opnemen, but_stop, but_afspelen, but_verwijder, but_wijzig,
                                                    chk_macroherhaal})
    ml->addWidget(w);
  kr->addWidget(macro, 6, 0, 1, 4);

  // ---- Page "Märklin speciale rijtuigen" ----
  tab_marklin = new QWidget;
  pag->addTab(tab_marklin, platform::NaarQString("M\xE4rklin speciale rijtuigen"));
  auto* ml2 = new QVBoxLayout(tab_marklin);
  chk_pano = new QCheckBox("&Panoramarijtuig aanwezig", tab_marklin);
  ml2->addWidget(chk_pano);
  const char* pano[4] = {"Ober naar &voren", "Ober naar &achteren", "&Tafelverlichting", "Pla&fondverlichting"};
  for (int i = 0; i < 4; ++i) ml2->addWidget(chk_panof[i] = new QCheckBox(pano[i], tab_marklin));
  chk_disco = new QCheckBox("D&iscorijtuig aanwezig", tab_marklin);
  ml2->addWidget(chk_disco);
  const char* disco[3] = {"Plafondve&rlichting", "Pare&n dansen", "&Speel muziek"};
  for (int i = 0; i < 3; ++i) ml2->addWidget(chk_discof[i] = new QCheckBox(disco[i], tab_marklin));
  ml2->addWidget(chk_alle = new QCheckBox("Alle n&ummers", tab_marklin));
  ml2->addWidget(but_volgend = new QPushButton("V&olgend nummer", tab_marklin));
  chk_meet = new QCheckBox("&Meetrijtuig aanwezig", tab_marklin);
  ml2->addWidget(chk_meet);
  auto* meetAdres = new QLabel("A&dres", tab_marklin);
  ml2->addWidget(meetAdres);
  ml2->addWidget(spn_marmeetadres = new QSpinBox(tab_marklin));
  meetAdres->setBuddy(spn_marmeetadres);
  spn_marmeetadres->setRange(1, 80);
  cmb_meet = new QComboBox(tab_marklin);
  cmb_meet->addItems({"Snelheid (km/uur)", "Snelheid (m/s) schaal", "Afstand baanvak (km)", "Afstand baanvak (meters)",
                      "Tijdmeting (minuten)", "Tijdmeting (seconden)", "Rijtijd meten (rijtijd)",
                      "Rijtijd meten (bedrijfsuren)"});
  ml2->addWidget(cmb_meet);
  ml2->addWidget(but_schoon = new QPushButton("Schoon meting", tab_marklin));

  Timer1 = new QTimer(this);
  // The player looks every 50 ms whether a macro step is due, so a step can start about that much
  // late.
  Timer1->setInterval(50);
  tim_marklin46715 = new QTimer(this);
  tim_marklin46715->setInterval(8000);

  // ---- FormCreate: the formats of the kind ----
  switch (Soort()) {
    // A system kind that is missing here ends in the error message below. KiesKraanType holds a
    // second such list for crane type 5, so a new kind needs a place in both.
    case kIntellibox:
    case kLoconet: FormaatMarklin = "14"; FormaatDcc = "14"; break;
    case kLenz: FormaatDcc = "14"; break;
    case kEditsPro: FormaatMarklin = "EPO"; break;
    case kEcos:
    case kMarklinCs:
    case 16: FormaatMarklin = "MM14"; FormaatDcc = "DCC14"; break;
    case kSrcp: FormaatMarklin = "M2"; FormaatDcc = "N2"; break;
    case kSelectrix:
    case kMarklin: break;
    default: platform::Bericht("Tf_extra.formcreate: aanvullen!", platform::BerichtSoort::Fout); break;
  }
  // Type must equal the index: Zend uses it to find the changeable record of the crane it was
  // given.
  for (int i = 0; i < 6; ++i) Kranen[i].Type = i;

  // ---- Handlers ----
  for (QSlider* s : {trb_hijs, trb_arm, trb_draai})
    QObject::connect(s, &QSlider::valueChanged, this, [this, s] { trbChanged(s); });
  // The signal activated fires only for a choice by the operator. Code that sets the row itself
  // must call KiesKraanType as well.
  QObject::connect(cmb_kraantype, &QComboBox::activated, this, [this](int i) { KiesKraanType(i); });
  QObject::connect(spn_adres, &QSpinBox::valueChanged, this, [this](int v) {
    const int t = GekozenType();
    // Showing a stored address also fires this signal; vullen_ prevents it from being written
    // back.
    if (vullen_ || t < 0) return;
    Kranen[t].Adres = static_cast<uint16_t>(v);
    if (Ini()) Ini()->WriteInteger(kSectie, "kraanadres" + std::to_string(t), v);
  });
  QObject::connect(but_magneet, &QPushButton::clicked, this, [this] {
    // The click has already switched the button. Undoing that lets VerwerkToets make the real
    // change, and if it refuses the key, as during a wait, the button keeps its old state.
    but_magneet->toggle();  // the key toggles it again
    VerwerkToets(toets::Num0, 1);
  });
  QObject::connect(but_stopbeweging, &QPushButton::clicked, this, [this] { VerwerkToets(toets::Num5, 1); });
  QObject::connect(but_richting, &QPushButton::clicked, this, [this] { but_richtingClick(); });
  // Only corrects the record of which motor the crane listens to. No command goes out, unlike with
  // KiesMotor, so this brings the program back in line with the crane.
  QObject::connect(cmb_rocomot, &QComboBox::activated, this, [this](int i) { Kranen[3].Motor = i + 1; });
  QObject::connect(cmb_macro, &QComboBox::editTextChanged, this, [this] { ZetMacroKnoppen(); });
  QObject::connect(but_opnemen, &QPushButton::clicked, this, [this] { but_opnemenClick(); });
  QObject::connect(but_stop, &QPushButton::clicked, this, [this] { but_stopClick(); });
  QObject::connect(but_afspelen, &QPushButton::clicked, this, [this] { but_afspelenClick(); });
  QObject::connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  QObject::connect(but_wijzig, &QPushButton::clicked, this, [this] { but_wijzigClick(); });
  // Moves the focus off the box, because eventFilter ignores crane keys while the box holds it.
  QObject::connect(chk_macroherhaal, &QCheckBox::clicked, this, [this] { pag->setFocus(); });
  QObject::connect(pag, &QTabWidget::currentChanged, this, [this] { pag->setFocus(); });
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  QObject::connect(tim_marklin46715, &QTimer::timeout, this, [this] { tim_marklin46715Timer(); });
  for (QCheckBox* c : {chk_pano, chk_disco, chk_meet})
    QObject::connect(c, &QCheckBox::clicked, this, [this, c] {
      ZetRijtuigen();
      StuurRijtuig(c == chk_pano ? 0 : c == chk_disco ? 1 : 2);
    });
  for (QCheckBox* c : chk_panof) QObject::connect(c, &QCheckBox::clicked, this, [this] { StuurRijtuig(0); });
  for (QCheckBox* c : chk_discof) QObject::connect(c, &QCheckBox::clicked, this, [this] { StuurRijtuig(1); });
  QObject::connect(chk_alle, &QCheckBox::clicked, this, [this] {
    ZetRijtuigen();
    StuurRijtuig(1);
  });
  QObject::connect(but_volgend, &QPushButton::clicked, this, [this] { StuurRijtuig(1, true); });
  QObject::connect(cmb_meet, &QComboBox::activated, this, [this] { StuurRijtuig(2); });
  QObject::connect(spn_marmeetadres, &QSpinBox::valueChanged, this, [this] {
    if (!vullen_) StuurRijtuig(2);
  });
  QObject::connect(but_schoon, &QPushButton::clicked, this, [this] { StuurRijtuig(2, false, true); });

  // Keys reach the window before its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  ZetMacroKnoppen();
  PasSchuifRegelsToe();
}

Tf_extr::~Tf_extr() = default;

int Tf_extr::GekozenType() const { return cmb_kraantype->currentIndex(); }

// With these kinds a reversal travels as the direction in the next command, and callers then skip
// the separate Keer.
bool Tf_extr::KeertZelf() const { return IsEen(Soort(), {kEcos, kLoconet}); }

// Returns false when the window was destroyed during the wait; the caller must then return without
// touching a member. The old value of Wachten is put back instead of false, so a wait inside
// another one does not lift the outer block.
bool Tf_extr::WachtEnBlijf(int Ms) {
  QPointer<Tf_extr> zelf(this);
  const bool was = Wachten;
  Wachten = true;
  Wacht(Ms);
  if (!zelf) return false;
  Wachten = was;
  return true;
}

// ---- Showing and closing ----

void Tf_extr::FormShow() {
  Tf_child::FormShow();
  // Keeps the change of the measuring coach's address below from sending a command.
  vullen_ = true;
  int keuze = -1;
  for (int i = 0; i < 6; ++i) {
    TKraanType k;
    k.Type = i;
    k.Adres = kStandaardAdres[i];
    if (Ini()) k.Adres = static_cast<uint16_t>(Ini()->ReadInteger(kSectie, "kraanadres" + std::to_string(i), k.Adres));
    // StuurKraanMotorola compares signs with this value for types 0 and 1. With 0 the first move
    // of type 0 never counts as a reversal; with -1 type 1 reverses on a first move to the
    // positive side.
    k.LaatsteSnelheid = i == 1 ? -1 : i == 3 ? 1 : 0;
    Kranen[i] = k;
  }
  if (Ini()) {
    keuze = Ini()->ReadInteger(kSectie, "kraandef", -1);
    chk_pano->setChecked(Ini()->ReadBool(kSectie, "marpano", false));
    chk_disco->setChecked(Ini()->ReadBool(kSectie, "mardisco", false));
    chk_meet->setChecked(Ini()->ReadBool(kSectie, "marmeet", false));
    spn_marmeetadres->setValue(Ini()->ReadInteger(kSectie, "marmeetadres", 75));
  } else {
    spn_marmeetadres->setValue(75);
  }
  vullen_ = false;
  pag->setCurrentWidget(tab_kranen);
  LaadMacroNamen();
  ZetRijtuigen();
  // The stored choice counts only if it is in range and the current system can drive that type.
  // Setting the row does not fire activated, hence the explicit call.
  if (keuze >= 0 && keuze < 6 && u_varfil::KraanTypeMogelijk(keuze)) {
    cmb_kraantype->setCurrentIndex(keuze);
    KiesKraanType(keuze);
  } else {
    cmb_kraantype->setCurrentIndex(-1);
    KiesKraanType(-1);
  }
}

void Tf_extr::FormClose(u_f_child::TSluitActie& Actie) {
  // A macro or a moving crane blocks closing: Actie is set to Geen before the base class is asked.
  if (Opnemen || Afspelen) {
    platform::Bericht(
        "Er vindt nog een bewerking plaats met een macro. Dit moet eerst worden gestopt en pas hierna mag het window "
        "worden gesloten!",
        platform::BerichtSoort::Fout);
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  for (QSlider* s : {trb_hijs, trb_arm, trb_draai})
    if (s->value() != kStil) {
      platform::Bericht(
          "De kraan is nog in beweging. De kraan moet stilstaan en pas hierna mag het window worden gesloten!",
          platform::BerichtSoort::Fout);
      Actie = u_f_child::TSluitActie::Geen;
      return;
    }
  Tf_child::FormClose(Actie);
  if (!IsEen(Soort(), {kMarklin, kIntellibox, kEditsPro, kEcos})) return;
  // The cranes are left in their start state.
  setEnabled(false);
  for (int t : {0, 1}) {
    TKraanType& k = Kranen[t];
    if (k.Vooruit) continue;
    k.Vooruit = true;
    if (!KeertZelf()) Keer(k, k.Licht);
  }
  TKraanType& roco = Kranen[3];
  bool gewijzigd = false;
  // Brings back only the motors that stand reversed. With "vava" motors 2 and 4 are selected in
  // turn, reversed, given speed 0 and marked 'v'. Motor 1 is selected at the end, where the record
  // of a fresh start begins.
  for (int m = 1; m <= 4; ++m) {
    if (roco.MotorRichting[m - 1] != 'a') continue;
    KiesMotor(m);
    if (!KeertZelf()) Keer(roco, false);
    roco.Vooruit = true;
    Zend(roco, FormaatMarklin, 0, "A0B0C0D0");
    roco.MotorRichting[m - 1] = 'v';
    gewijzigd = true;
  }
  if (gewijzigd) {
    if (!WachtEnBlijf(250)) return;
    KiesMotor(1);
  }
}

void Tf_extr::FormDestroy() {
  // Crane addresses and the chosen type are missing here because they are saved as soon as they
  // change.
  if (Ini()) {
    Ini()->WriteBool(kSectie, "marpano", chk_pano->isChecked());
    Ini()->WriteBool(kSectie, "mardisco", chk_disco->isChecked());
    Ini()->WriteBool(kSectie, "marmeet", chk_meet->isChecked());
    Ini()->WriteInteger(kSectie, "marmeetadres", spn_marmeetadres->value());
  }
  Tf_child::FormDestroy();
}

// Sees events before the control itself does; returning true swallows them.
bool Tf_extr::eventFilter(QObject* o, QEvent* e) {
  auto* schuif = qobject_cast<QSlider*>(o);
  if (schuif && (schuif == trb_hijs || schuif == trb_arm || schuif == trb_draai) &&
      e->type() == QEvent::MouseButtonPress) {
    // A recording stores keys, so a mouse movement of a slider would be lost from the macro.
    if (Opnemen) {
      platform::Bericht("Macro opname werkt alleen met bediening door middel van het toetsenbord.",
                        platform::BerichtSoort::Informatie);
      return true;
    }
    // A right click puts the slider back to rest, which stops that axis.
    if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      schuif->setValue(kStil);
      return true;
    }
  }
  if (e->type() == QEvent::KeyPress) {
    QWidget* focus = QApplication::focusWidget();
    // An unhandled key travels from the focused control up through its parents and would pass here
    // several times. Only the focused control counts, or the window itself when nothing inside it
    // has the focus.
    const bool doel = o == focus || (o == this && (!focus || !isAncestorOf(focus)));
    // In the macro name and on the repeat box the keys keep their normal meaning.
    const bool macroVeld = focus && (focus == cmb_macro || cmb_macro->isAncestorOf(focus) || focus == chk_macroherhaal);
    if (doel && pag->currentWidget() == tab_kranen && !macroVeld) {
      auto* k = static_cast<QKeyEvent*>(e);
      const int vk = CraneToets(k->key(), k->modifiers() & Qt::KeypadModifier);
      // A result of 0 means the crane used the key; others go on to the control.
      if (vk != 0 && VerwerkToets(vk, 1) == 0) return true;
    }
  }
  return Tf_child::eventFilter(o, e);
}

// ---- Keys and sliders ----

int Tf_extr::VerwerkToets(int Toets, int Aantal) {
  // Turns one key code into a slider step, a stop or a magnet action. Returns 0 for a used key and
  // otherwise the code itself, also while a wait is running. KiesKraanType passes code 0, which
  // moves nothing and only refreshes NietVanToepassing.
  const int t = GekozenType();
  if (pag->currentWidget() != tab_kranen || Wachten) return Toets;
  QPointer<Tf_extr> zelf(this);
  ++verwerkDiepte_;
  // Lowers the nesting count on whichever return is taken, but only if the window still exists.
  struct Diepte {
    QPointer<Tf_extr> z;
    ~Diepte() {
      if (z) --z->verwerkDiepte_;
    }
  } diepte{zelf};
  NietVanToepassing = {false, false, false};
  int hijs = 0, arm = 0, draai = 0;
  bool magneet = false;
  switch (Toets) {
    case toets::Up:
    case toets::Num8: hijs = 1; break;
    case toets::Down:
    case toets::Num2: hijs = -1; break;
    case toets::Right:
    case toets::Num6: draai = 1; break;
    case toets::Left:
    case toets::Num4: draai = -1; break;
    case toets::PageUp:
    case toets::Num9: arm = t == 0 ? 0 : 1; break;
    case toets::PageDown:
    case toets::Num3: arm = t == 0 ? 0 : -1; break;
    case toets::Insert:
    // Type 1 has no magnet.
    case toets::Num0: magneet = t != 1; break;
    default: break;
  }
  // Type 0 has no arm to move; index 1 is the arm slider, in the order hook, arm, rotation.
  if (t == 0) NietVanToepassing[1] = true;
  // Setting a slider that already rests at 15 fires no signal, so only an axis in motion sends its
  // stop.
  if (Toets == toets::Clear || Toets == toets::Delete || Toets == toets::Num5 || Toets == toets::Decimal)
    for (QSlider* s : {trb_hijs, trb_arm, trb_draai}) s->setValue(kStil);
  if (!zelf) return 0;
  if (!MotorKeuze && Toets != 0) {
    if (Opnemen && u_f_kkma::ActieIndex(Toets) >= 0) {
      const int64_t nu = Nu();
      // How long a step lasts is known only when the next key comes, so the time is filled in on
      // the previous step. A key 400 ms after the first gives that first step 400, and the last
      // step of a macro keeps 0.
      if (!Opname.empty()) Opname.back().Tijdsduur = static_cast<int32_t>(nu - VorigeToets);
      u_varfil::TKraanMacroStap stap;
      stap.Stapgrootte = 1;
      stap.Tijdsduur = 0;
      stap.Toets = static_cast<uint16_t>(Toets);
      Opname.push_back(stap);
    }
    const std::pair<QSlider*, int> wijzig[] = {{trb_hijs, hijs}, {trb_arm, arm}, {trb_draai, draai}};
    for (int i = 0; i < 3; ++i) {
      auto [s, d] = wijzig[i];
      // A disabled slider is skipped, so a key cannot start a second axis while another one moves.
      if (d == 0 || NietVanToepassing[i] || !s->isEnabled()) continue;
      // Playback passes the recorded step size as Aantal: from 15, a size of 3 upwards gives 18.
      // The change sends the command through trbChanged, which may wait, hence the check after it.
      s->setValue(s->value() + d * Aantal);
      if (!zelf) return 0;
    }
  }
  if (magneet && t >= 0 && but_magneet->isEnabled()) {
    but_magneet->toggle();
    TKraanType& k = Kranen[t];
    k.Magneet = but_magneet->isChecked();
    if (t == 0) {
      k.Licht = k.Magneet;
      StuurKraan(false);
    } else if (t == 2) {
      // Type 2 takes its magnet as a direction: light and functions off, speed 1, forward for on
      // and backward for off.
      k.LaatsteSnelheid = 1;
      k.Licht = false;
      k.Functie = 0;
      k.Vooruit = k.Magneet;
      Zend(k, FormaatDcc, 1, FunctieTekst(0));
    } else if (t == 3) {
      // The magnet of type 3 is motor 4, run for 100 ms and then stopped. The sign is chosen
      // against the stored direction: 'v' gives -1, StuurKraanMotorola turns the letter into 'a',
      // and the next press runs the other way.
      KiesMotor(4);
      if (!zelf) return 0;
      const int s = k.MotorRichting[3] == 'v' ? -1 : 1;
      StuurKraanMotorola(k, s);
      if (!zelf || !WachtEnBlijf(100)) return 0;
      StuurKraanMotorola(k, 0);
    }
  }
  if (!zelf) return 0;
  // Taken after the handling, so waits inside it are not counted. Timer1Timer likewise adds the
  // duration after a step is done, and the two must stay matched or playback drifts.
  if (Opnemen && Toets != 0) VorigeToets = Nu();
  if (Toets == toets::Clear || (Toets >= 33 && Toets <= 40) || Toets == toets::Insert || Toets == toets::Num0 ||
      (Toets >= 98 && Toets <= 102) || Toets == toets::Num8 || Toets == toets::Num9)
    return 0;
  return Toets;
}

// Runs for a change by mouse, key or code. Called with null it sends nothing and only refreshes
// what is enabled.
void Tf_extr::trbChanged(QSlider* Slider) {
  const int t = GekozenType();
  if (Slider && !Afspelen && isVisible()) Slider->setFocus();
  // Off for now; PasSchuifRegelsToe switches them on again for type 3 at rest, while types 4 and 5
  // go without.
  if (t >= 3) {
    but_magneet->setEnabled(false);
    but_richting->setEnabled(false);
    cmb_rocomot->setEnabled(false);
  }
  // Type 4 stays within 2 to 28, a speed of at most 13, because its timer adds 1 and the total may
  // then reach 14. Setting the value calls this method again, and that inner call does the
  // sending.
  if (t == 4 && Slider && (Slider->value() < 2 || Slider->value() > 28)) {
    // The change to the limit sends the command.
    Slider->setValue(std::clamp(Slider->value(), 2, 28));
    return;
  }
  // While KiesMotor is selecting a motor, a slider change must not put a command between its light
  // pulses.
  if (Slider && !MotorKeuze && t >= 0) {
    QPointer<Tf_extr> zelf(this);
    StuurKraan(false);
    if (!zelf) return;
  }
  PasSchuifRegelsToe();
}

// Allows one axis at a time: a slider is enabled only while the other two rest. With the hook at
// 20, the arm and rotation sliders are off and the hook stays on so that it can be stopped.
void Tf_extr::PasSchuifRegelsToe() {
  const int t = GekozenType();
  QSlider* s[3] = {trb_hijs, trb_arm, trb_draai};
  for (int i = 0; i < 3; ++i) {
    const bool anderenStil = s[(i + 1) % 3]->value() == kStil && s[(i + 2) % 3]->value() == kStil;
    const bool nvt = (NietVanToepassing[i] || (t == 0 && i == 1)) && s[i]->value() == kStil;
    s[i]->setEnabled(t >= 0 && anderenStil && !nvt);
  }
  const bool beweegt = trb_hijs->value() != kStil || trb_arm->value() != kStil || trb_draai->value() != kStil;
  // Type and address are locked during a movement, since the stop has to reach the same crane that
  // was started.
  cmb_kraantype->setEnabled(!beweegt);
  spn_adres->setEnabled(!beweegt && t >= 0);
  but_stopbeweging->setEnabled(beweegt);
  if (t == 3) {
    but_magneet->setEnabled(!beweegt);
    but_richting->setEnabled(!beweegt);
    cmb_rocomot->setEnabled(!beweegt);
  }
}

// ---- Commands ----

void Tf_extr::Zend(const TKraanType& K, const std::string& Formaat, int Snelheid, const std::string& Functies,
                   const std::string& Opties) {
  std::string opties = Opties;
  // The first command to a crane of type 2 or 5 carries this option once, in place of the one
  // passed in. K is read-only here, so the flag is cleared through Kranen; K must therefore be one
  // of its records.
  if ((K.Type == 2 || K.Type == 5) && K.EersteCommando) {
    opties = "LENZ:ZETSTAP";
    Kranen[K.Type].EersteCommando = false;
  }
  if (ZendLocomotief)
    ZendLocomotief(Formaat, K.Adres, static_cast<uint8_t>(Snelheid), K.Licht, K.Vooruit, Functies, opties);
}

void Tf_extr::Keer(const TKraanType& K, bool Licht) {
  if (KeerLocomotief) KeerLocomotief(K.Adres, Licht);
}

// Reads the sliders and sends the matching command. With Herhaal it leaves them alone and resends
// the last speed, which only types 2, 3 and 4 support.
void Tf_extr::StuurKraan(bool Herhaal) {
  const int t = GekozenType();
  if (t < 0) return;
  TKraanType& k = Kranen[t];
  if (Herhaal) {
    if (t == 2) StuurKraanDcc(k, k.LaatsteSnelheid, false);
    if (t == 3 || t == 4) StuurKraanMotorola(k, k.LaatsteSnelheid);
    return;
  }
  // 0 is the hook, 1 the rotation and 2 the arm, the row order of kFunctie below.
  int as = -1, s = 0;
  if (trb_hijs->value() != kStil) {
    as = 0;
    s = trb_hijs->value() - kStil;
  } else if (trb_draai->value() != kStil) {
    as = 1;
    s = trb_draai->value() - kStil;
  } else if (trb_arm->value() != kStil) {
    as = 2;
    s = trb_arm->value() - kStil;
  }
  if (as < 0) {
    // Once a stop has gone out, GeenAs suppresses repeats of it, except for types 2 and 3, which
    // get one each time.
    const bool stop = t == 2 || t == 3 || !GeenAs;
    GeenAs = true;
    if (!stop) return;
    if (t == 2 || t == 5)
      StuurKraanDcc(k, 0, true);
    else
      StuurKraanMotorola(k, 0);
    return;
  }
  GeenAs = false;
  // hook, rotation, arm per type: the function (or motor) selecting the axis.
  static const int kFunctie[3][6] = {{2, 3, 1, 3, 3, 1}, {1, 4, 0, 1, 1, 3}, {0, 2, 1, 2, 2, 2}};
  // Rotation (1) of type 1 gives 4, so FunctieTekst makes "A0B0C0D1".
  const int f = kFunctie[as][t];
  // For type 3 the table holds a motor number: hook 3, rotation 1, arm 2. The motor is chosen by
  // light pulses beforehand, so the functions stay off, and rotation runs with its sign turned.
  if (t == 3) {
    QPointer<Tf_extr> zelf(this);
    KiesMotor(f);
    if (!zelf) return;
    if (as == 1) s = -s;
    k.Functie = 0;
    StuurKraanMotorola(k, s);
    return;
  }
  k.Functie = f;
  if (t == 2) {
    // Hook and arm of type 2 share function 1, and the light tells them apart: on for the hook,
    // off for the arm. Rotation is light without a function.
    k.Licht = as != 2;
    StuurKraanDcc(k, s, true);
  } else if (t == 5) {
    StuurKraanDcc(k, s, true);
  } else {
    StuurKraanMotorola(k, s);
  }
}

// Sends speed S to a Motorola crane, handling the reversal each type needs before the speed itself
// goes out. The wait points return early when the window is gone.
void Tf_extr::StuurKraanMotorola(TKraanType& K, int S) {
  QPointer<Tf_extr> zelf(this);
  // Type 4 drops its function on a stop; the others keep the last one.
  std::string f = K.Type == 4 && S == 0 ? FunctieTekst(0) : FunctieTekst(K.Functie);
  if (K.Type != 3) f = "ALTIJD:" + f;
  if (K.Type == 4) {
    // Function 1 runs against the slider, functions 2 and 3 run with it.
    K.Vooruit = ((K.Functie == 2 || K.Functie == 3) && S >= 0) || (K.Functie == 1 && S <= 0);
    // From rest, type 4 first gets the function at speed 0 and 400 ms to take it in, so the axis
    // is selected before the motor runs. Later speed changes skip this.
    if (!K.Beweegt && S != 0) {
      Zend(K, FormaatMarklin, 0, f);
      if (!WachtEnBlijf(400)) return;
      K.SnelheidExtra = 0;
    }
  }
  // Types 0 and 1 know only relative reversals, so one is sent when the sign differs from the last
  // speed that was not 0. Going 5, 0, -3 reverses at -3, not at the stop.
  if ((K.Type == 0 || K.Type == 1) && S != 0 && K.LaatsteSnelheid != 0 && (S > 0) != (K.LaatsteSnelheid > 0)) {
    K.Vooruit = !K.Vooruit;
    if (KeertZelf())
      Zend(K, FormaatMarklin, 0, f);
    else
      Keer(K, K.Licht);
  }
  if (K.Type == 3 && S != 0) {
    // One letter per motor: 'v' is forward, 'a' backward.
    char& ch = K.MotorRichting[K.Motor - 1];
    if (Soort() == kLoconet && K.Motor <= 3) {
      // Here the letter stays and only says which side of the slider counts as forward. A changed
      // direction goes out at speed 0 first, with 75 ms before the speed follows.
      const bool nieuw = ch == 'v' ? S >= 0 : S <= 0;
      if (nieuw != K.Vooruit) {
        K.Vooruit = nieuw;
        Zend(K, FormaatMarklin, 0, f);
        if (!WachtEnBlijf(75)) return;
      }
    } else {
      // On this path the letter itself follows the slider: -4 with 'v' makes it 'a' and sends a
      // reversal, while -4 with 'a' changes nothing.
      if ((S < 0 && ch == 'v') || (S > 0 && ch == 'a')) {
        ch = S <= 0 ? 'a' : 'v';
        if (!KeertZelf()) Keer(K, false);
      }
      K.Vooruit = ch == 'v';
    }
  }
  if (!zelf) return;
  // A stop leaves LaatsteSnelheid alone, because the sign test above needs the last real movement.
  if (S != 0)
    K.LaatsteSnelheid = S;
  else
    K.SnelheidExtra = 0;
  Zend(K, FormaatMarklin, std::abs(S) + K.SnelheidExtra, f);
  K.Beweegt = S != 0;
  if (K.Type == 4) {
    // Started only when idle, so that moving the slider further does not restart the eight
    // seconds.
    if (K.Beweegt && !tim_marklin46715->isActive()) tim_marklin46715->start();
    if (!K.Beweegt) tim_marklin46715->stop();
  }
}

void Tf_extr::StuurKraanDcc(TKraanType& K, int S, bool VanSchuif) {
  const std::string f = K.Type == 5 && S == 0 ? FunctieTekst(0) : FunctieTekst(K.Functie);
  // A repeat passes a speed that was already stored and leaves the direction as it is.
  if (VanSchuif) {
    K.LaatsteSnelheid = S;
    K.Vooruit = S >= 0;
  }
  const std::string& formaat = K.Type == 5 ? FormaatEigen : FormaatDcc;
  // When type 5 changes function, the new one goes out at speed 0 and gets 400 ms before the
  // speed. A further change on the same axis has the same text and goes directly; a stop switches
  // the functions off without this detour.
  if (K.Type == 5 && f != K.LaatsteFuncties) {
    K.LaatsteFuncties = f;
    if (f != "A0B0C0D0") {
      Zend(K, formaat, 0, f);
      if (!WachtEnBlijf(400)) return;
    }
  }
  Zend(K, formaat, std::abs(S), f);
  K.Beweegt = S != 0;
}

// The crane moves on one motor per light pulse and cannot go back, so from 3 to 2 takes three
// pulses, 3-4-1-2, of half a second each. It counts from the recorded motor; if that differs from
// the real one, the wrong motor ends up selected.
void Tf_extr::KiesMotor(int Motor) {
  TKraanType& k = Kranen[3];
  if (k.Motor == Motor) return;
  QPointer<Tf_extr> zelf(this);
  MotorKeuze = true;
  while (k.Motor != Motor) {
    k.Licht = true;
    Zend(k, FormaatMarklin, 0, FunctieTekst(0));
    if (!WachtEnBlijf(250)) return;
    k.Licht = false;
    Zend(k, FormaatMarklin, 0, FunctieTekst(0));
    if (!WachtEnBlijf(250)) return;
    // Steps 1 to 4 and wraps: 4 gives 4 % 4 + 1 = 1.
    k.Motor = k.Motor % 4 + 1;
    cmb_rocomot->setCurrentIndex(k.Motor - 1);
  }
  MotorKeuze = false;
  if (Piep) Piep();
}

// Reverses the recorded direction and, where the system needs it, sends the reversal. As
// StuurKraanMotorola flips types 0 and 1 only on a change of sign, this swaps which side of the
// slider is which.
void Tf_extr::but_richtingClick() {
  const int t = GekozenType();
  if (t == 0 || t == 1) {
    TKraanType& k = Kranen[t];
    k.Vooruit = !k.Vooruit;
    if (!KeertZelf()) Keer(k, k.Licht);
  } else if (t == 3) {
    TKraanType& k = Kranen[3];
    char& ch = k.MotorRichting[k.Motor - 1];
    ch = ch == 'v' ? 'a' : 'v';
    if (!KeertZelf()) Keer(k, false);
  }
}

void Tf_extr::tim_marklin46715Timer() {
  TKraanType& k = Kranen[4];
  if (!k.Beweegt || GekozenType() != 4) return;
  // Flips between 0 and 1, so a speed of 5 is resent as 6, 5, 6 and so on every eight seconds
  // while the crane moves.
  k.SnelheidExtra = 1 - k.SnelheidExtra;
  StuurKraan(true);
}

// Makes a crane type current; -1 means none. A type the system cannot drive is reported and then
// treated as -1, so the controls end up disabled instead of half set.
void Tf_extr::KiesKraanType(int Index) {
  if (Index >= 0 && !u_varfil::KraanTypeMogelijk(Index)) {
    platform::Bericht("Dit kraantype is niet geldig bij in het gekozen digitale systeem!", platform::BerichtSoort::Fout);
    cmb_kraantype->setCurrentIndex(-1);
    Index = -1;
  }
  if (Index == 5) {
    FormaatEigen.clear();
    switch (Soort()) {
      case kLenz:
      case kIntellibox:
      case kLoconet: FormaatEigen = "28"; break;
      case kEcos:
      case kMarklinCs:
      case 16: FormaatEigen = "DCC28"; break;
      case kSrcp: FormaatEigen = "N3"; break;
      case kSelectrix:
      case kMarklin: break;
      default:
        platform::Bericht("Tf_extra.cmb_kraantypeChange: aanvullen!", platform::BerichtSoort::Fout);
        break;
    }
  }
  QPointer<Tf_extr> zelf(this);
  // Clears what the previous type marked as not applicable, before the slider rules are worked out
  // again.
  VerwerkToets(0, 1);
  if (!zelf) return;
  // Must come before the lines below: it switches the magnet and direction buttons off for type 3
  // and higher, and these then set them as the new type needs.
  trbChanged(nullptr);
  but_magneet->setEnabled(Index == 0 || Index == 2 || Index == 3);
  but_magneet->setChecked(Index >= 0 && Kranen[Index].Magneet);
  but_richting->setEnabled(Index == 0 || Index == 1 || Index == 3);
  vullen_ = true;
  spn_adres->setEnabled(Index >= 0);
  if (Index >= 0) spn_adres->setValue(Kranen[Index].Adres);
  vullen_ = false;
  cmb_rocomot->setEnabled(Index == 3);
  lbl_rocomot->setEnabled(Index == 3);
  cmb_rocomot->setCurrentIndex(Kranen[3].Motor - 1);
  PasSchuifRegelsToe();
  if (Ini()) Ini()->WriteInteger(kSectie, "kraandef", Index);
}

// Resets the record of type 3 to motor 1 with its directions forward, without selecting anything
// on the crane. KiesMotor counts on from here, so the crane itself has to be in that state.
void Tf_extr::ZetBeginStand() {
  TKraanType& k = Kranen[3];
  k.Motor = 1;
  k.MotorRichting = "vvvv";
  k.LaatsteSnelheid = 0;
  k.Licht = false;
  but_magneet->setChecked(false);
  cmb_rocomot->setCurrentIndex(0);
  QPointer<Tf_extr> zelf(this);
  for (QSlider* s : {trb_hijs, trb_arm, trb_draai}) {
    s->setValue(kStil);
    if (!zelf) return;
  }
}

// ---- Macros ----

void Tf_extr::LaadMacroNamen() {
  const QString tekst = cmb_macro->currentText();
  std::vector<std::string> namen;
  u_varfil::GeefKkmaNamen(namen);
  // Emptying and refilling the list changes the edit text several times; blocked signals reduce
  // that to the one ZetMacroKnoppen at the end. The typed name is put back.
  const QSignalBlocker blok(cmb_macro);
  cmb_macro->clear();
  for (const auto& n : namen) cmb_macro->addItem(platform::NaarQString(n));
  cmb_macro->setEditText(tekst);
  ZetMacroKnoppen();
}

bool Tf_extr::IsMacro(const std::string& Naam) const {
  if (Naam.empty()) return false;
  for (int i = 0; i < cmb_macro->count(); ++i)
    if (platform::GelijkZonderCase(platform::NaarAnsi(cmb_macro->itemText(i)), Naam)) return true;
  return false;
}

// While recording or playing, only the stop button works, plus the repeat box during playback.
// Opnemen and Afspelen must therefore be set before the call.
void Tf_extr::ZetMacroKnoppen() {
  if (Opnemen || Afspelen) {
    for (QWidget* w : std::initializer_list<QWidget*>{but_opnemen, but_afspelen, but_verwijder, but_wijzig})
      w->setEnabled(false);
    but_stop->setEnabled(true);
    chk_macroherhaal->setEnabled(Afspelen);
    return;
  }
  const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
  const bool bestaat = IsMacro(naam);
  but_afspelen->setEnabled(bestaat);
  but_verwijder->setEnabled(bestaat);
  but_opnemen->setEnabled(!naam.empty());
  but_wijzig->setEnabled(!naam.empty());
  but_stop->setEnabled(false);
  chk_macroherhaal->setEnabled(false);
  chk_macroherhaal->setChecked(false);
  // Returning to idle also stops the crane, by way of the stop key that centres the sliders. This
  // holds after a macro and also while a name is being typed.
  if (GekozenType() >= 0) VerwerkToets(toets::Num5, 1);
}

void Tf_extr::but_opnemenClick() {
  const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
  if (naam.empty() || Opnemen || Afspelen) return;
  if (IsMacro(naam)) {
    QPointer<Tf_extr> zelf(this);
    const int a = platform::Bericht("Bestaand macro overschrijven?", platform::BerichtSoort::Bevestiging,
                                    platform::mbYesNo);
    if (!zelf || a != platform::mrYes) return;
  }
  Opname.clear();
  Opnemen = true;
  VorigeToets = Nu();
  ZetMacroKnoppen();
  // Takes the focus out of the name field, where keys would be typed instead of recorded.
  pag->setFocus();
}

void Tf_extr::but_stopClick() {
  if (Opnemen) {
    // Cleared first: LaadMacroNamen ends in ZetMacroKnoppen, which enables the buttons only when
    // idle and sends a stop key that would otherwise count as a recorded one.
    Opnemen = false;
    const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
    try {
      u_varfil::SchrijfKkma(naam, Opname);
    } catch (const std::exception& e) {
      platform::Bericht("Het macro kon niet worden opgeslagen: " + std::string(e.what()), platform::BerichtSoort::Fout);
    }
    Opname.clear();
    LaadMacroNamen();
    return;
  }
  if (Afspelen) {
    Timer1->stop();
    Afspelen = false;
    SluitNaMacro = false;
    Speellijst.clear();
    ZetMacroKnoppen();
  }
}

void Tf_extr::but_afspelenClick() {
  // Ignores a second start while steps remain. Playing with an empty list is let through, because
  // that is how Timer1Timer restarts a repeated macro.
  if (Afspelen && !Speellijst.empty()) return;
  const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
  Speellijst.clear();
  u_varfil::LeesKkma(naam, &Speellijst);
  if (Speellijst.empty()) {
    Afspelen = false;
    ZetMacroKnoppen();
    return;
  }
  Afspelen = true;
  // The first step is due at once.
  VolgendeStap = Nu();
  Timer1->start();
  ZetMacroKnoppen();
}

void Tf_extr::Timer1Timer() {
  // A step that falls due during a wait is kept for a later tick, since VerwerkToets would refuse
  // it.
  if (!Afspelen || Speellijst.empty() || Nu() < VolgendeStap || Wachten) return;
  const u_varfil::TKraanMacroStap stap = Speellijst.front();
  // Copied and removed before it is carried out, because handling it can let events through, and
  // the stop button empties this list.
  Speellijst.erase(Speellijst.begin());
  QPointer<Tf_extr> zelf(this);
  VerwerkToets(stap.Toets, stap.Stapgrootte);
  if (!zelf) return;
  // Counted from the end of the handling: a step that waited 500 ms itself and lasts 400 puts the
  // next one 900 ms after its start.
  VolgendeStap = Nu() + stap.Tijdsduur;
  if (!Speellijst.empty()) return;
  if (chk_macroherhaal->isChecked()) {
    but_afspelenClick();
    // Overrides the immediate start, leaving 1.5 seconds between two rounds.
    VolgendeStap = Nu() + 1500;
    return;
  }
  Timer1->stop();
  Afspelen = false;
  ZetMacroKnoppen();
  // By now Afspelen is off and ZetMacroKnoppen has centred the sliders, which are the conditions
  // FormClose sets for closing.
  if (SluitNaMacro) {
    SluitNaMacro = false;
    Kader()->close();
  }
}

void Tf_extr::but_verwijderClick() {
  const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
  QPointer<Tf_extr> zelf(this);
  const int a = platform::Bericht("Wil jij macro \"" + naam + "\" verwijderen?", platform::BerichtSoort::Bevestiging,
                                  platform::mbYesNo);
  if (!zelf || a != platform::mrYes) return;
  try {
    u_varfil::VerwijderKkma(naam);
  } catch (const std::exception& e) {
    platform::Bericht("Het macro kon niet worden verwijderd: " + std::string(e.what()), platform::BerichtSoort::Fout);
  }
  LaadMacroNamen();
}

void Tf_extr::but_wijzigClick() {
  const std::string naam = platform::NaarAnsi(cmb_macro->currentText());
  if (naam.empty()) return;
  QPointer<Tf_extr> zelf(this);
  // Without a parent: the window may go while the dialog runs.
  u_f_kkma::Tf_kkma dialoog;
  dialoog.LaadMacro(naam);
  ToonMacroEditor(dialoog);
  if (!zelf) return;
  LaadMacroNamen();
}

// Starts a macro on request from Data, tab-separated: macro name, crane type, close flag, log
// name. A close flag other than "0" closes the window when the macro ends. Returns false only
// while another macro is playing; unusable data also gives true and starts nothing.
bool Tf_extr::StartMacroVanActie(const std::string& Data) {
  if (Afspelen) return false;
  const std::vector<std::string> delen = platform::Splits(Data, '\t');
  if (delen.size() < 4 || delen[0].empty()) return true;
  char* eind = nullptr;
  const long index = std::strtol(delen[1].c_str(), &eind, 10);
  // If strtol finds no digits, eind stays at the start of the text. The range 0 to 5 covers the
  // records in Kranen.
  if (eind == delen[1].c_str() || index < 0 || index > 5 || !u_varfil::KraanTypeMogelijk(static_cast<int>(index)))
    return true;
  QPointer<Tf_extr> zelf(this);
  cmb_kraantype->setCurrentIndex(static_cast<int>(index));
  KiesKraanType(static_cast<int>(index));
  if (!zelf) return true;
  cmb_macro->setEditText(platform::NaarQString(delen[0]));
  but_afspelenClick();
  if (!zelf) return true;
  SluitNaMacro = delen[2] != "0";
  if (u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->SchrijfLog(
        64, "Spec.actie: " + delen[3] + " (voor " + platform::NaarAnsi(cmb_kraantype->itemText(index)) + ")");
  return true;
}

// ---- Special cars ----

void Tf_extr::ZetRijtuigen() {
  const int s = Soort();
  const bool mag = IsEen(s, {kMarklin, kIntellibox, kEditsPro, kEcos}) && u_varia::IngesteldDigitaalSysteem != 16;
  pag->setTabVisible(pag->indexOf(tab_marklin), mag);
  if (!mag) {
    // Clearing the three main boxes makes the lines below disable what depends on them.
    for (QCheckBox* c : {chk_pano, chk_disco, chk_meet}) {
      c->setChecked(false);
      c->setEnabled(false);
    }
  }
  for (QCheckBox* c : chk_panof) c->setEnabled(chk_pano->isChecked());
  for (QCheckBox* c : chk_discof) c->setEnabled(chk_disco->isChecked());
  chk_alle->setEnabled(chk_disco->isChecked());
  // With the all-numbers box on, function 4 is held, so a pulse for the next number has no use.
  but_volgend->setEnabled(chk_disco->isChecked() && !chk_alle->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_meet, spn_marmeetadres, but_schoon})
    w->setEnabled(chk_meet->isChecked());
  // Without the measuring coach its address returns to 1, and vullen_ keeps that from sending a
  // command.
  if (!chk_meet->isChecked() && spn_marmeetadres->value() != 1) {
    vullen_ = true;
    spn_marmeetadres->setValue(1);
    vullen_ = false;
  }
}

// Sends the full function state of one coach: 0 is the panorama coach at address 10, 1 the disco
// coach at 20, 2 the measuring coach at its own address. Nothing goes out for a coach that is not
// marked as present.
void Tf_extr::StuurRijtuig(int Rijtuig, bool Puls, bool Schoon) {
  if (!ZendLocomotief) return;
  auto zend = [this](uint16_t adres, const std::string& f) {
    ZendLocomotief(FormaatMarklin, adres, 0, false, true, f, {});
  };
  if (Rijtuig == 0) {
    if (!chk_pano->isChecked()) return;
    zend(10, FunctieTekst(chk_panof[0]->isChecked(), chk_panof[1]->isChecked(), chk_panof[2]->isChecked(),
                          chk_panof[3]->isChecked()));
  } else if (Rijtuig == 1) {
    if (!chk_disco->isChecked()) return;
    const bool f1 = chk_discof[0]->isChecked(), f2 = chk_discof[1]->isChecked(), f3 = chk_discof[2]->isChecked();
    // Function 4 on and directly off again makes the pulse; the other three are repeated unchanged
    // so that they do not drop out.
    if (Puls) {
      zend(20, FunctieTekst(f1, f2, f3, true));
      zend(20, FunctieTekst(f1, f2, f3, false));
    } else {
      zend(20, FunctieTekst(f1, f2, f3, chk_alle->isChecked()));
    }
  } else {
    if (!chk_meet->isChecked()) return;
    // The digits name the functions to switch on for each row of cmb_meet: row 3 is "13", which
    // gives "A1B0C1D0". The order must match that list.
    static const char* const kMeet[8] = {"", "3", "1", "13", "2", "23", "123", "12"};
    const std::string m = kMeet[std::max(0, cmb_meet->currentIndex())];
    auto aan = [&m](char f) { return m.find(f) != std::string::npos; };
    // Schoon adds function 4 to the current measurement; a later command without it switches that
    // function off again.
    zend(static_cast<uint16_t>(spn_marmeetadres->value()), FunctieTekst(aan('1'), aan('2'), aan('3'), Schoon));
  }
}

}  // namespace u_f_extr
