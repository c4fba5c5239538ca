#include "verbinding.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>
#include <cerrno>
#include <cstdlib>

#include <poll.h>

namespace platform {

std::string ApparaatPad(const std::string& poortNaam) {
  if (!poortNaam.empty() && poortNaam[0] == '/') return poortNaam;
  if (poortNaam.size() > 3 && (poortNaam.compare(0, 3, "com") == 0 || poortNaam.compare(0, 3, "COM") == 0)) {
    const std::string nummer = poortNaam.substr(3);
    // At most three digits, so stoi cannot overflow; "com1234" and "com1a" are returned as they
    // stand.
    bool cijfers = nummer.size() <= 3;
    for (char c : nummer) cijfers = cijfers && c >= '0' && c <= '9';
    if (cijfers) {
      const int n = std::stoi(nummer);
      // A variable that is set but empty counts as not set. "com0" has no default device, so
      // without a variable the name itself is returned.
      if (const char* pad = std::getenv(("ZORV_COM" + std::to_string(n)).c_str()); pad && *pad) return pad;
      if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
    }
  }
  return poortNaam;
}

namespace {

// What a serial port and a TCP socket share: blocking reads and writes with
// deadlines on a QIODevice, the hand-over of "bytes arrived" outside any
// operation, and the kept error of a broken link.
class TApparaatVerbinding : public TVerbinding {
 public:
  bool IsOpen() const override { return open_; }

  std::size_t Schrijf(const std::string& bytes, int maxWachtMs) override {
    // Comes before the test for an empty string, so even an empty write raises a kept error.
    Bewerking b(*this);
    if (bytes.empty()) return 0;
    if (apparaat_.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) Breek();
    QDeadlineTimer deadline(maxWachtMs);
    while (apparaat_.bytesToWrite() > 0 && !deadline.hasExpired()) {
      // False means a time-out or an error. ControleerFout raises only for a broken link; after a
      // time-out the loop just ends.
      if (!apparaat_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        ControleerFout();
        break;
      }
    }
    const qint64 over = apparaat_.bytesToWrite();
    if (over > 0) LaatSchrijfRestVallen();
    return bytes.size() - static_cast<std::size_t>(over);
  }

  std::string Lees(std::size_t aantal, int maxWachtMs) override {
    Bewerking b(*this);
    // One deadline covers all rounds of the loop: if 3 of 5 bytes arrive after 40 of 100 ms, the
    // rest get at most 60 ms more.
    QDeadlineTimer deadline(maxWachtMs);
    while (static_cast<std::size_t>(apparaat_.bytesAvailable()) < aantal) {
      const qint64 rest = deadline.remainingTime();
      if (rest <= 0) break;
      if (!apparaat_.waitForReadyRead(static_cast<int>(rest))) {
        NoteerFout();
        break;
      }
    }
    // A link that broke while waiting still hands over what came before; the
    // next operation raises.
    const QByteArray data = apparaat_.read(static_cast<qint64>(aantal));
    // The guard has already raised any older error, so this one arose during this read. A plain
    // time-out without bytes returns an empty string.
    if (data.isEmpty() && !fout_.empty()) throw EVerbindingsFout(fout_);
    return data.toStdString();
  }

  std::size_t Wachtend() override {
    Bewerking b(*this);
    // A wait of 0 ms lets Qt take in bytes the system already holds without running the event
    // loop. False is normal when nothing new came, hence the check for a real error.
    if (!apparaat_.waitForReadyRead(0)) ControleerFout();
    return static_cast<std::size_t>(apparaat_.bytesAvailable());
  }

 protected:
  // The device is a member of the derived class: it exists only once that
  // class's constructor runs, which then calls Koppel.
  explicit TApparaatVerbinding(QIODevice& apparaat) : apparaat_(apparaat) {}

  void Koppel() {
    QObject::connect(&apparaat_, &QIODevice::readyRead, &apparaat_, [this] {
      // Qt also emits readyRead from inside the blocking waits. Calling OnOntvangen there would
      // let a handler take bytes that the running read is waiting for.
      if (bezig_) {
        uitgesteld_ = true;
        return;
      }
      MeldOntvangst();
    });
  }

  // The error text when the device reports a broken link, else empty (a
  // time-out or an unsupported line request is no error of the link).
  virtual std::string FataleFout() = 0;
  virtual void WisFout() = 0;
  virtual void LaatSchrijfRestVallen() = 0;

  // Called by the device's error signal.
  void FoutGemeld() {
    // While Open is still busy open_ is false, so a failed attempt is reported by its exception
    // alone. After that only the first error counts.
    if (!open_ || !fout_.empty()) return;
    const std::string tekst = FataleFout();
    if (tekst.empty()) return;
    fout_ = tekst;
    // During an operation OnFout stays silent, because the error is raised to the caller of an
    // operation instead.
    if (!bezig_ && OnFout) OnFout(fout_);
  }

  // Keeps the device's error when it broke the link and resets its state.
  void NoteerFout() {
    // The text must be fetched before WisFout, which may erase the error it is derived from.
    const std::string tekst = FataleFout();
    if (!tekst.empty() && fout_.empty()) fout_ = tekst;
    WisFout();
  }

  void ControleerFout() {
    NoteerFout();
    if (!fout_.empty()) throw EVerbindingsFout(fout_);
  }

  [[noreturn]] void Breek() {
    NoteerFout();
    // A refused write must raise even when FataleFout sees no broken link, so the device's own
    // text is used then.
    if (fout_.empty()) fout_ = apparaat_.errorString().toStdString();
    throw EVerbindingsFout(fout_);
  }

  // Every operation: raises the kept error, and holds back the "bytes
  // arrived" report until the operation is over.
  struct Bewerking {
    explicit Bewerking(TApparaatVerbinding& v) : v_(v) {
      // All three checks come before bezig_ is set: when a constructor throws, its destructor does
      // not run, and the link would stay busy for good.
      if (!v_.open_) throw EVerbindingsFout("De verbinding is niet open");
      if (!v_.fout_.empty()) throw EVerbindingsFout(v_.fout_);
      if (!v_.apparaat_.isOpen()) {
        v_.fout_ = "De verbinding is verbroken";
        throw EVerbindingsFout(v_.fout_);
      }
      // Only the outermost operation clears bezig_; a nested one leaves it set for the operation
      // around it.
      buiten_ = !v_.bezig_;
      v_.bezig_ = true;
    }
    ~Bewerking() {
      if (!buiten_) return;
      v_.bezig_ = false;
      if (v_.uitgesteld_) {
        v_.uitgesteld_ = false;
        TApparaatVerbinding* v = &v_;
        // Queued, so that OnOntvangen runs from the event loop and not inside this destructor.
        // Bound to the device, so the call lapses when the device is destroyed.
        QMetaObject::invokeMethod(&v_.apparaat_, [v] { v->MeldOntvangst(); }, Qt::QueuedConnection);
      }
    }
    TApparaatVerbinding& v_;
    bool buiten_ = false;
  };

  void MeldOntvangst() {
    // Checked again here, because a queued report can arrive after the link was closed or after
    // the bytes were read.
    if (!open_ || bezig_ || !OnOntvangen) return;
    if (!fout_.empty() || apparaat_.bytesAvailable() <= 0) return;
    // This runs from a Qt signal or the event loop, which an exception must not pass through.
    try {
      OnOntvangen();
    } catch (const EVerbindingsFout& e) {
      // Kept: the next operation of the program raises it.
      if (fout_.empty()) fout_ = e.what();
      if (OnFout) OnFout(fout_);
    }
  }

  QIODevice& apparaat_;
  bool open_ = false;
  bool bezig_ = false;
  bool uitgesteld_ = false;
  // Empty as long as no broken link has been noted; once set, operations raise it until Sluit
  // clears it.
  std::string fout_;
};

class TSerieleVerbinding final : public TApparaatVerbinding {
 public:
  TSerieleVerbinding() : TApparaatVerbinding(poort_) {
    Koppel();
    QObject::connect(&poort_, &QSerialPort::errorOccurred, &poort_, [this](QSerialPort::SerialPortError) { FoutGemeld(); });
    // QSerialPort has no signal for a CTS change, so the line is polled every 50 ms; a pulse that
    // falls between two polls goes unnoticed.
    ctsTimer_.setInterval(50);
    QObject::connect(&ctsTimer_, &QTimer::timeout, &poort_, [this] {
      if (!open_ || bezig_ || !OnCTSVerandering || !fout_.empty()) return;
      const bool cts = CTS();
      if (cts != laatsteCts_) {
        // Stored before the call, so a poll that runs while the handler is busy does not report
        // the same change twice.
        laatsteCts_ = cts;
        OnCTSVerandering(cts);
      }
    });
  }
  ~TSerieleVerbinding() override { Sluit(); }

  void Open() override {
    if (open_) return;
    fout_.clear();
    poort_.setPortName(QString::fromStdString(ApparaatPad(Instellingen.Poort)));
    if (!poort_.open(QIODevice::ReadWrite)) {
      // Copied first, because clearError also resets the text.
      const std::string tekst = poort_.errorString().toStdString();
      poort_.clearError();
      throw EVerbindingsFout(tekst);
    }
    // Must be set before CTS is asked, which answers true for a closed port. That first state is
    // the baseline, so the timer reports only later changes.
    open_ = true;
    ZetPoort();
    laatsteCts_ = CTS();
    ctsTimer_.start();
  }

  void Sluit() override {
    ctsTimer_.stop();
    if (poort_.isOpen()) poort_.close();
    poort_.clearError();
    open_ = false;
    fout_.clear();
    uitgesteld_ = false;
  }

  void PasToe() override {
    if (open_) ZetPoort();
  }

  void WisBuffers(bool invoer, bool uitvoer) override {
    Bewerking b(*this);
    if (invoer) {
      // Takes in the bytes still held by the system first, and raises if the line turns out to be
      // broken.
      if (!poort_.waitForReadyRead(0)) ControleerFout();
      poort_.clear(QSerialPort::Input);
    }
    if (uitvoer) poort_.clear(QSerialPort::Output);
    poort_.clearError();
  }

  void ZetDTR(bool aan) override {
    // A request on a closed port is dropped, not remembered; Open sets DTR from
    // Instellingen.DtrAan.
    if (!open_) return;
    poort_.setDataTerminalReady(aan);
    poort_.clearError();
  }
  void ZetBreak(bool aan) override {
    if (!open_) return;
    poort_.setBreakEnabled(aan);
    poort_.clearError();
  }
  // A port without modem lines (a pseudo-terminal) counts as clear to send.
  bool CTS() override {
    // A closed port also counts as clear to send.
    if (!open_) return true;
    const QSerialPort::PinoutSignals lijnen = poort_.pinoutSignals();
    if (poort_.error() != QSerialPort::NoError) {
      poort_.clearError();
      return true;
    }
    return (lijnen & QSerialPort::ClearToSendSignal) != 0;
  }
  bool ZendenGehouden() override { return open_ && Instellingen.HardwareHandshake && !CTS(); }

 protected:
  std::string FataleFout() override {
    const QSerialPort::SerialPortError e = poort_.error();
    // A read that finds nothing after the port was reported readable (the
    // bytes were taken by a read in between, while Qt's read notice was
    // still pending) is reported as a read error with whatever errno was
    // left, or as a resource error for "try again"; only a line that really
    // hung up makes either fatal.
    if ((e == QSerialPort::ReadError || e == QSerialPort::ResourceError) && !Opgehangen()) return {};
    // Other errors, such as a time-out or an unsupported operation, give an empty text and so
    // leave the link usable.
    if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError ||
        e == QSerialPort::PermissionError || e == QSerialPort::DeviceNotFoundError)
      return poort_.errorString().toStdString();
    return {};
  }
  // The device reports a hang-up or an error on its descriptor.
  bool Opgehangen() {
    const int fd = static_cast<int>(poort_.handle());
    // Without a descriptor there is no line left to ask, so it counts as hung up.
    if (fd < 0) return true;
    pollfd p{fd, POLLIN, 0};
    // Waits 0 ms, so it only looks at the present state. An interrupted poll proves nothing and
    // does not count as a hang-up.
    if (::poll(&p, 1, 0) < 0) return errno != EINTR;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }
  void WisFout() override { poort_.clearError(); }
  // Bytes that missed the deadline are discarded, or they would still go out ahead of the next
  // command.
  void LaatSchrijfRestVallen() override { poort_.clear(QSerialPort::Output); }

 private:
  void ZetPoort() {
    const TVerbindingsInstellingen& i = Instellingen;
    poort_.setBaudRate(i.Baud);
    poort_.setDataBits(static_cast<QSerialPort::DataBits>(i.DataBits));
    // Any value other than 2 gives one stop bit.
    poort_.setStopBits(i.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    poort_.setParity(i.Pariteit == TPariteit::Oneven ? QSerialPort::OddParity
                     : i.Pariteit == TPariteit::Even ? QSerialPort::EvenParity
                                                     : QSerialPort::NoParity);
    // Either setting turns on RTS/CTS flow control, but only HardwareHandshake makes
    // ZendenGehouden report a held transmitter.
    poort_.setFlowControl(i.HardwareHandshake || i.RtsHandshake ? QSerialPort::HardwareControl
                                                                 : QSerialPort::NoFlowControl);
    poort_.setDataTerminalReady(i.DtrAan);
    // A setting the device refuses must not be taken for a broken link later.
    poort_.clearError();
  }

  QSerialPort poort_;
  QTimer ctsTimer_;
  bool laatsteCts_ = true;
};

class TTcpVerbinding final : public TApparaatVerbinding {
 public:
  TTcpVerbinding() : TApparaatVerbinding(socket_) {
    Koppel();
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError) { FoutGemeld(); });
  }
  ~TTcpVerbinding() override { Sluit(); }

  void Open() override {
    if (open_) return;
    fout_.clear();
    bool ok = false;
    const int poort = QString::fromStdString(Instellingen.TcpPoort).toInt(&ok);
    // Checked before the cast to 16 bits, which would turn 70000 into port 4464.
    if (!ok || poort <= 0 || poort > 65535) throw EVerbindingsFout("Ongeldige poort: " + Instellingen.TcpPoort);
    socket_.connectToHost(QString::fromStdString(Instellingen.Host), static_cast<quint16>(poort));
    // Blocks the caller for at most kVerbindMs; the text is saved before abort resets the socket.
    if (!socket_.waitForConnected(kVerbindMs)) {
      const std::string tekst = socket_.errorString().toStdString();
      socket_.abort();
      throw EVerbindingsFout(tekst);
    }
    open_ = true;
  }

  void Sluit() override {
    // abort drops unsent bytes and closes at once, where a normal disconnect would wait for them
    // to be written.
    socket_.abort();
    open_ = false;
    fout_.clear();
    uitgesteld_ = false;
  }

  void WisBuffers(bool invoer, bool) override {
    Bewerking b(*this);
    if (invoer) {
      if (!socket_.waitForReadyRead(0)) ControleerFout();
      socket_.readAll();
    }
  }
  void ZetDTR(bool) override {}
  void ZetBreak(bool) override {}
  bool CTS() override { return true; }
  bool ZendenGehouden() override { return false; }

 protected:
  std::string FataleFout() override {
    // The state decides, not the error code: after a time-out the socket is still connected, so
    // the link is not broken. That is also why WisFout has nothing to clear here.
    if (socket_.state() == QAbstractSocket::ConnectedState) return {};
    return socket_.error() == QAbstractSocket::UnknownSocketError ? std::string("De verbinding is verbroken")
                                                                   : socket_.errorString().toStdString();
  }
  void WisFout() override {}
  void LaatSchrijfRestVallen() override {}

 private:
  static constexpr int kVerbindMs = 3000;
  QTcpSocket socket_;
};

}  // namespace

std::unique_ptr<TVerbinding> MaakVerbinding(TVerbindingSoort soort) {
  if (soort == TVerbindingSoort::Tcp) return std::make_unique<TTcpVerbinding>();
  return std::make_unique<TSerieleVerbinding>();
}

// ---- Stand-in ----

void TNepVerbinding::Open() {
  if (open_) return;
  // Comes after the test for an open link, so OpenFout does not affect a link that is already
  // open. A failed attempt is neither counted nor recorded as "OPEN".
  if (!OpenFout.empty()) throw EVerbindingsFout(OpenFout);
  open_ = true;
  fout_.clear();
  ++AantalKeerGeopend;
  Lijn("OPEN");
}

void TNepVerbinding::Sluit() {
  if (open_) Lijn("DICHT");
  open_ = false;
  fout_.clear();
}

void TNepVerbinding::Controleer() const {
  // The same rule as in Bewerking: a closed link and a broken one both raise, with the closed one
  // tested first.
  if (!open_) throw EVerbindingsFout("De verbinding is niet open");
  if (!fout_.empty()) throw EVerbindingsFout(fout_);
}

std::size_t TNepVerbinding::Schrijf(const std::string& bytes, int) {
  Controleer();
  Geschreven += bytes;
  Schrijfacties.push_back(bytes);
  // The answer is ready for the next Lees, but OnOntvangen is not called for it; only Ontvang does
  // that.
  if (Antwoorder) Invoer += Antwoorder(bytes);
  return bytes.size();
}

std::string TNepVerbinding::Lees(std::size_t aantal, int maxWachtMs) {
  Controleer();
  Leesacties.emplace_back(aantal, maxWachtMs);
  // Never waits; the deadline is only recorded. With "abc" waiting, a read of 5 returns "abc" at
  // once and leaves Invoer empty.
  const std::string deel = Invoer.substr(0, aantal);
  Invoer.erase(0, deel.size());
  return deel;
}

std::size_t TNepVerbinding::Wachtend() {
  Controleer();
  return Invoer.size();
}

void TNepVerbinding::WisBuffers(bool invoer, bool) {
  Controleer();
  if (invoer) Invoer.clear();
}

// Recorded on a closed link too, unlike the serial port, which ignores the request then.
void TNepVerbinding::ZetDTR(bool aan) { Lijn(aan ? "DTR1" : "DTR0"); }
void TNepVerbinding::ZetBreak(bool aan) { Lijn(aan ? "BRK1" : "BRK0"); }
bool TNepVerbinding::CTS() { return Cts; }
bool TNepVerbinding::ZendenGehouden() {
  return open_ && (Gehouden || (Instellingen.HardwareHandshake && !Cts));
}

void TNepVerbinding::Ontvang(const std::string& bytes) {
  // On a closed link the bytes are kept without a report, and Open does not clear them.
  Invoer += bytes;
  if (open_ && OnOntvangen) OnOntvangen();
}

void TNepVerbinding::ZetCts(bool aan) {
  if (Cts == aan) return;
  Cts = aan;
  if (open_ && OnCTSVerandering) OnCTSVerandering(aan);
}

void TNepVerbinding::Breek(const std::string& tekst) {
  // open_ stays true, so the broken link still counts as open. The text is set before OnFout, so a
  // handler that uses the link already gets the error.
  fout_ = tekst;
  if (OnFout) OnFout(tekst);
}

void TNepVerbinding::Lijn(const std::string& tekst) {
  // Stored first, so OnLijn finds the change already in Lijnen.
  Lijnen.push_back(tekst);
  if (OnLijn) OnLijn(tekst);
}

int SocketFoutCode(int QtFout) {
  switch (static_cast<QAbstractSocket::SocketError>(QtFout)) {
    case QAbstractSocket::ConnectionRefusedError: return 10061;
    case QAbstractSocket::SocketTimeoutError: return 10060;
    case QAbstractSocket::HostNotFoundError: return 11001;
    case QAbstractSocket::NetworkError: return 10050;
    case QAbstractSocket::SocketAccessError: return 10013;
    case QAbstractSocket::SocketResourceError: return 10055;
    case QAbstractSocket::AddressInUseError: return 10048;
    // A connection closed by the peer is Qt's number 1 and gives 10001; the unknown error, -1,
    // gives 9999.
    default: return 10000 + QtFout;
  }
}

}  // namespace platform
