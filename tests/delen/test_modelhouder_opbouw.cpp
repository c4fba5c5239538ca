// The model host's whole build of the block side on the build's small
// database (tests/app/data/opbouw), with surroundings that note what the build
// asks of the windows, the diagram and the station.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "berichten.h"
#include "../app/databasehulp.h"
#include "../app/runhulp.h"
#include "u_modelhouder.h"
#include "u_modelopbouw.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace {

// Notes the build's steps on the window side; with Diagram the diagram
// exists and its steps answer true. Fout names the step that raises.
struct OpbouwNoteer : u_modelopbouw::TOpbouwOmgeving {
  bool Diagram = true;
  std::string Fout;
  std::vector<std::string> Stappen;   // the named steps, in order
  std::vector<std::string> Teksten;   // the start-up window's step texts
  int Voortgang = 0;                  // progress steps without a text
  int Blokken = 0;                    // blocks made here

  void Noteer(const std::string& Stap) {
    Stappen.push_back(Stap);
    if (Stap == Fout) throw std::runtime_error("stap " + Stap + " mislukt");
  }

  u_varrdn::TBlok* MaakBlok() override {
    ++Blokken;
    return new u_varrdn::TBlok();
  }
  u_varrdn::TBezetmelder* MaakBezetmelder() override { return new u_varrdn::TBezetmelder(); }
  u_varrdn::TWisselDec* MaakWisselDecoder() override { return new u_varrdn::TWisselDec(); }
  void ToonOpstartStap(const std::string& Tekst) override {
    if (Tekst.empty())
      ++Voortgang;
    else
      Teksten.push_back(Tekst);
  }
  void ConverteerGegevens() override { Noteer("ConverteerGegevens"); }
  void SluitMeldPoorten() override { Noteer("SluitMeldPoorten"); }
  void MaakBaanoverzicht() override { Noteer("MaakBaanoverzicht"); }
  void MaakControleblokken() override { Noteer("MaakControleblokken"); }
  bool BouwBaanoverzicht() override {
    Noteer("BouwBaanoverzicht");
    return Diagram;
  }
  void Aanmaken_Acties() override { Noteer("Aanmaken_Acties"); }
  void MaakStartLokken() override { Noteer("MaakStartLokken"); }
  void Aanmaken_Blokgroepen() override { Noteer("Aanmaken_Blokgroepen"); }
  void MaakExterneTableaus() override { Noteer("MaakExterneTableaus"); }
  bool ZetBaanoverzichtInBedrijf() override {
    Noteer("ZetBaanoverzichtInBedrijf");
    return Diagram;
  }
  bool LeesHandStraatBlokken() override {
    Noteer("LeesHandStraatBlokken");
    return Diagram;
  }
  void ToonBaanoverzicht() override { Noteer("ToonBaanoverzicht"); }
  void KoppelBaanTeksten() override { Noteer("KoppelBaanTeksten"); }
  void MeldSeinControles() override { Noteer("MeldSeinControles"); }
  void VernieuwNaOpbouw() override { Stappen.push_back("VernieuwNaOpbouw"); }
  bool DigitaleOnderdelenGeldig() override { return true; }
  u_varrdn::TCentraleKoppeling* DecoderKoppeling(u_centralelink::TPoort) override { return nullptr; }
  void StelHsi88In(int, uint8_t, uint8_t, uint8_t) override {}
  void ZetOm32Actief(bool) override {}
  void ZetHeeftBezetmelders(bool) override {}
  void ZetMeldBezetStatus(const std::string&) override {}
  bool HeeftBaanInBlok(int) override { return false; }
  bool HeeftBaanHandPunt(int) override { return false; }
  void KoppelBaanPunten(int, int, int, u_varrdn::TBezet*) override {}
  void LeesHandStraatRegel(const u_varfilbaan::TFileWstr&) override {}
  void ZetHandPuntBlok(int, u_varrdn::TBlok*) override {}
};

class ModelHouderOpbouw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    vanger.berichten.clear();
    u_varrdn::f_mdi = &houder;
  }
  void TearDown() override { u_varrdn::f_mdi = nullptr; }

  // The text of the first message that holds Deel; empty when none.
  std::string Bericht(const std::string& Deel) const {
    for (const auto& b : vanger.berichten)
      if (b.tekst.find(Deel) != std::string::npos) return b.tekst;
    return {};
  }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  TestDatabase database{"opbouw"};
  u_modelhouder::TModelHouder houder;
};

struct DiagramGeval {
  const char* naam;
  bool diagram;
  int voortgang;   // progress steps the start-up window counts
};

class ModelHouderOpbouwDiagram : public ModelHouderOpbouw,
                                 public ::testing::WithParamInterface<DiagramGeval> {};

// The window side's steps come in their fixed order, between the model's own;
// the steps on the diagram count in the progress only when there is one.
TEST_P(ModelHouderOpbouwDiagram, AsksTheWindowSideInOrderAndCountsItsProgress) {
  OpbouwNoteer o;
  o.Diagram = GetParam().diagram;
  houder.ZetOpbouwOmgeving(&o);

  houder.Aanmaken_Blokgegevens();

  const std::vector<std::string> verwacht = {
      "ConverteerGegevens", "SluitMeldPoorten",     "MaakBaanoverzicht",     "MaakControleblokken",
      "BouwBaanoverzicht",  "Aanmaken_Acties",      "MaakStartLokken",       "ZetBaanoverzichtInBedrijf",
      "Aanmaken_Blokgroepen", "LeesHandStraatBlokken", "MaakExterneTableaus", "ToonBaanoverzicht",
      "KoppelBaanTeksten",  "MeldSeinControles",    "VernieuwNaOpbouw"};
  EXPECT_EQ(o.Stappen, verwacht);
  EXPECT_EQ(o.Teksten, (std::vector<std::string>{"Aanmaken blokgegevens", "Variabele treinroute(s)"}));
  EXPECT_EQ(o.Voortgang, GetParam().voortgang);
  // The blocks are the ones the surroundings made.
  EXPECT_EQ(o.Blokken, 3);
  EXPECT_EQ(houder.Blokken.size(), 3u);
  EXPECT_NE(Bericht("Niet alle bezetmeldpunten komen voor!"), "") << vanger.Teksten();
  EXPECT_EQ(houder.OnbekendeBezetmeldpunten, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gevallen, ModelHouderOpbouwDiagram,
                         ::testing::Values(DiagramGeval{"MetDiagram", true, 19},
                                           DiagramGeval{"ZonderDiagram", false, 16}),
                         [](const auto& info) { return std::string(info.param.naam); });

// A step that fails ends the build: what was found unknown until then is
// reported, the windows refresh, and the error passes on.
TEST_F(ModelHouderOpbouw, ReportsTheUnknownReferencesAlsoWhenAStepFails) {
  OpbouwNoteer o;
  o.Fout = "MaakStartLokken";
  houder.ZetOpbouwOmgeving(&o);

  EXPECT_THROW(houder.Aanmaken_Blokgegevens(), std::runtime_error);

  ASSERT_GE(o.Stappen.size(), 2u);
  EXPECT_EQ(o.Stappen[o.Stappen.size() - 2], "MaakStartLokken");
  EXPECT_EQ(o.Stappen.back(), "VernieuwNaOpbouw");
  const std::string onbekend = Bericht("Niet alle bezetmeldpunten komen voor!");
  EXPECT_NE(onbekend.find("8.8 Spookmelding beschrijvingen"), std::string::npos) << onbekend;
  // The blocks' own points are linked after the failed step: not reached.
  EXPECT_EQ(onbekend.find("Extern tableau"), std::string::npos) << onbekend;
  EXPECT_EQ(houder.OnbekendeBezetmeldpunten, nullptr);
}

// Without surroundings the bare model is built all the same.
TEST_F(ModelHouderOpbouw, BuildsTheBareModelWithoutSurroundings) {
  houder.Aanmaken_Blokgegevens();

  EXPECT_EQ(houder.Blokken.size(), 3u);
  EXPECT_FALSE(houder.Bezetmeldpunten.empty());
  EXPECT_NE(houder.ZoekBlok(102), nullptr);
  EXPECT_EQ(houder.OnbekendeBezetmeldpunten, nullptr);
}

}  // namespace
