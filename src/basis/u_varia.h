#pragma once
// Program-wide variables and name tables that the units reach directly.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform { class TIniFile; }

namespace u_varia {

// ---- Name tables and command-station kinds ----

// The chosen command-station kind (position in DigitaalSystemen) and the
// effective kind that nearly every part reads.
extern uint8_t IngesteldDigitaalSysteem;
extern uint8_t DigitaalSysteem;

// The command-station kinds in the order of their chosen-kind number, as the
// settings dialog and the new-database wizard offer them (Windows-1252).
extern const std::string DigitaalSystemen;

// Decoder kinds: element and action records store the index, windows show
// the caption, digital-part records carry the code.
struct TDecoderSoort {
  std::string Naam;
  std::string Code;
};
extern const TDecoderSoort DecoderSoorten[16];

// The train events on which locomotive functions switch, index 0 to 10.
extern const std::string TreinGebeurtenisTeksten[11];

// Settings of the open database that the numbering reads (loaded with the
// other per-database settings):
// old naming of s88-style and Massoth detectors (a sequential number).
extern bool BztNaamOld;
// Version of the Lenz interface (20 limits addresses to 0..99).
extern int LenzVersie;
// Version of the DINAMO system (30 and above: the TM-H/RM-H/PM32 generation).
extern int DinVersie;
// The database is a model-car database.
extern bool IsWdqDatabase;
// HCCM input/output and latch cards may drive turnouts.
extern bool HccmWisProt;

// ---- Folders and program-wide settings ----

// The databases folder, without a trailing '/'.
extern std::string BasisDir;
// The name of the open database, and whether it is the demo database.
extern std::string DatabaseNaam;
extern bool DemoDatabase;
// The key of "Alg" that holds the databases folder: "basisdir", or with the
// command-line option "/dbver" "basisdir" followed by the version ("basisdir93").
extern std::string BasisDirSleutel;

// Program-wide settings of section "Alg" of "zorv.dba".
extern bool AutoStart;      // start communication automatically
extern bool NoScrnSave;     // no screen saver while running
extern bool CreateAll;      // create the table editors at start
extern bool AutoOpb;        // build up automatically
extern bool BaanFg;         // layout overview in the foreground
extern bool NoCommPrt;      // test without communication
extern bool MeldWin;        // messages in a window
extern bool PrScale;        // stretch graphic prints
extern bool MarkInactief;   // mark inactive lines
extern bool RecCount;       // count records
extern bool CyclusTune;     // tune the cycle rate automatically
extern bool RijWinOpen;     // reopen the driving windows
extern bool ZetPcUit;       // switch the PC off on closing
extern bool OpstelNegeer;   // sidings: ignore the waiting time
extern std::string AutoBck; // folder of the automatic back-up at close
extern bool BckUniek;       // back-up under a unique name
extern bool BckStand;       // back-up includes the locomotive positions
extern std::string HtmlExport;  // folder of the temporary HTML export files
extern bool HtmlUniek;      // HTML export under a unique name
extern int HtmlClear;       // 0 keep, 1 delete from disk, 2 to the recycle bin
// Section "StartForms": create the variable-train-route window at start.
extern bool StartDrgl;

// The network (client) mode, set from the command line. (Belongs with the
// command-line flags; kept here until those exist.)
extern bool NetwerkModus;

// ---- Run-time settings ----

// The open per-database settings file "zorv.ini" (null while none is open).
extern std::unique_ptr<platform::TIniFile> IniFile;

// The picture folder of the open database (from its settings), ending in '/'.
extern std::string PlaatjesDir;

// Priority rule among the running trains ("Voorrang"/"type"): 0 random,
// 1 by the priority list, 2 least distance, 3 least time.
extern uint8_t VoorrangType;
// Durations under a minute as "SS sec" (1) or "0:SS min" (0) ("toonsec").
extern uint8_t ToonSec;

// Layout colour tables of the colour profile (section "Kleuren" of the
// per-database settings). The main window's colour-profile reader fills them;
// until then they hold the defaults. Placed here for the track elements; they
// belong with the main window's settings.
constexpr int AantalKleuren = 17;
extern const char* const KleurSleutels[AantalKleuren];   // "lv", "lb", ... "lpb"
extern uint32_t Kleuren[AantalKleuren];                   // colours, red in the low byte
uint32_t StandaardKleur(int index);
constexpr int AantalTekstKleuren = 10;
extern const char* const TekstKleurSleutels[AantalTekstKleuren];   // "pv" ... "ps"
// Block-panel styles: colour, font colour, bevel width, inner and outer bevel code.
extern std::string TekstKleuren[AantalTekstKleuren];
extern uint8_t KleurTl;   // key "i-tl"

// The setting that keeps turnouts free. With an HCCM command station it makes
// position 87 of a locomotive run-state line default to TRUE when absent.
extern bool WisselsVrij;
// The open database is valid (set by the main window when it opens one).
extern bool DatabaseGeldig;
// Repair mode (command-line switch "/herstel"): rewrites of "zord.dba" leave
// out lines of unknown tags and lines whose key stood higher in the file.
extern bool HerstelModus;
// LocoNet: every locomotive decoder is set to 28 steps ("LN"/"onlydcc28").
extern bool LnOnlyDcc28;
// The default function-decoder kind (index into the decoder kinds).
extern uint8_t DefFuncType;
// The advanced mode of the program.
extern bool Uitgebreid;
// The conversion state, one character: "0" nothing pending, "1" the block
// file must be saved once more in the block editor, "2" the feedback modules
// changed and the block editor must look the blocks over once, "3" a block
// without block type refused the start of communication. Set to "0" by the
// building of the model; the conversion of older data and the block-file
// reader raise it, the block editor lowers it.
extern std::string ConversieStatus;
// Older names of the same state, kept for their callers.
extern std::string& BlokConversieStand;

// The time of the current control cycle in ms (u_tick's clock), set by the
// main window once per cycle; run-time deadlines are compared with it.
extern int64_t TickNu;
// The model scale 1 : n (setting "snel-schaal"), used to turn measured
// lengths and speeds into real-scale values. Read it through SnelSchaalDeler:
// a stored 0 counts as the default 87, so nothing ever divides by zero.
extern uint8_t SnelSchaal;
int SnelSchaalDeler();

// ---- Accessory decoders and the switching queue ----
// Per-database settings read by the decoders (loaded with the others), and
// the two flags that decide whether the command-station port is real.

// The command-station port number (setting "commport"); 0 = no port. The
// port counts as real when this is not 0 and NoCommPrt is off.
extern uint8_t CommPort;
// Test mode (command-line option "/test").
extern bool TestModus;
// Milliseconds an accessory output is held after a command ("wisinterval"),
// for a signal ("seininterval"), and the wait after switching an output off
// ("wiswachttijd").
extern int WisInterval;
extern int SeinInterval;
extern int WisWachtTijd;
// Märklin: shortest time a solenoid output is held.
extern uint16_t MarklinMintWis;
// Decoder63 parallel cards: the stop value is written again every this many
// ms (0 = never).
extern int Dec63Stop;
// DINAMO digital outputs: default pulse length and signal blink frequency.
extern uint8_t DinPulsOntk;
extern uint8_t DinSeinKnip;
// HCCM cards: a whole latch selection card / IO card is refreshed once per
// this many ms (below 1 = never).
extern int HccmRefreshLkk;
extern int HccmRefreshIok;
// Lenz: the straight/diverging sense of reports is inverted ("MM").
extern bool LenzMm;
// OM32 modules: their own port (setting "commport1" of "SOM"); 0 = reached
// through the command station.
extern uint8_t SomCommport1;

// ---- Settings of the run-time model: feedback modules, occupancy points and
// blocks (loaded with the other per-database settings; the defaults below are
// those of a database without the keys) ----

// The link to the command station is a real one when "commport" is not 0
// and NoCommPrt is off.
bool EchtePoort();
// HCCM or DINAMO outside a model-car database: blocks driven by block cards.
extern bool BlokSysteem;
// "vertraagbzt": ms that a freed occupancy point or block card keeps its state.
extern uint16_t VertraagBzt;
// The read delay of Selectrix modules: the number of equal readings after
// which a changed value is applied (0 for the other systems).
extern int ActueelVertraag;
// "S88IsEdits": the inputs of an s88 byte run from bit 0 up instead of bit 7 down.
extern bool S88IsEdits;
// Section "HCCM", "KortVertraag": ms a short-circuit bit of a block card must last.
extern uint16_t HccmKortVertraag;
// An HCCM block card reported a lasting short circuit (cleared by switching
// the emergency stop); while set the cycle stops polling the modules.
extern bool KortsluitingGemeld;
// Ghost reports: "spooktrein" (1 full, 2 limited, else off), "spookvt",
// "spookuitg", "spooklosbzt", "spooknood"; "spooktijd" ms after a point went
// free before it can report a ghost; SpookActief: detection armed by the cycle.
extern uint8_t SpookTrein;
extern bool SpookVt;
extern bool SpookUitg;
extern bool SpookLosBzt;
extern bool SpookNood;
extern uint16_t SpookTijd;
extern bool SpookActief;
// "varminsnel": 1 or more makes "Berekende stopplaats" the default of a block.
extern int VarMinSnel;
// ---- Block admission and exit choice ----
// "optlngmrblk": the choice by optimal length counts the blocks a train
// spans by their lost room only (a key's further blocks add no block count).
extern bool OptLngMrBlk;
// Model-car databases: the comma lists of service blocks ("blokken" and its
// second form) and "tooncorr" (corrections of vehicles are also queued).
extern std::string VexlyBlokken;
extern std::string VexlyBlokkenAct;
extern bool VexlyToonCorr;

// ---- Settings of the locomotive run records (section "Instellingen" of
// "zorv.ini"; the settings reader fills them, until then the defaults) ----

// "adresuniek": a locomotive may not share its decoder address with a cab
// car. The address check switches it off in the case described there.
extern bool AdresUniek;
// "adrescontrole": the next build of the run records checks the addresses
// against the cab cars once (default true).
extern bool AdresControle;
// "leercomp": braking points are learned (default true); switched off when
// no learned braking data exists.
extern bool LeerComp;
// False with the command-line option /minmem: lower resource use, no windows
// are made in advance.
extern bool GeenMinMem;
// "controlestap" (LocoNet): check that command station and locomotive agree
// on the number of speed steps (default true).
extern bool LnControleStap;
// "wisdetall": all trains are detected (default: the value of "wisselsvrij").
extern bool WisDetAll;
// "masoptstap" / "masafrstap": seconds of the mass simulation over the whole
// step range when accelerating / braking by setting; -1 = not applicable.
extern int MasOptStap;
extern int MasAfrStap;
// "telextime": seconds a telex coupling on function 0 stays energised (default 5).
extern uint8_t TelExTime;
// The number of previous blocks a locomotive keeps (at least 5).
extern uint8_t MaxAfgelegdeRoute;
// "dagteller": reset of the day counter (0 after building, 1 on a new date, 2 never).
extern uint8_t DagTeller;

// ---- Control thread and the run of the control cycle ----
// (Shared between the main window and its control thread; the settings
// below are filled by the settings readers and default to the program's
// defaults until those exist.)

// A manual-reset event: set stays set until reset. Safe to use from any thread.
class TGebeurtenis {
 public:
  void Zet();
  void Reset();
  bool IsGezet() const;
  // Waits at most ms milliseconds of real time for the event; true when set.
  bool Wacht(int ms);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool gezet_ = false;
};

// The control thread keeps cycling. Written by the main thread inside the
// thread's calls, read by the thread between them.
extern std::atomic<bool> BesturingLoopt;
// Set by the control thread as its very last act.
extern TGebeurtenis ThreadKlaarEvent;

// What blocks a start of communication: the conversion state above.
extern std::string& StartBlokkade;
// Selectrix with Rautenhaus automatic mode.
extern bool RautenhausAuto;
// The companion crossing link (0 none).
extern uint8_t WdqComb;
// ms between checks for turnouts thrown by hand; 0 none.
extern int ActueelCheckHand;
// ms between two timed readings of the feedback ("BezetLeesInterval"); 0 none.
extern uint16_t BezetLeesInterval;
// Cycle sleep: ms of one sleep and the number of cycles between two sleeps.
extern uint16_t CyclusSlaap;
extern uint8_t SlaapElkeCycli;
// A block asks for blinking (cleared by the cycle before it reads the feedback).
extern bool KnipperenActief;
// ms after which the layout overview returns to its default page; 0 never.
extern int DefTijd;
// The rest time of ghost-report detection after a start, in ms.
extern int SpookRust;
// Sending the stored turnout and signal states: "initsw" (0 after building
// the overview, 1 once after loading, 2 never, 3 at every start) and the
// options of sending them again after an emergency stop.
extern uint8_t InitSw;
extern bool InitWisOpn;
extern bool InitSeinOpn;
extern bool InitLocOpn;
extern bool WisHeenWeer;
extern bool WisselLater;
extern bool SeinLater;
extern bool NulNood;
// Drive windows: the most that may be open, and a new one beside the first.
extern int MaxRijWin;
extern bool NaastEerste;
// Intellibox: pause between loco commands at the end of a run (ms).
extern int IbMinKeer;


// ---- Serial set-up of the command station and the side ports ----
// Per-database settings read by TCentraleLink::LeesCommInstellingen (section and
// key in quotes); the command-line values are set by the command line.
extern int BaudRate;            // "baudrate"
extern uint8_t CommPort2;       // "commport2": the HCCM accessory port
extern int BaudRate2;           // "baudrate2"
extern bool SelMeerBussen;      // Selectrix: several buses
extern uint8_t SelLocBus, SelFunBus, SelBztBus;
extern bool SelRhaus, SelRhausAuto, SelRhausFeedback;
extern uint8_t SelRhausUhr;
extern int SelCheckNood;        // "/selchecknood=" (at most 1000)
extern bool MarklinNoFunc;      // "Marklin"/"nofunc"
extern uint16_t MarklinMintLoc, MarklinMintAll;
extern uint8_t MarklinLocVrij;
extern bool LenzLiUsb, LenzMmLocFunc;
extern uint16_t LenzMaxTime;
extern uint8_t LenzBugOpl, LenzIoMin;
extern bool Lenz78to76;
extern bool HccmKortSluit, HccmTimeout, HccmStopSluit, HccmVanafV10, HccmIokAnders;
extern bool IbBaudVast;
extern uint8_t IbSleep;         // "/ibsleep=" (1..50; 0 = none)
extern bool DinLogAll;          // "/dinlogall"
extern uint8_t EpProtocolWacht;
extern std::string EcosIp;
extern int EcosPoort;
extern bool EcosOvernemen;
extern std::string DdwIp;
extern int DdwPoort;
extern int LnSlotVrijNa;        // seconds
extern bool LnKeren;
extern uint8_t LnFuncFormaat;
extern bool LnFuncBeperkt;
extern bool LnCheckCts;
extern bool MasStatusMessages;

// ---- Settings the report handlers of the main window read ----
extern bool IbReed;             // "IB"/"reed": feedback during an emergency stop waits until it is lifted
extern bool LnFuncties;         // LocoNet loco functions on (off with "/notlnfuncties")
extern uint8_t DinMldKort;      // "DIN"/"MldKort": 0 blink and report, 1 blink, 2 report

// ---- Cycle timing and running statistics ----
// The wanted range of control cycles per second while tuning ("/minmaxcyclus=").
extern uint16_t CyclusMin;
extern uint16_t CyclusMax;
// Output of the rate tuning: the per-loco steps may do their heavy work in
// this cycle.
extern bool ZwareVerwerking;
// Per-second statistics on ("statistiek"); skip seconds in which nothing
// happened ("statnietnul"); keep no record during the emergency stop
// ("statnietnood").
extern bool Statistiek;
extern bool StatNietNul;
extern bool StatNietNood;
// The CPU monitor runs: the cycle measures the processor usage each second.
extern bool CpuMonitorActief;

// ---- Settings of a locomotive's position and command (the settings
// reader fills them; until then the defaults) ----
// "stiltijd": s after which a locomotive standing still without reason is
// reported (0 off); "dynstiltijd": s after a point went free in a stop
// sequence (0 not applicable).
extern int StilTijd;
extern int DynStilTijd;
// 1: a route is searched automatically when a destination is set.
extern uint8_t AutoZoekAuto;
// ECoS: ms after which a locomotive at its wanted step is released (0 none).
extern int EcosVrijgave;
// DINAMO: ms after which a block is switched off after a command (0 at once).
extern int DinBlokUit;
// The highest speed step that the step table of a DINAMO locomotive translates.
extern int MaxSnelheidsStap;
// Model-car databases: the speed values of the DINAMO command, mass
// simulation, and the service routes of the timetable.
extern bool VexlySnelh;
extern int VexlyMOpt;
extern int VexlyMStop;
extern int VexlyM1Bl;
extern int VexlyM2Bl;
extern int VexlyM3Bl;
extern bool VexlyMassaSim;
extern int VexlyDrgl;
// ---- Train types of the run records ----
// "rangeer": the train type used while a locomotive shunts (0 = none).
extern int32_t Rangeer;
// "masoptijk" / "masafrijk": seconds of the mass simulation from 0 to 50 km/h
// and back when accelerating / braking by setting in km/h mode; negative =
// not set.
extern int MasOptijk;
extern int MasAfRijk;
// ---- Settings of the route setting and the release of linked items ----
// "strvertraag": ms a route release rule waits after its start or after a
// condition was last seen occupied (default 2000).
extern int StrVertraag;
// "wisextracm": cm added to the train length for releases by distance; 0 off.
extern int WisExtraCm;
// "blokextracm": linked blocks keep their release number for a length release.
extern bool BlokExtraCm;
// "pijlvrijgeven": 1 leaves arrows linked when the items are marked to stay.
extern int PijlVrijgeven;
// The command line asked for the tester mode.
extern bool TesterModus;
// ---- Emergency stop, driving modes, loco order and the main-window timers ----
// Trains that may run at once (999: no limit).
extern int MaxRijdendeTreinen;
// ms without running trains after which communication stops (0: never).
extern int AutoUit;
// Interval of the test timer while the run controls are free (ms).
extern int TestTijd;
// Intellibox: P50X commands only (it is put back in that mode after a stop).
extern bool IbP50xOnly;
// ECoS: every loco of the station must be an active loco ("ecos"/"actievelocs").
extern bool EcosActieveLocs;
// ms a freed block keeps its "just freed" state ("staarttijd").
extern int StaartTijd;
// ---- Detector progress, stopping in a block and departure ----
// "bztvertraag": ms a detector passed twice on entry must have been free
// before its last passage counts (the file holds seconds; default 1000).
extern int BztVertraag;
// "stilnood": a train standing still before its next point also asks for
// the emergency stop.
extern bool StilNood;
// "aunood" (model-car databases): such a train is stopped.
extern bool VexlyAunood;
// "authndblkknp": a blinking block turns automatic into manual.
extern bool AuthndBlkKnp;
// "welgeenlengte": between blocks with and without length check the items
// are released on the last point.
extern bool WelGeenLengte;
// "dynkeertijd": ms to wait before reversing in a dynamic block.
extern int DynKeerTijd;
// "wanneerlichtuit": ms before the light of a stopped train goes off.
extern int WanneerLichtUit;

// ---- Control step of a locomotive: settings it reads ----
// A standing locomotive waits until no switching command is pending.
extern bool SeinVertrekBij0;
// What the status bar shows of a locomotive: 0 its wait text, 1 its
// driving text, 2 the wait text while standing, else the driving text.
extern int StatusBalk;
// Auto-hide of the locomotive overview rows (0 off, 1..5 the rule), and its
// variants: network blocks elsewhere, stopped by hand, not automatic.
extern int FormOverAutoHide;
extern bool FormOverAutoHideNib;
extern bool FormOverAutoHideHstp;
extern bool OverHideNaut;
// DINAMO: s to wait for a turnout's feedback (0 none) and re-sending it.
extern int DinMldWis;
extern bool DinCorr;
// Network: the server check level (0 off).
extern int NetwerkServerControle;
// Set by the control step when a drive window must flash; the control
// cycle clears it before the locomotives are processed.
extern bool KnipperenNodig;
// ---- end control step ----
// ---- Block reservation ----
// "blklngoke": a block too short for the train is taken only when no other fits.
extern bool BlkLngOke;
// "oplosclaim": a claim deadlock lets the waiting locomotive ignore claims.
extern bool OplosClaim;
// "seinextra": reserved blocks a signal needs before it opens for the last one (0: the next block).
extern int SeinExtra;
// ---- end block reservation ----
// ---- Speed choice, step control and learned braking ----
// "leerremmen": upper bound of the good stop window in ms (default 7000;
// 0 switches learning off); "leerremmin": its lower bound (default 3000).
extern int LeerRemmen;
extern int LeerRemMin;
// "leerlengte": the first values of a new braking record come from the
// block length (default false).
extern bool LeerLengte;
// "leerremricht": braking is learned per direction (default false).
extern bool LeerRemRicht;
// "leerreminit": drive-on time of a new braking record in ms (default 60000).
extern int LeerRemInit;
// "stopmeteen": stop at once at the minimum step (default false).
extern bool StopMeteen;
// "doorcmloc": the drive-on distance counts the braking distance (default false).
extern bool DoorCmLoc;
// "optrekactie": start step of an automatic train, 0 none, 1..3 the level + 1.
extern uint8_t OptrekActie;
// "dynextra": ms a train drives on after clearing the detector of a dynamic
// block (0: none); "dynsnelheid": its clearing speed in units of 5 km/h.
extern int DynExtra;
extern int DynSnelheid;
// Model-car databases: free length ahead (cm) below which the speed is
// minimum, respectively average.
extern int VexlyLMin;
extern int VexlyLGem;
// ---- end speed choice, step control and learned braking ----
// ---- Direction, light and timed locomotive functions ----
// "virtkeren": reversing negates the distance and time driven in the block.
extern bool VirtKeren;
// Minimum ms between two direction toggles: Märklin ("mintkeer") and
// EDiTS-Pro ("minkeer", 1 to 2000). The Intellibox uses IbMinKeer.
extern uint16_t MarklinMintKeer;
extern uint16_t EpMinKeer;
// Intellibox "Vooruit": at the end of a run every locomotive is set forward.
extern bool IbVooruit;
// The ten delays (s) of the timed locomotive functions, delay 1 first.
extern uint8_t FuncTijdStappen[10];
// ---- end direction, light and timed locomotive functions ----

// ---- toestand: settings that stopping, the emergency stop and the small
// run-record operations read ----
// "initlocopnfunc": after the emergency stop the loco command goes again with
// its functions.
extern bool InitLocOpnFunc;
// "NR_": ms between two network requests of a locomotive (default 500).
extern int32_t NetwerkAanvraagInterval;
// "lengteincloc": the train length includes the locomotive (default on).
extern bool LengteIncLoc;
// ---- end toestand ----

// ---- mdi: order of the active locomotives ----
// The wished order of the train types ("voorrang"/"treintype"): a comma list
// of train-type ids; empty keeps the order of the active-loco list.
extern std::string VoorrangTreintype;
// ---- end mdi ----

// ==== Per-database settings ("zorv.ini") and the flags the settings reader
// needs (filled by Tf_mdi::LeesInifile / NaLeesInifile and
// LeesAlgInstellingen; until then the defaults of a database without keys)
// ====
// The command-line flags it reads are set in the start-up block below.
// Section "Instellingen".
extern bool TestAutom;                 // "testautom"
extern bool DragDropWacht;             // "dragdropwacht"
extern uint16_t MaxTrein;              // "maxtrein"
extern uint16_t MaxLeesBzt;            // "maxleesbzt" (Selectrix, ms)
extern bool Ontkoppel;                 // "ontkoppel"
extern bool ToonLokNr;                 // "toonloknr"
extern bool BeginStop;                 // "beginstop"
extern bool Blok1Lok;                  // "blok1lok"
extern uint8_t BaanOh;                 // "baanoh"
extern bool SpookMinder;               // "spookminder"
extern bool ToonNrs;                   // "toonnrs"
extern bool ToonOnzicht;               // "toononzicht"
extern bool ToonInfo;                  // "tooninfo"
extern bool ToonTabNrs;                // "toontabnrs"
extern bool ToonVolgorde;              // "toonvolgorde"
extern bool CrashProt;                 // "crashprot"
extern bool CrashProtIo;               // "crashprotio" (only with CrashOptie)
extern int8_t ModelSnel;               // "modelsnel"
extern uint8_t BztPntZicht;            // "bztpntzicht"
extern uint8_t BlokBreed;              // "blokbreed"
extern bool TractieHide;               // "tractiehide"
extern bool Wis2Stap;                  // "wis2stap"
extern bool SeinRdVerkrd;              // "seinrdverkrd"
extern bool ZetWis;                    // "zetwis"
extern bool SaveWis;                   // "savewis"
extern uint8_t FuncTijd;               // "functijd" (0..5, see FuncTijdStappen)
extern bool ToonKlok;                  // "toonklok"
extern int StatMinKm;                  // "statminkm"
extern uint8_t StatPeri;               // "statperi"
extern uint8_t StuurOpslaan;           // "stuuropslaan"
extern bool Compact;                   // "compact"
extern bool NaarDefTab;                // "naardeftab"
extern uint16_t TcpPoortInfo;          // "tcppoortinfo" (0: info service off)
extern bool OhBlkVirtueel;             // "ohblkvirtueel"
extern uint8_t SeinMar;                // "seinmar"
extern int Vertraag;                   // "vertraag" (Selectrix)
extern int CheckHand;                  // "checkhand" (Selectrix, ms)
extern std::string KleurProfielNaam;   // "KleurProfiel" (empty: "default")
extern int32_t KleurIbg;               // colour scheme "i-ibg"
extern bool KleurKl;                   // colour scheme "i-kl"
// Largest speed correction of "Snelheid +1" / "Snelheid -1" (steps).
extern uint8_t MaxSnelheidCorrectie;
// The step id of a decoder is its decoder kind (effective kinds 7, 8, 10, 12).
extern bool StapIdIsDecoderSoort;
// Section "Wissels" (ms).
extern uint16_t WisselsTerugDef;       // "terugdef"
extern uint16_t WisselsRustTijd;       // "rusttijd"
extern bool WisselsWisRustHand;        // "wisrusthand"
// Section "hwstr".
extern int HwstrMaxTijd;               // "maxtijd" (ms)
extern std::string HwstrGesel;         // "gesel": sound file
extern std::string HwstrBezet;         // "bezet": sound file
extern std::string HwstrVrij;          // "vrij": sound file
// Section "wdq".
extern std::string WdqDatabaseNaam;    // "database"
extern std::string WdqIp;              // "ip"
extern uint16_t WdqPoortNr;            // "poortnr"
// Section "AutoZoek".
extern uint8_t AutoZoekGedrag;         // "gedrag"
extern uint8_t AutoZoekMaxDiep;        // "maxdiep"
extern int AutoZoekMaxTijd;            // "maxtijd" (ms)
extern uint8_t AutoZoekMessage;        // "message"
extern bool AutoZoekBlkHand;           // "blkhand"
extern bool AutoZoekUitsluit;          // "uitsluit"
// Section "Vexly" (model-car databases only).
extern int VexlyMTijd;                 // "mtijd" (s)
extern int VexlyMAfst;                 // "mafst"
extern bool VexlyToonRest;             // "toonrest"
extern std::string VexlyDrglAlt[10];   // "drglalt1".."drglalt10"
// Command-station sections.
extern uint8_t MarklinS88Aant;         // "Marklin"/"s88aant"
extern uint16_t MarklinS88Uitl;        // "Marklin"/"s88uitl" (ms)
extern uint8_t MarklinWisDec;          // "Marklin"/"wisdec"
extern uint16_t HccmBlokUitl;          // "HCCM"/"BlokUitl" (ms)
extern int LenzCheckHand;              // "Lenz"/"checkhand" (ms)
extern uint8_t Dec63Aantal;            // "Dec63"/"Aantal"
extern int Dec63Wacht;                 // "Dec63"/"Wacht" (ms)
extern bool Dec63Extra;                // "Dec63"/"Extra"
extern bool Dec63Recht;                // "Dec63"/"Recht"
extern bool Dec63Serie;                // "Dec63"/"Serie"
extern uint16_t IbEvents;              // "IB"/"events" (ms)
extern bool IbLoconet;                 // "IB"/"loconet"
extern uint8_t DinLicht;               // "DIN"/"Licht"
extern std::string DinamoConfig;       // "DIN"/"Config"
extern std::string DinBlokkaarten;     // "DIN"/"Blokkaarten"
extern bool DinTmhContr;               // "DIN"/"TMHContr"
extern uint16_t EpEvents;              // "EP"/"events" (ms)
extern std::string SomConfig1;         // "SOM"/"config1"
extern std::string EcosDefFunc;        // "ecos"/"deffunc"
extern int EcosOntkoppel;              // "ecos"/"ontkoppel" (ms)
extern int EcosTypeId;                 // "ecos"/"typeid" (-1: none)
// Network client settings of the database ("Netwerk" of "zorv.dba"); the
// check level is NetwerkServerControle, the request interval
// NetwerkAanvraagInterval.
extern std::string NetwerkServer;
extern int NetwerkPoort;
extern int NetwerkAfsluiten;
// ==== end per-database settings ====
// ---- opstart: command-line flags the program body sets at start ----
extern bool ToonSplash;                // show the start-up window (off with "/nosplash")
extern std::string OptieDatabaseDir;   // "/database=": the database to open
extern uint8_t CommAantal;             // "/comm=": offer COM1..n instead of the ports found
extern bool ZelfdeSave;                // "/zelfdesave"
extern bool Zet2x;                     // "/zet2x" (a layout-view variant)
extern bool CrashOptie;                // "/crash"
extern bool StandOptie;                // "/stand"
extern bool MasSimBezet;               // "/massimbezet"
extern std::string OptieWdq;           // "/wdq=": the model-car database of the companion copy
extern bool IbTc;                      // "/ibtc"
extern bool IbInLoco;                  // "/ibinloco"
extern bool LnGeenCts;                 // "/lngeencts"
extern std::string HerstelBestand;     // a ".bck" file named on the command line
// The Windows-version adaptation of the start; never on this platform.
extern bool WinVersieAanpassing;
// ---- end opstart ----

}  // namespace u_varia
