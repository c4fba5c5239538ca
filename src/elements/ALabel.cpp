/*
 * Turns a value and a small template into a caption, lays that caption out at an angle and paints
 * it. ZetTekstOpties stores the prefix, suffix and alternatives and ends in SetCaption, which only
 * schedules a paint. The paint and TekenOpnieuw both go through TekenTekst, which computes size,
 * origin, cut text and hint and draws only when it gets a painter, so what is measured and what is
 * painted agree.
 */
#include "ALabel.h"

#include <QPainter>
#include <cmath>

#include "ansi.h"

namespace ALabel {

TALabel::TALabel(QWidget* parent) : QWidget(parent) {
  QFont f = font();
  f.setFamily("Arial");
  setFont(f);
  WisTekstOpties();
}

// Whole turns are removed before the comparison, so -900 becomes 2700 and 3600 becomes 0. The
// quadrant tests in TekenTekst rely on the range 0..3599.
void TALabel::SetAngle(int Waarde) {
  while (Waarde < 0) Waarde += 3600;
  while (Waarde > 3599) Waarde -= 3600;
  if (Waarde == Angle) return;
  Angle = Waarde;
  TekenOpnieuw();
  update();
}

void TALabel::SetBack(bool Waarde) {
  if (Waarde == Back) return;
  Back = Waarde;
  update();
}

void TALabel::SetHideNoText(bool Waarde) {
  if (Waarde == HideNoText) return;
  HideNoText = Waarde;
  update();
}

void TALabel::Setrand(bool Waarde) {
  if (Waarde == rand) return;
  rand = Waarde;
  if (Back) update();
}

void TALabel::SetBackColor(TColor Waarde) {
  if (Waarde == BackColor) return;
  BackColor = Waarde;
  if (Back && rand) update();
}

void TALabel::SetRandKleur(TColor Waarde) {
  if (Waarde == RandKleur) return;
  RandKleur = Waarde;
  if (Back && rand) update();
}

void TALabel::SetBreedte(int Waarde) {
  if (Waarde == Breedte) return;
  Breedte = Waarde;
  AutoSize = Waarde == 0;
  if (Waarde > 0) resize(Waarde, height());
  TekenOpnieuw();
}

void TALabel::SetCaption(const std::string& Tekst) {
  if (Tekst == Caption) return;
  Caption = Tekst;
  update();
}

// A hidden label gets no paint, so its layout runs without a painter; otherwise its size and hint
// would stay those of the old settings.
void TALabel::TekenOpnieuw() {
  if (isVisible())
    repaint();
  else
    TekenTekst(nullptr);
}

// A lone "@" in both halves means that no template is set: the next ZetTekstOpties without options
// then takes the caption of that moment as its template.
void TALabel::WisTekstOpties() {
  voor_ = na_ = "@";
  alternatieven_.clear();
  laatste_.clear();
  SetCaption("");
}

// With options "Speed @ km|none" the prefix is "Speed ", the suffix " km" and the alternative
// "none". Value "12" then gives "Speed 12 km", and "0" or an empty value gives "Speed none km".
void TALabel::ZetTekstOpties(std::string Waarde, std::string Opties, uint8_t Vlaggen) {
  bool veranderd = false;
  if ((voor_ == "@" && na_ == "@") || !Opties.empty()) {
    if (Opties.empty()) Opties = Caption;
    const size_t bar = Opties.find('|');
    if (bar != std::string::npos) {
      alternatieven_ = Opties.substr(bar + 1, 999);
      Opties = Opties.substr(0, bar);
    } else {
      alternatieven_.clear();
    }
    const size_t at = Opties.find('@');
    if (at != std::string::npos) {
      voor_ = Opties.substr(0, at);
      na_ = Opties.substr(at + 1, 999);
    } else {
      voor_.clear();
      na_.clear();
    }
    veranderd = true;
  }
  // ESC followed by '1' means yes, ESC with anything else means no. Alternatives "on|off" give
  // "on" or "off"; with just "on", no becomes an empty text.
  if (Waarde.size() >= 2 && Waarde[0] == 27) {
    const bool ja = Waarde[1] == '1';
    const size_t bar = alternatieven_.find('|');
    if (ja)
      Waarde = alternatieven_.empty() ? "Ja" : alternatieven_.substr(0, bar);
    else if (bar != std::string::npos)
      Waarde = alternatieven_.substr(bar + 1);
    else
      Waarde = alternatieven_.empty() ? "Nee" : "";
  } else if (!alternatieven_.empty()) {
    // Only a text that is a number to its last character counts as zero: "00" is replaced, "0 km"
    // is not. Text that stoi rejects is kept.
    bool nul = false;
    try {
      size_t pos = 0;
      nul = !Waarde.empty() && std::stoi(Waarde, &pos) == 0 && pos == Waarde.size();
    } catch (...) {
      nul = false;
    }
    if (nul) Waarde.clear();
    if (Waarde.empty()) Waarde = alternatieven_;
  }
  if (!Waarde.empty()) {
    if (Vlaggen & 1) Waarde = platform::KleineLetters(Waarde);
    if ((Vlaggen & 2) && !voor_.empty()) Waarde = platform::KleineLetters(Waarde);
    if (Vlaggen & 4) Waarde = platform::HoofdLetters(Waarde);
    if ((Vlaggen & 8) && !voor_.empty()) Waarde = platform::HoofdLetters(Waarde);
  }
  if (Waarde != laatste_ || veranderd) {
    laatste_ = Waarde;
    SetCaption(HideNoText && Waarde.empty() ? std::string() : voor_ + Waarde + na_);
  }
}

void TALabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!Transparent) p.fillRect(rect(), platform::NaarQColor(Color));
  p.setBrush(Qt::NoBrush);
  TekenTekst(&p);
}

void TALabel::TekenTekst(QPainter* p) {
  if (Caption.empty() && HideNoText) {
    setEnabled(false);
    getekend_.clear();
    return;
  }
  setEnabled(true);
  const QFontMetrics fm(font());
  std::string tekst = Caption;
  auto breedte = [&fm](const std::string& t) { return fm.horizontalAdvance(platform::NaarQString(t)); };
  if (Breedte > 0)
    while (!tekst.empty() && breedte(tekst) > Breedte - 2) tekst.pop_back();
  const double a = Angle * M_PI / 1800.0;
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const int tw = breedte(tekst);
  int x = 0, y = 0;
  if (AutoSize || eersteKeer_ || Breedte > 0) {
    eersteKeer_ = false;
    const double w = Breedte > 0 ? Breedte : tw;
    const double h = fm.height();
    // This is the box around a turned rectangle, plus one pixel on each side: a text of 50 by 12
    // at 900 gives 14 by 52.
    const int cw = static_cast<int>(std::trunc(c * w + s * h)) + 2;
    const int ch = static_cast<int>(std::trunc(c * h + s * w)) + 2;
    if (cw != width() || ch != height()) resize(cw, ch);
    x = (Angle < 901 || Angle > 2699) ? 1 : static_cast<int>(std::trunc(c * w)) + 1;
    if (Angle > 1800) x += static_cast<int>(std::trunc(s * h));
    y = 1;
    if (Angle < 1800) y += static_cast<int>(std::trunc(s * w));
    if (Angle > 900 && Angle < 2700) y += static_cast<int>(std::trunc(c * h));
    if (Breedte > 0) {
      if (Angle == 0) x = (cw - tw) / 2;
      else if (Angle == 900) y = (tw + ch) / 2;
      else if (Angle == 1800) x = (tw + cw) / 2;
      else if (Angle == 2700) y = (ch - tw) / 2;
    }
  } else {
    // The widget keeps its size here, so the origin is worked back from the middle of the widget
    // to put the middle of the text there.
    const double ca = std::cos(a), sa = std::sin(a);
    const double th = fm.height();
    x = static_cast<int>(std::trunc(width() / 2.0 - ca * tw / 2 - sa * th / 2));
    y = static_cast<int>(std::trunc(height() / 2.0 - ca * th / 2 + sa * tw / 2));
  }
  oorsprong_ = QPoint(x, y);
  getekend_ = tekst;
  if (p) {
    const int cw = width(), ch = height();
    const QColor randKleur = platform::NaarQColor(rand ? RandKleur : BackColor);
    if (Back) {
      p->setPen(QPen(randKleur, 1));
      p->setBrush(platform::NaarQColor(BackColor));
      const QPoint hoeken[4] = {{0, 0}, {cw - 1, 0}, {cw - 1, ch - 1}, {0, ch - 1}};
      p->drawPolygon(hoeken, 4);
    }
    p->save();
    p->setFont(font());
    p->setPen(palette().color(QPalette::WindowText));
    p->translate(x, y);
    // Qt turns clockwise in whole degrees, hence the minus sign and the division by ten.
    p->rotate(-Angle / 10.0);
    p->drawText(0, fm.ascent(), platform::NaarQString(tekst));
    p->restore();
    if (Back && (Angle == 900 || Angle == 2700)) {
      p->setPen(QPen(randKleur, 1));
      p->drawLine(0, 0, cw - 1, 0);
      p->drawLine(cw - 1, 0, cw - 1, ch - 1);
      p->drawLine(cw - 1, ch - 1, 0, ch - 1);
      p->drawLine(0, ch - 1, 0, 0);
    }
  }
  Hint = tekst != Caption ? Caption : std::string();
  setToolTip(platform::NaarQString(Hint));
}

}  // namespace ALabel
