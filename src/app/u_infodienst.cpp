// The loco position info service: outside programs connect and receive a
// record for a loco whenever it enters or leaves a block, and the whole
// picture on connecting or when they send "stand".
//
// The service is a read-only report: it keeps listening on every address,
// holds at most kInfoMaxClients clients, reads and discards what they send
// and drops a client whose unsent output passes kInfoMaxUitvoer.
#include "u_infodienst.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QList>
#include <QVariant>
#include <algorithm>

#include "ToviKlok.h"
#include "ansi.h"
#include "u_f_klok.h"
#include "u_lok.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace u_infodienst {

namespace {

constexpr uint32_t kInfoLog = 256;
constexpr char kInfoEsc = 27;

std::string InfoClientTekst(const std::string& Adres) { return "Cli\xEBnt \"" + Adres + "\""; }

std::string InfoAdres(const QHostAddress& Adres) {
  bool v4 = false;
  const quint32 a = Adres.toIPv4Address(&v4);
  return platform::NaarAnsi((v4 ? QHostAddress(a) : Adres).toString());
}

}  // namespace

TInfoDienst::TInfoDienst(TInfoOmgeving& Omgeving, u_tcpverbinding::TVerbindingNummers& Nummers)
    : omgeving_(&Omgeving), nummers_(Nummers) {}

void TInfoDienst::Log(const std::string& Tekst) { omgeving_->SchrijfLog(kInfoLog, Tekst); }

std::string TInfoDienst::MaakLokStand(int Adres, int BlokNummer, const std::string& ModelTijd,
                                      const std::string& PcTijd, const std::string& Route) {
  std::string kop = std::to_string(Adres) + kInfoEsc + std::to_string(BlokNummer) + kInfoEsc + ModelTijd + kInfoEsc +
                    PcTijd + kInfoEsc;
  // The length byte counts the whole record: a long description is cut so
  // that the record stays within 255 bytes.
  const std::size_t ruimte = kop.size() + 2 < 255 ? 255 - kop.size() - 2 : 0;
  std::string record = kop + Route.substr(0, ruimte) + kInfoEsc;
  return std::string(1, static_cast<char>(record.size() + 1)) + record;
}

bool TInfoDienst::HeeftInfoPoort() { return u_varia::TcpPoortInfo != 0; }

void TInfoDienst::ZetInfoDienst() {
  const uint16_t poort = u_varia::TcpPoortInfo;
  if (poort == 0) {
    SluitInfoDienst();
    return;
  }
  if (TCPServerInfo && TCPServerInfo->isListening() && TCPServerInfo->serverPort() == poort) return;
  SluitInfoDienst();
  if (!TCPServerInfo) {
    TCPServerInfo = new QTcpServer(this);
    connect(TCPServerInfo, &QTcpServer::newConnection, this, [this] { TCPServerInfoAccept(); });
  }
  if (!TCPServerInfo->listen(QHostAddress::Any, poort))
    Log("Info: luisteren op poort " + std::to_string(poort) +
            " mislukt: " + platform::NaarAnsi(TCPServerInfo->errorString()));
}

void TInfoDienst::SluitInfoDienst() {
  for (auto& [nummer, c] : infoClients_) {
    c.Socket->blockSignals(true);
    c.Socket->abort();
    c.Socket->deleteLater();
  }
  infoClients_.clear();
  if (TCPServerInfo) TCPServerInfo->close();
}

std::vector<int> TInfoDienst::InfoClientNummers() const {
  std::vector<int> n;
  for (const auto& [nummer, c] : infoClients_) n.push_back(nummer);
  return n;
}

void TInfoDienst::TCPServerInfoAccept() {
  while (QTcpSocket* socket = TCPServerInfo->nextPendingConnection()) {
    const std::string adres = InfoAdres(socket->peerAddress());
    if (static_cast<int>(infoClients_.size()) >= kInfoMaxClients) {
      Log(InfoClientTekst(adres) + " geweigerd: al " + std::to_string(kInfoMaxClients) +
              " cli\xEBnten verbonden");
      socket->blockSignals(true);
      socket->abort();
      socket->deleteLater();
      continue;
    }
    const int nummer = nummers_.Nieuw();
    TTcpVerbinding& c = infoClients_[nummer];
    c.Nummer = nummer;
    c.Socket = socket;
    c.Adres = adres;
    connect(socket, &QTcpSocket::readyRead, this, [this, nummer] { TCPServerInfoData(nummer); });
    connect(socket, &QTcpSocket::disconnected, this, [this, nummer] { TCPServerInfoClose(nummer); });
    Log(InfoClientTekst(adres) + " meldt zich aan");
    StuurAlleLokStanden(nummer);
    // While a database loads its locos are not all there yet.
    if (omgeving_->IsBezigMetLaden()) OnthoudInfoClient(nummer);
  }
}

void TInfoDienst::TCPServerInfoData(int Client) {
  auto it = infoClients_.find(Client);
  if (it == infoClients_.end()) return;
  // Everything is read; only the one word means something.
  const QByteArray gelezen = it->second.Socket->readAll();
  const std::string tekst(gelezen.constData(), static_cast<std::size_t>(gelezen.size()));
  if (platform::KleineLettersAscii(tekst) != "stand") return;
  Log(InfoClientTekst(it->second.Adres) + " vraagt stand op");
  StuurAlleLokStanden(Client);
  if (omgeving_->IsBezigMetLaden()) OnthoudInfoClient(Client);
}

void TInfoDienst::OnthoudInfoClient(int Client) {
  if (std::find(InfoClientsNaLaden.begin(), InfoClientsNaLaden.end(), Client) == InfoClientsNaLaden.end())
    InfoClientsNaLaden.push_back(Client);
}

void TInfoDienst::StuurInfoNaLaden() {
  const std::vector<int> wachtend = std::move(InfoClientsNaLaden);
  InfoClientsNaLaden.clear();
  // A client that left meanwhile is no longer among the service's clients;
  // the numbers are never given out twice.
  const std::vector<int> nu = InfoClientNummers();
  for (const int nummer : wachtend)
    if (std::find(nu.begin(), nu.end(), nummer) != nu.end()) StuurAlleLokStanden(nummer);
}

void TInfoDienst::TCPServerInfoClose(int Client) {
  auto it = infoClients_.find(Client);
  if (it == infoClients_.end()) return;
  Log(InfoClientTekst(it->second.Adres) + " meldt verbreekt verbinding");
  it->second.Socket->blockSignals(true);
  it->second.Socket->deleteLater();
  infoClients_.erase(it);
}

void TInfoDienst::SchrijfInfo(TTcpVerbinding& Client, const std::string& Record) {
  Client.Socket->write(Record.data(), static_cast<qint64>(Record.size()));
}

void TInfoDienst::StuurLokStand(int Client, u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (!Rij || !TCPServerInfo || !TCPServerInfo->isListening()) return;
  std::string modelTijd = "00:00:00";
  if (u_f_klok::f_klok && u_f_klok::f_klok->ToviKlok1) u_f_klok::f_klok->ToviKlok1->GeefKlokTekst(modelTijd);
  const std::string pcTijd = platform::NaarAnsi(ToviKlok::PcNu().time().toString("hh:mm:ss"));
  const u_varfil::TFileDvhe* route = Rij->VasteTreinroute();
  const std::string record = MaakLokStand(Rij->Adres(), Blok ? Blok->Nummer : 0, modelTijd, pcTijd,
                                          route ? route->omschrijving : "Route onbekend");
  std::vector<int> dicht;
  for (auto& [nummer, c] : infoClients_) {
    if (Client != -1 && nummer != Client) continue;
    if (c.Socket->state() != QAbstractSocket::ConnectedState) continue;
    SchrijfInfo(c, record);
    if (c.Socket->bytesToWrite() > kInfoMaxUitvoer) dicht.push_back(nummer);
  }
  // A client that does not read is dropped before its output fills memory.
  for (const int n : dicht) {
    auto it = infoClients_.find(n);
    Log(InfoClientTekst(it->second.Adres) + " leest niet, verbinding verbroken");
    it->second.Socket->blockSignals(true);
    it->second.Socket->abort();
    it->second.Socket->deleteLater();
    infoClients_.erase(it);
  }
}

void TInfoDienst::StuurAlleLokStanden(int Client) {
  const std::vector<u_lok::TLokRij*> rijen = omgeving_->GeefLokRijen();
  for (u_lok::TLokRij* r : rijen) StuurLokStand(Client, r, u_lok::GeefHuidigBlok(r));
}

}  // namespace u_infodienst
