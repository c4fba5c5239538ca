#pragma once
// A text label drawn at any angle, with an optional filled background and
// border, an optional fixed width with the text cut to fit, and a small text
// template: a prefix and suffix around a value, alternatives for yes/no values
// and for an empty value.
#include <QWidget>
#include <string>

#include "kleur.h"

namespace ALabel {

using platform::TColor;

class TALabel : public QWidget {
 public:
  explicit TALabel(QWidget* parent = nullptr);

  // -- published --
  int Angle = 0;             // tenths of a degree, counter-clockwise, 0..3599
  bool Back = false;
  bool rand = false;
  TColor BackColor = platform::clBlack;
  TColor RandKleur = platform::clBlack;
  int Breedte = 0;           // fixed width; 0 = sizes itself
  bool HideNoText = false;
  bool BlokHuidig = false;
  bool LocStaatStil = false;
  // The label's own properties.
  std::string Caption;
  bool AutoSize = true;
  bool Transparent = true;
  TColor Color = 0xC0C0C0;
  bool WordWrap = false;
  std::string Hint;

  void SetAngle(int Waarde);
  void SetBack(bool Waarde);
  void SetHideNoText(bool Waarde);
  void Setrand(bool Waarde);
  void SetBackColor(TColor Waarde);
  void SetRandKleur(TColor Waarde);
  void SetBreedte(int Waarde);
  void SetCaption(const std::string& Tekst);

  void TekenOpnieuw();
  void WisTekstOpties();
  void ZetTekst(const std::string& Waarde, const std::string& Opties) { ZetTekstOpties(Waarde, Opties, 0); }
  void ZetTekstOpties(std::string Waarde, std::string Opties, uint8_t Vlaggen);
  bool HeeftAlternatieven() const { return !alternatieven_.empty(); }

  // The text origin and the text drawn, as the last layout computed them.
  QPoint TekstOorsprong() const { return oorsprong_; }
  const std::string& GetekendeTekst() const { return getekend_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // Lays the text out (size, origin, cut text, hint) and draws it when a
  // painter is given.
  void TekenTekst(QPainter* p);

  std::string voor_ = "@", na_ = "@", alternatieven_, laatste_;
  bool eersteKeer_ = true;
  QPoint oorsprong_;
  std::string getekend_;
};

}  // namespace ALabel
