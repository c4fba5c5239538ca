// The crossing link to the companion copy of the program: it claims, grants,
// refuses and releases the layout elements that a train layout and a
// model-car layout share (codes 200 to 209 in the frames of u_varnet).
//
// A WDQ copy (or a copy set to "Via server") is the client, the train copy
// listens. "Op 1 Pc" listens on the loopback addresses only; "Op andere Pc"
// with an "ip" set accepts that peer only. Every connection keeps its own
// receive buffer and is known by a number that is never given out twice, so
// a claim of a connection that has gone can pass to the connection that
// reports (204) or releases (203) that element next.
#include "u_kruising.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "Wissels.h"
#include "ansi.h"
#include "verbinding.h"
#include "u_lok_stoppen.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_kruising {

namespace {

constexpr uint32_t kKruisLog = 256;

// An address as text; an IPv4 address mapped into IPv6 in its IPv4 form.
std::string KruisAdres(const QHostAddress& Adres) {
  bool v4 = false;
  const quint32 a = Adres.toIPv4Address(&v4);
  return platform::NaarAnsi((v4 ? QHostAddress(a) : Adres).toString());
}

// A socket closed by the program: no close event.
void KruisStil(QTcpSocket* Socket) {
  if (!Socket) return;
  // abort() can emit disconnected at once, so the signals are blocked first. The object is deleted
  // later because this may run inside a handler of the same socket.
  Socket->blockSignals(true);
  Socket->abort();
  Socket->deleteLater();
}

const std::string kKruisClient = "Cli\xEBnt ";

}  // namespace

// Only the address of Omgeving is kept, so it must outlive this object.
TKruising::TKruising(TKruisingOmgeving& Omgeving, u_tcpverbinding::TVerbindingNummers& Nummers)
    : omgeving_(&Omgeving), nummers_(Nummers) {}

void TKruising::Log(const std::string& Tekst) { omgeving_->SchrijfLog(kKruisLog, Tekst); }

bool TKruising::IsKruisingClient() { return u_varia::IsWdqDatabase || u_varia::WdqComb == 3; }

bool TKruising::IsKruisingWissel(::Wissels::TWissel* Wissel) {
  return Wissel && Wissel->NetwerkId != 0 && Wissel->NetwerkRol == 2;
}

std::vector<::Wissels::TWissel*> TKruising::KruisingWissels() {
  std::vector<::Wissels::TWissel*> lijst;
  for (const auto& [sleutel, w] : omgeving_->GeefGedeeldeWissels())
    if (w && w->NetwerkRol == 2) lijst.push_back(w);
  return lijst;
}

::Wissels::TWissel* TKruising::ZoekKruisingWissel(int NetwerkId) {
  // The shared turnouts are keyed by their id as decimal text, so id 17 is looked up as "17".
  // Several entries may have the same id; the first one with role 2 is taken.
  const auto [van, tot] = omgeving_->GeefGedeeldeWissels().equal_range(std::to_string(NetwerkId));
  for (auto it = van; it != tot; ++it)
    if (it->second && it->second->NetwerkRol == 2) return it->second;
  return nullptr;
}

TKruising::TTcpVerbinding* TKruising::KruisingVerbinding(int Nummer) {
  // Number 0 means no connection. The client record also has number 0 while it is closed, so
  // without this test a search for 0 would find it.
  if (Nummer == 0) return nullptr;
  if (Nummer == kruisingClient_.Nummer) return &kruisingClient_;
  auto it = kruisingVerbindingen_.find(Nummer);
  return it == kruisingVerbindingen_.end() ? nullptr : &it->second;
}

bool TKruising::IsKruisingNummerOpen(int Nummer) const {
  if (Nummer == 0) return false;
  if (Nummer == kruisingClient_.Nummer) return KruisingVerbonden;
  return kruisingVerbindingen_.count(Nummer) != 0;
}

bool TKruising::IsVerlatenClaim(int Nummer) const {
  // A claim is abandoned when its number was given out but no open connection has it now. Example:
  // connection 7 claims an element, drops and comes back as 8; the claim of 7 is then abandoned
  // and 8 may take it over.
  return nummers_.IsUitgegeven(Nummer) && !IsKruisingNummerOpen(Nummer);
}

// The numbers are copied out so that a caller can close connections, and so change the map, while
// it walks the list.
std::vector<int> TKruising::KruisingServerNummers() const {
  std::vector<int> n;
  for (const auto& [nummer, v] : kruisingVerbindingen_) n.push_back(nummer);
  return n;
}

int TKruising::KruisingServerPoort() const {
  for (QTcpServer* s : tcp_server_kruizing)
    if (s->isListening()) return s->serverPort();
  return 0;
}

// ---- Starting and closing ----

void TKruising::SluitKruisingClient() {
  // The number goes back to 0, so claims made under the old number no longer count as held by an
  // open connection.
  kruisingVerbindenSinds_ = u_tick::kNietGewapend;
  KruisingVerbonden = false;
  kruisingClient_.Nummer = 0;
  kruisingClient_.Buffer.clear();
  kruisingClient_.FrameSinds = u_tick::kNietGewapend;
  if (!tcp_client_kruizing) return;
  // With the signals blocked, abort() does not run KruisingClientClose, which itself calls this
  // method. The socket object is kept for the next attempt, and its earlier blocking state is put
  // back.
  const bool geblokt = tcp_client_kruizing->blockSignals(true);
  tcp_client_kruizing->abort();
  tcp_client_kruizing->blockSignals(geblokt);
}

void TKruising::SluitKruisingVerbinding() {
  SluitKruisingClient();
  // The sockets close without their event, so no close handler erases entries from the map during
  // this loop.
  for (auto& [nummer, v] : kruisingVerbindingen_) KruisStil(v.Socket);
  kruisingVerbindingen_.clear();
  for (QTcpServer* s : tcp_server_kruizing) {
    s->close();
    s->deleteLater();
  }
  tcp_server_kruizing.clear();
  kruisingToegestaan_.clear();
  // A name lookup still running carries the old round number, and its answer is dropped when it
  // arrives.
  ++kruisingZoekRonde_;
}

void TKruising::StartKruisingVerbinding() {
  // Everything is closed before the settings are looked at, so a restart with the link switched
  // off or with a bad port also ends the old connections.
  SluitKruisingVerbinding();
  if (u_varia::WdqComb == 0) return;
  // The timer is made once and then runs on through later restarts; KruisingWachtStap does nothing
  // when no limit is running.
  if (!kruisingTimer_) {
    kruisingTimer_ = new QTimer(this);
    kruisingTimer_->setInterval(250);
    connect(kruisingTimer_, &QTimer::timeout, this, [this] { KruisingWachtStap(); });
    kruisingTimer_->start();
  }
  const uint16_t poort = u_varia::WdqPoortNr;
  // The port is held in 16 bits, so 0 is the only value this test can catch.
  if (poort < 1) {
    Log("Kruising: poort " + std::to_string(poort) +
            " ligt niet tussen 1 en 65535, er wordt geen verbinding gemaakt");
    return;
  }
  if (IsKruisingClient()) {
    // The socket and its handlers are set up once. Connecting them again at each restart would run
    // every handler more than once per event.
    if (!tcp_client_kruizing) {
      tcp_client_kruizing = new QTcpSocket(this);
      connect(tcp_client_kruizing, &QTcpSocket::connected, this, [this] { KruisingClientConnect(); });
      connect(tcp_client_kruizing, &QTcpSocket::readyRead, this, [this] { KruisingClientData(); });
      connect(tcp_client_kruizing, &QTcpSocket::disconnected, this, [this] { KruisingClientClose(); });
      connect(tcp_client_kruizing, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError Fout) {
        // A server's close comes as the close event.
        if (Fout == QAbstractSocket::RemoteHostClosedError) return;
        KruisingClientError(platform::SocketFoutCode(Fout), platform::NaarAnsi(tcp_client_kruizing->errorString()));
      });
    }
    // The moment is noted before the attempt starts, so the limit in KruisingWachtStap covers the
    // name lookup as well as the connecting.
    kruisingVerbindenSinds_ = u_tick::GeefTickCount();
    tcp_client_kruizing->connectToHost(platform::NaarQString(u_varia::WdqIp), poort);
    return;
  }
  // The server. On one PC the companion is reached over the loopback only.
  std::vector<QHostAddress> adressen;
  if (u_varia::WdqComb == 1)
    adressen = {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
  else
    adressen = {QHostAddress(QHostAddress::Any)};
  for (const QHostAddress& a : adressen) {
    auto* server = new QTcpServer(this);
    // Each address is tried by itself: when the IPv6 loopback cannot be opened, the IPv4 one still
    // serves. Only servers that listen enter the list.
    if (!server->listen(a, poort)) {
      Log("Kruising: luisteren op " + KruisAdres(a) + " poort " + std::to_string(poort) +
              " mislukt: " + platform::NaarAnsi(server->errorString()));
      delete server;
      continue;
    }
    connect(server, &QTcpServer::newConnection, this, [this, server] { KruisingServerAccept(server); });
    tcp_server_kruizing.push_back(server);
  }
  // "Op andere Pc" with an address: only that peer, its name resolved.
  if (u_varia::WdqComb == 2 && !platform::Trim(u_varia::WdqIp).empty()) {
    const QString ip = platform::NaarQString(platform::Trim(u_varia::WdqIp));
    QHostAddress letterlijk;
    if (letterlijk.setAddress(ip)) {
      kruisingToegestaan_ = {KruisAdres(letterlijk)};
    } else {
      // Until the lookup answers, the list of allowed peers is empty and IsKruisingPeerToegestaan
      // refuses everyone; a failed lookup leaves it that way. The round number keeps the answer
      // for an earlier address out of the list of a later start.
      const int ronde = kruisingZoekRonde_;
      QPointer<TKruising> zelf(this);
      QHostInfo::lookupHost(ip, this, [zelf, ronde](const QHostInfo& Info) {
        if (!zelf || ronde != zelf->kruisingZoekRonde_) return;
        for (const QHostAddress& a : Info.addresses()) zelf->kruisingToegestaan_.push_back(KruisAdres(a));
      });
    }
  }
}

bool TKruising::IsKruisingPeerToegestaan(const std::string& Adres) const {
  if (u_varia::WdqComb != 2 || platform::Trim(u_varia::WdqIp).empty()) return true;
  return std::find(kruisingToegestaan_.begin(), kruisingToegestaan_.end(), Adres) != kruisingToegestaan_.end();
}

bool TKruising::IsKruisingVerbonden() const {
  if (IsKruisingClient()) return KruisingVerbonden;
  return u_varia::WdqComb != 0 && !kruisingVerbindingen_.empty();
}

// ---- Sending ----

void TKruising::KruisingSchrijf(int Verbinding, int Code, const std::string& Data) {
  TTcpVerbinding* v = KruisingVerbinding(Verbinding);
  // A message for a connection that is gone or not yet open is dropped without notice; nothing is
  // kept for later sending.
  if (!v || !v->Socket || v->Socket->state() != QAbstractSocket::ConnectedState) return;
  const std::string frame = u_varnet::MaakBericht(Code, Data);
  if (!frame.empty()) v->Socket->write(frame.data(), static_cast<qint64>(frame.size()));
}

// The client sends to its one server, while the server sends the same message to every accepted
// client.
void TKruising::StuurNaarKruisingData(int Code, const std::string& Data) {
  if (IsKruisingClient()) {
    if (KruisingVerbonden) KruisingSchrijf(kruisingClient_.Nummer, Code, Data);
    return;
  }
  if (tcp_server_kruizing.empty()) return;
  for (const int n : KruisingServerNummers()) KruisingSchrijf(n, Code, Data);
}

void TKruising::StuurNaarKruising(int Code, int Nummer) {
  StuurNaarKruisingData(Code, u_varnet::CodeerWoord(Nummer));
}

// ---- Client events ----

void TKruising::KruisingClientConnect() {
  kruisingVerbindenSinds_ = u_tick::kNietGewapend;
  // Each successful connect takes a new number, also when the same server is reached again, so
  // claims from before the break can be told from new ones.
  kruisingClient_.Nummer = nummers_.Nieuw();
  kruisingClient_.Socket = tcp_client_kruizing;
  kruisingClient_.Adres = u_varia::WdqIp;
  kruisingClient_.Buffer.clear();
  kruisingClient_.FrameSinds = u_tick::kNietGewapend;
  Log("Netwerkverbinding is geopend!");
  omgeving_->ZetKruisingStartMoment(u_tick::kNietGewapend);
  KruisingVerbonden = true;
}

void TKruising::KruisingClientClose() {
  // Reservations on the shared turnouts are cleared first, since no answer to them can come over
  // this connection any more.
  for (::Wissels::TWissel* w : KruisingWissels()) w->WisReservering();
  Log("Netwerkverbinding is gesloten!");
  SluitKruisingClient();
  omgeving_->ZetKruisingStartMoment(u_tick::kMeteen);
}

void TKruising::KruisingClientError(int Code, const std::string& Tekst) {
  const std::string host = u_varia::WdqIp;
  SluitKruisingClient();
  // A time-out (10060) or a refusal (10061) is only logged, and the start moment is set 2500 ms
  // ahead: at tick 10000 it becomes 12500. The other errors show a box and set no new moment.
  if (Code == 10060 || Code == 10061) {
    Log("Geen verbinding met host " + host + " op poort " + std::to_string(u_varia::WdqPoortNr) +
            " (err:" + std::to_string(Code) + ")");
    omgeving_->ZetKruisingStartMoment(u_varia::TickNu + 2500);
  } else if (Code == 11001 || Code == 11004) {
    PostKruisingBox("Er kan geen computer met naam " + host + " worden gevonden!");
  } else {
    PostKruisingBox("De volgende fout is opgetreden in het netwerkverkeer: \n\n" + std::to_string(Code) + ": " +
                    Tekst);
  }
}

void TKruising::KruisingClientData() {
  if (!tcp_client_kruizing || kruisingClient_.Nummer == 0) return;
  const QByteArray nieuw = tcp_client_kruizing->readAll();
  if (nieuw.isEmpty()) return;
  kruisingClient_.Buffer.append(nieuw.constData(), static_cast<std::size_t>(nieuw.size()));
  // Each receipt sets the moment again, so the limit measures the silence after the last bytes and
  // not the age of the frame. A frame in pieces may take longer in total.
  kruisingClient_.FrameSinds = u_tick::GeefTickCount();
  VerwerkKruising(kruisingClient_.Nummer);
}

void TKruising::PostKruisingBox(const std::string& Tekst) {
  QPointer<TKruising> zelf(this);
  // The box is shown from the event loop, after the socket handler that found the error has
  // returned, so it does not hold up that handler.
  QTimer::singleShot(0, this, [zelf, Tekst] {
    if (zelf) zelf->omgeving_->ToonKruisingBox(Tekst);
  });
}

// ---- Server events ----

void TKruising::KruisingServerAccept(QTcpServer* Server) {
  // One newConnection signal may stand for several waiting sockets, so the loop takes them until
  // none is left.
  while (QTcpSocket* socket = Server->nextPendingConnection()) {
    const std::string adres = KruisAdres(socket->peerAddress());
    if (!IsKruisingPeerToegestaan(adres)) {
      Log("Kruising: verbinding van " + adres + " geweigerd, alleen " + u_varia::WdqIp +
              " is toegestaan");
      KruisStil(socket);
      continue;
    }
    const int nummer = nummers_.Nieuw();
    TTcpVerbinding& v = kruisingVerbindingen_[nummer];
    v.Nummer = nummer;
    v.Socket = socket;
    v.Adres = adres;
    // The handlers hold the number and not a pointer to the record. An event that comes after the
    // record was erased finds nothing and ends there.
    connect(socket, &QTcpSocket::readyRead, this, [this, nummer] { KruisingServerData(nummer); });
    connect(socket, &QTcpSocket::disconnected, this, [this, nummer] { KruisingServerClientClose(nummer); });
    Log(kKruisClient + adres + " meldt zich aan");
    // The new client reports what it holds.
    if (u_varia::WdqComb == 1 || u_varia::WdqComb == 2) KruisingSchrijf(nummer, 209, "");
  }
}

void TKruising::KruisingServerData(int Verbinding) {
  TTcpVerbinding* v = KruisingVerbinding(Verbinding);
  if (!v || v == &kruisingClient_) return;
  const QByteArray nieuw = v->Socket->readAll();
  if (nieuw.isEmpty()) return;
  v->Buffer.append(nieuw.constData(), static_cast<std::size_t>(nieuw.size()));
  v->FrameSinds = u_tick::GeefTickCount();
  VerwerkKruising(Verbinding);
}

// Only waiting requests of the lost client are dropped here. Elements it holds through
// NetwerkWachtend stay occupied, until a later 204 takes the claim over or a 203 releases it. A
// second call for the same number does nothing.
void TKruising::KruisingServerClientClose(int Verbinding) {
  auto it = kruisingVerbindingen_.find(Verbinding);
  if (it == kruisingVerbindingen_.end()) return;
  // The address is copied because the record is erased before the log line is written.
  const std::string adres = it->second.Adres;
  KruisStil(it->second.Socket);
  kruisingVerbindingen_.erase(it);
  // A request of the lost client waits no longer.
  for (::Wissels::TWissel* w : KruisingWissels())
    if (w->NetwerkVolgend == Verbinding) {
      w->NetwerkVolgend = 0;
      w->WisReservering();
      w->update();
    }
  Log(kKruisClient + adres + " meldt zich af");
}

// ---- Receiving ----

void TKruising::KruisingFout(int Verbinding, const std::string& Tekst) {
  // The connection is gone after this call, so a caller must not use its record again.
  Log(Tekst);
  if (Verbinding == kruisingClient_.Nummer) {
    kruisingClient_.Buffer.clear();
    // The program's own close raises no event: what the event would do runs here.
    KruisingClientClose();
  } else {
    KruisingServerClientClose(Verbinding);
  }
}

void TKruising::VerwerkKruising(int Verbinding) {
  // One receipt may bring several frames or part of one, so frames are taken until the buffer
  // holds no whole one. The record is looked up again each round, as handling a frame may have
  // closed the connection.
  for (;;) {
    TTcpVerbinding* v = KruisingVerbinding(Verbinding);
    if (!v) return;
    if (v->Buffer.size() > kKruisingBufferMax) {
      KruisingFout(Verbinding, "Kruising: ontvangstbuffer vol, verbinding gesloten");
      return;
    }
    std::string bericht;
    const u_varnet::TNeem uitkomst = u_varnet::NeemBericht(v->Buffer, bericht);
    if (uitkomst == u_varnet::TNeem::Kapot) {
      KruisingFout(Verbinding, "Kruising: bericht met ongeldige lengte ontvangen, verbinding gesloten");
      return;
    }
    if (uitkomst == u_varnet::TNeem::NietCompleet) {
      // An empty buffer means no frame is pending and stops the time limit. With part of a frame
      // left over, the limit keeps running.
      if (v->Buffer.empty()) v->FrameSinds = u_tick::kNietGewapend;
      return;
    }
    VerwerkKruisingBericht(Verbinding, static_cast<uint8_t>(bericht[0]), bericht.substr(1));
  }
}

void TKruising::VerwerkKruisingBericht(int Verbinding, uint8_t Code, const std::string& Data) {
  // Codes 200 to 205 concern one element, and their data starts with its id in two bytes. An id
  // without a role 2 turnout here is passed over without an answer.
  if (Code >= 200 && Code <= 205) {
    if (Data.size() < 2) {
      Log("Kruising: bericht " + std::to_string(Code) + " zonder netwerkid overgeslagen");
      return;
    }
    const int id = u_varnet::DecodeerWoord(Data.substr(0, 2));
    ::Wissels::TWissel* w = ZoekKruisingWissel(id);
    if (!w) return;
    switch (Code) {
      // A request. Example: connection 3 asks for free element 12, which becomes occupied with 3
      // as holder, and 201 goes back. If 4 then asks, a WDQ copy notes 4 as waiting and answers
      // 205; a train copy answers 202.
      case 200:
        if (!w->Getbezet()) {
          w->ZetNetwerkMeldingUit();
          w->Setbezet(true);
          w->NetwerkWachtend = Verbinding;
          KruisingSchrijf(Verbinding, 201, u_varnet::CodeerWoord(id));
        } else if (u_varia::IsWdqDatabase) {
          w->NetwerkVolgend = Verbinding;
          KruisingSchrijf(Verbinding, 205, u_varnet::CodeerWoord(id));
        } else {
          KruisingSchrijf(Verbinding, 202, u_varnet::CodeerWoord(id));
        }
        break;
      case 201:
        w->NetwerkVolgend = 0;
        w->WisReservering();
        break;
      case 202:
        // The refused locomotive gets its rest moment before the release starts: at tick 10000,
        // RustTot becomes 10500. Without a reserving locomotive there is nothing to undo.
        if (w->ReserveringLok) {
          w->RustTot = u_tick::GeefTickCount() + 500;
          u_lok::VrijgevenTotWissel(w->ReserveringLok, w);
        }
        break;
      // While the holder is connected, a release from another connection is ignored. If 5 holds
      // the element, a 203 from 6 changes nothing; once 5 has gone, the same message frees it.
      case 203:
        // The holder releases; a claim whose connection has gone passes to
        // whoever releases the element now.
        if (w->NetwerkWachtend == Verbinding || IsVerlatenClaim(w->NetwerkWachtend)) {
          w->NetwerkWachtend = 0;
          w->ZetNetwerkMeldingUit();
          w->Setbezet(false);
        }
        break;
      // A report of an occupied element. A free, unclaimed one is taken for the sender; for an
      // abandoned claim only the holder's number changes. An element occupied without such a claim
      // is left as it is.
      case 204:
        if (!w->Getbezet() && w->NetwerkWachtend == 0) {
          w->NetwerkWachtend = Verbinding;
          w->ZetNetwerkMeldingUit();
          w->Setbezet(true);
        } else if (IsVerlatenClaim(w->NetwerkWachtend)) {
          w->NetwerkWachtend = Verbinding;
        }
        break;
      case 205:
        // This copy's own request was put in the queue at the other side. Here NetwerkVolgend
        // holds the connection it waits on, whereas in case 200 it holds the one that waits; 201
        // clears it.
        w->NetwerkVolgend = Verbinding;
        break;
    }
    w->update();
    return;
  }
  switch (Code) {
    // The answer is one 207 for each shared element, closed by a single 208.
    case 206:
      for (::Wissels::TWissel* w : KruisingWissels())
        if (w->NetwerkId > 0) KruisingSchrijf(Verbinding, 207, u_varnet::CodeerWoord(w->NetwerkId));
      KruisingSchrijf(Verbinding, 208, "");
      return;
    case 209:
      for (::Wissels::TWissel* w : KruisingWissels())
        if (w->NetwerkId > 0 && w->Getbezet()) KruisingSchrijf(Verbinding, 204, u_varnet::CodeerWoord(w->NetwerkId));
      // Only a WDQ copy, always the client, sends 209 back, so the exchange ends: the server asks
      // at the accept, the client reports and asks in turn, and the server then only reports.
      if (u_varia::IsWdqDatabase && (u_varia::WdqComb == 1 || u_varia::WdqComb == 2))
        KruisingSchrijf(Verbinding, 209, "");
      return;
    default:
      // The link's rules give 207, 208 and any other code only this test-log line.
      omgeving_->SchrijfTestLog("aanvullen!");
      return;
  }
}

// ---- Time limits ----

void TKruising::KruisingWachtStap() {
  const int64_t nu = u_tick::GeefTickCount();
  if (kruisingVerbindenSinds_ != u_tick::kNietGewapend && nu - kruisingVerbindenSinds_ > kKruisingWachtMs &&
      tcp_client_kruizing && tcp_client_kruizing->state() != QAbstractSocket::ConnectedState)
    KruisingClientError(10060, "Verbinding niet binnen 10 s gemaakt");
  // The numbers are gathered first because KruisingFout removes entries from the map.
  std::vector<int> traag;
  if (kruisingClient_.Nummer != 0) traag.push_back(kruisingClient_.Nummer);
  for (const int n : KruisingServerNummers()) traag.push_back(n);
  for (const int n : traag) {
    TTcpVerbinding* v = KruisingVerbinding(n);
    // Only a connection with part of a frame in its buffer can run out of time; one that is merely
    // quiet stays open.
    if (v && !v->Buffer.empty() && v->FrameSinds != u_tick::kNietGewapend && nu - v->FrameSinds > kKruisingWachtMs)
      KruisingFout(n, "Kruising: onvolledig bericht na 10 s, verbinding gesloten");
  }
}

}  // namespace u_kruising
