// The row dialog of fixed train routes.
#include "u_f_dvh1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ansi.h"
#include "berichten.h"
#include "u_bztvar.h"
#include "u_f_blkbzt.h"
#include "u_f_dvh2.h"
#include "u_f_dvhe.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_dvh1 {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

// The position in this table is a choice number, not the stored code: u_dvhrij::KeuzeVanCode and
// CodeVanKeuze translate between the two. Adding or moving a text therefore means changing those
// functions as well, or a row would show and save another behaviour than the one picked.
constexpr const char* kRijgedragTeksten[] = {
    "Default rijgedrag van blok",
    "Gedrag als 'vrije baan' blok",
    "Stopverbod",
    "Stoppen; vertrektijden volgens combinatie treintype / bloktype",
    "Stoppen; vertrek alleen op basis van tijd",
    "Stoppen; vertrek op tijdstip van uur",
    "Stoppen; vertrek na bezetmelding(en)",
    "Stoppen; vertrek treintype in blok(ken)",
    "Stoppen; vertrek na logische actie",
    "Stoppen; plus afhandeling wagenlading",
    "Stoppen: plus dubbeltractie handelingen",
    "Vertrek indien logische actie voldoet aan conditie",
};

// Here the position is the stored value itself (0 to 8), written to Ontkoppelen by Lees. Inserting
// a text in the middle would change the meaning of rows already saved, and a longer table also
// needs the limit of 8 in Laad raised.
constexpr const char* kOntkoppelTeksten[] = {
    "Niet ontkoppelen",           "Getrokken trein (gewenst)",  "Getrokken trein (werkelijk)",
    "Geduwde trein (gewenst)",    "Geduwde trein (werkelijk)",  "Tractie vertrekkend (gewenst)",
    "Tractie vertrekkend (werkelijk)", "Tractie blijvend (gewenst)", "Tractie blijvend (werkelijk)",
};

// Position equals the stored TreinlengteActie, 0 to 8, with the same limit in Laad. The rules also
// read this number through Stand and Fout, so the order matters beyond what is shown on screen.
constexpr const char* kLengteTeksten[] = {
    "N.v.t.",
    "Opslaan lengte ",
    "Ophalen lengte",
    "Opslaan lengte + treintype",
    "Ophalen lengte + treintype",
    "Opslaan lengte + stuurstand",
    "Ophalen lengte + stuurstand",
    "Opslaan lengte + treintype + stuurstand",
    "Ophalen lengte + treintype + stuurstand",
};

// Returns the widget with its own type after naming it, so a control can be created, named and
// assigned to its member in one expression.
template <class W>
W* Rijveld(W* w, const char* naam) {
  w->setObjectName(naam);
  return w;
}

// The order of teksten fixes the values: the dialog reads back the index of the chosen item, not
// its text.
QComboBox* RijKeuze(QWidget* ouder, const char* naam, std::initializer_list<const char*> teksten) {
  auto* c = Rijveld(new QComboBox(ouder), naam);
  for (const char* t : teksten) c->addItem(NaarQString(t));
  return c;
}

// A QSpinBox clamps what it is given, so van and tot also limit what Laad can show: a stored stop
// time of 12000 in a box of 0 to 9999 appears, and is saved again, as 9999.
QSpinBox* RijGetal(QWidget* ouder, const char* naam, int van, int tot, int stap = 1) {
  auto* s = Rijveld(new QSpinBox(ouder), naam);
  s->setRange(van, tot);
  s->setSingleStep(stap);
  return s;
}

// Joins ids in the given order without spaces: 12 and 15 give "12,15", an empty list gives an
// empty string. Laad takes such a text apart again with u_dvhregels::IdsVan.
std::string RijIds(const std::vector<int32_t>& Ids) {
  std::string uit;
  for (int32_t id : Ids) uit += (uit.empty() ? "" : ",") + std::to_string(id);
  return uit;
}

// Sets a control's input on or off; one that takes none goes to its neutral value.
void Beschikbaar(QCheckBox* c, bool aan) {
  // Removing the tick emits toggled, which for some boxes leads back to RegelsBeschikbaar; the
  // regels_ flag set there stops that second run.
  c->setEnabled(aan);
  if (!aan) c->setChecked(false);
}
// The neutral index is 0 for lists whose first item means "not applicable". Lists without such an
// item pass -1, which leaves nothing chosen.
void Beschikbaar(QComboBox* c, bool aan, int neutraal = 0) {
  c->setEnabled(aan);
  if (!aan) c->setCurrentIndex(neutraal);
}
// No default for neutraal, because zero is a real value for some boxes: the mass-simulation times
// use -1, the durations 0. The value must lie within the range of the box, otherwise it is clamped
// to the nearest end.
void Beschikbaar(QSpinBox* s, bool aan, int neutraal) {
  s->setEnabled(aan);
  if (!aan) s->setValue(neutraal);
}
// Both boxes of this type, the Kadee time and the extra distance, have 0 within their range, so
// the neutral value is fixed.
void Beschikbaar(QDoubleSpinBox* s, bool aan) {
  s->setEnabled(aan);
  if (!aan) s->setValue(0);
}

}  // namespace

// Route is both the Qt parent and the source of block numbers and ids. Widgets are filled with
// their fixed texts before the signals are connected, so that filling runs no handler; the lists
// that depend on data are filled at the end and again by each Laad.
Tf_dvh1::Tf_dvh1(u_f_dvhe::Tf_dvhe* Route) : QDialog(Route), route_(Route) {
  setObjectName("f_dvh1");
  setWindowTitle(NaarQString("Vaste treinroute: gegevens blok"));
  auto* hoofd = new QVBoxLayout(this);
  auto* kolommen = new QHBoxLayout;
  hoofd->addLayout(kolommen);
  auto* links = new QFormLayout;
  auto* rechts = new QFormLayout;
  kolommen->addLayout(links);
  kolommen->addLayout(rechts);

  // ---- Left: block, stop behaviour, departure, entering
  cmb_bloknr = Rijveld(new QComboBox(this), "cmb_bloknr");
  links->addRow(NaarQString("&Bloknummer"), cmb_bloknr);
  lbl_blokalt = new QLabel(NaarQString("Alt&ernatieve blokken"), this);
  chk_blokalt = Rijveld(new QListWidget(this), "chk_blokalt");
  // Dragging rows sets the order of preference as stored: Lees walks the list from top to bottom,
  // and Laad puts the ticked blocks back in that order.
  chk_blokalt->setDragDropMode(QAbstractItemView::InternalMove);
  lbl_blokalt->setBuddy(chk_blokalt);
  links->addRow(lbl_blokalt, chk_blokalt);
  chk_rijstopalt = Rijveld(new QCheckBox(NaarQString("In alternatieve blokken geldt stopverbod"), this),
                           "chk_rijstopalt");
  links->addRow(chk_rijstopalt);
  cmb_rijgedrag = Rijveld(new QComboBox(this), "cmb_rijgedrag");
  for (const char* t : kRijgedragTeksten) cmb_rijgedrag->addItem(NaarQString(t));
  links->addRow(NaarQString("&Rij- en stopgedrag"), cmb_rijgedrag);
  spn_min = RijGetal(this, "spn_min", 0, 9999, 5);
  spn_max = RijGetal(this, "spn_max", 0, 9999, 5);
  auto* tijden = new QHBoxLayout;
  tijden->addWidget(spn_min);
  tijden->addWidget(spn_max);
  links->addRow(NaarQString("Stoptijden:"), tijden);
  spn_vertraagmin = RijGetal(this, "spn_vertraagmin", 0, 999);
  spn_vertraagmax = RijGetal(this, "spn_vertraagmax", 0, 999);
  auto* extra = new QHBoxLayout;
  extra->addWidget(spn_vertraagmin);
  extra->addWidget(spn_vertraagmax);
  links->addRow(NaarQString("Extra stoptijd:"), extra);
  // A read-only line edit in spite of its prefix. It shows a description made by ToonVertrek; the
  // condition itself lives in Vertrek and is never read back from this text.
  cmb_dvh2 = Rijveld(new QLineEdit(this), "cmb_dvh2");
  cmb_dvh2->setReadOnly(true);
  but_dvh2 = Rijveld(new QPushButton(NaarQString("..."), this), "but_dvh2");
  auto* vertrek = new QHBoxLayout;
  vertrek->addWidget(cmb_dvh2);
  vertrek->addWidget(but_dvh2);
  auto* lbl_dvh2 = new QLabel(NaarQString("Aanv&ullende opties"), this);
  lbl_dvh2->setBuddy(but_dvh2);  // the options are chosen in their own dialog
  links->addRow(lbl_dvh2, vertrek);
  cmb_aclo = Rijveld(new QComboBox(this), "cmb_aclo");
  cmb_aclostand = RijKeuze(this, "cmb_aclostand", {"Is waar", "Is niet waar", "Wordt waar", "Wordt niet waar"});
  auto* aclo = new QHBoxLayout;
  aclo->addWidget(cmb_aclo);
  aclo->addWidget(cmb_aclostand);
  links->addRow(NaarQString("Logische actie"), aclo);
  chk_extravoorrang = Rijveld(new QCheckBox(NaarQString("&Verhoog voorrang na verstrijken stopperiode"), this),
                              "chk_extravoorrang");
  links->addRow(chk_extravoorrang);
  cmb_inrijbezet = RijKeuze(this, "cmb_inrijbezet",
                            {"N.v.t.", "bezetmelding(en)", "bezetmelding(en) en geen lengte opgeslagen"});
  links->addRow(NaarQString("Inrijden bij"), cmb_inrijbezet);
  cmb_inacloid = Rijveld(new QComboBox(this), "cmb_inacloid");
  cmb_inaclostand = RijKeuze(this, "cmb_inaclostand", {"Is waar", "Is niet waar"});
  auto* inaclo = new QHBoxLayout;
  inaclo->addWidget(cmb_inacloid);
  inaclo->addWidget(cmb_inaclostand);
  links->addRow(NaarQString("Niet inrijden als logische actie"), inaclo);
  chk_magkeren = Rijveld(new QCheckBox(NaarQString("&Keren in dit blok toegestaan"), this), "chk_magkeren");
  chk_rangeer = Rijveld(new QCheckBox(NaarQString(u_varia::IsWdqDatabase ? "&Naar volgend blok: zwaailicht aan"
                                                                         : "&Naar volgend blok is rangeerbeweging"),
                                      this),
                        "chk_rangeer");
  chk_reserveerlaat = Rijveld(new QCheckBox(NaarQString("Reserveer volgend blok op laatste bezetmelder"), this),
                              "chk_reserveerlaat");
  chk_leerremopnul = Rijveld(new QCheckBox(NaarQString("Leer remmen vanaf 0 sec"), this), "chk_leerremopnul");
  for (QCheckBox* c : {chk_magkeren, chk_rangeer, chk_reserveerlaat, chk_leerremopnul}) links->addRow(c);

  // ---- Right: speed, mass simulation, train, stop place
  chk_maxsnel = Rijveld(new QCheckBox(NaarQString("Snel&heidsbeperking"), this), "chk_maxsnel");
  // The range starts at 1, so Laad has to raise a stored maximum of 0. The upper end, 999, is also
  // what Lees writes when no speed limit is set.
  spn_maxsnlhd = RijGetal(this, "spn_maxsnlhd", 1, 999, 5);
  rechts->addRow(chk_maxsnel, spn_maxsnlhd);
  spn_minsnlhd = RijGetal(this, "spn_minsnlhd", 0, 999, 5);
  rechts->addRow(NaarQString("Minimum snelheid"), spn_minsnlhd);
  cmb_maxsnlhdloc =
      RijKeuze(this, "cmb_maxsnlhdloc", {"N.v.t.", "1e stap", "2e stap", "3e stap", "Minimum", "Gemiddelde"});
  rechts->addRow(NaarQString("De&coderstap"), cmb_maxsnlhdloc);
  cmb_maxgeldig = RijKeuze(this, "cmb_maxgeldig",
                           {"In het gehele blok", "Tot het bereiken van de stopsectie",
                            "Na het bereiken van de stopsectie", "Na stoppen gedurende afstand of tijd"});
  rechts->addRow(NaarQString("Geldigheid snelheidsbeperking"), cmb_maxgeldig);
  spn_maxsnelkortcm = RijGetal(this, "spn_maxsnelkortcm", 0, 99);
  spn_maxsnelkortsec = RijGetal(this, "spn_maxsnelkortsec", 0, 99);
  rechts->addRow(NaarQString("Afstand"), spn_maxsnelkortcm);
  rechts->addRow(NaarQString("Gereden tijd"), spn_maxsnelkortsec);
  chk_stopnietnetjes =
      Rijveld(new QCheckBox(NaarQString("&Stopsectie: afw. massasimulatie"), this), "chk_stopnietnetjes");
  rechts->addRow(chk_stopnietnetjes);
  // These four ranges start at -1 to keep "not set" apart from a real time of 0 seconds.
  spn_stopgeijkt = RijGetal(this, "spn_stopgeijkt", -1, 60);
  spn_stopdecoder = RijGetal(this, "spn_stopdecoder", -1, 60);
  spn_startgeijkt = RijGetal(this, "spn_startgeijkt", -1, 60);
  spn_startdecoder = RijGetal(this, "spn_startdecoder", -1, 60);
  rechts->addRow(NaarQString("50km->0 "), spn_stopgeijkt);
  rechts->addRow(NaarQString("max->0"), spn_stopdecoder);
  rechts->addRow(NaarQString("0->50km"), spn_startgeijkt);
  rechts->addRow(NaarQString("0->max"), spn_startdecoder);
  cmb_treintype = Rijveld(new QComboBox(this), "cmb_treintype");
  rechts->addRow(NaarQString("&Wijzig treintype"), cmb_treintype);
  cmb_ontkoppel = Rijveld(new QComboBox(this), "cmb_ontkoppel");
  for (const char* t : kOntkoppelTeksten) cmb_ontkoppel->addItem(NaarQString(t));
  rechts->addRow(NaarQString("&Ontkoppelen"), cmb_ontkoppel);
  cmb_treinlengte = Rijveld(new QComboBox(this), "cmb_treinlengte");
  for (const char* t : kLengteTeksten) cmb_treinlengte->addItem(NaarQString(t));
  rechts->addRow(NaarQString("Ti&jdelijk in/uit blok"), cmb_treinlengte);
  cmb_vanuitkant = RijKeuze(this, "cmb_vanuitkant", {"N.v.t.", "Kant A", "Kant B"});
  rechts->addRow(NaarQString("Vanuit"), cmb_vanuitkant);
  // Shown in seconds with one decimal but stored in thousandths, so 1.5 here is 1500 in the row.
  spn_kd_tijd = Rijveld(new QDoubleSpinBox(this), "spn_kd_tijd");
  spn_kd_tijd->setRange(0, 9.9);
  spn_kd_tijd->setSingleStep(0.1);
  spn_kd_tijd->setDecimals(1);
  spn_kd_stap = RijGetal(this, "spn_kd_stap", 1, 31);
  rechts->addRow(NaarQString("&Tijd Kadee"), spn_kd_tijd);
  rechts->addRow(NaarQString("Sta&p"), spn_kd_stap);
  // The index is the stored stop place: 0 for none, 1 to 10 for the numbers, and 11 for "Anders",
  // which exists when Uitgebreid is set. Tests against 11 elsewhere in this dialog depend on
  // exactly these items coming first.
  cmb_altstop = Rijveld(new QComboBox(this), "cmb_altstop");
  cmb_altstop->addItem(NaarQString("N.v.t."));
  for (int i = 1; i <= 10; ++i) cmb_altstop->addItem(QString::number(i));
  if (u_varia::Uitgebreid) cmb_altstop->addItem(NaarQString("Anders"));
  rechts->addRow(NaarQString("Alternatieve stopplaats"), cmb_altstop);
  chk_nietdoorrijden = Rijveld(new QCheckBox(NaarQString("Negeer doorrijden cm/sec"), this), "chk_nietdoorrijden");
  rechts->addRow(chk_nietdoorrijden);
  spn_altdoorcm = Rijveld(new QDoubleSpinBox(this), "spn_altdoorcm");
  spn_altdoorcm->setRange(-999.9, 999.9);
  spn_altdoorcm->setDecimals(1);
  spn_altdoorsec = RijGetal(this, "spn_altdoorsec", 0, 60);
  auto* door = new QHBoxLayout;
  door->addWidget(spn_altdoorcm);
  door->addWidget(spn_altdoorsec);
  rechts->addRow(NaarQString("Extra doorrijden:"), door);
  ced_altbztpunten = Rijveld(new QLineEdit(this), "ced_altbztpunten");
  ced_altbztpunten->setReadOnly(true);
  // Read-only alone would ignore typing silently; the filter lets eventFilter explain that the
  // points are chosen in the other dialog.
  ced_altbztpunten->installEventFilter(this);
  but_altbztpunten = Rijveld(new QPushButton(NaarQString("..."), this), "but_altbztpunten");
  auto* punten = new QHBoxLayout;
  punten->addWidget(ced_altbztpunten);
  punten->addWidget(but_altbztpunten);
  rechts->addRow(NaarQString("Afwijkende bezetmelder"), punten);

  but_oke = new QPushButton(NaarQString("OK"), this);
  but_savenext = new QPushButton(NaarQString("OK+Volgende"), this);
  but_saveprev = new QPushButton(NaarQString("OK+Vorige"), this);
  auto* annuleer = new QPushButton(NaarQString("Annuleren"), this);
  but_help = new QPushButton(NaarQString("&Help"), this);
  auto* knoppen = new QHBoxLayout;
  for (QPushButton* b : {but_oke, but_savenext, but_saveprev, annuleer, but_help}) knoppen->addWidget(b);
  hoofd->addLayout(knoppen);

  // The subdialogs are run through these two function members, so a caller can replace the modal
  // exec with something else. A replacement must return true for accepted, since the click
  // handlers store the result on that answer.
  ToonVertrekDialoog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
  ToonPuntenDialoog = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
  // Stap tells the caller where to go after closing: 0 stays, 1 is the next row, -1 the previous
  // one. It is set before the check, so after a refused OK it holds the last attempt while the
  // dialog stays open.
  const auto sluit = [this](int stap) {
    Stap = stap;
    if (Controleer()) accept();
  };
  connect(but_oke, &QPushButton::clicked, this, [sluit] { sluit(0); });
  connect(but_savenext, &QPushButton::clicked, this, [sluit] { sluit(1); });
  connect(but_saveprev, &QPushButton::clicked, this, [sluit] { sluit(-1); });
  connect(annuleer, &QPushButton::clicked, this, &QDialog::reject);
  connect(but_help, &QPushButton::clicked, this, [this] {
    if (route_ && route_->HelpContext != 0 && u_f_mdi::f_mdi) u_f_mdi::f_mdi->OpenHelp(route_->HelpContext);
  });
  connect(cmb_bloknr, &QComboBox::currentIndexChanged, this, [this] { cmb_bloknrChange(); });
  connect(cmb_rijgedrag, &QComboBox::currentIndexChanged, this, [this] { cmb_rijgedragChange(); });
  // itemChanged is also emitted when code sets flags or ticks, so laden_ has to hold the rules
  // back while the list is being built.
  connect(chk_blokalt, &QListWidget::itemChanged, this, [this] {
    if (!laden_) RegelsRijgedrag();
  });
  connect(cmb_treinlengte, &QComboBox::currentIndexChanged, this, [this] {
    if (!laden_) RegelsRijgedrag();
  });
  connect(chk_maxsnel, &QCheckBox::clicked, this, [this] { chk_maxsnelClick(); });
  // The minimum can never exceed the maximum: with a minimum of 60, lowering the maximum from 80
  // to 40 makes Qt pull the minimum down to 40 as well.
  connect(spn_maxsnlhd, &QSpinBox::valueChanged, this, [this](int max) {
    spn_minsnlhd->setMaximum(max);
  });
  // One slot for several signals with different arguments; Qt drops the arguments because the
  // lambda takes none. It skips RegelsRijgedrag, as none of these controls changes the stop
  // behaviour.
  const auto beschikbaar = [this] {
    if (!laden_) RegelsBeschikbaar();
  };
  connect(cmb_maxgeldig, &QComboBox::currentIndexChanged, this, beschikbaar);
  connect(spn_kd_tijd, &QDoubleSpinBox::valueChanged, this, beschikbaar);
  connect(chk_nietdoorrijden, &QCheckBox::toggled, this, beschikbaar);
  connect(chk_stopnietnetjes, &QCheckBox::toggled, this, beschikbaar);
  // A changed braking time runs the mass-simulation rule again.
  connect(spn_stopgeijkt, &QSpinBox::valueChanged, this, beschikbaar);
  connect(cmb_altstop, &QComboBox::currentIndexChanged, this, [this] { cmb_altstopChange(); });
  connect(cmb_inacloid, &QComboBox::currentIndexChanged, this, [this] { cmb_inacloidChange(); });
  connect(but_dvh2, &QPushButton::clicked, this, [this] { but_dvh2Click(); });
  connect(but_altbztpunten, &QPushButton::clicked, this, [this] { but_altbztpuntenClick(); });
  VulTreintypes();
  VulLogischeActies();
  // The state box stays off until an action is chosen; cmb_inacloidChange switches it.
  cmb_inacloid->setEnabled(u_varia::Uitgebreid);
  cmb_inaclostand->setEnabled(false);
}

// Rebuilds the list while keeping the selected type by id rather than by position, since the
// records may have changed. If that id is gone, findData gives -1 and the choice falls back to
// index 0, "N.v.t.".
void Tf_dvh1::VulTreintypes() {
  const int32_t gekozen = cmb_treintype->currentData().toInt();
  cmb_treintype->clear();
  cmb_treintype->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      cmb_treintype->addItem(NaarQString(u_varfil::LijstType->Records(i)->omschrijving),
                             u_varfil::LijstType->Records(i)->id);
  cmb_treintype->setCurrentIndex(std::max(0, cmb_treintype->findData(gekozen)));
}

// Refills both action lists and restores each selection by id. Clearing and filling emit index
// changes, so laden_ is set meanwhile; the earlier value is put back instead of false because Laad
// calls this while it is still loading itself.
void Tf_dvh1::VulLogischeActies() {
  const int32_t actie = cmb_aclo->currentIndex() >= 0 ? cmb_aclo->currentData().toInt() : 0;
  const int32_t inActie = cmb_inacloid->currentData().toInt();
  const bool laden = laden_;
  laden_ = true;
  cmb_aclo->clear();
  cmb_inacloid->clear();
  cmb_inacloid->addItem(NaarQString("N.v.t."), 0);
  if (u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      const auto* a = u_varfil::LijstAclo->Records(i);
      cmb_aclo->addItem(NaarQString(a->omschrijving), a->id);
      cmb_inacloid->addItem(NaarQString(a->omschrijving), a->id);
    }
  // This list has no "N.v.t." item, so no action is index -1, and an id that no longer occurs ends
  // there too. The list for entering has that item and falls back to index 0.
  cmb_aclo->setCurrentIndex(actie ? cmb_aclo->findData(actie) : -1);
  cmb_inacloid->setCurrentIndex(std::max(0, cmb_inacloid->findData(inActie)));
  laden_ = laden;
}

// The counterpart of KeuzeVanCode in Laad. Code that needs the stop behaviour should use this and
// not the index of the list.
uint8_t Tf_dvh1::Code() const { return u_dvhrij::CodeVanKeuze(cmb_rijgedrag->currentIndex()); }

// Used by both Stand and Fout, so the availability rules and the final check judge the
// alternatives in the same way.
bool Tf_dvh1::AlternatievenGekozen() const {
  for (int i = 0; i < chk_blokalt->count(); ++i)
    if (chk_blokalt->item(i)->checkState() == Qt::Checked) return true;
  return false;
}

// Fills the dialog from a row. With laden_ set, most handlers return at once, so half-filled
// controls are not judged or reset; after the last value the flag is cleared and the rules run on
// the complete picture. The row is kept in rij_, as the base for Lees and as the source of its own
// departure condition.
void Tf_dvh1::Laad(const u_varfil::TFileDvre& Rij, const u_dvhregels::TAanbod& Aanbod) {
  but_help->setEnabled(route_ && route_->HelpContext != 0);
  laden_ = true;
  rij_ = Rij;
  aanbod_ = Aanbod.Alternatieven;
  VulTreintypes();
  VulLogischeActies();
  cmb_bloknr->clear();
  for (int n : Aanbod.Blokken) cmb_bloknr->addItem(QString::number(n));
  const int eigen = route_->BlokNummer(Rij.BlokID);
  // The row's own block may be missing from the offered ones. It is added, so that opening and
  // saving the row does not change its block.
  if (eigen && cmb_bloknr->findText(QString::number(eigen)) < 0) cmb_bloknr->addItem(QString::number(eigen));
  cmb_bloknr->setCurrentIndex(eigen ? cmb_bloknr->findText(QString::number(eigen)) : -1);
  // Called directly because setCurrentIndex emits nothing when the index stays the same. It must
  // come before the ticks below, as it rebuilds the list of alternatives.
  cmb_bloknrChange();
  // The stored alternatives are ticked and come first, in their order.
  const std::vector<int32_t> alt = u_dvhregels::IdsVan(Rij.AlternatieveBlokken);
  // Walking backwards and inserting at the top keeps the stored order: for 12,15,17 the rows go in
  // as 17, 15, 12 and end up as 12, 15, 17. A stored block that is not in the list is skipped and
  // so is absent from the next Lees. takeItem hands over the item and insertItem gives it back, so
  // nothing has to be deleted.
  for (auto it = alt.rbegin(); it != alt.rend(); ++it) {
    const auto gevonden = chk_blokalt->findItems(QString::number(route_->BlokNummer(*it)), Qt::MatchExactly);
    if (gevonden.isEmpty()) continue;
    QListWidgetItem* item = chk_blokalt->takeItem(chk_blokalt->row(gevonden.first()));
    item->setCheckState(Qt::Checked);
    chk_blokalt->insertItem(0, item);
  }
  chk_rijstopalt->setChecked(Rij.StopverbodAlternatief);
  // Set before the rules run, so that RegelsRijgedrag compares the loaded behaviour with itself
  // and does not treat loading as a change, which would adjust the stop times.
  code_ = Rij.Rijgedrag;
  cmb_rijgedrag->setCurrentIndex(u_dvhrij::KeuzeVanCode(Rij.Rijgedrag));
  spn_min->setValue(Rij.StopTijdMin);
  spn_max->setValue(Rij.StopTijdMax);
  spn_vertraagmin->setValue(Rij.VertraagMin);
  spn_vertraagmax->setValue(Rij.VertraagMax);
  Vertrek.clear();
  int32_t actie = 0;
  int stand = -1;
  // VerderAls has two forms. For codes 8 and 9 it holds a logical action with its state, shown in
  // two lists; for the other codes it is the departure condition, kept as text in Vertrek.
  if (Rij.Rijgedrag == 8 || Rij.Rijgedrag == 9)
    u_dvhrij::LeesAcloVertrek(Rij.VerderAls, actie, stand);
  else
    Vertrek = Rij.VerderAls;
  cmb_aclo->setCurrentIndex(actie ? cmb_aclo->findData(actie) : -1);
  // A state without its action would mean nothing, so when the action is not found both lists are
  // left empty.
  cmb_aclostand->setCurrentIndex(cmb_aclo->currentIndex() >= 0 ? stand : -1);
  chk_extravoorrang->setChecked(Rij.ExtraVoorrang);
  // A stored value beyond the list becomes 0; the same is done for the other lists below.
  cmb_inrijbezet->setCurrentIndex(Rij.Inrijden <= 2 ? Rij.Inrijden : 0);
  cmb_inacloid->setCurrentIndex(std::max(0, cmb_inacloid->findData(Rij.NietInrijdenActie)));
  cmb_inaclostand->setCurrentIndex(Rij.NietInrijdenStand == 0 || Rij.NietInrijdenStand == 1 ? Rij.NietInrijdenStand
                                                                                             : -1);
  chk_magkeren->setChecked(Rij.MagKeren);
  chk_rangeer->setChecked(Rij.Rangeer);
  chk_reserveerlaat->setChecked(Rij.ReserveerLaat);
  chk_leerremopnul->setChecked(Rij.LeerRemmenVanafNul);
  // Values from 1000 up are no limit (maximum) or none (minimum).
  const int max = Rij.MaxSnelheid >= 1000 ? 999 : std::max<int>(1, Rij.MaxSnelheid);
  // A minimum of 1000 or more becomes 0, while a maximum of 1200 becomes 999 and one of 0 becomes
  // 1.
  const int min = Rij.MinSnelheid >= 1000 ? 0 : Rij.MinSnelheid;
  const int decoderstap = Rij.MaxSnelheidStap <= 5 ? Rij.MaxSnelheidStap : 0;
  // The tick is not a stored field but follows from the three values, which is why they are
  // brought within range first.
  chk_maxsnel->setChecked(u_dvhrij::SnelheidsbeperkingGezet(max, min, decoderstap));
  spn_maxsnlhd->setValue(max);
  // Needed besides the signal connection: if the maximum happens to keep its value, no signal
  // comes and the limit of an earlier state would remain. It precedes setValue, otherwise the
  // minimum could be clipped to that old limit.
  spn_minsnlhd->setMaximum(max);
  spn_minsnlhd->setValue(min);
  cmb_maxsnlhdloc->setCurrentIndex(decoderstap);
  cmb_maxgeldig->setCurrentIndex(Rij.MaxGeldigheid <= 3 ? Rij.MaxGeldigheid : 0);
  spn_maxsnelkortcm->setValue(Rij.MaxGeldigCm);
  spn_maxsnelkortsec->setValue(Rij.MaxGeldigSec);
  // Mass-simulation times that are not set show as -1.
  chk_stopnietnetjes->setChecked(Rij.EigenMassasimulatie);
  // Without the row's own mass simulation the stored times are disregarded and all four boxes show
  // -1; values below -1 are raised to it.
  const auto massa = [&](QSpinBox* s, int8_t v) { s->setValue(Rij.EigenMassasimulatie ? std::max<int>(-1, v) : -1); };
  massa(spn_stopgeijkt, Rij.StopGeijkt);
  massa(spn_stopdecoder, Rij.StopDecoder);
  massa(spn_startgeijkt, Rij.StartGeijkt);
  massa(spn_startdecoder, Rij.StartDecoder);
  cmb_treintype->setCurrentIndex(std::max(0, cmb_treintype->findData(Rij.WijzigTreintype)));
  cmb_ontkoppel->setCurrentIndex(Rij.Ontkoppelen <= 8 ? Rij.Ontkoppelen : 0);
  cmb_treinlengte->setCurrentIndex(Rij.TreinlengteActie <= 8 ? Rij.TreinlengteActie : 0);
  cmb_vanuitkant->setCurrentIndex(Rij.VanuitKant <= 2 ? Rij.VanuitKant : 0);
  spn_kd_tijd->setValue(Rij.KadeeTijd / 1000.0);
  spn_kd_stap->setValue(std::max<int>(1, Rij.KadeeStap));
  // Must be filled before cmb_altstopChange runs below, which shows the points or drops them.
  AltPunten = Rij.AlternatieveBezetmelders;
  // Without Uitgebreid the list has 11 items, index 0 to 10. A stored 11 then becomes 0, and
  // cmb_altstopChange clears the points that went with it.
  cmb_altstop->setCurrentIndex(Rij.AlternatieveStopplaats < cmb_altstop->count() ? Rij.AlternatieveStopplaats : 0);
  chk_nietdoorrijden->setChecked(Rij.NegeerDoorrijden);
  // Millimetres in the row, centimetres on screen: 125 shows as 12.5.
  spn_altdoorcm->setValue(Rij.DoorrijdenMm / 10.0);
  spn_altdoorsec->setValue(Rij.DoorrijdenSec);
  laden_ = false;
  // These handlers do nothing during loading, so they are run here by hand. RegelsRijgedrag comes
  // last, when the action state and the points have been settled.
  cmb_inacloidChange();
  cmb_altstopChange();
  RegelsRijgedrag();
  cmb_bloknr->setFocus();
}

// Rebuilds the alternatives for the chosen block: the other offered blocks, provided the chosen
// one is offered itself. With 7, 8 and 9 on offer, choosing 8 lists 7 and 9; a block outside the
// offer gets an empty, disabled list. Earlier ticks are lost, so Laad sets them after this call.
void Tf_dvh1::cmb_bloknrChange() {
  const bool laden = laden_;
  // Setting up each item emits itemChanged. The flag avoids running the rules per item, and its
  // old value is restored so that a call from Laad does not end loading early.
  laden_ = true;
  chk_blokalt->clear();
  const int gekozen = cmb_bloknr->currentText().toInt();
  bool inAanbod = false;
  for (const auto& k : aanbod_) inAanbod = inAanbod || route_->BlokNummer(k.Blok) == gekozen;
  if (inAanbod)
    for (const auto& k : aanbod_) {
      const int n = route_->BlokNummer(k.Blok);
      // Skips the chosen block itself and numbers already listed, since the offer may name a block
      // more than once.
      if (n == gekozen || !chk_blokalt->findItems(QString::number(n), Qt::MatchExactly).isEmpty()) continue;
      auto* item = new QListWidgetItem(QString::number(n), chk_blokalt);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  chk_blokalt->setEnabled(chk_blokalt->count() > 0);
  lbl_blokalt->setEnabled(chk_blokalt->count() > 0);
  laden_ = laden;
  // One run after the rebuild, because the ticks are gone and the rules depend on whether an
  // alternative is chosen.
  if (!laden_) RegelsRijgedrag();
}

void Tf_dvh1::cmb_rijgedragChange() {
  if (!laden_) RegelsRijgedrag();
}

// Snapshot of the controls that u_dvhrij::Beschikbaar bases its answer on. Lists without a choice
// give -1, which is raised to 0 first, as a cast to uint8_t would turn it into 255. Of the
// departure condition just the first letter is passed on.
u_dvhrij::TRijStand Tf_dvh1::Stand() const {
  u_dvhrij::TRijStand s;
  s.Stopgedrag = Code();
  s.Snelheidsbeperking = chk_maxsnel->isChecked();
  s.MaxGeldigheid = static_cast<uint8_t>(std::max(0, cmb_maxgeldig->currentIndex()));
  s.AlternatievenGekozen = AlternatievenGekozen();
  s.TreinlengteActie = static_cast<uint8_t>(std::max(0, cmb_treinlengte->currentIndex()));
  s.VertrekLetter = Vertrek.empty() ? '\0' : Vertrek[0];
  s.KadeeTijd = spn_kd_tijd->value() != 0;
  s.AlternatieveStopplaats = static_cast<uint8_t>(std::max(0, cmb_altstop->currentIndex()));
  s.NegeerDoorrijden = chk_nietdoorrijden->isChecked();
  s.AfwijkendeMassa = chk_stopnietnetjes->isChecked();
  return s;
}

// Handles a change of stop behaviour before the availability rules: code_ still holds the previous
// behaviour, so the stop times can be adapted from old to new. Called without a change, it leaves
// Vertrek alone except for the double traction case.
void Tf_dvh1::RegelsRijgedrag() {
  if (regels_) return;
  const uint8_t nieuw = Code();
  // Determined before code_ is overwritten below; afterwards the two would be equal.
  const bool anderGedrag = nieuw != code_;
  int min = spn_min->value(), max = spn_max->value();
  u_dvhrij::PasStoptijdenAan(code_, nieuw, min, max);
  code_ = nieuw;
  spn_min->setValue(min);
  spn_max->setValue(max);
  // A condition of another stop behaviour does not carry over; the row's own
  // comes back when its behaviour is chosen again.
  if (anderGedrag) Vertrek = nieuw == rij_.Rijgedrag && nieuw != 8 && nieuw != 9 ? rij_.VerderAls : std::string();
  // Double traction needs the extended options.
  if (nieuw == 11 && !u_varia::Uitgebreid) Vertrek.clear();
  RegelsBeschikbaar();
}

// Enables each control according to u_dvhrij::Beschikbaar and resets most of those that do not
// apply. Resets emit signals whose handlers call this method again; regels_ makes those nested
// calls return at once.
void Tf_dvh1::RegelsBeschikbaar() {
  if (regels_) return;
  regels_ = true;
  // Resets may change what the rules read: two rounds settle them.
  for (int ronde = 0; ronde < 2; ++ronde) {
    // Asked again in each round: if the first round puts cmb_treinlengte back to 0, the second one
    // judges the other controls with that 0.
    const u_dvhrij::TRijBeschikbaar b = u_dvhrij::Beschikbaar(Stand());
    // The stop times are disabled without a reset, so their numbers return when they apply again.
    // Lees writes 0 for them while they do not apply.
    spn_min->setEnabled(b.StopMin);
    spn_max->setEnabled(b.StopMax);
    Beschikbaar(spn_vertraagmin, b.ExtraStoptijd, 0);
    Beschikbaar(spn_vertraagmax, b.ExtraStoptijd, 0);
    Beschikbaar(chk_stopnietnetjes, b.AfwijkendeMassa);
    for (QSpinBox* s : {spn_stopgeijkt, spn_stopdecoder, spn_startgeijkt, spn_startdecoder})
      Beschikbaar(s, b.MassaTijden, -1);
    Beschikbaar(cmb_maxgeldig, b.MaxGeldigheid);
    Beschikbaar(spn_maxsnelkortcm, b.GeldigDuur, 0);
    Beschikbaar(spn_maxsnelkortsec, b.GeldigDuur, 0);
    Beschikbaar(cmb_treintype, b.Treintype);
    Beschikbaar(cmb_ontkoppel, b.Ontkoppelen);
    Beschikbaar(cmb_treinlengte, b.Treinlengte);
    Beschikbaar(cmb_vanuitkant, b.VanuitKant);
    Beschikbaar(spn_kd_tijd, b.KadeeTijd);
    spn_kd_stap->setEnabled(b.KadeeStap);
    if (!b.KadeeStap) spn_kd_stap->setValue(1);
    Beschikbaar(chk_extravoorrang, b.ExtraVoorrang);
    // Resetting from "Anders" to 0 also triggers cmb_altstopChange, which clears AltPunten and the
    // text shown for it.
    Beschikbaar(cmb_altstop, b.AlternatieveStopplaats);
    Beschikbaar(chk_nietdoorrijden, b.NegeerDoorrijden);
    Beschikbaar(spn_altdoorcm, b.Doorrijden);
    Beschikbaar(spn_altdoorsec, b.Doorrijden, 0);
    ced_altbztpunten->setEnabled(b.AfwijkendePunten);
    but_altbztpunten->setEnabled(b.AfwijkendePunten);
    Beschikbaar(chk_rijstopalt, b.StopverbodAlternatief);
    Beschikbaar(chk_reserveerlaat, b.ReserveerLaat);
    but_dvh2->setEnabled(b.Vertrek);
    cmb_dvh2->setEnabled(b.Vertrek);
    // The logical action of codes 8 and 9 is chosen, not defaulted.
    for (QComboBox* c : {cmb_aclo, cmb_aclostand}) Beschikbaar(c, b.LogischeActie, -1);
  }
  // The speed-limit rules.
  const bool beperkt = chk_maxsnel->isChecked();
  // Switching off here does not reset the values; chk_maxsnelClick does that when the user removes
  // the tick.
  spn_maxsnlhd->setEnabled(beperkt);
  spn_minsnlhd->setEnabled(beperkt);
  cmb_maxsnlhdloc->setEnabled(beperkt);
  // A WDQ route with its flashing light on has it on in every row.
  if (u_varia::IsWdqDatabase && route_->chk_zwaailicht && route_->chk_zwaailicht->isChecked()) {
    // Ticked and then disabled, so it cannot be switched off for a single row.
    chk_rangeer->setChecked(true);
    chk_rangeer->setEnabled(false);
  } else {
    chk_rangeer->setEnabled(true);
  }
  // At the end, since the description depends on the behaviour and on Vertrek, and both may have
  // changed before this call.
  ToonVertrek();
  regels_ = false;
}

// Connected to clicked, which setChecked does not emit, so it responds to the user and not to
// Laad. ZetSnelheidsbeperking works on local copies, which are then written back to the boxes.
void Tf_dvh1::chk_maxsnelClick() {
  if (laden_) return;
  int max = spn_maxsnlhd->value(), min = spn_minsnlhd->value(), stap = std::max(0, cmb_maxsnlhdloc->currentIndex());
  u_dvhrij::ZetSnelheidsbeperking(chk_maxsnel->isChecked(), max, min, stap);
  // The maximum goes first: its signal moves the upper limit of the minimum box, and a new minimum
  // could otherwise be clipped to the old limit.
  spn_maxsnlhd->setValue(max);
  spn_minsnlhd->setValue(min);
  cmb_maxsnlhdloc->setCurrentIndex(stap);
  RegelsBeschikbaar();
}

// The state counts just when an action is chosen. Without one it is emptied; with one, a state
// already chosen is kept and an empty one becomes the first, "Is waar".
void Tf_dvh1::cmb_inacloidChange() {
  if (laden_) return;
  const bool actie = u_varia::Uitgebreid && cmb_inacloid->currentIndex() > 0;
  cmb_inaclostand->setEnabled(actie);
  if (!actie)
    cmb_inaclostand->setCurrentIndex(-1);
  else if (cmb_inaclostand->currentIndex() < 0)
    cmb_inaclostand->setCurrentIndex(0);
}

// Has to follow each change of AltPunten, because Fout checks the text in this box and not the
// points themselves.
void Tf_dvh1::ToonPunten() {
  std::string tekst;
  if (cmb_altstop->currentIndex() == 11 && !AltPunten.empty()) u_bztvar::GeefBezetPuntenTekst(AltPunten, tekst);
  ced_altbztpunten->setText(NaarQString(tekst));
}

// Going from "Anders" to 3 and back starts with no points. The text is refreshed before the rules
// run, so it never shows points that have been dropped.
void Tf_dvh1::cmb_altstopChange() {
  if (laden_) return;
  // Leaving "Anders" drops the points.
  if (cmb_altstop->currentIndex() != 11) AltPunten.clear();
  ToonPunten();
  RegelsBeschikbaar();
}

bool Tf_dvh1::eventFilter(QObject* o, QEvent* e) {
  // Enter, Escape, Tab, F1 and the bare Shift and Control keys pass, so the dialog can still be
  // operated from this box. Any other key brings the message, and returning true stops it there.
  // Combinations are judged by their key, so Ctrl+C is held back as well.
  if (o == ced_altbztpunten && e->type() == QEvent::KeyPress) {
    const int toets = static_cast<QKeyEvent*>(e)->key();
    const bool vrij = toets == Qt::Key_Return || toets == Qt::Key_Enter || toets == Qt::Key_Shift ||
                      toets == Qt::Key_Control || toets == Qt::Key_Escape || toets == Qt::Key_F1 ||
                      toets == Qt::Key_Tab || toets == Qt::Key_Backtab;
    if (!vrij) {
      platform::Bericht("Handmatige ingave niet toegestaan; maak gebruik van aanvullend scherm!",
                        platform::BerichtSoort::Fout, platform::mbOK);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void Tf_dvh1::but_altbztpuntenClick() {
  u_bztpunten::TOpties opties;
  opties.Uitgebreid = u_varia::Uitgebreid;
  opties.Virtueel = u_varia::OhBlkVirtueel;
  opties.WdqDatabase = u_varia::IsWdqDatabase;
  opties.NaarTekst = [](int n) { return u_prcfil::BezetNaarString(n); };
  // Turns an exception from BezetNaarNummer into 0, so unreadable input reaches the points dialog
  // as a number and not as an exception.
  opties.NaarNummer = [](const std::string& t) {
    try {
      return u_prcfil::BezetNaarNummer(t);
    } catch (const std::exception&) {
      return 0;
    }
  };
  u_f_blkbzt::Tf_blkbzt d(this, opties);
  d.LeesPunten(AltPunten);
  d.ZetTitel(" blok " + NaarAnsi(cmb_bloknr->currentText()));
  QPointer<Tf_dvh1> zelf(this);
  // Cancelling leaves AltPunten as it was. The subdialog runs its own event loop, so zelf is
  // checked before the members are used again.
  if (!ToonPuntenDialoog(d) || !zelf) return;
  AltPunten = d.GeefPunten();
  ToonPunten();
}

// Rebuilds the description from the code and Vertrek; nothing is stored here, so it can be called
// as often as needed.
void Tf_dvh1::ToonVertrek() {
  const uint8_t code = Code();
  // A box that takes no condition shows none.
  cmb_dvh2->setText(u_dvhrij::HeeftVertrekDialoog(code) ? NaarQString(u_f_dvh2::VertrekOmschrijving(code, Vertrek))
                                                        : QString());
}

// Opens the dialog for the departure condition of the current behaviour. Double traction, code 11,
// is refused with a message on a block-controlled system or without Uitgebreid; behaviours that
// have no such dialog return silently.
void Tf_dvh1::but_dvh2Click() {
  const uint8_t code = Code();
  if (!u_dvhrij::HeeftVertrekDialoog(code)) return;
  if (code == 11 && u_varia::BlokSysteem) {
    platform::Bericht("Dubbeltractie handelingen werken niet bij jouw digitale systeem (blokgestuurd)!",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  if (code == 11 && !u_varia::Uitgebreid) {
    platform::Bericht("Dubbeltractie handelingen werken alleen in uitgebreide versie van Zorvalen.",
                      platform::BerichtSoort::Waarschuwing, platform::mbOK, 96255);
    return;
  }
  u_f_dvh2::Tf_dvh2 d(this);
  d.ZetModus(code);
  d.Laad(Vertrek);
  QPointer<Tf_dvh1> zelf(this);
  // The dialog works on its own copy, so cancelling keeps the old condition.
  if (!ToonVertrekDialoog(d) || !zelf) return;
  Vertrek = d.Tekst();
  ToonVertrek();
  // The first letter of the condition feeds the availability rules. The behaviour itself has not
  // changed, so this call does not discard the new condition.
  RegelsRijgedrag();
}

// Collects the choices and lets u_dvhrij::Controleer judge them. An empty result means the row is
// acceptable, otherwise it is the message to show. Nothing in the dialog is changed here.
std::string Tf_dvh1::Fout() const {
  u_dvhrij::TRijKeuze k;
  k.BlokGekozen = cmb_bloknr->currentIndex() >= 0 && !cmb_bloknr->currentText().isEmpty();
  k.Stopgedrag = Code();
  k.Vertrek = Vertrek;
  // For these codes the condition is built from the two lists, because Vertrek is not used for
  // them; without an action, id 0 is passed.
  if (k.Stopgedrag == 8 || k.Stopgedrag == 9) {
    k.AcloGekozen = cmb_aclo->currentIndex() >= 0;
    k.AcloStand = cmb_aclostand->currentIndex();
    k.Vertrek = u_dvhrij::AcloVertrek(k.AcloGekozen ? cmb_aclo->currentData().toInt() : 0, k.AcloStand);
  }
  k.AlternatievenGekozen = AlternatievenGekozen();
  k.AlternatieveStopplaats = static_cast<uint8_t>(std::max(0, cmb_altstop->currentIndex()));
  k.AlternatievePuntenTekst = NaarAnsi(ced_altbztpunten->text());
  // Rounded rather than cut off, since tenths are not exact in a double: 1.1 seconds has to give
  // 1100 and not 1099.
  k.KadeeTijd = static_cast<int>(std::lround(spn_kd_tijd->value() * 1000));
  k.WijzigTreintype = cmb_treintype->currentData().toInt();
  k.TreinlengteActie = static_cast<uint8_t>(std::max(0, cmb_treinlengte->currentIndex()));
  k.Ontkoppelen = static_cast<uint8_t>(std::max(0, cmb_ontkoppel->currentIndex()));
  // A disabled list counts as 0, so a limit that does not apply cannot cause a message.
  k.MaxGeldigheid = static_cast<uint8_t>(cmb_maxgeldig->isEnabled() ? std::max(0, cmb_maxgeldig->currentIndex()) : 0);
  k.MaxGeldigCm = spn_maxsnelkortcm->value();
  k.MaxGeldigSec = spn_maxsnelkortsec->value();
  return u_dvhrij::Controleer(k);
}

// Called by the three OK buttons before accept; false keeps the dialog open.
bool Tf_dvh1::Controleer() {
  // The corrections below do not affect this result, because Fout does not look at the stop times.
  const std::string f = Fout();
  // Whatever the outcome: a maximum without minimum gets a minimum of 1.
  if (spn_max->value() > 0 && spn_min->value() == 0) spn_min->setValue(1);
  // The extra stop time follows the same rule: 0 with 20 becomes 1 with 20.
  if (spn_vertraagmax->value() > 0 && spn_vertraagmin->value() == 0) spn_vertraagmin->setValue(1);
  if (f.empty()) return true;
  platform::ToonMelding(f);
  return false;
}

// Turns the controls back into a row. It starts from a copy of the loaded row, so fields without a
// control here keep their value, and controls that do not apply give neutral values. On an unknown
// block it returns false and leaves Rij untouched. It does not repeat the checks of Controleer.
bool Tf_dvh1::Lees(u_varfil::TFileDvre& Rij) {
  bool goed = false;
  // Empty text fails the conversion and so ends in the same message as a number without a block.
  const int nummer = cmb_bloknr->currentText().toInt(&goed);
  const int32_t id = goed ? route_->BlokIdVanNummer(nummer) : 0;
  if (!id) {
    platform::ToonMelding("Ongeldig blok!");
    return false;
  }
  const u_dvhrij::TRijBeschikbaar b = u_dvhrij::Beschikbaar(Stand());
  const auto aan = [](const QCheckBox* c) { return c->isEnabled() && c->isChecked(); };
  u_varfil::TFileDvre r = rij_;
  r.BlokID = id;
  std::vector<int32_t> alt;
  // The order of the list becomes the stored order, and ticked blocks whose number no longer gives
  // an id are left out.
  for (int i = 0; i < chk_blokalt->count(); ++i)
    if (chk_blokalt->item(i)->checkState() == Qt::Checked)
      if (int32_t a = route_->BlokIdVanNummer(chk_blokalt->item(i)->text().toInt())) alt.push_back(a);
  r.AlternatieveBlokken = RijIds(alt);
  r.StopverbodAlternatief = !alt.empty() && aan(chk_rijstopalt);
  r.Rijgedrag = Code();
  r.StopTijdMin = static_cast<uint16_t>(b.StopMin ? spn_min->value() : 0);
  // The maximum is never stored below the minimum: 30 with 10 becomes 30 with 30. The extra stop
  // time is treated likewise.
  r.StopTijdMax = static_cast<uint16_t>(b.StopMin ? std::max(spn_min->value(), spn_max->value()) : 0);
  r.VertraagMin = static_cast<uint16_t>(b.ExtraStoptijd ? spn_vertraagmin->value() : 0);
  r.VertraagMax =
      static_cast<uint16_t>(b.ExtraStoptijd ? std::max(spn_vertraagmin->value(), spn_vertraagmax->value()) : 0);
  if (r.Rijgedrag == 8 || r.Rijgedrag == 9)
    r.VerderAls = u_dvhrij::AcloVertrek(cmb_aclo->currentIndex() >= 0 ? cmb_aclo->currentData().toInt() : 0,
                                        cmb_aclostand->currentIndex());
  else
    r.VerderAls = b.Vertrek ? Vertrek : std::string();
  r.ExtraVoorrang = aan(chk_extravoorrang);
  r.Inrijden = static_cast<uint8_t>(std::max(0, cmb_inrijbezet->currentIndex()));
  // Follows from Inrijden, so the two fields cannot contradict each other.
  r.InrijBezet = r.Inrijden != 0;
  // Without Uitgebreid no action is stored, and without an action the state becomes -1.
  r.NietInrijdenActie = u_varia::Uitgebreid ? cmb_inacloid->currentData().toInt() : 0;
  r.NietInrijdenStand =
      static_cast<int8_t>(r.NietInrijdenActie ? std::max(0, cmb_inaclostand->currentIndex()) : -1);
  r.MagKeren = chk_magkeren->isChecked();
  // Read without looking at isEnabled, unlike the boxes read through aan: a tick forced by the
  // flashing light of the route sits in a disabled box and must still be stored.
  r.Rangeer = chk_rangeer->isChecked();
  r.ReserveerLaat = aan(chk_reserveerlaat);
  r.LeerRemmenVanafNul = chk_leerremopnul->isChecked();
  const bool beperkt = chk_maxsnel->isChecked();
  // Without a limit the three fields get 999, 0 and 0, whatever the disabled boxes still show.
  r.MaxSnelheid = static_cast<uint16_t>(beperkt ? spn_maxsnlhd->value() : 999);
  r.MinSnelheid = static_cast<uint16_t>(beperkt ? std::min(spn_minsnlhd->value(), spn_maxsnlhd->value()) : 0);
  r.MaxSnelheidStap = static_cast<uint8_t>(beperkt ? std::max(0, cmb_maxsnlhdloc->currentIndex()) : 0);
  r.MaxGeldigheid = static_cast<uint8_t>(b.MaxGeldigheid ? std::max(0, cmb_maxgeldig->currentIndex()) : 0);
  // Distance and time belong to validity 3, the last item of the list; for the others they are
  // stored as 0 so that no old numbers stay behind.
  r.MaxGeldigCm = static_cast<uint8_t>(r.MaxGeldigheid == 3 ? spn_maxsnelkortcm->value() : 0);
  r.MaxGeldigSec = static_cast<uint8_t>(r.MaxGeldigheid == 3 ? spn_maxsnelkortsec->value() : 0);
  // The deviating mass simulation holds only with at least one time set.
  const bool massa = aan(chk_stopnietnetjes);
  const auto tijd = [massa](const QSpinBox* s) { return static_cast<int8_t>(massa ? s->value() : -1); };
  r.StopGeijkt = tijd(spn_stopgeijkt);
  r.StopDecoder = tijd(spn_stopdecoder);
  r.StartGeijkt = tijd(spn_startgeijkt);
  r.StartDecoder = tijd(spn_startdecoder);
  // A time of 0 counts as set. With all four at -1 the flag is stored as false even if the box is
  // ticked.
  r.EigenMassasimulatie =
      massa && (r.StopGeijkt >= 0 || r.StopDecoder >= 0 || r.StartGeijkt >= 0 || r.StartDecoder >= 0);
  r.WijzigTreintype = b.Treintype ? cmb_treintype->currentData().toInt() : 0;
  r.Ontkoppelen = static_cast<uint8_t>(b.Ontkoppelen ? std::max(0, cmb_ontkoppel->currentIndex()) : 0);
  r.TreinlengteActie = static_cast<uint8_t>(b.Treinlengte ? std::max(0, cmb_treinlengte->currentIndex()) : 0);
  r.VanuitKant = static_cast<uint8_t>(b.VanuitKant ? std::max(0, cmb_vanuitkant->currentIndex()) : 0);
  r.KadeeTijd = static_cast<uint16_t>(b.KadeeTijd ? std::lround(spn_kd_tijd->value() * 1000) : 0);
  // Tests the time as stored, so a time of 0 also puts the step back to 1.
  r.KadeeStap = static_cast<uint8_t>(r.KadeeTijd ? spn_kd_stap->value() : 1);
  r.AlternatieveStopplaats =
      static_cast<uint8_t>(b.AlternatieveStopplaats ? std::max(0, cmb_altstop->currentIndex()) : 0);
  // The points are kept with "Anders" alone; each other stop place stores an empty text.
  r.AlternatieveBezetmelders = r.AlternatieveStopplaats == 11 ? AltPunten : std::string();
  r.NegeerDoorrijden = aan(chk_nietdoorrijden);
  // Extra distance and time need an alternative stop place and are dropped when passing on is to
  // be ignored.
  const bool door = r.AlternatieveStopplaats != 0 && !r.NegeerDoorrijden;
  // Back to millimetres, with the sign kept: 12.5 becomes 125 and -0.5 becomes -5.
  r.DoorrijdenMm = door ? static_cast<int32_t>(std::lround(spn_altdoorcm->value() * 10)) : 0;
  r.DoorrijdenSec = static_cast<uint16_t>(door ? spn_altdoorsec->value() : 0);
  // The one place where the caller's row is written, after all fields are complete.
  Rij = r;
  return true;
}

}  // namespace u_f_dvh1
