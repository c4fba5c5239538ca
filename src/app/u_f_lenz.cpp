/*
 * Shows the texts that a ToviComm component produces in a list of bounded length, copies them to a
 * log file on request, and can feed the bytes of such a file back into the component. The
 * constructor registers VerwerkTekst as the receiver; from there a text goes to the window, the
 * log, both or neither, as the check boxes say. The log is opened at the first text after its box
 * is ticked, not by the tick itself. After construction the component is reached through
 * Component(), which checks the borrowed pointer. Settings are loaded at the first show and stored
 * in FormDestroy, which also detaches the receiver.
 */
#include "u_f_lenz.h"
#include "filenameedit.h"
#include "u_f_log.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_tick.h"
#include "u_varia.h"

namespace u_f_lenz {

// The row number ties an entry to its box in chk_soorten. The key serves both as ini key and as
// object name of the box, so renaming one loses the stored choice.
const std::array<TLenzTekstSoort, 14> kLenzTekstSoorten = {{
    {"&Inkomend (getallen)", "lzinkomend", false, 1},
    {"&Mag volgend commando sturen", "lzvolgend", false, 2},
    {"&Bezetmeldingen", "lzbezetmelding", true, 4},
    {"&Emercency off", "lzemergency", false, 8},
    {"&Alles aan", "lzallon", false, 16},
    {"Lenz &versie", "lzversion", false, 32},
    {"&Noodstop", "lznoodstophand", false, 64},
    {"Op &handregelaar", "lzlocophand", false, 128},
    {"&Onbekende opdracht", "lzonbopdracht", true, 256},
    {"Loc in&formatie", "lzlocinfo", false, 512},
    {"&Wissel  terugmelding", "lzwisselfeedback", true, 1024},
    {"&Uitgaande opdrachten", "lzuitcommand", false, 2048},
    {"Uit&gaand (getallen)", "lzuitbinair", false, 4096},
    {"E&rrormeldingen", "lzerror", false, 8192},
}};

namespace {

constexpr const char* kLenzSectie = "Lenz";
// Checked before a text is added, so the list can hold 301 lines: at 301 one is removed, then the
// new one is appended.
constexpr int kLenzMaxRegels = 300;
constexpr const char* kLenzLabel = "Gelezen uit logfile...";
// The mark that but_leesinputClick looks for in a log line; what follows it is taken as the list
// of bytes.
constexpr const char* kLenzOntvangen = "ontvangen:";

QString LenzQ(const std::string& s) { return platform::NaarQString(s); }
std::string LenzA(const QString& s) { return platform::NaarAnsi(s); }

}  // namespace

// Splits at spaces and tabs and turns each item into one byte, so "97 1 96" gives three bytes. An
// empty text succeeds with empty Bytes. On failure Bytes is empty too, so no half message is left;
// Fout is set on failure alone.
bool LenzLeesBytes(const std::string& Items, std::string& Bytes, std::string& Fout) {
  Bytes.clear();
  size_t i = 0;
  while (i < Items.size()) {
    while (i < Items.size() && (Items[i] == ' ' || Items[i] == '\t')) ++i;
    if (i >= Items.size()) break;
    size_t eind = i;
    while (eind < Items.size() && Items[eind] != ' ' && Items[eind] != '\t') ++eind;
    const std::string item = Items.substr(i, eind - i);
    i = eind;
    int waarde = 0;
    // At most three characters: "007" counts as 7, "0007" is refused.
    bool goed = item.size() <= 3;
    for (char c : item)
      if (c < '0' || c > '9')
        goed = false;
      else
        waarde = waarde * 10 + (c - '0');
    // Three digits can still be too large for a byte: "300" passes the length test and fails here.
    if (!goed || waarde > 255) {
      Fout = item;
      Bytes.clear();
      return false;
    }
    Bytes += static_cast<char>(waarde);
  }
  return true;
}

// The controls are built before the receiver is set, because VerwerkTekst reads the check boxes.
// The receiver holds a bare "this", so FormDestroy has to take it away before the window is gone.
Tf_lenz::Tf_lenz(QMdiArea* Area, ToviComm::TToviCom* Com) : Tf_child(Area), com_(Com) {
  setObjectName("f_lenz");
  setWindowTitle("Communicatie Lenz (specifiek)");
  MaakBesturing();
  // FormCreate: reading a log back is a test aid.
  but_leesinput->setEnabled(false);
  rbt_loginlezen->setEnabled(u_varia::TestModus);
  // Remembered now, while the pointer is known to be good: Component() later uses it to notice
  // that the main window has dropped or replaced its component.
  comVanHoofdvenster_ = com_ && u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal.get() == com_;
  if (com_) com_->ZetOnLenzAddTekst([this](const std::string& t) { VerwerkTekst(t); });
}

// Called from this destructor because virtual calls made later, in the base destructor, no longer
// reach the overrides of this class.
Tf_lenz::~Tf_lenz() { VoorVrijgeven(); }

// The window does not own com_. If it was the main window's component at construction, it is
// handed out only while the main window still holds that same object; otherwise the result is
// nullptr. For a component from elsewhere there is no such test, and its owner must keep it alive
// as long as this window uses it.
ToviComm::TToviCom* Tf_lenz::Component() const {
  if (!com_) return nullptr;
  if (comVanHoofdvenster_ && (!u_f_mdi::f_mdi || u_f_mdi::f_mdi->com_digitaal.get() != com_)) return nullptr;
  return com_;
}

bool Tf_lenz::LogOpen() const { return log_ && log_->isOpen(); }
bool Tf_lenz::InvoerOpen() const { return invoer_ && invoer_->isOpen(); }

// The boxes and radio buttons are connected through clicked, which setChecked does not emit. Code
// that changes one of them must therefore call the handler itself where its effect is wanted, as
// rbt_loginlezenClick and FormShow do.
void Tf_lenz::MaakBesturing() {
  auto* hoofd = new QVBoxLayout(this);
  pag_tabs = new QTabWidget(this);
  hoofd->addWidget(pag_tabs);

  auto* tabMeld = new QWidget;
  auto* lMeld = new QVBoxLayout(tabMeld);
  mem_melding = new QPlainTextEdit;
  mem_melding->setReadOnly(true);
  lMeld->addWidget(mem_melding, 1);
  auto* lOnder = new QHBoxLayout;
  but_clear = new QPushButton("&Schoon tekst");
  connect(but_clear, &QPushButton::clicked, this, [this] { but_clearClick(); });
  chk_tooncom = new QCheckBox("&Toon communicatie");
  chk_tooncom->setChecked(true);
  chk_tijd = new QCheckBox("&Inclusief tijd");
  lOnder->addWidget(but_clear);
  lOnder->addWidget(chk_tooncom);
  lOnder->addWidget(chk_tijd);
  lOnder->addStretch();
  lMeld->addLayout(lOnder);
  pag_tabs->addTab(tabMeld, "Meldingen");

  auto* tabInst = new QWidget;
  auto* lInst = new QVBoxLayout(tabInst);
  auto* grpSoort = new QGroupBox;
  auto* lSoort = new QGridLayout(grpSoort);
  for (size_t i = 0; i < kLenzTekstSoorten.size(); ++i) {
    chk_soorten[i] = new QCheckBox(kLenzTekstSoorten[i].Tekst);
    chk_soorten[i]->setObjectName(kLenzTekstSoorten[i].Sleutel);
    chk_soorten[i]->setChecked(kLenzTekstSoorten[i].Standaard);
    connect(chk_soorten[i], &QCheckBox::clicked, this, [this] { WatTeChecken(); });
    // Filled column by column, seven to a column: entry 9 lands in row 2 of column 1.
    lSoort->addWidget(chk_soorten[i], static_cast<int>(i % 7), static_cast<int>(i / 7));
  }
  lInst->addWidget(grpSoort);
  auto* grpLog = new QGroupBox("Logfile");
  auto* lLog = new QGridLayout(grpLog);
  chk_Log = new QCheckBox("A&ctief");
  connect(chk_Log, &QCheckBox::clicked, this, [this] { chk_LogClick(); });
  edt_logfile = new QLineEdit("lenz.log");
  auto* kies = new QToolButton;
  kies->setText("...");
  connect(kies, &QToolButton::clicked, this, [this] {
    QString f = QFileDialog::getSaveFileName(this, "Logfile", platform::DialoogStart(edt_logfile->text()), "Logfiles (*.log)");
    if (f.isEmpty()) return;
    // A suffix the user typed is kept; only a bare name such as "baan" becomes "baan.log".
    if (QFileInfo(f).suffix().isEmpty()) f += ".log";
    edt_logfile->setText(f);
  });
  rbt_logaanmaken = new QRadioButton("Aanma&ken ");
  rbt_loginlezen = new QRadioButton("Inle&zen");
  rbt_logaanmaken->setChecked(true);
  auto* groep = new QButtonGroup(this);
  groep->addButton(rbt_logaanmaken);
  groep->addButton(rbt_loginlezen);
  connect(rbt_logaanmaken, &QRadioButton::clicked, this, [this] { rbt_loginlezenClick(); });
  connect(rbt_loginlezen, &QRadioButton::clicked, this, [this] { rbt_loginlezenClick(); });
  but_leesinput = new QPushButton("Lees regel");
  connect(but_leesinput, &QPushButton::clicked, this, [this] { but_leesinputClick(); });
  lbl_logfile = new QLabel(kLenzLabel);
  lLog->addWidget(chk_Log, 0, 0);
  lLog->addWidget(edt_logfile, 0, 1);
  lLog->addWidget(kies, 0, 2);
  lLog->addWidget(rbt_logaanmaken, 1, 0);
  lLog->addWidget(rbt_loginlezen, 1, 1);
  lLog->addWidget(but_leesinput, 2, 0);
  lLog->addWidget(lbl_logfile, 2, 1, 1, 2);
  lInst->addWidget(grpLog);
  lInst->addStretch();
  pag_tabs->addTab(tabInst, "Instellingen");
  // Connected after the pages are added, since adding the first page already emits currentChanged
  // and would run the handler during construction.
  connect(pag_tabs, &QTabWidget::currentChanged, this, [this](int i) { pag_tabsChange(i); });
}

// Passes on all the boxes, not just the clicked one, so the component's filter equals the window's
// choices after each call. FormShow relies on this after loading.
void Tf_lenz::WatTeChecken() {
  ToviComm::TToviCom* com = Component();
  if (!com) return;
  for (size_t i = 0; i < kLenzTekstSoorten.size(); ++i)
    com->ZetLenzTekstSoort(kLenzTekstSoorten[i].Bit, chk_soorten[i]->isChecked());
}

void Tf_lenz::VerwerkTekst(const std::string& Tekst) {
  // Taken once, so the window and the log file show the same time for one text.
  const int64_t tick = u_tick::GeefTickCount();
  if (chk_tooncom->isChecked()) {
    QTextDocument* doc = mem_melding->document();
    while (doc->blockCount() > kLenzMaxRegels) {
      QTextCursor c(doc->firstBlock());
      // Selecting up to the start of the next block includes the line break, so the line
      // disappears whole instead of leaving an empty one.
      c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
      c.removeSelectedText();
    }
    mem_melding->appendPlainText(LenzQ(chk_tijd->isChecked() ? "(" + std::to_string(tick) + ") " + Tekst : Tekst));
  }
  if (!chk_Log->isChecked() || edt_logfile->text().isEmpty()) return;
  if (!LogOpen()) {
    const QFileInfo info(edt_logfile->text());
    if (!info.absoluteDir().exists()) {
      mem_melding->appendPlainText("- directory Lenz output file komt niet voor!");
      // Switching the box off keeps this message from coming back with each following text.
      chk_Log->setChecked(false);
      return;
    }
    auto f = std::make_unique<QFile>(edt_logfile->text());
    // Cleared first, so a value left by an earlier call is not taken for the cause of this
    // failure; when it stays 0, the text of QFile is used.
    errno = 0;
    // Truncate: each time the log is opened again under the same name, its former contents are
    // gone.
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      const int fout = errno;
      LogFout(fout ? std::strerror(fout) : LenzA(f->errorString()));
      return;
    }
    log_ = std::move(f);
    // The name stays locked while the file is open, so the field shows the file that is really
    // being written.
    edt_logfile->setEnabled(false);
    SchrijfLogRegel(std::to_string(tick) + ": start met aanmaken logfile");
    // A failed first write has already reset log_ through LogFout; going on would use a null
    // pointer.
    if (!LogOpen()) return;
  }
  SchrijfLogRegel(std::to_string(tick) + ": " + Tekst);
}

// Needs an open log_. Each line is flushed at once, and a short write counts as a failure. After a
// failure log_ is null, so the caller must test LogOpen() before writing again.
void Tf_lenz::SchrijfLogRegel(const std::string& Regel) {
  const QByteArray b = QByteArray::fromStdString(Regel + "\n");
  if (log_->write(b) != b.size() || !log_->flush()) LogFout(LenzA(log_->errorString()));
}

// Brings the window back to "no log": file closed, box off, name free to edit. With the box off,
// the next text does not try to open the file again.
void Tf_lenz::LogFout(const std::string& Tekst) {
  if (log_) {
    log_->close();
    log_.reset();
  }
  chk_Log->setChecked(false);
  edt_logfile->setEnabled(true);
  u_f_log::MeldLogbestandFout(Tekst);
}

void Tf_lenz::SluitLog() {
  if (!log_) return;
  const bool goed = log_->flush();
  // Read before the file object is destroyed. When LogFout runs below, log_ is already null, so it
  // just resets the controls and reports.
  const std::string fout = LenzA(log_->errorString());
  log_->close();
  log_.reset();
  edt_logfile->setEnabled(true);
  if (!goed) LogFout(fout);
}

// Also gives up the reading position: the next click on "Lees regel" starts at the top of the
// file.
void Tf_lenz::SluitInvoer() {
  if (invoer_) invoer_->close();
  invoer_.reset();
}

void Tf_lenz::but_clearClick() { mem_melding->clear(); }

// Ticking the box tests the folder and leaves the making of the file to VerwerkTekst; the file
// itself need not exist yet. Clearing it closes the log.
void Tf_lenz::chk_LogClick() {
  if (chk_Log->isChecked()) {
    const QString naam = edt_logfile->text();
    if (naam.isEmpty() || !QFileInfo(naam).absoluteDir().exists()) {
      platform::Bericht("De gekozen directory komt niet voor!", platform::BerichtSoort::Fout);
      chk_Log->setChecked(false);
    }
    return;
  }
  SluitLog();
}

// Making and reading a log exclude each other, as both use the name in edt_logfile. Choosing to
// read closes a running log; choosing to make one ends the reading.
void Tf_lenz::rbt_loginlezenClick() {
  const bool aanmaken = rbt_logaanmaken->isChecked();
  chk_Log->setEnabled(aanmaken);
  if (!aanmaken && chk_Log->isChecked()) {
    chk_Log->setChecked(false);
    chk_LogClick();
  }
  but_leesinput->setEnabled(!aanmaken);
  if (aanmaken) {
    SluitInvoer();
    lbl_logfile->setText(kLenzLabel);
  }
}

// Each click passes on at most one line. The file stays open between clicks, which keeps the
// position. Lines without the mark are skipped within the same click; if none is left, the click
// ends silently at the end of the file and the next one reports it.
void Tf_lenz::but_leesinputClick() {
  if (!InvoerOpen() && QFileInfo::exists(edt_logfile->text())) {
    auto f = std::make_unique<QFile>(edt_logfile->text());
    if (f->open(QIODevice::ReadOnly)) invoer_ = std::move(f);
  }
  if (!InvoerOpen()) {
    platform::Bericht("De logfile komt niet voor!", platform::BerichtSoort::Fout);
    return;
  }
  if (invoer_->atEnd()) {
    platform::Bericht("Het einde van de logfile is bereikt!", platform::BerichtSoort::Informatie);
    SluitInvoer();
    but_leesinput->setEnabled(false);
    lbl_logfile->setText(kLenzLabel);
    return;
  }
  while (!invoer_->atEnd()) {
    const std::string regel = invoer_->readLine().toStdString();
    const size_t p = regel.find(kLenzOntvangen);
    if (p == std::string::npos) continue;
    // readLine keeps the line end, and LenzLeesBytes splits at spaces and tabs alone, so a line
    // end left here would make the last number invalid.
    const std::string items = platform::Trim(std::string_view(regel).substr(p + std::strlen(kLenzOntvangen)));
    std::string bytes, fout;
    if (!LenzLeesBytes(items, bytes, fout)) {
      // Not a byte: the line is not passed on.
      lbl_logfile->setText(LenzQ(items + "  (overgeslagen: \"" + fout + "\" is geen byte)"));
      return;
    }
    lbl_logfile->setText(LenzQ(items));
    if (ToviComm::TToviCom* com = Component()) com->LenzSimuleerOntvangst(bytes);
    return;
  }
}

// Sets the controls without running their handlers; FormShow calls WatTeChecken afterwards. A
// stored "log" just ticks the box, and the file follows with the first text.
void Tf_lenz::LeesInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  const platform::TIniFile leeg("");
  const platform::TIniFile& i = ini ? *ini : leeg;
  for (size_t n = 0; n < kLenzTekstSoorten.size(); ++n)
    chk_soorten[n]->setChecked(i.ReadBool(kLenzSectie, kLenzTekstSoorten[n].Sleutel, kLenzTekstSoorten[n].Standaard));
  edt_logfile->setText(LenzQ(i.ReadString(kLenzSectie, "logfilename", "lenz.log")));
  chk_tooncom->setChecked(i.ReadBool(kLenzSectie, "tooncom", true));
  chk_tijd->setChecked(i.ReadBool(kLenzSectie, "tijd", false));
  // Outside test mode a stored choice to read is ignored, because its button is disabled there.
  const bool aanmaken = i.ReadBool(kLenzSectie, "logaanmaken", true) || !u_varia::TestModus;
  (aanmaken ? rbt_logaanmaken : rbt_loginlezen)->setChecked(true);
  chk_Log->setChecked(aanmaken && i.ReadBool(kLenzSectie, "log", false));
  chk_Log->setEnabled(aanmaken);
  but_leesinput->setEnabled(!aanmaken);
}

void Tf_lenz::SchrijfInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  for (size_t n = 0; n < kLenzTekstSoorten.size(); ++n)
    ini->WriteBool(kLenzSectie, kLenzTekstSoorten[n].Sleutel, chk_soorten[n]->isChecked());
  ini->WriteString(kLenzSectie, "logfilename", LenzA(edt_logfile->text()));
  ini->WriteBool(kLenzSectie, "log", chk_Log->isChecked());
  ini->WriteBool(kLenzSectie, "tooncom", chk_tooncom->isChecked());
  ini->WriteBool(kLenzSectie, "tijd", chk_tijd->isChecked());
  ini->WriteBool(kLenzSectie, "logaanmaken", rbt_logaanmaken->isChecked());
}

void Tf_lenz::FormShow() {
  Tf_child::FormShow();
  // Once per window: loading again at a later show would overwrite what the user has changed
  // since.
  if (ingelezen_) return;
  ingelezen_ = true;
  LeesInstellingen();
  WatTeChecken();
}

// Ends the replay but leaves the log open, so texts are still written as long as the window
// exists.
void Tf_lenz::FormClose(u_f_child::TSluitActie& Actie) {
  Tf_child::FormClose(Actie);
  SluitInvoer();
}

void Tf_lenz::FormDestroy() {
  // A window that was never shown still has its built-in defaults; storing those would overwrite
  // the user's settings.
  if (ingelezen_) SchrijfInstellingen();
  // Without a receiver the component makes no texts at all.
  if (ToviComm::TToviCom* com = Component()) com->ZetOnLenzAddTekst(nullptr);
  // Cleared after the receiver is detached, since Component() needs the pointer for that.
  com_ = nullptr;
  if (log_) {
    log_->close();
    log_.reset();
  }
  SluitInvoer();
  Tf_child::FormDestroy();
}

void Tf_lenz::pag_tabsChange(int Index) {
  const int context = BasisHelpContext + 100 * Index;
  setProperty("helpContext", context);
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->VoegHelpContextToe(context);
}

}  // namespace u_f_lenz
