#pragma once
// What the model host asks of the program around it, answered by the main
// window's side: the live diagram and its finders, the drive windows, the loco
// overview, the menus' switches, the clock window and the windows in editing.
// A test derives from it to answer in the window's place.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_modelhouder.h"

namespace u_f_mdi {

class Tf_mdi::TModelVenster : public u_modelhouder::TModelOmgeving {
 public:
  explicit TModelVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  // The model host is left without surroundings when it still asks this one.
  ~TModelVenster() override;
  TModelVenster(const TModelVenster&) = delete;
  TModelVenster& operator=(const TModelVenster&) = delete;

  Tf_mdi& Mdi() const { return mdi_; }

  // ---- The braking records and the name lists changed ----
  // The information window shows the records anew, the diagram repaints.
  void VernieuwInfo() override;
  void TekenBaanoverzichtBij() override;
  // The route editors that offer the lists (f_drgl, f_hand, f_hatr, f_spst)
  // get message WM_NamenLijstenBijgewerkt.
  void MeldNamenLijstenBijgewerkt() override;

  // ---- The window's own services ----
  void ZetStatusPaneel(int Paneel, const std::string& Tekst) override;
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) override;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  void SchrijfTestLog(const std::string& Tekst) override;
  bool IsVerbonden() override;
  bool IsNoodstop() override;
  // A block stops blinking: the model's own answer. The cycle's window side
  // passes it here too, so that a test's model side can watch it.
  void BlokStopKnipperen(u_varrdn::TBlok* Blok) override;

  // ---- The run's state ----
  bool IsOpstartFaseActief() override;
  bool IsNetwerkActiefGekozen() override;
  // The model clock of the clock window for the departure minutes (without
  // the window: no time to wait, nothing cleared).
  int KlokMinutenTot(int Minuut) override;
  bool KlokWisAlsZelfdeMinuut(std::string& Minuut) override;
  // A run record goes: the timers, the cycle's steps, the simulated reports
  // and the train types forget it; the priority window shows its lists anew.
  void VergeetLokRij(u_lok::TLokRij* Lok) override;
  // The log line of a change of raised priority, then the priority window anew.
  void MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) override;
  // The card monitor of the open log window shows a block card's value.
  void ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht) override;
  // The command station's feedback module (the station's steps ask it).
  void VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                        uint8_t Aantal) override;
  // The external emergency-stop button's detector reported.
  void ControleerNoodstopKnop(int Nummer) override;

  // ---- What the block panels ask: the diagram repaints a block and switches
  // pages, the drive windows of its locomotive follow a drop ----
  void BlokGewijzigd(u_varrdn::TBlok* Blok) override;
  int GeefBaanoverzichtPagina() override;
  void KiesBaanoverzichtPagina(int Pagina) override;
  void VerversRijwindowVan(u_lok::TLokRij* Lok) override;
  void SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) override;
  // The loco's drive window (flags 1 a window of its own, 2 minimised, 4 not
  // placed beside the other); a free or unlocked one is reused.
  void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) override;

  // ---- The live diagram ----
  // Finders: nil without a diagram or a match.
  u_bnvar::TLijnen* ZoekLijn(int Nummer) override;
  ::Wissels::TPijl* ZoekPijl(int Nummer) override;
  ::Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) override;
  ::Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) override;
  // The occupancy-point markers of a locomotive, the hand points in a block,
  // a block's mirrored network signal.
  void ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) override;
  std::string GeefBaanoverzichtLijst(int Nummer) override;
  QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) override;

  // ---- Elements by number or by decoder output: they walk the model's lists
  // (the switches: the diagram's elements) in the order they were made and
  // take the first match ----
  ::Wissels::TWissel* ZoekWissel(int Nummer) override;
  ::Wissels::TOntkoppel* ZoekOntkoppel(int Nummer) override;
  ::Wissels::TSein* ZoekSeinBesturing(int Nummer, uint8_t Modus) override;
  ::Wissels::TWissel* ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  ::Wissels::TWissel* ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  ::Wissels::TWisselBasis* ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) override;
  // A switch, an uncoupler or a turnout with that number (a fixed route's step).
  ::Wissels::TWisselBasis* ZoekSchakelElement(int Nummer) override;

  // ---- The open windows ----
  bool LokInBewerking(int32_t LokId) override;
  bool TypeInBewerking(int32_t TypeId) override;
  u_lok::TLokRij* GeefRijvensterLok() override;
  bool HeeftVasteTreinroute(u_lok::TLokRij* Lok) override;
  // What a drag of a locomotive onto a block asks of its run record and sets.
  bool MagVolgendBlokKiezen(u_lok::TLokRij* Lok) override;
  void ZetBestemming(u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) override;
  void ZetDoorrijdenNaarBestemming(u_lok::TLokRij* Lok) override;
  // The loco overview's row of a locomotive.
  void VerversLokOverzicht(u_lok::TLokRij* Rij) override;
  void ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) override;

  // ---- The menus' switches ----
  bool IsGeenGeluid() override;
  bool IsGeenRook() override;
  bool IsTreinVolgen() override;
  bool IsNietsVerbergen() override;

  // ---- The model answers these from its own lists ----
  bool IsBezetmeldpuntBezet(int Nummer) override;
  void ZetBezetmeldpunt(int Nummer, bool Bezet) override;
  bool HeeftLogischeActies() override;
  uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute,
                                       int Modus, u_varrdn::TBlok* Blok) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi
