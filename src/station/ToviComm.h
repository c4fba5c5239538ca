#pragma once
// The command-station component: the one object through which the program
// talks to a command station or a feedback interface. One instance speaks
// one protocol at a time, chosen by its system number (1..17); the main
// window owns four instances (the command station and three side ports).
//
// The component reaches its port through platform::TVerbinding (a serial
// port, a TCP connection or a test stand-in). Its reports go out through
// events: std::function members, each raised through one small routine that
// calls it only when it is assigned (assigning an empty one switches the
// report off). Texts are built only when their event has a receiver.
//
// The byte layouts of the commands are plain functions of this unit (see
// "Wire formats" below), so they can be checked without a port.
//
// Protocol routines of systems that are not built yet keep their names here
// and report "TToviCom.<name>: aanvullen!" on OnCommLogging (kind clFout);
// they are virtual so that a test can record what the component hands them.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "verbinding.h"

class QWidget;

namespace ToviComm {

// ---- Kinds of reports ----

enum TAlgAct : uint8_t { aaLoc = 0, aaWissel = 1, aaFout = 2, aaDivers = 3, aaTest = 4 };
enum TComLog : uint8_t { clOntvangen = 0, clZenden = 1, clFout = 2, clMelding = 3 };

// Action codes of the protocol events; each protocol names its codes.
// P50X family (0, 2, 15..21) and LocoNet through an Intellibox (1, 3..17).
// 18..21 are the P50X status flags2 bits 0, 1, 2 and 5.
enum TIBAktie : uint8_t {
  iaBezetmelding = 0, iaLNMelder = 1, iaLoc = 2, iaLNSnelheid = 3, iaLNRichtingF0F4 = 4, iaLNF5F8 = 5,
  iaLNF9F12 = 6, iaLNF9F11 = 7, iaLNF12F20F28 = 8, iaLNFunctieOverig = 9, iaLNF13F19 = 10, iaLNF21F27 = 11,
  iaLNF13F20 = 12, iaLNF21F28 = 13, iaGeenSlot = 14, iaWissel = 15, iaStop = 16, iaGo = 17,
  iaVlaggen2Bit0 = 18, iaVlaggen2Bit1 = 19, iaVlaggen2Bit2 = 20, iaVlaggen2Bit5 = 21
};
// HSI-88.
enum THSIAktie : uint8_t { haModule = 0 };
// XpressNet.
enum TLenzAktie : uint8_t {
  laBezetmelding = 0, laVersie = 1, laLocOpHand = 2, laLocInfo = 3, laWisselMelding = 4, laTerugmelding = 5,
  laNoodstop = 6, laAllesAan = 7
};
// DINAMO.
enum TDinAktie : uint8_t {
  daIngang = 0, daWisselMelding = 1, daBlokkaartMelding = 2, daFoutStatus = 3, daHoldStatus = 4, daKortsluiting = 5
};
// EDiTS-Pro.
enum TEPAktie : uint8_t { eaEvent = 0, eaStroom = 1 };
enum TEcosActie : uint8_t {};
enum TDDWActie : uint8_t {};
// Massoth.
enum TMassothActie : uint8_t {
  msBezetmelding = 0, msNormaal = 1, msNoodstop = 2, msReset = 3, msLocEigenaar = 4, msLocGeweigerd = 5,
  msLocRijden = 6, msLocFuncties = 7, msLocStappen = 8, msWissel = 9, msStatus = 10, msCVWaarde = 11,
  msProgResultaat = 12
};

// ---- Records ----

// One decoder format.
struct TStapLoc {
  std::string Code;          // upper case, the key of the list
  std::string Omschrijving;  // shown to the user
  uint8_t Stappen = 0;       // speed steps
  uint8_t Functies = 0;      // functions the format drives
};

// What was last sent to one loco address.
struct TLocFuncStr {
  std::string Functies;          // function text last sent
  bool Licht = false;            // light state last sent
  uint8_t Reserve = 0;
  bool Opnieuw = true;           // send everything again
  std::array<std::string, 5> Groep;  // last sent state of function groups 1..5
};

// One locomotive of an ECoS-protocol station.
struct TEcosLoc {
  uint16_t Id = 0;
  std::string AdresSleutel;
  int Adres = 0;
  std::string Naam;
  std::string Protocol;
  uint8_t EigenaarSoort = 0;
  void* Eigenaar = nullptr;
  bool Controle = false;
  uint8_t GezondenStap = 0;
  bool GezondenVooruit = true;
  bool GezondenLicht = false;
  std::string GezondenFuncties;
  uint8_t Stap = 0;
  bool Vooruit = true;
  bool Licht = false;
  std::string Functies;
  bool Gewijzigd = false;
  bool Gezien = true;
};
using PEcosLoc = TEcosLoc*;

// The initialisation lines last sent for one SRCP loco address.
struct TDDWLoc {
  std::string InitRegel;
  std::string TermRegel;
};

// One LocoNet loco slot.
struct TLNSlotItem {
  uint16_t Adres = 0;
  bool Onbekend = true;
  uint8_t Stappen = 0;
  bool Opvragen = false;
  uint8_t DirF = 0;
  uint8_t Snd = 0;
  std::array<std::string, 8> Gezonden{};  // per message kind; a single zero byte after a reset
  bool AllesOpnieuw = true;
  uint8_t LaatsteSnelheid = 0;
  uint8_t DecoderSoort = 0;
  uint8_t DecoderStappen = 0;
  int64_t VrijOp = 0;  // when the slot is released; u_tick::kNietGewapend = not planned
  void Wis();
};

// The P50X state of one loco address.
struct TIBLocRecord {
  bool Geldig = false;
  uint8_t Status1 = 0;
  bool NieuwProtocol = false;
  bool OudProtocol = false;  // the loco runs the old P50 command set
  uint8_t Formaat = 0;
};

// What the Massoth station reported of one loco address.
struct TMassothLocStatus {
  uint8_t Bekend = 0;   // 1 once the station reported its state or speed steps
  uint8_t Stappen = 0;  // 14, 28 or 128; 0 until known
  uint8_t Modus = 4;    // mode byte; bits 0..1 the speed-step code sent
  uint8_t Extra = 0;    // the byte after the mode byte, sent back with the steps
};

// ---- Events ----

using TSelDoeIets = std::function<void(uint8_t AAdres, uint8_t AWaarde)>;
using TIBDoeIets = std::function<void(TIBAktie, uint16_t, uint16_t, uint16_t, uint16_t)>;
using TIBAddTekst = std::function<void(const std::string&)>;
using THSIDoeIets = std::function<void(THSIAktie, uint8_t, uint8_t, uint8_t, const std::string&)>;
using TLenzDoeIets = std::function<void(TLenzAktie, uint16_t, uint16_t, uint8_t, double)>;
using TLenzAddTekst = std::function<void(const std::string&)>;
using TDINDoeIets = std::function<void(TDinAktie, uint16_t, uint16_t, uint16_t, uint16_t)>;
using TEPDoeIets = std::function<void(TEPAktie, uint16_t, uint16_t, uint16_t, uint16_t)>;
using TAlgTekst = std::function<void(TAlgAct, const std::string&)>;
using TCommLogging = std::function<void(TComLog, const std::string&)>;
using TEcosDoeIets = std::function<void(TEcosActie, uint16_t, uint16_t, uint16_t, PEcosLoc)>;
using TDDWDoeIets = std::function<void(TDDWActie, uint16_t, uint16_t, uint16_t)>;
using TMassothDoeIets = std::function<void(TMassothActie, uint16_t, uint16_t, uint16_t)>;

// ---- Routines of the unit ----

// When the separator occurs in rest: first := the text before it, rest :=
// the text behind it; otherwise first := rest and rest := "".
void SplitsTekst(const std::string& scheiding, std::string& rest, std::string& eerste);
// 255 minus the exclusive-or of all bytes (the LocoNet check byte).
int LNControleByte(const std::string& tekst);
// The text followed by its LocoNet check byte.
void LNVoegControleToe(const std::string& tekst, std::string& resultaat);
// Appends deel, preceded by the separator when tekst is not empty.
void VoegToeMetScheiding(std::string& tekst, const std::string& scheiding, const std::string& deel);

// The 0..127 speed value of a speed step for a format of the given steps
// (14 for every format not listed; a speed above the steps counts as the steps).
uint8_t LNStapDrempels(uint8_t stappen, uint8_t snelheid);

// ---- Wire formats ----

// A byte as a one-character text.
inline std::string B(int b) { return std::string(1, static_cast<char>(b & 0xFF)); }

// Selectrix: read and write frames.
std::string SelLeesFrame(uint8_t adres);
std::string SelSchrijfFrame(uint8_t adres, uint8_t waarde);
// The loco byte: speed 0..31 (above 31 counts as 31), direction, light, F1.
uint8_t SelLocByte(uint8_t snelheid, bool vooruit, bool licht, bool f1);

// Function texts: state of function n (the digit behind the letter of code
// 64 + n; 0 when absent or not a digit) and the highest function named.
int FunctieStand(const std::string& functies, int nummer);
int HoogsteFunctie(const std::string& functies);

// XpressNet: the speed byte for a format of the given steps, and the two
// address bytes.
uint8_t LenzSnelheidsByte(uint8_t snelheid, uint8_t stappen);
std::string LenzAdresBytes(uint16_t adres);

// SRCP: the SET, INIT and TERM lines of a loco.
struct TSRCPLocRegels {
  std::string Set, Init, Term;
};
TSRCPLocRegels SRCPLocRegels(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht,
                             bool vooruit, const std::string& functies, int aantalFuncties);

// LocoNet: the DCC immediate packet (0xED 0x0B 0x7F ...) of a function group.
std::string LNDccPakket(uint16_t adres, const std::string& pakketData);

// Massoth: a message is a header (data length x 32 + command), an XOR byte
// over the header and the data, and at most seven data bytes.
constexpr std::size_t kMassothMaxData = 7;
uint8_t MassothXor(const std::string& bericht);
// The message of the command with its data; empty when the data are too long.
std::string MassothBericht(uint8_t soort, const std::string& data);
// The data bytes of the commands the component sends.
std::string MassothAdresBytes(uint16_t adres);
std::string MassothWisselData(uint16_t adres, bool recht, bool aan);
std::string MassothCVBytes(uint16_t cv);

// HCCM: integer power by repeated multiplication.
int Macht(int grondtal, int exponent);
// The rack's configuration byte.
uint8_t HCCMConfiguratieByte(bool timeOut, bool stopSluit, bool kortSluit, bool snel, bool extra);
// IO card: the group (0..3) and the bit of an output or series number; 0, 0
// outside 1..16.
void HCCMIOGroepBit(int nummer, uint8_t& groep, uint8_t& bit);
// Latch selection card, for an output number 1..256: the index of its
// 16-output word in the caller's state, its bit in that word, the block byte,
// and the group of four (0..15) whose data byte HCCMLKKDataByte gives.
struct THCCMLKKPlek {
  uint8_t Index = 0;
  uint16_t Masker = 0;
  uint8_t Blok = 0;
  uint8_t Sub = 0;
};
THCCMLKKPlek HCCMLKKPlek(int nummer);
uint8_t HCCMLKKDataByte(uint8_t sub, int32_t woord);

class TToviCom {
 public:
  // Links are made with maakVerbinding (a test hands in stand-ins); an empty
  // one makes real ones.
  using TVerbindingMaker = std::function<std::unique_ptr<platform::TVerbinding>(platform::TVerbindingSoort)>;
  explicit TToviCom(TVerbindingMaker maakVerbinding = {});
  virtual ~TToviCom();
  TToviCom(const TToviCom&) = delete;
  TToviCom& operator=(const TToviCom&) = delete;

  // ---- Events ----
  TSelDoeIets OnSelDoeIets;
  TIBDoeIets OnIBDoeIets;
  TIBAddTekst OnIBAddTekst;
  THSIDoeIets OnHSIDoeIets;
  TLenzDoeIets OnLenzDoeIets;
  TLenzAddTekst OnLenzAddTekst;
  TDINDoeIets OnDinDoeIets;
  TEPDoeIets OnEPDoeIets;
  TAlgTekst OnAlgTekst;
  TCommLogging OnCommLogging;
  TEcosDoeIets OnEcosDoeIets;
  TDDWDoeIets OnDDWDoeIets;
  TMassothDoeIets OnMassothDoeIets;
  // The port's CTS line changed (raised while the system has its CTS event on).
  std::function<void(bool)> OnCTSChange;

  void VuurSelDoeIets(uint8_t adres, uint8_t waarde);
  void VuurIBDoeIets(TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4);
  void VuurIBAddTekst(const std::string& tekst);
  void VuurHSIDoeIets(THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string& d4);
  void VuurLenzDoeIets(TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double d4);
  void VuurLenzAddTekst(const std::string& tekst);
  void VuurDinDoeIets(TDinAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4);
  void VuurEPDoeIets(TEPAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4);
  void AlgTekst(TAlgAct soort, const std::string& tekst);
  void CommLogging(TComLog soort, const std::string& tekst);
  void VuurEcosDoeIets(TEcosActie a, uint16_t d1, uint16_t d2, uint16_t d3, PEcosLoc loc);
  void VuurDDWDoeIets(TDDWActie a, uint16_t d1, uint16_t d2, uint16_t d3);
  void VuurMassothDoeIets(TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3);

  // ---- The frame ----
  uint8_t DigitaalSysteem() const { return digitaalSysteem_; }
  void SetDigitaalSysteem(uint8_t systeem);
  bool IsVerbonden() const;
  void OpenVerbinding();
  void SluitVerbinding();
  bool GetVerbindingOke();
  bool InitSysteem();
  const std::string& InitFout() const { return initFout_; }
  bool KanZenden();
  uint16_t Zend(const std::string& tekst);
  void SchakelCTSUit();
  bool EcosIsBezig() const;

  // The serial port (its settings: port name, baud rate, ...).
  platform::TVerbinding& Poort() { return *poort_; }

  // A copy of the program's test-mode flag.
  bool TestModus = false;
  // The power-on mark.
  bool StroomAan = false;
  // A setting that changes the decoder formats changed.
  bool FormatenVuil = false;
  bool MRDirect = false;

  // ---- Decoder formats ----
  void ZetStappenDecoders();
  void VoegStapFormaatToe(const std::string& omschrijving, const std::string& code, uint8_t stappen,
                          uint8_t functies);
  void WisStappenLijst();
  const std::vector<std::unique_ptr<TStapLoc>>& StappenLijst() const { return stappenLijst_; }
  uint8_t GetStapAant(const std::string& code);
  std::string GeefStapOmschrijving(const std::string& code) const;
  void VulStapCombo(QWidget* combo) const;
  void ZetComboOpStapCode(QWidget* combo, const std::string& code) const;
  std::string GeefStapCodeUitCombo(QWidget* combo) const;
  uint8_t GeefStapAantUitCombo(QWidget* combo);
  void ZoekStappenInCombo(QWidget* combo, uint8_t stappen, int& index) const;
  void KopieerStapCodes(std::vector<std::string>* lijst) const;
  uint8_t GetMaxLocFuncties(const std::string& formaat);

  // ---- Loco commands ----
  void Locomotief(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                  const std::string& functies, const std::string& opties, std::string& resultaat);
  void KeerLocomotief(uint8_t adres, bool licht, uint16_t wacht);
  TLocFuncStr& GeefLocFuncStr(uint16_t adres);
  void MarkeerLocFuncties(uint16_t adres);
  void WisLocFuncties();
  const std::map<std::string, std::unique_ptr<TLocFuncStr>>& LocFuncties() const { return locFuncties_; }

  // ---- Track power, stop state, CTS and feedback ----
  bool SysteemAan();
  void SysteemUit();
  bool GetSysteemNoodstop();
  bool CheckCTS();
  void VraagBezetmelder(uint8_t module, uint8_t groep, bool alle, bool hccmIngangen, std::string& data);
  bool GeefWisselVrij();
  bool NegeerCTS = false;              // LocoNet without CTS check
  uint16_t WisselVrijAdres = 0;        // pending accessory release (0 = none)
  uint8_t WisselVrijUitgang = 0;

  // ---- Selectrix ----
  void SelLocSchrijf(int adres, uint8_t waarde);
  void SelectrixFunctieDecoder(int adres, uint8_t waarde);
  void SelLocLees(int adres, std::string& waarde);
  void SelFunLees(int adres, std::string& waarde);
  void SelSchrijf(uint8_t busSoort, int adres, uint8_t waarde);
  void SelLees(uint8_t busSoort, int adres, std::string& waarde);
  void SelKiesBus(uint8_t busSoort);
  void SelZetOntvangst(bool aan);
  void SelOntvang();
  // The SLX852 interface in its automatic mode (reports changes by itself).
  bool SelAutomatisch() const { return SelRhaus && SelRhausAuto; }
  bool SelMeerBussen = false;
  uint8_t SelLocBus = 0, SelFunBus = 0, SelBztBus = 0;
  uint8_t SelHuidigeBus = 0xFF;
  bool SelRhaus = false, SelRhausAuto = true, SelRhausFeedback = false;
  uint8_t SelRhausUhr = 0;
  bool SelOntvangstAan = false;
  bool SelNoodstop = false;
  int64_t SelLaatsteMelding;           // time of the last report of address 127
  int64_t SelVolgendePoll = 0;
  uint16_t SelCheckNood = 0;           // stop-check interval in ms
  std::string SelRest;                 // received bytes not yet paired

  // ---- Märklin ----
  virtual void MarklinLoc(uint8_t waarde, uint16_t adres);
  void MarklinGeenFuncties() { MarklinFunctiesToegestaan = false; }
  uint16_t MarklinMintLoc = 60, MarklinMintWis = 90, MarklinMintAll = 10;
  uint8_t MarklinLocVrij = 0;
  int64_t MarklinVolgendeLoc = 0, MarklinVolgendeWissel = 0, MarklinVolgendeZend = 0;
  bool MarklinFunctiesToegestaan = true;
  bool MarklinSolenoideAan = false;

  // ---- XpressNet ----
  virtual bool LenzZend(const std::string& opdracht);
  virtual double GetLenzVersie();
  virtual void LenzOntvang();
  void ZetLenzVersie(uint8_t versie);
  // Stores the power state the station reported (system 3 only), so that
  // the power command that follows is not sent again when it matches.
  void LenzZetStroomVlag(bool aan) {
    if (digitaalSysteem_ == 3) StroomAan = aan;
  }
  bool LenzTekstGewenst(uint16_t soort) const { return OnLenzAddTekst && (LenzTekstFilter & soort) != 0; }
  double LenzCentraleVersie = 3.6;
  uint8_t LenzVersieInstelling = 0;  // the user's setting: 30 = 3.0, 36 = 3.6
  bool LenzMmLocFunc = false;
  uint16_t LenzTekstFilter = 0;
  std::string LenzOntvangst;
  bool LenzSynchroniseren = false;
  bool LenzCtsGemeld = true;

  // ---- HCCM ----
  virtual bool HCCMInitRek();
  uint8_t HCCMIOKaart(uint8_t kaart, uint16_t serie, int16_t uitgang, bool recht, std::array<uint8_t, 4>& stand);
  void HCCMLatchKeuzeKaart(uint8_t kaart, uint16_t groep, uint16_t nummer, bool recht, bool nuZenden,
                           std::array<int32_t, 16>& stand);
  void HCCMVerwerkLKK();
  void HCCMHouBezig();
  // One LKK write on an open link (in one send from firmware 1.0 on).
  void HCCMZendLKK(uint8_t kaart, uint8_t blok, uint8_t data);
  bool HCCMSnel = false;
  bool HCCMRekGevonden = false;
  // Rack options (the configuration byte) and card options.
  bool HCCMKortSluit = true, HCCMTimeOut = true, HCCMStopSluit = true;
  bool HCCMVanafV10 = false;    // firmware from 1.0: an LKK write in one send
  bool HCCMIOKAnders = false;   // IO outputs inverted
  bool HCCMExtraOptie = false;  // the fifth configuration bit
  int64_t HCCMHouBezigTijd = 0;  // the next keep-alive is due
  // A pending LKK write: card, block byte, data byte.
  struct THCCMLKKOpdracht {
    uint8_t Kaart = 0, Blok = 0, Data = 0;
  };
  std::vector<THCCMLKKOpdracht> HCCMLKKLijst;

  // ---- P50X family ----
  virtual void IBZend(const std::string& opdracht, const std::string& p50, bool zonderWachten,
                      std::string& antwoord);
  void IBOpdracht(const std::string& opdracht, const std::string& p50, std::string& antwoord) {
    IBZend(opdracht, p50, false, antwoord);
  }
  virtual void IBLocZend(uint16_t adres, const std::string& opdracht, const std::string& p50, bool zonderWachten,
                         uint16_t pauze, const TIBLocRecord* status);
  virtual bool IBDetecteer();
  virtual bool IBWissel(uint16_t adres, bool stand, bool aan);
  std::string IBFoutTekst(uint8_t code) const;
  TIBLocRecord& IBGeefLocRecord(uint16_t adres);
  bool IBLocBekend(uint16_t adres) const;
  void IBWisLocRecords() { ibLocs_.clear(); }
  void IBWisStatus();
  bool IBStopMelden = true;
  bool IBGevonden = false;
  bool IBBinair = false;              // P50Xb commands answer
  bool IBGemengd = false;             // mixed mode
  bool IBBinaireOpdrachten = true;    // loco and accessory commands in P50Xb
  bool IBBaudVast = false;
  int IBBaudOnthouden = 0;            // 0 = none remembered
  int IBBaudIngesteld = 0;            // the interface's configured rate; 0 = unknown
  uint8_t IBBytePauze = 0;

  // ---- DINAMO ----
  virtual bool DinVerbind();
  virtual void DinWisOntvangst();
  void ZetDinVersie(uint8_t versie);
  void ZetDinWdq(bool waarde);
  uint8_t DinVersie = 0;
  bool DinWdq = false;
  bool DinLogAlles = false;

  // ---- EDiTS-Pro ----
  virtual void EPZend(const std::string& tekst, std::string& antwoord);
  uint8_t EPBesturingsByte(uint8_t adres) const;
  int64_t EPVolgendeZend = 0;
  uint8_t EPZendPauze = 3;
  uint8_t EPProtocolWacht = 50;
  bool EPGestopt = false;

  // ---- HSI-88 ----
  virtual bool HSIAanmelden();
  virtual void HSIOntvang();

  // ---- ECoS protocol ----
  virtual std::string EcosOpdracht(uint8_t soort, uint16_t id, const std::string& args);
  virtual void EcosVerwerkZendrij(const std::string& regel);
  virtual void EcosZendAttributen(uint8_t soort, PEcosLoc loc, const std::string& attributen,
                                  const std::string& scheiding);
  virtual bool EcosStart();
  virtual void EcosOntvang();
  virtual void EcosClientFout(const std::string& fout);
  virtual void EcosStopAlleVolgen();
  bool EcosOptiesAan() const { return EcosAntwoorden == "JJJJ"; }
  PEcosLoc EcosZoekLocOpId(uint16_t id, bool maak);
  PEcosLoc EcosZoekLocOpAdres(uint16_t adres) const;
  void EcosZetHost(const std::string& host);
  void EcosZetPoort(int poort);
  void EcosVrijgeven();
  std::unique_ptr<platform::TVerbinding> EcosClient;
  std::map<std::string, PEcosLoc> EcosLocs;  // keys "I" + id and "A" + address
  std::vector<std::string> EcosZendrij;
  int64_t EcosVolgendeZend = 0;
  std::string EcosAntwoorden = "NNNN";
  bool EcosOvernemen = false;

  // ---- SRCP ----
  virtual void SRCPZend(uint8_t sessie, const std::string& opdracht, const std::string& init);
  virtual bool SRCPStart();
  virtual void SRCPOntvang();
  virtual void SRCPClientFout(const std::string& fout);
  virtual void SRCPWisSessie();
  TDDWLoc& SRCPGeefLoc(uint16_t adres);
  void SRCPSlaStroomOver() { SRCPStroomDoorlaten = false; }
  void SRCPZetHost(const std::string& host);
  void SRCPZetPoort(int poort);
  void SRCPVrijgeven();
  std::unique_ptr<platform::TVerbinding> SRCPClient;
  std::unique_ptr<platform::TVerbinding> SRCPInfoClient;
  std::map<std::string, std::unique_ptr<TDDWLoc>> SRCPLocs;
  bool SRCPStroomDoorlaten = true;

  // ---- LocoNet ----
  virtual void LNZend(const std::string& bericht);
  virtual uint8_t LNZendSlotVraag(uint16_t adres, bool vraag);
  virtual void LNOntvang();
  virtual bool LNWissel(uint16_t adres, bool richting, bool aan);
  void LNStroomUit();
  void LNWisSlots();
  void LNWisStatus();
  void ZetLNAlleenDcc28(bool waarde);
  void ZetLNSlotVrijNa(int seconden) { LNSlotVrijNa = seconden * 1000; }
  bool IsIntelliboxLN() const { return LNIdentiteit == "IB"; }
  bool LNModus = false;
  std::array<TLNSlotItem, 120> LNSlots;  // 1..119 used
  std::string LNIdentiteit;
  bool LNAlleenDcc28 = false;
  int LNSlotVrijNa = 0;
  bool LNKeren = false;
  uint8_t LNFuncFormaat = 0;
  bool LNFuncBeperkt = false;

  // ---- Massoth ----
  virtual void MassothZend(uint8_t soort, const std::string& bericht);
  virtual void MassothStuurModus();
  virtual bool MassothWissel(uint16_t adres, bool recht, bool aan);
  bool MassothVerwerkZendrij();
  void MassothOntvang();
  void MassothLocReservering(uint16_t adres, bool reserveer);
  void MassothZetLocStappen(const std::string& formaat, uint16_t adres);
  void MassothLeesCV(uint16_t cv);
  void MassothSchrijfCV(uint16_t cv, uint8_t waarde);
  void MassothZetModus(bool modus);
  TMassothLocStatus& MassothGeefLocRecord(uint16_t adres);
  uint32_t GeefMassothLocStatus(uint16_t adres);
  void MassothWisZendrij();
  // One whole received message with a valid XOR byte; the extended form.
  void MassothVerwerkBericht(const std::string& bericht);
  void MassothVerwerkUitgebreid(const std::string& bericht);
  // Queued messages; one that waits for a reply begins with kMassothWacht.
  std::unique_ptr<std::vector<std::string>> MassothZendrij;
  static constexpr const char* kMassothWacht = "@#$#@";
  bool MassothModus = true;
  std::string MassothOntvangst;  // received bytes of an incomplete message
  std::string MassothVersie;     // "major.minor"; empty until reported
  int64_t MassothVolgendeZend = 0;
  int64_t MassothAntwoordTot = 0;
  int64_t MassothStopNegeren = 0;
  std::map<uint16_t, TMassothLocStatus> MassothLocs;

 protected:
  // The least form of a routine that is not built yet.
  void Aanvullen(const std::string& routine);
  // Reads up to aantal bytes within the port's read time-outs, or within maxMs.
  std::string LeesPoort(std::size_t aantal);
  std::string LeesPoort(std::size_t aantal, int maxMs);
  void WisPoortBuffers();
  bool PoortOpen() const { return poort_->IsOpen(); }

 private:
  void VoorOpenen();
  void VoorSluiten();
  void PulseerDTR();
  // Track power of the TCP systems.
  void TcpStroom(bool aan);
  // Reads address 127 (the central unit) as the power commands do.
  void SelLeesCentrale(std::string& waarde);
  // The LocoNet request of one feedback module (Intellibox stations only).
  void LNVraagModule(uint8_t module);
  void Ontvangen();
  void KoppelPoort(platform::TVerbinding& v);
  std::unique_ptr<platform::TVerbinding> MaakTcpClient(const std::string& host, const std::string& poort);
  void LocSelectrix(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                    std::string& resultaat, int& aantal);
  void LocMarklin(uint16_t adres, uint8_t snelheid, bool licht, const std::string& functies, bool forceer,
                  std::string& resultaat, int& aantal);
  void LocLenz(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
               bool forceer, bool zetStap, uint8_t stappen, std::string& resultaat, int& aantal);
  void LocP50X(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
               bool forceer, uint8_t stappen, int& aantal);
  void LocLocoNet(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                  const std::string& functies, bool forceer, uint8_t stappen, std::string& resultaat, int& aantal);
  void LocEdits(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
                const std::string& functies, bool forceer, int& aantal);
  void LocEcos(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies, bool forceer);
  void LocSRCP(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
               const std::string& functies);
  void LocMassoth(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, const std::string& functies,
                  bool forceer);

  TVerbindingMaker maakVerbinding_;
  std::unique_ptr<platform::TVerbinding> poort_;
  uint8_t digitaalSysteem_ = 0;
  std::string initFout_;
  // The receive handler the port's "bytes arrived" calls, and whether the
  // received-character and CTS events are on.
  void (TToviCom::*ontvangst_)() = nullptr;
  bool ontvangstEvent_ = false;
  bool ctsEvent_ = false;
  std::vector<std::unique_ptr<TStapLoc>> stappenLijst_;
  std::map<std::string, std::unique_ptr<TLocFuncStr>> locFuncties_;
  std::map<std::string, TIBLocRecord> ibLocs_;
  std::vector<std::unique_ptr<TEcosLoc>> ecosLocRecords_;
};

}  // namespace ToviComm
