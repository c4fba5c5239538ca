/*
 * Holds the scaffolding for tests that change a locomotive's running state. A test lays out a
 * situation with Blk, Rij and ZetOpWeg, runs an engine operation, then compares what the recorders
 * collected. SetUp puts tmdi_, tlok_ and tblok_ in place after the base fixture's own setup, so
 * engine calls to the main window and both services arrive in members the test can read. Answers
 * the engine needs back come from plain fields such as herstellen, elektrisch and stopParameters,
 * which must be filled before the operation runs.
 */
#pragma once
// Real blocks in a small main-window model that records what switching
// automatic running, stopping and giving blocks back tell the main window,
// and engine services that record what those operations ask of the speed,
// function and fixed-route parts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelblok.h"
#include "posities.h"
#include "u_lok_automatisch.h"
#include "u_lok_klein.h"
#include "u_lok_stoppen.h"
#include "u_varfil_overig.h"
#include "u_willekeur.h"

namespace testhulp {

// Records grow in call order and nothing here empties them, so a test that runs two operations
// sees both unless it clears the vectors in between.
class ToestandMdi : public PositieMdi {
 public:
  bool herstellen = false;
  std::vector<std::pair<uint16_t, bool>> massoth;
  std::vector<std::pair<uint32_t, std::string>> log;
  std::vector<std::string> meldingen;
  std::vector<int32_t> claimsWeg;
  std::vector<std::string> baanoverzicht;
  std::vector<std::pair<u_lok::TLokRij*, bool>> verborgen;
  bool StandHerstellen() override { return herstellen; }
  void MassothLocOpdracht(uint16_t Adres, bool Claim) override { massoth.emplace_back(Adres, Claim); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { log.emplace_back(Categorie, Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
  // Notes the id and then really removes the claims, so a test can check the request as well as
  // the model after it. The qualified call also keeps this override from calling itself.
  void VerwijderClaims(int32_t LokId) override {
    claimsWeg.push_back(LokId);
    u_varrdn::TMdiModel::VerwijderClaims(LokId);
  }
  void ToonInBaanoverzicht(u_lok::TLokRij*, const std::string& Tekst) override { baanoverzicht.push_back(Tekst); }
  // Keeps the bare row pointer, which is valid only until TearDown destroys the rows.
  void ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) override { verborgen.emplace_back(Rij, Verborgen); }
};

class ToestandLokDiensten : public PositieLokDiensten {
 public:
  std::vector<int32_t> treintypes;
  std::vector<std::pair<std::string, int>> digitaal;     // report bytes as numbers, kind
  std::vector<std::pair<int, bool>> functieNummers;
  std::vector<std::pair<std::string, bool>> functieLetters;
  std::vector<std::string> gepland;
  std::vector<u_varfil::TFileDvhe*> gestart;
  int routesGeschreven = 0;
  int voorwaardeFuncties = 0;
  int virtueelVrij = 0;
  // NaHerstelPositie stops the locomotive by hand when set.
  bool herstelStopt = false;
  int herstelAanroepen = 0;
  // Stop parameters by kind (1 min, 2 max, 3 chance).
  std::map<int, double> stopParameters;

  void ZetTreintype(u_lok::TLokRij&, int32_t TypeId) override { treintypes.push_back(TypeId); }
  // Turns raw bytes into readable text: the bytes 5, 0 and 255 become "5,0,255". The loop variable
  // is unsigned because a signed char would give -1 for 255. A zero byte does not end the text,
  // and an empty report gives an empty string.
  void VerwerkDigitaleWaarde(u_lok::TLokRij&, const std::string& Melding, int Soort) override {
    std::string bytes;
    for (unsigned char c : Melding) bytes += (bytes.empty() ? "" : ",") + std::to_string(c);
    digitaal.emplace_back(bytes, Soort);
  }
  void ZetFunctieGewenst(u_lok::TLokRij&, int Nummer, bool Aan) override { functieNummers.emplace_back(Nummer, Aan); }
  void ZetFunctieLetterGewenst(u_lok::TLokRij& Rij, const std::string& Letter, bool Aan) override {
    functieLetters.emplace_back(Letter, Aan);
    // The base version still runs after the recording, so its effect on the row is not lost.
    TLokDiensten::ZetFunctieLetterGewenst(Rij, Letter, Aan);
  }
  // The code depends on Ms alone, so expected texts can be written out in full: 1500 gives
  // "<1500>".
  std::string MaakTijdCode(int64_t Ms) override { return "<" + std::to_string(Ms) + ">"; }
  void PlanFunctieSchakeling(u_lok::TLokRij&, const std::string& Opdracht, bool) override {
    gepland.push_back(Opdracht);
  }
  void StartVasteTreinroute(u_lok::TLokRij&, u_varfil::TFileDvhe* Route) override { gestart.push_back(Route); }
  void SchrijfVasteTreinroutes(u_lok::TLokRij&) override { ++routesGeschreven; }
  void SchakelVoorwaardeFuncties(u_lok::TLokRij&) override { ++voorwaardeFuncties; }
  void VrijgevenVirtueelPunt(u_lok::TLokRij&, u_lok::TLokObject*) override { ++virtueelVrij; }
  // Sets the manual stop from inside the callback, so the caller meets it as soon as this returns.
  // The counter goes up in either case.
  void NaHerstelPositie(u_lok::TLokRij& Rij) override {
    ++herstelAanroepen;
    if (herstelStopt) Rij.HandmatigeStop = true;
  }
  // The locomotive needs overhead wire.
  bool elektrisch = false;
  // The switch can only add the need: true makes it hold for any locomotive, false leaves the
  // answer to the row's own Elektrisch.
  bool HeeftBovenleidingNodig(const u_lok::TLokRij& Rij) const override { return elektrisch || Rij.Elektrisch; }
  // The block plays no part, so one value per kind holds for all blocks. A kind that was not set
  // gives 0, and find leaves the map as the test filled it.
  double BepaalStopParameter(u_lok::TLokRij&, u_varrdn::TBlok*, int Soort) override {
    auto it = stopParameters.find(Soort);
    return it == stopParameters.end() ? 0 : it->second;
  }
};

class ToestandBlokDiensten : public PositieBlokDiensten {
 public:
  std::vector<u_varrdn::TBlok*> netwerkAanvraag;
  std::map<const Wissels::TWisselBasis*, u_varrdn::TBlok*> wisselBlokken;
  bool HeeftNetwerkAanvraag(u_varrdn::TBlok* Blok) override {
    return std::find(netwerkAanvraag.begin(), netwerkAanvraag.end(), Blok) != netwerkAanvraag.end();
  }
  // A switch the test did not enter has no block and gives null.
  u_varrdn::TBlok* GeefWisselBlok(Wissels::TWisselBasis* Wissel) override {
    auto it = wisselBlokken.find(Wissel);
    return it == wisselBlokken.end() ? nullptr : it->second;
  }
};

class ToestandTest : public PositieTest {
 protected:
  void SetUp() override {
    // The base setup goes first; run later, it could replace the model and services installed
    // below.
    PositieTest::SetUp();
    u_varrdn::f_mdi = &tmdi_;
    u_lok::ZetLokDiensten(&tlok_);
    u_lok::ZetBlokDiensten(&tblok_);
    u_varia::NetwerkAanvraagInterval = 500;
    u_varia::NulNood = false;
    u_varia::InitWisOpn = false;
    u_varia::InitLocOpn = false;
    u_varia::InitLocOpnFunc = false;
    u_varia::FormOverAutoHide = 0;
    u_varia::Rangeer = 0;
    u_varia::LengteIncLoc = true;
    u_varia::VexlyToonCorr = false;
  }
  void TearDown() override {
    u_willekeur::ZetScript({});
    u_varfil::LijstDvhe.reset();
    // The rows are destroyed while the recorders still exist, since those are members and outlive
    // TearDown.
    rijen_.clear();
    PositieTest::TearDown();
    u_varia::NulNood = false;
    u_varia::InitWisOpn = false;
    u_varia::InitLocOpn = false;
    u_varia::Rangeer = 0;
  }

  // A block with that id (100 + number) and number in the recording model.
  u_varrdn::TBlok* Blk(int Nummer) {
    return ModelBlok(tmdi_, Nummer);
  }
  // A run record named "Loc<id>" with address id, kept until the test ends.
  u_lok::TLokRij& Rij(int32_t Id = 7) {
    // Each row has its own allocation, so a reference returned earlier stays valid when the vector
    // grows for a next row.
    rijen_.push_back(std::make_unique<u_lok::TLokRij>());
    u_lok::TLokRij& r = *rijen_.back();
    r.LokId = Id;
    // The address has 16 bits while the id has 32: id 65543 would get address 7, the same as the
    // default row.
    r.DecoderAdres = static_cast<uint16_t>(Id);
    r.Naam = "Loc" + std::to_string(Id);
    r.NaamAdres = r.Naam;
    r.GeenAutoStart = false;
    return r;
  }
  // The locomotive in Huidig with Volgend as next block and the reserved
  // blocks after it: automatic, as the reservation leaves it.
  void ZetOpWeg(u_lok::TLokRij& r, u_varrdn::TBlok* Huidig, u_varrdn::TBlok* Volgend,
                const std::vector<u_varrdn::TBlok*>& Gereserveerd = {}) {
    // The current block is set before the next one, and the reserved blocks follow in the order
    // given. A null Volgend skips that step, but any reserved blocks are still placed.
    u_lok::ZetInBlok(&r, Huidig);
    if (Volgend) u_lok::ZetVolgendBlok(&r, Volgend);
    for (u_varrdn::TBlok* b : Gereserveerd) {
      // A reservation has two sides, the block that knows the row and the row that lists the
      // block. Both are set here so that they agree.
      b->PlaatsLok(&r, false);
      r.GereserveerdeBlokken.push_back(b);
    }
  }

  ToestandMdi tmdi_;
  ToestandLokDiensten tlok_;
  ToestandBlokDiensten tblok_;
  // Declared after the recorders and so destroyed before them, should any row be left after
  // TearDown.
  std::vector<std::unique_ptr<u_lok::TLokRij>> rijen_;
};

}  // namespace testhulp
