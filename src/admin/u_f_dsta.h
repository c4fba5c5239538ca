#pragma once
// "Dagstatistiek locomotieven & treintypes": how far and how long the
// locomotives and train types drove today and how fast the locomotives go
// now (a bar chart refreshed every second), and day by day the kilometres
// and the control cycles a second, read from the statistics file.
//
// Bars and points keep the ids of their locomotives and train types, never
// the run records: a reload may free those while the window stands still.
#include <QColor>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "u_f_child.h"
#include "u_stathaken.h"

class QBarCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QValueAxis;
class QWidget;

namespace u_f_mdi {
class Tf_mdi;
}
namespace u_lok {
class TLokRij;
}
namespace u_varfil {
struct TFileType;
}

namespace u_f_dsta {

// What the window reads of the running program; the main window gives its
// own, a test its fixture.
struct TDagBron {
  std::function<std::vector<u_lok::TLokRij*>()> LokRijen;
  std::function<std::vector<u_varfil::TFileType*>()> Types;
  std::function<double()> TotaalKm;            // km of all locos today
  std::function<int64_t()> StatistiekTijd;     // ms of sampled running time today
  std::function<int64_t()> CycliPerSeconde;    // the day's average
  std::function<std::string()> StatistiekBestand;  // zorvg.dba; "" when none is kept
  std::function<std::string()> Vandaag;        // YYYYMMDD
  std::function<void(u_lok::TLokRij*)> ToonRijwindow;
};

class Tf_dsta : public u_f_child::Tf_child, public u_stathaken::TDagStatistiekLuisteraar {
 public:
  Tf_dsta(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi, TDagBron Bron = {});
  ~Tf_dsta() override;

  // One bar of the bar chart, in bar order (the first stands at the top).
  struct TStaaf {
    std::string Sleutel;
    bool IsType = false;
    int32_t Id = 0;  // LokId of the locomotive, id of the train type
    double Waarde = 0;
    std::string WaardeTekst;
    std::string Label;
    QColor Kleur;
  };
  struct TDagPunt {
    std::string Sleutel;  // YYYYMMDD
    std::string Label;    // DD-MM-YYYY
    double Waarde = 0;
    QColor Kleur;
  };

  // ---- Handlers ----
  void VerwerkDagStatistiek();
  void LeesDagen();
  void cmb_typeChange();
  void cmb_toonChange();
  void cmb_periChange();
  void but_nextClick();
  void but_prevClick();
  void but_prevnextMouseDown(bool Ctrl) { NaarEinde = Ctrl; }
  // A double click on bar Index of the current page.
  void Chart1ClickSeries(int Index);

  // ---- State ----
  int Soort = 0;
  int VorigeSoort = -1;
  int VorigeToon = 0;
  int VorigePeriode = 0;
  std::array<double, 2> MaxSnelheid {1.0, 1.0};  // kinds 2 and 3
  bool Rustig = true;
  int AantalPaginas = 0;
  bool NaarEinde = false;
  std::vector<TStaaf> Staven;  // in bar order
  // The day charts, newest first: kilometres and their average speed, cycles.
  std::vector<TDagPunt> DagKm, DagPerUur, DagCycli;
  double GemiddeldeKm = 0, GemiddeldeCycli = 0;
  // The day time of each train type at the last refresh, by id.
  std::map<int32_t, double> VorigeDagTijd;

  // Page of the visible chart (1 on), points per page, and the shown page's text.
  int Pagina() const;
  int PuntenPerPagina() const;
  QComboBox *cmb_type = nullptr, *cmb_peri = nullptr, *cmb_toon = nullptr;
  QPushButton *but_prev = nullptr, *but_next = nullptr;
  QLabel* lbl_page = nullptr;
  QChartView *Chart1 = nullptr, *Chart2 = nullptr, *Chart3 = nullptr;

  // The first key of a period index (0 "Alles" .. 5 "Twee jaren").
  static std::string EersteDatum(int Periode, const std::string& Vandaag);
  static std::string MaandenTerug(const std::string& Datum, int Maanden);

  // Listener of the main window's statistics step.
  bool IsRustig() const override { return Rustig; }
  void VerwerkDag() override { VerwerkDagStatistiek(); }

 public:
  // The charts at a readable size; at least the room of the minimum size.
  QSize sizeHint() const override { return {600, 450}; }
  QSize minimumSizeHint() const override { return {245, 201}; }

 protected:
  void FormShow() override;
  void FormActivate() override;
  void FormDestroy() override;
  void FormResize() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BouwStaven();
  void TekenStaven();
  void TekenDagen();
  void ToonPaginaInfo();
  void ZetPagina(int Pagina);
  void Bereken();
  QChartView* ZichtbareChart() const;
  int AantalPunten() const;

  QPointer<u_f_mdi::Tf_mdi> mdi_;
  TDagBron bron_;
  QWidget* pan_basis = nullptr;
  QWidget *pan_deel1 = nullptr, *pan_deel2 = nullptr, *pan_deel3 = nullptr;
  std::array<int, 3> pagina_ {1, 1, 1};  // per chart
};

}  // namespace u_f_dsta
