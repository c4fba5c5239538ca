// The page "Decoderstappen" of the locomotive editor: the decoder steps of a
// locomotive that drives with steps, and the speed test that drives it at
// one of them. On block-controlled systems the test runs through block
// cards: on HCCM the ticked cards take the test step from this window, on
// DINAMO the test track links the test block cards of the settings.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "ToviCheckListbox.h"
#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_loko.h"
#include "u_f_mdi.h"
#include "u_lok_centrale.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"

namespace u_f_loko {

namespace sys = u_systemen;
using u_varfil::TFileLoko;

namespace {

// Calls Bij when its object gets the focus.
class TFocusWachter : public QObject {
 public:
  // Ouder owns the watcher, so it is deleted together with that object and needs no delete of its
  // own.
  TFocusWachter(QObject* Ouder, std::function<void()> Bij) : QObject(Ouder), bij_(std::move(Bij)) {}
  bool eventFilter(QObject* Object, QEvent* Gebeurtenis) override {
    if (Gebeurtenis->type() == QEvent::FocusIn && bij_) bij_();
    // The base class returns false, so the focus event still reaches the watched object.
    return QObject::eventFilter(Object, Gebeurtenis);
  }

 private:
  std::function<void()> bij_;
};

QRadioButton* TestRadio(QWidget* Ouder, const char* Naam, const char* Tekst) {
  auto* r = new QRadioButton(platform::NaarQString(Tekst), Ouder);
  r->setObjectName(Naam);
  return r;
}

}  // namespace

// Builds the test group and the block card group and adds them to Vorm. The step spin boxes,
// chk_achteruit and cmb_stap must exist already, because their signals and events are connected
// here. The station hooks are set before the first display of the test state.
void Tf_loko::MaakTestGroep(QWidget* Pagina, QLayout* Vorm) {
  auto* groep = new QGroupBox(platform::NaarQString("Test snelheid"), Pagina);
  groep->setObjectName("grp_testsnelheid");
  auto* r = new QGridLayout(groep);
  // The column and the value are chosen apart.
  auto* kolom = new QWidget(groep);
  auto* kolomLaag = new QHBoxLayout(kolom);
  kolomLaag->setContentsMargins(0, 0, 0, 0);
  rbt_testvo = TestRadio(kolom, "rbt_testvo", "Vooruit");
  rbt_testac = TestRadio(kolom, "rbt_testac", "Achteruit");
  rbt_testvo->setChecked(true);
  kolomLaag->addWidget(rbt_testvo);
  kolomLaag->addWidget(rbt_testac);
  // Radio buttons under one parent exclude each other, hence a separate parent for the values.
  // Under a shared one, choosing the maximum would untick the direction.
  auto* waarde = new QWidget(groep);
  auto* waardeLaag = new QVBoxLayout(waarde);
  waardeLaag->setContentsMargins(0, 0, 0, 0);
  rbt_testmin = TestRadio(waarde, "rbt_testmin", "M&inimum snelheid");
  rbt_testgem = TestRadio(waarde, "rbt_testgem", "&Gemiddelde snelheid");
  rbt_testmax = TestRadio(waarde, "rbt_testmax", "&Maximum snelheid");
  rbt_teststart = TestRadio(waarde, "rbt_teststart", "Mi&nimale snelheid");
  rbt_testmin->setChecked(true);
  for (QRadioButton* b : {rbt_testmin, rbt_testgem, rbt_testmax, rbt_teststart}) waardeLaag->addWidget(b);
  but_testsnelheid = new QPushButton(platform::NaarQString("&Test snelheid"), groep);
  but_testsnelheid->setObjectName("but_testsnelheid");
  but_stoploc = new QPushButton(platform::NaarQString("&Stop locomotief"), groep);
  but_stoploc->setObjectName("but_stoploc");
  but_keerloc = new QPushButton(platform::NaarQString("&Keer locomotief"), groep);
  but_keerloc->setObjectName("but_keerloc");
  spn_verandersnel = new QWidget(groep);
  spn_verandersnel->setObjectName("spn_verandersnel");
  auto* verander = new QVBoxLayout(spn_verandersnel);
  verander->setContentsMargins(0, 0, 0, 0);
  but_verandersnelop = new QToolButton(spn_verandersnel);
  but_verandersnelop->setObjectName("but_verandersnelop");
  but_verandersnelop->setArrowType(Qt::UpArrow);
  but_verandersnelneer = new QToolButton(spn_verandersnel);
  but_verandersnelneer->setObjectName("but_verandersnelneer");
  but_verandersnelneer->setArrowType(Qt::DownArrow);
  verander->addWidget(but_verandersnelop);
  verander->addWidget(but_verandersnelneer);
  lbl_testsnelheid = new QLabel(groep);
  lbl_testsnelheid->setObjectName("lbl_testsnelheid");
  r->addWidget(kolom, 0, 0, 1, 3);
  r->addWidget(waarde, 1, 0, 3, 1);
  r->addWidget(spn_verandersnel, 1, 1, 2, 1);
  r->addWidget(but_testsnelheid, 1, 2);
  r->addWidget(but_stoploc, 2, 2);
  r->addWidget(but_keerloc, 3, 2);
  r->addWidget(lbl_testsnelheid, 4, 0, 1, 3);

  // The block cards.
  grp_blokkaart = new QGroupBox(platform::NaarQString("Blokkaart adres(sen)"), Pagina);
  grp_blokkaart->setObjectName("grp_blokkaart");
  auto* b = new QVBoxLayout(grp_blokkaart);
  lbl_blokkaartnoot = new QLabel(grp_blokkaart);
  lbl_blokkaartnoot->setObjectName("lbl_blokkaartnoot");
  b->addWidget(lbl_blokkaartnoot);
  pag_blokkaart = new QStackedWidget(grp_blokkaart);
  pag_blokkaart->setObjectName("pag_blokkaart");
  auto* hccm = new QWidget(pag_blokkaart);
  auto* hccmLaag = new QVBoxLayout(hccm);
  hccmLaag->addWidget(new QLabel(platform::NaarQString("HCCM Blokkaart"), hccm));
  chk_blokken = new TToviCheckListbox(hccm);
  chk_blokken->setObjectName("chk_blokken");
  hccmLaag->addWidget(chk_blokken);
  auto* dinamo = new QWidget(pag_blokkaart);
  auto* dinamoLaag = new QVBoxLayout(dinamo);
  dinamoLaag->addWidget(new QLabel(platform::NaarQString("DINAMO"), dinamo));
  chk_dintestkaarten = new QCheckBox(platform::NaarQString("Testtraject activeren"), dinamo);
  chk_dintestkaarten->setObjectName("chk_dintestkaarten");
  chk_dintestkaarten->setProperty("Tag", 1);
  dinamoLaag->addWidget(chk_dintestkaarten);
  auto* geen = new QWidget(pag_blokkaart);
  auto* geenLaag = new QVBoxLayout(geen);
  geenLaag->addWidget(new QLabel(platform::NaarQString("Geen bloksturing"), geen));
  // The order of adding fixes the page numbers that ToonBlokkaartPagina uses: 0 for HCCM, 1 for
  // DINAMO, 2 for no block control.
  pag_blokkaart->addWidget(hccm);
  pag_blokkaart->addWidget(dinamo);
  pag_blokkaart->addWidget(geen);
  b->addWidget(pag_blokkaart);
  lbl_bloksturingnoot = new QLabel(
      platform::NaarQString("Deze instelling is alleen maar van toepassing bij blokgestuurde systemen."), grp_blokkaart);
  lbl_bloksturingnoot->setObjectName("lbl_bloksturingnoot");
  lbl_bloksturingnoot->setWordWrap(true);
  b->addWidget(lbl_bloksturingnoot);

  // A form layout gets each group as a row across both of its columns; other layouts simply take
  // the widget.
  if (auto* vorm = qobject_cast<QFormLayout*>(Vorm)) {
    vorm->addRow(groep);
    vorm->addRow(grp_blokkaart);
  } else {
    Vorm->addWidget(groep);
    Vorm->addWidget(grp_blokkaart);
  }

  for (QObject* bron : std::initializer_list<QObject*>{but_testsnelheid, but_stoploc, rbt_testvo, rbt_testac,
                                                       rbt_testmin, rbt_testgem, rbt_testmax, rbt_teststart})
    if (auto* knop = qobject_cast<QAbstractButton*>(bron))
      connect(knop, &QAbstractButton::clicked, this, [this, bron] { ClickTestSnelheid(bron); });
  connect(but_verandersnelneer, &QToolButton::clicked, this, [this] { spn_verandersnelDownClick(); });
  connect(but_verandersnelop, &QToolButton::clicked, this, [this] { spn_verandersnelUpClick(); });
  connect(but_keerloc, &QPushButton::clicked, this, [this] { but_keerlocClick(); });
  connect(chk_achteruit, &QCheckBox::clicked, this, [this] { chk_snelandersClick(); });
  connect(spn_minsnlhdvo, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_minsnlhdvoChange(); });
  connect(spn_gemsnlhdvo, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_gemsnlhdvoChange(); });
  connect(spn_maxsnlhdvo, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_maxsnlhdvoChange(); });
  connect(chk_blokken, &QListWidget::itemChanged, this, [this] { chk_blokkenClickCheck(); });
  connect(chk_dintestkaarten, &QCheckBox::clicked, this, [this] { chk_dintestkaartenClick(); });
  cmb_stap->installEventFilter(new TFocusWachter(cmb_stap, [this] { cmb_stapEnter(); }));
  KoppelTestStation();
  ToonTestStand();
}

// Fills the hooks through which the rest of the page reaches the digital station. Their callers
// test whether a hook is set before they use it.
void Tf_loko::KoppelTestStation() {
  // Sends one step along one of three routes: outside DINAMO by format and decoder number, on
  // DINAMO with a WDQ database by decoder number without a block, and otherwise through a test
  // block card. Without a station or a current record nothing is sent.
  StuurStap = [this](int Stap, bool Vooruit, bool Licht) {
    ToviComm::TToviCom* c = DigitaleCentrale();
    const TFileLoko* r = static_cast<const TFileLoko*>(HuidigRecord);
    if (!c || !r) return;
    // The clamp comes before the narrowing, so 300 becomes 255 instead of wrapping to 44.
    const auto stap = static_cast<uint8_t>(std::clamp(Stap, 0, 255));
    const std::string& functies = Meting.Functies();
    if (u_varia::DigitaalSysteem != sys::kDinamo) {
      std::string resultaat;
      c->Locomotief(GekozenFormaat(), r->decodernr, stap, Licht, Vooruit, functies, "LENZ:ZETSTAP", resultaat);
    } else if (u_varia::IsWdqDatabase) {
      c->DinLocomotief(r->decodernr, stap, Licht, Vooruit,
                       static_cast<uint8_t>(u_varia::VexlySnelh ? u_varia::VexlyMStop : 0), functies);
    } else {
      const std::vector<std::vector<int>> kaarten = LeesTestkaarten(u_varia::DinBlokkaarten);
      // The first card of the first group carries the test; without one the number is 0.
      const int kaart = kaarten.empty() || kaarten[0].empty() ? 0 : kaarten[0][0];
      c->DinStuurBlok(static_cast<uint16_t>(kaart), r->decodernr, GekozenFormaat(), stap, Vooruit, Licht, functies, 0);
    }
  };
  StuurKeer = [this] {
    ToviComm::TToviCom* c = DigitaleCentrale();
    const TFileLoko* r = static_cast<const TFileLoko*>(HuidigRecord);
    if (c && r) c->KeerLocomotief(static_cast<uint8_t>(r->decodernr), chk_lichtaansturen->isChecked(), 0);
  };
  // The block cards through the station's services: unlinking downwards,
  // and the block wholly off.
  KoppelKaart = [](uint16_t Kaart, uint16_t Doel, bool Gelijk) {
    u_lok::CentraleDiensten().DinKoppelBlokkaart(Kaart, Doel, Gelijk);
  };
  OntkoppelKaart = [](uint16_t Kaart) { u_lok::CentraleDiensten().DinOntkoppelBlokkaart(Kaart, 1); };
  ZetKaartUit = [](uint16_t Kaart) { u_lok::CentraleDiensten().DinZetBlokUit(Kaart, 1); };
}

// ---- The decoder steps ----

void Tf_loko::ZetStapBereik() {
  // The steps of the format bound the seven step values; higher ones are
  // lowered.
  const std::string formaat = GekozenFormaat();
  // The lower bound of 1 leaves the spin boxes a usable maximum when the format yields no steps. A
  // forward value that is lowered here emits its change signal, so the backward value follows if
  // it has none of its own.
  const int S = std::max(1, FormaatStappen(formaat));
  for (QSpinBox* s : {spn_startsnlhd, spn_minsnlhdvo, spn_gemsnlhdvo, spn_maxsnlhdvo, spn_minsnlhdac, spn_gemsnlhdac,
                      spn_maxsnlhdac})
    s->setMaximum(S);
}

// Unticking overwrites the backward values with the forward ones, so ticking again does not bring
// the old ones back. While unticked they are read-only and follow through the three change
// handlers below.
void Tf_loko::chk_snelandersClick() {
  const bool eigen = chk_achteruit->isChecked();
  for (QSpinBox* s : {spn_minsnlhdac, spn_gemsnlhdac, spn_maxsnlhdac}) s->setReadOnly(!eigen);
  if (!eigen) {
    spn_minsnlhdac->setValue(spn_minsnlhdvo->value());
    spn_gemsnlhdac->setValue(spn_gemsnlhdvo->value());
    spn_maxsnlhdac->setValue(spn_maxsnlhdvo->value());
  }
  ToonTestStand();
}

// Without reverse steps of their own the backward values follow.
void Tf_loko::spn_minsnlhdvoChange() {
  if (!chk_achteruit->isChecked()) spn_minsnlhdac->setValue(spn_minsnlhdvo->value());
}
void Tf_loko::spn_gemsnlhdvoChange() {
  if (!chk_achteruit->isChecked()) spn_gemsnlhdac->setValue(spn_gemsnlhdvo->value());
}
void Tf_loko::spn_maxsnlhdvoChange() {
  if (!chk_achteruit->isChecked()) spn_maxsnlhdac->setValue(spn_maxsnlhdvo->value());
}

// ---- Entering the format combo ----

void Tf_loko::cmb_stapEnter() {
  // Reads the number of steps from the decoder to propose a format, but only while editing, with
  // no format chosen yet and with formats to choose from. An existing choice is thus never
  // overwritten.
  if (!Bewerkt() || cmb_stap->currentIndex() >= 0 || cmb_stap->count() == 0) return;
  const uint8_t s = u_varia::DigitaalSysteem;
  const bool loconet = s == sys::kLoconet || (s == sys::kIntellibox && u_varia::IbLoconet);
  if (!(s == sys::kIntellibox || loconet || s == sys::kMassoth)) return;
  // The connection is checked before anything is read, and both hooks may be unset.
  if (!Verbonden || !Verbonden(true) || !LeesStappen) return;
  const int n = LeesStappen(static_cast<uint16_t>(spn_decoder->value()));
  // Without a usable answer the combo stays empty, as it does when no format has that number of
  // steps.
  if (n <= 0) return;
  // The first format with the same number of steps wins; the count alone cannot tell two such
  // formats apart.
  for (int i = 0; i < cmb_stap->count(); ++i)
    if (FormaatStappen(cmb_stap->itemData(i).toString().toStdString()) == n) {
      cmb_stap->setCurrentIndex(i);
      return;
    }
}

// ---- The block cards ----

void Tf_loko::ToonBlokkaartPagina() {
  // Adapts the block card group to the digital system and refills the card list. A block system
  // other than DINAMO gets the HCCM page; without block control the third page is shown.
  const uint8_t s = u_varia::DigitaalSysteem;
  const bool blok = u_varia::BlokSysteem;
  const bool hccm = blok && s != sys::kDinamo;
  const bool dinamo = blok && s == sys::kDinamo;
  pag_blokkaart->setCurrentIndex(hccm ? 0 : dinamo ? 1 : 2);
  chk_blokken->setVisible(hccm);
  lbl_bloksturingnoot->setVisible(s != sys::kDinamo);
  lbl_blokkaartnoot->setText(platform::NaarQString(hccm ? "Voor HCCM" : dinamo ? "Voor DINAMO" : "Voor blokgestuurd systeem"));
  const char* titel = "Blokkaart adres(sen)";
  if (s == sys::kDinamo) titel = u_varia::DinVersie >= 30 ? "TM-H adres(sen)" : "TM51-S adres(sen)";
  grp_blokkaart->setTitle(platform::NaarQString(titel));
  // Adding cards may emit itemChanged, and during a test chk_blokkenClickCheck would then write
  // the ticks of a half-filled list to the detectors.
  const QSignalBlocker stil(chk_blokken);
  chk_blokken->clear();
  if (hccm) {
    std::vector<std::string> kaarten;
    u_prcfil::BepaalBlokAansturing(s, &kaarten);
    for (const std::string& k : kaarten) chk_blokken->VoegToe(k);
  }
}

void Tf_loko::chk_blokkenClickCheck() {
  // A card ticked or unticked while a test runs follows at once.
  if (!testLoopt_ || !u_varia::BlokSysteem || !u_f_mdi::f_mdi) return;
  // The signal does not pass on which card changed, so all of them are written again. The card
  // number is the leading number of the item's text; a card without a detector is skipped.
  for (int i = 0; i < chk_blokken->count(); ++i)
    if (u_varrdn::TBezetmelder* m =
            u_f_mdi::f_mdi->ZoekBezetmelder(std::atoi(platform::NaarAnsi(chk_blokken->item(i)->text()).c_str()), 1))
      m->HandTest = chk_blokken->IsAangevinkt(i);
}

// ---- The DINAMO test track ----

void Tf_loko::chk_dintestkaartenClick() {
  // Switches the test track on or off from the tick box. Each refusal unticks the box again;
  // setChecked emits no clicked signal, so this handler is not entered a second time.
  if (!chk_dintestkaarten->isChecked()) {
    ZetTestTraject(false);
    return;
  }
  // A lone "|" is a setting without any card and counts as empty.
  if (u_varia::DinBlokkaarten.empty() || u_varia::DinBlokkaarten == "|") {
    chk_dintestkaarten->setChecked(false);
    platform::Bericht(
        "Bij DINAMO moet ook zijn aangegeven welke blokkaarten aangestuurd moeten worden tijdens het testen van de "
        "snelheid. Deze blokkaarten moet je invullen bij \"instellingen per database\" in menu algemeen en dan kiezen "
        "voor \"speciaal digitaal systeem\"!",
        platform::BerichtSoort::Fout);
    return;
  }
  if (!CentraleAan(true)) {
    chk_dintestkaarten->setChecked(false);
    platform::Bericht("Centrale eenheid staat niet aan of er rijden nog andere treinen!", platform::BerichtSoort::Fout);
    return;
  }
  ZetTestTraject(true);
}

void Tf_loko::ZetTestTraject(bool Aan) {
  // Switching on blocks the operation before the cards are linked. Switching off runs the other
  // way round: stop the locomotive, unlink the card, then release the operation.
  if (Aan) {
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetBedieningGeblokkeerd(true);
    DinamoTestkaarten(true);
    return;
  }
  // The locomotive on the track stops before its card lets go.
  if (testLoopt_) ResetTest(false);
  // Only the first card of the first group is unlinked here, the same one StuurStap drives. Number
  // 0 stands for no card.
  const auto groepen = LeesTestkaarten(u_varia::DinBlokkaarten);
  if (!groepen.empty() && !groepen[0].empty() && groepen[0][0] != 0 && OntkoppelKaart)
    OntkoppelKaart(static_cast<uint16_t>(groepen[0][0]));
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetBedieningGeblokkeerd(false);
}

// ---- The test drive ----

QSpinBox* Tf_loko::GekozenTestSpin() const {
  // The start step has no backward counterpart, so the column does not matter for it.
  if (rbt_teststart->isChecked()) return spn_startsnlhd;
  // Without reverse steps of their own the backward values are the forward ones.
  const bool ac = rbt_testac->isChecked() && chk_achteruit->isChecked();
  if (rbt_testgem->isChecked()) return ac ? spn_gemsnlhdac : spn_gemsnlhdvo;
  if (rbt_testmax->isChecked()) return ac ? spn_maxsnlhdac : spn_maxsnlhdvo;
  // The minimum is what remains when none of the other three is chosen.
  return ac ? spn_minsnlhdac : spn_minsnlhdvo;
}

// Gives the step and direction to send while a test runs. When it returns false it leaves both
// arguments unwritten, so callers must give them values beforehand or afterwards.
bool Tf_loko::GeefTestRit(uint8_t& Stap, uint8_t& Richting) const {
  if (!testLoopt_) return false;
  int stap = testStap_;
  // On "DA" the chosen step is looked up in the calibrated table: step 5 with 22 in the fifth
  // place sends 22. Steps outside 1 to 31 pass unchanged.
  if (DinamoDa() && stap >= 1 && stap <= 31) stap = snelheden_[static_cast<size_t>(stap - 1)];
  Stap = static_cast<uint8_t>(std::clamp(stap, 0, 255));
  Richting = testVooruit_ ? 1 : 0;
  return true;
}

// Handles the test and stop buttons as well as the radio buttons. The two buttons need a station
// that is on and report it when it is not; a radio button only changes the choice and stays
// silent.
void Tf_loko::ClickTestSnelheid(QObject* Bron) {
  const bool test = Bron == but_testsnelheid;
  const bool stop = Bron == but_stoploc;
  if ((test || stop) && !CentraleAan(false)) {
    platform::Bericht("Centrale eenheid staat niet aan!", platform::BerichtSoort::Fout);
    return;
  }
  if (test && u_varia::DigitaalSysteem == sys::kDinamo && !u_varia::IsWdqDatabase && !chk_dintestkaarten->isChecked()) {
    platform::Bericht("Testtraject is niet geactiveerd!", platform::BerichtSoort::Fout);
    return;
  }
  // The test button starts, the stop button ends, and a radio button keeps the state as it was.
  // Choosing the maximum during a test therefore takes its value over at once, while at rest the
  // step stays 0.
  testLoopt_ = test || (!stop && testLoopt_);
  testStap_ = testLoopt_ ? GekozenTestSpin()->value() : 0;
  // With reverse steps of their own the column chooses the direction.
  if (chk_achteruit->isChecked()) testVooruit_ = !rbt_testac->isChecked();
  // Block cards: the ticked ones drive at the test step.
  if (test && u_varia::BlokSysteem && u_f_mdi::f_mdi)
    for (int i = 0; i < chk_blokken->count(); ++i)
      if (u_varrdn::TBezetmelder* m = u_f_mdi::f_mdi->ZoekBezetmelder(
              std::atoi(platform::NaarAnsi(chk_blokken->item(i)->text()).c_str()), 1))
        m->HandTest = chk_blokken->IsAangevinkt(i);
  ToonTestStand();
  // This also runs when no test is going on, and then sends step 0. That is how the stop button
  // halts the locomotive.
  if (CentraleAan(false)) ZendTestStap();
}

void Tf_loko::ZendTestStap() {
  if (!StuurStap) return;
  uint8_t stap = 0, richting = 1;
  // Without a running test the step becomes 0, but the direction last used is kept, so that a stop
  // does not also turn the locomotive round.
  if (!GeefTestRit(stap, richting)) {
    stap = 0;
    richting = testVooruit_ ? 1 : 0;
  }
  const bool wdqDinamo = u_varia::DigitaalSysteem == sys::kDinamo && u_varia::IsWdqDatabase;
  // The light is only asked for while driving, and never on DINAMO with a WDQ database.
  const bool licht = stap != 0 && chk_lichtaansturen->isChecked() && !wdqDinamo;
  StuurStap(stap, richting == 1, licht);
}

void Tf_loko::ToonTestStand() {
  // The label is made in MaakTestGroep; before that there is nothing to show.
  if (!lbl_testsnelheid) return;
  std::string tekst = " Snelheid: " + std::to_string(testStap_);
  // On "DA" the step really sent is added, such as "5(=22)".
  if (DinamoDa()) {
    uint8_t stap = 0, richting = 1;
    if (!GeefTestRit(stap, richting)) stap = 0;
    tekst += "(=" + std::to_string(stap) + ")";
  }
  tekst += testVooruit_ ? " vooruit" : " achteruit";
  lbl_testsnelheid->setText(platform::NaarQString(tekst));
  but_testsnelheid->setEnabled(!testLoopt_);
  but_stoploc->setEnabled(testLoopt_);
  // The arrows change the speed of a test under way, so they need a step other than 0.
  spn_verandersnel->setEnabled(testStap_ != 0);
  // Turning round is only possible at rest, and only without separate backward steps, because with
  // those the column sets the direction.
  but_keerloc->setEnabled(!testLoopt_ && !chk_achteruit->isChecked());
}

// Moves the chosen value by Delta, restores the order around it and drives at the result. With
// minimum 5, average 5 and maximum 8, raising the minimum to 6 lifts the average to 6 and leaves
// the maximum alone.
void Tf_loko::VeranderTestWaarde(int Delta) {
  QSpinBox* gekozen = GekozenTestSpin();
  const int S = std::max(1, FormaatStappen(GekozenFormaat()));
  gekozen->setValue(std::clamp(gekozen->value() + Delta, 1, S));
  // Start <= minimum <= average <= maximum: the neighbours of the changed
  // value move along in its column, and a start that moved binds both.
  const std::array<QSpinBox*, 4> kolommen[2] = {{spn_startsnlhd, spn_minsnlhdvo, spn_gemsnlhdvo, spn_maxsnlhdvo},
                                                 {spn_startsnlhd, spn_minsnlhdac, spn_gemsnlhdac, spn_maxsnlhdac}};
  for (const auto& kolom : kolommen) {
    const auto plaats = std::find(kolom.begin(), kolom.end(), gekozen);
    // A forward or backward value occurs in one column only, while the start step is in both.
    if (plaats == kolom.end()) continue;
    const size_t i = static_cast<size_t>(plaats - kolom.begin());
    for (size_t j = i + 1; j < kolom.size(); ++j)
      if (kolom[j]->value() < kolom[j - 1]->value()) kolom[j]->setValue(kolom[j - 1]->value());
    // Downwards the lower neighbours give way: an average lowered to 4 takes a minimum of 5 down
    // to 4, and a start of 5 as well.
    for (size_t j = i; j-- > 0;)
      if (kolom[j]->value() > kolom[j + 1]->value()) kolom[j]->setValue(kolom[j + 1]->value());
  }
  // A last pass upwards also orders the column that does not hold the chosen value. With start 4
  // and backward values 3, 6 and 10, the 3 becomes 4.
  for (const auto& kolom : kolommen)
    for (size_t j = 1; j < kolom.size(); ++j)
      if (kolom[j]->value() < kolom[j - 1]->value()) kolom[j]->setValue(kolom[j - 1]->value());
  // Going through the test button's own path sends the new value at once, under the same
  // conditions and messages as a click.
  ClickTestSnelheid(but_testsnelheid);
}

void Tf_loko::spn_verandersnelDownClick() { VeranderTestWaarde(-1); }
void Tf_loko::spn_verandersnelUpClick() { VeranderTestWaarde(1); }

// Turns the direction kept for the test. Märklin, and EditsPro with format "EPO", get a reversing
// command at once; elsewhere the new direction goes out with the next step sent.
void Tf_loko::but_keerlocClick() {
  testVooruit_ = !testVooruit_;
  const uint8_t s = u_varia::DigitaalSysteem;
  if ((s == sys::kMarklin || (s == sys::kEditsPro && GekozenFormaat() == "EPO")) && StuurKeer) StuurKeer();
  ToonTestStand();
}

void Tf_loko::ResetTest(bool TrajectUit) {
  // A locomotive still driving at a test step stops.
  const bool liep = testLoopt_;
  // The state is cleared before sending: GeefTestRit then returns false and ZendTestStap sends
  // step 0. With the station off nothing is sent, but the state is reset all the same.
  testLoopt_ = false;
  testStap_ = 0;
  if (liep && CentraleAan(false)) ZendTestStap();
  if (TrajectUit && chk_dintestkaarten && chk_dintestkaarten->isChecked()) {
    chk_dintestkaarten->setChecked(false);
    // Unticking from code does not trigger the click handler, so the track is released here. The
    // test is already marked as ended, so ZetTestTraject does not call this method again.
    ZetTestTraject(false);
  }
  ToonTestStand();
}

}  // namespace u_f_loko
