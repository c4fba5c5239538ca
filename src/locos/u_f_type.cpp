/*
 * Builds and runs the editor window for train types: speeds, delays, routes, linked locomotives,
 * network limits and an info text. ToonGegevens fills the widgets from HuidigRecord and takes
 * working copies such as lokos_; VerwerkRecord checks the input, writes the record and then passes
 * the change on to run records, other windows and other PCs. A new type is owned by nieuw_ until
 * LijstType takes it over. Deleting first asks VerwijderBezwaar whether something still refers to
 * the type, and VerwijderType afterwards repairs the run records and settings that held it.
 * Changes from other PCs enter through OntvangRecord, Bewaar, Wis and OntvangInfo.
 */
#include "u_f_type.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_lok_treintype.h"
#include "u_lokhulp.h"
#include "u_lokregels.h"
#include "u_sleep.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "wm.h"

namespace u_f_type {

using u_f_childini::kStatusBladeren;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_f_childini::kStatusWijzigen;
using u_lokhulp::Trim;
using u_varfil::TFileType;

namespace {

// The position is the index in cmb_waarwattonen. The first two entries are always there;
// VulWaarKeuzes adds and removes the last two with chk_totaliseren.
const char* const kWaarTeksten[] = {
    "Alles: gekoppeld aan treintype",
    "Alles: alleen gekoppeld aan treintype",
    "Totaliseren: gekoppeld aan treintype",
    "Totaliseren: alleen gekoppeld aan treintype",
};

// setRange also limits what ToonGegevens fills in later: a value outside the range is moved to the
// nearest limit.
QSpinBox* TypeSpin(QWidget* ouder, const char* naam, int min, int max, int stap = 1) {
  auto* s = new QSpinBox(ouder);
  s->setObjectName(naam);
  s->setRange(min, max);
  s->setSingleStep(stap);
  s->setProperty("Tag", 1);
  return s;
}

QCheckBox* TypeCheck(QWidget* ouder, const char* naam, const char* tekst) {
  auto* c = new QCheckBox(platform::NaarQString(tekst), ouder);
  c->setObjectName(naam);
  c->setProperty("Tag", 1);
  return c;
}

void TypeLog(const std::string& tekst) {
  if (u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->SchrijfLog(256, tekst);
  else
    platform::LogRegel(tekst);
}

// Reads the state of the main window's action; without a main window or that action the answer is
// false.
bool CommunicatieAan() {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  return mdi && mdi->ma_centrale && mdi->ma_centrale->isChecked();
}

// The list takes locomotives dragged from the overview's rows.
class TLokLijst : public QListWidget {
 public:
  // venster_ is borrowed: the window owns this list through the widget tree and so outlives it.
  TLokLijst(QWidget* ouder, Tf_type* venster) : QListWidget(ouder), venster_(venster) { setAcceptDrops(true); }

 protected:
  // Looks only at where the drag comes from; whether this locomotive can be added is decided at
  // the drop. QDragEnterEvent derives from QDragMoveEvent, so one function serves both handlers.
  static void Neem(QDragMoveEvent* e) {
    if (u_sleep::LeesMime(e->mimeData()).Bron == u_sleep::TSleepBron::OverzichtRij)
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragEnterEvent(QDragEnterEvent* e) override { Neem(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Neem(e); }
  void dropEvent(QDropEvent* e) override {
    const u_sleep::TSleep s = u_sleep::LeesMime(e->mimeData());
    // VoegLokToe is reached only for a drag from an overview row. When it refuses, the drop is
    // ignored and the source sees that nothing was taken.
    if (s.Bron == u_sleep::TSleepBron::OverzichtRij && venster_->VoegLokToe(s.Id))
      e->acceptProposedAction();
    else
      e->ignore();
  }

 private:
  Tf_type* venster_;
};

}  // namespace

// The Qt parents own the widgets, and the pages are added in the order in which the user sees
// them. The signals are connected at the end, after the first choices are in the combo box.
Tf_type::Tf_type(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_type");
  setWindowTitle(platform::NaarQString("Onderhouden treintypes"));
  TabelNaam = "treintype";

  auto* vorm = new QFormLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setObjectName("edi_omschrijving");
  edi_omschrijving->setProperty("Tag", 1);
  u_lokhulp::ZetTypLimiet(edi_omschrijving, 40);
  vorm->addRow(platform::NaarQString("&Omschrijving"), edi_omschrijving);
  spn_maxsnlhd = TypeSpin(tab_algemeen, "spn_maxsnlhd", 1, 900, 5);
  spn_gemsnlhd = TypeSpin(tab_algemeen, "spn_gemsnlhd", 1, 900, 5);
  spn_minsnlhd = TypeSpin(tab_algemeen, "spn_minsnlhd", 1, 900, 5);
  vorm->addRow(platform::NaarQString("Ma&ximum snelheid"), spn_maxsnlhd);
  vorm->addRow(platform::NaarQString("&Gemiddelde snelheid"), spn_gemsnlhd);
  vorm->addRow(platform::NaarQString("Mi&nimum snelheid"), spn_minsnlhd);
  chk_snelheidismax = TypeCheck(tab_algemeen, "chk_snelheidismax", "&Snelheid is maximum");
  vorm->addRow(chk_snelheidismax);
  spn_optrekken = TypeSpin(tab_algemeen, "spn_optrekken", 0, 90);
  spn_stoppen = TypeSpin(tab_algemeen, "spn_stoppen", 0, 90);
  spn_wtijdkeren = TypeSpin(tab_algemeen, "spn_wtijdkeren", 0, 90);
  spn_optrekvertrag = TypeSpin(tab_algemeen, "spn_optrekvertrag", 0, 90);
  vorm->addRow(platform::NaarQString("Van &0 naar 50 in"), spn_optrekken);
  vorm->addRow(platform::NaarQString("Van &50 naar 0 in"), spn_stoppen);
  vorm->addRow(platform::NaarQString("Minimale &wachttijd bij keren"), spn_wtijdkeren);
  vorm->addRow(platform::NaarQString("&Vertrekvertraging na veilig sein"), spn_optrekvertrag);
  chk_kortlangvt = TypeCheck(tab_algemeen, "chk_kortlangvt", "&Kort/lang mogelijkheid bij stoppen toestaan");
  chk_totaliseren = TypeCheck(tab_algemeen, "chk_totaliseren", "G&ereden afstand en tijd totaliseren");
  vorm->addRow(chk_kortlangvt);
  vorm->addRow(chk_totaliseren);

  tab_treinroute = new QWidget(PageControl1);
  tab_treinroute->setObjectName("tab_treinroute");
  auto* routes = new QVBoxLayout(tab_treinroute);
  chk_treinroute = new TToviCheckListbox(tab_treinroute);
  chk_treinroute->setObjectName("chk_treinroute");
  chk_treinroute->setProperty("Tag", 1);
  routes->addWidget(chk_treinroute);
  PageControl1->addTab(tab_treinroute, platform::NaarQString("Treinroutes"));

  tab_waar = new QWidget(PageControl1);
  tab_waar->setObjectName("tab_waar");
  auto* waar = new QVBoxLayout(tab_waar);
  // Has no Tag, unlike the inputs: it chooses what the list shows and is not stored in the record.
  cmb_waarwattonen = new QComboBox(tab_waar);
  cmb_waarwattonen->setObjectName("cmb_waarwattonen");
  auto* lbl_waarwattonen = new QLabel(platform::NaarQString("&Tonen van"), tab_waar);
  lbl_waarwattonen->setBuddy(cmb_waarwattonen);
  waar->addWidget(lbl_waarwattonen);
  waar->addWidget(cmb_waarwattonen);
  lst_loko = new TLokLijst(tab_waar, this);
  lst_loko->setObjectName("lst_loko");
  waar->addWidget(lst_loko, 1);
  PageControl1->addTab(tab_waar, platform::NaarQString("Waar"));

  tab_netwerk = new QWidget(PageControl1);
  tab_netwerk->setObjectName("tab_netwerk");
  auto* net = new QFormLayout(tab_netwerk);
  spn_netwerkid = TypeSpin(tab_netwerk, "spn_netwerkid", 0, 255);
  spn_netmin = TypeSpin(tab_netwerk, "spn_netmin", 0, 255);
  // The lower limit of 1 is the starting point; spn_netminChange raises it along with the minimum
  // number of trains.
  spn_netmax = TypeSpin(tab_netwerk, "spn_netmax", 1, 255);
  net->addRow(platform::NaarQString("&Netwerk identificatie"), spn_netwerkid);
  net->addRow(platform::NaarQString("&Minimum aantal treinen"), spn_netmin);
  net->addRow(platform::NaarQString("Ma&ximum aantal treinen"), spn_netmax);
  PageControl1->addTab(tab_netwerk, platform::NaarQString("Netwerk"));

  tab_info = new QWidget(PageControl1);
  tab_info->setObjectName("tab_info");
  auto* info = new QVBoxLayout(tab_info);
  mem_info = new QPlainTextEdit(tab_info);
  mem_info->setObjectName("mem_info");
  mem_info->setReadOnly(true);
  info->addWidget(mem_info);
  PageControl1->addTab(tab_info, platform::NaarQString("Info"));

  // Filled before the signal is connected, because the first addItem makes index 0 current and
  // would start VulLokLijst.
  for (int i = 0; i < 2; ++i) cmb_waarwattonen->addItem(platform::NaarQString(kWaarTeksten[i]));
  connect(cmb_waarwattonen, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_waarwattonenChange(); });
  connect(chk_totaliseren, &QCheckBox::clicked, this, [this] { chk_totaliserenClick(); });
  connect(lst_loko, &QListWidget::itemDoubleClicked, this, [this] { lst_lokoDblClick(); });
  connect(spn_netmin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spn_netminChange(); });
}

Tf_type::~Tf_type() = default;

// ---- Showing ----

void Tf_type::InitGegevens() {
  TabelCode = "type";
  VeldLijst =
      "omschrijving,,maxsnlhd,r,gemsnlhd,r,minsnlhd,r,snelheidismax,,totaliseren,,optrekken,r,stoppen,r,"
      "wtijdkeren,r,optrekvertrag,r,kortlangvt,,drgl,,info,e,lokos,,";
  // The network fields join the list only in network mode, and before the base method runs.
  if (u_varia::NetwerkModus) VeldLijst += "netwerkid,r,netmin,r,netmax,r,";
  Tf_childini::InitGegevens();
}

void Tf_type::ActieToonWindow() {
  PageControl1->setTabVisible(PageControl1->indexOf(tab_netwerk), u_varia::NetwerkModus);
  // Each time the window opens, the page starts again with the locomotives linked to this type
  // only.
  if (cmb_waarwattonen->count() > 1) cmb_waarwattonen->setCurrentIndex(kAllesAlleenGekoppeld);
  // The route choices of the train types, as the main window keeps them.
  if (u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi) {
    // Two parallel lists: the box at position i belongs to the id at position i. ZetTreinroutes
    // relies on that order.
    std::vector<std::string> teksten;
    std::vector<int32_t> ids;
    for (const auto& keuze : mdi->Treinroutes().TreintypeTreinroutes) {
      teksten.push_back(keuze.Tekst);
      ids.push_back(keuze.Id);
    }
    // Done before the base method, so that the boxes exist when the record is shown and its routes
    // are ticked.
    ZetTreinroutes(teksten, ids);
  }
  Tf_childini::ActieToonWindow();
}

void Tf_type::ActieVerbergWindow() {
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) u_f_mdi::f_mdi->StuurNaarServer(2, "type");
  Tf_childini::ActieVerbergWindow();
}

// Rebuilding the boxes would lose the ticks of a running edit, so that edit is ended first: yes
// stores it, no cancels it. When storing is refused the old boxes and ids stay in place.
void Tf_type::ZetTreinroutes(const std::vector<std::string>& Teksten, const std::vector<int32_t>& Ids) {
  if (Bewerkt()) {
    const std::string vraag = platform::NaarAnsi(windowTitle()) +
                              "\n\nEr worden nog gegevens onderhouden. Deze zijn niet verwerkt\n"
                              "Moeten deze nu alsnog worden weggeschreven?";
    const int antwoord = platform::Bericht(vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo);
    ZetStatus(antwoord == platform::mrYes ? u_f_childini::kStatusVerwerken : u_f_childini::kStatusAnnuleren);
    // A refused commit keeps the edit: the choices then wait for it.
    if (Bewerkt()) return;
  }
  chk_treinroute->clear();
  for (const std::string& t : Teksten) chk_treinroute->VoegToe(t);
  // Must change together with the boxes, as a box is translated to a route by its position.
  // ToonGegevens then ticks the current record's routes again.
  routeIds_ = Ids;
  if (Tf_childini::Getoond) ToonGegevens();
}

// An id of 0 or lower reads nothing and leaves the text empty.
void Tf_type::ToonInfo(int32_t Id) {
  std::vector<std::string> regels;
  if (Id > 0) U_basis::LeesTypeInfo(Id, &regels);
  std::string tekst;
  for (size_t i = 0; i < regels.size(); ++i) tekst += (i ? "\n" : "") + regels[i];
  mem_info->setPlainText(platform::NaarQString(tekst));
}

// Gives no lines for an empty text, and removes a carriage return at the end of a line. That makes
// the result comparable with infoBijBegin_.
std::vector<std::string> Tf_type::InfoRegels() const {
  std::vector<std::string> regels;
  const std::string tekst = platform::NaarAnsi(mem_info->toPlainText());
  if (tekst.empty()) return regels;
  for (std::string r : platform::Splits(tekst, '\n')) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(r);
  }
  return regels;
}

void Tf_type::ToonGegevens() {
  // Holds back VulLokLijst and chk_totaliserenClick until all fields belong to the same record;
  // the list is filled once at the end.
  vullen_ = true;
  const TFileType* r = Huidig();
  edi_omschrijving->setText(platform::NaarQString(r ? r->omschrijving : std::string()));
  // Without a record 0 is passed, but the speed boxes start at 1 and therefore show 1.
  spn_maxsnlhd->setValue(r ? r->maxsnlhd : 0);
  spn_gemsnlhd->setValue(r ? r->gemsnlhd : 0);
  spn_minsnlhd->setValue(r ? r->minsnlhd : 0);
  spn_optrekken->setValue(r ? r->optrekken : 0);
  spn_stoppen->setValue(r ? r->stoppen : 0);
  spn_wtijdkeren->setValue(r ? r->wtijdkeren : 0);
  spn_optrekvertrag->setValue(r ? r->optrekvertrag : 0);
  chk_snelheidismax->setChecked(r && r->snelheidismax);
  // Checked when there is no record, unlike the other boxes.
  chk_kortlangvt->setChecked(!r || r->kortlangvt);
  chk_totaliseren->setChecked(r && r->totaliseren);
  spn_netwerkid->setValue(r ? r->netwerkid : 0);
  // Takes away the limit left by the previous record. With a limit of 5 a stored netmax of 2 would
  // turn into 5.
  spn_netmax->setMinimum(1);
  spn_netmax->setValue(r ? r->netmax : 1);
  spn_netmin->setValue(r ? r->netmin : 0);
  // A copy shows the text of its source, whose number is in KopieVanNummer; when that is negative,
  // the record's own id counts.
  ToonInfo(r ? (KopieVanNummer >= 0 ? KopieVanNummer : r->id) : 0);
  // A working copy: double-clicks and drops change this list, and the record gets it only in
  // VerwerkRecord. Showing the record again drops the changes.
  lokos_ = r ? u_lokhulp::LeesIds(r->lokos) : std::vector<int32_t>{};
  // The route boxes of the type's routes.
  chk_treinroute->VinkAllesUit();
  if (r && Tf_childini::Getoond) {
    const std::vector<int32_t> gekozen = u_lokhulp::LeesIds(r->drgl);
    // Bounded by both the ids and the boxes, so a difference in length cannot lead outside either.
    // An id in drgl without a box is passed over.
    for (size_t i = 0; i < routeIds_.size() && static_cast<int>(i) < chk_treinroute->count(); ++i)
      if (std::find(gekozen.begin(), gekozen.end(), routeIds_[i]) != gekozen.end())
        chk_treinroute->ZetAangevinkt(static_cast<int>(i), true);
  }
  // Comes after chk_totaliseren has been set, since that box decides between two and four choices,
  // and before the list is filled, since the list depends on the choice.
  VulWaarKeuzes();
  vullen_ = false;
  VulLokLijst();
}

// ---- The page "Waar" ----

void Tf_type::VulWaarKeuzes() {
  // Callers fill the locomotive list themselves afterwards, so the index changes made here need
  // not do it as well. The tests on 2 and 4 entries make a repeated call do nothing.
  QSignalBlocker stil(cmb_waarwattonen);
  const bool totaal = chk_totaliseren->isChecked();
  if (totaal && cmb_waarwattonen->count() == 2) {
    for (int i = 2; i < 4; ++i) cmb_waarwattonen->addItem(platform::NaarQString(kWaarTeksten[i]));
  } else if (!totaal && cmb_waarwattonen->count() == 4) {
    // Read before the entries are removed, as the removal itself changes the current index.
    const bool wasTotaal = cmb_waarwattonen->currentIndex() >= kTotaalGekoppeld;
    // The highest index goes first: after removing 2, the last entry would have moved from 3 to 2.
    cmb_waarwattonen->removeItem(3);
    cmb_waarwattonen->removeItem(2);
    if (wasTotaal) cmb_waarwattonen->setCurrentIndex(kAllesAlleenGekoppeld);
  }
}

// Collects the locomotives in two groups, so that the linked ones, marked with an asterisk, come
// above the others. In the views with linked locomotives only, the second group alone is used and
// no mark is needed.
void Tf_type::VulLokLijst() {
  const int keuze = cmb_waarwattonen->currentIndex();
  const bool totaal = keuze >= kTotaalGekoppeld;
  const bool alleen = keuze == kAllesAlleenGekoppeld || keuze == kTotaalAlleenGekoppeld;
  const int32_t typeId = Huidig() ? Huidig()->id : -1;
  std::vector<std::pair<std::string, int32_t>> boven, onder;
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko& l = *u_varfil::LijstLoko->Records(i);
      // The two kinds of view read a different link: the totalling ones look in lokos_, including
      // changes not stored yet, the others at the type set in the locomotive's own record.
      const bool gekoppeld = totaal ? std::find(lokos_.begin(), lokos_.end(), l.id) != lokos_.end()
                                    : l.TypeID == typeId;
      if (alleen) {
        if (gekoppeld) onder.emplace_back(l.naam, l.id);
      } else if (gekoppeld) {
        boven.emplace_back("* " + l.naam, l.id);
      } else {
        onder.emplace_back("  " + l.naam, l.id);
      }
    }
  // Remembered by id, because clear deletes the items. The same locomotive is selected again if it
  // is still in the list, also at another position.
  const int32_t gekozen = lst_loko->currentItem() ? lst_loko->currentItem()->data(Qt::UserRole).toInt() : 0;
  QSignalBlocker stil(lst_loko);
  lst_loko->clear();
  for (const auto* deel : {&boven, &onder})
    for (const auto& [tekst, id] : *deel) {
      auto* item = new QListWidgetItem(platform::NaarQString(tekst), lst_loko);
      item->setData(Qt::UserRole, id);
      if (id == gekozen) lst_loko->setCurrentItem(item);
    }
}

void Tf_type::cmb_waarwattonenChange() {
  if (!vullen_) VulLokLijst();
}

void Tf_type::chk_totaliserenClick() {
  if (vullen_) return;
  VulWaarKeuzes();
  VulLokLijst();
}

// What a double-click does depends on the view: in the totalling ones it adds or removes the
// locomotive, and only during an edit; in the others it opens the locomotive's record.
void Tf_type::lst_lokoDblClick() {
  QListWidgetItem* item = lst_loko->currentItem();
  if (!item) return;
  // Copied before anything else, as VulLokLijst deletes the item.
  const int32_t id = item->data(Qt::UserRole).toInt();
  if (cmb_waarwattonen->currentIndex() >= kTotaalGekoppeld) {
    if (!Bewerkt()) return;
    auto it = std::find(lokos_.begin(), lokos_.end(), id);
    if (it == lokos_.end())
      lokos_.push_back(id);
    else
      lokos_.erase(it);
    VulLokLijst();
  } else if (u_f_mdi::f_mdi) {
    u_f_mdi::f_mdi->ToonLokRecord(id);
  }
}

// Used by the drop on the list. It demands an edit, a totalling view and an existing locomotive.
// One that is already linked is not added twice, yet still gives true.
bool Tf_type::VoegLokToe(int32_t LokId) {
  if (!Bewerkt() || cmb_waarwattonen->currentIndex() < kTotaalGekoppeld) return false;
  if (!u_varfil::ZoekRecord(LokId, u_varfil::LijstLoko)) return false;
  if (std::find(lokos_.begin(), lokos_.end(), LokId) == lokos_.end()) lokos_.push_back(LokId);
  VulLokLijst();
  return true;
}

void Tf_type::spn_netminChange() {
  // The maximum never falls below the minimum, nor below 1.
  spn_netmax->setMinimum(std::max(1, spn_netmin->value()));
}

// ---- Edit states ----

void Tf_type::ZetInvoerVelden() {
  // Other PCs find a type by its network id, so the field is open only while a type is being made.
  // The Tags must be set before the base method, which comes last.
  spn_netwerkid->setProperty("Tag", u_varia::NetwerkModus && Status == kStatusNieuw ? 1 : 2);
  chk_totaliseren->setProperty("Tag", u_varia::Uitgebreid && !u_varia::NetwerkModus ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
}

void Tf_type::ZetFocus() {
  Tf_childini::ZetFocus();
  // The starting point for StuurType, which leaves out the info message when the text is still the
  // same.
  if (Bewerkt()) infoBijBegin_ = InfoRegels();
  KleurCheckListbox(chk_treinroute);
  mem_info->setReadOnly(!Bewerkt());
  // Catches up on a list refresh that was left waiting, now that no edit can be disturbed by it.
  if (Status == kStatusBladeren && lijstVerouderd_) VernieuwLijst();
}

// nieuw_ keeps ownership and the caller gets a borrowed pointer, or null when no record could be
// made. A copy starts with network id 0, which VerwerkRecord refuses in network mode, so the user
// has to fill in a new one.
void* Tf_type::InsertRecord(uint8_t Soort) {
  const TFileType* bron = Soort == kStatusKopie ? Huidig() : nullptr;
  nieuw_.reset(u_varfil::LeesType("\x1b\x1b", bron));
  if (!nieuw_) return nullptr;
  if (bron) {
    // What must stay unique is not copied.
    nieuw_->netwerkid = 0;
    nieuw_->lokos.clear();
  }
  return nieuw_.get();
}

// ---- Storing ----

void Tf_type::VerwerkRecord() {
  // Checks first, then the assignments, then the table, and only after a successful write the info
  // text, the base class, the run records and the network. The state is read once here, because
  // the steps after the write still need to know whether the type was new.
  const bool nieuw = Status == kStatusNieuw;
  TFileType* r = nieuw ? nieuw_.get() : Huidig();
  if (!r) return;
  // Kept apart from r, so that the record can be looked up again after the question further on.
  const int32_t id = r->id;
  const int netId = spn_netwerkid->value();
  if (!MagWijzigenNetwerk(std::to_string(r->netwerkid), std::to_string(netId), "Netwerk identificatie")) return;
  const std::string oms = platform::NaarAnsi(edi_omschrijving->text());
  if (Trim(oms).empty()) {
    ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
    return;
  }
  // Demands maximum >= average >= minimum. 100, 80 and 40 pass, three equal speeds pass too, but
  // 80, 100 and 40 are refused.
  if (spn_maxsnlhd->value() < spn_gemsnlhd->value() || spn_gemsnlhd->value() < spn_minsnlhd->value()) {
    ToonFout("Ingave van snelheden onjuist!", spn_maxsnlhd);
    return;
  }
  if (u_varia::NetwerkModus) {
    // 0 stands for not filled in; a type without a network id could not be found by the other PCs.
    if (netId == 0) {
      ToonFout("Er is nog geen netwerkid ingevuld!", spn_netwerkid);
      return;
    }
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        const TFileType& ander = *u_varfil::LijstType->Records(i);
        // The record's own id is skipped, so an unchanged network id can be stored again.
        if (ander.id != id && ander.netwerkid == netId) {
          ToonFout("Dit netwerkid komt al voor bij treintype \"" + ander.omschrijving + "\"!", spn_netwerkid);
          return;
        }
      }
  }
  // Asked only when the option goes from off to on, and only when at least one group has a
  // vertrekobv other than 0. Those groups are listed in the question.
  if (chk_totaliseren->isChecked() && !r->totaliseren) {
    std::string groepen;
    if (u_varfil::LijstOpst)
      for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i) {
        const u_varfil::TFileOpst& g = *u_varfil::LijstOpst->Records(i);
        if (g.vertrekobv == 0) continue;
        if (!groepen.empty()) groepen += '\n';
        groepen += "- " + g.omschrijving;
      }
    if (!groepen.empty()) {
      PageControl1->setCurrentWidget(tab_algemeen);
      const int antwoord = platform::Bericht(
          "Wil je de optie \"Gereden afstand en tijd totaliseren\" echt activeren? Bij de volgende opstelsporen "
          "zullen treinen met dit treintype een ander gedrag gaan vertonen:\n" +
              groepen + "\n\nWeet je het zeker?",
          platform::BerichtSoort::Bevestiging, platform::mbYesNo, 500);
      // The question ran an event loop: go on only with the record still
      // there and still edited.
      const bool nogDaar = nieuw ? nieuw_.get() == r : u_varfil::ZoekRecord(id, u_varfil::LijstType) == r;
      // r is only compared here and not read, as the record may have been freed while the question
      // was open.
      if (!nogDaar || !Bewerkt() || HuidigRecord != r) return;
      if (antwoord != platform::mrYes) {
        // setChecked does not raise clicked, so the handler is called by hand to bring the choices
        // and the list back in line.
        chk_totaliseren->setChecked(false);
        chk_totaliserenClick();
        return;
      }
    }
  }

  // Serves three purposes: undoing the changes after a failed write, finding out below whether
  // lokos or drgl changed, and supplying the network id by which the others know the type.
  const TFileType oud = *r;
  r->omschrijving = oms;
  r->maxsnlhd = static_cast<uint16_t>(spn_maxsnlhd->value());
  r->gemsnlhd = static_cast<uint16_t>(spn_gemsnlhd->value());
  r->minsnlhd = static_cast<uint16_t>(spn_minsnlhd->value());
  r->optrekken = static_cast<uint8_t>(spn_optrekken->value());
  r->stoppen = static_cast<uint8_t>(spn_stoppen->value());
  r->wtijdkeren = static_cast<uint8_t>(spn_wtijdkeren->value());
  r->optrekvertrag = static_cast<uint8_t>(spn_optrekvertrag->value());
  std::vector<int32_t> routes;
  // Turns ticked positions back into route ids: ticks at 0 and 2 with ids 4, 8 and 9 store 4 and
  // 9.
  for (int i = 0; i < chk_treinroute->count() && i < static_cast<int>(routeIds_.size()); ++i)
    if (chk_treinroute->IsAangevinkt(i)) routes.push_back(routeIds_[static_cast<size_t>(i)]);
  r->drgl = u_lokhulp::SchrijfIds(routes);
  r->snelheidismax = chk_snelheidismax->isChecked();
  r->kortlangvt = chk_kortlangvt->isChecked();
  r->totaliseren = chk_totaliseren->isChecked();
  // Without totalling the links have no use and are emptied, also when lokos_ still holds some.
  r->lokos = r->totaliseren ? u_lokhulp::SchrijfIds(lokos_) : std::string();
  // Outside network mode the record keeps the network values it had, as the page for them is
  // hidden.
  if (u_varia::NetwerkModus) {
    r->netwerkid = static_cast<uint8_t>(netId);
    r->netmin = static_cast<uint8_t>(spn_netmin->value());
    r->netmax = static_cast<uint8_t>(spn_netmax->value());
  }

  if (nieuw) {
    // Into the table only once it is written.
    if (!u_varfil::LijstType) return;
    // Ownership goes to the list; r keeps pointing to the same record and is used from here on.
    u_varfil::LijstType->Add(r->omschrijving, std::move(nieuw_));
    if (!u_varfil::SchrijfType(r)) {
      // A failed write takes the type out of the list again. The edit goes on with a new copy
      // holding the old values, and HuidigRecord and the list row are pointed to it, since both
      // held the address of r.
      nieuw_ = std::make_unique<TFileType>(*r);
      u_varfil::LijstType->Delete(u_varfil::LijstType->IndexOf(r));
      *nieuw_ = oud;
      HuidigRecord = nieuw_.get();
      if (QListWidgetItem* regel = lst_records->currentItem())
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(nieuw_.get())));
      return;
    }
  } else if (!u_varfil::SchrijfType(r)) {
    *r = oud;
    return;
  }
  const std::vector<std::string> info = InfoRegels();
  // The type itself is already stored, so a failure is only reported.
  if (!U_basis::SchrijfTypeInfo(id, &info))
    platform::ToonMelding("De info van treintype \"" + r->omschrijving + "\" kon niet worden weggeschreven!");
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();

  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (nieuw) {
    // A new type has no records per block type yet; they are added right away only while
    // communication is on.
    if (mdi && CommunicatieAan()) mdi->AanvullenBttt();
    u_lokhulp::PostNaar("", u_lokhulp::kBerichtVoorrang);
  }
  // Trains already running with this type take over the new values at once.
  TypeOpnieuwToepassen(r, id);
  if (mdi) {
    // Compared as stored text, so the run records are updated only when the links differ from
    // before.
    if (oud.lokos != r->lokos) mdi->LokRijenDeel().BijwerkenTreintypeLokken(r);
    mdi->BijwerkenAfhankelijkeWindows(this);
  }
  // A new type is reported too, even when it has no routes yet.
  if (oud.drgl != r->drgl || nieuw) u_lokhulp::PostNaar("f_drgl", u_lokhulp::kBerichtDrgl);
  // The others still know the type under its old network id, so that one goes along; a new type is
  // sent with 0.
  if (u_varia::NetwerkModus) StuurType(*r, nieuw ? 0 : oud.netwerkid);
}

// Matches a run record by pointer or by type id. A type of its own in TreintypeLok goes before Id:
// with TreintypeLok 7 and Id 3, type 7 is set. The loop runs over a copy of the list, so it holds
// even if setting a type changes LokRijen.
void Tf_type::TypeOpnieuwToepassen(const TFileType* Oud, int32_t Id) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  for (u_lok::TLokRij* rij : std::vector<u_lok::TLokRij*>(mdi->LokRijen))
    if (rij && (rij->Treintype == Oud || (Id != 0 && rij->TreintypeId == Id)))
      u_lok::ZetTreintype(*rij, rij->TreintypeLok != 0 ? rij->TreintypeLok : Id);
}

void Tf_type::StuurType(const TFileType& Type, int OudNetId) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  // The record goes out before its info text: message 65 names the type only by network id, so a
  // new type has to be known at the receiver first.
  mdi->StuurNaarServer(46, u_netrec::CodeerType(Type, OudNetId));
  // The info text only when it changed (or the window does not show it).
  if (Tf_childini::Getoond && InfoRegels() == infoBijBegin_) return;
  const std::string tekst = InfoTekst(Type.id);
  mdi->StuurNaarServer(65, u_netrec::CodeerInfo('T', Type.netwerkid, tekst));
}

// ---- Deleting ----

namespace {

// A step that waits for train types names them in the first item of its
// list, several joined by "|".
bool StapWachtOpType(const u_varfil::TFileDvre& Stap, int32_t Id) {
  constexpr uint8_t kWachtTreintype = 5;
  if (Stap.Rijgedrag != kWachtTreintype) return false;
  // Only the part before the first comma names types: "12|15,30" means types 12 and 15, and 30 is
  // not looked at.
  const std::vector<std::string> items = platform::Splits(Stap.VerderAls, ',');
  for (const std::string& t : platform::Splits(items.front(), '|')) {
    // A part that is not a number names no type; the search goes on with the next one.
    try {
      if (platform::StriktGetal(t) == Id) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

}  // namespace

// Gives the first objection as a text for the user, or an empty text when there is none. It
// changes nothing itself, so it can be asked for a local deletion as well as for one from another
// PC.
std::string Tf_type::VerwijderBezwaar(const TFileType& Type) {
  const int32_t id = Type.id;
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko& l = *u_varfil::LijstLoko->Records(i);
      if (l.TypeID == id)
        return "Verwijderen niet toegestaan. Komt nog voor bij \nlocomotief: " + Trim(l.naam) + " (" +
               Trim(l.kortoms) + ") !";
    }
  if (u_varia::Rangeer == id) return "Dit type is nog vastgelegd als rangeertype in de algemene instellingen!";
  // The default type of the ECoS settings counts only with these two systems, and -1 means that
  // none has been set. With another system VerwijderType simply clears the setting.
  const uint8_t systeem = u_varia::DigitaalSysteem;
  if ((systeem == u_systemen::kEcos || systeem == u_systemen::kMarklinCs) && u_varia::EcosTypeId != -1 &&
      u_varia::EcosTypeId == id)
    return "Dit type is nog vastgelegd als default treintype MFX bij \"instellingen per database\" en knop "
           "\"speciaal digitaal systeem\"!";
  if (u_varfil::LijstDvhe)
    for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
      const u_varfil::TFileDvhe& route = *u_varfil::LijstDvhe->Records(i);
      u_varfil::TDvreLijst stappen;
      try {
        u_varfil::LeesDvre(route.id, &stappen);
      } catch (const std::exception&) {
        // A route whose steps cannot be read gives no objection; the search goes on with the next
        // route.
        continue;
      }
      for (size_t s = 0; s < stappen.size(); ++s)
        if (stappen[s].WijzigTreintype == id || StapWachtOpType(stappen[s], id))
          return "Verwijderen niet toegestaan. Komt nog voor bij vaste treinroute \"" + route.omschrijving +
                 "\" in regel " + std::to_string(s + 1) + "!";
    }
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      const u_varfil::TFileAclo& a = *u_varfil::LijstAclo->Records(i);
      // The list of types is examined only for these five action numbers; with another action its
      // contents are passed over.
      const bool soort = a.actie == 10 || a.actie == 29 || a.actie == 30 || a.actie == 40 || a.actie == 41;
      if (!soort) continue;
      const std::vector<int32_t> ids = u_lokhulp::LeesIds(a.treintype);
      if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return "Verwijderen niet toegestaan. Komt nog voor bij logische actie \"" + a.omschrijving + "\" !";
    }
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
      const u_varfil::TFileActi& a = *u_varfil::LijstActi->Records(i);
      if (a.TypeID == id)
        return "Verwijderen niet toegestaan. Komt nog voor bij speciale actie \"" + a.omschrijving + "\" !";
    }
  // VerwijderType also removes the type's records from LijstBttt, so it must not run while the
  // window that maintains them is open.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->f_bttt)
    return "Het venster \"Onderhouden gegevens per trein- && bloktype\" is nog geopend. Verwijderen is in dit "
           "geval niet toegestaan!";
  return {};
}

// A new type is not stored yet, so nothing can refer to it. For a deletion asked by another PC no
// message box appears, as there is nobody here to answer it.
bool Tf_type::MagVerwijderen() {
  if (Status == kStatusNieuw || !Huidig()) return true;
  const std::string bezwaar = VerwijderBezwaar(*Huidig());
  if (bezwaar.empty()) return true;
  if (!vanNetwerk_) platform::Bericht(bezwaar, platform::BerichtSoort::Fout, platform::mbOK);
  return false;
}

// A new type only has to be released from nieuw_. HuidigRecord is cleared before the base method
// runs, because the record it pointed to has been freed.
void Tf_type::VerwijderRecord() {
  if (Status == kStatusNieuw) {
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileType* r = Huidig();
  if (!r || !MagVerwijderenNetwerk()) return;
  if (!VerwijderType(r, false)) return;
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// The order matters: the holders are collected while r can still be compared, then the type is
// deleted, and only after that do they get a type again. False means the table still has the type,
// and nothing else has been changed.
bool Tf_type::VerwijderType(TFileType* r, bool VanNetwerk) {
  // id and netwerkid are still needed after r has been freed.
  const TFileType oud = *r;
  const int32_t id = oud.id;
  // Run records that hold the type, also those that fell back on it for a
  // type that does not exist: they take their type again once it is gone.
  std::vector<u_lok::TLokRij*> houders;
  if (u_f_mdi::f_mdi)
    for (u_lok::TLokRij* rij : u_f_mdi::f_mdi->LokRijen)
      if (rij && rij->Treintype == r) houders.push_back(rij);
  if (!u_varfil::VerwijderType(r)) return false;  // r is freed from here on
  for (u_lok::TLokRij* rij : houders) {
    // Cleared first, so that ZetTreintype does not meet a pointer to the freed type. The type then
    // comes from the locomotive's own record, or from TreintypeLok when there is no such
    // locomotive.
    rij->Treintype = nullptr;
    const u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(rij->LokId, u_varfil::LijstLoko);
    u_lok::ZetTreintype(*rij, loko ? loko->TypeID : rij->TreintypeLok);
  }
  // Runs backwards because a deletion shifts the records after it: without that, removing record 5
  // would bring 6 to position 5 and the loop would skip it.
  if (u_varfil::LijstBttt)
    for (int i = u_varfil::LijstBttt->Count() - 1; i >= 0; --i)
      if (u_varfil::LijstBttt->Records(i)->TypeID == id) u_varfil::VerwijderBttt(u_varfil::LijstBttt->Records(i));
  // The ini file and the variable are cleared together; otherwise the deleted id would come back
  // at the next start.
  if (u_varia::EcosTypeId != -1 && u_varia::EcosTypeId == id) {
    if (u_varia::IniFile) u_varia::IniFile->DeleteKey("ecos", "typeid");
    u_varia::EcosTypeId = -1;
  }
  // Takes the type out of the priority list: 3, 7 and 9 without 7 become 3 and 9. The setting is
  // written only when the type was in it.
  std::vector<int32_t> voorrang = u_lokhulp::LeesIds(u_varia::VoorrangTreintype);
  if (std::find(voorrang.begin(), voorrang.end(), id) != voorrang.end()) {
    voorrang.erase(std::remove(voorrang.begin(), voorrang.end(), id), voorrang.end());
    u_varia::VoorrangTreintype = u_lokhulp::SchrijfIds(voorrang);
    if (u_varia::IniFile) u_varia::IniFile->WriteString("voorrang", "treintype", u_varia::VoorrangTreintype);
  }
  // The others are told by network id. A deletion that came from the network is not sent back.
  if (u_varia::NetwerkModus && !VanNetwerk && u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->StuurNaarServer(47, u_varnet::CodeerWoord(oud.netwerkid));
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->BijwerkenAfhankelijkeWindows(this);
  u_lokhulp::PostNaar("f_drgl", u_lokhulp::kBerichtDrgl);
  u_lokhulp::PostNaar("", u_lokhulp::kBerichtVoorrang);
  return true;
}

// ---- The network ----

bool Tf_type::Getoond() const { return Tf_childini::Getoond; }

// Answers another PC and therefore shows no message. An unknown network id gives true, as there is
// nothing here that could object.
bool Tf_type::MagVerwijderen(int NetId) {
  TFileType* r = Zoek(NetId);
  if (!r) return true;
  // The record being edited stays: the other PC hears of the refusal.
  if (Bewerkt() && r == Huidig()) return false;
  return VerwijderBezwaar(*r).empty();
}

bool Tf_type::Wis(TFileType* r) {
  // The rows hold record addresses as numbers. This one is taken before the deletion and
  // afterwards only compared with them.
  const quintptr weg = reinterpret_cast<quintptr>(r);
  vanNetwerk_ = true;
  const bool gewist = VerwijderType(r, true);
  vanNetwerk_ = false;
  if (!gewist) return false;
  for (int i = 0; i < lst_records->count(); ++i) {
    if (lst_records->item(i)->data(Qt::UserRole).value<quintptr>() != weg) continue;
    const bool huidig = lst_records->currentRow() == i;
    {
      // Keeps the selection signals quiet while the row disappears; lst_recordsClick then shows
      // the new current record once.
      QSignalBlocker stil(lst_records);
      delete lst_records->takeItem(i);
      // Keeps the position, or takes the last row: removing row 2 of three selects min(2, 1) = 1.
      if (huidig && lst_records->count() > 0) lst_records->setCurrentRow(std::min(i, lst_records->count() - 1));
    }
    if (huidig) lst_recordsClick();
    break;
  }
  RecordGewijzigd();
  return true;
}

// Tests in order: readable at all, network ids within one byte, and not the type being edited
// here. Only data that passes goes on to TTypeRegels to be stored; the last two refusals are
// logged here.
void Tf_type::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0;
  if (!u_netrec::LeesSleutel(Data, sleutel, waarde)) {
    TTypeRegels::OntvangRecord(Data);  // too short: logged there
    return;
  }
  // A network id is one byte: a larger one would wrap onto another type.
  const bool sleutelGoed = sleutel == u_netrec::kNieuweSleutel || (sleutel >= 1 && sleutel <= 255);
  // In one byte 259 would become 3 and overwrite that type. Both the key and the new id are
  // tested, except that the mark for a new type is valid as a key.
  if (!sleutelGoed || waarde < 1 || waarde > 255) {
    TypeLog("Treintype met netwerkid " + std::to_string(sleutel == u_netrec::kNieuweSleutel ? waarde : sleutel) +
            " is ongeldig (1 t/m 255) en wordt niet verwerkt.");
    return;
  }
  TFileType* r = Zoek(sleutel == u_netrec::kNieuweSleutel ? waarde : sleutel);
  if (r && Bewerkt() && r == Huidig()) {
    TypeLog("Treintype \"" + r->omschrijving + "\" wordt hier onderhouden: ontvangen gegevens niet verwerkt.");
    return;
  }
  TTypeRegels::OntvangRecord(Data);
}

// Storing for a type received from another PC. It passes the change on to run records and windows
// as VerwerkRecord does, but sends nothing to the server, so the change does not travel in
// circles.
bool Tf_type::Bewaar(TFileType* r, bool Nieuw) {
  if (!u_varfil::SchrijfType(r)) return false;
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (Nieuw && mdi && CommunicatieAan()) mdi->AanvullenBttt();
  TypeOpnieuwToepassen(r, r->id);
  if (mdi) mdi->BijwerkenAfhankelijkeWindows(this);
  VernieuwLijst();
  return true;
}

void Tf_type::OntvangInfo(const std::string& Data) {
  TTypeRegels::OntvangInfo(Data);
  // The result is 0 unless the received text belongs to the type on screen; other texts leave the
  // page alone.
  if (const int32_t id = u_lokregels::InfoVoorGetoond(*this, Data, &Zoek, Huidig())) ToonInfo(id);
}

void Tf_type::MarkeerBulk() {
  TTypeRegels::MarkeerBulk();
  VernieuwLijst();
}

// lijstVerouderd_ goes along so that a refresh can be left for later; ZetFocus tests it on the
// return to browsing.
void Tf_type::VernieuwLijst() { u_lokregels::VernieuwRecordLijst(*this, Huidig(), lijstVerouderd_); }

bool Tf_type::event(QEvent* e) {
  // Translates the message number to a Qt event type: a kBerichtType of 1030 would be WM_USER + 6.
  // The list is refilled only when the window is shown, but the event counts as handled either
  // way.
  if (e->type() == static_cast<QEvent::Type>(platform::WM_USER + (u_lokhulp::kBerichtType - 1024))) {
    if (Tf_childini::Getoond) VulLokLijst();
    return true;
  }
  return Tf_childini::event(e);
}

}  // namespace u_f_type
