// The measurement part of the page "Geijkte snelheid": a measuring period is
// started with "Start meting", finds the locomotive's direction, and then
// measures one step or a series of steps between the two detectors of the
// settings. The window hands the measurement its seams; the control cycle
// calls MeetCyclus while the period runs.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_loko.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_lokhulp.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace u_f_loko {

// The window whose measuring period is running, or null. but_activeerClick sets it and StopMeting
// clears it; as a QPointer it also turns null when the window is destroyed.
QPointer<Tf_loko> SnelheidsMetingVenster;

namespace sys = u_systemen;
using u_lokhulp::Trim;
using u_varfil::TFileLoko;

// Splits the text at "|" into groups and each group at "," into numbers: "12,13|14" gives {12,13}
// and {14}. An empty text gives no groups, "|" gives one empty group, and a part that does not
// start with a number becomes 0, which DinamoTestkaarten does not link.
std::vector<std::vector<int>> LeesTestkaarten(const std::string& Tekst) {
  std::vector<std::vector<int>> groepen;
  std::stringstream g(Tekst);
  std::string groep;
  while (std::getline(g, groep, '|')) {
    std::vector<int> nummers;
    std::stringstream n(groep);
    std::string getal;
    while (std::getline(n, getal, ',')) nummers.push_back(std::atoi(Trim(getal).c_str()));
    groepen.push_back(std::move(nummers));
  }
  return groepen;
}

// Builds the group and then joins it to the measurement. The list of speeds and rbt_sneltreintype
// must exist before this is called, because ResetMeetKnoppen at the end reads them.
void Tf_loko::MaakMeetGroep(QWidget* Pagina, QGridLayout* Rooster, int Rij) {
  auto* groep = new QGroupBox(platform::NaarQString("Snelheidsmeting"), Pagina);
  auto* r = new QGridLayout(groep);
  auto knop = [groep](const char* naam, const char* tekst) {
    auto* b = new QPushButton(platform::NaarQString(tekst), groep);
    b->setObjectName(naam);
    return b;
  };
  but_activeer = knop("but_activeer", "Activeer metingen");
  but_bepaalrichting = knop("but_bepaalrichting", "Bepaal richting");
  but_startmeting = knop("but_startmeting", "Start 1 of meer metingen");
  but_noodstop = knop("but_noodstop", "Noodstop");
  rbt_1meting = new QRadioButton(platform::NaarQString("1 meting"), groep);
  rbt_1meting->setObjectName("rbt_1meting");
  rbt_metingentot = new QRadioButton(platform::NaarQString("Metingen tot"), groep);
  rbt_metingentot->setObjectName("rbt_metingentot");
  rbt_1meting->setChecked(true);
  spn_kmpu = new QSpinBox(groep);
  spn_kmpu->setObjectName("spn_kmpu");
  spn_kmpu->setRange(1, 999);
  // Set before the signal is connected below, so this default does not reach spn_kmpuChange and
  // the ini file.
  spn_kmpu->setValue(85);
  lbl_meting = new QLabel(platform::NaarQString("Laatste meting:"), groep);
  lbl_meting->setObjectName("lbl_meting");
  lbl_bztm1 = new QLabel(platform::NaarQString("1 vrij"), groep);
  lbl_bztm1->setObjectName("lbl_bztm1");
  lbl_bztm2 = new QLabel(platform::NaarQString("2 vrij"), groep);
  lbl_bztm2->setObjectName("lbl_bztm2");
  for (QLabel* l : {lbl_bztm1, lbl_bztm2}) l->setAutoFillBackground(true);
  r->addWidget(but_activeer, 0, 0);
  r->addWidget(but_bepaalrichting, 0, 1);
  r->addWidget(but_startmeting, 0, 2);
  r->addWidget(but_noodstop, 0, 3);
  r->addWidget(rbt_1meting, 1, 0);
  r->addWidget(rbt_metingentot, 1, 1);
  r->addWidget(spn_kmpu, 1, 2);
  r->addWidget(new QLabel(platform::NaarQString("km/uur"), groep), 1, 3);
  r->addWidget(lbl_bztm1, 2, 0);
  r->addWidget(lbl_bztm2, 2, 1);
  r->addWidget(lbl_meting, 2, 2, 1, 2);
  auto* functies = new QGroupBox(platform::NaarQString("Aan te sturen functies:"), groep);
  auto* fr = new QGridLayout(functies);
  for (size_t i = 0; i < chk_lokf.size(); ++i) {
    auto* c = new QCheckBox(QString::number(static_cast<int>(i) + 1), functies);
    c->setObjectName(QString("chk_lokf%1").arg(static_cast<int>(i) + 1));
    c->setEnabled(false);
    fr->addWidget(c, static_cast<int>(i) / 7, static_cast<int>(i) % 7);
    chk_lokf[i] = c;
    // clicked follows the operator's click and not setChecked, so code that sets the boxes has to
    // call chk_lokfClick itself, as ZetMeetFuncties does.
    connect(c, &QCheckBox::clicked, this, [this] { chk_lokfClick(); });
  }
  r->addWidget(functies, 3, 0, 1, 4);
  Rooster->addWidget(groep, Rij, 0, 1, 4);

  connect(but_activeer, &QPushButton::clicked, this, [this] { but_activeerClick(); });
  connect(but_bepaalrichting, &QPushButton::clicked, this, [this] { but_bepaalrichtingClick(); });
  connect(but_startmeting, &QPushButton::clicked, this, [this] { but_startmetingClick(); });
  connect(but_noodstop, &QPushButton::clicked, this, [this] { but_noodstopClick(); });
  connect(rbt_1meting, &QRadioButton::clicked, this, [this] { SoortMetingClick(); });
  connect(rbt_metingentot, &QRadioButton::clicked, this, [this] { SoortMetingClick(); });
  connect(spn_kmpu, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_kmpuChange(); });
  KoppelMeting();
  ResetMeetKnoppen();
}

// Fills the seams with lambdas that look up the main window, the station and the record at each
// call, so a station that connects or drops out during a period is noticed on the next turn.
void Tf_loko::KoppelMeting() {
  // The station side.
  Meting.Nu = [] { return u_varia::TickNu; };
  Meting.IsBezet = [](int Nummer) { return u_f_mdi::f_mdi && u_f_mdi::f_mdi->Model().IsBezetmeldpuntBezet(Nummer); };
  Meting.Verbonden = [] {
    const ToviComm::TToviCom* c = DigitaleCentrale();
    return c && c->IsVerbonden();
  };
  Meting.SimuleerMelding = [this](int Nummer) {
    const TFileLoko* r = static_cast<const TFileLoko*>(HuidigRecord);
    if (u_f_mdi::f_mdi && r) u_f_mdi::f_mdi->Model().SimuleerBezetmelding(r->id, std::to_string(Nummer));
  };
  Meting.ZendStap = [this](int Stap, bool Vooruit) {
    if (StuurStap) StuurStap(Stap, Vooruit, chk_lichtaansturen->isChecked());
  };
  Meting.ZendKeer = [this] {
    if (StuurKeer) StuurKeer();
  };
  Meting.Melding = [](const std::string& Tekst) {
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->VoegMeldingToe(Tekst);
  };
  Meting.Piep = [] { QApplication::beep(); };
  // The window side.
  Meting.Gemeten = [this](int Stap, int Waarde) {
    spn_sneldig->setValue(Stap);
    spn_snelkmpu->setValue(std::min(Waarde, spn_snelkmpu->maximum()));
    spn_snelkmpuChange();
  };
  Meting.StapGewijzigd = [this](int Stap) { spn_sneldig->setValue(Stap); };
  Meting.ToonMeting = [this](const std::string& Tekst) { lbl_meting->setText(platform::NaarQString(Tekst)); };
  Meting.ToonMelder = [this](int Melder, bool Bezet) {
    QLabel* l = Melder == 1 ? lbl_bztm1 : lbl_bztm2;
    l->setText(QString::fromStdString(std::to_string(Melder) + (Bezet ? " bezet" : " vrij")));
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Bezet ? QColor(Qt::yellow) : palette().color(QPalette::Button));
    l->setPalette(p);
  };
  // Runs when the measurement is idle again, after the direction is found as well as after a
  // measurement or series. It is the place that unlocks but_startmeting, so no measurement starts
  // from the window before the direction is known. "Bepaal richting" stays off until an emergency
  // stop or a new period.
  Meting.Klaar = [this] {
    const bool tot = rbt_metingentot->isChecked();
    spn_kmpu->setEnabled(tot);
    rbt_1meting->setEnabled(true);
    rbt_metingentot->setEnabled(true);
    but_startmeting->setEnabled(true);
  };
}

void Tf_loko::LeesMeetInstellingen() {
  TMeetInstellingen i;
  if (platform::TIniFile* ini = u_varia::IniFile.get()) {
    i.Bztm1 = ini->ReadInteger("Instellingen", "snel-bztm1", 0);
    i.Bztm2 = ini->ReadInteger("Instellingen", "snel-bztm2", 0);
    i.Lengte = ini->ReadInteger("Instellingen", "snel-lengte", 0);
    i.Keer = ini->ReadInteger("Instellingen", "snel-keer", 1000);
    i.Neut = ini->ReadInteger("Instellingen", "snel-neut", 0);
    i.Meting = ini->ReadInteger("Instellingen", "snel-meting", 0);
    i.Kmpu = ini->ReadInteger("Instellingen", "snel-kmpu", 85);
  } else {
    i = {0, 0, 0, 0, 0, 0, 0};
  }
  Meting.Inst = i;
  if (spn_kmpu) {
    // Keeps spn_kmpuChange from writing the value straight back. A stored 0, for example, shows as
    // 1 while the file keeps its 0.
    const QSignalBlocker stil(spn_kmpu);
    spn_kmpu->setValue(std::clamp(i.Kmpu, spn_kmpu->minimum(), spn_kmpu->maximum()));
  }
}

// Puts the controls in their state outside a period, in which but_activeer is the one button here
// that can be enabled. Does nothing as long as MaakMeetGroep has not made the buttons.
void Tf_loko::ResetMeetKnoppen() {
  if (!but_activeer) return;
  but_activeer->setText(platform::NaarQString("Start meting"));
  but_activeer->setEnabled(Bewerkt() && !DinamoDa() && rbt_sneltreintype->isChecked());
  but_bepaalrichting->setEnabled(false);
  but_noodstop->setEnabled(false);
  but_startmeting->setEnabled(false);
  rbt_1meting->setChecked(true);
  rbt_1meting->setEnabled(false);
  rbt_metingentot->setEnabled(false);
  spn_kmpu->setEnabled(false);
  lbl_meting->setText(platform::NaarQString("Laatste meting:"));
  if (lst_snelheden->count() > 0) lst_snelheden->setCurrentRow(lst_snelheden->count() / 2);
}

// Decides whether an empty card list blocks the start of a period. The linking itself does not ask
// for the version: it is called on each Dinamo system without a WDQ database.
bool Tf_loko::DinamoTestkaartenNodig() const {
  return u_varia::DigitaalSysteem == sys::kDinamo && u_varia::DinVersie >= 30 && !u_varia::IsWdqDatabase;
}

// Links the cards at the start of a period and releases them at its end. With "1,2|3,4" card 2 is
// linked to 1, 3 to 2 with the last argument false, and 4 to 3 with it true again. A list that is
// empty or starts with 0 does nothing.
void Tf_loko::DinamoTestkaarten(bool Koppel) {
  const auto groepen = LeesTestkaarten(u_varia::DinBlokkaarten);
  if (groepen.empty() || groepen[0].empty() || groepen[0][0] == 0) return;
  const auto eerste = static_cast<uint16_t>(groepen[0][0]);
  if (!Koppel) {
    if (OntkoppelKaart) OntkoppelKaart(eerste);
    if (ZetKaartUit) ZetKaartUit(eerste);
    return;
  }
  // Every further card is linked to the one before it; the first link after
  // a "|" reversed.
  int vorige = 0;
  bool nieuweGroep = false;
  for (size_t g = 0; g < groepen.size(); ++g) {
    if (g > 0) nieuweGroep = true;
    for (int nummer : groepen[g]) {
      if (vorige == 0) {
        vorige = nummer;
        continue;
      }
      // A 0 is passed over without touching vorige or nieuweGroep, so "5|0,7" still links 7 to 5
      // as the first of a new group.
      if (nummer == 0) continue;
      if (KoppelKaart) KoppelKaart(static_cast<uint16_t>(nummer), static_cast<uint16_t>(vorige), !nieuweGroep);
      nieuweGroep = false;
      vorige = nummer;
    }
  }
}

// Works as a switch: during a period it ends that period. Otherwise the checks come first and the
// main window goes into measuring mode only when they have all passed, so a refusal needs no
// StopMeting.
void Tf_loko::but_activeerClick() {
  if (Meting.Actief()) {
    StopMeting();
    return;
  }
  if (!Bewerkt()) return;
  LeesMeetInstellingen();
  auto* mdi = u_f_mdi::f_mdi;
  const TMeetInstellingen& i = Meting.Inst;
  // mdi is tested first because the next terms call through it. With a length or scale of 0
  // Snelheid would give 0 for each run.
  if (!mdi || !mdi->GeefBezet(i.Bztm1) || !mdi->GeefBezet(i.Bztm2) || i.Lengte == 0 || u_varia::SnelSchaal == 0) {
    platform::Bericht("Basisgegevens voor snelheidsmeting zijn niet ingevuld!\nZie instellingen in menukeuze algemeen.",
                      platform::BerichtSoort::Fout);
    return;
  }
  if (DinamoTestkaartenNodig() && (u_varia::DinBlokkaarten.empty() || u_varia::DinBlokkaarten == "|")) {
    platform::Bericht(
        "Bij DINAMO moet ook zijn aangegeven welke blokkaarten aangestuurd moeten worden tijdens het meten van de "
        "snelheid. Deze blokkaarten moet je invullen bij \"instellingen per database\" in menu algemeen en dan kiezen "
        "voor \"speciaal digitaal systeem\"!",
        platform::BerichtSoort::Fout);
    return;
  }
  if (!CentraleAan(true)) {
    platform::Bericht("Centrale eenheid staat niet aan of er rijden nog andere treinen!", platform::BerichtSoort::Fout);
    return;
  }
  mdi->ZetSnelheidsmeting(true);
  SnelheidsMetingVenster = this;
  Meting.Schaal = u_varia::SnelSchaal;
  Meting.Stappen = SnelheidStappen();
  Meting.Stap = spn_sneldig->value();
  // Needed here because LeesMeetInstellingen fills the field with its signals blocked, so
  // spn_kmpuChange did not pass the target on.
  Meting.Doel = spn_kmpu->value();
  const uint8_t s = u_varia::DigitaalSysteem;
  Meting.KeerCommando = s == sys::kMarklin || (s == sys::kEditsPro && GekozenFormaat() == "EPO");
  Meting.Begin();
  if (u_varia::DigitaalSysteem == sys::kDinamo && !u_varia::IsWdqDatabase) DinamoTestkaarten(true);
  but_activeer->setText(platform::NaarQString("Handmatig invullen"));
  but_bepaalrichting->setEnabled(true);
  but_noodstop->setEnabled(true);
  but_schonen->setEnabled(false);
  but_startmeting->setEnabled(false);
  rbt_1meting->setChecked(true);
  ZetMeetFuncties(true);
}

// Does nothing when no period runs. Einde comes first because it sends the stop at once, while the
// Dinamo cards are still linked; ZetMeetFuncties at the end needs Actief() to be false to clear
// the boxes.
void Tf_loko::StopMeting() {
  if (!Meting.Actief()) return;
  Meting.Einde();
  if (SnelheidsMetingVenster == this) SnelheidsMetingVenster = nullptr;
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetSnelheidsmeting(false);
  if (u_varia::DigitaalSysteem == sys::kDinamo && !u_varia::IsWdqDatabase) DinamoTestkaarten(false);
  ResetMeetKnoppen();
  but_schonen->setEnabled(Bewerkt() && u_varia::DigitaalSysteem != sys::kDinamo && rbt_sneltreintype->isChecked());
  ZetMeetFuncties(false);
}

void Tf_loko::but_bepaalrichtingClick() {
  if (!Meting.Actief()) return;
  if (spn_sneldig->value() < 1) {
    platform::Bericht("Er is nog geen initiele snelheid gekozen!", platform::BerichtSoort::Fout);
    return;
  }
  // BepaalRichting keeps this value as the initial step, at which later positioning runs are
  // driven too.
  Meting.Stap = spn_sneldig->value();
  if (Meting.BepaalRichting()) but_bepaalrichting->setEnabled(false);
}

void Tf_loko::but_startmetingClick() {
  if (!Meting.Actief() || Meting.RitStand() != 0) return;
  Meting.Stap = spn_sneldig->value();
  Meting.Doel = spn_kmpu->value();
  // Read again here because Begin has set MetingenTot to false, and a radio button set by code
  // does not call SoortMetingClick.
  Meting.MetingenTot = rbt_metingentot->isChecked();
  if (!Meting.StartMetingen()) return;
  but_startmeting->setEnabled(false);
  rbt_1meting->setEnabled(false);
  rbt_metingentot->setEnabled(false);
  spn_kmpu->setEnabled(false);
}

// Stops the locomotive but keeps the period going. The measurement forgets at which detector the
// locomotive ended, so the direction has to be found again before measurements can start.
void Tf_loko::but_noodstopClick() {
  if (!Meting.Actief()) return;
  Meting.Noodstop();
  // As after the start of the period.
  but_bepaalrichting->setEnabled(true);
  but_noodstop->setEnabled(true);
  but_startmeting->setEnabled(false);
  rbt_1meting->setChecked(true);
  rbt_1meting->setEnabled(false);
  rbt_metingentot->setEnabled(false);
  spn_kmpu->setEnabled(false);
  ZetMeetFuncties(true);
}

void Tf_loko::SoortMetingClick() {
  Meting.MetingenTot = rbt_metingentot->isChecked();
  spn_kmpu->setEnabled(rbt_metingentot->isChecked() && rbt_metingentot->isEnabled());
}

void Tf_loko::spn_kmpuChange() {
  Meting.Doel = spn_kmpu->value();
  if (u_varia::IniFile) u_varia::IniFile->WriteInteger("Instellingen", "snel-kmpu", spn_kmpu->value());
}

// Sets the function boxes for the period. Outside a period n is 0, so all boxes are cleared and
// disabled. With Beginstand the usable ones take their state from the run record; without it they
// keep what the operator chose.
void Tf_loko::ZetMeetFuncties(bool Beginstand) {
  const bool periode = Meting.Actief();
  ToviComm::TToviCom* c = DigitaleCentrale();
  const int n = periode && c ? std::min<int>(c->GetMaxLocFuncties(GekozenFormaat()), 28) : 0;
  std::string stand;
  if (periode && Beginstand && u_f_mdi::f_mdi && HuidigRecord)
    if (u_lok::TLokRij* rij = u_f_mdi::f_mdi->ZoekLok(static_cast<const TFileLoko*>(HuidigRecord)->id))
      stand = rij->FunctieTekst;
  for (size_t i = 0; i < chk_lokf.size(); ++i) {
    QCheckBox* c2 = chk_lokf[i];
    const QSignalBlocker stil(c2);
    const bool aan = static_cast<int>(i) < n;
    c2->setEnabled(aan);
    if (!aan) {
      c2->setChecked(false);
    } else if (Beginstand) {
      // The run record's text holds pairs of a function letter and "1" or "0".
      const char letter = static_cast<char>('A' + i);
      // A letter missing from the text leaves its box off. "A1B0" puts box 1 on and box 2 off; a
      // last letter without a digit is ignored.
      bool staat = false;
      for (size_t p = 0; p + 1 < stand.size(); p += 2)
        if (stand[p] == letter) staat = stand[p + 1] == '1';
      c2->setChecked(staat);
    }
  }
  if (periode) chk_lokfClick();
}

// Builds a text of letter and digit for the functions the format offers: three functions with the
// second on give "A0B1C0". ZetFuncties ignores an unchanged text and otherwise has the current
// step sent again during a period.
void Tf_loko::chk_lokfClick() {
  ToviComm::TToviCom* c = DigitaleCentrale();
  const int n = c ? std::min<int>(c->GetMaxLocFuncties(GekozenFormaat()), 28) : 0;
  std::string tekst;
  for (int i = 0; i < n; ++i) {
    tekst += static_cast<char>('A' + i);
    tekst += chk_lokf[static_cast<size_t>(i)]->isChecked() ? '1' : '0';
  }
  Meting.ZetFuncties(tekst);
}

// The buttons put their commands in a queue that is emptied from here; without these turns the
// locomotive would not move and no detector would be read.
void Tf_loko::MeetCyclus() {
  if (!Meting.Actief()) return;
  Meting.Cyclus();
}

}  // namespace u_f_loko
