// The master-data records of the network: their byte layout, the receive
// rules (found by key word or by the value for a new record, names cut and
// trimmed, bulk marks) and the information texts.
#include <gtest/gtest.h>

#include <functional>

#include "netwerkhulp.h"
#include "tabelhulp.h"
#include "u_netrec.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace {

using u_varnet::CodeerWoord;

// Rules whose store steps are recorded instead of written.
template <class Basis, class R>
struct VastleggendeRegels : Basis {
  // Points at the table's own records in the order of storing; a record stored twice is in it
  // twice.
  std::vector<R*> bewaard;
  int alleBewaard = 0;

 protected:
  bool Bewaar(R* r, bool) override {
    bewaard.push_back(r);
    return true;
  }
  bool BewaarAlle() override {
    ++alleBewaard;
    return true;
  }
};
using LokRegels = VastleggendeRegels<u_netrec::TLokoRegels, u_varfil::TFileLoko>;
using TypeRegels = VastleggendeRegels<u_netrec::TTypeRegels, u_varfil::TFileType>;
using StuuRegels = VastleggendeRegels<u_netrec::TStuuRegels, u_varfil::TFileStuu>;

u_varfil::TFileLoko VoorbeeldLok() {
  u_varfil::TFileLoko r;
  r.decodernr = 5;
  r.maxsnelvo = 120;
  r.maxsnelac = 80;
  r.startsnlhd = 2;
  r.ijksnelheid = false;
  r.treinstel = true;
  r.elektrisch = true;
  r.actief = true;
  r.lichtaansturen = false;
  r.leerremmen = true;
  r.telex = true;
  r.richtdraai = false;
  r.minsnlhdvo = 3;
  r.masstop = 9;
  r.naam = "Krokodil";
  r.kortoms = "Ce 6/8";
  // Rises by 5 per entry, so an entry at the wrong place shows: entry 30 must be 150.
  for (std::size_t i = 0; i < 31; ++i) r.snelheid[i] = static_cast<uint16_t>(i * 5);
  r.loclengte = 1925;
  r.vlengte = true;
  r.andersom = true;
  r.picture = "kroko.bmp";
  r.stapid = "DCC28";
  // The literal is split because \xff would otherwise take the F and the 2 behind it as further
  // hex digits.
  r.func = "F1 licht\xff" "F2 fluit";
  return r;
}

}  // namespace

TEST(NetwerkRecords, ALocomotiveRecordHoldsItsFieldsAtTheirPositions) {
  const u_varfil::TFileLoko r = VoorbeeldLok();
  const std::string d = u_netrec::CodeerLoko(r, 3, 7);
  // 190 bytes are fixed; the function text follows without a length and runs to the end of the
  // payload.
  ASSERT_EQ(d.size(), 190u + r.func.size());
  EXPECT_EQ(d.substr(0, 2), CodeerWoord(3));
  EXPECT_EQ(d.substr(2, 2), CodeerWoord(5));
  EXPECT_EQ(static_cast<uint8_t>(d[9]), 1 | 2 | 4 | 8 | 32 | 64);
  EXPECT_EQ(static_cast<uint8_t>(d[18]), 7);
  EXPECT_EQ(d.substr(19, 30), u_varnet::VulAan("Krokodil", 30));
  // The table starts at 65 with two bytes per entry. Entry 30 is at 65 + 60 = 125, and the 31
  // entries end at 127, where the loco length follows.
  EXPECT_EQ(d.substr(65 + 2 * 30, 2), CodeerWoord(150));
  EXPECT_EQ(d.substr(127, 2), CodeerWoord(1925));
  EXPECT_EQ(static_cast<uint8_t>(d[129]), 2);
  EXPECT_EQ(d.substr(190), r.func);
  // And back.
  u_varfil::TFileLoko terug;
  int typeNet = 0;
  ASSERT_TRUE(u_netrec::VulLoko(d, terug, typeNet));
  EXPECT_EQ(typeNet, 7);
  // Comparing the encoded strings covers the fields that are sent without naming them one by one.
  EXPECT_EQ(u_netrec::CodeerLoko(terug, 3, 7), d);
  // A payload without every fixed position changes nothing.
  u_varfil::TFileLoko leeg;
  EXPECT_FALSE(u_netrec::VulLoko(d.substr(0, 189), leeg, typeNet));
  EXPECT_EQ(leeg.naam, "");
}

TEST(NetwerkRecords, TypeAndCabCarRecordsRoundTripAndANewTypeGetsTheNewKey) {
  u_varfil::TFileType t;
  t.netwerkid = 12;
  t.snelheidismax = true;
  t.totaliseren = true;
  t.kortlangvt = false;
  t.maxsnlhd = 140;
  t.netmin = 1;
  t.netmax = 4;
  t.omschrijving = "IC";
  // An old key of 0 goes out as 65000, the key that makes the receiver search by the value in the
  // record itself.
  const std::string dt = u_netrec::CodeerType(t, 0);
  EXPECT_EQ(dt.substr(0, 2), CodeerWoord(65000));
  EXPECT_EQ(static_cast<uint8_t>(dt[4]), 1 | 4);
  u_varfil::TFileType tt;
  ASSERT_TRUE(u_netrec::VulType(dt, tt));
  EXPECT_EQ(u_netrec::CodeerType(tt, 0), dt);
  // The description is cut to 99 on receipt.
  ASSERT_TRUE(u_netrec::VulType(dt.substr(0, 17) + std::string(150, 'a'), tt));
  EXPECT_EQ(tt.omschrijving.size(), 99u);

  u_varfil::TFileStuu s;
  s.adres = 70;
  s.richtwanneer = 3;
  s.editsa5 = true;
  s.functie[0] = s.functie[9] = true;
  s.functieoms[9] = "Claxon";
  s.omschrijving = "Bt stuurstand";
  s.stapid = "MM";
  const std::string ds = u_netrec::CodeerStuu(s, 70);
  ASSERT_EQ(ds.size(), 288u);
  EXPECT_EQ(static_cast<uint8_t>(ds[4]), 3 | 8 | 64);
  EXPECT_EQ(static_cast<uint8_t>(ds[6]), 1);
  // Eight functions per byte, lowest first: function 9 is bit 9 - 8 = 1 of the second byte, which
  // gives 2.
  EXPECT_EQ(static_cast<uint8_t>(ds[7]), 2);
  u_varfil::TFileStuu ss;
  ASSERT_TRUE(u_netrec::VulStuu(ds, ss));
  EXPECT_EQ(u_netrec::CodeerStuu(ss, 70), ds);
  EXPECT_FALSE(u_netrec::VulStuu(ds.substr(0, 287), ss));
}

TEST(NetwerkRecords, AReceivedLocoIsFoundByItsOldAddressOrInABulkByItsNewOne) {
  TabelVervanger<u_varfil::TFileLoko> lokken(u_varfil::LijstLoko);
  TabelVervanger<u_varfil::TFileType> types(u_varfil::LijstType);
  u_varfil::TFileLoko* drie = lokken.Voeg(1);
  drie->decodernr = 3;
  drie->TypeID = 0;
  u_varfil::TFileLoko* acht = lokken.Voeg(2);
  acht->decodernr = 8;
  u_varfil::TFileType* type = types.Voeg(44);
  // The network id 7 that a loco record carries has to be turned into the id of this type in the
  // local table, 44.
  type->netwerkid = 7;
  LokRegels regels;
  u_varfil::TFileLoko nieuw = VoorbeeldLok();
  nieuw.naam = "Een naam die langer is dan dertig tekens";
  // Address 3 became 5 on the other PC: the key word finds it here.
  regels.OntvangRecord(u_netrec::CodeerLoko(nieuw, 3, 7));
  ASSERT_EQ(regels.bewaard, (std::vector<u_varfil::TFileLoko*>{drie}));
  EXPECT_EQ(drie->decodernr, 5);
  EXPECT_EQ(drie->naam, "Een naam die langer is dan der");  // cut to 30 and trimmed
  EXPECT_EQ(drie->kortoms, "Ce 6/8");  // padded to 16 on the wire
  EXPECT_EQ(drie->TypeID, 44);
  // In a bulk (key 65000) it is found by its address 5; an unknown type
  // network id keeps the type.
  nieuw.naam = "Krokodil";
  regels.OntvangRecord(u_netrec::CodeerLoko(nieuw, u_netrec::kNieuweSleutel, 99));
  ASSERT_EQ(regels.bewaard.size(), 2u);
  EXPECT_EQ(regels.bewaard[1], drie);
  EXPECT_EQ(drie->naam, "Krokodil");
  EXPECT_EQ(drie->TypeID, 44);
  EXPECT_EQ(acht->decodernr, 8);
  // A short record is dropped.
  regels.OntvangRecord(std::string(40, '\0'));
  EXPECT_EQ(regels.bewaard.size(), 2u);
}

TEST(NetwerkRecords, ABulkMarksOnlyTheNamesNotMarkedYetAndRewritesOnlyOnAChange) {
  TabelVervanger<u_varfil::TFileLoko> lokken(u_varfil::LijstLoko);
  lokken.Voeg(1)->naam = "V 100";
  lokken.Voeg(2)->naam = "!! V 200";
  LokRegels regels;
  // The first record gets the !! mark and the table is written once. The second has it already and
  // is not marked twice. The repeated bulk below finds nothing to do and writes nothing.
  regels.MarkeerBulk();
  EXPECT_EQ(u_varfil::LijstLoko->Records(0)->naam, "!! V 100");
  EXPECT_EQ(u_varfil::LijstLoko->Records(1)->naam, "!! V 200");
  EXPECT_EQ(regels.alleBewaard, 1);
  regels.MarkeerBulk();
  EXPECT_EQ(regels.alleBewaard, 1);
  // A record that arrives afterwards loses its mark.
  u_varfil::LijstLoko->Records(0)->decodernr = 5;
  regels.OntvangRecord(u_netrec::CodeerLoko(VoorbeeldLok(), u_netrec::kNieuweSleutel, 0));
  EXPECT_EQ(u_varfil::LijstLoko->Records(0)->naam, "Krokodil");
  // What keeps its mark after a bulk did not come along with it.
  EXPECT_EQ(u_varfil::LijstLoko->Records(1)->naam, "!! V 200");

  TabelVervanger<u_varfil::TFileStuu> stuurstanden(u_varfil::LijstStuu);
  stuurstanden.Voeg(1)->omschrijving = "Bt";
  StuuRegels sregels;
  sregels.MarkeerBulk();
  EXPECT_EQ(u_varfil::LijstStuu->Records(0)->omschrijving, "!! Bt");
}

TEST(NetwerkRecords, TypesAndCabCarsAreFoundByTheirNetworkIdAndAddress) {
  TabelVervanger<u_varfil::TFileType> types(u_varfil::LijstType);
  u_varfil::TFileType* ic = types.Voeg(1);
  ic->netwerkid = 12;
  // Stays out of the bulk below because its network id is 0.
  types.Voeg(2)->netwerkid = 0;
  TypeRegels tregels;
  u_varfil::TFileType t;
  t.netwerkid = 13;
  t.omschrijving = "  Intercity  ";
  // Key 12 is the id the type had, 13 the one in the record: the search uses the first and the
  // second is stored.
  tregels.OntvangRecord(u_netrec::CodeerType(t, 12));
  ASSERT_EQ(tregels.bewaard, (std::vector<u_varfil::TFileType*>{ic}));
  EXPECT_EQ(ic->netwerkid, 13);
  EXPECT_EQ(ic->omschrijving, "Intercity");
  // Only types with a network id go out in a bulk.
  const auto bulk = tregels.BulkBerichten();
  ASSERT_EQ(bulk.size(), 1u);
  EXPECT_EQ(bulk[0].first, 46);

  TabelVervanger<u_varfil::TFileStuu> stuurstanden(u_varfil::LijstStuu);
  u_varfil::TFileStuu* bt = stuurstanden.Voeg(1);
  bt->adres = 70;
  StuuRegels sregels;
  u_varfil::TFileStuu s;
  s.adres = 71;
  s.omschrijving = "Bt";
  sregels.OntvangRecord(u_netrec::CodeerStuu(s, 70));
  EXPECT_EQ(bt->adres, 71);
  EXPECT_EQ(bt->omschrijving, "Bt");
}

TEST(NetwerkRecords, InformationTextsHaveTheirFixedHeading) {
  u_varfil::TFileLoko r = VoorbeeldLok();
  const std::string l = u_netrec::CodeerLokInfo(r, 3, 7, "regel 1\r\nregel 2");
  // The heading takes 54 bytes, ending with the length word at 52; the text is 7 + 2 + 7 = 16
  // bytes with its line break.
  ASSERT_EQ(l.size(), 54u + 16u);
  EXPECT_EQ(l[0], 'L');
  EXPECT_EQ(l.substr(1, 2), CodeerWoord(5));
  EXPECT_EQ(l.substr(3, 2), CodeerWoord(3));
  EXPECT_EQ(l.substr(5, 30), u_varnet::VulAan("Krokodil", 30));
  EXPECT_EQ(static_cast<uint8_t>(l[51]), 7);
  EXPECT_EQ(l.substr(52, 2), CodeerWoord(16));
  const std::string t = u_netrec::CodeerInfo('T', 12, "snel");
  // The loco fields have no use for a type, so spaces fill bytes 3 to 51 and keep the length word
  // at 52, the same place as for a loco.
  EXPECT_EQ(t.substr(3, 49), std::string(49, ' '));
  char soort = 0;
  int nummer = 0;
  std::string tekst;
  ASSERT_TRUE(u_netrec::LeesInfo(t, soort, nummer, tekst));
  EXPECT_EQ(soort, 'T');
  EXPECT_EQ(nummer, 12);
  EXPECT_EQ(tekst, "snel");
  // 53 bytes cut the length word in half.
  EXPECT_FALSE(u_netrec::LeesInfo(t.substr(0, 53), soort, nummer, tekst));
  const std::string b = u_netrec::CodeerBlokInfo('B', 70000, "Station", "tekst");
  // 70000 does not fit in one word, whose limit is 65535, so the block number takes four bytes.
  // The name follows at 5 and the length word at 65.
  EXPECT_EQ(b.substr(1, 4), u_varnet::CodeerGetal(70000));
  EXPECT_EQ(b.substr(5, 60), u_varnet::VulAan("Station", 60));
  EXPECT_EQ(b.substr(65, 2), CodeerWoord(5));
}

// The length of an information text is one word and the payload one frame:
// a text that does not fit behind its heading is cut to what fits, the
// length word tells the text that follows, and the log says so. Over 65535
// bytes the word would be 0 with the whole text behind it.
TEST(NetwerkRecords, AnInformationTextTooLongForAFrameIsCutAndLogged) {
  StandaardInstellingen instellingen;
  NetMdi mdi;
  const u_varfil::TFileLoko lok = VoorbeeldLok();
  struct Codeerder {
    const char* naam;
    std::size_t kop;  // bytes before the length word
    std::function<std::string(const std::string&)> codeer;
    // For the loco it is the decoder address 5, not the key 3 passed along.
    const char* wat;  // how the log names the text
  } codeerders[] = {
      {"locomotive", 52, [&](const std::string& t) { return u_netrec::CodeerLokInfo(lok, 3, 7, t); }, "locomotief 5"},
      {"train type", 52, [](const std::string& t) { return u_netrec::CodeerInfo('T', 12, t); }, "T 12"},
      {"block", 65, [](const std::string& t) { return u_netrec::CodeerBlokInfo('B', 70000, "Station", t); },
       "B 70000"},
  };
  for (const Codeerder& c : codeerders) {
    // Room for the text: the largest payload less the heading and the two bytes of the length
    // word.
    const std::size_t past = u_varnet::kMaxData - c.kop - 2;
    // The lengths sit around the limits: exactly fitting, one byte more, the largest value of a
    // word and one beyond it. In a bare word 70000 would become 70000 - 65536 = 4464.
    for (const std::size_t lengte : {std::size_t{10}, past, past + 1, std::size_t{65535}, std::size_t{70000}}) {
      SCOPED_TRACE(std::string(c.naam) + " " + std::to_string(lengte));
      mdi.logs.clear();
      std::string tekst(lengte, 'x');
      // Varies the letter at every seventh place, so a text cut at the wrong end does not compare
      // equal to the expected piece.
      for (std::size_t i = 0; i < lengte; i += 7) tekst[i] = static_cast<char>('a' + i % 26);
      const std::string data = c.codeer(tekst);
      const std::size_t verstuurd = std::min(lengte, past);
      ASSERT_EQ(data.size(), c.kop + 2 + verstuurd);
      EXPECT_EQ(u_varnet::DecodeerWoord(data.substr(c.kop, 2)), static_cast<int>(verstuurd));
      EXPECT_EQ(data.substr(c.kop + 2), tekst.substr(0, verstuurd));
      // A frame that is not empty shows that the payload still fits in one message.
      EXPECT_FALSE(u_varnet::MaakBericht(65, data).empty());
      if (lengte > past) {
        // Compares the whole log, so one line and no more may appear, with the original length and
        // the length kept.
        EXPECT_EQ(mdi.logs, (std::vector<std::string>{"Netwerk: informatietekst van " + std::string(c.wat) +
                                                      " te lang (" + std::to_string(lengte) + " bytes), ingekort tot " +
                                                      std::to_string(past) + " bytes"}));
      } else {
        EXPECT_TRUE(mdi.logs.empty());
      }
    }
  }
}

TEST(NetwerkRecords, ARefusalAnswerCarriesThisDatabaseAndTheRequestFromItsThirdByte) {
  // The name is a global setting, so it is kept and put back at the end; the EXPECT lines do not
  // stop the test before that.
  const std::string oud = u_varia::DatabaseNaam;
  u_varia::DatabaseNaam = "Een heel lange databasenaam";
  // The name is cut to 20 characters. Of the request the first word is skipped, since the answer
  // has its own key there, and the rest goes back unchanged.
  EXPECT_EQ(u_netrec::WeigeringsAntwoord(3, CodeerWoord(3) + "rest"),
            CodeerWoord(3) + "Een heel lange datab" + "rest");
  // A request of one word leaves nothing to send back, and the answer ends after the name.
  EXPECT_EQ(u_netrec::WeigeringsAntwoord(3, CodeerWoord(3)), CodeerWoord(3) + "Een heel lange datab");
  u_varia::DatabaseNaam = oud;
}
