#pragma once
// The run records as the run-time model asks after them: the model's
// questions about a locomotive answered from its run record. The main window
// puts one in place for the model while it lives.
//
// And the other way round: what the run records need of the live model
// (TModelBlokDiensten), also put in place by the main window.
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_klein.h"
#include "u_lok_stoppen.h"
#include "u_lok_blok.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_richting.h"
#include "u_lok_stop.h"
#include "u_lok_treinlengte.h"
#include "u_varrdn_lok.h"

namespace u_varrdn { class TMdiModel; }

namespace u_lok {

class TModelLokDiensten : public u_varrdn::TLokDiensten {
 public:
  u_varrdn::TBlok* GeefVorigBlok(TLokRij* Rij) override { return u_lok::GeefVorigBlok(Rij); }
  u_varrdn::TBlok* GeefHuidigBlok(TLokRij* Rij) override { return u_lok::GeefHuidigBlok(Rij); }
  u_varrdn::TBlok* GeefVolgendBlok(TLokRij* Rij) override { return u_lok::GeefVolgendBlok(Rij); }
  u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(TLokRij* Rij) override {
    return u_lok::GeefLaatsteGereserveerdBlok(Rij);
  }
  bool IsAutomatisch(TLokRij* Rij) override { return u_lok::IsAutomatisch(Rij); }
  u_varrdn::TBlok* GeefBlokVoor(TLokRij* Rij, u_varrdn::TBlok* Blok) override { return u_lok::GeefBlokVoor(Rij, Blok); }
  u_varrdn::TBlok* GeefVoorlaatsteBlok(TLokRij* Rij) override { return u_lok::GeefVoorlaatsteBlok(Rij); }
  u_varrdn::TBlok* GeefBestemming(TLokRij* Rij) override { return u_lok::GeefBestemming(Rij); }
  bool RijdtVanNaar(TLokRij* Rij, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) override {
    return Rij && Van && Naar && u_lok::GeefHuidigBlok(Rij) == Van && u_lok::GeefVolgendBlok(Rij) == Naar;
  }
  std::string GeefUitgeslotenWissels(TLokRij* Rij) override { return Rij ? Rij->UitgeslotenWissels : std::string(); }
  bool HeeftBovenleidingNodig(TLokRij* Rij) override { return Rij && LokDiensten().HeeftBovenleidingNodig(*Rij); }
  // The restriction tables of the run record decide (Modus non-zero: the
  // conditional restrictions count).
  bool ControleerBlokVerbod(TLokRij* Rij, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Blok, int Modus) override {
    return !Rij || u_lok::ControleerBlokVerbod(*Rij, Naar, Blok, Modus != 0, kHuidigeStap, false, {}, nullptr, nullptr);
  }
  // Every claim of the object goes.
  void VerwijderGeclaimdObject(TLokRij* Rij, const void* Object) override {
    if (Rij) std::erase(Rij->Geclaimd, Object);
  }

  // ---- Position of a run record and its command ----
  void ZetInBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) override { u_lok::ZetInBlok(Rij, Blok); }
  void ZetVolgendBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) override { u_lok::ZetVolgendBlok(Rij, Blok); }
  // The model sets a destination without a route search.
  void ZetNaarBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) override { u_lok::ZetNaarBlok(Rij, Blok, false); }
  void ZetVertrektijd(TLokRij* Rij) override { u_lok::ZetVertrektijd(Rij); }
  // The occupancy-point handling and the network run one control step.
  void VerwerkLok(TLokRij* Rij) override;
  uint8_t GeefGecorrigeerdeStap(TLokRij* Rij) override {
    return static_cast<uint8_t>(u_lok::GeefGecorrigeerdeStap(Rij));
  }
  // ---- Claims and block membership ----
  // The locomotive id keys the blocks' claims.
  int32_t GeefLokId(TLokRij* Rij) override { return Rij ? Rij->LokId : -1; }
  bool IsBlokVanLok(TLokRij* Rij, u_varrdn::TBlok* Blok, bool MetHuidig) override {
    return u_lok::IsBlokVanLok(Rij, Blok, MetHuidig);
  }
  void VrijgevenObjecten(TLokRij* Rij) override {
    if (Rij) u_lok::VrijgevenObjecten(*Rij);
  }
  void VoegSeinToe(TLokRij* Rij, Wissels::TSein* Sein) override {
    if (Rij) u_lok::VoegSeinToe(*Rij, Sein);
  }
  void VoegWachtObjectToe(TLokRij* Rij, Wissels::TWisselBasis* Object, u_varrdn::TBlok* Naar) override {
    if (Rij) u_lok::VoegWachtObjectToe(*Rij, Object, Naar);
  }
  // The model reports the one module passed.
  void BijwerkenBlokmoduleKeten(TLokRij* Rij, u_varrdn::TBezetmelder* Module) override {
    if (Rij) u_lok::BijwerkenBlokmoduleKeten(*Rij, Module, false);
  }
  bool IsModuleInKeten(TLokRij* Rij, u_varrdn::TBezetmelder* Module) override {
    return u_lok::IsBlokModuleInKeten(Rij, Module);
  }
  // ---- end claims and block membership ----
  // ---- direction, light and functions ----
  void KeerRichting(TLokRij* Rij) override {
    if (Rij) u_lok::KeerRichting(*Rij);
  }
  // ---- end direction, light and functions ----

  // ---- Route speed limits that travel with a train ----
  // The route setter's arguments in the order of the limit: Geldig is its
  // kind, Soort its step code; Regel, the release rule that ends it, owns it.
  void* VoegRouteBeperkingToe(TLokRij* Rij, int Snelheid, int Punt, u_varrdn::TBlok* Naar, u_varrdn::TBlok* Blok,
                              bool Vlag, bool Geldig, uint8_t Soort, void* Regel) override {
    TSnelheidsPunt* punt = u_lok::VoegSnelheidsbeperkingToe(Rij, Snelheid, Punt, Naar, Blok, Vlag, Geldig, Soort);
    if (punt) punt->Eigenaar = Regel;
    return punt;
  }
  void BeeindigRouteBeperking(void* Beperking) override {
    u_lok::BeeindigSnelheidsbeperking(static_cast<TSnelheidsPunt*>(Beperking));
  }
  void OpheffenRouteBeperking(TLokRij* Rij) override { u_lok::OpheffenWisselstraatBeperking(Rij); }
  // ---- end route speed limits ----
  // ---- toestand: stopping, giving blocks back and the running questions ----
  void VrijgevenLaatsteBlok(TLokRij* Rij) override { u_lok::VrijgevenLaatsteBlok(Rij); }
  void HaalLokVanBaan(TLokRij* Rij) override { u_lok::HaalLokVanBaan(Rij); }
  void VrijgevenGereserveerdTot(TLokRij* Rij, u_varrdn::TBlok* Blok, bool OokBlok) override {
    u_lok::VrijgevenGereserveerdTot(Rij, Blok, OokBlok);
  }
  void ZetMeetrit(TLokRij* Rij, bool Aan) override { u_lok::ZetMeetrit(Rij, Aan); }
  bool IsRijdend(TLokRij* Rij, int Soort) override { return u_lok::IsRijdend(Rij, Soort); }
  std::string GeefNaam(TLokRij* Rij) override { return Rij ? Rij->Naam : std::string(); }
  // ---- end toestand ----
  // ---- what a block shows and logs of its locomotive (block panels) ----
  uint16_t GeefAdres(TLokRij* Rij) override { return Rij ? Rij->DecoderAdres : 0; }
  std::string GeefNaamAdres(TLokRij* Rij) override { return Rij ? Rij->NaamAdres : std::string(); }
  // ---- end block panels ----
  // ---- what blocks, panels and siding groups ask of a run record's state ----
  uint8_t GeefHuidigeStap(TLokRij* Rij) override { return Rij ? Rij->Stap : 0; }
  bool IsVooruit(TLokRij* Rij) override { return Rij ? Rij->Vooruit : true; }
  bool IsGeenAutoStart(TLokRij* Rij) override { return Rij ? Rij->GeenAutoStart : true; }
  bool IsVastgehouden(TLokRij* Rij) override { return Rij && Rij->Vastgehouden; }
  // ---- end run-record state ----
  // ---- train length (u_lok_treinlengte) ----
  int GeefTreinlengte(TLokRij* Rij) override { return Rij ? LokDiensten().GeefTreinlengte(*Rij) : 0; }
  void ZetTreinlengte(TLokRij* Rij, int Lengte, bool Tractie) override {
    u_lok::ZetTreinlengte(Rij, Lengte, Tractie);
  }
  // ---- end train length ----
  // ---- network hand-over (code 20, u_lok_model_netwerk) ----
  u_varrdn::TLokNetwerkGegevens GeefNetwerkGegevens(TLokRij* Rij) override;
  void MarkeerNetwerkVerzonden(TLokRij* Rij) override;
  // ---- end network hand-over ----
  // ---- lokdienst: the remaining questions of the model (u_lok_model_vragen.cpp) ----
  // Running, waiting and priority.
  bool StaatStil(TLokRij* Rij) override;
  bool IsActief(TLokRij* Rij) override;
  uint8_t GeefTractieRol(TLokRij* Rij) override;
  uint8_t GeefBesturingsStatus(TLokRij* Rij) override;
  bool ControleerFunctieVoorwaarde(TLokRij* Rij) override;
  void VoorrangUit(TLokRij* Rij) override;
  void ZetVoorrangTijd(TLokRij* Rij, int64_t Tick) override;
  void WisKeerWacht(TLokRij* Rij) override;
  int32_t GeefVertrekVertraging(TLokRij* Rij) override;
  void ZetWachtTijden(TLokRij* Rij, int64_t Eerste, int64_t Tweede) override;
  void ZetBlokGegevensGewijzigd(TLokRij* Rij) override;
  // Routes, waits and release.
  bool HeeftWisDetectie(TLokRij* Rij) override;
  uint8_t GeefSnelheidsModus(TLokRij* Rij) override;
  uint8_t GeefDraaischijfOpties(TLokRij* Rij) override;
  void ZetDraaiTekst(TLokRij* Rij, const std::string& Tekst) override;
  void WisRouteLijst(TLokRij* Rij) override;
  void VerwijderWachtObject(Wissels::TWisselBasis* Element) override;
  void VerwijderWachtObjecten(TLokRij* Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar) override;
  void ZetVrijgaveAfstand(TLokRij* Rij, double Afstand) override;
  // On its fixed route, the current step is for Blok and its waiting
  // condition is in force (VasteRouteGeldig): the train may stand there until
  // the condition is met, so the blocks behind it are not given back by
  // distance.
  bool IsVasteRouteStapVrijgave(TLokRij* Rij, u_varrdn::TBlok* Blok) override;
  // Measuring runs and train length.
  double GeefAfstandTeller(TLokRij* Rij) override;
  bool IsMeetrit(TLokRij* Rij) override;
  bool IsNormaalRijdend(TLokRij* Rij) override;
  bool IsLengteVast(TLokRij* Rij) override;
  int GeefLengteMetingen(TLokRij* Rij) override;
  void ZetLengteMetingen(TLokRij* Rij, int Aantal) override;
  // What block cards and log lines show.
  std::string GeefLokNummer(TLokRij* Rij) override;
  std::string GeefDecoderSoort(TLokRij* Rij) override;
  bool HeeftLicht(TLokRij* Rij) override;
  std::string GeefFunctieTekst(TLokRij* Rij) override;
  void ZetBlokkaartGestuurd(TLokRij* Rij) override;
  // ---- end lokdienst ----
};

// The function pairs ("letter" + "0"/"1") of the second decoder part of
// FunctieTekst (after FunctieTekstLengte), lower-case letters translated
// through the cab car's StuurstandFuncties; pairs whose letter is then below
// "A" are left out.
std::string GeefFunctieTekst(const TLokRij& Rij);

// The run records' services over the model lists of Model (not owned; it
// outlives this object).
class TModelBlokDiensten : public TBlokDiensten {
 public:
  explicit TModelBlokDiensten(u_varrdn::TMdiModel* Model) : model_(Model) {}
  void BezetmeldersVergeetLok(TLokRij& Rij) override;
  void BlokkenVergeetLok(TLokRij& Rij) override;
  // HCCM: the block's feedback modules take the direction of its module.
  void ZetModuleRichting(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Huidig) override;
  // The pair's rule decides how a train may run on into the partner: with
  // "Lengte dynamisch bepalen" always (2), and with "Controle resterende
  // lengte" as well only while the partner's free length suffices (1).
  int GeefPartnerDoorrijden(u_varrdn::TBlok* Blok) override;
  // The standstill report time of the monitoring check holding the block.
  int GeefBlokStilTijd(u_varrdn::TBlok* Blok) override;
  // "Vertrek is naar 1 richting".
  bool HeeftEnkeleUitgang(u_varrdn::TBlok* Blok) override;
  // The exit's block has a length exemption or admits any length.
  bool IsLengteVrijgesteld(const void* Uitgang) override;
  // The module was linked into a block through the second part of a
  // block-card link of a route, so it runs the other way.
  bool IsModuleOmgekeerd(u_varrdn::TBezetmelder* Module) override;
  // ---- Model-car crossings (the departure check) ----
  // The colour the road-crossing control last gave the block's traffic light
  // (0 none or at rest, 1 green, 2 off, 3 red/amber, 4 amber); 0 without a light.
  int GeefVerkeerslichtSoort(u_varrdn::TBlok* Blok) override;
  // The crossing that covers the block has a train with its function
  // condition holding (an emergency vehicle with its flashing light) on it.
  bool HeeftFunctieVoorwaarde(u_varrdn::TBlok* Blok) override;
  // ---- Stopping and giving blocks back ----
  // The route into the block was set over another PC (the reservation's
  // network-route mark).
  bool HeeftNetwerkAanvraag(u_varrdn::TBlok* Blok) override;
  // A cab car can only be kept with a stored train, and a block keeps one.
  bool AccepteertStuurstand(u_varrdn::TBlok* Blok) override;
  // The block the turnout is linked to for release by the route that set it,
  // directly or through the route's release rule.
  u_varrdn::TBlok* GeefWisselBlok(Wissels::TWisselBasis* Wissel) override;
  // The release distance of the block and of every block linked behind it
  // goes to 0: a train that stopped no longer counts it down.
  void WisAfstanden(u_varrdn::TBlok* Blok) override;

 private:
  u_varrdn::TMdiModel* model_;
};

}  // namespace u_lok
