// The network client's link to the multi-PC network server: connecting and
// reconnecting, the receive loop with its limits, the watchdog of the
// cycle and the message catalogue (the shared layout, the hand-over and the
// table records have files of their own).
//
// The receive handler never waits and never shows a box: boxes are posted
// to show after it returned, and the 2000 ms wait and the 75 ms steps of a
// bulk run from a timer over a snapshot of the records. So new data can
// never re-enter the handler on the same buffer.
#include "u_netwerkclient.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <charconv>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>

#include "U_basis.h"
#include "ansi.h"
#include "verbinding.h"
#include "u_lok.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_blok.h"

namespace u_netwerkclient {

namespace {

constexpr uint32_t kNetLog = 256;

std::string NetwToegestaan(bool Aan) { return std::string(Aan ? "" : "niet ") + "toegestaan"; }

// The flag is a byte with value 1, not the character '1'; an empty payload counts as off.
bool NetwVlag(const std::string& Data) { return !Data.empty() && static_cast<uint8_t>(Data[0]) == 1; }

// Gives -1 when the payload ends before the word does, so a caller can tell a missing word from
// the value 0.
int NetwWoord(const std::string& Data, std::size_t Pos) {
  return Data.size() >= Pos + 2 ? u_varnet::DecodeerWoord(Data.substr(Pos, 2)) : -1;
}

}  // namespace

// The environment is kept as a bare pointer and must outlive the client. Registering here routes
// the log lines, sends and run record updates of the receive rules through this object.
TNetwerkClient::TNetwerkClient(TNetwerkOmgeving& Omgeving) : omgeving_(&Omgeving) {
  u_netrec::ZetRegelsOmgeving(this);
}

TNetwerkClient::~TNetwerkClient() {
  // The registration is taken back only if it is still this client's own; another client may have
  // put itself in place since.
  if (u_netrec::RegelsOmgeving() == this) u_netrec::ZetRegelsOmgeving(nullptr);
}

void TNetwerkClient::Log(const std::string& Tekst) { omgeving_->SchrijfLog(kNetLog, Tekst); }

void TNetwerkClient::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  omgeving_->SchrijfLog(Categorie, Tekst);
}

void TNetwerkClient::BijwerkenLokRij(u_varfil::TFileLoko* Record) { omgeving_->BijwerkenLokRij(Record); }

// Deleter of the socket. The signals are blocked first, because abort would otherwise raise
// disconnected and run the close handler on a client that is being taken down.
void TNetwerkClient::TNetSocketWisser::operator()(QTcpSocket* s) const {
  if (!s) return;
  s->blockSignals(true);
  s->abort();
  delete s;
}

// ---- Connecting and closing ----

bool TNetwerkClient::IsNetwerkAlgemeenOk() const { return !u_varia::NetwerkModus || RechtAlgemeen; }

// Without network mode this PC decides for itself and the answer is yes. In network mode the right
// alone is not enough here: the link must be active too.
bool TNetwerkClient::IsNetwerkBaanOk() {
  return !u_varia::NetwerkModus || (RechtBaan && omgeving_->IsNetwerkActief());
}

bool TNetwerkClient::IsNetwerkOnderhoudOk() {
  return !u_varia::NetwerkModus || (RechtTreinroutes && omgeving_->IsNetwerkActief());
}

bool TNetwerkClient::IsNetwerkLokOk() {
  return !u_varia::NetwerkModus || (RechtTreingegevens && omgeving_->IsNetwerkActief());
}

bool TNetwerkClient::IsNetwerkVerbonden() const {
  return TCPClient1 && TCPClient1->state() == QAbstractSocket::ConnectedState;
}

// Both time limits are disarmed even when there is nothing to close. Since no close event follows,
// a caller that wants the state reset has to call NetwerkHerstel or TCPClient1Close itself.
void TNetwerkClient::SluitNetwerk() {
  NetwerkVerbindenSinds = u_tick::kNietGewapend;
  NetwerkFrameSinds = u_tick::kNietGewapend;
  if (!TCPClient1 || TCPClient1->state() == QAbstractSocket::UnconnectedState) return;
  // A close by the program raises no close event.
  const bool geblokt = TCPClient1->blockSignals(true);
  TCPClient1->abort();
  // Puts back the earlier blocking state instead of simply unblocking, so a caller that had
  // blocked the signals keeps them blocked.
  TCPClient1->blockSignals(geblokt);
}

void TNetwerkClient::VerbindNetwerk() {
  // Works as a switch: a call while the link is active closes it, and a further call connects
  // again.
  if (!u_varia::NetwerkModus || omgeving_->IsNetwerkActief()) {
    SluitNetwerk();
    ServerActief = false;
    omgeving_->ZetNetwerkActief(false);
    return;
  }
  omgeving_->NetwerkAfgebroken() = false;
  ServerActief = false;
  // Bytes left from an earlier link would otherwise be taken for the start of the new stream.
  NetwerkBuffer.clear();
  if (u_varia::NetwerkServer.empty()) return;
  if (u_varia::NetwerkPoort < 1 || u_varia::NetwerkPoort > 65535) {
    Log("Netwerk: poort " + std::to_string(u_varia::NetwerkPoort) +
        " ligt niet tussen 1 en 65535, er wordt geen verbinding gemaakt");
    return;
  }
  // The socket and its handlers are made once and reused on a reconnect; connecting the signals
  // again would run each handler twice. TCPClient1 is a plain view, netSocket_ owns the object.
  if (!TCPClient1) {
    netSocket_.reset(new QTcpSocket());
    TCPClient1 = netSocket_.get();
    connect(TCPClient1, &QTcpSocket::connected, this, [this] { TCPClient1Connect(); });
    connect(TCPClient1, &QTcpSocket::readyRead, this, [this] { TCPClient1Data(); });
    connect(TCPClient1, &QTcpSocket::disconnected, this, [this] { TCPClient1Close(); });
    connect(TCPClient1, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError Fout) {
      // A server's close comes as the close event.
      if (Fout == QAbstractSocket::RemoteHostClosedError) return;
      // TCPClient1Error chooses by the numeric code, so Qt's error is converted first.
      TCPClient1Error(platform::SocketFoutCode(Fout), platform::NaarAnsi(TCPClient1->errorString()));
    });
  }
  if (!netTimer_) {
    // The timer belongs to this object and goes with it. Every 25 ms it checks the time limits,
    // sends frames that are due and shows waiting boxes.
    netTimer_ = new QTimer(this);
    netTimer_->setInterval(25);
    connect(netTimer_, &QTimer::timeout, this, [this] { NetwerkTakenStap(); });
    netTimer_->start();
  }
  if (!zenderGezet_) {
    // Blocks, run records and editors send through the basis seam.
    QPointer<TNetwerkClient> zelf(this);
    QPointer<QTcpSocket> socket(TCPClient1);
    // The sender is registered outside this object and may outlive it. The QPointers become null
    // when the client or the socket is destroyed, and a frame is then dropped, as it also is
    // before the server has answered.
    u_varnet::ZetServerZender([zelf, socket](const std::string& Frame) {
      if (zelf && socket && zelf->ServerActief && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(Frame.data(), static_cast<qint64>(Frame.size()));
    });
    zenderGezet_ = true;
  }
  SluitNetwerk();
  // Must come after SluitNetwerk, which disarms this clock. From here the connection has
  // kNetwerkWachtMs to come about.
  NetwerkVerbindenSinds = u_tick::GeefTickCount();
  TCPClient1->connectToHost(platform::NaarQString(u_varia::NetwerkServer),
                            static_cast<quint16>(u_varia::NetwerkPoort));
}

// Greets the server with the version in 10 bytes and the database name in 20. The frame is written
// straight to the socket, because StuurNaarServer drops everything until ServerActief is set, and
// that happens only on the server's code 0.
void TNetwerkClient::TCPClient1Connect() {
  NetwerkVerbindenSinds = u_tick::kNietGewapend;
  const std::string groet =
      u_varnet::VulAan(U_basis::GeefVersie("12"), 10) + u_varnet::VulAan(u_varia::DatabaseNaam, 20);
  const std::string frame = u_varnet::MaakBericht(0, groet);
  if (IsNetwerkVerbonden()) TCPClient1->write(frame.data(), static_cast<qint64>(frame.size()));
}

void TNetwerkClient::TCPClient1Close() {
  // The flag tells that the break is already known, which keeps the line from being logged twice.
  if (!omgeving_->NetwerkAfgebroken()) Log("Server programma afgebroken!");
  NetwerkHerstel();
}

// Brings the state back to that of a broken link: the countdown starts at 0 again, the watchdog
// and the frame limit are disarmed and a half-received frame is thrown away. It does not close the
// socket itself.
void TNetwerkClient::NetwerkHerstel() {
  omgeving_->NetwerkHerstelAftelling() = 0;
  omgeving_->NetwerkAfgebroken() = true;
  RechtBaan = false;
  RechtAlgemeen = false;
  RechtTreinroutes = false;
  omgeving_->ZetAlleDatabasesVerbonden(false);
  NetwerkControleTijd = u_tick::kNietGewapend;
  NetwerkFrameSinds = u_tick::kNietGewapend;
  NetwerkBuffer.clear();
  omgeving_->ZetNetwerkActief(false);
  omgeving_->VernieuwNetwerkPaneel();
}

void TNetwerkClient::TCPClient1Error(int Code, const std::string& Tekst) {
  omgeving_->NetwerkAfgebroken() = false;
  NetwerkVerbindenSinds = u_tick::kNietGewapend;
  // These are Winsock numbers. A timeout or refusal (10060, 10061) marks the link as broken
  // without a box; an unknown host (11001, 11004) and the other errors show one and leave the mark
  // off.
  if (Code == 10060 || Code == 10061) {
    SluitNetwerk();
    omgeving_->NetwerkAfgebroken() = true;
  } else if (Code == 11001 || Code == 11004) {
    SluitNetwerk();
    PostNetwerkBox("Er kan geen computer met naam " + u_varia::NetwerkServer + " worden gevonden!");
  } else {
    SluitNetwerk();
    PostNetwerkBox("De volgende fout is opgetreden in het netwerkverkeer: \n\n" + std::to_string(Code) + ": " +
                   Tekst);
  }
}

// For errors in the received stream. SluitNetwerk keeps the disconnected signal from coming, so
// the close handler is called by hand.
void TNetwerkClient::NetwerkFout(const std::string& Tekst) {
  Log(Tekst);
  NetwerkBuffer.clear();
  SluitNetwerk();
  TCPClient1Close();
}

void TNetwerkClient::NetwerkServerWacht() {
  if (!u_varia::NetwerkModus || u_varia::NetwerkServerControle <= 0) return;
  if (!TCPClient1 || TCPClient1->state() == QAbstractSocket::UnconnectedState) return;
  // The deadline is set by each code 102. With a control time of 30000, a message at tick 100000
  // gives 130000: a check at that tick still passes, one at 130001 closes the link. Before the
  // first code 102 the watchdog is not armed.
  if (NetwerkControleTijd == u_tick::kNietGewapend || u_tick::GeefTickCount() <= NetwerkControleTijd) return;
  SluitNetwerk();
  Log("Server programma afgebroken!");
  NetwerkHerstel();
  omgeving_->NetwerkAfgebroken() = true;
  AllePcsOk = false;
  omgeving_->VernieuwNetwerkPaneel();
}

// ---- Sending ----

void TNetwerkClient::StuurNaarServer(int Code, const std::string& Data) {
  // Anything sent before the server's code 0 is dropped, not queued; NetwerkHersynchroniseren
  // sends the state once the link is active.
  if (!ServerActief || !IsNetwerkVerbonden()) return;
  const std::string frame = u_varnet::MaakBericht(Code, Data);
  // An empty result from MaakBericht means there is no frame to send.
  if (!frame.empty()) TCPClient1->write(frame.data(), static_cast<qint64>(frame.size()));
}

void TNetwerkClient::NetwerkHersynchroniseren() {
  if (!ServerActief) return;
  // A code 10 with id 0 and number 0 goes ahead of the blocks. Code 11 follows once the blocks and
  // signals have been sent, so the order of these calls is part of the exchange.
  StuurNaarServer(10, u_varnet::CodeerWoord(0) + u_varnet::CodeerWoord(0));
  for (u_varrdn::TBlok* b : omgeving_->GeefBlokken())
    if (b && b->Netwerk) StuurNaarServer(10, u_varnet::CodeerWoord(b->Id) + u_varnet::CodeerWoord(b->Nummer));
  MeldNetwerkSeinen();
  StuurNaarServer(11, "");
  omgeving_->StuurVasteTreinroutes();
  StuurNaarServer(15, std::string(1, omgeving_->IsNietRijden() ? '\x01' : '\x00'));
}

// ---- Receiving ----

void TNetwerkClient::TCPClient1Data() {
  // A handler below may run an event loop in which readyRead fires again. The nested call returns
  // at once and the outer loop keeps the buffer to itself.
  if (inNetwerkData_ || !TCPClient1) return;
  inNetwerkData_ = true;
  // Clears the flag on each way out of the function, an exception included; a flag left set would
  // stop reception and the timer's work for good.
  struct Vrij {
    bool& v;
    ~Vrij() { v = false; }
  } vrij{inNetwerkData_};
  for (;;) {
    const QByteArray nieuw = TCPClient1->readAll();
    if (!nieuw.isEmpty()) {
      NetwerkBuffer.append(nieuw.constData(), static_cast<std::size_t>(nieuw.size()));
      // The clock restarts with each arrival, so the limit is on silence within a frame and not on
      // the total time a slow frame takes.
      NetwerkFrameSinds = u_tick::GeefTickCount();
    }
    // Tested after each read, so a stream that never completes a frame cannot make the buffer grow
    // without end.
    if (NetwerkBuffer.size() > kNetwerkBufferMax) {
      NetwerkFout("Netwerk: ontvangstbuffer vol, verbinding gesloten");
      return;
    }
    std::string bericht;
    const u_varnet::TNeem uitkomst = u_varnet::NeemBericht(NetwerkBuffer, bericht);
    if (uitkomst == u_varnet::TNeem::Kapot) {
      NetwerkFout("Netwerk: bericht met ongeldige lengte ontvangen, verbinding gesloten");
      return;
    }
    // Leaves the loop instead of returning, so that the last line can disarm the clock when no
    // partial frame is left.
    if (uitkomst == u_varnet::TNeem::NietCompleet) break;
    const uint8_t code = static_cast<uint8_t>(bericht[0]);
    const std::string data = bericht.substr(1, 65501);
    // The message has already been taken out, so an exception costs that one message: it is logged
    // and the loop goes on with the next.
    try {
      VerwerkNetwerkBericht(code, data);
    } catch (const std::exception& e) {
      Log("Netwerk: bericht " + std::to_string(code) + " overgeslagen: " + e.what());
    }
    // The message may have closed the link, as code 254 does; the buffer then no longer belongs to
    // a running link.
    if (!IsNetwerkVerbonden()) return;
  }
  if (NetwerkBuffer.empty()) NetwerkFrameSinds = u_tick::kNietGewapend;
}

void TNetwerkClient::StuurInfoTekstenGespreid(const std::vector<std::string>& Berichten) {
  // One text every 75 ms, paced by the task timer.
  int64_t wanneer = u_tick::GeefTickCount();
  for (const std::string& data : Berichten) {
    // Three texts queued at tick t become due at t, t + 75 and t + 150. NetwerkTakenStap looks at
    // the front of the queue only, so a task added later waits behind these even if its own time
    // has come.
    netTaken_.push_back({wanneer, 66, data, {}});
    wanneer += 75;
  }
  if (netTimer_ && !netTimer_->isActive()) netTimer_->start();
}

void TNetwerkClient::PostNetwerkBox(const std::string& Tekst) {
  netBoxen_.push_back(Tekst);
  // The zero timer fires once control is back in the event loop. Should a message still be in
  // progress then, the step returns and the box stays queued for a later tick.
  QTimer::singleShot(0, this, [this] { NetwerkTakenStap(); });
}

void TNetwerkClient::NetwerkTakenStap() {
  if (inNetwerkData_) return;
  const int64_t nu = u_tick::GeefTickCount();
  // Time limits of the link.
  if (NetwerkVerbindenSinds != u_tick::kNietGewapend && nu - NetwerkVerbindenSinds > kNetwerkWachtMs &&
      TCPClient1 && TCPClient1->state() != QAbstractSocket::ConnectedState) {
    // Uses the code of a connection timeout, so the program's own limit takes the same path as one
    // reported by the system: close, mark as broken, no box.
    TCPClient1Error(10060, "Verbinding niet binnen 10 s gemaakt");
  }
  if (NetwerkFrameSinds != u_tick::kNietGewapend && !NetwerkBuffer.empty() && nu - NetwerkFrameSinds > kNetwerkWachtMs)
    NetwerkFout("Netwerk: onvolledig bericht na 10 s, verbinding gesloten");
  // Frames due.
  while (!netTaken_.empty() && netTaken_.front().Vanaf <= nu) {
    // The task leaves the queue before it is carried out, so it cannot be sent a second time.
    TNetTaak t = std::move(netTaken_.front());
    netTaken_.erase(netTaken_.begin());
    if (!t.Log.empty()) Log(t.Log);
    // A negative code marks a task that only writes a log line.
    if (t.Code >= 0) StuurNaarServer(t.Code, t.Data);
  }
  // Boxes, one after the other; a box's own event loop cannot re-enter here.
  while (!netBoxen_.empty()) {
    const std::string tekst = netBoxen_.front();
    netBoxen_.erase(netBoxen_.begin());
    // The same flag makes TCPClient1Data return at once, so no message is handled while the box is
    // open.
    inNetwerkData_ = true;
    omgeving_->ToonNetwerkBox(tekst);
    inNetwerkData_ = false;
  }
}

void TNetwerkClient::VerwerkNetwerkBericht(uint8_t Code, const std::string& Data) {
  auto log = [this](const std::string& t) { Log(t); };
  // One of these three rights is enough to show the maintenance part. The right to the general
  // data does not count, which is why code 6 below does not call this.
  auto onderhoudZichtbaar = [this] {
    omgeving_->ZetOnderhoudZichtbaar(RechtBaan || RechtTreinroutes || RechtTreingegevens);
  };
  if (Code >= 20 && Code <= 35) {
    VerwerkOvergave(Code, Data);
    return;
  }
  // The track messages get the first try. When this returns true the code is dealt with and the
  // switch is not reached.
  if (VerwerkNetwerkBaanBericht(Code, Data)) return;
  switch (Code) {
    case 0:
      // A repeated code 0 on a running link is ignored, so the full state is not sent twice.
      if (ServerActief) return;
      // Must be set before the resynchronisation, which returns at once, as StuurNaarServer does,
      // while it is false.
      ServerActief = true;
      omgeving_->ZetNetwerkActief(true);
      log("Server draait; stuur alle gegevens op");
      NetwerkHersynchroniseren();
      return;
    case 1: {
      log("Start onderhoudsprogramma: " + Data.substr(0, 4));
      static const char* const sleutels[] = {"loko", "type", "stuu", "lofu"};
      for (const char* s : sleutels) {
        // The first four characters name the window and the rest, if there is any, is a record
        // number: "loko12" opens the locomotives at record 12 and "loko" opens them without one.
        if (Data.compare(0, 4, s) != 0 || Data.size() < 4) continue;
        std::optional<int32_t> record;
        if (Data.size() > 4) {
          const std::string getal = platform::Trim(Data.substr(4));
          int nr = 0;
          auto [eind, fout] = std::from_chars(getal.data(), getal.data() + getal.size(), nr);
          // The whole rest must be a number, so "12a" is refused. The exception ends in
          // TCPClient1Data, which logs the message as skipped.
          if (fout != std::errc() || eind != getal.data() + getal.size())
            throw std::runtime_error("recordnummer '" + getal + "' is geen getal");
          record = nr;
        }
        // The server granted the window: it opens without asking again.
        omgeving_->OpenOnderhoud(s, record);
      }
      return;
    }
    case 3:
      log("Programma is al op andere PC (" + Data + ") actief!");
      PostNetwerkBox("Programma is al op andere PC (" + Data + ") actief!");
      return;
    case 4:
      log("Programma mag niet op deze PC worden gestart!");
      PostNetwerkBox("Programma mag niet op deze PC worden gestart!");
      return;
    case 5:
      RechtBaan = NetwVlag(Data);
      log("Onderhouden baandefinties " + NetwToegestaan(RechtBaan));
      onderhoudZichtbaar();
      return;
    case 6:
      RechtAlgemeen = NetwVlag(Data);
      log("Onderhouden algemene gegevens " + NetwToegestaan(RechtAlgemeen));
      return;
    case 7:
      RechtTreinroutes = NetwVlag(Data);
      log("Onderhouden treinroutes " + NetwToegestaan(RechtTreinroutes));
      onderhoudZichtbaar();
      return;
    case 8:
      RechtTreingegevens = NetwVlag(Data);
      log("Onderhouden treingegevens " + NetwToegestaan(RechtTreingegevens));
      onderhoudZichtbaar();
      return;
    case 13: {
      const int id = NetwWoord(Data, 0);
      if (id < 0 || Data.size() < 3) return;
      u_varrdn::TBlok* b = omgeving_->ZoekBlok(id);
      if (!b) {
        log("Een blok kan niet worden gevonden! (blokid = " + std::to_string(id));
        return;
      }
      // Here the state is the character '1', unlike the rights above, which use a byte with value
      // 1.
      const bool bezet = Data[2] == '1';
      b->ZetNetwerkBezet(bezet);
      log("Blok " + std::to_string(b->Nummer) + ": zet status " + (bezet ? "bezet" : "vrij"));
      return;
    }
    case 14: {
      const int id = NetwWoord(Data, 0);
      const int lengte = NetwWoord(Data, 2);
      if (id < 0 || lengte < 0 || Data.size() < 5) return;
      u_varrdn::TBlok* b = omgeving_->ZoekBlok(id);
      if (!b) {
        log("Een blok kan niet worden gevonden! (blokid = " + std::to_string(id));
        return;
      }
      log("Blok " + std::to_string(b->Nummer) + ": geef objecten ivm. wisselstraat vrij");
      // The length travels with 255 added, so that a word can carry values down to -255: 255 means
      // 0 and 155 means -100.
      b->VrijOphef(lengte - 255, nullptr, 0, Data[4] != 0);
      return;
    }
    case 16:
    case 17:
      AllePcsOk = Code == 16;
      omgeving_->VernieuwNetwerkPaneel();
      log(std::string("Alle PC's in netwerk ok: ") + (AllePcsOk ? "JA" : "NEE"));
      return;
    case 18:
      if (Data.empty()) return;
      // A 1 means that all PCs are active; another value means that this holds for the hand-over
      // PC only.
      ActiefAlsOvergavePc = static_cast<uint8_t>(Data[0]) != 1;
      log(std::string("Netwerk actief als ") + (ActiefAlsOvergavePc ? "overgave PC actief is" : "alle PC's actief zijn"));
      return;
    case 19:
      if (Data.empty()) return;
      omgeving_->ZetAlleDatabasesVerbonden(static_cast<uint8_t>(Data[0]) == 1);
      return;
    case 40: case 41: case 42: case 43: case 45: case 46: case 47: case 48:
    case 55: case 56: case 57: case 58: case 60: case 61: case 62: case 65:
      VerwerkRecordBericht(Code, Data);
      return;
    case 50:
      log("Zend alle treintypes naar de server!");
      if (!ServerActief || !u_varfil::LijstType) return;
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
        if (const u_varfil::TFileType* t = u_varfil::LijstType->Records(i))
          StuurNaarServer(51, std::string(1, static_cast<char>(t->netwerkid)) + static_cast<char>(t->netmin) +
                                static_cast<char>(t->netmax) + t->omschrijving);
      // Closes the list, also when it was empty.
      StuurNaarServer(52, "");
      return;
    case 70:
      log("Zend alle seinen naar de server!");
      if (!ServerActief || !u_varfil::LijstSein) return;
      for (int i = 0; i < u_varfil::LijstSein->Count(); ++i)
        if (const u_varfil::TFileSein* s = u_varfil::LijstSein->Records(i))
          StuurNaarServer(71, std::string(1, static_cast<char>(s->netwerkid)) + s->oms);
      StuurNaarServer(72, "");
      return;
    case 101:
      // Under an open dialog of the menus the command waits for its end.
      if (!Data.empty()) omgeving_->VoerNetwerkOpdrachtUit(static_cast<uint8_t>(Data[0]));
      return;
    case 102: {
      // Each code 102 moves the watchdog deadline forward; with a control time of 0 or less the
      // watchdog stays off.
      NetwerkControleTijd = u_varia::NetwerkServerControle > 0
                                ? u_tick::GeefTickCount() + u_varia::NetwerkServerControle
                                : u_tick::kNietGewapend;
      int actief = 0;
      for (u_lok::TLokRij* r : omgeving_->GeefLokRijen())
        if (r) ++actief;
      // The counters go as text in fields of 10, so the reply keeps fixed positions.
      auto tien = [](int32_t n) { return u_varnet::VulAan(std::to_string(n), 10); };
      const TNetwerkStatistiek st = omgeving_->GeefStatistiek();
      StuurNaarServer(103, u_varnet::CodeerReal(st.DagKilometers) + tien(st.LocOpdrachten) +
                               tien(st.WisselOpdrachten) + tien(st.Bezetmeldingen) +
                               u_varnet::CodeerWoord(st.Rijdend) + u_varnet::CodeerWoord(actief));
      return;
    }
    case 110: {
      // Running trains per type, counted where this PC drives them.
      if (!u_varfil::LijstType) return;
      // A train counts if it has a type, runs automatically and stands in a block that is not a
      // network block; trains of other PCs are thus left to them.
      std::map<const u_varfil::TFileType*, int> aantal;
      for (u_lok::TLokRij* r : omgeving_->GeefLokRijen())
        if (r && r->Treintype && OvergaveAutomatisch(r) && r->HuidigBlok && !r->HuidigBlok->Netwerk) ++aantal[r->Treintype];
      for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
        const u_varfil::TFileType* t = u_varfil::LijstType->Records(i);
        if (t->TypeVlag) continue;
        // A type without running trains is still reported: the map lookup gives 0 for it.
        StuurNaarServer(111, u_varnet::CodeerWoord(t->netwerkid) + static_cast<char>(t->netmin) +
                                 static_cast<char>(t->netmax) + u_varnet::CodeerWoord(aantal[t]) +
                                 u_varnet::CodeerReal(t->totaalAfstand) + t->omschrijving);
      }
      return;
    }
    case 231:
    case 232: {
      // The reply names the kind that could not be sent and this PC's database, then repeats the
      // request data.
      auto antwoord = [&](int soort) {
        StuurNaarServer(233, u_varnet::CodeerWoord(soort) + u_varnet::VulAan(u_varia::DatabaseNaam, 20) + Data);
      };
      if (Code == 231) {
        // For the locomotives, reply 1 goes out when there is no table, when its window is shown
        // or when no text was sent.
        TNetwerkTabel* lok = omgeving_->NetwerkTabel('L');
        if (!lok || lok->Getoond() || !lok->StuurInfoTeksten()) antwoord(1);
      }
      // Runs for both codes, so 231 covers kinds 1, 2 and 3 and 232 only 2 and 3.
      for (int soort : {2, 3})
        if (!omgeving_->StuurInfoTekstenVan(soort)) antwoord(soort);
      return;
    }
    case 254:
      AllePcsOk = false;
      omgeving_->VernieuwNetwerkPaneel();
      log("Alle PC's in netwerk ok: NEE");
      // The close raises no event, so NetwerkHerstel is called directly. TCPClient1Data then sees
      // that the link is gone and stops reading.
      SluitNetwerk();
      NetwerkHerstel();
      log("Server stopt ermee!");
      return;
    case 255:
      // The first two bytes are not part of the text, and at most 255 characters reach the log.
      if (Data.size() > 2) log(Data.substr(2, 255));
      return;
    default:
      return;
  }
}

}  // namespace u_netwerkclient
