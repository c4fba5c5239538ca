#pragma once
// The crossing link to the companion copy of the program. It owns the link's
// sockets (the client of a WDQ copy, or the listening sockets of the train
// copy), each connection's receive buffer, the time limits of the link and
// the claims it grants and refuses on the elements the two layouts share.
#include <QObject>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "u_tcpverbinding.h"

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace Wissels { class TWissel; }

namespace u_kruising {

// What the link needs of the rest of the program.
class TKruisingOmgeving {
 public:
  virtual ~TKruisingOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void SchrijfTestLog(const std::string& Tekst) = 0;
  // The elements shared over a network, by network id; the link's have role 2.
  virtual const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() = 0;
  // The cycle time at which the control cycle connects the client next.
  virtual void ZetKruisingStartMoment(int64_t Moment) = 0;
  // A box shown after the receive handler returned.
  virtual void ToonKruisingBox(const std::string& Tekst) = 0;
};

// What the model asks of the link: is it up, and a message on a shared
// element (the link answers it).
class TKruisingBerichten {
 public:
  virtual ~TKruisingBerichten() = default;
  virtual bool IsKruisingVerbonden() const = 0;
  // Nummer: the network id of the element, sent as a word.
  virtual void StuurNaarKruising(int Code, int Nummer) = 0;
};

class TKruising : public QObject, public TKruisingBerichten {
 public:
  using TTcpVerbinding = u_tcpverbinding::TTcpVerbinding;

  TKruising(TKruisingOmgeving& Omgeving, u_tcpverbinding::TVerbindingNummers& Nummers);
  // What the link asks goes to Omgeving from now on.
  void ZetOmgeving(TKruisingOmgeving& Omgeving) { omgeving_ = &Omgeving; }

  // The client's socket (made on the first start as a client).
  QTcpSocket* tcp_client_kruizing = nullptr;
  // The listening sockets: 127.0.0.1 and ::1 for "Op 1 Pc", every address else.
  std::vector<QTcpServer*> tcp_server_kruizing;
  bool KruisingVerbonden = false;                      // the client is connected
  static constexpr std::size_t kKruisingBufferMax = 1u << 20;
  static constexpr int kKruisingWachtMs = 10000;       // connect and incomplete-frame limits

  // This copy is the client of the link (a WDQ copy, or "Via server").
  static bool IsKruisingClient();
  static bool IsKruisingWissel(::Wissels::TWissel* Wissel);
  bool IsKruisingVerbonden() const override;
  // Listens or connects as u_varia's WDQ settings say; closes all first.
  void StartKruisingVerbinding();
  void SluitKruisingVerbinding();
  void StuurNaarKruising(int Code, int Nummer) override;
  void StuurNaarKruisingData(int Code, const std::string& Data);
  // Takes and handles the complete frames of one connection's buffer.
  void VerwerkKruising(int Verbinding);
  void KruisingClientConnect();
  void KruisingClientData();
  void KruisingClientClose();                          // the other side closed
  void KruisingClientError(int Code, const std::string& Tekst);
  void KruisingServerAccept(QTcpServer* Server);
  void KruisingServerData(int Verbinding);
  void KruisingServerClientClose(int Verbinding);
  // The time limits of the link (a timer calls it; tests may call it).
  void KruisingWachtStap();
  // The number of the client's present connection (0: none), the server
  // connections' numbers, and the port the server listens on (0: none).
  int KruisingClientNummer() const { return kruisingClient_.Nummer; }
  std::vector<int> KruisingServerNummers() const;
  int KruisingServerPoort() const;

 private:
  void Log(const std::string& Tekst);             // the link's log category
  void KruisingSchrijf(int Verbinding, int Code, const std::string& Data);
  void VerwerkKruisingBericht(int Verbinding, uint8_t Code, const std::string& Data);
  void KruisingFout(int Verbinding, const std::string& Tekst);  // log, close, the close handling
  void SluitKruisingClient();                                    // without a close event
  void PostKruisingBox(const std::string& Tekst);
  bool IsKruisingNummerOpen(int Nummer) const;
  bool IsVerlatenClaim(int Nummer) const;
  bool IsKruisingPeerToegestaan(const std::string& Adres) const;
  ::Wissels::TWissel* ZoekKruisingWissel(int NetwerkId);
  std::vector<::Wissels::TWissel*> KruisingWissels();
  TTcpVerbinding* KruisingVerbinding(int Nummer);

  TKruisingOmgeving* omgeving_;
  u_tcpverbinding::TVerbindingNummers& nummers_;
  TTcpVerbinding kruisingClient_;
  std::map<int, TTcpVerbinding> kruisingVerbindingen_;
  std::vector<std::string> kruisingToegestaan_;     // resolved addresses of "ip"
  int kruisingZoekRonde_ = 0;                        // a name lookup of an older start is ignored
  int64_t kruisingVerbindenSinds_ = u_tick::kNietGewapend;
  QTimer* kruisingTimer_ = nullptr;
};

}  // namespace u_kruising
