// Page "Functiedecoder(s)" of the hardware test window: one output of an
// accessory, function or output decoder switched by its number, once or
// repeating, and the end of its pulse.
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <cctype>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_test.h"
#include "u_parallel.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_f_test {

namespace {

QString TdQ(const std::string& s) { return platform::NaarQString(s); }

// The decoder page treats a kind as one of the DOM family by its first three characters alone, so
// "DOM", "DOM16" and "DOM32" all match.
bool IsDom(const std::string& Code) { return Code.rfind("DOM", 0) == 0; }

// The outputs of a DOM kind: the number after "DOM", 16 when there is none.
int DomUitgangen(const std::string& Code) {
  // The code must already have passed IsDom; substr throws when the string is shorter than three
  // characters. "DOM32" leaves "32" and gives 32, while "DOM", "DOMX" and "DOM0" all fall back to
  // 16.
  const std::string rest = Code.substr(3);
  // The limit of four characters also keeps std::stoi below within the range of int.
  if (rest.empty() || rest.size() > 4) return 16;
  for (char c : rest)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 16;
  const int n = std::stoi(rest);
  return n > 0 ? n : 16;
}

// Reads of a function decoder's value until two agree; more than this many
// and the address is taken as unreadable.
constexpr int kMaxFunctieLezingen = 10;
// A pulse is shorter than the repeat interval, so a repeating mode has time to end one pulse
// before the next press is due. Both are in the ticks of u_tick::GeefTickCount.
constexpr int kPulsDuur = 250;
constexpr int kHerhaalInterval = 1000;
// "No series" for the HCCM cards.
constexpr uint16_t kGeenSerie = 999;

}  // namespace

// Builds the page once and ends by running cmb_funcsoortChange with no kind chosen, so every
// control starts in the state that belongs to "?". StartTestTimer and StopTestTimer drive
// tim_test, which is not made here.
void Tf_test::MaakFunctiedec() {
  auto* lay = new QGridLayout(tab_functiedec);
  auto* l1 = new QLabel(TdQ("&Soort decoder"), tab_functiedec);
  cmb_funcsoort = new QComboBox(tab_functiedec);
  l1->setBuddy(cmb_funcsoort);
  auto* l2 = new QLabel(TdQ("&Uitgang"), tab_functiedec);
  spn_nummer = new QSpinBox(tab_functiedec);
  l2->setBuddy(spn_nummer);
  lbl_adresnr = new QLabel(TdQ("&Decodernummer"), tab_functiedec);
  spn_adres = new QSpinBox(tab_functiedec);
  lbl_adresnr->setBuddy(spn_adres);
  lbl_parserie = new QLabel(TdQ("S&erienummer"), tab_functiedec);
  spn_parserie = new QSpinBox(tab_functiedec);
  spn_parserie->setRange(1, 7);
  lbl_parserie->setBuddy(spn_parserie);
  chk_ddwelektuur = new QCheckBox(TdQ("&Nummering volgens Elektuur"), tab_functiedec);
  lbl_via = new QLabel(TdQ("Aansturen via"), tab_functiedec);
  rbt_par63via_Lpt = new QRadioButton(TdQ("Parallel63"), tab_functiedec);
  rbt_par63via_om32 = new QRadioButton(TdQ("OM32"), tab_functiedec);
  // Radio buttons with the same parent exclude each other. The two route buttons and the four mode
  // buttons share tab_functiedec, so each set needs its own group; otherwise choosing a route
  // would clear the chosen mode.
  auto* viaGroep = new QButtonGroup(tab_functiedec);
  viaGroep->addButton(rbt_par63via_Lpt);
  viaGroep->addButton(rbt_par63via_om32);
  lbl_dec63adres = new QLabel(TdQ("&Adres"), tab_functiedec);
  spn_dec63adres = new QSpinBox(tab_functiedec);
  spn_dec63adres->setRange(1, 4);
  lbl_dec63adres->setBuddy(spn_dec63adres);
  lbl_extrainfo = new QLabel(TdQ("(= LPT poortnummer)"), tab_functiedec);
  but_rechtdoor = new QPushButton(TdQ("Rechtdoor"), tab_functiedec);
  but_afbuigend = new QPushButton(TdQ("Afbuigend"), tab_functiedec);
  rbt_handmatig = new QRadioButton(TdQ("Handmatig"), tab_functiedec);
  rbt_hrechtdoor = new QRadioButton(TdQ("Herhalend rechtdoor"), tab_functiedec);
  rbt_hafbuigend = new QRadioButton(TdQ("Herhalend afbuigend"), tab_functiedec);
  rbt_hwisselend = new QRadioButton(TdQ("Herhalend om en om"), tab_functiedec);
  auto* modus = new QButtonGroup(tab_functiedec);
  for (QRadioButton* r : {rbt_handmatig, rbt_hrechtdoor, rbt_hafbuigend, rbt_hwisselend}) {
    modus->addButton(r);
    // The clicked signal comes from the user, not from setChecked. Code that sets a mode itself
    // must therefore call RbtFunctiesClick afterwards, as cmb_funcsoortChange does.
    connect(r, &QRadioButton::clicked, this, &Tf_test::RbtFunctiesClick);
  }
  rbt_handmatig->setChecked(true);
  auto* iok = new QGroupBox(TdQ("HCCM IO-kaart"), tab_functiedec);
  auto* li = new QGridLayout(iok);
  li->addWidget(new QLabel(TdQ("Retour IOK (HCCM)"), iok), 0, 0, 1, 9);
  li->addWidget(new QLabel(TdQ("1-8"), iok), 1, 0);
  li->addWidget(new QLabel(TdQ("9-16"), iok), 2, 0);
  for (int i = 0; i < 16; ++i) {
    auto* s = new QLabel(iok);
    s->setObjectName(QString("shp_hccmiok%1").arg(i + 1));
    s->setFixedSize(12, 12);
    s->setAutoFillBackground(true);
    s->setStyleSheet("background-color: white; border: 1px solid black;");
    // Two rows of eight, below the title and beside the row captions: i = 9 lands in row 2, column
    // 2, and is input 10.
    li->addWidget(s, 1 + i / 8, 1 + i % 8);
    shp_hccmiok[i] = s;
  }
  auto* din = new QGroupBox(TdQ("DINAMO: aanvulling digitale output"), tab_functiedec);
  auto* ld = new QGridLayout(din);
  but_dinpuls = new QPushButton(TdQ("Puls van ..."), din);
  but_dinkipper = new QPushButton(TdQ("Knipper met interval ..."), din);
  auto* lt = new QLabel(TdQ("&Tijdsduur"), din);
  spn_dintime = new QSpinBox(din);
  spn_dintime->setRange(1, 120);
  lt->setBuddy(spn_dintime);
  ld->addWidget(but_dinpuls, 0, 0);
  ld->addWidget(but_dinkipper, 1, 0);
  ld->addWidget(lt, 2, 0);
  ld->addWidget(spn_dintime, 2, 1);
  ld->addWidget(new QLabel(TdQ("* 1/60 sec"), din), 2, 2);

  // The last widget placed in a row advances r; a new control on an existing row must come before
  // that increment.
  int r = 0;
  lay->addWidget(l1, r, 0);
  lay->addWidget(cmb_funcsoort, r++, 1, 1, 2);
  lay->addWidget(lbl_adresnr, r, 0);
  lay->addWidget(spn_adres, r++, 1);
  lay->addWidget(l2, r, 0);
  lay->addWidget(spn_nummer, r++, 1);
  lay->addWidget(chk_ddwelektuur, r++, 0, 1, 2);
  lay->addWidget(lbl_via, r, 0);
  lay->addWidget(rbt_par63via_Lpt, r, 1);
  lay->addWidget(rbt_par63via_om32, r++, 2);
  lay->addWidget(lbl_dec63adres, r, 0);
  lay->addWidget(spn_dec63adres, r, 1);
  lay->addWidget(lbl_extrainfo, r++, 2);
  lay->addWidget(lbl_parserie, r, 0);
  lay->addWidget(spn_parserie, r++, 1);
  lay->addWidget(but_rechtdoor, r, 0);
  lay->addWidget(but_afbuigend, r++, 1);
  lay->addWidget(rbt_handmatig, r++, 0);
  lay->addWidget(rbt_hrechtdoor, r++, 0);
  lay->addWidget(rbt_hafbuigend, r++, 0);
  lay->addWidget(rbt_hwisselend, r++, 0);
  lay->addWidget(iok, 0, 3, 4, 1);
  lay->addWidget(din, 4, 3, 4, 1);

  // The four buttons share one handler, which tells them apart by the pointer passed as Sender.
  for (QPushButton* b : {but_rechtdoor, but_afbuigend, but_dinpuls, but_dinkipper})
    connect(b, &QPushButton::clicked, this, [this, b] { ButWisClick(b); });
  connect(rbt_par63via_Lpt, &QRadioButton::clicked, this, &Tf_test::rbt_par63via_LptClick);
  connect(rbt_par63via_om32, &QRadioButton::clicked, this, &Tf_test::rbt_par63via_LptClick);

  // The kinds of the effective system, without detector kinds.
  decoderGrens_ = U_basis::AlleFunctieDecPerDigsys(false, cmb_funcsoort, &soortCodes_, false);
  // The list is filled and the selection cleared before the signal is connected, so the change
  // handler does not run on a half-built state. It is called once by hand below.
  cmb_funcsoort->setCurrentIndex(-1);
  connect(cmb_funcsoort, &QComboBox::currentIndexChanged, this, &Tf_test::cmb_funcsoortChange);
  cmb_funcsoortChange();
}

// The row of the combo box is the index into soortCodes_, so the two must keep the same order. The
// result is "?" when the page has not been built, nothing is selected or the index lies past the
// codes; callers use that as "no kind chosen".
std::string Tf_test::GeefDecoderSoort() const {
  const int i = cmb_funcsoort ? cmb_funcsoort->currentIndex() : -1;
  if (i < 0 || i >= static_cast<int>(soortCodes_.size())) return "?";
  return soortCodes_[i];
}

// Each mode other than "Handmatig" counts as repeating, but not without a kind and not once the
// window is closing. The pointer test allows a call before the page is built.
bool Tf_test::HerhalingActief() const {
  return !sluitend_ && rbt_handmatig && !rbt_handmatig->isChecked() && GeefDecoderSoort() != "?";
}

// Clearing the flag marks the timer as running for a page's own work, not merely to finish a pulse
// or repeat.
void Tf_test::StartTestTimer(int Interval) {
  timerAlleenVoorDecoder_ = false;
  tim_test->setInterval(Interval);
  tim_test->start();
}

// Really stops the timer only when no pulse end or repeat is outstanding, or when the window is
// closing. A pulse left without its timer would keep the output's release from being sent.
void Tf_test::StopTestTimer() {
  if (!sluitend_ && (IsPulsEindeOpen() || HerhalingActief())) {
    // The pulse end and the repeat do not depend on the page: the timer
    // runs on for them and stops when they are done.
    if (tim_test->interval() <= 0) tim_test->setInterval(200);
    // Calling start on a running QTimer restarts its period, so a timer that is already active is
    // left alone.
    if (!tim_test->isActive()) tim_test->start();
    timerAlleenVoorDecoder_ = true;
    return;
  }
  timerAlleenVoorDecoder_ = false;
  tim_test->stop();
}

// Sets the page up for the chosen kind: everything is switched off, the branch for the kind
// enables and ranges what it needs, and the enabled state then decides the remaining ranges and
// the captions. A new kind needs a branch here, in ButWisClick and in DecoderTimer.
void Tf_test::cmb_funcsoortChange() {
  const std::string code = GeefDecoderSoort();
  for (QWidget* w : {static_cast<QWidget*>(spn_nummer), static_cast<QWidget*>(spn_parserie),
                     static_cast<QWidget*>(spn_dec63adres), static_cast<QWidget*>(rbt_par63via_Lpt),
                     static_cast<QWidget*>(rbt_par63via_om32), static_cast<QWidget*>(spn_adres),
                     static_cast<QWidget*>(chk_ddwelektuur)})
    w->setEnabled(false);
  spn_nummer->setMinimum(0);
  const uint8_t s = u_varia::DigitaalSysteem;
  const int grens = decoderGrens_;
  auto uitgang = [this](int Van, int Tot) {
    spn_nummer->setEnabled(true);
    spn_nummer->setRange(Van, Tot);
  };
  auto decoder = [this](int Van, int Tot) {
    spn_adres->setEnabled(true);
    spn_adres->setRange(Van, Tot);
  };
  if (code == "WM" || code == "WE") {
    // The same kinds offer 2048 outputs on two of the systems and 256 on the others.
    uitgang(1, s == u_systemen::kIntellibox || s == u_systemen::kEcos ? 2048 : 256);
  } else if (code == "WP") {
    uitgang(1, 63);
    spn_parserie->setEnabled(true);
    spn_dec63adres->setEnabled(true);
    rbt_par63via_Lpt->setEnabled(true);
    // With a port set for the OM32 that route is offered and preselected; otherwise the parallel
    // route is the one that stays enabled.
    if (u_varia::SomCommport1 > 0) {
      rbt_par63via_om32->setEnabled(true);
      rbt_par63via_om32->setChecked(true);
    } else {
      rbt_par63via_Lpt->setChecked(true);
    }
    // setChecked does not emit clicked, so the limits and the caption that go with the route are
    // set by this direct call.
    rbt_par63via_LptClick();
  } else if (code == "F") {
    uitgang(1, 8);
    // The lower bound of 1 keeps the range valid when the system reports a limit of 0.
    decoder(1, std::max(1, grens));
  } else if (code == "W") {
    uitgang(1, 63);
    decoder(1, std::max(1, grens));
  } else if (code == "WL4") {
    // Four outputs per decoder: a limit of 10 gives numbers up to 40.
    uitgang(0, grens * 4);
  } else if (code == "IOK") {
    uitgang(1, 16);
    decoder(0, 127);
  } else if (code == "LKK") {
    uitgang(1, 256);
    decoder(0, 127);
  } else if (IsDom(code)) {
    const int n = DomUitgangen(code);
    uitgang(1, n);
    // The decoders share 128 outputs: with 32 per decoder the numbers run from 1 to 4, with 16
    // from 1 to 8. A count above 128 would divide to 0, hence the minimum of 1.
    decoder(1, std::max(1, 128 / n));
  } else if (code == "DRM") {
    uitgang(1, u_varia::DinVersie < 30 ? 128 : 384);
  } else if (code == "DBS") {
    uitgang(1, 256);
  } else if (code == "WO") {
    uitgang(1, 324);
    chk_ddwelektuur->setEnabled(true);
  } else if (code == "WD") {
    uitgang(1, 4096);
  } else if (code == "WLC" || code == "WMS") {
    uitgang(1, 2048);
  } else if (code != "?") {
    platform::ToonMelding("Tf_test.cmb_funcsoortChange: aanvullen!");
  }
  // A field the kind does not use is forced to 0, so no number from the previous kind stays
  // visible or is passed on.
  if (!spn_nummer->isEnabled()) spn_nummer->setRange(0, 0);
  if (!spn_adres->isEnabled()) spn_adres->setRange(0, 0);
  U_basis::ZetMaxLengte(spn_nummer);
  U_basis::ZetMaxLengte(spn_adres);
  // A change of kind falls back to manual, so that a repeating mode cannot start switching outputs
  // of the new kind unasked. RbtFunctiesClick then sets the buttons to match.
  rbt_handmatig->setChecked(true);
  RbtFunctiesClick();
  lbl_adresnr->setEnabled(spn_adres->isEnabled());
  lbl_parserie->setEnabled(spn_parserie->isEnabled());
  lbl_via->setEnabled(rbt_par63via_Lpt->isEnabled());
  lbl_dec63adres->setEnabled(spn_dec63adres->isEnabled());
  lbl_extrainfo->setEnabled(spn_dec63adres->isEnabled());
}

// Fits the address and series fields to the chosen route: address 1 to 4 and series 1 to 7 for the
// parallel port, address 1 to 16 and series 1 to 4 for the OM32. An address of 12 becomes 4 on
// going back to the parallel port.
void Tf_test::rbt_par63via_LptClick() {
  const bool lpt = rbt_par63via_Lpt->isChecked();
  lbl_extrainfo->setText(TdQ(lpt ? "(= LPT poortnummer)" : "(= OM32 adres)"));
  // Lowering the maximum lowers a value above it.
  spn_dec63adres->setMaximum(lpt ? 4 : 16);
  spn_parserie->setMaximum(lpt ? 7 : 4);
}

// Aan is a request: without a chosen kind the buttons stay off whatever is passed. The pulse,
// blink and duration controls also need a DOM kind.
void Tf_test::ZetFunctieKnoppen(bool Aan) {
  const std::string code = GeefDecoderSoort();
  const bool gekozen = code != "?";
  but_rechtdoor->setEnabled(Aan && gekozen);
  but_afbuigend->setEnabled(Aan && gekozen);
  const bool dom = Aan && gekozen && IsDom(code);
  but_dinpuls->setEnabled(dom);
  but_dinkipper->setEnabled(dom);
  spn_dintime->setEnabled(dom);
}

// Brings the controls in line with the mode. The press buttons are usable in manual mode with no
// pulse open, and the kind is locked while a mode repeats.
void Tf_test::RbtFunctiesClick() {
  const std::string code = GeefDecoderSoort();
  const bool gekozen = code != "?";
  const bool hand = rbt_handmatig->isChecked();
  ZetFunctieKnoppen(hand && !IsPulsEindeOpen());
  if (!hand && !gekozen) ZetFunctieKnoppen(false);
  cmb_funcsoort->setEnabled(hand);
  for (QRadioButton* r : {rbt_handmatig, rbt_hrechtdoor, rbt_hafbuigend, rbt_hwisselend}) r->setEnabled(gekozen);
  // The first repeat is due at once, on the next run of DecoderTimer, and the alternating mode
  // begins with straight.
  if (!hand) {
    omEnOmRecht_ = true;
    volgendeHerhaling_ = u_tick::GeefTickCount();
  }
}

// The HCCM cards hang on the main link when HCCM is the digital system itself, and on a separate
// link otherwise. The result can be null, so callers test it before use.
ToviComm::TToviCom* Tf_test::HccmComponent() const {
  return u_varia::DigitaalSysteem == u_systemen::kHccm ? mdi_.com_digitaal.get() : mdi_.com_hccm.get();
}

// Sends one press for the chosen kind and then records what DecoderTimer needs to end its pulse.
// Both the operator's buttons and the repeating modes come through here, the latter by passing the
// matching button as Sender.
void Tf_test::ButWisClick(QObject* Sender) {
  const std::string code = GeefDecoderSoort();
  // Any other sender counts as diverging, the pulse and blink buttons included.
  const bool recht = Sender == but_rechtdoor;
  const int n = spn_nummer->value();
  const int d = spn_adres->value();
  ToviComm::TToviCom* com = mdi_.com_digitaal.get();
  const uint8_t s = u_varia::DigitaalSysteem;
  int vrij = n;
  // WP can go out through the parallel cards, so it is the one kind that may proceed without the
  // main link.
  if (!com && code != "WP") return;
  if (code == "WM") {
    if (s == u_systemen::kIntellibox)
      com->IBWissel(static_cast<uint16_t>(n), recht, true);
    else
      com->MarklinWissel(static_cast<uint16_t>(n), recht);
  } else if (code == "WLC") {
    com->LNWissel(static_cast<uint16_t>(n), recht, true);
  } else if (code == "WP") {
    // The direction is added above the six bits of the output number: output 5 becomes 69 for
    // straight and 133 for diverging.
    const int v = n + (recht ? 64 : 128);
    // Module, series and route are kept from the press, because the operator may change the fields
    // before the pulse ends.
    vrijModule_ = spn_dec63adres->value();
    vrijSerie_ = spn_parserie->value();
    vrijComponent_ = nullptr;
    if (rbt_par63via_Lpt->isChecked()) {
      mdi_.ParallelKaarten().StuurParallelOpdracht(static_cast<uint16_t>(vrijModule_), static_cast<uint8_t>(vrijSerie_),
                                 static_cast<uint8_t>(v));
    } else {
      // The OM32 command gets the direction as its own argument, so the mask takes it out of v
      // again: 69 & 63 and 133 & 63 are both 5.
      vrijComponent_ = u_varia::SomCommport1 > 0 ? mdi_.com_som.get() : com;
      if (vrijComponent_)
        vrijComponent_->OM32Opdracht(static_cast<uint8_t>(v & 63), static_cast<uint16_t>(vrijModule_),
                                     static_cast<uint8_t>(vrijSerie_), recht ? 0 : 1, 15);
    }
  } else if (code == "F") {
    // The decoder's current value: two equal reads in a row (no answer
    // counts as 0), at most a few reads.
    int waarde = -1, vorige = -1;
    // The first read can never match, as vorige starts at -1, so at least two reads are made.
    // Reads of 5, 7, 7 give 7.
    for (int i = 0; i < kMaxFunctieLezingen && waarde < 0; ++i) {
      std::string antwoord;
      com->SelFunLees(d, antwoord);
      const int v = antwoord.empty() ? 0 : static_cast<uint8_t>(antwoord[0]);
      if (v == vorige) waarde = v;
      vorige = v;
    }
    // Without a dependable value the other seven outputs of the decoder could be switched by
    // accident, so nothing is sent and no pulse is recorded.
    if (waarde < 0) {
      platform::ToonMelding("De waarde van adres " + std::to_string(d) +
                            " kon niet betrouwbaar worden gelezen; er is niets verzonden.");
      return;
    }
    // One byte holds all eight outputs, so a single bit is changed and the rest is written back.
    // Output 3 is bit value 4: with a current value of 5, straight writes 1 and diverging writes
    // 5.
    const uint8_t bit = static_cast<uint8_t>(1u << (n - 1));
    com->SelectrixFunctieDecoder(d, static_cast<uint8_t>(recht ? waarde & ~bit : waarde | bit));
  } else if (code == "W") {
    com->SelectrixFunctieDecoder(d, static_cast<uint8_t>((n + (recht ? 64 : 128)) & 255));
  } else if (code == "WL4") {
    // The running number is split into a decoder counted from 0 and an output counted from 1:
    // number 6 gives decoder 1, output 2.
    com->LenzFunctieDecoder(static_cast<uint16_t>((n - 1) / 4), static_cast<uint8_t>((n - 1) % 4 + 1), recht);
  } else if (code == "IOK") {
    if (auto* h = HccmComponent())
      h->HCCMIOKaart(static_cast<uint8_t>(d), kGeenSerie, static_cast<int16_t>(n), recht, iokStand_);
  } else if (code == "LKK") {
    if (auto* h = HccmComponent())
      h->HCCMLatchKeuzeKaart(static_cast<uint8_t>(d), kGeenSerie, static_cast<uint16_t>(n), recht, true, lkkStand_);
  } else if (IsDom(code)) {
    // Decoder and output are joined into one running number: for DOM16, decoder 2 with output 3
    // gives 16 + 3 = 19.
    const int o = (d - 1) * (code == "DOM16" ? 16 : 32) + n;
    uint8_t modus = recht ? 0 : 1;
    // Modes 0 and 1 follow the direction; the two extra buttons replace them with 3 for a pulse
    // and 2 for blinking. Those two carry the duration, in steps of 1/60 second, so 120 is two
    // seconds; the others send 0.
    if (Sender == but_dinpuls) modus = 3;
    if (Sender == but_dinkipper) modus = 2;
    const uint8_t tijd = modus >= 2 ? static_cast<uint8_t>(spn_dintime->value()) : 0;
    com->DinDigitaleUitgang(static_cast<uint16_t>(o), modus, tijd);
  } else if (code == "DRM") {
    com->DinMagneet(static_cast<uint16_t>(n), recht, 0);
  } else if (code == "DBS") {
    // The flag here is true for diverging, the reverse of the direction passed for the other
    // kinds.
    com->DinSchakelAdres(static_cast<uint16_t>(n), Sender == but_afbuigend);
  } else if (code == "WE") {
    com->EcosWissel(static_cast<uint16_t>(n), recht, 255, 0, "");
  } else if (code == "WO") {
    // Without the Elektuur numbering the address lies four higher: output 1 is sent as address 5.
    const int adres = chk_ddwelektuur->isChecked() ? n : n + 4;
    vrij = adres;
    com->SRCPWissel(static_cast<uint16_t>(adres), recht, false, 0);
  } else if (code == "WD") {
    com->SRCPWissel(static_cast<uint16_t>(n), recht, true, 0);
  } else if (code == "WMS") {
    com->MassothWissel(static_cast<uint16_t>(n), recht, true);
  } else {
    platform::LogRegel("u_f_test.ButWisClick: aanvullen (" + code + ")!");
  }
  // The pulse ends with the kind and decoder of this press, whatever is
  // chosen when it comes due.
  const int64_t nu = u_tick::GeefTickCount();
  // Recorded for kinds without a release command too; for those the pulse end just frees the
  // buttons again.
  pulsEinde_ = nu + kPulsDuur;
  volgendeHerhaling_ = nu + kHerhaalInterval;
  vrijNummer_ = vrij;
  vrijRecht_ = recht;
  vrijSoort_ = code;
  vrijDecoder_ = d;
  // In manual mode the buttons stay off until DecoderTimer has ended this pulse, so a second press
  // cannot overwrite the record of the first.
  if (rbt_handmatig->isChecked()) ZetFunctieKnoppen(false);
}

// Does the timed work of the page in a fixed order: end a pulse that is due, start a repeat that
// is due, then read the IO card. The pulse must come first, because a repeat calls ButWisClick,
// which overwrites the record of the open pulse. On a late tick both can happen in one run.
void Tf_test::DecoderTimer() {
  const int64_t nu = u_tick::GeefTickCount();
  if (pulsEinde_ <= nu && (vrijNummer_ >= 0 || vrijModule_ > 0)) {
    ToviComm::TToviCom* com = mdi_.com_digitaal.get();
    // This is a reference to vrijSoort_, not a copy, so the field may be cleared only after the
    // last comparison.
    const std::string& code = vrijSoort_;
    if (code == "W") {
      // The release writes 0 to the whole decoder, using the decoder number of the press and not
      // the one now on the page.
      if (com) com->SelectrixFunctieDecoder(vrijDecoder_, 0);
    } else if (code == "WM") {
      if (com) {
        if (u_varia::DigitaalSysteem == u_systemen::kIntellibox)
          com->GeefWisselVrij();
        else
          com->MarklinWissel(0, true);
      }
    } else if (code == "WLC") {
      if (com) com->GeefWisselVrij();
    } else if (code == "WL4") {
      if (com) com->LenzGeefWisselVrij();
    } else if (code == "WP") {
      // An empty component stands for the parallel route; otherwise the release goes to the same
      // link that carried the press.
      if (!vrijComponent_)
        mdi_.ParallelKaarten().StuurParallelOpdracht(static_cast<uint16_t>(vrijModule_), static_cast<uint8_t>(vrijSerie_), 0);
      else
        vrijComponent_->OM32Opdracht(0, static_cast<uint16_t>(vrijModule_), static_cast<uint8_t>(vrijSerie_), 0, 0);
    } else if (code == "WMS") {
      // This kind is released by repeating its own command with the last argument false, which is
      // why number and direction were kept.
      if (com) com->MassothWissel(static_cast<uint16_t>(vrijNummer_), vrijRecht_, false);
    } else if (code == "?" || code == "F" || code == "IOK" || code == "LKK" || IsDom(code) || code == "DRM" ||
               code == "DBS" || code == "WE" || code == "WO" || code == "WD") {
      // Nothing to release.
    } else {
      platform::LogRegel("u_f_test.tim_testTimer: aanvullen");
    }
    // Resetting number and module makes IsPulsEindeOpen false, which must happen before the
    // buttons are set and lets StopTestTimer really stop.
    pulsEinde_ = u_tick::kNietGewapend;
    vrijNummer_ = -1;
    vrijModule_ = 0;
    vrijSerie_ = 0;
    vrijComponent_ = nullptr;
    vrijSoort_.clear();
    // In a repeating mode the buttons stay off between the pulses.
    if (rbt_handmatig->isChecked()) ZetFunctieKnoppen(true);
  }
  if (HerhalingActief() && volgendeHerhaling_ <= nu) {
    if (rbt_hrechtdoor->isChecked()) {
      ButWisClick(but_rechtdoor);
    } else if (rbt_hafbuigend->isChecked()) {
      ButWisClick(but_afbuigend);
    } else if (rbt_hwisselend->isChecked()) {
      // Straight and diverging take turns, starting with the value RbtFunctiesClick set.
      ButWisClick(omEnOmRecht_ ? but_rechtdoor : but_afbuigend);
      omEnOmRecht_ = !omEnOmRecht_;
    }
  }
  // The IO card's return inputs, while its page is shown.
  if (huidigePagina_ == kFunctiedec && GeefDecoderSoort() == "IOK" && !cmb_funcsoort->view()->isVisible()) {
    ToviComm::TToviCom* h = HccmComponent();
    if (!h) return;
    // Maps series and bit to an input number: a row per series from 7 to 10, a column per bit.
    // Series 8 with bit 2 is input 6, shown by shp_hccmiok[5].
    static const int kVormen[4][4] = {{1, 3, 5, 7}, {2, 4, 6, 8}, {9, 11, 13, 15}, {10, 12, 14, 16}};
    for (int serie = 7; serie <= 10; ++serie) {
      // Output number -1 is passed here where a press passes 1 to 16; the result of this call is
      // used as input bits.
      const uint8_t r = h->HCCMIOKaart(static_cast<uint8_t>(spn_adres->value()), static_cast<uint16_t>(serie), -1,
                                       true, iokStand_);
      // A result of 255 leaves the four marks of this series as they were.
      if (r == 255) continue;
      for (int b = 0; b < 4; ++b) {
        const bool aan = (r >> b) & 1;
        shp_hccmiok[kVormen[serie - 7][b] - 1]->setStyleSheet(
            aan ? "background-color: yellow; border: 1px solid black;"
                : "background-color: white; border: 1px solid black;");
      }
    }
  }
}

}  // namespace u_f_test
