// The departure condition dialog of fixed-route rows.
#include "u_f_dvh2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_dvhvertrek.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veldlezer.h"

namespace u_f_dvh2 {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// A light choice is stored as its index in this table (Tractie reads currentIndex, Laad sets it),
// so the order is part of the stored data. Index 0 doubles as the neutral value that
// ZetTractieRegels falls back to.
const char* const kDvh2Licht[] = {"N.v.t.", "Altijd", "Nooit", "Aan", "Uit"};

// Falls back to the plain decimal number when the conversion throws, so a description or list
// lookup still gets some text.
std::string Dvh2Detector(int Nummer) {
  try {
    return u_prcfil::BezetNaarString(Nummer);
  } catch (const std::exception&) {
    return std::to_string(Nummer);
  }
}

// The way back from the text of a list entry to its number. Text that makes the conversion throw
// gives 0, so Tekst and Fout need no handling of their own.
int Dvh2DetectorNummer(const std::string& Tekst) {
  try {
    return u_prcfil::BezetNaarNummer(Tekst);
  } catch (const std::exception&) {
    return 0;
  }
}

// Looks in LijstBlav first and then, if the ZoekBlok hook is set, asks that. An id found by
// neither shows as block 0.
int Dvh2BlokNummer(int32_t Id) {
  const u_varfil::TFileBlav* b = u_varfil::LijstBlav ? u_varfil::ZoekRecord(Id, u_varfil::LijstBlav) : nullptr;
  if (b) return b->bloknr;
  int32_t nummer = 0;
  const void* blok = nullptr;
  return u_prcfil::ZoekBlok && u_prcfil::ZoekBlok(Id, nummer, blok) ? nummer : 0;
}

// A caption whose shortcut leads to its control.
QLabel* Dvh2Kop(const char* Tekst, QWidget* Ouder, QWidget* Doel) {
  auto* l = new QLabel(NaarQString(Tekst), Ouder);
  l->setBuddy(Doel);
  return l;
}

// Passing the list to the constructor appends the item and makes the list its owner. Qt draws a
// check box only once a check state is set, hence the explicit Unchecked. Without Data the item is
// known by its text alone, as with the detectors.
QListWidgetItem* Dvh2Item(QListWidget* Lijst, const std::string& Tekst, QVariant Data = {}) {
  auto* item = new QListWidgetItem(NaarQString(Tekst), Lijst);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  if (Data.isValid()) item->setData(Qt::UserRole, Data);
  return item;
}

// The index must lie within the list: item() returns null outside it and the result is used
// unchecked.
bool Dvh2Aan(const QListWidget* Lijst, int i) { return Lijst->item(i)->checkState() == Qt::Checked; }

// Each entry carries the action's id as data, and "N.v.t." carries 0 at index 0. Laad relies on
// that position when a stored id is not in the box. When LijstAclo is null only "N.v.t." remains.
void Dvh2VulActies(QComboBox* Box, uint8_t Vlaggen) {
  Box->clear();
  Box->addItem(NaarQString("N.v.t."), 0);
  if (!u_varfil::LijstAclo) return;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    const u_varfil::TFileAclo* a = u_varfil::LijstAclo->Records(i);
    // The second selection: only the plain logical actions (kind 0).
    if ((Vlaggen & 1) && a->actie != 0) continue;
    Box->addItem(NaarQString(a->omschrijving), a->id);
  }
}

}  // namespace

// Decodes the stored text with the same readers that Laad uses, so a change in a field's meaning
// has to be made in both. Code 3 is shown as stored; a code without a page in this dialog gives an
// empty description.
std::string VertrekOmschrijving(uint8_t Code, const std::string& Tekst) {
  switch (Code) {
    case 3:
      return Tekst;
    case 4: {
      const u_dvhvertrek::TBezetmelders b = u_dvhvertrek::LeesBezetmelders(Tekst);
      // Any mode other than 2 or 3 reads as "Allemaal bezet", matching the default that Tekst
      // writes. The \xE9 escapes are single-byte ANSI for é; the second one ends at the n because
      // that is no hex digit.
      std::string t = b.Modus == 2 ? "Minimaal \xE9\xE9n bezet: " : b.Modus == 3 ? "Allemaal bezet en weer vrij: "
                                                                              : "Allemaal bezet:";
      t += " ";
      for (size_t i = 0; i < b.Melders.size(); ++i) t += (i ? "," : "") + Dvh2Detector(b.Melders[i]);
      return t;
    }
    case 5: {
      const u_dvhvertrek::TTreintypeInBlok tb = u_dvhvertrek::LeesTreintypeInBlok(Tekst);
      // Nothing chosen at all gives an empty description rather than an empty list of blocks
      // between brackets.
      if (tb.Types.empty() && tb.Blokken.empty()) return {};
      std::string types;
      for (int32_t id : tb.Types) {
        // A type that is no longer in LijstType is left out of the description without a trace,
        // whereas an unknown block below still appears, as 0.
        const u_varfil::TFileType* t = u_varfil::LijstType ? u_varfil::ZoekRecord(id, u_varfil::LijstType) : nullptr;
        if (t) types += (types.empty() ? "" : ", ") + t->omschrijving;
      }
      // Keeps the type names within 70 characters: 80 characters become 67 plus three dots, while
      // exactly 70 stay whole. The blocks are appended after this and are not shortened.
      if (types.size() > 70) types = types.substr(0, 67) + "...";
      std::string blokken;
      for (int32_t id : tb.Blokken) blokken += (blokken.empty() ? "" : ",") + std::to_string(Dvh2BlokNummer(id));
      return types + " (blokken: " + blokken + ")";
    }
    case 10: {
      // Fewer than four separators means fewer than five fields, which is too little to describe.
      if (std::count(Tekst.begin(), Tekst.end(), '|') < 4) return {};
      const u_dvhvertrek::TWagenlading w = u_dvhvertrek::LeesWagenlading(Tekst);
      return "Wagenlading; bezetmeldpunt " + (w.HeeftMelder ? Dvh2Detector(w.Melder) : std::string()) +
             " met stoptijd " + std::to_string(w.Stoptijd) + " sec";
    }
    case 11: {
      const u_dvhvertrek::TTractie t = u_dvhvertrek::LeesTractie(Tekst);
      // Only 1 names the coupling locomotive as the front one; 0 and the "not chosen" value -1
      // both read as the current one.
      if (t.Soort == 'W')
        return std::string("Wacht op dubbeltractie") +
               (t.Voorste == 1 ? " (voorste loc: aankoppelende)" : " (voorste loc: huidige)");
      if (t.Soort == 'A') {
        std::string s = "Aankoppelen";
        // The train's block and the controller are mentioned only when the text has at least four
        // fields, so a shorter one gives just "Aankoppelen". A controller of -1 means automatic.
        if (std::count(Tekst.begin(), Tekst.end(), '|') >= 3)
          s += " met trein blok " + std::to_string(Dvh2BlokNummer(t.Blok)) +
               (t.Handregelaar == -1 ? " (automatisch)" : " (met handregelaar)");
        return s;
      }
      if (t.Soort == 'L')
        return std::string("Loskoppelen") +
               (t.Volgorde == 1 ? " (vertrek voorste loc als laatste)" : " (vertrek voorste loc als eerste)");
      return {};
    }
    default:
      return {};
  }
}

// Builds all five pages once; ZetModus then shows one of them by index, so the order of the
// addWidget calls on PageControl must stay equal to its list of codes. The train types, the
// controllers and the start locomotives are not filled here but on each Laad.
Tf_dvh2::Tf_dvh2(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_dvh2");
  setWindowTitle(NaarQString("Vertrek vaste treinroute"));
  auto* hoofd = new QVBoxLayout(this);
  PageControl = new QStackedWidget(this);
  hoofd->addWidget(PageControl);
  // Radio buttons with the same parent exclude each other by default. The detector and train type
  // pages rely on that; the traction page has three independent choices under one parent and needs
  // button groups.
  auto radio = [this](QWidget* p, const char* naam, const char* tekst) {
    auto* r = new QRadioButton(NaarQString(tekst), p);
    r->setObjectName(naam);
    return r;
  };

  // Tijdstip
  auto* tijd = new QWidget(PageControl);
  tijd->setObjectName("Tijdstip");
  auto* tl = new QVBoxLayout(tijd);
  chk_minuten = new QListWidget(tijd);
  chk_minuten->setObjectName("chk_minuten");
  tl->addWidget(Dvh2Kop("&Vertrek op minuten van het uur", tijd, chk_minuten));
  // Row m is minute m. Laad and Tekst both use the row number itself, so this list must not be
  // sorted or get extra rows.
  for (int m = 0; m < 60; ++m) Dvh2Item(chk_minuten, std::to_string(m), m);
  tl->addWidget(chk_minuten);
  PageControl->addWidget(tijd);

  // Bezetmelders
  auto* bzt = new QWidget(PageControl);
  bzt->setObjectName("Bezetmelders");
  auto* bl = new QVBoxLayout(bzt);
  chk_bezetmelders = new QListWidget(bzt);
  chk_bezetmelders->setObjectName("chk_bezetmelders");
  std::vector<std::string> melders;
  // A failure while collecting the detectors must not stop the dialog from opening. The names
  // gathered so far are dropped, which leaves both the tick list and the detector box on the wagon
  // loading page empty.
  try {
    if (u_varfil::LijstBztm)
      u_prcfil::BepaalBezetmeldingsNummers(static_cast<uint8_t>(u_varia::DigitaalSysteem), &melders, 0, false);
  } catch (...) {
    melders.clear();
  }
  // No number is stored with the item. Laad finds it by an exact match on the text from
  // Dvh2Detector, and Tekst turns the text back into a number.
  for (const std::string& m : melders) Dvh2Item(chk_bezetmelders, m);
  bl->addWidget(chk_bezetmelders);
  rbt_allemaal = radio(bzt, "rbt_allemaal", "&Allemaal");
  rbt_minimaal = radio(bzt, "rbt_minimaal", "&Minimaal \xE9\xE9n");
  rbt_weervrij = radio(bzt, "rbt_weervrij", "Allemaal en weer &vrij");
  for (QRadioButton* r : {rbt_allemaal, rbt_minimaal, rbt_weervrij}) bl->addWidget(r);
  PageControl->addWidget(bzt);

  // TreinBlokType
  auto* tbt = new QWidget(PageControl);
  tbt->setObjectName("TreinBlokType");
  auto* tb = new QGridLayout(tbt);
  chk_treintypes = new QListWidget(tbt);
  chk_treintypes->setObjectName("chk_treintypes");
  chk_blokken = new QListWidget(tbt);
  chk_blokken->setObjectName("chk_blokken");
  // Two parallel lists: entry i of one belongs to entry i of the other. They are emptied together
  // on failure, and the loop below stops at the shorter one.
  std::vector<std::string> nummers, ids;
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (...) {
    nummers.clear();
    ids.clear();
  }
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    const int32_t id = std::atoi(ids[i].c_str());
    // Kept in step with nummers, so that the block box on the traction page can pair the same
    // numbers and ids further down.
    blokIds_.push_back(id);
    Dvh2Item(chk_blokken, nummers[i], id);
  }
  rbt_inblok = radio(tbt, "rbt_inblok", "Treintype is &in \xE9\xE9n van de blokken");
  rbt_stilstaat = radio(tbt, "rbt_stilstaat", "Treintype &stilstaat in \xE9\xE9n van de blokken");
  tb->addWidget(chk_treintypes, 0, 0);
  tb->addWidget(Dvh2Kop("In &welke blokken", tbt, chk_blokken), 1, 1);
  tb->addWidget(chk_blokken, 0, 1);
  tb->addWidget(rbt_inblok, 2, 0, 1, 2);
  tb->addWidget(rbt_stilstaat, 3, 0, 1, 2);
  PageControl->addWidget(tbt);

  // WagenLading
  auto* wl = new QWidget(PageControl);
  wl->setObjectName("WagenLading");
  auto* wf = new QFormLayout(wl);
  cmb_bztcontrole = new QComboBox(wl);
  for (const std::string& m : melders) cmb_bztcontrole->addItem(NaarQString(m));
  spn_eindena = new QDoubleSpinBox(wl);
  // The upper limit has two decimals because that is the default precision of the spin box. The
  // value is in seconds here and in milliseconds in the stored text, so 9.99 becomes 9990.
  spn_eindena->setRange(0, 9.99);
  spn_eindena->setSingleStep(0.25);
  spn_snelgeijkt = new QSpinBox(wl);
  spn_snelgeijkt->setRange(1, 50);
  spn_sneldecoder = new QSpinBox(wl);
  // The lower bound of 1 keeps the range valid when MaxSnelheidsStap is zero or negative.
  spn_sneldecoder->setRange(1, std::max(1, u_varia::MaxSnelheidsStap));
  spn_stoptijd = new QSpinBox(wl);
  spn_stoptijd->setRange(0, 60);
  chk_skipfirst = new QCheckBox(NaarQString("&Overslaan locomotief of eerste wagen"), wl);
  cmb_aclonext = new QComboBox(wl);
  cmb_acloschuift = new QComboBox(wl);
  cmb_aclostoppen = new QComboBox(wl);
  Dvh2VulActies(cmb_aclonext, 0);
  // Flag 1 limits this box to actions of kind 0; the boxes before and after it offer the whole
  // list.
  Dvh2VulActies(cmb_acloschuift, 1);
  Dvh2VulActies(cmb_aclostoppen, 0);
  wf->addRow(NaarQString("&Bezetmeldpunt controle"), cmb_bztcontrole);
  wf->addRow(NaarQString("&Einde na (sec vrij)"), spn_eindena);
  wf->addRow(NaarQString("S&nelheid (geijkt)"), spn_snelgeijkt);
  wf->addRow(NaarQString("Snelheid (&decoderstap)"), spn_sneldecoder);
  wf->addRow(NaarQString("&Stoptijd "), spn_stoptijd);
  wf->addRow(chk_skipfirst);
  wf->addRow(NaarQString("Volgende wagen"), cmb_aclonext);
  wf->addRow(NaarQString("Schuift op"), cmb_acloschuift);
  wf->addRow(NaarQString("Beladen afbreken"), cmb_aclostoppen);
  PageControl->addWidget(wl);

  // Tractie
  auto* tr = new QWidget(PageControl);
  tr->setObjectName("Tractie");
  auto* tg = new QGridLayout(tr);
  rbt_wacht = radio(tr, "rbt_wacht", "&Wacht op aankoppelen");
  rbt_aankoppelen = radio(tr, "rbt_aankoppelen", "&Aankoppelen");
  rbt_loskoppelen = radio(tr, "rbt_loskoppelen", "&Loskoppelen");
  // The three groups split the seven radio buttons of this page into separate choices. Without
  // them, picking the front locomotive would switch off the "wait" choice it belongs to.
  auto* soortGroep = new QButtonGroup(this);
  for (QRadioButton* r : {rbt_wacht, rbt_aankoppelen, rbt_loskoppelen}) soortGroep->addButton(r);
  rbt_huidige = radio(tr, "rbt_huidige", "&Huidige");
  rbt_koppelende = radio(tr, "rbt_koppelende", "&Koppelende");
  auto* voorGroep = new QButtonGroup(this);
  voorGroep->addButton(rbt_huidige);
  voorGroep->addButton(rbt_koppelende);
  chk_toonrijwindow = new QCheckBox(NaarQString("&Toon rijwindow"), tr);
  cmb_lichtvoor = new QComboBox(tr);
  cmb_lichtachter = new QComboBox(tr);
  for (const char* t : kDvh2Licht) {
    cmb_lichtvoor->addItem(NaarQString(t));
    cmb_lichtachter->addItem(NaarQString(t));
  }
  chk_elektrisch = new QCheckBox(NaarQString("&Elektrisch in opzending"), tr);
  chk_vrijmaken = new QCheckBox(NaarQString("Vrijmaken stopmelder (terugrijden)"), tr);
  spn_wachtkeren = new QSpinBox(tr);
  spn_wachtkeren->setRange(0, 30);
  spn_maxsnel = new QSpinBox(tr);
  spn_maxsnel->setRange(0, 50);
  cmb_metblok = new QComboBox(tr);
  // Data 0 stands for "no block" and sits at index 0, the position that both Laad and
  // ZetTractieRegels fall back to.
  cmb_metblok->addItem("-", 0);
  for (size_t i = 0; i < blokIds_.size(); ++i) cmb_metblok->addItem(NaarQString(nummers[i]), blokIds_[i]);
  chk_keervoor = new QCheckBox(NaarQString("&Keer voor aankoppelen"), tr);
  cmb_handregelaar = new QComboBox(tr);
  cmb_vrijgave = new QComboBox(tr);
  // The stored release value is the index plus one, so "Claim blok in route" (index 1) is stored
  // as 2 and 0 is left for nothing chosen. Reordering these entries would change what stored rows
  // mean.
  for (const char* t : {"Gelijk", "Claim blok in route", "Gelijk met ander blok"}) cmb_vrijgave->addItem(NaarQString(t));
  rbt_eerste = radio(tr, "rbt_eerste", "Als &eerste");
  rbt_laatste = radio(tr, "rbt_laatste", "Als laat&ste");
  auto* volgGroep = new QButtonGroup(this);
  volgGroep->addButton(rbt_eerste);
  volgGroep->addButton(rbt_laatste);
  cmb_startloc = new QComboBox(tr);
  chk_keerstart = new QCheckBox(NaarQString("&Keer voor start automatisch rijden"), tr);
  // Counts the grid rows: it is raised by the last widget placed on a row, so a label and its
  // control share the same r.
  int r = 0;
  tg->addWidget(rbt_wacht, r++, 0, 1, 2);
  tg->addWidget(new QLabel(NaarQString("Welke locomotief wordt de voorste"), tr), r, 0);
  tg->addWidget(rbt_huidige, r, 1);
  tg->addWidget(rbt_koppelende, r++, 2);
  tg->addWidget(chk_toonrijwindow, r++, 1);
  tg->addWidget(new QLabel(NaarQString("Licht voorste loc"), tr), r, 0);
  tg->addWidget(cmb_lichtvoor, r++, 1);
  tg->addWidget(new QLabel(NaarQString("Licht achterste loc"), tr), r, 0);
  tg->addWidget(cmb_lichtachter, r++, 1);
  tg->addWidget(chk_elektrisch, r++, 1);
  tg->addWidget(chk_vrijmaken, r++, 1);
  tg->addWidget(new QLabel(NaarQString("Wachttijd keren"), tr), r, 0);
  tg->addWidget(spn_wachtkeren, r++, 1);
  tg->addWidget(new QLabel(NaarQString("Maximum snelheid"), tr), r, 0);
  tg->addWidget(spn_maxsnel, r++, 1);
  tg->addWidget(rbt_aankoppelen, r++, 0, 1, 2);
  tg->addWidget(Dvh2Kop("&Met trein in blok", tr, cmb_metblok), r, 0);
  tg->addWidget(cmb_metblok, r++, 1);
  tg->addWidget(chk_keervoor, r++, 1);
  tg->addWidget(Dvh2Kop("&Handregelaar", tr, cmb_handregelaar), r, 0);
  tg->addWidget(cmb_handregelaar, r++, 1);
  tg->addWidget(new QLabel(NaarQString("Vrijgave blok"), tr), r, 0);
  tg->addWidget(cmb_vrijgave, r++, 1);
  tg->addWidget(rbt_loskoppelen, r++, 0, 1, 2);
  tg->addWidget(rbt_eerste, r, 1);
  tg->addWidget(rbt_laatste, r++, 2);
  tg->addWidget(Dvh2Kop("Start andere lo&c", tr, cmb_startloc), r, 0);
  tg->addWidget(cmb_startloc, r++, 1);
  tg->addWidget(chk_keerstart, r++, 1);
  PageControl->addWidget(tr);
  // Switching between two choices fires toggled twice, once for the button going off and once for
  // the one going on. Reacting only to the latter applies the rules once, with the new choice
  // already in place.
  for (QRadioButton* k : {rbt_wacht, rbt_aankoppelen, rbt_loskoppelen})
    connect(k, &QRadioButton::toggled, this, [this](bool aan) {
      if (aan && !laden_) ZetTractieRegels();
    });
  // ZetTractieRegels may clear this box itself and so come back here. That nested run finds the
  // box already off, which gives no new signal, so it ends there.
  connect(chk_vrijmaken, &QCheckBox::toggled, this, [this] {
    if (!laden_) ZetTractieRegels();
  });

  auto* knoppen = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  but_help = knoppen->addButton(NaarQString("&Help"), QDialogButtonBox::HelpRole);
  hoofd->addWidget(knoppen);
  // OK goes through but_okeClick instead of straight to accept, so a faulty condition keeps the
  // dialog open.
  connect(knoppen, &QDialogButtonBox::accepted, this, [this] { but_okeClick(); });
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The topic of the page shown.
  connect(but_help, &QPushButton::clicked, this, [this] {
    // The property is set by ZetModus; before that it is unset and converts to 0.
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->OpenHelp(property("HelpContext").toInt());
  });
}

// Must be called before Laad, Tekst or Fout, since all three choose their branch by modus_. A code
// outside the list leaves modus_ at 0, with which those methods do nothing or return empty text,
// while the page and title stay as they were.
void Tf_dvh2::ZetModus(uint8_t Code) {
  static const uint8_t codes[] = {3, 4, 5, 10, 11};
  static const char* const titels[] = {" op basis van minuten in een uur", " na bezet zijn van bezetmeldpunt(en)",
                                       " wacht op treintype in blok(ken)", ": stop en afhandelen wagenlading",
                                       ": stop en dubbeltractie handelingen"};
  modus_ = 0;
  for (int i = 0; i < 5; ++i)
    if (codes[i] == Code) {
      modus_ = Code;
      PageControl->setCurrentIndex(i);
      // The help topic follows the page index, not the code: code 10 is at index 3 and gets 8500 +
      // 300 = 8800.
      setProperty("HelpContext", 8500 + 100 * i);
      setWindowTitle(NaarQString(std::string("Vertrek vaste treinroute") + titels[i]));
    }
}

// Fills the controls of the current page from the stored text; Tekst does the reverse. While
// laden_ is set, the toggles that this causes on the traction page do not start ZetTractieRegels
// halfway through.
void Tf_dvh2::Laad(const std::string& Tekst) {
  laden_ = true;
  switch (modus_) {
    case 3: {
      const std::vector<int> minuten = u_dvhvertrek::LeesMinuten(Tekst);
      for (int i = 0; i < chk_minuten->count(); ++i)
        chk_minuten->item(i)->setCheckState(std::find(minuten.begin(), minuten.end(), i) != minuten.end()
                                                ? Qt::Checked
                                                : Qt::Unchecked);
      break;
    }
    case 4: {
      const u_dvhvertrek::TBezetmelders b = u_dvhvertrek::LeesBezetmelders(Tekst);
      // Qt does not let the checked button of an exclusive set be unchecked, so exclusivity is
      // lifted for the moment of clearing. Otherwise the choice of a previous load would survive
      // when the new text has none.
      for (QRadioButton* r : {rbt_allemaal, rbt_minimaal, rbt_weervrij}) r->setAutoExclusive(false), r->setChecked(false);
      // A mode outside 1 to 3 leaves all three buttons off, a state that Fout passes on to the
      // check as mode 0.
      if (b.Modus >= 1 && b.Modus <= 3) (b.Modus == 1 ? rbt_allemaal : b.Modus == 2 ? rbt_minimaal : rbt_weervrij)->setChecked(true);
      for (QRadioButton* r : {rbt_allemaal, rbt_minimaal, rbt_weervrij}) r->setAutoExclusive(true);
      for (int i = 0; i < chk_bezetmelders->count(); ++i) chk_bezetmelders->item(i)->setCheckState(Qt::Unchecked);
      for (int m : b.Melders) {
        // A stored detector that is not in the list gets no tick, and because Tekst writes ticked
        // items only, it is absent from the text written back.
        const auto items = chk_bezetmelders->findItems(NaarQString(Dvh2Detector(m)), Qt::MatchExactly);
        if (!items.isEmpty()) items.first()->setCheckState(Qt::Checked);
      }
      break;
    }
    case 5: {
      const u_dvhvertrek::TTreintypeInBlok t = u_dvhvertrek::LeesTreintypeInBlok(Tekst);
      // The types are rebuilt on each load, so changes in LijstType show up. The blocks keep their
      // items from the constructor and only get new ticks.
      chk_treintypes->clear();
      if (u_varfil::LijstType)
        for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
          const u_varfil::TFileType* r = u_varfil::LijstType->Records(i);
          Dvh2Item(chk_treintypes, r->omschrijving, r->id)
              ->setCheckState(std::count(t.Types.begin(), t.Types.end(), r->id) ? Qt::Checked : Qt::Unchecked);
        }
      for (QRadioButton* r : {rbt_inblok, rbt_stilstaat}) r->setAutoExclusive(false), r->setChecked(false);
      // Any value other than 0 or 1 leaves both buttons off, which TreintypeInBlok reports as -1.
      if (t.Wanneer == 0) rbt_inblok->setChecked(true);
      if (t.Wanneer == 1) rbt_stilstaat->setChecked(true);
      for (QRadioButton* r : {rbt_inblok, rbt_stilstaat}) r->setAutoExclusive(true);
      for (int i = 0; i < chk_blokken->count(); ++i)
        chk_blokken->item(i)->setCheckState(
            std::count(t.Blokken.begin(), t.Blokken.end(), chk_blokken->item(i)->data(Qt::UserRole).toInt())
                ? Qt::Checked
                : Qt::Unchecked);
      break;
    }
    case 10: {
      const u_dvhvertrek::TWagenlading w = u_dvhvertrek::LeesWagenlading(Tekst);
      // Index -1 means no selection. It results both from a text without a detector and from one
      // that is not in the box, since findText then returns -1 as well.
      cmb_bztcontrole->setCurrentIndex(w.HeeftMelder ? cmb_bztcontrole->findText(NaarQString(Dvh2Detector(w.Melder))) : -1);
      spn_eindena->setValue(w.EindeNaMs / 1000.0);
      spn_snelgeijkt->setValue(w.SnelGeijkt);
      spn_sneldecoder->setValue(w.SnelDecoder);
      spn_stoptijd->setValue(w.Stoptijd);
      chk_skipfirst->setChecked(w.OverslaanEerste);
      // findData gives -1 for an unknown id; max lifts that to 0, so an action that is no longer
      // offered shows as "N.v.t.".
      auto kies = [](QComboBox* c, int32_t id) { c->setCurrentIndex(std::max(0, c->findData(id))); };
      kies(cmb_aclonext, w.AcloVolgende);
      kies(cmb_acloschuift, w.AcloSchuiftOp);
      kies(cmb_aclostoppen, w.AcloAfbreken);
      break;
    }
    case 11: {
      // Emptied and filled again on each load. The first entry has data -1, the value that the
      // description shows as automatic.
      cmb_handregelaar->clear();
      cmb_handregelaar->addItem(NaarQString("- N.v.t."), -1);
      if (u_varfil::LijstHand)
        for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
          cmb_handregelaar->addItem(NaarQString(u_varfil::LijstHand->Records(i)->omschrijving),
                                    u_varfil::LijstHand->Records(i)->id);
      cmb_startloc->clear();
      cmb_startloc->addItem(NaarQString("- N.v.t."), QString());
      // Each entry shows the two block numbers but is identified by the record's key. Entries
      // without a record are skipped.
      if (u_f_mdi::f_mdi)
        for (const auto& p : u_f_mdi::f_mdi->VanNaarLijst)
          if (p.rec)
            cmb_startloc->addItem(
                NaarQString(std::to_string(p.rec->BlokNrVan) + " -> " + std::to_string(p.rec->BlokNrNaar)),
                NaarQString(p.rec->sleutel));
      const u_dvhvertrek::TTractie t = u_dvhvertrek::LeesTractie(Tekst);
      // Clears all seven choices first, lifting the exclusivity of each button's own group because
      // an exclusive group refuses to be without a checked button.
      for (QRadioButton* r : {rbt_wacht, rbt_aankoppelen, rbt_loskoppelen, rbt_huidige, rbt_koppelende, rbt_eerste,
                              rbt_laatste}) {
        r->group()->setExclusive(false);
        r->setChecked(false);
        r->group()->setExclusive(true);
      }
      if (t.Soort == 'W') rbt_wacht->setChecked(true);
      if (t.Soort == 'A') rbt_aankoppelen->setChecked(true);
      if (t.Soort == 'L') rbt_loskoppelen->setChecked(true);
      if (t.Voorste == 0) rbt_huidige->setChecked(true);
      if (t.Voorste == 1) rbt_koppelende->setChecked(true);
      chk_toonrijwindow->setChecked(t.ToonRijwindow);
      // The light fields count only for the waiting kind; for the other kinds the index is forced
      // to "N.v.t.".
      cmb_lichtvoor->setCurrentIndex(t.Soort == 'W' ? t.LichtVoor : 0);
      cmb_lichtachter->setCurrentIndex(t.Soort == 'W' ? t.LichtAchter : 0);
      chk_elektrisch->setChecked(t.Elektrisch);
      chk_vrijmaken->setChecked(t.Vrijmaken);
      spn_wachtkeren->setValue(t.WachttijdKeren);
      spn_maxsnel->setValue(t.MaxSnelheid);
      cmb_metblok->setCurrentIndex(std::max(0, cmb_metblok->findData(t.Blok)));
      chk_keervoor->setChecked(t.KeerVoorAankoppelen);
      cmb_handregelaar->setCurrentIndex(std::max(0, cmb_handregelaar->findData(t.Handregelaar)));
      // The reverse of the plus one in Tractie: stored 3 selects index 2. For the other kinds, and
      // for a stored 0, the index becomes -1 and nothing is selected.
      cmb_vrijgave->setCurrentIndex(t.Soort == 'A' ? t.Vrijgave - 1 : -1);
      if (t.Volgorde == 0) rbt_eerste->setChecked(true);
      if (t.Volgorde == 1) rbt_laatste->setChecked(true);
      // Rebuilds the key in the form in which the entries carry it: from 12 to 15 gives "12|15". A
      // pair that is not in the list falls back to the first entry.
      const QString sleutel = NaarQString(std::to_string(t.VanBlok) + "|" + std::to_string(t.NaarBlok));
      cmb_startloc->setCurrentIndex(std::max(0, cmb_startloc->findData(sleutel)));
      chk_keerstart->setChecked(t.KeerVoorStart);
      // The handlers are released and the rules run once, now that all fields have their value, so
      // that whatever does not belong to the loaded kind is disabled and reset.
      laden_ = false;
      ZetTractieRegels();
      break;
    }
    default:
      break;
  }
  laden_ = false;
}

// Each of the three kinds owns a set of controls; those of the kinds not chosen are disabled and
// also set to their neutral value, so Tractie can read every control without looking at the kind.
// With no kind chosen, all sets are off. Going to another kind and back therefore loses what was
// entered.
void Tf_dvh2::ZetTractieRegels() {
  const bool w = rbt_wacht->isChecked(), a = rbt_aankoppelen->isChecked(), l = rbt_loskoppelen->isChecked();
  auto radios = [](bool aan, std::initializer_list<QRadioButton*> knoppen) {
    for (QRadioButton* r : knoppen) {
      r->setEnabled(aan);
      // A checked button in an exclusive group cannot be unchecked, so the group is opened
      // briefly. The buttons are only cleared, never chosen, when their kind becomes active.
      if (!aan && r->isChecked()) {
        r->group()->setExclusive(false);
        r->setChecked(false);
        r->group()->setExclusive(true);
      }
    }
  };
  auto vink = [](bool aan, QCheckBox* c) {
    c->setEnabled(aan);
    if (!aan) c->setChecked(false);
  };
  // The last argument is the index that means "unused" for this box; 0 suits the boxes whose first
  // entry is a neutral one.
  auto lijst = [](bool aan, QComboBox* c, int eerste = 0) {
    c->setEnabled(aan);
    if (!aan) c->setCurrentIndex(eerste);
  };
  auto spin = [](bool aan, QSpinBox* s) {
    s->setEnabled(aan);
    if (!aan) s->setValue(0);
  };
  radios(w, {rbt_huidige, rbt_koppelende});
  vink(w, chk_toonrijwindow);
  lijst(w, cmb_lichtvoor);
  lijst(w, cmb_lichtachter);
  vink(w, chk_elektrisch);
  vink(w, chk_vrijmaken);
  // Has to come after the line that may clear chk_vrijmaken, because both spin boxes depend on its
  // final state as well as on the waiting kind. Their neutral value 0 is the minimum of both
  // ranges.
  spin(w && chk_vrijmaken->isChecked(), spn_wachtkeren);
  spin(w && chk_vrijmaken->isChecked(), spn_maxsnel);
  lijst(a, cmb_metblok);
  vink(a, chk_keervoor);
  lijst(a, cmb_handregelaar);
  // The release choice has no "none" entry of its own: unused means none chosen.
  lijst(a, cmb_vrijgave, -1);
  radios(l, {rbt_eerste, rbt_laatste});
  lijst(l, cmb_startloc);
  vink(l, chk_keerstart);
}

// Reads the page straight from its controls. Wanneer is -1 when neither button is on, and Fout
// uses this result directly so that the check gets to see that.
u_dvhvertrek::TTreintypeInBlok Tf_dvh2::TreintypeInBlok() const {
  u_dvhvertrek::TTreintypeInBlok t;
  for (int i = 0; i < chk_treintypes->count(); ++i)
    if (Dvh2Aan(chk_treintypes, i)) t.Types.push_back(chk_treintypes->item(i)->data(Qt::UserRole).toInt());
  t.Wanneer = rbt_inblok->isChecked() ? 0 : rbt_stilstaat->isChecked() ? 1 : -1;
  for (int i = 0; i < chk_blokken->count(); ++i)
    if (Dvh2Aan(chk_blokken, i)) t.Blokken.push_back(chk_blokken->item(i)->data(Qt::UserRole).toInt());
  return t;
}

u_dvhvertrek::TTractie Tf_dvh2::Tractie() const {
  u_dvhvertrek::TTractie t;
  // Stays 0 while no kind is chosen; the letters are the ones that Laad and VertrekOmschrijving
  // test for.
  t.Soort = rbt_wacht->isChecked() ? 'W' : rbt_aankoppelen->isChecked() ? 'A' : rbt_loskoppelen->isChecked() ? 'L' : 0;
  t.Voorste = rbt_huidige->isChecked() ? 0 : rbt_koppelende->isChecked() ? 1 : -1;
  t.ToonRijwindow = chk_toonrijwindow->isChecked();
  t.LichtVoor = cmb_lichtvoor->currentIndex();
  t.LichtAchter = cmb_lichtachter->currentIndex();
  t.Elektrisch = chk_elektrisch->isChecked();
  t.Vrijmaken = chk_vrijmaken->isChecked();
  t.WachttijdKeren = spn_wachtkeren->value();
  t.MaxSnelheid = spn_maxsnel->value();
  t.Blok = cmb_metblok->currentData().toInt();
  t.KeerVoorAankoppelen = chk_keervoor->isChecked();
  // An empty or unselected box counts as -1, the same value as its "N.v.t." entry. Without this
  // test the missing data would convert to 0 and look like a controller id.
  t.Handregelaar = cmb_handregelaar->currentIndex() >= 0 ? cmb_handregelaar->currentData().toInt() : -1;
  t.Vrijgave = cmb_vrijgave->currentIndex() >= 0 ? cmb_vrijgave->currentIndex() + 1 : 0;
  t.Volgorde = rbt_eerste->isChecked() ? 0 : rbt_laatste->isChecked() ? 1 : -1;
  // The key of the start locomotive is split back into its two blocks, "12|15" into 12 and 15. If
  // it does not give exactly two parts, both fields keep their defaults.
  const std::vector<std::string> paar = veldlezer::SplitsItems(NaarAnsi(cmb_startloc->currentData().toString()), '|');
  if (paar.size() == 2) {
    t.VanBlok = std::atoi(paar[0].c_str());
    t.NaarBlok = std::atoi(paar[1].c_str());
  }
  t.KeerVoorStart = chk_keerstart->isChecked();
  return t;
}

// Writes the current page in the form that Laad reads back. It does not check anything, so the
// result may describe an incomplete condition; Fout is the judge of that.
std::string Tf_dvh2::Tekst() const {
  switch (modus_) {
    case 3: {
      std::vector<int> minuten;
      for (int i = 0; i < chk_minuten->count(); ++i)
        if (Dvh2Aan(chk_minuten, i)) minuten.push_back(i);
      return u_dvhvertrek::SchrijfMinuten(minuten);
    }
    case 4: {
      u_dvhvertrek::TBezetmelders b;
      // With no button chosen this writes mode 1, so the text alone cannot tell "all" from
      // "nothing chosen". Fout makes up for that.
      b.Modus = rbt_minimaal->isChecked() ? 2 : rbt_weervrij->isChecked() ? 3 : 1;
      for (int i = 0; i < chk_bezetmelders->count(); ++i)
        if (Dvh2Aan(chk_bezetmelders, i))
          b.Melders.push_back(Dvh2DetectorNummer(NaarAnsi(chk_bezetmelders->item(i)->text())));
      return u_dvhvertrek::SchrijfBezetmelders(b);
    }
    case 5:
      return u_dvhvertrek::SchrijfTreintypeInBlok(TreintypeInBlok());
    case 10: {
      u_dvhvertrek::TWagenlading w;
      w.HeeftMelder = cmb_bztcontrole->currentIndex() >= 0;
      w.Melder = w.HeeftMelder ? Dvh2DetectorNummer(NaarAnsi(cmb_bztcontrole->currentText())) : 0;
      // Seconds go to whole milliseconds, 1.25 to 1250. Rounding is needed because most decimal
      // fractions are not exact in binary and a plain cast could end up one too low.
      w.EindeNaMs = static_cast<int>(std::lround(spn_eindena->value() * 1000));
      w.SnelGeijkt = spn_snelgeijkt->value();
      w.SnelDecoder = spn_sneldecoder->value();
      w.Stoptijd = spn_stoptijd->value();
      w.OverslaanEerste = chk_skipfirst->isChecked();
      w.AcloVolgende = cmb_aclonext->currentData().toInt();
      w.AcloSchuiftOp = cmb_acloschuift->currentData().toInt();
      w.AcloAfbreken = cmb_aclostoppen->currentData().toInt();
      return u_dvhvertrek::SchrijfWagenlading(w);
    }
    case 11:
      return u_dvhvertrek::SchrijfTractie(Tractie());
    default:
      return {};
  }
}

// Returns the message of the check that belongs to the page, empty when there is none. Codes 3, 4
// and 10 are checked on the text read back, codes 5 and 11 on the values of the controls
// themselves.
std::string Tf_dvh2::Fout() const {
  const std::string tekst = Tekst();
  switch (modus_) {
    case 3:
      return u_dvhvertrek::ControleerMinuten(u_dvhvertrek::LeesMinuten(tekst));
    case 4: {
      u_dvhvertrek::TBezetmelders b = u_dvhvertrek::LeesBezetmelders(tekst);
      // Puts back the "nothing chosen" that was lost when Tekst wrote mode 1, so the check is
      // given mode 0 instead of a choice the user never made.
      if (!rbt_allemaal->isChecked() && !rbt_minimaal->isChecked() && !rbt_weervrij->isChecked()) b.Modus = 0;
      return u_dvhvertrek::ControleerBezetmelders(b);
    }
    case 5:
      return u_dvhvertrek::ControleerTreintypeInBlok(TreintypeInBlok());
    case 10:
      return u_dvhvertrek::ControleerWagenlading(u_dvhvertrek::LeesWagenlading(tekst));
    case 11:
      return u_dvhvertrek::ControleerTractie(Tractie());
    default:
      return {};
  }
}

// Accepts only when Fout is empty. Otherwise the message is shown and the dialog stays open with
// the input intact.
void Tf_dvh2::but_okeClick() {
  const std::string fout = Fout();
  if (fout.empty()) return accept();
  platform::ToonMelding(fout);
}

}  // namespace u_f_dvh2
