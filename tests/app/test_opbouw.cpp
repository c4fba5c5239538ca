// The model build of the main window on a small database (tests/app/data/opbouw):
// blocks with exits, routes and entries, feedback modules of several systems,
// decoders, occupancy points, run records and the learned braking data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nepbaanoverzicht.h"
#include "tijdelijkemap.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_mdi_rijwindow.h"
#include "u_bnvar.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varfilsnel.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "veilig.h"

namespace {

using u_varrdn::TBezet;
using u_varrdn::TBlok;


// The main window whose build makes objects that fail on request.
class OpbouwMdi : public u_f_mdi::Tf_mdi {
 public:
  // Which call of each factory raises (0: none).
  int FoutBlok = 0, FoutModule = 0, FoutDecoder = 0;

  // The factories are replaced before any build runs; a test sets the Fout numbers afterwards, as
  // they are read at each call.
  OpbouwMdi() { ZetOpbouwVenster(std::make_unique<Venster>(*this)); }

 private:
  struct Venster : TOpbouwVenster {
    explicit Venster(OpbouwMdi& m) : TOpbouwVenster(m), t(m) {}
    OpbouwMdi& t;
    TBlok* MaakBlok() override { return Maak<TBlok>(blokken, t.FoutBlok); }
    u_varrdn::TBezetmelder* MaakBezetmelder() override { return Maak<u_varrdn::TBezetmelder>(modules, t.FoutModule); }
    u_varrdn::TWisselDec* MaakWisselDecoder() override { return Maak<u_varrdn::TWisselDec>(decoders, t.FoutDecoder); }
    // The counter goes up before the comparison, so calls count from 1 and 0 never matches. With
    // fout 2 the first call builds, the second throws and the third builds again: one failure, not
    // all from there on. The builder gets a bare pointer.
    template <class T>
    static T* Maak(int& teller, int fout) {
      if (++teller == fout) throw std::runtime_error("geen geheugen");
      return new T();
    }
    int blokken = 0, modules = 0, decoders = 0;
  };
};

// Each test works on its own copy of the database in a temporary folder, so it may change or
// remove files before the build.
class OpbouwTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandaardInstellingen::Zet();
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::IniFile.reset();
    u_varia::Uitgebreid = false;
    u_varia::BlokSysteem = false;
    u_varia::AdresControle = false;
    u_varia::AdresUniek = false;
    u_varia::Dec63Stop = 0;
    QDir().mkpath(QString::fromStdString(Map()));
    // Needs BasisDir and DatabaseNaam, from which Map() makes the target path, and the folder made
    // just above.
    for (const char* naam : {"zord.dba", "Blok.dba", "Baan.dba", "Snel.dba"}) Kopieer(naam);
    vanger_ = std::make_unique<platform::BerichtVanger>();
    u_varfil::LeesAlleFiles();
    // What reading the tables reported is dropped, so Bericht finds only what the test itself
    // causes.
    vanger_->berichten.clear();
    mdi_ = std::make_unique<OpbouwMdi>();
  }
  void TearDown() override {
    // The window goes first, while the tables its model was built from are still open.
    mdi_.reset();
    // The factory is static and would otherwise still make diagrams in the next test, also in one
    // that did not call MetDiagram.
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varfil::SluitAlleFiles();
    // These are globals, set by the tests per system; left as they are, they would change what a
    // later test builds.
    u_varia::DigitaalSysteem = 0;
    u_varia::DinVersie = 0;
  }

  std::string Map() const { return u_varia::BasisDir + "/proef/"; }
  void Kopieer(const std::string& naam) {
    auto inhoud = platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/opbouw/" + naam);
    ASSERT_TRUE(inhoud) << naam;
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + naam, *inhoud));
  }
  // To be called before Aanmaken_Blokgegevens, which makes the diagram through this factory.
  void MetDiagram() {
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek(
        [](QWidget* ouder) { return std::make_unique<NepBaanoverzicht>(ouder); });
  }
  // The text of the first message that holds deel; empty when none.
  std::string Bericht(const std::string& deel) const {
    for (const auto& b : vanger_->berichten)
      if (b.tekst.find(deel) != std::string::npos) return b.tekst;
    return {};
  }

  testhulp::TijdelijkeMap map_;
  std::unique_ptr<platform::BerichtVanger> vanger_;
  std::unique_ptr<OpbouwMdi> mdi_;
};

// ---- The whole build ----

TEST_F(OpbouwTest, BouwtBlokkenUitgangenEnPunten) {
  MetDiagram();
  mdi_->Aanmaken_Blokgegevens();

  ASSERT_EQ(mdi_->Blokken.size(), 3u);
  TBlok* b1 = mdi_->ZoekBlok(101);
  TBlok* b2 = mdi_->ZoekBlok(102);
  TBlok* b3 = mdi_->ZoekBlok(103);
  ASSERT_TRUE(b1 && b2 && b3);
  // ZoekBlok goes by record id, not by block number: id 102 is block 2.
  EXPECT_EQ(b2->Nummer, 2);

  // Block 2 entered from block 1: the exit to 3 stays, the one to 1 (which
  // has no entry data from 2) goes and is reported.
  ASSERT_EQ(b2->Herkomsten.size(), 1u);
  ASSERT_EQ(b2->Herkomsten[0]->Uitgangen.size(), 1u);
  EXPECT_EQ(b2->Herkomsten[0]->Uitgangen[0]->Naar, b3);
  EXPECT_NE(Bericht("Blok: 1 (komend uit blok: 2)"), "");

  // Selectrix modules 1 and 2: user numbers 11..28, internal 9..24. Module 2
  // (255 no real reading) stands in front.
  ASSERT_EQ(mdi_->Bezetmelders.size(), 2u);
  EXPECT_EQ(mdi_->Bezetmelders[0]->Nummer, 2);
  // User number 11 is module 1, contact 1, internally 9; sixteen points on from there end at 24,
  // which is user number 28.
  EXPECT_EQ(mdi_->EersteBezetNr, U_basis::GetBezetNr(11));
  EXPECT_EQ(mdi_->Bezetmeldpunten.size(), 16u);
  EXPECT_EQ(mdi_->GeefBezet(21)->Module, mdi_->Bezetmelders[0]);
  EXPECT_TRUE(mdi_->HeeftBezetmelders);

  // The block's own detector follows the block; "bezet bij" points make it occupied.
  TBezet* eigen = mdi_->GeefBezet(13);
  EXPECT_EQ(eigen->Blok, b1);
  EXPECT_FALSE(eigen->SpookControle);
  ASSERT_TRUE(mdi_->GeefBezet(11)->Items);
  EXPECT_EQ(std::get<TBlok*>(mdi_->GeefBezet(11)->Items->front()), b1);
  // Ghost descriptions, and the hand controller's inputs out of ghost checks.
  EXPECT_NE(mdi_->GeefBezet(14)->Beschrijving, nullptr);
  EXPECT_FALSE(mdi_->GeefBezet(27)->SpookControle);
  EXPECT_TRUE(mdi_->GeefBezet(12)->SpookControle);
  // The layout's line 7 shows detector 23.
  ASSERT_TRUE(mdi_->GeefBezet(23)->Items);
  EXPECT_EQ(std::get<u_bnvar::TLijnen*>(mdi_->GeefBezet(23)->Items->front())->Nummer, 7);

  // Decoders: W is built, WM is not a Selectrix kind, XYZ is unknown.
  ASSERT_EQ(mdi_->WisselDecoders.size(), 1u);
  EXPECT_EQ(mdi_->DecoderSoortenInGebruik, "0");
  EXPECT_NE(Bericht("Tf_mdi.Aanmaken_Bezetmelders: aanvullen! (XYZ)"), "");
  // A known kind that does not belong to this system is left out without a message, unlike the
  // unknown XYZ.
  EXPECT_EQ(Bericht("(WM)"), "");

  // An exit condition of the old format blocks the start.
  EXPECT_EQ(u_varia::StartBlokkade.substr(0, 1), "1");
  // The diagram was made and built; the unknown references were reported once.
  ASSERT_NE(mdi_->Baanoverzicht, nullptr);
  EXPECT_EQ(static_cast<NepBaanoverzicht*>(mdi_->Baanoverzicht.get())->Gebouwd, 1);
  const std::string onbekend = Bericht("Niet alle bezetmeldpunten komen voor!");
  EXPECT_NE(onbekend.find("9.9 Extern tableau voor blok 2"), std::string::npos) << onbekend;
  EXPECT_NE(onbekend.find("8.8 Spookmelding beschrijvingen"), std::string::npos);
  EXPECT_NE(onbekend.find("7.7 Gekoppeld in baanoverzicht aan lijn"), std::string::npos);
  // The list of unknown references lives only during the build and is gone once it has been
  // reported.
  EXPECT_EQ(mdi_->OnbekendeBezetmeldpunten, nullptr);
}

TEST_F(OpbouwTest, SeinTekstZonderGetalSlaatAlleenDieRegelOver) {
  MetDiagram();
  mdi_->Aanmaken_Blokgegevens();
  // The message quotes the value that could not be read and names the route it belongs to.
  const std::string melding = Bericht("de waarde 'abc'");
  EXPECT_NE(melding.find("Blok 2, wisselstraat 2 naar blok 3"), std::string::npos) << vanger_->Teksten();
  // The routes before and after the bad line are built, and so is the rest of the model.
  TBlok* b2 = mdi_->ZoekBlok(102);
  ASSERT_EQ(b2->Herkomsten[0]->Uitgangen.size(), 1u);
  const auto& routes = b2->Herkomsten[0]->Uitgangen[0]->Wisselstraten;
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0]->Nummer, 1);
  EXPECT_EQ(routes[1]->Nummer, 3);
  EXPECT_FALSE(mdi_->Bezetmeldpunten.empty());
}

TEST_F(OpbouwTest, MislukteObjectenWordenGemeld) {
  // The second block made is id 102, so blocks 101 and 103 remain. The first module and the only W
  // decoder fail as well; each failure costs one object and the build goes on to the next table.
  mdi_->FoutBlok = 2;
  mdi_->FoutModule = 1;
  mdi_->FoutDecoder = 1;
  mdi_->Aanmaken_Blokgegevens();
  EXPECT_EQ(mdi_->Blokken.size(), 2u);
  EXPECT_EQ(mdi_->ZoekBlok(102), nullptr);
  // Every message names the table and the record, followed by the text of the exception.
  EXPECT_NE(Bericht("tabel BLOK, blok 2 (id 102): geen geheugen"), "") << vanger_->Teksten();
  EXPECT_EQ(mdi_->Bezetmelders.size(), 1u);
  EXPECT_NE(Bericht("tabel BZTM, id 1 (B 1): geen geheugen"), "");
  EXPECT_TRUE(mdi_->WisselDecoders.empty());
  EXPECT_NE(Bericht("tabel BZTM, id 3 (decoder W 5): geen geheugen"), "");
}

// ---- Unknown detector references ----

TEST_F(OpbouwTest, OnbekendeBezetmeldpuntenHoogstensDertig) {
  // 28 more unknown "bezet bij" points: with the fixture's three, 31.
  std::string lijst;
  // 501 to 528 is 28 numbers, with a comma before each but the first.
  for (int n = 501; n <= 528; ++n) lijst += (lijst.empty() ? "" : ",") + std::to_string(n);
  auto blok = platform::LeesBestand(Map() + "Blok.dba").value();
  // One tab-separated record with id 104 and block number 4. It is written after SetUp read the
  // tables, so the test relies on the build reading Blok.dba from disk again.
  blok += "BLOK\t0\t\t\t104\t\t\t\t\t\t\t4\t\t\t\t\t\t\t\t" + lijst + "\t\r\n";
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "Blok.dba", blok));
  mdi_->Aanmaken_Blokgegevens();
  const std::string melding = Bericht("Niet alle bezetmeldpunten komen voor!\n\n");
  ASSERT_NE(melding, "");
  const auto regels = platform::Splits(melding.substr(std::string("Niet alle bezetmeldpunten komen voor!\n\n").size()), '\n');
  // Thirty references and the closing line that says there are more; 31 unknown ones is the
  // smallest number that brings that line.
  ASSERT_EQ(regels.size(), 31u);
  EXPECT_EQ(regels.back(), "Deze lijst is niet volledig. Er zijn nog meer fouten!");
  // Internal notation puts a point before the last digit: 501 is module 50, contact 1.
  EXPECT_EQ(regels.front(), "50.1 Bezet bij in blok 4");
}

TEST_F(OpbouwTest, DezelfdeOnbekendeVerwijzingEenmaal) {
  auto blok = platform::LeesBestand(Map() + "Blok.dba").value();
  // The same unknown point twice in one field, which must give one line in the list.
  blok += "BLOK\t0\t\t\t104\t\t\t\t\t\t\t4\t\t\t\t\t\t\t\t501,501\t\r\n";
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "Blok.dba", blok));
  mdi_->Aanmaken_Blokgegevens();
  const std::string melding = Bericht("Niet alle bezetmeldpunten komen voor!");
  const auto regels = platform::Splits(melding, '\n');
  EXPECT_EQ(std::count(regels.begin(), regels.end(), "50.1 Bezet bij in blok 4"), 1);
  EXPECT_EQ(melding.find("niet volledig"), std::string::npos);
}

// ---- Feedback modules of the systems ----

struct ModuleGeval {
  // The system, its version and the records are what goes in; the fields from moduleNummers on are
  // what the build must give.
  const char* naam;
  uint8_t systeem;
  int dinVersie;
  std::vector<u_varfil::TFileBztm> records;
  std::vector<int> moduleNummers;   // in list order
  size_t punten;
  int eersteBezetNr;
  int hsiBasis;
  uint32_t blokkaarten;
};

// The defaults describe a plain single module; tweede asks for a second module under the same
// record, links and midden are the HSI-88 module counts.
u_varfil::TFileBztm Record(int id, const char* soort, int nummer, bool tweede = false, uint8_t links = 0,
                           uint8_t midden = 0) {
  u_varfil::TFileBztm r;
  r.id = id;
  r.Soort = soort;
  r.Nummer = static_cast<uint16_t>(nummer);
  r.Lenz16 = tweede;
  r.hsil = links;
  r.hsim = midden;
  return r;
}

TEST_F(OpbouwTest, ModulesPerSysteem) {
  // Eight points per module, and the first is 8 times the module number plus 1: module 1 starts at
  // 9, module 3 at 25. The second Lenz module gets the next number, 4. An HSI-88 record is one
  // entry numbered -1 with 16 points per module, so 32 here. DBA 2 gives the eight numbers 9 to 16
  // and no points.
  const std::vector<ModuleGeval> gevallen = {
      {"Selectrix", 0, 0, {Record(1, "B", 1), Record(2, "B", 2)}, {1, 2}, 16, 9, 0, 0},
      {"Lenz met tweede module", 4, 0, {Record(1, "B", 3, true)}, {3, 4}, 16, 25, 0, 0},
      {"HSI-88 van 2 modules", 6, 0, {Record(1, "HS", 2, false, 1, 1)}, {-1}, 32, 0, -1, 0},
      {"DINAMO DBA", 7, 30, {Record(1, "DBA", 2)}, {9, 10, 11, 12, 13, 14, 15, 16}, 0, 0, 0, 2},
      {"geen modules", 0, 0, {}, {}, 0, 0, 0, 0},
  };
  for (const ModuleGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::DinVersie = g.dinVersie;
    // The records of the case replace those SetUp read; system and version are set before the
    // window is made.
    u_varfil::LijstBztm->Clear();
    for (const auto& r : g.records)
      u_varfil::LijstBztm->Append(std::to_string(r.id), std::make_unique<u_varfil::TFileBztm>(r));
    // A new window per case, so the lists and counts compared below hold nothing of the case
    // before.
    mdi_ = std::make_unique<OpbouwMdi>();
    // Only the feedback step of the build runs, straight from LijstBztm; blocks and diagram play
    // no part.
    mdi_->Model().Aanmaken_Bezetmelders();
    std::vector<int> nummers;
    for (auto* m : mdi_->Bezetmelders) nummers.push_back(m->Nummer);
    EXPECT_EQ(nummers, g.moduleNummers);
    EXPECT_EQ(mdi_->Bezetmeldpunten.size(), g.punten);
    EXPECT_EQ(mdi_->EersteBezetNr, g.eersteBezetNr);
    EXPECT_EQ(mdi_->HsiBezetBasis, g.hsiBasis);
    EXPECT_EQ(mdi_->DinamoBlokkaarten, g.blokkaarten);
  }
}

TEST_F(OpbouwTest, Hsi88PuntenHebbenIngangenEnModule) {
  u_varia::DigitaalSysteem = 6;
  u_varfil::LijstBztm->Clear();
  u_varfil::LijstBztm->Append("1", std::make_unique<u_varfil::TFileBztm>(Record(1, "HS", 3, false, 1, 1)));
  mdi_->Model().Aanmaken_Bezetmelders();
  // One module on the left and one in the middle make 2.
  EXPECT_EQ(mdi_->Hsi88Actief, 2);
  EXPECT_FALSE(mdi_->HeeftBezetmelders);
  // The record's Nummer, 3 here, is the number of the serial port and not a module number.
  EXPECT_EQ(mdi_->com_hsi88->Poort().Instellingen.Poort, "com3");
  for (size_t i = 0; i < mdi_->Bezetmeldpunten.size(); ++i) {
    // Inputs count from 1 in list order, across the border between the two modules.
    EXPECT_EQ(mdi_->Bezetmeldpunten[i]->HsiIngang, i + 1);
    EXPECT_EQ(mdi_->Bezetmeldpunten[i]->Module, mdi_->Bezetmelders.front());
  }
  // Module 2, contact 3 of the HSI-88 is input 19.
  ASSERT_NE(mdi_->GeefBezet(-203), nullptr);
  // The number is negative, with the module in the hundreds: -203 is module 2, contact 3, and (2 -
  // 1) * 16 + 3 = 19.
  EXPECT_EQ(mdi_->GeefBezet(-203)->HsiIngang, 19);
}

TEST_F(OpbouwTest, ZonderModulesIsElkPuntOnbekend) {
  // Without records no point can be made, so even a reference that is normally right, such as 11,
  // is reported as unknown.
  u_varfil::LijstBztm->Clear();
  mdi_->Aanmaken_Blokgegevens();
  EXPECT_TRUE(mdi_->Bezetmeldpunten.empty());
  EXPECT_EQ(mdi_->EersteBezetNr, 0);
  EXPECT_NE(Bericht("1.1 Bezet bij in blok 1"), "");
}

// ---- Run records ----

TEST_F(OpbouwTest, LocomotievenOpVoorrangMetAdresControle) {
  mdi_->Aanmaken_Blokgegevens();
  // The run records come after the blocks, in the order in which the program builds them.
  mdi_->Aanmaken_Locomotieven();
  // The table goes by name: Derde (1500, capped to 999) comes before Eerste,
  // which shares its address and is refused; Tweede (5) runs first.
  ASSERT_EQ(mdi_->LokRijen.size(), 2u);
  EXPECT_EQ(mdi_->LokRijen[0]->LokId, 2);
  EXPECT_EQ(mdi_->LokRijen[1]->LokId, 3);
  // The cap is written back into the record, so the list holds 999 too and not just the sorting.
  EXPECT_EQ(u_varfil::ZoekRecord(3, u_varfil::LijstLoko)->Voorrang, 999);
  // A refused locomotive keeps its record but is made inactive, and gets no run record.
  EXPECT_FALSE(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->actief);
  EXPECT_NE(Bericht("Een decoderadres wordt gebruikt bij meerdere locomotieven"), "");
}

TEST_F(OpbouwTest, OpnieuwOpbouwenBouwtAllesEenmaal) {
  // The first click builds the model from nothing, the second frees it and builds it again. The
  // counts are compared with the first round, so the test does not depend on the fixture's
  // numbers.
  mdi_->ma_opnieuwClick(nullptr);
  const size_t blokken = mdi_->Blokken.size(), punten = mdi_->Bezetmeldpunten.size();
  const size_t lokken = mdi_->LokRijen.size();
  mdi_->ma_opnieuwClick(nullptr);
  EXPECT_EQ(mdi_->Blokken.size(), blokken);
  EXPECT_EQ(mdi_->Bezetmeldpunten.size(), punten);
  EXPECT_EQ(mdi_->LokRijen.size(), lokken);
  // False again after the rebuild: the model is in place and no longer counts as released.
  EXPECT_FALSE(mdi_->ModelVrijgegeven());
  EXPECT_FALSE(mdi_->BaanoverzichtOud);
}

TEST_F(OpbouwTest, GewijzigdZonderOpbouwenWordtOnthouden) {
  // One "no" for each of the two calls below.
  vanger_->antwoorden = {platform::mrNo, platform::mrNo};
  mdi_->MeldBaanoverzichtGewijzigd(true);
  EXPECT_TRUE(mdi_->BaanoverzichtOud);
  EXPECT_NE(Bericht("Nu kan vanuit het menu 'algemeen'"), "");
  // Cleared, so the last check sees only the second call: the hint about the menu is given once,
  // not at every change.
  vanger_->berichten.clear();
  mdi_->MeldBaanoverzichtGewijzigd(true);
  EXPECT_EQ(Bericht("Nu kan vanuit het menu"), "");
}

// ---- Learned braking data ----

TEST_F(OpbouwTest, RemgegevensSlaanSlechteRegelOverEnLezenDoor) {
  mdi_->Aanmaken_Blokgegevens();
  mdi_->LeesRemgegevens();
  ASSERT_EQ(mdi_->Remgegevens.size(), 2u);
  EXPECT_EQ(mdi_->Remgegevens[0]->Sleutel, "1~0~102~103~20~x~v");
  EXPECT_EQ(mdi_->Remgegevens[1]->Waarde, 2500);
  // A line that cannot be understood is skipped but does not make the data incomplete; that flag
  // would hold back the save below.
  EXPECT_FALSE(mdi_->RemgegevensOnvolledig);
  const std::string melding = Bericht("Niet alle remgegevens");
  EXPECT_NE(melding.find("regel 2: snel\t1~0~102~103~30~x~v\txx"), std::string::npos) << melding;

  // The close-down's save keeps every record that was read.
  ASSERT_TRUE(mdi_->SchrijfRemgegevens());
  // The stored file is opened and read back record by record, independent of what the window holds
  // in memory.
  u_varfilsnel::OpenSnelNieuw(false, {});
  int aantal = 0;
  while (u_varfilsnel::LeesSnel()) ++aantal;
  EXPECT_EQ(aantal, 2);
}

TEST_F(OpbouwTest, OnleesbaarSnelbestandWordtNietOverschreven) {
  const std::string pad = Map() + "Snel.dba";
  // A folder under the file's name exists but cannot be read as a file, which makes the read fail
  // on every platform.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(pad)));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(pad)));
  mdi_->Aanmaken_Blokgegevens();
  mdi_->LeesRemgegevens();
  EXPECT_TRUE(mdi_->RemgegevensOnvolledig);
  EXPECT_NE(Bericht("niet overschreven"), "");
  // Saving is refused after a failed read, since memory then holds less than the disk may. The
  // folder is still there and no snel.new is left behind.
  EXPECT_FALSE(mdi_->SchrijfRemgegevens());
  EXPECT_TRUE(QFileInfo(QString::fromStdString(pad)).isDir());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Map() + "snel.new")));
}

// Without any learned braking data, learning is switched off and the
// setting is stored; with data it stays as it was.
TEST_F(OpbouwTest, ZonderRemgegevensWordtLerenUitgezet) {
  struct Geval {
    bool metBestand;
    bool leerCompNa;
  };
  // The case with the file has to go first: the other one removes Snel.dba and nothing puts it
  // back.
  for (const Geval g : {Geval{true, true}, Geval{false, false}}) {
    SCOPED_TRACE(g.metBestand);
    if (!g.metBestand) QFile::remove(QString::fromStdString(Map() + "Snel.dba"));
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    u_varia::LeerComp = true;
    // The old window is destroyed before the new one is made, rather than after it as a plain
    // assignment would do.
    mdi_.reset();
    mdi_ = std::make_unique<OpbouwMdi>();
    mdi_->Aanmaken_Blokgegevens();
    mdi_->LeesRemgegevens();
    EXPECT_EQ(u_varia::LeerComp, g.leerCompNa);
    // Read through a new object, so from disk. The default is true, so false can only come from a
    // stored setting.
    EXPECT_EQ(platform::TIniFile(Map() + "zorv.ini").ReadBool("Instellingen", "leercomp", true), g.leerCompNa);
    u_varia::IniFile.reset();
  }
  // LeerComp is a global that the second case left false.
  u_varia::LeerComp = true;
}

// Drive windows made in advance: as many as may be open, each empty; none
// with lower resource use.
TEST_F(OpbouwTest, LegeRijwindowsVooraf) {
  struct Geval {
    bool geenMinMem, createAll;
    size_t vensters;
  };
  // Both settings are needed: with either one false no window is made, whatever MaxRijWin says.
  for (const Geval g : {Geval{true, true, 3}, Geval{false, true, 0}, Geval{true, false, 0}}) {
    OpbouwMdi mdi;
    u_varia::GeenMinMem = g.geenMinMem;
    u_varia::CreateAll = g.createAll;
    u_varia::MaxRijWin = 3;
    mdi.Aanmaken_Locomotieven();
    EXPECT_EQ(mdi.Rijwindows.size(), g.vensters);
    for (auto* w : mdi.Rijwindows) EXPECT_EQ(w->Lok, nullptr);
  }
  // Put back by hand, as TearDown does not touch these globals.
  u_varia::GeenMinMem = true;
  u_varia::CreateAll = false;
}

TEST_F(OpbouwTest, ZoekRemgegevenVultSleutelAan) {
  // Without the request to make one, a missing key gives null.
  EXPECT_EQ(mdi_->Model().ZoekRemgegeven("1~0~102~103~20~x", false), nullptr);
  auto* r = mdi_->Model().ZoekRemgegeven("1~0~102~103~20~x", true);
  ASSERT_NE(r, nullptr);
  // A key that lacks the last part is completed with "~v" before it is stored.
  EXPECT_EQ(r->Sleutel, "1~0~102~103~20~x~v");
  // The complete key finds the same record, so the ending is not added a second time.
  EXPECT_EQ(mdi_->Model().ZoekRemgegeven("1~0~102~103~20~x~v", false), r);
}

}  // namespace
