// The statistics and the exports of a run on the demo, on a real X server,
// in this process: the program's own start routine makes the main window on
// a copy of the demo, a Selectrix central unit is played on a
// pseudo-terminal and the tick clock moves with the control cycles. The
// operator opens "Statistieken" and the day statistics from the menu while
// the trains run automatically, opens a driving window from the day chart,
// exports the block definitions and the where-used lists from the toolbar,
// and stops; the day's totals are kept in zorvg.dba and read back. The
// screen of the run is kept beside the test program as "scherm_export.png".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "../app/echtestart.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "ToviGraph.h"
#include "U_basis.h"
#include "mappen.h"
#include "berichten.h"
#include "inifile.h"
#include "nepcentrale.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_dsta.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_f_prke.h"
#include "u_f_stat.h"
#include "u_lok.h"
#include "u_loopstatistiek.h"
#include "u_programma.h"
#include "u_statvensters.h"
#include "u_varfil.h"
#include "u_varrdn_blok.h"
#include "stillespelers.h"

namespace {

using stationtest::TNepCentrale;

std::string ExportDemoBron() {
  return QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/";
}

// The main window without sounds (the test machines have no sound device).
class ExportStilleMdi : public u_f_mdi::Tf_mdi {
 public:
  ExportStilleMdi() { Geluiden().ZetSpelers(std::make_unique<testhulp::StilleSpelers>()); }
};

// The web page's table rows and their cells.
std::vector<std::vector<std::string>> ExportRooster(const std::string& Bestand) {
  QFile f(QString::fromStdString(Bestand));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Bestand;
  const QString html = QString::fromUtf8(f.readAll());
  std::vector<std::vector<std::string>> rijen;
  static const QRegularExpression rij("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression cel("<t[dh](?: colspan=\"(\\d+)\")?[^>]*>(.*?)</t[dh]>");
  for (auto r = rij.globalMatch(html); r.hasNext();) {
    const QString inhoud = r.next().captured(1);
    std::vector<std::string> cellen;
    for (auto c = cel.globalMatch(inhoud); c.hasNext();) {
      const auto m = c.next();
      const int n = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
      for (int i = 0; i < n; ++i) cellen.push_back(m.captured(2).toStdString());
    }
    if (!cellen.empty()) rijen.push_back(cellen);
  }
  return rijen;
}

std::string ExportLees(const std::string& Bestand) {
  QFile f(QString::fromStdString(Bestand));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

class SchermExport : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  testhulp::TijdelijkeMap uit;
  TNepCentrale centrale;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;
  std::unique_ptr<SelectrixInstellingen> selectrix;
  std::vector<std::string> getoond;
  const std::string htmlExport_ = u_varia::HtmlExport;

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    ASSERT_TRUE(centrale.Gereed());
    u_statvensters::RegistreerStatistiekVensters();
    u_programma::ZetMdiMaker([] { return std::make_unique<ExportStilleMdi>(); });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, ExportDemoBron());
    u_f_prke::Tf_prke::ToonBestand() = [this](const std::string& f) { getoond.push_back(f); };
  }

  void TearDown() override {
    u_f_prke::Tf_prke::ToonBestand() = nullptr;
    if (mdi) {
      mdi->close();
      mdi->FormDestroy(mdi);
    }
    vensters.Voortgang.reset();
    vensters.Mdi.reset();
    selectrix.reset();
    demo::RuimEchteStartOp();
    unsetenv("ZORV_COM7");
    u_varia::HtmlExport = htmlExport_;
  }

  // The tick clock moves kCyclusMs on with every control cycle.
  static constexpr int kCyclusMs = 10;
  bool RijdTot(const std::function<bool()>& Klaar, int64_t Cycli) {
    const int64_t einde = mdi->Besturingsloop().CyclusNummer + Cycli;
    int64_t gezien = mdi->Besturingsloop().CyclusNummer;
    QElapsedTimer echt;
    echt.start();
    while (!Klaar() && mdi->Besturingsloop().CyclusNummer < einde && echt.elapsed() < 180000) {
      QCoreApplication::processEvents();
      if (mdi->Besturingsloop().CyclusNummer != gezien) {
        LopendeKlok::Verder(static_cast<uint32_t>((mdi->Besturingsloop().CyclusNummer - gezien) * kCyclusMs));
        gezien = mdi->Besturingsloop().CyclusNummer;
      }
    }
    return Klaar();
  }

  // Answers the export dialog that comes next: the choice and every box
  // that may be ticked, then OK.
  void BeantwoordExport(bool Blokken) {
    auto* wacht = new QTimer(mdi);
    wacht->setInterval(20);
    QObject::connect(wacht, &QTimer::timeout, wacht, [wacht, Blokken] {
      auto* d = dynamic_cast<u_f_prke::Tf_prke*>(QApplication::activeModalWidget());
      if (!d) return;
      wacht->stop();
      wacht->deleteLater();
      (Blokken ? d->rbt_blokken : d->rbt_watwaar)->setChecked(true);
      d->RbtClick();
      for (QCheckBox* c : d->findChildren<QCheckBox*>())
        if (c->isEnabled()) c->setChecked(true);
      d->but_okeClick();
    });
    wacht->start();
  }
};

TEST_F(SchermExport, StatisticsOfAnAutomaticRunAndTheExportsOfTheDemo) {
  vensters = u_programma::MaakVensters();
  mdi = vensters.Mdi.get();
  ASSERT_EQ(u_varia::DatabaseNaam, "Demo");
  mdi->show();
  ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 10000))
      << vanger.Teksten();
  std::set<std::string> demoLokken;
  for (const u_lok::TLokRij* r : mdi->LokRijen) demoLokken.insert(r->Naam);

  // "&Centrale eenheid", then "Geheel automatisch".
  selectrix = std::make_unique<SelectrixInstellingen>(0);
  setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  QAction* centraleActie = demo::MenuActie(mdi, "&Centrale eenheid");
  ASSERT_NE(centraleActie, nullptr);
  centraleActie->trigger();
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << vanger.Teksten();
  QAction* automatisch = demo::MenuActie(mdi, "Geheel automatisch");
  ASSERT_NE(automatisch, nullptr);
  automatisch->trigger();

  // "Statistieken" and the day statistics from the menu.
  for (const char* menu : {"Statistieken", "&Dagstatistiek locomotieven && treintypes"}) {
    QAction* a = demo::MenuActie(mdi, menu);
    ASSERT_NE(a, nullptr) << menu;
    a->trigger();
  }
  auto* stat = dynamic_cast<u_f_stat::Tf_stat*>(mdi->StatWindow.data());
  auto* dsta = dynamic_cast<u_f_dsta::Tf_dsta*>(mdi->DagstatWindow.data());
  ASSERT_NE(stat, nullptr);
  ASSERT_NE(dsta, nullptr);
  // The trains run: the graph of running trains gets values above 0, and
  // more than one value.
  const auto beweegt = [&] {
    const auto& w = stat->gra_rijdend->Waarden;
    return std::any_of(w.begin(), w.end(), [](int64_t v) { return v > 0; }) &&
           std::set<int64_t>(w.begin(), w.end()).size() >= 2;
  };
  EXPECT_TRUE(RijdTot(beweegt, 12000)) << stat->gra_rijdend->Waarden.size() << " punten";
  // The day statistics show the demo's locos.
  dsta->VerwerkDagStatistiek();
  std::set<std::string> staven;
  for (const auto& s : dsta->Staven) staven.insert(s.Label);
  EXPECT_EQ(staven, demoLokken);
  stat->raise();
  PompTot([] { return false; }, 500);
  const QImage scherm = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  scherm.save(QFileInfo(QStringLiteral(ZORV_SCHERMBEELD)).dir().filePath(QStringLiteral("scherm_export.png")));
  // A double click on a loco's bar opens its driving window.
  const int32_t lokId = dsta->Staven.empty() ? 0 : dsta->Staven[0].Id;
  dsta->Chart1ClickSeries(0);
  const auto rijwindowOpen = [&] {
    for (u_f_mdi::TRijwindow* w : mdi->Rijwindows)
      if (w && w->Lok && w->Lok->LokId == lokId && w->isVisible()) return true;
    return false;
  };
  EXPECT_TRUE(RijdTot(rijwindowOpen, 300));

  // No table window active (the statistics window is): the HTML button
  // offers the export dialog.
  for (QMdiSubWindow* sub : mdi->MdiArea->subWindowList())
    if (sub->widget() == stat) mdi->MdiArea->setActiveSubWindow(sub);
  ASSERT_EQ(mdi->MdiArea->activeSubWindow() ? mdi->MdiArea->activeSubWindow()->widget() : nullptr, stat);
  u_varia::HtmlExport = uit.Pad();
  BeantwoordExport(true);
  mdi->tbb_htmlClick(true);
  ASSERT_EQ(getoond.size(), 1u) << vanger.Teksten();
  const auto blokken = ExportRooster(getoond[0]);
  ASSERT_FALSE(blokken.empty());
  EXPECT_EQ(blokken[0][0], "Bloknummer");
  std::set<std::string> geexporteerd;
  for (size_t i = 1; i < blokken.size(); ++i) geexporteerd.insert(blokken[i][0]);
  for (const u_varrdn::TBlok* b : mdi->Blokken)
    EXPECT_TRUE(geexporteerd.count(std::to_string(b->Nummer))) << "blok " << b->Nummer;
  // "Wat waar gebruikt", every box: a table per list with entries.
  BeantwoordExport(false);
  mdi->tbb_htmlClick(true);
  ASSERT_EQ(getoond.size(), 2u) << vanger.Teksten();
  const std::string pagina = ExportLees(getoond[1]);
  for (const char* lijst : {"Uitgangen functiedecoder(s)", "Bezetmeldpunten", "Locomotief adressen"})
    EXPECT_NE(pagina.find(lijst), std::string::npos) << lijst;
  for (const std::string& naam : demoLokken) EXPECT_NE(pagina.find(naam), std::string::npos) << naam;
  // The spreadsheet: a workbook beside the pages.
  mdi->ExcelGetest = true;
  mdi->ExcelGevonden = true;
  BeantwoordExport(false);
  mdi->tbb_excelClick();
  ASSERT_EQ(getoond.size(), 3u) << vanger.Teksten();
  EXPECT_EQ(QFileInfo(QString::fromStdString(getoond[2])).suffix(), "xlsx");
  EXPECT_GT(QFileInfo(QString::fromStdString(getoond[2])).size(), 0);

  // Communication off: the window closes and the run ends; today's
  // totals are kept under the day's key and read back.
  const std::string dag = mdi->Loopstatistiek().DagSleutel;
  const std::string dbMap = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  mdi->close();
  EXPECT_FALSE(mdi->BesturingBezig());
  mdi->FormDestroy(mdi);
  mdi = nullptr;
  ASSERT_FALSE(dag.empty());
  const std::string bestand = platform::ZoekInMap(dbMap, "zorvg.dba");
  platform::TIniFile dagen(bestand);
  // A short run: its kilometres may round to 0, its running time does not.
  EXPECT_GE(dagen.ReadInteger("datum", dag, -1), 0) << ExportLees(bestand);
  EXPECT_GT(dagen.ReadInteger("datumtijd", dag, 0), 0) << ExportLees(bestand);
  // A new day statistics window shows the day.
  u_f_dsta::TDagBron bron;
  bron.LokRijen = [] { return std::vector<u_lok::TLokRij*> {}; };
  bron.Types = [] { return std::vector<u_varfil::TFileType*> {}; };
  bron.TotaalKm = [] { return 0.0; };
  bron.StatistiekTijd = [] { return int64_t {0}; };
  bron.CycliPerSeconde = [] { return int64_t {0}; };
  bron.StatistiekBestand = [&bestand] { return bestand; };
  bron.Vandaag = [&dag] { return dag; };
  u_f_dsta::Tf_dsta nieuw(nullptr, nullptr, bron);
  nieuw.LeesDagen();
  EXPECT_TRUE(std::any_of(nieuw.DagKm.begin(), nieuw.DagKm.end(),
                          [&dag](const u_f_dsta::Tf_dsta::TDagPunt& p) { return p.Sleutel == dag; }));
}

}  // namespace
