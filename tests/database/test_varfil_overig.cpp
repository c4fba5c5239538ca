// The signal, action, logic, hand-controller, route and block-group tables of
// "zord.dba": full lines come back byte for byte, older lines are converted
// once while reading, and the setting lines SPKM and BZOM.
#include <gtest/gtest.h>

#include "varfil_hulp.h"

using namespace u_varfil;
using platform::SchrijfStap;

namespace {

// Exercises loading and saving by writing a small database text, loading it, and comparing record
// fields and the resulting file with literal values. A test hands CR LF lines to Open, finds
// records by number or text key, and calls a Schrijf function, which puts the saved line at the
// end of the file, where Laatste picks it up. Closing and loading again shows whether a converted
// value stays as it is. Record lists, station settings and the logbook hook are globals shared
// with the reading code, so they must be set before the call that uses them.
const std::string ESC = "\x1b", FS = "\x1c";

// A line of the file: every field followed by a TAB.
std::string Regel(const std::vector<std::string>& velden) {
  // The TAB also follows the last field, so {"WLBK0", "b"} gives "WLBK0\tb\t". The writers end
  // their lines in the same way, which the byte comparison depends on.
  std::string s;
  for (const auto& v : velden) s += v + "\t";
  return s;
}

// Field n (from 1) of a line.
std::string Veld(const std::string& regel, int n) {
  // Skips n - 1 TABs and cuts up to the next one. For "SEIN2\tb\t0\t" and n = 3, pos goes 0, 6, 8
  // and the result is "0". Field 1 is the tag with its number. The line must hold at least n TABs.
  size_t pos = 0;
  for (int i = 1; i < n; ++i) pos = regel.find('\t', pos) + 1;
  return regel.substr(pos, regel.find('\t', pos) - pos);
}

class Overig : public testhulp::DatabaseTest {
 protected:
  // The text must be on disk before Laad, which fills the lists from it.
  void Open(const std::string& inhoud) {
    Schrijf(inhoud);
    Laad();
  }
  // Cuts the file at CR LF and leaves those two bytes out. The loop steps by eind + 2, so it
  // relies on CR LF behind the last line too. An empty file gives an empty vector.
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    std::string s = Bestand();
    size_t pos = 0;
    while (pos < s.size()) {
      size_t eind = s.find("\r\n", pos);
      uit.push_back(s.substr(pos, eind - pos));
      pos = eind + 2;
    }
    return uit;
  }
  // Gives the line of the record saved last, because a save moves the line to the end. The file
  // must hold at least one line.
  std::string Laatste() const { return Regels().back(); }
};

// Builds a SEIN line of 70 fields. The five arrays of twelve are stored in two parts: elements 0
// to 7 of each in fields 9 to 48, then elements 8 to 11 of each in fields 49 to 68. Element 8 of
// seinbeeld is therefore field 49, not field 17. Field 6 is the format mark; its 1 keeps
// aansturing from being converted.
std::vector<std::string> SeinVelden() {
  std::vector<std::string> v{"SEIN5", "Hoofdsein" + ESC + "x", "3", "2", "TRUE", "1", "4", "TRUE"};
  for (int n = 0; n < 8; ++n) v.push_back(std::to_string(n + 1));
  for (int n = 0; n < 8; ++n) v.push_back("P" + std::to_string(n));
  for (int n = 0; n < 8; ++n) v.push_back(std::to_string(10 + n));
  for (int n = 0; n < 8; ++n) v.push_back(std::to_string(20 + n));
  for (int n = 0; n < 8; ++n) v.push_back(n % 2 ? "TRUE" : "FALSE");
  for (int n = 8; n < 12; ++n) v.push_back(std::to_string(n + 1));
  for (int n = 8; n < 12; ++n) v.push_back("P" + std::to_string(n));
  for (int n = 8; n < 12; ++n) v.push_back(std::to_string(10 + n));
  for (int n = 8; n < 12; ++n) v.push_back(std::to_string(20 + n));
  for (int n = 8; n < 12; ++n) v.push_back(n % 2 ? "TRUE" : "FALSE");
  v.push_back("3");
  v.push_back("TRUE");
  return v;
}

// Builds a TELF line of 81 fields. The first result row takes fields 12 to 14, groep sits behind
// it in field 15, and rows 2 to 10 follow in fields 16 to 42, so the rows are not one unbroken
// block.
std::vector<std::string> TelfVelden() {
  std::vector<std::string> v{"TELF6", "Teller", "-3", "TRUE", "30", "TRUE", "4", "TRUE", "1,2", "3", "9",
                             "11",    "=",      "1"};
  v.push_back("2");  // groep
  for (int rij = 2; rij <= 10; ++rij) {
    // Row 10 gives 20, which the test finds back as resultacloid[9], since rows count from 1 and
    // the array from 0.
    v.push_back(std::to_string(10 + rij));
    v.push_back(rij % 2 ? "<" : "<=");
    v.push_back(std::to_string(rij));
  }
  for (const char* s : {"5,6", "7", "16", "-2", "* 2", "1,2,3", "2", "120", "3"}) v.push_back(s);
  for (int n = 0; n < 10; ++n) v.push_back(std::to_string(n % 5));
  for (int n = 0; n < 10; ++n) v.push_back(std::to_string(100 + n));
  // The last ten fields are waarde, running from 0 down to -900, so negative numbers make the trip
  // as well.
  for (int n = 0; n < 10; ++n) v.push_back(std::to_string(-n * 100));
  return v;
}

// Full lines of every tag, every field away from its default and the control
// characters inside texts: read, saved, the line comes back unchanged.
std::vector<std::string> VolleRegels() {
  // The order is fixed: the round-trip test saves by position, v[0] for SEBE up to v[16] for SPKB,
  // so a new tag needs a matching call there. The lines of converted tags carry their marks, such
  // as the 1 in field 19 of ACTI and in field 7 of LSEQ; without them loading would change the
  // values and the bytes would differ.
  return {
      Regel({"SEBE3", "Hp1" + ESC + FS + "\xff", "1", "2", "TRUE", "1", "2", "TRUE", "uitleg", "TRUE", "TRUE", "N9BRO",
             "4", "5", "TRUE", "6", "TRUE", "TRUE", "7", "8", "TRUE"}),
      Regel(SeinVelden()),
      Regel({"ACTI4", "actie" + ESC, "2", "300", "3", "12,L4", "1500", "13", "snd.wav", "50", "7", "1,2|3~4|||5|h|f|2",
             "**:30m,12:00p", "2", "3", "250", "4", "1000", "1", "9", "1", "2", "macro", "FALSE", "TRUE", "3|4", "TRUE",
             "2", "5", "TRUE", "TRUE", "12", "JN J", "V", "A", "5,6", "TRUE", "1,2", "3", "1", "8", "TRUE", "B3,17"}),
      Regel({"ACLO5", "Log" + ESC, "TRUE", "-1", "5", "7", "9", "-1", "TRUE", "3I,4N", "2", "0", "12", "3", "8", "H1.2",
             "3", "4", "basis", "5", "=", "6", "7", "1,2", "8", "1"}),
      Regel({"LSEQ6", "Seq", "1", "2", "TRUE", "5" + ESC + "W" + ESC + "1500|6" + ESC + "T" + ESC + "0", "1", "3",
             "FALSE", "FALSE"}),
      Regel(TelfVelden()),
      Regel({"TABL7", "Tab", "1", "3,4", "3|4,5|6", "2", "12", "1,2", "9", "7,8"}),
      Regel({"STRT8", "Start", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "3|4", "2"}),
      Regel({"HAND9", "Hand", "3", "FALSE", "3", "2", "-1", "2", "5", "TRUE", "11,12,13,14,15", "3|4", "LN28", "77"}),
      Regel({"HATR10", "Route", "1" + FS + "Links" + ESC + "2" + FS + "Rechts" + ESC + "3" + FS + "Stop", "3|4", "TRUE",
             "a.wav", "b.wav", "FALSE"}),
      Regel({"DVHE11", "Vast", "3", "2", "FALSE", "1,2", "FALSE", "4", "TRUE", "5", "2", "TRUE", "4|5,6", "TRUE", "7",
             "8", "TRUE", "9", "TRUE", "TRUE", "TRUE", "1", "TRUE", "W1", "6", "FALSE", "TRUE", "FALSE"}),
      Regel({"DRGL12", "Var", "T", "4", "TRUE", "1,2", "3", "4", "1|2|3", "4|5", "6", "7|8", "TRUE", "K,*,1|2;B,3", "",
             "1|2|3", "3", "5", "6|7", "1", "TRUE", "TRUE", "120", "TRUE", "4,5", "1", "TRUE", "9"}),
      Regel({"OPST13", "Groep", "1,2,3", "TRUE", "TRUE", "1", "1,0|5|*", "TRUE", "3", "10", "4", "TRUE", "3", "0", "TRUE",
             "50", "5", "6", "1", "4", "7", "8", "9", "2", "1", "2", "30", "TRUE", "10", "11", "12"}),
      Regel({"SPST14", "1", "2", "1", "30", "FALSE", "FALSE", "2", "1|2,3", "4", "5", "2", "60", "1"}),
      Regel({"BTTT3|5", "3", "5", "20", "70", "90", "6", "100", "10", "1", "0", "50"}),
      Regel({"WLBK0", "b"}),
      Regel({"SPKB15", "een" + ESC, "17", "twee" + FS}),
  };
}

TEST_F(Overig, FullLinesOfEveryTagRoundTripByteForByte) {
  std::string inhoud;
  for (const auto& r : VolleRegels()) inhoud += r + "\r\n";
  Open(inhoud);
  EXPECT_TRUE(vanger_->berichten.empty());  // nothing passed over

  // An ASSERT leaves just the function it stands in. Inside this lambda a failed save therefore
  // ends the check of one tag, while the following tags are still tried. The trace shows the first
  // six characters of the line, enough to tell which tag failed.
  auto bewaar = [&](const std::string& verwacht, auto schrijf) {
    SCOPED_TRACE(verwacht.substr(0, 6));
    ASSERT_TRUE(schrijf());
    EXPECT_EQ(Laatste(), verwacht);
  };
  auto v = VolleRegels();
  bewaar(v[0], [] { return SchrijfSebe(ZoekRecord(3, LijstSebe), ""); });
  bewaar(v[1], [] { return SchrijfSein(ZoekRecord(5, LijstSein)); });
  bewaar(v[2], [] { return SchrijfActi(ZoekRecord(4, LijstActi)); });
  bewaar(v[3], [] { return SchrijfAclo(ZoekRecord(5, LijstAclo)); });
  bewaar(v[4], [] { return SchrijfLseq(ZoekRecord(6, LijstLseq)); });
  bewaar(v[5], [] { return SchrijfTelf(ZoekRecord(6, LijstTelf)); });
  bewaar(v[6], [] { return SchrijfTabl(ZoekRecord(7, LijstTabl)); });
  bewaar(v[7], [] { return SchrijfStrt(ZoekRecord(8, LijstStrt)); });
  bewaar(v[8], [] { return SchrijfHand(ZoekRecord(9, LijstHand)); });
  bewaar(v[9], [] { return SchrijfHatr(ZoekRecord(10, LijstHatr)); });
  bewaar(v[10], [] { return SchrijfDvhe(ZoekRecord(11, LijstDvhe)); });
  bewaar(v[11], [] { return SchrijfDrgl(ZoekRecord(12, LijstDrgl)); });
  bewaar(v[12], [] { return SchrijfOpst(ZoekRecord(13, LijstOpst)); });
  bewaar(v[13], [] { return SchrijfSpst(ZoekRecord(14, LijstSpst)); });
  // BTTT records have a text key of two numbers, so they are found with ZoekSleutel instead of
  // ZoekRecord.
  bewaar(v[14], [] { return SchrijfBttt(ZoekSleutel("3|5", LijstBttt)); });
  // Number 0 is a valid key here, unlike a negative one.
  bewaar(v[15], [] { return SchrijfWlbk(ZoekRecord(0, LijstWlbk)); });
  bewaar(v[16], [] { return SchrijfSpkb(ZoekRecord(15, LijstSpkb), "lijst"); });
  // A save that added a line without taking the old one out would pass the checks on the last line
  // but fail on this count.
  EXPECT_EQ(Regels().size(), v.size());

  // Values reached the right fields.
  const TFileSein* s = ZoekRecord(5, LijstSein);
  // Equal bytes alone would not reveal two fields swapped in both reader and writer, so some
  // values are also checked in the record itself.
  EXPECT_EQ(s->aansturing, 2);
  EXPECT_EQ(s->seinbeeld[11], 12);
  EXPECT_EQ(s->plaatje[8], "P8");
  EXPECT_EQ(s->vorig[0], 10);
  EXPECT_TRUE(s->vrijebaan[11]);
  // The text starts with "1" followed by FS, so position 1 shows that the separators are kept as
  // they are in the file.
  EXPECT_EQ(ZoekRecord(10, LijstHatr)->punten.find(FS), 1u);
  const TFileTelf* t = ZoekRecord(6, LijstTelf);
  EXPECT_EQ(t->groep, 2);
  EXPECT_EQ(t->resultacloid[9], 20);
  EXPECT_EQ(t->waarde[9], -900);
  EXPECT_EQ(t->huidig, 4);
  EXPECT_TRUE(t->bijwerken);
  // The stored line holds no such text; it is filled in while reading.
  EXPECT_EQ(ZoekRecord(0, LijstWlbk)->sortoms, "Algemeen");
  // This is the list text handed to SchrijfSpkb above, not a field of the record.
  EXPECT_EQ(LijstSpkb->Strings(0), "lijst");
  EXPECT_EQ(LijstSebe->Strings(0), "(?) Hp1" + ESC + FS + "\xff");
}

TEST_F(Overig, ShortLinesTakeTheDefaultsOfEveryTable) {
  // The lines break off early: SEIN1 has 6 fields and TELF1 has 11, just before its first result
  // row. What lies behind the break has to come from the defaults.
  Open("SEIN1\tkort\t\t0\t\t1\t\r\n"
       "ACTI1\ta\t1\t5\t0\t\t0\t0\t\t70\t-1\t\t\r\n"
       "TELF1\tt\t0\tFALSE\t10\tFALSE\t3\tFALSE\t\t\t-1\t\r\n"
       "TABL1\tp\t\r\nHAND1\th\t1\tTRUE\t0\t0\t\r\nDVHE1\td\t0\t0\tTRUE\t\t\r\nDRGL1\tr\t\r\n"
       "HATR1\tm\tpunten\tvn\t\r\nSEBE1\tb\t0\t1\t\r\nSTRT1\ts\t\r\nSPST1\t\r\n");
  const TFileSein* s = ZoekRecord(1, LijstSein);
  // Elements 8 to 11 belong to the second part of the SEIN line, which this short line does not
  // reach.
  for (size_t n = 8; n < 12; ++n) {
    EXPECT_EQ(s->seinbeeld[n], 0);
    EXPECT_EQ(s->plaatje[n], "N2BRO");
    EXPECT_EQ(s->vorig[n], -1);
    EXPECT_EQ(s->snelheidbeperkt[n], 0);
    EXPECT_FALSE(s->vrijebaan[n]);
  }
  EXPECT_EQ(s->seinstelsel, 255);
  EXPECT_FALSE(s->isvertakking);

  const TFileActi* a = ZoekRecord(1, LijstActi);
  EXPECT_TRUE(a->actief);
  EXPECT_EQ(a->aantlog, 1);
  EXPECT_EQ(a->dvheid, 1);
  // Comes from field 10 of the line and is no default, so reading does use the fields that are
  // there.
  EXPECT_EQ(a->sndkns, 70);
  EXPECT_EQ(a->lokrichting, " ");
  EXPECT_EQ(a->loklicht, " ");
  // A braced list in a for loop needs one type for its elements, hence the casts of the members
  // that are not int32_t.
  for (int32_t w : {a->handid, a->lokoid, a->TypeID, int32_t(a->kraanid), int32_t(a->loksnelheid),
                    int32_t(a->tijdensnoodstop), a->opstid})
    EXPECT_EQ(w, -1);

  const TFileTelf* t = ZoekRecord(1, LijstTelf);
  for (size_t n = 0; n < 10; ++n) {
    EXPECT_EQ(t->resultacloid[n], -1);
    EXPECT_EQ(t->resultwanneer[n], ">=");
    EXPECT_EQ(t->resultwaarde[n], 5);
    EXPECT_EQ(t->optie[n], 0);
  }
  EXPECT_EQ(t->groep, -1);
  EXPECT_EQ(t->huidig, 3);
  EXPECT_FALSE(t->bijwerken);

  EXPECT_EQ(ZoekRecord(1, LijstTabl)->bediening, 2);
  EXPECT_EQ(ZoekRecord(1, LijstTabl)->resettijd, 1);
  const TFileHand* h = ZoekRecord(1, LijstHand);
  EXPECT_EQ(h->kbwgroep, 1);
  EXPECT_EQ(h->f1actie, 0);
  EXPECT_FALSE(h->kbwdrukricht);
  EXPECT_EQ(h->ecosid, 0);
  const TFileDvhe* d = ZoekRecord(1, LijstDvhe);
  EXPECT_TRUE(d->actief);
  EXPECT_TRUE(d->ophefclaim);
  EXPECT_EQ(d->aclo, -1);
  EXPECT_EQ(d->eersteblok, 0);
  EXPECT_EQ(d->aantalstappen, 0);
  EXPECT_TRUE(d->blokken.empty());
  const TFileDrgl* r = ZoekRecord(1, LijstDrgl);
  // The defaults differ by table and even by field: here a letter, in other fields -1, 0 or an
  // empty text. A change to one of them alters the meaning of short lines already on disk.
  EXPECT_EQ(r->soort, "L");
  EXPECT_EQ(r->bestblok, -1);
  EXPECT_EQ(r->lengteblok, -1);
  EXPECT_TRUE(r->stopverbod.empty() && r->gecomb.empty() && r->lokos.empty());
  EXPECT_FALSE(ZoekRecord(1, LijstHatr)->vrij);
  EXPECT_TRUE(ZoekRecord(1, LijstHatr)->verwijderhandregelaar);
  const TFileSeBe* b = ZoekRecord(1, LijstSebe);
  EXPECT_EQ(b->duitshp, -1);
  EXPECT_EQ(b->duitsvr, -1);
  EXPECT_EQ(ZoekRecord(1, LijstStrt)->vlgnr, 0);
  const TFileSpst* p = ZoekRecord(1, LijstSpst);
  EXPECT_TRUE(p->stopverbod && p->geendubbelestop);
  EXPECT_EQ(p->snelheidwan, -1);

  // Defaults are written back as such.
  ASSERT_TRUE(SchrijfSebe(ZoekRecord(1, LijstSebe), "(N) b"));
  EXPECT_EQ(Laatste().substr(0, 18), "SEBE1\tb\t0\t1\tFALSE\t");
  // An unset number is written out as -1 rather than as an empty field.
  EXPECT_NE(Laatste().find("FALSE\t-1\t-1\tFALSE\t"), std::string::npos);
}

TEST_F(Overig, OlderSignalAndActionLinesAreConvertedOnce) {
  // SEIN1 and SEIN2 end before the mark in field 6, and SEIN3 has 0 there; both count as the older
  // form. In ACTI4 the 13 TABs put the 1 in field 19, its mark. In ACTI5 the 34 TABs put the x in
  // field 40, where a number belongs.
  Open("SEIN1\ta\t0\t3\tFALSE\t\r\nSEIN2\tb\t0\t0\tFALSE\t\r\nSEIN3\tc\t0\t2\tFALSE\t0\r\n"
       "ACTI1\tnood\t1\t5\t2\t\t0\t4\t\r\nACTI2\ttijd\t1\t5\t4\t\t0\t0\t\r\nACTI3\teen\t1\t5\t1\t\r\n"
       "ACTI4\tnieuw\t1\t5\t4\t" + std::string(13, '\t') + "1\t\r\n"
       "ACTI5\tnood\t1\t5\t0\t" + std::string(34, '\t') + "x\t\r\n"
       "SEBE1\ta\t0\t1\tFALSE\t0\t0\tFALSE\t\tFALSE\tFALSE\tAB\t\r\nSEBE2\tb\t0\t1\tFALSE\t0\t0\tFALSE\t\tFALSE\tFALSE\tABC\t\r\n");
  // The old values 3, 0 and 2 become 0, 1 and 3: one higher, with 3 going round to 0.
  EXPECT_EQ(ZoekRecord(1, LijstSein)->aansturing, 0);
  EXPECT_EQ(ZoekRecord(2, LijstSein)->aansturing, 1);
  EXPECT_EQ(ZoekRecord(3, LijstSein)->aansturing, 3);
  // Old kind 2 becomes kind 0 with aansturing 8, old kind 4 becomes 3, and kind 1 stays 1.
  EXPECT_EQ(ZoekRecord(1, LijstActi)->actiesoort, 0);
  EXPECT_EQ(ZoekRecord(1, LijstActi)->aansturing, 8);
  EXPECT_EQ(ZoekRecord(2, LijstActi)->actiesoort, 3);
  EXPECT_EQ(ZoekRecord(3, LijstActi)->actiesoort, 1);
  EXPECT_EQ(ZoekRecord(4, LijstActi)->actiesoort, 4);  // marked as present numbering
  // Text in a numeric field gives the default here and does not cost the whole line.
  EXPECT_EQ(ZoekRecord(5, LijstActi)->tijdensnoodstop, -1);
  // A picture name of two characters is dropped, while one of three is kept.
  EXPECT_TRUE(ZoekRecord(1, LijstSebe)->defpict.empty());
  EXPECT_EQ(ZoekRecord(2, LijstSebe)->defpict, "ABC");

  // Written again with the format mark, and read again without a second conversion.
  ASSERT_TRUE(SchrijfSein(ZoekRecord(2, LijstSein)));
  ASSERT_TRUE(SchrijfActi(ZoekRecord(2, LijstActi)));
  auto r = Regels();
  // The SEIN line was saved first and the ACTI line went behind it, so SEIN2 is now the last but
  // one. The 1 in its sixth field is the mark.
  EXPECT_EQ(r[r.size() - 2].substr(0, 21), "SEIN2\tb\t0\t1\tFALSE\t1\t0");
  EXPECT_EQ(Veld(r.back(), 5), "3");
  EXPECT_EQ(Veld(r.back(), 19), "1");
  // Closing first makes the values come from the file again. Without the marks, the stored 1 of
  // SEIN2 would turn into 2 on this second reading.
  SluitAlleFiles();
  Laad();
  EXPECT_EQ(ZoekRecord(2, LijstSein)->aansturing, 1);
  EXPECT_EQ(ZoekRecord(2, LijstActi)->actiesoort, 3);
}

TEST_F(Overig, ShadowStationBlockCardsPast127KeepTheirAddress) {
  Open("OPST1\tg\t1,2,3\tFALSE\tFALSE\t0\t\tTRUE\t128\t0\t\r\n"
       "OPST2\th\t1,2,3\tFALSE\tFALSE\t0\t\tTRUE\t255\t0\t\r\n");
  // Both addresses lie above 127; held in a signed byte, 128 would turn into -128 and 255 into -1,
  // which elsewhere in these tables means unset.
  EXPECT_EQ(ZoekRecord(1, LijstOpst)->hccmblokkaart, 128);
  EXPECT_EQ(ZoekRecord(2, LijstOpst)->hccmblokkaart, 255);
  ASSERT_TRUE(SchrijfOpst(ZoekRecord(1, LijstOpst)));
  EXPECT_EQ(Veld(Laatste(), 9), "128");
}

TEST_F(Overig, OlderLogicSequenceHandAndGroupLinesAreConverted) {
  // ACLO1 has a number in field 6 and -1 in field 7, ACLO2 has numbers in both, which decides how
  // the block is converted. The LSEQ lines hold waits in seconds with a point or a comma. "onzin"
  // stands where a TRUE or FALSE, or a number, belongs.
  Open("ACLO1\tl\tFALSE\t12\t0\t7\t-1\t4\tFALSE\t\t-1\t33\t\t\t\t\t\r\n"
       "ACLO2\tm\tFALSE\t-1\t12\t7\t9\t-1\tFALSE\t\t-1\t0\t\t\t\t\t\t3\t\r\n"
       "ACLO3\tn\tFALSE\t-1\t0\t-1\t-1\t-1\tFALSE\t\t-1\t0\t\t\t\t\t\t0\t\r\n"
       "LSEQ1\ts\t-1\t-1\tFALSE\t5" + ESC + "W" + ESC + "1.5|6" + ESC + "N" + ESC + "0,0025\t\r\n"
       "LSEQ2\tkapot\t-1\t-1\tFALSE\t5" + ESC + "W" + ESC + "1,5.0\t\r\n"
       "HAND1\th\t1\tTRUE\t3\t0\t28\t1\t0\tFALSE\t11,12,13,14\t\r\n"
       "HAND2\th\t1\tTRUE\t3\t0\t-1\t1\t0\tFALSE\t11,12,13,14,15\t\t\t\r\n"
       "DVHE1\td\t0\t0\tTRUE\t\tonzin\t\r\n"
       "OPST1\tg\t1,2,3\tFALSE\tFALSE\t0\t\tTRUE\t-1\t0\t\tFALSE\t0\tonzin\tFALSE\t0\t-1\t\r\n"
       "OPST2\th\t1,2,3\tFALSE\tFALSE\t0\t\tFALSE\t\r\n");
  const TFileAclo* a = ZoekRecord(1, LijstAclo);
  // Old numbers move to text fields and their old places become -1 or 0. With one block, 7 goes to
  // blok; ACLO2, with 7 and 9, keeps the pair and leaves blok empty.
  EXPECT_EQ(a->locomotief, "12");
  EXPECT_EQ(a->lokoid, -1);
  EXPECT_EQ(a->treintype, "4");
  EXPECT_EQ(a->TypeID, -1);
  EXPECT_EQ(a->blok, "7");
  EXPECT_EQ(a->blokvan, -1);
  EXPECT_EQ(a->bztpunt, "33");
  EXPECT_EQ(a->bztnr, 0);
  EXPECT_EQ(a->startwaarde, 1);  // kind 0: the kept value
  const TFileAclo* b = ZoekRecord(2, LijstAclo);
  EXPECT_EQ(b->blokvan, 7);
  EXPECT_EQ(b->bloknaar, 9);
  EXPECT_TRUE(b->blok.empty());
  EXPECT_EQ(b->startwaarde, 0);
  EXPECT_EQ(b->wanneer, "<=");
  EXPECT_TRUE(ZoekRecord(3, LijstAclo)->wanneer.empty());
  ASSERT_TRUE(SchrijfAclo(ZoekRecord(1, LijstAclo)));
  // With -1 in field 4 and the number now in field 13, the next reading finds nothing left to
  // move.
  EXPECT_EQ(Veld(Laatste(), 4), "-1");
  EXPECT_EQ(Veld(Laatste(), 13), "12");

  // Seconds become whole thousandths: 1.5 gives 1500, and 0,0025 gives 2.5, which is stored as 2.
  EXPECT_EQ(ZoekRecord(1, LijstLseq)->sequens, "5" + ESC + "W" + ESC + "1500|6" + ESC + "N" + ESC + "2");
  EXPECT_EQ(ZoekRecord(2, LijstLseq), nullptr);  // a wait that is no number in either notation
  ASSERT_TRUE(SchrijfLseq(ZoekRecord(1, LijstLseq)));
  // Field 7 is the mark. Without it the next reading would take 1500 for seconds and multiply it
  // by 1000 again.
  EXPECT_EQ(Veld(Laatste(), 7), "1");

  const TFileHand* h = ZoekRecord(1, LijstHand);
  // A list of four inputs gets a closing comma, so it has five places with the last one empty.
  // HAND2 already has five and is left alone.
  EXPECT_EQ(h->ingangen, "11,12,13,14,");
  EXPECT_EQ(h->stapid, "28");
  EXPECT_EQ(ZoekRecord(2, LijstHand)->ingangen, "11,12,13,14,15");
  ASSERT_TRUE(SchrijfHand(ZoekRecord(1, LijstHand)));
  EXPECT_EQ(Veld(Laatste(), 7), "-1");
  EXPECT_EQ(Veld(Laatste(), 13), "28");
  EXPECT_TRUE(h->opzetten);  // set up again before its next use

  // The unreadable field 7 becomes FALSE and the record stays, in contrast to the sequence with a
  // bad wait, which is passed over.
  ASSERT_NE(ZoekRecord(1, LijstDvhe), nullptr);
  ASSERT_TRUE(SchrijfDvhe(ZoekRecord(1, LijstDvhe)));
  EXPECT_EQ(Veld(Laatste(), 7), "FALSE");

  // Field 24 is missing in both lines. OPST1 ends up with 3, the number of entries in its field 3;
  // OPST2 has the same entries but FALSE in field 8 and gets 0.
  EXPECT_EQ(ZoekRecord(1, LijstOpst)->vertrekaantal, 3);
  EXPECT_TRUE(ZoekRecord(1, LijstOpst)->inrijden.empty());
  EXPECT_EQ(ZoekRecord(2, LijstOpst)->vertrekaantal, 0);
  ASSERT_TRUE(SchrijfOpst(ZoekRecord(1, LijstOpst)));
  EXPECT_EQ(Veld(Laatste(), 14), "0");
  EXPECT_EQ(Veld(Laatste(), 24), "3");

  // Read again, nothing changes any more.
  SluitAlleFiles();
  Laad();
  EXPECT_EQ(ZoekRecord(1, LijstLseq)->sequens, "5" + ESC + "W" + ESC + "1500|6" + ESC + "N" + ESC + "2");
  EXPECT_EQ(ZoekRecord(1, LijstHand)->stapid, "28");
}

TEST_F(Overig, LocoNetAndOtherStationsAdjustDecoderKindsAndStepModes) {
  const std::string regels = "ACTI1\ta\t2\t\r\nACTI2\tb\t14\t\r\nHAND1\th\t1\tTRUE\t0\t0\t-1\t1\t0\tFALSE\t\t\tDCC\t\r\n";
  // One round: the station settings, the functype expected for the stored values 2 and 14, and the
  // step mode expected for the stored "DCC".
  struct Geval {
    uint8_t systeem;
    bool dcc28;
    int eerste, tweede;
    std::string stapid;
  };
  // System 13 turns 2 into 14, systems 2 and 6 turn 14 into 2, and system 0 leaves both alone.
  // "DCC" becomes "LN28" just where system 13 goes together with dcc28; the flag does nothing for
  // system 2.
  for (const Geval& g : {Geval{13, false, 14, 14, "DCC"}, Geval{13, true, 14, 14, "LN28"}, Geval{2, true, 2, 2, "DCC"},
                         Geval{6, false, 2, 2, "DCC"}, Geval{0, false, 2, 14, "DCC"}}) {
    // The cast makes the trace print a number; a uint8_t would be printed as a character.
    SCOPED_TRACE(int(g.systeem));
    // Both settings must be in place before Open, because the adjusted values are expected
    // directly after loading.
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::LnOnlyDcc28 = g.dcc28;
    Open(regels);
    EXPECT_EQ(ZoekRecord(1, LijstActi)->functype, g.eerste);
    EXPECT_EQ(ZoekRecord(2, LijstActi)->functype, g.tweede);
    EXPECT_EQ(ZoekRecord(1, LijstHand)->stapid, g.stapid);
    SluitAlleFiles();
  }
}

TEST_F(Overig, RecordsOutsideTheListAndTextKeys) {
  Open("DVHE1\td\t\r\nBTTT1|2\t1\t2\t\r\nWLBK7\ts\t\r\n");
  OpenIni();
  int voor = LijstDvhe->Count();
  // Two ESC characters in front ask for a record outside the list. The caller then owns it, hence
  // the unique_ptr, and Count stays the same. A key behind them is used as given, even a negative
  // one; without a key a new number is drawn.
  std::unique_ptr<TFileDvhe> tijdelijk(LeesDvhe(ESC + ESC + "DVHE-12"));
  ASSERT_TRUE(tijdelijk);
  EXPECT_EQ(tijdelijk->id, -12);
  EXPECT_TRUE(tijdelijk->actief);
  std::unique_ptr<TFileDvhe> leeg(LeesDvhe(ESC + ESC));
  ASSERT_TRUE(leeg);
  EXPECT_GT(leeg->id, 1);
  EXPECT_EQ(LijstDvhe->Count(), voor);

  TFileBttt* bekend = ZoekSleutel("1|2", LijstBttt);
  // A known key returns the record from the list, while an unknown but well-formed key makes a
  // record with defaults and adds it. The list owns that one, so it must not go into a unique_ptr.
  EXPECT_EQ(LeesBttt("1|2"), bekend);
  TFileBttt* nieuw = LeesBttt("3|5");
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(LijstBttt->Count(), 2);
  EXPECT_EQ(nieuw->btypid, 3);
  EXPECT_EQ(nieuw->TypeID, 5);
  EXPECT_EQ(nieuw->wtmin, 15);
  EXPECT_EQ(nieuw->wtmax, 60);
  EXPECT_EQ(nieuw->stopkans, 80);
  EXPECT_EQ(nieuw->extravert, 5);
  EXPECT_EQ(nieuw->maxstap, 2);
  EXPECT_EQ(LeesBttt("geen sleutel"), nullptr);
  // The part behind the bar is no number and becomes 0. A key without a bar is refused with a null
  // pointer, and so is a request without a key, since a pair cannot be drawn from a counter.
  std::unique_ptr<TFileBttt> los(LeesBttt(ESC + ESC + "4|x"));
  ASSERT_TRUE(los);
  EXPECT_EQ(los->btypid, 4);
  EXPECT_EQ(los->TypeID, 0);
  EXPECT_EQ(LeesBttt(ESC + ESC), nullptr);
  EXPECT_EQ(LijstBttt->Count(), 2);
  ASSERT_TRUE(SchrijfBttt(nieuw));
  EXPECT_EQ(Laatste().substr(0, 12), "BTTT3|5\t3\t5\t");
  ASSERT_TRUE(VerwijderBttt(bekend));
  EXPECT_EQ(Bestand().find("BTTT1|2"), std::string::npos);

  // Log book: no new number is drawn, the general entry is 0.
  TFileWlbk* algemeen = LeesWlbk("");
  ASSERT_TRUE(algemeen);
  EXPECT_EQ(algemeen->id, 0);
  EXPECT_EQ(algemeen->sortoms, "Algemeen");
  EXPECT_EQ(ZoekRecord(7, LijstWlbk)->sortoms, "!! Object verwijderd");
  // The hook supplies the description of a logbook object. It is asked during the save, and the
  // text up to the first line break ends up in sortoms and in the list.
  GeefLogboekObject = [](int32_t id, std::string& oms) {
    oms = "Wissel " + std::to_string(id) + "\r\ntweede regel";
    return true;
  };
  ASSERT_TRUE(SchrijfWlbk(ZoekRecord(7, LijstWlbk)));
  // The hook is a global, so it is cleared here to keep it out of later tests.
  GeefLogboekObject = nullptr;
  EXPECT_EQ(ZoekRecord(7, LijstWlbk)->sortoms, "Wissel 7");
  EXPECT_EQ(LijstWlbk->Strings(LijstWlbk->IndexOf(ZoekRecord(7, LijstWlbk))), "Wissel 7");

  // A copy of a signal is never a generated one.
  TFileSein* bron = LeesSein("SEIN4\tgen\t0\t1\tTRUE\t1\t");
  TFileSein* kopie = LeesSein("", bron);
  ASSERT_TRUE(kopie);
  EXPECT_EQ(kopie->oms, "gen");
  EXPECT_FALSE(kopie->gegenereerd);
  EXPECT_NE(kopie->id, bron->id);
}

TEST_F(Overig, SettingLinesAreReadAndReplacedWhole) {
  // The setting lines are scattered, partly in lower case, and one tag occurs twice. The reader
  // joins the points in file order: "1,2" and "3" give "1,2,3".
  Open("SPKM0\t1,2\r\nBZOM0\t5,6\r\nLOKO1\tloc\t\r\nbzom1\t7\r\nSPKM1\t1\r\nspkm0\t3\r\n");
  EXPECT_TRUE(vanger_->berichten.empty());
  // Starts at a value the file does not hold, so the check on 1 shows that LeesSpkm has filled it
  // in.
  uint8_t manier = 9;
  std::string punten;
  LeesSpkm(manier, punten);
  EXPECT_EQ(manier, 1);
  EXPECT_EQ(punten, "1,2,3");
  EXPECT_EQ(LeesBzom(), "5,6,7");

  ASSERT_TRUE(SchrijfSpkm("", 1));
  LeesSpkm(manier, punten);
  EXPECT_EQ(manier, 0);  // no points, no manner
  EXPECT_EQ(punten, "");
  ASSERT_TRUE(SchrijfSpkm("4,H1.2", 1));
  ASSERT_TRUE(SchrijfBzom("8"));
  // Each save takes out the old lines of its tags, whatever their letter case, and puts one set at
  // the end. Unlike record lines, these have no TAB behind the last field.
  EXPECT_EQ(Bestand(), "LOKO1\tloc\t\r\nSPKM0\t4,H1.2\r\nSPKM1\t1\r\nBZOM0\t8\r\n");
  EXPECT_EQ(LeesBzom(), "8");
}

TEST_F(Overig, WritersOfManyLinesLeaveTheFileWholeOnFailure) {
  Open("ACLO2\tb\tTRUE\t\r\nACLO1\ta\tFALSE\t\r\nSPKM0\t1\r\nSPKM1\t0\r\nBZOM0\t3\r\n");
  // Makes memory differ from the file, so a save that did go through would be visible in the
  // comparison with voor.
  ZoekRecord(1, LijstAclo)->waarde = true;
  const std::string voor = Bestand();
  for (SchrijfStap stap : {SchrijfStap::Openen, SchrijfStap::Schrijven, SchrijfStap::Flushen, SchrijfStap::Hernoemen}) {
    SCOPED_TRACE(static_cast<int>(stap));
    // The forced failure is set again before each writer, as it serves for one write.
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfAlleAclo());
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfSpkm("9", 1));
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(SchrijfBzom("9"));
    EXPECT_EQ(Bestand(), voor);
    EXPECT_FALSE(platform::BestaatBestand(Map() + "zord.new"));
  }
  ASSERT_TRUE(SchrijfAlleAclo());
  auto r = Regels();
  // Three setting lines plus two records. The records go behind the settings and change places,
  // because the list is ordered by name while the file had ACLO2 first.
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[3].substr(0, 13), "ACLO1\ta\tTRUE\t");  // one line per record, in list order
  EXPECT_EQ(r[4].substr(0, 13), "ACLO2\tb\tTRUE\t");
  EXPECT_EQ(LijstAclo->Strings(0), "a");
}

TEST_F(Overig, CopiesAndDeletionsWithTheirSideFiles) {
  Open("TELF1\tt\t0\tFALSE\t10\tFALSE\t3\t\r\nHAND1\th\t\r\nDRGL4\tr\t\r\nWLBK9\ts\t\r\n");
  TFileTelf* bron = ZoekRecord(1, LijstTelf);
  // Changed in memory only, so the 7 in the copy shows that the template record is copied and not
  // its stored line with 3.
  bron->huidig = 7;
  TFileTelf* kopie = LeesTelf("", bron);
  ASSERT_TRUE(kopie);
  EXPECT_EQ(kopie->huidig, 7);  // a copy keeps the count and is always looked after
  EXPECT_TRUE(kopie->bijwerken);
  TFileHand* hand = ZoekRecord(1, LijstHand);
  hand->opzetten = true;
  TFileHand* handkopie = LeesHand("", hand);
  ASSERT_TRUE(handkopie);
  EXPECT_FALSE(handkopie->opzetten);  // run-time part starts at zero

  // The side file is named after a letter and the record number: d4 belongs to DRGL4 and w9 to
  // WLBK9. Deleting the record has to remove it as well, or a leftover file would stay behind
  // under that number.
  map_.Schrijf("databases/proef/locdb/d4.dba", "info");
  map_.Schrijf("databases/proef/locdb/w9.dba", "logboek");
  ASSERT_TRUE(VerwijderDrgl(ZoekRecord(4, LijstDrgl)));
  ASSERT_TRUE(VerwijderWlbk(ZoekRecord(9, LijstWlbk)));
  EXPECT_FALSE(platform::BestaatBestand(Map() + "locdb/d4.dba"));
  EXPECT_FALSE(platform::BestaatBestand(Map() + "locdb/w9.dba"));
  EXPECT_EQ(Bestand().find("DRGL4"), std::string::npos);
  EXPECT_EQ(Bestand().find("WLBK9"), std::string::npos);
  EXPECT_EQ(LijstDrgl->Count(), 0);
}

}  // namespace
