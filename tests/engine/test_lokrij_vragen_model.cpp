// The model's questions about a locomotive are answered from its run record
// once the engine's answers are in place.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "Sein.h"
#include "Wissels.h"

#include "u_lok.h"
#include "u_lok_model.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace {

TEST(ModelLokDiensten, TheModelSeesTheBlocksOfTheRunRecord) {
  auto* a = reinterpret_cast<u_varrdn::TBlok*>(0x10);
  auto* b = reinterpret_cast<u_varrdn::TBlok*>(0x20);
  auto* c = reinterpret_cast<u_varrdn::TBlok*>(0x30);
  u_lok::TLokRij rij;
  rij.VorigBlok = a;
  rij.HuidigBlok = b;
  rij.VolgendBlok = c;
  rij.Automatisch = true;

  // Without the engine's answers the model hears nothing.
  u_varrdn::ZetLokDiensten(nullptr);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(&rij), nullptr);

  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefVorigBlok(&rij), a);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(&rij), b);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefVolgendBlok(&rij), c);
  EXPECT_EQ(u_varrdn::LokDiensten->GeefLaatsteGereserveerdBlok(&rij), c);
  EXPECT_TRUE(u_varrdn::LokDiensten->IsAutomatisch(&rij));
  rij.TractieRol = 2;  // a trailing unit of a multiple traction does not run on its own
  EXPECT_FALSE(u_varrdn::LokDiensten->IsAutomatisch(&rij));
  EXPECT_EQ(u_varrdn::LokDiensten->GeefHuidigBlok(nullptr), nullptr);
  u_varrdn::ZetLokDiensten(nullptr);
}

TEST(ModelLokDiensten, AReleaseLeavesTheClaimsOfTheRunRecord) {
  int a = 0, b = 0;
  u_lok::TLokRij rij;
  rij.Geclaimd = {&a, &b, &a};
  u_lok::TModelLokDiensten diensten;
  u_varrdn::ZetLokDiensten(&diensten);
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &a);
  EXPECT_EQ(rij.Geclaimd, std::vector<void*>{&b});
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(&rij, &a);
  EXPECT_EQ(rij.Geclaimd, std::vector<void*>{&b});
  u_varrdn::LokDiensten->VerwijderGeclaimdObject(nullptr, &b);
  u_varrdn::ZetLokDiensten(nullptr);
}

TEST(ModelBlokDiensten, OnlyTheModulesOfTheLocomotiveForgetIt) {
  u_varrdn::TMdiModel model;
  u_lok::TLokRij rij, andere;
  auto* eigen = new u_varrdn::TBezetmelder;
  auto* vreemd = new u_varrdn::TBezetmelder;
  auto* leeg = new u_varrdn::TBezetmelder;
  model.Bezetmelders = {eigen, nullptr, vreemd, leeg};
  // Bound as a block card binds them.
  for (auto [m, r] : {std::pair{eigen, &rij}, std::pair{vreemd, &andere}}) {
    m->Lok = r;
    m->RichtingOmgekeerd = true;
    m->GetrokkenLok = true;
    m->AutoLos = true;
  }

  u_lok::TModelBlokDiensten diensten(&model);
  diensten.BezetmeldersVergeetLok(rij);
  EXPECT_EQ(eigen->Lok, nullptr);
  EXPECT_FALSE(eigen->RichtingOmgekeerd);
  EXPECT_FALSE(eigen->GetrokkenLok);
  EXPECT_FALSE(eigen->AutoLos);
  EXPECT_EQ(vreemd->Lok, &andere);
  EXPECT_TRUE(vreemd->RichtingOmgekeerd);
  EXPECT_EQ(leeg->Lok, nullptr);

  // Without a model there is nothing to forget.
  u_lok::TModelBlokDiensten zonder(nullptr);
  zonder.BezetmeldersVergeetLok(andere);
  EXPECT_EQ(vreemd->Lok, &andere);
}

// Freeing a run record leaves no block pointing at it.
TEST(ModelBlokDiensten, AFreedRunRecordIsForgottenByTheBlocks) {
  u_varrdn::TMdiModel model;
  auto* blok = new u_varrdn::TBlok;
  auto* ander = new u_varrdn::TBlok;
  model.Blokken = {blok, ander};
  u_lok::TModelBlokDiensten diensten(&model);
  u_lok::ZetBlokDiensten(&diensten);
  u_lok::TLokRij* rij = u_lok::MaakLokRij();
  u_lok::TLokRij blijft;
  ASSERT_TRUE(rij);
  blok->Lok = rij;
  blok->VerwachteLok = rij;
  blok->GroepLok = rij;
  blok->VoorkeurLok = rij;
  ander->Lok = &blijft;
  u_lok::VernietigLokRij(rij);
  u_lok::ZetBlokDiensten(nullptr);
  EXPECT_EQ(blok->Lok, nullptr);
  EXPECT_EQ(blok->VerwachteLok, nullptr);
  EXPECT_EQ(blok->GroepLok, nullptr);
  EXPECT_EQ(blok->VoorkeurLok, nullptr);
  EXPECT_EQ(ander->Lok, &blijft);
}

}  // namespace

// ---- The questions the engine answered inert before ----

namespace {

// One question read from the run record: its answer for a new record, and
// after Zet has set the field it is read from.
struct LokVraag {
  const char* naam;
  std::function<void(u_lok::TLokRij&)> zet;
  std::function<double(u_varrdn::TLokDiensten&, u_lok::TLokRij*)> vraag;
  double nieuw;
  double gezet;
};

// The engine's answers in place while the fixture lives.
class LokVragen : public ::testing::Test {
 protected:
  void SetUp() override { u_varrdn::ZetLokDiensten(&diensten); }
  void TearDown() override {
    u_varrdn::ZetLokDiensten(nullptr);
    u_varrdn::f_mdi = nullptr;
  }
  u_varrdn::TLokDiensten& ld() { return *u_varrdn::LokDiensten; }
  u_lok::TModelLokDiensten diensten;
};

TEST_F(LokVragen, EachAnswerFollowsItsFieldOfTheRunRecord) {
  using R = u_lok::TLokRij;
  using D = u_varrdn::TLokDiensten;
  const std::vector<LokVraag> vragen = {
      {"StaatStil (rijdt)", [](R& r) { r.Stap = 4; }, [](D& d, R* r) { return double(d.StaatStil(r)); }, 1, 0},
      {"StaatStil (punten verwacht)", [](R& r) { r.VerwachtePunten = {"12"}; },
       [](D& d, R* r) { return double(d.StaatStil(r)); }, 1, 0},
      {"GeefTractieRol", [](R& r) { r.TractieRol = 2; }, [](D& d, R* r) { return double(d.GeefTractieRol(r)); }, 0, 2},
      {"GeefBesturingsStatus", [](R& r) { r.Toestand = 3; },
       [](D& d, R* r) { return double(d.GeefBesturingsStatus(r)); }, 0, 3},
      // An empty condition does not hold; "-A" holds while function A is off.
      {"ControleerFunctieVoorwaarde", [](R& r) { r.FunctieVoorwaarde = "-A"; },
       [](D& d, R* r) { return double(d.ControleerFunctieVoorwaarde(r)); }, 0, 1},
      {"GeefVertrekVertraging", [](R& r) { r.OptrekVertraging = 7; },
       [](D& d, R* r) { return double(d.GeefVertrekVertraging(r)); }, 0, 7},
      {"HeeftWisDetectie", [](R& r) { r.WisDetectie = true; },
       [](D& d, R* r) { return double(d.HeeftWisDetectie(r)); }, 0, 1},
      {"GeefSnelheidsModus", [](R& r) { r.SnelheidsModus = 1; },
       [](D& d, R* r) { return double(d.GeefSnelheidsModus(r)); }, 0, 1},
      {"GeefDraaischijfOpties (richting)", [](R& r) { r.LokData1 = 1; },
       [](D& d, R* r) { return double(d.GeefDraaischijfOpties(r)); }, 0, 2},
      {"GeefDraaischijfOpties (andersom)", [](R& r) { r.LokData1 = r.LokData3 = 1; },
       [](D& d, R* r) { return double(d.GeefDraaischijfOpties(r)); }, 0, 6},
      {"GeefDraaischijfOpties (andersom alleen)", [](R& r) { r.LokData3 = 1; },
       [](D& d, R* r) { return double(d.GeefDraaischijfOpties(r)); }, 0, 0},
      {"GeefAfstandTeller", [](R& r) { r.Kilometers = 12.5; },
       [](D& d, R* r) { return d.GeefAfstandTeller(r); }, -1, 12.5},
      {"IsMeetrit", [](R& r) { r.Meetrit = true; }, [](D& d, R* r) { return double(d.IsMeetrit(r)); }, 0, 1},
      {"IsNormaalRijdend (km/h)", [](R& r) { r.SnelheidsModus = 1; },
       [](D& d, R* r) { return double(d.IsNormaalRijdend(r)); }, 0, 1},
      {"IsNormaalRijdend (stappen)", [](R& r) { r.SnelheidsModus = 2; },
       [](D& d, R* r) { return double(d.IsNormaalRijdend(r)); }, 0, 0},
      {"IsLengteVast", [](R& r) { r.LokData2 = 1; }, [](D& d, R* r) { return double(d.IsLengteVast(r)); }, 0, 1},
      {"HeeftLicht", [](R& r) { r.LichtGemeld = true; }, [](D& d, R* r) { return double(d.HeeftLicht(r)); }, 0, 1},
  };
  u_varrdn::TLokDiensten inert;
  for (const LokVraag& v : vragen) {
    SCOPED_TRACE(v.naam);
    u_lok::TLokRij rij;
    EXPECT_EQ(v.vraag(ld(), &rij), v.nieuw);
    v.zet(rij);
    EXPECT_EQ(v.vraag(ld(), &rij), v.gezet);
    // Without a record the answer is the model's own default.
    EXPECT_EQ(v.vraag(ld(), nullptr), v.vraag(inert, nullptr));
  }
}

TEST_F(LokVragen, TextsOfTheRunRecord) {
  u_lok::TLokRij rij;
  rij.DecoderAdres = 24;
  rij.Protocol = "DD";
  EXPECT_EQ(ld().GeefLokNummer(&rij), "24");
  EXPECT_EQ(ld().GeefDecoderSoort(&rij), "DD");
  EXPECT_EQ(ld().GeefLokNummer(nullptr), "");
  EXPECT_EQ(ld().GeefDecoderSoort(nullptr), "");
}

// The function text of the second decoder part: the pairs after the first
// part, lower-case letters taken through the cab car's letters, digits left
// out.
TEST_F(LokVragen, FunctionTextOfTheSecondDecoderPart) {
  struct Geval {
    const char* tekst;
    uint8_t eerste;
    const char* stuurstand;
    const char* uit;
  };
  const Geval gevallen[] = {
      {"A1B0C1", 2, "", "B0C1"},
      {"A1B0C1", 6, "", ""},
      {"A1a1b0", 2, "D", "D1b0"},   // "b" has no cab-car letter and stays
      {"A14051", 2, "", ""},       // digits are not sent
      {"A1a1", 2, "1", ""},        // a cab-car digit drops the pair
      {"A1B", 0, "", "A1"},        // a half pair at the end is left out
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    u_lok::TLokRij rij;
    rij.FunctieTekst = g.tekst;
    rij.FunctieTekstLengte = g.eerste;
    rij.StuurstandFuncties = g.stuurstand;
    EXPECT_EQ(ld().GeefFunctieTekst(&rij), g.uit);
  }
  EXPECT_EQ(ld().GeefFunctieTekst(nullptr), "");
}

TEST_F(LokVragen, WhatTheModelSetsLandsInTheRunRecord) {
  u_varrdn::TBlok a, b, c;
  u_lok::TLokRij rij;
  rij.Wachttijd2 = 40;
  rij.BlokOvergangen.push_back({&a, &b, nullptr, 0, nullptr, -1});
  rij.WachtLijst = {{&a, &b}, {&a, &c}, {&a, &b}};

  ld().ZetVoorrangTijd(&rij, 5000);
  EXPECT_EQ(rij.VoorrangTijd, 5000);
  ld().WisKeerWacht(&rij);
  EXPECT_EQ(rij.Wachttijd2, 0);
  ld().ZetWachtTijden(&rij, 9000, 12000);
  EXPECT_EQ(rij.OverwegTijd, 9000);
  ld().ZetBlokGegevensGewijzigd(&rij);
  EXPECT_TRUE(rij.Bijwerken);
  EXPECT_TRUE(rij.SnelheidHerberekenen);
  ld().ZetBlokkaartGestuurd(&rij);
  EXPECT_TRUE(rij.Zenden);
  EXPECT_TRUE(rij.Zenden2);
  ld().WisRouteLijst(&rij);
  EXPECT_TRUE(rij.BlokOvergangen.empty());
  ld().ZetDraaiTekst(&rij, "draai");
  EXPECT_EQ(rij.GewensteRichting, "draai");
  ASSERT_LT(rij.VirtueelAfstand, 0);   // not counting
  ld().ZetVrijgaveAfstand(&rij, 0);
  EXPECT_EQ(rij.VirtueelAfstand, 0);
  ld().VerwijderWachtObjecten(&rij, &a, &b);
  EXPECT_EQ(rij.WachtLijst, (std::vector<u_lok::TBlokPaar>{{&a, &c}}));

  // The agreeing length measurements count 0 to 2.
  for (auto [zet, leest] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{-1, 0}}) {
    ld().ZetLengteMetingen(&rij, zet);
    EXPECT_EQ(ld().GeefLengteMetingen(&rij), leest);
  }

  // Nothing happens without a record.
  u_lok::TLokRij* geen = nullptr;
  ld().ZetVoorrangTijd(geen, 1);
  ld().WisKeerWacht(geen);
  ld().ZetWachtTijden(geen, 1, 2);
  ld().ZetBlokGegevensGewijzigd(geen);
  ld().ZetBlokkaartGestuurd(geen);
  ld().WisRouteLijst(geen);
  ld().ZetDraaiTekst(geen, "draai");
  ld().ZetVrijgaveAfstand(geen, 0);
  ld().VerwijderWachtObjecten(geen, &a, &b);
  ld().ZetLengteMetingen(geen, 1);
  EXPECT_EQ(ld().GeefLengteMetingen(geen), 0);
}

// Active are the main window's run records; the element a passed signal
// stood for leaves every locomotive's wait list; raised priority goes.
TEST_F(LokVragen, TheMainWindowsRunRecordsAndTheirWaitsAndPriority) {
  u_varrdn::TMdiModel model;
  u_varrdn::f_mdi = &model;
  u_lok::TLokRij rij, ander, weg;
  Wissels::TSein sein;
  Wissels::TWissel wissel;
  model.LokRijen = {&rij, &ander};
  rij.WachtObjecten = {&sein, &wissel};
  ander.WachtObjecten = {&sein};
  weg.WachtObjecten = {&sein};
  model.VerhoogdeVoorrang = {&rij, &ander};

  EXPECT_TRUE(ld().IsActief(&rij));
  EXPECT_FALSE(ld().IsActief(&weg));
  EXPECT_FALSE(ld().IsActief(nullptr));

  ld().VerwijderWachtObject(&sein);
  EXPECT_EQ(rij.WachtObjecten, std::vector<Wissels::TWisselBasis*>{&wissel});
  EXPECT_TRUE(ander.WachtObjecten.empty());
  EXPECT_EQ(weg.WachtObjecten.size(), 1u);   // not one of the model's records

  ld().VoorrangUit(&rij);
  EXPECT_EQ(model.VerhoogdeVoorrang, std::vector<u_lok::TLokRij*>{&ander});

  u_varrdn::f_mdi = nullptr;
  EXPECT_FALSE(ld().IsActief(&rij));
  ld().VerwijderWachtObject(&wissel);   // without a model nothing to walk
  EXPECT_EQ(rij.WachtObjecten.size(), 1u);
}

}  // namespace
