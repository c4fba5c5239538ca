/*
 * Holds the storage and start values of the program-wide settings, name tables and thread signals.
 * The settings are plain globals: they keep the defaults given here until a settings reader, the
 * command line or a run-time part overwrites them. A few small functions turn raw settings into
 * usable answers, such as a scale that is never zero. For the control thread there is an atomic
 * run flag and a manual-reset event with its own mutex. One state string is reachable under three
 * names, so a write through one shows in the others.
 */
#include "u_varia.h"

#include <chrono>

#include "inifile.h"

namespace u_varia {

// ---- Name tables and command-station kinds ----

uint8_t IngesteldDigitaalSysteem = 0;
// Both kinds start at 0, which is kSelectrix. They are separate variables, so storing a chosen
// kind does not by itself change the effective one.
uint8_t DigitaalSysteem = 0;

// The position in this comma list is the kind number and must stay in step with the constants of
// u_systemen: DINAMO is the eighth name, so index 7, equal to kDinamo. There are no spaces after
// the commas; one added there would become part of a name when the list is split on commas alone.
const std::string DigitaalSystemen =
    "Selectrix,Selectrix2000,M\xE4rklin / EDiTS,HCCM,Lenz,Decoder63 parallel,"
    "Intellibox / TWIN-Center,DINAMO,EDiTS-Pro 1.2,Tams Easy Control,Ecos,"
    "Marklin CS,SRCP,Loconet,MRdirect,Massoth";

// Records store the index, so inserting or reordering rows would change the meaning of existing
// data. The order also differs from TUitgangLijst: code W is index 0 here but ulW is 1, and F is 1
// here but ulF is 0. Going from a decoder kind to an output list must therefore run through the
// code, not the index.
const TDecoderSoort DecoderSoorten[16] = {
    {"Selectrix + Decoder63", "W"},
    {"Selectrix functiedecoder", "F"},
    {"M\xE4rklin (ook IB/TC)", "WM"},
    {"Lenz wisseldecoder", "WL"},
    {"IOK (Input/output kaart)", "IOK"},
    {"LKK (Latch keuze kaart)", "LKK"},
    {"Decoder63 (Parallel/OM32)", "WP"},
    {"DINAMO magneet artikelen", "DRM"},
    {"DINAMO digitale output", "DOM"},
    {"RM51 virtuele uitgang", "DBS"},
    {"OM32 Serial", "SOM"},
    {"Wisseldecoder", "WE"},
    {"Wisseldecoder (Motorola)", "WO"},
    {"Wisseldecoder (DCC)", "WD"},
    {"Wisseldecoder (Loconet)", "WLC"},
    {"Wisseldecoder (Massoth)", "WMS"},
};

// The position is the event number, so a text may be reworded but not moved.
const std::string TreinGebeurtenisTeksten[11] = {
    "Arriveert in blok en stopt",
    "Arriveert in blok en rijdt door",
    "Arriveert in blok",
    "Is bij remmelder aangekomen",
    "Gestopt bij verplichte stop",
    "Gestopt maar wil verder",
    "Gestopt",
    "Gaat weer rijden (gewenst)",
    "Gaat weer rijden (werkelijk)",
    "Verlaat het blok",
    "Verandering van rijrichting",
};

bool BztNaamOld = true;
int LenzVersie = 0;
int DinVersie = 0;
bool IsWdqDatabase = false;
bool HccmWisProt = false;

// ---- Folders and program-wide settings ----

std::string BasisDir;
std::string DatabaseNaam;
bool DemoDatabase = false;
std::string BasisDirSleutel = "basisdir";

bool AutoStart = false;
bool NoScrnSave = true;
bool CreateAll = false;
bool AutoOpb = false;
bool BaanFg = true;
bool NoCommPrt = false;
bool MeldWin = false;
bool PrScale = false;
bool MarkInactief = false;
bool RecCount = false;
bool CyclusTune = false;
bool RijWinOpen = false;
bool ZetPcUit = false;
bool OpstelNegeer = false;
std::string AutoBck;
bool BckUniek = true;
bool BckStand = false;
std::string HtmlExport;
bool HtmlUniek = true;
int HtmlClear = 1;
bool StartDrgl = false;

bool NetwerkModus = false;

// ---- Run-time settings ----

std::unique_ptr<platform::TIniFile> IniFile;

std::string PlaatjesDir;
uint8_t VoorrangType = 1;
uint8_t ToonSec = 0;

// Runs parallel to Kleuren and to the defaults in StandaardKleur: key number i names colour number
// i. For example "lb" at index 1 belongs to 0x0000FF, which is red because red sits in the low
// byte.
const char* const KleurSleutels[AantalKleuren] = {"lv", "lb", "lg", "lgs", "lbb", "lhb", "lbf", "ls", "ba",
                                                  "sib", "hpv", "hpb", "lc", "ld", "lr", "lpv", "lpb"};

uint32_t StandaardKleur(int index) {
  // Black, red, yellow, as "lg", blue, white, as "lv", lime, silver, yellow,
  // blue, yellow, fuchsia, as "lbb", aqua, as "lr", as "lg".
  static const uint32_t standaard[AantalKleuren] = {
      0x000000, 0x0000FF, 0x00FFFF, 0x00FFFF, 0xFF0000, 0xFFFFFF, 0x000000, 0x00FF00, 0xC0C0C0,
      0x00FFFF, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFF00, 0x00FFFF};
  // Both bounds are tested because the index is signed. An index of -1 or 17 gives 0, which is
  // also the real default of index 0, so a caller cannot tell a bad index from black.
  return index >= 0 && index < AantalKleuren ? standaard[index] : 0;
}

// Repeats the values of StandaardKleur as literals, so the table is filled before any code runs. A
// changed default has to be changed in both places, or the colours before and after reading a
// profile will differ.
uint32_t Kleuren[AantalKleuren] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FFFF, 0xFF0000, 0xFFFFFF,
                                   0x000000, 0x00FF00, 0xC0C0C0, 0x00FFFF, 0xFF0000, 0x00FFFF,
                                   0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFF00, 0x00FFFF};

// Runs parallel to TekstKleuren. The colours there are decimal: "pv" has "12632256,0,1,0,2", so
// 12632256 = 0xC0C0C0 (silver) with a black font, bevel width 1, no inner bevel and a raised outer
// one.
const char* const TekstKleurSleutels[AantalTekstKleuren] = {"pv", "pg", "pb", "plb", "pf",
                                                            "pc", "pd", "pbb", "phb", "ps"};
// The scheme's defaults with the bevels as kept (0 none, 1 lowered, 2 raised).
std::string TekstKleuren[AantalTekstKleuren] = {
    "12632256,0,1,0,2",          "12632256,0,1,1,0",       "65535,16711680,1,1,0",   "65535,16711680,1,1,0",
    "0,16777215,1,1,0",          "16711935,16777215,1,1,0", "65535,16711680,1,1,0", "16777215,0,1,1,0",
    "16777215,0,2,2,0",          "12632256,16711680,1,1,2"};
uint8_t KleurTl = 0;

bool WisselsVrij = false;
bool DatabaseGeldig = true;
bool HerstelModus = false;
bool LnOnlyDcc28 = false;
uint8_t DefFuncType = 0;
bool Uitgebreid = false;
std::string ConversieStatus = "0";
// A reference, not a copy: assigning to it changes ConversieStatus, and StartBlokkade further down
// is bound to the same string. Resetting one of the names therefore clears the state for the users
// of all three.
std::string& BlokConversieStand = ConversieStatus;

int64_t TickNu = 0;
uint8_t SnelSchaal = 87;
// Replaces only the 0, so a stored 160 is returned as 160. The result is an int, so dividing by it
// follows signed arithmetic.
int SnelSchaalDeler() { return SnelSchaal == 0 ? 87 : SnelSchaal; }

// ---- Accessory decoders and the switching queue ----

uint8_t CommPort = 0;
bool TestModus = false;
int WisInterval = 200;
int SeinInterval = 250;
int WisWachtTijd = 50;
uint16_t MarklinMintWis = 90;
int Dec63Stop = 0;
uint8_t DinPulsOntk = 120;
uint8_t DinSeinKnip = 45;
int HccmRefreshLkk = 60000;
int HccmRefreshIok = 60000;
bool LenzMm = false;
uint8_t SomCommport1 = 0;

// ---- Settings of the run-time model ----
bool EchtePoort() { return CommPort != 0 && !NoCommPrt; }
bool BlokSysteem = false;
uint16_t VertraagBzt = 500;
int ActueelVertraag = 0;
bool S88IsEdits = false;
uint16_t HccmKortVertraag = 1250;
bool KortsluitingGemeld = false;
uint8_t SpookTrein = 0;
bool SpookVt = false;
bool SpookUitg = false;
bool SpookLosBzt = false;
bool SpookNood = true;
uint16_t SpookTijd = 3000;
bool SpookActief = false;
int VarMinSnel = 0;
// Block admission and exit choice.
bool OptLngMrBlk = true;
std::string VexlyBlokken;
std::string VexlyBlokkenAct;
bool VexlyToonCorr = true;

// ---- Settings of the locomotive run records ----
bool AdresUniek = false;
bool AdresControle = true;
bool LeerComp = true;
bool GeenMinMem = true;
bool LnControleStap = true;
bool WisDetAll = false;
// Here -1 means not applicable, so the type must stay signed and 0 remains a different value.
int MasOptStap = -1;
int MasAfrStap = -1;
uint8_t TelExTime = 5;
uint8_t MaxAfgelegdeRoute = 5;
uint8_t DagTeller = 0;

// ---- Control thread and the run of the control cycle ----

void TGebeurtenis::Zet() {
  {
    // The flag changes under the mutex so that a waiter cannot test it, find it false and then
    // miss the notification just before it goes to sleep.
    std::lock_guard<std::mutex> slot(mutex_);
    gezet_ = true;
  }
  // Notifies after the inner block has released the mutex, so a woken thread need not wait for
  // this one to let go. All waiters are woken because the event stays set and lets each of them
  // through.
  cv_.notify_all();
}

// Wakes nobody, since waiters only wait for true. A waiter that was notified but has not yet
// regained the mutex sees false again and keeps waiting, so a Zet followed at once by Reset can
// pass unnoticed.
void TGebeurtenis::Reset() {
  std::lock_guard<std::mutex> slot(mutex_);
  gezet_ = false;
}

// The answer is a snapshot; another thread may change the flag as soon as the lock is released.
bool TGebeurtenis::IsGezet() const {
  std::lock_guard<std::mutex> slot(mutex_);
  return gezet_;
}

// Returns at once when the event is already set, and leaves it set. The predicate is tested again
// after each wake-up, so a spurious one does not end the wait early. A negative time counts as 0:
// Wacht(-5) just reports the current state. False means that the time ran out with the flag still
// off.
bool TGebeurtenis::Wacht(int ms) {
  std::unique_lock<std::mutex> slot(mutex_);
  return cv_.wait_for(slot, std::chrono::milliseconds(ms < 0 ? 0 : ms), [this] { return gezet_; });
}

// Atomic because the main thread writes it while the control thread reads it, without a shared
// lock.
std::atomic<bool> BesturingLoopt{false};
// Starts unset and stays set once the thread has ended. It needs a Reset before a new run,
// otherwise Wacht would report the end of the previous one.
TGebeurtenis ThreadKlaarEvent;

std::string& StartBlokkade = ConversieStatus;
bool RautenhausAuto = false;
uint8_t WdqComb = 0;
int ActueelCheckHand = 0;
uint16_t BezetLeesInterval = 0;
uint16_t CyclusSlaap = 1;
uint8_t SlaapElkeCycli = 25;
bool KnipperenActief = false;
int DefTijd = 0;
int SpookRust = 0;
uint8_t InitSw = 1;
bool InitWisOpn = false;
bool InitSeinOpn = false;
bool InitLocOpn = false;
bool WisHeenWeer = false;
bool WisselLater = false;
bool SeinLater = false;
bool NulNood = false;
int MaxRijWin = 3;
bool NaastEerste = false;
int IbMinKeer = 0;


// ---- Serial set-up of the command station and the side ports ----
int BaudRate = 9600;
uint8_t CommPort2 = 0;
int BaudRate2 = 19200;
bool SelMeerBussen = false;
uint8_t SelLocBus = 0, SelFunBus = 0, SelBztBus = 0;
bool SelRhaus = false, SelRhausAuto = true, SelRhausFeedback = false;
uint8_t SelRhausUhr = 0;
int SelCheckNood = 250;
bool MarklinNoFunc = false;
uint16_t MarklinMintLoc = 60, MarklinMintAll = 10;
uint8_t MarklinLocVrij = 0;
bool LenzLiUsb = false, LenzMmLocFunc = false;
uint16_t LenzMaxTime = 300;
uint8_t LenzBugOpl = 0, LenzIoMin = 5;
bool Lenz78to76 = false;
bool HccmKortSluit = true, HccmTimeout = true, HccmStopSluit = true, HccmVanafV10 = false, HccmIokAnders = false;
bool IbBaudVast = false;
uint8_t IbSleep = 0;
bool DinLogAll = false;
uint8_t EpProtocolWacht = 50;
std::string EcosIp = "192.168.1.1";
int EcosPoort = 15471;
bool EcosOvernemen = false;
std::string DdwIp = "127.0.0.1";
int DdwPoort = 4303;
int LnSlotVrijNa = 0;
bool LnKeren = false;
uint8_t LnFuncFormaat = 0;
bool LnFuncBeperkt = false;
bool LnCheckCts = true;
bool MasStatusMessages = true;

bool IbReed = false;
bool LnFuncties = true;
uint8_t DinMldKort = 0;

// ---- Cycle timing and running statistics ----
uint16_t CyclusMin = 500;
// With the defaults, tuning aims at 500 to 800 cycles per second, which is 2 ms down to 1.25 ms
// for a cycle.
uint16_t CyclusMax = 800;
bool ZwareVerwerking = true;
bool Statistiek = true;
bool StatNietNul = true;
bool StatNietNood = false;
bool CpuMonitorActief = false;

// ---- Settings of a locomotive's position and command ----
int StilTijd = 90;
int DynStilTijd = 0;
uint8_t AutoZoekAuto = 0;
int EcosVrijgave = 0;
int DinBlokUit = 0;
int MaxSnelheidsStap = 31;
bool VexlySnelh = false;
int VexlyMOpt = 0;
int VexlyMStop = 0;
int VexlyM1Bl = 0;
int VexlyM2Bl = 0;
int VexlyM3Bl = 0;
bool VexlyMassaSim = false;
int VexlyDrgl = 0;
// ---- Train types of the run records ----
int32_t Rangeer = 0;
int MasOptijk = -1;
int MasAfRijk = -1;
// ---- Settings of the route setting and the release of linked items ----
int StrVertraag = 2000;
int WisExtraCm = 0;
bool BlokExtraCm = false;
int PijlVrijgeven = 0;
bool TesterModus = false;
// ---- Emergency stop, driving modes, loco order and the main-window timers ----
int MaxRijdendeTreinen = 999;
int AutoUit = 0;
int TestTijd = 750;
bool IbP50xOnly = false;
bool EcosActieveLocs = false;
int StaartTijd = 0;

// ---- Control step of a locomotive ----
int SeinExtra = 0;
bool SeinVertrekBij0 = false;
int StatusBalk = 0;
int FormOverAutoHide = 0;
bool FormOverAutoHideNib = false;
bool FormOverAutoHideHstp = false;
bool OverHideNaut = false;
int DinMldWis = 0;
bool DinCorr = false;
int NetwerkServerControle = 0;
bool KnipperenNodig = false;
// ---- end control step ----
// ---- Block reservation ----
bool BlkLngOke = false;
bool OplosClaim = false;
// ---- end block reservation ----
// ---- Speed choice, step control and learned braking ----
int LeerRemmen = 7000;
// Together with LeerRemmen this gives a default window of 3000 to 7000 ms for a good stop; the
// lower bound has to stay below the upper one for the window to exist.
int LeerRemMin = 3000;
bool LeerLengte = false;
bool LeerRemRicht = false;
int LeerRemInit = 60000;
bool StopMeteen = false;
bool DoorCmLoc = false;
uint8_t OptrekActie = 0;
int DynExtra = 0;
// Counted in steps of 5 km/h, so a value of 4 stands for 20 km/h.
int DynSnelheid = 0;
int VexlyLMin = 0;
int VexlyLGem = 0;
// ---- end speed choice, step control and learned braking ----
// ---- Direction, light and timed locomotive functions ----
bool VirtKeren = false;
uint16_t MarklinMintKeer = 0;
uint16_t EpMinKeer = 300;
bool IbVooruit = true;
// Delay 1 is element 0, so delay number n is read at n - 1; delay 5 is element 4. One byte holds
// at most 255 seconds.
uint8_t FuncTijdStappen[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// ---- end direction, light and timed locomotive functions ----
// ---- Detector progress, stopping in a block and departure ----
int BztVertraag = 1000;
bool StilNood = false;
bool VexlyAunood = false;
bool AuthndBlkKnp = false;
bool WelGeenLengte = true;
int DynKeerTijd = 2000;
int WanneerLichtUit = 0;
// ---- toestand
bool InitLocOpnFunc = false;
int32_t NetwerkAanvraagInterval = 500;
bool LengteIncLoc = true;
// ---- end toestand
std::string VoorrangTreintype;

// ==== Per-database settings ("zorv.ini") and the flags the settings reader needs ====
bool TestAutom = true;
bool DragDropWacht = false;
uint16_t MaxTrein = 999;
uint16_t MaxLeesBzt = 200;
bool Ontkoppel = false;
bool ToonLokNr = true;
bool BeginStop = false;
bool Blok1Lok = true;
uint8_t BaanOh = 1;
bool SpookMinder = false;
bool ToonNrs = false;
bool ToonOnzicht = false;
bool ToonInfo = true;
bool ToonTabNrs = false;
bool ToonVolgorde = false;
bool CrashProt = true;
bool CrashProtIo = false;
int8_t ModelSnel = 1;
uint8_t BztPntZicht = 0;
uint8_t BlokBreed = 1;
bool TractieHide = false;
bool Wis2Stap = false;
bool SeinRdVerkrd = true;
bool ZetWis = false;
bool SaveWis = true;
uint8_t FuncTijd = 1;
bool ToonKlok = false;
int StatMinKm = 0;
uint8_t StatPeri = 3;
uint8_t StuurOpslaan = 0;
bool Compact = false;
bool NaarDefTab = false;
uint16_t TcpPoortInfo = 0;
bool OhBlkVirtueel = false;
uint8_t SeinMar = 0;
int Vertraag = 1;
int CheckHand = 0;
std::string KleurProfielNaam;
int32_t KleurIbg = 0;
bool KleurKl = true;
uint8_t MaxSnelheidCorrectie = 5;
// The kinds for which this applies, 7, 8, 10 and 12, are kDinamo, kEditsPro, kEcos and kSrcp in
// u_systemen.
bool StapIdIsDecoderSoort = false;
uint16_t WisselsTerugDef = 0;
uint16_t WisselsRustTijd = 0;
bool WisselsWisRustHand = false;
int HwstrMaxTijd = 5000;
std::string HwstrGesel;
std::string HwstrBezet;
std::string HwstrVrij;
std::string WdqDatabaseNaam;
std::string WdqIp;
uint16_t WdqPoortNr = 5500;
uint8_t AutoZoekGedrag = 6;
uint8_t AutoZoekMaxDiep = 30;
int AutoZoekMaxTijd = 2000;
uint8_t AutoZoekMessage = 30;
bool AutoZoekBlkHand = false;
bool AutoZoekUitsluit = false;
int VexlyMTijd = 0;
int VexlyMAfst = 0;
bool VexlyToonRest = false;
// The keys count from 1 and the array from 0: "drglalt1" belongs in element 0 and "drglalt10" in
// element 9.
std::string VexlyDrglAlt[10];
uint8_t MarklinS88Aant = 0;
uint16_t MarklinS88Uitl = 333;
uint8_t MarklinWisDec = 0;
uint16_t HccmBlokUitl = 250;
int LenzCheckHand = 0;
uint8_t Dec63Aantal = 2;
int Dec63Wacht = 700;
bool Dec63Extra = false;
bool Dec63Recht = true;
bool Dec63Serie = false;
uint16_t IbEvents = 200;
bool IbLoconet = false;
uint8_t DinLicht = 0;
std::string DinamoConfig;
std::string DinBlokkaarten;
bool DinTmhContr = true;
uint16_t EpEvents = 250;
std::string SomConfig1;
std::string EcosDefFunc;
int EcosOntkoppel = 2500;
// The mark for no type is -1, so code that tests for a set type must not treat 0 as absent.
int EcosTypeId = -1;
std::string NetwerkServer;
int NetwerkPoort = 5000;
int NetwerkAfsluiten = 0;
// ==== end per-database settings ====
// ---- opstart
bool ToonSplash = true;
std::string OptieDatabaseDir;
uint8_t CommAantal = 0;
bool ZelfdeSave = false;
bool Zet2x = false;
bool CrashOptie = false;
bool StandOptie = false;
bool MasSimBezet = false;
std::string OptieWdq;
bool IbTc = false;
bool IbInLoco = false;
bool LnGeenCts = false;
std::string HerstelBestand;
bool WinVersieAanpassing = false;
// ---- end opstart

}  // namespace u_varia
