#pragma once
// The demo database, made with the program's own writers so that every line
// is exactly what the program itself would write back: loading it converts
// nothing and a later save of a record leaves its line as it was.
//
// The layout (Selectrix, no port needed):
//
//   page 0 "Station": the outer track of the double-track oval, run
//   clockwise, with the three-track station and the siding.
//
//        6 West ──W1──W2── 1 Spoor 1 ──W4──W3── 4 Oost
//                 │   └─── 2 Spoor 2 ───┘   │
//                 └─────── 3 Spoor 3 ──W6───┘
//                                      └── 12 Opstelspoor ┤ (buffer stop)
//        4 Oost ── 5 Noordboog ──W5── 6 West   (W5 diverging: the reversing loop)
//
//   page 1 "Binnenbaan": the inner track, run the other way, and the
//   reversing loop that leads from the outer track onto it:
//        5 ──W5── 11 Keerlus ── 9;  7 → 8 → 9 → 10 → 7
//
//   block  id   detector points     block type
//   1..3   101..103  121..126 (module 12)   2 "Station"
//   4      104  127, 128 (module 12)        1 "Vrije baan"
//   5, 6   105, 106  131..134 (module 13)   1
//   7, 8   107, 108  135..138 (module 13)   1
//   9..12  109..112  141..148 (module 14)   1 (12: 3 "Opstelspoor")
//
// Automatic running keeps to the outer track: 1/2/3 -> 4 -> 5 -> 6 -> the
// first free station track (BLRI). The inner track, the loop and the siding
// are driven by hand: no automatic choice leads there, so no pulled train
// gets stuck at the buffer stop.
//
// Turnouts 1..6 on the Selectrix turnout decoder at address 5; signals 11..16
// (at the exits of blocks 1..6) on the decoder at address 6. Three
// locomotives: "Arend" (push-pull passenger train, address 20) and "Buizerd"
// (address 21), both of train type 1 "Reizigers", and "Kraai" (address 22),
// train type 2 "Goederen". The run state puts them in the station tracks,
// come from block 6, in automatic running. The station tracks and the siding
// are siding blocks: "Naar opstelblokken" parks each train in one.
//
// Besides the tables: a picture of each locomotive ("plaatjes/"), and the
// crossing bell that the special action on block 5 plays ("overwegbel.wav").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

namespace demo {

// Block number n has id 100 + n.
constexpr int Id(int n) { return 100 + n; }

// The detector points of block n (two per block, Selectrix module * 10 + input).
inline std::vector<int> Punten(int n) {
  static const int eerste[] = {0, 121, 123, 125, 127, 131, 133, 135, 137, 141, 143, 145, 147};
  return {eerste[n], eerste[n] + 1};
}

// A way into block Naar from block Van: the entry and its route lines.
struct Weg {
  int van, naar;
  // Turnout positions along the way: (turnout number, 0 straight / 1 diverging).
  std::vector<std::pair<int, int>> wissels;
  int lijn;  // a track-line set instead of turnouts, 0 none
};

inline const std::vector<Weg>& Wegen() {
  static const std::vector<Weg> w = {
      // The station: in from block 6, out to block 4.
      {6, 1, {{1, 0}, {2, 0}}, 0},
      {6, 2, {{1, 0}, {2, 1}}, 0},
      {6, 3, {{1, 1}}, 0},
      {1, 4, {{4, 0}, {3, 0}}, 0},
      {2, 4, {{4, 1}, {3, 0}}, 0},
      {3, 4, {{6, 0}, {3, 1}}, 0},
      // The outer track.
      {4, 5, {}, 45},
      {5, 6, {{5, 0}}, 0},
      // The siding off track 3 and back.
      {3, 12, {{6, 1}}, 0},
      {12, 3, {{6, 1}}, 0},
      // The reversing loop onto the inner track, and the inner track.
      {5, 11, {{5, 1}}, 0},
      {11, 9, {}, 119},
      {7, 8, {}, 78},
      {8, 9, {}, 89},
      {9, 10, {}, 910},
      {10, 7, {}, 107},
  };
  return w;
}

// The destinations automatic running may choose, per block and the block the
// train came from: (block, from, destinations in order).
struct Keuze {
  int blok, van;
  std::vector<int> naar;
};
inline const std::vector<Keuze>& Keuzes() {
  static const std::vector<Keuze> k = {
      {1, 6, {4}}, {2, 6, {4}}, {3, 6, {4}}, {4, 1, {5}}, {4, 2, {5}}, {4, 3, {5}}, {5, 4, {6}}, {6, 5, {1, 2, 3}},
  };
  return k;
}

struct Lok {
  int id;
  const char* naam;
  int adres;
  int type;
  int lengte;  // of the train, cm
  bool treinstel;
  int blok;  // station track it stands in
};
inline const std::vector<Lok>& Lokken() {
  static const std::vector<Lok> l = {
      {1, "Arend", 20, 1, 80, true, 1},
      {2, "Buizerd", 21, 1, 90, false, 2},
      {3, "Kraai", 22, 2, 100, false, 3},
  };
  return l;
}

// The blocks: number, name, length (cm), block type, page, left, top. A
// panel is 17 pixels high and, with the demo's block width, 20 wide; its
// track runs through the middle of its height (top + 8), on the inner
// track's sides through the middle of its width (left + 10), so that a wider
// panel still lies on its track.
struct Blok {
  int nr;
  const char* naam;
  int lengte;
  int type;
  int pagina, left, top;
};
inline const std::vector<Blok>& Blokken() {
  static const std::vector<Blok> b = {
      {1, "Spoor 1", 160, 2, 0, 315, 100},     {2, "Spoor 2", 160, 2, 0, 315, 140},
      {3, "Spoor 3", 160, 2, 0, 275, 180},     {4, "Oost", 200, 1, 0, 540, 100},
      {5, "Noordboog", 220, 1, 0, 380, 20},    {6, "West", 200, 1, 0, 40, 100},
      {7, "Binnen zuid", 200, 1, 1, 328, 200}, {8, "Binnen oost", 200, 1, 1, 590, 130},
      {9, "Binnen noord", 200, 1, 1, 328, 60}, {10, "Binnen west", 200, 1, 1, 90, 130},
      {11, "Keerlus", 180, 1, 1, 470, 20},     {12, "Opstelspoor", 120, 3, 0, 430, 240},
  };
  return b;
}

// The blocks where "Naar opstelblokken" parks the trains: the station tracks
// (one for each train) and the siding.
inline bool IsOpstelblok(int Nr) { return Nr <= 3 || Nr == 12; }

// The turnouts 1..6: page, left, top and type. A turnout is 12 x 12 pixels;
// type "13" has its common point at the top left (left + 1, top + 1), its
// straight leg to the right (left + 12, top + 1) and its diverging leg to the
// bottom right (left + 12, top + 12); type "14" is its mirror image: common
// point (left + 11, top + 1), straight leg to (left, top + 1), diverging leg
// to (left, top + 12).
struct Wissel {
  int pagina, left, top;
  const char* type;
};
inline const std::vector<Wissel>& WisselPlekken() {
  static const std::vector<Wissel> w = {
      {0, 180, 107, "13"}, {0, 220, 107, "13"}, {0, 480, 107, "14"},
      {0, 440, 107, "14"}, {0, 200, 27, "14"},  {0, 340, 187, "13"},
  };
  return w;
}

// The track: line sets of points on a page. A set with a block belongs to
// that block (it takes the block's state colours); a set without one is the
// line set of the way whose number it has (lit while its route is set).
// Every set begins and ends at a panel's edge, a turnout's leg, another set
// or the buffer stop.
struct Lijn {
  int nr;
  int pagina;
  int blok;  // 0: a way's line set
  std::vector<std::pair<int, int>> punten;
};
inline const std::vector<Lijn>& Lijnen() {
  static const std::vector<Lijn> l = {
      // Page 0, the outer track: from turnout 5 round the west curve and
      // through block 6 to turnout 1.
      {1, 0, 6, {{200, 28}, {40, 28}, {20, 48}, {20, 88}, {40, 108}, {181, 108}}},
      // Station track 1 from turnout 1 through turnout 2 to turnout 4.
      {2, 0, 1, {{192, 108}, {221, 108}}},
      {3, 0, 1, {{232, 108}, {440, 108}}},
      // Station track 2 between the diverging legs of turnouts 2 and 4.
      {4, 0, 2, {{232, 119}, {261, 148}, {411, 148}, {440, 119}}},
      // Station track 3 from turnout 1 to turnout 6, and on to turnout 3.
      {5, 0, 3, {{192, 119}, {261, 188}, {341, 188}}},
      {6, 0, 3, {{352, 188}, {411, 188}, {480, 119}}},
      // Block 4 from turnout 4 through turnout 3 to the east curve.
      {7, 0, 4, {{451, 108}, {480, 108}}},
      {8, 0, 4, {{491, 108}, {620, 108}}},
      // The east curve, the way from 4 to 5, and the north curve to turnout 5.
      {45, 0, 0, {{620, 108}, {640, 88}, {640, 48}, {620, 28}}},
      {9, 0, 5, {{620, 28}, {211, 28}}},
      // The siding from turnout 6 to the buffer stop.
      {10, 0, 12, {{352, 199}, {401, 248}, {500, 248}}},
      // Turnout 5's diverging leg: the start of the reversing loop.
      {11, 0, 11, {{200, 39}, {185, 54}}},
      // Page 1, the inner track, run against the clock: each block's set
      // through its panel, the ways' sets round the corners.
      {12, 1, 7, {{200, 208}, {500, 208}}},
      {78, 1, 0, {{500, 208}, {580, 208}, {600, 188}, {600, 180}}},
      {13, 1, 8, {{600, 180}, {600, 100}}},
      {89, 1, 0, {{600, 100}, {600, 88}, {580, 68}, {500, 68}}},
      {14, 1, 9, {{500, 68}, {200, 68}}},
      {910, 1, 0, {{200, 68}, {120, 68}, {100, 88}, {100, 100}}},
      {15, 1, 10, {{100, 100}, {100, 180}}},
      {107, 1, 0, {{100, 180}, {100, 188}, {120, 208}, {200, 208}}},
      // The reversing loop coming from the outer track, into block 9.
      {16, 1, 11, {{560, 28}, {450, 28}}},
      {119, 1, 0, {{450, 28}, {410, 68}}},
  };
  return l;
}

// The buffer stop at the end of the siding: a vertical bar at left + 7.
constexpr int kStootblokLeft = 493, kStootblokTop = 242;

// Little-endian bytes of a file header.
inline void VoegToe(std::string& Uit, uint32_t Waarde, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Uit += static_cast<char>((Waarde >> (8 * i)) & 0xFF);
}

// The crossing's bell: two strokes of a bell, 8-bit mono PCM at 8000 Hz,
// made with whole numbers only so that every machine writes the same bytes.
// Each stroke sounds two partials (triangle waves of 1000 and 1500 Hz) that
// die away.
inline std::string Overwegbel() {
  constexpr int kRate = 8000, kSlag = 2000, kSlagen = 2;
  std::string data;
  for (int n = 0; n < kSlag * kSlagen; ++n) {
    const int k = n % kSlag;
    // Triangle of a frequency f: the phase in 1/8000 of a period, folded.
    auto driehoek = [n](int f) {
      const int fase = (n * f) % kRate;  // 0 .. 7999
      return fase < kRate / 2 ? fase * 4 - kRate : 3 * kRate - fase * 4;  // -8000 .. 8000
    };
    const int omhulling = (kSlag - k) * (kSlag - k) / kSlag;  // kSlag .. 0, dying quadratically
    const int waarde = (driehoek(1000) * 2 + driehoek(1500)) / 3;  // -8000 .. 8000
    data += static_cast<char>(128 + waarde / 80 * omhulling / kSlag);  // at most +-100
  }
  std::string uit = "RIFF";
  VoegToe(uit, static_cast<uint32_t>(36 + data.size()), 4);
  uit += "WAVEfmt ";
  VoegToe(uit, 16, 4);
  VoegToe(uit, 1, 2);  // PCM
  VoegToe(uit, 1, 2);  // mono
  VoegToe(uit, kRate, 4);
  VoegToe(uit, kRate, 4);  // bytes per second
  VoegToe(uit, 1, 2);      // bytes per sample
  VoegToe(uit, 8, 2);      // bits per sample
  uit += "data";
  VoegToe(uit, static_cast<uint32_t>(data.size()), 4);
  return uit + data;
}

// A locomotive's picture, 44 x 20 pixels, as an uncompressed 24-bit bitmap:
// a side view in the loco's own colour with a roof, cab windows, a frame and
// wheels. Kleur is 0xRRGGBB.
inline std::string LokPlaatje(uint32_t Kleur, bool Treinstel) {
  constexpr int kB = 44, kH = 20;
  std::vector<uint32_t> beeld(static_cast<size_t>(kB * kH), 0xFFFFFF);
  auto zet = [&](int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) beeld[static_cast<size_t>(y * kB + x)] = c;
  };
  zet(0, 16, kB - 1, 16, 0x808080);         // the rail
  zet(3, 4, kB - 4, 13, Kleur);             // the body
  zet(4, 3, kB - 5, 3, 0x606060);           // the roof
  zet(2, 13, kB - 3, 14, 0x303030);         // the frame with the buffers
  zet(5, 6, 8, 9, 0xD0E8FF);                // the cab windows
  zet(kB - 9, 6, kB - 6, 9, 0xD0E8FF);
  if (Treinstel)                            // a passenger unit's side windows
    for (int x = 12; x + 3 < kB - 11; x += 6) zet(x, 6, x + 3, 9, 0xD0E8FF);
  for (int x : {7, 13, kB - 16, kB - 10}) zet(x, 14, x + 3, 15, 0x000000);  // the wheels
  std::string uit = "BM";
  const uint32_t regel = kB * 3;  // 132: a multiple of 4, no padding
  VoegToe(uit, 54 + regel * kH, 4);
  VoegToe(uit, 0, 4);
  VoegToe(uit, 54, 4);
  VoegToe(uit, 40, 4);
  VoegToe(uit, kB, 4);
  VoegToe(uit, kH, 4);
  VoegToe(uit, 1, 2);
  VoegToe(uit, 24, 2);
  VoegToe(uit, 0, 4);
  VoegToe(uit, regel * kH, 4);
  VoegToe(uit, 2835, 4);
  VoegToe(uit, 2835, 4);
  VoegToe(uit, 0, 4);
  VoegToe(uit, 0, 4);
  for (int y = kH - 1; y >= 0; --y)  // bottom row first
    for (int x = 0; x < kB; ++x) {
      const uint32_t c = beeld[static_cast<size_t>(y * kB + x)];
      uit += static_cast<char>(c & 0xFF);
      uit += static_cast<char>((c >> 8) & 0xFF);
      uit += static_cast<char>((c >> 16) & 0xFF);
    }
  return uit;
}

// The pictures' file names in the demo and the loco's colour.
inline std::string PlaatjeNaam(const Lok& L) { return "plaatjes/" + platform::KleineLetters(L.naam) + ".bmp"; }
inline uint32_t LokKleur(int Id) { return Id == 1 ? 0xC8281E : Id == 2 ? 0x1E50B4 : 0x3C3C3C; }

// Writes every file of the demo into Map (ending in '/'), which must exist
// and be empty. Uses and restores the open-database settings.
inline void MaakDemo(const std::string& Map) {
  const std::string basis = u_varia::BasisDir, naam = u_varia::DatabaseNaam;
  const bool wasDemo = u_varia::DemoDatabase;
  std::string zonder = Map.substr(0, Map.size() - 1);
  const size_t slash = zonder.rfind('/');
  u_varia::BasisDir = zonder.substr(0, slash);
  u_varia::DatabaseNaam = zonder.substr(slash + 1);
  u_varia::DemoDatabase = false;
  u_varia::IniFile.reset();
  u_varfil::LeesAlleFiles();
  using namespace u_varfil;

  // The per-database settings: Selectrix without a port, nothing left to convert.
  {
    platform::TIniFile ini(Map + "zorv.ini");
    U_basis::SchrijfDatabaseVersie(ini);
    ini.WriteInteger("Instellingen", "digsys", 0);
    ini.WriteInteger("Instellingen", "commport", 0);
    ini.WriteBool("Instellingen", "crashprot", true);
    ini.WriteInteger("Instellingen", "wisinterval", 200);
    ini.WriteInteger("Instellingen", "wiswachttyd", 50);
    // The loco build records that every address is unique.
    ini.WriteBool("Instellingen", "adresuniek", true);
    ini.WriteBool("Instellingen", "adrescontrole", false);
    ini.WriteInteger("Instellingen", "defaultfunc", 1);
    // Nothing learned yet, so learning is off; no EDiTS feedback: the reader
    // would otherwise write both keys at the first start.
    ini.WriteBool("Instellingen", "leercomp", false);
    ini.WriteBool("Instellingen", "S88IsEdits", false);
    for (const char* k : {"selnewbzt", "seinstelselduits", "dvhe1eblok", "DvheStopOpEinde", "sebe1", "blvn1", "saveblk",
                          "sein1", "bztmmut", "blav1", "acti1", "acti2", "aclo1", "sein2", "lokf1", "aclo2", "aclo3",
                          "blav2", "aclo4", "aclo5", "DvheStopOpEinde1", "ServiceTeller1", "aclo6", "aclo7", "type1",
                          "lenz1", "aclo8", "aclo9", "aclo10", "aclo11", "aclo12", "telf1", "acti3", "acti4", "aclo13",
                          "aclo14", "aclo15", "DvheInrijBezet", "aclo16"}) {
      const std::string s = k;
      ini.WriteBool("Conv", k, s != "saveblk" && s != "bztmmut");
    }
    ini.WriteInteger("Conv", "wstr", 3);
    ini.WriteBool("melding", "seinbaov", true);
  }

  // Train types.
  const struct {
    const char* naam;
    int max, gem, min;
  } types[] = {{"Reizigers", 100, 70, 30}, {"Goederen", 80, 50, 20}};
  for (int t = 1; t <= 2; ++t) {
    TFileType* r = LeesType("TYPE" + std::to_string(t));
    ASSERT_NE(r, nullptr);
    r->omschrijving = types[t - 1].naam;
    r->maxsnlhd = types[t - 1].max;
    r->gemsnlhd = types[t - 1].gem;
    r->minsnlhd = types[t - 1].min;
    ASSERT_TRUE(SchrijfType(r));
  }

  // Locomotives: a km/h table of 4 km/h per step.
  for (const Lok& l : Lokken()) {
    TFileLoko* r = LeesLoko("LOKO" + std::to_string(l.id));
    ASSERT_NE(r, nullptr);
    r->naam = l.naam;
    r->kortoms = l.naam;  // the name the log and the overviews show
    r->TypeID = l.type;
    r->decodernr = static_cast<uint16_t>(l.adres);
    r->treinstel = l.treinstel;
    r->actief = true;
    r->Voorrang = 10;
    r->TreinLengte = static_cast<uint16_t>(l.lengte);
    r->maxsnelvo = 100;
    r->stapid = "31";
    for (int s = 0; s < 31; ++s) r->snelheid[s] = static_cast<uint16_t>(4 * (s + 1));
    r->loclengte = 200;
    // ".\\" names the demo beside the program.
    std::string plaatje = PlaatjeNaam(l);
    std::replace(plaatje.begin(), plaatje.end(), '/', '\\');
    r->picture = ".\\" + plaatje;
    ASSERT_TRUE(SchrijfLoko(r));
    ASSERT_TRUE(U_basis::MaakMap(Map + "plaatjes"));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map + PlaatjeNaam(l), LokPlaatje(LokKleur(l.id), l.treinstel)));
  }

  // Block types and their stop chances per train type.
  const char* btyp[] = {"Vrije baan", "Station", "Opstelspoor"};
  for (int b = 1; b <= 3; ++b) {
    TFileBtyp* r = LeesBtyp("BTYP" + std::to_string(b));
    ASSERT_NE(r, nullptr);
    r->omschrijving = btyp[b - 1];
    r->vrijebaan = b == 1;
    r->magkeren = b != 1;
    ASSERT_TRUE(SchrijfBtyp(r));
    for (int t = 1; t <= 2; ++t) {
      TFileBttt* s = LeesBttt(std::to_string(b) + "|" + std::to_string(t));
      ASSERT_NE(s, nullptr);
      s->btypid = b;
      s->TypeID = t;
      // Passenger trains stop at the station more often than goods trains.
      s->stopkans = static_cast<uint8_t>(b == 2 ? (t == 1 ? 70 : 40) : 0);
      s->wtmin = static_cast<uint16_t>(b == 2 ? 5 : 0);
      s->wtmax = static_cast<uint16_t>(b == 2 ? 15 : 0);
      s->extravert = 0;
      ASSERT_TRUE(SchrijfBttt(s));
    }
  }

  // Feedback modules 12..14 and the turnout and signal decoders 5 and 6.
  const struct {
    int nummer, eerste;
    const char* soort;
  } modules[] = {{12, 1, "B"}, {13, 1, "B"}, {14, 1, "B"}, {5, 1, "W"}, {6, 9, "W"}};
  for (size_t i = 0; i < std::size(modules); ++i) {
    TFileBztm* r = LeesBztm("BZTM" + std::to_string(i + 1));
    ASSERT_NE(r, nullptr);
    r->Nummer = static_cast<uint16_t>(modules[i].nummer);
    r->EersteNr = static_cast<uint16_t>(modules[i].eerste);
    r->Soort = modules[i].soort;
    r->KanAllesBezet = r->Soort == "W";
    ASSERT_TRUE(SchrijfBztm(r));
  }

  // Block properties.
  for (const Blok& b : Blokken()) {
    TFileBlav* r = LeesBlav("BLAV" + std::to_string(Id(b.nr)));
    ASSERT_NE(r, nullptr);
    r->bloknr = b.nr;
    r->omschrijving = b.naam;
    r->bloklengte = static_cast<uint16_t>(b.lengte);
    r->btypid = b.type;
    r->opstelblok = IsOpstelblok(b.nr);
    // The blocks a train can enter from, in the order of the block file's
    // entries, as the block editor writes them when it saves the blocks.
    for (const Weg& w : Wegen())
      if (w.naar == b.nr) r->BlokTekst += (r->BlokTekst.empty() ? "" : ",") + std::to_string(Id(w.van));
    ASSERT_TRUE(SchrijfBlav(r));
  }

  // Signal aspects and the two-aspect signal. A picture's name holds the
  // family, the type, the direction letter (the signal turns it as it
  // stands) and the lamps: without the direction letter no picture is found.
  const struct {
    const char* oms;
    uint8_t betekenis;
    const char* plaatje;
  } beelden[] = {{"Stop", 0, "N2BRO"}, {"Veilig", 1, "N2BGR"}};
  for (int i = 1; i <= 2; ++i) {
    TFileSeBe* r = LeesSebe("SEBE" + std::to_string(i));
    ASSERT_NE(r, nullptr);
    r->oms = beelden[i - 1].oms;
    r->betekenis = beelden[i - 1].betekenis;
    ASSERT_TRUE(SchrijfSebe(r, {}));
  }
  {
    TFileSein* r = LeesSein("SEIN1");
    ASSERT_NE(r, nullptr);
    r->oms = "Tweebegrip";
    r->aansturing = 1;
    r->seinbeeld[0] = 1;
    r->seinbeeld[1] = 2;
    r->plaatje[0] = beelden[0].plaatje;
    r->plaatje[1] = beelden[1].plaatje;
    ASSERT_TRUE(SchrijfSein(r));
  }

  // A level crossing on the outer track: a logical action that is true while
  // block 5 is occupied, and the special action that rings the bell.
  {
    TFileAclo* r = LeesAclo("ACLO1");
    ASSERT_NE(r, nullptr);
    r->omschrijving = "Overweg Noordboog bezet";
    r->actie = 15;  // "Blok is bezet door trein (alle locomotieven)"
    r->blok = std::to_string(Id(5));
    ASSERT_TRUE(SchrijfAclo(r));
    TFileActi* a = LeesActi("ACTI1");
    ASSERT_NE(a, nullptr);
    a->omschrijving = "Overwegbel Noordboog";
    // Trigger: the logical action is true; action: play the bell.
    a->actiesoort = 0;
    a->bezetmelders = "L1";
    a->aansturing = 2;  // "Afspelen van een geluid of video"
    // A name without a folder: the file in the database's own folder.
    a->sound = "overwegbel.wav";
    ASSERT_TRUE(platform::SchrijfBestandVeilig(Map + a->sound, Overwegbel()));
    a->blokid = Id(5);
    a->actief = true;
    ASSERT_TRUE(SchrijfActi(a));
  }

  // The station tracks as one siding group whose trains leave in the order
  // they came in, and one external panel.
  {
    TFileOpst* r = LeesOpst("OPST1");
    ASSERT_NE(r, nullptr);
    r->omschrijving = "Station";
    r->blokken = std::to_string(Id(1)) + "," + std::to_string(Id(2)) + "," + std::to_string(Id(3));
    r->fifo = true;
    ASSERT_TRUE(SchrijfOpst(r));
    TFileTabl* t = LeesTabl("TABL1");
    ASSERT_NE(t, nullptr);
    t->omschrijving = "Stationstableau";
    t->blokken = r->blokken;
    ASSERT_TRUE(SchrijfTabl(t));
  }

  // One information text.
  {
    const std::vector<std::string> info = {"Arend is een trek-duwtrein: hij kan keren zonder om te lopen.",
                                           "Met de hand mag hij daarom ook het opstelspoor in."};
    ASSERT_TRUE(U_basis::SchrijfLokInfo(1, &info));
  }

  // The block file.
  {
    using namespace u_varfilbaan;
    OpenBlok(1, {}, Map);
    for (const Blok& b : Blokken()) {
      TFileBlok r;
      r.BlokID = Id(b.nr);
      r.BtypID = b.type;
      r.BlokNr = b.nr;
      r.Left = b.left;
      r.Top = b.top;
      r.BezetBij = std::to_string(Punten(b.nr)[0]) + "," + std::to_string(Punten(b.nr)[1]);
      r.Omschrijving = b.naam;
      SchrijfBlok(r);
      for (const Weg& w : Wegen()) {
        if (w.naar != b.nr) continue;
        TFileBlvn v;
        v.NaarBlokID = Id(w.naar);
        v.VanBlokID = Id(w.van);
        v.BezetPunten = "AA@" + std::to_string(Punten(b.nr)[0]) + "|" + std::to_string(Punten(b.nr)[1]);
        v.Formaat = 1;
        SchrijfBlvn(v);
      }
      for (const Keuze& k : Keuzes()) {
        if (k.blok != b.nr) continue;
        int volgorde = 0;
        for (int n : k.naar) {
          TFileBlri ri;
          ri.NaarBlokID = Id(n);
          ri.UitBlokID = Id(k.van);
          ri.BlokID = Id(k.blok);
          ri.Waarde = ++volgorde;
          SchrijfBlri(ri);
        }
      }
    }
    BevestigBlok();
  }

  // The layout file.
  {
    using namespace u_varfilbaan;
    OpenBaan(1, {}, Map);
    const char* paginas[] = {"Station", "Binnenbaan"};
    for (int p = 0; p < 2; ++p) {
      TFileBaan r;
      r.Soort = "T";
      r.Pagina = static_cast<uint8_t>(p);
      r.Tekst = paginas[p];
      r.Actief = p == 0;
      SchrijfBaan(r);
    }
    for (const Blok& b : Blokken()) {
      TFilePblk r;
      r.BlokID = Id(b.nr);
      r.Pagina = static_cast<uint8_t>(b.pagina);
      r.Left = b.left;
      r.Top = b.top;
      SchrijfPblk(r);
    }
    // Turnouts 1..6.
    for (int w = 1; w <= 6; ++w) {
      const Wissel& plek = WisselPlekken()[static_cast<size_t>(w - 1)];
      TFileWiss r;
      r.WisselID = w;
      r.Nummer = static_cast<uint16_t>(w);
      r.TypeString = plek.type;
      r.Plaatsing = std::to_string(plek.pagina) + "," + std::to_string(plek.left) + "," + std::to_string(plek.top) +
                    "," + plek.type;
      SchrijfWiss(r);
    }
    // Signals 11..16 at the exits of blocks 1..6, at stop unless a train
    // leaves.
    for (int s = 1; s <= 6; ++s) {
      const Blok& b = Blokken()[static_cast<size_t>(s - 1)];
      TFileWiss r;
      r.WisselID = 20 + s;
      r.Nummer = static_cast<uint16_t>(10 + s);
      r.TypeString = "S**";
      r.SeinID = 1;
      r.Waarde10 = Id(s);
      // It clears for a train into any block a way leads to from its block.
      for (const Weg& w : Wegen())
        if (w.van == s) r.Tekst9 += (r.Tekst9.empty() ? "" : ";") + std::to_string(Id(w.naar));
      // Above the track at the end the train leaves by: block 5 is run to
      // the left, the others to the right.
      const int left = b.nr == 5 ? b.left - 20 : b.left + 53;
      r.Plaatsing = std::to_string(b.pagina) + "," + std::to_string(left) + "," + std::to_string(b.top - 16);
      SchrijfWiss(r);
    }
    // The buffer stop at the end of the siding.
    {
      TFileWiss r;
      r.WisselID = 30;
      r.TypeString = "BV";
      r.Plaatsing = "0," + std::to_string(kStootblokLeft) + "," + std::to_string(kStootblokTop);
      SchrijfWiss(r);
    }
    // The track (stored 2 less than the point), and the blocks' own sets.
    for (const Lijn& l : Lijnen()) {
      TFileLijn p;
      p.LijnNr = static_cast<uint16_t>(l.nr);
      p.Pagina = static_cast<uint8_t>(l.pagina);
      for (size_t i = 0; i < l.punten.size(); ++i) {
        p.Index = static_cast<uint16_t>(i);
        p.X = l.punten[i].first - 2;
        p.Y = l.punten[i].second - 2;
        SchrijfLijn(p);
      }
    }
    for (const Lijn& l : Lijnen()) {
      if (!l.blok) continue;
      TFileLibl r;
      r.BlokID = Id(l.blok);
      r.LijnNr = l.nr;
      SchrijfLibl(r);
    }
    // The routes: one per way, the turnouts in order, or the line set.
    for (const Weg& w : Wegen()) {
      TFileWstr kop;
      kop.NaarBlokID = Id(w.naar);
      kop.VanBlokID = Id(w.van);
      kop.StraatNr = 1;
      kop.LijnNr = w.lijn;
      if (w.wissels.empty()) {
        SchrijfWstr(kop);
        continue;
      }
      uint16_t volg = 0;
      for (const auto& [nr, stand] : w.wissels) {
        TFileWstr r = kop;
        r.LijnNr = 0;
        r.Volgnummer = volg++;
        r.WisselID = nr;
        r.Stand = static_cast<uint8_t>(stand);
        SchrijfWstr(r);
      }
    }
    BevestigBaan();
  }

  // The run state: the three trains stand in the station tracks, come from
  // block 6, in automatic running.
  {
    using namespace u_varfilbaan;
    OpenSave(1, {}, Map);
    TFileDate d;
    d.Datum = "20260101";
    SchrijfDate(d);
    for (const Lok& l : Lokken()) {
      TFileLsav r;
      r.LokId = l.id;
      r.VorigBlok = Id(6);
      r.HuidigBlok = Id(l.blok);
      r.Automatisch = true;
      r.Licht = true;
      r.TreinLengte = static_cast<uint16_t>(l.lengte);
      r.Treintype = l.type;
      SchrijfLsav(r);
    }
    BevestigSave();
  }

  u_varfil::SluitAlleFiles();
  u_varia::BasisDir = basis;
  u_varia::DatabaseNaam = naam;
  u_varia::DemoDatabase = wasDemo;
}

}  // namespace demo
