/*
 * Edits the block groups: which blocks belong to a group, when trains may enter and leave it, and
 * which shadow-station output each member block has. VulLijsten loads the lookup lists and has to
 * run before ToonGegevens, because a block is shown just when its id is in blokIds_. ToonGegevens
 * copies the record into the controls; after that most changes run ZetInvoerVelden, which decides
 * what may be edited and resets what no longer applies. The flag tonen_ holds those handlers back
 * while code fills the controls. VerwerkRecord goes the other way: it checks the input, fills the
 * record and writes it, and a new record moves from nieuw_ into LijstOpst after a successful
 * write.
 */
#include "u_f_opst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_opst {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileOpst;

// Records on the control itself whether it may be edited: 1 for yes, 2 for no. ZetInvoerVelden
// sets these marks, reads one of them back, and calls the base class after all of them are set.
void ZetOpstTag(QWidget* w, bool Bewerkbaar) {
  if (w) w->setProperty("Tag", Bewerkbaar ? 1 : 2);
}

// Blank parts are dropped, so "3, ,12" gives "3" and "12", and an empty text gives an empty list.
std::vector<std::string> IdTeksten(const std::string& t) {
  std::vector<std::string> uit;
  for (const std::string& s : platform::Splits(t, ','))
    if (!platform::Trim(s).empty()) uit.push_back(platform::Trim(s));
  return uit;
}

// A whole number of at least 1, or 0.
int SchaduwUitgang(const std::string& t) {
  const std::string s = platform::Trim(t);
  // Six digits at most, so std::stoi cannot overflow: "999999" is accepted and "1234567" gives 0.
  // "-3" and "5,6" give 0 too, because of the character that is no digit, and "007" gives 7.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) || s.size() > 6)
    return 0;
  return std::stoi(s);
}

// Item 0 carries -1 for no choice. KiesOpstData falls back on that position, and ZetInvoerVelden
// takes a count above 1 as proof that there is something to choose.
void VulOpstAclo(QComboBox* c) {
  c->clear();
  c->addItem(NaarQString("N.v.t."), -1);
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i)
      c->addItem(NaarQString(u_varfil::LijstAclo->Records(i)->omschrijving), u_varfil::LijstAclo->Records(i)->id);
}

// An id that is not in the list selects item 0, the "none" entry, so the box always has a
// selection and its currentData can be stored.
void KiesOpstData(QComboBox* c, int Waarde) {
  const int i = c->findData(Waarde);
  c->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

Tf_opst::Tf_opst(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_opst");
  setWindowTitle(NaarQString("Onderhouden blokgroepen"));
  TabelNaam = "blokgroep";
  ZetHerbouwBijSluiten();
  auto* laag = new QGridLayout(tab_algemeen);
  // Marks a new control as editable and returns it with its own type, so creating, tagging and
  // assigning fit in one statement.
  auto veld = [&](auto* w, int tag = 1) {
    w->setProperty("Tag", tag);
    return w;
  };
  edi_omschrijving = veld(new QLineEdit(tab_algemeen));
  edi_omschrijving->setMaxLength(50);
  auto* form = new QFormLayout;
  form->addRow(NaarQString("&Omschrijving"), edi_omschrijving);
  lbl_blokken = new QLabel(NaarQString("&Blokken"), tab_algemeen);
  chk_blokken = veld(new TToviCheckListbox(tab_algemeen));
  chk_blokken->setObjectName("chk_blokken");
  lbl_blokken->setBuddy(chk_blokken);  // else the label shows its "&"
  chk_blokken_mee = veld(new TToviCheckListbox(tab_algemeen));
  cmb_wanneermee = veld(new QComboBox(tab_algemeen));
  // The position of a text is the value stored in the record, here and for cmb_maakplaats,
  // cmb_keuzevert and cmb_vertrekobv. Inserting or reordering texts would change the meaning of
  // records already stored.
  cmb_wanneermee->addItems({NaarQString("Als de trein stilstaat in het blok"), NaarQString("Als geen vervolg blok is gereserveerd")});
  chk_enkeletrein = veld(new QCheckBox(NaarQString("&Enkele treinbeweging"), tab_algemeen));
  spn_vertraag = veld(new QSpinBox(tab_algemeen));
  spn_vertraag->setRange(0, 999);
  chk_fifo = veld(new QCheckBox(NaarQString("&FIFO (Eerste In -> Eerste Uit)"), tab_algemeen));
  chk_vrijervertrek = veld(new QCheckBox(NaarQString("Vertrekken vrijer interpreteren (&wel vertrekken)"), tab_algemeen));
  // Byte fields: the spins stop at 255.
  spn_maxbzt = veld(new QSpinBox(tab_algemeen));
  spn_minbzt = veld(new QSpinBox(tab_algemeen));
  spn_vertrekaantal = veld(new QSpinBox(tab_algemeen));
  // The range is empty until BerekenMaxima sets the maximum to the number of ticked blocks. A
  // value set before that would be cut back to 0.
  for (QSpinBox* s : {spn_maxbzt, spn_minbzt, spn_vertrekaantal}) s->setRange(0, 0);
  chk_inrijden = veld(new TToviCheckListbox(tab_algemeen));
  cmb_hccmblokkaart = veld(new QComboBox(tab_algemeen));
  chk_geenvertrek = veld(new TToviCheckListbox(tab_algemeen));
  chk_welvertrek = veld(new TToviCheckListbox(tab_algemeen));
  spn_locminperc = veld(new QSpinBox(tab_algemeen));
  spn_locminperc->setRange(0, 100);
  spn_locminperc->setSingleStep(5);
  chk_combstop = veld(new QCheckBox(NaarQString("&Gecombineerde stopmelder"), tab_algemeen));
  chk_blokinrij = veld(new QCheckBox(NaarQString("Blokkeer inrijden dynamisch blok(ken)"), tab_algemeen));
  cmb_maakplaats = veld(new QComboBox(tab_algemeen));
  cmb_maakplaats->addItems({NaarQString("Alleen bij volledige bezetting"), NaarQString("Altijd plaatsmaken")});
  cmb_keuzevert = veld(new QComboBox(tab_algemeen));
  cmb_keuzevert->addItems({NaarQString("Wachttijd"), NaarQString("Wachttijd & minste treinen"), NaarQString("Lengte"),
                           NaarQString("Lengte & minste treinen"), NaarQString("Lengte optimaal (dynamisch)")});
  cmb_aclo = veld(new QComboBox(tab_algemeen));
  cmb_aclo_vert = veld(new QComboBox(tab_algemeen));
  cmb_aclo_blok = veld(new QComboBox(tab_algemeen));
  cmb_aclo_plaats = veld(new QComboBox(tab_algemeen));
  cmb_vertrekobv = veld(new QComboBox(tab_algemeen));
  cmb_vertrekobv->addItems({NaarQString("Standaard voorrangsregeling"), NaarQString("Minst gereden afstand"),
                            NaarQString("Minst gereden tijd")});
  rbt_vertrekgeen = veld(new QRadioButton(NaarQString("Geen"), tab_algemeen));
  rbt_vertrekvast = veld(new QRadioButton(NaarQString("Vast"), tab_algemeen));
  rbt_vertrektelf = veld(new QRadioButton(NaarQString("Telfunctie"), tab_algemeen));
  spn_vertrekmin = veld(new QSpinBox(tab_algemeen));
  spn_vertrekmin->setRange(0, 999);
  cmb_vertrektelf = veld(new QComboBox(tab_algemeen));

  form->addRow(lbl_blokken, chk_blokken);
  form->addRow(NaarQString("Meetellende &blokken"), chk_blokken_mee);
  form->addRow(NaarQString("W&anneer tel mee"), cmb_wanneermee);
  form->addRow(chk_enkeletrein);
  form->addRow(NaarQString("Ve&rtraging vrijgave"), spn_vertraag);
  form->addRow(chk_fifo);
  form->addRow(chk_vrijervertrek);
  form->addRow(NaarQString("Bezetting &minimaal"), spn_minbzt);
  form->addRow(NaarQString("m&aximaal"), spn_maxbzt);
  form->addRow(NaarQString("Vertrek bij .. bezetting"), spn_vertrekaantal);
  // The departure rules in a second column: in one the five block lists
  // make the page taller than the screen.
  auto* vertrek = new QFormLayout;
  vertrek->addRow(NaarQString("&Doch niet vanuit blok"), chk_geenvertrek);
  vertrek->addRow(NaarQString("&Negeer \"bezetting minimaal\" in blok(ken)"), chk_welvertrek);
  vertrek->addRow(NaarQString("&Inrijden vanuit blok"), chk_inrijden);
  vertrek->addRow(NaarQString("Blokkaart s&chaduw"), cmb_hccmblokkaart);
  vertrek->addRow(NaarQString("&Treinlengte minimaal"), spn_locminperc);
  vertrek->addRow(chk_combstop);
  vertrek->addRow(chk_blokinrij);
  vertrek->addRow(NaarQString("Maak &plaats"), cmb_maakplaats);
  vertrek->addRow(NaarQString("&Keuze vertrekken"), cmb_keuzevert);
  vertrek->addRow(NaarQString("Altijd v&ertrekken"), cmb_aclo);
  // The escape stops at the "n" because that is no hex digit. Before a letter from a to f the
  // literal would have to be split.
  vertrek->addRow(NaarQString("E\xE9n &trein vertrekken"), cmb_aclo_vert);
  vertrek->addRow(NaarQString("Blokkeer &vertrek"), cmb_aclo_blok);
  vertrek->addRow(NaarQString("Blokkeer plaatsmaken"), cmb_aclo_plaats);
  vertrek->addRow(NaarQString("Vertrek op b&asis van"), cmb_vertrekobv);
  vertrek->addRow(rbt_vertrekgeen);
  vertrek->addRow(rbt_vertrekvast, spn_vertrekmin);
  vertrek->addRow(rbt_vertrektelf, cmb_vertrektelf);
  laag->addLayout(form, 0, 0);
  laag->addLayout(vertrek, 0, 1, Qt::AlignTop);

  tab_hccmschaduw = new QWidget;
  auto* sl = new QVBoxLayout(tab_hccmschaduw);
  lst_hccmblokken = new QListWidget(tab_hccmschaduw);
  lst_hccmblokken->setProperty("Tag", 1);
  cmb_functype = veld(new QComboBox(tab_hccmschaduw));
  cmb_adres = veld(new QComboBox(tab_hccmschaduw));
  // Editable, so an output number can be typed freely; cmb_adresChange filters what was typed
  // through SchaduwUitgang.
  cmb_adres->setEditable(true);
  chk_fout = veld(new QCheckBox(NaarQString("Fout aangesloten"), tab_hccmschaduw));
  sl->addWidget(lst_hccmblokken);
  sl->addWidget(cmb_functype);
  sl->addWidget(cmb_adres);
  sl->addWidget(chk_fout);
  // Without the block system the page is not shown, but it stays a hidden child of the window. Its
  // controls thus exist for the code that uses them and are deleted together with the window.
  if (u_varia::BlokSysteem)
    PageControl1->addTab(tab_hccmschaduw, NaarQString("HCCM-schaduwstation"));
  else
    tab_hccmschaduw->setParent(this), tab_hccmschaduw->hide();

  std::vector<std::string> bijschriften;
  try {
    u_prcfil::BepaalFunctieDecTypes(&bijschriften, &soortCodes_);
  } catch (const platform::EAbort&) {
  }
  // The caption is what the user sees and the code is the item data, so both vectors must run
  // parallel. The stored type is later found by its code with findData.
  for (size_t i = 0; i < bijschriften.size(); ++i)
    cmb_functype->addItem(NaarQString(bijschriften[i]), NaarQString(soortCodes_[i]));

  // Skipped while tonen_ is set: with half the controls filled, the rules of ZetInvoerVelden would
  // judge a mix of old and new values and reset fields that are still to be shown.
  auto opnieuw = [this] {
    if (!tonen_) ZetInvoerVelden();
  };
  connect(chk_blokken, &QListWidget::itemChanged, this, [this] {
    if (!tonen_) chk_blokkenClickCheck();
  });
  connect(chk_blokken_mee, &QListWidget::itemChanged, this, [this] {
    if (!tonen_) chk_blokken_meeClickCheck();
  });
  connect(chk_inrijden, &QListWidget::itemChanged, this, opnieuw);
  for (QCheckBox* c : {chk_fifo, chk_enkeletrein, chk_vrijervertrek}) connect(c, &QCheckBox::toggled, this, opnieuw);
  for (QSpinBox* s : {spn_minbzt, spn_maxbzt, spn_vertrekaantal}) connect(s, &QSpinBox::valueChanged, this, opnieuw);
  for (QComboBox* c : {cmb_hccmblokkaart, cmb_wanneermee, cmb_vertrekobv, cmb_maakplaats, cmb_keuzevert})
    connect(c, &QComboBox::currentIndexChanged, this, opnieuw);
  for (QRadioButton* r : {rbt_vertrekgeen, rbt_vertrekvast, rbt_vertrektelf}) connect(r, &QRadioButton::toggled, this, opnieuw);
  // No test of tonen_ here: the handler just loads the chosen entry into the controls and sets the
  // flag itself, and VulSchaduwLijst blocks the list's signals while it rebuilds.
  connect(lst_hccmblokken, &QListWidget::currentRowChanged, this, [this] { lst_hccmblokkenClick(); });
  connect(cmb_functype, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) cmb_functypeChange();
  });
  connect(cmb_adres, &QComboBox::currentTextChanged, this, [this] {
    if (!tonen_) cmb_adresChange();
  });
  connect(chk_fout, &QCheckBox::toggled, this, [this] {
    if (!tonen_) cmb_adresChange();
  });
  // A virtual call from a constructor reaches the version of this class, even if another class
  // were derived from it.
  InitGegevens();
}

Tf_opst::~Tf_opst() = default;

// The base keeps the current record without a type. The result is null when there is no current
// record, so callers test it first.
TFileOpst* Tf_opst::Huidig() const { return static_cast<TFileOpst*>(HuidigRecord); }

// False as well when there is no main window or no menu item. While it is true, adding, deleting
// and a number of fields are locked.
bool Tf_opst::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_opst::InitGegevens() {
  TabelCode = "opst";
  // Each field is a name followed by its kind, which may be empty. The text ends in a comma so
  // that the block-system fields can be appended directly.
  VeldLijst =
      "omschrijving,,blokken,cb,blokkenmee,cb,fifo,,vrijervertrek,,locminperc,r,wanneermee,,geenvertrekvan,cb,"
      "vertrekaantal,r,inrijden,cb,enkeletrein,,combstop,,vertraag,,minbzt,r,maxbzt,r,welvertrekuit,cb,maakplaats,,"
      "keuzevert,,acloid,,aclovertid,,vertrekobv,,vertrek,,vertrekmin,r,vertrektelf,,acloplaats,,";
  if (u_varia::BlokSysteem) VeldLijst += "hccmblokkaart,r,hccmblok,,";
}

// ---- Lookup lists ----

void Tf_opst::VulLijsten() {
  // The two vectors belong together by position: blokNrs_[i] is the text shown for the block with
  // id blokIds_[i].
  blokNrs_.clear();
  blokIds_.clear();
  std::vector<std::string> ids;
  try {
    // A failure is swallowed so that the window can still open. If no ids were delivered,
    // InsertRecord refuses to start a new group.
    u_prcfil::BepaalBlokNummers(&blokNrs_, &ids);
  } catch (const std::exception&) {
  }
  for (const std::string& s : ids) blokIds_.push_back(std::atoi(s.c_str()));
  for (QComboBox* c : {cmb_aclo, cmb_aclo_vert, cmb_aclo_blok, cmb_aclo_plaats}) VulOpstAclo(c);
  cmb_vertrektelf->clear();
  // Here 0 stands for no choice, not the -1 of the other boxes; VerwerkRecord tests for that 0.
  cmb_vertrektelf->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstTelf)
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i)
      cmb_vertrektelf->addItem(NaarQString(u_varfil::LijstTelf->Records(i)->omschrijving), u_varfil::LijstTelf->Records(i)->id);
  cmb_hccmblokkaart->clear();
  cmb_hccmblokkaart->addItem(NaarQString("Geen"), -1);
  kaarten_.clear();
  if (u_varia::BlokSysteem) {
    try {
      u_prcfil::BepaalBlokAansturing(u_varia::DigitaalSysteem, &kaarten_);
    } catch (const platform::EAbort&) {
    }
    // std::atoi takes the number at the start of the text and stops at the first other character,
    // so the text is shown whole and its leading number is what gets stored.
    for (const std::string& k : kaarten_) cmb_hccmblokkaart->addItem(NaarQString(k), std::atoi(k.c_str()));
  }
}

void Tf_opst::ActieToonWindow() {
  // Clearing and refilling cmb_hccmblokkaart changes its index and fires its signal. Without the
  // flag that would run ZetInvoerVelden, which could reset fields during an edit.
  tonen_ = true;
  VulLijsten();
  tonen_ = false;
  // Both permissions are set before the base shows the window, and afresh each time, because
  // communication may have been switched on or off since.
  ZetToevoegenToegestaan(!CommunicatieAan());
  VerwijderenToegestaan = !CommunicatieAan();
  Tf_childini::ActieToonWindow();
}

void Tf_opst::NaZetLijst() {
  tonen_ = true;
  VulLijsten();
  tonen_ = false;
}

void Tf_opst::ZetFocus() {
  Tf_childini::ZetFocus();
  for (QListWidget* l : {static_cast<QListWidget*>(chk_blokken), static_cast<QListWidget*>(chk_blokken_mee),
                         static_cast<QListWidget*>(chk_inrijden), static_cast<QListWidget*>(chk_geenvertrek),
                         static_cast<QListWidget*>(chk_welvertrek)})
    KleurCheckListbox(l);
}

// Fills a list with the blocks in Ids and ticks those named in Aan. With Ids 4 and 7 and Aan
// "7,9", block 4 appears unticked, 7 ticked, and 9 is ignored. An id missing from blokIds_ is
// skipped, so it is also absent from what Aangevinkt returns later. Signals are blocked, otherwise
// each item added would run the click handlers.
void Tf_opst::VulBlokLijst(TToviCheckListbox* Lijst, const std::vector<int32_t>& Ids, const std::string& Aan) {
  QSignalBlocker stil(Lijst);
  const std::vector<std::string> aan = IdTeksten(Aan);
  Lijst->clear();
  for (int32_t id : Ids) {
    const auto it = std::find(blokIds_.begin(), blokIds_.end(), id);
    if (it == blokIds_.end()) continue;
    const int i = Lijst->VoegToe(blokNrs_[static_cast<size_t>(it - blokIds_.begin())]);
    // The id travels with the item, so the other methods never have to derive it from the row or
    // from the visible block number.
    Lijst->item(i)->setData(Qt::UserRole + 1, id);
    // The comparison is between texts, so the stored ids must be written as std::to_string writes
    // them: "07" would not tick block 7.
    Lijst->ZetAangevinkt(i, std::find(aan.begin(), aan.end(), std::to_string(id)) != aan.end());
  }
}

// The counterpart of VulBlokLijst: the ids of the ticked items in list order, such as "4,7", or an
// empty text when nothing is ticked.
std::string Tf_opst::Aangevinkt(TToviCheckListbox* Lijst) const {
  std::string uit;
  for (int i = 0; i < Lijst->count(); ++i)
    if (Lijst->IsAangevinkt(i)) uit += (uit.empty() ? "" : ",") + std::to_string(Lijst->item(i)->data(Qt::UserRole + 1).toInt());
  return uit;
}

// Splits the blocks into members and the rest. Members fill the two departure lists, the rest
// fills the list of blocks that count along, so a block is never offered as both. If block 9
// becomes a member, it leaves chk_blokken_mee and arrives unticked in the departure lists.
void Tf_opst::BouwLedenLijsten() {
  std::vector<int32_t> leden, buiten;
  for (int i = 0; i < chk_blokken->count(); ++i)
    (chk_blokken->IsAangevinkt(i) ? leden : buiten).push_back(chk_blokken->item(i)->data(Qt::UserRole + 1).toInt());
  // An item that stays in a list keeps its tick.
  VulBlokLijst(chk_geenvertrek, leden, Aangevinkt(chk_geenvertrek));
  VulBlokLijst(chk_welvertrek, leden, Aangevinkt(chk_welvertrek));
  VulBlokLijst(chk_blokken_mee, buiten, Aangevinkt(chk_blokken_mee));
}

// Three members and one block that counts along give a maximum of 4. The two lists share no block,
// so nothing is counted twice. Qt lowers a value above the new maximum by itself, and that fires
// valueChanged.
void Tf_opst::BerekenMaxima() {
  int n = 0;
  for (TToviCheckListbox* l : {chk_blokken, chk_blokken_mee})
    for (int i = 0; i < l->count(); ++i) n += l->IsAangevinkt(i) ? 1 : 0;
  // The minimum and maximum occupancy are stored in one byte each; a higher value would wrap in
  // the casts of VerwerkRecord.
  n = std::min(n, 255);
  for (QSpinBox* s : {spn_minbzt, spn_maxbzt, spn_vertrekaantal}) s->setMaximum(n);
}

// The order matters: the lists come first because BerekenMaxima counts the ticks in the rebuilt
// chk_blokken_mee, and ZetInvoerVelden then reads the new maxima.
void Tf_opst::chk_blokkenClickCheck() {
  BouwLedenLijsten();
  BerekenMaxima();
  U_basis::ZetLabelAangevinkt(chk_blokken, false, lbl_blokken);
  ZetInvoerVelden();
  VulSchaduwLijst();
}

// These ticks do not change the membership, so the derived lists and the shadow list can stay as
// they are.
void Tf_opst::chk_blokken_meeClickCheck() {
  BerekenMaxima();
  ZetInvoerVelden();
}

// ---- Shadow station ----

void Tf_opst::LeesSchaduwTekst(const std::string& Tekst) {
  Schaduw.clear();
  const auto d = platform::Splits(Tekst, ',');
  // The text holds pairs of a block id and "type|output", with "|*" added when wrongly connected.
  // "12,X|5|*,13,Y|7" gives block 12 with type X, output 5 and the mark, and block 13 with type Y
  // and output 7. A last part without a partner is ignored.
  for (size_t i = 0; i + 1 < d.size(); i += 2) {
    TSchaduw s;
    s.BlokId = std::atoi(d[i].c_str());
    const auto u = platform::Splits(d[i + 1], '|');
    s.Soort = u[0];
    s.Uitgang = u.size() > 1 ? u[1] : "";
    s.Fout = u.size() > 2 && u[2] == "*";
    Schaduw.push_back(s);
  }
}

// Writes the format that LeesSchaduwTekst reads. Entries of blocks that are no longer members stay
// in Schaduw and are just left out here, so ticking such a block again during the same edit brings
// its output back.
std::string Tf_opst::GeefSchaduwTekst() const {
  std::string uit;
  for (const TSchaduw& s : Schaduw) {
    const bool lid = [&] {
      for (int i = 0; i < chk_blokken->count(); ++i)
        if (chk_blokken->IsAangevinkt(i) && chk_blokken->item(i)->data(Qt::UserRole + 1).toInt() == s.BlokId) return true;
      return false;
    }();
    if (!lid || SchaduwUitgang(s.Uitgang) < 1) continue;
    uit += (uit.empty() ? "" : ",") + std::to_string(s.BlokId) + "," + s.Soort + "|" + std::to_string(SchaduwUitgang(s.Uitgang)) +
           (s.Fout ? "|*" : "");
  }
  return uit;
}

void Tf_opst::VulSchaduwLijst() {
  // Keeps the rebuild from calling lst_hccmblokkenClick, also when the row is selected again at
  // the end. That handler would overwrite the address box while the user is typing in it.
  QSignalBlocker stil(lst_hccmblokken);
  const int rij = lst_hccmblokken->currentRow();
  lst_hccmblokken->clear();
  for (int i = 0; i < chk_blokken->count(); ++i) {
    if (!chk_blokken->IsAangevinkt(i)) continue;
    const int id = chk_blokken->item(i)->data(Qt::UserRole + 1).toInt();
    std::string regel = "Blok: " + NaarAnsi(chk_blokken->item(i)->text());
    auto s = std::find_if(Schaduw.begin(), Schaduw.end(), [id](const TSchaduw& x) { return x.BlokId == id; });
    if (s == Schaduw.end() || SchaduwUitgang(s->Uitgang) < 1) {
      regel += "  / << onbekend! >>";
    } else {
      // A type code without a caption in the box is shown as the code itself.
      const int k = cmb_functype->findData(NaarQString(s->Soort));
      regel += "  /  " + (k >= 0 ? NaarAnsi(cmb_functype->itemText(k)) : s->Soort) + "  /  " + s->Uitgang;
      if (s->Fout) regel += "  (fout aangesloten)";
    }
    auto* item = new QListWidgetItem(NaarQString(regel));
    // In this list the id sits under Qt::UserRole; the lists of blocks keep it under Qt::UserRole
    // + 1.
    item->setData(Qt::UserRole, id);
    lst_hccmblokken->addItem(item);
  }
  // The selection returns by row number, and is dropped if the list has become shorter than that.
  if (rij >= 0 && rij < lst_hccmblokken->count()) lst_hccmblokken->setCurrentRow(rij);
}

void Tf_opst::lst_hccmblokkenClick() {
  QListWidgetItem* item = lst_hccmblokken->currentItem();
  if (!item) return;
  const int id = item->data(Qt::UserRole).toInt();
  auto s = std::find_if(Schaduw.begin(), Schaduw.end(), [id](const TSchaduw& x) { return x.BlokId == id; });
  // The old value is put back afterwards instead of false, so a caller that was already filling
  // controls keeps its protection.
  const bool vorig = tonen_;
  tonen_ = true;
  // A block without an entry starts with the default type. The index is tested before it is used
  // on DecoderSoorten; outside the range the code is empty.
  const std::string soort =
      s != Schaduw.end() ? s->Soort
                         : (u_varia::DefFuncType < 16 ? u_varia::DecoderSoorten[u_varia::DefFuncType].Code : std::string());
  const int k = cmb_functype->findData(NaarQString(soort));
  cmb_functype->setCurrentIndex(k);
  cmb_adres->setCurrentText(s != Schaduw.end() ? NaarQString(s->Uitgang) : QString());
  chk_fout->setChecked(s != Schaduw.end() && s->Fout);
  tonen_ = vorig;
}

void Tf_opst::cmb_functypeChange() { cmb_adresChange(); }

// Stores type, output and the wrongly-connected mark together for the selected block, whichever of
// the three changed. The first change for a block creates its entry.
void Tf_opst::cmb_adresChange() {
  QListWidgetItem* item = lst_hccmblokken->currentItem();
  if (!item) return;
  const int id = item->data(Qt::UserRole).toInt();
  auto s = std::find_if(Schaduw.begin(), Schaduw.end(), [id](const TSchaduw& x) { return x.BlokId == id; });
  if (s == Schaduw.end()) {
    Schaduw.push_back({id, {}, {}, false});
    // push_back may move the elements, which makes the old iterator invalid, so it is taken again.
    s = Schaduw.end() - 1;
  }
  s->Soort = NaarAnsi(cmb_functype->currentData().toString());
  // Only a whole number: a typed "5,6" or "3|*" would split the stored pairs.
  const int u = SchaduwUitgang(NaarAnsi(cmb_adres->currentText()));
  // Unusable input becomes an empty output: the list then shows the block as unknown and
  // GeefSchaduwTekst leaves it out.
  s->Uitgang = u >= 1 ? std::to_string(u) : std::string();
  s->Fout = chk_fout->isChecked();
  VulSchaduwLijst();
}

// ---- Showing ----

void Tf_opst::ToonGegevens() {
  tonen_ = true;
  // Without a current record the controls show the default values of an empty one.
  const TFileOpst leeg;
  const TFileOpst& r = Huidig() ? *Huidig() : leeg;
  edi_omschrijving->setText(NaarQString(r.omschrijving));
  // The members are ticked first, because the lists below are built from these ticks.
  VulBlokLijst(chk_blokken, blokIds_, r.blokken);
  BouwLedenLijsten();
  // BouwLedenLijsten has just carried over ticks from whatever was shown before. This list and the
  // two departure lists are therefore filled again, now with the ticks stored in the record.
  VulBlokLijst(chk_blokken_mee, [&] {
    std::vector<int32_t> buiten;
    for (int i = 0; i < chk_blokken->count(); ++i)
      if (!chk_blokken->IsAangevinkt(i)) buiten.push_back(chk_blokken->item(i)->data(Qt::UserRole + 1).toInt());
    return buiten;
  }(), r.blokkenmee);
  VulBlokLijst(chk_geenvertrek, [&] {
    std::vector<int32_t> leden;
    for (const std::string& s : IdTeksten(r.blokken)) leden.push_back(std::atoi(s.c_str()));
    return leden;
  }(), r.geenvertrekvan);
  VulBlokLijst(chk_welvertrek, [&] {
    std::vector<int32_t> leden;
    for (const std::string& s : IdTeksten(r.blokken)) leden.push_back(std::atoi(s.c_str()));
    return leden;
  }(), r.welvertrekuit);
  VulBlokLijst(chk_inrijden, blokIds_, r.inrijden);
  // Must come after the ticks and before the spin values: setValue cuts a value off at the maximum
  // still left from the previous record.
  BerekenMaxima();
  // The limit keeps a stored value beyond the last item from leaving the box without a selection:
  // 3 shows item 1. The boxes below do the same with their own last index.
  cmb_wanneermee->setCurrentIndex(std::min<int>(r.wanneermee, 1));
  chk_enkeletrein->setChecked(r.enkeletrein);
  spn_vertraag->setValue(r.vertraag);
  chk_fifo->setChecked(r.fifo);
  chk_vrijervertrek->setChecked(r.vrijervertrek);
  spn_minbzt->setValue(r.minbzt);
  spn_maxbzt->setValue(r.maxbzt);
  spn_vertrekaantal->setValue(std::min<int>(r.vertrekaantal, spn_vertrekaantal->maximum()));
  KiesOpstData(cmb_hccmblokkaart, r.hccmblokkaart);
  spn_locminperc->setValue(r.locminperc);
  chk_combstop->setChecked(r.combstop);
  chk_blokinrij->setChecked(r.blokinrij);
  cmb_maakplaats->setCurrentIndex(std::min<int>(r.maakplaats, 1));
  cmb_keuzevert->setCurrentIndex(std::min<int>(r.keuzevert, 4));
  KiesOpstData(cmb_aclo, r.acloid);
  KiesOpstData(cmb_aclo_vert, r.aclovertid);
  KiesOpstData(cmb_aclo_blok, r.acloblok);
  KiesOpstData(cmb_aclo_plaats, r.acloplaats);
  cmb_vertrekobv->setCurrentIndex(std::min<int>(r.vertrekobv, 2));
  spn_vertrekmin->setValue(r.vertrekmin);
  // Which radio button is on is not stored but follows from the two values: a rest time other than
  // 0 comes first, then a counting function, else none.
  KiesOpstData(cmb_vertrektelf, r.vertrektelf);
  (r.vertrekmin != 0 ? rbt_vertrekvast : r.vertrektelf != 0 ? rbt_vertrektelf : rbt_vertrekgeen)->setChecked(true);
  U_basis::ZetLabelAangevinkt(chk_blokken, false, lbl_blokken);
  LeesSchaduwTekst(r.hccmblok);
  VulSchaduwLijst();
  // While communication is on, a limit that is in use can be changed but not switched off: a
  // maximum of 3 can go down to 1. A limit of 0 keeps 0 as its minimum.
  if (CommunicatieAan())
    for (QSpinBox* s : {spn_maxbzt, spn_vertrekaantal})
      if (s->value() > 0) s->setMinimum(1);
      else s->setMinimum(0);
  else
    for (QSpinBox* s : {spn_maxbzt, spn_vertrekaantal}) s->setMinimum(0);
  // Cleared before the call, so that ZetInvoerVelden may reset fields that do not apply, provided
  // the record is being edited.
  tonen_ = false;
  ZetInvoerVelden();
}

// ---- Enabling ----

void Tf_opst::ZetInvoerVelden() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Merely viewing a record sets the marks but leaves the shown values as they are stored.
  const bool reset = bewerken && !tonen_;
  const bool comm = CommunicatieAan();
  const int obv = cmb_vertrekobv->currentIndex();
  auto slot = [&](QWidget* w, bool aan) { ZetOpstTag(w, aan); };
  // Signals are blocked, so unticking a whole list does not start the click handlers for each
  // item.
  auto vinkUit = [&](TToviCheckListbox* l) {
    if (!reset) return;
    QSignalBlocker stil(l);
    l->VinkAllesUit();
  };
  // 1, 2.
  slot(chk_fifo, obv == 0);
  if (obv != 0 && reset) chk_fifo->setChecked(false);
  // A minimum train length counts just with the standard priority rule, FIFO on and the freer
  // interpretation off. Otherwise it goes back to 0.
  const bool perc = obv == 0 && chk_fifo->isChecked() && !chk_vrijervertrek->isChecked();
  slot(spn_locminperc, perc);
  if (!perc && reset) spn_locminperc->setValue(0);
  // 3.
  if (obv == 0) {
    for (QWidget* w : {static_cast<QWidget*>(rbt_vertrekgeen), static_cast<QWidget*>(rbt_vertrekvast),
                       static_cast<QWidget*>(rbt_vertrektelf), static_cast<QWidget*>(spn_vertrekmin),
                       static_cast<QWidget*>(cmb_vertrektelf)})
      slot(w, false);
    if (reset) {
      spn_vertrekmin->setValue(0);
      rbt_vertrekgeen->setChecked(true);
    }
  } else {
    // With communication on, the kind of rest rule is fixed, but the number of a fixed rest time
    // can still be changed.
    for (QRadioButton* r : {rbt_vertrekgeen, rbt_vertrekvast, rbt_vertrektelf}) slot(r, !comm);
    slot(spn_vertrekmin, rbt_vertrekvast->isChecked());
    slot(cmb_vertrektelf, rbt_vertrektelf->isChecked() && !comm);
    if (!rbt_vertrekvast->isChecked() && reset) spn_vertrekmin->setValue(0);
    // With communication on, the counting function is locked but keeps its choice, hence the extra
    // test.
    if (!(rbt_vertrektelf->isChecked() && !comm) && reset && !comm) cmb_vertrektelf->setCurrentIndex(0);
  }
  // 4, 5, 6.
  const bool min = spn_minbzt->maximum() > 0;
  slot(spn_minbzt, min);
  slot(spn_maxbzt, spn_maxbzt->maximum() > 0);
  // Exceptions to the minimum occupancy make sense just when there is a minimum, so both the block
  // list and cmb_aclo depend on it.
  const bool welvertrek = min && spn_minbzt->value() > 0;
  slot(chk_welvertrek, welvertrek);
  if (!welvertrek) vinkUit(chk_welvertrek);
  const bool aclo = welvertrek && cmb_aclo->count() > 1 && !comm;
  slot(cmb_aclo, aclo);
  if (!aclo && reset) cmb_aclo->setCurrentIndex(0);
  // 7, 8.
  const bool kaart = chk_enkeletrein->isChecked() && u_varia::BlokSysteem;
  slot(cmb_hccmblokkaart, kaart);
  if (!kaart && reset) cmb_hccmblokkaart->setCurrentIndex(0);
  const bool enkel = chk_enkeletrein->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(spn_vertraag), static_cast<QWidget*>(chk_combstop),
                     static_cast<QWidget*>(chk_blokinrij)})
    slot(w, enkel);
  // The opposite of the three fields above: when to count along applies just without single train
  // movement. The resets below follow the same split.
  slot(cmb_wanneermee, !enkel);
  if (reset) {
    if (enkel)
      cmb_wanneermee->setCurrentIndex(0);
    else {
      spn_vertraag->setValue(0);
      chk_combstop->setChecked(false);
      chk_blokinrij->setChecked(false);
    }
  }
  // 9.
  const bool geenvertrek = spn_vertrekaantal->value() > 0 && !chk_fifo->isChecked();
  slot(chk_geenvertrek, geenvertrek);
  if (!geenvertrek) vinkUit(chk_geenvertrek);
  // 10.
  const bool maak = !chk_fifo->isChecked() && u_varia::Uitgebreid;
  slot(cmb_maakplaats, maak);
  if (!maak && reset) {
    cmb_maakplaats->setCurrentIndex(0);
    cmb_keuzevert->setCurrentIndex(0);
  }
  // 11, 12.
  const bool inrijden = (spn_vertrekaantal->value() > 0 || cmb_maakplaats->currentIndex() == 1) && !chk_fifo->isChecked();
  slot(chk_inrijden, inrijden);
  if (!inrijden) vinkUit(chk_inrijden);
  slot(cmb_aclo_plaats, inrijden && !comm);
  // Counted after the possible unticking, so a list that was just emptied locks cmb_keuzevert as
  // well.
  bool ingevuld = false;
  for (int i = 0; i < chk_inrijden->count(); ++i) ingevuld = ingevuld || chk_inrijden->IsAangevinkt(i);
  slot(cmb_keuzevert, ingevuld && u_varia::Uitgebreid);
  if (!(ingevuld && u_varia::Uitgebreid) && reset) cmb_keuzevert->setCurrentIndex(0);
  // 13.
  const bool vrijer = chk_fifo->isChecked() || obv > 0;
  slot(chk_vrijervertrek, vrijer);
  if (!vrijer && reset) chk_vrijervertrek->setChecked(false);
  // 14.
  slot(cmb_functype, lst_hccmblokken->count() > 0 && enkel && cmb_hccmblokkaart->currentIndex() > 0);
  // Reads back the mark set on the line above, so cmb_functype has to be handled first.
  slot(cmb_adres, cmb_functype->property("Tag").toInt() == 1);
  slot(chk_fout, cmb_functype->property("Tag").toInt() == 1);
  // 15.
  const bool mee = spn_minbzt->value() > 0 || spn_maxbzt->value() > 0 || spn_vertrekaantal->value() > 0;
  slot(chk_blokken_mee, mee);
  if (!mee) vinkUit(chk_blokken_mee);
  // No condition applies to these five, yet they must be marked each time: an earlier call with
  // communication on may have locked them.
  slot(chk_blokken, true);
  slot(chk_enkeletrein, true);
  slot(cmb_aclo_vert, true);
  slot(cmb_aclo_blok, true);
  slot(cmb_vertrekobv, true);
  // 16.
  if (comm) {
    // Comes after the rules, which would otherwise open these controls again. Here they are locked
    // without being reset.
    for (QWidget* w : {static_cast<QWidget*>(chk_blokken), static_cast<QWidget*>(chk_blokken_mee),
                       static_cast<QWidget*>(chk_fifo), static_cast<QWidget*>(spn_locminperc),
                       static_cast<QWidget*>(chk_enkeletrein), static_cast<QWidget*>(chk_combstop),
                       static_cast<QWidget*>(cmb_hccmblokkaart), static_cast<QWidget*>(cmb_aclo_vert),
                       static_cast<QWidget*>(cmb_aclo_blok)})
      slot(w, false);
    // A basis other than the standard one would untick FIFO through rule 1, and FIFO is locked
    // now. So the basis can be changed just when FIFO is off.
    slot(cmb_vertrekobv, !chk_fifo->isChecked());
  }
  // Called last, when the marks of this window are complete.
  Tf_childini::ZetInvoerVelden();
}

// ---- New, commit, delete ----

void* Tf_opst::InsertRecord(uint8_t Soort) {
  if (blokIds_.empty()) {
    platform::ToonMelding("Eerst blokken vastleggen!");
    return nullptr;
  }
  // nieuw_ owns the record until VerwerkRecord hands it to the list or VerwijderRecord drops it.
  nieuw_ = std::make_unique<TFileOpst>();
  // The copy also takes over the member blocks. VerwerkRecord refuses those as long as the
  // original group holds them, so other blocks have to be chosen.
  if (Soort == u_f_childini::kStatusKopie && Huidig()) *nieuw_ = *Huidig();
  int hoogste = 0;
  if (u_varfil::LijstOpst)
    for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstOpst->Records(i)->id);
  // Replaces the id that a copy brought along. With ids 1, 2 and 7 in the list, 8 is passed on.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "opst");
  return nieuw_.get();
}

void Tf_opst::VerwerkRecord() {
  TFileOpst* r = Huidig();
  if (!r || !u_varfil::LijstOpst) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  std::string dubbel;
  int aantal = 0;
  for (int i = 0; i < chk_blokken->count(); ++i) {
    if (!chk_blokken->IsAangevinkt(i)) continue;
    ++aantal;
    const std::string id = std::to_string(chk_blokken->item(i)->data(Qt::UserRole + 1).toInt());
    // Only the first conflict is kept, but the outer loop goes on so that aantal is complete; the
    // message about too few blocks takes precedence.
    if (!dubbel.empty()) continue;
    for (int g = 0; g < u_varfil::LijstOpst->Count() && dubbel.empty(); ++g) {
      const TFileOpst* ander = u_varfil::LijstOpst->Records(g);
      // The group being edited is itself in the list, and its own blocks are no conflict.
      if (ander->id == r->id) continue;
      const auto leden = IdTeksten(ander->blokken);
      // Whole ids are compared, so block 1 is not found in a group that holds 12.
      if (std::find(leden.begin(), leden.end(), id) != leden.end())
        dubbel = "Blok " + NaarAnsi(chk_blokken->item(i)->text()) + " komt ook voor bij blokgroep: \"" + ander->omschrijving +
                 "\". Een blok mag slechts bij \xE9\xE9n blokgroep voorkomen!";
    }
  }
  if (aantal < 2) return ToonFout("Minimaal 2 blokken selecteren!", chk_blokken);
  if (!dubbel.empty()) return ToonFout(dubbel, chk_blokken);
  if (rbt_vertrekvast->isChecked() && spn_vertrekmin->value() < 1)
    return ToonFout("Er is nog geen minimale rusttijd ingevuld!", spn_vertrekmin);
  if (rbt_vertrektelf->isChecked() && cmb_vertrektelf->currentData().toInt() == 0)
    return ToonFout("Er is nog geen telfunctie geselecteerd!", cmb_vertrektelf);
  // 0 means no maximum. With a minimum of 3, a maximum of 0 or 3 passes and 2 is refused.
  if (spn_maxbzt->value() >= 1 && spn_maxbzt->value() < spn_minbzt->value())
    return ToonFout("De maximale bezetting moet 0 zijn of minimaal gelijk aan de minimale bezetting!", spn_maxbzt);
  bool inrijden = false;
  for (int i = 0; i < chk_inrijden->count(); ++i) inrijden = inrijden || chk_inrijden->IsAangevinkt(i);
  if (cmb_maakplaats->currentIndex() == 1 && !inrijden)
    return ToonFout("\"Inrijden vanuit blok\" moet worden ingevuld!", chk_inrijden);

  // Every check passed: the record takes the values, is written, and only
  // then counts as committed. A failed write leaves the record as it was.
  const TFileOpst oud = *r;
  r->omschrijving = oms;
  r->blokken = Aangevinkt(chk_blokken);
  r->blokkenmee = Aangevinkt(chk_blokken_mee);
  // A box without a selection gives -1, which would become 255 in a byte; std::max turns it into
  // 0.
  r->wanneermee = static_cast<uint8_t>(std::max(0, cmb_wanneermee->currentIndex()));
  r->enkeletrein = chk_enkeletrein->isChecked();
  r->vertraag = static_cast<uint16_t>(r->enkeletrein ? spn_vertraag->value() : 0);
  r->fifo = chk_fifo->isChecked();
  r->vrijervertrek = chk_vrijervertrek->isChecked();
  r->maxbzt = static_cast<uint8_t>(spn_maxbzt->value());
  r->minbzt = static_cast<uint8_t>(spn_minbzt->value());
  r->vertrekaantal = static_cast<uint16_t>(spn_vertrekaantal->value());
  r->inrijden = Aangevinkt(chk_inrijden);
  r->hccmblokkaart = static_cast<decltype(r->hccmblokkaart)>(cmb_hccmblokkaart->currentData().toInt());
  // The ticks are stored just when the number they belong to is set; the same goes for
  // welvertrekuit.
  r->geenvertrekvan = r->vertrekaantal == 0 ? std::string() : Aangevinkt(chk_geenvertrek);
  r->welvertrekuit = r->minbzt == 0 ? std::string() : Aangevinkt(chk_welvertrek);
  r->locminperc = static_cast<uint8_t>(spn_locminperc->value());
  r->combstop = chk_combstop->isChecked();
  r->blokinrij = chk_blokinrij->isChecked();
  r->maakplaats = static_cast<uint8_t>(std::max(0, cmb_maakplaats->currentIndex()));
  r->keuzevert = static_cast<uint8_t>(std::max(0, cmb_keuzevert->currentIndex()));
  r->acloid = cmb_aclo->currentData().toInt();
  r->aclovertid = cmb_aclo_vert->currentData().toInt();
  r->acloblok = cmb_aclo_blok->currentData().toInt();
  r->acloplaats = cmb_aclo_plaats->currentData().toInt();
  r->vertrekobv = static_cast<uint8_t>(std::max(0, cmb_vertrekobv->currentIndex()));
  // At most one of vertrekmin and vertrektelf ends up other than 0, and ToonGegevens relies on
  // that to choose the radio button.
  if (r->vertrekobv == 0) {
    r->vertrekmin = 0;
    r->vertrektelf = 0;
  } else if (rbt_vertrektelf->isChecked() && cmb_vertrektelf->currentData().toInt() != 0) {
    r->vertrektelf = cmb_vertrektelf->currentData().toInt();
    r->vertrekmin = 0;
  } else {
    r->vertrektelf = 0;
    r->vertrekmin = static_cast<uint16_t>(spn_vertrekmin->value());
  }
  // Shadow outputs are kept just for single train movement with a block card chosen; "Geen" has -1
  // as its value.
  r->hccmblok = r->enkeletrein && r->hccmblokkaart >= 0 ? GeefSchaduwTekst() : std::string();
  // Determined before the record is handed over, because nieuw_ is empty after the move.
  const bool nieuw = Status == u_f_childini::kStatusNieuw && nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfOpst(r)) {
    *r = oud;  // not stored: the edit stays open with what was typed, the record as stored
    return;
  }
  // The move changes the owner and not the address, so r and the current record still point to the
  // same object.
  if (nieuw) u_varfil::LijstOpst->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
  // The stored text leaves out non-members and entries without a valid output, so showing the
  // record again brings Schaduw in line with it.
  if (r->hccmblok != oud.hccmblok) ToonGegevens();
  if (CommunicatieAan() && mdi_) mdi_->BijwerkenBlokgroep(r);
}

// Refuses as long as a special action refers to this group, and names the first one found.
// Deleting the group anyway would leave that action with an id that no longer exists.
bool Tf_opst::MagVerwijderen() {
  if (!Tf_childini::MagVerwijderen()) return false;
  const TFileOpst* r = Huidig();
  if (!r || !u_varfil::LijstActi) return true;
  for (int i = 0; i < u_varfil::LijstActi->Count(); ++i)
    if (u_varfil::LijstActi->Records(i)->opstid == r->id) {
      platform::Bericht("Verwijderen niet toegestaan. Komt nog voor bij speciale actie: '" +
                            u_varfil::LijstActi->Records(i)->omschrijving + "'",
                        platform::BerichtSoort::Fout);
      return false;
    }
  return true;
}

void Tf_opst::VerwijderRecord() {
  TFileOpst* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record was not yet written or added to the list, so dropping it is enough.
    nieuw_.reset();
  } else if (r) {
    // The running group points at nothing of the record: it keeps its own copy.
    if (!u_varfil::VerwijderOpst(r)) return;  // not deleted: the message was shown
  }
  // The record is gone at this point, so the pointer is cleared before the base class goes on.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// Makes the window available under the same table code that InitGegevens sets. The window gets a
// plain pointer to the list, which stays owned by u_varfil.
void RegistreerBlokgroepen() {
  u_vensterfabriek::RegistreerTabelWindow("opst", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_opst(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstOpst.get());
    return w;
  });
}

}  // namespace u_f_opst
