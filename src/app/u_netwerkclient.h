#pragma once
// The multi-PC network client. It owns the link to the network server (the
// socket, the received bytes not yet framed, the limits of a connect, of an
// incomplete frame and of the server's watchdog), the state and the rights
// the server announced, and the frames and boxes that wait until the receive
// handler returned; it answers every message the server sends, among them
// the hand-over of running locomotives and the records of the master tables.
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "u_netrec.h"
#include "u_tick.h"

class QAction;
class QTcpSocket;
class QTimer;

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TBlok; class TSeinBesturing; }
namespace u_varfil { struct TFileStuu; struct TFileLoko; }
namespace Wissels { class TWissel; }

namespace u_netwerkclient {

// The fixed-route editor as the network reaches it while it is open: the
// lists of other PCs' routes (0) and of follow-up routes (1).
class TNetwerkRouteLijsten {
 public:
  virtual ~TNetwerkRouteLijsten() = default;
  virtual void LeegNetwerkLijst(uint8_t Lijst) = 0;
  virtual void VoegNetwerkRegelToe(uint8_t Lijst, const std::string& Regel) = 0;
  virtual void LeesNetwerkIdsOpnieuw() = 0;
  // The network id stored in the record being edited (0 none) and the one
  // its network-id field asks the other PCs for.
  virtual int OpgeslagenNetwerkId() const = 0;
  virtual int GevraagdNetwerkId() const = 0;
};

// The counters code 102 asks for.
struct TNetwerkStatistiek {
  double DagKilometers = 0.0;
  int32_t LocOpdrachten = 0;
  int32_t WisselOpdrachten = 0;
  int32_t Bezetmeldingen = 0;
  int Rijdend = 0;
};

// What the client needs of the rest of the program: the log and its boxes,
// the window's network menu and status panel, the windows that take network
// messages, the run-time model and the run of its locomotives.
class TNetwerkOmgeving {
 public:
  virtual ~TNetwerkOmgeving() = default;
  // ---- log and boxes ----
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // A notice of the message window (shown only with u_varia::MeldWin).
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // A box, shown after the receive handler returned.
  virtual void ToonNetwerkBox(const std::string& Tekst) = 0;

  // ---- the window ----
  // The menu item "Actief": the network is active.
  virtual bool IsNetwerkActief() = 0;
  virtual void ZetNetwerkActief(bool Aan) = 0;
  virtual void VernieuwNetwerkPaneel() = 0;
  // The reconnect wish and its countdown, which the window's timer follows.
  virtual bool& NetwerkAfgebroken() = 0;
  virtual uint8_t& NetwerkHerstelAftelling() = 0;
  // Code 19: every network database is connected.
  virtual void ZetAlleDatabasesVerbonden(bool Aan) = 0;
  // The maintenance menu is visible while any right allows it.
  virtual void ZetOnderhoudZichtbaar(bool Zichtbaar) = 0;
  // Code 1: the server granted the maintenance window of a table ("loko",
  // "type", "stuu", "lofu"), on the record the message names, if any.
  virtual void OpenOnderhoud(const std::string& Tabel, std::optional<int32_t> Record) = 0;
  // Code 101: a driving mode, stop, start or close.
  virtual void VoerNetwerkOpdrachtUit(uint8_t Opdracht) = 0;
  virtual bool IsNietRijden() = 0;
  virtual TNetwerkStatistiek GeefStatistiek() = 0;
  // The table window that takes the records of a kind ('L', 'T', 'S').
  virtual u_netrec::TNetwerkTabel* NetwerkTabel(char Soort) = 0;
  // Code 232: the log book (2) and the block properties (3) send their
  // information texts; false when that window is shown or missing.
  virtual bool StuurInfoTekstenVan(int Soort) = 0;
  // The fixed-route editor while it is shown; nullptr otherwise.
  virtual TNetwerkRouteLijsten* NetwerkRouteEditor() = 0;
  // The fixed routes with a network id go to the server (90 to 92), and a
  // route ticked on another PC (97).
  virtual void StuurVasteTreinroutes() = 0;
  virtual void VerwerkVasteRouteStap(uint16_t NetwerkId, uint16_t Adres, bool Aan) = 0;
  virtual void ToonInBaanoverzicht(u_lok::TLokRij* Rij, const std::string& Tekst) = 0;
  virtual void ToonLokInBaanoverzicht(u_lok::TLokRij* Rij) = 0;

  // ---- the model ----
  virtual const std::vector<u_varrdn::TBlok*>& GeefBlokken() = 0;
  virtual const std::vector<u_varrdn::TSeinBesturing*>& GeefSeinBesturingen() = 0;
  virtual const std::vector<::Wissels::TWissel*>& GeefWissels() = 0;
  virtual const std::vector<u_lok::TLokRij*>& GeefLokRijen() = 0;
  // The elements shared over the network, by network id.
  virtual const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() = 0;
  virtual u_varrdn::TBlok* ZoekBlok(int32_t Id) = 0;
  virtual u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) = 0;
  virtual u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) = 0;

  // ---- the run ----
  virtual bool IsOpstartFase() = 0;
  // Communication with the command station is on.
  virtual bool IsVerbonden() = 0;
  virtual bool HeeftSimulatieMelding(u_lok::TLokRij* Rij) = 0;
  virtual bool IsAutomatisch(u_lok::TLokRij* Rij) = 0;
  virtual bool VerwerkLok(u_lok::TLokRij* Rij) = 0;
  virtual void StopLok(u_lok::TLokRij* Rij, int Vlaggen) = 0;
  virtual void OpheffenStop(u_lok::TLokRij* Rij) = 0;
  virtual void VrijgevenObjecten(u_lok::TLokRij* Rij) = 0;
  virtual void ZetNieuwRijcommando(u_lok::TLokRij* Rij) = 0;
  virtual void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) = 0;
  // A locomotive record received from the network is stored: its run record
  // follows it.
  virtual void BijwerkenLokRij(u_varfil::TFileLoko* Record) = 0;
  // The traction handed over with a locomotive: checked, and with Toepassen
  // formed behind it.
  virtual bool NetwerkTractie(u_lok::TLokRij* Rij, const std::string& Tekst, bool Toepassen) = 0;
  virtual void DinBlokPolling(uint16_t Kaart, bool Gelijk) = 0;
};

class TNetwerkClient : public QObject, public u_netrec::TRegelsOmgeving {
 public:
  using TNetwerkTabel = u_netrec::TNetwerkTabel;

  explicit TNetwerkClient(TNetwerkOmgeving& Omgeving);
  // What the client asks goes to Omgeving from now on.
  void ZetOmgeving(TNetwerkOmgeving& Omgeving) { omgeving_ = &Omgeving; }
  ~TNetwerkClient() override;
  TNetwerkClient(const TNetwerkClient&) = delete;
  TNetwerkClient& operator=(const TNetwerkClient&) = delete;

  // ---- the link ----
  QTcpSocket* TCPClient1 = nullptr;  // made by the first VerbindNetwerk
  std::string NetwerkBuffer;         // received bytes not yet framed
  int64_t NetwerkControleTijd = u_tick::kNietGewapend;
  int64_t NetwerkFrameSinds = u_tick::kNietGewapend;     // an incomplete frame waits since
  int64_t NetwerkVerbindenSinds = u_tick::kNietGewapend;  // a connect started at
  // Wider than a real peer ever sends: beyond it the link is closed.
  static constexpr std::size_t kNetwerkBufferMax = 1u << 20;
  static constexpr int kNetwerkWachtMs = 10000;  // connect and incomplete-frame limits

  // ---- what the server announced ----
  bool ServerActief = false;
  bool AllePcsOk = false;
  bool ActiefAlsOvergavePc = false;
  // The server runs and this PC takes part (all PCs ready, or it took over).
  bool IsNetwerkPcActief() const { return ServerActief && (AllePcsOk || ActiefAlsOvergavePc); }
  bool RechtBaan = false;
  bool RechtAlgemeen = false;
  bool RechtTreinroutes = false;
  bool RechtTreingegevens = false;
  // What this PC may do: everything outside network mode; in it the general
  // things with the general right, the layout, the train routes and the
  // train data with their right while the network is active.
  bool IsNetwerkAlgemeenOk() const;
  bool IsNetwerkBaanOk();
  bool IsNetwerkOnderhoudOk();
  bool IsNetwerkLokOk();

  // ---- a driving mode chosen while the start of communication still runs ----
  // Code 101, commands 1-4: the start ends in "Niet rijden", so the chosen
  // menu item is kept here and set at the end of a start that succeeded
  // (forgotten either way).
  QPointer<QAction> RijdenNaStart;

  // Connects (or, in network mode with the network active, closes).
  void VerbindNetwerk();
  void TCPClient1Connect();
  void TCPClient1Data();
  void TCPClient1Close();
  void TCPClient1Error(int Code, const std::string& Tekst);
  // Closes the link without a close event (the caller does what follows).
  void SluitNetwerk();
  bool IsNetwerkVerbonden() const;
  // The link is gone: reset, reconnect wanted.
  void NetwerkHerstel();
  // The watchdog of the server (the cycle calls it).
  void NetwerkServerWacht();
  // Frames to the server once it announced itself; else dropped.
  void StuurNaarServer(int Code, const std::string& Data) override;
  // Everything the server keeps of this PC, sent again.
  void NetwerkHersynchroniseren();
  // One received frame: code and payload.
  void VerwerkNetwerkBericht(uint8_t Code, const std::string& Data);
  // Boxes, the 2000 ms wait and the bulk steps run here, outside the
  // receive handler (a timer calls it; tests may call it directly).
  void NetwerkTakenStap();
  bool HeeftNetwerkTaken() const { return !netTaken_.empty() || !netBoxen_.empty(); }
  // Code-66 payloads for another PC that asked for the info texts: the first
  // goes at once, the others one every 75 ms from the task timer (never
  // waited out in the receive handler).
  void StuurInfoTekstenGespreid(const std::vector<std::string>& Berichten);

  // ---- the shared layout ----
  // Resynchronisation step 3: code 80 for every network signal in a block.
  void MeldNetwerkSeinen();
  // Code 12: the network blocks (while the server is active) and, in
  // network mode, the turnouts report their state again.
  void StuurNetwerkStanden();
  // Code 21: the routes that waited for the other PC are set.
  void ZetNetwerkWachtendeStraten(u_lok::TLokRij* Rij);
  // Code 34: the DINAMO block modules of the locomotive take the direction
  // the other PC gave (Vlag: its module's direction flag was clear).
  void ZetNetwerkModuleRichting(u_lok::TLokRij* Rij, bool Vlag);

  // ---- the hand-over ----
  // The loco runs automatically: by the IsAutomatisch hook or the engine.
  bool OvergaveAutomatisch(u_lok::TLokRij* Rij);
  // The network state of code 24 as the engine reads it.
  void NetwerkZetStand(u_lok::TLokRij* Rij, uint8_t Stap, uint8_t Vlaggen, int Lengte);
  // The loco arrived on the other PC (code 25) and is still driven here; the
  // cycle hands it over (u_lok::VerwerkNetwerkOverdracht) once.
  static bool HeeftNetwerkOverdracht(u_lok::TLokRij* Rij);
  static void VerwerkNetwerkOverdracht(u_lok::TLokRij* Rij);

 private:
  void Log(const std::string& Tekst);  // the network's log category
  // What the table rules ask (u_netrec::TRegelsOmgeving).
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void BijwerkenLokRij(u_varfil::TFileLoko* Record) override;
  void VerwerkOvergave(uint8_t Code, const std::string& Data);
  void OntvangOvergave20(const std::string& Data);
  void VerwerkRecordBericht(uint8_t Code, const std::string& Data);
  // Codes 12, 34, 80 to 82, 94 to 97 and 100; false for other codes.
  bool VerwerkNetwerkBaanBericht(uint8_t Code, const std::string& Data);
  void NetwerkFout(const std::string& Tekst);  // log, close, reconnect
  void PostNetwerkBox(const std::string& Tekst);

  TNetwerkOmgeving* omgeving_;
  struct TNetTaak {
    int64_t Vanaf = 0;       // tick from which it may run
    int Code = 0;            // frame to send
    std::string Data;
    std::string Log;         // line logged when it is sent
  };
  std::vector<TNetTaak> netTaken_;
  std::vector<std::string> netBoxen_;
  QTimer* netTimer_ = nullptr;
  // Owns TCPClient1: closed with its signals blocked, so that the client's
  // end raises no close event.
  struct TNetSocketWisser {
    void operator()(QTcpSocket* s) const;
  };
  std::unique_ptr<QTcpSocket, TNetSocketWisser> netSocket_;
  bool inNetwerkData_ = false;
  bool zenderGezet_ = false;
};

}  // namespace u_netwerkclient
