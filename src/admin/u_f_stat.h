#pragma once
// "Statistieken": the main window's per-second records as eight scrolling
// line graphs (running trains, expected kilometres, cycles, processor,
// memory, occupancy changes, loco commands, turnout/signal commands). The
// window only shows: nothing in it touches the running of the trains.
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "ToviGraph.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_loopstatistiek.h"
#include "u_stathaken.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace u_f_stat {

using TMeting = u_loopstatistiek::TStatSeconde;

class Tf_stat : public u_f_child::Tf_child, public u_stathaken::TStatistiekLuisteraar {
 public:
  // Mdi: the main window whose records are shown (nil in tests that give Metingen).
  Tf_stat(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi);
  ~Tf_stat() override;

  // The records, oldest first (the main window's list; tests put their own).
  std::function<const std::vector<TMeting>*()> Metingen;

  // One point per graph from the records ending at Index (-1: the newest).
  void VerwerkMeting(int Index, double GemKmPerUur);

  // The graphs, in the order of the layout.
  enum TGrafiek { kRijdend, kKm, kCycli, kCpu, kMem, kBezetmeld, kLocOpdr, kWisOpdr, kAantalGrafieken };
  ToviGraph::TToviGraph *gra_rijdend = nullptr, *gra_km = nullptr, *gra_cycli = nullptr, *gra_cpu = nullptr,
                        *gra_mem = nullptr, *gra_bezetmeld = nullptr, *gra_locopdr = nullptr, *gra_wisopdr = nullptr;
  QMenuBar* MenuBalk = nullptr;
  QMenu* ma_bewerken = nullptr;
  QAction *mb_rijdend = nullptr, *mb_km = nullptr, *mb_cycli = nullptr, *mb_cpu = nullptr, *mb_mem = nullptr,
          *mb_bezetmeld = nullptr, *mb_locopdr = nullptr, *mb_wisopdr = nullptr;
  QMenu* pop_stat = nullptr;
  QMenu *pop_stat_punt = nullptr, *pop_stat_gem = nullptr, *pop_stat_freq = nullptr;
  std::array<QAction*, 4> pop_punten {};
  std::array<QAction*, 3> pop_gemiddelde {};
  std::array<QAction*, 3> pop_frequentie {};
  QAction* pop_stat_dyna = nullptr;

  uint8_t Frequentie = 0;
  uint8_t OverslaanTeller = 0;
  bool LaatsteMetingLeeg = true;

  ToviGraph::TToviGraph* Grafiek(int i) const { return grafieken_[static_cast<size_t>(i)]; }
  QAction* GrafiekItem(int i) const { return items_[static_cast<size_t>(i)]; }

  // Handlers of the menus.
  void mb_bewerkenClick(QAction* Item);
  void ma_bewerkenClick();
  void pop_statClick(QAction* Item);
  void pop_statPopup();
  void ZetSoortMax();
  // The graphs' places and heights.
  void PlaatsGrafieken();

  // Listener of the main window's statistics step.
  bool MetingLeeg() const override { return LaatsteMetingLeeg; }
  void NieuweMeting(double GemKmPerUur) override { VerwerkMeting(-1, GemKmPerUur); }

 public:
  // Two graphs at a readable height; at least every graph shown.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void FormShow() override;
  void FormActivate() override;
  void FormDestroy() override;
  void FormResize() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // The records' rebuild, between one update lock of every graph.
  void Herbouw(bool AlleenMetingen);
  void SchrijfItems();
  void GrafiekGekozen();
  void DynamischGekozen();
  QPointer<u_f_mdi::Tf_mdi> mdi_;
  std::array<ToviGraph::TToviGraph*, kAantalGrafieken> grafieken_ {};
  std::array<QAction*, kAantalGrafieken> items_ {};
};

}  // namespace u_f_stat
