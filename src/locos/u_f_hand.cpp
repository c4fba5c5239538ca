/*
 * Maintains the hand controller records in a form built on Tf_childini. The constructor builds the
 * fields, ActieToonWindow fills the lists that depend on the digital system, ToonGegevens copies a
 * record to the fields, and VerwerkRecord checks the fields and writes them back. Controller type
 * and F1 action decide which fields are open; the Tag property of a widget holds the outcome, 1
 * for open and 2 for closed. While vullen_ is set the change handler does nothing, so code can
 * fill fields undisturbed. A new record belongs to nieuw_ until saving moves it into LijstHand.
 */
#include "u_f_hand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_lokhulp.h"
#include "u_lokecos.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"
#include "wm.h"

namespace u_f_hand {

using u_f_childini::kStatusBladeren;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_lokhulp::Trim;
using u_varfil::TFileHand;
namespace sys = u_systemen;

namespace {

// The position in this list is the value stored in handtype, and the code compares with the bare
// numbers 0 to 3, so the order must not change.
const char* const kTypes[] = {"Digitaal systeem", "HCCM IO-kaart", "Gamepoort (KbW)", "4/5 Bezetmeldingangen"};
// The position is stored in hccmuitgang. Position 0 means no choice, which VerwerkRecord refuses
// for type 1.
const char* const kHccm[] = {"N.v.t.", "Nr. 1 op pennen: 1,3,5,7", "Nr. 2 op pennen: 2,4,6,8",
                             "Nr. 3 op pennen: 9,11,13,15", "Nr. 4 op pennen: 10,12,14,16"};
// The position is stored in f1actie. Some positions have rules of their own: 1 is refused for type
// 0, 5 needs a van/naar connection, and 6 needs the extended version.
const char* const kF1[] = {"N.v.t.",
                           "Licht aan/uit",
                           "Noodstop locomotief",
                           "Ontkoppelrail",
                           "Stopophef",
                           "Start automatisch rijden",
                           "Volgende actie handmatige route",
                           "Ontkoppelfuncties locomotief",
                           "Einde aankoppelen dubbeltractie"};
// Used in the messages of VerwerkRecord; the order must equal that of cmb_bzt.
const char* const kBztNamen[] = {"rijden", "remmen", "shift", "stoppen", "actieknop"};

// Tag starts at 1, so a new combo counts as an open field until ZetInvoerVelden decides otherwise.
QComboBox* HandCombo(QWidget* ouder, const char* naam) {
  auto* c = new QComboBox(ouder);
  c->setObjectName(naam);
  c->setProperty("Tag", 1);
  return c;
}

}  // namespace

Tf_hand::Tf_hand(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_hand");
  // Both station questions are replaceable function members. The defaults look up the main window
  // and its connection again at each call, so no pointer is kept that could outlive them.
  VerbindingOke = [] {
    ToviComm::TToviCom* c = u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr;
    return c && c->GetVerbindingOke();
  };
  // Returns 0 when the number of steps can't be told: no connection object, or a first status byte
  // of 0. ControleerStappenIB takes 0 as nothing to compare.
  LeesStappen = [](uint16_t Adres) {
    ToviComm::TToviCom* c = u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr;
    if (!c) return 0;
    std::array<uint8_t, 5> status{};
    c->IBVraagLocStatus(Adres, status);
    if (status[0] == 0) return 0;
    // A count of -128 (0x80) is 28 steps.
    return status[4] == 0x80 ? 28 : static_cast<int>(status[4]);
  };
  setWindowTitle(platform::NaarQString("Onderhouden handregelaar(s)"));
  TabelNaam = "handregelaar";
  ZetPaneelBreedte(360);
  auto* vorm = new QFormLayout(tab_algemeen);
  edi_omschrijving = new QLineEdit(tab_algemeen);
  edi_omschrijving->setObjectName("edi_omschrijving");
  edi_omschrijving->setProperty("Tag", 1);
  u_lokhulp::ZetTypLimiet(edi_omschrijving, 30);
  vorm->addRow(platform::NaarQString("&Omschrijving"), edi_omschrijving);
  cmb_handtype = HandCombo(tab_algemeen, "cmb_handtype");
  for (const char* t : kTypes) cmb_handtype->addItem(platform::NaarQString(t));
  vorm->addRow(platform::NaarQString("&Type regelaar"), cmb_handtype);
  lbl_adres = new QLabel(platform::NaarQString("&Adres"), tab_algemeen);
  spn_adres = new QSpinBox(tab_algemeen);
  spn_adres->setObjectName("spn_adres");
  spn_adres->setProperty("Tag", 1);
  spn_adres->setRange(0, 9999);
  vorm->addRow(lbl_adres, spn_adres);
  lbl_stap = new QLabel(platform::NaarQString("Aa&ntal stappen"), tab_algemeen);
  cmb_stap = HandCombo(tab_algemeen, "cmb_stap");
  vorm->addRow(lbl_stap, cmb_stap);
  cmb_hccmuitgang = HandCombo(tab_algemeen, "cmb_hccmuitgang");
  for (const char* t : kHccm) cmb_hccmuitgang->addItem(platform::NaarQString(t));
  vorm->addRow(platform::NaarQString("&HCCM ingang"), cmb_hccmuitgang);
  cmb_f1actie = HandCombo(tab_algemeen, "cmb_f1actie");
  for (const char* t : kF1) cmb_f1actie->addItem(platform::NaarQString(t));
  vorm->addRow(platform::NaarQString("Actie &F1 / Knop"), cmb_f1actie);
  cmb_vannaar = HandCombo(tab_algemeen, "cmb_vannaar");
  vorm->addRow(platform::NaarQString("Start &van / naar"), cmb_vannaar);
  // Pairs of object name and caption. The order fixes what cmb_bzt[0] to cmb_bzt[4] mean, and with
  // that the order of the numbers in the ingangen field.
  const char* bztNamen[5][2] = {{"cmb_bzt_rijden", "&Rijden"},
                                {"cmb_bzt_remmen", "Re&mmen"},
                                {"cmb_bzt_shift", "&Shift"},
                                {"cmb_bzt_stop", "Sto&ppen"},
                                {"cmb_bzt_knop", "A&ctieknop"}};
  for (size_t i = 0; i < 5; ++i) {
    cmb_bzt[i] = HandCombo(tab_algemeen, bztNamen[i][0]);
    vorm->addRow(platform::NaarQString(bztNamen[i][1]), cmb_bzt[i]);
  }
  chk_begrensmaxsnel = new QCheckBox(platform::NaarQString("&Begrens maximum snelheid"), tab_algemeen);
  chk_begrensmaxsnel->setObjectName("chk_begrensmaxsnel");
  chk_begrensmaxsnel->setProperty("Tag", 1);
  vorm->addRow(chk_begrensmaxsnel);
  rbt_kbwgr1 = new QRadioButton(platform::NaarQString("Groep &1"), tab_algemeen);
  rbt_kbwgr1->setObjectName("rbt_kbwgr1");
  rbt_kbwgr2 = new QRadioButton(platform::NaarQString("Groep &2"), tab_algemeen);
  rbt_kbwgr2->setObjectName("rbt_kbwgr2");
  chk_kbwdrukricht = new QCheckBox(platform::NaarQString("Richtings&knop is drukknop"), tab_algemeen);
  chk_kbwdrukricht->setObjectName("chk_kbwdrukricht");
  for (QWidget* w : std::initializer_list<QWidget*>{rbt_kbwgr1, rbt_kbwgr2, chk_kbwdrukricht}) {
    w->setProperty("Tag", 1);
    vorm->addRow(w);
  }
  // Connected only after the fields exist: adding the first item to an empty combo already changes
  // its index, and the handler would then reach widgets not yet made.
  connect(cmb_handtype, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_handtypeChange(); });
  connect(cmb_f1actie, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_handtypeChange(); });
}

Tf_hand::~Tf_hand() = default;

void Tf_hand::InitGegevens() {
  TabelCode = "hand";
  VeldLijst =
      "omschrijving,,handtype,,f1actie,,vannaar,,adres,r,stapid,,hccmuitgang,,rijden,,remmen,,shift,,stoppen,,actie,,"
      "begrensmaxsnel,,kbwgroep,r,kbwdrukricht,";
  Tf_childini::InitGegevens();
}

// Refills what depends on the digital system, with vullen_ set because clearing and filling the
// combos changes their index. The base runs last, when the lists in which ToonGegevens looks up
// its values are complete.
void Tf_hand::ActieToonWindow() {
  vullen_ = true;
  const uint8_t s = u_varia::DigitaalSysteem;
  lbl_stap->setText(platform::NaarQString(u_varia::StapIdIsDecoderSoort ? "S&oort decoder" : "Aa&ntal stappen"));
  // For this system the field holds a controller number from 0 to 8 instead of a decoder address,
  // hence the other caption.
  if (s == sys::kEditsPro) {
    spn_adres->setRange(0, 8);
    lbl_adres->setText(platform::NaarQString("Nummer regel&aar"));
  } else {
    U_basis::MaxDecoderAdres(spn_adres, 0);
    // Set after the helper, so that 0 can be entered: WisNietBewerkbaar uses 0 for an address that
    // does not apply.
    spn_adres->setMinimum(0);
    lbl_adres->setText(platform::NaarQString("&Adres"));
  }
  cmb_stap->clear();
  if (s != sys::kEcos && u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal)
    for (const auto& f : u_f_mdi::f_mdi->com_digitaal->StappenLijst())
      cmb_stap->addItem(platform::NaarQString(f->Omschrijving), QString::fromStdString(f->Code));
  // Remembers whether the steps field may open at all. With ECoS, or with an empty list, it stays
  // closed; ZetInvoerVelden combines this with the controller type.
  stapTag_ = s != sys::kEcos && cmb_stap->count() > 0 ? 1 : 2;
  std::vector<std::string> nummers;
  if (u_varfil::LijstBztm) u_prcfil::BepaalBezetmeldingsNummers(s, &nummers, 0, false);
  for (QComboBox* c : cmb_bzt) {
    c->clear();
    // This entry takes index 0 in each of the five combos, so an index of 0 or lower means that no
    // detection number is chosen.
    c->addItem(platform::NaarQString("N.v.t."), -1);
    for (const std::string& n : nummers) c->addItem(platform::NaarQString(n), u_prcfil::BezetNaarNummer(n));
  }
  VulVanNaar();
  vullen_ = false;
  Tf_childini::ActieToonWindow();
}

// Rebuilds the list of block connections and keeps the choice by its key, not by its index,
// because the connections can have moved. If the key is gone, findData gives -1 and nothing is
// selected.
void Tf_hand::VulVanNaar() {
  const QString gekozen = cmb_vannaar->currentData().toString();
  QSignalBlocker stil(cmb_vannaar);
  cmb_vannaar->clear();
  if (u_f_mdi::f_mdi)
    for (const auto& item : u_f_mdi::f_mdi->VanNaarLijst)
      if (item.rec)
        cmb_vannaar->addItem(platform::NaarQString(std::to_string(item.rec->BlokNrVan) + " -> " +
                                                   std::to_string(item.rec->BlokNrNaar)),
                             QString::fromStdString(item.rec->sleutel));
  cmb_vannaar->setCurrentIndex(cmb_vannaar->findData(gekozen));
}

// Derives the Tag of the fields from type and F1 action, then lets the base go on with it. For
// example, type 2 with F1 action 5 opens the address-free group fields and the van/naar list,
// while type 1 closes the F1 action and opens the HCCM input.
void Tf_hand::ZetInvoerVelden() {
  // Without a selection the index is -1; it then counts as type 0.
  const int type = std::max(0, cmb_handtype->currentIndex());
  const bool ecos = u_varia::DigitaalSysteem == sys::kEcos;
  cmb_stap->setProperty("Tag", type == 0 && !ecos ? stapTag_ : 2);
  spn_adres->setProperty("Tag", type <= 1 ? 1 : 2);
  cmb_hccmuitgang->setProperty("Tag", type == 1 ? 1 : 2);
  cmb_f1actie->setProperty("Tag", type == 1 ? 2 : 1);
  for (QWidget* w : std::initializer_list<QWidget*>{rbt_kbwgr1, rbt_kbwgr2, chk_kbwdrukricht})
    w->setProperty("Tag", type == 2 ? 1 : 2);
  for (QComboBox* c : cmb_bzt) c->setProperty("Tag", type == 3 ? 1 : 2);
  cmb_vannaar->setProperty("Tag", type != 1 && cmb_f1actie->currentIndex() == 5 ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  lbl_stap->setEnabled(cmb_stap->property("Tag").toInt() == 1);
}

// Relies on the Tags just set by ZetInvoerVelden, so that must run first. Closed fields get their
// neutral value, and VerwerkRecord thus doesn't store leftovers of an earlier type.
void Tf_hand::WisNietBewerkbaar() {
  // What is no longer editable is cleared.
  const bool oud = vullen_;
  // Clearing cmb_f1actie would otherwise call cmb_handtypeChange again in the middle of this work.
  // The old value is put back at the end, as a caller may have set it too.
  vullen_ = true;
  if (cmb_hccmuitgang->property("Tag").toInt() != 1) cmb_hccmuitgang->setCurrentIndex(0);
  if (cmb_stap->property("Tag").toInt() != 1) cmb_stap->setCurrentIndex(-1);
  if (spn_adres->property("Tag").toInt() != 1) spn_adres->setValue(0);
  if (cmb_f1actie->property("Tag").toInt() != 1) cmb_f1actie->setCurrentIndex(0);
  if (cmb_vannaar->property("Tag").toInt() != 1) cmb_vannaar->setCurrentIndex(-1);
  // The five combos share one Tag value, so looking at the first is enough.
  if (cmb_bzt[0]->property("Tag").toInt() != 1)
    for (QComboBox* c : cmb_bzt) c->setCurrentIndex(0);
  vullen_ = oud;
}

// Serves both the type and the F1 action. The first pass sets the Tags, the clearing goes by them,
// and the second pass works out the fields again from the values left after clearing. While
// browsing nothing is cleared, so the shown record keeps its values on screen.
void Tf_hand::cmb_handtypeChange() {
  if (vullen_) return;
  ZetInvoerVelden();
  if (Status != kStatusBladeren) WisNietBewerkbaar();
  ZetInvoerVelden();
}

// Gives the reason why the record can't be changed now, or an empty string when no locomotive is
// linked to it. MagWijzigen and MagVerwijderen share this test.
std::string Tf_hand::ActiefBezwaar() const {
  const TFileHand* r = Huidig();
  if (!r || !r->Lok) return {};
  return "Handregelaar is nog actief bij locomotief (" + r->Lok->Naam + " / adres: " +
         std::to_string(r->Lok->DecoderAdres) + "). Het wijzigen of verwijderen van de handregelaar is niet toegestaan!";
}

bool Tf_hand::MagWijzigen() {
  // Asked before an edit begins (the state is still the old one) and when a
  // new or copied record is made (the state is already new or copy).
  if (Status == kStatusNieuw || Status == kStatusKopie) return true;
  const std::string bezwaar = ActiefBezwaar();
  if (bezwaar.empty()) return true;
  platform::Bericht(bezwaar, platform::BerichtSoort::Fout);
  return false;
}

// A record not yet saved can go without checks. Otherwise it must be free of a locomotive, and no
// special action of kind 6 or 7 may refer to its id; the search stops at the first one found,
// which the message names.
bool Tf_hand::MagVerwijderen() {
  const TFileHand* r = Huidig();
  if (Status == kStatusNieuw || !r) return true;
  std::string bezwaar = ActiefBezwaar();
  if (bezwaar.empty() && u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count() && bezwaar.empty(); ++i) {
      const u_varfil::TFileActi& a = *u_varfil::LijstActi->Records(i);
      if ((a.actiesoort == 6 || a.actiesoort == 7) && a.handid == r->id)
        bezwaar = "Verwijderen niet toegestaan. Komt nog voor bij speciale actie: " + Trim(a.omschrijving) + "!";
    }
  if (bezwaar.empty()) return true;
  platform::Bericht(bezwaar, platform::BerichtSoort::Fout);
  return false;
}

// For a copy the current record serves as the source. The form keeps ownership through nieuw_; the
// caller gets a plain pointer that is valid only as long as nieuw_ or, after saving, LijstHand
// holds the record.
void* Tf_hand::InsertRecord(uint8_t Soort) {
  nieuw_.reset(u_varfil::LeesHand("\x1b\x1b", Soort == kStatusKopie ? Huidig() : nullptr));
  if (nieuw_) {
    // A copy must not share the station object or the locomotive of its source; otherwise changing
    // or deleting the one would touch the other's.
    nieuw_->ecosid = 0;
    nieuw_->Lok = nullptr;
  }
  return nieuw_.get();
}

// Fills the fields from the current record, or from a default one when there is none; type and F1
// action then show no selection. Stored values above the last list position are cut off to it,
// such as a handtype of 7 to 3.
void Tf_hand::ToonGegevens() {
  vullen_ = true;
  const TFileHand leeg;
  const TFileHand* r = Huidig();
  const TFileHand& d = r ? *r : leeg;
  edi_omschrijving->setText(platform::NaarQString(d.omschrijving));
  cmb_handtype->setCurrentIndex(r ? std::min<int>(d.handtype, 3) : -1);
  spn_adres->setValue(d.adres);
  cmb_stap->setCurrentIndex(cmb_stap->findData(QString::fromStdString(d.stapid)));
  cmb_hccmuitgang->setCurrentIndex(std::min<int>(d.hccmuitgang, 4));
  cmb_f1actie->setCurrentIndex(r ? std::min<int>(d.f1actie, 8) : -1);
  cmb_vannaar->setCurrentIndex(d.f1actie == 5 ? cmb_vannaar->findData(QString::fromStdString(d.vannaar)) : -1);
  const std::vector<std::string> delen = platform::Splits(d.ingangen, ',');
  // Each combo is set by looking up the stored number in the item data. A missing part, or a
  // number no longer in the list, falls back to index 0, "N.v.t.".
  for (size_t i = 0; i < 5; ++i) {
    int plaats = 0;
    if (delen.size() == 5 && !Trim(delen[i]).empty()) {
      const std::vector<int32_t> n = u_lokhulp::LeesIds(delen[i]);
      if (!n.empty()) plaats = std::max(0, cmb_bzt[i]->findData(n[0]));
    }
    cmb_bzt[i]->setCurrentIndex(plaats);
  }
  chk_begrensmaxsnel->setChecked(d.begrensmaxsnel);
  rbt_kbwgr1->setChecked(d.kbwgroep != 2);
  rbt_kbwgr2->setChecked(d.kbwgroep == 2);
  chk_kbwdrukricht->setChecked(d.kbwdrukricht);
  vullen_ = false;
  // The handler was silent during filling, so the fields are opened and closed here when a record
  // is being edited.
  if (Status != kStatusBladeren) ZetInvoerVelden();
}

// Makes the checks first and touches the record only when they have passed, so a refused input
// leaves it as it was. After that it saves, and on failure restores the old contents.
void Tf_hand::VerwerkRecord() {
  const bool nieuw = Status == kStatusNieuw;
  TFileHand* r = nieuw ? nieuw_.get() : Huidig();
  if (!r) return;
  const int type = std::max(0, cmb_handtype->currentIndex());
  const int f1 = std::max(0, cmb_f1actie->currentIndex());
  const std::string oms = platform::NaarAnsi(edi_omschrijving->text());
  if (Trim(oms).empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  if (type == 1 && cmb_hccmuitgang->currentIndex() <= 0)
    return ToonFout("Selectie van HCCM-uitgang verplicht!", cmb_hccmuitgang);
  const std::string formaat =
      cmb_stap->currentIndex() >= 0 ? cmb_stap->currentData().toString().toStdString() : std::string();
  // A format is demanded only when the field is open and has something to choose from; with ECoS
  // the list is empty and this check falls away.
  if (type == 0 && cmb_stap->count() > 0 && cmb_stap->isEnabled() && formaat.empty())
    return ToonFout(Trim(platform::NaarAnsi(lbl_stap->text())) + " bevat ongeldige waarde!", cmb_stap);
  // For example, address 120 with a 14-step format is refused here, while address 99 with that
  // format passes.
  if (u_varia::DigitaalSysteem == sys::kLenz && type == 0 && spn_adres->value() >= 100 && !formaat.empty() &&
      u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal && u_f_mdi::f_mdi->com_digitaal->GetStapAant(formaat) < 28)
    return ToonFout("Bij adres >= 100 moet het aantal stappen minimaal 28 zijn!", cmb_stap);
  if (type == 0 && f1 == 1) {
    PageControl1->setCurrentWidget(tab_algemeen);
    return ToonFout("Van \"F1 Actie / Knop\" is de keuze \"licht aan/uit\" ongeldig bij het gekozen type handregelaar!",
                    cmb_f1actie->isEnabled() ? static_cast<QWidget*>(cmb_f1actie) : cmb_handtype);
  }
  if (f1 == 5 && cmb_vannaar->currentIndex() < 0) return ToonFout("Nog kiezen in welk blok te starten!", cmb_vannaar);
  if (f1 == 6 && !u_varia::Uitgebreid)
    return ToonFout("Deze keuze is alleen geldig in uitgebreide versie!", cmb_f1actie);
  // May itself change the chosen number of steps. It then returns false, so the user sees the new
  // value and has to save again.
  if (u_varia::DigitaalSysteem == sys::kIntellibox && type == 0 && !ControleerStappenIB(true)) {
    PageControl1->setCurrentWidget(tab_algemeen);
    cmb_stap->setFocus();
    return;
  }
  if (type == 3) {
    for (size_t i = 0; i < 4; ++i)
      if (cmb_bzt[i]->currentIndex() <= 0)
        return ToonFout("Bezetmeldnummer voor " + std::string(kBztNamen[i]) + " is nog niet ingegeven!", cmb_bzt[i]);
    // The action button needs a detection number only when an F1 action is chosen; the other four
    // inputs are always required for this type.
    if (f1 > 0 && cmb_bzt[4]->currentIndex() <= 0)
      return ToonFout("Bezetmeldnummer voor actieknop is nog niet ingegeven!", cmb_bzt[4]);
  }
  // Copied before the first assignment; both failure paths below restore from it.
  const TFileHand oud = *r;
  // Must be taken before the fields are overwritten, because EcosNaOpslaan later gets this old
  // state next to the new values.
  const u_lokecos::TEcosStand ecosOud =
      u_lokecos::EcosStandVoor(nieuw, r->ecosid, r->adres, r->omschrijving, r->stapid);
  r->omschrijving = oms;
  r->adres = static_cast<uint16_t>(spn_adres->value());
  r->begrensmaxsnel = chk_begrensmaxsnel->isChecked();
  r->handtype = static_cast<uint8_t>(type);
  r->hccmuitgang = static_cast<uint8_t>(std::max(0, cmb_hccmuitgang->currentIndex()));
  r->kbwdrukricht = chk_kbwdrukricht->isChecked();
  r->f1actie = static_cast<uint8_t>(f1);
  r->kbwgroep = rbt_kbwgr2->isChecked() ? 2 : 1;
  r->stapid = formaat;
  r->ingangen.clear();
  if (type == 3) {
    // Detection numbers 11, 12, 13 and 14 give "11,12,13,14,", with the fifth number behind the
    // last comma when chosen. ToonGegevens reads them back by place.
    for (size_t i = 0; i < 4; ++i) r->ingangen += std::to_string(cmb_bzt[i]->currentData().toInt()) + ",";
    if (cmb_bzt[4]->currentIndex() > 0) r->ingangen += std::to_string(cmb_bzt[4]->currentData().toInt());
  }
  r->vannaar = f1 == 5 ? cmb_vannaar->currentData().toString().toStdString() : std::string();
  // The controller is set up again before its next use.
  r->opzetten = true;
  if (nieuw) {
    if (!u_varfil::LijstHand) return;
    // Ownership passes to the list; from here on r is the pointer for reaching the record, as
    // nieuw_ is empty.
    u_varfil::LijstHand->Add(oms, std::move(nieuw_));
    if (!u_varfil::SchrijfHand(r)) {
      // The new record goes back to the state before saving: a fresh copy of the old contents,
      // owned by nieuw_ again. Deleting the list entry ends the record r points to, so
      // HuidigRecord and the pointer kept in the list line must both move to the copy.
      nieuw_ = std::make_unique<TFileHand>(oud);
      u_varfil::LijstHand->Delete(u_varfil::LijstHand->IndexOf(r));
      HuidigRecord = nieuw_.get();
      if (QListWidgetItem* regel = lst_records->currentItem())
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(nieuw_.get())));
      return;
    }
  } else if (!u_varfil::SchrijfHand(r)) {
    *r = oud;
    return;
  }
  // The station's object keeps the protocol it had.
  if (u_lokecos::IsEcos()) u_lokecos::EcosNaOpslaan(ecosOud, r->ecosid, r->adres, oms, ecosOud.Formaat, true);
  RegelTekst = oms;
  Tf_childini::VerwerkRecord();
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->VulHandregelaarsRijwindows();
}

// Compares the chosen steps with what the station reports for this address. Without a connection
// or an answer it approves. If the station says 28 while 14 is chosen, the combo moves to 28 and,
// with Melden, the result is false; a second call then finds them equal and returns true. A number
// that isn't in the list leaves the combo alone.
bool Tf_hand::ControleerStappenIB(bool Melden) {
  if (!VerbindingOke || !VerbindingOke()) return true;
  const int n = LeesStappen ? LeesStappen(static_cast<uint16_t>(spn_adres->value())) : 0;
  if (n <= 0) return true;
  const int gevonden = cmb_stap->findText(QString::number(n));
  std::string tekst;
  if (gevonden < 0) {
    tekst = "De decoder staat ingesteld op " + std::to_string(n) + " stappen.\nDit aantal wordt door Zorvalen niet "
            "ondersteund.";
  } else if (gevonden != cmb_stap->currentIndex()) {
    cmb_stap->setCurrentIndex(gevonden);
    tekst = "Op de Intellibox staat het aantal stappen ingesteld op: " + std::to_string(n) +
            ".\nDe wijziging wordt ook bij in Zorvalen doorgevoerd.";
  }
  if (tekst.empty() || !Melden) return true;
  platform::Bericht(tekst, platform::BerichtSoort::Fout);
  return false;
}

// Removes the current record; one that was never saved only has to be released from nieuw_.
void Tf_hand::VerwijderRecord() {
  if (Status == kStatusNieuw) {
    nieuw_.reset();
    // It pointed to the record just freed, so it is cleared before the base goes on.
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileHand* r = Huidig();
  if (!r) return;
  // Everything that holds the controller lets go first: the locomotives it
  // drives or waits for, and the special actions of the running layout (also
  // those of kinds the deletion checks do not name).
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (mdi) {
    mdi->LokRijenDeel().OntkoppelHandregelaarOveral(r);
    for (u_lok::TLokRij* rij : mdi->LokRijen)
      if (rij && rij->WachtendeHandregelaar == r) rij->WachtendeHandregelaar = nullptr;
    // Ordinary and timed actions are in separate lists, and either can hold a pointer to this
    // controller.
    for (auto* lijst : {&mdi->Acties, &mdi->TijdActies})
      for (u_varrdn::TActiObject* a : *lijst)
        if (a && a->Handregelaar == r) a->Handregelaar = nullptr;
  }
  // Comes before VerwijderHand, while the record can still be read for its ecosid.
  if (u_lokecos::IsEcos()) u_lokecos::EcosVerwijder(r->ecosid);
  if (!u_varfil::VerwijderHand(r)) return;
  // Reached only when the removal succeeded; the pointer is cleared before the base and the
  // driving windows are brought up to date.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
  if (mdi) mdi->VulHandregelaarsRijwindows();
}

bool Tf_hand::event(QEvent* e) {
  // 1124: the block connections were rebuilt.
  if (e->type() == static_cast<QEvent::Type>(platform::WM_USER + (1124 - 1024))) {
    // The connections in the list are renewed first; after that the key stored in the record is
    // selected again, ahead of the choice VulVanNaar kept.
    VulVanNaar();
    if (Huidig() && Huidig()->f1actie == 5)
      cmb_vannaar->setCurrentIndex(cmb_vannaar->findData(QString::fromStdString(Huidig()->vannaar)));
    return true;
  }
  return Tf_childini::event(e);
}

}  // namespace u_f_hand
