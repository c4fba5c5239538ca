#pragma once
// A framed, titled box that shows a stream of numbers as a scrolling line
// graph (newest value at the right edge) beside a small panel with the newest
// value as text and as a bar. Values are pushed in from outside; the control
// keeps as many as it can show, scales itself, draws the average and a green
// grid that scrolls with the values.
//
// Values are stored as integers: x times Factor (10 to the power Decimals),
// rounded half to even. Max, the averages and all drawing work in these
// stored units; texts divide by the factor again.
#include <QGroupBox>
#include <cstdint>
#include <deque>
#include <string>

class QPainter;

namespace ToviGraph {

enum class TSoortMax { smAlles, smToon };
enum class TToonGemiddelde { tgJa, tgGeheel, tgNee };

class TToviGraph : public QGroupBox {
 public:
  explicit TToviGraph(QWidget* Parent = nullptr);

  // ---- Properties ----
  uint8_t Decimals() const { return decimals_; }
  void SetDecimals(uint8_t Waarde);
  uint8_t LijnDikte() const { return lijnDikte_; }
  void SetLijnDikte(uint8_t Waarde);  // 1..3, others ignored
  double Max = 5.0;                   // vertical scale in stored units
  uint8_t Raster = 12;                // least spacing of grid lines in pixels
  TSoortMax SoortMax() const { return soortMax_; }
  void SetSoortMax(TSoortMax Waarde);
  uint8_t Stap() const { return stap_; }
  void SetStap(uint8_t Waarde);  // 2..12, others ignored
  const std::string& TekstActueel() const { return tekstActueel_; }
  void SetTekstActueel(const std::string& Tekst);
  bool ToonActueel() const { return toonActueel_; }
  void SetToonActueel(bool Aan);
  TToonGemiddelde ToonGemiddelde() const { return toonGemiddelde_; }
  void SetToonGemiddelde(TToonGemiddelde Waarde);
  bool ToonWaarden() const { return toonWaarden_; }
  void SetToonWaarden(bool Aan);

  // ---- Operations ----
  void VoegWaardeToe(double x);
  // An average from outside in display units of a graph with one decimal.
  void ZetGemiddelde(double x);
  void Wis();
  void BeginBijwerken();
  void EindeBijwerken();
  void HerstelMaximum();
  std::string FormatteerWaarde(uint8_t Decimalen, double x) const;

  // ---- State, read by the owner and by tests ----
  int Factor = 1;
  std::deque<int64_t> Waarden;  // stored values, oldest first
  int64_t HuidigeWaarde = 0;
  uint8_t RasterFase = 0;
  double ZichtbaarMax = 0;
  double HoogsteWaarde = 5.0;
  bool HerberekenMax = false;
  double SomAlles = 0;
  int64_t AantalAlles = 0;
  double GetoondGemiddelde = 0;
  double ExternGemiddelde = kGeenGemiddelde;
  uint8_t BijwerkTeller = 0;
  static constexpr double kGeenGemiddelde = -999;

  // The two paints, on a canvas of W by H pixels (the paint boxes call them).
  void TekenGrafiek(QPainter& Canvas, int W, int H);
  void TekenActueel(QPainter& Canvas, int W, int H);
  // The hint of the value panel (average and scale).
  QString ActueelHint() const;
  // The places of the two boxes, panels and paint boxes.
  QWidget* WaardeBox() const { return waardeBox_; }
  QWidget* GrafiekBox() const { return grafiekBox_; }
  QWidget* WaardePaneel() const { return waardePaneel_; }
  QWidget* GrafiekPaneel() const { return grafiekPaneel_; }
  // Set while a paint of the value panel is due (a request was made).
  bool ActueelAangevraagd = false;
  bool GrafiekAangevraagd = false;
  // Greatest number of values kept: half the wider of the screen and the main window.
  int MaxAantal() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void PlaatsOnderdelen();
  void HertekenGrafiek();
  void HertekenActueel();

  uint8_t decimals_ = 0;
  uint8_t lijnDikte_ = 1;
  TSoortMax soortMax_ = TSoortMax::smAlles;
  uint8_t stap_ = 2;
  std::string tekstActueel_;
  bool toonActueel_ = true;
  TToonGemiddelde toonGemiddelde_ = TToonGemiddelde::tgJa;
  bool toonWaarden_ = true;

  QGroupBox* waardeBox_ = nullptr;
  QGroupBox* grafiekBox_ = nullptr;
  QWidget* waardePaneel_ = nullptr;
  QWidget* grafiekPaneel_ = nullptr;
  QWidget* waardeTekenvlak_ = nullptr;
  QWidget* grafiekTekenvlak_ = nullptr;
};

}  // namespace ToviGraph
