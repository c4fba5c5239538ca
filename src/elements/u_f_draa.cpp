/*
 * Edits a turntable's settings in a dialog and writes them back to that turntable on OK. The
 * constructor only builds the controls; the first show event runs FormShow, which copies the
 * turntable's fields into them. The chosen type decides which group boxes are usable, and ZetGroep
 * puts a disabled group back to its defaults, so what was typed there is lost. The tracks text
 * takes its own path: but_tekendraaiClick hands the working copy SporenTekst to a Tf_drab and
 * takes it back only when that dialog is accepted. The turntable's fields are assigned in
 * but_okeClick, which stores the values of the disabled groups too.
 */
#include "u_f_draa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "Draaischijf.h"
#include "ansi.h"
#include "elementdialoog.h"
#include "u_f_drab.h"

#include <cmath>

namespace u_f_draa {

using Wissels::TDraaischijf;

namespace {
// Captions go through NaarQString because one of them holds a single-byte accented character
// (\xEB), which a plain QString conversion would read as UTF-8.
QString Q(const char* s) { return platform::NaarQString(s); }

// setValue clamps to the range, so a stored number above max is shown, and saved again, as max.
QSpinBox* Spin(QWidget* ouder, int x, int y, int max = 9999) {
  auto* s = new QSpinBox(ouder);
  s->setRange(0, max);
  s->setGeometry(x, y, 60, 20);
  return s;
}

void Label(QWidget* ouder, const char* t, int x, int y, int w = 110) {
  auto* l = new QLabel(Q(t), ouder);
  l->setGeometry(x, y, w, 16);
}

// Builds one number with its two radio buttons. The object names matter: ZetGroep finds the
// default button by the absence of "_a", so "nr1" gives rbt_nr1_r (default) and rbt_nr1_a. A naam
// that itself contains "_a" or "_mar" would break that test.
TNummerKeuze Keuze(QWidget* ouder, const char* naam, const char* t, int y) {
  TNummerKeuze k;
  Label(ouder, t, 8, y + 2);
  k.spn = Spin(ouder, 110, y);
  k.spn->setObjectName(QString("spn_") + naam);
  auto* paar = new QWidget(ouder);   // the two choices of one number exclude each other
  paar->setGeometry(174, y, 180, 20);
  k.rbt_r = new QRadioButton(Q("Rechtdoor"), paar);
  k.rbt_r->setObjectName(QString("rbt_") + naam + "_r");
  k.rbt_r->setGeometry(0, 0, 85, 20);
  k.rbt_r->setChecked(true);
  k.rbt_a = new QRadioButton(Q("Afbuigend"), paar);
  k.rbt_a->setObjectName(QString("rbt_") + naam + "_a");
  k.rbt_a->setGeometry(88, 0, 90, 20);
  return k;
}
}  // namespace

// Without a parent the dialog attaches to the owner's window. The null check covers only that
// choice: FormShow and but_okeClick dereference the owner, so it must exist by the time the dialog
// is shown.
Tf_draa::Tf_draa(TDraaischijf* eigenaar, QWidget* parent)
    : QDialog(parent ? parent : (eigenaar ? eigenaar->window() : nullptr)), eigenaar_(eigenaar) {
  setWindowTitle(Q("Draaischijf eigenschappen"));
  setModal(true);
  setFixedSize(760, 520);

  grp_algemeen = new QGroupBox(Q("Algemeen"), this);
  grp_algemeen->setGeometry(8, 8, 370, 150);
  Label(grp_algemeen, "Type aansturing", 8, 22);
  cmb_type = new QComboBox(grp_algemeen);
  // The item order must equal the values of TDraaischijfType, because FormShow uses the type as
  // index and but_okeClick casts the index back.
  for (const char* s : {"Simpel", "Draai15", "Marklin", "Roco ", "Fleischmann"}) cmb_type->addItem(Q(s));
  cmb_type->setGeometry(130, 20, 150, 20);
  Label(grp_algemeen, "Functiedecoder", 8, 46);
  cmb_functiedecsrt = new QComboBox(grp_algemeen);
  cmb_functiedecsrt->setGeometry(130, 44, 230, 20);
  Label(grp_algemeen, "Bekrachtigingstijd", 8, 70);
  spn_krachttijd = new QDoubleSpinBox(grp_algemeen);
  spn_krachttijd->setRange(0, 5.0);
  spn_krachttijd->setSingleStep(0.05);
  spn_krachttijd->setGeometry(130, 68, 70, 20);
  Label(grp_algemeen, "Grootte", 8, 94);
  cmb_grootte = new QComboBox(grp_algemeen);
  for (const char* s : {"1x", "2x", "3x", "4x"}) cmb_grootte->addItem(Q(s));
  cmb_grootte->setGeometry(130, 92, 70, 20);
  Label(grp_algemeen, "Protocol", 8, 118);
  cmb_marecosprot = new QComboBox(grp_algemeen);
  // The positions are fixed: FormShow and but_okeClick map index 1 to "D", 2 to "M" and 0 to an
  // empty protocol.
  for (const char* s : {"Default", "DCC", "Motorola"}) cmb_marecosprot->addItem(Q(s));
  cmb_marecosprot->setGeometry(130, 116, 100, 20);

  grp_simpel = new QGroupBox(Q("Simpel"), this);
  grp_simpel->setGeometry(8, 164, 370, 80);
  Label(grp_simpel, "Nummer rechtsom", 8, 22);
  spn_wisselnummer = Spin(grp_simpel, 120, 20);
  Label(grp_simpel, "Nummer linksom", 8, 48);
  spn_wisselnrdrieweg = Spin(grp_simpel, 120, 46);
  chk_foutaangesloten = new QCheckBox(Q("Fout aangesloten"), grp_simpel);
  chk_foutaangesloten->setGeometry(190, 20, 150, 20);
  chk_foutaangdrie = new QCheckBox(Q("Fout aangesloten"), grp_simpel);
  chk_foutaangdrie->setGeometry(190, 46, 150, 20);

  grp_draai15 = new QGroupBox(Q("Draai15"), this);
  grp_draai15->setGeometry(8, 250, 370, 230);
  // The array order is also the order of the numbers in NummersTekst, so moving an entry changes
  // the meaning of stored texts. The same goes for the four Roco entries.
  const char* namen[7] = {"reset", "nr1", "nr2", "nr3", "nr4", "rechtsom", "linksom"};
  const char* teksten[7] = {"Reset", "Nummer 1", "Nummer 2", "Nummer 3", "Nummer 4", "Rechtsom", "Linksom"};
  for (int i = 0; i < 7; ++i) Draai15[i] = Keuze(grp_draai15, namen[i], teksten[i], 20 + 24 * i);
  Label(grp_draai15, "Pulsduur bij 180 graden draai", 8, 196, 170);
  spn_tijd180 = new QDoubleSpinBox(grp_draai15);
  spn_tijd180->setRange(0, 5.0);
  spn_tijd180->setSingleStep(0.25);
  // Three decimals keep a pulse exact to the thousandth: 1234 shows as 1.234, where the default
  // two decimals would save it as 1230.
  spn_tijd180->setDecimals(3);
  spn_tijd180->setGeometry(180, 194, 70, 20);

  grp_marklin = new QGroupBox(Q("Marklin"), this);
  grp_marklin->setGeometry(386, 8, 366, 70);
  Label(grp_marklin, "Adres digitale seinplaat", 8, 22, 150);
  rbt_mar15 = new QRadioButton(Q("15"), grp_marklin);
  // ZetGroep looks for "_mar15" in this name to restore the default of the pair.
  rbt_mar15->setObjectName("rbt_mar15");
  rbt_mar15->setGeometry(160, 20, 50, 20);
  rbt_mar15->setChecked(true);
  rbt_mar14 = new QRadioButton(Q("14"), grp_marklin);
  rbt_mar14->setObjectName("rbt_mar14");
  rbt_mar14->setGeometry(214, 20, 50, 20);
  chk_maredits = new QCheckBox(Q("EDiTS"), grp_marklin);
  chk_maredits->setGeometry(8, 44, 100, 20);

  grp_roco = new QGroupBox(Q("Roco"), this);
  grp_roco->setGeometry(386, 84, 366, 120);
  const char* rnamen[4] = {"roco_rechtsom", "roco_linksom", "roco_start", "roco_stop"};
  const char* rteksten[4] = {"Rechtsom", "Linksom", "Starten", "Stoppen"};
  for (int i = 0; i < 4; ++i) Roco[i] = Keuze(grp_roco, rnamen[i], rteksten[i], 20 + 24 * i);

  grp_fleischmann = new QGroupBox(Q("Fleischmann"), this);
  grp_fleischmann->setGeometry(386, 210, 366, 50);
  Label(grp_fleischmann, "Adres van eerste spooraansluiting ", 8, 22, 200);
  spn_flwisnr = Spin(grp_fleischmann, 210, 20);

  grp_diverse = new QGroupBox(Q("Diverse items"), this);
  grp_diverse->setGeometry(386, 266, 366, 214);
  Label(grp_diverse, "Draaisnelheid brugsimulatie", 8, 22, 180);
  spn_tijdsim = new QDoubleSpinBox(grp_diverse);
  spn_tijdsim->setRange(0.1, 5.0);
  spn_tijdsim->setSingleStep(0.1);
  spn_tijdsim->setGeometry(200, 20, 70, 20);
  Label(grp_diverse, "Default extra te rijden", 8, 46, 180);
  spn_doorcm = Spin(grp_diverse, 200, 44, 50);
  Label(grp_diverse, "Na vrijgave bezetstatus", 8, 70, 180);
  // The maximum of 60 keeps the stored value, times 1000, at 60000 or less, which fits the
  // uint16_t field.
  spn_vertnabzt = Spin(grp_diverse, 200, 68, 60);
  Label(grp_diverse, "Na be\xEB" "indiging draaiopdracht", 8, 94, 180);
  spn_vertnadraai = Spin(grp_diverse, 200, 92, 60);
  Label(grp_diverse, "Aktief bezetmeldpunt tijdens draaien", 8, 118, 200);
  cmb_bztpunt = new QComboBox(grp_diverse);
  cmb_bztpunt->setGeometry(200, 136, 150, 20);
  but_tekendraai = new QPushButton(Q("Hoe moet de draaischijf worden getekend"), grp_diverse);
  but_tekendraai->setGeometry(8, 166, 340, 25);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(520, 488, 75, 25);
  elementdialoog::ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(600, 488, 75, 25);
  elementdialoog::ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(680, 488, 75, 25);

  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(but_tekendraai, &QPushButton::clicked, this, [this] { but_tekendraaiClick(); });
  // activated fires on a user's choice only, not on setCurrentIndex, so FormShow has to call
  // cmb_typeChange itself.
  connect(cmb_type, &QComboBox::activated, this, [this] { cmb_typeChange(); });
  connect(cmb_functiedecsrt, &QComboBox::activated, this, [this] { cmb_functiedecsrtChange(); });
}

Tf_draa::~Tf_draa() = default;

// Loads the values once. A later show event, for instance after the window was minimised, would
// otherwise overwrite what the user has typed.
void Tf_draa::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

// Enabling leaves the values alone; disabling resets every input in the group. findChildren
// searches recursively, so it also reaches the radio buttons inside the pair widgets made by
// Keuze. Spin boxes clamp the 0 to their own minimum.
void Tf_draa::ZetGroep(QGroupBox* Groep, bool Aan) {
  Groep->setEnabled(Aan);
  if (!Aan) {
    for (QSpinBox* s : Groep->findChildren<QSpinBox*>()) s->setValue(0);
    for (QDoubleSpinBox* s : Groep->findChildren<QDoubleSpinBox*>()) s->setValue(0);
    for (QCheckBox* c : Groep->findChildren<QCheckBox*>()) c->setChecked(false);
    for (QComboBox* c : Groep->findChildren<QComboBox*>()) c->setCurrentIndex(0);
    // Only the default button of a pair is checked here; auto-exclusion clears the other one.
    // rbt_nr1_r and rbt_mar15 pass the test, rbt_nr1_a and rbt_mar14 do not.
    for (QRadioButton* r : Groep->findChildren<QRadioButton*>()) {
      const QString n = r->objectName();
      if ((!n.contains("_a") && !n.contains("_mar")) || n.contains("_mar15")) r->setChecked(true);
    }
  }
  // cmb_typeChange passes through here on every run, so the protocol choice is brought in line
  // with the decoder at the same time.
  if (Groep == grp_marklin) cmb_functiedecsrtChange();
}

// Exactly one type group matches a valid index; the others are reset. The group with diverse items
// serves every type except index 0.
void Tf_draa::cmb_typeChange() {
  const int t = cmb_type->currentIndex();
  ZetGroep(grp_simpel, t == 0);
  ZetGroep(grp_draai15, t == 1);
  ZetGroep(grp_marklin, t == 2);
  ZetGroep(grp_roco, t == 3);
  ZetGroep(grp_fleischmann, t == 4);
  ZetGroep(grp_diverse, t != 0);
  // These types keep the first entry, "N.v.t.", which but_okeClick stores as an empty name.
  if (t == 3 || t == 4) {
    cmb_bztpunt->setCurrentIndex(0);
    cmb_bztpunt->setEnabled(false);
  }
}

// The protocol can be chosen only for decoder code 11. The index is tested first so that
// GekozenCode is not asked about an empty selection; in all other cases the protocol falls back to
// index 0.
void Tf_draa::cmb_functiedecsrtChange() {
  const bool ecos = cmb_functiedecsrt->currentIndex() >= 0 && elementdialoog::GekozenCode(cmb_functiedecsrt, codes_) == 11;
  cmb_marecosprot->setEnabled(ecos);
  if (!ecos || cmb_marecosprot->currentIndex() < 0) cmb_marecosprot->setCurrentIndex(0);
}

// Reads the format written by GeefNummersTekst: numbers separated by '|', each ending in 'r' or
// 'a'. "12r|5a" puts 12 with Rechtdoor in the first entry and 5 with Afbuigend in the second.
// Entries beyond the array size are ignored, and entries missing at the end leave their controls
// unchanged.
void Tf_draa::LeesNummersTekst(const std::string& Tekst, bool IsRoco) {
  size_t b = 0;
  int i = 0;
  const int n = IsRoco ? 4 : 7;
  while (!Tekst.empty() && b <= Tekst.size() && i < n) {
    const size_t e = Tekst.find('|', b);
    const std::string stuk = Tekst.substr(b, e == std::string::npos ? std::string::npos : e - b);
    TNummerKeuze& k = IsRoco ? Roco[i] : Draai15[i];
    // An empty piece still uses up its position, so the numbers after it stay in the right entry.
    if (!stuk.empty()) {
      // std::stoi throws when no digits are left or the number is too large; the spin box then
      // keeps its value, while the letter is still applied.
      try {
        k.spn->setValue(std::stoi(stuk.substr(0, stuk.size() - 1)));
      } catch (...) {
      }
      if (stuk.find('r') != std::string::npos) k.rbt_r->setChecked(true);
      if (stuk.find('a') != std::string::npos) k.rbt_a->setChecked(true);
    }
    ++i;
    if (e == std::string::npos) break;
    b = e + 1;
  }
}

// Always writes 4 or 7 entries, zeros included, so that the position identifies the number when
// the text is read back.
std::string Tf_draa::GeefNummersTekst(bool IsRoco) const {
  std::string s;
  const int n = IsRoco ? 4 : 7;
  for (int i = 0; i < n; ++i) {
    const TNummerKeuze& k = IsRoco ? Roco[i] : Draai15[i];
    if (i) s += "|";
    s += std::to_string(k.spn->value()) + (k.rbt_a->isChecked() ? "a" : "r");
  }
  return s;
}

// The order matters: the lists are filled before an entry is selected, and the groups are reset
// before the values are loaded, since a reset afterwards would wipe them.
void Tf_draa::FormShow() {
  TDraaischijf& d = *eigenaar_;
  elementdialoog::VulDecoderSoorten(cmb_functiedecsrt, codes_, eigenaar_);
  cmb_type->setCurrentIndex(d.DraaischijfType);
  elementdialoog::KiesDecoderSoort(cmb_functiedecsrt, codes_, d.FunctieDecoderSoort);
  // The turntable counts in thousandths of the unit shown: 250 appears as 0.25.
  spn_krachttijd->setValue(d.GeefBekrachtigingsTijd() * 0.001);
  cmb_grootte->setCurrentIndex(std::max(0, d.Grootte - 1));
  cmb_marecosprot->setCurrentIndex(d.FunctieDecoderSoort == 11 && !d.Protocol.empty()
                                       ? (d.Protocol[0] == 'D' ? 1 : d.Protocol[0] == 'M' ? 2 : 0)
                                       : 0);
  cmb_bztpunt->clear();
  cmb_bztpunt->addItem(Q("N.v.t."));
  for (const std::string& n : d.BezetmeldpuntNamen) cmb_bztpunt->addItem(platform::NaarQString(n));
  // Resets all groups first, because cmb_typeChange leaves the contents of the group it enables as
  // they are.
  for (QGroupBox* g : {grp_simpel, grp_draai15, grp_marklin, grp_roco, grp_fleischmann, grp_diverse}) ZetGroep(g, false);
  cmb_typeChange();
  Roco24 = d.Roco24;
  // Only the fields belonging to the current type are loaded; the other groups stay at their
  // defaults.
  if (d.DraaischijfType == Wissels::dtSimpel) {
    chk_foutaangesloten->setChecked(d.FoutAangesloten);
    chk_foutaangdrie->setChecked(d.FoutAangesloten2);
    spn_wisselnummer->setValue(d.GetWisselNummer());
    spn_wisselnrdrieweg->setValue(d.Nummer2);
  } else {
    SporenTekst = d.SporenTekst;
    spn_tijd180->setValue(d.Puls180 / 1000.0);
    spn_tijdsim->setValue(d.SimulatieInterval / 1000.0);
    // This box and the two below show whole units, so stored values are rounded: 237 gives 24 here
    // and returns as 240 on OK.
    spn_doorcm->setValue(static_cast<int>(std::lround(d.ExtraTeRijden / 10.0)));
    spn_vertnabzt->setValue(static_cast<int>(std::lround(d.NaVrijgaveTijd / 1000.0)));
    spn_vertnadraai->setValue(static_cast<int>(std::lround(d.NaDraaiTijd / 1000.0)));
    if (d.DraaischijfType == Wissels::dtDraai15 || d.DraaischijfType == Wissels::dtRoco)
      LeesNummersTekst(d.NummersTekst, d.DraaischijfType == Wissels::dtRoco);
    if (d.DraaischijfType == Wissels::dtMarklin) {
      (d.MarklinAdres15 ? rbt_mar15 : rbt_mar14)->setChecked(true);
      chk_maredits->setChecked(d.MarklinEDiTS);
    }
    if (d.DraaischijfType == Wissels::dtFleischmann) spn_flwisnr->setValue(d.FleischmannAdres);
    if (d.DraaischijfType == Wissels::dtDraai15 || d.DraaischijfType == Wissels::dtMarklin)
      cmb_bztpunt->setCurrentIndex(cmb_bztpunt->findText(platform::NaarQString(d.ActiefBezetmeldpunt)));
  }
  // findText gives -1 for a name that is not in the list; the choice then falls back to "N.v.t.".
  if (cmb_bztpunt->currentIndex() < 0) cmb_bztpunt->setCurrentIndex(0);
}

// The drawing dialog works on its own turntable, so cancelling it leaves SporenTekst as it was.
// The type is set before the tracks text is loaded.
void Tf_draa::but_tekendraaiClick() {
  u_f_drab::Tf_drab dlg(this);
  dlg.ZetType(static_cast<uint8_t>(cmb_type->currentIndex()));
  dlg.Draaischijf1->ZetSporenTekst(SporenTekst);
  // The occupancy names, "N.v.t." at index 0 included, are passed on for Roco only. With an empty
  // list Tf_drab keeps its combo box disabled.
  if (cmb_type->currentIndex() == Wissels::dtRoco) {
    for (int i = 0; i < cmb_bztpunt->count(); ++i) dlg.cmb_bztpunt->addItem(cmb_bztpunt->itemText(i));
    if (Roco24) dlg.Draaischijf1->ZetRoco24();
  }
  if (dlg.exec() == QDialog::Accepted) dlg.Draaischijf1->GeefSporenTekst(SporenTekst);
}

// Copies all controls to the turntable, whatever the type. Groups that do not belong to the type
// hold their reset values, so settings of a previous type are overwritten with defaults.
void Tf_draa::but_okeClick() {
  TDraaischijf& d = *eigenaar_;
  d.WijzigPlaatsing(d.Pagina, d.x(), d.y(), "", false, true);
  const int t = cmb_type->currentIndex();
  d.DraaischijfType = static_cast<Wissels::TDraaischijfType>(std::max(0, t));
  d.ZetFunctieDecoderSoort(elementdialoog::GekozenCode(cmb_functiedecsrt, codes_));
  d.ZetBekrachtigingsTijd(static_cast<uint16_t>(std::lround(spn_krachttijd->value() * 1000)));
  d.SetGrootte(static_cast<uint8_t>(cmb_grootte->currentIndex() + 1));
  std::string prot;
  // Reads the decoder field after ZetFunctieDecoderSoort has run, so the protocol follows the new
  // decoder instead of the previous one.
  if (d.FunctieDecoderSoort == 11) prot = cmb_marecosprot->currentIndex() == 1 ? "D" : cmb_marecosprot->currentIndex() == 2 ? "M" : "";
  d.ZetProtocol(prot);
  d.ZetNummer1(static_cast<uint16_t>(spn_wisselnummer->value()));
  d.ZetNummer2(static_cast<uint16_t>(spn_wisselnrdrieweg->value()));
  d.FoutAangesloten = chk_foutaangesloten->isChecked();
  d.FoutAangesloten2 = chk_foutaangdrie->isChecked();
  // For types without such numbers the reset Draai15 group is written, as seven times "0r" with
  // '|' in between.
  d.NummersTekst = GeefNummersTekst(t == Wissels::dtRoco);
  d.Puls180 = static_cast<uint16_t>(std::lround(spn_tijd180->value() * 1000));
  d.MarklinAdres15 = rbt_mar15->isChecked();
  d.MarklinEDiTS = chk_maredits->isChecked();
  d.FleischmannAdres = static_cast<uint16_t>(spn_flwisnr->value());
  // The box cannot go below 0.1, so even a reset group stores 100 and not 0.
  d.SimulatieInterval = static_cast<uint16_t>(std::lround(spn_tijdsim->value() * 1000));
  d.ExtraTeRijden = static_cast<uint16_t>(spn_doorcm->value() * 10);
  d.NaVrijgaveTijd = static_cast<uint16_t>(spn_vertnabzt->value() * 1000);
  d.NaDraaiTijd = static_cast<uint16_t>(spn_vertnadraai->value() * 1000);
  // Index 0 is the "N.v.t." entry and -1 means no selection; both are stored as an empty name.
  d.ActiefBezetmeldpunt = cmb_bztpunt->currentIndex() <= 0 ? "" : platform::NaarAnsi(cmb_bztpunt->currentText());
  d.SporenTekst = SporenTekst;
  d.BepaalHint();
  accept();
}

}  // namespace u_f_draa
