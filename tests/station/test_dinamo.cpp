// DINAMO and OM32: the bytes of every command without a port, the cutting
// and reading of the unit's frames, and the link (acknowledge, repeat, hold
// and fault, the configuration file, the function groups) on the stand-in.
#include <algorithm>

#include "stationhulp.h"
#include "tijdelijkemap.h"
#include "u_centralekoppeling.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

// A frame of the unit: header (count and the given bits), message, check byte.
std::string Eenheid(const std::string& bericht, int bits = 0) {
  // The header is the message length OR-ed with the given bits, with no range check, so the length
  // has to fit in the count bits of the version under test. Later tests pass 0x20 to report a
  // fault and 0x10 to report hold. The check bytes written out in this file equal the negated sum
  // of the bytes before them with bit 7 set: 03 82 80 9E adds up to 0xA3 in a byte, its negative
  // is 0x5D, and that gives DD.
  const std::string f = B(static_cast<int>(bericht.size()) | bits) + bericht;
  return f + B(DinControleByte(f));
}

// Puts a whole result on one line, so that the number of messages and their order are compared
// together with the bytes. A result without messages gives an empty string.
std::string Alle(const TDinBerichten& r) {
  std::string s;
  for (const std::string& b : r.Berichten) VoegToeMetScheiding(s, " | ", Hex(b));
  return s;
}
}  // namespace

// ---- Commands ----

TEST(DinamoBytes, EveryCommandInBothVersions) {
  // Calls the builders directly, without a component, so a failure here lies in the coding of the
  // bytes and not in the queue or the link. An empty hex means that the command yields no message
  // in that version.
  struct Geval {
    const char* naam;
    TDinBerichten r;
    const char* hex;  // messages separated by " | "
  };
  // Numbers travel as number minus one in groups of seven bits with bit 7 set, and what does not
  // fit is added to the command byte. Magnet 300 becomes 299 = 2 * 128 + 43, so 0x90 + 2 and 0x80
  // + 43 give "92 AB". Loco addresses are sent as they are, low part first in a block command: 300
  // gives AC 82, while address 3 needs only 83. On 2.1 a backward speed is the negative in seven
  // bits: -10 is 0x76, sent as F6.
  const std::vector<Geval> gevallen = {
      {"magneet 1 recht 500 ms (2.1)", DinMagneetBerichten(false, 1, true, 500), "82 80 9E"},
      {"magneet 128 afbuigend zonder tijd", DinMagneetBerichten(false, 128, false, 0), "83 FF"},
      {"magneet 300 recht (3.0)", DinMagneetBerichten(true, 300, true, 0), "92 AB"},
      {"magneet 512 afbuigend (3.0)", DinMagneetBerichten(true, 512, false, 0), "97 FF"},
      {"uitgang aan", DinDigitaleUitgangBerichten(5, 1, 0), "8A 84"},
      {"uitgang uit", DinDigitaleUitgangBerichten(5, 0, 9), "88 84"},
      {"uitgang knipper", DinDigitaleUitgangBerichten(5, 2, 45), "88 84 AD"},
      {"uitgang puls", DinDigitaleUitgangBerichten(128, 3, 120), "8A FF F8"},
      {"lichtniveau 2.1", DinLichtNiveauBerichten(false, 0x1F), "96 8F"},
      {"lichtniveau 3.0", DinLichtNiveauBerichten(true, 3), "81 81 83"},
      {"uitganggroep 2.1", DinUitgangGroepBerichten(false, 1, 2, 33), "80 81 80 | 81 81 82"},
      {"uitganggroep 3.0", DinUitgangGroepBerichten(true, 1, 2, 200), "99 C7 81 82"},
      {"blok uit 3.0", DinBlokUitBerichten(true, 200, 1), "BF C7 82"},
      {"blok uit soort 0", DinBlokUitBerichten(true, 200, 0), ""},
      {"blok uit 2.1", DinBlokUitBerichten(false, 2, 1), ""},
      {"kickstart 2.1", DinKickstartBerichten(false, 3, 10), "B8 82 8A"},
      {"kickstart 3.0", DinKickstartBerichten(true, 256, 10), "BD FF 8A"},
      {"bloklicht 2.1", DinBlokLichtBerichten(false, 3, 2), "BE 82"},
      {"bloklicht 3.0", DinBlokLichtBerichten(true, 3, 2), ""},
      {"ontkoppel beide 2.1", DinOntkoppelBerichten(false, 3, 2), "AD 82 | AF 82"},
      {"ontkoppel neer 3.0", DinOntkoppelBerichten(true, 130, 1), "B9 81 82"},
      {"ontkoppel op 3.0", DinOntkoppelBerichten(true, 1, 0), "B8 80 86"},
      {"koppel gelijk 2.1", DinKoppelBerichten(false, 3, 5, true), "AA 84 82"},
      {"koppel andersom 3.0", DinKoppelBerichten(true, 200, 5, false), "BA 84 87 C7"},
      {"blokpolling 3.0", DinBlokPollingBerichten(true, 5, true), "BE 84 8C"},
      {"blokpolling andersom", DinBlokPollingBerichten(true, 5, false), "BE 84 88"},
      {"blokpolling 2.1", DinBlokPollingBerichten(false, 5, true), ""},
      {"schakeladres 2.1", DinSchakelAdresBerichten(false, 200, true), "87 C7"},
      {"schakeladres 3.0 uit", DinSchakelAdresBerichten(true, 1, false), "8C 80"},
      {"schakeladres 3.0 aan", DinSchakelAdresBerichten(true, 256, true), "8F FF"},
      {"ingang 128", DinVraagIngangBerichten(false, 128), "8C FF"},
      {"ingang 129", DinVraagIngangBerichten(false, 129), "8D 80"},
      {"ingang 2048", DinVraagIngangBerichten(true, 2048), "EF FF"},
      {"blok vooruit 2.1", DinStuurBlokBerichten(false, 3, 0, false, 10, true, 0), "C2 8A"},
      {"blok achteruit 2.1", DinStuurBlokBerichten(false, 3, 0, false, 10, false, 5), "C2 F6 85"},
      {"blok stil achteruit", DinStuurBlokBerichten(false, 64, 0, false, 0, false, 0), "FF 80"},
      {"blok te snel 2.1", DinStuurBlokBerichten(false, 1, 0, false, 200, true, 0), "C0 FF"},
      {"blok analoog 3.0", DinStuurBlokBerichten(true, 3, 0, true, 20, true, 0), "A2 82 D4"},
      {"blok digitaal 3.0", DinStuurBlokBerichten(true, 200, 300, false, 10, false, 0), "A9 C7 CA AC 82"},
      {"blok digitaal kort adres", DinStuurBlokBerichten(true, 1, 3, false, 31, true, 0), "A8 80 FF 83"},
      {"om32 uit", OM32OpdrachtBerichten(0, 1, 1, 0, 0), "03 A4 80 80"},
      {"om32 aan", OM32OpdrachtBerichten(5, 2, 3, 1, 10), "07 8C 96 80 07 A4 90 85 07 89 97 8A"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(Alle(g.r), g.hex);
    // Also checked for the cases without messages: a command the version does not have is passed
    // over silently, which differs from a refusal, where a reason is given.
    EXPECT_EQ(g.r.Fout, "");
  }
}

// A refusal has two sides that belong together: no message at all, not even a part of one, and a
// reason to show. Most numbers lie just past a limit, and several limits depend on the version:
// magnet 129 is refused on 2.1, while 3.0 goes on to 512.
TEST(DinamoBytes, NumbersThatDoNotFitTheirByteAreRefusedWithAReason) {
  const std::vector<std::pair<const char*, TDinBerichten>> gevallen = {
      {"magneet 0", DinMagneetBerichten(false, 0, true, 500)},
      {"magneet 129 (2.1)", DinMagneetBerichten(false, 129, true, 500)},
      {"magneet 513 (3.0)", DinMagneetBerichten(true, 513, true, 500)},
      {"uitgang 0", DinDigitaleUitgangBerichten(0, 1, 0)},
      {"uitgang 129", DinDigitaleUitgangBerichten(129, 1, 0)},
      {"uitgang waarde 200", DinDigitaleUitgangBerichten(5, 3, 200)},
      {"uitgang soort 4", DinDigitaleUitgangBerichten(5, 4, 0)},
      {"uitganggroep 0", DinUitgangGroepBerichten(false, 1, 2, 0)},
      {"uitganggroep 1025 (3.0)", DinUitgangGroepBerichten(true, 1, 2, 1025)},
      {"uitganggroep waarde 128 (2.1)", DinUitgangGroepBerichten(false, 128, 2, 1)},
      {"blok uit 257", DinBlokUitBerichten(true, 257, 1)},
      {"kickstart 129 (2.1)", DinKickstartBerichten(false, 129, 1)},
      {"kickstart 257 (3.0)", DinKickstartBerichten(true, 257, 1)},
      {"bloklicht 0", DinBlokLichtBerichten(false, 0, 1)},
      {"bloklicht soort 4", DinBlokLichtBerichten(false, 1, 4)},
      {"ontkoppel 129 (2.1)", DinOntkoppelBerichten(false, 129, 0)},
      {"koppel doel 300 (3.0)", DinKoppelBerichten(true, 1, 300, true)},
      {"blokpolling 0", DinBlokPollingBerichten(true, 0, true)},
      {"schakeladres 257", DinSchakelAdresBerichten(false, 257, true)},
      {"ingang 257 (2.1)", DinVraagIngangBerichten(false, 257)},
      {"ingang 2049 (3.0)", DinVraagIngangBerichten(true, 2049)},
      {"blok 65 (2.1)", DinStuurBlokBerichten(false, 65, 0, false, 1, true, 0)},
      {"blok 257 (3.0)", DinStuurBlokBerichten(true, 257, 3, false, 1, true, 0)},
      {"blok adres 16384", DinStuurBlokBerichten(true, 1, 16384, false, 1, true, 0)},
      {"om32 module 33", OM32OpdrachtBerichten(1, 33, 1, 0, 0)},
      {"om32 groep 0", OM32OpdrachtBerichten(1, 1, 0, 0, 0)},
      {"om32 puls 128", OM32OpdrachtBerichten(1, 1, 1, 0, 128)},
  };
  for (const auto& [naam, r] : gevallen) {
    SCOPED_TRACE(naam);
    EXPECT_TRUE(r.Berichten.empty());
    EXPECT_NE(r.Fout, "");
  }
  // The full text is fixed here because the component passes it on unchanged through OnAlgTekst. A
  // coupling from block 0 gets the same text as one between equal blocks, with the first number
  // filled in.
  EXPECT_EQ(DinMagneetBerichten(false, 129, true, 0).Fout, "DINAMO: magneet 129 bestaat niet (1..128); niet verzonden");
  EXPECT_EQ(DinKoppelBerichten(false, 4, 4, true).Fout, "Link gelijke adressen (4)!");
  EXPECT_EQ(DinKoppelBerichten(false, 0, 4, true).Fout, "Link gelijke adressen (0)!");
}

TEST(DinamoBytes, PulseTimeRoundsHalfToEvenAndHoldsAtTheLongest) {
  // The byte is 0x80 plus a count of steps of about 16.5 ms: 500 ms is 30 steps, so 0x9E. The
  // count stops at 127, which makes 2116 ms and 60000 ms both 0xFF. Zero steps gives the byte 0
  // without bit 7, the sign that there is no time to send.
  const std::vector<std::pair<int, int>> gevallen = {
      {0, 0}, {8, 0}, {9, 0x81}, {25, 0x82}, {500, 0x9E}, {1058, 0xC0}, {2116, 0xFF}, {2133, 0xFF}, {60000, 0xFF}};
  for (const auto& [duur, byte] : gevallen) {
    SCOPED_TRACE(duur);
    EXPECT_EQ(DinTijdByte(static_cast<uint16_t>(duur)), byte);
  }
  // A time that rounds to nothing is left out of the message.
  EXPECT_EQ(Alle(DinMagneetBerichten(false, 2, true, 8)), "82 81");
}

// ---- Frames ----

TEST(DinamoFrames, HeaderCheckByteToggleAndConfigurationSplit) {
  // The header is the sum of its parts: the count in the low bits, 0x08 for version 3.0 and 0x40
  // for the toggle, so an empty 3.0 frame with the toggle set starts with 48. In a configuration
  // message only the first three bytes are counted and closed by a check byte; the numbers follow
  // with a check byte over themselves alone. For 10 20 that is D0, the negative of 0x30.
  const struct {
    const char* naam;
    std::string bericht;
    bool v30;
    uint8_t toggle;
    const char* hex;
  } gevallen[] = {
      {"magneet 1 500 ms", Bytes("82 80 9E"), false, 0, "03 82 80 9E DD"},
      {"leeg frame", "", false, 0, "00 80"},
      {"leeg frame 3.0 toggle", "", true, 1, "48 B8"},
      {"status 3.0", Bytes("81 80"), true, 0, "0A 81 80 F5"},
      {"configuratie 2.1", Bytes("92 8B 81 01 02 03 04 05 06 07 08 09 0A"), false, 1,
       "43 92 8B 81 9F 01 02 03 04 05 06 07 08 09 0A C9"},
      {"configuratie 3.0", Bytes("81 A0 83 10 20"), true, 0, "0B 81 A0 83 D1 10 20 D0"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string f = DinFrame(g.bericht, g.v30, g.toggle);
    EXPECT_EQ(Hex(f), g.hex);
  }
  EXPECT_TRUE(DinControleOk(Bytes("03 82 80 9E DD")));
  EXPECT_FALSE(DinControleOk(Bytes("03 82 80 9E DC")));
  // What a header cannot count is no frame.
  EXPECT_FALSE(DinPastInFrame(Bytes("80 81 82 83"), false));
  // Seven bytes is the most that the three count bits of 3.0 can hold, and 2.1 stops at three. An
  // empty message is refused here although DinFrame can frame one: the empty frame serves to ask
  // for an answer and is not something to queue.
  EXPECT_TRUE(DinPastInFrame(Bytes("80 81 82 83 84 85 86"), true));
  EXPECT_FALSE(DinPastInFrame(Bytes("80 81 82 83 84 85 86 87"), true));
  EXPECT_FALSE(DinPastInFrame("", true));
  EXPECT_EQ(Hex(Veertien7Bits(300)), "82 AC");
  // An output module message goes out twice in one string, the second time with 0x40 in the
  // header, so the second check byte differs too: EB becomes AB.
  EXPECT_EQ(Hex(OM32Frames(Bytes("03 8C 86 80"))), "03 8C 86 80 EB 43 8C 86 80 AB");
}

// A serial link delivers bytes in arbitrary portions, so the cutter has to give the same frames
// wherever a portion ends. It takes the bytes it has dealt with out of the receive buffer and
// leaves an unfinished frame in it. In the first stream 03 01 stays behind, because header 03
// still expects two message bytes and a check byte.
TEST(DinamoFrames, CutTheSameWholeByteByByteAndInOddPieces) {
  struct Stroom {
    bool v30;
    std::string bytes;
    Regels frames;
    std::string rest;
  };
  const std::string a = Eenheid(Bytes("50 04"));
  const std::string b = Eenheid(Bytes("01 02 18 00"));
  const std::vector<Stroom> gevallen = {
      // A report, skipped bytes with bit 7 set, a frame with a bad check byte,
      // a frame of four bytes, and the start of a frame that waits.
      {true, a + Bytes("F0 E5") + Bytes("02 11 22 33") + b + Bytes("03 01"), {Hex(a), Hex(b)}, "03 01"},
      // On 2.1 a header counts at most three bytes: 0x04 is an empty frame.
      {false, Bytes("04 FC") + a, {"04 FC", Hex(a)}, ""},
  };
  for (const Stroom& s : gevallen) {
    // The first size hands over the stream in one go. Sizes 3 and 5 do not line up with the
    // frames, so cuts fall between a header and its message and just before a check byte.
    for (std::size_t stuk : {s.bytes.size(), std::size_t{1}, std::size_t{3}, std::size_t{5}}) {
      SCOPED_TRACE(Hex(s.bytes) + " in stukken van " + std::to_string(stuk));
      std::string ontvangst;
      Regels frames;
      // The buffer lives outside this loop on purpose: what one call leaves behind must be there
      // when the next piece is appended.
      for (std::size_t i = 0; i < s.bytes.size(); i += stuk) {
        ontvangst += s.bytes.substr(i, stuk);
        for (const std::string& f : DinKnipFrames(ontvangst, s.v30)) frames.push_back(Hex(f));
      }
      EXPECT_EQ(frames, s.frames);
      EXPECT_EQ(Hex(ontvangst), s.rest);
    }
  }
}

// ---- The component on the stand-in link ----

namespace {
// Fixture for the component as a whole: a command puts messages in DinZendrij, a pass of
// DinVerwerkZendrij reads poort->Invoer and writes at most what the protocol allows, and the tests
// look at the queue, the written frames and the events. The callback can be set in the constructor
// because the base class has already made the component.
struct Dinamo : StationProef {
  Regels events;  // "<action> <data1> <data2>"
  Dinamo() {
    VangTeksten();
    com->OnDinDoeIets = [this](TDinAktie a, uint16_t d1, uint16_t d2, uint16_t, uint16_t) {
      events.push_back(std::to_string(a) + " " + std::to_string(d1) + " " + std::to_string(d2));
    };
  }
  void StartDinamo(uint8_t versie) {
    // The version is set before the link opens, so that the component works with it from the first
    // frame on. Start wipes what was written while opening, but events and algTeksten keep their
    // contents; a test that starts a second time clears them itself where that matters.
    com->ZetDinVersie(versie);
    Start(7);
  }
  // The message of the last frame written, in hex.
  std::string LaatsteBericht() const {
    // The question mark keeps "nothing was written" apart from "", which stands for an empty
    // frame.
    if (poort->Schrijfacties.empty()) return "?";
    const std::string& f = poort->Schrijfacties.back();
    // Drops the header and the one check byte at the end. A configuration frame has a second check
    // byte in the middle, which would stay in the result.
    return Hex(f.substr(1, f.size() - 2));
  }
  // There must have been a write, since back() on an empty list is undefined.
  uint8_t LaatsteKop() const { return static_cast<uint8_t>(poort->Schrijfacties.back()[0]); }
  // One pass of the control cycle while the answer window is running, and
  // one after it has passed.
  void Werk() { com->DinVerwerkZendrij(); }
  void WerkNaVenster() {
    // Each reading of the clock now adds 300 ms, so the answer window is over within this single
    // pass. The step goes back to 1 afterwards, otherwise the window of the frame just sent would
    // be over in the next pass as well.
    klok.stap = 300;
    com->DinVerwerkZendrij();
    klok.stap = 1;
  }
};
}  // namespace

// Feeds one frame at a time to DinVerwerkFrame and compares both the events and the texts, so a
// report that should lead to nothing is checked as strictly as the others.
TEST_F(Dinamo, ReportsOfTheUnitBecomeEventsAndSettings) {
  struct Geval {
    uint8_t versie;
    std::string bericht;
    Regels events;
    Regels teksten;
  };
  // Numbers come back as they are sent: seven bits per byte, the higher bits in the first byte,
  // and counted from zero. On 3.0 CF FF is 15 * 128 + 127 + 1 = input 2048, and 16 01 is 2 * 128 +
  // 1 + 1 = switch 258. The same first byte can mean something else in the other version, which is
  // why each case names its own.
  const std::vector<Geval> gevallen = {
      {21, Bytes("06 04"), {"0 5 1"}, {}},
      {21, Bytes("0D 04"), {"0 133 0"}, {}},
      {21, Bytes("06 04 00"), {}, {}},  // an input report of three bytes is none
      {21, Bytes("03 09"), {"1 10 1"}, {"3:Terugmelding wissel: 10 stand 1"}},
      {21, Bytes("C5 A1"), {"2 6 33"}, {}},
      {21, Bytes("A1 07"), {"5 8 1"}, {}},
      {21, Bytes("93 02"), {}, {"2:DINAMO: Fout tijdens configload", "2:    - Checksum error"}},
      {21, Bytes("93 00"), {}, {}},
      {21, Bytes("99 01"), {}, {}},
      {30, Bytes("50 04"), {"0 5 1"}, {}},
      {30, Bytes("CF FF"), {"0 2048 0"}, {}},
      {30, Bytes("16 01"), {"1 258 1"}, {"3:Terugmelding wissel: 258 stand 1"}},
      {30, Bytes("23 05 3F"), {"2 134 63"}, {}},
      {30, Bytes("32 00"), {"5 1 1"}, {}},
      {30, Bytes("01 20 07"), {}, {"3:-- EAC 7"}},
      {30, Bytes("05"), {}, {"3:-- ontvangen 5"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(Hex(g.bericht));
    StartDinamo(g.versie);
    com->DinLogAlles = true;
    events.clear();
    algTeksten.clear();
    // Without an open exchange the frame would be ignored as an answer nobody asked for. Taking a
    // frame closes the exchange, so this is set again before every frame.
    com->DinAntwoordTot = 0;  // a frame was sent
    com->DinVerwerkFrame(Eenheid(g.bericht));
    EXPECT_EQ(events, g.events);
    EXPECT_EQ(algTeksten, g.teksten);
  }

  StartDinamo(21);
  com->DinAntwoordTot = 0;
  com->DinVerwerkFrame(Eenheid(Bytes("90 11 00")));
  EXPECT_EQ(com->DinVersieNummer, 2100);
  StartDinamo(30);
  for (const char* bericht : {"01 02 18 05", "01 03 1F 05", "01 03 22 01 02 03"}) {
    com->DinAntwoordTot = 0;
    com->DinVerwerkFrame(Eenheid(Bytes(bericht)));
  }
  EXPECT_EQ(com->DinVersieNummer, 3005);
  EXPECT_EQ(com->DinStatusByte, 5);
  EXPECT_EQ(com->DinVersieVlag(), 5);
  // The setting is packed in groups of four bits, lowest first: 2, 1, 2 and 3 give 0x3212.
  EXPECT_EQ(com->DinInstelling, 2 + 1 * 16 + 2 * 256 + 3 * 4096);
}

// Follows one message through the whole exchange. It stays at the front of the queue while its
// answer is awaited, is repeated under the same toggle bit when the window passes, and is removed
// only by a valid answer, which also flips the toggle.
TEST_F(Dinamo, AMessageIsSentAgainUntilAValidAnswerAcknowledgesIt) {
  StartDinamo(21);
  com->DinMagneet(1, true, 500);
  EXPECT_EQ(algTeksten, (Regels{"1:Magneet 1 rechtdoor (500)"}));
  Werk();
  EXPECT_EQ(Hex(poort->Geschreven), "03 82 80 9E DD");
  Werk();  // the window runs: nothing more goes out
  EXPECT_EQ(poort->Schrijfacties.size(), 1u);

  // An answer with a bad check byte counts for nothing.
  poort->Invoer = Bytes("00 81");
  // The right check byte for an empty frame is 80, so 00 81 is dropped and the window simply runs
  // on: no repeat yet and no acknowledgement.
  Werk();
  EXPECT_EQ(poort->Schrijfacties.size(), 1u);
  WerkNaVenster();
  EXPECT_EQ(Hex(poort->Schrijfacties.back()), "03 82 80 9E DD");  // same toggle
  // The message appears in decimal: 130/128/158 is 82 80 9E.
  EXPECT_EQ(algTeksten.back(), "2:DINAMO: opnieuw zenden bericht (130/128/158)");

  poort->Invoer = Eenheid("");
  // One pass does both halves: it takes the answer, which empties the queue and flips the toggle,
  // and then sends the next frame. With nothing queued that is an empty frame, so that the unit
  // can still report.
  Werk();
  EXPECT_TRUE(com->DinZendrij.empty());
  EXPECT_EQ(com->DinToggle, 1);
  EXPECT_EQ(Hex(poort->Schrijfacties.back()), "40 C0");  // an empty frame, toggle set
  // The answer to an empty frame acknowledges nothing queued.
  com->DinVraagIngang(5);
  poort->Invoer = Eenheid("");
  Werk();
  // The input request was queued after the empty frame had gone out. Removing the front of the
  // queue at each answer would have thrown it away unsent.
  EXPECT_EQ(com->DinZendrij.size(), 1u);
  EXPECT_EQ(LaatsteBericht(), "8C 84");
  EXPECT_EQ(LaatsteKop(), 0x02);
}

TEST_F(Dinamo, AReceiveResetMidExchangeLosesNoMessage) {
  // The connection test resets the receive state while a frame still waits
  // for its answer (taken in, not yet cut). The next message must not go
  // with that frame's toggle bit: the unit would take it for a repeat.
  StartDinamo(21);
  Werk();  // an empty frame goes out and waits for its answer
  ASSERT_EQ(LaatsteBericht(), "");
  const uint8_t kop = LaatsteKop();
  // Put straight into the receive buffer to get the state in which an answer is complete but not
  // yet handled. GetVerbindingOke then discards it, so for the component the empty frame is still
  // unanswered.
  com->DinOntvangst = Eenheid("");
  EXPECT_TRUE(com->GetVerbindingOke());
  com->DinVraagIngang(5);
  Werk();
  WerkNaVenster();
  // The empty frame goes again as it was ...
  EXPECT_EQ(LaatsteBericht(), "");
  EXPECT_EQ(LaatsteKop(), kop);
  // ... and once answered the message follows with the other toggle bit.
  poort->Invoer = Eenheid("");
  Werk();
  EXPECT_EQ(LaatsteBericht(), "8C 84");
  // Only the toggle bits are compared, because the headers differ in their count anyway.
  EXPECT_NE(LaatsteKop() & 0x40, kop & 0x40);
}

TEST_F(Dinamo, ASecondAnswerToOneFrameAcknowledgesNothingAndIsNotApplied) {
  StartDinamo(21);
  com->DinMagneet(1, true, 0);
  com->DinMagneet(2, true, 0);
  Werk();
  WerkNaVenster();  // sent again: the unit took the first and its answer was late
  ASSERT_EQ(poort->Schrijfacties.size(), 2u);
  // Both answers are read in the same pass. Magnet 2 may go out only after all received frames are
  // handled; sent between the two, it would be acknowledged by the second answer without the unit
  // having seen it.
  poort->Invoer = Eenheid(Bytes("06 04")) + Eenheid(Bytes("06 04"));
  Werk();
  EXPECT_EQ(events, (Regels{"0 5 1"}));
  ASSERT_EQ(com->DinZendrij.size(), 1u);  // magnet 2 waits for its own answer
  EXPECT_EQ(LaatsteBericht(), "82 81");
  // Two message bytes plus the toggle bit 0x40, which was flipped once and not twice.
  EXPECT_EQ(LaatsteKop(), 0x42);
  EXPECT_NE(std::find(logRegels.begin(), logRegels.end(), "2:DINAMO: antwoord zonder verzonden frame genegeerd"),
            logRegels.end());
}

// What counts is the content of the frame on its way, not what is at the front of the queue at
// that moment. The first half adds a message behind an outstanding empty frame, the second puts
// one in front of an outstanding magnet message.
TEST_F(Dinamo, ARepeatCarriesWhatTheFrameCarriedAndTheAnswerRemovesThatMessage) {
  StartDinamo(30);
  Werk();  // an empty frame
  com->DinMagneet(1, true, 0);
  WerkNaVenster();
  // Sent under the same toggle bit the magnet would count as a repeat and
  // never be carried out.
  EXPECT_EQ(LaatsteBericht(), "");
  EXPECT_EQ(LaatsteKop(), 0x08);
  EXPECT_EQ(algTeksten, (Regels{"1:Magneet 1 rechtdoor (0)"}));  // no note of a repeated message
  poort->Invoer = Eenheid("");
  Werk();
  EXPECT_EQ(LaatsteBericht(), "90 80");
  // 0x40 for the toggle, 0x08 for version 3.0 and a count of 2.
  EXPECT_EQ(LaatsteKop(), 0x4A);
  // A request put in front while the magnet waits for its answer is not
  // taken for it.
  com->DinVraagInstelling(31);
  poort->Invoer = Eenheid("");
  Werk();
  // The answer removed the magnet from behind the request, so what remains is the request itself,
  // which went out in the same pass.
  ASSERT_EQ(com->DinZendrij.size(), 1u);
  EXPECT_EQ(Hex(com->DinZendrij.front()), "81 83 9F");
  EXPECT_EQ(LaatsteBericht(), "81 83 9F");
}

TEST_F(Dinamo, APartOfAFrameLeftWhenTheWindowPassesIsDropped) {
  StartDinamo(30);
  com->DinVraagIngang(5);
  Werk();
  // Header 02 promises two message bytes and a check byte, of which only the first has come. If
  // these two bytes stayed, the next answer would be read as 02 50 02 50, fail its check and be
  // lost.
  poort->Invoer = Bytes("02 50");  // the unit fell silent mid-frame
  Werk();
  EXPECT_TRUE(events.empty());
  WerkNaVenster();
  EXPECT_EQ(LaatsteBericht(), "E0 84");
  EXPECT_EQ(com->DinOntvangst, "");
  poort->Invoer = Eenheid(Bytes("50 04"));
  Werk();
  EXPECT_EQ(events, (Regels{"0 5 1"}));
  EXPECT_TRUE(com->DinZendrij.empty());
}

// While the fault bit is set, queued commands stay where they are and empty frames keep the
// exchange going, with the status request in between. Events 3 and 4 report fault and hold, and
// only when they change: the second 0x20 adds none.
TEST_F(Dinamo, DuringFaultOnlyTheStatusRequestGoesAtMostOncePerSecond) {
  StartDinamo(21);
  Werk();
  com->DinMagneet(1, true, 0);
  poort->Invoer = Eenheid("", 0x20);
  Werk();
  EXPECT_EQ(events, (Regels{"3 1 0"}));
  EXPECT_EQ(LaatsteBericht(), "94");
  poort->Invoer = Eenheid("", 0x20);
  Werk();  // the status request was taken; the next waits a second
  EXPECT_EQ(LaatsteBericht(), "");
  EXPECT_EQ(Hex(com->DinZendrij.front()), "94");
  poort->Invoer = Eenheid("", 0x30);  // hold as well
  Werk();
  EXPECT_EQ(LaatsteBericht(), "");
  EXPECT_EQ(events, (Regels{"3 1 0", "4 1 0"}));
  // Makes a full second pass between two readings, so the next status request is due in this pass.
  klok.stap = 1000;
  poort->Invoer = Eenheid("", 0x10);  // the fault cleared, hold stays
  Werk();
  klok.stap = 1;
  EXPECT_EQ(LaatsteBericht(), "94");  // a second passed; the magnet still waits
  // With both bits gone the magnet, held back since the start, is finally sent.
  poort->Invoer = Eenheid("");
  Werk();
  EXPECT_EQ(LaatsteBericht(), "82 80");
  EXPECT_EQ(events, (Regels{"3 1 0", "4 1 0", "3 0 0", "4 0 0"}));
}

TEST_F(Dinamo, ConnectionTestAndVersion) {
  StartDinamo(30);
  // A unit that clears its fault on the status request.
  poort->Antwoorder = [fout = true](const std::string& frame) mutable {
    const std::string m = frame.substr(1, frame.size() - 2);
    if (m == Bytes("81 80")) fout = false;
    return Eenheid(m == Bytes("81 82") ? Bytes("01 02 18 00") : "", fout ? 0x20 : 0);
  };
  // The qualified name is needed: TOpnameCom overrides DinVerbind with a version that only records
  // the call and returns Gelukt, so a plain call would not run the real connection test.
  EXPECT_TRUE(com->TToviCom::DinVerbind());
  EXPECT_FALSE(com->DinFout);
  EXPECT_DOUBLE_EQ(com->GeefDinamoVersie(), 3.0);
  EXPECT_EQ(com->DinZendrij.size(), 2u);  // settings 2 and 31 asked next
  EXPECT_EQ(Hex(com->DinZendrij.front()), "81 83 82");

  // A unit that never answers: both toggles are tried, then the test fails.
  StartDinamo(21);
  poort->Antwoorder = nullptr;
  poort->Schrijfacties.clear();
  EXPECT_FALSE(com->TToviCom::DinVerbind());
  bool toggle0 = false, toggle1 = false;
  // Bit 0x40 of the header selects which of the two flags is set. The unit may have kept either
  // toggle from an earlier session, and would take a frame with that same bit for a repeat.
  for (const std::string& f : poort->Schrijfacties) (f[0] & 0x40 ? toggle1 : toggle0) = true;
  EXPECT_TRUE(toggle0 && toggle1);
  // The waits end on a closed link.
  com->SluitVerbinding();
  EXPECT_FALSE(com->TToviCom::DinVerbind());
}

TEST_F(Dinamo, CommandsQueueOnlyOnAnOpenDinamoLinkAndRefusalsSaySo) {
  StartDinamo(21);
  com->DinMagneet(129, true, 500);
  com->DinZetBlokLicht(3, 7);
  com->DinKoppelBlokkaart(4, 4, true);
  EXPECT_TRUE(com->DinZendrij.empty());
  EXPECT_EQ(algTeksten, (Regels{"2:DINAMO: magneet 129 bestaat niet (1..128); niet verzonden",
                                "2:DINAMO: lichtsoort 7 in blok 3 bestaat niet; niet verzonden",
                                "2:Link gelijke adressen (4)!"}));
  // The loco command does not exist on 2.1, so nothing may be queued.
  com->DinLocomotief(3, 5, true, true, 9, "");  // a 3.0 command
  EXPECT_TRUE(com->DinZendrij.empty());

  com->SluitVerbinding();
  com->DinMagneet(1, true, 500);
  EXPECT_TRUE(com->DinZendrij.empty());
  // System 1 has an open link too, but not one that understands these messages.
  Start(1);
  com->DinMagneet(1, true, 500);
  EXPECT_TRUE(com->DinZendrij.empty());
  EXPECT_EQ(poort->Geschreven, "");
}

TEST_F(Dinamo, LogTextsOfTheBlockCommands) {
  StartDinamo(30);
  com->DinLogAlles = true;
  com->DinKickstart(3, 10);
  com->DinOntkoppelBlokkaart(4, 2);
  com->DinKoppelBlokkaart(4, 5, false);
  com->DinBlokPolling(6, true);
  com->DinZetBlokUit(7, 1);
  com->DinDigitaleUitgang(8, 2, 45);
  EXPECT_EQ(algTeksten, (Regels{"3:Kickstart in blok 3 met 10", "3:Unlink up/down vanaf blokkaart 4",
                                "3:Link blokkaart 4 aan 5 (andersom)", "3:Blokpoling blokkaart 6 gelijk (=1)",
                                "3:Zet blok 7 geheel uit", "1:Digitale uitgang 8 knipper met frequentie 45"}));
  // Six commands give seven messages, because uncoupling in both directions takes one message for
  // up and one for down.
  EXPECT_EQ(com->DinZendrij.size(), 7u);
}

// The component remembers per loco which function groups it sent last. The drive message goes with
// every call, and a group follows only if it differs from what is remembered.
TEST_F(Dinamo, BlockDriveSendsOnlyTheFunctionGroupsThatChanged) {
  StartDinamo(30);
  // Returns the queued messages and empties the queue, so each step shows only its own messages.
  auto berichten = [this] {
    Regels r;
    for (const std::string& b : com->DinZendrij) r.push_back(Hex(b));
    com->DinZendrij.clear();
    return r;
  };
  com->DinStuurBlok(3, 300, "DD", 10, true, true, "a1b0e1", 0);
  // The drive byte EA is 0x80 + 0x60 for forward + speed 10. The three groups follow in full, as
  // nothing is known of this loco yet: 91 holds the light (0x10) and A, B1 holds E, and A0 has no
  // function on.
  EXPECT_EQ(berichten(), (Regels{"A8 82 EA AC 82", "A8 82 91 AC 82", "A8 82 B1 AC 82", "A8 82 A0 AC 82"}));
  // The same functions in capitals count as unchanged, so only the new speed goes out.
  com->DinStuurBlok(3, 300, "DD", 12, true, true, "A1B0E1", 0);
  EXPECT_EQ(berichten(), (Regels{"A8 82 EC AC 82"}));
  com->DinStuurBlok(3, 300, "DD", 12, true, false, "A1B0E1", 0);  // the light alone
  EXPECT_EQ(berichten(), (Regels{"A8 82 EC AC 82", "A8 82 81 AC 82"}));
  com->DinStuurBlok(3, 300, "DD", 12, true, false, "A1B0E0I1", 0);
  EXPECT_EQ(berichten(), (Regels{"A8 82 EC AC 82", "A8 82 B0 AC 82", "A8 82 A1 AC 82"}));
  // Makes the component forget what it sent to loco 300, so the drive and all three groups go out
  // although nothing changed.
  com->MarkeerLocFuncties(300);
  com->DinStuurBlok(3, 300, "DD", 12, true, false, "A1B0E0I1", 0);
  EXPECT_EQ(berichten().size(), 4u);
  // Analogue: the function message is the first three bytes, the first XOR 2.
  com->DinStuurBlok(4, 0, "DA", 5, false, true, "", 0);
  EXPECT_EQ(berichten(), (Regels{"A2 83 85", "A0 83 90", "A0 83 B0", "A0 83 A0"}));
  // 2.1 sends the drive alone.
  StartDinamo(21);
  com->DinLogAlles = true;
  algTeksten.clear();
  com->DinStuurBlok(4, 0, "DA", 5, false, true, "A1", 0);
  EXPECT_EQ(berichten(), (Regels{"C3 FB"}));
  EXPECT_EQ(algTeksten, (Regels{"3:Stuur blok 4 achteruit met 5"}));
}

// Here one message carries two function bytes after the address, high part first: 82 AC is 300. In
// 83 81 the first byte holds the light (1) and A (2), the second holds D.
TEST_F(Dinamo, LocoCommandSendsItsFunctionsWhenTheyChangeOrAreForced) {
  StartDinamo(30);
  auto berichten = [this] {
    Regels r;
    for (const std::string& b : com->DinZendrij) r.push_back(Hex(b));
    com->DinZendrij.clear();
    return r;
  };
  com->DinLocomotief(300, 7, true, true, 2, "a1d1");
  EXPECT_EQ(berichten(), (Regels{"86 82 AC 97 82", "87 82 AC 83 81"}));
  EXPECT_EQ(algTeksten.back(), "0:Adres: 300 snelheid: 7 licht aan vooruit (x--x---) (Prf:2)");
  com->DinLocomotief(300, 7, true, false, 8, "A1D1");
  EXPECT_EQ(berichten(), (Regels{"86 82 AC 87"}));
  com->DinLocomotief(300, 7, false, false, 8, "A1D1");  // only byte A changed
  // The second byte is left out when only the first changed. When D changes, both are sent, since
  // the second has no place of its own without the first.
  EXPECT_EQ(berichten(), (Regels{"86 82 AC 87", "87 82 AC 82"}));
  com->DinLocomotief(300, 7, false, false, 8, "A1D0");
  EXPECT_EQ(berichten(), (Regels{"86 82 AC 87", "87 82 AC 82 80"}));
  // The prefix forces the functions out even though they equal the previous ones.
  com->DinLocomotief(300, 7, false, false, 8, "ALTIJD:A1D0");
  EXPECT_EQ(berichten(), (Regels{"86 82 AC 87", "87 82 AC 82 80"}));
  // An address has fourteen bits, so 16383 is the highest that fits.
  com->DinLocomotief(16384, 7, false, false, 8, "");
  EXPECT_TRUE(berichten().empty());
}

TEST_F(Dinamo, ConfigurationFileLinesAndTheLinesThatAreSkipped) {
  testhulp::TijdelijkeMap map;
  const std::string bestand = map.Schrijf(
      "din.cfg",
      "  # 1 2\t3  \r\n"
      "\n"
      "gewoon commentaar\n"
      ": 1 2 3 4 5 6 7 8 9 0x0A\n"
      ":1 2 3 4 5 6 7 8 9\n"
      "# 128\n"
      "# 1 x\n"
      "# 1 2 3 4\n"
      ": 256 1 2 3 4 5 6 7 8 9\n"
      "#\n"
      "# 010 0x7F\n");
  StartDinamo(21);
  com->DinLaadConfiguratie(bestand);
  Regels berichten;
  for (const std::string& b : com->DinZendrij) berichten.push_back(Hex(b));
  // Blank lines and lines without a leading # or : are passed over silently. A # line gives a
  // message with bit 7 set on each number, a : line keeps its numbers as they are behind the fixed
  // start 92 8B 81. Numbers follow the C notation: 010 is octal, so 8, sent as 88.
  EXPECT_EQ(berichten, (Regels{"81 82 83", "92 8B 81 01 02 03 04 05 06 07 08 09 0A", "88 FF"}));
  // One bad line does not stop the file: the rest is still loaded. Line numbers also count blank
  // and comment lines.
  EXPECT_EQ(algTeksten, (Regels{
                            "2:DINAMO: configuratieregel 5 overgeslagen (10 of 11 getallen verwacht)",
                            "2:DINAMO: configuratieregel 6 overgeslagen (getal buiten 0..127: 128)",
                            "2:DINAMO: configuratieregel 7 overgeslagen (geen getal: x)",
                            "2:DINAMO: configuratieregel 8 overgeslagen (te veel getallen voor een frame)",
                            "2:DINAMO: configuratieregel 9 overgeslagen (getal buiten 0..255: 256)",
                            "2:DINAMO: configuratieregel 10 overgeslagen (geen getallen)",
                        }));

  // 3.0: the length goes into the third byte, up to 126 numbers.
  std::string lang = ":";
  // One number more than fits, so the refusal is tested right at the limit.
  for (int i = 0; i < 127; ++i) lang += " 1";
  const std::string bestand30 = map.Schrijf("din30.cfg", ": 16 32\n# 1 2 3 4 5 6 7\n" + lang + "\n");
  StartDinamo(30);
  com->DinZendrij.clear();
  algTeksten.clear();
  com->DinLaadConfiguratie(bestand30);
  com->DinLaadConfiguratie(map.Pad() + "ontbreekt.cfg");
  berichten.clear();
  for (const std::string& b : com->DinZendrij) berichten.push_back(Hex(b));
  EXPECT_EQ(berichten, (Regels{"81 A0 83 10 20", "81 82 83 84 85 86 87"}));
  // The missing second file adds neither a message nor a text.
  EXPECT_EQ(algTeksten, (Regels{"2:DINAMO: configuratieregel 3 overgeslagen (meer dan 126 getallen)"}));
  // Framed with the first three bytes; the rest follows with its own check byte.
  com->DinZendrij.pop_back();
  Werk();
  EXPECT_EQ(Hex(poort->Schrijfacties.back()), "0B 81 A0 83 D1 10 20 D0");
}

TEST_F(Dinamo, OutputModuleWritesEachGroupTwiceAndOnlyOnItsOwnPort) {
  Start(10);
  com->OM32Opdracht(0, 1, 1, 0, 0);
  // Written at once, without the queue or a pass of the control cycle, as no answer is awaited.
  EXPECT_EQ(Hex(poort->Geschreven), "03 A4 80 80 D9 43 A4 80 80 99");
  poort->Geschreven.clear();
  poort->Schrijfacties.clear();
  com->OM32Opdracht(1, 40, 1, 0, 0);
  EXPECT_EQ(poort->Geschreven, "");
  EXPECT_EQ(algTeksten, (Regels{"2:OM32: module 40 bestaat niet (1..32); niet verzonden"}));
  com->ZendOM32(Bytes("01 81 82 83 04 84"));
  // The string is cut into pieces of four bytes, and each piece is written with its repeat in one
  // go. The two bytes left over still make a frame of their own.
  EXPECT_EQ(poort->Schrijfacties.size(), 2u);
  EXPECT_EQ(Hex(poort->Schrijfacties[1]), "04 84 F8 44 84 B8");

  // The same bytes on the DINAMO line would be read as frames.
  Start(7);
  com->ZendOM32(Bytes("01 81 82 83"));
  com->OM32Opdracht(0, 1, 1, 0, 0);
  EXPECT_EQ(poort->Geschreven, "");
}

TEST_F(Dinamo, TheDecodersViewHandsTheCommandsOn) {
  u_centralekoppeling::TToviKoppeling k(*com);
  StartDinamo(21);
  k.DinMagneet(4, true, 0);
  k.DinDigitaleUitgang(4, 1, 0);
  k.DinSchakelAdres(4, true);
  k.DinZetUitgangGroep(1, 2, 3);
  Regels berichten;
  for (const std::string& b : com->DinZendrij) berichten.push_back(Hex(b));
  // Checks that each call lands on the right command with its arguments in order; magnet 4 and
  // output 4 both show as 83, the number minus one.
  EXPECT_EQ(berichten, (Regels{"82 83", "8A 83", "86 83", "80 80 82", "81 81 82"}));
  Start(10);
  k.ZendOM32(Bytes("03 A4 80 80"));
  k.OM32Opdracht(0, 1, 1, 0, 0);
  // The ready-made bytes and the command with the same content give identical frames, so the same
  // ten bytes appear twice.
  EXPECT_EQ(Hex(poort->Geschreven), "03 A4 80 80 D9 43 A4 80 80 99 03 A4 80 80 D9 43 A4 80 80 99");
}
