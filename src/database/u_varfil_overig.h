#pragma once
// The tables of "zord.dba" for signals and actions, logic, sequences and
// counters, external panels and keypads, hand controllers and train routes,
// block groups and the other block tables, and the two setting lines SPKM and
// BZOM. Included from u_varfil.h; the records use the table machinery of
// u_varfil_tabel.h (one field description per table drives reader and writer).
//
// Texts are stored as they are: the control characters that separate list
// items inside a text (ESC 27, FS 28, byte 255) pass through every read and
// write unchanged.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "u_varfil_tabel.h"

namespace u_varrdn { class TBlok; }
namespace u_lok { class TLokRij; }
namespace Wissels { class TOntkoppel; }

namespace u_varfil {

// Run-time state that the action engine and the running code keep in a
// record while the layout runs. Never written; every read starts it afresh.
struct TLoopToestand {
  bool waarde = false;
  bool vorige = false;
  bool bezig = false;
  int32_t stap = 0;
  int32_t teller = 0;
  int64_t tijd = 0;
  int64_t tijd2 = 0;
};

// Reading and copying start a record's run-time state afresh.
template <class R>
bool WisLoop(R& r) {
  r.loop = {};
  return true;
}

// --- SEBE: signal aspects
struct TFileSeBe {
  int32_t id = 0;
  std::string oms;
  uint8_t typestelsel = 0;
  uint8_t betekenis = 1;
  bool nietbeveiligd = false;
  int8_t duitshp = -1;
  int8_t duitsvr = -1;
  bool duitssh1 = false;
  std::string verklaring;
  bool frextrageel = false;
  bool frnietbeveiligd = false;
  std::string defpict;
  int32_t belgsebeid = -1;
  int32_t belgsebeidkeper = -1;
  bool belgnietbeveiligd = false;
  int32_t belgsebeidkopsp = -1;
  bool chfahrbegriff6 = false;
  bool chdwergje = false;
  int32_t nedarmbeperkt = -1;
  int32_t nedarmmax = -1;
  bool nedvertakking = false;
};

// --- SEIN: signals; twelve positions, position n shows at output value n
struct TFileSein {
  int32_t id = 0;
  std::string oms;
  uint8_t baanont = 0;
  uint8_t aansturing = 0;  // 0 HCCM, 1 one address, 2..5 that many addresses
  bool gegenereerd = false;
  int32_t versienr = 0;    // format mark of the line read; written as 1
  uint8_t netwerkid = 0;
  bool islosvoor = false;
  std::array<int32_t, 12> seinbeeld {};
  std::array<std::string, 12> plaatje {"N2BRO", "N2BRO", "N2BRO", "N2BRO", "N2BRO", "N2BRO",
                                        "N2BRO", "N2BRO", "N2BRO", "N2BRO", "N2BRO", "N2BRO"};
  std::array<int32_t, 12> vorig {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<uint16_t, 12> snelheidbeperkt {};
  std::array<bool, 12> vrijebaan {};
  uint8_t seinstelsel = 255;
  bool isvertakking = false;
};

// --- ACTI: special actions
struct TFileActi {
  int32_t id = 0;
  std::string omschrijving;
  int8_t functype = 1;
  uint16_t adres = 0;
  uint8_t actiesoort = 0;
  std::string bezetmelders;
  int32_t vertraag = 0;
  int8_t aansturing = 0;
  std::string sound;
  uint8_t sndkns = 100;
  int32_t blokid = -1;
  std::string overweg;
  std::string tijdstipmodel;
  int32_t handid = -1;
  int32_t lokoid = -1;
  int32_t functijd = 0;
  int32_t TypeID = -1;  // "typeid" in the file's field list
  uint16_t interval = 0;
  uint8_t versienr = 0;  // format mark; written as 1
  int32_t acloid = 0;
  int8_t aclozet = 0;
  int8_t kraanid = -1;
  std::string kraanmacro;
  bool actief = true;
  bool keren = false;
  std::string vannaar;
  bool kraanafsluiten = false;
  uint8_t aantlog = 1;
  int32_t dvheid = 1;
  bool sndherhaal = false;
  bool noodophef = false;
  int8_t loksnelheid = -1;
  std::string lokfunc;
  std::string lokrichting = " ";
  std::string loklicht = " ";
  std::string nietnaar;
  bool stoplocopstel = false;
  std::string stoplokos;
  std::string stoptypes;
  int8_t tijdensnoodstop = -1;
  int32_t opstid = -1;
  bool verhoogvoorrang = false;
  std::string claims;
};

// --- ACLO: logical actions
struct TFileAclo {
  int32_t id = 0;
  std::string omschrijving;
  bool waarde = false;
  int32_t lokoid = -1;
  uint8_t actie = 0;
  int32_t blokvan = -1;
  int32_t bloknaar = -1;
  int32_t TypeID = -1;  // "typeid" in the file's field list
  bool inverteer = false;
  std::string andor;
  int8_t groep = -1;
  int32_t bztnr = 0;
  std::string locomotief;
  std::string treintype;
  std::string blok;
  std::string bztpunt;
  uint8_t startwaarde = 255;
  int32_t telf = 0;
  std::string basisoms;
  int32_t tabl = 0;
  std::string wanneer;
  int32_t telf2 = 0;
  int32_t telfcorr = 0;
  std::string treinroutes;
  int32_t telf3 = 0;
  int32_t soortcorr = -1;
  TLoopToestand loop;  // not stored
};

// --- LSEQ: sequences of logical actions
struct TFileLseq {
  int32_t id = 0;
  std::string omschrijving;
  int32_t acloid_in1 = -1;
  int32_t acloid_af = -1;
  bool herhalend = false;
  std::string sequens;   // steps "|"-separated; parts ESC-separated: ACLO, W/N/T, wait in ms
  uint8_t versienr = 0;  // format mark; written as 1
  int32_t acloid_in2 = -1;
  bool aclo_waar1 = true;
  bool aclo_waar2 = true;
  TLoopToestand loop;  // not stored
};

// --- TELF: counting functions
struct TFileTelf {
  int32_t id = 0;
  std::string omschrijving;
  int32_t minwaarde = 0;
  bool mincycl = false;
  int32_t maxwaarde = 10;
  bool maxcycl = false;
  int32_t startwaarde = 0;
  bool saveuitkomst = false;
  std::string acloidplus;
  std::string acloidmin;
  int32_t acloidreset = -1;
  std::array<int32_t, 10> resultacloid {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::array<std::string, 10> resultwanneer {">=", ">=", ">=", ">=", ">=", ">=", ">=", ">=", ">=", ">="};
  std::array<int32_t, 10> resultwaarde {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  int8_t groep = -1;
  std::string acloidtogplus;
  std::string acloidtogmin;
  uint8_t waardebep = 0;
  int8_t waardebepcor = 0;
  std::string waardebewerk;
  std::string blokken;
  uint8_t tellengte = 0;
  uint16_t tellengtecm = 0;
  uint8_t bloksel = 0;
  std::array<uint8_t, 10> optie {};
  std::array<int32_t, 10> telfid {};
  std::array<int16_t, 10> waarde {};
  // Not stored: the current count, and the engine's mark for counts it
  // computes itself (blocks chosen by the program, or counters combined).
  int32_t huidig = 0;
  bool bijwerken = false;
  TLoopToestand loop;
};

// --- TABL: external panels
struct TFileTabl {
  int32_t id = 0;
  std::string omschrijving;
  uint8_t bediening = 2;
  std::string blokken;
  std::string blokkenuit;
  uint8_t resettijd = 1;
  int32_t bztpunt = 0;
  std::string treinroute;
  uint8_t maxblok = 0;
  std::string blkextra;
};

// --- STRT: external start keypads (every button a detector number)
struct TFileStrt {
  int32_t id = 0;
  std::string omschrijving;
  int32_t reset = 0;
  int32_t akkoord = 0;
  std::array<int32_t, 10> cijf {};
  int32_t test = 0;
  int32_t keren = 0;
  std::string vannaar;
  uint8_t vlgnr = 0;
};

// --- HAND: hand controllers
struct TFileHand {
  int32_t id = 0;
  std::string omschrijving;
  uint16_t adres = 0;
  bool begrensmaxsnel = true;
  uint8_t handtype = 0;
  uint8_t hccmuitgang = 0;
  int8_t stapmode = -1;  // step mode of older lines, read for conversion only; written as -1
  uint8_t kbwgroep = 1;
  uint8_t f1actie = 0;
  bool kbwdrukricht = false;
  std::string ingangen;
  std::string vannaar;
  std::string stapid;
  int32_t ecosid = 0;
  // Not stored: the accessory decoder of the input card and the two set-up
  // marks; a save makes the controller be set up again before its next use.
  void* ingangDecoder = nullptr;
  bool opzetten = false;
  bool opzettenRichting = false;
  TLoopToestand loop;
  // ---- Run time of a hand controller: its step and the locomotive it
  // drives (not owned); cleared with the controller's binding.
  uint8_t Stap = 0;
  u_lok::TLokRij* Lok = nullptr;
  // ---- Hand controllers: the last report and the button states. The
  // input card is ingangDecoder; opzetten asks to look it up again and
  // opzettenRichting makes the control step take the controller again.
  bool RichtingKnop = false;      // not Vooruit of the last report
  bool Knop = false;              // the function button of the last report
  bool Licht = false;
  bool Vooruit = true;            // true: the locomotive's normal direction
  bool StopGevraagd = false;      // the locomotive is held at 0 until the controller reports 0
  Wissels::TOntkoppel* Ontkoppelaar = nullptr;  // operated by the uncoupler action (not owned)
  bool IngangGezocht = false;     // the input card was looked up once
  int64_t VolgendeLeesTijd = 0;   // the controller is not read again before this tick
  bool Shift = false, Rijden = false, Remmen = false, Stoppen = false;  // button inputs
  bool Actieknop = false;         // the action button of detector inputs
  // The control step's own marks (edges of the buttons), kept with the
  // record while it lives; type known to the engine only.
  std::shared_ptr<void> StapStand;
  // ---- end hand controllers
  // ---- end run time of a hand controller
};

// --- HATR: manual train routes
struct TFileHatr {
  int32_t id = 0;
  std::string omschrijving;
  std::string punten;  // points ESC-separated, each hand-point number, FS, command text
  std::string vannaar;
  bool vrij = false;
  std::string geluid;
  std::string geluidfout;
  bool verwijderhandregelaar = true;
};

// --- DVHE: fixed train routes (heads; the steps are in "dvre.dba")
struct TFileDvhe {
  int32_t id = 0;
  std::string omschrijving;
  int32_t blokidstart = 0;
  uint8_t eindactie = 0;
  bool vooralle = true;
  std::string alleenvoor;
  int32_t eersteblok = 0;
  bool eenmalig = false;
  uint16_t aantalstappen = 0;
  uint8_t blokaanvrij = 0;
  bool blokclaim = false;
  std::string blokken;
  bool keernastop = false;
  uint16_t netwerkid = 0;
  uint16_t netwerkvervolg = 0;
  bool editorversie = false;
  int32_t aclo = -1;
  bool zwaailicht = false;
  bool eindstop = false;
  bool inclwissels = false;
  uint8_t tractie = 0;
  bool alternatief = false;
  std::string startschakel;
  int32_t tweedeblok = 0;
  bool actief = true;
  bool eersteinrijbezet = false;
  bool ophefclaim = true;
  TLoopToestand loop;  // not stored
};

// --- DRGL: variable train routes
struct TFileDrgl {
  int32_t id = 0;
  std::string omschrijving;
  std::string soort = "L";
  int32_t bestblok = -1;
  bool wachtin = false;
  std::string stopverbod;
  std::string uitgesloten;
  std::string bestemming;
  std::string vannaar;
  std::string stopvannaar;
  std::string uitgwissels;
  std::string normaalvannaar;
  bool dvheook = false;
  std::string gecomb;
  std::string stopstilvanvianaar;
  uint8_t geldtwanneer = 0;
  int32_t logacti = 0;
  std::string geenvertrek;
  uint8_t normaalalle = 0;
  bool hogeprio = false;
  bool invers = false;
  uint16_t treinlengte = 0;
  bool welvertrekdvhe = false;
  std::string lokos;
  uint8_t treinlengtesoort = 0;
  bool nietgeldiglangzaam = false;
  int32_t lengteblok = -1;
  TLoopToestand loop;  // not stored; a copy takes it over from its template
};

// --- OPST: block groups
struct TFileOpst {
  int32_t id = 0;
  std::string omschrijving;
  std::string blokken;
  bool enkeletrein = false;
  bool fifo = false;
  uint8_t minbzt = 0;
  std::string hccmblok;
  bool volvertrek = false;
  int16_t hccmblokkaart = -1;  // cards go past 127 (the file holds decimal text)
  uint16_t vertraag = 0;
  std::string geenvertrekvan;
  bool vrijervertrek = false;
  uint8_t maxbzt = 0;
  bool combstop = false;
  uint8_t locminperc = 0;
  std::string inrijden;
  std::string welvertrekuit;
  uint8_t maakplaats = 0;
  uint8_t keuzevert = 0;
  int32_t acloid = -1;
  int32_t aclovertid = -1;
  std::string blokkenmee;
  uint16_t vertrekaantal = 9999;
  uint8_t wanneermee = 0;
  uint8_t vertrekobv = 0;
  uint16_t vertrekmin = 0;
  bool blokinrij = false;
  int32_t acloblok = -1;
  int32_t vertrektelf = 0;
  int32_t acloplaats = -1;
};

// --- SPST: track stretches between two blocks
struct TFileSpst {
  int32_t id = 0;
  int32_t blok1 = 0;
  int32_t blok2 = 0;
  uint8_t getrokken1 = 0;
  uint16_t lengte = 0;
  bool stopverbod = true;
  bool geendubbelestop = true;
  uint8_t getrokken2 = 0;
  std::string stopverboden;
  std::string treintypesaltijd;
  std::string treintypesstil;
  uint8_t snelheidbep = 0;
  uint8_t snelheidkm = 0;
  int8_t snelheidwan = -1;
  // Run time only: the two blocks, looked up when the model is built
  // (null when missing).
  u_varrdn::TBlok* Blok1 = nullptr;
  u_varrdn::TBlok* Blok2 = nullptr;
};

// --- BTTT: data per block type and train type (text key "3|5")
struct TFileBttt {
  std::string sleutel;
  int32_t btypid = 0;
  int32_t TypeID = 0;  // "typeid" in the file's field list
  uint16_t wtmin = 15;
  uint16_t wtmax = 60;
  uint8_t stopkans = 80;
  uint8_t extravert = 5;
  uint16_t maxsnelheid = 0;
  uint16_t minsnelheid = 0;
  uint8_t maxstap = 2;
  uint8_t minstap = 0;
  uint16_t gemsnelheid = 0;
};

// --- WLBK: log-book entries (number = the layout object's, 0 the general one)
struct TFileWlbk {
  int32_t id = 0;
  std::string soort = "w";
  std::string sortoms;  // list text, not stored
};

// --- SPKB: descriptions of ghost reports
struct TFileSpkb {
  int32_t id = 0;
  std::string oms1;
  int32_t bztpunt = 0;
  std::string oms2;
};

extern std::unique_ptr<TLijst<TFileSeBe>> LijstSebe;
extern std::unique_ptr<TLijst<TFileSein>> LijstSein;
extern std::unique_ptr<TLijst<TFileActi>> LijstActi;
extern std::unique_ptr<TLijst<TFileAclo>> LijstAclo;
extern std::unique_ptr<TLijst<TFileLseq>> LijstLseq;
extern std::unique_ptr<TLijst<TFileTelf>> LijstTelf;
extern std::unique_ptr<TLijst<TFileTabl>> LijstTabl;
extern std::unique_ptr<TLijst<TFileStrt>> LijstStrt;
extern std::unique_ptr<TLijst<TFileHand>> LijstHand;
extern std::unique_ptr<TLijst<TFileHatr>> LijstHatr;
extern std::unique_ptr<TLijst<TFileDvhe>> LijstDvhe;
extern std::unique_ptr<TLijst<TFileDrgl>> LijstDrgl;
extern std::unique_ptr<TLijst<TFileOpst>> LijstOpst;
extern std::unique_ptr<TLijst<TFileSpst>> LijstSpst;
extern std::unique_ptr<TLijst<TFileBttt>> LijstBttt;
extern std::unique_ptr<TLijst<TFileWlbk>> LijstWlbk;
extern std::unique_ptr<TLijst<TFileSpkb>> LijstSpkb;

// The tables of this header, for loading and closing (AlleTabellen).
std::vector<TTabelBasis*> OverigeTabellen();

// Operations as for the other tables: Lees takes a line ("" for a new record
// in the list, two ESC characters for a default record the caller owns) and an
// optional template; Schrijf / SchrijfAlle / Verwijder return false when
// nothing was changed (the operator has been told).

TFileSeBe* LeesSebe(const std::string& regel, const TFileSeBe* sjabloon = nullptr);
// lijstTekst: the display text for the list; empty gives "(?) " + oms.
bool SchrijfSebe(TFileSeBe* r, const std::string& lijstTekst);
bool SchrijfAlleSebe();
bool VerwijderSebe(TFileSeBe* r);
void LeegSebe();

TFileSein* LeesSein(const std::string& regel, const TFileSein* sjabloon = nullptr);
bool SchrijfSein(TFileSein* r);
bool SchrijfAlleSein();
bool VerwijderSein(TFileSein* r);
void LeegSein();
// An older control value (format mark 0) in the present numbering.
uint8_t ConverteerSeinAansturing(uint8_t oud);

TFileActi* LeesActi(const std::string& regel, const TFileActi* sjabloon = nullptr);
bool SchrijfActi(TFileActi* r);
bool SchrijfAlleActi();
bool VerwijderActi(TFileActi* r);
void LeegActi();
// The trigger kind of a record of the older numbering (format mark 0) in the
// present one; the emergency-stop kind also sets the action kind.
void ConverteerActieSoort(TFileActi& r);
// The decoder kind as the command station of the database names it.
void PasFuncTypeAan(TFileActi& r);

TFileAclo* LeesAclo(const std::string& regel, const TFileAclo* sjabloon = nullptr);
bool SchrijfAclo(TFileAclo* r, bool alle = false);
// Every ACLO record in one safe pass, in list order at the end of the file.
bool SchrijfAlleAclo();
bool VerwijderAclo(TFileAclo* r);
void LeegAclo();

TFileLseq* LeesLseq(const std::string& regel, const TFileLseq* sjabloon = nullptr);
bool SchrijfLseq(TFileLseq* r);
bool VerwijderLseq(TFileLseq* r);
void LeegLseq();

TFileTelf* LeesTelf(const std::string& regel, const TFileTelf* sjabloon = nullptr);
bool SchrijfTelf(TFileTelf* r, bool alle = false);
bool SchrijfAlleTelf();
bool VerwijderTelf(TFileTelf* r);
void LeegTelf();

TFileTabl* LeesTabl(const std::string& regel, const TFileTabl* sjabloon = nullptr);
bool SchrijfTabl(TFileTabl* r);
bool VerwijderTabl(TFileTabl* r);
void LeegTabl();

TFileStrt* LeesStrt(const std::string& regel, const TFileStrt* sjabloon = nullptr);
bool SchrijfStrt(TFileStrt* r);
bool VerwijderStrt(TFileStrt* r);
void LeegStrt();

TFileHand* LeesHand(const std::string& regel, const TFileHand* sjabloon = nullptr);
bool SchrijfHand(TFileHand* r);
bool VerwijderHand(TFileHand* r);
void LeegHand();

TFileHatr* LeesHatr(const std::string& regel, const TFileHatr* sjabloon = nullptr);
bool SchrijfHatr(TFileHatr* r);
bool VerwijderHatr(TFileHatr* r);
void LeegHatr();

// Any text that begins with two ESC characters gives a record outside the
// list, read from the rest of the text (its number may be negative: "DVHE-12").
TFileDvhe* LeesDvhe(const std::string& regel, const TFileDvhe* sjabloon = nullptr);
bool SchrijfDvhe(TFileDvhe* r);
bool SchrijfAlleDvhe();
bool VerwijderDvhe(TFileDvhe* r);
void LeegDvhe();

TFileDrgl* LeesDrgl(const std::string& regel, const TFileDrgl* sjabloon = nullptr);
bool SchrijfDrgl(TFileDrgl* r);
bool SchrijfAlleDrgl();
// Also deletes the route's information text.
bool VerwijderDrgl(TFileDrgl* r);
void LeegDrgl();

TFileOpst* LeesOpst(const std::string& regel, const TFileOpst* sjabloon = nullptr);
bool SchrijfOpst(TFileOpst* r);
bool VerwijderOpst(TFileOpst* r);
void LeegOpst();

TFileSpst* LeesSpst(const std::string& regel, const TFileSpst* sjabloon = nullptr);
bool SchrijfSpst(TFileSpst* r);
bool VerwijderSpst(TFileSpst* r);
void LeegSpst();
// The list text: both block numbers in four digits, joined by " <-> ".
std::string GeefTekstSpst(const TFileSpst& r);

// ESC ESC + key: a default record outside the list. "BTTT..." : a line of the
// file, added. A bare key: the record of that key in the list, or a new one
// added when the key holds "|"; none otherwise.
TFileBttt* LeesBttt(const std::string& tekst, const TFileBttt* sjabloon = nullptr);
bool SchrijfBttt(TFileBttt* r);
bool VerwijderBttt(TFileBttt* r);
void LeegBttt();

TFileWlbk* LeesWlbk(const std::string& regel, const TFileWlbk* sjabloon = nullptr);
bool SchrijfWlbk(TFileWlbk* r);
// Also deletes the entry's text.
bool VerwijderWlbk(TFileWlbk* r);
void LeegWlbk();
// The description of the layout object with that number (first line), false
// when there is none; set by the main window. Null: no object is known.
extern std::function<bool(int32_t, std::string&)> GeefLogboekObject;

TFileSpkb* LeesSpkb(const std::string& regel, const TFileSpkb* sjabloon = nullptr);
// lijstTekst empty: the display text of the detector number. toevoegen: the
// old line stays (a save of the whole table after its lines were removed).
bool SchrijfSpkb(TFileSpkb* r, const std::string& lijstTekst = {}, bool toevoegen = false);
bool VerwijderSpkb(TFileSpkb* r);
void LeegSpkb();

// The setting lines: SPKM0 (detector numbers) and SPKM1 (selection manner),
// and BZOM0 (inverted detector numbers). Each write replaces the tag's lines
// in one safe pass; false (after a message) leaves the file as it was.
bool SchrijfSpkm(const std::string& punten, uint8_t manier);
void LeesSpkm(uint8_t& manier, std::string& punten);
bool SchrijfBzom(const std::string& punten);
std::string LeesBzom();

}  // namespace u_varfil
