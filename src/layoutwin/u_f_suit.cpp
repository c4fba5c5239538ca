/*
 * Edits which command each of up to five addresses gets per signal aspect, and in which order the
 * addresses are used. ZetUitgangSoort fixes the command list and ZetSeinType builds the rows; both
 * must come before LeesGegevens, which fills addresses and rows from a stored text. Every change
 * to a row passes through ZetCel, which keeps its mask, used addresses and order in step and
 * redraws it. Controleer guards the OK button, and GeefGegevens writes the text that LeesGegevens
 * reads.
 */
#include "u_f_suit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace u_f_suit {

namespace {

QString UQ(const std::string& s) { return platform::NaarQString(s); }

// A stored number; what does not read counts as 0.
int Getal(const std::string& t) {
  // Reads the leading digits, so "12x" gives 12, while negative numbers and those above 99999 give
  // 0.
  const std::string s = platform::Trim(t);
  char* eind = nullptr;
  const long v = std::strtol(s.c_str(), &eind, 10);
  if (eind == s.c_str() || v < 0 || v > 99999) return 0;
  return static_cast<int>(v);
}

}  // namespace

Tf_suit::Tf_suit(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_suit");
  setWindowTitle(UQ("Seineigenschappen (uitgebreid)"));
  auto* hoofd = new QVBoxLayout(this);
  auto* adressen = new QGridLayout;
  // Index 0 of spn_adres stays null, so that the index equals the address number.
  for (int n = 1; n <= 5; ++n) {
    spn_adres[n] = new QSpinBox;
    spn_adres[n]->setRange(0, 9999);
    adressen->addWidget(new QLabel(UQ(n == 1 ? "Adres 1" : std::to_string(n))), 0, n - 1);
    adressen->addWidget(spn_adres[n], 1, n - 1);
  }
  hoofd->addLayout(adressen);
  chk_zendaltijd = new QCheckBox(UQ("Verstuur altijd"));
  hoofd->addWidget(chk_zendaltijd);
  grd_gegevens = new QTableWidget(0, 7);
  grd_gegevens->verticalHeader()->hide();
  grd_gegevens->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd_gegevens->setColumnWidth(0, 140);
  hoofd->addWidget(grd_gegevens);
  // Both boxes are children of the viewport, because visualRect gives cell positions in viewport
  // coordinates. One box serves all cells of its kind and is laid over the clicked one.
  cmb_stand = new QComboBox(grd_gegevens->viewport());
  cmb_stand->hide();
  cmb_volgorde = new QComboBox(grd_gegevens->viewport());
  cmb_volgorde->hide();
  auto* knoppen = new QHBoxLayout;
  but_default = new QPushButton(UQ("Default"));
  but_kopieer = new QPushButton(UQ("Kopieer"));
  but_geenadres = new QPushButton(UQ("Adressen = 0"));
  but_oke = new QPushButton(UQ("OK"));
  but_cancel = new QPushButton(UQ("Annuleren"));
  for (QPushButton* b : {but_default, but_kopieer, but_geenadres, but_oke, but_cancel}) knoppen->addWidget(b);
  hoofd->addLayout(knoppen);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(but_default, &QPushButton::clicked, this, [this] { but_defaultClick(); });
  QObject::connect(but_kopieer, &QPushButton::clicked, this, [this] { but_kopieerClick(); });
  QObject::connect(but_geenadres, &QPushButton::clicked, this, [this] { but_geenadresClick(); });
  QObject::connect(grd_gegevens, &QTableWidget::cellClicked, this, [this](int r, int k) {
    if (r < 0 || r >= static_cast<int>(Rijen.size())) return;
    const QRect c = grd_gegevens->visualRect(grd_gegevens->model()->index(r, k));
    if (k >= 1 && k <= 5) {
      cmb_volgorde->hide();
      cmb_stand->setGeometry(c);
      cmb_stand->setCurrentIndex(Rijen[r].Waarde[k]);
      // Packs row and column into one number for the activated handler: row 2, column 3 is 23.
      // This works because columns stay below 10.
      cmb_stand->setProperty("cel", r * 10 + k);
      cmb_stand->show();
      cmb_stand->setFocus();
    } else if (k == 6) {
      cmb_stand->hide();
      cmb_volgorde->clear();
      // The choices depend on the addresses the row uses now, so the list is rebuilt at each
      // click.
      for (const std::string& v : Volgordes(Rijen[r].Gebruikt)) cmb_volgorde->addItem(UQ(v));
      const int i = cmb_volgorde->findText(UQ(Rijen[r].Volgorde));
      cmb_volgorde->setCurrentIndex(i >= 0 ? i : 0);
      cmb_volgorde->setGeometry(c);
      cmb_volgorde->setProperty("cel", r * 10 + k);
      cmb_volgorde->show();
      cmb_volgorde->setFocus();
    }
  });
  // The activated signal comes only from a choice by the user, so the setCurrentIndex calls above
  // do not write to the row.
  QObject::connect(cmb_stand, &QComboBox::activated, this, [this](int i) {
    const int c = cmb_stand->property("cel").toInt();
    ZetCel(c / 10, c % 10, std::to_string(i));
  });
  QObject::connect(cmb_volgorde, &QComboBox::activated, this, [this](int) {
    const int c = cmb_volgorde->property("cel").toInt();
    ZetCel(c / 10, c % 10, platform::NaarAnsi(cmb_volgorde->currentText()));
  });
  ZetUitgangSoort(false);
}

// The index in this list is the value kept in a row, with 0 for no command. It must be set before
// rows are read: ZetCel turns a value outside the list into 0, so 3 survives only with the
// four-entry list.
void Tf_suit::ZetUitgangSoort(bool Dinamo) {
  Commandos = Dinamo ? std::vector<std::string>{"-", "Clear", "Set", "Blink"}
                     : std::vector<std::string>{"-", "Recht", "Afb"};
  cmb_stand->clear();
  for (const std::string& c : Commandos) cmb_stand->addItem(UQ(c));
}

// An unknown type is remembered in SeinType but leaves rows and addresses as they were. For a
// known type the rows start afresh without commands.
void Tf_suit::ZetSeinType(int32_t Id) {
  SeinType = Id;
  const u_varfil::TFileSein* d = u_varfil::LijstSein ? u_varfil::ZoekRecord(Id, u_varfil::LijstSein) : nullptr;
  if (!d) return;
  // Addresses 1 and 2 are always open; with aansturing 4, addresses 3 and 4 are too and 5 is not.
  for (int n = 3; n <= 5; ++n) spn_adres[n]->setEnabled(d->aansturing >= n);
  Rijen.clear();
  for (int i = 0; i < 12; ++i) {
    // Empty places give no row, so a row number can differ from the place in seinbeeld; StandIndex
    // keeps that place.
    if (d->seinbeeld[i] == 0) continue;
    TRecGeg r;
    r.StandIndex = static_cast<uint8_t>(i);
    const u_varfil::TFileSeBe* b =
        u_varfil::LijstSebe ? u_varfil::ZoekRecord(d->seinbeeld[i], u_varfil::LijstSebe) : nullptr;
    r.StandId = b ? b->id : -1;
    r.Tekst = b ? b->oms : "Onbekend!";
    Rijen.push_back(r);
  }
  grd_gegevens->setRowCount(static_cast<int>(Rijen.size()));
  QStringList kop{UQ("Seinstanden")};
  for (int n = 1; n <= 5; ++n) kop << UQ(spn_adres[n]->isEnabled() ? "Adres " + std::to_string(n) : "---");
  kop << UQ("Volgorde");
  grd_gegevens->setHorizontalHeaderLabels(kop);
  for (int r = 0; r < static_cast<int>(Rijen.size()); ++r) {
    grd_gegevens->setItem(r, 0, new QTableWidgetItem(UQ(Rijen[r].Tekst)));
    ToonRij(r);
  }
}

// A value outside the current command list is shown as "-". setItem deletes the item it replaces.
void Tf_suit::ToonRij(int Rij) {
  const TRecGeg& r = Rijen[Rij];
  for (int k = 1; k <= 5; ++k)
    grd_gegevens->setItem(Rij, k, new QTableWidgetItem(UQ(Commandos[r.Waarde[k] < Commandos.size() ? r.Waarde[k] : 0])));
  grd_gegevens->setItem(Rij, 6, new QTableWidgetItem(UQ(r.Volgorde)));
}

void Tf_suit::ZetCel(int Rij, int Kolom, const std::string& Waarde) {
  if (Rij < 0 || Rij >= static_cast<int>(Rijen.size())) return;
  TRecGeg& r = Rijen[Rij];
  if (Kolom == 6) {
    r.Volgorde = Waarde;
  } else if (Kolom >= 1 && Kolom <= 5) {
    // A command for an address the signal type does not use is dropped, leaving the row unchanged.
    if (Kolom >= 3 && !spn_adres[Kolom]->isEnabled()) return;
    int i = Getal(Waarde);
    if (i < 0 || i >= static_cast<int>(Commandos.size())) i = 0;
    r.Waarde[Kolom] = static_cast<uint8_t>(i);
    // Bit n-1 stands for address n: commands on addresses 1 and 3 give mask 5 and used addresses
    // "13".
    uint8_t masker = 0;
    std::string gebruikt;
    for (int n = 1; n <= 5; ++n)
      if (r.Waarde[n] != 0) {
        masker = static_cast<uint8_t>(masker | (1u << (n - 1)));
        gebruikt += static_cast<char>('0' + n);
      }
    // With no address or a single one there is nothing to order. Otherwise the order goes back to
    // ascending, "1,3" for mask 5, but only when the set of addresses changed; another command for
    // the same addresses keeps the chosen order.
    if (masker == 0 || (masker & (masker - 1)) == 0) {
      r.Volgorde.clear();
    } else if (masker != r.Masker) {
      r.Volgorde.clear();
      for (char c : gebruikt) r.Volgorde += (r.Volgorde.empty() ? "" : ",") + std::string(1, c);
    }
    r.Masker = masker;
    r.Gebruikt = gebruikt;
  }
  ToonRij(Rij);
}

// In "B12|13|0|0|0|1|4,12000,21" the addresses are 12 and 13, the sixth field ticks "Verstuur
// altijd", and aspect 4 gets command 1 on address 1, command 2 on address 2 and order 2,1.
// ZetSeinType must have run, since rows are matched on StandId.
void Tf_suit::LeesGegevens(const std::string& Tekst) {
  const std::vector<std::string> d = platform::Splits(Tekst, '|');
  if (!d.empty()) {
    std::string a1 = d[0];
    if (!a1.empty() && a1[0] >= 'A' && a1[0] <= 'Z') a1.erase(0, 1);
    spn_adres[1]->setValue(Getal(a1));
  }
  if (d.size() > 1) spn_adres[2]->setValue(Getal(d[1]));
  for (int n = 3; n <= 5; ++n)
    if (d.size() > static_cast<size_t>(n - 1) && spn_adres[n]->isEnabled()) spn_adres[n]->setValue(Getal(d[n - 1]));
  if (d.size() > 5) chk_zendaltijd->setChecked(d[5] == "1");
  for (size_t i = 6; i < d.size(); ++i) {
    const std::vector<std::string> delen = platform::Splits(d[i], ',');
    if (delen.size() != 3) continue;
    const std::string id = platform::Trim(delen[0]);
    char* eind = nullptr;
    const long v = std::strtol(id.c_str(), &eind, 10);
    // The id must be a number as a whole; otherwise the part is skipped, as is one whose aspect
    // has no row.
    if (id.empty() || *eind != '\0') continue;
    for (int r = 0; r < static_cast<int>(Rijen.size()); ++r) {
      if (Rijen[r].StandId != v) continue;
      for (int k = 1; k <= 5; ++k) {
        const char c = k - 1 < static_cast<int>(delen[1].size()) ? delen[1][k - 1] : '0';
        ZetCel(r, k, std::string(1, c >= '0' && c <= '9' ? c : '0'));
      }
      std::string volgorde;
      for (char c : delen[2]) volgorde += (volgorde.empty() ? "" : ",") + std::string(1, c);
      // The order goes in after the commands, because ZetCel resets it while the set of addresses
      // is still growing.
      ZetCel(r, 6, volgorde);
      break;
    }
  }
}

// With all five addresses 0 the result is empty, whatever the rows hold. Otherwise each row adds
// its aspect id, five command digits and the order without commas, so "2,1" is stored as "21".
std::string Tf_suit::GeefGegevens() const {
  bool iets = false;
  for (int n = 1; n <= 5; ++n) iets = iets || spn_adres[n]->value() != 0;
  if (!iets) return {};
  std::string t = "B";
  for (int n = 1; n <= 5; ++n) t += std::to_string(spn_adres[n]->value()) + "|";
  t += chk_zendaltijd->isChecked() ? "1" : "0";
  for (const TRecGeg& r : Rijen) {
    t += "|" + std::to_string(r.StandId) + ",";
    for (int k = 1; k <= 5; ++k) t += std::to_string(r.Waarde[k]);
    t += ",";
    for (char c : r.Volgorde)
      if (c != ',') t += c;
  }
  return t;
}

std::string Tf_suit::Controleer() const {
  std::vector<int> aan;
  for (int n = 1; n <= 5; ++n)
    if (spn_adres[n]->isEnabled()) aan.push_back(n);
  // All addresses 0: no extended text, whatever the rows hold.
  if (std::none_of(aan.begin(), aan.end(), [this](int n) { return spn_adres[n]->value() != 0; })) return {};
  // At least one address is set from here on, so a remaining 0 on an enabled address is refused.
  for (int n : aan)
    if (spn_adres[n]->value() == 0) return "Adres " + std::to_string(n) + " heeft een ongeldige waarde!";
  for (size_t j = 0; j < aan.size(); ++j)
    for (size_t k = j + 1; k < aan.size(); ++k)
      if (spn_adres[aan[j]]->value() == spn_adres[aan[k]]->value())
        return "Adres " + std::to_string(aan[j]) + " mag niet gelijk zijn aan adres " + std::to_string(aan[k]) + "!";
  for (const TRecGeg& r : Rijen)
    if (r.Masker == 0) return "Bij seinstand: " + r.Tekst + " is nog " + "niets geselecteerd!";
  return {};
}

// A refusal leaves the dialog open with everything as entered.
void Tf_suit::but_okeClick() {
  const std::string fout = Controleer();
  if (!fout.empty()) {
    platform::Bericht(fout, platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  accept();
}

// Defaults are kept per signal type, for instance under "Def7" for type 7.
std::string Tf_suit::StandaardTekst() const {
  if (!u_varia::IniFile) return {};
  return u_varia::IniFile->ReadString("Seinen", "Def" + std::to_string(SeinType), "");
}

void Tf_suit::FormShow() {
  // Without aspect rows there is no cell to edit.
  if (!Rijen.empty()) {
    grd_gegevens->setCurrentCell(0, 1);
    // Acts as a click on the first aspect's address 1, so its command box is open at once.
    Q_EMIT grd_gegevens->cellClicked(0, 1);
  }
  const std::string d = StandaardTekst();
  but_kopieer->setEnabled(!d.empty() && d[0] == 'B');
}

void Tf_suit::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void Tf_suit::but_defaultClick() {
  if (!u_varia::IniFile) return;
  if (platform::Bericht("Deze instelling als default opslaan?", platform::BerichtSoort::Bevestiging,
                        platform::mbYesNo) != platform::mrYes)
    return;
  // Stores the current input without running Controleer. If writing fails, the copy button keeps
  // its state.
  if (!u_varia::IniFile->WriteString("Seinen", "Def" + std::to_string(SeinType), GeefGegevens())) {
    platform::Bericht("De default kon niet worden opgeslagen in het instellingenbestand!",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  but_kopieer->setEnabled(true);
}

void Tf_suit::but_kopieerClick() {
  const std::string d = StandaardTekst();
  if (d.empty() || d[0] != 'B') return;
  cmb_stand->hide();
  cmb_volgorde->hide();
  // Address 1 of this signal is kept aside, because LeesGegevens overwrites it with that of the
  // default.
  const int v = spn_adres[1]->value();
  LeesGegevens(d);
  const int basis = spn_adres[1]->value();
  std::array<int, 6> verschil{};
  // Only the distances to address 1 are taken over: a default of 10, 11 and 13 copied to a signal
  // at 40 gives 40, 41 and 43. An address of 0 stays 0.
  for (int n = 2; n <= 5; ++n) verschil[n] = spn_adres[n]->value() == 0 ? 0 : spn_adres[n]->value() - basis;
  spn_adres[1]->setValue(v);
  for (int n = 2; n <= 5; ++n) spn_adres[n]->setValue(verschil[n] == 0 ? 0 : v + verschil[n]);
}

// The rows keep their commands, but Controleer then accepts and GeefGegevens returns an empty
// text.
void Tf_suit::but_geenadresClick() {
  for (int n = 1; n <= 5; ++n) spn_adres[n]->setValue(0);
}

// Sorting first is needed because next_permutation stops after the highest ordering. "13" gives
// "1,3" and "3,1"; five addresses give 120 entries, and an empty input gives one empty entry.
std::vector<std::string> Tf_suit::Volgordes(const std::string& Gebruikt) {
  std::string s = Gebruikt;
  std::sort(s.begin(), s.end());
  std::vector<std::string> uit;
  do {
    std::string t;
    for (char c : s) t += (t.empty() ? "" : ",") + std::string(1, c);
    uit.push_back(t);
  } while (std::next_permutation(s.begin(), s.end()));
  std::sort(uit.begin(), uit.end());
  return uit;
}

}  // namespace u_f_suit
