/*
 * Lets a test put a locomotive on one fixed-route step and watch how its waiting condition is
 * judged. OpStap builds the row and takes the step up; the test then sets the world through bezet,
 * rijdend, elementen or keuze and calls Wacht for the resulting text. What the engine did
 * meanwhile is read from the vectors and counters in mdi2_ and wacht_. Rows made by OpStap belong
 * to the fixture, which destroys them in TearDown.
 */
#pragma once
// A small fixture for fixed-route steps: real blocks, detectors and run
// records on an open test database, a main window that records what the
// steps ask of it, and engine services whose answers the test sets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lokhulp.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_wachten.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace testhulp {

class WachtMdi : public TestMdi {
 public:
  std::vector<std::string> meldingen;
  std::vector<std::pair<uint32_t, std::string>> log;
  std::vector<u_lok::TLokRij*> rijwindows;
  std::vector<std::pair<u_varfil::TFileAclo*, int>> pulsen;
  std::map<int, ::Wissels::TWisselBasis*> elementen;
  bool negeerStop = false;

  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { log.emplace_back(Categorie, Tekst); }
  void ToonRijwindow(u_lok::TLokRij* Lok, uint8_t) override { rijwindows.push_back(Lok); }
  void ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) override { pulsen.emplace_back(Actie, Ms); }
  bool IsNegeerStopTijden() override { return negeerStop; }
  std::vector<u_varfil::TFileDvhe*> geclaimdeRoutes;
  void BewaarVasteRouteBlokken(u_varfil::TFileDvhe* Route, u_lok::TLokRij*) override {
    geclaimdeRoutes.push_back(Route);
  }
  ::Wissels::TWisselBasis* ZoekSchakelElement(int Nummer) override {
    // A number without an entry gives null, which lets a test play a missing element.
    auto it = elementen.find(Nummer);
    return it == elementen.end() ? nullptr : it->second;
  }

  // Id and number get the same value, so a test can use one figure for both; above 65535 the
  // number would wrap.
  u_varrdn::TBlok* Blok(int32_t Id) {
    auto* b = new u_varrdn::TBlok;
    b->Id = Id;
    b->Nummer = static_cast<uint16_t>(Id);
    Blokken.push_back(b);
    return b;
  }
  // Detector points 0..Laatste, numbered as DINAMO numbers them (as is).
  void MaakPunten(int Laatste) {
    // Zero counts too, so MaakPunten(3) adds four points. In an empty list each point's position
    // equals its number; a second call would append the numbers again and break that.
    for (int n = 0; n <= Laatste; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      Bezetmeldpunten.push_back(p);
    }
  }
};

class WachtDiensten : public u_lok::TLokDiensten {
 public:
  std::set<std::string> bezet;                   // occupied detectors
  // One set drives both StaatStil and GeefHuidigeStap, so they cannot contradict each other: a row
  // in it is moving at step 5, any other stands still at step 0.
  std::set<const u_lok::TLokRij*> rijdend;       // the others stand still
  std::vector<std::string> acties;               // VoerActiesUit keys
  int puntBewaking = 0;
  int stopInBlok = 0;
  int keren = 0;
  int einde = 0;
  int keuze = 0;
  std::vector<int> bereiken;                     // KiesWillekeurig's ranges

  bool IsBezetmeldpuntBezet(const std::string& Punt) override { return bezet.count(Punt) != 0; }
  bool StaatStil(const u_lok::TLokRij& Rij) const override { return rijdend.count(&Rij) == 0; }
  uint8_t GeefHuidigeStap(const u_lok::TLokRij& Rij) const override { return rijdend.count(&Rij) ? 5 : 0; }
  void VoerActiesUit(u_lok::TLokRij&, const std::string& Sleutel, int, bool) override { acties.push_back(Sleutel); }
  void ZetPuntBewaking(u_lok::TLokRij&) override { ++puntBewaking; }
  void StopLokInBlok(u_lok::TLokRij&) override { ++stopInBlok; }
  void KeerRichting(u_lok::TLokRij&) override { ++keren; }
  void ControleerEindeVasteTreinroute(u_lok::TLokRij&) override { ++einde; }
  // Gives keuze whatever the range, so the test must pick a value that fits Aantal. The range
  // asked for is recorded first and can be checked afterwards.
  int KiesWillekeurig(int Aantal) override {
    bereiken.push_back(Aantal);
    return keuze;
  }
};

class WachtTest : public LokRijTest {
 protected:
  void SetUp() override {
    LokRijTest::SetUp();
    u_varrdn::f_mdi = &mdi2_;
    u_lok::ZetLokDiensten(&wacht_);
    u_varia::DigitaalSysteem = 7;
    u_varia::TickNu = 1000;
    // Forgotten here as well as in TearDown, so a test does not start with fixed routes left by an
    // earlier one.
    u_lok::VergeetVasteRoutes();
  }
  void TearDown() override {
    // Rows go before the routes are forgotten, since they still carry VasteRoute pointers.
    for (u_lok::TLokRij* rij : rijen_) u_lok::VernietigLokRij(rij);
    rijen_.clear();
    u_lok::VergeetVasteRoutes();
    u_varia::TickNu = 0;
    LokRijTest::TearDown();
  }

  // A run record standing in Blok on a one-step route whose step has the
  // given behaviour and condition, the step taken up.
  u_lok::TLokRij* OpStap(uint8_t Rijgedrag, const std::string& VerderAls, u_varrdn::TBlok* Blok = nullptr,
                         int32_t LokId = 1) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    rij->LokId = LokId;
    // Registered at once, so TearDown destroys the row even if the test stops early.
    rijen_.push_back(rij);
    rij->VasteRoute = u_varfil::LeesDvhe("");
    rij->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(2);
    // The row keeps a pointer to this list entry, so the list must not be resized while the step
    // is in use.
    u_varfil::TFileDvre& stap = (*rij->VasteRouteStappen)[0];
    // Without a block the step names block 1 while the row itself stands nowhere.
    stap.BlokID = Blok ? Blok->Id : 1;
    stap.Rijgedrag = Rijgedrag;
    stap.VerderAls = VerderAls;
    rij->HuidigBlok = Blok;
    rij->VasteRouteStap = &stap;
    rij->VasteRouteIndex = 1;
    // Comes last because the step is taken up from the row, whose route, step and block must be
    // filled by then.
    u_lok::NeemStapOp(*rij, Blok);
    return rij;
  }
  // Returns the text that the check writes through its reference argument, empty if it writes
  // none.
  std::string Wacht(u_lok::TLokRij& Rij) {
    std::string tekst;
    u_lok::ControleerWachtVoorwaarden(Rij, false, tekst);
    return tekst;
  }
  u_varfil::TFileAclo* Actie(const std::string& Naam, bool Waarde) {
    // Only name and value are set; the other fields keep what LeesAclo gives them.
    u_varfil::TFileAclo* a = u_varfil::LeesAclo("");
    a->omschrijving = Naam;
    a->waarde = Waarde;
    return a;
  }

  WachtMdi mdi2_;
  WachtDiensten wacht_;
  // A test that destroys a row itself must also take it out of this list, or TearDown would
  // destroy it a second time.
  std::vector<u_lok::TLokRij*> rijen_;
};

}  // namespace testhulp
