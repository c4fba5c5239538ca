// After building: decoder linking with its reports, and the hand routes.
#include "baovhulp.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// Each test places decoders, writes a layout file, builds the diagram and only then calls
// BijwerkenObjectFunctieDec, which does the linking and sends its reports to vanger.
class Decoders : public BaovTest {
 protected:
  // GoogleTest makes a new fixture object for each test, so the list of caught messages starts
  // empty. Loops inside one test must clear it themselves.
  platform::BerichtVanger vanger;
};

TEST_F(Decoders, EveryNumberIsLinkedToTheDecoderOfItsKindAndRange) {
  // The two decoders of kind 0 split their numbers between 16 and 17, while d1 covers 1 to 16
  // again for kind 1. A link made on range alone or on kind alone would therefore pick a wrong
  // decoder somewhere below.
  u_varrdn::TWisselDec* d0 = Decoder(0, 1, 16);
  u_varrdn::TWisselDec* d0b = Decoder(0, 17, 32);
  u_varrdn::TWisselDec* d1 = Decoder(1, 1, 16);
  SchrijfBaan([] {
    TFileWiss drieweg = Wiss(1, "D", 5);
    // The two numbers of one turnout are looked up separately: 5 lies in d0 and 20 in d0b, so one
    // element ends up with two decoders.
    drieweg.Nummer2 = 20;
    SchrijfWiss(drieweg);
    TFileWiss schakelaar = Wiss(2, "@", 3);
    // Number 3 also fits d0; the kind in FuncType alone sends this switch to d1.
    schakelaar.FuncType = 1;
    SchrijfWiss(schakelaar);
    SchrijfWiss(Wiss(3, "O1", 30));
    SchrijfWiss(Wiss(4, "S**R", 7));
  });
  Tf_baov& b = Bouw();
  b.BijwerkenObjectFunctieDec();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  EXPECT_EQ(mdi->Wissels[0]->Decoders[0], d0);
  EXPECT_EQ(mdi->Wissels[0]->Decoders[1], d0b);
  // GeefDecoder counts from 1, unlike the Decoders array, which starts at 0.
  EXPECT_EQ(b.ZoekSchakelaar(2)->GeefDecoder(1), d1);
  EXPECT_EQ(mdi->Ontkoppelrails[0]->GeefDecoder(1), d0b);
  EXPECT_EQ(mdi->SeinBesturingen[0]->Sein->GeefDecoder(1), d0);
}

TEST_F(Decoders, MessagesNameTheKindAndTheElement) {
  struct Geval {
    const char* soort;
    uint8_t decoderSoort;
    const char* tekst;
  };
  // No decoder is made in this test, so every element gives a message. The texts are compared byte
  // for byte, and \xE4 is one single byte, not a UTF-8 sequence.
  const Geval gevallen[] = {
      {"13", 0, "Er is geen digitaal onderdeel (Selectrix + Decoder63) gedefinieerd voor nummer: 5/6 (=wissel)!"},
      {"@", 1, "Er is geen digitaal onderdeel (Selectrix functiedecoder) gedefinieerd voor nummer: 5 (=schakelaar)!"},
      {"O1", 2,
       "In onderhouden onderhouden baanontwerp is een ongeldig digitaal onderdeel (M\xE4rklin (ook IB/TC)) "
       "gedefnieerd bij nummer: 5 (=ontkoppelrail)!"},
  };
  for (const Geval& g : gevallen) {
    SchrijfBaan([&] {
      TFileWiss r = Wiss(1, g.soort, 5);
      // With a second number the message shows both, as in 5/6; with 0 it shows just the first.
      r.Nummer2 = std::string(g.soort) == "13" ? 6 : 0;
      r.FuncType = g.decoderSoort;
      SchrijfWiss(r);
    });
    // The reset comes first because an assignment alone would construct the new main window while
    // the old one still exists.
    mdi.reset();
    mdi = std::make_unique<u_f_mdi::Tf_mdi>();
    vanger.berichten.clear();
    Bouw().BijwerkenObjectFunctieDec();
    ASSERT_FALSE(vanger.berichten.empty()) << g.soort;
    EXPECT_EQ(vanger.berichten[0].tekst, g.tekst);
    EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
  }
}

TEST_F(Decoders, AfterFiveMessagesOneNoteAndThenSilence) {
  SchrijfBaan([] {
    // Numbers 101 to 107 all lack a decoder: 101 to 105 get their own message, 106 brings the note
    // and 107 adds nothing, which makes six.
    for (int i = 1; i <= 7; ++i) SchrijfWiss(Wiss(i, "13", static_cast<uint16_t>(100 + i)));
  });
  Bouw().BijwerkenObjectFunctieDec();
  ASSERT_EQ(vanger.berichten.size(), 6u) << vanger.Teksten();
  // Searching for the number together with the text after it also pins the order, message 0 being
  // about 101 and message 4 about 105.
  for (int i = 0; i < 5; ++i) EXPECT_NE(vanger.berichten[i].tekst.find(std::to_string(101 + i) + " (=wissel)!"), std::string::npos);
  EXPECT_EQ(vanger.berichten[5].tekst,
            "Niet alle fouten zijn getoond! Los eerst de genoemde fouten op en kijk dan verder.");
}

TEST_F(Decoders, SixUnlinkedNumbersShowFiveMessagesAndTheNote) {
  SchrijfBaan([] {
    // Six is the smallest count that passes the limit of five: 205 is the last number named, and
    // the note takes the place of a message about 206.
    for (int i = 1; i <= 6; ++i) SchrijfWiss(Wiss(i, "O1", static_cast<uint16_t>(200 + i)));
  });
  Bouw().BijwerkenObjectFunctieDec();
  ASSERT_EQ(vanger.berichten.size(), 6u);
  EXPECT_NE(vanger.berichten[4].tekst.find("205 (=ontkoppelrail)!"), std::string::npos);
  EXPECT_TRUE(vanger.Bevat("Niet alle fouten zijn getoond!"));
}

TEST_F(Decoders, BlocksGetTheirBlockCardDecoderAndItsSwitch) {
  // The range ends at 50, so output 40 finds this decoder and output 90 finds none.
  u_varrdn::TWisselDec* d = Decoder(0, 1, 50);
  u_varrdn::TBlok* metKaart = Blok(10, 1);
  metKaart->KortLangUitgang = 40;
  u_varrdn::TBlok* zonder = Blok(11, 2);
  zonder->KortLangUitgang = 90;
  // The switch has id 1 but number 40; the block finds it by the number that equals its
  // KortLangUitgang.
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "@", 40)); });
  Tf_baov& b = Bouw();
  b.BijwerkenObjectFunctieDec();
  EXPECT_EQ(metKaart->KortLangDecoder, d);
  EXPECT_EQ(metKaart->KortLangSchakelaar, b.ZoekSchakelaar(1));
  // A failed lookup leaves the pointer null, and the report names the block by its number 2, not
  // by its id 11.
  EXPECT_EQ(zonder->KortLangDecoder, nullptr);
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst,
            "Er is geen digitaal onderdeel (Selectrix + Decoder63) gedefinieerd voor nummer: 90 (=bloknummer 2)!");
}

TEST_F(Decoders, NetworkIdsGivenTwiceAreListedOnce) {
  // The eight turnouts below use numbers 1 to 8, all within this range, so no link message
  // disturbs the count of one.
  Decoder(0, 1, 50);
  SchrijfBaan([] {
    // Here 4 occurs three times, 5 twice and 6 once, which gives the list 4,5. The two zeros are
    // not reported, as 0 means that no id was given.
    const uint16_t ids[] = {4, 5, 4, 4, 6, 5, 0, 0};
    int id = 1;
    for (uint16_t n : ids) {
      TFileWiss w = Wiss(id, "13", static_cast<uint16_t>(id));
      w.NetwerkID = n;
      SchrijfWiss(w);
      ++id;
    }
  });
  Bouw().BijwerkenObjectFunctieDec();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst,
            "Er is een fout in het toekennen van netwerkid's aan wissel.Hieronder een lijst van netwerkid's die "
            "dubbel voorkomen:\n4,5");
}

class HandStraten : public BaovTest {
 protected:
  void SchrijfPunten() {
    SchrijfBaan([] {
      SchrijfHblk(Handpunt(3, 10, 10));
      SchrijfHblk(Handpunt(7, 50, 10));
      SchrijfHblk(Handpunt(9, 90, 10));
      SchrijfWiss(Wiss(1, "13", 5));
      SchrijfWiss(Wiss(2, "*", 6));
      TFileLijn l;
      l.LijnNr = 4;
      SchrijfLijn(l);
      TFileHwis h;
      // The block record runs from 7 to 3 while the route is kept from 3 to 7, so the match must
      // not depend on the order of the points.
      h.VanHblk = 7;
      h.NaarHblk = 3;
      h.StraatNr = 0;
      h.BlokID = 10;
      SchrijfHwis(h);
      h.BlokID = 99;   // no such block
      SchrijfHwis(h);
      h.VanHblk = 9;   // no such route
      h.BlokID = 10;
      SchrijfHwis(h);
    });
  }
};

TEST_F(HandStraten, RecordsInEitherOrderFillOneRouteFromTheLowerPoint) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  SchrijfPunten();
  Tf_baov& b = Bouw();
  // Points arrive with and without a minus sign and in both orders, yet these lines all add to the
  // one route between 3 and 7.
  b.LeesHandStraatRegel(HandRegel(-3, 7, 0, 1, 0, 1));
  b.LeesHandStraatRegel(HandRegel(7, 3, 0, 0, 4));
  b.LeesHandStraatRegel(HandRegel(7, 3, 0, 2, 0, 53));
  b.LeesHandStraatRegel(HandRegel(7, 3, 0, 88));   // no element: skipped
  // This runs after the route lines because blocks are added to routes that exist already; it
  // makes no route of its own for points 9 and 3.
  b.LeesHandStraatBlokken();
  ASSERT_EQ(b.HandStraten.size(), 1u);
  const u_f_baov::THandWisselStr& s = *b.HandStraten[0];
  EXPECT_EQ(s.PuntA->Nummer, 3);
  EXPECT_EQ(s.PuntB->Nummer, 7);
  EXPECT_EQ(s.Lijnen, std::vector<u_bnvar::TLijnen*>{b.ZoekLijnen(4)});
  ASSERT_EQ(s.Wissels.size(), 2u);
  EXPECT_EQ(s.Wissels[0]->Wissel, b.ZoekWisselOpId(1));
  EXPECT_EQ(s.Wissels[0]->Stand, 1);
  EXPECT_EQ(s.Wissels[1]->Draaischijf, b.ZoekDraaischijf(2));
  EXPECT_EQ(s.Wissels[1]->Stand, 3) << "a turntable's track modulo 50";
  EXPECT_EQ(s.Blokken, std::vector<u_varrdn::TBlok*>{blok});
  EXPECT_EQ(b.ZoekHandStraat(3, 7, 0), &s);
}

TEST_F(HandStraten, ARouteWithAMissingPointIsDroppedWithItsElements) {
  SchrijfPunten();
  Tf_baov& b = Bouw();
  b.LeesHandStraatRegel(HandRegel(-3, 8, 0, 1));
  b.LeesHandStraatRegel(HandRegel(8, 3, 0, 0, 4));
  EXPECT_TRUE(b.HandStraten.empty());
}

TEST_F(HandStraten, RoutesAreKeptInVariantOrder) {
  SchrijfPunten();
  Tf_baov& b = Bouw();
  // The variants arrive as 2, 0, 1, 0 and must end as 0, 0, 1, 2, across different pairs of
  // points.
  b.LeesHandStraatRegel(HandRegel(-3, -7, 2));
  b.LeesHandStraatRegel(HandRegel(-7, -9, 0));
  b.LeesHandStraatRegel(HandRegel(-3, -9, 1));
  b.LeesHandStraatRegel(HandRegel(-3, -7, 0));
  ASSERT_EQ(b.HandStraten.size(), 4u);
  std::vector<int> volgorde;
  for (auto& s : b.HandStraten) volgorde.push_back(s->Variant);
  EXPECT_TRUE(std::is_sorted(volgorde.begin(), volgorde.end()));
  EXPECT_EQ(b.HandStraten.back()->Variant, 2);
}

TEST_F(HandStraten, SignalListsTakeOnlyKnownSignals) {
  SchrijfBaan([] {
    SchrijfHblk(Handpunt(3, 10, 10));
    SchrijfHblk(Handpunt(7, 50, 10));
    SchrijfWiss(Wiss(1, "S**R", 21));
  });
  Tf_baov& b = Bouw();
  TFileWstr r = HandRegel(-3, -7, 0);
  // The list is read in pairs of signal and point. S21 is known by its number, S99 does not exist
  // and X1 is no signal, so those two fall away together with 106 and 107.
  r.VanafKnipper = "S21,105,S99,106,X1,107";
  // The Knipper fields fill the AB side of the route and the NietKnipper fields the BA side, which
  // is why RichtingAB turns false and LokRichtingBA becomes 2.
  r.KnipperToegestaan = false;
  r.RichtingNietKnipper = 2;
  b.LeesHandStraatRegel(r);
  ASSERT_EQ(b.HandStraten.size(), 1u);
  const u_f_baov::THandWisselStr& s = *b.HandStraten[0];
  ASSERT_TRUE(s.SeinenAB);
  ASSERT_EQ(s.SeinenAB->size(), 1u);
  EXPECT_EQ((*s.SeinenAB)[0].Punt, "105");
  EXPECT_EQ((*s.SeinenAB)[0].Sein, mdi->SeinBesturingen[0]->Sein);
  EXPECT_EQ(s.SeinenBA, nullptr);
  EXPECT_FALSE(s.RichtingAB);
  EXPECT_TRUE(s.RichtingBA);
  EXPECT_EQ(s.LokRichtingBA, 2);
}

TEST_F(HandStraten, TheSwitchingQueueReachesEveryDrivenElementButUncouplers) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 5));
    SchrijfWiss(Wiss(2, "@", 6));
    SchrijfWiss(Wiss(3, "O1", 7));
  });
  Tf_baov& b = Bouw();
  // The elements keep this pointer instead of a queue of their own, so the main window's queue has
  // to outlive their use of it.
  b.ZetInBedrijf(&mdi->WisselOpdrachten);
  EXPECT_EQ(b.ZoekWisselOpId(1)->Opdrachtenrij, &mdi->WisselOpdrachten);
  EXPECT_EQ(b.ZoekSchakelaar(2)->Opdrachtenrij, &mdi->WisselOpdrachten);
  b.StopTekenen();
  EXPECT_FALSE(b.TekenenAan);
}

}  // namespace
