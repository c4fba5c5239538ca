#pragma once
// The host of the run-time model: it owns the model's lists (the blocks,
// detectors, decoders, run records and the other lists of u_varrdn::TMdiModel),
// the block pairs, the shared turnouts, the block-connection name lists and
// the learned braking records; it builds the block side of the model, its
// feedback modules, occupancy points and accessory decoders and wires it all
// after a load, serves the turnouts' timers, answers the lookups over it and
// is what the model and the engine ask through u_varrdn::f_mdi.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "u_prcfil.h"
#include "u_tick.h"
#include "u_varrdn.h"

class QWidget;

namespace u_besturingsloop { class TBesturingsloop; }
namespace u_centralelink { enum class TPoort; }
namespace u_centralestappen { class TCentraleOpdrachten; }
namespace u_handregelaars { class THandregelaars; }
namespace u_meldingen { class TMeldingen; }
namespace u_cyclusstappen { class TCyclusStappen; }
namespace u_modelopbouw { class TOpbouwOmgeving; }
namespace u_loopstatistiek { class TLoopstatistiek; }
namespace u_rijmodus { class TRijmodus; }
namespace u_varfil { struct TFileOpst; }
namespace u_varfilbaan { struct TFileWstr; }
namespace u_varfilsnel { struct TFileSnel; }
namespace Wissels { class TWisselBasis; class TWissel; }
namespace u_hoofdtimers { class THoofdtimers; }
namespace u_simulatie { class TSimulatie; }
namespace u_loopstand { class TLoopstand; }
namespace u_lokrijen { class TLokRijen; }
namespace u_netwerkclient { class TNetwerkClient; }
namespace u_infodienst { class TInfoDienst; }
namespace u_kruising { class TKruisingBerichten; }
namespace u_logica { class TLogischeActies; }
namespace u_parallel { class TParallelUitvoer; }
namespace u_seinstanden { class TSeinstanden; }
namespace u_tableaus { class TExterneTableaus; }
namespace u_treinroutes { class TTreinroutes; }

namespace u_modelhouder {

// What the host passes on to the program around the model: the main window's
// side of it answers these, from the windows, the control run, the station
// link and the network.
class TModelOmgeving {
 public:
  virtual ~TModelOmgeving() = default;
  // The braking records changed: the information window and the diagram
  // show them anew.
  virtual void VernieuwInfo() = 0;
  virtual void TekenBaanoverzichtBij() = 0;
  // The name lists were built anew: the route editors that offer them
  // refresh their choices.
  virtual void MeldNamenLijstenBijgewerkt() = 0;
  // What the model asks of the program around it: each is the question of
  // u_varrdn::TMdiModel of the same name, which says what it asks.
  virtual void ZetStatusPaneel(int Paneel, const std::string& Tekst) = 0;
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) = 0;
  virtual bool IsOpstartFaseActief() = 0;
  virtual bool IsNetwerkActiefGekozen() = 0;
  virtual int KlokMinutenTot(int Minuut) = 0;
  virtual bool KlokWisAlsZelfdeMinuut(std::string& Minuut) = 0;
  virtual void VergeetLokRij(u_lok::TLokRij* Lok) = 0;
  virtual void MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) = 0;
  virtual void ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht) = 0;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  virtual void BlokGewijzigd(u_varrdn::TBlok* Blok) = 0;
  virtual int GeefBaanoverzichtPagina() = 0;
  virtual void KiesBaanoverzichtPagina(int Pagina) = 0;
  virtual void VerversRijwindowVan(u_lok::TLokRij* Lok) = 0;
  virtual void SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) = 0;
  virtual void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) = 0;
  virtual bool IsVerbonden() = 0;
  virtual void VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                                uint8_t Aantal) = 0;
  virtual u_bnvar::TLijnen* ZoekLijn(int Nummer) = 0;
  virtual ::Wissels::TPijl* ZoekPijl(int Nummer) = 0;
  virtual ::Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) = 0;
  virtual ::Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) = 0;
  virtual ::Wissels::TWissel* ZoekWissel(int Nummer) = 0;
  virtual ::Wissels::TOntkoppel* ZoekOntkoppel(int Nummer) = 0;
  virtual ::Wissels::TSein* ZoekSeinBesturing(int Nummer, uint8_t Modus) = 0;
  virtual ::Wissels::TWissel* ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) = 0;
  virtual ::Wissels::TWissel* ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) = 0;
  virtual ::Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) = 0;
  virtual bool IsNoodstop() = 0;
  virtual void ControleerNoodstopKnop(int Nummer) = 0;
  virtual bool LokInBewerking(int32_t LokId) = 0;
  virtual bool TypeInBewerking(int32_t TypeId) = 0;
  virtual u_lok::TLokRij* GeefRijvensterLok() = 0;
  virtual bool HeeftVasteTreinroute(u_lok::TLokRij* Lok) = 0;
  virtual bool MagVolgendBlokKiezen(u_lok::TLokRij* Lok) = 0;
  virtual void ZetBestemming(u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) = 0;
  virtual void ZetDoorrijdenNaarBestemming(u_lok::TLokRij* Lok) = 0;
  virtual void VerversLokOverzicht(u_lok::TLokRij* Rij) = 0;
  virtual void ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) = 0;
  virtual void ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) = 0;
  virtual std::string GeefBaanoverzichtLijst(int Nummer) = 0;
  virtual QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) = 0;
  virtual ::Wissels::TWisselBasis* ZoekSchakelElement(int Nummer) = 0;
  virtual bool IsGeenGeluid() = 0;
  virtual bool IsGeenRook() = 0;
  virtual bool IsTreinVolgen() = 0;
  virtual bool IsNietsVerbergen() = 0;
  virtual void SchrijfTestLog(const std::string& Tekst) = 0;
  virtual bool IsBezetmeldpuntBezet(int Nummer) = 0;
  virtual void ZetBezetmeldpunt(int Nummer, bool Bezet) = 0;
  virtual void BlokStopKnipperen(u_varrdn::TBlok* Blok) = 0;
  virtual bool HeeftLogischeActies() = 0;
  virtual uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute,
                                               int Modus, u_varrdn::TBlok* Blok) = 0;
};

class TModelHouder : public u_varrdn::TMdiModel {
 public:
  // Without surroundings (a test) every question gets the bare model's answer.
  explicit TModelHouder(TModelOmgeving* Omgeving = nullptr);
  ~TModelHouder() override;

  TModelOmgeving* Omgeving() const { return omgeving_; }
  // Its owner hands it other surroundings (none: the bare model's answers).
  void ZetOmgeving(TModelOmgeving* Omgeving) { omgeving_ = Omgeving; }
  using TMdiModel::VrijgevenModelLijsten;

  // The questions that are not the model's own go to the surroundings, or
  // to the program's parts it reaches directly (Delen).
  void ZetStatusPaneel(int Paneel, const std::string& Tekst) override;
  void TelMelding(bool RijMelding) override;
  void TelWisselOpdracht() override;
  void TelLocOpdracht() override;
  bool IsCommunicatieAan() override;
  void VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) override;
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) override;
  void WisselNoodstop() override;
  void VraagNoodstop(bool Aan) override;
  bool IsNietRijden() override;
  bool IsGeheelAutomatisch() override;
  bool IsVolgensBestemming() override;
  bool IsNegeerStopTijden() override;
  bool IsNaarOpstelblokken() override;
  int GeefRijdendeTreinen() override;
  int GeefTeVerwerkenOpdrachten() override;
  bool IsOpstartFaseActief() override;
  bool IsNetwerkActiefGekozen() override;
  void MeldBlokVrij(u_varrdn::TBlok* Blok) override;
  int KlokMinutenTot(int Minuut) override;
  bool KlokWisAlsZelfdeMinuut(std::string& Minuut) override;
  void VergeetLokRij(u_lok::TLokRij* Lok) override;
  void MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) override;
  void VoegMeldingToe(const std::string& Tekst) override;
  void MeldStilstaandeLok(u_lok::TLokRij* Lok) override;
  void ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht) override;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  void BlokGewijzigd(u_varrdn::TBlok* Blok) override;
  int GeefBaanoverzichtPagina() override;
  void KiesBaanoverzichtPagina(int Pagina) override;
  void VerversRijwindowVan(u_lok::TLokRij* Lok) override;
  void SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) override;
  void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) override;
  bool IsVerbonden() override;
  void VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting, uint8_t Aantal) override;
  u_bnvar::TLijnen* ZoekLijn(int Nummer) override;
  ::Wissels::TPijl* ZoekPijl(int Nummer) override;
  ::Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) override;
  ::Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) override;
  ::Wissels::TWissel* ZoekWissel(int Nummer) override;
  ::Wissels::TOntkoppel* ZoekOntkoppel(int Nummer) override;
  ::Wissels::TSein* ZoekSeinBesturing(int Nummer, uint8_t Modus) override;
  ::Wissels::TWissel* ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  ::Wissels::TWissel* ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  ::Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  void com_digitaalAlgTekst(int Soort, const std::string& Tekst) override;
  bool IsNoodstop() override;
  void DinZetBlokLicht(uint16_t Blok, uint8_t Soort) override;
  void DinZetBlokUit(uint16_t Blok, uint8_t Soort) override;
  void DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit, bool Licht,
                    const std::string& Functies, uint8_t Extra) override;
  void DinBlokPolling(uint16_t Kaart, bool Gelijk) override;
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override;
  void EPLeesEvents(const std::string& Adressen) override;
  void MassothLocOpdracht(uint16_t Adres, bool Claim) override;
  bool KoppelHandregelaar(u_varfil::TFileHand* Regelaar, u_lok::TLokRij* Lok, bool Controleer) override;
  bool HeeftSimulatieMelding(u_lok::TLokRij* Lok) override;
  void ControleerNoodstopKnop(int Nummer) override;
  bool IsNetwerkPcActief() override;
  void VerwijderClaims(int32_t LokId) override;
  void VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool HccmPauze) override;
  bool StandHerstellen() override;
  void SorteerLokken(u_lok::TLokRij* Rij) override;
  void BijwerkenTreintypeLokken(u_varfil::TFileType* Type) override;
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan) override;
  void PostTreintypeGewijzigd() override;
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) override;
  bool LokInBewerking(int32_t LokId) override;
  bool TypeInBewerking(int32_t TypeId) override;
  u_lok::TLokRij* GeefRijvensterLok() override;
  bool HeeftVasteTreinroute(u_lok::TLokRij* Lok) override;
  bool MagVolgendBlokKiezen(u_lok::TLokRij* Lok) override;
  void ZetBestemming(u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) override;
  void ZetDoorrijdenNaarBestemming(u_lok::TLokRij* Lok) override;
  void VerversLokOverzicht(u_lok::TLokRij* Rij) override;
  void ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) override;
  void ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) override;
  std::string GeefBaanoverzichtLijst(int Nummer) override;
  QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) override;
  void ZetSeinVolgendBlok(::Wissels::TSein* Sein, u_varrdn::TBlok* Blok) override;
  void VerwerkTableauBlok(u_varrdn::TBlok* Blok, bool Bezet) override;
  bool IsTableauBlokVast(u_varrdn::TExternTableau* Tableau, u_varrdn::TBlok* Blok, u_lok::TLokRij* Lok,
                         int Modus) override;
  bool IsTableauActiefBuitenEersteModus(u_varrdn::TExternTableau* Tableau) override;
  bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) override;
  bool MagVasteRouteRijden(u_lok::TLokRij* Rij, u_varfil::TFileDvhe* Route) override;
  void BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij* Rij) override;
  void VerwijderVasteRouteBlokken(int32_t RouteId) override;
  void StuurVasteRouteStap(int Nummer, uint16_t Adres, int Vlag) override;
  void ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) override;
  ::Wissels::TWisselBasis* ZoekSchakelElement(int Nummer) override;
  std::string GeefInfoBezetmeldpunten(u_varrdn::TBlok* Blok, uint8_t Soort) override;
  bool IsKruisingWissel(::Wissels::TWissel* Wissel) override;
  bool IsKruisingVerbonden() override;
  void StuurNaarKruising(int Code, int Nummer) override;
  bool HeeftInfoPoort() override;
  void StuurLokStand(int Soort, u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) override;
  bool IsGeenGeluid() override;
  bool IsGeenRook() override;
  bool IsTreinVolgen() override;
  bool IsNietsVerbergen() override;
  // The loco editor's speed test (set by its maker): true while a test
  // drive runs, with its step and direction (1 forward). Block cards with
  // their test flag drive at it; without one the bare model's answer.
  std::function<bool(uint8_t& Stap, uint8_t& Richting)> TestRit;
  bool GeefTestRit(uint8_t& Stap, uint8_t& Richting) override;
  void SchrijfTestLog(const std::string& Tekst) override;
  bool IsBezetmeldpuntBezet(int Nummer) override;
  void ZetBezetmeldpunt(int Nummer, bool Bezet) override;
  void BlokStopKnipperen(u_varrdn::TBlok* Blok) override;
  bool HeeftLogischeActies() override;
  uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute, int Modus,
                                       u_varrdn::TBlok* Blok) override;

  // ---- Lookups over the model's lists: the first match, or nil (false).
  // The first accessory decoder of kind Soort (below 0 never) whose output
  // range holds Adres.
  u_varrdn::TWisselDec* ZoekWisselDecoder(int Soort, int Adres) const;
  // The cab-car record (table STUU) with that address.
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) const;
  bool IsBlokInModel(const u_varrdn::TBlok* Blok) const;
  // The numbers of the blocks of the signal controls of that signal, ", "-joined.
  void GeefSeinBlokken(const ::Wissels::TWisselBasis* Element, std::string& Tekst) const;
  // An active locomotive claims the report as a detector it missed (WDQ).
  bool IsGemistPunt(u_varrdn::TBezet* Punt);
  bool ControleerGemisteMelders(u_varrdn::TBezet* Punt) override { return IsGemistPunt(Punt); }
  // The shortest train length of the active locomotives, counted once a cycle tick.
  int GeefKleinsteTreinlengte() override;
  int KleinsteTreinlengte = 9999;
  int64_t KleinsteTreinlengteTijd = u_tick::kNietGewapend;
  // Kept in WachtendeDecoders, the list the cycle follows up.
  void VoegVolgDecoderToe(u_varrdn::TWisselDec* Decoder) override;

  // ---- The block side of the build, from the block and layout files of the
  // open database. What cannot be built is reported and left out.
  // The blocks with their placings, properties, partners and checks.
  void Aanmaken_Blokken();
  // The exits and follow rules, the entries and the exit conditions.
  void LeesBlokRegels();
  void LeesBinnenkomsten();
  void LeesUitrijVoorwaarden();
  void ZetWdqBlokken();
  // The diagram's lines, hand route points, turntables and arrows of the
  // blocks, as the layout file links them.
  void LeesBlokLijnen();
  // The routes between blocks (hand routes go to the surroundings); a route
  // that cannot be read is reported and the others are kept.
  void LeesWisselstraten();
  // The detectors that also make a block occupied, by block id, as the block
  // file gives them (kept for the build of the occupancy points).
  std::vector<std::pair<int32_t, std::string>> BlokBezetBij;
  // An entry names a virtual point ("Rijden...").
  bool VirtuelePuntenGebruikt = false;

  // ---- Feedback modules, occupancy points and accessory decoders
  // (u_modelhouder_bezet.cpp) ----
  // Builds them from the digital parts (BZTM), then the occupancy points with
  // their modules, descriptions, ghost checks and links to the blocks, the
  // hand controllers and the diagram.
  void Aanmaken_Bezetmelders();
  // The port an accessory decoder of this kind code is driven through; false
  // when none fits the command station.
  bool KiesDecoderPoort(const std::string& Code, u_centralelink::TPoort& Poort);
  uint8_t MaxModuleAantal = 0;
  uint32_t DinamoBlokkaarten = 0;
  std::string DecoderSoortenInGebruik;
  uint8_t MotorolaAdresCorrectie = 0;
  // The highest HSI-88 module reported since the last start or emergency
  // stop, and since the model was built.
  uint8_t HsiHoogsteModule = 0;
  uint8_t HsiHoogsteModuleOoit = 0;
  // False while HSI-88 modules are in use and not every module reported
  // before the last emergency-stop switch has reported again since.
  bool IsHsi88Bijgewerkt() const;
  // The HSI-88 interface's module, while one exists.
  u_varrdn::TBezetmelder* HsiModule = nullptr;
  // A run record that leaves the active locos is forgotten by every feedback
  // module (block systems only).
  void WisLokUitBezetmelders(u_lok::TLokRij* Rij);

  // ---- Block pairs (u_modelhouder_koppelen.cpp) ----
  // A pair of the block file's BLOM records: from block, to block, flag.
  struct TBlokPaar {
    int32_t Van = 0;
    int32_t Naar = 0;
    bool Vlag = false;
  };
  std::vector<TBlokPaar> BlokParen;    // every kind but "V"
  std::vector<TBlokPaar> BlokParenV;   // kind "V" (train databases)
  // Reads the block pairs (block system or WDQ database only); a WDQ
  // database hands its "V" pairs to the blocks themselves.
  void AanmakenBlokParen();
  bool IsBlokPaarVastgelegd(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) override;
  int GeefBlokPaarSoort(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) override;

  // ---- Two-direction groups and station tracks (u_modelhouder_groepen.cpp) ----
  // Builds a group for every group number of the blocks (only when there are
  // signal controls to follow it).
  void MaakTweeRichtingsGroepen();
  // Builds the group of the chain through StartBlok.
  void MaakTweeRichtingsGroep(u_varrdn::TBlok* StartBlok);
  // Collects the chain of same-numbered blocks: from Blok on, after Vorig.
  // Without Vorig it first walks to one end of the chain; nothing is
  // collected when the chain is broken or runs in a circle.
  void VolgTweeRichtingsKeten(std::vector<u_varrdn::TBlok*>& Keten, u_varrdn::TBlok* Vorig, u_varrdn::TBlok* Blok);
  // Links the blocks of every station track and reports faulty ones.
  void ControleerStationsSporen();

  // ---- Settings handed to the model's elements (u_modelhouder_koppelen.cpp) ----
  // Turnouts shared with another PC or the WDQ companion, by the decimal
  // text of their network id.
  std::multimap<std::string, ::Wissels::TWissel*> GedeeldeWissels;
  // Hands "zetwis", "wissellater", "rusttijd", "wisrusthand" and "terugdef"
  // to every turnout and collects the shared ones.
  void ZetWisselInstellingen();
  // Every signal of a signal control takes "seinvertrekbij0".
  void ZetSeinVertrekInstelling();
  // The end of the start phase (Vlag) or its start: every turnout that is
  // not a shared crossing of another PC (network role 2) drops its
  // reservation, and while WisselsVrijMaken is set, as it is when Vlag is
  // off, arrival order alone counts. Answers WisselsVrijMaken.
  bool MaakWisselsVrij(bool Vlag);
  // Every active loco works out its step speeds again.
  void HerberekenSnelheden();
  // The first siding group built from Record reads it again.
  void BijwerkenBlokgroep(u_varfil::TFileOpst* Record);
  // Every siding group brings itself up to date (scans its shadow blocks).
  void BijwerkenBlokgroepen();
  // WDQ database: every block sets its two service marks.
  void BijwerkenWdqBlokken();
  // A signal that goes leaves the lists of every occupancy point.
  void VerwijderSeinUitDetectoren(::Wissels::TSein* Sein) override;

  // ---- The turnouts' rest and return timers (u_modelhouder_koppelen.cpp) ----
  // Control cycle: every 500 ms the turnouts serve their timers (all of them
  // with a general rest time, else those with one of their own). The start
  // of a run clears the moment, so that its first cycle serves them.
  int64_t WisselTijdControle = 0;
  void VerwerkWisselTijden();

  // ---- The block-connection name lists offered by the route editors
  // (u_modelhouder_koppelen.cpp) ----
  u_prcfil::TVanViaNaarLijst VanViaNaarLijst;
  u_prcfil::TVanNaarLijst VanNaarLijst, VanNaarLijst2;
  bool NamenLijstenOud = false;
  // Out of date, the lists are built anew at once.
  void ZetNamenLijstenOud(bool Oud);
  // Empties the lists (not without blocks) and, Opnieuw, builds them again.
  void BouwNamenLijsten(bool Opnieuw);

  // ---- Learned braking records (u_modelhouder_remgegevens.cpp) ----
  std::vector<std::unique_ptr<u_varfilsnel::TFileSnel>> Remgegevens;
  // "Snel.dba" could not be read to its end: Remgegevens holds part of it.
  bool RemgegevensOnvolledig = false;
  // Reads "Snel.dba" into Remgegevens. A line that cannot be read is skipped
  // and reported; when the file itself cannot be read on, the list is marked
  // incomplete so that it is never written back.
  void LeesRemgegevens();
  // Writes Remgegevens to "Snel.dba" of the folder Map (empty: the database
  // folder). Leaves the file as it is when the list is incomplete; false then
  // and when writing failed.
  bool SchrijfRemgegevens(const std::string& Map = {});
  // The braking record of a key; with Forceer created when missing, without
  // it nil also while the command station is not connected.
  u_varfilsnel::TFileSnel* ZoekRemgegeven(const std::string& Sleutel, bool Forceer);
  // The braking record of Sleutel: none without a connected command station
  // unless Forceer; with Extra the key becomes Sleutel + "~" + Extra (a record
  // stored under Sleutel alone takes that key), without it "~v" is added
  // unless the key ends in "~v" or "~a"; made when missing and Aanmaken (step
  // Soort). Its LaatStap is cleared.
  u_varfilsnel::TFileSnel* ZoekRemgegeven(const std::string& Sleutel, bool Forceer, bool Aanmaken, uint8_t Soort,
                                          const std::string& Extra) override;
  // Forgets ("L" loco, "B" block, "V" both) or resets ("A" block, "Z" both)
  // the braking records of a loco and/or block; 0 matches an empty item.
  void WisRemgegevens(char Modus, int Lok, int Blok);

  // ---- Teardown (u_modelhouder.cpp) ----
  // The run values the database records hold for the running model: a hand
  // controller drives no loco and is set up anew, monitoring checks and the
  // train types' active locos start afresh (the logical actions clear their
  // own: u_logica::TLogischeActies::WisLooptijd).
  void WisDatabaseLooptijd();

  // ---- The parts of the program the model reaches directly: the main
  // window sets each once it made it and clears them when it goes; while one
  // is nil (a model in a test) the bare model's answer is given. ----
  struct TDelen {
    // The command station: the reports' general texts, the model's commands
    // to the station, the hand controllers.
    u_meldingen::TMeldingen* Meldingen = nullptr;
    u_centralestappen::TCentraleOpdrachten* CentraleOpdrachten = nullptr;
    u_handregelaars::THandregelaars* Handregelaars = nullptr;
    // The run: delayed jobs and the emergency stop's switch, the counts, the
    // cycle's steps (freed and numbered blocks, the running trains), the
    // run's mode and the operator's messages.
    u_besturingsloop::TBesturingsloop* Besturingsloop = nullptr;
    u_loopstatistiek::TLoopstatistiek* Statistiek = nullptr;
    u_cyclusstappen::TCyclusStappen* Cyclusstappen = nullptr;
    const u_rijmodus::TRijmodus* Rijmodus = nullptr;
    u_hoofdtimers::THoofdtimers* Hoofdtimers = nullptr;
    // The simulated reports, the run state, the active-loco list, the
    // network client.
    u_simulatie::TSimulatie* Simulatie = nullptr;
    u_loopstand::TLoopstand* Loopstand = nullptr;
    u_lokrijen::TLokRijen* LokRijen = nullptr;
    u_netwerkclient::TNetwerkClient* NetwerkClient = nullptr;
    // The layout overview's neighbours: signal aspects, panels, parallel-port
    // cards, train routes, the logical actions' pulses, the crossing link,
    // the info service.
    u_seinstanden::TSeinstanden* Seinstanden = nullptr;
    u_tableaus::TExterneTableaus* Tableaus = nullptr;
    u_parallel::TParallelUitvoer* Parallel = nullptr;
    u_treinroutes::TTreinroutes* Treinroutes = nullptr;
    u_logica::TLogischeActies* Logica = nullptr;
    u_kruising::TKruisingBerichten* Kruising = nullptr;
    u_infodienst::TInfoDienst* Infodienst = nullptr;
  };
  TDelen Delen;

  // ---- Building the run-time model (u_modelhouder_opbouw.cpp); what the
  // build asks of the windows, the diagram and the station goes to the
  // build's surroundings (none: the bare model is built) ----
  void ZetOpbouwOmgeving(u_modelopbouw::TOpbouwOmgeving* Omgeving) { opbouw_ = Omgeving; }
  // The whole block side of the model, in its fixed order. The unknown
  // detector references are reported at the end, also after an exception
  // (which then passes on).
  void Aanmaken_Blokgegevens();
  // In test mode: the layout file holds more than its heading.
  bool BaanMeerDanKop = false;
  // The block belongs to a siding group.
  bool IsBlokInBlokgroep(const u_varrdn::TBlok* Blok) const;

 private:
  void KoppelBlokkenNaOpbouw();
  void MeldOnbekendeBezetmeldpunten();
  u_modelopbouw::TOpbouwOmgeving* opbouw_ = nullptr;
  TModelOmgeving* omgeving_;
};

// Reads one table of the block or layout file: runs Lees until it answers
// false (the reader closes its file at the end); on an error the file is
// closed and the error passes on. The file is closed first: a reader that
// stopped early elsewhere must not leave it half read.
template <class FOpen, class FLees, class FDoe>
void LeesTabel(void (*Sluit)(), FOpen Open, FLees Lees, FDoe Doe) {
  Sluit();
  Open();
  try {
    while (Lees()) Doe();
  } catch (...) {
    Sluit();
    throw;
  }
}

// The owner of a model host. Its own code reaches the model's lists and
// services by their names, as members of the owner.
class TModelEigenaar {
 public:
  explicit TModelEigenaar(TModelOmgeving* Omgeving) : houder_(std::make_unique<TModelHouder>(Omgeving)) {}
  virtual ~TModelEigenaar() = default;
  TModelEigenaar(const TModelEigenaar&) = delete;
  TModelEigenaar& operator=(const TModelEigenaar&) = delete;

  TModelHouder& Model() { return *houder_; }
  const TModelHouder& Model() const { return *houder_; }

 private:
  std::unique_ptr<TModelHouder> houder_;

 public:
  decltype(u_varrdn::TMdiModel::Blokken)& Blokken = houder_->Blokken;
  decltype(u_varrdn::TMdiModel::Bezetmelders)& Bezetmelders = houder_->Bezetmelders;
  decltype(u_varrdn::TMdiModel::Bezetmeldpunten)& Bezetmeldpunten = houder_->Bezetmeldpunten;
  decltype(u_varrdn::TMdiModel::WisselDecoders)& WisselDecoders = houder_->WisselDecoders;
  decltype(u_varrdn::TMdiModel::ParallelDecoders)& ParallelDecoders = houder_->ParallelDecoders;
  decltype(u_varrdn::TMdiModel::EersteBezetNr)& EersteBezetNr = houder_->EersteBezetNr;
  decltype(u_varrdn::TMdiModel::HsiBezetBasis)& HsiBezetBasis = houder_->HsiBezetBasis;
  decltype(u_varrdn::TMdiModel::Hsi88Actief)& Hsi88Actief = houder_->Hsi88Actief;
  decltype(u_varrdn::TMdiModel::OnbekendeBezetmeldpunten)& OnbekendeBezetmeldpunten = houder_->OnbekendeBezetmeldpunten;
  decltype(u_varrdn::TMdiModel::BedieningGeblokkeerd)& BedieningGeblokkeerd = houder_->BedieningGeblokkeerd;
  decltype(u_varrdn::TMdiModel::LokRijen)& LokRijen = houder_->LokRijen;
  decltype(u_varrdn::TMdiModel::WisselOpdrachten)& WisselOpdrachten = houder_->WisselOpdrachten;
  decltype(u_varrdn::TMdiModel::ActieveDecoder)& ActieveDecoder = houder_->ActieveDecoder;
  decltype(u_varrdn::TMdiModel::OpdrachtVolgnummer)& OpdrachtVolgnummer = houder_->OpdrachtVolgnummer;
  decltype(u_varrdn::TMdiModel::TeVerwerkenAantal)& TeVerwerkenAantal = houder_->TeVerwerkenAantal;
  decltype(u_varrdn::TMdiModel::EersteOpdrachtBezig)& EersteOpdrachtBezig = houder_->EersteOpdrachtBezig;
  decltype(u_varrdn::TMdiModel::WisselsVrijMaken)& WisselsVrijMaken = houder_->WisselsVrijMaken;
  decltype(u_varrdn::TMdiModel::InitNaOpbouw)& InitNaOpbouw = houder_->InitNaOpbouw;
  decltype(u_varrdn::TMdiModel::InitNaLaden)& InitNaLaden = houder_->InitNaLaden;
  decltype(u_varrdn::TMdiModel::VernieuwIoKaarten)& VernieuwIoKaarten = houder_->VernieuwIoKaarten;
  decltype(u_varrdn::TMdiModel::VernieuwLatchKaarten)& VernieuwLatchKaarten = houder_->VernieuwLatchKaarten;
  decltype(u_varrdn::TMdiModel::WachtendeDecoders)& WachtendeDecoders = houder_->WachtendeDecoders;
  decltype(u_varrdn::TMdiModel::HeeftMarklinDraaischijf)& HeeftMarklinDraaischijf = houder_->HeeftMarklinDraaischijf;
  decltype(u_varrdn::TMdiModel::CentraleKoppeling)& CentraleKoppeling = houder_->CentraleKoppeling;
  decltype(u_varrdn::TMdiModel::VrijgaveWisselstraten)& VrijgaveWisselstraten = houder_->VrijgaveWisselstraten;
  decltype(u_varrdn::TMdiModel::Acties)& Acties = houder_->Acties;
  decltype(u_varrdn::TMdiModel::TijdActies)& TijdActies = houder_->TijdActies;
  decltype(u_varrdn::TMdiModel::Blokgroepen)& Blokgroepen = houder_->Blokgroepen;
  decltype(u_varrdn::TMdiModel::ExterneTableaus)& ExterneTableaus = houder_->ExterneTableaus;
  decltype(u_varrdn::TMdiModel::StartLokken)& StartLokken = houder_->StartLokken;
  decltype(u_varrdn::TMdiModel::LogischeKoppelingen)& LogischeKoppelingen = houder_->LogischeKoppelingen;
  decltype(u_varrdn::TMdiModel::Wissels)& Wissels = houder_->Wissels;
  decltype(u_varrdn::TMdiModel::Ontkoppelrails)& Ontkoppelrails = houder_->Ontkoppelrails;
  decltype(u_varrdn::TMdiModel::WisselsEigenRusttijd)& WisselsEigenRusttijd = houder_->WisselsEigenRusttijd;
  decltype(u_varrdn::TMdiModel::SeinBesturingen)& SeinBesturingen = houder_->SeinBesturingen;
  decltype(u_varrdn::TMdiModel::TweeRichtingsGroepen)& TweeRichtingsGroepen = houder_->TweeRichtingsGroepen;
  decltype(u_varrdn::TMdiModel::AlgemeneVarRoutes)& AlgemeneVarRoutes = houder_->AlgemeneVarRoutes;
  decltype(u_varrdn::TMdiModel::OmgekeerdeVarRoutes)& OmgekeerdeVarRoutes = houder_->OmgekeerdeVarRoutes;
  decltype(u_varrdn::TMdiModel::OpstelVarRoutes)& OpstelVarRoutes = houder_->OpstelVarRoutes;
  decltype(u_varrdn::TMdiModel::UitgeschakeldeVarRoutes)& UitgeschakeldeVarRoutes = houder_->UitgeschakeldeVarRoutes;
  decltype(u_varrdn::TMdiModel::VasteRouteBlokken)& VasteRouteBlokken = houder_->VasteRouteBlokken;
  decltype(u_varrdn::TMdiModel::VerhoogdeVoorrang)& VerhoogdeVoorrang = houder_->VerhoogdeVoorrang;
  decltype(u_varrdn::TMdiModel::WijzigendeLok)& WijzigendeLok = houder_->WijzigendeLok;
  decltype(u_varrdn::TMdiModel::SimulatieMeldingen)& SimulatieMeldingen = houder_->SimulatieMeldingen;
  decltype(u_varrdn::TMdiModel::TestMeldingActief)& TestMeldingActief = houder_->TestMeldingActief;
  decltype(u_varrdn::TMdiModel::BlokDropBezig)& BlokDropBezig = houder_->BlokDropBezig;
  decltype(TModelHouder::BlokParen)& BlokParen = houder_->BlokParen;
  decltype(TModelHouder::BlokParenV)& BlokParenV = houder_->BlokParenV;
  decltype(TModelHouder::GedeeldeWissels)& GedeeldeWissels = houder_->GedeeldeWissels;
  decltype(TModelHouder::Remgegevens)& Remgegevens = houder_->Remgegevens;
  decltype(TModelHouder::RemgegevensOnvolledig)& RemgegevensOnvolledig = houder_->RemgegevensOnvolledig;
  decltype(TModelHouder::MaxModuleAantal)& MaxModuleAantal = houder_->MaxModuleAantal;
  decltype(TModelHouder::VanViaNaarLijst)& VanViaNaarLijst = houder_->VanViaNaarLijst;
  decltype(TModelHouder::VanNaarLijst)& VanNaarLijst = houder_->VanNaarLijst;
  decltype(TModelHouder::VanNaarLijst2)& VanNaarLijst2 = houder_->VanNaarLijst2;
  decltype(TModelHouder::NamenLijstenOud)& NamenLijstenOud = houder_->NamenLijstenOud;
  decltype(TModelHouder::DinamoBlokkaarten)& DinamoBlokkaarten = houder_->DinamoBlokkaarten;
  decltype(TModelHouder::DecoderSoortenInGebruik)& DecoderSoortenInGebruik = houder_->DecoderSoortenInGebruik;
  decltype(TModelHouder::MotorolaAdresCorrectie)& MotorolaAdresCorrectie = houder_->MotorolaAdresCorrectie;
  decltype(TModelHouder::HsiHoogsteModule)& HsiHoogsteModule = houder_->HsiHoogsteModule;
  decltype(TModelHouder::HsiHoogsteModuleOoit)& HsiHoogsteModuleOoit = houder_->HsiHoogsteModuleOoit;
  decltype(TModelHouder::HsiModule)& HsiModule = houder_->HsiModule;

  void BlokkenCyclus() { houder_->BlokkenCyclus(); }
  void ToonBlokStatussen() { houder_->ToonBlokStatussen(); }
  int EersteBlokZonderType() const { return houder_->EersteBlokZonderType(); }
  bool HeeftNetwerkBlok() const { return houder_->HeeftNetwerkBlok(); }
  void ZetBezetStatusBijStart(const std::string& Punten, bool Bezet) { houder_->ZetBezetStatusBijStart(Punten, Bezet); }
  void InitBlokkaarten() { houder_->InitBlokkaarten(); }
  void HerstartBezetmelders() { houder_->HerstartBezetmelders(); }
  void ZetParallelleUitgangenUit() { houder_->ZetParallelleUitgangenUit(); }
  int GeefBezetOffset(int Nummer) const { return houder_->GeefBezetOffset(Nummer); }
  u_varrdn::TBezet* GeefBezet(int Nummer, const std::string& Context = {}) {
    return houder_->GeefBezet(Nummer, Context);
  }
  u_varrdn::TBezet* BezetVanNummer(int Nummer) const { return houder_->BezetVanNummer(Nummer); }
  u_varrdn::TBlok* ZoekBlok(int32_t Id) const { return houder_->ZoekBlok(Id); }
  u_varrdn::TBezetmelder* ZoekBezetmelder(int Nummer, int Soort) const {
    return houder_->ZoekBezetmelder(Nummer, Soort);
  }
  void VerwerkWisselOpdrachten() { houder_->VerwerkWisselOpdrachten(); }
  void ZetTeVerwerken(uint16_t Aantal) { houder_->ZetTeVerwerken(Aantal); }
  void VernieuwWisseldecoders(bool Geforceerd) { houder_->VernieuwWisseldecoders(Geforceerd); }
  void VerwerkWisselstraatVrijgaven() { houder_->VerwerkWisselstraatVrijgaven(); }
  void VerwijderVrijgaveWisselstraat(u_varrdn::TVrijgevenWisselstraat* Vrijgave, u_lok::TLokRij* Behalve) {
    houder_->VerwijderVrijgaveWisselstraat(Vrijgave, Behalve);
  }
  bool IsEchtePoort() const { return houder_->IsEchtePoort(); }
  void VrijgavenVergeetLok(u_lok::TLokRij* Loc) { houder_->VrijgavenVergeetLok(Loc); }
  bool MagLokWijzigen(int32_t LokId) const { return houder_->MagLokWijzigen(LokId); }
  void ZetWijzigendeLok(int32_t LokId) { houder_->ZetWijzigendeLok(LokId); }
  void VrijgevenModelLijsten() { houder_->VrijgevenModelLijsten(); }
  int GeefAantalTeVerwerken() { return houder_->GeefAantalTeVerwerken(); }
  u_lok::TLokRij* ZoekLok(int32_t LokId) { return houder_->ZoekLok(LokId); }
  std::vector<std::string> WerkAlternatievenUit(const std::string& Tekst) {
    return houder_->WerkAlternatievenUit(Tekst);
  }
  void LeesRemgegevens() { houder_->LeesRemgegevens(); }
  bool SchrijfRemgegevens(const std::string& Map = {}) { return houder_->SchrijfRemgegevens(Map); }
  void WisRemgegevens(char Modus, int Lok, int Blok) { houder_->WisRemgegevens(Modus, Lok, Blok); }
  void HerberekenSnelheden() { houder_->HerberekenSnelheden(); }
  void ZetWisselInstellingen() { houder_->ZetWisselInstellingen(); }
  bool IsHsi88Bijgewerkt() const { return houder_->IsHsi88Bijgewerkt(); }
  void ZetNamenLijstenOud(bool Oud) { houder_->ZetNamenLijstenOud(Oud); }
  void BouwNamenLijsten(bool Opnieuw) { houder_->BouwNamenLijsten(Opnieuw); }
  void BijwerkenBlokgroep(u_varfil::TFileOpst* Record) { houder_->BijwerkenBlokgroep(Record); }
  void BijwerkenWdqBlokken() { houder_->BijwerkenWdqBlokken(); }
};

}  // namespace u_modelhouder
