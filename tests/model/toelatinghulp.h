#pragma once
// Fixtures for block admission, free length, exits and speed limits: a run
// record with the rules a block asks about (overhead wire, prohibitions,
// destination), the engine's services over it, and a main window that
// answers the release-rule and siding-group questions.
#include <memory>
#include <set>
#include <string>

#include "u_varfil.h"
#include "u_varfil_overig.h"

#include "blokhulp.h"

struct ToelatingLok : BlokLok {
  bool elektrisch = false;
  std::set<u_varrdn::TBlok*> verboden;   // blocks it may not enter
  u_varrdn::TBlok* bestemming = nullptr;
  u_varrdn::TBlok* laatsteGereserveerd = nullptr;
};

class ToelatingDiensten : public BlokLokDiensten {
 public:
  static ToelatingLok& T(TLokRij* r) { return static_cast<ToelatingLok&>(L(r)); }

  bool HeeftBovenleidingNodig(TLokRij* r) override { return T(r).elektrisch; }
  u_varrdn::TBlok* GeefBestemming(TLokRij* r) override { return T(r).bestemming; }
  u_varrdn::TBlok* GeefLaatsteGereserveerdBlok(TLokRij* r) override { return T(r).laatsteGereserveerd; }
  bool ControleerBlokVerbod(TLokRij* r, u_varrdn::TBlok* Naar, u_varrdn::TBlok*, int) override {
    return T(r).verboden.count(Naar) == 0;
  }
};

class ToelatingMdi : public BlokMdi {
 public:
  std::set<std::pair<u_varrdn::TBlok*, u_varrdn::TBlok*>> vrijgaveRegels;
  uint8_t opstelVertrekCode = 0;
  int opstelVragen = 0;

  bool HeeftVrijgaveRegel(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar) override {
    return vrijgaveRegels.count({Blok, Naar}) > 0;
  }
  uint8_t OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor*, u_lok::TLokRij*, bool, int,
                                       u_varrdn::TBlok*) override {
    ++opstelVragen;
    return opstelVertrekCode;
  }
  // The free length is the blocks' own here.
  int GeefVrijeLengteLok(u_varrdn::TBlok* Blok, u_lok::TLokRij* Lok, int Vlag) override {
    return u_varrdn::TMdiModel::GeefVrijeLengteLok(Blok, Lok, Vlag);
  }
};

// An exit of Blok towards Naar for trains coming from Van (the entry is
// made when missing); returns the exit.
inline u_varrdn::TBlokUitgang* VoegUitgangToe(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar,
                                              uint8_t Keren = 0, int32_t Kans = 0) {
  u_varrdn::TBlokHerkomst* h = Blok->ZoekHerkomst(Van->Id);
  if (!h) {
    auto nieuw = std::make_unique<u_varrdn::TBlokHerkomst>();
    nieuw->Van = Van;
    h = nieuw.get();
    Blok->Herkomsten.push_back(std::move(nieuw));
  }
  auto u = std::make_unique<u_varrdn::TBlokUitgang>();
  u->Blok = Blok;
  u->Naar = Naar;
  u->Keren = Keren;
  u->Kans = u->KansStandaard = Kans;
  h->Uitgangen.push_back(std::move(u));
  return h->Uitgangen.back().get();
}
