// The property pages of the tools window for turnouts, uncouplers and buffer
// stops: filling them from the selected element and handing every change to
// the designer, which writes the page back into the element.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_bntl {

namespace {

QString QT(const char* s) { return platform::NaarQString(s); }

// Keeps the filling flag set for the duration of a fill.
class TVulVlag {
 public:
  // Both members are initialised before the body runs, so oud_ holds the value from before this
  // fill. The reference must outlive the guard, which holds for the window's Vullen member.
  explicit TVulVlag(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  // Puts the old value back rather than false: a guard created while the flag is already set
  // leaves it set, so the outer fill stays protected until its own guard ends.
  ~TVulVlag() { vlag_ = oud_; }
  TVulVlag(const TVulVlag&) = delete;
  TVulVlag& operator=(const TVulVlag&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};

// Unticks every radio of an exclusive group.
void GeenKeuze(QButtonGroup* g) {
  // An exclusive group refuses to untick its checked button, so exclusivity is lifted for the loop
  // and restored afterwards. The unticking still emits idToggled, but with false, which the
  // handlers on this page ignore.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
}

// Runs a handler and keeps an exception inside it.
template <typename F>
void Veilig(const char* Naam, F&& f) {
  // Handlers run from Qt signals, and an exception must not travel through Qt's event loop.
  // Exceptions derived from std::exception are logged with the handler's name and dropped; the
  // rest of that handler is skipped, while other exception types still pass through.
  try {
    f();
  } catch (const std::exception& e) {
    platform::LogRegel(std::string(Naam) + ": " + e.what());
  }
}

// Finds a decoder kind by its decimal text, so kind 10 matches the entry "10"; the first match
// wins. The result is used directly as a combo index, which relies on the combos listing the kinds
// in the order of DecoderCodes. An unknown kind gives -1, which a combo shows as no selection.
int IndexVanCode(const std::vector<std::string>& Codes, uint8_t Soort) {
  for (size_t i = 0; i < Codes.size(); ++i)
    if (Codes[i] == std::to_string(Soort)) return static_cast<int>(i);
  return -1;
}

// Makes a field in seconds, from 0 to Max. With keyboard tracking off, valueChanged comes when
// typing is finished and not after each digit, so half-typed values are not stored. The field gets
// its parent when it is added to a page's form.
QDoubleSpinBox* TijdSpin(double Max, double Stap) {
  auto* s = new QDoubleSpinBox;
  s->setRange(0, Max);
  s->setSingleStep(Stap);
  s->setDecimals(2);
  s->setKeyboardTracking(false);
  return s;
}

// setValue clamps to this range, so the page cannot show a number outside 0..9999. Keyboard
// tracking is off here too: typing 12 reports 12 once, without first reporting 1.
QSpinBox* NummerSpin() {
  auto* s = new QSpinBox;
  s->setRange(0, 9999);
  s->setKeyboardTracking(false);
  return s;
}

// A turnout with drives: not a fixed crossing nor a crossover piece.
bool IsAangedreven(const Wissels::TWissel* w) { return w && !w->IsVasteKruising(); }

}  // namespace

// Searches the tabs by object name and returns null when none matches. MaakElementPaginas uses the
// result without a check, so the pages must have been added under these exact names before it
// runs.
QWidget* Tf_bntl::Pagina(const char* Naam) const {
  for (int i = 0; i < Notebook1->count(); ++i)
    if (Notebook1->widget(i)->objectName() == QLatin1String(Naam)) return Notebook1->widget(i);
  return nullptr;
}

// Builds the controls of the three pages and connects them. Notebook1, its pages and the decoder
// combos cmb_funcsrtwis and cmb_funcsrtontk must exist already, because they are only placed here.
// The WisselProp and OntkoppelProp pages must have a QVBoxLayout, since their layouts are cast to
// it unchecked. Initial values are set before the connections are made, so building does not
// trigger a write-back.
void Tf_bntl::MaakElementPaginas() {
  // ---- Turnout ----
  {
    QWidget* p = Pagina("WisselProp");
    auto* f = new QFormLayout;
    static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
    spn_wisselnr = NummerSpin();
    f->addRow(QT("Wisselnummer"), spn_wisselnr);
    f->addRow(QT("Soort functiedecoder"), cmb_funcsrtwis);
    spn_wisselnrdrieweg = NummerSpin();
    f->addRow(QT("Wisselnr. 2e aandrijving"), spn_wisselnrdrieweg);
    chk_wissfoutaangesloten = new QCheckBox(QT("Wissel fout aangesloten"));
    chk_wissfoutaangdrie = new QCheckBox(QT("2e aandrijving fout aangesloten"));
    f->addRow(chk_wissfoutaangesloten);
    f->addRow(chk_wissfoutaangdrie);
    spn_wiskrachttijd = TijdSpin(5, 0.05);
    f->addRow(QT("Bekrachtigingstijd (sec)"), spn_wiskrachttijd);
    chk_wissaltijdinit = new QCheckBox(QT("Altijd initialiseren"));
    chk_wissheenenweer = new QCheckBox(QT("Heen en weer"));
    chk_kwdubbelenkel = new QCheckBox(QT("Dubbele aandrijving: 1 uitgang"));
    f->addRow(chk_wissaltijdinit);
    f->addRow(chk_wissheenenweer);
    f->addRow(chk_kwdubbelenkel);
    grp_kruising = new QButtonGroup(p);
    int id = 0;
    // The list order fixes the button ids 0 to 4, and ToonWissel looks a button up by
    // KruisingVariant. Reordering the entries would show the wrong variant.
    for (auto [veld, tekst] : {std::pair{&rbt_heeleng, "Heel engels wissel"},
                               std::pair{&rbt_halfengbo, "Half engels wissel boven"},
                               std::pair{&rbt_halfengon, "Half engels wissel onder"},
                               std::pair{&rbt_halfengli, "Half engels wissel links"},
                               std::pair{&rbt_halfengre, "Half engels wissel rechts"}}) {
      *veld = new QRadioButton(QT(tekst));
      grp_kruising->addButton(*veld, id++);
      f->addRow(*veld);
    }
    chk_wisdefstand = new QCheckBox(QT("Default stand (pas op!!)"));
    f->addRow(chk_wisdefstand);
    bev_wissdefault = new QWidget;
    bev_wissdefault->setFixedSize(40, 40);
    f->addRow(bev_wissdefault);
    // A sample that lives on the page itself. ToonWissel gives it the type of the selected
    // turnout, and it is visible only while the default position is ticked.
    wis_default = new Wissels::TWissel(bev_wissdefault);
    wis_default->ZetOntwerpModus(false);
    wis_default->ZetZichtbaar(false);
    spn_wissnetid = NummerSpin();
    f->addRow(QT("Netwerk identificatie"), spn_wissnetid);
    cmb_wissnettype = new QComboBox;
    cmb_wissnettype->addItems({QT("Zet"), QT("Volg")});
    // "Auto" takes index 2 and exists only under these conditions, so the number of items varies.
    // ToonWissel compares the stored role with the count before selecting it.
    if (u_varia::WdqComb || u_varia::IsWdqDatabase || (Baan && Baan->NetwerkWissels)) cmb_wissnettype->addItem(QT("Auto"));
    f->addRow(QT("Type voor netwerk"), cmb_wissnettype);
    // valueChanged and toggled also fire when code sets a value, which is why every fill needs the
    // Vullen flag. The lambda passes its own control, because WisselChange treats some senders
    // specially.
    for (QSpinBox* s : {spn_wisselnr, spn_wisselnrdrieweg, spn_wissnetid})
      QObject::connect(s, &QSpinBox::valueChanged, this, [this, s](int) { WisselChange(s); });
    QObject::connect(spn_wiskrachttijd, &QDoubleSpinBox::valueChanged, this,
                     [this](double) { WisselChange(spn_wiskrachttijd); });
    for (QCheckBox* c : {chk_wissfoutaangesloten, chk_wissfoutaangdrie, chk_wissaltijdinit, chk_wissheenenweer,
                         chk_kwdubbelenkel, chk_wisdefstand})
      QObject::connect(c, &QCheckBox::toggled, this, [this, c](bool) { WisselChange(c); });
    // Choosing another radio emits idToggled twice, once for the button going off and once for the
    // one going on. Reacting to the second alone gives one write-back per choice.
    QObject::connect(grp_kruising, &QButtonGroup::idToggled, this, [this](int, bool aan) {
      if (aan) WisselChange(grp_kruising);
    });
    // activated fires on a user's choice only, so selecting an index from code does not reach the
    // handler.
    QObject::connect(cmb_funcsrtwis, &QComboBox::activated, this, [this](int) { WisselChange(cmb_funcsrtwis); });
    QObject::connect(cmb_wissnettype, &QComboBox::activated, this, [this](int) { WisselChange(cmb_wissnettype); });
    // A click on the sample turnout changes its position; then it is stored.
    wis_default->OnMouseDown = [this](Wissels::TWisselPre* e, platform::TMouseButton b, platform::TShiftState s, int x,
                                      int y) {
      // The sample must process the click first, so that it already has its new position when
      // WisselChange hands the page to the designer.
      e->VerwerkMuisNeer(b, s, x, y);
      if (!Vullen) WisselChange(wis_default);
    };
  }
  // ---- Uncoupler ----
  {
    QWidget* p = Pagina("OntkoppelProp");
    auto* f = new QFormLayout;
    static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
    spn_ontkoppelnr = NummerSpin();
    f->addRow(QT("Ontkoppelnummer"), spn_ontkoppelnr);
    grp_ontkuitgang = new QButtonGroup(p);
    rbt_rechtdoor = new QRadioButton(QT("Rechtdoor"));
    rbt_afbuigend = new QRadioButton(QT("Afbuigend"));
    grp_ontkuitgang->addButton(rbt_rechtdoor, 0);
    grp_ontkuitgang->addButton(rbt_afbuigend, 1);
    f->addRow(new QLabel(QT("Welke uitgang")));
    f->addRow(rbt_rechtdoor);
    f->addRow(rbt_afbuigend);
    cmb_ontkoppel = new QComboBox;
    // The order is tied to the type string of the uncoupler: index 0 belongs to "O1" and index 3
    // to "O4". ToonOntkoppel computes the index from that digit.
    cmb_ontkoppel->addItems({QT("Naar boven"), QT("Naar rechts"), QT("Naar onderen"), QT("Naar links")});
    f->addRow(QT("Hoe ontkoppelrail te tekenen"), cmb_ontkoppel);
    f->addRow(QT("Soort functiedecoder"), cmb_funcsrtontk);
    spn_ontkrachttijd = TijdSpin(5, 0.05);
    f->addRow(QT("Bekrachtigingstijd (sec)"), spn_ontkrachttijd);
    spn_ontreset = TijdSpin(10, 0.5);
    f->addRow(QT("Reset puls na sec"), spn_ontreset);
    QObject::connect(spn_ontkoppelnr, &QSpinBox::valueChanged, this, [this](int) { OntkoppelChange(); });
    for (QDoubleSpinBox* s : {spn_ontkrachttijd, spn_ontreset})
      QObject::connect(s, &QDoubleSpinBox::valueChanged, this, [this](double) { OntkoppelChange(); });
    QObject::connect(grp_ontkuitgang, &QButtonGroup::idToggled, this, [this](int, bool aan) {
      if (aan) OntkoppelChange();
    });
    for (QComboBox* c : {cmb_ontkoppel, cmb_funcsrtontk})
      QObject::connect(c, &QComboBox::activated, this, [this](int) { OntkoppelChange(); });
  }
  // ---- Buffer stop ----
  {
    QWidget* p = Pagina("StootProp");
    grp_richting = new QWidget;
    grp_richting->setLayout(new QVBoxLayout);
    grp_richting->layout()->addWidget(new QLabel(QT("Richting van tekenen")));
    rgr_richting = new QButtonGroup(grp_richting);
    int id = 0;
    // Ids 0 to 3 follow this order, and ToonStootblok maps each drawing direction to the same id,
    // so both must change together.
    for (const char* t : {"Horizontaal tekenen", "Verticaal tekenen", "Links boven >> Rechts onder",
                          "Rechts boven >> Links onder"}) {
      auto* r = new QRadioButton(QT(t));
      rgr_richting->addButton(r, id++);
      grp_richting->layout()->addWidget(r);
    }
    p->layout()->addWidget(grp_richting);
    QObject::connect(rgr_richting, &QButtonGroup::idToggled, this, [this](int, bool aan) {
      if (aan) StootblokChange();
    });
  }
}

// ---------------------------------------------------------------------------
// Turnout

void Tf_bntl::ToonWissel(QObject* Element) {
  // The cast gives null for no element as well as for one that is not a turnout; both cases empty
  // and disable the page. The flag on the next line must be set before the first field is filled,
  // otherwise each setValue would write a half-filled page back to the element.
  auto* w = dynamic_cast<Wissels::TWissel*>(Element);
  const TVulVlag vul(Vullen);
  // True only when w is not null, so the conditions below may use w after testing this.
  const bool aangedreven = IsAangedreven(w);
  const bool terugDef = u_varia::WisselsTerugDef != 0;
  if (aangedreven) {
    spn_wisselnr->setValue(w->WisselNummer);
    spn_wisselnrdrieweg->setValue(w->NummerDrieweg);
    // The element keeps milliseconds and the page shows seconds: 250 becomes 0.25.
    spn_wiskrachttijd->setValue(w->GeefBekrachtigingsTijd() / 1000.0);
    cmb_funcsrtwis->setCurrentIndex(IndexVanCode(DecoderCodes, w->FunctieDecoderSoort));
    chk_wissfoutaangesloten->setChecked(w->FoutAangesloten);
    chk_wissfoutaangdrie->setChecked(w->FoutAangesloten2);
    // Decoder kind 10 counts as always initialising, whatever the stored flag says. The box is
    // then ticked here and locked further down, as WisselChange does when the user picks that
    // kind.
    const bool init = w->AltijdInitialiseren || w->FunctieDecoderSoort == 10;
    chk_wissaltijdinit->setChecked(init);
    // Goes by the stored AltijdInitialiseren and not by init, so a tick forced by kind 10 does not
    // bring this one along.
    chk_wissheenenweer->setChecked(w->HeenEnWeer && w->AltijdInitialiseren);
    chk_kwdubbelenkel->setChecked(w->DubbelEnkel);
    wis_default->SetWisselTypeString(w->WisselTypeString());
    // A negative StandaardStand means no default position. With the WisselsTerugDef setting off, a
    // stored default is not shown either, and the sample stands straight.
    const bool metDefault = w->StandaardStand >= 0 && terugDef;
    wis_default->ZetStand(metDefault ? static_cast<uint8_t>(w->StandaardStand) : static_cast<uint8_t>(Wissels::wsRechtdoor));
    chk_wisdefstand->setChecked(metDefault);
    // Only a crossing with more than two positions has a variant; other turnouts use id 0. A
    // variant above 4 has no button and falls back to 0 as well.
    const int variant = w->WisselType == Wissels::wtKruising && w->HeeftMeerDanTweeStanden() ? w->KruisingVariant : 0;
    if (QAbstractButton* r = grp_kruising->button(variant <= 4 ? variant : 0)) r->setChecked(true);
  } else {
    spn_wisselnr->setValue(0);
    spn_wisselnrdrieweg->setValue(0);
    spn_wiskrachttijd->setValue(0);
    cmb_funcsrtwis->setCurrentIndex(-1);
    for (QCheckBox* c : {chk_wissfoutaangesloten, chk_wissfoutaangdrie, chk_wissaltijdinit, chk_wissheenenweer,
                         chk_kwdubbelenkel, chk_wisdefstand})
      c->setChecked(false);
    GeenKeuze(grp_kruising);
    wis_default->StandaardStand = -1;
    wis_default->SetWisselType(Wissels::wtGeen);
  }
  // Network fields, for every turnout.
  if (w && w->NetwerkId != 0) {
    spn_wissnetid->setValue(w->NetwerkId);
    // The role doubles as the item index. Role 2 without an "Auto" item gives -1, an empty
    // selection, instead of an index past the end.
    cmb_wissnettype->setCurrentIndex(w->NetwerkRol < cmb_wissnettype->count() ? w->NetwerkRol : -1);
  } else {
    spn_wissnetid->setValue(0);
    cmb_wissnettype->setCurrentIndex(-1);
  }
  // Enabling.
  const char letter = w ? w->Letter() : '\0';
  const bool kruising = aangedreven && w->WisselType == Wissels::wtKruising;
  for (QWidget* c : std::initializer_list<QWidget*>{spn_wisselnr, spn_wiskrachttijd, cmb_funcsrtwis,
                                                    chk_wissfoutaangesloten})
    c->setEnabled(aangedreven);
  // Only a turnout with more than two positions can have a second drive; its wrongly-connected box
  // follows the number field.
  spn_wisselnrdrieweg->setEnabled(aangedreven && w->HeeftMeerDanTweeStanden());
  chk_wissfoutaangdrie->setEnabled(spn_wisselnrdrieweg->isEnabled());
  chk_wissaltijdinit->setEnabled(aangedreven && w->FunctieDecoderSoort != 10);
  chk_wissheenenweer->setEnabled(aangedreven && chk_wissaltijdinit->isChecked());
  chk_kwdubbelenkel->setEnabled(kruising && letter >= 'A' && letter <= 'D');
  chk_wisdefstand->setEnabled(aangedreven && terugDef);
  // The full variant needs a crossing with more than two positions. The half variants also depend
  // on the letter: W or X allows top and bottom, Y or Z allows left and right, so at most one of
  // these pairs is enabled.
  rbt_heeleng->setEnabled(kruising && w->HeeftMeerDanTweeStanden());
  rbt_halfengbo->setEnabled(rbt_heeleng->isEnabled() && (letter == 'W' || letter == 'X'));
  rbt_halfengon->setEnabled(rbt_halfengbo->isEnabled());
  rbt_halfengli->setEnabled(rbt_heeleng->isEnabled() && (letter == 'Y' || letter == 'Z'));
  rbt_halfengre->setEnabled(rbt_halfengli->isEnabled());
  // Editable for any turnout in network mode; with WdqComb alone, only for a turnout without
  // drives. The type combo also needs a selection, so it stays locked while the id is 0.
  spn_wissnetid->setEnabled(w && (u_varia::NetwerkModus || (u_varia::WdqComb && !aangedreven)));
  cmb_wissnettype->setEnabled(spn_wissnetid->isEnabled() && cmb_wissnettype->currentIndex() >= 0);
  // Runs after the enabling, because it depends on the state set there. The filling flag is still
  // set, so clearing these fields does not cause a write-back by itself.
  if (!spn_wisselnrdrieweg->isEnabled()) {
    spn_wisselnrdrieweg->setValue(0);
    chk_wissfoutaangdrie->setChecked(false);
  }
  // Centres the sample in its 40 by 40 holder. A sample 30 wide goes to x = 5; one of 50 would
  // give -5 and is held at 0, so its left edge stays in view.
  wis_default->move(std::max(0, (bev_wissdefault->width() - wis_default->width()) / 2),
                    std::max(0, (bev_wissdefault->height() - wis_default->height()) / 2));
  wis_default->ZetZichtbaar(chk_wisdefstand->isChecked());
  wis_default->setVisible(chk_wisdefstand->isChecked());
  wis_default->raise();
}

// Settles the fields that depend on the sender first, then hands the whole page to the designer
// once. The blocks rely on their order, since the decoder block can pass its work on to the
// initialising block below it.
void Tf_bntl::WisselChange(QObject* Sender) {
  if (Vullen) return;
  Veilig("Tf_bntl.WisselChange", [&] {
    QObject* s = Sender;
    if (s == cmb_funcsrtwis) {
      // Kind 10 forces initialising on. The flag keeps the tick from calling this handler again,
      // and changing s makes the next block update the back-and-forth box as if the user had
      // ticked the box.
      if (GeefFunctieSoortWissel() == 10) {
        const TVulVlag vul(Vullen);
        chk_wissaltijdinit->setEnabled(false);
        chk_wissaltijdinit->setChecked(true);
        s = chk_wissaltijdinit;
      } else {
        // Another kind unlocks the box again if the selected element is a driven turnout. The tick
        // itself stays as it was.
        chk_wissaltijdinit->setEnabled(IsAangedreven(dynamic_cast<Wissels::TWissel*>(Baan->ActSeinWisselBlok)));
      }
    }
    if (s == chk_wissaltijdinit) {
      chk_wissheenenweer->setEnabled(chk_wissaltijdinit->isChecked());
      // Back and forth is only possible together with always initialising, so unticking the latter
      // clears it too, silently because of the flag.
      if (!chk_wissheenenweer->isEnabled()) {
        const TVulVlag vul(Vullen);
        chk_wissheenenweer->setChecked(false);
      }
    }
    if (s == chk_wisdefstand) {
      // Without a default position the sample returns to straight, so ticking the box again starts
      // from straight and not from the earlier choice.
      if (!chk_wisdefstand->isChecked() && wis_default->Stand != Wissels::wsRechtdoor)
        wis_default->ZetStand(Wissels::wsRechtdoor);
      wis_default->ZetZichtbaar(chk_wisdefstand->isChecked());
      wis_default->setVisible(chk_wisdefstand->isChecked());
      wis_default->raise();
    }
    if (s == spn_wissnetid) {
      const TVulVlag vul(Vullen);
      // Keeps id and type consistent. Going from 0 to 5 selects the first type, "Zet"; going from
      // 5 to 6 keeps the chosen type; going back to 0 clears and locks the combo.
      if (spn_wissnetid->value() == 0)
        cmb_wissnettype->setCurrentIndex(-1);
      else if (cmb_wissnettype->currentIndex() < 0)
        cmb_wissnettype->setCurrentIndex(0);
      cmb_wissnettype->setEnabled(cmb_wissnettype->currentIndex() >= 0);
    }
    if (s == spn_wisselnr) {
      // The designer answers with the number that may be used. If it differs from the typed one,
      // it replaces it under the flag, so the write-back below runs once and with the corrected
      // number.
      const int n = Baan->WisselNummerToegestaan(spn_wisselnr->value());
      if (n != spn_wisselnr->value()) {
        const TVulVlag vul(Vullen);
        spn_wisselnr->setValue(n);
      }
    }
    // Reached for every sender, after the dependent fields have been settled. If this call throws,
    // Gewijzigd is skipped and Veilig logs the error.
    Baan->VerwerkWisselProperties();
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Uncoupler

void Tf_bntl::ToonOntkoppel(QObject* Element) {
  // Works like ToonWissel: null or another kind of element empties and disables the page, and the
  // flag keeps the filling from writing back.
  auto* o = dynamic_cast<Wissels::TOntkoppel*>(Element);
  const TVulVlag vul(Vullen);
  if (o) {
    spn_ontkoppelnr->setValue(o->OntkoppelNummer);
    cmb_funcsrtontk->setCurrentIndex(IndexVanCode(DecoderCodes, o->FunctieDecoderSoort));
    spn_ontkrachttijd->setValue(o->GeefBekrachtigingsTijd() / 1000.0);
    // Milliseconds to seconds again: 1500 is shown as 1.5.
    spn_ontreset->setValue(o->Ontkoppeltijd / 1000.0);
    const std::string& t = o->OntkoppelTypeString();
    // Accepts exactly "O1" to "O4". For "O3" the index is '3' - '1' = 2, "Naar onderen"; any other
    // text leaves the combo without a selection.
    const bool bekend = t.size() == 2 && t[0] == 'O' && t[1] >= '1' && t[1] <= '4';
    cmb_ontkoppel->setCurrentIndex(bekend ? t[1] - '1' : -1);
    (o->RechtOfAfbuigend != 0 ? rbt_afbuigend : rbt_rechtdoor)->setChecked(true);
  } else {
    spn_ontkoppelnr->setValue(0);
    cmb_funcsrtontk->setCurrentIndex(-1);
    spn_ontkrachttijd->setValue(0);
    spn_ontreset->setValue(0);
    cmb_ontkoppel->setCurrentIndex(-1);
    GeenKeuze(grp_ontkuitgang);
  }
  for (QWidget* c : std::initializer_list<QWidget*>{spn_ontkoppelnr, cmb_funcsrtontk, spn_ontkrachttijd, spn_ontreset,
                                                    cmb_ontkoppel, rbt_rechtdoor, rbt_afbuigend})
    c->setEnabled(o != nullptr);
}

// No field on this page depends on another, so unlike WisselChange this needs no sender and hands
// the page over at once.
void Tf_bntl::OntkoppelChange() {
  if (Vullen) return;
  Veilig("Tf_bntl.OntkoppelChange", [&] {
    Baan->VerwerkOntkoppelProperties();
    Baan->Gewijzigd();
  });
}

// ---------------------------------------------------------------------------
// Buffer stop

void Tf_bntl::ToonStootblok(QObject* Element) {
  auto* b = dynamic_cast<Wissels::TStootBlok*>(Element);
  const TVulVlag vul(Vullen);
  if (b) {
    // Translates the direction explicitly into the button ids given in MaakElementPaginas, so the
    // ids do not depend on the numeric values of the enum.
    int i = -1;
    switch (b->Richting) {
      case Wissels::sbrHorizontaal: i = 0; break;
      case Wissels::sbrVerticaal: i = 1; break;
      case Wissels::sbrLBRO: i = 2; break;
      case Wissels::sbrRBLO: i = 3; break;
      default: break;
    }
    if (i >= 0) rgr_richting->button(i)->setChecked(true);
  } else {
    GeenKeuze(rgr_richting);
  }
  // Disabling the container disables the label and all four radios in it.
  grp_richting->setEnabled(b != nullptr);
}

// ToonStootblok ticks a radio while the flag is set, and that also arrives here; the check stops
// it, so only a user's choice reaches the designer.
void Tf_bntl::StootblokChange() {
  if (Vullen) return;
  Veilig("Tf_bntl.StootblokChange", [&] {
    Baan->VerwerkStootblokProperties();
    Baan->Gewijzigd();
  });
}

}  // namespace u_f_bntl
