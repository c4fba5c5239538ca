// The message window: the first message shows it with its stored settings,
// the layout of a message, what a close keeps, the action after a problem
// was lifted, and its settings in section "FMld".
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <vector>

#include "ToviKlok.h"
#include "ansi.h"
#include "inifile.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_meld.h"

namespace {

using u_f_meld::Tf_meld;

// The line that frames a message: 51 dashes after ">>>" above the text and after "<<<" below it,
// with the time in between when the time is switched on.
const std::string kStreep(51, '-');

std::vector<std::string> Regels(const Tf_meld& m) { return platform::Splits(m.Tekst(), '\n'); }

class MeldVenster : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "zorv.ini");
    ToviKlok::ZetPcNu([] { return QDateTime(QDate(2026, 3, 1), QTime(9, 8, 7)); });
  }
  void TearDown() override {
    // The clock and the settings file are global, so both are put back here; otherwise the next
    // test would start with this test's time and settings.
    ToviKlok::ZetPcNu({});
    u_varia::IniFile.reset();
  }
  // A window as the main window makes it at start: hidden.
  static std::unique_ptr<Tf_meld> Maak() {
    auto m = std::make_unique<Tf_meld>();
    m->ZetZichtbaar(false);
    return m;
  }
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
};

TEST_F(MeldVenster, TheFirstMessageShowsTheWindowWithItsStoredSettings) {
  u_varia::IniFile->WriteBool("FMld", "tijd", false);
  u_varia::IniFile->WriteBool("FMld", "voorgrond", false);
  u_varia::IniFile->WriteInteger("FMld", "hideclear", 3);
  auto m = Maak();
  EXPECT_FALSE(m->isVisible());
  m->ToonTekst("Blok 12 bezet\nLoc 3 wacht");
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(Regels(*m), (std::vector<std::string>{">>>" + kStreep, "Blok 12 bezet", "Loc 3 wacht", "<<<" + kStreep}));
  EXPECT_EQ(m->NaOphefActie, 3);
  EXPECT_TRUE(m->pop_hideclear[3]->isChecked());
  EXPECT_EQ(m->Piepjes(), 1) << "without 'Altijd naar voorgrond' a message only beeps";
}

TEST_F(MeldVenster, MessagesAreSeparatedAndCarryTheTimeByDefault) {
  auto m = Maak();  // no stored settings: time and to the front
  m->ToonTekst("een");
  m->ToonTekst("twee");
  const std::string sep = " 09:08:07: " + kStreep;
  // With the time on, a frame line is the marker, " 09:08:07: " and the dashes. The empty string
  // is the blank line that separates the second message from the first.
  EXPECT_EQ(Regels(*m), (std::vector<std::string>{">>>" + sep, "een", "<<<" + sep, "", ">>>" + sep, "twee",
                                                  "<<<" + sep}));
  EXPECT_EQ(m->Piepjes(), 0);
}

TEST_F(MeldVenster, ACloseOnlyHidesTheWindowAndKeepsItsText) {
  auto m = Maak();
  m->ToonTekst("een");
  m->close();
  EXPECT_FALSE(m->isVisible());
  EXPECT_FALSE(m->Getoond);
  m->ToonTekst("twee");
  EXPECT_TRUE(m->isVisible());
  EXPECT_NE(m->Tekst().find("een"), std::string::npos);
  EXPECT_NE(m->Tekst().find("twee"), std::string::npos);
}

TEST_F(MeldVenster, TheActionAfterAProblemWasLifted) {
  struct Geval {
    uint8_t actie;
    bool leeg, zichtbaar;
  };
  // Action 0 leaves the window as it is, 1 clears the text but keeps the window up, 2 hides it
  // with its text, and 3 does both. Each case starts from a new window with one message, so no
  // outcome leans on the one before.
  for (const Geval& g : {Geval{0, false, true}, Geval{1, true, true}, Geval{2, false, false}, Geval{3, true, false}}) {
    auto m = Maak();
    m->ToonTekst("probleem");
    m->KiesNaOphef(g.actie);
    m->NaOphef();
    EXPECT_EQ(m->Tekst().empty(), g.leeg) << int(g.actie);
    EXPECT_EQ(m->isVisible(), g.zichtbaar) << int(g.actie);
    EXPECT_EQ(u_varia::IniFile->ReadInteger("FMld", "hideclear", -1), g.actie);
  }
}

TEST_F(MeldVenster, TheMenuChoicesAreWrittenAndReadWhenTheWindowIsShownAgain) {
  auto m = Maak();
  m->ToonTekst("x");
  m->KiesTijd(false);
  m->KiesVoorgrond(false);
  // The default passed here is the opposite of the expected value, so a key that was not written
  // makes the check fail.
  EXPECT_FALSE(u_varia::IniFile->ReadBool("FMld", "tijd", true));
  EXPECT_FALSE(u_varia::IniFile->ReadBool("FMld", "voorgrond", true));
  // Another writer changes the file; the window reads it when shown again.
  u_varia::IniFile->WriteBool("FMld", "tijd", true);
  // The stored values are read on showing, so the window has to be hidden first to make the next
  // call a real change.
  m->ZetZichtbaar(false);
  m->ZetZichtbaar(true);
  EXPECT_TRUE(m->pop_tijd->isChecked());
  EXPECT_FALSE(m->pop_voorgrond->isChecked());
  // Without the settings file nothing is written.
  u_varia::IniFile.reset();
  // The choice must still take effect in memory when there is no file to keep it in.
  m->KiesNaOphef(2);
  EXPECT_EQ(m->NaOphefActie, 2);
}

TEST_F(MeldVenster, TheMainWindowLetsTheWindowGoOnlyWhenItCloses) {
  TestMdi mdi;
  auto m = Maak();
  // The main window gets a plain pointer while m stays the owner. Since m is destroyed before mdi,
  // the pointer is cleared again at the end of the test.
  mdi.MeldWindow = m.get();
  u_varia::MeldWin = true;
  mdi.ToonMelding("via het venster");
  u_varia::MeldWin = false;
  // With MeldWin set the text goes into the window, so no message box may have been caught.
  EXPECT_TRUE(vanger.berichten.empty());
  EXPECT_NE(m->Tekst().find("via het venster"), std::string::npos);
  m->StaSluitenToe();
  EXPECT_TRUE(m->MagSluiten);
  mdi.MeldWindow = nullptr;
}

}  // namespace
