// The dialog "Instellingen per WDQ database". Routes, cars and blocks are
// carried by their ids: a reload while the dialog is open may free their
// records; OK looks the ids up again and a route that is gone counts as none.
#include "u_f_insr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_inst_intern.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"

namespace u_f_insr {

namespace v = u_varia;
using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// On a text that is not a number w keeps its old value, because the exception comes before the
// assignment. LeesAlternatief relies on this to leave a default in place.
bool InsrGetal(const std::string& t, int& w) {
  try {
    w = platform::StriktGetal(t);
    return true;
  } catch (...) {
    return false;
  }
}

// The id -1 stands for "no route" and is turned down before the list is searched. The id is looked
// up on each call, so the answer holds for the list as it is now.
bool InsrRouteBestaat(int id) { return id >= 0 && u_varfil::ZoekIndex(id, u_varfil::LijstDrgl) >= 0; }
bool InsrLokBestaat(int id) { return u_varfil::ZoekIndex(id, u_varfil::LijstLoko) >= 0; }

}  // namespace

// Takes apart the stored text of one alternative. "D12,OAvond", ESC, "600", ESC, "5,3,7" gives
// route 12, description "Avond", 600 seconds, distance 5 and the cars 3 and 7. Alt is emptied
// first, so nothing of an earlier call remains. False means that the text does not start with a
// "D" and a route number; an empty text ends there too.
bool LeesAlternatief(const std::string& Tekst, TAlternatief& Alt) {
  Alt = {};
  const std::vector<std::string> items = platform::Splits(Tekst, ',');
  if (items.empty() || items[0].size() < 2 || items[0][0] != 'D' || !InsrGetal(items[0].substr(1), Alt.Route))
    return false;
  size_t i = 1;
  // The part with "O" may be absent: in "D12,3,7" the cars start right after the route, and the
  // time and distance keep their defaults.
  if (items.size() > 1 && !items[1].empty() && items[1][0] == 'O') {
    const std::vector<std::string> delen = platform::Splits(items[1].substr(1), '\x1b');
    Alt.Omschrijving = delen[0];
    if (delen.size() > 1) InsrGetal(delen[1], Alt.Tijd);
    if (delen.size() > 2) InsrGetal(delen[2], Alt.Afstand);
    i = 2;
  }
  for (; i < items.size(); ++i) {
    int id = 0;
    // An item that is not a number is skipped; the cars after it are still read.
    if (InsrGetal(items[i], id)) Alt.Locs.push_back(id);
  }
  return true;
}

// The counterpart of LeesAlternatief. It writes the "O" part even when the description is empty,
// so the result has at least two items, which but_okeClick asks for before it keeps an
// alternative.
std::string SchrijfAlternatief(const TAlternatief& Alt) {
  std::string t = "D" + std::to_string(Alt.Route) + ",O" + ZuiverOmschrijving(Alt.Omschrijving) + '\x1b' +
                  std::to_string(Alt.Tijd) + '\x1b' + std::to_string(Alt.Afstand);
  for (int id : Alt.Locs) t += "," + std::to_string(id);
  return t;
}

// Comma and ESC are the separators of the stored text and are taken out before the cut to 15, so
// they don't use up room: "a,b" becomes "ab".
std::string ZuiverOmschrijving(const std::string& Tekst) {
  std::string t;
  for (char c : Tekst)
    if (c != ',' && c != '\x1b') t += c;
  return t.substr(0, 15);
}

// Builds the pages, fills the lists and only then connects the signals, so that filling does not
// set off the handlers. The values in use are put in by FormShow, which has to run before the
// dialog is shown.
Tf_insr::Tf_insr(u_f_mdi::Tf_mdi& Mdi, QWidget* Ouder) : QDialog(Ouder ? Ouder : &Mdi), mdi_(Mdi) {
  setObjectName("f_insr");
  setWindowTitle(NaarQString("Instellingen per WDQ database"));
  auto* lay = new QVBoxLayout(this);
  pagecontrol1 = new QTabWidget(this);
  lay->addWidget(pagecontrol1);
  auto spin = [this](const char* naam, int min, int max, int stap) {
    auto* s = new QSpinBox(this);
    s->setObjectName(naam);
    s->setRange(min, max);
    s->setSingleStep(stap);
    return s;
  };
  auto vink = [this](const char* naam, const char* tekst) {
    auto* c = new QCheckBox(NaarQString(tekst), this);
    c->setObjectName(naam);
    return c;
  };
  // Page "Algemeen".
  auto* alg = new QWidget(pagecontrol1);
  auto* f1 = new QFormLayout(alg);
  cmb_drgl = new QComboBox(alg);
  spn_mtijd = spin("spn_mtijd", 0, 999, 5);
  spn_mafst = spin("spn_mafst", 0, 999, 5);
  cmb_snelh = new QComboBox(alg);
  cmb_snelh->addItems({"Aantal vrije blokken", "Lengte gereserveerde rijweg"});
  chk_aunood = vink("chk_aunood", "Bij &uitblijven bezetmelding geef auto noodstop");
  chk_massasim = vink("chk_massasim", "&Dummy massasimulatie auto's");
  chk_toonrest = vink("chk_toonrest", "&Toon in locomotiefoverzicht restant nog te rijden (ipv dagteller)");
  chk_tooncorr = vink("chk_tooncorr", "Toon route&correcties ook als gewone melding");
  spn_lmin = spin("spn_lmin", 0, 999, 5);
  spn_lgem = spin("spn_lgem", 0, 999, 5);
  spn_mas_opt = spin("spn_mas_opt", -1, 7, 1);
  spn_mas_stop = spin("spn_mas_stop", -1, 7, 1);
  spn_mas_lbl1 = spin("spn_mas_lbl1", -1, 7, 1);
  spn_mas_lbl2 = spin("spn_mas_lbl2", -1, 7, 1);
  spn_mas_lbl3 = spin("spn_mas_lbl3", -1, 7, 1);
  f1->addRow(NaarQString("&Variabele route"), cmb_drgl);
  f1->addRow(NaarQString("Maximum &rijtijd (minuten)"), spn_mtijd);
  f1->addRow(NaarQString("Maximum &afstand ((schaal) kilometers)"), spn_mafst);
  f1->addRow(NaarQString("Snel&heidsbepaling"), cmb_snelh);
  for (QCheckBox* c : {chk_aunood, chk_massasim, chk_toonrest, chk_tooncorr}) f1->addRow(c);
  f1->addRow(NaarQString("&Lengte is maximaal (cm, dan minimum snelheid)"), spn_lmin);
  f1->addRow(NaarQString("Lengte is ma&ximaal (cm, dan gemiddelde snelheid)"), spn_lgem);
  f1->addRow(NaarQString("&Optrekken"), spn_mas_opt);
  f1->addRow(NaarQString("Op &stopsectie"), spn_mas_stop);
  f1->addRow(NaarQString("Rijdt &naar stopsectie"), spn_mas_lbl1);
  f1->addRow(NaarQString("E\xe9n &blok vrij"), spn_mas_lbl2);
  f1->addRow(NaarQString("T&wee of meer blokken vrij"), spn_mas_lbl3);
  pagecontrol1->addTab(alg, NaarQString("Algemeen"));
  // Page "Variabele treinroute alternatief".
  auto* altp = new QWidget(pagecontrol1);
  auto* f2 = new QFormLayout(altp);
  cmb_alt = new QComboBox(altp);
  // With "-" at index 0, the index of an alternative equals its number, and its text is in
  // Alternatieven at index - 1.
  cmb_alt->addItem("-");
  for (int i = 1; i <= 10; ++i) cmb_alt->addItem(QString::number(i));
  cmb_drgl_alt = new QComboBox(altp);
  spn_alt_mtijd = spin("spn_alt_mtijd", 0, 999, 5);
  spn_alt_mafst = spin("spn_alt_mafst", 0, 999, 5);
  edt_alt_oms = new QLineEdit(altp);
  edt_alt_oms->setMaxLength(15);
  chk_locs_alt = new QListWidget(altp);
  lbl_locs_alt = new QLabel(NaarQString("&Locomotieven"), altp);
  f2->addRow(NaarQString("&Alternatief"), cmb_alt);
  f2->addRow(NaarQString("&Variabele route"), cmb_drgl_alt);
  f2->addRow(NaarQString("Maximum &rijtijd (min.)"), spn_alt_mtijd);
  f2->addRow(NaarQString("Ma&ximum afstand (km)"), spn_alt_mafst);
  f2->addRow(NaarQString("&Omschrijving"), edt_alt_oms);
  f2->addRow(lbl_locs_alt, chk_locs_alt);
  lbl_locs_alt->setBuddy(chk_locs_alt);
  pagecontrol1->addTab(altp, NaarQString("Variabele treinroute alternatief"));
  // Page "Reset blokken ".
  auto* blk = new QWidget(pagecontrol1);
  auto* f3 = new QVBoxLayout(blk);
  lbl_blokken = new QLabel(NaarQString("Blokken die afrijtijd altijd resetten"), blk);
  chk_blokken = new QListWidget(blk);
  lbl_blokken_act = new QLabel(NaarQString("Blokken die rijtijd resetten als er nog geen afrijtijd actief is"), blk);
  chk_blokken_act = new QListWidget(blk);
  for (QListWidget* l : {chk_blokken, chk_blokken_act}) {
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
  }
  f3->addWidget(lbl_blokken);
  f3->addWidget(chk_blokken);
  f3->addWidget(lbl_blokken_act);
  f3->addWidget(chk_blokken_act);
  pagecontrol1->addTab(blk, NaarQString("Reset blokken "));
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  but_oke = new QPushButton("OK", this);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  but_help = new QPushButton("Help", this);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  lay->addLayout(knoppen);

  // FormCreate: the lists, each entry carrying its id.
  for (QComboBox* c : {cmb_drgl, cmb_drgl_alt}) {
    // The first entry carries -1 as its id, so throughout this class an index above 0 means that a
    // route is chosen.
    c->addItem(NaarQString("N.v.t."), -1);
    if (u_varfil::LijstDrgl)
      for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i) {
        const auto* r = u_varfil::LijstDrgl->Records(i);
        // Only routes of kind "L" can be chosen. Others are left out, so the index in the combo
        // box is not the index in LijstDrgl; use the id in the item data.
        if (r->soort == "L") c->addItem(NaarQString(r->omschrijving), r->id);
      }
  }
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      auto* item = new QListWidgetItem(NaarQString(u_varfil::LijstLoko->Strings(i)), chk_locs_alt);
      // The id goes with the row, so that OK doesn't depend on the order or the existence of the
      // records in LijstLoko.
      item->setData(Qt::UserRole, u_varfil::LijstLoko->Records(i)->id);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  // A working copy: the handlers change only these ten texts, and v::VexlyDrglAlt stays as it was
  // until OK. Cancel therefore needs no undo.
  for (int i = 0; i < 10; ++i) Alternatieven[i] = v::VexlyDrglAlt[i];
  EersteAlternatief = 0;
  // Finds the first alternative that is filled in, for FormShow to open with. With 1 and 2 empty
  // and 3 filled this gives 3; with all of them empty it stays 0, the "-" entry.
  for (int i = 0; i < 10 && !EersteAlternatief; ++i)
    if (!Alternatieven[i].empty()) EersteAlternatief = i + 1;
  std::vector<std::string> nummers;
  try {
    if (v::DatabaseGeldig) u_prcfil::BepaalBlokNummers(&nummers, &BlokIds);
  } catch (...) {
    // After a failure halfway the two lists could differ in length. Both are emptied, and the
    // dialog opens without blocks.
    nummers.clear();
    BlokIds.clear();
  }
  // Row i of both block lists belongs to BlokIds[i]. FormShow and but_okeClick count on this, so
  // these lists must not be sorted or filtered.
  for (size_t i = 0; i < nummers.size() && i < BlokIds.size(); ++i)
    for (QListWidget* l : {chk_blokken, chk_blokken_act}) {
      auto* item = new QListWidgetItem(NaarQString(nummers[i]), l);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }

  QObject::connect(cmb_drgl, &QComboBox::currentIndexChanged, this, [this] { EnableItems(); });
  QObject::connect(cmb_snelh, &QComboBox::currentIndexChanged, this, [this] { EnableItems(); });
  QObject::connect(cmb_alt, &QComboBox::currentIndexChanged, this, [this] { cmb_altChange(); });
  QObject::connect(cmb_drgl_alt, &QComboBox::currentIndexChanged, this, [this] { cmb_drgl_altChange(); });
  QObject::connect(spn_alt_mtijd, &QSpinBox::valueChanged, this, [this] { cmb_drgl_altChange(); });
  QObject::connect(spn_alt_mafst, &QSpinBox::valueChanged, this, [this] { cmb_drgl_altChange(); });
  QObject::connect(edt_alt_oms, &QLineEdit::textEdited, this, [this](const QString& t) {
    // A comma or an ESC would end the description inside the stored text.
    const QString schoon = NaarQString(ZuiverOmschrijving(NaarAnsi(t)));
    // setText does not emit textEdited, so this correction does not call the handler again.
    if (schoon != t) edt_alt_oms->setText(schoon);
    cmb_drgl_altChange();
  });
  // Ticking a box emits itemChanged. The block lists use the same handler because it also
  // refreshes their labels; the alternative is then stored again with the same contents.
  for (QListWidget* l : {chk_locs_alt, chk_blokken, chk_blokken_act})
    QObject::connect(l, &QListWidget::itemChanged, this, [this] { cmb_drgl_altChange(); });
  QObject::connect(pagecontrol1, &QTabWidget::currentChanged, this, [this](int i) {
    // The first page adds no help context of its own; page 1 adds BasisHelpContext + 100 and page
    // 2 adds BasisHelpContext + 200.
    if (i >= 1) mdi_.VoegHelpContextToe(BasisHelpContext + 100 * i);
  });
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Tf_insr::FormShow() {
  // Holds back EnableItems and the two change handlers while the values go in one by one.
  // Otherwise a half-filled dialog would already reset controls and overwrite the alternatives.
  bezig_ = true;
  but_oke->setEnabled(mdi_.IsGeenDemoDatabase());
  // The variable holds seconds and the control shows whole minutes: 5400 is shown as 90.
  spn_mtijd->setValue(v::VexlyMTijd / 60);
  spn_mafst->setValue(v::VexlyMAfst);
  cmb_snelh->setCurrentIndex(v::VexlySnelh ? 1 : 0);
  chk_aunood->setChecked(v::VexlyAunood);
  chk_massasim->setChecked(v::VexlyMassaSim);
  chk_toonrest->setChecked(v::VexlyToonRest);
  chk_tooncorr->setChecked(v::VexlyToonCorr);
  spn_lmin->setValue(v::VexlyLMin);
  spn_lgem->setValue(v::VexlyLGem);
  spn_mas_opt->setValue(v::VexlyMOpt);
  spn_mas_stop->setValue(v::VexlyMStop);
  spn_mas_lbl1->setValue(v::VexlyM1Bl);
  spn_mas_lbl2->setValue(v::VexlyM2Bl);
  spn_mas_lbl3->setValue(v::VexlyM3Bl);
  // findData gives -1 for a route that is no longer in the list; the dialog then shows "N.v.t.".
  cmb_drgl->setCurrentIndex(std::max(0, cmb_drgl->findData(v::VexlyDrgl)));
  pagecontrol1->setCurrentIndex(0);
  bezig_ = false;
  // Comes after bezig_ is released, since it returns at once while that is set.
  EnableItems();
  cmb_alt->setCurrentIndex(EersteAlternatief);
  // Called explicitly because the combo box sends no signal when its index stays the same, as with
  // 0 when there are no alternatives.
  cmb_altChange();
  for (auto [lijst, tekst] : {std::pair{chk_blokken, &v::VexlyBlokken}, std::pair{chk_blokken_act, &v::VexlyBlokkenAct}}) {
    const std::vector<std::string> ids = platform::Splits(*tekst, ',');
    // A stored id that has no row ticks nothing, and since OK builds the text from the ticked
    // rows, it disappears from the setting then.
    for (int i = 0; i < lijst->count() && i < static_cast<int>(BlokIds.size()); ++i)
      lijst->item(i)->setCheckState(std::find(ids.begin(), ids.end(), BlokIds[i]) != ids.end() ? Qt::Checked
                                                                                              : Qt::Unchecked);
  }
  VerversHints();
}

// Derives from the chosen route, alternative and speed method which controls can be used, and
// resets the ones that can't. Those resets send signals that lead back here and to
// cmb_drgl_altChange; bezig_ stops them.
void Tf_insr::EnableItems() {
  if (bezig_) return;
  bezig_ = true;
  const bool route = cmb_drgl->currentIndex() > 0;
  const int alt = cmb_alt->currentIndex();
  // The fields of an alternative need three things: a main route, a numbered alternative and a
  // route for that alternative.
  const bool altRoute = route && alt >= 1 && cmb_drgl_alt->currentIndex() > 0;
  const bool lengte = cmb_snelh->currentIndex() == 1;
  for (QWidget* w : std::initializer_list<QWidget*>{spn_mtijd, spn_mafst, cmb_alt, chk_toonrest}) w->setEnabled(route);
  cmb_drgl_alt->setEnabled(route && alt >= 1);
  for (QWidget* w : std::initializer_list<QWidget*>{chk_locs_alt, edt_alt_oms, spn_alt_mtijd, spn_alt_mafst, lbl_locs_alt})
    w->setEnabled(altRoute);
  for (QWidget* w : std::initializer_list<QWidget*>{chk_massasim, spn_lmin, spn_lgem, spn_mas_opt, spn_mas_stop,
                                                     spn_mas_lbl1, spn_mas_lbl2, spn_mas_lbl3})
    w->setEnabled(lengte);
  // Disabled controls are reset.
  for (QSpinBox* s : {spn_mtijd, spn_mafst, spn_alt_mtijd, spn_alt_mafst})
    if (!s->isEnabled()) s->setValue(0);
  if (!chk_massasim->isEnabled()) chk_massasim->setChecked(false);
  if (!chk_toonrest->isEnabled()) chk_toonrest->setChecked(false);
  if (!edt_alt_oms->isEnabled()) edt_alt_oms->clear();
  // Without the choice for length these controls go back to fixed values, so OK saves 15 and 30 cm
  // and the steps 7, 1, 2, 3 and 4 and not what was last typed.
  const std::pair<QSpinBox*, int> standaard[] = {{spn_lmin, 15},    {spn_lgem, 30},     {spn_mas_opt, 7}, {spn_mas_stop, 1},
                                                 {spn_mas_lbl1, 2}, {spn_mas_lbl2, 3}, {spn_mas_lbl3, 4}};
  for (const auto& [s, w] : standaard)
    if (!s->isEnabled()) s->setValue(w);
  // Without a main route there can be no alternatives, so all ten texts are emptied. Choosing a
  // route again does not bring them back; closing with Cancel does keep the stored ones.
  if (!cmb_alt->isEnabled()) {
    cmb_alt->setCurrentIndex(0);
    cmb_drgl_alt->setCurrentIndex(0);
    edt_alt_oms->clear();
    spn_alt_mtijd->setValue(0);
    spn_alt_mafst->setValue(0);
    for (std::string& a : Alternatieven) a.clear();
  }
  bezig_ = false;
}

// Loads the chosen alternative from the working copy into the controls. bezig_ is set meanwhile,
// because cmb_drgl_altChange would otherwise store the half-loaded controls over the text being
// read.
void Tf_insr::cmb_altChange() {
  if (bezig_) return;
  bezig_ = true;
  // Below, ticks are only set and not removed, so those of the previous alternative have to go
  // first.
  for (int i = 0; i < chk_locs_alt->count(); ++i) chk_locs_alt->item(i)->setCheckState(Qt::Unchecked);
  const int alt = cmb_alt->currentIndex();
  TAlternatief a;
  if (alt >= 1 && LeesAlternatief(Alternatieven[alt - 1], a)) {
    const int i = cmb_drgl_alt->findData(a.Route);
    // An index of -1 means that the route is not in the list, and 0 is the "N.v.t." entry; neither
    // is a usable route.
    if (a.Route < 1 || i < 1) {
      // Its route is gone: the alternative is emptied.
      Alternatieven[alt - 1].clear();
      cmb_drgl_alt->setCurrentIndex(0);
    } else {
      cmb_drgl_alt->setCurrentIndex(i);
      for (int k = 0; k < chk_locs_alt->count(); ++k)
        if (std::find(a.Locs.begin(), a.Locs.end(), chk_locs_alt->item(k)->data(Qt::UserRole).toInt()) != a.Locs.end())
          chk_locs_alt->item(k)->setCheckState(Qt::Checked);
    }
    // This also runs for a route that is gone, but then the route index is 0 and EnableItems
    // empties these fields again.
    edt_alt_oms->setText(NaarQString(a.Omschrijving));
    spn_alt_mtijd->setValue(a.Tijd / 60);
    spn_alt_mafst->setValue(a.Afstand);
  } else {
    // For "-" or an empty alternative setting the index is enough: EnableItems disables the other
    // fields and so clears them.
    cmb_drgl_alt->setCurrentIndex(0);
  }
  bezig_ = false;
  EnableItems();
  VerversHints();
}

// Stores the controls in the working copy after each change, so the user can switch to another
// alternative without losing anything.
void Tf_insr::cmb_drgl_altChange() {
  if (bezig_) return;
  // Has to run before the controls are read, so that fields which have just been disabled are
  // stored with their reset values.
  EnableItems();
  const int alt = cmb_alt->currentIndex();
  if (alt >= 1) {
    if (cmb_drgl_alt->currentIndex() <= 0) {
      Alternatieven[alt - 1].clear();
    } else {
      TAlternatief a;
      a.Route = cmb_drgl_alt->currentData().toInt();
      a.Omschrijving = NaarAnsi(edt_alt_oms->text());
      // Back to seconds, the unit of the stored text: 10 minutes becomes 600.
      a.Tijd = spn_alt_mtijd->value() * 60;
      a.Afstand = spn_alt_mafst->value();
      for (int k = 0; k < chk_locs_alt->count(); ++k)
        if (chk_locs_alt->item(k)->checkState() == Qt::Checked)
          a.Locs.push_back(chk_locs_alt->item(k)->data(Qt::UserRole).toInt());
      Alternatieven[alt - 1] = SchrijfAlternatief(a);
    }
  }
  VerversHints();
}

// The labels follow the ticks in the lists, so FormShow and both change handlers finish with this
// call.
void Tf_insr::VerversHints() {
  U_basis::ZetLabelAangevinkt(chk_locs_alt, false, lbl_locs_alt);
  U_basis::ZetLabelAangevinkt(chk_blokken, false, lbl_blokken);
  U_basis::ZetLabelAangevinkt(chk_blokken_act, false, lbl_blokken_act);
}

// Saves the settings one by one, and a failure does not stop the ones after it. Each variable
// changes only after its own write has succeeded, so the running program keeps the old value of a
// setting that could not be stored.
void Tf_insr::but_okeClick() {
  platform::TIniFile* ini = v::IniFile.get();
  SchrijfFout.clear();
  auto getal = [&](const char* sleutel, int64_t waarde) {
    const u_instellingen::TInstSleutel* s = u_f_inst::ZoekInstSleutel("Vexly", sleutel);
    if (!s || !ini) return;
    // The comparison is made in the form the variable has, whereas the file gets the value as it
    // was passed. An unchanged setting is not written at all.
    const int64_t nieuw = u_f_inst::InstNaarVariabele(*s, waarde);
    if (nieuw == u_f_inst::InstGetal(*s)) return;
    const bool goed = s->Soort == u_instellingen::TInstSoort::Boolean ? ini->WriteBool("Vexly", sleutel, waarde != 0)
                                                               : ini->WriteInteger("Vexly", sleutel, static_cast<int>(waarde));
    if (goed) u_f_inst::ZetInstGetal(*s, nieuw);
    else if (SchrijfFout.empty()) SchrijfFout = "\"" + ini->FileName() + "\": " + ini->Fout();
  };
  auto tekst = [&](const std::string& sleutel, std::string& var, const std::string& waarde) {
    // An empty text is a value like any other here: if the variable was filled, the empty text is
    // written and so clears the stored setting.
    if (!ini || var == waarde) return;
    if (ini->WriteString("Vexly", sleutel, waarde)) var = waarde;
    else if (SchrijfFout.empty()) SchrijfFout = "\"" + ini->FileName() + "\": " + ini->Fout();
  };
  // 1. The route: its id looked up now.
  int drgl = cmb_drgl->currentIndex() > 0 ? cmb_drgl->currentData().toInt() : -1;
  // The route may have been removed while the dialog was open; it is then saved as -1, and the
  // loop below empties all the alternatives as well.
  if (!InsrRouteBestaat(drgl)) drgl = -1;
  getal("drgl", drgl);
  getal("mtijd", static_cast<int64_t>(spn_mtijd->value()) * 60);
  getal("mafst", spn_mafst->value());
  getal("aunood", chk_aunood->isChecked());
  getal("toonrest", chk_toonrest->isChecked());
  getal("tooncorr", chk_tooncorr->isChecked());
  for (auto [lijst, sleutel, var] : {std::tuple{chk_blokken, "blokken", &v::VexlyBlokken},
                                     std::tuple{chk_blokken_act, "blokken_act", &v::VexlyBlokkenAct}}) {
    std::string ids;
    // Puts the ids of the ticked rows in a row with commas between them, so ticked blocks with ids
    // 4 and 9 give "4,9" and no ticks give an empty text.
    for (int i = 0; i < lijst->count() && i < static_cast<int>(BlokIds.size()); ++i)
      if (lijst->item(i)->checkState() == Qt::Checked) ids += (ids.empty() ? "" : ",") + BlokIds[i];
    tekst(sleutel, *var, ids);
  }
  getal("snelh", cmb_snelh->currentIndex() == 1);
  getal("lmin", spn_lmin->value());
  getal("lgem", spn_lgem->value());
  getal("mopt", spn_mas_opt->value());
  getal("mstop", spn_mas_stop->value());
  getal("m1bl", spn_mas_lbl1->value());
  getal("m2bl", spn_mas_lbl2->value());
  getal("m3bl", spn_mas_lbl3->value());
  getal("massasim", chk_massasim->isChecked());
  for (int i = 0; i < 10; ++i) {
    std::string alt = Alternatieven[i];
    TAlternatief a;
    // Drops an alternative when there is no main route, or when its text has too few items or
    // can't be read.
    if (drgl == -1 || U_basis::TelItems(alt) < 2 || !LeesAlternatief(alt, a)) {
      alt.clear();
    } else {
      // Ids looked up now: a route or a car gone meanwhile is dropped.
      if (!InsrRouteBestaat(a.Route)) alt.clear();
      else {
        // A missing car costs only its own id: with cars 3 and 7, of which 7 is gone, the
        // alternative is kept with car 3. A missing route, above, costs the whole alternative.
        a.Locs.erase(std::remove_if(a.Locs.begin(), a.Locs.end(), [](int id) { return !InsrLokBestaat(id); }),
                     a.Locs.end());
        // Written out anew even if no car was dropped, so a text without the "O" part gets one
        // here.
        alt = SchrijfAlternatief(a);
      }
    }
    // The array counts from 0 and the keys from 1, so the last one is "drglalt10".
    tekst("drglalt" + std::to_string(i + 1), v::VexlyDrglAlt[i], alt);
  }
  if (!SchrijfFout.empty()) {
    mdi_.SchrijfLog(64, "Instellingen per WDQ database: opslaan mislukt in " + SchrijfFout);
    platform::Bericht("Niet alle instellingen konden worden opgeslagen in " + SchrijfFout,
                      platform::BerichtSoort::Fout);
  }
  // Closes with OK after a failure too, since some of the settings may already have been saved and
  // be in use.
  accept();
}

// Calls FormShow itself before the dialog is shown, as nothing in the class connects it to the
// showing. True means closed with OK, also when some settings could not be stored.
bool ToonWdqInstellingen(u_f_mdi::Tf_mdi& Mdi) {
  Tf_insr dialoog(Mdi);
  dialoog.FormShow();
  Mdi.ToonModaal(dialoog);
  return dialoog.result() == QDialog::Accepted;
}

}  // namespace u_f_insr
