// The switch, platform and arrow pages of the tools window.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace u_f_bntl {

namespace {

QString OQ(const char* s) { return platform::NaarQString(s); }

// Raises a flag for the length of a scope and then puts back the value it found, also on an
// exception. Because it restores rather than clears, scopes can nest: an inner one ending leaves
// the flag up for the outer one. Copying is barred, since a second object would restore the flag a
// second time.
class TOverigVul {
 public:
  explicit TOverigVul(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  ~TOverigVul() { vlag_ = oud_; }
  TOverigVul(const TOverigVul&) = delete;
  TOverigVul& operator=(const TOverigVul&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};

template <typename F>
void OverigVeilig(const char* Naam, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    platform::LogRegel(std::string(Naam) + ": " + e.what());
  }
}

// Fills a combo so that row 0 is "n.v.t." with id 0 and each later row carries the id of a logical
// action. ZoekActie and VerwerkSchakelaarProperties rely on that layout.
void VulActies(QComboBox* c, uint8_t Vlaggen) {
  u_prcfil::TTekstLijst l;
  u_prcfil::VulLogischeActies(&l, Vlaggen);
  c->clear();
  // The source list may or may not begin with an entry without an object. If it doesn't, or is
  // empty, the "n.v.t." row is added here; otherwise the loop adds it on meeting that first entry.
  if (l.empty() || l.front().object) c->addItem(OQ("n.v.t."), 0);
  for (const auto& t : l) {
    const auto* r = static_cast<const u_varfil::TFileAclo*>(t.object);
    if (!r) {
      // Further entries without an object are passed over, so there is just one "n.v.t." row.
      if (c->count() == 0) c->addItem(OQ("n.v.t."), 0);
      continue;
    }
    c->addItem(platform::NaarQString(t.tekst), r->id);
  }
}

// Gives the row of an action id. Row 0 stands for no action and is also the answer for an id that
// isn't in the combo, so callers can test for a row above 0.
int ZoekActie(const QComboBox* c, int32_t Id) {
  if (Id == 0) return 0;
  for (int i = 1; i < c->count(); ++i)
    if (c->itemData(i).toInt() == Id) return i;
  return 0;
}

// Seconds to whole milliseconds: 0.35 becomes 350. Rounding matters because the product can land
// just below a whole number and the cast would cut it off. The clamp comes before the cast, as
// converting a double outside the range of uint16_t is undefined.
uint16_t OverigMs(double s) { return static_cast<uint16_t>(std::clamp(std::nearbyint(s * 1000.0), 0.0, 65535.0)); }

}  // namespace

// Builds the three pages and connects each field to the change handler of its page. cmb_schafun
// has to exist already, and Baan has to be set, because the clearing at the end reads it.
void Tf_bntl::MaakOverigePaginas() {
  // ---- Switch ----
  {
    QWidget* p = Pagina("SchakelaarProp");
    auto* f = new QFormLayout;
    static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
    f->addRow(OQ("Soort functiedecoder"), cmb_schafun);
    spn_schakelnr = new QSpinBox;
    spn_schakelnr->setRange(0, 9999);
    // Without this, typing 125 would report 1, 12 and 125, and each would be written to the
    // switch.
    spn_schakelnr->setKeyboardTracking(false);
    f->addRow(OQ("Schakelaarnummer"), spn_schakelnr);
    chk_schafout = new QCheckBox(OQ("Schakelaar fout aangesloten"));
    f->addRow(chk_schafout);
    edt_hinttekst = new QLineEdit;
    f->addRow(OQ("Hinttekst"), edt_hinttekst);
    spn_schkrachttijd = new QDoubleSpinBox;
    spn_schkrachttijd->setRange(0, 5);
    spn_schkrachttijd->setSingleStep(0.05);
    spn_schkrachttijd->setKeyboardTracking(false);
    f->addRow(OQ("Bekrachtigingstijd (sec)"), spn_schkrachttijd);
    chk_schaonzichtbaar = new QCheckBox(OQ("Onzichtbaar in baanoverzicht"));
    chk_schaaltijd = new QCheckBox(OQ("Schakel altijd"));
    chk_schauitnastraat = new QCheckBox(OQ("Uit na vrijgave wisselstraat"));
    f->addRow(chk_schaonzichtbaar);
    f->addRow(chk_schaaltijd);
    f->addRow(chk_schauitnastraat);
    spn_schdinpuls = new QSpinBox;
    spn_schdinpuls->setRange(0, 120);
    spn_schdinpuls->setKeyboardTracking(false);
    f->addRow(OQ("DINAMO pulsduur (* 1/60 sec, 0 = constant)"), spn_schdinpuls);
    chk_schaltijdinit = new QCheckBox(OQ("Altijd initialiseren"));
    chk_schheenenweer = new QCheckBox(OQ("Heen en weer"));
    f->addRow(chk_schaltijdinit);
    f->addRow(chk_schheenenweer);
    rbt_schalogzet = new QRadioButton(OQ("Zet logische actie"));
    cmb_schalogzet = new QComboBox;
    f->addRow(rbt_schalogzet, cmb_schalogzet);
    rbt_schalogtoon = new QRadioButton(OQ("Toon uitkomst logische actie"));
    cmb_schalogtoon = new QComboBox;
    f->addRow(rbt_schalogtoon, cmb_schalogtoon);
    chk_schainvert = new QCheckBox(OQ("Inverteer waarde logische actie"));
    f->addRow(chk_schainvert);
    // Filled before any switch is shown, because ToonSchakelaar looks up its actions in these
    // rows.
    VulActies(cmb_schalogzet, 3);
    VulActies(cmb_schalogtoon, 2);
    QObject::connect(spn_schakelnr, &QSpinBox::valueChanged, this, [this](int) { SchakelaarChange(spn_schakelnr); });
    QObject::connect(spn_schdinpuls, &QSpinBox::valueChanged, this, [this](int) { SchakelaarChange(spn_schdinpuls); });
    QObject::connect(spn_schkrachttijd, &QDoubleSpinBox::valueChanged, this,
                     [this](double) { SchakelaarChange(spn_schkrachttijd); });
    // Reports once on Enter or loss of focus, not on each key.
    QObject::connect(edt_hinttekst, &QLineEdit::editingFinished, this, [this] { SchakelaarChange(edt_hinttekst); });
    for (QCheckBox* c : {chk_schafout, chk_schaonzichtbaar, chk_schaaltijd, chk_schauitnastraat, chk_schaltijdinit,
                         chk_schheenenweer, chk_schainvert})
      QObject::connect(c, &QCheckBox::toggled, this, [this, c](bool) { SchakelaarChange(c); });
    // activated fires for a choice by the user alone, so the setCurrentIndex calls elsewhere on
    // this page don't come back through SchakelaarChange.
    for (QComboBox* c : {cmb_schafun, cmb_schalogzet, cmb_schalogtoon})
      QObject::connect(c, &QComboBox::activated, this, [this, c](int) { SchakelaarChange(c); });
    for (QRadioButton* r : {rbt_schalogzet, rbt_schalogtoon})
      QObject::connect(r, &QRadioButton::toggled, this, [this](bool aan) {
        if (aan) rbt_schalogact();
      });
  }
  // ---- Platform ----
  {
    QWidget* p = Pagina("PerronProp");
    auto* f = new QFormLayout;
    static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
    lst_stat_coor = new QListWidget;
    f->addRow(OQ("Hoekpunten:"), lst_stat_coor);
    spn_stat_valx = new QSpinBox;
    spn_stat_valy = new QSpinBox;
    for (QSpinBox* s : {spn_stat_valx, spn_stat_valy}) {
      s->setRange(0, 9999);
      s->setSingleStep(10);
      s->setKeyboardTracking(false);
    }
    f->addRow(OQ("Horizontaal"), spn_stat_valx);
    f->addRow(OQ("Verticaal"), spn_stat_valy);
    but_stat_voeg = new QPushButton(OQ("Voeg toe"));
    but_stat_delete = new QPushButton(OQ("Verwijder"));
    f->addRow(but_stat_voeg, but_stat_delete);
    spn_stat_lijndikte = new QSpinBox;
    spn_stat_lijndikte->setRange(1, 9);
    spn_stat_lijndikte->setSingleStep(2);
    f->addRow(OQ("Randdikte"), spn_stat_lijndikte);
    chk_stat_opntekenen = new QCheckBox(OQ("Altijd opnieuw tekenen"));
    f->addRow(chk_stat_opntekenen);
    but_perronopvoorgrond = new QPushButton(OQ("Breng naar voorgrond"));
    but_perronopachtergrond = new QPushButton(OQ("Breng naar achtergrond"));
    f->addRow(but_perronopvoorgrond, but_perronopachtergrond);
    for (QSpinBox* s : {spn_stat_valx, spn_stat_valy, spn_stat_lijndikte})
      QObject::connect(s, &QSpinBox::valueChanged, this, [this, s](int) { PerronChange(s); });
    QObject::connect(chk_stat_opntekenen, &QCheckBox::toggled, this, [this](bool) { PerronChange(chk_stat_opntekenen); });
    QObject::connect(lst_stat_coor, &QListWidget::itemClicked, this, [this] { lst_stat_coorClick(); });
    QObject::connect(but_stat_voeg, &QPushButton::clicked, this, [this] { but_stat_voegClick(); });
    QObject::connect(but_stat_delete, &QPushButton::clicked, this, [this] { but_stat_deleteClick(); });
    QObject::connect(but_perronopvoorgrond, &QPushButton::clicked, this, [this] { but_perronopvoorgrondClick(true); });
    QObject::connect(but_perronopachtergrond, &QPushButton::clicked, this,
                     [this] { but_perronopvoorgrondClick(false); });
  }
  // ---- Arrow ----
  {
    QWidget* p = Pagina("PijlProp");
    auto* f = new QFormLayout;
    static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
    spn_pijlgraden = new QSpinBox;
    // 360 is allowed so that a step of 45 up from 315 has somewhere to go; PijlChange then turns
    // it into 0.
    spn_pijlgraden->setRange(0, 360);
    spn_pijlgraden->setSingleStep(45);
    spn_pijlgraden->setKeyboardTracking(false);
    f->addRow(OQ("Richting van de pijl"), spn_pijlgraden);
    spn_pijlgrootte = new QSpinBox;
    spn_pijlgrootte->setRange(1, 3);
    f->addRow(OQ("Hoe groot pijl tekenen"), spn_pijlgrootte);
    chk_pijltoonalleenbezet = new QCheckBox(OQ("Alleen zichtbaar als geselecteerd"));
    chk_pijlvrijmetblok = new QCheckBox(OQ("Vrijgave gelijk met gekoppeld blok"));
    f->addRow(chk_pijltoonalleenbezet);
    f->addRow(chk_pijlvrijmetblok);
    for (QSpinBox* s : {spn_pijlgraden, spn_pijlgrootte})
      QObject::connect(s, &QSpinBox::valueChanged, this, [this](int) { PijlChange(); });
    for (QCheckBox* c : {chk_pijltoonalleenbezet, chk_pijlvrijmetblok})
      QObject::connect(c, &QCheckBox::toggled, this, [this](bool) { PijlChange(); });
  }
  // Starting with no element puts the pages in their empty, disabled state. It follows the
  // building of all three, and the fill flag inside each call keeps it from counting as a change.
  ToonSchakelaar(nullptr);
  ToonPerron(nullptr);
  ToonPijl(nullptr);
}

// ---------------------------------------------------------------------------
// Switch

void Tf_bntl::ToonSchakelaar(QObject* Element) {
  auto* s = dynamic_cast<Wissels::TSchakelaar*>(Element);
  {
    const TOverigVul vul(Vullen);
    if (s) {
      int k = -1;
      // DecoderCodes runs parallel to the rows of cmb_schafun, so the position of the matching
      // code is the row to select. An unknown type leaves k at -1 and the combo blank.
      for (size_t i = 0; i < DecoderCodes.size(); ++i)
        if (DecoderCodes[i] == std::to_string(s->FunctieDecoderSoort)) k = static_cast<int>(i);
      cmb_schafun->setCurrentIndex(k);
      spn_schakelnr->setValue(s->SchakelNr);
      chk_schafout->setChecked(s->FoutAangesloten);
      edt_hinttekst->setText(platform::NaarQString(s->HintTekst));
      spn_schkrachttijd->setValue(s->GeefBekrachtigingsTijd() / 1000.0);
      chk_schaonzichtbaar->setChecked(s->OnZichtbaar);
      chk_schaaltijd->setChecked(s->SchakelAltijd);
      chk_schauitnastraat->setChecked(s->UitNaStraat);
      // Decoder type 10 shows as always initialised, whatever the switch itself holds, and the box
      // is locked further down.
      chk_schaltijdinit->setChecked(s->AltijdInitialiseren || s->FunctieDecoderSoort == 10);
      chk_schheenenweer->setChecked(s->HeenEnWeer);
      chk_schainvert->setChecked(s->Invert);
      const int zet = ZoekActie(cmb_schalogzet, s->LogActie);
      const int toon = ZoekActie(cmb_schalogtoon, s->LogActieToon);
      // Both combos are set before the radio buttons, because rbt_schalogact puts the combo of the
      // button that is off back to row 0.
      cmb_schalogzet->setCurrentIndex(zet);
      cmb_schalogtoon->setCurrentIndex(toon);
      // Setting an action wins over showing one: the second button is chosen only if there is an
      // action to show and none to set.
      if (toon > 0 && zet == 0)
        rbt_schalogtoon->setChecked(true);
      else
        rbt_schalogzet->setChecked(true);
      spn_schdinpuls->setValue(s->FunctieDecoderSoort == 8 ? s->DinPuls : 0);
    } else {
      cmb_schafun->setCurrentIndex(-1);
      spn_schakelnr->setValue(0);
      spn_schkrachttijd->setValue(0);
      spn_schdinpuls->setValue(0);
      edt_hinttekst->clear();
      for (QCheckBox* c : {chk_schafout, chk_schaonzichtbaar, chk_schaaltijd, chk_schauitnastraat,
                           chk_schaltijdinit, chk_schheenenweer, chk_schainvert})
        c->setChecked(false);
      cmb_schalogzet->setCurrentIndex(cmb_schalogzet->count() ? 0 : -1);
      cmb_schalogtoon->setCurrentIndex(cmb_schalogtoon->count() ? 0 : -1);
    }
    const bool met = s != nullptr;
    for (QWidget* c : std::initializer_list<QWidget*>{spn_schakelnr, cmb_schafun, chk_schafout, chk_schaonzichtbaar,
                                                      chk_schaaltijd, chk_schauitnastraat, spn_schkrachttijd,
                                                      edt_hinttekst, cmb_schalogzet, rbt_schalogzet, cmb_schalogtoon})
      c->setEnabled(met);
    // The test on met comes first, so s is not followed when it is null.
    chk_schaltijdinit->setEnabled(met && s->FunctieDecoderSoort != 10);
    chk_schheenenweer->setEnabled(met && chk_schaltijdinit->isChecked());
    chk_schainvert->setEnabled(met && cmb_schalogzet->currentIndex() > 0);
    // A switch a route holds cannot show the outcome of a logical action.
    rbt_schalogtoon->setEnabled(met && !Baan->SchakelaarInWisselstraat(s));
    spn_schdinpuls->setEnabled(met && s->FunctieDecoderSoort == 8);
    // Called directly as well, because a radio button that was already on fires no toggled. It
    // narrows the enabling done above for the two action combos.
    rbt_schalogact();
  }
}

// Lets one of the two action combos be used and puts the other at row 0, so a switch either sets
// an action or shows one. The enabling depends on Baan->ActSeinWisselBlok and not on the element
// being shown, so that has to be set before the page is loaded or both combos stay off.
void Tf_bntl::rbt_schalogact() {
  const bool met = Baan->ActSeinWisselBlok != nullptr;
  if (rbt_schalogzet->isChecked()) {
    // One row means only "n.v.t.", which leaves nothing to choose.
    cmb_schalogzet->setEnabled(met && cmb_schalogzet->count() > 1);
    cmb_schalogtoon->setEnabled(false);
    cmb_schalogtoon->setCurrentIndex(cmb_schalogtoon->count() ? 0 : -1);
  } else if (rbt_schalogtoon->isChecked()) {
    cmb_schalogtoon->setEnabled(met && cmb_schalogtoon->count() > 1);
    cmb_schalogzet->setEnabled(false);
    cmb_schalogzet->setCurrentIndex(cmb_schalogzet->count() ? 0 : -1);
  } else {
    cmb_schalogzet->setEnabled(false);
    cmb_schalogtoon->setEnabled(false);
    cmb_schalogzet->setCurrentIndex(cmb_schalogzet->count() ? 0 : -1);
    cmb_schalogtoon->setCurrentIndex(cmb_schalogtoon->count() ? 0 : -1);
  }
  chk_schainvert->setEnabled(cmb_schalogzet->currentIndex() > 0);
  if (!chk_schainvert->isEnabled()) {
    // Keeps the untick from coming back through SchakelaarChange, which would write the whole page
    // to the switch halfway through this method.
    const TOverigVul vul(Vullen);
    chk_schainvert->setChecked(false);
  }
  // Also reached while a page is being loaded, and showing an element must not mark the layout as
  // changed.
  if (!Vullen) Baan->Gewijzigd();
}

// First brings the fields that depend on Sender into line, then writes the page to the switch. The
// order counts, since VerwerkSchakelaarProperties reads the widgets and would otherwise store the
// old dependent values.
void Tf_bntl::SchakelaarChange(QObject* Sender) {
  if (Vullen) return;
  OverigVeilig("Tf_bntl.SchakelaarChange", [&] {
    QObject* s = Sender;
    if (s == cmb_schafun) {
      const TOverigVul vul(Vullen);
      if (GeefFunctieSoortSchakelaar() == 10) {
        chk_schaltijdinit->setEnabled(false);
        chk_schaltijdinit->setChecked(true);
        // Passing on as if the box itself was clicked makes the next block update "Heen en weer"
        // too.
        s = chk_schaltijdinit;
      } else {
        // A disabled box means the tick was forced by type 10, so it goes when the type changes. A
        // tick the user placed on an enabled box stays.
        if (!chk_schaltijdinit->isEnabled()) chk_schaltijdinit->setChecked(false);
        chk_schaltijdinit->setEnabled(true);
      }
    }
    if (s == chk_schaltijdinit) {
      chk_schheenenweer->setEnabled(chk_schaltijdinit->isChecked());
      if (!chk_schheenenweer->isEnabled()) {
        // The untick fires toggled, which would start this method again; the single write at the
        // end covers it.
        const TOverigVul vul(Vullen);
        chk_schheenenweer->setChecked(false);
      }
    }
    if (s == cmb_schalogzet) {
      chk_schainvert->setEnabled(cmb_schalogzet->currentIndex() > 0);
      if (!chk_schainvert->isEnabled()) {
        const TOverigVul vul(Vullen);
        chk_schainvert->setChecked(false);
      }
    }
    Baan->VerwerkSchakelaarProperties();
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Platform

void Tf_bntl::ToonPerron(QObject* Element) {
  auto* p = dynamic_cast<Wissels::TPerron*>(Element);
  const TOverigVul vul(Vullen);
  lst_stat_coor->clear();
  if (p) {
    const std::vector<std::string> d = platform::Splits(p->GetPunten(), ',');
    // Corners are stored as one run of numbers: "100,50,200,50,150,120" gives the rows "100,50",
    // "200,50" and "150,120". Pairs with an empty or negative part get no row.
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
      const std::string x = platform::Trim(d[i]), y = platform::Trim(d[i + 1]);
      if (x.empty() || y.empty() || x[0] == '-' || y[0] == '-') continue;
      lst_stat_coor->addItem(platform::NaarQString(x + "," + y));
    }
    if (lst_stat_coor->count()) {
      lst_stat_coor->setCurrentRow(0);
      lst_stat_coorClick();
    }
    // The colours have no field among those built here, but VerwerkPerronProperties writes them
    // back with the rest. Without this load, an edit would give this platform the colours of the
    // one shown before.
    ccl_stat_rand = p->KleurRand;
    ccl_stat_opvul = p->KleurOpvul;
    spn_stat_lijndikte->setValue(p->LijnDikte);
    chk_stat_opntekenen->setChecked(p->AltijdOpnieuwTekenen);
  } else {
    spn_stat_valx->setValue(0);
    spn_stat_valy->setValue(0);
    ccl_stat_rand = static_cast<platform::TColor>(u_varia::Kleuren[0]);
    ccl_stat_opvul = static_cast<platform::TColor>(u_varia::Kleuren[1]);
    spn_stat_lijndikte->setValue(1);
    chk_stat_opntekenen->setChecked(false);
  }
  for (QWidget* c : std::initializer_list<QWidget*>{lst_stat_coor, spn_stat_valx, spn_stat_valy, but_stat_voeg,
                                                    spn_stat_lijndikte, chk_stat_opntekenen, but_perronopvoorgrond,
                                                    but_perronopachtergrond})
    c->setEnabled(p != nullptr);
  // A platform keeps at least three corners, so deleting needs four or more.
  but_stat_delete->setEnabled(p && lst_stat_coor->count() > 3);
}

// Copies the selected corner into the two number fields. Other methods call it after moving the
// selection, since setCurrentRow doesn't fire itemClicked.
void Tf_bntl::lst_stat_coorClick() {
  QListWidgetItem* it = lst_stat_coor->currentItem();
  if (!it) return;
  const std::vector<std::string> d = platform::Splits(platform::NaarAnsi(it->text()), ',');
  // Without the flag, setting the horizontal value would run PerronChange while the vertical one
  // still belongs to the previous corner, and that mix would be written into the selected row.
  const TOverigVul vul(Vullen);
  spn_stat_valx->setValue(d.size() > 0 ? std::atoi(d[0].c_str()) : 0);
  spn_stat_valy->setValue(d.size() > 1 ? std::atoi(d[1].c_str()) : 0);
}

// The list text is the source for the platform's corners, so a new coordinate goes into the
// selected row first and VerwerkPerronProperties then reads all rows. A change of border width or
// drawing mode leaves the rows alone.
void Tf_bntl::PerronChange(QObject* Sender) {
  if (Vullen) return;
  OverigVeilig("Tf_bntl.PerronChange", [&] {
    if (QListWidgetItem* it = lst_stat_coor->currentItem();
        it && (Sender == spn_stat_valx || Sender == spn_stat_valy))
      it->setText(QString::number(spn_stat_valx->value()) + "," + QString::number(spn_stat_valy->value()));
    Baan->VerwerkPerronProperties();
    Baan->Gewijzigd();
  });
}

void Tf_bntl::but_stat_voegClick() {
  // 25 corners is the limit; the user gets a message and nothing changes.
  if (lst_stat_coor->count() >= 25) {
    platform::ToonMelding("Maximum aantal punten bereikt!");
    return;
  }
  const int r = lst_stat_coor->currentRow();
  if (r < 0) {
    lst_stat_coor->addItem(QStringLiteral("20,20"));
    lst_stat_coor->setCurrentRow(lst_stat_coor->count() - 1);
  } else {
    const std::vector<std::string> d = platform::Splits(platform::NaarAnsi(lst_stat_coor->item(r)->text()), ',');
    const int x = d.size() > 0 ? std::atoi(d[0].c_str()) : 0, y = d.size() > 1 ? std::atoi(d[1].c_str()) : 0;
    // The new corner comes right after the selected one and 20 further both ways, so it doesn't
    // hide under it: "100,50" is followed by "120,70". Without a selection, "20,20" is added at
    // the end.
    lst_stat_coor->insertItem(r + 1, QString::number(x + 20) + "," + QString::number(y + 20));
    lst_stat_coor->setCurrentRow(r + 1);
  }
  lst_stat_coorClick();
  Baan->VerwerkPerronProperties();
  Baan->Gewijzigd();
  but_stat_delete->setEnabled(lst_stat_coor->count() > 3);
}

// Removes the selected corner if at least three remain. The count is tested here too, so the rule
// doesn't hang on the state of the button.
void Tf_bntl::but_stat_deleteClick() {
  const int r = lst_stat_coor->currentRow();
  if (r < 0 || lst_stat_coor->count() < 4) return;
  delete lst_stat_coor->takeItem(r);
  lst_stat_coor->setCurrentRow(std::min(r, lst_stat_coor->count() - 1));
  lst_stat_coorClick();
  Baan->VerwerkPerronProperties();
  Baan->Gewijzigd();
  but_stat_delete->setEnabled(lst_stat_coor->count() >= 4);
}

// Moves a corner to another place in the list, which is also the order in which the corners go to
// the platform. Returns false, with nothing changed, for equal or out-of-range rows.
bool Tf_bntl::VerplaatsHoek(int Van, int Naar) {
  const int n = lst_stat_coor->count();
  if (Van == Naar || Van < 0 || Naar < 0 || Van >= n || Naar >= n) return false;
  QListWidgetItem* it = lst_stat_coor->takeItem(Van);
  // Naar is the final place, counted after the removal: moving row 0 to 2 in A, B, C, D first
  // leaves B, C, D and then gives B, C, A, D. The list owns the item again from here.
  lst_stat_coor->insertItem(Naar, it);
  lst_stat_coor->setCurrentRow(Naar);
  lst_stat_coorClick();
  Baan->VerwerkPerronProperties();
  Baan->Gewijzigd();
  return true;
}

// Changes the place of the selected platform in LijstMetPerrons, where the first is the front one,
// and then has StapelPerrons bring the screen in line. Nothing happens if the selected element
// isn't a platform in that list.
void Tf_bntl::but_perronopvoorgrondClick(bool Voorgrond) {
  auto* p = dynamic_cast<Wissels::TPerron*>(Baan->ActSeinWisselBlok);
  auto& l = Baan->LijstMetPerrons;
  const auto it = std::find(l.begin(), l.end(), p);
  if (!p || it == l.end()) return;
  l.erase(it);
  if (Voorgrond)
    l.insert(l.begin(), p);
  else
    l.push_back(p);
  Baan->StapelPerrons();
  Baan->Gewijzigd();
}

// ---------------------------------------------------------------------------
// Arrow

void Tf_bntl::ToonPijl(QObject* Element) {
  auto* a = dynamic_cast<Wissels::TPijl*>(Element);
  const TOverigVul vul(Vullen);
  spn_pijlgraden->setValue(a ? a->Graden : 0);
  spn_pijlgrootte->setValue(a ? a->GetGrootte() : 1);
  chk_pijltoonalleenbezet->setChecked(a && a->ToonAlleenBezet);
  chk_pijlvrijmetblok->setChecked(a && a->VrijMetBlok);
  for (QWidget* c : std::initializer_list<QWidget*>{spn_pijlgraden, spn_pijlgrootte, chk_pijltoonalleenbezet,
                                                    chk_pijlvrijmetblok})
    c->setEnabled(a != nullptr);
}

void Tf_bntl::PijlChange() {
  if (Vullen) return;
  OverigVeilig("Tf_bntl.PijlChange", [&] {
    // 360 and 0 are the same direction, and 0 is the one kept. The flag stops setValue from
    // starting a second round.
    if (spn_pijlgraden->value() == 360) {
      const TOverigVul vul(Vullen);
      spn_pijlgraden->setValue(0);
    }
    Baan->VerwerkPijlProperties();
    Baan->Gewijzigd();
  });
}

}  // namespace u_f_bntl

namespace u_f_baan {

// Searches the items of the routes for this very object, by address. Null gives false, which lets
// ToonSchakelaar ask without a switch.
bool Tf_baan::SchakelaarInWisselstraat(const QObject* Schakelaar) const {
  if (!Schakelaar) return false;
  for (const TWisselStr* s : WisselStraat)
    for (const TStraatItem* i : s->StraatItems)
      if (i->Element == Schakelaar) return true;
  return false;
}

// Writes the switch page to the selected switch. It does nothing unless a switch is selected, the
// current action is the switch one and the tools window exists, so a stray call can't put page
// values into another kind of element.
void Tf_baan::VerwerkSchakelaarProperties() {
  auto* s = dynamic_cast<Wissels::TSchakelaar*>(ActSeinWisselBlok);
  if (!s || SoortActie != oaSchakelaar || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  s->SchakelNr = static_cast<uint16_t>(t.spn_schakelnr->value());
  // Comes before the lines that test FunctieDecoderSoort, so the always-initialise flag and the
  // pulse length follow the new type and not the old one.
  s->ZetFunctieDecoderSoort(t.GeefFunctieSoortSchakelaar());
  s->FoutAangesloten = t.chk_schafout->isChecked();
  s->ZetBekrachtigingsTijd(u_f_bntl::OverigMs(t.spn_schkrachttijd->value()));
  s->SetHintTekst(platform::NaarAnsi(t.edt_hinttekst->text()));
  s->OnZichtbaar = t.chk_schaonzichtbaar->isChecked();
  s->SchakelAltijd = t.chk_schaaltijd->isChecked();
  s->UitNaStraat = t.chk_schauitnastraat->isChecked();
  s->AltijdInitialiseren = t.chk_schaltijdinit->isChecked() || s->FunctieDecoderSoort == 10;
  s->HeenEnWeer = t.chk_schheenenweer->isChecked();
  if (t.cmb_schalogzet->currentIndex() < 1) {
    // Inverting has no meaning without an action to set, so both are cleared together.
    s->LogActie = 0;
    s->Invert = false;
  } else {
    s->LogActie = t.cmb_schalogzet->currentData().toInt();
    s->Invert = t.chk_schainvert->isChecked();
  }
  // rbt_schalogact holds the combo of the inactive button at row 0, so LogActie and LogActieToon
  // don't both get an id from this page.
  s->LogActieToon = t.cmb_schalogtoon->currentIndex() < 1 ? 0 : t.cmb_schalogtoon->currentData().toInt();
  s->DinPuls = s->FunctieDecoderSoort == 8 ? static_cast<uint8_t>(t.spn_schdinpuls->value()) : 0;
  t.spn_schdinpuls->setEnabled(s->FunctieDecoderSoort == 8);
  if (!t.spn_schdinpuls->isEnabled()) {
    // The flag is raised by hand around setValue, because valueChanged would otherwise call
    // SchakelaarChange and through it this method again. The earlier value is restored, as the
    // caller may be filling.
    const bool v = t.Vullen;
    t.Vullen = true;
    t.spn_schdinpuls->setValue(0);
    t.Vullen = v;
  }
  // Last, so that it runs with the new properties in place.
  s->BepaalHint();
}

// Writes the platform page to the selected platform, under the same three conditions as for a
// switch. The rows are joined with commas in list order, so "100,50" and "200,50" become
// "100,50,200,50", the form that ToonPerron splits again.
void Tf_baan::VerwerkPerronProperties() {
  auto* p = dynamic_cast<Wissels::TPerron*>(ActSeinWisselBlok);
  if (!p || SoortActie != oaPerron || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  std::string punten;
  for (int i = 0; i < t.lst_stat_coor->count(); ++i)
    punten += (i ? "," : "") + platform::NaarAnsi(t.lst_stat_coor->item(i)->text());
  p->SetPunten(punten);
  p->SetKleurOpvul(t.ccl_stat_opvul);
  p->SetKleurRand(t.ccl_stat_rand);
  p->SetLijnDikte(static_cast<uint8_t>(t.spn_stat_lijndikte->value()));
  p->AltijdOpnieuwTekenen = t.chk_stat_opntekenen->isChecked();
}

void Tf_baan::VerwerkPijlProperties() {
  auto* a = dynamic_cast<Wissels::TPijl*>(ActSeinWisselBlok);
  if (!a || SoortActie != oaPijl || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  // The remainder turns 360 into 0 here as well, so the arrow gets 0 to 359 even if the field
  // still reads 360.
  a->SetGraden(t.spn_pijlgraden->value() % 360);
  a->SetGrootte(t.spn_pijlgrootte->value());
  a->ToonAlleenBezet = t.chk_pijltoonalleenbezet->isChecked();
  a->VrijMetBlok = t.chk_pijlvrijmetblok->isChecked();
  // Asks for a repaint, since the two flags above are plain fields and setting them draws nothing.
  a->update();
}

void Tf_baan::StapelPerrons() {
  // The first of the list in front of the others, all behind the rest.
  for (Wissels::TPerron* p : LijstMetPerrons) {
    p->NaarAchter = false;
    // Each call puts a platform at the very bottom, below those lowered before it. For A, B, C the
    // result from the bottom up is C, B, A, so walking the list forwards leaves the first one on
    // top of the other platforms.
    p->lower();
  }
}

}  // namespace u_f_baan
