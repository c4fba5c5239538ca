#pragma once
// TBlok: one block of the layout at run time, with the records it holds: its
// entries per block a train comes from (TBlokHerkomst), their exits
// (TBlokUitgang), the routes of an exit (TWisselStraat) with their elements
// (TWisselStraatItem), signals (TWisselStraatRangeer) and block-card links
// (TBlokkaartLink), the exit order rules (TVolgRegel) and the run-on
// corrections (TCorrDoor).
//
// The main window owns every block (TMdiModel::Blokken); the model build
// creates one per BLOK line and calls the loaders in a fixed order:
// ZetToonLokNummer, LeesBlok, LeesBlokEigenschappen, ZetPartner, LeesUitgang
// and LeesVolgRegels, LeesWisselstraten, LeesBinnenkomst, LeesInrijden,
// VoegNetwerkBlokToe, then the links of the other builders.
//
// A block raises no errors of its own: what a record names and the model
// does not hold is skipped, and queries on missing data answer false, null
// or 0. The block is plain data here; its display lives in the layout view.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QPointer>

#include "u_tick.h"

class QWidget;
namespace u_lok { class TLokRij; }
namespace u_varfil {
struct TFileType;
struct TFileBtyp; struct TFileBlav; struct TFileBdyn; struct TFileBlar; struct TFileCont;
struct TFileAclo; struct TFileKpnt; struct TFileSpst;
}
namespace u_varfilbaan { struct TFileBlok; struct TFileBlri; struct TFileWstr; struct TFileBlvn; struct TFileInbv; struct TFilePblk; }
// ---- Saved run state of blocks and release rules: records
namespace u_varfilbaan { struct TFileBsav; struct TFileWsts; }
// ---- end saved run state records
namespace Wissels { class TWisselPre; class TWisselBasis; class TSein; class TDraaischijf; class TSchakelaar; class TPijl; }
namespace u_bnvar { class TLijnen; }

namespace u_varrdn {

class TBlok;
class TBezet;
class TBezetmelder;
class TWisselDec;
class TOpstelSpoor;
class TExternTableau;
class TActiObject;
class TVrijgevenWisselstraat;
class TBlokPaneel;

using TLokRij = u_lok::TLokRij;

// One block-card link of a route.
struct TBlokkaartLink {
  uint8_t Route = 0;                   // route number
  TBezetmelder* Module = nullptr;      // the block's card
  TBezetmelder* Gekoppeld = nullptr;   // the linked card
  bool TweedeDeel = false;             // from the part after "|"
};

// One element of a route.
struct TWisselStraatItem {
  Wissels::TWisselPre* Element = nullptr;
  int16_t Lengte = 0;          // cm after which the element is released
  uint8_t Stand = 0;
  uint8_t Stand2 = 0;
  u_bnvar::TLijnen* Lijn = nullptr;   // when the element is a line set
  int16_t Vrijgave = 0;        // release number 0 .. 255
};

// One signal of a route.
struct TWisselStraatRangeer {
  Wissels::TSein* Sein = nullptr;
  int16_t SeinStand = -1;      // aspect; -1 none
  bool Vlag = false;           // the "J" mark
  TBezet* Melder = nullptr;    // the point at which the signal is released
  uint8_t Vrijgave = 0;        // release number when no point is used
  std::string Tekst;           // the release value as written
};

// One route from the block to an exit's next block.
struct TWisselStraat {
  bool Vlag1 = false, Vlag2 = false;
  bool SnelheidGeldig = false;
  bool SnelheidVlag = false;
  int32_t Snelheid = 0;        // km/h, 1 .. 998, else 0
  uint8_t SnelheidSoort = 0;
  int32_t SnelheidPunt = 0;    // below 255; 254 at the block-card link
  uint8_t WdqStand = 0;
  uint8_t Nummer = 0;          // route number within the exit
  std::vector<std::unique_ptr<TWisselStraatRangeer>> Seinen;
  std::vector<std::unique_ptr<TWisselStraatItem>> Items;
  std::string VrijgaveTekst;   // "|"-separated, or "*"
  bool Altijd = false;
  Wissels::TSein* Sein = nullptr;
};

// One exit: the next block a train coming from an entry's block may take.
struct TBlokUitgang {
  TBlok* Blok = nullptr;       // the block itself
  TBlok* Naar = nullptr;
  int32_t Kans = 0;
  int32_t KansStandaard = 0;
  uint8_t Keren = 0;           // the exit flag of the line
  TBlokUitgang* Volgende = nullptr;   // used by the engine to chain a planned path
  uint8_t PadVlag = 0;
  std::vector<std::unique_ptr<TWisselStraat>> Wisselstraten;   // ascending Nummer
  int8_t Gekozen = 0;          // index of the chosen route; negative none
  TLokRij* NetLok = nullptr;
  TBlok* NetBlok = nullptr;
  TVrijgevenWisselstraat* Wacht = nullptr;
  std::vector<TBlokkaartLink> Blokkaarten;
};

// One entry: a block from which a train can arrive, with its exits.
struct TBlokHerkomst {
  TBlok* Van = nullptr;
  // Set for the bases "chance" and "optimal length" of the block file: the
  // exits then stand in the reverse order of their lines; clear for the
  // basis of a fixed order, whose exits ascend by their order number (Kans).
  bool Volgorde = false;
  bool VolgordeStandaard = false;
  // The basis of the block file: 0 fixed order, 1 chance, 2 optimal length.
  uint8_t Basis = 0;
  std::vector<std::unique_ptr<TBlokUitgang>> Uitgangen;
};

// One exit order rule.
struct TVolgRegel {
  bool Volgorde = false;
  std::vector<std::pair<std::string, TBlok*>> Waarden;   // value, next block
};

// One run-on correction.
struct TCorrDoor {
  std::string Soort;           // "L" locomotive, "T" train type, "A" all
  int32_t CmVoor = 0, CmAchter = 0;     // tenths of a cm
  int32_t SecVoor = 0, SecAchter = 0;   // s
};

// An item linked to the block for release (Tekst: its release number, "-1"
// released together with the block).
using TGekoppeldItem = std::variant<TBlok*, Wissels::TWisselBasis*, u_bnvar::TLijnen*, TBezetmelder*,
                                    TVrijgevenWisselstraat*, Wissels::TPijl*>;
struct TGekoppeld {
  std::string Tekst;
  TGekoppeldItem Item;
  // The item's release distance (km of the prototype) written by the route
  // setting; 0 none. Kept with the link, so an item linked again starts afresh.
  double Afstand = 0;
};

// A (block, special action) pair, keyed by the block id (0 none), "@" and
// the action's number.
struct TActieHouder {
  std::string Sleutel;
  TBlok* Blok = nullptr;
  TActiObject* Actie = nullptr;
};

// A route waiting for the network: the exit whose chosen route waits, its
// run record, its block and "ja" (the turntable flag) or empty.
struct TWachtendeWisselstraat {
  TBlokUitgang* Uitgang = nullptr;
  TLokRij* Lok = nullptr;
  TBlok* Blok = nullptr;
  std::string Tekst;
};

class TBlok {
 public:
  TBlok();
  ~TBlok();
  TBlok(const TBlok&) = delete;
  TBlok& operator=(const TBlok&) = delete;

  // ---- Fields, in the order of the block's description ----
  bool AlleenVertrekBijBestemming = false;
  bool AlleLocsKeren = false;
  double VrijgaveAfstand = 0;
  uint8_t VrijgaveNummer = 255;
  bool BelgischKopspoor = false;
  bool VrijgaveOpAfstand = false;
  bool HandWisselstraat = false;
  std::vector<std::string> Binnenkomsten;   // five lines per entry block
  int32_t Id = 0;
  int16_t Lengte = 999;
  int32_t MinVrijeTijd = 0;    // ms
  int64_t VrijNa = 0;          // tick; 0 none
  uint16_t Nummer = 0;
  bool GeenVervolgVerwijderLok = false;
  const u_varfil::TFileBtyp* BlokType = nullptr;
  std::string Bezetmeldpunt;   // the block's own detector number; empty none
  bool LangerBezetVorigBlok = false;
  bool LangerBezetWisselstraat = false;
  std::vector<std::string> Claims;          // sorted ids
  std::unique_ptr<std::vector<TBlok*>> UitrijBlokken;
  std::unique_ptr<std::vector<std::string>> UitrijVoorwaarden;
  uint16_t UitrijIndex = 0;
  std::unique_ptr<std::vector<std::pair<std::string, TCorrDoor>>> Doorrijden;
  Wissels::TDraaischijf* Draaischijf = nullptr;
  bool Bovenleiding = false;
  bool BerekendeStopplaats = false;
  bool ClaimEnigVervolg = false;
  bool VertrekEenRichting = false;
  bool EersteBijKeuzeLengte = false;
  TExternTableau* Tableau = nullptr;
  std::string BezetMelders;    // ">" n "*" per occupied detector
  bool Laden = false;
  bool KnipperFase = false;
  bool Knipperen = false;
  bool KnipperenLok = false;
  bool HandBlok = false;
  bool GroepDicht = false;
  std::vector<std::string> Inrijden;
  bool TableauSchakelaar = false;
  bool LeerRemmen = true;
  bool HeeftLok = false;
  bool LichtUit = false;
  std::vector<u_bnvar::TLijnen*> Lijnen;
  bool Gemarkeerd = false;
  TLokRij* Lok = nullptr;
  std::string MaxSnelheidBron;
  int16_t MaxSnelheid = 120;
  uint8_t MaxSnelheidDecoder = 2;
  int32_t KeerVertraging = 5;  // s
  bool BezetBijPlaatsen = false;
  bool NegeerExtraReservering = false;
  bool NetjesOptrekken = true;
  bool NetjesAfremmen = true;
  bool NietBeveiligd = false;
  bool GeluidDempen = false;
  bool RookUit = false;
  std::vector<TGekoppeld> Gekoppeld;
  bool Opstelblok = false;
  bool OpstelblokGenomen = false;
  TOpstelSpoor* OpstelSpoor = nullptr;
  std::string Omschrijving;
  uint8_t Pagina = 255;
  std::vector<std::string> Plaatsingen;     // "P" page, x, y
  std::unique_ptr<std::vector<QWidget*>> Pijlen;
  bool Vastgezet = false;
  Wissels::TSein* VertrekSein = nullptr;
  Wissels::TSein* RouteSein = nullptr;
  uint8_t SpookStatus = 0;
  uint8_t Status = 0;          // 0 free, 1 reserved, 2 occupied, 9 just freed
  bool StatusGewijzigd = false;
  int64_t StatusTijd = 0;
  bool KortVoorSeinStop = false;
  bool NooitLangerDanBlok = false;
  bool StopverbodTeLang = false;
  bool RouteVlag1 = false, RouteVlag2 = false;
  int16_t RouteSnelheid = 0;
  uint8_t WdqStand = 0;
  int32_t BewaardeStuurstand = -1;
  bool RouteSnelheidVlag = true;
  bool ToonLokNummer = true;
  uint16_t BewaardeLengte = 0;
  std::string BewaardeStandTekst = "00";
  int32_t BewaardTreintype = -1;
  TBlok* SeinBlok = nullptr;
  int16_t GroepNummer = 0;
  std::vector<std::unique_ptr<TBlokHerkomst>> Herkomsten;
  int32_t VoorrangNa = 0;      // ms
  u_varfil::TFileBdyn* DynBlok = nullptr;
  TBlok* PartnerBlok = nullptr;
  std::unique_ptr<std::vector<TActieHouder>> ActieHouders;
  int16_t VoorrangsIndicatie = 0;
  u_varfil::TFileCont* Controle = nullptr;
  int32_t KnipperId = 0;
  std::unique_ptr<std::vector<QWidget*>> Teksten;
  Wissels::TSein* Sein = nullptr;
  uint8_t SeinStand = 1;
  bool CyclusCorrectie = false;
  TBlok* EindeKeten = nullptr;
  TLokRij* GroepLok = nullptr;
  u_varfil::TFileSpst* StationSpoor = nullptr;
  TBlok* DragDoel = nullptr;
  TLokRij* VoorkeurLok = nullptr;
  int8_t VoorkeurRoute = -1;
  std::string Vrijgaven;
  bool VrijgaveOpLengte = true;
  TLokRij* VerwachteLok = nullptr;
  TBlok* VerwachtNaar = nullptr;
  TLokRij* Tractie = nullptr;
  std::unique_ptr<std::vector<std::unique_ptr<TVolgRegel>>> VolgRegels;
  std::unique_ptr<std::vector<std::pair<std::string, TVolgRegel*>>> VolgRegelIndex;
  TBlok* Verlengd = nullptr;
  std::array<u_varfil::TFileAclo*, 4> DynSnelheidActie{};
  std::array<int16_t, 4> DynSnelheid{999, 999, 999, 999};
  std::array<u_varfil::TFileAclo*, 4> TypeSnelheidActie{};
  std::array<int16_t, 4> TypeSnelheid{999, 999, 999, 999};
  u_varfil::TFileAclo* ActieGeenVoorrangNa = nullptr;
  u_varfil::TFileAclo* ActieGeenKeerVertraging = nullptr;
  u_varfil::TFileAclo* ActieGeenVrijeTijd = nullptr;
  u_varfil::TFileAclo* ActieGeenWachttijd = nullptr;
  std::string BlokRichtingen;
  bool WdqOnderhoud = false;
  bool WdqOnderhoudAct = false;
  bool OverwegVlag1 = false, OverwegVlag2 = false;
  u_varfil::TFileKpnt* Overweg = nullptr;
  int64_t WdqTijd = 0;         // tick
  int32_t WdqWaarde = -1;
  int64_t WdqTijd2 = 0;        // tick
  bool WdqVrij = true;
  // WDQ database: the blocks this one departs towards by default, "id,R" or
  // "id,L" per block, comma separated (the BLOM records of kind "V").
  std::string VBuren;
  TBezetmelder* BlokModule = nullptr;
  int16_t BlokkaartNummer = 0;
  bool DinamoBlokkaart = false;
  std::unique_ptr<std::vector<TBezetmelder*>> BlokModules;
  int16_t KortLangUitgang = 0;
  bool KortLangOmgekeerd = false;
  bool KortLangVlag = false;
  TWisselDec* KortLangDecoder = nullptr;
  Wissels::TSchakelaar* KortLangSchakelaar = nullptr;
  int16_t KortLangLengte = 0;
  bool Netwerk = false;
  std::unique_ptr<std::vector<TBlok*>> NetwerkBlokken;
  bool NetwerkVrijGetoond = true;
  bool NetwerkStand = false;
  bool NetwerkBezet = false;
  std::unique_ptr<std::vector<TWachtendeWisselstraat>> WachtendeWisselstraten;
  std::unique_ptr<QWidget> SeinBeeld;
  bool NetwerkWijziging = false;
  // The block is armed for a length measurement at one of its points: the
  // engine sets it, the measurement that finds the block's locomotive clears it.
  bool MeetKlaar = false;

  // ---- Creation and loading ----
  void ZetToonLokNummer(bool Waarde);
  void LeesBlok(const u_varfilbaan::TFileBlok& Record);
  // True when the priority indication changed.
  bool LeesBlokEigenschappen(const u_varfil::TFileBlav& Record);
  // The next LeesBlokEigenschappen behaves as a first load.
  void StartLaden() { Laden = true; }
  void ZetPartner(TBlok* Partner, u_varfil::TFileBdyn* Regel);
  void LeesUitgang(const u_varfilbaan::TFileBlri& Record);
  void LeesVolgRegels(const u_varfil::TFileBlar& Record);
  // Versie: the route format ("wstr" of section "Conv"). A line whose signal
  // text holds a value that is no number is skipped with a message.
  void LeesWisselstraten(const u_varfilbaan::TFileWstr& Record, int Versie);
  // A BLVN line of this block: the entry from the line's start block.
  void LeesBinnenkomst(const u_varfilbaan::TFileBlvn& Record);
  void LeesInrijden(const u_varfilbaan::TFileInbv& Record);
  void VoegNetwerkBlokToe(TBlok* Blok);
  void ZetOpstelSpoor(TOpstelSpoor* Groep);
  void ZetDraaischijf(Wissels::TDraaischijf* Schijf);
  void VoegPijlToe(QWidget* Pijl);
  void VoegLijnToe(u_bnvar::TLijnen* Lijn);
  void VoegTekstToe(QWidget* Tekst);
  void VoegUitrijVoorwaardeToe(TBlok* Naar, const std::string& Tekst);
  void ZetCyclusCorrectie() { CyclusCorrectie = true; }
  void ZetKortLangSchakelaar(Wissels::TSchakelaar* Schakelaar) { KortLangSchakelaar = Schakelaar; }
  int TelMeldpunten();
  void BepaalEindeKeten();

  // ---- Entries and exits ----
  // The entry of the block a train comes from. With a list: Id -1 adds the
  // next block of every exit the block's locomotive may take, -2 every
  // entry's from-block (each once).
  TBlokHerkomst* ZoekHerkomst(int32_t VanId, std::vector<TBlok*>* Lijst = nullptr);
  std::vector<int32_t> GeefBuurblokken() const;
  bool HeeftBinnenkomst(int32_t BlokId) const;
  bool IsUitgangObject(const TBlok* Object) const;

  // ---- Occupation ----
  void ZetMelder(bool Bezet, int Melder);
  bool HeeftBezetMelding() const { return Status == 0 && !BezetMelders.empty(); }
  bool IsBezet() const { return HandBlok || BewaardeLengte != 0 || Verlengd != nullptr; }
  bool IsVrij() const;
  bool IsAlleenMelding() const;
  bool IsGekoppeld(const TGekoppeldItem& Item, bool Diep) const;
  // Removes every entry of the item from the linked items.
  void VerwijderGekoppeld(const TGekoppeldItem& Item);

  // ==== Occupation, claims and stored trains ============================
  // Status: 0 free (MaakSchoon), 1 reserved (PlaatsLok), 2 occupied by its
  // locomotive (KoppelLok), 9 just freed (MaakVrij, until the tail time has
  // passed). Over the state lie the conditions that keep a block from being
  // free whatever its state: hand blocking, occupied detectors, a stored
  // train, a closed siding group and, for a shared block, the network.

  // The block wants a repaint. A block shown on the diagram (it has its
  // panel) is painted at once (ToonStatus, which clears the mark); one
  // without a panel keeps the mark (u_varrdn_blokbeeld.cpp).
  bool Hertekenen = false;
  void Herteken();

  void ZetStatus(uint8_t Waarde);
  // True once after a change of state; without a change, true while the
  // block's locomotive runs and stands in this block.
  bool IsStatusGewijzigd();

  // Queries.
  bool IsVrijNaWachttijd() const;
  bool HeeftEchteMelder() const;
  bool IsAlleenBewaard() const;
  bool IsVrijOfLos() const { return (Status == 0 || Status == 9) && !IsBezet() && !GroepDicht; }
  bool IsVrijVoorLokStatus(TLokRij* Loc) const;
  bool IsOnbeveiligd() const { return NietBeveiligd || BezetBijPlaatsen; }
  bool HeeftVerwachteLok() const { return VerwachteLok || VerwachtNaar; }
  bool IsVerlengBlok() const { return BewaardeLengte == 0 && Verlengd; }
  // Loc null: any claim counts.
  bool IsGeclaimdDoorAnder(TLokRij* Loc) const;
  bool IsGeclaimdVoorLok(TLokRij* Loc) const;
  bool IsVrijOpstelblok() const { return Opstelblok && !OpstelblokGenomen; }
  bool IsVrijOpstelblokPartner() const;
  bool IsWachttijdUit() const;
  bool HeeftActieHouder(const void* Object) const;
  bool IsVrijeTijdActief() const;

  // Changing operations.
  void ZetHandBlok(bool Waarde);
  // Loc null with HandRoute: reserved for a route set by hand.
  void PlaatsLok(TLokRij* Loc, bool HandRoute);
  // Loc null: occupied without a run record.
  void KoppelLok(TLokRij* Loc);
  // The last of a train has left: state 9, the linked items released, the
  // minimum free time started and the block handed to the delayed releases.
  void MaakVrij();
  // A reset: state 0 and every run mark cleared.
  void MaakSchoon();
  void ZetVerwachteLok(TLokRij* Loc, TBlok* Naar);
  void WisVerwachteLok(TLokRij* Loc);
  void ClaimVoorLok(TLokRij* Loc);
  // Id -1: every claim.
  void VerwijderClaim(int32_t LokId);
  void VerwijderClaimPartner(int32_t LokId);
  void WisClaims();
  // The block forgets a run record that is about to be freed: every field
  // that points at it and its claim.
  void VergeetLok(TLokRij* Loc);
  void BewaarLengte(int Lengte);
  void BewaarTreintype(int32_t TypeId);
  void BewaarStuurstand(int32_t Waarde);
  void BewaarStandTekst(const std::string& Waarde);
  void NeemOpstelblok();
  void WisVrijNa();
  // The switch-off actions for the locomotive standing in the block.
  void PasActiesToe(TLokRij* Loc);
  void ZetWachtEinde(int32_t Ms);
  void ZetNetwerkBezet(bool Waarde);
  void ZetNetwerkVrij(bool Waarde);
  // Network code 13: the block's state "0" or "1" (without Forceer only on a change).
  void StuurBlokStand(bool Forceer);
  // A signal control shared with the network: for each of Blok's network
  // blocks, code 80 with Tekst, or code 82 with Vlag and the signal's state
  // when Tekst is empty.
  static void MeldNetwerk(TBlok* Blok, Wissels::TSein* Sein, const std::string& Tekst, bool Vlag);
  void ZetVast() { Vastgezet = true; Herteken(); }
  void ZetLos() { Vastgezet = false; Herteken(); }
  void Markeer(bool Waarde) { Gemarkeerd = Waarde; Herteken(); }
  void WisTractie() { Tractie = nullptr; }
  // Special actions that hold the block: Blok the block (null: none), Actie the action.
  void ZetActieHouder(bool Waarde, TBlok* Blok, TActiObject* Actie);

  // Readers.
  TLokRij* GeefModuleLok() const;
  std::string GeefActieHouderTekst(const void* Object) const;
  int GeefBewaardeLengte() const;
  int32_t GeefBewaardTreintype() const;
  int32_t GeefBewaardeStuurstand() const;
  std::string GeefBewaardeStandTekst() const;
  int32_t GeefMinVrijeTijd() const;    // ms
  std::string GeefVrijeTijdTekst() const;
  int32_t GeefVoorrangNa() const;      // ms
  int32_t GeefKeerVertraging() const;  // s
  std::string GeefClaimTekst() const;
  TLokRij* GeefTractie() const { return Tractie; }
  bool IsVastgehoudenExtern(TLokRij* Loc, int Modus) const;
  bool IsVastgehoudenDoorTableau() const;
  // ==== end occupation, claims and stored trains ========================

  // ==== Release of linked items and routes waiting for the network ======
  // Links Item with its release number unless it is linked already.
  void VoegGekoppeldToe(int Nummer, const TGekoppeldItem& Item, double Afstand = 0);
  // The one block among the linked items; null when none or more than one.
  TBlok* GeefEnigGekoppeldBlok() const;
  // No length control and an item that stays until the block is released.
  bool IsVastMetGekoppeld() const;
  // Lowers every release number by Afstand, not below 0 ("-1" stays).
  void VerlaagGekoppeld(int Afstand);
  // Marks the items that are to stay until the block itself is released.
  void GeefItemsVrij(bool Alles);
  // Releases linked items: Drempel -1 all, n >= 0 those numbered n or more,
  // -2 those whose release distance lies within Afstand. With Lijst the
  // track items are handed to the caller instead of freed. True while items
  // with a release distance not yet reached remain.
  bool VrijOphef(int Drempel, std::vector<TGekoppeldItem>* Lijst, double Afstand, bool VerwijderRegels);
  // The release distance of the blocks behind Loc (km of the prototype).
  void ZetVrijgaveAfstand(TLokRij* Loc);
  // Walks back over the single linked blocks and releases the first whose
  // release distance Afstand has used up.
  void GeefVorigeBlokkenVrij(double Afstand);
  // Network code 14: a release in Blok with its threshold and flag.
  void MeldVrijgaveNetwerk(TBlok* Blok, int Drempel, bool Vlag);
  // Simulation texts: the releases a run without command station reports.
  void VoegVrijgaveToe(const std::string& Tekst);
  std::string NeemVrijgaven();
  // DINAMO: a block-card module the route linked into this block.
  void VoegModuleToe(TBezetmelder* Module, bool TweedeDeel);
  // Routes queued for the network.
  void VoegWachtendeWisselstraatToe(TBlokUitgang* Uitgang, TLokRij* Loc, bool Vlag, TBlok* Blok);
  void ZetWachtendeWisselstraten();
  bool VerwerkNetwerkWisselstraten();
  // Model-car databases: a locomotive in a block that has Element linked has
  // not yet passed it in this position; the locomotive and block go to Verzamel.
  bool TelBlokkaarten(int Stand, const TGekoppeldItem& Element, std::vector<std::pair<TLokRij*, TBlok*>>* Verzamel);
  // ==== end release of linked items ======================================

  // ==== Saved run state (u_varrdn_blok_stand.cpp) =======================
  // The BSAV record of the block; false when it has nothing to keep. Reading
  // the state changes nothing: a save may be followed by more running.
  bool GeefStand(u_varfilbaan::TFileBsav& Record) const;
  // Writes the BSAV line when the block has something to keep.
  void BewaarStand() const;
  // Restores the block from a BSAV line of its id.
  void HerstelStand(const u_varfilbaan::TFileBsav& Record);
  // ==== end saved run state =============================================

  // ==== Per-cycle step and event effects =================================
  // Once per control cycle: ends the minimum free time, drops a stale follow
  // mark and forgets a siding-group locomotive that has left.
  void Cyclus();
  // A block of a dynamic pair: lets the partner's locomotive depart early
  // when this block's free length runs short.
  void ControleerPartner();
  void ZetSeinStand(uint8_t Stand);
  void ZetOverwegStand();
  // Model-car databases: arbitration of requests for the free state; the
  // highest value asked within the window wins.
  bool IsWdqVrij(int Waarde);
  // Adds a default departure towards Blok to VBuren ("R" when Rechts).
  void VoegVBlokToe(const TBlok* Blok, bool Rechts);
  // ==== end per-cycle step and event effects ============================

  // ==== Admission, free length and exits ================================
  // Free-length flags: 1 count the pair occupation, 2 start from nothing
  // (the first block of a pair adds the pair's train length), 4 subtract the
  // pair's train length. Lengths are in cm and never negative.
  static constexpr int VrijPaarBezetting = 1;
  static constexpr int VrijVanafNul = 2;
  static constexpr int VrijPaarLengte = 4;

  // Why Loc may not enter the block; empty when it may.
  std::string ControleerToelating(TLokRij* Loc);
  // Shows the refusal of ControleerToelating in a message box; true when none.
  bool ToonFout(TLokRij* Loc);
  // Flags: 1 skip the locomotive's rules (prohibitions, overhead wire), 2
  // skip the hand-route check, 4 accept a locomotive that stands in a block.
  bool IsVrijVoorLok(TLokRij* Loc, int Vlaggen);
  int GeefVrijeLengte(TLokRij* Loc, TBlok* Ander, int Vlaggen);
  int GeefVrijeLengteLok(TLokRij* Loc, int Vlaggen) { return GeefVrijeLengte(Loc, nullptr, Vlaggen); }
  int GeefVrijeLengteZonderLok() { return GeefVrijeLengte(nullptr, nullptr, 0); }
  int GeefTotaleLengte() const;
  // 255 without partner; else the number of locomotives in the pair.
  int GeefPaarBezetting() const;
  int GeefPaarTreinlengte() const;
  // 1 when a too long train may still enter (stop ban in the block or on
  // its station track), else 0.
  uint8_t GeefLengteVrijstelling() const;
  bool IsZonderLengteControle() const;
  bool IsZonderLengteToelating() const;
  // Modus 0: some exit of Van leads here; 1: and a usable route is chosen
  // and claimed for Loc; other: and a usable route exists.
  bool KiesWisselstraat(TBlok* Van, int Modus, TLokRij* Loc);
  // The exit order and chances of the entry for a train type (null: none).
  void ZetVolgKansen(TBlokHerkomst* Herkomst, const u_varfil::TFileType* Treintype);
  // The from-blocks whose trains may leave towards Naar, as ids (Modus 1)
  // or numbers, separated by ",".
  std::string GeefHerkomstenNaar(int Modus, TBlok* Van, TBlok* Naar);
  bool HeeftHerkomstNaar(TBlok* Van, TBlok* Naar);
  std::string GeefVolgendeBlokken(TBlok* Van, TBlok* Naar, bool AlleenPassend, bool MetKeren);
  // 0 allowed, 1 a block that must be free is taken, 2 too few free blocks.
  uint8_t ControleerUitrij(TBlok* Naar, TLokRij* Loc);
  std::string EersteUitrijVoorwaardeTekst();
  std::string GeefUitrijVoorwaardeTekst();
  std::string GeefSorteerSleutel(int32_t VanId, int Diepte, int Opgeteld);
  std::string GeefLengteSleutel(int32_t VanId, int Diepte, const std::string& Voorvoegsel, int Marge, int Nodig);
  bool IsVanEigenLok();
  bool IsLokFunctieVrij();
  bool IsOpstelGroepKlaar();
  bool IsPartnerLangVrij() const;
  bool HeeftPartnerBlok() const { return DynBlok != nullptr; }
  bool IsDynamischActief() const;
  // 0 without rule, 1 the rule's first block, 2 its second.
  uint8_t GeefDynRol() const;
  void VoegRichtingToe(TBlok* Blok, bool Rechts);
  // 0 when the block is not listed, 2 listed right, 3 listed left.
  uint8_t GeefRichting(const TBlok* Blok) const;
  // ==== end admission, free length and exits ============================

  // ==== Speed limits, run-on values and short/long switching ============
  // km/h; sets MaxSnelheidBron.
  int GeefMaxSnelheid();
  void GeefMaxSnelheidTekst(std::string& Tekst) const;
  // 0 minimum, 1 average, 2 maximum speed; sets MaxSnelheidBron.
  uint8_t GeefMaxSnelheidDecoder();
  // Run-on distance (mm) and time (s) for a locomotive or train type coming
  // from Van (null: any); Tekst tells which correction applied.
  void GeefDoorrijAfstand(double& Waarde, int32_t LokId, std::string& Tekst, TBlok* Van, bool Vooruit,
                          int32_t TypeId);
  void GeefDoorrijTijd(uint8_t& Seconden, int32_t LokId, std::string& Tekst, TBlok* Van, bool Vooruit,
                       int32_t TypeId);
  const TCorrDoor* ZoekDoorrijden(int32_t LokId, int32_t TypeId, std::string& Tekst, TBlok* Van) const;
  // Switches the block's short/long output for a train of Lengte cm; true
  // when the short variant was chosen.
  bool SchakelKortLang(int Lengte, bool KortToegestaan);
  bool SchakelKortLangVoorLengte(bool Kort);
  bool IsMinSnelheidVariabel() const;
  bool NegeerVertrekVertraging() const;
  bool MagKeren() const;
  // ==== end speed limits, run-on values and short/long switching ========

  // ---- Names ----
  std::string GeefNaam() const;
  std::string GeefOmschrijving() const;

  // ==== Block display (u_varrdn_blokbeeld.cpp) ==========================
  // The block's panel on the diagram. Its parent is the diagram widget: a
  // panel freed with the diagram clears this pointer, a panel still alive
  // when the block goes is freed by the block.
  QPointer<TBlokPaneel> Paneel;
  // The style index and hint of the last repaint (0..9, see ToonStatus).
  int StatusIndex = 0;
  std::string Hint;
  // Panel width in pixels (ZetBreedte), kept for a panel made later.
  int PaneelBreedte = 45;
  // The width in steps last set (ZetBreedte); -1 takes u_varia::BlokBreed.
  int BreedteTekens = -1;
  // The signal picture made by MaakSeinBeeld; the diagram owns it.
  QPointer<QWidget> SeinBeeldElement;
  int SeinBeeldSoort = -1;

  // Makes the panel on Ouder (once) and places it on the diagram's page.
  TBlokPaneel* MaakPaneel(QWidget* Ouder);
  // Repaints the block: style index, lines, caption, hint, texts; tells the
  // diagram the block changed.
  void ToonStatus();
  // The blink tick (window message 0x800): Fase 2 is the lit phase.
  void WMKnipper(intptr_t Fase);
  void StartKnipperen();
  void StartKnipperenLok();
  // Stops blinking here and in every linked block (each visited once).
  void StopKnipperen();
  void ZetKnipper(bool Aan, int32_t Id);
  // Placements: "P" page, x, y per page.
  void ZetPlaatsing(const u_varfilbaan::TFilePblk* Record);
  void ZetPlaatsingOpPagina(int Pagina, int X, int Y);
  void ZetPagina(int Pagina);
  void ToonPagina();
  void ZetBreedte(int Tekens);
  int GeefMaxX() const;
  int GeefMaxY() const;
  std::string GeefVrijeLengteTekst();
  std::string GeefRouteTekst() const;
  std::string GeefBinnenkomstTekst() const;
  void ZetTableauSchakelaar(bool Waarde);
  bool HeeftExtraWeergave() const { return Teksten && !Teksten->empty(); }
  // Toggles the mirroring of the arrows here and in every linked block
  // (each visited once).
  void SpiegelPijlen();
  void ZetModuleRichting();
  void MaakSeinBeeld(int Soort);
  // Mouse and drag and drop on the panel. Bron/Id: what the drag carries.
  // BlokMouseDown answers true when a drag of the block may start.
  bool BlokMouseDown(bool Links, bool Dubbel, bool Shift);
  bool BlokDragOver(int Bron, int32_t Id);
  void BlokDragDrop(int Bron, int32_t Id);
  // Frees a panel that is still alive (the block goes).
  void VerwijderPaneel();
  // ==== end block display ===============================================

 private:
  void BijwerkenModule();
  // Occupation: the stored-train block (this one, or the other block of the
  // station track that reaches into it), the log line of binding and
  // unbinding, the spanning of a station track, and freeing the arrows.
  TBlok* BewaarBlok() { return IsVerlengBlok() ? Verlengd : this; }
  const TBlok* BewaarBlok() const { return IsVerlengBlok() ? Verlengd : this; }
  void MeldLokWissel(TLokRij* Loc, bool Bezet);
  void KoppelVerlengd(int NieuweLengte);
  void ZetVerlengd(TBlok* Blok);
  void PijlenVrij();
  bool NetwerkVoorwaarde() const;
  void StuurLokNetwerk(TLokRij* Loc);
  bool IsGekoppeldIn(const TGekoppeldItem& Item, bool Diep, std::vector<const TBlok*>& Bezocht) const;
};

// Orders two exits by their chance: -1, 0 or 1.
int VergelijkKans(const TBlokUitgang* A, const TBlokUitgang* B);

// Every block forgets a run record that is about to be freed (TBlok::VergeetLok).
void BlokkenVergeetLok(TLokRij* Loc);

// Model-car databases: the two service marks of a block from the settings.
void ZetWdqMarkeringen(TBlok* Blok);
// Block-card links of a route (block-controlled systems).
void MaakBlokkaartLinks(TBlokUitgang* Uitgang, const std::string& Tekst, int Route, int Kaart);
// Frees the routes and the block-card links of an exit.
void VerwijderUitgang(TBlokUitgang* Uitgang);
// The blocks that use a logical action for a speed limit or a switch-off
// (created on demand; a block takes itself out when it goes).
std::vector<TBlok*>& GeefActieBlokken(const u_varfil::TFileAclo* Actie);

}  // namespace u_varrdn
