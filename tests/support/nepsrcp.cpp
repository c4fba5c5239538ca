#include "nepsrcp.h"

#include <stdexcept>

namespace stationtest {

namespace {
bool SrcpNepBegintMet(const std::string& tekst, const std::string& begin) {
  return tekst.compare(0, begin.size(), begin) == 0;
}
std::vector<std::string> SrcpNepWoorden(const std::string& regel) {
  std::vector<std::string> w;
  std::size_t i = 0;
  while (i < regel.size()) {
    while (i < regel.size() && regel[i] == ' ') ++i;
    const std::size_t b = i;
    while (i < regel.size() && regel[i] != ' ') ++i;
    if (i > b) w.push_back(regel.substr(b, i - b));
  }
  return w;
}
}  // namespace

TNepSrcp::TNepSrcp(TGroet groet) : groet_(groet) {
  if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("TNepSrcp: listen mislukt");
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { NieuweVerbinding(); });
}

TNepSrcp::~TNepSrcp() {
  server_.close();
  Verbreek();
}

std::vector<std::string> TNepSrcp::Neem() {
  std::vector<std::string> r;
  for (std::size_t i = genomen_; i < Ontvangen.size(); ++i) r.push_back(Ontvangen[i].substr(2));
  genomen_ = Ontvangen.size();
  return r;
}

bool TNepSrcp::HeeftOntvangen(const std::string& regel) const {
  for (const std::string& r : Ontvangen)
    if (r.substr(2) == regel) return true;
  return false;
}

void TNepSrcp::Stuur(const std::string& bytes, bool info) {
  QTcpSocket* s = info ? InfoKant() : cmd_;
  if (!s) return;
  s->write(bytes.data(), static_cast<qint64>(bytes.size()));
  s->flush();
}

void TNepSrcp::Verbreek() {
  for (QTcpSocket** s : {&info_, &cmd_}) {
    if (!*s) continue;
    QTcpSocket* weg = *s;
    *s = nullptr;
    buffers_.erase(weg);
    weg->disconnect();
    weg->abort();
    weg->deleteLater();
  }
}

void TNepSrcp::NieuweVerbinding() {
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    ++aantalVerbindingen_;
    const bool alsInfo = groet_ == TGroet::V08 && cmd_ != nullptr && info_ == nullptr;
    if (alsInfo) {
      info_ = s;
    } else {
      if (cmd_) {
        // A new command session replaces the old one and its information session.
        Verbreek();
      }
      cmd_ = s;
    }
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Lees(s); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
      if (cmd_ == s) cmd_ = nullptr;
      if (info_ == s) info_ = nullptr;
      buffers_.erase(s);
      s->deleteLater();
    });
    switch (groet_) {
      case TGroet::V07:
        Schrijf(s, "DDW V 0.7.3; SRCP 0.7");
        break;
      case TGroet::V08:
        Schrijf(s, "DDW V 0.8.2; SRCP 0.8.2");
        Schrijf(s, alsInfo ? "Server information: informatiesessie" : "Server information: opdrachtsessie");
        break;
      case TGroet::GeenDDW:
        Schrijf(s, "SRCPSERVER V 0.8.3; SRCP 0.8.3");
        Schrijf(s, "Server information: opdrachtsessie");
        break;
    }
  }
}

void TNepSrcp::Schrijf(QTcpSocket* s, const std::string& regel) {
  const std::string tekst = "1000000000.000 " + regel + "\n";
  s->write(tekst.data(), static_cast<qint64>(tekst.size()));
  s->flush();
}

void TNepSrcp::Lees(QTcpSocket* s) {
  std::string& buffer = buffers_[s];
  buffer += s->readAll().toStdString();
  std::size_t lf;
  while ((lf = buffer.find('\n')) != std::string::npos) {
    std::string regel = buffer.substr(0, lf);
    buffer.erase(0, lf + 1);
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    Ontvangen.push_back(std::string(s == info_ ? "I:" : "C:") + regel);
    if (!Stil) Beantwoord(s, regel);
    // An answer may have dropped the connection.
    if (buffers_.find(s) == buffers_.end()) return;
  }
}

void TNepSrcp::Beantwoord(QTcpSocket* s, const std::string& opdracht) {
  for (auto& [prefix, antwoorden] : Script) {
    if (antwoorden.empty() || !SrcpNepBegintMet(opdracht, prefix)) continue;
    const std::string a = antwoorden.front();
    antwoorden.pop_front();
    if (!a.empty()) Schrijf(s, a);
    return;
  }
  const std::vector<std::string> w = SrcpNepWoorden(opdracht);
  auto woord = [&w](std::size_t n) { return n < w.size() ? w[n] : std::string(); };
  if (SrcpNepBegintMet(opdracht, "SET PROTOCOL")) {
    Schrijf(s, "201 OK PROTOCOL SRCP");
  } else if (SrcpNepBegintMet(opdracht, "SET CONNECTIONMODE")) {
    Schrijf(s, "202 OK CONNECTIONMODE");
  } else if (opdracht == "GO") {
    Schrijf(s, "200 OK GO " + std::to_string(aantalVerbindingen_));
  } else if (SrcpNepBegintMet(opdracht, "SET 1 POWER ")) {
    Schrijf(s, "200 OK");
    if (QTcpSocket* i = InfoKant()) Schrijf(i, "100 INFO 1 POWER " + woord(3));
  } else if ((SrcpNepBegintMet(opdracht, "SET 5 GA ") || SrcpNepBegintMet(opdracht, "SET 6 GA ")) && w.size() >= 6) {
    Schrijf(s, "200 OK");
    if (QTcpSocket* i = InfoKant()) Schrijf(i, "100 INFO " + woord(1) + " GA " + woord(3) + " " + woord(4) + " 0");
  } else if (SrcpNepBegintMet(opdracht, "GET 8 FB ") && w.size() == 4) {
    int n = 0;
    try {
      n = std::stoi(woord(3));
    } catch (...) {
    }
    const auto it = Contacten.find(n);
    Schrijf(s, "100 INFO 8 FB " + woord(3) + " " + std::to_string(it == Contacten.end() ? 0 : it->second));
  } else if (SrcpNepBegintMet(opdracht, "INIT ") || SrcpNepBegintMet(opdracht, "TERM ") ||
             SrcpNepBegintMet(opdracht, "SET ")) {
    Schrijf(s, "200 OK");
  } else {
    Schrijf(s, "410 ERROR unknown command");
  }
}

}  // namespace stationtest
