#pragma once
// The main window: the frame, its menus and toolbars, the status bar, the
// MDI area with its child windows and the openers of every window, and the
// window messages it receives. It owns the program's parts (the model host,
// the control run, the station link and the others; each unit's header says
// what it owns) and the window-side classes that answer what a part asks of
// the windows (Tf_mdi::TXxx in u_f_mdi_<part>.h/.cpp; a test puts its own in
// place through the setter). Its controls are the fields of its base
// TMdiBediening (u_f_mdi_bediening.h). The README's "Layout of the source"
// lists them.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ToviComm.h"
#include "inifile.h"
#include "u_baanoverzicht.h"
#include "u_baanontwerp.h"
#include "u_besturing.h"
#include "u_centralekoppeling.h"
#include "u_centralelink.h"
#include "u_cyclusstappen.h"
#include "u_f_mdi_bediening.h"
#include "u_f_mdi_status.h"
#include "u_kindvensters.h"
#include "u_lok_centrale.h"
#include "u_lok_model.h"
#include "u_tick.h"
#include "u_instellingen.h"
#include "u_loopvelden.h"
#include "u_modelhouder.h"
#include "u_netwerkclient.h"
#include "u_lokrijen.h"
#include "u_simulatie.h"
#include "u_treinroutes.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varfilsnel.h"
#include "u_prcfil.h"
#include "u_stathaken.h"
#include "u_lok_handrijden.h"
#include "berichten.h"
#include "wm.h"

class QAction;
class QActionGroup;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMdiArea;
class QDialog;
class QMenu;
class QShowEvent;
class QTimer;
class QDockWidget;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QTcpSocket;
class QTcpServer;

namespace u_varia {
// The WDQ companion's choice list: "N.v.t." and, for each WDQ database, ","
// and its name (kept with the companion's start, u_f_mdi_wdq.cpp).
extern std::string WdqDatabases;
}  // namespace u_varia

namespace u_bnvar { class THandPunt; }
namespace u_kruising { class TKruising; }
namespace u_besturingsloop { class TBesturingsloop; }
namespace u_bijzondereacties { class TSpecialeActies; }
namespace u_handregelaars { class THandregelaars; }
namespace u_hoofdtimers { class THoofdtimers; }
namespace u_logica { class TLogischeActies; }
namespace u_seinstanden { class TSeinstanden; }
namespace u_noodstop { class TNoodstopStappen; }
namespace u_kleurenschema { class TKleurenschemas; }
namespace u_loopstand { class TLoopstand; }
namespace u_loopstatistiek { class TLoopstatistiek; }
namespace u_geluiden { class TGeluiden; class TGeluidOmgeving; }
namespace u_infodienst { class TInfoDienst; }
namespace u_parallel { class TParallelKaarten; }
namespace u_tableaus { class TExterneTableaus; }
namespace u_joystick { class TJoystick; }
namespace u_meldingen { class TMeldingen; }
namespace u_centralestappen { class TCentraleStappen; class TCentraleStappenOmgeving; }
namespace u_varfil { struct TFileAclo; }
namespace u_f_child { class Tf_child; }
namespace u_f_childini { class Tf_childini; class TRecordLijst; }
namespace u_f_log { class Tf_log; }
namespace u_f_meld { class Tf_meld; }

namespace u_f_mdi {

// The ports of the main window (the station link's).
using TPoort = u_centralelink::TPoort;

// A drive window as the main window sees it (u_f_mdi_rijwindow.h).
class TRijwindow;

class Tf_mdi : public QMainWindow,
               public TMdiBediening,
               public u_loopvelden::TLoopVelden,
               public u_modelhouder::TModelEigenaar {
 public:
  explicit Tf_mdi(QWidget* parent = nullptr);
  ~Tf_mdi() override;

  // ==== The parts the window owns (held in Tf_mdi::TOnderdelen,
  // u_f_mdi_onderdelen.h; each part's header says what it owns) ====
  u_besturingsloop::TBesturingsloop& Besturingsloop();     // the control run
  const u_besturingsloop::TBesturingsloop& Besturingsloop() const;
  u_cyclusstappen::TCyclusStappen& Cyclusstappen();        // the feedback read, the loco steps ordered
  u_noodstop::TNoodstopStappen& Noodstop();                // the emergency stop's steps
  const u_rijmodus::TRijmodus& Rijmodus() const;           // the run's mode as the menu shows it
  u_loopstatistiek::TLoopstatistiek& Loopstatistiek();     // running statistics
  const u_loopstatistiek::TLoopstatistiek& Loopstatistiek() const;
  u_hoofdtimers::THoofdtimers& Hoofdtimers();              // the work of the window's timers
  u_geluiden::TGeluiden& Geluiden();                       // sounds and videos, with their players
  u_centralelink::TCentraleLink& Centralelink();           // the ports: set-up, opening, closing, CTS
  const u_centralelink::TCentraleLink& Centralelink() const;
  u_meldingen::TMeldingen& CentraleMeldingen();            // the reports of the station's components
  u_centralestappen::TCentraleStappen& CentraleStappen();  // the steps on the station's components
  u_handregelaars::THandregelaars& Handregelaars();        // the hand controllers
  u_simulatie::TSimulatie& Simulatie();                    // simulated occupancy reports
  u_loopstand::TLoopstand& Loopstand();                    // running state saved and restored
  u_bijzondereacties::TSpecialeActies& SpecialeActies();   // the special actions
  u_logica::TLogischeActies& LogischeActies();             // logical actions, counters and sequences
  u_lokrijen::TLokRijen& LokRijenDeel();                   // upkeep of the active-loco list
  u_instellingen::TInstellingen& Instellingen();           // the settings
  const u_instellingen::TInstellingen& Instellingen() const;
  u_kleurenschema::TKleurenschemas& Kleurenschemas();      // colour schemes of the layout display
  u_seinstanden::TSeinstanden& Seinstanden();              // signal aspects and crossing lights
  u_tableaus::TExterneTableaus& Tableaus();                // external panels and start keypads
  u_parallel::TParallelKaarten& ParallelKaarten();         // output cards on LPT1 to LPT4
  u_joystick::TJoystick& Joystick();                       // the hand controllers' game-port joystick
  u_netwerkclient::TNetwerkClient& NetwerkClient();        // the multi-PC network client
  u_treinroutes::TTreinroutes& Treinroutes();              // train routes
  u_kruising::TKruising& Kruising();                       // the crossing link to the companion
  u_infodienst::TInfoDienst& Infodienst();                 // the loco position info service

  // ==== The window's sides of its parts ====
  // Each answers what its part asks of the windows (u_f_mdi_<part>.h/.cpp).
  // A test derives from one and puts its own in place through the setter,
  // where there is one; null puts the window's own back.
  class TModelVenster;           // the model host's questions (u_f_mdi_modelvenster.h)
  TModelVenster& ModelVenster();
  void ZetModelVenster(std::unique_ptr<TModelVenster> Venster);
  class TCyclusVenster;          // the cycle's steps' (u_f_mdi_cyclusvenster.h)
  TCyclusVenster& CyclusVenster();
  void ZetCyclusVenster(std::unique_ptr<TCyclusVenster> Venster);
  class TRunWerk;                // the window's work in a run and its delayed jobs (u_f_mdi_runwerk.h)
  TRunWerk& RunWerk();
  void ZetRunWerk(std::unique_ptr<TRunWerk> Werk);
  class TLokHaken;               // what the run's steps do to a run record (u_f_mdi_lokhaken.h)
  TLokHaken& LokHaken();
  void ZetLokHaken(std::unique_ptr<TLokHaken> Haken);
  class TOpbouwVenster;          // the model's build and the window work around it (u_f_mdi_opbouw.h)
  TOpbouwVenster& OpbouwVenster();
  void ZetOpbouwVenster(std::unique_ptr<TOpbouwVenster> Venster);
  class TCentraleHaken;          // the steps on the station, its ports and its traffic window
  TCentraleHaken& CentraleHaken();  // (u_f_mdi_centralestappen.h)
  void ZetCentraleHaken(std::unique_ptr<TCentraleHaken> Haken);
  class TGeluidOmgeving;         // the sounds' requests and the mute item (u_f_mdi_geluiden.h)
  TGeluidOmgeving& GeluidOmgeving();
  void ZetGeluidOmgeving(std::unique_ptr<TGeluidOmgeving> Omgeving);
  class TNetwerkVenster;         // the network client's (u_f_mdi_netwerk.h)
  void ZetNetwerkVenster(std::unique_ptr<TNetwerkVenster> Venster);
  class TTableauVenster;         // the external panels' (u_f_mdi_delen.h)
  void ZetTableauVenster(std::unique_ptr<TTableauVenster> Venster);
  class TVerbindingVenster;      // the crossing link's and the info service's (u_f_mdi_delen.h)
  void ZetVerbindingVenster(std::unique_ptr<TVerbindingVenster> Venster);
  class THandroutesVenster;      // the hand routes' (u_f_mdi_delen.h)
  void ZetHandroutesVenster(std::unique_ptr<THandroutesVenster> Venster);
  class TWdqStart;               // the WDQ companion's start (u_f_mdi_wdq.h)
  void ZetWdqStart(std::unique_ptr<TWdqStart> Start);
  class TStatistiekOmgeving;     // the statistics' (u_f_mdi_statistiek.h)
  class TNoodstopOmgeving;       // the emergency stop's steps' (u_f_mdi_noodstop.h)
  class THoofdtimersOmgeving;    // the timers' (u_f_mdi_timers.h)
  class TMeldingenOmgeving;      // the station's reports' (u_f_mdi_meldingen.h)
  class THandregelaarsOmgeving;  // the hand controllers' (u_f_mdi_handregelaars.h)
  class TLogicaVenster;          // the logical actions' (u_f_mdi_logica.h)
  class TLokRijenOmgeving;       // the active-loco list's (u_f_mdi_lokrijen.h)
  class TInstellingenOmgeving;   // the settings' (u_f_mdi_instellingen.h)

 private:
  // The sides no test replaces; their classes are in the files named.
  class TCentraleLinkOmgeving;    // the station link's (u_f_mdi.cpp)
  class TBesturingsOmgeving;      // the control run's (u_f_mdi.cpp)
  class TStappenOmgeving;         // the station steps' (u_f_mdi_centralestappen.cpp)
  class TSimulatieOmgeving;       // the simulated reports' (u_f_mdi_simulatie.cpp)
  class TSpecialeActiesOmgeving;  // the special actions' (u_f_mdi_bijzondereacties.cpp)
  class TLoopstandOmgeving;       // the run state's (u_f_mdi_loopstand.h)
  class TTreinrouteOmgeving;      // the train routes' (u_f_mdi_delen.cpp)
  class TParallelVenster;         // the parallel cards' (u_f_mdi_rand.cpp)
  class TJoystickVenster;         // the joystick's (u_f_mdi_rand.cpp)
  // The parts the constructor's body makes, in the order u_f_mdi_onderdelen.h
  // gives; then the model host is handed the parts it asks directly.
  void MaakCyclusstappen();
  void MaakGeluiden();
  void MaakHandregelaars();
  std::unique_ptr<TCentraleHaken> MaakCentraleHaken();
  std::unique_ptr<u_centralestappen::TCentraleStappenOmgeving> MaakStappenOmgeving();
  void MaakParallelKaarten();
  void MaakTableaus();
  void MaakJoystick();
  void ZetModelDelen();  // u_f_mdi_delen.cpp

  // The parts the window owns (u_f_mdi_onderdelen.h), made first and freed
  // last of the window's members, the model host's window side first of them
  // and last: the parts may ask the model host while they go; once it is
  // freed the host asks no one.
  struct TOnderdelen;
  // Unlike a unique_ptr, the holder keeps pointing at the parts while they
  // are freed: a part that goes may still reach another through the window.
  class TOnderdelenHouder {
   public:
    explicit TOnderdelenHouder(std::unique_ptr<TOnderdelen> Delen) : delen_(Delen.release()) {}
    ~TOnderdelenHouder();  // u_f_mdi_onderdelen.cpp
    TOnderdelenHouder(const TOnderdelenHouder&) = delete;
    TOnderdelenHouder& operator=(const TOnderdelenHouder&) = delete;
    TOnderdelen* operator->() const { return delen_; }

   private:
    TOnderdelen* delen_;
  };
  TOnderdelenHouder onderdelen_;

 public:

  // ma_centrale.Tag: non-zero while a start or a stop is in progress.
  int CentraleTag() const;
  void ZetCentraleTag(int Tag);

  // Texts of the status-bar panels (panel 3 "Rijdend: ", 6 the run state).
  TStatusPaneel StatusPaneel[8];

  // ==== Status bar, test panel and run counters (u_f_mdi_status.cpp) ====
  // Seven panels: 0 the maker's text, 1 the open database, 2 the command
  // station, 3 the running locos, 4 the queued accessory commands, 5 the
  // network indicator (drawn), 6 the run's progress text. StatusPaneel holds
  // the texts; panels 0..4 and 6 show them. The widgets are fields of
  // TMdiBediening (u_f_mdi_bediening.h).
  // The network indicator's picture and the name it was made from.
  QPixmap NetwerkBitmap;
  std::string NetwerkBitmapNaam;
  // The emergency-stop notice (made when the stop first shows it, unless the
  // start made it before); the window frees it when it closes.
  u_f_nstp::Tf_nstp* NoodstopWindow = nullptr;

  // Panel 4 follows the model's count of queued accessory commands.
  void ZetStatusPaneel(int Paneel, const std::string& Tekst);
  // Today's kilometres; the loco overview shows them when they changed or a
  // database loads (the statistics keep the value last shown).
  void ZetDagKilometers(double Km);
  // Paints panel 5: "NETWERK" while every PC answers, "NETWERK_1" while the
  // network is active without that, else nothing.
  void StatusBar1DrawPanel(QPainter& Canvas, const QRect& Rect);
  void but_cleanClick();
  void but_diversClick() {}
  void Panel2Resize();

 protected:
  // ---- What the status bar asks of its neighbours (tests replace them) ----
  // The loco overview's status panel (1 running locos, 2 kilometres).
  virtual void LokOverzichtStatus(int Paneel, const std::string& Tekst);
  // A database is being loaded (BezigMetLaden).
  virtual bool IsBezigMetLaden() { return BezigMetLaden; }

 private:
  void MaakStatusBar();

 public:
  // ==== end status bar, test panel and run counters ====

  // The control run is busy (a cycle or a call of the thread under way).
  bool BesturingBezig() const;

  // The run state its steps share is the window's base u_loopvelden::TLoopVelden.

  // The open drive windows and the one in front.
  std::vector<TRijwindow*> Rijwindows;
  TRijwindow* ActiefRijwindow = nullptr;

  // ---- Start and stop (published handler of ma_centrale and its buttons) ----
  void ma_centraleClick(QObject* Sender);
  // Communication runs ("&Centrale eenheid" checked).
  bool IsCommunicatieAan();
  // Stops the run with an error: the buttons show "off", the message is
  // shown and the driving mode goes to "Niet rijden"; the thread ends after
  // its current cycle.
  void StopCommunicatieMetFout(const std::string& Tekst);
  // A link of the ports broke during a cycle: the ports close and the run
  // stops with the message and the link's error text.
  void VerbindingVerbroken(const std::string& Fout);
  // No layout is loaded, or a layout-maintenance window is open (Alleen:
  // only those that change what a running layout is built from; the start
  // of communication asks for all).
  bool IsBaanonderhoudOpen(bool Alleen);

  void ZetNoodstopKnop(bool Aan);
  void mr_nostopClick();

  // ==== Emergency stop's steps and driving modes (u_noodstop, u_f_mdi_noodstop.cpp) ====
  // The control run switches the stop and keeps its state; the stop's steps
  // (u_noodstop) cut the power and pause the model work of the cycle, and
  // reach the window through TNoodstopOmgeving (u_f_mdi_noodstop.h). The
  // driving mode is one of the four radio items; the parallel cards keep
  // whether they must be set up again (u_parallel).
  bool Snelheidsmeting = false;                  // the loco window measures a speed

  // The control run's switch. The model host asks the control run itself;
  // the menu, the station's reports and the other windows switch it here (a
  // test watches them).
  virtual void WisselNoodstop();
  void ZetBedieningGeblokkeerd(bool Geblokkeerd);
  void ZetRijdenMenu();
  // The handler of the four driving-mode items.
  void SoortRijdenClick(QAction* Item);
  // The run's mode (Rijmodus(): the model host and the window's own sides
  // ask it directly); the driving-rules window (u_f_drgl) asks it here.
  bool IsNietRijden();

 protected:
  // ---- What choosing a driving mode reaches ----
  // (the locomotives it reaches: TLokHaken)
  void ModelklokPauze(bool Pauze);                            // model clock window

 private:
  // Every Tf_extr to its start state (at the start of a run and at the stop).
  void ExtraVenstersBeginstand();

 public:
  // ==== end emergency stop and driving modes ====

  // ==== Reading the feedback and ordering the loco steps (u_cyclusstappen) ====
  // The block editor's: a block whose priority indication changed.
  void ZetBlokInNummerLijst(u_varrdn::TBlok* Blok) { Cyclusstappen().ZetBlokInNummerLijst(Blok); }
  // ==== Model wiring after loading ====
  // The wiring, the turnouts' timers and the block-connection name lists are
  // the model host's (u_modelhouder_koppelen.cpp); the editors that offer
  // the lists hear of a new build by this message, and ask here whether the
  // lists are out of date while the window lives.
  static constexpr int WM_NamenLijstenBijgewerkt = platform::WM_USER + 0x64;  // 1124
  bool MoetNamenLijstenBijwerken() const { return NamenLijstenOud && !WordtVernietigd; }
  // ==== end model wiring ====

 protected:
  // A logical-action event (the logical actions' own); the window sides of
  // the station's reports, the cycle and the sounds report it here, where a
  // test watches it.
  virtual void MeldLogischeGebeurtenis(int Soort);

 private:
  // The state of the communication switch (CentraleTag), asked in every cycle.
  int centraleTag_ = 0;

 public:
  // ==== end reading the feedback and ordering the loco steps ====

  // ==== Main-window timers and small services (u_f_mdi_timers.cpp) ====
  // The timers are the window's; their work (the queued messages, the loco
  // standing still, the autostart, the blink phase, the network's reconnect
  // countdown) is the part u_hoofdtimers, and what it asks of the windows is
  // answered by THoofdtimersOmgeving (u_f_mdi_timers.h; a test derives from it).
  bool WordtVernietigd = false;
  QTimer* tim_melding = nullptr;   // 50 ms
  QTimer* tim_test = nullptr;      // 750 ms (25 ms while the controls are locked)
  QTimer* tim_divers = nullptr;    // 250 ms

  void tim_meldingTimer();
  void tim_testTimer();
  void tim_diversTimer();
  // A message for the operator (the cycle's steps send theirs here too): the
  // model host logs it and queues it with the timers.
  virtual void VoegMeldingToe(const std::string& Tekst) { Model().VoegMeldingToe(Tekst); }

 protected:
  // ---- The windows and menu items the window's commands, the run's work
  // and the toolbars ask after (tests replace them) ----
  virtual void OpenWindowOpNaam(const std::string& Naam);  // u_f_mdi_vensters.cpp
  virtual bool NetwerkActief();                               // mn_actief checked
  virtual bool BlokOnderhoudActief();                         // Tf_blok is the active child (u_f_mdi_blokken.cpp)
  virtual void SchrijfBlokken();                              // Tf_blok.SchrijfBlokken

 private:
  void MaakTimers();

 public:
  // ==== end main-window timers and small services ====

  // ==== Main-window services (u_f_mdi_diensten.cpp) ====
  // The communication log line, the message box or message window, the busy
  // cursor, and the small requests of the model; the sounds and videos are
  // the part u_geluiden with its window side. None of them blocks.
  u_f_log::Tf_log* LogWindow = nullptr;     // the communication log; nil while it is closed
  void WisLogVenster();                     // the log window closes
  u_f_meld::Tf_meld* MeldWindow = nullptr;  // the message window (made at start-up)
  bool BezigMetOpstarten = false;           // from creation to the end of the first showing
  bool BezigMetLaden = false;               // a database is being loaded

  // The line goes to the log window, which keeps it when its category is
  // chosen. Without the window the line goes only to the diagnostic log.
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst);
  // In the message window when "meldwin" is on, the text is longer than
  // 5000 characters or it would not fit in the main window; else a box.
  virtual void ToonMelding(const std::string& Tekst);
  // The message window; without one the text is shown at once.
  void MeldingNaarVenster(const std::string& Tekst);
  // Cursors by their numbers: 0 the normal one, -11 the hourglass, -19 the
  // arrow with hourglass. The pending messages run afterwards.
  void ZetCursor(int Cursor);
  int GeefCursor() const { return cursor_; }
  // The normal cursor, except during start-up.
  virtual void ZetNormaleCursor();
  void ZetLaden(bool Bezig);
  void ZetSnelheidsmeting(bool Aan);
  // A minute of the model clock's schedule was reached.
  void KlokTijdEvent(const std::string& Sleutel, int ActieId);

 protected:
  // The height the main window's client area offers a message.
  virtual int MeldingRuimte() const;
  // The box of a message that is not put in the message window; a test puts
  // its own in place to read the text.
  virtual void ToonMeldingBox(const std::string& Tekst) { platform::ToonMelding(Tekst); }

 private:
  int cursor_ = 0;

 public:
  // ==== end main-window services ====

  // ---- Services around the model ----
  // The loco's drive window, as the model host's surroundings show it.
  void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) { Model().ToonRijwindow(Lok, Vlaggen); }
  void FormCloseQuery(QObject* Sender, bool& CanClose);
  // The window's own (u_f_mdi_model.cpp): the start phase reads the run's
  // moment; the drive windows other than the loco's close; a new database
  // gets its default signals, and every block type x train type pair its
  // record (the status bar asks to wait meanwhile).
  bool IsOpstartFase() const;
  void SluitAndereRijwindows(u_lok::TLokRij* Lok);
  void MaakStandaardSeinen();
  void AanvullenBttt();
  // The overview's default page is due "deftijd" ms from now (never with 0;
  // u_f_mdi.cpp).
  void ZetDefaultTabTijd();
  // Other windows reach these here: the run work's (TRunWerk), the loco
  // hooks' (TLokHaken) and the cycle's steps'.
  void InitWisselsEnSeinen(uint8_t Modus);
  void StopAlleLokRijen(bool Afsluiten);
  void LenzPolBezetmeldersNu() { Cyclusstappen().LenzPolBezetmeldersNu(); }  // the test window asks it

  // The station link's components, as the window's code and the other
  // windows name them.
  std::unique_ptr<ToviComm::TToviCom>& com_digitaal;
  std::unique_ptr<ToviComm::TToviCom>& com_hccm;
  std::unique_ptr<ToviComm::TToviCom>& com_hsi88;
  std::unique_ptr<ToviComm::TToviCom>& com_som;

  // ---- The live track diagram ----
  // Made by the model build through the factory; nil without one.
  std::unique_ptr<u_baanoverzicht::TBaanoverzicht> Baanoverzicht;
  // The program's factory of the diagram window (tests may set their own).
  static void ZetBaanoverzichtFabriek(u_baanoverzicht::TBaanoverzichtFabriek Fabriek);
  static const u_baanoverzicht::TBaanoverzichtFabriek& BaanoverzichtFabriek();
  // ==== Driving window factory (u_f_lory) ====
  // Makes the program's driving window; without one MaakRijwindow makes the
  // plain base.
  using TRijwindowFabriek = std::function<TRijwindow*(Tf_mdi* Ouder)>;
  static void ZetRijwindowFabriek(TRijwindowFabriek Fabriek);
  static const TRijwindowFabriek& RijwindowFabriek();
  // ==== end driving window factory ====

  // The command station's port is connected (the station steps' answer);
  // other units ask it here (u_f_mdi_centrale.cpp).
  bool IsVerbonden();

  // Frees the run-time model (once; later calls do nothing).
  void VrijgevenModel();
  bool ModelVrijgegeven() const { return modelVrijgegeven_; }

  // ==== Building the run-time model (u_f_mdi_opbouw.cpp) ====================
  // The build turns the tables of the open database into the live model:
  // blocks with their exits, routes and entries, feedback modules, occupancy
  // points, accessory decoders, the run records and the learned braking data.
  // What cannot be built is reported and left out; the rest is built.

  // The whole block side of the model, the model host's build; from then on
  // the model is there to be freed.
  void Aanmaken_Blokgegevens();
  // The run records of the active locomotives, by ascending priority (the
  // engine builds them), their rows in the loco overview and, with
  // "createall", the empty drive windows made in advance.
  void Aanmaken_Locomotieven();
  // ---- The save buttons (u_f_mdi_remgegevens.cpp); the learned braking
  // records are the model host's ----
  // The buttons "Save de wijzigingen" of the block and layout toolbars.
  void tbb_saveblClick(QObject* Sender);
  void tbb_savebaClick(QObject* Sender);
  virtual bool BaanEditorActief() { return ActiefOntwerp() != nullptr; }  // Tf_baan is the active child
  virtual void SchrijfBaan() {                                             // Tf_baan.WegSchrijven
    if (u_baanontwerp::TBaanOntwerp* o = ActiefOntwerp()) o->SchrijfOntwerp();
  }
  u_baanontwerp::TBaanOntwerp* ActiefOntwerp();
  // The layout toolbar's save button (the designer enables it on a change).
  QAction* BewaarKnopBaan() const { return tbb_saveba; }
  virtual void ZetZandloper();                            // the hourglass cursor
  void SlaEditorOp(QAction* Knop, bool Blokken);
  // ---- end the save buttons ----
  // Rebuild command "&Baanoverzicht opbouwen" (Sender nil: called by code).
  void ma_opnieuwClick(QObject* Sender);
  // A maintenance window changed layout data: the diagram is rebuilt at once
  // ("autoopb", or the operator says yes), or shown to be out of date.
  void MeldBaanoverzichtGewijzigd(bool Gewijzigd);

 protected:
  void ZetWeergaveBaanoverzicht() { if (Baanoverzicht) Baanoverzicht->ZetWeergave(u_varia::ToonNrs); }  // "toonnrs", "toononzicht"
  // Reloads the database into the running program (Houden: the operator
  // asked; the run records are built again when they were freed). The
  // window's own: the rebuild command, the timers' deferred reload and the
  // settings' change of database run it.
  virtual void HerlaadGegevens(bool Houden);

 public:
  // ==== end building the run-time model =====================================
  // ==== Reports of the command-station components (u_meldingen) ====
  // The handlers' lookups, as the loco overview and the block and drive
  // windows ask them here.
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) const;
  u_varrdn::TBlok* ZoekBlokOpNummer(int Nummer) const;
  // The window's own answers to the handlers and the other parts: "&Noodstop"
  // is checked, and the hardware test window is open.
  virtual bool IsNoodstop();
  bool IsTestVensterOpen();

  // ==== Operator actions of the live diagram (u_f_baov_acties.cpp) ====
  // The window the diagram's block menu opens by name.
  void BaovOpenWindowOpNaam(const std::string& Naam) { OpenWindowOpNaam(Naam); }
  // A table window holds a record in editing ("btyp", "blav").
  bool BaovTabelInBewerking(const std::string& Code);
  // ==== end operator actions of the live diagram ====

 protected:
  // The hardware test window, while open, shows the data of a report
  // (Bron: the handler's kind).
  virtual void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3);
  // A line for the test log list; writing it is its whole job.
  virtual void SchrijfTestLog(const std::string& Tekst);

  // ==== end reports of the command-station components ====

 protected:
  void closeEvent(QCloseEvent* e) override;

 protected:
  // ---- Services that the window's work in a run (TRunWerk) and others call ----
  // The layout overview repaints what changed (each cycle, and for the model).
  void TekenGewijzigd() { if (Baanoverzicht) Baanoverzicht->TekenGewijzigd(); }
  virtual void OpenDigitaleOnderdelen();                   // click of mo_bztm (u_f_mdi_blokken.cpp)
  virtual bool IsOnderhoudVensterOpen(bool Alleen);        // a layout-maintenance window (u_f_mdi_blokken.cpp)
  virtual void mr_deftabClick();                           // layout overview: default page
  // Drive windows.
  virtual TRijwindow* MaakRijwindow();
  virtual void VulTreinroutes(TRijwindow* Venster);  // hands it the drive-window route choices
  virtual void ArrangeerIconen();  // the minimised windows in a row along the bottom
  virtual void ToonVoortgang(const std::string& Tekst, int Stappen);  // progress window (f_perc)
  virtual void VerbergVoortgang();
  virtual void ZetActiefWindow(QWidget* Venster);  // u_f_mdi_werkbalken.cpp

 private:
  void MaakMenus();
  void StopKlikAfronden();
  void SluitAf();
  // The control run's wait for the end of the thread.
  bool WachtOpBesturing(int Ms);

 public:
  // ==== Lookups and simulated occupancy reports (u_f_mdi_opzoeken.cpp) ====
  // Every lookup walks its list from the front and answers the first match,
  // or nil (false) when there is none; none of them raises.
  // The simulated occupancy reports are a part of their own (Simulatie()).

  // ---- Further lookups and state queries ----
  // nr below 0: nil; else a switch, an uncoupler or a turnout with that number.
  ::Wissels::TWisselBasis* ZoekSchakelObject(int Nummer);
  // A turnout, signal, switch, uncoupler or turntable with that number; in a
  // model-car database also a traffic light of the overview.
  ::Wissels::TWisselBasis* ZoekObject(int Nummer);
  // The hand point of the overview with that number (text; 0 when no number).
  u_bnvar::THandPunt* GeefHandpunt(const std::string& Tekst);
  // The network client's rights (NetwerkClient()), as other windows ask them here.
  bool IsNetwerkAlgemeenOk() { return NetwerkClient().IsNetwerkAlgemeenOk(); }
  bool IsNetwerkBaanOk() { return NetwerkClient().IsNetwerkBaanOk(); }
  bool IsNetwerkOnderhoudOk() { return NetwerkClient().IsNetwerkOnderhoudOk(); }
  bool IsNetwerkLokOk() { return NetwerkClient().IsNetwerkLokOk(); }
  bool IsGeenDemoDatabase() const;
  // True at once with "autoopb"; otherwise the operator is asked.
  bool BevestigBaanWijziging();
  // ==== end lookups and simulated occupancy reports ====

 private:
  // "St&oppen" (u_f_mdi_menuacties.cpp); with "beginstop" also at a run's start.
  void mr_stoplocClick();

 public:
  // ==== Upkeep of the active-loco list (u_lokrijen) ====
  // A full reload of the model is pending: the order is left alone.
  bool VolledigHerladen = false;
  static constexpr int WM_VoorrangVolgorde = platform::WM_USER + 0x69;  // 1129
  // ==== end upkeep of the active-loco list ====

 public:
  // ==== Settings (u_instellingen) ====
  // Enables (Aan) or disables what needs a database (u_f_mdi_menus.cpp).
  void ZetMenusAan(bool Aan);
  using TInstBuur = u_instellingen::TInstBuur;

 protected:
  // The routines of the rest of the program that the settings call, as the
  // settings' surroundings answer them.
  void InstBuur(TInstBuur Wat, int Waarde = 0, const std::string& Tekst = {}) {
    Instellingen().Omgeving().InstBuur(Wat, Waarde, Tekst);
  }

 public:
  // ==== end settings ====
  // ==== Child windows and opening them (u_f_mdi_vensters.cpp) ====
  // The area the child windows live in (the central widget); nil until
  // MaakMdiArea made it.
  QMdiArea* MdiArea = nullptr;
  // The open track-plan designers (they register and unregister themselves).
  std::vector<u_baanontwerp::TBaanOntwerp*> Ontwerpen;
  // Makes the area and sets it as the central widget (once).
  void MaakMdiArea();
  // ZetLaden's state: a database is being loaded (the child windows then
  // leave the cursor alone).
  virtual bool IsDatabaseLaden() const { return BezigMetLaden; }
  // Set while the main window changes to another database: table windows
  // then close without asking.
  bool WisseltDatabase = false;
  // The server reported that every network database is connected (code 19):
  // only then may records of the master tables change in network mode.
  bool AlleDatabasesVerbonden = false;
  // Shows (or hides) the toolbar "Onderhouden" while a table window is shown.
  virtual void ToonToolbarOnderhouden(bool Tonen);
  // Help contexts registered by windows whose page changed ("," list).
  std::string HelpContexten;
  void VoegHelpContextToe(int Nummer);
  // The help file at a context (there is no help file on this system): the
  // menu's help and the Help buttons of the dialogs.
  virtual void OpenHelp(int Context);
  // The application's help handler: true leaves the default help alone;
  // RoepHelp false when the full topic was opened here.
  bool VerwerkHelp(int Commando, int Context, bool& RoepHelp);
  // After a child window went away: the next one comes to the front.
  void ActiveerVolgendWindow();
  // Windows opened by name and the references kept of them (each clears
  // itself when its window goes).
  QPointer<u_f_child::Tf_child> InfoWindow, DagstatWindow, StatWindow, EcosWindow;
  void VergeetInfoWindow() { InfoWindow.clear(); }
  void VergeetStatWindow() { StatWindow.clear(); }
  void VergeetDagstatWindow() { DagstatWindow.clear(); }
  void VergeetEcosWindow() { EcosWindow.clear(); }
  // Set only while the priority window is opened from the layout overview.
  bool VoorrangVanuitOverzicht = false;
  void OpenVoorrangVanuitOverzicht();
  // The windows marked "Toon na laden database", once the blocks are built.
  void OpenStartWindows();
  // Message 1126 to every child window: each restores its floating mode.
  void HerstelWindowStanden();
  // The child window whose object name is Naam ("f_log"); nil when none.
  u_f_child::Tf_child* ZoekKindWindow(const std::string& Naam) const;
  // The table windows (nil until made; cleared when they go).
  QPointer<u_f_childini::Tf_childini> f_loko, f_type, f_stuu, f_drgl, f_dvhe, f_btyp, f_opst, f_spst,
      f_blav, f_bttt, f_wlbk;
  // Open a table window on one record.
  void ToonBtttRecord(int32_t Treintype, int32_t Bloktype);
  void ToonBloktype(int32_t Id);
  void ToonBlokgroep(int32_t Id);
  void ToonStationsspoor(int32_t Id);
  void ToonBlokAanvulling(int32_t Id, bool Vlag);
  void ToonLokRecord(int32_t Id);
  void ToonStuurstand(int32_t Id);
  void ToonVariabeleRoute(int32_t Id);
  void ToonVasteRoute(int32_t Id);
  void ToonTreintypeRecord(int32_t Id);
  // The log book of a turnout, signal or switch (a test records the object).
  virtual void ToonLogboek(::Wissels::TWisselBasis* Object);
  // Free resources in percent pass at Minimum or more (and when unknown).
  bool ControleerBronnen(uint8_t Minimum, const std::string& Wat);
  // The warning before an advanced window; true: go on.
  bool BevestigGevorderdOnderdeel(const std::string& Naam, std::string Tekst, int HelpContext);
  bool MagBlokAanvullingOpenen();
  bool IsLokWindowGetoond() const;
  bool IsLokInBewerking(int32_t Id) const;
  bool IsTreintypeInBewerking(int32_t Id) const;
  bool MagHandregelaarsInstellen();

 protected:
  // ---- Making the windows the openers show (tests replace them) ----
  // Makes the window of a name part ("log", "info", ...; owner: this window)
  // and keeps the reference the table names; nil for a window that does not
  // exist yet.
  virtual u_f_child::Tf_child* MaakWindowOpNaam(const std::string& Deel);
  // Makes the table window of a table code ("loko", "btyp", ...).
  virtual u_f_childini::Tf_childini* MaakTabelWindow(const std::string& Code);
  // The free system resources in percent; -1 when they cannot be measured.
  virtual int VrijeBronnen();
  // Opens a help topic in full; there is no help file on this system.
  virtual bool OpenHelpOnderwerp(int Context);
  // The hand-controller window is shown.
  virtual bool IsHandregelaarWindowGetoond();
  // A message to the network server (code, text).
  virtual void StuurNaarServerTekst(uint8_t Code, const std::string& Tekst);
  // The loco overview gets message 1126 too.
  virtual void PostLokOverzicht(int Bericht);
  // Opens a table window on one record: made when needed (after the
  // resource check) with its record list; NetwerkTekst not empty: the
  // network rule applies.
  void OpenTabelRecord(QPointer<u_f_childini::Tf_childini>& Venster, const std::string& Code, const std::string& Wat,
                       bool AltijdVerborgen, const std::string& NetwerkTekst,
                       std::unique_ptr<u_f_childini::TRecordLijst> Lijst, int32_t Id);

 public:
  // The child windows report activation and restore the cursor.
  friend class u_f_child::Tf_child;
  friend class u_f_childini::Tf_childini;
  // ==== end child windows ====

  // ==== Loco overview and loco information window (u_f_mdi_lokvensters.cpp) ====
  // The loco overview (f_over) and the loco information window live in the
  // locomotive windows' folder above this one; the main window knows them by
  // these two classes (u_f_mdi_lokvensters.h). The program registers a
  // factory that makes both at start-up (MaakVasteVensters); without one
  // (tests of the main window alone) none is made and every hook below does
  // nothing.
  class TLokOverzicht;
  class TLokInfoVenster;
  struct TLokVensters;
  // Makes both windows (owned by Qt: their parent is the MDI area).
  using TLokVenstersFabriek = std::function<TLokVensters(Tf_mdi& Mdi)>;
  static void ZetLokVenstersFabriek(TLokVenstersFabriek Fabriek);
  static const TLokVenstersFabriek& LokVenstersFabriek();
  // Each window clears its pointer when it goes.
  TLokOverzicht* f_over = nullptr;
  TLokInfoVenster* LokInfoWindow = nullptr;
  // Overview updating is on: hidden row areas are shown after each cycle.
  bool OverzichtBijwerken = true;
  virtual void ZetOverzichtBijwerken(bool Aan);  // off while the model is built, reloaded or freed
  void MaakLokVensters();
  void ToonLokInfo(u_lok::TLokRij* Lok);
  // The loco's driving window reloads its data.
  virtual void MeldHerladen(u_lok::TLokRij* Rij);  // its drive window reloads its controls
  void LokOverzichtVerwijder(u_lok::TLokRij* Rij);
  // The loco windows' way to services the main window keeps protected.
  void LokNoodstop(u_lok::TLokRij* Rij);  // u_f_mdi_lokhaken.cpp
  void LokOpheffen(u_lok::TLokRij* Rij);
  void LokNonActief(u_lok::TLokRij* Rij) { LokRijenDeel().VerwijderActieveLok(Rij); }
  double LokDagAfstand(u_lok::TLokRij* Rij);
  bool LokHandmatigeStop(u_lok::TLokRij* Rij) { return LokRijenDeel().IsHandmatigeStop(Rij); }

  // ==== ECoS synchronisation window (u_f_mdi_ecsy.cpp) ====
  // "Synchronisatie digitaal systeem": shows Tf_ecsy modally with ModaalOpen
  // set, then lets the open windows refresh their lists.
  void ma_ecsyClick();
  // The hand-controller choices of every driving window are filled again
  // (the driving windows keep no such choice yet).
  virtual void VulHandregelaarsRijwindows();
  // ==== end ECoS synchronisation window ====
  // ==== end loco overview and loco information window ====
  // ==== Start-up and closing (u_f_mdi_opstart.cpp, u_f_mdi_sluiten.cpp) ====
  // The program body creates the window, then runs FormCreate; the first
  // showing runs FormShow; the close event runs FormCloseQuery and FormClose;
  // after the message loop the program body runs FormDestroy. A window made
  // without FormCreate (the tests' windows) shows and closes as before.
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  // The close steps: asks while communication runs (Vrijgeven false: the
  // operator keeps the program running), stops it, saves the state and
  // closes the connection.
  void FormClose(QObject* Sender, bool& Vrijgeven);
  void FormDestroy(QObject* Sender);
  // Frees the running model (HoudVensters: the tables and the windows stay
  // for a rebuild). The control thread is stopped first through the bounded
  // stop; while it can still make a call (a call under way, or its end did
  // not come in time) the model stays allocated: false, and logged.
  bool VerwijderModel(bool HoudVensters);
  // A teardown left the model allocated for the control thread.
  bool ModelVastgehouden() const { return modelVastgehouden_; }
  // Loads the tables that are not loaded yet, hands the lists to the open
  // table windows, and gives an empty signal table the default signals.
  void OpenenDatabase();
  // ---- main window position (mdi14c) ----
  // Commands 100 (store on closing, toggled), 101 (store now) and 105 (store
  // every shown window); others do nothing.
  void VerwerkSysteemCommando(int Commando);
  // Sets PositiesBewarenBijSluiten, checks item 100, greys item 101 and writes
  // "Forms"/"f_mdi_sav" while a settings file is open.
  void ZetOpslaanBijAfsluiten(bool Aan);
  // "f_mdi" + width + "*" + height of the screen the window is on.
  std::string PositieSleutel() const;
  // ---- end main window position ----
  // ---- teardown steps (mdi14c) ----
  // The child windows at a teardown: with HoudVensters only the panel
  // switching and the two result windows go; otherwise every child window
  // but the loco overview and the system information (message window hidden).
  void SluitKindVensters(bool HoudVensters);
  // ---- end teardown steps ----

  std::string TeHerstellenBestand;   // a back-up file waiting to be restored
  bool DialoogActief = false;        // a modal dialog of the main menu shows
  bool PcAfsluiten = false;          // "Einde en &Pc afsluiten" was chosen
  bool OpstartBezig = false;         // from FormCreate to the end of the first showing

 protected:
  void showEvent(QShowEvent* e) override;
  // The application's message hook: Esc while communication runs sets the
  // emergency stop, in every window of the program.
  bool eventFilter(QObject* Object, QEvent* Event) override;
  // ---- Windows and services that the start-up and the closing make, keep or
  // free (virtual: the start-up tests replace them) ----
  virtual void MenuSpookClick(QAction* Item);          // the ghost-train detection level
  virtual void ZetSpookBediening();
  virtual void ToonKlok();                             // the clock window shown as "Verberg klok" says
  virtual void ZoekWdqDatabases();                     // the names of the WDQ databases
  virtual void NetwerkHersynchroniseren();
  virtual void MaakVasteVensters();                    // f_over, MeldWindow, f_loin, NoodstopWindow, f_klok
  virtual void MaakOnderhoudVensters();                // the maintenance windows made in advance
  virtual void HerstelPosities();                      // window positions
  virtual void BewaarPosities();
  virtual void HerstelBackupBestand();                 // a back-up named at start
  virtual void SluitKlokEnNoodstopVenster();           // at the close
  virtual void SluitInfoDienst();                      // the loco position info service
  virtual void MaakAutomatischeBackup();
  // Block type x train type records: with neither type given, those of
  // vanished types (only with a valid database and its tables loaded).
  virtual void VerwijderBtttRecords(int32_t TypeId = 0, int32_t BlokTypeId = 0);
  virtual void StartWdq();                             // the WDQ companion

 private:
  bool formCreateGedaan_ = false;
  bool formShowGedaan_ = false;
  bool modelVastgehouden_ = false;
  void LaadDatabase();
  // ==== end start-up and closing ====

 public:
  // ==== Refresh of the layout overview (u_f_baov_ververs.cpp) ====
  // The layout overview's element messages reach these services.
  void BaovLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde);  // u_f_mdi_runwerk.cpp
  void BaovNaarServer(uint8_t Code, const std::string& Tekst) { StuurNaarServerTekst(Code, Tekst); }
  void BaovZetWeergave() { ZetWeergaveBaanoverzicht(); }
  // ==== end refresh of the layout overview ====
 private:
  QActionGroup* rijdenGroep_ = nullptr;
  bool modelVrijgegeven_ = false;

 public:
  // ==== Multi-PC network client (u_netwerkclient, u_f_mdi_netwerk.cpp) ====
  // The client is a part of its own; the window keeps the "&Netwerk" menu,
  // answers what the client asks of it (TNetwerkVenster, u_f_mdi_netwerk.h)
  // and passes on the calls other units make through the window. The
  // reconnect wish and its countdown are NetwerkAfgebroken and
  // NetwerkHerstelAftelling of the timers.
  using TNetwerkTabel = u_netrec::TNetwerkTabel;
  using TNetwerkRouteLijsten = u_netwerkclient::TNetwerkRouteLijsten;
  // The record the maintenance window granted by code 1 shows (-1 none).
  int32_t TeTonenRecord = -1;
  void MaakNetwerkMenu();            // the items of "&Netwerk"
  void mn_actiefClick();
  void mn_instelClick();
  virtual void VerbindNetwerk() { NetwerkClient().VerbindNetwerk(); }
  void StuurNaarServer(int Code, const std::string& Data) { NetwerkClient().StuurNaarServer(Code, Data); }

 public:
  // ==== end multi-PC network client ====

  // ==== The programming wizards of the main menu (u_f_mdi_strx.cpp,
  // u_f_pmas.cpp, u_f_edits.cpp) ====
  // "Programmering Massoth onderdelen" and "Programmering EDiTS-Pro
  // handregelaars": the wizards, shown modally.
  void ma_massothClick();
  void ma_editsClick();
  // True while a modal window of the main menu shows: the same flag as
  // DialoogActief.
  bool& ModaalOpen = DialoogActief;
  // Shows a modal window of the main menu and answers its result (a QDialog
  // result code). A test drives the window here instead of an event loop.
  virtual int ToonModaalVenster(QWidget& Venster);
  // Shows it with ModaalOpen set for as long as it shows (also when the
  // window raises); every menu opener goes through here.
  int ToonModaal(QWidget& Venster);
  // ==== end the programming wizards ====
  // ==== Selectrix programming wizard (u_f_mdi_strx.cpp) ====
  // "Programmering SelecTrix": the wizard Tf_strx, shown modally. With a real
  // port the link is reopened without the SLX852 option and its automatic
  // mode for the wizard, and with both options from the settings after it.
  void ma_selectrixClick();
  // ==== end Selectrix programming wizard ====

  // ==== Train routes (u_treinroutes), detector info, external panels and
  // station services (u_f_mdi_extra.cpp) ====
  void VulTreinroutes(u_lok::TLokRij* Rij, bool AlleenLijsten) { Treinroutes().VulTreinroutes(Rij, AlleenLijsten); }
  // DINAMO 3.0: the digital parts get their module numbers.
  void ZetDinamo3Onderdelen();
  // ==== end train routes, detector info, external panels and station services ====

  // ==== Reloading, dependent windows and the end of the run (u_f_mdi_herladen.cpp) ====
  // Sent to the open fixed-route and station-track windows when the train
  // types (WParam 1) or the logical actions (WParam 2) were saved or deleted:
  // they refresh their choices.
  static constexpr int WM_KeuzesBijwerken = platform::WM_USER + 0x6B;
  enum : int { kKeuzeTreintypes = 1, kKeuzeLogischeActies = 2 };
  // Called by the train-type editor ("f_type") and the logical-action editor
  // ("f_aclo") after a save or a delete; any other window changes nothing.
  void BijwerkenAfhankelijkeWindows(const QObject* Venster);
  // The menu "Onderhouden" (its entry in the menu bar); nil while absent.
  QAction* OnderhoudenMenu() const;
  // The lock file of the network server program on this PC.
  static constexpr const char* kServerSlotNaam = "ToviZorvServ";
  // The ways to end the desktop session after "Einde en &Pc afsluiten".
  enum : int { kSessieAfmelden = 0, kSessieAfsluiten = 1 };

 protected:
  // Ends the desktop session (Afsluiten: the PC shuts down, else the user is
  // logged off); the platform layer decides what it may do.
  virtual void EindigSessie(bool Afsluiten);
  // The network server program runs on this PC (its lock file is held).
  virtual bool IsNetwerkServerActief();
  // Runs the window's own teardown, then frees it with its frame.
  void SluitKindVenster(u_f_child::Tf_child* Kind);

 public:
  // ==== end reloading, dependent windows and the end of the run ====

 public:
  // ==== Menus and toolbars (u_f_mdi_menus.cpp: the bar and the rules applied
  // when a menu opens; u_f_mdi_menuacties.cpp: the handlers;
  // u_f_mdi_werkbalken.cpp: the toolbars, "&Vensters", the active window and
  // the dialog guard; the items and buttons are the fields of TMdiBediening,
  // u_f_mdi_bediening.h) ====
  // The windows offered in "&Vensters", in the order they first appeared;
  // a window that went is skipped.
  std::vector<QPointer<QWidget>> Vensterlijst;
  int VasteVensterItems = 0;
  // Set when a child window becomes active.
  bool PrintToegestaan = false, ExportAllesToegestaan = false, ExportHuidigToegestaan = false;
  bool PrintTag = false, ExcelTag = false;
  bool BaanontwerpBezig = false;
  bool BlokEditorBezig = false;

  // Rules applied when a menu opens.
  void m_algemeenClick();
  void m_rijdenClick();
  void m_onderhoudenClick();
  void mo_banenClick();
  void mo_subseinClick();
  void m_netwerkClick();
  void m_windowClick();
  void ma_toolbarClick();
  // The maintenance windows of 6 tables; VanMenu false: asked by the network
  // server, which already granted it (TeTonenRecord shows its record).
  void mo_lokoClick(bool VanMenu = true);
  void mo_typeClick(bool VanMenu = true);
  void mo_lofuClick(bool VanMenu = true);
  void mo_stuuClick(bool VanMenu = true);
  void mo_actiClick();
  void mo_bztmClick();
  void mo_blokClick();
  void mo_baanClick();
  void mo_hs88Click();
  // Every other item of "&Onderhouden" (table window, warned, guarded...).
  void OnderhoudClick(QAction* Item);
  // Opens the window named after an item ("ma_log" opens "f_log").
  void m_StartWindow(QAction* Item);
  // "&Algemeen" and "&Help"
  void ma_kiesdbClick();
  void ma_newdbClick();
  void ma_deldbClick();
  void ma_bareClick();
  void ma_inexClick();
  void ma_insgClick();
  void ma_instelClick();
  void ma_insrClick();
  void ma_initClick();
  void ma_toolbarsClick(QAction* Item);
  void ma_testClick();
  void ma_dstaClick();
  void ma_muteClick();
  void ma_nosmokeClick();
  void ma_noklokClick();
  void ma_mccdbClick();
  void ma_locstandClick();
  void ma_eindexitClick();
  void ma_eindeClick();
  void ma_noodstopClick();
  void mh_helpClick();
  void mh_actiefClick();
  void mh_aboutClick();
  // "&Rijden"
  void mr_locStartStopClick(bool Stoppen);
  void mr_snelheidClick(int Richting);  // -1, +1, 0: "Geen"
  void mr_wtijdClick();
  void mr_volgenClick();
  void mr_niethiddenClick();
  void mr_dagresetClick();
  void ZetRijmodusVanActie(uint8_t Code);
  void ZetSpookBediening(bool Aan);
  // Toolbars and "&Vensters"
  void tbbCentraleClick(QAction* Knop);
  void tbbHoeRijdenClick(QAction* Knop);
  void tbb_stopknipperClick();
  void tbb_ohlokClick();
  void SetChildIniStatusClick(uint8_t Status);
  void BaanTekenenClick(QAction* Knop);
  void tbb_blokClick(QAction* Knop);
  void tbb_baandelClick();
  void tbb_blokdelClick();
  void tbb_propblokClick();
  void mw_click(QAction* Item);
  void mw_lory_Click();
  void ToonToolbarBlokken(bool Zichtbaar);
  void ToonToolbarBaan(bool Zichtbaar);
  void ZetKnopOmhoog(QAction* Knop);
  void ZetExportKnoppen();
  // The export, print and browser buttons (print and export of the active window).
  void tbb_htmlClick(bool Alles);
  void tbb_excelClick();
  void tbb_printClick();

  // Applies what the settings dialog changed (Instellingen().InstGewijzigd),
  // in its fixed order (a change of command station reloads everything
  // instead).
  void PasInstellingenToe(const u_instellingen::TInstWijzigingen& W);

  // The menu bar and the toolbars (once; FormCreate makes them).
  void MaakHoofdmenu();

  // ---- Print and export of the active window ----
  bool ExcelGetest = false;    // the one test for a spreadsheet application was made
  bool ExcelGevonden = false;  // and it found one
  // The print dialog, then the window's image fitted ("prscale") or
  // proportional; false when nothing was printed.
  virtual bool DrukVensterAf(QWidget* Venster);

  // ---- Serial-port list and the OM32 Serial configuration file ----
  // Adds the serial ports' names to Lijst (TCentraleHaken::VulCommPoorten);
  // the database and part windows ask it here (u_f_mdi_poortlijst.cpp).
  void VulCommPoorten(std::vector<std::string>& Lijst);

  // ---- A dropped back-up ----
  // One dropped ".bck" or ".zip" waits in TeHerstellenBestand and message
  // 0x46A restores it; another file is refused, several do nothing.
  void VerwerkGesleeptBestand(const std::vector<std::string>& Bestanden);
  // Message 0x46A: the back-up wizard on TeHerstellenBestand.
  void HerstelBackup();
  static constexpr int WM_HerstelBackup = platform::WM_USER + 0x6A;

  // ---- Modal dialogs of the menus ----
  // Runs Opener with DialoogActief set (also when it raises); a network
  // command 101 that came meanwhile runs after it. False when no dialog of
  // that name exists ("<Venster>: aanvullen!" is logged).
  bool OpenDialoog(const std::string& Naam, const char* Venster);
  // Network command 101 kept while a dialog shows.
  std::vector<uint8_t> UitgesteldeOpdrachten;
  // A dialog closed: what waited for it runs now.
  void NaDialoog();
  // Command 101 of the network (1-4 driving mode, 5 stop, 6 start, 7 close).
  void VoerNetwerkOpdrachtUit(uint8_t Opdracht);
  // The result of the last modal window shown through ToonModaal.
  int LaatsteModaalResultaat = 0;
  // The ECoS synchronisation question before the loco window; false: stop.
  bool MagLokBewerken();
  // A driving window's Enter or Space: the uncoupler chosen in the diagram.
  void BedienGekozenOntkoppelaar() { if (Baanoverzicht) Baanoverzicht->BedienGekozenOntkoppelaar(); }
  // The Help button of a dialog: the help at its context.
  void ToonHelp(int Context) { OpenHelp(Context); }

 protected:
  // ---- What the menus ask of the windows and the desktop (tests replace them) ----
  // The help context of the active child window (0: none).
  virtual int ActiefHelpContext();
  // The block editor and the layout designer.
  virtual QWidget* ActiefKind();
  // The desktop names an application for .xlsx files.
  virtual bool HeeftSpreadsheetProgramma();
  // Opens a file with the desktop's application.
  virtual bool OpenMetBureaublad(const std::string& Bestand);
  // Yes/No question of the menus (a test answers).
  virtual bool Vraag(const std::string& Tekst);
  // The action tree of a window list item (the window list's number items).
  void KiesVenster(int Index);
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void MaakMenusAlgemeen();
  void MaakMenusRijden();
  void MaakMenusOnderhouden();
  void MaakMenusVensters();
  void MaakKnoppen();
  void MaakWerkbalken();
  // Opens the table window of a code from the menu. Soort 'R' shows or makes
  // it and a waiting record, 'r' only shows or makes it, 'N' always makes a
  // new one that is freed when closed.
  void OpenTabelMenu(const std::string& Code, char Soort, std::unique_ptr<u_f_childini::TRecordLijst> Lijst);
  // The kept reference of a table window of that code; nil for others.
  QPointer<u_f_childini::Tf_childini>* TabelVariabele(const std::string& Code);
  // The network rule of the loco, train-type, function-kind and cab-car
  // windows: false when the server was asked instead, or refused.
  bool NetwerkOpent(const char* Code, bool VanMenu, QPointer<u_f_childini::Tf_childini>* Venster);
  std::vector<QAction*> vensterItems_;

 public:
  // ==== end menus and toolbars ====
};

// The one main window (its model host is u_varrdn::f_mdi while it exists).
extern Tf_mdi* f_mdi;
// The main window that owns the model; nil for a model of its own (a test's).
Tf_mdi* VensterVanModel(u_varrdn::TMdiModel* Model);

}  // namespace u_f_mdi
