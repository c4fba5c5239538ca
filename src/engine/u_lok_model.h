#pragma once
// The run records as the run-time model asks after them: the model's
// questions about a locomotive answered from its run record. The main window
// puts one in place for the model while it lives.
//
// And the other way round: what the run records need of the live model
// (TModelBlokDiensten), also put in place by the main window.
#include "u_lok.h"
#include "u_lok_blok.h"
#include "u_lok_diensten.h"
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
  // The main window's search by locomotive id (TMdiModel::ZoekLok) asks this.
  int32_t GeefLokId(TLokRij* Rij) override { return Rij ? Rij->LokId : -1; }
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
  uint8_t GeefGecorrigeerdeStap(TLokRij* Rij) override {
    return static_cast<uint8_t>(u_lok::GeefGecorrigeerdeStap(Rij));
  }
};

// The run records' services over the model lists of Model (not owned; it
// outlives this object).
class TModelBlokDiensten : public TBlokDiensten {
 public:
  explicit TModelBlokDiensten(u_varrdn::TMdiModel* Model) : model_(Model) {}
  void BezetmeldersVergeetLok(TLokRij& Rij) override;
  void BlokkenVergeetLok(TLokRij& Rij) override;

 private:
  u_varrdn::TMdiModel* model_;
};

}  // namespace u_lok
