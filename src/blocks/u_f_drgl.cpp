// The variable train route window.
#include "u_f_drgl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_drglregels.h"
#include "u_f_mdi.h"
#include "u_lok_beperking.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_prcfil.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "wm.h"
#include "veldlezer.h"
#include "Wissels.h"

namespace u_f_drgl {

using platform::NaarAnsi;
using platform::NaarQString;
namespace ci = u_f_childini;

namespace {

// A caption whose shortcut leads to its control.
QLabel* DrglKop(const char* Tekst, QWidget* Ouder, QWidget* Doel) {
  auto* l = new QLabel(platform::NaarQString(Tekst), Ouder);
  l->setBuddy(Doel);
  return l;
}

// The position in this string ties a letter to its caption in the constructor: 'L' is "Rijwindow",
// 'T' "Treintype", 'R' "Treintype/Rijwindow", 'C' "Locomotief". The letter is what a record keeps
// in soort, so reordering the letters or the captions alone would give stored routes another
// meaning.
constexpr const char* kDrglSoorten = "LTAOSGRCDN";

// Empty items are dropped, so "12,,15" gives 12 and 15. LeesGecombineerd relies on this: it looks
// at the first character of each entry without a length test.
std::vector<std::string> DrglItems(const std::string& Tekst, char Scheiding) {
  std::vector<std::string> items;
  for (const std::string& s : veldlezer::SplitsItems(Tekst, Scheiding))
    if (!s.empty()) items.push_back(s);
  return items;
}

QListWidget* DrglLijst(QWidget* Ouder, const char* Naam) {
  auto* l = new QListWidget(Ouder);
  l->setObjectName(Naam);
  l->setProperty("Tag", 1);
  return l;
}

QCheckBox* DrglVink(QWidget* Ouder, const char* Naam, const char* Tekst) {
  auto* c = new QCheckBox(NaarQString(Tekst), Ouder);
  c->setObjectName(Naam);
  c->setProperty("Tag", 1);
  return c;
}

QComboBox* DrglKeuze(QWidget* Ouder, const char* Naam) {
  auto* c = new QComboBox(Ouder);
  c->setObjectName(Naam);
  c->setProperty("Tag", 1);
  return c;
}

// The index must lie within the list, because QListWidget::item gives null outside it and the
// result is used at once.
bool Aangevinkt(const QListWidget* l, int i) { return l->item(i)->checkState() == Qt::Checked; }

// Sent after locomotives or train types changed.
constexpr int kWmLokkenGewijzigd = platform::WM_USER + 101;
// Building the lists slower than this creates the window at start-up.
constexpr int64_t kTraagBouwen = 500;
// Refreshing the locomotives slower than this while driving is postponed.
constexpr int64_t kTraagLokken = 50;

// The block ids of a pair ("from|to") or triple ("from|to|previous") key.
std::vector<int32_t> SleutelIds(const QListWidgetItem* Item) {
  // A part that is no number becomes 0 instead of being skipped, so the places stay fixed:
  // "12|x|8" gives 12, 0, 8 and index 1 is still the "to" block. Callers test the size before they
  // use an index.
  std::vector<int32_t> ids;
  for (const std::string& s : veldlezer::SplitsItems(NaarAnsi(Item->data(Qt::UserRole).toString()), '|'))
    ids.push_back(veldlezer::AlsGetal(s).value_or(0));
  return ids;
}

}  // namespace

// ---- Combined bans ----

std::vector<std::string> LeesGecombineerd(const std::string& Opgeslagen, const TBlokNummers& Blokken) {
  // Turns the stored form with block ids into the form the user edits, with block numbers. If ids
  // 12, 15 and 16 are blocks 1, 2 and 3, then "G3,12,15|16,*" becomes "G 1,2|3,*": "," separates
  // the blocks of the series, "|" the alternatives for one place. SchrijfGecombineerd does the
  // reverse.
  std::vector<std::string> regels;
  for (const std::string& entry : DrglItems(Opgeslagen, ';')) {
    const char soort = entry[0] == 'K' ? 'K' : 'G';
    // An entry without a leading K or G counts as G and keeps its first character, so "2,12,15"
    // reads the same as "G2,12,15". The count in front is dropped unchecked, since writing works
    // it out again.
    std::vector<std::string> items = veldlezer::SplitsItems(entry.substr(entry[0] == 'K' || entry[0] == 'G' ? 1 : 0), ',');
    if (!items.empty()) items.erase(items.begin());  // the item count
    std::vector<std::string> nummers;
    for (const std::string& item : items) {
      // The "*" stands for itself in both forms and must not reach the number conversion, which
      // would turn it into "?".
      if (item == "*") {
        nummers.push_back(item);
        continue;
      }
      std::vector<std::string> alternatieven;
      for (const std::string& id : veldlezer::SplitsItems(item, '|')) {
        const auto n = veldlezer::AlsGetal(id);
        // Without a lookup function, or with an id that is no number, the block counts as unknown,
        // just like one that the lookup answers with 0.
        const int nummer = n && Blokken.Nummer ? Blokken.Nummer(*n) : 0;
        // A block that is gone reads as no number, so the entry fails.
        alternatieven.push_back(nummer > 0 ? std::to_string(nummer) : std::string("?"));
      }
      nummers.push_back(veldlezer::VoegSamen(alternatieven, '|'));
    }
    regels.push_back(std::string(1, soort) + " " + veldlezer::VoegSamen(nummers, ','));
  }
  return regels;
}

std::string SchrijfGecombineerd(const std::vector<std::string>& Regels, const TBlokNummers& Blokken) {
  // Turns the edited form back into the stored one: with blocks 1, 2 and 3 having ids 12, 15 and
  // 16, "G 1,2|3,*" becomes "G3,12,15|16,*". Entries are joined with ";".
  std::vector<std::string> entries;
  for (const std::string& regel : Regels) {
    if (regel.empty()) continue;
    const char soort = regel[0] == 'K' ? 'K' : 'G';
    // Skips the letter and, when present, the space behind it: "G 1,2" and "G1,2" both leave
    // "1,2". The bound on the start keeps a rule of one letter from cutting past its end.
    const std::string tekst = regel.substr(std::min<size_t>(regel.size(), regel.size() > 1 && regel[1] == ' ' ? 2 : 1));
    std::vector<std::string> items;
    for (const std::string& item : veldlezer::SplitsItems(tekst, ',')) {
      if (item == "*") {
        items.push_back(item);
        continue;
      }
      std::vector<std::string> ids;
      for (const std::string& nr : veldlezer::SplitsItems(item, '|')) {
        const auto n = veldlezer::AlsGetal(nr);
        const int32_t id = n && Blokken.Id ? Blokken.Id(*n) : 0;
        if (id) ids.push_back(std::to_string(id));
      }
      items.push_back(veldlezer::VoegSamen(ids, '|'));
    }
    // The count is that of the places in the series, so alternatives joined by "|" count as one:
    // "12,15|16,*" has 3.
    entries.push_back(std::string(1, soort) + std::to_string(items.size()) + "," + veldlezer::VoegSamen(items, ','));
  }
  return veldlezer::VoegSamen(entries, ';');
}

// ---- The window ----

Tf_drgl::Tf_drgl(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  // Builds the pages and controls first and connects signals, drop filters and menus after that,
  // because those need the finished controls. The block, pair and triple lists stay empty here;
  // BouwLijsten fills them later. tab_algemeen and PageControl1 already exist, made by the base
  // class.
  setObjectName("f_drgl");
  setWindowTitle(NaarQString("Onderhouden variabele treinroute"));
  TabelNaam = "variabele treinroute";

  auto* g = new QGridLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setObjectName("edi_omschrijving");
  edi_omschrijving->setProperty("Tag", 1);
  edi_omschrijving->setMaxLength(70);
  g->addWidget(new QLabel(NaarQString("Omschrijving"), tab_algemeen), 0, 0);
  g->addWidget(edi_omschrijving, 0, 1, 1, 3);
  auto* soort = new QGroupBox(NaarQString("Geldt voor"), tab_algemeen);
  auto* sl = new QGridLayout(soort);
  // The group is kept in a member because ToonGegevens has to lift its exclusive choice for a
  // moment to show that no kind is chosen.
  auto* groep = soortGroep_ = new QButtonGroup(this);
  const char* teksten[] = {"Rij&window", "&Treintype", "&Alle",       "O&pstellen", "Treinste&l",
                           "&Getrokken", "Treintype/&Rijwindow", "Locomotief", "Digitaal", "Analoog"};
  for (int i = 0; i < 10; ++i) {
    auto* r = new QRadioButton(NaarQString(teksten[i]), soort);
    r->setObjectName(QString("rbt_soort%1").arg(QChar(kDrglSoorten[i])));
    r->setProperty("Tag", 1);
    groep->addButton(r);
    rbt_soort[kDrglSoorten[i]] = r;
    sl->addWidget(r, i / 2, i % 2);
    // The signal comes from the button that loses the choice as well as from the one that gains
    // it. Acting on the gaining one runs ZetRegels once per change, and tonen_ keeps it quiet
    // while code fills the controls.
    connect(r, &QRadioButton::toggled, this, [this](bool aan) {
      if (aan && !tonen_) ZetRegels();
    });
  }
  g->addWidget(soort, 1, 0, 1, 2);
  cmb_bestblok = DrglKeuze(tab_algemeen, "cmb_bestblok");
  chk_wachtin = DrglVink(tab_algemeen, "chk_wachtin", "Blijf wa&chten in bestemming");
  g->addWidget(DrglKop("&Bestemmingsblok", tab_algemeen, cmb_bestblok), 2, 0);
  g->addWidget(cmb_bestblok, 2, 1);
  g->addWidget(chk_wachtin, 3, 0, 1, 2);
  cmb_geldtwanneer = DrglKeuze(tab_algemeen, "cmb_geldtwanneer");
  // The place in this list is the value stored in geldtwanneer. ZetRegels and VerwerkRecord test
  // it as a number: 0 to 2 are the normal cases, 3 needs a logical action, 4 is logically true. A
  // new choice in between would shift stored records.
  for (const char* t : {"Altijd", "Vooruit", "Achteruit", "Logische actie", "Logisch waar"})
    cmb_geldtwanneer->addItem(NaarQString(t));
  cmb_logactie = DrglKeuze(tab_algemeen, "cmb_logactie");
  g->addWidget(DrglKop("Geldt wan&neer", tab_algemeen, cmb_geldtwanneer), 4, 0);
  g->addWidget(cmb_geldtwanneer, 4, 1);
  g->addWidget(cmb_logactie, 5, 1);
  chk_dvheook = DrglVink(tab_algemeen, "chk_dvheook", "&Stop&&wisselverbod + normaal blok: ook tijdens vaste treinroute");
  chk_hogeprio = DrglVink(tab_algemeen, "chk_hogeprio",
                          "&Hoge prioriteit / doorrijden blokgroep (geldt ook tijdens vaste treinroute)");
  chk_invers = DrglVink(tab_algemeen, "chk_invers", "Altijd ten&zij geselecteerd");
  chk_nietgeldiglangzaam = DrglVink(tab_algemeen, "chk_nietgeldiglangzaam", "&Meestal wel en soms niet");
  g->addWidget(chk_dvheook, 6, 0, 1, 2);
  g->addWidget(chk_hogeprio, 7, 0, 1, 2);
  g->addWidget(chk_invers, 8, 0, 1, 2);
  g->addWidget(chk_nietgeldiglangzaam, 9, 0, 1, 2);
  cmb_treinlengtesoort = DrglKeuze(tab_algemeen, "cmb_treinlengtesoort");
  // The index is stored as treinlengtesoort: 0 for ">=" and 1 for "<=".
  cmb_treinlengtesoort->addItem(">=");
  cmb_treinlengtesoort->addItem("<=");
  spn_treinlengte = new QSpinBox(tab_algemeen);
  spn_treinlengte->setObjectName("spn_treinlengte");
  spn_treinlengte->setProperty("Tag", 1);
  spn_treinlengte->setRange(0, 999);
  cmb_treinlengte_blok = DrglKeuze(tab_algemeen, "cmb_treinlengte_blok");
  g->addWidget(new QLabel(NaarQString("Treinlengte"), tab_algemeen), 10, 0);
  g->addWidget(cmb_treinlengtesoort, 10, 1);
  g->addWidget(spn_treinlengte, 10, 2);
  g->addWidget(cmb_treinlengte_blok, 10, 3);
  lst_uitgesloten = DrglLijst(tab_algemeen, "lst_uitgesloten");
  lst_bestemming = DrglLijst(tab_algemeen, "lst_bestemming");
  g->addWidget(DrglKop("&Uitgesloten", tab_algemeen, lst_uitgesloten), 1, 2);
  g->addWidget(lst_uitgesloten, 2, 2, 8, 1);
  g->addWidget(DrglKop("Toegang bij b&estemming", tab_algemeen, lst_bestemming), 1, 3);
  g->addWidget(lst_bestemming, 2, 3, 8, 1);

  tab_stopverbod = new QWidget(PageControl1);
  auto* s = new QGridLayout(tab_stopverbod);
  lst_stopverbod = DrglLijst(tab_stopverbod, "lst_stopverbod");
  chk_stopvannaar = DrglLijst(tab_stopverbod, "chk_stopvannaar");
  chk_normaalvannaar = DrglLijst(tab_stopverbod, "chk_normaalvannaar");
  // These two buttons exclude each other through their shared parent alone, without a button
  // group. Another radio button placed directly on this page would join the same choice.
  rbt_normaal_spec = new QRadioButton(NaarQString("Spe&cificatie"), tab_stopverbod);
  rbt_normaal_all = new QRadioButton(NaarQString("&Geldt voor alle blokken"), tab_stopverbod);
  for (QRadioButton* r : {rbt_normaal_spec, rbt_normaal_all}) {
    r->setProperty("Tag", 1);
    connect(r, &QRadioButton::toggled, this, [this](bool aan) {
      if (aan && !tonen_) ZetRegels();
    });
  }
  rbt_normaal_spec->setObjectName("rbt_normaal_spec");
  rbt_normaal_all->setObjectName("rbt_normaal_all");
  s->addWidget(DrglKop("&Stopverbod", tab_stopverbod, lst_stopverbod), 0, 0);
  s->addWidget(lst_stopverbod, 1, 0, 3, 1);
  s->addWidget(DrglKop("Stop&verbod richtingsafhankelijk", tab_stopverbod, chk_stopvannaar), 0, 1);
  s->addWidget(chk_stopvannaar, 1, 1, 3, 1);
  s->addWidget(DrglKop("&Eventuele stopkans opheffen (=normaal blok)", tab_stopverbod, rbt_normaal_spec), 0, 2);
  s->addWidget(rbt_normaal_spec, 1, 2);
  s->addWidget(rbt_normaal_all, 2, 2);
  s->addWidget(chk_normaalvannaar, 3, 2);
  PageControl1->addTab(tab_stopverbod, NaarQString("Stopverbod"));

  tab_stilstand = new QWidget(PageControl1);
  auto* st = new QVBoxLayout(tab_stilstand);
  chk_stopstilvanvianaar = DrglLijst(tab_stilstand, "chk_stopstilvanvianaar");
  st->addWidget(DrglKop("&Stopverbod richtingsafhankelijk als trein stilstaat", tab_stilstand, chk_stopstilvanvianaar));
  st->addWidget(chk_stopstilvanvianaar);
  PageControl1->addTab(tab_stilstand, NaarQString("Stopverbod stilstand"));

  tab_richting = new QWidget(PageControl1);
  auto* ri = new QVBoxLayout(tab_richting);
  chk_vanvianaar = DrglLijst(tab_richting, "chk_vanvianaar");
  ri->addWidget(DrglKop("&Richtingsverbod", tab_richting, chk_vanvianaar));
  ri->addWidget(chk_vanvianaar);
  PageControl1->addTab(tab_richting, NaarQString("Richtingsverbod"));

  tab_divers = new QWidget(PageControl1);
  auto* dv = new QVBoxLayout(tab_divers);
  // One tab with two faces: ZetRegels shows the page with turnouts and combined bans for a normal
  // route, and the page with departure bans when the route depends on a logical action or is
  // logically true.
  nbk_divers = new QStackedWidget(tab_divers);
  dv->addWidget(nbk_divers);
  pag_geenlogactie = new QWidget(nbk_divers);
  pag_geenlogactie->setObjectName("GeenLogActie");
  auto* gl = new QGridLayout(pag_geenlogactie);
  lst_uitgwissels = new QListWidget(pag_geenlogactie);
  lst_uitgwissels->setObjectName("lst_uitgwissels");
  but_verwijder = new QPushButton(NaarQString("&Verwijder"), pag_geenlogactie);
  but_verwijder->setProperty("Tag", 1);
  gl->addWidget(DrglKop("&Uitgesloten wissels", pag_geenlogactie, lst_uitgwissels), 0, 0);
  gl->addWidget(lst_uitgwissels, 1, 0, 4, 1);
  gl->addWidget(but_verwijder, 5, 0);
  lst_gecomb = new QListWidget(pag_geenlogactie);
  lst_gecomb->setObjectName("lst_gecomb");
  edt_gecomb = new QLineEdit(pag_geenlogactie);
  edt_gecomb->setObjectName("edt_gecomb");
  edt_gecomb->setProperty("Tag", 1);
  // The choice between these two gives the first letter of a ban: G for the combined ban, K for
  // turning back. They exclude each other through their shared parent.
  rbt_gecomb = new QRadioButton(NaarQString("Gecombineerde &verbod (laatste blok uit serie)"), pag_geenlogactie);
  rbt_keren = new QRadioButton(NaarQString("Keren toegestaan bij rijden naar laatste blok"), pag_geenlogactie);
  rbt_gecomb->setProperty("Tag", 1);
  rbt_keren->setProperty("Tag", 1);
  rbt_gecomb->setChecked(true);
  but_gecomboke = new QPushButton(NaarQString("Wijziging oke (blokken)"), pag_geenlogactie);
  but_gecombnieuw = new QPushButton(NaarQString("Nieuw record (blokken)"), pag_geenlogactie);
  but_gecombdel = new QPushButton(NaarQString("Verwijder record (blokken)"), pag_geenlogactie);
  gl->addWidget(lst_gecomb, 0, 1, 3, 3);
  gl->addWidget(rbt_gecomb, 3, 1);
  gl->addWidget(rbt_keren, 3, 2);
  gl->addWidget(edt_gecomb, 4, 1, 1, 3);
  gl->addWidget(but_gecomboke, 5, 1);
  gl->addWidget(but_gecombnieuw, 5, 2);
  gl->addWidget(but_gecombdel, 5, 3);
  nbk_divers->addWidget(pag_geenlogactie);
  pag_wellogactie = new QWidget(nbk_divers);
  pag_wellogactie->setObjectName("WelLogActie");
  auto* wl = new QVBoxLayout(pag_wellogactie);
  chk_geenvertrek = DrglLijst(pag_wellogactie, "chk_geenvertrek");
  wl->addWidget(DrglKop("&Niet vertrekken uit blok", pag_wellogactie, chk_geenvertrek));
  wl->addWidget(chk_geenvertrek);
  chk_welvertrekdvhe = DrglVink(
      pag_wellogactie, "chk_welvertrekdvhe",
      "&Wel vertrek indien locomotief rijdt met vaste treinroute (of deze kan starten)");
  wl->addWidget(chk_welvertrekdvhe);
  nbk_divers->addWidget(pag_wellogactie);
  PageControl1->addTab(tab_divers, NaarQString("Divers"));

  tab_info = new QWidget(PageControl1);
  auto* in = new QVBoxLayout(tab_info);
  mem_info = new QPlainTextEdit(tab_info);
  mem_info->setObjectName("mem_info");
  in->addWidget(mem_info);
  PageControl1->addTab(tab_info, NaarQString("Info"));

  tab_waar = new QWidget(PageControl1);
  auto* wa = new QGridLayout(tab_waar);
  chk_toongekoppeld = new QCheckBox(NaarQString("&Toon alleen gekoppelde locomotieven en/of treintypes"), tab_waar);
  chk_toongekoppeld->setObjectName("chk_toongekoppeld");
  lst_loko = new QListWidget(tab_waar);
  lst_loko->setObjectName("lst_loko");
  chk_loko = DrglLijst(tab_waar, "chk_loko");
  lst_type = new QListWidget(tab_waar);
  lst_type->setObjectName("lst_type");
  wa->addWidget(chk_toongekoppeld, 0, 0, 1, 2);
  // This list and chk_loko lie in the same grid cell. ZetRegels shows one of them at a time:
  // chk_loko for kind 'C', lst_loko for the other kinds.
  wa->addWidget(lst_loko, 1, 0);
  wa->addWidget(chk_loko, 1, 0);
  wa->addWidget(lst_type, 1, 1);
  PageControl1->addTab(tab_waar, NaarQString("Waar"));

  auto regels = [this] {
    if (!tonen_) ZetRegels();
  };
  // QComboBox sends activated for a choice by the user and not for setCurrentIndex, so filling
  // these boxes from a record does not come through here.
  connect(cmb_geldtwanneer, &QComboBox::activated, this, regels);
  connect(cmb_bestblok, &QComboBox::activated, this, regels);
  connect(cmb_treinlengte_blok, &QComboBox::activated, this, regels);
  connect(chk_toongekoppeld, &QCheckBox::toggled, this, [this] { ToonWaar(); });
  connect(but_gecomboke, &QPushButton::clicked, this, [this] { but_gecombokeClick(); });
  connect(but_gecombnieuw, &QPushButton::clicked, this, [this] { but_gecombnieuwClick(); });
  connect(but_gecombdel, &QPushButton::clicked, this, [this] { but_gecombdelClick(); });
  connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  connect(lst_gecomb, &QListWidget::itemClicked, this, [this] { lst_gecombClick(); });
  // The button follows the text on each change. ZetRegels sets the same condition again, because
  // going in or out of editing changes it without any change of text.
  connect(edt_gecomb, &QLineEdit::textChanged, this, [this] {
    but_gecomboke->setEnabled(Bewerken() && !edt_gecomb->text().isEmpty());
  });
  connect(lst_type, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    if (mdi_) mdi_->ToonTreintypeRecord(i->data(Qt::UserRole).toInt());
  });
  connect(lst_loko, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) {
    const int32_t id = i->data(Qt::UserRole).toInt();
    // Only an active locomotive has a drive window, so the search goes through the active rows and
    // not the locomotive table. Without a main window an empty list is walked and the message
    // below follows.
    for (u_lok::TLokRij* r : mdi_ ? mdi_->LokRijen : std::vector<u_lok::TLokRij*>{})
      if (r && r->LokId == id) return mdi_->ToonRijwindow(r, 0);
    platform::Bericht("De locomotief is niet actief. Oproepen van het rijwindow is hierdoor niet mogelijk!",
                      platform::BerichtSoort::Fout, platform::mbOK);
  });
  // The ban edit box takes digits, ",", "*" and, with the extended options, "|".
  edt_gecomb->installEventFilter(this);
  // Drops: a list receives them on its viewport, the edit box on itself.
  edt_gecomb->setAcceptDrops(true);
  for (QListWidget* l : SleepLijsten()) {
    l->setAcceptDrops(true);
    l->viewport()->installEventFilter(this);
  }

  // Popup menus of the lists.
  pop_uitgesloten = new QMenu(this);
  connect(pop_uitgesloten->addAction(NaarQString("Alle geselecteerde items naar \"Toegang bij bestemming\"")),
          &QAction::triggered, this, [this] { VerplaatsVinkjes(lst_uitgesloten, lst_bestemming); });
  pop_bestemming = new QMenu(this);
  connect(pop_bestemming->addAction(NaarQString("Alle geselecteerde items naar \"Uitgesloten\"")), &QAction::triggered,
          this, [this] { VerplaatsVinkjes(lst_bestemming, lst_uitgesloten); });
  pop_paren = new QMenu(this);
  mi_gelijkook = pop_paren->addAction(NaarQString("Alle gelijke naar blokken OOK selecteren"));
  mi_gelijkniet = pop_paren->addAction(NaarQString("Alle gelijke naar blokken NIET selecteren"));
  pop_waar = new QMenu(this);
  mi_activeer = pop_waar->addAction(NaarQString("Activeer dienstregeling bij locomotief"));
  mi_deactiveer = pop_waar->addAction(NaarQString("Deactiveer dienstregeling bij locomotief"));
  // Each list gets its menu through this one function, and the actions are enabled afresh just
  // before the menu opens, since the edit state and the chosen row may have changed since last
  // time.
  const auto toonMenu = [this](QListWidget* lijst, QMenu* menu) {
    lijst->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lijst, &QWidget::customContextMenuRequested, this, [this, lijst, menu](const QPoint& p) {
      if (menu == pop_paren) {
        // Three lists share this menu, so the list it was opened on is remembered in a property of
        // the menu. The function "gelijk" below reads it back when an action is chosen.
        menu->setProperty("lijst", QVariant::fromValue(static_cast<QObject*>(lijst)));
        const bool kan = Bewerken() && lijst->isEnabled() && lijst->currentRow() >= 0;
        mi_gelijkook->setEnabled(kan);
        mi_gelijkniet->setEnabled(kan);
      } else if (menu == pop_waar) {
        ZetWaarMenu();
      } else {
        for (QAction* a : menu->actions()) a->setEnabled(Bewerken() && lijst->isEnabled());
      }
      // The position of the request is relative to the viewport of the list, not to its frame, so
      // the viewport does the conversion to screen coordinates.
      menu->popup(lijst->viewport()->mapToGlobal(p));
    });
  };
  toonMenu(lst_uitgesloten, pop_uitgesloten);
  toonMenu(lst_bestemming, pop_bestemming);
  for (QListWidget* l : {chk_stopvannaar, chk_normaalvannaar, chk_geenvertrek}) toonMenu(l, pop_paren);
  toonMenu(lst_loko, pop_waar);
  const auto gelijk = [this](bool aan) {
    if (auto* l = qobject_cast<QListWidget*>(pop_paren->property("lijst").value<QObject*>())) ZetGelijkeNaar(l, aan);
  };
  connect(mi_gelijkook, &QAction::triggered, this, [gelijk] { gelijk(true); });
  connect(mi_gelijkniet, &QAction::triggered, this, [gelijk] { gelijk(false); });
  const auto lok = [this](bool activeer) {
    if (QListWidgetItem* i = lst_loko->currentItem()) ActiveerBijLok(i->data(Qt::UserRole).toInt(), activeer);
  };
  connect(mi_activeer, &QAction::triggered, this, [lok] { lok(true); });
  connect(mi_deactiveer, &QAction::triggered, this, [lok] { lok(false); });
  for (QListWidget* l : {chk_stopstilvanvianaar, chk_vanvianaar})
    connect(l, &QListWidget::itemDoubleClicked, this, [this, l](QListWidgetItem* i) { DrieDubbelklik(l, i); });
}

// Nearly every method that changes something tests this first: the drops, the buttons and the
// menus do nothing while the user is only browsing. A new record counts as being edited.
bool Tf_drgl::Bewerken() const { return Status == ci::kStatusWijzigen || Status == ci::kStatusNieuw; }

char Tf_drgl::GekozenSoort() const {
  // With no button chosen the answer is 'L'. That happens when no record is shown, as ToonGegevens
  // then clears all of them.
  for (const auto& [letter, knop] : rbt_soort)
    if (knop->isChecked()) return letter;
  return 'L';
}

TBlokNummers Tf_drgl::Nummers() const {
  // Both functions search two parallel lists in which place i holds the id and the number of the
  // same block; 0 means not found. They hold a pointer to the window and read the lists at each
  // call, so they must not outlive it.
  TBlokNummers b;
  b.Nummer = [this](int32_t Id) {
    const auto it = std::find(blokIds_.begin(), blokIds_.end(), Id);
    return it == blokIds_.end() ? 0 : blokNrs_[static_cast<size_t>(it - blokIds_.begin())];
  };
  b.Id = [this](int Nummer) -> int32_t {
    const auto it = std::find(blokNrs_.begin(), blokNrs_.end(), Nummer);
    return it == blokNrs_.end() ? 0 : blokIds_[static_cast<size_t>(it - blokNrs_.begin())];
  };
  return b;
}

void Tf_drgl::InitGegevens() {
  TabelCode = "drgl";
  // Names and marks alternate, and a field without a mark keeps an empty place: "soort,," is a
  // name with an empty mark, "uitgesloten,cb" a name with one. A field added without its second
  // item would shift all that follow.
  VeldLijst =
      "omschrijving,,soort,,bestblok,,wachtin,,uitgesloten,cb,bestemming,cb,dvheook,,geldtwanneer,,logacti,,hogeprio,,"
      "invers,,treinlengte,,nietgeldiglangzaam,,stopverbod,cb,stopvannaar,cb,normaalvannaar,cb,stopstilvanvianaar,cb,"
      "vannaar,cb,uitgwissels,,gecomb,,geenvertrek,cb,info,e,waarloko,,waartype,";
}

void* Tf_drgl::InsertRecord(uint8_t Soort) {
  // A copy starts from the record now shown. When there is none, the request falls through to a
  // blank record, which starts with dvheook on.
  if (Soort == ci::kStatusKopie && Route()) return u_varfil::LeesDrgl("", Route());
  u_varfil::TFileDrgl* r = u_varfil::LeesDrgl("");
  if (r) r->dvheook = true;
  return r;
}

void Tf_drgl::BouwLijsten() {
  // Refills all lists and choice boxes that depend on blocks, pairs, triples and logical actions.
  // It leaves every item without a tick, so the ticks of the current record have to be set again
  // afterwards by ToonGegevens. tonen_ is on meanwhile, so that no change runs ZetRegels on
  // half-filled controls.
  const int64_t begin = u_tick::GeefTickCount();
  tonen_ = true;
  std::vector<std::string> nummers, ids;
  // When the numbers cannot be read, both lists are emptied together, so that no half-filled list
  // with ids that do not match is used.
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (const std::exception&) {
    nummers.clear();
    ids.clear();
  }
  blokIds_.clear();
  blokNrs_.clear();
  // Stops at the shorter of the two lists, so blokNrs_ and blokIds_ get the same length and each
  // index is valid in both.
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    blokNrs_.push_back(veldlezer::AlsGetal(nummers[i]).value_or(0));
    blokIds_.push_back(veldlezer::AlsGetal(ids[i]).value_or(0));
  }
  // These lists show the block number and carry the id, which is what is stored. All three get the
  // blocks in the same order; VerplaatsVinkjes counts on that when it pairs items by row.
  for (QListWidget* l : {lst_uitgesloten, lst_bestemming, lst_stopverbod}) {
    l->clear();
    for (size_t i = 0; i < blokIds_.size(); ++i) {
      auto* item = new QListWidgetItem(QString::number(blokNrs_[i]), l);
      item->setData(Qt::UserRole, blokIds_[i]);
      item->setCheckState(Qt::Unchecked);
    }
  }
  // The first item means "no block" and carries -1, the value the record holds in that case. The
  // rules therefore test for an index above 0 to see whether a block is chosen.
  for (auto [box, eerste] : {std::pair{cmb_bestblok, "N.v.t."}, std::pair{cmb_treinlengte_blok, "Vaste lengte"}}) {
    box->clear();
    box->addItem(NaarQString(eerste), -1);
    for (size_t i = 0; i < blokIds_.size(); ++i) box->addItem(QString::number(blokNrs_[i]), blokIds_[i]);
  }
  // The item shows the text and carries the key, for example "12|15", by which ticks are set and
  // saved. Setting a check state is also what gives the item its tick box.
  const auto vul = [](QListWidget* l, const std::string& tekst, const std::string& sleutel) {
    auto* item = new QListWidgetItem(NaarQString(tekst), l);
    item->setData(Qt::UserRole, NaarQString(sleutel));
    item->setCheckState(Qt::Unchecked);
  };
  for (QListWidget* l : {chk_stopvannaar, chk_normaalvannaar, chk_geenvertrek, chk_stopstilvanvianaar, chk_vanvianaar})
    l->clear();
  // The three pair lists are filled from the same pairs and the two triple lists from the same
  // triples. Without a main window they stay empty.
  if (mdi_) {
    for (const auto& p : mdi_->VanNaarLijst2)
      if (p.rec)
        for (QListWidget* l : {chk_stopvannaar, chk_normaalvannaar, chk_geenvertrek}) vul(l, p.tekst, p.rec->sleutel);
    for (const auto& t : mdi_->VanViaNaarLijst)
      if (t.rec)
        for (QListWidget* l : {chk_stopstilvanvianaar, chk_vanvianaar}) vul(l, t.tekst, t.rec->sleutel);
  }
  cmb_logactie->clear();
  // Index 0 carries id 0 for "no action"; VerwerkRecord refuses it when the route depends on a
  // logical action.
  cmb_logactie->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
      cmb_logactie->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving),
                            u_varfil::LijstAclo->Records(i)->id);
  lijstenOud_ = false;
  tonen_ = false;
  // A slow build has the window made in advance at the next start.
  const bool traag = u_tick::GeefTickCount() - begin > kTraagBouwen;
  // The setting is written only when the outcome differs from the known one, and a later quick
  // build switches it off again.
  if (traag != u_varia::StartDrgl) {
    U_basis::SchrijfInstelling("StartForms", "drgl", traag);
    u_varia::StartDrgl = traag;
  }
}

void Tf_drgl::ActieToonWindow() {
  // The lists may have become out of date while the window was hidden or in edit; event() only
  // marks that with lijstenOud_. They are rebuilt here before the window is shown.
  if (lijstenOud_ || (mdi_ && mdi_->MoetNamenLijstenBijwerken())) BouwLijsten();
  const bool uitgebreid = u_varia::Uitgebreid;
  // All three conditions have to hold before the kinds 'D' and 'N' can be chosen. Hiding a button
  // does not change the choice: a record that already has such a kind keeps it.
  const bool digitaal = uitgebreid && u_varia::DigitaalSysteem == 7 && u_varia::DinVersie >= 30;
  rbt_soort['R']->setVisible(uitgebreid);
  rbt_soort['C']->setVisible(uitgebreid);
  rbt_soort['D']->setVisible(digitaal);
  rbt_soort['N']->setVisible(digitaal);
  rbt_keren->setVisible(uitgebreid);
  rbt_normaal_spec->setVisible(uitgebreid);
  rbt_normaal_all->setVisible(uitgebreid);
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_geldtwanneer, chk_hogeprio, chk_invers, cmb_treinlengtesoort,
                                                    spn_treinlengte, cmb_treinlengte_blok, chk_nietgeldiglangzaam})
    w->setProperty("Tag", uitgebreid ? 1 : 2);
  {
    // The tick starts on each time the window is shown. Without the blocker this would run
    // ToonWaar through the toggled signal.
    const QSignalBlocker stil(chk_toongekoppeld);
    chk_toongekoppeld->setChecked(true);
  }
  Tf_childini::ActieToonWindow();
}

void Tf_drgl::ActieVerbergWindow() {
  Tf_childini::ActieVerbergWindow();
  // Carries out a refresh of the locomotives that was put off while the window was open; when none
  // is waiting it does nothing but reset the marks.
  VernieuwLokken(true);
}

void Tf_drgl::ZetBlokVinkjes(QListWidget* Lijst, const std::string& Ids) {
  // Sets each item, so ticks of an earlier record disappear too. An id without an item in the list
  // is not shown: with items 4 and 7, "4,9" ticks 4 and clears 7. Since BlokVinkjes reads the
  // ticks back, 9 is no longer there after saving.
  std::set<int32_t> gekozen;
  for (const std::string& s : DrglItems(Ids, ','))
    if (const auto n = veldlezer::AlsGetal(s)) gekozen.insert(*n);
  for (int i = 0; i < Lijst->count(); ++i)
    Lijst->item(i)->setCheckState(gekozen.count(Lijst->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                          : Qt::Unchecked);
}

std::string Tf_drgl::BlokVinkjes(const QListWidget* Lijst) const {
  // The ids come out in the order of the list, not in that of the stored text. The ticked
  // locomotives of chk_loko are read this way too, because they also carry an id.
  std::vector<std::string> ids;
  for (int i = 0; i < Lijst->count(); ++i)
    if (Aangevinkt(Lijst, i)) ids.push_back(std::to_string(Lijst->item(i)->data(Qt::UserRole).toInt()));
  return veldlezer::VoegSamen(ids, ',');
}

void Tf_drgl::ZetSleutelVinkjes(QListWidget* Lijst, const std::string& Sleutels) {
  // Keys are compared as whole texts, so "12|15" ticks that pair and has no effect on the triple
  // "12|15|8".
  std::set<std::string> gekozen;
  for (const std::string& s : DrglItems(Sleutels, ',')) gekozen.insert(s);
  for (int i = 0; i < Lijst->count(); ++i)
    Lijst->item(i)->setCheckState(gekozen.count(NaarAnsi(Lijst->item(i)->data(Qt::UserRole).toString()))
                                      ? Qt::Checked
                                      : Qt::Unchecked);
}

std::string Tf_drgl::SleutelVinkjes(const QListWidget* Lijst) const {
  std::vector<std::string> sleutels;
  for (int i = 0; i < Lijst->count(); ++i)
    if (Aangevinkt(Lijst, i)) sleutels.push_back(NaarAnsi(Lijst->item(i)->data(Qt::UserRole).toString()));
  return veldlezer::VoegSamen(sleutels, ',');
}

void Tf_drgl::ZetGecombRegels(const std::vector<std::string>& Regels, int Kies) {
  // Kies is a row in Regels as passed in, before sorting. The text of that row is remembered and
  // looked up afterwards: with "G 5,6" and "G 1,2" and Kies 0, row 1 is selected. The order is by
  // text, so "G 10,2" comes before "G 9,2". With -1 nothing is selected.
  std::vector<std::string> r = Regels;
  std::sort(r.begin(), r.end());
  const std::string gekozen = Kies >= 0 && Kies < static_cast<int>(Regels.size()) ? Regels[Kies] : std::string();
  lst_gecomb->clear();
  for (const std::string& s : r) lst_gecomb->addItem(NaarQString(s));
  const auto it = std::find(r.begin(), r.end(), gekozen);
  lst_gecomb->setCurrentRow(gekozen.empty() || it == r.end() ? -1 : static_cast<int>(it - r.begin()));
  but_gecombdel->setEnabled(Bewerken() && lst_gecomb->currentRow() >= 0);
}

std::vector<std::string> Tf_drgl::GecombRegels() const {
  // While editing, the list itself holds the working copy of the bans. The record gets them when
  // VerwerkRecord saves.
  std::vector<std::string> r;
  for (int i = 0; i < lst_gecomb->count(); ++i) r.push_back(NaarAnsi(lst_gecomb->item(i)->text()));
  return r;
}

bool Tf_drgl::ControleerRegel(const std::string& Regel, bool Stil) {
  // Lets the rule be checked against the blocks and pairs this window knows, both by number
  // because the rule holds numbers. An empty answer means that the rule is right. Stil is used
  // while reading a record, where a message for each outdated ban would be in the way.
  u_drglregels::TVerbodContext context;
  context.IsBlok = [this](int n) { return std::find(blokNrs_.begin(), blokNrs_.end(), n) != blokNrs_.end(); };
  // The direction counts: a pair from 1 to 2 does not make 2 to 1 valid. Without a main window no
  // pair is known.
  context.IsPaar = [this](int van, int naar) {
    if (!mdi_) return false;
    for (const auto& p : mdi_->VanNaarLijst2)
      if (p.rec && p.rec->BlokNrVan == van && p.rec->BlokNrNaar == naar) return true;
    return false;
  };
  const std::string fout = u_drglregels::ControleerVerbod(Regel, context);
  if (fout.empty()) return true;
  // Both "|" and "*" in one item is reported even while reading stored bans.
  if (!Stil || fout.find("staan | en * in 1 item") != std::string::npos)
    platform::Bericht(fout, platform::BerichtSoort::Fout, platform::mbOK);
  return false;
}

void Tf_drgl::ToonGegevens() {
  // Fills all controls from the current record, or from a default record when there is none, so
  // that nothing of the previous one remains. tonen_ silences the signals meanwhile. It is cleared
  // before the final ZetRegels, which would otherwise return at once.
  tonen_ = true;
  const u_varfil::TFileDrgl* r = Route();
  const u_varfil::TFileDrgl leeg;
  const u_varfil::TFileDrgl& d = r ? *r : leeg;
  const bool uitgebreid = u_varia::Uitgebreid;
  edi_omschrijving->setText(NaarQString(d.omschrijving));
  const char soort = d.soort.empty() ? 'L' : d.soort[0];
  // Without a record no kind is chosen: the group lets go of its choice meanwhile.
  soortGroep_->setExclusive(false);
  for (const auto& [letter, knop] : rbt_soort) knop->setChecked(r && letter == soort);
  soortGroep_->setExclusive(true);
  // findData gives -1 for an id that is not in the box, for instance a removed block. The lower
  // bound of 0 turns that into the first item, which means "none".
  auto kies = [](QComboBox* box, int32_t id) { box->setCurrentIndex(std::max(0, box->findData(id))); };
  kies(cmb_bestblok, d.bestblok);
  chk_wachtin->setChecked(soort == 'L' && d.wachtin);
  ZetBlokVinkjes(lst_uitgesloten, d.uitgesloten);
  ZetBlokVinkjes(lst_bestemming, d.bestemming);
  ZetBlokVinkjes(lst_stopverbod, d.stopverbod);
  // A stored value above 4 has no item in the box and is shown as 0, "Altijd".
  cmb_geldtwanneer->setCurrentIndex(d.geldtwanneer <= 4 ? d.geldtwanneer : 0);
  kies(cmb_logactie, d.logacti);
  chk_dvheook->setChecked(d.dvheook);
  chk_hogeprio->setChecked(uitgebreid && d.hogeprio);
  chk_invers->setChecked(uitgebreid && d.invers);
  chk_nietgeldiglangzaam->setChecked(uitgebreid && d.nietgeldiglangzaam);
  cmb_treinlengtesoort->setCurrentIndex(d.treinlengtesoort == 1 ? 1 : 0);
  spn_treinlengte->setValue(d.treinlengte);
  kies(cmb_treinlengte_blok, d.lengteblok);
  ZetSleutelVinkjes(chk_stopvannaar, d.stopvannaar);
  ZetSleutelVinkjes(chk_normaalvannaar, d.normaalvannaar);
  (d.normaalalle == 1 ? rbt_normaal_all : rbt_normaal_spec)->setChecked(true);
  ZetSleutelVinkjes(chk_stopstilvanvianaar, d.stopstilvanvianaar);
  ZetSleutelVinkjes(chk_vanvianaar, d.vannaar);
  ZetSleutelVinkjes(chk_geenvertrek, d.geenvertrek);
  chk_welvertrekdvhe->setChecked(d.welvertrekdvhe);
  lst_uitgwissels->clear();
  // Sorted as numbers, so that 9 comes before 10. WisselGevallen depends on this order to find the
  // place of a new turnout.
  std::vector<int> wissels;
  for (const std::string& s : DrglItems(d.uitgwissels, ','))
    if (const auto n = veldlezer::AlsGetal(s)) wissels.push_back(*n);
  std::sort(wissels.begin(), wissels.end());
  for (int n : wissels) {
    ::Wissels::TWissel* w = mdi_ ? mdi_->Model().ZoekWissel(n) : nullptr;
    // A turnout the model does not know gets a plain text, for example "Wissel 12". The number is
    // kept with the item, so saving does not lose it.
    auto* item = new QListWidgetItem(NaarQString(w ? w->GeefOmschrijving() : "Wissel " + std::to_string(n)),
                                     lst_uitgwissels);
    item->setData(Qt::UserRole, n);
  }
  // A stored ban that no longer passes the check, for example because one of its blocks reads as
  // "?", is left out. As saving writes the bans that are listed, it is then gone from the record
  // as well.
  std::vector<std::string> bans;
  for (const std::string& regel : LeesGecombineerd(d.gecomb, Nummers()))
    if (ControleerRegel(regel, true)) bans.push_back(regel);
  ZetGecombRegels(bans, -1);
  edt_gecomb->clear();
  rbt_gecomb->setChecked(true);
  // Holds the letter and the text as they were last put in the edit box; here the letter G and an
  // empty text. VerwerkRecord compares it with the controls to notice a ban that was typed but not
  // confirmed.
  gecombGeladen_ = "G";
  std::vector<std::string> info;
  // The info text is not a field of the record: it is read separately by record id, and
  // VerwerkRecord writes it separately too.
  if (r) U_basis::LeesTreinrouteInfo(r->id, &info);
  mem_info->setPlainText(NaarQString(veldlezer::VoegSamen(info, '\n')));
  ToonWaar();
  tonen_ = false;
  ZetRegels();
}

void Tf_drgl::ToonWaar() {
  // Shows which locomotives and train types have the current route. It looks at the stored kind
  // and not at the buttons, so a kind chosen during an edit has no effect here until it is in the
  // record.
  const u_varfil::TFileDrgl* r = Route();
  const char soort = r && !r->soort.empty() ? r->soort[0] : 'L';
  const std::string id = r ? std::to_string(r->id) : std::string();
  const bool alleenGekoppeld = chk_toongekoppeld->isChecked();
  auto vul = [&](QListWidget* l, std::vector<std::tuple<std::string, int32_t, bool>> rijen) {
    l->clear();
    // Puts the linked rows first. The sort is stable, so within both groups the order of the table
    // is kept.
    std::stable_sort(rijen.begin(), rijen.end(),
                     [](const auto& a, const auto& b) { return std::get<2>(a) > std::get<2>(b); });
    for (const auto& [naam, nummer, heeft] : rijen) {
      if (alleenGekoppeld && !heeft) continue;
      // With all rows shown, "* " marks the linked ones and two spaces the others. With the filter
      // on the mark is left out, since each row is then linked.
      auto* item = new QListWidgetItem(NaarQString(alleenGekoppeld ? naam : (heeft ? "* " : "  ") + naam), l);
      item->setData(Qt::UserRole, nummer);
    }
  };
  std::vector<std::tuple<std::string, int32_t, bool>> lokken, types;
  // Kinds 'L' and 'R' are linked to locomotives, kinds 'T' and 'R' to train types; 'R' therefore
  // fills both lists and the other kinds neither.
  if (r && u_varfil::LijstLoko && (soort == 'L' || soort == 'R'))
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko* l = u_varfil::LijstLoko->Records(i);
      lokken.emplace_back(l->naam, l->id, U_basis::ZoekItem(l->Dienstregeling, id) != 0);
    }
  if (r && u_varfil::LijstType && (soort == 'T' || soort == 'R'))
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
      const u_varfil::TFileType* t = u_varfil::LijstType->Records(i);
      types.emplace_back(t->omschrijving, t->id, U_basis::ZoekItem(t->drgl, id) != 0);
    }
  vul(lst_loko, lokken);
  vul(lst_type, types);
  // The ticked locomotives of kind "C".
  if (!Bewerken() || chk_loko->count() == 0) {
    // During an edit the filled list is left alone, because refilling it from the record would
    // throw away the ticks the user has just set. An empty list is filled in any state.
    chk_loko->clear();
    std::set<int32_t> gekozen;
    if (r)
      for (const std::string& s : DrglItems(r->lokos, ','))
        if (const auto n = veldlezer::AlsGetal(s)) gekozen.insert(*n);
    if (u_varfil::LijstLoko)
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
        const u_varfil::TFileLoko* l = u_varfil::LijstLoko->Records(i);
        auto* item = new QListWidgetItem(NaarQString(l->naam), chk_loko);
        item->setData(Qt::UserRole, l->id);
        item->setCheckState(gekozen.count(l->id) ? Qt::Checked : Qt::Unchecked);
      }
  }
}

void Tf_drgl::ZetInvoerVelden() {
  Tf_childini::ZetInvoerVelden();
  // Comes after the base class, so that the rules of this window have the last word on what is
  // enabled.
  ZetRegels();
}

void Tf_drgl::ZetRegels() {
  // Brings all controls in line with the kind, with "geldt wanneer" and with the edit state. It
  // changes ticks and choices itself, whose signals lead back here; tonen_ stops that, and also
  // keeps it from running during ToonGegevens.
  if (tonen_) return;
  tonen_ = true;
  const bool bewerken = Bewerken();
  const bool uitgebreid = u_varia::Uitgebreid;
  const char soort = GekozenSoort();
  const int wanneer = std::max(0, cmb_geldtwanneer->currentIndex());
  const bool normaal = wanneer <= 2;
  // The tick is cleared when the option does not apply, also while browsing. Not being in edit
  // only disables the box and leaves its tick, so a shown record keeps its values on the screen.
  auto zet = [&](QWidget* w, bool aan) {
    w->setEnabled(bewerken && aan);
    // Boxes that cannot be used hold nothing.
    if (auto* c = qobject_cast<QCheckBox*>(w); c && !aan) c->setChecked(false);
  };
  const bool bestemming = soort == 'L' && normaal;
  // The destination is reset before the waiting box is judged, because that box depends on the
  // index: without a destination block there is nothing to wait in.
  if (!bestemming) cmb_bestblok->setCurrentIndex(0);
  zet(cmb_bestblok, bestemming);
  zet(chk_wachtin, bestemming && cmb_bestblok->currentIndex() > 0);
  nbk_divers->setCurrentWidget(normaal ? pag_geenlogactie : pag_wellogactie);
  if (normaal) cmb_logactie->setCurrentIndex(0);
  zet(cmb_logactie, wanneer == 3);
  zet(cmb_geldtwanneer, uitgebreid);
  zet(chk_dvheook, normaal);
  zet(chk_hogeprio, uitgebreid && (soort == 'L' || soort == 'R') && normaal);
  // The limits differ on purpose of the values: "invers" is out at 3 but allowed at 4, while
  // "nietgeldiglangzaam" below is allowed at 3 and out at 4.
  zet(chk_invers, uitgebreid && (soort == 'L' || soort == 'T' || soort == 'R') && wanneer != 3);
  zet(chk_nietgeldiglangzaam, uitgebreid && wanneer <= 3);
  // At 4 the tick is forced on, at 3 the user decides, and at 0 to 2 it is cleared. VerwerkRecord
  // stores the same outcome.
  if (wanneer == 4) chk_welvertrekdvhe->setChecked(true);
  chk_welvertrekdvhe->setEnabled(bewerken && wanneer == 3);
  if (wanneer <= 2) chk_welvertrekdvhe->setChecked(false);
  chk_geenvertrek->setEnabled(bewerken && !normaal);
  const bool alleMogelijk = uitgebreid && wanneer != 3 && (soort == 'L' || soort == 'T' || soort == 'R' || soort == 'C');
  // The choice has to move away before the buttons are disabled, otherwise "all blocks" would stay
  // chosen where it is not allowed. The pair list further on looks at the button after this
  // correction.
  if (!alleMogelijk && rbt_normaal_all->isChecked()) rbt_normaal_spec->setChecked(true);
  rbt_normaal_all->setEnabled(bewerken && alleMogelijk);
  rbt_normaal_spec->setEnabled(bewerken);
  chk_normaalvannaar->setEnabled(bewerken && normaal && !rbt_normaal_all->isChecked());
  cmb_treinlengtesoort->setEnabled(bewerken && uitgebreid);
  cmb_treinlengte_blok->setEnabled(bewerken && uitgebreid);
  // A length is either that of a block or a fixed number. Choosing a block sets the number to 0
  // and locks it.
  const bool blokLengte = cmb_treinlengte_blok->currentIndex() > 0;
  if (blokLengte) spn_treinlengte->setValue(0);
  spn_treinlengte->setEnabled(bewerken && uitgebreid && !blokLengte);
  lst_loko->setVisible(soort != 'C');
  chk_loko->setVisible(soort == 'C');
  chk_loko->setEnabled(bewerken);
  but_gecomboke->setEnabled(bewerken && !edt_gecomb->text().isEmpty());
  but_gecombnieuw->setEnabled(bewerken);
  but_gecombdel->setEnabled(bewerken && lst_gecomb->currentRow() >= 0);
  but_verwijder->setEnabled(bewerken && lst_uitgwissels->currentRow() >= 0);
  for (QListWidget* l : {lst_uitgesloten, lst_bestemming, lst_stopverbod, chk_stopvannaar, chk_stopstilvanvianaar,
                         chk_vanvianaar, chk_geenvertrek, chk_normaalvannaar, chk_loko})
    KleurCheckListbox(l);
  tonen_ = false;
}

void Tf_drgl::ZetFocus() {
  Tf_childini::ZetFocus();
  const bool bewerken = Bewerken();
  mem_info->setReadOnly(!bewerken);
  if (bewerken) {
    // Each edit starts with an empty ban box and no selected ban, so that the OK button adds a
    // rule instead of replacing one that was clicked while browsing.
    lst_gecomb->setCurrentRow(-1);
    rbt_gecomb->setChecked(true);
    edt_gecomb->clear();
    gecombGeladen_ = "G";
  }
  ZetRegels();
}

void Tf_drgl::lst_gecombClick() {
  // Loads the clicked ban into the edit box: "K 3,4" chooses the K button and gives the text
  // "3,4", skipping the letter and the space.
  const int rij = lst_gecomb->currentRow();
  if (rij < 0) return;
  const std::string regel = NaarAnsi(lst_gecomb->item(rij)->text());
  (regel[0] == 'K' ? rbt_keren : rbt_gecomb)->setChecked(true);
  edt_gecomb->setText(NaarQString(regel.size() > 2 ? regel.substr(2) : std::string()));
  // The text is read back from the edit box, so it has the same form as the one VerwerkRecord puts
  // together. An untouched ban then compares as equal.
  gecombGeladen_ = std::string(1, regel[0]) + NaarAnsi(edt_gecomb->text());
  but_gecombdel->setEnabled(Bewerken());
}

void Tf_drgl::but_gecombokeClick() {
  // Replaces the selected ban, or adds one when no row is selected. The record itself is not
  // touched yet.
  const std::string tekst = NaarAnsi(edt_gecomb->text());
  if (!Bewerken() || tekst.empty()) return;
  const std::string regel = std::string(rbt_keren->isChecked() ? "K " : "G ") + tekst;
  std::vector<std::string> regels = GecombRegels();
  // A rule that is already listed is passed over without a message; an invalid one is reported by
  // ControleerRegel. In both cases the text stays in the box.
  if (std::find(regels.begin(), regels.end(), regel) != regels.end() || !ControleerRegel(regel, false)) return;
  const int rij = lst_gecomb->currentRow();
  if (rij >= 0)
    regels[static_cast<size_t>(rij)] = regel;
  else
    regels.push_back(regel);
  // The list is rebuilt and sorted without a selection, so the next confirmation adds a rule. The
  // marker after it becomes just the letter, which fits the emptied box.
  ZetGecombRegels(regels, -1);
  edt_gecomb->clear();
  gecombGeladen_ = std::string(1, regel[0]);
}

void Tf_drgl::but_gecombnieuwClick() {
  // Letting go of the selection is what makes the next confirmation add a ban instead of replacing
  // one.
  lst_gecomb->setCurrentRow(-1);
  edt_gecomb->clear();
  gecombGeladen_ = std::string(rbt_keren->isChecked() ? "K" : "G");
  but_gecombdel->setEnabled(false);
}

void Tf_drgl::but_gecombdelClick() {
  const int rij = lst_gecomb->currentRow();
  if (!Bewerken() || rij < 0) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete lst_gecomb->takeItem(rij);
  // Selects the ban that moved into the free place, or the last one: after removing row 2 of three
  // rows, row 1 is chosen. When the list is empty this gives -1 and the edit box is cleared below.
  lst_gecomb->setCurrentRow(std::min(rij, lst_gecomb->count() - 1));
  if (lst_gecomb->currentRow() >= 0)
    lst_gecombClick();
  else
    but_gecombnieuwClick();
}

void Tf_drgl::but_verwijderClick() {
  if (Bewerken() && lst_uitgwissels->currentRow() >= 0) delete lst_uitgwissels->takeItem(lst_uitgwissels->currentRow());
}

void Tf_drgl::BlokGevallen(QWidget* Doel, int32_t BlokId) {
  // A block dropped on the edit box is added to the text by number: "3,4" with block 7 becomes
  // "3,4,7". Dropped on a list of blocks, it ticks the item with its id; a disabled list takes
  // nothing.
  if (!Bewerken()) return;
  if (Doel == edt_gecomb) {
    const int nummer = Nummers().Nummer(BlokId);
    if (nummer <= 0) return;
    const QString tekst = edt_gecomb->text();
    edt_gecomb->setText(tekst + (tekst.isEmpty() ? "" : ",") + QString::number(nummer));
    return;
  }
  auto* lijst = qobject_cast<QListWidget*>(Doel);
  if (!lijst || !lijst->isEnabled()) return;
  for (int i = 0; i < lijst->count(); ++i)
    if (lijst->item(i)->data(Qt::UserRole).toInt() == BlokId) lijst->item(i)->setCheckState(Qt::Checked);
}

bool Tf_drgl::eventFilter(QObject* o, QEvent* e) {
  if (o == edt_gecomb && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    // Keys without text, such as Shift or Home, pass. Any other text has to be one of the
    // characters a ban can hold. Returning true swallows the key before the edit box sees it.
    const QString t = k->text();
    const bool toegestaan = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Left ||
                            k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete || t.isEmpty() ||
                            (t.size() == 1 && (t[0].isDigit() || t[0] == ',' || t[0] == '*' ||
                                               (t[0] == '|' && u_varia::Uitgebreid)));
    if (!toegestaan) return true;
  }
  const auto soort = e->type();
  if (soort == QEvent::DragEnter || soort == QEvent::DragMove || soort == QEvent::Drop) {
    QWidget* doel = o == edt_gecomb ? edt_gecomb : nullptr;
    // The filter sits on the viewports, while the drop methods work with the lists, so the
    // viewport is first traced back to its list.
    for (QListWidget* l : SleepLijsten())
      if (o == l->viewport()) doel = l;
    if (doel) {
      // The enter and move events of Qt derive from the drop event, so one cast serves all three.
      auto* d = static_cast<QDropEvent*>(e);
      // Enter and move ask the same question without changing anything; only a real drop passes
      // true. The event counts as handled either way, so the list does not also apply its own drop
      // handling.
      if (Sleep(doel, u_sleep::LeesMime(d->mimeData()), soort == QEvent::Drop))
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
  }
  return Tf_childini::eventFilter(o, e);
}

std::vector<QListWidget*> Tf_drgl::SleepLijsten() const {
  // The constructor uses this list to install the filters and eventFilter uses it to find the
  // target. A new list that takes drops belongs here and, when it holds pairs or triples, in
  // IsPaarLijst as well.
  return {lst_uitgesloten, lst_bestemming, lst_stopverbod,         chk_stopvannaar, chk_normaalvannaar,
          chk_geenvertrek, chk_stopstilvanvianaar, chk_vanvianaar, lst_uitgwissels};
}

bool Tf_drgl::Sleep(QWidget* Doel, const u_sleep::TSleep& Wat, bool Neerzetten) {
  // Tells whether the target takes what is dragged, and carries it out when Neerzetten is true.
  // The turnout list accepts turnouts alone, all other targets accept blocks alone.
  if (!Bewerken()) return false;
  if (Doel == lst_uitgwissels) {
    // A turnout of the diagram, while the diagram still has it.
    if (Wat.Bron != u_sleep::TSleepBron::Wissel || !mdi_) return false;
    ::Wissels::TWisselPre* e = u_sleep::ZoekElement(Wat, mdi_->Baanoverzicht ? &mdi_->Baanoverzicht->Elementen() : nullptr);
    // The element is looked up again in the diagram, and one without a positive number cannot be
    // excluded.
    if (!e || u_sleep::ElementNummer(e) <= 0) return false;
    if (Neerzetten) WisselGevallen(u_sleep::ElementNummer(e));
    return true;
  }
  if (Wat.Bron != u_sleep::TSleepBron::Blok) return false;
  // The pair and triple lists need the block the drag crossed on the way.
  if (IsPaarLijst(Doel)) {
    const int32_t gekruist = GekruistBlok(Wat.Id);
    if (gekruist <= 0) return false;
    if (Neerzetten) BlokPaarGevallen(Doel, Wat.Id, gekruist);
    return true;
  }
  // The remaining targets, the edit box and the plain block lists, need just the dropped block.
  if (Neerzetten) BlokGevallen(Doel, Wat.Id);
  return true;
}

void Tf_drgl::WisselGevallen(int Nummer) {
  // Adds a turnout to the excluded ones, once each and in order of number. The model has to know
  // it, because its description becomes the text of the item.
  if (!Bewerken() || !lst_uitgwissels->isEnabled() || Nummer <= 0 || !mdi_) return;
  ::Wissels::TWissel* w = mdi_->Model().ZoekWissel(Nummer);
  if (!w) return;
  // The list stands in the order of the numbers.
  int plaats = 0;
  // Looks for the first higher number: with 3 and 8 in the list, 5 gets place 1. When there is
  // none, the place equals the count and the item goes to the end.
  for (; plaats < lst_uitgwissels->count(); ++plaats) {
    const int n = lst_uitgwissels->item(plaats)->data(Qt::UserRole).toInt();
    if (n == Nummer) {
      lst_uitgwissels->setCurrentRow(plaats);
      platform::Bericht("Deze wissel komt al voor bij de uitgesloten wissels!", platform::BerichtSoort::Informatie,
                        platform::mbOK);
      return;
    }
    if (n > Nummer) break;
  }
  // The item is made without a list, because one made with a list as parent would be added at the
  // end. insertItem then hands it over to the list.
  auto* item = new QListWidgetItem(NaarQString(w->GeefOmschrijving()));
  item->setData(Qt::UserRole, Nummer);
  lst_uitgwissels->insertItem(plaats, item);
  lst_uitgwissels->setCurrentRow(plaats);
}

bool Tf_drgl::event(QEvent* e) {
  if (mdi_ && static_cast<int>(e->type()) == u_f_mdi::Tf_mdi::WM_NamenLijstenBijgewerkt) {
    // A rebuild clears all ticks, so it is done at once only for a shown window that is not being
    // edited. In other cases the mark remains and ActieToonWindow rebuilds later. ToonGegevens has
    // to follow BouwLijsten to set the ticks again.
    lijstenOud_ = true;
    if (Getoond && !Bewerken()) {
      BouwLijsten();
      ToonGegevens();
    }
    return true;
  }
  if (static_cast<int>(e->type()) == kWmLokkenGewijzigd) {
    // The "Waar" page, and the locomotive ticks unless they are being edited.
    if (!Bewerken()) chk_loko->clear();
    ToonWaar();
    return true;
  }
  return Tf_childini::event(e);
}

bool Tf_drgl::MagVerwijderen() {
  const u_varfil::TFileDrgl* r = Route();
  if (!r) return false;
  // The extra check applies only with a WDQ database, whose settings can refer to a route as the
  // main one or in the list of alternatives.
  if (u_varia::IsWdqDatabase) {
    bool inGebruik = r->id == u_varia::VexlyDrgl;
    for (const std::string& s : u_varia::VexlyDrglAlt)
      if (s.find("D" + std::to_string(r->id)) != std::string::npos) inGebruik = true;
    if (inGebruik) {
      platform::Bericht("Verwijderen niet toegestaan: deze route is nog in gebruik bij \"Instellingen WDQ database\"!",
                        platform::BerichtSoort::Fout, platform::mbOK);
      return false;
    }
  }
  return true;
}

void Tf_drgl::VerwijderRecord() {
  u_varfil::TFileDrgl* r = Route();
  if (r && Status != ci::kStatusNieuw) {
    // The train types' restriction lists point at the record.
    u_lok::VergeetBeperking(r);
    // When the removal does not succeed, the method stops with the record still current, and
    // neither the window nor the locomotives change.
    if (!u_varfil::VerwijderDrgl(r)) return;
  } else if (r && u_varfil::LijstDrgl) {
    // A new record that was not saved stands only in the list in memory, so it is taken out there
    // and no stored record is removed.
    u_varfil::LijstDrgl->Delete(u_varfil::LijstDrgl->IndexOf(r));
  }
  // The pointer is cleared before the base class runs, so that it cannot reach the removed record.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
  VernieuwLokken();
}

void Tf_drgl::VerwerkRecord() {
  // Saves in a fixed order: first the checks, each of which can stop with nothing changed, then
  // the questions, then a full copy with the new values, and after the write the info text and the
  // train types. The refresh of the locomotives comes last, when all data is in place.
  u_varfil::TFileDrgl* r = Route();
  if (!r) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  const char soort = GekozenSoort();
  const int wanneer = std::max(0, cmb_geldtwanneer->currentIndex());
  const bool normaal = wanneer <= 2;
  // Opens the page first, so the control that the message is about can be seen and reached.
  auto fout = [&](QWidget* pagina, const std::string& melding, QWidget* control) {
    PageControl1->setCurrentWidget(pagina);
    ToonFout(melding, control);
  };
  if (oms.empty()) return fout(tab_algemeen, "Ingave omschrijving verplicht!", edi_omschrijving);
  if (u_varia::IsWdqDatabase && r->id == u_varia::VexlyDrgl && soort != 'L')
    return fout(tab_algemeen,
                "Deze route dient als terugrijroute voor de auto's. De optie \"geldt voor\" moet rijwindow zijn!",
                rbt_soort['L']);
  if (wanneer == 3 && cmb_logactie->currentIndex() <= 0)
    return fout(tab_algemeen, "Selectie van logische actie is verplicht!", cmb_logactie);
  if (wanneer >= 3 && rbt_normaal_all->isChecked())
    return fout(tab_stopverbod,
                "Deze route is afhankelijk van een logische actie of altijd waar. De optie \"Geldt voor alle "
                "blokken\" mag in dit geval niet worden gebruikt!",
                rbt_normaal_all);
  // Compares the letter and text now in the controls with what was loaded. After loading "G3,4",
  // the text "3,4,7" or a switch to K stops the saving, because the user would otherwise lose the
  // unconfirmed ban.
  const std::string geladen = std::string(rbt_keren->isChecked() ? "K" : "G") + NaarAnsi(edt_gecomb->text());
  if (normaal && geladen != gecombGeladen_ && !edt_gecomb->text().isEmpty())
    return fout(tab_divers, "De wijziging in het gecombineerde item zijn nog niet opgeslagen!", edt_gecomb);
  // The bans are checked again although each was checked when it was added, because blocks and
  // pairs may have changed since. The first bad one is selected for the user.
  const std::vector<std::string> bans = GecombRegels();
  if (normaal)
    for (size_t i = 0; i < bans.size(); ++i)
      if (!ControleerRegel(bans[i], false)) {
        PageControl1->setCurrentWidget(tab_divers);
        lst_gecomb->setCurrentRow(static_cast<int>(i));
        return;
      }
  // Asked only when the stored record really has something to lose. Yes cancels the saving; with
  // any other answer the turnouts and bans are stored empty further on.
  if (wanneer == 3 && (!r->uitgwissels.empty() || !r->gecomb.empty()) &&
      platform::Bericht("Bij \"Wanneer waar\" is nu gekozen voor reageren op een logische actie. Bij deze keuze zijn "
                        "uitgesloten wissels en/of gecombineerde verboden niet van toepassing.\n\nEr waren wel wissels "
                        "uitgesloten of een gecombineerd verbod aanwezig. Als de wijzigingen worden opgeslagen, gaan "
                        "deze uitsluitingen verloren.\n\nWil jij het opslaan annuleren?",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo) == platform::mrYes) {
    PageControl1->setCurrentWidget(tab_algemeen);
    cmb_geldtwanneer->setFocus();
    return;
  }
  const std::string lokos = soort == 'C' ? BlokVinkjes(chk_loko) : std::string();
  // A route of kind 'C' without locomotives is allowed after a question. Here too, Yes means
  // cancel.
  if (soort == 'C' && lokos.empty() &&
      platform::Bericht("Deze route geldt altijd voor geselecteerde locomotieven en er is nog niet opgegeven voor "
                        "welke locomotieven deze route moet gelden.\n\nWil jij het opslaan annuleren?",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo) == platform::mrYes) {
    PageControl1->setCurrentWidget(tab_waar);
    return;
  }
  // A question above ran an event loop: the record may be gone.
  if (Route() != r) return;

  const bool uitgebreid = u_varia::Uitgebreid;
  // The new values are gathered in a copy, so the shared record changes in one step just before
  // the write.
  u_varfil::TFileDrgl nieuw = *r;
  const std::string oudeSoort = r->soort;
  nieuw.omschrijving = oms;
  nieuw.soort = std::string(1, soort);
  // A destination exists for kind 'L' in the normal cases alone; -1 stands for none, as does the
  // first item of the box. Waiting in the block then depends on a real block of 1 or higher.
  nieuw.bestblok = soort == 'L' && normaal ? cmb_bestblok->currentData().toInt() : -1;
  nieuw.wachtin = nieuw.bestblok >= 1 && chk_wachtin->isChecked();
  nieuw.uitgesloten = BlokVinkjes(lst_uitgesloten);
  nieuw.bestemming = BlokVinkjes(lst_bestemming);
  nieuw.stopverbod = BlokVinkjes(lst_stopverbod);
  nieuw.geldtwanneer = static_cast<uint8_t>(wanneer);
  nieuw.logacti = wanneer == 3 ? cmb_logactie->currentData().toInt() : 0;
  nieuw.dvheook = normaal && chk_dvheook->isChecked();
  nieuw.hogeprio = normaal && chk_hogeprio->isChecked();
  nieuw.invers = uitgebreid && normaal && chk_invers->isChecked();
  nieuw.nietgeldiglangzaam = uitgebreid && wanneer <= 3 && chk_nietgeldiglangzaam->isChecked();
  nieuw.treinlengtesoort = static_cast<uint8_t>(std::max(0, cmb_treinlengtesoort->currentIndex()));
  // Either the block or the fixed length is stored: with a block the length is 0, without one the
  // block is -1. The box allows at most 999, which fits the 16-bit field.
  nieuw.lengteblok = cmb_treinlengte_blok->currentIndex() > 0 ? cmb_treinlengte_blok->currentData().toInt() : -1;
  nieuw.treinlengte = static_cast<uint16_t>(nieuw.lengteblok == -1 ? spn_treinlengte->value() : 0);
  nieuw.stopvannaar = SleutelVinkjes(chk_stopvannaar);
  nieuw.normaalalle = rbt_normaal_all->isChecked() ? 1 : 0;
  // With "all blocks" the separate pairs have no use and are stored empty.
  nieuw.normaalvannaar = nieuw.normaalalle ? std::string() : SleutelVinkjes(chk_normaalvannaar);
  nieuw.stopstilvanvianaar = SleutelVinkjes(chk_stopstilvanvianaar);
  nieuw.vannaar = SleutelVinkjes(chk_vanvianaar);
  std::vector<std::string> wissels;
  for (int i = 0; i < lst_uitgwissels->count(); ++i)
    wissels.push_back(std::to_string(lst_uitgwissels->item(i)->data(Qt::UserRole).toInt()));
  // Fields of the page that is not in use are emptied: turnouts and bans count in the normal
  // cases, departure bans in the other two.
  nieuw.uitgwissels = normaal ? veldlezer::VoegSamen(wissels, ',') : std::string();
  nieuw.gecomb = normaal ? SchrijfGecombineerd(bans, Nummers()) : std::string();
  nieuw.geenvertrek = normaal ? std::string() : SleutelVinkjes(chk_geenvertrek);
  nieuw.welvertrekdvhe = wanneer == 4 || (wanneer == 3 && chk_welvertrekdvhe->isChecked());
  nieuw.lokos = lokos;
  const u_varfil::TFileDrgl oud = *r;
  *r = nieuw;
  if (!u_varfil::SchrijfDrgl(r)) {
    // Nothing was stored: the record keeps what it had and the edit stays.
    *r = oud;
    return;
  }
  // Written after the record itself was stored, so a failed save leaves the old info text too. An
  // empty text gives an empty list and not one empty line.
  const std::string tekst = NaarAnsi(mem_info->toPlainText());
  const std::vector<std::string> info = tekst.empty() ? std::vector<std::string>{} : veldlezer::SplitsItems(tekst, '\n');
  U_basis::SchrijfTreinrouteInfo(r->id, &info);
  RegelTekst = r->omschrijving;
  // Taken before the base class runs; from there on the code uses the id and its own copies and no
  // longer the record pointer.
  const int32_t id = r->id;
  Tf_childini::VerwerkRecord();
  // A route that is no longer per train type leaves the train types.
  const bool wasR = oudeSoort == "R", isR = nieuw.soort == "R";
  // As the new kind is neither 'T' nor 'R', the kinds can differ here only when the old one was
  // 'R'. So a change from 'R' to 'L' clears the links with the train types, and one from 'R' to
  // 'T' keeps them.
  if (!oud.omschrijving.empty() && wasR != isR && nieuw.soort != "T" && nieuw.soort != "R" && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
      u_varfil::TFileType* t = u_varfil::LijstType->Records(i);
      std::vector<std::string> items = DrglItems(t->drgl, ',');
      // When the id does not occur, remove gives the end of the list, and the train type is
      // skipped without being written again.
      const auto weg = std::remove(items.begin(), items.end(), std::to_string(id));
      if (weg == items.end()) continue;
      items.erase(weg, items.end());
      t->drgl = veldlezer::VoegSamen(items, ',');
      u_varfil::SchrijfType(t);
      // Active locomotives of this type get it set again after its routes changed. The loop runs
      // over a copy of the rows, so it is not disturbed when that list changes during the calls.
      if (mdi_)
        for (u_lok::TLokRij* rij : std::vector<u_lok::TLokRij*>(mdi_->LokRijen))
          if (rij && rij->Treintype == t) u_lok::LokDiensten().ZetTreintype(*rij, t->id);
    }
  VernieuwLokken();
}

void Tf_drgl::VernieuwLokken(bool BijVerbergen) {
  if (!mdi_ || mdi_->WordtVernietigd) return;
  // After a slow refresh while driving, the next ones wait for the window to hide.
  if (lokkenTraag_ && !BijVerbergen) {
    // Only remembers that there is work left. ActieVerbergWindow calls this method with
    // BijVerbergen on and then does it once for all postponed changes.
    lokkenUitgesteld_ = true;
    return;
  }
  if (BijVerbergen) {
    // The old value is read before both marks are reset: with nothing waiting there is no refresh,
    // and the next time the window is used it starts as quick again.
    const bool wachtte = lokkenUitgesteld_;
    lokkenTraag_ = lokkenUitgesteld_ = false;
    if (!wachtte) return;
  }
  const int64_t begin = u_tick::GeefTickCount();
  mdi_->VulTreinroutes(nullptr, false);
  // The time counts only for a refresh with the window open while trains are driving. A slow one
  // in that state postpones the next ones and tells the user so once.
  if (BijVerbergen || u_tick::GeefTickCount() - begin <= kTraagLokken || mdi_->IsNietRijden()) return;
  lokkenTraag_ = true;
  platform::Bericht("De verwerking bij de locomotieven duurde te lang. Eventueel resterende wijzigingen worden bij "
                    "het sluiten van dit venster doorgevoerd.",
                    platform::BerichtSoort::Waarschuwing, platform::mbOK, 96250);
}

// ---- Popup menus and drags

void Tf_drgl::VerplaatsVinkjes(QListWidget* Van, QListWidget* Naar) {
  if (!Bewerken()) return;
  // Works by row number, which is right only because BouwLijsten fills both lists with the same
  // blocks in the same order. Ticks that the receiving list already had stay.
  for (int i = 0; i < Van->count() && i < Naar->count(); ++i)
    if (Aangevinkt(Van, i)) {
      Van->item(i)->setCheckState(Qt::Unchecked);
      Naar->item(i)->setCheckState(Qt::Checked);
    }
}

void Tf_drgl::ZetGelijkeNaar(QListWidget* Lijst, bool Aan) {
  if (!Bewerken() || !Lijst->isEnabled() || !Lijst->currentItem()) return;
  // Sets all pairs with the same "to" block as the current item, whatever their "from" block: with
  // "12|15" chosen, "9|15" is set too and "12|8" is not.
  const std::vector<int32_t> gekozen = SleutelIds(Lijst->currentItem());
  if (gekozen.size() < 2) return;
  for (int i = 0; i < Lijst->count(); ++i) {
    const std::vector<int32_t> ids = SleutelIds(Lijst->item(i));
    if (ids.size() >= 2 && ids[1] == gekozen[1]) Lijst->item(i)->setCheckState(Aan ? Qt::Checked : Qt::Unchecked);
  }
}

void Tf_drgl::DrieDubbelklik(QListWidget* Lijst, QListWidgetItem* Item) {
  if (!Bewerken() || !Lijst->isEnabled() || !Item) return;
  // Gives all triples with the same first two blocks the tick state of the double-clicked one: a
  // ticked "12|15|8" also ticks "12|15|9".
  const std::vector<int32_t> gekozen = SleutelIds(Item);
  if (gekozen.size() < 2) return;
  for (int i = 0; i < Lijst->count(); ++i) {
    const std::vector<int32_t> ids = SleutelIds(Lijst->item(i));
    if (ids.size() >= 2 && ids[0] == gekozen[0] && ids[1] == gekozen[1])
      Lijst->item(i)->setCheckState(Item->checkState());
  }
}

int32_t Tf_drgl::GekruistBlok(int32_t BlokId) const {
  // Gives the id of the block that the dragged block passed over, or 0 when there is none.
  const u_varrdn::TBlok* bron = mdi_ ? mdi_->ZoekBlok(BlokId) : nullptr;
  if (!bron || !bron->DragDoel) return 0;
  // The crossed block is held as a pointer: use it only while the model still has it.
  for (const u_varrdn::TBlok* b : mdi_->Blokken)
    if (b == bron->DragDoel) return b->Id;
  return 0;
}

bool Tf_drgl::IsPaarLijst(const QObject* o) const {
  return o == chk_stopvannaar || o == chk_normaalvannaar || o == chk_geenvertrek || o == chk_stopstilvanvianaar ||
         o == chk_vanvianaar;
}

void Tf_drgl::BlokPaarGevallen(QWidget* Doel, int32_t BlokId, int32_t GekruistId) {
  auto* lijst = qobject_cast<QListWidget*>(Doel);
  if (!Bewerken() || !lijst || !lijst->isEnabled() || GekruistId <= 0 || GekruistId == BlokId) return;
  // The order of the two blocks depends on the list. For block 15 dragged over block 12, the pair
  // lists tick "12|15", where the dropped block is second. The triple lists tick each key that
  // starts with "15|12", where it is first, whatever the third block is.
  const bool drie = lijst == chk_stopstilvanvianaar || lijst == chk_vanvianaar;
  for (int i = 0; i < lijst->count(); ++i) {
    const std::vector<int32_t> ids = SleutelIds(lijst->item(i));
    if (ids.size() < 2) continue;
    const bool raak = drie ? ids[0] == BlokId && ids[1] == GekruistId : ids[0] == GekruistId && ids[1] == BlokId;
    if (raak) lijst->item(i)->setCheckState(Qt::Checked);
  }
}

bool Tf_drgl::LokHeeftRoute(int32_t LokId) const {
  // For an active locomotive its row decides, even when the stored table says otherwise. The table
  // is consulted only for a locomotive that is not active.
  const u_varfil::TFileDrgl* r = Route();
  if (!r) return false;
  const std::string id = std::to_string(r->id);
  for (u_lok::TLokRij* rij : mdi_ ? mdi_->LokRijen : std::vector<u_lok::TLokRij*>{})
    if (rij && rij->LokId == LokId)
      return std::find(rij->Dienstregelingen.begin(), rij->Dienstregelingen.end(), id) != rij->Dienstregelingen.end();
  const u_varfil::TFileLoko* l = u_varfil::ZoekRecord(LokId, u_varfil::LijstLoko);
  return l && U_basis::ZoekItem(l->Dienstregeling, id) != 0;
}

void Tf_drgl::ZetWaarMenu() {
  const QListWidgetItem* item = lst_loko->currentItem();
  // Linking a locomotive writes directly to the locomotive data, outside the saving of this
  // window, so it is offered only while browsing.
  const bool kan = Route() && Status == ci::kStatusBladeren && item && !lst_loko->isHidden();
  const bool heeft = kan && LokHeeftRoute(item->data(Qt::UserRole).toInt());
  // With the filter on, the list shows just the locomotives that already have the route, so there
  // is nothing to activate.
  mi_activeer->setEnabled(kan && !chk_toongekoppeld->isChecked() && !heeft);
  mi_deactiveer->setEnabled(kan && heeft);
}

void Tf_drgl::ActiveerBijLok(int32_t LokId, bool Activeer) {
  // An active locomotive is changed through its row and the locomotive services, another one
  // through its stored text. Asking for a state it already has changes no routes in either case.
  const u_varfil::TFileDrgl* route = Route();
  if (!route) return;
  const std::string id = std::to_string(route->id);
  u_lok::TLokRij* rij = nullptr;
  for (u_lok::TLokRij* r : mdi_ ? mdi_->LokRijen : std::vector<u_lok::TLokRij*>{})
    if (r && r->LokId == LokId) rij = r;
  if (rij) {
    auto& lijst = rij->Dienstregelingen;
    const bool heeft = std::find(lijst.begin(), lijst.end(), id) != lijst.end();
    bool gewijzigd = false;
    if (Activeer && !heeft) {
      if (route->bestblok >= 1) {
        // A route with a destination takes the place of the start-block route.
        if (rij->VarRouteBlok && rij->VarRouteBlok->Id != route->bestblok && rij->VarRouteId != route->id)
          std::erase(lijst, std::to_string(rij->VarRouteId));
        // A standing locomotive that waits in its block, with that same block as its target, loses
        // this target here.
        if (rij->WachtInBlok && rij->Stap == 0 && rij->HuidigBlok && rij->NaarBlok == rij->HuidigBlok)
          u_lok::ZetNaarBlok(rij, nullptr, false);
      }
      lijst.push_back(id);
      gewijzigd = true;
    } else if (!Activeer && heeft) {
      std::erase(lijst, id);
      gewijzigd = true;
    }
    // The routes are written only when the list really changed; the restrictions are built again
    // in either case.
    if (gewijzigd) {
      u_lok::LokDiensten().SchrijfDienstregelingen(*rij);
      rij->Wijzig = true;
    }
    u_lok::LokDiensten().BouwBeperkingen(*rij);
  } else if (u_varfil::TFileLoko* l = u_varfil::ZoekRecord(LokId, u_varfil::LijstLoko)) {
    std::vector<std::string> items = DrglItems(l->Dienstregeling, ',');
    const auto plek = std::find(items.begin(), items.end(), id);
    const bool heeft = plek != items.end();
    if (Activeer && !heeft) {
      items.push_back(id);
      if (route->bestblok >= 1) platform::LogRegel("verwijder alle andere met dienstregeling");
    } else if (!Activeer && heeft) {
      items.erase(plek);
    }
    // True exactly when one of the two branches above changed the items: activating a route it
    // lacked or removing one it had.
    if (Activeer != heeft) {
      l->Dienstregeling = veldlezer::VoegSamen(items, ',');
      u_varfil::SchrijfLoko(l);
    }
  }
  // Refreshes the lists, so the mark, or with the filter on the row itself, follows the change.
  ToonWaar();
}

}  // namespace u_f_drgl
