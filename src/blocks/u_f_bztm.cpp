/*
 * Maintains the digital components (decoders, feedback modules and the like) connected to the
 * command station and makes the text under which each is listed. The kind code steers nearly
 * everything: it gives the count of numbers per component, and from that follow the ranges, the
 * open fields and the descriptions. A change in the window runs down a chain, from layout to
 * address to first number to last number, and tonen_ silences that chain while code fills the
 * fields. A record stores the first number as a group index counted from 1, while the window shows
 * the number itself. A new record belongs to the window until it is written; then it moves to the
 * list.
 */
#include "u_f_bztm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_bztm {

namespace {

namespace s = u_systemen;

// Help page of the close question about records the system does not offer.
constexpr int kBztmHelpOnjuist = 96260;

// Pads with zeros to at least Cijfers digits: 7 with 4 digits gives "0007". A longer number is not
// cut off.
std::string BztmNul(int64_t Waarde, int Cijfers) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", Cijfers, static_cast<long long>(Waarde));
  return buf;
}

// From version 30 on, Dinamo components get other names, four digits instead of three, and a
// numbering of their own for DBL and DRM.
bool BztmDinamoNieuw() { return u_varia::DinVersie >= 30; }

// The highest count of the decoder kinds WM, WE, WO, WD, WLC, for the
// description of a count of 0.
int BztmMaxDecoders(const std::string& Soort) {
  switch (u_varia::DigitaalSysteem) {
    case s::kIntellibox:
    case s::kEcos:
    case s::kLoconet:
      return 512;
    case s::kSrcp:
      return Soort == "WO" ? 81 : 1024;
    default:
      return 64;
  }
}

}  // namespace

// Asks for the codes of the current command station at each call, so the answer follows a change
// of system. The null skips the combo box; only the codes are wanted.
bool IsAangeboden(const std::string& Soort) {
  std::vector<std::string> codes;
  U_basis::AlleFunctieDecPerDigsys(true, nullptr, &codes, false);
  return std::find(codes.begin(), codes.end(), Soort) != codes.end();
}

// The count of consecutive numbers one component takes up. 0 means that the kind has no numbering
// by group, so callers must test for that before dividing by it.
int Stap(const std::string& k) {
  const uint8_t sys = u_varia::DigitaalSysteem;
  if (k == "F" || k == "BL" || k == "DBA" || k == "BMS") return 8;
  if (k == "W" || k == "WP") return 63;
  if (k == "WM" || k == "WE" || k == "WO" || k == "WD" || k == "WLC" || k == "WMS") return 4;
  // On Lenz the third character of the code is the count itself: "WL6" gives 6. Elsewhere these
  // kinds count as 4.
  if (k == "WL2" || k == "WL4" || k == "WL6") return sys == s::kLenz ? k[2] - '0' : 4;
  if (k == "IOK") return 16;
  if (k == "LKK") return 256;
  if (k == "DBL") return sys == s::kDinamo && BztmDinamoNieuw() ? 128 : 0;
  if (k == "DRM") return sys == s::kDinamo && BztmDinamoNieuw() ? 32 : 0;
  if (k == "DOM16") return 16;
  if (k == "DOM32" || k == "SOM") return 32;
  return 0;
}

// Makes the list text from the record alone, without the window, so that VerwerkRecord and
// VoorVullenLijst get the same text for the same record.
std::string GeefOmschrijving(const u_varfil::TFileBztm& r) {
  const std::string& k = r.Soort;
  const int64_t idx = r.EersteNr;
  const int64_t adres = r.Nummer;
  const uint8_t sys = u_varia::DigitaalSysteem;
  // EersteNr is the group index, counted from 1. Index 3 with width 8 gives 17 up to 24; index 2
  // with width 63 gives 64 up to 126.
  auto van = [&](int Breedte) { return (idx - 1) * Breedte + 1; };
  auto tot = [&](int Breedte) { return idx * Breedte; };
  std::string t;
  if (k == "WP") {
    t = "Dec63 (par): (" + BztmNul(van(63), 4) + "-" + BztmNul(tot(63), 4) + ")  " +
        (r.par63via == "P" ? "LPT" : "OM32/") + std::to_string(adres) + "/" + std::to_string(r.DecSerie);
  } else if (k == "SOM") {
    t = "OM32 Serial: (" + BztmNul(van(32), 3) + "-" + BztmNul(tot(32), 3) + ")";
  } else if (k == "HS") {
    t = "HSI-88 op com " + std::to_string(adres);
  } else if (k == "BL") {
    // With Lenz16 the module covers two groups of 8: index 3 runs from 0017 to 0032, otherwise to
    // 0024.
    t = BztmNul(van(8), 4) + " - " + BztmNul(r.Lenz16 ? (idx + 1) * 8 : tot(8), 4) + " (=bezetmelder)";
  } else if (k == "WL2" || k == "WL4" || k == "WL6") {
    const int b = Stap(k);
    t = BztmNul(van(b), 4) + " - " + BztmNul(tot(b), 4) + " (=wisseldecoder)";
  } else if (k == "2BK" || k == "LKK" || k == "IOK") {
    t = BztmNul(adres, 3) + " (= " + k + ")";
  } else if (k == "BM" || k == "BE" || k == "BS" || k == "BLC" || k == "WM" || k == "WE" || k == "WD" || k == "WO" ||
             k == "WLC") {
    // Within this branch the codes of the feedback modules start with B and those of the decoders
    // with W.
    const bool melder = k[0] == 'B';
    t = std::string(melder ? "Bezetmelder" : "Wisseldecoder") + (r.Aantal == 1 ? "" : "s") + ": " +
        std::to_string(r.Aantal);
    if (!melder) {
      // A count of 0 stands for the highest count of the system: at 64 decoders the text says 1
      // t/m 256, at a count of 5 it says 1 t/m 20.
      t += " ==> nrs: 1 t/m " + std::to_string((r.Aantal == 0 ? BztmMaxDecoders(k) : r.Aantal) * 4);
      if (sys == s::kSrcp && k == "WO") t += " (Mot)";
      if (sys == s::kSrcp && k == "WD") t += " (Dcc)";
    }
  } else if (k == "B") {
    t = BztmNul(adres, 3) + " (= bezetmelder)";
  } else if (k == "F") {
    t = BztmNul(adres, 3) + " (functie: " + BztmNul(van(8), 4) + "-" + BztmNul(tot(8), 4) + ")";
  } else if (k == "W") {
    t = BztmNul(adres, 3) + " (dec63: " + BztmNul(van(63), 4) + "-" + BztmNul(tot(63), 4) + ")";
  } else if (k == "DBA" || k == "DBS" || k == "DRM" || k == "DBL" || k == "DOM16" || k == "DOM32") {
    const bool nieuw = BztmDinamoNieuw();
    const int cijfers = nieuw ? 4 : 3;
    // Stays 0 for the texts that already carry their range or have none; above 0 the range is
    // added at the end. DBA with address 2 and index 2 becomes "TM-H: blok 2 (=0009-0016)" on a
    // new Dinamo.
    int breedte = 0;
    if (k == "DBA") {
      t = (nieuw ? "TM-H: blok " : "TM51: ") + std::to_string(adres);
      breedte = 8;
    } else if (k == "DBS") {
      if (adres == 0)
        t = nieuw ? "RM-H: (=uitgang 001 t/m 256)" : "RM51: (=uitgang 001 t/m 256)";
      else
        t = (nieuw ? "RM-H: (=uitgang " : "RM51: (=uitgang ") + std::to_string(adres) + ")";
    } else if (k == "DRM") {
      if (nieuw) {
        t = "PM32 magneet: " + std::to_string(adres);
        breedte = 32;
      } else {
        t = "RM51 (=aansturen 128 magneet)";
      }
    } else if (k == "DBL") {
      if (nieuw) {
        t = "TM-H schakelaar: " + std::to_string(adres);
        breedte = 128;
      } else {
        t = "TM51 (=inlezen 256 schakelaars)";
      }
    } else {
      const int b = k == "DOM16" ? 16 : 32;
      t = "OM: " + BztmNul(van(b), cijfers) + "-" + BztmNul(tot(b), cijfers);
    }
    if (breedte > 0) t += " (=" + BztmNul(van(breedte), cijfers) + "-" + BztmNul(tot(breedte), cijfers) + ")";
  } else if (k == "WMS") {
    // Address 0 covers the whole range, so the group index plays no part in the text then.
    t = adres == 0 ? std::string("Wisseldecoder: (0001-2048)")
                   : "Wisseldecoder: (" + BztmNul(van(4), 4) + "-" + BztmNul(tot(4), 4) + ")";
  } else if (k == "BMS") {
    t = adres == 0 ? std::string("Bezetmelder: --- (0001-2048)")
                   : "Bezetmelder: " + BztmNul(adres, 3) + " (" + BztmNul(van(8), 4) + "-" + BztmNul(tot(8), 4) + ")";
  } else {
    t = k + " = " + std::to_string(adres);
  }
  // The exclamation marks show up a kind that the current command station does not offer;
  // FormClose asks about those same records.
  return IsAangeboden(k) ? t : "!! " + t;
}

namespace {

bool BztmIn(const std::string& k, std::initializer_list<const char*> Lijst) {
  return std::any_of(Lijst.begin(), Lijst.end(), [&](const char* c) { return k == c; });
}

bool BztmDecoders(const std::string& k) { return BztmIn(k, {"WM", "WE", "WO", "WD", "WLC"}); }
bool BztmMelders(const std::string& k) { return BztmIn(k, {"BM", "BE", "BS", "BLC"}); }

// Narrowing a range can change the value and so emit valueChanged. The blocker keeps that from
// starting the calculations while the layout is only half set.
void BztmBereik(QSpinBox* Spin, int Min, int Max) {
  QSignalBlocker stil(Spin);
  Spin->setRange(Min, Max);  // a value outside comes to the nearest bound
}

}  // namespace

// Builds the fields and ties them to the step of the chain where their change starts to matter.
// The ranges that depend on the kind are not set here but in ZetVeldenPerSoort.
Tf_bztm::Tf_bztm(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  using platform::NaarQString;
  setObjectName("f_bztm");
  setWindowTitle(NaarQString("Onderhouden digitale onderdelen"));
  TabelNaam = "digitaal onderdeel";
  HelpContext = BasisHelpContext = 11000;
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  cmb_soort = new QComboBox(tab_algemeen);
  form->addRow(NaarQString("Type onderdeel"), cmb_soort);
  auto* adres = new QHBoxLayout;
  spn_nummer = new QSpinBox(tab_algemeen);
  lbl_nummer = new QLabel(tab_algemeen);
  adres->addWidget(spn_nummer);
  adres->addWidget(lbl_nummer, 1);
  form->addRow(NaarQString("&Adres"), adres);
  auto* via = new QHBoxLayout;
  rbt_parallel = new QRadioButton(NaarQString("&Parallel"), tab_algemeen);
  rbt_om32 = new QRadioButton(NaarQString("&OM32/OC32"), tab_algemeen);
  rbt_parallel->setChecked(true);
  via->addWidget(rbt_parallel);
  via->addWidget(rbt_om32);
  form->addRow(QString(), via);
  spn_decserie = new QSpinBox(tab_algemeen);
  form->addRow(NaarQString("Serie"), spn_decserie);
  auto* nummers = new QHBoxLayout;
  spn_eerstenr = new QSpinBox(tab_algemeen);
  spn_eerstenr->setRange(0, 9999);
  edt_totenmet = new QLineEdit(tab_algemeen);
  // The last number is derived by BerekenTotEnMet and cannot be typed.
  edt_totenmet->setReadOnly(true);
  edt_totenmet->setProperty("Tag", 2);
  nummers->addWidget(spn_eerstenr);
  nummers->addWidget(new QLabel(NaarQString("tot en met"), tab_algemeen));
  nummers->addWidget(edt_totenmet);
  form->addRow(NaarQString("&Van nummer"), nummers);
  spn_aantal = new QSpinBox(tab_algemeen);
  form->addRow(NaarQString("Aa&ntal"), spn_aantal);
  auto* hsi = new QHBoxLayout;
  spn_hsilinks = new QSpinBox(tab_algemeen);
  spn_hsimidden = new QSpinBox(tab_algemeen);
  spn_hsirechts = new QSpinBox(tab_algemeen);
  for (auto [spn, tekst] : {std::pair{spn_hsilinks, "&Links"}, std::pair{spn_hsimidden, "&Midden"},
                            std::pair{spn_hsirechts, "&Rechts"}}) {
    // Each side may go up to 31 by itself; VerwerkRecord checks the total of the three.
    spn->setRange(0, 31);
    auto* kop = new QLabel(NaarQString(tekst), tab_algemeen);
    kop->setBuddy(spn);
    hsi->addWidget(kop);
    hsi->addWidget(spn);
  }
  form->addRow(NaarQString("HSI-88"), hsi);
  chk_kanallesbezet = new QCheckBox(NaarQString("Kan alles tegelijk bezet zijn"), tab_algemeen);
  chk_checkhand = new QCheckBox(NaarQString("Check handmatig gezette items"), tab_algemeen);
  chk_lenz16 = new QCheckBox(NaarQString("Bezetmelder Lenz 16 uitgangen"), tab_algemeen);
  chk_elektuur = new QCheckBox(NaarQString("Nummering volgens Elektuur"), tab_algemeen);
  for (QCheckBox* c : {chk_kanallesbezet, chk_checkhand, chk_lenz16, chk_elektuur}) form->addRow(QString(), c);
  cmb_soort->setProperty("Tag", 1);

  // The kind and the route change ranges and open fields, so they redo the whole layout; the other
  // fields below enter the chain further down.
  connect(cmb_soort, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_soortChange();
  });
  for (QRadioButton* r : {rbt_parallel, rbt_om32})
    connect(r, &QRadioButton::clicked, this, [this] {
      if (!tonen_) cmb_soortChange();
    });
  for (QSpinBox* spn : {spn_nummer, spn_decserie, spn_hsimidden})
    connect(spn, &QSpinBox::valueChanged, this, [this] {
      if (!tonen_) spn_nummerChange();
    });
  for (QSpinBox* spn : {spn_eerstenr, spn_aantal, spn_hsirechts, spn_hsilinks})
    connect(spn, &QSpinBox::valueChanged, this, [this] {
      if (!tonen_) spn_eerstenrChange();
    });
  connect(chk_lenz16, &QCheckBox::clicked, this, [this] {
    if (!tonen_) BerekenTotEnMet();
  });
  InitGegevens();
}

Tf_bztm::~Tf_bztm() = default;

u_varfil::TFileBztm* Tf_bztm::Onderdeel() const { return static_cast<u_varfil::TFileBztm*>(HuidigRecord); }

void Tf_bztm::InitGegevens() {
  TabelCode = "bztm";
  VeldLijst =
      "omschrijving,,par63via,,adres,,soort,,decserie,,eerstenr,,aantal,,kanallesbezet,,checkhand,,ddwelektuur,,"
      "lenz16,,hsi-l,r,hsi-m,r,hsi-r,r,";
}

// Fills the combo box and Soorten in one call, so that an index in the one is an index in the
// other; GeefSoort depends on that. Bovengrens becomes the highest address for kinds without a
// limit of their own.
void Tf_bztm::ActieToonWindow() {
  tonen_ = true;
  Bovengrens = U_basis::AlleFunctieDecPerDigsys(true, cmb_soort, &Soorten, false);
  cmb_soort->setCurrentIndex(-1);
  tonen_ = false;
  Tf_childini::ActieToonWindow();
}

// Without a choice this falls back on the first code, or on an empty text when there are no codes.
// Callers that must tell "nothing chosen" apart test the index of the combo box first.
std::string Tf_bztm::GeefSoort() const {
  const int i = cmb_soort->currentIndex();
  if (i >= 0 && i < static_cast<int>(Soorten.size())) return Soorten[static_cast<size_t>(i)];
  return Soorten.empty() ? std::string() : Soorten.front();
}

// Sets the ranges, Tags and fixed values that belong to the chosen kind, then has the first and
// last number calculated. It must run before the values of a record are filled in, because a value
// outside the old range would be cut off.
void Tf_bztm::ZetVeldenPerSoort() {
  using platform::NaarQString;
  namespace s = u_systemen;
  // The previous state is put back at the end, so a caller that is filling fields itself stays
  // silent and gets no recalculation.
  const bool vorig = tonen_;
  tonen_ = true;
  const uint8_t sys = u_varia::DigitaalSysteem;
  const bool gekozen = cmb_soort->currentIndex() >= 0;
  const std::string k = gekozen ? GeefSoort() : std::string();
  stap_ = gekozen ? Stap(k) : 0;
  const bool din3 = BztmDinamoNieuw();
  int laag = 0, hoog = Bovengrens;
  bool adresVrij = true;
  std::string label;
  if (BztmDecoders(k) || BztmMelders(k)) {
    // These kinds are kept by count instead of by address, so the address is held at 0 and its
    // field is closed.
    hoog = 0;
    adresVrij = false;
  } else if (k == "WP") {
    laag = 1;
    hoog = rbt_om32->isChecked() ? 16 : 4;
    label = rbt_om32->isChecked() ? "(= OM32 adres)" : "(= LPT poortnummer)";
  } else if (k == "HS") {
    laag = 1;
    hoog = 99;
    label = "(= commpoort)";
  } else if (k == "BL") {
    laag = 1;
    hoog = 128;
  } else if (BztmIn(k, {"WL2", "WL4", "WL6"})) {
    hoog = u_varia::LenzVersie < 21 ? 127 : 255;
  } else if (k == "IOK" || k == "LKK") {
    hoog = 63;
  } else if (k == "2BK") {
    hoog = 127;
  } else if (k == "DBA") {
    laag = 1;
    // The highest block address depends on the version: 8 for 21, 16 from 30 on, and 4 for the
    // others.
    hoog = u_varia::DinVersie == 21 ? 8 : din3 ? 16 : 4;
  } else if (k == "DBS") {
    hoog = 256;
    label = "(0 = alle mogelijkheden)";
  } else if (k == "DBL") {
    laag = din3 ? 1 : 0;
    hoog = din3 ? 16 : 0;
    adresVrij = din3;
  } else if (k == "DRM") {
    laag = din3 ? 1 : 0;
    hoog = din3 ? 12 : 0;
    adresVrij = din3;
  } else if (k == "DOM16" || k == "DOM32") {
    laag = 1;
    // Together these modules cover 128 outputs: 8 modules of 16 or 4 of 32. stap_ is not 0 for
    // either kind.
    hoog = 128 / stap_;
  } else if (k == "SOM") {
    laag = 1;
    hoog = 16;
  } else if (k == "WMS") {
    hoog = 512;
    label = "(0 = alle mogelijkheden)";
  } else if (k == "BMS") {
    hoog = 256;
    label = "(0 = alle mogelijkheden)";
  }
  BztmBereik(spn_nummer, laag, hoog);
  spn_nummer->setProperty("Tag", adresVrij && gekozen ? 1 : 2);
  lbl_nummer->setText(NaarQString(label));

  // Decoders may have a count of 0, which stands for the maximum; a feedback kind needs at least
  // 1. Kinds without a count are held at 0.
  int aMin = 0, aMax = 0;
  if (BztmDecoders(k)) {
    if (sys == s::kIntellibox || sys == s::kEcos || sys == s::kLoconet)
      aMax = 512;
    else if (sys == s::kSrcp)
      aMax = k == "WO" ? 81 : k == "WD" ? 1024 : 64;
    else
      aMax = 64;
  } else if (k == "BLC" || k == "BE") {
    aMin = 1;
    aMax = 128;
  } else if (k == "BS") {
    aMin = 1;
    aMax = 124;
  } else if (k == "BM") {
    aMin = 1;
    aMax = 31;
  }
  BztmBereik(spn_aantal, aMin, aMax);
  spn_aantal->setProperty("Tag", BztmDecoders(k) || BztmMelders(k) ? 1 : 2);

  chk_elektuur->setProperty("Tag", k == "WO" ? 1 : 2);
  // A field that does not apply is put at a fixed value, since VerwerkRecord stores it whatever
  // the kind is. The same holds for the flags below.
  if (k != "WO") chk_elektuur->setChecked(false);
  chk_lenz16->setProperty("Tag", k == "BL" ? 1 : 2);
  if (k != "BL") chk_lenz16->setChecked(true);
  chk_kanallesbezet->setProperty("Tag", k == "B" ? 1 : 2);
  if (k != "B") chk_kanallesbezet->setChecked(k == "BL");
  chk_checkhand->setProperty("Tag", k == "F" ? 1 : 2);
  if (k != "F") chk_checkhand->setChecked(sys == s::kSelectrix2000);
  const bool wp = k == "WP";
  for (QWidget* w : {static_cast<QWidget*>(spn_decserie), static_cast<QWidget*>(rbt_parallel),
                     static_cast<QWidget*>(rbt_om32)})
    w->setProperty("Tag", wp ? 1 : 2);
  if (wp) {
    // The series runs to 4 over OM32 and to 7 over the parallel port; a change of route brings a
    // higher series down to the new bound.
    BztmBereik(spn_decserie, 1, rbt_om32->isChecked() ? 4 : 7);
  } else {
    BztmBereik(spn_decserie, 0, 0);
    rbt_parallel->setChecked(true);
  }
  for (QSpinBox* spn : {spn_hsilinks, spn_hsimidden, spn_hsirechts}) {
    spn->setProperty("Tag", k == "HS" ? 1 : 2);
    if (k != "HS") spn->setValue(0);
  }
  // The first number can be typed only where the address does not settle it: for WP on any system,
  // and for other kinds with a step outside Lenz, Dinamo and Massoth, except the listed ones.
  const bool eigenNummering = stap_ > 0 && (wp || (sys != s::kLenz && sys != s::kDinamo && sys != s::kMassoth &&
                                                   !BztmIn(k, {"SOM", "WM", "WE", "WD", "WO", "WLC"})));
  spn_eerstenr->setProperty("Tag", eigenNummering ? 1 : 2);
  tonen_ = vorig;
  // The Tags have just changed, so the base class must go over the fields again, but only while a
  // record is being edited.
  if (Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw) Tf_childini::ZetInvoerVelden();
  if (!tonen_) spn_nummerChange();
}

void Tf_bztm::ZetInvoerVelden() { Tf_childini::ZetInvoerVelden(); }

void Tf_bztm::cmb_soortChange() { ZetVeldenPerSoort(); }

// Works out the first number for the kinds where it follows from the address; for the others the
// typed number stays. Either way the chain goes on to the rounding and the last number.
void Tf_bztm::spn_nummerChange() {
  namespace s = u_systemen;
  const std::string k = cmb_soort->currentIndex() >= 0 ? GeefSoort() : std::string();
  const uint8_t sys = u_varia::DigitaalSysteem;
  const bool afleiden = ((sys == s::kLenz || sys == s::kDinamo) && k != "WP") ||
                        BztmIn(k, {"SOM", "WM", "WE", "WO", "WD", "WLC", "BMS", "WMS"});
  if (afleiden && !k.empty()) {
    const int adres = spn_nummer->value();
    const bool din3 = sys == s::kDinamo && BztmDinamoNieuw();
    // The branches differ in whether addresses count from 1 or 0. BL at address 3 gives (3 - 1) *
    // 8 + 1 = 17; WL4 on Lenz at address 3 gives 3 * 4 + 1 = 13. For DBA at address 3 the result
    // is 16, without the + 1, because spn_eerstenrChange then makes it 17.
    int eerste;
    if (BztmDecoders(k))
      eerste = 1;
    else if (k == "WMS" || k == "BMS")
      eerste = adres == 0 ? 1 : (adres - 1) * stap_ + 1;
    else if (k == "BL")
      eerste = (std::max(adres, 1) - 1) * stap_ + 1;
    else if (BztmIn(k, {"DBA", "DOM16", "DOM32", "SOM"}) || (din3 && (k == "DBL" || k == "DRM")))
      eerste = (std::max(adres, 1) - 1) * stap_;
    else
      eerste = adres * stap_ + 1;
    // The next step is called below in any case; the signal would run it twice.
    QSignalBlocker stil(spn_eerstenr);
    spn_eerstenr->setValue(eerste);
  }
  spn_eerstenrChange();
}

// Brings the first number to the start of its group: with step 63, 70 becomes 70 / 63 * 63 + 1 =
// 64. On Lenz the number is already exact and stays as it is, except for WP and SOM. A kind
// without a step gets 0.
void Tf_bztm::spn_eerstenrChange() {
  const std::string k = cmb_soort->currentIndex() >= 0 ? GeefSoort() : std::string();
  if (u_varia::DigitaalSysteem != u_systemen::kLenz || k == "WP" || k == "SOM") {
    QSignalBlocker stil(spn_eerstenr);
    spn_eerstenr->setValue(stap_ > 0 ? (spn_eerstenr->value() / stap_) * stap_ + 1 : 0);
  }
  BerekenTotEnMet();
}

// Works out the last number from the fields and puts back the flags that the kind fixes. Because
// it touches those flags, a caller that shows stored ones has to set them again afterwards.
void Tf_bztm::BerekenTotEnMet() {
  const std::string k = cmb_soort->currentIndex() >= 0 ? GeefSoort() : std::string();
  if (k.empty()) {
    edt_totenmet->clear();
    return;
  }
  const int eerste = spn_eerstenr->value();
  // For first number 17, BL ends at 32 with 16 outputs and at 24 with 8. BMS at address 3 ends at
  // 3 * 8 = 24, at address 0 at 2048. Five decoders end at 20, and a count of 0 at the maximum
  // times 4.
  int64_t tot;
  if (k == "BL")
    tot = eerste + (chk_lenz16->isChecked() ? 15 : 7);
  else if (k == "WMS" || k == "BMS")
    tot = spn_nummer->value() == 0 ? 2048 : static_cast<int64_t>(spn_nummer->value()) * stap_;
  else if (BztmDecoders(k))
    tot = static_cast<int64_t>(spn_aantal->value() == 0 ? spn_aantal->maximum() * 4 : spn_aantal->value() * stap_);
  else if (stap_ > 0)
    tot = eerste + stap_ - 1;
  else
    tot = 0;
  edt_totenmet->setText(QString::number(tot));
  // Reading the first character relies on the return above for an empty kind.
  if (k[0] != 'B') chk_kanallesbezet->setChecked(false);
  if (k == "BL") chk_kanallesbezet->setChecked(true);
  if (k != "F") chk_checkhand->setChecked(u_varia::DigitaalSysteem == u_systemen::kSelectrix2000);
}

// Shows the record, or empties the fields when there is none. The order counts: first the kind and
// the route, then the layout with its ranges, and only then the values, which the old ranges could
// otherwise cut off.
void Tf_bztm::ToonGegevens() {
  tonen_ = true;
  u_varfil::TFileBztm* r = Onderdeel();
  if (!r) {
    spn_nummer->setValue(0);
    cmb_soort->setCurrentIndex(-1);
    rbt_parallel->setChecked(true);
    // Released for the layout call so that the calculations run too, and set again for the fields
    // that follow.
    tonen_ = false;
    ZetVeldenPerSoort();
    tonen_ = true;
    chk_kanallesbezet->setChecked(false);
    chk_checkhand->setChecked(u_varia::DigitaalSysteem == u_systemen::kSelectrix2000);
    chk_lenz16->setChecked(true);
    chk_elektuur->setChecked(false);
    spn_eerstenr->setValue(0);
    edt_totenmet->clear();
    tonen_ = false;
    return;
  }
  // On Lenz the kind B is taken as BL. This changes the record in memory, not just what is shown.
  if (u_varia::DigitaalSysteem == u_systemen::kLenz && r->Soort == "B") r->Soort = "BL";
  const auto it = std::find(Soorten.begin(), Soorten.end(), r->Soort);
  // A kind that the system does not offer leaves the combo box without a choice, and VerwerkRecord
  // then demands one.
  cmb_soort->setCurrentIndex(it == Soorten.end() ? -1 : static_cast<int>(it - Soorten.begin()));
  (r->Soort == "WP" && r->par63via != "P" ? rbt_om32 : rbt_parallel)->setChecked(true);
  tonen_ = false;
  ZetVeldenPerSoort();
  tonen_ = true;
  spn_nummer->setValue(r->Nummer);
  chk_kanallesbezet->setChecked(r->KanAllesBezet);
  chk_checkhand->setChecked(r->CheckHand);
  chk_lenz16->setChecked(r->Lenz16);
  chk_elektuur->setChecked(r->ddwelektuur);
  // Turns the group index into the number: index 3 with step 8 shows 17. VerwerkRecord turns it
  // back with 17 / 8 + 1 = 3. An index of 0 stays 0.
  spn_eerstenr->setValue(stap_ > 0 && r->EersteNr > 0 ? (r->EersteNr - 1) * stap_ + 1 : 0);
  spn_aantal->setValue(r->Aantal);
  spn_decserie->setValue(r->DecSerie);
  spn_hsilinks->setValue(r->hsil);
  spn_hsimidden->setValue(r->hsim);
  spn_hsirechts->setValue(r->hsir);
  tonen_ = false;
  // On Lenz the address determines the first number, so a new record gets its number derived
  // instead of read.
  if (Status == u_f_childini::kStatusNieuw && u_varia::DigitaalSysteem == u_systemen::kLenz) spn_nummerChange();
  BerekenTotEnMet();
  // The flags as stored, not as the layout defaults them.
  chk_kanallesbezet->setChecked(r->KanAllesBezet);
  chk_checkhand->setChecked(r->CheckHand);
}

// Makes a record that nieuw_ owns and that is not in the list yet; the caller gets a bare pointer
// to it. A copy takes over all fields and then gets an id of its own below.
void* Tf_bztm::InsertRecord(uint8_t Soort) {
  namespace s = u_systemen;
  nieuw_ = std::make_unique<u_varfil::TFileBztm>();
  if (Soort == u_f_childini::kStatusKopie && Onderdeel()) {
    *nieuw_ = *Onderdeel();
  } else {
    std::string k;
    // The kind that a new record starts with; it should be one that the command station offers, or
    // the combo box shows no choice.
    switch (u_varia::DigitaalSysteem) {
      case s::kSelectrix: case s::kSelectrix2000: k = "B"; break;
      case s::kMarklin: case s::kEditsPro: k = "WM"; break;
      case s::kHccm: k = "2BK"; break;
      case s::kLenz: k = "BL"; break;
      case s::kDecoder63: k = "WP"; break;
      case s::kIntellibox: k = "BM"; break;
      case s::kDinamo: k = u_varia::IsWdqDatabase ? "DBL" : "DBA"; break;
      case s::kEcos: k = "WE"; break;
      case s::kSrcp: k = "WO"; break;
      case s::kLoconet: k = "WLC"; break;
      case s::kMassoth: k = "WMS"; break;
      default: k = "B"; break;
    }
    nieuw_->Soort = k;
  }
  // One above the highest id in the list is the number proposed to GeefUniekNr; an empty list
  // proposes 1.
  int hoogste = 0;
  if (u_varfil::LijstBztm)
    for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstBztm->Records(i)->id);
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "bztm");
  return nieuw_.get();
}

bool Tf_bztm::MagVerwijderen() {
  if (!u_varia::DemoDatabase) return true;
  platform::Bericht("In demo database mogen geen records worden verwijderd!", platform::BerichtSoort::Fout,
                    platform::mbOK);
  return false;
}

bool Tf_bztm::MagWijzigen() {
  if (!u_varia::DemoDatabase) return true;
  platform::Bericht("In demo database mogen geen records worden gewijzigd!", platform::BerichtSoort::Fout, platform::mbOK);
  return false;
}

// Guards the kinds where address 0 stands for the whole range: there may be one such record, and
// not next to records with an address of their own. The counters start with the address being
// entered and the edited record is skipped, so it does not clash with itself. Entering 0 while
// address 5 exists makes both counters 1 and is refused.
bool Tf_bztm::ControleerAdres(const std::string& Naam, int Range) {
  const u_varfil::TFileBztm* r = Onderdeel();
  const std::string k = GeefSoort();
  const int adres = spn_nummer->value();
  int ranges = adres == 0 ? 1 : 0, specifiek = adres == 0 ? 0 : 1;
  const std::string bereik = "0 (=1 t/m " + std::to_string(Range) + ")";
  for (int i = 0; u_varfil::LijstBztm && i < u_varfil::LijstBztm->Count(); ++i) {
    const u_varfil::TFileBztm* a = u_varfil::LijstBztm->Records(i);
    if (a == r || a->Soort != k) continue;
    (a->Nummer == 0 ? ranges : specifiek) += 1;
    std::string fout;
    if (ranges >= 2)
      fout = "Er mag slechts 1 " + Naam + " met adres " + bereik + " worden vastgelegd!";
    else if (ranges == 1 && specifiek > 0)
      fout = "Het is niet toegestaan om zowel de range (adres " + bereik + ") als specifieke adressen te gebruiken";
    else if (adres != 0 && a->Nummer == adres)
      fout = "Het adres " + std::to_string(adres) + " is reeds vastgelegd!";
    if (!fout.empty()) {
      ToonFout(fout, spn_nummer);
      return false;
    }
  }
  return true;
}

// Checks the input, fills the record, writes it, and only then gives a new one to the list. No
// field of the record changes before all checks have passed.
void Tf_bztm::VerwerkRecord() {
  namespace s = u_systemen;
  u_varfil::TFileBztm* r = Onderdeel();
  if (!r || !u_varfil::LijstBztm) return;
  if (cmb_soort->currentIndex() < 0) return ToonFout("Type onderdeel moet nog worden gekozen!", cmb_soort);
  const std::string k = GeefSoort();
  if (k == "HS") {
    // Together the three sides must come to 1 up to 31: 10, 10 and 11 pass, 10, 11 and 11 do not.
    const int som = spn_hsilinks->value() + spn_hsimidden->value() + spn_hsirechts->value();
    if (som >= 32) return ToonFout("Het totaal van de S88 aansluitingen mag niet groter zijn dan 31!", spn_hsilinks);
    if (som == 0) return ToonFout("Nog aangeven waar de S88 zijn aangesloten!", spn_hsilinks);
  }
  if (k == "DBS" && !ControleerAdres("RM51 virtuele uitgang", 256)) return;
  if (k == "WMS" && !ControleerAdres("wisseldecoder", 2048)) return;
  if (k == "BMS" && !ControleerAdres("bezetmelder", 2048)) return;
  // The route is part of the key: address 1 with series 2 may exist once over the parallel port
  // and once over OM32.
  const std::string via = k == "WP" && rbt_om32->isChecked() ? "O" : "P";
  if (k == "WP")
    for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) {
      const u_varfil::TFileBztm* a = u_varfil::LijstBztm->Records(i);
      if (a != r && a->Soort == "WP" && a->par63via == via && a->Nummer == spn_nummer->value() &&
          a->DecSerie == spn_decserie->value())
        return ToonFout("De combinatie adres/serie komt reeds voor!", spn_nummer);
    }
  // Settled here because nieuw_ is empty once the record has moved to the list.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  // A feedback module that moved or shrank: the block file must be brought
  // in line with it.
  bool mutatie = false;
  // Compares with the old kind, count and address, so it must come before the assignments below.
  // For BM, HS and ES a lower count matters, for the other feedback kinds a different address; a
  // new record has nothing to compare with.
  if (!nieuw && u_varia::DigitaalSysteem != s::kDecoder63 && U_basis::IsBezetmelderSoort(r->Soort)) {
    if (BztmIn(r->Soort, {"BM", "HS", "ES"}))
      mutatie = spn_aantal->value() < r->Aantal;
    else
      mutatie = spn_nummer->value() != r->Nummer;
  }

  const u_varfil::TFileBztm oud = *r;
  r->Nummer = static_cast<uint16_t>(std::min(spn_nummer->value(), spn_nummer->maximum()));
  r->KanAllesBezet = chk_kanallesbezet->isChecked();
  r->CheckHand = chk_checkhand->isChecked();
  r->Soort = k;
  r->Lenz16 = chk_lenz16->isChecked();
  r->ddwelektuur = chk_elektuur->isChecked();
  r->Aantal = static_cast<uint16_t>(spn_aantal->value());
  r->DecSerie = static_cast<uint8_t>(spn_decserie->value());
  r->hsil = static_cast<uint8_t>(spn_hsilinks->value());
  r->hsim = static_cast<uint8_t>(spn_hsimidden->value());
  r->hsir = static_cast<uint8_t>(spn_hsirechts->value());
  // The reverse of ToonGegevens: 64 with step 63 is stored as index 2, and a kind without a step
  // as 0.
  r->EersteNr = static_cast<uint16_t>(stap_ > 0 ? spn_eerstenr->value() / stap_ + 1 : 0);
  r->par63via = via;
  // The text is made from the new values, so it has to wait until the record is filled.
  const std::string tekst = GeefOmschrijving(*r);
  if (!u_varfil::SchrijfBztm(r, &tekst)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  // The list takes over ownership here. After a failed write this is not reached, so nieuw_ still
  // holds the record for another try. r is used further on, so the object must stay at its
  // address.
  if (nieuw) u_varfil::LijstBztm->Add(tekst, std::move(nieuw_));
  // Leaves a mark in the ini file that the feedback modules changed, only after the write has
  // succeeded.
  if (mutatie && u_varia::IniFile) u_varia::IniFile->WriteBool("Conv", "bztmmut", true);
  RegelTekst = tekst;
  Tf_childini::VerwerkRecord();
  // Just a notice: the record is stored already, and a port that this computer lacks does not undo
  // that.
  if (k == "HS" && mdi_) {
    std::vector<std::string> poorten;
    mdi_->VulCommPoorten(poorten);
    const std::string poort = "COM" + std::to_string(r->Nummer);
    if (std::find(poorten.begin(), poorten.end(), poort) == poorten.end())
      platform::Bericht("Commpoort " + std::to_string(r->Nummer) + " is niet gedefinieerd op deze computer",
                        platform::BerichtSoort::Informatie, platform::mbOK);
  }
}

// A new record is not in the list or the table, so releasing it is enough. For a stored one the
// kind is read before the removal, since r may not be used after it; removing a feedback module
// leaves the same mark as moving one.
void Tf_bztm::VerwijderRecord() {
  u_varfil::TFileBztm* r = Onderdeel();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    const bool melder = u_varia::DigitaalSysteem != u_systemen::kDecoder63 && U_basis::IsBezetmelderSoort(r->Soort);
    if (!u_varfil::VerwijderBztm(r)) return;
    if (melder && u_varia::IniFile) u_varia::IniFile->WriteBool("Conv", "bztmmut", true);
  }
  // Both ways leave the pointer without a record, so it is cleared before the base class goes on.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void Tf_bztm::VoorVullenLijst() {
  // The texts depend on the command station: made again before every fill.
  if (!u_varfil::LijstBztm) return;
  for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) {
    u_varfil::TFileBztm* r = u_varfil::LijstBztm->Records(i);
    // Only a Lenz decoder has 2 or 6 outputs; elsewhere it counts as one of 4.
    if (u_varia::DigitaalSysteem != u_systemen::kLenz && (r->Soort == "WL2" || r->Soort == "WL6")) r->Soort = "WL4";
    u_varfil::LijstBztm->ZetTekst(i, GeefOmschrijving(*r), false);
  }
  // Sorted once, after the loop: sorting in between would move records to other indices and the
  // loop could miss some.
  u_varfil::LijstBztm->Sort();
}

// Asks for confirmation when a record has a kind that the command station does not offer. The
// question is skipped if closing was already called off. Answering anything but yes sets the
// action to Geen, and the base class is then not reached.
void Tf_bztm::FormClose(u_f_child::TSluitActie& Actie) {
  bool onjuist = false;
  for (int i = 0; u_varfil::LijstBztm && i < u_varfil::LijstBztm->Count(); ++i)
    onjuist = onjuist || !IsAangeboden(u_varfil::LijstBztm->Records(i)->Soort);
  if (onjuist && Actie != u_f_child::TSluitActie::Geen &&
      platform::Bericht("Er zijn nog onjuiste records. Wil je toch afsluiten?", platform::BerichtSoort::Fout,
                        platform::mbYesNo, kBztmHelpOnjuist) != platform::mrYes) {
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  Tf_childini::FormClose(Actie);
}

// Only registers how the window is made. The list is looked up when the window is asked for, not
// now, so it need not exist yet at registration.
void RegistreerDigitaleOnderdelen() {
  u_vensterfabriek::RegistreerTabelWindow("bztm", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_bztm(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstBztm.get());
    return w;
  });
}

}  // namespace u_f_bztm
