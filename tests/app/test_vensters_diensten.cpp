// The main window's services: sounds and videos (only what is audio or
// video by its content is ever played or handed on), the mute switch, where
// a message is shown, the busy cursor, the watchdog extension and the
// reload command in the message queue.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <string>
#include <vector>

#include "mdihulp.h"
#include "u_f_mdi_geluiden.h"
#include "tijdelijkemap.h"
#include "u_geluiden.h"
#include "wavebestand.h"
#include "u_f_meld.h"

namespace {

// The players, the box and the logical-action events recorded.
struct GeluidMdi : TestMdi {
  using Tf_mdi::MeldingNaarVenster;
  std::vector<std::string> gespeeld;  // "wave x", "audio x", "video x", "krak", "stop"
  std::vector<std::string> log;       // "<category>:<text>"
  std::vector<int> gebeurtenissen;
  std::vector<std::string> boxen;
  std::vector<bool> overzicht;
  int ruimte = 600;
  // The players note each request with the file's name only.
  class Spelers : public u_geluiden::TSpelers {
   public:
    explicit Spelers(std::vector<std::string>& g) : gespeeld_(g) {}
    void SpeelWave(const std::string& b, bool o, bool h) override {
      // The suffixes appear only for flags that are set, so an expected "wave bel.wav" also checks
      // that both flags were false.
      gespeeld_.push_back("wave " + Naam(b) + (o ? " o" : "") + (h ? " h" : ""));
    }
    void SpeelAudio(const std::string& b, bool, bool) override { gespeeld_.push_back("audio " + Naam(b)); }
    void OpenVideo(const std::string& b) override { gespeeld_.push_back("video " + Naam(b)); }
    void SpeelKrak() override { gespeeld_.push_back("krak"); }
    void StopGeluiden() override { gespeeld_.push_back("stop"); }

   private:
    std::vector<std::string>& gespeeld_;
  };
  GeluidMdi() { Geluiden().ZetSpelers(std::make_unique<Spelers>(gespeeld)); }
  void SchrijfLog(uint32_t c, const std::string& t) override { log.push_back(std::to_string(c) + ":" + t); }
  void MeldLogischeGebeurtenis(int s) override { gebeurtenissen.push_back(s); }
  void ToonMeldingBox(const std::string& t) override { boxen.push_back(t); }
  int MeldingRuimte() const override { return ruimte; }
  void ZetOverzichtBijwerken(bool a) override { overzicht.push_back(a); }
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name comes back
  // whole.
  static std::string Naam(const std::string& b) { return b.substr(b.find_last_of('/') + 1); }
};

class VensterDiensten : public ::testing::Test {
 protected:
  void TearDown() override { u_varia::MeldWin = false; }
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
};

TEST_F(VensterDiensten, OnlyAudioOrVideoByContentIsPlayedOrHandedOn) {
  struct Geval {
    std::string naam;
    std::string inhoud;
    bool uitvoerbaar;
    std::string verwacht;  // what was played; "" nothing
  };
  const std::string script = "#!/bin/sh\necho boem > /tmp/geraakt\n";
  const std::string desktop = "[Desktop Entry]\nType=Application\nName=x\nExec=sh -c 'echo boem'\n";
  // The first four bytes are the size of the box, 0x18 = 24, which is 4 + 8 for "ftypisom" + 12
  // zeros. The length argument is needed because the text starts with a zero byte.
  const std::string mp4 = std::string("\0\0\0\x18", 4) + "ftypisom" + std::string(12, '\0');
  // Content decides whether a file is admitted: clip.dat plays as video, while film.avi with text
  // in it is refused. The same wave data goes to the audio player as bel.mp3 and to the wave
  // player as bel.wav, in either case of the extension. bel2.mp3 differs from bel.mp3 only in
  // being executable, and that alone refuses it.
  const std::vector<Geval> gevallen = {
      {"x.mp3", script, false, ""},
      {"x2.mp3", script, true, ""},
      {"film.avi", desktop, false, ""},
      {"tekst.mp3", "gewoon wat tekst\n", false, ""},
      {"bel.mp3", testhulp::WaveBestand(), false, "audio bel.mp3"},
      {"bel2.mp3", testhulp::WaveBestand(), true, ""},
      {"clip.dat", mp4, false, "video clip.dat"},
      {"bel.wav", testhulp::WaveBestand(), false, "wave bel.wav"},
      {"BEL.WAV", testhulp::WaveBestand(), false, "wave BEL.WAV"},
  };
  for (const Geval& g : gevallen) {
    GeluidMdi mdi;
    const std::string pad = map.Schrijf(g.naam, g.inhoud);
    if (g.uitvoerbaar)
      QFile::setPermissions(QString::fromStdString(pad), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    mdi.GeluidOmgeving().SpeelGeluid(pad, 0, "");
    if (g.verwacht.empty()) {
      EXPECT_TRUE(mdi.gespeeld.empty()) << g.naam << ": " << mdi.gespeeld.front();
      EXPECT_EQ(mdi.log, std::vector<std::string>{"64:Geluidsbestand " + pad +
                                                  " is geen geluid of video en wordt niet geopend"})
          << g.naam;
    } else {
      EXPECT_EQ(mdi.gespeeld, std::vector<std::string>{g.verwacht}) << g.naam;
      EXPECT_TRUE(mdi.log.empty()) << g.naam << ": " << mdi.log.front();
    }
  }
}

// A special action names its sound without a folder; it must be found in
// the open database, not in whatever folder the program was started from.
TEST_F(VensterDiensten, ABareSoundNameIsTheFileInTheOpenDatabasesFolder) {
  // Both are globals that other tests also see, so they are kept here and put back at the end.
  const std::string basis = u_varia::BasisDir, naam = u_varia::DatabaseNaam;
  u_varia::BasisDir = map.Pad() + "bases";
  u_varia::DatabaseNaam = "Db";
  const std::string bel = map.Schrijf("bases/Db/Bel.wav", testhulp::WaveBestand());
  const std::string elders = map.Schrijf("elders.wav", testhulp::WaveBestand());
  struct Geval {
    std::string naam, pad;
  };
  // The lookup ignores case and returns the name as it is on disk, so bel.WAV gives the path of
  // Bel.wav. A name that is not found, a full path and an empty name come back unchanged.
  for (const Geval& g : {Geval{"Bel.wav", bel}, Geval{"bel.WAV", bel}, Geval{"weg.wav", "weg.wav"},
                         Geval{elders, elders}, Geval{"", ""}})
    EXPECT_EQ(u_geluiden::GeluidPad(g.naam), g.pad) << g.naam;

  GeluidMdi mdi;
  mdi.GeluidOmgeving().SpeelGeluid("bel.wav", 0, "");
  mdi.GeluidOmgeving().SpeelGeluid("weg.wav", 0, "");
  EXPECT_EQ(mdi.gespeeld, std::vector<std::string>{"wave Bel.wav"});
  EXPECT_EQ(mdi.log, std::vector<std::string>{"64:Geluidsbestand weg.wav komt niet voor!"});
  u_varia::BasisDir = basis;
  u_varia::DatabaseNaam = naam;
}

TEST_F(VensterDiensten, TheMuteSwitchOfTheSpecialActions) {
  const std::string bel = map.Schrijf("bel.wav", testhulp::WaveBestand());
  struct Geval {
    bool voor;
    uint8_t soort;
    bool na;
  };
  // Soort 0 flips the switch, 1 turns the sound on, 2 turns it off and 3 leaves it as it was; each
  // is tried from both positions.
  for (const Geval& g : {Geval{false, 0, true}, Geval{true, 0, false}, Geval{false, 1, false}, Geval{true, 1, false},
                         Geval{false, 2, true}, Geval{true, 2, true}, Geval{false, 3, false}, Geval{true, 3, true}}) {
    GeluidMdi mdi;
    int klikken = 0;
    mdi.ma_mute = new QAction(&mdi);
    mdi.ma_mute->setCheckable(true);
    mdi.ma_mute->setChecked(g.voor);
    // Qt emits triggered for a click or trigger(), not for setChecked(). The count therefore shows
    // that the switch goes through the menu item, and only when the state really changes.
    QObject::connect(mdi.ma_mute, &QAction::triggered, [&] { ++klikken; });
    mdi.GeluidOmgeving().ZetGeluid(g.soort);
    EXPECT_EQ(mdi.GeluidOmgeving().IsGeluidUit(), g.na) << g.voor << " " << int(g.soort);
    EXPECT_EQ(klikken, g.voor != g.na ? 1 : 0) << "the menu item's handler runs as for a click";
    // The sounds follow the item; the crackle plays either way.
    mdi.GeluidOmgeving().SpeelGeluid(bel, 0, "");
    mdi.GeluidOmgeving().SpeelGeluid("", 0, "");
    const std::vector<std::string> verwacht =
        g.na ? std::vector<std::string>{"krak"} : std::vector<std::string>{"wave bel.wav", "krak"};
    EXPECT_EQ(mdi.gespeeld, verwacht) << g.voor << " " << int(g.soort);
    // One event 52 is expected over the three calls together, also in the rows where the switch
    // did not move.
    EXPECT_EQ(mdi.gebeurtenissen, std::vector<int>{52});
  }
  // Without the menu item the switch does nothing.
  GeluidMdi zonder;
  zonder.ma_mute = nullptr;
  zonder.GeluidOmgeving().ZetGeluid(0);
  EXPECT_FALSE(zonder.GeluidOmgeving().IsGeluidUit());
}

TEST_F(VensterDiensten, AMessageGoesToTheMessageWindowWhenItIsLongDoesNotFitOrIsAsked) {
  struct Geval {
    bool meldWin;
    std::string tekst;
    int ruimte;
    bool naarVenster;
  };
  const std::string kort = "De trein rijdt";
  // The space of 100000 keeps the fit out of play, so 5000 against 5001 characters tests the
  // length limit alone. The short text then goes to the window once for lack of space and once
  // because MeldWin asks for it.
  const std::vector<Geval> gevallen = {
      {false, kort, 600, false},
      {false, std::string(5001, 'x'), 100000, true},
      {false, std::string(5000, 'x'), 100000, false},
      {false, kort, 40, true},
      {true, kort, 600, true},
  };
  for (const Geval& g : gevallen) {
    GeluidMdi mdi;
    u_f_meld::Tf_meld venster;
    mdi.MeldWindow = &venster;
    mdi.ruimte = g.ruimte;
    u_varia::MeldWin = g.meldWin;
    mdi.ToonMelding(g.tekst);
    EXPECT_EQ(venster.Tekst().find(g.tekst) != std::string::npos, g.naarVenster) << g.tekst.size();
    EXPECT_EQ(mdi.boxen.size(), g.naarVenster ? 0u : 1u) << g.tekst.size();
    // venster is declared after mdi and so destroyed first; without this mdi would be left with a
    // dangling pointer during its own destruction.
    mdi.MeldWindow = nullptr;
  }
  // Without the message window every message is a box.
  GeluidMdi mdi;
  // Even with the window asked for, both ways of showing a message fall back on the box.
  u_varia::MeldWin = true;
  mdi.ToonMelding(kort);
  mdi.MeldingNaarVenster(kort);
  EXPECT_EQ(mdi.boxen, (std::vector<std::string>{kort, kort}));
}

TEST_F(VensterDiensten, TheNormalCursorWaitsForTheEndOfTheStartUp) {
  GeluidMdi mdi;
  mdi.BezigMetOpstarten = true;
  mdi.ZetCursor(-11);
  // While starting up this call is ignored and cursor -11 stays. Loading later replaces it with
  // -19, and the end of loading must leave no override cursor at all, including the one set here.
  mdi.ZetNormaleCursor();
  EXPECT_EQ(mdi.GeefCursor(), -11);
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  mdi.BezigMetOpstarten = false;
  mdi.ZetLaden(true);
  EXPECT_TRUE(mdi.BezigMetLaden);
  EXPECT_EQ(mdi.GeefCursor(), -19);
  mdi.ZetLaden(false);
  EXPECT_FALSE(mdi.BezigMetLaden);
  EXPECT_EQ(mdi.GeefCursor(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VensterDiensten, TheWatchdogIsOnlyEverMovedLater) {
  GeluidMdi mdi;
  const int64_t nu = u_tick::GeefTickCount();
  mdi.MeldingControleMoment = nu + 5000;
  // 100 ms from now is earlier than the moment already set at 5000, so nothing moves.
  mdi.VerlengBezetmeldingControle(100);
  EXPECT_EQ(mdi.MeldingControleMoment, nu + 5000);
  mdi.VerlengBezetmeldingControle(10000);
  // The call reads the clock itself, a little after nu was taken, so the result is checked against
  // a margin of 100 ms.
  EXPECT_GE(mdi.MeldingControleMoment, nu + 10000);
  EXPECT_LT(mdi.MeldingControleMoment, nu + 10100);
  mdi.MeldingControleMoment = u_tick::kNietGewapend;
  // A watchdog that is not armed must stay so; extending it does not arm it.
  mdi.VerlengBezetmeldingControle(100);
  EXPECT_EQ(mdi.MeldingControleMoment, u_tick::kNietGewapend);
}

TEST_F(VensterDiensten, AReloadCommandInTheQueueStopsTheOverviewUpdatingAtOnce) {
  GeluidMdi mdi;
  mdi.VoegMeldingToe("gewone melding");
  EXPECT_TRUE(mdi.overzicht.empty());
  mdi.VoegMeldingToe("$$1");
  // The test never handles the queue, so the single false must come from adding the command
  // itself.
  EXPECT_EQ(mdi.overzicht, std::vector<bool>{false});
}

}  // namespace
