// The emergency-stop switch as power off/on with the model work paused,
// reading the feedback, and tick marks that are not armed on a long-running
// clock.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "u_besturingsloop.h"
#include "mdihulp.h"
#include "u_f_mdi_cyclusvenster.h"

namespace {

// The catcher, the clock and the settings outlive the window a test makes: that window is a local
// of the test body and is gone before these members are destroyed.
class Noodstop : public ::testing::Test {
 protected:
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
};

// A window whose station is played: antwoordt is what the connection check reports, uit and aan
// count the power calls whatever port they are for.
struct StroomMdi : TestMdi {
  bool antwoordt = true;
  int uit = 0, aan = 0;
  struct Haken : TestHaken {
    explicit Haken(StroomMdi& m) : TestHaken(m), s(m) {}
    StroomMdi& s;
    bool GetVerbindingOke(u_f_mdi::TPoort) override { return s.antwoordt; }
    void SysteemUit(u_f_mdi::TPoort) override { ++s.uit; }
    bool SysteemAan(u_f_mdi::TPoort) override {
      ++s.aan;
      return true;
    }
  };
  StroomMdi() { ZetCentraleHaken(std::make_unique<Haken>(*this)); }
};

TEST_F(Noodstop, SwitchingOnCutsThePowerAndPausesTheModelWorkLiftingRestoresBoth) {
  StroomMdi mdi;
  // Armed and long due, so the change to kNietGewapend below can only come from the switch.
  mdi.EventsVanaf = 0;
  mdi.WisselNoodstop();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.uit, 3);
  EXPECT_EQ(mdi.EventsVanaf, u_tick::kNietGewapend);
  EXPECT_EQ(mdi.StatusPaneel[6], "!!!   N O O D S T O P   !!!");
  EXPECT_EQ(mdi.Besturingsloop().NoodstopBezig, 0);

  const int64_t voor = u_tick::GeefTickCount();
  mdi.WisselNoodstop();
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.aan, 2);
  // The model work waits about half a second after the lift. The 100 ms on either side leave room
  // for a clock that moves while the lift runs.
  EXPECT_GT(mdi.EventsVanaf, voor + 400);
  EXPECT_LT(mdi.EventsVanaf, voor + 600);
  EXPECT_TRUE(mdi.StatusPaneel[6].empty());
  EXPECT_EQ(vanger.logregels, (std::vector<std::string>{"Noodstop systeem aan", "Noodstop systeem uit"}));
}

TEST_F(Noodstop, AStationThatDoesNotAnswerKeepsTheStopOnExceptOnLenz) {
  for (uint8_t ds : {0, 6, 4}) {
    SCOPED_TRACE(static_cast<int>(ds));
    u_varia::DigitaalSysteem = ds;
    // A catcher per case, so a message from an earlier system cannot satisfy this one.
    platform::BerichtVanger v;
    StroomMdi mdi;
    mdi.Verbonden = true;
    mdi.antwoordt = false;
    mdi.WisselNoodstop();
    // The second switch is the attempt to lift; with no answer it leaves the stop on for 0 and 6,
    // while 4 lets it go.
    mdi.WisselNoodstop();
    EXPECT_EQ(mdi.ma_noodstop->isChecked(), ds != 4);
    EXPECT_EQ(v.Bevat("Er is geen communicatie met je digitale systeem!"), ds != 4);
    EXPECT_EQ(v.Bevat("Na opheffen noodstop wordt geprobeerd de communicatie te herstellen."), ds == 6);
  }
}

struct LeesMdi : TestMdi {
  int gelezen = 0;
  bool noodstopCentrale = false;
  // The modules' reading and the station's own stop, as the test sets them.
  struct Cyclus : TCyclusVenster {
    explicit Cyclus(LeesMdi& m) : TCyclusVenster(m), t(m) {}
    LeesMdi& t;
    bool BezetmelderLeesStand(u_varrdn::TBezetmelder*) override {
      ++t.gelezen;
      LopendeKlok::Verder(130);  // the reading takes 130 ms
      return true;
    }
    bool GetSysteemNoodstop() override { return t.noodstopCentrale; }
  };
  LeesMdi() { ZetCyclusVenster(std::make_unique<Cyclus>(*this)); }
};

TEST_F(Noodstop, AReadingThatTakesLongerThanTheIntervalIsCountedAndTheNextIsNotCaughtUp) {
  LeesMdi mdi;
  int module;
  // Only the address of the int serves, as an entry in the list. The overridden
  // BezetmelderLeesStand ignores its argument, and nothing may look into the supposed module.
  mdi.Bezetmelders = {reinterpret_cast<u_varrdn::TBezetmelder*>(&module)};
  mdi.HeeftBezetmelders = true;
  mdi.PollInterval = 100;
  mdi.PollMoment = u_tick::kMeteen;
  u_varia::TickNu = u_tick::GeefTickCount();
  mdi.Cyclusstappen().LeesEvents();
  EXPECT_EQ(mdi.gelezen, 1);
  EXPECT_EQ(mdi.LeesAantal, 1);
  EXPECT_EQ(mdi.LeesTeLang, 1);
  EXPECT_GE(mdi.LeesDuur, 130);
  // The next reading lies 50 ms after now instead of in the past.
  EXPECT_GT(mdi.PollMoment, u_tick::GeefTickCount());
  // With a start at T the reading ends at T + 130, so T + 100 has already passed; the next moment
  // is set from now, not from T.
  EXPECT_LE(mdi.PollMoment, u_tick::GeefTickCount() + 50);
  u_varia::TickNu = u_tick::GeefTickCount();
  mdi.Cyclusstappen().LeesEvents();
  // PollMoment has not been reached, so this second call reads nothing and the count stays 1.
  EXPECT_EQ(mdi.LeesAantal, 1);
  // The entry points at an int on the stack and must be out of the list before the window is
  // destroyed.
  mdi.Bezetmelders.clear();
}

TEST_F(Noodstop, TheStationsOwnStopSwitchesTheProgramsStopOnAndNothingElseIsRead) {
  u_varia::DigitaalSysteem = 2;
  LeesMdi mdi;
  int module;
  mdi.Bezetmelders = {reinterpret_cast<u_varrdn::TBezetmelder*>(&module)};
  mdi.HeeftBezetmelders = true;
  mdi.noodstopCentrale = true;
  mdi.PollMoment = u_tick::kMeteen;
  u_varia::TickNu = u_tick::GeefTickCount();
  // PollMoment is due and a module is listed, so gelezen staying 0 shows that the station's stop
  // ends the step before the modules' turn.
  mdi.Cyclusstappen().LeesEvents();
  EXPECT_TRUE(mdi.ma_noodstop->isChecked());
  EXPECT_EQ(mdi.Besturingsloop().SysteemNoodstopControle, u_tick::kMeteen);
  EXPECT_EQ(mdi.gelezen, 0);
  mdi.Bezetmelders.clear();
}

TEST_F(Noodstop, MarksThatAreNotArmedNeverComeDueOnAClockPastTwentyFiveDays) {
  // Every reading of this clock moves 2^27 ms (37 hours) on.
  LopendeKlok snel(1u << 27);
  struct LangMdi : TestMdi {
    struct Werk : TestRunWerk {
      using TestRunWerk::TestRunWerk;
      int startPagina = 0;
      void ToonStartPagina() override { ++startPagina; }
    };
    Werk* werk = nullptr;
    LangMdi() {
      auto w = std::make_unique<Werk>(*this);
      // The raw pointer is taken before the move, after which w is empty; the window owns the
      // object from then on.
      werk = w.get();
      ZetRunWerk(std::move(w));
    }
  } mdi;
  // One clock step is far more than 1000 ms, so a check that took an unarmed mark for a real time
  // would fire within the 20 cycles.
  mdi.MeldingControleTijd = 1000;
  mdi.ma_centraleClick(nullptr);
  ASSERT_TRUE(PompTot([&] { return mdi.Cycli >= 20; }));
  // Past twice the largest signed 32-bit value, so a tick kept in 32 bits would have wrapped by
  // now. That takes 32 steps of 2^27 ms.
  EXPECT_GT(u_varia::TickNu, int64_t{2147483647} * 2);
  EXPECT_EQ(mdi.werk->startPagina, 0);
  EXPECT_FALSE(mdi.ma_noodstop->isChecked());
  EXPECT_FALSE(vanger.Bevat("Waarschijnlijk werkt de ontvangst"));
  EXPECT_TRUE(mdi.ma_centrale->isChecked());
  LopendeKlok::ZetStap(1);  // so that the stop's deadline is not passed at once
  mdi.ma_centraleClick(nullptr);
  EXPECT_FALSE(mdi.BesturingBezig());
}

}  // namespace
