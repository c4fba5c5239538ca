#pragma once
// A scripted peer of the crossing link on 127.0.0.1: it listens (ephemeral
// port) for the program's client, or connects to the program's server, as
// often as the test asks. Every connection ("side") is numbered 1, 2, ... in
// the order it came; the peer records every frame it receives per side and
// sends frames or raw bytes on the side the test names.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "u_varnet.h"

class TNepKruising : public QObject {
 public:
  struct TFrame {
    int Kant = 0;
    uint8_t Code = 0;
    std::string Data;
  };

  ~TNepKruising() override {
    for (auto& [kant, s] : kanten_) {
      s->blockSignals(true);
      s->abort();
      delete s;
    }
  }

  // A port nobody listens on (found by listening on port 0 once).
  static quint16 VrijePoort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
  }

  // As the server of the link.
  bool Luister(quint16 Poort = 0) {
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) Neem(s);
    });
    return server_.listen(QHostAddress::LocalHost, Poort);
  }
  quint16 Poort() const { return server_.serverPort(); }
  void StopLuisteren() { server_.close(); }

  // As a client of the program's server: the new side's number, or 0 when
  // the connection did not come up.
  int Verbind(quint16 Poort, const QHostAddress& Adres = QHostAddress(QHostAddress::LocalHost)) {
    auto* s = new QTcpSocket;
    s->connectToHost(Adres, Poort);
    if (!s->waitForConnected(3000)) {
      delete s;
      return 0;
    }
    return Neem(s);
  }

  int AantalKanten() const { return volgende_ - 1; }
  bool IsOpen(int Kant) const {
    auto it = kanten_.find(Kant);
    return it != kanten_.end() && it->second->state() == QAbstractSocket::ConnectedState;
  }
  void Stuur(int Kant, int Code, const std::string& Data) { StuurRuw(Kant, u_varnet::MaakBericht(Code, Data)); }
  void StuurRuw(int Kant, const std::string& Bytes) {
    auto it = kanten_.find(Kant);
    if (it == kanten_.end()) return;
    it->second->write(Bytes.data(), static_cast<qint64>(Bytes.size()));
    it->second->flush();
  }
  void Sluit(int Kant) {
    auto it = kanten_.find(Kant);
    if (it != kanten_.end()) it->second->disconnectFromHost();
  }
  // Frames of one code (of one side when Kant is not 0).
  std::vector<TFrame> Van(uint8_t Code, int Kant = 0) const {
    std::vector<TFrame> uit;
    for (const TFrame& f : Ontvangen)
      if (f.Code == Code && (Kant == 0 || f.Kant == Kant)) uit.push_back(f);
    return uit;
  }

  std::vector<TFrame> Ontvangen;

 private:
  int Neem(QTcpSocket* s) {
    const int kant = volgende_++;
    kanten_[kant] = s;
    QObject::connect(s, &QTcpSocket::readyRead, this, [this, kant] { Lees(kant); });
    return kant;
  }
  void Lees(int Kant) {
    QTcpSocket* s = kanten_[Kant];
    const QByteArray nieuw = s->readAll();
    std::string& buffer = buffers_[Kant];
    buffer.append(nieuw.constData(), static_cast<std::size_t>(nieuw.size()));
    std::string bericht;
    while (u_varnet::NeemBericht(buffer, bericht) == u_varnet::TNeem::Genomen)
      Ontvangen.push_back({Kant, static_cast<uint8_t>(bericht[0]), bericht.substr(1)});
  }

  QTcpServer server_;
  std::map<int, QTcpSocket*> kanten_;
  std::map<int, std::string> buffers_;
  int volgende_ = 1;
};
