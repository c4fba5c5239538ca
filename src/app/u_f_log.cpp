/*
 * Writes the program's log lines to a list in the window and, if chosen, to a text file, and
 * offers a page for simulating occupancy detectors and hand controls. A caller gives one category
 * bit with its text; SchrijfCategorie tests it against the check boxes, after which SchrijfRegel
 * applies the text filter, adds number, time and letter, and serves both outlets. The table
 * kCategorieen links bits, boxes and letters and so holds filter, display and storage together.
 * Settings are read in the constructor and stored in FormDestroy before the file is closed.
 */
#include "u_f_log.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "filenameedit.h"
#include "U_basis.h"
#include "ToviKlok.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_systemen.h"
#include "u_lok_rij.h"
#include "u_varrdn_bezet.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_f_log {

namespace {

const char* const kSectie = "Log";
// In terms of the table below: changes of occupancy (bit 10, 0x400) and locomotive traffic (bit
// 15, 0x8000) are on, and the occupancy times are not shown.
constexpr uint32_t kStandaardWatLog = 0x8400;  // bits 15 and 10
constexpr int kStandaardMaxRegels = 500;

// Per bit: its letter, the bit whose box chooses it (-1: the occupancy-time
// choice), its caption, and whether "watlog" stores it.
struct TCategorie {
  const char* Letter;
  int Box;
  const char* Naam;
  const char* Tekst;
  bool WatLog;
};
// The position in the table is the bit number. Moving or inserting a row would shift the meaning
// of stored "watlog" values and of the constants in SchrijfKanaal. Bits 17 to 20 follow the box of
// bit 14 and differ from it in their letters; they are not stored, because bit 14 already restores
// that box.
constexpr TCategorie kCategorieen[26] = {
    {"b", -1, "", "", true},
    {"b", -1, "", "", true},
    {"b", -1, "", "", true},
    {"b", -1, "", "", true},
    {"d", 4, "chk_decpar", "&Decoder63 parallel", true},
    {"w", 5, "chk_wissels", "&Wisselopdrachten", true},
    {"v", 6, "chk_divers", "Di&verse (fout)meldingen", true},
    {"r", 7, "chk_leerremmen", "Leer &remmen", true},
    {"n", 8, "chk_netwerk", "Netwerk &fouten", true},
    {"t", 9, "chk_tehard", "&Te hard in stopsectie", true},
    {"z", 10, "chk_bezet", "Be&zetmelding: wijzigingen", true},
    {"h", 11, "chk_geluid", "&Herkomst geluiden", true},
    {"o", 12, "chk_lengte", "D&oorrijden in cm/sec && blok vrijgeven", true},
    {"s", 13, "chk_info", "&Systeem informatie", true},
    {"n", 14, "chk_analyse", "A&nalyse treinverkeer", true},
    {"l", 15, "chk_locopdr", "Communicatie &locomotieven", true},
    {"c", 16, "chk_commwissel", "&Communicatie wissels", true},
    {"n.v", 14, "", "", false},
    {"n.n", 14, "", "", false},
    {"n.l", 14, "", "", false},
    {"n.b", 14, "", "", false},
    {"g", 21, "chk_treinlengte", "Len&gtemeting treinen", true},
    {"x", 22, "chk_externstart", "E&xtern starten locomotieven", true},
    {"e", 23, "chk_routecor", "Rout&e correcties", true},
    {"u", 24, "chk_virtueel", "Virtuele bezetmeldp&unten", true},
    {"m", 25, "chk_spookmelding", "Spook&meldingen", true},
};
constexpr int kBitNetwerk = 8, kBitRoutecor = 23, kBitAnalyse = 14;

// The bit of a single category value; -1 for any other value.
int BitVan(uint32_t c) {
  // c & (c - 1) removes the lowest set bit, so anything left means more than one category: 0x400
  // gives 10, 0xC00 gives -1.
  if (c == 0 || (c & (c - 1)) != 0) return -1;
  int b = 0;
  while ((c >>= 1) != 0) ++b;
  // Keeps the result within the table: 1 << 26 would give 26 and becomes -1.
  return b <= 25 ? b : -1;
}

// A static inside the function is made at its first use, so ZetKlok may be called before there is
// any log window. It is shared by all windows.
std::function<QDateTime()>& KlokBron() {
  static std::function<QDateTime()> bron;
  return bron;
}
// Supplies the clock time in lines and the time in file names. Elapsed and millisecond times come
// from the tick count instead and do not follow this clock.
QDateTime Nu() { return KlokBron() ? KlokBron()() : ToviKlok::PcNu(); }

bool GeenCommPoort() { return u_varia::CommPort == 0 || u_varia::NoCommPrt; }

QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }

}  // namespace

// Empty for 0 and for combined bits; SchrijfRegel then leaves out the "(x): " part. 0x8000 gives
// "l", 0x20000 gives "n.v".
std::string CategorieLetter(uint32_t Categorie) {
  const int b = BitVan(Categorie);
  return b < 0 ? std::string() : kCategorieen[b].Letter;
}

// Map "/logs" with database "baan/2" gives "/logs/baan_2_", then eight date digits, "_", six time
// digits and ".txt". The name changes once a second, so two logs within one second would collide;
// OpenBestand deals with that. An empty Map gives a relative name.
std::string LogBestandsNaam(const std::string& Map, const std::string& Database, const QDateTime& Moment) {
  std::string map = Map;
  if (!map.empty() && map.back() != '/') map += '/';
  // The database name is one folder name; a separator in it would point elsewhere.
  std::string db = Database;
  for (char& c : db)
    if (c == '/' || c == '\\') c = '_';
  return map + db + "_" + A(Moment.toString("yyyyMMdd_HHmmss")) + ".txt";
}

// An empty function brings back the computer's own time.
void Tf_log::ZetKlok(std::function<QDateTime()> Bron) { KlokBron() = std::move(Bron); }

// The controls must exist before the other steps, which all use them. The settings are read here
// and not at the first show, so lines written to a window that was never shown already follow the
// stored choices.
Tf_log::Tf_log(QMdiArea* Area) : Tf_child(Area) {
  setObjectName("f_log");
  setWindowTitle("Communicatie logging");
  HeeftToonNaLaden = true;
  MaakBesturing();
  pag_tabs->setCurrentIndex(0);
  ZetBezetPagina();
  LeesInstellingen();
  // Made again while a database loads, with "Communicatielogging klein" set:
  // the log starts minimised.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->IsDatabaseLaden() && U_basis::LeesInstelling("Alg", "comlog", false))
    Kader()->setWindowState(Kader()->windowState() | Qt::WindowMinimized);
}

// Done here because in the base destructor virtual calls no longer reach FormDestroy of this
// class.
Tf_log::~Tf_log() { VoorVrijgeven(); }

bool Tf_log::BestandOpen() const { return bestand_ && bestand_->isOpen(); }

// Boxes report through clicked, which setChecked does not emit: loading settings starts no
// handlers, and code that needs the effect calls the handler itself, as chk_analyseClick does.
void Tf_log::MaakBesturing() {
  auto* hoofd = new QVBoxLayout(this);
  pag_tabs = new QTabWidget(this);
  hoofd->addWidget(pag_tabs);

  // ---- "Wat te melden"
  auto* tabInstelling = new QWidget;
  auto* lInst = new QVBoxLayout(tabInstelling);
  auto* grpBestand = new QGroupBox("Logging in bestand");
  auto* lBestand = new QHBoxLayout(grpBestand);
  auto* lblIndir = new QLabel("Director&y");
  lBestand->addWidget(lblIndir);
  det_indir = new QLineEdit;
  lblIndir->setBuddy(det_indir);
  det_indir->setReadOnly(true);  // chosen only through its folder dialog
  auto* kies = new QToolButton;
  kies->setText("...");
  connect(kies, &QToolButton::clicked, this, [this] {
    const QString map = QFileDialog::getExistingDirectory(this, "Directory", platform::DialoogStart(det_indir->text()));
    if (!map.isEmpty()) ZetMap(A(map));
  });
  chk_log = new QCheckBox("&Actief");
  connect(chk_log, &QCheckBox::clicked, this, [this] { chk_logClick(); });
  lBestand->addWidget(det_indir, 1);
  lBestand->addWidget(kies);
  lBestand->addWidget(chk_log);
  lInst->addWidget(grpBestand);

  auto* grpAanvul = new QGroupBox("Aanvullend");
  auto* lAanvul = new QFormLayout(grpAanvul);
  edt_filter = new QLineEdit("*");
  connect(edt_filter, &QLineEdit::editingFinished, this, [this] { edt_filterExit(); });
  // textEdited comes from typing and not from setText, so the correction to lower case does not
  // call itself again.
  connect(edt_filter, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t != t.toLower()) edt_filter->setText(t.toLower());
  });
  lAanvul->addRow("F&ilter", edt_filter);
  cmb_tijdtype = new QComboBox;
  // The order must match the tt values used in SchrijfRegel, and the index is stored as
  // "tijdtype"; a new format belongs at the end.
  cmb_tijdtype->addItems({"Geen tijd", "HH:MM:SS", "Verstreken tijd", "In milliseconde"});
  lAanvul->addRow("Ti&jd formaat", cmb_tijdtype);
  chk_rglteller = new QCheckBox("Inclusief regelnummer");
  lAanvul->addRow(chk_rglteller);
  lInst->addWidget(grpAanvul);

  auto* grpWat = new QGroupBox("Wat bij te houden");
  auto* lWat = new QGridLayout(grpWat);
  cmb_bezetmelding = new QComboBox;
  // Entries 1 to 4 stand for category bits 0 to 3, and entry 0 for none of them.
  // IsCategorieGekozen, WatLog and ZetWatLog all count on this shift by one.
  cmb_bezetmelding->addItems({"Nooit weergeven", "Altijd tonen", "Tonen als  te lang geduurd",
                              "Tonen bij 10% te lang geduurd", "Tonen bij 25% te lang geduurd"});
  auto* lblBezetmelding = new QLabel("&Bezetmeldingstijden");
  lblBezetmelding->setBuddy(cmb_bezetmelding);
  lWat->addWidget(lblBezetmelding, 0, 0);
  lWat->addWidget(cmb_bezetmelding, 0, 1);
  int rij = 1;
  for (int b = 4; b <= 25; ++b) {
    const TCategorie& c = kCategorieen[b];
    // A bit without a box of its own shares the pointer of the bit it follows. That bit must have
    // a lower number, because its box has to be made already.
    if (c.Box != b) {
      Categorieen[b] = Categorieen[c.Box];
      continue;
    }
    auto* box = new QCheckBox(c.Tekst);
    box->setObjectName(c.Naam);
    Categorieen[b] = box;
    // The count starts at 1, so the first box comes in row 1, column 1, and the second in row 2,
    // column 0; row 0 belongs to the occupancy choice.
    lWat->addWidget(box, rij / 2 + 1, rij % 2);
    ++rij;
  }
  chk_netwerk = Categorieen[kBitNetwerk];
  chk_routecor = Categorieen[kBitRoutecor];
  chk_analyse = Categorieen[kBitAnalyse];
  connect(chk_analyse, &QCheckBox::clicked, this, [this] { chk_analyseClick(); });
  lInst->addWidget(grpWat);
  pag_tabs->addTab(tabInstelling, "Wat te melden");

  // Boxes that only the advanced mode, the network or a WDQ database offer.
  for (int b : {21, 22, 24}) Categorieen[b]->setEnabled(u_varia::Uitgebreid);
  // IsCategorieGekozen reads the enabled state of this box and the next as part of the choice, so
  // disabling them here also silences their categories.
  chk_netwerk->setEnabled(u_varia::NetwerkModus || u_varia::WdqComb != 0);
  chk_routecor->setEnabled(u_varia::IsWdqDatabase);

  // ---- "Logging"
  auto* tabMelding = new QWidget;
  auto* lMeld = new QVBoxLayout(tabMelding);
  lst_melding = new QListWidget;
  lMeld->addWidget(lst_melding, 1);
  auto* lOnder = new QHBoxLayout;
  chk_tooncom = new QCheckBox("&Toon communicatie");
  chk_tooncom->setChecked(true);
  spn_maxlines = new QSpinBox;
  // 0 means no limit on the list; see SchrijfRegel.
  spn_maxlines->setRange(0, 999);
  spn_maxlines->setSingleStep(25);
  spn_maxlines->setValue(kStandaardMaxRegels);
  but_clear = new QPushButton("&Schoon tekst");
  connect(but_clear, &QPushButton::clicked, this, [this] { but_clearClick(); });
  lOnder->addWidget(chk_tooncom);
  auto* lblMaxlines = new QLabel("&Maximum regels:");
  lblMaxlines->setBuddy(spn_maxlines);
  lOnder->addWidget(lblMaxlines);
  lOnder->addWidget(spn_maxlines);
  lOnder->addWidget(but_clear);
  lMeld->addLayout(lOnder);
  pag_tabs->addTab(tabMelding, "Logging");

  // ---- "Bezetmelding"
  tab_bezet_ = new QWidget;
  auto* lBezet = new QGridLayout(tab_bezet_);
  for (int i = 0; i < 12; ++i) {
    cmb_bezet[i] = new QComboBox;
    chk_bezet[i] = new QCheckBox("Bezet");
    // Two blocks of six rows, each with a list and its box: pair 7 comes in row 1, columns 2 and
    // 3.
    lBezet->addWidget(cmb_bezet[i], i % 6, (i / 6) * 2);
    lBezet->addWidget(chk_bezet[i], i % 6, (i / 6) * 2 + 1);
    // Unlike clicked, this signal also comes from changes made by code, which is why
    // VulBezetSimulatie blocks it while filling the lists.
    connect(cmb_bezet[i], &QComboBox::currentIndexChanged, this, [this, i] { cmb_bezetChange(i); });
    connect(chk_bezet[i], &QCheckBox::clicked, this, [this, i] { chk_bezetClick(i); });
  }
  for (int i = 0; i < 6; ++i) {
    spn_blokkaart[i] = new QSpinBox;
    spn_blokkaart[i]->setRange(0, 127);
    lbl_kaartwaarde[i] = new QLabel;
    lbl_kaartmelders[i] = new QLabel;
    lBezet->addWidget(spn_blokkaart[i], 6 + i, 0);
    lBezet->addWidget(lbl_kaartwaarde[i], 6 + i, 1);
    lBezet->addWidget(lbl_kaartmelders[i], 6 + i, 2);
    // The value shown belonged to the former card number, so it is cleared until ToonBlokkaart
    // brings one for the new number.
    connect(spn_blokkaart[i], &QSpinBox::valueChanged, this, [this, i] { lbl_kaartwaarde[i]->clear(); });
  }
  spn_hrsnel = new QSpinBox;
  spn_hrsnel->setRange(0, 31);
  rbt_hrvooruit = new QRadioButton("&Vooruit");
  rbt_hrachteruit = new QRadioButton("&Achteruit");
  rbt_hrvooruit->setChecked(true);
  chk_hrlicht = new QCheckBox("&Licht aan");
  chk_hrf1 = new QCheckBox("&Functie F1");
  chk_hccmshift = new QCheckBox("S&hift");
  chk_hccmrijden = new QCheckBox("&Rijden");
  chk_hccmremmen = new QCheckBox("Re&mmen");
  chk_hccmstop = new QCheckBox("S&top");
  auto* lHand = new QHBoxLayout;
  auto* lblHrsnel = new QLabel("&Snelheid");
  lblHrsnel->setBuddy(spn_hrsnel);
  lHand->addWidget(lblHrsnel);
  for (QWidget* w : std::initializer_list<QWidget*>{spn_hrsnel, rbt_hrvooruit, rbt_hrachteruit, chk_hrlicht, chk_hrf1,
                                                     chk_hccmshift, chk_hccmrijden, chk_hccmremmen, chk_hccmstop})
    lHand->addWidget(w);
  lBezet->addLayout(lHand, 12, 0, 1, 4);
  pag_tabs->addTab(tab_bezet_, "Bezetmelding");

  auto* lKnoppen = new QHBoxLayout;
  but_markeer = new QPushButton("Markering in logfile");
  connect(but_markeer, &QPushButton::clicked, this, [this] { but_markeerClick(); });
  auto* sluit = new QPushButton("Sluiten");
  connect(sluit, &QPushButton::clicked, this, [this] { close(); });
  lKnoppen->addWidget(but_markeer);
  lKnoppen->addStretch();
  lKnoppen->addWidget(sluit);
  hoofd->addLayout(lKnoppen);
}

// Takes exactly one category bit; 0 or a combination gives false. The first four bits exclude each
// other, as they share one list: bit 2 (0x4) is chosen only when entry 3 is selected.
bool Tf_log::IsCategorieGekozen(uint32_t Categorie) const {
  const int b = BitVan(Categorie);
  if (b < 0) return false;
  if (b <= 3) return cmb_bezetmelding->currentIndex() == b + 1;
  const QCheckBox* box = Categorieen[b];
  // A box the window does not offer now counts as off.
  if (b == kBitNetwerk || b == kBitRoutecor) return box->isEnabled() && box->isChecked();
  return box->isChecked();
}

void Tf_log::SchrijfCategorie(uint32_t Categorie, const std::string& Tekst) {
  if (IsCategorieGekozen(Categorie)) SchrijfRegel(Categorie, Tekst);
}

// Translates channel numbers into categories: 0 becomes bit 15, 1 becomes bit 16, and 2 and 3
// share bit 6. Text on another channel is dropped silently.
void Tf_log::SchrijfKanaal(uint8_t Kanaal, const std::string& Tekst) {
  switch (Kanaal) {
    case 0: SchrijfCategorie(0x8000, Tekst); break;
    case 1: SchrijfCategorie(0x10000, Tekst); break;
    case 2:
    case 3: SchrijfCategorie(0x40, Tekst); break;
    default: break;
  }
}

// Does not look at the category choice; that is up to SchrijfCategorie. With both outlets off, or
// when the filter rejects the text, it returns before counting, so such lines leave no gap in the
// numbers and do not affect the elapsed time.
void Tf_log::SchrijfRegel(uint32_t Categorie, const std::string& Tekst) {
  const bool naarLijst = chk_tooncom->isChecked();
  const bool naarBestand = chk_log->isChecked() && !det_indir->text().isEmpty();
  if (!naarLijst && !naarBestand) return;
  // The filter sees the bare text, without number, time or letter.
  if (!U_basis::VoldoetAanFilter(A(edt_filter->text()), Tekst)) return;

  std::string prefix;
  // Counts even when numbers are not shown, so switching them on later continues with the right
  // number.
  ++regelTeller_;
  if (chk_rglteller->isChecked()) prefix += std::to_string(regelTeller_) + "\t";
  const int64_t nu = u_tick::GeefTickCount();
  switch (cmb_tijdtype->currentIndex()) {
    case ttKlok: prefix += A(Nu().time().toString("HH:mm:ss")) + "\t"; break;
    // Time since the previous line that got this far: ticks 5000 and 5120 give "120".
    case ttVerstreken: prefix += std::to_string(nu - vorigeTijd_) + "\t"; break;
    case ttMilliseconde: prefix += std::to_string(nu) + "\t"; break;
    default: break;
  }
  // Kept up to date for each time format, so a switch to elapsed time is right from its first
  // line.
  vorigeTijd_ = nu;
  const std::string letter = CategorieLetter(Categorie);
  if (!letter.empty()) prefix += "(" + letter + "): ";

  if (naarLijst) {
    lst_melding->setUpdatesEnabled(false);
    // Room is made before adding, so the list stays within the limit: at 500 of 500 one line goes
    // and one comes. takeItem hands over ownership, hence the delete.
    const int max = spn_maxlines->value();
    if (max > 0)
      while (lst_melding->count() >= max) delete lst_melding->takeItem(0);
    lst_melding->addItem(Q(prefix + Tekst));
    lst_melding->setCurrentRow(lst_melding->count() - 1);
    lst_melding->setUpdatesEnabled(true);
  }
  if (naarBestand) {
    // The file is made with the first line to be written, not when the box is ticked, so ticking
    // alone leaves no empty file.
    if (!BestandOpen()) {
      if (!QDir(det_indir->text()).exists()) {
        // Put in the list directly, even when showing is off. With the box off, the message does
        // not return with each line.
        lst_melding->addItem("- directory \"logging\" voor outputfile komt niet voor!");
        chk_log->setChecked(false);
        return;
      }
      if (!OpenBestand()) return;
    }
    const QByteArray regel = QByteArray::fromStdString(prefix + Tekst + "\n");
    // Flushing per line puts it in the file at once. The error text has to be copied before the
    // file object is destroyed, and the file is gone before BestandsFout runs.
    if (bestand_->write(regel) != regel.size() || !bestand_->flush()) {
      const std::string fout = A(bestand_->errorString());
      bestand_->close();
      bestand_.reset();
      BestandsFout(fout, {});
    }
  }
}

bool Tf_log::OpenBestand() {
  const std::string map = A(det_indir->text());
  std::string naam = LogBestandsNaam(map, u_varia::DatabaseNaam, Nu());
  // A name in use is made again from the then current time until it is
  // free; the wait has its deadline.
  const int64_t eind = u_tick::GeefTickCount() + 2500;
  // As names differ per second, a free one normally appears within about a second. The calling
  // thread waits meanwhile; the limits matter when the clock set by ZetKlok stands still and the
  // name does not change. If it is still in use after that, the open below fails and is reported.
  for (int poging = 0; QFileInfo::exists(Q(naam)) && poging < 500 && u_tick::GeefTickCount() < eind; ++poging) {
    QThread::msleep(5);
    naam = LogBestandsNaam(map, u_varia::DatabaseNaam, Nu());
  }
  auto f = std::make_unique<QFile>(Q(naam));
  // Reset so that an older error is not reported; if it stays 0, the text of QFile is used.
  errno = 0;
  // NewOnly: an existing file (or a link planted under the name) is never written.
  if (!f->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    const int fout = errno;
    BestandsFout(fout != 0 ? std::strerror(fout) : std::string(), A(f->errorString()));
    return false;
  }
  // The members are set after a successful open, so bestand_ stays null on failure. The folder is
  // locked while the file is in use.
  bestand_ = std::move(f);
  bestandsNaam_ = naam;
  det_indir->setEnabled(false);
  return true;
}

// Does nothing without a file. On success the folder field stays locked, and chk_logClick frees
// it; on failure BestandsFout does so and also clears the box.
void Tf_log::SluitBestand() {
  if (!bestand_) return;
  bool goed = bestand_->flush();
  const std::string fout = A(bestand_->errorString());
  bestand_->close();
  goed = goed && bestand_->error() == QFileDevice::NoError;
  bestand_.reset();
  if (!goed) BestandsFout(fout, {});
}

// Expects that the caller has already let go of the file, as it resets the controls and not
// bestand_. The second text is used when the first is empty.
void Tf_log::BestandsFout(const std::string& Systeemtekst, const std::string& Melding) {
  chk_log->setChecked(false);
  det_indir->setEnabled(true);
  const std::string tekst = !Systeemtekst.empty() ? Systeemtekst : Melding;
  MeldLogbestandFout(tekst);
}

// Also used by the Lenz window for its own log. Without a main window the message goes to the
// platform's log.
void MeldLogbestandFout(const std::string& Systeemtekst) {
  const std::string melding = Systeemtekst.empty()
                                  ? std::string("Onbekende fout bij aanmaken logbestand")
                                  : "Systeemfout: \"" + Systeemtekst + "\" bij aanmaken logbestand";
  if (u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->VoegMeldingToe(melding);
  else
    platform::LogRegel(melding);
}

// Ticking the box tests the folder and opens nothing; a bad folder clears the box again. Clearing
// it closes the file and frees the folder field.
void Tf_log::chk_logClick() {
  if (chk_log->isChecked()) {
    if (det_indir->text().isEmpty() || !QDir(det_indir->text()).exists()) {
      platform::Bericht("De gekozen directory komt niet voor!", platform::BerichtSoort::Fout);
      chk_log->setChecked(false);
    }
    return;
  }
  SluitBestand();
  det_indir->setEnabled(true);
}

// Keeps a "/" at the end, so "logs" becomes "logs/". An empty folder stays empty, which
// SchrijfRegel takes as no file logging.
void Tf_log::ZetMap(const std::string& Map) {
  std::string map = Map;
  if (!map.empty() && map.back() != '/') map += '/';
  det_indir->setText(Q(map));
}

// Goes straight to SchrijfRegel: category 0 would fail the choice test. The line gets no letter,
// and the text filter still applies to it.
void Tf_log::but_markeerClick() { SchrijfRegel(0, "--- Markering ---"); }

// Also restarts the line numbers, which the file shares; the file itself is left as it is.
void Tf_log::but_clearClick() {
  lst_melding->clear();
  regelTeller_ = 0;
}

void Tf_log::edt_filterExit() {
  if (edt_filter->text().isEmpty()) edt_filter->setText("*");
}

// Offers to set the options an analysis file needs: no other categories, no filter, milliseconds,
// line numbers and logging to file. Nothing is asked when they are already right, and an answer
// other than yes leaves everything as it was, with the analysis box still ticked.
void Tf_log::chk_analyseClick() {
  if (!isVisible() || !chk_analyse->isChecked()) return;
  bool goed = cmb_bezetmelding->currentIndex() == 0 && chk_log->isChecked() && edt_filter->text() == "*" &&
              cmb_tijdtype->currentIndex() == ttMilliseconde && chk_rglteller->isChecked();
  for (int b = 4; b <= 25 && goed; ++b)
    if (kCategorieen[b].Box == b && b != kBitAnalyse && Categorieen[b]->isChecked()) goed = false;
  if (goed) return;
  if (platform::Bericht("Om een goed analyze bestand te maken, staan niet alle opties juist. Deze nu goed zetten?",
                        platform::BerichtSoort::Waarschuwing, platform::mbYesNo) != platform::mrYes)
    return;
  // Bits 17 to 20 must be skipped: they point to the analysis box itself, so clearing them would
  // switch it off.
  for (int b = 4; b <= 25; ++b)
    if (kCategorieen[b].Box == b && b != kBitAnalyse) Categorieen[b]->setChecked(false);
  cmb_bezetmelding->setCurrentIndex(0);
  edt_filter->setText("*");
  cmb_tijdtype->setCurrentIndex(ttMilliseconde);
  chk_rglteller->setChecked(true);
  chk_log->setChecked(true);
  // setChecked did not run this handler; it tests the folder and may clear the box again.
  chk_logClick();
}

// Packs the choices into one number for storage: list entry 3 sets bit 2, so adds 4, and each
// chosen box adds its own bit. A disabled network or route box counts as off and is therefore
// stored as 0.
uint32_t Tf_log::WatLog() const {
  uint32_t w = 0;
  if (const int i = cmb_bezetmelding->currentIndex(); i >= 1 && i <= 4) w |= 1u << (i - 1);
  for (int b = 4; b <= 25; ++b)
    if (kCategorieen[b].WatLog && IsCategorieGekozen(1u << b)) w |= 1u << b;
  return w;
}

// The reverse of WatLog. Counting down lets the lowest of the first four bits win: 6 has bits 1
// and 2, and ends at entry 2. Bits 17 to 20 are skipped, because their zeros would clear the
// analysis box that bit 14 has just set.
void Tf_log::ZetWatLog(uint32_t Waarde) {
  int keuze = 0;
  for (int b = 3; b >= 0; --b)
    if (Waarde & (1u << b)) keuze = b + 1;
  cmb_bezetmelding->setCurrentIndex(keuze);
  for (int b = 4; b <= 25; ++b)
    if (kCategorieen[b].WatLog) Categorieen[b]->setChecked((Waarde & (1u << b)) != 0);
  // A box the user cannot reach must not stay ticked from a stored value.
  if (!chk_netwerk->isEnabled()) chk_netwerk->setChecked(false);
  if (!chk_routecor->isEnabled()) chk_routecor->setChecked(false);
}

void Tf_log::LeesInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  const std::string standaardMap = A(QDir::homePath()) + "/";
  // Without a settings file the other controls keep the values that MaakBesturing gave them.
  if (!ini) {
    det_indir->setText(Q(standaardMap));
    ZetWatLog(kStandaardWatLog);
    return;
  }
  // -1 stands for a missing value and, like a number outside the list, leads to the older form
  // below. There "tijd" has to be read before the section is erased.
  int tijdtype = ini->ValueExists(kSectie, "tijdtype") ? ini->ReadInteger(kSectie, "tijdtype", -1) : -1;
  if (tijdtype < ttGeen || tijdtype > ttMilliseconde) {
    // The older form: the whole section starts again from its defaults.
    tijdtype = ini->ReadBool(kSectie, "tijd", false) ? ttKlok : ttGeen;
    ini->EraseSection(kSectie);
  }
  cmb_tijdtype->setCurrentIndex(tijdtype);
  ZetWatLog(static_cast<uint32_t>(ini->ReadInteger(kSectie, "watlog", static_cast<int>(kStandaardWatLog))));
  ZetMap(ini->ReadString(kSectie, "indir", standaardMap));
  chk_log->setChecked(ini->ReadBool(kSectie, "log", false));
  chk_tooncom->setChecked(ini->ReadBool(kSectie, "tooncom", true));
  chk_rglteller->setChecked(ini->ReadBool(kSectie, "rglteller", false));
  spn_maxlines->setValue(ini->ReadInteger(kSectie, "maxlines", kStandaardMaxRegels));
  // The stored filter applies in test mode alone; otherwise the "*" from MaakBesturing stays, and
  // SchrijfInstellingen leaves the stored one untouched.
  if (u_varia::TestModus) {
    edt_filter->setText(Q(ini->ReadString(kSectie, "filter", "*")));
    edt_filterExit();
  }
  const auto kaarten = platform::Splits(ini->ReadString(kSectie, "bkaarten", ""), ',');
  for (size_t i = 0; i < spn_blokkaart.size(); ++i) {
    // A missing or unreadable number becomes 0. The spin box limits the rest to 0..127, so 200
    // becomes 127.
    int w = 0;
    if (i < kaarten.size()) try {
        w = platform::StriktGetal(kaarten[i]);
      } catch (const std::exception&) {
        w = 0;
      }
    spn_blokkaart[i]->setValue(w);
  }
  // Kept as a property because a list may have no entries to select from. While it is empty,
  // SchrijfInstellingen writes the property back, so the stored choice is not lost.
  const auto bztm = platform::Splits(ini->ReadString(kSectie, "bztm", ""), ',');
  for (size_t i = 0; i < cmb_bezet.size(); ++i)
    cmb_bezet[i]->setProperty("bztm", i < bztm.size() ? Q(bztm[i]) : QString());
}

void Tf_log::SchrijfInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  ini->WriteInteger(kSectie, "tijdtype", cmb_tijdtype->currentIndex());
  ini->WriteInteger(kSectie, "watlog", static_cast<int>(WatLog()));
  ini->WriteString(kSectie, "indir", A(det_indir->text()));
  ini->WriteBool(kSectie, "log", chk_log->isChecked());
  ini->WriteBool(kSectie, "tooncom", chk_tooncom->isChecked());
  ini->WriteBool(kSectie, "rglteller", chk_rglteller->isChecked());
  ini->WriteInteger(kSectie, "maxlines", spn_maxlines->value());
  if (u_varia::TestModus) ini->WriteString(kSectie, "filter", A(edt_filter->text()));
  std::string kaarten;
  for (size_t i = 0; i < spn_blokkaart.size(); ++i)
    kaarten += (i ? "," : "") + std::to_string(spn_blokkaart[i]->value());
  ini->WriteString(kSectie, "bkaarten", kaarten);
  // Without simulation the key is not written at all, so the choices from an earlier simulation
  // remain.
  if (SimulatieMogelijk()) {
    std::string bztm;
    for (size_t i = 0; i < cmb_bezet.size(); ++i) {
      const QString t = cmb_bezet[i]->count() ? cmb_bezet[i]->currentText() : cmb_bezet[i]->property("bztm").toString();
      bztm += (i ? "," : "") + A(t);
    }
    ini->WriteString(kSectie, "bztm", bztm);
  }
}

bool Tf_log::SimulatieMogelijk() const { return GeenCommPoort(); }

// The page is shown for the simulation, which needs a system without a port that is not Decoder63,
// or for a block system. This can be called again when those settings change.
void Tf_log::ZetBezetPagina() {
  const int index = pag_tabs->indexOf(tab_bezet_);
  const bool tonen =
      (GeenCommPoort() && u_varia::DigitaalSysteem != u_systemen::kDecoder63) || u_varia::BlokSysteem;
  // Moves away from the page before it is hidden, so the window does not depend on which page the
  // tab widget would pick next.
  if (!tonen && pag_tabs->currentIndex() == index) pag_tabs->setCurrentIndex(0);
  pag_tabs->setTabVisible(index, tonen);
  bezetPaginaZichtbaar_ = tonen;
  if (tonen) VulBezetSimulatie();
}

void Tf_log::VulBezetSimulatie() {
  const bool mogelijk = SimulatieMogelijk();
  for (size_t i = 0; i < cmb_bezet.size(); ++i) {
    cmb_bezet[i]->setEnabled(mogelijk);
    chk_bezet[i]->setEnabled(mogelijk);
  }
  if (mogelijk && !simulatieGevuld_) {
    // Set before the attempt, so a failure is not tried again and logged at each call. The lists
    // then hold "Nvt" and whatever numbers were delivered.
    simulatieGevuld_ = true;
    std::vector<std::string> nummers;
    try {
      u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &nummers, 0, false);
    } catch (const std::exception& e) {
      if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->SchrijfLog(64, std::string("Bezetmelding simulatie: ") + e.what());
    }
    QStringList items{"Nvt"};
    for (const auto& n : nummers) items << Q(n);
    for (QComboBox* c : cmb_bezet) {
      // Clearing, filling and selecting would each run cmb_bezetChange.
      const QSignalBlocker blok(c);
      const QString bewaard = c->property("bztm").toString();
      c->clear();
      c->addItems(items);
      // A stored number that no longer occurs falls back to "Nvt".
      const int i = bewaard.isEmpty() ? 0 : c->findText(bewaard);
      c->setCurrentIndex(i < 0 ? 0 : i);
    }
  }
  for (size_t i = 0; i < lbl_kaartwaarde.size(); ++i) {
    lbl_kaartwaarde[i]->clear();
    lbl_kaartmelders[i]->clear();
  }
  const bool hccm = u_varia::DigitaalSysteem == u_systemen::kHccm;
  // The two groups of hand controls both need test mode and no port. With a system other than Hccm
  // and HccmWisProt set, both groups are enabled.
  const bool hand = u_varia::TestModus && GeenCommPoort() && !hccm;
  for (QWidget* w : std::initializer_list<QWidget*>{spn_hrsnel, rbt_hrvooruit, rbt_hrachteruit, chk_hrlicht, chk_hrf1})
    w->setEnabled(hand);
  const bool hccmHand = u_varia::TestModus && GeenCommPoort() && (hccm || u_varia::HccmWisProt);
  for (QWidget* w : std::initializer_list<QWidget*>{chk_hccmshift, chk_hccmrijden, chk_hccmremmen, chk_hccmstop})
    w->setEnabled(hccmHand);
}

// Shows the state the model has for the chosen detector and changes nothing in the model. "Nvt",
// an empty list, no main window or an unusable number all give an unticked box.
void Tf_log::cmb_bezetChange(int Index) {
  QComboBox* c = cmb_bezet[static_cast<size_t>(Index)];
  QCheckBox* box = chk_bezet[static_cast<size_t>(Index)];
  const QSignalBlocker blok(box);
  if (c->currentIndex() <= 0 || !u_f_mdi::f_mdi) {
    box->setChecked(false);
    return;
  }
  try {
    box->setChecked(u_f_mdi::f_mdi->Model().IsBezetmeldpuntBezet(u_prcfil::BezetNaarNummer(A(c->currentText()))));
  } catch (const std::exception&) {
    box->setChecked(false);
  }
}

// The other direction: passes the box on to the model. An unusable number is logged, and the box
// keeps the state the user gave it.
void Tf_log::chk_bezetClick(int Index) {
  QComboBox* c = cmb_bezet[static_cast<size_t>(Index)];
  if (c->currentIndex() <= 0 || !u_f_mdi::f_mdi) return;
  try {
    u_f_mdi::f_mdi->Model().ZetBezetmeldpunt(u_prcfil::BezetNaarNummer(A(c->currentText())),
                                     chk_bezet[static_cast<size_t>(Index)]->isChecked());
  } catch (const std::exception& e) {
    u_f_mdi::f_mdi->SchrijfLog(64, std::string("Bezetmelding simulatie: ") + e.what());
  }
}

// Goes through all six rows, so a card number chosen more than once is updated in each of them; a
// card that is not chosen is ignored.
void Tf_log::ToonBlokkaart(int Kaart, int Waarde, bool Gevoed) {
  for (size_t i = 0; i < spn_blokkaart.size(); ++i)
    if (spn_blokkaart[i]->value() == Kaart)
      lbl_kaartwaarde[i]->setText(QString::number(Waarde) + (Gevoed ? " V" : " A"));
}

void Tf_log::ToonBlokkaarten() {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  for (size_t i = 0; i < spn_blokkaart.size(); ++i) {
    const int kaart = spn_blokkaart[i]->value();
    std::string tekst;
    // The four detectors of a card are numbered card x 10 + 1 to 4: card 12 has 121 to 124, and
    // with just 122 occupied the text is "-x--".
    for (int d = 1; d <= 4; ++d) tekst += mdi->Model().IsBezetmeldpuntBezet(kaart * 10 + d) ? 'x' : '-';
    // With a module found, the address of its locomotive follows, as in "-x-- 37", or "---" when
    // it has none; without a module nothing is added.
    if (const u_varrdn::TBezetmelder* module = mdi->ZoekBezetmelder(kaart, 0)) {
      if (module->Lok)
        tekst += " " + std::to_string(module->Lok->Adres());
      else
        tekst += " ---";
    }
    lbl_kaartmelders[i]->setText(Q(tekst));
  }
}

// The index is an agreement with the callers and differs from the order on the page: 2 is F1 and 3
// the light, while the page shows the light first. An unknown index gives 0.
int Tf_log::GeefTestWaarde(int Index) const {
  switch (Index) {
    case 0: return spn_hrsnel->value();
    case 1: return rbt_hrvooruit->isChecked() ? 1 : 0;
    case 2: return chk_hrf1->isChecked() ? 1 : 0;
    case 3: return chk_hrlicht->isChecked() ? 1 : 0;
    case 4: return chk_hccmshift->isChecked() ? 1 : 0;
    case 5: return chk_hccmrijden->isChecked() ? 1 : 0;
    case 6: return chk_hccmremmen->isChecked() ? 1 : 0;
    case 7: return chk_hccmstop->isChecked() ? 1 : 0;
    default: return 0;
  }
}

void Tf_log::FormShow() {
  Tf_child::FormShow();
  // Looked up again at each show, so a change of BlokSysteem takes effect the next time the window
  // is shown.
  for (QSpinBox* s : spn_blokkaart) s->setEnabled(u_varia::BlokSysteem);
}

void Tf_log::FormDestroy() {
  // Stored first: if closing the file fails, BestandsFout clears the box, and "log" would be
  // stored as off.
  SchrijfInstellingen();
  // Tested against this window, so that another log window registered meanwhile is not removed.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->LogWindow == this) u_f_mdi::f_mdi->WisLogVenster();
  SluitBestand();
  Tf_child::FormDestroy();
}

}  // namespace u_f_log
