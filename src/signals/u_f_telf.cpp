/*
 * Maintains the counter functions: one window shows a record, controls which fields can be
 * entered, and checks and stores the result. VulLijsten fills the choosers by id, after which
 * ToonGegevens can copy a record into the controls and VerwerkRecord can copy them back.
 * ZetInvoerVelden stands between the two: on each relevant change it marks the fields that apply
 * and, during editing, clears those that no longer do. The flag tonen_ is shared by these methods
 * and keeps changes made by the code from being handled as input. A new record stays in nieuw_
 * until it is stored.
 */
#include "u_f_telf.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_actieopslag.h"
#include "u_actievensters.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"

namespace u_f_telf {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::AangevinkteIdLijst;
using u_actievensters::AangevinkteIds;
using u_actievensters::BevatId;
using u_actievensters::GekozenId;
using u_actievensters::KiesId;
using u_actievensters::kIdRol;
using u_actievensters::VinkIds;
using u_actievensters::VulMetIds;
using u_varfil::TFileTelf;

// The position in this list is the value stored in waardebep, 0 to 18. The code tests these
// numbers directly, such as 6 for the counting tab and 16 for the formula, so new entries may only
// be added at the end, and the limit of 18 in ToonGegevens must then move along.
constexpr const char* kWaardebep[] = {"N.v.t.",
                                      "Actieve locomotieven",
                                      "Automatisch locomotieven",
                                      "Handmatige locomotieven",
                                      "Getrokken treinen",
                                      "Treinstellen/trekduw treinen",
                                      "Waarde vanuit tabblad telling",
                                      "Blokken met trein",
                                      "Blokken met rijdende trein",
                                      "Blokken met stilstaande trein",
                                      "Blokken met trein (automatisch)",
                                      "Blokken met rijdende trein (automatisch)",
                                      "Blokken met stilstaande trein (automatisch)",
                                      "Blokken met trein (excl. stop loc)",
                                      "Blokken met rijdende trein (excl. stop loc)",
                                      "Blokken met stilstaande trein (excl. stop loc)",
                                      "Rekenen met telfuncties",
                                      "Blokken die niet vrij zijn",
                                      "Blokken die wel vrij zijn"};

// Marks a control with 1 when it applies in the present situation and with 2 when it does not. A
// null control is skipped.
void ZetTelfTag(QWidget* w, bool Toepassen) {
  if (w) w->setProperty("Tag", Toepassen ? 1 : 2);
}

// Refills a chooser of logical actions without losing the choice. The chosen id is remembered
// before clearing and selected again afterwards, as the same action may now stand at another
// position.
void VulTelfAcloCombo(QComboBox* c, const char* Nvt, bool AlleenSoort0) {
  // Clearing and filling change the current index, which would otherwise start the connected
  // handlers halfway.
  QSignalBlocker stil(c);
  const int32_t was = GekozenId(c, -1);
  c->clear();
  c->addItem(NaarQString(Nvt));
  // Entry 0 carries id -1, the same value that VerwerkRecord stores for no action.
  c->setItemData(0, -1, kIdRol);
  for (const auto& [naam, id] : u_actievensters::LogischeActies(AlleenSoort0)) {
    c->addItem(NaarQString(naam));
    c->setItemData(c->count() - 1, id, kIdRol);
  }
  KiesId(c, was);
}

}  // namespace

// True for the determinations that count blocks. Number 16, the formula, lies between them and is
// left out: 15 and 17 give true, 16 and -1 give false.
bool TeltBlokken(int s) { return (s >= 7 && s <= 15) || s == 17 || s == 18; }

// Builds the tabs, fills the fixed lists and only then connects the handlers, so that the filling
// starts no handler. The choosers that depend on the database stay empty until VulLijsten runs.
Tf_telf::Tf_telf(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_telf");
  setWindowTitle(NaarQString("Onderhouden telfuncties"));
  TabelNaam = "telfunctie";
  HelpContext = BasisHelpContext = 28000;
  // Marks a new control as applicable and hands it back with its own type, so it can be created
  // and assigned in one statement. ZetInvoerVelden changes the mark later.
  auto veld = [](auto* w) {
    w->setProperty("Tag", 1);
    return w;
  };
  auto* form = new QFormLayout;
  edi_oms = veld(new QLineEdit(tab_algemeen));
  edi_oms->setMaxLength(30);
  cmb_groep = veld(new QComboBox(tab_algemeen));
  // This entry takes index 0, so group g stands at index g + 1. Both ToonGegevens and
  // VerwerkRecord count with that shift.
  cmb_groep->addItem(NaarQString("Geen"));
  for (int g = 0; g <= 9; ++g) cmb_groep->addItem(QString::number(g));
  spn_minwaarde = veld(new QSpinBox(tab_algemeen));
  // One less than the highest maximum, so that a maximum of at least the minimum plus one always
  // fits.
  spn_minwaarde->setRange(0, 99999998);
  chk_mincycl = veld(new QCheckBox(NaarQString("Kleiner -> maximale waarde"), tab_algemeen));
  spn_maxwaarde = veld(new QSpinBox(tab_algemeen));
  spn_maxwaarde->setRange(1, 99999999);
  chk_maxcycl = veld(new QCheckBox(NaarQString("Groter -> minimale waarde"), tab_algemeen));
  spn_startwaarde = veld(new QSpinBox(tab_algemeen));
  spn_startwaarde->setRange(0, 99999999);
  chk_saveuitkomst = veld(new QCheckBox(NaarQString("Opslaan uitkomst"), tab_algemeen));
  cmb_waardebep = veld(new QComboBox(tab_algemeen));
  for (const char* t : kWaardebep) cmb_waardebep->addItem(NaarQString(t));
  spn_waardebepcor = veld(new QSpinBox(tab_algemeen));
  spn_waardebepcor->setRange(-99, 99);
  cmb_waardebewerk = veld(new QComboBox(tab_algemeen));
  // The text itself is stored in the record and searched again when showing. Changing a text here
  // would make existing records show the first entry.
  cmb_waardebewerk->addItems({"N.v.t.", "/ 2", "/ 3", "/ 4", "/ 5", "* 2", "* 3", "* 4", "* 5"});
  cmb_acloidreset = veld(new QComboBox(tab_algemeen));
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  form->addRow(NaarQString("Too&n in groep"), cmb_groep);
  form->addRow(NaarQString("Minimale waarde"), spn_minwaarde);
  form->addRow(chk_mincycl);
  form->addRow(NaarQString("Maximale waarde"), spn_maxwaarde);
  form->addRow(chk_maxcycl);
  form->addRow(NaarQString("Start waarde"), spn_startwaarde);
  form->addRow(chk_saveuitkomst);
  form->addRow(NaarQString("&Waarde bepaling"), cmb_waardebep);
  form->addRow(NaarQString("&Correctie waarde"), spn_waardebepcor);
  form->addRow(NaarQString("&Bewerk resultaat"), cmb_waardebewerk);
  form->addRow(NaarQString("Reset uitkomst"), cmb_acloidreset);
  (new QGridLayout(tab_algemeen))->addLayout(form, 0, 0);

  // "Verhogen/verlagen": the four lists, or the formula.
  auto* tab_telling = new QWidget;
  auto* tl = new QVBoxLayout(tab_telling);
  ntb_telling = new QStackedWidget(tab_telling);
  tl->addWidget(ntb_telling);
  auto* lijsten = new QWidget;
  auto* ll = new QGridLayout(lijsten);
  const char* koppen[] = {"Ver&hogen", "&Verlagen", "&Plus \xE9\xE9n", "&Min \xE9\xE9n"};
  // The addresses of the four members let one loop create them. The order has to agree with the
  // headings above and with the list in ZetHints, since the labels are found by the same index.
  TToviCheckListbox** vier[] = {&lst_acloidplus, &lst_acloidmin, &lst_acloidtogplus, &lst_acloidtogmin};
  for (int i = 0; i < 4; ++i) {
    *vier[i] = veld(new TToviCheckListbox(lijsten));
    lbl_lijsten[static_cast<size_t>(i)] = new QLabel(NaarQString(koppen[i]), lijsten);
    lbl_lijsten[static_cast<size_t>(i)]->setBuddy(*vier[i]);
    ll->addWidget(lbl_lijsten[static_cast<size_t>(i)], 0, i);
    ll->addWidget(*vier[i], 1, i);
  }
  // Becomes page 0 of the stack, the formula page 1; ZetInvoerVelden selects the page by these
  // numbers.
  ntb_telling->addWidget(lijsten);
  auto* formule = new QWidget;
  auto* fl = new QGridLayout(formule);
  for (size_t n = 0; n < 10; ++n) {
    cmb_optie[n] = veld(new QComboBox(formule));
    // The index of the operator is stored as a number from 0 to 4, so the order is fixed.
    cmb_optie[n]->addItems({"Nvt", "+", "-", "*", "/"});
    cmb_telfid[n] = veld(new QComboBox(formule));
    spn_waarde[n] = veld(new QSpinBox(formule));
    spn_waarde[n]->setRange(-999, 999);
    fl->addWidget(cmb_optie[n], static_cast<int>(n), 0);
    fl->addWidget(cmb_telfid[n], static_cast<int>(n), 1);
    fl->addWidget(spn_waarde[n], static_cast<int>(n), 2);
  }
  ntb_telling->addWidget(formule);
  PageControl1->addTab(tab_telling, NaarQString("Verhogen/verlagen"));

  auto* tab_blokken = new QWidget;
  auto* bl = new QVBoxLayout(tab_blokken);
  auto* sel = grp_blok_sel = new QButtonGroup(this);
  const char* selTeksten[] = {"Handmatig opgeven", "Alle blokken", "Indicatie \"Opstelspoor\"",
                              "Geen indicatie \"Opstelspoor\""};
  for (size_t i = 0; i < 4; ++i) {
    rbt_blok_sel[i] = veld(new QRadioButton(NaarQString(selTeksten[i]), tab_blokken));
    // The button id is the value stored in bloksel. Id 0, choosing by hand, is the only one for
    // which the block list is used.
    sel->addButton(rbt_blok_sel[i], static_cast<int>(i));
    bl->addWidget(rbt_blok_sel[i]);
  }
  cmb_tellengte = veld(new QComboBox(tab_blokken));
  cmb_tellengte->addItems({"alle treinen", "<=", ">="});
  spn_treinlengte = veld(new QSpinBox(tab_blokken));
  spn_treinlengte->setRange(0, 999);
  lst_blokken = veld(new TToviCheckListbox(tab_blokken));
  lbl_blokken = new QLabel(NaarQString("&Blokken die meedoen voor de telling"), tab_blokken);
  lbl_blokken->setBuddy(lst_blokken);
  bl->addWidget(cmb_tellengte);
  bl->addWidget(spn_treinlengte);
  bl->addWidget(lbl_blokken);
  bl->addWidget(lst_blokken);
  PageControl1->addTab(tab_blokken, NaarQString("Blokken"));

  auto* tab_uit = new QWidget;
  auto* ul = new QGridLayout(tab_uit);
  for (size_t n = 0; n < 10; ++n) {
    cmb_resultacloid[n] = veld(new QComboBox(tab_uit));
    cmb_resultwanneer[n] = veld(new QComboBox(tab_uit));
    // The record keeps the text of the comparison, but ZetInvoerVelden selects the default by
    // index 2, so that place must remain for ">=".
    cmb_resultwanneer[n]->addItems({"=", ">", ">=", "<", "<="});
    spn_resultgrens[n] = veld(new QSpinBox(tab_uit));
    ul->addWidget(cmb_resultacloid[n], static_cast<int>(n), 0);
    ul->addWidget(cmb_resultwanneer[n], static_cast<int>(n), 1);
    ul->addWidget(spn_resultgrens[n], static_cast<int>(n), 2);
  }
  PageControl1->addTab(tab_uit, NaarQString("Aansturen van"));

  ZetHerbouwBijSluiten();

  // Shared by the controls whose choice decides which other fields apply. While tonen_ is set the
  // code itself is changing them, and reacting would alter fields halfway.
  auto regels = [this] {
    if (!tonen_) ItemGewijzigd();
  };
  connect(cmb_waardebep, &QComboBox::currentIndexChanged, this, regels);
  connect(cmb_tellengte, &QComboBox::currentIndexChanged, this, regels);
  for (size_t n = 0; n < 10; ++n) {
    connect(cmb_optie[n], &QComboBox::currentIndexChanged, this, regels);
    connect(cmb_telfid[n], &QComboBox::currentIndexChanged, this, regels);
    connect(cmb_resultacloid[n], &QComboBox::currentIndexChanged, this, regels);
  }
  // This signal comes from a click only, not from setChecked, so showing a record does not trigger
  // it.
  connect(sel, &QButtonGroup::idClicked, this, regels);
  for (QSpinBox* s : {spn_minwaarde, spn_maxwaarde})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!tonen_) spn_waardeChange();
    });
  // Ticking a block or an action does not change which fields apply, so only the labels are
  // renewed.
  for (TToviCheckListbox* l : {lst_acloidplus, lst_acloidmin, lst_acloidtogplus, lst_acloidtogmin, lst_blokken})
    connect(l, &QListWidget::itemChanged, this, [this] {
      if (!tonen_) ZetHints();
    });
  InitGegevens();
}

Tf_telf::~Tf_telf() = default;

// Null when there is no current record; the callers test for that.
TFileTelf* Tf_telf::Huidig() const { return static_cast<TFileTelf*>(HuidigRecord); }

// Without a main window or its action the answer is false, so the window then behaves as if the
// layout is not running.
bool Tf_telf::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_telf::InitGegevens() {
  TabelCode = "telf";
  VeldLijst =
      "omschrijving,,groep,,minwaarde,r,mincycl,,maxwaarde,r,maxcycl,,startwaarde,r,saveuitkomst,,acloidreset,,"
      "waardebep,,waardebepcor,r,waardebewerk,,tellengte,,acloidplus,,acloidmin,,optie,,telfid,,waarde,,"
      "acloidtogplus,,acloidtogmin,,resultacloid,,resultwanneer,,bloksel,,blokken,e,";
}

// Refills the choosers that depend on the database and keeps the chosen entries by id where they
// are still present. It ends by setting tonen_ to false, so it must not be called from within a
// part that still needs that flag.
void Tf_telf::VulLijsten() {
  tonen_ = true;
  // The reset may be any logical action, while the result choosers ask for the limited selection
  // by passing true.
  VulTelfAcloCombo(cmb_acloidreset, "N.v.t", false);
  for (QComboBox* c : cmb_resultacloid) VulTelfAcloCombo(c, "N.v.t.", true);
  for (QComboBox* c : cmb_telfid) {
    QSignalBlocker stil(c);
    const int32_t was = GekozenId(c, 0);
    c->clear();
    c->addItem(NaarQString("N.v.t."));
    // For counters the id 0 stands for none, unlike the -1 used for actions. VerwerkRecord relies
    // on it when it tests for an empty term.
    c->setItemData(0, 0, kIdRol);
    for (const auto& [naam, id] : u_actievensters::Telfuncties()) {
      c->addItem(NaarQString(naam));
      c->setItemData(c->count() - 1, id, kIdRol);
    }
    KiesId(c, was);
  }
  const auto acties = u_actievensters::LogischeActies(false);
  for (TToviCheckListbox* l : {lst_acloidplus, lst_acloidmin, lst_acloidtogplus, lst_acloidtogmin}) VulMetIds(l, acties);
  std::vector<std::string> nrs, ids;
  // When the block numbers cannot be determined, the exception ends here and the window works on
  // with the numbers collected so far, possibly none.
  try {
    u_prcfil::BepaalBlokNummers(&nrs, &ids);
  } catch (const std::exception&) {
  }
  std::vector<std::pair<std::string, int32_t>> blokken;
  // Numbers and ids are two lists paired by position; the loop stops at the shorter one, so an
  // incomplete pair is dropped.
  for (size_t i = 0; i < nrs.size() && i < ids.size(); ++i) blokken.emplace_back(nrs[i], std::atoi(ids[i].c_str()));
  VulMetIds(lst_blokken, blokken);
  tonen_ = false;
}

void Tf_telf::ActieToonWindow() {
  // The choosers are filled before the base class continues, because a record can only be selected
  // in them by id once the entries exist.
  if (Records) VulLijsten();
  // While the layout runs no counter function is added or copied.
  ZetToevoegenToegestaan(!CommunicatieAan());
  Tf_childini::ActieToonWindow();
}

// Gives the id of the checked button, the value for bloksel, or -1 when none is checked, as is the
// case without a record.
int Tf_telf::BlokSelectie() const {
  for (size_t i = 0; i < 4; ++i)
    if (rbt_blok_sel[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

// ---- Showing ----

void Tf_telf::ToonGegevens() {
  // Everything up to the end of the flag is filling by the code. Without it the first changed
  // field would already run ZetInvoerVelden on a half-shown record.
  tonen_ = true;
  for (TToviCheckListbox* l : {lst_acloidplus, lst_acloidmin, lst_acloidtogplus, lst_acloidtogmin, lst_blokken}) {
    QSignalBlocker stil(l);
    l->VinkAllesUit();
  }
  // ZetInvoerVelden may have raised this minimum to 1 for the previous record, and a length of 0
  // would then show as 1.
  spn_treinlengte->setMinimum(0);
  const TFileTelf* r = Huidig();
  const TFileTelf leeg;
  // Without a record the values come from a default one; where that would look like a real choice,
  // r is tested separately.
  const TFileTelf& t = r ? *r : leeg;
  edi_oms->setText(NaarQString(t.omschrijving));
  // A stored group 3 goes to index 4; -1 or anything outside 0 to 9 shows as no group.
  cmb_groep->setCurrentIndex(r && t.groep >= 0 && t.groep <= 9 ? t.groep + 1 : 0);
  // The bounds first, so that no value is clipped on the way.
  spn_minwaarde->setValue(std::clamp(t.minwaarde, 0, 99999998));
  spn_maxwaarde->setMinimum(spn_minwaarde->value() + 1);
  spn_maxwaarde->setValue(t.maxwaarde);
  // The start value must lie within the bounds, so the range is set before the value. With bounds
  // 10 and 50, a stored start value of 60 would show as 50.
  spn_startwaarde->setRange(spn_minwaarde->value(), spn_maxwaarde->value());
  spn_startwaarde->setValue(t.startwaarde);
  chk_mincycl->setChecked(t.mincycl);
  chk_maxcycl->setChecked(t.maxcycl);
  chk_saveuitkomst->setChecked(t.saveuitkomst);
  cmb_waardebep->setCurrentIndex(r ? (t.waardebep <= 18 ? t.waardebep : -1) : -1);
  spn_waardebepcor->setValue(t.waardebepcor);
  cmb_tellengte->setCurrentIndex(r ? std::min<int>(t.tellengte, 2) : -1);
  spn_treinlengte->setValue(t.tellengtecm);
  // Without a record no way of selecting is chosen.
  grp_blok_sel->setExclusive(false);
  // An exclusive group keeps one button checked, so the last one could not be cleared; that is why
  // exclusivity is switched off around this loop.
  for (size_t i = 0; i < 4; ++i) rbt_blok_sel[i]->setChecked(r && t.bloksel == i);
  grp_blok_sel->setExclusive(true);
  VinkIds(lst_blokken, t.blokken);
  // An empty or unknown text is not found and gives -1, which becomes index 0, the entry for no
  // operation.
  const int bew = cmb_waardebewerk->findText(NaarQString(t.waardebewerk));
  cmb_waardebewerk->setCurrentIndex(r ? std::max(0, bew) : -1);
  VinkIds(lst_acloidplus, t.acloidplus);
  VinkIds(lst_acloidmin, t.acloidmin);
  VinkIds(lst_acloidtogplus, t.acloidtogplus);
  VinkIds(lst_acloidtogmin, t.acloidtogmin);
  KiesId(cmb_acloidreset, t.acloidreset);
  for (size_t n = 0; n < 10; ++n) {
    KiesId(cmb_resultacloid[n], r ? t.resultacloid[n] : -1);
    // Without a record the default ">=" is looked up. A stored text that is not in the list shows
    // as the first entry.
    const int w = cmb_resultwanneer[n]->findText(NaarQString(r ? t.resultwanneer[n] : std::string(">=")));
    cmb_resultwanneer[n]->setCurrentIndex(std::max(0, w));
    spn_resultgrens[n]->setRange(spn_minwaarde->value(), spn_maxwaarde->value());
    spn_resultgrens[n]->setValue(r ? t.resultwaarde[n] : 0);
    // Formula terms only with determination 16.
    const bool formule = r && t.waardebep == 16;
    // The counter must still exist. If it does not, the term shows its fixed value when that is
    // not zero, and otherwise as not used.
    const bool metTeller = formule && u_varfil::ZoekRecord(t.telfid[n], u_varfil::LijstTelf);
    if (metTeller) {
      cmb_optie[n]->setCurrentIndex(std::min<int>(t.optie[n], 4));
      KiesId(cmb_telfid[n], t.telfid[n]);
      spn_waarde[n]->setValue(0);
    } else if (formule && t.waarde[n] != 0) {
      cmb_optie[n]->setCurrentIndex(std::min<int>(t.optie[n], 4));
      cmb_telfid[n]->setCurrentIndex(0);
      spn_waarde[n]->setValue(t.waarde[n]);
    } else {
      cmb_optie[n]->setCurrentIndex(0);
      cmb_telfid[n]->setCurrentIndex(0);
      spn_waarde[n]->setValue(0);
    }
  }
  tonen_ = false;
  // Called after tonen_ has been cleared, since during editing it only cleans up fields that do
  // not apply when the flag is off.
  ZetInvoerVelden();
  ZetHints();
}

void Tf_telf::ZetHints() {
  for (size_t i = 0; i < 4; ++i) {
    TToviCheckListbox* l[] = {lst_acloidplus, lst_acloidmin, lst_acloidtogplus, lst_acloidtogmin};
    U_basis::ZetLabelAangevinkt(l[i], false, lbl_lijsten[i]);
  }
  U_basis::ZetLabelAangevinkt(lst_blokken, false, lbl_blokken);
}

// ---- Enabling ----

void Tf_telf::ItemGewijzigd() { ZetInvoerVelden(); }

// Keeps the dependent ranges in step with the bounds. Raising the minimum to 100 while the maximum
// is 50 lifts the maximum to 101 and limits the start value to 100 up to 101. The flag stops the
// change of the maximum from calling this method again.
void Tf_telf::spn_waardeChange() {
  tonen_ = true;
  const int min = spn_minwaarde->value();
  spn_maxwaarde->setMinimum(min + 1);
  const int max = spn_maxwaarde->value();
  spn_startwaarde->setRange(min, max);
  for (size_t n = 0; n < 10; ++n) {
    spn_resultgrens[n]->setRange(min, max);
    // A result row without an action has no limit of its own and simply follows the minimum.
    if (cmb_resultacloid[n]->currentIndex() <= 0) spn_resultgrens[n]->setValue(min);
  }
  tonen_ = false;
}

// Decides per field whether it applies, from the determination, the choices made and whether the
// layout runs. The marks are set first, then the base class is called, and then the values that no
// longer apply are cleared. Clearing is done only while a record is edited or new, so looking at a
// record changes nothing.
void Tf_telf::ZetInvoerVelden() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Must be read before tonen_ is set further on, because it depends on the value the caller left
  // there.
  const bool reset = bewerken && !tonen_;
  const bool comm = CommunicatieAan();
  // This is -1 when nothing is chosen, which the tests below treat like 0.
  const int bep = cmb_waardebep->currentIndex();
  tonen_ = true;
  for (QWidget* w : {static_cast<QWidget*>(edi_oms), static_cast<QWidget*>(cmb_groep),
                     static_cast<QWidget*>(spn_minwaarde), static_cast<QWidget*>(chk_mincycl),
                     static_cast<QWidget*>(spn_maxwaarde), static_cast<QWidget*>(chk_maxcycl),
                     static_cast<QWidget*>(spn_startwaarde), static_cast<QWidget*>(chk_saveuitkomst)})
    ZetTelfTag(w, true);
  // 1.
  for (size_t n = 0; n < 10; ++n) {
    // The comparison and limit have meaning only with an action. While the layout runs the action
    // is locked, but these two can still be changed.
    const bool uit = cmb_resultacloid[n]->currentIndex() > 0;
    ZetTelfTag(cmb_resultacloid[n], !comm);
    ZetTelfTag(cmb_resultwanneer[n], uit);
    ZetTelfTag(spn_resultgrens[n], uit);
  }
  ZetTelfTag(cmb_acloidreset, !comm);
  // 2.
  ZetTelfTag(spn_waardebepcor, bep > 0);
  ZetTelfTag(cmb_waardebewerk, bep > 0);
  // 3, 4.
  const bool blokken = TeltBlokken(bep);
  for (QRadioButton* r : rbt_blok_sel) ZetTelfTag(r, blokken && !comm);
  ZetTelfTag(cmb_tellengte, blokken);
  ZetTelfTag(lst_blokken, blokken && rbt_blok_sel[0]->isChecked() && !comm);
  const bool lengte = blokken && cmb_tellengte->currentIndex() > 0;
  ZetTelfTag(spn_treinlengte, lengte);
  if (reset) {
    if (!lengte) {
      // For block counting a missing choice becomes all trains; for other determinations the
      // chooser is emptied.
      if (!blokken || cmb_tellengte->currentIndex() <= 0) cmb_tellengte->setCurrentIndex(blokken ? 0 : -1);
      spn_treinlengte->setMinimum(0);
      spn_treinlengte->setValue(0);
    } else {
      // Comparing by length needs a real length, so 0 is excluded as soon as "<=" or ">=" is
      // chosen.
      spn_treinlengte->setMinimum(1);
    }
  }
  // 5.
  ntb_telling->setCurrentIndex(bep == 16 ? 1 : 0);
  // 6, 7.
  ZetTelfTag(cmb_waardebep, !comm);
  // Without a determination the actions raise and lower the counter through the first two lists;
  // with one, only the two lists for plus one and minus one apply.
  ZetTelfTag(lst_acloidplus, !comm && bep <= 0);
  ZetTelfTag(lst_acloidmin, !comm && bep <= 0);
  ZetTelfTag(lst_acloidtogplus, !comm && bep > 0);
  ZetTelfTag(lst_acloidtogmin, !comm && bep > 0);
  for (size_t n = 0; n < 10; ++n) {
    const bool formule = bep == 16 && !comm;
    if (formule && reset && cmb_optie[n]->currentIndex() < 0) cmb_optie[n]->setCurrentIndex(0);
    const bool op = formule && cmb_optie[n]->currentIndex() > 0;
    ZetTelfTag(cmb_optie[n], formule);
    ZetTelfTag(cmb_telfid[n], op);
    // A term uses either a counter or a fixed value. Choosing a counter turns the fixed value off,
    // and it is set to 0 below.
    const bool vast = op && cmb_telfid[n]->currentIndex() <= 0;
    ZetTelfTag(spn_waarde[n], vast);
    // Leaving the formula empties its terms, but not while the layout runs, since the fields are
    // then locked and must keep what the record has.
    if (reset && bep != 16 && !comm) {
      cmb_optie[n]->setCurrentIndex(0);
      cmb_telfid[n]->setCurrentIndex(0);
    }
    if (reset && !vast && !comm) spn_waarde[n]->setValue(0);
  }
  tonen_ = false;
  Tf_childini::ZetInvoerVelden();
  // 8.
  if (reset) {
    tonen_ = true;
    for (size_t n = 0; n < 10; ++n)
      if (cmb_resultacloid[n]->currentIndex() <= 0) {
        // Index 2 is ">=", the same default that ToonGegevens shows without a record.
        cmb_resultwanneer[n]->setCurrentIndex(2);
        spn_resultgrens[n]->setValue(spn_minwaarde->value());
      }
    if (bep <= 0) {
      spn_waardebepcor->setValue(0);
      cmb_waardebewerk->setCurrentIndex(0);
    }
    auto uit = [](TToviCheckListbox* l) {
      QSignalBlocker stil(l);
      l->VinkAllesUit();
    };
    // The pair of lists that does not belong to the determination is emptied, so that no hidden
    // tick is stored or reported as a duplicate.
    if (bep > 0) {
      uit(lst_acloidplus);
      uit(lst_acloidmin);
    } else {
      uit(lst_acloidtogplus);
      uit(lst_acloidtogmin);
    }
    if (lst_blokken->property("Tag").toInt() != 1) uit(lst_blokken);
    tonen_ = false;
    // The lists were cleared with their signals blocked, so the labels have to be renewed here.
    ZetHints();
  }
  ZetFocus();
}

void Tf_telf::ZetFocus() {
  Tf_childini::ZetFocus();
  for (TToviCheckListbox* l : {lst_acloidplus, lst_acloidmin, lst_acloidtogplus, lst_acloidtogmin, lst_blokken})
    KleurCheckListbox(l);
}

// ---- New, commit, delete ----

void* Tf_telf::InsertRecord(uint8_t Soort) {
  // The same condition as in ActieToonWindow, tested again at the moment of adding.
  if (CommunicatieAan()) return nullptr;
  // Only a copy takes its values from the current record; otherwise there is no source.
  const TFileTelf* bron = Soort == u_f_childini::kStatusKopie ? Huidig() : nullptr;
  nieuw_.reset(u_varfil::LeesTelf("\x1b\x1b", bron));
  // The count starts at the start value, so a copy does not take over the running count of its
  // source.
  if (nieuw_) nieuw_->huidig = nieuw_->startwaarde;
  // The caller gets the address only; nieuw_ remains the owner, so dropping an unsaved record is a
  // matter of clearing nieuw_.
  return nieuw_.get();
}

// Checks all input first and leaves at the first error, with the record still untouched. Then it
// fills a copy, puts that in place and stores it; if storing fails the old values return. Only
// after success are the count, the other windows and the lists brought up to date.
void Tf_telf::VerwerkRecord() {
  const bool nieuw = Status == u_f_childini::kStatusNieuw;
  TFileTelf* r = nieuw ? nieuw_.get() : Huidig();
  if (!r || !u_varfil::LijstTelf) return;
  const int bep = cmb_waardebep->currentIndex();
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  const auto plus = AangevinkteIdLijst(lst_acloidplus), min = AangevinkteIdLijst(lst_acloidmin),
             tplus = AangevinkteIdLijst(lst_acloidtogplus), tmin = AangevinkteIdLijst(lst_acloidtogmin);
  std::vector<int32_t> alle;
  for (const auto* l : {&plus, &min, &tplus, &tmin}) alle.insert(alle.end(), l->begin(), l->end());
  // Sorting puts equal ids next to each other, so one pass finds an action that is in two lists.
  // Action 7 in both the first and the last list gives for example 3, 7, 7.
  std::sort(alle.begin(), alle.end());
  if (std::adjacent_find(alle.begin(), alle.end()) != alle.end())
    return ToonFout(
        "Een logische actie mag in slechts 1 item voor verhogen/verlagen voorkomen. E\xE9n of meer logische actie(s) "
        "komen nu bij meerdere mogelijkheden voor!",
        lst_acloidplus);
  const int32_t reset = GekozenId(cmb_acloidreset, -1);
  // The reset is compared with the first two lists only, and an id of -1 for no reset skips the
  // test.
  if (reset > 0 && (std::count(plus.begin(), plus.end(), reset) || std::count(min.begin(), min.end(), reset)))
    return ToonFout("De logische actie van de reset is ook geselecteerd bij verhogen of verlagen!", cmb_acloidreset);
  if (cmb_resultacloid[0]->currentIndex() < 0)
    return ToonFout("Er is geen geldige waarde bij \"Aansturen van\" geselecteerd!", cmb_resultacloid[0]);
  // Determination 6 takes its value from the counting tab, so at least one action for plus one or
  // minus one is needed.
  if (bep == 6 && tplus.empty() && tmin.empty())
    return ToonFout("Op tabblad tellingen is nog niets geselecteerd!", lst_acloidtogplus);
  if (TeltBlokken(bep)) {
    if (BlokSelectie() < 0)
      return ToonFout("Op tabblad blokken nog opgeven hoe blokken geteld moeten worden!", rbt_blok_sel[0]);
    if (BlokSelectie() == 0 && lst_blokken->TelAangevinkt() == 0)
      return ToonFout("Op tabblad blokken is nog geen blok geselecteerd!", lst_blokken);
  }
  if (bep == 16)
    for (size_t n = 0; n < 10; ++n) {
      if (cmb_optie[n]->currentIndex() <= 0) continue;
      const int32_t t = GekozenId(cmb_telfid[n], 0);
      // Refuses a formula that refers directly to its own counter. Longer circles through other
      // counters are not examined here.
      if (t != 0 && t == r->id)
        return ToonFout(
            "Deze telfunctie is gelijk aan de telfunctie die wordt onderhouden. Dit is niet toegestaan!",
            cmb_telfid[n]);
      if (t == 0 && spn_waarde[n]->value() == 0)
        return ToonFout("Selecteer een telfunctie of geef een vaste waarde op!", cmb_telfid[n]);
    }

  // Starting from a copy keeps the fields that have no control in this window, such as the id.
  TFileTelf n = *r;
  n.omschrijving = oms;
  // Index 0 becomes -1 for no group, and index 4 becomes group 3.
  n.groep = static_cast<int8_t>(std::max(0, cmb_groep->currentIndex()) - 1);
  n.minwaarde = spn_minwaarde->value();
  n.mincycl = chk_mincycl->isChecked();
  n.maxwaarde = spn_maxwaarde->value();
  n.maxcycl = chk_maxcycl->isChecked();
  n.startwaarde = spn_startwaarde->value();
  n.saveuitkomst = chk_saveuitkomst->isChecked();
  n.waardebep = static_cast<uint8_t>(std::max(0, bep));
  n.waardebepcor = static_cast<int8_t>(spn_waardebepcor->value());
  n.tellengte = static_cast<uint8_t>(std::max(0, cmb_tellengte->currentIndex()));
  n.tellengtecm = static_cast<uint16_t>(spn_treinlengte->value());
  // The first entry is stored as an empty text, which ToonGegevens turns back into index 0.
  n.waardebewerk = cmb_waardebewerk->currentIndex() > 0 ? NaarAnsi(cmb_waardebewerk->currentText()) : std::string();
  n.bloksel = static_cast<uint8_t>(std::max(0, BlokSelectie()));
  // Block ids are kept only when blocks are counted and chosen by hand, so an old selection does
  // not linger in the record.
  n.blokken = TeltBlokken(bep) && BlokSelectie() == 0 ? AangevinkteIds(lst_blokken) : std::string();
  for (size_t i = 0; i < 10; ++i) {
    // Without the formula or an operator the term is stored as zeros, so that VerwijderBezwaar
    // finds no use of a counter that is no longer part of the formula.
    const bool term = bep == 16 && cmb_optie[i]->currentIndex() > 0;
    n.optie[i] = static_cast<uint8_t>(bep == 16 ? std::max(0, cmb_optie[i]->currentIndex()) : 0);
    n.telfid[i] = term ? GekozenId(cmb_telfid[i], 0) : 0;
    n.waarde[i] = static_cast<int16_t>(term ? spn_waarde[i]->value() : 0);
    n.resultacloid[i] = GekozenId(cmb_resultacloid[i], -1);
    n.resultwanneer[i] = NaarAnsi(cmb_resultwanneer[i]->currentText());
    n.resultwaarde[i] = spn_resultgrens[i]->value();
  }
  n.acloidplus = AangevinkteIds(lst_acloidplus);
  n.acloidmin = AangevinkteIds(lst_acloidmin);
  n.acloidtogplus = AangevinkteIds(lst_acloidtogplus);
  n.acloidtogmin = AangevinkteIds(lst_acloidtogmin);
  n.acloidreset = reset > 0 ? reset : -1;

  // Needed twice: to restore the record when storing fails, and to see afterwards whether the
  // bounds or the start value have changed.
  const TFileTelf oud = *r;
  n.huidig = r->huidig;
  *r = n;
  // Not stored: memory keeps what the file keeps, the count stays, and the
  // edit stays open.
  if (!u_actieopslag::Bewaar<TFileTelf>(*this, *u_varfil::LijstTelf, nieuw_, r, oud,
                                        [](TFileTelf* x) { return u_varfil::SchrijfTelf(x); },
                                        [](TFileTelf& terug, const TFileTelf& nu) {
                                          // These two values are taken from the present record,
                                          // not from the old copy, when the rest is put back.
                                          terug.huidig = nu.huidig;
                                          terug.bijwerken = nu.bijwerken;
                                        }))
    return;
  // A new counter, or one given other bounds or another start value, counts
  // from its start value from now on.
  if (nieuw || r->minwaarde != oud.minwaarde || r->maxwaarde != oud.maxwaarde || r->startwaarde != oud.startwaarde) {
    r->huidig = r->startwaarde;
    // Sent after the count has been set, so that a window reacting to the message reads the new
    // value.
    if (mdi_) u_vensterfabriek::MeldKindWindows(mdi_, "f_telu", u_vensterfabriek::WM_VerversTeller, r->id);
  }
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
  // A new counter joins the formula choosers.
  if (nieuw) VulLijsten();
  ToonGegevens();
}

// Looks for the first use of the counter in logical actions, in formulas of other counters and in
// block groups. It returns the end of the message naming that use, or an empty text when there is
// none.
std::string Tf_telf::VerwijderBezwaar(const TFileTelf& t) const {
  auto q = [](const std::string& s) { return "\"" + s + "\""; };
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      const u_varfil::TFileAclo* a = u_varfil::LijstAclo->Records(i);
      // Only actions 38 to 41 and 59 use the field telf for a counter; action 59 can name a second
      // one in telf2.
      const bool tel = (a->actie >= 38 && a->actie <= 41) || a->actie == 59;
      if ((tel && a->telf == t.id) || (a->actie == 59 && a->telf2 == t.id))
        return "is waarde bij logische actie " + q(a->omschrijving) + "!";
    }
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
    const TFileTelf* x = u_varfil::LijstTelf->Records(i);
    // The counter itself is no obstacle to its own removal.
    if (x->id == t.id) continue;
    for (size_t n = 0; n < 10; ++n)
      if (x->telfid[n] == t.id) return "wordt gebruikt als rekenfunctie in telfunctie " + q(x->omschrijving) + "!";
  }
  if (u_varfil::LijstOpst)
    for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i)
      if (u_varfil::LijstOpst->Records(i)->vertrektelf == t.id)
        return "komt voor bij blokgroep " + q(u_varfil::LijstOpst->Records(i)->omschrijving) + "!";
  return {};
}

bool Tf_telf::MagVerwijderen() {
  // Clears the id of an earlier request, so that a previous approval cannot apply to another
  // record.
  teVerwijderen_ = -1;
  // A new record is not in the list yet, so nothing can refer to it and no check is needed.
  if (Status == u_f_childini::kStatusNieuw || !Huidig()) return true;
  return u_actieopslag::MagWeg("Deze telfunctie ", VerwijderBezwaar(*Huidig()), Huidig()->id, teVerwijderen_);
}

void Tf_telf::VerwijderRecord() {
  if (Status == u_f_childini::kStatusNieuw) {
    // An unsaved record only has to be dropped. HuidigRecord is cleared with it, because it may
    // still hold the address of the record just freed.
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  // Goes by the id kept since MagVerwijderen instead of trusting the current record alone; when
  // this gives null, nothing is removed.
  TFileTelf* r = u_actieopslag::NogTeVerwijderen(HuidigRecord, teVerwijderen_, u_varfil::LijstTelf);
  if (!r) return;
  // Read before the removal, so that the id is still available for undoing the links afterwards.
  const int32_t id = r->id;
  // When the removal fails the record stays current and its links are left alone.
  if (!u_varfil::VerwijderTelf(r)) return;
  u_actievensters::OntkoppelTelf(mdi_, r, id);
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
  // Takes the removed counter out of the formula choosers.
  VulLijsten();
}

}  // namespace u_f_telf
