/*
 * Shows the traffic lines of a command-station component in a list and appends them to a log file.
 * The constructor builds the controls and hooks VerwerkRegel into OnCommLogging; from then on a
 * line passes the direction choice and the filter, gets its mark, number and time, and goes to the
 * list, the file or both. The file is opened by the first line that needs it, and a file error
 * switches the logging off. Settings are read when the window is first shown and written back in
 * FormDestroy, which also removes the hook.
 */
#include "u_f_ecos.h"
#include "filenameedit.h"
#include "u_f_log.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "ToviKlok.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_mdi.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_f_ecos {

namespace {

constexpr const char* kEcosSectie = "Ecos";
constexpr int kEcosMaxRegels = 500;
// A free name is looked for this many times before the start counts as failed.
constexpr int kEcosNaamPogingen = 1000;

QString EcosQ(const std::string& s) { return platform::NaarQString(s); }
std::string EcosA(const QString& s) { return platform::NaarAnsi(s); }

const char* EcosMarkering(ToviComm::TComLog s) {
  switch (s) {
    case ToviComm::clOntvangen: return "O: ";
    case ToviComm::clZenden: return "Z: ";
    case ToviComm::clFout: return "F: ";
    default: return "M: ";
  }
}

}  // namespace

// A value other than evDecimaal or evHex returns the text untouched. The letter A followed by a
// carriage return becomes "41 0D" or "65 13". The unsigned char keeps bytes above 127 positive; as
// a negative number they would index outside kHex.
std::string VertaalEcosData(const std::string& Tekst, int Vertaal) {
  if (Vertaal != evDecimaal && Vertaal != evHex) return Tekst;
  static const char kHex[] = "0123456789ABCDEF";
  std::string uit;
  uit.reserve(Tekst.size() * 4);
  for (size_t i = 0; i < Tekst.size(); ++i) {
    const auto c = static_cast<unsigned char>(Tekst[i]);
    if (i) uit += ' ';
    if (Vertaal == evHex) {
      uit += kHex[c >> 4];
      uit += kHex[c & 15];
    } else {
      uit += std::to_string(c);
    }
  }
  return uit;
}

std::string EcosLogNaam(const std::string& Map, const std::string& Database, const QDateTime& Moment, int Volgnummer) {
  std::string db = Database;
  // The database name is one folder name; a separator in it would point elsewhere.
  for (char& c : db)
    if (c == '/' || c == '\\') c = '_';
  std::string naam = platform::MetSlash(Map) + db + "_spec_" + EcosA(Moment.toString("yyyyMMdd_HHmmss"));
  if (Volgnummer >= 2) naam += "_" + std::to_string(Volgnummer);
  return naam + ".txt";
}

Tf_ecos::Tf_ecos(QMdiArea* Area, ToviComm::TToviCom* Com) : Tf_child(Area), com_(Com) {
  setObjectName("f_ecos");
  setWindowTitle("Communicatie digitaal systeem (specifiek)");
  BasisHelpContext = 0;
  // The controls have to exist before the hook is set, because VerwerkRegel reads them as soon as
  // a line comes in.
  MaakBesturing();
  vorigeTick_ = u_tick::GeefTickCount();
  // Component uses this flag to check the pointer against the main window later on. A component
  // from elsewhere gets no such check, so its supplier must keep it alive until FormDestroy has
  // unhooked it.
  comVanHoofdvenster_ = com_ && u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal.get() == com_;
  if (com_)
    com_->OnCommLogging = [this](ToviComm::TComLog s, const std::string& t) { VerwerkRegel(s, t); };
}

// Called here because virtual calls made during the base destructor no longer reach the overrides
// of this class.
Tf_ecos::~Tf_ecos() { VoorVrijgeven(); }

ToviComm::TToviCom* Tf_ecos::Component() const {
  if (!com_) return nullptr;
  // The main window frees its component before its children: once it is
  // going, or holds another component, this one is not touched.
  if (comVanHoofdvenster_ && (!u_f_mdi::f_mdi || u_f_mdi::f_mdi->com_digitaal.get() != com_)) return nullptr;
  return com_;
}

bool Tf_ecos::BestandOpen() const { return bestand_ && bestand_->isOpen(); }

void Tf_ecos::MaakBesturing() {
  auto* hoofd = new QVBoxLayout(this);
  pag_tabs = new QTabWidget(this);
  hoofd->addWidget(pag_tabs);

  auto* tabMeld = new QWidget;
  auto* lMeld = new QVBoxLayout(tabMeld);
  lst_melding = new QListWidget;
  lMeld->addWidget(lst_melding, 1);
  auto* lOnder = new QHBoxLayout;
  chk_tooncom = new QCheckBox("&Toon communicatie");
  chk_tooncom->setChecked(true);
  spn_maxlines = new QSpinBox;
  // Zero means no limit: VerwerkRegel trims the list only for a value above 0.
  spn_maxlines->setRange(0, 99999);
  spn_maxlines->setSingleStep(100);
  spn_maxlines->setValue(kEcosMaxRegels);
  but_clear = new QPushButton("&Schoon tekst");
  connect(but_clear, &QPushButton::clicked, this, [this] { but_clearClick(); });
  but_markeer = new QPushButton("Markering in logfile");
  connect(but_markeer, &QPushButton::clicked, this, [this] { but_markeerClick(); });
  lOnder->addWidget(chk_tooncom);
  auto* lblMaxlines = new QLabel("&Maximum regels:");
  lblMaxlines->setBuddy(spn_maxlines);
  lOnder->addWidget(lblMaxlines);
  lOnder->addWidget(spn_maxlines);
  lOnder->addWidget(but_clear);
  lOnder->addWidget(but_markeer);
  lMeld->addLayout(lOnder);
  pag_tabs->addTab(tabMeld, "Communicatie");

  auto* tabWat = new QWidget;
  auto* lWat = new QVBoxLayout(tabWat);
  auto* grpBestand = new QGroupBox("Logging in bestand");
  auto* lBestand = new QHBoxLayout(grpBestand);
  det_indir = new QLineEdit;
  det_indir->setReadOnly(true);  // chosen through its folder dialog
  auto* kies = new QToolButton;
  kies->setText("...");
  connect(kies, &QToolButton::clicked, this, [this] {
    const QString map = QFileDialog::getExistingDirectory(this, "Directory", platform::DialoogStart(det_indir->text()));
    if (!map.isEmpty()) det_indirAfterDialog(EcosA(map));
  });
  chk_log = new QCheckBox("A&ctief");
  // clicked comes from the operator and not from setChecked, so code can change the box without
  // running chk_LogClick.
  connect(chk_log, &QCheckBox::clicked, this, [this] { chk_LogClick(); });
  lBestand->addWidget(chk_log);
  lBestand->addWidget(det_indir, 1);
  lBestand->addWidget(kies);
  lWat->addWidget(grpBestand);

  auto* grpAanvul = new QGroupBox("Aanvullend");
  auto* lAanvul = new QFormLayout(grpAanvul);
  edt_filter = new QLineEdit("*");
  connect(edt_filter, &QLineEdit::editingFinished, this, [this] { edt_filterExit(); });
  lAanvul->addRow("Filter", edt_filter);
  cmb_tijdtype = new QComboBox;
  // The index goes straight into the switch of VerwerkRegel and into the settings, so the order of
  // the items must follow TEcosTijd. The same holds for cmb_vertaal and TEcosVertaal.
  cmb_tijdtype->addItems({"Geen tijd", "HH:MM:SS", "Verstreken tijd", "In milliseconde"});
  lAanvul->addRow("Tijd", cmb_tijdtype);
  chk_rglteller = new QCheckBox("&Inclusief regelnummer");
  lAanvul->addRow(chk_rglteller);
  rbt_ontvang = new QRadioButton("&Ontvangen gegevens");
  rbt_gezonden = new QRadioButton("&Gezonden gegevens");
  rbt_alles = new QRadioButton("&Alle gegevens");
  rbt_alles->setChecked(true);
  auto* groep = new QButtonGroup(this);
  for (QRadioButton* r : {rbt_ontvang, rbt_gezonden, rbt_alles}) {
    groep->addButton(r);
    lAanvul->addRow(r);
  }
  cmb_vertaal = new QComboBox;
  cmb_vertaal->addItems({"ASCII", "Decimaal", "Hexadecimaal"});
  lAanvul->addRow("Weergave", cmb_vertaal);
  lWat->addWidget(grpAanvul);
  lWat->addStretch();
  pag_tabs->addTab(tabWat, "Wat te melden");
  // Connected last, since adding the first tab already emits currentChanged and would run
  // pag_tabsChange while the window is still being built.
  connect(pag_tabs, &QTabWidget::currentChanged, this, [this](int i) { pag_tabsChange(i); });
}

void Tf_ecos::VerwerkRegel(ToviComm::TComLog Soort, const std::string& Tekst) {
  const bool naarLijst = chk_tooncom->isChecked();
  const bool naarBestand = chk_log->isChecked() && !det_indir->text().isEmpty();
  if (!naarLijst && !naarBestand) return;
  // Errors and messages, the marker too, skip the direction choice but not the filter below. That
  // filter sees the text as it came in, so with a hexadecimal display it still matches the
  // original characters. A line dropped here neither raises regelTeller_ nor moves vorigeTick_.
  if (Soort == ToviComm::clOntvangen && !(rbt_ontvang->isChecked() || rbt_alles->isChecked())) return;
  if (Soort == ToviComm::clZenden && !(rbt_gezonden->isChecked() || rbt_alles->isChecked())) return;
  if (!U_basis::VoldoetAanFilter(EcosA(edt_filter->text()), Tekst)) return;

  const int64_t nu = u_tick::GeefTickCount();
  std::string prefix;
  switch (cmb_tijdtype->currentIndex()) {
    case etKlok: prefix = EcosA(ToviKlok::PcNu().time().toString("HH:mm:ss")); break;
    // The time since the last line that got through: ticks 1000 and 1250 give "250". The first
    // line is measured from the making of the window.
    case etVerstreken: prefix = std::to_string(nu - vorigeTick_); break;
    case etMilliseconde: prefix = std::to_string(nu); break;
    default: break;
  }
  if (!prefix.empty()) prefix += '\t';
  ++regelTeller_;
  if (chk_rglteller->isChecked()) prefix = std::to_string(regelTeller_) + '\t' + prefix;
  const std::string data = Soort == ToviComm::clOntvangen || Soort == ToviComm::clZenden
                               ? VertaalEcosData(Tekst, cmb_vertaal->currentIndex())
                               : Tekst;
  prefix = EcosMarkering(Soort) + prefix;
  vorigeTick_ = nu;
  const std::string regel = prefix + data;

  if (naarLijst) {
    lst_melding->setUpdatesEnabled(false);
    // Trimming before adding keeps the list at the maximum: of 500 lines with a maximum of 500 the
    // oldest goes, and the new one makes 500 again. takeItem gives up ownership, hence the delete.
    if (const int max = spn_maxlines->value(); max > 0)
      while (lst_melding->count() >= max) delete lst_melding->takeItem(0);
    lst_melding->addItem(EcosQ(regel));
    lst_melding->setCurrentRow(lst_melding->count() - 1);
    lst_melding->setUpdatesEnabled(true);
  }
  if (naarBestand) {
    // If the folder has gone by the time a file is needed, the box is unticked, so the message is
    // given once and not again for the lines that follow.
    if (!BestandOpen()) {
      if (!QDir(det_indir->text()).exists()) {
        lst_melding->addItem("- directory \"logging\" voor outputfile komt niet voor!");
        chk_log->setChecked(false);
        return;
      }
      if (!OpenBestand()) return;
    }
    const QByteArray b = QByteArray::fromStdString(regel + "\n");
    // Flushing per line hands the text to the system at once, so it does not wait in the program's
    // buffer. The error text is copied out before BestandsFout destroys the file object it comes
    // from.
    if (bestand_->write(b) != b.size() || !bestand_->flush()) BestandsFout(EcosA(bestand_->errorString()));
  }
}

bool Tf_ecos::OpenBestand() {
  const std::string map = EcosA(det_indir->text());
  // Read once, so that the tries differ only in their number: first the name without one, then
  // "_2", "_3" and so on.
  const QDateTime moment = ToviKlok::PcNu();
  // A second file within the same second gets a number; never a loop
  // without end, however the clock stands.
  for (int n = 1; n <= kEcosNaamPogingen; ++n) {
    const std::string naam = EcosLogNaam(map, u_varia::DatabaseNaam, moment, n);
    if (QFileInfo::exists(EcosQ(naam))) continue;
    auto f = std::make_unique<QFile>(EcosQ(naam));
    // Cleared so that a value left by an earlier call is not taken for the reason; if it is still
    // 0 after the failure, Qt's own text is used.
    errno = 0;
    // NewOnly: an existing file (or a link planted under the name) is never written.
    if (!f->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (f->error() == QFileDevice::OpenError && QFileInfo::exists(EcosQ(naam))) continue;  // taken meanwhile
      const int fout = errno;
      BestandsFout(fout ? std::strerror(fout) : EcosA(f->errorString()));
      return false;
    }
    bestand_ = std::move(f);
    bestandsNaam_ = naam;
    det_indir->setEnabled(false);
    return true;
  }
  BestandsFout("geen vrije bestandsnaam");
  return false;
}

void Tf_ecos::SluitBestand() {
  if (!bestand_) return;
  // The result and the text are taken while the object still exists. BestandsFout then finds no
  // file to close, and only switches the logging off and reports.
  const bool goed = bestand_->flush();
  const std::string fout = EcosA(bestand_->errorString());
  bestand_->close();
  bestand_.reset();
  if (!goed) BestandsFout(fout);
}

void Tf_ecos::BestandsFout(const std::string& Tekst) {
  if (bestand_) {
    bestand_->close();
    bestand_.reset();
  }
  // With the box still ticked, the next line would try to open a file again and repeat the error.
  chk_log->setChecked(false);
  det_indir->setEnabled(true);
  MeldLogFout(Tekst);
}

void Tf_ecos::MeldLogFout(const std::string& Tekst) { u_f_log::MeldLogbestandFout(Tekst); }

void Tf_ecos::chk_LogClick() {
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

void Tf_ecos::det_indirAfterDialog(const std::string& Map) {
  std::string map = Map;
  // "/logs" becomes "/logs/". An empty text stays empty, which VerwerkRegel takes as no folder and
  // so writes no file.
  if (!map.empty() && map.back() != '/') map += '/';
  det_indir->setText(EcosQ(map));
}

void Tf_ecos::edt_filterExit() {
  if (edt_filter->text().isEmpty()) edt_filter->setText("*");
}

void Tf_ecos::but_markeerClick() { VerwerkRegel(ToviComm::clMelding, "--- Markering ---"); }

void Tf_ecos::but_clearClick() { lst_melding->clear(); }

void Tf_ecos::pag_tabsChange(int Index) {
  const int context = BasisHelpContext + 100 * Index;
  setProperty("helpContext", context);
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->VoegHelpContextToe(context);
}

void Tf_ecos::LeesInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  // Takes the place of a settings file that is not there, so that the same reads and range checks
  // serve both cases.
  const platform::TIniFile leeg("");
  const platform::TIniFile& i = ini ? *ini : leeg;
  det_indirAfterDialog(i.ReadString(kEcosSectie, "logfilename", ""));
  // The folder is not tested here; that is left to the first line VerwerkRegel has to write.
  chk_log->setChecked(i.ReadBool(kEcosSectie, "log", false));
  chk_rglteller->setChecked(i.ReadBool(kEcosSectie, "rglteller", false));
  chk_tooncom->setChecked(i.ReadBool(kEcosSectie, "tooncom", true));
  const int tijd = i.ReadInteger(kEcosSectie, "tijdtype", etGeen);
  // A stored number outside the items falls back: 7 or -1 becomes etGeen. An unknown presentation
  // below becomes standaard, which is hexadecimal for Loconet and plain text otherwise.
  cmb_tijdtype->setCurrentIndex(tijd >= etGeen && tijd <= etMilliseconde ? tijd : etGeen);
  spn_maxlines->setValue(i.ReadInteger(kEcosSectie, "maxlines", kEcosMaxRegels));
  const int standaard = u_varia::DigitaalSysteem == u_systemen::kLoconet ? evHex : evAscii;
  const int vertaal = i.ReadInteger(kEcosSectie, "vertaal", standaard);
  cmb_vertaal->setCurrentIndex(vertaal >= evAscii && vertaal <= evHex ? vertaal : standaard);
  switch (i.ReadInteger(kEcosSectie, "gegevens", 0)) {
    case 1: rbt_ontvang->setChecked(true); break;
    case 2: rbt_gezonden->setChecked(true); break;
    default: rbt_alles->setChecked(true); break;
  }
}

void Tf_ecos::SchrijfInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  ini->WriteString(kEcosSectie, "logfilename", EcosA(det_indir->text()));
  ini->WriteBool(kEcosSectie, "log", chk_log->isChecked());
  ini->WriteBool(kEcosSectie, "rglteller", chk_rglteller->isChecked());
  ini->WriteBool(kEcosSectie, "tooncom", chk_tooncom->isChecked());
  ini->WriteInteger(kEcosSectie, "tijdtype", cmb_tijdtype->currentIndex());
  ini->WriteInteger(kEcosSectie, "maxlines", spn_maxlines->value());
  ini->WriteInteger(kEcosSectie, "vertaal", cmb_vertaal->currentIndex());
  // Must stay the inverse of the switch in LeesInstellingen: 1 for received, 2 for sent, 0 for
  // all.
  ini->WriteInteger(kEcosSectie, "gegevens", rbt_ontvang->isChecked() ? 1 : rbt_gezonden->isChecked() ? 2 : 0);
}

void Tf_ecos::FormShow() {
  Tf_child::FormShow();
  // Reading again at a later showing would undo what the operator changed meanwhile. The flag also
  // guards the write in FormDestroy: a window that was never shown would store the initial state
  // of its controls over the saved settings.
  if (ingelezen_) return;
  ingelezen_ = true;
  LeesInstellingen();
}

void Tf_ecos::FormClose(u_f_child::TSluitActie& Actie) {
  Tf_child::FormClose(Actie);
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->EcosWindow == this) u_f_mdi::f_mdi->VergeetEcosWindow();
}

void Tf_ecos::FormDestroy() {
  if (ingelezen_) SchrijfInstellingen();
  // Component needs com_ to find the hook, so com_ is cleared only afterwards. The handler holds a
  // pointer to this window; left in place, it would be called on a window that is gone.
  if (ToviComm::TToviCom* com = Component()) com->OnCommLogging = nullptr;
  com_ = nullptr;
  if (bestand_) {
    bestand_->close();
    bestand_.reset();
  }
  // Repeated from FormClose for a window that is destroyed without having been closed.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->EcosWindow == this) u_f_mdi::f_mdi->VergeetEcosWindow();
  Tf_child::FormDestroy();
}

}  // namespace u_f_ecos
