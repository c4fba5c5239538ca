#pragma once
// The run record of an active locomotive: everything the engine knows of it
// while the database is open (position, reservations, addresses, steps,
// functions, coupled locomotives, fixed route, restrictions, train data and
// the texts the windows show). Made by MaakLokRij, filled from the
// locomotive record by LokRijInitData (again whenever that record changes)
// and freed by VernietigLokRij; the main window keeps the records in
// TMdiModel::LokRijen.
//
// Ticks are 64-bit (u_tick); u_tick::kNietGewapend stands for "none".
// Fields without a role of their own here ("Regel...": values of the control
// step) keep their place and initial value for the operations that use them.
#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "u_tick.h"
#include "u_varfil.h"

namespace u_varrdn {
class TBlok;
class TBezetmelder;
class TMdiModel;
class TWisselDec;
}  // namespace u_varrdn
namespace Wissels { class TWisselBasis; }
// ---- Used by the fields the network and display code use ----
class QWidget;
namespace Wissels { class TSein; }
namespace u_varfil { struct TFileHatr; }
namespace u_varfilsnel { struct TFileSnel; }
namespace u_f_baov { class THandPuntExtra; }
// ---- end

namespace u_lok {

constexpr int32_t kMaxInt = 2147483647;

// One function of the locomotive, read from its function string.
struct TLokFunc {
  char Letter = 0;          // key letter: "A".."Z", "a".."z" or a digit
  char Symbool = ' ';       // first character of item 4, a blank when empty
  std::string Omschrijving; // item 6, with a suffix for the modes 4, 5 and 6
  int32_t Blok = -1;        // item 7
  uint8_t Soort = 0;        // item 2: the mode
  bool Aan = false;         // current state
  bool AanGemeld = false;   // state last sent
  bool Extra = false;
  bool Bit1 = false;        // bits 1, 5, 7, 6 and 0 of item 5
  bool Bit5 = false;
  bool Bit7 = false;
  bool Bit6 = false;
  bool Bit0 = false;
  int32_t Tijd = 0;         // item 3
  // The direction in which Extra may come on: 0 both, 1 only forwards,
  // 2 only backwards, 3 never.
  uint8_t RichtingKeuze = 0;
  // Mode 4 stays on after the stop until this tick, mode 5 comes on only
  // after it; 0 = none.
  int64_t TijdGrens = 0;

  // ---- function states and rules ----
  // The names the function handling uses for the fields above.
  auto& Vervolg() { return Symbool; }          // follow-up letter, blank none
  auto& Gedrag() { return Soort; }             // 0..6, see BepaalFunctieStanden
  auto& Gewenst() { return Aan; }
  auto& VorigGewenst() { return AanGemeld; }
  auto& Uitgang() { return Extra; }
  auto& Toggle() { return Bit1; }
  auto& Geluid() { return Bit5; }
  auto& Motor() { return Bit7; }
  auto& Rook() { return Bit6; }
  auto& Aansturen() { return Bit0; }
  auto& Tijdsduur() { return Tijd; }           // s
  auto& Richting() { return RichtingKeuze; }
  auto& Schakelmoment() { return TijdGrens; }
  // ---- end function states and rules ----
};

// The functions by key (item 1 of the entry). Keys are compared byte for
// byte, so "A" and "a" are two functions; the first entry of a key wins.
using TLokFuncties = std::map<std::string, std::unique_ptr<TLokFunc>>;

// The stop parameters for the block the locomotive enters.
struct TTreinBlokType {
  int32_t MinWacht = 0;           // s
  int32_t MaxWacht = 0;           // s
  int32_t StopKans = 0;           // %
  int32_t ExtraVertraging = 0;    // s
  int16_t MinSnelheid = 0;        // km/h, later the step
  bool MinOmrekenen = false;
  int16_t MinStapRemweg = 0;      // minimum step by braking distance
  bool Herbereken = false;
  u_varrdn::TBlok* Blok = nullptr;
  int16_t GemSnelheid = 0;
  bool GemOmrekenen = false;
  int16_t MaxSnelheid = 0;
  bool MaxOmrekenen = false;
  uint8_t DecoderStap8 = 0;       // decoder step for kind 8
  uint8_t DecoderStap9 = 0;       // decoder step for kind 9
  std::string Bron;
  std::string AntwoordBron;
};

// A pending action of a fixed-route step.
struct TDvreActie {
  int32_t BlokId = 0;                         // the block where it is due
  // The object: a block, or a turnout, switch or uncoupler; both null for none.
  u_varrdn::TBlok* Blok = nullptr;
  Wissels::TWisselBasis* Element = nullptr;
  int32_t TreintypeId = 0;                    // 0 none
  uint8_t TreindataModus = 0;                 // 0..8
  uint8_t Stand = 0;                          // position to set
  // "B" entering the block, "s" put in the block by a fixed route, "E" departing.
  std::string Sleutel;
  int16_t StapMerk = 0;
  bool OpheffenStop = false;
  bool Claim = false;
  uint8_t ClaimMerk = 0;
  int16_t DoorrijStap = 0;                    // 1..998 applies
  uint8_t DoorrijSoort = 0;
  std::array<uint8_t, 3> DoorrijVlaggen {};
};

// The function definitions of a locomotive for one place, per train event.
struct TUitFunctieGebeurtenis {
  std::string Letters;        // function letters
  std::string Codes;          // an action code per letter
  uint8_t Licht = ' ';        // light action
  uint8_t Kickstart = 255;    // DINAMO kickstart value, 255 = none
  std::string Geluid;         // sound file
  uint8_t GeluidKans = 0;     // %
  u_varrdn::TWisselDec* Decoder = nullptr;  // accessory command: decoder (none), output, value
  uint16_t Uitgang = 0;
  uint8_t Waarde = 0;
};
struct TUitFunctie {
  std::array<TUitFunctieGebeurtenis, 11> Gebeurtenissen;
  std::string Letters;        // collected while merging
  bool LichtGenomen = false;
  bool KickstartGenomen = false;
  bool GeluidGenomen = false;
  bool AccessoireGenomen = false;
};

// An item of a list of routes: the id as text and the route record (not owned).
template <class R>
struct TRouteItem {
  std::string Id;
  R* Route = nullptr;
};

// An object a run record owns without knowing its kind.
class TLokObject {
 public:
  virtual ~TLokObject() = default;
};

// A pair {block, next block} of the waiting lists.
using TBlokPaar = std::pair<u_varrdn::TBlok*, u_varrdn::TBlok*>;

// ---- Records of the fields the network and display code use ----
// One block transition of the reservation: from, to, the route taken, its
// variant, the setting it was made with and the result (-1 not yet known).
struct TBlokOvergang {
  u_varrdn::TBlok* Van = nullptr;
  u_varrdn::TBlok* Naar = nullptr;
  const void* Route = nullptr;
  uint8_t Variant = 0;
  const void* Instelling = nullptr;
  int8_t Resultaat = -1;
};
// A function switched on when the train starts: its letter, whether it was
// done, and for how long (s).
struct TStartFunctie {
  std::string Letter;
  bool Gedaan = false;
  int32_t Duur = 0;
};
// The start values of a locomotive: its own times are used, the start time
// with calibrated speeds and with decoder steps.
struct TStartWaarden {
  bool EigenTijden = false;
  int32_t GeijkteTijd = 0;
  int32_t DecoderTijd = 0;
};
// ---- end records

class TLokRij {
 public:
  TLokRij();
  ~TLokRij();
  TLokRij(const TLokRij&) = delete;
  TLokRij& operator=(const TLokRij&) = delete;

  uint8_t Toestand = 0;                       // state byte of the control step
  // Automatic running (see IsAutomatisch; set through ZetAutomatisch).
  bool Automatisch = false;
  int64_t StapMoment = u_tick::kNietGewapend;
  int64_t StapMoment2 = u_tick::kNietGewapend;
  bool RijVlag = false;
  bool MeldpuntVlag = false;
  std::vector<std::string> Meldpunten;        // list of the braking step
  std::vector<std::string> RegelMeldpunten;
  int32_t StilTijd = 0;
  bool StilStaan = false;
  int64_t StilSinds = u_tick::kNietGewapend;
  std::array<std::string, 2> RegelTeksten;
  std::string VolgTekst;
  uint8_t VolgFase = 0;
  bool VolgVlag = false;
  std::array<int32_t, 3> VolgGetallen {};     // the second is cleared by a departure time
  std::array<bool, 4> VolgVlaggen {};         // the first is cleared when put in a block
  u_varrdn::TBezetmelder* EersteModule = nullptr;
  u_varrdn::TBezetmelder* LaatsteModule = nullptr;
  bool ModuleVlag = false;
  u_varrdn::TBlok* GetekendBlok = nullptr;
  u_varrdn::TBlok* VorigBlok = nullptr;
  u_varrdn::TBlok* HuidigBlok = nullptr;
  u_varrdn::TBlok* NaarBlok = nullptr;
  u_varrdn::TBlok* VolgendBlok = nullptr;
  std::vector<u_varrdn::TBlok*> GereserveerdeBlokken;  // beyond VolgendBlok, in driving order
  std::vector<void*> Geclaimd;                // turnouts, lines, signals, route releasers
  bool KortLang = false;
  int32_t RegelGetalA = 0;
  bool Bijwerken = false;
  u_varrdn::TBlok* RegelBlok = nullptr;
  bool RegelVlag = false;
  uint8_t RegelByteA = 3;
  bool CrashSchrijven = true;
  double RemStand1 = 0;
  double RemStand2 = 0;
  double RemWaarde = 2147483647.0;
  int64_t RemTeller = 0;                      // tick: end of the learned drive-on; 0 not started
  double DagWaarde = 0;
  bool DagVlag = false;
  uint16_t DecoderAdres = 0;
  uint16_t DecoderAdres2 = 0;                 // 0: none
  int32_t LokWaarde = 0;
  int32_t RegelGetalB = 0;
  bool StapEenVlag = false;
  double RegelDoubleA = 0;                    // cleared when put in a block
  // Conditional restriction entries: kind number, ":" and the item, with the
  // logical action; sorted, duplicates kept.
  std::multimap<std::string, u_varfil::TFileAclo*> BlokVoorwaarden;
  std::string ToegepasteRoutes;
  bool StopkansVrij = false;
  bool StopkansVrijOok = false;
  bool HogePrioriteit = false;
  std::array<std::vector<u_varrdn::TBlok*>, 4> Verboden;
  std::vector<TRouteItem<u_varfil::TFileDrgl>> TypeVarRoutes;
  // The restriction lists of the kinds 4 to 10; reach them with VerbodTekst(kind).
  std::array<std::set<std::string>, 7> VerbodTeksten;
  std::set<std::string>& VerbodTekst(int Soort) { return VerbodTeksten.at(static_cast<size_t>(Soort - 4)); }
  std::string StopkansParen;
  std::string StopkansParen2;
  std::string UitgeslotenWissels;
  std::string UitgeslotenWissels2;
  u_varrdn::TBlok* VarRouteBlok = nullptr;
  int32_t VarRouteId = 0;
  bool VarRouteNaar = false;
  bool RouteInfo = false;
  bool RichtingAfhankelijk = false;
  bool LengteAfhankelijk = false;
  bool StilstandAfhankelijk = false;
  bool GebruikteRichting = false;
  bool StilstandVlag = true;
  bool VasteStop = false;
  std::string VasteStopTekst1;
  std::string VasteStopTekst2;
  double VasteStopWaarde = 0;
  bool RegelVlagA = true;
  bool Elektrisch = false;
  uint8_t RegelByteB = 255;
  u_varfil::TFileHand* Handregelaar = nullptr;
  u_varfil::TFileHand* WachtendeHandregelaar = nullptr;
  bool HandGewijzigd = false;
  std::string RegelTekstA;
  int32_t HandStap = 0;                       // with the two after it cleared by a full restore
  int32_t RegelGetalC = 0;
  int32_t RegelGetalD = 0;
  std::string RegelTekstB;
  bool BewaarVlag = false;
  int32_t RegelGetalE = 0;
  int32_t RegelGetalF = 0;
  u_varrdn::TBlok* KoppelBlok1 = nullptr;
  u_varrdn::TBlok* KoppelBlok2 = nullptr;
  std::vector<std::string> RegelLijst;
  bool EersteInit = true;
  int32_t RegelGetal = 0;
  int64_t RegelMomentA = u_tick::kNietGewapend;
  std::string Antwoord;                       // answer to the last locomotive command
  std::string RegelTekst;
  bool LeerRemmen = true;
  bool ControleerStap = false;
  bool RegelVlag3 = false;
  bool LichtAansturen = false;
  bool LichtAan = false;
  bool LichtFunctie = false;                  // function 0 is a (telex) output
  bool RegelVlagB = false;
  bool RegelVlagC = true;
  TLokFuncties Functies;
  std::string StuurstandFuncties;
  std::vector<std::pair<std::string, std::unique_ptr<TUitFunctie>>> UitFuncties;
  std::string FunctieTekst;                   // two characters per function
  uint8_t FunctieTekstLengte = 0;
  uint8_t FunctieTekstLengte2 = 0;
  std::string GeplandeSchakelingen;           // 6 characters per planned switch
  bool RegelVlagD = false;
  int32_t LengteLoc = 0;                      // tenths of the length unit
  int32_t LokWaarde2 = 0;
  int32_t RegelGetalG = 0;
  bool RegelVlagE = false;
  int32_t LokId = 0;
  void* RegelObjectA = nullptr;
  double Meetwaarde1 = 0;
  double Meetwaarde2 = 0;
  bool RegelVlagF = false;
  bool RegelVlagG = false;                    // cleared when put in a block
  int64_t NietVoor = 0;                       // no command before this tick (paced systems)
  uint8_t Optrektijd = 0;                     // s from standstill to full speed
  uint8_t Stoptijd = 0;                       // s from full speed to standstill
  // ms per speed step: [0] accelerating, [1] accelerating by setting,
  // [2] decelerating by setting, [3] stopping; inner index 0 direction Ac,
  // 1 the normal direction.
  std::array<std::array<int32_t, 2>, 4> StapTijden {};
  uint8_t WdqRijstand = 0;
  uint8_t MaxStapAc = 0;
  uint8_t MaxStap = 0;
  int32_t RegelGetalH = 0;
  std::string RegelTekstC;                    // cleared when the locomotive leaves the layout
  std::string BlokHistorie;
  std::string BlokHistorie2;
  std::string VerbodMelding;
  std::string RegelTekstD;
  bool RegelVlagH = false;
  int32_t RegelGetalI = 0;
  bool RegelVlagI = false;
  std::array<std::string, 3> RegelTekstenB;   // the first is cleared when put in a block
  std::vector<void*> RegelObjectenA;
  bool Gestopt = false;
  bool Vastgehouden = false;
  std::string Naam;
  std::string NaamAdres;
  std::string KorteNaam;
  std::string KorteNaamR;
  bool RegelVlagJ = false;
  bool RegelVlagK = false;
  std::string RegelTekstE;
  int32_t RegelGetalJ = 0;
  std::string PlaatjePad;
  QImage Plaatje;
  std::unique_ptr<TLokObject> EigenObject;
  uint8_t LokData1 = 0;
  uint8_t LokData2 = 0;
  bool Keren = false;
  std::string KeerTekst1;
  std::string KeerTekst2;
  int16_t KeerStap = 0;
  bool GeenAutoStart = true;
  std::array<int16_t, 32> Snelheid {};        // km/h per speed step
  std::array<double, 32> Afstanden {};
  double GemiddeldPerStap = 0;
  bool RegelVlagL = false;
  std::string CorrectieTekst;
  std::string RegelTekstF;
  uint8_t Stap50 = 0;
  // [1] holds a signed correction (two's complement) added to the wanted step.
  std::array<uint8_t, 6> RegelBytes {0, 0, 0, 0, 255, 255};
  uint8_t StartStap = 0;
  uint8_t RegelByte = 0;
  bool DoorrijdenMogelijk = false;
  bool Doorrijden = false;
  int32_t Vertrek = 0;
  int32_t Aftelling = 0;
  int64_t AftelMerk = u_tick::kNietGewapend;
  double Teller0 = -1.0;
  double Kilometers = -1.0;
  double KilometersStart = -1.0;
  double Teller2 = -1.0;
  double RegelTeller = -1.0;
  int64_t RegelMomentB = u_tick::kNietGewapend;
  double Teller3 = -1.0;
  double Teller4 = -1.0;
  int16_t LokTeller = 0;
  int32_t RegelGetalK = 0;
  std::string StatusTekst2;
  bool GroepVertraging = false;
  bool StuurstandGezet = true;
  bool RegelVlagM = false;
  u_varfil::TFileStuu* Stuurstand = nullptr;
  bool RegelVlagN = false;
  std::string RegelTekstG;
  bool RegelVlagO = false;
  std::array<std::string, 2> LichtLetters;   // 0 = Ac, 1 = normal; "0" is the light output
  bool RegelVlagP = false;
  std::vector<TLokRij*> Tractie;              // coupled locomotives of a leader (not owned)
  TLokRij* Leider = nullptr;
  uint8_t TractieMaxStapAc = 0;
  uint8_t TractieMaxStap = 0;
  uint8_t TractieRol = 0;                     // 0 alone, 1 leading, 2 trailing
  uint8_t TractieOpz = 0;
  uint8_t TractieWaarde = 0;
  int32_t RegelGetalL = 0;
  bool TreinStel = false;
  bool RegelVlagQ = false;
  bool Wijzig = true;
  bool Wijzig2 = true;
  bool ProtocolGewijzigd = false;
  bool RegelVerborgen = false;
  int32_t RegelGetalM = 0;
  bool Blokkade = false;
  uint8_t LokData3 = 0;
  int64_t WachtEinde = u_tick::kNietGewapend;
  double RegelDoubleB = -1.0;
  int32_t RegelGetalN = -1;
  int32_t RegelGetalO = 0;
  bool RegelVlagR = false;
  int32_t RegelGetalP = 0;
  int32_t RegelGetalQ = 0;
  std::vector<void*> RegelObjectenB;
  int64_t RegelMomentC = u_tick::kNietGewapend;
  std::vector<TBlokPaar> WachtLijst;
  std::vector<TBlokPaar> KlaarLijst;
  bool RegelVlagS = false;
  bool Zenden = false;
  bool Zenden2 = false;
  bool LichtGemeld = false;
  int64_t RegelMomentD = u_tick::kNietGewapend;
  std::string FunctiesBit4;
  bool FunctiesBit4Aan = false;
  std::string FunctiesBit7;
  bool RouteZoeken = false;
  std::string Protocol;
  std::string TypeVarRouteIds;
  int32_t RegelGetalR = 0;                    // with the flag after it cleared when put in a block
  bool RegelVlagT = false;
  bool TypeVlag = false;
  int32_t TreintypeId = 0;
  int32_t TreintypeLok = 0;
  u_varfil::TFileType* Treintype = nullptr;
  uint8_t OptrekVertraging = 0;
  uint8_t WachttijdKeren = 0;
  std::array<int16_t, 4> TypeStappen {};
  std::array<int64_t, 3> TijdMarkeringen {0, u_tick::kNietGewapend, 0};
  u_varfil::TFileBtyp* LaatsteBloktype = nullptr;
  std::unique_ptr<TTreinBlokType> StopParameters;
  std::string AfgelopenRoutes;
  u_varfil::TFileDvhe* VasteRoute = nullptr;
  int32_t RegelGetalS = 0;
  uint8_t BewaardeLichtModus = 255;
  std::unique_ptr<u_varfil::TDvreLijst> VasteRouteStappen;
  uint16_t VasteRouteIndex = 0;
  uint8_t VasteRouteStand = 0;
  u_varfil::TFileDvre* VasteRouteStap = nullptr;
  // The current step's own block and its destination block.
  std::array<u_varrdn::TBlok*, 2> VasteRouteBlokken {};
  int32_t RegelGetalT = 0;
  std::string RegelTekstH;
  bool RegelVlagU = false;
  bool VasteRouteGeldig = false;
  void* RegelObjectB = nullptr;
  int16_t RegelKleinGetal = 1;
  std::string RegelTekstI;
  std::string StapTekst;
  std::vector<std::unique_ptr<TDvreActie>> PendingActies;
  std::string StapTekst2;
  std::vector<void*> RegelObjectenC;
  TLokRij* Partner = nullptr;
  bool PartnerOmgekeerd = false;
  int16_t DoorrijStap = 999;                  // 999 = none
  std::array<uint8_t, 8> DoorrijVlaggen {0, 0, 0, 0, 0, 255, 255, 0};
  int32_t DoorrijA = 0;
  int32_t DoorrijB = 0;
  bool StuurstandOpslaan = false;
  std::string StuurstandOpslaanTekst;
  u_varrdn::TBlok* AltBestemming = nullptr;
  u_varrdn::TBlok* BezetGehouden = nullptr;
  bool BlokBinnen = false;
  bool ActiesBijBlok = false;
  std::array<u_varrdn::TBlok*, 2> BlokPaar {};
  std::string RegelTekstJ;
  bool Blokkade2 = false;
  uint8_t SnelheidsModus = 0;                 // 1 the km/h table, 2 fixed steps
  uint8_t StapMinAc = 0;
  uint8_t StapMin = 0;
  uint8_t StapGemAc = 0;
  uint8_t StapGem = 0;
  uint8_t StapMaxAc = 0;
  uint8_t StapMax = 0;
  std::vector<u_varrdn::TBezetmelder*> DinamoModules;
  int64_t DinBlokUitTijd = u_tick::kNietGewapend;
  uint8_t DinBlokUitWaarde = 0;
  uint8_t RichtingCode = 0;
  int32_t WdqVarRoute = 0;
  bool WdqVarRouteVlag = false;
  int32_t WdqTijdGrens = kMaxInt;
  double WdqKmGrens = 2147483647.0;
  std::string RegelTekstK;
  int32_t RegelGetalU = 0;
  int32_t RegelGetalV = 0;
  uint8_t RegelByteC = 255;
  uint8_t WdqStap = 255;
  bool LenzVlag = false;
  bool IbWacht = false;
  // Per command-station kind, cleared at every initialisation.
  int64_t CentraleMoment = 0;
  int32_t CentraleGetal = 0;
  bool CentraleVlag = false;
  int32_t EcosId = 0;
  int32_t EcosId2 = 0;
  int64_t EcosVrijgaveTijd = u_tick::kNietGewapend;
  bool SrcpWacht = false;
  uint8_t RegelByteD = 0;
  // Length measurements in a row that agreed with the train length (0 to 2).
  uint8_t LengteMetingen = 0;
  int32_t RegelGetalW = 0;
  std::string RegelTekstL;                    // cleared when put in a block
  int32_t RegelGetalX = 0;
  bool RegelVlagV = false;
  int32_t NetwerkKoppelNr = -1;
  bool RegelVlagW = false;
  int32_t NetwerkLokNr = -1;
  std::array<bool, 3> RegelVlaggen {true, false, true};  // the third is set when put in a block
  std::vector<std::string> Dienstregelingen;  // ids of the variable train routes
  std::vector<TRouteItem<u_varfil::TFileDvhe>> VasteRoutes;
  bool GeenBestemming = false;
  bool LichtStand = false;
  // 0 light in both directions, 1 only forwards, 2 only backwards, 3 no light.
  uint8_t LichtModus = 0;
  bool Rangeren = false;
  uint8_t Stap = 0;
  uint8_t GewensteStap = 0;
  int32_t StapCorrectie = 0;
  bool StuurstandOmgekeerd = false;
  std::string StatusTekst = "Onderweg naar blok";
  bool RegelVlagX = false;
  uint16_t TreinLengte = 999;                 // 999 = unknown
  uint16_t RegelWoord = 999;
  bool TrekDuw = false;
  // Initially true for HCCM or with the setting u_varia::WisDetAll.
  bool WisDetectie = false;
  bool RouteEindeBereikt = false;
  bool Vooruit = true;
  bool NaarGezet = false;

  // ==== Fields the network and display code use that the record above does
  // not hold under another name. Ticks: u_tick::kNietGewapend = none or idle.
  uint8_t PuntenBijBinnenkomst = 0;           // points expected once the route into the next block is set
  int64_t VolgendeStapTijd = u_tick::kNietGewapend;   // next move of the step towards the wanted step
  int64_t StapTikTijd = u_tick::kNietGewapend;        // simulated step changes counted up to here
  bool KortLangStop = false;                  // the stop point came from the short/long rule
  uint8_t EersteEchtePunt = 0;                // first real point after leading virtual ones
  std::vector<std::string> VerwachtePunten;   // detector points expected ahead, in order
  std::vector<std::string> StapCorrecties;    // per expected point the step correction after it
  int32_t StilSeconden = 0;                   // seconds left of the standstill watch
  bool StilMelden = false;
  int64_t StilTikTijd = u_tick::kNietGewapend;
  std::array<std::string, 2> BezetPunten;     // [0] newest detector text shown, [1] the one before
  std::string StopReeks;                      // pending stop sequence
  uint8_t StopReeksFase = 0;                  // 0..5
  uint8_t StopReeksKeer = 0;
  int64_t StopReeksTijd = u_tick::kNietGewapend;
  int32_t VrijWachtPunt = 0;                  // 0 none
  int64_t VrijWachtTot = u_tick::kNietGewapend;
  bool NegeerClaims = false;
  uint8_t AantalGeclaimd = 0;
  uint8_t AantalKandidaten = 0;
  bool RemSleutelBlok = false;
  u_varrdn::TBezetmelder* BlokModule = nullptr;       // DINAMO block module driven through
  std::vector<TBlokOvergang> BlokOvergangen;
  bool KortTrein = false;
  int64_t VolgendeLocUitlezing = u_tick::kNietGewapend;
  bool SnelheidHerberekenen = false;
  bool ClaimGedaan = false;
  double LimietRestAfstand = 0;
  double LimietRestTijd = 0;
  double StopAfstandGereden = 2147483647.0;   // 2147483647.0 = not counting
  int64_t StopAfstandLogTijd = u_tick::kNietGewapend;
  uint8_t SnelheidGemeld = 0;
  int32_t VertrekSignaalTijd = 0;             // ms; 0 none
  int64_t VertrekSignaalMoment = u_tick::kNietGewapend;
  bool VertrekSignaalGegeven = false;
  u_varrdn::TBlok* BlokkerendBlok = nullptr;
  TLokRij* WeggestuurdeLok = nullptr;
  uint8_t DoorrijSeconden = 0;
  std::string DoorrijSecondenTekst;
  std::string StopAfstandTekst;
  double StopAfstand = 0;                     // model mm; 0 none
  bool EersteStap = true;
  uint8_t LaatsteHandStap = 255;
  u_varfil::TFileHand* Handregelaar2 = nullptr;
  std::string HandrouteRest;
  u_varfil::TFileHatr* Handroute = nullptr;
  u_f_baov::THandPuntExtra* VorigHandpunt = nullptr;
  u_f_baov::THandPuntExtra* VolgendHandpunt = nullptr;
  std::string HandrouteOpdracht;
  int64_t OptrekTijd = u_tick::kNietGewapend;
  int64_t AfremTijd = u_tick::kNietGewapend;
  std::vector<std::string> OverzichtTeksten;  // parallel to VerwachtePunten
  int32_t Wachttijd2 = 0;                     // s
  int64_t KnipperTijd = u_tick::kNietGewapend;
  std::string LaatsteLocStand;
  std::string LaatstePunt;
  bool LichtDoorActie = false;
  bool LichtUitBijStilstand = true;
  bool KerenBijStilstand = false;
  int32_t DraaischijfLengte = 0;
  int32_t VrijeLengteVooruit = 0;             // cm
  bool TeKorteRijlengte = false;
  QWidget* RijVenster = nullptr;              // the drive window; null none
  double BlokAfstand = 0;
  double BlokTijd = 0;
  bool RouteGezet = false;
  bool AfwijkendOptrekken = false;
  int64_t Keertijd = u_tick::kNietGewapend;
  uint8_t StapSoort = 0;                      // 0 accelerating, 3 braking
  int32_t WachtNaBlok = 0;
  std::string BasisGereserveerd;
  std::string GereserveerdeBlokIds;
  std::string WachtReden;
  std::string StatusbalkTekst;
  uint8_t KandidaatIndex = 0;
  int64_t KandidaatTijd = u_tick::kNietGewapend;
  bool DirectVertrek = false;
  std::string NetwerkReden;
  std::string VolgendePuntTekst;
  std::string KandidaatTekst;
  bool PuntControle = false;
  std::string StaartBlokken;
  u_varrdn::TBlok* StaartBlok = nullptr;
  std::vector<Wissels::TSein*> GezetteSeinen;
  bool OmgekeerdDoorTijd = false;
  std::string GewensteRichting;               // "a" or "v"
  std::string VertrekRichting;                // "a" or "v"
  uint16_t KeerMoment = 0;
  bool Meetrit = false;
  std::string RijTekst;
  uint8_t PuntenOver = 0;
  int8_t VorigeStapCorrectie = 0;             // the wanted-step correction before the last passage
  uint8_t RemPunt = 0;
  uint8_t RemmelderPunt = 255;
  uint8_t VirtueelStartPunt = 255;
  uint8_t VorigBlokPunt = 0;
  bool VerplichteStop = false;
  bool AutomatischeStop = false;
  int32_t Wachttijd = 0;                      // s
  int32_t StilstandTeller = 0;                // s
  int64_t StilstandTijd = u_tick::kNietGewapend;
  double DagKilometers = 0;
  double RijtijdDagStart = 0;
  int64_t RijdtSinds = u_tick::kNietGewapend;
  uint16_t Foutmeldingen = 0;
  int64_t VolgendeSeconde = u_tick::kNietGewapend;
  std::string VertrekTijd;                    // clock time from a timetable; empty none
  bool StuurstandVersturen = true;
  bool StuurstandLicht = false;
  bool StuurstandRichting = false;
  std::string StuurstandVerstuurdeFuncties;
  bool StuurstandRijdt = false;
  std::array<std::string, 2> OntkoppelFuncties;   // [0] rear side, [1] front side
  bool IsRijdendBewaard = false;
  int64_t VolgendVerwerkMoment = u_tick::kNietGewapend;
  uint8_t SnelheidNiveau = 0;                 // 0 stop, 1 minimum, 2 average, 3 maximum
  bool FunctiesGewijzigd = false;
  int32_t LaatsteCyclus = 0;
  bool NetwerkWacht = false;
  int64_t VoorrangTijd = u_tick::kNietGewapend;
  double VirtueelAfstand = -1.0;              // -1 not counting
  int32_t VirtueelCm = -1;
  int64_t VirtueelLogTijd = u_tick::kNietGewapend;
  bool HccmOpstelSelectie = false;
  int64_t OverwegTijd = u_tick::kNietGewapend;
  std::vector<Wissels::TWisselBasis*> WachtObjecten;
  int64_t TerugmeldTijd = u_tick::kNietGewapend;
  std::vector<std::unique_ptr<TLokObject>> VirtuelePunten;
  std::vector<std::unique_ptr<TLokObject>> VirtueleSnelheidspunten;
  uint8_t StapLimiet = 255;                   // 255 none
  int64_t LichtUitTijd = u_tick::kNietGewapend;
  std::string FunctieVoorwaarde;
  std::string VertrekSignaalFuncties;
  bool TableauVrijgave = false;
  bool StationSnelheid = false;
  bool NaHerstel = false;
  u_varfilsnel::TFileSnel* Remgegeven = nullptr;
  int64_t RemStartTijd = u_tick::kNietGewapend;
  int32_t VolgendeVasteTreinroute = 0;
  bool RouteHerhaald = false;
  u_varrdn::TBlok* RouteItemBlok = nullptr;
  std::string VasteRouteHandtekening;
  uint8_t HerlaadVasteRoute = 0;
  bool WachtVoorwaardenActief = false;
  int32_t TreintypeVoorwaarde = 0;
  uint16_t TreintypeAantal = 0;
  std::string TreintypeStil;                  // "0" or "1"
  std::string WachtBezetmelders;
  std::string OntkoppelOpdracht;
  std::vector<TStartFunctie> StartFuncties;
  bool LichtBijVertrek = false;
  uint16_t ActieMaxSnelheid = 999;            // 999 none
  uint8_t ActieSnelheidActief = 0;
  uint8_t ActieSnelheidSoort = 0;
  uint8_t ActieGeldigAfstand = 0;
  uint8_t ActieGeldigTijd = 0;
  TStartWaarden StartWaarden;
  uint8_t WachtToestand = 0;
  int32_t VoorwaardeWachttijd = 0;            // s; kMaxInt = without limit
  int64_t WachtToestandTijd = u_tick::kNietGewapend;
  u_varrdn::TBlok* VasteRouteEindBlok = nullptr;
  u_varrdn::TBlok* GemarkeerdBlok = nullptr;
  bool NieuwInBlok = false;
  u_varrdn::TBlok* AankoppelBlok = nullptr;
  u_varrdn::TBlok* AankoppelDoelBlok = nullptr;
  std::string ZoekRouteBestand;
  uint8_t WdqKantFunctie = 0;
  // The service route of a model-car database under the names the drive
  // window, the overview and "Autorijtijd reset" use: the same four values as
  // WdqVarRoute, WdqVarRouteVlag, WdqTijdGrens and WdqKmGrens, so that a reset
  // by hand and a finished service both set when the car goes again.
  int32_t& AfnameStatus = WdqVarRoute;
  bool& NaarAfnamepunt = WdqVarRouteVlag;
  int32_t& AfnameRijtijd = WdqTijdGrens;      // kMaxInt none
  double& AfnameAfstand = WdqKmGrens;         // 2147483647.0 none
  std::string WdqPunten;
  int64_t WdqPuntenTot = u_tick::kNietGewapend;
  uint8_t WdqKantPunt = 255;
  bool IbKeerProtocol = false;
  int64_t StapControleTijd = u_tick::kNietGewapend;
  int64_t EcosVrijTijd = u_tick::kNietGewapend;
  int64_t EcosControleTijd = u_tick::kNietGewapend;
  uint8_t MassothStatus = 0;                  // 0 not claimed, 1 released to the program, 2 on a hand controller
  int64_t MassothTijd = u_tick::kNietGewapend;
  std::string VrijgegevenBlokken;
  int64_t VrijgaveTijd = u_tick::kNietGewapend;
  bool NetwerkAangekomen = false;
  int32_t NetwerkVolgendePc = -1;
  uint8_t NetwerkStatus = 0;
  int32_t NetwerkLok = -1;                    // -1 none; any other value never counts as moving
  bool NetwerkTestKlaar = false;
  bool NetwerkElders = false;
  bool WachtOpKruising = false;
  bool NetwerkTestKlaarMelden = true;
  bool HandmatigeStop = false;
  uint8_t GetoondeStap = 0;
  uint16_t BeperkingenLengte = 999;
  bool GeheleDetectie = false;
  uint8_t StopBijHerhaling = 0;
  bool WachtInBlok = false;
  // ---- fixed-route steps: what loading a route makes per step, parallel to
  // VasteRouteStappen (u_lok_vasteroute2.cpp) ----
  std::vector<std::vector<std::unique_ptr<TDvreActie>>> StapActies;   // parsed action text and the "S"/"B" entries
  std::vector<std::vector<u_varrdn::TBlok*>> StapAlternatieven;       // the step's alternative blocks, known ones
  // ---- end fixed-route steps

  // ==== Names the network and display code use for fields above ==========
  // One table: each line gives that code's name for a field that already
  // has its own name here; both reach the same storage. Three of those
  // names differ from fields of the same (or nearly the same) name here:
  //  - its "Partner" (the multiple-traction partner) is Leider, which for a
  //    leading locomotive holds the record itself: reached as TractiePartner,
  //    in a multiple traction when set (IsInDubbeltractie). The field Partner
  //    here is the locomotive uncoupled from (its AfgekoppeldVan).
  //  - its "StapCorrectie" (added to the wanted step) is the signed byte
  //    RegelBytes[1], reached as GewensteStapCorrectie; the field
  //    StapCorrectie here is its StapAfwijking.
  //  - its "TreinTypeId" is TreintypeLok (the locomotive's own type) and its
  //    "ActueelTreintypeId" is TreintypeId (the type in force).
  // Its per-direction pairs (among them its TractieMaxStap pair) are the
  // ...Richting and MaxStapInstelling calls: the direction is the index
  // (false: the Ac direction, true: the normal one).
  auto& DagTeller() { return DagWaarde; }
  auto& Adres() { return DecoderAdres; }
  auto& FunctieAdres() { return DecoderAdres2; }
  auto& BeperkingRegels() { return BlokVoorwaarden; }
  auto& StopkansOpgeheven() { return StopkansVrij; }
  auto& StopkansOpgehevenRoute() { return StopkansVrijOok; }
  auto& OvergangenOpgeheven() { return StopkansParen; }
  auto& OvergangenOpgehevenRoute() { return StopkansParen2; }
  auto& AlternatiefNaarBlok() { return AltBestemming; }
  auto& LengteBeperkingen() { return LengteAfhankelijk; }
  auto& HandregelaarVerwerken() { return HandGewijzigd; }
  auto& StappenControle() { return ControleerStap; }
  auto& Telex() { return LichtFunctie; }
  auto& FunctieRegels() { return UitFuncties; }
  auto& FunctieUitgangen() { return FunctieTekst; }
  auto& FunctieSchakelingen() { return GeplandeSchakelingen; }
  auto& LocLengte() { return LengteLoc; }
  auto& MassaIntervallen() { return StapTijden; }
  uint8_t& MaxStapRichting(bool Richting) { return Richting ? MaxStap : MaxStapAc; }
  auto& GeclaimdeObjecten() { return Geclaimd; }
  auto& Omschrijving() { return NaamAdres; }
  auto& KortOms() { return KorteNaam; }
  auto& KortOmsRechts() { return KorteNaamR; }
  auto& SnelheidPerStap() { return Snelheid; }
  auto& RemWegen() { return Afstanden; }
  auto& KmPerStap() { return GemiddeldPerStap; }
  auto& StappenTot50() { return Stap50; }
  int8_t GewensteStapCorrectie() const { return static_cast<int8_t>(RegelBytes[1]); }
  void ZetGewensteStapCorrectie(int8_t Correctie) { RegelBytes[1] = static_cast<uint8_t>(Correctie); }
  auto& KilometersDagStart() { return KilometersStart; }
  auto& Rijtijd() { return Teller2; }
  auto& AfstandTeller() { return Teller3; }
  auto& TijdTeller() { return Teller4; }
  auto& BlokgroepWacht() { return GroepVertraging; }
  auto& Gekoppeld() { return Tractie; }
  TLokRij*& TractiePartner() { return Leider; }
  bool IsInDubbeltractie() const { return Leider != nullptr; }
  uint8_t& TractieMaxStapRichting(bool Richting) { return Richting ? TractieMaxStap : TractieMaxStapAc; }
  auto& DubbeltractieRol() { return TractieRol; }
  auto& InOpzending() { return TractieOpz; }
  auto& VoorsteLoc() { return TractieWaarde; }
  auto& Verborgen() { return RegelVerborgen; }
  auto& Versturen() { return Zenden; }
  auto& LichtUitgang() { return LichtGemeld; }
  auto& DienstregelingIds() { return TypeVarRouteIds; }
  auto& ActueelTreintypeId() { return TreintypeId; }
  auto& TreinTypeId() { return TreintypeLok; }
  auto& TreinType() { return Treintype; }
  auto& VertrekVertraging() { return OptrekVertraging; }
  auto& StopBloktype() { return LaatsteBloktype; }
  auto& TreinBlokType() { return StopParameters; }
  auto& VerwijderdeVasteRoutes() { return AfgelopenRoutes; }
  auto& VasteTreinroute() { return VasteRoute; }
  auto& VasteTreinrouteItems() { return VasteRouteStappen; }
  auto& VasteTreinrouteIndex() { return VasteRouteIndex; }
  auto& VasteRouteStapBlok() { return VasteRouteBlokken[0]; }
  auto& RouteDoelBlok() { return VasteRouteBlokken[1]; }
  auto& AfgekoppeldVan() { return Partner; }
  auto& AfgekoppeldRichting() { return PartnerOmgekeerd; }
  auto& RouteZoekenActief() { return RouteZoeken; }
  auto& RijdenMet() { return SnelheidsModus; }
  uint8_t& MinStapRichting(bool Richting) { return Richting ? StapMin : StapMinAc; }
  uint8_t& GemStapRichting(bool Richting) { return Richting ? StapGem : StapGemAc; }
  uint8_t& MaxStapInstelling(bool Richting) { return Richting ? StapMax : StapMaxAc; }
  auto& BlokModuleKeten() { return DinamoModules; }
  auto& BlokUitTijd() { return DinBlokUitTijd; }
  auto& BlokUitModus() { return DinBlokUitWaarde; }
  auto& VerzondenStap() { return WdqStap; }
  auto& EcosObject() { return EcosId; }
  auto& EcosObject2() { return EcosId2; }
  auto& VasteTreinroutes() { return VasteRoutes; }
  auto& HuidigeStap() { return Stap; }
  auto& StapAfwijking() { return StapCorrectie; }
  auto& RichtingAndersom() { return StuurstandOmgekeerd; }
  auto& Status() { return StatusTekst; }
  // ==== end of the names the network and display code use ================
};

// ---- Life cycle (main thread) ----

// A new run record with its initial values, automatic running switched off;
// null when it cannot be made (nothing is left allocated).
TLokRij* MaakLokRij();

// Fills or refills Rij from the locomotive record. Lijst: the run records
// built so far while the model is built; null: the main window's LokRijen.
// False when the record is missing or not active, or when the address check
// refuses it (then its Actief is switched off and written back); the caller
// then frees the run record.
bool LokRijInitData(TLokRij* Rij, u_varfil::TFileLoko* Loko,
                    const std::vector<TLokRij*>* Lijst = nullptr);

// Frees the record and everything it owns.
void VernietigLokRij(TLokRij* Rij);

// Builds the run records of every active locomotive of the table LOKO and
// appends them, by ascending priority, to Mdi.LokRijen; returns how many.
// A locomotive whose filling fails is left out: the refusals of the address
// check speak for themselves, an error while filling is reported through
// Mdi.ToonMelding. The locomotive overview and the drive windows are the
// main window's part.
int MaakLokRijen(u_varrdn::TMdiModel& Mdi);
// Frees every run record of Mdi.LokRijen and empties the list.
void VrijgevenLokRijen(u_varrdn::TMdiModel& Mdi);

// ---- Parts of the filling ----

// The check of one decoder address of the locomotive being activated against
// the run records (Lijst, else the main window's) and, with
// u_varia::AdresUniek, against the cab cars.
bool ControleerDecoderAdres(TLokRij* Rij, u_varfil::TFileLoko* Loko, uint16_t Adres,
                            const std::vector<TLokRij*>* Lijst);
// Empties Functies (the entries move into Bewaar, or are freed) and the
// counts and letter texts that the function string fills.
void WisFuncties(TLokRij& Rij, TLokFuncties* Bewaar = nullptr);
// Reads a function string (entries separated by byte 255, items by ESC).
void LeesFunctieString(TLokRij& Rij, const std::string& Func);
// The milliseconds per speed step from the mass simulation times; with a
// locomotive record, Optrektijd and Stoptijd are taken from it first.
void BerekenStapTijden(TLokRij& Rij, const u_varfil::TFileLoko* Loko = nullptr);
// The maximum steps of a multiple traction, limited by its slowest member.
void HarmoniseerTractieStappen(TLokRij& Rij);

// Logical actions whose condition watches locomotives: the run records each
// one watches, by ACLO id (empty when none).
const std::vector<TLokRij*>& GeefBewaakteLokken(int32_t AcloId);
// ---- Reloading the function settings and the watch lists (main window) ----
// Reads the function string of the record anew; a function that stays (by
// key) keeps its wished state, last sent state and direction choice.
void LeesFuncties(TLokRij& Rij, const u_varfil::TFileLoko& Loko);
// The run records a logical action watches become Lokken (each once); an
// action whose kind watches no locomotives watches none.
void ZetBewaakteLokken(const u_varfil::TFileAclo& Actie, const std::vector<TLokRij*>& Lokken);
// ---- end reloading ----

// ---- Queries (none changes the record; a null record answers null, false or 0) ----

u_varrdn::TBlok* GeefHuidigBlok(const TLokRij* Rij);
u_varrdn::TBlok* GeefVorigBlok(const TLokRij* Rij);
u_varrdn::TBlok* GeefVolgendBlok(const TLokRij* Rij);
// On the fixed route: the alternative destination, else the current step's
// destination block; otherwise NaarBlok, else the variable route's block.
u_varrdn::TBlok* GeefBestemming(const TLokRij* Rij);
// The last reserved block, else VolgendBlok, else HuidigBlok.
u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(const TLokRij* Rij);
// The block before the last reserved one.
u_varrdn::TBlok* GeefVoorlaatsteBlok(const TLokRij* Rij);
// The block reserved just before Blok.
u_varrdn::TBlok* GeefBlokVoor(const TLokRij* Rij, const u_varrdn::TBlok* Blok);
bool HeeftVasteTreinroute(const TLokRij* Rij);
// Index kHuidigeStap: the current step. True when a route and its steps are
// loaded and the index is a step, or is just past the last step of a route
// that may end there. GebruikteIndex receives the index used.
constexpr int32_t kHuidigeStap = kMaxInt;
bool IsOpVasteTreinroute(const TLokRij* Rij, int32_t Index = kHuidigeStap,
                         int32_t* GebruikteIndex = nullptr);
// Runs automatically and is not a trailing unit of a multiple traction.
bool IsAutomatisch(const TLokRij* Rij);
// km/h at a step (0..31).
int GeefStapSnelheid(const TLokRij* Rij, int Stap);
// The number of speed steps of the protocol, at most 31.
int GeefAantalStappen(const TLokRij* Rij);
// The step of kind 1 (minimum), 2 (average) or 3 (maximum) for the current
// direction; other kinds 0.
int GeefSnelheidsStap(TLokRij* Rij, int Soort);
// The function with that key; null when none.
TLokFunc* ZoekFunctie(const TLokRij* Rij, const std::string& Sleutel);
// "f_lory_" + LokId: the name of the locomotive's drive window.
std::string GeefRijwindowNaam(const TLokRij* Rij);

}  // namespace u_lok
