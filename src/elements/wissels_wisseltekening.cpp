// TWissel: line geometry from the type string, and painting in every state.
// Coordinates are pixels of the turnout's own client area.
#include <QPainter>

#include "Wissels.h"
#include "u_tick.h"

namespace Wissels {

// Works out where the lines of a turnout, three-way turnout or crossing run, and paints them
// according to position, occupation and claims. BerekenLijnen sets the size of the widget and
// fills Benen, by way of BerekenBeen, or KruisPunten for a crossing. Teken is the entry for
// painting: it settles visibility, recalculates the geometry if the size no longer matches, and
// then has TekenBeen draw each leg, or the whole crossing in one call. TekenBeen chooses the lines
// and their colours, and TekenLijn puts them on the painter.
void TWissel::BerekenBeen(char code, QPoint& p1, QPoint& p2) const {
  const int t = LijnDikte == 2 ? 0 : 1;
  // Takes off the extra pixel a thicker line adds: width 12 with LijnDikte 2 gives 12 - 1 - 0 =
  // 11, and width 13 with LijnDikte 3 gives 13 - 1 - 1 = 11.
  const int e = width() - 1 - t, f = height() - 1 - t;
  switch (code) {
    case '1': p1 = {1, 1}; p2 = {e, 1}; break;
    case '2': p1 = {1, 1}; p2 = {1, f}; break;
    case '3': p1 = {1, 1}; p2 = {e, f}; break;
    case '4': p1 = {e, 1}; p2 = {1, f}; break;
    case '5': p1 = {e, 1}; p2 = {e, f}; break;
    case '6': p1 = {1, f}; p2 = {e, f}; break;
    default: p1 = p2 = {0, 0}; break;
  }
}

void TWissel::BerekenLijnen() {
  const int t = LijnDikte == 2 ? 0 : 1;
  int W = 12, H = 12;
  const char l = Letter();
  auto verleng = [](std::array<QPoint, 2>& been) {
    // The Wissels:: prefix is needed, since the member Teken(QPainter&) hides the namespace
    // function of that name here.
    been[1] += QPoint(Wissels::Teken(been[1].x() - been[0].x()), Wissels::Teken(been[1].y() - been[0].y()));
  };
  // Turns the legs so that index 0 of both is the shared point. Codes 4 and 6 meet at (1, f), the
  // end of 4 and the start of 6, so only 4 is reversed. The last branch takes it that the two ends
  // coincide.
  auto gemeenschappelijk = [](std::array<QPoint, 2>& b0, std::array<QPoint, 2>& b1) {
    if (b0[0] == b1[0]) return;
    if (b0[0] == b1[1]) std::swap(b1[0], b1[1]);
    else if (b0[1] == b1[0]) std::swap(b0[0], b0[1]);
    else {
      std::swap(b0[0], b0[1]);
      std::swap(b1[0], b1[1]);
    }
  };
  if (WisselType == wtNormaal) {
    if (LijnDikte > 2) { ++W; ++H; }
    // Must come before the BerekenBeen calls, which read width() and height().
    resize(W, H);
    // With any other number of codes the legs keep their earlier points.
    if (BeenCodes.size() == 2) {
      BerekenBeen(BeenCodes[0], Benen[0][0], Benen[0][1]);
      BerekenBeen(BeenCodes[1], Benen[1][0], Benen[1][1]);
      gemeenschappelijk(Benen[0], Benen[1]);
      verleng(Benen[0]);
      verleng(Benen[1]);
    }
  } else if (WisselType == wtDrieweg) {
    if (l == '1' || l == '2') H = 22;
    if (l == '3' || l == '4') W = 22;
    if (LijnDikte > 2) { ++W; ++H; }
    resize(W, H);
    const char* codes = (l == '1' || l == '6') ? "321" : (l == '3' || l == '5') ? "462" : l == '8' ? "356" : "415";
    BeenCodes = codes;
    for (int i = 0; i < 3; ++i) BerekenBeen(codes[i], Benen[i][0], Benen[i][1]);
    gemeenschappelijk(Benen[0], Benen[1]);
    // The first two legs already start at the common point, so the third only has to be compared
    // with one of them.
    if (Benen[2][0] != Benen[0][0]) std::swap(Benen[2][0], Benen[2][1]);
    if (l >= '1' && l <= '4') {
      if (l == '1' || l == '2') {
        const int m = Rond(H * 0.5) - t;
        // Moves the common point to the middle of the long side and lays leg 0 straight through
        // it. For letter 1 with H = 22 and t = 0, leg 0 runs at y = 11 while legs 1 and 2 fan out
        // from (1, 11).
        Benen[0][0].setY(m); Benen[0][1].setY(m); Benen[1][0].setY(m); Benen[2][0].setY(m);
      } else {
        const int m = Rond(W * 0.5) - t;
        Benen[0][0].setX(m); Benen[0][1].setX(m); Benen[1][0].setX(m); Benen[2][0].setX(m);
      }
      if (l == '1') Benen[1][1] = {W - t, H - t};
      else if (l == '2') Benen[2][1] = {0, H - t};
      else if (l == '3') Benen[1][1] = {W - t, 0};
      else Benen[1][1] = {0, H - t};
    }
    for (auto& b : Benen) verleng(b);
  } else if (WisselType == wtKruising) {
    if (l != 'J') W = H = 22;
    if (LijnDikte > 2) { W += 2; H += 2; }
    resize(W, H);
    // Thin and thick crossings get the same inner size: 22 - 1 - 0 = 21 and 24 - 1 - 2 = 21.
    const int mx = Rond(W * 0.5) - t, my = Rond(H * 0.5) - t, r = W - 1 - 2 * t, s = H - 1 - 2 * t;
    auto& K = KruisPunten;
    if (l == 'I') K = {QPoint(mx, 1), QPoint(mx, H), QPoint(1, my), QPoint(W, my)};
    else if (l == 'J') K = {QPoint(1, 1), QPoint(W, H), QPoint(1 - t, H - 1 - t), QPoint(W - 1 - t, 1 - t)};
    else if (l == 'A' || l == 'E' || l == 'W') K = {QPoint(1, my), QPoint(r, my), QPoint(1, s), QPoint(r, 1)};
    else if (l == 'B' || l == 'F' || l == 'X') K = {QPoint(1, my), QPoint(r, my), QPoint(1, 1), QPoint(r, s)};
    else if (l == 'C' || l == 'G' || l == 'Y') K = {QPoint(mx, 1), QPoint(mx, s), QPoint(1, 1), QPoint(r, s)};
    else K = {QPoint(mx, 1), QPoint(mx, s), QPoint(r, 1), QPoint(1, s)};
    WisSpoorBijVrij = !(l >= 'W' && l <= 'Z');
    // The stub is about half of a diagonal between two track ends. For letter A with r = 21 it is
    // (10, -5), so twice the stub from (1, 21) lands on (21, 11), which is point B.
    if (DubbelEnkel && l >= 'A' && l <= 'D') {
      switch (l) {
        case 'A': StompDx = static_cast<int8_t>(r / 2); StompDy = static_cast<int8_t>(-(r / 4)); break;
        case 'B': StompDx = static_cast<int8_t>(r / 2); StompDy = static_cast<int8_t>(r / 4); break;
        case 'C': StompDy = static_cast<int8_t>(r / 2); StompDx = static_cast<int8_t>(r / 4); break;
        default: StompDy = static_cast<int8_t>(r / 2); StompDx = static_cast<int8_t>(-(r / 4)); break;
      }
    }
  } else {
    resize(W, H);
  }
  // Teken compares these with the real size to see whether the lines must be worked out again.
  GeomBreedte = width();
  GeomHoogte = height();
}

// The order is the priority: a block occupation hides the other two, and the claim colour is left
// for when none of the flags is set.
TColor TWissel::GeefBezetKleur() const {
  if (BlokBezet) return ColorBlokBezet;
  if (BezetBezet) return ColorBezetBezet;
  if (Bezet) return ColorBezet;
  return ColorClaim;
}

bool TWissel::Gemarkeerd() const {
  return Defect || (u_tick::GeefTickCount() < RustTot && !Bezet);
}

void TWissel::TekenLijn(QPainter& p, QPoint a, QPoint b, TColor kleur, bool stippel) {
  QPen pen(platform::NaarQColor(kleur), LijnDikte == 2 ? 2 : 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.setPen(pen);
  p.drawLine(a, b);
  if (stippel) {
    QPen st(platform::NaarQColor(GeefBezetKleur()), 1, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(st);
    // Opaque mode fills the gaps between the dots with Color; it is set back afterwards so that
    // later drawing with this painter is not affected.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(platform::NaarQColor(Color));
    p.drawLine(a, b);
    p.setBackgroundMode(Qt::TransparentMode);
  }
}

void TWissel::TekenBeen(QPainter& p, int n) {
  if (TypeString.empty()) return;
  const bool bezet = Getbezet();
  const bool bezig = bezet || HeeftClaims();
  // LijnDikte 3 keeps the normal colour here, because there occupation is shown by dots over the
  // line.
  const TColor bezigKleur = bezig && (LijnDikte == 2 || LijnDikte == 4) ? GeefBezetKleur() : Color;
  const bool stippel = bezig && LijnDikte == 3;
  const bool gemarkeerd = Gemarkeerd();
  if (n < 3) {
    const bool actief = Stand == n;
    if (!actief) {
      // While the turnout is marked the idle legs are left out, so only the active one stands out
      // against the filled ellipse.
      if (!gemarkeerd) TekenLijn(p, Benen[n][0], Benen[n][1], ColorStand, false);
    } else {
      TekenLijn(p, Benen[n][0], Benen[n][1], bezigKleur, bezet && LijnDikte == 3);
    }
    return;
  }
  const char l = Letter();
  const auto& K = KruisPunten;
  const QPoint A = K[0], B = K[1], C = K[2], Dp = K[3];
  const uint8_t v = KruisingVariant;
  const bool wz = l >= 'W' && l <= 'Z';
  if (!gemarkeerd) {
    if ((l >= 'A' && l <= 'D') || wz) {
      // For W to Z the variant picks one diagonal: W with variant 1 draws A-Dp and not B-C.
      // Variant 0 draws both, as A to D do.
      const bool ad = v == 0 || (l >= 'A' && l <= 'D') || ((l == 'W' || l == 'Y') && (v == 1 || v == 4)) ||
                      ((l == 'X' || l == 'Z') && (v == 2 || v == 3));
      const bool bc = v == 0 || (l >= 'A' && l <= 'D') || ((l == 'W' || l == 'Y') && (v == 2 || v == 3)) ||
                      ((l == 'X' || l == 'Z') && (v == 1 || v == 4));
      if (ad) TekenLijn(p, A, Dp, ColorStand, false);
      if (bc) TekenLijn(p, B, C, ColorStand, false);
    }
    TekenLijn(p, A, B, ColorStand, false);
    TekenLijn(p, Dp, C, ColorStand, false);
  }
  const int k = BezetSpoor;
  const bool voorW = l < 'W';
  // The route follows the diagonals. BezetSpoor 1 or 2 limits it to one of them, for letters
  // before W only when really occupied; the other then keeps the ColorStand line drawn above, if
  // any.
  if (KruisingSpoor != 0 && !DubbelEnkel) {
    if (!((voorW && k == 2 && bezet) || (wz && k == 2))) TekenLijn(p, A, Dp, bezigKleur, stippel);
    if (!((voorW && k == 1 && bezet) || (wz && k == 1))) TekenLijn(p, B, C, bezigKleur, stippel);
    return;
  }
  if ((!DubbelEnkel && voorW && !(k == 2 && bezet)) || (wz && k != 2) ||
      (DubbelEnkel && Stand == 0 && (!bezig || k <= 1)))
    TekenLijn(p, A, B, bezigKleur, stippel);
  if ((!DubbelEnkel && voorW && !(k == 1 && bezet)) || (wz && k != 1) ||
      (DubbelEnkel && Stand == 1 && (!bezig || k == 0 || k == 4)))
    TekenLijn(p, Dp, C, bezigKleur, stippel);
  if (DubbelEnkel) {
    // The stubs belong to the line that is not set: C and Dp when Stand is 0, A and B when it is
    // 1. One adds d and the other subtracts it, so both point inward.
    const QPoint S1 = Stand == 0 ? C : A, S2 = Stand == 0 ? Dp : B;
    const QPoint d(StompDx, StompDy);
    const bool k1 = k == 0 || k == 2 || k == 5, k2 = k == 0 || k == 3 || k == 6;
    // Doubling the stub makes it reach across to the opposite track end, showing the occupied
    // route through the crossing.
    const int g1 = bezig && (k == 2 || k == 5) && IsRunTime() ? 2 : 1;
    const int g2 = bezig && (k == 3 || k == 6) && IsRunTime() ? 2 : 1;
    if (!bezig || k1) TekenLijn(p, S1, S1 + g1 * d, bezigKleur, false);
    if (!bezig || k2) TekenLijn(p, S2, S2 - g2 * d, bezigKleur, false);
    if (bezig && LijnDikte == 3) {
      if (k1 || IsRunTime()) TekenLijn(p, S1, S1 + g1 * d, bezigKleur, true);
      if (k2 || IsRunTime()) TekenLijn(p, S2, S2 - g2 * d, bezigKleur, true);
    }
  }
}

void TWissel::Teken(QPainter& p) {
  const bool zichtbaar = IsZichtbaar();
  if (zichtbaar != isEnabled()) {
    setEnabled(zichtbaar);
    if (zichtbaar) {
      // The lines are not drawn in this pass; update() asks Qt for a new paint event, which finds
      // the enabled state already right.
      update();
      return;
    }
  }
  if (!zichtbaar) {
    ShowHint = ParentShowHint = false;
    // Getekend makes sure lower() is called once per disappearance, not at every paint.
    if (Getekend) {
      Getekend = false;
      lower();
    }
    return;
  }
  ParentShowHint = true;
  if (width() != GeomBreedte || height() != GeomHoogte) BerekenLijnen();
  Getekend = true;
  if (!TypeString.empty() && Gemarkeerd() && (!OntwerpModus || Voorbeeld)) {
    const QColor c = platform::NaarQColor(Defect ? ColorDefect : ColorBezet);
    p.setPen(c);
    p.setBrush(c);
    // A QRect from two points includes both corners: width 12 gives x from 2 to 8, so 7 pixels. It
    // is drawn before the lines so that they lie on top.
    p.drawEllipse(QRect(QPoint(2, 2), QPoint(width() - 3 - 1, height() - 3 - 1)));
    p.setBrush(Qt::NoBrush);
  }
  if (WisselType == wtNormaal) {
    // The active leg goes last, since the legs overlap at their common point and the later one
    // covers the earlier.
    if (Stand == 0) { TekenBeen(p, 1); TekenBeen(p, 0); }
    else { TekenBeen(p, 0); TekenBeen(p, 1); }
  } else if (WisselType == wtDrieweg) {
    if (Stand == 0) { TekenBeen(p, 1); TekenBeen(p, 2); TekenBeen(p, 0); }
    else if (Stand == 1) { TekenBeen(p, 2); TekenBeen(p, 0); TekenBeen(p, 1); }
    else { TekenBeen(p, 1); TekenBeen(p, 0); TekenBeen(p, 2); }
  } else if (WisselType == wtKruising) {
    TekenBeen(p, 3);
  }
  if (Geselecteerd) TekenSelectieKader(p);
  if (ToonNummer >= 1 && !Geselecteerd) {
    QFont f("Small Fonts");
    f.setPointSize(7);
    p.setFont(f);
    const QString tekst = QString::number(ToonNummer);
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(tekst), th = fm.height();
    const int x = (width() - tw) / 2, y = (height() - th) / 2;
    // The box behind the number takes the parent's window colour, so the lines do not run through
    // the digits.
    const QColor achter = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : Qt::white;
    p.fillRect(x, y, tw, th, achter);
    p.setPen(platform::NaarQColor(Color));
    p.drawText(QRect(x, y, tw, th), Qt::AlignCenter, tekst);
  }
}

}  // namespace Wissels
