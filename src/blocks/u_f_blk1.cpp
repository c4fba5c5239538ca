/*
 * Lets the user edit one block's properties and writes them back only after OK. The constructor
 * copies the block and the parts of the editor it needs into widgets and working lists, and the
 * handlers change those copies, never the block. The rows of the directions page are one set of
 * widgets shared by all tabs, so handlers that switch, reload or check tabs first save the widgets
 * into the current tab and then load or read the tab data. but_okeClick does the checks, after
 * which ToonEigenschappen lets NeemOver store the result, provided the editor still has the block.
 */
#include "u_f_blk1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QScrollBar>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_blkvar.h"
#include "u_bztvar.h"
#include "u_f_blk2.h"
#include "u_f_blk3.h"
#include "u_f_blkbzt.h"
#include "u_f_blok.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_blk1 {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_blkvar::TBlokOH;

// Distance in pixels between two rows. A row starts at Rij * 26 + 2 and is 22 high, so row 2
// covers 54 to 76. The scrolled widgets are sized with the same constant, so a change here keeps
// rows and scroll range in step.
constexpr int kRijHoogte = 26;

// Reads a text as a number only when all of it is a number: "12" gives 12, while "12.3", an empty
// text and a value too large for an int give 0. Callers therefore can't tell a real 0 from
// unreadable text.
int Blk1Getal(const std::string& t) {
  try {
    size_t pos = 0;
    const int v = std::stoi(t, &pos);
    return pos == t.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

// ---- TScherm ----

TScherm::TScherm(Tf_blk1* Dialoog, int Rij, int32_t NaarId, uint16_t Nummer, QWidget* Items, QWidget* Richting)
    : QCheckBox(Items), NaarId(NaarId), Nummer(Nummer) {
  // The controls of a row are children of Items, and the optional direction choice is a child of
  // Richting. They are placed by hand from the row index, without a layout, so the parent must be
  // sized by the caller.
  const int top = Rij * kRijHoogte + 2;
  setText(QString::number(Nummer));
  setGeometry(5, top, 55, 22);
  spn_waarde = new QSpinBox(Items);
  spn_waarde->setGeometry(65, top, 45, 22);
  spn_waarde->setRange(0, 99);
  chk_keerloc = new QCheckBox(NaarQString("Keer loc"), Items);
  chk_keerloc->setGeometry(115, top, 68, 22);
  but_blokken = new QPushButton(NaarQString("Blok(ken)"), Items);
  but_blokken->setGeometry(188, top, 64, 22);
  lbl_deadlock = new QLabel(Items);
  lbl_deadlock->setTextFormat(Qt::PlainText);
  lbl_deadlock->setGeometry(257, top, 300, 22);
  // The dialog is the context object of both connections, so Qt drops them when either the row or
  // the dialog is destroyed.
  QObject::connect(this, &QCheckBox::toggled, Dialoog, [Dialoog, this] { Dialoog->RijAangevinkt(this); });
  QObject::connect(but_blokken, &QPushButton::clicked, Dialoog, [Dialoog, this] { Dialoog->but_blokkenClick(this); });
  // Without a direction page the caller passes null and no radio buttons are made. NeemOver tests
  // rbt_nvt before it reads them.
  if (Richting) {
    auto* lbl = new QLabel(NaarQString("Blok: " + std::to_string(Nummer)), Richting);
    lbl->setGeometry(5, top, 70, 22);
    // Radio buttons exclude each other per parent widget. The panel of its own keeps the choice of
    // this row apart; directly on Richting, the buttons of all rows would form one group with one
    // choice in total.
    auto* paneel = new QWidget(Richting);
    paneel->setGeometry(80, top, 250, 22);
    const bool wdq = u_varia::IsWdqDatabase;
    rbt_nvt = new QRadioButton(NaarQString("N.v.t."), paneel);
    rbt_nvt->setGeometry(0, 0, 55, 22);
    rbt_vooruit = new QRadioButton(NaarQString(wdq ? "Rechtsaf" : "Vooruit"), paneel);
    rbt_vooruit->setGeometry(60, 0, 65, 22);
    rbt_achteruit = new QRadioButton(NaarQString(wdq ? "Linksaf" : "Achteruit"), paneel);
    rbt_achteruit->setGeometry(130, 0, 70, 22);
    rbt_nvt->setChecked(true);
  }
}

// ---- Creation ----

namespace {

// How the points dialog shows and reads detectors here.
u_bztpunten::TOpties Blk1PuntOpties() {
  u_bztpunten::TOpties opties;
  opties.Uitgebreid = u_varia::Uitgebreid;
  opties.Virtueel = u_varia::OhBlkVirtueel;
  opties.WdqDatabase = u_varia::IsWdqDatabase;
  opties.NaarTekst = [](int n) { return u_prcfil::BezetNaarString(n); };
  // Converting a text can throw. The exception is turned into 0 here, so that the points dialog
  // gets a number for whatever text it offers.
  opties.NaarNummer = [](const std::string& t) {
    try {
      return u_prcfil::BezetNaarNummer(t);
    } catch (const std::exception&) {
      return 0;
    }
  };
  return opties;
}

}  // namespace

// Holds a replaceable points dialog, empty until someone assigns one. It gets the detector text to
// change in place and the title, and returns true when the text must be stored. While it is empty,
// ced_bezetmeldButtonClick opens Tf_blkbzt instead.
std::function<bool(std::string&, const std::string&)>& Tf_blk1::BezetmeldDialoog() {
  static std::function<bool(std::string&, const std::string&)> dialoog;
  return dialoog;
}

// Blok and its Editor must not be null, as both are read here without a test. Later handlers use
// the stored editor and block id and look the block up again. The order is fixed: build the
// widgets, fill them, call the needed handlers once by hand, and connect most signals last, so
// that filling does not set them off.
Tf_blk1::Tf_blk1(TBlokOH* Blok, QWidget* Ouder) : QDialog(Ouder), editor_(Blok->Editor), blokId_(Blok->Id) {
  setObjectName("f_blk1");
  setWindowTitle(NaarQString("Eigenschappen van een blok"));
  auto* laag = new QVBoxLayout(this);
  pag_blokken = new QTabWidget(this);
  laag->addWidget(pag_blokken);
  auto* algemeen = new QWidget;
  pag_blokken->addTab(algemeen, NaarQString("Algemeen/Richtingen"));
  tab_bezet = new QWidget;
  pag_blokken->addTab(tab_bezet, NaarQString("Bezetmeldingen"));
  tab_hccmstart = new QWidget(this);  // a page of its own only on block-card systems and model-car databases
  // The page is a child of the dialog from the start, so it is freed with it even if it never
  // becomes a tab. Hidden, because otherwise it would come up loose over the other widgets.
  tab_hccmstart->hide();
  {
    auto* l = new QVBoxLayout(tab_hccmstart);
    lbl_hccmuitleg = new QLabel(tab_hccmstart);
    lbl_hccmuitleg->setWordWrap(true);
    lbl_vertrekrichting = new QLabel(tab_hccmstart);
    // Over the choices, which stand 80 pixels in.
    lbl_vertrekrichting->setContentsMargins(80, 0, 0, 0);
    scr_hccmdefault = new QScrollArea(tab_hccmstart);
    scr_hccmdefault->setWidget(new QWidget);
    l->addWidget(lbl_hccmuitleg);
    l->addWidget(lbl_vertrekrichting);
    l->addWidget(scr_hccmdefault, 1);
  }
  auto* knoppen = new QDialogButtonBox(this);
  // OK has the action role, not the accept role. The button box therefore does not accept by
  // itself, and the dialog closes only when but_okeClick returns true.
  but_oke = knoppen->addButton(NaarQString("&OK"), QDialogButtonBox::ActionRole);
  but_cancel = knoppen->addButton(NaarQString("&Annuleren"), QDialogButtonBox::RejectRole);
  but_help = knoppen->addButton(NaarQString("&Help"), QDialogButtonBox::HelpRole);
  laag->addWidget(knoppen);
  connect(knoppen, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(but_oke, &QPushButton::clicked, this, [this] {
    if (but_okeClick()) accept();
  });
  MaakPaginaAlgemeen(algemeen);
  MaakPaginaBezet(tab_bezet);

  u_f_blok::Tf_blok* e = Blok->Editor;
  // The general fields.
  spn_bloknr->setRange(u_varia::DigitaalSysteem == 3 ? 0 : 1, u_f_blok::Tf_blok::kMaxNummer);
  // Set after the range, since a new QSpinBox goes no further than 99 and would cut a higher block
  // number.
  spn_bloknr->setValue(Blok->Nummer);
  if (u_varfil::LijstBtyp)
    for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) {
      const auto* t = u_varfil::LijstBtyp->Records(i);
      cmb_btyp->addItem(NaarQString(t->omschrijving));
      // TypeIds runs parallel to the lines of the combo: line i stands for TypeIds[i]. NeemOver
      // depends on it, so both must be filled together.
      TypeIds.push_back(t->id);
    }
  const auto type = std::find(TypeIds.begin(), TypeIds.end(), Blok->BlokType);
  // A type that is not in the list leaves the combo without a choice (-1), and but_okeClick then
  // refuses until one is picked.
  cmb_btyp->setCurrentIndex(type == TypeIds.end() ? -1 : static_cast<int>(type - TypeIds.begin()));
  cmb_hccmblokkaart->addItem(NaarQString("Geen"));
  if (u_varia::BlokSysteem) {
    // An abort while the cards are being determined is not an error here: the dialog opens with
    // the cards gathered so far, if there are any.
    try {
      u_prcfil::BepaalBlokAansturing(u_varia::DigitaalSysteem, &kaarten_);
    } catch (const platform::EAbort&) {
    }
    // Cards other blocks use are not offered; the block's own stays.
    std::set<int> bezet;
    for (TBlokOH* b : e->Blokken)
      if (b != Blok && b->HccmBlokkaart >= 0) bezet.insert(b->HccmBlokkaart);
    std::erase_if(kaarten_, [&](const std::string& k) {
      return bezet.count(Blk1Getal(k)) && Blk1Getal(k) != Blok->HccmBlokkaart;
    });
    for (const std::string& k : kaarten_) cmb_hccmblokkaart->addItem(NaarQString(k));
  }
  cmb_hccmblokkaart->setEnabled(u_varia::BlokSysteem);
  cmb_hccmblokkaart->setCurrentIndex(0);
  for (size_t i = 0; i < kaarten_.size(); ++i)
    if (Blk1Getal(kaarten_[i]) == Blok->HccmBlokkaart) cmb_hccmblokkaart->setCurrentIndex(static_cast<int>(i) + 1);
  spn_tweegroep->setValue(Blok->TweeRichtingsGroep);
  edt_oms->setText(NaarQString(Blok->Omschrijving.substr(0, 25)));
  chk_geenoke->setChecked(Blok->GeenOke);
  chk_elektrisch->setChecked(Blok->Bovenleiding);
  chk_netwerkovergang->setChecked(Blok->NetwerkOvergang);
  chk_netwerkovergang->setEnabled(u_varia::NetwerkModus);
  // Detectors: the editor's list without its leading "0".
  melders_.assign(e->BezetTeksten.begin() + (e->BezetTeksten.empty() ? 0 : 1), e->BezetTeksten.end());
  cmb_bztpunttableau->addItem(NaarQString("N.v.t."));
  for (const std::string& m : melders_) {
    chk_bezetbij->VoegToe(m);
    cmb_bztpunttableau->addItem(NaarQString(m));
  }
  cmb_bztpunttableau->setCurrentIndex(0);
  if (Blok->TableauBezetPunt > 0) {
    const int i = cmb_bztpunttableau->findText(NaarQString(u_prcfil::BezetNaarString(Blok->TableauBezetPunt)));
    if (i > 0) cmb_bztpunttableau->setCurrentIndex(i);
  }
  for (const std::string& s : platform::Splits(Blok->BezetBij, ','))
    if (!s.empty()) ToviCheckListbox::VinkTekstAan(chk_bezetbij, u_prcfil::BezetNaarString(Blk1Getal(s)));
  chk_bezetbijClickCheck();
  // Two stop points.
  std::vector<std::string> bijschriften, soorten;
  // When determining the decoder types is aborted, the lists may stay empty. The maximum length is
  // then disabled below, and spn_kllengteExit switches off the other fields of the two stop points
  // with it.
  try {
    u_prcfil::BepaalFunctieDecTypes(&bijschriften, &soorten);
  } catch (const platform::EAbort&) {
  }
  for (size_t i = 0; i < bijschriften.size(); ++i) {
    cmb_klfuncsrt->addItem(NaarQString(bijschriften[i]));
    SoortCodes.push_back(Blk1Getal(soorten[i]));
  }
  spn_kllengte->setEnabled(!SoortCodes.empty());
  spn_klnummer->setValue(Blok->KortLangAdres);
  chk_klfout->setChecked(Blok->KortLangFout);
  // A negative stored type means none was chosen, and the default type is shown. A type missing
  // from the list falls back to the first line, or to no line when the list is empty.
  const int soort = Blok->KortLangSoort < 0 ? u_varia::DefFuncType : Blok->KortLangSoort;
  const auto s = std::find(SoortCodes.begin(), SoortCodes.end(), soort);
  cmb_klfuncsrt->setCurrentIndex(s == SoortCodes.end() ? (SoortCodes.empty() ? -1 : 0) : static_cast<int>(s - SoortCodes.begin()));
  spn_kllengte->setValue(Blok->KortLangLengte);

  // Tabs: one per incoming block by number; the block itself when none leads in.
  if (!Blok->NetwerkOvergang)
    for (TBlokOH* b : e->Blokken)
      if (b->GeefNaar(Blok)) UitTabs.push_back({b->Id, b->Nummer, 1, {}});
  // Sorted by number for the user. The sort is stable, so blocks with the same number keep the
  // editor's order.
  std::stable_sort(UitTabs.begin(), UitTabs.end(), [](const TPaggeg& a, const TPaggeg& b) { return a.Nummer < b.Nummer; });
  // A network crossing gets no tabs from other blocks, and neither does a block nothing leads
  // into. The block then stands in as its own origin, so its directions can still be edited and
  // are stored with itself as the "from" block.
  if (UitTabs.empty()) UitTabs.push_back({Blok->Id, Blok->Nummer, 1, {}});
  // Rows: one per arrow by destination number.
  std::vector<u_blkvar::TNaar*> naars;
  for (const auto& n : Blok->Naars) naars.push_back(n.get());
  std::stable_sort(naars.begin(), naars.end(), [](auto* a, auto* b) { return a->Naar->Nummer < b->Naar->Nummer; });
  QWidget* richting = (u_varia::BlokSysteem || u_varia::IsWdqDatabase) ? scr_hccmdefault->widget() : nullptr;
  // Row i, and item i of each tab, belong to the same destination. LaadRijen, BewaarRijen,
  // RijAangevinkt and but_plakClick pair them by index alone, so both lists must be filled in this
  // one loop.
  for (size_t i = 0; i < naars.size(); ++i) {
    auto* rij = new TScherm(this, static_cast<int>(i), naars[i]->Naar->Id, naars[i]->Naar->Nummer, sbx_items->widget(), richting);
    if (const std::string* d = Blok->GeefDeadlock(naars[i]->Naar)) rij->Deadlock = *d;
    rij->lbl_deadlock->setText(NaarQString(Samenvatting(rij->Deadlock)));
    if (richting) {
      // An entry of kind "V" for this pair sets forward or backward by its Richting flag. Without
      // such an entry the row stays on "N.v.t.", the initial choice.
      for (const auto& m : e->BlomLijst)
        if (m.Blok == Blok->Id && m.Ander == rij->NaarId && m.Soort == "V") (m.Richting ? rij->rbt_vooruit : rij->rbt_achteruit)->setChecked(true);
    }
    Rijen.push_back(rij);
    // Each tab starts with the destination unticked, value 1 and the number of destinations as
    // maximum. The stored entries are laid over this below.
    for (TPaggeg& t : UitTabs) t.Items.push_back({rij->NaarId, rij->Nummer, false, false, 1, static_cast<int>(naars.size())});
  }
  // The scroll area does not resize its contents, so the height must follow the number of rows: 3
  // rows give 3 * 26 + 4 = 82 pixels.
  sbx_items->widget()->resize(560, static_cast<int>(naars.size()) * kRijHoogte + 4);
  if (richting) richting->resize(335, static_cast<int>(naars.size()) * kRijHoogte + 4);
  // The stored direction entries.
  for (TPaggeg& t : UitTabs)
    for (TRijItem& item : t.Items) {
      TBlokOH* naar = e->ZoekBlok(item.NaarId);
      u_blkvar::TNaar* n = naar ? Blok->GeefNaar(naar) : nullptr;
      if (!n) continue;
      for (const auto& r : n->Richtingen)
        if (r.Van && r.Van->Id == t.BlokId) {
          item.Aan = true;
          item.KeerLoc = r.KeerLoc;
          item.Waarde = r.Waarde;
          // The selection mode is stored with each direction, while a tab has one mode. The last
          // matching entry read decides it, and NeemOver writes the tab's mode back to all its
          // directions.
          t.Keuze = r.Keuze;
        }
    }
  // With false only the maximum of each item is set for the mode; the stored values are left as
  // they were read.
  for (TPaggeg& t : UitTabs) PasModusToe(t, false);
  {
    QSignalBlocker stil(tab_uit);
    for (const TPaggeg& t : UitTabs) tab_uit->addTab(QString::number(t.Nummer));
  }
  but_kopieer->setEnabled(UitTabs.size() >= 2);
  but_plak->setEnabled(false);
  // The occupancy grid: one row per incoming entry by number.
  for (const auto& v : Blok->VanNaars) {
    // An entry without an incoming block has no number to show and gets no row.
    if (!v.Van) continue;
    TBlvnRec r{v.Van->Id, v.Van->Nummer, v.Bezetmelders, v.Alternatieven, false};
    // The mere presence of a "B" entry for this pair means reversed polarity; its direction flag
    // is not looked at.
    for (const auto& m : e->BlomLijst)
      if (m.Blok == Blok->Id && m.Ander == r.VanId && m.Soort == "B") r.Ompolen = true;
    BlvnRecs.push_back(r);
  }
  std::stable_sort(BlvnRecs.begin(), BlvnRecs.end(), [](const TBlvnRec& a, const TBlvnRec& b) { return a.VanNummer < b.VanNummer; });
  VulGrid();
  if (u_varia::BlokSysteem || u_varia::IsWdqDatabase) {
    pag_blokken->addTab(tab_hccmstart, NaarQString(u_varia::IsWdqDatabase ? "Richtingaanwijzers" : "Default rijrichting"));
    const bool wdq = u_varia::IsWdqDatabase;
    lbl_vertrekrichting->setText(NaarQString(wdq ? "Knipperlicht activeren" : "Vertrekrichting"));
    lbl_hccmuitleg->setText(NaarQString(
        wdq ? "Speciaal voor de aansturing van het Brunq autosysteem wordt hier opgegeven wanneer welke "
              "richtingaanwijzers actief moeten zijn als naar een volgend blok wordt gereden."
            : "Hieronder kan worden aangegeven wat de default rijrichting moet zijn bij het starten van "
              "automatisch rijden van een locomotief in de richting van een ander blok."));
  }
  but_hccmobvbloknr->setText(NaarQString(u_varia::DigitaalSysteem == 3 ? "Obv. blokkaart adres" : "Obv. bezetmelders"));

  // Showing.
  cmb_selectie->setEnabled(Rijen.size() >= 2);
  // No tab is current yet. With -1, BewaarRijen returns at once when tab_uitChange calls it; with
  // 0 or higher, the still empty row widgets could be saved over the directions just read.
  huidigeTab_ = -1;
  tab_uit->setCurrentIndex(0);
  // Called by hand, as the tab signal is connected only further down.
  tab_uitChange(0);
  spn_kllengteExit();
  // Taken from the widgets after filling, so the checks on OK compare like with like: only a
  // number or card changed by the user is tested for duplicates.
  OrigNummer = spn_bloknr->value();
  OrigKaart = cmb_hccmblokkaart->currentIndex();
  ZetGeenOke();
  spn_bloknrChange();

  connect(tab_uit, &QTabBar::currentChanged, this, [this](int i) { tab_uitChange(i); });
  // The activated signal comes only from the user. ToonModus sets the combo line from code, and
  // with currentIndexChanged that would run cmb_selectieChange, which resets the values of the
  // tab.
  connect(cmb_selectie, &QComboBox::activated, this, [this](int i) { cmb_selectieChange(i); });
  connect(but_kansen, &QPushButton::clicked, this, [this] { but_kansenClick(); });
  connect(but_kopieer, &QPushButton::clicked, this, [this] { but_kopieerClick(); });
  connect(but_plak, &QPushButton::clicked, this, [this] { but_plakClick(); });
  connect(spn_bloknr, &QSpinBox::valueChanged, this, [this] { spn_bloknrChange(); });
  connect(spn_kllengte, &QSpinBox::editingFinished, this, [this] { spn_kllengteExit(); });
  // A length typed into an empty group opens the other fields at once. When they are already open
  // nothing happens until the field is left, so passing through 0 while typing does not wipe the
  // address.
  connect(spn_kllengte, &QSpinBox::valueChanged, this, [this] {
    if (!spn_klnummer->isEnabled()) spn_kllengteExit();
  });
  connect(spn_klnummer, &QSpinBox::valueChanged, this, [this] { spn_klnummerChange(); });
  connect(cmb_hccmblokkaart, &QComboBox::currentIndexChanged, this, [this] { cmb_hccmblokkaartChange(); });
  // The clicked signal leaves out changes made from code. This matters because the handler throws
  // away the detector data of the block.
  connect(chk_netwerkovergang, &QCheckBox::clicked, this, [this] { chk_netwerkovergangClick(); });
  connect(chk_bezetbij, &QListWidget::itemChanged, this, [this] { chk_bezetbijClickCheck(); });
  connect(but_hccmobvbloknr, &QPushButton::clicked, this, [this] { but_hccmobvbloknrClick(); });
}

Tf_blk1::~Tf_blk1() = default;

// Only builds the widgets and their fixed texts; the constructor puts in the values of the block
// afterwards. The line texts of cmb_selectie are the exception to free ordering: their position is
// the stored mode.
void Tf_blk1::MaakPaginaAlgemeen(QWidget* Pagina) {
  auto* laag = new QVBoxLayout(Pagina);
  auto* velden = new QGridLayout;
  laag->addLayout(velden);
  // Puts a label in the given column and its field in the next one. The buddy link makes the &
  // letter of the text move the focus to the field.
  auto label = [&](const char* tekst, QWidget* veld, int rij, int kolom) {
    auto* l = new QLabel(NaarQString(tekst), Pagina);
    l->setBuddy(veld);
    velden->addWidget(l, rij, kolom);
    velden->addWidget(veld, rij, kolom + 1);
  };
  spn_bloknr = new QSpinBox(Pagina);
  spn_bloknr->setObjectName("spn_bloknr");
  cmb_btyp = new QComboBox(Pagina);
  cmb_btyp->setObjectName("cmb_btyp");
  cmb_hccmblokkaart = new QComboBox(Pagina);
  cmb_hccmblokkaart->setObjectName("cmb_hccmblokkaart");
  spn_tweegroep = new QSpinBox(Pagina);
  spn_tweegroep->setRange(0, 999);
  edt_oms = new QLineEdit(Pagina);
  edt_oms->setMaxLength(25);
  chk_geenoke = new QCheckBox(NaarQString("&Geen ok\xE9"), Pagina);
  chk_elektrisch = new QCheckBox(NaarQString("B&ovenleiding"), Pagina);
  chk_netwerkovergang = new QCheckBox(NaarQString("Net&werk overgang"), Pagina);
  cmb_bztpunttableau = new QComboBox(Pagina);
  label("&Bloknummer", spn_bloknr, 0, 0);
  label("Blokt&ype", cmb_btyp, 1, 0);
  label("Blokkaart", cmb_hccmblokkaart, 2, 0);
  label("&2 richtingsgroep", spn_tweegroep, 3, 0);
  label("Oms&chrijving", edt_oms, 4, 0);
  velden->addWidget(chk_geenoke, 0, 2);
  velden->addWidget(chk_elektrisch, 1, 2);
  velden->addWidget(chk_netwerkovergang, 2, 2);
  label("Bezetmeldpunt (extern tableau)", cmb_bztpunttableau, 3, 2);
  auto* twee = new QGroupBox(NaarQString("Twee stoppunten"), Pagina);
  auto* tl = new QFormLayout(twee);
  spn_klnummer = new QSpinBox(twee);
  spn_klnummer->setRange(0, 9999);
  chk_klfout = new QCheckBox(NaarQString("&Fout aangesloten"), twee);
  cmb_klfuncsrt = new QComboBox(twee);
  spn_kllengte = new QSpinBox(twee);
  spn_kllengte->setRange(0, 9999);
  tl->addRow(NaarQString("&Adres"), spn_klnummer);
  tl->addRow(chk_klfout);
  tl->addRow(NaarQString("Soort f&unctiedecoder"), cmb_klfuncsrt);
  tl->addRow(NaarQString("Ma&x treinlengte kort"), spn_kllengte);
  velden->addWidget(twee, 0, 4, 5, 1);

  grp_richtingen = new QGroupBox(NaarQString("Richtingen"), Pagina);
  laag->addWidget(grp_richtingen, 1);
  auto* rl = new QVBoxLayout(grp_richtingen);
  auto* boven = new QHBoxLayout;
  boven->addWidget(new QLabel(NaarQString("Uit blok:"), grp_richtingen));
  tab_uit = new QTabBar(grp_richtingen);
  tab_uit->setObjectName("tab_uit");
  boven->addWidget(tab_uit, 1);
  rl->addLayout(boven);
  auto* keuze = new QHBoxLayout;
  cmb_selectie = new QComboBox(grp_richtingen);
  cmb_selectie->setObjectName("cmb_selectie");
  // The line number is the mode kept in Keuze: 0 order, 1 chance, 2 optimum length.
  // cmb_selectieChange stores the line directly, so lines can't be reordered without changing
  // stored data.
  cmb_selectie->addItems({NaarQString("Volgorde"), NaarQString("Kans"), NaarQString("Optimale lengte")});
  but_kansen = new QPushButton(NaarQString("Gelijke kansen"), grp_richtingen);
  but_kopieer = new QPushButton(NaarQString("Kopieer"), grp_richtingen);
  but_plak = new QPushButton(NaarQString("Plak"), grp_richtingen);
  keuze->addWidget(cmb_selectie);
  keuze->addWidget(but_kansen);
  keuze->addWidget(but_kopieer);
  keuze->addWidget(but_plak);
  keuze->addStretch(1);
  rl->addLayout(keuze);
  auto* koppen = new QHBoxLayout;
  lbl_volgkans = new QLabel(NaarQString("Kans"), grp_richtingen);
  koppen->addSpacing(65);
  koppen->addWidget(lbl_volgkans);
  koppen->addSpacing(120);
  koppen->addWidget(new QLabel(NaarQString("Voorkom deadlock"), grp_richtingen));
  koppen->addStretch(1);
  rl->addLayout(koppen);
  sbx_items = new QScrollArea(grp_richtingen);
  sbx_items->setWidget(new QWidget);
  // The rows are placed at fixed positions, so the contents keep the size the constructor gives
  // them and the area scrolls over them.
  sbx_items->setWidgetResizable(false);
  sbx_items->setMinimumHeight(4 * kRijHoogte);
  rl->addWidget(sbx_items, 1);
}

void Tf_blk1::MaakPaginaBezet(QWidget* Pagina) {
  auto* laag = new QVBoxLayout(Pagina);
  grd_bezetmeld = new QTableWidget(0, 4, Pagina);
  grd_bezetmeld->setObjectName("grd_bezetmeld");
  grd_bezetmeld->setHorizontalHeaderLabels({NaarQString("Uit blok"), NaarQString("Te verwachten bezetmelders"),
                                            NaarQString("Alternatieve"), NaarQString("Ompolen")});
  grd_bezetmeld->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd_bezetmeld->verticalHeader()->hide();
  grd_bezetmeld->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  grd_bezetmeld->setContextMenuPolicy(Qt::CustomContextMenu);
  laag->addWidget(grd_bezetmeld, 1);
  // Editing goes through the dialogs, never by typing: a mouse-up puts the
  // cell's editor over it (grd_bezetmeldMouseUp), a double click on a cell
  // opens its dialog, the context menu copies, pastes and reverses.
  ced_bezetmeld = new QWidget(grd_bezetmeld->viewport());
  ced_bezetmeld->setObjectName("ced_bezetmeld");
  auto* cedLaag = new QHBoxLayout(ced_bezetmeld);
  cedLaag->setContentsMargins(0, 0, 0, 0);
  cedLaag->setSpacing(0);
  ced_bezetmeldTekst = new QLineEdit(ced_bezetmeld);
  ced_bezetmeldTekst->setReadOnly(true);
  ced_bezetmeldTekst->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter sees the keys before the line edit does, which lets ced_bezetmeldKeyDown put row
  // copy and paste in place of the text shortcuts.
  ced_bezetmeldTekst->installEventFilter(this);
  cedLaag->addWidget(ced_bezetmeldTekst, 1);
  ced_bezetmeldKnop = new QToolButton(ced_bezetmeld);
  ced_bezetmeldKnop->setText("...");
  ced_bezetmeldKnop->setToolTip(NaarQString("Bezetmeldpunten"));
  cedLaag->addWidget(ced_bezetmeldKnop);
  connect(ced_bezetmeldKnop, &QToolButton::clicked, this, [this] { ced_bezetmeldButtonClick(HuidigeRij); });
  connect(ced_bezetmeldTekst, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ToonRegelMenu(HuidigeRij, ced_bezetmeldTekst->mapToGlobal(p)); });
  but_bezetstopplaats = new QPushButton(NaarQString("stopplaats"), grd_bezetmeld->viewport());
  but_bezetstopplaats->setObjectName("but_bezetstopplaats");
  connect(but_bezetstopplaats, &QPushButton::clicked, this, [this] { but_bezetstopplaatsClick(HuidigeRij); });
  cmb_bezetompool = new QComboBox(grd_bezetmeld->viewport());
  cmb_bezetompool->setObjectName("cmb_bezetompool");
  cmb_bezetompool->addItems({NaarQString("Ja"), NaarQString("Nee")});
  connect(cmb_bezetompool, &QComboBox::activated, this, [this](int keuze) {
    if (HuidigeRij < 0 || HuidigeRij >= static_cast<int>(BlvnRecs.size())) return;
    BlvnRecs[static_cast<size_t>(HuidigeRij)].Ompolen = keuze == 0;
    VulGrid();
  });
  // Must come before the dialog is shown: visible children of the viewport would appear over the
  // grid without belonging to a cell.
  VerbergBezetEditors();
  grd_bezetmeld->viewport()->installEventFilter(this);
  // Scrolling moves the cells, but not the editors lying over them. They are hidden, so that none
  // is left over the cell of another row.
  for (QScrollBar* balk : {grd_bezetmeld->verticalScrollBar(), grd_bezetmeld->horizontalScrollBar()})
    connect(balk, &QScrollBar::valueChanged, this, [this] { VerbergBezetEditors(); });
  connect(grd_bezetmeld, &QTableWidget::cellDoubleClicked, this, [this](int rij, int kolom) {
    HuidigeRij = rij;
    if (kolom == 1) ced_bezetmeldButtonClick(rij);
    if (kolom == 2) but_bezetstopplaatsClick(rij);
    // The grid has one row more than there are records, so the row is tested before it is used as
    // an index. The click handlers for columns 1 and 2 do this test themselves.
    if (kolom == 3 && u_varia::BlokSysteem && rij < static_cast<int>(BlvnRecs.size())) {
      BlvnRecs[static_cast<size_t>(rij)].Ompolen = !BlvnRecs[static_cast<size_t>(rij)].Ompolen;
      VulGrid();
    }
  });
  connect(grd_bezetmeld, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Beside the rows rowAt gives -1, which ToonRegelMenu turns down.
    ToonRegelMenu(grd_bezetmeld->rowAt(p.y()), grd_bezetmeld->viewport()->mapToGlobal(p));
  });
  lbl_bezetbij = new QLabel(NaarQString("Bezet bij ...."), Pagina);
  laag->addWidget(lbl_bezetbij);
  chk_bezetbij = new TToviCheckListbox(Pagina);
  chk_bezetbij->setObjectName("chk_bezetbij");
  chk_bezetbij->setFlow(QListView::TopToBottom);
  chk_bezetbij->setWrapping(true);
  chk_bezetbij->setGridSize(QSize(70, 18));
  laag->addWidget(chk_bezetbij, 1);
  but_hccmobvbloknr = new QPushButton(Pagina);
  laag->addWidget(but_hccmobvbloknr);
}

// ---- Directions ----

void Tf_blk1::LaadRijen() {
  if (huidigeTab_ < 0 || huidigeTab_ >= static_cast<int>(UitTabs.size())) return;
  // Ticking a row from code fires toggled just as a click does. While this flag is set
  // RijAangevinkt ignores it; otherwise loading would renumber the values and save half-loaded
  // rows.
  laden_ = true;
  const TPaggeg& t = UitTabs[static_cast<size_t>(huidigeTab_)];
  for (size_t i = 0; i < Rijen.size() && i < t.Items.size(); ++i) {
    TScherm* r = Rijen[i];
    const TRijItem& item = t.Items[i];
    r->setChecked(item.Aan);
    r->chk_keerloc->setEnabled(item.Aan);
    r->spn_waarde->setEnabled(item.Aan);
    if (item.Aan) {
      // The range goes before the value, or the old limits would cut the new value. A ticked row
      // runs from 1; an unticked one must allow 0, which is what it shows.
      r->spn_waarde->setRange(1, std::max(1, item.Max));
      r->spn_waarde->setValue(item.Waarde);
      r->chk_keerloc->setChecked(item.KeerLoc);
    } else {
      r->spn_waarde->setRange(0, std::max(1, item.Max));
      r->spn_waarde->setValue(0);
      r->chk_keerloc->setChecked(false);
    }
  }
  laden_ = false;
}

// Copies the row widgets into the tab that huidigeTab_ points at. It must therefore run before
// huidigeTab_ changes, and before any code that reads or reloads the current tab.
void Tf_blk1::BewaarRijen() {
  if (huidigeTab_ < 0 || huidigeTab_ >= static_cast<int>(UitTabs.size())) return;
  TPaggeg& t = UitTabs[static_cast<size_t>(huidigeTab_)];
  for (size_t i = 0; i < Rijen.size() && i < t.Items.size(); ++i) {
    t.Items[i].Aan = Rijen[i]->isChecked();
    t.Items[i].KeerLoc = Rijen[i]->chk_keerloc->isChecked();
    // An unticked row shows 0, but that 0 is not saved. The item keeps its last saved value, for
    // example 7, and RijAangevinkt offers it again when the row is ticked in a mode other than
    // order.
    if (t.Items[i].Aan) t.Items[i].Waarde = Rijen[i]->spn_waarde->value();
    t.Items[i].Max = Rijen[i]->spn_waarde->maximum();
  }
}

// Sets the limits that go with the tab's mode: the number of rows for order, 50 for chance, 99 for
// the rest. Only a mode change by the user also resets the values. In order mode the ticked rows
// are then numbered from the top: with rows 1 and 3 ticked they get 1 and 2.
void Tf_blk1::PasModusToe(TPaggeg& Tab, bool DoorGebruiker) {
  int volgnummer = 0;
  for (TRijItem& item : Tab.Items) {
    switch (Tab.Keuze) {
      case u_blkvar::kKeuzeVolgorde:
        item.Max = static_cast<int>(Tab.Items.size());
        if (DoorGebruiker && item.Aan) item.Waarde = ++volgnummer;
        break;
      case u_blkvar::kKeuzeKans:
        item.Max = 50;
        if (DoorGebruiker) item.Waarde = 1;
        break;
      default:
        item.Max = 99;
        if (DoorGebruiker) item.Waarde = 1;
        break;
    }
  }
}

void Tf_blk1::ToonModus() {
  if (huidigeTab_ < 0) return;
  const uint8_t keuze = UitTabs[static_cast<size_t>(huidigeTab_)].Keuze;
  cmb_selectie->setCurrentIndex(keuze);
  lbl_volgkans->setText(NaarQString(keuze == 0 ? "Volgorde" : keuze == 1 ? "Kans" : "Aantal blokken"));
  // Equal chances make sense only in chance mode and with at least two destinations to share them.
  but_kansen->setEnabled(keuze == u_blkvar::kKeuzeKans && Rijen.size() > 1);
}

void Tf_blk1::tab_uitChange(int Tab) {
  if (Tab < 0 || Tab >= static_cast<int>(UitTabs.size())) return;
  // Saves the tab being left while huidigeTab_ still points at it. When the same tab is chosen
  // again nothing is saved, and the rows are simply reloaded.
  if (Tab != huidigeTab_) BewaarRijen();
  huidigeTab_ = Tab;
  PasModusToe(UitTabs[static_cast<size_t>(Tab)], false);
  LaadRijen();
  ToonModus();
  but_plak->setEnabled(GekopieerdeTab >= 0 && GekopieerdeTab != Tab);
}

void Tf_blk1::cmb_selectieChange(int Keuze) {
  if (huidigeTab_ < 0) return;
  // The ticks must be in the tab data first, as PasModusToe numbers the ticked items from there
  // and LaadRijen then overwrites the widgets.
  BewaarRijen();
  TPaggeg& t = UitTabs[static_cast<size_t>(huidigeTab_)];
  t.Keuze = static_cast<uint8_t>(std::clamp(Keuze, 0, 2));
  PasModusToe(t, true);
  LaadRijen();
  ToonModus();
}

void Tf_blk1::RijAangevinkt(TScherm* Rij) {
  if (laden_ || huidigeTab_ < 0) return;
  TPaggeg& t = UitTabs[static_cast<size_t>(huidigeTab_)];
  const size_t index = static_cast<size_t>(std::find(Rijen.begin(), Rijen.end(), Rij) - Rijen.begin());
  if (index >= t.Items.size()) return;
  TRijItem& item = t.Items[index];
  if (Rij->isChecked()) {
    int waarde = std::max(1, item.Waarde);
    // In order mode a new row joins at the end. Its own tick is already set and counts along, so
    // with two rows ticked before it gets 3.
    if (t.Keuze == u_blkvar::kKeuzeVolgorde) {
      waarde = 0;
      for (TScherm* r : Rijen) waarde += r->isChecked() ? 1 : 0;
    }
    Rij->spn_waarde->setRange(1, std::max(1, item.Max));
    Rij->spn_waarde->setValue(waarde);
    Rij->spn_waarde->setEnabled(true);
    Rij->chk_keerloc->setEnabled(true);
  } else {
    // Read before the row is reset, because closing the gap needs the old place. With the order 1,
    // 2, 3 and row 2 unticked, the row that had 3 becomes 2, and 1 stays.
    const int oud = Rij->spn_waarde->value();
    if (t.Keuze == u_blkvar::kKeuzeVolgorde)
      for (TScherm* r : Rijen)
        if (r != Rij && r->isChecked() && r->spn_waarde->value() > oud) r->spn_waarde->setValue(r->spn_waarde->value() - 1);
    Rij->chk_keerloc->setChecked(false);
    Rij->chk_keerloc->setEnabled(false);
    // The minimum of a ticked row is 1, so it has to drop first; setValue(0) would otherwise stop
    // at 1.
    Rij->spn_waarde->setMinimum(0);
    Rij->spn_waarde->setValue(0);
    Rij->spn_waarde->setEnabled(false);
  }
  BewaarRijen();
}

void Tf_blk1::but_kansenClick() {
  if (huidigeTab_ < 0) return;
  // Keeps ticks and turn settings, which are still only in the widgets, from being lost when
  // LaadRijen reloads the rows. The values themselves are all replaced by 1, for unticked rows
  // too.
  BewaarRijen();
  for (TRijItem& item : UitTabs[static_cast<size_t>(huidigeTab_)].Items) {
    item.Waarde = 1;
    item.Max = 50;
  }
  LaadRijen();
}

void Tf_blk1::but_kopieerClick() {
  if (huidigeTab_ < 0) return;
  BewaarRijen();
  // Only the index of the tab is remembered. Pasting takes what that tab holds at that time,
  // including changes made after the copy.
  GekopieerdeTab = huidigeTab_;
  // A tab can't be pasted onto itself; tab_uitChange switches the button on once another tab is
  // chosen.
  but_plak->setEnabled(false);
  but_plak->setToolTip(NaarQString("Kopieer gegevens blok " + std::to_string(UitTabs[static_cast<size_t>(huidigeTab_)].Nummer)));
}

void Tf_blk1::but_plakClick() {
  if (huidigeTab_ < 0 || GekopieerdeTab < 0 || GekopieerdeTab >= static_cast<int>(UitTabs.size())) return;
  BewaarRijen();
  const TPaggeg& bron = UitTabs[static_cast<size_t>(GekopieerdeTab)];
  TPaggeg& doel = UitTabs[static_cast<size_t>(huidigeTab_)];
  doel.Keuze = bron.Keuze;
  // Copies by position, which works because all tabs list the same destinations in the same order.
  // The ids and numbers of the target are left alone.
  for (size_t i = 0; i < doel.Items.size() && i < bron.Items.size(); ++i) {
    doel.Items[i].Aan = bron.Items[i].Aan;
    doel.Items[i].KeerLoc = bron.Items[i].KeerLoc;
    doel.Items[i].Waarde = bron.Items[i].Waarde;
    doel.Items[i].Max = bron.Items[i].Max;
  }
  LaadRijen();
  ToonModus();
}

std::string Tf_blk1::Samenvatting(const std::string& Tekst) const {
  u_f_blok::Tf_blok* e = editor_;
  // The deadlock text refers to blocks by id, and this lookup supplies the number to show. An id
  // the editor no longer knows gives -1.
  return u_f_blk2::Samenvatting(Tekst, [e](int32_t id) -> int32_t {
    const TBlokOH* b = e ? e->ZoekBlok(id) : nullptr;
    return b ? b->Nummer : -1;
  });
}

void Tf_blk1::but_blokkenClick(TScherm* Rij) {
  u_f_blok::Tf_blok* e = editor_;
  if (!e) return;
  std::vector<u_f_blk2::TBlokNr> blokken;
  for (TBlokOH* b : e->Blokken) blokken.push_back({b->Id, b->Nummer});
  const TBlokOH* zelf = e->ZoekBlok(blokId_);
  u_f_blk2::Tf_blk2 dialoog(blokken, {blokId_, zelf ? zelf->Nummer : spn_bloknr->value()}, {Rij->NaarId, Rij->Nummer},
                            Rij->Deadlock, this);
  QPointer<Tf_blk1> blijft(this);
  const int uitkomst = dialoog.exec();
  if (!blijft || uitkomst != QDialog::Accepted) return;
  // Kept in the row, not in a tab, since it belongs to the destination whatever block the train
  // comes from. NeemOver stores it in the block.
  Rij->Deadlock = dialoog.GeefTekst();
  Rij->lbl_deadlock->setText(NaarQString(Samenvatting(Rij->Deadlock)));
}

// ---- General fields ----

void Tf_blk1::spn_bloknrChange() {
  setWindowTitle(NaarQString("Eigenschappen blok: " + std::to_string(spn_bloknr->value())));
}

// A maximum length of 0 means there are no two stop points. The address, decoder type and wiring
// tick are then put back to their defaults and disabled, so nothing left over from an earlier
// choice is stored.
void Tf_blk1::spn_kllengteExit() {
  const bool aan = spn_kllengte->isEnabled() && spn_kllengte->value() > 0;
  if (!aan) {
    spn_klnummer->setValue(0);
    const auto s = std::find(SoortCodes.begin(), SoortCodes.end(), static_cast<int>(u_varia::DefFuncType));
    if (s != SoortCodes.end()) cmb_klfuncsrt->setCurrentIndex(static_cast<int>(s - SoortCodes.begin()));
    chk_klfout->setChecked(false);
  }
  spn_klnummer->setEnabled(aan);
  cmb_klfuncsrt->setEnabled(aan);
  chk_klfout->setEnabled(aan);
  // Comes last, because with a block system it may disable fields that were enabled just above.
  spn_klnummerChange();
}

// With a block system the address may be left at 0, and then the decoder type and wiring have no
// meaning. This method only switches them off; spn_kllengteExit is where they are switched on.
void Tf_blk1::spn_klnummerChange() {
  if (u_varia::BlokSysteem && spn_klnummer->value() < 1) {
    chk_klfout->setChecked(false);
    chk_klfout->setEnabled(false);
    cmb_klfuncsrt->setEnabled(false);
  }
}

void Tf_blk1::ZetGeenOke() {
  const bool aan = u_varia::DigitaalSysteem == 7 && cmb_hccmblokkaart->currentIndex() <= 0;
  chk_geenoke->setEnabled(aan);
  if (!aan) chk_geenoke->setChecked(false);
}

void Tf_blk1::cmb_hccmblokkaartChange() { ZetGeenOke(); }

void Tf_blk1::chk_netwerkovergangClick() {
  const bool net = chk_netwerkovergang->isChecked();
  // The directions stay in view as long as the block has any; only a crossing without destinations
  // hides the group.
  grp_richtingen->setVisible(!(net && Rijen.empty()));
  const int bezet = pag_blokken->indexOf(tab_bezet);
  pag_blokken->setTabVisible(bezet, !net);
  const int richting = pag_blokken->indexOf(tab_hccmstart);
  if (richting >= 0) pag_blokken->setTabVisible(richting, grp_richtingen->isVisible());
  // Ticking empties the detector data in the working lists. Unticking does not bring it back;
  // until OK the block itself still has it, so cancelling loses nothing.
  if (net) {
    VerbergBezetEditors();
    chk_bezetbij->VinkAllesUit();
    for (TBlvnRec& r : BlvnRecs) {
      r.Bezetmelders.clear();
      r.Alternatieven.clear();
      r.Ompolen = false;
    }
    VulGrid();
  }
}

// ---- Occupancy page ----

void Tf_blk1::ToonRegelMenu(int Rij, const QPoint& Globaal) {
  if (Rij < 0 || Rij >= static_cast<int>(BlvnRecs.size())) return;
  HuidigeRij = Rij;
  QMenu menu(this);
  QAction* kopie = menu.addAction(NaarQString("Kopieer regel"));
  kopie->setShortcut(QKeySequence("Ctrl+C"));
  QAction* plak = menu.addAction(NaarQString("Plak regel"));
  plak->setShortcut(QKeySequence("Ctrl+V"));
  QAction* keer = menu.addAction(NaarQString("Omkeren volgorde"));
  keer->setShortcut(QKeySequence("Ctrl+O"));
  // The copied row is kept as its index plus 1, so 0 stands for nothing copied.
  plak->setEnabled(GekopieerdeRij > 0);
  const std::string& t = BlvnRecs[static_cast<size_t>(Rij)].Bezetmelders;
  // The entries come after the '@', separated by '|'. There is something to reverse only from two
  // entries on: "x@5|6" enables the item, "x@5" does not.
  const size_t apen = t.find('@');
  keer->setEnabled(apen != std::string::npos && platform::Splits(t.substr(apen + 1), '|').size() > 1);
  QPointer<Tf_blk1> blijft(this);
  QAction* gekozen = menu.exec(Globaal);
  if (!blijft || Rij >= static_cast<int>(BlvnRecs.size())) return;
  if (gekozen == kopie) KopieerRegel(Rij);
  if (gekozen == plak) PlakRegel(Rij);
  if (gekozen == keer) KeerOm(Rij);
}

void Tf_blk1::VerbergBezetEditors() {
  for (QWidget* w : std::initializer_list<QWidget*>{ced_bezetmeld, but_bezetstopplaats, cmb_bezetompool})
    if (w) w->hide();
}

// Puts the editor that fits the column over the current cell, after hiding the previous one, so at
// most one is visible. HuidigeRij is set here too, as the editors act on that row and not on the
// grid's selection.
void Tf_blk1::grd_bezetmeldMouseUp() {
  VerbergBezetEditors();
  const int rij = grd_bezetmeld->currentRow(), kolom = grd_bezetmeld->currentColumn();
  if (rij < 0 || rij >= static_cast<int>(BlvnRecs.size())) return;
  HuidigeRij = rij;
  // The first column is the incoming block itself; the polarity only with a block system.
  if (kolom < 1 || kolom > 3 || (kolom == 3 && !u_varia::BlokSysteem)) return;
  const TBlvnRec& r = BlvnRecs[static_cast<size_t>(rij)];
  QWidget* editor = nullptr;
  if (kolom == 1) {
    std::string tekst;
    u_bztvar::GeefBezetPuntenTekst(r.Bezetmelders, tekst);
    ced_bezetmeldTekst->setText(NaarQString(tekst));
    editor = ced_bezetmeld;
  } else if (kolom == 2) {
    QPalette pal = but_bezetstopplaats->palette();
    // Blue text shows that alternatives have been entered, just as in the cell underneath.
    pal.setColor(QPalette::ButtonText, r.Alternatieven.empty() ? palette().color(QPalette::WindowText) : QColor(Qt::blue));
    but_bezetstopplaats->setPalette(pal);
    editor = but_bezetstopplaats;
  } else {
    cmb_bezetompool->setCurrentIndex(r.Ompolen ? 0 : 1);
    editor = cmb_bezetompool;
  }
  editor->setGeometry(grd_bezetmeld->visualRect(grd_bezetmeld->model()->index(rij, kolom)));
  editor->show();
  editor->raise();
  // The row shortcuts are handled only for keys that reach this line edit, so it has to have the
  // focus.
  if (kolom == 1) ced_bezetmeldTekst->setFocus();
}

// Returns true when the key has been dealt with and must not reach the line edit. Ctrl+C, Ctrl+V
// and Ctrl+O work on the whole row; other keys bring up the message, apart from the few let
// through below.
bool Tf_blk1::ced_bezetmeldKeyDown(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_C) {
    KopieerRegel(HuidigeRij);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_V) {
    PlakRegel(HuidigeRij);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_O) {
    KeerOm(HuidigeRij);
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Pressing Ctrl sends a key event of its own before the letter arrives. Without this case the
    // message would appear before any shortcut could be finished.
    case Qt::Key_Control:
    case Qt::Key_F1:
      return false;
    default: break;
  }
  platform::Bericht("Handmatige ingave niet toegestaan; maak gebruik van aanvullend scherm!", platform::BerichtSoort::Fout);
  return true;
}

bool Tf_blk1::eventFilter(QObject* o, QEvent* e) {
  if (grd_bezetmeld && o == grd_bezetmeld->viewport() && e->type() == QEvent::MouseButtonRelease)
    // After the grid itself: the press has made the cell current.
    QMetaObject::invokeMethod(this, [p = QPointer<Tf_blk1>(this)] {
      if (p) p->grd_bezetmeldMouseUp();
    }, Qt::QueuedConnection);
  if (o == ced_bezetmeldTekst && e->type() == QEvent::KeyPress) return ced_bezetmeldKeyDown(static_cast<QKeyEvent*>(e));
  return QDialog::eventFilter(o, e);
}

void Tf_blk1::VulGrid() {
  // One empty row is added below the records. Code that gets a row from the grid must therefore
  // compare it with the size of BlvnRecs and not with the row count.
  grd_bezetmeld->setRowCount(static_cast<int>(BlvnRecs.size()) + 1);
  for (size_t i = 0; i < BlvnRecs.size(); ++i) {
    const TBlvnRec& r = BlvnRecs[i];
    std::string tekst;
    u_bztvar::GeefBezetPuntenTekst(r.Bezetmelders, tekst);
    auto* stop = new QTableWidgetItem(NaarQString("stopplaats"));
    stop->setTextAlignment(Qt::AlignCenter);
    if (!r.Alternatieven.empty()) stop->setForeground(Qt::blue);
    const int rij = static_cast<int>(i);
    grd_bezetmeld->setItem(rij, 0, new QTableWidgetItem(QString::number(r.VanNummer)));
    grd_bezetmeld->setItem(rij, 1, new QTableWidgetItem(NaarQString(tekst)));
    grd_bezetmeld->setItem(rij, 2, stop);
    grd_bezetmeld->setItem(rij, 3, new QTableWidgetItem(NaarQString(u_varia::BlokSysteem ? (r.Ompolen ? "Ja" : "Nee") : "-")));
  }
}

void Tf_blk1::ced_bezetmeldButtonClick(int Rij) {
  if (Rij < 0 || Rij >= static_cast<int>(BlvnRecs.size())) return;
  // Works on a copy, so a cancelled dialog leaves the row unchanged.
  std::string tekst = BlvnRecs[static_cast<size_t>(Rij)].Bezetmelders;
  const std::string titel = " van blok " + std::to_string(BlvnRecs[static_cast<size_t>(Rij)].VanNummer) + " naar blok " +
                            std::to_string(spn_bloknr->value());
  QPointer<Tf_blk1> blijft(this);
  bool oke = false;
  if (auto& dialoog = BezetmeldDialoog()) {
    oke = dialoog(tekst, titel);
  } else {
    // On the heap: this dialog may be freed (with its children) while the
    // points dialog runs.
    QPointer<u_f_blkbzt::Tf_blkbzt> punten = new u_f_blkbzt::Tf_blkbzt(this, Blk1PuntOpties());
    punten->LeesPunten(tekst);
    punten->ZetTitel(titel);
    // The pointer is tested after exec, as the points dialog may have been destroyed along with
    // this one. Its text is only fetched while it still exists, and before it is deleted.
    oke = punten->exec() == QDialog::Accepted && punten;
    if (punten) {
      if (oke) tekst = punten->GeefPunten();
      delete punten.data();
    }
  }
  if (!blijft || !oke || Rij >= static_cast<int>(BlvnRecs.size())) return;
  BlvnRecs[static_cast<size_t>(Rij)].Bezetmelders = tekst;
  VulGrid();
  // VulGrid refreshes only the cell. The editor lying over it has its own text and would go on
  // showing the old points.
  if (ced_bezetmeld->isVisible()) {
    std::string getoond;
    u_bztvar::GeefBezetPuntenTekst(tekst, getoond);
    ced_bezetmeldTekst->setText(NaarQString(getoond));
  }
}

void Tf_blk1::but_bezetstopplaatsClick(int Rij) {
  if (Rij < 0 || Rij >= static_cast<int>(BlvnRecs.size())) return;
  TBlvnRec& r = BlvnRecs[static_cast<size_t>(Rij)];
  u_f_blk3::Tf_blk3 dialoog(r.Alternatieven, r.VanNummer, spn_kllengte->value(), this);
  QPointer<Tf_blk1> blijft(this);
  const int uitkomst = dialoog.exec();
  if (!blijft || uitkomst != QDialog::Accepted) return;
  BlvnRecs[static_cast<size_t>(Rij)].Alternatieven = dialoog.GeefTekst();
  VulGrid();
  // Places the button again, which also gives it the colour that matches the new text.
  if (but_bezetstopplaats->isVisible()) grd_bezetmeldMouseUp();
}

// Remembers the row, not its contents, so a later paste takes the row as it is by then. Without a
// current row, -1 becomes 0: nothing copied.
void Tf_blk1::KopieerRegel(int Rij) { GekopieerdeRij = Rij + 1; }

void Tf_blk1::PlakRegel(int Rij) {
  if (GekopieerdeRij < 1 || GekopieerdeRij > static_cast<int>(BlvnRecs.size())) return;
  if (Rij < 0 || Rij >= static_cast<int>(BlvnRecs.size())) return;
  const TBlvnRec bron = BlvnRecs[static_cast<size_t>(GekopieerdeRij - 1)];
  TBlvnRec& doel = BlvnRecs[static_cast<size_t>(Rij)];
  // Only the detector data is taken over. The incoming block stays, because the row is tied to it.
  doel.Bezetmelders = bron.Bezetmelders;
  doel.Alternatieven = bron.Alternatieven;
  doel.Ompolen = bron.Ompolen;
  VulGrid();
}

// Reverses the order of the detectors for travel the other way. Fields 0, 3 and 4 of an entry
// move; the other fields stay at their position. So "x@5#a#b#1|6#c#d#2|Rijden#e#f#0" becomes
// "x@6#a#b#2|5#c#d#1|Rijden#e#f#0".
void Tf_blk1::KeerOm(int Rij) {
  if (Rij < 0 || Rij >= static_cast<int>(BlvnRecs.size())) return;
  std::string& t = BlvnRecs[static_cast<size_t>(Rij)].Bezetmelders;
  const size_t apen = t.find('@');
  if (apen == std::string::npos) return;
  std::vector<std::string> items = platform::Splits(t.substr(apen + 1), '|');
  if (items.size() < 2) return;
  // "Rijden" with a fourth field "0" stays the last entry wherever it stands.
  std::vector<std::vector<std::string>> velden;
  std::vector<std::string> laatste;
  for (const std::string& item : items) {
    auto v = platform::Splits(item, '#');
    // Only the first such entry is set apart; a second one is reversed along with the others.
    if (v[0] == "Rijden" && v.size() > 3 && v[3] == "0" && laatste.empty())
      laatste = v;
    else
      velden.push_back(v);
  }
  std::reverse(velden.begin(), velden.end());
  // Each entry went either into velden or into laatste, so velden now has as many entries as items
  // and can be read with the same index below.
  if (!laatste.empty()) velden.push_back(laatste);
  std::vector<std::string> uit;
  for (size_t k = 0; k < items.size(); ++k) {
    auto eigen = platform::Splits(items[k], '#');
    const auto& bron = velden[k];
    eigen[0] = bron[0];
    for (size_t f : {size_t(3), size_t(4)}) {
      if (f < bron.size()) {
        // An entry may have fewer fields than the one whose data it receives. It is lengthened
        // with empty fields first; when the source lacks the field, the entry keeps its own.
        if (eigen.size() <= f) eigen.resize(f + 1);
        eigen[f] = bron[f];
      }
    }
    std::string item;
    for (size_t i = 0; i < eigen.size(); ++i) item += (i ? "#" : "") + eigen[i];
    uit.push_back(item);
  }
  std::string nieuw = t.substr(0, apen + 1);
  for (size_t i = 0; i < uit.size(); ++i) nieuw += (i ? "|" : "") + uit[i];
  t = nieuw;
  VulGrid();
}

void Tf_blk1::chk_bezetbijClickCheck() { U_basis::ZetLabelAangevinkt(chk_bezetbij, false, lbl_bezetbij); }

void Tf_blk1::but_hccmobvbloknrClick() {
  // Each tick would otherwise fire itemChanged and refresh the label. With the signals blocked,
  // that is done once at the end.
  QSignalBlocker stil(chk_bezetbij);
  int eerste = -1;
  if (u_varia::DigitaalSysteem == 3) {
    // The point at the end keeps card numbers apart: "1." matches "1.4" but not "12.4", which a
    // search for "1" alone would also tick.
    const std::string kaart = platform::NaarAnsi(cmb_hccmblokkaart->currentText()) + ".";
    for (int i = 0; i < chk_bezetbij->count(); ++i) {
      const bool aan = platform::NaarAnsi(chk_bezetbij->item(i)->text()).rfind(kaart, 0) == 0;
      chk_bezetbij->ZetAangevinkt(i, aan);
      if (aan && eerste < 0) eerste = i;
    }
  } else {
    // Gathers the detectors named in the rows of the grid, taken from the first field of each
    // entry after the '@'. "Rijden" entries name no detector and are skipped. The set holds
    // display texts, since the list is compared by text.
    std::set<std::string> genoemd;
    for (const TBlvnRec& r : BlvnRecs) {
      const size_t apen = r.Bezetmelders.find('@');
      if (apen == std::string::npos) continue;
      for (const std::string& item : platform::Splits(r.Bezetmelders.substr(apen + 1), '|')) {
        const std::string eerste_veld = item.substr(0, item.find('#'));
        if (eerste_veld.empty() || eerste_veld == "Rijden") continue;
        genoemd.insert(u_prcfil::BezetNaarString(Blk1Getal(eerste_veld)));
      }
    }
    for (int i = 0; i < chk_bezetbij->count(); ++i) {
      const bool aan = genoemd.count(platform::NaarAnsi(chk_bezetbij->item(i)->text())) > 0;
      // Replaces the whole choice: detectors that no row mentions are unticked, also when the user
      // had ticked them by hand.
      chk_bezetbij->ZetAangevinkt(i, aan);
      if (aan && eerste < 0) eerste = i;
    }
  }
  if (eerste >= 0) chk_bezetbij->scrollToItem(chk_bezetbij->item(eerste));
  chk_bezetbijClickCheck();
}

// ---- OK ----

bool Tf_blk1::but_okeClick() {
  u_f_blok::Tf_blok* e = editor_;
  if (!e) return false;
  // Reports an error and returns false, which keeps the dialog open. It first turns to page 0,
  // where the fields checked here are, because a field on a hidden page can't take the focus.
  auto fout = [this](const std::string& Tekst, QWidget* Veld) {
    pag_blokken->setCurrentIndex(0);
    platform::Bericht(Tekst, platform::BerichtSoort::Fout);
    if (Veld) Veld->setFocus();
    return false;
  };
  const int nummer = spn_bloknr->value();
  // An unchanged number is not tested, so a block that already shared its number with another when
  // the dialog opened can still be edited.
  if (nummer != OrigNummer)
    for (TBlokOH* b : e->Blokken)
      if (b->Id != blokId_ && b->Nummer == nummer) return fout("Bloknummer komt reeds voor!", spn_bloknr);
  if (u_varia::BlokSysteem && cmb_hccmblokkaart->currentIndex() > 0 && cmb_hccmblokkaart->currentIndex() != OrigKaart) {
    const int kaart = Blk1Getal(kaarten_[static_cast<size_t>(cmb_hccmblokkaart->currentIndex() - 1)]);
    for (TBlokOH* b : e->Blokken)
      if (b->Id != blokId_ && b->HccmBlokkaart == kaart)
        return fout("Blokkaart wordt reeds gebruikt in ander blok!", cmb_hccmblokkaart);
  }
  // The visible tab may have values that are still only in the widgets. Both the check below and
  // NeemOver read the tab data, so it has to be complete here.
  BewaarRijen();
  for (size_t t = 0; t < UitTabs.size(); ++t) {
    if (UitTabs[t].Keuze != u_blkvar::kKeuzeVolgorde) continue;
    std::set<int> gezien;
    for (const TRijItem& item : UitTabs[t].Items) {
      if (!item.Aan) continue;
      // Only double numbers are refused: 1, 2, 2 gives the error, while 1, 3 passes. The tab with
      // the error is brought to the front before the message.
      if (!gezien.insert(item.Waarde).second) {
        tab_uit->setCurrentIndex(static_cast<int>(t));
        return fout("De volgorde waarin de blokken worden gekozen is niet juist gedefinieerd. Ieder getal mag slechts "
                    "\xE9\xE9nmaal voorkomen!",
                    nullptr);
      }
    }
  }
  if (cmb_btyp->currentIndex() < 0) return fout("Bloktype is nog niet ingevuld!", cmb_btyp);
  if (!u_varia::BlokSysteem && spn_kllengte->value() > 0 && spn_klnummer->value() <= 0)
    return fout("Twee stoppunten: het adres van de functiedecoder is niet ingevuld", spn_klnummer);
  return true;
}

// Writes the working copies to the block. Run it only after but_okeClick returned true: that is
// what saves the visible tab and makes sure the entries are consistent. Other blocks are looked up
// by id, and those no longer there are skipped.
void Tf_blk1::NeemOver(TBlokOH* Blok) const {
  u_f_blok::Tf_blok* e = Blok->Editor;
  Blok->ZetNummer(static_cast<uint16_t>(spn_bloknr->value()));
  if (cmb_btyp->currentIndex() >= 0) Blok->BlokType = TypeIds[static_cast<size_t>(cmb_btyp->currentIndex())];
  Blok->HccmBlokkaart = static_cast<int16_t>(
      cmb_hccmblokkaart->currentIndex() > 0 ? Blk1Getal(kaarten_[static_cast<size_t>(cmb_hccmblokkaart->currentIndex() - 1)]) : -1);
  Blok->TweeRichtingsGroep = static_cast<uint16_t>(spn_tweegroep->value());
  Blok->ZetOmschrijving(NaarAnsi(edt_oms->text()));
  Blok->GeenOke = chk_geenoke->isChecked();
  Blok->Bovenleiding = chk_elektrisch->isChecked();
  Blok->NetwerkOvergang = chk_netwerkovergang->isChecked();
  // "N.v.t." is 0; a stored -1 (none as well) stays as it was read.
  if (cmb_bztpunttableau->currentIndex() > 0)
    Blok->TableauBezetPunt = u_prcfil::BezetNaarNummer(NaarAnsi(cmb_bztpunttableau->currentText()));
  else if (Blok->TableauBezetPunt > 0)
    Blok->TableauBezetPunt = 0;
  Blok->KortLangAdres = static_cast<uint16_t>(spn_klnummer->value());
  Blok->KortLangFout = chk_klfout->isChecked();
  Blok->KortLangSoort = static_cast<int8_t>(cmb_klfuncsrt->currentIndex() >= 0
                                                ? SoortCodes[static_cast<size_t>(cmb_klfuncsrt->currentIndex())]
                                                : (SoortCodes.empty() ? -1 : u_varia::DefFuncType));
  Blok->KortLangLengte = static_cast<uint16_t>(spn_kllengte->value());
  // Builds the list as detector numbers with commas, such as "12,15", the form in which the
  // constructor reads it.
  std::string bezet;
  for (int i = 0; i < chk_bezetbij->count(); ++i)
    if (chk_bezetbij->IsAangevinkt(i))
      bezet += (bezet.empty() ? "" : ",") + std::to_string(u_prcfil::BezetNaarNummer(NaarAnsi(chk_bezetbij->item(i)->text())));
  Blok->BezetBij = bezet;

  // The directions are cleared and built up again from the ticked items, so an unticked direction
  // disappears without being removed separately.
  Blok->WisRichtingen();
  for (const TPaggeg& t : UitTabs) {
    TBlokOH* van = e->ZoekBlok(t.BlokId);
    if (!van) continue;
    for (const TRijItem& item : t.Items)
      if (item.Aan)
        if (TBlokOH* naar = e->ZoekBlok(item.NaarId))
          Blok->VoegRichtingToe(naar, van, item.KeerLoc, t.Keuze, static_cast<uint8_t>(std::clamp(item.Waarde, 0, 255)));
  }
  for (const TBlvnRec& r : BlvnRecs) {
    TBlokOH* van = e->ZoekBlok(r.VanId);
    if (!van) continue;
    Blok->ZetVanNaar(van, r.Bezetmelders, r.Alternatieven);
    if (u_varia::BlokSysteem) e->ZetBlom(Blok->Id, van->Id, "B", false, r.Ompolen);
  }
  for (const TScherm* r : Rijen) {
    TBlokOH* naar = e->ZoekBlok(r->NaarId);
    if (!naar) continue;
    // Done for each destination, ticked or not, as the text belongs to the arrow and not to a
    // direction entry.
    Blok->ZetDeadlock(naar, r->Deadlock);
    if ((u_varia::BlokSysteem || u_varia::IsWdqDatabase) && r->rbt_nvt)
      e->ZetBlom(Blok->Id, naar->Id, "V", r->rbt_vooruit->isChecked(), !r->rbt_nvt->isChecked());
  }
}

void Tf_blk1::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F3) {
    // Goes through the button, so the key follows the same path as a mouse click, including the
    // checks on OK.
    but_cancel->click();
    return;
  }
  if (e->key() == Qt::Key_F4) {
    but_oke->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// ---- Opening ----

bool ToonEigenschappen(TBlokOH* Blok) {
  if (!Blok) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both pointers become null when their object is destroyed. The id is read now, since after exec
  // the block may not be there to ask.
  QPointer<TBlokOH> blok(Blok);
  QPointer<u_f_blok::Tf_blok> editor(Blok->Editor);
  const int32_t id = Blok->Id;
  // Made on the heap with the block as parent: if the block is destroyed while the dialog runs, Qt
  // frees the dialog too and this pointer becomes null.
  QPointer<Tf_blk1> dialoog = new Tf_blk1(Blok, Blok);
  dialoog->setWindowFlag(Qt::Window);
  QApplication::restoreOverrideCursor();
  const int uitkomst = dialoog->exec();
  // The editor may have closed, and the block gone, while the dialog ran.
  const bool oke = dialoog && uitkomst == QDialog::Accepted && blok && editor && editor->ZoekBlok(id) == blok;
  // The tests above come first because NeemOver uses the block and its editor without checking
  // them.
  if (oke) dialoog->NeemOver(blok);
  // When the dialog is already gone the pointer is null, and deleting null does nothing.
  delete dialoog.data();
  return oke;
}

// Hands the block editor the function that opens this dialog, so it has to be called before the
// editor wants to show a block's properties.
void RegistreerBlokDialoog() { u_f_blok::Tf_blok::EigenschappenDialoog() = ToonEigenschappen; }

}  // namespace u_f_blk1
