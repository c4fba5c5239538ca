// Decoder63 output cards on the parallel ports, against a recording port
// layer: the ports in use, the start-up pulses and their read-back, the
// commands with series selection, the check of every write, and closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "neplpt.h"
#include "u_parallel.h"
#include "u_varrdn_dec.h"

namespace {

// Replaces the window's log and message outlets with lists, so a test can check what was reported
// without any window opening.
struct ParMdi : TestMdi {
  std::vector<std::pair<uint32_t, std::string>> log;
  std::vector<std::string> getoond;
  std::vector<std::string> meldingen;
  bool logOpen = false;
  void SchrijfLog(uint32_t c, const std::string& t) override { log.emplace_back(c, t); }
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  void VoegMeldingToe(const std::string& t) override { meldingen.push_back(t); }
  // The communication log window, as the test opens it.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(ParMdi& m) : TCyclusVenster(m), t(m) {}
    ParMdi& t;
    bool LogVensterOpen() override { return t.logOpen; }
  };
  // Installs the replacement log window from the start, so LogVensterOpen answers with the test's
  // own logOpen.
  ParMdi() { ZetCyclusVenster(std::make_unique<Cyclus>(*this)); }
  // Adds an output card on the given port. Several cards may name the same port, and the order of
  // the calls is the order of the decoder list.
  void Kaart(uint16_t Poort) {
    auto* d = new u_varrdn::TWisselDec;
    d->Soort = 6;
    d->Aansluiting = "P";
    d->Adres = Poort;
    WisselDecoders.push_back(d);
  }
  bool Gelogd(const std::string& t) const {
    return std::any_of(log.begin(), log.end(), [&](const auto& r) { return r.second == t; });
  }
};

// A configured port, the card settings at their defaults, and the fake ports.
struct ParallelOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  NepLpt lpt;
  // Declared after the fake port layer, so the window is destroyed while the layer it may still
  // use exists.
  ParMdi mdi;
  ParallelOpzet() {
    u_varia::CommPort = 7;
    Zet();
  }
  // The card settings are globals, so they return to their defaults even when a test stops
  // halfway.
  ~ParallelOpzet() { Zet(); }
  static void Zet() {
    u_varia::Dec63Aantal = 2;
    u_varia::Dec63Wacht = 700;
    u_varia::Dec63Extra = false;
    u_varia::Dec63Recht = true;
    u_varia::Dec63Serie = false;
  }
};

}  // namespace

TEST(Parallel, InitialisesEveryPortInUseOnceInDecoderListOrder) {
  ParallelOpzet o;
  o.mdi.Kaart(2);
  o.mdi.Kaart(1);
  o.mdi.Kaart(1);
  // The call as a whole must still succeed with this card in the list.
  o.mdi.Kaart(7);   // no port number: left alone
  ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
  EXPECT_EQ(std::count(o.lpt.opnames.begin(), o.lpt.opnames.end(), "open 2"), 1);
  EXPECT_EQ(std::count(o.lpt.opnames.begin(), o.lpt.opnames.end(), "open 1"), 1);
  EXPECT_EQ(o.lpt.opnames.front(), "open 2");
  EXPECT_TRUE(o.mdi.Gelogd("Start LPT2"));
  // Start, stop, then four rounds of start and stop; inverted on the port.
  const std::vector<int> pulsen = {63, 255, 63, 255, 63, 255, 63, 255, 63, 255};
  EXPECT_EQ(o.lpt.Geschreven(1), pulsen);
  EXPECT_EQ(o.lpt.Geschreven(2), pulsen);
  for (int n : {1, 2}) {
    EXPECT_TRUE(o.mdi.ParallelKaarten().LptPoorten[n - 1].Geinitialiseerd);
    EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[n - 1].Serie, 0);
  }
  EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[0].Adres, 888);
  EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[1].Adres, 632);
  EXPECT_FALSE(o.mdi.ParallelKaarten().ParallelInit);
  EXPECT_TRUE(o.vanger.berichten.empty());
}

TEST(Parallel, StartPulseRoundsFollowTheSetting) {
  struct Geval {
    // The number of starts does not grow in step with this setting: 2 gives five, 1 gives nine and
    // 3 gives ten.
    uint8_t aantal;
    bool extra;
    long starts;     // values 63 written
    // Tells a normal start, which opens with a start pulse, from the extra setting, which puts a
    // stop on the port first.
    int eerste;      // first value on the port
  };
  for (const Geval g : {Geval{1, false, 9, 63}, Geval{2, false, 5, 63}, Geval{3, false, 10, 63},
                        Geval{0, true, 5, 255}}) {
    SCOPED_TRACE(static_cast<int>(g.aantal));
    ParallelOpzet o;
    // Must follow the construction of the set-up, which puts the card settings back to their
    // defaults.
    u_varia::Dec63Aantal = g.aantal;
    u_varia::Dec63Extra = g.extra;
    o.mdi.Kaart(1);
    ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    const auto w = o.lpt.Geschreven(1);
    EXPECT_EQ(std::count(w.begin(), w.end(), 63), g.starts);
    EXPECT_EQ(w.front(), g.eerste);
  }
}

TEST(Parallel, FailuresStopTheInitialisationWithAClearMessage) {
  {
    SCOPED_TRACE("no cards");
    ParallelOpzet o;
    // Without cards there is nothing to do, which counts as success, and the port layer is not
    // touched.
    EXPECT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    EXPECT_TRUE(o.lpt.opnames.empty());
  }
  {
    SCOPED_TRACE("no driver");
    ParallelOpzet o;
    o.lpt.actief = false;
    o.mdi.Kaart(1);
    EXPECT_FALSE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    // The driver's explanation has more than one line, and each line becomes a log entry of its
    // own.
    EXPECT_TRUE(o.mdi.Gelogd("regel 1"));
    EXPECT_TRUE(o.mdi.Gelogd("regel 2"));
    EXPECT_TRUE(o.vanger.Bevat("Driver is niet gestart"));
    EXPECT_TRUE(o.lpt.opnames.empty());
  }
  {
    SCOPED_TRACE("port cannot be opened");
    ParallelOpzet o;
    o.lpt.kapot = {2};
    // Port 1 works and comes first in the list, yet it gets no pulses: the ports are opened first
    // and pulses wait until that has succeeded for all of them.
    o.mdi.Kaart(1);
    o.mdi.Kaart(2);
    EXPECT_FALSE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    ASSERT_EQ(o.mdi.getoond.size(), 1u);
    EXPECT_EQ(o.mdi.getoond[0], "Fout op printerpoort LPT2: \nKan /dev/parport1 niet openen");
    EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[1].Adres, 0);
    EXPECT_TRUE(o.lpt.Geschreven(1).empty());   // no pulses after a failure
  }
  {
    SCOPED_TRACE("LPT4 has no address");
    ParallelOpzet o;
    o.mdi.Kaart(4);
    EXPECT_FALSE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    EXPECT_EQ(o.mdi.getoond.at(0), "Fout op printerpoort LPT4: \nGeen poortadres");
  }
  {
    SCOPED_TRACE("card does not read back 255");
    ParallelOpzet o;
    // The fake port now reads back 254 whatever was written, so the check after the pulses fails
    // by a single bit.
    o.lpt.leesVast[1] = 254;
    o.mdi.Kaart(1);
    EXPECT_FALSE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    EXPECT_TRUE(o.vanger.Bevat("De Parallel63 is mogelijk niet juist geinitialiseerd. Zorvalen wordt niet gestart."));
    EXPECT_FALSE(o.mdi.ParallelKaarten().LptPoorten[0].Geinitialiseerd);
  }
}

TEST(Parallel, CommandsAreWrittenInvertedWithSeriesSelection) {
  struct Geval {
    const char* naam;
    bool serieAltijd;
    uint8_t serie;
    uint8_t opdracht;
    // Values in the order in which they reach the port. Straight on for output 5 is 64 + 5 = 69,
    // written as 186; diverging is 128 + 5 = 133, written as 122. Selecting series 2 is 192 + 2 =
    // 194, written as 61 and followed by a stop, 255. That selection is skipped when the series is
    // already the current one, unless Dec63Serie is set.
    std::vector<int> geschreven;
    std::string log;
  };
  const std::vector<Geval> gevallen = {
      {"stop", false, 0, 0, {255}, "Parallel: stop opdracht"},
      {"start", false, 0, 192, {63}, "Parallel: start opdracht"},
      {"straight, new series", false, 2, 69, {61, 255, 186}, "Parallel: Serie 2 uitgang 5 rechtdoor"},
      {"diverging", false, 0, 133, {122}, "Parallel: Serie 0 uitgang 5 afbuigend"},
      {"unknown", false, 0, 200, {55}, "Parallel: Onbekend!"},
      {"series every time", true, 0, 69, {63, 255, 186}, "Parallel: Serie 0 uitgang 5 rechtdoor"},
      {"series every time, not for stop", true, 0, 0, {255}, "Parallel: stop opdracht"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    ParallelOpzet o;
    o.mdi.Kaart(1);
    ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
    // Changed only after the initialisation, which leaves the port at series 0, so each row starts
    // from the same state.
    u_varia::Dec63Serie = g.serieAltijd;
    o.mdi.logOpen = true;
    // Drops the start-up pulses, so the values and read-backs counted below belong to this one
    // command.
    o.lpt.opnames.clear();
    EXPECT_TRUE(o.mdi.Model().StuurParallelOpdracht(1, g.serie, g.opdracht));
    EXPECT_EQ(o.lpt.Geschreven(1), g.geschreven);
    EXPECT_TRUE(o.mdi.Gelogd(g.log));
    // Every write was read back first.
    EXPECT_EQ(std::count(o.lpt.opnames.begin(), o.lpt.opnames.end(), "r 1"),
              static_cast<long>(g.geschreven.size()));
  }
}

TEST(Parallel, AWrongReadBackStopsTheRunUntilTheCardsAreInitialisedAgain) {
  ParallelOpzet o;
  o.mdi.Kaart(1);
  ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
  // The last value written was the stop, 255. Reading 0 instead means the port no longer holds
  // what the program put there.
  o.lpt.leesVast[1] = 0;   // someone else changed the port
  o.lpt.opnames.clear();
  EXPECT_FALSE(o.mdi.Model().StuurParallelOpdracht(1, 0, 69));
  // The check comes before the write, so the command must not reach a port in an unknown state.
  EXPECT_TRUE(o.lpt.Geschreven(1).empty());
  EXPECT_TRUE(o.mdi.ParallelKaarten().ParallelHerstel);
  EXPECT_TRUE(o.mdi.Gelogd("!! Waarde op LPT-poort 1 is onjuist!."));
  EXPECT_EQ(o.mdi.Besturingsloop().NoodstopVerzoek, u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Aan);
  EXPECT_EQ(o.mdi.meldingen, std::vector<std::string>{"Fout tijdens aansturen van parallelle poort!"});
  // Refused without another check while the flag stands.
  o.lpt.leesVast.clear();
  EXPECT_FALSE(o.mdi.Model().StuurParallelOpdracht(1, 0, 69));
  EXPECT_TRUE(o.lpt.Geschreven(1).empty());
  EXPECT_EQ(o.mdi.meldingen.size(), 1u);
}

TEST(Parallel, ClosingStopsTheCardsAndReleasesThePorts) {
  ParallelOpzet o;
  o.mdi.Kaart(1);
  o.mdi.Kaart(3);
  ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
  o.lpt.opnames.clear();
  o.mdi.ParallelKaarten().SluitParallel();
  // Each card gets one more start and stop before its port is released, so it is left in the
  // stopped state.
  EXPECT_EQ(o.lpt.Geschreven(1), (std::vector<int>{63, 255}));
  EXPECT_EQ(o.lpt.Geschreven(3), (std::vector<int>{63, 255}));
  EXPECT_FALSE(o.lpt.IsOpen(1));
  EXPECT_FALSE(o.lpt.IsOpen(3));
  EXPECT_TRUE(o.mdi.Gelogd("Sluit LPT1"));
  EXPECT_TRUE(o.mdi.Gelogd("Sluit LPT3"));
  EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[0].Nummer, -1);
  EXPECT_EQ(o.mdi.ParallelKaarten().LptPoorten[0].Adres, 0);
  EXPECT_FALSE(o.mdi.ParallelKaarten().IsParallelKaartOpen(1));
  // Nothing reaches a closed port.
  o.lpt.opnames.clear();
  // A command for a closed port is dropped and reported as success, so it does not lead to an
  // emergency stop.
  EXPECT_TRUE(o.mdi.Model().StuurParallelOpdracht(1, 0, 69));
  EXPECT_TRUE(o.lpt.opnames.empty());
}

TEST(Parallel, WithoutAConfiguredPortNothingIsWritten) {
  ParallelOpzet o;
  o.mdi.Kaart(1);
  ASSERT_TRUE(o.mdi.ParallelKaarten().InitParallelleKaarten());
  // Cleared after the initialisation, so the cards are ready and only the missing port setting
  // keeps the command from the port.
  u_varia::CommPort = 0;
  o.lpt.opnames.clear();
  o.mdi.logOpen = true;
  EXPECT_TRUE(o.mdi.Model().StuurParallelOpdracht(1, 0, 0));
  EXPECT_TRUE(o.lpt.opnames.empty());
  // The command still appears in the log, although nothing was sent.
  EXPECT_TRUE(o.mdi.Gelogd("Parallel: stop opdracht"));
}

TEST(Parallel, PpdevPortThatDoesNotExistGivesADutchReason) {
  // Uses the real port layer on a folder that does not exist, so no hardware is needed.
  platform::TPpdevPoortIO io("/nonexistent-dir");
  std::string fout;
  EXPECT_FALSE(io.IsActief(fout));
  EXPECT_NE(fout.find("Geen parallelle poort gevonden"), std::string::npos);
  EXPECT_FALSE(io.Open(1, fout));
  // Searching backwards from position 0 makes this a test on the start of the text; the reason
  // after the colon may differ between systems. Port 1 belongs to parport0, one lower.
  EXPECT_EQ(fout.rfind("Kan /nonexistent-dir/parport0 niet openen: ", 0), 0u);
  EXPECT_FALSE(io.Open(5, fout));
  uint8_t w = 0;
  // Reading and writing must fail quietly on a port whose opening failed.
  EXPECT_FALSE(io.Schrijf(1, 0));
  EXPECT_FALSE(io.Lees(1, w));
}
