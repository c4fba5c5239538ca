// The steps on the command-station components on their own, without a main
// window: the station link set up for a Massoth station (no port opened), the
// report handlers and an empty model host beside them. What the steps send
// is read from the component's Massoth send queue; the station's answers
// come in through the component's own event, as KoppelCentrale wires it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../app/runhulp.h"
#include "inifile.h"
#include "meldstandin.h"
#include "nepmassoth.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_lok_centrale.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"

namespace {

using u_centralelink::TCentraleLink;
using u_centralelink::TPoort;
using u_centralestappen::TCentraleStappen;

class StappenOmgeving : public u_centralestappen::TCentraleStappenOmgeving {
 public:
  std::vector<std::string> gedaan;
  int64_t startLimiet = 0;
  int slotVoortgang = 0;
  bool lnStroomHerstel = false;
  void SchrijfLog(uint32_t, const std::string& Tekst) override { gedaan.push_back("log " + Tekst); }
  void ToonMelding(const std::string& Tekst) override { gedaan.push_back("melding " + Tekst); }
  void ToonVoortgang(const std::string& Tekst, int) override { gedaan.push_back("voortgang " + Tekst); }
  void StopCommunicatieMetFout(const std::string& Tekst) override { gedaan.push_back("stop " + Tekst); }
  int64_t& CommStartLimiet() override { return startLimiet; }
  int& SlotVoortgang() override { return slotVoortgang; }
  bool& LnStroomHerstel() override { return lnStroomHerstel; }
  uint8_t MaxModuleAantal() override { return 0; }
  bool SysteemAan(TPoort) override { return true; }
  bool IBLeesEvents() override { return false; }
  std::string DinamoConfigBestand() override { return {}; }
  int LocoNetModuleAantal() override { return 0; }
};

// A reservation (or release) of a loco as the component queues it: a message
// that waits for the station's reply.
std::string Verzoek(uint16_t Adres, bool Reserveer) {
  const std::string data{static_cast<char>(Adres >> 8), static_cast<char>(Adres & 0xFF),
                         static_cast<char>(Reserveer ? 0x90 : 0x00)};
  return std::string(ToviComm::TToviCom::kMassothWacht) + stationtest::MassothFrame(4, data);
}

class CentraleStappen : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok{0};
  delenhulp::MeldLinkOmgeving linkOmgeving;
  u_centralelink::TCentraleLink link{linkOmgeving};
  u_modelhouder::TModelHouder houder;
  delenhulp::MeldStandIn meldStandIn;
  u_meldingen::TMeldingen meld{meldStandIn, houder, link};
  StappenOmgeving omgeving;
  TCentraleStappen stappen{omgeving, link, houder, meld};

  void SetUp() override {
    // The tick totals go on from wherever the clock was left; a request is
    // only sent after tick 0.
    u_tick::GeefTickCount();
    LopendeKlok::Verder(1000);
    u_varia::IniFile.reset();
    TCentraleLink::LeesCommInstellingen();
    u_varia::IngesteldDigitaalSysteem = u_systemen::kMassoth;
    u_varia::DigitaalSysteem = u_systemen::kMassoth;
    ASSERT_TRUE(link.InitCommPoorten(false));
    ASSERT_TRUE(link.com_digitaal->MassothZendrij);
    stappen.KoppelCentrale();
    // The requests are only kept for a station on a real port.
    u_varia::CommPort = 1;
  }
  void TearDown() override {
    stappen.OntkoppelCentrale();
    u_varia::IniFile.reset();
    TCentraleLink::LeesCommInstellingen();
  }

  // What the steps queued since the last call.
  std::vector<std::string> Verzonden() {
    std::vector<std::string> r;
    r.swap(*link.com_digitaal->MassothZendrij);
    return r;
  }
  // The station's answer to a request, through the component's event.
  void Antwoord(uint16_t Adres, bool Geweigerd) {
    link.com_digitaal->OnMassothDoeIets(Geweigerd ? ToviComm::msLocGeweigerd : ToviComm::msLocEigenaar, Adres, 1,
                                        255);
  }
};

TEST_F(CentraleStappen, LocoRequestsAreKeptOnceEachAndGoOutOneAtATimeSpacedUntilAnswered) {
  stappen.MassothLocOpdracht(3, true);
  stappen.MassothLocOpdracht(3, true);
  stappen.MassothLocOpdracht(5, true);
  stappen.MassothLocOpdracht(3, false);
  EXPECT_EQ(stappen.MassothLocOpdrachten, (std::vector<std::string>{"3", "5", "-3"}));
  EXPECT_FALSE(stappen.CentraleGereed());

  stappen.MassothVerwerkLocOpdrachten();
  EXPECT_EQ(Verzonden(), std::vector<std::string>{Verzoek(3, true)});
  EXPECT_EQ(stappen.MassothLaatsteOpdracht, 3);
  // The next request waits for the reply time of the first.
  stappen.MassothVerwerkLocOpdrachten();
  LopendeKlok::Verder(500);
  stappen.MassothVerwerkLocOpdrachten();
  EXPECT_TRUE(Verzonden().empty());

  // No answer: the next one goes out, the first stays at the end.
  LopendeKlok::Verder(1);
  stappen.MassothVerwerkLocOpdrachten();
  EXPECT_EQ(Verzonden(), std::vector<std::string>{Verzoek(5, true)});
  EXPECT_EQ(stappen.MassothLocOpdrachten, (std::vector<std::string>{"-3", "3", "5"}));

  // A late answer for the first closes nothing: only the outstanding one counts.
  Antwoord(3, false);
  EXPECT_EQ(stappen.MassothLocOpdrachten.size(), 3u);
  // The station's answer closes the outstanding request; the next follows shortly.
  Antwoord(5, false);
  EXPECT_EQ(stappen.MassothLocOpdrachten, (std::vector<std::string>{"-3", "3"}));
  EXPECT_EQ(stappen.MassothLaatsteOpdracht, 0);
  LopendeKlok::Verder(51);
  stappen.MassothVerwerkLocOpdrachten();
  EXPECT_EQ(Verzonden(), std::vector<std::string>{Verzoek(3, false)});
}

TEST_F(CentraleStappen, ARefusalClearsTheOutstandingRequestAndOnlyAWaitingOneGoesOutSoon) {
  struct Geval {
    const char* naam;
    std::vector<uint16_t> adressen;
    bool volgendSnel;  // the next request may follow 50 ms after the answer
  };
  for (const Geval& g : {Geval{"the last request", {7}, false}, Geval{"with others waiting", {7, 8}, true}}) {
    stappen.MassothLocOpdrachten.clear();
    stappen.MassothVolgendeOpdracht = 0;
    for (uint16_t a : g.adressen) stappen.MassothLocOpdracht(a, true);
    stappen.MassothVerwerkLocOpdrachten();
    Verzonden();
    const int64_t volgende = stappen.MassothVolgendeOpdracht;
    Antwoord(7, true);
    EXPECT_EQ(stappen.MassothLaatsteOpdracht, 0) << g.naam;
    EXPECT_EQ(stappen.MassothLocOpdrachten.size(), g.adressen.size() - 1) << g.naam;
    if (g.volgendSnel)
      EXPECT_LT(stappen.MassothVolgendeOpdracht, volgende) << g.naam;
    else
      EXPECT_EQ(stappen.MassothVolgendeOpdracht, volgende) << g.naam;
  }
  // Every request answered: the start-up hand-shake of the station is complete.
  stappen.MassothLocOpdrachten.clear();
  EXPECT_TRUE(stappen.CentraleGereed());
}

TEST_F(CentraleStappen, WithoutARealPortOrOnAnotherStationNoLocoRequestIsKept) {
  struct Geval {
    const char* naam;
    int poort;
    bool geenPoort;
    uint8_t systeem;
  };
  for (const Geval g : {Geval{"no port", 0, false, u_systemen::kMassoth},
                        Geval{"port switched off", 1, true, u_systemen::kMassoth},
                        Geval{"another station", 1, false, u_systemen::kLenz}}) {
    u_varia::CommPort = g.poort;
    u_varia::NoCommPrt = g.geenPoort;
    u_varia::DigitaalSysteem = g.systeem;
    stappen.MassothLocOpdracht(9, true);
    stappen.MassothVerwerkLocOpdrachten();
    EXPECT_TRUE(stappen.MassothLocOpdrachten.empty()) << g.naam;
    EXPECT_TRUE(Verzonden().empty()) << g.naam;
    // Nor is there a CV exchange; another station is told so.
    EXPECT_EQ(stappen.LeesCV(1), 255) << g.naam;
    EXPECT_FALSE(stappen.SchrijfCV(1, 2)) << g.naam;
  }
  EXPECT_EQ(omgeving.gedaan, (std::vector<std::string>{"melding Tf_mdi.LeesCV: aanvullen!",
                                                       "melding Tf_mdi.SchrijfCV: aanvullen!"}));
}

TEST_F(CentraleStappen, TheEndOfARunReleasesTheHeldLocosAndWaitsForThemOnlyWithinItsTime) {
  // What leaves the queue for the station (the port is not open: the
  // component drops it after logging it).
  std::vector<std::string> uit;
  link.com_digitaal->OnCommLogging = [&uit](ToviComm::TComLog Soort, const std::string& Tekst) {
    if (Soort == ToviComm::clZenden) uit.push_back(Tekst);
  };
  u_lok::TLokRij vast, vrij;
  vast.DecoderAdres = 11;
  vast.MassothStatus = 1;  // held by the program
  vrij.DecoderAdres = 12;
  vrij.MassothStatus = 2;  // on a hand controller
  houder.LokRijen = {&vast, &vrij};
  stappen.CentraleAfsluitPerSoort();
  houder.LokRijen.clear();
  EXPECT_EQ(stappen.MassothLocOpdrachten, std::vector<std::string>{"-11"});
  // The release goes out and the stop waits for its answer ...
  EXPECT_TRUE(stappen.CentraleAfsluitStap());
  const std::string wacht = ToviComm::TToviCom::kMassothWacht;
  EXPECT_EQ(uit, std::vector<std::string>{Verzoek(11, false).substr(wacht.size())});
  LopendeKlok::Verder(4000);
  EXPECT_TRUE(stappen.CentraleAfsluitStap());
  // ... but not past its time, from the start of the stop.
  LopendeKlok::Verder(1001);
  EXPECT_FALSE(stappen.CentraleAfsluitStap());
  EXPECT_EQ(stappen.MassothLocOpdrachten, std::vector<std::string>{"-11"});
}

}  // namespace

// The model asks its host; the host passes the model's requests on to the
// station steps it was given and the station's texts to the report
// handlers. Without them the bare model drops both.
TEST_F(CentraleStappen, TheModelHostPassesTheModelsRequestsAndTextsToTheStationPartsItWasGiven) {
  houder.MassothLocOpdracht(3, true);
  houder.com_digitaalAlgTekst(ToviComm::aaTest, "zonder");
  EXPECT_TRUE(stappen.MassothLocOpdrachten.empty());
  EXPECT_TRUE(meldStandIn.logs.empty());

  houder.Delen.Meldingen = &meld;
  houder.Delen.CentraleOpdrachten = &stappen;
  houder.MassothLocOpdracht(3, true);
  houder.MassothLocOpdracht(3, false);
  houder.com_digitaalAlgTekst(ToviComm::aaTest, "met");
  houder.com_digitaalAlgTekst(ToviComm::aaWissel, "wissel");
  EXPECT_EQ(stappen.MassothLocOpdrachten, (std::vector<std::string>{"3", "-3"}));
  EXPECT_EQ(meldStandIn.logs, (std::vector<std::string>{"test:met", "kanaal1:wissel"}));

  houder.Delen.Meldingen = nullptr;
  houder.Delen.CentraleOpdrachten = nullptr;
  houder.MassothLocOpdracht(5, true);
  EXPECT_EQ(stappen.MassothLocOpdrachten.size(), 2u);
}
