#pragma once
// External panels and start keypads: push-button hardware at the layout,
// wired to occupancy-detector inputs, with which an operator starts trains.
// The model keeps one TExternTableau per row of the TABL table in
// ExterneTableaus and one TStartLoc per row of STRT in StartLokken.
//
// What the panels and keypads need of a run record, of the engine and of the
// main window goes through TTableauDiensten (the engine sits above the
// model). The default object answers through the model's LokDiensten where
// that offers the operation, and neutrally otherwise; the main window puts
// the engine's own in place when it builds the panels and keypads.
#include <cstdint>
#include <string>
#include <vector>

#include "u_varrdn_bezet.h"

namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileTabl; struct TFileStrt; }
namespace u_varfilbaan { struct TFileTaba; }

namespace u_varrdn {

class TBlok;
class TMdiModel;

class TTableauDiensten {
 public:
  using TLokRij = u_lok::TLokRij;
  virtual ~TTableauDiensten() = default;

  // Position of a run record (defaults: the model's LokDiensten).
  virtual TBlok* GeefHuidigBlok(TLokRij* Lok);
  virtual TBlok* GeefLaatsteGereserveerdBlok(TLokRij* Lok);
  virtual TBlok* GeefVoorlaatsteBlok(TLokRij* Lok);
  virtual TBlok* GeefBestemming(TLokRij* Lok);
  virtual void ZetInBlok(TLokRij* Lok, TBlok* Blok);
  // Sets the destination without a route search.
  virtual void ZetNaarBlok(TLokRij* Lok, TBlok* Blok);
  // Driving state.
  virtual bool IsAutomatisch(TLokRij* Lok);
  virtual bool HeeftBovenleidingNodig(TLokRij* Lok);
  virtual void KeerRichting(TLokRij* Lok);
  // Wanted step 0 and current step 0. Default: the model's LokDiensten.
  virtual bool StaatStil(TLokRij* Lok);
  // The locomotive may reverse when its last reserved block is Blok.
  virtual bool MagKeren(TLokRij*, TBlok*) { return false; }
  // The locomotive runs a fixed train route.
  virtual bool IsOpVasteTreinroute(TLokRij*) { return false; }
  // Plans a route of at most MaxBlokken blocks towards Naar; Blokken is the
  // panel's block list.
  virtual void ZoekRoute(TLokRij*, TBlok* /*Naar*/, int /*MaxBlokken*/, const std::string& /*Blokken*/) {}
  // The run record's flags the panel sets: "no destination" and "sent by a
  // panel".
  virtual void ZetGeenBestemming(TLokRij*, bool) {}
  virtual void ZetNaarDoorTableau(TLokRij*, bool) {}
  virtual std::string GeefKorteNaam(TLokRij*) { return {}; }
  // The active locomotive with that decoder address; null when none.
  virtual TLokRij* ZoekLokOpAdres(uint16_t) { return nullptr; }
  // Model-car databases: lifts the locomotive's time and distance limits.
  virtual void HefWdqGrenzenOp(TLokRij*) {}
  // The minimum step of the test key (train type or decoder minimum).
  virtual int GeefTestStap(TLokRij*) { return 0; }
  virtual void ZetGewensteStap(TLokRij*, int /*Stap*/) {}
  virtual void StopLok(TLokRij*, int /*Reden*/) {}
  // The union of the variable train routes the active panels switch off
  // is taken again.
  virtual void ZetUitgeschakeldeTreinroutes() {}
  // The system's warning beep.
  virtual void Piep() {}
};

// Never null: the default object until the main window puts its own in place.
extern TTableauDiensten* TableauDiensten;
// Puts Diensten in place; nullptr restores the default object.
void ZetTableauDiensten(TTableauDiensten* Diensten);

class TExternTableau : public TBezetVolger {
 public:
  explicit TExternTableau(u_varfil::TFileTabl* Record);
  ~TExternTableau() override;
  TExternTableau(const TExternTableau&) = delete;
  TExternTableau& operator=(const TExternTableau&) = delete;

  // Fields, in the order of the panel's description.
  bool HandActivering = true;          // activated in the panel window
  std::vector<std::string> Sleutels;   // block ids and "from|to" pairs held
  uint8_t Bediening = 0;               // 0 stop lifting, 1 one-button, 2 two-button
  TBezet* Meldpunt = nullptr;          // the activation switch
  std::vector<TBlok*> Geselecteerd;    // pressed or selected, in order
  std::vector<TBlok*> AlleBlokken;     // every block of the panel
  std::string Omschrijving;
  uint32_t ResetTijd = 0;              // ms
  int64_t ResetMoment = 0;             // tick; INT64_MAX none
  bool Actief = false;
  int32_t Id = 0;
  std::string Treinroutes;             // variable train routes switched off while active
  uint8_t MaxBlokken = 0;
  std::string BlokkenTekst;
  TBlok* LaatsteBlok = nullptr;        // block of the last press (double press)
  int64_t LaatsteTijd = 0;             // end of the double-press window

  TSoort GeefBezetSoort() const override { return TSoort::Tableau; }
  // The activation switch: the panel is active while it is pressed.
  void BezetWijziging(TBezet* Punt, bool Bezet) override;

  void ZetMeldpunt(TBezet* Punt);
  void Activeer(bool Aan);
  // A press or release of a block switch (null: the activation switch);
  // true when the block belongs to this active panel.
  bool VerwerkBlok(TBlok* Blok, bool Ingedrukt);
  // Tries to send the locomotives of the selected blocks on.
  void Bedien(const std::vector<TBlok*>* Extra);
  // Whether the panel holds Blok against automatic departure.
  bool IsBlokVast(TBlok* Blok, u_lok::TLokRij* Lok, bool Modus) const;
  // Per cycle: mode 1 clears its selection once the reset time passed.
  void ControleerReset();

  // The run state: the TABA line of an active hand-activated panel, and
  // restoring it. GeefStand fills the record and answers whether a line is due.
  bool GeefStand(u_varfilbaan::TFileTaba& Record) const;
  void BewaarStand();
  void HerstelStand(const u_varfilbaan::TFileTaba& Record);

 private:
  bool IsGeselecteerd(TBlok* Blok) const;
  void Deselecteer(TBlok* Blok);
};

// Offers a block-switch event to the panels in order until one takes it;
// otherwise sets the block's switch and, on a press, lets every panel work
// the pressed blocks that belong to no active panel.
void VerwerkTableauBlok(TMdiModel& Model, TBlok* Blok, bool Ingedrukt);
// Every panel's per-cycle turn.
void VerwerkExterneTableaus(TMdiModel& Model);

class TStartLoc : public TBezetVolger {
 public:
  explicit TStartLoc(u_varfil::TFileStrt* Record);
  ~TStartLoc() override;
  TStartLoc(const TStartLoc&) = delete;
  TStartLoc& operator=(const TStartLoc&) = delete;

  // The longest input kept; further digits are logged and ignored.
  static constexpr size_t kMaxInvoer = 9;
  // The category of the keypad's log lines.
  static constexpr uint32_t kLogCategorie = 0x400000;

  std::string Omschrijving;
  uint8_t Volgnummer = 0;          // 0 none
  // The point numbers of reset, accept, reverse, test and the digits 0..9,
  // comma-separated; an item is empty when its detector gave no point.
  std::string Punten;
  std::string Invoer;              // the keys typed so far
  TBlok* VanBlok = nullptr;
  TBlok* NaarBlok = nullptr;

  TSoort GeefBezetSoort() const override { return TSoort::StartLoc; }
  void BezetWijziging(TBezet* Punt, bool Bezet) override;
  // A key of point number Nummer pressed or released.
  void VerwerkInput(int Nummer, bool Ingedrukt);

 private:
  void KoppelMeldpunt(int32_t Detector, bool Eerste = false);
  void Log(const std::string& Tekst);
  // The locomotive of the typed address, and that address.
  u_lok::TLokRij* GeefLok(std::string& Adres) const;
  // The start on accept; the result text for the log.
  std::string Start(u_lok::TLokRij* Lok, const std::string& Adres);
};

}  // namespace u_varrdn
