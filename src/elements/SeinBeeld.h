#pragma once
// The library of signal pictures. Every picture is drawn in code from its
// name: the family letter, the type, the aspect letters, an optional number
// box digit and a variant letter (see Sein.h for the picture code). Lamps
// that can blink are drawn in pure red (255,0,0), pure green (0,255,0) or
// pure yellow (255,255,0); a dark lamp is dark grey. The background is
// transparent.
#include <QImage>
#include <QSize>
#include <string>
#include <vector>

namespace SeinBeeld {

// The colour of a lamp that is off.
constexpr unsigned DonkereLamp = 0x464646;

// Whether the library holds a picture of this name, and its size.
bool Bestaat(const std::string& naam);
QSize Grootte(const std::string& naam);

// Draws the named picture into img; false (img unchanged) for a name that is
// not in the library.
bool Laad(const std::string& naam, QImage& img);

// Where the lamps of a picture lie (centres), in the drawing order, with the
// colour each shows when lit; used by the tests and by nothing else.
struct Lamp {
  int x, y;
  unsigned kleur;   // 0xRRGGBB when lit
  bool aan;
};
std::vector<Lamp> Lampen(const std::string& naam);

}  // namespace SeinBeeld
