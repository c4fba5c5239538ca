/*
 * Plays the server side of a message protocol over local TCP, so a test can script what clients
 * receive and inspect what they sent. Arriving bytes go into a buffer per client, are cut into
 * messages there, recorded in Ontvangen and then handled as a greeting, a block list or something
 * to relay. Replies go through Stuur and StuurRuw, which look the client up by number in clients_
 * and silently drop data for a number that isn't there.
 */
#include "nepnetwerk.h"

#include <algorithm>
#include <charconv>

#include "u_varnet.h"

TNepNetwerk::TNepNetwerk() {
  connect(&server_, &QTcpServer::newConnection, this, [this] { NieuweClient(); });
  Luister();
}

TNepNetwerk::~TNepNetwerk() {
  // Disconnecting first keeps abort() from triggering the disconnected handler, which would erase
  // from clients_ during this loop.
  for (auto& [pc, s] : clients_) {
    s->disconnect(this);
    s->abort();
    delete s;
  }
}

bool TNepNetwerk::Luister() {
  // poort_ is 0 on the first call, so the system picks a free port; later calls reuse the port
  // stored then.
  const bool ok = server_.listen(QHostAddress::LocalHost, poort_);
  if (ok) poort_ = server_.serverPort();
  return ok;
}

void TNepNetwerk::StopLuisteren() { server_.close(); }

void TNepNetwerk::NieuweClient() {
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    const int pc = volgende_++;
    ++verbindingen_;
    // Takes the socket away from server_, which would otherwise delete it as its child; from here
    // clients_ owns it.
    s->setParent(nullptr);
    clients_[pc] = s;
    connect(s, &QTcpSocket::readyRead, this, [this, pc] { Lees(pc); });
    connect(s, &QTcpSocket::disconnected, this, [this, pc] {
      auto it = clients_.find(pc);
      if (it == clients_.end()) return;
      it->second->deleteLater();
      clients_.erase(it);
    });
  }
}

void TNepNetwerk::Lees(int Pc) {
  auto it = clients_.find(Pc);
  if (it == clients_.end()) return;
  const QByteArray b = it->second->readAll();
  std::string& buf = buffers_[Pc];
  buf.append(b.constData(), static_cast<std::size_t>(b.size()));
  std::string bericht;
  // One read may hold several messages or only part of one; an unfinished rest stays in buf for
  // the next read.
  while (u_varnet::NeemBericht(buf, bericht) == u_varnet::TNeem::Genomen) {
    const uint8_t code = static_cast<uint8_t>(bericht[0]);
    const std::string data = bericht.substr(1);
    Ontvangen.push_back({Pc, code, data});
    Verwerk(Pc, code, data);
    // Handling a message can write to sockets and so lose this client; the rest of its input is
    // then left alone.
    if (clients_.find(Pc) == clients_.end()) return;
  }
}

void TNepNetwerk::Verwerk(int Pc, uint8_t Code, const std::string& Data) {
  if (Code == 0 && Begroeten) {
    Stuur(Pc, 0, "");
    for (auto [code, vlag] : Rechten) Stuur(Pc, code, std::string(1, static_cast<char>(vlag)));
    return;
  }
  if (Code == 10 && Data.size() >= 4) {
    const int id = u_varnet::DecodeerWoord(Data.substr(0, 2));
    if (id == 0)
      netwerkBlokken_[Pc].clear();  // the start of a new list
    else
      netwerkBlokken_[Pc].push_back(id);
    return;
  }
  if (Doorsturen && ((Code >= 20 && Code <= 35) || Code == 13 || Code == 14 || (Code >= 41 && Code <= 66)))
    Relay(Pc, Code, Data);
}

void TNepNetwerk::Relay(int Van, uint8_t Code, const std::string& Data) {
  // Where the addressee's number stands in a hand-over message.
  std::size_t pos = std::string::npos;
  switch (Code) {
    case 20: pos = 26; break;
    case 24: pos = 6; break;
    case 33: pos = 22; break;
    case 34: pos = 3; break;
    case 35: pos = 122; break;
    case 21: case 22: case 23: case 25: case 26: case 27: case 28: case 29: case 30: pos = 2; break;
    default: break;
  }
  // Bytes 24 and 25 hold the block id; the sender's number is appended from byte 26, where a reply
  // finds it.
  if (Code == 20 && Data.size() == 26) {
    // As the program sends it: the addressee is the PC of the block.
    const int blok = u_varnet::DecodeerWoord(Data.substr(24, 2));
    for (auto& [pc, blokken] : netwerkBlokken_)
      if (pc != Van && std::find(blokken.begin(), blokken.end(), blok) != blokken.end()) {
        Stuur(pc, Code, Data + std::to_string(Van));
        return;
      }
    return;
  }
  if (Code == 31 && Data.size() >= 4) {
    const int naar = u_varnet::DecodeerWoord(Data.substr(2, 2));
    Stuur(naar, Code, Data.substr(0, 2) + u_varnet::CodeerWoord(Van) + Data.substr(4));
    return;
  }
  // Codes without a position, such as 13 or 41, and data too short to reach the number end up
  // here.
  if (pos == std::string::npos || Data.size() < pos) {
    // Everyone else.
    std::vector<int> anderen;
    for (auto& [pc, s] : clients_)
      if (pc != Van) anderen.push_back(pc);
    // Sends from a copy of the numbers, because a send that drops a client would change clients_
    // under the loop.
    for (int pc : anderen) Stuur(pc, Code, Data);
    return;
  }
  int naar = 0;
  const std::string n = Data.substr(pos);
  std::from_chars(n.data(), n.data() + n.size(), naar);
  // With code 24 from PC 1, six bytes plus "2" reach PC 2 as the same six bytes plus "1". Without
  // digits naar stays 0, which no client has, so nothing is sent.
  Stuur(naar, Code, Data.substr(0, pos) + std::to_string(Van));
}

std::vector<TNepNetwerk::TFrame> TNepNetwerk::Van(uint8_t Code, int Pc) const {
  std::vector<TFrame> uit;
  for (const TFrame& f : Ontvangen)
    if (f.Code == Code && (Pc == 0 || f.Pc == Pc)) uit.push_back(f);
  return uit;
}

std::vector<uint8_t> TNepNetwerk::Codes(int Pc) const {
  std::vector<uint8_t> uit;
  for (const TFrame& f : Ontvangen)
    if (Pc == 0 || f.Pc == Pc) uit.push_back(f.Code);
  return uit;
}

void TNepNetwerk::Stuur(int Pc, int Code, const std::string& Data) { StuurRuw(Pc, u_varnet::MaakBericht(Code, Data)); }

void TNepNetwerk::StuurRuw(int Pc, const std::string& Bytes) {
  auto it = clients_.find(Pc);
  if (it == clients_.end()) return;
  it->second->write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  it->second->flush();
}

void TNepNetwerk::Sluit(int Pc) {
  auto it = clients_.find(Pc);
  if (it == clients_.end()) return;
  QTcpSocket* s = it->second;
  // Removed before closing, so later sends to this number do nothing.
  clients_.erase(it);
  s->disconnect(this);
  s->disconnectFromHost();
  s->deleteLater();
}
