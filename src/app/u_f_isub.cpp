// The per-kind settings dialogs of "Instellingen per database": Selectrix,
// Märklin, HCCM, Lenz, the Intellibox family, DINAMO, EDiTS-Pro, ECoS,
// SRCP, LocoNet and Massoth. Each reads the owner's working copy when it is
// made and writes it back on OK, disabled fields included.
#include "u_f_isub.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "u_f_inst.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_isub {

using platform::NaarAnsi;
using platform::NaarQString;

// ---------------------------------------------------------------------------
// Conversions

int64_t RondHalfEven(int64_t Teller, int64_t Noemer) {
  // The sign moves to Teller so the steps below can count on a positive divisor. Noemer must not
  // be zero; both PerSeconde functions catch that case before calling.
  if (Noemer < 0) {
    Teller = -Teller;
    Noemer = -Noemer;
  }
  int64_t q = Teller / Noemer;
  int64_t r = Teller % Noemer;
  // C++ division truncates towards zero, so a negative remainder is turned into floor division.
  // For -3 / 2 this changes q = -1, r = -1 into q = -2, r = 1, after which the rounding step works
  // the same for both signs.
  if (r < 0) {
    r += Noemer;
    --q;
  }
  // With q floored, the nearest value is either q or q + 1. An exact half moves up from an odd q
  // and stays on an even one: 5 / 2 gives q = 2 and stays 2, 7 / 2 gives q = 3 and becomes 4.
  if (2 * r > Noemer || (2 * r == Noemer && (q % 2 != 0))) ++q;
  return q;
}

// Turns a stored interval in milliseconds into a number of times per second: 250 gives 4, 300
// gives 3. Zero stays zero, which also avoids dividing by it. An interval of 2000 or more also
// shows as 0, since a half rounds to the even 0.
int PerSecondeGetoond(int64_t Ms) { return Ms == 0 ? 0 : static_cast<int>(RondHalfEven(1000, Ms)); }
// The reverse of PerSecondeGetoond, but not an exact one: a stored 300 ms is shown as 3 and comes
// back as 333 ms. Showing 333 again gives 3, so the value is stable after the first save.
int PerSecondeOpgeslagen(int64_t Getoond) {
  return Getoond == 0 ? 0 : static_cast<int>(RondHalfEven(1000, Getoond));
}

namespace {
// Powers of ten in whole numbers, so the scaling adds no floating-point error. Zero or fewer
// decimals give 1.
int64_t SubMacht(int d) {
  int64_t m = 1;
  while (d-- > 0) m *= 10;
  return m;
}
}  // namespace

// The result counts units of the last visible decimal, not seconds: 1250 ms with one decimal is
// 12500 / 1000 = 12.5, which rounds to 12 and stands for 1.2 s.
int64_t SecondenGetoond(int64_t Ms, int Decimalen) { return RondHalfEven(Ms * SubMacht(Decimalen), 1000); }
// Getoond is again in units of the last decimal: 12 with one decimal gives 12000 / 10 = 1200 ms.
// With up to three decimals the power of ten divides 1000, so this direction is exact.
int64_t SecondenOpgeslagen(int64_t Getoond, int Decimalen) {
  return RondHalfEven(Getoond * 1000, SubMacht(Decimalen));
}
// Drops the part below a second instead of rounding: 1999 ms is shown as 1 and is written back as
// 1000.
int64_t HeleSecondenGetoond(int64_t Ms) { return Ms / 1000; }
int64_t HeleSecondenOpgeslagen(int64_t Getoond) { return Getoond * 1000; }

// ---------------------------------------------------------------------------
// The common frame

Tf_isub::Tf_isub(u_f_inst::Tf_inst& eigenaar, const char* Naam, const char* Titel, int HelpContext)
    : QDialog(&eigenaar), Eigenaar(eigenaar), Kopie(eigenaar.Kopie) {
  setObjectName(Naam);
  setWindowTitle(NaarQString(Titel));
  // Kept as a Qt property, so the help number can be read from a plain QWidget pointer without
  // knowing the dialog class.
  setProperty("HelpContext", HelpContext);
  auto* hoofd = new QHBoxLayout(this);
  // This column starts empty. The derived constructors fill it through Groep, while the buttons
  // stay in their own column on the right.
  groepen_ = new QVBoxLayout;
  hoofd->addLayout(groepen_);
  auto* knoppen = new QVBoxLayout;
  but_oke = new QPushButton("OK", this);
  but_oke->setObjectName("but_oke");
  but_oke->setDefault(true);
  but_cancel = new QPushButton(NaarQString("Annuleren"), this);
  but_cancel->setObjectName("but_cancel");
  but_help = new QPushButton("Help", this);
  but_help->setObjectName("but_help");
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  knoppen->addStretch(1);
  hoofd->addLayout(knoppen);
  // OK goes through but_okeClick so that Schrijf can refuse and keep the dialog open. Cancel goes
  // straight to reject, so Schrijf is not run.
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  // For a demo database the fields can be looked at and changed, but OK stays disabled and nothing
  // is written.
  but_oke->setEnabled(Eigenaar.Mdi.IsGeenDemoDatabase());
  // True when the ma_centrale action is absent or unchecked. It is sampled once, while the dialog
  // is being made, and the derived constructors use it to lock fields; a later change of the
  // action does not reach an open dialog.
  CommunicatieUit = !(Eigenaar.Mdi.ma_centrale && Eigenaar.Mdi.ma_centrale->isChecked());
}

void Tf_isub::but_okeClick() {
  // A disabled button sends no clicks, but the method can also be called directly. This test keeps
  // the lock valid on that path too.
  if (!but_oke->isEnabled()) return;
  // Schrijf returns false when a choice is missing or has been withdrawn. The dialog then stays
  // open for the user to correct it.
  if (Schrijf()) accept();
}

// Opens a new box and makes its form the target for the field makers that follow. The order of the
// calls in a constructor therefore decides in which box a field lands.
void Tf_isub::Groep(const char* Titel) {
  auto* g = new QGroupBox(NaarQString(Titel), this);
  // Giving the box to the layout's constructor installs the layout on it, so form_->parentWidget()
  // returns this box. The field makers rely on that for their parents.
  form_ = new QFormLayout(g);
  groepen_->addWidget(g);
}

namespace {
QLabel* SubLabel(QWidget* ouder, QFormLayout* form, QWidget* veld, const char* label, const char* eenheid) {
  auto* l = new QLabel(NaarQString(label), ouder);
  // The first four characters of the field name are replaced: "spn_vertraag" gets the label
  // "lbl_vertraag". LabelVan builds the same name to find the label, so field names need a prefix
  // of exactly four characters.
  l->setObjectName(QString("lbl_") + veld->objectName().mid(4));
  // The buddy lets the letter after "&" in the label text move the focus to the field.
  l->setBuddy(veld);
  if (eenheid) {
    auto* rij = new QWidget(ouder);
    auto* h = new QHBoxLayout(rij);
    h->setContentsMargins(0, 0, 0, 0);
    // A form row takes one widget beside the label, so the field and its unit share a small
    // container. The object name of the field is unchanged, and findChild still reaches it because
    // it searches nested children.
    veld->setParent(rij);
    h->addWidget(veld);
    h->addWidget(new QLabel(NaarQString(eenheid), rij));
    form->addRow(l, rij);
  } else {
    form->addRow(l, veld);
  }
  return l;
}
}  // namespace

QSpinBox* Tf_isub::Getal(const char* Naam, const char* Label, int Min, int Max, int Stap, const char* Eenheid) {
  // Without an earlier call to Groep there is no form yet and form_ would be null below, so a
  // default box is opened first. The other field makers do the same.
  if (!form_) Groep("Diverse zaken");
  auto* s = new QSpinBox(this);
  s->setObjectName(Naam);
  // The range also applies to values loaded later: setValue clamps to it. A stored 0 in a field
  // that starts at 5 is shown as 5, and OK then stores 5.
  s->setRange(Min, Max);
  s->setSingleStep(Stap);
  SubLabel(form_->parentWidget(), form_, s, Label, Eenheid);
  return s;
}

QDoubleSpinBox* Tf_isub::Seconden(const char* Naam, const char* Label, int Decimalen, double Min, double Max,
                                  double Stap, const char* Eenheid) {
  if (!form_) Groep("Diverse zaken");
  auto* s = new QDoubleSpinBox(this);
  s->setObjectName(Naam);
  // The decimals come before the range, because the spin box rounds its bounds to the number of
  // decimals it has at that moment.
  s->setDecimals(Decimalen);
  s->setRange(Min, Max);
  s->setSingleStep(Stap);
  SubLabel(form_->parentWidget(), form_, s, Label, Eenheid);
  return s;
}

void Tf_isub::ZetSeconden(QDoubleSpinBox* Veld, int64_t Ms) {
  // The shown value is rounded here (halves to even): the field would round
  // halves away from zero itself.
  const int d = Veld->decimals();
  // Whole units are divided back into seconds: 1250 ms in a field with one decimal gives 12 and
  // the field gets 1.2. The value then already fits the decimals, leaving the field nothing to
  // round; it still clamps to its range.
  Veld->setValue(static_cast<double>(SecondenGetoond(Ms, d)) / static_cast<double>(SubMacht(d)));
}

int64_t Tf_isub::LeesSeconden(const QDoubleSpinBox* Veld) {
  const int d = Veld->decimals();
  // The scaled value is rounded before it becomes an integer, because decimals are seldom exact in
  // binary: 0.29 * 100 comes out just under 29 and truncation would give 28. Rounded to 29, it is
  // stored as 290 ms.
  return SecondenOpgeslagen(std::llround(Veld->value() * static_cast<double>(SubMacht(d))), d);
}

QCheckBox* Tf_isub::Vink(const char* Naam, const char* Tekst) {
  if (!form_) Groep("Diverse zaken");
  auto* c = new QCheckBox(NaarQString(Tekst), form_->parentWidget());
  c->setObjectName(Naam);
  // The box carries its own text and fills the whole row. No "lbl_" label is made, so LabelVan
  // returns null for a check box; the same goes for a radio button.
  form_->addRow(c);
  return c;
}

QComboBox* Tf_isub::Lijst(const char* Naam, const char* Label, const char* Items) {
  if (!form_) Groep("Diverse zaken");
  auto* c = new QComboBox(this);
  c->setObjectName(Naam);
  // An empty or null Items leaves the list empty for the caller to fill, as the ECoS dialog does
  // with its train types.
  if (Items && *Items)
    for (const std::string& i : platform::Splits(Items, '|')) c->addItem(NaarQString(i));
  SubLabel(form_->parentWidget(), form_, c, Label, nullptr);
  return c;
}

QLineEdit* Tf_isub::Regel(const char* Naam, const char* Label) {
  if (!form_) Groep("Diverse zaken");
  auto* e = new QLineEdit(this);
  e->setObjectName(Naam);
  SubLabel(form_->parentWidget(), form_, e, Label, nullptr);
  return e;
}

QRadioButton* Tf_isub::Keuzerondje(const char* Naam, const char* Tekst) {
  if (!form_) Groep("Diverse zaken");
  // Radio buttons with the same parent exclude each other by default in Qt. Two buttons made after
  // the same Groep call therefore form one choice, without a QButtonGroup.
  auto* r = new QRadioButton(NaarQString(Tekst), form_->parentWidget());
  r->setObjectName(Naam);
  form_->addRow(r);
  return r;
}

// Several dialogs share this box and the one setting behind it. Only the loading is done here;
// each dialog that uses it has to store BztNaamOld in its own Schrijf.
QCheckBox* Tf_isub::OudeNotatie(const char* Tekst) {
  QCheckBox* c = Vink("chk_bztnaamold", Tekst);
  c->setChecked(Kopie.BztNaamOld);
  // Locked while IsBaanonderhoudOpen reports true. A disabled box keeps its tick, so Schrijf still
  // writes back the value that was loaded.
  c->setEnabled(!Eigenaar.Mdi.IsBaanonderhoudOpen(false));
  return c;
}

// Finds the label by the naming rule of SubLabel. It returns null for a field without a separate
// label, so callers test the result before using it.
QLabel* Tf_isub::LabelVan(QWidget* Veld) const {
  return findChild<QLabel*>(QString("lbl_") + Veld->objectName().mid(4));
}

namespace {

// ---------------------------------------------------------------------------
// Selectrix

class Tf_i_sel : public Tf_isub {
 public:
  // The constructor works in a fixed order: make the fields, connect the handlers, load the
  // values, lock by communication state, and then run the handlers to derive the remaining enabled
  // states.
  explicit Tf_i_sel(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_sel", "Instellingen voor Selectrix", 38000) {
    Groep("Divers");
    spn_vertraag = Getal("spn_vertraag", "&Verwerk bezetmelding na ...x zelfde bezetgetal", 0, 20);
    spn_maxleesbzt = Getal("spn_maxleesbzt", "&Hoe vaak bezetmelders uitlezen per seconde", 1, 20);
    spn_selcheckhand = Seconden("spn_selcheckhand", "&Check handmatig wissels/locomotieven iedere", 1, 0, 10, 0.5);
    Groep("Meerdere SX-bussen (interface met meerdere bussen)");
    chk_selmeerbussen = Vink("chk_selmeerbussen", "&Meerdere SX-bussen in gebruik");
    const char* bussen = "SX-bus 0|SX-bus 1|SX-bus 2";
    cmb_sellocbus = Lijst("cmb_sellocbus", "&Locomotieven aansturen via", bussen);
    cmb_selfunbus = Lijst("cmb_selfunbus", "&Functiedecoders aansturen via", bussen);
    cmb_selbztbus = Lijst("cmb_selbztbus", "&Bezetmelders uitlezen via ", bussen);
    Groep("Rautenhaus");
    chk_selrhaus = Vink("chk_selrhaus", "Interface ondersteunt 'Rautenhaus Befehlsformat' SLX852");
    chk_selrhausauto = Vink("chk_selrhausauto", "Wijzigingen automatisch naar Pc");
    chk_selrhausfeedback = Vink("chk_selrhausfeedback", "Wijzigingen door Pc ook terugmelden aan Pc");
    rbt_selrhausuhr0 = Keuzerondje("rbt_selrhausuhr0", "Bus 0");
    rbt_selrhausuhr1 = Keuzerondje("rbt_selrhausuhr1", "Bus 1");
    // Connected to clicked and not to toggled: clicked is not sent by setChecked, so loading the
    // values below does not run the handlers halfway, while other fields are still unset.
    QObject::connect(chk_selmeerbussen, &QCheckBox::clicked, this, [this] { chk_selmeerbussenClick(); });
    QObject::connect(chk_selrhaus, &QCheckBox::clicked, this, [this] { chk_selrhausClick(); });
    QObject::connect(chk_selrhausauto, &QCheckBox::clicked, this, [this] { chk_selrhausClick(); });
    // Creation.
    spn_vertraag->setValue(Kopie.Vertraag);
    // Stored as an interval and shown as a rate: 100 ms appears as 10 times per second. A stored 0
    // also converts to 0, but the field starts at 1 and shows that.
    spn_maxleesbzt->setValue(PerSecondeGetoond(Kopie.MaxLeesBzt));
    ZetSeconden(spn_selcheckhand, Kopie.CheckHand);
    chk_selmeerbussen->setChecked(Kopie.SelMeerBussen);
    // The list has entries 0 to 2, so a higher stored bus number is shown as the last entry
    // instead of leaving the list without a choice.
    cmb_sellocbus->setCurrentIndex(std::min<int>(Kopie.SelLocBus, 2));
    cmb_selfunbus->setCurrentIndex(std::min<int>(Kopie.SelFunBus, 2));
    cmb_selbztbus->setCurrentIndex(std::min<int>(Kopie.SelBztBus, 2));
    chk_selrhaus->setChecked(Kopie.SelRhaus);
    chk_selrhausauto->setChecked(Kopie.SelRhausAuto);
    chk_selrhausfeedback->setChecked(Kopie.SelRhausFeedback);
    // A stored value other than 0 or 1 leaves both buttons off. Schrijf looks only at the second
    // button, so it then stores 0.
    rbt_selrhausuhr0->setChecked(Kopie.SelRhausUhr == 0);
    rbt_selrhausuhr1->setChecked(Kopie.SelRhausUhr == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{chk_selmeerbussen, cmb_sellocbus, cmb_selfunbus, cmb_selbztbus,
                                                      chk_selrhaus, chk_selrhausauto, chk_selrhausfeedback,
                                                      rbt_selrhausuhr0, rbt_selrhausuhr1})
      w->setEnabled(CommunicatieUit);
    // The handlers enable fields without looking at CommunicatieUit. Running them while the boxes
    // are locked would unlock the fields that the loop above has just disabled.
    if (chk_selmeerbussen->isEnabled()) chk_selmeerbussenClick();
    if (chk_selrhaus->isEnabled()) chk_selrhausClick();
  }
  void chk_selmeerbussenClick() {
    const bool aan = chk_selmeerbussen->isChecked();
    for (QComboBox* c : {cmb_sellocbus, cmb_selfunbus, cmb_selbztbus}) {
      c->setEnabled(aan);
      // Switching off puts the lists back on bus 0, matching what Schrijf stores in that case. An
      // earlier choice is not remembered when the box is ticked again.
      if (!aan) c->setCurrentIndex(0);
    }
  }
  void chk_selrhausClick() {
    // Works as a chain: the main box enables the automatic box, and the enabled state of that box,
    // not its tick, is passed on to the feedback box and the two bus buttons.
    chk_selrhausauto->setEnabled(chk_selrhaus->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{chk_selrhausfeedback, rbt_selrhausuhr0, rbt_selrhausuhr1})
      w->setEnabled(chk_selrhausauto->isEnabled());
    // A tick in a disabled box does not count. With the main box off, the reading and checking
    // fields stay available even though the automatic box may still be ticked.
    const bool automatisch = chk_selrhausauto->isEnabled() && chk_selrhausauto->isChecked();
    // These fields are only greyed out; their values stay in place and Schrijf stores them as
    // usual.
    for (QWidget* w : std::initializer_list<QWidget*>{spn_vertraag, spn_maxleesbzt, spn_selcheckhand})
      w->setEnabled(!automatisch);
  }
  bool Schrijf() override {
    Kopie.Vertraag = spn_vertraag->value();
    Kopie.CheckHand = static_cast<int>(LeesSeconden(spn_selcheckhand));
    // The field runs from 1 to 20, so the stored interval lies between 1000 and 50 ms and fits in
    // 16 bits.
    Kopie.MaxLeesBzt = static_cast<uint16_t>(PerSecondeOpgeslagen(spn_maxleesbzt->value()));
    Kopie.SelMeerBussen = chk_selmeerbussen->isChecked();
    Kopie.SelRhaus = chk_selrhaus->isChecked();
    const bool bussen = chk_selmeerbussen->isChecked();
    // Without multiple buses the choice is stored as 0 whatever the list holds. With them, an
    // index of -1 (nothing chosen) also becomes 0, since it would otherwise turn into 255 in the
    // byte.
    Kopie.SelLocBus = static_cast<uint8_t>(bussen ? std::max(0, cmb_sellocbus->currentIndex()) : 0);
    Kopie.SelFunBus = static_cast<uint8_t>(bussen ? std::max(0, cmb_selfunbus->currentIndex()) : 0);
    Kopie.SelBztBus = static_cast<uint8_t>(bussen ? std::max(0, cmb_selbztbus->currentIndex()) : 0);
    if (chk_selrhaus->isChecked()) {
      Kopie.SelRhausAuto = chk_selrhausauto->isChecked();
      Kopie.SelRhausFeedback = chk_selrhausfeedback->isChecked();
      Kopie.SelRhausUhr = rbt_selrhausuhr1->isChecked() ? 1 : 0;
    } else {
      // With the main box off, fixed values replace whatever the disabled fields show. The next
      // time the dialog opens, the automatic box is therefore ticked but disabled.
      Kopie.SelRhausAuto = true;
      Kopie.SelRhausFeedback = false;
      Kopie.SelRhausUhr = 0;
    }
    return true;
  }
  QSpinBox *spn_vertraag, *spn_maxleesbzt;
  QDoubleSpinBox* spn_selcheckhand;
  QCheckBox *chk_selmeerbussen, *chk_selrhaus, *chk_selrhausauto, *chk_selrhausfeedback;
  QComboBox *cmb_sellocbus, *cmb_selfunbus, *cmb_selbztbus;
  QRadioButton *rbt_selrhausuhr0, *rbt_selrhausuhr1;
};

// ---------------------------------------------------------------------------
// HCCM

class Tf_i_hccm : public Tf_isub {
 public:
  explicit Tf_i_hccm(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_hccm", "Instellingen voor HCCM", 39000) {
    Groep("Digitale onderdelen");
    // Here 0 is allowed and passes unchanged through the conversion in both directions, so it can
    // be stored as 0. The fastest setting, 10, becomes 100 ms.
    spn_hccmblokuitl = Getal("spn_hccmblokuitl", "&Hoe vaak per seconde blokkaarten aansturen", 0, 10);
    spn_hccmrefreshlkk = Getal("spn_hccmrefreshlkk", "Refresh interval Latch keuze kaart (&LKK)", 0, 300, 5, "sec");
    spn_hccmrefreshiok = Getal("spn_hccmrefreshiok", "Refresh interval IO-kaart (&IOK)", 0, 300, 5, "sec");
    spn_hccmkortvertraag = Seconden("spn_hccmkortvertraag", "&Kortsluiting pas melden na", 2, 0, 5, 0.25);
    Groep("Instelling configuratie");
    chk_hccmkortsluit = Vink("chk_hccmkortsluit", "K&ortsluitingsmelding doorgeven");
    chk_hccmtimeout = Vink("chk_hccmtimeout", "&Stop systeem als PC niets meer stuurt");
    chk_hccmstopsluit = Vink("chk_hccmstopsluit", "Stop &gehele baan bij kortsluiting");
    chk_hccmvanafv10 = Vink("chk_hccmvanafv10", "&EPROM versie 10 of hoger");
    chk_hccmiokanders = Vink("chk_hccmiokanders", "IO-kaart o&mgekeerd aansturen");
    spn_hccmblokuitl->setValue(PerSecondeGetoond(Kopie.HccmBlokUitl));
    // The refresh times are stored in milliseconds but shown in whole seconds: 7500 is shown as 7,
    // and OK then stores 7000.
    spn_hccmrefreshlkk->setValue(static_cast<int>(HeleSecondenGetoond(Kopie.HccmRefreshLkk)));
    spn_hccmrefreshiok->setValue(static_cast<int>(HeleSecondenGetoond(Kopie.HccmRefreshIok)));
    ZetSeconden(spn_hccmkortvertraag, Kopie.HccmKortVertraag);
    chk_hccmkortsluit->setChecked(Kopie.HccmKortSluit);
    chk_hccmtimeout->setChecked(Kopie.HccmTimeout);
    chk_hccmstopsluit->setChecked(Kopie.HccmStopSluit);
    chk_hccmvanafv10->setChecked(Kopie.HccmVanafV10);
    chk_hccmiokanders->setChecked(Kopie.HccmIokAnders);
    // Only these three boxes depend on the communication state; the two other boxes can be changed
    // at any time.
    for (QWidget* w : std::initializer_list<QWidget*>{chk_hccmkortsluit, chk_hccmtimeout, chk_hccmstopsluit})
      w->setEnabled(CommunicatieUit);
    // System 3 is also the number for which MaakSubdialoog makes this dialog. If the owner reports
    // another system, these two fields and their labels are greyed out, but Schrijf still stores
    // their values.
    const bool hccm = Eigenaar.GeefDigitaalSysteem() == 3;
    for (QWidget* w : std::initializer_list<QWidget*>{spn_hccmblokuitl, spn_hccmkortvertraag}) {
      w->setEnabled(hccm);
      if (QLabel* l = LabelVan(w)) l->setEnabled(hccm);
    }
  }
  bool Schrijf() override {
    Kopie.HccmBlokUitl = static_cast<uint16_t>(PerSecondeOpgeslagen(spn_hccmblokuitl->value()));
    // The field goes up to 300 seconds, which is 300000 ms and too large for 16 bits, hence the
    // int. The short-circuit delay stops at 5000 ms and does fit.
    Kopie.HccmRefreshLkk = static_cast<int>(HeleSecondenOpgeslagen(spn_hccmrefreshlkk->value()));
    Kopie.HccmRefreshIok = static_cast<int>(HeleSecondenOpgeslagen(spn_hccmrefreshiok->value()));
    Kopie.HccmKortVertraag = static_cast<uint16_t>(LeesSeconden(spn_hccmkortvertraag));
    Kopie.HccmKortSluit = chk_hccmkortsluit->isChecked();
    Kopie.HccmTimeout = chk_hccmtimeout->isChecked();
    Kopie.HccmStopSluit = chk_hccmstopsluit->isChecked();
    Kopie.HccmVanafV10 = chk_hccmvanafv10->isChecked();
    Kopie.HccmIokAnders = chk_hccmiokanders->isChecked();
    return true;
  }
  QSpinBox *spn_hccmblokuitl, *spn_hccmrefreshlkk, *spn_hccmrefreshiok;
  QDoubleSpinBox* spn_hccmkortvertraag;
  QCheckBox *chk_hccmkortsluit, *chk_hccmtimeout, *chk_hccmstopsluit, *chk_hccmvanafv10, *chk_hccmiokanders;
};

// ---------------------------------------------------------------------------
// DINAMO

class Tf_i_din : public Tf_isub {
 public:
  explicit Tf_i_din(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_din", "Instellingen voor DINAMO", 40500) {
    Groep("Diverse zaken");
    cmb_dinversie = Lijst("cmb_dinversie", "&DINAMO versie", "2.1|3.0");
    edt_dinconfig = Regel("edt_dinconfig", "&Configuratie bestand");
    spn_dinlicht = Getal("spn_dinlicht", "&Verlichting", 0, 15, 1, "(15 = 100%)");
    spn_dinseinknip = Getal("spn_dinseinknip", "&Knippersnelheid seinen", 0, 120, 1, "* 1/60 sec");
    spn_dinpulsontk = Getal("spn_dinpulsontk", "&Pulsduur ontkoppelrail", 0, 120, 1, "* 1/60 sec");
    // A line edit in spite of its prefix. It shows a readable form of the cards, while Blokkaarten
    // holds the text that is stored; being read-only keeps the two in step.
    cmb_dinsnelblok = Regel("cmb_dinsnelblok", "DINAMO &blokkaart(en)");
    cmb_dinsnelblok->setReadOnly(true);
    platform::MaakBladerbaar(edt_dinconfig, false, "Alle bestanden|*.*");
    {
      auto* kiezen = new QAction(QStringLiteral("..."), cmb_dinsnelblok);
      kiezen->setObjectName("cmb_dinsnelblok_kiezen");
      kiezen->setIcon(platform::BladerIcoon());
      cmb_dinsnelblok->addAction(kiezen, QLineEdit::TrailingPosition);
      QObject::connect(kiezen, &QAction::triggered, this, [this] { cmb_dinsnelblokButtonClick(); });
    }
    cmb_dinmldkort = Lijst("cmb_dinmldkort", "&Actie bij kortsluiting",
                           "Blok laten knipperen en melding geven|Blok laten knipperen|Melding geven");
    spn_dinblokuit = Seconden("spn_dinblokuit", "&Zet blok uit na", 2, 0, 5, 0.25, "seconde");
    spn_dinmldwis = Getal("spn_dinmldwis", "&Melding wacht op wissel", 0, 999, 5, "sec");
    chk_dintmhcontr = Vink("chk_dintmhcontr", "Controle aantal TM-H Dinamo en Zorvalen");
    cmb_dinversie->setEnabled(CommunicatieUit);
    edt_dinconfig->setEnabled(CommunicatieUit);
    spn_dinlicht->setValue(Kopie.DinLicht);
    spn_dinseinknip->setValue(Kopie.DinSeinKnip);
    spn_dinpulsontk->setValue(Kopie.DinPulsOntk);
    edt_dinconfig->setText(NaarQString(Kopie.DinamoConfig));
    // The list has three entries. A higher stored value leaves nothing chosen, and Schrijf stores
    // 0 if it stays that way.
    cmb_dinmldkort->setCurrentIndex(Kopie.DinMldKort <= 2 ? Kopie.DinMldKort : -1);
    ZetSeconden(spn_dinblokuit, Kopie.DinBlokUit);
    spn_dinmldwis->setValue(Kopie.DinMldWis);
    chk_dintmhcontr->setChecked(Kopie.DinTmhContr);
    // The position in the text counts from 1 and the list index from 0, hence the -1: a stored 30
    // is the second item and selects index 1, "3.0". The text must keep the order of the list
    // entries.
    cmb_dinversie->setCurrentIndex(U_basis::ZoekItem("21,30", std::to_string(Kopie.DinVersie)) - 1);
    ZetBlokkaarten(Kopie.DinBlokkaarten);
    // The activated signal comes from a choice by the user, not from setCurrentIndex. The direct
    // call below therefore applies the loaded version once, and has to come after the values are
    // loaded.
    QObject::connect(cmb_dinversie, &QComboBox::activated, this, [this] { cmb_dinversieChange(); });
    cmb_dinversieChange();
  }
  // Cards of the same polarity, "|", the reversed cards: shown with a "-"
  // before each reversed card.
  void ZetBlokkaarten(const std::string& Tekst) {
    // The unchanged text is kept for Schrijf, because the shown form loses the "|". As an example,
    // "1,2|3,4" is shown as "1,2,-3,-4".
    Blokkaarten = Tekst;
    const size_t streep = Tekst.find('|');
    // Without a "|" the position is npos and substr returns the whole text, so all cards count as
    // the same polarity.
    std::string getoond = Tekst.substr(0, streep);
    if (streep != std::string::npos)
      for (const std::string& kaart : platform::Splits(Tekst.substr(streep + 1), ',')) {
        // Nothing after the "|" adds no loose "-": "1,2|" is shown as "1,2".
        if (kaart.empty()) continue;
        // The comma is placed only after earlier text, so "|3" is shown as "-3" and not as ",-3".
        if (!getoond.empty()) getoond += ",";
        getoond += "-" + kaart;
      }
    cmb_dinsnelblok->setText(NaarQString(getoond));
  }
  // The ellipsis: the block cards of the speed measurement are chosen in the
  // designer's block-card dialog, for DINAMO.
  void cmb_dinsnelblokButtonClick() {
    const auto kiezer = u_vensterfabriek::ZoekBlokkaartKiezer();
    // When no chooser is available the button does nothing and the cards stay as they are.
    if (!kiezer) return;
    // This dialog may be destroyed while the chooser is open. The QPointer then becomes null, and
    // the members are not touched after the return.
    QPointer<Tf_i_din> zelf(this);
    // The chooser works on a local text, so Blokkaarten and the shown text change only after it
    // returns true.
    std::string kaarten = Blokkaarten;
    // The order of the tests matters: zelf is looked at after the chooser has returned, when it
    // can tell whether this dialog still exists. The 7 is the same number under which
    // MaakSubdialoog makes the DINAMO dialog.
    if (!kiezer(this, 7, kaarten) || !zelf) return;
    ZetBlokkaarten(kaarten);
  }
  void cmb_dinversieChange() {
    // Translates the list index to the stored version number. No choice gives 0, which counts as
    // older than 3.0 and disables the fields below.
    const int v = cmb_dinversie->currentIndex() == 1 ? 30 : cmb_dinversie->currentIndex() == 0 ? 21 : 0;
    const bool aan = v >= 30;
    spn_dinblokuit->setEnabled(aan);
    spn_dinmldwis->setEnabled(aan);
    chk_dintmhcontr->setEnabled(aan);
    if (!aan) {
      // Below version 3.0 these fields get fixed values: 1 second, 0 and ticked. Schrijf stores
      // them too, so OK replaces earlier 3.0 settings, and going back to 3.0 does not bring them
      // back.
      ZetSeconden(spn_dinblokuit, 1000);
      spn_dinmldwis->setValue(0);
      chk_dintmhcontr->setChecked(true);
    }
  }
  bool Schrijf() override {
    // Tested before anything is written, so a refusal leaves the working copy untouched. It also
    // ensures that stoi below gets an existing item, "21" or "30".
    if (cmb_dinversie->currentIndex() < 0) {
      platform::ToonMelding("Er is nog geen versienummer van DINAMO geselecteerd!");
      return false;
    }
    Kopie.DinLicht = static_cast<uint8_t>(spn_dinlicht->value());
    Kopie.DinSeinKnip = static_cast<uint8_t>(spn_dinseinknip->value());
    Kopie.DinPulsOntk = static_cast<uint8_t>(spn_dinpulsontk->value());
    Kopie.DinVersie = std::stoi(U_basis::GeefItem(cmb_dinversie->currentIndex() + 1, "21,30"));
    Kopie.DinamoConfig = NaarAnsi(edt_dinconfig->text());
    Kopie.DinBlokkaarten = Blokkaarten;
    // The cast follows the type of the field in the working copy; the largest value is 5.00 s,
    // stored as 5000.
    Kopie.DinBlokUit = static_cast<decltype(Kopie.DinBlokUit)>(LeesSeconden(spn_dinblokuit));
    Kopie.DinMldWis = spn_dinmldwis->value();
    Kopie.DinMldKort = static_cast<uint8_t>(std::max(0, cmb_dinmldkort->currentIndex()));
    Kopie.DinTmhContr = chk_dintmhcontr->isChecked();
    return true;
  }
  // The cards as they are stored, with "|" before the reversed ones. ZetBlokkaarten sets this
  // together with the shown text, so change it through that method.
  std::string Blokkaarten;
  QComboBox *cmb_dinversie, *cmb_dinmldkort;
  QLineEdit *edt_dinconfig, *cmb_dinsnelblok;
  QSpinBox *spn_dinlicht, *spn_dinseinknip, *spn_dinpulsontk, *spn_dinmldwis;
  QDoubleSpinBox* spn_dinblokuit;
  QCheckBox* chk_dintmhcontr;
};

// ---------------------------------------------------------------------------
// Märklin

class Tf_i_mar : public Tf_isub {
 public:
  explicit Tf_i_mar(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_mar", "Instellingen voor M\xe4rklin", 38500) {
    Groep("Digitale onderdelen");
    spn_mars88uitl = Getal("spn_mars88uitl", "&Hoe vaak bezetmelders uitlezen per seconde ", 0, 10);
    Groep("Verplichte vertraging");
    spn_marmintloc = Seconden("spn_marmintloc", "&Minimale tijd tussen locomotiefopdrachten", 2, 0, 1, 0.01);
    spn_marmintwis = Seconden("spn_marmintwis", "Minimale tijd tussen &wisselopdrachten", 2, 0, 1, 0.01);
    // Three decimals make each whole millisecond visible, so this time is shown and stored
    // exactly.
    spn_marmintall = Seconden("spn_marmintall", "Minimale tijd tussen willekeurige op&drachten", 3, 0, 0.5, 0.001);
    spn_marmintkeer = Seconden("spn_marmintkeer", "Minimale tijd tussen &keren en locsnelheid", 3, 0, 2, 0.01);
    Groep("Divers");
    chk_marlocvrij = Vink("chk_marlocvrij", "Niet ge&bruikt locomotiefadres");
    spn_marlocvrij = Getal("spn_marlocvrij", "Adres", 1, 80);
    chk_maredits = Vink("chk_maredits", "&Terugmelders zijn EDiTScomponenten");
    chk_bztnaamold = OudeNotatie("Oude &notatie bezetmelders (dus niet: adres.uitgang)");
    chk_marnofunc = Vink("chk_marnofunc", "Geen &functie aansturing naar interface (oude centrales)");
    spn_mars88uitl->setValue(PerSecondeGetoond(Kopie.MarklinS88Uitl));
    // Two decimals show steps of 10 ms, so OK can change a stored value that lies in between: both
    // 15 ms and 25 ms are shown as 0.02 and stored as 20 ms, since halves go to the even digit.
    ZetSeconden(spn_marmintloc, Kopie.MarklinMintLoc);
    ZetSeconden(spn_marmintwis, Kopie.MarklinMintWis);
    ZetSeconden(spn_marmintall, Kopie.MarklinMintAll);
    ZetSeconden(spn_marmintkeer, Kopie.MarklinMintKeer);
    // One stored number serves two fields: 0 means the box is off, another value is the address.
    // Since the address field starts at 1, it shows 1 when the box is off.
    chk_marlocvrij->setChecked(Kopie.MarklinLocVrij != 0);
    spn_marlocvrij->setValue(Kopie.MarklinLocVrij != 0 ? Kopie.MarklinLocVrij : 1);
    spn_marlocvrij->setEnabled(chk_marlocvrij->isChecked());
    chk_maredits->setChecked(Kopie.S88IsEdits);
    chk_marnofunc->setChecked(Kopie.MarklinNoFunc);
    chk_marnofunc->setEnabled(CommunicatieUit);
    QObject::connect(chk_marlocvrij, &QCheckBox::clicked, this, [this] {
      spn_marlocvrij->setEnabled(chk_marlocvrij->isChecked());
      // Clearing the box also drops the typed address. Ticking it again starts from address 1.
      if (!spn_marlocvrij->isEnabled()) spn_marlocvrij->setValue(spn_marlocvrij->minimum());
    });
  }
  bool Schrijf() override {
    Kopie.MarklinS88Uitl = static_cast<uint16_t>(PerSecondeOpgeslagen(spn_mars88uitl->value()));
    Kopie.MarklinMintLoc = static_cast<uint16_t>(LeesSeconden(spn_marmintloc));
    Kopie.MarklinMintWis = static_cast<uint16_t>(LeesSeconden(spn_marmintwis));
    Kopie.MarklinMintAll = static_cast<uint16_t>(LeesSeconden(spn_marmintall));
    Kopie.MarklinMintKeer = static_cast<uint16_t>(LeesSeconden(spn_marmintkeer));
    // The 0 for "off" cannot collide with a real address, because the field runs from 1 to 80.
    Kopie.MarklinLocVrij = static_cast<uint8_t>(chk_marlocvrij->isChecked() ? spn_marlocvrij->value() : 0);
    // The same setting is shown and stored by the EDiTS-Pro dialog, so a change made here is seen
    // there as well.
    Kopie.S88IsEdits = chk_maredits->isChecked();
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    Kopie.MarklinNoFunc = chk_marnofunc->isChecked();
    return true;
  }
  QSpinBox *spn_mars88uitl, *spn_marlocvrij;
  QDoubleSpinBox *spn_marmintloc, *spn_marmintwis, *spn_marmintall, *spn_marmintkeer;
  QCheckBox *chk_marlocvrij, *chk_maredits, *chk_bztnaamold, *chk_marnofunc;
};

// ---------------------------------------------------------------------------
// Lenz

class Tf_i_lenz : public Tf_isub {
 public:
  explicit Tf_i_lenz(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_lenz", "Instellingen voor Lenz", 39500) {
    Groep("Divers");
    spn_lenzcheckhand = Seconden("spn_lenzcheckhand", "&Check handmatige locomotieven iedere", 1, 0, 10, 0.5);
    cmb_lenzversie = Lijst("cmb_lenzversie", "&Lenz versie", "2.x|3.x|3.6");
    chk_lenzLIUSB = Vink("chk_lenzLIUSB", "LI-USB interface");
    chk_lenzmm = Vink("chk_lenzmm", "Alle wisselopdrachten omkeren (Roco Multimaus)");
    chk_lenzmmlocfunc = Vink("chk_lenzmmlocfunc", "Locomotief functies F13-F20 aansturen (Roco Multimaus)");
    Groep("Speciale afhandeling");
    rbt_lenzvolgend = Keuzerondje("rbt_lenzvolgend", "Verzend &volgend commando");
    rbt_lenzopnieuw = Keuzerondje("rbt_lenzopnieuw", "V&erzend laatste commando opnieuw");
    spn_lenzMaxTime = Getal("spn_lenzMaxTime", "&Maximale tijd", 5, 999, 5, "msec");
    spn_lenziomin = Getal("spn_lenziomin", "I&O: minimale rust", 0, 20, 1, "msec");
    chk_Lenz78to76 = Vink("chk_Lenz78to76", "&Bezetmelding header 78 wordt 76");
    ZetSeconden(spn_lenzcheckhand, Kopie.LenzCheckHand);
    // The stored numbers 20, 30 and 36 stand in the same order as the entries "2.x", "3.x" and
    // "3.6". GeefItem in Schrijf uses the same text, so all three lists must change together.
    cmb_lenzversie->setCurrentIndex(U_basis::ZoekItem("20,30,36", std::to_string(Kopie.LenzVersie)) - 1);
    chk_lenzLIUSB->setChecked(Kopie.LenzLiUsb);
    chk_lenzmm->setChecked(Kopie.LenzMm);
    chk_lenzmmlocfunc->setChecked(Kopie.LenzMmLocFunc);
    // Values other than 0 and 1 leave both buttons off; Schrijf then stores 1.
    rbt_lenzopnieuw->setChecked(Kopie.LenzBugOpl == 0);
    rbt_lenzvolgend->setChecked(Kopie.LenzBugOpl == 1);
    spn_lenzMaxTime->setValue(Kopie.LenzMaxTime);
    spn_lenziomin->setValue(Kopie.LenzIoMin);
    chk_Lenz78to76->setChecked(Kopie.Lenz78to76);
    QObject::connect(cmb_lenzversie, &QComboBox::activated, this, [this] { cmb_lenzversieChange(); });
    // The version has to be loaded before this call, and so does the function box: for a version
    // other than 3.x the handler clears its tick, even if it was stored as on.
    cmb_lenzversieChange();
    const bool mag = Eigenaar.Mdi.MagHandregelaarsInstellen();
    for (QWidget* w : std::initializer_list<QWidget*>{cmb_lenzversie, chk_lenzLIUSB, chk_lenzmm}) w->setEnabled(mag);
    // Comes after the handler, which enables this box by version alone. Here both conditions are
    // combined. While the version list is locked the user cannot run the handler, so the box stays
    // locked too.
    chk_lenzmmlocfunc->setEnabled(mag && tag_ == 1);
  }
  void cmb_lenzversieChange() {
    // Only the middle entry, 3.x, counts; 2.x and 3.6 both give 0.
    tag_ = cmb_lenzversie->currentIndex() == 1 ? 1 : 0;
    chk_lenzmmlocfunc->setEnabled(tag_ == 1);
    if (!chk_lenzmmlocfunc->isEnabled()) chk_lenzmmlocfunc->setChecked(false);
  }
  bool Schrijf() override {
    // Without a version chosen the stored one stays.
    if (cmb_lenzversie->currentIndex() >= 0)
      Kopie.LenzVersie = std::stoi(U_basis::GeefItem(cmb_lenzversie->currentIndex() + 1, "20,30,36"));
    Kopie.LenzCheckHand = static_cast<int>(LeesSeconden(spn_lenzcheckhand));
    Kopie.LenzMaxTime = static_cast<uint16_t>(spn_lenzMaxTime->value());
    Kopie.LenzIoMin = static_cast<uint8_t>(spn_lenziomin->value());
    Kopie.Lenz78to76 = chk_Lenz78to76->isChecked();
    // This setting is read from the working copy but stored through the owner, unlike the other
    // fields. Keep the call instead of assigning to Kopie directly.
    Eigenaar.ZetLenzUsb(chk_lenzLIUSB->isChecked());
    Kopie.LenzMm = chk_lenzmm->isChecked();
    Kopie.LenzMmLocFunc = chk_lenzmmlocfunc->isChecked();
    Kopie.LenzBugOpl = rbt_lenzopnieuw->isChecked() ? 0 : 1;
    return true;
  }
  int tag_ = 0;
  QDoubleSpinBox* spn_lenzcheckhand;
  QComboBox* cmb_lenzversie;
  QCheckBox *chk_lenzLIUSB, *chk_lenzmm, *chk_lenzmmlocfunc, *chk_Lenz78to76;
  QRadioButton *rbt_lenzvolgend, *rbt_lenzopnieuw;
  QSpinBox *spn_lenzMaxTime, *spn_lenziomin;
};

// ---------------------------------------------------------------------------
// Intellibox family

class Tf_i_ib : public Tf_isub {
 public:
  explicit Tf_i_ib(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_ib", "Instellingen voor digitaal systeem", 40000) {
    Groep("Diverse zaken");
    spn_ibevents = Getal("spn_ibevents", "&Hoe vaak per seconde checken voor events", 1, 20);
    spn_ibminkeer = Getal("spn_ibminkeer", "&Oud motorola: wachttijd keren tijdens afsluiten", 1, 2000, 25, "msec");
    chk_ibP50XOnly = Vink("chk_ibP50XOnly", "&Alleen eigen procotol IB/TWIN-Center");
    chk_bztnaamold = OudeNotatie("Oude &notatie bezetmelders (dus niet: adres.uitgang)");
    chk_ibvooruit = Vink("chk_ibvooruit", "Bij &uitzetten: alle locomotieven vooruit zetten");
    chk_ibloconet = Vink("chk_ibloconet", "&Loconetprotocol voor communicatie (indien mogelijk) ");
    chk_ibreed = Vink("chk_ibreed", "&Bezetmelding tijdens noodstop pas verwerken na opheffen");
    // This dialog serves systems 6, 9 and 14; the LocoNet choice applies to system 6 alone.
    const bool ib = Eigenaar.GeefDigitaalSysteem() == 6;
    spn_ibevents->setValue(PerSecondeGetoond(Kopie.IbEvents));
    spn_ibminkeer->setValue(Kopie.IbMinKeer);
    chk_ibP50XOnly->setChecked(Kopie.IbP50xOnly);
    chk_ibvooruit->setChecked(Kopie.IbVooruit);
    // For the other systems the box is shown empty whatever is stored, and Schrijf leaves the
    // stored value alone there.
    chk_ibloconet->setChecked(ib && Kopie.IbLoconet);
    chk_ibreed->setChecked(Kopie.IbReed);
    chk_ibP50XOnly->setEnabled(CommunicatieUit);
    // Three conditions must hold: the communication lock is off, the system is 6, and IbInLoco is
    // set.
    chk_ibloconet->setEnabled(chk_ibP50XOnly->isEnabled() && ib && u_varia::IbInLoco);
  }
  bool Schrijf() override {
    Kopie.IbEvents = static_cast<uint16_t>(PerSecondeOpgeslagen(spn_ibevents->value()));
    Kopie.IbP50xOnly = chk_ibP50XOnly->isChecked();
    Kopie.IbMinKeer = static_cast<decltype(Kopie.IbMinKeer)>(spn_ibminkeer->value());
    Kopie.IbVooruit = chk_ibvooruit->isChecked();
    Kopie.IbReed = chk_ibreed->isChecked();
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    // For other systems the empty box says nothing about the stored value, so that value is kept.
    // For system 6 the choice is stored as off when IbInLoco is not set, even if the box is
    // ticked.
    if (Eigenaar.GeefDigitaalSysteem() == 6) Kopie.IbLoconet = chk_ibloconet->isChecked() && u_varia::IbInLoco;
    return true;
  }
  QSpinBox *spn_ibevents, *spn_ibminkeer;
  QCheckBox *chk_ibP50XOnly, *chk_bztnaamold, *chk_ibvooruit, *chk_ibloconet, *chk_ibreed;
};

// ---------------------------------------------------------------------------
// EDiTS-Pro

class Tf_i_ep : public Tf_isub {
 public:
  explicit Tf_i_ep(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_ep", "Instellingen voor Edits-Pro (vanaf 1.2)", 41000) {
    Groep("Diverse zaken");
    spn_epevents = Getal("spn_epevents", "&Hoe vaak per seconde checken voor events", 1, 20);
    spn_epminkeer = Getal("spn_epminkeer", "&Wachttijd na keeropdracht (zelfde adres)", 1, 2000, 25, "msec");
    spn_epprotocolwacht = Getal("spn_epprotocolwacht", "&Totale wachttijd na keeropdracht (protocol)", 0, 250, 5, "msec");
    chk_s88isedits = Vink("chk_s88isedits", "Terugmelders zijn &EDiTScomponenten");
    chk_bztnaamold = OudeNotatie("&Oude notatie bezetmelders (dus niet: adres.uitgang)");
    spn_epevents->setValue(PerSecondeGetoond(Kopie.EpEvents));
    // The field starts at 1, so a stored 0 is shown as 1 and stored as 1 on OK. The next field
    // starts at 0 and keeps a zero.
    spn_epminkeer->setValue(Kopie.EpMinKeer);
    spn_epprotocolwacht->setValue(Kopie.EpProtocolWacht);
    chk_s88isedits->setChecked(Kopie.S88IsEdits);
  }
  bool Schrijf() override {
    Kopie.EpEvents = static_cast<uint16_t>(PerSecondeOpgeslagen(spn_epevents->value()));
    Kopie.EpMinKeer = static_cast<uint16_t>(spn_epminkeer->value());
    // The maximum of 250 is below 255, so the value fits in the single byte.
    Kopie.EpProtocolWacht = static_cast<uint8_t>(spn_epprotocolwacht->value());
    Kopie.S88IsEdits = chk_s88isedits->isChecked();
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    return true;
  }
  QSpinBox *spn_epevents, *spn_epminkeer, *spn_epprotocolwacht;
  QCheckBox *chk_s88isedits, *chk_bztnaamold;
};

// ---------------------------------------------------------------------------
// ECoS and Märklin CS

class Tf_i_ecos : public Tf_isub {
 public:
  explicit Tf_i_ecos(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_ecos", "Instellingen voor digitaal systeem", 41500) {
    Groep("Diverse zaken");
    edt_ecosip = Regel("edt_ecosip", "IP-&Adres");
    spn_ecospoort = Getal("spn_ecospoort", "&Poortnummer", 0, 99999);
    spn_ecosvrijgave = Getal("spn_ecosvrijgave", "&Vrijgeven locomotief", 0, 60, 1, "sec (0 = nvt)");
    cmb_ecosdeffunc = Lijst("cmb_ecosdeffunc", "&Functiedecoders seinen", "Default op digitale centrale|DCC|Motorola");
    cmb_ecostypeid = Lijst("cmb_ecostypeid", "Default treintype (MF&X)", "");
    // The lowest value is 0.25, so a shorter stored time is raised to 250 ms as soon as OK is
    // pressed.
    spn_ecosontkoppel = Seconden("spn_ecosontkoppel", "&Default tijd ontkoppeling", 2, 0.25, 10, 0.25);
    chk_bztnaamold = OudeNotatie("&Oude notatie bezetmelders (dus niet: adres.uitgang)");
    chk_ecosovernemen = Vink("chk_ecosovernemen", "Overnemen &locomotief door andere deelnemers toegestaan");
    chk_ecosactievelocs = Vink("chk_ecosactievelocs", "Alleen a&ctieve locomotieven in digitaal systeem");
    // The train types carry their ids: the table may be reloaded while the
    // dialog is open; the id is looked up again when the owner saves.
    cmb_ecostypeid->addItem(NaarQString("N.v.t."), -1);
    if (u_varfil::LijstType)
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
        cmb_ecostypeid->addItem(NaarQString(u_varfil::LijstType->Records(i)->omschrijving),
                                u_varfil::LijstType->Records(i)->id);
    edt_ecosip->setText(NaarQString(Kopie.EcosIp));
    spn_ecospoort->setValue(Kopie.EcosPoort);
    spn_ecosvrijgave->setValue(static_cast<int>(HeleSecondenGetoond(Kopie.EcosVrijgave)));
    // The place in "DM" plus 1 is the list index: "D" gives 1 and "M" gives 2. An empty text is
    // caught first, because find would report it at position 0 and show it as DCC.
    const size_t pos = Kopie.EcosDefFunc.empty() ? std::string::npos : std::string("DM").find(Kopie.EcosDefFunc);
    cmb_ecosdeffunc->setCurrentIndex(pos == std::string::npos ? 0 : static_cast<int>(pos) + 1);
    const int t = cmb_ecostypeid->findData(Kopie.EcosTypeId);
    // An id that is no longer in the table gives -1 from findData and falls back to the first
    // entry, so OK then stores -1.
    cmb_ecostypeid->setCurrentIndex(Kopie.EcosTypeId >= 0 && t > 0 ? t : 0);
    ZetSeconden(spn_ecosontkoppel, Kopie.EcosOntkoppel);
    chk_ecosovernemen->setChecked(Kopie.EcosOvernemen);
    chk_ecosactievelocs->setChecked(Kopie.EcosActieveLocs);
    edt_ecosip->setEnabled(CommunicatieUit);
    spn_ecospoort->setEnabled(CommunicatieUit);
    cmb_ecosdeffunc->setEnabled(CommunicatieUit);
  }
  // Called by MaakSubdialoog after the constructor, because the fields must already exist and be
  // loaded. For kinds other than 16 it changes nothing.
  void PasAanSysteem(int Soort) {
    if (Soort != 16) return;
    cmb_ecostypeid->setEnabled(false);
    if (QLabel* l = LabelVan(cmb_ecostypeid)) l->setEnabled(false);
    // Removes "Motorola", the last entry. The entries before it keep their index, so the
    // translation through "DM" in Schrijf still holds.
    cmb_ecosdeffunc->removeItem(2);
  }
  bool Schrijf() override {
    // The question comes only when the option is being switched on; if it was already stored as
    // on, it is kept without asking. Being the last condition, the message is not shown in other
    // cases.
    if (chk_ecosactievelocs->isChecked() && !Kopie.EcosActieveLocs &&
        platform::Bericht("Advies: de optie \"alleen actieve locomotieven in digitaal systeem\" kan het beste niet "
                          "worden geactiveerd. Wil jij deze optie alsnog uitzetten?",
                          platform::BerichtSoort::Bevestiging, platform::mbYesNo, 96280) == platform::mrYes) {
      // On "yes" the tick is removed and the dialog stays open with nothing stored yet. A second
      // OK then finds the box empty and saves without asking.
      chk_ecosactievelocs->setChecked(false);
      chk_ecosactievelocs->setFocus();
      return false;
    }
    Kopie.EcosIp = NaarAnsi(edt_ecosip->text());
    Kopie.EcosPoort = spn_ecospoort->value();
    Kopie.EcosOvernemen = chk_ecosovernemen->isChecked();
    Kopie.EcosActieveLocs = chk_ecosactievelocs->isChecked();
    const int f = cmb_ecosdeffunc->currentIndex();
    // The reverse of the loading step: index 1 gives "D" and 2 gives "M". Index 0 or no choice
    // gives an empty text, the default of the digital system.
    Kopie.EcosDefFunc = f <= 0 ? std::string() : std::string(1, "DM"[f - 1]);
    Kopie.EcosVrijgave = static_cast<int>(HeleSecondenOpgeslagen(spn_ecosvrijgave->value()));
    Kopie.EcosOntkoppel = static_cast<int>(LeesSeconden(spn_ecosontkoppel));
    // The id attached to the entry is stored, not its position, because positions shift when the
    // table changes.
    Kopie.EcosTypeId = cmb_ecostypeid->currentIndex() < 1 ? -1 : cmb_ecostypeid->currentData().toInt();
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    return true;
  }
  QLineEdit* edt_ecosip;
  QSpinBox *spn_ecospoort, *spn_ecosvrijgave;
  QComboBox *cmb_ecosdeffunc, *cmb_ecostypeid;
  QDoubleSpinBox* spn_ecosontkoppel;
  QCheckBox *chk_bztnaamold, *chk_ecosovernemen, *chk_ecosactievelocs;
};

// ---------------------------------------------------------------------------
// SRCP

class Tf_i_ddw : public Tf_isub {
 public:
  explicit Tf_i_ddw(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_ddw", "Instellingen voor SRCP-server", 42000) {
    Groep("Diverse zaken");
    edt_ddwip = Regel("edt_ddwip", "IP-&Adres");
    spn_ddwpoort = Getal("spn_ddwpoort", "&Poortnummer", 0, 99999);
    chk_bztnaamold = OudeNotatie("&Oude notatie bezetmelders (dus niet: adres.uitgang)");
    edt_ddwip->setText(NaarQString(Kopie.DdwIp));
    spn_ddwpoort->setValue(Kopie.DdwPoort);
    // The address and port are locked by the communication state, but Schrijf still writes them
    // back unchanged.
    edt_ddwip->setEnabled(CommunicatieUit);
    spn_ddwpoort->setEnabled(CommunicatieUit);
  }
  bool Schrijf() override {
    Kopie.DdwIp = NaarAnsi(edt_ddwip->text());
    Kopie.DdwPoort = spn_ddwpoort->value();
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    return true;
  }
  QLineEdit* edt_ddwip;
  QSpinBox* spn_ddwpoort;
  QCheckBox* chk_bztnaamold;
};

// ---------------------------------------------------------------------------
// LocoNet

class Tf_i_loco : public Tf_isub {
 public:
  explicit Tf_i_loco(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_loco", "Instellingen voor Loconet", 42500) {
    Groep("Diverse zaken");
    chk_bztnaamold = OudeNotatie("&Oude notatie bezetmelders (dus niet: adres.uitgang)");
    Groep("Dialecten");
    chk_ln_checkcts = Vink("chk_ln_checkcts", "&Controle verbinding met inferface/centrale");
    chk_ln_onlydcc28 = Vink("chk_ln_onlydcc28", "&Locomotiefdecoders alleen DCC ingesteld op 28 stappen");
    chk_ln_controlestap = Vink("chk_ln_controlestap", "Controle &digitale systeem <> locomotief van aantal stappen");
    chk_ln_keren = Vink("chk_ln_keren", "&Uitgebreide verwerking rijrichting keren Intellibox");
    Groep("Afhandelen locomotief functies");
    cmb_ln_funcformaat = Lijst("cmb_ln_funcformaat", "Opsturen &formaat",
                               "Alle formaten|Intellibox Classic / Digitrax|Intellibox II & Intellibox-Basic|Profi-Boss");
    chk_ln_funcbeperkt = Vink("chk_ln_funcbeperkt", "Opsturen &beperken (maximaal aantal uit locomotief)");
    Groep("Afhandelen slots");
    spn_ln_slotvrijna = Getal("spn_ln_slotvrijna", "&Vrijgave (locomotief)slot na ", 0, 500, 5, "sec (0 = nvt)");
    chk_ln_checkcts->setChecked(Kopie.LnCheckCts);
    chk_ln_onlydcc28->setChecked(Kopie.LnOnlyDcc28);
    chk_ln_controlestap->setChecked(Kopie.LnControleStap);
    chk_ln_keren->setChecked(Kopie.LnKeren);
    // The list has four entries. A higher stored value leaves nothing chosen, so that it is not
    // shown as one of the known formats.
    cmb_ln_funcformaat->setCurrentIndex(Kopie.LnFuncFormaat <= 3 ? Kopie.LnFuncFormaat : -1);
    chk_ln_funcbeperkt->setChecked(Kopie.LnFuncBeperkt);
    // Loaded and stored as the number of seconds itself, without the conversion to milliseconds
    // that the release time in the ECoS dialog goes through.
    spn_ln_slotvrijna->setValue(Kopie.LnSlotVrijNa);
    chk_ln_checkcts->setEnabled(CommunicatieUit);
    chk_ln_onlydcc28->setEnabled(CommunicatieUit);
  }
  bool Schrijf() override {
    Kopie.BztNaamOld = chk_bztnaamold->isChecked();
    Kopie.LnCheckCts = chk_ln_checkcts->isChecked();
    Kopie.LnOnlyDcc28 = chk_ln_onlydcc28->isChecked();
    Kopie.LnControleStap = chk_ln_controlestap->isChecked();
    Kopie.LnKeren = chk_ln_keren->isChecked();
    // Without a choice the stored value stays as it was, so an unknown format survives OK. The
    // short-circuit action in the DINAMO dialog becomes 0 in that case.
    if (cmb_ln_funcformaat->currentIndex() >= 0) Kopie.LnFuncFormaat = static_cast<uint8_t>(cmb_ln_funcformaat->currentIndex());
    Kopie.LnFuncBeperkt = chk_ln_funcbeperkt->isChecked();
    Kopie.LnSlotVrijNa = spn_ln_slotvrijna->value();
    return true;
  }
  QCheckBox *chk_bztnaamold, *chk_ln_checkcts, *chk_ln_onlydcc28, *chk_ln_controlestap, *chk_ln_keren,
      *chk_ln_funcbeperkt;
  QComboBox* cmb_ln_funcformaat;
  QSpinBox* spn_ln_slotvrijna;
};

// ---------------------------------------------------------------------------
// Massoth

class Tf_i_mass : public Tf_isub {
 public:
  explicit Tf_i_mass(u_f_inst::Tf_inst& e) : Tf_isub(e, "f_i_mass", "Instellingen voor Massoth", 43000) {
    Groep("Diverse zaken");
    rbt_bztnaamold = Keuzerondje("rbt_bztnaamold", "&Nummer (1..8)");
    rbt_bztnaamnew = Keuzerondje("rbt_bztnaamnew", "Adres / &Uitgang (1.1 / 1.8)");
    chk_statusmessages = Vink("chk_statusmessages", "&Ontvang informatie vanuit centrale");
    // Two radio buttons stand for the one setting that other dialogs show as a check box through
    // OudeNotatie.
    ZetOudeNotatie(Kopie.BztNaamOld);
    chk_statusmessages->setChecked(Kopie.MasStatusMessages);
    // The same lock as in OudeNotatie, applied to both buttons, since either one could otherwise
    // change the notation.
    const bool vrij = !Eigenaar.Mdi.IsBaanonderhoudOpen(false);
    rbt_bztnaamold->setEnabled(vrij);
    rbt_bztnaamnew->setEnabled(vrij);
  }
  bool GeefOudeNotatie() const { return rbt_bztnaamold->isChecked(); }
  void ZetOudeNotatie(bool Oud) {
    // Both buttons are set because Qt ignores switching off the chosen button of an exclusive
    // group. When going from old to new, it is the second call that really moves the choice.
    rbt_bztnaamold->setChecked(Oud);
    rbt_bztnaamnew->setChecked(!Oud);
  }
  bool Schrijf() override {
    Kopie.BztNaamOld = GeefOudeNotatie();
    Kopie.MasStatusMessages = chk_statusmessages->isChecked();
    return true;
  }
  QRadioButton *rbt_bztnaamold, *rbt_bztnaamnew;
  QCheckBox* chk_statusmessages;
};

}  // namespace

// The caller owns the result, although the owner window is also its Qt parent. Deleting the dialog
// removes it from that parent, so it is not deleted twice as long as it goes before the window
// does.
std::unique_ptr<Tf_isub> MaakSubdialoog(int Soort, u_f_inst::Tf_inst& Eigenaar) {
  switch (Soort) {
    // The numbers must agree with those from GeefDigitaalSysteem, which the HCCM dialog compares
    // with 3 and the Intellibox dialog with 6.
    case 0: case 1: return std::make_unique<Tf_i_sel>(Eigenaar);
    case 2: return std::make_unique<Tf_i_mar>(Eigenaar);
    case 3: return std::make_unique<Tf_i_hccm>(Eigenaar);
    case 4: return std::make_unique<Tf_i_lenz>(Eigenaar);
    case 6: case 9: case 14: return std::make_unique<Tf_i_ib>(Eigenaar);
    case 7: return std::make_unique<Tf_i_din>(Eigenaar);
    case 8: return std::make_unique<Tf_i_ep>(Eigenaar);
    case 10: case 11: case 16: {
      auto d = std::make_unique<Tf_i_ecos>(Eigenaar);
      // The constructor does not know the kind, so the differences for kind 16 are applied here,
      // before the dialog is handed out.
      d->PasAanSysteem(Soort);
      return d;
    }
    case 12: return std::make_unique<Tf_i_ddw>(Eigenaar);
    case 13: return std::make_unique<Tf_i_loco>(Eigenaar);
    case 15: return std::make_unique<Tf_i_mass>(Eigenaar);
    // Kinds without a dialog of their own, such as 5, give null, so the caller has to test the
    // result before showing it.
    default: return nullptr;
  }
}

}  // namespace u_f_isub
