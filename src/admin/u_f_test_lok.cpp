// Page "Locomotief" of the hardware test window: one locomotive decoder
// driven by its address, outside the locomotive table; on the block systems
// a block card. The page also searches an unknown address.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_test.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace u_f_test {

namespace {

QString TlQ(const std::string& s) { return platform::NaarQString(s); }

// Decides which kind of address range MaakLocomotief requests for the address field: kind 2 for
// these two systems, kind 0 for the others.
bool IsBlokSysteemMetBlokkaart(uint8_t s) { return s == u_systemen::kHccm || s == u_systemen::kDinamo; }

}  // namespace

// Builds the page in a fixed order: widgets, then ranges and start values, then signals. Because
// the connections come last, the setValue and setMaximum calls above them do not reach
// LocoClickChange and nothing is sent while the page is being built. The timer tim_leeslocgeg must
// exist beforehand, since it is connected here.
void Tf_test::MaakLocomotief() {
  auto* lay = new QGridLayout(tab_locomotief);
  grb_locbasis = new QGroupBox(TlQ("Basisgegevens"), tab_locomotief);
  auto* lb = new QGridLayout(grb_locbasis);
  lbl_locadres = new QLabel(TlQ("&Adresnummer"), grb_locbasis);
  spn_locadres = new QSpinBox(grb_locbasis);
  lbl_locadres->setBuddy(spn_locadres);
  chk_locblokkaart = new QCheckBox(TlQ("&Blokkaartnr."), grb_locbasis);
  chk_locblokkaart->hide();
  chk_loclicht = new QCheckBox(TlQ("&Lichten aan"), grb_locbasis);
  rbt_locvooruit = new QRadioButton(TlQ("&Vooruit"), grb_locbasis);
  rbt_locachteruit = new QRadioButton(TlQ("A&chteruit"), grb_locbasis);
  auto* richting = new QButtonGroup(grb_locbasis);
  richting->addButton(rbt_locvooruit);
  richting->addButton(rbt_locachteruit);
  rbt_locvooruit->setChecked(true);
  but_lockeer = new QPushButton(TlQ("Keer locomotief"), grb_locbasis);
  but_locnoodstop = new QPushButton(TlQ("Noodstop"), grb_locbasis);
  auto* ls = new QLabel(TlQ("&Snelheid"), grb_locbasis);
  trb_locsnelheid = new QSlider(Qt::Horizontal, grb_locbasis);
  ls->setBuddy(trb_locsnelheid);
  lbl_snelheid = new QLabel("0", grb_locbasis);
  auto* lst = new QLabel(TlQ(u_varia::StapIdIsDecoderSoort ? "S&oort decoder" : "Aantal s&tappen decoder"),
                         grb_locbasis);
  cmb_locstappen = new QComboBox(grb_locbasis);
  lst->setBuddy(cmb_locstappen);
  auto* ld = new QLabel(TlQ("&Decoderadres"), grb_locbasis);
  spn_locdinadres = new QSpinBox(grb_locbasis);
  ld->setBuddy(spn_locdinadres);
  int r = 0;
  lb->addWidget(lbl_locadres, r, 0);
  // The check box and the address label share cell (0,0). ZetLocPagina shows one of them: the
  // check box for HCCM, the label for other systems.
  lb->addWidget(chk_locblokkaart, r, 0);
  // The row counter goes up only with the last widget of a row, so a widget added to an existing
  // row must go before the call with r++.
  lb->addWidget(spn_locadres, r++, 1);
  lb->addWidget(chk_loclicht, r++, 0);
  lb->addWidget(rbt_locvooruit, r, 0);
  lb->addWidget(rbt_locachteruit, r, 1);
  lb->addWidget(but_lockeer, r++, 2);
  lb->addWidget(ls, r, 0);
  lb->addWidget(trb_locsnelheid, r, 1);
  lb->addWidget(lbl_snelheid, r++, 2);
  lb->addWidget(but_locnoodstop, r++, 1);
  lb->addWidget(lst, r, 0);
  lb->addWidget(cmb_locstappen, r++, 1);
  lb->addWidget(ld, r, 0);
  lb->addWidget(spn_locdinadres, r++, 1);

  grb_zoekadres = new QGroupBox(TlQ("Zoek adres"), tab_locomotief);
  auto* lz = new QGridLayout(grb_zoekadres);
  spn_locadresvan = new QSpinBox(grb_zoekadres);
  spn_locadrestot = new QSpinBox(grb_zoekadres);
  // Despite its label this is not the distance between two addresses: StuurZoekAdres uses the
  // value as the speed at which an address is tried, hence the range up to MaxSnelheidsStap below.
  spn_locadresstap = new QSpinBox(grb_zoekadres);
  spn_locadresstap->setSingleStep(5);
  edt_locadres = new QLineEdit(grb_zoekadres);
  edt_locadres->setReadOnly(true);
  but_startzoeklocadres = new QPushButton(TlQ("Start zoeken"), grb_zoekadres);
  but_stopzoeklocadres = new QPushButton(TlQ("Stop zoeken"), grb_zoekadres);
  const char* namen[] = {"&Vanaf", "&T/m", "&Stap", "Adres"};
  // Runs in step with namen: entry i gives both the label text and the field on row i, so the two
  // arrays must keep the same order and length.
  QWidget* velden[] = {spn_locadresvan, spn_locadrestot, spn_locadresstap, edt_locadres};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(TlQ(namen[i]), grb_zoekadres);
    l->setBuddy(velden[i]);
    lz->addWidget(l, i, 0);
    lz->addWidget(velden[i], i, 1);
  }
  lz->addWidget(but_startzoeklocadres, 4, 0);
  lz->addWidget(but_stopzoeklocadres, 4, 1);

  auto* fg = new QGroupBox(TlQ("&Functies"), tab_locomotief);
  auto* lf = new QGridLayout(fg);
  // Four boxes to a row: i = 5 gives F6 on row 1, column 1. The box at index i is function i + 1,
  // and ZetFunctieKnoppenLok and FunctieTekst rely on that order.
  for (int i = 0; i < 16; ++i) {
    chk_locf[i] = new QCheckBox(QString("F%1").arg(i + 1), fg);
    chk_locf[i]->setObjectName(QString("chk_locf%1").arg(i + 1));
    lf->addWidget(chk_locf[i], i / 4, i % 4);
  }
  lay->addWidget(grb_locbasis, 0, 0);
  lay->addWidget(grb_zoekadres, 0, 1);
  lay->addWidget(fg, 1, 0, 1, 2);

  // Ranges at creation.
  const bool blok = IsBlokSysteemMetBlokkaart(u_varia::DigitaalSysteem);
  U_basis::MaxDecoderAdres(spn_locadres, blok ? 2 : 0);
  U_basis::MaxDecoderAdres(spn_locadresvan, 0);
  U_basis::MaxDecoderAdres(spn_locadrestot, 0);
  U_basis::MaxDecoderAdres(spn_locdinadres, 0);
  // A search starts at address 1 or higher, even where the range of the field begins at 0.
  spn_locadresvan->setValue(std::max(1, spn_locadresvan->minimum()));
  spn_locadrestot->setValue(spn_locadrestot->maximum());
  // DINAMO is left out because ZetLocKnoppen sets its maximum itself, 28 or 63 depending on the
  // decoder code.
  if (u_varia::DigitaalSysteem != u_systemen::kDinamo) trb_locsnelheid->setMaximum(u_varia::MaxSnelheidsStap);
  spn_locadresstap->setRange(0, u_varia::MaxSnelheidsStap);
  grb_zoekadres->setEnabled(!u_varia::BlokSysteem ||
                            (u_varia::DigitaalSysteem == u_systemen::kDinamo && u_varia::DinVersie >= 30));
  but_stopzoeklocadres->setEnabled(false);
  // Filled before currentIndexChanged is connected, otherwise adding the first item would already
  // count as a choice by the operator.
  if (mdi_.com_digitaal) mdi_.com_digitaal->VulStapCombo(cmb_locstappen);

  // Hands the control itself to LocoClickChange, which treats the step combo, the stop button and
  // the direction buttons differently.
  auto verander = [this](QObject* o) { LocoClickChange(o); };
  connect(spn_locadres, &QSpinBox::valueChanged, this, [=, this] { verander(spn_locadres); });
  // The signal clicked comes only from the operator, not from setChecked, so code may set the
  // check boxes and radio buttons without sending a command. The signal valueChanged also follows
  // setValue, which is why other methods block signals around it.
  connect(chk_loclicht, &QCheckBox::clicked, this, [=, this] { verander(chk_loclicht); });
  connect(rbt_locvooruit, &QRadioButton::clicked, this, [=, this] { verander(rbt_locvooruit); });
  connect(rbt_locachteruit, &QRadioButton::clicked, this, [=, this] { verander(rbt_locachteruit); });
  connect(but_locnoodstop, &QPushButton::clicked, this, [=, this] { verander(but_locnoodstop); });
  connect(trb_locsnelheid, &QSlider::valueChanged, this, [=, this] { verander(trb_locsnelheid); });
  connect(cmb_locstappen, &QComboBox::currentIndexChanged, this, [=, this] { verander(cmb_locstappen); });
  connect(spn_locdinadres, &QSpinBox::valueChanged, this, [=, this] { verander(spn_locdinadres); });
  for (QCheckBox* f : chk_locf) connect(f, &QCheckBox::clicked, this, [=, this] { verander(f); });
  // Lets eventFilter see the slider's keys before the slider handles them.
  trb_locsnelheid->installEventFilter(this);
  connect(tim_leeslocgeg, &QTimer::timeout, this, &Tf_test::tim_leeslocgegTimer);
  connect(but_lockeer, &QPushButton::clicked, this, &Tf_test::but_lockeerClick);
  connect(chk_locblokkaart, &QCheckBox::clicked, this, &Tf_test::chk_locblokkaartClick);
  connect(but_startzoeklocadres, &QPushButton::clicked, this, &Tf_test::but_startzoeklocadresClick);
  connect(but_stopzoeklocadres, &QPushButton::clicked, this, &Tf_test::but_stopzoeklocadresClick);
}

// Adapts the page to the chosen digital system. The value -2 in gelezenAdres_ holds back commands
// meanwhile: LocoClickChange then only refreshes the controls. Setting it to -1 at the end opens
// the way for commands and marks that no address has been read yet.
void Tf_test::ZetLocPagina() {
  gelezenAdres_ = -2;
  const uint8_t s = u_varia::DigitaalSysteem;
  using namespace u_systemen;
  // Systems listed here take a direction with the command; the others get the reverse button.
  // LocoClickChange and PasLocStatusToe may change both flags later, for example for an old
  // decoder format.
  richtingBeschikbaar_ = s == kSelectrix || s == kSelectrix2000 || s == kHccm || s == kLenz || s == kIntellibox ||
                         s == kDinamo || s == kSrcp || s == kLoconet;
  keerBeschikbaar_ = !richtingBeschikbaar_;
  if (!richtingBeschikbaar_) {
    rbt_locvooruit->setAutoExclusive(false);
    rbt_locvooruit->setChecked(false);
    rbt_locvooruit->setAutoExclusive(true);
  }
  // Decoder63 parallel, Ecos (also the Märklin CS) and Massoth have no loco page.
  PageControl1->setTabVisible(kLocomotief, s != kDecoder63 && s != kEcos && s != kMarklinCs && s != kMassoth);
  chk_locblokkaart->setVisible(s == kHccm);
  lbl_locadres->setVisible(s != kHccm);
  if (s == kDinamo && u_varia::DinVersie >= 30) lbl_locadres->setText(TlQ("Blokkaartadres"));
  ZetFunctieKnoppenLok();
  const bool zonderComm = u_varia::CommPort == 0 || u_varia::NoCommPrt;
  // With a working connection, Intellibox and LocoNet report the step count themselves and
  // PasLocStatusToe selects it, so the operator may choose it only without a port.
  stappenBeschikbaar_ = s == kLenz || s == kSrcp || s == kEditsPro ||
                        ((s == kIntellibox || s == kLoconet) && zonderComm) ||
                        (s == kDinamo && u_varia::DinVersie >= 30);
  if (stappenBeschikbaar_) {
    const int i = cmb_locstappen->findText("28");
    // With signals blocked, the call below runs LocoClickChange exactly once, also when the index
    // was already right and Qt would send no signal. If "28" is not in the list, the first item is
    // taken.
    cmb_locstappen->blockSignals(true);
    cmb_locstappen->setCurrentIndex(i >= 0 ? i : 0);
    cmb_locstappen->blockSignals(false);
    LocoClickChange(cmb_locstappen);
  }
  if (u_varia::BlokSysteem) {
    grb_locbasis->setTitle(TlQ("Aansturing blokken"));
    chk_loclicht->setEnabled(s == kDinamo);
    spn_locadres->setEnabled(s == kDinamo);
    chk_loclicht->setChecked(false);
    // Going back to address 0 must not look like the operator choosing another block, so the
    // signal is held back.
    spn_locadres->blockSignals(true);
    spn_locadres->setValue(0);
    spn_locadres->blockSignals(false);
  }
  gelezenAdres_ = -1;
  ZetLocKnoppen();
}

// Enables the first n boxes, where n depends on the chosen step code, and collects just those in
// functieLijst_. A disabled box may keep its tick, but it no longer counts in FunctieTekst.
// Without a connection n is 0 and the list is empty.
void Tf_test::ZetFunctieKnoppenLok() {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  const std::string code = com ? com->GeefStapCodeUitCombo(cmb_locstappen) : std::string();
  const int n = com ? com->GetMaxLocFuncties(code) : 0;
  functieLijst_.clear();
  for (int i = 0; i < 16; ++i) {
    chk_locf[i]->setEnabled(i + 1 <= n);
    if (i + 1 <= n) functieLijst_.push_back(chk_locf[i]);
  }
}

// Writes a letter and a digit for each available function, in order: F1 on, F2 off and F3 on gives
// "A1B0C1". No available functions gives an empty text.
std::string Tf_test::FunctieTekst() const {
  std::string t;
  for (size_t k = 0; k < functieLijst_.size(); ++k) {
    t += static_cast<char>('A' + k);
    t += functieLijst_[k]->isChecked() ? '1' : '0';
  }
  return t;
}

// The search has no flag of its own: it is running as long as its timer is. The timer must
// therefore be started or stopped before ZetLocKnoppen is called.
bool Tf_test::IsZoekBezig() const { return tim_loctest && tim_loctest->isActive(); }

// Central point of the page: nearly every control ends here, and the complete state is sent each
// time, not only what changed. Sender tells which control caused the call and may be null, as
// after a reverse. The order is: check the steps, adapt the slider, look up a new address, send,
// refresh the controls.
void Tf_test::LocoClickChange(QObject* Sender) {
  const uint8_t s = u_varia::DigitaalSysteem;
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  using namespace u_systemen;
  // Address 99 is accepted with 14 steps, address 100 is not. The return comes before anything is
  // sent, and the slider stays off until a later call gets past this check.
  if (s == kLenz && u_varia::LenzVersie >= 30 && spn_locadres->value() > 99 && com &&
      com->GeefStapAantUitCombo(cmb_locstappen) < 28) {
    platform::ToonMelding("Bij Lenz moet een adres van 100 of hoger met met 28 stappen worden aangestuurd!");
    trb_locsnelheid->setEnabled(false);
    return;
  }
  if (Sender == cmb_locstappen && com) {
    // If the slider stands above the new maximum, Qt moves it down and emits valueChanged, so this
    // method then runs nested with the slider as sender.
    trb_locsnelheid->setMaximum(com->GeefStapAantUitCombo(cmb_locstappen));
    ZetFunctieKnoppenLok();
  }
  if (Sender == but_locnoodstop) {
    // The signal is blocked because this same call sends speed 0 further down; otherwise the
    // command would go out twice.
    trb_locsnelheid->blockSignals(true);
    trb_locsnelheid->setValue(0);
    trb_locsnelheid->blockSignals(false);
  }
  lbl_snelheid->setText(QString::number(trb_locsnelheid->value()));
  const std::string functies = FunctieTekst();
  // For HCCM no command leaves from here: GeefBlokkaartRijData hands out the values of the
  // controls instead. The same exit serves the set-up of the page and a missing connection.
  if (s == kHccm || gelezenAdres_ == -2 || !com) {
    ZetLocKnoppen();
    return;
  }
  const int adres = spn_locadres->value();
  if (s == kIntellibox && adres != gelezenAdres_) {
    // In LocoNet mode the station needs the loco's slot first; the
    // loco-data timer asks again until it is there.
    if (com->IsLoconetModusGereed() && com->LNZendSlotVraag(static_cast<uint16_t>(adres), true) == 0) {
      // A running timer is left alone, as starting it again would begin its interval anew.
      // gelezenAdres_ is not changed before the return, so the address still counts as new at the
      // next tick.
      if (!tim_leeslocgeg->isActive()) tim_leeslocgeg->start();
      ZetLocKnoppen();
      return;
    }
    std::array<uint8_t, 5> status{};
    com->IBVraagLocStatus(static_cast<uint16_t>(adres), status);
    // A first byte other than 0 marks a filled status; without it the present steps and direction
    // flags are kept.
    if (status[0]) {
      PasLocStatusToe(status);
      tim_leeslocgeg->stop();
    }
    // Set even without an answer, so the next change at the same address goes straight to the
    // command. A timer that is still running puts it back to -1 and asks again.
    gelezenAdres_ = adres;
  } else if (s == kEditsPro) {
    // With code "EPO" only reversing is possible; with other codes the direction goes along in the
    // command.
    const bool oud = com->GeefStapCodeUitCombo(cmb_locstappen) == "EPO";
    keerBeschikbaar_ = oud;
    richtingBeschikbaar_ = !oud;
  } else if (s == kLoconet && adres != gelezenAdres_) {
    richtingBeschikbaar_ = true;
    keerBeschikbaar_ = false;
    if (u_varia::CommPort > 0 && !u_varia::NoCommPrt) {
      // LocoNet needs two passes. The first finds no status and starts the timer;
      // tim_leeslocgegTimer fetches the slot, fills lnStatus_ and calls this method again, which
      // then takes the second branch.
      if (!tim_leeslocgeg->isActive() && !lnStatus_[0]) {
        lnStatus_ = {};
        tim_leeslocgeg->start(500);
      } else if (lnStatus_[0]) {
        std::array<uint8_t, 5> status{};
        com->IBVraagLocStatus(static_cast<uint16_t>(adres), status);
        if (status[0]) PasLocStatusToe(status);
        gelezenAdres_ = adres;
        // Emptied so the next new address begins with the first pass again and does not use the
        // status of this one.
        lnStatus_ = {};
        tim_leeslocgeg->stop();
      }
    }
  }
  if (s == kLenz || s == kIntellibox) {
    if (cmb_locstappen->currentIndex() < 0 && cmb_locstappen->count() > 0) cmb_locstappen->setCurrentIndex(0);
    // The text "28" gives 28. A text that is not a number gives 0, and then the slider keeps its
    // maximum.
    const int max = cmb_locstappen->currentText().toInt();
    if (max > 0) trb_locsnelheid->setMaximum(max);
  }
  const std::string code = com->GeefStapCodeUitCombo(cmb_locstappen);
  // Read only now, because the changes of the maximum above may have moved the slider.
  const int snelheid = trb_locsnelheid->value();
  const bool vooruit = rbt_locvooruit->isChecked();
  const bool licht = chk_loclicht->isChecked();
  if (s == kDinamo) {
    // DINAMO takes two addresses: the block from the address field and the decoder running in it
    // from its own field.
    com->DinStuurBlok(static_cast<uint16_t>(adres), static_cast<uint16_t>(spn_locdinadres->value()), code,
                      static_cast<uint8_t>(snelheid), vooruit, licht, functies, 0);
  } else {
    std::string resultaat;
    com->Locomotief(code, static_cast<uint16_t>(adres), static_cast<uint8_t>(snelheid), licht, vooruit, functies,
                    "LENZ:ZETSTAP", resultaat);
    if (s == kSrcp && (Sender == rbt_locvooruit || Sender == rbt_locachteruit) && !code.empty() && code[0] == 'M') {
      // The Motorola direction takes a second command a moment later; a
      // single-shot timer keeps the order without holding up the window.
      QPointer<Tf_test> zelf(this);
      // The values are captured as copies, so the second command equals the first. With this as
      // context the timer lapses when the window is destroyed; the check inside also covers a
      // connection that was closed within the 250 ms.
      QTimer::singleShot(250, this, [zelf, code, adres, snelheid, licht, vooruit, functies] {
        if (!zelf || !zelf->mdi_.com_digitaal) return;
        std::string r;
        zelf->mdi_.com_digitaal->Locomotief(code, static_cast<uint16_t>(adres), static_cast<uint8_t>(snelheid), licht,
                                            vooruit, functies, "", r);
      });
    }
  }
  // Lifts the block that the Lenz step check may have put on the slider.
  trb_locsnelheid->setEnabled(true);
  ZetLocKnoppen();
}

// Returning true consumes the event. Dragging of grb_bezig comes first, then the slider's keys;
// what neither handles goes on to the base class.
bool Tf_test::eventFilter(QObject* Object, QEvent* Event) {
  if (Object == grb_bezig && SleepGebeurtenis(Event)) return true;
  if (Object == trb_locsnelheid && Event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(Event);
    if (trb_locsnelheidKeyDown(toets->key(), toets->modifiers() & Qt::KeypadModifier)) return true;
  }
  return Tf_child::eventFilter(Object, Event);
}

// Drives the locomotive from the keyboard and returns true if the key was used here. On false the
// slider handles the key in its own way. Several keys depend on the speed: left changes the
// direction at 0 and slows down above 0.
bool Tf_test::trb_locsnelheidKeyDown(int Key, bool Keypad) {
  const int snelheid = trb_locsnelheid->value();
  // The keypad's digits, with Num Lock on or off.
  auto is = [&](int Gewoon, int Cijfer, int ZonderNumLock) {
    // A digit counts only from the keypad: a 4 there, or the left arrow that the same key gives
    // without Num Lock, equals the plain left arrow, while the 4 above the letters does nothing.
    return (!Keypad && Key == Gewoon) || (Keypad && (Key == Cijfer || Key == ZonderNumLock));
  };
  auto zet = [this](int Waarde) {
    // No direct call of LocoClickChange is needed, since setValue emits valueChanged when the
    // value really changes. At 28 of 28, one step more stays 28 and sends nothing.
    trb_locsnelheid->setValue(std::clamp(Waarde, trb_locsnelheid->minimum(), trb_locsnelheid->maximum()));
    return true;
  };
  if (is(Qt::Key_Insert, Qt::Key_0, Qt::Key_Insert)) {
    if (snelheid > 0) LocoClickChange(but_locnoodstop);
    return true;
  }
  const bool links = is(Qt::Key_Left, Qt::Key_4, Qt::Key_Left);
  const bool wissel = links || is(Qt::Key_Delete, Qt::Key_Period, Qt::Key_Delete) || (Keypad && Key == Qt::Key_Comma);
  // The direction changes only at standstill. The key is also consumed when the direction buttons
  // are disabled, so the slider does not react to it either.
  if (wissel && snelheid == 0) {
    if (rbt_locvooruit->isEnabled() && rbt_locachteruit->isEnabled()) {
      QRadioButton* ander = rbt_locvooruit->isChecked() ? rbt_locachteruit : rbt_locvooruit;
      // setChecked does not emit clicked, therefore the new direction is passed on explicitly on
      // the next line.
      ander->setChecked(true);
      LocoClickChange(ander);
    }
    return true;
  }
  if (links) return zet(snelheid - 1);
  // The 6 or right arrow speeds up here only from the keypad; the plain right arrow is left to the
  // slider.
  if (is(Qt::Key_Up, Qt::Key_8, Qt::Key_Up) || (Keypad && (Key == Qt::Key_6 || Key == Qt::Key_Right)))
    return zet(snelheid + 1);
  if (is(Qt::Key_Down, Qt::Key_2, Qt::Key_Down)) return zet(snelheid - 1);
  if (is(Qt::Key_PageUp, Qt::Key_9, Qt::Key_PageUp)) return zet(snelheid + trb_locsnelheid->pageStep());
  if (is(Qt::Key_PageDown, Qt::Key_3, Qt::Key_PageDown)) return zet(snelheid - trb_locsnelheid->pageStep());
  if (is(Qt::Key_Home, Qt::Key_7, Qt::Key_Home)) return zet(trb_locsnelheid->maximum());
  if (is(Qt::Key_End, Qt::Key_1, Qt::Key_End)) return zet(0);
  return false;
}

// Takes over what the station reported about the address: byte 4 holds the step count and byte 3
// tells whether the format is old. LocoClickChange calls this before it reads the controls, so the
// command that follows already uses the right step code.
void Tf_test::PasLocStatusToe(const std::array<uint8_t, 5>& Status) {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  // A reported 128 steps is the 28-step item.
  const int stappen = Status[4] == 128 ? 28 : Status[4];
  const int i = cmb_locstappen->findText(QString::number(stappen));
  // The caller is LocoClickChange itself; a signal from here would start it again in the middle of
  // its work.
  cmb_locstappen->blockSignals(true);
  cmb_locstappen->setCurrentIndex(i >= 0 ? i : 0);
  cmb_locstappen->blockSignals(false);
  ZetFunctieKnoppenLok();
  // A count of 0 gives no usable maximum, so the slider keeps the old one.
  if (stappen > 0) trb_locsnelheid->setMaximum(stappen);
  // The old format knows no direction command: only reversing.
  const bool oud = Status[3] != 0;
  keerBeschikbaar_ = oud;
  richtingBeschikbaar_ = !oud;
  (void)com;
}

// Repeats the question for the locomotive data until there is an answer. For LocoNet it handles
// the slot request itself in several ticks; for Intellibox it only marks the address as unread and
// lets LocoClickChange ask again.
void Tf_test::tim_leeslocgegTimer() {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (!com || sluitend_) {
    tim_leeslocgeg->stop();
    return;
  }
  const int adres = spn_locadres->value();
  if (u_varia::DigitaalSysteem == u_systemen::kLoconet) {
    // The operator may still be typing: a new address is only noted.
    if (adres != lnAdres_) {
      // An address must be the same on two ticks in a row before a slot is requested, so typing
      // 123 does not also request 1 and 12 if the digits follow quickly.
      lnAdres_ = adres;
      return;
    }
    if (adres == gelezenAdres_) return;
    // The address may not change while a slot is being requested for it. The field opens again
    // below at an answer other than 1.
    spn_locadres->setEnabled(false);
    // Polls faster while waiting: 100 ms between questions, and back to 500 ms once the waiting is
    // over.
    tim_leeslocgeg->setInterval(100);
    // The code tells three answers apart: 0 goes on to reading the status, 1 keeps waiting, and 2
    // ends the request with an error message.
    const uint8_t antwoord = com->LNVraagLocSlot(static_cast<uint16_t>(adres));
    if (antwoord == 0) {
      QPointer<Tf_test> zelf(this);
      // Reads the status after this tick has ended. If it is filled, LocoClickChange finds
      // lnStatus_ set, applies the data and stops the timer.
      QTimer::singleShot(5, this, [zelf, adres] {
        if (!zelf || !zelf->mdi_.com_digitaal) return;
        zelf->mdi_.com_digitaal->IBVraagLocStatus(static_cast<uint16_t>(adres), zelf->lnStatus_);
        if (zelf->lnStatus_[0]) zelf->LocoClickChange(zelf->cmb_locstappen);
      });
    } else if (antwoord == 2) {
      // Stopped before the message appears, so no new request can start while it is open.
      tim_leeslocgeg->stop();
      platform::Bericht("Het decoderadres is niet ongeldig of het systeem heeft geen \"vrije sloten\" meer!",
                        platform::BerichtSoort::Fout, platform::mbOK);
    }
    if (antwoord != 1) {
      tim_leeslocgeg->setInterval(500);
      spn_locadres->setEnabled(true);
      // Disabling the field took the focus away; it is given back only if this page is still
      // shown.
      if (huidigePagina_ == kLocomotief) spn_locadres->setFocus();
    }
    return;
  }
  // Intellibox in LocoNet mode: ask again until the slot is known.
  gelezenAdres_ = -1;
  LocoClickChange(cmb_locstappen);
}

// Derives which controls are usable from the speed, a running search and the three availability
// flags. Direction, reverse, steps and address require standstill: at speed 12 they are off, while
// the emergency stop and the slider work. Call it after each change of one of these values.
void Tf_test::ZetLocKnoppen() {
  const bool zoek = IsZoekBezig();
  const int snelheid = trb_locsnelheid->value();
  const uint8_t s = u_varia::DigitaalSysteem;
  rbt_locvooruit->setEnabled(snelheid == 0 && richtingBeschikbaar_ && !zoek);
  rbt_locachteruit->setEnabled(snelheid == 0 && richtingBeschikbaar_ && !zoek);
  but_lockeer->setEnabled(snelheid == 0 && keerBeschikbaar_ && !zoek);
  cmb_locstappen->setEnabled(snelheid == 0 && stappenBeschikbaar_ && !zoek);
  but_locnoodstop->setEnabled(snelheid > 0 && !zoek);
  // On a block system the address is free only with the block card box ticked or on DINAMO.
  spn_locadres->setEnabled(snelheid == 0 && !zoek &&
                           (!u_varia::BlokSysteem || chk_locblokkaart->isChecked() || s == u_systemen::kDinamo));
  trb_locsnelheid->setEnabled(!zoek);
  but_startzoeklocadres->setEnabled(snelheid == 0 && !zoek);
  if (s == u_systemen::kDinamo) {
    ToviComm::TToviCom* com = mdi_.com_digitaal.get();
    // Only code "DD" uses the decoder address. It runs in 28 steps with a page step of 1; other
    // codes run in 63 steps with a page step of 5.
    const bool dd = com && com->GeefStapCodeUitCombo(cmb_locstappen) == "DD";
    spn_locdinadres->setEnabled(dd);
    trb_locsnelheid->setMaximum(dd ? 28 : 63);
    trb_locsnelheid->setPageStep(dd ? 1 : 5);
  }
}

// Can be called before the page has been built, hence the test on the slider. A standing
// locomotive gets no extra command.
void Tf_test::StopTestLok() {
  if (trb_locsnelheid && trb_locsnelheid->value() > 0) LocoClickChange(but_locnoodstop);
}

void Tf_test::but_lockeerClick() {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (!com) return;
  com->KeerLocomotief(static_cast<uint8_t>(spn_locadres->value()), chk_loclicht->isChecked(), 0);
  // Waiting time in milliseconds for systems without a setting of their own.
  int wacht = 100;
  switch (u_varia::DigitaalSysteem) {
    case u_systemen::kMarklin: wacht = u_varia::MarklinMintKeer; break;
    case u_systemen::kIntellibox: wacht = u_varia::IbMinKeer; break;
    case u_systemen::kEditsPro: wacht = u_varia::EpMinKeer; break;
    default: break;
  }
  // After the station's shortest reverse time the page's state goes again;
  // a single-shot timer keeps that order without blocking the window.
  QPointer<Tf_test> zelf(this);
  // A negative setting counts as 0. The null sender skips the parts of LocoClickChange meant for
  // one control, so only the present state is sent again.
  QTimer::singleShot(std::max(0, wacht), this, [zelf] {
    if (zelf && !zelf->sluitend_) zelf->LocoClickChange(nullptr);
  });
}

void Tf_test::chk_locblokkaartClick() {
  spn_locadres->setEnabled(chk_locblokkaart->isChecked());
  // Without a block card number the controls apply to all cards: GeefBlokkaartRijData then no
  // longer compares the address.
  if (!chk_locblokkaart->isChecked()) spn_locadres->setValue(0);
}

// Only prepares the search; the first command follows at the first tick, one second later.
// ZetLocKnoppen comes after the start of the timer because it reads from that timer whether a
// search is running.
void Tf_test::but_startzoeklocadresClick() {
  zoekAdres_ = spn_locadresvan->value();
  edt_locadres->setText(QString::number(zoekAdres_));
  zoekFase_ = 0;
  zoekStop_ = false;
  but_startzoeklocadres->setEnabled(false);
  but_stopzoeklocadres->setEnabled(true);
  but_stopzoeklocadres->setFocus();
  tim_loctest->start(1000);
  ZetLocKnoppen();
}

// Only leaves a request. The timer first finishes the phases of the present address, so a search
// stopped while the locomotive is moving still sends the stop of phase 4.
void Tf_test::but_stopzoeklocadresClick() {
  zoekStop_ = true;
  but_stopzoeklocadres->setEnabled(false);
}

// Sends one phase of the trial: 1 runs forward, 2 stops, 3 runs backward and 4 stops. The speed
// comes from the step field, so with 0 there nothing will move.
void Tf_test::StuurZoekAdres(int Fase) {
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  if (!com) return;
  const std::string code = com->GeefStapCodeUitCombo(cmb_locstappen);
  const int stap = spn_locadresstap->value();
  const uint8_t snelheid = static_cast<uint8_t>(Fase == 1 || Fase == 3 ? stap : 0);
  const bool vooruit = Fase != 3;
  if (u_varia::DigitaalSysteem == u_systemen::kDinamo) {
    // Here the block stays fixed on the address field and the searched number goes along as
    // decoder address.
    com->DinStuurBlok(static_cast<uint16_t>(spn_locadres->value()), static_cast<uint16_t>(zoekAdres_), code, snelheid,
                      vooruit, false, "", 0);
  } else {
    std::string r;
    // The lights are on in each phase, a second sign that the address was found. The text for
    // setting the Lenz steps goes only with the first command to an address.
    com->Locomotief(code, static_cast<uint16_t>(zoekAdres_), snelheid, true, vooruit, "",
                    Fase == 1 ? "LENZ:ZETSTAP" : "", r);
  }
}

// Takes one phase per tick, thus four seconds per address: from 3 to 4 takes eight ticks. Stopping
// and the upper limit are looked at only after phase 4, so an address is always completed and a
// start above the limit still tries one address.
void Tf_test::tim_loctestTimer() {
  if (sluitend_) {
    // Closing: the address tried stops, the search ends.
    StuurZoekAdres(4);
    tim_loctest->stop();
    return;
  }
  ++zoekFase_;
  StuurZoekAdres(zoekFase_);
  if (zoekFase_ < 4) return;
  zoekFase_ = 0;
  if (zoekAdres_ < spn_locadrestot->value() && !zoekStop_) {
    ++zoekAdres_;
    edt_locadres->setText(QString::number(zoekAdres_));
    return;
  }
  tim_loctest->stop();
  but_stopzoeklocadres->setEnabled(false);
  // Must follow the stop of the timer, otherwise the search still counts as running and the
  // controls stay off.
  ZetLocKnoppen();
}

// Gives the driving data for one block card and returns whether the controls apply to all cards.
// When the page is not shown, or the ticked number is another card, the data is standstill,
// forward, lights off; the return value does not depend on that.
bool Tf_test::GeefBlokkaartRijData(int Adres, int& Snelheid, bool& Vooruit, bool& Licht) {
  const bool alle = !chk_locblokkaart->isChecked();
  if (huidigePagina_ == kLocomotief && (alle || Adres == spn_locadres->value())) {
    Snelheid = trb_locsnelheid->value();
    Vooruit = rbt_locvooruit->isChecked();
    Licht = chk_loclicht->isChecked();
  } else {
    Snelheid = 0;
    Vooruit = true;
    Licht = false;
  }
  return alle;
}

}  // namespace u_f_test
