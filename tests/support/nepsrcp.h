#pragma once
// A scripted SRCP server on 127.0.0.1 (an ephemeral port), run by the test's
// own event loop: pump it with SrcpWachtOp.
//
// Greetings: "DDW V 0.7.3" (one connection carries everything), "DDW V 0.8.2"
// (the first connection is the command session, the next one the
// information session; both greet with a "Server information:" line), or a
// greeting without "DDW".
//
// Standard answers (each line begins with a time value):
//   SET PROTOCOL ...          201 OK PROTOCOL SRCP
//   SET CONNECTIONMODE ...    202 OK CONNECTIONMODE
//   GO                        200 OK GO <session>
//   SET 1 POWER ON|OFF        200 OK, then "100 INFO 1 POWER ON|OFF" on the
//                             information side
//   SET 5|6 GA a p v d        200 OK, then "100 INFO <bus> GA a p 0"
//   GET 8 FB n                100 INFO 8 FB n <Contacten[n]>
//   INIT, TERM, SET (other)   200 OK
//   anything else             410 ERROR unknown command
// Script[prefix] overrides the answer of the next command that begins with
// prefix (one entry used per command; an empty entry answers nothing).
// Misbehaviour: Stil (no answers at all), Stuur (any bytes: half lines,
// rubbish, over-long lines), Verbreek (every connection dropped).
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace stationtest {

// Runs the event loop until the condition holds or maxMs of real time passed.
inline bool SrcpWachtOp(const std::function<bool()>& voorwaarde, int maxMs = 3000) {
  const auto tot = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (!voorwaarde()) {
    if (std::chrono::steady_clock::now() >= tot) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

class TNepSrcp {
 public:
  enum class TGroet { V07, V08, GeenDDW };

  explicit TNepSrcp(TGroet groet);
  ~TNepSrcp();
  TNepSrcp(const TNepSrcp&) = delete;
  TNepSrcp& operator=(const TNepSrcp&) = delete;

  quint16 Poort() const { return server_.serverPort(); }

  // The commands received, "C:" or "I:" (information session) + the line.
  std::vector<std::string> Ontvangen;
  // The received commands without the session mark, since the last Neem.
  std::vector<std::string> Neem();
  bool HeeftOntvangen(const std::string& regel) const;

  std::map<std::string, std::deque<std::string>> Script;
  std::map<int, int> Contacten;  // feedback contact -> value
  bool Stil = false;

  // Bytes to the command (or information) session as they stand.
  void Stuur(const std::string& bytes, bool info = false);
  // A line with a time value in front, and a line feed behind.
  void StuurRegel(const std::string& regel, bool info = false) { Stuur("1000000000.000 " + regel + "\n", info); }
  // Every connection is dropped.
  void Verbreek();
  int AantalVerbindingen() const { return aantalVerbindingen_; }
  bool InfoVerbonden() const { return info_ != nullptr; }

 private:
  void NieuweVerbinding();
  void Lees(QTcpSocket* s);
  void Beantwoord(QTcpSocket* s, const std::string& opdracht);
  void Schrijf(QTcpSocket* s, const std::string& regel);
  // Where information reports go: the information session, or the command
  // session of a 0.7 server.
  QTcpSocket* InfoKant() { return info_ ? info_ : cmd_; }

  TGroet groet_;
  QTcpServer server_;
  QTcpSocket* cmd_ = nullptr;
  QTcpSocket* info_ = nullptr;
  std::map<QTcpSocket*, std::string> buffers_;
  int aantalVerbindingen_ = 0;
  std::size_t genomen_ = 0;
};

}  // namespace stationtest
