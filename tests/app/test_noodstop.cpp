// The emergency stop switched on and lifted across driving modes and lock
// states, refused lifts, requests of the cycle, a lift that fails part-way,
// the command station's own stop, and the driving modes.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>
#include <stdexcept>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_noodstop.h"
#include "u_lok.h"
#include "u_parallel.h"
#include "u_rijmodus.h"
#include "u_varnet.h"
#include "u_hoofdtimers.h"

namespace {

// The window under test with its surroundings replaced. The flags script what the hooks below
// answer and the vectors record what was called. The hooks read the flags at the moment of the
// call, so a test can change an answer between two switches of the stop.
struct NoodMdi : TestMdi {
  bool antwoordt = true;
  bool stroomAan = true;
  bool parallelGereed = true;
  bool meetknop = false;
  bool elementenFout = false;
  bool ecosKlopt = true;
  std::string ecosTekst;
  std::vector<std::string> lokMeldingen;  // "naam aan" / "naam uit"
  // opstelLokken is what the siding rules are said to reach; opgeheven collects each loco whose
  // stop was lifted, once per call.
  std::vector<u_lok::TLokRij*> opstelLokken, opgeheven;
  // The station answers as scripted; its power is recorded.
  struct Haken : TestHaken {
    explicit Haken(NoodMdi& m) : TestHaken(m), n(m) {}
    NoodMdi& n;
    bool GetVerbindingOke(u_f_mdi::TPoort) override { return n.antwoordt; }
    void SysteemUit(u_f_mdi::TPoort) override { n.Aanroepen.push_back("uit"); }
    // The call is recorded before the answer is given, so a refused power-on also leaves an "aan"
    // in Aanroepen.
    bool SysteemAan(u_f_mdi::TPoort) override {
      n.Aanroepen.push_back("aan");
      return n.stroomAan;
    }
  };
  // The stop's steps on the parallel cards, the locos and the loco window.
  struct Omgeving : TNoodstopOmgeving {
    explicit Omgeving(NoodMdi& m) : TNoodstopOmgeving(m), t(m) {}
    NoodMdi& t;
    bool HervatParallel() override { return t.parallelGereed; }
    void VerwerkNoodstop(u_lok::TLokRij* r, bool aan) override {
      t.lokMeldingen.push_back(r->Naam + (aan ? " aan" : " uit"));
    }
    bool RijwindowOpen() override { return true; }
    void KlikMeetknop() override { t.meetknop = true; }
  };
  // The ECoS's loco list, the locos the siding rules reach and their lifts.
  struct Lokken : TestLokHaken {
    explicit Lokken(NoodMdi& m) : TestLokHaken(m), n(m) {}
    NoodMdi& n;
    // The text is filled in whatever the result is; the caller decides whether it is shown.
    bool EcosLokkenKloppen(std::string& tekst) override {
      tekst = n.ecosTekst;
      return n.ecosKlopt;
    }
    std::vector<u_lok::TLokRij*> LokkenInOpstelRegels() override { return n.opstelLokken; }
    void OpheffenStop(u_lok::TLokRij* r) override { n.opgeheven.push_back(r); }
  };
  // The layout view's elements, or a view that cannot be reached.
  struct Werk : TestRunWerk {
    explicit Werk(NoodMdi& m) : TestRunWerk(m), n(m) {}
    NoodMdi& n;
    // Throwing here makes a step of the lift fail part-way; with elementenFout off the base class
    // supplies its own elements.
    const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() override {
      if (n.elementenFout) throw std::runtime_error("wissel 7 onbereikbaar");
      return TestRunWerk::BaanoverzichtElementen();
    }
  };
  // Each hook keeps a reference to this window, and the window takes ownership of the hook. They
  // are installed in the constructor, so a test's first switch already goes through them.
  NoodMdi() {
    Noodstop().ZetOmgeving(std::make_unique<Omgeving>(*this));
    ZetCentraleHaken(std::make_unique<Haken>(*this));
    ZetLokHaken(std::make_unique<Lokken>(*this));
    ZetRunWerk(std::make_unique<Werk>(*this));
  }
};

// Only the settings, the clock and the message catcher are shared by a test. The window is built
// inside each test or case, so that the settings can be put in place before it is constructed.
class NoodstopSchakelen : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

// Uses the same mode numbers as the case tables: 0 not driving, 1 automatic, 2 by destination, 3
// to the sidings.
QAction* Item(NoodMdi& mdi, uint8_t soort) { return mdi.Rijmodus().RijdenItem(soort); }

TEST_F(NoodstopSchakelen, LiftingRestoresTheDrivingModeUnlessTheControlsWereLockedBefore) {
  struct Geval {
    uint8_t modus;         // 0 not driving, 1 automatic, 2 by destination, 3 to the sidings
    bool alGeblokkeerd;
  };
  const Geval gevallen[] = {{0, false}, {1, false}, {2, false}, {3, false}, {2, true}, {1, true}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.modus) + (g.alGeblokkeerd ? " locked" : ""));
    NoodMdi mdi;
    mdi.CommGereed = true;
    mdi.ZetRijdenMenu();
    mdi.SoortRijdenClick(Item(mdi, g.modus));
    // The lock comes after the mode is chosen, so the stop finds a driving mode selected and the
    // controls already locked.
    if (g.alGeblokkeerd) mdi.ZetBedieningGeblokkeerd(true);

    mdi.WisselNoodstop();
    EXPECT_TRUE(mdi.ma_noodstop->isChecked());
    EXPECT_TRUE(mdi.BedieningGeblokkeerd);
    EXPECT_TRUE(mdi.mr_nietrijden->isChecked());
    EXPECT_FALSE(mdi.mr_automatisch->isEnabled());
    // While the stop is on the test timer runs at 25 ms and the model work has no start moment at
    // all.
    EXPECT_EQ(mdi.tim_test->interval(), 25);
    EXPECT_EQ(mdi.EventsVanaf, u_tick::kNietGewapend);

    // Read before the lift, because the clock may advance during it; that is why the checks below
    // accept a window of 500 up to 600 ms instead of one exact value.
    const int64_t voor = u_tick::GeefTickCount();
    mdi.WisselNoodstop();
    EXPECT_FALSE(mdi.ma_noodstop->isChecked());
    EXPECT_EQ(mdi.BedieningGeblokkeerd, g.alGeblokkeerd);
    // The model work resumes half a second after the lift.
    EXPECT_GE(mdi.EventsVanaf, voor + 500);
    EXPECT_LT(mdi.EventsVanaf, voor + 600);
    // With {2, false} mode 2 comes back; with {2, true} the lift ends in mode 0, the controls stay
    // locked and the timer stays at 25 ms.
    const uint8_t terug = g.alGeblokkeerd ? 0 : g.modus;
    EXPECT_TRUE(Item(mdi, terug)->isChecked());
    EXPECT_EQ(mdi.tim_test->interval(), g.alGeblokkeerd ? 25 : u_varia::TestTijd);
    // The calls of the whole case in order: the power-offs must all come before the two power-ons,
    // whether or not the controls were locked.
    EXPECT_TRUE(mdi.Aanroepen == (std::vector<std::string>{"uit", "uit", "uit", "aan", "aan"}));
  }
}

TEST_F(NoodstopSchakelen, ARefusedLiftKeepsTheStopOnAndIsLogged) {
  struct Geval {
    const char* naam;
    uint8_t ds;
    bool antwoordt, stroom, parallel;
    bool opgeheven;
    const char* reden;
  };
  const Geval gevallen[] = {
      {"station silent", 0, false, true, true, false, "geen communicatie met het digitale systeem"},
      {"Intellibox silent", 6, false, true, true, false, "geen communicatie met het digitale systeem"},
      {"Lenz is not asked", 4, false, true, true, true, ""},
      {"power refused", 0, true, false, true, false, "stroom niet aan"},
      {"parallel cards", 0, true, true, false, false, "parallelle kaarten niet gereed"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A catcher for each case, so a refusal logged in one row cannot satisfy the check of the
    // next.
    platform::BerichtVanger v;
    u_varia::DigitaalSysteem = g.ds;
    u_varia::CommPort = 3;  // the parallel cards are only set up with a port
    NoodMdi mdi;
    mdi.Verbonden = true;
    mdi.antwoordt = g.antwoordt;
    mdi.stroomAan = g.stroom;
    mdi.parallelGereed = g.parallel;
    mdi.ParallelKaarten().ParallelHerstel = true;
    mdi.WisselNoodstop();
    // The first switch puts the stop on, the second is the attempt to lift it that the row
    // describes.
    mdi.WisselNoodstop();
    EXPECT_EQ(mdi.ma_noodstop->isChecked(), !g.opgeheven);
    // The recovery flag remains set only in the row where the cards are not ready. It is cleared
    // in the rows where the lift is refused for another reason, too.
    EXPECT_EQ(mdi.ParallelKaarten().ParallelHerstel, !g.parallel);
    const bool gelogd = std::find(v.logregels.begin(), v.logregels.end(),
                                  std::string("Noodstop niet opgeheven: ") + g.reden) != v.logregels.end();
    EXPECT_EQ(gelogd, !g.opgeheven);
    EXPECT_EQ(v.Bevat("Na opheffen noodstop wordt geprobeerd de communicatie te herstellen."), g.ds == 6);
    u_varia::CommPort = 0;
  }
}

TEST_F(NoodstopSchakelen, ARequestNamesTheStateItWantsAndActsOnlyFromTheOtherState) {
  using V = u_besturingsloop::TBesturingsloop::TNoodstopVerzoek;
  struct Geval {
    bool aanVooraf;
    V verzoek;
    bool aanNa;
  };
  const Geval gevallen[] = {{false, V::Aan, true},  {true, V::Aan, true},  {true, V::Uit, false},
                            {false, V::Uit, false}, {false, V::Geen, false}, {true, V::Geen, true}};
  for (const Geval& g : gevallen) {
    NoodMdi mdi;
    if (g.aanVooraf) mdi.WisselNoodstop();
    // Counted after the preparation, so the power calls of switching the stop on beforehand are
    // not taken for the effect of the request.
    const size_t schakelingen = mdi.Aanroepen.size();
    if (g.verzoek != V::Geen) mdi.Besturingsloop().VraagNoodstop(g.verzoek == V::Aan);
    mdi.Besturingsloop().VoerNoodstopVerzoekUit();
    EXPECT_EQ(mdi.ma_noodstop->isChecked(), g.aanNa);
    // Power calls are expected only when the state changes: asking for Aan while the stop is on
    // adds none, asking for Uit then does.
    EXPECT_EQ(mdi.Aanroepen.size() > schakelingen, g.aanVooraf != g.aanNa);
    // A request is used up even when it changed nothing; otherwise it would act in a later cycle,
    // after the state had changed.
    EXPECT_EQ(mdi.Besturingsloop().NoodstopVerzoek, V::Geen);
  }
}

TEST_F(NoodstopSchakelen, ALocoAsksForTheStopAndAnExceptionLaterInTheCycleDoesNotTurnItBackOff) {
  NoodMdi mdi;
  mdi.CommGereed = true;
  // A start moment of 0 has already passed, so the cycle does not wait before doing its work.
  mdi.EventsVanaf = 0;
  mdi.OpCyclus = [&mdi] {
    // The request is made before the throw and only noted at that point; the cycle must still
    // carry it out after the exception has cut the rest short.
    mdi.Besturingsloop().VraagNoodstop(true);
    throw std::runtime_error("blok 12 onbekend");
  };
  mdi.Besturingsloop().BVerwerkRun();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  // Either a shown message or a log line will do, and the text may be part of a longer line.
  EXPECT_TRUE(vanger.Bevat("blok 12 onbekend") ||
              std::any_of(vanger.logregels.begin(), vanger.logregels.end(),
                          [](const std::string& r) { return r.find("blok 12 onbekend") != std::string::npos; }));
}

TEST_F(NoodstopSchakelen, AFailingStepOfTheLiftStillEndsItWholeAndQueuesTheError) {
  // This is the helper that builds loco rows by name, not the hook class of the same name nested
  // in NoodMdi.
  Lokken lokken{"Ae 6/6", "Re 4/4"};
  u_varia::InitWisOpn = true;
  NoodMdi mdi;
  mdi.LokRijen = lokken.rijen;
  mdi.SoortRijdenClick(mdi.mr_bestemming);
  mdi.elementenFout = true;
  mdi.WisselNoodstop();
  mdi.WisselNoodstop();
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  EXPECT_FALSE(mdi.BedieningGeblokkeerd);
  EXPECT_TRUE(mdi.mr_bestemming->isChecked());
  // Both locos are told of the lift although reading the elements threw, so the error may not end
  // the remaining steps.
  EXPECT_EQ(mdi.lokMeldingen,
            (std::vector<std::string>{"Ae 6/6 aan", "Re 4/4 aan", "Ae 6/6 uit", "Re 4/4 uit"}));
  ASSERT_FALSE(mdi.Hoofdtimers().Meldingen.empty());
  EXPECT_NE(mdi.Hoofdtimers().Meldingen.back().find("Fout bij opheffen noodstop"), std::string::npos);
  EXPECT_NE(mdi.Hoofdtimers().Meldingen.back().find("wissel 7 onbereikbaar"), std::string::npos);

  // The next stop does not take the controls as locked for good.
  mdi.elementenFout = false;
  mdi.WachtOpWissels = false;
  // Had the failed lift left the controls locked, this stop would remember them as locked
  // beforehand, and its lift would end in "Niet rijden" instead of the destination mode.
  mdi.WisselNoodstop();
  mdi.WisselNoodstop();
  EXPECT_FALSE(mdi.BedieningGeblokkeerd);
  EXPECT_TRUE(mdi.mr_bestemming->isChecked());
  EXPECT_FALSE(mdi.StandenGewijzigd);
  // The window's list points at rows that belong to the local helper, so it is emptied before the
  // window is destroyed.
  mdi.LokRijen.clear();
}

TEST_F(NoodstopSchakelen, EveryLocoIsToldTheStateUnlessASpeedMeasurementRuns) {
  Lokken lokken{"V 200"};
  for (bool meting : {false, true}) {
    SCOPED_TRACE(meting);
    NoodMdi mdi;
    mdi.LokRijen = lokken.rijen;
    mdi.Snelheidsmeting = meting;
    mdi.WisselNoodstop();
    EXPECT_FALSE(mdi.meetknop);
    mdi.WisselNoodstop();
    EXPECT_EQ(mdi.meetknop, meting);
    // Two messages for one loco: one when the stop goes on and one when it is lifted. During a
    // measurement the lift presses the measuring button instead.
    EXPECT_EQ(mdi.lokMeldingen.size(), meting ? 0u : 2u);
    mdi.LokRijen.clear();
  }
  // The log line of the stop names the loco, its block and its step.
  EXPECT_NE(std::find(vanger.logregels.begin(), vanger.logregels.end(), "Noodstop \"V 200\"\tblok: -\tSnelheid: 0"),
            vanger.logregels.end());
}

TEST_F(NoodstopSchakelen, TheStationsOwnStopIsFollowedUntilItEnds) {
  struct StationMdi : NoodMdi {
    bool stationStop = true;
    struct Cyclus : TCyclusVenster {
      explicit Cyclus(StationMdi& m) : TCyclusVenster(m), t(m) {}
      StationMdi& t;
      bool GetSysteemNoodstop() override { return t.stationStop; }
    };
    StationMdi() { ZetCyclusVenster(std::make_unique<Cyclus>(*this)); }
  } mdi;
  mdi.WisselNoodstop();
  // A check moment of 0 makes the first check due at once.
  mdi.Besturingsloop().SysteemNoodstopControle = 0;
  u_varia::TickNu = u_tick::GeefTickCount();
  mdi.Noodstop().ControleerSysteemNoodstop();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  EXPECT_GT(mdi.Besturingsloop().SysteemNoodstopControle, u_varia::TickNu + 900);
  // Nothing before the next check.
  mdi.stationStop = false;
  mdi.Noodstop().ControleerSysteemNoodstop();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  // The clock is put exactly on the planned moment, which must already count as due.
  u_varia::TickNu = mdi.Besturingsloop().SysteemNoodstopControle;
  mdi.Noodstop().ControleerSysteemNoodstop();
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  // Once the station's stop has ended no further check is planned.
  EXPECT_EQ(mdi.Besturingsloop().SysteemNoodstopControle, u_tick::kNietGewapend);
}

TEST_F(NoodstopSchakelen, ChoosingTheSidingsTogglesIgnoringStopTimesWithTheSetting) {
  struct Geval {
    bool negeer;
    uint8_t modus;
    bool nostop;
  };
  const Geval gevallen[] = {{true, 3, true}, {false, 3, false}, {true, 1, false}};
  for (const Geval& g : gevallen) {
    u_varia::OpstelNegeer = g.negeer;
    NoodMdi mdi;
    int lokToken = 0;
    // Only the address serves, as a recognisable value: the hooks pass the pointer on and store
    // it. There is no loco behind it, so nothing reached here may read through it.
    auto* lok = reinterpret_cast<u_lok::TLokRij*>(&lokToken);
    mdi.opstelLokken = {lok};
    mdi.SoortRijdenClick(Item(mdi, g.modus));
    EXPECT_EQ(mdi.mr_nostop->isChecked(), g.nostop);
    // Choosing the sidings lifts the loco's stop with either value of the setting; the setting
    // only decides whether mr_nostop is checked.
    EXPECT_EQ(mdi.opgeheven.size(), g.modus == 3 ? 1u : 0u);
    // Another mode unchecks it again.
    mdi.SoortRijdenClick(mdi.mr_automatisch);
    EXPECT_FALSE(mdi.mr_nostop->isChecked());
  }
  u_varia::OpstelNegeer = false;
}

TEST_F(NoodstopSchakelen, StartingToDriveFreesTheTurnoutsAndTellsTheServer) {
  std::vector<std::string> frames;
  u_varnet::ZetServerZender([&](const std::string& f) { frames.push_back(f); });
  u_varia::NetwerkModus = true;
  NoodMdi mdi;
  mdi.SoortRijdenClick(mdi.mr_automatisch);
  EXPECT_TRUE(mdi.WisselsVrijMaken);
  mdi.SoortRijdenClick(mdi.mr_bestemming);  // no change of "Niet rijden": nothing sent
  mdi.SoortRijdenClick(mdi.mr_nietrijden);
  // Three choices give two frames: leaving "Niet rijden" sends 0, going from automatic to
  // destination sends nothing, and returning to "Niet rijden" sends 1.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], u_varnet::MaakBericht(15, std::string(1, '\0')));
  EXPECT_EQ(frames[1], u_varnet::MaakBericht(15, std::string(1, '\1')));
  // The sender holds a reference to the local frames, so it must be removed before this test
  // returns.
  u_varnet::ZetServerZender({});
  u_varia::NetwerkModus = false;
}

TEST_F(NoodstopSchakelen, AnEcosWhoseLocoListDiffersRefusesEveryModeButNotDriving) {
  u_varia::DigitaalSysteem = 10;
  NoodMdi mdi;
  mdi.Verbonden = true;
  mdi.ecosKlopt = false;
  mdi.ecosTekst = "Fout bij locomotief: BR 01";
  mdi.SoortRijdenClick(mdi.mr_automatisch);
  EXPECT_TRUE(mdi.mr_nietrijden->isChecked());
  // The refusal comes before the start-up work: unlike an accepted start, it does not ask for the
  // turnouts to be freed.
  EXPECT_FALSE(mdi.WisselsVrijMaken);
  ASSERT_EQ(mdi.Hoofdtimers().Meldingen.size(), 1u);
  // The whole message is compared, with the station's own text added after a blank line.
  EXPECT_EQ(mdi.Hoofdtimers().Meldingen[0],
            "Er zijn verschillen geconstateerd voor locomotieven tussen Zorvalen en de digitale centrale!\n"
            "Synchroniseer eerst de verschillen vanuit menu algemeen / \"Synchronisatie digitale systeem\"."
            "\n\nFout bij locomotief: BR 01");
}

}  // namespace
