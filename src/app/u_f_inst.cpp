// The dialog "Instellingen per database": building the nine tabs from the
// list of controls, showing the settings, and the handlers that keep the
// controls consistent with each other and with the state of the run.
#include "u_f_inst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "inifile.h"
#include "verbinding.h"
#include "u_f_inst_intern.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"

namespace u_f_inst {

namespace v = u_varia;
using platform::NaarAnsi;
using platform::NaarQString;

// Held in a std::function variable rather than a plain function, so another source of port names
// can be assigned. Bouw calls it while it fills the port lists, so an assignment only affects
// dialogs constructed after it.
std::function<std::vector<std::string>()> SeriePoorten = [] {
  // The ports whose device exists ("COM" + n, n from 1).
  std::vector<std::string> poorten;
  for (int n = 1; n <= 32; ++n) {
    const std::string naam = "COM" + std::to_string(n);
    // The overload with an error code does not throw: a device that cannot be examined simply
    // counts as absent and the loop goes on.
    std::error_code fout;
    if (std::filesystem::exists(platform::ApparaatPad(naam), fout)) poorten.push_back(naam);
  }
  return poorten;
};

// ---- The keys of the settings reader ----

const u_instellingen::TInstSleutel* ZoekInstSleutel(const std::string& Sectie, const std::string& Sleutel) {
  // Section and key are both compared without regard to case, and the first match wins. The result
  // points at the table's own entry, so the caller must not free it.
  for (const auto& s : u_instellingen::InstellingSleutels())
    if (platform::GelijkZonderCase(s.Sectie, Sectie) && platform::GelijkZonderCase(s.Sleutel, Sleutel)) return &s;
  // Null means that no such setting exists; ToonWaarde tests for this and then leaves its control
  // alone.
  return nullptr;
}

// Reads the variable behind a key, whatever its type, as one wide integer. A text variable has no
// number and gives 0, so callers must pick InstTekst for those.
int64_t InstGetal(const u_instellingen::TInstSleutel& Sleutel) {
  return std::visit(
      [](auto* var) -> int64_t {
        using T = std::remove_pointer_t<decltype(var)>;
        // The choice has to be made at compile time: the visitor is instantiated for the string
        // type too, and a cast from string to integer would not compile.
        if constexpr (std::is_same_v<T, std::string>) return 0;
        else return static_cast<int64_t>(*var);
      },
      Sleutel.Variabele);
}

// Counterpart of InstGetal: a key whose variable is not a text gives an empty string, not the
// number written out.
std::string InstTekst(const u_instellingen::TInstSleutel& Sleutel) {
  if (auto* t = std::get_if<std::string*>(&Sleutel.Variabele)) return **t;
  return {};
}

// Writes a number through the key into its variable, limited to what that variable's type can
// hold, so nothing wraps around: 300 into an unsigned 8-bit variable becomes 255. A text variable
// is left untouched.
void ZetInstGetal(const u_instellingen::TInstSleutel& Sleutel, int64_t Waarde) {
  std::visit(
      [Waarde](auto* var) {
        using T = std::remove_pointer_t<decltype(var)>;
        // A bool goes its own way because any non-zero value has to become true; clamping to 0..1
        // would turn -1 into false.
        if constexpr (std::is_same_v<T, bool>) *var = Waarde != 0;
        else if constexpr (!std::is_same_v<T, std::string>)
          *var = static_cast<T>(std::clamp<int64_t>(Waarde, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
      },
      Sleutel.Variabele);
}

// Turns a number as the file holds it into the number the variable gets: first limited to the
// range of the key's kind, then passed through the key's conversion if there is one, then limited
// again. For a Word without a conversion, 70000 gives 65535.
int64_t InstNaarVariabele(const u_instellingen::TInstSleutel& Sleutel, int64_t Bestand) {
  using S = u_instellingen::TInstSoort;
  auto binnen = [&](int64_t w) -> int64_t {
    switch (Sleutel.Soort) {
      case S::Boolean: return w != 0 ? 1 : 0;
      case S::Byte: return std::clamp<int64_t>(w, 0, 255);
      case S::SignedByte: return std::clamp<int64_t>(w, -128, 127);
      case S::Word: return std::clamp<int64_t>(w, 0, 65535);
      default: return std::clamp<int64_t>(w, INT32_MIN, INT32_MAX);
    }
  };
  int64_t w = binnen(Bestand);
  // The first limiting guarantees that the cast to int loses nothing; the second is needed because
  // a conversion may return a value outside the kind's range.
  if (Sleutel.Omzetten) w = binnen(Sleutel.Omzetten(static_cast<int>(w)));
  return w;
}

namespace {

// A binding without choices may hold null here; the test has to come first, because a text cannot
// be made from a null pointer.
std::vector<std::string> InstItems(const char* items) {
  if (!items || !*items) return {};
  return platform::Splits(items, '|');
}

// The order is the tab index, shared with TabNamen. Fixed numbers elsewhere rely on it:
// BouwKleuren gets entry 6 (tab_kleuren), and pagecontrol1Change tests for 1 (tab_divers2) and 4
// (tab_snelheid). Moving an entry means changing those too.
const char* const kInstTabObjecten[9] = {"tab_divers1", "tab_divers2", "tab_divers3", "tab_seinwis", "tab_snelheid",
                                         "tab_remmenspook", "tab_kleuren", "tab_parsompic", "TabSheet1"};

}  // namespace

// ---------------------------------------------------------------------------
// Building

Tf_inst::Tf_inst(u_f_mdi::Tf_mdi& mdi, QWidget* Ouder) : QDialog(Ouder ? Ouder : &mdi), Mdi(mdi) {
  setObjectName("f_inst");
  setWindowTitle(NaarQString("Instellingen per database"));
  // Running a subdialog and writing a loco record both go through replaceable functions; these are
  // the defaults, which do the real work.
  ToonSubdialoog = [](QDialog& d) { return d.exec(); };
  SchrijfLoko = [](u_varfil::TFileLoko* r) { return u_varfil::SchrijfLoko(r); };
  // All controls must exist before the train types are filled in, because VulTreintypes looks its
  // list up by name.
  Bouw();
  // Creation: the port lists, the colour items, the WDQ databases.
  VulTreintypes();
}

Tf_inst::~Tf_inst() = default;

// Builds the dialog from the table InstBindingen: its order decides the order of groups and rows,
// and each control is registered under its name. Controls that the table cannot describe, such as
// buttons and status labels, are then added to groups found by name, after which the lists are
// filled and the handlers connected.
void Tf_inst::Bouw() {
  auto* hoofd = new QVBoxLayout(this);
  pagecontrol1 = new QTabWidget(this);
  pagecontrol1->setObjectName("pagecontrol1");
  hoofd->addWidget(pagecontrol1);
  std::vector<QVBoxLayout*> tabLayouts;
  for (int i = 0; i < 9; ++i) {
    auto* scroll = new QScrollArea(pagecontrol1);
    scroll->setObjectName(kInstTabObjecten[i]);
    // Lets the contents follow the width of the page; the scroll bars then appear only when the
    // contents need more room than there is.
    scroll->setWidgetResizable(true);
    auto* inhoud = new QWidget(scroll);
    auto* lay = new QVBoxLayout(inhoud);
    scroll->setWidget(inhoud);
    pagecontrol1->addTab(scroll, NaarQString(TabNamen[i]));
    tabs_.push_back(scroll);
    tabLayouts.push_back(lay);
  }
  // An unknown tab name yields 0, so such a control ends up on the first tab instead of indexing
  // outside the array.
  auto tabIndex = [](const char* tab) {
    for (int i = 0; i < 9; ++i)
      if (std::string(kInstTabObjecten[i]) == tab) return i;
    return 0;
  };

  QFormLayout* form = nullptr;
  std::string huidigeTab;
  for (const TInstBinding& b : InstBindingen()) {
    const int t = tabIndex(b.Tab);
    QWidget* inhoud = static_cast<QScrollArea*>(tabs_[t])->widget();
    // A new group box starts at a group binding, at the first binding and whenever the tab
    // changes. In the last two cases without a group binding the box gets no title, so that a
    // control never lands in a group on the previous tab.
    if (b.Soort == TBesturing::Groep || huidigeTab != b.Tab || !form) {
      QGroupBox* groep = new QGroupBox(inhoud);
      if (b.Soort == TBesturing::Groep) {
        groep->setObjectName(b.Naam);
        groep->setTitle(NaarQString(b.Tekst));
      }
      form = new QFormLayout(groep);
      tabLayouts[t]->addWidget(groep);
      huidigeTab = b.Tab;
      if (b.Soort == TBesturing::Groep) {
        // Groups are registered like controls, which is how Besturing("grb_alg") and the like find
        // them further on. They take no row of their own, hence the continue.
        besturingen_.push_back({b.Naam, groep});
        continue;
      }
    }
    QWidget* ouder = form->parentWidget();
    QWidget* w = nullptr;
    switch (b.Soort) {
      case TBesturing::Vink: {
        auto* c = new QCheckBox(NaarQString(b.Tekst), ouder);
        form->addRow(c);
        w = c;
        break;
      }
      case TBesturing::Getal: {
        auto* s = new QSpinBox(ouder);
        // The range from the table also guards every later setValue: Qt brings a value outside it
        // to the nearest limit.
        s->setRange(b.Min, b.Max);
        s->setSingleStep(b.Stap);
        w = s;
        break;
      }
      case TBesturing::Keuze: {
        auto* c = new QComboBox(ouder);
        for (const std::string& item : InstItems(b.Items)) c->addItem(NaarQString(item));
        w = c;
        break;
      }
      case TBesturing::Tekst: w = new QLineEdit(ouder); break;
      case TBesturing::Groep: break;
    }
    // w cannot be null here: the only kind that creates no widget is the group, and that has
    // already left the loop.
    w->setObjectName(b.Naam);
    if (b.Soort != TBesturing::Vink) {
      auto* label = new QLabel(NaarQString(b.Tekst), ouder);
      // The label's name is the control's name with its first four characters replaced:
      // "spn_tcppoortinfo" gives "lbl_tcppoortinfo", the name chk_tcppoortinfoClick searches for.
      // A check box carries its own text and gets no label.
      label->setObjectName(QString("lbl_") + QString(b.Naam).mid(4));
      label->setBuddy(w);
      form->addRow(label, w);
    }
    besturingen_.push_back({b.Naam, w});
  }

  // The folder and file fields get a browse button and take dropped entries.
  const struct {
    const char* veld;
    bool map;
    const char* filter;
  } bladerbaar[] = {{"det_pictdir", true, ""},
                    {"fed_som32", false, "Alle bestanden|*.*"},
                    {"fed_hwstr_gesel", false, "Geluidsbestanden|*.wav;*.mp3|Alle bestanden|*.*"},
                    {"fed_hwstr_bezet", false, "Geluidsbestanden|*.wav;*.mp3|Alle bestanden|*.*"},
                    {"fed_hwstr_vrij", false, "Geluidsbestanden|*.wav;*.mp3|Alle bestanden|*.*"}};
  // A field that the table does not define is skipped, as Tekst then returns null.
  for (const auto& b : bladerbaar)
    if (QLineEdit* e = Tekst(b.veld)) platform::MaakBladerbaar(e, b.map, b.filter);

  // The buttons of the command-station group, and the labels that handlers write.
  if (auto* groep = qobject_cast<QGroupBox*>(Besturing("GroupBox1"))) {
    auto* form1 = static_cast<QFormLayout*>(groep->layout());
    but_digsys1 = new QPushButton(NaarQString("Speciaal digitaal systeem"), groep);
    but_digsys1->setObjectName("but_digsys1");
    // Row 4 is the fifth row of the group, counted over the bindings added so far; adding or
    // removing a binding in GroupBox1 moves the button relative to its neighbours.
    form1->insertRow(4, but_digsys1);
    but_digsys2 = new QPushButton(NaarQString("Speciaal digitaal systeem"), groep);
    but_digsys2->setObjectName("but_digsys2");
    form1->addRow(but_digsys2);
  }
  // spn_modelsnelChange writes this label without testing it, so the group grb_alg has to stay in
  // the table. The same holds for grb_remleer and lbl_remversie, which FormShow writes.
  if (auto* groep = qobject_cast<QGroupBox*>(Besturing("grb_alg"))) {
    lbl_modelsnel = new QLabel(groep);
    lbl_modelsnel->setObjectName("lbl_modelsnel");
    static_cast<QFormLayout*>(groep->layout())->addRow(lbl_modelsnel);
  }
  if (auto* groep = qobject_cast<QGroupBox*>(Besturing("grb_remleer"))) {
    lbl_remversie = new QLabel(groep);
    lbl_remversie->setObjectName("lbl_remversie");
    static_cast<QFormLayout*>(groep->layout())->addRow(lbl_remversie);
  }
  // The three hand-route sounds can be tried, each by the button at the end
  // of its own file's row.
  if (auto* groep = qobject_cast<QGroupBox*>(Besturing("GroupBox8"))) {
    const struct {
      const char* knop;
      const char* veld;
      const char* omschrijving;
      const char* hint;
    } geluiden[] = {
        {"spb_geluid_gesel", "fed_hwstr_gesel", "Test handmatige wisselstraat (geselecteer)",
         "Speel het geluid af bij een geselecteerde straat"},
        {"spb_geluid_bezet", "fed_hwstr_bezet", "Test handmatige wisselstraat (bezet)",
         "Speel het geluid af bij een straat die nog bezet is"},
        {"spb_geluid_vrij", "fed_hwstr_vrij", "Test handmatige wisselstraat (vrij)",
         "Speel het geluid af bij een vrijgegeven straat"}};
    auto* form = static_cast<QFormLayout*>(groep->layout());
    for (const auto& g : geluiden) {
      QLineEdit* veld = Tekst(g.veld);
      int rij = -1;
      QFormLayout::ItemRole rol{};
      // Finds the row in which the table loop put the field. rij stays negative when the field is
      // not in this form, and then the button gets a row of its own at the bottom.
      if (veld) form->getWidgetPosition(veld, &rij, &rol);
      auto* knop = new QPushButton(NaarQString("Afspelen"), groep);
      knop->setObjectName(g.knop);
      knop->setToolTip(NaarQString(g.hint));
      if (rij >= 0 && rol == QFormLayout::FieldRole) {
        // takeRow lifts the row out of the form without deleting its widgets. The field can
        // therefore move into a horizontal layout together with the button, and the row returns at
        // the same index with its old label, so the rows below keep their places.
        QFormLayout::TakeRowResult oud = form->takeRow(rij);
        auto* regel = new QHBoxLayout;
        regel->addWidget(veld, 1);
        regel->addWidget(knop);
        form->insertRow(rij, oud.labelItem ? oud.labelItem->widget() : nullptr, regel);
        // Only the layout's wrapper items are deleted, which takeRow handed over to the caller.
        // The label and the field themselves belong to the group box and live on. The label widget
        // had to be read from its item before this.
        delete oud.labelItem;
        delete oud.fieldItem;
      } else {
        form->addRow(knop);
      }
      // Copied so that the lambda can hold them by value: a click comes long after this loop and
      // its array have gone.
      const std::string naam = g.veld, omschrijving = g.omschrijving;
      QObject::connect(knop, &QPushButton::clicked, this, [this, naam, omschrijving] { SpeelHwstr(naam, omschrijving); });
    }
  }
  BouwKleuren(static_cast<QScrollArea*>(tabs_[6])->widget());
  // The stretch goes in after the last group, the colours included, so that the groups stay
  // together at the top; a group added later would end up below the empty space.
  for (auto* lay : tabLayouts) lay->addStretch(1);

  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  but_oke = new QPushButton(NaarQString("OK"), this);
  but_oke->setObjectName("but_oke");
  but_oke->setDefault(true);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  but_cancel->setObjectName("but_cancel");
  but_help = new QPushButton(NaarQString("Help"), this);
  but_help->setObjectName("but_help");
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  hoofd->addLayout(knoppen);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });

  // The OM32 port list and the HCCM port list: the PC's serial ports.
  if (auto* c = Keuze("cmb_commport2"))
    for (const std::string& p : SeriePoorten()) c->addItem(NaarQString(p));
  if (auto* c = Keuze("cmb_commport_som32")) {
    // Entry 0 always means "no port of its own", which is what FormShow selects for SomCommport1
    // == 0; only its caption depends on the command station.
    c->addItem(NaarQString(v::DigitaalSysteem == 7 ? "DINAMO" : "N.v.t."));
    for (const std::string& p : SeriePoorten()) c->addItem(NaarQString(p));
  }
  if (auto* c = Keuze("cmb_wdq_dat")) {
    for (const std::string& naam : platform::Splits(u_varia::WdqDatabases, ','))
      if (!naam.empty()) c->addItem(NaarQString(naam));
    // Guarantees that entry 0 is "N.v.t.", whether or not the stored list names it. FormShow and
    // cmb_wdq_combChange use index 0 as "no database".
    if (c->count() == 0 || c->itemText(0) != "N.v.t.") c->insertItem(0, "N.v.t.");
  }
  if (auto* c = Keuze("cmb_digsys"))
    for (const std::string& naam : platform::Splits(v::DigitaalSystemen, ','))
      if (!naam.empty()) c->addItem(NaarQString(naam));
  // Connected last, because setting a range can already change a spin box's value, and the
  // handlers use other controls that must exist by then.
  VerbindHandlers();
}

// Searches the registered controls first and then all child widgets by object name, so that
// widgets made outside the table are found too. Null for an unknown name.
QWidget* Tf_inst::Besturing(const std::string& Naam) const {
  for (const auto& [naam, w] : besturingen_)
    if (naam == Naam) return w;
  return findChild<QWidget*>(QString::fromStdString(Naam));
}
// These four return null both for an unknown name and for a control of another class. Much of the
// code below uses the result without a test, so renaming a control or changing its kind in the
// table requires changing its uses as well.
QCheckBox* Tf_inst::Vink(const std::string& Naam) const { return qobject_cast<QCheckBox*>(Besturing(Naam)); }
QSpinBox* Tf_inst::Getal(const std::string& Naam) const { return qobject_cast<QSpinBox*>(Besturing(Naam)); }
QComboBox* Tf_inst::Keuze(const std::string& Naam) const { return qobject_cast<QComboBox*>(Besturing(Naam)); }
QLineEdit* Tf_inst::Tekst(const std::string& Naam) const { return qobject_cast<QLineEdit*>(Besturing(Naam)); }

// Selects by the visible caption, not by the object name. A caption that matches no tab leaves the
// current one showing, so the texts FormShow passes must stay equal to those in TabNamen.
void Tf_inst::ToonTab(const std::string& Naam) {
  for (int i = 0; i < pagecontrol1->count(); ++i)
    if (NaarAnsi(pagecontrol1->tabText(i)) == Naam) {
      pagecontrol1->setCurrentIndex(i);
      return;
    }
}

// Gives the index of the page that contains the widget at any depth, or -1 for null and for a
// widget outside the pages, such as the OK button.
int Tf_inst::TabVan(const QWidget* w) const {
  for (int i = 0; i < pagecontrol1->count(); ++i)
    if (w && pagecontrol1->widget(i)->isAncestorOf(w)) return i;
  return -1;
}

// Maps a flag kind from the table to the member that records the change, so that a caller can set
// it without knowing which one it is.
bool& Tf_inst::VlagVan(TVlag Vlag) {
  static bool geen = false;
  switch (Vlag) {
    case TVlag::Kleuren: return KleurenGewijzigd;
    case TVlag::Wissels: return WisselsGewijzigd;
    case TVlag::Communicatie: return CommunicatieGewijzigd;
    case TVlag::Protocol: return ProtocolGewijzigd;
    case TVlag::Spook: return SpookGewijzigd;
    case TVlag::WisselstraatVrij: return WisselstraatVrijGewijzigd;
    case TVlag::Weergave: return WeergaveGewijzigd;
    case TVlag::Refresh: return RefreshGewijzigd;
    case TVlag::Massa: return MassaGewijzigd;
    case TVlag::Rijwindows: return RijwindowsGewijzigd;
    case TVlag::Herladen: return DatabaseHerladen;
    case TVlag::Statistiek: return StatistiekGewijzigd;
    case TVlag::Geen: break;
  }
  // Kind Geen gets a shared dummy, so the reference is always valid. It is cleared at each
  // request, so what an earlier caller wrote into it is not seen by the next.
  geen = false;
  return geen;
}

// Check boxes and lists are connected to clicked and activated, which Qt emits only for the user's
// actions. Spin boxes use valueChanged, which also fires when code sets another value. So after
// setChecked or setCurrentIndex the matching handler has to be called by hand, as FormShow does.
void Tf_inst::VerbindHandlers() {
  auto klik = [this](const char* naam, void (Tf_inst::*h)()) {
    // The handler comes in as a pointer to member and is called on this dialog; a control missing
    // from the table is passed over without a connection.
    if (auto* c = Vink(naam)) QObject::connect(c, &QCheckBox::clicked, this, [this, h] { (this->*h)(); });
  };
  auto getal = [this](const char* naam, void (Tf_inst::*h)()) {
    if (auto* s = Getal(naam)) QObject::connect(s, &QSpinBox::valueChanged, this, [this, h] { (this->*h)(); });
  };
  auto keuze = [this](const char* naam, void (Tf_inst::*h)()) {
    if (auto* c = Keuze(naam))
      QObject::connect(c, &QComboBox::activated, this, [this, h] { (this->*h)(); });
  };
  klik("chk_stiltijd", &Tf_inst::chk_stiltijdClick);
  klik("chk_leerremmen", &Tf_inst::chk_leerremmenClick);
  getal("spn_leerremmin", &Tf_inst::spn_leerremminChange);
  klik("chk_spookvt", &Tf_inst::chk_spookvtClick);
  klik("chk_savewis", &Tf_inst::chk_savewisClick);
  klik("chk_initseinopn", &Tf_inst::chk_initseinopnClick);
  klik("chk_initlocopn", &Tf_inst::chk_initlocopnClick);
  klik("chk_wisvrijna", &Tf_inst::chk_wisvrijnaClick);
  getal("spn_wisrusttijd", &Tf_inst::spn_wisrusttijdChange);
  getal("spn_wisextracm", &Tf_inst::spn_wisextracmChange);
  klik("chk_wisheenweer", &Tf_inst::chk_wisheenweerClick);
  klik("chk_ohblk_virtueel", &Tf_inst::chk_ohblk_virtueelClick);
  klik("chk_uitgebreid", &Tf_inst::chk_uitgebreidClick);
  klik("chk_compact", &Tf_inst::chk_uitgebreidClick);
  klik("chk_naardeftab", &Tf_inst::chk_uitgebreidClick);
  klik("chk_crashprot", &Tf_inst::chk_crashprotClick);
  klik("chk_statistiek", &Tf_inst::chk_statistiekClick);
  klik("chk_tcppoortinfo", &Tf_inst::chk_tcppoortinfoClick);
  getal("spn_modelsnel", &Tf_inst::spn_modelsnelChange);
  keuze("cmb_dvheauto", &Tf_inst::cmb_dvheautoChange);
  klik("chk_pictdir", &Tf_inst::chk_pictdirClick);
  keuze("cmb_commport_som32", &Tf_inst::cmb_commport_som32Change);
  keuze("cmb_wdq_comb", &Tf_inst::cmb_wdq_combChange);
  keuze("cmb_digsys", &Tf_inst::cmb_digsysClick);
  keuze("cmb_blokbreed", &Tf_inst::cmb_blokbreedChange);
  klik("chk_hccmwisprot", &Tf_inst::chk_hccmwisprotClick);
  QObject::connect(pagecontrol1, &QTabWidget::currentChanged, this, [this] { pagecontrol1Change(); });
  // One handler serves both buttons; the argument tells which was pressed, false for the first and
  // true for the second.
  if (but_digsys1) QObject::connect(but_digsys1, &QPushButton::clicked, this, [this] { but_digsys1Click(false); });
  if (but_digsys2) QObject::connect(but_digsys2, &QPushButton::clicked, this, [this] { but_digsys1Click(true); });
}

// ---------------------------------------------------------------------------
// Showing

void Tf_inst::VulTreintypes() {
  // "Geen" and every train type, each entry carrying its id (never the record:
  // a reload may free it while the dialog is open).
  QComboBox* c = Keuze("cmb_treintype");
  if (!c) return;
  c->clear();
  // "Geen" carries id 0, matching v::Rangeer == 0 for no train type; FormShow selects by this id
  // and not by position.
  c->addItem(NaarQString("Geen"), 0);
  if (v::DatabaseGeldig && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
      const u_varfil::TFileType* t = u_varfil::LijstType->Records(i);
      c->addItem(NaarQString(t->omschrijving), t->id);
    }
}

// Reads a control as a number in the control's own unit, without converting. A list without a
// choice gives -1, and a text field gives 0. The static casts rely on Bouw having created the
// class that goes with the binding's kind.
int64_t Tf_inst::ControleWaarde(const TInstBinding& B) const {
  QWidget* w = Besturing(B.Naam);
  switch (B.Soort) {
    case TBesturing::Vink: return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
    case TBesturing::Getal: return static_cast<QSpinBox*>(w)->value();
    case TBesturing::Keuze: return static_cast<QComboBox*>(w)->currentIndex();
    default: return 0;
  }
}

void Tf_inst::ZetControleWaarde(const TInstBinding& B, int64_t W) {
  QWidget* w = Besturing(B.Naam);
  switch (B.Soort) {
    case TBesturing::Vink: static_cast<QCheckBox*>(w)->setChecked(W != 0); break;
    case TBesturing::Getal:
      // Limited to int before the cast so that a large number does not wrap round; after that the
      // spin box applies its own range.
      static_cast<QSpinBox*>(w)->setValue(static_cast<int>(std::clamp<int64_t>(W, INT32_MIN, INT32_MAX)));
      break;
    case TBesturing::Keuze: {
      auto* c = static_cast<QComboBox*>(w);
      // An index outside the list clears the choice, so that an unknown stored value is not shown
      // as if it were one of the entries.
      c->setCurrentIndex(W >= 0 && W < c->count() ? static_cast<int>(W) : -1);
      break;
    }
    default: break;
  }
}

// Shows one setting: finds its variable by section and key, converts to the unit of the control
// and sets it. Bindings marked Eigen are skipped here; text is copied as it is.
void Tf_inst::ToonWaarde(const TInstBinding& B) {
  if (!B.Sectie || B.Eigen || B.Soort == TBesturing::Groep) return;
  const u_instellingen::TInstSleutel* s = ZoekInstSleutel(B.Sectie, B.Sleutel);
  if (!s) return;
  if (B.Soort == TBesturing::Tekst) {
    Tekst(B.Naam)->setText(NaarQString(InstTekst(*s)));
    return;
  }
  const int64_t w = InstGetal(*s);
  switch (B.Eenheid) {
    case TEenheid::Seconden:
    // Integer division drops the remainder: 7500 ms shows as 7 s. The other units work alike,
    // 60000 per minute and 10 per centimetre.
    case TEenheid::SecBestand: ZetControleWaarde(B, w / 1000); break;
    case TEenheid::Minuten: ZetControleWaarde(B, w / 60000); break;
    case TEenheid::Centimeter: ZetControleWaarde(B, w / 10); break;
    case TEenheid::LijstGetal: {
      auto* c = Keuze(B.Naam);
      // Here the number is the caption of an entry and not its index: 9600 selects the entry
      // "9600". If no entry has that text, findText gives -1 and the list shows no choice.
      c->setCurrentIndex(c->findText(QString::number(w)));
      break;
    }
    default: ZetControleWaarde(B, w); break;
  }
}

void Tf_inst::ToonWaarden() {
  for (const TInstBinding& b : InstBindingen()) ToonWaarde(b);
}

void Tf_inst::FormShow() {
  // The spin box handlers below do not test this flag, so they do run when the values are set from
  // here on.
  bezig_ = true;
  // Every tab shows its whole caption when the main window has room for the
  // whole row: the dialog then is as wide as the row; else the row scrolls.
  QTabBar* rij = pagecontrol1->tabBar();
  // Without scroll buttons the tab bar's minimum width is that of the whole row. The check on
  // minimumSizeHint() depends on this, so the final setting must be made before it.
  rij->setUsesScrollButtons(false);
  const bool heleRij = rij->sizeHint().width() + 60 <= Mdi.width();
  rij->setUsesScrollButtons(!heleRij);
  if (heleRij && width() < minimumSizeHint().width()) {
    // Sized here, the dialog no longer takes its own size when it shows:
    // its height is then what its pages ask too, within the main window.
    const int hoogte = std::max(height(), sizeHint().height());
    // The wanted height is cut to that of the main window, but never below the dialog's minimum.
    // With 700 wanted, a main window of 650 and a minimum of 400, the result is 650.
    resize(minimumSizeHint().width(), std::max(minimumSizeHint().height(), std::min(hoogte, Mdi.height())));
  }
  const bool communicatie = Mdi.ma_centrale && Mdi.ma_centrale->isChecked();
  // 1. The demo database cannot be changed.
  but_oke->setEnabled(Mdi.IsGeenDemoDatabase());
  // 2. The show-order option needs a block group that uses it.
  bool volgorde = false;
  // Any exception while the block groups are examined counts as "no such group": the option is
  // then switched off and the dialog still opens.
  try {
    volgorde = v::DatabaseGeldig && u_prcfil::HeeftBlokgroepMetVolgorde();
  } catch (...) {
    volgorde = false;
  }
  // 3. The command-station kind.
  BasisHelpContext = 0;
  if (auto* c = Keuze("cmb_digsys")) c->setCurrentIndex(v::IngesteldDigitaalSysteem < c->count() ? v::IngesteldDigitaalSysteem : -1);
  Vink("chk_hccmwisprot")->setChecked(v::HccmWisProt);
  cmb_digsysClick();
  // 4. The detector lists are filled when their tab is first shown.
  BezetLijstSysteem = 255;
  // 5. Every control from its variable, then the rules of particular ones.
  ToonWaarden();
  if (!volgorde) {
    Vink("chk_toonvolgorde")->setChecked(false);
    Vink("chk_toonvolgorde")->setEnabled(false);
  }
  Getal("spn_stiltijd")->setValue(v::StilTijd);
  // setChecked does not emit clicked, so what chk_stiltijdClick would do to the dependent controls
  // is written out here. Zero is the stored form of "off".
  Vink("chk_stiltijd")->setChecked(v::StilTijd != 0);
  Getal("spn_stiltijd")->setEnabled(v::StilTijd != 0);
  Vink("chk_stilnood")->setEnabled(v::StilTijd != 0);
  Vink("chk_stilnood")->setChecked(v::StilTijd != 0 && v::StilNood);
  spn_modelsnelChange();
  Vink("chk_tcppoortinfo")->setChecked(v::TcpPoortInfo != 0);
  Vink("chk_tcppoortinfo")->setEnabled(!communicatie);
  Getal("spn_tcppoortinfo")->setEnabled(v::TcpPoortInfo != 0 && !communicatie);
  // Can only be switched on here: once the setting is active, the box is locked.
  Vink("chk_uitgebreid")->setEnabled(!v::Uitgebreid);
  if (v::BlokSysteem) {
    Getal("spn_wisextracm")->setValue(0);
    Getal("spn_wisextracm")->setEnabled(false);
  }
  Vink("chk_seinlater")->setChecked(v::InitSeinOpn && v::SeinLater);
  Vink("chk_pictdir")->setChecked(!v::PlaatjesDir.empty());
  Tekst("det_pictdir")->setText(NaarQString(v::PlaatjesDir));
  Keuze("cmb_dvheauto")->setCurrentIndex(std::min<int>(v::AutoZoekAuto, 2));
  // Only the stored value 6 belongs to the second entry; all other values show the first.
  Keuze("cmb_dvhegedrag")->setCurrentIndex(v::AutoZoekGedrag == 6 ? 1 : 0);
  Getal("spn_dvhemaxdiep")->setValue(v::AutoZoekMaxDiep);
  Getal("spn_dvhemaxtijd")->setValue(v::AutoZoekMaxTijd / 1000);
  Getal("spn_dvhemessage")->setValue(v::AutoZoekMessage);
  Vink("chk_dvheblkhand")->setChecked(v::AutoZoekBlkHand);
  Vink("chk_dvheuitsluit")->setChecked(v::AutoZoekUitsluit);
  Getal("spn_testtijd")->setValue(v::TestTijd);
  Vink("chk_testautom")->setChecked(v::TestAutom);
  Keuze("cmb_sein_mar")->setCurrentIndex(v::SeinMar <= 1 ? v::SeinMar : -1);
  Getal("spn_dec63stop")->setValue(v::Dec63Stop / 1000);
  {
    QComboBox* c = Keuze("cmb_treintype");
    const int i = c->findData(v::Rangeer);
    // findData gives -1 when the stored train type is no longer in the list; the choice then falls
    // back to entry 0, "Geen".
    c->setCurrentIndex(v::Rangeer != 0 && i > 0 ? i : 0);
  }
  // The ports.
  {
    QComboBox* c = Keuze("cmb_commport1");
    // The meaning of CommPort depends on the system. For 5, 10, 11, 12 and 16 it is the index in
    // the list, so 3 selects the fourth entry. For the others it is the port number, so 3 looks
    // for the text "COM3". Zero is the first entry for all of them.
    if (v::CommPort == 0) c->setCurrentIndex(0);
    else if (v::DigitaalSysteem == 5 || v::DigitaalSysteem == 10 || v::DigitaalSysteem == 11 ||
             v::DigitaalSysteem == 12 || v::DigitaalSysteem == 16)
      c->setCurrentIndex(v::CommPort < c->count() ? v::CommPort : -1);
    else c->setCurrentIndex(c->findText(QString("COM%1").arg(v::CommPort)));
    QComboBox* c2 = Keuze("cmb_commport2");
    c2->setCurrentIndex(v::CommPort2 == 0 ? (c2->count() ? 0 : -1) : c2->findText(QString("COM%1").arg(v::CommPort2)));
    Keuze("cmb_baudrate2")->setCurrentIndex(Keuze("cmb_baudrate2")->findText(QString::number(v::BaudRate2)));
    QComboBox* som = Keuze("cmb_commport_som32");
    som->setCurrentIndex(v::SomCommport1 == 0 ? 0 : som->findText(QString("COM%1").arg(v::SomCommport1)));
  }
  // Learned braking.
  Getal("spn_leerremmen")->setValue(v::LeerRemmen / 1000);
  Vink("chk_leerremmen")->setChecked(v::LeerRemmen != 0);
  lbl_remversie->setText(NaarQString(v::LeerComp ? "(versie <= 5.1)" : "(versie >= 5.2)"));
  if (!Vink("chk_leerremmen")->isChecked()) {
    for (const char* n : {"spn_leerremmen", "spn_leerremmin", "spn_leerreminit"}) Getal(n)->setEnabled(false);
    Vink("chk_leerremricht")->setChecked(false);
  }
  // The speed measurement, read from the file directly.
  if (platform::TIniFile* ini = v::IniFile.get()) {
    GetoondLengte = ini->ReadInteger("Instellingen", "snel-lengte", 0);
    // Negative values are raised to 0, because this number becomes a list index; the upper side is
    // limited to 3 when it is shown.
    GetoondMeting = std::max(0, ini->ReadInteger("Instellingen", "snel-meting", 0));
    GetoondKeer = ini->ReadInteger("Instellingen", "snel-keer", 1000);
    GetoondNeut = ini->ReadInteger("Instellingen", "snel-neut", 0);
  } else {
    GetoondLengte = GetoondMeting = GetoondKeer = GetoondNeut = 0;
  }
  Getal("spn_lengte")->setValue(GetoondLengte);
  Keuze("cmb_snelmeting")->setCurrentIndex(std::min(GetoondMeting, 3));
  Getal("spn_snelkeer")->setValue(GetoondKeer);
  Getal("spn_snelneut")->setValue(GetoondNeut);
  // Read back because the spin box may have limited the stored number to its range. What is
  // remembered is thus what the user really sees, so a difference from it means a change made in
  // the dialog.
  GetoondLengte = Getal("spn_lengte")->value();
  GetoondKeer = Getal("spn_snelkeer")->value();
  GetoondNeut = Getal("spn_snelneut")->value();
  // The WDQ database.
  {
    QComboBox* c = Keuze("cmb_wdq_dat");
    int i = 0;
    // A database name that is not in the list gives -1, which becomes 0, the entry "N.v.t.".
    if (!v::WdqDatabaseNaam.empty() && v::WdqComb != 0) i = std::max(0, c->findText(NaarQString(v::WdqDatabaseNaam)));
    c->setCurrentIndex(c->count() ? i : -1);
  }
  // The handlers that set the enabling rules from the start.
  chk_spookvtClick();
  chk_ohblk_virtueelClick();
  chk_pictdirClick();
  chk_initseinopnClick();
  chk_savewisClick();
  cmb_dvheautoChange();
  chk_wisvrijnaClick();
  chk_crashprotClick();
  cmb_commport_som32Change();
  // The colour schemes.
  VulKleurenschemas();
  // 6. The working copy.
  KopieerSysteemInstellingen();
  // 7. The detector lists, then the first tab.
  ToonTab("Snelheid/Bestemming");
  // Called explicitly because currentChanged is not emitted when the requested tab was already
  // showing. If the signal did come, the lists are normally filled already and this call does not
  // fill them again.
  pagecontrol1Change();
  ToonTab("Algemeen-1");
  pagecontrol1Change();
  // 8. The function decoder and the dependent controls.
  ZetFunctieDecoderSoort(v::DefFuncType);
  cmb_digsysClick();
  cmb_blokbreedChange();
  cmb_wdq_combChange();
  chk_statistiekClick();
  chk_initlocopnClick();
  spn_wisextracmChange();
  chk_wisheenweerClick();
  // 9. The state of the run.
  ZetBeschikbaar();
  bezig_ = false;
}

// Locks what may not change in the present state of the run. It must follow the other handlers:
// VulBezetLijsten, for example, enables the detector lists again, after which BedieningGeblokkeerd
// has to disable them here.
void Tf_inst::ZetBeschikbaar() {
  const bool communicatie = Mdi.ma_centrale && Mdi.ma_centrale->isChecked();
  const int p = GeefDigitaalSysteem();
  const bool zonderBaud = p == 5 || p == 10 || p == 11 || p == 12 || p == 16;
  Keuze("cmb_digsys")->setEnabled(!communicatie && !Mdi.IsBaanonderhoudOpen(false) && !v::IsWdqDatabase);
  for (const char* n : {"cmb_commport1", "cmb_sein_mar", "cmb_commport_som32"}) Besturing(n)->setEnabled(!communicatie);
  Vink("chk_hccmwisprot")->setEnabled(!communicatie && p != 3 && p != 5);
  Keuze("cmb_baudrate1")->setEnabled(!communicatie && !zonderBaud);
  // During communication these two times can be adjusted but not switched between zero and
  // non-zero: a zero locks the box, and another value gets a minimum above zero. Setting that
  // minimum also lifts the value itself, so 30 in spn_vertraagbzt becomes 50.
  if (communicatie) {
    QSpinBox* s = Getal("spn_vertraagbzt");
    if (s->value() < 1) s->setEnabled(false);
    else s->setMinimum(50);
    QSpinBox* stop = Getal("spn_dec63stop");
    if (stop->value() != 0) stop->setMinimum(1);
    else stop->setEnabled(false);
  }
  Tekst("fed_som32")->setEnabled(Keuze("cmb_commport_som32")->isEnabled() &&
                                 (p == 7 || Keuze("cmb_commport_som32")->currentIndex() >= 1));
  for (const char* n : {"cmb_bztm1", "cmb_bztm2", "spn_lengte", "cmb_snelmeting", "spn_schaal", "spn_snelkeer",
                        "spn_snelneut"})
    if (Mdi.BedieningGeblokkeerd) Besturing(n)->setEnabled(false);
  Keuze("cmb_functijd")->setEnabled(!Mdi.IsLokWindowGetoond());
  chk_hccmwisprotClick();
  chk_uitgebreidClick();
  Vink("chk_wisrusthand")->setEnabled(Getal("spn_wisrusttijd")->value() > 0);
  // Remembers whether the program had no port configured when the dialog was shown.
  ZonderPoort = v::CommPort == 0;
}

void Tf_inst::VulBezetLijsten() {
  QComboBox* b1 = Keuze("cmb_bztm1");
  QComboBox* b2 = Keuze("cmb_bztm2");
  // The chosen texts are saved before the lists are cleared, so that a detector that also exists
  // in the new list stays selected even if its position has changed.
  const QString t1 = b1->currentText(), t2 = b2->currentText();
  b1->clear();
  b2->clear();
  // Entry "0" is always first and stands for no detector. It is the fallback for every text that
  // is not found.
  b1->addItem("0");
  const int p = GeefDigitaalSysteem();
  const uint8_t soort = U_basis::GeefBasisDigsys(p);
  if (v::DatabaseGeldig) {
    // Recorded only for a valid database. Without one the marker keeps its old value; if that is
    // 255, the next tab change tries again.
    BezetLijstSysteem = soort;
    int klasse = 1;
    // The basis kind of the command station decides the class that is passed on for determining
    // the detector numbers. For kind 7 a DinVersie below 30 gives 0, and then the list holds
    // nothing but "0".
    switch (soort) {
      case 0: case 1: case 4: case 15: klasse = 8; break;
      case 2: case 5: case 6: case 8: case 10: case 12: case 13: klasse = 16; break;
      case 3: klasse = 4; break;
      case 7: klasse = v::DinVersie >= 30 ? 128 : 0; break;
      default:
        platform::ToonMelding("Tf_inst.pagecontrol1Change: aanvullen!");
        klasse = 1;
    }
    if (klasse != 0) {
      std::vector<std::string> nummers;
      try {
        u_prcfil::BepaalBezetmeldingsNummers(static_cast<uint8_t>(klasse), &nummers, 0, false);
      } catch (...) {
        // Drops numbers that may have been collected before the exception, so that no partial list
        // is shown.
        nummers.clear();
      }
      for (const std::string& n : nummers) b1->addItem(NaarQString(n));
    }
  }
  // The second list is a copy of the first, so equal indexes mean equal detectors in both.
  for (int i = 0; i < b1->count(); ++i) b2->addItem(b1->itemText(i));
  b1->setCurrentIndex(std::max(0, b1->findText(t1)));
  b2->setCurrentIndex(std::max(0, b2->findText(t2)));
  // HCCM has no speed measurement.
  const bool aan = soort != 3;
  for (const char* n : {"cmb_bztm1", "cmb_bztm2", "spn_lengte", "cmb_snelmeting"}) Besturing(n)->setEnabled(aan);
  if (!aan) {
    b1->setCurrentIndex(0);
    b2->setCurrentIndex(0);
    Keuze("cmb_snelmeting")->setCurrentIndex(0);
    Getal("spn_lengte")->setValue(0);
  }
}

void Tf_inst::pagecontrol1Change() {
  const int index = pagecontrol1->currentIndex();
  const uint8_t soort = U_basis::GeefBasisDigsys(GeefDigitaalSysteem());
  // The lists are rebuilt when the speed tab opens after a change to another basis kind, and on
  // any tab while the marker is still 255, so that they are also filled if the user never opens
  // the speed tab.
  if ((index == 4 && soort != BezetLijstSysteem) || BezetLijstSysteem == 255) {
    // Must be read before VulBezetLijsten, which normally overwrites the marker.
    const bool eerste = BezetLijstSysteem == 255;
    VulBezetLijsten();
    // Stored detectors are read only at the first filling. Later fillings keep what the user
    // chose, through the texts that VulBezetLijsten saves.
    if (eerste && v::IniFile) {
      // The stored detectors, shown for the kind just filled.
      QComboBox* b1 = Keuze("cmb_bztm1");
      QComboBox* b2 = Keuze("cmb_bztm2");
      const int n1 = v::IniFile->ReadInteger("Instellingen", "snel-bztm1", 0);
      const int n2 = v::IniFile->ReadInteger("Instellingen", "snel-bztm2", 0);
      // The file holds a plain number, while the list shows the notation of the command station,
      // so the number is converted to that notation before the search.
      b1->setCurrentIndex(std::max(0, b1->findText(NaarQString(u_prcfil::BezetNaarStringDigsys(n1, soort)))));
      b2->setCurrentIndex(std::max(0, b2->findText(NaarQString(u_prcfil::BezetNaarStringDigsys(n2, soort)))));
      GetoondBztm1 = b1->currentIndex();
      GetoondBztm2 = b2->currentIndex();
    }
  }
  if (index >= 1) Mdi.VoegHelpContextToe(BasisHelpContext + 100 * index);
  if (index == 1) {
    const bool telex = soort == 2 || soort == 6 || soort == 8 || soort == 10 || soort == 12 || soort == 13;
    QSpinBox* s = Getal("spn_telextime");
    // Kinds outside this group get a locked box with 0, so a value from another system does not
    // linger.
    s->setEnabled(telex);
    if (!telex) s->setValue(0);
  }
}

// ---------------------------------------------------------------------------
// Handlers

void Tf_inst::chk_stiltijdClick() {
  const bool aan = Vink("chk_stiltijd")->isChecked();
  Getal("spn_stiltijd")->setEnabled(aan);
  Vink("chk_stilnood")->setEnabled(aan);
  // Switching off stores 0, so switching on again starts from 90; a time that is already there is
  // kept.
  if (aan && Getal("spn_stiltijd")->value() == 0) Getal("spn_stiltijd")->setValue(90);
  if (!aan) {
    Getal("spn_stiltijd")->setValue(0);
    Vink("chk_stilnood")->setChecked(false);
  }
}

void Tf_inst::chk_leerremmenClick() {
  const bool aan = Vink("chk_leerremmen")->isChecked();
  for (const char* n : {"spn_leerremmen", "spn_leerremmin", "spn_leerreminit"}) Getal(n)->setEnabled(aan);
  Vink("chk_leerremricht")->setEnabled(aan);
  if (aan) {
    if (Getal("spn_leerremmen")->value() == 0) {
      // The boxes are already enabled, so this 3 triggers spn_leerremminChange, which raises the
      // minimum of spn_leerremmen to 4. The 7 that follows fits.
      Getal("spn_leerremmin")->setValue(3);
      Getal("spn_leerremmen")->setValue(7);
      Getal("spn_leerreminit")->setValue(60);
    }
    Getal("spn_leerremmen")->setMinimum(1);
  } else {
    // The minimum has to drop first, otherwise setValue(0) would stop at 1. The boxes are disabled
    // by now, so spn_leerremminChange returns at once and does not raise the minimum again.
    Getal("spn_leerremmen")->setMinimum(0);
    for (const char* n : {"spn_leerremmen", "spn_leerremmin", "spn_leerreminit"}) Getal(n)->setValue(0);
    Vink("chk_leerremricht")->setChecked(false);
  }
}

void Tf_inst::spn_leerremminChange() {
  QSpinBox* min = Getal("spn_leerremmin");
  QSpinBox* max = Getal("spn_leerremmen");
  if (!min->isEnabled()) return;
  // Keeps the longest time above the shortest: a shortest of 5 gives a minimum of 6, and a longest
  // of 4 moves up to 6. The std::min is needed because Qt would raise the maximum as well if the
  // minimum went past it.
  max->setMinimum(std::min(min->value() + 1, max->maximum()));
}

void Tf_inst::chk_spookvtClick() {
  const bool aan = Vink("chk_spookvt")->isChecked();
  for (const char* n : {"chk_spookminder", "spn_spooktijd", "spn_spookrust", "chk_spooklosbzt", "chk_spookuitg",
                        "chk_spooknood"})
    Besturing(n)->setEnabled(aan);
  // Switched off, the dependent settings take fixed values, and not all of them are "off": two
  // boxes become unticked and two ticked.
  if (!aan) {
    Vink("chk_spookminder")->setChecked(false);
    Vink("chk_spooklosbzt")->setChecked(false);
    Vink("chk_spookuitg")->setChecked(true);
    Vink("chk_spooknood")->setChecked(true);
    Getal("spn_spooktijd")->setValue(3);
    Getal("spn_spookrust")->setValue(1);
  }
}

void Tf_inst::chk_savewisClick() {
  const bool aan = Vink("chk_savewis")->isChecked();
  Keuze("cmb_initsw")->setEnabled(aan);
  if (!aan) Keuze("cmb_initsw")->setCurrentIndex(0);
}

void Tf_inst::chk_initseinopnClick() {
  const bool aan = Vink("chk_initseinopn")->isChecked();
  Vink("chk_seinlater")->setEnabled(aan);
  if (!aan) Vink("chk_seinlater")->setChecked(false);
}

void Tf_inst::chk_initlocopnClick() {
  const bool aan = Vink("chk_initlocopn")->isChecked();
  Vink("chk_initlocopnfunc")->setEnabled(aan);
  if (!aan) Vink("chk_initlocopnfunc")->setChecked(false);
}

void Tf_inst::chk_wisvrijnaClick() {
  // System 3 counts as switched on whatever the box says, so its delay and detail option stay
  // adjustable.
  const bool hccm = GeefDigitaalSysteem() == 3;
  const bool aan = Vink("chk_wisvrijna")->isChecked() || hccm;
  Getal("spn_strvertraag")->setEnabled(aan);
  Vink("chk_wisdetall")->setEnabled(aan);
  if (!aan) {
    Getal("spn_strvertraag")->setValue(2);
    Vink("chk_wisdetall")->setChecked(hccm);
  }
}

void Tf_inst::spn_wisrusttijdChange() {
  const bool aan = Getal("spn_wisrusttijd")->value() > 0;
  Vink("chk_wisrusthand")->setEnabled(aan);
  if (!aan) Vink("chk_wisrusthand")->setChecked(false);
}

void Tf_inst::spn_wisextracmChange() {
  const bool aan = Getal("spn_wisextracm")->value() > 0;
  Vink("chk_blokextracm")->setEnabled(aan);
  if (!aan) Vink("chk_blokextracm")->setChecked(false);
}

void Tf_inst::chk_wisheenweerClick() {
  const bool aan = Vink("chk_wisheenweer")->isChecked();
  Vink("chk_wis2stap")->setEnabled(aan);
  // The dependency is reversed here: without chk_wisheenweer, chk_wis2stap is not cleared but
  // forced on and locked.
  if (!aan && !Vink("chk_wis2stap")->isChecked()) Vink("chk_wis2stap")->setChecked(true);
}

void Tf_inst::chk_ohblk_virtueelClick() {
  const bool aan = Vink("chk_ohblk_virtueel")->isChecked();
  Vink("chk_virt_keren")->setEnabled(aan);
  if (!aan) Vink("chk_virt_keren")->setChecked(false);
}

void Tf_inst::chk_uitgebreidClick() {
  // The layout's "Rijden" options are not known to this program: the mark
  // that forces the box stays off.
  const bool heeftRijdenOptie = false;
  // A model-car database counts as extended even when the box is not ticked.
  const bool uitgebreid = Vink("chk_uitgebreid")->isChecked() || v::IsWdqDatabase;
  QCheckBox* c = Vink("chk_ohblk_virtueel");
  c->setEnabled(uitgebreid && !heeftRijdenOptie);
  if (uitgebreid && heeftRijdenOptie) c->setChecked(true);
  if (!uitgebreid) c->setChecked(false);
  // Called by hand to pass the change on to chk_virt_keren, since setChecked does not emit
  // clicked.
  chk_ohblk_virtueelClick();
}

void Tf_inst::chk_crashprotClick() {
  // The option also needs v::CrashOptie; without that the dependent box stays locked and unticked
  // even when chk_crashprot is ticked.
  const bool aan = Vink("chk_crashprot")->isChecked() && v::CrashOptie;
  Vink("chk_crashprotio")->setEnabled(aan);
  if (!aan) Vink("chk_crashprotio")->setChecked(false);
}

void Tf_inst::chk_statistiekClick() {
  const bool aan = Vink("chk_statistiek")->isChecked();
  for (const char* n : {"chk_stat_nietnul", "chk_stat_nietnood", "spn_stat_minkm"}) Besturing(n)->setEnabled(aan);
  if (!aan) {
    Vink("chk_stat_nietnul")->setChecked(false);
    Vink("chk_stat_nietnood")->setChecked(false);
    if (Getal("spn_stat_minkm")->value() > 0) Getal("spn_stat_minkm")->setValue(0);
  }
}

void Tf_inst::chk_tcppoortinfoClick() {
  const bool aan = Vink("chk_tcppoortinfo")->isChecked();
  Getal("spn_tcppoortinfo")->setEnabled(aan);
  if (auto* l = findChild<QLabel*>("lbl_tcppoortinfo")) l->setEnabled(aan);
  // Port 0 means switched off, as FormShow also reads it, so switching on needs a real number;
  // 5700 is filled in only when none is there.
  if (aan && Getal("spn_tcppoortinfo")->value() == 0) Getal("spn_tcppoortinfo")->setValue(5700);
  if (!aan) Getal("spn_tcppoortinfo")->setValue(0);
}

void Tf_inst::spn_modelsnelChange() {
  const int w = Getal("spn_modelsnel")->value();
  lbl_modelsnel->setText(NaarQString(w == 0 ? "gelijk" : w > 0 ? "keer sneller" : "keer trager"));
}

void Tf_inst::cmb_dvheautoChange() {
  // Entry 0 is "off". The dependent values are only locked and not reset, so they return unchanged
  // when another entry is chosen.
  const bool aan = Keuze("cmb_dvheauto")->currentIndex() > 0;
  for (const char* n : {"cmb_dvhegedrag", "spn_dvhemaxdiep", "spn_dvhemaxtijd", "spn_dvhemessage", "chk_dvheblkhand",
                        "chk_dvheuitsluit"})
    Besturing(n)->setEnabled(aan);
}

void Tf_inst::chk_pictdirClick() {
  const bool aan = Vink("chk_pictdir")->isChecked();
  Tekst("det_pictdir")->setEnabled(aan);
  if (!aan) Tekst("det_pictdir")->clear();
}

void Tf_inst::cmb_commport_som32Change() {
  // System 7 can use the file without a separate port, so there the field stays available when
  // entry 0 is chosen. In other cases entry 0 also clears the file name.
  const bool aan = GeefDigitaalSysteem() == 7 || Keuze("cmb_commport_som32")->currentIndex() != 0;
  Tekst("fed_som32")->setEnabled(aan);
  if (!aan) Tekst("fed_som32")->clear();
}

void Tf_inst::cmb_wdq_combChange() {
  const int p = Keuze("cmb_wdq_comb")->currentIndex();
  QLineEdit* ip = Tekst("edt_wdq_ip");
  QSpinBox* poort = Getal("spn_wdq_poortnr");
  QComboBox* dat = Keuze("cmb_wdq_dat");
  // The enabled states are set first and then serve as the tests below. The address and port
  // number apply from entry 1 upwards, the database only to entry 1. So with entry 2 the address
  // stays and the database goes back to "N.v.t.".
  ip->setEnabled(p >= 1);
  poort->setEnabled(p >= 1);
  dat->setEnabled(p == 1 && !v::IsWdqDatabase);
  if (p == 1 && ip->text().isEmpty()) ip->setText("localhost");
  if (!ip->isEnabled()) ip->clear();
  if (!poort->isEnabled()) poort->setValue(5500);
  if (!dat->isEnabled() && dat->count()) dat->setCurrentIndex(0);
}

void Tf_inst::SpeelHwstr(const std::string& Naam, const std::string& Omschrijving) {
  // Takes the name from the field and not from the stored setting, so a file just chosen can be
  // heard before OK is pressed.
  const std::string bestand = NaarAnsi(Tekst(Naam)->text());
  if (bestand.empty()) {
    platform::ToonMelding("Er is geen geluid opgegeven!");
    return;
  }
  Mdi.Model().SpeelGeluid(bestand, 9, Omschrijving);
}

}  // namespace u_f_inst
