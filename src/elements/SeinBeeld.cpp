// The signal pictures, drawn from their names.
#include "SeinBeeld.h"

#include <QPainter>
#include <algorithm>
#include <map>
#include <vector>

namespace SeinBeeld {

namespace {

constexpr unsigned Rood = 0xFF0000, Groen = 0x00FF00, Geel = 0xFFFF00, Wit = 0xFFFFFF, Violet = 0xA000FF;

// Names and sizes of the library. An entry "A..B" after a name stem expands
// to the stem followed by each character from A to B.
struct Groep {
  const char* namen;   // space-separated
  int w, h;
};

// Maps names to sizes only; the drawing follows from the name itself. Where a list runs over two
// string literals, the first must end in a space, or two names melt into one.
const Groep groepen[] = {
    {"ONB", 9, 12},
    {"N2B N2BGR N2BRO N3B N3BGE N3BGR N3BRO", 9, 12},
    {"N4B N4BGE N4BGR N4BRO", 12, 12},
    {"N8B N8B4 N8B6 N8B8 N8BGE N8BGE4 N8BGE6 N8BGE8 N8BGR N8BGR4 N8BGR6 N8BGR8 N8BRO", 9, 24},
    {"N9BLI N9BRE N9BRO", 13, 13},
    {"C2B C2BGR C2BRO C3B C3BGE C3BGR C3BRG C3BRO", 9, 12},
    {"D0B00 D0B10 D0B20", 13, 26},
    {"D1B00 D1B10", 11, 16},
    {"D2B00 D2B11", 12, 12},
    {"D3B00 D3B10 D3B20 D3B99 D4B00 D4B10 D4B20", 11, 16},
    {"D5B00 D5B01 D5B02 D5B99", 14, 16},
    {"D6B00 D6B10 D6B11 D6B12 D7B00 D7B10 D7B11 D7B12 D7B20 D7B21 D7B22 D7B99 D8B00 D8B10 D8B11 D8B12 D8B20 "
     "D8B21 D8B22",
     14, 24},
    {"D9B00 D9B99 DAB00 DAB10 DBB00 DBB10 DCB00 DCB10 DCB20 DDB00 DDB10", 13, 26},
    {"F2B F2BVI F2BWI", 7, 11},
    {"F3B F3BGE F3BGR F3BRS", 7, 13},
    {"F4B F4BGE F4BGR F4BRC F4BRS F4BVI F4BWI", 7, 19},
    {"F6B F6BG1 F6BG4 F6BGE F6BGR F6BRC F6BRS F6BVI F6BWI", 14, 22},
    {"F8B F8BG1 F8BG2 F8BG3 F8BG4 F8BGE F8BGR F8BRC F8BRS F8BVI F8BWI", 14, 26},
    {"B3BGG B3BGR B3BRD B3BRE B3BRW", 14, 18},
    {"B5BGE B5BVI", 6, 11},
    {"B6BHO B6BSC", 12, 11},
    {"B8BGG B8BGG4 B8BGG6 B8BGG8 B8BGR B8BGR4 B8BGR6 B8BGR8 B8BRD B8BRE B8BRE4 B8BRE6 B8BRE8 B8BRW", 14, 28},
    {"B9BGG B9BGG0U B9BGG0V B9BGG4 B9BGG4U B9BGG4V B9BGG6 B9BGG6U B9BGG6V B9BGG8 B9BGG8U B9BGG8V B9BGR "
     "B9BGR0V B9BGR4 B9BGR4V B9BGR6 B9BGR6V B9BGR8 B9BGR8V B9BRD B9BRE B9BRE4 B9BRE6 B9BRE8 B9BRW",
     14, 36},
    {"Z0BF1 Z0BF2 Z0BF3 Z0BF5 Z0BF6 Z0BHA Z0BHD", 18, 18},
    {"Z3BF1 Z3BF2 Z3BHA", 10, 18},
    {"Z4BF1 Z4BF2 Z4BF3 Z4BHA", 10, 22},
    {"Z5BF1 Z5BF2 Z5BF3 Z5BF6 Z5BHA", 10, 26},
    {"Z6BF1 Z6BF2 Z6BF3 Z6BF5 Z6BF6 Z6BHA", 14, 26},
    {"ZABFR ZABHA ZABVO", 9, 10},
    {"A0BA0..3 A0BB0..4 A0BC0..4 A0BD0..4 A0BE1..5 A0BF0..5 A0BG0..5 A0BH0..6", 25, 25},
    {"A0BE0", 24, 24},
    {"A0BI0..2 A0BJ0..3 A0BK0..3 A0BL0..4", 16, 25},
    {"A1BBE A1BST A1BVE", 13, 26},
    {"A2BST A2BVE", 15, 24},
    {"A3BST A3BVE", 12, 26},
    {"A4BBE A4BST A4BVE A5BBE A5BST A5BVE A6BST A6BVE", 14, 24},
    {"A7BBE A7BST", 8, 27},
};

const std::map<std::string, QSize>& Bibliotheek() {
  static const std::map<std::string, QSize> lib = [] {
    std::map<std::string, QSize> m;
    for (const Groep& g : groepen) {
      std::string alles = g.namen;
      size_t b = 0;
      while (b < alles.size()) {
        size_t e = alles.find(' ', b);
        if (e == std::string::npos) e = alles.size();
        const std::string woord = alles.substr(b, e - b);
        const size_t dd = woord.find("..");
        if (dd != std::string::npos) {
          // In "A0BA0..3" the dots start at position 5, so the stem is the first four characters,
          // A0BA. The loop runs from the '0' before the dots to the '3' behind them and enters
          // A0BA0 to A0BA3.
          const std::string stam = woord.substr(0, dd - 1);
          for (char c = woord[dd - 1]; c <= woord[dd + 2]; ++c) m[stam + c] = QSize(g.w, g.h);
        } else if (!woord.empty()) {
          m[woord] = QSize(g.w, g.h);
        }
        b = e + 1;
      }
    }
    return m;
  }();
  return lib;
}

// The colours an aspect lights, by family.
std::vector<unsigned> Verlicht(char familie, const std::string& a) {
  if (a.empty()) return {};
  switch (familie) {
    case 'N':
    case 'C':
      if (a == "RO") return {Rood};
      if (a == "GR") return {Groen};
      if (a == "GE") return {Geel};
      if (a == "RG") return {Rood, Groen};
      if (a == "LI" || a == "RE") return {Wit};
      break;
    case 'F':
      if (a == "RS") return {Rood};
      // A colour named twice asks for two lamps. Ontwerpen uses up one entry per matching lamp:
      // F6BRC lights both reds of its head, while F4BRC lights one, because that head has a single
      // red.
      if (a == "RC") return {Rood, Rood};
      if (a == "GR") return {Groen};
      if (a == "GE" || a == "G4") return {Geel};
      if (a == "G1") return {Groen, Geel};
      if (a == "G2") return {Geel, Geel};
      if (a == "G3") return {Groen, Geel, Geel};
      if (a == "VI") return {Violet};
      if (a == "WI") return {Wit};
      break;
    case 'B':
      if (a == "GG") return {Groen, Geel};
      if (a == "GR") return {Groen};
      if (a == "RD" || a == "RE") return {Rood};
      if (a == "RW") return {Rood, Wit};
      if (a == "GE") return {Geel};
      if (a == "VI") return {Violet};
      if (a == "HO" || a == "SC") return {Wit, Wit};
      break;
    case 'Z':
      if (a == "F1" || a == "FR") return {Groen};
      if (a == "F2") return {Groen, Geel};
      if (a == "F3") return {Groen, Groen};
      if (a == "F5") return {Groen, Geel, Geel};
      if (a == "F6") return {Geel, Geel};
      if (a == "HA") return {Rood};
      if (a == "HD") return {Wit};
      if (a == "VO") return {Geel};
      break;
    // Here the aspect is two digits that add up: the first picks the base colours, the second can
    // add a lamp. "21" gives green and yellow plus another green, "12" gives green plus yellow,
    // and "00" gives red alone.
    case 'D': {
      std::vector<unsigned> v;
      switch (a[0]) {
        case '0': v = {Rood}; break;
        case '1': v = {Groen}; break;
        case '2': v = {Groen, Geel}; break;
        case '9': v = {Wit, Wit}; break;
      }
      if (a.size() >= 2) {
        if (a[1] == '1') v.push_back(Groen);
        if (a[1] == '2') v.push_back(Geel);
      }
      return v;
    }
    default:
      break;
  }
  return {};
}

// The lamps a signal head carries, top to bottom.
std::vector<unsigned> Palet(char familie, char type) {
  // Repeated colours are separate lamps, and their order fixes their place, since Ontwerpen fills
  // the head row by row. The last return of a family serves the types not tested above it, so N8
  // gets the same three lamps as N3.
  switch (familie) {
    case 'N':
      if (type == '2') return {Rood, Groen};
      if (type == '4') return {Groen, Rood, Geel, Wit};
      if (type == '9') return {Rood, Wit, Wit};
      return {Groen, Rood, Geel};
    case 'C':
      if (type == '2') return {Rood, Groen};
      return {Groen, Rood, Geel};
    case 'F':
      if (type == '2') return {Violet, Wit};
      if (type == '3') return {Groen, Rood, Geel};
      if (type == '4') return {Groen, Rood, Geel, Violet};
      if (type == '6') return {Groen, Rood, Geel, Geel, Rood, Wit};
      return {Groen, Rood, Geel, Geel, Rood, Wit, Geel, Violet};
    case 'B':
      if (type == '3') return {Rood, Groen, Geel, Wit};
      if (type == '5') return {Geel, Violet};
      if (type == '6') return {Wit, Wit, Wit};
      return {Groen, Rood, Geel, Geel, Wit};
    case 'Z':
      if (type == '3') return {Rood, Groen, Geel};
      if (type == '4') return {Rood, Groen, Geel, Groen};
      if (type == 'A') return {Geel, Groen, Rood};
      if (type == '6') return {Rood, Groen, Geel, Groen, Geel, Wit};
      return {Rood, Groen, Geel, Groen, Geel};
    case 'D':
      return {Rood, Groen, Geel, Geel, Groen, Wit, Wit};
    default:
      return {};
  }
}

// 3 x 5 digits, one row of three bits per line.
const unsigned char cijfers[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                      {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                      {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// A row holds three bits with the left pixel in the highest: 6 is binary 110, so the left and
// middle pixels are set. Numbers outside 0..9 draw nothing, and pixels outside the image are
// skipped because setPixel needs valid coordinates.
void TekenCijfer(QImage& img, int x0, int y0, int cijfer, QRgb kleur) {
  if (cijfer < 0 || cijfer > 9) return;
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < 3; ++k)
      if (cijfers[cijfer][r] & (4 >> k)) {
        const int x = x0 + k, y = y0 + r;
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, kleur);
      }
}

struct Ontwerp {
  std::vector<Lamp> lampen;
  QRect kop;           // the head
  QRect kast;          // number box (empty: none)
  int cijfer = -1;     // digit in the box
  char variant = 0;    // 'U' or 'V' (family B)
  int straal = 1;      // lamp radius
};

// Reads the name by position: B9BGG4U is family B, type 9, aspect GG, digit 4 and variant U. In
// B9BGG0U the 0 keeps the variant at position 6 and is not drawn, since TekenLampen draws digits
// above 0. Shorter names leave the later parts at their defaults, so N2B has no lit lamp.
Ontwerp Ontwerpen(const std::string& naam, QSize maat) {
  Ontwerp o;
  const char familie = naam[0];
  const char type = naam.size() > 1 ? naam[1] : '0';
  const std::string aspect = naam.size() >= 5 ? naam.substr(3, 2) : std::string();
  if (naam.size() >= 6 && naam[5] >= '0' && naam[5] <= '9') o.cijfer = naam[5] - '0';
  if (naam.size() >= 7) o.variant = naam[6];
  // N8 carries its digit directly after the type ("N8B6").
  if (familie == 'N' && naam.size() == 4 && naam[3] >= '0' && naam[3] <= '9') o.cijfer = naam[3] - '0';
  const int W = maat.width(), H = maat.height();
  const bool metKast = (familie == 'N' && type == '8') || (familie == 'B' && (type == '8' || type == '9'));
  const int kastH = metKast ? 9 : 0;
  // The head gets the rows that are left over. For B9BGG4U at 14 by 36 the number box takes 9 rows
  // and the variant sign 8, which leaves 19; N3BGR at 9 by 12 has no box and gets 11.
  int kopH = H - kastH - (familie == 'N' && type != '9' && !metKast ? 1 : 0);
  if (familie == 'B' && type == '9') kopH = H - kastH - 8;   // room for the variant sign
  o.kop = QRect(0, 0, W, kopH);
  if (metKast) o.kast = QRect(1, kopH + 1, std::min(W - 2, 7), kastH - 2);
  const std::vector<unsigned> palet = Palet(familie, type);
  std::vector<unsigned> aan = Verlicht(familie, aspect);
  const int n = static_cast<int>(palet.size());
  // Without lamps the number of rows would be 0, and the division for stapY below would fail.
  if (n == 0) return o;
  // B9BGG4U has five lamps on a width of 14, so it gets two columns of 7 pixels and (5 + 1) / 2 =
  // 3 rows with a step of 17 / 3 = 5. The radius is min(1, 2, 3) = 1, the first lamp lies at (3,
  // 3) and the second at (10, 3).
  const int kolommen = (W >= 12 && n > 3) ? 2 : 1;
  const int rijen = (n + kolommen - 1) / kolommen;
  const int stapY = std::max(3, (kopH - 2) / rijen);
  const int stapX = W / kolommen;
  o.straal = std::max(1, std::min({stapX / 4, (stapY - 1) / 2, 3}));
  for (int i = 0; i < n; ++i) {
    const int kol = i % kolommen, rij = i / kolommen;
    Lamp l;
    l.x = kol * stapX + stapX / 2;
    l.y = 1 + rij * stapY + stapY / 2;
    l.kleur = palet[i];
    l.aan = false;
    // Takes the matched colour off the list, so that one entry lights one lamp: with green and
    // yellow asked, the first of two yellows lights and the second stays dark. The break is needed
    // because erase invalidates the iterator.
    for (auto it = aan.begin(); it != aan.end(); ++it)
      if (*it == palet[i]) {
        l.aan = true;
        aan.erase(it);
        break;
      }
    o.lampen.push_back(l);
  }
  return o;
}

void TekenLampen(QImage& img, const std::string& naam) {
  const QSize maat = img.size();
  const Ontwerp o = Ontwerpen(naam, maat);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(o.kop, QColor(0, 0, 0));
  const int r = o.straal;
  // The painter is closed before setPixel writes to the same image directly.
  p.end();
  for (const Lamp& l : o.lampen) {
    const QRgb kleur = l.aan ? (0xFF000000u | l.kleur) : (0xFF000000u | DonkereLamp);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        // Keeps the pixels within the radius: a radius of 1 gives a plus of five pixels.
        if (dx * dx + dy * dy > r * r) continue;
        const int x = l.x + dx, y = l.y + dy;
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && o.kop.contains(x, y)) img.setPixel(x, y, kleur);
      }
  }
  if (!o.kast.isEmpty()) {
    QPainter q(&img);
    q.fillRect(o.kast, QColor(0, 0, 0));
    q.end();
    if (o.cijfer > 0) TekenCijfer(img, o.kast.x() + (o.kast.width() - 3) / 2, o.kast.y() + 1, o.cijfer, qRgb(255, 255, 255));
  }
  if (o.variant == 'U' || o.variant == 'V') {
    // The sign stands in the 8 rows that Ontwerpen kept free: in a picture 36 high it starts at
    // row 29. Variant U draws two slanted lines that meet at the bottom, V one horizontal line.
    const int y0 = img.height() - 7;
    QPainter q(&img);
    q.setPen(QPen(QColor(240, 240, 240), 1));
    if (o.variant == 'U') {
      q.drawLine(3, y0, 7, y0 + 4);
      q.drawLine(7, y0 + 4, 11, y0);
    } else {
      q.drawLine(3, y0 + 2, 11, y0 + 2);
    }
  }
}

// Semaphore arms: a mast with one or two arms and a lamp.
void TekenArmen(QImage& img, const std::string& naam) {
  const int W = img.width(), H = img.height();
  const char type = naam[1];
  int armen = 1;
  bool omhoog = false;
  unsigned lamp = Rood;
  // Type 0 names end in a row letter and a position digit. Rows A, C, E and so on have one arm, B,
  // D, F and so on two. Position 0 keeps the arms level with a red lamp; higher ones raise them,
  // with green for odd and yellow for even positions. A0BD2 thus has two raised arms and a yellow
  // lamp.
  if (type == '0') {
    const char rij = naam.size() > 3 ? naam[3] : 'A';
    const int stand = naam.size() > 4 ? naam[4] - '0' : 0;
    armen = 1 + ((rij - 'A') % 2);
    omhoog = stand > 0;
    lamp = stand == 0 ? Rood : (stand % 2 ? Groen : Geel);
  } else {
    // ST matches neither test below and keeps the defaults: one level arm and a red lamp.
    const std::string a = naam.size() >= 5 ? naam.substr(3, 2) : "ST";
    if (a == "VE") {
      omhoog = true;
      lamp = Groen;
    } else if (a == "BE") {
      omhoog = true;
      armen = 2;
      lamp = Geel;
    }
  }
  QPainter p(&img);
  const int mastX = W / 3;
  p.fillRect(QRect(mastX, 2, 2, H - 2), QColor(60, 60, 60));
  p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::FlatCap));
  for (int i = 0; i < armen; ++i) {
    const int y = 3 + i * 6;
    // Makes a level arm end on the last column: at width 25 the mast is at 8 and the arm runs from
    // 10 to 24. Raised, the first arm goes from (10, 10) up to (18, 3).
    const int lengte = W - mastX - 3;
    if (omhoog)
      p.drawLine(mastX + 2, y + lengte / 2, mastX + 2 + lengte / 2 + 1, y);
    else
      p.drawLine(mastX + 2, y, mastX + 2 + lengte, y);
  }
  p.end();
  const QRgb k = 0xFF000000u | lamp;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) img.setPixel(std::max(0, mastX - 2) + dx, 4 + dy, k);
}

void TekenOnbekend(QImage& img) {
  QPainter p(&img);
  p.fillRect(QRect(0, 0, img.width(), img.height()), QColor(128, 128, 128));
  p.setPen(QColor(0, 0, 0));
  p.drawLine(1, 1, img.width() - 2, img.height() - 2);
  p.drawLine(img.width() - 2, 1, 1, img.height() - 2);
}

}  // namespace

bool Bestaat(const std::string& naam) { return Bibliotheek().count(naam) != 0; }

QSize Grootte(const std::string& naam) {
  auto it = Bibliotheek().find(naam);
  return it == Bibliotheek().end() ? QSize() : it->second;
}

bool Laad(const std::string& naam, QImage& img) {
  auto it = Bibliotheek().find(naam);
  if (it == Bibliotheek().end()) return false;
  QImage b(it->second, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it must be cleared before drawing. Working on a local
  // image also leaves img untouched until the picture is complete.
  b.fill(Qt::transparent);
  if (naam == "ONB")
    TekenOnbekend(b);
  else if (naam[0] == 'A')
    TekenArmen(b, naam);
  else
    TekenLampen(b, naam);
  img = b;
  return true;
}

std::vector<Lamp> Lampen(const std::string& naam) {
  // ONB and the semaphore pictures are not drawn from a lamp layout, so they have no lamps to
  // report.
  if (!Bestaat(naam) || naam == "ONB" || naam[0] == 'A') return {};
  return Ontwerpen(naam, Grootte(naam)).lampen;
}

}  // namespace SeinBeeld
