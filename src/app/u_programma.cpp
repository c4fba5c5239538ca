/*
 * Runs the program from its command line to its exit code. The options go into the shared flags of
 * u_varia: first the defaults, then the arguments on top. The single-instance locks read those
 * flags, so they can only be taken afterwards, and the windows are made only once the locks are
 * held. When the message loop ends, the windows are taken down in a fixed order, unless a control
 * thread still holds the model; then the process ends at once.
 */
#include "u_programma.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLockFile>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_varia.h"

namespace u_programma {

namespace {

// A static inside the function exists from its first use, so a maker can be set at any moment. An
// empty one means the standard window.
TMdiMaker& MdiMaker() {
  static TMdiMaker maker;
  return maker;
}

TVoortgangMaker& VoortgangMaker() {
  static TVoortgangMaker maker;
  return maker;
}

// A decimal integer (an optional sign, then digits only); none for anything
// else, also for a value beyond the 32-bit range.
std::optional<int64_t> Getal(const std::string& tekst) {
  if (tekst.empty()) return std::nullopt;
  size_t i = (tekst[0] == '-' || tekst[0] == '+') ? 1 : 0;
  if (i >= tekst.size()) return std::nullopt;
  int64_t w = 0;
  for (; i < tekst.size(); ++i) {
    if (tekst[i] < '0' || tekst[i] > '9') return std::nullopt;
    w = w * 10 + (tekst[i] - '0');
    // Checked at every digit, so a long row of digits cannot overflow w. The bound is one above
    // the largest positive value to let -2147483648 through; +2147483648 is refused after the
    // loop.
    if (w > 2147483648LL) return std::nullopt;
  }
  if (tekst[0] == '-') w = -w;
  if (w > 2147483647LL) return std::nullopt;
  return w;
}

// The number, or Standaard when it is none or lies outside Min..Max.
int64_t GetalTussen(const std::string& tekst, int64_t Min, int64_t Max, int64_t Standaard) {
  std::optional<int64_t> w = Getal(tekst);
  return (w && *w >= Min && *w <= Max) ? *w : Standaard;
}

// Also true when nothing follows the prefix, unlike PrefixOptie.
bool BeginMet(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// A prefix option with at least one character after it; Rest gets that part.
bool PrefixOptie(const std::string& klein, const std::string& prefix, std::string& Rest) {
  if (klein.size() <= prefix.size() || !BeginMet(klein, prefix)) return false;
  Rest = klein.substr(prefix.size());
  return true;
}

// Each half falls back on its own default before the two are compared: "x-600" gives 500 and 600.
// If the maximum is then below the minimum, both defaults apply, as for "900-x". Without a dash
// the earlier values stay.
void MinMaxCyclus(const std::string& rest) {
  size_t streep = rest.find('-');
  if (streep == std::string::npos) return;
  const int64_t min = GetalTussen(rest.substr(0, streep), 0, 65535, 500);
  const int64_t max = GetalTussen(rest.substr(streep + 1, 10), 0, 65535, 800);
  if (max < min) {
    u_varia::CyclusMin = 500;
    u_varia::CyclusMax = 800;
    return;
  }
  u_varia::CyclusMin = static_cast<uint16_t>(min);
  u_varia::CyclusMax = static_cast<uint16_t>(max);
}

// Takes "sleep" or "sleep|every": "5" sets a sleep of 5 with SlaapElkeCycli at 100, "5|20" sets 5
// and 20. That 100 differs from the 25 which holds when the option is not given at all.
void Wait(const std::string& volledig) {
  const std::string rest = volledig.substr(0, 99);
  if (U_basis::TelItems(rest, "|") < 2) {
    u_varia::CyclusSlaap = static_cast<uint16_t>(GetalTussen(rest, 0, 65535, 1));
    u_varia::SlaapElkeCycli = 100;
    return;
  }
  u_varia::CyclusSlaap = static_cast<uint16_t>(GetalTussen(U_basis::GeefItem(1, rest, "|"), 0, 65535, 1));
  const int64_t elke = Getal(U_basis::GeefItem(2, rest, "|")).value_or(100);
  // Only the low eight bits are kept, as the field is one byte wide.
  u_varia::SlaapElkeCycli = static_cast<uint8_t>(elke & 0xFF);
}

// Shows a message of the program body; it also goes to the log (and so to
// stderr), so that it is read where no one sees the box.
void Meld(const std::string& tekst) {
  platform::LogRegel(tekst);
  platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing, platform::mbOK);
}

}  // namespace

// Must run before LeesOpdrachtregel, which changes only what an argument names; a second run in
// the same process would otherwise inherit the flags of the first.
void ZetStandaardOpties() {
  u_varia::ToonSplash = true;
  u_varia::TestModus = false;
  u_varia::TesterModus = false;
  u_varia::GeenMinMem = true;
  u_varia::OptieDatabaseDir.clear();
  u_varia::CommAantal = 0;
  u_varia::SelCheckNood = 250;
  u_varia::NetwerkModus = false;
  u_varia::DinLogAll = false;
  u_varia::ZelfdeSave = false;
  u_varia::Zet2x = false;
  u_varia::CyclusMin = 500;
  u_varia::CyclusMax = 800;
  u_varia::CyclusSlaap = 1;
  u_varia::SlaapElkeCycli = 25;
  u_varia::CrashOptie = false;
  u_varia::HerstelModus = false;
  u_varia::LnFuncties = true;
  u_varia::StandOptie = false;
  u_varia::DinCorr = false;
  u_varia::MasSimBezet = false;
  u_varia::BasisDirSleutel = "basisdir";
  u_varia::OptieWdq.clear();
  u_varia::IbTc = false;
  u_varia::IbInLoco = false;
  u_varia::LnGeenCts = false;
  u_varia::IbSleep = 0;
  u_varia::HerstelBestand.clear();
}

void LeesOpdrachtregel(const std::vector<std::string>& Argumenten) {
  for (const std::string& argument : Argumenten) {
    // The value of a name option keeps its letter case: folder names are
    // compared as the file system compares them.
    const std::string getrimd = platform::Trim(argument);
    const std::string a = platform::KleineLetters(getrimd);
    std::string rest;
    // Cuts the value from the trimmed text at the length of the prefix, while the option itself
    // was recognised in the lower-case copy: "/DataBase=Mijn" gives "Mijn".
    auto origineel = [&](const char* prefix) { return getrimd.substr(std::string(prefix).size()); };
    if (a == "/nosplash") {
      u_varia::ToonSplash = false;
    } else if (a == "/test") {
      u_varia::TestModus = true;
    } else if (a == "/tester") {
      u_varia::TesterModus = true;
    } else if (a == "/minmem") {
      u_varia::GeenMinMem = false;
    } else if (PrefixOptie(a, "/database=", rest)) {
      u_varia::OptieDatabaseDir = origineel("/database=").substr(0, 999);
    } else if (PrefixOptie(a, "/comm=", rest)) {
      u_varia::CommAantal = static_cast<uint8_t>(GetalTussen(rest, 0, 255, 0));
    } else if (PrefixOptie(a, "/selchecknood=", rest)) {
      int64_t w = Getal(rest).value_or(0);
      // Text that is no number counts as 0 here, not as the default 250; values above 1000 become
      // 1000.
      u_varia::SelCheckNood = static_cast<int>(w > 1000 ? 1000 : w);
    } else if (a == "/netwerk") {
      u_varia::NetwerkModus = true;
    } else if (a == "/dinlogall") {
      u_varia::DinLogAll = true;
    } else if (a == "/zelfdesave") {
      u_varia::ZelfdeSave = true;
    } else if (a == "/zet2x") {
      u_varia::Zet2x = true;
    } else if (BeginMet(a, "/minmaxcyclus=")) {
      MinMaxCyclus(a.substr(std::string("/minmaxcyclus=").size()));
    } else if (PrefixOptie(a, "/wait=", rest)) {
      Wait(rest);
    } else if (a == "/crash") {
      u_varia::CrashOptie = true;
    } else if (a == "/herstel") {
      u_varia::HerstelModus = true;
    } else if (a == "/notlnfuncties") {
      u_varia::LnFuncties = false;
    } else if (a == "/stand") {
      u_varia::StandOptie = true;
    } else if (a == "/dincorr") {
      u_varia::DinCorr = true;
    } else if (a == "/massimbezet") {
      u_varia::MasSimBezet = true;
    } else if (a == "/dbver") {
      // Adds to the key rather than replacing it, so it relies on ZetStandaardOpties having put
      // back "basisdir".
      u_varia::BasisDirSleutel += U_basis::GeefVersie("", 6);
    } else if (PrefixOptie(a, "/wdq=", rest)) {
      u_varia::OptieWdq = origineel("/wdq=").substr(0, 99);
    } else if (a == "/ibtc") {
      u_varia::IbTc = true;
    } else if (a == "/ibinloco") {
      u_varia::IbInLoco = true;
    } else if (a == "/lngeencts") {
      u_varia::LnGeenCts = true;
    } else if (PrefixOptie(a, "/ibsleep=", rest)) {
      std::optional<int64_t> w = Getal(rest);
      // Above 50 becomes 50; 0, a negative number or no number leaves the setting as it was.
      if (w && *w >= 1) u_varia::IbSleep = static_cast<uint8_t>(*w > 50 ? 50 : *w);
    } else if (!a.empty() && a[0] != '/' && a.size() > 4 && a.compare(a.size() - 4, 4, ".bck") == 0) {
      u_varia::HerstelBestand = a;
    }
  }
}

// ---- Single instance ----

TInstantieSloten::TInstantieSloten(std::string Map) : map_(platform::MetSlash(Map)) {}

TInstantieSloten::~TInstantieSloten() {
  // The companion's lock first, then the program's.
  wdqSlot_.reset();
  slot_.reset();
}

// One call takes at most one of the two locks, since the first needs OptieWdq empty and the second
// needs it filled. A network copy with its own database and no OptieWdq takes none and succeeds.
bool TInstantieSloten::Neem(std::string& Melding) {
  auto neem = [this](const char* naam) -> std::unique_ptr<QLockFile> {
    auto slot = std::make_unique<QLockFile>(QString::fromStdString(map_ + naam));
    // Only a lock whose process is gone is stale, however old its file is.
    slot->setStaleLockTime(0);
    // A timeout of 0 makes the attempt return at once, so a second copy is refused without
    // waiting.
    if (!slot->tryLock(0)) return nullptr;
    return slot;
  };
  const bool eigenNetwerkDatabase = u_varia::NetwerkModus && !u_varia::OptieDatabaseDir.empty();
  if (!eigenNetwerkDatabase && u_varia::OptieWdq.empty()) {
    slot_ = neem(kSlotNaam);
    if (!slot_) {
      Melding = "Het programma Zorvalen is reeds actief";
      return false;
    }
  }
  if (!u_varia::OptieWdq.empty()) {
    wdqSlot_ = neem(kWdqSlotNaam);
    if (!wdqSlot_) {
      slot_.reset();
      Melding = "Het programma Zorvalen voor WDQ is reeds actief";
      return false;
    }
  }
  return true;
}

// ---- The windows ----

void ZetMdiMaker(TMdiMaker Maker) { MdiMaker() = std::move(Maker); }
void ZetVoortgangMaker(TVoortgangMaker Maker) { VoortgangMaker() = std::move(Maker); }

// Needs the application object to exist, as that becomes the parent of the translator. Until the
// load succeeds the unique_ptr owns it, so a failed load leaves nothing behind; release() then
// hands it over to the application.
QTranslator* LaadQtVertaling() {
  if (!QCoreApplication::instance()) return nullptr;
  auto vertaling = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!vertaling->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return nullptr;
  QCoreApplication::installTranslator(vertaling.get());
  return vertaling.release();
}

// FormCreate has already run when the progress window is made, so creation code of the main window
// cannot count on that window being there.
TVensters MaakVensters() {
  TVensters v;
  v.Mdi = MdiMaker() ? MdiMaker()() : std::make_unique<u_f_mdi::Tf_mdi>();
  v.Mdi->FormCreate(v.Mdi.get());
  if (VoortgangMaker()) {
    v.Voortgang = VoortgangMaker()();
  } else {
    // The one progress window of the run; it stays hidden until a long
    // operation shows it.
    auto perc = std::make_unique<u_f_perc::Tf_perc>();
    // Set only for the standard window; a maker of one's own has to do this itself if f_perc is
    // needed. Ownership goes to v.Voortgang.
    u_f_perc::f_perc = perc.get();
    v.Voortgang = std::move(perc);
  }
  return v;
}

int Programma(const QStringList& Argumenten) {
  ZetStandaardOpties();
  LaadQtVertaling();
  std::vector<std::string> argumenten;
  for (qsizetype i = 1; i < Argumenten.size(); ++i) argumenten.push_back(platform::NaarAnsi(Argumenten[i]));
  LeesOpdrachtregel(argumenten);

  const std::string dataMap = U_basis::BepaalDataMap();
  // The lock files are placed in this folder, so it has to exist before Neem is called.
  U_basis::MaakMap(dataMap);
  // Declared before the windows, so on a normal return the lock is given up only after they are
  // gone.
  TInstantieSloten sloten(dataMap);
  std::string melding;
  if (!sloten.Neem(melding)) {
    Meld(melding);
    // A second copy ends with exit code 0, before any window is made.
    return 0;
  }

  QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvalen "));
  TVensters vensters = MaakVensters();
  vensters.Mdi->show();
  const int code = QApplication::exec();
  // The progress window goes first, then the main window runs its own closing code, and only then
  // is it decided whether that window may be deleted.
  vensters.Voortgang.reset();
  vensters.Mdi->FormDestroy(vensters.Mdi.get());
  if (vensters.Mdi->ModelVastgehouden()) {
    // The control thread may still call into the model: the window and its
    // model stay as they are, and the process ends without tearing anything
    // down that the thread could reach.
    (void)vensters.Mdi.release();
    // _Exit runs no destructors and need not flush streams, hence the flush by hand. The lock file
    // stays behind too; the next start sees that its process is gone and takes it over.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  vensters.Mdi.reset();
  return code;
}

}  // namespace u_programma
