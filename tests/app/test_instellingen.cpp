// The per-database settings file "zorv.ini" as the main window reads it
// (defaults of an empty file, old keys and units, defaults per command-station
// kind), the database check and the database choice with its fall-back and
// reload rules. The data folder, the program folder and the databases folder
// are temporary folders.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <map>
#include <memory>
#include <variant>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_mdi_instellingen.h"
#include "u_instellingen.h"
#include "instellinghulp.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

namespace v = u_varia;
using u_f_mdi::Tf_mdi;
using testhulp::BewaardeVaria;

// The main window with its neighbours recorded: no model, no ports.
class InstMdi : public Tf_mdi {
 public:
  // Setting up the ports is recorded, not done.
  struct Haken : TCentraleHaken {
    // The base class takes the window too; t is kept as InstMdi so that the hook can reach
    // Aanroepen.
    explicit Haken(InstMdi& m) : TCentraleHaken(m), t(m) {}
    InstMdi& t;
    bool InitCommPoorten(bool) override {
      t.Aanroepen.push_back("InitCommPoorten");
      // Reports success, so the caller carries on as if the ports were open.
      return true;
    }
  };
  InstMdi() {
    ZetCentraleHaken(std::make_unique<Haken>(*this));
    Instellingen().ZetOmgeving(std::make_unique<Buren>(*this));
  }
  // The hooks refer to this object. They are dropped here, while Aanroepen still exists, because
  // the members of InstMdi are destroyed before the base class runs its own destructor.
  ~InstMdi() override { ZetCentraleHaken(nullptr); }
  // The calls in the order they came, as plain texts such as "ZetLaden 0". Tests clear the list to
  // look at one step alone.
  std::vector<std::string> Aanroepen;
  bool Bevat(const std::string& a) const {
    // The whole entry must match, number included: "VerwijderModel 0" does not find a call made
    // with 1.
    return std::find(Aanroepen.begin(), Aanroepen.end(), a) != Aanroepen.end();
  }
  // A reload throws this when set, as a failing model build would.
  bool HerladenFaalt = false;

  // The routines the settings call on the rest of the program are recorded.
  struct Buren : TInstellingenOmgeving {
    explicit Buren(InstMdi& m) : TInstellingenOmgeving(m), t(m) {}
    void InstBuur(TInstBuur Wat, int Waarde, const std::string&) override {
      // Only the name and the number are logged; the text argument is left out, so tests cannot
      // check it here.
      t.Aanroepen.push_back(std::string(u_instellingen::InstBuurNaam(Wat)) + " " + std::to_string(Waarde));
    }
    InstMdi& t;
  };

 protected:
  void HerlaadGegevens(bool) override {
    // The name is taken at the moment of the call, which lets a test see that DatabaseNaam was
    // already switched when the loading began. The entry is made before the throw, so a failed
    // reload is logged as well.
    Aanroepen.push_back("HerlaadGegevens " + v::DatabaseNaam);
    if (HerladenFaalt) throw std::runtime_error("kapot");
  }
  void ZetNormaleCursor() override { Aanroepen.push_back("ZetNormaleCursor"); }
};

// The variables of u_varia are global and outlive a test, so SetUp gives the ones that steer the
// choice of a database a fixed start. Each test has its own folders, with a databases folder "db"
// that holds only the demo.
class Instellingen : public ::testing::Test {
 protected:
  BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  testhulp::TijdelijkeMap gebruiker, programma;
  platform::BerichtVanger vanger;

  void SetUp() override {
    platform::ZetGebruikersDataMap(gebruiker.Pad());
    platform::ZetProgrammaMap(programma.Pad());
    v::BasisDirSleutel = "basisdir";
    v::BasisDir = gebruiker.Pad() + "db";
    U_basis::MaakMap(v::BasisDir);
    // The choice of a database reads this key again. Variable and key must start equal, or the
    // first later call would see a changed databases folder and reload.
    U_basis::SchrijfInstelling("Alg", "basisdir", v::BasisDir);
    // The demo folder must exist, since it is what the first choice falls back to.
    U_basis::MaakMap(U_basis::GeefDatabaseMap("Demo", true));
    v::DatabaseNaam.clear();
    v::OptieDatabaseDir.clear();
    v::OptieWdq.clear();
    v::CrashOptie = false;
    v::IbInLoco = false;
    v::ToonSplash = false;
  }
  void TearDown() override {
    // The settings file is let go first, while its folder still exists; the temporary folders are
    // members and disappear only after TearDown.
    v::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
  }

  // A database folder holding a "zorv.ini" with the given text.
  void MaakDatabase(const std::string& naam, const std::string& ini = "[Instellingen]\r\n") {
    const std::string map = v::BasisDir + "/" + naam;
    // An ASSERT in a helper ends only the helper. Callers therefore wrap it in
    // ASSERT_NO_FATAL_FAILURE, or the test would go on without its database.
    ASSERT_TRUE(U_basis::MaakMap(map));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(map + "/zorv.ini", ini));
  }
  std::string LeesIni(const std::string& naam) {
    // Reads from disk while v::IniFile is still open, so the tests see what was really written. A
    // missing file gives an empty text.
    auto inhoud = platform::LeesBestand(v::BasisDir + "/" + naam + "/zorv.ini");
    return inhoud ? *inhoud : std::string();
  }
  // Opens "zorv.ini" with this text as the open database's settings file and
  // reads it.
  void Lees(InstMdi& mdi, const std::string& ini) {
    // The file is written anew on each call, so cases in a loop do not inherit keys migrated by an
    // earlier case.
    ASSERT_NO_FATAL_FAILURE(MaakDatabase("Baan", ini));
    v::DatabaseNaam = "Baan";
    v::DemoDatabase = false;
    // LeesInifile works on v::IniFile and the current database name, so both are set before the
    // call. This goes around the choice of a database and tests the reading alone.
    v::IniFile = std::make_unique<platform::TIniFile>(v::BasisDir + "/Baan/zorv.ini");
    mdi.Instellingen().LeesInifile();
  }
  static bool HeeftRegel(const std::string& tekst, const std::string& regel) {
    // The line end makes the value exact: "wisinterval=200" does not match "wisinterval=2000". The
    // front is open, so a key that ends another key's name could match there too.
    return tekst.find(regel + "\r\n") != std::string::npos;
  }
};

// ---- Reading "zorv.ini" ----

TEST_F(Instellingen, AnEmptyFileReadsTheDefaultsAndWritesTheTurnoutTimingOfTheKind) {
  // Every variable starts from a value no default has.
  for (const auto& s : u_instellingen::InstellingSleutels())
    std::visit(
        [](auto* var) {
          using T = std::remove_pointer_t<decltype(var)>;
          // The type behind the pointer picks the branch. A bool needs its own, because casting 77
          // to bool would give true; for the numbers 77 fits even in a signed byte.
          if constexpr (std::is_same_v<T, std::string>) *var = "x";
          else if constexpr (std::is_same_v<T, bool>) *var = false;
          else *var = static_cast<T>(77);
        },
        s.Variabele);
  // No kind gives -1 as its interval, so the 200 expected below must come from the reading.
  v::WisInterval = -1;
  InstMdi mdi;
  ASSERT_NO_FATAL_FAILURE(Lees(mdi, ""));

  // The field gelezen is a copy made when the table is built. The table must therefore come after
  // Lees; built earlier it would hold the starting values.
  struct Verwacht { const char* naam; int64_t waarde; int64_t gelezen; };
  const Verwacht getallen[] = {
      {"testautom", 1, v::TestAutom},          {"digsys", 0, v::IngesteldDigitaalSysteem},
      {"baudrate", 9600, v::BaudRate},         {"staarttijd", 1000, v::StaartTijd},
      {"bztvertraag (ms)", 1000, v::BztVertraag}, {"maxtrein", 999, v::MaxTrein},
      {"stiltijd", 90, v::StilTijd},           {"toonloknr", 1, v::ToonLokNr},
      {"baanoh", 1, v::BaanOh},                {"wissellater", 1, v::WisselLater},
      {"strvertraag", 2000, v::StrVertraag},   {"leerremmen", 7000, v::LeerRemmen},
      {"leerreminit", 60000, v::LeerRemInit},  {"spooknood", 1, v::SpookNood},
      {"crashprot", 1, v::CrashProt},          {"modelsnel", 1, v::ModelSnel},
      {"snel-schaal", 87, v::SnelSchaal},      {"telextime (Selectrix)", 0, v::TelExTime},
      {"masoptijk", -1, v::MasOptijk},         {"wisselsvrij", 0, v::WisselsVrij},
      {"wisdetall", 0, v::WisDetAll},          {"initsw", 1, v::InitSw},
      {"functijd", 1, v::FuncTijd},            {"statperi", 3, v::StatPeri},
      {"ohblkvirtueel", 0, v::OhBlkVirtueel},  {"testtijd", 750, v::TestTijd},
      {"seininterval", 250, v::SeinInterval},  {"seinmar", 0, v::SeinMar},
      {"selrhausauto", 1, v::SelRhausAuto},    {"optrekactie (position)", 1, v::OptrekActie},
      {"Voorrang type", 1, v::VoorrangType},   {"hwstr maxtijd", 5000, v::HwstrMaxTijd},
      {"wdq poortnr", 5500, v::WdqPoortNr},    {"AutoZoek gedrag", 6, v::AutoZoekGedrag},
      {"Vexly drgl", -1, v::VexlyDrgl},        {"Vexly mopt", 7, v::VexlyMOpt},
      {"Vexly lgem", 30, v::VexlyLGem},        {"Marklin s88uitl", 333, v::MarklinS88Uitl},
      {"HCCM KortVertraag", 1250, v::HccmKortVertraag}, {"Lenz Versie", 20, v::LenzVersie},
      {"Dec63 Wacht", 700, v::Dec63Wacht},     {"IB loconet", 0, v::IbLoconet},
      {"DIN Versie", 21, v::DinVersie},        {"EP events", 250, v::EpEvents},
      {"ecos poort", 15471, v::EcosPoort},     {"ecos typeid", -1, v::EcosTypeId},
      {"DDW poort", 4303, v::DdwPoort},        {"LN controlestap", 1, v::LnControleStap},
      {"MAS statusmessages", 1, v::MasStatusMessages},
      // Derived for Selectrix.
      {"defaultfunc from deffunctype", 1, v::DefFuncType}, {"steps", 31, v::MaxSnelheidsStap},
      {"read interval", 200, v::BezetLeesInterval}, {"wisinterval", 200, v::WisInterval},
      {"wiswachttyd", 50, v::WisWachtTijd},    {"trains", 999, v::MaxRijdendeTreinen},
  };
  for (const Verwacht& g : getallen) EXPECT_EQ(g.gelezen, g.waarde) << g.naam;
  EXPECT_EQ(v::EcosIp, "192.168.1.2");
  EXPECT_EQ(v::DdwIp, "localhost");
  EXPECT_EQ(v::PlaatjesDir, "");
  EXPECT_EQ(v::KleurProfielNaam, "");
  EXPECT_EQ(v::VexlyDrglAlt[9], "");
  EXPECT_EQ(mdi.StatusPaneel[2], "Selectrix");
  // The ten steps that belong to functijd 1, multiples of two. Another functijd fills the same
  // array differently, as the case with 5 further down shows.
  const uint8_t stappen[10] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
  EXPECT_TRUE(std::equal(std::begin(stappen), std::end(stappen), v::FuncTijdStappen));
  const std::string ini = LeesIni("Baan");
  // The file was empty, so these two lines can only come from the derived timing being written
  // back.
  EXPECT_TRUE(HeeftRegel(ini, "wisinterval=200")) << ini;
  EXPECT_TRUE(HeeftRegel(ini, "wiswachttyd=50")) << ini;
}

// The file names nothing but the kind, so each expected value is the default of that kind. Kind 3
// is the one row where wissellater is off and wisselsvrij is on.
TEST_F(Instellingen, DefaultsFollowTheCommandStationKind) {
  struct Soort {
    int digsys;
    const char* paneel;
    bool wissellater, wisselsvrij;
    int seinmar, stappen, wisinterval, wiswacht, deffunc;
  };
  const Soort soorten[] = {
      {0, "Selectrix", true, false, 0, 31, 200, 50, 1},
      {2, "M\xE4rklin / EDiTS", true, false, 1, 14, 90, -1, 2},   // raised to "mintwis"
      {3, "HCCM", false, true, 0, 15, 200, 0, 4},
      {4, "Lenz", true, false, 0, 28, 200, 0, 3},
      {5, "Decoder63 parallel", true, false, 0, 0, 200, 50, 6},
      {6, "Intellibox / TWIN-Center", true, false, 1, 31, 200, 50, 2},
      {7, "DINAMO", true, false, 0, 31, 200, 0, 255},
      {8, "EDiTS-Pro 1.2", true, false, 1, 14, 200, -1, 255},
      {9, "Tams Easy Control", true, false, 1, 31, 200, 50, 2},    // counted as the Intellibox
      {10, "Ecos", true, false, 1, 31, 200, 0, 255},
      {12, "SRCP", true, false, 1, 28, 200, 0, 255},
      {13, "Loconet", true, false, 0, 28, 200, 0, 255},
  };
  for (const Soort& s : soorten) {
    SCOPED_TRACE(s.paneel);
    InstMdi mdi;
    ASSERT_NO_FATAL_FAILURE(Lees(mdi, "[Instellingen]\r\ndigsys=" + std::to_string(s.digsys) + "\r\n"));
    EXPECT_EQ(mdi.StatusPaneel[2], s.paneel);
    EXPECT_EQ(v::WisselLater, s.wissellater);
    EXPECT_EQ(v::WisselsVrij, s.wisselsvrij);
    // WisDetAll has no column of its own, because in these rows its default goes together with
    // wisselsvrij.
    EXPECT_EQ(v::WisDetAll, s.wisselsvrij);
    EXPECT_EQ(v::SeinMar, s.seinmar);
    EXPECT_EQ(v::MaxSnelheidsStap, s.stappen);
    EXPECT_EQ(v::WisInterval, s.wisinterval);
    EXPECT_EQ(v::WisWachtTijd, s.wiswacht);
    EXPECT_EQ(v::DefFuncType, s.deffunc);
    // Kinds 3 and 7 work with blocks. For 7 this holds only while the database is not a model-car
    // database, as a case further down shows.
    EXPECT_EQ(v::BlokSysteem, s.digsys == 3 || s.digsys == 7);
    // The timing of the kind is written back once it was derived.
    EXPECT_TRUE(HeeftRegel(LeesIni("Baan"), "wisinterval=" + std::to_string(s.wisinterval)));
  }
}

TEST_F(Instellingen, OldKeysAndUnitsAreMigratedOnce) {
  struct Geval {
    const char* naam;
    std::string ini;
    std::function<void()> voor;
    // voor sets program options before the reading and may be empty; controle receives the text of
    // the file afterwards, so a case can check both the variables and the rewritten keys.
    std::function<void(const std::string& bestand)> controle;
  };
  const std::string I = "[Instellingen]\r\n";
  // Old units are recognised by the size of the value. A stiltijd of 1500 is taken as milliseconds
  // and becomes 1, while 999 stays. A leerremmen of 7 is taken as seconds and becomes 7000; 500
  // would be 500000, which does not fit the 16-bit variable and stops at 65535. A Lenz version of
  // 3 becomes 30, while 20 stays.
  const Geval gevallen[] = {
      {"stiltijd in ms", I + "stiltijd=1500\r\n", {}, [](auto&) { EXPECT_EQ(v::StilTijd, 1); }},
      {"stiltijd 999 stays", I + "stiltijd=999\r\n", {}, [](auto&) { EXPECT_EQ(v::StilTijd, 999); }},
      {"leerremmen in s", I + "leerremmen=7\r\n", {}, [](auto&) { EXPECT_EQ(v::LeerRemmen, 7000); }},
      {"leerremmen 0 stays", I + "leerremmen=0\r\n", {}, [](auto&) { EXPECT_EQ(v::LeerRemmen, 0); }},
      {"leerremmen too long for a word", I + "leerremmen=500\r\n", {},
       [](auto&) { EXPECT_EQ(v::LeerRemmen, 65535); }},
      {"Lenz version without tenth", "[Lenz]\r\nVersie=3\r\n", {}, [](auto&) { EXPECT_EQ(v::LenzVersie, 30); }},
      {"Lenz version 20 stays", "[Lenz]\r\nVersie=20\r\n", {}, [](auto&) { EXPECT_EQ(v::LenzVersie, 20); }},
      {"byte above its width", I + "snel-schaal=300\r\nmodelsnel=-200\r\n", {},
       [](auto&) {
         // Values are held at the limit of their type instead of wrapping: 300 in an unsigned byte
         // would otherwise turn into 44, and -200 in a signed one into 56.
         EXPECT_EQ(v::SnelSchaal, 255);
         EXPECT_EQ(v::ModelSnel, -128);
       }},
      {"optrekactie outside the list", I + "optrekactie=9\r\n", {}, [](auto&) { EXPECT_EQ(v::OptrekActie, 1); }},
      {"optrekactie 4", I + "optrekactie=4\r\n", {}, [](auto&) { EXPECT_EQ(v::OptrekActie, 3); }},
      {"misspelt masopsijk", I + "masopsijk=12\r\nmasopsstap=4\r\n", {},
       [](const std::string& b) {
         EXPECT_EQ(v::MasOptijk, 12);
         EXPECT_EQ(v::MasOptStap, 4);
         // The value moves to the correctly spelt key and the old keys are deleted, so a next
         // reading finds nothing left to migrate.
         EXPECT_TRUE(HeeftRegel(b, "masoptijk=12"));
         EXPECT_EQ(b.find("masopsijk"), std::string::npos);
         EXPECT_EQ(b.find("masopsstap"), std::string::npos);
       }},
      {"Marklin edits with Maerklin", I + "digsys=2\r\n[Marklin]\r\nedits=1\r\n", {},
       [](const std::string& b) {
         EXPECT_TRUE(v::S88IsEdits);
         EXPECT_TRUE(HeeftRegel(b, "S88IsEdits=1"));
         // The newline ties the search to the start of a line, so only the old key itself can
         // match.
         EXPECT_EQ(b.find("\nedits="), std::string::npos);
       }},
      {"Marklin edits with Selectrix", I + "digsys=0\r\n[Marklin]\r\nedits=1\r\n", {},
       [](const std::string& b) {
         // The key is migrated for any kind, as the file shows, but the variable stays false
         // because Selectrix does not use this feedback setting.
         EXPECT_FALSE(v::S88IsEdits);
         EXPECT_TRUE(HeeftRegel(b, "S88IsEdits=1"));
       }},
      {"random priority", "[Voorrang]\r\nrandom=1\r\ntype=1\r\n", {},
       [](const std::string& b) {
         // The old random key wins over the type next to it: random=1 gives type 0 even though
         // type=1 is in the file, and random=0 in the next case gives type 1 although type=0 is
         // there.
         EXPECT_EQ(v::VoorrangType, 0);
         EXPECT_EQ(b.find("random"), std::string::npos);
       }},
      {"not random", "[Voorrang]\r\nrandom=0\r\ntype=0\r\n", {}, [](auto&) { EXPECT_EQ(v::VoorrangType, 1); }},
      {"IB baudrate", "[IB]\r\nbaudrate=1\r\n", {},
       [](const std::string& b) {
         // The old value 1 is a switch and not a speed. It becomes 19200 under the general
         // baudrate key.
         EXPECT_EQ(v::BaudRate, 19200);
         EXPECT_TRUE(HeeftRegel(b, "baudrate=19200"));
         // Section and key are searched together, since the general section now rightly holds a
         // baudrate line.
         EXPECT_EQ(b.find("[IB]\r\nbaudrate"), std::string::npos);
       }},
      {"Marklin ib with Maerklin", I + "digsys=2\r\n[Marklin]\r\nib=1\r\n", {},
       [](const std::string& b) {
         EXPECT_EQ(v::BaudRate, 19200);
         EXPECT_EQ(b.find("ib=1"), std::string::npos);
       }},
      {"Marklin ib with Lenz", I + "digsys=4\r\n[Marklin]\r\nib=1\r\n", {},
       [](const std::string& b) {
         // For another kind the old switch does not touch the speed, but the key is removed all
         // the same.
         EXPECT_EQ(v::BaudRate, 9600);
         EXPECT_EQ(b.find("ib=1"), std::string::npos);
       }},
      {"statistics window marks", I + "stattoon=1\r\ndstatoon=1\r\n", {},
       [](const std::string& b) {
         // Only the key names change; the marks keep their value 1.
         EXPECT_TRUE(HeeftRegel(b, "f_stat_toon=1"));
         EXPECT_TRUE(HeeftRegel(b, "f_dsta_toon=1"));
         EXPECT_EQ(b.find("stattoon"), std::string::npos);
       }},
      {"HCCM uitg", I + "digsys=3\r\n[HCCM]\r\nuitg=1\r\n", {},
       [](const std::string& b) {
         EXPECT_TRUE(v::WisHeenWeer);
         EXPECT_TRUE(HeeftRegel(b, "wisheenweer=1"));
         EXPECT_EQ(b.find("uitg"), std::string::npos);
       }},
      {"monly of a model-car database", I + "digsys=7\r\nautoappl=1\r\n[Vexly]\r\nmonly=1\r\n", {},
       [](const std::string& b) {
         // A model-car database needs both kind 7 and autoappl=1. In it the old monly=1 turns
         // spooknood off, and that result is written to the file under the new key.
         EXPECT_TRUE(v::IsWdqDatabase);
         EXPECT_FALSE(v::SpookNood);
         EXPECT_TRUE(HeeftRegel(b, "spooknood=0"));
         EXPECT_EQ(b.find("monly"), std::string::npos);
       }},
      {"savewis off", I + "savewis=0\r\ninitsw=3\r\n", {}, [](auto&) { EXPECT_EQ(v::InitSw, 0); }},
      {"IB loconet without the option", I + "digsys=6\r\n[IB]\r\nloconet=1\r\n", {},
       [](auto&) { EXPECT_FALSE(v::IbLoconet); }},
      {"IB loconet with the option", I + "digsys=6\r\n[IB]\r\nloconet=1\r\n", [] { v::IbInLoco = true; },
       [](auto&) { EXPECT_TRUE(v::IbLoconet); }},
      {"crashprotio without the option", I + "crashprotio=1\r\n", {}, [](auto&) { EXPECT_FALSE(v::CrashProtIo); }},
      {"crashprotio with the option", I + "crashprotio=1\r\n", [] { v::CrashOptie = true; },
       [](auto&) { EXPECT_TRUE(v::CrashProtIo); }},
      {"autoappl without DINAMO", I + "digsys=6\r\nautoappl=1\r\n[Vexly]\r\nmopt=3\r\n", {},
       [](auto&) {
         EXPECT_FALSE(v::IsWdqDatabase);
         // Without DINAMO autoappl does not count, so mopt=3 is ignored and the default 7 remains.
         EXPECT_EQ(v::VexlyMOpt, 7);
       }},
      {"Vexly keys of a model-car database",
       I + "digsys=7\r\nautoappl=1\r\n[Vexly]\r\nmopt=3\r\ndrgl=0\r\nblokken=1,2\r\nsnelh=1\r\nmassasim=1\r\n"
           "drglalt1=1,2\r\ndrglalt2=1,2,3\r\n",
       {},
       [](auto&) {
         EXPECT_EQ(v::VexlyMOpt, 3);
         EXPECT_EQ(v::VexlyBlokken, "");   // only with a route
         EXPECT_TRUE(v::VexlyMassaSim);
         // A route alternative needs more than the two blocks "1,2" and is emptied; the three of
         // "1,2,3" are kept. Key drglalt1 belongs to index 0.
         EXPECT_EQ(v::VexlyDrglAlt[0], "");
         EXPECT_EQ(v::VexlyDrglAlt[1], "1,2,3");
         EXPECT_TRUE(v::OhBlkVirtueel);
         // The model-car database overrules defaults of DINAMO: 15 speed steps instead of 31, and
         // no block system on the next line.
         EXPECT_EQ(v::MaxSnelheidsStap, 15);
         EXPECT_FALSE(v::BlokSysteem);
       }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // These globals keep their value from one case to the next, so an earlier 19200 or a set
    // option must not leak into this one.
    v::BaudRate = 9600;
    v::IbInLoco = false;
    v::CrashOptie = false;
    // Runs after the resets, or they would undo the option it sets. Without IbInLoco and
    // CrashOptie the keys loconet=1 and crashprotio=1 read as false.
    if (g.voor) g.voor();
    InstMdi mdi;
    ASSERT_NO_FATAL_FAILURE(Lees(mdi, g.ini));
    g.controle(LeesIni("Baan"));
  }
}

TEST_F(Instellingen, WithoutASettingsFileOnlyTheSafeValuesAreSet) {
  // Both switches start opposite to the expected result, so the reading must set them. StilTijd
  // keeps its 5, because without a file the ordinary defaults are not applied either.
  v::TestAutom = false;
  v::DragDropWacht = true;
  v::StilTijd = 5;
  v::IniFile.reset();
  InstMdi mdi;
  mdi.Instellingen().LeesInifile();
  EXPECT_TRUE(v::TestAutom);
  EXPECT_FALSE(v::DragDropWacht);
  EXPECT_EQ(v::StilTijd, 5);
  EXPECT_TRUE(mdi.Bevat("ZetSpookBediening 0"));
}

TEST_F(Instellingen, ValuesDerivedFromTheKindAndOtherSettings) {
  struct Geval {
    const char* naam;
    std::string ini;
    std::function<void(const std::string& bestand)> controle;
  };
  const std::string I = "[Instellingen]\r\n";
  const Geval gevallen[] = {
      {"Rautenhaus reports by itself", I + "selrhaus=1\r\nvertraag=3\r\n",
       [](auto&) {
         // With selrhaus=1 and the default selrhausauto=1 changes arrive by themselves. The read
         // interval therefore becomes 0, and the delay of 3 from the file is not put to use.
         EXPECT_TRUE(v::RautenhausAuto);
         EXPECT_EQ(v::BezetLeesInterval, 0);
         EXPECT_EQ(v::ActueelVertraag, 0);
       }},
      {"Selectrix read delay", I + "vertraag=3\r\ncheckhand=400\r\n",
       [](auto&) {
         EXPECT_FALSE(v::RautenhausAuto);
         EXPECT_EQ(v::ActueelVertraag, 3);
         EXPECT_EQ(v::ActueelCheckHand, 400);
       }},
      {"Lenz checks hand-driven locos", I + "digsys=4\r\ncheckhand=400\r\n[Lenz]\r\ncheckhand=700\r\n",
       [](auto&) {
         EXPECT_EQ(v::ActueelVertraag, 0);
         // Lenz has its own checkhand in its own section, so 700 is used and not the general 400.
         EXPECT_EQ(v::ActueelCheckHand, 700);
       }},
      {"timed function steps 5", I + "functijd=5\r\n",
       [](auto&) {
         const uint8_t stappen[10] = {1, 2, 3, 4, 5, 15, 30, 60, 90, 120};
         EXPECT_TRUE(std::equal(std::begin(stappen), std::end(stappen), v::FuncTijdStappen));
       }},
      {"trains at once", I + "maxtrein=4\r\n", [](auto&) { EXPECT_EQ(v::MaxRijdendeTreinen, 4); }},
      {"a set turnout timing is kept", I + "wisinterval=300\r\nwiswachttyd=20\r\n",
       [](auto&) {
         // Values present in the file win over the 200 and 50 that Selectrix would get by default.
         EXPECT_EQ(v::WisInterval, 300);
         EXPECT_EQ(v::WisWachtTijd, 20);
       }},
      {"Maerklin raises a short energising time", I + "digsys=2\r\nwisinterval=50\r\nseininterval=40\r\n",
       [](const std::string& b) {
         EXPECT_EQ(v::WisInterval, 90);
         EXPECT_EQ(v::SeinInterval, 90);
         EXPECT_TRUE(HeeftRegel(b, "wisinterval=90"));
         // Both times are raised from 50 and 40 to 90, but only the turnout time is written back.
         // The signal time is corrected in memory and the file keeps its 40.
         EXPECT_EQ(b.find("seininterval=90"), std::string::npos);
       }},
      {"EDiTS-Pro rest period", I + "digsys=8\r\nwisinterval=100\r\nwiswachttyd=0\r\n",
       [](const std::string& b) {
         // A stored rest period of 0 is raised to 5. With no key at all this kind keeps -1, as the
         // table of kinds above expects.
         EXPECT_EQ(v::WisWachtTijd, 5);
         EXPECT_TRUE(HeeftRegel(b, "wiswachttyd=5"));
       }},
      {"block cards learn no direction before DINAMO 3.0",
       I + "digsys=7\r\nleerremricht=1\r\n[DIN]\r\nVersie=21\r\n",
       [](auto&) {
         // Version 21 switches learning per direction off although the file asks for it; the same
         // key with version 30 keeps it on.
         EXPECT_FALSE(v::LeerRemRicht);
         EXPECT_EQ(v::MaxSnelheidCorrectie, 10);
         EXPECT_TRUE(v::StapIdIsDecoderSoort);
       }},
      {"DINAMO 3.0 learns per direction", I + "digsys=7\r\nleerremricht=1\r\n[DIN]\r\nVersie=30\r\n",
       [](auto&) { EXPECT_TRUE(v::LeerRemRicht); }},
      {"HCCM learns no direction", I + "digsys=3\r\nleerremricht=1\r\n", [](auto&) { EXPECT_FALSE(v::LeerRemRicht); }},
      {"feedback kind only for Maerklin and EDiTS-Pro", I + "digsys=8\r\nS88IsEdits=1\r\n",
       [](auto&) { EXPECT_TRUE(v::S88IsEdits); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Cleared before each case, so the 10 expected for DINAMO must be set by that case's own
    // reading.
    v::MaxSnelheidCorrectie = 0;
    InstMdi mdi;
    ASSERT_NO_FATAL_FAILURE(Lees(mdi, g.ini));
    g.controle(LeesIni("Baan"));
  }
}

TEST_F(Instellingen, BlockingTheMenusFollowsTheTable) {
  InstMdi mdi;
  // The menus and buttons are found as members, not by their captions.
  mdi.MaakHoofdmenu();
  QAction* rijden = mdi.m_rijden->menuAction();
  QAction* klok = mdi.tbb_noklok;
  // A stray action with a caption like that of a menu. It must stay enabled, which shows that
  // captions play no part in the blocking.
  auto* overig = new QAction("&Rijden", &mdi);
  // The emergency stop is enabled only while this button is checked, so it is checked before the
  // blocking starts.
  mdi.tbb_centraleAan->setChecked(true);

  mdi.ZetMenusAan(false);
  for (QAction* a : {rijden, klok, mdi.ma_centrale, mdi.tbb_centraleAan, mdi.tbb_centraleUit, mdi.ma_noodstop})
    EXPECT_FALSE(a->isEnabled()) << platform::NaarAnsi(a->text());
  EXPECT_TRUE(overig->isEnabled());

  mdi.ZetMenusAan(true);
  for (QAction* a : {rijden, mdi.ma_centrale, mdi.tbb_centraleAan, mdi.tbb_centraleUit, mdi.ma_noodstop})
    EXPECT_TRUE(a->isEnabled()) << platform::NaarAnsi(a->text());
  // The clock button is enabled by the settings, not by unblocking.
  EXPECT_FALSE(klok->isEnabled());
  // The emergency stop follows the start button.
  mdi.tbb_centraleAan->setChecked(false);
  // The start button is looked at when the menus are unblocked, so the call is repeated after the
  // button changes.
  mdi.ZetMenusAan(true);
  EXPECT_FALSE(mdi.ma_noodstop->isEnabled());
}

// ---- The database check and the choice ----

TEST_F(Instellingen, TheDatabaseCheckRefusesPathsAndStaysSilentWhenAsked) {
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Goed"));
  // The version line needs its matching control value, so that the database is refused for being
  // newer than the program.
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Nieuwer", "[Instellingen]\r\nZorvVer=999.0\r\nZorvVerKon=" +
                                                      U_basis::BerekenVersieControle("999.0") + "\r\n"));
  InstMdi mdi;
  // demo and meldingen are passed to the check; geldig is the expected answer and melding tells
  // whether a message must appear.
  struct Geval { std::string naam; bool demo, meldingen, geldig, melding; };
  // A name with a path is refused even when it leads to a good database, as "../db/Goed" does. In
  // this table only the newer database gives a message, and only when messages are asked for; a
  // missing folder is refused without one.
  const Geval gevallen[] = {
      {"Goed", false, true, true, false},
      {"Ontbreekt", false, true, false, false},
      {"../db/Goed", false, true, false, false},
      {"Goed/..", false, true, false, false},
      {"Nieuwer", false, true, false, true},
      {"Nieuwer", false, false, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam + (g.meldingen ? " met meldingen" : ""));
    vanger.berichten.clear();
    EXPECT_EQ(mdi.Instellingen().IsDatabaseGeldig(g.naam, g.demo, g.meldingen), g.geldig);
    EXPECT_EQ(!vanger.berichten.empty(), g.melding) << vanger.Teksten();
  }
}

TEST_F(Instellingen, TheFirstChoiceTakesTheCommandLineAndFallsBackToTheDemoOnce) {
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Eigen"));
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Wdq"));
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Regel"));
  struct Geval {
    const char* naam;
    // dbnaam is the stored setting; database and wdq stand for the two command-line options.
    std::string dbnaam, database, wdq;
    std::string gekozen;
    int meldingen;
  };
  // The order is the database option, then the WDQ option, then the stored name. A refused name
  // does not pass the turn to the next source: "../buiten" leads to the demo and not to "Eigen".
  // The demo is recognised in any capitals, but the name keeps the spelling given.
  const Geval gevallen[] = {
      {"dbnaam", "Eigen", "", "", "Eigen", 0},
      {"deleted database", "Weg", "", "", "Demo", 1},
      {"command line wins", "Eigen", "Regel", "Wdq", "Regel", 0},
      {"WDQ wins over dbnaam", "Eigen", "", "Wdq", "Wdq", 0},
      {"demo in capitals", "dEMO", "", "", "dEMO", 0},
      {"WDQ name with a path", "Eigen", "", "../buiten", "Demo", 1},
      {"database name with a path", "Eigen", "../../buiten", "", "Demo", 1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    vanger.berichten.clear();
    U_basis::SchrijfInstelling("Alg", "dbnaam", g.dbnaam);
    v::DatabaseNaam.clear();
    v::OptieDatabaseDir = g.database;
    v::OptieWdq = g.wdq;
    // A new window in each round makes the call below count as a first choice again.
    InstMdi mdi;
    mdi.Instellingen().LeesAlgInstellingen();
    EXPECT_EQ(v::DatabaseNaam, g.gekozen);
    EXPECT_TRUE(v::DatabaseGeldig);
    EXPECT_EQ(v::DemoDatabase, platform::KleineLetters(g.gekozen) == "demo");
    // The count is exact: one message for a fall-back, so the demo must open without a second one.
    EXPECT_EQ(static_cast<int>(vanger.berichten.size()), g.meldingen) << vanger.Teksten();
    EXPECT_EQ(mdi.StatusPaneel[1], "Database: " + g.gekozen);
    ASSERT_TRUE(v::IniFile);
    EXPECT_EQ(v::IniFile->FileName(), U_basis::GeefDatabaseMap(g.gekozen, v::DemoDatabase) + "zorv.ini");
    EXPECT_TRUE(mdi.Loopstatistiek().StatistiekIni);
    // At the first choice no model exists yet, so nothing may be torn down.
    EXPECT_FALSE(mdi.Bevat("VerwijderModel 0"));
    EXPECT_TRUE(mdi.ma_centrale->isEnabled());
  }
  // No folder was made outside the databases folder.
  EXPECT_FALSE(platform::BestaatMap(gebruiker.Pad() + "buiten"));
  EXPECT_FALSE(platform::BestaatMap(gebruiker.Pad() + "../buiten"));
}

TEST_F(Instellingen, AnUnfitDemoLeavesNoDatabaseAndBlocksTheMenus) {
  // A demo database of a newer program: the fall-back has nothing to open.
  const std::string demo = U_basis::GeefDatabaseMap("Demo", true);
  ASSERT_TRUE(U_basis::MaakMap(demo));
  ASSERT_TRUE(platform::SchrijfBestandVeilig(demo + "zorv.ini", "[Instellingen]\r\nZorvVer=999\r\nZorvVerKon=" +
                                                                   U_basis::BerekenVersieControle("999") + "\r\n"));
  // No folder has this name, so the choice turns to the demo, which is refused as well.
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Weg");
  InstMdi mdi;
  // The menu must be made before the choice, because the test looks at whether the choice blocks
  // it.
  mdi.MaakHoofdmenu();
  QAction* rijden = mdi.m_rijden->menuAction();
  mdi.Instellingen().LeesAlgInstellingen();
  EXPECT_FALSE(v::DatabaseGeldig);
  // No settings file may stay open once nothing is chosen; the run statistics must let go of
  // theirs too.
  EXPECT_FALSE(v::IniFile);
  EXPECT_FALSE(mdi.Loopstatistiek().StatistiekIni);
  EXPECT_FALSE(rijden->isEnabled());
  EXPECT_FALSE(mdi.ma_centrale->isEnabled());
  EXPECT_FALSE(mdi.tbb_centraleAan->isEnabled());
  EXPECT_TRUE(mdi.Instellingen().VerbergKlok);
}

TEST_F(Instellingen, LaterCallsReloadOnlyWhenTheDatabaseOrItsFolderChangesOrAFullReloadIsAsked) {
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Eerste"));
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Tweede"));
  const std::string andereBasis = gebruiker.Pad() + "ander";
  // The other databases folder has a database of the same name, so in the last case only the
  // folder differs and the name does not.
  ASSERT_TRUE(U_basis::MaakMap(andereBasis + "/Eerste"));
  struct Geval {
    const char* naam;
    std::function<void(InstMdi&)> voor;
    std::string gekozen;
    bool herladen;
    bool basisGewisseld;
  };
  // Names are compared without regard to capitals: "EERSTE" in the setting is still the open
  // database and gives no reload. A changed databases folder does, even under the same name.
  const Geval gevallen[] = {
      {"same database", [](InstMdi&) {}, "Eerste", false, false},
      {"same database, other capitals",
       [](InstMdi&) { U_basis::SchrijfInstelling("Alg", "dbnaam", "EERSTE"); }, "Eerste", false, false},
      {"full reload asked", [](InstMdi& m) { m.VolledigHerladen = true; }, "Eerste", true, false},
      {"other database", [](InstMdi&) { U_basis::SchrijfInstelling("Alg", "dbnaam", "Tweede"); }, "Tweede", true,
       false},
      {"demo in any capitals", [](InstMdi&) { U_basis::SchrijfInstelling("Alg", "dbnaam", "DeMo"); }, "DeMo", true,
       false},
      {"only the databases folder", [&](InstMdi&) { U_basis::SchrijfInstelling("Alg", "basisdir", andereBasis); },
       "Eerste", true, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The cases change these keys and variables, so they are put back before each new window.
    U_basis::SchrijfInstelling("Alg", "basisdir", gebruiker.Pad() + "db");
    U_basis::SchrijfInstelling("Alg", "dbnaam", "Eerste");
    v::BasisDir = gebruiker.Pad() + "db";
    v::DatabaseNaam.clear();
    InstMdi mdi;
    mdi.Instellingen().LeesAlgInstellingen();
    ASSERT_EQ(v::DatabaseNaam, "Eerste");
    // Drops what the first choice logged, so the checks below see the second call alone.
    mdi.Aanroepen.clear();
    g.voor(mdi);
    mdi.Instellingen().LeesAlgInstellingen();
    // Without a reload the name in use keeps its own spelling, even when the setting now says
    // "EERSTE".
    EXPECT_EQ(v::DatabaseNaam, g.herladen ? g.gekozen : "Eerste");
    EXPECT_EQ(mdi.Bevat("HerlaadGegevens " + g.gekozen), g.herladen);
    EXPECT_EQ(mdi.Bevat("VerwijderModel 0"), g.herladen);
    EXPECT_EQ(mdi.Bevat("ZetLaden 0"), g.herladen);
    EXPECT_EQ(v::BasisDir, g.basisGewisseld ? andereBasis : gebruiker.Pad() + "db");
    // The request for a full reload is used up by the call; left set, it would make each following
    // call reload again.
    EXPECT_FALSE(mdi.VolledigHerladen);
    // The model is torn down once, before the new one is loaded.
    EXPECT_LE(std::count(mdi.Aanroepen.begin(), mdi.Aanroepen.end(), "VerwijderModel 0"), 1);
    ASSERT_TRUE(v::IniFile);
    EXPECT_EQ(v::IniFile->FileName(), U_basis::GeefDatabaseMap(v::DatabaseNaam, v::DemoDatabase) + "zorv.ini");
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  }
}

// A later call treats a missing folder differently from the first choice, which falls back to the
// demo: it makes the folder and opens the new, empty database.
TEST_F(Instellingen, LaterCallsCreateAMissingFolderOnlyForASingleFolderName) {
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Eerste"));
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Eerste");
  InstMdi mdi;
  mdi.Instellingen().LeesAlgInstellingen();

  // A new name: its folder is made and the (empty) database opens.
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Nieuw");
  mdi.Instellingen().LeesAlgInstellingen();
  EXPECT_TRUE(platform::BestaatMap(v::BasisDir + "/Nieuw"));
  EXPECT_EQ(v::DatabaseNaam, "Nieuw");
  EXPECT_TRUE(v::DatabaseGeldig);

  // A name that is a path: refused, nothing made, the open database stays.
  for (const std::string naam : {"../buiten", "a/b", ".."}) {
    SCOPED_TRACE(naam);
    vanger.berichten.clear();
    mdi.Aanroepen.clear();
    U_basis::SchrijfInstelling("Alg", "dbnaam", naam);
    mdi.Instellingen().LeesAlgInstellingen();
    EXPECT_EQ(v::DatabaseNaam, "Nieuw");
    EXPECT_TRUE(v::DatabaseGeldig);
    // The refusal comes before the open model is torn down, so the user can go on working with
    // "Nieuw".
    EXPECT_FALSE(mdi.Bevat("VerwijderModel 0"));
    EXPECT_TRUE(vanger.Bevat("ongeldig")) << vanger.Teksten();
  }
  EXPECT_FALSE(platform::BestaatMap(gebruiker.Pad() + "buiten"));
  EXPECT_FALSE(platform::BestaatMap(v::BasisDir + "/a"));
}

TEST_F(Instellingen, AFailingReloadStillPutsCursorFlagsAndWindowsRight) {
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Eerste"));
  ASSERT_NO_FATAL_FAILURE(MaakDatabase("Tweede"));
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Eerste");
  InstMdi mdi;
  mdi.Instellingen().LeesAlgInstellingen();
  // From here HerlaadGegevens throws after logging its call, so the reload breaks off in the
  // middle of the switch.
  mdi.HerladenFaalt = true;
  mdi.Aanroepen.clear();
  U_basis::SchrijfInstelling("Alg", "dbnaam", "Tweede");
  // The exception must be caught inside this call; if it came out, the test would end here.
  mdi.Instellingen().LeesAlgInstellingen();
  // These steps normally follow a successful load and must run after a failure too, or the cursor
  // and the loading flag would stay as they were during the load.
  for (const char* a : {"ZetNormaleCursor", "ZetLaden 0", "DatabaseHersteld 0", "ZoekWdqDatabases 0",
                        "HerstelPosities 0"})
    EXPECT_TRUE(mdi.Bevat(a)) << a;
  EXPECT_TRUE(vanger.Bevat("kapot")) << vanger.Teksten();
  // There is no way back to the earlier database: "Tweede" stays the chosen one, although its
  // model did not load.
  EXPECT_EQ(mdi.StatusPaneel[1], "Database: Tweede");
}

}  // namespace
