/*
 * Runs a wizard that reads and programs Selectrix parts through the central unit, with a group of
 * pages for each kind of part. ButNavClick drives it: it reads the part before showing its values,
 * writes them on the next step, and moves on or reports the error text returned. Loco and coach
 * decoders are programmed through a command and a status address of the central unit, in the order
 * start, read or write, and end. Function decoders and detectors are read and written directly at
 * the low addresses, and Rautenhaus parts follow a short string of command letters. The waits
 * handle events so that the user can cancel; done() then sets afgebroken_, which ends the loops
 * and blocks further pages and messages. Without a real port, reads give fixed values and writes
 * do nothing, so the pages can still be walked through.
 */
#include "u_f_strx.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_wizard.h"

namespace u_f_strx {

namespace {

// Addresses of the central unit while it programs a loco or coach decoder.
constexpr int kStrxData1 = 104;
constexpr int kStrxData2 = 105;
// StartProg, LeesDecoder, VoerProgUit and StopProg write their commands here and then follow the
// result at the status address.
constexpr int kStrxOpdracht = 106;
constexpr int kStrxStatus = 109;
// Commands on 106.
constexpr uint8_t kStrxStart = 64;
constexpr uint8_t kStrxLees = 193;
constexpr uint8_t kStrxSchrijf = 201;
constexpr uint8_t kStrxVervolg = 129;
constexpr uint8_t kStrxEinde = 0;
// Status bits of 109.
constexpr uint8_t kStrxSpanning = 0x80;
constexpr uint8_t kStrxProgModus = 0x40;
constexpr uint8_t kStrxGereed = 0x20;

// The Max values limit a whole loop, measured from its start, while kStrxPollMs and kStrxKortMs
// are the pauses within or after one action.
constexpr int kStrxStabielMs = 500;
constexpr int kStrxPollMs = 250;
constexpr int kStrxPollMaxMs = 3000;
constexpr int kStrxInitMaxMs = 2000;
constexpr int kStrxToetsMaxMs = 3000;
constexpr int kStrxKortMs = 25;

// The fixed replies without a real link.
uint8_t StrxVasteWaarde(int adres) {
  // These values go through the same decoding as real ones: 255 sets all eight outputs to "Duur",
  // 3 is an impulse of 0.24 seconds, and 31 on 104 gives impulse width 1, mass simulation 3 and
  // maximum speed 7.
  switch (adres) {
    case 0: return 20;
    case 1: return 255;
    case 2: return 21;
    case 3: return 3;
    case kStrxData1: return 31;
    case kStrxData2: return 13;
    default: return 0;
  }
}

// The wiring pattern of the Rautenhaus loco extras: the position of the
// three-letter text (motor, light, rails wrongly connected).
constexpr const char* kStrxAansluitingen[] = {"--x", "x-x", "-xx", "xxx", "---", "x--", "-x-", "xx-"};

std::string StrxNietStabiel(int adres) {
  return "Geen stabiel antwoord van de centrale eenheid op adres " + std::to_string(adres) + "!";
}

QString StrxQ(const char* tekst) { return platform::NaarQString(tekst); }

// Tekst goes into the choice list, Omschrijving is shown below it, and Opdracht holds the letters
// that VoerUitRautenhaus carries out.
struct TStrxKeuze {
  const char* Tekst;
  const char* Omschrijving;
  const char* Opdracht;
};

const char* const kStrxDuurNiet = "Duurstroom afwisselend; niet opslaan";
const char* const kStrxDuurNietApart = "Duurstroom per uitgang afzonderlijk; niet opslaan";
const char* const kStrxDuurWel = "Duurstroom afwisselend; wel opslaan";
const char* const kStrxDuurWelApart = "Duurstroom per uitgang afzonderlijk; wel opslaan";
const char* const kStrxImpNietGeen = "Impulsstroom afwisselend; niet opslaan; geen terugmelding";
const char* const kStrxImpNietWel = "Impulsstroom afwisselend; niet opslaan; wel terugmelding";
const char* const kStrxImpWelGeen = "Impulsstroom afwisselend; wel opslaan; geen terugmelding";
const char* const kStrxImpWelWel = "Impulsstroom afwisselend; wel opslaan; wel terugmelding";
const char* const kStrxGeenVertraging = "Geen vertraging bij vrijgave";
const char* const kStrxVertraging = "Vertraging bij vrijgave (+/- 1 sec)";

}  // namespace

// ---- Construction ----

Tf_strx::Tf_strx(QWidget* Ouder, ToviComm::TToviCom* Com) : QDialog(Ouder), com_(Com) {
  setWindowTitle(StrxQ("Programmering Selectrix onderdelen"));
  setModal(true);
  auto* hoofd = new QVBoxLayout(this);
  nbk_pagina = new QStackedWidget(this);
  hoofd->addWidget(nbk_pagina);

  // The titles and the names below must follow the order of the sp page numbers, since the loop
  // uses one index for the title, the name and the place in nbk_pagina.
  static const char* const kTitels[spAantal] = {
      "Programmeren Selectrix onderdelen",
      "Functiedecoder (1-3)", "Functiedecoder (2-3)", "Functiedecoder (3-3)",
      "Locdecoder (1-3)", "Locdecoder (2-3)", "Locdecoder (3-3)",
      "Bezetmelder(1-3)", "Bezetmelder (2-3)", "Bezetmelder (3-3)",
      "Handregelaar (1-3)", "Handregelaar (2-3)", "Handregelaar (3-3)",
      "Rijtuigdecoder (1-3)", "Rijtuigdecoder (2-3)", "Rijtuigdecoder (3-3)",
      "Rautenhaus (1-4)", "Rautenhaus (2-4)", "Rautenhaus (3-4)", "Rautenhaus (4-4)"};
  static const char* const kNamen[spAantal] = {
      "StartPag", "FunctieDecoder1", "FunctieDecoder2", "FunctieDecoder3", "LocDecoder1", "LocDecoder2",
      "LocDecoder3", "Bezetmelder1", "Bezetmelder2", "Bezetmelder3", "HandRegelaar1", "HandRegelaar2",
      "HandRegelaar3", "RijtuigDec1", "RijtuigDec2", "RijtuigDec3", "Rautenhaus1", "Rautenhaus2",
      "Rautenhaus3", "Rautenhaus4"};
  std::array<QVBoxLayout*, spAantal> lay{};
  for (int i = 0; i < spAantal; ++i) {
    auto* p = new QWidget(nbk_pagina);
    p->setObjectName(kNamen[i]);
    lay[i] = new QVBoxLayout(p);
    lbl_titel[i] = new QLabel(StrxQ(kTitels[i]), p);
    QFont f = lbl_titel[i]->font();
    f.setBold(true);
    lbl_titel[i]->setFont(f);
    lay[i]->addWidget(lbl_titel[i]);
    paginas_[i] = p;
    nbk_pagina->addWidget(p);
  }
  auto tekst = [&](int pagina, const char* t) {
    auto* l = new QLabel(StrxQ(t), paginas_[pagina]);
    l->setWordWrap(true);
    lay[pagina]->addWidget(l);
    return l;
  };
  // The grid is added below what the page already holds, so the order of the calls to tekst and
  // rooster sets the order on the screen.
  auto rooster = [&](int pagina) {
    auto* r = new QGridLayout();
    lay[pagina]->addLayout(r);
    return r;
  };
  auto spin = [&](int pagina, int min, int max) {
    auto* s = new QSpinBox(paginas_[pagina]);
    s->setRange(min, max);
    return s;
  };
  auto tijdSpin = [&](int pagina) {
    auto* s = new QDoubleSpinBox(paginas_[pagina]);
    s->setDecimals(2);
    // One click is one unit of the stored byte, so stepping from 0 lands on values that can be
    // stored exactly.
    s->setSingleStep(0.08);
    // A byte of 80 ms units: 255 is 20.4 seconds.
    s->setRange(0.0, 20.4);
    s->setSuffix(StrxQ(" sec"));
    return s;
  };
  // The buddy makes the letter after & in the text a shortcut to that field, so a text with &
  // needs a field in voor.
  auto label = [&](int pagina, const char* t, QWidget* voor) {
    auto* l = new QLabel(StrxQ(t), paginas_[pagina]);
    if (voor) l->setBuddy(voor);
    return l;
  };

  // Page 0.
  tekst(spStart, "Met deze wizard worden de instellingen van Selectrix onderdelen uitgelezen en geprogrammeerd. "
                 "Tijdens het programmeren mag er geen spanning op de baan staan.");
  // The group lets one choice at a time be checked. FormShow asks it whether there is a choice at
  // all.
  grp_soort_ = new QButtonGroup(this);
  rbt_functiedec = new QRadioButton(StrxQ("&Functiedecoder"), paginas_[spStart]);
  rbt_locdec = new QRadioButton(StrxQ("&Locdecoder"), paginas_[spStart]);
  rbt_bezetmelder = new QRadioButton(StrxQ("&Bezetmelder"), paginas_[spStart]);
  rbt_handregelaar = new QRadioButton(StrxQ("&Handregelaar (HCCM)"), paginas_[spStart]);
  rbt_rijtuigdec = new QRadioButton(StrxQ("&Rijtuigdecoder"), paginas_[spStart]);
  rbt_rautenhaus = new QRadioButton(StrxQ("R&autenhaus onderdelen"), paginas_[spStart]);
  for (QRadioButton* r :
       {rbt_functiedec, rbt_locdec, rbt_bezetmelder, rbt_handregelaar, rbt_rijtuigdec, rbt_rautenhaus}) {
    grp_soort_->addButton(r);
    lay[spStart]->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this] { DecSoortClick(); });
  }

  // Function decoder.
  tekst(spFunctie1, "Druk op het kleine knopje van de functiedecoder, zodat het lampje gaat branden. "
                    "De decoder staat dan in de programmeermode. Kies daarna \"Volgende >\".");
  {
    auto* r = rooster(spFunctie2);
    // 111 is the widest range; FormShow lowers the maximum to 103 when DigitaalSysteem is 1.
    spn_funcadres = spin(spFunctie2, 0, 111);
    spn_funcimpuls = tijdSpin(spFunctie2);
    spn_funcmeldadres = spin(spFunctie2, 0, 111);
    r->addWidget(label(spFunctie2, "&Adresnummer", spn_funcadres), 0, 0);
    r->addWidget(spn_funcadres, 0, 1);
    r->addWidget(label(spFunctie2, "&Impulstijd", spn_funcimpuls), 1, 0);
    r->addWidget(spn_funcimpuls, 1, 1);
    r->addWidget(label(spFunctie2, "&Terugmeldadres", spn_funcmeldadres), 2, 0);
    r->addWidget(spn_funcmeldadres, 2, 1);
    static const char* const kUitgangen[8] = {"Uitgang &1", "Uitgang &2", "Uitgang &3", "Uitgang &4",
                                              "Uitgang &5", "Uitgang &6", "Uitgang &7", "Uitgang &8"};
    for (int i = 0; i < 8; ++i) {
      cmb_betriebsart[i] = new QComboBox(paginas_[spFunctie2]);
      cmb_betriebsart[i]->addItem(StrxQ("Impuls"));
      cmb_betriebsart[i]->addItem(StrxQ("Duur"));
      // Puts the outputs in two blocks of four rows. Output 6 has i = 5, so it stands in row 1,
      // with its label in column 4 and its box in column 5.
      r->addWidget(label(spFunctie2, kUitgangen[i], cmb_betriebsart[i]), i % 4, 2 + 2 * (i / 4));
      r->addWidget(cmb_betriebsart[i], i % 4, 3 + 2 * (i / 4));
    }
    but_dec63 = new QPushButton(StrxQ("Decoder63"), paginas_[spFunctie2]);
    r->addWidget(but_dec63, 3, 1);
    connect(but_dec63, &QPushButton::clicked, this, [this] { but_dec63Click(); });
  }
  tekst(spFunctie3, "De functiedecoder is geprogrammeerd.");

  // Loco decoder.
  tekst(spLoc1, "Zet alleen de te programmeren locomotief op het programmeerspoor. Kies daarna \"Volgende >\".");
  {
    auto* r = rooster(spLoc2);
    // 105 holds the address in bits 6..0; bit 7 is the stop place.
    spn_locadres = spin(spLoc2, 0, 127);
    // Shown as 1 to 4 but stored as 0 to 3 in two bits; LeesLocDecoder adds the one and LocByte104
    // takes it off.
    spn_locimpuls = spin(spLoc2, 1, 4);
    spn_maxsnel = spin(spLoc2, 0, 7);
    spn_massasim = spin(spLoc2, 0, 7);
    cmb_haltestop = new QComboBox(paginas_[spLoc2]);
    cmb_haltestop->addItem(StrxQ("1e stopplaats"));
    cmb_haltestop->addItem(StrxQ("2e stopplaats"));
    r->addWidget(label(spLoc2, "A&dres", spn_locadres), 0, 0);
    r->addWidget(spn_locadres, 0, 1);
    r->addWidget(label(spLoc2, "&Impulsbreedte", spn_locimpuls), 1, 0);
    r->addWidget(spn_locimpuls, 1, 1);
    r->addWidget(label(spLoc2, "&Maximumsnelheid", spn_maxsnel), 2, 0);
    r->addWidget(spn_maxsnel, 2, 1);
    r->addWidget(label(spLoc2, "Ma&ssa simulatie", spn_massasim), 3, 0);
    r->addWidget(spn_massasim, 3, 1);
    r->addWidget(label(spLoc2, "Stopplaats bij remdiode", cmb_haltestop), 4, 0);
    r->addWidget(cmb_haltestop, 4, 1);
    chk_rautdecoder = new QCheckBox(StrxQ("Rautenhausdecoder (aanvullende opties)"), paginas_[spLoc2]);
    r->addWidget(chk_rautdecoder, 5, 0, 1, 2);
    auto* verkeerd = new QGroupBox(StrxQ("Verkeerd aangesloten"), paginas_[spLoc2]);
    auto* vl = new QHBoxLayout(verkeerd);
    chk_rlocmotor = new QCheckBox(StrxQ("Motor"), verkeerd);
    chk_rloklicht = new QCheckBox(StrxQ("Licht"), verkeerd);
    chk_rlokrails = new QCheckBox(StrxQ("Rails"), verkeerd);
    for (QCheckBox* c : {chk_rlocmotor, chk_rloklicht, chk_rlokrails}) vl->addWidget(c);
    r->addWidget(verkeerd, 6, 0, 1, 2);
    cmb_rlokdiode = new QComboBox(paginas_[spLoc2]);
    cmb_rlokdiode->addItem(StrxQ("Overal"));
    cmb_rlokdiode->addItem(StrxQ("Alleen bij remdiode"));
    cmb_rlokmotor = new QComboBox(paginas_[spLoc2]);
    for (const char* t : {"Zeer hard", "Hard", "Zacht", "Zeer zacht"}) cmb_rlokmotor->addItem(StrxQ(t));
    cmb_rlokmotor->setCurrentIndex(2);
    r->addWidget(label(spLoc2, "Aanvulling remdiode", cmb_rlokdiode), 7, 0);
    r->addWidget(cmb_rlokdiode, 7, 1);
    r->addWidget(label(spLoc2, "Extra motorregeling", cmb_rlokmotor), 8, 0);
    r->addWidget(cmb_rlokmotor, 8, 1);
    connect(chk_rautdecoder, &QCheckBox::toggled, this, [this] { chk_rautdecoderClick(); });
    // The signal comes only when the box changes, so this first call is needed to disable the
    // extra options at the start.
    chk_rautdecoderClick();
  }
  tekst(spLoc3, "De locdecoder is geprogrammeerd. Vergeet niet het adres ook in de gegevens van Zorvalen aan "
                "te passen.");

  // Occupancy detector.
  tekst(spBezet1, "Kies het type bezetmelder en druk op het kleine knopje van de bezetmelder, zodat het lampje "
                  "gaat branden. Kies daarna \"Volgende >\".");
  grp_bezet_ = new QButtonGroup(this);
  rbt_bztall = new QRadioButton(StrxQ("Alle andere bezetmelders"), paginas_[spBezet1]);
  rbt_bzt66844 = new QRadioButton(StrxQ("Selectrix bezetmelder 66844"), paginas_[spBezet1]);
  for (QRadioButton* r : {rbt_bztall, rbt_bzt66844}) {
    grp_bezet_->addButton(r);
    lay[spBezet1]->addWidget(r);
  }
  {
    auto* r = rooster(spBezet2);
    spn_bezetadres = spin(spBezet2, 0, 111);
    spn_bezettijd = tijdSpin(spBezet2);
    lbl_bezettijd = label(spBezet2, "&Vertragingstijd", spn_bezettijd);
    r->addWidget(label(spBezet2, "A&dres", spn_bezetadres), 0, 0);
    r->addWidget(spn_bezetadres, 0, 1);
    r->addWidget(lbl_bezettijd, 1, 0);
    r->addWidget(spn_bezettijd, 1, 1);
  }
  tekst(spBezet3, "De bezetmelder is geprogrammeerd.");

  // Hand controller.
  tekst(spHand1, "Zet de adresschakelaars van de handregelaar op 00 en geef het adres van de virtuele "
                 "locomotief op.");
  {
    auto* r = rooster(spHand1);
    spn_handregelaar = spin(spHand1, 0, 111);
    r->addWidget(label(spHand1, "Adres virtuele locomotief", spn_handregelaar), 0, 0);
    r->addWidget(spn_handregelaar, 0, 1);
  }
  tekst(spHand2, "Druk nu twee keer op de set-toets van de handregelaar. Kies daarna \"Volgende >\".");
  tekst(spHand3, "De handregelaar is geprogrammeerd.");

  // Coach decoder.
  tekst(spRijtuig1, "Zet alleen het te programmeren rijtuig op het programmeerspoor. Kies daarna \"Volgende >\".");
  {
    auto* r = rooster(spRijtuig2);
    spn_rijtuigdecadres = spin(spRijtuig2, 0, 127);
    r->addWidget(label(spRijtuig2, "A&dres", spn_rijtuigdecadres), 0, 0);
    r->addWidget(spn_rijtuigdecadres, 0, 1);
    grp_rijtuig_ = new QButtonGroup(this);
    static const char* const kModes[3] = {"Locomotief mode", "Functie mode (onderste helft 1-4)",
                                          "Functie mode (bovenste helft 5-8)"};
    for (int i = 0; i < 3; ++i) {
      rbt_rijtuigmode[i] = new QRadioButton(StrxQ(kModes[i]), paginas_[spRijtuig2]);
      // The ids 1 to 3 are the mode numbers that RijtuigByte104 puts in the byte. QButtonGroup
      // gives -1 when no mode is checked.
      grp_rijtuig_->addButton(rbt_rijtuigmode[i], i + 1);
      r->addWidget(rbt_rijtuigmode[i], i + 1, 0, 1, 2);
    }
  }
  tekst(spRijtuig3, "De rijtuigdecoder is geprogrammeerd. Vergeet niet het adres ook in de gegevens van Zorvalen "
                    "aan te passen.");

  // Rautenhaus parts.
  tekst(spRaut1, "Kies het te programmeren Rautenhaus onderdeel.");
  cmb_rautonderdeel = new QComboBox(paginas_[spRaut1]);
  // The positions are used as numbers elsewhere: VulRautKeuzes chooses its table by them, and
  // cmb_rautkeuzeChange treats 3 and 4 as detectors. A new part in the middle would shift both.
  for (const char* t : {"Kies type uit", "SLX808 (Functionsdecoder)", "SLX826 (Functionsdecoder)",
                        "SLX818 (Besetztmelder (8))", "SLX816 (Bezetztmelder (16))", "SLX828 (Weichenmotordecoder)"})
    cmb_rautonderdeel->addItem(StrxQ(t));
  lay[spRaut1]->addWidget(cmb_rautonderdeel);
  {
    auto* r = rooster(spRaut2);
    cmb_rautkeuze = new QComboBox(paginas_[spRaut2]);
    lbl_rautoms = new QLabel(paginas_[spRaut2]);
    spn_rautadres1 = spin(spRaut2, 0, 111);
    spn_rautadres2 = spin(spRaut2, 0, 111);
    chk_rautgeluid = new QCheckBox(StrxQ("Programmeren met geluid"), paginas_[spRaut2]);
    r->addWidget(cmb_rautkeuze, 0, 0, 1, 2);
    r->addWidget(lbl_rautoms, 1, 0, 1, 2);
    r->addWidget(label(spRaut2, "Eerste", spn_rautadres1), 2, 0);
    r->addWidget(spn_rautadres1, 2, 1);
    r->addWidget(label(spRaut2, "Tweede", spn_rautadres2), 3, 0);
    r->addWidget(spn_rautadres2, 3, 1);
    r->addWidget(chk_rautgeluid, 4, 0, 1, 2);
    // This signal comes only from a choice by the user. Filling the list or setting its index from
    // code does not raise it, so ButNavClick calls the handler itself.
    connect(cmb_rautkeuze, &QComboBox::activated, this, [this] { cmb_rautkeuzeChange(); });
  }
  tekst(spRaut3, "Druk op de programmeerknop van het te programmeren onderdeel en kies daarna \"Volgende >\".");
  // These two texts are kept as members because they belong to the second address alone:
  // ButNavClick hides them, and VoerUitRautenhaus shows them when it gets there.
  lbl_tekstadres2_1 = tekst(spRaut3, "2e adres instellen");
  lbl_tekstadres2_2 = tekst(spRaut3, "Het eerste adres is geprogrammeerd. Het 2e adres wordt nu ingesteld. Je moet "
                                     "nu weer op de programmeerknop van het te programmeren onderdeel drukken.");
  tekst(spRaut4, "Het onderdeel is geprogrammeerd. Vergeet niet het adres ook in de gegevens van Zorvalen aan "
                 "te passen.");
  // The stretch has to come after all other widgets, or it would not push them to the top of the
  // page.
  for (QVBoxLayout* l : lay) l->addStretch();

  // Buttons and status bar.
  const u_wizard::TWizardKnoppen knoppen = u_wizard::MaakWizardKnoppen(this, hoofd);
  but_terug = knoppen.Terug;
  but_volgende = knoppen.Volgende;
  but_annuleer = knoppen.Annuleer;
  lbl_status = u_wizard::MaakWizardStatus(this, hoofd, stb_status);
  connect(but_terug, &QPushButton::clicked, this, [this] { ButNavClick(false); });
  connect(but_volgende, &QPushButton::clicked, this, [this] { ButNavClick(true); });
  connect(but_annuleer, &QPushButton::clicked, this, [this] { but_annuleerClick(); });
}

Tf_strx::~Tf_strx() = default;

void Tf_strx::done(int Resultaat) {
  // Any result but Accepted counts as a cancel. The flag is set before the window closes, so a
  // wait still running further up the call stack ends at its next test.
  if (Resultaat != QDialog::Accepted) afgebroken_ = true;
  QDialog::done(Resultaat);
}

// ---- Handlers ----

void Tf_strx::FormShow() {
  const bool sx2000 = u_varia::DigitaalSysteem == 1;
  const int max = sx2000 ? 103 : 111;
  // Lowering a maximum also lowers a value above it: 110 becomes 103.
  for (QSpinBox* s : {spn_funcadres, spn_funcmeldadres, spn_bezetadres, spn_handregelaar}) s->setMaximum(max);
  rbt_locdec->setEnabled(sx2000);
  rbt_rijtuigdec->setEnabled(sx2000);
  // Must be cleared before a new use, because a flag left from an earlier cancel would end each
  // wait at once and block ZetPagina and Meld.
  afgebroken_ = false;
  nbk_pagina->setCurrentIndex(spStart);
  ZetStatus("");
  Omschrijvingen.clear();
  Opdrachten.clear();
  Opdracht.clear();
  ZetKnoppen();
  // Comes after ZetKnoppen, which enables the button on every page but the last ones; on the first
  // page a part must have been chosen.
  but_volgende->setEnabled(grp_soort_->checkedButton() != nullptr);
}

void Tf_strx::DecSoortClick() { but_volgende->setEnabled(true); }

void Tf_strx::but_dec63Click() {
  for (QComboBox* c : cmb_betriebsart) c->setCurrentIndex(0);
  // 0.8 seconds is stored as 10 units of 80 ms.
  spn_funcimpuls->setValue(0.8);
}

void Tf_strx::chk_rautdecoderClick() {
  const bool aan = chk_rautdecoder->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{chk_rlocmotor, chk_rloklicht, chk_rlokrails, cmb_rlokdiode,
                                                    cmb_rlokmotor})
    w->setEnabled(aan);
}

void Tf_strx::cmb_rautkeuzeChange() {
  const int i = cmb_rautkeuze->currentIndex();
  // The index is used in two lists that VulRautKeuzes fills along with the box. With nothing
  // chosen it is -1, and the current command then stays as it is.
  if (i < 0 || i >= static_cast<int>(Opdrachten.size())) return;
  lbl_rautoms->setText(platform::NaarQString(Omschrijvingen[static_cast<size_t>(i)]));
  Opdracht = Opdrachten[static_cast<size_t>(i)];
  // One group such as "AP5R" has four letters and works on one address; a longer command such as
  // "AP5RAP1R" has a second group for the second address.
  const bool tweede = Opdracht.size() > 4;
  spn_rautadres2->setEnabled(tweede);
  if (tweede && spn_rautadres2->value() == 0) {
    // The detectors take the next address, the others repeat the first.
    const int onderdeel = cmb_rautonderdeel->currentIndex();
    const bool melder = onderdeel == 3 || onderdeel == 4;
    // A value is filled in only while the field is 0, so an address the user entered is kept. An
    // SLX816 at 10 proposes 11. A repeated first address is refused by ButNavClick, so there the
    // user has to enter another.
    spn_rautadres2->setValue(spn_rautadres1->value() + (melder ? 1 : 0));
  } else if (!tweede && spn_rautadres2->value() > 0) {
    // Back to 0, so that a later command with two groups proposes a fresh second address.
    spn_rautadres2->setValue(0);
  }
}

void Tf_strx::ZetStatus(const std::string& Tekst) {
  lbl_status->setText(platform::NaarQString(Tekst));
  // Makes the text visible before a long step begins. It can also handle a click on cancel, so
  // afgebroken_ may be set when this returns.
  QCoreApplication::processEvents();
}

void Tf_strx::but_annuleerClick() {
  if (IsLaatstePagina(nbk_pagina->currentIndex()))
    accept();
  else
    reject();
}

bool Tf_strx::IsLaatstePagina(int Pagina) {
  return Pagina == spFunctie3 || Pagina == spLoc3 || Pagina == spBezet3 || Pagina == spHand3 ||
         Pagina == spRijtuig3 || Pagina == spRaut4;
}

void Tf_strx::ZetPagina(int Pagina) {
  // Callers need not test for a cancel before moving on: after one, the page just stays as it is.
  if (!afgebroken_) nbk_pagina->setCurrentIndex(Pagina);
}

void Tf_strx::Meld(const std::string& Tekst) {
  // After a cancel the window is closing: no more questions to the user.
  if (!afgebroken_) platform::ToonMelding(Tekst);
}

void Tf_strx::ZetKnoppen() {
  const int p = nbk_pagina->currentIndex();
  const bool laatste = IsLaatstePagina(p);
  // The first page has nothing before it, and on a last page the part is already programmed, so
  // only the end button remains there.
  but_terug->setEnabled(p > spStart && !laatste);
  but_volgende->setEnabled(!laatste);
  but_annuleer->setEnabled(true);
  but_annuleer->setText(StrxQ(laatste ? "&Einde" : "&Annuleer"));
}

void Tf_strx::VulRautKeuzes() {
  // The box and the two lists run in parallel, with entry i of each belonging together, so they
  // are emptied and filled together.
  cmb_rautkeuze->clear();
  Omschrijvingen.clear();
  Opdrachten.clear();
  // The letters are carried out from left to right: A takes the address of the group, P asks for
  // the programming button, a digit names a key and R presses it. "AP5RAP1R" presses key 5 at the
  // first address and key 1 at the second.
  static const TStrxKeuze kSlx808[] = {
      {"Functie 5", kStrxDuurNiet, "AP5R"},        {"Functie 5 & 1", kStrxDuurNietApart, "AP5RAP1R"},
      {"Functie 6", kStrxDuurWel, "AP6R"},         {"Functie 6 & 1", kStrxDuurWelApart, "AP6RAP1R"},
      {"Functie 7", kStrxImpNietGeen, "AP7R"},     {"Functie 7 & 1", kStrxImpNietWel, "AP7RAP1R"},
      {"Functie 8", kStrxImpWelGeen, "AP8R"},      {"Functie 8 & 1", kStrxImpWelWel, "AP8RAP1R"}};
  static const TStrxKeuze kSlx828[] = {{"Functie 5", kStrxDuurNiet, "AP5R"},
                                       {"Functie 6", kStrxDuurWel, "AP6R"},
                                       {"Functie 7", kStrxImpNietGeen, "AP7R"},
                                       {"Functie 8", kStrxImpWelGeen, "AP8R"}};
  static const TStrxKeuze kSlx826[] = {{"Functie 7", kStrxImpNietGeen, "AP7RAP1R"},
                                       {"Functie 8", kStrxImpWelGeen, "AP8RAP1R"}};
  static const TStrxKeuze kSlx818[] = {{"Functie 1", kStrxGeenVertraging, "AP1R"},
                                       {"Functie 2", kStrxVertraging, "AP2R"}};
  static const TStrxKeuze kSlx816[] = {{"Functie 2", kStrxGeenVertraging, "AP2RAP1R"},
                                       {"Functie 3", kStrxVertraging, "AP3RAP1R"}};
  const TStrxKeuze* begin = nullptr;
  const TStrxKeuze* eind = nullptr;
  // Each default is an index in the table of its part: 6 is "Functie 8" in the first table, while
  // 1 is "Functie 8" in the table of the SLX826.
  int standaard = -1;
  switch (cmb_rautonderdeel->currentIndex()) {
    case 1: begin = std::begin(kSlx808); eind = std::end(kSlx808); standaard = 6; break;
    case 2: begin = std::begin(kSlx826); eind = std::end(kSlx826); standaard = 1; break;
    case 3: begin = std::begin(kSlx818); eind = std::end(kSlx818); standaard = 1; break;
    case 4: begin = std::begin(kSlx816); eind = std::end(kSlx816); standaard = 1; break;
    case 5: begin = std::begin(kSlx828); eind = std::end(kSlx828); standaard = 3; break;
    default: break;
  }
  // Without a known part both pointers are null, so the loop does nothing and the box stays empty
  // with index -1.
  for (const TStrxKeuze* k = begin; k != eind; ++k) {
    cmb_rautkeuze->addItem(StrxQ(k->Tekst));
    Omschrijvingen.emplace_back(k->Omschrijving);
    Opdrachten.emplace_back(k->Opdracht);
  }
  cmb_rautkeuze->setCurrentIndex(standaard);
}

void Tf_strx::ButNavClick(bool Volgende) {
  // With both buttons off, a second click during the waits below cannot start the same step twice.
  // ZetKnoppen turns them on again afterwards.
  but_terug->setEnabled(false);
  but_volgende->setEnabled(false);
  QCoreApplication::processEvents();
  if (afgebroken_) return;
  const int pagina = nbk_pagina->currentIndex();
  if (!Volgende) {
    switch (pagina) {
      // The first page of each part follows the last page of another part in the numbering, so
      // going back by one would end up in the wrong part.
      case spLoc1: case spBezet1: case spHand1: case spRijtuig1: case spRaut1:
        ZetPagina(spStart);
        break;
      case spStart:
        break;
      default:
        ZetPagina(pagina - 1);
        break;
    }
    ZetKnoppen();
    return;
  }
  std::string fout;
  switch (pagina) {
    case spStart: {
      ZetStatus("Check of er nog stroom op de baan staat...");
      // Power on the track blocks every part. A status that never becomes stable gives false as
      // well and so leads to the same message.
      if (!GeenSpanning()) {
        Meld("Er staat nog stroom op de baan!");
      } else if (rbt_functiedec->isChecked()) {
        ZetPagina(spFunctie1);
      } else if (rbt_locdec->isChecked()) {
        ZetPagina(spLoc1);
      } else if (rbt_bezetmelder->isChecked()) {
        ZetPagina(spBezet1);
      } else if (rbt_handregelaar->isChecked()) {
        ZetPagina(spHand1);
      } else if (rbt_rijtuigdec->isChecked()) {
        ZetPagina(spRijtuig1);
      } else if (rbt_rautenhaus->isChecked()) {
        // The choice is put back on "Kies type uit", so the user must pick a part again before the
        // next step is allowed.
        cmb_rautonderdeel->setCurrentIndex(0);
        ZetPagina(spRaut1);
      }
      ZetStatus("");
      break;
    }
    case spFunctie1:
      ZetStatus("Overnemen van gegevens van de functiedecoder...");
      // The fields page opens only after a read without an error, so the user does not start from
      // values left by an earlier part.
      fout = LeesFunctieDecoder();
      if (!fout.empty()) Meld(fout); else ZetPagina(spFunctie2);
      break;
    case spFunctie2:
      ZetStatus("Gegevens schrijven naar de functiedecoder...");
      SchrijfFunctieDecoder();
      ZetPagina(spFunctie3);
      break;
    case spLoc1:
      ZetStatus("Overnemen van gegevens van de locdecoder...");
      fout = LeesLocDecoder();
      if (!fout.empty()) Meld(fout); else ZetPagina(spLoc2);
      break;
    case spLoc2:
      ZetStatus("Gegevens schrijven naar locdecoder...");
      // The waits during the write handle events, so the page is disabled to keep the values from
      // being changed between the two writes.
      nbk_pagina->setEnabled(false);
      // The extra options are a separate programming run on the same decoder. Only if that
      // succeeds is the normal run started, and fout then holds the one error to show.
      if (chk_rautdecoder->isChecked()) fout = SchrijfRautenhausLoc();
      if (fout.empty() && !afgebroken_) fout = SchrijfLocDecoder();
      nbk_pagina->setEnabled(true);
      if (!fout.empty()) Meld(fout); else ZetPagina(spLoc3);
      break;
    case spBezet1:
      if (!rbt_bztall->isChecked() && !rbt_bzt66844->isChecked()) {
        Meld("Kies type bezetmelder om te programmeren!");
        break;
      }
      ZetStatus("Overnemen van gegevens van de bezetmelder...");
      fout = LeesBezetmelder();
      if (!fout.empty()) {
        Meld(fout);
      } else {
        // The 66844 has no delay here: LeesBezetmelder does not read it and SchrijfBezetmelder
        // does not write it, so the field is disabled.
        spn_bezettijd->setEnabled(!rbt_bzt66844->isChecked());
        lbl_bezettijd->setEnabled(!rbt_bzt66844->isChecked());
        ZetPagina(spBezet2);
      }
      break;
    case spBezet2:
      ZetStatus("Gegevens schrijven naar de bezetmelder...");
      SchrijfBezetmelder();
      ZetPagina(spBezet3);
      break;
    case spHand1:
      // The address of the virtual loco is put on address 0, before the next page asks the user to
      // press the set key of the controller.
      Schrijf(0, static_cast<uint8_t>(spn_handregelaar->value()));
      StrxWacht(kStrxKortMs);
      ZetPagina(spHand2);
      break;
    case spHand2:
      ZetPagina(spHand3);
      break;
    case spRijtuig1:
      ZetStatus("Overnemen van gegevens van de rijtuigdecoder...");
      fout = LeesRijtuigDecoder();
      if (!fout.empty()) Meld(fout); else ZetPagina(spRijtuig2);
      break;
    case spRijtuig2:
      ZetStatus("Gegevens schrijven naar rijtuigdecoder...");
      nbk_pagina->setEnabled(false);
      fout = SchrijfRijtuigDecoder();
      nbk_pagina->setEnabled(true);
      if (!fout.empty()) Meld(fout); else ZetPagina(spRijtuig3);
      break;
    case spRaut1:
      if (cmb_rautonderdeel->currentIndex() <= 0) {
        Meld("Nog geen keuze gemaakt!");
        break;
      }
      VulRautKeuzes();
      // Sets the description, the command and the second address for the default choice, since
      // setting the index from code does not call the handler.
      if (cmb_rautkeuze->currentIndex() >= 0) cmb_rautkeuzeChange();
      ZetPagina(spRaut2);
      break;
    case spRaut2: {
      const bool tweede = Opdracht.size() > 4;
      const int a1 = spn_rautadres1->value();
      const int a2 = spn_rautadres2->value();
      // Equal addresses are refused first, so with both at 0 the user gets this message rather
      // than the one about address 0.
      if (tweede && a1 == a2) {
        Meld("Het 2e adres mag niet gelijk zijn aan het eerste adres!");
      } else if (tweede && a2 == 0) {
        Meld("Het 2e adres mag niet adres 0 zijn!");
      } else {
        // Both addresses are brought to zero before anything is programmed, and the second is
        // tried only if the first succeeded.
        bool gelukt = InitAdres(a1);
        if (gelukt && tweede) gelukt = InitAdres(a2);
        if (!gelukt) {
          Meld("Initialisatie is mislukt!");
        } else {
          // The page first concerns the first address; VoerUitRautenhaus shows these texts once
          // the second group begins.
          lbl_tekstadres2_1->setVisible(false);
          lbl_tekstadres2_2->setVisible(false);
          ZetPagina(spRaut3);
        }
      }
      break;
    }
    case spRaut3:
      ZetStatus("Programmeren van onderdeel...");
      if (VoerUitRautenhaus(Opdracht)) {
        ZetPagina(spRaut4);
      } else if (!afgebroken_) {
        platform::Bericht("Het programmeren is niet gelukt!\nProbeer het opnieuw...", platform::BerichtSoort::Fout,
                          platform::mbOK);
        // Back to the settings, so that Next sets the addresses to zero again before another try.
        ZetPagina(spRaut2);
      }
      ZetStatus("");
      break;
    default:
      if (IsLaatstePagina(pagina)) accept();
      return;
  }
  // After a cancel the window is closing, and its buttons are left alone.
  if (!afgebroken_) ZetKnoppen();
}

// ---- Traffic ----

bool Tf_strx::EchteLink() const { return u_varia::EchtePoort() && com_ != nullptr; }

bool Tf_strx::StrxWacht(int Ms) {
  // Waits by handling events rather than sleeping, so the window stays alive and a cancel ends the
  // wait early. The result is false after a cancel, and callers use that to stop.
  const int64_t tot = u_tick::GeefTickCount() + Ms;
  while (!afgebroken_ && u_tick::GeefTickCount() < tot) QCoreApplication::processEvents();
  return !afgebroken_;
}

std::optional<uint8_t> Tf_strx::LeesStabiel(int Adres) {
  // The fixed values are given only when there is no real port. With a port but no com_ the result
  // is empty, as for a failed read.
  if (!u_varia::EchtePoort()) return StrxVasteWaarde(Adres);
  if (!com_ || afgebroken_) return std::nullopt;
  std::string vorige;
  std::string huidig;
  com_->SelLocLees(Adres, vorige);
  const int64_t begin = u_tick::GeefTickCount();
  while (!afgebroken_) {
    com_->SelLocLees(Adres, huidig);
    // A value counts only when two readings in a row are the same and not empty. The answers 5, 7,
    // 7 give 7 at the third reading.
    if (!huidig.empty() && huidig == vorige) return static_cast<uint8_t>(huidig[0]);
    // The time is tested after the comparison, so even a slow link gets at least two readings
    // before the read is given up.
    if (u_tick::GeefTickCount() - begin >= kStrxStabielMs) break;
    vorige = huidig;
  }
  return std::nullopt;
}

void Tf_strx::Schrijf(int Adres, uint8_t Waarde) {
  // Without a real link nothing goes out.
  if (EchteLink()) com_->SelLocSchrijf(Adres, Waarde);
}

bool Tf_strx::WachtOpStatus(const std::function<bool(uint8_t)>& Voorwaarde) {
  // Without a real port the condition is not looked at, so a wait for a bit to be set and one for
  // it to be clear both succeed.
  if (!u_varia::EchtePoort()) return true;
  const int64_t begin = u_tick::GeefTickCount();
  while (!afgebroken_) {
    // A status that never settles satisfies nothing.
    const std::optional<uint8_t> status = LeesStabiel(kStrxStatus);
    if (status && Voorwaarde(*status)) return true;
    // Tested after a reading, so the condition is tried at least once. The total can exceed the
    // limit somewhat, as a last pause and reading may still follow.
    if (u_tick::GeefTickCount() - begin >= kStrxPollMaxMs) return false;
    if (!StrxWacht(kStrxPollMs)) return false;
  }
  return false;
}

bool Tf_strx::GeenSpanning() {
  // The voltage bit must be clear; the other bits of the status do not matter here.
  return WachtOpStatus([](uint8_t s) { return (s & kStrxSpanning) == 0; });
}

bool Tf_strx::ProgBeschikbaar() {
  // If the mode bit is still set, the programming function is in use, and neither reading nor
  // writing may begin.
  return WachtOpStatus([](uint8_t s) { return (s & kStrxProgModus) == 0; });
}

bool Tf_strx::StartProg() {
  Schrijf(kStrxOpdracht, kStrxStart);
  if (!StrxWacht(50)) return false;
  // Both bits are required together: a status of 0x40 means that the mode is on but not yet ready,
  // so the wait goes on until 0x60 is present.
  return WachtOpStatus([](uint8_t s) { return (s & (kStrxProgModus | kStrxGereed)) == (kStrxProgModus | kStrxGereed); });
}

bool Tf_strx::VoerProgUit() {
  // The order is fixed: first the write command, then a pause, then the follow-up command, and
  // only then the wait for the ready bit. SchrijfDecoder must have put the data bytes on 104 and
  // 105 before this.
  Schrijf(kStrxOpdracht, kStrxSchrijf);
  if (!StrxWacht(500)) return false;
  Schrijf(kStrxOpdracht, kStrxVervolg);
  if (!StrxWacht(kStrxPollMs)) return false;
  return WachtOpStatus([](uint8_t s) { return (s & kStrxGereed) != 0; });
}

bool Tf_strx::StopProg() {
  // Ending the programming mode is sent even after a cancel: the central
  // unit must not stay in it.
  Schrijf(kStrxOpdracht, kStrxEinde);
  // An SLX852 does not report the ready bit after the end.
  const bool zonderGereed = u_varia::SelRhaus;
  return WachtOpStatus([zonderGereed](uint8_t s) {
    return (s & kStrxProgModus) == 0 && (zonderGereed || (s & kStrxGereed) != 0);
  });
}

// Runs one whole read and gives the bytes of 104 and 105 to Vul. Vul is called only when both
// bytes are stable, so the fields are either all filled or left alone. The result is empty on
// success and otherwise the text to show.
std::string Tf_strx::LeesDecoder(const std::function<void(uint8_t, uint8_t)>& Vul) {
  if (!ProgBeschikbaar()) return "De programmeerfunctie is niet beschikbaar!";
  if (!StartProg()) return "De programmeerfunctie kan niet worden gestart!";
  std::string fout;
  Schrijf(kStrxOpdracht, kStrxLees);
  StrxWacht(kStrxPollMs);
  Schrijf(kStrxOpdracht, kStrxVervolg);
  StrxWacht(500);
  if (WachtOpStatus([](uint8_t s) { return (s & kStrxGereed) != 0; })) {
    // A further pause between the ready report and the reading of the data addresses.
    StrxWacht(500);
    const std::optional<uint8_t> b104 = LeesStabiel(kStrxData1);
    // The second byte is asked for only if the first was stable, which also tells the error text
    // below which address failed.
    const std::optional<uint8_t> b105 = b104 ? LeesStabiel(kStrxData2) : std::nullopt;
    if (!b104)
      fout = StrxNietStabiel(kStrxData1);
    else if (!b105)
      fout = StrxNietStabiel(kStrxData2);
    else
      Vul(*b104, *b105);
  } else {
    // The central unit never reported the data as read: the fields would
    // show whatever they held before.
    fout = "De centrale eenheid heeft de gegevens niet uitgelezen!";
  }
  // An error from the read itself is kept, as it explains more than the failed end that may follow
  // from it.
  if (!StopProg() && fout.empty()) fout = "De programmeerfunctie kan niet worden vrijgegeven!";
  return fout;
}

std::string Tf_strx::LeesLocDecoder() {
  return LeesDecoder([this](uint8_t b104, uint8_t b105) {
    // 104 holds the impulse width in bits 7 and 6, the mass simulation in bits 5 to 3 and the
    // maximum speed in bits 2 to 0. So 93, or 01 011 101, gives 2, 3 and 5. LocByte104 does the
    // reverse.
    spn_locimpuls->setValue((b104 >> 6) + 1);
    spn_massasim->setValue((b104 >> 3) & 0x07);
    spn_maxsnel->setValue(b104 & 0x07);
    cmb_haltestop->setCurrentIndex((b105 & 0x80) ? 1 : 0);
    spn_locadres->setValue(b105 & 0x7F);
    // The extra Rautenhaus options are not part of the two bytes read, so they go back to their
    // defaults instead of keeping those of an earlier decoder.
    chk_rautdecoder->setChecked(false);
    // Called directly because the box gives no signal when it was already off.
    chk_rautdecoderClick();
    chk_rlocmotor->setChecked(false);
    chk_rloklicht->setChecked(false);
    chk_rlokrails->setChecked(false);
    cmb_rlokdiode->setCurrentIndex(0);
    cmb_rlokmotor->setCurrentIndex(2);
  });
}

std::string Tf_strx::LeesRijtuigDecoder() {
  return LeesDecoder([this](uint8_t b104, uint8_t b105) {
    const int modus = b104 >> 6;
    // An exclusive group does not let its checked button be switched off from code. Mode 0 has no
    // button, so all three must be able to go off.
    grp_rijtuig_->setExclusive(false);
    for (int i = 0; i < 3; ++i) rbt_rijtuigmode[i]->setChecked(modus == i + 1);
    grp_rijtuig_->setExclusive(true);
    spn_rijtuigdecadres->setValue(b105 & 0x7F);
  });
}

std::string Tf_strx::SchrijfDecoder(uint8_t Byte104, uint8_t Byte105, const char* UitvoerFout) {
  // Returns before anything has been sent, so there is no programming mode to end.
  if (!ProgBeschikbaar()) return "Programmeerfunctie is niet beschikbaar!";
  std::string fout;
  if (!StartProg()) {
    fout = "Programmeerfunctie kon niet worden gestart!";
  } else {
    // Both bytes must be in place before VoerProgUit gives the write command.
    Schrijf(kStrxData1, Byte104);
    Schrijf(kStrxData2, Byte105);
    if (!VoerProgUit()) fout = UitvoerFout;
  }
  // Ends the mode after a failed start too, because the start command had already been sent. The
  // first error is kept.
  if (!StopProg() && fout.empty()) fout = "Programmeerfunctie kon niet worden vrijgegeven!";
  return fout;
}

std::string Tf_strx::SchrijfLocDecoder() {
  return SchrijfDecoder(LocByte104(), LocByte105(), "Uitvoeren programmeerfunctie niet gelukt!");
}

std::string Tf_strx::SchrijfRautenhausLoc() {
  // Uses the same sequence as the normal loco write, but with the byte of extra options on 104 and
  // a fixed 128 on 105.
  return SchrijfDecoder(RautenhausByte104(), 128, "Uitvoeren programmeerfunctie Rautenhausdecoder niet gelukt!");
}

std::string Tf_strx::SchrijfRijtuigDecoder() {
  return SchrijfDecoder(RijtuigByte104(), RijtuigByte105(), "Uitvoeren programmeerfunctie niet gelukt!");
}

std::string Tf_strx::LeesFunctieDecoder() {
  const std::optional<uint8_t> adres = LeesStabiel(0);
  if (!adres) return StrxNietStabiel(0);
  // The highest valid address is 103 for system 1 and 111 for the others, the same limits that
  // FormShow gives the fields.
  const bool ongeldig = u_varia::DigitaalSysteem == 1 ? *adres > 103 : *adres >= 112;
  if (ongeldig) return "Er komt een ongeldig adres terug van de centrale eenheid!";
  const std::optional<uint8_t> uitgangen = LeesStabiel(1);
  if (!uitgangen) return StrxNietStabiel(1);
  const std::optional<uint8_t> melder = LeesStabiel(2);
  if (!melder) return StrxNietStabiel(2);
  const std::optional<uint8_t> impuls = LeesStabiel(3);
  if (!impuls) return StrxNietStabiel(3);
  // The fields are filled only after all four readings succeeded, so an error halfway does not
  // leave a mix of old and new values.
  spn_funcadres->setValue(*adres);
  // Bit 0 belongs to output 1, and a set bit is "Duur", the second entry. The value 5 thus sets
  // outputs 1 and 3 to "Duur".
  for (int i = 0; i < 8; ++i) cmb_betriebsart[i]->setCurrentIndex((*uitgangen >> i) & 1);
  spn_funcmeldadres->setValue(*melder);
  spn_funcimpuls->setValue(ByteNaarTijd(*impuls));
  return {};
}

std::string Tf_strx::SchrijfFunctieDecoder() {
  // All values are taken before the first write, as the waits in between handle events. The index
  // in the table is the address written: 0 address, 1 outputs, 2 feedback address, 3 impulse time.
  const uint8_t waarden[4] = {static_cast<uint8_t>(spn_funcadres->value()), UitgangenByte(),
                              static_cast<uint8_t>(spn_funcmeldadres->value()), TijdNaarByte(spn_funcimpuls->value())};
  for (int adres = 0; adres < 4; ++adres) {
    Schrijf(adres, waarden[adres]);
    if (!StrxWacht(kStrxKortMs)) break;
  }
  return {};
}

std::string Tf_strx::LeesBezetmelder() {
  const std::optional<uint8_t> adres = LeesStabiel(0);
  if (!adres) return StrxNietStabiel(0);
  const bool ongeldig = u_varia::DigitaalSysteem == 1 ? *adres > 103 : *adres >= 112;
  if (ongeldig) return "Er komt een ongeldig adres terug van de centrale eenheid!";
  double tijd = 0.0;
  // The 66844 is not asked for a delay, and its field then shows 0.
  if (!rbt_bzt66844->isChecked()) {
    const std::optional<uint8_t> vertraging = LeesStabiel(1);
    if (!vertraging) return StrxNietStabiel(1);
    tijd = ByteNaarTijd(*vertraging);
  }
  spn_bezetadres->setValue(*adres);
  spn_bezettijd->setValue(tijd);
  return {};
}

std::string Tf_strx::SchrijfBezetmelder() {
  Schrijf(0, static_cast<uint8_t>(spn_bezetadres->value()));
  // An empty result after a cancel is harmless to the caller, since ZetPagina changes nothing any
  // more.
  if (!StrxWacht(kStrxKortMs)) return {};
  if (!rbt_bzt66844->isChecked()) {
    Schrijf(1, TijdNaarByte(spn_bezettijd->value()));
    StrxWacht(kStrxKortMs);
  }
  return {};
}

bool Tf_strx::VoerUitRautenhaus(const std::string& Opdracht) {
  // The parameter hides the member of the same name, and the caller passes that very member. The
  // copy keeps the command unchanged when events during the waits choose another one.
  std::string o = Opdracht;
  for (char& c : o) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool resultaat = true;
  int adres = 0;
  int toets = 0;
  for (size_t i = 0; i < o.size() && resultaat && !afgebroken_; ++i) {
    // The A, P and digit of the first group have i = 0 to 2 and give 1; those of the second have i
    // = 4 to 6 and give 2. The R at i = 3 already gives 2, but R does not use the number.
    const int groep = static_cast<int>(i + 1) / 4 + 1;
    const char c = o[i];
    if (c >= '1' && c <= '8') {
      toets = c - '0';
    } else if (c == 'A') {
      if (groep == 1) {
        adres = spn_rautadres1->value();
      } else if (groep == 2) {
        adres = spn_rautadres2->value();
        // Two seconds pass between the key press of the first group and the first write for the
        // second address.
        if (!StrxWacht(2000)) break;
      }
      InitAdres(adres);
    } else if (c == 'P') {
      // The texts about the second address appear as soon as its group asks for the programming
      // button, and stay hidden during the first group.
      lbl_tekstadres2_1->setVisible(groep == 2);
      lbl_tekstadres2_2->setVisible(groep == 2);
      if (chk_rautgeluid->isChecked()) {
        QApplication::beep();
        // With sound, the user has the time between the two beeps to press the button: 10 seconds
        // for the first address and 4 for the second.
        if (!StrxWacht(groep == 1 ? 10000 : 4000)) break;
        QApplication::beep();
      } else if (groep == 2) {
        // Without sound the message holds up the command until the user has answered it. The first
        // group needs none, because the text of the page has already asked for the button.
        Meld("Druk op de programmeerknop van het te programmeren onderdeel");
      }
    } else if (c == 'R') {
      // A key press that is not confirmed ends the loop through resultaat, so the second address
      // is not touched after a failure at the first.
      if (!DrukFunctie(adres, toets)) resultaat = false;
    }
  }
  // A wait ended by a cancel leaves the loop with resultaat still true, so the flag has to be
  // tested here as well.
  return resultaat && !afgebroken_;
}

bool Tf_strx::InitAdres(int Adres) {
  if (!EchteLink()) return true;
  const int64_t begin = u_tick::GeefTickCount();
  std::string antwoord;
  while (!afgebroken_) {
    // Writes the zero again on every round, until it is read back or two seconds have gone by.
    Schrijf(Adres, 0);
    com_->SelLocLees(Adres, antwoord);
    // Compares with a string of one zero byte; an empty string would mean that no answer came.
    if (antwoord == std::string(1, '\0')) return true;
    if (u_tick::GeefTickCount() - begin >= kStrxInitMaxMs) break;
  }
  return false;
}

bool Tf_strx::DrukFunctie(int Adres, int Toets) {
  if (!EchteLink()) return true;
  // A command names its key before pressing it; without one nothing is pressed.
  if (Toets < 1 || Toets > 8) return false;
  // Each key is one bit, with key 1 as the lowest: key 5 gives 1 << 4 = 16.
  Schrijf(Adres, static_cast<uint8_t>(1u << (Toets - 1)));
  if (!StrxWacht(kStrxKortMs)) return false;
  const std::string bevestigd(1, '\xFF');
  // Starts at a value other than the confirmation, so one answer of 0xFF is not enough; two in a
  // row are needed.
  std::string vorige(1, '\0');
  std::string antwoord;
  const int64_t begin = u_tick::GeefTickCount();
  while (!afgebroken_) {
    // Limits the address to what fits in a byte before the cast, which would otherwise wrap a
    // larger number around.
    com_->VraagBezetmelder(static_cast<uint8_t>(std::clamp(Adres, 0, 255)), 0, true, true, antwoord);
    if (antwoord == bevestigd && vorige == bevestigd) return true;
    vorige = antwoord;
    if (u_tick::GeefTickCount() - begin >= kStrxToetsMaxMs) break;
    if (!StrxWacht(kStrxKortMs)) break;
  }
  return false;
}

// ---- Bytes ----

uint8_t Tf_strx::LocByte104() const {
  // The masks keep each value inside its own bits. Impulse width 2, mass simulation 3 and maximum
  // speed 5 give 64 + 24 + 5 = 93.
  return static_cast<uint8_t>(((spn_locimpuls->value() - 1) & 0x03) << 6 | (spn_massasim->value() & 0x07) << 3 |
                              (spn_maxsnel->value() & 0x07));
}

uint8_t Tf_strx::LocByte105() const {
  // Address 13 with the second stop place gives 128 + 13 = 141, and with the first just 13.
  return static_cast<uint8_t>((cmb_haltestop->currentIndex() == 1 ? 0x80 : 0) | (spn_locadres->value() & 0x7F));
}

uint8_t Tf_strx::RautenhausByte104() const {
  // The places in the text are motor, light and rails, and an x means wrongly connected. The text
  // must be one of the eight in kStrxAansluitingen, whose position is the number stored.
  std::string patroon = "---";
  if (chk_rlocmotor->isChecked()) patroon[0] = 'x';
  if (chk_rloklicht->isChecked()) patroon[1] = 'x';
  if (chk_rlokrails->isChecked()) patroon[2] = 'x';
  int plek = 0;
  for (int i = 0; i < 8; ++i)
    if (patroon == kStrxAansluitingen[i]) plek = i;
  const int motor = std::clamp(cmb_rlokmotor->currentIndex(), 0, 3);
  const int diode = std::clamp(cmb_rlokdiode->currentIndex(), 0, 1) + 1;
  // Motor control goes in bits 7 and 6, the diode choice plus one from bit 3 on, and the wiring
  // position in bits 2 to 0. The defaults, with "---" at position 4, give 128 + 8 + 4 = 140.
  return static_cast<uint8_t>(motor << 6 | diode << 3 | plek);
}

uint8_t Tf_strx::RijtuigByte104() const {
  // Without a checked mode the id is -1, and this makes it mode 0.
  const int modus = std::max(grp_rijtuig_->checkedId(), 0);
  // The mode lands in bits 7 and 6, where LeesRijtuigDecoder finds it. Mode 2 gives 2 * 64 + 9 =
  // 137.
  return static_cast<uint8_t>(modus * 64 + 9);
}

// Bit 7 is set whatever the address, so 13 gives 141; the reading masks it off again.
uint8_t Tf_strx::RijtuigByte105() const { return static_cast<uint8_t>(0x80 | (spn_rijtuigdecadres->value() & 0x7F)); }

uint8_t Tf_strx::UitgangenByte() const {
  int b = 0;
  for (int i = 0; i < 8; ++i)
    if (cmb_betriebsart[i]->currentIndex() == 1) b |= 1 << i;
  return static_cast<uint8_t>(b);
}

uint8_t Tf_strx::TijdNaarByte(double Seconden) {
  // One second is 12.5 units of 80 ms. Rounding comes before the cast, which would only cut off:
  // 0.5 seconds is 6.25 units and is stored as 6.
  const double eenheden = std::nearbyint(Seconden * 12.5);
  return static_cast<uint8_t>(std::clamp(eenheden, 0.0, 255.0));
}

// The reverse of TijdNaarByte. A time that is no multiple of 0.08 comes back rounded: 0.5 returns
// as 0.48.
double Tf_strx::ByteNaarTijd(uint8_t Waarde) { return Waarde * 0.08; }

}  // namespace u_f_strx
