// The communication log window: the layout of its lines, which categories
// it keeps, the list's maximum, its log files (names, a name in use, a
// failure to create one) and its settings in section "Log".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "U_basis.h"
#include "inifile.h"
#include "mappen.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_log.h"
#include "u_f_mdi_modelvenster.h"
#include "u_lok_rij.h"
#include "u_varrdn_bezet.h"
#include "u_hoofdtimers.h"

namespace {

using u_f_log::Tf_log;

// Copies the list from top to bottom, so that a test can compare the order and number of lines in
// one go.
std::vector<std::string> Regels(const Tf_log& log) {
  std::vector<std::string> r;
  for (int i = 0; i < log.lst_melding->count(); ++i) r.push_back(log.lst_melding->item(i)->text().toStdString());
  return r;
}

// A per-database settings file in a temporary folder, a fixed tick counter
// and a clock the test moves.
class LogVenster : public ::testing::Test {
 protected:
  // Runs before a test makes its Tf_log, whose constructor reads the ini file. The tick counter
  // and the clock are replaced by the static members below, which the lambdas can reach without a
  // capture. Being static they outlive a test, so they get their starting values again here.
  void SetUp() override {
    ini_ = map.Pad() + "zorv.ini";
    u_varia::IniFile = std::make_unique<platform::TIniFile>(ini_);
    u_varia::DatabaseNaam = "Proef";
    teller_ = 0;
    u_tick::ZetSysteemTeller([] { return teller_; });
    teller_ = 5000;
    nu_ = QDateTime(QDate(2026, 3, 1), QTime(13, 14, 15));
    stap_ = 0;
    Tf_log::ZetKlok([] {
      // A reading returns the time as it stands and only then moves it on by stap_. With stap_ at
      // 0 the clock stands still, and file names and clock times can be predicted.
      const QDateTime t = nu_;
      nu_ = nu_.addMSecs(stap_);
      return t;
    });
  }
  void TearDown() override {
    // Empty functions take the test's clock and counter out again, as both are set globally.
    Tf_log::ZetKlok({});
    u_tick::ZetSysteemTeller({});
    u_varia::IniFile.reset();
    u_varia::DatabaseNaam.clear();
  }
  // The section "Log" as the test writes it, before the window reads it.
  void SchrijfLog(const std::vector<std::pair<std::string, std::string>>& sleutels) {
    for (const auto& [k, w] : sleutels) u_varia::IniFile->WriteString("Log", k, w);
  }

  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  std::string ini_;
  static inline uint32_t teller_ = 0;
  static inline QDateTime nu_;
  static inline int stap_ = 0;
};

TEST_F(LogVenster, TheLineLayoutFollowsTheNumberAndTimeChoices) {
  struct Geval {
    bool nummer;
    int tijdtype;
    uint32_t categorie;
    std::vector<std::string> verwacht;  // after two lines 250 ms apart
  };
  // Number, time and text are separated by tabs, and the category adds a tag such as "(v): ";
  // category 0 has none. With ttVerstreken the second line shows the 250 ms since the first, with
  // ttMilliseconde the running count, 5000 + 250 = 5250.
  const std::vector<Geval> gevallen = {
      {false, u_f_log::ttGeen, 64, {"(v): een", "(v): twee"}},
      {true, u_f_log::ttGeen, 64, {"1\t(v): een", "2\t(v): twee"}},
      {false, u_f_log::ttKlok, 1024, {"13:14:15\t(z): een", "13:14:15\t(z): twee"}},
      {false, u_f_log::ttVerstreken, 131072, {"5000\t(n.v): een", "250\t(n.v): twee"}},
      {true, u_f_log::ttMilliseconde, 0x8000, {"1\t5000\t(l): een", "2\t5250\t(l): twee"}},
      {false, u_f_log::ttGeen, 0, {"een", "twee"}},
  };
  for (const Geval& g : gevallen) {
    // The case before left the counter at 5250. It starts again so that the first line of this one
    // reads 5000 too.
    teller_ = 0;
    u_tick::ZetSysteemTeller([] { return teller_; });
    teller_ = 5000;
    Tf_log log;
    log.chk_rglteller->setChecked(g.nummer);
    log.cmb_tijdtype->setCurrentIndex(g.tijdtype);
    // SchrijfRegel does not look at the chosen categories: 64 is not chosen by default, yet its
    // line appears. The choice is applied by SchrijfCategorie and SchrijfKanaal.
    log.SchrijfRegel(g.categorie, "een");
    teller_ += 250;
    log.SchrijfRegel(g.categorie, "twee");
    EXPECT_EQ(Regels(log), g.verwacht) << g.nummer << " " << g.tijdtype << " " << g.categorie;
  }
}

TEST_F(LogVenster, OnlyTheChosenCategoriesAreKept) {
  Tf_log log;  // an empty section: occupancy changes (1024) and loco communication (0x8000)
  struct Geval {
    uint32_t categorie;
    bool gehouden;
  };
  // A mask of two bits is refused even when one of them is chosen: 1024 passes, 1024 | 64 does
  // not.
  for (const Geval& g : {Geval{1024, true}, Geval{0x8000, true}, Geval{64, false}, Geval{0, false},
                         Geval{1024 | 64, false}, Geval{1u << 26, false}, Geval{1, false}, Geval{131072, false}})
    EXPECT_EQ(log.IsCategorieGekozen(g.categorie), g.gehouden) << g.categorie;

  // The occupancy times: one item of the choice stands for one bit.
  log.cmb_bezetmelding->setCurrentIndex(2);
  // Item n of the box stands for bit value 2 to the power n - 1, so item 2 gives 2 and item 3
  // would give 4. Choosing one excludes the others.
  EXPECT_TRUE(log.IsCategorieGekozen(2));
  EXPECT_FALSE(log.IsCategorieGekozen(1));
  EXPECT_FALSE(log.IsCategorieGekozen(4));
  // The analysis box chooses its four sub-categories too.
  log.chk_analyse->setChecked(true);
  for (uint32_t c : {16384u, 131072u, 262144u, 524288u, 1048576u}) EXPECT_TRUE(log.IsCategorieGekozen(c)) << c;
  // Network faults are off while the program has no network, whatever the box says.
  log.chk_netwerk->setChecked(true);
  EXPECT_FALSE(log.IsCategorieGekozen(256));
  // Of these five lines two remain: 256 needs a network, 64 is not ticked, and channel 0 counts as
  // loco communication, which is chosen, while channel 1 is not.
  log.SchrijfCategorie(256, "net");
  log.SchrijfCategorie(64, "divers");
  log.SchrijfCategorie(1024, "bezet");
  log.SchrijfKanaal(0, "loc");
  log.SchrijfKanaal(1, "wissel");
  EXPECT_EQ(Regels(log), (std::vector<std::string>{"(z): bezet", "(l): loc"}));

  // Set before the second window is made; with the same box ticked, category 256 now passes.
  u_varia::NetwerkModus = true;
  Tf_log netwerk;
  netwerk.chk_netwerk->setChecked(true);
  EXPECT_TRUE(netwerk.IsCategorieGekozen(256));
}

TEST_F(LogVenster, TheListKeepsItsMaximumAndTheCounterCountsEveryLine) {
  Tf_log log;
  log.chk_rglteller->setChecked(true);
  log.spn_maxlines->setValue(3);
  for (const char* t : {"a", "b", "c", "d", "e"}) log.SchrijfRegel(0, t);
  // The two oldest lines have gone, but the numbers go on counting, so the list starts at 3.
  EXPECT_EQ(Regels(log), (std::vector<std::string>{"3\tc", "4\td", "5\te"}));
  EXPECT_EQ(log.lst_melding->currentRow(), 2) << "the last line is selected";
  log.spn_maxlines->setValue(0);
  // 600 lines is more than the default maximum of 500, so a fallback to that default would show.
  // Three lines were there already, which makes 603.
  for (int i = 0; i < 600; ++i) log.SchrijfRegel(0, "x");
  EXPECT_EQ(log.lst_melding->count(), 603) << "0 keeps every line";
  log.but_clearClick();
  EXPECT_EQ(log.RegelTeller(), 0);
  // Neither the list nor a file: nothing is written or counted.
  log.chk_tooncom->setChecked(false);
  // With the list switched off and file logging not ticked, the line has nowhere to go, and the
  // counter stays at 0.
  log.SchrijfRegel(0, "weg");
  EXPECT_EQ(log.RegelTeller(), 0);
  EXPECT_EQ(log.lst_melding->count(), 0);
}

TEST_F(LogVenster, TheFilterAndTheMarker) {
  u_varia::TestModus = true;
  // Written before the window is made, since the constructor reads it. A valid "tijdtype" goes
  // along because a section without one is started again, which would lose the filter.
  SchrijfLog({{"tijdtype", "0"}, {"filter", "trein|!stop"}});
  Tf_log log;
  EXPECT_EQ(log.edt_filter->text().toStdString(), "trein|!stop");
  log.SchrijfRegel(0, "trein rijdt");
  // The filter asks for "trein" and refuses "stop". This line has both and is dropped; "wissel" is
  // dropped for lacking "trein".
  log.SchrijfRegel(0, "trein stopt");
  log.SchrijfRegel(0, "wissel");
  log.but_markeerClick();  // whatever the filter
  EXPECT_EQ(Regels(log), (std::vector<std::string>{"trein rijdt", "--- Markering ---"}));
  log.edt_filter->setText("");
  // setText does not run the leave handler, which turns an empty filter into "*", so it is called
  // by hand.
  log.edt_filterExit();
  EXPECT_EQ(log.edt_filter->text().toStdString(), "*");
}

TEST_F(LogVenster, LogFileNames) {
  const QDateTime t(QDate(2026, 3, 1), QTime(7, 8, 9));
  struct Geval {
    std::string map, database, verwacht;
  };
  // A missing slash after the folder is added. Slashes in the database name become underscores, so
  // "../x/y" gives the file ".._x_y_..." directly in /tmp/.
  for (const Geval& g : {Geval{"/var/log/zorv/", "Demo", "/var/log/zorv/Demo_20260301_070809.txt"},
                         Geval{"/var/log/zorv", "Demo", "/var/log/zorv/Demo_20260301_070809.txt"},
                         Geval{"/tmp/", "../x/y", "/tmp/.._x_y_20260301_070809.txt"}})
    EXPECT_EQ(u_f_log::LogBestandsNaam(g.map, g.database, t), g.verwacht);
}

TEST_F(LogVenster, FileLoggingWritesOnlyWhatPassesAndTwoFilesOfOneSecondGetTwoNames) {
  // The second log can only get another name when the clock moves on. From 13:14:15.0 the readings
  // go to .4, .8 and then 16.2, which gives the name ending in 131416; a clock standing still
  // would not get there.
  stap_ = 400;  // every reading of the clock 0.4 s later
  Tf_log een;
  een.ZetMap(map.Pad());
  een.chk_tooncom->setChecked(false);
  een.chk_log->setChecked(true);
  // Ticking the box from code does not emit clicked, so the handler is called directly.
  een.chk_logClick();
  een.SchrijfRegel(1024, "eerste");
  een.SchrijfRegel(1024, "tweede");
  ASSERT_TRUE(een.BestandOpen()) << vanger.Teksten();
  EXPECT_FALSE(een.det_indir->isEnabled());
  EXPECT_EQ(een.RegelTeller(), 2) << "lines only in the file are counted too";
  const std::string naamEen = een.BestandsNaam();
  EXPECT_EQ(naamEen, map.Pad() + "Proef_20260301_131415.txt");

  Tf_log twee;
  twee.ZetMap(map.Pad());
  twee.chk_log->setChecked(true);
  // The file is made when this line is written, although the click handler did not run for this
  // window.
  twee.SchrijfRegel(0, "ander");
  EXPECT_EQ(twee.BestandsNaam(), map.Pad() + "Proef_20260301_131416.txt") << "the next second is waited for";

  een.chk_log->setChecked(false);
  // Unticking closes the file and frees the choice of folder again. The contents are read after
  // that, when what was written is on disk.
  een.chk_logClick();
  EXPECT_FALSE(een.BestandOpen());
  EXPECT_TRUE(een.det_indir->isEnabled());
  EXPECT_EQ(map.Lees("Proef_20260301_131415.txt"), "(z): eerste\n(z): tweede\n");
}

TEST_F(LogVenster, AMissingFolderOrAFileThatCannotBeMadeSwitchesFileLoggingOff) {
  TestMdi mdi;  // receives the queued message
  {
    Tf_log log;
    log.ZetMap(map.Pad() + "bestaat_niet");
    log.chk_log->setChecked(true);
    // First way to find out that the folder is missing: the click handler reports it and takes the
    // tick away.
    log.chk_logClick();
    EXPECT_FALSE(log.chk_log->isChecked());
    EXPECT_TRUE(vanger.Bevat("De gekozen directory komt niet voor!"));
    log.chk_log->setChecked(true);  // set as the settings could have it
    // Second way: the box is ticked without the handler, so the missing folder only shows when a
    // line is written. The tick goes and the reason becomes the last line of the list.
    log.SchrijfRegel(0, "x");
    EXPECT_FALSE(log.chk_log->isChecked());
    EXPECT_EQ(Regels(log).back(), "- directory \"logging\" voor outputfile komt niet voor!");
  }
  // The name is taken by a link (to nowhere): it is neither followed nor
  // overwritten, and the operator hears why.
  ASSERT_TRUE(QFile::link(QString::fromStdString(map.Pad() + "elders.txt"),
                          QString::fromStdString(map.Pad() + "Proef_20260301_131415.txt")));
  // Other messages may be waiting already, so only the growth by one is checked.
  const size_t voor = mdi.Hoofdtimers().Meldingen.size();
  Tf_log log;
  log.ZetMap(map.Pad());
  log.chk_log->setChecked(true);
  // The clock stands still here, so the log asks for exactly the name ending in 131415 that the
  // link holds.
  log.SchrijfRegel(0, "x");
  EXPECT_FALSE(log.chk_log->isChecked());
  EXPECT_FALSE(log.BestandOpen());
  ASSERT_EQ(mdi.Hoofdtimers().Meldingen.size(), voor + 1);
  // rfind from position 0 only matches at the start of the text, so this tests how the message
  // begins.
  EXPECT_EQ(mdi.Hoofdtimers().Meldingen.back().rfind("Systeemfout: \"", 0), 0u) << mdi.Hoofdtimers().Meldingen.back();
  EXPECT_NE(mdi.Hoofdtimers().Meldingen.back().find("\" bij aanmaken logbestand"), std::string::npos) << mdi.Hoofdtimers().Meldingen.back();
  // A file made through the link would have appeared under this name.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(map.Pad() + "elders.txt")));
}

TEST_F(LogVenster, SettingsAreReadWithTheirDefaultsAndTheOlderTimeKey) {
  struct Geval {
    std::vector<std::pair<std::string, std::string>> sectie;
    int tijdtype;
    int bezetKeuze;
    bool locopdr, bezet, divers;
    bool tooncom;
    int maxlines;
    bool gewist;  // the section was started again
  };
  // Without a valid "tijdtype" the section is started again and its other keys are lost:
  // "maxlines" 20 falls back to 500. Only the older "tijd" is carried over, as 1 to ttKlok. In the
  // last row "watlog" 68 is 64 + 4, so category 64 is on and the occupancy box stands on item 3,
  // while 1024 and 0x8000 are off.
  const std::vector<Geval> gevallen = {
      {{}, u_f_log::ttGeen, 0, true, true, false, true, 500, false},
      {{{"tijd", "1"}, {"maxlines", "20"}, {"tooncom", "0"}}, u_f_log::ttKlok, 0, true, true, false, true, 500, true},
      {{{"tijdtype", "9"}, {"maxlines", "20"}}, u_f_log::ttGeen, 0, true, true, false, true, 500, true},
      {{{"tijdtype", "2"}, {"maxlines", "20"}, {"watlog", "68"}, {"tooncom", "0"}},
       u_f_log::ttVerstreken, 3, false, false, true, false, 20, false},
  };
  for (const Geval& g : gevallen) {
    // The window of the previous case wrote its settings back when it was destroyed, so they have
    // to go first.
    u_varia::IniFile->EraseSection("Log");
    SchrijfLog(g.sectie);
    Tf_log log;
    EXPECT_EQ(log.cmb_tijdtype->currentIndex(), g.tijdtype);
    EXPECT_EQ(log.cmb_bezetmelding->currentIndex(), g.bezetKeuze);
    EXPECT_EQ(log.IsCategorieGekozen(0x8000), g.locopdr);
    EXPECT_EQ(log.IsCategorieGekozen(1024), g.bezet);
    EXPECT_EQ(log.IsCategorieGekozen(64), g.divers);
    EXPECT_EQ(log.chk_tooncom->isChecked(), g.tooncom);
    EXPECT_EQ(log.spn_maxlines->value(), g.maxlines);
    // Checked while the window still exists, because its destruction writes the key again. The
    // size test leaves out the empty section, which had no "maxlines" to keep.
    EXPECT_EQ(u_varia::IniFile->ValueExists("Log", "maxlines"), !g.gewist && g.sectie.size() > 1);
  }
  // What the window had is written back when it goes, with the new time key.
  u_varia::IniFile->EraseSection("Log");
  SchrijfLog({{"tijd", "1"}});
  {
    Tf_log log;
    log.spn_maxlines->setValue(75);
    log.chk_netwerk->setChecked(true);  // not offered: stored as off
  }
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Log", "tijdtype", -1), u_f_log::ttKlok);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Log", "maxlines", -1), 75);
  // 0x8400 is 0x8000 + 1024, the two default categories. The ticked network box would have added
  // 256.
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Log", "watlog", -1), 0x8400);
  EXPECT_FALSE(u_varia::IniFile->ValueExists("Log", "tijd"));
}

TEST_F(LogVenster, TheMainWindowPassesLinesOnlyWhileTheWindowIsOpen) {
  TestMdi mdi;
  // No window is attached yet; the line is dropped and no window is made for it.
  mdi.SchrijfLog(1024, "zonder venster");
  EXPECT_EQ(mdi.LogWindow, nullptr);
  auto* log = new Tf_log;
  mdi.LogWindow = log;
  mdi.SchrijfLog(1024, "met venster");
  // The main window's SchrijfLog respects the chosen categories, so 64 does not reach the list.
  mdi.SchrijfLog(64, "niet gekozen");
  EXPECT_EQ(Regels(*log), std::vector<std::string>{"(z): met venster"});
  // The destructor has to clear mdi.LogWindow. Otherwise the last SchrijfLog below would go
  // through a pointer to a deleted window.
  delete log;
  EXPECT_EQ(mdi.LogWindow, nullptr) << "the window tells the main window it is gone";
  mdi.SchrijfLog(1024, "weer zonder");
}

TEST_F(LogVenster, HandControllerAidsByIndex) {
  Tf_log log;
  log.spn_hrsnel->setValue(17);
  log.chk_hrlicht->setChecked(true);
  log.chk_hccmstop->setChecked(true);
  const std::vector<int> verwacht = {17, 1, 0, 1, 0, 0, 0, 1, 0, 0};
  // Index 0 gives the number of the spin box, 17, the indexes after it 0 or 1, and a negative
  // index gives 0.
  for (int i = -1; i <= 8; ++i) EXPECT_EQ(log.GeefTestWaarde(i), i < 0 ? 0 : verwacht[static_cast<size_t>(i)]) << i;
  log.spn_blokkaart[2]->setValue(12);
  // The value goes to the monitor set to that card number: card 12 is in the third one, so its
  // label reads "7 V". No monitor has card 13, so the next call shows nothing.
  log.ToonBlokkaart(12, 7, true);
  log.ToonBlokkaart(13, 9, false);
  EXPECT_EQ(log.lbl_kaartwaarde[2]->text().toStdString(), "7 V");
  EXPECT_TRUE(log.lbl_kaartwaarde[0]->text().isEmpty());
}

}  // namespace

namespace {

// A main window whose detectors are occupied as the test says.
class BezetMdi : public TestMdi {
 public:
  std::set<int> Bezet;
  BezetMdi() { ZetModelVenster(std::make_unique<Venster>(*this)); }

 private:
  // Answers from the Bezet of its main window at the moment of the question, so a test can fill
  // the set after construction.
  struct Venster : TModelVenster {
    explicit Venster(BezetMdi& m) : TModelVenster(m), t(m) {}
    bool IsBezetmeldpuntBezet(int Nummer) override { return t.Bezet.count(Nummer) > 0; }
    BezetMdi& t;
  };
};

// Puts a new module in mdi.Bezetmelders and returns the same pointer, so that the caller can still
// give it a loco. It is not deleted here.
u_varrdn::TBezetmelder* VoegModuleToe(BezetMdi& mdi, int Nummer, const char* Soort) {
  auto* m = new u_varrdn::TBezetmelder;
  m->Nummer = static_cast<int16_t>(Nummer);
  m->Soort = Soort;
  mdi.Bezetmelders.push_back(m);
  return m;
}

TEST_F(LogVenster, TheCardMonitorsShowTheirDetectorsAndTheLocoOfTheirModule) {
  BezetMdi mdi;
  // A detector number is the card number times ten plus its place from 1 to 4. So 121 and 123 are
  // places 1 and 3 of card 12, shown as "x-x-", and 134 is place 4 of card 13, shown as "---x".
  mdi.Bezet = {121, 123, 134, 141};
  Lokken lok({"Arend"});
  lok.rijen[0]->Adres() = 27;
  VoegModuleToe(mdi, 12, "2BK")->Lok = lok.rijen[0];
  VoegModuleToe(mdi, 13, "2BK");
  VoegModuleToe(mdi, 14, "DBA")->Lok = lok.rijen[0];
  Tf_log log;
  const int kaarten[] = {12, 13, 14, 0, 0, 0};
  for (size_t i = 0; i < 6; ++i) log.spn_blokkaart[i]->setValue(kaarten[i]);
  // Called after the six card numbers are set, as it fills the labels from them. A 2BK card adds
  // the loco address, 27 here, or "---" without a loco.
  log.ToonBlokkaarten();
  // Card 12 holds a loco, card 13 none; the module of card 14 is a block
  // card of kind DBA, which names no loco here; card 0 has no module.
  const std::vector<std::string> verwacht = {"x-x- 27", "---x ---", "x---", "----", "----", "----"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(log.lbl_kaartmelders[i]->text().toStdString(), verwacht[i]) << i;
}

}  // namespace

namespace {

// "Communicatielogging klein": the log made again while a database loads
// starts minimised; at any other time it opens as usual.
TEST_F(LogVenster, WithComlogTheLogMadeWhileADatabaseLoadsStartsMinimised) {
  testhulp::TijdelijkeMap data;
  // Has to come before the settings are written, so that "comlog" lands in the temporary folder
  // and not among the user's own settings.
  platform::ZetGebruikersDataMap(data.Pad());
  TestMdi mdi;
  mdi.MaakMdiArea();
  struct Geval {
    bool laden, comlog, klein;
  };
  // Only loading and the setting together minimise the window; the other two cases each leave one
  // of them out.
  for (const Geval g : {Geval{true, true, true}, Geval{false, true, false}, Geval{true, false, false}}) {
    // The setting and BezigMetLaden have to be in place before the log is made, since its state is
    // checked straight after construction.
    U_basis::SchrijfInstelling("Alg", "comlog", g.comlog);
    mdi.BezigMetLaden = g.laden;
    auto* log = new Tf_log(mdi.MdiArea);
    EXPECT_EQ(bool(log->Kader()->windowState() & Qt::WindowMinimized), g.klein) << g.laden << g.comlog;
    // The log stands inside its frame, so deleting the frame takes the log with it and the next
    // case starts without one.
    delete log->Kader();
  }
  mdi.BezigMetLaden = false;
  // The data folder is set for the whole program, so it is taken back before the temporary folder
  // disappears.
  platform::ZetGebruikersDataMap("");
}

}  // namespace
