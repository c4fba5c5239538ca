#pragma once
// The operations of the train running engine (the locomotive layer u_lok)
// that the run-time model calls. The engine sits above the model, so the
// model reaches it through this class: one virtual method per operation,
// named as the operation, with a safe default (nothing happens; false, 0 or
// null). The run records themselves stay opaque here.
//
// LokDiensten is never null: it points at a default object until the engine
// puts its own in place with ZetLokDiensten (and a test a fake of its own).
#include <cstdint>
#include <string>

namespace u_lok { class TLokRij; }
namespace Wissels { class TWisselBasis; class TSein; }

namespace u_varrdn {

class TBlok;
class TBezetmelder;

// What a block sends of a locomotive placed into a network block (code 20),
// copied from the run record as it stands.
struct TLokNetwerkGegevens {
  uint16_t DecoderAdres = 0;
  uint8_t RichtingStand = 0;       // the direction state byte; its two low bits are sent
  bool Vooruit = true;
  uint8_t TractieRol = 0;          // 0 alone, 1 leading, 2 trailing
  bool Elektrisch = false;
  bool TractieVlag = false;        // sent with an electric locomotive in a traction
  bool TractieVlag2 = false;       // the traction letter of a leading locomotive
  bool ExtraVlag = false;          // bit 16 of the flag letter
  bool Stuurstand = false;         // a cab car is used
  bool StuurstandOmgekeerd = false;
  uint16_t StuurstandNummer = 0;   // 0 without cab car
  uint16_t TreinLengte = 999;
  std::string TractieTekst;        // the 12-character traction text
  uint16_t VasteRoute1 = 0, VasteRoute2 = 0;   // 0 without fixed route
  std::string DecoderProtocol;
  TBlok* VoorlaatsteBlok = nullptr;
};

class TLokDiensten {
 public:
  using TLokRij = u_lok::TLokRij;

  virtual ~TLokDiensten();

  // ---- Position of a run record ----
  virtual TBlok* GeefVorigBlok(TLokRij*) { return nullptr; }
  virtual TBlok* GeefHuidigBlok(TLokRij*) { return nullptr; }
  virtual TBlok* GeefVolgendBlok(TLokRij*) { return nullptr; }
  virtual TBlok* GeefLaatsteGereserveerdBlok(TLokRij*) { return nullptr; }
  // The block is the locomotive's next block, one of its reserved blocks or,
  // with MetHuidig, its current block.
  virtual bool IsBlokVanLok(TLokRij*, TBlok*, bool /*MetHuidig*/) { return false; }
  virtual void ZetInBlok(TLokRij*, TBlok*) {}
  virtual void ZetVolgendBlok(TLokRij*, TBlok*) {}
  virtual void ZetNaarBlok(TLokRij*, TBlok*) {}
  virtual void ZetVertrektijd(TLokRij*) {}
  virtual void VrijgevenLaatsteBlok(TLokRij*) {}
  virtual void HaalLokVanBaan(TLokRij*) {}
  virtual void VrijgevenObjecten(TLokRij*) {}
  virtual void VerwerkLok(TLokRij*) {}
  // Restrictions: may the locomotive go from Blok to Naar (mode as the caller gives).
  virtual bool ControleerBlokVerbod(TLokRij*, TBlok* /*Naar*/, TBlok* /*Blok*/, int /*Modus*/) { return true; }

  // ---- Driving state ----
  virtual bool IsRijdend(TLokRij*, int /*Modus*/) { return false; }
  virtual bool IsAutomatisch(TLokRij*) { return false; }
  virtual bool StaatStil(TLokRij*) { return true; }
  virtual uint8_t GeefHuidigeStap(TLokRij*) { return 0; }
  // The speed step after the engine's corrections.
  virtual uint8_t GeefGecorrigeerdeStap(TLokRij*) { return 0; }
  virtual std::string GeefFunctieTekst(TLokRij*) { return {}; }
  // DINAMO: marks a block-card module of the locomotive's module chain as passed.
  virtual void BijwerkenBlokmoduleKeten(TLokRij*, TBezetmelder*) {}

  // ---- Train length and measuring runs ----
  virtual int GeefTreinlengte(TLokRij*) { return 0; }
  virtual void ZetTreinlengte(TLokRij*, int /*Lengte*/, bool /*Bewaren*/) {}
  virtual void ZetMeetrit(TLokRij*, bool) {}

  // ---- Fields of the run record that the model reads or marks ----
  // The locomotive's number as the log lines name it ("Loc <number>").
  virtual std::string GeefLokNummer(TLokRij*) { return {}; }
  virtual std::string GeefNaam(TLokRij*) { return {}; }
  virtual uint16_t GeefAdres(TLokRij*) { return 0; }
  virtual std::string GeefDecoderSoort(TLokRij*) { return {}; }
  // The direction byte: true forward.
  virtual bool IsVooruit(TLokRij*) { return true; }
  virtual bool IsActief(TLokRij*) { return false; }
  virtual bool HeeftLicht(TLokRij*) { return false; }
  // The distance the locomotive has driven, in km of the prototype.
  virtual double GeefAfstandTeller(TLokRij*) { return 0; }
  // The measuring-run flag (kept while the locomotive runs at a constant speed).
  virtual bool IsMeetrit(TLokRij*) { return false; }
  // The locomotive runs normally (no manual or special state).
  virtual bool IsNormaalRijdend(TLokRij*) { return false; }
  // The train length may not be changed by measurements.
  virtual bool IsLengteVast(TLokRij*) { return true; }
  // The count of measurements that agreed with the train length (0 to 2).
  virtual int GeefLengteMetingen(TLokRij*) { return 0; }
  virtual void ZetLengteMetingen(TLokRij*, int) {}
  // The block data of the locomotive changed (the control step takes them again).
  virtual void ZetBlokGegevensGewijzigd(TLokRij*) {}
  // DINAMO: the locomotive is driven by a block card.
  virtual void ZetBlokkaartGestuurd(TLokRij*) {}
  // Clears the locomotive's pending route list.
  virtual void WisRouteLijst(TLokRij*) {}
  // The locomotive waiting on the element forgets it.
  virtual void VerwijderWachtObject(Wissels::TWisselBasis*) {}
  // ---- What the blocks' occupation and per-cycle step ask of a run record ----
  virtual int32_t GeefLokId(TLokRij*) { return -1; }
  virtual std::string GeefNaamAdres(TLokRij*) { return {}; }
  // The locomotive may not start by itself.
  virtual bool IsGeenAutoStart(TLokRij*) { return true; }
  virtual uint8_t GeefTractieRol(TLokRij*) { return 0; }
  virtual bool IsVastgehouden(TLokRij*) { return false; }
  // Withdraws the raised priority; sets the time the priority is raised.
  virtual void VoorrangUit(TLokRij*) {}
  virtual void ZetVoorrangTijd(TLokRij*, int64_t /*Tick*/) {}
  // Clears the reversing wait.
  virtual void WisKeerWacht(TLokRij*) {}
  // The departure-delay value (s) and the two wait times (ticks).
  virtual int32_t GeefVertrekVertraging(TLokRij*) { return 0; }
  virtual void ZetWachtTijden(TLokRij*, int64_t /*Eerste*/, int64_t /*Tweede*/) {}
  // The locomotive's function condition holds (nothing is withdrawn then).
  virtual bool ControleerFunctieVoorwaarde(TLokRij*) { return true; }
  // The state of the locomotive's control step.
  virtual uint8_t GeefBesturingsStatus(TLokRij*) { return 0; }
  // Releases the reserved blocks from the end back to Blok.
  virtual void VrijgevenGereserveerdTot(TLokRij*, TBlok* /*Blok*/, bool) {}
  // The data of network code 20, and marking the locomotive as sent.
  virtual TLokNetwerkGegevens GeefNetwerkGegevens(TLokRij*) { return {}; }
  virtual void MarkeerNetwerkVerzonden(TLokRij*) {}

  // Removes an object (a route release) from the objects the run record has
  // claimed.
  virtual void VerwijderGeclaimdObject(TLokRij*, const void* /*Object*/) {}

  // ---- What block admission and the exit questions ask of a run record ----
  // The locomotive, or one coupled to it, is electric.
  virtual bool HeeftBovenleidingNodig(TLokRij*) { return false; }
  // The locomotive's destination block; null when none.
  virtual TBlok* GeefBestemming(TLokRij*) { return nullptr; }

  // ---- What the two-direction groups ask of a run record ----
  // The locomotive runs from block Van into block Naar.
  virtual bool RijdtVanNaar(TLokRij*, TBlok* /*Van*/, TBlok* /*Naar*/) { return false; }
  // ---- What the route setting and the release of linked items ask of a
  // run record (defaults: nothing happens, no options, no restriction) ----
  // The turnouts the locomotive may not use ("W" n "<" each): the fixed
  // route's list while it runs one, else its own.
  virtual std::string GeefUitgeslotenWissels(TLokRij*) { return {}; }
  // The locomotive detects its whole train (route release rules are used).
  virtual bool HeeftWisDetectie(TLokRij*) { return false; }
  // 1: the locomotive drives by its km/h table.
  virtual uint8_t GeefSnelheidsModus(TLokRij*) { return 0; }
  // Turntable options: bit 0 inverted direction on the turntable, bit 1
  // fixed turn, bit 2 the fixed turn's reverse-side flag.
  virtual uint8_t GeefDraaischijfOpties(TLokRij*) { return 0; }
  virtual void KeerRichting(TLokRij*) {}
  virtual void ZetDraaiTekst(TLokRij*, const std::string&) {}
  // The signal list and the wait list (element, next block) of the locomotive.
  virtual void VoegSeinToe(TLokRij*, Wissels::TSein*) {}
  virtual void VoegWachtObjectToe(TLokRij*, Wissels::TWisselBasis*, TBlok* /*Naar*/) {}
  // Removes every wait-list pair of the element waits for Blok -> Naar.
  virtual void VerwijderWachtObjecten(TLokRij*, TBlok* /*Blok*/, TBlok* /*Naar*/) {}
  // A route speed restriction; returns the engine's record (null none).
  // Regel: the release rule it ends with, or null.
  virtual void* VoegRouteBeperkingToe(TLokRij*, int /*Snelheid*/, int /*Punt*/, TBlok* /*Naar*/, TBlok* /*Blok*/,
                                      bool /*Vlag*/, bool /*Geldig*/, uint8_t /*Soort*/, void* /*Regel*/) {
    return nullptr;
  }
  // Ends a restriction record: marked ended, its rule link cleared and its
  // locomotive's restrictions marked changed.
  virtual void BeeindigRouteBeperking(void* /*Beperking*/) {}
  // Lifts the route speed limit towards the locomotive's current block.
  virtual void OpheffenRouteBeperking(TLokRij*) {}
  // The fixed route's current step is for Blok and has its step flag set.
  virtual bool IsVasteRouteStapVrijgave(TLokRij*, TBlok*) { return false; }
  // The locomotive's release distance (km of the prototype).
  virtual void ZetVrijgaveAfstand(TLokRij*, double) {}
  // The block reserved just before Blok, and the last-but-one block.
  virtual TBlok* GeefBlokVoor(TLokRij*, TBlok*) { return nullptr; }
  virtual TBlok* GeefVoorlaatsteBlok(TLokRij*) { return nullptr; }
  // The module is part of the locomotive's block-card module chain.
  virtual bool IsModuleInKeten(TLokRij*, TBezetmelder*) { return false; }
  // ---- end route setting and release ----
};

// The engine's services; never null.
extern TLokDiensten* LokDiensten;
// Puts Diensten in place; nullptr restores the default object.
void ZetLokDiensten(TLokDiensten* Diensten);

}  // namespace u_varrdn
