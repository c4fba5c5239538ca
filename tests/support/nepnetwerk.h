#pragma once
// A scripted network server on 127.0.0.1 (ephemeral port) for the tests of
// the network client: it numbers its clients 1, 2, ... in the order they
// connect, answers a greeting with code 0 and the rights it was given,
// relays the hand-over messages to the PC their number names (putting the
// sender's number in its place, as the real server does) and records every
// frame it receives. A hand-over request (20) names no PC: it goes to
// another PC that announced the block it is for (code 10).
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TNepNetwerk : public QObject {
 public:
  struct TFrame {
    int Pc = 0;
    uint8_t Code = 0;
    std::string Data;
  };
  TNepNetwerk();
  ~TNepNetwerk() override;
  quint16 Poort() const { return poort_; }
  // Stops listening (a client then gets "refused") and starts again on the
  // same port.
  void StopLuisteren();
  bool Luister();

  bool Begroeten = true;             // answer code 0 with code 0
  std::map<int, uint8_t> Rechten;    // codes 5..8 and their flag, sent after code 0
  bool Doorsturen = true;            // relay codes 13, 14, 20..35 and 41..66

  std::vector<TFrame> Ontvangen;     // every frame, in order of arrival
  int AantalClients() const { return static_cast<int>(clients_.size()); }
  int AantalVerbindingen() const { return verbindingen_; }
  // Frames of one code (of one PC when Pc is not 0).
  std::vector<TFrame> Van(uint8_t Code, int Pc = 0) const;
  std::vector<uint8_t> Codes(int Pc = 0) const;
  void Stuur(int Pc, int Code, const std::string& Data);
  void StuurRuw(int Pc, const std::string& Bytes);
  void Sluit(int Pc);

 private:
  void NieuweClient();
  void Lees(int Pc);
  void Verwerk(int Pc, uint8_t Code, const std::string& Data);
  void Relay(int Van, uint8_t Code, const std::string& Data);
  QTcpServer server_;
  quint16 poort_ = 0;
  std::map<int, QTcpSocket*> clients_;
  std::map<int, std::string> buffers_;
  std::map<int, std::vector<int>> netwerkBlokken_;  // per PC, the block ids of its code 10
  int volgende_ = 1;
  int verbindingen_ = 0;
};
