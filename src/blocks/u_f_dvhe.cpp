// The fixed-route window and the moment dialog.
#include "u_f_dvhe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDataStream>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

#include "ansi.h"
#include "berichten.h"
#include "u_dvhrij.h"
#include "u_lok.h"
#include "u_lok_vasteroute.h"
#include "u_prcfil.h"
#include "u_bztvar.h"
#include "u_f_blkbzt.h"
#include "u_f_dvh2.h"
#include "u_sleep.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"
#include "Wissels.h"

namespace u_f_dvhe {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// A caption whose shortcut leads to its control.
QLabel* DvheKop(const char* Tekst, QWidget* Ouder, QWidget* Doel) {
  auto* l = new QLabel(platform::NaarQString(Tekst), Ouder);
  l->setBuddy(Doel);
  return l;
}

// Hands back the same widget it was given, so a control can be created, named and assigned to its
// member in one expression. With tag 0 the "Tag" property is not set at all; the rows list, its
// buttons, the two switching-action choices and the network lists are made that way, while the
// fields that belong to the record keep the default of 1.
template <class W>
W* Met(W* w, const char* naam, int tag = 1) {
  w->setObjectName(naam);
  if (tag) w->setProperty("Tag", tag);
  return w;
}

// A turnout of the crossing kind whose type letter is E to H: a fixed
// crossing, which can only be claimed.
bool IsVasteKruising(const ::Wissels::TWissel& W) {
  const std::string& t = W.WisselTypeString();
  return W.WisselType == ::Wissels::wtKruising && !t.empty() && t[0] >= 'E' && t[0] <= 'H';
}

// Joins ids with commas and no spaces: {4, 7, 12} becomes "4,7,12" and an empty list becomes an
// empty text. VerwerkRecord stores the chosen locomotives in this form and ToonGegevens takes them
// apart again with IdsVan, so the separator has to suit both.
std::string Samen(const std::vector<int32_t>& Ids) {
  std::string uit;
  for (int32_t id : Ids) uit += (uit.empty() ? "" : ",") + std::to_string(id);
  return uit;
}

}  // namespace

// ============================================================ Tf_dvh3

Tf_dvh3::Tf_dvh3(QWidget* Ouder) : QDialog(Ouder) {
  // Builds the controls and connects them, but checks no button and shows no values. A caller sets
  // Keuze first and then calls Toon; the handlers connected here keep Keuze and the controls in
  // step while the dialog is open.
  setObjectName("f_dvh3");
  setWindowTitle(NaarQString("Wanneer actie uitvoeren"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* l = new QVBoxLayout(this);
  // The position in this array is the button id, the value of Keuze.Moment and the index used by
  // Toon and Lees. The context menu of the switching actions has the same six texts beside
  // kMomenten, so a changed order here has to be carried through there as well. Index 4 is the one
  // that takes a number of seconds.
  const char* momenten[] = {"Binnenkomst", "Gestopt", "Gaat weer rijden (gewenst)", "Gaat weer rijden (werkelijk)",
                            "Minder dan .. seconde stoptijd", "Mag vertrekken"};
  // All radio buttons of this dialog share one parent, and Qt would then let just one of them be
  // checked. The two button groups split them, so that choosing "Claimen" does not clear the
  // chosen moment.
  auto* groep = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    rbt_moment[i] = new QRadioButton(NaarQString(momenten[i]), this);
    groep->addButton(rbt_moment[i], i);
    l->addWidget(rbt_moment[i]);
    // A change of moment toggles two buttons, one off and one on. Acting on the one that goes on
    // handles the change once, when the new choice is known. Lees comes before Toon: the other way
    // round, Toon would write the old Keuze back over what the user just chose.
    connect(rbt_moment[i], &QRadioButton::toggled, this, [this](bool aan) {
      if (aan) {
        Lees();
        Toon();
      }
    });
  }
  auto* soort = new QButtonGroup(this);
  rbt_zetten = new QRadioButton(NaarQString("Zetten/schakelen"), this);
  rbt_claimen = new QRadioButton(NaarQString("Claimen "), this);
  soort->addButton(rbt_zetten);
  soort->addButton(rbt_claimen);
  l->addWidget(rbt_zetten);
  l->addWidget(rbt_claimen);
  spn_seconden = new QSpinBox(this);
  spn_seconden->setRange(0, 9999);
  spn_seconden->setSingleStep(5);
  l->addWidget(spn_seconden);
  chk_altijd = new QCheckBox(NaarQString("Claim altijd uitvoeren"), this);
  chk_maakplaats = new QCheckBox(NaarQString("Maak plaats bij claim"), this);
  l->addWidget(chk_altijd);
  l->addWidget(chk_maakplaats);
  auto* oke = new QPushButton(NaarQString("OK"), this);
  auto* annuleer = new QPushButton(NaarQString("Annuleren"), this);
  l->addWidget(oke);
  l->addWidget(annuleer);
  // Brings Keuze up to date before exec returns. The callers in Tf_dvhe call Lees once more after
  // an accepted dialog, so their result does not depend on this click having taken place.
  connect(oke, &QPushButton::clicked, this, [this] {
    Lees();
    accept();
  });
  connect(annuleer, &QPushButton::clicked, this, &QDialog::reject);
  // The two kinds exclude each other, so this button toggles whichever of the two is clicked. One
  // connection therefore covers both directions.
  connect(rbt_claimen, &QRadioButton::toggled, this, [this] {
    Lees();
    Toon();
  });
}

// Copies Keuze to the controls, after Keuze has applied its own rules. The toggled signals are
// held back meanwhile: their handlers call Lees, which would read controls that are still half
// filled and overwrite Keuze with a mix of old and new values.
void Tf_dvh3::Toon() {
  const QSignalBlocker a(rbt_claimen);
  Keuze.PasRegelsToe();
  rbt_moment[0]->setText(NaarQString(Keuze.Start ? "Start route" : "Binnenkomst"));
  for (int i = 0; i < 6; ++i) {
    const QSignalBlocker b(rbt_moment[i]);
    // Actions at the start of the route know a single moment, so with Start set the first button
    // stays usable, under the caption "Start route", and the other five are disabled.
    rbt_moment[i]->setEnabled(!Keuze.Start || i == 0);
    rbt_moment[i]->setChecked(i == Keuze.Moment);
  }
  // Qt ignores an attempt to uncheck the checked button of an exclusive group. When Claimen is
  // false it is therefore the next statement, checking rbt_zetten, that actually clears this
  // button; both calls are needed.
  rbt_claimen->setChecked(Keuze.Claimen);
  rbt_zetten->setChecked(!Keuze.Claimen);
  rbt_zetten->setEnabled(!Keuze.KindVast);
  rbt_claimen->setEnabled(!Keuze.KindVast);
  // Moment 4 is "Minder dan .. seconde stoptijd". The seconds can be entered for that moment
  // alone, and "Claim altijd uitvoeren" additionally needs the action to be a claim. The values
  // are still shown when their controls are disabled.
  const bool einde = Keuze.Moment == 4;
  spn_seconden->setEnabled(einde);
  spn_seconden->setValue(Keuze.Seconden);
  chk_altijd->setEnabled(einde && Keuze.Claimen);
  chk_altijd->setChecked(Keuze.Altijd);
  chk_maakplaats->setEnabled(Keuze.MaakPlaatsMogelijk);
  chk_maakplaats->setChecked(Keuze.MaakPlaats);
}

// The reverse of Toon: controls to Keuze. If no moment button is checked the loop assigns nothing
// and the previous moment stays. The rules are applied last, over the complete set of values,
// because they concern combinations of the fields.
void Tf_dvh3::Lees() {
  for (int i = 0; i < 6; ++i)
    if (rbt_moment[i]->isChecked()) Keuze.Moment = i;
  Keuze.Claimen = rbt_claimen->isChecked();
  Keuze.Seconden = spn_seconden->value();
  Keuze.Altijd = chk_altijd->isChecked();
  Keuze.MaakPlaats = chk_maakplaats->isChecked();
  Keuze.PasRegelsToe();
}

// ============================================================ Tf_dvhe

Tf_dvhe::Tf_dvhe(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi)
    : Tf_childini(Area),
      mdi_(Mdi),
      graaf_(std::make_unique<u_dvhregels::TModelGraaf>(
          [Mdi](int32_t Id) { return Mdi ? Mdi->ZoekBlok(Id) : nullptr; })) {
  // graaf_ has been given a lookup that asks the main window for a block by its id. Without a main
  // window that lookup answers null, and the methods of this class likewise test mdi_ before they
  // use it, so the window can exist on its own.
  setObjectName("f_dvhe");
  setWindowTitle(NaarQString("Onderhouden vaste treinroute"));
  TabelCode = "dvhe";
  auto* g = new QGridLayout(tab_algemeen);
  int rij = 0;
  edi_omschrijving = Met(new QLineEdit(tab_algemeen), "edi_omschrijving");
  edi_omschrijving->setMaxLength(50);
  g->addWidget(new QLabel(NaarQString("Omschrijving"), tab_algemeen), rij, 0);
  g->addWidget(edi_omschrijving, rij++, 1, 1, 3);
  cmb_blokidstart = Met(new QComboBox(tab_algemeen), "cmb_blokidstart");
  g->addWidget(DvheKop("&Richtingsblok", tab_algemeen, cmb_blokidstart), rij, 0);
  g->addWidget(cmb_blokidstart, rij++, 1);
  auto* eind = new QGroupBox(NaarQString("Na laatste blok"), tab_algemeen);
  auto* el = new QVBoxLayout(eind);
  rbt_automatisch = Met(new QRadioButton(NaarQString("&Automatisch verder rijden"), eind), "rbt_automatisch");
  rbt_wachtinblok = Met(new QRadioButton(NaarQString("&Wacht in dit blok"), eind), "rbt_wachtinblok");
  rbt_herhaal = Met(new QRadioButton(NaarQString("&Herhaal route"), eind), "rbt_herhaal");
  rbt_stopautom = Met(new QRadioButton(NaarQString("&Stop automatisch rijden"), eind), "rbt_stopautom");
  chk_keernastop = Met(new QCheckBox(NaarQString("Keer lo&comotief"), eind), "chk_keernastop");
  for (QWidget* w : std::initializer_list<QWidget*>{rbt_automatisch, rbt_wachtinblok, rbt_herhaal, rbt_stopautom,
                                                    chk_keernastop})
    el->addWidget(w);
  g->addWidget(eind, rij++, 0, 1, 4);
  chk_ophefclaim = Met(new QCheckBox(NaarQString("He&f claims op"), tab_algemeen), "chk_ophefclaim");
  // The byte E9 is the e with acute accent in the Western ANSI code page, and NaarQString converts
  // it. The hexadecimal escape ends by itself because n is not a hexadecimal digit; if a letter
  // from a to f followed, the literal would have to be split there.
  chk_eenmalig = Met(new QCheckBox(NaarQString("&E\xE9nmalige route"), tab_algemeen), "chk_eenmalig");
  chk_actief = Met(new QCheckBox(NaarQString("Actief"), tab_algemeen), "chk_actief");
  chk_zwaailicht = Met(new QCheckBox(NaarQString("Zwaa&ilicht (gehele route)"), tab_algemeen), "chk_zwaailicht");
  g->addWidget(chk_ophefclaim, rij, 0);
  g->addWidget(chk_eenmalig, rij, 1);
  g->addWidget(chk_actief, rij, 2);
  g->addWidget(chk_zwaailicht, rij++, 3);
  cmb_aclo = Met(new QComboBox(tab_algemeen), "cmb_aclo");
  cmb_tractie = Met(new QComboBox(tab_algemeen), "cmb_tractie");
  // The index in this box is what VerwerkRecord stores in tractie: 0 for "N.v.t.", 1 for "Ja", 2
  // for "Nee". Reordering the texts would change the meaning of routes already stored.
  for (const char* t : {"N.v.t.", "Ja", "Nee"}) cmb_tractie->addItem(NaarQString(t));
  g->addWidget(cmb_aclo, rij, 0, 1, 2);
  g->addWidget(DvheKop("In tractie ri&jden", tab_algemeen, cmb_tractie), rij, 2);
  g->addWidget(cmb_tractie, rij++, 3);
  spn_blokaanvrij = Met(new QSpinBox(tab_algemeen), "spn_blokaanvrij");
  chk_blokclaim = Met(new QCheckBox(NaarQString("C&laim blokken meteen"), tab_algemeen), "chk_blokclaim");
  chk_inclwissels = Met(new QCheckBox(NaarQString("W&isselstraat ook vrij"), tab_algemeen), "chk_inclwissels");
  g->addWidget(DvheKop("Bij start ro&ute", tab_algemeen, spn_blokaanvrij), rij, 0);
  g->addWidget(spn_blokaanvrij, rij, 1);
  g->addWidget(chk_blokclaim, rij, 2);
  g->addWidget(chk_inclwissels, rij++, 3);
  chk_alternatief = Met(new QCheckBox(NaarQString("Alternatieven:"), tab_algemeen), "chk_alternatief");
  g->addWidget(chk_alternatief, rij++, 0, 1, 4);
  lst_blokken = Met(new QListWidget(tab_algemeen), "lst_blokken", 0);
  // The list spans five grid rows and the five buttons each take one of them in the column beside
  // it. With the rows above, the list starts at row 7, the buttons fill 7 to 11 and rij goes on at
  // 12. Another button needs a larger span here too.
  g->addWidget(lst_blokken, rij, 0, 5, 2);
  but_nieuw = Met(new QPushButton(NaarQString("&Nieuw"), tab_algemeen), "but_nieuw", 0);
  but_wijzig = Met(new QPushButton(NaarQString("Wij&zig"), tab_algemeen), "but_wijzig", 0);
  but_verwijder = Met(new QPushButton(NaarQString("&Verwijder"), tab_algemeen), "but_verwijder", 0);
  but_kopieer = Met(new QPushButton(NaarQString("&Kopieer"), tab_algemeen), "but_kopieer", 0);
  but_plak = Met(new QPushButton(NaarQString("&Plak"), tab_algemeen), "but_plak", 0);
  int k = rij;
  for (QPushButton* b : {but_nieuw, but_wijzig, but_verwijder, but_kopieer, but_plak}) g->addWidget(b, k++, 2);
  rij = k;
  // These two exclude each other because they are the radio buttons this constructor puts directly
  // on tab_algemeen. The four end actions have the group box as their parent and so form a set of
  // their own. Another radio button made directly on this tab would join this pair.
  rbt_blok = Met(new QRadioButton(NaarQString("bij geselecteerd blok"), tab_algemeen), "rbt_blok", 0);
  rbt_start = Met(new QRadioButton(NaarQString("Bij start treinroute"), tab_algemeen), "rbt_start", 0);
  g->addWidget(rbt_blok, rij, 0);
  g->addWidget(rbt_start, rij++, 1);
  lst_schakel = Met(new QListWidget(tab_algemeen), "lst_schakel", 0);
  g->addWidget(lst_schakel, rij++, 0, 1, 4);

  tab_locs = new QWidget(PageControl1);
  tab_locs->setObjectName("tab_locs");
  auto* ll = new QVBoxLayout(tab_locs);
  rbt_allelocs = Met(new QRadioButton(NaarQString("&Alle locomotieven"), tab_locs), "rbt_allelocs");
  rbt_gekozenlocs = Met(new QRadioButton(NaarQString("All&een gekozen locomotieven"), tab_locs), "rbt_gekozenlocs");
  chk_locs = Met(new QListWidget(tab_locs), "chk_locs");
  ll->addWidget(rbt_allelocs);
  ll->addWidget(rbt_gekozenlocs);
  ll->addWidget(chk_locs);
  PageControl1->addTab(tab_locs, NaarQString("Voor locomotief"));

  tab_netwerk = new QWidget(PageControl1);
  tab_netwerk->setObjectName("tab_netwerk");
  auto* nl = new QFormLayout(tab_netwerk);
  spn_netwerkid = Met(new QSpinBox(tab_netwerk), "spn_netwerkid");
  spn_netwerkvervolg = Met(new QSpinBox(tab_netwerk), "spn_netwerkvervolg");
  spn_netwerkid->setRange(0, 9999);
  spn_netwerkvervolg->setRange(0, 9999);
  lst_netwerkid = Met(new QListWidget(tab_netwerk), "lst_netwerkid", 0);
  lst_netwerkvervolg = Met(new QListWidget(tab_netwerk), "lst_netwerkvervolg", 0);
  nl->addRow(NaarQString("&Netwerk identificatie (0=nvt)"), spn_netwerkid);
  nl->addRow(lst_netwerkid);
  nl->addRow(NaarQString("&Vervolg op andere Pc (0=nvt)"), spn_netwerkvervolg);
  nl->addRow(lst_netwerkvervolg);
  PageControl1->addTab(tab_netwerk, NaarQString("Netwerk"));

  // The click methods run their dialogs through these two function members and look at nothing but
  // the returned bool. Assigning another function is therefore enough to answer a dialog without
  // showing it; the caller then reads the values from the dialog object with Lees.
  ToonRijDialoog = [](Tf_dvh1& d) { return d.exec() == QDialog::Accepted; };
  ToonMomentDialoog = [](Tf_dvh3& d) { return d.exec() == QDialog::Accepted; };

  connect(but_nieuw, &QPushButton::clicked, this, [this] { but_nieuwClick(); });
  connect(but_wijzig, &QPushButton::clicked, this, [this] { but_wijzigClick(); });
  connect(but_verwijder, &QPushButton::clicked, this, [this] { but_verwijderClick(); });
  connect(but_kopieer, &QPushButton::clicked, this, [this] { KopieerClick(); });
  connect(but_plak, &QPushButton::clicked, this, [this] { PlakClick(); });
  connect(lst_blokken, &QListWidget::currentRowChanged, this, [this] { lst_blokkenClick(); });
  // A double click goes around the button, so it borrows the button's enabled state. That keeps
  // the conditions for changing a row in one place, ZetKnoppen.
  connect(lst_blokken, &QListWidget::itemDoubleClicked, this, [this] {
    if (but_wijzig->isEnabled() && !MeerdereKiezen) but_wijzigClick();
  });
  connect(lst_schakel, &QListWidget::itemDoubleClicked, this, [this] { lst_schakelDblClick(); });
  // SchakelTekst picks the text by this button and the current row, so both must agree before the
  // actions are shown. Choosing the start clears the row; leaving it selects the first row if none
  // is current. While ToonGegevens fills the window it sets both itself and this handler stays
  // out.
  connect(rbt_start, &QRadioButton::toggled, this, [this](bool aan) {
    if (vullen_) return;
    if (aan) lst_blokken->setCurrentRow(-1);
    else if (lst_blokken->currentRow() < 0 && lst_blokken->count() > 0) lst_blokken->setCurrentRow(0);
    ToonSchakel();
  });
  // ZetRegels derives the state from the controls as they stand, so running it twice, as happens
  // when one radio button goes off and another on, gives the same result. During filling it is
  // skipped, because the controls then still belong partly to the previous record.
  auto regels = [this] {
    if (!vullen_) ZetRegels();
  };
  for (QRadioButton* r : {rbt_automatisch, rbt_wachtinblok, rbt_herhaal, rbt_stopautom, rbt_allelocs, rbt_gekozenlocs})
    connect(r, &QRadioButton::toggled, this, regels);
  connect(spn_blokaanvrij, &QSpinBox::valueChanged, this, regels);
  connect(cmb_blokidstart, &QComboBox::currentIndexChanged, this, [this] {
    if (!vullen_) BerekenAlternatieven();
  });
  // The answer to an earlier number is removed at once, and 0 means no network number, so nothing
  // is asked for it. The second argument names the list the question belongs to: 0 for
  // lst_netwerkid, 1 for lst_netwerkvervolg, the same numbering as in VoegNetwerkRegelToe.
  connect(spn_netwerkid, &QSpinBox::valueChanged, this, [this](int v) {
    if (vullen_) return;
    lst_netwerkid->clear();
    if (v >= 1 && mdi_) mdi_->Treinroutes().VraagNetwerkVervolg(static_cast<uint16_t>(v), 0);
  });
  connect(spn_netwerkvervolg, &QSpinBox::valueChanged, this, [this](int v) {
    if (vullen_) return;
    lst_netwerkvervolg->clear();
    if (v >= 1 && mdi_) mdi_->Treinroutes().VraagNetwerkVervolg(static_cast<uint16_t>(v), 1);
  });
  MaakMenus();
  // Qt delivers mouse and drag events of a list to its viewport, not to the list widget, so the
  // filter has to sit on the viewports. The combo box has none and is watched directly.
  for (QWidget* w : std::initializer_list<QWidget*>{lst_blokken->viewport(), cmb_blokidstart, lst_schakel->viewport()}) {
    w->setAcceptDrops(true);
    w->installEventFilter(this);
  }
  // Key presses go to the widget that has the focus, which is the list and not its viewport.
  // Without this second filter the Delete key would not reach eventFilter.
  lst_schakel->installEventFilter(this);
}

void Tf_dvhe::MaakMenus() {
  lst_blokken->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lst_blokken, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Bewerken()) return;
    QMenu menu(this);
    QAction* selecteer = menu.addAction(NaarQString("Selecteer"));
    selecteer->setCheckable(true);
    selecteer->setChecked(MeerdereKiezen);
    QAction* kopieer = menu.addAction(NaarQString("Kopieer"));
    QAction* plak = menu.addAction(NaarQString("Plak"));
    // Copying needs the selection mode to be on, at least one selected row and an empty buffer.
    // Switching that mode with "Selecteer" empties the buffer, so a new copy always starts there.
    kopieer->setEnabled(MeerdereKiezen && !lst_blokken->selectedItems().isEmpty() && KopieBuffer.empty());
    plak->setEnabled(!KopieBuffer.empty());
    QPointer<Tf_dvhe> zelf(this);
    QAction* keuze = menu.exec(lst_blokken->viewport()->mapToGlobal(p));
    if (!zelf || !keuze) return;
    if (keuze == selecteer) SelecteerClick();
    if (keuze == kopieer) KopieerClick();
    if (keuze == plak) PlakClick();
  });
  lst_schakel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lst_schakel, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (!Bewerken() || lst_schakel->currentRow() < 0) return;
    QMenu menu(this);
    QAction* wijzig = menu.addAction(NaarQString("Wijzig geselecteerde regel"));
    QAction* verwijder = menu.addAction(NaarQString("Verwijder geselecteerde regel"));
    QMenu* wanneer = menu.addMenu(NaarQString("Wanneer actie uit te voeren"));
    // Actions at the start of the route have no choice of moment; ZetSchakelMoment refuses them
    // too.
    wanneer->setEnabled(rbt_blok->isChecked());
    const char* momenten[] = {"Binnenkomst", "Gestopt", "Gaat weer rijden (gewenst)", "Gaat weer rijden (werkelijk)",
                              "Minder dan .. seconde stoptijd", "Mag vertrekken"};
    // ToonSchakel writes the normalised text back before it lists it, so a row number in
    // lst_schakel is also the index in these parsed actions. The first letter of the key is the
    // moment; it is compared in upper case. A row outside the list gives the null character, and
    // then no moment should be ticked.
    const auto acties = u_dvhschakel::Lees(SchakelTekst());
    const int regel = lst_schakel->currentRow();
    const char huidig = regel < static_cast<int>(acties.size()) && !acties[static_cast<size_t>(regel)].Sleutel.empty()
                            ? static_cast<char>(std::toupper(static_cast<unsigned char>(acties[static_cast<size_t>(regel)].Sleutel[0])))
                            : '\0';
    std::vector<QAction*> moment;
    for (int i = 0; i < 6; ++i) {
      moment.push_back(wanneer->addAction(NaarQString(momenten[i])));
      moment.back()->setCheckable(true);
      moment.back()->setChecked(u_dvhschakel::kMomenten[i] == huidig);
    }
    QPointer<Tf_dvhe> zelf(this);
    QAction* keuze = menu.exec(lst_schakel->viewport()->mapToGlobal(p));
    if (!zelf || !keuze) return;
    if (keuze == wijzig) lst_schakelDblClick();
    if (keuze == verwijder) VerwijderSchakelRegel();
    for (int i = 0; i < 6; ++i)
      if (keuze == moment[static_cast<size_t>(i)]) ZetSchakelMoment(u_dvhschakel::kMomenten[i]);
  });
}

bool Tf_dvhe::eventFilter(QObject* o, QEvent* e) {
  // In the main window's area the frame reports the title before the lists exist.
  if (!lst_blokken || !lst_schakel) return Tf_childini::eventFilter(o, e);
  // Reports the key as handled whether or not something was deleted, so the list does nothing with
  // it either. VerwijderSchakelRegel itself checks that the record is being edited and that a row
  // is selected.
  if (o == lst_schakel && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    VerwijderSchakelRegel();
    return true;
  }
  if (o == lst_blokken->viewport()) {
    // A row is dragged within the rows to another place.
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      // Remembers where a drag could begin; the press is not consumed, so the list still selects
      // the row. Beside the rows itemAt gives null and row then gives -1, which means that no drag
      // can start. Any other mouse button gives -1 as well.
      sleepRij_ = m->button() == Qt::LeftButton ? lst_blokken->row(lst_blokken->itemAt(m->position().toPoint())) : -1;
      sleepStart_ = m->position().toPoint();
    } else if (e->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(e);
      // A drag begins once the mouse has moved far enough with the left button down. With a start
      // distance of 10, a press at (20,20) and a move to (24,25) counts 4 + 5 = 9 and is still a
      // click; at (25,25) it counts 10 and the drag starts.
      if (sleepRij_ >= 0 && (m->buttons() & Qt::LeftButton) && Bewerken() && !MeerdereKiezen &&
          (m->position().toPoint() - sleepStart_).manhattanLength() >= QApplication::startDragDistance()) {
        const int rij = sleepRij_;
        // Cleared before the drag starts, because the drag runs its own event loop. A later mouse
        // move would otherwise find the old row still set and start a second drag.
        sleepRij_ = -1;
        StartRijSleep(rij);
        return true;
      }
    } else if (e->type() == QEvent::MouseButtonRelease) {
      sleepRij_ = -1;
    }
  }
  return SleepOp(o, e) || Tf_childini::eventFilter(o, e);
}

namespace {
// A format name of its own keeps a dragged row apart from a block or element dragged from
// elsewhere: SleepOp tests for it first and sends such data to RijSleep instead of LeesMime.
constexpr char kRijMime[] = "application/x-zorvalen-routerij";
}  // namespace

// Packs the route id, the row index and the block id of the row as three 32-bit numbers.
// GesleepteRij reads them back in the same order and width, so the two have to change together. A
// row outside the list gives data without this format, which GesleepteRij answers with -1.
std::unique_ptr<QMimeData> Tf_dvhe::RijMime(int Rij) const {
  auto data = std::make_unique<QMimeData>();
  if (Rij < 0 || Rij >= static_cast<int>(Rijen.size())) return data;
  QByteArray inhoud;
  QDataStream s(&inhoud, QIODevice::WriteOnly);
  s << static_cast<qint32>(GeefIdInBewerking()) << static_cast<qint32>(Rij)
    << static_cast<qint32>(Rijen[static_cast<size_t>(Rij)].BlokID);
  data->setData(kRijMime, inhoud);
  return data;
}

// Gives the index of the dragged row, or -1 when it may not be moved here: not editing, choosing
// several rows, data of another route, or data that cannot be read. For example, data saying row 3
// with block 12 is refused once row 3 holds block 14.
int Tf_dvhe::GesleepteRij(const QMimeData* Data) const {
  if (!Bewerken() || MeerdereKiezen || !Data || !Data->hasFormat(kRijMime)) return -1;
  const QByteArray inhoud = Data->data(kRijMime);
  QDataStream s(inhoud);
  qint32 route = 0, rij = -1, blok = 0;
  s >> route >> rij >> blok;
  if (s.status() != QDataStream::Ok || route != GeefIdInBewerking()) return -1;
  // The row must still be where the drag began.
  if (rij < 0 || rij >= static_cast<int>(Rijen.size()) || Rijen[static_cast<size_t>(rij)].BlokID != blok) return -1;
  return rij;
}

// Serves both the hovering and the drop, so a place shown as allowed passes the same tests when
// the row is let go. Empty space below the rows and the row's own place are refused. Only with
// Neerzetten true does anything change.
bool Tf_dvhe::RijSleep(const QMimeData* Data, const QPoint& Plek, bool Neerzetten) {
  const int van = GesleepteRij(Data);
  if (van < 0) return false;
  const int naar = lst_blokken->row(lst_blokken->itemAt(Plek));
  if (naar < 0 || naar == van) return false;
  if (Neerzetten) VerplaatsRij(van, naar);
  return true;
}

void Tf_dvhe::StartRijSleep(int Rij) {
  auto* drag = new QDrag(lst_blokken);
  // The drag object takes ownership of the data, hence the release. The result of exec is not
  // needed: RijSleep moves the row when the drop event arrives, while exec is still running.
  drag->setMimeData(RijMime(Rij).release());
  drag->exec(Qt::MoveAction);
}

// Handles drag events for the three targets: the rows, the direction block and the switching
// actions. It returns true for a refused drag as well, so that the widget's own drop handling does
// not get a second say; false means the event was no drag event for one of these targets.
bool Tf_dvhe::SleepOp(QObject* o, QEvent* e) {
  const bool rijen = o == lst_blokken->viewport(), richting = o == cmb_blokidstart,
             schakel = o == lst_schakel->viewport();
  if ((rijen || richting || schakel) &&
      (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)) {
    // The enter and move events derive from QDropEvent in Qt, so one cast serves all three event
    // types.
    auto* d = static_cast<QDropEvent*>(e);
    if (rijen && d->mimeData() && d->mimeData()->hasFormat(kRijMime)) {
      // A row of the list enters over itself: the list takes it, so that the
      // moves reach it; where it may be let go is the moves' answer.
      const bool mag = e->type() == QEvent::DragEnter
                           ? GesleepteRij(d->mimeData()) >= 0
                           : RijSleep(d->mimeData(), d->position().toPoint(), e->type() == QEvent::Drop);
      if (mag)
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    const u_sleep::TSleep s = u_sleep::LeesMime(d->mimeData());
    using B = u_sleep::TSleepBron;
    const bool blok = s.Bron == B::Blok;
    // The switching actions also take turnouts, switches and uncouplers of
    // the diagram, found by their element id while the diagram still has them.
    ::Wissels::TWisselPre* element = nullptr;
    // element can become non-null for the switching actions only, which is why the rows and the
    // direction block accept nothing but blocks further on.
    if (schakel && (s.Bron == B::Wissel || s.Bron == B::Schakelaar || s.Bron == B::Ontkoppelaar))
      element = u_sleep::ZoekElement(s, mdi_ && mdi_->Baanoverzicht ? &mdi_->Baanoverzicht->Elementen() : nullptr);
    if (element && u_sleep::ElementNummer(element) <= 0) element = nullptr;
    // A switching action needs somewhere to go: the start of the route or a selected row. The rows
    // and the direction block need no selection. The same test runs on entering, moving and
    // dropping, so it is decided afresh at the moment of the drop.
    const bool mag = Bewerken() && (blok || element) &&
                     (!schakel || rbt_start->isChecked() || lst_blokken->currentRow() >= 0);
    if (!mag) {
      d->ignore();
      return true;
    }
    d->acceptProposedAction();
    if (e->type() == QEvent::Drop) {
      // The object is looked up again by its id or number: it may have gone meanwhile.
      if (rijen && blok) BlokOpRijen(s.Id);
      if (richting && blok) BlokOpRichting(s.Id);
      if (schakel) ObjectOpSchakel(blok, blok ? s.Id : u_sleep::ElementNummer(element));
    }
    return true;
  }
  return false;
}

Tf_dvhe::~Tf_dvhe() = default;

// True while an existing record is being changed or a new one is entered. Drops, double clicks and
// the Delete key reach the editing methods without passing a disabled button, so those methods ask
// this themselves.
bool Tf_dvhe::Bewerken() const { return Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw; }

int Tf_dvhe::BlokNummer(int32_t Id) const { return graaf_->Nummer(Id); }

// Gives 0 when there is no main window or no block with this number; 0 is also what the rest of
// the window treats as no block.
int32_t Tf_dvhe::BlokIdVanNummer(int Nummer) const {
  if (mdi_)
    if (u_varrdn::TBlok* b = mdi_->ZoekBlokOpNummer(Nummer)) return b->Id;
  return 0;
}

// The direction block followed by the blocks of the rows, as ids. Direction block 5 with rows 8
// and 12 gives "5,8,12"; without a direction block it gives "0,8,12". ZetFocus keeps this text at
// the start of a change and VerwerkRecord compares it with the text after saving.
std::string Tf_dvhe::Volgorde() const {
  const int i = cmb_blokidstart->currentIndex();
  std::string uit = std::to_string(i >= 0 && i < static_cast<int>(BlokIds.size()) ? BlokIds[static_cast<size_t>(i)] : 0);
  for (const auto& r : Rijen) uit += "," + std::to_string(r.BlokID);
  return uit;
}

// Gives the rule functions the route as it stands on the screen, so they judge changes that are
// not stored yet. The rows keep their order, and the rules count them from 1: row number n there
// is Rijen[n - 1] here.
u_dvhregels::TRoute Tf_dvhe::RouteVoorRegels() const {
  u_dvhregels::TRoute r;
  const int i = cmb_blokidstart->currentIndex();
  r.Richtingsblok = i >= 0 && i < static_cast<int>(BlokIds.size()) ? BlokIds[static_cast<size_t>(i)] : 0;
  // The same codes are stored in eindactie: 0 drive on, 1 wait in the block, 2 repeat the route, 3
  // stop automatic driving. ToonGegevens uses them as an index into its array of buttons, so both
  // orders must stay equal.
  r.Eindactie = rbt_wachtinblok->isChecked() ? 1 : rbt_herhaal->isChecked() ? 2 : rbt_stopautom->isChecked() ? 3 : 0;
  for (const auto& d : Rijen) {
    u_dvhregels::TRij rij;
    rij.Blok = d.BlokID;
    rij.Alternatieven = u_dvhregels::IdsVan(d.AlternatieveBlokken);
    rij.Stopgedrag = d.Rijgedrag;
    rij.Vertrek = d.VerderAls;
    rij.Schakelacties = d.Schakelacties;
    r.Rijen.push_back(std::move(rij));
  }
  return r;
}

// ---- Lists of the window ----

void Tf_dvhe::VulBlokken() {
  // Each entry of the box gets an id at the same index in BlokIds; other methods translate between
  // the two by that index, so they may only be filled together. An id that is no number becomes 0,
  // which counts as no direction block. Signals are blocked because adding the first entry already
  // changes the current index and would start BerekenAlternatieven.
  const QSignalBlocker stil(cmb_blokidstart);
  cmb_blokidstart->clear();
  BlokIds.clear();
  std::vector<std::string> nummers, ids;
  try {
    // If the numbers cannot be read, both lists are emptied, so the box is left without choices
    // and no half-read pair can shift the indices.
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (const std::exception&) {
    nummers.clear();
    ids.clear();
  }
  for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) {
    cmb_blokidstart->addItem(NaarQString(nummers[i]));
    BlokIds.push_back(veldlezer::AlsGetal(ids[i]).value_or(0));
  }
}

// LokIds[i] belongs to row i of chk_locs. ToonGegevens and VerwerkRecord rely on this when they
// tick and read the rows, so both are cleared and filled together.
void Tf_dvhe::VulLokken() {
  chk_locs->clear();
  LokIds.clear();
  if (!u_varfil::LijstLoko) return;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    const u_varfil::TFileLoko* l = u_varfil::LijstLoko->Records(i);
    auto* item = new QListWidgetItem(NaarQString(l->naam), chk_locs);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    LokIds.push_back(l->id);
  }
}

// Rebuilds the list from Rijen and keeps the selection by position: if that position no longer
// exists, no row is current. lst_blokkenClick does not run, as signals are blocked, so the caller
// has to refresh whatever depends on the selection.
void Tf_dvhe::VulRijenLijst() {
  const int huidig = lst_blokken->currentRow();
  const QSignalBlocker stil(lst_blokken);
  lst_blokken->clear();
  for (const auto& r : Rijen) lst_blokken->addItem(QString::number(BlokNummer(r.BlokID)));
  if (huidig >= 0 && huidig < lst_blokken->count()) lst_blokken->setCurrentRow(huidig);
}

// Does nothing while the model is being rebuilt; the last text then stays until WachtOpModel asks
// again. An empty answer disables and unticks the option, since there is nothing to choose from,
// and VerwerkRecord then stores it as off.
void Tf_dvhe::BerekenAlternatieven() {
  if (!modelStaat_) return;
  AlternatievenTekst = platform::Trim(altCache_.Geef(*graaf_, RouteVoorRegels()));
  chk_alternatief->setText(NaarQString("Alternatieven: " + AlternatievenTekst));
  chk_alternatief->setEnabled(Bewerken() && !AlternatievenTekst.empty());
  if (AlternatievenTekst.empty()) chk_alternatief->setChecked(false);
}

void Tf_dvhe::ZetRegels() {
  const int aantal = static_cast<int>(Rijen.size());
  // The count of leading blocks is a byte.
  spn_blokaanvrij->setMaximum(std::min(aantal, 255));
  spn_blokaanvrij->setEnabled(Bewerken() && aantal > 0);
  // Read after the maximum has been set, because lowering the maximum also lowers the value. With
  // the value at 5 and 3 rows left it becomes 3; with no rows it becomes 0, and the two options
  // that depend on it are cleared below.
  const bool vrij = spn_blokaanvrij->value() > 0;
  chk_blokclaim->setEnabled(Bewerken() && vrij);
  chk_inclwissels->setEnabled(Bewerken() && vrij);
  if (!vrij) {
    chk_blokclaim->setChecked(false);
    chk_inclwissels->setChecked(false);
  }
  // Turning the locomotive belongs to stopping automatic driving. Any other end action also
  // unticks it, so that no choice stays behind in a disabled box.
  chk_keernastop->setEnabled(Bewerken() && rbt_stopautom->isChecked());
  if (!rbt_stopautom->isChecked()) chk_keernastop->setChecked(false);
  chk_locs->setEnabled(Bewerken() && rbt_gekozenlocs->isChecked());
  chk_zwaailicht->setVisible(u_varia::IsWdqDatabase);
  cmb_aclo->setEnabled(Bewerken() && u_varia::Uitgebreid);
  chk_alternatief->setEnabled(Bewerken() && !AlternatievenTekst.empty());
  ZetKnoppen();
}

// Adding, changing, deleting and pasting act around one current row and are off while several rows
// are being chosen; copying is on just then. Pasting also needs a filled buffer. It has to be
// called after each change of the selection, the mode, the buffer or the status.
void Tf_dvhe::ZetKnoppen() {
  const bool rij = lst_blokken->currentRow() >= 0;
  but_nieuw->setEnabled(Bewerken() && !MeerdereKiezen);
  but_wijzig->setEnabled(Bewerken() && rij && !MeerdereKiezen);
  but_verwijder->setEnabled(Bewerken() && rij && !MeerdereKiezen);
  but_kopieer->setEnabled(Bewerken() && MeerdereKiezen);
  but_plak->setEnabled(Bewerken() && !MeerdereKiezen && !KopieBuffer.empty());
}

void Tf_dvhe::ZetInvoerVelden() {
  Tf_childini::ZetInvoerVelden();
  ZetRegels();
}

void Tf_dvhe::ZetFocus() {
  Tf_childini::ZetFocus();
  // Two snapshots for VerwerkRecord: the block order and the locomotives the route was meant for.
  // For a new route the order is left empty, which VerwerkRecord takes as changed. The locomotives
  // come from the record, because saving overwrites them there.
  VolgordeBijWijzigen = Status == u_f_childini::kStatusWijzigen ? Volgorde() : std::string();
  oudeLokken_ = Route() ? Route()->alleenvoor : std::string();
  KleurCheckListbox(chk_locs);
  MeerdereKiezen = false;
  lst_blokken->setSelectionMode(QAbstractItemView::SingleSelection);
  ZetKnoppen();
}

// Turns to the page first, so that the control the message points at is visible. The result is
// false in all cases, so a check can end with this call; VerwerkRecord, which returns nothing,
// drops it with a cast to void.
bool Tf_dvhe::Fout(const std::string& Melding, QWidget* Control, int Pagina) {
  PageControl1->setCurrentIndex(Pagina);
  ToonFout(Melding, Control);
  return false;
}

// ---- Hooks ----

void Tf_dvhe::InitGegevens() {
  // The text is a run of pairs: a column name and a second field that is empty or r, each followed
  // by a comma. A piece that is added must start with a name and end with a comma, as the two
  // optional pieces do, or the columns after it shift by one.
  std::string kolommen =
      "omschrijving,,blokidstart,,eindactie,,keernastop,,ophefclaim,,eenmalig,,aclo,,blokaanvrij,r,blokclaim,,"
      "inclwissels,,alleenvoor,,dvreblokid,,dvreleerremopnul,,dvreinrijbezet,,dvrenietdoorrijden,,dvremagkeren,,"
      "dvrerangeer,,dvrereserveerlaat,,dvreblokalt,,dvreinaclo,,dvrealtstopverbod,,dvrestopgedrag,,dvrestoptijd,r,"
      "dvrealtstop,,dvrealtdoorcm,r,dvrealtbztpunten,,dvrealtdoorsec,r,dvreextravoorrang,r,dvrevertraag,r,"
      "dvretreintype,,dvreontkoppel,,dvrelengte,,dvrekadee,,dvreschakelitem,,dvremaxsnel,r,dvreminsnel,r,"
      "dvremaxsnelloc,,dvremaxsnelgeldig,,dvremaxsnelkortcm,r,dvremaxsnelkortsec,r,dvreafremgeijkt,r,"
      "dvreafremdecoder,r,dvreoptrekgeijkt,r,dvreoptrekdecoder,r,";
  if (u_varia::IsWdqDatabase) kolommen += "zwaailicht,,";
  if (u_varia::NetwerkModus) kolommen += "netwerkid,r,netwerkvervolg,r,";
  VeldLijst = kolommen;
  TabelCode = "dvhe";
}

// Only a copy starts from the shown route; for other kinds LeesDvhe gets no source. The rows are
// not copied here: ToonGegevens reads them from the source route through KopieVanNummer, and they
// get their new owner when VerwerkRecord writes them.
void* Tf_dvhe::InsertRecord(uint8_t Soort) {
  const u_varfil::TFileDvhe* bron = Soort == u_f_childini::kStatusKopie ? Route() : nullptr;
  u_varfil::TFileDvhe* r = u_varfil::LeesDvhe("", bron);
  if (r && bron) {
    // A copy is a new route: its own number and no network identity.
    r->netwerkid = 0;
    r->netwerkvervolg = 0;
    r->editorversie = false;
  }
  return r;
}

// Order matters here: the rows are read before the controls that depend on their number, the
// selection is set before the switching actions are shown, and the rules come last. vullen_ keeps
// the handlers quiet in between, so they do not react to a mix of two records.
void Tf_dvhe::ToonGegevens() {
  vullen_ = true;
  u_varfil::TFileDvhe* r = Route();
  // Another record: copied rows refer to rows that are no longer shown.
  KopieBuffer.clear();
  Rijen.clear();
  StartSchakel.clear();
  if (r) {
    // A copy that has not been stored has no rows of its own yet, so they are read from the route
    // it was copied from. KopieVanNummer below 0 means that the record is not a copy.
    const int32_t bron = KopieVanNummer >= 0 ? KopieVanNummer : r->id;
    try {
      u_varfil::LeesDvre(bron, &Rijen);
    } catch (const std::exception& e) {
      Rijen.clear();
      if (mdi_) mdi_->SchrijfLog(64, std::string("Vaste treinroute: regels niet gelezen: ") + e.what());
    }
    edi_omschrijving->setText(NaarQString(r->omschrijving));
    const auto it = std::find(BlokIds.begin(), BlokIds.end(), r->blokidstart);
    cmb_blokidstart->setCurrentIndex(it == BlokIds.end() ? -1 : static_cast<int>(it - BlokIds.begin()));
    // The index in this array is the stored end action. A stored value above 3 is shown as 3.
    QRadioButton* eind[] = {rbt_automatisch, rbt_wachtinblok, rbt_herhaal, rbt_stopautom};
    eind[std::min<int>(r->eindactie, 3)]->setChecked(true);
    chk_keernastop->setChecked(r->eindactie == 3 && r->keernastop);
    chk_ophefclaim->setChecked(r->ophefclaim);
    chk_eenmalig->setChecked(r->eenmalig);
    chk_actief->setChecked(r->actief);
    chk_zwaailicht->setChecked(r->zwaailicht);
    // An id that is not in the list gives -1 from findData and falls back to entry 0, "N.v.t.".
    cmb_aclo->setCurrentIndex(std::max(0, cmb_aclo->findData(r->aclo)));
    cmb_tractie->setCurrentIndex(std::min<int>(r->tractie, 2));
    // The maximum goes before the value, because a spin box cuts a value to its range. If the
    // previous route left the maximum at 1, a stored value of 4 would otherwise be shown, and
    // later saved, as 1.
    spn_blokaanvrij->setMaximum(std::min<int>(static_cast<int>(Rijen.size()), 255));
    spn_blokaanvrij->setValue(r->blokaanvrij);
    chk_blokclaim->setChecked(r->blokclaim);
    chk_inclwissels->setChecked(r->inclwissels);
    chk_alternatief->setChecked(r->alternatief);
    (r->vooralle ? rbt_allelocs : rbt_gekozenlocs)->setChecked(true);
    const std::vector<int32_t> locs = u_dvhregels::IdsVan(r->alleenvoor);
    for (int i = 0; i < chk_locs->count(); ++i)
      chk_locs->item(i)->setCheckState(
          std::find(locs.begin(), locs.end(), LokIds[static_cast<size_t>(i)]) != locs.end() ? Qt::Checked
                                                                                              : Qt::Unchecked);
    spn_netwerkid->setValue(r->netwerkid);
    spn_netwerkvervolg->setValue(r->netwerkvervolg);
    StartSchakel = r->startschakel;
  } else {
    edi_omschrijving->clear();
    cmb_blokidstart->setCurrentIndex(-1);
    rbt_automatisch->setChecked(true);
    chk_actief->setChecked(true);
    cmb_aclo->setCurrentIndex(0);
    for (QCheckBox* c : {chk_keernastop, chk_eenmalig, chk_blokclaim, chk_inclwissels, chk_alternatief, chk_zwaailicht})
      c->setChecked(false);
    spn_blokaanvrij->setValue(0);
    spn_netwerkid->setValue(0);
    spn_netwerkvervolg->setValue(0);
  }
  VulRijenLijst();
  // A route with actions at its start opens on those, with no row selected; otherwise it opens on
  // the first row. Button and row are set as a pair here because the handler that normally keeps
  // them together is switched off by vullen_.
  rbt_start->setChecked(!StartSchakel.empty());
  rbt_blok->setChecked(StartSchakel.empty());
  lst_blokken->setCurrentRow(StartSchakel.empty() && !Rijen.empty() ? 0 : -1);
  vullen_ = false;
  ToonSchakel();
  BerekenAlternatieven();
  ZetRegels();
  lst_netwerkid->clear();
  lst_netwerkvervolg->clear();
  // The spin box handlers skipped their questions during filling, so they are asked here for the
  // numbers that are not 0.
  if (r && mdi_ && u_varia::NetwerkModus) {
    if (r->netwerkid) mdi_->Treinroutes().VraagNetwerkVervolg(r->netwerkid, 0);
    if (r->netwerkvervolg) mdi_->Treinroutes().VraagNetwerkVervolg(r->netwerkvervolg, 1);
  }
}

// False is given for a route that exists and is not active. An index outside the list, or a
// missing record, counts as right.
bool Tf_dvhe::IsRecordJuist(int Index) {
  if (!Records || Index < 0 || Index >= Records->Count()) return true;
  auto* r = static_cast<u_varfil::TFileDvhe*>(Records->Record(Index));
  return !r || r->actief;
}

// The base class chooses the route; this adds its rows in exportRijen_, so the two always belong
// together. If the rows cannot be read the route is still returned, with an empty set instead of
// the rows of the route before it.
void* Tf_dvhe::GeefVolgendExportRecord() {
  void* r = Tf_childini::GeefVolgendExportRecord();
  exportRijen_.clear();
  if (auto* route = static_cast<u_varfil::TFileDvhe*>(r)) {
    try {
      u_varfil::LeesDvre(route->id, &exportRijen_);
    } catch (const std::exception&) {
      exportRijen_.clear();
    }
  }
  return r;
}

// Searches the special actions for one of kind 22 that names this route. The first one found
// blocks the deletion and is named in the message, because its reference would otherwise point to
// a route that no longer exists.
bool Tf_dvhe::MagVerwijderen() {
  u_varfil::TFileDvhe* r = Route();
  if (!r) return false;
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
      const u_varfil::TFileActi* a = u_varfil::LijstActi->Records(i);
      if (a && a->actiesoort == 22 && a->dvheid == r->id) {
        platform::Bericht("Deze vaste treinroute mag niet worden verwijderd. Deze wordt nog gebruikt bij speciale\n"
                          "actie: " + a->omschrijving,
                          platform::BerichtSoort::Fout, platform::mbOK);
        return false;
      }
    }
  return true;
}

void Tf_dvhe::VerwijderRecord() {
  u_varfil::TFileDvhe* r = Route();
  if (r && Status == u_f_childini::kStatusNieuw) {
    // A new route never written: it only leaves the list.
    u_varfil::LijstDvhe->Delete(u_varfil::LijstDvhe->IndexOf(r));
    // The record has left the list, so the window lets go of its pointer before the base class
    // continues with the deletion.
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  if (!r) return;
  const int32_t id = r->id;
  // The rows go first: when their file cannot be written the route stays whole.
  try {
    u_varfil::VerwijderDvre(id);
  } catch (const std::exception& e) {
    platform::Bericht(std::string("Fout bij verwijderen vaste treinroute: ") + e.what(), platform::BerichtSoort::Fout,
                      platform::mbOK);
    return;
  }
  // Comes before the route itself is deleted, because the locomotives are searched with the
  // pointer r, which must still be valid here. The run windows are refreshed at the end, when the
  // route is no longer in the list.
  if (mdi_) mdi_->Treinroutes().VerwijderVasteRouteUitLokken(r);
  if (!u_varfil::VerwijderDvhe(r)) return;
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
  if (mdi_) mdi_->Treinroutes().VulVasteRoutesRijwindows(true);
}

// Works in stages: check the input, write the rows, fill and write the route, then tell the engine
// and the other windows. Each failed stage returns before the next begins, and the fields of the
// record are not touched until the rows have been written.
void Tf_dvhe::VerwerkRecord() {
  u_varfil::TFileDvhe* r = Route();
  if (!r) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  if (oms.empty()) return void(Fout("Ingave omschrijving verplicht!", edi_omschrijving));
  const u_dvhregels::TRoute regels = RouteVoorRegels();
  if (!regels.Richtingsblok) return void(Fout("Ingave van het richtingsblok is verplicht!", cmb_blokidstart));
  if (Rijen.empty()) return void(Fout("Er is geen enkel blok voor de route geselecteerd!", lst_blokken));
  // A repeating route must end where it begins. The comparison uses block numbers, not ids. With
  // direction block 5, the rows 8, 12, 5 pass and the rows 8, 12 are refused. The check for an
  // empty route above has to come first, since back() needs a row.
  if (regels.Eindactie == 2 && BlokNummer(Rijen.back().BlokID) != BlokNummer(regels.Richtingsblok))
    return void(Fout("Het is een herhalende treinroute. Het laatste blok  moet gelijk zijn aan het richtingsblok!",
                     lst_blokken));
  const u_dvhregels::TFout f = u_dvhregels::ControleerVolgorde(*graaf_, regels);
  if (!f.Goed()) {
    PageControl1->setCurrentIndex(0);
    // Regel counts from 1, so row index Regel - 1 is selected; 0 means that no row is pointed out
    // and the selection stays.
    if (f.Regel > 0) {
      rbt_blok->setChecked(true);
      lst_blokken->setCurrentRow(f.Regel - 1);
      // Called by hand because selecting the row that is already current sends no signal, and the
      // switching actions could then still be those of the start.
      lst_blokkenClick();
    }
    if (f.MetHelp)
      platform::Bericht(f.Melding, platform::BerichtSoort::Fout, platform::mbOK | platform::mbCancel, 96115);
    else
      platform::ToonMelding(f.Melding);
    return;
  }
  // The flashing light for the whole route is passed on to the rows as their shunting mark, so
  // this has to happen before the rows are written. Outside such a database the option is hidden
  // and counts as off.
  const bool zwaailicht = u_varia::IsWdqDatabase && chk_zwaailicht->isChecked();
  if (zwaailicht)
    for (auto& rij : Rijen) rij.Rangeer = true;
  // The rows first: a file that cannot be written leaves the route as it was.
  try {
    u_varfil::SchrijfDvre(r->id, Rijen);
  } catch (const std::exception& e) {
    platform::Bericht(std::string("Fout bij wegschrijven vaste treinroute: ") + e.what(), platform::BerichtSoort::Fout,
                      platform::mbOK);
    return;
  }
  // Determined before the assignments below, which would make old and new equal.
  const bool netwerkAnders = r->omschrijving != oms || r->netwerkid != spn_netwerkid->value();
  const int eindactie = regels.Eindactie;
  r->omschrijving = oms;
  r->blokidstart = regels.Richtingsblok;
  r->eindactie = static_cast<uint8_t>(eindactie);
  r->keernastop = eindactie == 3 && chk_keernastop->isChecked();
  r->ophefclaim = chk_ophefclaim->isChecked();
  r->eenmalig = chk_eenmalig->isChecked();
  r->actief = chk_actief->isChecked();
  r->zwaailicht = zwaailicht;
  r->aclo = cmb_aclo->currentData().isValid() ? cmb_aclo->currentData().toInt() : -1;
  r->tractie = static_cast<uint8_t>(std::max(0, cmb_tractie->currentIndex()));
  // The number is limited to the rows there are and to the size of a byte. The two options after
  // it are stored as off when the number is 0, and the text of leading blocks further on is built
  // from this limited value.
  r->blokaanvrij = static_cast<uint8_t>(std::clamp<int>(spn_blokaanvrij->value(), 0, std::min<int>(255, static_cast<int>(Rijen.size()))));
  r->blokclaim = r->blokaanvrij > 0 && chk_blokclaim->isChecked();
  r->inclwissels = r->blokaanvrij > 0 && chk_inclwissels->isChecked();
  r->alternatief = !AlternatievenTekst.empty() && chk_alternatief->isChecked();
  std::vector<int32_t> locs;
  for (int i = 0; i < chk_locs->count(); ++i)
    if (chk_locs->item(i)->checkState() == Qt::Checked) locs.push_back(LokIds[static_cast<size_t>(i)]);
  // Choosing "only selected locomotives" without ticking one is stored as all locomotives, and the
  // button is changed to show that. Otherwise the route would be left for no locomotive at all.
  r->vooralle = rbt_allelocs->isChecked() || locs.empty();
  r->alleenvoor = r->vooralle ? std::string() : Samen(locs);
  if (r->vooralle) rbt_allelocs->setChecked(true);
  r->netwerkid = static_cast<uint16_t>(spn_netwerkid->value());
  r->netwerkvervolg = static_cast<uint16_t>(spn_netwerkvervolg->value());
  r->startschakel = StartSchakel;
  // Derived from the rows, for the engine.
  r->aantalstappen = static_cast<uint16_t>(Rijen.size());
  r->eersteblok = Rijen.front().BlokID;
  r->tweedeblok = Rijen.size() > 1 ? Rijen[1].BlokID : 0;
  r->eersteinrijbezet = Rijen.front().InrijBezet;
  // Builds the leading blocks as a text: a comma between rows and a bar before each alternative.
  // With blokaanvrij 2, a first row with block 12 and alternative 14, and a second row with block
  // 15, it becomes "12|14,15". With blokaanvrij 0 it is empty.
  std::string vrij;
  for (size_t i = 0; i < r->blokaanvrij && i < Rijen.size(); ++i) {
    std::string item = std::to_string(Rijen[i].BlokID);
    for (int32_t a : u_dvhregels::IdsVan(Rijen[i].AlternatieveBlokken)) item += "|" + std::to_string(a);
    vrij += (vrij.empty() ? "" : ",") + item;
  }
  r->blokken = vrij;
  // A route ends in a stop when automatic driving stops, or when the last row has a stopping
  // behaviour. The second reason does not count for a repeating route, because there the last row
  // is followed by the first again.
  r->eindstop = eindactie == 3 || (eindactie != 2 && u_dvhregels::IsStoppend(Rijen.back().Rijgedrag));
  r->editorversie = true;
  r->loop = {};
  if (!u_varfil::SchrijfDvhe(r)) return;
  // Options of the last row that the last block cannot carry out.
  if (eindactie != 2) {
    const u_varfil::TFileDvre& l = Rijen.back();
    // Only the first letter of the departure condition matters for the tests below. An empty
    // condition gives the null character, which equals no letter. The route has been stored by
    // now; the message that may follow informs and changes nothing.
    const char vertrek = l.VerderAls.empty() ? '\0' : l.VerderAls[0];
    std::string opties;
    if (l.NegeerDoorrijden && vertrek != 'A') opties += "\n- Blok: negeer doorrijden cm/sec";
    if (l.MagKeren) opties += "\n- Blok: keren in dit blok toegestaan";
    if (l.Rangeer && !u_varia::IsWdqDatabase) opties += "\n- Blok: naar volgend blok is rangeerbeweging";
    if (l.ReserveerLaat) opties += "\n- Blok: reserveer volgend blok op laatste bezetmelder";
    if (l.Rijgedrag == 9) opties += "\n- Stopgedrag: vertrek indien logische actie voldoet aan conditie";
    if (l.EigenMassasimulatie && eindactie != 3 && !(l.Rijgedrag == 11 && vertrek == 'A'))
      opties += "\n- Stopgedrag: afwijkende massasimulatie";
    if (l.KadeeTijd != 0) opties += "\n- Kadee ontkoppeling (tijd en/of stap)";
    if (!opties.empty())
      platform::Bericht("Bij het laatste blok uit de vaste treinroute kunnen niet alle opties worden uitgevoerd. Jij "
                        "hebt de onderstaande opties geselecteerd, die NIET door Zorvalen (volledig) uitgevoerd "
                        "kunnen worden\n" + opties,
                        platform::BerichtSoort::Informatie, platform::mbOK);
  }
  RegelTekst = u_varfil::LijstDvhe && u_varfil::LijstDvhe->IndexOf(r) >= 0
                   ? u_varfil::LijstDvhe->Strings(u_varfil::LijstDvhe->IndexOf(r))
                   : oms;
  const std::string volgorde = Volgorde();
  const bool zelfdeVolgorde = !VolgordeBijWijzigen.empty() && volgorde == VolgordeBijWijzigen;
  // ZetFocus overwrites both snapshots, so what is needed of them is put in local variables before
  // the base class goes on.
  const std::string oudeLokken = oudeLokken_;
  Tf_childini::VerwerkRecord();
  // From here on everything concerns the running engine and the other windows, which are reached
  // through the main window.
  if (!mdi_) return;
  // The engine's prepared data of the route describe the old rows.
  if (u_lok::GeefVasteRouteCache(r->id)) u_lok::BereidVasteTreinrouteVoor(r);
  // Locomotives that are driving this route get the new rows if the order of blocks is the same as
  // before the change, or if the route repeats. A new route has an empty snapshot and so never
  // counts as the same order.
  if (zelfdeVolgorde || eindactie == 2) mdi_->Treinroutes().HerlaadVasteRouteInLokken(r, volgorde);
  if (oudeLokken != r->alleenvoor) mdi_->Treinroutes().BijwerkenVasteRouteLokken(r, oudeLokken);
  mdi_->Treinroutes().VulVasteRoutesRijwindows(netwerkAnders);
}

// The boxes for blocks, locomotives and aclo are filled before the base class shows the window,
// because ToonGegevens looks up the values of the record in them; a value that is not found would
// be shown as no choice.
void Tf_dvhe::ActieToonWindow() {
  altCache_.Wis();
  PageControl1->setTabVisible(PageControl1->indexOf(tab_netwerk), u_varia::NetwerkModus);
  VulBlokken();
  VulLokken();
  {
    const QSignalBlocker stil(cmb_aclo);
    cmb_aclo->clear();
    // Carries -1 as its data, the value VerwerkRecord also stores when nothing is chosen.
    cmb_aclo->addItem(NaarQString("N.v.t."), -1);
    if (u_varfil::LijstAclo)
      for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
        cmb_aclo->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving),
                          u_varfil::LijstAclo->Records(i)->id);
  }
  chk_zwaailicht->setVisible(u_varia::IsWdqDatabase);
  Tf_childini::ActieToonWindow();
}

// The locomotive list and its ids are emptied together, so their indices keep matching;
// ActieToonWindow fills both again.
void Tf_dvhe::ActieVerbergWindow() {
  chk_locs->clear();
  LokIds.clear();
  Tf_childini::ActieVerbergWindow();
}

void Tf_dvhe::NaZetLijst() {
  // The lists come back while the model is rebuilt, before its blocks
  // exist: what the rules would say now is not what they will say. The
  // record is shown again once the rebuild is done.
  altCache_.Wis();
  // Until this is true again BerekenAlternatieven returns at once, so that no answer based on a
  // half-built model reaches the screen or the cache.
  modelStaat_ = false;
  WachtOpModel();
}

void Tf_dvhe::WachtOpModel() {
  // The rebuild shows its progress and so runs queued events while the
  // blocks are still being made: ask again until the main window is done.
  QPointer<Tf_dvhe> zelf(this);
  // A timer of 0 runs as soon as the event loop is free. As long as the main window is still
  // loading, each run plants the next one; the window stays usable in between because nothing
  // waits inside the function.
  QTimer::singleShot(0, this, [zelf] {
    if (!zelf) return;
    if (zelf->mdi_ && zelf->mdi_->IsDatabaseLaden()) {
      zelf->WachtOpModel();
      return;
    }
    // Set before the window is refreshed: both branches end in BerekenAlternatieven, which would
    // otherwise still refuse. The cache is emptied again because the model it was filled from has
    // changed.
    zelf->modelStaat_ = true;
    zelf->altCache_.Wis();
    // A record being edited keeps its edit; its rows show their numbers and
    // its alternatives are asked anew.
    if (!zelf->Bewerken()) {
      zelf->ToonGegevens();
    } else {
      zelf->VulRijenLijst();
      zelf->BerekenAlternatieven();
    }
  });
}

bool Tf_dvhe::event(QEvent* e) {
  if (static_cast<int>(e->type()) == u_f_mdi::Tf_mdi::WM_KeuzesBijwerken) {
    VernieuwKeuzes();
    return true;
  }
  return Tf_childini::event(e);
}

// Discards the row dialog with the choices it was built with. The next but_wijzigClick finds it
// missing and makes a new one. The moment dialog is kept.
void Tf_dvhe::VernieuwKeuzes() { dvh1_.reset(); }

// ---- Rows ----

void Tf_dvhe::lst_blokkenClick() {
  // Selecting a row also switches the switching actions to that row. The signal of rbt_start is
  // blocked for this, because its handler would show the same actions a second time. ToonGegevens
  // sets the selection itself, hence the test on vullen_.
  if (vullen_) return;
  if (lst_blokken->currentRow() >= 0 && !rbt_blok->isChecked()) {
    const QSignalBlocker stil(rbt_start);
    rbt_blok->setChecked(true);
  }
  ToonSchakel();
  ZetKnoppen();
}

// The new row is added first, still without a block, and is then opened like an existing one.
// RijIsNieuw tells but_wijzigClick to remove it again when the dialog is cancelled.
void Tf_dvhe::but_nieuwClick() {
  MeerdereKiezen = false;
  u_varfil::TFileDvre nieuw;
  nieuw.StartGeijkt = -1;
  nieuw.StartDecoder = -1;
  Rijen.push_back(nieuw);
  VulRijenLijst();
  lst_blokken->setCurrentRow(static_cast<int>(Rijen.size()) - 1);
  RijIsNieuw = true;
  but_wijzigClick();
}

// Edits the current row and, by the step buttons of the dialog, the rows next to it without
// closing the series. Each round loads one row, shows the dialog and stores the result; Stap says
// where to go: 0 ends, 1 is the next row, -1 the previous.
void Tf_dvhe::but_wijzigClick() {
  MeerdereKiezen = false;
  int i = lst_blokken->currentRow();
  if (i < 0 || i >= static_cast<int>(Rijen.size())) return;
  if (!dvh1_) dvh1_ = std::make_unique<Tf_dvh1>(this);
  for (;;) {
    dvh1_->Stap = 0;
    // The offer is worked out anew in each round, because the row just stored can change what is
    // possible in its neighbour. The rules count rows from 1, hence i + 1.
    dvh1_->Laad(Rijen[static_cast<size_t>(i)], u_dvhregels::AanbodVoorRegel(*graaf_, RouteVoorRegels(), i + 1));
    dvh1_->but_savenext->setEnabled(i + 1 < static_cast<int>(Rijen.size()));
    dvh1_->but_saveprev->setEnabled(i > 0);
    // The dialog runs its own event loop, in which this window can disappear. The pointer then
    // becomes null, and the method leaves without touching a member.
    QPointer<Tf_dvhe> zelf(this);
    const bool oke = ToonRijDialoog(*dvh1_);
    if (!zelf) return;
    if (!oke) {
      if (RijIsNieuw && i < static_cast<int>(Rijen.size())) {
        Rijen.erase(Rijen.begin() + i);
        VulRijenLijst();
      }
      break;
    }
    // The dialog fills a copy. If Lees refuses, the copy is dropped and the stored row is
    // unchanged.
    u_varfil::TFileDvre rij = Rijen[static_cast<size_t>(i)];
    const bool gelezen = dvh1_->Lees(rij);
    if (gelezen) {
      Rijen[static_cast<size_t>(i)] = rij;
      if (auto* item = lst_blokken->item(i)) item->setText(QString::number(BlokNummer(rij.BlokID)));
    }
    // "OK+Volgende" / "OK+Vorige": on to the next or previous row; the dialog
    // stays on a row whose block was refused.
    const int volgend = i + (gelezen ? dvh1_->Stap : 0);
    if (dvh1_->Stap == 0 || volgend < 0 || volgend >= static_cast<int>(Rijen.size())) break;
    // The row just left has been confirmed, so cancelling on a neighbour must not delete that
    // neighbour.
    RijIsNieuw = false;
    i = volgend;
    lst_blokken->setCurrentRow(i);
  }
  RijIsNieuw = false;
  if (i <= 1) BerekenAlternatieven();
  ZetRegels();
}

void Tf_dvhe::but_verwijderClick() {
  MeerdereKiezen = false;
  const int i = lst_blokken->currentRow();
  if (i < 0 || i >= static_cast<int>(Rijen.size())) return;
  Rijen.erase(Rijen.begin() + i);
  VulRijenLijst();
  // The selection stays at the same position, where the following row has moved up, or goes to the
  // new last row. Of three rows, deleting index 2 selects 1; deleting the only row gives -1, no
  // selection.
  const int volgend = std::min(i, static_cast<int>(Rijen.size()) - 1);
  lst_blokken->setCurrentRow(volgend);
  if (volgend <= 1) BerekenAlternatieven();
  ZetRegels();
}

// Switches between one current row and choosing several for a copy. Both directions empty the
// buffer. On entering, the selection is cleared, because the row that happened to be selected
// would otherwise be copied along.
void Tf_dvhe::SelecteerClick() {
  MeerdereKiezen = !MeerdereKiezen;
  KopieBuffer.clear();
  lst_blokken->setSelectionMode(MeerdereKiezen ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::SingleSelection);
  if (MeerdereKiezen) lst_blokken->clearSelection();
  ZetKnoppen();
}

// Keeps row numbers, in the order of the list, and not the rows themselves: PlakClick reads the
// contents when it pastes, so changes made in between come along. VerplaatsRij corrects the
// numbers when a row moves.
void Tf_dvhe::KopieerClick() {
  std::vector<int> gekozen;
  for (int i = 0; i < lst_blokken->count(); ++i)
    if (lst_blokken->item(i)->isSelected()) gekozen.push_back(i);
  if (gekozen.empty()) {
    platform::ToonMelding("Je hebt niets geselecteerd!");
    return;
  }
  KopieBuffer = gekozen;
  MeerdereKiezen = false;
  lst_blokken->setSelectionMode(QAbstractItemView::SingleSelection);
  ZetKnoppen();
}

void Tf_dvhe::PlakClick() {
  // The copies are taken before anything moves; indices of rows deleted
  // since the copy are passed over.
  std::vector<u_varfil::TFileDvre> kopie;
  for (int i : KopieBuffer)
    if (i >= 0 && i < static_cast<int>(Rijen.size())) kopie.push_back(Rijen[static_cast<size_t>(i)]);
  // The copies go after the current row, in their own order; without a current row they go to the
  // front. From A, B, C, D with A and C copied and B current comes A, B, A, C, C, D: A is placed
  // at index 2 and C at 3.
  int plaats = lst_blokken->currentRow() + 1;
  for (auto& r : kopie) {
    Rijen.insert(Rijen.begin() + plaats, r);
    ++plaats;
  }
  VulRijenLijst();
  BerekenAlternatieven();
  ZetRegels();
}

// Naar is the index the row has after the move. From A, B, C, D a move from 0 to 2 first leaves B,
// C, D and then gives B, C, A, D. No correction for the removed row is needed in either direction.
void Tf_dvhe::VerplaatsRij(int Van, int Naar) {
  const int n = static_cast<int>(Rijen.size());
  if (!Bewerken() || Van < 0 || Van >= n || Naar < 0 || Naar >= n || Van == Naar) return;
  u_varfil::TFileDvre r = std::move(Rijen[static_cast<size_t>(Van)]);
  Rijen.erase(Rijen.begin() + Van);
  Rijen.insert(Rijen.begin() + Naar, std::move(r));
  // Copied rows keep naming the rows they named.
  for (int& i : KopieBuffer) {
    // With that same move, 0 becomes 2, 1 becomes 0 and 2 becomes 1, while 3 stays. Backwards,
    // from 3 to 1, the numbers 1 and 2 each go up by one and 3 becomes 1. Rows outside the stretch
    // between the two places keep their number.
    if (i == Van)
      i = Naar;
    else if (Van < Naar && i > Van && i <= Naar)
      --i;
    else if (Naar < Van && i >= Naar && i < Van)
      ++i;
  }
  VulRijenLijst();
  {
    const QSignalBlocker stil(lst_blokken);
    lst_blokken->setCurrentRow(Naar);
  }
  // The moved row is the selected one: its switching actions are shown.
  if (!rbt_blok->isChecked()) {
    const QSignalBlocker stil(rbt_start);
    rbt_blok->setChecked(true);
  }
  ToonSchakel();
  BerekenAlternatieven();
  ZetRegels();
}

// Adds a dropped block as the last row, without opening the dialog. The block is looked up first,
// because it can have gone since the drag began. Selecting the new row leads through
// lst_blokkenClick, which also shows its still empty switching actions.
void Tf_dvhe::BlokOpRijen(int32_t BlokId) {
  if (!Bewerken() || !mdi_ || !mdi_->ZoekBlok(BlokId)) return;
  u_varfil::TFileDvre nieuw;
  nieuw.BlokID = BlokId;
  nieuw.StartGeijkt = -1;
  nieuw.StartDecoder = -1;
  Rijen.push_back(nieuw);
  VulRijenLijst();
  lst_blokken->setCurrentRow(static_cast<int>(Rijen.size()) - 1);
  if (Rijen.size() <= 2) BerekenAlternatieven();
  ZetRegels();
}

// Ignores a block that is not in the box. A real change of the index sends its signal, and that
// handler works out the alternatives.
void Tf_dvhe::BlokOpRichting(int32_t BlokId) {
  if (!Bewerken()) return;
  const auto it = std::find(BlokIds.begin(), BlokIds.end(), BlokId);
  if (it != BlokIds.end()) cmb_blokidstart->setCurrentIndex(static_cast<int>(it - BlokIds.begin()));
}

// ---- Switching actions ----

std::string& Tf_dvhe::SchakelTekst() {
  // Gives a reference to the text itself, of the start or of the current row, so callers change it
  // in place. Adding, deleting or moving rows can make the reference invalid; methods that open a
  // dialog therefore ask for it again afterwards. Without a current row the text of the start is
  // given.
  const int i = lst_blokken->currentRow();
  if (rbt_start->isChecked() || i < 0 || i >= static_cast<int>(Rijen.size())) return StartSchakel;
  return Rijen[static_cast<size_t>(i)].Schakelacties;
}

// Finds what a reference points to: "B" with a block id, or a bare element number. The answer is
// put in Object, with a type letter and a text to show; the returned text is empty on every path.
// If nothing is found, Object stays empty.
std::string Tf_dvhe::schakelRef(const std::string& Referentie, u_dvhschakel::TObject& Object) const {
  Object = {};
  if (!mdi_ || Referentie.empty()) return {};
  if (Referentie[0] == 'B') {
    const auto id = veldlezer::AlsGetal(Referentie.substr(1));
    if (id && mdi_->ZoekBlok(*id)) Object = {'B', "Blok " + std::to_string(BlokNummer(*id))};
    return {};
  }
  const auto nr = veldlezer::AlsGetal(Referentie);
  if (!nr) return {};
  ::Wissels::TWisselBasis* o = mdi_->ZoekSchakelObject(*nr);
  if (!o) return {};
  if (auto* w = dynamic_cast<::Wissels::TWissel*>(o)) {
    std::string t = "Wissel " + std::to_string(w->WisselNummer);
    // A turnout with more than two positions has a second number, shown after a slash, such as
    // "Wissel 7/8".
    if (w->HeeftMeerDanTweeStanden()) t += "/" + std::to_string(w->NummerDrieweg);
    if (IsVasteKruising(*w)) t = "Vaste kruising (nr: " + std::to_string(w->WisselNummer) + ")";
    Object = {'W', t};
  } else if (auto* s = dynamic_cast<::Wissels::TSchakelaar*>(o)) {
    Object = {'S', !s->HintTekst.empty() ? s->HintTekst : "Schakelaar " + std::to_string(s->SchakelNr)};
  } else if (auto* u = dynamic_cast<::Wissels::TOntkoppel*>(o)) {
    Object = {'O', "Ontkoppelrail " + std::to_string(u->OntkoppelNummer)};
  }
  return {};
}

// Showing also rewrites: the actions are brought into normal form against the objects that exist
// now, and the result replaces the stored text. After this a row number in the list equals the
// index in the text, which the methods that change or delete a row depend on.
void Tf_dvhe::ToonSchakel() {
  const int regel = lst_schakel->currentRow();
  lst_schakel->clear();
  std::string& tekst = SchakelTekst();
  auto zoek = [this](const std::string& ref) {
    u_dvhschakel::TObject o;
    schakelRef(ref, o);
    return o;
  };
  const auto acties = u_dvhschakel::NormaalVorm(u_dvhschakel::Lees(tekst), zoek);
  tekst = u_dvhschakel::Schrijf(acties);
  const bool start = rbt_start->isChecked();
  for (const auto& a : acties) {
    // The key is the moment letter followed by the reference to the object, so the reference
    // starts at the second character.
    const u_dvhschakel::TObject o = zoek(a.Sleutel.substr(1));
    lst_schakel->addItem(NaarQString(u_dvhschakel::RegelTekst(a, o.Tekst, start)));
  }
  // Keeps the selection near its old place: with row 4 selected and 3 rows left it becomes 2, and
  // no selection (-1) becomes 0.
  if (lst_schakel->count() > 0) lst_schakel->setCurrentRow(std::clamp(regel, 0, lst_schakel->count() - 1));
}

// Makes an action from a dropped object, lets the user choose the moment and adds it. The object
// is looked up again here, and an object of any other kind than those below is ignored.
void Tf_dvhe::ObjectOpSchakel(bool IsBlok, int32_t Nummer) {
  if (!Bewerken() || !mdi_) return;
  if (!rbt_start->isChecked() && lst_blokken->currentRow() < 0) return;
  u_dvhschakel::TActie actie;
  std::string ref;
  if (IsBlok) {
    if (!mdi_->ZoekBlok(Nummer)) return;
    ref = "B" + std::to_string(Nummer);
    actie.Code = "B";
  } else {
    ::Wissels::TWisselBasis* o = mdi_->ZoekSchakelObject(Nummer);
    if (!o) return;
    ref = std::to_string(Nummer);
    if (auto* w = dynamic_cast<::Wissels::TWissel*>(o)) {
      const bool vast = IsVasteKruising(*w);
      // The action starts with the state the object has now: a turnout in position 1 gives "W1", a
      // switch that is on gives "S1". A fixed crossing has no position to set and gives "V".
      actie.Code = vast ? "V" : "W" + std::to_string(static_cast<int>(w->GeefStand()));
    } else if (auto* s = dynamic_cast<::Wissels::TSchakelaar*>(o)) {
      actie.Code = std::string("S") + (s->Aan ? "1" : "0");
    } else if (dynamic_cast<::Wissels::TOntkoppel*>(o)) {
      actie.Code = "O";
    } else {
      return;
    }
  }
  if (!dvh3_) dvh3_ = std::make_unique<Tf_dvh3>(this);
  // The dialog is kept between uses, so the choice of the previous time is wiped first. Whether it
  // is the start, and the kind of object, are set before Toon, which enables the controls
  // accordingly.
  dvh3_->Keuze = {};
  dvh3_->Keuze.ZetStart(rbt_start->isChecked());
  dvh3_->Keuze.ZetObjectLetter(actie.Code[0]);
  dvh3_->Toon();
  QPointer<Tf_dvhe> zelf(this);
  const bool oke = ToonMomentDialoog(*dvh3_);
  if (!zelf) return;
  // Asked for after the dialog, since rows can have changed while it was open and an older
  // reference might no longer be valid.
  std::string& tekst = SchakelTekst();
  auto lijst = u_dvhschakel::Lees(tekst);
  if (oke) {
    dvh3_->Lees();
    actie.Sleutel = std::string(1, dvh3_->Keuze.Letter()) + ref;
    actie.Stoptijd = dvh3_->Keuze.Stoptijd();
    actie.Extra = dvh3_->Keuze.Extra();
    u_dvhschakel::VoegToe(lijst, actie);
  }
  tekst = u_dvhschakel::Schrijf(lijst);
  ToonSchakel();
}

void Tf_dvhe::lst_schakelDblClick() {
  if (!Bewerken()) return;
  std::string& tekst = SchakelTekst();
  auto lijst = u_dvhschakel::Lees(tekst);
  const bool start = rbt_start->isChecked();
  const int i = start ? 0 : lst_schakel->currentRow();
  if (i < 0 || i >= static_cast<int>(lijst.size())) return;
  u_dvhschakel::TActie& a = lijst[static_cast<size_t>(i)];
  if (!dvh3_) dvh3_ = std::make_unique<Tf_dvh3>(this);
  dvh3_->Keuze = {};
  dvh3_->Keuze.ZetStart(start);
  dvh3_->Keuze.ZetSleutelLetter(a.Sleutel[0]);
  dvh3_->Keuze.ZetStoptijd(a.Stoptijd);
  dvh3_->Keuze.ZetExtra(a.Extra);
  // An action without a code is treated as an uncoupler.
  dvh3_->Keuze.ZetObjectLetter(a.Code.empty() ? 'O' : a.Code[0]);
  dvh3_->Toon();
  QPointer<Tf_dvhe> zelf(this);
  if (!ToonMomentDialoog(*dvh3_) || !zelf) return;
  dvh3_->Lees();
  // The text is read again after the dialog, and the change is made in that fresh list instead of
  // the one parsed before it. If Wijzig finds the combination already present, nothing is written
  // back and the old action stays.
  std::string& nu = SchakelTekst();
  auto opnieuw = u_dvhschakel::Lees(nu);
  if (!u_dvhschakel::Wijzig(opnieuw, static_cast<size_t>(i), dvh3_->Keuze.Letter(), dvh3_->Keuze.Stoptijd(),
                            dvh3_->Keuze.Extra())) {
    platform::ToonMelding("Deze combinatie komt reeds voor!");
    return;
  }
  nu = u_dvhschakel::Schrijf(opnieuw);
  ToonSchakel();
}

void Tf_dvhe::VerwijderSchakelRegel() {
  if (!Bewerken()) return;
  const int i = lst_schakel->currentRow();
  if (i < 0) return;
  std::string& tekst = SchakelTekst();
  auto lijst = u_dvhschakel::Lees(tekst);
  // Verwijder also gives the row to select next. It is applied after ToonSchakel, which clears the
  // list and chooses a row by itself.
  const int volgend = u_dvhschakel::Verwijder(lijst, static_cast<size_t>(i));
  tekst = u_dvhschakel::Schrijf(lijst);
  ToonSchakel();
  lst_schakel->setCurrentRow(volgend);
}

// Changes just the moment and leaves the rest to u_dvhschakel. If the same object already has an
// action at that moment, the change is refused and the text stays as it was.
void Tf_dvhe::ZetSchakelMoment(char Moment) {
  if (!Bewerken() || rbt_start->isChecked()) return;
  const int i = lst_schakel->currentRow();
  if (i < 0) return;
  std::string& tekst = SchakelTekst();
  auto lijst = u_dvhschakel::Lees(tekst);
  if (!u_dvhschakel::ZetMoment(lijst, static_cast<size_t>(i), Moment)) {
    platform::ToonMelding("Deze combinatie komt reeds voor!");
    return;
  }
  tekst = u_dvhschakel::Schrijf(lijst);
  ToonSchakel();
}

// ---- Network lists ----

void Tf_dvhe::LeegNetwerkLijst(uint8_t Lijst) { (Lijst == 0 ? lst_netwerkid : lst_netwerkvervolg)->clear(); }

void Tf_dvhe::VoegNetwerkRegelToe(uint8_t Lijst, const std::string& Regel) {
  (Lijst == 0 ? lst_netwerkid : lst_netwerkvervolg)->addItem(NaarQString(Regel));
}

// Asks both lists again for the numbers on the screen, which may not be stored yet. The old lines
// are removed first, also for a number of 0, for which nothing is asked.
void Tf_dvhe::LeesNetwerkIdsOpnieuw() {
  if (!mdi_) return;
  lst_netwerkid->clear();
  lst_netwerkvervolg->clear();
  if (spn_netwerkid->value() >= 1) mdi_->Treinroutes().VraagNetwerkVervolg(static_cast<uint16_t>(spn_netwerkid->value()), 0);
  if (spn_netwerkvervolg->value() >= 1)
    mdi_->Treinroutes().VraagNetwerkVervolg(static_cast<uint16_t>(spn_netwerkvervolg->value()), 1);
}

// The stored number, or 0 without a route. While editing it can differ from GevraagdNetwerkId,
// which gives the number now on the screen.
int Tf_dvhe::OpgeslagenNetwerkId() const { return Route() ? Route()->netwerkid : 0; }
int Tf_dvhe::GevraagdNetwerkId() const { return spn_netwerkid->value(); }

}  // namespace u_f_dvhe
