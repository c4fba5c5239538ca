// The entry of the field texts (codes and keys in any case, captions, the
// log line of a missing text) and the texts of logical actions, special
// actions, sequences, signal aspects, signals and counter functions.
#include "test_veld_hulp.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"

namespace veld_test {

class VeldSein : public VeldTest {
 protected:
  // Changes the kind of record 5 in the list itself and returns a pointer to it, so a later call
  // also changes what an earlier pointer shows. Tests that fill in other fields work on a copy.
  // The record has to be in the list, as the pointer is used unchecked.
  u_varfil::TFileAclo* Logisch(int Soort) {
    u_varfil::TFileAclo* r = u_varfil::ZoekRecord(5, u_varfil::LijstAclo);
    r->actie = static_cast<uint8_t>(Soort);
    return r;
  }
};

TEST_F(VeldSein, EntryMatchesWithoutCaseAndLogsMissingTexts) {
  // Kind 12 is enough here: the test is about how code and key are looked up, not about the
  // fields.
  u_varfil::TFileAclo* l = Logisch(12);
  EXPECT_EQ(Waarde(l, "ACLO", "Omschrijving"), "Sein veilig");
  EXPECT_EQ(Kop("Aclo", "ACTIE"), "Wanneer waar");
  EXPECT_EQ(Waarde(l, "aclo", "actie"), u_varrdn::LogischeActieTeksten[12]);
  // Unknown keys and codes: no caption and no line; with a record "" and a line.
  EXPECT_EQ(Kop("aclo", "bestaatniet"), "");
  EXPECT_EQ(Kop("xxxx", "omschrijving"), "");
  EXPECT_TRUE(Log.empty());
  EXPECT_EQ(Waarde(l, "aclo", "BestaatNiet"), "");
  EXPECT_EQ(Waarde(l, "XXXX", "Omschrijving"), "");
  // The log has code and key in lower case, however they were asked for. The earlier calls to Kop
  // with unknown names have added nothing.
  EXPECT_EQ(Log, (std::vector<std::string>{"lees aclo aanvullen: bestaatniet", "lees xxxx aanvullen: omschrijving"}));
  // Keys that head a group of columns have a caption and an empty value.
  Log.clear();
  u_varfil::TFileBtyp* b = u_varfil::LijstBtyp->Records(0);
  // A default record will do, because a heading key has no value to read from it.
  u_varfil::TFileOpst o;
  EXPECT_EQ(Kop("btyp", "dynsnel"), "Dynamische snelheid");
  EXPECT_EQ(Kop("opst", "leegrijden"), "Sporen leegrijden");
  EXPECT_EQ(Waarde(b, "btyp", "dynsnel"), "");
  EXPECT_EQ(Waarde(&o, "opst", "leegrijden"), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldSein, LogicalActionsByConditionKind) {
  struct TRij {
    int Soort;
    // Sets the fields a row needs on its own copy of the record; the kind is already in place by
    // then.
    std::function<void(u_varfil::TFileAclo&)> Zet;
    std::string Sleutel, Verwacht;
  };
  // For rows where the kind alone decides the text.
  auto niets = [](u_varfil::TFileAclo&) {};
  const std::vector<TRij> rijen = {
      {12, niets, "locomotief", "-"},
      {33, niets, "locomotief", "-"},
      {3, [](auto& r) { r.locomotief = "7,99,8"; }, "locomotief", "Loc A\nOnbekend!\nLoc B"},
      {10, [](auto& r) { r.treintype = "3,98"; }, "treintype", "Intercity\nOnbekend!"},
      {12, [](auto& r) { r.treintype = "3"; }, "treintype", "-"},
      {12, [](auto& r) { r.blok = "104,101"; }, "blok", "12, 1"},
      {5, niets, "blok", "-"},
      {5, [](auto& r) { r.blokvan = 101; r.bloknaar = 103; }, "blokvannaar", "1 -> 3"},
      {59, [](auto& r) { r.soortcorr = 1; r.telfcorr = 7; }, "telfcorr", "-"},
      {59, [](auto& r) { r.soortcorr = 0; r.telfcorr = 7; }, "telfcorr", "7"},
      {59, [](auto& r) { r.soortcorr = 2; r.telf3 = 9; }, "telf3", "Rondjes"},
      {59, [](auto& r) { r.soortcorr = 0; r.telf3 = 9; }, "telf3", "-"},
      {59, [](auto& r) { r.soortcorr = 5; }, "soortcorr", "-"},
      {59, [](auto& r) { r.soortcorr = 1; }, "soortcorr", "Positief"},
      {59, [](auto& r) { r.telf2 = 98; }, "telf2", "Onbekend!"},
      {40, [](auto& r) { r.telf = 9; }, "telf", "Rondjes"},
      {12, [](auto& r) { r.telf = 9; }, "telf", "-"},
      {58, [](auto& r) { r.tabl = 3; }, "tabl", "Onbekend!"},
      {0, [](auto& r) { r.groep = -1; }, "groep", "Geen"},
      {0, [](auto& r) { r.groep = 4; }, "groep", "4"},
      {0, [](auto& r) { r.startwaarde = 255; }, "startwaarde", "-"},
      {0, [](auto& r) { r.startwaarde = 2; }, "startwaarde", "Waar (laden database)"},
      {0, [](auto& r) { r.inverteer = true; }, "inverteer", "Ja"},
      {48, [](auto& r) { r.andor = "5,I,77,N,6,"; }, "andor", "Sein veilig (geinverteerd!)\nOnbekend!\nOverweg dicht"},
      {12, [](auto& r) { r.andor = "5,I"; }, "andor", "-"},
      {50, [](auto& r) { r.bztpunt = "5,x"; }, "bztpunt",
       u_prcfil::BezetNaarString(5) + ", " + u_prcfil::BezetNaarString(0)},
      // A kind past the names table.
      {61, niets, "actie", "-"},
      {255, niets, "actie", "-"},
  };
  for (const TRij& rij : rijen) {
    // Takes a fresh copy per row after setting the kind, so fields set by one row cannot leak into
    // the next.
    u_varfil::TFileAclo r = *Logisch(rij.Soort);
    rij.Zet(r);
    EXPECT_EQ(Waarde(&r, "aclo", rij.Sleutel), rij.Verwacht) << rij.Soort << " " << rij.Sleutel;
  }
  // "-" and "Onbekend!" are ordinary answers; only a text that cannot be given is logged.
  EXPECT_TRUE(Log.empty());
  // Lists that are empty where they must hold something: unset.
  u_varfil::TFileAclo r = *Logisch(3);
  EXPECT_EQ(Waarde(&r, "aclo", "locomotief"), "");
  r.actie = 50;
  EXPECT_EQ(Waarde(&r, "aclo", "bztpunt"), "");
  EXPECT_EQ(Log, (std::vector<std::string>{"lees aclo aanvullen: locomotief", "lees aclo aanvullen: bztpunt"}));
}

TEST_F(VeldSein, SpecialActionsByConditionAndActionKind) {
  struct TRij {
    // Fills a default record; unlike in the test above, the kinds are set here too.
    std::function<void(u_varfil::TFileActi&)> Zet;
    std::string Sleutel, Verwacht;
  };
  // Makes a setter for the condition kind and the action kind. The inner lambda copies both
  // numbers, because it is kept in the table after this call has returned.
  auto soort = [](int Conditie, int Actie) {
    return [=](u_varfil::TFileActi& r) {
      r.actiesoort = static_cast<uint8_t>(Conditie);
      // The action kind is signed, so the row with -1 really stores -1; the condition kind above
      // is unsigned.
      r.aansturing = static_cast<int8_t>(Actie);
    };
  };
  // Joins two setters into one that runs a first and then b on the same record. Both are copied,
  // as the temporaries passed in are gone by the time the row is used.
  auto en = [](auto a, auto b) {
    return [=](u_varfil::TFileActi& r) {
      a(r);
      b(r);
    };
  };
  // Times are in milliseconds and shown in seconds without needless zeros: 2500 gives 2.5, 1000
  // gives 1. In lokfunc the position is the function number, so " J N" means 2 on and 4 off. The
  // crossing text has four series, then the delay and three options, split by bars: "||||10" has
  // only a delay of 10. In bezetmelders an L marks a logical action, so "5,L6,L77,L5" holds
  // detector 5 and actions 6 and 5; 77 has no record and is left out.
  const std::vector<TRij> rijen = {
      {soort(0, 17), "vertraag", "-"},
      {en(soort(0, 17), [](auto& r) { r.interval = 2500; }), "interval", "2.5"},
      {en(soort(0, 1), [](auto& r) { r.vertraag = 1500; }), "vertraag", "1.5"},
      {soort(0, 1), "interval", "-"},
      {en(soort(0, 22), [](auto& r) { r.interval = 1000; }), "interval", "1"},
      {soort(0, 14), "kraanid", "-"},
      {soort(0, 14), "kraanmacro", "-"},
      {soort(0, 14), "kraanafsluiten", "-"},
      {en(soort(0, 14), [](auto& r) { r.kraanid = 1; r.kraanmacro = "M1"; }), "kraanid", "Goliath"},
      {en(soort(0, 14), [](auto& r) { r.kraanid = 1; r.kraanmacro = "M1"; }), "kraanmacro", "M1"},
      {en(soort(0, 14), [](auto& r) { r.kraanid = 40; }), "kraanid", "-"},
      {en(soort(0, 23), [](auto& r) { r.lokfunc = " J N"; }), "lokfunc", "2 aan, 4 uit"},
      {en(soort(0, 23), [](auto& r) { r.lokfunc = ""; }), "lokfunc", ""},
      {soort(0, 22), "lokfunc", "-"},
      {en(soort(0, 23), [](auto& r) { r.lokrichting = "A"; r.loklicht = "x"; }), "lokrichting", "Achteruit"},
      {en(soort(0, 23), [](auto& r) { r.loklicht = "x"; }), "loklicht", "-"},
      {en(soort(0, 23), [](auto& r) { r.loksnelheid = -1; }), "loksnelheid", "N.v.t."},
      {[](auto& r) { r.overweg = "||||10"; }, "overweg", "\nVertraging: 10 sec"},
      {[](auto& r) { r.overweg = "5,101~102|7~8||6|3|h|f|2"; }, "overweg",
       "Serie: 1: " + u_prcfil::BezetNaarString(5) + ", richting(en): 2 uit 1\nSerie: 4: " +
           u_prcfil::BezetNaarString(6) +
           "\nVertraging: 3 sec\nHiaat tussen bezetmelders is toegestaan (behalve eerste twee)\nEerste bezetmelder "
           "doet niet mee bij controle \"gesloten\"\nSluit overweg: alleen controle eerste twee bezetmeldpunten"},
      {[](auto& r) { r.overweg = ""; }, "overweg", ""},
      // A decoder kind outside the table.
      {en(soort(0, 0), [](auto& r) { r.functype = -1; }), "functype", "-"},
      {en(soort(0, 0), [](auto& r) { r.functype = 40; }), "functype", "-"},
      {en(soort(0, 3), [](auto& r) { r.functype = 2; }), "functype", u_varia::DecoderSoorten[2].Naam},
      {en(soort(0, 0), [](auto& r) { r.functijd = 0; }), "functijd", "default"},
      {en(soort(0, 0), [](auto& r) { r.adres = 12; }), "adres", "12"},
      {soort(0, 2), "adres", "-"},
      {soort(0, 41), "aansturing", ""},
      {soort(0, -1), "aansturing", "-"},
      {soort(0, 5), "aansturing", u_varrdn::TActiObject::SoortNamen[5]},
      {soort(9, 5), "actiesoort", "Onbekend"},
      {en(soort(5, 1), [](auto& r) { r.tijdensnoodstop = -1; }), "tijdensnoodstop", "??"},
      {en(soort(5, 1), [](auto& r) { r.tijdensnoodstop = 2; }), "tijdensnoodstop", "Alleen tijdens noodstop"},
      {soort(0, 1), "tijdensnoodstop", "-"},
      {[](auto& r) { r.bezetmelders = "5,L6,L77"; }, "bezetmelders", u_prcfil::BezetNaarString(5)},
      {[](auto& r) { r.bezetmelders = "5,L6,L77,L5"; }, "logischeacties", "Overweg dicht\nSein veilig"},
      {soort(6, 1), "aantlog", "1"},
      {soort(1, 1), "aantlog", ""},
      {[](auto& r) { r.tijdstipmodel = "10:00,12:30"; }, "tijdstipmodel", "10:00, 12:30"},
      // Sound: the kinds of the editor too (11 plays a file).
      {en(soort(0, 11), [](auto& r) { r.sound = "a.wav"; }), "sound", "a.wav"},
      {en(soort(0, 11), [](auto& r) { r.sound = "a.wav"; }), "sndkns", "100"},
      {en(soort(0, 3), [](auto& r) { r.sound = ""; }), "sound", "-"},
      {en(soort(0, 1), [](auto& r) { r.sound = "a.wav"; }), "sound", "-"},
      {en(soort(0, 3), [](auto& r) { r.sndherhaal = true; }), "sndherhaal", "Ja"},
      {en(soort(0, 13), [](auto& r) { r.aclozet = 2; }), "sndherhaal", "-"},
      {en(soort(0, 15), [](auto& r) { r.nietnaar = ""; }), "nietnaar", "N.v.t."},
      {en(soort(0, 15), [](auto& r) { r.nietnaar = "103,101"; }), "nietnaar", "3, 1"},
      {en(soort(0, 15), [](auto& r) { r.blokid = 104; }), "blokid", "12"},
      {en(soort(0, 6), [](auto& r) { r.blokid = -1; }), "blokid", "-"},
      {en(soort(0, 32), [](auto& r) { r.blokid = 102; }), "blokid", "2"},
      {en(soort(0, 16), [](auto& r) { r.vannaar = "101|104"; }), "vannaar", "1 -> 12"},
      {en(soort(0, 24), [](auto& r) { r.lokoid = 99; }), "lokoid", "Onbekend!"},
      {en(soort(0, 40), [](auto& r) { r.lokoid = 7; }), "lokoid", "Loc A"},
      {en(soort(0, 6), [](auto& r) { r.TypeID = 3; }), "typeid", "Intercity"},
      {en(soort(0, 22), [](auto& r) { r.dvheid = 4; }), "dvheid", "Onbekend!"},
      {en(soort(0, 7), [](auto& r) { r.handid = 4; }), "handid", "Onbekend!"},
      {en(soort(0, 1), [](auto& r) { r.acloid = 6; r.aclozet = 1; }), "aclozet", "Andersom"},
      {en(soort(0, 1), [](auto& r) { r.acloid = 6; r.aclozet = 9; }), "aclozet", "-"},
      {en(soort(0, 1), [](auto& r) { r.acloid = 0; }), "acloid", "-"},
      {en(soort(0, 29), [](auto& r) { r.stoplokos = "8,99,7"; }), "stoplokos", "Loc B\nLoc A"},
      {en(soort(0, 29), [](auto& r) { r.stoptypes = "3"; }), "stoptypes", "Intercity"},
      {soort(0, 31), "stoplocopstel", "-"},
  };
  // Runs by index so that a failure can name its row, counted from 0; many rows share the same
  // key.
  for (size_t i = 0; i < rijen.size(); ++i) {
    // A new record per row, so what a row does not set has its default value.
    u_varfil::TFileActi r;
    rijen[i].Zet(r);
    EXPECT_EQ(Waarde(&r, "acti", rijen[i].Sleutel), rijen[i].Verwacht) << "rij " << i << " " << rijen[i].Sleutel;
  }
  // Empty texts in this table, such as lokfunc without content or an action kind past the names,
  // are valid answers and leave no log line.
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldSein, SequenceStepsInTheCFormat) {
  u_varfil::TFileLseq s;
  s.acloid_in1 = 6;
  // There is no action 77, so this input stands for a deleted one.
  s.acloid_in2 = 77;
  // A step of a deleted action, an empty step, a time that is no number.
  s.sequens = "5\x1BW\x1B" "1500|77\x1BN\x1B" "2400||6\x1BT\x1B" "1x";
  // A bar separates the steps, and 0x1B the action, the letter and the time in milliseconds:
  // action 5, W, 1500 becomes "1.5 (W): Sein veilig". The deleted action 77 keeps its line with
  // "-", the empty step between two bars gives no line, and "1x" counts as 0.
  EXPECT_EQ(Waarde(&s, "lseq", "sequens"), "1.5 (W): Sein veilig\n2.4 (N): -\n0.0 (T): Overweg dicht");
  EXPECT_EQ(Waarde(&s, "lseq", "acloid_in1"), "Overweg dicht");
  EXPECT_EQ(Waarde(&s, "lseq", "acloid_in2"), "-");
  EXPECT_EQ(Waarde(&s, "lseq", "aclo_waar2"), "Ja");
  // The literal is cut after \x1B because a hex escape takes in all hex digits that follow, here
  // the nines. The time does not fit in 32 bits; 99999999.999 seconds is rounded to one decimal as
  // 100000000.0.
  s.sequens = "5\x1BW\x1B" "99999999999";
  EXPECT_EQ(Waarde(&s, "lseq", "sequens"), "100000000.0 (W): Sein veilig");
  // A sequence without steps is allowed: it gives an empty text and no log line.
  s.sequens.clear();
  EXPECT_EQ(Waarde(&s, "lseq", "sequens"), "");
  EXPECT_EQ(Kop("lseq", "acloid_in2"), "of bij");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldSein, AspectsShowOnlyTheirSystemsKeys) {
  u_varfil::TFileSeBe b;
  b.id = 30;
  b.oms = "Geel";
  // System 3 is the one whose keys start with belg; this aspect is referred to by id 30 further
  // on.
  b.typestelsel = 3;
  // The returned record supplies the expected name below, so the test does not spell out how a
  // name is built.
  const u_varfil::TFileSeBe* geel = Voeg(u_varfil::LijstSebe, b);
  u_varfil::TFileSeBe r;
  r.oms = "Hp0";
  r.typestelsel = 1;
  // With this flag on, both other German keys give "-", whatever their value. Once it is off, the
  // same value 5 gives the texts for not applicable.
  r.duitssh1 = true;
  r.duitshp = 5;
  r.duitsvr = 5;
  EXPECT_EQ(Waarde(&r, "sebe", "duitshp"), "-");
  EXPECT_EQ(Waarde(&r, "sebe", "duitsvr"), "-");
  r.duitssh1 = false;
  // The two texts differ in their final full stop, and the comparison is exact.
  EXPECT_EQ(Waarde(&r, "sebe", "duitshp"), "n.v.t");
  EXPECT_EQ(Waarde(&r, "sebe", "duitsvr"), "n.v.t.");
  r.duitshp = 2;
  EXPECT_EQ(Waarde(&r, "sebe", "duitshp"), "Hp2");
  EXPECT_EQ(Waarde(&r, "sebe", "typestelsel"), "Duitsland");
  // The record is of system 1 here, so the keys of the other systems give "-".
  EXPECT_EQ(Waarde(&r, "sebe", "nietbeveiligd"), "-");
  EXPECT_EQ(Waarde(&r, "sebe", "belgsebeid"), "-");
  EXPECT_EQ(Waarde(&r, "sebe", "oms"), u_prcfil::GeefSeinStandNaam(&r));
  r.typestelsel = 3;
  // Three cases side by side: -1 means no aspect, 30 is the one added above, and 31 has no record.
  r.belgsebeid = -1;
  r.belgsebeidkeper = 30;
  r.belgsebeidkopsp = 31;
  EXPECT_EQ(Waarde(&r, "sebe", "belgsebeid"), "n.v.t.");
  EXPECT_EQ(Waarde(&r, "sebe", "belgsebeidkeper"), u_prcfil::GeefSeinStandNaam(geel));
  EXPECT_EQ(Waarde(&r, "sebe", "belgsebeidkopsp"), "Onbekend!");
  // duitshp still holds 2, but the record now belongs to another system, so the value no longer
  // shows.
  EXPECT_EQ(Waarde(&r, "sebe", "duitshp"), "-");
  r.typestelsel = 5;
  // The quotation marks are part of the expected name.
  EXPECT_EQ(Waarde(&r, "sebe", "typestelsel"), "\"Nederlands armseinstelsel\"");
  // Both numbers lie past their tables. The texts differ: one ends in an exclamation mark, the
  // other does not.
  r.typestelsel = 9;
  r.betekenis = 7;
  EXPECT_EQ(Waarde(&r, "sebe", "typestelsel"), "Onbekend!");
  EXPECT_EQ(Waarde(&r, "sebe", "betekenis"), "Onbekend");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldSein, SignalSlotsGiveALinePerSlotInUse) {
  u_varfil::TFileSeBe b;
  b.id = 30;
  b.oms = "Rood";
  const u_varfil::TFileSeBe* rood = Voeg(u_varfil::LijstSebe, b);
  u_varfil::TFileSein s;
  s.aansturing = 3;
  // Only slots 0 and 3 get an aspect, and these count as in use. Every per-slot key below
  // therefore gives two lines, and slots 1 and 2 give none.
  s.seinbeeld[0] = 30;
  // No aspect has id 31; the slot still counts as in use and shows as unknown.
  s.seinbeeld[3] = 31;
  // This is the index of one slot, not a set of bits: slot 3 gets the star and slot 0 a space.
  s.baanont = 3;
  s.vorig[3] = 30;
  s.snelheidbeperkt[0] = 40;
  s.vrijebaan[3] = true;
  const std::string r = u_prcfil::GeefSeinStandNaam(rood);
  // In each pair of lines the first is slot 0 and the second slot 3. So vorig, set only for slot
  // 3, starts with "-", and the speed limit, set only for slot 0, ends with 0.
  const std::vector<TGeval> gevallen = {
      {"baanont", " \n*"},     {"seinbeeld", r + "\nOnbekend!"}, {"vorig", "-\n" + r},
      {"snelheidbeperkt", "40\n0"}, {"vrijebaan", "-\nNiet geldig"}, {"aansturing", "3 adressen"},
      {"seinstelsel", "-"},   {"netwerkid", "0"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&s, "sein", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Control kind 6 has no text of its own and gives "-", while signal system 6 does have a name.
  s.aansturing = 6;
  s.seinstelsel = 6;
  EXPECT_EQ(Waarde(&s, "sein", "aansturing"), "-");
  EXPECT_EQ(Waarde(&s, "sein", "seinstelsel"), "Verkeerslichten");
  // Without any slot in use there are no lines, and that is not logged as a missing text.
  u_varfil::TFileSein leeg;
  EXPECT_EQ(Waarde(&leeg, "sein", "seinbeeld"), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldSein, CounterFunctionRowsAndValueSources) {
  // A default record first: nearly every key has a text for not filled in, and the empty list of
  // results gives "".
  u_varfil::TFileTelf t;
  EXPECT_EQ(Waarde(&t, "telf", "optie"), "-");
  EXPECT_EQ(Waarde(&t, "telf", "telfid"), "-");
  EXPECT_EQ(Waarde(&t, "telf", "resultacloid"), "");
  EXPECT_EQ(Waarde(&t, "telf", "waardebepcor"), "-");
  EXPECT_EQ(Waarde(&t, "telf", "waardebewerk"), "-");
  EXPECT_EQ(Waarde(&t, "telf", "bloksel"), "-");
  EXPECT_EQ(Waarde(&t, "telf", "tellengte"), "alle treinen");
  // Row 1 adds counter 9, row 3 an unknown operation with a deleted counter,
  // row 4 multiplies by 3 with no counter.
  t.optie = {1, 0, 7, 3};
  // A row counts when its operation is not 0, so row 2 drops out of all columns and each column
  // keeps three lines that belong together. Row 3 has an operation without a sign, which leaves an
  // empty line and not a missing one.
  t.telfid = {9, 0, 98, 0};
  // A value of 0 shows as "-", so the lines read "-", "-2" and "3".
  t.waarde = {0, 0, -2, 3};
  // These three lists belong together by index. Action 77 does not exist, so its condition "< 2"
  // disappears along with it, leaving ">= 1" and "= 3".
  t.resultacloid = {5, 77, 6};
  t.resultwanneer = {">=", "<", "="};
  t.resultwaarde = {1, 2, 3};
  // The order of the list is kept, so action 6 comes before 5; the deleted 77 is skipped.
  t.acloidplus = "6,77,5";
  t.waardebep = 8;
  t.waardebepcor = -3;
  // Length code 2 takes the centimetres from the next field, giving ">= 120 cm"; the default
  // record above showed all trains.
  t.tellengte = 2;
  t.tellengtecm = 120;
  const std::vector<TGeval> gevallen = {
      {"optie", "+\n\n*"},
      {"telfid", "Rondjes\n!!! Onbekend !!!\n-"},
      {"waarde", "-\n-2\n3"},
      {"resultwanneer", ">= 1\n= 3"},
      {"resultacloid", "Sein veilig\nOverweg dicht"},
      {"acloidplus", "Overweg dicht\nSein veilig"},
      {"waardebep", "Blokken met rijdende trein"},
      {"waardebepcor", "-3"},
      {"tellengte", ">= 120 cm"},
      {"bloksel", "Handmatig opgeven"},
      {"groep", "Geen"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(&t, "telf", g.Sleutel), g.Verwacht) << g.Sleutel;
  // Block ids are shown by name in the order given: 104 is block 12 and 102 is block 2.
  t.blokken = "104,102";
  EXPECT_EQ(Waarde(&t, "telf", "blokken"), "12, 2");
  // A source past the table has a text of its own and is not logged.
  t.waardebep = 99;
  EXPECT_EQ(Waarde(&t, "telf", "waardebep"), "???");
  EXPECT_TRUE(Log.empty());
  // Unset: a length code past the table, selection without blocks.
  t.tellengte = 3;
  EXPECT_EQ(Waarde(&t, "telf", "tellengte"), "");
  // Source 7 needs a list of blocks, so an empty one is a missing text here.
  t.waardebep = 7;
  t.blokken.clear();
  EXPECT_EQ(Waarde(&t, "telf", "blokken"), "");
  // The log was still empty just before, so these two lines come from the last two lookups, in
  // that order.
  EXPECT_EQ(Log, (std::vector<std::string>{"lees telf aanvullen: tellengte", "lees telf aanvullen: blokken"}));
}

}  // namespace veld_test
