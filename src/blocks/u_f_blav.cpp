// The block supplements window.
#include "u_f_blav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "U_basis.h"
#include "ansi.h"
#include "u_f_mdi.h"
#include "u_netrec.h"
#include "u_lok_rij.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_f_blav {

using platform::NaarAnsi;
using platform::NaarQString;
namespace ci = u_f_childini;

namespace {

// A caption whose shortcut leads to its control.
QLabel* BlavKop(const char* Tekst, QWidget* Ouder, QWidget* Doel) {
  auto* l = new QLabel(platform::NaarQString(Tekst), Ouder);
  l->setBuddy(Doel);
  return l;
}

// A number of stored text; anything else reads 0.
int BlavNummer(const std::string& Tekst) { return veldlezer::AlsGetal(platform::Trim(Tekst)).value_or(0); }

// A list that is not loaded gives the same null as an unknown id, so callers need a single test.
template <class R>
const R* BlavZoek(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, int32_t Id) {
  return Lijst ? u_varfil::ZoekRecord(Id, Lijst) : nullptr;
}

QSpinBox* BlavSpin(QWidget* Ouder, const char* Naam, int Min, int Max, int Stap) {
  auto* s = new QSpinBox(Ouder);
  s->setObjectName(Naam);
  // The constructor puts the tag back to 0 where a control is enabled by rules of its own.
  s->setProperty("Tag", 1);
  s->setRange(Min, Max);
  s->setSingleStep(Stap);
  return s;
}

QComboBox* BlavCombo(QWidget* Ouder, const char* Naam) {
  auto* c = new QComboBox(Ouder);
  c->setObjectName(Naam);
  c->setProperty("Tag", 1);
  return c;
}

// The flags of the first page: control, field and caption.
struct TBlavVlag {
  // Pointers to members, so that one loop can make the boxes, one can load them from a record and
  // one can store them.
  QCheckBox* Tf_blav::*Control;
  bool u_varfil::TFileBlav::*Veld;
  const char* Naam;
  const char* Tekst;
};
// The order here is also the order on the page, three to a row from left to right.
constexpr TBlavVlag kBlavVlaggen[] = {
    {&Tf_blav::chk_lichtuit, &u_varfil::TFileBlav::lichtuit, "chk_lichtuit", "Licht &uit bij stilstand"},
    {&Tf_blav::chk_stopaltijdkort, &u_varfil::TFileBlav::stopaltijdkort, "chk_stopaltijdkort",
     "Kort voor sein: stop &dan altijd"},
    {&Tf_blav::chk_nietbeveiligd, &u_varfil::TFileBlav::nietbeveiligd, "chk_nietbeveiligd", "N&iet beveiligd gebied"},
    {&Tf_blav::chk_eenricht, &u_varfil::TFileBlav::eenricht, "chk_eenricht", "Vertrek is naar &1 richting"},
    {&Tf_blav::chk_leerremmen, &u_varfil::TFileBlav::leerremmen, "chk_leerremmen", "L&eer remmen"},
    {&Tf_blav::chk_netstop, &u_varfil::TFileBlav::netstop, "chk_netstop", "Netjes afre&mmen"},
    {&Tf_blav::chk_netoptrek, &u_varfil::TFileBlav::netoptrek, "chk_netoptrek", "Net&jes optrekken"},
    {&Tf_blav::chk_opstelblok, &u_varfil::TFileBlav::opstelblok, "chk_opstelblok", "&Opstelblok"},
    {&Tf_blav::chk_alleenvertrekbest, &u_varfil::TFileBlav::alleenvertrekbest, "chk_alleenvertrekbest",
     "Alleen ve&rtrek bij bestemming"},
    {&Tf_blav::chk_allelocskeren, &u_varfil::TFileBlav::allelocskeren, "chk_allelocskeren",
     "A&lle locomotieven mogen keren"},
    {&Tf_blav::chk_stopverbodtelang, &u_varfil::TFileBlav::stopverbodtelang, "chk_stopverbodtelang",
     "Stopverbod in huidig blok"},
    {&Tf_blav::chk_bztblktelang, &u_varfil::TFileBlav::bztblktelang, "chk_bztblktelang", "&Vorig blok"},
    {&Tf_blav::chk_bztwstrtelang, &u_varfil::TFileBlav::bztwstrtelang, "chk_bztwstrtelang", "&Wisselstraat"},
    {&Tf_blav::chk_hardtelang, &u_varfil::TFileBlav::hardtelang, "chk_hardtelang", "Nooit langer dan bloklengte"},
    {&Tf_blav::chk_blokvrijloc, &u_varfil::TFileBlav::blokvrijloc, "chk_blokvrijloc",
     "&Geen vervolg blok: verwijder locomotief"},
    {&Tf_blav::chk_belgkopspoor, &u_varfil::TFileBlav::belgkopspoor, "chk_belgkopspoor",
     "Belgisch: kopspoor bij hoo&fdbaan"},
    {&Tf_blav::chk_negeerresv, &u_varfil::TFileBlav::negeerresv, "chk_negeerresv",
     "Negeer extra &blokken reservering"},
    {&Tf_blav::chk_nosound, &u_varfil::TFileBlav::nosound, "chk_nosound", "Dempen geluidsfuncties"},
    {&Tf_blav::chk_nosmoke, &u_varfil::TFileBlav::nosmoke, "chk_nosmoke", "&Stop rookgenerator"},
    {&Tf_blav::chk_elektrisch, &u_varfil::TFileBlav::elektrisch, "chk_elektrisch", "Bovenleiding"},
    {&Tf_blav::chk_berstop, &u_varfil::TFileBlav::berstop, "chk_berstop", "Berekende stopplaats"},
    {&Tf_blav::chk_claimbijeen, &u_varfil::TFileBlav::claimbijeen, "chk_claimbijeen",
     "Slechts \xE9\xE9n vervolg blok: claim dat blok"},
    {&Tf_blav::chk_vrijgaveobvlengte, &u_varfil::TFileBlav::vrijgaveobvlengte, "chk_vrijgaveobvlengte",
     "Vorig blok vrijgeven obv treinlengte"},
    {&Tf_blav::chk_eerstekeus, &u_varfil::TFileBlav::eerstekeus, "chk_eerstekeus", "Eerste bij keuze lengte"},
};

// The block type has "&Blok in vrije baan".
bool BlavVrijeBaan(int32_t TypeId) {
  // An unknown type counts as not being in open track.
  const u_varfil::TFileBtyp* t = BlavZoek(u_varfil::LijstBtyp, TypeId);
  return t && t->vrijebaan;
}

}  // namespace

// ---- Corrections as text ----

std::string CmTekst(int Tienden) {
  // The sign is added at the end, because -5 / 10 is 0 and would lose it. So -5 gives "-0.5", 125
  // gives "12.5" and 120 gives "12".
  std::string t = std::to_string(std::abs(Tienden) / 10);
  if (Tienden % 10 != 0) t += "." + std::to_string(std::abs(Tienden) % 10);
  return Tienden < 0 ? "-" + t : t;
}

// A train type goes before a locomotive, and an id without a record falls through to the next
// case, down to "A" for all trains. VanBlokId is a block id, while the text shows the block's
// number: "L uit 12: " and the name.
std::string GeefCorrectieNaam(const TRecCorr& c) {
  std::string x = "alle";
  if (c.VanBlokId != -1)
    if (const u_varfil::TFileBlav* b = BlavZoek(u_varfil::LijstBlav, c.VanBlokId)) x = "uit " + std::to_string(b->bloknr);
  if (c.TreintypeId != 0)
    if (const u_varfil::TFileType* t = BlavZoek(u_varfil::LijstType, c.TreintypeId))
      return "T " + x + ": " + t->omschrijving;
  if (c.LokId != 0)
    if (const u_varfil::TFileLoko* l = BlavZoek(u_varfil::LijstLoko, c.LokId)) return "L " + x + ": " + l->naam;
  return "A " + x + ": ";
}

// The backward part appears only when it differs. 125 tenths and 2 seconds both ways end in "(
// 12.5 cm / 2 sec)"; with 0 and 0 backward, " || 0 cm / 0 sec" is put before the closing bracket.
std::string GeefCorrectieRegel(const TRecCorr& c) {
  std::string r = c.Omschrijving + " ( " + CmTekst(c.CmVooruit) + " cm / " + std::to_string(c.SecVooruit) + " sec";
  if (c.CmAchteruit != c.CmVooruit || c.SecAchteruit != c.SecVooruit)
    r += " || " + CmTekst(c.CmAchteruit) + " cm / " + std::to_string(c.SecAchteruit) + " sec";
  return r + ")";
}

// An item is the owner, "*", the arrival block, then cm forward, cm backward, sec forward and sec
// backward, each after a bar. "T3*12|125|125|2|2|" is train type 3 coming from block id 12, with
// 12.5 cm and 2 sec in both directions. Note that both distances come before both times.
std::vector<TRecCorr> LeesCorrectieTekst(const std::string& Tekst) {
  std::vector<TRecCorr> lijst;
  for (const std::string& item : veldlezer::SplitsItems(Tekst, ',')) {
    const std::vector<std::string> velden = veldlezer::SplitsItems(item, '|');
    const std::vector<std::string> kop = veldlezer::SplitsItems(velden.empty() ? std::string() : velden[0], '*');
    if (kop.empty() || kop[0].empty()) continue;
    const std::string& eigenaar = kop[0];
    TRecCorr c;
    if (eigenaar[0] == 'T') {
      c.TreintypeId = BlavNummer(eigenaar.substr(1));
      // A correction for a train type that no longer exists is dropped. Kept with id 0 it would
      // turn into a correction for all trains.
      if (c.TreintypeId == 0 || !BlavZoek(u_varfil::LijstType, c.TreintypeId)) continue;
    } else if (eigenaar[0] == 'L') {
      c.LokId = BlavNummer(eigenaar.substr(1));
      if (c.LokId == 0 || !BlavZoek(u_varfil::LijstLoko, c.LokId)) continue;
    }
    // Without a star, or with a block that is not in the list, the correction applies to all
    // arrival blocks, which is -1.
    const int32_t van = kop.size() > 1 ? BlavNummer(kop[1]) : -1;
    c.VanBlokId = (van != -1 && BlavZoek(u_varfil::LijstBlav, van)) ? van : -1;
    // Values missing at the end read as 0, so a shorter item is accepted.
    auto waarde = [&](size_t n) { return n < velden.size() ? BlavNummer(velden[n]) : 0; };
    c.CmVooruit = waarde(1);
    c.CmAchteruit = waarde(2);
    c.SecVooruit = waarde(3);
    c.SecAchteruit = waarde(4);
    if (c.IsLeeg()) continue;
    // Not part of the stored text, but derived from the values. The name below is made afresh too,
    // after the ids are settled, so it follows renamed types and locomotives.
    c.AchteruitAfwijkend = c.CmVooruit != c.CmAchteruit || c.SecVooruit != c.SecAchteruit;
    c.Omschrijving = GeefCorrectieNaam(c);
    lijst.push_back(std::move(c));
  }
  return lijst;
}

// The reverse of LeesCorrectieTekst, with the same order of values and a bar after the last one.
// The name and the mark for deviating backward values are left out, as reading derives them again.
std::string GeefCorrectieTekst(const std::vector<TRecCorr>& Correcties) {
  std::string tekst;
  for (const TRecCorr& c : Correcties) {
    if (!tekst.empty()) tekst += ",";
    tekst += c.TreintypeId != 0 ? "T" + std::to_string(c.TreintypeId)
             : c.LokId != 0     ? "L" + std::to_string(c.LokId)
                                : std::string("A");
    tekst += "*" + std::to_string(c.VanBlokId) + "|" + std::to_string(c.CmVooruit) + "|" +
             std::to_string(c.CmAchteruit) + "|" + std::to_string(c.SecVooruit) + "|" +
             std::to_string(c.SecAchteruit) + "|";
  }
  return tekst;
}

// Called when a block starts or stops being a holding block. It only marks the counting functions;
// nothing is counted here.
void MarkeerTelfuncties() {
  if (!u_varfil::LijstTelf) return;
  // Selections 2 and 3 take the holding blocks, or the others.
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i)
    if (u_varfil::TFileTelf* t = u_varfil::LijstTelf->Records(i); t && (t->bloksel == 2 || t->bloksel == 3))
      t->bijwerken = true;
}

// ---- The window ----

Tf_blav::Tf_blav(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_blav");
  setWindowTitle(NaarQString("Aanvulling blokgegevens"));
  TabelNaam = "blok";
  HelpContext = BasisHelpContext = 34000;
  ZetToevoegenToegestaan(false);
  VerwijderenToegestaan = false;

  auto* g = new QGridLayout(tab_algemeen);
  int rij = 0;
  // Lays out one caption, control and unit per call and moves rij on, so the flags below start on
  // the first free row.
  auto veld = [&](const char* Tekst, QWidget* w, const char* Eenheid = nullptr) {
    g->addWidget(BlavKop(Tekst, tab_algemeen, w), rij, 0);
    g->addWidget(w, rij, 1);
    if (Eenheid) g->addWidget(new QLabel(NaarQString(Eenheid), tab_algemeen), rij, 2);
    ++rij;
  };
  cmb_btyp = BlavCombo(tab_algemeen, "cmb_btyp");
  veld("Blokty&pe", cmb_btyp);
  spn_voorrangnasec = BlavSpin(tab_algemeen, "spn_voorrangnasec", 0, 9999, 5);
  veld("Voorr&ang verhogen na", spn_voorrangnasec, "sec");
  spn_minwtijdkeren = BlavSpin(tab_algemeen, "spn_minwtijdkeren", 0, 9999, 5);
  veld("&Keer vertraging", spn_minwtijdkeren, "sec");
  spn_bloklengte = BlavSpin(tab_algemeen, "spn_bloklengte", 0, 999, 1);
  veld("&Treinlengte maximaal", spn_bloklengte, "cm");
  spn_vrijetijd = BlavSpin(tab_algemeen, "spn_vrijetijd", 0, 9999, 5);
  veld("Mi&nimale vrije tijd", spn_vrijetijd, "sec");
  spn_voorrangsindi = BlavSpin(tab_algemeen, "spn_voorrangsindi", 0, 9999, 10);
  veld("Voorrangsindi&catie", spn_voorrangsindi, "(0 = nvt)");
  spn_maxsnlhd = BlavSpin(tab_algemeen, "spn_maxsnlhd", 1, 999, 5);
  veld("Max. snel&heid voor geijkte snelheden", spn_maxsnlhd, "km/u");
  cmb_maxsneldec = BlavCombo(tab_algemeen, "cmb_maxsneldec");
  for (const char* t : {"Minimum snelheid", "Gemiddelde snelheid", "Maximum snelheid"})
    cmb_maxsneldec->addItem(NaarQString(t));
  veld("Ma&x. snelheid voor decoderstappen", cmb_maxsneldec);
  int kolom = 0;
  for (const TBlavVlag& v : kBlavVlaggen) {
    auto* c = new QCheckBox(NaarQString(v.Tekst), tab_algemeen);
    c->setObjectName(v.Naam);
    c->setProperty("Tag", 1);
    // Fills the window's own pointer through the table. The connections further down and
    // ToonGegevens need it to be set.
    this->*v.Control = c;
    g->addWidget(c, rij, kolom);
    if (++kolom == 3) {
      kolom = 0;
      ++rij;
    }
  }

  // Running-on corrections.
  tab_doorrijden = new QWidget(PageControl1);
  tab_doorrijden->setObjectName("tab_doorrijden");
  auto* d = new QGridLayout(tab_doorrijden);
  cmb_type = BlavCombo(tab_doorrijden, "cmb_type");
  cmb_loko = BlavCombo(tab_doorrijden, "cmb_loko");
  d->addWidget(new QLabel(NaarQString("Treintype"), tab_doorrijden), 0, 0);
  d->addWidget(cmb_type, 0, 1);
  d->addWidget(new QLabel(NaarQString("Locomotief"), tab_doorrijden), 1, 0);
  d->addWidget(cmb_loko, 1, 1);
  lst_blokcorr = new QListWidget(tab_doorrijden);
  lst_blokcorr->setObjectName("lst_blokcorr");
  d->addWidget(BlavKop("&Mogelijke blokken", tab_doorrijden, lst_blokcorr), 2, 0);
  d->addWidget(lst_blokcorr, 3, 0, 1, 2);
  auto* waarden = new QGroupBox(NaarQString("Doorrijden"), tab_doorrijden);
  auto* w = new QGridLayout(waarden);
  // Shown in centimetres with one decimal, whereas TRecCorr holds tenths: 12.5 here is 125 there.
  auto cm = [&](const char* Naam) {
    auto* s = new QDoubleSpinBox(waarden);
    s->setObjectName(Naam);
    s->setDecimals(1);
    s->setRange(-999.9, 999.9);
    s->setSingleStep(0.5);
    return s;
  };
  spn_cmvooruit = cm("spn_cmvooruit");
  spn_cmvooruit->setProperty("Tag", 1);
  spn_cmachteruit = cm("spn_cmachteruit");
  spn_secvooruit = BlavSpin(waarden, "spn_secvooruit", -999, 999, 1);
  spn_secachteruit = BlavSpin(waarden, "spn_secachteruit", -999, 999, 1);
  // The backward fields also depend on chk_achterafw and on the chosen owner, so
  // ZetAchteruitVelden enables them.
  spn_secachteruit->setProperty("Tag", 0);
  chk_achterafw = new QCheckBox(NaarQString("Doorrijden &achteruit afwijkend"), waarden);
  chk_achterafw->setObjectName("chk_achterafw");
  w->addWidget(new QLabel(NaarQString("Vooruit"), waarden), 0, 0);
  w->addWidget(spn_cmvooruit, 0, 1);
  w->addWidget(new QLabel(NaarQString("cm"), waarden), 0, 2);
  w->addWidget(spn_secvooruit, 0, 3);
  w->addWidget(new QLabel(NaarQString("sec"), waarden), 0, 4);
  w->addWidget(chk_achterafw, 1, 0, 1, 5);
  w->addWidget(new QLabel(NaarQString("Achteruit"), waarden), 2, 0);
  w->addWidget(spn_cmachteruit, 2, 1);
  w->addWidget(new QLabel(NaarQString("cm"), waarden), 2, 2);
  w->addWidget(spn_secachteruit, 2, 3);
  w->addWidget(new QLabel(NaarQString("sec"), waarden), 2, 4);
  d->addWidget(waarden, 4, 0, 1, 2);
  lst_correctie = new QListWidget(tab_doorrijden);
  lst_correctie->setObjectName("lst_correctie");
  // Lets eventFilter see the Delete key before the list does.
  lst_correctie->installEventFilter(this);
  d->addWidget(lst_correctie, 0, 2, 5, 1);
  PageControl1->addTab(tab_doorrijden, NaarQString("Doorrijden cm/sec"));

  tab_info = new QWidget(PageControl1);
  tab_info->setObjectName("tab_info");
  auto* i = new QVBoxLayout(tab_info);
  mem_info = new QPlainTextEdit(tab_info);
  mem_info->setObjectName("mem_info");
  i->addWidget(mem_info);
  PageControl1->addTab(tab_info, NaarQString("Info"));

  tab_divers = new QWidget(PageControl1);
  tab_divers->setObjectName("tab_divers");
  auto* v = new QGridLayout(tab_divers);
  auto* dyn = new QGroupBox(NaarQString("Dynamische snelheid"), tab_divers);
  auto* dl = new QGridLayout(dyn);
  dl->addWidget(new QLabel(NaarQString("Logische actie (waar: maximumsnelheid is geldig)"), dyn), 0, 0, 1, 3);
  for (size_t n = 0; n < 4; ++n) {
    cmb_acloid[n] = BlavCombo(dyn, ("cmb_acloid" + std::to_string(n + 1)).c_str());
    spn_aclomax[n] = BlavSpin(dyn, ("spn_aclomax" + std::to_string(n + 1)).c_str(), 1, 999, 5);
    // Usable only beside a chosen action, which ZetInvoerVelden checks for each of the four.
    spn_aclomax[n]->setProperty("Tag", 0);
    dl->addWidget(cmb_acloid[n], static_cast<int>(n) + 1, 0);
    dl->addWidget(spn_aclomax[n], static_cast<int>(n) + 1, 1);
    dl->addWidget(new QLabel(NaarQString("km/u"), dyn), static_cast<int>(n) + 1, 2);
  }
  v->addWidget(dyn, 0, 0);
  auto* uit = new QGroupBox(NaarQString("Uitschakelen opties"), tab_divers);
  auto* ul = new QGridLayout(uit);
  int u = 0;
  // The loop holds the address of each pointer, so that it can store the new box in the window's
  // member.
  for (auto [box, naam, tekst] :
       {std::tuple{&cmb_logact_voorrangnasec, "cmb_logact_voorrangnasec", "Verhogen voorrang na"},
        std::tuple{&cmb_logact_minwtijdkeren, "cmb_logact_minwtijdkeren", "Keer vertraging"},
        std::tuple{&cmb_logact_vrijetijd, "cmb_logact_vrijetijd", "Minimale vrije tijd"},
        std::tuple{&cmb_logact_geenwachttijd, "cmb_logact_geenwachttijd", "Geen wachttijden"}}) {
    *box = BlavCombo(uit, naam);
    ul->addWidget(new QLabel(NaarQString(tekst), uit), u, 0);
    ul->addWidget(*box, u++, 1);
  }
  v->addWidget(uit, 1, 0);
  PageControl1->addTab(tab_divers, NaarQString("Divers"));

  // Controls that change the enabling rules.
  auto regels = [this] {
    if (!tonen_) ZetInvoerVelden();
  };
  connect(cmb_btyp, &QComboBox::activated, this, regels);
  for (QComboBox* c : cmb_acloid) connect(c, &QComboBox::activated, this, regels);
  for (QComboBox* c : {cmb_logact_voorrangnasec, cmb_logact_minwtijdkeren, cmb_logact_vrijetijd,
                       cmb_logact_geenwachttijd})
    connect(c, &QComboBox::activated, this, regels);
  connect(spn_bloklengte, &QSpinBox::valueChanged, this, regels);
  connect(chk_stopverbodtelang, &QCheckBox::clicked, this, regels);
  connect(chk_bztblktelang, &QCheckBox::clicked, this, [this] { chk_bztblktelangClick(); });
  connect(chk_bztwstrtelang, &QCheckBox::clicked, this, [this] { chk_bztwstrtelangClick(); });
  connect(cmb_type, &QComboBox::activated, this, [this] { cmb_typeChange(); });
  connect(cmb_loko, &QComboBox::activated, this, [this] { cmb_lokoChange(); });
  // These signals fire on changes by code as well. The methods that fill the fields therefore set
  // tonen_, at which DoorrijdenChange returns.
  connect(spn_cmvooruit, &QDoubleSpinBox::valueChanged, this, [this] { DoorrijdenChange(); });
  connect(spn_cmachteruit, &QDoubleSpinBox::valueChanged, this, [this] { DoorrijdenChange(); });
  connect(spn_secvooruit, &QSpinBox::valueChanged, this, [this] { DoorrijdenChange(); });
  connect(spn_secachteruit, &QSpinBox::valueChanged, this, [this] { DoorrijdenChange(); });
  connect(chk_achterafw, &QCheckBox::toggled, this, [this] { DoorrijdenChange(); });
  connect(lst_correctie, &QListWidget::itemClicked, this, [this] { lst_correctieClick(); });
  connect(lst_blokcorr, &QListWidget::itemClicked, this, [this] { lst_blokcorrClick(); });
}

bool Tf_blav::Bewerken() const { return Status == ci::kStatusWijzigen || Status == ci::kStatusNieuw; }

void Tf_blav::InitGegevens() {
  TabelCode = "blav";
  VeldLijst =
      "omschrijving,,voorrangnasec,r,bloklengte,r,vrijetijd,r,minwtijdkeren,r,voorrangsindi,r,alleenvertrekbest,,"
      "leerremmen,,allelocskeren,,netstop,,eenricht,,netoptrek,,stopaltijdkort,,opstelblok,,belgkopspoor,,"
      "nietbeveiligd,,negeerresv,,lichtuit,,berstop,,claimbijeen,,vrijgaveobvlengte,,eerstekeus,,blokvrijloc,,"
      "nosound,,nosmoke,,maxsnlhd,r,maxsnlhddec,,bztblktelang,,bztwstrtelang,,hardtelang,,stopverbodtelang,,"
      "elektrisch,,doorrijdenactie,,doorrijdenoms,,doorrijdentijdvoor,,doorrijdentijdacht,,btypid,,info,e,acloid,,"
      "aclomax,r,acloidoptvoorrangnasec,,acloidoptminwtijdkeren,,acloidoptvrijetijd,,acloidoptgeenwachttijd,,";
}

// Entry 0 is "N.v.t." with id 0. GekozenActie and KiesActie both take index 0 to mean no action.
void Tf_blav::VulActies(QComboBox* Box) {
  const QSignalBlocker stil(Box);
  Box->clear();
  Box->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
      Box->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving), u_varfil::LijstAclo->Records(i)->id);
}

// Gives Geen both for "N.v.t." and for a box without a choice.
int Tf_blav::GekozenActie(const QComboBox* Box, int Geen) const {
  return Box->currentIndex() > 0 ? Box->currentData().toInt() : Geen;
}

// Ids below 1 and ids that are not in the box end up at "N.v.t."; an empty box gets no choice at
// all. After an action has been removed, saving the record thus stores no action.
void Tf_blav::KiesActie(QComboBox* Box, int32_t Id) {
  const QSignalBlocker stil(Box);
  const int plaats = Id >= 1 ? Box->findData(Id) : 0;
  Box->setCurrentIndex(Box->count() == 0 ? -1 : std::max(0, plaats));
}

void Tf_blav::ActieToonWindow() {
  const bool uitgebreid = u_varia::Uitgebreid;
  const int stam = PageControl1->indexOf(tab_algemeen);
  // In network mode the general and running-on pages are visible only when the main window reports
  // the track as in order. The info page is left as it is.
  if (u_varia::NetwerkModus) {
    const bool baan = mdi_ && mdi_->IsNetwerkBaanOk();
    PageControl1->setTabVisible(stam, baan);
    PageControl1->setTabVisible(PageControl1->indexOf(tab_doorrijden), baan);
    PageControl1->setTabVisible(PageControl1->indexOf(tab_divers), uitgebreid && baan);
  } else {
    PageControl1->setTabVisible(PageControl1->indexOf(tab_divers), uitgebreid);
  }
  {
    const QSignalBlocker stil(cmb_btyp);
    cmb_btyp->clear();
    std::vector<std::pair<std::string, int32_t>> types;
    if (u_varfil::LijstBtyp)
      for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i)
        types.emplace_back(u_varfil::LijstBtyp->Records(i)->omschrijving, u_varfil::LijstBtyp->Records(i)->id);
    // Sorted by name, with types of equal name kept in the order of their list.
    std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [naam, id] : types) cmb_btyp->addItem(NaarQString(naam), id);
  }
  {
    const QSignalBlocker a(cmb_type), b(cmb_loko);
    cmb_type->clear();
    cmb_loko->clear();
    cmb_type->addItem(NaarQString("N.v.t."), 0);
    cmb_loko->addItem(NaarQString("N.v.t."), 0);
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
        cmb_type->addItem(NaarQString(u_varfil::LijstType->Records(i)->omschrijving),
                          u_varfil::LijstType->Records(i)->id);
    if (u_varfil::LijstLoko)
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
        cmb_loko->addItem(NaarQString(u_varfil::LijstLoko->Records(i)->naam), u_varfil::LijstLoko->Records(i)->id);
  }
  // Emptied in either case: without Uitgebreid the four speed boxes stay empty, and KiesActie then
  // leaves them without a choice.
  for (QComboBox* c : cmb_acloid) {
    const QSignalBlocker stil(c);
    c->clear();
  }
  for (QComboBox* c : {cmb_acloid[0], cmb_acloid[1], cmb_acloid[2], cmb_acloid[3], cmb_logact_voorrangnasec,
                       cmb_logact_minwtijdkeren, cmb_logact_vrijetijd, cmb_logact_geenwachttijd}) {
    c->setProperty("Tag", uitgebreid ? 1 : 2);
    if (uitgebreid) VulActies(c);
  }
  Tf_childini::ActieToonWindow();
  // HCCM drives the lights itself; DINAMO and the plain systems leave them to the block.
  const bool hccm = u_varia::BlokSysteem && u_varia::DigitaalSysteem != 7;
  chk_lichtuit->setProperty("Tag", hccm ? 2 : 1);
  chk_berstop->setProperty("Tag", u_varia::VarMinSnel != 0 ? 1 : 2);
  // The tags of these two boxes are set after the base class has run, so they are enabled here
  // directly as well.
  chk_lichtuit->setEnabled(!hccm && Bewerken());
  chk_berstop->setEnabled(u_varia::VarMinSnel != 0 && Bewerken());
  const QSignalBlocker a(cmb_type), b(cmb_loko);
  cmb_type->setCurrentIndex(0);
  cmb_loko->setCurrentIndex(0);
}

// The corrections and their list are emptied together, as a row number is used as an index. A
// request for the running-on page that was not met is dropped, so it does not affect the next time
// the window opens.
void Tf_blav::ActieVerbergWindow() {
  Correcties.clear();
  lst_correctie->clear();
  OpenOpDoorrijden = false;
  Tf_childini::ActieVerbergWindow();
}

bool Tf_blav::IsWijzigenMogelijk() {
  // The demo database is not to be changed.
  return lst_records->count() > 0 && (!mdi_ || mdi_->IsGeenDemoDatabase());
}

void Tf_blav::ToonGegevens() {
  // Keeps the value signals below from starting the rules or from writing half-loaded fields into
  // a correction.
  tonen_ = true;
  const u_varfil::TFileBlav* r = Blav();
  const u_varfil::TFileBlav leeg;
  const u_varfil::TFileBlav& b = r ? *r : leeg;
  const bool uitgebreid = u_varia::Uitgebreid;
  spn_voorrangnasec->setValue(r ? b.voorrangnasec : 0);
  spn_minwtijdkeren->setValue(r ? b.minwtijdkeren : 0);
  spn_bloklengte->setValue(b.bloklengte);
  spn_vrijetijd->setValue(b.vrijetijd);
  spn_voorrangsindi->setValue(b.voorrangsindi);
  spn_maxsnlhd->setValue(b.maxsnlhd);
  // A stored value above 2 leaves the box without a choice, and VerwerkRecord then asks for one.
  cmb_maxsneldec->setCurrentIndex(r && b.maxsnlhddec <= 2 ? b.maxsnlhddec : -1);
  // Setting a box by code does not send clicked, so the handlers that tie two boxes together do
  // not interfere with what was stored.
  for (const TBlavVlag& v : kBlavVlaggen) (this->*v.Control)->setChecked(b.*v.Veld);
  if (!r) chk_elektrisch->setChecked(false);
  {
    const QSignalBlocker stil(cmb_btyp);
    cmb_btyp->setCurrentIndex(r ? cmb_btyp->findData(b.btypid) : -1);
  }
  for (size_t n = 0; n < 4; ++n) {
    const int32_t id = uitgebreid && r ? b.acloid[n] : 0;
    KiesActie(cmb_acloid[n], id);
    // Without an action the field shows 999, the value VerwerkRecord stores for an unused slot.
    spn_aclomax[n]->setValue(cmb_acloid[n]->currentIndex() > 0 ? b.aclomax[n] : 999);
  }
  // Here -1 stands for no action, the same value VerwerkRecord writes. Without Uitgebreid the
  // boxes show none, whatever the record holds.
  for (auto [box, id] : {std::pair{cmb_logact_voorrangnasec, b.acloidoptvoorrangnasec},
                         std::pair{cmb_logact_minwtijdkeren, b.acloidoptminwtijdkeren},
                         std::pair{cmb_logact_vrijetijd, b.acloidoptvrijetijd},
                         std::pair{cmb_logact_geenwachttijd, b.acloidoptgeenwachttijd}})
    KiesActie(box, uitgebreid && r ? id : -1);
  std::vector<std::string> info;
  // The info text is kept apart from the record and is read by block id. Its lines are joined for
  // the text field and split again on saving.
  if (r) U_basis::LeesBlokInfo(r->id, &info);
  std::string tekst;
  for (size_t n = 0; n < info.size(); ++n) tekst += (n ? "\n" : "") + info[n];
  mem_info->setPlainText(NaarQString(tekst));
  LeesCorrecties(r ? b.doorrijden : std::string(), r ? b.BlokTekst : std::string());
  chk_achterafw->setEnabled(false);
  spn_cmachteruit->setEnabled(false);
  spn_secachteruit->setEnabled(false);
  tonen_ = false;
}

// Tekst holds the stored corrections, MogelijkeBlokken the ids of the blocks a train can come
// from. The latter decides whether anything can be corrected.
void Tf_blav::LeesCorrecties(const std::string& Tekst, const std::string& MogelijkeBlokken) {
  // The caller's state is put back at the end, as ToonGegevens is still filling the window when it
  // calls this.
  const bool tonen = tonen_;
  tonen_ = true;
  Correcties.clear();
  {
    const QSignalBlocker a(cmb_type), b(cmb_loko);
    cmb_type->setCurrentIndex(cmb_type->count() ? 0 : -1);
    cmb_loko->setCurrentIndex(cmb_loko->count() ? 0 : -1);
  }
  WisCorrectieVelden();
  const bool blokken = !platform::Trim(MogelijkeBlokken).empty();
  // Without entry blocks there is nothing to correct.
  cmb_type->setProperty("Tag", blokken ? 1 : 0);
  cmb_loko->setProperty("Tag", blokken ? 1 : 0);
  if (blokken) Correcties = LeesCorrectieTekst(Tekst);
  VulCorrectieLijst(-1);
  lst_blokcorr->clear();
  blokcorrIds_.clear();
  if (blokken) {
    lst_blokcorr->addItem(NaarQString("Correctie tenzij afwijkend"));
    // blokcorrIds_ runs parallel to the rows of lst_blokcorr, with -1, all arrival blocks, in row
    // 0. An unknown block is left out of both, which keeps the row usable as an index.
    blokcorrIds_.push_back(-1);
    for (const std::string& item : veldlezer::SplitsItems(MogelijkeBlokken, ',')) {
      const int32_t id = BlavNummer(item);
      if (const u_varfil::TFileBlav* v = id ? BlavZoek(u_varfil::LijstBlav, id) : nullptr) {
        lst_blokcorr->addItem(NaarQString("Uit blok " + std::to_string(v->bloknr) + ": "));
        blokcorrIds_.push_back(id);
      }
    }
    lst_blokcorr->setCurrentRow(0);
  }
  tonen_ = tonen;
}

// Sorts the corrections and rebuilds the list, so that row n is again Correcties[n], which
// clicking and deleting rely on. Kies is the index before sorting of the entry to select; -1
// selects none.
void Tf_blav::VulCorrectieLijst(int Kies) {
  // The list is sorted by its lines, and so are the entries behind it.
  const TRecCorr* gekozen = Kies >= 0 && Kies < static_cast<int>(Correcties.size()) ? &Correcties[Kies] : nullptr;
  // Sorting moves the entries, so the chosen one is copied first and found again by its owner.
  // After that, gekozen only tells whether there was a choice.
  TRecCorr bewaar;
  if (gekozen) bewaar = *gekozen;
  std::stable_sort(Correcties.begin(), Correcties.end(),
                   [](const TRecCorr& a, const TRecCorr& b) { return GeefCorrectieRegel(a) < GeefCorrectieRegel(b); });
  // Emptying and filling the list must not pass for a choice by the user.
  const QSignalBlocker stil(lst_correctie);
  lst_correctie->clear();
  int rij = -1;
  for (size_t n = 0; n < Correcties.size(); ++n) {
    lst_correctie->addItem(NaarQString(GeefCorrectieRegel(Correcties[n])));
    if (gekozen && Correcties[n].ZelfdeEigenaar(bewaar)) rij = static_cast<int>(n);
  }
  lst_correctie->setCurrentRow(rij);
}

void Tf_blav::WisCorrectieVelden() {
  // Without this guard each 0 would reach DoorrijdenChange and overwrite the chosen correction.
  // The old state is restored because BewerkCorrectie calls this with the guard already set.
  const bool tonen = tonen_;
  tonen_ = true;
  spn_cmvooruit->setValue(0);
  spn_cmachteruit->setValue(0);
  spn_secvooruit->setValue(0);
  spn_secachteruit->setValue(0);
  chk_achterafw->setChecked(false);
  tonen_ = tonen;
}

// Backward values of their own exist only for a train type or a locomotive. A correction for all
// trains uses its forward values both ways.
void Tf_blav::ZetAchteruitVelden() {
  const bool eigenaar = cmb_type->currentIndex() >= 1 || cmb_loko->currentIndex() >= 1;
  chk_achterafw->setEnabled(eigenaar && Bewerken());
  const bool afwijkend = eigenaar && chk_achterafw->isChecked();
  spn_cmachteruit->setEnabled(afwijkend && Bewerken());
  spn_secachteruit->setEnabled(afwijkend && Bewerken());
}

// Finds the correction for the chosen arrival block and owner, then moves data one way: with Laden
// from the correction to the fields, after another choice; without it from the fields to the
// correction, after an edit. Either way the list is sorted again and a correction without values
// is removed.
void Tf_blav::BewerkCorrectie(bool Laden) {
  if (tonen_) return;
  laden_ = Laden;
  TRecCorr sleutel;
  const int blokregel = lst_blokcorr->currentRow();
  // Row 0 and no row both mean all arrival blocks.
  sleutel.VanBlokId = blokregel >= 1 && blokregel < static_cast<int>(blokcorrIds_.size()) ? blokcorrIds_[blokregel] : -1;
  if (cmb_type->currentIndex() >= 1)
    sleutel.TreintypeId = cmb_type->currentData().toInt();
  else if (cmb_loko->currentIndex() >= 1)
    sleutel.LokId = cmb_loko->currentData().toInt();
  const bool eigenaar = sleutel.TreintypeId != 0 || sleutel.LokId != 0;

  auto gevonden = std::find_if(Correcties.begin(), Correcties.end(),
                               [&](const TRecCorr& c) { return c.ZelfdeEigenaar(sleutel); });
  // Kept as an index, because adding an entry can move the vector's contents and make the iterator
  // invalid.
  int plaats = static_cast<int>(gevonden - Correcties.begin());
  const bool nieuw = gevonden == Correcties.end();
  if (nieuw) {
    sleutel.Omschrijving = GeefCorrectieNaam(sleutel);
    // Added for the moment, so that the steps below work on an existing entry. If it has no values
    // it is erased again, so merely choosing an owner leaves the list as it was.
    Correcties.push_back(sleutel);
    plaats = static_cast<int>(Correcties.size()) - 1;
  }
  // Valid until the sort or the erase below, so c is not used after that.
  TRecCorr& c = Correcties[static_cast<size_t>(plaats)];
  tonen_ = true;
  if (Laden) {
    if (nieuw) WisCorrectieVelden();
    spn_cmvooruit->setValue(c.CmVooruit / 10.0);
    spn_secvooruit->setValue(c.SecVooruit);
    chk_achterafw->setChecked(eigenaar && c.AchteruitAfwijkend);
    spn_cmachteruit->setValue(c.CmAchteruit / 10.0);
    spn_secachteruit->setValue(c.SecAchteruit);
  } else {
    // Rounded, because the product can come out just under a whole number and cutting it off would
    // lose a tenth.
    c.CmVooruit = static_cast<int>(std::lround(spn_cmvooruit->value() * 10));
    c.SecVooruit = spn_secvooruit->value();
    c.AchteruitAfwijkend = eigenaar && chk_achterafw->isChecked();
    c.CmAchteruit = static_cast<int>(std::lround(spn_cmachteruit->value() * 10));
    c.SecAchteruit = spn_secachteruit->value();
  }
  // Without the mark, backward follows forward. The line in the list then shows one pair of
  // values, and the stored text holds the same value twice.
  if (!c.AchteruitAfwijkend) {
    c.CmAchteruit = c.CmVooruit;
    c.SecAchteruit = c.SecVooruit;
  }
  if (!c.IsLeeg()) {
    VulCorrectieLijst(plaats);
  } else {
    // Setting the values back to 0 thus deletes the correction.
    Correcties.erase(Correcties.begin() + plaats);
    VulCorrectieLijst(-1);
  }
  ZetAchteruitVelden();
  // A backward field that cannot be edited holds no value of its own.
  if (!spn_cmachteruit->isEnabled() && spn_cmachteruit->value() != 0 && !chk_achterafw->isChecked())
    spn_cmachteruit->setValue(0);
  if (!spn_secachteruit->isEnabled() && spn_secachteruit->value() != 0 && !chk_achterafw->isChecked())
    spn_secachteruit->setValue(0);
  tonen_ = false;
  // A selected row means that a correction was found. It is shown in the same way as after a click
  // on it, which leaves the backward fields at 0 if they do not deviate.
  if (Laden && lst_correctie->currentRow() >= 0) lst_correctieClick();
  laden_ = false;
}

void Tf_blav::ToonCorrectie(const TRecCorr& c) {
  tonen_ = true;
  {
    const QSignalBlocker a(cmb_type), b(cmb_loko);
    // A type or locomotive that is missing from its box falls back to "N.v.t.", since findData
    // gives -1 for it.
    cmb_type->setCurrentIndex(c.TreintypeId ? std::max(0, cmb_type->findData(c.TreintypeId)) : 0);
    cmb_loko->setCurrentIndex(c.LokId ? std::max(0, cmb_loko->findData(c.LokId)) : 0);
  }
  const auto blok = std::find(blokcorrIds_.begin(), blokcorrIds_.end(), c.VanBlokId);
  lst_blokcorr->setCurrentRow(blok == blokcorrIds_.end() ? 0 : static_cast<int>(blok - blokcorrIds_.begin()));
  spn_cmvooruit->setValue(c.CmVooruit / 10.0);
  spn_secvooruit->setValue(c.SecVooruit);
  chk_achterafw->setChecked(c.AchteruitAfwijkend);
  // Backward values that merely follow forward are shown as 0, not as a copy.
  spn_cmachteruit->setValue(c.AchteruitAfwijkend ? c.CmAchteruit / 10.0 : 0);
  spn_secachteruit->setValue(c.AchteruitAfwijkend ? c.SecAchteruit : 0);
  ZetAchteruitVelden();
  tonen_ = false;
}

void Tf_blav::lst_correctieClick() {
  const int rij = lst_correctie->currentRow();
  if (rij < 0 || rij >= static_cast<int>(Correcties.size())) return;
  ToonCorrectie(Correcties[static_cast<size_t>(rij)]);
}

// Works only while editing. Afterwards owner and fields are cleared, so a next value does not
// bring back the deleted correction.
void Tf_blav::lst_correctieDelete() {
  const int rij = lst_correctie->currentRow();
  if (!Bewerken() || rij < 0 || rij >= static_cast<int>(Correcties.size())) return;
  Correcties.erase(Correcties.begin() + rij);
  VulCorrectieLijst(-1);
  const QSignalBlocker a(cmb_type), b(cmb_loko);
  cmb_type->setCurrentIndex(0);
  cmb_loko->setCurrentIndex(0);
  WisCorrectieVelden();
  ZetAchteruitVelden();
}

void Tf_blav::cmb_typeChange() {
  if (tonen_) return;
  // A correction belongs to a type or to a locomotive, not to both, so choosing one resets the
  // other. Choosing "N.v.t." leaves the other box alone.
  if (cmb_type->currentIndex() >= 1) {
    const QSignalBlocker stil(cmb_loko);
    cmb_loko->setCurrentIndex(0);
  }
  BewerkCorrectie(true);
}

void Tf_blav::cmb_lokoChange() {
  if (tonen_) return;
  if (cmb_loko->currentIndex() >= 1) {
    const QSignalBlocker stil(cmb_type);
    cmb_type->setCurrentIndex(0);
  }
  BewerkCorrectie(true);
}

void Tf_blav::lst_blokcorrClick() {
  if (tonen_) return;
  {
    // The old row belongs to the former arrival block. BewerkCorrectie selects a row again if the
    // new combination has a correction.
    const QSignalBlocker stil(lst_correctie);
    lst_correctie->setCurrentRow(-1);
  }
  BewerkCorrectie(true);
}

void Tf_blav::DoorrijdenChange() {
  // Outside editing the values are not taken over, so Correcties keeps what was read from the
  // record.
  if (tonen_ || !Bewerken()) return;
  BewerkCorrectie(false);
}

// "Vorig blok" cannot be on without "Wisselstraat": ticking the first ticks the second, and
// unticking the second below unticks the first. Neither handler starts the other, as setChecked
// does not send clicked.
void Tf_blav::chk_bztblktelangClick() {
  if (chk_bztblktelang->isChecked()) chk_bztwstrtelang->setChecked(true);
}

void Tf_blav::chk_bztwstrtelangClick() {
  if (!chk_bztwstrtelang->isChecked()) chk_bztblktelang->setChecked(false);
}

void Tf_blav::ZetInvoerVelden() {
  // The base class goes first, and the rules below then overrule it for the controls that depend
  // on others.
  Tf_childini::ZetInvoerVelden();
  if (!Getoond || !Blav()) return;
  const bool bewerken = Bewerken();
  const bool uitgebreid = u_varia::Uitgebreid;
  u_varrdn::TBlok* blok = mdi_ ? mdi_->ZoekBlok(Blav()->id) : nullptr;
  // The two blocks of a station track share one block type.
  cmb_btyp->setEnabled(bewerken && !(blok && blok->StationSpoor));
  // As long as no type is chosen, the block counts as open track and both options below are off.
  const bool vrijeBaan = cmb_btyp->currentIndex() < 0 || BlavVrijeBaan(cmb_btyp->currentData().toInt());
  chk_stopaltijdkort->setEnabled(bewerken && !vrijeBaan);
  // Unticked as well as disabled: VerwerkRecord reads the ticks without looking at whether a box
  // is enabled.
  if (vrijeBaan) chk_stopaltijdkort->setChecked(false);
  const bool claim = uitgebreid && !vrijeBaan;
  chk_claimbijeen->setEnabled(bewerken && claim);
  if (!claim) chk_claimbijeen->setChecked(false);
  // 999 is the highest value the length field takes. Release by train length is then switched on
  // and cannot be turned off.
  if (spn_bloklengte->value() >= 999) {
    chk_vrijgaveobvlengte->setChecked(true);
    chk_vrijgaveobvlengte->setEnabled(false);
  } else {
    chk_vrijgaveobvlengte->setEnabled(bewerken);
  }
  // A stopping ban in the block and "never longer than the block" exclude each other; the ban
  // wins.
  if (chk_stopverbodtelang->isChecked()) {
    chk_hardtelang->setChecked(false);
    chk_hardtelang->setEnabled(false);
  } else {
    chk_hardtelang->setEnabled(bewerken);
  }
  for (size_t n = 0; n < 4; ++n) {
    const bool actie = uitgebreid && cmb_acloid[n]->currentIndex() > 0;
    cmb_acloid[n]->setEnabled(bewerken && uitgebreid);
    spn_aclomax[n]->setEnabled(bewerken && actie);
    // An unused slot goes back to 999. A used one is cut to the block's maximum speed, so 120
    // becomes 80 when the maximum is 80; VerwerkRecord still asks for a value below it.
    if (!actie)
      spn_aclomax[n]->setValue(999);
    else if (spn_aclomax[n]->value() > spn_maxsnlhd->value())
      spn_aclomax[n]->setValue(spn_maxsnlhd->value());
  }
  for (QComboBox* c : {cmb_logact_voorrangnasec, cmb_logact_minwtijdkeren, cmb_logact_vrijetijd,
                       cmb_logact_geenwachttijd})
    c->setEnabled(bewerken && uitgebreid);
  // The same conditions as in ActieToonWindow, repeated because this runs at each change of the
  // form; the two must stay equal.
  const bool hccm = u_varia::BlokSysteem && u_varia::DigitaalSysteem != 7;
  chk_lichtuit->setEnabled(bewerken && !hccm);
  chk_berstop->setEnabled(bewerken && u_varia::VarMinSnel != 0);
  const bool blokken = cmb_type->property("Tag").toInt() == 1;
  cmb_type->setEnabled(bewerken && blokken);
  cmb_loko->setEnabled(bewerken && blokken);
  // Without entry blocks there is nothing to correct.
  spn_cmvooruit->setEnabled(bewerken && blokken);
  spn_secvooruit->setEnabled(bewerken && blokken);
  // Comes last, as it looks at the chosen type or locomotive.
  ZetAchteruitVelden();
}

void Tf_blav::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bewerken = Bewerken();
  // The text at the start of editing, against which ZendInfo later decides whether there is
  // anything new to send.
  if (bewerken && u_varia::NetwerkModus) infoKopie_ = NaarAnsi(mem_info->toPlainText());
  // Read-only instead of disabled, so that the text can still be scrolled and selected while
  // browsing.
  mem_info->setReadOnly(!bewerken);
}

// Works in a fixed order: check the input, build a new record, write it, then the info text, the
// base class, the running block and at last the network. The later steps are reached only after
// the record has been stored.
void Tf_blav::VerwerkRecord() {
  u_varfil::TFileBlav* r = Blav();
  if (!r) return;
  const bool uitgebreid = u_varia::Uitgebreid;
  if (cmb_maxsneldec->currentIndex() < 0)
    return ToonFout("Nog waarde invullen voor maximumsnelheid in decoderstappen!", cmb_maxsneldec);
  if (cmb_btyp->currentIndex() < 0) return ToonFout("Nog waarde invullen bij het bloktype!", cmb_btyp);
  const int indicatie = spn_voorrangsindi->value();
  // 0 means no indication and may occur in many blocks; any other number must be unique. A number
  // that did not change is not checked again.
  if (indicatie >= 1 && indicatie != r->voorrangsindi && u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const u_varfil::TFileBlav* ander = u_varfil::LijstBlav->Records(i);
      if (ander != r && ander->voorrangsindi == indicatie)
        return ToonFout("De voorrangsindicatie komt reeds voor bij blok: " + std::to_string(ander->bloknr) + "!",
                        spn_voorrangsindi);
    }
  const int max = spn_maxsnlhd->value();
  // The limit must be lower than the block's maximum, not equal to it: with a maximum of 80, 79 is
  // accepted and 80 refused.
  if (uitgebreid)
    for (size_t n = 0; n < 4; ++n)
      if (cmb_acloid[n]->currentIndex() > 0 && spn_aclomax[n]->value() >= max)
        return ToonFout("De maximsnelheid moet kleiner zijn dan: " + std::to_string(max) + "!", spn_aclomax[n]);

  // The record keeps its old values until the line is written.
  u_varfil::TFileBlav nieuw = *r;
  nieuw.voorrangnasec = spn_voorrangnasec->value();
  nieuw.minwtijdkeren = spn_minwtijdkeren->value();
  nieuw.bloklengte = static_cast<uint16_t>(spn_bloklengte->value());
  nieuw.vrijetijd = static_cast<uint16_t>(spn_vrijetijd->value());
  nieuw.voorrangsindi = static_cast<uint16_t>(indicatie);
  nieuw.maxsnlhd = static_cast<uint16_t>(max);
  nieuw.maxsnlhddec = static_cast<uint8_t>(cmb_maxsneldec->currentIndex());
  for (const TBlavVlag& v : kBlavVlaggen) nieuw.*v.Veld = (this->*v.Control)->isChecked();
  nieuw.btypid = cmb_btyp->currentData().toInt();
  // Repeats the open track rule of ZetInvoerVelden for the type that is being stored, so the
  // record does not depend on the state of the boxes.
  if (BlavVrijeBaan(nieuw.btypid)) {
    nieuw.stopaltijdkort = false;
    nieuw.claimbijeen = false;
  }
  for (size_t n = 0; n < 4; ++n) {
    const bool actie = uitgebreid && cmb_acloid[n]->currentIndex() > 0;
    nieuw.acloid[n] = actie ? cmb_acloid[n]->currentData().toInt() : 0;
    nieuw.aclomax[n] = static_cast<uint16_t>(actie ? spn_aclomax[n]->value() : 999);
  }
  // Without Uitgebreid these boxes show no action whatever the record holds, so reading them would
  // wipe the stored ids. The record then keeps its own.
  if (uitgebreid) {
    nieuw.acloidoptvoorrangnasec = GekozenActie(cmb_logact_voorrangnasec, -1);
    nieuw.acloidoptminwtijdkeren = GekozenActie(cmb_logact_minwtijdkeren, -1);
    nieuw.acloidoptvrijetijd = GekozenActie(cmb_logact_vrijetijd, -1);
    nieuw.acloidoptgeenwachttijd = GekozenActie(cmb_logact_geenwachttijd, -1);
  }
  // A block without possible entry blocks has no corrections.
  nieuw.doorrijden = platform::Trim(r->BlokTekst).empty() ? std::string() : GeefCorrectieTekst(Correcties);
  // SchrijfBlav is given the record itself, so it must hold the new values before the call. The
  // copy undoes that on failure, and afterwards shows which properties changed.
  const u_varfil::TFileBlav oud = *r;
  *r = nieuw;
  if (!u_varfil::SchrijfBlav(r)) {
    // Nothing was stored: the record and the model keep what they had.
    *r = oud;
    return;
  }
  // An emptied text field gives an empty list, which is also passed on, so that an old text does
  // not stay behind.
  std::vector<std::string> info;
  const std::string tekst = NaarAnsi(mem_info->toPlainText());
  if (!tekst.empty()) info = veldlezer::SplitsItems(tekst, '\n');
  U_basis::SchrijfBlokInfo(r->id, &info);
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
  if (mdi_)
    if (u_varrdn::TBlok* b = mdi_->ZoekBlok(r->id)) {
      // The running block reads its properties from the record, so the change takes effect without
      // rebuilding the model. Its place in the number list is renewed only if the priority
      // indication changed.
      b->LeesBlokEigenschappen(*r);
      if (oud.voorrangsindi != r->voorrangsindi) mdi_->ZetBlokInNummerLijst(b);
    }
  if (oud.opstelblok != r->opstelblok) MarkeerTelfuncties();
  if (u_varia::NetwerkModus) ZendInfo();
}

// Handles a request to open on the running-on page. It waits until a record is found, then chooses
// the locomotive standing in the block and the block it came from, as far as these are known.
void Tf_blav::NaZoekRecord() {
  Tf_childini::NaZoekRecord();
  // The main window asks for the running-on page through its own property.
  if (mdi_ && mdi_->property("blav_doorrijden").toBool()) OpenOpDoorrijden = true;
  if (!OpenOpDoorrijden || !Blav()) return;
  // Cleared before the steps below, which can return early; otherwise the flag would still be set
  // at the next record.
  OpenOpDoorrijden = false;
  PageControl1->setCurrentWidget(tab_doorrijden);
  u_varrdn::TBlok* blok = mdi_ ? mdi_->ZoekBlok(Blav()->id) : nullptr;
  if (!blok || !blok->Lok) return;
  const int lok = cmb_loko->findData(blok->Lok->LokId);
  // Covers both a locomotive that is not in the box, -1, and the entry "N.v.t.", 0.
  if (lok < 1) return;
  {
    const QSignalBlocker stil(cmb_loko);
    cmb_loko->setCurrentIndex(lok);
  }
  // Called directly, as setting the index by code does not send activated. The same goes for
  // lst_blokcorrClick below, since itemClicked needs a real click.
  cmb_lokoChange();
  const u_varrdn::TBlok* vorig = u_lok::GeefVorigBlok(blok->Lok);
  if (!vorig) return;
  const auto regel = std::find(blokcorrIds_.begin(), blokcorrIds_.end(), vorig->Id);
  // The first entry is -1, all arrival blocks, and was already the chosen row.
  if (regel != blokcorrIds_.end() && regel != blokcorrIds_.begin()) {
    lst_blokcorr->setCurrentRow(static_cast<int>(regel - blokcorrIds_.begin()));
    lst_blokcorrClick();
  }
}

void Tf_blav::ZendInfo() {
  const u_varfil::TFileBlav* r = Blav();
  if (!r || !mdi_) return;
  const std::string tekst = NaarAnsi(mem_info->toPlainText());
  // While shown only a changed text goes (also one emptied); a hidden
  // window sends what it holds.
  if (Getoond ? tekst == infoKopie_ : tekst.empty()) return;
  std::string regels = tekst;
  // The step of 2 passes the inserted pair; otherwise the same line end would be found again
  // without end. "a\nb" becomes "a\r\nb" with p going from 1 to 3.
  for (size_t p = 0; (p = regels.find('\n', p)) != std::string::npos; p += 2) regels.replace(p, 1, "\r\n");
  mdi_->StuurNaarServer(66, u_netrec::CodeerBlokInfo('B', r->id, r->omschrijving, regels));
}

void Tf_blav::ZendAlleInfo() {
  if (mdi_) mdi_->NetwerkClient().StuurInfoTekstenGespreid(AlleInfoBerichten());
}

// Takes the stored texts, not what is on the screen, and gives one message per block that has a
// text. The lines are joined with the same line ends that ZendInfo sends.
std::vector<std::string> Tf_blav::AlleInfoBerichten() const {
  std::vector<std::string> berichten;
  if (!u_varfil::LijstBlav) return berichten;
  for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
    const u_varfil::TFileBlav* r = u_varfil::LijstBlav->Records(i);
    std::vector<std::string> info;
    if (!r || !U_basis::LeesBlokInfo(r->id, &info) || info.empty()) continue;
    std::string tekst;
    for (size_t n = 0; n < info.size(); ++n) tekst += (n ? "\r\n" : "") + info[n];
    // One empty stored line passes the test above but still gives no text.
    if (tekst.empty()) continue;
    berichten.push_back(u_netrec::CodeerBlokInfo('B', r->id, r->omschrijving, tekst));
  }
  return berichten;
}

bool Tf_blav::eventFilter(QObject* o, QEvent* e) {
  // The key is consumed even when lst_correctieDelete refuses because nothing is being edited;
  // other keys and events go on to the base class.
  if (o == lst_correctie && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    lst_correctieDelete();
    return true;
  }
  return Tf_childini::eventFilter(o, e);
}

}  // namespace u_f_blav
