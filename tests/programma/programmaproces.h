// A copy of the program run as a process by a test, and a client of its
// locomotive info service.
//
// The copies run offscreen (or on an X server of their own), so the
// operator's hand is a keyboard: Qt's evdev keyboard input reads key events
// from a named pipe in /dev/shm that the test writes. Every wait has a
// deadline; nothing here measures time.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cstdint>
#include <fcntl.h>
#include <csignal>
#include <functional>
#include <linux/input.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// Runs the test's own events (the server, the info clients) until Klaar
// holds or Ms of real time passed.
inline bool NpWacht(const std::function<bool()>& Klaar, int Ms) {
  QElapsedTimer t;
  t.start();
  while (!Klaar() && t.elapsed() < Ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return Klaar();
}

// A free port on 127.0.0.1 for a program's info service.
inline quint16 NpVrijePoort() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  return s.serverPort();
}

// One copy of the program with its keyboard.
class TNpProgramma {
 public:
  TNpProgramma(const std::string& Thuis, const std::string& Database) : database_(Database) {
    toetsen_ = "/dev/shm/zorv_toetsen_" + std::to_string(::getpid()) + "_" + Database;
    ::unlink(toetsen_.c_str());
    if (::mkfifo(toetsen_.c_str(), 0600) == 0)
      // Held open for writing, so that the program never reads an end.
      schrijver_ = ::open(toetsen_.c_str(), O_RDWR | O_NONBLOCK);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(Thuis));
    env.insert("XDG_DATA_HOME", QString::fromStdString(Thuis + ".local/share"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(Thuis + ".config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QT_QPA_EVDEV_KEYBOARD_PARAMETERS");
    env.insert("QT_QPA_GENERIC_PLUGINS", QString::fromStdString("evdevkeyboard:" + toetsen_));
    proces_.setProcessEnvironment(env);
    proces_.setProcessChannelMode(QProcess::SeparateChannels);
  }
  ~TNpProgramma() {
    if (proces_.state() != QProcess::NotRunning) Dood();
    if (schrijver_ >= 0) ::close(schrijver_);
    ::unlink(toetsen_.c_str());
  }
  bool HeeftToetsenbord() const { return schrijver_ >= 0; }
  bool Start() {
    proces_.start(ZORV_PROGRAMMA, {"/netwerk", "/test", QString::fromStdString("/database=" + database_)});
    return proces_.waitForStarted(10000);
  }
  // Started with other arguments than a network copy's. With OpXServer the
  // program runs on an X server of its own (xvfb-run), so that its message
  // boxes are real windows that wait for the keyboard.
  bool Start(const QStringList& Argumenten, bool OpXServer = false) {
    opXServer_ = OpXServer;
    if (OpXServer) {
      QProcessEnvironment env = proces_.processEnvironment();
      env.insert("QT_QPA_PLATFORM", "xcb");
      proces_.setProcessEnvironment(env);
      proces_.start("xvfb-run", QStringList{"-a", "-s", "-screen 0 1280x1024x24", ZORV_PROGRAMMA} + Argumenten);
    } else {
      proces_.start(ZORV_PROGRAMMA, Argumenten);
    }
    return proces_.waitForStarted(10000);
  }
  bool Loopt() const { return proces_.state() == QProcess::Running; }
  // Ended by itself with exit code 0.
  bool NetjesGeeindigd() const {
    return proces_.state() == QProcess::NotRunning && proces_.exitStatus() == QProcess::NormalExit &&
           proces_.exitCode() == 0;
  }
  // Ends the process as a crash would (SIGKILL): nothing of it runs on.
  // On an X server the program is a child of xvfb-run, which then ends its
  // X server and itself.
  bool Dood() {
    if (opXServer_ && proces_.state() != QProcess::NotRunning) {
      // While the program has not started yet, its X server goes instead.
      std::vector<pid_t> kinderen = Kinderen(true);
      if (kinderen.empty()) kinderen = Kinderen(false);
      for (pid_t k : kinderen) ::kill(k, SIGKILL);
      if (proces_.waitForFinished(10000)) return true;
    }
    proces_.kill();
    return proces_.waitForFinished(10000);
  }
  // The key pressed and let go, with Alt held when Alt is set; then a short
  // real-time pause, so that a menu that opens is there for the next key.
  void Druk(unsigned short Code, bool Alt = false) {
    if (Alt) Toets(KEY_LEFTALT, 1);
    Toets(Code, 1);
    Toets(Code, 0);
    if (Alt) Toets(KEY_LEFTALT, 0);
    NpWacht([] { return false; }, 300);
  }
  // What the program wrote to stderr (its messages and log lines).
  std::string Uitvoer() {
    uitvoer_ += proces_.readAllStandardError().toStdString();
    return uitvoer_;
  }
  // Alt+N, then A: "&Netwerk" / "&Actief".
  void KlikNetwerkActief() {
    Toets(KEY_LEFTALT, 1);
    Toets(KEY_N, 1);
    Toets(KEY_N, 0);
    Toets(KEY_LEFTALT, 0);
    NpWacht([] { return false; }, 300);  // the menu opens
    Toets(KEY_A, 1);
    Toets(KEY_A, 0);
  }

 private:
  void Toets(unsigned short Code, int Waarde) {
    input_event e[2] {};
    e[0].type = EV_KEY;
    e[0].code = Code;
    e[0].value = Waarde;
    e[1].type = EV_SYN;
    e[1].code = SYN_REPORT;
    const ssize_t n = ::write(schrijver_, e, sizeof e);
    (void)n;
    NpWacht([] { return false; }, 30);
  }
  // The processes xvfb-run started (only the program's with AlleenProgramma).
  std::vector<pid_t> Kinderen(bool AlleenProgramma) const {
    std::vector<pid_t> uit;
    const QString eigen = QFileInfo(QStringLiteral(ZORV_PROGRAMMA)).canonicalFilePath();
    for (const QString& naam : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      bool getal = false;
      const pid_t pid = naam.toInt(&getal);
      if (!getal) continue;
      QFile stat(QStringLiteral("/proc/") + naam + QStringLiteral("/stat"));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      // "pid (name) state ppid ...": the name may hold spaces.
      const QByteArray regel = stat.readAll();
      const QList<QByteArray> na = regel.mid(regel.lastIndexOf(')') + 2).split(' ');
      if (na.size() < 2 || na[1].toLongLong() != proces_.processId()) continue;
      if (!AlleenProgramma ||
          QFileInfo(QStringLiteral("/proc/") + naam + QStringLiteral("/exe")).canonicalFilePath() == eigen)
        uit.push_back(pid);
    }
    return uit;
  }
  bool opXServer_ = false;
  std::string database_;
  std::string toetsen_;
  int schrijver_ = -1;
  QProcess proces_;
  std::string uitvoer_;
};

// A client of a program's info service: the records it received, in order.
class TNpInfo {
 public:
  struct TStand {
    std::string adres, blok, route;
  };
  bool Verbind(quint16 Poort, int Ms) {
    return NpWacht(
        [&] {
          if (socket_.state() == QAbstractSocket::ConnectedState) return true;
          if (socket_.state() == QAbstractSocket::UnconnectedState) socket_.connectToHost(QHostAddress::LocalHost, Poort);
          socket_.waitForConnected(100);
          // Tried again and again on a port nobody listens on yet, a socket
          // can end up connected to itself.
          if (socket_.state() == QAbstractSocket::ConnectedState && socket_.localPort() == socket_.peerPort())
            socket_.abort();
          return socket_.state() == QAbstractSocket::ConnectedState;
        },
        Ms);
  }
  // Reads what came; a record is its length byte and five texts ending in ESC.
  const std::vector<TStand>& Standen() {
    const QByteArray b = socket_.readAll();
    buffer_.append(b.constData(), static_cast<std::size_t>(b.size()));
    while (!buffer_.empty()) {
      const std::size_t lengte = static_cast<uint8_t>(buffer_[0]);
      if (lengte == 0 || buffer_.size() < lengte) break;
      std::vector<std::string> delen;
      std::string deel;
      for (std::size_t i = 1; i < lengte; ++i) {
        if (buffer_[i] == '\x1b') {
          delen.push_back(deel);
          deel.clear();
        } else {
          deel += buffer_[i];
        }
      }
      buffer_.erase(0, lengte);
      if (delen.size() == 5) standen_.push_back({delen[0], delen[1], delen[4]});
    }
    return standen_;
  }
  // Asks for the full picture.
  void VraagStand() {
    socket_.write("stand");
    socket_.flush();
  }
  // Whether the loco at Adres was ever reported in Blok.
  bool Gemeld(int Adres, const std::string& Blok) {
    for (const TStand& s : Standen())
      if (s.adres == std::to_string(Adres) && s.blok == Blok) return true;
    return false;
  }
  // The last block reported for the loco at Adres ("" when none yet).
  std::string Blok(int Adres) {
    std::string blok;
    for (const TStand& s : Standen())
      if (s.adres == std::to_string(Adres)) blok = s.blok;
    return blok;
  }

 private:
  QTcpSocket socket_;
  std::string buffer_;
  std::vector<TStand> standen_;
};
