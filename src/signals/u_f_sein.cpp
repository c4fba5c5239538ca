/*
 * Edits a signal type as twelve rows of aspect, picture, preceding aspect, speed and free-track
 * flag, next to its general fields. ToonGegevens copies the current record into the controls:
 * VulStandLijsten fills the aspect boxes and StandIds, ToonStanden then sets the rows, and
 * cmb_seinbeeldChange decides per row what may be edited. Picture codes have no input control;
 * they wait in codes_, where KiesPlaatje puts the choice made in a chooser dialog. VerwerkRecord
 * checks the input first and only then fills the record and writes it.
 */
#include "u_f_sein.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "Sein.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_seke.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace u_f_sein {

using platform::NaarAnsi;
using platform::NaarQString;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_f_childini::kStatusWijzigen;
using u_varfil::TFileSeBe;
using u_varfil::TFileSein;

namespace {

// The position in this list is the number stored in seinstelsel and handed to MaakKiezer: 2 is
// "Frankrijk" in the record and opens Tf_seke3. Reordering the names would give stored records
// another system.
constexpr const char* kSeinStelsels[] = {"Nederland",  "Duitsland", "Frankrijk", "Belgi\xEB",
                                         "Zwitserland", "Nederlands armseinstelsel", "Verkeerslichten"};
// Same order as kSeinStelsels, because the menu passes the position on as the system number.
constexpr const char* kKiezerItems[] = {"Nederlands", "Duits", "Frans", "Belgisch",
                                        "Zwitsers",   "Nederlands armsein", "Verkeerslichten"};
// The position is the stored value of aansturing. ToonGegevens accepts 0 to 5, so a longer list
// needs that limit raised as well.
constexpr const char* kSeinAansturing[] = {"HCCM", "1 adres", "2 adressen", "3 adressen", "4 adressen", "5 adressen"};

// Makes the two-digit end of a row's object names: row 7 gives "07" and so "cmb_seinbeeld07". The
// buffer holds three characters and the closing zero, enough for rows 0 to 11.
std::string SeinRijSuffix(int rij) {
  char s[4];
  std::snprintf(s, sizeof s, "%02d", rij);
  return s;
}

// An id of 0 or below means no aspect and gives null without a search, so callers must test the
// result.
const TFileSeBe* SeinStand(int32_t id) { return id > 0 ? u_varfil::ZoekRecord(id, u_varfil::LijstSebe) : nullptr; }

// A null aspect clears the tooltip, so the box does not keep the explanation of an earlier choice.
void ZetSeinHint(QWidget* w, const TFileSeBe* b) { w->setToolTip(b ? NaarQString(b->verklaring) : QString()); }

}  // namespace

// Builds the controls once; they hold no record data until ToonGegevens runs. The signals of a row
// are connected only after its seven controls exist, because cmb_seinbeeldChange works on them
// together.
Tf_sein::Tf_sein(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_sein");
  setWindowTitle(NaarQString("Onderhouden seinen"));
  TabelNaam = "sein";
  HelpContext = BasisHelpContext = 18000;
  ZetPaneelBreedte(760);

  auto* pagina = new QVBoxLayout(tab_algemeen);
  auto* vorm = new QFormLayout;
  pagina->addLayout(vorm);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setObjectName("edi_oms");
  edi_oms->setMaxLength(30);
  // The base enables fields by their Tag. With Tag 2 a control stays disabled during an edit,
  // which ToonGegevens uses for generated types.
  edi_oms->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Omschrijving"), edi_oms);
  cmb_aansturing = new QComboBox(tab_algemeen);
  cmb_aansturing->setObjectName("cmb_aansturing");
  cmb_aansturing->setProperty("Tag", 1);
  for (const char* a : kSeinAansturing) cmb_aansturing->addItem(NaarQString(a));
  vorm->addRow(NaarQString("&Elektrische aansturing"), cmb_aansturing);
  cmb_seinstelsel = new QComboBox(tab_algemeen);
  cmb_seinstelsel->setObjectName("cmb_seinstelsel");
  cmb_seinstelsel->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Seinstelsel"), cmb_seinstelsel);
  chk_IsLosVoorsein = new QCheckBox(NaarQString("&Los voorsein"), tab_algemeen);
  chk_IsLosVoorsein->setObjectName("chk_IsLosVoorsein");
  chk_IsLosVoorsein->setProperty("Tag", 1);
  chk_vertakking = new QCheckBox(NaarQString("&Richtingaanwijzer"), tab_algemeen);
  chk_vertakking->setObjectName("chk_vertakking");
  chk_vertakking->setProperty("Tag", 1);
  vorm->addRow(chk_IsLosVoorsein);
  vorm->addRow(chk_vertakking);

  // One menu serves the twelve row buttons. It offers the choosers of the other systems too,
  // whereas a normal click opens the chooser of the system set for this type.
  pop_wijzigplaatje = new QMenu(this);
  pop_wijzigplaatje->setObjectName("pop_wijzigplaatje");
  for (int s = 0; s < 7; ++s) {
    QAction* a = pop_wijzigplaatje->addAction(NaarQString(kKiezerItems[s]));
    connect(a, &QAction::triggered, this, [this, s] { PopUpSeinKiezen(s); });
  }

  auto* grid = new QGridLayout;
  pagina->addLayout(grid);
  const char* koppen[] = {"Waarde", "Seinstand", "Seinbeeld", "", "Seinbeeld voorafgaand sein",
                          "Vanaf wissel-\nstraatsnelheid", "In vrij\nbaanvak"};
  for (int k = 0; k < 7; ++k) grid->addWidget(new QLabel(NaarQString(koppen[k]), tab_algemeen), 0, k);
  for (int i = 0; i < kRijen; ++i) {
    const size_t n = static_cast<size_t>(i);
    const std::string sfx = SeinRijSuffix(i);
    const int r = i + 1;
    rbt_baanont[n] = new QRadioButton(QString::number(i), tab_algemeen);
    rbt_baanont[n]->setObjectName(NaarQString("rbt_baanont" + sfx));
    // Qt will not let the checked button of an exclusive group be unchecked. Here it must be
    // possible to have no row selected, so rbt_opschermClick keeps the choice single instead.
    rbt_baanont[n]->setAutoExclusive(false);
    grid->addWidget(rbt_baanont[n], r, 0);
    cmb_seinbeeld[n] = new QComboBox(tab_algemeen);
    cmb_seinbeeld[n]->setObjectName(NaarQString("cmb_seinbeeld" + sfx));
    cmb_seinbeeld[n]->setProperty("Tag", 1);
    grid->addWidget(cmb_seinbeeld[n], r, 1);
    sei_plaat[n] = new Wissels::TSein(tab_algemeen);
    sei_plaat[n]->setObjectName(NaarQString("sei_plaat" + sfx));
    sei_plaat[n]->setAttribute(Qt::WA_TransparentForMouseEvents);
    u_f_seke::ToonCode(sei_plaat[n], "N2BRO");
    grid->addWidget(sei_plaat[n], r, 2);
    but_beeld[n] = new QPushButton(NaarQString("Wijzig"), tab_algemeen);
    but_beeld[n]->setObjectName(NaarQString("but_beeld" + sfx));
    but_beeld[n]->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(but_beeld[n], r, 3);
    // This box, the speed and the free-track flag get no Tag: cmb_seinbeeldChange enables them,
    // since that depends on the aspect of the row.
    cmb_vorig[n] = new QComboBox(tab_algemeen);
    cmb_vorig[n]->setObjectName(NaarQString("cmb_vorig" + sfx));
    grid->addWidget(cmb_vorig[n], r, 4);
    spn_van[n] = new QSpinBox(tab_algemeen);
    spn_van[n]->setObjectName(NaarQString("spn_van" + sfx));
    // The upper limit keeps the value well within the uint16_t that VerwerkRecord stores.
    spn_van[n]->setRange(0, 999);
    spn_van[n]->setSingleStep(5);
    spn_van[n]->setAlignment(Qt::AlignCenter);
    grid->addWidget(spn_van[n], r, 5);
    chk_vrijebaan[n] = new QCheckBox(NaarQString("N.v.t."), tab_algemeen);
    chk_vrijebaan[n]->setObjectName(NaarQString("chk_vrijebaan" + sfx));
    grid->addWidget(chk_vrijebaan[n], r, 6);

    connect(cmb_seinbeeld[n], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i] { cmb_seinbeeldChange(i); });
    connect(cmb_vorig[n], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i] { cmb_vorigChange(i); });
    connect(but_beeld[n], &QPushButton::clicked, this, [this, i] { but_beeldClick(i); });
    connect(but_beeld[n], &QWidget::customContextMenuRequested, this, [this, i, n](const QPoint& p) {
      // The menu actions know only their system, so the row has to be remembered before the menu
      // opens.
      popupRij_ = i;
      pop_wijzigplaatje->popup(but_beeld[n]->mapToGlobal(p));
    });
    connect(rbt_baanont[n], &QRadioButton::clicked, this, [this, i] { rbt_opschermClick(i); });
  }
  pagina->addStretch(1);

  tab_netwerk = new QWidget(PageControl1);
  tab_netwerk->setObjectName("tab_netwerk");
  auto* net = new QVBoxLayout(tab_netwerk);
  auto* divers = new QGroupBox(NaarQString("Divers"), tab_netwerk);
  auto* dv = new QFormLayout(divers);
  spn_netwerkid = new QSpinBox(divers);
  spn_netwerkid->setObjectName("spn_netwerkid");
  // Matches the uint8_t of the record, so the cast in VerwerkRecord loses nothing.
  spn_netwerkid->setRange(0, 255);
  spn_netwerkid->setProperty("Tag", 1);
  dv->addRow(NaarQString("&Netwerk identificatie (0=nvt)"), spn_netwerkid);
  net->addWidget(divers);
  net->addStretch(1);
  PageControl1->addTab(tab_netwerk, NaarQString("Netwerk"));

  // FormCreate of this window: the systems, and a changed table asks for a
  // rebuild of the track overview when the window closes.
  {
    QSignalBlocker stil(cmb_seinstelsel);
    for (const char* s : kSeinStelsels) cmb_seinstelsel->addItem(NaarQString(s));
    // No system is chosen until a record is shown; VulStandLijsten treats this as system 255.
    cmb_seinstelsel->setCurrentIndex(-1);
  }
  connect(cmb_seinstelsel, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_seinstelselChange(); });
  ZetHerbouwBijSluiten();

  ToonKiezer = [](u_f_seke::Tf_seke& k) { return k.exec(); };

  // The main window's blink tick reaches its top-level widgets only; in the
  // main window's area this window hears it through the main window.
  QObject* hoofd = Mdi ? static_cast<QObject*>(Mdi) : static_cast<QObject*>(u_f_mdi::f_mdi);
  if (hoofd && hoofd != this) {
    hoofdvenster_ = hoofd;
    hoofd->installEventFilter(this);
  }
}

// The main window may be gone before this window. The QPointer is null by then, and the filter is
// removed only from a window that still exists.
Tf_sein::~Tf_sein() {
  if (hoofdvenster_) hoofdvenster_->removeEventFilter(this);
}

bool Tf_sein::Bewerkt() const { return Status == kStatusWijzigen || Status == kStatusNieuw; }

// ---- The blink tick ----

void Tf_sein::KnipperPlaatjes(uint8_t Fase) {
  for (Wissels::TSein* s : sei_plaat)
    if (s) s->ZetKnipperFase(Fase);
}

bool Tf_sein::event(QEvent* e) {
  // The type is compared first because the cast to TBericht is valid only for this message. The
  // event still goes on to the base afterwards.
  if (static_cast<int>(e->type()) == Wissels::WM_SeinKnipper)
    KnipperPlaatjes(static_cast<uint8_t>(static_cast<platform::TBericht*>(e)->WParam));
  return Tf_childini::event(e);
}

bool Tf_sein::eventFilter(QObject* o, QEvent* e) {
  // Only the tick of the main window is picked up. The result comes from the base, so the main
  // window is not robbed of its own tick.
  if (o == hoofdvenster_ && static_cast<int>(e->type()) == Wissels::WM_SeinKnipper)
    KnipperPlaatjes(static_cast<uint8_t>(static_cast<platform::TBericht*>(e)->WParam));
  return Tf_childini::eventFilter(o, e);
}

// ---- Hooks ----

void Tf_sein::InitGegevens() {
  TabelCode = "sein";
  // Assigned afresh and not appended to, so a repeated call does not add netwerkid twice. That
  // field joins the list in network mode and in test mode.
  VeldLijst =
      "oms,,aansturing,,seinstelsel,,islosvoor,,isvertakking,,baanont,,seinbeeld,,vorig,,snelheidbeperkt,r,"
      "vrijebaan,,";
  if (u_varia::NetwerkModus || u_varia::TestModus) VeldLijst += "netwerkid,r,";
  Tf_childini::InitGegevens();
}

void Tf_sein::ActieToonWindow() {
  // Outside network mode the tab is hidden, but its spin box is still loaded and written back, so
  // an existing network id survives an edit.
  PageControl1->setTabVisible(PageControl1->indexOf(tab_netwerk), u_varia::NetwerkModus);
  Tf_childini::ActieToonWindow();
}

void* Tf_sein::InsertRecord(uint8_t Soort) {
  // For a copy the current record is the source; otherwise there is none. A null result is passed
  // on and leaves BordesLetter as it was.
  TFileSein* r = u_varfil::LeesSein("", Soort == kStatusKopie ? Sein() : nullptr);
  if (!r) return nullptr;
  // 255 stands for no system. A new type starts with system 0 so that its aspect boxes can be
  // filled at once.
  if (r->seinstelsel == 255) r->seinstelsel = 0;
  BordesLetter = 'H';
  return r;
}

// ---- The aspect lists ----

void Tf_sein::VulStandLijsten() {
  // Fills the aspect boxes of the twelve rows with the aspects of the chosen system. StandIds and
  // the box items must come from the same call, since the id of an item is found by position
  // alone. Choices are lost here, so ToonStanden has to follow.
  std::vector<std::string> namen, ids;
  const int stelsel = cmb_seinstelsel->currentIndex();
  u_prcfil::BepaalSeinBeelden(&namen, &ids, stelsel < 0 ? 255 : static_cast<uint8_t>(stelsel));
  StandIds.clear();
  // The ids arrive as text, and std::stoi throws on text that is not a number.
  for (const std::string& id : ids) StandIds.push_back(std::stoi(id));
  QStringList items;
  items << NaarQString("N.v.t.");
  for (const std::string& n : namen) items << NaarQString(n);
  for (size_t i = 0; i < kRijen; ++i)
    for (QComboBox* b : {cmb_seinbeeld[i], cmb_vorig[i]}) {
      // Without the blocker, clearing and refilling would run the row handlers on half-filled
      // boxes.
      QSignalBlocker stil(b);
      b->clear();
      b->addItems(items);
      b->setCurrentIndex(-1);
    }
}

// Item 0 is "N.v.t.", which shifts the aspects by one. With StandIds 4, 9, 12 an id of 9 is found
// at position 1 and selects item 2; an id of 7 is not in the list and falls back to item 0. The
// row handler is not triggered, so the caller runs it where needed.
void Tf_sein::ZetStandKeuze(QComboBox* Box, int32_t Id) {
  int item = 0;
  if (Id > 0) {
    auto it = std::find(StandIds.begin(), StandIds.end(), Id);
    item = it == StandIds.end() ? 0 : static_cast<int>(it - StandIds.begin()) + 1;
  }
  QSignalBlocker stil(Box);
  Box->setCurrentIndex(item);
}

// The reverse of ZetStandKeuze: with StandIds 4, 9, 12 item 2 gives 9. Both "N.v.t." (item 0) and
// an empty box (-1) give 0, the stored value for no aspect.
int32_t Tf_sein::GeefStandKeuze(const QComboBox* Box) const {
  const int item = Box->currentIndex();
  if (item <= 0 || item > static_cast<int>(StandIds.size())) return 0;
  return StandIds[static_cast<size_t>(item - 1)];
}

void Tf_sein::ToonRijCode(int Rij) {
  const size_t n = static_cast<size_t>(Rij);
  // A code the picture cannot read shows the neutral picture; the row keeps
  // its own code all the same.
  const std::string& code = codes_[n];
  if (code.size() < 5 || !u_f_seke::ToonCode(sei_plaat[n], code)) u_f_seke::ToonCode(sei_plaat[n], "N2BRO");
}

void Tf_sein::ToonStanden() {
  const TFileSein* r = Sein();
  for (size_t i = 0; i < kRijen; ++i) {
    // The handlers would otherwise react to a row that is only partly filled; they are run in the
    // last loop, when the rows are complete.
    QSignalBlocker a(cmb_seinbeeld[i]), b(cmb_vorig[i]), c(spn_van[i]), d(chk_vrijebaan[i]);
    if (r) {
      ZetStandKeuze(cmb_seinbeeld[i], r->seinbeeld[i]);
      ZetStandKeuze(cmb_vorig[i], r->vorig[i]);
      codes_[i] = r->plaatje[i];
      spn_van[i]->setValue(r->snelheidbeperkt[i]);
      chk_vrijebaan[i]->setChecked(r->vrijebaan[i]);
    } else {
      cmb_seinbeeld[i]->setCurrentIndex(-1);
      cmb_vorig[i]->setCurrentIndex(-1);
      codes_[i] = "N2BRO";
      spn_van[i]->setValue(0);
      chk_vrijebaan[i]->setChecked(false);
    }
    ToonRijCode(static_cast<int>(i));
  }
  BordesLetter = 'H';
  // The letter comes from the first row that has an aspect and a code starting with 'A' whose
  // fourth character is one of kBordesLetters. Without such a row it stays 'H'.
  if (r)
    for (size_t i = 0; i < kRijen; ++i) {
      const std::string& c = r->plaatje[i];
      if (r->seinbeeld[i] >= 1 && c.size() >= 4 && c[0] == 'A' &&
          std::string(u_f_seke::Tf_seke6::kBordesLetters).find(c[3]) != std::string::npos) {
        BordesLetter = c[3];
        break;
      }
    }
  // The signals were blocked above, so enabling, tooltips and picture visibility are brought up to
  // date here.
  for (int i = 0; i < kRijen; ++i) {
    cmb_seinbeeldChange(i);
    cmb_vorigChange(i);
  }
}

void Tf_sein::ToonGegevens() {
  BordesLetter = 'H';
  TFileSein* r = Sein();
  {
    // Blocking cmb_seinstelsel matters most: its handler would fill the lists and rows while the
    // other fields still belong to the previous record.
    QSignalBlocker a(cmb_seinstelsel), b(cmb_aansturing), c(spn_netwerkid), d(chk_IsLosVoorsein), e(chk_vertakking);
    if (r) {
      edi_oms->setText(NaarQString(r->oms));
      // An unknown value shows as an empty box. VerwerkRecord turns an empty box into 0, so a
      // stored 9 becomes 0 on the next save.
      cmb_aansturing->setCurrentIndex(r->aansturing < 6 ? r->aansturing : -1);
      spn_netwerkid->setValue(r->netwerkid);
      chk_IsLosVoorsein->setChecked(r->islosvoor);
      chk_vertakking->setChecked(r->isvertakking);
      cmb_seinstelsel->setCurrentIndex(r->seinstelsel < 7 ? r->seinstelsel : -1);
    } else {
      edi_oms->clear();
      cmb_aansturing->setCurrentIndex(-1);
      spn_netwerkid->setValue(0);
      chk_IsLosVoorsein->setChecked(false);
      chk_vertakking->setChecked(false);
      cmb_seinstelsel->setCurrentIndex(-1);
    }
  }
  VulStandLijsten();
  // A row without an aspect has no speed. The record itself is adjusted in memory, before
  // ToonStanden reads it; nothing is written to the file here.
  if (r)
    for (size_t i = 0; i < kRijen; ++i)
      if (r->seinbeeld[i] == 0) r->snelheidbeperkt[i] = 0;
  // Generated signals keep their system and kind; the base leaves Tag 2
  // controls disabled and their values as they are.
  const int tag = r && r->gegenereerd ? 2 : 1;
  for (QWidget* w : {static_cast<QWidget*>(chk_IsLosVoorsein), static_cast<QWidget*>(chk_vertakking),
                     static_cast<QWidget*>(cmb_seinstelsel)})
    w->setProperty("Tag", tag);
  ToonStanden();
  // Must come after ToonStanden, because a row can be selected only when its aspect box holds an
  // aspect.
  ZetBaanOntwerpRij(r ? r->baanont : 255);
  // The base version is called directly: ToonStanden has already applied the row rules and set the
  // Tags this pass relies on.
  if (Status != u_f_childini::kStatusGeen) Tf_childini::ZetInvoerVelden();
}

void Tf_sein::ZetInvoerVelden() {
  // The base knows only the Tags, so the row rules have to run after it to have the last word on
  // what is enabled.
  Tf_childini::ZetInvoerVelden();
  for (int i = 0; i < kRijen; ++i) cmb_seinbeeldChange(i);
}

uint8_t Tf_sein::GeefBaanOntwerpRij() const {
  for (size_t i = 0; i < kRijen; ++i)
    if (rbt_baanont[i]->isChecked()) return static_cast<uint8_t>(i);
  return 255;
}

void Tf_sein::ZetBaanOntwerpRij(uint8_t Rij) {
  // A row without an aspect is not selected even if the record names it: with baanont 3 and
  // "N.v.t." in row 3 no button is checked, and saving asks for a choice. 255 matches no row and
  // clears the selection.
  for (size_t i = 0; i < kRijen; ++i)
    rbt_baanont[i]->setChecked(i == Rij && cmb_seinbeeld[i]->currentIndex() > 0);
}

// ---- Row handlers ----

void Tf_sein::cmb_seinbeeldChange(int Rij) {
  if (Rij < 0 || Rij >= kRijen) return;
  const size_t n = static_cast<size_t>(Rij);
  QComboBox* beeld = cmb_seinbeeld[n];
  QComboBox* vorig = cmb_vorig[n];
  QSpinBox* van = spn_van[n];
  QPushButton* knop = but_beeld[n];
  Wissels::TSein* plaat = sei_plaat[n];
  QRadioButton* radio = rbt_baanont[n];
  QCheckBox* vrij = chk_vrijebaan[n];
  if (!beeld || !vorig || !van || !knop || !plaat || !radio || !vrij) return;
  // The permissions below follow from the chosen aspect, are then narrowed for generated types,
  // and are combined with the edit state last.
  const TFileSeBe* stand = SeinStand(GeefStandKeuze(beeld));
  if (stand) ZetSeinHint(beeld, stand);
  const bool heeftStand = beeld->currentIndex() > 0;
  bool vorigMag = heeftStand, knopMag = heeftStand, radioMag = heeftStand, vrijMag = heeftStand;
  // A speed applies to meanings 1 to 3, and to meaning 4 only in system 2. An aspect with meaning
  // 0 therefore gets no speed in whichever system it belongs to.
  bool vanMag = heeftStand && stand &&
                ((stand->betekenis >= 1 && stand->betekenis <= 3) || (stand->typestelsel == 2 && stand->betekenis == 4));
  // Aspects of system 1 do not depend on the preceding signal or on free track.
  if (stand && stand->typestelsel == 1) vorigMag = vrijMag = false;
  const TFileSein* r = Sein();
  // Outside test mode the aspects of a generated type are locked, while picture and designer row
  // stay editable.
  const bool vast = r && r->gegenereerd && !u_varia::TestModus;
  if (vast) vorigMag = vanMag = vrijMag = false;
  // Tag and enabled state are set together; with the Tag left at 1, a later pass of the base could
  // open a locked box again.
  beeld->setProperty("Tag", vast ? 2 : 1);
  beeld->setEnabled(Bewerkt() && !vast);
  const bool bewerkt = Bewerkt();
  vorig->setEnabled(bewerkt && vorigMag);
  van->setEnabled(bewerkt && vanMag);
  knop->setEnabled(bewerkt && knopMag);
  radio->setEnabled(bewerkt && radioMag);
  vrij->setEnabled(bewerkt && vrijMag);
  // A row that loses its aspect cannot remain the designer row. No other row takes its place, so
  // VerwerkRecord will ask for one. Outside an edit the selection is left alone.
  if (bewerkt && !radioMag && radio->isChecked()) radio->setChecked(false);
  QPalette p = van->palette();
  p.setColor(QPalette::Base, vanMag ? palette().color(QPalette::Base) : palette().color(QPalette::Mid));
  van->setPalette(p);
  {
    QSignalBlocker a(vorig), b(van), c(vrij);
    // Values that do not apply are cleared so that they are not saved with the row: an empty
    // preceding box is stored as 0. Locked rows skip this and keep their stored values although
    // their controls are disabled.
    if (!vast) {
      if (!vorigMag)
        vorig->setCurrentIndex(-1);
      else if (vorig->currentIndex() < 0)
        vorig->setCurrentIndex(0);
      if (!vanMag) van->setValue(0);
      if (!vrijMag) vrij->setChecked(false);
    } else if (vorigMag && vorig->currentIndex() < 0) {
      vorig->setCurrentIndex(0);
    }
  }
  plaat->ZetZichtbaar(heeftStand);
  plaat->setVisible(heeftStand);
}

void Tf_sein::cmb_vorigChange(int Rij) {
  if (Rij < 0 || Rij >= kRijen) return;
  QComboBox* b = cmb_vorig[static_cast<size_t>(Rij)];
  ZetSeinHint(b, SeinStand(GeefStandKeuze(b)));
}

void Tf_sein::cmb_seinstelselChange() {
  // The rows are read from the record again, not from the screen, so unsaved row choices and
  // pictures are dropped. Stored aspects that the new system does not have become "N.v.t.";
  // returning to the stored system brings them back.
  VulStandLijsten();
  ToonStanden();
}

void Tf_sein::rbt_opschermClick(int Rij) {
  if (opscherm_) return;
  opscherm_ = true;
  // Clicking the selected row first switches it off, as the buttons are not exclusive. Setting
  // them by row number switches it on again, so a click cannot leave the type without a designer
  // row.
  for (size_t i = 0; i < kRijen; ++i) rbt_baanont[i]->setChecked(static_cast<int>(i) == Rij);
  opscherm_ = false;
}

void Tf_sein::but_beeldClick(int Rij) { KiesPlaatje(Rij, cmb_seinstelsel->currentIndex()); }

void Tf_sein::PopUpSeinKiezen(int Stelsel) {
  // popupRij_ is -1 until a row button has opened the menu.
  if (popupRij_ >= 0) KiesPlaatje(popupRij_, Stelsel);
}

void Tf_sein::KiesPlaatje(int Rij, int Stelsel) {
  if (Rij < 0 || Rij >= kRijen) return;
  // With no system chosen Stelsel is -1; there is no chooser for that and the click does nothing.
  std::unique_ptr<u_f_seke::Tf_seke> kiezer = u_f_seke::MaakKiezer(Stelsel);
  if (!kiezer) return;
  const size_t n = static_cast<size_t>(Rij);
  kiezer->ZetGekozenPlaatje(codes_[n]);
  auto* armsein = dynamic_cast<u_f_seke::Tf_seke6*>(kiezer.get());
  // Only the arm signal chooser uses the letter. It starts with the one kept for the window, so
  // rows edited one after another begin alike.
  if (armsein) armsein->ZetBordesLetter(BordesLetter);
  // The dialog runs its own loop: a reload may close this window or end the
  // edit meanwhile. Go on only with the same record still in edit.
  QPointer<Tf_sein> zelf(this);
  const int32_t id = GeefIdInBewerking();
  const int uitkomst = ToonKiezer(*kiezer);
  // zelf has to be tested first, because the other tests read members of a window that may no
  // longer exist.
  if (!zelf || !Bewerkt() || GeefIdInBewerking() != id || uitkomst != QDialog::Accepted) return;
  // The choice stays in codes_ until VerwerkRecord; abandoning the edit leaves the record
  // untouched.
  codes_[n] = kiezer->GekozenCode;
  ToonRijCode(Rij);
  if (armsein && kiezer->GekozenCode.size() >= 4 &&
      std::string(u_f_seke::Tf_seke6::kBordesLetters).find(kiezer->GekozenCode[3]) != std::string::npos)
    BordesLetter = kiezer->GekozenCode[3];
}

// ---- Commit ----

void Tf_sein::VerwerkRecord() {
  // Checks run from the single fields to the rows and then to the totals. A failed check returns
  // before the record is touched, so the edit simply continues.
  TFileSein* r = Sein();
  if (!r) return;
  if (platform::Trim(NaarAnsi(edi_oms->text())).empty())
    return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  const uint8_t ontwerpRij = GeefBaanOntwerpRij();
  // The focus goes to the first enabled button, since rows without an aspect cannot be chosen.
  if (ontwerpRij == 255) {
    platform::ToonMelding("Er is niet aangegeven welk plaatje in baanontwerp getoond moet worden.");
    for (QRadioButton* b : rbt_baanont)
      if (b->isEnabled()) {
        b->setFocus();
        break;
      }
    return;
  }
  int rijen = 0, rangeer = 0, fransBeperkt = 0, armVeilig = 0;
  int betekenis[256] = {};
  std::vector<int32_t> gezien;
  for (size_t i = 0; i < kRijen; ++i) {
    const TFileSeBe* b = SeinStand(GeefStandKeuze(cmb_seinbeeld[i]));
    if (!b) continue;
    ++rijen;
    // Compares ids over the rows handled so far, so the message points at the second occurrence.
    // Rows with "N.v.t." were skipped above and may repeat.
    if (std::find(gezien.begin(), gezien.end(), b->id) != gezien.end())
      return ToonFout("Een seinstand mag slechts 1 keer voorkomen!", cmb_seinbeeld[i]);
    gezien.push_back(b->id);
    ++betekenis[b->betekenis];
    if (b->duitssh1) ++rangeer;
    // Counts restricted aspects of system 2 that have a speed of their own. Several of these may
    // occur in one signal, as the speed tells them apart.
    if (b->typestelsel == 2 && b->betekenis == 1 && spn_van[i]->value() >= 1) ++fransBeperkt;
    if (b->typestelsel == 5 && b->betekenis == 2) ++armVeilig;
    const bool vertakking = chk_vertakking->isChecked();
    // The flag of the aspect must equal the check box in both directions: a direction indicator
    // takes only such aspects, and another signal takes none of them.
    if (vertakking != b->nedvertakking)
      return ToonFout("Seinstand \"" + b->oms + (vertakking ? "\" is niet geldig bij een " : "\" is alleen geldig bij een ") +
                          "\"richtingaanwijzer\"!",
                      cmb_seinbeeld[i]);
  }
  if (betekenis[0] > 1) return platform::ToonMelding("Er zijn meerdere stand 'onveilig' ingevoerd!");
  if (betekenis[0] == 0) return platform::ToonMelding("Er is geen stand 'onveilig' ingevoerd!");
  // Shunting aspects and those with a speed do not count as duplicates. Two restricted aspects of
  // system 2 with speeds 0 and 40 give 2 - 0 - 1 = 1 and pass; with both speeds 0 the result is 2
  // and saving stops.
  if (betekenis[1] - rangeer - fransBeperkt >= 2)
    return platform::ToonMelding("Er zijn meerdere standen 'beperkt' ingevoerd!");
  if (betekenis[2] - armVeilig >= 2) return platform::ToonMelding("Er zijn meerdere standen 'veilig' ingevoerd!");
  // True when there is no clear aspect and the restricted ones, if present, all have a speed in
  // system 2. With one or two rows this is only a warning and saving goes on; from three rows it
  // is an error.
  if (betekenis[1] == fransBeperkt && betekenis[2] == 0) {
    const bool fout = rijen >= 3;
    platform::Bericht("Er is geen stand 'beperkt' of 'veilig' ingevoerd!",
                      fout ? platform::BerichtSoort::Fout : platform::BerichtSoort::Waarschuwing, platform::mbOK);
    if (fout) return;
  }

  // The record takes the values only when the file took them: after a write
  // failure it keeps the last stored values and the edit goes on.
  const TFileSein oud = *r;
  r->oms = NaarAnsi(edi_oms->text());
  r->baanont = ontwerpRij;
  // An empty box has index -1, which would become 255 in a uint8_t; it is stored as 0 instead.
  r->aansturing = static_cast<uint8_t>(std::max(0, cmb_aansturing->currentIndex()));
  r->netwerkid = static_cast<uint8_t>(spn_netwerkid->value());
  r->islosvoor = chk_IsLosVoorsein->isChecked();
  r->isvertakking = chk_vertakking->isChecked();
  r->seinstelsel = static_cast<uint8_t>(std::max(0, cmb_seinstelsel->currentIndex()));
  for (size_t i = 0; i < kRijen; ++i) {
    r->seinbeeld[i] = GeefStandKeuze(cmb_seinbeeld[i]);
    r->vorig[i] = GeefStandKeuze(cmb_vorig[i]);
    // The code is stored for rows without an aspect as well, so their picture is still there when
    // an aspect is chosen later.
    r->plaatje[i] = codes_[i];
    r->snelheidbeperkt[i] = static_cast<uint16_t>(spn_van[i]->value());
    r->vrijebaan[i] = chk_vrijebaan[i]->isChecked();
  }
  if (!u_varfil::SchrijfSein(r)) {
    *r = oud;
    return;
  }
  RegelTekst = r->oms;
  Tf_childini::VerwerkRecord();
}

// ---- Delete ----

bool Tf_sein::MagVerwijderen() {
  // Refuses when a signal in the track plan still uses this type, or when the type was generated.
  // Use in the plan is looked up first and so determines the message.
  const TFileSein* r = Sein();
  if (!r) return false;
  std::string melding;
  u_varfilbaan::OpenBaanVanAf();
  while (u_varfilbaan::LeesWiss()) {
    const u_varfilbaan::TFileWiss& w = *u_varfilbaan::RecWiss;
    // Only track records whose type starts with S or s refer to a signal type. The cast to
    // unsigned char is needed because std::toupper is undefined for negative char values.
    if (!w.TypeString.empty() && std::toupper(static_cast<unsigned char>(w.TypeString[0])) == 'S' &&
        w.SeinID == r->id) {
      melding = "Verwijderen niet toegestaan. Komt nog in het \nbaanoverzicht bij sein met nummer: " +
                std::to_string(w.Nummer) + "!";
      u_varfilbaan::SluitBaan();
      break;
    }
  }
  if (melding.empty() && r->gegenereerd)
    melding = "Dit sein is door Zorvalen gegenereerd en mag daarom niet worden verwijderd!";
  if (melding.empty()) return true;
  platform::Bericht(melding, platform::BerichtSoort::Fout, platform::mbOK);
  return false;
}

void Tf_sein::VerwijderRecord() {
  TFileSein* r = Sein();
  // An existing record is deleted through VerwijderSein, and if that fails it stays current. A
  // record still being added has not been saved by VerwerkRecord, so taking it out of the list is
  // enough.
  if (r && Status != kStatusNieuw) {
    if (!u_varfil::VerwijderSein(r)) return;
  } else if (r && u_varfil::LijstSein) {
    u_varfil::LijstSein->Delete(u_varfil::LijstSein->IndexOf(r));
  }
  // Cleared before the base continues, so that Sein() gives null and not the record just removed.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

}  // namespace u_f_sein
