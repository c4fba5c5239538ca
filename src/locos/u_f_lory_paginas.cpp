// The driving window's further pages: "Rijgedrag" (train routes, train type
// and train data), "Functies", "Stuurstand" and "Tractie", and on the page
// "Algemeen" the counters, the hand-controller choice, shunting and the
// telex buttons.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <QAbstractItemView>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_childini.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_beperking.h"
#include "u_lok_diensten.h"
#include "u_lok_handrijden.h"
#include "u_lok_klein.h"
#include "u_lok_centrale.h"
#include "Wissels.h"
#include "u_lok_positie.h"
#include "u_lok_tractie.h"
#include "u_lok_vasteroute.h"
#include "u_systemen.h"
#include "u_treinroutes.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"
#include "u_f_mdi_lokvensters.h"

namespace u_f_lory {

namespace {

// Message 1125 to the variable-route window: the locomotives' route lists
// changed.
constexpr int WM_LokRoutesGewijzigd = platform::WM_USER + 0x65;

// Writes the text only when it differs from what the label shows, so the refresh methods can call
// this over and over without needless repaints. A null label is accepted and skipped.
void ZetTekstL(QLabel* Label, const std::string& Tekst) {
  const QString t = platform::NaarQString(Tekst);
  if (Label && Label->text() != t) Label->setText(t);
}

// Vorm must hold exactly one conversion for a double, since Waarde is the only argument passed.
// snprintf cuts the result off at 63 characters. The width in the format pads on the left: "%7.1f"
// with 12.34 gives three spaces and then "12.3", which is why mb_remwegClick trims the result.
std::string Formaat(const char* Vorm, double Waarde) {
  char buf[64];
  std::snprintf(buf, sizeof buf, Vorm, Waarde);
  return buf;
}

// Strips spaces at both ends and leaves tabs and line ends alone. Text of nothing but spaces gives
// an empty string, and that case must return early because find_last_not_of would then give npos.
std::string Trim(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// True only for the Yes button; closing the box in another way counts as no. While the question is
// open the window can lose or change its locomotive, so the callers test IsNogGebonden before they
// touch the row they remembered.
bool Vraag(const std::string& Tekst, platform::BerichtSoort Soort = platform::BerichtSoort::Bevestiging) {
  return platform::Bericht(Tekst, Soort, platform::mbYesNo) == platform::mrYes;
}

void Fout(const std::string& Tekst) { platform::Bericht(Tekst, platform::BerichtSoort::Fout, platform::mbYes); }

// Giving the list to the constructor appends the item and makes the list its owner. The flags,
// tick and id are set after that, and each of these changes raises itemChanged, so the callers
// hold a QSignalBlocker on the list while filling it.
QListWidgetItem* VinkItem(QListWidget* Lijst, const std::string& Tekst, int32_t Id) {
  auto* item = new QListWidgetItem(platform::NaarQString(Tekst), Lijst);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  item->setData(Qt::UserRole, Id);
  return item;
}

// Compares first, because setting a tick raises itemChanged, which is the same signal a click by
// the user gives.
void ZetVink(QListWidgetItem* Item, bool Aan) {
  const Qt::CheckState s = Aan ? Qt::Checked : Qt::Unchecked;
  if (Item->checkState() != s) Item->setCheckState(s);
}

bool IsVolgLoc(const u_lok::TLokRij* r) { return r->TractieRol == u_lok::kVolgLoc; }

// In this mode the window shows driven hours instead of kilometres, hides the kilometre menu items
// and lets the step correction be set.
bool IsStapModusVan(const u_lok::TLokRij* r) { return r->SnelheidsModus == 2; }


// A menu whose items all stay hidden for this locomotive does not come up
// (an empty box would be all it showed).
void PopupAlsGevuld(QMenu* Menu, const QPoint& Waar) {
  for (const QAction* a : Menu->actions())
    if (a->isVisible() && !a->isSeparator()) {
      // popup returns at once, so the chosen action runs later. The action handlers therefore look
      // at Lok again and do not lean on the check made when the menu was opened.
      Menu->popup(Waar);
      return;
    }
}

}  // namespace

// ---- Free helpers ----

std::string FunctieLabel(char Letter, bool Wdq) {
  // '4' to '7' become E1 to E4. The letter ranges below run 28 places, two past the alphabet, so
  // '[' is L27 and '\' is L28 in the capital range, and '{' is S27 and '|' is S28 in the small
  // one. The ranges do not overlap, and a character outside them gives an empty label.
  if (Letter >= '4' && Letter <= '7') return "E" + std::to_string(Letter - '4' + 1);
  if (Letter >= 'A' && Letter < 'A' + 28) {
    const int n = Letter - 'A' + 1;
    // Without Wdq the number is simply the place in the range. With it the first three letters
    // have names of their own and the numbering starts after them, so 'D' has n = 4 and is shown
    // as L1.
    if (!Wdq) return "L" + std::to_string(n);
    if (Letter == 'A') return "B";
    if (Letter == 'B') return "L";
    if (Letter == 'C') return "R";
    return "L" + std::to_string(n - 3);
  }
  if (Letter >= 'a' && Letter < 'a' + 28) return "S" + std::to_string(Letter - 'a' + 1);
  return {};
}

// A negative time, such as the -1 a driving time can hold, counts as 0, and fractions are cut off
// instead of rounded. Hours are not limited to a day: 3725.9 gives 3725 seconds and so "1:02:05".
std::string UurMinSec(double Seconden) {
  const int64_t s = Seconden > 0 ? static_cast<int64_t>(Seconden) : 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return buf;
}

// Shows the end of a comma-separated list in its own order. Empty items are dropped first, then
// the loop walks from the back and puts each number in front of the text. With "5,8,12,9" and
// Aantal 2 it takes 9, then 12, and returns "12 -> 9".
std::string AfgelegdeRoute(const std::string& Lijst, size_t Aantal, const std::function<bool(int)>& Bestaat) {
  std::vector<std::string> items;
  std::string rest = Lijst;
  while (!rest.empty()) {
    std::string item = U_basis::KnipEersteItem(rest, ",");
    if (!item.empty()) items.push_back(item);
  }
  std::string tekst;
  size_t genomen = 0;
  for (auto it = items.rbegin(); it != items.rend() && genomen < Aantal; ++it, ++genomen) {
    const std::optional<int32_t> nummer = veldlezer::AlsGetal(*it);
    // A skipped item still counts as taken, since the loop raises genomen for it as well. Aantal
    // is thus the number of list items looked at, and the text can hold fewer blocks: if 12 is no
    // longer a block, the last two of "5,8,12,9" give just "9".
    if (!nummer || !Bestaat(*nummer)) continue;
    tekst = tekst.empty() ? std::to_string(*nummer) : std::to_string(*nummer) + " -> " + tekst;
  }
  return tekst;
}

// Stores the pointer as it is, so passing a null Ontkoppelaar clears the link. A null Regelaar is
// ignored.
void KoppelOntkoppelaarAanHandregelaar(u_varfil::TFileHand* Regelaar, Wissels::TOntkoppel* Ontkoppelaar) {
  if (Regelaar) Regelaar->Ontkoppelaar = Ontkoppelaar;
}

// Soort picks the value that is asked for: mb_autorijtijdClick uses 2 for the time and 3 for the
// distance until the next trip.
double GeefAfnamepuntWaarde(u_lok::TLokRij& Rij, int Soort) {
  return u_lok::LokDiensten().GeefWdqOnderhoud(Rij, Soort);
}

// ---- Building the pages ----

void Tf_lory::ToonPagina(QWidget* Pagina, bool Zichtbaar) {
  // A page that is not in pag_divers gives -1 and is ignored. Hiding a tab leaves the indexes of
  // the others as they are, and pag_diversChange counts on that when it derives a help number from
  // the index.
  const int i = pag_divers->indexOf(Pagina);
  if (i >= 0 && pag_divers->isTabVisible(i) != Zichtbaar) pag_divers->setTabVisible(i, Zichtbaar);
}

// Runs in three stages: create the widgets and menus, connect the handlers, then fill the two
// choice lists. It needs tab_algemeen with its grid layout beforehand, and also the widgets it
// uses without creating them, such as cmb_hand, lbl_naarblok and but_telex. The initial settings
// are made before the connections, so they reach no handler.
void Tf_lory::MaakPaginas() {
  // ---- Counters and the passed blocks on "Algemeen" ----
  auto* alg = static_cast<QGridLayout*>(tab_algemeen->layout());
  auto* gbxTel = new QGroupBox(QStringLiteral("Tellers"), tab_algemeen);
  auto* telL = new QGridLayout(gbxTel);
  lbl_kmtekst = new QLabel(QStringLiteral("Kilometers"), gbxTel);
  lbl_kilometers = new QLabel(gbxTel);
  lbl_kilometers->setObjectName("lbl_kilometers");
  lbl_kilometers->setFrameShape(QFrame::Panel);
  lbl_kilometers->setFrameShadow(QFrame::Sunken);
  spn_wijzigkm = new QDoubleSpinBox(gbxTel);
  spn_wijzigkm->setObjectName("spn_wijzigkm");
  spn_wijzigkm->setDecimals(1);
  spn_wijzigkm->setRange(0, 9999999.9);
  spn_wijzigkm->setVisible(false);
  spn_wijzigkm->installEventFilter(this);
  lbl_dagteller = new QLabel(gbxTel);
  lbl_dagteller->setObjectName("lbl_dagteller");
  lbl_dagteller->setFrameShape(QFrame::Panel);
  lbl_dagteller->setFrameShadow(QFrame::Sunken);
  spb_kilometerstand = new QToolButton(gbxTel);
  spb_kilometerstand->setText(QStringLiteral("0"));
  spb_kilometerstand->setToolTip(QStringLiteral("Schoon kilometerstand"));
  spb_dagteller = new QToolButton(gbxTel);
  spb_dagteller->setText(QStringLiteral("0"));
  spb_dagteller->setToolTip(QStringLiteral("Schoon dagteller"));
  telL->addWidget(lbl_kmtekst, 0, 0);
  telL->addWidget(lbl_kilometers, 0, 1);
  // Shares its cell with lbl_kilometers. mb_wijzigkmClick and BewaarKilometerstand swap the two,
  // so one of them is hidden at any time.
  telL->addWidget(spn_wijzigkm, 0, 1);
  telL->addWidget(spb_kilometerstand, 0, 2);
  telL->addWidget(new QLabel(QStringLiteral("Dagteller"), gbxTel), 1, 0);
  telL->addWidget(lbl_dagteller, 1, 1);
  telL->addWidget(spb_dagteller, 1, 2);
  alg->addWidget(gbxTel, 2, 0, 1, 2);

  pop_kilometers = new QMenu(this);
  mb_wijzigkm = pop_kilometers->addAction(QStringLiteral("Wijzig kilometerstand"));
  mb_schoontijd = pop_kilometers->addAction(QStringLiteral("Schoon gereden tijd"));
  lbl_kilometers->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(lbl_kilometers, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    const bool kmh = !IsStapModusVan(Lok);
    // In step mode both actions are hidden, and PopupAlsGevuld then shows no menu at all.
    mb_wijzigkm->setVisible(kmh);
    mb_schoontijd->setVisible(kmh);
    mb_schoontijd->setEnabled(Lok->Rijtijd() != 0 && Lok->Rijtijd() != -1.0);
    PopupAlsGevuld(pop_kilometers, lbl_kilometers->mapToGlobal(p));
  });
  pop_dagteller = new QMenu(this);
  mb_remweg = pop_dagteller->addAction(QStringLiteral("Lengte remweg"));
  mb_autorijtijd = pop_dagteller->addAction(QStringLiteral("Autorijtijd reset"));
  lbl_dagteller->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(lbl_dagteller, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    mb_remweg->setVisible(!IsStapModusVan(Lok));
    mb_autorijtijd->setVisible(u_varia::IsWdqDatabase);
    PopupAlsGevuld(pop_dagteller, lbl_dagteller->mapToGlobal(p));
  });
  pop_vorigeblokken = new QMenu(this);
  mb_laatste5 = pop_vorigeblokken->addAction(QStringLiteral("Toon afgelegde route (laatste 5)"));
  mb_maximaal = pop_vorigeblokken->addAction(QStringLiteral("Toon afgelegde route (maximaal)"));
  mb_schoonroute = pop_vorigeblokken->addAction(QStringLiteral("Schoon afgelegde route"));
  // Both block labels open the same menu. Each connection captures its own label, because the
  // click position is relative to that label and has to be mapped from it.
  for (QLabel* l : {lbl_inblok, lbl_inblok_com}) {
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& p) {
      if (!Lok) return;
      const bool iets = !(Lok->BlokHistorie + Lok->BlokHistorie2).empty();
      for (QAction* a : {mb_laatste5, mb_maximaal, mb_schoonroute}) a->setEnabled(iets);
      // With a maximum of 5 or less this action would add nothing to the "laatste 5" action above
      // it. The text is rebuilt at each opening, so it follows a changed setting.
      mb_maximaal->setVisible(u_varia::MaxAfgelegdeRoute > 5);
      mb_maximaal->setText(QStringLiteral("Toon afgelegde route (maximaal %1)").arg(u_varia::MaxAfgelegdeRoute));
      PopupAlsGevuld(pop_vorigeblokken, l->mapToGlobal(p));
    });
  }

  // Destination popup and drags of "Onderweg naar blok".
  pop_onderweg = new QMenu(this);
  mb_schoonitem = pop_onderweg->addAction(QStringLiteral("Schoon item"));
  mb_zoekroute = pop_onderweg->addAction(QStringLiteral("Zoek route"));
  lbl_naarblok->setContextMenuPolicy(Qt::CustomContextMenu);
  lbl_naarblok->setAcceptDrops(true);
  lbl_naarblok->installEventFilter(this);
  QObject::connect(lbl_naarblok, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    u_lok::TLokRij* r = Lok;
    // Requires that no fixed train route is in charge and that both a destination and a previous
    // block are known. Clearing also needs AltBestemming to be off, and searching needs
    // AutoZoekAuto to be set.
    const bool vrij = !u_lok::HeeftVasteTreinroute(r) && u_lok::GeefBestemming(r) && u_lok::GeefVorigBlok(r);
    mb_schoonitem->setVisible(vrij && !r->AltBestemming);
    mb_zoekroute->setVisible(vrij && u_varia::AutoZoekAuto != 0);
    PopupAlsGevuld(pop_onderweg, lbl_naarblok->mapToGlobal(p));
  });

  // ---- "Rijgedrag" ----
  tab_rijgedrag = new QWidget(pag_divers);
  pag_divers->addTab(tab_rijgedrag, QStringLiteral("Rijgedrag"));
  auto* rijL = new QVBoxLayout(tab_rijgedrag);
  auto* gbxRoutes = new QGroupBox(QStringLiteral("Treinroutes"), tab_rijgedrag);
  auto* routesL = new QVBoxLayout(gbxRoutes);
  auto* keuzeL = new QHBoxLayout;
  rbt_variabel = new QRadioButton(QStringLiteral("Variabele route"), gbxRoutes);
  rbt_vast = new QRadioButton(QStringLiteral("Vaste route"), gbxRoutes);
  rbt_handmatig = new QRadioButton(QStringLiteral("Handmatig"), gbxRoutes);
  keuzeL->addWidget(rbt_variabel);
  keuzeL->addWidget(rbt_vast);
  keuzeL->addWidget(rbt_handmatig);
  routesL->addLayout(keuzeL);
  nbk_routes = new QStackedWidget(gbxRoutes);
  nbk_routes->setObjectName("nbk_routes");
  chk_dienstrgl = new QListWidget(nbk_routes);
  chk_dienstrgl->setObjectName("chk_dienstrgl");
  // The pages are added in the order variable, fixed, manual. The radio button handler selects
  // them by the numbers 0, 1 and 2, so a new page must keep to this order or change that handler
  // too.
  nbk_routes->addWidget(chk_dienstrgl);
  auto* vast = new QWidget(nbk_routes);
  auto* vastL = new QVBoxLayout(vast);
  vastL->setContentsMargins(0, 0, 0, 0);
  chk_vdienst = new QListWidget(vast);
  chk_vdienst->setObjectName("chk_vdienst");
  vastL->addWidget(chk_vdienst);
  auto* actL = new QHBoxLayout;
  edt_vdienstact = new QLineEdit(vast);
  edt_vdienstact->setReadOnly(true);
  spb_stopvdienst = new QToolButton(vast);
  spb_stopvdienst->setText(QStringLiteral("Stop"));
  spb_stopvdienst->setToolTip(QStringLiteral("Stop actieve vaste treinroute"));
  actL->addWidget(edt_vdienstact, 1);
  actL->addWidget(spb_stopvdienst);
  vastL->addLayout(actL);
  chk_stopnalaatste = new QCheckBox(QStringLiteral("Stop na laatste item"), vast);
  vastL->addWidget(chk_stopnalaatste);
  nbk_routes->addWidget(vast);
  auto* hand = new QWidget(nbk_routes);
  auto* handL = new QGridLayout(hand);
  handL->setContentsMargins(0, 0, 0, 0);
  cmb_handroute = new QComboBox(hand);
  cmb_handroute->setObjectName("cmb_handroute");
  but_start = new QPushButton(QStringLiteral("Start"), hand);
  mem_opdracht = new QPlainTextEdit(hand);
  mem_opdracht->setReadOnly(true);
  // Mouse events on a scrolling text field arrive at its viewport and not at the widget itself, so
  // the filter has to sit there.
  mem_opdracht->viewport()->installEventFilter(this);
  handL->addWidget(cmb_handroute, 0, 0);
  handL->addWidget(but_start, 0, 1);
  handL->addWidget(mem_opdracht, 1, 0, 1, 2);
  nbk_routes->addWidget(hand);
  routesL->addWidget(nbk_routes);
  rijL->addWidget(gbxRoutes);
  rbt_variabel->setChecked(true);
  // Stays hidden until LaadPaginaGegevens or VulHandroutes finds manual routes in the table while
  // the Uitgebreid setting is on.
  rbt_handmatig->setVisible(false);

  pop_drgldienst = new QMenu(this);
  mb_onderhoudendrgl = pop_drgldienst->addAction(QStringLiteral("Onderhouden variabele treinroute"));
  QMenu* verzameld = pop_drgldienst->addMenu(QStringLiteral("Toon verzamelde items"));
  mb_verzameld = verzameld->addAction(QStringLiteral("Verzameld"));
  mb_gedetailleerd = verzameld->addAction(QStringLiteral("Gedetailleerd per treinroute"));
  mb_huidigblok = verzameld->addAction(QStringLiteral("Van het huidige blok"));
  chk_dienstrgl->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(chk_dienstrgl, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    mb_onderhoudendrgl->setEnabled(chk_dienstrgl->currentRow() >= 0);
    // Outside network mode the action is offered freely. In network mode the main window must
    // permit it, and without a main window it is hidden.
    mb_onderhoudendrgl->setVisible(!u_varia::NetwerkModus || (mdi_ && mdi_->IsNetwerkOnderhoudOk()));
    mb_huidigblok->setEnabled(u_lok::GeefHuidigBlok(Lok) != nullptr);
    // A scrolling list reports the click in viewport coordinates, so the viewport does the mapping
    // to the screen.
    PopupAlsGevuld(pop_drgldienst, chk_dienstrgl->viewport()->mapToGlobal(p));
  });
  pop_dvhedienst = new QMenu(this);
  mb_onderhoudendvhe = pop_dvhedienst->addAction(QStringLiteral("Onderhouden vaste treinroute"));
  chk_vdienst->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(chk_vdienst, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    mb_onderhoudendvhe->setEnabled(chk_vdienst->currentRow() >= 0);
    mb_onderhoudendvhe->setVisible(!u_varia::NetwerkModus || (mdi_ && mdi_->IsNetwerkOnderhoudOk()));
    PopupAlsGevuld(pop_dvhedienst, chk_vdienst->viewport()->mapToGlobal(p));
  });

  auto* gbxDivers = new QGroupBox(QStringLiteral("Divers"), tab_rijgedrag);
  auto* diversL = new QGridLayout(gbxDivers);
  edt_info = new QLineEdit(gbxDivers);
  edt_info->setObjectName("edt_info");
  edt_info->setReadOnly(true);
  pop_treintype = new QMenu(this);
  mb_onderhoudentype = pop_treintype->addAction(QStringLiteral("Onderhouden treintype"));
  // The double ampersand prints as a single one, because a lone ampersand in a menu text marks the
  // shortcut letter.
  mb_onderhoudenbttt = pop_treintype->addAction(QStringLiteral("Onderhouden 'gegevens per trein- && bloktype'"));
  edt_info->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edt_info, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    const bool zicht = !u_varia::NetwerkModus || (mdi_ && mdi_->IsNetwerkLokOk());
    mb_onderhoudentype->setVisible(zicht);
    mb_onderhoudenbttt->setVisible(zicht);
    mb_onderhoudenbttt->setEnabled(u_lok::GeefHuidigBlok(Lok) != nullptr);
    PopupAlsGevuld(pop_treintype, edt_info->mapToGlobal(p));
  });
  spn_treinlengte = new QSpinBox(gbxDivers);
  spn_treinlengte->setObjectName("spn_treinlengte");
  spn_treinlengte->setRange(0, 9999);
  spn_treinlengte->setToolTip(QStringLiteral("Totale treinlengte"));
  lbl_lengte = new QLabel(QStringLiteral("cm"), gbxDivers);
  spn_snelpm = new QSpinBox(gbxDivers);
  spn_snelpm->setObjectName("spn_snelpm");
  spn_snelpm->setRange(-u_varia::MaxSnelheidCorrectie, u_varia::MaxSnelheidCorrectie);
  chk_trekduw = new QCheckBox(QStringLiteral("Trek/duw combinatie"), gbxDivers);
  chk_geheledetectie = new QCheckBox(QStringLiteral("Gehele  detectie"), gbxDivers);
  diversL->addWidget(new QLabel(QStringLiteral("Treintype"), gbxDivers), 0, 0);
  diversL->addWidget(edt_info, 0, 1, 1, 3);
  diversL->addWidget(new QLabel(QStringLiteral("Trein lengte"), gbxDivers), 1, 0);
  diversL->addWidget(spn_treinlengte, 1, 1);
  diversL->addWidget(lbl_lengte, 1, 2, 1, 2);
  diversL->addWidget(new QLabel(QStringLiteral("Snelheid +/-"), gbxDivers), 2, 0);
  diversL->addWidget(spn_snelpm, 2, 1);
  diversL->addWidget(chk_trekduw, 3, 0, 1, 2);
  diversL->addWidget(chk_geheledetectie, 3, 2, 1, 2);
  rijL->addWidget(gbxDivers);

  // ---- "Functies" ----
  tab_functies = new QWidget(pag_divers);
  pag_divers->addTab(tab_functies, QStringLiteral("Functies"));
  auto* funcL = new QGridLayout(tab_functies);
  lst_functies = new QListWidget(tab_functies);
  lst_functies->setObjectName("lst_functies");
  lst_functies->installEventFilter(this);
  edt_funcoms = new QLineEdit(tab_functies);
  edt_funcoms->setReadOnly(true);
  cmb_funcgedrag = new QComboBox(tab_functies);
  // The row number itself is stored as the function's Richting: 0 for "Altijd", 1 for "Vooruit", 2
  // for "Achteruit" and 3 for "Nooit". Changing the order here would change the meaning of stored
  // values.
  for (const char* t : {"Altijd", "Vooruit", "Achteruit", "Nooit"}) cmb_funcgedrag->addItem(QString::fromLatin1(t));
  cmb_funcgedrag->setToolTip(QStringLiteral("Wanneer actief"));
  chk_funcaan = new QCheckBox(QStringLiteral("Aan"), tab_functies);
  but_activeer = new QPushButton(QStringLiteral("Activeer"), tab_functies);
  shp_func = new QLabel(tab_functies);
  shp_func->setFixedSize(16, 16);
  shp_func->setFrameShape(QFrame::Box);
  shp_func->setAutoFillBackground(true);
  ima_func = new QLabel(QStringLiteral("!"), tab_functies);
  ima_func->setToolTip(QStringLiteral("Functie staat aan maar is nu niet actief"));
  ima_func->setVisible(false);
  funcL->addWidget(lst_functies, 0, 0, 5, 1);
  funcL->addWidget(edt_funcoms, 0, 1, 1, 2);
  funcL->addWidget(new QLabel(QStringLiteral("Wanneer actief"), tab_functies), 1, 1);
  funcL->addWidget(cmb_funcgedrag, 1, 2);
  funcL->addWidget(chk_funcaan, 2, 1);
  funcL->addWidget(shp_func, 2, 2);
  funcL->addWidget(but_activeer, 3, 1);
  funcL->addWidget(ima_func, 3, 2);

  // ---- "Stuurstand" ----
  tab_stuurstand = new QWidget(pag_divers);
  pag_divers->addTab(tab_stuurstand, QStringLiteral("Stuurstand"));
  auto* stuuL = new QGridLayout(tab_stuurstand);
  cmb_stuurstand = new QComboBox(tab_stuurstand);
  cmb_stuurstand->setObjectName("cmb_stuurstand");
  chk_stuurandersom = new QCheckBox(QStringLiteral("Richting andersom aansturen"), tab_stuurstand);
  lst_funcstuurloc = new QListWidget(tab_stuurstand);
  lst_funcstuurloc->setObjectName("lst_funcstuurloc");
  lst_funcstuurloc->setToolTip(QStringLiteral("Stuurstandfuncties gedefinieerd bij locomotief"));
  lst_funcstuur = new QListWidget(tab_stuurstand);
  lst_funcstuur->setObjectName("lst_funcstuur");
  stuuL->addWidget(cmb_stuurstand, 0, 0);
  stuuL->addWidget(chk_stuurandersom, 0, 1);
  stuuL->addWidget(lst_funcstuurloc, 1, 0);
  stuuL->addWidget(lst_funcstuur, 1, 1);
  pop_stuurstand = new QMenu(this);
  mb_onderhoudenstuu = pop_stuurstand->addAction(QStringLiteral("Onderhouden stuurstandrijtuig"));
  cmb_stuurstand->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(cmb_stuurstand, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Lok) return;
    mb_onderhoudenstuu->setEnabled(Lok->Stuurstand != nullptr);
    mb_onderhoudenstuu->setVisible(!u_varia::NetwerkModus || (mdi_ && mdi_->IsNetwerkLokOk()));
    PopupAlsGevuld(pop_stuurstand, cmb_stuurstand->mapToGlobal(p));
  });

  // ---- "Tractie" ----
  tab_tractie = new QWidget(pag_divers);
  pag_divers->addTab(tab_tractie, QStringLiteral("Tractie"));
  auto* tracL = new QGridLayout(tab_tractie);
  mem_tractie = new QPlainTextEdit(tab_tractie);
  mem_tractie->setObjectName("mem_tractie");
  mem_tractie->setReadOnly(true);
  but_toontractie = new QPushButton(QStringLiteral("N.v.t."), tab_tractie);
  but_toontractie->setToolTip(QStringLiteral("Toon andere locomotief"));
  but_opheffentractie = new QPushButton(QStringLiteral("Opheffen tractierijden"), tab_tractie);
  chk_elektrisch = new QCheckBox(QStringLiteral("Elektrische locomotief in opzending"), tab_tractie);
  chk_voorsteloc = new QCheckBox(QStringLiteral("Voorste loc"), tab_tractie);
  tracL->addWidget(mem_tractie, 0, 0, 1, 2);
  tracL->addWidget(but_toontractie, 1, 0);
  tracL->addWidget(but_opheffentractie, 1, 1);
  tracL->addWidget(chk_elektrisch, 2, 0);
  tracL->addWidget(chk_voorsteloc, 2, 1);

  but_telexvoor->setToolTip(QStringLiteral("Activeer telex voorkant"));
  but_telexachter->setToolTip(QStringLiteral("Activeer telex achterkant"));

  // ---- Handlers ----
  QObject::connect(spb_dagteller, &QToolButton::clicked, this, [this] { spb_dagtellerClick(); });
  QObject::connect(spb_kilometerstand, &QToolButton::clicked, this, [this] { spb_kilometerstandClick(); });
  QObject::connect(mb_wijzigkm, &QAction::triggered, this, [this] { mb_wijzigkmClick(); });
  QObject::connect(mb_schoontijd, &QAction::triggered, this, [this] { mb_schoontijdClick(); });
  QObject::connect(mb_remweg, &QAction::triggered, this, [this] { mb_remwegClick(); });
  QObject::connect(mb_autorijtijd, &QAction::triggered, this, [this] { mb_autorijtijdClick(); });
  QObject::connect(mb_laatste5, &QAction::triggered, this, [this] { ToonAfgelegdeRoute(5); });
  // ToonAfgelegdeRoute stops at the start of the stored list, so 9999 shows the complete list
  // unless it is longer than that.
  QObject::connect(mb_maximaal, &QAction::triggered, this, [this] { ToonAfgelegdeRoute(9999); });
  QObject::connect(mb_schoonroute, &QAction::triggered, this, [this] { mb_schoonrouteClick(); });
  QObject::connect(mb_schoonitem, &QAction::triggered, this, [this] { mb_schoonitemClick(); });
  QObject::connect(mb_zoekroute, &QAction::triggered, this, [this] { mb_zoekrouteClick(); });
  QObject::connect(chk_wachtinblok, &QCheckBox::clicked, this, [this] { chk_wachtinblokClick(); });
  QObject::connect(cmb_hand, &QComboBox::currentIndexChanged, this, [this] { cmb_handChange(); });
  QObject::connect(chk_rangeren, &QCheckBox::clicked, this, [this] { chk_rangerenClick(); });
  QObject::connect(but_telex, &QPushButton::clicked, this, [this] { but_telexClick(); });
  QObject::connect(but_telexvoor, &QToolButton::clicked, this, [this] { but_telexsClick(true); });
  QObject::connect(but_telexachter, &QToolButton::clicked, this, [this] { but_telexsClick(false); });
  for (QRadioButton* b : {rbt_variabel, rbt_vast, rbt_handmatig})
    QObject::connect(b, &QRadioButton::toggled, this, [this] {
      // A switch raises toggled twice, for the button that goes off and for the one that goes on.
      // Deriving the page from the buttons' state, and not from the signal, leaves the right page
      // showing after both.
      nbk_routes->setCurrentIndex(rbt_vast->isChecked() ? 1 : rbt_handmatig->isChecked() ? 2 : 0);
    });
  QObject::connect(chk_dienstrgl, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem* i) { chk_dienstrglClickCheck(chk_dienstrgl->row(i)); });
  QObject::connect(chk_vdienst, &QListWidget::itemChanged, this,
                   [this](QListWidgetItem* i) { chk_vdienstClickCheck(chk_vdienst->row(i)); });
  QObject::connect(mb_onderhoudendrgl, &QAction::triggered, this, [this] {
    const int i = chk_dienstrgl->currentRow();
    if (mdi_ && i >= 0 && static_cast<size_t>(i) < RouteIds.size()) mdi_->ToonVariabeleRoute(RouteIds[static_cast<size_t>(i)]);
  });
  // One report in three forms, chosen by Modus. The lambda is copied into each of the three
  // connections below and reads Lok when it runs, so it reports on the locomotive bound at that
  // moment. An empty text means that there are no restrictions.
  auto beperkingen = [this](int Modus) {
    if (!Lok) return;
    const std::string tekst = u_lok::BouwBeperkingen(*Lok, Modus);
    std::string melding = "Vanuit de variabele dienstregeling(en) heeft deze locomotief ";
    melding += tekst.empty() ? "geen beperking(en) en mag overal komen." : "de onderstaande beperkingen:" + tekst;
    if (mdi_) mdi_->ToonMelding(melding);
  };
  QObject::connect(mb_verzameld, &QAction::triggered, this, [beperkingen] { beperkingen(u_lok::kOverzichtSamen); });
  QObject::connect(mb_gedetailleerd, &QAction::triggered, this,
                   [beperkingen] { beperkingen(u_lok::kOverzichtPerRoute); });
  QObject::connect(mb_huidigblok, &QAction::triggered, this, [beperkingen] { beperkingen(u_lok::kOverzichtHier); });
  QObject::connect(mb_onderhoudendvhe, &QAction::triggered, this, [this] {
    QListWidgetItem* i = chk_vdienst->currentItem();
    if (mdi_ && i) mdi_->ToonVasteRoute(i->data(Qt::UserRole).toInt());
  });
  QObject::connect(spb_stopvdienst, &QToolButton::clicked, this, [this] { spb_stopvdienstClick(); });
  QObject::connect(chk_stopnalaatste, &QCheckBox::clicked, this, [this] { chk_stopnalaatsteClick(); });
  QObject::connect(but_start, &QPushButton::clicked, this, [this] { but_startClick(); });
  QObject::connect(mb_onderhoudentype, &QAction::triggered, this, [this] {
    if (Lok && mdi_) mdi_->ToonTreintypeRecord(Lok->TreintypeId);
  });
  QObject::connect(mb_onderhoudenbttt, &QAction::triggered, this, [this] {
    if (!Lok || !mdi_) return;
    // A block without a block type is passed on as type id 0.
    if (u_varrdn::TBlok* b = u_lok::GeefHuidigBlok(Lok)) mdi_->ToonBtttRecord(Lok->TreintypeId, b->BlokType ? b->BlokType->id : 0);
  });
  QObject::connect(spn_treinlengte, &QSpinBox::valueChanged, this, [this] { spn_treinlengteChange(); });
  QObject::connect(spn_snelpm, &QSpinBox::valueChanged, this, [this] { spn_snelpmChange(); });
  QObject::connect(chk_trekduw, &QCheckBox::clicked, this, [this] { chk_trekduwClick(); });
  QObject::connect(chk_geheledetectie, &QCheckBox::clicked, this, [this] { chk_geheledetectieClick(); });
  QObject::connect(but_lengtesave, &QToolButton::clicked, this, [this] { but_lengtesaveClick(); });
  QObject::connect(but_lengteload, &QToolButton::clicked, this, [this] { but_lengteloadClick(); });
  QObject::connect(but_extravoor, &QToolButton::clicked, this, [this] { but_extravoorClick(); });
  QObject::connect(but_info, &QToolButton::clicked, this, [this] { but_infoClick(); });
  QObject::connect(pag_divers, &QTabWidget::currentChanged, this, [this](int i) { pag_diversChange(i); });
  QObject::connect(lst_functies, &QListWidget::currentRowChanged, this, [this] { lst_functiesClick(); });
  QObject::connect(chk_funcaan, &QCheckBox::clicked, this, [this] { BewaarFunctieDetail(); });
  QObject::connect(cmb_funcgedrag, &QComboBox::activated, this, [this] { cmb_funcgedragChange(); });
  // Press and release are passed on separately, so that a momentary function stays on for as long
  // as the button is held down.
  QObject::connect(but_activeer, &QPushButton::pressed, this, [this] { ActiveerFunctie(true); });
  QObject::connect(but_activeer, &QPushButton::released, this, [this] { ActiveerFunctie(false); });
  QObject::connect(cmb_stuurstand, &QComboBox::currentIndexChanged, this, [this] { cmb_stuurstandChange(); });
  QObject::connect(chk_stuurandersom, &QCheckBox::clicked, this, [this] { chk_stuurandersomClick(); });
  // Selecting a function of the locomotive passes -1, which just shows its present link. A click
  // in the other list passes a row number, and that stores a new link. Mixing the two up would
  // overwrite links while the user is browsing.
  QObject::connect(lst_funcstuurloc, &QListWidget::currentRowChanged, this, [this] { KoppelStuurstandFunctie(-1); });
  QObject::connect(lst_funcstuur, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* i) { KoppelStuurstandFunctie(lst_funcstuur->row(i)); });
  QObject::connect(mb_onderhoudenstuu, &QAction::triggered, this, [this] {
    if (Lok && Lok->Stuurstand && mdi_) mdi_->ToonStuurstand(Lok->Stuurstand->id);
  });
  QObject::connect(but_toontractie, &QPushButton::clicked, this, [this] { but_toontractieClick(); });
  QObject::connect(but_opheffentractie, &QPushButton::clicked, this, [this] { but_opheffentractieClick(); });
  QObject::connect(chk_elektrisch, &QCheckBox::clicked, this, [this] { chk_elektrischClick(); });
  QObject::connect(chk_voorsteloc, &QCheckBox::clicked, this, [this] { chk_voorstelocClick(); });

  // The choices are filled once at creation; a loco selects its own.
  VulStuurstanden();
  VulHandregelaars();
}

// ---- Reload of the further pages ----

void Tf_lory::LaadPaginaGegevens() {
  // Brings the further pages in line with the bound locomotive. setValue on the length raises
  // valueChanged when the number differs, but spn_treinlengteChange leaves the locomotive alone
  // when the value is the one it already has.
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  spn_treinlengte->setValue(r->TreinLengte);
  // Set again at each load because the maximum is a setting that can change. It has to come before
  // setValue, which clips its value to the range in force.
  spn_snelpm->setRange(-u_varia::MaxSnelheidCorrectie, u_varia::MaxSnelheidCorrectie);
  if (IsStapModusVan(r)) {
    spn_snelpm->setEnabled(true);
    spn_snelpm->setValue(r->GewensteStapCorrectie());
  } else {
    spn_snelpm->setValue(0);
    spn_snelpm->setEnabled(false);
  }
  chk_rangeren->setChecked(r->Rangeren && u_varia::Rangeer != 0);
  chk_trekduw->setEnabled(!r->TreinStel);
  // For a train set the box is disabled and shown unticked, whatever TrekDuw holds; the stored
  // value itself is left alone.
  chk_trekduw->setChecked(!r->TreinStel && r->TrekDuw);
  chk_geheledetectie->setChecked(r->GeheleDetectie);
  chk_stopnalaatste->setChecked(mdi_ && mdi_->LokRijenDeel().IsStopNaLaatste(r));
  ToonLengteTekst();
  // The function lists are rebuilt only when Wijzig2 marks a change, since a rebuild loses the
  // selected row. The tab visibility is decided after it because that depends on the number of
  // rows.
  if (r->Wijzig2) BouwFuncties();
  ToonPagina(tab_functies, lst_functies->count() > 0);
  // Row 0 is "N.v.t.", so more than one row means there is a cab car to choose.
  ToonPagina(tab_stuurstand, cmb_stuurstand->count() > 1);
  // The choices select the loco's.
  {
    // Stays at 0, "N.v.t.", when the locomotive has no controller or when its id is not in the
    // list. The blocker below is needed because cmb_handChange would otherwise treat the selection
    // as a choice by the user and start coupling.
    int h = 0;
    if (r->Handregelaar)
      for (int i = 1; i < cmb_hand->count(); ++i)
        if (cmb_hand->itemData(i).toInt() == r->Handregelaar->id) h = i;
    const QSignalBlocker stil(cmb_hand);
    cmb_hand->setCurrentIndex(h);
    // Remembers the controller last applied, so that cmb_handChange can go back to it when a new
    // choice is refused.
    HuidigeHandregelaar = r->Handregelaar;
  }
  ZetStuurstandKeuze();
  VulHandroutes();
  ToonTreintypeTekst();
  // The info button works if there is info for the locomotive, for its train type, or for at least
  // one variable route of that train type. The loop stops asking once something has been found.
  bool info = U_basis::LeesLokInfo(r->LokId, nullptr) || (r->TreintypeId && U_basis::LeesTypeInfo(r->TreintypeId, nullptr));
  for (const auto& item : r->TypeVarRoutes)
    if (!info && item.Route && U_basis::LeesTreinrouteInfo(item.Route->id, nullptr)) info = true;
  but_info->setEnabled(info);
  ToonBestemming();
  ToonRoutegegevens();
  ToonTractie();
  rbt_handmatig->setVisible(u_varia::Uitgebreid && u_varfil::LijstHatr && u_varfil::LijstHatr->Count() > 0);
  ToonVariabeleRouteVinkjes();
  ToonVasteRouteVinkjes();
}

// ---- Hand controller ----

void Tf_lory::VulHandregelaars() {
  {
    // clear and the first addItem both change the current row. Without the blocker that would run
    // cmb_handChange with "N.v.t." and detach the controller the locomotive is using. Each row
    // carries the record id as its data, with 0 for "N.v.t.".
    const QSignalBlocker stil(cmb_hand);
    cmb_hand->clear();
    cmb_hand->addItem(QStringLiteral("N.v.t."), 0);
    if (u_varfil::LijstHand)
      for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
        const u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i);
        cmb_hand->addItem(platform::NaarQString(h->omschrijving), h->id);
      }
  }
  if (!Lok) return;
  int keuze = 0;
  if (Lok->Handregelaar)
    for (int i = 1; i < cmb_hand->count(); ++i)
      if (cmb_hand->itemData(i).toInt() == Lok->Handregelaar->id) keuze = i;
  // The refill already left the list on row 0 with its signals blocked, so setCurrentIndex(0)
  // raises no signal. The handler is called by hand to make the locomotive give up a controller
  // that is no longer in the table.
  if (keuze == 0) {
    cmb_hand->setCurrentIndex(0);
    cmb_handChange();
  } else {
    const QSignalBlocker stil(cmb_hand);
    cmb_hand->setCurrentIndex(keuze);
  }
  // The handler above can detach controllers through other windows, so Lok is tested again before
  // it is used.
  if (!Lok) return;
  Lok->Wijzig = true;
  ZetHandregelaarKeuze(1);
}

// Compares the choice list row by row with the table. One row extra is expected for "N.v.t.", so
// three controllers need four rows. Id and name are compared at the same position, so a rename or
// a changed order is noticed as well as an added or deleted record.
bool Tf_lory::HandregelaarsGewijzigd() const {
  const int aantal = u_varfil::LijstHand ? u_varfil::LijstHand->Count() : 0;
  if (cmb_hand->count() != aantal + 1) return true;
  for (int i = 0; i < aantal; ++i) {
    const u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i);
    if (cmb_hand->itemData(i + 1).toInt() != h->id || cmb_hand->itemText(i + 1) != platform::NaarQString(h->omschrijving))
      return true;
  }
  return false;
}

// Modus 0 disables the choice. Modus 1 allows it while the locomotive stands still. Modus 2 allows
// it as well when a controller is attached or while the list is dropped down. A following
// locomotive, Massoth status 2 and a list holding just "N.v.t." rule it out in each mode.
void Tf_lory::ZetHandregelaarKeuze(int Modus) {
  if (!Lok) return;
  const bool massothHand = u_varia::DigitaalSysteem == u_systemen::kMassoth && Lok->MassothStatus == 2;
  bool aan = false;
  if (!massothHand && !IsVolgLoc(Lok) && cmb_hand->count() > 1 && Modus != 0) {
    aan = u_lok::StaatStil(*Lok);
    // The test on the open list keeps a refresh from disabling the box while the user is choosing
    // from it.
    if (Modus == 2) aan = aan || Lok->Handregelaar != nullptr || cmb_hand->view()->isVisible();
  }
  if (cmb_hand->isEnabled() != aan) cmb_hand->setEnabled(aan);
}

void Tf_lory::cmb_handChange() {
  // Applies the chosen controller in a fixed order: refuse a clash in step counts, reset the old
  // controller, detach, attach, and finally bring the list back in line with what the locomotive
  // really got. Bezig keeps changes made by a refresh out of this.
  if (!Lok || Bezig) return;
  u_lok::TLokRij* r = Lok;
  const int index = cmb_hand->currentIndex();
  // Row 0 gives null, and so does an id that the table no longer holds, so a deleted controller is
  // handled as "N.v.t.".
  u_varfil::TFileHand* gekozen =
      index > 0 ? u_varfil::ZoekRecord(cmb_hand->itemData(index).toInt(), u_varfil::LijstHand) : nullptr;
  const uint8_t ds = u_varia::DigitaalSysteem;
  // The step counts matter here for Lenz and Intellibox, and just for a newly chosen controller of
  // handtype 0 whose stapid differs from the locomotive's protocol. Other choices go straight on
  // to the coupling.
  if ((ds == u_systemen::kLenz || ds == u_systemen::kIntellibox) && gekozen && gekozen->handtype == 0 &&
      gekozen != HuidigeHandregelaar && gekozen->stapid != r->Protocol) {
    const int lokStappen = u_lok::GeefAantalStappen(r);
    std::string lok = std::to_string(lokStappen);
    // For Lenz the counts are reduced to 27, 28 or 14, where 14 stands for the remaining counts. A
    // locomotive with 27 steps and a controller with 28 are therefore refused.
    if (ds == u_systemen::kLenz) lok = lokStappen == 27 ? "27" : lokStappen == 28 ? "28" : "14";
    const int regelaarStappen = u_lok::CentraleDiensten().GetStapAant(gekozen->stapid);
    std::string regelaar = std::to_string(regelaarStappen);
    if (ds == u_systemen::kLenz) regelaar = regelaarStappen == 27 ? "27" : regelaarStappen == 28 ? "28" : "14";
    if (lok != regelaar) {
      // The last applied controller may have been deleted since: compared
      // by address, never read.
      int terug = 0;
      if (HuidigeHandregelaar)
        for (int i = 1; i < cmb_hand->count(); ++i)
          if (u_varfil::ZoekRecord(cmb_hand->itemData(i).toInt(), u_varfil::LijstHand) == HuidigeHandregelaar) terug = i;
      {
        // Going back to the previous row must not raise the signal, or this handler would start
        // again from within itself.
        const QSignalBlocker stil(cmb_hand);
        cmb_hand->setCurrentIndex(terug);
      }
      platform::ToonMelding("Het aantal stappen van de handregelaar en de locomotief komt niet overeen.\n\n"
                            "Volgens de locomotief moeten er " + lok + " stappen zijn ingesteld. Op de handregelaar zijn " +
                            regelaar + " stappen ingesteld. Deze combinatie is NIET toegestaan!");
      return;
    }
  }
  if (gekozen != r->Handregelaar) {
    r->Zenden = true;
    r->HandGewijzigd = true;
    if (u_varfil::TFileHand* oud = r->Handregelaar) {
      // The controller that is let go is reset to a neutral state, with no locomotive, step 0 and
      // forward, so nothing of the previous ride remains in it.
      oud->Lok = nullptr;
      oud->Stap = 0;
      oud->Vooruit = true;
    }
    u_lok::TLokDiensten& ld = u_lok::LokDiensten();
    if (gekozen) {
      // A controller drives one locomotive, so the chosen one is first taken away from whichever
      // locomotive holds it.
      if (mdi_) mdi_->LokRijenDeel().OntkoppelHandregelaarOveral(gekozen);
    } else {
      ld.OntkoppelHandregelaar(*r);
    }
    // Detaching may have reached other windows: go on only for our loco.
    if (!IsNogGebonden(r)) return;
    r->Handregelaar = gekozen;
    // Coupling can fail. The locomotive is then left without a controller, and the test further
    // down puts the list back on "N.v.t.".
    if (gekozen && !ld.KoppelHandregelaar(*r, gekozen)) r->Handregelaar = nullptr;
    // Without a controller, and when it is not driving automatically, the locomotive takes its
    // speed from the slider, so the slider's present position is applied at once.
    if (!r->Handregelaar && !u_lok::IsAutomatisch(r)) trb_handsnelChange(trb_handsnel->value());
  }
  HuidigeHandregelaar = r->Handregelaar;
  if (r->Handregelaar == nullptr && cmb_hand->currentIndex() != 0) {
    const QSignalBlocker stil(cmb_hand);
    cmb_hand->setCurrentIndex(0);
  }
  r->Wijzig = true;
  FocusSchuif();
}

bool Tf_lory::cmb_handOntkoppelaarDrop(int32_t ElementId, bool Neerzetten) {
  // Serves both the drag over the list and the drop itself: with Neerzetten false it just answers
  // whether the element would be accepted. The controller must have f1actie 3, and the id must
  // belong to an existing uncoupler.
  if (!Lok || !Lok->Handregelaar || Lok->Handregelaar->f1actie != 3 || !u_varrdn::f_mdi) return false;
  Wissels::TOntkoppel* gevonden = nullptr;
  for (Wissels::TOntkoppel* o : u_varrdn::f_mdi->Ontkoppelrails)
    if (o && o->Id == ElementId) gevonden = o;
  if (!gevonden) return false;
  if (Neerzetten) KoppelOntkoppelaarAanHandregelaar(Lok->Handregelaar, gevonden);
  return true;
}

// ---- Shunting and telex ----

void Tf_lory::chk_rangerenClick() {
  if (!Lok) return;
  // Rangeer 0 means that no train type is set up for shunting. The box is then unticked and
  // disabled, and the method deliberately goes on, so that Rangeren becomes false and the
  // locomotive gets its own train type back.
  if (u_varia::Rangeer == 0) {
    chk_rangeren->setChecked(false);
    chk_rangeren->setEnabled(false);
  }
  u_lok::TLokRij* r = Lok;
  r->Rangeren = chk_rangeren->isChecked();
  // Shunting temporarily replaces the train type; TreintypeLok holds the type to return to when
  // the box is unticked.
  u_lok::LokDiensten().ZetTreintype(*r, r->Rangeren ? u_varia::Rangeer : r->TreintypeLok);
  if (!IsNogGebonden(r)) return;
  if (mdi_ && mdi_->f_over) mdi_->f_over->VerversLokken(r);
  ToonTreintypeTekst();
  FocusSchuif();
}

void Tf_lory::but_telexClick() {
  if (!Lok) return;
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  // Switches the light on now and plans switching it off. The code has the form that
  // ActiveerFunctie uses: the function letter, "u" for off, and a time code. Widening to int64_t
  // before the multiplication keeps the product from overflowing an int.
  ld.ZetLicht(*Lok, true);
  ld.PlanFunctieSchakeling(*Lok, "0u" + ld.MaakTijdCode(int64_t{u_varia::TelExTime} * 1000), false);
}

void Tf_lory::but_telexsClick(bool Voorkant) {
  if (!Lok) return;
  // Works on a copy, because activating a function can change the locomotive or release it from
  // this window. Index 1 holds the letters for the front and index 0 those for the back.
  const std::string letters = Lok->OntkoppelFuncties[Voorkant ? 1 : 0];
  for (char letter : letters) {
    for (int i = 0; i < lst_functies->count(); ++i)
      if (lst_functies->item(i)->data(Qt::UserRole).toString() == QString(QChar(letter))) {
        lst_functies->setCurrentRow(i);
        ActiveerFunctie(true);
        ActiveerFunctie(false);
        break;
      }
    if (!Lok) return;
  }
}

// ---- Counters ----

void Tf_lory::ToonTellers() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // A negative driving time, such as -1, is shown as 0.
  const double rijtijd = std::max(0.0, r->Rijtijd());
  // Outside step mode the labels show kilometres, with the driven time as tooltip. In step mode
  // the driven time takes the place of the kilometres and the tooltip is emptied.
  if (!IsStapModusVan(r)) {
    ZetTekstL(lbl_kmtekst, "Kilometers");
    ZetTekstL(lbl_kilometers, Formaat("%7.1f", std::max(0.0, r->Kilometers)));
    const QString hint = platform::NaarQString("Gereden tijd: " + UurMinSec(rijtijd));
    if (lbl_kilometers->toolTip() != hint) lbl_kilometers->setToolTip(hint);
    ZetTekstL(lbl_dagteller, Formaat("%6.2f", r->DagTeller()));
  } else {
    ZetTekstL(lbl_kmtekst, "Gereden uren");
    ZetTekstL(lbl_kilometers, UurMinSec(rijtijd));
    if (!lbl_kilometers->toolTip().isEmpty()) lbl_kilometers->setToolTip(QString());
    ZetTekstL(lbl_dagteller, UurMinSec(r->DagTeller()));
  }
}

void Tf_lory::spb_dagtellerClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // Restarts the day counter without touching the totals: the present kilometres and driving time
  // become the new starting points from which the day is counted.
  r->DagTeller() = 0;
  r->KilometersDagStart() = r->Kilometers;
  r->RijtijdDagStart = r->Rijtijd();
  r->DagKilometers = 0;
  ToonTellers();
}

void Tf_lory::spb_kilometerstandClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // The question stays open for as long as the user likes, so the row is checked afterwards. The
  // order of the two conditions matters: IsNogGebonden has to be asked after the answer has come
  // in.
  if (!Vraag("Wil je deze stand terug op 0 zetten?") || !IsNogGebonden(r)) return;
  if (!IsStapModusVan(r)) {
    r->Kilometers = 0;
    r->KilometersDagStart() = 0;
  } else {
    r->Rijtijd() = 0;
    r->RijtijdDagStart = 0;
  }
  ToonTellers();
  // The day counter is reset as well, so that its starting points agree with the total that has
  // just been cleared.
  spb_dagtellerClick();
}

void Tf_lory::mb_wijzigkmClick() {
  // The stored kilometres are not what the label shows in step mode, so there is nothing to edit
  // there.
  if (!Lok || IsStapModusVan(Lok)) return;
  spn_wijzigkm->setValue(std::max(0.0, Lok->Kilometers));
  lbl_kilometers->setVisible(false);
  spn_wijzigkm->setVisible(true);
  spn_wijzigkm->setFocus();
}

void Tf_lory::BewaarKilometerstand() {
  // isVisibleTo tells whether the edit box has been opened, even while the window itself is not on
  // screen. Once the box is hidden again further calls do nothing, so a value is stored once for
  // each edit.
  if (!spn_wijzigkm->isVisibleTo(this)) return;
  spn_wijzigkm->setVisible(false);
  lbl_kilometers->setVisible(true);
  if (!Lok) return;
  Lok->Kilometers = spn_wijzigkm->value();
  // The start of the day may not lie above the total, or the distance of the day would become
  // negative. With a start of 120.0 and a new total of 100.0 the start becomes 100.0 too.
  if (Lok->KilometersDagStart() > Lok->Kilometers) Lok->KilometersDagStart() = Lok->Kilometers;
  ToonTellers();
}

void Tf_lory::mb_schoontijdClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  if (!Vraag("Wil je de gereden tijd terug op 0 zetten?") || !IsNogGebonden(r)) return;
  r->Rijtijd() = 0;
  r->RijtijdDagStart = 0;
  ToonTellers();
}

void Tf_lory::mb_remwegClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  std::string tekst = "Hoe lang is de remweg in combinatie met de\nmassasimulatie van het treintype.\n";
  // Steps are counted from 1 and the table is read for at most 31 of them, even when the
  // locomotive has more.
  const int stappen = std::min(u_lok::GeefAantalStappen(r), 31);
  for (int s = 1; s <= stappen; ++s) {
    char stap[16];
    std::snprintf(stap, sizeof stap, "%2d", s);
    // The stored braking distance is in tenths of a centimetre: 425 is shown as "42.5 cm". The
    // step number serves directly as index, so entry 0 is not listed.
    tekst += "\nStap: " + std::string(stap) + " (" + std::to_string(u_lok::GeefStapSnelheid(r, s)) + "km/u) : " +
             Trim(Formaat("%5.1f", r->RemWegen()[static_cast<size_t>(s)] * 0.1)) + " cm";
  }
  platform::ToonMelding(tekst);
}

void Tf_lory::mb_autorijtijdClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  if (!Vraag("Wil je de rijtijd en rijafstand weer resetten ivm automatisch rijden naar afnamepunt?",
             platform::BerichtSoort::Informatie) ||
      !IsNogGebonden(r))
    return;
  r->AfnameStatus = 0;
  const double tijd = GeefAfnamepuntWaarde(*r, 2);
  const double rijtijd = std::max(0.0, r->Rijtijd()) + tijd;
  // Turns a duration into a moment on the driving time counter: at 5000 seconds driven and a
  // duration of 3600 the limit becomes 8600. No duration, or a sum that would not fit in an
  // int32_t, gives the highest value, which in practice is not reached. The size test must come
  // before the conversion.
  r->AfnameRijtijd = tijd <= 0 || rijtijd >= u_lok::kMaxInt ? u_lok::kMaxInt : static_cast<int32_t>(std::lround(rijtijd));
  const double afstand = GeefAfnamepuntWaarde(*r, 3);
  // The same idea for the distance, counted from the present kilometres. Without a set distance
  // the limit is so high that it does not take effect.
  r->AfnameAfstand = afstand <= 0 ? 2147483647.0 : std::max(0.0, r->Kilometers) + afstand;
}

void Tf_lory::ToonAfgelegdeRoute(size_t Aantal) {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // BlokHistorie2 has precedence, and BlokHistorie is used only when that one is empty. Clearing
  // the route therefore has to empty both, or the other list would turn up here.
  const std::string& lijst = !r->BlokHistorie2.empty() ? r->BlokHistorie2 : r->BlokHistorie;
  // The lists hold block numbers: a number no longer a block is left out.
  const std::string tekst = AfgelegdeRoute(lijst, Aantal, [this](int Nummer) {
    return mdi_ && mdi_->ZoekBlokOpNummer(Nummer) != nullptr;
  });
  platform::Bericht("Door welke blokken is de locomotief gereden: \n" + tekst, platform::BerichtSoort::Informatie,
                    platform::mbOK);
}

void Tf_lory::mb_schoonrouteClick() {
  if (!Lok) return;
  Lok->BlokHistorie.clear();
  Lok->BlokHistorie2.clear();
  Lok->RegelTekstC.clear();
}

// ---- Destination ----

void Tf_lory::ToonBestemming() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // The heading follows from whether a fixed route is attached, while the block number below also
  // depends on whether the locomotive is really running on it. The two can differ for a moment.
  const bool actief = r->VasteRoute != nullptr;
  ZetTekstL(lbl_naarkop, actief ? "Treinrouteblok" : "Onderweg naar blok");
  std::string naar;
  bool item = false;
  // A fixed route with a target block comes first. Otherwise an automatically driven locomotive
  // shows its destination, and in the remaining cases the field is empty. VasteRouteIndex counts
  // from 0 and is shown from 1, so index 0 reads "(Rgl:1)".
  if (r->RouteDoelBlok() && u_lok::IsOpVasteTreinroute(r)) {
    naar = std::to_string(r->RouteDoelBlok()->Nummer);
    ZetTekstL(lbl_dvhergl, "(Rgl:" + std::to_string(r->VasteRouteIndex + 1) + ")");
    item = true;
  } else if (u_lok::IsAutomatisch(r)) {
    if (u_varrdn::TBlok* b = u_lok::GeefBestemming(r)) naar = std::to_string(b->Nummer);
  }
  ZetTekstL(lbl_naarblok, naar);
  if (lbl_dvhergl->isVisibleTo(this) != item) lbl_dvhergl->setVisible(item);
}

void Tf_lory::ToonRoutegegevens() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  const QString act = r->VasteRoute ? platform::NaarQString(r->VasteRoute->omschrijving) : QString();
  if (edt_vdienstact->text() != act) edt_vdienstact->setText(act);
  // Stopping after the last item has a meaning only for a route that repeats, so for other routes
  // the box is disabled and unticked.
  const bool herhalend = u_lok::IsHerhalendeVasteTreinroute(*r);
  chk_stopnalaatste->setEnabled(herhalend);
  if (!herhalend && chk_stopnalaatste->isChecked()) {
    const QSignalBlocker stil(chk_stopnalaatste);
    chk_stopnalaatste->setChecked(false);
  }
  spb_stopvdienst->setEnabled(u_lok::IsOpVasteTreinroute(r));
}

void Tf_lory::mb_schoonitemClick() {
  if (Lok) u_lok::ZetNaarBlok(Lok, nullptr, false);
}

void Tf_lory::mb_zoekrouteClick() {
  if (!Lok) return;
  if (u_varrdn::TBlok* naar = u_lok::GeefBestemming(Lok)) u_lok::LokDiensten().ZoekRoute(*Lok, naar, 0, nullptr);
}

void Tf_lory::chk_wachtinblokClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig) return;
  r->WachtInBlok = chk_wachtinblok->isChecked();
  // A waiting locomotive can have its own block as destination. When waiting ends that destination
  // is cleared, while a destination in another block is left alone.
  if (!r->WachtInBlok && r->NaarBlok && r->NaarBlok == u_lok::GeefHuidigBlok(r)) u_lok::ZetNaarBlok(r, nullptr, false);
}

void Tf_lory::lbl_naarblokMouseDown() {
  u_lok::TLokRij* r = Lok;
  // Dragging the destination away is possible only when the locomotive stands in a known block and
  // has a previous one, is not on a fixed route, and has no alternative destination. The drag
  // carries the LokId, so that the drop can be matched to this locomotive.
  if (!r || !u_lok::GeefHuidigBlok(r) || !u_lok::GeefVorigBlok(r) || u_lok::IsOpVasteTreinroute(r) ||
      r->AltBestemming)
    return;
  StartSleep(lbl_naarblok, {u_sleep::TSleepBron::NaarBlok, r->LokId});
}

bool Tf_lory::lbl_naarblokDragOver(const u_sleep::TSleep& Sleep) const {
  // The label accepts just its own destination back: the same kind of drag, the same locomotive,
  // and a number that is still shown. The drop then clears the destination.
  return Lok && Sleep.Bron == u_sleep::TSleepBron::NaarBlok && Sleep.Id == Lok->LokId &&
         !lbl_naarblok->text().isEmpty() && u_lok::GeefVorigBlok(Lok);
}

void Tf_lory::lbl_naarblokDragDrop(const u_sleep::TSleep& Sleep) {
  if (lbl_naarblokDragOver(Sleep)) u_lok::ZetNaarBlok(Lok, nullptr, false);
}

// ---- Variable train routes ----

void Tf_lory::ZetTreinroutes(const std::vector<u_f_mdi::TTreinrouteKeuze>& Keuzes) {
  // The base class stores the choices in Treinroutes first; the filling below reads them from
  // there.
  TRijwindow::ZetTreinroutes(Keuzes);
  VulVariabeleRoutes();
}

void Tf_lory::VulVariabeleRoutes() {
  // The old value is put back afterwards instead of false, so that a caller that was already busy
  // stays protected when this method returns.
  const bool wasBezig = Bezig;
  Bezig = true;
  {
    const QSignalBlocker stil(chk_dienstrgl);
    chk_dienstrgl->clear();
    RouteIds.clear();
    RouteVlaggen.clear();
    for (const u_f_mdi::TTreinrouteKeuze& k : Treinroutes) {
      VinkItem(chk_dienstrgl, k.Tekst, k.Id);
      // RouteIds runs parallel to the rows of the list, and RouteVlaggen to the general rows only.
      // AlgemeneRoutes marks where those end; the rows after it belong to the train type and are
      // replaced by VulTreintypeRoutes.
      RouteIds.push_back(k.Id);
      RouteVlaggen += k.Vlag;
    }
    AlgemeneRoutes = Treinroutes.size();
  }
  Bezig = wasBezig;
  // Has to run before the list of the locomotive is cleaned up, because it adds the ids of the
  // train type's routes to RouteIds. Otherwise a ticked route of the train type would be dropped.
  // With RouteIds 3 and 7, a list of "3" and "9" keeps just "3".
  VulTreintypeRoutes();
  // A route the main window no longer offers, nor the train type, is
  // dropped from the loco's list.
  if (Lok)
    std::erase_if(Lok->Dienstregelingen, [this](const std::string& id) {
      const std::optional<int32_t> n = veldlezer::AlsGetal(id);
      return !n || std::find(RouteIds.begin(), RouteIds.end(), *n) == RouteIds.end();
    });
}

void Tf_lory::VulTreintypeRoutes() {
  const bool wasBezig = Bezig;
  Bezig = true;
  {
    const QSignalBlocker stil(chk_dienstrgl);
    while (static_cast<size_t>(chk_dienstrgl->count()) > AlgemeneRoutes) delete chk_dienstrgl->takeItem(chk_dienstrgl->count() - 1);
    // Cuts the ids back to the general part, just as the loop above does with the rows, so that
    // the two stay the same length.
    RouteIds.resize(std::min(RouteIds.size(), AlgemeneRoutes));
    if (Lok) {
      for (const auto& item : Lok->TypeVarRoutes) {
        // The route may have gone since the train type was read.
        const u_varfil::TFileDrgl* route =
            item.Route ? u_varfil::ZoekRecord(item.Route->id, u_varfil::LijstDrgl) : nullptr;
        // The record found under the id must also be the very record that the train type refers
        // to. A new record that happens to carry the same id is not accepted in its place.
        if (!route || route != item.Route) continue;
        RouteIds.push_back(route->id);
        VinkItem(chk_dienstrgl, "(T) " + route->omschrijving, route->id);
      }
    }
  }
  Bezig = wasBezig;
  ToonVariabeleRouteVinkjes();
}

void Tf_lory::ToonVariabeleRouteVinkjes() {
  if (!Lok) return;
  // Setting the ticks raises itemChanged, which would run chk_dienstrglClickCheck for each row
  // that changes.
  const QSignalBlocker stil(chk_dienstrgl);
  for (int i = 0; i < chk_dienstrgl->count() && static_cast<size_t>(i) < RouteIds.size(); ++i) {
    const std::string id = std::to_string(RouteIds[static_cast<size_t>(i)]);
    const bool aan = std::find(Lok->Dienstregelingen.begin(), Lok->Dienstregelingen.end(), id) !=
                     Lok->Dienstregelingen.end();
    ZetVink(chk_dienstrgl->item(i), aan);
  }
}

void Tf_lory::chk_dienstrglClickCheck(int Index) {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig || Index < 0 || static_cast<size_t>(Index) >= RouteIds.size()) return;
  const int32_t id = RouteIds[static_cast<size_t>(Index)];
  const std::string tekst = std::to_string(id);
  const bool aan = chk_dienstrgl->item(Index)->checkState() == Qt::Checked;
  // Rows from the train type have no entry in RouteVlaggen and count as '0', a route without a
  // start block.
  const char vlag = static_cast<size_t>(Index) < RouteVlaggen.size() ? RouteVlaggen[static_cast<size_t>(Index)] : '0';
  auto& lijst = r->Dienstregelingen;
  const bool aanwezig = std::find(lijst.begin(), lijst.end(), tekst) != lijst.end();
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  // itemChanged also comes for changes other than the tick. By comparing the tick with the list of
  // the locomotive, just a real change leads to new restrictions.
  if (aan && !aanwezig) {
    // One route with a start block at a time.
    if (r->VarRouteBlok && vlag == '1' && r->VarRouteId != id) std::erase(lijst, std::to_string(r->VarRouteId));
    // A locomotive that waits at step 0 with its own block as destination is released from that
    // destination when a route with a start block is ticked.
    if (r->WachtInBlok && vlag == '1' && u_lok::GeefHuidigeStap(*r) == 0 && r->NaarBlok &&
        r->NaarBlok == u_lok::GeefHuidigBlok(r))
      u_lok::ZetNaarBlok(r, nullptr, false);
    lijst.push_back(tekst);
    // The restrictions are derived from the ticked routes, so they are rebuilt after the list has
    // changed and not before.
    ld.BouwBeperkingen(*r);
  } else if (!aan && aanwezig) {
    std::erase(lijst, tekst);
    ld.BouwBeperkingen(*r);
  }
  if (!IsNogGebonden(r)) return;
  ld.SchrijfDienstregelingen(*r);
  // Posted instead of called, so the route window handles the change later, after this click has
  // been dealt with.
  if (mdi_ && mdi_->f_drgl) platform::PostMessage(mdi_->f_drgl.data(), WM_LokRoutesGewijzigd);
  // Ticking a route with a start block can have removed another one from the list above; this
  // takes the tick off that row as well.
  ToonVariabeleRouteVinkjes();
}

// ---- Fixed train routes ----

void Tf_lory::VulVasteRoutes() {
  const bool wasBezig = Bezig;
  Bezig = true;
  {
    const QSignalBlocker stil(chk_vdienst);
    chk_vdienst->clear();
    if (Lok && u_varfil::LijstDvhe) {
      const std::string eigen = std::to_string(Lok->LokId);
      for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
        const u_varfil::TFileDvhe* d = u_varfil::LijstDvhe->Records(i);
        // A route is listed when it is meant for all locomotives or when its own list names this
        // one. Items are numbered from 1 and compared whole, so locomotive 1 does not match an
        // item "12".
        bool voorMij = d->vooralle;
        for (int n = 1; !voorMij && n <= U_basis::TelItems(d->alleenvoor); ++n)
          voorMij = U_basis::GeefItem(n, d->alleenvoor) == eigen;
        if (voorMij) VinkItem(chk_vdienst, d->omschrijving, d->id);
      }
    }
  }
  Bezig = wasBezig;
  ToonVasteRouteVinkjes();
}

void Tf_lory::ToonVasteRouteVinkjes() {
  if (!Lok) return;
  const QSignalBlocker stil(chk_vdienst);
  for (int i = 0; i < chk_vdienst->count(); ++i) {
    const std::string id = std::to_string(chk_vdienst->item(i)->data(Qt::UserRole).toInt());
    bool aan = false;
    // The locomotive keeps its route ids as text, so the id of the row is turned into text before
    // comparing.
    for (const auto& item : Lok->VasteRoutes)
      if (item.Id == id) aan = true;
    ZetVink(chk_vdienst->item(i), aan);
  }
}

void Tf_lory::chk_vdienstClickCheck(int Index) {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig || Index < 0 || Index >= chk_vdienst->count()) return;
  QListWidgetItem* item = chk_vdienst->item(Index);
  const int32_t id = item->data(Qt::UserRole).toInt();
  const bool aan = item->checkState() == Qt::Checked;
  // The list holds ids: the route is looked up again before it is used.
  u_varfil::TFileDvhe* route = u_varfil::ZoekRecord(id, u_varfil::LijstDvhe);
  if (!route) {
    {
      // The tick is taken back without a signal, or this handler would run again for the same
      // deleted route.
      const QSignalBlocker stil(chk_vdienst);
      item->setCheckState(Qt::Unchecked);
    }
    platform::Bericht("Vaste treinroute is inmiddels verwijderd!", platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  const std::string tekst = std::to_string(id);
  auto& lijst = r->VasteRoutes;
  auto gevonden = std::find_if(lijst.begin(), lijst.end(), [&](const auto& i) { return i.Id == tekst; });
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  if (aan) {
    // The route is added once, also when it was already in the list. The iterator is not used
    // again after push_back, which can move the elements.
    if (gevonden == lijst.end()) lijst.push_back({tekst, route});
    // The route is taken off the list of finished routes before it is started, so that it does not
    // count as finished while it runs anew.
    U_basis::VerwijderItemWaarde(r->AfgelopenRoutes, tekst);
    ld.StartVasteTreinroute(*r, route);
  } else if (gevonden != lijst.end()) {
    // Unticking takes the route off the list of the locomotive. Ending a route that is running is
    // the work of spb_stopvdienstClick.
    lijst.erase(gevonden);
  }
  if (!IsNogGebonden(r)) return;
  ld.SchrijfVasteTreinroutes(*r);
  if (u_varrdn::TBlok* b = u_lok::GeefHuidigBlok(r)) b->ToonStatus();
  // Sent only in network mode and only for a route with a network id; 0 means that it has none.
  // The last argument is 1 for a tick and 0 for taking it off.
  if (u_varia::NetwerkModus && mdi_ && route->netwerkid != 0)
    mdi_->Treinroutes().StuurVasteRouteStap(route->netwerkid, r->DecoderAdres, aan ? 1 : 0);
}

void Tf_lory::spb_stopvdienstClick() {
  if (!Lok) return;
  // Disabled at once, so that a second click cannot end the route again. ToonRoutegegevens at the
  // end decides whether the button comes back.
  spb_stopvdienst->setEnabled(false);
  u_lok::BeeindigVasteTreinroute(*Lok, u_lok::kRouteVerwijderen | u_lok::kRouteOnthouden);
  if (!IsNogGebonden(Lok)) return;
  ToonVasteRouteVinkjes();
  ToonRoutegegevens();
}

void Tf_lory::chk_stopnalaatsteClick() {
  // This choice is kept by the main window and not in the locomotive's row; LaadPaginaGegevens
  // reads it back from there.
  if (Lok && !Bezig && mdi_) mdi_->LokRijenDeel().ZetStopNaLaatste(Lok, chk_stopnalaatste->isChecked());
}

// ---- Manual train routes ----

void Tf_lory::VulHandroutes() {
  const QSignalBlocker stil(cmb_handroute);
  cmb_handroute->clear();
  cmb_handroute->addItem(QStringLiteral("N.v.t."), 0);
  int keuze = 0;
  if (u_varfil::LijstHatr)
    for (int i = 0; i < u_varfil::LijstHatr->Count(); ++i) {
      const u_varfil::TFileHatr* h = u_varfil::LijstHatr->Records(i);
      cmb_handroute->addItem(platform::NaarQString(h->omschrijving), h->id);
      // The row has just been added, so its index is the count minus one. Without a match the
      // choice stays on "N.v.t.".
      if (Lok && Lok->Handroute == h) keuze = cmb_handroute->count() - 1;
    }
  cmb_handroute->setCurrentIndex(keuze);
  if (Lok)
    rbt_handmatig->setVisible(u_varia::Uitgebreid && u_varfil::LijstHatr && u_varfil::LijstHatr->Count() > 0);
}

void Tf_lory::but_startClick() {
  u_lok::TLokRij* r = Lok;
  const int index = cmb_handroute->currentIndex();
  if (!r || index <= 0) return;
  u_varfil::TFileHatr* route = u_varfil::ZoekRecord(cmb_handroute->itemData(index).toInt(), u_varfil::LijstHatr);
  if (!route) return;
  // The points are separated by character 1B and the parts of one point by 1C. The first cut takes
  // the first point and the second cut its first part, which is the key for GeefHandpunt. Both
  // cuts work on copies, so the record keeps its text.
  std::string rest = route->punten;
  std::string punt = U_basis::KnipEersteItem(rest, "\x1B");
  punt = U_basis::KnipEersteItem(punt, "\x1C");
  u_bnvar::THandPunt* handpunt = mdi_ ? mdi_->GeefHandpunt(punt) : nullptr;
  if (!handpunt) {
    Fout("Eerste punt uit de handmatige straat komt niet meer voor");
    return;
  }
  auto* extra = dynamic_cast<u_f_baov::THandPuntExtra*>(handpunt);
  // A start point with a block requires the locomotive to stand in that block. A point of another
  // kind, or one without a block, sets no such condition.
  if (extra && extra->Blok && extra->Blok != u_lok::GeefHuidigBlok(r)) {
    Fout("Deze handmatige treinroute start vanuit blok " + std::to_string(extra->Blok->Nummer) +
         ". De locomotief staat niet in dit blok.");
    return;
  }
  u_lok::StartHandmatigeRoute(r, route);
}

void Tf_lory::ToonHandrouteOpdracht() {
  if (!Lok) return;
  // While the next point is still waiting for its turnouts, the text tells so instead of giving
  // the order.
  const bool wacht = Lok->Handroute && Lok->VolgendHandpunt && Lok->VolgendHandpunt->Wachtend;
  const QString tekst = wacht ? QStringLiteral("Wisselstraat nog niet gezet") : platform::NaarQString(Lok->HandrouteOpdracht);
  // setPlainText puts the cursor and the scroll position back to the start, so the same text is
  // not set twice.
  if (mem_opdracht->toPlainText() != tekst) mem_opdracht->setPlainText(tekst);
}

void Tf_lory::mem_opdrachtDblClick() {
  if (Lok) u_lok::VerwerkHandmatigeRoute(Lok);
}

// ---- Group "Divers" ----

void Tf_lory::ToonTreintypeTekst() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  std::string tekst;
  // While shunting the train type has been replaced, so the field points to the option instead of
  // naming a type. Otherwise the type is looked up by id, and an unknown id leaves the name empty.
  if (r->Rangeren && u_varia::Rangeer != 0) {
    tekst = "Op eerste tabblad staat optie 'rangeren' aan.";
  } else {
    const u_varfil::TFileType* type = u_varfil::ZoekRecord(r->TreintypeId, u_varfil::LijstType);
    tekst = type ? type->omschrijving : std::string();
    if (r->TreinStel) tekst += " (treinstel!)";
  }
  const QString t = platform::NaarQString(tekst);
  if (edt_info->text() != t) edt_info->setText(t);
}

void Tf_lory::spn_treinlengteChange() {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig) return;
  // The spin box runs from 0 to 9999, which fits in 16 bits.
  const auto waarde = static_cast<uint16_t>(spn_treinlengte->value());
  if (waarde == r->TreinLengte) return;
  r->TreinLengte = waarde;
  // The restrictions are rebuilt only when they depend on the length and were made for another
  // length than this one.
  if (r->LengteAfhankelijk && r->BeperkingenLengte != waarde) u_lok::LokDiensten().BouwBeperkingen(*r);
  if (!IsNogGebonden(r)) return;
  ToonLengteTekst();
  // The leader's page can list the lengths of its followers, so the leader is marked for a refresh
  // too.
  if (IsVolgLoc(r) && r->Leider) r->Leider->Wijzig = true;
}

void Tf_lory::ToonLengteTekst() {
  if (!Lok) return;
  if (u_varia::LengteIncLoc) {
    ZetTekstL(lbl_lengte, "cm");
    lbl_lengte->setToolTip(QStringLiteral("Lengte inclusief locomotief"));
  } else {
    // When lengths are kept without the locomotive, the label adds the total that GeefTreinlengte
    // works out, beside the number the user types in.
    ZetTekstL(lbl_lengte, "(tot:" + std::to_string(u_lok::LokDiensten().GeefTreinlengte(*Lok)) + ") cm");
    lbl_lengte->setToolTip(QStringLiteral("Lengte exclusief locomotief"));
  }
}

void Tf_lory::spn_snelpmChange() {
  if (!Lok || Bezig || !IsStapModusVan(Lok)) return;
  Lok->ZetGewensteStapCorrectie(static_cast<int8_t>(spn_snelpm->value()));
  // The new correction changes the speed that belongs to a step, so the speed is calculated again
  // and sent. In other modes the correction is not used and the method has already returned.
  Lok->SnelheidHerberekenen = true;
  Lok->Zenden = true;
  ToonSnelheden();
}

void Tf_lory::chk_trekduwClick() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  // Stored first, since the light mode and the restrictions are worked out from the locomotive's
  // row below and have to see the new value.
  r->TrekDuw = chk_trekduw->isChecked();
  r->Wijzig = true;
  u_lok::LokDiensten().BepaalLichtModus(*r);
  if (IsVolgLoc(r) && r->Leider) r->Leider->Wijzig = true;
  if (!Bezig) u_lok::LokDiensten().BouwBeperkingen(*r);
}

void Tf_lory::chk_geheledetectieClick() {
  if (Lok && !Bezig) Lok->GeheleDetectie = chk_geheledetectie->isChecked();
}

void Tf_lory::but_lengtesaveClick() {
  // Without a block there is no place to save the train, and a length of 0 is not saved. Mode 1 of
  // BewaarTreinInBlok saves, and mode 2 in but_lengteloadClick loads.
  if (!Lok || !u_lok::GeefHuidigBlok(Lok) || Lok->TreinLengte == 0) return;
  but_lengtesave->setEnabled(false);
  u_lok::LokDiensten().BewaarTreinInBlok(*Lok, 1);
}

void Tf_lory::but_lengteloadClick() {
  if (!Lok || !u_lok::GeefHuidigBlok(Lok)) return;
  but_lengteload->setEnabled(false);
  u_lok::LokDiensten().BewaarTreinInBlok(*Lok, 2);
  // Loading changes the data of the train, so the window is marked for a refresh, provided the
  // locomotive is still bound to it.
  if (IsNogGebonden(Lok)) Lok->Wijzig = true;
}

void Tf_lory::but_extravoorClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || !mdi_) return;
  const auto& lijst = mdi_->VerhoogdeVoorrang;
  // The front of the list is the highest priority, so for the locomotive already there nothing is
  // left to do but tell the user.
  if (!lijst.empty() && lijst.front() == r) {
    platform::Bericht("Deze locomotief heeft reeds de hoogste voorrang!", platform::BerichtSoort::Informatie,
                      platform::mbOK);
    return;
  }
  // Inserted in front, or moved there; the main window logs and refreshes
  // the priority window.
  mdi_->LokRijenDeel().ZetVerhoogdeVoorrang(r, true);
}

void Tf_lory::but_infoClick() {
  if (Lok && mdi_) mdi_->ToonLokInfo(Lok);
}

void Tf_lory::pag_diversChange(int Index) {
  // The number follows from the tab's position, hidden tabs included: the third tab, index 2,
  // gives 66200. Moving or inserting a tab shifts the numbers after it.
  if (mdi_) mdi_->VoegHelpContextToe(66000 + 100 * Index);
  if (Index == 0 && Lok) ZetStartAutomatisch();
}

// ---- Page "Functies" ----

void Tf_lory::BouwFuncties() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  const QListWidgetItem* oud = lst_funcstuurloc->currentItem();
  // The selection is remembered by its letter, as clear deletes the items themselves.
  const QString oudeLetter = oud ? oud->data(Qt::UserRole).toString() : QString();
  const QSignalBlocker stil1(lst_functies);
  const QSignalBlocker stil2(lst_funcstuurloc);
  lst_functies->clear();
  lst_funcstuurloc->clear();
  for (const auto& [sleutel, f] : r->Functies) {
    if (!f) continue;
    const char letter = f->Letter;
    // The same letter ranges as in FunctieLabel: '4' to '7' and the capitals belong to the
    // locomotive, the small letters to the cab car.
    const bool loc = (letter >= '4' && letter <= '7') || (letter >= 'A' && letter < 'A' + 28);
    const bool stuur = letter >= 'a' && letter < 'a' + 28;
    if (f->Aansturen()) {
      bool tonen = loc;
      if (stuur) {
        const size_t n = static_cast<size_t>(letter - 'a' + 1);
        // A cab car function gets a row here only when it is linked. StuurstandFuncties has one
        // character per small letter, with '@' for no link: in "A@B" function 'a' is linked to A,
        // 'b' is not linked, and 'c', with n = 3, is linked to B.
        tonen = r->StuurstandFuncties.size() >= n && r->StuurstandFuncties[n - 1] != '@';
      }
      if (tonen) {
        // The row gets just its letter here; ToonFuncties below adds the text, and does so again
        // whenever a function goes on or off.
        auto* item = new QListWidgetItem(lst_functies);
        item->setData(Qt::UserRole, QString(QChar(letter)));
      }
    }
    // This list shows the cab car functions whether they are linked or not, because it is the
    // place where the link is made.
    if (stuur) {
      auto* item = new QListWidgetItem(
          platform::NaarQString(FunctieLabel(letter, false) + ": " + f->Omschrijving), lst_funcstuurloc);
      item->setData(Qt::UserRole, QString(QChar(letter)));
    }
  }
  for (int i = 0; i < lst_funcstuurloc->count(); ++i)
    if (lst_funcstuurloc->item(i)->data(Qt::UserRole).toString() == oudeLetter) lst_funcstuurloc->setCurrentRow(i);
  ToonFuncties();
  // The signals of both lists were blocked during the rebuild, so the work of their handlers is
  // done by hand: first the link of the selected cab car function, then the details of the
  // selected function.
  KoppelStuurstandFunctie(-1);
  lst_functiesClick();
}

// Looks the function up by its letter at each call instead of keeping a pointer, so a rebuilt
// function table leaves no old pointer behind. A result other than null also means that Lok is
// set, and the callers that write to Lok rely on this.
u_lok::TLokFunc* Tf_lory::GekozenFunctie() const {
  const QListWidgetItem* item = lst_functies->currentItem();
  if (!Lok || !item) return nullptr;
  const QString letter = item->data(Qt::UserRole).toString();
  return letter.isEmpty() ? nullptr : u_lok::ZoekFunctie(Lok, std::string(1, static_cast<char>(letter[0].unicode())));
}

void Tf_lory::ToonFuncties() {
  if (!Lok) return;
  for (int i = 0; i < lst_functies->count(); ++i) {
    QListWidgetItem* item = lst_functies->item(i);
    const QString letter = item->data(Qt::UserRole).toString();
    const u_lok::TLokFunc* f =
        letter.isEmpty() ? nullptr : u_lok::ZoekFunctie(Lok, std::string(1, static_cast<char>(letter[0].unicode())));
    if (!f) continue;
    const QString tekst = platform::NaarQString(FunctieLabel(f->Letter, u_varia::IsWdqDatabase) +
                                                (f->Aan ? ": (=aan) " : ": (=uit) ") + f->Omschrijving);
    if (item->text() != tekst) item->setText(tekst);
  }
  if (const u_lok::TLokFunc* f = GekozenFunctie()) {
    // A function can also be switched outside this page, so the box follows the real state. The
    // text of a row reads, for example, "L1: (=aan) " followed by the description.
    if (chk_funcaan->isChecked() != f->Aan) {
      const QSignalBlocker stil(chk_funcaan);
      chk_funcaan->setChecked(f->Aan);
    }
    ToonFunctieStatus();
  }
}

void Tf_lory::lst_functiesClick() {
  const bool wasBezig = Bezig;
  Bezig = true;
  u_lok::TLokFunc* f = GekozenFunctie();
  const bool massothHand = Lok && u_varia::DigitaalSysteem == u_systemen::kMassoth && Lok->MassothStatus == 2;
  if (!f) {
    edt_funcoms->clear();
    chk_funcaan->setChecked(false);
    cmb_funcgedrag->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{chk_funcaan, cmb_funcgedrag, but_activeer}) w->setEnabled(false);
  } else {
    edt_funcoms->setText(platform::NaarQString(f->Omschrijving));
    // A stored value above 3 is shown as "Nooit", the last row.
    cmb_funcgedrag->setCurrentIndex(std::min<int>(f->Richting(), 3));
    chk_funcaan->setChecked(f->Aan);
    const int g = f->Gedrag();
    // Gedrag decides which control works: 0 the tick box, 1 the button, and 2, 4 and 5 the
    // direction choice. With 6 the direction choice works together with the button for a toggle
    // function, or with the tick box otherwise. Massoth status 2 disables all three.
    chk_funcaan->setEnabled(!massothHand && (g == 0 || (g == 6 && !f->Toggle())));
    cmb_funcgedrag->setEnabled(!massothHand && (g == 2 || g == 4 || g == 5 || g == 6));
    but_activeer->setEnabled(!massothHand && (g == 1 || (g == 6 && f->Toggle())));
  }
  // -1 is neither pressed nor released, so the first press or release after a new selection is not
  // taken for a repeat.
  LaatsteActivering = -1;
  ToonFunctieStatus();
  Bezig = wasBezig;
}

void Tf_lory::ToonFunctieStatus() {
  const u_lok::TLokFunc* f = GekozenFunctie();
  const bool aan = f && f->Aan;
  const QString stijl = aan ? QStringLiteral("background-color: yellow") : QStringLiteral("background-color: white");
  if (shp_func->styleSheet() != stijl) shp_func->setStyleSheet(stijl);
  // The mark appears when the function is switched on while Extra is false, which the tooltip
  // describes as on but not active at this moment.
  const bool nietActief = f && f->Aan && !f->Extra;
  if (ima_func->isVisibleTo(this) != nietActief) ima_func->setVisible(nietActief);
}

void Tf_lory::BewaarFunctieDetail() {
  if (Bezig) return;
  u_lok::TLokFunc* f = GekozenFunctie();
  if (!f) return;
  f->Aan = chk_funcaan->isChecked();
  // With nothing selected the index is -1. The stored direction is then kept, as -1 would turn
  // into 255.
  if (cmb_funcgedrag->currentIndex() >= 0) f->Richting() = static_cast<uint8_t>(cmb_funcgedrag->currentIndex());
  Lok->FunctiesGewijzigd = true;
  Lok->Zenden = true;
  ToonFuncties();
}

void Tf_lory::cmb_funcgedragChange() {
  if (Bezig) return;
  u_lok::TLokFunc* f = GekozenFunctie();
  if (!f || cmb_funcgedrag->currentIndex() < 0) return;
  f->Richting() = static_cast<uint8_t>(cmb_funcgedrag->currentIndex());
  Lok->FunctiesGewijzigd = true;
  ToonFunctieStatus();
}

void Tf_lory::ActiveerFunctie(bool Indrukken) {
  if (!Lok || Bezig) return;
  const int stand = Indrukken ? 1 : 0;
  // The same position twice in a row is ignored, so one press leads to one switching order.
  if (stand == LaatsteActivering) return;
  LaatsteActivering = stand;
  u_lok::TLokFunc* f = GekozenFunctie();
  if (!f) return;
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  const std::string letter(1, f->Letter);
  const bool toggle = f->Toggle();
  auto plan = [&](bool Aan, int64_t Ms) { ld.PlanFunctieSchakeling(*Lok, letter + (Aan ? "a" : "u") + ld.MaakTijdCode(Ms), toggle); };
  // A toggle function reacts to the press alone and goes to the opposite state. With a duration a
  // second order is planned to go back: off with a duration of 3 gives on now and off after 3000.
  // The old state is kept in nu because the first order may already change it.
  if (toggle) {
    if (!Indrukken) return;
    if (f->Geluid() && mdi_ && mdi_->Model().IsGeenGeluid()) return;
    const bool nu = f->Aan;
    plan(!nu, 0);
    if (f->Tijdsduur() > 0) plan(nu, int64_t{f->Tijdsduur()} * 1000);
  } else if (f->Tijdsduur() <= 0) {
    // Without a duration a momentary function simply follows the button: on when pressed, off when
    // released.
    plan(Indrukken, 0);
  } else if (Indrukken && !f->Aan) {
    // With a duration the release does nothing, and a press while the function is already on is
    // ignored.
    plan(true, 0);
  }
}

// ---- Page "Stuurstand" ----

void Tf_lory::VulStuurstanden() {
  const bool wasBezig = Bezig;
  {
    const QSignalBlocker stil(cmb_stuurstand);
    cmb_stuurstand->clear();
    cmb_stuurstand->addItem(QStringLiteral("N.v.t."), 0);
    // On Dinamo the cab cars are offered only from version 30 on, and only for a locomotive with
    // protocol "DD". Without a locomotive the list then holds just "N.v.t.".
    const bool dinamoNee = u_varia::DigitaalSysteem == u_systemen::kDinamo &&
                           (u_varia::DinVersie < 30 || !Lok || Lok->Protocol != "DD");
    if (u_varfil::LijstStuu && !dinamoNee)
      for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
        const u_varfil::TFileStuu* s = u_varfil::LijstStuu->Records(i);
        cmb_stuurstand->addItem(platform::NaarQString(s->omschrijving), s->id);
      }
  }
  Bezig = wasBezig;
  ToonPagina(tab_stuurstand, cmb_stuurstand->count() > 1);
  if (!Lok) return;
  ZetStuurstandKeuze();
  // The refill ran with signals blocked, so for "N.v.t." the handler is called by hand; it settles
  // what the locomotive still holds and what this page shows.
  if (cmb_stuurstand->currentIndex() == 0) cmb_stuurstandChange();
  if (Lok) Lok->Wijzig = true;
}

// A cab car the table no longer holds (deleted in its editor) is let go:
// compared by address only, the record is not read.
static bool IsBestaandeStuurstand(const u_varfil::TFileStuu* Stuurstand) {
  return Stuurstand && u_varfil::LijstStuu && u_varfil::LijstStuu->IndexOf(Stuurstand) >= 0;
}

void Tf_lory::ZetStuurstandKeuze() {
  if (!Lok) return;
  // Must come before the id is read below, since the pointer may refer to a deleted record. The
  // links go with it, and Wijzig2 asks for the function lists to be rebuilt.
  if (Lok->Stuurstand && !IsBestaandeStuurstand(Lok->Stuurstand)) {
    Lok->Stuurstand = nullptr;
    Lok->StuurstandFuncties.clear();
    Lok->Wijzig2 = true;
  }
  int keuze = 0;
  if (Lok->Stuurstand)
    for (int i = 1; i < cmb_stuurstand->count(); ++i)
      if (cmb_stuurstand->itemData(i).toInt() == Lok->Stuurstand->id) keuze = i;
  {
    const QSignalBlocker stil(cmb_stuurstand);
    cmb_stuurstand->setCurrentIndex(keuze);
  }
  // Refilling loses the selected row, so it is done only for another cab car. A filled list has at
  // least the "N.v.t." row, so a count of 0 means that it has not been filled yet.
  if (Lok->Stuurstand != HuidigeStuurstand || lst_funcstuur->count() == 0) {
    HuidigeStuurstand = Lok->Stuurstand;
    VulStuurstandFuncties();
  }
  const bool metAuto = Lok->Stuurstand != nullptr;
  chk_stuurandersom->setEnabled(metAuto);
  lst_funcstuur->setEnabled(metAuto);
  lst_funcstuurloc->setEnabled(metAuto);
  const QSignalBlocker stil(chk_stuurandersom);
  chk_stuurandersom->setChecked(metAuto && Lok->StuurstandOmgekeerd);
}

void Tf_lory::VulStuurstandFuncties() {
  const QSignalBlocker stil(lst_funcstuur);
  lst_funcstuur->clear();
  StuurstandLetters.clear();
  lst_funcstuur->addItem(QStringLiteral("N.v.t."));
  if (!IsBestaandeStuurstand(HuidigeStuurstand)) HuidigeStuurstand = nullptr;
  const u_varfil::TFileStuu* s = HuidigeStuurstand;
  if (!s) return;
  for (size_t i = 0; i < s->functie.size(); ++i)
    if (s->functie[i]) {
      lst_funcstuur->addItem(platform::NaarQString(s->functieoms[i]));
      // The letters run in step with the rows after "N.v.t.": row 1 belongs to the first letter.
      // If functions 0 and 2 exist, the letters are "AC", and row 2 is linked as C.
      StuurstandLetters += static_cast<char>('A' + i);
    }
}

void Tf_lory::cmb_stuurstandChange() {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig) return;
  const int index = cmb_stuurstand->currentIndex();
  u_varfil::TFileStuu* gekozen =
      index > 0 ? u_varfil::ZoekRecord(cmb_stuurstand->itemData(index).toInt(), u_varfil::LijstStuu) : nullptr;
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  if (gekozen != r->Stuurstand) {
    // A cab car belongs to one locomotive at a time, so it is first taken from the one that holds
    // it. That can reach other windows, hence the test that follows.
    if (gekozen && mdi_) mdi_->LokRijenDeel().OntkoppelStuurstand(gekozen);
    if (!IsNogGebonden(r)) return;
    // The old cab car is let go while the row still refers to it; after that the new one is filled
    // in. The links are then read for this pair of locomotive and cab car, as each pair has its
    // own.
    ld.VerwijderStuurstand(*r);
    r->Stuurstand = gekozen;
    r->StuurstandOmgekeerd = false;
    r->StuurstandFuncties.clear();
    if (gekozen) u_varfil::LeesLoSt(r->LokId, gekozen->id, r->StuurstandFuncties);
    HuidigeStuurstand = gekozen;
    VulStuurstandFuncties();
    r->Wijzig2 = true;
    if (gekozen) {
      r->StuurstandVersturen = true;
      ld.StuurStapNaarStuurstand(*r);
    }
  } else if (HuidigeStuurstand != r->Stuurstand) {
    // The locomotive keeps its cab car, but this page still shows another one: the function list
    // is brought up to date and the step is sent to the cab car again.
    HuidigeStuurstand = r->Stuurstand;
    VulStuurstandFuncties();
    if (r->Stuurstand) {
      r->StuurstandVersturen = true;
      ld.StuurStapNaarStuurstand(*r);
    }
  }
  if (!IsNogGebonden(r)) return;
  const bool metAuto = r->Stuurstand != nullptr;
  chk_stuurandersom->setEnabled(metAuto);
  lst_funcstuur->setEnabled(metAuto);
  lst_funcstuurloc->setEnabled(metAuto);
  if (!metAuto) {
    r->StuurstandOmgekeerd = false;
    const QSignalBlocker stil(chk_stuurandersom);
    chk_stuurandersom->setChecked(false);
  }
  KoppelStuurstandFunctie(-1);
}

void Tf_lory::KiesGeenStuurstand() {
  if (!Lok) {
    TRijwindow::KiesGeenStuurstand();
    return;
  }
  // When the row really changes this runs cmb_stuurstandChange, which does the letting go. The
  // code after it covers the case in which the row was already 0.
  cmb_stuurstand->setCurrentIndex(0);
  // Already on "N.v.t.": the change handler did not run.
  if (Lok && Lok->Stuurstand) {
    u_lok::LokDiensten().VerwijderStuurstand(*Lok);
    Lok->Stuurstand = nullptr;
    Lok->StuurstandFuncties.clear();
    Lok->Wijzig2 = true;
  }
  HuidigeStuurstand = nullptr;
  VulStuurstandFuncties();
}

void Tf_lory::chk_stuurandersomClick() {
  if (!Lok || Bezig || !Lok->Stuurstand) return;
  Lok->StuurstandOmgekeerd = chk_stuurandersom->isChecked();
  // The step is sent again right away, so that the cab car takes over the new direction without
  // waiting for a change of speed.
  Lok->StuurstandVersturen = true;
  u_lok::LokDiensten().StuurStapNaarStuurstand(*Lok);
}

void Tf_lory::KoppelStuurstandFunctie(int Index) {
  u_lok::TLokRij* r = Lok;
  const QListWidgetItem* item = lst_funcstuurloc->currentItem();
  if (!r || !r->Stuurstand || !item) return;
  const QString letter = item->data(Qt::UserRole).toString();
  if (letter.isEmpty()) return;
  const int n = letter[0].unicode() - 'a' + 1;
  if (n < 1) return;
  std::string& koppeling = r->StuurstandFuncties;
  // The links are stored by position, so a short text is filled up with '@' first: "A" becomes
  // "A@@" when function 'c' is selected. This must be done before the reference below is taken,
  // because resizing can move the characters.
  if (koppeling.size() < static_cast<size_t>(n)) koppeling.resize(static_cast<size_t>(n), '@');
  char& teken = koppeling[static_cast<size_t>(n - 1)];
  if (Index < 0) {
    // Show the link: '@', or a letter that this cab car does not have, selects "N.v.t.". Otherwise
    // the row is one more than the place among the letters, because row 0 is taken.
    const size_t plek = teken == '@' ? std::string::npos : StuurstandLetters.find(teken);
    const QSignalBlocker stil(lst_funcstuur);
    lst_funcstuur->setCurrentRow(plek == std::string::npos ? 0 : static_cast<int>(plek) + 1);
    return;
  }
  // The reverse of the step above: row 0 clears the link and row 1 takes the first letter.
  teken = Index == 0 || static_cast<size_t>(Index) > StuurstandLetters.size()
              ? '@'
              : StuurstandLetters[static_cast<size_t>(Index - 1)];
  u_varfil::SchrijfLoSt(r->LokId, r->Stuurstand->id, koppeling);
  r->Wijzig = true;
  // BouwFuncties decides by this link whether the function has a row in lst_functies, so the lists
  // have to be built again.
  r->Wijzig2 = true;
  r->Zenden = true;
  r->StuurstandVerstuurdeFuncties = "--";
}

// ---- Page "Tractie" ----

void Tf_lory::ToonTractie() {
  u_lok::TLokRij* r = Lok;
  if (!r) return;
  std::string tekst;
  std::string knop = "N.v.t.";
  // Role 1 is the leader of a combination and kVolgLoc a follower. The text, the button and the
  // visibility of the page all follow from these two.
  const bool leider = r->TractieRol == 1;
  const bool volg = IsVolgLoc(r);
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  if (leider) {
    tekst = "Deze locomotief is de baas voor het tractie rijden en de volgende locomotieven rijden als knecht mee:";
    for (const u_lok::TLokRij* k : r->Tractie) {
      if (!k) continue;
      tekst += "\n- " + k->Naam;
      // The separate lengths are shown only when lengths are kept without the locomotive.
      if (!u_varia::LengteIncLoc) tekst += " (lengte: " + std::to_string(k->TreinLengte) + " cm)";
    }
    tekst += "\n\n";
    tekst += ld.HeeftBovenleidingNodig(*r) ? "Er kan ALLEEN op baanvakken met bovenleiding worden gereden"
                                           : "Op alle soorten baanvakken kan worden gereden";
    tekst += ld.MagKeren(*r, nullptr) ? " en deze combinatie rijdt als een treinstel."
                                      : " en deze combinatie rijdt NIET als een treinstel.";
    knop = "Toon alle knechten";
  } else if (volg && r->Leider) {
    tekst = "Deze locomotief rijdt in tractie met " + r->Leider->Naam + " en is een knecht.";
    knop = "Toon de baas";
  }
  const QString t = platform::NaarQString(tekst);
  if (mem_tractie->toPlainText() != t) mem_tractie->setPlainText(t);
  but_toontractie->setText(platform::NaarQString(knop));
  ToonPagina(tab_tractie, leider || volg);
  const bool inTractie = leider || volg;
  chk_elektrisch->setEnabled(inTractie && r->Elektrisch);
  {
    const QSignalBlocker stil(chk_elektrisch);
    chk_elektrisch->setChecked(r->TractieOpz != 0);
  }
  // For a follower the number of locomotives is counted at its leader, which can be missing; the
  // test on baas below covers that.
  const u_lok::TLokRij* baas = volg ? r->Leider : r;
  chk_voorsteloc->setVisible(u_varia::Uitgebreid);
  // Which locomotive is in front can be chosen only in a combination of two, that is, a leader
  // with exactly one follower.
  chk_voorsteloc->setEnabled(u_varia::Uitgebreid && inTractie && baas && baas->Tractie.size() == 1);
  const QSignalBlocker stil(chk_voorsteloc);
  chk_voorsteloc->setChecked(r->TractieWaarde != 0);
}

void Tf_lory::but_toontractieClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || !mdi_) return;
  if (IsVolgLoc(r)) {
    if (r->Leider) mdi_->ToonRijwindow(r->Leider, 1);
  } else if (r->TractieRol == 1) {
    // Opening windows may reach this one: work on a copy of the list.
    const std::vector<u_lok::TLokRij*> knechten = r->Tractie;
    for (u_lok::TLokRij* k : knechten)
      if (k) mdi_->ToonRijwindow(k, 1);
  }
}

void Tf_lory::but_opheffentractieClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || (r->TractieRol != 1 && !IsVolgLoc(r))) return;
  // The combination is ended from its leader, also when the button was pressed in the window of a
  // follower.
  u_lok::TLokRij* baas = IsVolgLoc(r) && r->Leider ? r->Leider : r;
  u_lok::WisBlokgegevens(baas, nullptr, 0, 0);
}

void Tf_lory::chk_elektrischClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig) return;
  r->TractieOpz = chk_elektrisch->isChecked() ? 1 : 0;
  r->Wijzig = true;
  if (IsVolgLoc(r) && r->Leider) r->Leider->Wijzig = true;
}

void Tf_lory::chk_voorstelocClick() {
  u_lok::TLokRij* r = Lok;
  if (!r || Bezig) return;
  u_lok::TLokRij* baas = IsVolgLoc(r) && r->Leider ? r->Leider : r;
  // The mark is first cleared for the combination and then set for this locomotive. In the other
  // order the clearing could take away the mark just set.
  if (chk_voorsteloc->isChecked()) u_lok::WisVoorsteLoc(baas, r);
  r->TractieWaarde = chk_voorsteloc->isChecked() ? 1 : 0;
  r->Wijzig = true;
}

// ---- Coupling by drag and drop ----

u_lok::TLokRij* Tf_lory::GeefBaas(u_lok::TLokRij* Rij) {
  // Null stays null, and a follower without a leader stands for itself. The drag and drop code
  // uses this to treat a whole combination as one.
  return Rij && IsVolgLoc(Rij) && Rij->Leider ? Rij->Leider : Rij;
}

void Tf_lory::ima_plaatMouseDown() {
  u_lok::TLokRij* r = Lok;
  // A drag can start only from a locomotive that stands still, is not stopped and is not in step
  // mode. TractieDragOver checks these same points for the receiving side and so does not repeat
  // them for the dragged one.
  if (!r || u_lok::GeefHuidigeStap(*r) != 0 || IsStapModusVan(r) || r->Gestopt) return;
  StartTractieSleep(r->LokId);
}

bool Tf_lory::TractieDragOver(int32_t LokId) const {
  if (!Lok || !mdi_) return false;
  u_lok::TLokRij* gesleept = nullptr;
  for (u_lok::TLokRij* r : mdi_->LokRijen)
    if (r && r->LokId == LokId) gesleept = r;
  u_lok::TLokRij* s = GeefBaas(Lok);
  u_lok::TLokRij* q = GeefBaas(gesleept);
  // Both sides have been replaced by their leaders, so equal means the same locomotive or two that
  // already run together.
  if (!s || !q || s == q) return false;
  const bool sTractie = s->TractieRol != 0, qTractie = q->TractieRol != 0;
  // Two existing combinations are not merged; at least one side has to be a single locomotive.
  if (sTractie && qTractie) return false;
  if (u_lok::GeefHuidigeStap(*s) != 0 || s->GewensteStap != 0 || s->Gestopt || IsStapModusVan(s)) return false;
  // At most one of the two may drive automatically and at most one may stand in a block, so the
  // combination takes its place from one side. Neither may already have a next block.
  if (u_lok::IsAutomatisch(s) && u_lok::IsAutomatisch(q)) return false;
  if (u_lok::GeefHuidigBlok(s) && u_lok::GeefHuidigBlok(q)) return false;
  return !u_lok::GeefVolgendBlok(s) && !u_lok::GeefVolgendBlok(q);
}

void Tf_lory::TractieDragDrop(int32_t LokId) {
  // Repeats the whole test, because the situation can have changed since the drag passed over. A
  // positive answer also ensures that mdi_, s and q are not null below.
  if (!TractieDragOver(LokId)) return;
  u_lok::TLokRij* s = GeefBaas(Lok);
  u_lok::TLokRij* q = nullptr;
  for (u_lok::TLokRij* r : mdi_->LokRijen)
    if (r && r->LokId == LokId) q = GeefBaas(r);
  if (s->TractieRol == 0 && q->TractieRol == 0) {
    // The faster loco per step leads.
    u_lok::WisBlokgegevens(s, q, 1, u_lok::kTractieOpSnelheid);
  } else {
    // Exactly one side is single here: p is that locomotive and l the leader of the combination.
    u_lok::TLokRij* p = s->TractieRol == 0 ? s : q;
    u_lok::TLokRij* l = p == s ? q : s;
    // The locomotive with the higher average per step leads. If p is not faster than l it joins as
    // a follower, and l stays the leader.
    if (p->GemiddeldPerStap <= l->GemiddeldPerStap) {
      l->Tractie.push_back(p);
      u_lok::WisBlokgegevens(p, l, 2, 0);
    } else {
      // p is faster and takes over. The followers are taken out of l first, then p gets l and
      // after that each of them: with followers a and b, p ends up leading l, a and b. A vector
      // that has been moved from has no guaranteed contents, hence the explicit clear.
      const std::vector<u_lok::TLokRij*> knechten = std::move(l->Tractie);
      l->Tractie.clear();
      u_lok::WisBlokgegevens(p, l, 1, 0);
      for (u_lok::TLokRij* k : knechten)
        if (k && k != p) u_lok::WisBlokgegevens(p, k, 1, 0);
    }
  }
  // The leader is looked up again since it may have changed above. The mark for the front
  // locomotive is cleared, as it belonged to the old composition.
  u_lok::WisVoorsteLoc(GeefBaas(s), nullptr);
  for (u_lok::TLokRij* r : {s, q})
    if (r) r->Wijzig = true;
}

}  // namespace u_f_lory
