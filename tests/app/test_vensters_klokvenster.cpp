// The clock window: the services the rest of the program uses (seconds,
// the next value of a minute list, the stop), its stored place and display,
// and closing it while the program runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <string>
#include <vector>

#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_klok.h"
#include "u_varia.h"

namespace {

using u_f_klok::Tf_klok;

// Gives a test its own ini file in a temporary folder through the global u_varia::IniFile. That
// pointer has to be set before a Tf_klok is made, because the window reads its stored choices from
// it. TearDown lets go of the file before the member map, and with it the folder, is destroyed.
class KlokVenster : public ::testing::Test {
 protected:
  void SetUp() override { u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "zorv.ini"); }
  void TearDown() override { u_varia::IniFile.reset(); }
  testhulp::TijdelijkeMap map;
};

TEST_F(KlokVenster, TheNextValueOfAMinuteList) {
  struct Geval {
    int minuut;
    std::string lijst;
    int verwacht;
  };
  Tf_klok k;
  // The first number in list order above the current minute wins, so "30,20" at minute 10 gives 30
  // and not 20. An equal minute does not count: 45 in "15,45" wraps round to 15. Unreadable items
  // are skipped, and 9999 means the list held no number.
  for (const Geval& g : {Geval{20, "15,45", 45}, Geval{50, "15,45", 15}, Geval{20, "", 9999},
                         Geval{20, "x,45", 45}, Geval{50, "x,15,45", 15}, Geval{20, "a,b", 9999},
                         Geval{45, "15,45", 15}, Geval{10, "30,20", 30}}) {
    k.ZetSeconden(10 * 3600 + g.minuut * 60);
    EXPECT_EQ(k.GeefVolgendeWaarde(g.lijst), g.verwacht) << g.minuut << " '" << g.lijst << "'";
  }
  k.ZetSeconden(7 * 3600 + 33 * 60);
  // The time is 7:33 and the argument carries a minute as one character code. Code 33 equals the
  // current minute and is cleared, code 34 stays, and "!!" stays because it is longer than one
  // character, although "!" is code 33.
  EXPECT_EQ(k.WisAlsZelfdeMinuut(std::string(1, char(33))), "");
  EXPECT_EQ(k.WisAlsZelfdeMinuut(std::string(1, char(34))), std::string(1, char(34)));
  EXPECT_EQ(k.WisAlsZelfdeMinuut("!!"), "!!");
}

TEST_F(KlokVenster, SecondsStopAndTheSchedulePassToTheClock) {
  Tf_klok k;
  // Seconds wrap within a day of 86400 in both directions: 86460 becomes 60 and -60 becomes 86340.
  for (const auto& [in, uit] : std::vector<std::pair<int, int>>{{0, 0}, {45296, 45296}, {86399, 86399},
                                                                 {86400 + 60, 60}, {-60, 86340}}) {
    k.ZetSeconden(in);
    EXPECT_EQ(k.GeefSeconden(), uit) << in;
  }
  EXPECT_TRUE(k.IsGestopt()) << "a new clock stands still";
  k.ZetGestopt(false);
  EXPECT_FALSE(k.ToviKlok1->Stil);
  std::string sleutel;
  k.VoegTijdEventToe(65, 7, "m", sleutel);
  k.SorteerTijdEvents();
  // The key is the prefix followed by the number padded to four digits, so "m" and 65 give
  // "m0065", with 7 as its value.
  EXPECT_EQ(k.ToviKlok1->TijdEvents(), (std::vector<std::pair<std::string, int>>{{"m0065", 7}}));
  k.WisTijdEvents();
  EXPECT_FALSE(k.ToviKlok1->HeeftTijdEvents());
}

TEST_F(KlokVenster, TheStoredPlaceAndDisplay) {
  const QSize scherm = QGuiApplication::primaryScreen()->geometry().size();
  struct Geval {
    std::string waarde;
    int top, links;  // -1: the place it had
    int soort;
  };
  // The stored text is top, left, kind. One number alone changes nothing, an unreadable left still
  // lets the top and kind through, and negative places become 0. The letters m and p stand for
  // kinds 2 and 0; an unknown or missing kind gives 1.
  const std::vector<Geval> gevallen = {
      {"", -1, -1, 1},
      {"*,*,3", -1, -1, 1},
      {"40", -1, -1, 1},
      {"10,20,m", 10, 20, 2},
      {"10,20,p", 10, 20, 0},
      {"10,20,3", 10, 20, 3},
      {"10,20,q", 10, 20, 1},
      {"10,20", 10, 20, 1},
      {"10,x,0", 10, -1, 0},
      {"-5,-7,1", 0, 0, 1},
  };
  for (const Geval& g : gevallen) {
    u_varia::IniFile->WriteString("Forms", "f_klok", g.waarde);
    Tf_klok k;
    // A known place before reading makes "unchanged" visible: x 33 and y 44 must survive wherever
    // the table has -1.
    k.move(33, 44);
    k.LeesPositie();
    EXPECT_EQ(k.y(), g.top < 0 ? 44 : g.top) << g.waarde;
    EXPECT_EQ(k.x(), g.links < 0 ? 33 : g.links) << g.waarde;
    EXPECT_EQ(k.GekozenSoort(), g.soort) << g.waarde;
    EXPECT_EQ(k.ToviKlok1->TijdToon(),
              g.soort >= 2 ? ToviKlok::TTijdToon::ttModel : ToviKlok::TTijdToon::ttReal) << g.waarde;
  }
  // Far outside the screen: pulled back so that half the window is on it.
  u_varia::IniFile->WriteString("Forms", "f_klok", "50000,50000,1");
  Tf_klok k;
  k.LeesPositie();
  EXPECT_EQ(k.y(), scherm.height() - k.height() / 2);
  EXPECT_EQ(k.x(), scherm.width() - k.width() / 2);
  k.move(12, 34);
  k.BewaarPositie();
  // move takes x first but the text stores the top first, so (12, 34) is written as "34,12". The 1
  // is the kind read above.
  EXPECT_EQ(u_varia::IniFile->ReadString("Forms", "f_klok", ""), "34,12,1");
  // Without a model clock the model items go and the display falls back.
  k.pop_soort_Click(3);
  k.AlleenPcTijd(true);
  // Kind 3 was chosen just before and needs the model clock, so it cannot stay selected.
  EXPECT_EQ(k.GekozenSoort(), 1);
  EXPECT_FALSE(k.pop_soort_[2]->isVisible());
}

TEST_F(KlokVenster, SaveOnCloseGreysStoreNowAndClosingCountsAsHidingTheClock) {
  QAction verberg("Verberg klok");
  verberg.setCheckable(true);
  int verborgen = 0;
  // setChecked does not emit triggered, so this counter shows that closing really triggers the
  // menu item instead of only ticking it.
  QObject::connect(&verberg, &QAction::triggered, [&] { ++verborgen; });
  Tf_klok k;
  k.VerbergItem = &verberg;
  // Command 100 turns saving on close on. The choice is written to the ini file at once, not when
  // the window closes.
  k.VerwerkSysteemCommando(100);
  EXPECT_TRUE(k.OpslaanBijAfsluiten);
  EXPECT_FALSE(k.BewaarItem->isEnabled());
  EXPECT_TRUE(u_varia::IniFile->ReadBool("Forms", "f_klok_sav", false));
  k.show();
  k.move(5, 6);
  k.close();
  EXPECT_TRUE(verberg.isChecked());
  EXPECT_EQ(verborgen, 1);
  EXPECT_EQ(u_varia::IniFile->ReadString("Forms", "f_klok", "").substr(0, 4), "6,5,") << "stored on closing";
  // While the program closes the menu item is left alone.
  verberg.setChecked(false);
  // Has to come before the second close: from here on closing leaves VerbergItem alone, so the
  // counter stays at 1.
  k.VerbiedVerbergen();
  k.show();
  k.close();
  EXPECT_FALSE(verberg.isChecked());
  EXPECT_EQ(verborgen, 1);
  // A new window reads the stored choice.
  Tf_klok nieuw;
  EXPECT_TRUE(nieuw.OpslaanBijAfsluiten);
}

}  // namespace
