/*
 * Edits one special action: the condition that triggers it, what it then does, and the fields
 * which that choice needs. ToonGegevens copies the record into the widgets and into private copies
 * such as HandId, NietNaar and Claims; a changed choice runs CmbCombosChange, which marks the
 * fields that apply through GeefActiVelden and blanks the others; VerwerkRecord checks the whole
 * and writes it. The flag tonen_ is raised while code fills widgets, so that the signal handlers
 * do not take this for user input. Dialogs opened from here run their own event loop, so their
 * result is used only after NogInBewerking has confirmed the record.
 */
#include "u_f_acti.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "Wissels.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "u_actieopslag.h"
#include "u_actievensters.h"
#include "u_f_acex.h"
#include "u_f_acnn.h"
#include "u_f_atyd.h"
#include "u_f_mdi.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"

namespace u_f_acti {

// The position in this list is the stored condition number, so entries cannot be reordered. The
// code tests them by number: 0 to 3 use detectors and logical actions, 4 uses time points, 5
// repeats at an interval and 6 counts true logical actions.
const std::array<const char*, 7> ConditieTeksten = {
    "1 of meer bezetmelders bezet/logische acties waar", "1 of meer bezetmelders vrij/logische acties niet waar",
    "Alle bezetmelders bezet/logische acties waar",      "Alle bezetmelders vrij/logische acties niet waar",
    "Tijd obv. model- of PC-klok",                       "Repeterende opdracht",
    "Een aantal logische acties waar"};

// Captions and patterns alternate between the bars. The order matters, since edi_soundBeforeDialog
// chooses an entry by its index when repeating is on.
const char* const GeluidFilter =
    "Geluidsbestanden (intern)|*.wav|Geluidsbestanden (extern)|*.mp3|Video |*.mp4;*.avi;*.wmv;*.mpg;*.mp2;*.mpeg;"
    "*.m2ts|Alle bestanden|*.*";

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::AangevinkteIdLijst;
using u_actievensters::AangevinkteIds;
using u_actievensters::GekozenId;
using u_actievensters::KiesId;
using u_actievensters::kIdRol;
using u_actievensters::VinkIds;
using u_actievensters::VulMetIds;
using u_varfil::TFileActi;

bool In(int s, std::initializer_list<int> l) { return std::find(l.begin(), l.end(), s) != l.end(); }
// Both ends count: Tussen(a, 24, 27) holds for 24, 25, 26 and 27.
bool Tussen(int s, int a, int b) { return s >= a && s <= b; }

// Marks a field as applying (1) or not (2) to the chosen condition and action. CmbCombosChange
// reads the mark back to decide which fields to blank.
void ZetActiTag(QWidget* w, bool Toepassen) {
  if (w) w->setProperty("Tag", Toepassen ? 1 : 2);
}

// The claim list takes blocks and turnouts dragged from the track overview.
class TClaimLijst : public QListWidget {
 public:
  // Without setAcceptDrops Qt would not deliver drag events here at all.
  TClaimLijst(QWidget* ouder, Tf_acti* venster) : QListWidget(ouder), venster_(venster) { setAcceptDrops(true); }

 protected:
  // The view hands the events of its viewport to these handlers.
  void dragEnterEvent(QDragEnterEvent* e) override { Neem(e, false); }
  // Qt asks again while the pointer moves; left to the base class, the answer would follow the
  // rules of a normal item list and not those of ClaimSleep.
  void dragMoveEvent(QDragMoveEvent* e) override { Neem(e, false); }
  void dropEvent(QDropEvent* e) override { Neem(e, true); }
  // Qt's drag-enter and drag-move events both derive from QDropEvent, so one routine serves all
  // three. With Neerzetten false the claim is only judged; with true it is also added.
  void Neem(QDropEvent* e, bool Neerzetten) {
    if (venster_->ClaimSleep(e->mimeData(), Neerzetten))
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // The key is used up here and does not reach the base class. but_claim_delClick itself checks
    // for a selection and an enabled list.
    if (e->key() == Qt::Key_Delete) return venster_->but_claim_delClick();
    QListWidget::keyPressEvent(e);
  }

 private:
  Tf_acti* venster_;
};

// A chooser that refills its list just before it opens.
class TKiezer : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> VoorOpenen;

 protected:
  // The refill has to come first, because the base class builds the popup from the items present
  // at that moment.
  void showPopup() override {
    if (VoorOpenen) VoorOpenen();
    QComboBox::showPopup();
  }
};

// Seconds in the window, milliseconds in the record.
int32_t NaarMs(double s) { return static_cast<int32_t>(std::lround(s * 1000.0)); }

}  // namespace

// Names the same kinds for which GeefActiVelden turns Blok on. Keep the two in step: a kind
// missing here would let the user pick a block, yet VerwerkRecord would store -1 for it and
// ToonGegevens would not show it.
bool HeeftBlok(int a) {
  return In(a, {5, 6, 7, 15, 22}) || Tussen(a, 24, 27) || Tussen(a, 31, 34) || Tussen(a, 38, 40);
}

// c is the condition, a the action kind and z the row chosen in cmb_acloactie. The rules run from
// top to bottom and later ones overrule earlier ones: with c = 0 and a = 17 the delay is first on
// and then exchanged for the interval. An empty chooser gives -1, which matches no kind, so only
// the condition rules remain.
TActiVelden GeefActiVelden(int c, int a, int z) {
  TActiVelden v;
  // 2. The delay, or with a repeating condition the interval.
  v.Interval = c == 5;
  v.Vertraging = c != 5;
  // Copied before the action kinds touch Interval. Kinds 17 and 22 therefore get an interval
  // without the emergency stop choice, unless the condition is the repeating one.
  v.TijdensNoodstop = v.Interval;
  // 4. The fields of the action kind.
  if (In(a, {0, 1, 3, 4})) v.Decoder = true;
  if (a == 2) v.Geluid = true;
  if (a == 5) v.Blok = true;
  if (a == 6 || a == 7) v.Blok = v.Handregelaar = v.Loko = v.Treintype = true;
  // Within these ranges only kind 8 may lift the emergency stop; for the others ZetInvoerVelden
  // unticks that option during an edit.
  if (Tussen(a, 8, 12) || Tussen(a, 18, 21) || Tussen(a, 35, 37)) {
    v.Vertraging = true;
    v.Geluid = true;
    v.Noodophef = a == 8;
  }
  if (a == 13) v.Aclo = true;
  if (a == 14) v.Kraan = v.Geluid = true;
  if (a == 15) v.Blok = v.Handregelaar = v.Keren = v.NietNaar = true;
  if (a == 16) v.VanNaar = true;
  if (a == 17) {
    v.Interval = true;
    v.Vertraging = false;
  }
  // The interval is open for this kind, but VerwerkRecord accepts a value above 0 only together
  // with a block group.
  if (a == 22) v.Blok = v.Loko = v.Treintype = v.Dvhe = v.Opst = v.Interval = true;
  if (a == 23) v.Loko = v.Rijwindow = true;
  // These kinds share block, locomotive and sound. Kind 24 adds the priority option; kind 40 adds
  // the claim list and gives up the delay.
  if (Tussen(a, 24, 27) || a == 34 || a == 40) {
    v.Blok = v.Loko = v.Geluid = true;
    v.VerhoogVoorrang = a == 24;
    if (a == 40) {
      v.Claim = true;
      v.Vertraging = false;
    }
  }
  // Kinds 28, 29 and 30 all stop chosen locomotives or train types; waiting for the "opstel" block
  // is possible for 28 and 29 only.
  if (Tussen(a, 28, 30)) {
    v.StopLijsten = true;
    v.Opstel = a == 28 || a == 29;
  }
  if (Tussen(a, 31, 33) || a == 38 || a == 39) {
    v.Blok = v.Geluid = true;
    v.Vertraging = false;
  }
  // 7. The extended level crossing.
  if (c == 0 && (a == 3 || a == 4 || (a == 13 && (z == 0 || z == 1)))) v.Overweg = v.Geluid = true;
  // 8.
  v.Aantal = c == 6;
  // Counting works on logical actions alone, so condition 6 closes the detector list and opens the
  // number field.
  v.Bezetmelders = c != 6;
  return v;
}

// Builds the pages, fills the lookup lists and only then connects the signals, so that filling
// does not set off the handlers. InitGegevens closes the construction.
Tf_acti::Tf_acti(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_acti");
  setWindowTitle(NaarQString("Onderhouden speciale acties"));
  TabelNaam = "speciale actie";
  HelpContext = BasisHelpContext = 30000;
  PageControl1->setTabText(PageControl1->indexOf(tab_algemeen), NaarQString("Algemeen"));
  // Hands back the same pointer with its own type, so it can be wrapped around the creation of a
  // widget. Each wrapped field starts out marked as applying.
  auto veld = [](auto* w) {
    w->setProperty("Tag", 1);
    return w;
  };
  // ---- "Algemeen"
  auto* al = new QVBoxLayout(tab_algemeen);
  auto* form = new QFormLayout;
  edi_omschrijving = veld(new QLineEdit(tab_algemeen));
  edi_omschrijving->setMaxLength(40);
  cmb_actiesoort = veld(new QComboBox(tab_algemeen));
  for (const char* t : ConditieTeksten) cmb_actiesoort->addItem(NaarQString(t));
  chk_actief = veld(new QCheckBox(NaarQString("Actief"), tab_algemeen));
  form->addRow(NaarQString("&Omschrijving"), edi_omschrijving);
  form->addRow(NaarQString("&Conditie"), cmb_actiesoort);
  form->addRow(chk_actief);
  al->addLayout(form);
  // The pages are chosen by number in ZetInvoerVelden, so the order of adding counts: 0 holds
  // detectors and logical actions, 1 the time points, 2 the notice that nothing applies.
  ntb_bzttijd = new QStackedWidget(tab_algemeen);
  auto* bezet = new QWidget;
  auto* bl = new QGridLayout(bezet);
  chk_bezetmelders = veld(new TToviCheckListbox(bezet));
  lbl_bezetmelders = new QLabel(NaarQString("&Bezetmelder(s)"), bezet);
  chk_logact = veld(new TToviCheckListbox(bezet));
  lbl_logact = new QLabel(NaarQString("&Logische actie(s)"), bezet);
  lbl_bezetmelders->setBuddy(chk_bezetmelders);
  lbl_logact->setBuddy(chk_logact);
  spn_aantlog = veld(new QSpinBox(bezet));
  spn_aantlog->setRange(1, 2);
  bl->addWidget(lbl_bezetmelders, 0, 0);
  bl->addWidget(chk_bezetmelders, 1, 0);
  bl->addWidget(lbl_logact, 0, 1);
  bl->addWidget(chk_logact, 1, 1);
  bl->addWidget(new QLabel(NaarQString("Aantal logische acties waar"), bezet), 2, 0);
  bl->addWidget(spn_aantlog, 2, 1);
  ntb_bzttijd->addWidget(bezet);
  auto* tijd = new QWidget;
  auto* tl = new QGridLayout(tijd);
  lst_tijdstippen = veld(new QListWidget(tijd));
  // Entries are ordered as text, and VerwerkRecord stores them in the order shown.
  lst_tijdstippen->setSortingEnabled(true);
  but_atydadd = veld(new QPushButton(NaarQString("Voeg toe"), tijd));
  but_atydmut = veld(new QPushButton(NaarQString("Wijzig"), tijd));
  but_atyddel = veld(new QPushButton(NaarQString("Verwijder"), tijd));
  auto* lblTijdstippen = new QLabel(NaarQString("&Tijdstip(pen)"), tijd);
  lblTijdstippen->setBuddy(lst_tijdstippen);
  tl->addWidget(lblTijdstippen, 0, 0);
  tl->addWidget(lst_tijdstippen, 1, 0, 3, 1);
  tl->addWidget(but_atydadd, 1, 1);
  tl->addWidget(but_atydmut, 2, 1);
  tl->addWidget(but_atyddel, 3, 1);
  ntb_bzttijd->addWidget(tijd);
  auto* niets = new QLabel(
      NaarQString("Bij deze conditie zijn geen bezetmeldpunten, logische acties of tijden van toepassing."));
  niets->setWordWrap(true);
  ntb_bzttijd->addWidget(niets);
  al->addWidget(ntb_bzttijd, 1);

  // ---- "Actie"
  tab_actie = new QWidget;
  auto* af = new QFormLayout(tab_actie);
  cmb_aansturing = veld(new QComboBox(tab_actie));
  spn_vertraag = veld(new QDoubleSpinBox(tab_actie));
  spn_vertraag->setRange(0.0, 600.0);
  spn_vertraag->setSingleStep(0.1);
  spn_vertraag->setDecimals(1);
  spn_interval = veld(new QDoubleSpinBox(tab_actie));
  // The upper bound keeps the stored value within its 16-bit field: 60.0 seconds becomes 60000 ms,
  // while the field ends at 65535.
  spn_interval->setRange(0.0, 60.0);
  spn_interval->setSingleStep(0.5);
  spn_interval->setDecimals(1);
  cmb_tijdensnoodstop = veld(new QComboBox(tab_actie));
  // The row number is stored as tijdensnoodstop (0, 1 or 2), so this order is part of the file
  // format.
  cmb_tijdensnoodstop->addItems(
      {NaarQString("Altijd opsturen"), NaarQString("Niet tijdens noodstop"), NaarQString("Alleen tijdens noodstop")});
  chk_noodophef = veld(new QCheckBox(NaarQString("Op&heffen noodstop toestaan"), tab_actie));
  cmb_functype = veld(new QComboBox(tab_actie));
  cmb_adres = veld(new QComboBox(tab_actie));
  spn_functijd = veld(new QDoubleSpinBox(tab_actie));
  spn_functijd->setRange(0.0, 9.99);
  spn_functijd->setSingleStep(0.05);
  spn_functijd->setDecimals(2);
  cmb_blok = veld(new QComboBox(tab_actie));
  auto* nn = new QWidget(tab_actie);
  auto* nl = new QHBoxLayout(nn);
  nl->setContentsMargins(0, 0, 0, 0);
  edt_nietnaar = veld(new QLineEdit(nn));
  edt_nietnaar->setReadOnly(true);
  but_nietnaar = veld(new QToolButton(nn));
  but_nietnaar->setText("...");
  nl->addWidget(edt_nietnaar);
  nl->addWidget(but_nietnaar);
  cmb_aclo = veld(new QComboBox(tab_actie));
  cmb_acloactie = veld(new QComboBox(tab_actie));
  // The row is stored as aclozet, 0 to 3. GeefActiVelden also looks at it: only rows 0 and 1,
  // which follow the condition, can open the extended crossing.
  cmb_acloactie->addItems({NaarQString("Conditie"), NaarQString("Andersom"), NaarQString("Waar"), NaarQString("Niet waar")});
  cmb_kraanid = veld(new QComboBox(tab_actie));
  // Has to be a TKiezer, as the constructor later casts it with static_cast to attach a refill; on
  // a plain combo box that cast would be undefined behaviour. The same goes for the other choosers
  // created this way.
  cmb_kraanmacro = veld(new TKiezer(tab_actie));
  cmb_kraanmacro->setEditable(true);
  chk_kraanafsluiten = veld(new QCheckBox(NaarQString("Kraan&venster afsluiten na be\xEBindigen marco"), tab_actie));
  edi_sound = veld(new platform::TFilenameEdit(tab_actie));
  edi_sound->SetFilter(GeluidFilter);
  edi_sound->DialogTitel = "Zoeken geluidsfragment";
  spn_sndkns = veld(new QSpinBox(tab_actie));
  spn_sndkns->setRange(0, 100);
  chk_sndherhaal = veld(new QCheckBox(NaarQString("Actie waar: herhaal geluid"), tab_actie));
  But_acex = veld(new QPushButton(NaarQString("&Uitgebreide overweg"), tab_actie));
  lbl_overweg = new QLabel(NaarQString("(=aanvulling overweg)"), tab_actie);
  cmb_handregelaar = veld(new TKiezer(tab_actie));
  cmb_locomotief = veld(new TKiezer(tab_actie));
  cmb_treintype = veld(new TKiezer(tab_actie));
  chk_keren = veld(new QCheckBox(NaarQString("&Keer eerst locomotief voor starten automatisch rijden"), tab_actie));
  cmb_vannaar = veld(new QComboBox(tab_actie));
  cmb_dvhe = veld(new TKiezer(tab_actie));
  cmb_opst = veld(new QComboBox(tab_actie));
  chk_verhoogvoor = veld(new QCheckBox(NaarQString("Verhogen voorrang"), tab_actie));
  spn_loksnelheid = veld(new QSpinBox(tab_actie));
  spn_loksnelheid->setRange(-1, 31);
  cmb_lokrichting = veld(new QComboBox(tab_actie));
  // The rows match the letters of " VA" used for loading and storing: row 1 is V, row 2 is A. The
  // light box does the same with " AU".
  cmb_lokrichting->addItems({NaarQString("N.v.t."), NaarQString("Vooruit"), NaarQString("Achteruit")});
  cmb_loklicht = veld(new QComboBox(tab_actie));
  cmb_loklicht->addItems({NaarQString("N.v.t."), NaarQString("Aan"), NaarQString("Uit")});
  auto* functies = new QWidget(tab_actie);
  auto* fl = new QHBoxLayout(functies);
  fl->setContentsMargins(0, 0, 0, 0);
  for (size_t i = 0; i < 8; ++i) {
    cmb_lokf[i] = veld(new QComboBox(functies));
    // Row 0 is stored as a space, row 1 as J and row 2 as N, one character for each of the eight
    // functions.
    cmb_lokf[i]->addItems({"-", "Aan", "Uit"});
    fl->addWidget(new QLabel(QString::number(i + 1), functies));
    fl->addWidget(cmb_lokf[i]);
  }
  af->addRow(NaarQString("&Wat dan doen"), cmb_aansturing);
  af->addRow(NaarQString("V&ertraging (seconde)"), spn_vertraag);
  af->addRow(NaarQString("&Interval (seconde)"), spn_interval);
  af->addRow(QString(), cmb_tijdensnoodstop);
  af->addRow(chk_noodophef);
  af->addRow(NaarQString("&Decoder"), cmb_functype);
  af->addRow(NaarQString("&Adres"), cmb_adres);
  af->addRow(NaarQString("Bekra&chtigingstijd (sec)"), spn_functijd);
  af->addRow(NaarQString("&Blok"), cmb_blok);
  af->addRow(NaarQString("Niet naar blok"), nn);
  af->addRow(NaarQString("L&ogische actie"), cmb_aclo);
  af->addRow(QString(), cmb_acloactie);
  af->addRow(NaarQString("Kraa&ntype"), cmb_kraanid);
  af->addRow(NaarQString("Ma&cro"), cmb_kraanmacro);
  af->addRow(chk_kraanafsluiten);
  af->addRow(NaarQString("&Geluid of video"), edi_sound);
  af->addRow(NaarQString("&Kans (%)"), spn_sndkns);
  af->addRow(chk_sndherhaal);
  af->addRow(But_acex, lbl_overweg);
  af->addRow(NaarQString("&Handregelaar"), cmb_handregelaar);
  af->addRow(NaarQString("&Locomotief"), cmb_locomotief);
  af->addRow(NaarQString("&Treintype"), cmb_treintype);
  af->addRow(chk_keren);
  af->addRow(NaarQString("&Blokkeer keuze (= van blok / naar blok)"), cmb_vannaar);
  af->addRow(NaarQString("Va&ste treinroute"), cmb_dvhe);
  af->addRow(NaarQString("Blokgroep"), cmb_opst);
  af->addRow(chk_verhoogvoor);
  af->addRow(NaarQString("Snelheid/functie"), spn_loksnelheid);
  af->addRow(NaarQString("Rijrichting"), cmb_lokrichting);
  af->addRow(NaarQString("Licht"), cmb_loklicht);
  af->addRow(functies);
  PageControl1->addTab(tab_actie, NaarQString("Actie"));

  TabSheet1 = new QWidget;
  auto* sl = new QGridLayout(TabSheet1);
  chk_stoplocopstel = veld(new QCheckBox(NaarQString("&Pas uitvoeren in opstel blok"), TabSheet1));
  chk_stoplokos = veld(new TToviCheckListbox(TabSheet1));
  lbl_stoplokos = new QLabel(NaarQString("&Locomotieven"), TabSheet1);
  chk_stoptypes = veld(new TToviCheckListbox(TabSheet1));
  lbl_stoptypes = new QLabel(NaarQString("&Treintypes"), TabSheet1);
  lbl_stoplokos->setBuddy(chk_stoplokos);
  lbl_stoptypes->setBuddy(chk_stoptypes);
  sl->addWidget(chk_stoplocopstel, 0, 0, 1, 2);
  sl->addWidget(lbl_stoplokos, 1, 0);
  sl->addWidget(lbl_stoptypes, 1, 1);
  sl->addWidget(chk_stoplokos, 2, 0);
  sl->addWidget(chk_stoptypes, 2, 1);
  PageControl1->addTab(TabSheet1, NaarQString("Rijwindow: stop loc"));

  TabSheet2 = new QWidget;
  auto* dl = new QVBoxLayout(TabSheet2);
  lst_claim = veld(new TClaimLijst(TabSheet2, this));
  // Not wrapped in veld, so it carries no mark: its state depends on the selected claim and is set
  // separately, here on a row change and at the end of ZetInvoerVelden.
  but_claim_del = new QPushButton(NaarQString("Verwijder"), TabSheet2);
  dl->addWidget(new QLabel(NaarQString("Claims"), TabSheet2));
  dl->addWidget(lst_claim);
  dl->addWidget(but_claim_del);
  PageControl1->addTab(TabSheet2, NaarQString("Divers"));

  // Done before the connections below, so no handler sees half-filled lists.
  VulLijsten();
  ZetHerbouwBijSluiten();

  // Shared by the choices that decide which fields apply. While tonen_ is raised it does nothing,
  // which also keeps CmbCombosChange from calling itself through the boxes it changes.
  auto regels = [this] {
    if (!tonen_) CmbCombosChange();
  };
  connect(cmb_actiesoort, &QComboBox::currentIndexChanged, this, regels);
  connect(cmb_aansturing, &QComboBox::currentIndexChanged, this, regels);
  connect(cmb_acloactie, &QComboBox::currentIndexChanged, this, regels);
  // clicked comes from the user alone; setChecked in code does not raise it.
  connect(chk_sndherhaal, &QCheckBox::clicked, this, regels);
  connect(cmb_functype, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_functypeChange();
  });
  connect(cmb_blok, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_blokChange();
  });
  connect(cmb_kraanid, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_kraanidChange();
  });
  connect(chk_logact, &QListWidget::itemChanged, this, [this] {
    if (!tonen_) chk_logactClickCheck();
  });
  for (TToviCheckListbox* l : {chk_bezetmelders, chk_stoplokos, chk_stoptypes})
    connect(l, &QListWidget::itemChanged, this, [this] {
      if (!tonen_) ZetHints();
    });
  // The choosers write their choice into the private copies at once.
  auto kiezer = [this](QComboBox* c, int32_t Tf_acti::*kopie) {
    // The id is kept apart from the box because the box is emptied and refilled when it opens.
    // Without the tonen_ test such a refill would overwrite the kept id.
    connect(c, &QComboBox::currentIndexChanged, this, [this, c, kopie] {
      if (!tonen_) this->*kopie = GekozenId(c, -1);
    });
  };
  kiezer(cmb_handregelaar, &Tf_acti::HandId);
  kiezer(cmb_locomotief, &Tf_acti::LokoId);
  kiezer(cmb_treintype, &Tf_acti::TypeId);
  kiezer(cmb_dvhe, &Tf_acti::DvheId);
  kiezer(cmb_opst, &Tf_acti::OpstId);
  connect(but_atydadd, &QPushButton::clicked, this, [this] { but_atydClick(false); });
  connect(but_atydmut, &QPushButton::clicked, this, [this] { but_atydClick(true); });
  connect(lst_tijdstippen, &QListWidget::itemDoubleClicked, this, [this] { but_atydClick(true); });
  connect(but_atyddel, &QPushButton::clicked, this, [this] { but_atyddelClick(); });
  connect(but_nietnaar, &QToolButton::clicked, this, [this] { edt_nietnaarButtonClick(); });
  connect(But_acex, &QPushButton::clicked, this, [this] { but_acexClick(); });
  connect(but_claim_del, &QPushButton::clicked, this, [this] { but_claim_delClick(); });
  connect(lst_claim, &QListWidget::currentRowChanged, this,
          [this] { but_claim_del->setEnabled(lst_claim->currentRow() >= 0 && lst_claim->isEnabled()); });
  connect(edi_sound, &platform::TFilenameEdit::VoorDialoog, this, [this] { edi_soundBeforeDialog(); });
  // A drop-down refills its list and selects the stored id again.
  auto herVul = [this](QComboBox* c, const auto& lijst, auto naam, int32_t Tf_acti::*kopie, const char* nvt) {
    // The list is captured by reference, so each opening reads the records as they are then. A
    // null list leaves just the "- N.v.t." row, whose id is -1.
    static_cast<TKiezer*>(c)->VoorOpenen = [this, c, &lijst, naam, kopie, nvt] {
      // clear() and the first added row both change the current index. With the flag down, that
      // would replace the kept id before KiesId further on can select it again.
      tonen_ = true;
      c->clear();
      c->addItem(NaarQString(nvt));
      c->setItemData(0, -1, kIdRol);
      if (lijst)
        for (int i = 0; i < lijst->Count(); ++i) {
          c->addItem(NaarQString(naam(*lijst->Records(i))));
          c->setItemData(c->count() - 1, lijst->Records(i)->id, kIdRol);
        }
      KiesId(c, this->*kopie);
      tonen_ = false;
    };
  };
  auto oms = [](const auto& r) { return r.omschrijving; };
  herVul(cmb_handregelaar, u_varfil::LijstHand, oms, &Tf_acti::HandId, "- N.v.t.");
  herVul(cmb_locomotief, u_varfil::LijstLoko, [](const auto& r) { return r.naam; }, &Tf_acti::LokoId, "- N.v.t");
  herVul(cmb_treintype, u_varfil::LijstType, oms, &Tf_acti::TypeId, "- N.v.t");
  herVul(cmb_dvhe, u_varfil::LijstDvhe, oms, &Tf_acti::DvheId, "- N.v.t");
  static_cast<TKiezer*>(cmb_kraanmacro)->VoorOpenen = [this] {
    // The box is editable, so its text may be a typed name that is not in the list. Adding the
    // first item to an emptied box selects it, so the text is saved here and put back after the
    // refill.
    const QString tekst = cmb_kraanmacro->currentText();
    std::vector<std::string> macros;
    try {
      u_varfil::GeefKkmaNamen(macros);
    } catch (const std::exception&) {
    }
    cmb_kraanmacro->clear();
    for (const std::string& m : macros) cmb_kraanmacro->addItem(NaarQString(m));
    cmb_kraanmacro->setCurrentText(tekst);
  };
  InitGegevens();
}

Tf_acti::~Tf_acti() = default;

// The cast is unchecked and relies on this window's records being TFileActi. Without a current
// record the result is null, which callers test for.
TFileActi* Tf_acti::Huidig() const { return static_cast<TFileActi*>(HuidigRecord); }

void Tf_acti::InitGegevens() {
  TabelCode = "acti";
  VeldLijst =
      "omschrijving,,actiesoort,,actief,,bezetmelders,,logischeacties,,tijdstipmodel,,aantlog,r,overweg,,aansturing,,"
      "vertraag,r,noodophef,,interval,r,tijdensnoodstop,,functype,,functijd,,adres,r,blokid,,nietnaar,,acloid,,"
      "aclozet,,kraanid,,kraanmacro,,kraanafsluiten,,sound,,sndkns,r,sndherhaal,,handid,,lokoid,,typeid,,dvheid,,"
      "opstid,,keren,,vannaar,,loksnelheid,r,lokrichting,,loklicht,,lokfunc,,stoplocopstel,,stoplokos,,stoptypes,,";
}

// Reports the active flag of the record. Without a list, or with an index outside it, the answer
// is true.
bool Tf_acti::IsRecordJuist(int Index) {
  if (!Records || Index < 0 || Index >= Records->Count()) return true;
  return static_cast<const TFileActi*>(Records->Record(Index))->actief;
}

// ---- Lookup lists ----

void Tf_acti::VulLijsten() {
  tonen_ = true;
  QSignalBlocker a(cmb_aansturing);
  cmb_aansturing->clear();
  // Stops one short of the table, so the last name is not offered to the user.
  for (size_t i = 0; i + 1 < u_varrdn::TActiObject::SoortNamen.size(); ++i)
    cmb_aansturing->addItem(NaarQString(u_varrdn::TActiObject::SoortNamen[i]));
  std::vector<std::string> bzt;
  // A lookup that fails leaves its list short or empty, and the window still opens. The other
  // lookups in this method are handled the same way.
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &bzt, 0, false);
  } catch (const std::exception&) {
  }
  {
    QSignalBlocker stil(chk_bezetmelders);
    chk_bezetmelders->clear();
    for (const std::string& t : bzt) chk_bezetmelders->VoegToe(t);
  }
  VulMetIds(chk_logact, u_actievensters::LogischeActies(false));
  std::vector<std::string> kranen;
  try {
    u_varfil::GeefKraanTypes(&kranen);
  } catch (const std::exception&) {
  }
  cmb_kraanid->clear();
  // The row number doubles as the stored kraanid, so the types are added in the order received,
  // without sorting.
  for (const std::string& k : kranen) cmb_kraanid->addItem(NaarQString(k));
  cmb_aclo->clear();
  for (const auto& [naam, id] : u_actievensters::LogischeActies(true)) {
    cmb_aclo->addItem(NaarQString(naam));
    cmb_aclo->setItemData(cmb_aclo->count() - 1, id, kIdRol);
  }
  std::vector<std::string> nrs, ids;
  try {
    u_prcfil::BepaalBlokNummers(&nrs, &ids);
  } catch (const std::exception&) {
  }
  cmb_blok->clear();
  cmb_blok->addItem("-");
  cmb_blok->setItemData(0, -1, kIdRol);
  // Numbers and ids arrive as two parallel lists; the loop ends at the shorter one, so no number
  // is shown without its id. Row 0 above stands for no block, with id -1.
  for (size_t i = 0; i < nrs.size() && i < ids.size(); ++i) {
    cmb_blok->addItem(NaarQString(nrs[i]));
    cmb_blok->setItemData(cmb_blok->count() - 1, std::atoi(ids[i].c_str()), kIdRol);
  }
  cmb_vannaar->clear();
  cmb_vannaar->addItem(NaarQString("N.v.t."));
  u_prcfil::TVanNaarLijst eigen;
  // The pair list of the main window is used when it has entries; otherwise the pairs are worked
  // out into the local list. The combo box copies text and key, so the local list may end with
  // this method.
  const u_prcfil::TVanNaarLijst* paren = mdi_ ? &mdi_->VanNaarLijst : nullptr;
  if (!paren || paren->empty()) {
    try {
      u_prcfil::BepaalBlokVanNaar(eigen, false);
    } catch (const std::exception&) {
    }
    paren = &eigen;
  }
  for (const auto& p : *paren)
    if (p.rec) cmb_vannaar->addItem(NaarQString(p.tekst), NaarQString(p.rec->sleutel));
  std::vector<std::string> bijschriften;
  soortCodes_.clear();
  try {
    // The captions and soortCodes_ run in parallel. The code goes along as item data, since the
    // row of a decoder kind need not be equal to its code.
    u_prcfil::BepaalFunctieDecTypes(&bijschriften, &soortCodes_);
    u_prcfil::BepaalFunctieUitgangen(uitgangen_);
  } catch (const std::exception&) {
  }
  cmb_functype->clear();
  for (size_t i = 0; i < bijschriften.size() && i < soortCodes_.size(); ++i)
    cmb_functype->addItem(NaarQString(bijschriften[i]), std::atoi(soortCodes_[i].c_str()));
  cmb_adres->clear();
  // 127 is neither one of the kinds 0 to 15 that ToonGegevens accepts nor the 255 passed for no
  // kind. After the address box is emptied, the remembered kind thus equals none that can follow.
  onthoudenSoort_ = 127;
  tonen_ = false;
}

// Fills the choosers at once from the kept ids, with their signals blocked so that the ids stay as
// they are. This is also where the block group gets its rows, as that box has no refill on
// opening.
void Tf_acti::VulKiezers() {
  auto vul = [](QComboBox* c, const auto& lijst, auto naam, int32_t id, const char* nvt) {
    QSignalBlocker stil(c);
    c->clear();
    c->addItem(NaarQString(nvt));
    c->setItemData(0, -1, kIdRol);
    if (lijst)
      for (int i = 0; i < lijst->Count(); ++i) {
        c->addItem(NaarQString(naam(*lijst->Records(i))));
        c->setItemData(c->count() - 1, lijst->Records(i)->id, kIdRol);
      }
    KiesId(c, id);
  };
  auto oms = [](const auto& r) { return r.omschrijving; };
  vul(cmb_handregelaar, u_varfil::LijstHand, oms, HandId, "- N.v.t.");
  vul(cmb_opst, u_varfil::LijstOpst, oms, OpstId, "- N.v.t.");
  vul(cmb_locomotief, u_varfil::LijstLoko, [](const auto& r) { return r.naam; }, LokoId, "- N.v.t.");
  vul(cmb_treintype, u_varfil::LijstType, oms, TypeId, "- N.v.t.");
  vul(cmb_dvhe, u_varfil::LijstDvhe, oms, DvheId, "- N.v.t.");
}

// ---- Showing ----

void Tf_acti::BeperkAansturing() {
  // A repeating condition offers kinds 0 to 2 only, the others 41 kinds. When kind 14 is chosen
  // and the condition becomes 5, 14 falls outside the three rows and row 0 is taken; kind 2 would
  // stay. If the number of rows is already right, nothing is touched.
  const int gewenst = cmb_actiesoort->currentIndex() == 5 ? 3 : 41;
  if (cmb_aansturing->count() == gewenst) return;
  const int was = cmb_aansturing->currentIndex();
  {
    // This runs from CmbCombosChange, which the box itself triggers; unblocked, the refill would
    // start that method again.
    QSignalBlocker stil(cmb_aansturing);
    cmb_aansturing->clear();
    for (int i = 0; i < gewenst; ++i) cmb_aansturing->addItem(NaarQString(u_varrdn::TActiObject::SoortNamen[static_cast<size_t>(i)]));
    cmb_aansturing->setCurrentIndex(was >= 0 && was < gewenst ? was : 0);
  }
}

void Tf_acti::BerekenMaxAantal() {
  // The number may go up to the count of ticked actions, but the bound never drops below 2: five
  // ticks give 5, one tick gives 2. Lowering the maximum makes Qt pull the value along, so 4
  // becomes 3 when a tick is removed and three remain.
  const int max = cmb_actiesoort->currentIndex() == 6 ? std::max(2, static_cast<int>(chk_logact->TelAangevinkt())) : 2;
  spn_aantlog->setMaximum(max);
}

// Puts the current record in the window, or empties the window when there is none; an empty record
// then supplies the default values. The order matters: the condition comes before the action kind,
// the private copies before the choosers, and list contents before their ticks.
void Tf_acti::ToonGegevens() {
  tonen_ = true;
  for (TToviCheckListbox* l : {chk_bezetmelders, chk_logact, chk_stoplokos, chk_stoptypes}) {
    QSignalBlocker stil(l);
    l->VinkAllesUit();
    l->clearSelection();
  }
  lst_tijdstippen->clear();
  // Opened wide for the moment, so that the stored number is not cut off before the logical
  // actions are ticked. BerekenMaxAantal narrows it again near the end.
  spn_aantlog->setMaximum(99999);
  const TFileActi* r = Huidig();
  const TFileActi leeg;
  const TFileActi& x = r ? *r : leeg;
  // A stored condition above 6 becomes -1 and shows no choice. Without a record the value is 0,
  // which merely steers the code below to the detector branch; the box itself is then set to -1.
  const int conditie = r && x.actiesoort <= 6 ? x.actiesoort : (r ? -1 : 0);
  edi_omschrijving->setText(NaarQString(x.omschrijving));
  chk_noodophef->setChecked(x.noodophef);
  chk_verhoogvoor->setChecked(x.verhoogvoorrang);
  spn_functijd->setValue(x.functijd / 1000.0);
  cmb_actiesoort->setCurrentIndex(r ? conditie : -1);
  chk_actief->setChecked(r ? x.actief : false);
  spn_aantlog->setValue(r ? x.aantlog : 1);
  // Has to stand between setting the condition and choosing the action kind, because it can refill
  // the box with a different number of rows.
  BeperkAansturing();
  const int soort = x.aansturing;
  cmb_aansturing->setCurrentIndex(r && soort >= 0 && soort < cmb_aansturing->count() ? soort : -1);
  // A stored decoder kind that names none of the 16 kinds shows no kind.
  int functype = -1;
  if (r && x.functype >= 0 && x.functype < 16)
    functype = U_basis::CorrigeerDecoderSoort(static_cast<uint8_t>(x.functype));
  // Searched by code and not by row, as the rows follow the order in which the decoder kinds were
  // delivered.
  cmb_functype->setCurrentIndex(functype >= 0 && functype < 16 ? cmb_functype->findData(functype) : -1);
  spn_vertraag->setValue(x.vertraag / 1000.0);
  spn_interval->setValue(x.interval / 1000.0);
  cmb_tijdensnoodstop->setCurrentIndex(r && x.tijdensnoodstop >= 0 && x.tijdensnoodstop <= 2 ? x.tijdensnoodstop : -1);
  edi_sound->SetFileName(x.sound);
  spn_sndkns->setValue(r ? x.sndkns : 100);
  chk_sndherhaal->setChecked(x.sndherhaal);
  cmb_kraanid->setCurrentIndex(r && x.kraanid >= 0 && x.kraanid < cmb_kraanid->count() ? x.kraanid : -1);
  // The crane macros on offer; the box also takes a typed name.
  {
    std::vector<std::string> macros;
    try {
      u_varfil::GeefKkmaNamen(macros);
    } catch (const std::exception&) {
    }
    cmb_kraanmacro->clear();
    for (const std::string& m : macros) cmb_kraanmacro->addItem(NaarQString(m));
  }
  cmb_kraanmacro->setCurrentText(NaarQString(x.kraanmacro));
  chk_kraanafsluiten->setChecked(x.kraanafsluiten);
  chk_keren->setChecked(x.keren);
  // From here on these copies, not the record, hold what the user edits; VerwerkRecord stores
  // them. They must be set before CmbCombosChange, VulKiezers, ToonNietNaar and ToonClaims run
  // below.
  Overweg = r ? x.overweg : std::string();
  NietNaar = r ? x.nietnaar : std::string();
  Claims = r ? x.claims : std::string();
  HandId = r ? x.handid : -1;
  LokoId = r ? x.lokoid : -1;
  TypeId = r ? x.TypeID : -1;
  DvheId = r ? x.dvheid : -1;
  OpstId = r ? x.opstid : -1;
  // 3. The block pair, for kind 16 only, from the second entry.
  cmb_vannaar->setCurrentIndex(r && soort == 16 ? 0 : -1);
  if (r && soort == 16)
    for (int i = 1; i < cmb_vannaar->count(); ++i)
      if (NaarAnsi(cmb_vannaar->itemData(i).toString()) == x.vannaar) cmb_vannaar->setCurrentIndex(i);
  // 4.
  cmb_blok->setCurrentIndex(-1);
  if (r && HeeftBlok(soort)) KiesId(cmb_blok, x.blokid, 0);
  // 5.
  chk_stoplocopstel->setChecked((soort == 28 || soort == 29) && x.stoplocopstel);
  const bool rijwindow = r && soort == 23;
  spn_loksnelheid->setValue(rijwindow ? x.loksnelheid : 0);
  const std::string richting = " VA", licht = " AU";
  // The position of the letter is the row: 'A' is found at 2 and selects "Achteruit". An empty
  // field, an unknown letter or another action kind gives row 0.
  const size_t ri = rijwindow && !x.lokrichting.empty() ? richting.find(x.lokrichting[0]) : 0;
  const size_t li = rijwindow && !x.loklicht.empty() ? licht.find(x.loklicht[0]) : 0;
  cmb_lokrichting->setCurrentIndex(ri == std::string::npos ? 0 : static_cast<int>(ri));
  cmb_loklicht->setCurrentIndex(li == std::string::npos ? 0 : static_cast<int>(li));
  // 6. The condition items; an item that does not convert is skipped.
  if (conditie == 4) {
    for (const std::string& t : platform::Splits(x.tijdstipmodel, ','))
      if (!platform::Trim(t).empty()) lst_tijdstippen->addItem(NaarQString(platform::Trim(t)));
  } else {
    std::string acties;
    // Detectors and logical actions share one text. From "104,L7,L12" the 104 is turned into its
    // caption and ticked by that text, while 7 and 12 are gathered as "7,12," for VinkIds after
    // the loop.
    for (const std::string& item : platform::Splits(x.bezetmelders, ',')) {
      const std::string s = platform::Trim(item);
      if (s.empty()) continue;
      if (s[0] == 'L' || s[0] == 'l') {
        acties += s.substr(1) + ",";
        continue;
      }
      int nr = 0;
      try {
        nr = std::stoi(s);
      } catch (const std::exception&) {
        continue;
      }
      std::string tekst;
      try {
        tekst = u_prcfil::BezetNaarString(nr);
      } catch (const std::exception&) {
        continue;
      }
      QSignalBlocker stil(chk_bezetmelders);
      ToviCheckListbox::VinkTekstAan(chk_bezetmelders, tekst);
    }
    VinkIds(chk_logact, acties);
  }
  // 7.
  cmb_aclo->setCurrentIndex(-1);
  cmb_acloactie->setCurrentIndex(-1);
  if (r && soort == 13) {
    KiesId(cmb_aclo, x.acloid, -1);
    if (cmb_aclo->currentIndex() >= 0 && x.aclozet >= 0 && x.aclozet <= 3) cmb_acloactie->setCurrentIndex(x.aclozet);
  }
  // 8.
  onthoudenSoort_ = 127;
  const int code = cmb_functype->currentIndex() >= 0 ? cmb_functype->currentData().toInt() : 255;
  u_prcfil::BijwerkenFuncList(cmb_adres, static_cast<uint8_t>(code), x.adres, onthoudenSoort_, uitgangen_);
  // Address 0 means that none was chosen, so no row is selected.
  if (x.adres == 0) cmb_adres->setCurrentIndex(-1);
  if (!r) {
    cmb_adres->clear();
    cmb_kraanmacro->clearEditText();
  }
  // 10.
  lst_tijdstippen->clearSelection();
  // Lowered for this one call: with the flag up, CmbCombosChange would mark the fields but skip
  // the clearing and the default choices that an edit needs.
  tonen_ = false;
  CmbCombosChange();
  // Raised again, since the steps below refill boxes and set ticks once more.
  tonen_ = true;
  // 11.
  lbl_overweg->setStyleSheet(Overweg.empty() ? QString() : QStringLiteral("color: blue"));
  // 12.
  VulKiezers();
  // Makes caption and id pairs from a record list; a list that is not loaded gives no pairs.
  // Filling follows at each opening of a record, so new locomotives and types appear without
  // rebuilding the window.
  const auto naam = [](const auto& lijst, auto tekst) {
    std::vector<std::pair<std::string, int32_t>> uit;
    if (lijst)
      for (int i = 0; i < lijst->Count(); ++i) uit.emplace_back(tekst(*lijst->Records(i)), lijst->Records(i)->id);
    return uit;
  };
  VulMetIds(chk_stoplokos, naam(u_varfil::LijstLoko, [](const auto& l) { return l.naam; }));
  VulMetIds(chk_stoptypes, naam(u_varfil::LijstType, [](const auto& l) { return l.omschrijving; }));
  if (r && Tussen(soort, 28, 30)) {
    // Ticks can be set only now, after the two lists have been filled.
    VinkIds(chk_stoplokos, x.stoplokos);
    VinkIds(chk_stoptypes, x.stoptypes);
  }
  // 13.
  for (size_t i = 0; i < 8; ++i) {
    // Positions beyond the stored text count as a space. For a kind 23 record, "J N" sets function
    // 1 to "Aan", 2 to "-", 3 to "Uit" and 4 to 8 to "-".
    const char c = rijwindow && i < x.lokfunc.size() ? x.lokfunc[i] : ' ';
    const size_t p = std::string(" JN").find(c);
    cmb_lokf[i]->setCurrentIndex(p == std::string::npos ? 0 : static_cast<int>(p));
  }
  tonen_ = false;
  BerekenMaxAantal();
  ToonNietNaar();
  ToonClaims();
  ZetHints();
}

void Tf_acti::ZetHints() {
  U_basis::ZetLabelAangevinkt(chk_bezetmelders, false, lbl_bezetmelders);
  U_basis::ZetLabelAangevinkt(chk_logact, false, lbl_logact);
  U_basis::ZetLabelAangevinkt(chk_stoplokos, false, lbl_stoplokos);
  U_basis::ZetLabelAangevinkt(chk_stoptypes, false, lbl_stoptypes);
}

void Tf_acti::chk_logactClickCheck() {
  BerekenMaxAantal();
  ZetHints();
}

// ---- Applicability ----

void Tf_acti::ZetInvoerVelden() {
  // Reads the two main choices, marks each field as applying or not, removes values that no longer
  // fit while editing, and hands over to the base class last, when the marks are complete.
  const int c = cmb_actiesoort->currentIndex();
  const int a = cmb_aansturing->currentIndex();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Browsing through records only updates the marks. Values are cleared solely in an edit, and not
  // while code is filling the window.
  const bool reset = bewerken && !tonen_;
  // Has to happen before GeefActiVelden: its third argument decides on the extended crossing, and
  // an empty box would pass -1 and close it.
  if (a == 13 && reset && cmb_acloactie->currentIndex() < 0) {
    QSignalBlocker stil(cmb_acloactie);
    cmb_acloactie->setCurrentIndex(0);
  }
  const TActiVelden v = GeefActiVelden(c, a, cmb_acloactie->currentIndex());
  // These fields apply whatever is chosen. The time point controls can stay marked, because they
  // sit on a page that is shown for condition 4 alone.
  for (QWidget* w : {static_cast<QWidget*>(edi_omschrijving), static_cast<QWidget*>(cmb_actiesoort),
                     static_cast<QWidget*>(chk_actief), static_cast<QWidget*>(cmb_aansturing),
                     static_cast<QWidget*>(lst_tijdstippen), static_cast<QWidget*>(but_atydadd),
                     static_cast<QWidget*>(but_atydmut), static_cast<QWidget*>(but_atyddel),
                     static_cast<QWidget*>(chk_logact)})
    ZetActiTag(w, true);
  ZetActiTag(chk_noodophef, v.Noodophef);
  ZetActiTag(chk_verhoogvoor, v.VerhoogVoorrang);
  ZetActiTag(edt_nietnaar, v.NietNaar);
  ZetActiTag(but_nietnaar, v.NietNaar);
  ZetActiTag(But_acex, v.Overweg);
  for (QWidget* w : {static_cast<QWidget*>(cmb_functype), static_cast<QWidget*>(cmb_adres),
                     static_cast<QWidget*>(spn_functijd)})
    ZetActiTag(w, v.Decoder);
  ZetActiTag(cmb_handregelaar, v.Handregelaar);
  ZetActiTag(cmb_locomotief, v.Loko);
  ZetActiTag(cmb_treintype, v.Treintype);
  ZetActiTag(cmb_aclo, v.Aclo);
  ZetActiTag(cmb_acloactie, v.Aclo);
  ZetActiTag(cmb_kraanid, v.Kraan);
  ZetActiTag(cmb_kraanmacro, v.Kraan);
  ZetActiTag(chk_kraanafsluiten, v.Kraan);
  ZetActiTag(edi_sound, v.Geluid);
  ZetActiTag(spn_sndkns, v.Geluid);
  ZetActiTag(chk_sndherhaal, v.Geluid);
  ZetActiTag(chk_stoplocopstel, v.Opstel);
  ZetActiTag(cmb_blok, v.Blok);
  ZetActiTag(spn_vertraag, v.Vertraging);
  ZetActiTag(spn_interval, v.Interval);
  ZetActiTag(cmb_tijdensnoodstop, v.TijdensNoodstop);
  ZetActiTag(chk_keren, v.Keren);
  ZetActiTag(cmb_vannaar, v.VanNaar);
  ZetActiTag(cmb_dvhe, v.Dvhe);
  ZetActiTag(cmb_opst, v.Opst);
  ZetActiTag(spn_loksnelheid, v.Rijwindow);
  ZetActiTag(cmb_lokrichting, v.Rijwindow);
  ZetActiTag(cmb_loklicht, v.Rijwindow);
  for (QComboBox* f : cmb_lokf) ZetActiTag(f, v.Rijwindow);
  ZetActiTag(chk_stoplokos, v.StopLijsten);
  ZetActiTag(chk_stoptypes, v.StopLijsten);
  ZetActiTag(lst_claim, v.Claim);
  ZetActiTag(chk_bezetmelders, v.Bezetmelders);
  ZetActiTag(spn_aantlog, v.Aantal);
  // 3.
  ntb_bzttijd->setCurrentIndex(c == 4 ? 1 : c == 5 ? 2 : 0);
  if (reset) {
    // The changes below touch boxes whose handlers lead back to this method; the flag stops that.
    tonen_ = true;
    // 6.
    if (v.Decoder && cmb_functype->currentIndex() < 0) {
      cmb_functype->setCurrentIndex(cmb_functype->findData(static_cast<int>(u_varia::DefFuncType)));
      // Called directly because tonen_ silences the handler, and the address list still has to
      // follow the default decoder kind just selected.
      cmb_functypeChange();
    }
    // 7.
    if (!v.Overweg && !Overweg.empty()) Overweg.clear();
    // 9.
    if (!v.Handregelaar) HandId = -1;
    // The kept ids must be cleared here by hand. CmbCombosChange empties the boxes themselves
    // later on, but does so with tonen_ raised, so the boxes do not pass that on to the ids.
    if (!v.Loko) LokoId = -1;
    if (!v.Treintype) TypeId = -1;
    if (!v.Dvhe) DvheId = -1;
    if (!v.Opst) OpstId = -1;
    if (!v.Aantal) spn_aantlog->setValue(1);
    if (!v.Noodophef) chk_noodophef->setChecked(false);
    if (!v.VerhoogVoorrang) chk_verhoogvoor->setChecked(false);
    // An option that does not apply is stored as -1. Once it applies, row 0 is filled in, so a
    // repeating action does not go without a choice.
    if (!v.TijdensNoodstop) cmb_tijdensnoodstop->setCurrentIndex(-1);
    else if (cmb_tijdensnoodstop->currentIndex() < 0) cmb_tijdensnoodstop->setCurrentIndex(0);
    if (!v.NietNaar && !NietNaar.empty()) NietNaar.clear();
    for (TToviCheckListbox* l : {chk_stoplokos, chk_stoptypes})
      if (!v.StopLijsten && l->TelAangevinkt() > 0) {
        QSignalBlocker stil(l);
        l->VinkAllesUit();
      }
    // Ticks left behind would still be counted by the checks in VerwerkRecord, which read the list
    // whether or not it applies.
    if (!v.Bezetmelders && chk_bezetmelders->TelAangevinkt() > 0) {
      QSignalBlocker stil(chk_bezetmelders);
      chk_bezetmelders->VinkAllesUit();
    }
    tonen_ = false;
    ToonNietNaar();
    ZetHints();
  }
  if (Overweg.empty()) lbl_overweg->setStyleSheet(QString());
  lbl_bezetmelders->setEnabled(v.Bezetmelders);
  // 10.
  Tf_childini::ZetInvoerVelden();
  // Comes after the base call, since that can change whether the claim list is enabled.
  but_claim_del->setEnabled(lst_claim->isEnabled() && lst_claim->currentRow() >= 0);
}

// The central reaction to a changed choice: first the list of action kinds, then the marks, then
// the values. The last step depends on the marks, so ZetInvoerVelden cannot be moved below it.
void Tf_acti::CmbCombosChange() {
  BeperkAansturing();
  ZetInvoerVelden();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  if (bewerken && !tonen_) {
    tonen_ = true;
    auto geldt = [](QWidget* w) { return w->property("Tag").toInt() == 1; };
    for (QComboBox* c : {cmb_aansturing, cmb_functype, cmb_adres, cmb_blok, cmb_handregelaar, cmb_locomotief,
                         cmb_treintype, cmb_aclo, cmb_acloactie, cmb_kraanid, cmb_dvhe, cmb_opst, cmb_vannaar}) {
      // A box that does not apply loses its choice; one that applies but is empty gets its first
      // row. Going from kind 6 to kind 13 clears block, throttle, locomotive and train type, and
      // selects the first logical action.
      if (!geldt(c))
        c->setCurrentIndex(-1);
      else if (c->currentIndex() < 0 && c->count() > 0)
        c->setCurrentIndex(0);
    }
    if (!geldt(cmb_adres)) cmb_adres->setCurrentText(QString());
    if (!geldt(spn_vertraag)) spn_vertraag->setValue(0);
    if (!geldt(spn_interval)) spn_interval->setValue(0);
    if (!geldt(spn_functijd)) spn_functijd->setValue(0);
    if (!geldt(edi_sound)) edi_sound->SetFileName("");
    // The chance of sound falls back to 100, the value also shown without a record; 0 would be a
    // different setting.
    if (!geldt(spn_sndkns)) spn_sndkns->setValue(100);
    for (QCheckBox* k : {chk_sndherhaal, chk_kraanafsluiten, chk_keren, chk_stoplocopstel})
      if (!geldt(k)) k->setChecked(false);
    // Kept out of the loop above, which would choose the first macro by itself. For kind 14 the
    // user has to pick or type one, and VerwerkRecord insists on it.
    if (!geldt(cmb_kraanmacro)) cmb_kraanmacro->setCurrentText(QString());
    if (!geldt(spn_loksnelheid)) spn_loksnelheid->setValue(0);
    tonen_ = false;
  }
  ZetFocus();
}

void Tf_acti::ZetFocus() {
  Tf_childini::ZetFocus();
  for (TToviCheckListbox* l : {chk_bezetmelders, chk_logact, chk_stoplokos, chk_stoptypes}) KleurCheckListbox(l);
}

void Tf_acti::cmb_functypeChange() {
  const int code = cmb_functype->currentIndex() >= 0 ? cmb_functype->currentData().toInt() : 255;
  // The address is taken from the text and passed along, so that the same number can be kept under
  // the new decoder kind. An empty text counts as 0.
  const int adres = std::atoi(NaarAnsi(cmb_adres->currentText()).c_str());
  u_prcfil::BijwerkenFuncList(cmb_adres, static_cast<uint8_t>(code), adres, onthoudenSoort_, uitgangen_);
}

// The excluded blocks were chosen from the destinations of the former block and mean nothing for
// another one, so they are dropped.
void Tf_acti::cmb_blokChange() {
  if (!NietNaar.empty()) {
    NietNaar.clear();
    ToonNietNaar();
  }
}

// Refuses a crane type that does not work with the chosen digital system and returns the box to no
// choice. The signal is blocked for that, so the correction does not count as a new choice.
void Tf_acti::cmb_kraanidChange() {
  const int k = cmb_kraanid->currentIndex();
  if (k < 0 || u_varfil::KraanTypeMogelijk(k)) return;
  platform::Bericht("Dit kraantype is niet geldig bij in het gekozen digitale systeem!", platform::BerichtSoort::Fout);
  QSignalBlocker stil(cmb_kraanid);
  cmb_kraanid->setCurrentIndex(-1);
}

int Tf_acti::GekozenBlokId() const { return GekozenId(cmb_blok, -1); }

// Tells whether the record with this id is still the one being edited, for use after a dialog. A
// new record is compared with the object held in nieuw_. An existing one is looked up again by id
// and must also be the same object as the current record, so a list that was reloaded meanwhile
// gives false.
bool Tf_acti::NogInBewerking(int32_t Id) const {
  if (WordtVernietigd() || !(Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw))
    return false;
  if (Status == u_f_childini::kStatusNieuw) return nieuw_ && nieuw_->id == Id && HuidigRecord == nieuw_.get();
  const TFileActi* r = u_varfil::ZoekRecord(Id, u_varfil::LijstActi);
  return r && r == Huidig();
}

// ---- Time points ----

bool Tf_acti::VraagTijdstip(std::string& Tijdstip) {
  // The dialog is a child of this window and can be destroyed with it while exec() runs. The
  // QPointer then turns null, which the test after exec() notices, and deleting null does no harm.
  // The caller's text changes on OK only.
  QPointer<u_f_atyd::Tf_atyd> d = new u_f_atyd::Tf_atyd(this);
  d->ZetTijdstip(Tijdstip);
  const bool oke = d->exec() == QDialog::Accepted && d;
  if (oke) Tijdstip = d->GeefTijdstip();
  delete d.data();
  return oke;
}

void Tf_acti::but_atydClick(bool Wijzig) {
  QListWidgetItem* gekozen = lst_tijdstippen->currentItem();
  if (Wijzig && !gekozen) return;
  const TFileActi* r = Huidig();
  if (!r) return;
  // The id is noted before the dialog, because the record behind r may be gone when it closes.
  const int32_t id = r->id;
  std::string tijd = Wijzig ? NaarAnsi(gekozen->text()) : std::string();
  // The dialog runs a loop of its own: afterwards go on only with the same record in edit.
  QPointer<Tf_acti> zelf(this);
  if (!VraagTijdstip(tijd) || !zelf || !NogInBewerking(id)) return;
  QListWidgetItem* item = nullptr;
  // The selection is asked for again and the earlier pointer is not reused, since the list can
  // have been rebuilt during the dialog. If nothing is selected any more, the time is added as a
  // new entry.
  if (Wijzig && lst_tijdstippen->currentItem()) {
    item = lst_tijdstippen->currentItem();
    item->setText(NaarQString(tijd));
  } else {
    item = new QListWidgetItem(NaarQString(tijd));
    lst_tijdstippen->addItem(item);
  }
  lst_tijdstippen->sortItems();
  // Selects by item and not by row, as sorting may have moved it.
  lst_tijdstippen->setCurrentItem(item);
}

void Tf_acti::but_atyddelClick() {
  const int rij = lst_tijdstippen->currentRow();
  if (rij < 0) return;
  // takeItem hands over ownership, so the item has to be deleted here.
  delete lst_tijdstippen->takeItem(rij);
  // Keeps the selection near the same place: removing row 3 of four selects row 2, removing row 1
  // selects the entry that moved up into row 1.
  if (lst_tijdstippen->count() > 0) lst_tijdstippen->setCurrentRow(std::min(rij, lst_tijdstippen->count() - 1));
}

// ---- Not-to blocks and the extended crossing ----

bool Tf_acti::VraagNietNaar(int32_t BlokId, std::string& Lijst) {
  QPointer<u_f_acnn::Tf_acnn> d = new u_f_acnn::Tf_acnn(this, mdi_);
  d->ZetBlokken(BlokId);
  d->ZetNietNaar(Lijst);
  const bool oke = d->exec() == QDialog::Accepted && d;
  if (oke) Lijst = d->GeefNietNaar();
  delete d.data();
  return oke;
}

void Tf_acti::edt_nietnaarButtonClick() {
  const int32_t blok = GekozenBlokId();
  if (blok < 0) {
    platform::Bericht("Er is nog geen blok geselecteerd!", platform::BerichtSoort::Fout);
    return;
  }
  const TFileActi* r = Huidig();
  if (!r) return;
  const int32_t id = r->id;
  // The dialog works on a copy, so cancelling leaves the current exclusions alone.
  std::string lijst = NietNaar;
  QPointer<Tf_acti> zelf(this);
  // The order of these tests matters: zelf shows that this window still exists, and only then may
  // a member such as NogInBewerking be called.
  if (!VraagNietNaar(blok, lijst) || !zelf || !NogInBewerking(id)) return;
  NietNaar = lijst;
  ToonNietNaar();
}

// Shows the excluded ids as block numbers, looked up in the rows of cmb_blok. With ids 12 and 40,
// where 12 is block 3 and 40 is not listed, the field shows "3"; NietNaar itself keeps both.
void Tf_acti::ToonNietNaar() {
  std::string tekst;
  for (int32_t id : u_actievensters::LeesIds(NietNaar)) {
    const int i = cmb_blok->findData(id, kIdRol);
    if (i < 0) continue;
    if (!tekst.empty()) tekst += ", ";
    tekst += NaarAnsi(cmb_blok->itemText(i));
  }
  edt_nietnaar->setText(NaarQString(tekst));
}

bool Tf_acti::VraagOverweg(std::string& Tekst) {
  // Receives the detectors ticked at this moment, including changes that have not been stored. The
  // lifetime rules are those of VraagTijdstip.
  QPointer<u_f_acex::Tf_acex> d = new u_f_acex::Tf_acex(this, AangevinkteBezetmelders());
  d->ZetOverweg(Tekst);
  const bool oke = d->exec() == QDialog::Accepted && d;
  if (oke) Tekst = d->GeefOverweg();
  delete d.data();
  return oke;
}

void Tf_acti::but_acexClick() {
  const TFileActi* r = Huidig();
  if (!r) return;
  const int32_t id = r->id;
  // Edited as a copy and taken over after OK, provided the same record is still in edit. The blue
  // caption then shows that crossing data is present.
  std::string tekst = Overweg;
  QPointer<Tf_acti> zelf(this);
  if (!VraagOverweg(tekst) || !zelf || !NogInBewerking(id)) return;
  Overweg = tekst;
  lbl_overweg->setStyleSheet(Overweg.empty() ? QString() : QStringLiteral("color: blue"));
}

// Gives the captions in list order, not the stored numbers; VerwerkRecord converts them with
// BezetNaarNummer.
std::vector<std::string> Tf_acti::AangevinkteBezetmelders() const {
  std::vector<std::string> uit;
  for (int i = 0; i < chk_bezetmelders->count(); ++i)
    if (chk_bezetmelders->IsAangevinkt(i)) uit.push_back(NaarAnsi(chk_bezetmelders->item(i)->text()));
  return uit;
}

// ---- Claims ----

void Tf_acti::VoegClaimToe(const std::string& Item) {
  // A claim is "B" plus the block id, or a bare turnout number, and Claims joins them with commas:
  // "B12,7" is block 12 and turnout 7. An element the main window does not know is not added.
  if (Item.empty()) return;
  if (Item[0] == 'B') {
    if (!mdi_ || !mdi_->ZoekBlok(std::atoi(Item.c_str() + 1))) return;
  } else {
    if (!mdi_ || !mdi_->Model().ZoekWissel(std::atoi(Item.c_str()))) return;
  }
  // Whole items are compared, so with "B12,7" a second 7 is ignored while B7 is added.
  for (const std::string& s : platform::Splits(Claims, ','))
    if (s == Item) return;
  Claims += (Claims.empty() ? "" : ",") + Item;
  ToonClaims();
}

// Judges a drag and, when Neerzetten is true, also adds the claim. The same test serves movement
// and drop, so the pointer shows in advance whether a drop will be taken. Dropping an element that
// is already claimed returns true but adds nothing.
bool Tf_acti::ClaimSleep(const QMimeData* Data, bool Neerzetten) {
  const u_sleep::TSleep s = u_sleep::LeesMime(Data);
  // A disabled list takes no drops, so claims cannot change while the field is closed.
  if (!mdi_ || !lst_claim->isEnabled()) return false;
  std::string item;
  if (s.Bron == u_sleep::TSleepBron::Blok) {
    if (!mdi_->ZoekBlok(s.Id)) return false;
    item = "B" + std::to_string(s.Id);
  } else if (s.Bron == u_sleep::TSleepBron::Wissel) {
    ::Wissels::TWisselPre* e = u_sleep::ZoekElement(s, mdi_->Baanoverzicht ? &mdi_->Baanoverzicht->Elementen() : nullptr);
    // Turnouts are claimed by number; an element without a number above 0 cannot be named in the
    // text and is refused.
    if (!e || u_sleep::ElementNummer(e) <= 0) return false;
    item = std::to_string(u_sleep::ElementNummer(e));
  } else {
    return false;
  }
  if (Neerzetten) VoegClaimToe(item);
  return true;
}

// Rebuilds the rows from Claims and at the same time collects the claims whose element was found.
// The row that was selected is remembered, as clear() removes the selection.
void Tf_acti::ToonClaims() {
  const int rij = lst_claim->currentRow();
  lst_claim->clear();
  std::string schoon;
  for (const std::string& s : platform::Splits(Claims, ',')) {
    if (s.empty()) continue;
    std::string tekst;
    if (s[0] == 'B') {
      const u_varrdn::TBlok* b = mdi_ ? mdi_->ZoekBlok(std::atoi(s.c_str() + 1)) : nullptr;
      if (!b) continue;
      tekst = "Blok: " + U_basis::FormatteerGetal(4, 0, b->Nummer);
    } else {
      ::Wissels::TWissel* w = mdi_ ? mdi_->Model().ZoekWissel(std::atoi(s.c_str())) : nullptr;
      if (!w) continue;
      tekst = w->GeefOmschrijving();
      // Line breaks in the description become spaces, which keeps each claim on one row.
      std::replace(tekst.begin(), tekst.end(), '\r', ' ');
      std::replace(tekst.begin(), tekst.end(), '\n', ' ');
      // A turnout with display number 0 gets its internal number behind the description, so that
      // rows with the same description can be told apart.
      if (w->ToonNummer == 0) tekst += " (id=" + std::to_string(w->WisselNummer) + ")";
    }
    auto* item = new QListWidgetItem(NaarQString(tekst));
    // The row carries the claim as it stands in the text, which is how but_claim_delClick finds it
    // again.
    item->setData(kIdRol, NaarQString(s));
    lst_claim->addItem(item);
    schoon += (schoon.empty() ? "" : ",") + s;
  }
  // Elements that no longer exist leave the text too.
  if (!mdi_ && !Claims.empty()) return;
  // If block 12 has been removed, "B12,7" becomes "7" here, and that shorter text is what
  // VerwerkRecord will store.
  Claims = schoon;
  if (rij >= 0 && lst_claim->count() > 0) lst_claim->setCurrentRow(std::min(rij, lst_claim->count() - 1));
}

void Tf_acti::but_claim_delClick() {
  QListWidgetItem* item = lst_claim->currentItem();
  if (!item || !lst_claim->isEnabled()) return;
  const std::string weg = NaarAnsi(item->data(kIdRol).toString());
  std::string over;
  // Builds the text anew without the chosen claim. Comparing complete items keeps "B12" in place
  // when "B1" is removed.
  for (const std::string& s : platform::Splits(Claims, ','))
    if (s != weg && !s.empty()) over += (over.empty() ? "" : ",") + s;
  Claims = over;
  ToonClaims();
}

void Tf_acti::edi_soundBeforeDialog() {
  // Repeating is accepted by VerwerkRecord for .wav files only, so a fixed entry of GeluidFilter
  // is set; otherwise the choice is left to ZetFilterIndex.
  if (chk_sndherhaal->isChecked())
    edi_sound->SetFilterIndex(1);
  else
    U_basis::ZetFilterIndex(edi_sound);
}

// ---- New, commit, delete ----

void* Tf_acti::InsertRecord(uint8_t Soort) {
  // Only when copying does the current record serve as the source; otherwise the new record starts
  // without one.
  const TFileActi* bron = Soort == u_f_childini::kStatusKopie ? Huidig() : nullptr;
  // nieuw_ owns the new record, and any earlier one that was not stored is freed here.
  nieuw_.reset(u_varfil::LeesActi("\x1b\x1b", bron));
  // A copy keeps the decoder kind of its source; a blank record starts with the default kind.
  if (nieuw_ && !bron) nieuw_->functype = static_cast<int8_t>(u_varia::DefFuncType);
  Overweg.clear();
  NietNaar.clear();
  Claims.clear();
  HandId = LokoId = TypeId = DvheId = OpstId = -1;
  // The caller gets a plain pointer and does not become the owner. The object must stay in nieuw_,
  // because NogInBewerking compares against it.
  return nieuw_.get();
}

// Checks all input before anything is stored. The first check that fails reports through ToonFout
// with the field concerned and returns, leaving record and edit as they were. After that a copy is
// filled, written to file and followed by the base class step.
void Tf_acti::VerwerkRecord() {
  const bool nieuw = Status == u_f_childini::kStatusNieuw;
  TFileActi* r = nieuw ? nieuw_.get() : Huidig();
  if (!r || !u_varfil::LijstActi) return;
  const int c = cmb_actiesoort->currentIndex();
  const int a = cmb_aansturing->currentIndex();
  const TActiVelden v = GeefActiVelden(c, a, cmb_acloactie->currentIndex());
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  const std::vector<std::string> bezet = AangevinkteBezetmelders();
  const std::vector<int32_t> logisch = AangevinkteIdLijst(chk_logact);
  const int aantal = static_cast<int>(logisch.size());
  const int blok = GekozenBlokId();

  // 1 .. 8 of the trigger side.
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  if (c == 6) {
    // With three actions ticked the number may be 1 or 2. Three out of three is refused below,
    // because condition 2 already covers "all true".
    if (aantal < 3) return ToonFout("Selecteer minimaal 3 logische acties!", chk_logact);
    if (aantal == spn_aantlog->value())
      return ToonFout(
          "Indien alle geselecteerde logische acties waar moeten zijn, kies dan de conditie om op alles waar te "
          "controleren!",
          cmb_actiesoort);
    if (a == 5) return ToonFout("De keuze bij \"wat te doen\" is niet geldig bij de gekozen actie!", cmb_aansturing);
  }
  if (c >= 0 && c <= 3 && bezet.empty() && logisch.empty())
    return ToonFout("Selecteer minimaal 1 bezetmelder of logische acties!", chk_bezetmelders);
  if (a == 5 && bezet.size() < 2) return ToonFout("Selecteer minimaal 2 bezetmelders bij 'stop trein'!", chk_bezetmelders);
  if (In(a, {0, 1, 3, 4}) && cmb_functype->currentIndex() < 0) return ToonFout("Selecteer een decoder!", cmb_functype);
  if (c == 5 && spn_interval->value() == 0)
    return ToonFout("Ingave interval is verplicht bij repeterende opdracht!", spn_interval);
  if (cmb_functype->currentIndex() >= 0 && v.Decoder && platform::Trim(NaarAnsi(cmb_adres->currentText())).empty())
    return ToonFout("Selecteer een adres nummer!", cmb_adres);
  std::string geluid = platform::Trim(edi_sound->FileName());
  // The trimmed name goes back into the field, so the user sees the same text that is checked.
  edi_sound->SetFileName(geluid);
  if (a == 2 && geluid.empty()) return ToonFout("Selecteer een geluidsbestand!", edi_sound);
  // A pasted path may be wrapped in double quotes; these are stripped at both ends before the file
  // is looked up. Without a file name, the file checks are passed over.
  if (!geluid.empty()) {
    while (!geluid.empty() && geluid.front() == '"') geluid.erase(0, 1);
    while (!geluid.empty() && geluid.back() == '"') geluid.pop_back();
    edi_sound->SetFileName(geluid);
    // With an error code is_regular_file does not throw: a missing or unreadable path gives false
    // and ends in the same message.
    std::error_code fout;
    if (!std::filesystem::is_regular_file(std::filesystem::path(geluid), fout))
      return ToonFout("Geluidsbestand komt niet voor!", edi_sound);
    const std::string ext = platform::KleineLetters(std::filesystem::path(geluid).extension().string());
    // The extension has been put in lower case, so ".WAV" passes too. Kind 2 is exempt from this
    // rule.
    if (a != 2 && chk_sndherhaal->isChecked() && ext != ".wav")
      return ToonFout(
          "\"Actie waar: herhaal geluid\" mag alleen bij intern type (= extentie wav) worden aangezet",
          chk_sndherhaal);
  }
  // The checks of the action kinds.
  if ((a == 5 || Tussen(a, 31, 33) || a == 38 || a == 39) && blok < 0) return ToonFout("Selecteer een blok!", cmb_blok);
  if (a == 6 || a == 7) {
    if (a == 6 && HandId < 0) return ToonFout("Selecteer een handregelaar!", cmb_handregelaar);
    // Accepted are a block alone, a locomotive alone, block with locomotive, and block with train
    // type. Locomotive with train type is refused, as is a train type alone. Kind 7 also accepts
    // none of the three, provided a throttle is chosen.
    const bool b = blok >= 0, l = LokoId >= 0, t = TypeId >= 0;
    const bool goed = (b && !l && !t) || (!b && l && !t) || (b && l && !t) || (b && !l && t) ||
                      (a == 7 && !b && !l && !t && HandId >= 0);
    if (!goed) {
      std::string m =
          "Geen van de onderstaande combinaties zijn geselecteerd:\n- Alleen een blok of\n- Alleen een locomotief "
          "of\n- Locomotief en blok of\n- Treintype en blok";
      if (a == 7) m += "\n- Alleen een handregelaar";
      return ToonFout(m, cmb_blok);
    }
  }
  if (a == 13) {
    if (cmb_aclo->currentIndex() < 0) return ToonFout("Selecteer een logische actie!", cmb_aclo);
    if (cmb_acloactie->currentIndex() < 0)
      return ToonFout("Selecteer hoe de logische actie gezet moet worden!", cmb_acloactie);
    // The action that is set may not be among those in the condition, or its result would feed
    // back into its own trigger.
    const int32_t uit = GekozenId(cmb_aclo, -1);
    if (std::find(logisch.begin(), logisch.end(), uit) != logisch.end())
      return ToonFout("De logische actie (uitkomst) mag geen onderdeel zijn van de conditie van deze speciale actie!",
                      cmb_aclo);
  }
  if (a == 14) {
    if (cmb_kraanid->currentIndex() < 0) return ToonFout("Selecteer een kraantype!", cmb_kraanid);
    const std::string macro = platform::Trim(NaarAnsi(cmb_kraanmacro->currentText()));
    if (macro.empty()) return ToonFout("Selecteer een kraanmacro!", cmb_kraanmacro);
    // The names are read again at this point, because the box accepts typed text and the macros
    // may have changed since it was filled.
    std::vector<std::string> macros;
    u_varfil::GeefKkmaNamen(macros);
    if (std::find(macros.begin(), macros.end(), macro) == macros.end())
      return ToonFout("De kraanmacro komt niet voor!", cmb_kraanmacro);
  }
  // Row 0 is "N.v.t.", so a real pair starts at row 1.
  if (a == 16 && cmb_vannaar->currentIndex() <= 0)
    return ToonFout("Selecteer een combinatie van/naar welke niet toegestaan is als deze actie waar is!", cmb_vannaar);
  if (a == 17 && spn_interval->value() == 0)
    return ToonFout("Ingave van interval is verplicht bij check op ontvangst bezetmelding(en)", spn_interval);
  if (a == 22) {
    if (DvheId < 0) return ToonFout("Selecteer de vaste treinroute die geactiveerd moet worden!", cmb_dvhe);
    // A route is started either for a block group on its own or for some mix of block, locomotive
    // and train type. The checks below exclude combining the two and allow an interval for the
    // group only.
    if (blok < 0 && TypeId < 0 && LokoId < 0 && OpstId < 0)
      return ToonFout("Er moet minimaal een blok, een locomotief, treintype of blokgroep worden gekozen!", cmb_blok);
    if (OpstId >= 0 && (blok >= 0 || TypeId >= 0 || LokoId >= 0))
      return ToonFout("Als een blokgroep is geselecteerd, mag er geen blok, locomotief of treintype zijn geselecteerd!",
                      cmb_opst);
    if (OpstId < 0 && spn_interval->value() > 0)
      return ToonFout("Interval moet 0 zijn. Interval mag alleen worden ingevuld als er een blokgroep is opgegeven!",
                      spn_interval);
  }
  if (chk_noodophef->isChecked())
    for (const std::string& t : bezet) {
      // Each ticked detector is converted back to its number; one above 0 rules out lifting the
      // emergency stop.
      int nr = 0;
      try {
        nr = u_prcfil::BezetNaarNummer(t);
      } catch (const std::exception&) {
      }
      if (nr > 0)
        return ToonFout("Optie \"Noodstop opheffen toestaan\" werkt alleen op bezetmeldpunten van de HSI-88!",
                        chk_noodophef);
    }
  if (a == 23 && LokoId < 0) return ToonFout("Er is nog geen locomotief geselecteerd!", cmb_locomotief);
  if (Tussen(a, 28, 30) && chk_stoplokos->TelAangevinkt() == 0 && chk_stoptypes->TelAangevinkt() == 0)
    return ToonFout("Er moet minimaal \xE9\xE9n locomotief of treintype worden geselecteerd!", chk_stoplokos);
  if ((Tussen(a, 24, 27) || a == 34 || a == 40) && LokoId < 0 && blok < 0)
    return ToonFout("Er moet minimaal \xE9\xE9n blok of \xE9\xE9n locomotief worden geselecteerd!", cmb_blok);
  if (a == 40 && Claims.empty())
    return ToonFout("Er is nog geen blok en/of wissel opgegeven die geclaimed moet worden!", lst_claim);

  // Storing: into a copy that is written first.
  TFileActi n = *r;
  // n started as a copy of the record, so fields that this window does not edit, such as the id,
  // keep their value.
  n.omschrijving = oms;
  n.noodophef = chk_noodophef->isChecked();
  n.verhoogvoorrang = chk_verhoogvoor->isChecked();
  // The fields cannot hold "no choice": an empty condition or action kind is stored as 0.
  n.actiesoort = static_cast<uint8_t>(std::max(0, c));
  n.aansturing = static_cast<int8_t>(std::max(0, a));
  n.actief = chk_actief->isChecked();
  n.vertraag = NaarMs(spn_vertraag->value());
  n.interval = static_cast<uint16_t>(NaarMs(spn_interval->value()));
  n.functijd = NaarMs(spn_functijd->value());
  n.tijdensnoodstop = static_cast<int8_t>(cmb_tijdensnoodstop->currentIndex());
  n.sound = geluid;
  n.sndkns = static_cast<uint8_t>(spn_sndkns->value());
  n.sndherhaal = chk_sndherhaal->isChecked();
  n.kraanid = static_cast<int8_t>(cmb_kraanid->currentIndex());
  // The macro name and the closing option have meaning only with a crane type; without one they
  // are stored empty and off.
  n.kraanmacro = n.kraanid >= 0 ? platform::Trim(NaarAnsi(cmb_kraanmacro->currentText())) : std::string();
  n.kraanafsluiten = n.kraanid >= 0 && chk_kraanafsluiten->isChecked();
  n.nietnaar = NietNaar;
  n.overweg = Overweg;
  n.keren = chk_keren->isChecked();
  n.handid = HandId;
  n.lokoid = LokoId;
  n.TypeID = TypeId;
  n.dvheid = DvheId;
  n.opstid = OpstId;
  const bool aclo = a == 13 && cmb_aclo->currentIndex() >= 0 && cmb_acloactie->currentIndex() >= 0;
  // For action kinds other than 13 both the id and the way of setting become -1, whatever the
  // boxes still show.
  n.acloid = aclo ? GekozenId(cmb_aclo, -1) : -1;
  n.aclozet = static_cast<int8_t>(aclo ? cmb_acloactie->currentIndex() : -1);
  n.functype = static_cast<int8_t>(cmb_functype->currentIndex() >= 0 ? cmb_functype->currentData().toInt() : -1);
  // Typed input is brought within the 16-bit field: "70000" is stored as 65535 and an empty text
  // as 0, which ToonGegevens shows as no address.
  n.adres = static_cast<uint16_t>(std::clamp(std::atoi(NaarAnsi(cmb_adres->currentText()).c_str()), 0, 65535));
  n.blokid = HeeftBlok(a) && blok >= 0 ? blok : -1;
  n.stoplokos = Tussen(a, 28, 30) ? AangevinkteIds(chk_stoplokos) : std::string();
  n.stoptypes = Tussen(a, 28, 30) ? AangevinkteIds(chk_stoptypes) : std::string();
  n.stoplocopstel = (a == 28 || a == 29) && chk_stoplocopstel->isChecked();
  // The key of the pair is stored, not its row, so the choice survives a change in the order of
  // the pairs.
  n.vannaar = cmb_vannaar->currentIndex() > 0 ? NaarAnsi(cmb_vannaar->currentData().toString()) : std::string();
  // Emptied first, so that a condition leaves behind only its own data. Condition 5 fills in none
  // of the branches below and stores both texts empty.
  n.bezetmelders.clear();
  n.tijdstipmodel.clear();
  n.aantlog = 1;
  if (c == 4) {
    for (int i = 0; i < lst_tijdstippen->count(); ++i)
      n.tijdstipmodel += (i ? "," : "") + NaarAnsi(lst_tijdstippen->item(i)->text());
  } else if (c == 6) {
    n.aantlog = static_cast<uint8_t>(spn_aantlog->value());
    // The letter L separates logical actions from detectors: ids 7 and 12 are written as "L7,L12".
    // ToonGegevens takes the text apart by that letter.
    for (int32_t id : logisch) n.bezetmelders += (n.bezetmelders.empty() ? "L" : ",L") + std::to_string(id);
  } else if (c >= 0 && c <= 3) {
    for (const std::string& t : bezet) {
      int nr = 0;
      try {
        nr = u_prcfil::BezetNaarNummer(t);
      } catch (const std::exception&) {
        continue;
      }
      n.bezetmelders += (n.bezetmelders.empty() ? "" : ",") + std::to_string(nr);
    }
    // Appended behind the detectors in the same text: detector 104 with actions 7 and 12 gives
    // "104,L7,L12".
    for (int32_t id : logisch) n.bezetmelders += (n.bezetmelders.empty() ? "L" : ",L") + std::to_string(id);
  }
  if (a == 23) {
    n.loksnelheid = static_cast<int8_t>(spn_loksnelheid->value());
    n.lokfunc.clear();
    // Exactly one character is written for each function, spaces included, because the position
    // tells which function is meant.
    for (QComboBox* f : cmb_lokf) n.lokfunc += f->currentIndex() == 1 ? 'J' : f->currentIndex() == 2 ? 'N' : ' ';
    // A box without a choice has index -1; the clamp turns it into 0, a space, and keeps the
    // lookup inside the text.
    n.lokrichting = std::string(1, " VA"[std::clamp(cmb_lokrichting->currentIndex(), 0, 2)]);
    n.loklicht = std::string(1, " AU"[std::clamp(cmb_loklicht->currentIndex(), 0, 2)]);
  } else {
    n.loksnelheid = 0;
    n.lokfunc.clear();
    n.lokrichting = " ";
    n.loklicht = " ";
  }
  // Claims gathered for kind 40 are not stored once another kind has been chosen.
  n.claims = a == 40 ? Claims : std::string();

  // The former contents have to be saved before *r is overwritten; Bewaar receives them in case
  // writing fails.
  const TFileActi oud = *r;
  *r = n;
  // Not stored: the file keeps the old line, and so does memory; the edit stays.
  if (!u_actieopslag::Bewaar<TFileActi>(*this, *u_varfil::LijstActi, nieuw_, r, oud,
                                        [](TFileActi* x) { return u_varfil::SchrijfActi(x); }))
    return;
  // Reached only after a successful write, so the line in the list does not show a description
  // that was not stored.
  RegelTekst = r->omschrijving;
  lst_tijdstippen->clearSelection();
  Tf_childini::VerwerkRecord();
}

bool Tf_acti::MagVerwijderen() {
  // Every special action may go; its id is kept across the question.
  teVerwijderen_ = Status != u_f_childini::kStatusNieuw && Huidig() ? Huidig()->id : -1;
  return true;
}

void Tf_acti::VerwijderRecord() {
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record that was not stored exists only in nieuw_, so there is nothing to remove from
    // the file. HuidigRecord pointed at the same object and must be cleared along with it, before
    // the base class continues.
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  // The record is verified against the id kept by MagVerwijderen, since the current record can
  // change while the question is on screen. A null result ends the deletion without touching
  // anything.
  TFileActi* r = u_actieopslag::NogTeVerwijderen(HuidigRecord, teVerwijderen_, u_varfil::LijstActi);
  if (!r) return;
  if (!u_varfil::VerwijderActi(r)) return;
  // After a successful deletion the old pointer may no longer be used, so it is cleared before the
  // base class updates the window. When VerwijderActi fails, this point is not reached and the
  // record stays current.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

}  // namespace u_f_acti
