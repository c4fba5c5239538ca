/*
 * Compares the locomotives, cab cars and hand controllers kept by Zorvalen with the entries held
 * by the digital station, and copies data either way. A comparison asks the station for its list,
 * fills links_ and rechts_ together with their list widgets, and pairs rows that agree in both
 * object number and address. The buttons then work on the selected rows or run through a whole
 * list, and nearly all of them end in a new comparison. Waiting is done by polling the station
 * while events keep being handled, so the window can be closed or destroyed in the middle of an
 * action. Code after such a wait therefore has to stop on a false result or check that the object
 * still exists before it touches a member.
 */
#include "u_f_ecsy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviComm.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_lok_rij.h"
#include "u_lok_stap.h"
#include "u_prcfil.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "verbinding.h"

namespace u_f_ecsy {

const char* const kEcsyGeenLijst =
    "De digitale centrale heeft de lijst met locomotieven niet gestuurd; er wordt vergeleken met wat er binnen is.";

namespace {

// A wait for the station ends when nothing came from it for this long, or
// this long after its queue went out.
constexpr int64_t kEcsyStilMs = 3000;
constexpr int64_t kEcsyNaZendenMs = 3000;
// The pause after a single action, and per entry of a whole-list action.
constexpr int kEcsyActiePauzeMs = 500;
constexpr int kEcsyRegelPauzeMs = 10;
// Limit in bytes for the Zorvalen name shown by ToonProgramma. The filter on differences compares
// that shortened text, so a name of 20 bytes equals a station name made of its first 16.
constexpr int kEcsyNaamLengte = 16;

QString EcsyQ(const std::string& s) { return platform::NaarQString(s); }

std::string EcsyNummer(int64_t n) { return std::to_string(n); }

// Linear search by record id; the first match wins. It returns nullptr when the list does not
// exist or the id is gone, and callers must handle that because rows keep only an id. The pointer
// belongs to the list.
template <class R>
R* EcsyZoek(const std::unique_ptr<u_varfil::TLijst<R>>& lijst, int32_t id) {
  if (!lijst) return nullptr;
  for (int i = 0; i < lijst->Count(); ++i)
    if (lijst->Records(i)->id == id) return lijst->Records(i);
  return nullptr;
}

QPushButton* EcsyKnop(const char* tekst, const char* hint, QWidget* ouder) {
  auto* b = new QPushButton(EcsyQ(tekst), ouder);
  if (hint) b->setToolTip(EcsyQ(hint));
  return b;
}

// The filter in VergelijkIntern reads its values back from these fields, so they are read-only to
// keep typed text out of the comparison.
QLineEdit* EcsyVeld(QWidget* ouder) {
  auto* e = new QLineEdit(ouder);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// ---- Making the window ----

Tf_ecsy::Tf_ecsy(QWidget* Ouder, u_f_mdi::Tf_mdi* Mdi, ToviComm::TToviCom* Com)
    : QDialog(Ouder), mdi_(Mdi), com_(Com) {
  setWindowTitle(EcsyQ("Synchroniseer Zorvalen / digitale centale"));
  auto* hoofd = new QVBoxLayout(this);
  pgc_paginas = new QTabWidget(this);
  // The operator cannot switch pages himself; FormShow picks one from the EcosActieveLocs setting.
  pgc_paginas->tabBar()->hide();
  hoofd->addWidget(pgc_paginas);

  // Page "Standaard".
  tab_standaard = new QWidget(pgc_paginas);
  pgc_paginas->addTab(tab_standaard, EcsyQ("Standaard"));
  auto* rooster = new QGridLayout(tab_standaard);
  rooster->addWidget(new QLabel(EcsyQ("Zorvalen"), tab_standaard), 0, 0);
  rooster->addWidget(new QLabel(EcsyQ("Digitale centrale"), tab_standaard), 0, 2);
  lst_zorvalen = new QListWidget(tab_standaard);
  lst_digitaal = new QListWidget(tab_standaard);
  rooster->addWidget(lst_zorvalen, 1, 0);
  rooster->addWidget(lst_digitaal, 1, 2);

  auto* knoppen = new QVBoxLayout;
  but_zorvtoecosadd = EcsyKnop("+ >", "Geselecteerde regel Zorvalen toevoegen in digitale centale", tab_standaard);
  but_ecostozorvadd =
      EcsyKnop("< +", "Geselecteerde regel digitale centrale toevoegen als locomotief in Zorvalen", tab_standaard);
  but_zorvtoecossync = EcsyKnop("= >", "Synchroniseer geselecteerde regel op basis van Zorvalen", tab_standaard);
  but_ecostozorvsync =
      EcsyKnop("< =", "Synchroniseer geselecteerde regel op basis van Digitale centrale", tab_standaard);
  but_alltoecos =
      EcsyKnop("+ >>", "Alle niet gekoppelde gegevens in Zorvalen toevoegen in digitale centale", tab_standaard);
  but_alltozorv = EcsyKnop(
      "<< +", "Alle niet gekoppelde gegevens in digitale centale toevoegen in Zorvalen als locomotief", tab_standaard);
  for (QPushButton* b : {but_zorvtoecosadd, but_ecostozorvadd, but_zorvtoecossync, but_ecostozorvsync, but_alltoecos,
                         but_alltozorv})
    knoppen->addWidget(b);
  knoppen->addStretch();
  rooster->addLayout(knoppen, 1, 1);

  auto* paneelLinks = new QGroupBox(tab_standaard);
  auto* pl = new QGridLayout(paneelLinks);
  edt_zorv_naam = EcsyVeld(paneelLinks);
  edt_zorv_prot = EcsyVeld(paneelLinks);
  edt_zorv_ecosid = EcsyVeld(paneelLinks);
  edt_zorv_soort = EcsyVeld(paneelLinks);
  edt_zorv_adres = EcsyVeld(paneelLinks);
  const std::pair<const char*, QLineEdit*> linksVelden[] = {{"Korte omschrijving", edt_zorv_naam},
                                                            {"Soort decoder", edt_zorv_prot},
                                                            {"Objectnummer", edt_zorv_ecosid},
                                                            {"Soort in Zorvalen", edt_zorv_soort},
                                                            {"Adres", edt_zorv_adres}};
  int r = 0;
  for (const auto& [tekst, veld] : linksVelden) {
    pl->addWidget(new QLabel(EcsyQ(tekst), paneelLinks), r, 0);
    pl->addWidget(veld, r++, 1);
  }
  rooster->addWidget(paneelLinks, 2, 0);

  auto* paneelRechts = new QGroupBox(tab_standaard);
  auto* pr = new QGridLayout(paneelRechts);
  edt_ecos_naam = EcsyVeld(paneelRechts);
  edt_ecos_prot = EcsyVeld(paneelRechts);
  edt_ecos_ecosid = EcsyVeld(paneelRechts);
  edt_ecos_adres = EcsyVeld(paneelRechts);
  const std::pair<const char*, QLineEdit*> rechtsVelden[] = {
      {"Naam", edt_ecos_naam}, {"Soort decoder", edt_ecos_prot}, {"Objectnummer", edt_ecos_ecosid}, {"Adres", edt_ecos_adres}};
  r = 0;
  for (const auto& [tekst, veld] : rechtsVelden) {
    pr->addWidget(new QLabel(EcsyQ(tekst), paneelRechts), r, 0);
    pr->addWidget(veld, r++, 1);
  }
  rooster->addWidget(paneelRechts, 2, 2);

  auto* onder = new QHBoxLayout;
  but_ecosdel = EcsyKnop("Verwijder niet gekoppelde locs", nullptr, tab_standaard);
  but_negeeradres = EcsyKnop("Negeer regel", nullptr, tab_standaard);
  but_cleanlijst = EcsyKnop("Niets meer negeren", nullptr, tab_standaard);
  onder->addWidget(but_ecosdel);
  onder->addWidget(but_negeeradres);
  onder->addWidget(but_cleanlijst);
  rooster->addLayout(onder, 3, 0, 1, 3);

  auto* divers = new QGroupBox(EcsyQ("Diverse instellingen"), tab_standaard);
  auto* dl = new QGridLayout(divers);
  chk_toonalleenverschillen = new QCheckBox(EcsyQ("&Toon alleen de verschillen"), divers);
  chk_autokoppel = new QCheckBox(EcsyQ("&Automatisch koppelen"), divers);
  but_refresh = new QPushButton(EcsyQ("Opnieuw adressen vergelijken"), divers);
  cmb_treintype = new QComboBox(divers);
  chk_elektrisch = new QCheckBox(EcsyQ("&Elektrisch"), divers);
  dl->addWidget(chk_toonalleenverschillen, 0, 0);
  dl->addWidget(chk_autokoppel, 1, 0);
  dl->addWidget(but_refresh, 2, 0);
  dl->addWidget(new QLabel(EcsyQ("Nieuwe locomotief in Zorvalen:"), divers), 0, 1);
  auto* lbl_treintype = new QLabel(EcsyQ("T&reintype"), divers);
  lbl_treintype->setBuddy(cmb_treintype);
  dl->addWidget(lbl_treintype, 1, 1);
  dl->addWidget(cmb_treintype, 1, 2);
  dl->addWidget(chk_elektrisch, 2, 1);
  rooster->addWidget(divers, 4, 0, 1, 3);

  // Page "Simpel".
  tab_simpel = new QWidget(pgc_paginas);
  pgc_paginas->addTab(tab_simpel, EcsyQ("Simpel"));
  auto* sl = new QVBoxLayout(tab_simpel);
  auto* uitleg = new QLabel(
      EcsyQ("Alleen de actieve locomotieven worden in de digitale centrale bewaard. Uitvoeren synchronisatie "
            "verwijdert eerst de locomotieven uit de digitale centrale die niet in Zorvalen voorkomen, en zet daarna "
            "alle locomotieven, stuurstandrijtuigen en handregelaars van Zorvalen in de digitale centrale."),
      tab_simpel);
  uitleg->setWordWrap(true);
  sl->addWidget(uitleg);
  but_uitvoeren = new QPushButton(EcsyQ("Uitvoeren synchronisatie"), tab_simpel);
  sl->addWidget(but_uitvoeren);
  sl->addStretch();

  auto* eind = new QHBoxLayout;
  eind->addStretch();
  but_sluiten = new QPushButton(EcsyQ("&Sluiten"), this);
  but_help = new QPushButton(EcsyQ("&Help"), this);
  eind->addWidget(but_sluiten);
  eind->addWidget(but_help);
  hoofd->addLayout(eind);

  // Clicks by the operator run the handlers; selections made by the code
  // do not.
  connect(lst_zorvalen, &QListWidget::itemClicked, this, [this] { lst_zorvalenClick(); });
  connect(lst_digitaal, &QListWidget::itemClicked, this, [this] { lst_digitaalClick(); });
  connect(but_refresh, &QPushButton::clicked, this, [this] { but_refreshClick(); });
  connect(chk_toonalleenverschillen, &QCheckBox::clicked, this, [this] { chk_toonalleenverschillenClick(); });
  connect(chk_autokoppel, &QCheckBox::clicked, this, [this] { chk_autokoppelClick(); });
  connect(but_zorvtoecosadd, &QPushButton::clicked, this, [this] { but_zorvtoecosaddClick(); });
  connect(but_ecostozorvadd, &QPushButton::clicked, this, [this] { but_ecostozorvaddClick(); });
  connect(but_zorvtoecossync, &QPushButton::clicked, this, [this] { but_zorvtoecossyncClick(); });
  connect(but_ecostozorvsync, &QPushButton::clicked, this, [this] { but_ecostozorvsyncClick(); });
  connect(but_alltoecos, &QPushButton::clicked, this, [this] { but_alltoecosClick(); });
  connect(but_alltozorv, &QPushButton::clicked, this, [this] { but_alltozorvClick(); });
  connect(but_ecosdel, &QPushButton::clicked, this, [this] { but_ecosdelClick(); });
  connect(but_negeeradres, &QPushButton::clicked, this, [this] { but_negeeradresClick(); });
  connect(but_cleanlijst, &QPushButton::clicked, this, [this] { but_cleanlijstClick(); });
  connect(but_uitvoeren, &QPushButton::clicked, this, [this] { but_uitvoerenClick(); });
  // Goes through the done override, so closing with this button also ends a wait that is still
  // running.
  connect(but_sluiten, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

  // Must come after the widgets are made, because FormCreate switches but_cleanlijst on or off.
  FormCreate();
}

Tf_ecsy::~Tf_ecsy() {
  // Set first: while this destructor runs a QPointer to the window is not yet cleared, so the
  // waiting code needs this flag as well to see that the object is going away.
  vernietigd_ = true;
  FormDestroy();
}

// Loads the ignored addresses from a comma-separated text; blanks around an address and empty
// parts are dropped, so "3, 7,,12" gives 3, 7 and 12.
void Tf_ecsy::FormCreate() {
  NegeerLijst.clear();
  but_cleanlijst->setEnabled(false);
  // With EcosActieveLocs on, or without an ini file, nothing is loaded. Text and list then both
  // stay empty, so FormDestroy finds no change and leaves a stored key alone.
  if (u_varia::EcosActieveLocs || !u_varia::IniFile) return;
  NegeerTekst = u_varia::IniFile->ReadString("ecos", "adresnegeer", "");
  if (!NegeerTekst.empty()) but_cleanlijst->setEnabled(true);
  for (const std::string& deel : platform::Splits(NegeerTekst, ','))
    if (const std::string a = platform::Trim(deel); !a.empty()) NegeerLijst.push_back(a);
}

// Runs once, at the first showing. It relies on VulTreintypes filling the combo box in the order
// of LijstType, because the index in the one is used as the index in the other, here and in
// GekozenTreintype.
void Tf_ecsy::FormShow() {
  u_prcfil::VulTreintypes(cmb_treintype);
  cmb_treintype->setCurrentIndex(-1);
  // An EcosTypeId of -1 means no default type; the box then stays without a choice and new
  // locomotives are refused until the operator picks one.
  if (u_varia::EcosTypeId != -1 && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count() && i < cmb_treintype->count(); ++i)
      if (u_varfil::LijstType->Records(i)->id == u_varia::EcosTypeId) cmb_treintype->setCurrentIndex(i);
  // Vergelijk handles events while it waits, so the window may be gone when it returns. The guard
  // is tested before afgebroken_, because reading a member of a deleted window is undefined.
  QPointer<Tf_ecsy> zelf(this);
  Vergelijk();
  if (!zelf || afgebroken_) return;
  if (u_varia::EcosActieveLocs) {
    pgc_paginas->setCurrentWidget(tab_simpel);
    // The window ends a little below the button; close and help keep their
    // distance from the right edge through the layout.
    const int onder = but_uitvoeren->mapTo(this, QPoint(0, but_uitvoeren->height())).y();
    // Takes the smaller of the two heights, so the window can shrink to fit the simple page but is
    // not made taller.
    resize(width(), std::min(height(), onder + but_sluiten->sizeHint().height() + 40));
    but_uitvoeren->setEnabled(lst_zorvalen->count() > 0 || lst_digitaal->count() > 0);
  } else {
    pgc_paginas->setCurrentWidget(tab_standaard);
  }
}

// Saves the ignored addresses, and only when the joined text differs from what was loaded. The
// comparison is on text, so a stored "3, 7" is rewritten as "3,7" even if the operator changed
// nothing.
void Tf_ecsy::FormDestroy() {
  links_.clear();
  if (!u_varia::IniFile) return;
  std::string tekst;
  for (const std::string& a : NegeerLijst) tekst += (tekst.empty() ? "" : ",") + a;
  if (tekst == NegeerTekst) return;
  // An empty list removes the key instead of storing an empty value.
  if (NegeerLijst.empty()) {
    if (!NegeerTekst.empty()) u_varia::IniFile->DeleteKey("ecos", "adresnegeer");
  } else {
    u_varia::IniFile->WriteString("ecos", "adresnegeer", tekst);
  }
  NegeerTekst = tekst;
}

void Tf_ecsy::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Qt sends a show event at every showing, while the setup and the first comparison must run only
  // once. The flag is set before FormShow because FormShow handles events itself.
  if (getoond_) return;
  getoond_ = true;
  FormShow();
}

void Tf_ecsy::done(int r) {
  // A wait under way ends at its next round.
  afgebroken_ = true;
  QDialog::done(r);
}

// ---- The main window's side ----

void Tf_ecsy::WerkLokRijBij(u_varfil::TFileLoko* Record) {
  if (mdi_) mdi_->LokRijenDeel().BijwerkenLokRij(Record);
}

// Gives nullptr without a main window too; ZetInCentrale then skips updating the row.
u_lok::TLokRij* Tf_ecsy::ZoekLokRij(int32_t LokId) { return mdi_ ? mdi_->ZoekLok(LokId) : nullptr; }

void Tf_ecsy::VulStuurstanden() {
  if (mdi_) mdi_->LokRijenDeel().VulStuurstandsRijwindows();
}

void Tf_ecsy::VulHandregelaars() {
  if (mdi_) mdi_->VulHandregelaarsRijwindows();
}

void Tf_ecsy::ZetEcosKoppelen() {
  if (mdi_) mdi_->EcosKoppelen = true;
}

// ---- Waiting for the station ----

bool Tf_ecsy::Verbonden() const { return com_ && com_->IsVerbonden(); }

// One round of waiting: handles pending events, then calls the OnWachten hook if there is one.
// False means the window was closed or destroyed, and the caller must return without using
// members.
bool Tf_ecsy::WachtRonde() {
  QPointer<Tf_ecsy> zelf(this);
  QCoreApplication::processEvents();
  // Events may have deleted the window, so this test has to come before OnWachten, itself a
  // member, is read. The same test follows the hook, which can close the window as well.
  if (!zelf || vernietigd_) return false;
  if (OnWachten) OnWachten();
  return zelf && !vernietigd_ && !afgebroken_;
}

// Polls until the station is no longer busy and, with Lijst, until a new locomotive list has
// arrived. Running out of time is not an error: a plain wait then gives Klaar, a wait for a list
// gives GeenLijst. Only Afgebroken tells the caller to stop.
Tf_ecsy::TWacht Tf_ecsy::WachtOpCentrale(bool Lijst) {
  if (!com_) return Lijst ? TWacht::GeenLijst : TWacht::Klaar;
  // The arrival of a list is seen as a change of this counter, so the value at the start is kept
  // to compare with.
  const uint32_t lijsten = com_->EcosAantalLocLijsten;
  uint32_t antwoorden = com_->EcosAantalAntwoorden;
  int64_t stilTot = u_tick::GeefTickCount() + kEcsyStilMs;
  // Not armed yet: the limit after sending starts to run only once the queue is seen empty, so a
  // long queue does not use it up.
  int64_t zendTot = u_tick::kNietGewapend;
  for (;;) {
    try {
      com_->EcosVerwerkZendrij("");
    } catch (const platform::EVerbindingsFout&) {
      // The link broke; the run hears of it at its next send.
      return Lijst ? TWacht::GeenLijst : TWacht::Klaar;
    }
    const bool lijstGekomen = com_->EcosAantalLocLijsten != lijsten;
    // Tested before the time limits, so an answer that arrives in the very round a limit expires
    // still counts.
    if (!com_->EcosIsBezig() && (!Lijst || lijstGekomen)) return TWacht::Klaar;
    const int64_t nu = u_tick::GeefTickCount();
    // Each new answer moves the silence limit forward. With answers at 1000 and 2500 ms it ends at
    // 5500 ms, so a slow station that keeps answering is not cut off while entries are still being
    // sent.
    if (com_->EcosAantalAntwoorden != antwoorden) {
      antwoorden = com_->EcosAantalAntwoorden;
      stilTot = nu + kEcsyStilMs;
    }
    // Armed once and not moved by later answers: if the queue is first seen empty at 2000 ms, the
    // wait ends by about 5000 ms even when answers keep coming.
    if (com_->EcosZendrij.empty() && zendTot == u_tick::kNietGewapend) zendTot = nu + kEcsyNaZendenMs;
    if (nu >= stilTot || nu >= zendTot || !com_->IsVerbonden())
      return Lijst && !lijstGekomen ? TWacht::GeenLijst : TWacht::Klaar;
    if (!WachtRonde()) return TWacht::Afgebroken;
  }
}

// Waits Ms milliseconds while the send queue keeps moving and the window stays responsive. False
// means the window was closed or destroyed, and callers return at once.
bool Tf_ecsy::Pauzeer(int Ms) {
  const int64_t tot = u_tick::GeefTickCount() + Ms;
  while (u_tick::GeefTickCount() < tot) {
    if (com_) {
      try {
        // A broken link does not end the pause; the exception is dropped here and the rest of the
        // time is still waited out.
        com_->EcosVerwerkZendrij("");
      } catch (const platform::EVerbindingsFout&) {
      }
    }
    if (!WachtRonde()) return false;
  }
  return true;
}

// The result and Gekomen say different things: false means the window closed during the wait,
// while Gekomen tells whether a fresh list arrived.
bool Tf_ecsy::VraagLocLijst(bool& Gekomen) {
  Gekomen = true;
  // Without a connection Gekomen stays true, so working offline does not bring up the message
  // about a missing list.
  if (!Verbonden()) return true;
  try {
    com_->EcosVraagLocLijst();
  } catch (const platform::EVerbindingsFout&) {
  }
  // Also entered after a failed request. The wait then ends on the link error or on its limits and
  // reports GeenLijst, so the failure reaches the caller through Gekomen.
  const TWacht w = WachtOpCentrale(true);
  if (w == TWacht::Afgebroken) return false;
  Gekomen = w == TWacht::Klaar;
  return true;
}

// Catches a broken link for the button actions and shows its text. The exception leaves the action
// at the point where it occurred, so steps after it, such as the new comparison, are skipped.
// Other exceptions pass through.
void Tf_ecsy::VoerUit(const std::function<void()>& Actie) {
  try {
    Actie();
  } catch (const platform::EVerbindingsFout& e) {
    platform::ToonMelding(e.what());
  }
}

// ---- Comparing ----

void Tf_ecsy::Vergelijk() {
  VoerUit([this] { VergelijkIntern(true); });
}

// Rebuilds both lists from scratch. VraagLijst false compares with the entries already in memory,
// for callers that have just waited for a list in vain; asking again would cost another wait and a
// second message.
void Tf_ecsy::VergelijkIntern(bool VraagLijst) {
  for (QLineEdit* e : {edt_zorv_naam, edt_zorv_prot, edt_zorv_ecosid, edt_zorv_soort, edt_zorv_adres, edt_ecos_naam,
                       edt_ecos_prot, edt_ecos_ecosid, edt_ecos_adres})
    e->clear();
  lst_zorvalen->setUpdatesEnabled(false);
  lst_digitaal->setUpdatesEnabled(false);
  // The wait below handles clicks, so the copy and delete buttons are off while there are no rows
  // to act on. ZetKnoppen sets them again at the end; after an early close they stay off.
  for (QPushButton* b : {but_zorvtoecosadd, but_ecostozorvadd, but_zorvtoecossync, but_ecostozorvsync, but_alltoecos,
                         but_alltozorv, but_ecosdel})
    b->setEnabled(false);
  // Row numbers double as indexes into links_ and rechts_, so vectors and widgets have to be
  // emptied together.
  links_.clear();
  rechts_.clear();
  lst_zorvalen->clear();
  lst_digitaal->clear();

  if (VraagLijst) {
    bool gekomen = true;
    QPointer<Tf_ecsy> zelf(this);
    if (!VraagLocLijst(gekomen)) {
      // Closed during the wait: the lists stay empty.
      if (zelf && !vernietigd_) {
        lst_zorvalen->setUpdatesEnabled(true);
        lst_digitaal->setUpdatesEnabled(true);
      }
      return;
    }
    if (!gekomen) platform::ToonMelding(kEcsyGeenLijst);
  }

  VulLinks();
  VulRechts();

  if (chk_toonalleenverschillen->isChecked()) {
    // Makes the click handler look up the partner row even when automatic linking is unchecked;
    // without it the filter would depend on that checkbox.
    Koppelen = true;
    int i = 0;
    while (i < static_cast<int>(links_.size())) {
      KiesRij(lst_zorvalen, i);
      lst_zorvalenClick();
      const int rechts = lst_digitaal->currentRow();
      // A pair is equal only if all shown fields agree. For hand controllers (Soort 3) the decoder
      // type is left out, in line with NeemOver, which does not copy it for them either.
      const bool gelijk = rechts >= 0 && edt_zorv_naam->text() == edt_ecos_naam->text() &&
                          (links_[static_cast<size_t>(i)]->Soort == 3 || edt_zorv_prot->text() == edt_ecos_prot->text()) &&
                          edt_zorv_ecosid->text() == edt_ecos_ecosid->text() &&
                          edt_zorv_adres->text() == edt_ecos_adres->text();
      if (gelijk) {
        // After the removal the next row has moved into position i, so i must not be raised: with
        // rows A, B, C and A removed, B is now row 0.
        VerwijderRij(i, rechts);
        continue;
      }
      ++i;
    }
    // Ignored addresses are hidden only while the filter is on. The loop runs backwards so that a
    // removal does not shift the rows still to be tested.
    if (!NegeerLijst.empty())
      for (int j = static_cast<int>(rechts_.size()) - 1; j >= 0; --j)
        if (IsGenegeerd(rechts_[static_cast<size_t>(j)].Adres)) VerwijderRij(-1, j);
    Koppelen = false;
  }

  KiesRij(lst_zorvalen, -1);
  KiesRij(lst_digitaal, -1);
  // With nothing selected the handlers fill the fields with question marks and set the buttons for
  // the new lists.
  lst_zorvalenClick();
  lst_digitaalClick();
  lst_zorvalen->setUpdatesEnabled(true);
  lst_digitaal->setUpdatesEnabled(true);
}

// Soort tells which list a row comes from: 0 a locomotive, 1 the second decoder of a locomotive, 2
// a cab car, 3 a hand controller. Gegevens holds the record id rather than a pointer, so a record
// that has since disappeared is noticed at lookup.
void Tf_ecsy::VulLinks() {
  auto voegToe = [this](std::string tekst, uint8_t soort, int32_t id) {
    auto kop = std::make_unique<TKopRec>();
    kop->Tekst = std::move(tekst);
    kop->Soort = soort;
    kop->Gegevens = id;
    lst_zorvalen->addItem(EcsyQ(kop->Tekst));
    links_.push_back(std::move(kop));
  };
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko& r = *u_varfil::LijstLoko->Records(i);
      // Skips the second decoder of an inactive locomotive too. As such a locomotive gets no row,
      // its station entry counts as unlinked.
      if (u_varia::EcosActieveLocs && !r.actief) continue;
      voegToe(EcsyNummer(r.ecosid) + ": " + r.kortoms, 0, r.id);
      // A second decoder gets its own row under its own object number, named after the main
      // address: with EcosIdExtra 1005 and decodernr 12 the row reads "1005: 4 functies/12".
      // ZetInCentrale sends the same name.
      if (r.decnrextra) voegToe(EcsyNummer(r.EcosIdExtra) + ": 4 functies/" + EcsyNummer(r.decodernr), 1, r.id);
    }
  if (u_varfil::LijstStuu)
    for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
      const u_varfil::TFileStuu& r = *u_varfil::LijstStuu->Records(i);
      voegToe(EcsyNummer(r.ecosid) + ": " + r.omschrijving, 2, r.id);
    }
  if (u_varfil::LijstHand)
    for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
      const u_varfil::TFileHand& r = *u_varfil::LijstHand->Records(i);
      if (r.handtype != u_lok::kHandDigitaal) continue;
      voegToe(EcsyNummer(r.ecosid) + ": " + r.omschrijving, 3, r.id);
    }
}

// Copies the station's entries by value, so the rows keep the state of this moment; Actueel
// fetches the present state before a copy. A null entry gets neither a record nor a row, which
// keeps the indexes equal.
void Tf_ecsy::VulRechts() {
  if (!com_) return;
  std::vector<ToviComm::PEcosLoc> locs;
  com_->EcosGeefLocs(&locs);
  for (const ToviComm::PEcosLoc l : locs) {
    if (!l) continue;
    rechts_.push_back({l->Id, l->Adres, l->Naam, l->Protocol});
    lst_digitaal->addItem(EcsyQ(EcsyNummer(l->Id) + ": " + l->Naam));
  }
}

// Removes a row from a widget and its vector in one go, so the row numbers keep matching; -1
// leaves that side alone.
void Tf_ecsy::VerwijderRij(int Links, int Rechts) {
  if (Links >= 0 && Links < static_cast<int>(links_.size())) {
    // takeItem hands ownership of the item to the caller, hence the delete.
    delete lst_zorvalen->takeItem(Links);
    links_.erase(links_.begin() + Links);
  }
  if (Rechts >= 0 && Rechts < static_cast<int>(rechts_.size())) {
    delete lst_digitaal->takeItem(Rechts);
    rechts_.erase(rechts_.begin() + Rechts);
  }
}

// Selects a row without sending signals. Any row outside the list, such as -1 for no partner
// found, clears both the current row and the selection.
void Tf_ecsy::KiesRij(QListWidget* Lijst, int Rij) {
  if (!Lijst) return;
  const QSignalBlocker stil(Lijst);
  if (Rij < 0 || Rij >= Lijst->count()) {
    Lijst->setCurrentRow(-1);
    Lijst->clearSelection();
  } else {
    Lijst->setCurrentRow(Rij);
  }
}

// The record belongs to links_ and is gone after the next comparison, so an action that still
// needs it afterwards has to copy it.
TKopRec* Tf_ecsy::GekozenLinks() const {
  const int r = lst_zorvalen->currentRow();
  return r >= 0 && r < static_cast<int>(links_.size()) ? links_[static_cast<size_t>(r)].get() : nullptr;
}

// Points into rechts_ itself, so any removal or refill of that vector makes it invalid.
const TCentraleLoc* Tf_ecsy::GekozenRechts() const {
  const int r = lst_digitaal->currentRow();
  return r >= 0 && r < static_cast<int>(rechts_.size()) ? &rechts_[static_cast<size_t>(r)] : nullptr;
}

// Looks up the object number and address as they are in the record now, not as in the row's text.
// When the record is gone it returns false and leaves both outputs untouched.
bool Tf_ecsy::GeefNummers(const TKopRec& Kop, int32_t& EcosId, int& Adres) const {
  switch (Kop.Soort) {
    case 0:
    case 1:
      if (const u_varfil::TFileLoko* r = EcsyZoek(u_varfil::LijstLoko, Kop.Gegevens)) {
        EcosId = Kop.Soort == 0 ? r->ecosid : r->EcosIdExtra;
        Adres = Kop.Soort == 0 ? r->decodernr : r->DecoderNrExtra;
        return true;
      }
      return false;
    case 2:
      if (const u_varfil::TFileStuu* r = EcsyZoek(u_varfil::LijstStuu, Kop.Gegevens)) {
        EcosId = r->ecosid;
        Adres = r->adres;
        return true;
      }
      return false;
    case 3:
      if (const u_varfil::TFileHand* r = EcsyZoek(u_varfil::LijstHand, Kop.Gegevens)) {
        EcosId = r->ecosid;
        Adres = r->adres;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Number and address must both match: Zorvalen entry 1000 with address 3 has no partner in station
// entry 1000 with address 5. The first match counts, and -1 means none.
int Tf_ecsy::ZoekRechts(const TKopRec& Kop) const {
  int32_t id = 0;
  int adres = 0;
  if (!GeefNummers(Kop, id, adres)) return -1;
  for (size_t i = 0; i < rechts_.size(); ++i)
    if (rechts_[i].Id == id && rechts_[i].Adres == adres) return static_cast<int>(i);
  return -1;
}

// The reverse of ZoekRechts, with the same double condition. The outputs are reset for each row,
// and a row whose record is gone can never match.
int Tf_ecsy::ZoekLinks(const TCentraleLoc& Loc) const {
  for (size_t i = 0; i < links_.size(); ++i) {
    int32_t id = 0;
    int adres = 0;
    if (GeefNummers(*links_[i], id, adres) && id == Loc.Id && adres == Loc.Adres) return static_cast<int>(i);
  }
  return -1;
}

// Compares as text, so an entry "07" in the ini file does not match address 7.
bool Tf_ecsy::IsGenegeerd(int Adres) const {
  return std::find(NegeerLijst.begin(), NegeerLijst.end(), EcsyNummer(Adres)) != NegeerLijst.end();
}

// Looks the entry up again by object number, since it may have changed or vanished after the list
// was built. On false the callers copy nothing.
bool Tf_ecsy::Actueel(const TCentraleLoc& Regel, TCentraleLoc& Nu) const {
  if (!com_) return false;
  const ToviComm::PEcosLoc l = com_->EcosZoekLocOpId(Regel.Id, false);
  if (!l) return false;
  Nu = {l->Id, l->Adres, l->Naam, l->Protocol};
  return true;
}

// Leaves TypeId unchanged when nothing valid is chosen. The check against Count guards the lookup
// if box and list differ in length.
bool Tf_ecsy::GekozenTreintype(int32_t& TypeId) const {
  const int i = cmb_treintype->currentIndex();
  if (i < 0 || !u_varfil::LijstType || i >= u_varfil::LijstType->Count()) return false;
  TypeId = u_varfil::LijstType->Records(i)->id;
  return true;
}

// ---- Showing ----

void Tf_ecsy::ToonLeeg(bool Links) {
  if (Links) {
    for (QLineEdit* e : {edt_zorv_naam, edt_zorv_prot, edt_zorv_ecosid, edt_zorv_soort, edt_zorv_adres})
      e->setText(QStringLiteral("?"));
  } else {
    for (QLineEdit* e : {edt_ecos_naam, edt_ecos_prot, edt_ecos_ecosid, edt_ecos_adres}) e->setText(QStringLiteral("?"));
  }
}

void Tf_ecsy::ToonProgramma() {
  const TKopRec* kop = GekozenLinks();
  if (!kop) {
    ToonLeeg(true);
    return;
  }
  std::string naam, prot, ecosid, adres, soort;
  // Without a station object the raw code is shown, on this side as in ToonCentrale, so the two
  // texts remain comparable.
  auto omschrijving = [this](const std::string& code) { return com_ ? com_->GeefStapOmschrijving(code) : code; };
  bool gevonden = false;
  switch (kop->Soort) {
    case 0:
    case 1:
      if (const u_varfil::TFileLoko* r = EcsyZoek(u_varfil::LijstLoko, kop->Gegevens)) {
        gevonden = true;
        if (kop->Soort == 0) {
          naam = r->kortoms;
          ecosid = EcsyNummer(r->ecosid);
          adres = EcsyNummer(r->decodernr);
        } else {
          // The record has no name for its second decoder, so it is taken from the row text after
          // the first ": ". For "1005: 4 functies/12" the mark is found at 4 and the name starts
          // at 6.
          const size_t p = kop->Tekst.find(": ");
          naam = p == std::string::npos ? kop->Tekst : kop->Tekst.substr(p + 2);
          ecosid = EcsyNummer(r->EcosIdExtra);
          adres = EcsyNummer(r->DecoderNrExtra);
        }
        prot = omschrijving(r->stapid);
        soort = "Locomotief";
      }
      break;
    case 2:
      if (const u_varfil::TFileStuu* r = EcsyZoek(u_varfil::LijstStuu, kop->Gegevens)) {
        gevonden = true;
        naam = r->omschrijving;
        prot = omschrijving(r->stapid);
        ecosid = EcsyNummer(r->ecosid);
        adres = EcsyNummer(r->adres);
        soort = "Stuurstand";
      }
      break;
    case 3:
      if (const u_varfil::TFileHand* r = EcsyZoek(u_varfil::LijstHand, kop->Gegevens)) {
        gevonden = true;
        naam = r->omschrijving;
        prot = omschrijving(r->stapid);
        ecosid = EcsyNummer(r->ecosid);
        adres = EcsyNummer(r->adres);
        soort = "Handregelaar";
      }
      break;
    default:
      break;
  }
  // Reached when the record disappeared after the list was built, or for an unknown Soort.
  if (!gevonden) naam = prot = ecosid = adres = soort = "Fout!!";
  if (naam.size() > kEcsyNaamLengte) naam.resize(kEcsyNaamLengte);
  edt_zorv_naam->setText(EcsyQ(naam));
  edt_zorv_prot->setText(EcsyQ(prot));
  edt_zorv_ecosid->setText(EcsyQ(ecosid));
  edt_zorv_soort->setText(EcsyQ(soort));
  edt_zorv_adres->setText(EcsyQ(adres));
}

void Tf_ecsy::ToonCentrale() {
  const TCentraleLoc* loc = GekozenRechts();
  if (!loc) {
    ToonLeeg(false);
    return;
  }
  edt_ecos_naam->setText(EcsyQ(loc->Naam));
  edt_ecos_prot->setText(EcsyQ(com_ ? com_->GeefStapOmschrijving(loc->Protocol) : loc->Protocol));
  edt_ecos_ecosid->setText(EcsyQ(EcsyNummer(loc->Id)));
  edt_ecos_adres->setText(EcsyQ(EcsyNummer(loc->Adres)));
}

// Shows the selected row and, when linking, selects its partner on the other side. Without linking
// the other list keeps its own selection, which lets the operator pair two rows by hand and
// synchronise them. KiesRij does not call the other handler, so the two do not chase each other.
void Tf_ecsy::lst_zorvalenClick() {
  ToonProgramma();
  if (chk_autokoppel->isChecked() || Koppelen) {
    const TKopRec* kop = GekozenLinks();
    KiesRij(lst_digitaal, kop ? ZoekRechts(*kop) : -1);
    ToonCentrale();
  }
  ZetKnoppen();
}

void Tf_ecsy::lst_digitaalClick() {
  ToonCentrale();
  if (chk_autokoppel->isChecked() || Koppelen) {
    const TCentraleLoc* loc = GekozenRechts();
    KiesRij(lst_zorvalen, loc ? ZoekLinks(*loc) : -1);
    ToonProgramma();
  }
  ZetKnoppen();
}

// Adding needs a selection on one side only, since with both chosen there is already a
// counterpart; synchronising needs both. The whole-list buttons look only at whether their list
// has rows.
void Tf_ecsy::ZetKnoppen() {
  const bool links = GekozenLinks() != nullptr;
  const TCentraleLoc* rechts = GekozenRechts();
  but_zorvtoecosadd->setEnabled(links && !rechts);
  but_ecostozorvadd->setEnabled(rechts && !links);
  // An MFX entry can be copied to Zorvalen but is not overwritten in the station with this button.
  but_zorvtoecossync->setEnabled(links && rechts && rechts->Protocol != "MFX");
  but_ecostozorvsync->setEnabled(links && rechts);
  but_alltozorv->setEnabled(lst_digitaal->count() > 0);
  but_ecosdel->setEnabled(lst_digitaal->count() > 0);
  but_alltoecos->setEnabled(lst_zorvalen->count() > 0);
  but_negeeradres->setEnabled(rechts && !links);
}

void Tf_ecsy::but_refreshClick() { Vergelijk(); }

void Tf_ecsy::chk_toonalleenverschillenClick() { Vergelijk(); }

void Tf_ecsy::chk_autokoppelClick() {
  if (chk_autokoppel->isChecked()) {
    // On switching on, the left selection leads and the right one follows it.
    lst_zorvalenClick();
  } else {
    KiesRij(lst_zorvalen, -1);
    KiesRij(lst_digitaal, -1);
  }
}

// ---- Copying ----

void Tf_ecsy::ZetInCentrale(const TKopRec& Kop, uint16_t Id) {
  if (!com_) return;
  switch (Kop.Soort) {
    case 0:
    case 1: {
      u_varfil::TFileLoko* r = EcsyZoek(u_varfil::LijstLoko, Kop.Gegevens);
      if (!r) return;
      const bool tweede = Kop.Soort == 1;
      // A reference, so that the assignment below lands in the right field of the record for
      // either decoder.
      int32_t& nummer = tweede ? r->EcosIdExtra : r->ecosid;
      // For Id 0 the record is written even when its number already was 0, because the active mark
      // set by the caller or here must be saved too.
      if (Id != nummer || Id == 0) {
        nummer = Id;
        if (!tweede) r->actief = true;
        u_varfil::SchrijfLoko(r);
      }
      // An open locomotive row keeps its own copy of the number, which has to change along with
      // the record.
      if (u_lok::TLokRij* rij = ZoekLokRij(r->id)) (tweede ? rij->EcosId2 : rij->EcosId) = Id;
      if (tweede)
        com_->EcosMaakLoc(Id, r->DecoderNrExtra, "4 functies/" + EcsyNummer(r->decodernr), r->stapid, Id != 0);
      else
        com_->EcosMaakLoc(Id, r->decodernr, r->kortoms, r->stapid, Id != 0);
      break;
    }
    case 2: {
      u_varfil::TFileStuu* r = EcsyZoek(u_varfil::LijstStuu, Kop.Gegevens);
      if (!r) return;
      // The number is the only field changed here, so the record is saved only when it differs;
      // the same goes for hand controllers below.
      if (Id != r->ecosid) {
        r->ecosid = Id;
        u_varfil::SchrijfStuu(r);
      }
      com_->EcosMaakLoc(Id, r->adres, r->omschrijving, r->stapid, Id != 0);
      break;
    }
    case 3: {
      u_varfil::TFileHand* r = EcsyZoek(u_varfil::LijstHand, Kop.Gegevens);
      if (!r) return;
      if (Id != r->ecosid) {
        r->ecosid = Id;
        u_varfil::SchrijfHand(r);
      }
      com_->EcosMaakLoc(Id, r->adres, r->omschrijving, r->stapid, Id != 0);
      break;
    }
    default:
      break;
  }
}

// Copies a station entry into Zorvalen. Without Kop a new locomotive is made; otherwise the record
// behind that row is overwritten, including its object number, so that both sides pair up at the
// next comparison.
void Tf_ecsy::NeemOver(const TCentraleLoc& Loc, const TKopRec* Kop) {
  if (!Kop || Kop->Soort == 0) {
    u_varfil::TFileLoko* r = nullptr;
    if (!Kop) {
      // Stays 0 if no type is chosen; both actions that can create a locomotive check the choice
      // first.
      int32_t type = 0;
      GekozenTreintype(type);
      r = u_varfil::LeesLoko("");
      if (!r) return;
      r->naam = Loc.Naam;
      r->TypeID = type;
      r->elektrisch = chk_elektrisch->isChecked();
      r->actief = true;
    } else {
      r = EcsyZoek(u_varfil::LijstLoko, Kop->Gegevens);
      if (!r) return;
    }
    // Shared by new and existing locomotives. For an existing one naam, train type and the
    // electric mark keep their values; only these four fields come from the station.
    r->kortoms = Loc.Naam;
    r->stapid = Loc.Protocol;
    r->decodernr = static_cast<uint16_t>(Loc.Adres);
    r->ecosid = Loc.Id;
    u_varfil::SchrijfLoko(r);
    WerkLokRijBij(r);
    return;
  }
  if (Kop->Soort == 2) {
    u_varfil::TFileStuu* r = EcsyZoek(u_varfil::LijstStuu, Kop->Gegevens);
    if (!r) return;
    r->omschrijving = Loc.Naam;
    r->stapid = Loc.Protocol;
    r->adres = static_cast<uint16_t>(Loc.Adres);
    r->ecosid = Loc.Id;
    u_varfil::SchrijfStuu(r);
    VulStuurstanden();
  } else if (Kop->Soort == 3) {
    u_varfil::TFileHand* r = EcsyZoek(u_varfil::LijstHand, Kop->Gegevens);
    if (!r) return;
    // The protocol is not taken over for a hand controller, unlike for a cab car.
    r->omschrijving = Loc.Naam;
    r->adres = static_cast<uint16_t>(Loc.Adres);
    r->ecosid = Loc.Id;
    u_varfil::SchrijfHand(r);
    VulHandregelaars();
  }
  // A second decoder takes nothing over.
}

// ---- Single actions ----

void Tf_ecsy::but_zorvtoecosaddClick() {
  VoerUit([this] {
    const TKopRec* gekozen = GekozenLinks();
    if (!gekozen) return;
    const TKopRec kop = *gekozen;  // the list is rebuilt below
    if (kop.Soort <= 1) {
      u_varfil::TFileLoko* r = EcsyZoek(u_varfil::LijstLoko, kop.Gegevens);
      if (!r) return;
      // Set before ZetInCentrale, which saves the record, so the mark is written with it.
      r->actief = true;
      ZetInCentrale(kop, 0);
      // Looked up again by id instead of relying on the pointer from before the record was
      // written.
      if ((r = EcsyZoek(u_varfil::LijstLoko, kop.Gegevens))) WerkLokRijBij(r);
    } else {
      if (kop.Soort == 2) {
        if (u_varfil::TFileStuu* s = EcsyZoek(u_varfil::LijstStuu, kop.Gegevens)) s->ecosid = 0;
      } else if (u_varfil::TFileHand* h = EcsyZoek(u_varfil::LijstHand, kop.Gegevens)) {
        h->ecosid = 0;
      }
      ZetInCentrale(kop, 0);
      // Cab cars and hand controllers pause twice, 500 ms before the linking request and 500 ms
      // after it; a locomotive pauses only once.
      if (!Pauzeer(kEcsyActiePauzeMs)) return;
      ZetEcosKoppelen();
    }
    if (!Pauzeer(kEcsyActiePauzeMs)) return;
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_ecostozorvaddClick() {
  VoerUit([this] {
    const TCentraleLoc* gekozen = GekozenRechts();
    if (!gekozen) return;
    int32_t type = 0;
    // Checked before anything is copied, as NeemOver would otherwise create the locomotive with
    // type 0.
    if (!GekozenTreintype(type)) {
      platform::ToonMelding(
          "Voor aanmaken van locomotief eerst nog kiezen welk treintype de locomotief in Zorvalen moet krijgen!");
      cmb_treintype->setFocus();
      return;
    }
    TCentraleLoc nu;
    // If the entry has vanished from the station nothing is created, but the comparison below
    // still runs and removes the stale row.
    if (Actueel(*gekozen, nu)) NeemOver(nu, nullptr);
    if (!Pauzeer(kEcsyActiePauzeMs)) return;
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_zorvtoecossyncClick() {
  VoerUit([this] {
    const TKopRec* kop = GekozenLinks();
    const TCentraleLoc* gekozen = GekozenRechts();
    if (!kop || !gekozen) return;
    TCentraleLoc nu;
    // Uses the number of the entry as it is in the station now, so that entry is overwritten. The
    // row is passed as a copy, independent of links_.
    if (Actueel(*gekozen, nu)) ZetInCentrale(TKopRec(*kop), nu.Id);
    if (!Pauzeer(kEcsyActiePauzeMs)) return;
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_ecostozorvsyncClick() {
  VoerUit([this] {
    const TKopRec* kop = GekozenLinks();
    const TCentraleLoc* gekozen = GekozenRechts();
    if (!kop || !gekozen) return;
    TCentraleLoc nu;
    if (Actueel(*gekozen, nu)) NeemOver(nu, kop);
    if (!Pauzeer(kEcsyActiePauzeMs)) return;
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_negeeradresClick() {
  VoerUit([this] {
    const TCentraleLoc* gekozen = GekozenRechts();
    if (!gekozen) return;
    // What is ignored is the address, not the object number, so every station entry with this
    // address is covered. The test keeps duplicates out; FormDestroy does the saving.
    if (!IsGenegeerd(gekozen->Adres)) NegeerLijst.push_back(EcsyNummer(gekozen->Adres));
    but_cleanlijst->setEnabled(true);
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_cleanlijstClick() {
  VoerUit([this] {
    NegeerLijst.clear();
    // The comparison may wait for the station, so the window can be gone before the button is
    // switched off.
    QPointer<Tf_ecsy> zelf(this);
    VergelijkIntern(true);
    if (zelf && !vernietigd_) but_cleanlijst->setEnabled(false);
  });
}

// ---- Whole-list actions ----

namespace {

// The progress window of a whole-list action: one stage of Aantal steps,
// hidden again at the end, also when the action ends early.
class EcsyVoortgang {
 public:
  // Without a progress window all methods do nothing, so the actions need no check of their own.
  explicit EcsyVoortgang(int aantal) {
    if (!u_f_perc::f_perc) return;
    u_f_perc::f_perc->ZetAantalStappen(1);
    u_f_perc::f_perc->StartStap(aantal);
  }
  // Being a destructor, it also runs when a lost link leaves the action with an exception.
  ~EcsyVoortgang() {
    if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
  }
  void Stap() {
    if (u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
  }
  EcsyVoortgang(const EcsyVoortgang&) = delete;
  EcsyVoortgang& operator=(const EcsyVoortgang&) = delete;
};

}  // namespace

// Sends every row on the left to the station, waits until all of it is out, fetches the new list
// and compares again. A close during any pause or wait ends it there, without saving or comparing.
void Tf_ecsy::AllesNaarCentrale() {
  if (!com_) return;
  QPointer<Tf_ecsy> zelf(this);
  bool gekomen = true;
  {
    // The block around this object ends before the message and the comparison, so the progress
    // window is hidden by then.
    EcsyVoortgang voortgang(static_cast<int>(links_.size()));
    com_->EcosStelLocLijstUit();
    for (int i = 0; i < static_cast<int>(links_.size()); ++i) {
      KiesRij(lst_zorvalen, i);
      lst_zorvalenClick();
      // Copied because the pause below handles events, which may rebuild links_. For the same
      // reason the loop reads the size again in each round.
      const TKopRec kop = *links_[static_cast<size_t>(i)];
      int32_t id = 0;
      int adres = 0;
      GeefNummers(kop, id, adres);
      ZetInCentrale(kop, GekozenRechts() ? static_cast<uint16_t>(id) : 0);
      if (kop.Soort <= 1)
        if (u_varfil::TFileLoko* r = EcsyZoek(u_varfil::LijstLoko, kop.Gegevens)) WerkLokRijBij(r);
      voortgang.Stap();
      if (!Pauzeer(kEcsyRegelPauzeMs)) return;
    }
    // The commands have to be out before the list is requested, otherwise it could lack entries
    // that were just made.
    if (WachtOpCentrale(false) == TWacht::Afgebroken) return;
    if (!VraagLocLijst(gekomen)) return;
    u_varfil::SchrijfAlleLoko();
    ZetEcosKoppelen();
  }
  if (!gekomen) platform::ToonMelding(kEcsyGeenLijst);
  // If the list did not come, the comparison uses what is in memory and does not ask again.
  if (zelf && !vernietigd_) VergelijkIntern(gekomen);
}

// Deletes the station entries that have no partner in Zorvalen, apart from ignored addresses. An
// entry with a known object number but a different address has no partner and is deleted as well.
void Tf_ecsy::VerwijderOngekoppeld() {
  if (!com_) return;
  bool gekomen = true;
  {
    EcsyVoortgang voortgang(static_cast<int>(rechts_.size()));
    com_->EcosStelLocLijstUit();
    // Forces the partner lookup whatever the checkbox says; an empty left selection then really
    // means that no row matches.
    Koppelen = true;
    for (int i = 0; i < static_cast<int>(rechts_.size()); ++i) {
      KiesRij(lst_digitaal, i);
      lst_digitaalClick();
      const TCentraleLoc loc = rechts_[static_cast<size_t>(i)];
      // Only the station gets the command; rechts_ stays as it is until the comparison, so the
      // loop can run forwards without skipping rows.
      if (!GekozenLinks() && !IsGenegeerd(loc.Adres)) com_->EcosVerwijderLoc(loc.Id);
      voortgang.Stap();
      if (!Pauzeer(kEcsyRegelPauzeMs)) return;
    }
    Koppelen = false;
    if (WachtOpCentrale(false) == TWacht::Afgebroken) return;
    if (!VraagLocLijst(gekomen)) return;
  }
  if (!gekomen) platform::ToonMelding(kEcsyGeenLijst);
  VergelijkIntern(gekomen);
}

void Tf_ecsy::but_alltoecosClick() {
  VoerUit([this] { AllesNaarCentrale(); });
}

void Tf_ecsy::but_alltozorvClick() {
  VoerUit([this] {
    int32_t type = 0;
    // Asked before the loop, because any row without a partner becomes a new locomotive and needs
    // a type.
    if (!GekozenTreintype(type)) {
      platform::Bericht("Er is nog geen default treintype geselecteerd!", platform::BerichtSoort::Fout, platform::mbOK);
      cmb_treintype->setFocus();
      return;
    }
    {
      EcsyVoortgang voortgang(static_cast<int>(rechts_.size()));
      for (int i = 0; i < static_cast<int>(rechts_.size()); ++i) {
        KiesRij(lst_digitaal, i);
        lst_digitaalClick();
        TCentraleLoc nu;
        // Entries that have left the station since the list was built are skipped.
        if (Actueel(rechts_[static_cast<size_t>(i)], nu)) NeemOver(nu, GekozenLinks());
        voortgang.Stap();
        if (!Pauzeer(kEcsyRegelPauzeMs)) return;
      }
    }
    VergelijkIntern(true);
  });
}

void Tf_ecsy::but_ecosdelClick() {
  VoerUit([this] { VerwijderOngekoppeld(); });
}

// Deleting comes before adding, and the comparison that ends the first step gives the second one
// fresh lists. A lost link in either step leaves through VoerUit, so the message of success is not
// shown.
void Tf_ecsy::but_uitvoerenClick() {
  VoerUit([this] {
    QPointer<Tf_ecsy> zelf(this);
    VerwijderOngekoppeld();
    // The first step returns nothing, so this is the only way to see that the window was closed or
    // destroyed during it.
    if (!zelf || vernietigd_ || afgebroken_) return;
    AllesNaarCentrale();
    if (!zelf || vernietigd_ || afgebroken_) return;
    platform::ToonMelding("Synchronisatie is uitgevoerd. Gegevens worden opnieuw vergeleken.");
    VergelijkIntern(true);
    if (!zelf || vernietigd_) return;
    // The same condition as in FormShow, needed again because the lists were rebuilt.
    but_uitvoeren->setEnabled(lst_zorvalen->count() > 0 || lst_digitaal->count() > 0);
  });
}

}  // namespace u_f_ecsy
