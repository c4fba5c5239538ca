// Field texts of locomotives (speed table, functions, function-control
// entries), train types, function rules, hand controllers, cab cars and the
// log book.
#include "test_veld_hulp.h"
#include "Wissels.h"
#include "u_varia.h"

namespace veld_test {

namespace {

// Checks the texts for locomotives, train types, function rules, hand controllers, cab cars and
// the log book. Records come from the lists that VeldTest fills or are added with Voeg, and tests
// change them in place between questions. The limits MaxFuncties and Stappen are fixture members
// read through hooks at each call, so a test can switch command station or step format midway.
// Function data is packed text: slots, behaviour and flags in one string, which Functie builds
// here.
const char ESC = '\x1B';
// Stands between function items, while ESC stands between the parts of one item.
const char SEP = '\xFF';

// A function item: slot, behaviour, time, follow-up, flags, description, rule, flags 2.
std::string Functie(char Slot, int Gedrag, const std::string& Tijd, const std::string& Vervolg, int Vlaggen,
                    const std::string& Oms, const std::string& Regel = "", const std::string& Vlaggen2 = "0") {
  std::string t(1, Slot);
  // Empty parts get their ESC too, because a part is known only by its position. Slot D below
  // becomes D, 1, 2, empty, 13, Koppeling, empty, 0.
  for (const std::string& v : {std::to_string(Gedrag), Tijd, Vervolg, std::to_string(Vlaggen), Oms, Regel, Vlaggen2})
    t += ESC + v;
  return t;
}

}  // namespace

class VeldLoko : public VeldTest {
 protected:
  // Gives locomotive 7 for calibrated and 8 for decoder steps. The pointer leads to the record in
  // the list itself, so changes last for the rest of the test, and both records must exist.
  u_varfil::TFileLoko* Lok(bool Geijkt) {
    u_varfil::TFileLoko* l = u_varfil::ZoekRecord(Geijkt ? 7 : 8, u_varfil::LijstLoko);
    l->ijksnelheid = Geijkt;
    return l;
  }
};

TEST_F(VeldLoko, CaptionsFollowTheCommandStationAndGroupCaptionsHaveNoValue) {
  // Table and key are found regardless of case.
  EXPECT_EQ(Kop("LOKO", "Naam"), "Omschrijving");
  EXPECT_EQ(Kop("loko", "snelkol1"), "Snelheid");
  u_varia::StapIdIsDecoderSoort = true;
  EXPECT_EQ(Kop("loko", "stapid"), "Soort decoder");
  EXPECT_EQ(Kop("hand", "stapid"), "Decoder soort");
  u_varia::StapIdIsDecoderSoort = false;
  EXPECT_EQ(Kop("loko", "stapid"), "Aantal stappen decoder");
  EXPECT_EQ(Kop("stuu", "stapid"), "Aantal stappen");
  // The old setting is put back by hand below. EXPECT carries on after a failure, so that line is
  // still reached.
  const uint8_t oud = u_varia::IngesteldDigitaalSysteem;
  u_varia::IngesteldDigitaalSysteem = 16;
  EXPECT_EQ(Kop("loko", "ecosid"), "PikoID");
  u_varia::IngesteldDigitaalSysteem = 0;
  EXPECT_EQ(Kop("loko", "ecosid"), "EcosID");
  u_varia::IngesteldDigitaalSysteem = oud;
  // Group captions: a caption, an empty value and no log line.
  EXPECT_EQ(Kop("loko", "funcexcel"), "Functies locomotief/stuurstand");
  EXPECT_EQ(Waarde(Lok(true), "loko", "funcexcel"), "");
  EXPECT_EQ(Waarde(Lok(true), "loko", "lokfexcel"), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldLoko, CalibratedAndDecoderStepLocomotives) {
  u_varfil::TFileLoko* g = Lok(true);
  g->maxsnelvo = 120;
  g->stapid = "14";
  g->loclengte = 1234;
  g->vertragingdec = 2500;
  u_varfil::TFileLoko* d = Lok(false);
  d->minsnlhdvo = 4;
  d->masstop = 9;
  d->vertragingdec = 0;
  // Length is stored in tenths (1234 reads "123.4") and the delay in thousandths (2500 reads
  // "2.5"), with a delay of 0 as "-". The two kinds hide each other's fields: minsnlhdvo is "-"
  // for the calibrated one, maxsnelvo for the other.
  const std::vector<std::tuple<const void*, std::string, std::string>> gevallen = {
      {g, "ijksnelheid", "Geijkte snelheid"}, {d, "ijksnelheid", "Decoderstappen"},
      {g, "maxsnelvo", "120"},                {d, "maxsnelvo", "-"},
      {d, "maxsnelac", "-"},                  {d, "snelheid", "-"},
      {g, "minsnlhdvo", "-"},                 {d, "minsnlhdvo", "4"},
      {d, "masstop", "9"},                    {g, "loclengte", "123.4"},
      {g, "vertragingdec", "2.5"},            {d, "vertragingdec", "-"},
      {g, "stapid", "14 stappen"},            {d, "stapid", ""},
      {g, "typeid", "Intercity"},             {d, "snelkol1", "-"},
      {d, "snelkol2", ""},                    {g, "decnrextra", "-"},
      {g, "ecosid", "0"},                     {g, "info", "-"},
  };
  for (const auto& [rec, sleutel, verwacht] : gevallen) EXPECT_EQ(Waarde(rec, "loko", sleutel), verwacht) << sleutel;
  // The flag decides whether the extra decoder number shows; before, the field read "-". Two Ecos
  // ids are joined with a slash.
  g->decnrextra = true;
  g->DecoderNrExtra = 12;
  g->ecosid = 1001;
  g->EcosIdExtra = 1002;
  EXPECT_EQ(Waarde(g, "loko", "decnrextra"), "12");
  EXPECT_EQ(Waarde(g, "loko", "ecosid"), "1001/1002");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldLoko, SpeedTableFourStepsALineAndColumnsOfFive) {
  u_varfil::TFileLoko* l = Lok(true);
  // Step s sits at index s - 1. Six steps fill one line of four and put two on the next.
  for (int s = 1; s <= 6; ++s) l->snelheid[s - 1] = static_cast<uint16_t>(10 * s);
  EXPECT_EQ(Waarde(l, "loko", "snelheid"), "1 = 10km 2 = 20km 3 = 30km 4 = 40km\n5 = 50km 6 = 60km");
  l->snelheid = {};
  // Steps with speed 0 are left out, and the line breaks after four shown steps, not after step 4:
  // 1, 3, 5 and 7 share a line and 9 starts a new one.
  for (int s : {1, 3, 5, 7, 9}) l->snelheid[s - 1] = static_cast<uint16_t>(s);
  EXPECT_EQ(Waarde(l, "loko", "snelheid"), "1 = 1km 3 = 3km 5 = 5km 7 = 7km\n9 = 9km");
  // The second column of a 14-step format: steps 6 to 10, zeros too.
  EXPECT_EQ(Waarde(l, "loko", "snelkol2"), "6 = 0 km\n7 = 7 km\n8 = 0 km\n9 = 9 km\n10 = 0 km");
  // Column n runs from step 5n - 4 to 5n but stops at the step count: with 14 steps column 3 ends
  // at 14 and column 4 is empty.
  EXPECT_EQ(Waarde(l, "loko", "snelkol3"), "11 = 0 km\n12 = 0 km\n13 = 0 km\n14 = 0 km");
  EXPECT_EQ(Waarde(l, "loko", "snelkol4"), "");
  // A format of more steps than the table holds stops at step 31.
  Stappen = 128;
  // Index 30 is the last step of the table. Column 7 would run from 31 to 35, so it must stop
  // after one line and not read past the array.
  l->snelheid[30] = 31;
  EXPECT_EQ(Waarde(l, "loko", "snelkol7"), "31 = 31 km");
  EXPECT_EQ(Waarde(l, "loko", "snelkol9"), "");
  EXPECT_NE(Waarde(l, "loko", "snelheid").find("31 = 31km"), std::string::npos);
  // "snelkol" itself names no column.
  EXPECT_EQ(Waarde(l, "loko", "snelkol"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees loko aanvullen: snelkol"});
}

TEST_F(VeldLoko, FunctionLinesPerValidSlot) {
  u_varfil::TFileLofu regel;
  regel.id = 40;
  regel.omschrijving = "Rookregel";
  Voeg(u_varfil::LijstLofu, regel);
  u_varfil::TFileLoko* l = Lok(true);
  // Slot D (function 4): behaviour 1, time 2, back side (bits 2-3 = 3), drive.
  // Slot 4 (E1): behaviour 9 (no name), follow-up slot a, shunting on, smoke.
  // Slot b (cab-car function 2): behaviour 2 with rule 40, off while shunting.
  // Slot ']' lies past the slot range and is never shown.
  l->func = Functie('D', 1, "2", "", 1 + 12, "Koppeling") + SEP + Functie('4', 9, "0", "a", 16 + 64, "Rook") + SEP +
            Functie('b', 2, "", "D", 32, "Fluit", "40", "1") + SEP + Functie(']', 2, "", "", 0, "Buiten");
  // Each text has one line per valid slot, so the columns line up even where behaviour 9 leaves an
  // empty line. For slot D the flags are 13: bit 0 gives "Ja" in funcaan and bits 2-3 give
  // "Achterkant". For slot 4 they are 80, where 16 gives "Aan" for shunting and 64 gives smoke.
  // Follow-up "a" reads "S: 1" for the cab car and "D" reads "L: 4" for the locomotive.
  const std::vector<TGeval> gevallen = {
      {"funcoms", "Loc: 4 Koppeling\nLoc: E1 Rook\nStuur: 2 Fluit"},
      {"funcgedrag", "Rijwindow (knop)\n\nAan"},
      {"funcaan", "Ja\nNee\nNee"},
      {"funcvlg", "-\nS: 1\nL: 4"},
      {"funcrang", "-\nAan\nUit"},
      {"funcgeluid", "Nee\nNee\nJa"},
      {"funcrook", "Nee\nJa\nNee"},
      {"funcmotor", "Nee\nNee\nNee"},
      {"functoggle", "Nee\nNee\nNee"},
      {"funcsoort", "-\n-\nRookregel"},
      {"functijd", "2 bekrachting\n-\n-"},
      {"funcontkop", "Achterkant\n-\n-"},
  };
  for (const TGeval& g : gevallen) EXPECT_EQ(Waarde(l, "loko", g.Sleutel), g.Verwacht) << g.Sleutel;
  // A command station of three functions has no function 4; of one function no function 2 either.
  MaxFuncties = 3;
  EXPECT_EQ(Waarde(l, "loko", "funcoms"), "Loc: E1 Rook\nStuur: 2 Fluit");
  MaxFuncties = 1;
  EXPECT_EQ(Waarde(l, "loko", "funcoms"), "Loc: E1 Rook");
  // MaxFuncties is still 1 here, yet slot b gets its name, so this lookup does not apply the
  // limit. Slot 0 has a fixed name without any item; Z has neither and gives an empty text.
  EXPECT_EQ(u_varfillees::GeefFunctieNaam(*l, 'b'), "functie Fluit");
  EXPECT_EQ(u_varfillees::GeefFunctieNaam(*l, '0'), "licht");
  EXPECT_EQ(u_varfillees::GeefFunctieNaam(*l, 'Z'), "");
  // The rule lists where it is used.
  EXPECT_EQ(Waarde(u_varfil::LijstLofu->Records(0), "lofu", "waar"), "Loc A (Stuurstand: 2: \"Fluit\")");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldLoko, FunctionControlEntriesLineUpAndBadCodesReadSafely) {
  u_varfil::TFileLoko* l = Lok(true);
  l->func = Functie('A', 2, "", "", 0, "Fluit");
  u_varfil::TLokfLijst lijst(3);
  // Block 1 coming from block 2: event 1 switches F1 on after 12 s and the
  // light off; event "9" is event 10; a chance; a turnout.
  lijst[0].BlokIdIn = 101;
  lijst[0].BlokIdUit = 102;
  // An item is event, x, slot, action and perhaps a delay character. It is written as a number
  // because the delay is a character code: 105 reads as 12 sec. "0U" has no event of its own and
  // keeps event 1.
  lijst[0].LocFunc = std::string("1xA") + static_cast<char>(105) + "0U,9xAT";
  lijst[0].Geluid = "2x:Toeter$25";
  // Number 12, position 1 for straight on, decoder kind 13.
  lijst[0].Schakel = "3x12:1:13";
  // Every block; event "0" and character 142 are outside the event table;
  // a turnout of decoder kind 40, one without kind, one with a broken number;
  // an item with too few parts.
  lijst[1].LocFunc = std::string("0xAA,") + static_cast<char>(142) + "xAU";
  // Kind 40 reads "-", an empty kind falls back to kind 1, and the number "1a" becomes 0. "4x9:1"
  // lacks its third part and gives no line, so three of the four items remain.
  lijst[1].Schakel = "4x7:2:40,4x8:1:,1x1a:1:3,4x9:1";
  // Block 12 alone, nothing to do.
  lijst[2].BlokIdIn = 104;
  // The extra data holds a pointer to the entries, so lijst must outlive each call that uses it.
  const u_varfillees::TExtra extra{nullptr, &lijst};
  const std::string ev = u_varia::TreinGebeurtenisTeksten[0];
  EXPECT_EQ(Waarde(l, "loko", "lokfactie", extra),
            ev + ": functie Fluit aan na 12 sec\n" + ev + ": licht uit\n" + u_varia::TreinGebeurtenisTeksten[9] +
                ": functie Fluit toggle\n" + u_varia::TreinGebeurtenisTeksten[1] + ": kans 25% Toeter\n" +
                u_varia::TreinGebeurtenisTeksten[2] + ": nummer 12 rechtdoor van " + u_varia::DecoderSoorten[13].Naam +
                "\n?: functie Fluit aan\n?: functie Fluit uit\n" + u_varia::TreinGebeurtenisTeksten[3] +
                ": nummer 7 afbuigend van -\n" + u_varia::TreinGebeurtenisTeksten[3] + ": nummer 8 rechtdoor van " +
                u_varia::DecoderSoorten[1].Naam + "\n" + ev + ": nummer 0 rechtdoor van " +
                u_varia::DecoderSoorten[3].Naam + "\n");
  // The block text is followed by one line break per action, so the next block starts beside its
  // own first action. Both entries have five: three functions, a chance and a turnout, then two
  // functions and three turnouts.
  EXPECT_EQ(Waarde(l, "loko", "lokfblok", extra),
            "Blok 1 komend uit blok 2\n\n\n\n\nIn ieder blok\n\n\n\n\nBlok 12");
  // Without the entries the keys give an empty text.
  EXPECT_EQ(Waarde(l, "loko", "lokfactie"), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldLoko, MissingTrainTypeIsUnsetWithALogLine) {
  // Locomotive 8 refers to type 99, which is not in the list.
  EXPECT_EQ(Waarde(Lok(false), "loko", "typeid"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees loko aanvullen: typeid"});
}

TEST_F(VeldLoko, TrainTypesAndFunctionRules) {
  const auto* t = u_varfil::LijstType->Records(0);
  // Of routes 21, 22 and 99 only 21 shows: 22 has kind L instead of T, and 99 does not exist.
  EXPECT_EQ(Waarde(t, "type", "drgl"), "Route T");
  EXPECT_EQ(Waarde(t, "type", "lokos"), "Loc A");
  EXPECT_EQ(Waarde(t, "type", "netmax"), "255");
  EXPECT_EQ(Waarde(t, "type", "kortlangvt"), "Ja");
  EXPECT_EQ(Kop("type", "drgl"), "Lijst met variabele teinroutes");
  u_varfil::TFileLofu f;
  f.id = 41;
  f.omschrijving = "Regel";
  f.aclo = 77;
  // Unknown rule 77 is skipped without an empty line; as the single aclo above it reads "-".
  f.zetaan = "5,77,6";
  u_varfil::TFileLofu* r = Voeg(u_varfil::LijstLofu, f);
  EXPECT_EQ(Waarde(r, "lofu", "geldig"), "Alle blokken");
  EXPECT_EQ(Waarde(r, "lofu", "blokken"), "");
  EXPECT_EQ(Waarde(r, "lofu", "aclo"), "-");
  EXPECT_EQ(Waarde(r, "lofu", "zetaan"), "Sein veilig\nOverweg dicht");
  // Filling the block list is what turns geldig from all blocks to specified blocks; the stored
  // order is kept.
  r->blokken = "103,101";
  EXPECT_EQ(Waarde(r, "lofu", "geldig"), "Gespecifceerde blokken");
  EXPECT_EQ(Waarde(r, "lofu", "blokken"), "3, 1");
  EXPECT_EQ(Waarde(r, "lofu", "waar"), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(VeldLoko, HandControllersOnDetectorInputs) {
  u_varfil::TFileHand h;
  h.id = 1;
  h.handtype = 3;
  // For handtype 3 the first input is for driving and the second for braking; input 0 means not
  // used.
  h.ingangen = "5,0";
  u_varfil::TFileHand* r = Voeg(u_varfil::LijstHand, h);
  const std::string vijf = u_prcfil::BezetNaarString(5);
  EXPECT_EQ(Waarde(r, "hand", "rijden"), vijf);
  EXPECT_EQ(Waarde(r, "hand", "remmen"), "N.v.t.");
  EXPECT_EQ(Waarde(r, "hand", "shift"), "-");
  EXPECT_EQ(Waarde(r, "hand", "adres"), "-");
  EXPECT_EQ(Waarde(r, "hand", "stapid"), "-");
  EXPECT_EQ(Waarde(r, "hand", "handtype"), "4/5 Bezetmeldingangen");
  // A stored item that is no number reads 0.
  r->ingangen = "5,x";
  EXPECT_EQ(Waarde(r, "hand", "remmen"), "N.v.t.");
  // The inputs are still stored, but another handtype no longer reads them, so rijden becomes "-".
  r->handtype = 0;
  r->f1actie = 5;
  r->vannaar = "103|104";
  r->stapid = "14";
  EXPECT_EQ(Waarde(r, "hand", "rijden"), "-");
  EXPECT_EQ(Waarde(r, "hand", "vannaar"), "3 -> 12");
  EXPECT_EQ(Waarde(r, "hand", "f1actie"), "Start automatisch rijden");
  EXPECT_EQ(Waarde(r, "hand", "stapid"), "14 stappen");
  EXPECT_EQ(Waarde(r, "hand", "kbwgroep"), "-");
  EXPECT_TRUE(Log.empty());
  r->handtype = 7;
  EXPECT_EQ(Waarde(r, "hand", "handtype"), "");
  EXPECT_EQ(Log, std::vector<std::string>{"lees hand aanvullen: handtype"});
}

TEST_F(VeldLoko, CabCarsAndLogBook) {
  u_varfil::TFileStuu s;
  s.id = 2;
  // Index 0 is function 1 and index 15 is function 16; the unset ones between them give no line.
  s.functie[0] = true;
  s.functieoms[0] = "Licht";
  s.functie[15] = true;
  s.functieoms[15] = "Hoorn";
  u_varfil::TFileStuu* r = Voeg(u_varfil::LijstStuu, s);
  EXPECT_EQ(Waarde(r, "stuu", "alleenrijdend"), "-");
  EXPECT_EQ(Waarde(r, "stuu", "richtwanneer"), "-");
  EXPECT_EQ(Waarde(r, "stuu", "marfunc"), "1 = Licht\n16 = Hoorn");
  // With a speed filled in, alleenrijdend turns from "-" to "Nee", and the direction choice now
  // gets a text.
  r->snelheid = 40;
  r->richtwanneer = 2;
  EXPECT_EQ(Waarde(r, "stuu", "alleenrijdend"), "Nee");
  EXPECT_EQ(Waarde(r, "stuu", "richtwanneer"), "Achteruit");
  // A choice outside the known ones reads "Locomotief" here and is not logged, unlike a bad
  // handtype.
  r->richtwanneer = 9;
  EXPECT_EQ(Waarde(r, "stuu", "richtwanneer"), "Locomotief");
  u_varfil::TFileWlbk w;
  w.id = 55;
  w.sortoms = "Wissel 55";
  EXPECT_EQ(Waarde(&w, "wlbk", "objnr"), "-");
  EXPECT_EQ(Waarde(&w, "wlbk", "functiedec"), "-");
  EXPECT_EQ(Waarde(&w, "wlbk", "sortoms"), "Wissel 55");
  EXPECT_EQ(Waarde(&w, "wlbk", "info"), "-");
  Wissels::TSchakelaar object;
  object.LogTekst = "Schakelaar: 55\nDecoder 3";
  // The hook holds object by reference, so it may be called only while this test runs; TearDown
  // resets the hooks. The first line of LogTekst becomes objnr and the second functiedec, both "-"
  // while no object was found.
  u_varfillees::Omgeving().ZoekObject = [&](int n) -> Wissels::TWisselBasis* { return n == 55 ? &object : nullptr; };
  EXPECT_EQ(Waarde(&w, "wlbk", "objnr"), "Schakelaar: 55");
  EXPECT_EQ(Waarde(&w, "wlbk", "functiedec"), "Decoder 3");
  EXPECT_TRUE(Log.empty());
}

}  // namespace veld_test
