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
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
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
// ECoS / Marklin CS (6 is not raised).
enum TEcosActie : uint8_t {
  ecBezetmelding = 0, ecStop = 1, ecGo = 2, ecLoc = 3, ecWissel = 4, ecLocVerwijderd = 5, ecLocGewist = 7
};
// SRCP.
enum TDDWActie : uint8_t {
  dwBezetmelding = 0, dwS88Fout = 1, dwGeenMotorola = 2, dwGeenDCC = 3, dwWisselDCC = 4, dwWisselMotorola = 5,
  dwStroomAan = 6, dwStroomUit = 7
};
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

// One accessory of an ECoS-protocol station.
struct TEcosWis {
  uint16_t Id = 0;
  int Adres = 0;          // 0 when unknown
  std::string AdresExt;   // the addrext value
  bool InGebruik = false; // the layout uses it
};
using PEcosWis = TEcosWis*;

// The key[value] groups of one ECoS line after its object id, in order. A
// value without a leading quote runs to the next "]"; a quoted one to the
// next quote directly followed by "]", a doubled quote inside standing for
// one. A value whose end is missing runs to the end of the text; a group
// without "[" has an empty value.
std::vector<std::pair<std::string, std::string>> EcosLeesParen(const std::string& tekst);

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

// The version and serial data of an Intellibox: valid, then the texts of the
// six reply groups (SPU, KPU, PPU, LIPU, DNG versions and the serial number).
struct TIBSerialParam {
  bool Geldig = false;
  std::array<std::string, 6> Teksten{};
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

// XpressNet frames. A command is kept without its XOR byte; on the wire it
// is followed by the exclusive-or of all its bytes. A frame's header holds
// the number of data bytes in its low nibble.
uint8_t LenzXor(const std::string& bytes);
std::string LenzFrame(const std::string& opdracht);
inline std::size_t LenzFrameLengte(uint8_t kop) { return (kop & 0x0Fu) + 2u; }
// The commands that may overtake queued ones: resume operations, version
// request, emergency stop and track power off.
bool LenzIsVoorrang(const std::string& opdracht);
// The loco address of an answer's address pair (the reverse of LenzAdresBytes).
uint16_t LenzAdresUitBytes(uint8_t hoog, uint8_t laag);
// The speed step of a loco-information code: of an old-style answer
// (0x83/0x84/0xA3/0xA4; mode 0 = 14 steps) and of a version-3 answer
// (0xE4/0xE5; modes 0 and 4 = 14 and 128 steps, 1 and 2 = 27 and 28).
// Stop and emergency-stop codes give 0.
uint8_t LenzSnelheidOud(uint8_t code, uint8_t modus);
uint8_t LenzSnelheidV3(uint8_t code, uint8_t modus);
// An accessory output of decoder group groep (output 1..4): the command that
// switches it on and the one that releases it; mm inverts the sense.
struct TLenzWisselOpdracht {
  std::string Aan, Vrij;
};
TLenzWisselOpdracht LenzWisselOpdracht(uint8_t groep, uint8_t uitgang, bool recht, bool mm);
// The request of a loco's state: version 3 or higher 0xE3 0x00 + address
// pair; below 0xA2, address, mode (1 for 27 steps, 2 for 28, else 0).
std::string LenzLocInfoOpdracht(uint16_t adres, uint8_t stappen, bool versie3);

// SRCP: the SET, INIT and TERM lines of a loco.
struct TSRCPLocRegels {
  std::string Set, Init, Term;
};
TSRCPLocRegels SRCPLocRegels(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht,
                             bool vooruit, const std::string& functies, int aantalFuncties);

// LocoNet: the DCC immediate packet (0xED 0x0B 0x7F ...) of a function group.
std::string LNDccPakket(uint16_t adres, const std::string& pakketData);

// P50X family. The bytes that go out for a command: a text command (first
// byte below 0x80) gets CR and, in mixed mode, "x" in front; a binary
// command gets "x" in mixed mode; without a command the old P50 command p50
// goes out directly in mixed mode, else wrapped in 0xC6 (one byte) or 0xC7
// (two bytes). In LocoNet mode the command goes out as it stands.
std::string IBOpdrachtBytes(const std::string& opdracht, const std::string& p50, bool gemengd, bool loconet);
// Accessory command 0x90 (address 1..2047), and its LocoNet form 0xB0
// (address 1..2048) without the check byte; empty for an address outside.
std::string IBWisselBytes(uint16_t adres, bool stand, bool aan);
std::string IBLNWisselBytes(uint16_t adres, bool stand, bool aan);
// One loco event record of five bytes, and one turnout event pair.
struct TIBLocEvent {
  uint16_t Adres = 0;
  uint8_t Snelheid = 0, Functies = 0, Extra = 0;
  bool Licht = false, Vooruit = false;
};
TIBLocEvent IBLeesLocEvent(const std::string& vijfBytes);
struct TIBWisselEvent {
  uint16_t Adres = 0;
  bool Stand = false, Aan = false;
};
TIBWisselEvent IBLeesWisselEvent(uint8_t laag, uint8_t hoog);
// Eight characters, bit 7 first: "o" for a set bit, "-" for a clear one.
std::string IBBitTekst(uint8_t b);
// High nibble + "." + low nibble, and the two nibbles as digits.
std::string BCDMetPunt(uint8_t b);
std::string BCDCijfers(uint8_t b);

// HSI-88: one complete message cut from the front of the received bytes.
struct THSIBericht {
  char Soort = 0;       // 's', 'm', 'i' or 'v'
  std::string Inhoud;   // the bytes after the first, without the CR
};
// Cuts the complete messages from the front of ontvangst; the bytes of an
// incomplete message stay. An "m"/"i" count above maxModules, a missing CR
// or an unknown first byte costs that one byte and the cut starts again at
// the next. overgeslagen counts the bytes dropped.
std::vector<THSIBericht> HSIKnipBerichten(std::string& ontvangst, int maxModules, int* overgeslagen = nullptr);
// DINAMO: frames of a header (the count of message bytes; 3.0 adds 8, the
// toggle bit 64), the message and a check byte; the unit's headers carry
// hold (bit 4) and fault (bit 5). lo(x) is the low seven bits of x with bit 7
// set, hi(x) bit 7 of x as 0 or 1.
inline uint8_t DinLo(int x) { return static_cast<uint8_t>((x & 0x7F) | 0x80); }
inline uint8_t DinHi(int x) { return static_cast<uint8_t>((x >> 7) & 1); }
uint8_t DinControleByte(const std::string& bytes);
bool DinControleOk(const std::string& frame);
// A configuration message is framed with its first three bytes; the rest
// follows in the same write with a check byte of its own.
bool DinIsConfiguratie(const std::string& bericht, bool v30);
// The framed part of the message can be counted by a header (1..3 bytes on
// 2.1, 1..7 on 3.0).
bool DinPastInFrame(const std::string& bericht, bool v30);
std::string DinFrame(const std::string& bericht, bool v30, uint8_t toggle);
// Cuts the complete frames off the front of the received bytes: a byte with
// bit 7 set where a header is due is skipped, a frame with a bad check byte
// dropped; an incomplete frame stays for the next read.
std::vector<std::string> DinKnipFrames(std::string& ontvangst, bool v30);
// The time byte of a magnet pulse of duur ms; 0 when it is left out.
uint8_t DinTijdByte(uint16_t duur);
// A 14-bit number as two bytes of seven bits, high part first.
std::string Veertien7Bits(uint16_t adres);
// The messages of a command; none when it sends nothing, and then, when a
// number does not fit its byte, the reason in Fout.
struct TDinBerichten {
  std::vector<std::string> Berichten;
  std::string Fout;
};
TDinBerichten DinMagneetBerichten(bool v30, uint16_t nummer, bool recht, uint16_t duur);
TDinBerichten DinDigitaleUitgangBerichten(uint16_t uitgang, uint8_t soort, uint8_t waarde);
TDinBerichten DinLichtNiveauBerichten(bool v30, uint8_t niveau);
TDinBerichten DinUitgangGroepBerichten(bool v30, uint8_t a, uint8_t b, uint16_t uitgang);
TDinBerichten DinBlokUitBerichten(bool v30, uint16_t blok, uint8_t soort);
TDinBerichten DinKickstartBerichten(bool v30, uint16_t blok, uint8_t waarde);
TDinBerichten DinBlokLichtBerichten(bool v30, uint16_t blok, uint8_t soort);
TDinBerichten DinOntkoppelBerichten(bool v30, uint16_t kaart, uint8_t soort);
TDinBerichten DinKoppelBerichten(bool v30, uint16_t kaart, uint16_t doel, bool gelijk);
TDinBerichten DinBlokPollingBerichten(bool v30, uint16_t kaart, bool gelijk);
TDinBerichten DinSchakelAdresBerichten(bool v30, uint16_t adres, bool aan);
TDinBerichten DinVraagIngangBerichten(bool v30, uint16_t ingang);
// The drive message of a block card, without its function groups.
TDinBerichten DinStuurBlokBerichten(bool v30, uint16_t blok, uint16_t adres, bool analoog, uint8_t snelheid,
                                    bool vooruit, uint8_t extra);
// OM32: the check byte, the writes of ZendOM32 (each group of four bytes
// twice, the second time with bit 6 of its first byte set) and the bytes of
// an output command.
uint8_t OM32Controlebyte(const std::string& bytes);
std::string OM32Frames(const std::string& data);
TDinBerichten OM32OpdrachtBerichten(uint8_t waarde, uint16_t module, uint8_t groep, uint8_t p4, uint16_t p5);
// Märklin 6050 / EDiTS and EDiTS-Pro.
// The turnout command: 0x21 (straight) or 0x22 (diverging) and the address
// reduced by 256 until it fits a byte (256 becomes 0).
std::string MarklinWisselOpdracht(uint16_t adres, bool recht);
// A loco command value: 0..31 (speed 0..14, 15 reverse, + 16 light) or
// 64..79 (functions F1..F4).
inline bool MarklinGeldigeLocWaarde(uint8_t waarde) { return waarde < 32 || (waarde >= 64 && waarde < 80); }
// Result of reading or writing an EDiTS-Pro hand controller.
struct TEPHandregelaar {
  bool Gelukt = false;
  uint8_t Adres = 0;
  uint8_t Snelheid = 0;
  std::array<bool, 8> Status{};
};
// The command that reads (lezen) or writes the loco address of hand controller 1..8.
std::string EPHandregelaarOpdracht(bool lezen, uint8_t nummer, uint8_t adresSoort, uint8_t adres);
// The speed value of a coach decoder: F1..F4 as bits 1, 2, 4, 8; except on
// EDiTS-Pro 1 becomes 15 and any other value above 0 one less; + 16 for light.
uint8_t EPRijtuigWaarde(const std::string& functies, bool licht, bool editsPro);
// LocoNet messages: an opcode byte with bit 7 set, data bytes below 0x80 and
// a check byte (LNVoegControleToe). The builders give a message without it.
// The length of the message that starts at buffer[van]: 0 when no message
// starts there (an unknown opcode, or a length byte with bit 7 set or below
// what the opcode needs), else its length, which is more than the buffer
// holds while the message is incomplete.
std::size_t LNBerichtLengte(const std::string& buffer, std::size_t van = 0);
// The speed step of a raw speed (0..127) for a loco of the given steps: the
// number of thresholds of its table that are not above the raw speed.
uint8_t LNSnelheidNaarStap(uint8_t snelheid, uint8_t stappen);
// The switch request of an accessory address 1..2048.
std::string LNWisselBericht(uint16_t adres, bool richting, bool aan);
// The request for a slot for a loco address (0xBF).
std::string LNSlotVraagBericht(uint16_t adres);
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
  // Sends a loco command (value, address) when the line allows it, else
  // queues it; values outside 0..31 and 64..79 and addresses above 255 are
  // refused (they would be read as another command).
  virtual void MarklinLoc(uint8_t waarde, uint16_t adres);
  // Works the loco queue off; true when commands remain. With eenmaal false
  // it keeps going for at most MarklinLeegMaxMs, and gives up at once while
  // the power is off or CTS stays low.
  bool CheckMarklin(bool eenmaal);
  // Turnout command (systems 2 and 8); false when it could not go now.
  bool MarklinWissel(uint16_t adres, bool recht);
  void MarklinGeenFuncties() { MarklinFunctiesToegestaan = false; }
  uint16_t MarklinMintLoc = 60, MarklinMintWis = 90, MarklinMintAll = 10;
  uint8_t MarklinLocVrij = 0;
  int64_t MarklinVolgendeLoc = 0, MarklinVolgendeWissel = 0, MarklinVolgendeZend = 0;
  bool MarklinFunctiesToegestaan = true;
  bool MarklinSolenoideAan = false;
  std::vector<std::string> MarklinRij;  // queued loco commands, two bytes each
  uint8_t MarklinLaatsteLoc = 0;       // the last driven loco address
  int64_t MarklinLocVrijOp = INT64_MAX;  // from then on the free-loco command may go
  int MarklinLeegMaxMs = 3000;

  // ---- XpressNet ----
  // With a command: queue it. Empty: work the queue (send the next command
  // when the line, the station and the outstanding command allow it).
  // Answers whether commands remain queued. A link on which sent commands
  // get no byte back for LenzStilteMs raises platform::EVerbindingsFout.
  virtual bool LenzZend(const std::string& opdracht);
  virtual double GetLenzVersie();
  virtual void LenzOntvang();
  void GetLenzIFVersie(std::string& tekst);
  void LenzLocInfo(const std::string& code, uint16_t adres);
  void LenzFunctieDecoder(uint16_t groep, uint8_t uitgang, bool recht);
  void LenzGeefWisselVrij();
  void LenzWisZendrij();
  // Switches one kind (bit) of traffic text on or off.
  void ZetLenzTekstSoort(uint16_t soort, bool aan) {
    LenzTekstFilter = static_cast<uint16_t>(aan ? LenzTekstFilter | soort : LenzTekstFilter & ~soort);
  }
  // Sets the text receiver; removing it switches every kind off.
  void ZetOnLenzAddTekst(TLenzAddTekst ontvanger) {
    OnLenzAddTekst = std::move(ontvanger);
    if (!OnLenzAddTekst) LenzTekstFilter = 0;
  }
  // Bytes handled as if received (the replay of a traffic log).
  void LenzSimuleerOntvangst(const std::string& bytes);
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
  int LenzVerloren = 0;              // bytes dropped while synchronising
  bool LenzCtsGemeld = true;
  // Settings.
  uint16_t LenzMaxTime = 300;        // reply wait in ms
  uint8_t LenzBugOpl = 0;            // 1: an unanswered command is dropped at once
  uint8_t LenzIoMin = 5;             // quiet line before a send, ms
  bool Lenz78to76 = false;           // 0x4E feedback frames are 0x4C frames
  bool LenzLiUsb = false;            // 0xFF 0xFE before every command
  bool LenzMm = false;               // straight and diverging swapped
  uint16_t LenzFoutPauze = 100;      // hold-off after an interface error, ms
  // The queue and the outstanding command.
  std::deque<std::string> LenzZendrij;
  std::string LenzUitstaand;
  int64_t LenzDeadline = 0;          // 0 none, 1 PC-link error, 2 repeat asked, else tick
  int64_t LenzWachtTot = 0;          // no queue work before
  int64_t LenzStilTot = 0;           // no send before
  uint8_t LenzHerhalingen = 0;       // times the head was sent again
  int64_t LenzStilSinds = INT64_MAX; // first send that no byte followed; INT64_MAX = none
  bool LenzCentraleLoopt = false;    // the station reported normal operation
  // What the outstanding command expects.
  int LenzVerwachtModule = -1;
  uint8_t LenzVerwachtNibble = 0xFF;
  int LenzVerwachtLoc = -1;
  std::string LenzVerwachtLocV3;
  uint8_t LenzVerwachtMeldingen = 0;
  bool LenzVerwachtOke = false;
  double LenzVersieKopie = 0;
  std::string LenzIFVersie;
  std::string LenzWisselVrijOpdracht;
  // Repeats of one command before it is dropped, and the silence after
  // which the link counts as broken.
  static constexpr uint8_t kLenzMaxHerhalingen = 3;
  int LenzStilteMs = 3000;
  // Parts of the queue work and the parser.
  void LenzPlaats(const std::string& opdracht);
  void LenzWerkZendrij();
  void LenzKopKlaar();
  void LenzVerwerkOntvangst();
  void LenzVerwerkFrame(const std::string& frame);
  void LenzVerwerkMelding(uint8_t a, uint8_t d);
  void LenzTelMeldingAf();
  void LenzPlainOke(const char* tekst);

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
  bool IBWachtOpData(int aantal, uint16_t ms);
  virtual bool IBLeesEvents();
  bool IBVerwerkVertraagdeLocs(bool alle);
  void IBVraagLocStatus(uint16_t adres, std::array<uint8_t, 5>& status);
  int IBLeesSO(uint16_t optie);
  void IBSerialNumbers(TIBSerialParam& param);
  void IBZetS88Aantal(uint8_t n);
  void ZetLoconetModus(bool aan);
  void IBZetModusTerug();
  void IBControleerFout();
  uint8_t SnelheidNaarStap(uint8_t waarde) const;
  bool IBTekstGewenst(uint16_t soort) const { return OnIBAddTekst && (IBTekstFilter & soort) != 0; }
  // One delayed loco command.
  struct TIBVertraagd {
    uint16_t Pauze = 0;
    uint16_t Adres = 0;
    bool ZonderWachten = false;
    std::string Opdracht, P50;
    int StillePogingen = 0;  // sends that got no answer at all
  };
  const std::vector<TIBVertraagd>& IBVertraagdeLocs() const { return ibVertraagd_; }
  int64_t IBVolgendeLoc = 0;          // no loco command before this tick
  bool IBModusGewijzigd = false;      // mixed mode was set by this component
  bool IBInvoerNietLeeg = false;
  bool IBCtsGeblokkeerd = false;
  uint16_t IBTekstFilter = 0;         // bit 1 sensor, bit 2 turnout, bit 4 loco texts
 private:
  std::vector<TIBVertraagd> ibVertraagd_;
  // A text reply up to "]", the pause of a delayed group, the event lists of
  // the poll and one probe of the detection.
  std::string IBLeesTekstAntwoord();
  uint16_t IBGroepPauze(uint16_t pauze, const TIBLocRecord* status) const;
  void IBLeesLocEvents();
  void IBLeesBezetEvents();
  void IBLeesWisselEvents();
  int IBProbeerBaud(int baud);
  void IBZetBaud(int baud);

 public:
  bool IBStopMelden = true;
  bool IBGevonden = false;
  bool IBBinair = false;              // P50Xb commands answer
  // The interface answered but speaks only the old Maerklin protocol
  // (special option 2 set to Maerklin alone).
  bool IBAlleenMarklin() const { return IBGevonden && !IBBinair; }
  bool IBGemengd = false;             // mixed mode
  bool IBBinaireOpdrachten = true;    // loco and accessory commands in P50Xb
  bool IBBaudVast = false;
  int IBBaudOnthouden = 0;            // 0 = none remembered
  int IBBaudIngesteld = 0;            // the interface's configured rate; 0 = unknown
  uint8_t IBBytePauze = 0;

  // ---- DINAMO ----
  // The link is a master/slave exchange of frames: every command only queues
  // its message; DinVerwerkZendrij (once per control cycle and in the waits
  // below) sends one frame and takes the unit's answer, which acknowledges it.
  virtual bool DinVerbind();
  virtual void DinWisOntvangst();
  void ZetDinVersie(uint8_t versie);
  void ZetDinWdq(bool waarde);
  bool Din30() const { return DinVersie >= 30; }
  void DinInRij(const std::string& bericht);
  void DinVerwerkZendrij();
  void DinZendFrame(const std::string& bericht);
  void DinLeesInvoer();
  void DinVerwerkFrame(const std::string& frame);
  void DinVerwerk21(uint8_t n, const std::array<uint8_t, 7>& m);
  void DinVerwerk30(const std::array<uint8_t, 7>& m);
  void DinVraagStatus();
  void DinVraagInstelling(uint8_t n);
  void DinWachtOpBevestiging();
  double GeefDinamoVersie();
  uint8_t DinVersieVlag() const { return Din30() ? DinStatusByte : 1; }
  void DinMagneet(uint16_t nummer, bool recht, uint16_t duur);
  void DinDigitaleUitgang(uint16_t uitgang, uint8_t soort, uint8_t waarde);
  void DinZetLichtNiveau(uint8_t niveau);
  void DinZetUitgangGroep(uint8_t a, uint8_t b, uint16_t uitgang);
  void DinZetBlokUit(uint16_t blok, uint8_t soort);
  void DinKickstart(uint16_t blok, uint8_t waarde);
  void DinZetBlokLicht(uint16_t blok, uint8_t soort);
  void DinOntkoppelBlokkaart(uint16_t kaart, uint8_t soort);
  void DinKoppelBlokkaart(uint16_t kaart, uint16_t doel, bool gelijk);
  void DinBlokPolling(uint16_t kaart, bool gelijk);
  void DinSchakelAdres(uint16_t adres, bool aan);
  void DinVraagIngang(uint16_t ingang);
  void DinStuurBlok(uint16_t blok, uint16_t adres, const std::string& modus, uint8_t snelheid, bool vooruit,
                    bool licht, const std::string& functies, uint8_t extra);
  void DinStuurFuncties(const std::string& rijBericht, uint16_t blok, uint16_t adres, bool analoog, bool licht,
                        const std::string& functies);
  void DinLocomotief(uint16_t adres, uint8_t snelheid, bool licht, bool vooruit, uint8_t extra,
                     const std::string& functies);
  void DinLocFuncties(uint16_t adres, bool licht, const std::string& functies, bool forceer);
  void DinLaadConfiguratie(const std::string& bestand);
  // One number as "%i" reads it (decimal, 0x hexadecimal, 0 octal); the
  // whole text must be the number.
  static bool DinLeesGetal(const std::string& tekst, long& getal);
  uint8_t DinVersie = 0;              // the protocol: 30 and above 3.0, else 2.1
  bool DinWdq = false;
  bool DinLogAlles = false;
  std::deque<std::string> DinZendrij;  // messages waiting to be sent and acknowledged
  std::string DinOntvangst;            // received bytes not yet cut into frames
  uint8_t DinToggle = 0;
  bool DinHold = false, DinFout = false;
  int64_t DinAntwoordTot = INT64_MAX;  // end of the answer window; INT64_MAX when answered
  uint16_t DinAntwoordTijd = 200;
  bool DinLeegVerzonden = true;
  std::string DinVerzonden;            // the message of the frame last sent
  std::string DinStatusVraag = std::string(1, static_cast<char>(0x94));
  std::set<std::string> DinToegestaan;  // messages that may go during hold or fault
  int64_t DinStatusPauze = 0;
  uint16_t DinVersieNummer = 0;
  uint8_t DinStatusByte = 255;
  int DinInstelling = 0;

  // ---- OM32 ----
  void ZendOM32(const std::string& data);
  void OM32Opdracht(uint8_t waarde, uint16_t module, uint8_t groep, uint8_t p4, uint16_t p5);

  // ---- EDiTS-Pro ----
  // Writes the bytes one by one and collects the one answer byte of each.
  virtual void EPZend(const std::string& tekst, std::string& antwoord);
  void EPWacht();
  // Reads events (Adressen empty: the unit's queue, at most EPMaxEvents per
  // call; else the listed module numbers 1..64) and raises eaEvent for each.
  void EPLeesEvents(const std::string& adressen);
  void EPProgrammeerHandregelaar(bool lezen, uint8_t nummer, uint8_t adresSoort, uint8_t adres,
                                 TEPHandregelaar& resultaat);
  void EPRijtuigDecoder(uint8_t adres, const std::string& functies, bool licht);
  uint8_t EPBesturingsByte(uint8_t adres) const;
  int EPMaxEvents = 64;
  int64_t EPVolgendeZend = 0;
  uint8_t EPZendPauze = 3;
  uint8_t EPProtocolWacht = 50;
  bool EPGestopt = false;

  // ---- HSI-88 ----
  virtual bool HSIAanmelden();
  virtual void HSIOntvang();
  void HSIZetModules(uint8_t links, uint8_t midden, uint8_t rechts);
  uint8_t HSIAantalModules() const { return static_cast<uint8_t>(HSILinks + HSIMidden + HSIRechts); }
  void HSIMeldStand();
  uint8_t HSILinks = 0, HSIMidden = 0, HSIRechts = 0;
  bool HSIGemeld = false;
  std::string HSIOntvangst;
 private:
  bool HSIWachtOpMelding();

 public:

  // ---- ECoS protocol ----
  // One TCP connection; command lines wait in EcosZendrij and go one at a
  // time (the next 500 ms after the previous, or as soon as its reply came).
  // Replies and events arrive as blocks "<REPLY cmd>" / "<EVENT id>", body
  // lines, "<END code (text)>"; EcosOntvang cuts them and EcosVerwerkBlok
  // applies them to the loco, accessory and feedback records and raises
  // OnEcosDoeIets. A link that broke raises platform::EVerbindingsFout from
  // the next EcosVerwerkZendrij, so the run stops once with its message.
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
  PEcosLoc EcosZoekLoc(uint16_t id, uint16_t adres) const;
  void EcosVergeetLoc(PEcosLoc loc);
  void EcosMaakLoc(uint16_t id, uint16_t adres, const std::string& naam, const std::string& protocol,
                   bool ookOpAdres);
  void EcosVerwijderLoc(uint16_t id);
  void EcosGeefLocs(std::vector<PEcosLoc>* lijst) const;
  void EcosVraagLocLijst();
  void EcosStelLocLijstUit();
  void EcosGeefLocVrij(uint16_t id);
  void EcosZetLocProtocol(uint16_t id, uint16_t adres, const std::string& protocol);
  void EcosVolgObject(const std::string& id);
  void EcosStopVolgen(const std::string& id);
  void EcosWissel(uint16_t adres, bool groen, uint8_t stand, uint8_t soort, const std::string& achtervoegsel);
  bool EcosMarkeerWissel(int adres, uint8_t kant);
  void EcosOpruimenWissels();
  PEcosWis EcosZoekWissel(const std::string& sleutel) const;
  void EcosVerwerkBlok(const std::vector<std::string>& regels);
  void EcosVerwerkRegel(uint8_t soort, const std::string& regel);
  void EcosZetHost(const std::string& host);
  void EcosZetPoort(int poort);
  void EcosVrijgeven();
  // Opening and closing of the link (OpenVerbinding, SluitVerbinding).
  void EcosOpenen();
  void EcosSluiten();
  std::unique_ptr<platform::TVerbinding> EcosClient;
  std::string EcosOntvangst;
  bool EcosBezigMetOntvangst = false;
  std::vector<std::string> EcosRegels;
  std::vector<std::string> EcosZendrij;
  std::vector<std::string> EcosGevolgd;
  std::map<std::string, PEcosLoc> EcosLocs;      // keys "I" + id and "A" + address
  std::map<std::string, PEcosWis> EcosWissels;   // keys "I" + id, "A" + address, "A" + addrext
  std::unique_ptr<std::vector<std::string>> EcosTerugmelders;  // systems 11 and 17
  int64_t EcosVolgendeZend = 0;
  std::string EcosOpenOpdracht;
  std::string EcosInfo;
  bool EcosMfxZonderAdres = false;
  int EcosVersie = 0;
  std::string EcosAntwoorden = "NNNN";
  int64_t EcosLocLijstNietVoor = 0;
  bool EcosOvernemen = false;
  // The error the client reported while open; raised by the next send.
  std::string EcosVerbroken;
  // Commands that were already repeated once after a forced take-over.
  std::set<std::string> EcosOvergenomen;
  // Received text is dropped until the next block header.
  bool EcosHersynchroniseer = false;
  // Limits of what waits for a line end and for the end of a block.
  std::size_t EcosMaxOntvangst = 65536;
  std::size_t EcosMaxRegels = 50000;
  // ---- ECoS synchronisation window: what a wait sees arrive ----
  // Replies of any code, and loco lists applied, since the link was made.
  uint32_t EcosAantalAntwoorden = 0;
  uint32_t EcosAantalLocLijsten = 0;
  // ---- end ECoS synchronisation window ----
 private:
  void EcosVerwerkLocWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde, PEcosLoc& loc,
                            bool& gewist);
  void EcosVerwerkWisselWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde);
  void EcosVerwerkMelderWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde);
  void EcosVrijLoc(PEcosLoc loc);
  void EcosVrijWissel(PEcosWis wis);
  void EcosWisOntvangst();
  void EcosKnipRegels();
  void EcosNeemRegel(std::string regel);
  uint32_t ecosSessie_ = 0;  // counts closes and restarts of the receive side
 public:

  // ---- SRCP ----
  // Two connections (commands, and on a 0.8 server the information session)
  // and four send queues; one command is outstanding for both together, and
  // nothing more goes out until an answer, or its reply deadline, finishes
  // it. Session 0 of SRCPZend puts a preparation command in front of the
  // open one (the receive side's recovery of an error answer).
  virtual void SRCPZend(uint8_t sessie, const std::string& opdracht, const std::string& init);
  // The start of a run: the start-up letters begin again.
  virtual bool SRCPStart();
  // The data handlers of the command and the information connection.
  virtual void SRCPOntvang();
  void SRCPInfoOntvang();
  virtual void SRCPClientFout(const std::string& fout);
  // Opening and closing the link: the session state starts afresh.
  virtual void SRCPWisSessie();
  TDDWLoc& SRCPGeefLoc(uint16_t adres);
  void SRCPSlaStroomOver() { SRCPStroomDoorlaten = false; }
  void SRCPZetHost(const std::string& host);
  void SRCPZetPoort(int poort);
  void SRCPVrijgeven();
  // The start-up is complete (no start answer is awaited any more).
  bool SRCPOptiesAan() const { return SRCPStartLetters.find('N') == std::string::npos; }
  // Sends the next queued command when none is open; true while one is. A
  // link that broke raises platform::EVerbindingsFout.
  bool SRCPIsBezig();
  void SRCPWissel(uint16_t adres, bool recht, bool dcc, uint16_t duur);
  void SRCPZetS88Aantal(uint8_t aantal);
  void SRCPVraagTerugmeldingen(uint16_t& teller, uint16_t tot);
  void SRCPBeeindigSessie();
  // One complete received line (time value still in front).
  void SRCPVerwerkRegel(const std::string& regel);
  std::unique_ptr<platform::TVerbinding> SRCPClient;
  std::unique_ptr<platform::TVerbinding> SRCPInfoClient;
  std::map<std::string, std::unique_ptr<TDDWLoc>> SRCPLocs;
  bool SRCPStroomDoorlaten = true;
  // A queued command with the initialisation line that goes with it; a
  // command that is sent again after an error answer is marked, and gets
  // no second recovery.
  struct TSRCPOpdracht {
    std::string Opdracht;
    std::string Init;
    bool Herhaling = false;
  };
  std::array<std::deque<TSRCPOpdracht>, 4> SRCPZendrij;  // sessions 1..4
  std::string SRCPOpenOpdracht;
  std::string SRCPOpenInit;
  bool SRCPOpenHerhaling = false;
  int64_t SRCPAntwoordTot = INT64_MAX;  // reply deadline of the open command
  int SRCPAntwoordMs = 5000;
  std::string SRCPVersie;
  std::string SRCPStartLetters;         // one per start answer: "N" awaited, "J" received
  bool SRCPGegroet = false;
  std::string SRCPOntvangst;            // partial line of the command connection
  std::string SRCPInfoOntvangst;        // partial line of the information connection
  bool SRCPMotorolaBus = true;
  bool SRCPDccBus = true;
  uint8_t SRCPS88Aantal = 0;
  bool SRCPStroomMeldingOverslaan = true;
  // A partial line longer than this is dropped up to its line feed.
  static constexpr std::size_t kSRCPMaxRegel = 4096;
  // Contacts above this number do not fit the module word of the report.
  static constexpr int kSRCPMaxContact = 124 * 16;

 private:
  void SRCPOntvangVan(platform::TVerbinding& client, std::string& ontvangst, bool& overslaan);
  void SRCPStartRegel(const std::string& regel);
  void SRCPNormaleRegel(const std::string& regel);
  void SRCPRondAf(const std::string& opdracht = {});
  void SRCPGeefOp(const std::string& reden);
  void SRCPVerbindInfo();
  void SRCPVuur(TDDWActie a, uint16_t d1, uint16_t d2);
  bool srcpInOntvangst_ = false;
  bool srcpMeerData_ = false;
  bool srcpOverslaan_ = false;
  bool srcpInfoOverslaan_ = false;
  struct TSRCPGebeurtenis {
    TDDWActie Actie;
    uint16_t Data1, Data2;
  };
  std::vector<TSRCPGebeurtenis> srcpGebeurtenissen_;

 public:

  // ---- LocoNet ----
  // Outgoing messages wait in LNZendrij (with their check byte) until the
  // bus echoes them; LNVerwerkZendrij, called once per control cycle, sends
  // the first one when it is due. LNOntvang cuts the received bytes into
  // messages and LNVerwerkBericht applies each.
  virtual void LNZend(const std::string& bericht);
  bool LNVerwerkZendrij();
  uint8_t LNVraagLocSlot(uint16_t adres);
  virtual uint8_t LNZendSlotVraag(uint16_t adres, bool vraag);
  int LNAantalSlotVragen() const { return static_cast<int>(LNSlotVragen.size()); }
  int LNAantalInZendrij() const { return static_cast<int>(LNZendrij.size()); }
  bool LNIsGereed();
  bool IsLoconetModusGereed() { return LNModus && CheckCTS(); }
  virtual void LNOntvang();
  void LNVerwerkBericht(const std::string& bericht);
  void LNVerwerkSlotBericht(const std::string& bericht, uint8_t code);
  virtual bool LNWissel(uint16_t adres, bool richting, bool aan);
  void LNGeefSlotVrij(uint16_t adres);
  void LNVraagSlot0();
  void LNMeldIB();
  void LNVraagLocInfoIB(uint16_t adres);
  void LNModusAan();
  void LNModusUit();
  void LNStroomUit();
  void LNWisSlots();
  void LNWisStatus();
  void ZetLNAlleenDcc28(bool waarde);
  void ZetLNSlotVrijNa(int seconden) { LNSlotVrijNa = seconden * 1000; }
  bool IsIntelliboxLN() const { return LNIdentiteit == "IB"; }
  // What LNModusAan needs of the P50X side: the interface's software
  // version and serial number (false when it gave none), and its mark that
  // this component changed the interface's command mode, with the routine
  // that puts that mode back.
  virtual bool LNSerieGegevens(std::string& versie, std::string& serienummer);
  virtual bool LNLeesModusMerk();
  virtual void LNZetModusMerk();
  virtual void LNZetModusTerug();
  // Writes a message byte by byte through the port, without waiting for
  // an answer (the bus echoes it to the receive handler).
  void LNSchrijf(const std::string& bericht);
  // Parts of LNVerwerkBericht: slot data (0xE7), Intellibox information
  // (0xE5), packets (0xED), and the Intellibox's return to P50 mode.
  void LNVerwerkSlotData(const std::string& bericht);
  void LNVerwerkIBInfo(const std::string& bericht);
  void LNVerwerkPakket(const std::string& bericht, bool eigen);
  void LNTerugNaarP50();
  bool LNModus = false;
  std::string LNModusVerlaten;
  std::string LNIdentiteit;
  bool LNIdentiteitBekend = false;
  int LNVersie = 0;
  std::string LNRestant;
  int64_t LNOnvolledigTot = 0;
  std::array<TLNSlotItem, 120> LNSlots;  // 1..119 used
  uint16_t LNLaatsteAdresVraag = 0;
  std::vector<uint16_t> LNSlotVragenGezonden;
  int64_t LNSlotVraagHerhaal = 0;
  int64_t LNSlotVraagPauze = 0;
  std::vector<uint16_t> LNLocInfoGevraagd;
  int64_t LNLocInfoPauze = 0;
  std::vector<std::string> LNZendrij;
  int64_t LNVolgendeZend = 0;
  std::vector<uint16_t> LNSlotVragen;
  std::map<uint16_t, int64_t> LNGeenSlot;  // address -> when the refusal expires
  bool LNNieuwInRij = false;
  bool LNAlleenDcc28 = false;
  int LNSlotVrijNa = 0;
  int64_t LNVolgendeVrijCheck = 0;
  uint16_t LNGereedTeller = 0;
  uint16_t LNPogingen = 0;
  bool LNKeren = false;
  uint8_t LNFuncFormaat = 0;
  bool LNFuncBeperkt = false;
  bool LNModusMerkBijStart = false;  // the P50X mark as LocoNet mode began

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
  std::map<const TEcosLoc*, std::unique_ptr<TEcosLoc>> ecosLocRecords_;
  std::map<const TEcosWis*, std::unique_ptr<TEcosWis>> ecosWisRecords_;
};

}  // namespace ToviComm
