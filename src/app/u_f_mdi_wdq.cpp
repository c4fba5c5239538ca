// The WDQ companion: the list of the model-car databases to choose from, the
// question whether the companion runs (read from its single-instance lock
// without taking it) and its start as a second copy of this program
// (Tf_mdi::TWdqStart).
#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

#include "U_basis.h"
#include "u_f_mdi_onderdelen.h"
#include "ansi.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_mdi.h"
#include "u_f_mdi_wdq.h"
#include "u_programma.h"
#include "u_varia.h"

namespace u_varia {
std::string WdqDatabases = "N.v.t.";
}  // namespace u_varia

namespace u_f_mdi {

namespace {

bool WdqBegintMet(const std::string& Tekst, const char* Voorvoegsel) {
  return Tekst.rfind(Voorvoegsel, 0) == 0;
}

}  // namespace

void Tf_mdi::ZoekWdqDatabases() {
  u_varia::WdqDatabases = "N.v.t.";
  std::vector<std::string> namen;
  U_basis::LeesMapInhoud(u_varia::BasisDir, false, namen);
  for (const std::string& naam : namen) {
    const std::string pad = platform::ZoekInMap(U_basis::GeefDatabaseMap(naam, false), "zorv.ini");
    if (!platform::BestaatBestand(pad)) continue;
    platform::TIniFile ini(pad);
    if (ini.ReadBool("Instellingen", "autoappl", false)) u_varia::WdqDatabases += "," + naam;
  }
}

bool Tf_mdi::TWdqStart::IsSlotBezet(const std::string& Map, const std::string& Naam) {
  // Only read: taking the lock, even for a moment, could turn a companion
  // that starts just then away.
  QLockFile slot(platform::NaarQString(platform::MetSlash(Map) + Naam));
  qint64 pid = 0;
  QString host, programma;
  if (!slot.getLockInfo(&pid, &host, &programma)) return false;
  if (pid <= 0) return false;
  if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool Tf_mdi::TWdqStart::IsWdqActief() { return IsSlotBezet(U_basis::BepaalDataMap(), u_programma::kWdqSlotNaam); }

std::vector<std::string> Tf_mdi::TWdqStart::WdqParameters(const std::string& Naam, const std::vector<std::string>& Eigen) {
  std::vector<std::string> parameters{"/wdq=" + Naam};
  for (const std::string& p : Eigen) {
    const std::string getrimd = platform::Trim(p);
    const std::string klein = platform::KleineLetters(getrimd);
    if (WdqBegintMet(klein, "/database") || WdqBegintMet(klein, "/schijf") || WdqBegintMet(klein, "/netwerk"))
      continue;
    parameters.push_back(getrimd);
  }
  return parameters;
}

std::vector<std::string> Tf_mdi::TWdqStart::EigenParameters() {
  std::vector<std::string> eigen;
  const QStringList argumenten = QCoreApplication::arguments();
  for (qsizetype i = 1; i < argumenten.size(); ++i) eigen.push_back(platform::NaarAnsi(argumenten[i]));
  return eigen;
}

bool Tf_mdi::TWdqStart::StartProces(const std::string& Programma, const std::vector<std::string>& Parameters) {
  QStringList lijst;
  for (const std::string& p : Parameters) lijst << platform::NaarQString(p);
  return QProcess::startDetached(platform::NaarQString(Programma), lijst);
}

void Tf_mdi::TWdqStart::StartWdq() {
  if (u_varia::WdqDatabaseNaam.empty() || IsWdqActief()) return;
  // Each parameter stays one argument: "/wdq=Mijn dorp" is not split.
  const std::vector<std::string> parameters = WdqParameters(u_varia::WdqDatabaseNaam, EigenParameters());
  const std::string programma = platform::NaarAnsi(QCoreApplication::applicationFilePath());
  if (!StartProces(programma, parameters))
    mdi_.SchrijfLog(64, "StartWdq: " + programma + " kan niet worden gestart");
}

void Tf_mdi::StartWdq() { onderdelen_->wdq_->StartWdq(); }

void Tf_mdi::ZetWdqStart(std::unique_ptr<TWdqStart> Start) { onderdelen_->wdq_ = std::move(Start); }

}  // namespace u_f_mdi
