#pragma once
// The loco position info service. It owns the listening socket on
// u_varia::TcpPoortInfo, the connected clients and the clients that wait for
// the end of a database load; it sends a record per loco when the loco enters
// or leaves a block, and the whole picture on connecting or on "stand".
#include <QObject>
#include <QtGlobal>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "u_tcpverbinding.h"

class QTcpServer;

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TBlok; }

namespace u_infodienst {

// What the service needs of the rest of the program.
class TInfoOmgeving {
 public:
  virtual ~TInfoOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // A database loads: its locos are not all there yet.
  virtual bool IsBezigMetLaden() = 0;
  // The run records of the locos, in their order.
  virtual const std::vector<u_lok::TLokRij*>& GeefLokRijen() = 0;
};

class TInfoDienst : public QObject {
 public:
  using TTcpVerbinding = u_tcpverbinding::TTcpVerbinding;

  TInfoDienst(TInfoOmgeving& Omgeving, u_tcpverbinding::TVerbindingNummers& Nummers);
  // What the service asks goes to Omgeving from now on.
  void ZetOmgeving(TInfoOmgeving& Omgeving) { omgeving_ = &Omgeving; }

  QTcpServer* TCPServerInfo = nullptr;
  static constexpr int kInfoMaxClients = 16;
  static constexpr qint64 kInfoMaxUitvoer = 1 << 20;
  // Listens on u_varia::TcpPoortInfo, or closes when it is 0.
  void ZetInfoDienst();
  // Drops every client and stops listening.
  void SluitInfoDienst();
  static bool HeeftInfoPoort();
  // Client -1: every client. Rij null sends nothing; Blok null reports "0".
  void StuurLokStand(int Client, u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok);
  void StuurAlleLokStanden(int Client);
  // The record of a loco, cut so that it stays within 255 bytes.
  static std::string MaakLokStand(int Adres, int BlokNummer, const std::string& ModelTijd, const std::string& PcTijd,
                                  const std::string& Route);
  void TCPServerInfoAccept();
  void TCPServerInfoData(int Client);
  void TCPServerInfoClose(int Client);
  std::vector<int> InfoClientNummers() const;
  // An info client came or asked "stand" while a database loads.
  void OnthoudInfoClient(int Client);
  // The load ended: each such client still connected gets the whole picture.
  void StuurInfoNaLaden();

 private:
  void Log(const std::string& Tekst);             // the service's log category
  void SchrijfInfo(TTcpVerbinding& Client, const std::string& Record);

  TInfoOmgeving* omgeving_;
  u_tcpverbinding::TVerbindingNummers& nummers_;
  std::map<int, TTcpVerbinding> infoClients_;
  std::vector<int> InfoClientsNaLaden;    // clients that came during a load
};

}  // namespace u_infodienst
