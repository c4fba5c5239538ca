/*
 * Offers one-off resets of the running layout, one button each, spread over tab pages. A typical
 * handler checks that the main window is there and that its state allows the action, explains and
 * asks through Bevestig, and then works on the main window's lists and helpers. ZetKnoppen greys
 * out part of the buttons beforehand; the other handlers refuse with a message when clicked.
 * Calibrating the joystick is the one action that lasts: until it is stopped the window refuses to
 * close and holds on to its page. The reset time chosen for the clock is saved on closing and read
 * back by the constructor.
 */
#include "u_f_init.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <charconv>
#include <utility>

#include "ToviJoy.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_klok.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_joystick.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_lok.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_vasteroute.h"
#include "u_varfilsnel.h"
#include "u_varia.h"

namespace u_f_init {

namespace {

namespace vi = u_varia;

constexpr const char* kKalibratieBezig =
    "Het kalibratieproces is nog bezig. Kies eerst voor \"Einde kalibreren\".";

// Accepts exactly two characters that form a number from 0 to Max and a multiple of Stap. For
// minutes (Max 55, Stap 5) "35" passes, while "07" fails because 7 % 5 is 2. Waarde may have been
// changed even when the result is false, so callers pass a scratch variable.
bool LeesTijdDeel(const std::string& Tekst, int Max, int Stap, int& Waarde) {
  if (Tekst.size() != 2) return false;
  auto [p, fout] = std::from_chars(Tekst.data(), Tekst.data() + 2, Waarde);
  // p must have reached the end: "5x" parses as 5 but stops after one character. The test on 0 is
  // needed because "-5" parses as a number too.
  return fout == std::errc() && p == Tekst.data() + 2 && Waarde >= 0 && Waarde <= Max && Waarde % Stap == 0;
}

// Pads 0 to 9, so 7 gives "07". The time lists show this text and FormClose saves it, in the
// two-character form LeesTijdDeel demands.
std::string TweeCijfers(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Gives 6 and 0 unless the whole text is good. The outputs are overwritten only after both parts
// passed, so "08:07" gives 6:00 and not 8:00.
void LeesTijd(const std::string& Tekst, int& Uur, int& Minuut) {
  Uur = 6;
  Minuut = 0;
  const size_t dubbelepunt = Tekst.find(':');
  // Exactly one colon is accepted; "06:00:00" falls back to the default.
  if (dubbelepunt == std::string::npos || Tekst.find(':', dubbelepunt + 1) != std::string::npos) return;
  int u = 0, m = 0;
  // An hour or minute that is no item of its list would select nothing.
  if (!LeesTijdDeel(Tekst.substr(0, dubbelepunt), 23, 1, u) || !LeesTijdDeel(Tekst.substr(dubbelepunt + 1), 55, 5, m))
    return;
  Uur = u;
  Minuut = m;
}

Tf_init::Tf_init(QMdiArea* Area, u_f_mdi::Tf_mdi& Mdi) : Tf_child(Area), mdi_(&Mdi) {
  setObjectName("f_init");
  setWindowTitle(platform::NaarQString("Initialisaties"));
  HeeftToonNaLaden = false;
  auto* laag = new QVBoxLayout(this);
  auto* groep = new QGroupBox(platform::NaarQString("Diverse initialisaties"), this);
  auto* groepLaag = new QVBoxLayout(groep);
  auto* uitleg = new QLabel(platform::NaarQString(
                                "Hieronder staan een aantal initialisaties. Wees altijd voorzichtig met het uitvoeren "
                                "hiervan.\nNa een klik op een button komt er altijd eerst een kleine uitleg voordat "
                                "daadwerkelijk de initialisatie wordt uitvoert."),
                            groep);
  uitleg->setWordWrap(true);
  groepLaag->addWidget(uitleg);
  PageControl1 = new QTabWidget(groep);
  groepLaag->addWidget(PageControl1);
  laag->addWidget(groep);

  // Each page gets its vertical layout at once, since knop adds to it and the axis fields below
  // cast to it.
  auto pagina = [this](const char* titel) {
    auto* p = new QWidget(PageControl1);
    new QVBoxLayout(p);
    PageControl1->addTab(p, platform::NaarQString(titel));
    return p;
  };
  // Knop refers to the member pointer, so the call creates the button and stores it. The handler
  // is a member function pointer, run on this window at each click.
  auto knop = [this](QWidget* Pagina, QPushButton*& Knop, const char* Tekst, void (Tf_init::*Handler)()) {
    Knop = new QPushButton(platform::NaarQString(Tekst), Pagina);
    Pagina->layout()->addWidget(Knop);
    connect(Knop, &QPushButton::clicked, this, [this, Handler] { (this->*Handler)(); });
  };
  QWidget* algemeen = pagina("Algemeen");
  knop(algemeen, but_clearall, "Schoon alle standen", &Tf_init::but_clearallClick);
  knop(algemeen, but_stopautom, "Stop automatisch rijden van locomotieven", &Tf_init::but_stopautomClick);
  knop(algemeen, but_schoonnaar, "Schoon bij alle locomotieven het 'onderweg naar' blok",
       &Tf_init::but_schoonnaarClick);
  knop(algemeen, but_ophefvoorrang, "Opheffen extra voorrang", &Tf_init::but_ophefvoorrangClick);
  knop(algemeen, but_lokinit, "Verstuur alle locomotiefgegevens opnieuw", &Tf_init::but_lokinitClick);
  knop(algemeen, but_closecom, "Sluit communicatie poort", &Tf_init::but_closecomClick);
  knop(algemeen, but_clearblokkaarten, "Schoon aanvullende blokkaarten", &Tf_init::but_clearblokkaartenClick);
  knop(algemeen, but_clearclaim, "Verwijder alle claims (blokken en wissels)", &Tf_init::but_clearclaimClick);
  tab_klok = pagina("Klok/Remmen");
  auto* tijd = new QWidget(tab_klok);
  auto* tijdLaag = new QGridLayout(tijd);
  cmb_uur = new QComboBox(tijd);
  cmb_min = new QComboBox(tijd);
  // The position in the list is the value: the index is the hour here, and the minute divided by 5
  // in the next list. Restoring the time and but_modeltijdClick compute with those indexes, so
  // another step needs changes there too.
  for (int u = 0; u < 24; ++u) cmb_uur->addItem(QString::fromStdString(TweeCijfers(u)));
  for (int m = 0; m < 60; m += 5) cmb_min->addItem(QString::fromStdString(TweeCijfers(m)));
  // The model time "Reset de modeltijd" sets: hour and minute.
  auto* lbl_tijd = new QLabel(platform::NaarQString("Modeltijd bij reset:"), tijd);
  auto* lbl_uur = new QLabel(platform::NaarQString("Uur"), tijd);
  lbl_uur->setBuddy(cmb_uur);
  auto* lbl_min = new QLabel(platform::NaarQString("Minuut"), tijd);
  lbl_min->setBuddy(cmb_min);
  tijdLaag->addWidget(lbl_tijd, 0, 0);
  tijdLaag->addWidget(lbl_uur, 0, 1);
  tijdLaag->addWidget(cmb_uur, 0, 2);
  tijdLaag->addWidget(lbl_min, 0, 3);
  tijdLaag->addWidget(cmb_min, 0, 4);
  tijdLaag->setColumnStretch(5, 1);
  tab_klok->layout()->addWidget(tijd);
  knop(tab_klok, but_modeltijd, "Reset de modeltijd", &Tf_init::but_modeltijdClick);
  knop(tab_klok, but_klokinitvast, "Initialisatie van vaste treinroutes", &Tf_init::but_klokinitvastClick);
  knop(tab_klok, but_clearrem, "Verwijder alle geleerde gegevens inzake leren remmen", &Tf_init::but_clearremClick);
  knop(tab_klok, but_remclearaan, "Verwijder aanvullende gegevens leren remmen", &Tf_init::but_remclearaanClick);
  QWidget* divers = pagina("Wissels/Seinen/Divers");
  knop(divers, but_initwisselsein, "Initialisatie seinen en wissels", &Tf_init::but_initwisselseinClick);
  knop(divers, but_clearwisselstr, "Vrijgeven van wisselstraten", &Tf_init::but_clearwisselstrClick);
  knop(divers, but_clearhandstraat, "Schoon wachtrij handmatige wisselstraten", &Tf_init::but_clearhandstraatClick);
  knop(divers, but_som32config, "Opnieuw lezen configuratiebestand OM32 Serial", &Tf_init::but_som32configClick);
  knop(divers, but_massoth, "Massoth: vrijgeven gereserveerde locomotieven", &Tf_init::but_massothClick);
  tab_joystick = pagina("Joystick");
  knop(tab_joystick, but_joycalistart, "Kalibreer joystick / Handregelaar op game poort",
       &Tf_init::but_joycalistartClick);
  knop(tab_joystick, but_joycalistop, "Einde kalibreren", &Tf_init::but_joycalistopClick);
  knop(tab_joystick, but_joycalidel, "Verwijder kalibratie gegevens", &Tf_init::but_joycalidelClick);
  // The values of the three axes while calibrating.
  auto* assen = new QFormLayout;
  const std::pair<QLineEdit**, const char*> asVelden[] = {{&edt_xas, "X-as"}, {&edt_yas, "Y-as"}, {&edt_zas, "Z-as"}};
  for (auto [e, tekst] : asVelden) {
    *e = new QLineEdit(tab_joystick);
    (*e)->setReadOnly(true);
    auto* label = new QLabel(platform::NaarQString(tekst), tab_joystick);
    label->setBuddy(*e);
    assen->addRow(label, *e);
  }
  static_cast<QVBoxLayout*>(tab_joystick->layout())->addLayout(assen);
  // Connected only after the pages are in: adding the first tab already emits currentChanged,
  // which would run the handler on a window still being built.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });

  // These values stand when there is no ini file.
  int uur = 6, minuut = 0;
  if (vi::IniFile) LeesTijd(vi::IniFile->ReadString("Init", "tijd", "06:00"), uur, minuut);
  cmb_uur->setCurrentIndex(uur);
  // LeesTijd lets through only multiples of 5, so the division is exact: minute 35 selects index
  // 7.
  cmb_min->setCurrentIndex(minuut / 5);
}

Tf_init::~Tf_init() {
  // While the main window itself goes (f_mdi is cleared first) its joystick
  // is gone already.
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (mdi && mdi->Joystick().ToviJoy1 && mdi->Joystick().ToviJoy1->Kalibreren) {
    // The callback holds a pointer to this window, so it is removed before the calibration is
    // stopped; no axis value can then reach fields that are going away.
    mdi->Joystick().ToviJoy1->OnCalibreerEvent = nullptr;
    mdi->Joystick().ToviJoy1->StopKalibratie();
  }
}

// True only for an explicit yes; any other answer leaves the action undone.
bool Tf_init::Bevestig(const std::string& Tekst, int HelpContext) {
  return platform::Bericht(Tekst + "\n\nWil je doorgaan?", platform::BerichtSoort::Bevestiging, platform::mbYesNo,
                           HelpContext) == platform::mrYes;
}

// A missing main window or joystick counts as not calibrating, so callers need no tests of their
// own.
bool Tf_init::IsKalibrerend() const {
  return mdi_ && mdi_->Joystick().ToviJoy1 && mdi_->Joystick().ToviJoy1->Kalibreren;
}

// Reflects the state at the moment of the call and does not follow later changes. It runs on
// showing, on entering the joystick page and after calibration starts or stops.
void Tf_init::ZetKnoppen() {
  if (!mdi_) return;
  u_f_mdi::Tf_mdi& m = *mdi_;
  // Asks for no running locomotive and for a tbb_centraleAan that exists and is itself disabled.
  but_stopautom->setEnabled(m.Loopstatistiek().AantalRijdend == 0 && m.tbb_centraleAan && !m.tbb_centraleAan->isEnabled());
  but_clearblokkaarten->setEnabled(vi::BlokSysteem);
  // Both clock actions need the clock window; the click on the model time tests for it once more.
  const bool klok = u_f_klok::f_klok != nullptr;
  but_modeltijd->setEnabled(klok);
  but_klokinitvast->setEnabled(klok);
  // Without learned records there is nothing to remove.
  const bool remmen = !m.Remgegevens.empty();
  but_clearrem->setEnabled(remmen);
  but_remclearaan->setEnabled(remmen);
  but_som32config->setEnabled(m.Om32Actief || vi::SomCommport1 != 0);
  // One locomotive with status 2 is enough; that is the same status but_massothClick looks for.
  bool handregelaar = false;
  for (u_lok::TLokRij* r : m.LokRijen)
    if (r && r->MassothStatus == 2) handregelaar = true;
  but_massoth->setEnabled(vi::DigitaalSysteem == 15 && handregelaar);
  // Start and stop exclude each other, and deleting needs stored data and no calibration in
  // progress.
  const bool kalibreren = IsKalibrerend();
  but_joycalistart->setEnabled(!kalibreren);
  but_joycalistop->setEnabled(kalibreren);
  but_joycalidel->setEnabled(!kalibreren && m.Joystick().ToviJoy1 && m.Joystick().ToviJoy1->HeeftKalibratie());
}

void Tf_init::FormShow() {
  Tf_child::FormShow();
  ZetKnoppen();
  // A hidden tab keeps its index, so the help numbers PageControl1Change derives from the index do
  // not shift.
  PageControl1->setTabVisible(PageControl1->indexOf(tab_klok), vi::DigitaalSysteem != 5);
  PageControl1->setCurrentIndex(0);
}

// Refuses while calibrating, because the axis values are still being delivered to the fields of
// this window.
void Tf_init::FormClose(u_f_child::TSluitActie& Actie) {
  if (IsKalibrerend()) {
    MeldKalibratieBezig();
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  // Reached only when the window may close. The text has the form LeesTijd reads, such as "08:35";
  // a failed write is logged and does not keep the window open.
  if (vi::IniFile && !vi::IniFile->WriteString("Init", "tijd",
                                             platform::NaarAnsi(cmb_uur->currentText() + ":" + cmb_min->currentText())))
    platform::LogRegel("Init/tijd niet geschreven: " + vi::IniFile->Fout());
  Tf_child::FormClose(Actie);
}

void Tf_init::MeldKalibratieBezig() { platform::Bericht(kKalibratieBezig, platform::BerichtSoort::Waarschuwing); }

// Runs after the tab has already changed, so leaving the joystick page during calibration is
// undone rather than prevented.
void Tf_init::PageControl1Change(int Index) {
  if (IsKalibrerend() && Index != PageControl1->indexOf(tab_joystick)) {
    // The calibration keeps its page.
    QSignalBlocker stil(PageControl1);
    // With the signals blocked, going back does not run this handler a second time.
    PageControl1->setCurrentWidget(tab_joystick);
    MeldKalibratieBezig();
    return;
  }
  vorigePagina_ = Index;
  // Each page has its own block of a hundred: the page with index 2 gets BasisHelpContext + 200.
  HelpContext = Index * 100 + BasisHelpContext;
  if (Index >= 1 && mdi_) mdi_->VoegHelpContextToe(HelpContext);
  // The joystick may have changed since the window was shown, so its buttons are set again on
  // entry.
  if (Index == PageControl1->indexOf(tab_joystick)) ZetKnoppen();
}

// ---- Algemeen ----

void Tf_init::but_clearallClick() {
  if (!mdi_) return;
  // The positions are cleared only with the station switched off, and this is tested before the
  // question is asked.
  if (mdi_->ma_centrale->isChecked()) {
    platform::Bericht(
        "Er is nog communicatie met de digitale centrale. Zet deze eerst uit en probeer het dan opnieuw.",
        platform::BerichtSoort::Fout);
    return;
  }
  if (Bevestig("Alle gegevens waar de treinen zich bevinden worden verwijderd.", 96015))
    mdi_->Loopstand().SchoonAlleStanden();
}

void Tf_init::but_stopautomClick() {
  if (!mdi_ || !Bevestig("Tijdens een noodstop kunnen alle locomotieven worden stilgezet. Eventueel gereserveerde "
                         "blokken blijven wel gereserveerd. Hierdoor kan je Zorvalen NIET worden afgesloten.\nAls "
                         "je nu echt alles wilt stoppen en afsluiten, kan je door middel van deze optie alle "
                         "locomotieven, die volgens Zorvalen moeten rijden, over schakelen naar handmatig rijden. "
                         "Zorvalen is nu wel af te sluiten!",
                         96215))
    return;
  mdi_->Loopstand().StopAutomatischRijden();
  // Stays off until ZetKnoppen runs again.
  but_stopautom->setEnabled(false);
}

void Tf_init::but_schoonnaarClick() {
  if (!mdi_ || !Bevestig("Wil je echt bij alle locomotieven het bestemmingsblok verwijderen? Hierdoor zal geen "
                         "enkele locomotief een bestemming hebben. Op het rijden met een vaste treinroute heeft dit "
                         "geen invloed.",
                         96125))
    return;
  // Walks a copy of the list, so a change to LokRijen during the calls cannot upset the loop. The
  // copy holds pointers, not the records themselves. Locomotives without a destination are left
  // alone.
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(mdi_->LokRijen))
    if (r && r->NaarBlok) u_lok::ZetNaarBlok(r, nullptr, false);
}

void Tf_init::but_ophefvoorrangClick() {
  if (!mdi_) return;
  // Tested before the question, so that nobody is asked to confirm an action with nothing to do.
  if (mdi_->VerhoogdeVoorrang.empty()) {
    platform::ToonMelding("Van geen enkele locomotief is de voorrang tijdelijk verhoogd.");
    return;
  }
  if (!Bevestig("Wil je van alle locomotieven met een tijdelijk verhoogde voorrangsregeling, deze verhoogde voorrang "
                "verwijderen?",
                96130))
    return;
  // Takes the front entry each round and tests mdi_ again, instead of holding an iterator across
  // the call that reports the change.
  while (mdi_ && !mdi_->VerhoogdeVoorrang.empty()) {
    u_lok::TLokRij* r = mdi_->VerhoogdeVoorrang.front();
    // Removed before the report is made: the loop moves on whatever that call does, and code it
    // runs finds the entry gone already.
    mdi_->VerhoogdeVoorrang.erase(mdi_->VerhoogdeVoorrang.begin());
    mdi_->Model().MaakVoorrangMelding(r, "uit");
  }
}

void Tf_init::but_lokinitClick() {
  if (!mdi_ || !Bevestig("Alle gegevens van de locomotieven worden opnieuw naar je centrale eenheid gezonden.", 96135))
    return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(mdi_->LokRijen))
    if (r) u_lok::StuurRijOpdracht(r, u_lok::kRijOpdrachtAltijd);
}

void Tf_init::but_closecomClick() {
  if (!mdi_) return;
  // IsPoortOpen may be unset; the test for a closed port is then skipped and the handler goes on
  // to the next condition.
  if (IsPoortOpen && !IsPoortOpen()) {
    platform::ToonMelding("De communicatiepoort is al gesloten!");
    return;
  }
  if (mdi_->ma_centrale->isChecked()) {
    platform::ToonMelding("Deze optie mag je alleen gebruiken als de centrale eenheid uit staat (rode spiegelei)!");
    return;
  }
  // SluitPoorten is tested after the answer, so without it the question still appears and a yes
  // does nothing.
  if (Bevestig("Het sluiten van de communicatiepoort kan tot gevolg hebben dat de treinen ongecontroleerd over de "
               "baan blijven rijden. Gebruik deze optie alleen in uiterste noodzaak. Kijk voor een uitgebreide uitleg "
               "in de helpfile.",
               96140) &&
      SluitPoorten)
    SluitPoorten();
}

void Tf_init::but_clearblokkaartenClick() {
  if (mdi_ && Bevestig("Van alle blokkaarten die wisselstraten aansturen wordt bekeken of deze aansturing van een "
                       "locomotief nog terecht is. Zo niet, dan wordt de aansturing weer vrijgegeven!",
                       96150))
    mdi_->Loopstand().VerwijderLokUitBlokkaarten(nullptr);
}

void Tf_init::but_clearclaimClick() {
  if (mdi_ && Bevestig("Alle claims die zijn gelegd op een wissel of een blok worden verwijderd!", 96230))
    mdi_->Loopstand().VerwijderClaims(-1);
}

// ---- Klok/Remmen ----

void Tf_init::but_modeltijdClick() {
  // The texts are fetched for the question only; the time itself is computed from the list
  // indexes.
  const std::string uur = platform::NaarAnsi(cmb_uur->currentText());
  const std::string minuut = platform::NaarAnsi(cmb_min->currentText());
  if (!u_f_klok::f_klok ||
      !Bevestig("Met deze optie wordt de \"modeltijd\" gezet op " + uur + ":" + minuut + "?", 96155))
    return;
  // The clock is looked up again because it may have gone while the question was open. Hour index
  // 8 and minute index 7 give (8 * 60 + 7 * 5) * 60 = 30900 seconds.
  if (u_f_klok::f_klok) u_f_klok::f_klok->ZetSeconden((cmb_uur->currentIndex() * 60 + cmb_min->currentIndex() * 5) * 60);
}

void Tf_init::but_klokinitvastClick() {
  if (!mdi_ || !Bevestig("Alle vaste treinroutes die wachten op een bepaalde tijd worden gezet op de eerst mogelijke "
                         "vertrektijd!",
                         96160))
    return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(mdi_->LokRijen))
    if (r) u_lok::HerberekenVertrektijd(*r);
}

void Tf_init::but_clearremClick() {
  if (!mdi_ || !Bevestig("Alle 'geleerde' gegevens over wanneer te remmen worden verwijderd. Dit proces moet weer "
                         "geheel worden opgebouwd en het kan dus wel even duren voordat je baan weer netjes rijdt.",
                         96145))
    return;
  // The locomotives point to records in Remgegevens, so these pointers are dropped before the list
  // is emptied; otherwise they would refer to records that are gone.
  for (u_lok::TLokRij* r : mdi_->LokRijen)
    if (r) r->Remgegeven = nullptr;
  mdi_->Remgegevens.clear();
  // Learning is switched off both in the ini file and in the running program, so the two agree
  // after a restart.
  if (vi::IniFile) vi::IniFile->WriteBool("Instellingen", "leercomp", false);
  vi::LeerComp = false;
  but_clearrem->setEnabled(false);
  but_remclearaan->setEnabled(false);
  if (mdi_->InfoWindow) mdi_->InfoWindow->update();
}

void Tf_init::but_remclearaanClick() {
  if (!mdi_ || !Bevestig("De aanvullende gegevens van het leren remmen worden verwijderd. Denk hierbij aan de "
                         "indicatie goed geleerd en extra snel afremmen. Niet het gehele proces moet overnieuw worden "
                         "geleerd doch de kans bestaat wel dat het toch even duurt voordat iedere trein overal weer "
                         "netjes afremt.",
                         96205))
    return;
  // Keeps the records and sets back just these three fields, unlike but_clearremClick, which drops
  // the records altogether.
  for (auto& r : mdi_->Remgegevens) {
    r->Leer2 = 100;
    r->Geleerd = false;
    r->Leer3 = 0;
  }
}

// ---- Wissels/Seinen/Divers ----

void Tf_init::but_initwisselseinClick() {
  if (!mdi_) return;
  const bool nietRijden = mdi_->mr_nietrijden->isChecked();
  // All three must hold: mr_nietrijden chosen, no locomotive running and nothing left to process.
  // A single failure gives the message and ends the action.
  if (!nietRijden || mdi_->Loopstatistiek().AantalRijdend != 0 || mdi_->TeVerwerkenAantal != 0) {
    platform::ToonMelding(
        "Deze optie is alleen beschikbaar als:\n- er geen trein rijdt en\n- er geen wissels en/of seinen nog gezet "
        "moeten worden en\n- en automatisch rijden of rijden volgens bestemming uit staat");
    return;
  }
  if (Bevestig("Wil je de stand van de wissels en seinen initialiseren op je baan?", 96045))
    mdi_->InitWisselsEnSeinen(1);
}

void Tf_init::but_clearwisselstrClick() {
  if (!mdi_) return;
  const bool wachtend = !mdi_->VrijgaveWisselstraten.empty();
  if (!wachtend) {
    platform::ToonMelding("Er zijn geen vrij te geven wisselstraten!");
    return;
  }
  // Comes after the test for an empty list, so a user with nothing to release is not told to stop
  // the trains first.
  if (!mdi_->mr_nietrijden->isChecked() || mdi_->Loopstatistiek().AantalRijdend != 0) {
    // Asked as the same kind of question; nothing is done whatever the answer.
    platform::Bericht(
        "Deze optie mag alleen worden gebruikt als er geen enkele trein rijdt en er niet automatisch wordt "
        "gereden!\nHet bord met de \"S\" of het rode spiegelei moet zijn geselecteerd.",
        platform::BerichtSoort::Bevestiging, platform::mbYesNo, 96165);
    return;
  }
  if (!Bevestig("Er zijn nog wisselstraten bezet. Het is nu mogelijk om al deze wisselstraten vrij te geven.", 96165))
    return;
  // Ends only because each call takes the entry it is given out of the list; if that changes, this
  // loop never finishes.
  while (mdi_ && !mdi_->VrijgaveWisselstraten.empty())
    mdi_->Model().VerwijderVrijgaveWisselstraat(mdi_->VrijgaveWisselstraten.front(), nullptr);
}

void Tf_init::but_clearhandstraatClick() {
  platform::ToonMelding("Er is geen handmatige wisselstraat die nog gezet moet worden!");
}

void Tf_init::but_som32configClick() {
  // The question comes first; if LeesOm32 is not set, a yes has no effect.
  if (Bevestig("Met deze optie wordt opnieuw het configuratie bestand voor de aansturing van de OM32 Serial "
               "ingelezen.",
               96235) &&
      LeesOm32)
    LeesOm32();
}

void Tf_init::but_massothClick() {
  if (!mdi_) return;
  // The reverse of closing the port: here the station must be on, since a command is sent for each
  // locomotive found.
  if (!mdi_->ma_centrale->isChecked()) {
    platform::ToonMelding("Deze optie mag je alleen gebruiken als de centrale eenheid aan staat (groene spiegelei)!");
    return;
  }
  if (!Bevestig("Probeer locomotieven vrij te geven, die niet door Zorvalen geclaimd kunnen worden.\nZorg dat er op "
                "de handregelaar(s) geen locomotieven meer zijn geselecteerd.",
                96275))
    return;
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(mdi_->LokRijen)) {
    if (!r || r->MassothStatus != 2) continue;
    // Set back before the command goes out, so the locomotive no longer counts as held when
    // ZetKnoppen next looks, unless the status is set to 2 again.
    r->MassothStatus = 0;
    mdi_->CentraleStappen().MassothLocOpdracht(static_cast<uint16_t>(r->Adres()), false);
  }
}

// ---- Joystick ----

void Tf_init::but_joycalistartClick() {
  if (!mdi_ || !mdi_->Joystick().ToviJoy1) return;
  ToviJoy::TToviJoy& joy = *mdi_->Joystick().ToviJoy1;
  // Activated only when it was not active yet. On failure the component's own error text is shown
  // and no calibration starts.
  if (!joy.Actief && !joy.Activeer()) {
    platform::ToonMelding(joy.Fout);
    return;
  }
  joy.StartKalibratie();
  // Captures this window, so the callback must be gone before the window is; both the stop button
  // and the destructor remove it. Axes 1, 2 and 3 fill X, Y and Z, and another number is ignored.
  joy.OnCalibreerEvent = [this](uint8_t As, int Waarde) {
    QLineEdit* veld = As == 1 ? edt_xas : As == 2 ? edt_yas : As == 3 ? edt_zas : nullptr;
    if (veld) veld->setText(QString::number(Waarde));
  };
  ZetKnoppen();
}

void Tf_init::but_joycalistopClick() {
  if (!mdi_ || !mdi_->Joystick().ToviJoy1) return;
  ToviJoy::TToviJoy& joy = *mdi_->Joystick().ToviJoy1;
  joy.StopKalibratie();
  joy.OnCalibreerEvent = nullptr;
  // Emptied so that the last readings are not taken for current ones.
  for (QLineEdit* e : {edt_xas, edt_yas, edt_zas}) e->clear();
  // Gives the start button back, and the delete button too when calibration data is now stored.
  ZetKnoppen();
}

void Tf_init::but_joycalidelClick() {
  if (!mdi_ || !mdi_->Joystick().ToviJoy1) return;
  mdi_->Joystick().ToviJoy1->WisKalibratie();
  // The data has just been wiped, so there is nothing left to delete until a new calibration.
  but_joycalidel->setEnabled(false);
}

}  // namespace u_f_init
