#pragma once
// The link to a command station or feedback interface: one interface for a
// serial port, a TCP connection and a scripted stand-in for tests, so every
// protocol is written once against it.
//
// Every read has a deadline: Lees waits at most the given number of
// milliseconds. An I/O error of an open link (the device vanished, the peer
// dropped the connection, a write failed) raises EVerbindingsFout from that
// operation and from every later one until the owner closes the link; an
// error seen while no operation runs is kept and raised by the next one.
// A broken link keeps counting as open, so a command is never dropped as if
// the link had been closed on purpose.
//
// Serial port names: "com" followed by a number n is the device
// /dev/ttyS<n-1>, unless the environment variable ZORV_COM<n> holds another
// device path (for a USB adapter, "ZORV_COM3=/dev/ttyUSB0"); a name that
// begins with "/" is used as it stands. See ApparaatPad.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An I/O error of a link that was open.
struct EVerbindingsFout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class TPariteit : uint8_t { Geen, Oneven, Even };

// Time-outs of a serial port in milliseconds. A read of n bytes may take
// LeesConstante + n * LeesVermenigvuldiger, a write of n bytes
// SchrijfConstante + n * SchrijfVermenigvuldiger. LeesInterval is the pause
// between two bytes of one reply; it is kept for the protocols and does not
// shorten a read here.
struct TPoortTijden {
  int LeesInterval = 200;
  int LeesVermenigvuldiger = 250;
  int LeesConstante = 150;
  int SchrijfVermenigvuldiger = 750;
  int SchrijfConstante = 100;
  int LeesDeadline(std::size_t aantal) const {
    return LeesConstante + static_cast<int>(aantal) * LeesVermenigvuldiger;
  }
  int SchrijfDeadline(std::size_t aantal) const {
    return SchrijfConstante + static_cast<int>(aantal) * SchrijfVermenigvuldiger;
  }
};

// The settings of a link. A serial port reads the first group, a TCP
// connection Host and TcpPoort.
struct TVerbindingsInstellingen {
  std::string Poort;             // "com1", ... or a device path
  int Baud = 9600;
  int DataBits = 8;
  int StopBits = 2;              // 1 or 2
  TPariteit Pariteit = TPariteit::Geen;
  bool PariteitControle = false;
  bool HardwareHandshake = false;  // CTS holds the transmitter
  bool DtrAan = false;             // DTR raised while the port is open
  bool RtsHandshake = false;
  int InBuffer = 1024;
  int UitBuffer = 1024;
  TPoortTijden Tijden;

  std::string Host;
  std::string TcpPoort;
};

class TVerbinding {
 public:
  virtual ~TVerbinding() = default;
  TVerbinding(const TVerbinding&) = delete;
  TVerbinding& operator=(const TVerbinding&) = delete;

  TVerbindingsInstellingen Instellingen;

  // Opens with the settings; a failure raises EVerbindingsFout with the
  // system's error text.
  virtual void Open() = 0;
  // Closes; never raises. Forgets a kept error.
  virtual void Sluit() = 0;
  virtual bool IsOpen() const = 0;
  // Applies changed settings to an open link (a closed one reads them at Open).
  virtual void PasToe() {}

  // Writes the bytes; returns how many went out within the deadline.
  virtual std::size_t Schrijf(const std::string& bytes, int maxWachtMs) = 0;
  // Reads up to aantal bytes, waiting at most maxWachtMs for them.
  virtual std::string Lees(std::size_t aantal, int maxWachtMs) = 0;
  // Bytes received and not yet read.
  virtual std::size_t Wachtend() = 0;
  virtual void WisBuffers(bool invoer, bool uitvoer) = 0;

  // Modem lines (a TCP connection has none: CTS is always clear to send).
  virtual void ZetDTR(bool aan) = 0;
  virtual void ZetBreak(bool aan) = 0;
  virtual bool CTS() = 0;
  // The transmitter is held because CTS is low under hardware handshake.
  virtual bool ZendenGehouden() = 0;

  // Bytes arrived (raised on the main thread, outside any read of the link).
  std::function<void()> OnOntvangen;
  // The CTS line changed.
  std::function<void(bool)> OnCTSVerandering;
  // An I/O error seen outside an operation (the same error is raised by the
  // next operation).
  std::function<void(const std::string&)> OnFout;

 protected:
  TVerbinding() = default;
};

enum class TVerbindingSoort : uint8_t { Serieel, Tcp };

// A real link of the kind.
std::unique_ptr<TVerbinding> MaakVerbinding(TVerbindingSoort soort);

// The device path of a serial port name (see the top of this file).
std::string ApparaatPad(const std::string& poortNaam);

// Stand-in for tests: records what is written, answers from a script, and
// lets the test set the modem lines, bytes arriving and I/O errors.
class TNepVerbinding : public TVerbinding {
 public:
  TNepVerbinding() = default;

  void Open() override;
  void Sluit() override;
  bool IsOpen() const override { return open_; }
  std::size_t Schrijf(const std::string& bytes, int maxWachtMs) override;
  std::string Lees(std::size_t aantal, int maxWachtMs) override;
  std::size_t Wachtend() override;
  void WisBuffers(bool invoer, bool uitvoer) override;
  void ZetDTR(bool aan) override;
  void ZetBreak(bool aan) override;
  bool CTS() override;
  bool ZendenGehouden() override;

  // Everything written since the last clear, and the writes one by one.
  std::string Geschreven;
  std::vector<std::string> Schrijfacties;
  // Bytes waiting to be read.
  std::string Invoer;
  // Called for every write; its answer is appended to Invoer.
  std::function<std::string(const std::string&)> Antwoorder;
  // Line states; ZendenGehouden follows Cts under hardware handshake unless
  // Gehouden is set.
  bool Cts = true;
  bool Gehouden = false;
  // Line changes as text: "DTR1", "DTR0", "BRK1", "BRK0", "OPEN", "DICHT".
  std::vector<std::string> Lijnen;
  // Called with every line change, for a test that times them.
  std::function<void(const std::string&)> OnLijn;
  // The reads asked for, with their deadlines.
  std::vector<std::pair<std::size_t, int>> Leesacties;
  // When set, Open fails with this text.
  std::string OpenFout;
  int AantalKeerGeopend = 0;

  // Bytes arrive: appended to Invoer and reported through OnOntvangen.
  void Ontvang(const std::string& bytes);
  // Sets CTS and reports the change.
  void ZetCts(bool aan);
  // The link breaks: every operation raises until Sluit.
  void Breek(const std::string& tekst);

 private:
  void Controleer() const;
  void Lijn(const std::string& tekst);
  bool open_ = false;
  std::string fout_;
};

// A socket error of Qt (QAbstractSocket::SocketError) as the error number the
// network and crossing clients react to: refused 10061, time-out 10060, host
// not found 11001, a few others by their meaning, the rest 10000 + Qt's number.
int SocketFoutCode(int QtFout);

}  // namespace platform
