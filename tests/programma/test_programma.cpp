// The program itself, started as a process: offscreen, with a temporary home
// folder, so that its data folder and its lock are the test's own. Messages
// that the program shows modally also go to its stderr.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <string>
#include <sys/time.h>
#include <utime.h>

#include "tijdelijkemap.h"

namespace {

constexpr const char* kWeigering = "Het programma Zorvalen is reeds actief";

class Programma : public ::testing::Test {
 protected:
  testhulp::TijdelijkeMap thuis;

  std::string DataMap() const { return thuis.Pad() + ".local/share/morvakin/zorvalen/"; }
  // The lock of a normal copy in the program's data folder.
  std::string Slot() const { return DataMap() + "ToviZorv"; }

  void Start(QProcess& p, const QStringList& argumenten) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(thuis.Pad()));
    env.insert("XDG_DATA_HOME", QString::fromStdString(thuis.Pad() + ".local/share"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(thuis.Pad() + ".config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(ZORV_PROGRAMMA, argumenten);
    ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
  }

  // The process id the lock file names (0 when there is none).
  qint64 SlotHouder() const {
    QFile f(QString::fromStdString(Slot()));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readLine().trimmed().toLongLong();
  }

  // Waits, at most Ms, until the lock belongs to the process.
  bool WachtOpSlot(const QProcess& p, int ms = 20000) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (SlotHouder() == p.processId()) return true;
      if (p.state() != QProcess::Running) return false;
      QThread::msleep(20);
    }
    return false;
  }

  // A copy that must be refused: it ends by itself with exit code 0.
  void VerwachtWeigering(const char* waarom) {
    SCOPED_TRACE(waarom);
    QProcess tweede;
    ASSERT_NO_FATAL_FAILURE(Start(tweede, {}));
    ASSERT_TRUE(tweede.waitForFinished(20000));
    EXPECT_EQ(tweede.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tweede.exitCode(), 0);
    EXPECT_TRUE(tweede.readAllStandardError().contains(kWeigering));
  }

  // Reads the process's stderr until it holds the text, at most Ms.
  static bool WachtOpMelding(QProcess& p, const char* tekst, QByteArray& gelezen, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      p.waitForReadyRead(100);
      gelezen += p.readAllStandardError();
      if (gelezen.contains(tekst)) return true;
      if (p.state() != QProcess::Running) return false;
    }
    return false;
  }

  static void Stop(QProcess& p) {
    p.kill();
    p.waitForFinished(10000);
  }
};

TEST_F(Programma, ASecondCopyIsRefusedWhateverTheAgeOfTheLockUntilTheFirstIsGone) {
  QProcess eerste;
  ASSERT_NO_FATAL_FAILURE(Start(eerste, {}));
  ASSERT_TRUE(WachtOpSlot(eerste)) << eerste.readAllStandardError().toStdString();

  VerwachtWeigering("the first copy runs");

  // Older than Qt's default stale time of 30 s: still held.
  struct timeval nu {};
  gettimeofday(&nu, nullptr);
  struct utimbuf oud {};
  oud.actime = oud.modtime = nu.tv_sec - 3600;
  ASSERT_EQ(utime(Slot().c_str(), &oud), 0);
  VerwachtWeigering("the lock file is an hour old");

  // A network copy with its own database runs beside the first.
  QProcess netwerk;
  ASSERT_NO_FATAL_FAILURE(Start(netwerk, {"/netwerk", "/database=Demo"}));
  EXPECT_FALSE(netwerk.waitForFinished(1500)) << netwerk.readAllStandardError().toStdString();
  EXPECT_FALSE(netwerk.readAllStandardError().contains(kWeigering));
  Stop(netwerk);

  // Killed, the first copy leaves its lock file behind; the next start takes it over.
  eerste.kill();
  ASSERT_TRUE(eerste.waitForFinished(10000));
  QProcess daarna;
  ASSERT_NO_FATAL_FAILURE(Start(daarna, {}));
  EXPECT_TRUE(WachtOpSlot(daarna)) << daarna.readAllStandardError().toStdString();
  EXPECT_FALSE(daarna.readAllStandardError().contains(kWeigering));
  VerwachtWeigering("the copy started after the kill runs");
  Stop(daarna);
}

// Killed while trains stood on the layout, the program is started again: it
// is not refused, and since the state of a normal close is missing it offers
// the crash-protection file.
TEST_F(Programma, AfterAKillTheNextStartOffersTheCrashRestore) {
  const std::string demo = DataMap() + "DemoDB/";
  QProcess eerste;
  ASSERT_NO_FATAL_FAILURE(Start(eerste, {}));
  ASSERT_TRUE(WachtOpSlot(eerste)) << eerste.readAllStandardError().toStdString();
  // The first start restores the demo's shipped state and then removes it.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 20000 && (!QFile::exists(QString::fromStdString(demo + "zord.dba")) ||
                                 QFile::exists(QString::fromStdString(demo + "save.txt"))))
    QThread::msleep(20);
  ASSERT_FALSE(QFile::exists(QString::fromStdString(demo + "save.txt")))
      << eerste.readAllStandardError().toStdString();
  // What the running program keeps in its crash-protection file for a train.
  {
    QFile locr(QString::fromStdString(demo + "locr.dba"));
    ASSERT_TRUE(locr.open(QIODevice::WriteOnly | QIODevice::Truncate));
    locr.write("<1>\t1\t1\t1\t0\t0\t0\t-1\t\t0\t0\t\t\t-1\t0\t\r\n");
  }
  eerste.kill();
  ASSERT_TRUE(eerste.waitForFinished(10000));

  QProcess daarna;
  ASSERT_NO_FATAL_FAILURE(Start(daarna, {}));
  QByteArray gelezen;
  EXPECT_TRUE(WachtOpMelding(daarna, "De vorige keer is Zorvalen niet juist afgesloten", gelezen))
      << gelezen.toStdString();
  EXPECT_FALSE(gelezen.contains(kWeigering));
  Stop(daarna);
}

}  // namespace
