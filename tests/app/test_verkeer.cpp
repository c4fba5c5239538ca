// The station traffic windows: the layout, choice and filtering of the lines
// of the general window, its list cap, its log files and settings; the Lenz
// window's text kinds, log file and the replay of a log into the component.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>

#include "ToviComm.h"
#include "ToviKlok.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_ecos.h"
#include "u_f_lenz.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"

namespace {

using ToviComm::TComLog;
using u_f_ecos::Tf_ecos;
using u_f_lenz::Tf_lenz;

// Reads the list from top to bottom, so the oldest line still kept comes first.
std::vector<std::string> EcosRegels(const Tf_ecos& w) {
  std::vector<std::string> r;
  for (int i = 0; i < w.lst_melding->count(); ++i) r.push_back(w.lst_melding->item(i)->text().toStdString());
  return r;
}

std::vector<std::string> Memo(const Tf_lenz& w) {
  std::vector<std::string> r;
  for (QTextBlock b = w.mem_melding->document()->firstBlock(); b.isValid(); b = b.next())
    r.push_back(b.text().toStdString());
  // An empty text document still has one block, so a single empty line is taken as an empty memo.
  // Without this the size checks would be one too high for a window that has shown nothing.
  if (r.size() == 1 && r[0].empty()) r.clear();
  return r;
}

// A settings file in a temporary folder, a tick counter and a time of day
// that stand still unless the test moves them.
class Verkeer : public ::testing::Test {
 protected:
  void SetUp() override {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "zorv.ini");
    u_varia::DatabaseNaam = "Proef";
    u_varia::DigitaalSysteem = 0;
    u_varia::TestModus = false;
    // Each test starts at tick 5000, whatever the one before it added to the shared counter.
    teller_ = 5000;
    u_tick::ZetSysteemTeller([] { return teller_; });
    ToviKlok::ZetPcNu([] { return QDateTime(QDate(2026, 3, 1), QTime(13, 14, 15)); });
  }
  void TearDown() override {
    ToviKlok::ZetPcNu({});
    // The hooks are emptied before the next test, so that no later code reads the tick or the time
    // of this fixture.
    u_tick::ZetSysteemTeller({});
    u_varia::IniFile.reset();
    u_varia::DatabaseNaam.clear();
    u_varia::DigitaalSysteem = 0;
    u_varia::TestModus = false;
  }
  static void Verder(uint32_t ms) { teller_ += ms; }
  std::string Lees(const std::string& pad) const {
    QFile f(QString::fromStdString(pad));
    // A file that cannot be opened gives a text of its own, so a missing log differs from an empty
    // one in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<ontbreekt>");
  }

  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
  ToviComm::TToviCom com;
  // Static because the tick hook set in SetUp captures nothing, and so can only reach a variable
  // that belongs to no object.
  static inline uint32_t teller_ = 0;
};

// ---- The general traffic window ----

TEST_F(Verkeer, EcosKindAndDataChoiceDecideWhichLinesAreShown) {
  struct Geval {
    // A pointer to a member rather than to a button, because each case makes its own window and
    // the button only exists once that window does.
    QRadioButton* Tf_ecos::*keuze;
    bool ontvangen, gezonden;
  };
  const Geval gevallen[] = {
      {&Tf_ecos::rbt_ontvang, true, false},
      {&Tf_ecos::rbt_gezonden, false, true},
      {&Tf_ecos::rbt_alles, true, true},
  };
  for (const Geval& g : gevallen) {
    Tf_ecos w(nullptr, nullptr);
    (w.*g.keuze)->setChecked(true);
    w.VerwerkRegel(ToviComm::clOntvangen, "in");
    w.VerwerkRegel(ToviComm::clZenden, "uit");
    w.VerwerkRegel(ToviComm::clFout, "fout");
    w.VerwerkRegel(ToviComm::clMelding, "melding");
    std::vector<std::string> verwacht;
    if (g.ontvangen) verwacht.push_back("O: in");
    if (g.gezonden) verwacht.push_back("Z: uit");
    // Errors and messages come through whatever the choice of data is; only received and sent
    // lines depend on it.
    verwacht.insert(verwacht.end(), {"F: fout", "M: melding"});
    EXPECT_EQ(EcosRegels(w), verwacht);
    // The counter follows the lines shown, not the lines offered: with only received data chosen,
    // four lines go in and it stands at 3.
    EXPECT_EQ(w.RegelTeller(), static_cast<int>(verwacht.size()));
  }
}

TEST_F(Verkeer, EcosLinesCarryKindTimeNumberAndTheDataAsChosen) {
  struct Geval {
    int tijd;
    bool nummer;
    int vertaal;
    TComLog soort;
    const char* tekst;
    const char* verwacht;
  };
  // The order within a line is kind, number, time, data, with tabs between the last three. The
  // number form applies to received and sent data only: "A\x01\xff" becomes "65 1 255" or "41 01
  // FF", while a message or an error keeps its text. "{t}" stands for a tick that is filled in
  // below.
  const Geval gevallen[] = {
      {u_f_ecos::etGeen, false, u_f_ecos::evAscii, ToviComm::clOntvangen, "abc", "O: abc"},
      {u_f_ecos::etKlok, false, u_f_ecos::evAscii, ToviComm::clZenden, "abc", "Z: 13:14:15\tabc"},
      {u_f_ecos::etVerstreken, false, u_f_ecos::evAscii, ToviComm::clOntvangen, "abc", "O: 250\tabc"},
      {u_f_ecos::etMilliseconde, false, u_f_ecos::evAscii, ToviComm::clOntvangen, "abc", "O: {t}\tabc"},
      {u_f_ecos::etGeen, true, u_f_ecos::evAscii, ToviComm::clOntvangen, "abc", "O: 1\tabc"},
      {u_f_ecos::etMilliseconde, true, u_f_ecos::evAscii, ToviComm::clFout, "abc", "F: 1\t{t}\tabc"},
      {u_f_ecos::etGeen, false, u_f_ecos::evDecimaal, ToviComm::clOntvangen, "A\x01\xff", "O: 65 1 255"},
      {u_f_ecos::etGeen, false, u_f_ecos::evHex, ToviComm::clZenden, "A\x01\xff", "Z: 41 01 FF"},
      {u_f_ecos::etGeen, false, u_f_ecos::evHex, ToviComm::clMelding, "tekst", "M: tekst"},
      {u_f_ecos::etGeen, false, u_f_ecos::evHex, ToviComm::clFout, "", "F: "},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.verwacht);
    // The window is made and set up at tick 5000 and the line arrives 250 later, which gives the
    // "250" of the elapsed-time case. Without this reset the counter would run on from case to
    // case.
    teller_ = 5000;
    Tf_ecos w(nullptr, nullptr);
    w.cmb_tijdtype->setCurrentIndex(g.tijd);
    w.chk_rglteller->setChecked(g.nummer);
    w.cmb_vertaal->setCurrentIndex(g.vertaal);
    Verder(250);
    w.VerwerkRegel(g.soort, g.tekst);
    const auto regels = EcosRegels(w);
    ASSERT_EQ(regels.size(), 1u);
    std::string verwacht = g.verwacht;
    // The counter has not moved since the line was handled, so the tick read now is the one that
    // the line must carry.
    if (const size_t p = verwacht.find("{t}"); p != std::string::npos)
      verwacht.replace(p, 3, std::to_string(u_tick::GeefTickCount()));
    EXPECT_EQ(QString::fromStdString(regels[0]), platform::NaarQString(verwacht));
  }
}

TEST_F(Verkeer, EcosElapsedTimeCountsFromTheLastLineShownAndNumbersGoOn) {
  Tf_ecos w(nullptr, nullptr);
  w.cmb_tijdtype->setCurrentIndex(u_f_ecos::etVerstreken);
  w.chk_rglteller->setChecked(true);
  w.edt_filter->setText("lok");
  w.VerwerkRegel(ToviComm::clOntvangen, "lok 1");
  Verder(30);
  w.VerwerkRegel(ToviComm::clOntvangen, "wissel");  // filtered out: no time, no number
  Verder(40);
  w.VerwerkRegel(ToviComm::clOntvangen, "lok 2");
  // The first line shows 0 because the clock has not moved since the window was made. The second
  // shows 30 + 40 = 70; had the filtered line moved the reference point, it would show 40.
  EXPECT_EQ(EcosRegels(w), (std::vector<std::string>{"O: 1\t0\tlok 1", "O: 2\t70\tlok 2"}));
}

TEST_F(Verkeer, EcosFilterTermsAndTheMarkerLine) {
  struct Geval {
    const char* filter;
    const char* regel;
    bool getoond;
  };
  // Terms are separated by "|" and found anywhere in the line, ignoring case. A term with "!"
  // excludes, and it wins over a match: "lok stop" fails "lok|!stop" although "lok" fits. With
  // only an excluding term the other lines pass, and the marker line passes even a filter that
  // matches nothing in it.
  const Geval gevallen[] = {
      {"*", "alles", true},
      {"lok", "LOK 3 snelheid", true},
      {"lok|wissel", "wissel 4", true},
      {"lok|!stop", "lok stop", false},
      {"!stop", "lok 3", true},
      {"lok", "sein 2", false},
      {"niets", "--- Markering ---", true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::string(g.filter) + " / " + g.regel);
    Tf_ecos w(nullptr, nullptr);
    w.edt_filter->setText(g.filter);
    w.VerwerkRegel(ToviComm::clMelding, g.regel);
    EXPECT_EQ(w.lst_melding->count(), g.getoond ? 1 : 0);
  }
  Tf_ecos w(nullptr, nullptr);
  w.edt_filter->setText("niets");
  w.but_markeerClick();
  EXPECT_EQ(EcosRegels(w), (std::vector<std::string>{"M: --- Markering ---"}));
  w.edt_filter->clear();
  // Clearing the field from code does not take the focus away from it, so the handler for leaving
  // it is called directly. An empty filter then turns back into "*".
  w.edt_filterExit();
  EXPECT_EQ(w.edt_filter->text(), "*");
}

TEST_F(Verkeer, EcosListIsCappedUnlessTheMaximumIsZero) {
  struct Geval {
    int max;
    size_t over;
  };
  // Seven lines go in: a maximum of 3 keeps three, 1 keeps one, and 0 means no limit, so all seven
  // stay. The last line is "M: 7" in each case, which shows that the cap drops lines from the old
  // end.
  for (const Geval& g : {Geval{3, 3}, Geval{0, 7}, Geval{1, 1}}) {
    Tf_ecos w(nullptr, nullptr);
    w.spn_maxlines->setValue(g.max);
    for (int i = 1; i <= 7; ++i) w.VerwerkRegel(ToviComm::clMelding, std::to_string(i));
    const auto regels = EcosRegels(w);
    ASSERT_EQ(regels.size(), g.over) << g.max;
    EXPECT_EQ(regels.back(), "M: 7");
  }
  // Nothing to show and no file: the line is not counted.
  Tf_ecos w(nullptr, nullptr);
  w.chk_tooncom->setChecked(false);
  w.VerwerkRegel(ToviComm::clMelding, "x");
  EXPECT_EQ(w.RegelTeller(), 0);
}

TEST_F(Verkeer, EcosLogFilesGetANumberWhenTheNameIsTakenWithinTheSameSecond) {
  std::vector<std::string> namen;
  // The clock stands still, so all three windows want the same file name. Each window is gone
  // before the next one is made, so it is the file on disk that makes the name taken, not a window
  // that still has it open.
  for (int i = 0; i < 3; ++i) {
    Tf_ecos w(nullptr, nullptr);
    w.det_indirAfterDialog(map.Pad());
    w.chk_log->setChecked(true);
    w.chk_tooncom->setChecked(false);  // the file alone still gets the lines
    w.VerwerkRegel(ToviComm::clOntvangen, "regel " + std::to_string(i));
    ASSERT_TRUE(w.BestandOpen());
    // The folder cannot be changed while a file in it is open.
    EXPECT_FALSE(w.det_indir->isEnabled());
    namen.push_back(w.BestandsNaam());
  }
  const std::string basis = map.Pad() + "Proef_spec_20260301_131415";
  EXPECT_EQ(namen, (std::vector<std::string>{basis + ".txt", basis + "_2.txt", basis + "_3.txt"}));
  // Read only after the loop, when the windows that wrote the files have been destroyed.
  EXPECT_EQ(Lees(namen[0]), "O: regel 0\n");
  EXPECT_EQ(Lees(namen[2]), "O: regel 2\n");
}

TEST_F(Verkeer, EcosMissingLogFolderSwitchesTheFileOff) {
  Tf_ecos w(nullptr, nullptr);
  w.det_indirAfterDialog(map.Pad() + "weg");
  w.chk_log->setChecked(true);
  // The folder is only found missing when a line has to be written: the box is then unchecked and
  // the reason becomes the last line of the list.
  w.VerwerkRegel(ToviComm::clMelding, "x");
  EXPECT_FALSE(w.chk_log->isChecked());
  EXPECT_FALSE(w.BestandOpen());
  EXPECT_EQ(EcosRegels(w).back(), "- directory \"logging\" voor outputfile komt niet voor!");
  // Checking the box again is refused while the folder does not exist.
  w.chk_log->setChecked(true);
  // Setting a check box from code does not emit its clicked signal, so the handler is called by
  // hand, here and in the tests below.
  w.chk_LogClick();
  EXPECT_FALSE(w.chk_log->isChecked());
  EXPECT_TRUE(vanger.Bevat("De gekozen directory komt niet voor!"));
}

TEST_F(Verkeer, EcosLogErrorIsQueuedAsASystemError) {
  Tf_ecos w(nullptr, nullptr);
  w.MeldLogFout("Geen ruimte");
  // An empty error text gives the "Onbekende fout" wording instead of an empty pair of quotes.
  w.MeldLogFout("");
  // Without a main window the message goes to the program's log.
  EXPECT_EQ(vanger.logregels, (std::vector<std::string>{"Systeemfout: \"Geen ruimte\" bij aanmaken logbestand",
                                                        "Onbekende fout bij aanmaken logbestand"}));
}

TEST_F(Verkeer, EcosSettingsAreReadWhenShownAndWrittenWhenDestroyed) {
  u_varia::DigitaalSysteem = u_systemen::kLoconet;
  {
    // Made with new so that the test decides when the window goes: its destruction is what writes
    // the settings, and they are read back right after it.
    auto* w = new Tf_ecos(nullptr, nullptr);
    w->Toon();
    EXPECT_TRUE(w->chk_tooncom->isChecked());
    EXPECT_EQ(w->spn_maxlines->value(), 500);
    EXPECT_EQ(w->cmb_vertaal->currentIndex(), u_f_ecos::evHex);  // LocoNet shows hex
    EXPECT_TRUE(w->rbt_alles->isChecked());
    w->rbt_gezonden->setChecked(true);
    w->cmb_tijdtype->setCurrentIndex(u_f_ecos::etMilliseconde);
    w->spn_maxlines->setValue(0);
    w->det_indirAfterDialog(map.Pad() + "logs");
    delete w;
  }
  platform::TIniFile& ini = *u_varia::IniFile;
  // Sent data is stored as 2 and the millisecond time as 3. The default of -1 is none of the
  // expected values, so a missing key cannot pass for a stored one.
  EXPECT_EQ(ini.ReadInteger("Ecos", "gegevens", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Ecos", "tijdtype", -1), 3);
  EXPECT_EQ(ini.ReadInteger("Ecos", "maxlines", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Ecos", "vertaal", -1), 2);
  // The folder was given without a slash at its end and is kept with one.
  EXPECT_EQ(ini.ReadString("Ecos", "logfilename", ""), map.Pad() + "logs/");

  u_varia::DigitaalSysteem = 0;
  // Only this key is changed, so the second window must follow the new 1 and still find the time
  // type 3 that the first window left.
  ini.WriteInteger("Ecos", "gegevens", 1);
  auto* w = new Tf_ecos(nullptr, nullptr);
  w->Toon();
  EXPECT_TRUE(w->rbt_ontvang->isChecked());
  EXPECT_EQ(w->cmb_tijdtype->currentIndex(), 3);
  delete w;
}

TEST_F(Verkeer, EcosWindowHooksIntoTheComponentWhileItLives) {
  auto* w = new Tf_ecos(nullptr, &com);
  ASSERT_TRUE(com.OnCommLogging);
  com.CommLogging(ToviComm::clZenden, "xyz");
  EXPECT_EQ(EcosRegels(*w), (std::vector<std::string>{"Z: xyz"}));
  delete w;
  // The hook refers to the window, so it has to be gone once the window is; a later line from the
  // component would otherwise call into a destroyed object.
  EXPECT_FALSE(com.OnCommLogging);
}

TEST_F(Verkeer, TheHelpContextFollowsThePage) {
  auto* ecos = new Tf_ecos(nullptr, &com);
  auto* lenz = new Tf_lenz(nullptr, &com);
  for (QTabWidget* tabs : {ecos->pag_tabs, lenz->pag_tabs}) {
    // The help context is set on the outermost window, so the search climbs from the tabs until
    // there is no parent left.
    QWidget* venster = tabs->parentWidget();
    while (venster->parentWidget()) venster = venster->parentWidget();
    // Page 1 comes first on purpose: a tab widget only reports a change of page, so choosing page
    // 0 while it is already current would test nothing.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(venster->property("helpContext").toInt(), 100);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(venster->property("helpContext").toInt(), 0);
  }
  delete lenz;
  delete ecos;
}

// ---- The Lenz window ----

TEST_F(Verkeer, LenzTextKindsSetTheirBitsAndAreKeptUnderTheirKeys) {
  {
    auto* w = new Tf_lenz(nullptr, &com);
    w->Toon();
    EXPECT_EQ(com.LenzTekstFilter, 4 | 256 | 1024);  // the defaults
    for (size_t i = 0; i < u_f_lenz::kLenzTekstSoorten.size(); ++i) {
      // With all the other boxes cleared, the filter must equal the bit of the one box that is
      // checked, which ties each box to its own entry in the table.
      for (QCheckBox* b : w->chk_soorten) b->setChecked(false);
      w->chk_soorten[i]->setChecked(true);
      w->WatTeChecken();
      EXPECT_EQ(com.LenzTekstFilter, u_f_lenz::kLenzTekstSoorten[i].Bit) << u_f_lenz::kLenzTekstSoorten[i].Sleutel;
    }
    // Bits are distinct and together fill the fourteen low bits.
    uint32_t alle = 0;
    for (const auto& s : u_f_lenz::kLenzTekstSoorten) alle |= s.Bit;
    EXPECT_EQ(alle, 0x3FFFu);
    // The loop ends with only the last box checked. Adding the first gives 1 + 8192 = 8193, the
    // filter that the second window must read back from the file.
    w->chk_soorten[0]->setChecked(true);  // "lzinkomend" with the last one, "lzerror"
    delete w;
  }
  EXPECT_FALSE(com.OnLenzAddTekst);
  // A destroyed window leaves neither its callback nor any of its filter bits behind in the
  // component.
  EXPECT_EQ(com.LenzTekstFilter, 0);
  platform::TIniFile& ini = *u_varia::IniFile;
  EXPECT_TRUE(ini.ReadBool("Lenz", "lzinkomend", false));
  EXPECT_TRUE(ini.ReadBool("Lenz", "lzerror", false));
  EXPECT_FALSE(ini.ReadBool("Lenz", "lzbezetmelding", true));

  auto* w = new Tf_lenz(nullptr, &com);
  w->Toon();
  EXPECT_EQ(com.LenzTekstFilter, 1 | 8192);
  delete w;
}

TEST_F(Verkeer, LenzMemoKeepsThreeHundredLinesAndCanShowTheTick) {
  Tf_lenz w(nullptr, &com);
  for (int i = 1; i <= 310; ++i) w.VerwerkTekst("t" + std::to_string(i));
  const auto memo = Memo(w);
  // Of the 310 lines, t10 up to and including t310 remain, which makes 301: the first nine are
  // gone.
  EXPECT_EQ(memo.size(), 301u);
  EXPECT_EQ(memo.front(), "t10");
  w.but_clearClick();
  w.chk_tijd->setChecked(true);
  w.VerwerkTekst("- Alles aan");
  EXPECT_EQ(Memo(w), (std::vector<std::string>{"(" + std::to_string(u_tick::GeefTickCount()) + ") - Alles aan"}));
  w.chk_tooncom->setChecked(false);
  w.VerwerkTekst("niet getoond");
  EXPECT_EQ(Memo(w).size(), 1u);
}

TEST_F(Verkeer, LenzLogFileStartsWithItsHeaderAndAMissingFolderSwitchesItOff) {
  const std::string pad = map.Pad() + "lenz.log";
  // Taken before the window is made. The clock stands still until Verder, so the header and the
  // first line both carry this tick and the second line carries it plus 5.
  const int64_t begin = u_tick::GeefTickCount();
  {
    Tf_lenz w(nullptr, &com);
    w.edt_logfile->setText(QString::fromStdString(pad));
    w.chk_Log->setChecked(true);
    w.VerwerkTekst("- Alles aan");
    Verder(5);
    w.VerwerkTekst("- Emergency off");
    EXPECT_TRUE(w.LogOpen());
    EXPECT_FALSE(w.edt_logfile->isEnabled());
    w.chk_Log->setChecked(false);
    w.chk_LogClick();
    // Switching the box off closes the file and frees the name field; the file is read back only
    // after that.
    EXPECT_FALSE(w.LogOpen());
    EXPECT_TRUE(w.edt_logfile->isEnabled());
  }
  const std::string t0 = std::to_string(begin), t1 = std::to_string(begin + 5);
  EXPECT_EQ(Lees(pad), t0 + ": start met aanmaken logfile\n" + t0 + ": - Alles aan\n" + t1 + ": - Emergency off\n");

  Tf_lenz w(nullptr, &com);
  w.edt_logfile->setText(QString::fromStdString(map.Pad() + "weg/lenz.log"));
  w.chk_Log->setChecked(true);
  w.VerwerkTekst("x");
  EXPECT_FALSE(w.chk_Log->isChecked());
  EXPECT_EQ(Memo(w).back(), "- directory Lenz output file komt niet voor!");
}

TEST_F(Verkeer, LenzLogWriteErrorSwitchesTheFileOffAndIsQueued) {
  // A device that takes no byte: opening works, the first write fails.
  if (!QFile::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Tf_lenz w(nullptr, &com);
  w.edt_logfile->setText("/dev/full");
  w.chk_Log->setChecked(true);
  w.VerwerkTekst("- Alles aan");
  EXPECT_FALSE(w.LogOpen());
  EXPECT_FALSE(w.chk_Log->isChecked());
  EXPECT_TRUE(w.edt_logfile->isEnabled());
  ASSERT_EQ(vanger.logregels.size(), 1u);
  // A search that may only match at position 0 tests the start of the text. The system's own words
  // for the error stand in between and are left out of the comparison.
  EXPECT_EQ(vanger.logregels[0].rfind("Systeemfout: \"", 0), 0u) << vanger.logregels[0];
  EXPECT_NE(vanger.logregels[0].find("bij aanmaken logbestand"), std::string::npos);
  // Nothing more is tried until the operator switches it on again.
  w.VerwerkTekst("- Emergency off");
  EXPECT_EQ(vanger.logregels.size(), 1u);
}

TEST_F(Verkeer, LenzReplayGivesTheReceivedBytesOfALogOneLinePerClick) {
  // Both are set before the window is made, and the window then offers the replay choice.
  u_varia::TestModus = true;
  com.SetDigitaalSysteem(u_systemen::kLenz);
  const std::string pad = map.Schrijf("oud.log",
                                      "100: start met aanmaken logfile\r\n"
                                      "101: - uit (getallen): 33 36\r\n"
                                      "102: - ontvangen:  97 1 96\r\n"
                                      "103: - Alles aan\r\n"
                                      "104: - ontvangen: 300 1\r\n"
                                      "105: - ontvangen: x1\r\n"
                                      "106: - ontvangen: 66 5 82\r\n"
                                      "107: - klaar\r\n");
  Tf_lenz w(nullptr, &com);
  EXPECT_TRUE(w.rbt_loginlezen->isEnabled());
  EXPECT_FALSE(w.but_leesinput->isEnabled());
  for (QCheckBox* b : w.chk_soorten) b->setChecked(false);
  w.chk_soorten[0]->setChecked(true);  // the numbers received
  w.WatTeChecken();
  w.chk_Log->setChecked(true);
  w.rbt_loginlezen->setChecked(true);
  w.rbt_loginlezenClick();
  // Logging and replay use the same file name field, so choosing replay switches logging off and
  // locks its box.
  EXPECT_FALSE(w.chk_Log->isChecked());
  EXPECT_FALSE(w.chk_Log->isEnabled());
  EXPECT_TRUE(w.but_leesinput->isEnabled());
  w.edt_logfile->setText(QString::fromStdString(pad));

  struct Stap {
    const char* label;  // "" : the label contains "overgeslagen"
    const char* memo;   // the component's text of the bytes, "" none
  };
  const Stap stappen[] = {
      {"97 1 96", "- ontvangen:  97 1 96"},
      {"", ""},
      {"", ""},
      {"66 5 82", "- ontvangen:  66 5 82"},
      {"66 5 82", ""},  // the rest holds no received line: nothing happens
  };
  for (const Stap& s : stappen) {
    SCOPED_TRACE(s.label);
    // The memo is not cleared between clicks, so each step is judged by how much it grows: one
    // line for usable bytes, none for a skipped line.
    const size_t voor = Memo(w).size();
    w.but_leesinputClick();
    const std::string label = w.lbl_logfile->text().toStdString();
    if (*s.label) {
      EXPECT_EQ(label, s.label);
    } else {
      EXPECT_NE(label.find("overgeslagen"), std::string::npos) << label;
    }
    const auto memo = Memo(w);
    if (*s.memo) {
      ASSERT_EQ(memo.size(), voor + 1);
      EXPECT_EQ(memo.back(), s.memo);
    } else {
      EXPECT_EQ(memo.size(), voor);
    }
  }
  EXPECT_TRUE(vanger.berichten.empty());
  w.but_leesinputClick();
  EXPECT_TRUE(vanger.Bevat("Het einde van de logfile is bereikt!"));
  // Reaching the end closes the input and disables the button, and the label goes back to its
  // resting text.
  EXPECT_FALSE(w.InvoerOpen());
  EXPECT_FALSE(w.but_leesinput->isEnabled());
  EXPECT_EQ(w.lbl_logfile->text(), "Gelezen uit logfile...");

  w.edt_logfile->setText(QString::fromStdString(map.Pad() + "bestaatniet.log"));
  w.but_leesinputClick();
  EXPECT_TRUE(vanger.Bevat("De logfile komt niet voor!"));
}

TEST(LenzReplay, ItemsMustBeBytes) {
  struct Geval {
    const char* items;
    bool goed;
    std::string bytes;
  };
  // Spaces and tabs both separate, and extra ones are ignored. The length is given for "\xff\x00"
  // because the text would otherwise stop at the zero byte. An empty input is accepted and gives
  // no bytes.
  const Geval gevallen[] = {
      {"97 1 96", true, std::string("\x61\x01\x60")},
      {"  255\t0 ", true, std::string("\xff\x00", 2)},
      {"", true, ""},
      {"256", false, ""},
      {"x1", false, ""},
      {"-1", false, ""},
      {"1 2 1000", false, ""},
  };
  for (const Geval& g : gevallen) {
    std::string bytes, fout;
    EXPECT_EQ(u_f_lenz::LenzLeesBytes(g.items, bytes, fout), g.goed) << g.items;
    // A refusal leaves no partial result: "1 2 1000" gives no bytes at all, although its first two
    // numbers are good.
    EXPECT_EQ(bytes, g.bytes) << g.items;
    EXPECT_EQ(fout.empty(), g.goed) << g.items;
  }
}

}  // namespace
