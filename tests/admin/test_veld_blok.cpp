// Field texts of the block tables and the digital components.
#include "test_veld_hulp.h"
#include "u_varia.h"

namespace veld_test {

// Checks the texts that field readers give for block and component records: a test fills a record
// in place, asks for a key through Waarde and compares the answer. Block numbers in those texts
// come from the four blocks that VeldTest::SetUp stores, so id 104 reads as 12. Component names
// and ranges also follow global settings in u_varia, which tests change before asking and TearDown
// clears. Readers report a value they have no text for through the TestLog hook into Log, so tests
// expect Log to be empty first and to hold one exact line after a deliberate miss.
class VeldBlok : public VeldTest {
 protected:
  // The three settings are globals that outlive the fixture, so a value left behind would change
  // the texts in the next test. They go to fixed values, not back to what they were before the
  // test.
  void TearDown() override {
    u_varia::DigitaalSysteem = 0;
    u_varia::DinVersie = 0;
    u_varia::BlokSysteem = false;
    VeldTest::TearDown();
  }
};

TEST_F(VeldBlok, DynamicLengthRules) {
  u_varfil::TFileBdyn r;
  r.BlokIdVan = 101;
  r.BlokIdNaar = 103;
  // With dynamisch still false, the fields that depend on it read "-" whatever they hold;
  // dynamisch itself reads "Nee".
  const std::vector<TGeval> gevallen = {{"vannaar", "1->3"}, {"dynamisch", "Nee"},    {"margecm", "-"},
                                        {"combwachttijd", "-"}, {"percdoorrijden", "-"}, {"controle", "-"}};
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&r, "bdyn", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Turning dynamisch on brings the dependent fields to life: 40 becomes "40%", and controle
  // changes from "-" to a real "Nee".
  r.dynamisch = true;
  r.percdoorrijden = 40;
  EXPECT_EQ(Waarde(&r, "bdyn", "percdoorrijden"), "40%");
  EXPECT_EQ(Waarde(&r, "bdyn", "controle"), "Nee");
  EXPECT_TRUE(Log.empty());
  // No block has id 109, so the whole text becomes empty, without even the known block 3, and one
  // log line names the table and key.
  r.BlokIdVan = 109;
  EXPECT_EQ(Waarde(&r, "bdyn", "vannaar"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees bdyn aanvullen: vannaar"});
}

TEST_F(VeldBlok, ExitOrderRulesLineUpPerTarget) {
  u_varfil::TFileBlar r;
  // Commas part the exit block from its rule, and pairs follow each other. In
  // "0|102|5|103|@10|104|7" the 0 gives "Volgorde", then come target and value: 2 with 5, 3 with
  // 10 (the @ is dropped), 12 with 7. The second rule starts with 1, which gives "Kans", and sends
  // block 3 to block 1 with 30.
  r.regels = "101,0|102|5|103|@10|104|7,103,1|101|30";
  // Train type 99 does not exist and drops out without a log line, which leaves only type 3.
  r.types = "99,3";
  // The four rule columns must have equal line counts, since a reader matches them by line. Exit
  // block and kind appear only on the first line of their rule, so two empty lines stand between
  // "1" and "3".
  const std::vector<TGeval> gevallen = {
      {"uitblok", "1\n\n\n3"},
      {"naarblok", "2\n3\n12\n1"},
      {"volgkans", "Volgorde\n\n\nKans"},
      {"waarde", "5\n10\n7\n30"},
      {"types", "Intercity"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&r, "blar", g.Sleutel), g.Verwacht) << g.Sleutel;
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldBlok, BlockPropertiesCorrectionsAndDynamicSpeed) {
  u_varfil::TFileBlav r;
  r.omschrijving = "Perron";
  r.btypid = 4;
  // A correction for a locomotive from block 3; one for a type with a broken
  // distance whose two directions read alike; a deleted type; no who; general.
  r.doorrijden = "L7*103|55|30|2|1.5,T3|1x|0|1|1,T99|1|1|1|1,|1|1|1|1,X|10|10|1|1";
  // Positions in acloid and aclomax belong together. Rule 77 does not exist and -1 means none, so
  // both positions vanish from both columns, and 5 with 40 and 6 with 60 stay side by side.
  r.acloid = {5, 77, -1, 6};
  r.aclomax = {40, 50, 999, 60};
  // Distances are stored in tenths: 55 reads "5.5 cm" and 30 reads "3 cm". The broken "1x" counts
  // as 0, which equals the distance for the other direction, so that entry reads "alle richtingen"
  // and its second column "N.v.t". Of the five corrections three remain, in each of the four
  // columns.
  const std::vector<TGeval> gevallen = {
      {"omschrijving", "Blok: Perron"},
      {"btypid", "Station"},
      {"voorrangsindi", "N.v.t."},
      {"maxsnlhddec", "Minimum snelheid"},
      {"leerremmen", "Ja"},
      {"hardtelang", "Nee"},
      {"doorrijdenactie", "uit 3\nalle richtingen\nalle richtingen"},
      {"doorrijdenoms", "Loc: Loc A\nTyp: Intercity\nAlgemeen"},
      {"doorrijdentijdvoor", "5.5 cm / 2 sec\n0 cm / 1 sec\n1 cm / 1 sec"},
      {"doorrijdentijdacht", "3 cm / 1.5 sec\nN.v.t\nN.v.t"},
      {"acloid", "Sein veilig\nOverweg dicht"},
      {"aclomax", "40\n60"},
      {"acloidoptvrijetijd", "-"},
      {"info", "-"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&r, "blav", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Unknown block type 77 and choice 7 have fallback words of their own here, so they leave no log
  // line. Four times -1 leaves no rule to show, which gives "-".
  r.btypid = 77;
  r.acloid = {-1, -1, -1, -1};
  r.maxsnlhddec = 7;
  EXPECT_EQ(Waarde(&r, "blav", "btypid"), "Onbekend!");
  EXPECT_EQ(Waarde(&r, "blav", "acloid"), "-");
  EXPECT_EQ(Waarde(&r, "blav", "maxsnlhddec"), "Onbekend");
  // The expected caption holds é as the single byte E9, so captions are Latin-1 and not UTF-8. Kop
  // passes no record, so a caption must be found without one.
  EXPECT_EQ(Kop("blav", "claimbijeen"), "Slechts \xE9\xE9n vervolg blok: claim dat blok");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldBlok, BlockTypesAndTrainTypePerBlockType) {
  u_varfil::TFileBtyp t;
  // A maximum of 999 on its own does not count as a speed setting: it reads "-" and overrule stays
  // "Nee".
  t.maxsnlhd = 999;
  t.maxsnlhddec = 5;
  const std::vector<TGeval> btyp = {{"maxsnlhd", "-"},      {"gemsnlhd", "-"},      {"minsnlhd", "-"},
                                    {"overrule", "Nee"},    {"voorrangnasec", "-"}, {"maxsnlhddec", "Maximum"},
                                    {"acloid", "-"}};
  for (const TGeval& g : btyp) EXPECT_EQ(Waarde(&t, "btyp", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Once minsnlhd and vrijetijd are filled, overrule reads "Ja" and the other speeds show their
  // stored numbers, 999 and 0, where they read "-" before.
  t.minsnlhd = 20;
  t.vrijetijd = 5;
  EXPECT_EQ(Waarde(&t, "btyp", "overrule"), "Ja");
  EXPECT_EQ(Waarde(&t, "btyp", "maxsnlhd"), "999");
  EXPECT_EQ(Waarde(&t, "btyp", "gemsnlhd"), "0");
  EXPECT_EQ(Waarde(&t, "btyp", "vrijetijd"), "5");

  u_varfil::TFileBttt b;
  b.TypeID = 3;
  b.btypid = 5;  // an open-line block type
  // This speed is stored but must stay hidden: for an open-line type the waiting time, stop chance
  // and speeds read "-" and overrule stays "Nee".
  b.minsnelheid = 30;
  const std::vector<TGeval> bttt = {{"typeid", "Intercity"},  {"btypid", "Vrije baan"}, {"wtmin", "-"},
                                    {"stopkans", "-"},        {"overrule", "Nee"},      {"minsnelheid", "-"},
                                    {"gemsnelheid", "-"},     {"maxsnelheid", "-"},     {"maxstap", "Maximum snelheid"}};
  for (const TGeval& g : bttt) EXPECT_EQ(Waarde(&b, "bttt", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Type 4 is not an open line, so the same record now shows its 30. The waiting time of 15 is
  // never set here and comes from the record's defaults.
  b.btypid = 4;
  b.gemsnelheid = 50;
  EXPECT_EQ(Waarde(&b, "bttt", "wtmin"), "15");
  EXPECT_EQ(Waarde(&b, "bttt", "minsnelheid"), "30");
  EXPECT_TRUE(Log.empty());
  // A missing block type logs only for btypid itself; wtmax falls back to "-" in silence, so the
  // log holds a single line.
  b.btypid = 77;
  EXPECT_EQ(Waarde(&b, "bttt", "btypid"), "");
  EXPECT_EQ(Waarde(&b, "bttt", "wtmax"), "-");
  EXPECT_EQ(Log, std::vector<std::string>{"lees bttt aanvullen: btypid"});
}

TEST_F(VeldBlok, ComponentKindNames) {
  struct TRij {
    std::string Soort;
    int Systeem, Dinamo;
    std::string Naam;
  };
  // The same code can have several names: DRM is an RM51 at version 29 and a PM32 at 30, and WL2
  // has a name only under system 4. A code without a name comes back unchanged, as with XYZ.
  const std::vector<TRij> rijen = {
      {"B", 0, 0, "Bezetmelder"},
      {"BLC", 0, 0, "Bezetmelder(s)"},
      {"DRM", 0, 29, "RM51 (aansturen 128 magneet)"},
      {"DRM", 0, 30, "PM32 (aansturen 32 magneet)"},
      {"DBL", 0, 30, "RM-H inlezen 128 schakelaars"},
      {"DBS", 0, 0, u_varia::DecoderSoorten[9].Naam},
      {"HS", 0, 0, "HSI88 (Littfinski)"},
      {"WM", 0, 0, "Wisseldecoder(s)"},
      {"WMS", 0, 0, "Wisseldecoder (Massoth)"},
      {"DOM16", 0, 0, "DINAMO digitale output (16 uitgangen)"},
      {"WL2", 4, 0, "Lenz wisseldecoder (2 uitgangen)"},
      {"WL2", 0, 0, "WL2"},
      {"XYZ", 0, 0, "XYZ"},
  };
  for (const TRij& r : rijen) {
    // Both settings are written for each row, so the 4 of the first WL2 row cannot reach the
    // second.
    u_varia::DigitaalSysteem = static_cast<uint8_t>(r.Systeem);
    u_varia::DinVersie = r.Dinamo;
    EXPECT_EQ(u_varfillees::GeefOnderdeelSoortNaam(r.Soort), r.Naam) << r.Soort;
  }
}

TEST_F(VeldBlok, ComponentRangesCountsAndAddresses) {
  // Serie goes into EersteNr, which holds a series number and not the first output; the reader
  // works out the range from it.
  auto deel = [](const std::string& Soort, int Serie, int Adres = 5) {
    u_varfil::TFileBztm r;
    r.Soort = Soort;
    r.EersteNr = static_cast<uint16_t>(Serie);
    r.Nummer = static_cast<uint16_t>(Adres);
    return r;
  };
  // Series 2 of 16 outputs starts at (2 - 1) * 16 + 1 = 17 and ends at 32.
  u_varfil::TFileBztm dom = deel("DOM16", 2);
  u_varfil::TFileBztm bl = deel("BL", 1);
  bl.Lenz16 = true;
  u_varfil::TFileBztm wp = deel("WP", 1);
  wp.par63via = "O";
  wp.DecSerie = 3;
  // Address 0 reads "-" for this kind, while the range of 256 does not depend on it.
  u_varfil::TFileBztm dbs = deel("DBS", 1, 0);
  u_varfil::TFileBztm we = deel("WE", 1);
  u_varfil::TFileBztm wo = deel("WO", 1);
  // A count of 0 stands for the full range of the command station, so the text adds that range: up
  // to 324 for WO under system 12, and for WE 2048 under system 10 but 256 under system 0.
  wo.Aantal = 0;
  u_varfil::TFileBztm hs = deel("HS", 1, 3);
  hs.hsim = 2;
  u_varfil::TFileBztm b = deel("B", 1);
  struct TRij {
    // Points at the locals above, so the records must stay alive while the rows are used.
    const u_varfil::TFileBztm* R;
    int Systeem;
    std::string Sleutel, Verwacht;
  };
  const std::vector<TRij> rijen = {
      {&dom, 0, "eerstenr", "17 -> 32"},
      {&dom, 0, "soort", "DINAMO digitale output (16 uitgangen)"},
      {&bl, 0, "eerstenr", "1 -> 16"},
      {&wp, 0, "adres", "5 (= Adres OM32/OC32)"},
      {&wp, 0, "par63via", "OM32/OC32"},
      {&wp, 0, "decserie", "3"},
      {&wp, 0, "eerstenr", "1 -> 63"},
      {&dbs, 0, "adres", "-"},
      {&dbs, 0, "eerstenr", "1 -> 256"},
      {&we, 10, "aantal", "0 ==> nrs: 1 t/m 2048"},
      {&we, 0, "aantal", "0 ==> nrs: 1 t/m 256"},
      {&wo, 12, "aantal", "0 ==> nrs: 1 t/m 324"},
      {&we, 0, "eerstenr", "-"},
      {&we, 0, "adres", "-"},
      {&hs, 0, "adres", "3 (= Commpoort)"},
      {&hs, 0, "hsi-m", "2"},
      {&b, 0, "hsi-m", "-"},
      {&b, 0, "kanallesbezet", "Ja"},
      {&b, 0, "aantal", "-"},
  };
  for (const TRij& r : rijen) {
    u_varia::DigitaalSysteem = static_cast<uint8_t>(r.Systeem);
    EXPECT_EQ(Waarde(r.R, "bztm", r.Sleutel), r.Verwacht) << r.R->Soort << " " << r.Sleutel;
  }
  // DinVersie is still 0 here, and without a matching version there is no range. At 30 a series
  // holds 32 numbers, so series 2 runs from (2 - 1) * 32 + 1 = 33 to 64.
  u_varfil::TFileBztm drm = deel("DRM", 2);
  EXPECT_EQ(Waarde(&drm, "bztm", "eerstenr"), "-");
  u_varia::DinVersie = 30;
  EXPECT_EQ(Waarde(&drm, "bztm", "eerstenr"), "33 -> 64");
  EXPECT_EQ(Waarde(&drm, "bztm", "adres"), "5");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldBlok, CrossingsMeasurementPointsAndChecks) {
  u_varfil::TFileKpnt k;
  k.blokid1 = 101;
  k.blokid3 = 103;
  k.acloiduit = 77;
  // Each part has four marks, one per block field, then numbers of three digits. "j-j-" picks
  // blokid1 and blokid3; 005, 010 and the last 003 become red/orange, green and rest, and the zero
  // between them is left out. The empty part gives no line, "0x5" loses its times but keeps block
  // 3, and the part without marks vanishes.
  k.regelsmacro = "j-j-005010000003||--j-0x5|----000000000000";
  EXPECT_EQ(Waarde(&k, "kpnt", "regelsmacro"),
            "B1 (= blok 1) B3 (= blok 3) Rood/Oranje:   5 Groen:  10 Rust:   3\nB3 (= blok 3)");
  EXPECT_EQ(Waarde(&k, "kpnt", "blokid1"), "1");
  EXPECT_EQ(Waarde(&k, "kpnt", "blokid2"), "-");
  EXPECT_EQ(Waarde(&k, "kpnt", "acloiduit"), "-");
  EXPECT_EQ(Waarde(&k, "kpnt", "tijduitgeel"), "-");
  // The yellow time shows only next to an existing rule: 77 was unknown and gave "-", while 6
  // exists.
  k.acloiduit = 6;
  k.tijduitgeel = 4;
  EXPECT_EQ(Waarde(&k, "kpnt", "tijduitgeel"), "4");

  u_varfil::TFileLmet m;
  m.findloc = "103";
  m.huidigblok = 2;
  const std::vector<TGeval> lmet = {{"findlocblok", "3"},      {"findlocvannaar", "-"},   {"huidigblok", "Ja"},
                                    {"snelmeet", "N.v.t."},    {"lengtesnel", "-"},       {"maxtreinlengte", "N.v.t"},
                                    {"meldlanger", "-"},       {"actief", "Ja"}};
  for (const TGeval& g : lmet) EXPECT_EQ(Waarde(&m, "lmet", g.Sleutel), g.Verwacht) << g.Sleutel;
  // A list of from|to pairs fills findlocvannaar and leaves findlocblok at "-", the reverse of the
  // single id above. The 5 has no bar and is dropped.
  m.findloc = "101|102,103|104,5";
  m.maxtreinlengte = 80;
  EXPECT_EQ(Waarde(&m, "lmet", "findlocblok"), "-");
  EXPECT_EQ(Waarde(&m, "lmet", "findlocvannaar"), "1>2, 3>12");
  EXPECT_EQ(Waarde(&m, "lmet", "meldlanger"), "Nee");

  u_varfil::TFileCont c;
  // Blocks keep their stored order and are not sorted: 12 comes before 1.
  c.blokken = "104,101";
  c.meldstil = 30;
  EXPECT_EQ(Waarde(&c, "cont", "blokken"), "12, 1");
  EXPECT_EQ(Waarde(&c, "cont", "tijdstat"), "N.v.t.");
  EXPECT_EQ(Waarde(&c, "cont", "meldstil"), "30 sec");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldBlok, BlockGroups) {
  u_varfil::TFileOpst o;
  const std::vector<TGeval> zonder = {{"vertraag", "-"},       {"hccmblokkaart", "-"},      {"hccmblok", "-"},
                                      {"combstop", "-"},       {"geenvertrekvan", "N.v.t"}, {"inrijden", "-"},
                                      {"maakplaats", "-"},     {"vertrek", "-"},            {"acloid", "N.v.t."},
                                      {"vrijervertrek", "-"},  {"maxbzt", "-"},             {"blokken", ""}};
  for (const TGeval& g : zonder) EXPECT_EQ(Waarde(&o, "opst", g.Sleutel), g.Verwacht) << g.Sleutel;
  u_varia::BlokSysteem = true;
  o.enkeletrein = true;
  o.hccmblokkaart = 2;
  // The second entry names decoder kind 40, past the table.
  o.hccmblok = "101,1|12|*,104,40|3|";
  o.inrijden = "103";
  o.maakplaats = 7;
  o.vertrekobv = 1;
  o.vertrektelf = 9;
  o.vertraag = 4;
  // In "101,1|12|*" the parts are block, decoder kind, address and a star that adds "(fout
  // aangesloten)". Kind 40 reads "-" but keeps its address 3, so a bad kind does not lose the
  // entry.
  const std::vector<TGeval> met = {
      {"hccmblok", "1, " + u_varia::DecoderSoorten[1].Naam + " adres = 12 (fout aangesloten)\n12, - adres = 3"},
      {"hccmblokkaart", "2"},
      {"vertraag", "4 sec"},
      {"combstop", "Nee"},
      {"inrijden", "3"},
      {"maakplaats", "N.v.t."},
      {"vertrek", "Telfunctie"},
      {"vertrektelf", "Rondjes"},
      {"vertrekobv", "Minst gereden afstand"},
      {"acloplaats", "N.v.t."},
  };
  for (const TGeval& g : met) EXPECT_EQ(Waarde(&o, "opst", g.Sleutel), g.Verwacht) << g.Sleutel;
  EXPECT_TRUE(Log.empty());
  // Choice 5 has no text, so the value is emptied and logged.
  o.wanneermee = 5;
  EXPECT_EQ(Waarde(&o, "opst", "wanneermee"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees opst aanvullen: wanneermee"});
}

TEST_F(VeldBlok, StationTracksKeypadsPanelsAndGhostTexts) {
  u_varfil::TFileSpst s;
  s.blok1 = 101;
  s.blok2 = 104;
  // Pairs of blocks and counts alternate: 101|102 has 2 and 103|104 has 1, which gives three
  // columns of two lines each.
  s.stopverboden = "101|102,2,103|104,1";
  s.snelheidbep = 2;
  s.snelheidkm = 40;
  const std::vector<TGeval> spst = {{"omschrijving", "Van blok 1 naar blok 12"},
                                    {"stopverbodenblk1", "1\n3"},
                                    {"stopverbodenblk2", "2\n12"},
                                    {"stopverbodenaant", "2\n1"},
                                    {"snelheidwan", "-"},
                                    {"snelheidkm", "40"},
                                    {"getrokken1", "Niet doorrijden"}};
  for (const TGeval& g : spst) EXPECT_EQ(Waarde(&s, "spst", g.Sleutel), g.Verwacht) << g.Sleutel;

  u_varfil::TFileStrt k;
  k.vannaar = "102|103";
  // The key cijf3 reads index 3, so the digit in the key is the array index with no shift.
  k.cijf[3] = 7;
  EXPECT_EQ(Waarde(&k, "strt", "vannaar"), "2 -> 3");
  EXPECT_EQ(Waarde(&k, "strt", "test"), "N.v.t.");
  EXPECT_EQ(Waarde(&k, "strt", "vlgnr"), "N.v.t.");
  EXPECT_EQ(Waarde(&k, "strt", "cijf3"), u_prcfil::BezetNaarString(7));
  EXPECT_EQ(Kop("strt", "cijf9"), "Cijfer 9");

  u_varfil::TFileTabl t;
  // Only 101|102 forms a pair; 103 has no bar and adds nothing. Below, route 99 does not exist and
  // is skipped as well.
  t.blokkenuit = "101|102,103";
  t.treinroute = "21,99";
  const std::vector<TGeval> tabl = {{"bztpunt", "Lijst"},          {"blokkenuit", "2 uit 1"}, {"treinroute", "Route T"},
                                    {"resettijd", "N.v.t"},        {"blokken", "N.v.t"},      {"bediening", "2 knops bediening"}};
  for (const TGeval& g : tabl) EXPECT_EQ(Waarde(&t, "tabl", g.Sleutel), g.Verwacht) << g.Sleutel;

  u_varfil::TFileSpkb p;
  p.bztpunt = 12;
  p.oms2 = "Achter";
  EXPECT_EQ(Waarde(&p, "spkb", "bztpunt"), u_prcfil::BezetNaarString(12));
  EXPECT_EQ(Waarde(&p, "spkb", "oms2"), "Achter");
  EXPECT_TRUE(Log.empty());
  // Asked last, because the log must stay empty through all four tables before this choice without
  // a text adds its line.
  s.getrokken2 = 3;
  EXPECT_EQ(Waarde(&s, "spst", "getrokken2"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees spst aanvullen: getrokken2"});
}

}  // namespace veld_test
