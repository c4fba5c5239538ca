/*
 * Runs the saved state of a running layout through a full round trip: LeesStand hands each usable
 * line of save.txt to a TStandHersteller, and SchrijfStand lets a TStandBron write the lines
 * again. Opnemer stands on the reading side and keeps the records it accepts; Terugschrijver
 * refers to that same Opnemer and writes its records back, so that a test can compare the file
 * byte for byte. The Stand fixture builds a database folder in a temporary map and points the
 * globals of u_varia at it. That must happen before the first call that opens the state file,
 * because LeesStand and SchrijfStand are given no path.
 */
#include <gtest/gtest.h>

#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

using namespace u_varfilbaan;

namespace {

std::string Fixture(const std::string& naam) {
  return platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/" + naam).value_or("");
}

// Records every restore call in order, and refuses the lines it is told to.
struct Opnemer : TStandHersteller {
  // Order of the calls across all tags, as tag plus id. The vectors below keep the records per
  // tag, so they cannot show whether one tag came before another.
  std::vector<std::string> log;
  std::set<int32_t> weiger;  // ids whose restore raises
  bool crash = false;
  bool nieuweDag = false;
  TFileDate datum;
  std::vector<TFileLsav> lokken;
  std::vector<TFileBsav> blokken;
  std::vector<TFileOpsv> groepen;
  std::vector<TFileDsav> decoders;
  std::vector<TFileTsav> types;
  std::vector<TFileWsav> wissels;
  std::vector<TFileWsts> vrijgaven;
  std::vector<TFileTaba> tableaus;
  std::vector<TFileASav> acties;
  std::vector<TFileTels> tellers;
  std::vector<TFileSseq> sequensen;

  // Raises before it logs, and the callers put their push_back behind the comma, so a refused
  // record ends up in neither the log nor its vector.
  void Neem(const std::string& tag, int32_t id) {
    if (weiger.count(id)) throw std::out_of_range("waarde buiten bereik");
    log.push_back(tag + std::to_string(id));
  }
  void GebruikCrashProtectie() override { crash = true; }
  void HerstelDate(const TFileDate& d, bool nieuw) override {
    datum = d;
    nieuweDag = nieuw;
    log.push_back("DATE");
  }
  void HerstelLsav(const TFileLsav& r) override { Neem("LSAV", r.LokId), lokken.push_back(r); }
  // Logged in lower case to tell it from a TSAV record: this call also comes on a new day, when no
  // HerstelTsav follows.
  void BeginTsav() override { log.push_back("tsav0"); }
  void HerstelTsav(const TFileTsav& r) override { Neem("TSAV", r.TypeId), types.push_back(r); }
  void HerstelAsav(const TFileASav& r) override { Neem("ASAV", r.ActieId), acties.push_back(r); }
  void HerstelTels(const TFileTels& r) override { Neem("TELS", r.TellerId), tellers.push_back(r); }
  void HerstelSseq(const TFileSseq& r) override { Neem("SSEQ", r.SequensId), sequensen.push_back(r); }
  void HerstelBsav(const TFileBsav& r) override { Neem("BSAV", r.BlokId), blokken.push_back(r); }
  void HerstelDsav(const TFileDsav& r) override { Neem("DSAV", r.Adres), decoders.push_back(r); }
  void HerstelWsts(const TFileWsts& r) override { Neem("WSTS", r.BlokVan), vrijgaven.push_back(r); }
  void HerstelTaba(const TFileTaba& r) override { Neem("TABA", r.TableauId), tableaus.push_back(r); }
  void HerstelWsav(const TFileWsav& r) override { Neem("WSAV", r.Nummer), wissels.push_back(r); }
  void HerstelOpsv(const TFileOpsv& r) override { Neem("OPSV", r.GroepId), groepen.push_back(r); }
  // Kept apart from log, so that tests can check which passes ran without disturbing the expected
  // order of records.
  std::vector<std::string> passen;
  void EindePas(const char* tag) override { passen.push_back(tag); }
};

// Writes back what an Opnemer took, in the close-down's order.
struct Terugschrijver : TStandBron {
  explicit Terugschrijver(const Opnemer& o) : o(o) {}
  // A reference, not a copy: the Opnemer has to outlive this object, and anything it takes later
  // is written as well.
  const Opnemer& o;
  std::vector<std::string> stappen;
  bool faal = false;  // raise halfway
  bool remVerworpen = false;

  void SchrijfLokken() override {
    stappen.push_back("lokken");
    for (auto& r : o.lokken) SchrijfLsav(r);
  }
  void SchrijfTreintypes() override {
    stappen.push_back("types");
    for (auto& r : o.types) SchrijfTsav(r);
  }
  // Blocks and hand routes share the BSAV tag and the blokken vector. BlokId 0 marks a hand route,
  // which SchrijfHandroutes writes later, after the sequences.
  void SchrijfBlokken() override {
    stappen.push_back("blokken");
    for (auto& r : o.blokken)
      if (r.BlokId != 0) SchrijfBsav(r);
    // Raised only after the block lines were handed to the writer, so the new file is already
    // partly filled when the close-down has to be abandoned.
    if (faal) throw std::runtime_error("blok kapot");
  }
  void SchrijfActies() override {
    stappen.push_back("acties");
    for (auto& r : o.acties) SchrijfAsav(r);
  }
  void SchrijfTellers() override {
    stappen.push_back("tellers");
    for (auto& r : o.tellers) SchrijfTels(r);
  }
  void SchrijfSequensen() override {
    stappen.push_back("sequensen");
    for (auto& r : o.sequensen) SchrijfSseq(r);
  }
  void SchrijfHandroutes() override {
    stappen.push_back("handroutes");
    for (auto& r : o.blokken)
      if (r.BlokId == 0) SchrijfBsav(r);
  }
  // WSAV lines are written in two steps, chosen by Soort: L and S here behind the WSTS lines, W, D
  // and C in SchrijfWissels. A record of another kind would not be written at all.
  void SchrijfVrijgaven() override {
    stappen.push_back("vrijgaven");
    for (auto& r : o.vrijgaven) SchrijfWsts(r);
    for (auto& r : o.wissels)
      if (r.Soort == "L" || r.Soort == "S") SchrijfWsav(r);
  }
  // The DSAV lines go between the W lines and the D and C lines, which is why wissels is walked
  // twice. One loop over all kinds would change the order of the lines and break the byte
  // comparison with the fixture.
  void SchrijfWissels() override {
    stappen.push_back("wissels");
    for (auto& r : o.wissels)
      if (r.Soort == "W") SchrijfWsav(r);
    for (auto& r : o.decoders) SchrijfDsav(r);
    for (auto& r : o.wissels)
      if (r.Soort == "D" || r.Soort == "C") SchrijfWsav(r);
  }
  void SchrijfGroepen() override {
    stappen.push_back("groepen");
    for (auto& r : o.groepen) SchrijfOpsv(r);
    for (auto& r : o.tableaus) SchrijfTaba(r);
  }
  TFileDate GeefDatum() override { return o.datum; }
  void SchrijfRemgegevens() override { stappen.push_back("rem"); }
  // Counterpart of SchrijfRemgegevens: the tests expect this call when the state could not be
  // written, and "rem" as the last step when it could.
  void VerwerpRemgegevens() override { remVerworpen = true; }
};

// Gives each test its own database "db" with an almost empty settings file. The vanger collects
// messages and supplies the answers to questions.
class Stand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pad() ends in a separator, as db() shows by appending to it directly; the last character is
    // cut because BasisDir is set without one.
    u_varia::BasisDir = map.Pad().substr(0, map.Pad().size() - 1);
    u_varia::DatabaseNaam = "db";
    u_varia::DemoDatabase = false;
    map.Schrijf("db/zorv.ini", "[save]\r\n");
    u_varia::IniFile = std::make_unique<platform::TIniFile>(db() + "zorv.ini");
  }
  void TearDown() override {
    // A test that stops at an ASSERT can leave the state file open. It is closed here, and the
    // settings file let go, while the temporary folder still exists, since the member map is
    // destroyed only after TearDown.
    SluitSave();
    u_varia::IniFile.reset();
  }
  std::string db() { return map.Pad() + "db/"; }
  bool Bestaat(const std::string& naam) { return platform::BestaatBestand(db() + naam); }
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
};

// The fixture's date made today, so that its day values count.
std::string FixtureVanVandaag() {
  std::string f = Fixture("save.txt");
  // The match starts at the tag, so the eight digits of the date begin five characters further,
  // behind "DATE" and its tab. The fixture must contain exactly this date, as the result of find
  // is used unchecked.
  size_t p = f.find("DATE\t20260101");
  f.replace(p + 5, 8, U_basis::GeefDatumTekst());
  return f;
}

}  // namespace

TEST_F(Stand, ReadsEveryTagInPassOrderAndWritesTheSameBytesBack) {
  const std::string fixture = FixtureVanVandaag();
  // The odd letter case is deliberate: the file has to be found under any spelling.
  map.Schrijf("db/Save.TXT", fixture);
  Opnemer o;
  TStandVerslag v = LeesStand(o);
  EXPECT_TRUE(v.Gelezen);
  EXPECT_FALSE(v.NieuweDag);
  EXPECT_TRUE(v.Fouten.empty());
  // This is the order of the passes, not of the lines. The write-back below puts OPSV before TABA
  // and gives the same bytes as the fixture, yet TABA6 is restored here well before OPSV2.
  EXPECT_EQ(o.log, (std::vector<std::string>{"DATE", "LSAV7", "LSAV8", "tsav0", "TSAV4", "ASAV21", "TELS3", "SSEQ5",
                                              "BSAV12", "BSAV0", "DSAV513", "WSTS12", "TABA6", "WSAV3", "WSAV5",
                                              "WSAV6", "WSAV1", "WSAV2", "OPSV2"}));
  EXPECT_EQ(o.passen, (std::vector<std::string>{"DATE", "LSAV", "TSAV", "ASAV", "TELS", "SSEQ", "BSAV", "DSAV",
                                                 "WSTS", "TABA", "WSAV", "OPSV"}));
  EXPECT_EQ(u_varia::IniFile->ReadInteger("save", "nieuwedag", -1), 0);
  // The file read is kept as the state of the last start.
  EXPECT_FALSE(Bestaat("Save.TXT"));
  EXPECT_EQ(map.Lees("db/save_oud.txt"), fixture);

  const TFileLsav& l = o.lokken[0];
  EXPECT_EQ(l.HuidigBlok, 12);
  // A single control byte has to survive as text, just like the bytes above 127 in the next field
  // and in DefectTekst.
  EXPECT_EQ(l.VertrekMinuut, std::string(1, '\x11'));
  EXPECT_EQ(l.BaanTekst, "IC 2\xe9");
  EXPECT_DOUBLE_EQ(l.AfstandTotaal, 123.456);
  const TFileBsav& b = o.blokken[0];
  EXPECT_TRUE(b.Polariteit);
  EXPECT_FALSE(b.Bezetmelding);
  EXPECT_EQ(b.GekoppeldeLokken, "1|13|7,2|14|8");
  EXPECT_EQ(b.StandTekst, "1A");
  EXPECT_EQ(o.blokken[1].HandLok, 7);
  EXPECT_DOUBLE_EQ(o.types[0].Afstand, 12.345);
  EXPECT_EQ(o.decoders[0].Staat[3], 255);
  EXPECT_EQ(o.decoders[0].Waarde[0], -300);
  EXPECT_EQ(o.decoders[0].Extra, 65535);
  EXPECT_EQ(o.wissels[1].DefectTekst, "Motor \x84kapot\x85");
  EXPECT_EQ(o.wissels[1].Koppelnummer, 1);
  EXPECT_EQ(o.vrijgaven[0].Items, "W#5#D#1#0|L#3");
  EXPECT_EQ(o.tellers[0].Waarde, -42);
  EXPECT_EQ(o.groepen[0].VertraagTeller, 3);
  // The driving time is kept because the date is today; with an older date the same fixture gives
  // 0.
  EXPECT_EQ(o.datum.RijTijd, 3600000);

  Terugschrijver t(o);
  ASSERT_TRUE(SchrijfStand(t));
  EXPECT_EQ(t.stappen, (std::vector<std::string>{"lokken", "types", "blokken", "acties", "tellers", "sequensen",
                                                  "handroutes", "vrijgaven", "wissels", "groepen", "rem"}));
  // Reading moved the old file to save_oud.txt, so this save.txt can only come from SchrijfStand.
  EXPECT_EQ(map.Lees("db/save.txt"), fixture);
  EXPECT_FALSE(Bestaat("save.new"));
}

TEST_F(Stand, ShortLinesTakeTheirDefaults) {
  // The lines break off at different places: BSAV after its id, WSTS with an empty first field,
  // SSEQ without a closing tab. DATE comes last in the file, although its pass is the first.
  map.Schrijf("db/save.txt",
              "BSAV\t12\t\r\nWSTS\t\t\r\nSSEQ\t4\r\nOPSV\t2\t\t\t\t\t\t\t\r\nWSAV\t0\t0\tX\t9\t\r\nDATE\t\r\n");
  Opnemer o;
  LeesStand(o);
  ASSERT_EQ(o.blokken.size(), 1u);
  const TFileBsav& b = o.blokken[0];
  EXPECT_EQ(b.BlokId, 12);
  // An absent boolean is not simply false: these two default to true, while the first test reads
  // an explicit false for Bezetmelding.
  EXPECT_TRUE(b.Bezetmelding);
  EXPECT_TRUE(b.GeenSpook);
  EXPECT_EQ(b.BewaardeLengte, 0);
  EXPECT_EQ(b.GekoppeldeLokken, "");
  EXPECT_EQ(b.BewaardTreintype, -1);
  EXPECT_EQ(b.ClaimLok2Waarde, -1);
  EXPECT_EQ(b.StandTekst, "00");
  // The largest 32-bit value, so a missing elapsed time counts as very long ago and not as just
  // now.
  EXPECT_EQ(o.vrijgaven[0].Verstreken, 2147483647);
  EXPECT_EQ(o.vrijgaven[0].LokId, -1);
  EXPECT_EQ(o.sequensen[0].Stap, -1);
  EXPECT_EQ(o.groepen[0].VertrekLok, -1);
  EXPECT_EQ(o.wissels[0].Soort, "X");  // the model skips kinds it does not know
  EXPECT_EQ(o.datum.Datum, U_basis::GeefDatumTekst());  // an empty date is today
  EXPECT_FALSE(o.nieuweDag);
}

TEST_F(Stand, ANewDaySkipsTheTrainTypeTotals) {
  // The date in the fixture is left as it is, so any other current date makes this a new day.
  map.Schrijf("db/save.txt", Fixture("save.txt"));  // written on 1 January 2026
  Opnemer o;
  TStandVerslag v = LeesStand(o);
  EXPECT_TRUE(v.NieuweDag);
  EXPECT_TRUE(o.nieuweDag);
  EXPECT_EQ(o.datum.RijTijd, 0);
  EXPECT_TRUE(o.types.empty());
  // The whole pass is left out, not just its records, but BeginTsav is still called, as the next
  // check shows.
  EXPECT_EQ(std::count(o.passen.begin(), o.passen.end(), "TSAV"), 0);
  EXPECT_NE(std::find(o.log.begin(), o.log.end(), "tsav0"), o.log.end());
  EXPECT_EQ(u_varia::IniFile->ReadInteger("save", "nieuwedag", -1), 1);

  // An empty file restores nothing and counts as a new day; without a DATE
  // line the old settings key is used once.
  map.Schrijf("db/save.txt", "");
  // The key serves for one start only: the first read takes it as the date and deletes it, so the
  // second read finds neither a DATE line nor a key and reports a new day.
  u_varia::IniFile->WriteString("save", "datum", U_basis::GeefDatumTekst());
  Opnemer leeg;
  EXPECT_FALSE(LeesStand(leeg).NieuweDag);
  EXPECT_FALSE(u_varia::IniFile->ValueExists("save", "datum"));
  map.Schrijf("db/save.txt", "");
  EXPECT_TRUE(LeesStand(leeg).NieuweDag);
  // Both reads use the same Opnemer, hence the pair appears twice.
  EXPECT_EQ(leeg.log, (std::vector<std::string>{"DATE", "tsav0", "DATE", "tsav0"}));
}

TEST_F(Stand, ABadLineInEveryPassIsSkippedAndTheRestRestored) {
  // One line per tag with a text that does not convert to the type of its field. These 11 lines
  // and the two ids refused below make the 13 errors expected.
  const char* fout[] = {"LSAV\tx\t", "TSAV\t1\tveel\t", "ASAV\t2\tmisschien\t", "TELS\t\tdrie\t", "SSEQ\ts\t",
                        "BSAV\t3\t\t\t\tja\t", "DSAV\t1\t2\tz\t", "WSTS\t?\t", "TABA\tt\t", "WSAV\t1\tk\t",
                        "OPSV\tg\t"};
  const char* goed[] = {"LSAV\t7\t", "LSAV\t9\t", "TSAV\t4\t", "ASAV\t21\t", "TELS\t3\t", "SSEQ\t5\t", "BSAV\t12\t",
                        "DSAV\t513\t", "WSTS\t\t12\t", "TABA\t6\t", "WSAV\t\t\tW\t6\t", "OPSV\t2\t",
                        "BSAV\t66\t"};
  std::string inhoud = "DATE\t" + U_basis::GeefDatumTekst() + "\t\r\n";
  for (const char* r : fout) inhoud += std::string(r) + "\r\n";
  for (const char* r : goed) inhoud += std::string(r) + "\r\n";
  // LSAV8 is the last line of the file but is restored directly after LSAV7, because each pass
  // goes through the whole file for its own tag.
  inhoud += "LSAV\t8\t";  // after the good ones, without CR LF
  map.Schrijf("db/save.txt", inhoud);
  map.Schrijf("db/save_oud.txt", "ouder");

  Opnemer o;
  o.weiger = {9, 66};  // the model refuses these (a range error while restoring)
  TStandVerslag v = LeesStand(o);
  EXPECT_EQ(o.log, (std::vector<std::string>{"DATE", "LSAV7", "LSAV8", "tsav0", "TSAV4", "ASAV21", "TELS3", "SSEQ5",
                                              "BSAV12", "DSAV513", "WSTS12", "TABA6", "WSAV6", "OPSV2"}));
  EXPECT_EQ(v.Fouten.size(), 13u);
  // The number is the line's place in the file: the DATE line is 1, and the bad LSAV line follows
  // it.
  EXPECT_NE(v.Fouten[0].find("LSAV-regel 2"), std::string::npos) << v.Fouten[0];
  EXPECT_TRUE(vanger.Bevat("zijn 13 regels overgeslagen"));
  EXPECT_TRUE(vanger.Bevat("save_fout.txt"));
  // Set aside: neither the next start nor /zelfdesave meets it again.
  EXPECT_FALSE(Bestaat("save.txt"));
  EXPECT_FALSE(Bestaat("save_oud.txt"));
  EXPECT_EQ(map.Lees("db/save_fout.txt"), inhoud);
  Opnemer volgende;
  // Asks for the same state again, but both files are gone, so only crash protection is left and
  // nothing is restored.
  LeesStand(volgende, true);
  EXPECT_TRUE(volgende.crash);
  EXPECT_TRUE(volgende.log.empty());
}

TEST_F(Stand, BackupAndSameStateAndCrashProtection) {
  Opnemer zonder;
  EXPECT_FALSE(LeesStand(zonder).Gelezen);
  EXPECT_TRUE(zonder.crash);

  map.Schrijf("db/save.txt", "TABA\t1\t\r\n");
  // When both exist, the backup goes before save.txt, and once read it becomes save_oud.txt.
  map.Schrijf("db/save.bck", "TABA\t2\t\r\n");
  Opnemer terug;
  LeesStand(terug);
  EXPECT_EQ(terug.log.back(), "TABA2");
  EXPECT_FALSE(Bestaat("save.bck"));
  EXPECT_EQ(map.Lees("db/save_oud.txt"), "TABA\t2\t\r\n");

  // /zelfdesave: the operator takes the state of the last start again.
  map.Schrijf("db/save.txt", "TABA\t3\t\r\n");
  vanger.antwoorden = {platform::mrYes};
  Opnemer zelfde;
  LeesStand(zelfde, true);
  EXPECT_TRUE(vanger.Bevat("Gebruik maken van dezelfde stand als de vorige keer?"));
  // TABA2 comes from save_oud.txt, left there by the previous read; save.txt holds TABA3 and is
  // used only after the answer no.
  EXPECT_EQ(zelfde.log.back(), "TABA2");

  map.Schrijf("db/save.txt", "TABA\t3\t\r\n");
  vanger.antwoorden = {platform::mrNo};
  Opnemer anders;
  LeesStand(anders, true);
  EXPECT_EQ(anders.log.back(), "TABA3");
}

TEST_F(Stand, AFailureWhileWritingLeavesThePreviousState) {
  map.Schrijf("db/save.txt", FixtureVanVandaag());
  Opnemer o;
  LeesStand(o);
  const std::string vorige = "TABA\t1\t\r\n";
  for (auto stap : {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven, platform::SchrijfStap::Flushen,
                    platform::SchrijfStap::Hernoemen}) {
    // Put back in each round, before the failure is forced, so that every step starts from the
    // same previous state.
    map.Schrijf("db/save.txt", vorige);
    Terugschrijver t(o);
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfStand(t)) << static_cast<int>(stap);
    EXPECT_TRUE(t.remVerworpen);
    EXPECT_EQ(map.Lees("db/save.txt"), vorige);
    EXPECT_FALSE(Bestaat("save.new"));
    EXPECT_EQ(RecLsav, nullptr);  // the file is closed
  }
  Terugschrijver t(o);
  // Here the source raises, not the file system. The result must be the same, and the text of the
  // exception must reach the operator.
  t.faal = true;
  EXPECT_FALSE(SchrijfStand(t));
  EXPECT_EQ(map.Lees("db/save.txt"), vorige);
  EXPECT_FALSE(Bestaat("save.new"));
  EXPECT_TRUE(vanger.Bevat("blok kapot"));
}

TEST_F(Stand, WriterRulesAndTheFileLayer) {
  OpenSave(1, "save.new", "");
  TFileBsav b;
  b.BlokId = 5;
  // Read back as 0 below, whereas exactly kMaxBlokWachtTijd is kept: the limit itself is still
  // allowed.
  b.WachtTijd = 10000000;  // too long to keep
  SchrijfBsav(b);
  b.WachtTijd = kMaxBlokWachtTijd;
  // Only lines with BlokId 0 carry a HandLok; for block 5 the 7 is dropped and reads back as -1.
  b.HandLok = 7;  // fixed on block lines
  SchrijfBsav(b);
  EXPECT_EQ(b.WachtTijd, kMaxBlokWachtTijd);
  // Had this call taken effect, the lines written so far would not reach save.txt through
  // BevestigSave.
  OpenSave(0, "", "");  // already open: ignored
  EXPECT_TRUE(Bestaat("save.new"));
  BevestigSave();
  EXPECT_EQ(RecBsav, nullptr);
  OpenSave(0, "", "");
  ASSERT_TRUE(LeesBsav());
  EXPECT_EQ(RecBsav->WachtTijd, 0);
  ASSERT_TRUE(LeesBsav());
  EXPECT_EQ(RecBsav->WachtTijd, kMaxBlokWachtTijd);
  EXPECT_EQ(RecBsav->HandLok, -1);
  EXPECT_FALSE(LeesBsav());
  EXPECT_EQ(RecBsav, nullptr);  // closed at the end
  // The read that returned false also closed the file, so one more read is an error and not a
  // second end of file.
  EXPECT_THROW(LeesBsav(), platform::EInOutError);

  // Modus 0 makes a missing file; another Modus refuses it.
  std::remove((db() + "save.txt").c_str());
  EXPECT_THROW(OpenSave(2, "", ""), std::runtime_error);
  OpenSave(0, "", "");
  EXPECT_FALSE(LeesTaba());
  EXPECT_TRUE(Bestaat("save.txt"));
}
